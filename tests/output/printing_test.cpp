// Page printing on the private scheduler's PDF queue: pages at true size on their category's
// paper and orientation, the size and alignment questions, the page copy and the project left
// as it was.
#include "core/activitylog.h"
#include "core/messagebox.h"
#include "core/settings.h"
#include "document/categorylayers.h"
#include "document/pageinfo.h"
#include "document/pagemodel.h"
#include "document/propertystore.h"
#include "output/printing.h"
#include "platform/engine/document.h"
#include "platform/helper/klvdll.h"
#include "platform/printers/printers.h"
#include "printtestutil.h"
#include "support/cupsfixture.h"
#include "support/messageanswerer.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

namespace {

using testsupport::ScopedOverride;

class PagePrinting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::CupsScheduler &s = testsupport::SharedPrintQueues();
        ASSERT_TRUE(s.ok()) << s.error().toStdString();
        printers::ReconnectPrinters();
        s.clearOutput();

        CreateStandardLayers(project);
        DocumentPageInfo()[1] = LetterPages(2, 2); // two landscape floor-plan pages
        DocumentPageInfo()[3] = LetterPages(1, 1); // one portrait invoice page
        CreateCategoryPages(1, project);
        CreateCategoryPages(3, project);
        // Every floor-plan sub category shown but plumbing.
        for (int32_t sub = 1; sub <= 5; ++sub)
            SetXpropValue(CreatePropertyObject(project, GetSubCategoryPropertiesId(1, sub)),
                          QStringLiteral("1"),
                          sub == 3 ? QStringLiteral("0") : QStringLiteral("1"));
        for (int32_t category : {1, 3}) {
            PageInfo printer = DocumentPageInfo()[size_t(category)];
            printer.PRINTERNAME = testsupport::PdfQueueName;
            printer.PAPERINDEX = 1; // the queue's Letter
            printer.PAPERBININDEX = printers::AutomaticBin;
            printer.MINMARGINX = printer.MINMARGINY = 0;
            SetPrinterPageInfo(category, printer);
        }
        context.PageDocument = &page;
        context.ZoomExtents = [] { return 10.0; };
    }

    // A line given in inches from the work area's lower-left corner of a page.
    engine::Figure *line(int32_t category, int32_t pageNumber, const QString &layer, QPointF a,
                         QPointF b)
    {
        std::vector<PageRect> rects;
        CollectPageRects(category, rects, project);
        const PageRect &r = rects[size_t(pageNumber)];
        const QPointF corner(r.x1 + 0.5, r.y1 + 0.5);
        auto made = engine::CreateFigure(engine::ObjectKind::Line);
        auto *l = engine::figure_cast<engine::LineFigure>(made.get());
        l->setStartPoint(corner + a);
        l->setEndPoint(corner + b);
        l->setLayerName(layer);
        return project.AddFigure(std::move(made));
    }

    std::vector<std::pair<bool, bool>> layerStates() const
    {
        std::vector<std::pair<bool, bool>> states;
        for (int i = 0; i < project.Layers().count(); ++i)
            states.push_back(
                {project.Layers().item(i)->Frozen(), project.Layers().item(i)->Locked()});
        return states;
    }

    static QString description(int32_t category)
    {
        return GETDESCRIPTIONFORCATEGORYTYPE(category, 0);
    }

    testsupport::ScopedHome home;
    ScopedOverride<PageInfoSet> pages{DocumentPageInfo()};
    ScopedOverride<ProgramSettings> settings{Settings()};
    ScopedOverride<printers::CurrentPrinterState> printer{printers::CurrentPrinter()};
    engine::Document project, page;
    PrintPageContext context;
};

// Size of the ink on a printed page, in inches at 300 dpi.
QSizeF inkInches(const testsupport::PrintedPage &page)
{
    const QRect ink = testsupport::DarkPixelBounds(page.Image);
    return QSizeF(ink.width() / 300.0, ink.height() / 300.0);
}

} // namespace

