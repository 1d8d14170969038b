// The symbol pen size, the colour targets beside the selection (rulers, symbol defaults) and
// the small routines that read or write one property over a selection.
#include "canvas/drawingtools.h"
#include "core/globals.h"
#include "document/pageinfo.h"
#include "editfixture.h"
#include "plan/rulerdrawings.h"
#include "plan/rulers.h"
#include "plan/symbolplacement.h"
#include "platform/engine/figures.h"
#include "platform/helper/klvdll.h"
#include "properties/styleedits.h"

using namespace edittest;

// Adds nothing to the edit fixture. Symbol, Rect, Arc, select and UndoableStepCount come from it.
class StyleEdits : public EditTest
{
};

// The pen size reaches the block that a and b share, but not the blocks of the two relabelled
// symbols. The change is applied without recording an undo step.
TEST_F(StyleEdits, SymbolPenSizeGoesToPowerAndStructuredBlocksOnce)
{
    // Both calls return inserts of one block, as the assertion below confirms. Setting the pen
    // through one must show on the other.
    auto *a = Symbol(0), *b = Symbol(5); // power symbols sharing one block
    auto *lighting = Symbol(10, QStringLiteral("Fixture"));
    // The new label keeps this symbol's block out of the slider's change: its figures stay at pen
    // width 0.
    lighting->setLabel(QStringLiteral("1,2,1,1,0,0,0,0,0,100,,0,Fixture,Lights,0,,,0,"));
    auto *smart = Symbol(15, QStringLiteral("Smart"));
    smart->setLabel(QStringLiteral("1,5,120,1,0,0,0,0,0,100,,0,Smart,Data,0,,,0,"));
    ASSERT_EQ(a->referencedBlock(), b->referencedBlock());
    // Slider position 6 gives a symbol point size of 0.3. That value is stored globally and
    // written into every figure of the shared block.
    ApplySymbolPenSizeSlider(6);
    EXPECT_FLOAT_EQ(VersionInfoGlobals().SymbolsPointSize, 0.3f);
    for (const auto &f : a->referencedBlock()->Figures())
        EXPECT_NEAR(f->PenWidth(), 0.3, 1e-12) << "both symbols show the new pen";
    for (const engine::InsertFigure *other : {lighting, smart})
        for (const auto &f : other->referencedBlock()->Figures())
            EXPECT_DOUBLE_EQ(f->PenWidth(), 0) << other->BlockName().toStdString();
    // The slider changes no undoable step.
    EXPECT_EQ(UndoableStepCount(), 0);
    // The single-insert form returns false for the relabelled symbol. It returns true for a and
    // changes the shared block, which is why b's first figure reads 0.5.
    EXPECT_FALSE(ApplySymbolPenSizeToInsert(lighting, 1));
    EXPECT_TRUE(ApplySymbolPenSizeToInsert(a, 0.5));
    EXPECT_DOUBLE_EQ(b->referencedBlock()->Figures().item(0)->PenWidth(), 0.5);
}

