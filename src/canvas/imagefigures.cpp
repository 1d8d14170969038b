// Image figures and layer purge.
#include "canvas/imagefigures.h"

#include "core/globals.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/picturelimits.h"

#include <QImageReader>

// Clears `size` first, so any failure leaves it invalid for the caller. Only the header's
// dimensions are read: `engine::UsePictureAllocationLimit` runs before the reader is made, and no
// pixels are decoded.
int32_t LoadImageSize(const QString &file, QSize &size)
{
    size = QSize();
    engine::UsePictureAllocationLimit();
    QImageReader reader(file);
    const QSize pixels = reader.size();
    if (!reader.canRead() || !pixels.isValid() || pixels.isEmpty())
        return 1;
    // A header claiming more than the reader would ever decode is no picture to take.
    const qint64 bytes = qint64(pixels.width()) * pixels.height() * 4;
    // The product is taken in 64 bits at four bytes per pixel. A 40000 x 40000 header gives 6.4e9
    // bytes, which would overflow `int`, and it is then checked against `engine::MaxPictureBytes`.
    if (bytes > engine::MaxPictureBytes)
        return 1;
    size = pixels;
    return 0;
}

// The figure type, the picture's size and the minimum are all checked before `setImageFileName`. A
// 1 or 2 therefore leaves the figure untouched, and the document argument is not used.
int32_t SetImageFile(engine::Document &, engine::Figure *figure, const QString &source,
                     const QString &imageFile, bool fitSize, int32_t minimumWidth,
                     int32_t minimumHeight, QSize &size)
{
    auto *image = engine::figure_cast<engine::ImageFigure>(figure);
    if (!image)
        return 1;
    if (LoadImageSize(imageFile, size) != 0)
        return 1;
    // A minimum of 32 with a picture 20 pixels wide returns 2, with `size` still holding 20 x h.
    if ((size.width() > 0 && size.width() < minimumWidth) ||
        (size.height() > 0 && size.height() < minimumHeight))
        return 2;
    if (!image->setImageFileName(imageFile).ok())
        return 1;
    image->setSourceFileName(source);
    image->setDisplay(engine::ImageFigure::DisplayPicture);
    // Pixels become twips and then divide by 1440. For example, 96 pixels at 15 twips per pixel is
    // 1440 twips, which sets 1.0.
    if (fitSize) {
        const GlobalValues &g = Globals();
        image->setHeight(size.height() * double(g.TwipsPerPixelY) / 1440);
        image->setWidth(size.width() * double(g.TwipsPerPixelX) / 1440);
    }
    return 0;
}

int32_t DeleteEntitiesOnLayer(engine::Document &document, const QString &layerName)
{
    // Only the requested name is trimmed; each figure's layer name is upper-cased as it stands.
    // Pointers are collected first and deleted in one call, so the figure list is not changed
    // while it is iterated.
    const QString name = layerName.trimmed().toUpper();
    std::vector<engine::Figure *> doomed;
    for (const auto &f : document.Figures())
        if (f->LayerName().toUpper() == name)
            doomed.push_back(f.get());
    return document.DeleteFigures(doomed);
}
