// Views of the main canvas: the canvas the main window registers, its redraw and the saved
// views of the page categories.
#pragma once

#include <cstdint>

namespace engine {
class DrawingView;
}

// The main window's canvas; null while there is none.
void SetCanvasView(engine::DrawingView *view);
engine::DrawingView *CanvasView();

// The engine redraws the canvas.
void RedrawCanvas();
// When category is not 0, stores the canvas's current centre and view size as
// PageModel().PageViews[category].
void SavePageView(int32_t category);

// The Zoom menu and toolbar commands (147 to 151) on the canvas.
void ExecuteZoomCommand(int32_t command);
