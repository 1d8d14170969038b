// The Print dialog under real events on the private scheduler: printer lines per category, the
// preview caption, ticks in the project's page information, the Print button's state, printing
// and the Cancel of a run, and the message when the scheduler has no printer.
#include "core/colortable.h"
#include "core/messagebox.h"
#include "core/settings.h"
#include "document/categorylayers.h"
#include "document/pageinfo.h"
#include "document/pagemodel.h"
#include "document/project.h"
#include "output/frmprinterpageselection.h"
#include "output/pageselectiongrid.h"
#include "platform/engine/document.h"
#include "platform/helper/klvdll.h"
#include "platform/printers/printers.h"
#include "printtestutil.h"
#include "support/cupsfixture.h"
#include "support/messageanswerer.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using testsupport::ScopedOverride;

// Category 1 gets two landscape Letter pages, the others one page. Category 1 prints on the tray
// queue's A3 and category 3 names a printer absent from the scheduler. Each of category 1's two
// pages gets a line, so ticking and printing them has content.
class PrintDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BuildColorTable();
        testsupport::CupsScheduler &s = testsupport::SharedPrintQueues();
        ASSERT_TRUE(s.ok()) << s.error().toStdString();
        printers::ReconnectPrinters();
        // Output left by earlier tests is cleared, so waitForOutput counts only this test's pages.
        s.clearOutput();
        CreateStandardLayers(project);
        for (int32_t category = 1; category <= 6; ++category)
            DocumentPageInfo()[size_t(category)] = LetterPages(category == 1 ? 2 : 1, 1);
        DocumentPageInfo()[1].PAPERORIENTATION = 2;
        for (int32_t category = 1; category <= 6; ++category) {
            CreateCategoryPages(category, project);
            // Each category's printer settings are reset first, so only categories 1 and 3 differ
            // from the defaults.
            Settings().PrinterPageInfo[size_t(category)] = PrinterSettings();
        }
        // Floor plans on the tray printer's A3 in landscape; invoices on a printer that is gone.
        PageInfo plan = DocumentPageInfo()[1];
        plan.PRINTERNAME = testsupport::TrayQueueName;
        plan.PAPERINDEX = 8;
        plan.PAPERNAME = QStringLiteral("A3");
        plan.PAPERWIDTH = 11.69f;
        plan.PAPERHEIGHT = 16.54f;
        plan.MINMARGINX = 0.5f;
        plan.MINMARGINY = 0.25f;
        SetPrinterPageInfo(1, plan);
        PageInfo invoice = DocumentPageInfo()[3];
        invoice.PRINTERNAME = QStringLiteral("Removed_Printer");
        SetPrinterPageInfo(3, invoice);
        for (int32_t page : {1, 2})
            addLine(1, page, {1, 1}, {2, 1});
        // Adding lines modifies the project, so the flag is cleared before any test runs.
        project.setModified(false);
    }

    void addLine(int32_t category, int32_t page, QPointF a, QPointF b)
    {
        std::vector<PageRect> rects;
        CollectPageRects(category, rects, project);
        const QPointF corner(rects[size_t(page)].x1 + 0.5, rects[size_t(page)].y1 + 0.5);
        auto made = engine::CreateFigure(engine::ObjectKind::Line);
        auto *l = engine::figure_cast<engine::LineFigure>(made.get());
        l->setStartPoint(corner + a);
        l->setEndPoint(corner + b);
        l->setLayerName(GetCategoryLayerName(category, 0));
        project.AddFigure(std::move(made));
    }

    void open(frmPrinterPageSelection &dialog)
    {
        // FirstActivation runs only after the window is exposed. It builds the rows and fills the
        // preview with the remembered page.
        dialog.Setup(0);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.Grid->FirstActivation();
    }

    testsupport::ScopedHome home;
    ScopedOverride<std::array<int32_t, ColorTableSize>> colors{ColorTable()};
    testsupport::ScopeExit messageBox{[own = UseOwnMessageBox()] { SetUseOwnMessageBox(own); }};
    ScopedOverride<PageInfoSet> saved{DocumentPageInfo()};
    ScopedOverride<ProgramSettings> settings{Settings()};
    ScopedOverride<printers::CurrentPrinterState> printer{printers::CurrentPrinter()};
    engine::Document project;
};

} // namespace