// A colour button with symbol usage writes the insert defaults of one sub category. The page
// ruler's four buttons each keep their own colour index.
TEST_F(StyleEdits, SymbolDefaultsAndRulersTakeTheirColours)
{
    // Restores all global values at the end. The tool code and placement sub category are not part
    // of them, so the test resets those itself.
    testsupport::ScopedOverride<GlobalValues> globals{Globals()};
    CurrentSymbolPlacement().SubCategory = 4;
    // With no tool active, the placement's sub category (4) chooses which insert default the
    // button changes.
    EXPECT_TRUE(ApplyColorButton(0, PaletteUsage::Symbol, 6));
    EXPECT_EQ(Globals().SymbolInsertDefaults[4].ColorIndex, 6);
    // An active wall tool takes precedence over the placement: with sub category still 4, the
    // button reads and writes insert default 1.
    ActiveDrawingTool().toolCode = WallTool;
    EXPECT_EQ(ColorButtonCurrentIndex(0, PaletteUsage::Symbol),
              Globals().SymbolInsertDefaults[1].ColorIndex);
    EXPECT_TRUE(ApplyColorButton(0, PaletteUsage::Symbol, 9));
    EXPECT_EQ(Globals().SymbolInsertDefaults[1].ColorIndex, 9) << "the wall tool's colour";
    ActiveDrawingTool().toolCode = 0;
    CurrentSymbolPlacement().SubCategory = 0;

    // A one-sheet 8.5 by 11 page, so BuildPageRuler has a page to lay the ruler on.
    PageInfo &page = DocumentPageInfo()[1];
    page.PAPERWIDTH = 8.5f;
    page.PAPERHEIGHT = 11;
    page.PAPERORIENTATION = 1;
    page.PAGECOLUMNS = page.PAGEROWS = 1;
    CurrentTreeSelection().Category = 1;
    BuildPageRuler(LoadRulerSettings(0));
    // Each of the four buttons keeps its own index: button 0 holds 10, through button 3 holding
    // 13. None of them adds an undo step.
    for (int button = 0; button < 4; ++button) {
        EXPECT_TRUE(ApplyColorButton(button, PaletteUsage::PageRuler, 10 + button));
        EXPECT_EQ(ColorButtonCurrentIndex(button, PaletteUsage::PageRuler), 10 + button) << button;
    }
    EXPECT_EQ(UndoableStepCount(), 0);
}

// Each tool says which of its values the three colour rows edit: a wall's second row is its
// dimension's (pen) colour, a text box's third its text background.
TEST_F(StyleEdits, TheColourRowsEditTheValuesTheActiveToolNames)
{
    // Restores the whole active tool state when the test ends.
    testsupport::ScopedOverride<DrawingToolState> tool{ActiveDrawingTool()};
    struct Case
    {
        int32_t tool;
        // The field that each of the three colour rows must change for this tool. A wall lists
        // penColor twice because its second row also edits the pen colour.
        int32_t DrawingToolState::*rows[3];
    } cases[] = {
        {LineTool,
         {&DrawingToolState::penColor, &DrawingToolState::fillColor,
          &DrawingToolState::fillBkColor}},
        {WallTool,
         {&DrawingToolState::penColor, &DrawingToolState::penColor,
          &DrawingToolState::fillBkColor}},
        {TextBoxTool,
         {&DrawingToolState::penColor, &DrawingToolState::fillColor,
          &DrawingToolState::textBackgroundColor}},
    };
    for (const Case &c : cases)
        for (int32_t row = 0; row < 3; ++row) {
            // Resets the state before every row. Otherwise a value written by an earlier row, such
            // as a wall's row 0 pen, could match by accident.
            ActiveDrawingTool() = DrawingToolState();
            ActiveDrawingTool().toolCode = c.tool;
            ASSERT_TRUE(ApplyColorButton(row, PaletteUsage::DrawingTool, 20 + row));
            EXPECT_EQ(ActiveDrawingTool().*c.rows[row], 20 + row) << c.tool << " row " << row;
            EXPECT_EQ(ColorButtonCurrentIndex(row, PaletteUsage::DrawingTool), 20 + row)
                << c.tool << " row " << row;
        }
    // The wall's dimension under way takes the colour of the second row at once.
    ActiveDrawingTool() = DrawingToolState();
    ActiveDrawingTool().toolCode = WallTool;
    // A dimension under way, created by the test. The second row's colour must reach it directly,
    // not only the tool's own field.
    ActiveDrawingTool().wallDimension = std::make_shared<engine::DimensionFigure>();
    ASSERT_TRUE(ApplyColorButton(1, PaletteUsage::DrawingTool, 7));
    EXPECT_EQ(ActiveDrawingTool().wallDimension->PenColor().ColorIndex(), 7);
    // Without a tool the rows change nothing.
    ActiveDrawingTool() = DrawingToolState();
    // With toolCode 0, ApplyColorButton returns false.
    EXPECT_FALSE(ApplyColorButton(0, PaletteUsage::DrawingTool, 5));
}

