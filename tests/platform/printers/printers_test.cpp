// The printer layer against a private scheduler: queues, papers with printable borders, trays,
// the current printer and its fall-backs, the look-ups, and a page printed at true size.
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/printers/printers.h"
#include "platform/printers/printjob.h"
#include "support/cupsfixture.h"

#include <cmath>
#include <cups/cups.h>
#include <gtest/gtest.h>

using namespace printers;

namespace {

// Both queue names come from the fixture, so these tests name the same queues that the scheduler
// set up.
const QString PdfQueue = testsupport::PdfQueueName;
const QString TrayQueue = testsupport::TrayQueueName;

// The shared scheduler with the two queues, the PDF queue the default; the tests fail (never
// skip) when the scheduler cannot run here.
testsupport::CupsScheduler &Scheduler()
{
    // ReconnectPrinters runs on every call, so the printer layer's next look-ups go to this
    // scheduler. The removed-queue test also calls it after adding a queue, so that the layer sees
    // the new one.
    testsupport::CupsScheduler &s = testsupport::SharedPrintQueues();
    ReconnectPrinters();
    return s;
}

class PrinterLayer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion here ends the test before its body runs, with the scheduler's error
        // text as the message. Scheduler() reconnects a second time when it is evaluated for that
        // message.
        ASSERT_TRUE(Scheduler().ok()) << Scheduler().error().toStdString();
        // The whole current-printer state is kept before any test selects a queue or changes its
        // paper, tray or orientation.
        saved = CurrentPrinter();
    }
    // Restoring the saved state keeps one test's selection from leaking into the next.
    void TearDown() override { CurrentPrinter() = saved; }
    CurrentPrinterState saved;
};

// This is a linear search by exact name. The pointer points into d.Papers, so it is valid only
// while d lives unchanged. nullptr means no paper of that name.
const PrinterPaper *paperNamed(const PrinterDescription &d, const QString &name)
{
    for (const PrinterPaper &p : d.Papers) {
        if (p.Name == name)
            return &p;
    }
    return nullptr;
}

// A text attribute of a job as the scheduler keeps it.
QString jobAttribute(const QString &queue, int job, const char *name)
{
    // This is an IPP Get-Job-Attributes request that names the job by queue URI and job id. It is
    // sent to the default server at "/", and the response is freed after the value is read.
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = "ipp://localhost/printers/" + queue.toUtf8();
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    QString value;
    // IPP_TAG_ZERO matches the attribute whatever its value tag. Only the first value (index 0) is
    // read, and a missing attribute leaves the string empty.
    if (ipp_attribute_t *a = ippFindAttribute(response, name, IPP_TAG_ZERO))
        value = QString::fromUtf8(ippGetString(a, 0, nullptr));
    ippDelete(response);
    return value;
}

} // namespace

