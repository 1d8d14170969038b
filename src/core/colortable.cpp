// The program's user-interface colour table and the palette set-up of drawing-engine views.
#include "core/colortable.h"

#include "core/messagebox.h"
#include "platform/engine/colours.h"
#include "platform/engine/view.h"

#include <QApplication>
#include <QPalette>
#include <QStringList>
#include <QWidget>

namespace {

// Reads the application's current palette, so a system colour follows a palette change. Gray text
// is taken from the disabled Text role, and an unknown number gives black.
QColor CurrentSystemColor(int32_t number)
{
    const QPalette palette = QApplication::palette();
    switch (number) {
    case SystemColor::Highlight:
        return palette.color(QPalette::Active, QPalette::Highlight);
    case SystemColor::HighlightText:
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    case SystemColor::ButtonFace:
        return palette.color(QPalette::Active, QPalette::Button);
    case SystemColor::GrayText:
        return palette.color(QPalette::Disabled, QPalette::Text);
    case SystemColor::ButtonText:
        return palette.color(QPalette::Active, QPalette::ButtonText);
    default:
        return QColor(Qt::black);
    }
}

} // namespace

// All zeros until BuildColorTable runs; 0 reads as black.
std::array<int32_t, ColorTableSize> &ColorTable()
{
    static std::array<int32_t, ColorTableSize> table{};
    return table;
}

void BuildColorTable()
{
    auto &t = ColorTable();
    // Entries not set below stay 0, which ColorTableColor shows as black.
    t.fill(0);
    // Converted to RGB at once, so the entries filled from this keep the colour of this moment.
    const int32_t buttonFace = SystemColorToRgb(SystemColorReference(SystemColor::ButtonFace));
    const int32_t white = RgbValue(255, 255, 255);
    // Captured as RGB now: these keep the start-up colour of the system.
    for (int i : {0, 1, 4, 5, 14, 15, 25})
        t[i] = buttonFace;
    // References: these follow a later change of the system colours.
    t[2] = SystemColorReference(SystemColor::ButtonFace);
    t[3] = SystemColorReference(SystemColor::ButtonText);
    t[7] = SystemColorReference(SystemColor::GrayText);
    for (int i : {19, 23, 35})
        t[i] = SystemColorReference(SystemColor::Highlight);
    for (int i : {20, 24, 36})
        t[i] = SystemColorReference(SystemColor::HighlightText);
    t[40] = SystemColorReference(SystemColor::ButtonFace);
    t[41] = SystemColorReference(SystemColor::ButtonText);
    t[9] = RgbValue(100, 100, 100);
    t[10] = RgbValue(100, 130, 255);
    t[11] = white;
    t[12] = RgbValue(0, 0, 200);
    t[13] = RgbValue(255, 210, 210);
    t[16] = white;
    t[21] = white;
    t[26] = RgbValue(255, 255, 200);
    t[31] = white;
    t[32] = white;
    t[33] = RgbValue(250, 250, 250);
    SetUseOwnMessageBox(true);
}

// A value of 0 or more is already RGB. A negative one is a system reference: clearing the sign bit
// leaves the system-colour number for CurrentSystemColor.
int32_t SystemColorToRgb(int32_t colour)
{
    if (colour >= 0)
        return colour;
    return ValueFromColor(CurrentSystemColor(colour & 0x7FFFFFFF));
}

void SplitRgb(int32_t colour, int32_t &red, int32_t &green, int32_t &blue)
{
    // Unsigned, so that a stray system reference still gives parts in 0..255.
    const auto value = static_cast<uint32_t>(colour);
    // Red is the lowest byte: 0x0A0B0C splits into red 12, green 11 and blue 10.
    red = static_cast<int32_t>(value % 256);
    green = static_cast<int32_t>((value / 256) % 256);
    blue = static_cast<int32_t>((value / 65536) % 256);
}

// References are resolved first, so a system entry gives the current system colour.
QColor ColorFromValue(int32_t colour)
{
    int32_t r, g, b;
    SplitRgb(SystemColorToRgb(colour), r, g, b);
    return QColor(r, g, b);
}

int32_t ValueFromColor(const QColor &colour)
{
    return RgbValue(colour.red(), colour.green(), colour.blue());
}

// Only the Active and Inactive groups are set, so disabled text keeps its own, greyed colour.
void SetEnabledTextColor(QPalette &palette, QPalette::ColorRole role, const QColor &colour)
{
    palette.setColor(QPalette::Active, role, colour);
    palette.setColor(QPalette::Inactive, role, colour);
}

