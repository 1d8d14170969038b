// The 256-entry indexed palette of a drawing: index <-> RGB, entry 0 the background.
#pragma once

#include <QColor>
#include <QString>
#include <array>

namespace engine {

class Palette
{
public:
    static constexpr int Size = 256;
    Palette(); // engine defaults: 0 white background, 1 red .. 7 black, 255 white

    QRgb rgb(int index) const; // out-of-range indexes give black
    QColor color(int index) const { return QColor::fromRgb(rgb(index)); }
    bool setRgb(int index, int r, int g, int b); // false for a bad index or component
    bool setRgb(int index, QRgb rgb);

    // Background (entry 0) as the text "(r,g,b)".
    QString backgroundText() const;
    bool setBackgroundText(const QString &text);

    // The index of an exact RGB match, else -1.
    int indexOf(QRgb rgb) const;

    const std::array<QRgb, Size> &entries() const { return m_entries; }
    friend bool operator==(const Palette &, const Palette &) = default;

private:
    std::array<QRgb, Size> m_entries{};
};

} // namespace engine
