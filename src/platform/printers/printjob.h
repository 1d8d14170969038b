// Printing a window of a drawing on a print queue at a true scale, on a chosen paper, tray and
// orientation.
#pragma once

#include "platform/errorresult.h"

#include <QRectF>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace engine {
class Document;
class Palette;
} // namespace engine

namespace printers {

struct PrintJobRequest
{
    QString PrinterName;
    QString Title;
    int32_t PaperCode = 0; // the printer's paper (its default when the printer lacks it)
    int32_t BinNumber = 0; // the tray; 0 or one the printer lacks leaves the choice to it
    int32_t Orientation = 1;
    // The unprintable border in the page's orientation, inches: the window's top-left prints
    // this far in from the paper's top-left corner.
    double MinMarginX = 0, MinMarginY = 0;
    // Colours of palette indexes (the program's, as on the canvas); the document's when null.
    const engine::Palette *Palette = nullptr;
};

struct PrintJobResult
{
    int JobId = 0;
    // What could not be given as asked (a paper or tray the printer lacks), for the log.
    QStringList Notes;
};

// Prints `window` (drawing units) of the document on one page: `scale` inches of paper per
// drawing unit, the window's top-left at the printable area's top-left, nothing outside the
// printable area. The page is rendered to PDF and handed to the queue.
ErrorResult PrintDocumentWindow(const engine::Document &document, const QRectF &window,
                                double scale, const PrintJobRequest &request,
                                PrintJobResult *result = nullptr);

} // namespace printers
