// Page printing: one page of a category copied from the project into a page document, checked
// against the printable area of its category's printer paper (fitted or clipped as the user
// chooses) and printed at true size; the run over the ticked pages; choosing a printer.
#pragma once

#include "document/pageinfo.h"
#include "platform/printers/printers.h"

#include <QRectF>
#include <QString>
#include <cstdint>
#include <functional>

namespace engine {
class Document;
}

// Results of PrintPage.
namespace PrintResult {
constexpr int32_t Printed = 0;       // printed, or the preview built
constexpr int32_t NoFigures = -1;    // nothing on the printing layers; the empty paper shown
constexpr int32_t PrinterError = -2; // the printer could not be used (message shown)
constexpr int32_t SkipCategory = 1;  // No to a question: the rest of the category is skipped
constexpr int32_t CancelAll = 2;     // Cancel to a question (or the dialog's Cancel): stop
} // namespace PrintResult

namespace PrintMode {
constexpr int32_t Preview = 0;
constexpr int32_t Print = 1;
} // namespace PrintMode

// Space left free round a fitted drawing, inches (half on each side).
constexpr double PrintFitBorder = 0.125;

// What PrintPage works with besides the project: the page document (the dialog's preview) and
// the state the dialog keeps.
struct PrintPageContext
{
    engine::Document *PageDocument = nullptr;
    // Zooms the preview to its extents and gives the view size (none: 0).
    std::function<double()> ZoomExtents;
    double ExtentsViewSize = 0;
    bool Busy = false;
    // Set by the dialog's Cancel while a run is going: the run stops after the page in hand.
    bool CancelRequested = false;
    // The job id of the last page handed to the printer; 0 when none.
    int LastJobId = 0;
};

// The printable area of a category's printer record: the paper in its orientation less the
// unprintable border on each side (inches).
QSizeF PrintableArea(const PageInfo &printer);

// How a drawing box of the page copy is fitted into a printable area less PrintFitBorder:
// the scale (at most 1) and the move after scaling that centres it.
struct PrintFit
{
    double Scale = 1;
    double Dx = 0, Dy = 0;
};
PrintFit ComputePrintFit(const QRectF &box, const QSizeF &printable);

// Prints (PrintMode::Print) or only previews one page of a category: the page's figures on the
// layers that print are copied into the page document, moved so the work area's corner lies at
// the origin, with the paper shown behind them in the preview. The project's layer states are
// restored on every path. Results in PrintResult.
int32_t PrintPage(int32_t printMode, int32_t category, int32_t page, PrintPageContext &context,
                  engine::Document &project);

// Prints every ticked page of every category in order; No to a question skips the rest of the
// category, Cancel (or the dialog's Cancel) ends the run. Returns the last result.
int32_t PrintSelectedPages(PrintPageContext &context, engine::Document &project);

// The printer set-up dialog for a printer: -1 when the user confirmed (the chosen printer is
// then the current printer with the chosen paper, tray and orientation), 0 otherwise. With no
// printer installed the message "You do not have any printers installed on this computer.".
int32_t ChoosePrinter(const QString &printerName, const QString &port, int32_t paperCode,
                      int32_t binNumber, int32_t orientation);

// The category's printer record (the program settings' copy) written from a printer's paper:
// printer, port, orientation, paper, tray, size, minimum margins, and the margins set to the
// minimum margins.
void StorePrinterPaper(int32_t category, const printers::PrinterPaperInfo &paper);
// Writes a whole printer record of a category into the program settings.
void SetPrinterPageInfo(int32_t category, const PageInfo &info);

// Removes the paper and work-area rectangles of the preview again (the backmost two figures).
void RemovePreviewPaperRectangles(engine::Document &document);
