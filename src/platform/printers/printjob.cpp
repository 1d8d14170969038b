// Prints a drawing window: rendered through QPrinter into a PDF page of the paper's size and
// handed to the CUPS queue with the paper and tray as job options.
#include "platform/printers/printjob.h"

#include "platform/engine/output.h"
#include "platform/printers/printers.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryFile>
#include <cups/cups.h>

namespace printers {

// Works in four steps: describe the queue, pick the paper and tray, render the window into a
// temporary PDF, and submit that file to the scheduler with job options. Substitutions the printer
// forces are collected in Notes rather than failing the call.
ErrorResult PrintDocumentWindow(const engine::Document &document, const QRectF &window,
                                double scale, const PrintJobRequest &request,
                                PrintJobResult *result)
{
    const QString op = QStringLiteral("Print on \"%1\"").arg(request.PrinterName);
    PrintJobResult local;
    // When the caller passes no result, a local one takes the writes. Resetting it clears Notes
    // and JobId left from an earlier call.
    PrintJobResult &out = result ? *result : local;
    out = PrintJobResult();

    const std::optional<PrinterDescription> printer = DescribePrinter(request.PrinterName);
    if (!printer)
        return ErrorResult::failure(1, op + QStringLiteral(": the printer is not installed."));

    const PrinterPaper *paper = nullptr;
    for (const PrinterPaper &p : printer->Papers) {
        if (p.Code == request.PaperCode)
            paper = &p;
    }
    // On a miss, the default paper is used, and the note records the requested code and the paper
    // used in its place.
    if (!paper) {
        for (const PrinterPaper &p : printer->Papers) {
            if (p.Code == printer->DefaultPaperCode)
                paper = &p;
        }
        out.Notes.append(QStringLiteral("The printer %1 has no paper %2; its default paper %3 "
                                        "was used.")
                             .arg(request.PrinterName)
                             .arg(request.PaperCode)
                             .arg(paper ? paper->Name : QStringLiteral("(none)")));
    }
    // Reached only when neither the requested code nor the default code is among the printer's
    // papers.
    if (!paper)
        return ErrorResult::failure(1, op + QStringLiteral(": the printer reports no paper."));

    const PrinterBin *tray = nullptr;
    // A BinNumber of 0 or less leaves tray null, so no tray option is sent and the printer
    // chooses. An unknown code also leaves it null, but adds a note.
    if (request.BinNumber > 0) {
        bool found = false;
        for (const PrinterBin &bin : printer->Bins) {
            if (bin.Code == request.BinNumber) {
                tray = &bin;
                found = true;
            }
        }
        if (!found)
            out.Notes.append(QStringLiteral("The printer %1 has no tray %2; the printer chose "
                                            "the tray.")
                                 .arg(request.PrinterName)
                                 .arg(request.BinNumber));
    }

    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/kelvane-print-XXXXXX.pdf"));
    if (!file.open())
        return ErrorResult::failure(1, op + QStringLiteral(": ") + file.errorString());
    // The file is closed so that QPrinter can write to the same path. The QTemporaryFile keeps the
    // name reserved and removes the file when it is destroyed at return, after submission.
    file.close();
    {
        // This block destroys the QPrinter before the file is handed to the scheduler.
        QPrinter device(QPrinter::HighResolution);
        device.setOutputFormat(QPrinter::PdfFormat);
        device.setOutputFileName(file.fileName());
        device.setDocName(request.Title);
        device.setResolution(600);
        // The page takes the paper's own portrait lengths, and ExactMatch stops Qt from snapping
        // them to a nearby standard size. The margins equal the unprintable border, so the
        // painter's origin is the printable area's top-left. Example: MinMarginX 0.25 puts the
        // window's left edge a quarter inch in from the paper's edge.
        const QPageSize size(QSizeF(paper->Width, paper->Height), QPageSize::Inch, paper->Name,
                             QPageSize::ExactMatch);
        const QPageLayout layout(
            size, request.Orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
            QMarginsF(request.MinMarginX, request.MinMarginY, request.MinMarginX,
                      request.MinMarginY),
            QPageLayout::Inch);
        // A refused layout only adds a note; rendering goes on with the layout the device keeps.
        if (!device.setPageLayout(layout))
            out.Notes.append(
                QStringLiteral("The page layout for %1 was not accepted.").arg(paper->Name));
        engine::OutputOptions options;
        options.palette = request.Palette;
        // A rendering error keeps its own number, with the operation's text put in front of its
        // message.
        if (ErrorResult r = engine::PrintRegion(document, device, window, scale, options); !r)
            return ErrorResult::failure(r.ErrorNumber, op + QStringLiteral(": ") + r.ErrorText);
    }

    cups_option_t *options = nullptr;
    int count = 0;
    // The media keyword is always sent; a tray option is added only when a tray was found.
    count = cupsAddOption("media", paper->Media.toUtf8().constData(), count, &options);
    // The scheduler hands a driver-based queue only its own InputSlot choice or the source
    // inside "media-col"; a bare "media-source" is dropped there.
    if (tray && !tray->Choice.isEmpty())
        count = cupsAddOption("InputSlot", tray->Choice.toUtf8().constData(), count, &options);
    else if (tray && !tray->Source.isEmpty()) {
        // Example: Source "tray-1" gives the collection value "{media-source=tray-1}".
        const QByteArray collection = "{media-source=" + tray->Source.toUtf8() + "}";
        count = cupsAddOption("media-col", collection.constData(), count, &options);
    }
    const QByteArray title =
        request.Title.isEmpty() ? QByteArray("Kelvane") : request.Title.toUtf8();
    // CUPS_HTTP_DEFAULT submits over the library's default scheduler connection.
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, request.PrinterName.toUtf8().constData(),
                                   QFile::encodeName(file.fileName()).constData(),
                                   title.constData(), count, options);
    cupsFreeOptions(count, options);
    // A job id of 0 means the submission failed; the scheduler's last error text gives the reason.
    if (job <= 0)
        return ErrorResult::failure(1, op + QStringLiteral(": ") +
                                           QString::fromUtf8(cupsLastErrorString()));
    // Here the job was queued, but the scheduler reported that an option was ignored or
    // substituted. The call still succeeds and only adds a note naming the paper and tray.
    if (cupsLastError() == IPP_STATUS_OK_IGNORED_OR_SUBSTITUTED)
        out.Notes.append(QStringLiteral("The printer %1 did not take every setting of the job "
                                        "(paper %2, tray %3): %4")
                             .arg(request.PrinterName, paper->Name,
                                  tray ? tray->Name : QStringLiteral("the printer's choice"),
                                  QString::fromUtf8(cupsLastErrorString())));
    out.JobId = job;
    return ErrorResult::success();
}

} // namespace printers
