// What the drawing tool classes share: making and adding figures, the overlay items of the
// preview, the tool's style on a figure, scaling and the live captions. Used only inside the
// canvas's tool files.
#pragma once

#include "canvas/drawingtool.h"
#include "platform/engine/figures.h"

#include <QColor>
#include <QPointF>
#include <QString>
#include <memory>
#include <vector>

namespace drawingtool {

inline const QPointF NoCursor(-9999999, -9999999);
constexpr double QuarterTurn = 1.570796326794895;

// A figure of `kind` with the document's current defaults (the tool's pen and fill) and its
// active layer; detached from the document.
std::shared_ptr<engine::Figure> MakeFigure(const DrawingToolContext &ctx, engine::ObjectKind kind);
engine::Figure *AddToDocument(engine::Document &document, const engine::Figure &figure);
// The Label direction field: the angle from `from` to `to`, in radians.
void WriteDirection(engine::Figure &f, const QPointF &from, const QPointF &to);
// Before a click commits: the preview comes off the canvas. False when there is no figure.
bool TakeOffPreview(DrawingToolState &t);
// After a commit: the document drawn again with the crosshair where it was.
void FinishCommit(const DrawingToolContext &ctx);

// The preview's overlay items.
std::vector<int> &PreviewItems();
void Show(const DrawingToolContext &ctx, const engine::Figure &figure);
void ShowGuideLine(const DrawingToolContext &ctx, const QPointF &a, const QPointF &b);
void ShowOutline(const DrawingToolContext &ctx, const QPointF &a, const QPointF &b);
// The last item shown: recoloured, or half transparent.
void RecolourLastItem(const DrawingToolContext &ctx, QRgb colour);
void FadeLastItem(const DrawingToolContext &ctx, double opacity);

// The tool's pen and fill on a preview figure; `fill` false leaves it unfilled.
void ApplyToolStyle(engine::Figure &f, const DrawingToolState &t, bool fill);
// `p` turned to the tool's snap step from `from` (interact type 1 is free).
QPointF Snapped(const DrawingToolState &t, int32_t interactType, const QPointF &from,
                const QPointF &p);
// A rectangle between the start point and `p`, its insertion point the lower-left corner.
void PlaceRectangle(engine::RectFigure &r, DrawingToolState &t, const QPointF &p);

double ScaleFactor();
// A length on paper as a length in the building; a project without a ratio scales nothing.
double Unscaled(double length);
QString LengthText(double inches);
bool Metric();
int32_t ScaleReferenceOf(const engine::Figure &f);
void RotationCaption(const QPointF &from, const QPointF &to);
// The measurements' line in the status pane.
void ShowStatus(const QString &text);

} // namespace drawingtool
