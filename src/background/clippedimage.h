// The clipped bitmap that a floor-plan page keeps as its background image: the part of the
// placed source image inside the page's image area, rendered at the chosen DPI into a bitmap
// file in the Temp folder, with a smaller size searched by bisection when a size cannot be
// saved.
#pragma once

#include "background/backgroundimageeditorstate.h"

#include <QRectF>
#include <QSize>
#include <functional>

// Bitmaps above this many bytes (4 per pixel) are reduced to fit, keeping their aspect.
constexpr qint64 MaxClippedImageBytes = 256LL * 1024 * 1024;

// The page's image area in drawing units (x, y the lower-left corner): the paper (width and
// height exchanged in landscape) less the left margin on both sides and the top margin at top
// and bottom.
QRectF BackgroundImageArea(const PageRect &page, const PageInfo &info);

// The part of the image's box inside the area; (0, 0, 0, 0) when they do not overlap.
QRectF ClippedImageRegion(const QRectF &imageBox, const QRectF &area);

// The bitmap's pixels for a region at a DPI: each side the region's side times the DPI,
// rounded, at least 1, so the bitmap has the region's aspect. A size above
// MaxClippedImageBytes is scaled down to fit and `reduced` set.
QSize ClippedImagePixelSize(const QRectF &region, int32_t dpi, bool *reduced = nullptr);

// Saves the region at the pixel size to the file; true when the file was written.
using ClippedImageSaver =
    std::function<bool(const QRectF &region, const QSize &pixels, const QString &path)>;

// Searches for the largest size, at most `pixels`, that the saver writes, halving the
// distance between the last size saved and the last refused on the long side. Returns the size
// saved last (the file left behind), or an empty size when not even one pixel could be saved.
QSize SaveByBisection(const QSize &pixels, const QRectF &region, const QString &path,
                      const ClippedImageSaver &saver, int *attempts = nullptr);

// Renders the editor document's image of the state's page, clipped to the page's image area,
// into a new bitmap in the Temp folder and fills PRV_RetClippedImagePath, X, Y and Width (the
// region); PRV_RetError 1 on failure. The editor document is left prepared for the rendering
// (the image alone on "temp_layer", every other layer frozen). The saver defaults to the
// engine's renderer. Returns 1 on success, 0 on failure.
int32_t SaveClippedImage(BackgroundImageEditorState &state, const ClippedImageSaver &saver = {});