TEST_F(PagePrinting, TickedPagesPrintAtTrueSizeOnTheirPaperAndOrientation)
{
    // Floor plan: a 2 in power line and a 0.5 in wall line; the hidden plumbing and a text-box
    // frame do not print.
    line(1, 1, QStringLiteral("POWER"), {1, 1}, {3, 1});
    line(1, 1, QStringLiteral("WALLS"), {1, 1}, {1, 1.5});
    line(1, 1, QStringLiteral("PLUMBING"), {5, 5}, {7, 5});
    engine::Figure *frame = line(1, 1, QStringLiteral("FLOORPLAN"), {6, 2}, {9, 6});
    frame->setUrl(QStringLiteral("TEXTBOX BOUNDRY"));
    // Invoice: a line 1 in long, 0.5 in right of and above the work area's corner, which prints
    // at the printable area's corner (here the paper's: the queue has no border).
    line(3, 1, QStringLiteral("INVOICE"), {0.5, 0.5}, {1.5, 0.5});
    DocumentPageInfo()[1].PAGESELECTIONBITS = 1 << 1;
    DocumentPageInfo()[3].PAGESELECTIONBITS = 1 << 1;
    project.Selections().Add(QStringLiteral("0"))->AddItem(frame);
    const auto statesBefore = layerStates();
    const bool modifiedBefore = project.modified();

    EXPECT_EQ(PrintSelectedPages(context, project), PrintResult::Printed);
    EXPECT_EQ(layerStates(), statesBefore);
    EXPECT_EQ(project.Selections().count(), 1);
    EXPECT_EQ(project.Selections().item(0)->count(), 1);
    EXPECT_EQ(project.modified(), modifiedBefore);
    EXPECT_FALSE(context.Busy);

    const QStringList files = testsupport::SharedCupsScheduler().waitForOutput(2);
    ASSERT_EQ(files.size(), 2);
    const auto plan = testsupport::ReadPrintedPdf(files[0]);
    const auto invoice = testsupport::ReadPrintedPdf(files[1]);
    ASSERT_EQ(plan.size(), 1);
    ASSERT_EQ(invoice.size(), 1);
    // Letter paper both times; the landscape page is turned on it.
    for (const auto *p : {&plan[0], &invoice[0]}) {
        const QSizeF size = p->Rotation % 180 ? p->SizePoints.transposed() : p->SizePoints;
        EXPECT_NEAR(size.width(), 612, 1);
        EXPECT_NEAR(size.height(), 792, 1);
    }
    const QSizeF planInk = inkInches(plan[0]);
    EXPECT_NEAR(planInk.height(), 2.0, 0.02) << "the 2 in line runs down the turned page";
    EXPECT_NEAR(planInk.width(), 0.5, 0.02);
    const QRect invoiceInk = testsupport::DarkPixelBounds(invoice[0].Image);
    EXPECT_NEAR(invoiceInk.width() / 300.0, 1.0, 0.01);
    EXPECT_NEAR(invoiceInk.left() / 300.0, 0.5, 0.01);
    EXPECT_NEAR(invoiceInk.center().y() / 300.0, 10.5, 0.01);
}

TEST_F(PagePrinting, ADrawingLargerThanThePrintableAreaIsFittedSkippedOrEndsTheRun)
{
    const QString sizeTitle = description(1) + QStringLiteral(" Document Size");
    line(1, 1, QStringLiteral("POWER"), {10, 0}, {-10, 0}); // wider than 11 in
    line(1, 2, QStringLiteral("POWER"), {1, 1}, {2, 1});
    line(3, 1, QStringLiteral("INVOICE"), {1, 1}, {2, 1});
    DocumentPageInfo()[1].PAGESELECTIONBITS = (1 << 1) | (1 << 2);
    DocumentPageInfo()[3].PAGESELECTIONBITS = 1 << 1;
    const auto statesBefore = layerStates();
    struct Case
    {
        int button; // 0 Yes, 1 No, 2 Cancel
        int32_t result;
        int printed;
    };
    for (const Case &c : {Case{1, PrintResult::Printed, 1}, Case{2, PrintResult::CancelAll, 0},
                          Case{0, PrintResult::Printed, 3}}) {
        SCOPED_TRACE(c.button);
        testsupport::SharedCupsScheduler().clearOutput();
        MessageAnswerer answers({{sizeTitle, c.button}});
        EXPECT_EQ(PrintSelectedPages(context, project), c.result);
        EXPECT_EQ(answers.Titles, QStringList{sizeTitle});
        EXPECT_EQ(layerStates(), statesBefore);
        const QStringList files =
            testsupport::SharedCupsScheduler().waitForOutput(c.printed, c.printed ? 60 : 3);
        EXPECT_EQ(files.size(), c.printed);
        if (c.button == 0 && files.size() == 3) {
            // Scaled to the printable width less 1/8 in and centred: 10.875 in long, in the
            // middle of the turned page.
            const auto fitted = testsupport::ReadPrintedPdf(files[0]);
            ASSERT_EQ(fitted.size(), 1);
            const QRect ink = testsupport::DarkPixelBounds(fitted[0].Image);
            EXPECT_NEAR(ink.height() / 300.0, 10.875, 0.11);
            EXPECT_NEAR(ink.center().x() / 300.0, 4.25, 0.05);
            EXPECT_NEAR(ink.center().y() / 300.0, 5.5, 0.05);
        }
    }
}

