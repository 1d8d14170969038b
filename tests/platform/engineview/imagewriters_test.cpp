// GIF and EMF output: GIF files read back through Qt, EMF records parsed byte by byte, and
// image files written through a temporary name.
#include "platform/engine/emfwriter.h"
#include "platform/engine/gifwriter.h"
#include "platform/engine/output.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// The "gif" format is named explicitly rather than guessed from the bytes; the result is converted
// to ARGB32 so it compares with samePixels, and a failed decode yields a null image that fails the
// size check there.
QImage readGif(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

// A plan-like picture: white paper, thin lines and a filled box in a few flat colours.
QImage drawing()
{
    // QPainter leaves antialiasing off by default, so the picture holds only five flat colours:
    // white, red, blue, the green box and the near-black line, which the table-size check relies
    // on.
    QImage image(41, 29, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::red, 1));
    p.drawLine(0, 0, 40, 28);
    p.setPen(QPen(Qt::blue, 1));
    p.drawRect(3, 3, 20, 10);
    p.fillRect(25, 15, 8, 6, QColor(10, 200, 30));
    p.setPen(QPen(QColor(12, 13, 14), 1));
    p.drawLine(0, 28, 40, 20);
    return image;
}

// Pixels equal; wholly transparent ones only need to stay transparent.
::testing::AssertionResult samePixels(const QImage &expected, const QImage &actual)
{
    // A null decoded image also ends here, because its size is 0 x 0.
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height();
    const QImage want = expected.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x) {
            const QRgb a = want.pixel(x, y), b = actual.pixel(x, y);
            // Where the expected pixel is fully transparent, only the alpha of the decoded pixel
            // is checked, because a transparent GIF pixel keeps no colour; every other pixel must
            // match in all four channels.
            if (qAlpha(a) == 0 ? qAlpha(b) != 0 : a != b)
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << ": " << std::hex << a << " read as " << b;
        }
    return ::testing::AssertionSuccess();
}

// Little-endian reads at a byte offset without bounds checks; the record walk below asserts the
// bytes exist before the fixed offsets are read.
quint32 u32(const QByteArray &b, qint64 at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}
qint32 i32(const QByteArray &b, qint64 at)
{
    return qFromLittleEndian<qint32>(b.constData() + at);
}
quint16 u16(const QByteArray &b, qint64 at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

} // namespace

TEST(GifWriter, FewColourDrawingReadsBackExactly)
{
    const QImage image = drawing();
    const QByteArray gif = EncodeGif(image);
    ASSERT_TRUE(gif.startsWith("GIF89a"));
    EXPECT_EQ(gif.back(), ';') << "trailer";
    // Five colours: a table of eight entries.
    EXPECT_EQ(uchar(gif[10]) & 0x87, 0x82);
    EXPECT_TRUE(samePixels(image, readGif(gif)));
}

TEST(GifWriter, PhotoLikeGradientIsReducedToCloseColours)
{
    // Red spans 0..255 across the width (x = 95 gives 255), green steps by 4 down the rows, and
    // blue wraps on x + y. This gives far more than 256 colours, so the encoder must reduce them.
    QImage image(96, 64, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / 95, y * 4, (x + y) % 256));
    const QImage back = readGif(EncodeGif(image));
    ASSERT_EQ(back.size(), image.size());
    // worst keeps the largest single-channel error seen over all pixels.
    int worst = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb a = image.pixel(x, y), b = back.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_LE(worst, 32) << "each channel within half a step of the colour cube";
}

TEST(GifWriter, CompressionEdgeCasesRoundTrip)
{
    // The fixed seed 7 makes every run produce the same noise. Index i from 0 to colours - 1 maps
    // to its own RGB value. With transparency, index 0 becomes fully transparent, so 256 indices
    // give 255 opaque colours plus a transparent one.
    auto noise = [](int w, int h, int colours, bool transparent) {
        QImage image(w, h, QImage::Format_ARGB32);
        QRandomGenerator random(7);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int i = int(random.bounded(colours));
                image.setPixel(x, y,
                               transparent && i == 0 ? qRgba(0, 0, 0, 0)
                                                     : qRgb(i, 255 - i, (i * 37) % 256));
            }
        return image;
    };
    QImage one(1, 1, QImage::Format_RGB32);
    one.fill(QColor(1, 2, 3));
    // A single colour over 200,000 pixels gives the longest possible runs for the compressor.
    QImage flat(500, 400, QImage::Format_RGB32);
    flat.fill(QColor(200, 100, 50));
    // Alternating black and white by the parity of x + y, so no two neighbours in a row are equal.
    QImage checker(17, 9, QImage::Format_RGB32);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 17; ++x)
            checker.setPixel(x, y, (x + y) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    struct Case
    {
        const char *name;
        QImage image;
    } cases[] = {
        {"1x1", one},
        {"one colour, long runs", flat},
        {"two colours", checker},
        {"three colours", noise(33, 21, 3, false)},
        {"transparent pixels", noise(40, 40, 5, true)},
        {"256 colours of noise fill the code table", noise(300, 300, 256, false)},
        {"255 colours and transparency", noise(200, 150, 256, true)},
    };
    // ASSERT_FALSE on an empty result stops the case before decoding, so an encoder failure is not
    // reported as a pixel mismatch.
    for (const Case &c : cases) {
        const QByteArray gif = EncodeGif(c.image);
        ASSERT_FALSE(gif.isEmpty()) << c.name;
        EXPECT_TRUE(samePixels(c.image, readGif(gif))) << c.name;
    }
    // Noise packs to about a byte a pixel; a table never cleared would not grow past 12 bits
    // and reading back would fail above.
    EXPECT_LT(EncodeGif(flat).size(), 2000) << "long runs compress";
    // A null image and one a pixel wider than MaxGifSide both encode to no bytes at all.
    EXPECT_TRUE(EncodeGif(QImage()).isEmpty());
    EXPECT_TRUE(EncodeGif(QImage(MaxGifSide + 1, 1, QImage::Format_RGB32)).isEmpty());
}

