// Output of a document through the same renderer as the screen: a region into an image
// of a chosen size or resolution, image files, and any paint device (printer page, PDF
// page) fitted to a paper rectangle or at a true scale.
#pragma once

#include "platform/engine/palette.h"
#include "platform/errorresult.h"

#include <QColor>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;
class QPagedPaintDevice;

namespace engine {

class Document;

// Images above this many pixels are refused (the caller tries a smaller size).
constexpr qint64 MaxOutputPixels = 100'000'000;

struct OutputOptions
{
    const Palette *palette = nullptr; // the document's palette when null
    QColor background = Qt::white;    // invalid = transparent
    bool antialiasing = true;
};

// The pixel size of a region at `dpi` (rounded up, at least 1 x 1).
QSize RegionPixelSize(const QRectF &region, double dpi);

// Renders `region` (drawing units) into a new image of `pixels`, the region fitted with
// its aspect kept and centred. Fails for an empty region or a size that is too large or
// cannot be allocated.
ErrorResult RenderRegionToImage(const Document &document, const QRectF &region, const QSize &pixels,
                                QImage *image, const OutputOptions &options = {});

// Renders `region` onto a painter, fitted into `paperRect` (the painter's device units).
void RenderRegionToPainter(const Document &document, QPainter &painter, const QRectF &region,
                           const QRectF &paperRect, const OutputOptions &options = {});

// Saves a region as an image file; the extension names the format.
ErrorResult SaveRegionImage(const Document &document, const QRectF &region, const QSize &pixels,
                            const QString &path, int quality = 100,
                            const OutputOptions &options = {});

// Saves the whole drawing (its extents) as an image `heightPixels` high, the width from
// the aspect. BMP, JPG, PNG, TIF, TGA, GIF and EMF; other extensions are refused.
ErrorResult ExportImage(const Document &document, const QString &path, int heightPixels,
                        int quality = 100, const OutputOptions &options = {});

// Writes an image file through a temporary name; BMP, JPG/JPEG, PNG, TIF/TIFF, TGA, GIF
// (at most 256 colours) and EMF (the picture as one bitmap, its size at 96 dpi or `dpi`).
// A failure leaves an existing file as it was.
ErrorResult WriteImageFile(const QImage &image, const QString &path, int quality = 100);
ErrorResult WriteImageFile(const QImage &image, const QString &path, int quality, double dpi);

// Prints `region` on the current page of a paged device (printer, PDF writer). With a
// `scale` above 0 the drawing is placed at that many inches of paper per drawing unit
// (1 = true size), its top-left at the printable area's top-left; with 0 it is fitted
// to the printable area.
ErrorResult PrintRegion(const Document &document, QPagedPaintDevice &device, const QRectF &region,
                        double scale = 1, const OutputOptions &options = {});

// A one-page PDF of `region` on `pageSize` (no margins), written atomically.
ErrorResult ExportRegionToPdf(const Document &document, const QString &path, const QRectF &region,
                              const QPageSize &pageSize, QPageLayout::Orientation orientation,
                              double scale = 1, const OutputOptions &options = {});

} // namespace engine
