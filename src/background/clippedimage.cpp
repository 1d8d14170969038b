// The clipped background bitmap: image area, region, pixel size, and the save with bisection.
#include "background/clippedimage.h"

#include "background/backgroundimages.h"
#include "background/backgroundrecord.h"
#include "core/fileio.h"
#include "core/globals.h"
#include "core/messagebox.h"
#include "core/pathroutines.h"
#include "platform/engine/figures.h"
#include "platform/engine/output.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <cmath>

// The paper's width and height are swapped when PAPERORIENTATION is 2. Worked example: paper 8.5 x
// 11 with orientation 2 gives w 11 and h 8.5. With a left margin of 0.5 and a top margin of 0.25,
// the area is (x1 + 0.5, y1 + 0.25, 10, 8).
QRectF BackgroundImageArea(const PageRect &page, const PageInfo &info)
{
    double w = info.PAPERWIDTH, h = info.PAPERHEIGHT;
    if (info.PAPERORIENTATION == 2)
        std::swap(w, h);
    const double left = info.LEFTMARGIN, top = info.TOPMARGIN;
    return QRectF(page.x1 + left, page.y1 + top, w - 2 * left, h - 2 * top);
}

QRectF ClippedImageRegion(const QRectF &imageBox, const QRectF &area)
{
    const double minX = std::max(imageBox.left(), area.left());
    const double minY = std::max(imageBox.top(), area.top());
    const double maxX = std::min(imageBox.right(), area.right());
    const double maxY = std::min(imageBox.bottom(), area.bottom());
    // The test is written as a negation so that a NaN coordinate, for which every comparison is
    // false, also gives the empty result. Edges that only touch (maxX equal to minX) count as no
    // overlap. Example: boxes 0..4 and 3..6 on x give minX 3, maxX 4, width 1.
    if (!(maxX > minX) || !(maxY > minY))
        return QRectF(0, 0, 0, 0);
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

QSize ClippedImagePixelSize(const QRectF &region, int32_t dpi, bool *reduced)
{
    if (reduced)
        *reduced = false;
    // Worked example: a 2 x 1.5 region at 150 DPI gives 300 x 225 pixels. The floor of 1 means the
    // empty region (0, 0, 0, 0) still yields a 1 x 1 bitmap, which the saver then fills blank.
    double w = std::max(1.0, std::round(region.width() * dpi));
    double h = std::max(1.0, std::round(region.height() * dpi));
    // An infinite side survives the max above, so it is caught here and the bitmap falls back to 1
    // x 1.
    if (!std::isfinite(w) || !std::isfinite(h))
        w = h = 1;
    // Four bytes per pixel, as the header's limit counts them.
    const double bytes = w * h * 4;
    if (bytes > double(MaxClippedImageBytes)) {
        // The same factor on both sides keeps the aspect, and the area shrinks by f squared.
        // Example: 20000 x 20000 is 1.6e9 bytes, so f = sqrt(268435456 / 1.6e9) = 0.4096 and each
        // side becomes 8192, exactly the limit. The floor keeps the result from going over.
        const double f = std::sqrt(double(MaxClippedImageBytes) / bytes);
        w = std::max(1.0, std::floor(w * f));
        h = std::max(1.0, std::floor(h * f));
        if (reduced)
            *reduced = true;
    }
    return QSize(int(w), int(h));
}

QSize SaveByBisection(const QSize &pixels, const QRectF &region, const QString &path,
                      const ClippedImageSaver &saver, int *attempts)
{
    const int pw = std::max(1, pixels.width()), ph = std::max(1, pixels.height());
    const int longSide = std::max(pw, ph);
    // Only the long side is searched; the short side follows from this ratio. Example: 300 x 225
    // gives ratio 0.75.
    const double ratio = pw == ph ? 1.0 : double(std::min(pw, ph)) / longSide;
    // good is the largest long side saved so far (0 when none), and upper is the smallest refused
    // side, or the requested one. tryLong stays between the two. Example: if 300 fails, 150 is
    // tried next; if 150 saves, 225 follows; if 225 fails, 187.
    int tryLong = longSide, upper = longSide, good = 0;
    QSize saved;
    int count = 0;
    for (;;) {
        // Each attempt may render for a long time, so pending events are handled before it.
        QCoreApplication::processEvents();
        // The short side is at least 1, so a very thin aspect still gives a real bitmap.
        const int shortSide = std::max(1, int(std::lround(tryLong * ratio)));
        const QSize size = pw > ph   ? QSize(tryLong, shortSide)
                           : ph > pw ? QSize(shortSide, tryLong)
                                     : QSize(tryLong, tryLong);
        ++count;
        if (saver(region, size, path)) {
            saved = size;
            // This check uses good from before the current success. The loop ends once upper is at
            // most one above it, and saved then holds the size whose file is on disk.
            if (upper - good <= 1)
                break;
            good = tryLong;
            tryLong = tryLong + (upper - tryLong) / 2;
        } else {
            // Not even one pixel: give up rather than try sizes of nothing.
            if (tryLong <= 1) {
                // An empty size is what SaveClippedImage treats as failure.
                saved = QSize();
                break;
            }
            upper = tryLong;
            // Halves the gap between the last good size and the size just refused. With no success
            // yet (good 0), this halves the long side.
            tryLong = good + (tryLong - good) / 2;
            if (tryLong < 1)
                tryLong = 1;
        }
    }
    if (attempts)
        *attempts = count;
    return saved;
}

namespace {

// The lambda holds the document by reference, so it must not outlive the document.
// SaveClippedImage uses it only within its own call.
ClippedImageSaver engineSaver(const engine::Document &document)
{
    return [&document](const QRectF &region, const QSize &pixels, const QString &path) {
        engine::OutputOptions options;
        options.background = Qt::white;
        // An empty region comes from ClippedImageRegion when the image lies outside the area.
        // ClippedImagePixelSize has then given it 1 x 1 pixels.
        if (region.isEmpty()) {
            // An image outside the area still leaves a (blank) bitmap behind.
            QImage blank(pixels, QImage::Format_RGB32);
            blank.fill(Qt::white);
            return engine::WriteImageFile(blank, path).ok();
        }
        return engine::SaveRegionImage(document, region, pixels, path, 100, options).ok();
    };
}

// Falls back to the system temp folder when the configured Temp folder is unset or is not an
// existing directory.
QString tempFolder()
{
    QString folder = Globals().TempFolder;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::tempPath();
    return folder;
}

} // namespace

int32_t SaveClippedImage(BackgroundImageEditorState &state, const ClippedImageSaver &saver)
{
    // The outputs are cleared first, so an early return leaves no region or error from a previous
    // call.
    state.PRV_RetClippedImagePath.clear();
    state.PRV_RetClippedImageX = state.PRV_RetClippedImageY = state.PRV_RetClippedImageWidth = 0;
    state.PRV_RetError = 0;
    engine::Document &document = *state.Document;
    engine::ImageFigure *image =
        GetBackgroundImageObject(document, state.PageRow, state.PageColumn);
    // The page has no image to render.
    if (!image) {
        state.PRV_RetError = 1;
        return 0;
    }

    // Only the image is rendered: it goes onto a layer of its own and every other layer freezes.
    const QString tempLayer = QStringLiteral("temp_layer");
    document.Layers().Add(tempLayer)->setFrozen(false);
    image->setLayerName(tempLayer);
    // The editor shows its image highlighted; the bitmap takes it as it is.
    image->setHighLight(engine::DisplayState::Drawn);
    // The case-insensitive compare keeps temp_layer itself unfrozen. Every other layer stays
    // frozen after the call returns.
    for (int i = 0; i < document.Layers().count(); ++i)
        if (engine::Layer *layer = document.Layers().item(i);
            layer->name().compare(tempLayer, Qt::CaseInsensitive) != 0)
            layer->setFrozen(true);

    const QRectF area = BackgroundImageArea(state.PageRectangle, state.FloorPlanInfo);
    const QRectF region = ClippedImageRegion(image->GetBoundingBox(), area);
    // The stored DPI is mapped onto one of the options, so a DPI outside the list still renders at
    // a listed value.
    const int32_t dpi = NearestDpiOption(state.PRV_RetSourceImageDPI);
    bool reduced = false;
    const QSize pixels = ClippedImagePixelSize(region, dpi, &reduced);
    // The message reports the reduced pixel size actually used, not the size asked for.
    if (reduced)
        ShowMessage(QStringLiteral("The background image is too large for %1 DPI. It was saved "
                                   "at %2 x %3 pixels instead.")
                        .arg(dpi)
                        .arg(pixels.width())
                        .arg(pixels.height()),
                    MsgFlags::Information, QStringLiteral("Background Image"));

    const QString folder = tempFolder();
    // UniqueFileName chooses a new .bmp name in the folder, so earlier clipped bitmaps are not
    // overwritten.
    state.PRV_RetClippedImagePath =
        JoinPath(folder, UniqueFileName(folder, QStringLiteral(".bmp")));
    const QSize saved = SaveByBisection(pixels, region, state.PRV_RetClippedImagePath,
                                        saver ? saver : engineSaver(document));
    if (saved.isEmpty()) {
        state.PRV_RetError = 1;
        return 0;
    }
    // The region is returned in drawing units. No height is stored; the bitmap keeps the region's
    // aspect.
    state.PRV_RetClippedImageX = region.x();
    state.PRV_RetClippedImageY = region.y();
    state.PRV_RetClippedImageWidth = region.width();
    return 1;
}
