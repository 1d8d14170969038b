// The Paper Selection dialog under real key and mouse events: both paper sources, the
// orientation swap, margins held between the minimum margin and a third of the paper, the
// number keys, Custom paper, the sample's geometry and the printer's papers.
#include "core/colortable.h"
#include "core/messagebox.h"
#include "output/frmpaperselection.h"
#include "platform/helper/helperstate.h"
#include "platform/helper/klvdll.h"
#include "platform/printers/printers.h"
#include "platform/printers/printersetupdialog.h"
#include "support/cupsfixture.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The margins setupGeneric uses unless a test gives its own: half an inch on each side.
const std::array<float, 4> HalfInch = {0.5f, 0.5f, 0.5f, 0.5f};

class PaperDialog : public ::testing::Test
{
protected:
    // The program's colours, as start-up makes them; the message box choice that building them
    // makes is put back.
    void SetUp() override { BuildColorTable(); }
    testsupport::ScopedOverride<std::array<int32_t, ColorTableSize>> colors{ColorTable()};
    testsupport::ScopeExit messageBox{[own = UseOwnMessageBox()] { SetUseOwnMessageBox(own); }};
    // The Custom slot is shared by the whole program.
    testsupport::ScopedOverride<PaperInfo> custom{helperLibraryState().CustomPaper};
    testsupport::ScopedOverride<printers::CurrentPrinterState> printer{printers::CurrentPrinter()};
};

// Generic paper of a table slot, portrait unless said, the given margins.
void setupGeneric(frmPaperSelection &dialog, int32_t slot, int32_t units = 0,
                  int32_t orientation = 1, std::array<float, 4> margins = HalfInch)
{
    // The empty printer and bin names put the dialog on the generic paper source. Width and height
    // come from the slot's orientation-1 table entry, whatever orientation is passed.
    dialog.Setup(units, QString(), QString(), GETPAPERINFONAME(slot), slot, 0, QString(),
                 GETPAPERINFOWIDTH(slot, 1), GETPAPERINFOHEIGHT(slot, 1), orientation, margins, 0,
                 0, 2);
}

void showActive(QWidget &window)
{
    // Key events in these tests need an active window, so the window is shown, activated and
    // waited for. The test fails if it never becomes active.
    window.show();
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

// Types into a box and leaves it, as a user would.
void typeAndLeave(frmPaperSelection &dialog, QLineEdit *box, const QString &text)
{
    box->setFocus();
    // Select All followed by Delete empties the box, so the typed text replaces the old value.
    // Each character still passes the number-key filter, so refused keys are dropped, as the later
    // margin cases show.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
    dialog.Command1[1]->setFocus(); // focus moves on: the box is left
    // The focus change is queued, so events are processed to let the box's leave handling run
    // before the caller checks anything.
    QApplication::processEvents();
}

} // namespace

TEST(PageExample, GeometryFitsThePageIntoTheArea)
{
    struct Case
    {
        int width, height;
        double pageW, pageH;
        int32_t orientation;
        int drawnW, drawnH;
    };
    // The Letter page is limited by height in portrait: 399 tall × 8.5 / 11 = 308.3, drawn 308. In
    // landscape it is limited by width: 359 wide × 8.5 / 11 = 277.4, drawn 277. A 360 x 400 area
    // draws the same 308 x 399. A square page in 200 x 100 is drawn 99 x 99.
    for (const Case &c :
         {Case{359, 399, 8.5, 11, 1, 308, 399}, Case{359, 399, 8.5, 11, 2, 359, 277},
          Case{360, 400, 8.5, 11, 1, 308, 399}, Case{200, 100, 10, 10, 1, 99, 99}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " o" << c.orientation);
        const PageExampleGeometry g = ComputePageExample(0, 0, c.width, c.height, c.pageW, c.pageH,
                                                         0, 1, 1, 1, 1, c.orientation);
        EXPECT_EQ(g.DrawnWidth, c.drawnW);
        EXPECT_EQ(g.DrawnHeight, c.drawnH);
        // The page is placed around CenterX using integer halves. Its right edge is 2 pixels short
        // of CenterX plus half the width.
        EXPECT_EQ(g.Page.left(), g.CenterX - c.drawnW / 2);
        EXPECT_EQ(g.Page.right(), g.CenterX + c.drawnW / 2 - 2);
    }
    const PageExampleGeometry inches =
        ComputePageExample(0, 0, 359, 399, 8.5, 11, 0, 0.5, 0.5, 1, 0.25, 1);
    EXPECT_EQ(inches.WidthText, QStringLiteral("7.5 inches"));
    EXPECT_EQ(inches.HeightText, QStringLiteral("9.75 inches"));
    const PageExampleGeometry mm =
        ComputePageExample(0, 0, 359, 399, 8.5, 11, 1, 0.5, 0.5, 0.5, 0.5, 2);
    EXPECT_EQ(mm.WidthText, QStringLiteral("254 mm"));
    EXPECT_EQ(mm.HeightText, QStringLiteral("191 mm"));
}

