// Fuzz target: any bytes as the source of a background image, a PDF file (when they begin with
// "%PDF") or a picture file. A PDF that opens gives its pages and sizes, and its first page
// renders as the editor renders it to a bitmap file, within the render limit; a picture that
// loads decodes to its size or to nothing.
#include "background/imagesources.h"
#include "fuzzsupport.h"
#include "platform/engine/imagetable.h"
#include "platform/pdf/pdfreader.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstring>

using fuzzsupport::Require;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzsupport::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const bool isPdf = size >= 4 && std::memcmp(data, "%PDF", 4) == 0;
    const QString path = fuzzsupport::WriteInput(
        isPdf ? QStringLiteral("plan.pdf") : QStringLiteral("plan.png"), data, size);
    if (isPdf) {
        pdf::PdfReader reader;
        if (!reader.Open(path).ok())
            return 0;
        const int pages = reader.PageCount();
        Require(pages >= 0, "a page count");
        for (int page = 1; page <= std::min(pages, 4); ++page) {
            const QSizeF points = reader.PageSizePoints(page);
            Require(std::isfinite(points.width()) && std::isfinite(points.height()),
                    "a page has a finite size");
        }
        QImage image;
        if (reader.RenderPage(1, 12, image).ok())
            Require(!image.isNull() && qint64(image.sizeInBytes()) <= pdf::MaxRenderBytes,
                    "a rendered page stays within the render limit");
        // The editor's own step: page 1 at the lowest DPI option to a bitmap file.
        const QString bitmap = fuzzsupport::Home() + QStringLiteral("/page.bmp");
        const int32_t rendered = RenderPdfPageToImage(path, 1, 96, bitmap);
        Require(rendered == 0 || rendered == 2, "an open PDF is no unopenable one");
        Require(rendered != 0 || QFile::exists(bitmap), "a rendered page is written");
        QFile::remove(bitmap);
        return 0;
    }
    ErrorResult error;
    std::shared_ptr<engine::ImageDefinition> picture =
        engine::ImageDefinition::fromFile(path, &error);
    if (!picture) {
        Require(!error.ok(), "a picture refused says why");
        return 0;
    }
    Require(picture->pixelWidth() > 0 && picture->pixelHeight() > 0, "a picture has a size");
    const QImage &image = picture->image();
    Require(image.isNull() || image.size() == QSize(picture->pixelWidth(), picture->pixelHeight()),
            "a picture decodes to its size or to nothing");
    return 0;
}
