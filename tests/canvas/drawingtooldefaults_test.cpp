// The pen style table, the tool's start-up values, its kept settings and the document
// defaults the tool sets.
#include "canvas/drawingtooldefaults.h"
#include "canvas/drawingtools.h"
#include "core/settings.h"
#include "platform/engine/document.h"
#include "platform/engine/styles.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

namespace {

// Loads the pen style table before each test and puts back the active tool state afterwards, so
// the tests may change it freely.
class DrawingToolDefaultsTest : public ::testing::Test
{
protected:
    void SetUp() override { LoadPenStyleTable(); }
    testsupport::ScopedOverride<DrawingToolState> tool{ActiveDrawingTool(), DrawingToolState{}};
};

} // namespace

// Rows map to engine values and back. Engine 100 is row 14 and 123 is row 25, while a value with
// no row (5) gives row 0. Row 5 gives 102 and row 1 gives 0, and rows outside the table (0, 26,
// -3) also give 0.
TEST_F(DrawingToolDefaultsTest, PenStyleRowsAndEngineValuesLookBothWays)
{
    const PenStyles &t = PenStyleTable();
    EXPECT_EQ(t[1].Name, "Solid");
    EXPECT_EQ(t[25].Name, "PhantomX2");
    EXPECT_DOUBLE_EQ(t[9].Scale[0], 0.001);
    EXPECT_DOUBLE_EQ(t[2].Scale[1], 1.0);
    struct Case
    {
        int engine, row;
    };
    for (const Case c : {Case{100, 14}, Case{0, 1}, Case{120, 10}, Case{123, 25}, Case{5, 0}})
        EXPECT_EQ(PenStyleRowOfEngineValue(c.engine), c.row) << c.engine;
    for (const Case c : {Case{102, 5}, Case{0, 1}, Case{0, 0}, Case{0, 26}, Case{0, -3}})
        EXPECT_EQ(PenStyleEngineValue(c.row), c.engine) << c.row;
}

TEST_F(DrawingToolDefaultsTest, TheDocumentGetsTheRowsEngineValueAndWiresNeverFill)
{
    engine::Document doc;
    doc.setModified(false);
    DrawingToolState &t = ActiveDrawingTool();
    t.penStyle = 5; // "Dashed": its row number would be the engine's "no pen"
    t.penColor = 3;
    t.fillMode = 1;
    t.fillColor = 4;
    t.penWidth = 0.02;
    struct Case
    {
        int tool, fill;
    };
    // Each tool code is applied in turn over the same settings. Codes 12 and 13 are expected to
    // turn fill off even though the tool's fill mode is 1, while 3, 14 and 0 keep it.
    for (const Case c : {Case{3, 1}, Case{12, 0}, Case{13, 0}, Case{14, 1}, Case{0, 1}}) {
        t.toolCode = c.tool;
        ApplyDrawingToolDefaults(doc);
        EXPECT_EQ(doc.defaults().fillMode, c.fill) << c.tool;
    }
    // 102 is row 5's engine value, as the table test shows. Applying the defaults must not mark
    // the document modified.
    EXPECT_EQ(doc.defaults().penStyle, 102);
    EXPECT_EQ(doc.defaults().penColor.ColorIndex(), 3);
    EXPECT_EQ(doc.defaults().fillColor.ColorIndex(), 4);
    EXPECT_DOUBLE_EQ(doc.defaults().penWidth, 0.02);
    EXPECT_FALSE(doc.modified());
}

TEST_F(DrawingToolDefaultsTest, StartUpValuesThenKeptSettingsWinAndGoBackUnchanged)
{
    // Start-up sizes are in points over 72: 8 point text is 8/72 inch and dimension text 6/72.
    InitializeDrawingToolValues();
    DrawingToolState &t = ActiveDrawingTool();
    EXPECT_EQ(t.penColor, 1);
    EXPECT_EQ(t.fillBkColor, 9);
    EXPECT_EQ(t.hatchName, "Solid");
    EXPECT_EQ(t.textBackgroundColor, 255);
    ASSERT_TRUE(t.textStyle && t.dimTextStyle && t.dimStyle);
    EXPECT_EQ(t.textStyle->FontName(), "Arial");
    EXPECT_EQ(t.textStyle->flags(), 1024);
    EXPECT_DOUBLE_EQ(t.textStyle->height(), 8.0 / 72);
    EXPECT_DOUBLE_EQ(t.dimTextStyle->height(), 6.0 / 72);

    DrawingToolDefaults kept;
    kept.WireBulge = 0.5;
    kept.ArcBulge = 0.3;
    kept.PenColor = 12;
    kept.PenStyle = 14;
    kept.PenWidth = 0.01;
    kept.FillBackColor = 33;
    kept.FillHatchName = QStringLiteral("ANSI31");
    kept.FillHatchAngle = 45;
    kept.FillHatchScalePercent = 40;
    kept.FillColor = 5;
    kept.FillMode = 1;
    kept.TextBackColor = 200;
    kept.ScaleReference = 1;
    kept.IncludeWallDimension = 2;
    kept.TextStyle = {QStringLiteral("DejaVu Serif"), 12, 1, 0, 1, 0};
    kept.TextHorizontalAlign = 6;
    kept.TextVerticalAlign = 2;
    kept.DimensionTextStyle = {QStringLiteral("Arial"), 9, 0, 1, 0, 1};
    kept.RotationValue = 1.5;
    // The second argument gives the hatch scale, not FillHatchScalePercent. The point sizes 12 and
    // 9 become 12/72 and 9/72 inch. The kept style flags add to the start-up 1024: the text
    // style's set third and fifth fields give 2 and 8, and the dimension style's set fourth and
    // sixth fields give 4 and 16.
    ApplyDrawingToolSettings(kept, 0.125);
    EXPECT_EQ(t.penStyle, 14);
    EXPECT_DOUBLE_EQ(t.hatchScale, 0.125);
    EXPECT_DOUBLE_EQ(t.wireBulge, 0.5);
    EXPECT_EQ(t.textStyle->FontName(), "DejaVu Serif");
    EXPECT_EQ(t.textStyle->flags(), 1024 | 2 | 8);
    EXPECT_DOUBLE_EQ(t.textStyle->height(), 12.0 / 72);
    EXPECT_EQ(t.dimTextStyle->flags(), 1024 | 4 | 16);
    EXPECT_DOUBLE_EQ(t.dimStyle->TextHeight(), 9.0 / 72);

    DrawingToolDefaults stored;
    stored.WireBulge = 0.25; // not kept: the stored record leaves it as it was
    // Storing writes the current state back into a record. Every field must come back as kept gave
    // it, including the sizes that went through the point conversion.
    StoreDrawingToolSettings(stored);
    DrawingToolDefaults expected = kept;
    expected.WireBulge = 0.25;
    EXPECT_EQ(stored, expected);
}