TEST(PageExample, FilterNumberKeyTakesOnlyNumbersWithinTheLimits)
{
    struct Case
    {
        const char *text;
        int selStart, selLength, caret;
        char key;
        int32_t units;
        bool taken;
    } cases[] = {
        {"1", 0, 0, 1, '.', 0, true},     {"1", 0, 0, 1, '.', 1, false},
        {"1.2", 0, 0, 3, '.', 0, false},  {"1.2", 0, 0, 3, '5', 0, true},
        {"1.25", 0, 0, 4, '3', 0, false}, {"1.25", 0, 4, 0, '3', 0, true},
        {"99.9", 0, 0, 4, '9', 0, true},  {"99.9", 0, 0, 4, '8', 0, true},
        {"99", 0, 0, 2, '9', 0, false},   {"999", 0, 0, 3, '9', 1, true},
        {"9999", 0, 0, 4, '1', 1, false}, {"12", 0, 0, 2, 'a', 0, false},
        {"12", 0, 0, 2, '\b', 1, true},   {"1.", 1, 1, 1, '.', 0, true},
        {"", 0, 0, 0, '-', 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " + " << c.key << " units " << c.units);
        EXPECT_EQ(FilterNumberKey(QString::fromLatin1(c.text), c.selStart, c.selLength, c.caret,
                                  QLatin1Char(c.key), c.units),
                  c.taken);
    }
}

TEST_F(PaperDialog, CustomPaperIsKeptAndShown)
{
    frmPaperSelection dialog;
    // Slot 40 is the Custom paper. Setup writes the given size and margins into it, as the table
    // reads below show: width 12.5 and left margin 0.75, which is the third margin.
    dialog.Setup(0, QString(), QString(), QStringLiteral("Custom"), 40, 0, QString(), 12.5, 30, 1,
                 {1, 1, 0.75f, 0.75f}, 0, 0, 2);
    EXPECT_EQ(dialog.ctCombo2->currentText(), QStringLiteral("Custom"));
    EXPECT_EQ(dialog.txtPaperSize[0]->text(), QStringLiteral("12.5"));
    EXPECT_EQ(dialog.txtPaperSize[1]->text(), QStringLiteral("30"));
    EXPECT_DOUBLE_EQ(GETPAPERINFOWIDTH(40, 1), 12.5);
    EXPECT_DOUBLE_EQ(GETPAPERINFOLEFTMARGIN(40), 0.75);
    EXPECT_TRUE(dialog.ctoptPaperSource[0]->isChecked());

    // A typed size of 1 x 1 inch is raised to 2 x 2 and becomes Custom.
    showActive(dialog);
    // Both sizes are raised to the 2-inch minimum. The paper stays in the Custom slot 40.
    typeAndLeave(dialog, dialog.txtPaperSize[0], QStringLiteral("1"));
    typeAndLeave(dialog, dialog.txtPaperSize[1], QStringLiteral("1"));
    EXPECT_EQ(dialog.txtPaperSize[0]->text(), QStringLiteral("2"));
    EXPECT_EQ(dialog.txtPaperSize[1]->text(), QStringLiteral("2"));
    EXPECT_EQ(dialog.Sources[0].PaperIndex, 40);
    EXPECT_EQ(dialog.ctCombo2->currentText(), QStringLiteral("Custom"));
    // A size of a table paper becomes that paper.
    typeAndLeave(dialog, dialog.txtPaperSize[0], QStringLiteral("8.5"));
    // 8.5 x 14 matches a table paper, so the dialog switches to Legal.
    typeAndLeave(dialog, dialog.txtPaperSize[1], QStringLiteral("14"));
    EXPECT_EQ(dialog.ctCombo2->currentText(), QStringLiteral("Legal"));

    // Ok returns the generic paper; the close box cancels.
    QTest::mouseClick(dialog.Command1[0], Qt::LeftButton);
    EXPECT_FALSE(dialog.PRV_Canceled);
    EXPECT_EQ(dialog.PRV_ReturnPaperName, QStringLiteral("Legal"));
    // On the generic source the returned printer name is empty.
    EXPECT_EQ(dialog.PRV_ReturnPrinterName, QString());
    frmPaperSelection closed;
    setupGeneric(closed, 0);
    showActive(closed);
    // Closing the window rather than pressing Ok reports the dialog as cancelled.
    closed.close();
    EXPECT_TRUE(closed.PRV_Canceled);
}

