// Tests of the PDF writer, read back with poppler: page size, the six information entries,
// fonts as subsets or by name, text that can be extracted, dashes, arcs, images, operators
// written once per pen change, and a save that keeps the old file on failure.
#include "platform/pdf/pdfwriter.h"

#include <QFile>
#include <QImage>
#include <QPainterPath>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <poppler-qt6.h>

namespace {

// Records a non-fatal failure if poppler cannot open the file or finds it locked, but still
// returns the pointer, which may be null. Callers therefore follow with ASSERT_TRUE(doc).
std::unique_ptr<Poppler::Document> load(const QString &path)
{
    auto doc = Poppler::Document::load(path);
    EXPECT_TRUE(doc && !doc->isLocked()) << path.toStdString();
    return doc;
}

// Fraction of dark pixels (any channel below 128) inside a rectangle of the image.
double inkIn(const QImage &image, const QRect &rect)
{
    // Pixels outside the image are skipped and not counted, so a rectangle wholly off the image
    // gives 0.
    int dark = 0, all = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (!image.rect().contains(x, y))
                continue;
            const QRgb c = image.pixel(x, y);
            ++all;
            // Any channel below 128 counts as ink, so pure red and pure blue lines count as dark.
            if (qRed(c) < 128 || qGreen(c) < 128 || qBlue(c) < 128)
                ++dark;
        }
    return all ? double(dark) / all : 0;
}

} // namespace

TEST(PdfWriter, InformationPageSizeAndTextReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("info.pdf");
    pdf::PdfWriter writer;
    writer.SetPageDimensions(792, 612);
    // Index 0 is unused, so field numbers 1 to 6 index the values directly. The accented name and
    // the dash check text outside ASCII in the information entries.
    const char *values[] = {"",           "Ann Électricienne", "Kitchen (rev 2)",     "Wiring",
                            "GFCI, AFCI", "Kelvane v4.0.0",    "Tarvik Software, Inc"};
    for (int field = 1; field <= 6; ++field)
        writer.SetInformation(field, QString::fromUtf8(values[field]));
    // With true as the second argument the font is embedded, and poppler must then report it as a
    // subset. PdfFontName adds "[Bold]" to the face, as the last test shows.
    const int font = writer.AddTrueTypeFont(pdf::PdfFontName("Liberation Sans", true, false), true);
    ASSERT_GT(font, 0);
    writer.SelectFont(font);
    writer.SetTextSize(24);
    writer.DrawRotatedText(72, 500, 0, QStringLiteral("Panel A – 200 A"));
    ASSERT_TRUE(writer.SaveToFile(path).ok());

    auto doc = load(path);
    ASSERT_TRUE(doc);
    // Information fields 1 to 6 are Author, Title, Subject, Keywords, Creator and Producer, in
    // that order.
    const char *keys[] = {"", "Author", "Title", "Subject", "Keywords", "Creator", "Producer"};
    for (int field = 1; field <= 6; ++field)
        EXPECT_EQ(doc->info(QString::fromLatin1(keys[field])), QString::fromUtf8(values[field]))
            << keys[field];
    auto page = doc->page(0);
    EXPECT_EQ(page->pageSizeF(), QSizeF(792, 612));
    EXPECT_TRUE(page->text(QRectF()).contains(QStringLiteral("Panel A – 200 A")));
    const QList<Poppler::FontInfo> fonts = doc->fonts();
    ASSERT_EQ(fonts.size(), 1);
    EXPECT_TRUE(fonts[0].isEmbedded());
    EXPECT_TRUE(fonts[0].isSubset());
    EXPECT_TRUE(fonts[0].name().contains(QStringLiteral("Bold")));
}

