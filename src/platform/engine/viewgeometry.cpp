// View geometry and the zoom commands.
#include "platform/engine/viewgeometry.h"

#include <cmath>

namespace engine {

// Each side is clamped to at least 1 pixel, so a hidden 0×0 widget becomes 1×1 and the divisions
// by the pixel width and height elsewhere never divide by zero.
void ViewGeometry::setPixelSize(const QSize &pixels)
{
    m_pixels = QSize(std::max(1, pixels.width()), std::max(1, pixels.height()));
}

bool ViewGeometry::pixelSizeOk(double viewSize) const
{
    // Pixel size is the view height over the pixel height; for example, a view size of 10 over 100
    // pixels gives 0.1. NaN and infinite results are refused, and so are zero or negative heights,
    // because they fall below MinPixelSize.
    const double p = viewSize / std::max(1, m_pixels.height());
    return std::isfinite(p) && p >= MinPixelSize && p <= MaxPixelSize;
}

bool ViewGeometry::setViewSize(double height)
{
    if (!pixelSizeOk(height))
        return false;
    m_viewSize = height;
    return true;
}

bool ViewGeometry::setPixelSizeUnits(double unitsPerPixel)
{
    return setViewSize(unitsPerPixel * std::max(1, m_pixels.height()));
}

QRectF ViewGeometry::visibleArea() const
{
    const double w = ViewWidth(), h = m_viewSize;
    return QRectF(m_centre.x() - w / 2, m_centre.y() - h / 2, w, h);
}

QPointF ViewGeometry::pixelToWorld(const QPointF &pixel) const
{
    const double p = PixelSize();
    // Screen y grows downward and drawing y grows upward, hence the minus sign. With 100×100
    // pixels, centre (0,0) and a view size of 10, pixel (60,40) maps to drawing point (1,1).
    return QPointF(m_centre.x() + (pixel.x() - m_pixels.width() / 2.0) * p,
                   m_centre.y() - (pixel.y() - m_pixels.height() / 2.0) * p);
}

QPointF ViewGeometry::worldToPixel(const QPointF &world) const
{
    const double p = PixelSize();
    return QPointF((world.x() - m_centre.x()) / p + m_pixels.width() / 2.0,
                   -(world.y() - m_centre.y()) / p + m_pixels.height() / 2.0);
}

QTransform ViewGeometry::worldToPixelTransform() const
{
    const double s = 1.0 / PixelSize();
    // The steps are: move the centre to the origin, scale by 1/pixel size with y flipped, then
    // move the origin to the middle of the pixel area. QTransform's *= applies the right operand
    // after the left one, so this matches worldToPixel.
    QTransform t = QTransform::fromTranslate(-m_centre.x(), -m_centre.y());
    t *= QTransform::fromScale(s, -s);
    t *= QTransform::fromTranslate(m_pixels.width() / 2.0, m_pixels.height() / 2.0);
    return t;
}

bool ViewGeometry::ZoomWindow(const QPointF &corner1, const QPointF &corner2)
{
    const QRectF r = QRectF(corner1, corner2).normalized();
    if (!std::isfinite(r.width()) || !std::isfinite(r.height()))
        return false;
    // The view height is the larger of the window's height and the height that fits the window's
    // width. At 200×100 pixels (aspect 0.5), a window 10 wide and 2 high gives max(2, 5) = 5, so
    // the view is 10 wide.
    const double aspect = double(m_pixels.height()) / m_pixels.width();
    const double height = std::max(r.height(), r.width() * aspect);
    // The !(height > 0) test also catches NaN, and it refuses a window whose two corners coincide.
    if (!(height > 0) || !pixelSizeOk(height))
        return false;
    m_centre = r.center();
    m_viewSize = height;
    return true;
}

bool ViewGeometry::ZoomExtents(const QRectF &extents)
{
    // Extents that QRectF reports as null or not valid are refused, and the view stays as it is.
    if (extents.isNull() || !extents.isValid())
        return false;
    QRectF r = extents.normalized();
    // A drawing that is one point or one straight line still gets a view around it.
    const double size = std::max({r.width(), r.height(), 1e-6});
    // A side under a thousandth of the larger side is widened to that size. For example, extents
    // 10 wide and 0.001 high grow by 5 above and below.
    if (r.width() < size * 1e-3)
        r.adjust(-size / 2, 0, size / 2, 0);
    if (r.height() < size * 1e-3)
        r.adjust(0, -size / 2, 0, size / 2);
    // The margin is 5% on each side, so 10 units of width gain 0.5 units at each end.
    const double mx = r.width() * ExtentsMargin, my = r.height() * ExtentsMargin;
    return ZoomWindow(r.topLeft() - QPointF(mx, my), r.bottomRight() + QPointF(mx, my));
}

bool ViewGeometry::ZoomScale(double factor)
{
    // The !(factor > 0) test catches NaN as well as zero and negative factors.
    if (!(factor > 0) || !std::isfinite(factor))
        return false;
    return setViewSize(m_viewSize / factor);
}

bool ViewGeometry::ZoomAbout(double factor, const QPointF &fixed)
{
    if (!(factor > 0) || !std::isfinite(factor) || !pixelSizeOk(m_viewSize / factor))
        return false;
    // The distance from the fixed point to the centre shrinks by the factor, just as the pixel
    // size does. So, with centre (0,0), fixed point (4,0) and factor 2, the centre moves to (2,0)
    // and the point keeps its pixel.
    m_centre = fixed + (m_centre - fixed) / factor;
    m_viewSize /= factor;
    return true;
}

bool ViewGeometry::ZoomCommand(const QString &code, const QRectF &extents, const QPointF &p1,
                               const QPointF &p2, double factor)
{
    if (code == QLatin1String("e"))
        return ZoomExtents(extents);
    if (code == QLatin1String("w"))
        return ZoomWindow(p1, p2);
    if (code == QLatin1String("W"))
        return ZoomPage(p1, p2);
    if (code == QLatin1String("s"))
        return ZoomScale(factor);
    if (code == QLatin1String("S"))
        return ZoomSize(factor);
    // Codes are case-sensitive ("w" and "W" differ), and an unknown code leaves the geometry
    // unchanged.
    return false;
}

} // namespace engine