TEST_F(PaperDialog, OrientationSwapsMarginsAndTheirBoxes)
{
    frmPaperSelection dialog;
    // Margins are kept as two pairs. Box 0 edits the first pair and box 2 the third and fourth.
    setupGeneric(dialog, 3 /* D, 17 x 22 */, 0, 1, {1, 2, 3, 4});
    showActive(dialog);
    EXPECT_EQ(dialog.txtMargin[0]->text(), QStringLiteral("1.00"));
    EXPECT_EQ(dialog.txtMargin[2]->text(), QStringLiteral("3.00"));
    // Landscape turns the margins by two places: {1, 2, 3, 4} becomes {3, 4, 1, 2}. The pairs
    // swap, and the boxes are redrawn from them.
    QTest::mouseClick(dialog.ctOptOrientation[2], Qt::LeftButton);
    const PaperSourceValues &s = dialog.Sources[0];
    EXPECT_EQ(s.Orientation, 2);
    EXPECT_EQ(s.Margins, (std::array<float, 4>{3, 4, 1, 2}));
    EXPECT_EQ(dialog.txtMargin[0]->text(), QStringLiteral("3.00"));
    EXPECT_EQ(dialog.txtMargin[2]->text(), QStringLiteral("1.00"));
}

TEST_F(PaperDialog, MarginsAreHeldWithinTheMinimumAndAThirdOfTheOrientedPaper)
{
    struct Case
    {
        int32_t units, orientation;
        int box;
        const char *typed, *shown;
        float stored;
    } cases[] = {
        // Letter: a third of 8.5 in is 2.83, of 11 in 3.67 (the width runs along 11 in landscape).
        {0, 1, 2, "4", "2.83", 2.83f},      {0, 2, 2, "4", "3.67", 3.67f},
        {0, 1, 0, "4", "3.67", 3.67f},      {0, 2, 0, "4", "2.83", 2.83f},
        {0, 1, 2, "1.25", "1.25", 1.25f},   {0, 1, 2, "0", "0.00", 0.0f},
        {1, 1, 2, "100", "72", 72 / 25.4f}, {1, 2, 2, "100", "93", 93 / 25.4f},
        {1, 1, 0, "13", "13", 13 / 25.4f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "units " << c.units << " orientation " << c.orientation
                                        << " box " << c.box << " typed " << c.typed);
        frmPaperSelection dialog;
        setupGeneric(dialog, 0, c.units, c.orientation);
        showActive(dialog);
        typeAndLeave(dialog, dialog.txtMargin[c.box], QString::fromLatin1(c.typed));
        EXPECT_EQ(dialog.txtMargin[c.box]->text(), QString::fromLatin1(c.shown));
        const auto &m = dialog.Sources[0].Margins;
        // One box sets both margins of its pair.
        EXPECT_NEAR(c.box == 0 ? m[0] : m[2], c.stored, 1e-4);
        EXPECT_NEAR(c.box == 0 ? m[1] : m[3], c.stored, 1e-4);
    }
    // In millimetres a margin of 0.5 inch shows as 13; leaving the box stores 13 mm.
    frmPaperSelection mm;
    setupGeneric(mm, 0, 1);
    showActive(mm);
    EXPECT_EQ(mm.txtMargin[0]->text(), QStringLiteral("13"));
    mm.txtMargin[0]->setFocus();
    // Merely entering and leaving the box stores its shown value: 13 mm / 25.4 = 0.5118 in, not
    // the original 0.5.
    mm.Command1[1]->setFocus();
    QApplication::processEvents();
    EXPECT_NEAR(mm.Sources[0].Margins[0], 0.5118, 1e-4);
    EXPECT_NEAR(mm.Sources[0].Margins[1], 0.5118, 1e-4);
    // The "." key is refused in millimetres and a third decimal in inches.
    typeAndLeave(mm, mm.txtMargin[2], QStringLiteral("1.5"));
    EXPECT_EQ(mm.txtMargin[2]->text(), QStringLiteral("15"));
    frmPaperSelection inches;
    setupGeneric(inches, 0);
    showActive(inches);
    // The third decimal is dropped, so 1.255 becomes 1.25.
    typeAndLeave(inches, inches.txtMargin[2], QStringLiteral("1.255"));
    EXPECT_EQ(inches.txtMargin[2]->text(), QStringLiteral("1.25"));
}