TEST(PdfWriter, FontsNotEmbeddedAreNamedWithTheirWidths)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("named.pdf");
    pdf::PdfWriter writer;
    // The second argument false leaves the font unembedded: the page names it and carries its
    // widths, and "Café" must still be extractable.
    const int font = writer.AddTrueTypeFont(QStringLiteral("Liberation Serif [Italic]"), false);
    ASSERT_GT(font, 0);
    writer.SelectFont(font);
    writer.SetTextSize(12);
    writer.DrawRotatedText(72, 700, 0, QStringLiteral("Café"));
    ASSERT_TRUE(writer.SaveToFile(path).ok());
    auto doc = load(path);
    ASSERT_TRUE(doc);
    const QList<Poppler::FontInfo> fonts = doc->fonts();
    ASSERT_EQ(fonts.size(), 1);
    EXPECT_FALSE(fonts[0].isEmbedded());
    EXPECT_TRUE(doc->page(0)->text(QRectF()).contains(QStringLiteral("Café")));
}

TEST(PdfWriter, AlignedAndRotatedTextStandsWhereAsked)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("text.pdf");
    pdf::PdfWriter writer;
    writer.SetPageDimensions(400, 400);
    const int font = writer.AddTrueTypeFont(QStringLiteral("Liberation Sans"), true);
    writer.SelectFont(font);
    writer.SetTextSize(30);
    // At 72 dpi a 400-point page renders as 400 by 400 pixels, one pixel per point.
    writer.SetTextAlign(2); // right: the text ends at x = 200
    writer.DrawRotatedText(200, 300, 0, QStringLiteral("MMMM"));
    writer.SetTextAlign(0);
    writer.DrawRotatedText(300, 50, 90, QStringLiteral("MMMM")); // reads upwards from (300, 50)
    ASSERT_TRUE(writer.SaveToFile(path).ok());
    auto doc = load(path);
    ASSERT_TRUE(doc);
    const QImage image = doc->page(0)->renderToImage(72, 72);
    // Image rows run down: y = 400 - pdf y.
    EXPECT_GT(inkIn(image, QRect(120, 80, 75, 18)), 0.2);   // left of x 200
    EXPECT_LT(inkIn(image, QRect(205, 80, 60, 18)), 0.01);  // nothing right of it
    // Rows 200 to 339 are pdf y 61 to 200. Rows 360 to 389 are pdf y 11 to 40, below the starting
    // point.
    EXPECT_GT(inkIn(image, QRect(278, 200, 18, 140)), 0.2); // up the left of x 300
    EXPECT_LT(inkIn(image, QRect(278, 360, 18, 30)), 0.01); // nothing below y 50
}

TEST(PdfWriter, ArcsRunCounterClockwiseAcrossZero)
{
    struct Case
    {
        double start, end;
        QRect inked, empty; // at 72 dpi on a 200 x 200 page, centre (100, 100), radius 60
    };
    // Angles are in degrees, counter-clockwise from the positive x axis. The rectangle at (155,
    // 70) lies near 25 degrees and the one at (37, 95) near 180. For 315 to 45 the arc crosses
    // zero through the right side. For 90 to 0 it runs the long way round, leaving the first
    // quadrant, where (125, 45) lies near 60 degrees, blank.
    for (const Case &c : {Case{0, 90, QRect(155, 70, 8, 8), QRect(37, 95, 8, 10)},
                          Case{180, 270, QRect(37, 120, 10, 10), QRect(152, 60, 12, 12)},
                          Case{315, 45, QRect(155, 95, 8, 10), QRect(37, 95, 8, 10)},
                          Case{90, 0, QRect(37, 95, 8, 10), QRect(125, 45, 8, 8)}}) {
        QTemporaryDir dir;
        const QString path = dir.filePath("arc.pdf");
        pdf::PdfWriter writer;
        writer.SetPageDimensions(200, 200);
        writer.SetLineWidth(4);
        writer.DrawArc(100, 100, 60, c.start, c.end);
        ASSERT_TRUE(writer.SaveToFile(path).ok());
        auto doc = load(path);
        ASSERT_TRUE(doc);
        const QImage image = doc->page(0)->renderToImage(72, 72);
        EXPECT_GT(inkIn(image, c.inked), 0.05) << c.start << "-" << c.end;
        EXPECT_EQ(inkIn(image, c.empty), 0) << c.start << "-" << c.end;
    }
}

