// Image, print and PDF output through the shared renderer.
#include "platform/engine/output.h"

#include "platform/engine/document.h"
#include "platform/engine/emfwriter.h"
#include "platform/engine/gifwriter.h"
#include "platform/engine/renderer.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <cmath>

namespace engine {

namespace {

// Output never shows grips. Device units per point come from the device's logical resolution: a
// 300 dpi PDF writer gives 300 / 72 ≈ 4.17, a 96 dpi image about 1.33.
RenderOptions rendererOptions(const OutputOptions &options, const QPaintDevice &device)
{
    RenderOptions r;
    r.palette = options.palette;
    r.background = options.background;
    r.drawGrips = false;
    r.deviceUnitsPerPoint = device.logicalDpiX() / 72.0;
    return r;
}

// A TGA file (version 2): uncompressed 32-bit true colour, rows from the bottom.
QByteArray encodeTga(const QImage &source)
{
    // Converting to ARGB32 lets every scan line be read as plain QRgb values whatever the source
    // format was, with alpha not premultiplied.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    QByteArray out;
    // 18 header bytes plus 4 bytes for each pixel, so the appends below do not reallocate.
    out.reserve(18 + image.width() * image.height() * 4);
    // Width and height are each stored low byte first in two bytes. That is why WriteImageFile
    // refuses sides above MaxGifSide before it calls this.
    const char header[18] = {0,
                             0,
                             2,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             char(image.width() & 0xff),
                             char(image.width() >> 8),
                             char(image.height() & 0xff),
                             char(image.height() >> 8),
                             32,
                             8};
    out.append(header, 18);
    // Rows go from the last scan line up, and each pixel goes out as blue, green, red, alpha.
    for (int y = image.height() - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const char px[4] = {char(qBlue(p)), char(qGreen(p)), char(qRed(p)), char(qAlpha(p))};
            out.append(px, 4);
        }
    }
    // The version 2 footer: no extension or developer area.
    out.append(QByteArray(8, '\0'));
    out.append("TRUEVISION-XFILE.", 17);
    out.append('\0');
    return out;
}

} // namespace

