// The background image editor's geometry: tool steps, fits, turns, the grip resize, the labels
// and the window's placement.
#include "background/imageeditorgeometry.h"

#include "editing/gripedit.h"
#include "platform/engine/geometry.h"
#include "platform/engine/imagetable.h"
#include "platform/helper/klvdll.h"

#include <algorithm>
#include <cmath>

ImagePlacement PlacementOf(const engine::ImageFigure &image)
{
    return ImagePlacement{image.InsertionPoint(), image.width(), image.height(), image.Rotation()};
}

void ApplyPlacement(engine::ImageFigure &image, const ImagePlacement &placement)
{
    image.setInsertionPoint(placement.Insertion);
    image.setHeight(placement.Height);
    image.setWidth(placement.Width);
    image.setRotation(placement.Rotation);
}

// The rotation is in radians. Corners run from the insertion point along the width, then across to
// the opposite corner, then back along the height. For width 4, height 2 and a rotation of π/2,
// the corners are (0,0), (0,4), (−2,4) and (−2,0).
std::array<QPointF, 4> PlacementCorners(const ImagePlacement &p)
{
    const double c = std::cos(p.Rotation), s = std::sin(p.Rotation);
    const QPointF along(p.Width * c, p.Width * s), up(-p.Height * s, p.Height * c);
    return {p.Insertion, p.Insertion + along, p.Insertion + along + up, p.Insertion + up};
}