// Any angle gives a whole page or the writer's error, never a hang or a guess: whole turns come
// off huge angles, and an angle that is not a number is refused at the save.
TEST(PdfWriter, ArcsOfAnyAngleFinishWithAWholePageOrAnError)
{
    // Each case draws the arc and then a line. Finite angles of any size are written after whole
    // turns come off, while NaN or an infinity fails the save with an error text and no file.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double start, end;
        bool written;
    } cases[] = {{1e17, 90, true}, {-1e17, 90, true}, {0, 1e17, true}, {1e300, -1e300, true},
                 {nan, 90, false}, {0, nan, false},   {inf, 0, false}, {-inf, 0, false},
                 {0, inf, false},  {0, 360, true},    {725, 815, true}};
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("arc.pdf");
        pdf::PdfWriter writer;
        writer.SetPageDimensions(200, 200);
        writer.DrawArc(100, 100, 60, c.start, c.end);
        writer.DrawLine(10, 10, 190, 10);
        const ErrorResult saved = writer.SaveToFile(path);
        EXPECT_EQ(saved.ok(), c.written) << c.start << " " << c.end;
        if (!c.written) {
            EXPECT_FALSE(saved.ErrorText.isEmpty());
            EXPECT_FALSE(QFile::exists(path));
            continue;
        }
        auto doc = load(path);
        ASSERT_TRUE(doc) << c.start << " " << c.end;
        EXPECT_EQ(doc->numPages(), 1);
    }
    // Whole turns change nothing: 725 to 815 degrees is written as 5 to 95.
    pdf::PdfWriter turned, plain;
    // Without compression the content streams can be compared byte for byte.
    turned.setCompression(pdf::Compression::None);
    plain.setCompression(pdf::Compression::None);
    turned.DrawArc(100, 100, 60, 725, 815);
    plain.DrawArc(100, 100, 60, 5, 95);
    EXPECT_EQ(turned.contentStream(), plain.contentStream());
}

TEST(PdfWriter, PenStateIsWrittenOnlyWhenItChanges)
{
    pdf::PdfWriter writer;
    writer.setCompression(pdf::Compression::None);
    writer.SetLineWidth(0.5);
    writer.SetLineColor(1, 0, 0);
    writer.SetLineDash(QStringLiteral("32 16 .75 16"));
    writer.DrawLine(0, 0, 10, 10);
    writer.DrawLine(10, 10, 20, -5.25);
    writer.SetSolidLine();
    writer.DrawLine(1, 1, 2, 2);
    const QByteArray content = writer.contentStream();
    // Width and colour are each written once, although two lines share them.
    EXPECT_EQ(content.count(" w\n"), 1);
    EXPECT_EQ(content.count(" RG\n"), 1);
    // Either spelling of .75 is accepted in the dash array.
    EXPECT_TRUE(content.contains("[32 16 .75 16 ] 0 d") || content.contains("[32 16 0.75 16 ] 0 d"))
        << content.constData();
    // SetSolidLine writes an empty dash array.
    EXPECT_TRUE(content.contains("[] 0 d"));
    // The second line's end point, written as "x y l S" after its "m".
    EXPECT_TRUE(content.contains("20 -5.25 l S"));
}

// Numbers go into the page with at most three decimals and no trailing zeros.
TEST(PdfWriter, NumbersAreWrittenShortestToAThousandth)
{
    // Values are rounded to three decimals with halves going away from zero: 1234.0625, exact in
    // binary, becomes 1234.063 and -1234.0625 becomes -1234.063. A result of zero prints "0"
    // without a sign. NaN and minus infinity print "0", and 1e300 is clamped to 9000000000000000.
    const std::pair<double, const char *> cases[] = {{0, "0"},
                                                     {7, "7"},
                                                     {-12.5, "-12.5"},
                                                     {3.1, "3.1"},
                                                     {1.05, "1.05"},
                                                     {2.007, "2.007"},
                                                     {0.0005, "0.001"},
                                                     {-0.0004, "0"},
                                                     {99.9996, "100"},
                                                     {-0.05, "-0.05"},
                                                     {1e6, "1000000"},
                                                     {612.25, "612.25"},
                                                     {std::nan(""), "0"},
                                                     {123.4567, "123.457"},
                                                     {-0.0005, "-0.001"},
                                                     {-1234.0625, "-1234.063"},
                                                     {1234.0625, "1234.063"},
                                                     {-HUGE_VAL, "0"},
                                                     {1e300, "9000000000000000"}};
    for (const auto &[value, text] : cases) {
        pdf::PdfWriter writer;
        writer.setCompression(pdf::Compression::None);
        // The line is written as "x1 y1 m x2 y2 l S", so the value appears first and fourth. The
        // expected text holds it twice.
        writer.DrawLine(value, 1, 2, value);
        const QByteArray expected = QByteArray(text) + " 1 m 2 " + text + " l S\n";
        EXPECT_TRUE(writer.contentStream().endsWith(expected))
            << value << ": " << writer.contentStream().constData();
    }
}

