// Views of the main canvas: zoom steps, page zooms, wheel and pan, Zoom Previous and the saved
// category views. No view change marks the project as changed.
#include "canvas/canvasviews.h"

#include "canvas/canvasoverlay.h"
#include "canvas/drawingtoolpreview.h"
#include "canvas/drawingtools.h"
#include "canvas/drawingtoolsupport.h"
#include "core/commandids.h"
#include "core/hooks.h"
#include "core/mainwindowinterface.h"
#include "core/settings.h"
#include "document/modifiedflag.h"
#include "document/pageinfo.h"
#include "document/pagerects.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "platform/engine/selection.h"
#include "platform/engine/view.h"

#include <QPointer>
#include <cmath>

namespace {
QPointer<engine::DrawingView> &Canvas()
{
    // A QPointer becomes null when the view is destroyed, so CanvasView returns null instead of a
    // dangling pointer.
    static QPointer<engine::DrawingView> canvas;
    return canvas;
}

int32_t currentCategory()
{
    return CurrentTreeSelection().Category;
}

// A view is stored as its centre and its ViewSize; applyView below sets the size first and then
// the centre.
PageView viewOf(const engine::DrawingView &view)
{
    const QPointF centre = view.ViewCenter();
    return {centre.x(), centre.y(), view.ViewSize()};
}

void applyView(engine::DrawingView &view, const PageView &saved)
{
    view.setViewSize(saved.ViewSize);
    view.setViewCenter({saved.CenterX, saved.CenterY});
}

// After a view change the pointer stands over another drawing point: the tool's preview and
// crosshair go back under the pointer, not where the old view had it.
void followPointer()
{
    engine::DrawingView *view = CanvasView();
    DrawingToolState &t = ActiveDrawingTool();
    if (!view || t.toolCode == 0 || t.lastCursorPoint == drawingtool::NoCursor ||
        !view->rect().contains(view->cursorPixel()))
        return;
    t.lastCursorPoint = view->document().SnapPoint(view->pixelToWorld(view->cursorPixel()));
}

// The preview comes off once before a view change and goes back once after it.
class PreviewOff
{
public:
    PreviewOff() { TakeCanvasPreviewsOff(); }
    // The destructor moves the tool's point before the previews go back, so they are redrawn under
    // the pointer at the new view.
    ~PreviewOff()
    {
        followPointer();
        PutCanvasPreviewsBack();
    }
    PreviewOff(const PreviewOff &) = delete;
    PreviewOff &operator=(const PreviewOff &) = delete;
};

void enableZoomPrevious()
{
    if (MainWindowInterface *window = CurrentMainWindow())
        window->SetCommandEnabled(CommandId::ZoomPrevious, true);
}

// Wheel deltas not yet used for a zoom step; each 120 gives one step.
int &wheelRemainder()
{
    static int remainder = 0;
    return remainder;
}
} // namespace

void SetCanvasView(engine::DrawingView *view)
{
    Canvas() = view;
    // A new view starts with no partial wheel turn.
    wheelRemainder() = 0;
}

engine::DrawingView *CanvasView()
{
    return Canvas().data();
}

CanvasViewSlots &CanvasViewSeam()
{
    static CanvasViewSlots hooks;
    return hooks;
}

void TakeCanvasPreviewsOff()
{
    TakeDrawingToolPreviewOff();
    CallHook(CanvasViewSeam().TakePreviewOff);
}

void PutCanvasPreviewsBack()
{
    PutDrawingToolPreviewBack();
    CallHook(CanvasViewSeam().PutPreviewBack);
}

// Pairs with RestoreCanvasOverlay, which puts the previews back and redraws the crosshair at the
// current cursor point.
void HideCanvasOverlay()
{
    TakeCanvasPreviewsOff();
    if (CrosshairCursor().drawn)
        EraseCrosshairMarker(false);
}

void RestoreCanvasOverlay()
{
    PutCanvasPreviewsBack();
    if (engine::DrawingView *view = CanvasView()) {
        const QPointF p = view->CursorPoint();
        DrawCrosshairMarker(p.x(), p.y(), false);
    }
}

void RedrawCanvas()
{
    if (engine::DrawingView *view = CanvasView())
        view->Redraw();
}

void SavePageView(int32_t category)
{
    engine::DrawingView *view = CanvasView();
    // Only categories 1 to LastPageCategory have a saved view, indexed by the category number.
    if (!view || category < 1 || category > LastPageCategory)
        return;
    PageModel().PageViews[size_t(category)] = viewOf(*view);
}