TEST_F(StyleEdits, OnePropertyOverASelection)
{
    // Two symbols with different values, so per-figure reads and writes can be told apart.
    auto *a = Symbol(0), *b = Symbol(5);
    a->setRotation(1);
    b->setXscale(2);
    select({a, b});
    // One value per selected insert, in selection order: a's rotation of 1 comes first.
    const QVariantList rotations =
        GetInsertValues(QStringLiteral("rotation"), WorkingSelectionName).toList();
    ASSERT_EQ(rotations.size(), 2);
    EXPECT_DOUBLE_EQ(rotations[0].toDouble(), 1);
    // A property name the routine does not know gives an invalid QVariant, not an empty list.
    EXPECT_FALSE(GetInsertValues(QStringLiteral("COLOUR"), WorkingSelectionName).isValid());
    // A list is applied item by item in selection order, so b gets the second value, 4. The return
    // value counts the figures changed.
    EXPECT_EQ(SetInsertValues(WorkingSelectionName, QStringLiteral("XSCALE"), QVariantList{3, 4}),
              2);
    EXPECT_DOUBLE_EQ(b->Xscale(), 4);
    // A single value instead of a list changes nothing and returns 0.
    EXPECT_EQ(SetInsertValues(WorkingSelectionName, QStringLiteral("XSCALE"), 3), 0);
    EXPECT_EQ(SetInsertValues(WorkingSelectionName, QStringLiteral("PENCOLOR"), QVariantList{5, 6}),
              2);
    EXPECT_EQ(b->PenColor().ColorIndex(), 6);

    // The number picks the property read from the figure with that handle: 10 gives the type and 2
    // gives the x scale set above. An unknown handle gives an invalid value.
    EXPECT_EQ(GetFigureValueByHandle(10, a->handle()).toString(), "VDINSERT");
    EXPECT_DOUBLE_EQ(GetFigureValueByHandle(2, b->handle()).toDouble(), 4);
    EXPECT_FALSE(GetFigureValueByHandle(0, QStringLiteral("nope")).isValid());

    // The result is -2 for a selection of block references, the common scale when all figures
    // agree, and -1 when they differ.
    EXPECT_EQ(GetCommonHatchScale(WorkingSelectionName), -2) << "block references";
    auto *r = Rect(), *s = Rect(10);
    select({r, s});
    EXPECT_EQ(GetCommonHatchScale(WorkingSelectionName), 1);
    s->setHatchScale(2);
    EXPECT_EQ(GetCommonHatchScale(WorkingSelectionName), -1);

    QString common;
    // Before the rectangles' labels carry the field, the result is "-2". Once both carry "2;1", it
    // is "1", and the shared value is written into common.
    EXPECT_EQ(GetCommonAdditionalQuantities(WorkingSelectionName, common), "-2");
    r->setLabel(r->Label() + QStringLiteral(",,,,,,,2;1"));
    s->setLabel(s->Label() + QStringLiteral(",,,,,,,2;1"));
    EXPECT_EQ(GetCommonAdditionalQuantities(WorkingSelectionName, common), "1");
    EXPECT_EQ(common, "2;1");

    // Pen style index and engine value convert back and forth. An engine value with no index gives
    // index 0.
    EXPECT_EQ(PenStyleEngineValue(FindPenStyleIndex(PenStyleEngineValue(3))),
              PenStyleEngineValue(3));
    EXPECT_EQ(FindPenStyleIndex(-77), 0);
    // The text match ignores case, and the result is the index in the list. An empty list gives
    // -1.
    EXPECT_EQ(FindTextInList({QStringLiteral("x"), QStringLiteral("ABC")}, QStringLiteral("abc")),
              1);
    EXPECT_EQ(FindTextInList({}, QStringLiteral("abc")), -1);
    // Figure type names are matched without regard to case.
    EXPECT_TRUE(IsClosedFigureType(QStringLiteral("vdRect")));
    EXPECT_FALSE(IsClosedFigureType(QStringLiteral("VDLINE")));
    EXPECT_TRUE(IsLineOrCurveFigure(Arc()));
    EXPECT_FALSE(IsLineOrCurveFigure(r));
}
