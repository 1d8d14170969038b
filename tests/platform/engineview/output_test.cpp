// Output: image export at a size and a resolution, image files, printing and PDF pages,
// all through the renderer the screen uses.
#include "fixture.h"
#include "platform/engine/view.h"

#include <QFile>
#include <QImageReader>
#include <QPdfWriter>
#include <QTemporaryDir>

using namespace engine;
using namespace enginetest;

namespace {
// An 8 x 4 rectangle with a diagonal across it from (0,0) to (8,4). The checks below expect colour
// index 1 to show red and index 5 blue.
Document &sample(Document &doc)
{
    addRect(doc, {0, 0}, 8, 4, 1);
    addLine(doc, {0, 0}, {8, 4}, 5);
    return doc;
}
} // namespace

TEST(Output, ExportImageSizesTheWholeDrawingByItsHeight)
{
    QTemporaryDir dir;
    Document doc;
    sample(doc);
    for (const char *ext : {"png", "bmp", "jpg", "tif"}) {
        const QString path = dir.filePath(QStringLiteral("plan.") + ext);
        // Asked for a height of 100 pixels, the export must make the 8:4 drawing 200 pixels wide.
        const ErrorResult r = ExportImage(doc, path, 100, 90, crisp());
        ASSERT_TRUE(r.ok()) << ext << ": " << r.ErrorText.toStdString();
        const QImage image(path);
        ASSERT_FALSE(image.isNull()) << ext;
        EXPECT_EQ(image.height(), 100) << ext;
        EXPECT_EQ(image.width(), 200) << ext << ": width from the aspect";
    }
    const QImage png(dir.filePath("plan.png"));
    // The image centre matches the drawing centre (4,2), which lies on the diagonal.
    EXPECT_TRUE(colorNear(png, {100, 50}, Qt::blue)) << "the diagonal crosses the middle";
    // x = 1 with a radius of 2 reaches the rectangle's left edge, drawn just inside the margin.
    EXPECT_TRUE(colorNear(png, {1, 50}, Qt::red, 2)) << "the left edge, inside the margin";
    // (40,20) lies inside the unfilled rectangle, away from every line, so it must stay white.
    EXPECT_EQ(QColor(png.pixel(40, 20)), QColor(Qt::white));
}

TEST(Output, ExportRefusesWhatItCannotDoWithAClearMessage)
{
    QTemporaryDir dir;
    Document empty;
    ErrorResult r = ExportImage(empty, dir.filePath("a.png"), 100);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.ErrorText.contains("empty"));
    Document doc;
    sample(doc);
    // An unknown ending is refused by name, and no file is created.
    r = ExportImage(doc, dir.filePath("a.wmf"), 100);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.ErrorText.contains("wmf"));
    EXPECT_FALSE(QFile::exists(dir.filePath("a.wmf")));
    r = ExportImage(doc, dir.filePath("a.png"), 0);
    EXPECT_FALSE(r.ok());
    r = ExportImage(doc, dir.filePath("no/such/folder/a.png"), 50);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.ErrorText.contains("a.png"));

    // A size that cannot be allocated fails cleanly so that the caller can try less.
    QImage image;
    // RegionPixelSize multiplies units by dots per inch, so 34 x 44 at 600 asks for 20400 x 26400,
    // over 500 million pixels. The render must fail and leave the image null.
    r = RenderRegionToImage(doc, QRectF(0, 0, 34, 44), RegionPixelSize(QRectF(0, 0, 34, 44), 600),
                            &image);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(image.isNull());
    // A region of zero size is refused even for a small target.
    EXPECT_FALSE(RenderRegionToImage(doc, QRectF(1, 1, 0, 0), QSize(10, 10), &image).ok());
}

TEST(Output, AnExistingFileIsKeptWhenTheExportFails)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.png");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    Document empty;
    EXPECT_FALSE(ExportImage(empty, path, 100).ok());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
}

TEST(Output, RegionAtAResolutionAndTheTgaWriter)
{
    // Units times dots per inch: 8.5 x 96 = 816 and 11 x 96 = 1056. A size of -1 by -1 still
    // yields 300 pixels each way, as a one-unit square would.
    EXPECT_EQ(RegionPixelSize(QRectF(0, 0, 8.5, 11), 96), QSize(816, 1056));
    EXPECT_EQ(RegionPixelSize(QRectF(2, 2, -1, -1), 300), QSize(300, 300));
    Document doc;
    sample(doc);
    QTemporaryDir dir;
    const QString path = dir.filePath("region.tga");
    // The 8 x 4 region at 10 dpi becomes 80 x 40 pixels.
    ASSERT_TRUE(SaveRegionImage(doc, QRectF(0, 0, 8, 4), RegionPixelSize(QRectF(0, 0, 8, 4), 10),
                                path, 100, crisp())
                    .ok());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // An 18-byte TGA header, 80 x 40 pixels at 4 bytes each and a 26-byte footer that ends with
    // the signature; byte 2 is the image type, and bytes 12-15 hold the width and height
    // little-endian.
    ASSERT_EQ(bytes.size(), 18 + 80 * 40 * 4 + 26);
    EXPECT_TRUE(bytes.endsWith(QByteArray("TRUEVISION-XFILE.", 18)));
    EXPECT_EQ(bytes[2], 2) << "uncompressed true colour";
    EXPECT_EQ(uchar(bytes[12]) | uchar(bytes[13]) << 8, 80);
    EXPECT_EQ(uchar(bytes[14]) | uchar(bytes[15]) << 8, 40);
    // The file is read back only where Qt has a TGA reader.
    if (QImageReader::supportedImageFormats().contains("tga")) {
        const QImage back(path);
        const QImage rgb = back.convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(colorNear(rgb, {40, 20}, Qt::blue, 2));
        // At 10 pixels a unit, (7, 3.5) on the diagonal maps to (70, 5) near the top. A file with
        // its rows flipped would put that ink near the bottom instead.
        EXPECT_TRUE(colorNear(rgb, {70, 5}, Qt::blue, 2)) << "rows in the right order";
        // (70,35) maps to (7, 0.5), below the diagonal (y = 3.5 at x = 7) and 5 pixels from the
        // bottom edge, so it stays blank.
        EXPECT_TRUE(blankNear(rgb, {70, 35}, 1));
    }
}

