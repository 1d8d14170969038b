// Figure colours: palette index, by layer, by block or RGB, and their texts.
#include "platform/engine/enginetypes.h"

#include "platform/engine/binarystream.h"

#include <QRegularExpression>

namespace engine {

// 256 gives the by-block colour; any other value is clamped into the palette, so -5 becomes index
// 0 and 300 becomes 255.
FigureColor FigureColor::fromIndex(int index)
{
    if (index == ByBlockIndex)
        return byBlock();
    return FigureColor(Mode::Index, qBound(0, index, 255), 0);
}

// The alpha byte is forced to opaque, so two colours with the same red, green and blue compare
// equal whatever alpha they came with.
FigureColor FigureColor::fromRgb(QRgb rgb)
{
    return FigureColor(Mode::Rgb, -1, rgb | 0xff000000u);
}

// By layer falls to the default branch with RGB, so both give -1.
int FigureColor::ColorIndex() const
{
    switch (m_mode) {
    case Mode::Index:
        return m_index;
    case Mode::ByBlock:
        return ByBlockIndex;
    default:
        return -1;
    }
}

QString FigureColor::text() const
{
    switch (m_mode) {
    case Mode::Index:
        return QString::number(m_index);
    case Mode::ByLayer:
        return QStringLiteral("BYLAYER");
    case Mode::ByBlock:
        return QStringLiteral("BYBLOCK");
    case Mode::Rgb:
        return QStringLiteral("(%1,%2,%3)").arg(qRed(m_rgb)).arg(qGreen(m_rgb)).arg(qBlue(m_rgb));
    }
    return {};
}

// Tried in order: the two keywords in any case, then a whole number 0-256 (256 meaning by block),
// then "(r,g,b)" with spaces allowed around each part; " ( 12, 0 ,255 ) " parses, "-1" and
// "(300,0,0)" do not.
bool FigureColor::setText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("BYLAYER"), Qt::CaseInsensitive) == 0) {
        *this = byLayer();
        return true;
    }
    if (t.compare(QLatin1String("BYBLOCK"), Qt::CaseInsensitive) == 0) {
        *this = byBlock();
        return true;
    }
    bool ok = false;
    const int index = t.toInt(&ok);
    if (ok) {
        if (index < 0 || index > ByBlockIndex)
            return false;
        *this = fromIndex(index);
        return true;
    }
    static const QRegularExpression rgbText(
        QStringLiteral(R"(^\(\s*(\d{1,3})\s*,\s*(\d{1,3})\s*,\s*(\d{1,3})\s*\)$)"));
    const auto m = rgbText.match(t);
    if (!m.hasMatch())
        return false;
    const int r = m.captured(1).toInt(), g = m.captured(2).toInt(), b = m.captured(3).toInt();
    if (r > 255 || g > 255 || b > 255)
        return false;
    *this = fromRgb(qRgb(r, g, b));
    return true;
}

// Always nine bytes: mode, index (-1 for RGB and by layer) and the RGB value, which readColor
// takes back in the same order.
void writeColor(BinaryWriter &out, const FigureColor &c)
{
    out.u8(uint8_t(c.mode()));
    out.i32(c.ColorIndex());
    out.u32(c.rgb());
}

// All three parts are read before the mode is looked at, so the reader always advances nine bytes;
// an index outside 0-255 or an unknown mode marks the reader failed.
FigureColor readColor(BinaryReader &in)
{
    const auto mode = in.u8();
    const int index = in.i32();
    const QRgb rgb = in.u32();
    switch (FigureColor::Mode(mode)) {
    case FigureColor::Mode::Index:
        if (index < 0 || index > 255)
            in.fail();
        return FigureColor::fromIndex(index);
    case FigureColor::Mode::ByLayer:
        return FigureColor::byLayer();
    case FigureColor::Mode::ByBlock:
        return FigureColor::byBlock();
    case FigureColor::Mode::Rgb:
        return FigureColor::fromRgb(rgb);
    }
    in.fail();
    return {};
}

} // namespace engine
