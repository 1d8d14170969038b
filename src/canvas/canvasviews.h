// Views of the main canvas: the canvas the main window registers, its redraw, zoom steps, page
// zooms, the wheel and pan handlers, the view kept for Zoom Previous and the category views.
#pragma once

#include "document/pagemodel.h"

#include <QPointF>
#include <cstdint>
#include <functional>

namespace engine {
class DrawingView;
}

// The main window's canvas; null while there is none.
void SetCanvasView(engine::DrawingView *view);
engine::DrawingView *CanvasView();

// Routines of other parts that a view change calls: the symbol cursor comes off before the
// change and goes back at the cursor after it (after the drawing tool's preview); the rulers
// hear of a coming zoom step. Empty slots do nothing.
struct CanvasViewSlots
{
    std::function<void()> TakePreviewOff;                         // plan
    std::function<void()> PutPreviewBack;                         // plan
    std::function<void(double factor)> UpdateRulerGridVisibility; // plan
};
CanvasViewSlots &CanvasViewSeam();

// The drawing tool's preview and the symbol cursor off, and back at the cursor.
void TakeCanvasPreviewsOff();
void PutCanvasPreviewsBack();
// The middle-button wait: the previews and the crosshair off, and back.
void HideCanvasOverlay();
void RestoreCanvasOverlay();

// The zoom step factor and the pixel sizes (drawing units per pixel) that bound the steps.
constexpr double ZoomStepFactor = 1.15;
constexpr double ZoomInPixelLimit = 0.0002;
constexpr double ZoomOutPixelLimit = 0.5;

// The engine redraws the canvas.
void RedrawCanvas();
// When category is not 0, stores the canvas's current centre and view size as
// PageModel().PageViews[category].
void SavePageView(int32_t category);
// The view before the last zoom (ViewSize NoPageView until the first zoom).
PageView &PreviousView();

// The number of the first page of the current category whose paper holds the point (edges
// included, so touching pages give the lower number); 0 when none.
int32_t GetPageAtPoint(double x, double y);
// Zoom to the drawing's extents.
void ZoomExtents();
// Zoom to one page of the current category; nothing for a page the category lacks.
void ZoomToPageRect(int32_t page);
// Zooms to the window between two corners, keeping the view before for Zoom Previous.
void ZoomCanvasWindow(const QPointF &a, const QPointF &b);
// One zoom step about the view centre; false (nothing done) beyond the pixel-size limit.
bool ZoomCanvasStep(bool zoomIn);
// Swaps the canvas view with PreviousView; nothing before the first zoom.
void ZoomPrevious();
// Zooms to the working selection (named selection "0"); nothing without figures in it.
void ZoomToSelection();
// The crosshair size of the canvas: large (20000) or small (20).
void SetCanvasCursorSize(bool large);
// Applies the kept "Cursor Size" setting to the canvas.
void ApplyCanvasCursorSetting();

// The canvas's wheel event: 120 per notch away from the user zooms in, toward the user out;
// touchpad fractions add up to a step. The engine's own wheel zoom never runs.
void CanvasMouseWheel(int delta, bool &cancel);
// The canvas's pan event (engine signs: dx > 0 moves the view toward larger x): a step is
// refused on an axis once the view's edge on that side lies beyond the drawing's extents.
void CanvasPan(double &dx, double &dy);
// Connects the wheel and pan events of the canvas to the handlers above.
void ConnectCanvasViewHandlers(engine::DrawingView *view);

// The Zoom menu and toolbar commands (147 to 151) on the canvas.
void ExecuteZoomCommand(int32_t command);