PageView &PreviousView()
{
    static PageView view;
    return view;
}

// Pages are 1 to min(columns × rows, rects.size() − 1), with rects[0] unused; the corners may come
// in any order and the first page that contains the point wins. For example, a 2 × 3 grid with 5
// rectangles tests pages 1 to 4. Returns 0 when no page contains the point.
int32_t GetPageAtPoint(double x, double y)
{
    const int32_t category = currentCategory();
    if (category < FirstPageCategory || category > LastPageCategory)
        return 0;
    const PageInfo &info = DocumentPageInfo()[size_t(category)];
    const std::vector<PageRect> &rects = CurrentPageRects();
    const int32_t pages =
        std::min<int32_t>(info.PAGECOLUMNS * info.PAGEROWS, int32_t(rects.size()) - 1);
    for (int32_t page = 1; page <= pages; ++page) {
        const PageRect &r = rects[size_t(page)];
        if (x >= std::min(r.x1, r.x2) && x <= std::max(r.x1, r.x2) && y >= std::min(r.y1, r.y2) &&
            y <= std::max(r.y1, r.y2))
            return page;
    }
    return 0;
}

void ZoomExtents()
{
    engine::DrawingView *view = CanvasView();
    if (!view)
        return;
    // KeepModifiedFlag keeps the document's modified flag as it was while the view changes.
    KeepModifiedFlag keep(view->document());
    const PageView before = viewOf(*view);
    {
        PreviewOff off;
        view->ZoomExtents();
        SavePageView(currentCategory());
    }
    // Unlike ZoomToPageRect, the previous view is set even when the view did not change.
    PreviousView() = before;
    enableZoomPrevious();
}

void ZoomToPageRect(int32_t page)
{
    engine::DrawingView *view = CanvasView();
    const std::vector<PageRect> &rects = CurrentPageRects();
    // A page the category lacks has no rectangle to zoom to.
    if (!view || page <= 0 || size_t(page) >= rects.size())
        return;
    KeepModifiedFlag keep(view->document());
    const PageView before = viewOf(*view);
    {
        PreviewOff off;
        const PageRect &r = rects[size_t(page)];
        view->ZoomPage({r.x1, r.y1}, {r.x2, r.y2});
        SavePageView(currentCategory());
    }
    // Zoom Previous is updated only when the page zoom actually changed the view.
    if (!(viewOf(*view) == before)) {
        PreviousView() = before;
        enableZoomPrevious();
    }
}

void ZoomCanvasWindow(const QPointF &a, const QPointF &b)
{
    engine::DrawingView *view = CanvasView();
    if (!view)
        return;
    // The previous view is taken before the window zoom, so Zoom Previous returns to it.
    PreviousView() = viewOf(*view);
    view->ZoomWindow(a, b);
    enableZoomPrevious();
}

bool ZoomCanvasStep(bool zoomIn)
{
    engine::DrawingView *view = CanvasView();
    if (!view)
        return false;
    const double pixel = view->PixelSize();
    // Written as negations so a NaN pixel size refuses both directions. A refused step returns
    // false and leaves the previous view untouched.
    if (zoomIn ? !(pixel > ZoomInPixelLimit) : !(pixel < ZoomOutPixelLimit))
        return false;
    KeepModifiedFlag keep(view->document());
    PreviousView() = viewOf(*view);
    const double factor = zoomIn ? ZoomStepFactor : 1.0 / ZoomStepFactor;
    {
        PreviewOff off;
        // The ruler hook gets the factor before the view is scaled.
        CallHook(CanvasViewSeam().UpdateRulerGridVisibility, factor);
        view->ZoomScale(factor);
        SavePageView(currentCategory());
    }
    enableZoomPrevious();
    return true;
}

void ZoomPrevious()
{
    engine::DrawingView *view = CanvasView();
    const PageView previous = PreviousView();
    // A saved view from outside (or none yet) that no view can show is passed over.
    if (!view || !(previous.ViewSize > 0) || !std::isfinite(previous.ViewSize) ||
        !std::isfinite(previous.CenterX) || !std::isfinite(previous.CenterY))
        return;
    KeepModifiedFlag keep(view->document());
    const PageView now = viewOf(*view);
    {
        PreviewOff off;
        applyView(*view, previous);
        SavePageView(currentCategory());
    }
    // The views are swapped: the view just left becomes the previous one, so a second Zoom
    // Previous goes back to it.
    PreviousView() = now;
    enableZoomPrevious();
    view->Redraw();
}