TEST(EmfWriter, RecordsHeaderAndBitmapAreConsistent)
{
    QImage image(3, 2, QImage::Format_RGB32);
    const QRgb colours[2][3] = {{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)},
                                {qRgb(1, 2, 3), qRgb(250, 251, 252), qRgb(128, 64, 32)}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.setPixel(x, y, colours[y][x]);
    // 254 dpi makes one pixel exactly 0.1 mm (25.4 mm per inch / 254), so the frame sizes below
    // come out as whole hundredths of a millimetre.
    const QByteArray emf = EncodeEmf(image, 254);
    ASSERT_GE(emf.size(), 108);
    EXPECT_EQ(emf.size() % 4, 0);

    // Walk the records by their sizes.
    std::vector<quint32> types;
    std::vector<qint64> starts;
    // Each record starts with a 4-byte type and a 4-byte size. A size below 8 would stop the walk
    // from advancing, and one not a multiple of 4 would misalign the next record; the walk must
    // land exactly on the end of the data.
    for (qint64 at = 0; at < emf.size();) {
        ASSERT_LE(at + 8, emf.size());
        const quint32 size = u32(emf, at + 4);
        ASSERT_GE(size, 8u);
        ASSERT_EQ(size % 4, 0u);
        types.push_back(u32(emf, at));
        starts.push_back(at);
        at += size;
        ASSERT_LE(at, emf.size());
    }
    // Three records, in the order header, StretchDIBits and end, as the comments below name them.
    ASSERT_EQ(types, (std::vector<quint32>{1, 81, 14}));

    // Header: bounds, frame in 0.01 mm (3 x 2 pixels at 254 dpi = 0.3 x 0.2 mm).
    EXPECT_EQ(i32(emf, 8), 0);
    EXPECT_EQ(i32(emf, 16), 2);
    EXPECT_EQ(i32(emf, 20), 1);
    EXPECT_EQ(i32(emf, 32), 29);
    EXPECT_EQ(i32(emf, 36), 19);
    EXPECT_EQ(u32(emf, 40), 0x464D4520u);
    EXPECT_EQ(u32(emf, 44), 0x10000u);
    // The header records the whole file size and the record count, three.
    EXPECT_EQ(u32(emf, 48), quint32(emf.size()));
    EXPECT_EQ(u32(emf, 52), 3u);
    EXPECT_EQ(u16(emf, 56), 1);
    // Reference device: pixels per millimetre as the resolution.
    EXPECT_NEAR(double(i32(emf, 72)) / i32(emf, 80), 10.0, 1e-9);
    EXPECT_NEAR(double(i32(emf, 76)) / i32(emf, 84), 10.0, 1e-9);

    // StretchDIBits: copy of the whole source, the bitmap after the record's fields.
    const qint64 s = starts[1];
    EXPECT_EQ(i32(emf, s + 40), 3) << "source width";
    EXPECT_EQ(i32(emf, s + 44), 2) << "source height";
    const quint32 offBmi = u32(emf, s + 48), cbBmi = u32(emf, s + 52);
    const quint32 offBits = u32(emf, s + 56), cbBits = u32(emf, s + 60);
    EXPECT_EQ(u32(emf, s + 64), 0u) << "DIB_RGB_COLORS";
    EXPECT_EQ(u32(emf, s + 68), 0x00CC0020u) << "SRCCOPY";
    EXPECT_EQ(i32(emf, s + 72), 3);
    EXPECT_EQ(i32(emf, s + 76), 2);
    ASSERT_EQ(cbBmi, 40u);
    // A row of 3 pixels at 3 bytes each is 9 bytes, padded to the next multiple of 4, 12; two rows
    // make 24.
    ASSERT_EQ(cbBits, 12u * 2) << "rows of 9 bytes padded to 12";
    // The pixel data must lie wholly inside its record's own size.
    ASSERT_LE(offBits + cbBits, u32(emf, s + 4));
    const qint64 bmi = s + offBmi;
    EXPECT_EQ(u32(emf, bmi), 40u);
    EXPECT_EQ(i32(emf, bmi + 4), 3);
    EXPECT_EQ(i32(emf, bmi + 8), 2) << "positive: rows from the bottom";
    EXPECT_EQ(u16(emf, bmi + 12), 1);
    // 24 bits per pixel with compression 0, so the rows below are plain triples.
    EXPECT_EQ(u16(emf, bmi + 14), 24);
    EXPECT_EQ(u32(emf, bmi + 16), 0u);
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 3; ++x) {
            const qint64 p = s + offBits + row * 12 + x * 3;
            // Because the height is positive, the first stored row is the image's bottom row,
            // hence colours[1 - row].
            const QRgb want = colours[1 - row][x];
            // Each pixel is stored blue, green, red, so byte p + 2 is red.
            EXPECT_EQ(qRgb(uchar(emf[p + 2]), uchar(emf[p + 1]), uchar(emf[p])), want)
                << "row " << row << " x " << x;
        }

    // The end record closes the file.
    const qint64 e = starts[2];
    // The end record is 20 bytes long and repeats its size at offset 16; it must finish exactly at
    // the end of the file.
    EXPECT_EQ(u32(emf, e + 4), 20u);
    EXPECT_EQ(u32(emf, e + 16), 20u);
    EXPECT_EQ(e + 20, emf.size());

    EXPECT_TRUE(EncodeEmf(QImage(), 96).isEmpty());
    // A resolution of 0 must encode byte for byte the same as 96.
    EXPECT_EQ(EncodeEmf(image, 0), EncodeEmf(image, 96)) << "an unusable resolution is 96";
}