TEST_F(PrintDialog, PrinterLinesPreviewAndTicks)
{
    frmPrinterPageSelection dialog(nullptr, &project);
    open(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print"));
    EXPECT_EQ(dialog.lblPrinterName[1]->text(),
              testsupport::TrayQueueName + QStringLiteral("\nA3, Landscape"));
    // The invoices' printer is gone: a usable one (the default) takes its place, with its
    // paper and minimum margins.
    const PageInfo invoice = PrinterPageInfo(3);
    EXPECT_EQ(invoice.PRINTERNAME, testsupport::PdfQueueName);
    EXPECT_EQ(dialog.lblPrinterName[3]->text(), testsupport::PdfQueueName + QLatin1Char('\n') +
                                                    invoice.PAPERNAME +
                                                    QStringLiteral(", Portrait"));
    // The replacing printer's minimum margin becomes the left margin.
    EXPECT_EQ(invoice.LEFTMARGIN, invoice.MINMARGINX);
    // The remembered page (none yet: page 1 of the floor plans) is in the preview.
    EXPECT_EQ(dialog.lblPreviewName->text(), QStringLiteral("Viewing ") +
                                                 GETDESCRIPTIONFORCATEGORYTYPE(1, 0) +
                                                 QStringLiteral(", Page 1"));
    // The preview holds more than the two paper rectangles, so the page's line is drawn.
    EXPECT_GT(dialog.Grid->preview()->document().Figures().count(), 2);
    // It shows the page in the colours it prints in, the canvas's: black symbols stay black.
    const engine::Palette program = ProgramEnginePalette();
    // Entry 0 is skipped; every other palette entry must match the program's.
    for (int i = 1; i < engine::Palette::Size; ++i)
        ASSERT_EQ(dialog.Grid->preview()->paletteEntry(i), program.rgb(i)) << "entry " << i;

    // No page ticked: Print is disabled; a tick enables it and lands in the open project, which
    // is then modified.
    engine::Document &open = CurrentProject().Document();
    testsupport::ScopeExit restore([&open, was = open.modified()] { open.setModified(was); });
    open.setModified(false);
    EXPECT_FALSE(dialog.Command1[0]->isEnabled());
    EXPECT_TRUE(dialog.Command1[1]->isEnabled());
    QTest::mouseClick(dialog.Grid->pageCheckBox(1, 2), Qt::LeftButton);
    EXPECT_TRUE(dialog.Command1[0]->isEnabled());
    // In the Print dialog a tick sets the page-selection bits: bit 2 for page 2.
    EXPECT_EQ(DocumentPageInfo()[1].PAGESELECTIONBITS, 1 << 2);
    EXPECT_TRUE(open.modified());
    QTest::mouseClick(dialog.Grid->pageCheckBox(1, 2), Qt::LeftButton);
    EXPECT_FALSE(dialog.Command1[0]->isEnabled());

    if (qEnvironmentVariableIsSet("KELVANE_SCREENSHOTS")) {
        QTest::mouseClick(dialog.Grid->pageCheckBox(1, 1), Qt::LeftButton);
        dialog.grab().save(qEnvironmentVariable("KELVANE_SCREENSHOTS") +
                           QStringLiteral("/print-dialog.png"));
    }
}

TEST_F(PrintDialog, PrintSendsTheTickedPagesAndCancelEndsARun)
{
    // Pages 1 and 2 of the floor plans are ticked, so one run sends two pages.
    DocumentPageInfo()[1].PAGESELECTIONBITS = (1 << 1) | (1 << 2);
    {
        frmPrinterPageSelection dialog(nullptr, &project);
        open(dialog);
        ASSERT_TRUE(dialog.Command1[0]->isEnabled());
        QTest::mouseClick(dialog.Command1[0], Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(testsupport::SharedCupsScheduler().waitForOutput(2).size(), 2);
    }
    // Cancel clicked while the first page goes out: the run ends after it.
    testsupport::SharedCupsScheduler().clearOutput();
    frmPrinterPageSelection dialog(nullptr, &project);
    open(dialog);
    QTimer cancel;
    // The timer polls every millisecond. The grid is disabled while a run goes on, so the first
    // poll that sees it disabled clicks Cancel once and stops the timer.
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        if (!dialog.Grid->isEnabled()) { // the run is going
            cancel.stop();
            QTest::mouseClick(dialog.Command1[1], Qt::LeftButton);
        }
    });
    cancel.start(1);
    QTest::mouseClick(dialog.Command1[0], Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Only the page already going out arrives. Waiting for a second page still finds one.
    EXPECT_EQ(testsupport::SharedCupsScheduler().waitForOutput(1).size(), 1);
    EXPECT_EQ(testsupport::SharedCupsScheduler().waitForOutput(2, 3).size(), 1);
}

TEST_F(PrintDialog, WithoutPrintersNothingCanBePrinted)
{
    // A scheduler with no queues is made current, and the current printer is reset, so nothing
    // points at the shared queues.
    testsupport::CupsScheduler empty;
    ASSERT_TRUE(empty.ok()) << empty.error().toStdString();
    empty.use();
    printers::ReconnectPrinters();
    printers::CurrentPrinter() = printers::CurrentPrinterState();
    DocumentPageInfo()[1].PAGESELECTIONBITS = 1 << 1;
    {
        frmPrinterPageSelection dialog(nullptr, &project);
        open(dialog);
        // A page is ticked, yet Print stays disabled without a printer.
        EXPECT_FALSE(dialog.Command1[0]->isEnabled());
        MessageAnswerer answers;
        // Printer Setup for the floor plans answers with a message box instead of a setup dialog.
        // MessageAnswerer records its title and text, and the dialog is usable afterwards.
        QTest::mouseClick(dialog.ctcmdPrinterSetup[1], Qt::LeftButton);
        EXPECT_EQ(answers.Titles, QStringList{QStringLiteral("No Printers Find")});
        EXPECT_EQ(answers.Texts.value(0).trimmed(),
                  QStringLiteral("You do not have any printers installed on this computer."));
        EXPECT_TRUE(dialog.isEnabled());
    }
    // The dialog is destroyed by its scope first. The shared queues are then fetched again and the
    // printers reconnected, so later tests run against them instead of the empty scheduler.
    testsupport::SharedPrintQueues();
    printers::ReconnectPrinters();
}
