// The drawing tools' small geometric helpers and the text of their live measurement captions.
#pragma once

#include "core/textroutines.h"

#include <QPointF>
#include <QString>
#include <cstdint>
#include <memory>

namespace engine {
class Figure;
class PolylineFigure;
class RectFigure;
} // namespace engine

// The point on the ray from `start` at the multiple of `stepDegrees` nearest the cursor's
// direction, where it meets the vertical or horizontal line through the cursor (the nearer
// of the two to the start).
QPointF ConstrainDrawingPoint(const QPointF &start, const QPointF &cursor, double stepDegrees);

// A rectangle with a negative width or height moved and flipped so both are positive; other
// figures are left alone.
void NormalizeRect(engine::Figure *figure);

// The closed five-vertex outline of a (turned) rectangle, carrying its Label and pen; the fill
// colour is its pen colour, filled when `filled`, on `layer`. Detached from any document.
std::unique_ptr<engine::PolylineFigure> ConvertRectToPolyline(const engine::RectFigure &rect,
                                                              bool filled, const QString &layer);

// The text of a live measurement caption: `conversion` 1 divides by the scale factor, 2
// multiplies (a factor of 0 scales nothing), 0 leaves the value, anything else gives 0;
// `kind` 1 puts the second value (a length) before it, 2 the second value as an angle in
// degrees, 0 nothing. "" when the value is not above 0.
QString MeasurementCaptionText(double value, bool formatAsLength, int32_t conversion, int32_t kind,
                               double secondValue, const LengthTextSettings &settings,
                               const LengthFormatter &formatter);