void SetControlColor(QWidget *control, int entry, QPalette::ColorRole role)
{
    QPalette p = control->palette();
    // A background colour is set for every colour group; a text role is set through
    // SetEnabledTextColor and so only for enabled states.
    if (role == QPalette::Window)
        p.setColor(role, ColorTableColor(entry));
    else
        SetEnabledTextColor(p, role, ColorTableColor(entry));
    control->setPalette(p);
    // Without auto-fill the new Window colour would not be painted.
    if (role == QPalette::Window)
        control->setAutoFillBackground(true);
}

QColor ColorTableColor(int index)
{
    // An index outside the table gives black.
    if (index < 0 || index >= ColorTableSize)
        return QColor(Qt::black);
    return ColorFromValue(ColorTable()[index]);
}

// The value is split as it stands, not resolved: 0x0A0B0C gives "(12,11,10)". Callers resolve a
// reference first, as SetVectorDrawBackColor does.
QString BackColorText(int32_t rgb)
{
    int32_t r, g, b;
    SplitRgb(rgb, r, g, b);
    return QLatin1Char('(') +
           QStringList{QString::number(r), QString::number(g), QString::number(b)}.join(u',') +
           QLatin1Char(')');
}

// Spaces around the whole text and around each part are allowed: "( 12, 11 ,10 )" is read, but
// "(256,0,0)" and "(1,2)" are not. On failure the outputs are left untouched.
bool ParseBackColorText(const QString &text, int &red, int &green, int &blue)
{
    const QString t = text.trimmed();
    if (!t.startsWith(u'(') || !t.endsWith(u')'))
        return false;
    const QStringList parts = t.mid(1, t.size() - 2).split(u',');
    if (parts.size() != 3)
        return false;
    int values[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || values[i] < 0 || values[i] > 255)
            return false;
    }
    red = values[0];
    green = values[1];
    blue = values[2];
    return true;
}

PaletteArray::PaletteArray()
{
    // Every one of the 256 entries starts black.
    Entries.fill(qRgb(0, 0, 0));
}

bool PaletteArray::setPaletteEntry(int index, int red, int green, int blue)
{
    // An index outside 0 to 255 is refused with false and changes nothing.
    if (index < 0 || index > 255)
        return false;
    Entries[static_cast<size_t>(index)] = qRgb(red, green, blue);
    return true;
}

QRgb PaletteArray::paletteEntry(int index) const
{
    if (index < 0 || index > 255)
        return qRgb(0, 0, 0);
    return Entries[static_cast<size_t>(index)];
}

// The text must be in the "(r,g,b)" form of BackColorText. The background is kept in entry 0, so
// it overwrites whatever that entry held.
bool PaletteArray::setBackgroundText(const QString &text)
{
    int r, g, b;
    if (!ParseBackColorText(text, r, g, b))
        return false;
    Entries[0] = qRgb(r, g, b);
    return true;
}

void SetVectorDrawPalette(EnginePalette &view)
{
    // Each entry is set by itself; a refused entry does not stop the others.
    for (const engine::ProgramPaletteEntry &entry : engine::ProgramPaletteEntries())
        view.setPaletteEntry(entry.index, qRed(entry.rgb), qGreen(entry.rgb), qBlue(entry.rgb));
    // Set after the program's entries, so the background wins should one of them use the same
    // index.
    const QRgb back = CanvasBackgroundRgb();
    view.setPaletteEntry(engine::CanvasBackgroundEntry, qRed(back), qGreen(back), qBlue(back));
}

// Entry 5 holds the button-face colour captured as RGB at start-up; SystemColorToRgb still
// resolves it should it hold a reference.
QRgb CanvasBackgroundRgb()
{
    int32_t r, g, b;
    SplitRgb(SystemColorToRgb(ColorTable()[5]), r, g, b);
    return qRgb(r, g, b);
}

engine::Palette ProgramEnginePalette()
{
    return engine::ProgramPalette(CanvasBackgroundRgb());
}

void SetVectorDrawBackColor(EnginePalette &view, int32_t colour)
{
    // A system reference is resolved to its current RGB before it is turned into text.
    view.setBackgroundText(BackColorText(SystemColorToRgb(colour)));
}

void SetViewerBackColorFromPalette(EnginePalette &view, int paletteIndex)
{
    // For a PaletteArray the background is entry 0, so index 0 writes entry 0 back unchanged.
    const QRgb entry = view.paletteEntry(paletteIndex);
    view.setBackgroundText(BackColorText(RgbValue(qRed(entry), qGreen(entry), qBlue(entry))));
}

bool ViewPalette::setPaletteEntry(int index, int red, int green, int blue)
{
    // Forwards to the wrapped view; the result is the view's own.
    return m_view.setPaletteEntry(index, red, green, blue);
}

QRgb ViewPalette::paletteEntry(int index) const
{
    return m_view.paletteEntry(index);
}

bool ViewPalette::setBackgroundText(const QString &text)
{
    return m_view.setBackgroundText(text);
}