TEST_F(PagePrinting, ADrawingOutsideThePrintableAreaPrintsClippedWhenTheUserAgrees)
{
    const QString alignTitle = description(3) + QStringLiteral(" Page Alignment");
    // 0.25 in of it lies left of the work area; the printer's border there is 0.5 in.
    line(3, 1, QStringLiteral("INVOICE"), {-0.25, 1}, {0.75, 1});
    DocumentPageInfo()[3].PAGESELECTIONBITS = 1 << 1;
    PageInfo printer = PrinterPageInfo(3);
    printer.MINMARGINX = 0.5f;
    SetPrinterPageInfo(3, printer);

    MessageAnswerer answers({{alignTitle, 0}});
    EXPECT_EQ(PrintSelectedPages(context, project), PrintResult::Printed);
    EXPECT_EQ(answers.Titles, QStringList{alignTitle});
    const QStringList files = testsupport::SharedCupsScheduler().waitForOutput(1);
    ASSERT_EQ(files.size(), 1);
    const auto printed = testsupport::ReadPrintedPdf(files[0]);
    ASSERT_EQ(printed.size(), 1);
    // Only the part inside the printable area: 0.75 in, starting at the border.
    const QRect ink = testsupport::DarkPixelBounds(printed[0].Image);
    EXPECT_NEAR(ink.width() / 300.0, 0.75, 0.02);
    EXPECT_NEAR(ink.left() / 300.0, 0.5, 0.02);
}

TEST_F(PagePrinting, ThePreviewHoldsThePageCopyOnItsPaper)
{
    line(3, 1, QStringLiteral("INVOICE"), {1, 2}, {3, 2});
    context.ExtentsViewSize = 0;
    EXPECT_EQ(PrintPage(PrintMode::Preview, 3, 1, context, project), PrintResult::Printed);
    EXPECT_EQ(context.ExtentsViewSize, 10.0);
    EXPECT_EQ(context.LastJobId, 0);
    // The work area's corner at the origin, the paper behind everything.
    ASSERT_EQ(page.Figures().count(), 3);
    auto *paper = engine::figure_cast<engine::RectFigure>(page.Figures().item(0));
    auto *work = engine::figure_cast<engine::RectFigure>(page.Figures().item(1));
    auto *copied = engine::figure_cast<engine::LineFigure>(page.Figures().item(2));
    ASSERT_TRUE(paper && work && copied);
    EXPECT_EQ(paper->InsertionPoint(), QPointF(-0.5, -0.5));
    EXPECT_DOUBLE_EQ(paper->width(), 8.5);
    EXPECT_EQ(work->InsertionPoint(), QPointF(0, 0));
    EXPECT_DOUBLE_EQ(work->width(), 7.5);
    EXPECT_EQ(copied->StartPoint(), QPointF(1, 2));
    EXPECT_FALSE(page.Layers().FindName(QStringLiteral("PAPER"))->Frozen());

    // No figure on the page, or a ticked page beyond the category's pages: only the paper.
    for (int32_t pageNumber : {2, 7}) {
        SCOPED_TRACE(pageNumber);
        EXPECT_EQ(PrintPage(PrintMode::Print, 1, pageNumber, context, project),
                  PrintResult::NoFigures);
        EXPECT_EQ(page.Figures().count(), 2);
    }
}

TEST_F(PagePrinting, APrinterThatIsGoneGivesThePrinterErrorAndTheRunGoesOn)
{
    line(1, 1, QStringLiteral("POWER"), {1, 1}, {2, 1});
    line(3, 1, QStringLiteral("INVOICE"), {1, 1}, {2, 1});
    DocumentPageInfo()[1].PAGESELECTIONBITS = 1 << 1;
    DocumentPageInfo()[3].PAGESELECTIONBITS = 1 << 1;
    PageInfo gone = PrinterPageInfo(1);
    gone.PRINTERNAME = QStringLiteral("Removed_Printer");
    SetPrinterPageInfo(1, gone);
    // A paper the queue lacks prints on its default paper, and the log says so.
    PageInfo odd = PrinterPageInfo(3);
    odd.PAPERINDEX = 4242;
    SetPrinterPageInfo(3, odd);

    MessageAnswerer answers;
    EXPECT_EQ(PrintSelectedPages(context, project), PrintResult::Printed);
    ASSERT_EQ(answers.Titles, QStringList{QStringLiteral("Printer Error")});
    EXPECT_EQ(answers.Texts.front().trimmed(),
              QStringLiteral("The printer Removed_Printer can not be "
                             "accessed. The document could not be printed."));
    EXPECT_EQ(testsupport::SharedCupsScheduler().waitForOutput(1).size(), 1);
}