TEST(Output, ScreenAndExportPaintTheSamePixels)
{
    auto doc = std::make_shared<Document>();
    sample(*doc);
    // A hatched fill is included so the comparison also covers pattern drawing, not just lines.
    auto *hatched = addRect(*doc, {1, 1}, 3, 2);
    hatched->setFillMode(FillModes::Pattern);
    hatched->setHatchBlock("ANSI37");
    hatched->setHatchScale(0.2);
    DrawingView view(doc);
    // A 160 x 80 view zoomed to the 8 x 4 window gives 20 pixels a unit, the same mapping the
    // export gets from its region and size, so every pixel must match.
    view.resize(160, 80);
    ASSERT_TRUE(view.ZoomWindow({0, 0}, {8, 4}));
    const QImage screen = view.picture().convertToFormat(QImage::Format_RGB32);
    QImage exported;
    ASSERT_TRUE(RenderRegionToImage(*doc, QRectF(0, 0, 8, 4), QSize(160, 80), &exported).ok());
    exported = exported.convertToFormat(QImage::Format_RGB32);
    int differ = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 160; ++x)
            if (screen.pixel(x, y) != exported.pixel(x, y))
                ++differ;
    EXPECT_EQ(differ, 0);
}

TEST(Output, PrintingAndPdfPagesUseTheSameRenderer)
{
    Document doc;
    sample(doc);
    QTemporaryDir dir;
    const QString path = dir.filePath("page.pdf");
    ErrorResult r = ExportRegionToPdf(doc, path, QRectF(0, 0, 8, 4), QPageSize(QPageSize::Letter),
                                      QPageLayout::Landscape);
    ASSERT_TRUE(r.ok()) << r.ErrorText.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_GT(pdf.size(), 500);

    // Onto a paged device at true size, fitted, and refused for a bad scale.
    QPdfWriter writer(dir.filePath("print.pdf"));
    writer.setPageSize(QPageSize(QPageSize::Letter));
    // A scale of 1 prints at true size and 0 fits the region to the page. A negative scale and an
    // empty region are both refused.
    EXPECT_TRUE(PrintRegion(doc, writer, QRectF(0, 0, 8, 4), 1).ok());
    QPdfWriter fitted(dir.filePath("fitted.pdf"));
    EXPECT_TRUE(PrintRegion(doc, fitted, QRectF(0, 0, 8, 4), 0).ok());
    QPdfWriter bad(dir.filePath("bad.pdf"));
    EXPECT_FALSE(PrintRegion(doc, bad, QRectF(0, 0, 8, 4), -1).ok());
    EXPECT_FALSE(PrintRegion(doc, bad, QRectF(), 1).ok());

    EXPECT_FALSE(ExportRegionToPdf(doc, dir.filePath("none/x.pdf"), QRectF(0, 0, 8, 4),
                                   QPageSize(QPageSize::Letter), QPageLayout::Portrait)
                     .ok());
}

TEST(Output, HiddenFiguresAndFrozenLayersAreNotExported)
{
    Document doc;
    auto *hidden = addLine(doc, {1, 5}, {9, 5}, 1);
    hidden->setHighLight(DisplayState::Hidden);
    auto *frozen = addLine(doc, {1, 6}, {9, 6}, 1);
    frozen->setLayerName("OFF");
    doc.Layers().Add("OFF")->setFrozen(true);
    addLine(doc, {1, 1}, {1, 2}, 1); // something to export
    // The band runs from px(0,7) = (0,60) to px(10,4) = (200,120), covering drawing heights 4 to
    // 7, which take in the hidden line at 5 and the frozen one at 6.
    const QRect band(px(0, 7), px(10, 4));
    const QImage image = renderTen(doc);
    EXPECT_EQ(inkCount(image, band), 0);
    // The visible line was drawn: an export that draws nothing does not pass.
    EXPECT_TRUE(colorNear(image, px(1, 1.5), Qt::red));

    // Control: shown and thawed, the same two lines do leave ink in the band.
    hidden->setHighLight(DisplayState::Drawn);
    // After thawing the layer and showing the figure again, both lines must appear at their
    // heights.
    doc.Layers().FindName("OFF")->setFrozen(false);
    const QImage shown = renderTen(doc);
    EXPECT_TRUE(colorNear(shown, px(5, 5), Qt::red));
    EXPECT_TRUE(colorNear(shown, px(5, 6), Qt::red));
}