TEST(EmfWriter, TransparentPartsAreLaidOnWhite)
{
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QByteArray emf = EncodeEmf(image, 96);
    // The bitmap record follows the header at byte 108; its offset to the pixel bits sits 56 bytes
    // into that record. The single transparent pixel must come out as white in all three bytes.
    const qint64 bits = 108 + u32(emf, 108 + 56);
    EXPECT_EQ(uchar(emf[bits]), 255);
    EXPECT_EQ(uchar(emf[bits + 1]), 255);
    EXPECT_EQ(uchar(emf[bits + 2]), 255);
}

TEST(WriteImageFile, WritesGifAndEmfAndKeepsTheOldFileOnFailure)
{
    QTemporaryDir dir;
    const QImage image = drawing();
    // The uppercase ending ".GIF" must still select the GIF writer.
    const QString gifPath = dir.filePath("plan.GIF");
    ASSERT_TRUE(WriteImageFile(image, gifPath).ok());
    EXPECT_TRUE(samePixels(image, QImage(gifPath).convertToFormat(QImage::Format_ARGB32)));

    const QString emfPath = dir.filePath("plan.emf");
    ASSERT_TRUE(WriteImageFile(image, emfPath).ok());
    QFile emf(emfPath);
    ASSERT_TRUE(emf.open(QIODevice::ReadOnly));
    // Without a resolution argument the file equals an encoding at 96 dpi; the call below with 300
    // as the fourth argument must equal an encoding at 300.
    EXPECT_EQ(emf.readAll(), EncodeEmf(image, 96)) << "96 dpi unless told";
    emf.close();
    ASSERT_TRUE(WriteImageFile(image, emfPath, 100, 300).ok());
    ASSERT_TRUE(emf.open(QIODevice::ReadOnly));
    EXPECT_EQ(emf.readAll(), EncodeEmf(image, 300));
    emf.close();

    // Failures: nothing is written and an existing file keeps its content.
    const QString keep = dir.filePath("keep.gif");
    {
        QFile f(keep);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // An image too wide for GIF fails, and the message names the file.
    ErrorResult r = WriteImageFile(QImage(MaxGifSide + 1, 2, QImage::Format_RGB32), keep);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.ErrorText.contains("keep.gif")) << r.ErrorText.toStdString();
    // A null image fails too; after both failures keep.gif still holds "old".
    r = WriteImageFile(QImage(), keep);
    EXPECT_FALSE(r.ok());
    QFile f(keep);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
    // Missing folders fail for both the GIF and EMF paths, and each message contains the relative
    // name.
    for (const char *name : {"no/such/folder/a.gif", "no/such/folder/a.emf"}) {
        r = WriteImageFile(image, dir.filePath(name));
        EXPECT_FALSE(r.ok()) << name;
        EXPECT_TRUE(r.ErrorText.contains(name)) << name << ": " << r.ErrorText.toStdString();
    }
}
