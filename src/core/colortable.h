// The program's user-interface colour table and the palette set-up of drawing-engine views.
#pragma once

#include "platform/engine/palette.h"

#include <QColor>
#include <QPalette>
#include <QRgb>
#include <QString>
#include <array>
#include <cstdint>

class QWidget;

constexpr int ColorTableSize = 50;

// A colour value is an RGB colour (red + 256 x green + 65536 x blue) or, with the high bit set,
// a reference to a system colour by its number below.
namespace SystemColor {
constexpr int32_t Highlight = 13;
constexpr int32_t HighlightText = 14;
constexpr int32_t ButtonFace = 15;
constexpr int32_t GrayText = 17;
constexpr int32_t ButtonText = 18;
} // namespace SystemColor

constexpr int32_t SystemColorReference(int32_t number)
{
    return static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(number));
}

constexpr int32_t RgbValue(int red, int green, int blue)
{
    return red + 256 * green + 65536 * blue;
}

// The table itself: 50 entries, filled once by BuildColorTable; unset entries hold 0 (black).
std::array<int32_t, ColorTableSize> &ColorTable();

// Fills ColorTable from the current system colours and fixed values, then lets ShowMessage use
// the program's own message window.
void BuildColorTable();

// Gives a text role of a palette its colour for an enabled control, in active and inactive
// windows, and leaves the disabled colour as the style has it: a disabled button or field in
// the program's text colour would look as if it could be used.
void SetEnabledTextColor(QPalette &palette, QPalette::ColorRole role, const QColor &colour);

// Gives a control a colour table entry for one role: a background (Window) is filled, a text
// colour is set for the enabled control (SetEnabledTextColor).
void SetControlColor(QWidget *control, int entry, QPalette::ColorRole role);

// A value of 0 or more is returned as it is; a system colour reference gives that system
// colour's current RGB value.
int32_t SystemColorToRgb(int32_t colour);

void SplitRgb(int32_t colour, int32_t &red, int32_t &green, int32_t &blue);

// Conversions between colour values and Qt colours.
QColor ColorFromValue(int32_t colour);
int32_t ValueFromColor(const QColor &colour);
// The colour of a table entry (system references resolved now); black for a bad index.
QColor ColorTableColor(int index);

// The text an engine palette takes for its background entry: "(r,g,b)".
QString BackColorText(int32_t rgb);

// What the palette routines need of a drawing-engine view: a palette of 256 indexed entries
// whose entry 0 is the background and takes its colour as text.
class EnginePalette
{
public:
    virtual ~EnginePalette() = default;
    // Sets one entry; false when the view refused it.
    virtual bool setPaletteEntry(int index, int red, int green, int blue) = 0;
    // RGB of an entry (qRgb form).
    virtual QRgb paletteEntry(int index) const = 0;
    // Sets entry 0 from its text form "(r,g,b)"; false when the text was refused.
    virtual bool setBackgroundText(const QString &text) = 0;
};

// A plain 256-entry palette, for views that keep their palette as data.
class PaletteArray : public EnginePalette
{
public:
    PaletteArray();
    bool setPaletteEntry(int index, int red, int green, int blue) override;
    QRgb paletteEntry(int index) const override;
    bool setBackgroundText(const QString &text) override;
    std::array<QRgb, 256> Entries{};
};

// Parses "(r,g,b)" with each part 0..255; false for any other text.
bool ParseBackColorText(const QString &text, int &red, int &green, int &blue);

// The program's fixed palette entries (grey ramp, white, canvas background in 254), as
// engine::ProgramPalette holds them.
void SetVectorDrawPalette(EnginePalette &view);
// The canvas background (ColorTable entry 5) as RGB.
QRgb CanvasBackgroundRgb();
// The palette every view of the program has and every output draws with
// (engine/colours.h): the one to resolve colours with where no view is at hand.
engine::Palette ProgramEnginePalette();
void SetVectorDrawBackColor(EnginePalette &view, int32_t colour);
void SetViewerBackColorFromPalette(EnginePalette &view, int paletteIndex);

namespace engine {
class DrawingView;
}

// The palette of an engine view, for the routines above.
class ViewPalette : public EnginePalette
{
public:
    explicit ViewPalette(engine::DrawingView &view) : m_view(view) {}
    bool setPaletteEntry(int index, int red, int green, int blue) override;
    QRgb paletteEntry(int index) const override;
    bool setBackgroundText(const QString &text) override;

private:
    engine::DrawingView &m_view;
};
