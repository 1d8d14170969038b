// Fuzz target: any text as a background image's Label (the first line) and url (the rest). A
// label read is one the program writes the same; a record read writes a url that reads back to
// the same text; its DPI is one of the options, and the bitmap of its box clipped to a page stays
// within the size the clipped image allows.
#include "background/backgroundrecord.h"
#include "background/clippedimage.h"
#include "fuzzsupport.h"

#include <algorithm>

using fuzzsupport::Require;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzsupport::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype lineEnd = text.indexOf(u'\n');
    const QString label = lineEnd < 0 ? text : text.left(lineEnd);
    const QString url = lineEnd < 0 ? QString() : text.mid(lineEnd + 1);

    int32_t row = 0, column = 0, page = 0;
    if (ParseBackgroundImageLabel(label, row, column, page)) {
        int32_t r2 = 0, c2 = 0, p2 = 0;
        Require(ParseBackgroundImageLabel(BackgroundImageLabel(row, column, page), r2, c2, p2) &&
                    r2 == row && c2 == column && p2 == page,
                "a label read is written the same");
    }

    BackgroundImageRecord record;
    if (!ParseBackgroundImageRecord(url, record))
        return 0;
    const QString written = FormatBackgroundImageRecord(record);
    BackgroundImageRecord again;
    Require(ParseBackgroundImageRecord(written, again), "a written record reads");
    Require(FormatBackgroundImageRecord(again) == written, "a written record reads back the same");
    const int32_t dpi = NearestDpiOption(record.SourceImageDPI);
    Require(std::find(BackgroundImageDpiOptions.begin(), BackgroundImageDpiOptions.end(), dpi) !=
                BackgroundImageDpiOptions.end(),
            "the DPI is an option");
    // The editor clips the image's box to the page's image area (at most the largest paper)
    // before it sizes the bitmap.
    const QRectF box(record.SourceImageX, record.SourceImageY, record.SourceImageWidth,
                     record.SourceImageWidth * 0.75);
    const QRectF region = ClippedImageRegion(box.normalized(), QRectF(0, 0, 200, 200));
    bool reduced = false;
    const QSize pixels = ClippedImagePixelSize(region, dpi, &reduced);
    Require(pixels.width() >= 1 && pixels.height() >= 1 &&
                qint64(pixels.width()) * pixels.height() * 4 <= MaxClippedImageBytes,
            "a clipped bitmap stays within its size");
    return 0;
}