void ZoomToSelection()
{
    engine::DrawingView *view = CanvasView();
    if (!view)
        return;
    engine::Selection *selection = view->document().Selections().FindName(WorkingSelectionName);
    if (!selection || selection->count() == 0)
        return;
    const QRectF box = selection->GetBoundingBox();
    KeepModifiedFlag keep(view->document());
    const PageView before = viewOf(*view);
    SavePageView(currentCategory());
    // Held until the function returns, so followPointer runs after the final recentring below.
    PreviewOff off;
    // A single point or a flat line gives no window: its centre at the closest view allowed.
    if (!view->ZoomWindow(box.topLeft(), box.bottomRight()))
        view->setViewCenter(box.center());
    // While the pixel size is below 0.00195, zooms out one step at a time, at most 200 times and
    // stopping if a step fails, then recentres on the box.
    for (int guard = 0; guard < 200 && view->PixelSize() < 0.00195; ++guard)
        if (!view->ZoomScale(1.0 / ZoomStepFactor))
            break;
    view->setViewCenter(box.center());
    if (!(viewOf(*view) == before)) {
        PreviousView() = before;
        enableZoomPrevious();
    }
}

void SetCanvasCursorSize(bool large)
{
    if (engine::DrawingView *view = CanvasView())
        view->setCrosshairSize(large ? engine::DrawingView::LargeCrosshair
                                     : engine::DrawingView::SmallCrosshair);
}

void ApplyCanvasCursorSetting()
{
    // A CursorSize setting of 1 means the large crosshair; any other value gives the small one.
    SetCanvasCursorSize(Settings().CursorSize == 1);
}

void CanvasMouseWheel(int delta, bool &cancel)
{
    cancel = true; // the engine's own wheel zoom never runs
    if (delta == 0)
        return;
    // For example, deltas 60 and then 60 give one zoom in; 200 gives one step and keeps 80, after
    // which −40 starts again from −40.
    int &remainder = wheelRemainder();
    // A turn of the wheel the other way starts counting afresh.
    if ((remainder > 0 && delta < 0) || (remainder < 0 && delta > 0))
        remainder = 0;
    remainder += delta;
    while (remainder >= 120) {
        remainder -= 120;
        ZoomCanvasStep(true);
    }
    while (remainder <= -120) {
        remainder += 120;
        ZoomCanvasStep(false);
    }
}

void CanvasPan(double &dx, double &dy)
{
    engine::DrawingView *view = CanvasView();
    if (!view)
        return;
    const QRectF extents = view->document().Extents();
    const QPointF centre = view->ViewCenter();
    const double halfWidth = view->ViewWidth() / 2, halfHeight = view->ViewSize() / 2;
    if (view->document().Figures().count() == 0) {
        dx = dy = 0; // an empty drawing has nothing to pan over
        return;
    }
    // A direction is blocked when the view's edge on that side already lies beyond the drawing's
    // extents; x uses ViewWidth and y uses ViewSize.
    if (dx < 0 && centre.x() - halfWidth < extents.left())
        dx = 0;
    if (dx > 0 && centre.x() + halfWidth > extents.right())
        dx = 0;
    if (dy < 0 && centre.y() - halfHeight < extents.top())
        dy = 0;
    if (dy > 0 && centre.y() + halfHeight > extents.bottom())
        dy = 0;
    KeepModifiedFlag keep(view->document());
    // The engine moves the view after this handler; the saved view is the one it will show.
    const PageView next{centre.x() + dx, centre.y() + dy, view->ViewSize()};
    // Only categories 1 to LastPageCategory have a stored view to update.
    const int32_t category = currentCategory();
    if (category >= 1 && category <= LastPageCategory)
        PageModel().PageViews[size_t(category)] = next;
}

void ConnectCanvasViewHandlers(engine::DrawingView *view)
{
    if (!view)
        return;
    QObject::connect(
        view, &engine::DrawingView::Wheel, view,
        [](int delta, int, double, double, bool &cancel) { CanvasMouseWheel(delta, cancel); });
    QObject::connect(view, &engine::DrawingView::Pan, view,
                     [](double &dx, double &dy, bool &) { CanvasPan(dx, dy); });
}

void ExecuteZoomCommand(int32_t command)
{
    // Commands 147 to 151 are zoom in, zoom out, extents, selection and previous; any other
    // command does nothing.
    switch (command) {
    case 147:
        ZoomCanvasStep(true);
        break;
    case 148:
        ZoomCanvasStep(false);
        break;
    case 149:
        ZoomExtents();
        break;
    case 150:
        ZoomToSelection();
        break;
    case 151:
        ZoomPrevious();
        break;
    default:
        break;
    }
}
