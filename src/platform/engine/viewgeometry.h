// Geometry of a view onto a drawing: centre, view height and pixel size in drawing units,
// the control's size in pixels, conversions pixels <-> drawing units (drawing y up,
// screen y down) and the zoom commands. Plain data, no window.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTransform>

namespace engine {

class ViewGeometry
{
public:
    // Pixel sizes outside these bounds are refused by every zoom (degenerate views).
    static constexpr double MinPixelSize = 1e-9;
    static constexpr double MaxPixelSize = 1e9;
    // Margin around the extents shown by "e", as a fraction of the extents' size.
    static constexpr double ExtentsMargin = 0.05;

    ViewGeometry() = default;

    // Control size in pixels; the centre and view height stay, the width follows.
    QSize pixelSize() const { return m_pixels; }
    void setPixelSize(const QSize &pixels);

    QPointF ViewCenter() const { return m_centre; }
    void setViewCenter(const QPointF &centre) { m_centre = centre; }
    // View height ("view size") and width in drawing units.
    double ViewSize() const { return m_viewSize; }
    bool setViewSize(double height);
    double ViewWidth() const { return PixelSize() * m_pixels.width(); }
    // Drawing units per screen pixel.
    double PixelSize() const { return m_viewSize / std::max(1, m_pixels.height()); }
    bool setPixelSizeUnits(double unitsPerPixel);

    // The drawing area the view shows.
    QRectF visibleArea() const;
    // Pixel coordinates (x right, y down, as mouse positions) <-> drawing units.
    QPointF pixelToWorld(const QPointF &pixel) const;
    QPointF worldToPixel(const QPointF &world) const;
    QTransform worldToPixelTransform() const;

    // --- Zoom commands -------------------------------------------------------------------
    // "e": the extents with a small margin; an empty drawing keeps the view.
    bool ZoomExtents(const QRectF &extents);
    // "w": the window between two corners fills the view (aspect kept, centred).
    bool ZoomWindow(const QPointF &corner1, const QPointF &corner2);
    // "W": like "w", for page rectangles: the page fills the view exactly.
    bool ZoomPage(const QPointF &corner1, const QPointF &corner2)
    {
        return ZoomWindow(corner1, corner2);
    }
    // "s": by a factor about the centre (> 1 zooms in).
    bool ZoomScale(double factor);
    // Zoom by a factor keeping the drawing point `fixed` under the same pixel.
    bool ZoomAbout(double factor, const QPointF &fixed);
    // "S": the view height becomes `height` drawing units, about the centre.
    bool ZoomSize(double height) { return setViewSize(height); }
    // Moves the view by (dx, dy) drawing units.
    void Pan(double dx, double dy) { m_centre += QPointF(dx, dy); }

    // Runs a zoom command by its code: "e" (extents), "w"/"W" (corners p1, p2), "s"
    // (factor), "S" (view height in `factor`). False for an unknown code or a refused zoom.
    bool ZoomCommand(const QString &code, const QRectF &extents, const QPointF &p1 = {},
                     const QPointF &p2 = {}, double factor = 1);

private:
    bool pixelSizeOk(double viewSize) const;
    QSize m_pixels{100, 100};
    QPointF m_centre{0, 0};
    double m_viewSize = 10;
};

} // namespace engine
