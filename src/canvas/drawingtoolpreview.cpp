// The drawing tools' previews on the canvas overlay: each preview step hands the cursor to the
// active tool's class between taking the crosshair off and putting it back; the overlay items,
// styles and captions the tool classes share; and the dimension tool's turning preview. A
// preview step only replaces overlay items; it never changes the document or draws it again.
#include "canvas/drawingtoolpreview.h"

#include "canvas/canvasoverlay.h"
#include "canvas/canvasviews.h"
#include "canvas/drawingtool.h"
#include "canvas/drawingtooldefaults.h"
#include "canvas/drawingtoolgeometry.h"
#include "canvas/drawingtools.h"
#include "canvas/drawingtoolsupport.h"
#include "canvas/figurerecords.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/propertiespanelinterface.h"
#include "core/settings.h"
#include "core/textroutines.h"
#include "document/projectinfo.h"
#include "platform/engine/figures.h"
#include "platform/engine/geometry.h"
#include "platform/engine/overlay.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"

#include <cmath>
#include <vector>

namespace {

// The overlay of the canvas's own view, not of a tool context; null when there is no canvas view,
// and every caller then skips its overlay work.
engine::Overlay *ToolOverlay()
{
    engine::DrawingView *view = CanvasView();
    return view ? &view->overlay() : nullptr;
}

// Same as ToolOverlay but taken from the context's view, so a context without a view makes the
// Show helpers do nothing and record nothing.
engine::Overlay *OverlayOf(const DrawingToolContext &ctx)
{
    return ctx.view ? &ctx.view->overlay() : nullptr;
}

// Guide items use the view's palette entry 7; without a view they fall back to black.
QColor GuideColor(const DrawingToolContext &ctx)
{
    return ctx.view ? QColor(ctx.view->paletteEntry(7)) : QColor(Qt::black);
}

} // namespace