TEST_F(PrinterLayer, BothQueuesAreListedWithTheirPapersBordersAndTrays)
{
    const QStringList names = InstalledPrinterNames();
    EXPECT_TRUE(names.contains(PdfQueue)) << names.join(u',').toStdString();
    EXPECT_TRUE(names.contains(TrayQueue));
    // The PDF queue is the scheduler's default, as the fixture sets it up.
    EXPECT_EQ(DefaultPrinterName(), PdfQueue);

    const auto trays = DescribePrinter(TrayQueue);
    ASSERT_TRUE(trays.has_value());
    // The tray queue's device URI uses the cups-pdf backend, so its output lands as a PDF file
    // too.
    EXPECT_TRUE(trays->Port.startsWith(QStringLiteral("cups-pdf:/")));
    // Exactly three papers. Each one is checked against the table below by name, code and size in
    // inches.
    ASSERT_EQ(trays->Papers.size(), 3);
    struct Case
    {
        const char *Name;
        int32_t Code;
        double Width, Height;
    };
    for (const Case &c :
         {Case{"A4", 9, 8.27, 11.69}, Case{"A3", 8, 11.69, 16.54}, Case{"Letter", 1, 8.5, 11.0}}) {
        SCOPED_TRACE(c.Name);
        const PrinterPaper *p = paperNamed(*trays, QString::fromLatin1(c.Name));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Code, c.Code);
        EXPECT_NEAR(p->Width, c.Width, 0.01);
        EXPECT_NEAR(p->Height, c.Height, 0.01);
        // Every paper has the same printable borders: 0.25 in left and right, 0.5 in top and
        // bottom.
        EXPECT_NEAR(p->Left, 0.25, 0.01);
        EXPECT_NEAR(p->Right, 0.25, 0.01);
        EXPECT_NEAR(p->Top, 0.5, 0.01);
        EXPECT_NEAR(p->Bottom, 0.5, 0.01);
    }
    EXPECT_NE(paperNamed(*trays, QStringLiteral("A4")), nullptr);
    QStringList bins;
    for (const PrinterBin &b : trays->Bins)
        bins.append(b.Name);
    // The trays come back in the driver's order, and that order matters. The default tray is the
    // first one, and the look-up test takes index 1 as "Lower Tray".
    EXPECT_EQ(bins, (QStringList{"Upper Tray", "Lower Tray", "Manual Feed"}));
    EXPECT_EQ(trays->DefaultBinCode, trays->Bins.front().Code);

    // The PDF queue names no trays: one "Automatic".
    const auto pdf = DescribePrinter(PdfQueue);
    ASSERT_TRUE(pdf.has_value());
    EXPECT_NE(paperNamed(*pdf, QStringLiteral("Letter")), nullptr);
    // A queue whose driver lists no input slots still gets exactly one tray, coded AutomaticBin.
    ASSERT_EQ(pdf->Bins.size(), 1);
    EXPECT_EQ(pdf->Bins.front().Name, QStringLiteral("Automatic"));
    EXPECT_EQ(pdf->Bins.front().Code, AutomaticBin);
    // An unknown queue gives no description rather than an empty one.
    EXPECT_FALSE(DescribePrinter(QStringLiteral("No_Such_Queue")).has_value());
}

TEST_F(PrinterLayer, ReadPrinterPaperGivesPortraitSizesAndOrientedMinimumMargins)
{
    ASSERT_TRUE(SelectCurrentPrinter(TrayQueue));
    // The size stays portrait in both orientations; only the minimum margins swap. With A4 in
    // landscape (2), x runs along the 11.69 in side, so MinMarginX takes the 0.5 in top border and
    // MinMarginY the 0.25 in side border.
    CurrentPrinter().PaperSize = 9; // A4
    for (int orientation : {1, 2}) {
        SCOPED_TRACE(orientation);
        CurrentPrinter().Orientation = orientation;
        PrinterPaperInfo info;
        ASSERT_EQ(ReadPrinterPaper(info), 0);
        EXPECT_EQ(info.DeviceName, TrayQueue);
        EXPECT_EQ(info.PaperName, QStringLiteral("A4"));
        EXPECT_EQ(info.BinName, QStringLiteral("Upper Tray"));
        EXPECT_EQ(info.Orientation, orientation);
        EXPECT_NEAR(info.Width, 8.27, 0.01);
        EXPECT_NEAR(info.Height, 11.69, 0.01);
        // x runs along the long side in landscape.
        EXPECT_NEAR(info.MinMarginX, orientation == 2 ? 0.5 : 0.25, 0.01);
        EXPECT_NEAR(info.MinMarginY, orientation == 2 ? 0.25 : 0.5, 0.01);
    }
    // A paper or tray the printer does not have makes it unusable.
    CurrentPrinter().PaperSize = 4242;
    PrinterPaperInfo info;
    // -1 means the selected paper is not among the printer's papers.
    EXPECT_EQ(ReadPrinterPaper(info), -1);
    // The queue is selected again before the tray is changed, so the failure that follows is
    // expected from the tray alone.
    ASSERT_TRUE(SelectCurrentPrinter(TrayQueue));
    CurrentPrinter().PaperBin = 4242;
    EXPECT_EQ(ReadPrinterPaper(info), -1);
}

