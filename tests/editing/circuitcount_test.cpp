// What counts in a circuit: the kind table, and the figures that are no members.
#include "canvas/figurerecords.h"
#include "document/categorylayers.h"
#include "editing/circuitcount.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"

#include <gtest/gtest.h>

namespace {

TEST(CircuitCount, KindsCountAsWiresSymbolsOrNothing)
{
    struct Case
    {
        int32_t kind;
        CircuitMember member;
    };
    // Each kind code maps to its member: 250 and 254 count as wires while 249 and 255 do not, 244
    // is a symbol while 245 is not, and -12 to -14 are wires while -11 and -15 are not.
    const Case cases[] = {
        {254, CircuitMember::Wire},   {250, CircuitMember::Wire},
        {-12, CircuitMember::Wire},   {-13, CircuitMember::Wire},
        {-14, CircuitMember::Wire},   {1, CircuitMember::Symbol},
        {244, CircuitMember::Symbol}, {245, CircuitMember::None},
        {249, CircuitMember::None},   {255, CircuitMember::None},
        {0, CircuitMember::None},     {-11, CircuitMember::None},
        {-15, CircuitMember::None},   {KindCode::SmartBlock, CircuitMember::None},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CircuitMemberOfKind(c.kind), c.member) << c.kind;
}

TEST(CircuitCount, CountsPolylinesAndBlocksOnTheLayerByTrimmedName)
{
    engine::Document doc;
    const QString layer = GetCategoryLayerName(1, 4);
    // Each figure's label puts its kind in the third comma-separated field and its circuit name
    // further along; the name's spelling and the layer vary from figure to figure.
    auto add = [&](engine::ObjectKind type, int kind, const QString &circuit, const QString &on) {
        auto f = engine::CreateFigure(type);
        f->setLayerName(on);
        f->setLabel(QStringLiteral("1,4,%1,0,0,0,0,0,0,0,0,0,,,,,%2,,").arg(kind).arg(circuit));
        doc.AddFigure(std::move(f));
    };
    using K = engine::ObjectKind;
    add(K::Polyline, 254, "Kitchen", layer);
    add(K::Polyline, -13, " kitchen ", layer); // a wire still being drawn
    add(K::Insert, 3, "KITCHEN", layer);
    add(K::Insert, 3, "Kitchen", layer);
    add(K::Insert, 246, "Kitchen", layer);             // no member kind
    add(K::Line, 254, "Kitchen", layer);               // no wire figure
    add(K::Insert, 3, "Kitchen", QStringLiteral("0")); // another layer
    // Only the wire polylines and the symbol inserts on the category layer count, so the line, the
    // kind-246 insert and the insert on layer 0 are left out.
    const auto counts = CountCircuitMembers(doc, 4);
    // The names Kitchen, kitchen with spaces and KITCHEN are trimmed and upper-cased into the
    // single key KITCHEN.
    ASSERT_EQ(counts.size(), 1);
    const CircuitMemberCounts &kitchen = counts.value(QStringLiteral("KITCHEN"));
    EXPECT_EQ(kitchen.Wires, 2);
    EXPECT_EQ(kitchen.Symbols, 2);
    EXPECT_EQ(kitchen.ByKind[254], 2);
    EXPECT_EQ(kitchen.ByKind[3], 2);
    // The kind-246 insert adds nothing, even to its own kind's count.
    EXPECT_EQ(kitchen.ByKind[246], 0);
}

} // namespace