namespace drawingtool {

// One list shared by every tool class: the overlay ids of the current preview, which
// RemoveDrawingToolPreview removes from the overlay and clears at the start of each preview step.
std::vector<int> &PreviewItems()
{
    static std::vector<int> items;
    return items;
}

// The id the overlay hands back is recorded so that the next preview step takes this item off
// again.
void Show(const DrawingToolContext &ctx, const engine::Figure &figure)
{
    if (engine::Overlay *overlay = OverlayOf(ctx))
        PreviewItems().push_back(overlay->AddFigure(figure));
}

void ShowGuideLine(const DrawingToolContext &ctx, const QPointF &a, const QPointF &b)
{
    if (engine::Overlay *overlay = OverlayOf(ctx))
        PreviewItems().push_back(overlay->AddLine(a, b, GuideColor(ctx), engine::PenStyles::Guide));
}

// The outline itself is drawn through DrawRectangleOutline on the canvas's overlay; the context's
// overlay is only checked to exist before the returned id is recorded.
void ShowOutline(const DrawingToolContext &ctx, const QPointF &a, const QPointF &b)
{
    if (OverlayOf(ctx))
        PreviewItems().push_back(DrawRectangleOutline(a.x(), a.y(), b.x(), b.y()));
}

// Acts only on the item shown last. The overlay's figure is changed in place, so Changed must
// follow for the overlay to show the new colour. Nothing happens with no items, no view, or no
// figure under that id.
void RecolourLastItem(const DrawingToolContext &ctx, QRgb colour)
{
    if (!PreviewItems().empty())
        if (engine::Overlay *overlay = OverlayOf(ctx))
            if (engine::Figure *shown = overlay->figure(PreviewItems().back())) {
                shown->setPenColor(engine::FigureColor::fromRgb(colour));
                overlay->Changed(PreviewItems().back());
            }
}

// Only the item shown last gets the opacity, so call it right after the Show call it is meant for.
void FadeLastItem(const DrawingToolContext &ctx, double opacity)
{
    if (!PreviewItems().empty())
        if (engine::Overlay *overlay = OverlayOf(ctx))
            overlay->SetOpacity(PreviewItems().back(), opacity);
}

// Colours are palette indices. The hatch angle is rounded with RoundDistance. A pattern fill needs
// both `fill` and a non-zero tool fill mode: `fill` true with fillMode 0 still gives no fill.
void ApplyToolStyle(engine::Figure &f, const DrawingToolState &t, bool fill)
{
    f.setPenColor(engine::FigureColor::fromIndex(t.penColor));
    f.setPenWidth(t.penWidth);
    f.setPenStyle(PenStyleEngineValue(t.penStyle));
    f.setHatchAngle(RoundDistance(t.hatchAngle));
    f.setFillColor(engine::FigureColor::fromIndex(t.fillColor));
    f.setFillBkColor(engine::FigureColor::fromIndex(t.fillBkColor));
    f.setFillMode(fill && t.fillMode != 0 ? engine::FillModes::Pattern : engine::FillModes::None);
    f.setHatchBlock(t.hatchName);
    f.setHatchScale(t.hatchScale);
}

// The point is returned unchanged for free interaction and for a snap angle of 0, negative or NaN.
// With a 45° step from (0,0) and the cursor at (10,3), the nearest direction is 0°, and that ray
// meets the cursor's vertical line at (10,0).
QPointF Snapped(const DrawingToolState &t, int32_t interactType, const QPointF &from,
                const QPointF &p)
{
    if (interactType == 1 || !(t.snapAngle > 0))
        return p;
    return ConstrainDrawingPoint(from, p, t.snapAngle);
}

// The raw point is kept as currentPoint for the commit. endPoint holds the corner with the smaller
// x and y, used as the insertion point. Start (4,1) and p (2,5) give corner (2,1), width 2 and
// height 4.
void PlaceRectangle(engine::RectFigure &r, DrawingToolState &t, const QPointF &p)
{
    t.currentPoint = p;
    t.endPoint = QPointF(std::min(t.startPoint.x(), p.x()), std::min(t.startPoint.y(), p.y()));
    t.width = std::fabs(t.startPoint.x() - p.x());
    t.height = std::fabs(t.startPoint.y() - p.y());
    r.setInsertionPoint(t.endPoint);
    r.setWidth(t.width);
    r.setHeight(t.height);
}

// Formats with the current project's length settings, so the text follows a change of project or
// units.
QString LengthText(double inches)
{
    return FormatLengthText(inches, false, ProjectLengthSettings(CurrentProjectInfo()),
                            GETFORMATEDTEXTFROMINCHES);
}

// True only when the project's MEASUREMENTSCALE is exactly 1.
bool Metric()
{
    return CurrentProjectInfo().MEASUREMENTSCALE == 1;
}

// The int32_t conversion cuts toward zero, so a field of 2.7 gives 2.
int32_t ScaleReferenceOf(const engine::Figure &f)
{
    return int32_t(GetLabelValue(f, LabelField::ScaleReference));
}

// The angle is normalised before display. Nothing is shown when there is no properties panel.
void RotationCaption(const QPointF &from, const QPointF &to)
{
    if (PropertiesPanelInterface *panel = CurrentPropertiesPanel())
        panel->SetRotationCaption(NormalizeAngle(engine::GetAngle(from, to)));
}

} // namespace drawingtool

using namespace drawingtool;

namespace {

// The crosshair off the canvas; its last position is kept for putting it back.
void TakeCrosshairOff()
{
    // The item ids and the drawn flag are reset even when no overlay is left, so the next draw of
    // the crosshair starts fresh.
    CrosshairState &c = CrosshairCursor();
    if (!c.drawn)
        return;
    if (engine::Overlay *overlay = ToolOverlay()) {
        overlay->Remove(c.horizontalItem);
        overlay->Remove(c.verticalItem);
    }
    c.horizontalItem = c.verticalItem = 0;
    c.drawn = false;
}

} // namespace

// The list is cleared even without an overlay, so stale ids are never removed from a later
// overlay.
void RemoveDrawingToolPreview()
{
    if (engine::Overlay *overlay = ToolOverlay())
        for (int id : PreviewItems())
            overlay->Remove(id);
    PreviewItems().clear();
    ActiveDrawingTool().previewDrawn = 0;
}