TEST_F(PrinterLayer, FindUsablePrinterFallsBackFromARemovedQueueToTheDefault)
{
    testsupport::CupsScheduler &s = Scheduler();
    // addQueue and removeQueue return an empty string on success and an error text otherwise.
    ASSERT_EQ(s.addQueue(QStringLiteral("Kelvane_Gone")), QString());
    ReconnectPrinters();
    ASSERT_TRUE(SelectCurrentPrinter(QStringLiteral("Kelvane_Gone")));
    // The queue disappears after it is selected, so the current printer names a queue the
    // scheduler no longer has.
    ASSERT_EQ(s.removeQueue(QStringLiteral("Kelvane_Gone")), QString());

    PrinterPaperInfo info;
    // The fall-back goes to the default queue and also rewrites CurrentPrinter(), not only the
    // info that is returned.
    ASSERT_TRUE(FindUsablePrinter(info));
    EXPECT_EQ(info.DeviceName, PdfQueue);
    EXPECT_EQ(CurrentPrinter().DeviceName, PdfQueue);
    // When it falls back, each margin is set to the new printer's minimum for its axis.
    EXPECT_EQ(info.LeftMargin, info.MinMarginX);
    EXPECT_EQ(info.RightMargin, info.MinMarginX);
    EXPECT_EQ(info.TopMargin, info.MinMarginY);
    EXPECT_EQ(info.BottomMargin, info.MinMarginY);
}

TEST_F(PrinterLayer, LookUpsByNameAndCode)
{
    const QStringList names = InstalledPrinterNames();
    // Names match without regard to case. The index is the position in InstalledPrinterNames, and
    // a leading part of a name ("Kelvane") does not match.
    EXPECT_EQ(FindPrinterIndex(QStringLiteral("kelvane_trays")), names.indexOf(TrayQueue));
    EXPECT_EQ(FindPrinterIndex(QStringLiteral("KELVANE_PDF")), names.indexOf(PdfQueue));
    EXPECT_EQ(FindPrinterIndex(QStringLiteral("Kelvane")), -1);

    const QString port = DescribePrinter(TrayQueue)->Port;
    EXPECT_EQ(PaperNameOfPrinter(TrayQueue, port, 8), QStringLiteral("A3"));
    // Code 5 is not among the tray queue's three papers, so there is no name.
    EXPECT_EQ(PaperNameOfPrinter(TrayQueue, port, 5), QString());
    const QVector<int32_t> bins = PrinterBinNumbers(TrayQueue, port);
    ASSERT_EQ(bins.size(), 3);
    // bins[1] is the second tray in the driver's order, "Lower Tray".
    EXPECT_EQ(PaperBinName(TrayQueue, port, bins[1]), QStringLiteral("Lower Tray"));
    EXPECT_EQ(PaperBinName(TrayQueue, port, 4242), QString());
    // A port that is not the queue's own gives no papers, so both name and port must agree.
    EXPECT_EQ(PrinterPaperNames(TrayQueue, QStringLiteral("elsewhere")), QStringList());
    // Codes are stable: the same keyword always gives the same code.
    EXPECT_EQ(PaperCodeForMedia(QStringLiteral("om_odd_100x200mm")),
              PaperCodeForMedia(QStringLiteral("om_odd_100x200mm")));
    // Media keywords outside the fixed table get codes of 1000 and up, the same on every call.
    EXPECT_GE(PaperCodeForMedia(QStringLiteral("om_odd_100x200mm")), 1000);
    EXPECT_EQ(BinCodeForSource(QStringLiteral("tray-2")), 258);
}

