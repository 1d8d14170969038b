// Geometry utilities of the engine: angles, distances, polar points, intersections,
// angle texts, and the matrix object.
#pragma once

#include <QPointF>
#include <QString>
#include <QTransform>
#include <optional>

namespace engine {

// Angle of the direction p1 -> p2, radians in [0, 2 pi).
double GetAngle(const QPointF &p1, const QPointF &p2);
double Distance(const QPointF &p1, const QPointF &p2);
QPointF MidPoint(const QPointF &p1, const QPointF &p2);
// The point at `angle` (radians) and `distance` from `origin`.
QPointF PolarPoint(const QPointF &origin, double angle, double distance);
// Intersection of the lines a1-a2 and b1-b2, both extended; nullopt when parallel.
std::optional<QPointF> IntersectLines(const QPointF &a1, const QPointF &a2, const QPointF &b1,
                                      const QPointF &b2);
// Intersection of two segments (ends included); nullopt when they do not meet.
std::optional<QPointF> IntersectSegments(const QPointF &a1, const QPointF &a2, const QPointF &b1,
                                         const QPointF &b2);
// Radians -> degrees text with two decimals ("90.00"), C locale.
QString AngleToDegreesText(double radians);
// Degrees text -> radians rounded to 8 decimals; 0 for a text that is no number.
double DegreesTextToRadians(const QString &degrees);
// Shortest distance from a point to a segment.
double DistanceToSegment(const QPointF &p, const QPointF &a, const QPointF &b);

// Matrix object (factory kind 25): identity, translate, scale, rotate, in the order the
// calls are made (each applied after the previous ones). z is accepted and ignored.
class Matrix
{
public:
    Matrix() = default;
    void IdentityMatrix() { m_t.reset(); }
    void TranslateMatrix(double dx, double dy, double dz = 0);
    void ScaleMatrix(double sx, double sy, double sz = 1);
    void RotateMatrix(double radians);
    QPointF map(const QPointF &p) const { return m_t.map(p); }
    const QTransform &transform() const { return m_t; }

private:
    QTransform m_t;
};

} // namespace engine
