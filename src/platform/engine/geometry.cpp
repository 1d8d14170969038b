// Geometry utilities and the matrix object.
#include "platform/engine/geometry.h"

#include <QLocale>
#include <cmath>

namespace engine {

double GetAngle(const QPointF &p1, const QPointF &p2)
{
    // atan2 returns values in (-pi, pi], and negative results move up by 2 pi. So the direction
    // (0, -1) gives 3 pi/2 rather than -pi/2.
    double a = std::atan2(p2.y() - p1.y(), p2.x() - p1.x());
    if (a < 0)
        a += 2 * M_PI;
    return a;
}

double Distance(const QPointF &p1, const QPointF &p2)
{
    return std::hypot(p2.x() - p1.x(), p2.y() - p1.y());
}

QPointF MidPoint(const QPointF &p1, const QPointF &p2)
{
    return (p1 + p2) / 2.0;
}

QPointF PolarPoint(const QPointF &origin, double angle, double distance)
{
    return origin + QPointF(std::cos(angle) * distance, std::sin(angle) * distance);
}

std::optional<QPointF> IntersectLines(const QPointF &a1, const QPointF &a2, const QPointF &b1,
                                      const QPointF &b2)
{
    const QPointF r = a2 - a1, s = b2 - b1;
    const double den = r.x() * s.y() - r.y() * s.x();
    // The parallel test is relative: den is compared with the product of the larger component of
    // each direction, so the result does not depend on drawing units. For r = (1000, 0) and s =
    // (1000, 1e-6), den is 1e-3 against a limit of 1e-6, so the lines meet. With the 1e-300 floor,
    // a zero-length direction gives nullopt.
    const double scale = std::max({std::abs(r.x()), std::abs(r.y()), 1e-300}) *
                         std::max({std::abs(s.x()), std::abs(s.y()), 1e-300});
    if (std::abs(den) <= 1e-12 * scale)
        return std::nullopt;
    const QPointF q = b1 - a1;
    const double t = (q.x() * s.y() - q.y() * s.x()) / den;
    return a1 + r * t;
}

std::optional<QPointF> IntersectSegments(const QPointF &a1, const QPointF &a2, const QPointF &b1,
                                         const QPointF &b2)
{
    const QPointF r = a2 - a1, s = b2 - b1;
    const double den = r.x() * s.y() - r.y() * s.x();
    if (den == 0)
        return std::nullopt;
    const QPointF q = b1 - a1;
    const double t = (q.x() * s.y() - q.y() * s.x()) / den;
    // t and u are the positions along each segment, and the small tolerance lets segments that
    // only touch at an end still meet.
    const double u = (q.x() * r.y() - q.y() * r.x()) / den;
    constexpr double eps = 1e-9;
    if (t < -eps || t > 1 + eps || u < -eps || u > 1 + eps)
        return std::nullopt;
    return a1 + r * t;
}

QString AngleToDegreesText(double radians)
{
    return QString::number(radians * 180.0 / M_PI, 'f', 2);
}

double DegreesTextToRadians(const QString &degrees)
{
    bool ok = false;
    // The C locale means only "." is accepted as the decimal sign. Rounding to 8 decimals turns
    // "90" into 1.57079633.
    const double d = QLocale::c().toDouble(degrees.trimmed(), &ok);
    if (!ok)
        return 0;
    return std::round(d * M_PI / 180.0 * 1e8) / 1e8;
}

double DistanceToSegment(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    if (len2 == 0)
        return Distance(p, a);
    // Clamping the projection to [0, 1] keeps it on the segment, so a point beyond an end is
    // measured to that end.
    const double t = std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0);
    return Distance(p, a + ab * t);
}

void Matrix::TranslateMatrix(double dx, double dy, double)
{
    // Multiplying on the right applies the new step after the existing ones; the z argument is
    // ignored.
    m_t = m_t * QTransform::fromTranslate(dx, dy);
}

void Matrix::ScaleMatrix(double sx, double sy, double)
{
    m_t = m_t * QTransform::fromScale(sx, sy);
}

void Matrix::RotateMatrix(double radians)
{
    QTransform r;
    r.rotateRadians(radians);
    m_t = m_t * r;
}

} // namespace engine
