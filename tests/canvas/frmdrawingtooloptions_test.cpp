// The colour, pen style and fill style picker, driven by real mouse events.
#include "canvas/drawingtooldefaults.h"
#include "canvas/drawingtools.h"
#include "canvas/frmdrawingtooloptions.h"
#include "canvas/hatchpatterns.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/view.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <gtest/gtest.h>

namespace {

class PickerTest : public ::testing::Test
{
protected:
    // Loads the pen style and hatch pattern tables that the picker's cells and the later checks
    // read, before any dialog is set up.
    void SetUp() override
    {
        LoadPenStyleTable();
        BuildHatchPatternTable();
    }
    // Maps the centre of a cell's world bounding box to view pixels, so a click lands inside the
    // cell whatever the view's scale.
    static QPoint cellPixel(const frmDrawingToolOptions &dlg, int cell)
    {
        const QRectF box = dlg.Cell(cell)->GetBoundingBox();
        return dlg.vdproMainDisplay->worldToPixel(box.center()).toPoint();
    }
    static void click(frmDrawingToolOptions &dlg, int cell)
    {
        QTest::mouseClick(dlg.vdproMainDisplay, Qt::LeftButton, Qt::NoModifier,
                          cellPixel(dlg, cell));
    }
};

} // namespace

TEST_F(PickerTest, ThePaletteShowsAColourWithoutACellInTheSwatchAndHighlightsTheFirstCell)
{
    frmDrawingToolOptions dlg;
    // Judging by the titles and cell counts in these tests, the first argument picks the mode: 1
    // is the palette, 0 fill styles and 2 pen styles. The last argument is the current choice.
    dlg.Setup(1, 1, 255, 254, 0, 7);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), "Color Palette");
    EXPECT_EQ(dlg.CellCount(), 248);
    // Colour 7 has no cell of its own, yet the swatch shows it and a highlight is still drawn.
    EXPECT_EQ(dlg.SwatchColor(), 7);
    EXPECT_TRUE(dlg.HighlightShown());
    EXPECT_EQ(dlg.CurrentChoice(), 7);
    EXPECT_EQ(dlg.Cell(1)->FillBkColor().ColorIndex(), 18);
    EXPECT_EQ(dlg.Cell(25)->FillBkColor().ColorIndex(), 16);
    EXPECT_EQ(dlg.Cell(248)->FillBkColor().ColorIndex(), 9);

    click(dlg, 30); // row 2, column 5: 16 + 50
    EXPECT_EQ(dlg.PRV_ReturnIndex, 66);
    EXPECT_EQ(dlg.SwatchColor(), 66);
    // Command1[0] hides the dialog and keeps the clicked choice. Choosing a cell must not mark the
    // display's document as modified.
    QTest::mouseClick(dlg.Command1[0], Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.PRV_ReturnIndex, 66);
    EXPECT_FALSE(dlg.vdproMainDisplay->document().modified());
}

TEST_F(PickerTest, ClickingAnotherFillStyleRecoloursBothCells)
{
    frmDrawingToolOptions dlg;
    // In these calls 132 is the colour a chosen cell takes, and 1 and 255 are the colours a cell
    // returns to, as the checks below show.
    dlg.Setup(0, 5, 1, 255, 132, 1);
    dlg.show();
    EXPECT_EQ(dlg.CellCount(), 54);
    EXPECT_EQ(dlg.lblSelection->text(), "Selection: Solid");
    EXPECT_EQ(dlg.Cell(1)->FillBkColor().ColorIndex(), 132)
        << "the solid cell marks its background";
    click(dlg, 5);
    // After 5 then 9, cell 9 takes the chosen colour and cell 5 gets its normal fill back; the
    // Solid cell's background also returns to 255.
    click(dlg, 9);
    EXPECT_EQ(dlg.PRV_ReturnIndex, 9);
    EXPECT_EQ(dlg.Cell(9)->FillColor().ColorIndex(), 132);
    EXPECT_EQ(dlg.Cell(5)->FillColor().ColorIndex(), 1);
    EXPECT_EQ(dlg.Cell(1)->FillBkColor().ColorIndex(), 255);
    EXPECT_EQ(dlg.lblSelection->text(), "Selection: " + HatchPatternTable()[9].DisplayName);
    // Cell 2, which is ANSI31, is drawn at slider position 10's scale multiplied by 250.
    EXPECT_DOUBLE_EQ(dlg.Cell(2)->HatchScale(), HatchScaleForSlider(10, "ANSI31") * 250);
}