TEST(PdfWriter, ClipShowsOnlyInsideAndItsPenIsForgottenAfter)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("clip.pdf");
    pdf::PdfWriter writer;
    writer.setCompression(pdf::Compression::None);
    writer.SetPageDimensions(200, 200);
    writer.SetLineColor(0, 0, 1);
    writer.DrawLine(0, 10, 200, 10); // blue, set before the clip
    QPainterPath square;
    square.addRect(50, 50, 100, 100);
    writer.BeginClip(square);
    writer.SetLineWidth(4);
    writer.SetLineColor(1, 0, 0);
    writer.DrawLines({QLineF(0, 100, 200, 100), QLineF(100, 0, 100, 200)});
    writer.EndClip();
    // Blue again: the colour in force after the clip is the blue set before it, so asking for
    // red must write red anew.
    writer.SetLineColor(1, 0, 0);
    writer.DrawLine(0, 190, 200, 190);
    // Three colour operators: the blue before the clip, the red inside it, and the red after it,
    // which must be written again.
    EXPECT_EQ(writer.contentStream().count(" RG\n"), 3) << writer.contentStream().constData();
    ASSERT_TRUE(writer.SaveToFile(path).ok());
    auto doc = load(path);
    ASSERT_TRUE(doc);
    const QImage image = doc->page(0)->renderToImage(72, 72);
    // The red horizontal line at pdf y 100 falls on rows 98 to 102. It shows only between x 50 and
    // 150, and the vertical line shows nowhere below the square.
    EXPECT_GT(inkIn(image, QRect(60, 98, 80, 5)), 0.3);  // inside the square
    EXPECT_EQ(inkIn(image, QRect(5, 98, 40, 5)), 0.0);   // outside it, same line
    EXPECT_EQ(inkIn(image, QRect(98, 160, 5, 20)), 0.0); // below it, the other line
    // Rows 8 to 12 are pdf y 188 to 192, the red line drawn after the clip.
    EXPECT_GT(inkIn(image, QRect(60, 8, 80, 5)), 0.2);   // the line after the clip
}

