// Basic value types of the drawing engine: points with z, figure colours, kinds and
// the engine's file error codes. Units are inches, angles radians counter-clockwise.
#pragma once

#include <QMetaType>
#include <QPointF>
#include <QRgb>
#include <QString>
#include <cstdint>

namespace engine {

// A three-element point, as extended properties of group code 1010 hold it.
struct Point3
{
    double x = 0, y = 0, z = 0;
    friend bool operator==(const Point3 &, const Point3 &) = default;
};

// A figure, layer or style colour: a palette index 0-255, 256 "by block", the texts
// "BYLAYER"/"BYBLOCK", or a direct RGB value.
class FigureColor
{
public:
    enum class Mode : uint8_t { Index, ByLayer, ByBlock, Rgb };
    static constexpr int ByBlockIndex = 256;

    FigureColor() = default;
    static FigureColor fromIndex(int index);
    static FigureColor fromRgb(QRgb rgb);
    static FigureColor byLayer() { return FigureColor(Mode::ByLayer, 0, 0); }
    static FigureColor byBlock() { return FigureColor(Mode::ByBlock, 0, 0); }

    Mode mode() const { return m_mode; }
    bool isByLayer() const { return m_mode == Mode::ByLayer; }
    bool isByBlock() const { return m_mode == Mode::ByBlock; }
    // Palette index; 256 for "by block", -1 for an RGB colour or "by layer".
    int ColorIndex() const;
    // The stored RGB of an RGB colour; 0 for the others (the palette resolves indexes).
    QRgb rgb() const { return m_rgb; }
    // "BYLAYER", "BYBLOCK", the index as text, or "(r,g,b)".
    QString text() const;
    // Parses what text() writes; false leaves the colour unchanged.
    bool setText(const QString &text);

    friend bool operator==(const FigureColor &, const FigureColor &) = default;

private:
    FigureColor(Mode mode, int index, QRgb rgb) : m_mode(mode), m_index(index), m_rgb(rgb) {}
    Mode m_mode = Mode::Index;
    int16_t m_index = 7;
    QRgb m_rgb = 0;
};

// Factory codes of the objects the engine makes. Arc and box have no code of the
// original factory; 30 and 31 are ours.
enum class ObjectKind : int {
    XProperty = 1,
    Polyline = 2,
    Line = 3,
    Circle = 5,
    Text = 6,
    Ellipse = 8,
    Image = 9,
    Rect = 10,
    Dimension = 11,
    Insert = 17,
    Block = 18,
    DimStyle = 19,
    TextStyle = 22,
    Matrix = 25,
    Arc = 30,
    Box = 31,
};

// Display state of a figure (`HighLight`).
namespace DisplayState {
constexpr int Drawn = 0;
constexpr int Selected = 1; // drawn with the selection highlight
constexpr int Hidden = 2;   // neither drawn, printed nor exported
} // namespace DisplayState

// Fill modes (`FillMode`).
namespace FillModes {
constexpr int None = 0;
constexpr int Solid = 1;
constexpr int Highlight = 4;
constexpr int Pattern = 12;
} // namespace FillModes

// Pen styles (`PenStyle`): 0 solid, 2 dotted guide line, 5 no pen, 100-123 line types.
namespace PenStyles {
constexpr int Solid = 0;
constexpr int Guide = 2;
constexpr int Null = 5;
constexpr int FirstLineType = 100;
constexpr int LastLineType = 123;
} // namespace PenStyles

// File error codes kept by a document after open or save; the program has a text for each.
namespace FileError {
constexpr int None = 0;
constexpr int NotFound = 2;
constexpr int BadPath = 3;
constexpr int AccessDenied = 5;
constexpr int EndOfFile = 14; // truncated file
constexpr int OutOfMemory = 16;
constexpr int General = 17;
constexpr int UnsupportedType = 18; // foreign file or damaged content
constexpr int NewerFormat = 19;     // saved in a format only a newer program can read
constexpr int CannotCreate = 22;
} // namespace FileError

} // namespace engine

Q_DECLARE_METATYPE(engine::Point3)
Q_DECLARE_METATYPE(engine::FigureColor)
