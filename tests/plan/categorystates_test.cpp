// States of floor-plan sub categories and circuits: reading by key (mixed, fallbacks, whole
// names), making them usable again, and showing or hiding a circuit's figures.
#include "plan/categorystates.h"
#include "plantestutil.h"
#include "platform/helper/klvdll.h"

#include <gtest/gtest.h>

using namespace plantest;

namespace {

class CategoryStates : public ::testing::Test
{
protected:
    engine::Document doc;
    void SetUp() override { MakePlan(doc); }
};

// Every reader takes an ObjectKindKey and returns 0 or 1 for the state asked, while sub category 0
// reads 2 from each of them; the same table is then checked against the free functions and
// CategoryStateSnapshot.
TEST_F(CategoryStates, ReadersByKey)
{
    // Sub category 0 reads 2 from every reader.
    EXPECT_EQ(IsCategoryVisible(doc, {1, 0, 0, 0, {}}), 2);
    EXPECT_EQ(IsCategoryLocked(doc, {1, 0, 0, 0, {}}), 2);
    EXPECT_EQ(IsCircuitShowingWires(doc, {1, 0, 0, 0, {}}), 2);

    AddCircuit(doc, 4, "Hidden", 4); // off, wires shown
    SetSubCategoryBits(doc, 3, 3);   // plumbing shown and locked
    // visible, locked and wires are the three readers' expected results; mixed is what the
    // visibility and lock readers together leave in their shared out parameter.
    struct Case
    {
        ObjectKindKey key;
        int visible, locked, wires, mixed;
    };
    const Case cases[] = {
        {{1, 4, 0, 0, "A"}, 1, 0, 1, 0},
        {{1, 4, 0, 0, "  a  "}, 1, 0, 1, 0},   // trimmed, ignoring case
        {{1, 4, 0, 0, "Hidden"}, 0, 0, 1, 0},  // hidden circuit: no mixed flag
        {{1, 4, 0, 0, "Kitchen"}, 1, 0, 0, 0}, // no circuit "Kitchen": the sub category
        {{1, 3, 0, 0, {}}, 1, 1, 0, 0},
    };
    for (const Case &c : cases) {
        // Starts at 0 and goes to both readers, so the expected value is what is left after the
        // two calls.
        int32_t mixed = 0;
        EXPECT_EQ(IsCategoryVisible(doc, c.key, &mixed), c.visible) << c.key.Name.toStdString();
        EXPECT_EQ(IsCategoryLocked(doc, c.key, &mixed), c.locked) << c.key.Name.toStdString();
        EXPECT_EQ(IsCircuitShowingWires(doc, c.key), c.wires) << c.key.Name.toStdString();
        EXPECT_EQ(mixed, c.mixed) << c.key.Name.toStdString();
        // The one-pass snapshot reads the same.
        const CategoryStateSnapshot snapshot(doc);
        int32_t snapshotMixed = 0;
        EXPECT_EQ(snapshot.IsCategoryVisible(c.key, &snapshotMixed), c.visible);
        EXPECT_EQ(snapshot.IsCategoryLocked(c.key, &snapshotMixed), c.locked);
        EXPECT_EQ(snapshotMixed, c.mixed);
    }
    // "Kitchen" never finds "Kitchen 2".
    EXPECT_EQ(FindCircuitName(doc, 4, "kitchen"), QString());
    // The lookup trims and ignores case, but it returns the name as stored.
    EXPECT_EQ(FindCircuitName(doc, 4, " KITCHEN 2 "), QStringLiteral("Kitchen 2"));
}

// A hidden sub category reads 0 even though its circuit "A" is shown, and the out value becomes
// -1. The snapshot gives the same result with a lowercase key.
TEST_F(CategoryStates, ShownCircuitInHiddenSubCategoryIsMixed)
{
    SetSubCategoryBits(doc, 4, 0);
    int32_t mixed = 0;
    EXPECT_EQ(IsCategoryVisible(doc, {1, 4, 0, 0, "A"}, &mixed), 0);
    EXPECT_EQ(mixed, -1);
    // Reset, so the snapshot's value is checked on its own.
    mixed = 0;
    EXPECT_EQ(CategoryStateSnapshot(doc).IsCategoryVisible({1, 4, 0, 0, "a"}, &mixed), 0);
    EXPECT_EQ(mixed, -1);
}

TEST_F(CategoryStates, MakingACircuitUsableTurnsItsSubCategoryOnToo)
{
    // Circuit "A" is already usable, so mask 7 changes nothing and the result is 0.
    EXPECT_EQ(ApplyLayerStateBits(doc, {1, 4, 0, 0, "A"}, 7), 0); // nothing to change
    AddCircuit(doc, 4, "Off", 2);                                 // hidden, locked, no wires
    SetSubCategoryBits(doc, 4, 0);
    // Here both the circuit and its sub category change, and the result is -1.
    EXPECT_EQ(ApplyLayerStateBits(doc, {1, 4, 0, 0, "Off"}, 7), -1);
    // Afterwards bit 0 (shown) and bit 2 (wires) are set and bit 1 (locked) is cleared.
    EXPECT_EQ(EXAMINEBIT(ReadCircuitStateBits(doc, 4, "Off"), 0), 1);
    EXPECT_EQ(EXAMINEBIT(ReadCircuitStateBits(doc, 4, "Off"), 1), 0);
    EXPECT_EQ(EXAMINEBIT(ReadCircuitStateBits(doc, 4, "Off"), 2), 1);
    // The sub category's shown bit is set again, though it was written 0 just above.
    EXPECT_EQ(EXAMINEBIT(ReadSubCategoryStateBits(doc, 1, 4), 0), 1);
}

TEST_F(CategoryStates, CircuitMembersVisibility)
{
    // The wire's label names the circuit "a ", so matching trims and ignores case. The calls below
    // show that a wire is drawn only when both flags are true, and the "B" receptacle keeps its
    // state throughout.
    engine::Figure *symbol = AddFigure(doc, "POWER", Label(1, 4, 2, 0, "Receptacle", "A"));
    engine::Figure *wire = AddFigure(doc, "POWER", Label(1, 4, 254, 2, "", "a "));
    engine::Figure *other = AddFigure(doc, "POWER", Label(1, 4, 2, 0, "Receptacle", "B"));
    SetCircuitMembersVisibility(doc, "POWER", "A", true, false);
    EXPECT_TRUE(symbol->isDrawn());
    EXPECT_FALSE(wire->isDrawn());
    SetCircuitMembersVisibility(doc, "POWER", "A", false, true);
    EXPECT_FALSE(symbol->isDrawn());
    EXPECT_FALSE(wire->isDrawn());
    EXPECT_TRUE(other->isDrawn());
    SetCircuitMembersVisibility(doc, "POWER", "A", true, true);
    EXPECT_TRUE(symbol->isDrawn());
    EXPECT_TRUE(wire->isDrawn());
    SetCircuitMembersVisibility(doc, "  ", "B", false, false); // no layer: nothing
    EXPECT_TRUE(other->isDrawn());
}

TEST_F(CategoryStates, WritesKeepTheOtherFields)
{
    // Writing finds the circuit by a lowercase name. A name not in the category ("C") returns
    // false.
    ASSERT_TRUE(WriteCircuitStateBits(doc, 4, "b", 3));
    EXPECT_EQ(ReadCircuitStateBits(doc, 4, "B"), 3);
    EXPECT_FALSE(WriteCircuitStateBits(doc, 4, "C", 3));
    WriteSubCategoryStateBits(doc, 1, 2, 2);
    EXPECT_EQ(ReadSubCategoryStateBits(doc, 1, 2), 2);
    // Writing the sub category's bits leaves the value read at position 3 of property "1" as "0".
    const engine::Figure *object = GetMainPropertyObject(doc, GetSubCategoryPropertiesId(1, 2));
    EXPECT_EQ(GetXpropFromPropertyObject(object, "1", 3, QString(QChar(Delimiter255))).toString(),
              QStringLiteral("0"));
    EXPECT_EQ(CircuitNames(doc, 4), (QStringList{"A", "B", "Kitchen 2"}));
}

} // namespace

#include "plan/categorytable.h"

namespace {

// The table must be initialized before CategoryTree is read. A first coordinate out of range
// yields an empty cell instead of failing.
TEST(CategoryTable, TextsOfTheTreeNodes)
{
    InitializeCategoryTable();
    // The description of the top-level node is the category's description with "s" appended.
    EXPECT_EQ(CategoryTree(0, 0, 1).Description, GETDESCRIPTIONFORCATEGORYTYPE(1, 0) + "s");
    EXPECT_EQ(CategoryTree(0, 0, 2).Second, 29);
    EXPECT_EQ(CategoryTree(0, 0, 5).Second, 20);
    EXPECT_EQ(CategoryTree(0, 4, 1).Description, GETDESCRIPTIONFORCATEGORYTYPE(1, 4));
    EXPECT_EQ(CategoryTree(0, 4, 1).Codes[3], 2);
    EXPECT_EQ(CategoryTree(1, 5, 1).Description, QStringLiteral("Circuit"));
    EXPECT_EQ(CategoryTree(1, 5, 1).Codes[3], 1);
    EXPECT_TRUE(CategoryTree(2, 0, 1).Description.isEmpty()); // out of range: an empty cell
}

} // namespace