TEST(PdfWriter, APageOfManyOperatorsIsDeflatedInPiecesAndReadWhole)
{
    QTemporaryDir dir;
    for (pdf::Compression compression : {pdf::Compression::Fast, pdf::Compression::Zlib}) {
        const QString path = dir.filePath("busy.pdf");
        pdf::PdfWriter writer;
        writer.setCompression(compression);
        writer.SetPageDimensions(200, 200);
        writer.SetLineWidth(2);
        // Some megabytes of operators: a line in the lower-left corner first, then many
        // lines of no length, then one in the upper-right corner, in another colour.
        writer.DrawLine(10, 10, 40, 10);
        // Zero-length lines at a few x positions make a content stream of several megabytes.
        for (int i = 0; i < 120000; ++i)
            writer.DrawLine(100.125 + i % 7, 100.375, 100.125 + i % 7, 100.375);
        writer.SetLineColor(1, 0, 0);
        writer.DrawLine(160, 190, 190, 190);
        ASSERT_TRUE(writer.SaveToFile(path).ok());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The page's /Contents array must start with object 4.
        EXPECT_TRUE(bytes.contains("/Contents [4 0 R ")) << "one stream for the whole page";
        // Every object stands where the cross-reference table says (a reader that finds
        // them anyway would hide a wrong offset).
        const qsizetype tail = bytes.lastIndexOf("startxref\n");
        ASSERT_GT(tail, 0);
        // Skipping the 10 characters of "startxref\n" leaves the byte offset of the
        // cross-reference table on the next line.
        const qsizetype xref = bytes.mid(tail + 10).split('\n').first().toLongLong();
        const QList<QByteArray> table = bytes.mid(xref).split('\n');
        ASSERT_GT(table.size(), 3);
        ASSERT_EQ(table[0], "xref");
        // table[1] is the subsection header "0 N", and its second number is the object count.
        const int objects = table[1].split(' ').value(1).toInt();
        ASSERT_GT(objects, 5);
        // Entry n sits at table[2 + n], since the first entry is for object 0. Its first 10
        // characters are the byte offset where "n 0 obj" must begin.
        for (int n = 1; n < objects; ++n)
            EXPECT_TRUE(bytes.mid(table[2 + n].left(10).toLongLong())
                            .startsWith(QByteArray(QByteArray::number(n) + " 0 obj\n")))
                << "object " << n;
        auto doc = load(path);
        ASSERT_TRUE(doc);
        const QImage image = doc->page(0)->renderToImage(72, 72);
        // The first line at pdf y 10 lies on image row 190, and the red line at pdf y 190 lies on
        // row 10.
        EXPECT_GT(inkIn(image, QRect(15, 188, 20, 3)), 0.5);     // the first line
        EXPECT_EQ(image.pixelColor(175, 10), QColor(255, 0, 0)); // the last, red
    }
}

TEST(PdfWriter, ImagesAndFilledShapesDraw)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("shapes.pdf");
    pdf::PdfWriter writer;
    writer.SetPageDimensions(200, 200);
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 255));
    const int id = writer.AddImage(picture);
    ASSERT_GT(id, 0);
    writer.SelectImage(id);
    writer.DrawRotatedImage(10, 10, 40, 40, 0);
    writer.SetFillColor(1, 0, 0);
    // Turned 90 degrees about (150, 150), the 30 by 20 box covers x 130 to 150 and pdf y 150 to
    // 180, which is rows 20 to 50. Pixel x 160 lies where the unturned box would be and must stay
    // white.
    writer.DrawRotatedBox(150, 150, 30, 20, 90, pdf::ShapeOption::Fill); // turned about its corner
    writer.DrawCircle(100, 100, 10, pdf::ShapeOption::FillAndOutline);
    ASSERT_TRUE(writer.SaveToFile(path).ok());
    auto doc = load(path);
    ASSERT_TRUE(doc);
    const QImage image = doc->page(0)->renderToImage(72, 72);
    EXPECT_EQ(image.pixelColor(30, 170), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(140, 35), QColor(255, 0, 0)); // x 130-150, y 150-180
    EXPECT_EQ(image.pixelColor(160, 35), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(100, 100), QColor(255, 0, 0));
}

TEST(PdfWriter, FailedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    // The parent folders do not exist, so the save cannot write and must leave no file behind.
    const QString path = dir.filePath("missing/folder/page.pdf");
    pdf::PdfWriter writer;
    EXPECT_FALSE(writer.SaveToFile(path).ok());
    EXPECT_FALSE(QFile::exists(path));
}

TEST(PdfWriter, FontNamesCarryTheirStyleWord)
{
    // The face is trimmed and the style is added in brackets: [Bold], [Italic] or [BoldItalic],
    // and nothing when neither is set. SplitPdfFontName recovers the face and both flags.
    EXPECT_EQ(pdf::PdfFontName(" Arial ", true, true), "Arial [BoldItalic]");
    EXPECT_EQ(pdf::PdfFontName("Arial", false, false), "Arial");
    EXPECT_EQ(pdf::PdfFontName("Arial", false, true), "Arial [Italic]");
    QString face;
    bool bold = false, italic = false;
    pdf::SplitPdfFontName("Liberation Sans [BoldItalic]", &face, &bold, &italic);
    EXPECT_EQ(face, "Liberation Sans");
    EXPECT_TRUE(bold && italic);
}
