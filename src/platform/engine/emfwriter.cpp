// EMF output: the header, a StretchDIBits record and the end record, all little-endian.
#include "platform/engine/emfwriter.h"

#include <QPainter>
#include <QtEndian>
#include <cmath>

namespace engine {

namespace {

constexpr quint32 EmfSignature = 0x464D4520; // " EMF"
constexpr quint32 EmfVersion = 0x10000;
constexpr int HeaderSize = 108;      // with the pixel format and micrometre extensions
constexpr int StretchFixedSize = 80; // the record before its bitmap header
constexpr int BitmapHeaderSize = 40; // BITMAPINFOHEADER
constexpr int EofSize = 20;
constexpr quint32 SrcCopy = 0x00CC0020;
constexpr quint32 DibRgbColors = 0;
// The reference device: ten inches square at the picture's resolution.
constexpr int ReferenceMillimetres = 254;

class Writer
{
public:
    explicit Writer(QByteArray &out) : out_(out) {}
    void u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        out_.append(b, 4);
    }
    void i32(qint32 v) { u32(quint32(v)); }
    void u16(quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        out_.append(b, 2);
    }
    void rect(qint32 left, qint32 top, qint32 right, qint32 bottom)
    {
        i32(left);
        i32(top);
        i32(right);
        i32(bottom);
    }

private:
    QByteArray &out_;
};

} // namespace

QByteArray EncodeEmf(const QImage &image, double dpi)
{
    if (image.isNull())
        return {};
    if (!(dpi > 0) || !std::isfinite(dpi))
        dpi = 96;
    const qint64 w = image.width(), h = image.height();
    const qint64 stride = (w * 3 + 3) / 4 * 4;
    const qint64 bitsSize = stride * h;
    const qint64 stretchSize = StretchFixedSize + BitmapHeaderSize + bitsSize;
    const qint64 total = HeaderSize + stretchSize + EofSize;
    // Sizes are 32-bit in the file; a QByteArray holds a little less than 2 GiB.
    if (total > qint64(0x7fff0000))
        return {};

    // 24 bits have no alpha: the picture as it would look on paper.
    QImage rgb(image.size(), QImage::Format_RGB32);
    rgb.fill(Qt::white);
    {
        QPainter painter(&rgb);
        painter.drawImage(0, 0, image);
    }

    const auto dpiRound = [](double v) { return qint32(std::lround(v)); };
    // Frame in 0.01 mm, inclusive like the bounds.
    const qint32 frameRight = std::max(0, dpiRound(w * 2540.0 / dpi) - 1);
    const qint32 frameBottom = std::max(0, dpiRound(h * 2540.0 / dpi) - 1);
    const qint32 refPixels = std::max(1, dpiRound(dpi * 10));

    QByteArray out;
    out.reserve(int(total));
    Writer put(out);

    // EMR_HEADER
    put.u32(EmfRecord::Header);
    put.u32(HeaderSize);
    put.rect(0, 0, qint32(w - 1), qint32(h - 1)); // bounds, device units
    put.rect(0, 0, frameRight, frameBottom);      // frame, 0.01 mm
    put.u32(EmfSignature);
    put.u32(EmfVersion);
    put.u32(quint32(total));
    put.u32(3); // records
    put.u16(1); // handles: the metafile's own
    put.u16(0); // reserved
    put.u32(0); // description length
    put.u32(0); // description offset
    put.u32(0); // palette entries
    put.i32(refPixels);
    put.i32(refPixels);
    put.i32(ReferenceMillimetres);
    put.i32(ReferenceMillimetres);
    put.u32(0); // pixel format size
    put.u32(0); // pixel format offset
    put.u32(0); // not OpenGL
    put.i32(ReferenceMillimetres * 1000);
    put.i32(ReferenceMillimetres * 1000);

    // EMR_STRETCHDIBITS
    put.u32(EmfRecord::StretchDIBits);
    put.u32(quint32(stretchSize));
    put.rect(0, 0, qint32(w - 1), qint32(h - 1));
    put.i32(0); // destination x, y
    put.i32(0);
    put.i32(0); // source x, y
    put.i32(0);
    put.i32(qint32(w)); // source width, height
    put.i32(qint32(h));
    put.u32(StretchFixedSize);                    // bitmap header offset
    put.u32(BitmapHeaderSize);                    // and size
    put.u32(StretchFixedSize + BitmapHeaderSize); // bits offset
    put.u32(quint32(bitsSize));                   // and size
    put.u32(DibRgbColors);
    put.u32(SrcCopy);
    put.i32(qint32(w)); // destination width, height
    put.i32(qint32(h));
    // BITMAPINFOHEADER: a positive height means rows from the bottom.
    const qint32 perMetre = dpiRound(dpi / 0.0254);
    put.u32(BitmapHeaderSize);
    put.i32(qint32(w));
    put.i32(qint32(h));
    put.u16(1);  // planes
    put.u16(24); // bits per pixel
    put.u32(0);  // BI_RGB
    put.u32(quint32(bitsSize));
    put.i32(perMetre);
    put.i32(perMetre);
    put.u32(0); // colours used
    put.u32(0); // colours important
    QByteArray row(int(stride), '\0');
    for (qint64 y = h - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(int(y)));
        for (qint64 x = 0; x < w; ++x) {
            row[int(x * 3)] = char(qBlue(line[x]));
            row[int(x * 3 + 1)] = char(qGreen(line[x]));
            row[int(x * 3 + 2)] = char(qRed(line[x]));
        }
        out.append(row);
    }

    // EMR_EOF
    put.u32(EmfRecord::Eof);
    put.u32(EofSize);
    put.u32(0);  // palette entries
    put.u32(16); // their offset
    put.u32(EofSize);
    return out;
}

} // namespace engine
