// Named hatch patterns as families of parallel, optionally dashed lines, and the line
// segments a pattern puts over an area of the drawing.
#pragma once

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

namespace engine {

// One family of parallel lines in pattern units. Line k runs through
// origin + k * (shift along the line, spacing across it), in the family's direction.
// Dashes: positive = drawn, negative = gap, 0 = a dot; empty = continuous.
struct HatchLineFamily
{
    double angleDegrees = 0;
    QPointF origin;
    double shift = 0;
    double spacing = 0;
    std::vector<double> dashes;
};

struct HatchPattern
{
    QString name;
    std::vector<HatchLineFamily> families;
};

// Drawing units per pattern unit at a hatch scale of 1.
constexpr double HatchUnit = 8.0;

// The pattern of that name (ignoring case and blanks); nullptr for "", "Solid" and
// names not in the table.
const HatchPattern *FindHatchPattern(const QString &name);
// True for the names that mean a solid fill ("Solid", ignoring case and blanks).
bool IsSolidHatchName(const QString &name);
// Every pattern name, in table order.
QStringList HatchPatternNames();

// The segments of `pattern` turned by `angle` radians about the drawing origin and
// scaled by `scale` that cover `area` (drawing units). Stops after `maxSegments` and
// sets *truncated; a non-positive scale gives nothing.
std::vector<QLineF> HatchSegments(const HatchPattern &pattern, const QRectF &area, double scale,
                                  double angle, int maxSegments, bool *truncated = nullptr);

// The smallest line spacing of a pattern at a scale, in drawing units (0 when none).
double HatchMinimumSpacing(const HatchPattern &pattern, double scale);

} // namespace engine