// The old preview comes off only while a figure is under way, and so does the new preview drawn
// for `toolCode`. The readout always comes from the active tool's own code. With eraseOnly the
// function returns before lastCursorPoint is stored, so putting the preview back later reuses the
// point from before the erase.
void UpdateDrawingToolPreview(int32_t toolCode, int32_t interactType, double x, double y,
                              bool eraseOnly)
{
    DrawingToolState &t = ActiveDrawingTool();
    TakeCrosshairOff();
    if (t.previewActive) {
        RemoveDrawingToolPreview();
        DrawingToolContext ctx = CanvasDrawingToolContext();
        const DrawingTool *tool = FindDrawingTool(toolCode);
        if (!eraseOnly && t.previewFigure && tool) {
            tool->Preview(ctx, interactType, QPointF(x, y));
            t.previewDrawn = 1;
        }
        if (const DrawingTool *active = FindDrawingTool(t.toolCode))
            active->Readout(ctx);
    }
    if (eraseOnly)
        return;
    t.lastCursorPoint = QPointF(x, y);
    DrawCrosshairMarker(x, y, true);
}

// Replays an erase-only step at the stored cursor point; nothing when no tool is active.
void TakeDrawingToolPreviewOff()
{
    const DrawingToolState &t = ActiveDrawingTool();
    if (t.toolCode != 0)
        UpdateDrawingToolPreview(t.toolCode, t.interactType, t.lastCursorPoint.x(),
                                 t.lastCursorPoint.y(), true);
}

// Skipped while lastCursorPoint still holds NoCursor, that is, before the cursor has ever drawn a
// preview.
void PutDrawingToolPreviewBack()
{
    const DrawingToolState &t = ActiveDrawingTool();
    if (t.toolCode != 0 && t.lastCursorPoint != NoCursor)
        UpdateDrawingToolPreview(t.toolCode, t.interactType, t.lastCursorPoint.x(),
                                 t.lastCursorPoint.y(), false);
}

bool DimensionToolActive()
{
    return ActiveDrawingTool().toolCode == DimensionTool;
}

// The active tool class decides whether its preview can turn for the current interact type; with
// no active tool the answer is false.
bool AdjustableDimensionPreview()
{
    const DrawingTool *tool = ActiveTool();
    return tool && tool->PreviewTurns(ActiveDrawingTool().interactType);
}

// The angle starts from the preview dimension's rotation, or from the stored angle before the
// first click. It is rounded, stored, applied to the preview and redrawn at the last cursor point.
// The value returned and shown is the normalised stored angle.
double RotateDimensionPreview(double step)
{
    DrawingToolState &t = ActiveDrawingTool();
    if (!AdjustableDimensionPreview())
        return 0;
    auto *d = engine::figure_cast<engine::DimensionFigure>(t.previewFigure.get());
    // Before the first point there is no preview yet: the angle waits for it.
    const double current = d ? d->Rotation() : t.dimensionRotation;
    const double next = ROTATETONEXTDEGREEVALUE(NormalizeAngle(current), step);
    t.dimensionRotation = RoundDistance(next);
    if (d) {
        d->setRotation(t.dimensionRotation);
        if (t.previewActive && t.lastCursorPoint != NoCursor)
            UpdateDrawingToolPreview(t.toolCode, t.interactType, t.lastCursorPoint.x(),
                                     t.lastCursorPoint.y(), false);
    }
    const double shown = NormalizeAngle(t.dimensionRotation);
    if (PropertiesPanelInterface *panel = CurrentPropertiesPanel())
        panel->SetRotationCaption(shown);
    return shown;
}

QPointF BuildDimensionHelperLines(const QPointF &a, double angleA, const QPointF &b, double angleB,
                                  bool show)
{
    Q_UNUSED(show); // the helper lines are never shown
    // Each line is given by its point and a second point one unit along its angle. Point a (0,0)
    // at angle 0 and point b (5,5) at QuarterTurn cross at (5,0).
    const auto crossing = engine::IntersectLines(a, engine::PolarPoint(a, angleA, 1), b,
                                                 engine::PolarPoint(b, angleB, 1));
    return crossing ? *crossing : a;
}

// The five points close the outline by repeating the first corner. The returned id is not recorded
// here; ShowOutline adds it to the preview list.
int DrawRectangleOutline(double x1, double y1, double x2, double y2)
{
    engine::Overlay *overlay = ToolOverlay();
    if (!overlay)
        return 0;
    QPolygonF sides;
    sides << QPointF(x1, y1) << QPointF(x1, y2) << QPointF(x2, y2) << QPointF(x2, y1)
          << QPointF(x1, y1);
    const QColor guide = CanvasView() ? QColor(CanvasView()->paletteEntry(7)) : QColor(Qt::black);
    return overlay->AddPolyline(sides, true, guide, engine::PenStyles::Guide);
}
