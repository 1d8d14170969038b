// What the background image editor's tools and mouse modes do to the image, apart from any
// window: moves, alignments, proportional sizes, fits to the work area, turns about the centre,
// the grip resize that keeps the opposite corner, the Ctrl+R turn, the labels and the window's
// remembered placement.
#pragma once

#include "core/textroutines.h"
#include "document/pageinfo.h"
#include "document/pagerects.h"
#include "platform/engine/figures.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// Where an image lies: insertion corner, sides in drawing units, turn in radians.
struct ImagePlacement
{
    QPointF Insertion;
    double Width = 0;
    double Height = 0;
    double Rotation = 0;
    bool operator==(const ImagePlacement &) const = default;
};

ImagePlacement PlacementOf(const engine::ImageFigure &image);
// Sets both sides as given (the engine would otherwise take the width from the picture).
void ApplyPlacement(engine::ImageFigure &image, const ImagePlacement &placement);
// The box of the turned image, lower-left first (y up).
QRectF PlacementBox(const ImagePlacement &placement);
// Corners counter-clockwise from the insertion corner; corner 2 is the opposite one.
std::array<QPointF, 4> PlacementCorners(const ImagePlacement &placement);

// --- Tool bars -----------------------------------------------------------------------------

// Move buttons 1 left, 2 right, 3 up, 4 down: the offset of one step.
QPointF MoveOffset(int32_t direction, double step);

// Align buttons 1 lower left, 2 upper left, 3 upper right, 4 lower right, 5 page centre: the
// offset that brings the box to its target on the page. The insets are the editor's own: the
// right edge keeps the left margin, the upper edge the bottom margin (button 2) or the top
// margin (button 3).
QPointF AlignOffset(int32_t button, const QRectF &box, const PageRect &page, const PageInfo &info);

// One proportional step of the size buttons: the width grows by `step`, the height by `step`
// times `ratio` (height / width at the start of the hold); false (nothing changes) when the new
// width or height would be 1 drawing unit or less.
bool SizeStep(ImagePlacement &placement, double ratio, double step);

// The work area as the editor measures it: paper less twice the left (width) or top (height)
// margin, paper and margins exchanged in landscape.
double EditorWorkWidth(const PageInfo &info);
double EditorWorkHeight(const PageInfo &info);
// Fit buttons 4 (width) and 5 (height): the turned image's box takes the work width or height;
// the insertion point stays. False when the box has no size.
bool FitToWorkWidth(ImagePlacement &placement, const PageInfo &info);
bool FitToWorkHeight(ImagePlacement &placement, const PageInfo &info);

// Rotate buttons 1 to 6: 1, 15, 22.5, 45, 90 and 180 degrees times the direction (+1 or -1).
double RotateButtonStep(int32_t button, int32_t direction);
// Seconds between the turns of a held rotate button: 0.6 s for half a turn.
double RotateRepeatDelay(double step);
// The angle (degrees) a turn reaches: the next multiple of the step in its direction
// (`rotationType` -1) or the step itself (0).
double RotateTargetDegrees(double currentRadians, double degreeValue, int32_t rotationType);
// Turns the image to `degrees` about the centre of its box.
void RotatePlacementTo(ImagePlacement &placement, double degrees);
// Turns the image by `degrees` about `centre`.
void RotatePlacementBy(ImagePlacement &placement, double degrees, const QPointF &centre);
// Set Degrees accepts -359.99 to 359.99.
bool ValidRotateDegrees(double degrees);

// Zoom limits: in while one pixel is more than 0.0002 drawing units, out while less than 0.5.
constexpr double ZoomInLimit = 0.0002, ZoomOutLimit = 0.5, ZoomFactor = 1.15;
bool CanZoom(int32_t command, double pixelSize);

// Held buttons: the first repeat after half a second, then a fixed pace (never one taken from
// the view's pixel size).
constexpr int HeldFirstDelayMs = 500, HeldRepeatDelayMs = 40;
constexpr int RotateFirstDelayMs = 350;
constexpr int ZoomFirstDelayMs = 500, ZoomRepeatDelayMs = 50;

// --- Mouse modes -----------------------------------------------------------------------------

// The Shift-locked drag: 1 horizontal, 2 vertical, decided at the first movement (vertical only
// when it went further vertically; ties are horizontal).
int32_t DecideAxisLock(const QPointF &press, const QPointF &point);
// The point after the lock: a vertical lock keeps the last x, a horizontal lock the last y.
QPointF ApplyAxisLock(int32_t axis, const QPointF &last, const QPointF &point);

// A grip drag of the image: a rubber band follows the cursor along the turned sides, the image
// (keeping its picture's proportions) takes the band's height. Grip 0 moves the insertion
// corner and keeps the opposite corner where it was; any other grip keeps the insertion corner.
class ImageGripResize
{
public:
    // `aspect` is the picture's width / height (0: the sides are taken as the band gives them).
    void Begin(const ImagePlacement &start, int32_t grip, double aspect);
    // The placement for a cursor point; a band of no size keeps the last placement.
    const ImagePlacement &MoveTo(const QPointF &cursor);
    const ImagePlacement &Result() const { return m_result; }
    const engine::RectFigure &Band() const { return m_band; }
    int32_t Grip() const { return m_grip; }

private:
    engine::RectFigure m_band;
    ImagePlacement m_result;
    std::array<QPointF, 4> m_outline{};
    int32_t m_grip = 0;
    double m_aspect = 0;
};

// The Ctrl+R turn: the signed change (degrees) of the direction from the centre to the cursor.
class ImageMouseTurn
{
public:
    void Begin(const QPointF &centre, const QPointF &cursor);
    // Degrees to turn by since the last point; 0 when the direction did not change.
    double MoveTo(const QPointF &cursor);
    const QPointF &Centre() const { return m_centre; }

private:
    QPointF m_centre;
    double m_last = 0;
};
// The direction from the centre to a point in degrees (two decimals, within a turn).
double DirectionDegrees(const QPointF &centre, const QPointF &point);

// --- Panel labels ------------------------------------------------------------------------------

// "Angle:" without an image, else "Angle: " + the turn with a sign position + "°".
QString AngleLabelText(const engine::ImageFigure *image);
// Left: from the page's left edge to the insertion x; Top: from the page's upper edge down to
// the image's top. Lengths in the project's display units, "-" before a negative distance.
std::array<QString, 2> PositionLabelTexts(const engine::ImageFigure *image, const PageRect &page,
                                          const LengthTextSettings &settings);
std::array<QString, 2> SizeLabelTexts(const engine::ImageFigure *image,
                                      const LengthTextSettings &settings);

// --- Window placement ----------------------------------------------------------------------------

// The remembered placement in twips, pulled onto a screen of the given size (twips) so that at
// least 1800 twips of the window's width and height stay visible; a stored size below 200 pixels
// becomes 200 pixels. Missing values (negative) take 3/4 of the screen, centred.
struct EditorWindowPlacement
{
    int32_t Maximized = 0;
    int32_t Width = 0, Height = 0, Left = 0, Top = 0;
    bool operator==(const EditorWindowPlacement &) const = default;
};
EditorWindowPlacement ClampEditorPlacement(const EditorWindowPlacement &stored, bool hasWidth,
                                           bool hasHeight, bool hasLeft, bool hasTop,
                                           int32_t screenWidth, int32_t screenHeight,
                                           int32_t twipsPerPixelX, int32_t twipsPerPixelY);