// The axis-aligned box around the four turned corners; for the example above, x runs from −2 to 0
// and y from 0 to 4.
QRectF PlacementBox(const ImagePlacement &placement)
{
    const auto c = PlacementCorners(placement);
    double minX = c[0].x(), maxX = minX, minY = c[0].y(), maxY = minY;
    for (const QPointF &q : c) {
        minX = std::min(minX, q.x());
        maxX = std::max(maxX, q.x());
        minY = std::min(minY, q.y());
        maxY = std::max(maxY, q.y());
    }
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

// Direction 1 moves left, 2 right, 3 up (+y) and 4 down (−y); any other value gives no move.
QPointF MoveOffset(int32_t direction, double step)
{
    switch (direction) {
    case 1:
        return {-step, 0};
    case 2:
        return {step, 0};
    case 3:
        return {0, step};
    case 4:
        return {0, -step};
    default:
        return {};
    }
}

// Returns the offset to add to the image. Button 1 puts the box's left and low edges at x1 + left
// and y1 + bottom; 2 the left and high edges at x1 + left and y2 − bottom; 3 the right and high
// edges at x2 − left and y2 − top; 4 the right and low edges; 5 centres the box on the page.
QPointF AlignOffset(int32_t button, const QRectF &box, const PageRect &page, const PageInfo &info)
{
    const double left = info.LEFTMARGIN, top = info.TOPMARGIN, bottom = info.BOTTOMMARGIN;
    const double minY = box.top(), maxY = box.bottom();
    switch (button) {
    case 1:
        return {page.x1 + left - box.left(), page.y1 + bottom - minY};
    case 2:
        return {page.x1 + left - box.left(), page.y2 - bottom - maxY};
    case 3:
        return {page.x2 - left - box.right(), page.y2 - top - maxY};
    case 4:
        return {page.x2 - left - box.right(), page.y1 + bottom - minY};
    case 5:
        return {page.x1 + (page.x2 - page.x1) / 2 - box.center().x(),
                page.y1 + (page.y2 - page.y1) / 2 - box.center().y()};
    default:
        return {};
    }
}

bool SizeStep(ImagePlacement &placement, double ratio, double step)
{
    // The step is refused when Width + step or Height + step is not above 1, which also catches
    // NaN. Otherwise height grows by step × ratio: width 10 and height 5 with ratio 0.5 and step 2
    // become 12 and 6.
    if (!(placement.Width + step > 1) || !(placement.Height + step > 1))
        return false;
    placement.Width += step;
    placement.Height += step * ratio;
    return true;
}

namespace {

void editorPage(const PageInfo &info, double &width, double &height, double &left, double &top)
{
    width = info.PAPERWIDTH;
    height = info.PAPERHEIGHT;
    left = info.LEFTMARGIN;
    top = info.TOPMARGIN;
    // Orientation 2 swaps both the paper sides and the left and top margins.
    if (info.PAPERORIENTATION == 2) {
        std::swap(width, height);
        std::swap(left, top);
    }
}

} // namespace

// The work width is the paper width less two left margins, after any swap. For a paper width of 11
// with a left margin of 0.5, the work width is 10.
double EditorWorkWidth(const PageInfo &info)
{
    double w, h, l, t;
    editorPage(info, w, h, l, t);
    return w - 2 * l;
}

double EditorWorkHeight(const PageInfo &info)
{
    double w, h, l, t;
    editorPage(info, w, h, l, t);
    return h - 2 * t;
}

// The turned box is scaled to the work width while the aspect is kept. With a box width of 10 and
// a work width of 7.5, the factor is 0.75, so width 8 and height 4 become 6 and 3. The insertion
// point is not moved.
bool FitToWorkWidth(ImagePlacement &placement, const PageInfo &info)
{
    const QRectF box = PlacementBox(placement);
    if (!(box.width() > 0) || !(placement.Width > 0))
        return false;
    const double factor = EditorWorkWidth(info) / box.width();
    const double oldWidth = placement.Width, oldHeight = placement.Height;
    placement.Width = oldWidth * factor;
    placement.Height = oldHeight / oldWidth * placement.Width;
    return true;
}

bool FitToWorkHeight(ImagePlacement &placement, const PageInfo &info)
{
    const QRectF box = PlacementBox(placement);
    if (!(box.height() > 0) || !(placement.Height > 0))
        return false;
    const double factor = EditorWorkHeight(info) / box.height();
    const double oldWidth = placement.Width, oldHeight = placement.Height;
    placement.Height = oldHeight * factor;
    placement.Width = oldWidth / oldHeight * placement.Height;
    return true;
}

// Buttons 1 to 6 select 1, 15, 22.5, 45, 90 or 180 degrees; a negative direction turns the other
// way, and any other button gives 0.
double RotateButtonStep(int32_t button, int32_t direction)
{
    static constexpr double steps[] = {1, 15, 22.5, 45, 90, 180};
    if (button < 1 || button > 6)
        return 0;
    return steps[button - 1] * (direction < 0 ? -1 : 1);
}

// The delay grows with the step's size: a 180-degree step gives 0.6 and a 15-degree step gives
// 0.05.
double RotateRepeatDelay(double step)
{
    return std::abs(step) * 0.6 / 180;
}

double RotateTargetDegrees(double currentRadians, double degreeValue, int32_t rotationType)
{
    // Type 0 takes the value as the absolute target; any other type computes the target from the
    // current normalized angle through ROTATETONEXTDEGREEVALUE.
    if (rotationType == 0)
        return degreeValue;
    return ROTATETONEXTDEGREEVALUE(NormalizeAngle(currentRadians), degreeValue);
}

void RotatePlacementBy(ImagePlacement &placement, double degrees, const QPointF &centre)
{
    const double turn = RoundDistance(degrees);
    const double c = std::cos(turn), s = std::sin(turn);
    // The insertion point is turned about the centre by the same amount added to Rotation, so the
    // picture pivots about the centre instead of its corner.
    const QPointF d = placement.Insertion - centre;
    placement.Insertion = centre + QPointF(d.x() * c - d.y() * s, d.x() * s + d.y() * c);
    placement.Rotation += turn;
}

void RotatePlacementTo(ImagePlacement &placement, double degrees)
{
    // The centre is taken before turning, so the box's centre is the pivot; only the difference
    // between the current rotation and the target is applied.
    const QPointF centre = PlacementBox(placement).center();
    const double target = RoundDistance(degrees);
    const double turn = target - placement.Rotation;
    const double c = std::cos(turn), s = std::sin(turn);
    const QPointF d = placement.Insertion - centre;
    placement.Insertion = centre + QPointF(d.x() * c - d.y() * s, d.x() * s + d.y() * c);
    placement.Rotation = target;
}

bool ValidRotateDegrees(double degrees)
{
    // Both limits are inclusive.
    return degrees >= -359.99 && degrees <= 359.99;
}

bool CanZoom(int32_t command, double pixelSize)
{
    // Zooming in is allowed while the pixel size is above ZoomInLimit and zooming out while it is
    // below ZoomOutLimit; other commands are always allowed.
    if (command == 1)
        return pixelSize > ZoomInLimit;
    if (command == 2)
        return pixelSize < ZoomOutLimit;
    return true;
}

int32_t DecideAxisLock(const QPointF &press, const QPointF &point)
{
    // Equal movements count as a tie also when the conversion from pixels left a trace.
    const double dx = std::abs(point.x() - press.x()), dy = std::abs(point.y() - press.y());
    // The vertical lock (2) is chosen only when dy clearly exceeds dx, so dx = 3 with dy = 3 picks
    // the horizontal lock (1).
    return dy > dx * (1 + 1e-9) + 1e-12 ? 2 : 1;
}

QPointF ApplyAxisLock(int32_t axis, const QPointF &last, const QPointF &point)
{
    // Axis 2 keeps the last x, axis 1 keeps the last y, and any other axis leaves the point free.
    if (axis == 2)
        return {last.x(), point.y()};
    if (axis == 1)
        return {point.x(), last.y()};
    return point;
}

void ImageGripResize::Begin(const ImagePlacement &start, int32_t grip, double aspect)
{
    m_band.setInsertionPoint(start.Insertion);
    m_band.setWidth(start.Width);
    m_band.setHeight(start.Height);
    m_band.setRotation(start.Rotation);
    m_result = start;
    // The starting corners are kept; grip 0 anchors on the opposite corner, m_outline[2], for the
    // whole drag.
    m_outline = PlacementCorners(start);
    m_grip = grip;
    m_aspect = aspect;
}

const ImagePlacement &ImageGripResize::MoveTo(const QPointF &cursor)
{
    const double angle = m_result.Rotation;
    // The band's width and height change by these amounts. Grip 0 also moves the band's insertion
    // point to the cursor, so the band shrinks by the amounts instead of growing.
    const std::array<double, 2> d = FitRotatedRectInBounds(m_band, cursor, m_grip, angle);
    if (m_grip != 0) {
        m_band.setWidth(m_band.width() + d[0]);
        m_band.setHeight(m_band.height() + d[1]);
    } else {
        m_band.setInsertionPoint(cursor);
        m_band.setWidth(m_band.width() - d[0]);
        m_band.setHeight(m_band.height() - d[1]);
    }
    // A band turned inside out would give a mirrored picture: the image keeps its last size.
    if (!(m_band.height() > 0) || !(m_band.width() > 0))
        return m_result;
    ImagePlacement next = m_result;
    next.Height = m_band.height();
    // With a positive aspect, width follows height, so height 3 at aspect 2 gives width 6;
    // otherwise the band's own width is used.
    next.Width = m_aspect > 0 ? next.Height * m_aspect : m_band.width();
    if (m_grip != 0) {
        next.Insertion = m_band.InsertionPoint();
    } else {
        // The opposite corner stays: go back from it by the new height and width.
        const QPointF up = engine::PolarPoint(m_outline[2], angle + 3 * M_PI / 2, next.Height);
        next.Insertion = engine::PolarPoint(up, angle + M_PI, next.Width);
    }
    m_result = next;
    return m_result;
}

double DirectionDegrees(const QPointF &centre, const QPointF &point)
{
    return NormalizeAngle(engine::GetAngle(centre, point));
}

void ImageMouseTurn::Begin(const QPointF &centre, const QPointF &cursor)
{
    m_centre = centre;
    m_last = DirectionDegrees(centre, cursor);
}

double ImageMouseTurn::MoveTo(const QPointF &cursor)
{
    const double now = DirectionDegrees(m_centre, cursor);
    // An unchanged direction gives no turn. Otherwise the offset between the last and current
    // directions comes from GETOFFSETFROMANGLES, and the current direction becomes the reference
    // for the next move.
    if (now == m_last)
        return 0;
    const double turn = GETOFFSETFROMANGLES(m_last, now, 0, 45);
    m_last = now;
    return turn;
}

namespace {

QString length(double inches, const LengthTextSettings &settings)
{
    return FormatLengthText(inches, false, settings, GETFORMATEDTEXTFROMINCHES);
}

QString signedLength(double inches, const LengthTextSettings &settings)
{
    // The absolute length is formatted and a "-" is put in front, so negative distances use the
    // same format as positive ones.
    const QString text = length(std::abs(inches), settings);
    return inches < 0 ? QStringLiteral("-") + text : text;
}

} // namespace

QString AngleLabelText(const engine::ImageFigure *image)
{
    if (!image)
        return QStringLiteral("Angle:");
    const double degrees = NormalizeAngle(image->Rotation());
    const QString number = QString::number(std::abs(degrees), 'g', 12);
    // Non-negative angles get a space where the minus sign would go, so the number sits in the
    // same place either way; up to 12 significant digits are shown.
    return QStringLiteral("Angle: ") + (degrees < 0 ? QStringLiteral("-") : QStringLiteral(" ")) +
           number + QChar(0x00B0);
}

std::array<QString, 2> PositionLabelTexts(const engine::ImageFigure *image, const PageRect &page,
                                          const LengthTextSettings &settings)
{
    if (!image)
        return {};
    const QPointF at = image->InsertionPoint();
    // X is measured from the page's left edge, and y downward from the page's top edge y2 to the
    // image's top. With y2 = 11, an insertion y of 2 and a height of 3, the y label reads 6. A
    // null image gives two empty texts.
    return {signedLength(at.x() - page.x1, settings),
            signedLength(page.y2 - at.y() - image->height(), settings)};
}

std::array<QString, 2> SizeLabelTexts(const engine::ImageFigure *image,
                                      const LengthTextSettings &settings)
{
    if (!image)
        return {};
    return {length(image->width(), settings), length(image->height(), settings)};
}

EditorWindowPlacement ClampEditorPlacement(const EditorWindowPlacement &stored, bool hasWidth,
                                           bool hasHeight, bool hasLeft, bool hasTop,
                                           int32_t screenWidth, int32_t screenHeight,
                                           int32_t twipsPerPixelX, int32_t twipsPerPixelY)
{
    EditorWindowPlacement p = stored;
    // A missing size defaults to 75% of the screen. Width is then capped at the screen width but
    // kept at least 200 pixels in twips, and the minimum wins; for height, the screen cap wins. On
    // a screen 19200 twips wide, the default width is 14400 and the centred left is 2400.
    p.Width = hasWidth ? stored.Width : int32_t(0.75 * screenWidth);
    p.Width = std::max(std::min(p.Width, screenWidth), 200 * twipsPerPixelX);
    p.Height = hasHeight ? stored.Height : int32_t(0.75 * screenHeight);
    p.Height = std::min(std::max(p.Height, 200 * twipsPerPixelY), screenHeight);
    p.Left = hasLeft ? stored.Left : (screenWidth - p.Width) / 2;
    // Left and top are clamped so that at least 1800 twips of the window stay on the screen on
    // either side.
    p.Left = std::max(std::min(p.Left, screenWidth - 1800), 1800 - p.Width);
    p.Top = hasTop ? stored.Top : (screenHeight - p.Height) / 2;
    p.Top = std::max(std::min(p.Top, screenHeight - 1800), 1800 - p.Height);
    return p;
}