TEST_F(PaperDialog, PrinterSourceAndTheGenericLetterBehindIt)
{
    testsupport::CupsScheduler &s = testsupport::SharedPrintQueues();
    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    // The fixture holds the current printer, so the scheduler's queues are reconnected before the
    // dialog lists them.
    printers::ReconnectPrinters();

    frmPaperSelection dialog;
    // Passing a printer name selects the printer source (button 1), shown in frame 2. Orientation
    // 2 is landscape.
    dialog.Setup(0, testsupport::PdfQueueName, QString(), QStringLiteral("Letter"), 1,
                 printers::AutomaticBin, QStringLiteral("Automatic"), 8.5, 11, 2, {0, 0, 0, 0}, 0,
                 0, 2);
    showActive(dialog);
    EXPECT_TRUE(dialog.ctoptPaperSource[1]->isChecked());
    EXPECT_TRUE(dialog.picFrame[2]->isVisible());
    EXPECT_TRUE(dialog.ctOptOrientation[2]->isChecked());
    EXPECT_EQ(dialog.lblPrinterInfo[0]->text(), testsupport::PdfQueueName);
    EXPECT_EQ(dialog.lblPrinterInfo[9]->text(), QStringLiteral("Automatic"));
    EXPECT_TRUE(dialog.ctcmdBrowsePrinters->isEnabled());

    // Switching to the generic source shows Letter in portrait with 0.50 margins, not the
    // printer's landscape and zero margins. Each source keeps its own values. The test then
    // switches back to the printer.
    QTest::mouseClick(dialog.ctoptPaperSource[0], Qt::LeftButton);
    EXPECT_TRUE(dialog.picFrame[1]->isVisible());
    EXPECT_FALSE(dialog.picFrame[2]->isVisible());
    EXPECT_EQ(dialog.ctCombo2->currentText(), QStringLiteral("Letter"));
    EXPECT_EQ(dialog.txtMargin[0]->text(), QStringLiteral("0.50"));
    EXPECT_TRUE(dialog.ctOptOrientation[1]->isChecked());
    QTest::mouseClick(dialog.ctoptPaperSource[1], Qt::LeftButton);

    // Browse Printers: the tray printer's A3 from its lower tray, in portrait.
    QStringList offered;
    // The printer setup dialog is modal, so the click below blocks. A timer drives the dialog from
    // inside that modal loop. If no modal dialog is active yet, the timer does nothing and the
    // checks below fail.
    QTimer::singleShot(50, [&offered] {
        auto *setup =
            qobject_cast<printers::PrinterSetupDialog *>(QApplication::activeModalWidget());
        if (!setup)
            return;
        setup->cmbPrinter->setCurrentText(testsupport::TrayQueueName);
        for (int i = 0; i < setup->cmbPaper->count(); ++i)
            offered.append(setup->cmbPaper->itemText(i));
        setup->cmbPaper->setCurrentText(QStringLiteral("A3"));
        setup->cmbBin->setCurrentText(QStringLiteral("Lower Tray"));
        if (qEnvironmentVariableIsSet("KELVANE_SCREENSHOTS"))
            setup->grab().save(qEnvironmentVariable("KELVANE_SCREENSHOTS") +
                               QStringLiteral("/printer-setup.png"));
        QTest::mouseClick(setup->optPortrait, Qt::LeftButton);
        setup->accept();
    });
    QTest::mouseClick(dialog.ctcmdBrowsePrinters, Qt::LeftButton);
    // The tray queue offers A4, Letter and A3, in that order.
    EXPECT_EQ(offered, (QStringList{"A4", "Letter", "A3"}));
    // The paper dialog is enabled again once the modal setup dialog is accepted.
    EXPECT_TRUE(dialog.isEnabled());
    EXPECT_EQ(dialog.lblPrinterInfo[0]->text(), testsupport::TrayQueueName);
    EXPECT_EQ(dialog.lblPrinterInfo[6]->text(), QStringLiteral("A3"));
    EXPECT_EQ(dialog.lblPrinterInfo[7]->text(), QStringLiteral("11.69 x 16.54 Inches"));
    EXPECT_EQ(dialog.lblPrinterInfo[9]->text(), QStringLiteral("Lower Tray"));
    EXPECT_TRUE(dialog.ctOptOrientation[1]->isChecked());
    // The margins start at the printer's unprintable border.
    EXPECT_NEAR(dialog.txtMargin[2]->text().toDouble(), 0.25, 1e-6);
    EXPECT_NEAR(dialog.txtMargin[0]->text().toDouble(), 0.5, 1e-6);
    if (qEnvironmentVariableIsSet("KELVANE_SCREENSHOTS"))
        dialog.grab().save(qEnvironmentVariable("KELVANE_SCREENSHOTS") +
                           QStringLiteral("/paper-dialog.png"));

    QTest::mouseClick(dialog.Command1[0], Qt::LeftButton);
    EXPECT_FALSE(dialog.PRV_Canceled);
    EXPECT_EQ(dialog.PRV_ReturnPrinterName, testsupport::TrayQueueName);
    // Index 8 is A3 on the printer.
    EXPECT_EQ(dialog.PRV_ReturnPaperIndex, 8);
    EXPECT_EQ(dialog.PRV_ReturnPaperBinName, QStringLiteral("Lower Tray"));
    EXPECT_NEAR(dialog.PRV_ReturnMinMarginX, 0.25, 0.01);
    EXPECT_NEAR(dialog.PRV_ReturnTopMargin, 0.5, 0.01);
}