// The size is rounded up and is at least 1 pixel each way, from the normalized region. A region
// 2.5 x 1 at 100 dpi gives 250 x 100, and one 0.001 wide gives 1. A non-finite size or a side
// above 1e9 returns the largest int size instead of overflowing the conversion, and
// RenderRegionToImage then refuses that size as too large.
QSize RegionPixelSize(const QRectF &region, double dpi)
{
    const QRectF r = region.normalized();
    const double w = std::ceil(r.width() * dpi), h = std::ceil(r.height() * dpi);
    if (!std::isfinite(w) || !std::isfinite(h) || w > 1e9 || h > 1e9)
        return QSize(std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
    return QSize(std::max(1, int(w)), std::max(1, int(h)));
}

// The painter state is saved and restored so the render hints and clip do not leak to the caller.
// The clip is intersected, so a clip the caller already set still limits the drawing.
void RenderRegionToPainter(const Document &document, QPainter &painter, const QRectF &region,
                           const QRectF &paperRect, const OutputOptions &options)
{
    Renderer renderer(document, rendererOptions(options, *painter.device()));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, options.antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setClipRect(paperRect, Qt::IntersectClip);
    const QTransform world = FitRegionTransform(region, paperRect);
    // The background covers the paper only where the region lies.
    renderer.render(painter, region.normalized(), world);
    painter.restore();
}

// Checks run before any allocation. The pixel count is multiplied in 64 bits, so 20000 x 6000
// (120,000,000) is refused against MaxOutputPixels instead of overflowing int.
ErrorResult RenderRegionToImage(const Document &document, const QRectF &region, const QSize &pixels,
                                QImage *image, const OutputOptions &options)
{
    const QString op = QStringLiteral("Render drawing to image");
    if (!image)
        return ErrorResult::badInput(op + QStringLiteral(": no image given."));
    if (!region.isValid() || region.normalized().width() <= 0 || region.normalized().height() <= 0)
        return ErrorResult::badInput(op + QStringLiteral(": the area to render is empty."));
    if (pixels.width() <= 0 || pixels.height() <= 0 ||
        qint64(pixels.width()) * pixels.height() > MaxOutputPixels)
        return ErrorResult::badInput(op +
                                     QStringLiteral(": an image of %1 x %2 pixels is too large.")
                                         .arg(pixels.width())
                                         .arg(pixels.height()));
    // A null image here means the allocation failed, which is reported with error number 12 rather
    // than as bad input.
    QImage out(pixels, QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return ErrorResult::failure(12,
                                    op + QStringLiteral(": not enough memory for %1 x %2 pixels.")
                                             .arg(pixels.width())
                                             .arg(pixels.height()));
    // The fill comes before painting, so the renderer draws over it; an invalid background colour
    // leaves the pixels transparent.
    out.fill(options.background.isValid() ? options.background : QColor(Qt::transparent));
    QPainter painter(&out);
    RenderRegionToPainter(document, painter, region, QRectF(QPointF(0, 0), QSizeF(pixels)),
                          options);
    // The painter is ended before the image is moved out, because it still paints on `out` until
    // then.
    painter.end();
    *image = std::move(out);
    return ErrorResult::success();
}

ErrorResult WriteImageFile(const QImage &image, const QString &path, int quality)
{
    // The dpi only reaches EncodeEmf, so 96 matters only for EMF files.
    return WriteImageFile(image, path, quality, 96);
}

ErrorResult WriteImageFile(const QImage &image, const QString &path, int quality, double dpi)
{
    const QString op = QStringLiteral("Save image \"%1\"").arg(path);
    // The suffix is lower-cased, so "PNG" and "png" pick the same format.
    const QString ext = QFileInfo(path).suffix().toLower();
    // Qt writes these; TGA, GIF and EMF are encoded here.
    QByteArray format;
    // An empty `format` after this chain means the bytes are encoded here (tga, gif, emf) rather
    // than by QImageWriter.
    if (ext == QLatin1String("bmp"))
        format = "bmp";
    else if (ext == QLatin1String("png"))
        format = "png";
    else if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        format = "jpg";
    else if (ext == QLatin1String("tif") || ext == QLatin1String("tiff"))
        format = "tiff";
    else if (ext != QLatin1String("tga") && ext != QLatin1String("gif") &&
             ext != QLatin1String("emf"))
        return ErrorResult::badInput(
            op + QStringLiteral(": the image type \"%1\" is not supported.").arg(ext));
    // The check runs before the file is opened, so a missing Qt image plugin leaves any existing
    // file untouched.
    if (!format.isEmpty() && !QImageWriter::supportedImageFormats().contains(format))
        return ErrorResult::failure(
            ErrorCode::BadInput,
            op + QStringLiteral(": this system cannot write \"%1\" images.").arg(ext));
    if (image.isNull())
        return ErrorResult::badInput(op + QStringLiteral(": the picture is empty."));
    // Both keep the width and height in 16 bits.
    if ((ext == QLatin1String("tga") || ext == QLatin1String("gif")) &&
        (image.width() > MaxGifSide || image.height() > MaxGifSide))
        return ErrorResult::badInput(
            op + QStringLiteral(": a \"%1\" image cannot be wider or higher than %2 pixels.")
                     .arg(ext)
                     .arg(MaxGifSide));
    QByteArray bytes;
    if (ext == QLatin1String("tga"))
        bytes = encodeTga(image);
    else if (ext == QLatin1String("gif"))
        bytes = EncodeGif(image);
    else if (ext == QLatin1String("emf")) {
        // An empty result from EncodeEmf is the sign of a picture too large to encode.
        bytes = EncodeEmf(image, dpi);
        if (bytes.isEmpty())
            return ErrorResult::badInput(op + QStringLiteral(": the picture is too large."));
    }
    QSaveFile file(path);
    // Unbuffered: a failed write shows at once; a buffered one could fail in commit()'s
    // flush and still replace the old file with a truncated one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return ErrorResult::failure(int(file.error()) ? int(file.error()) : 1,
                                    op + QStringLiteral(": ") + file.errorString());
    bool written = false;
    // Self-encoded bytes count as written only when every byte went out.
    if (format.isEmpty()) {
        written = file.write(bytes) == bytes.size();
    } else {
        QImageWriter writer(&file, format);
        // Quality is clamped, so 150 becomes 100 and -5 becomes 0.
        writer.setQuality(std::clamp(quality, 0, 100));
        // Formats without alpha get the picture as the eye sees it.
        const QImage out = (format == "bmp" || format == "jpg")
                               ? image.convertToFormat(QImage::Format_RGB32)
                               : image;
        written = writer.write(out);
    }
    // The file is committed only after a complete write. When commit is skipped, QSaveFile drops
    // its temporary file and the old file stays as it was.
    if (!written || !file.commit())
        return ErrorResult::failure(1, op + QStringLiteral(": ") + file.errorString());
    return ErrorResult::success();
}

ErrorResult SaveRegionImage(const Document &document, const QRectF &region, const QSize &pixels,
                            const QString &path, int quality, const OutputOptions &options)
{
    QImage image;
    if (ErrorResult r = RenderRegionToImage(document, region, pixels, &image, options); !r)
        return r;
    // No dpi is passed, so an EMF saved this way is sized at 96 dpi.
    return WriteImageFile(image, path, quality);
}

ErrorResult ExportImage(const Document &document, const QString &path, int heightPixels,
                        int quality, const OutputOptions &options)
{
    const QString op = QStringLiteral("Export image \"%1\"").arg(path);
    const QRectF extents = document.Extents();
    if (extents.isEmpty() && extents.width() <= 0 && extents.height() <= 0)
        return ErrorResult::badInput(op + QStringLiteral(": the drawing is empty."));
    if (heightPixels <= 0)
        return ErrorResult::badInput(op + QStringLiteral(": the height must be above 0."));
    QRectF area = extents;
    // A drawing that is one line still gets a picture: give it a sliver of thickness.
    const double least = std::max(area.width(), area.height()) * 1e-3;
    if (area.width() < least)
        area.adjust(-least / 2, 0, least / 2, 0);
    if (area.height() < least)
        area.adjust(0, -least / 2, 0, least / 2);
    // A margin of 1% keeps the pens on the outermost figures inside the picture.
    area.adjust(-area.width() * 0.01, -area.height() * 0.01, area.width() * 0.01,
                area.height() * 0.01);
    const double width = std::round(heightPixels * area.width() / area.height());
    // Written as !(width >= 1) so that a NaN width is refused too.
    if (!(width >= 1) || width > 1e9)
        return ErrorResult::badInput(op + QStringLiteral(": the picture would be too wide."));
    return SaveRegionImage(document, area, QSize(int(width), heightPixels), path, quality, options);
}

// A NaN, infinite or negative scale is refused, and a scale of 0 fits the region to the printable
// area.
ErrorResult PrintRegion(const Document &document, QPagedPaintDevice &device, const QRectF &region,
                        double scale, const OutputOptions &options)
{
    const QString op = QStringLiteral("Print drawing");
    if (!region.isValid() || region.normalized().isEmpty())
        return ErrorResult::badInput(op + QStringLiteral(": the area to print is empty."));
    if (!(scale >= 0) || !std::isfinite(scale))
        return ErrorResult::badInput(op + QStringLiteral(": the print scale is not valid."));
    QPainter painter;
    if (!painter.begin(&device))
        return ErrorResult::failure(1, op + QStringLiteral(": the printer could not be started."));
    // Device units of the printable area (the painter's origin is its top-left).
    const QRect printable = device.pageLayout().paintRectPixels(device.logicalDpiX());
    QRectF paper(QPointF(0, 0), QSizeF(printable.size()));
    // Region 8 x 5 units at scale 0.5 on a 300 dpi device gives paper 1200 x 750 device units,
    // anchored at the printable area's top-left.
    if (scale > 0) {
        const QRectF r = region.normalized();
        paper = QRectF(0, 0, r.width() * scale * device.logicalDpiX(),
                       r.height() * scale * device.logicalDpiY());
    }
    RenderRegionToPainter(document, painter, region, paper, options);
    if (!painter.end())
        return ErrorResult::failure(1, op + QStringLiteral(": the page could not be finished."));
    return ErrorResult::success();
}

ErrorResult ExportRegionToPdf(const Document &document, const QString &path, const QRectF &region,
                              const QPageSize &pageSize, QPageLayout::Orientation orientation,
                              double scale, const OutputOptions &options)
{
    const QString op = QStringLiteral("Save PDF \"%1\"").arg(path);
    QSaveFile file(path);
    // Unbuffered: a failed write shows at once; a buffered one could fail in commit()'s
    // flush and still replace the old file with a truncated one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return ErrorResult::failure(1, op + QStringLiteral(": ") + file.errorString());
    {
        // The writer lives in this inner block, so it is destroyed before the file is committed or
        // cancelled.
        QPdfWriter writer(&file);
        // At 300 device units per inch with zero margins, the printable area PrintRegion fits to
        // is the whole page.
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(pageSize, orientation, QMarginsF(0, 0, 0, 0)));
        if (ErrorResult r = PrintRegion(document, writer, region, scale, options); !r) {
            // Cancelling makes the following commit impossible, so a failed page never replaces an
            // existing file.
            file.cancelWriting();
            // The error number from PrintRegion is kept, and only the text gains this operation's
            // prefix.
            return ErrorResult::failure(r.ErrorNumber, op + QStringLiteral(": ") + r.ErrorText);
        }
    }
    if (!file.commit())
        return ErrorResult::failure(1, op + QStringLiteral(": ") + file.errorString());
    return ErrorResult::success();
}

} // namespace engine
