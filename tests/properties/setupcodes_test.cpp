// Setup codes: the code each kind of selection, tree node and placement gives, built from
// gathered selections in a real drawing; and the panel record the panel keeps.
#include "properties/drawingtoolproperties.h"
#include "properties/selectionstate.h"
#include "properties/setupcodes.h"
#include "selectionfixture.h"

using selectiontest::Label;

namespace {

// Adds nothing to the selection fixture. The tests below build their drawings with its Line,
// TextBox and SelectAll helpers and read the result through the setup-code functions.
class SetupCodes : public selectiontest::SelectionTest
{
};

// One table row: the figures to draw, the tree node and placement passed to SelectionToSetupCode,
// and the code it must return. An expected 0 marks a selection or node that no code is given for.
struct Case
{
    // Streamed after a failing expectation, so the report names the row that failed.
    const char *what;
    // Each label is drawn as its own line figure. Two equal labels make two figures, which is how
    // the "two ..." rows differ from the "one ..." rows.
    std::vector<QString> labels; // one figure each
    // Added after the labelled figures. The rows that use it have no labels, so their selection is
    // only text boxes.
    int textBoxes = 0;           // text boxes on the floor plan, made of several figures
    // Passed in this order as the first four arguments of SelectionToSetupCode. Rows that test a
    // selection alone leave all four at zero, while node and placement rows set them and draw
    // nothing.
    int main = 0, sub = 0, number = 0, placing = 0;
    int expected = 0;
};

// The selection is gathered first and the code is asked for afterwards. The code depends on what
// was gathered, not only on the arguments given to SelectionToSetupCode.
TEST_F(SetupCodes, ByKindOfSelection)
{
    // Labels used by several rows. The row names tie them to a line and a rectangle; block and
    // graphic below to a smart block and a graphic object.
    const QString line = Label(1, 0, -1), rect = Label(1, 0, -3);
    const QString block = Label(1, 0, 10101), graphic = Label(1, 0, 10201);
    // One kind, two of the same kind and mixed kinds each get their own code. For example, one
    // line gives 103, two lines give 104, and a line with a rectangle gives 101. Ruler rows also
    // set a node, yet still expect the ruler's own code.
    const std::vector<Case> cases = {
        {"nothing selected", {}, 0, 0, 0, 0, 0, 0},
        {"one line", {line}, 0, 0, 0, 0, 0, 103},
        {"two lines", {line, line}, 0, 0, 0, 0, 0, 104},
        {"a line and a rectangle", {line, rect}, 0, 0, 0, 0, 0, 101},
        {"two images", {Label(1, 0, -9), Label(1, 0, -9)}, 0, 0, 0, 0, 0, 128},
        {"one box", {Label(1, 0, -11)}, 0, 0, 0, 0, 0, 137},
        {"a tool the table lacks", {Label(1, 0, -16)}, 0, 0, 0, 0, 0, 0},
        {"one text box of several figures", {}, 1, 0, 0, 0, 0, 121},
        {"two text boxes", {}, 2, 0, 0, 0, 0, 122},
        {"one aligned dimension", {Label(1, 0, -10, 0, 1)}, 0, 0, 0, 0, 0, 130},
        {"one adjustable dimension", {Label(1, 0, -10, 0, 7)}, 0, 0, 0, 0, 0, 133},
        {"two angular dimensions",
         {Label(1, 0, -10, 0, 2), Label(1, 0, -10, 0, 2)},
         0,
         0,
         0,
         0,
         0,
         131},
        {"two adjustable dimensions",
         {Label(1, 0, -10, 0, 7), Label(1, 0, -10, 0, 7)},
         0,
         0,
         0,
         0,
         0,
         134},
        {"dimensions of both types",
         {Label(1, 0, -10, 0, 2), Label(1, 0, -10, 0, 7)},
         0,
         0,
         0,
         0,
         0,
         135},
        {"a dimension alone on an invoice page", {Label(3, 0, -10, 0, 1)}, 0, 0, 0, 0, 0, 0},
        {"floor plan wins over a document page", {line, Label(2, 0, -1)}, 0, 0, 0, 0, 0, 104},
        // Floor-plan items.
        {"one smart block", {block}, 0, 0, 0, 0, 0, 1007},
        {"two graphic objects", {graphic, graphic}, 0, 0, 0, 0, 0, 1010},
        {"one wall", {Label(1, 1, 1)}, 0, 0, 0, 0, 0, 1020},
        {"two windows", {Label(1, 1, 2), Label(1, 1, 2)}, 0, 0, 0, 0, 0, 1027},
        {"two doors", {Label(1, 1, 3), Label(1, 1, 3)}, 0, 0, 0, 0, 0, 1024},
        {"a wall and a door", {Label(1, 1, 1), Label(1, 1, 3)}, 0, 0, 0, 0, 0, 1018},
        {"one symbol on sub category 2", {Label(1, 2, 40)}, 0, 0, 0, 0, 0, 1037},
        {"two symbols on sub category 3", {Label(1, 3, 40), Label(1, 3, 41)}, 0, 0, 0, 0, 0, 1050},
        {"one power symbol", {Label(1, 4, 40)}, 0, 0, 0, 0, 0, 1213},
        {"two power symbols, one variant", {Label(1, 4, 40), Label(1, 4, 40)}, 0, 0, 0, 0, 0, 1214},
        {"two power symbols, two variants",
         {Label(1, 4, 40, 1), Label(1, 4, 40, 2)},
         0,
         0,
         0,
         0,
         0,
         1215},
        {"a smart block on the power layer", {Label(1, 4, 10101)}, 0, 0, 0, 0, 0, 1219},
        {"one home run", {Label(1, 4, 705)}, 0, 0, 0, 0, 0, 1210},
        {"two home runs of two variants",
         {Label(1, 4, 705, 1), Label(1, 4, 705, 2)},
         0,
         0,
         0,
         0,
         0,
         1212},
        {"a structured home run", {Label(1, 5, 705)}, 0, 0, 0, 0, 0, 1349},
        // Wires by variant, also when the wire tool's own code marks them.
        {"one curved wire", {Label(1, 4, 254, 1)}, 0, 0, 0, 0, 0, 1203},
        {"one straight wire (tool code)", {Label(1, 4, -13, 2)}, 0, 0, 0, 0, 0, 1204},
        {"one sweeping structured wire", {Label(1, 5, 254, 3)}, 0, 0, 0, 0, 0, 1344},
        {"a wire of no variant", {Label(1, 4, 254, 0)}, 0, 0, 0, 0, 0, 0},
        {"two straight wires", {Label(1, 4, 254, 2), Label(1, 4, -13, 2)}, 0, 0, 0, 0, 0, 1207},
        {"two wires of two variants",
         {Label(1, 4, 254, 1), Label(1, 4, 254, 3)},
         0,
         0,
         0,
         0,
         0,
         1209},
        {"structured wires of two variants",
         {Label(1, 5, 254, 1), Label(1, 5, 254, 2)},
         0,
         0,
         0,
         0,
         0,
         1348},
        // Mixed kinds.
        {"symbols of two sub categories", {Label(1, 4, 40), Label(1, 5, 40)}, 0, 0, 0, 0, 0, 1004},
        {"two sub categories and a line",
         {Label(1, 4, 40), Label(1, 5, 40), Label(1, 4, -1)},
         0,
         0,
         0,
         0,
         0,
         1003},
        {"a symbol and a line", {Label(1, 4, 40), Label(1, 4, -1)}, 0, 0, 0, 0, 0, 1005},
        // Page categories.
        {"one smart block on a document page", {Label(2, 0, 10101)}, 0, 0, 0, 0, 0, 2002},
        {"two smart blocks on an invoice",
         {Label(3, 0, 10101), Label(3, 0, 10101)},
         0,
         0,
         0,
         0,
         0,
         3003},
        {"a graphic object on a label page", {Label(6, 0, 10201)}, 0, 0, 0, 0, 0, 6004},
        {"two blocks and a graphic object on an estimate",
         {Label(4, 0, 10101), Label(4, 0, 10101), Label(4, 0, 10201)},
         0,
         0,
         0,
         0,
         0,
         4001},
        {"a block and a line on an inventory page",
         {Label(5, 0, 10101), Label(5, 0, -1)},
         0,
         0,
         0,
         0,
         0,
         5006},
        {"a line on a document page", {Label(2, 0, -1)}, 0, 0, 0, 0, 0, 103},
        {"lines of two tools on an invoice",
         {Label(3, 0, -1), Label(3, 0, -3)},
         0,
         0,
         0,
         0,
         0,
         101},
        {"a symbol kind a page does not show", {Label(2, 0, 40)}, 0, 0, 0, 0, 0, 0},
        // Rulers.
        {"the page ruler", {Label(7, 1, 0)}, 0, 0, 0, 0, 0, 7002},
        {"the floor-plan ruler", {Label(7, 1, 1)}, 0, 0, 0, 0, 0, 7003},
        {"a ruler of another sub category", {Label(7, 2, 1)}, 0, 0, 0, 0, 0, 0},
        // A selected ruler belongs to no node: whichever is chosen, the ruler's own code.
        {"the floor-plan ruler on the floor-plan node", {Label(7, 1, 1)}, 0, 1, 0, 0, 0, 7003},
        {"the floor-plan ruler on the power node", {Label(7, 1, 1)}, 0, 1, 4, 0, 0, 7003},
        {"the floor-plan ruler on a circuit node", {Label(7, 1, 1)}, 0, 1, 4, -3, 0, 7003},
        {"the page ruler on the power node", {Label(7, 1, 0)}, 0, 1, 4, 0, 0, 7002},
        {"the page ruler on a document node", {Label(7, 1, 0)}, 0, 2, 0, 0, 0, 7002},
        // Tree nodes and placement with nothing selected.
        {"the floor-plan node", {}, 0, 1, 0, 0, 0, 1001},
        {"the walls node", {}, 0, 1, 1, 0, 0, 1017},
        {"the power node", {}, 0, 1, 4, 0, 0, 1200},
        {"a power circuit node", {}, 0, 1, 4, -3, 0, 1217},
        {"a structured circuit node", {}, 0, 1, 5, -2, 0, 1353},
        {"placing a device on a circuit node", {}, 0, 1, 4, -3, 40, 1201},
        {"placing a home run on a circuit node", {}, 0, 1, 4, -3, 705, 1202},
        {"placing a window", {}, 0, 1, 1, 0, 3, 1022},
        {"placing on sub category 5", {}, 0, 1, 5, 0, 40, 1341},
        {"an unknown main category", {}, 0, 9, 1, 0, 0, 0},
    };
    // Each row starts from an emptied project. Without this, figures from earlier rows would join
    // the selection and change the code.
    for (const Case &c : cases) {
        CurrentProject().Reset();
        for (const QString &label : c.labels)
            Line(label);
        // Each box is 1 unit tall with its top 3 units below the previous one (0, 3, 6 ...), so
        // boxes in the same row never overlap.
        for (int i = 0; i < c.textBoxes; ++i)
            TextBox(QStringLiteral("Panel A"), {}, QRectF(0, 3.0 * i, 3, 1));
        // Selects every figure just drawn, so a row's labels and text boxes form one selection.
        SelectAll();
        // Gathering and the code lookup are given the same selection name, "0". The lookup reads
        // what this call stored under that name.
        GatherSelectionProperties(QStringLiteral("0"));
        // The first four arguments come straight from the row: main, sub, number, placing.
        EXPECT_EQ(SelectionToSetupCode(c.main, c.sub, c.number, c.placing, QStringLiteral("0")),
                  c.expected)
            << c.what;
    }
}

// The panel record is a string that MakePanelRecord builds from a code and an id.
// GetCurrentSetupCode and GetPanelSelectionSetId read it back.
TEST_F(SetupCodes, PanelRecord)
{
    // Empties the record for this test and restores the former value when the test ends.
    testsupport::ScopedOverride<QString> record{PropertiesPanelRecord(), QString()};
    // Set to 9 before every read. Rows that expect 9 afterwards show the read left the category
    // untouched.
    int32_t category = 9;
    // Before the first rebuild the record is empty.
    EXPECT_EQ(GetCurrentSetupCode(category), 0);
    // With an empty record, both the code and the id read as 0.
    EXPECT_EQ(GetPanelSelectionSetId(), 0);

    // One record to write, plus what reading it must give back.
    struct Row
    {
        int32_t code;
        double id;
        // GetCurrentSetupCode takes the category by reference. For some codes it writes a new
        // value, for others it leaves the 9.
        int32_t category; // after the read, starting from 9
    };
    // Codes 3001, 1001 and 6001 set the category to 3, 1 and 6. Codes 1217, 6006 and 7002 leave it
    // at 9. The id 123456789 is exact in a double, so the equality check holds.
    for (const Row &r : {Row{1217, 42, 9}, Row{3001, 5, 3}, Row{1001, 123456789, 1},
                         Row{6001, 7, 6}, Row{6006, 7, 9}, Row{7002, 0, 9}}) {
        PropertiesPanelRecord() = MakePanelRecord(r.code, r.id);
        // Reset for each row, so a category written by one row cannot pass for the next row's
        // result.
        category = 9;
        EXPECT_EQ(GetCurrentSetupCode(category), r.code);
        EXPECT_EQ(category, r.category) << r.code;
        // The record text is printed on failure, to show what the id was parsed from.
        EXPECT_EQ(GetPanelSelectionSetId(), r.id) << PropertiesPanelRecord().toStdString();
    }
}

} // namespace
