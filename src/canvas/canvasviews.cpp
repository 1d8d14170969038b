// Views of the main canvas.
#include "canvas/canvasviews.h"

#include "document/pagemodel.h"
#include "platform/engine/view.h"

#include <QPointer>

namespace {
QPointer<engine::DrawingView> &Canvas()
{
    static QPointer<engine::DrawingView> canvas;
    return canvas;
}
} // namespace

void SetCanvasView(engine::DrawingView *view)
{
    Canvas() = view;
}

engine::DrawingView *CanvasView()
{
    return Canvas().data();
}

void RedrawCanvas()
{
    if (engine::DrawingView *view = CanvasView())
        view->Redraw();
}

void SavePageView(int32_t category)
{
    engine::DrawingView *view = CanvasView();
    if (!view || category < 1 || category > LastPageCategory)
        return;
    const QPointF centre = view->ViewCenter();
    PageModel().PageViews[size_t(category)] = {centre.x(), centre.y(), view->ViewSize()};
}

void ExecuteZoomCommand(int32_t) {}