TEST_F(PrinterLayer, PrintsAWindowAtTrueSizeOnTheChosenPaperAndTray)
{
    testsupport::CupsScheduler &s = Scheduler();
    s.clearOutput();
    // A line 2 inches long, 1 inch in from the window's left and top edges.
    engine::Document doc;
    // The window below is 10 in high and y grows upward. The line at y = 9 therefore lies 10 - 9 =
    // 1 in below the top edge.
    auto line = std::make_unique<engine::LineFigure>();
    line->setStartPoint(QPointF(1, 9));
    line->setEndPoint(QPointF(3, 9));
    doc.AddFigure(std::move(line));
    const QVector<int32_t> bins = PrinterBinNumbers(TrayQueue, DescribePrinter(TrayQueue)->Port);
    PrintJobRequest request;
    request.PrinterName = TrayQueue;
    request.Title = QStringLiteral("true size");
    request.PaperCode = 1; // Letter
    request.BinNumber = bins[1];
    // The window is placed inside these printable borders. At 300 dpi the line's left end is
    // expected at (0.25 + 1) × 300 = 375 px and its middle at (0.5 + 1) × 300 = 450 px.
    request.MinMarginX = 0.25;
    request.MinMarginY = 0.5;
    PrintJobResult result;
    ASSERT_TRUE(PrintDocumentWindow(doc, QRectF(0, 0, 8, 10), 1.0, request, &result));
    EXPECT_TRUE(result.Notes.isEmpty()) << result.Notes.join(u';').toStdString();
    EXPECT_EQ(jobAttribute(TrayQueue, result.JobId, "InputSlot"), QStringLiteral("Lower"));

    const QStringList files = s.waitForOutput(1);
    ASSERT_EQ(files.size(), 1);
    const auto pages = testsupport::ReadPrintedPdf(files.front(), 300);
    ASSERT_EQ(pages.size(), 1);
    // Letter is 8.5 × 11 in, which at 72 points an inch is 612 × 792.
    EXPECT_NEAR(pages[0].SizePoints.width(), 612, 1);
    EXPECT_NEAR(pages[0].SizePoints.height(), 792, 1);
    const QRect ink = testsupport::DarkPixelBounds(pages[0].Image);
    ASSERT_FALSE(ink.isEmpty());
    // 2 in long within 1 %; its start 0.25 + 1 in from the left, 0.5 + 1 in from the top.
    EXPECT_NEAR(ink.width() - ink.height(), 600, 6);
    EXPECT_NEAR(ink.left(), 1.25 * 300, 6);
    EXPECT_NEAR(ink.center().y(), 1.5 * 300, 6);

    // A paper and tray the printer lacks: printed on its default paper, and said so.
    s.clearOutput();
    // Both codes are unknown, so the job still prints. It records one note for the paper and one
    // for the tray.
    request.PaperCode = 4242;
    request.BinNumber = 4242;
    ASSERT_TRUE(PrintDocumentWindow(doc, QRectF(0, 0, 8, 10), 1.0, request, &result));
    EXPECT_EQ(result.Notes.size(), 2);
    EXPECT_EQ(s.waitForOutput(1).size(), 1);
}

TEST_F(PrinterLayer, TheChosenTrayReachesTheDriverOfAPostScriptQueue)
{
    testsupport::CupsScheduler &s = Scheduler();
    const QString queue = testsupport::PostScriptQueueName;
    const auto printer = DescribePrinter(queue);
    ASSERT_TRUE(printer.has_value());
    engine::Document doc;
    auto line = std::make_unique<engine::LineFigure>();
    line->setStartPoint(QPointF(1, 9));
    line->setEndPoint(QPointF(3, 9));
    doc.AddFigure(std::move(line));
    // Each tray in turn, the driver's default (the first) last: its choice in the job's
    // PostScript is the driver selecting that tray.
    struct Case
    {
        const char *Tray;
        const char *Feature;
    };
    for (const Case &c :
         {Case{"Manual Feed", "*InputSlot Manual"}, Case{"Lower Tray", "*InputSlot Lower"},
          Case{"Upper Tray", "*InputSlot Upper"}}) {
        SCOPED_TRACE(c.Tray);
        PrintJobRequest request;
        request.PrinterName = queue;
        request.PaperCode = 9; // A4
        for (const PrinterBin &bin : printer->Bins)
            if (bin.Name == QLatin1String(c.Tray))
                request.BinNumber = bin.Code;
        // Zero is taken to mean no tray of that name was found, so the request would carry no tray
        // choice.
        ASSERT_NE(request.BinNumber, 0);
        // Earlier output is removed so that waitForPostScript reads this job's PostScript and not
        // a previous tray's.
        s.removePostScriptOutput(queue);
        PrintJobResult result;
        ASSERT_TRUE(PrintDocumentWindow(doc, QRectF(0, 0, 8, 10), 1.0, request, &result));
        EXPECT_TRUE(result.Notes.isEmpty()) << result.Notes.join(u';').toStdString();
        const QByteArray ps = s.waitForPostScript(queue);
        ASSERT_FALSE(ps.isEmpty()) << "the job never came out of the driver";
        QByteArrayList chosen;
        // Only the InputSlot feature lines are gathered. Exactly one is expected, the chosen
        // tray's, so a driver that emitted two choices also fails.
        for (const QByteArray &l : ps.split('\n'))
            if (l.startsWith("%%BeginFeature: *InputSlot"))
                chosen.append(l.trimmed());
        EXPECT_EQ(chosen, QByteArrayList{QByteArray("%%BeginFeature: ") + c.Feature});
    }
}

