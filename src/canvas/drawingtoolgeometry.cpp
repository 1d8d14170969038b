// The drawing tools' geometric helpers and caption text.
#include "canvas/drawingtoolgeometry.h"

#include "platform/engine/figures.h"
#include "platform/engine/geometry.h"

#include <QRegularExpression>
#include <QTransform>
#include <cmath>

QPointF ConstrainDrawingPoint(const QPointF &start, const QPointF &cursor, double stepDegrees)
{
    // A step that is zero, negative, NaN or infinite turns the constraint off.
    if (!(stepDegrees > 0) || !std::isfinite(stepDegrees))
        return cursor;
    const double degrees = NormalizeAngle(engine::GetAngle(start, cursor));
    // The cursor's angle is rounded to the nearest multiple of the step; with a 45 step, 16.7
    // becomes 0.
    const double snapped = RoundDistance(std::round(degrees / stepDegrees) * stepDegrees);
    const QPointF along = engine::PolarPoint(start, snapped, 1);
    const auto vertical = engine::IntersectLines(start, along, cursor, cursor + QPointF(0, 1));
    const auto horizontal = engine::IntersectLines(start, along, cursor, cursor + QPointF(1, 0));
    // The ray at the snapped angle is met by the vertical and the horizontal through the cursor,
    // and the hit nearer the start wins. From (0,0) to a cursor at (10,3) with a 0 snap, the
    // horizontal is parallel to the ray, so the vertical's (10,0) is used.
    if (vertical && horizontal)
        return engine::Distance(start, *vertical) <= engine::Distance(start, *horizontal)
                   ? *vertical
                   : *horizontal;
    if (vertical)
        return *vertical;
    if (horizontal)
        return *horizontal;
    return cursor;
}

void NormalizeRect(engine::Figure *figure)
{
    auto *rect = engine::figure_cast<engine::RectFigure>(figure);
    if (!rect)
        return;
    // A negative width moves the insertion point left by that width. An insertion point (5,0) with
    // width -3 becomes (2,0) with width 3; the height is handled the same way.
    if (rect->width() < 0) {
        rect->setInsertionPoint(rect->InsertionPoint() + QPointF(rect->width(), 0));
        rect->setWidth(-rect->width());
    }
    if (rect->height() < 0) {
        rect->setInsertionPoint(rect->InsertionPoint() + QPointF(0, rect->height()));
        rect->setHeight(-rect->height());
    }
}

std::unique_ptr<engine::PolylineFigure> ConvertRectToPolyline(const engine::RectFigure &rect,
                                                              bool filled, const QString &layer)
{
    // The rectangle straightened about the origin gives the box; the outline is turned back.
    const double angle = rect.Rotation();
    QTransform unturn;
    unturn.rotateRadians(-angle);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool first = true;
    for (const QPointF &p : rect.GetFigureOutline()) {
        const QPointF q = unturn.map(p);
        x0 = first ? q.x() : std::min(x0, q.x());
        x1 = first ? q.x() : std::max(x1, q.x());
        y0 = first ? q.y() : std::min(y0, q.y());
        y1 = first ? q.y() : std::max(y1, q.y());
        first = false;
    }
    const QRectF box(QPointF(x0, y0), QPointF(x1, y1));
    QTransform turn;
    turn.rotateRadians(angle);
    auto poly = std::make_unique<engine::PolylineFigure>();
    QPolygonF outline;
    // Five vertices, with the first corner repeated at the end.
    for (const QPointF &p : {box.topLeft(), QPointF(box.right(), box.top()), box.bottomRight(),
                             QPointF(box.left(), box.bottom()), box.topLeft()})
        outline << turn.map(p);
    poly->setVertexList(outline);
    // Closed, so a filled wall shows its fill (the engine fills closed outlines only).
    poly->setClosed(true);
    poly->setLabel(rect.Label());
    poly->setPenColor(rect.PenColor());
    poly->setPenStyle(rect.PenStyle());
    poly->setPenWidth(rect.PenWidth());
    // The fill uses the pen colour, not the rectangle's fill colour.
    poly->setFillColor(rect.PenColor());
    poly->setFillMode(filled ? engine::FillModes::Solid : engine::FillModes::None);
    poly->setLayerName(layer);
    return poly;
}

QString MeasurementCaptionText(double value, bool formatAsLength, int32_t conversion, int32_t kind,
                               double secondValue, const LengthTextSettings &settings,
                               const LengthFormatter &formatter)
{
    const double factor = settings.ScaleFactor;
    // Conversion 1 divides by the scale factor and 2 multiplies by it. Any other non-zero
    // conversion zeroes the value, which gives empty text.
    if (conversion == 1 || conversion == 2) {
        // A factor of 0 means the project has no scale ratio: values stay as measured.
        if (factor != 0) {
            value = conversion == 1 ? value / factor : value * factor;
            if (kind == 1)
                secondValue = conversion == 1 ? secondValue / factor : secondValue * factor;
        }
    } else if (conversion != 0) {
        value = 0;
    }
    LengthTextSettings unscaled = settings;
    // The formatter gets a factor of 0, so it does not scale again a value converted above.
    unscaled.ScaleFactor = 0;
    const auto text = [&](double v) {
        return formatAsLength ? FormatLengthText(v, false, unscaled, formatter)
                              : QString::number(v, 'g', 15);
    };
    QString second;
    if (kind == 1)
        second = text(secondValue);
    else if (kind == 2)
        second = QString::number(std::round(secondValue * 100) / 100, 'f', 2)
                     .remove(QRegularExpression(QStringLiteral("\\.?0+$"))) +
                 QStringLiteral("°");
    // A value that is not positive, or is NaN, gives empty text even when a second value was
    // formatted.
    if (!(value > 0))
        return {};
    // With a second value the text reads "second  /  value"; otherwise it is the value alone.
    return (second.isEmpty() ? QString() : second + QStringLiteral("  /  ")) + text(value);
}
