// The indexed palette with the engine's default colours.
#include "platform/engine/palette.h"

#include <QRegularExpression>

namespace engine {

Palette::Palette()
{
    // The classic first entries; 7 shows and prints as black on our white paper, 255 white.
    static const QRgb firstTen[10] = {qRgb(255, 255, 255), qRgb(255, 0, 0),   qRgb(255, 255, 0),
                                      qRgb(0, 255, 0),     qRgb(0, 255, 255), qRgb(0, 0, 255),
                                      qRgb(255, 0, 255),   qRgb(0, 0, 0),     qRgb(128, 128, 128),
                                      qRgb(192, 192, 192)};
    // Entries 0 to 9 come straight from the table above.
    for (int i = 0; i < 10; ++i)
        m_entries[i] = firstTen[i];
    // 10-249: a hue wheel in five shades; 250-254 a grey ramp; 255 white.
    for (int i = 10; i < 250; ++i) {
        // Each block of 10 indices shares a hue, 15 degrees apart: 10-19 is hue 0, and 240-249 is
        // hue 345.
        const int hue = ((i - 10) / 10) * 15;
        const int shade = (i - 10) % 10;
        // Pairs of shades step the value down by 40 (255, 215, 175, 135, 95), and odd shades use
        // half saturation. For example, 23 gives hue 15, value 215, saturation 127.
        const int value = 255 - (shade / 2) * 40;
        const int saturation = (shade % 2) ? 127 : 255;
        m_entries[i] = QColor::fromHsv(hue, saturation, value).rgb();
    }
    for (int i = 250; i < 255; ++i) {
        // The grey steps by 41, from 51 at 250 to 215 at 254.
        const int v = 51 + (i - 250) * 41;
        m_entries[i] = qRgb(v, v, v);
    }
    m_entries[255] = qRgb(255, 255, 255);
}

QRgb Palette::rgb(int index) const
{
    // An index outside the palette reads as black rather than failing.
    if (index < 0 || index >= Size)
        return qRgb(0, 0, 0);
    return m_entries[size_t(index)];
}

bool Palette::setRgb(int index, int r, int g, int b)
{
    if (index < 0 || index >= Size || r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255)
        return false;
    m_entries[size_t(index)] = qRgb(r, g, b);
    return true;
}

bool Palette::setRgb(int index, QRgb rgb)
{
    // Alpha is dropped: only the red, green and blue parts are stored.
    return setRgb(index, qRed(rgb), qGreen(rgb), qBlue(rgb));
}

QString Palette::backgroundText() const
{
    const QRgb c = m_entries[0];
    return QStringLiteral("(%1,%2,%3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

bool Palette::setBackgroundText(const QString &text)
{
    // Parentheses and spaces are optional, so "(10, 20, 30)" and "10,20,30" both match. Up to
    // three digits are taken, and setRgb then refuses values above 255, so "(300,0,0)" fails.
    static const QRegularExpression rgbText(
        QStringLiteral(R"(^\s*\(?\s*(\d{1,3})\s*,\s*(\d{1,3})\s*,\s*(\d{1,3})\s*\)?\s*$)"));
    const auto m = rgbText.match(text);
    if (!m.hasMatch())
        return false;
    return setRgb(0, m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

int Palette::indexOf(QRgb rgb) const
{
    // Alpha is ignored and the lowest matching index wins, so white is found as 0 rather than 255.
    for (int i = 0; i < Size; ++i)
        if ((m_entries[size_t(i)] & 0xffffff) == (rgb & 0xffffff))
            return i;
    return -1;
}

} // namespace engine