TEST_F(PrinterLayer, PapersOfTheDriverItsOwnSizesAreListedAndPrint)
{
    // The PDF queue's driver offers A5 and the JIS B sizes in sizes of its own, which the
    // scheduler reports as "custom_" papers.
    const auto pdf = DescribePrinter(PdfQueue);
    ASSERT_TRUE(pdf.has_value());
    struct Case
    {
        const char *Name;
        double Width, Height;
    };
    for (const Case &c : {Case{"A5 (148.52x209.9mm)", 5.847, 8.264},
                          Case{"B5 (JIS) (182.74x256.47mm)", 7.194, 10.097},
                          Case{"B4 (JIS) (256.47x363.01mm)", 10.097, 14.292}}) {
        SCOPED_TRACE(c.Name);
        const PrinterPaper *p = paperNamed(*pdf, QString::fromLatin1(c.Name));
        ASSERT_NE(p, nullptr);
        // The inch sizes follow from the millimetres in the name: 148.52 / 25.4 ≈ 5.847 and 209.9
        // / 25.4 ≈ 8.264.
        EXPECT_NEAR(p->Width, c.Width, 0.01);
        EXPECT_NEAR(p->Height, c.Height, 0.01);
        // A driver's paper gets its code from its media keyword, the same way as any other
        // keyword.
        EXPECT_EQ(p->Code, PaperCodeForMedia(p->Media));
    }
    // Size ranges for papers the user enters are no papers.
    for (const PrinterPaper &p : pdf->Papers)
        EXPECT_FALSE(p.Media.startsWith(QLatin1String("custom_min")) ||
                     p.Media.startsWith(QLatin1String("custom_max")))
            << p.Media.toStdString();

    // A5 prints on A5.
    testsupport::CupsScheduler &s = Scheduler();
    s.clearOutput();
    engine::Document doc;
    auto line = std::make_unique<engine::LineFigure>();
    line->setStartPoint(QPointF(1, 5));
    line->setEndPoint(QPointF(3, 5));
    doc.AddFigure(std::move(line));
    PrintJobRequest request;
    request.PrinterName = PdfQueue;
    // The A5 code is read from the listing rather than written as a number, because its code is
    // derived from the media keyword.
    request.PaperCode = paperNamed(*pdf, QStringLiteral("A5 (148.52x209.9mm)"))->Code;
    PrintJobResult result;
    ASSERT_TRUE(PrintDocumentWindow(doc, QRectF(0, 0, 5, 7), 1.0, request, &result));
    EXPECT_TRUE(result.Notes.isEmpty()) << result.Notes.join(u';').toStdString();
    const QStringList files = s.waitForOutput(1);
    ASSERT_EQ(files.size(), 1);
    // The PDF is read at 72 dpi. A5 in points is 5.847 × 72 ≈ 421 by 8.264 × 72 ≈ 595.
    const auto pages = testsupport::ReadPrintedPdf(files.front(), 72);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_NEAR(pages[0].SizePoints.width(), 421, 1.5);
    EXPECT_NEAR(pages[0].SizePoints.height(), 595, 1.5);
}