TEST_F(PickerTest, DraggingOverPenStylesKeepsTheLastCell)
{
    frmDrawingToolOptions dlg;
    dlg.Setup(2, 5, 255, 255, 132, 3);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), "Pen Styles");
    EXPECT_EQ(dlg.CurrentChoice(), 3);
    // Press on cell 4, drag over 6, 8 and 10, and release on 10: the choice follows the pointer
    // and the release cell is kept.
    QTest::mousePress(dlg.vdproMainDisplay, Qt::LeftButton, Qt::NoModifier, cellPixel(dlg, 4));
    for (int cell : {6, 8, 10})
        QTest::mouseMove(dlg.vdproMainDisplay, cellPixel(dlg, cell));
    QTest::mouseRelease(dlg.vdproMainDisplay, Qt::LeftButton, Qt::NoModifier, cellPixel(dlg, 10));
    EXPECT_EQ(dlg.PRV_ReturnIndex, 10);
    EXPECT_EQ(dlg.CurrentChoice(), 10);
    EXPECT_EQ(dlg.Cell(10)->FillBkColor().ColorIndex(), 132);
    EXPECT_EQ(dlg.Cell(3)->FillBkColor().ColorIndex(), 255);
    EXPECT_EQ(dlg.lblSelection->text(), "Selection: HiddenX2");
    // The lines show each row's engine style.
    const auto *line = engine::figure_cast<engine::LineFigure>(
        dlg.vdproMainDisplay->document().Figures().item(25 + 13));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->PenStyle(), 100) << "row 14, Center";
}

TEST_F(PickerTest, OkAloneReturnsZeroAndTheCloseBoxCancelsAClick)
{
    {
        frmDrawingToolOptions dlg;
        dlg.Setup(0, 5, 1, 255, 132, 0);
        dlg.show();
        // A current choice of 0 has no cell to highlight, and OK with no click returns 0.
        EXPECT_FALSE(dlg.HighlightShown()) << "nothing to mark";
        QTest::mouseClick(dlg.Command1[0], Qt::LeftButton);
        EXPECT_EQ(dlg.PRV_ReturnIndex, 0);
    }
    frmDrawingToolOptions dlg;
    dlg.Setup(0, 5, 1, 255, 132, 1);
    dlg.show();
    click(dlg, 7);
    EXPECT_EQ(dlg.PRV_ReturnIndex, 7);
    dlg.close();
    // The close box discards the click on cell 7 and leaves -1.
    EXPECT_EQ(dlg.PRV_ReturnIndex, -1);
}

TEST_F(PickerTest, OffCellClicksChooseNothingAndTheWheelDoesNotZoom)
{
    frmDrawingToolOptions dlg;
    dlg.Setup(0, 5, 1, 255, 132, 1);
    dlg.show();
    // Cell 12 is chosen first so the off-cell clicks below can be seen not to change it.
    click(dlg, 12);
    const double size = dlg.vdproMainDisplay->ViewSize();
    // One wheel notch of 120 over the view; the view size must not change.
    QWheelEvent wheel(QPointF(50, 50), dlg.vdproMainDisplay->mapToGlobal(QPointF(50, 50)), {},
                      {0, 120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(dlg.vdproMainDisplay, &wheel);
    EXPECT_DOUBLE_EQ(dlg.vdproMainDisplay->ViewSize(), size);
    // The last row holds 54 - 45 = 9 cells; below it there is no cell.
    const QPoint below = dlg.vdproMainDisplay->worldToPixel({50, -650}).toPoint();
    QTest::mouseClick(dlg.vdproMainDisplay, Qt::LeftButton, Qt::NoModifier, below);
    EXPECT_EQ(dlg.PRV_ReturnIndex, 12) << "the previous choice stays";
    QTest::mouseDClick(dlg.vdproMainDisplay, Qt::LeftButton, Qt::NoModifier, below);
    EXPECT_TRUE(dlg.isVisible()) << "a double click off the cells does not close";
    // A double click is a press and release, then the double click itself.
    click(dlg, 20);
    QTest::mouseDClick(dlg.vdproMainDisplay, Qt::LeftButton, Qt::NoModifier, cellPixel(dlg, 20));
    // A double click on a cell closes the dialog and keeps that cell as the result.
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.PRV_ReturnIndex, 20);
}
