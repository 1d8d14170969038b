// Object kinds of visible figures, kind counts, drawing-graphic kinds and the category checks of
// copy and paste.
#include "plan/objectkinds.h"
#include "plantestutil.h"
#include "platform/engine/selection.h"
#include "platform/helper/klvdll.h"

#include <gtest/gtest.h>

using namespace plantest;

namespace {

// Each test starts from MakePlan: standard layers, sub categories 1 to 5 set to bits 1, circuits
// A, B and Kitchen 2 on sub 4 with bits 5, and Network on sub 5.
class ObjectKinds : public ::testing::Test
{
protected:
    engine::Document doc;
    void SetUp() override { MakePlan(doc); }
};

TEST_F(ObjectKinds, VisibleKindsEachOnce)
{
    AddFigure(doc, "POWER", Label(1, 4, 2, 0, "Duplex", "A"));
    // An exact duplicate of the symbol above, so the kind list must still hold one Duplex entry.
    AddFigure(doc, "POWER", Label(1, 4, 2, 0, "Duplex", "A"));
    // Two wires of the same type drawn by different wire tools count as one kind.
    AddFigure(doc, "POWER", Label(1, 4, 254, 2, "", "A"));
    // Kinds 254 and -13 with wire type 2 both become the key {1, 4, 254, 2, wire description}.
    AddFigure(doc, "POWER", Label(1, 4, -13, 2, "", "A"));
    AddFigure(doc, "FLOORPLAN", Label(1, 0, -5));
    // Main category 2 is left out when kinds are listed for main 1.
    AddFigure(doc, "DOCUMENT", Label(2, 0, -5)); // another category
    // Hidden circuit and locked sub category give no entries.
    AddCircuit(doc, 4, "Off", 4);
    // Circuit Off gets bits 4 rather than the 5 of MakePlan's circuits, and the expectations show
    // its symbol is not listed.
    AddFigure(doc, "POWER", Label(1, 4, 3, 0, "Switch", "Off"));
    // Sub category 3 gets bits 3 where MakePlan gave 1, and its Sink is not listed.
    SetSubCategoryBits(doc, 3, 3);
    AddFigure(doc, "PLUMBING", Label(1, 3, 1, 0, "Sink"));

    ObjectKindList kinds;
    // The returned 3 leaves out kinds[0], an empty key, so the three kinds sit at indexes 1 to 3.
    ASSERT_EQ(ListVisibleObjectKinds(doc, 1, kinds), 3);
    EXPECT_EQ(kinds[0], ObjectKindKey{});
    EXPECT_EQ(kinds[1], (ObjectKindKey{1, 4, 2, 0, "Duplex"}));
    EXPECT_EQ(kinds[2], (ObjectKindKey{1, 4, 254, 2, GETDESCRIPTIONFORWIRETYPE(2)}));
    // The floor-plan figure with kind -5 is listed as kind 249 with tool type 5.
    EXPECT_EQ(kinds[3], (ObjectKindKey{1, 0, 249, 5, GETDESCRIPTIONFORDRAWINGTOOLTYPE(5)}));
    EXPECT_EQ(FindObjectKind(kinds, {1, 4, 2, 0, "Duplex"}), 1);
    // The lookup compares descriptions by exact case and gives -1 when nothing matches.
    EXPECT_EQ(FindObjectKind(kinds, {1, 4, 2, 0, "duplex"}), -1);

    const QString receptacles = GETSYMBOLITEMNAMEFROMTYPE(1, 4, 2, 1);
    // Zero arguments leave that part unchecked. Main 1 matches all three kinds, and sub 4 matches
    // only the Duplex and the wire.
    EXPECT_EQ(CountCategoryItems(kinds, 1, 0, 0, 0, {}, 0), 3);
    EXPECT_EQ(CountCategoryItems(kinds, 0, 4, 0, 0, {}, 0), 2);
    // With a last argument of 0 the upper-cased item name still matches. With -1 only the exact
    // case matches, and with 5 nothing matches.
    EXPECT_EQ(CountCategoryItems(kinds, 0, 0, 0, 0, receptacles.toUpper(), 0), 1);
    EXPECT_EQ(CountCategoryItems(kinds, 0, 0, 0, 0, receptacles.toUpper(), -1), 0);
    EXPECT_EQ(CountCategoryItems(kinds, 0, 0, 0, 0, receptacles, -1), 1);
    EXPECT_EQ(CountCategoryItems(kinds, 0, 0, 0, 0, receptacles, 5), 0);
}

TEST(ObjectKindsTest, DrawingGraphicKinds)
{
    // Only the third field counts. -1 and -11 are graphic kinds, while -8, -12, positive codes, a
    // missing field and an empty label are not. Spaces around the field and extra fields do not
    // matter.
    const std::pair<const char *, bool> cases[] = {
        {"1,0,-1", true}, {"1,0,-11", true}, {"1,0,-8", false}, {"1,0,-12", false},
        {"1,0,5", false}, {"1,0", false},    {"", false},       {"2,0, -3 ,x", true}};
    for (const auto &[label, expected] : cases)
        EXPECT_EQ(IsDrawingGraphicKind(QString::fromUtf8(label)), expected) << label;
}

TEST_F(ObjectKinds, SelectionSpansCategoriesAndCircuits)
{
    engine::Selection *sel = doc.Selections().Add("0");
    // A symbol whose field 17 is the sub category's own description is outside any circuit.
    sel->AddItem(AddFigure(doc, "POWER", Label(1, 4, 2, 0, "Duplex", "")));
    sel->AddItem(
        AddFigure(doc, "POWER", Label(1, 4, 2, 0, "Duplex", GETDESCRIPTIONFORCATEGORYTYPE(1, 4))));
    // A blank circuit and the sub category's own description both mean no circuit, so these two do
    // not span. Adding circuit A makes them span, and an unknown selection name gives 0.
    EXPECT_EQ(SelectionSpansCategories(doc, "0", 0), 0);
    sel->AddItem(AddFigure(doc, "POWER", Label(1, 4, 2, 0, "Duplex", "A")));
    EXPECT_EQ(SelectionSpansCategories(doc, "0", 0), 1);
    EXPECT_EQ(SelectionSpansCategories(doc, "missing", 0), 0);

    // Drawing-tool lines from several categories do not span when graphics are skipped.
    engine::Selection *lines = doc.Selections().Add("lines");
    lines->AddItem(AddFigure(doc, "WALLS", Label(1, 1, -1)));
    lines->AddItem(AddFigure(doc, "DOCUMENT", Label(2, 0, -1)));
    // With -1 the kind -1 lines on WALLS and DOCUMENT are skipped as drawing graphics. With 0
    // their two categories count as a span.
    EXPECT_EQ(SelectionSpansCategories(doc, "lines", -1), 0);
    EXPECT_EQ(SelectionSpansCategories(doc, "lines", 0), 1);
}

TEST_F(ObjectKinds, IncompatibleCategoryOfACopiedDrawing)
{
    // The copied document gets no MakePlan setup, only the one Duplex on circuit A.
    engine::Document copy;
    AddFigure(copy, "POWER", Label(1, 4, 2, 0, "Duplex", "A"));
    // Pasting onto POWER with circuit B gives no text. A blank circuit gives "Circuit", and
    // pasting onto WALLS gives the description of sub category (1, 4).
    EXPECT_EQ(GetIncompatibleCategoryText(copy, "POWER", "B", 0), QString());
    EXPECT_EQ(GetIncompatibleCategoryText(copy, "POWER", "  ", 0), QStringLiteral("Circuit"));
    EXPECT_EQ(GetIncompatibleCategoryText(copy, "WALLS", "B", 0),
              GETDESCRIPTIONFORCATEGORYTYPE(1, 4));
    engine::Document lines;
    AddFigure(lines, "DOCUMENT", Label(2, 0, -1));
    // With -1 a drawing-tool line of another main category raises no incompatibility.
    EXPECT_EQ(GetIncompatibleCategoryText(lines, "WALLS", "", -1), QString());
}

} // namespace
