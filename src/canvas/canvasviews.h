// Views of the main canvas: the routines the page model calls.
#pragma once

#include <cstdint>

// The engine redraws the canvas.
void RedrawCanvas();
// When category is not 0, stores the canvas's current centre and view size as
// PageModel().PageViews[category].
void SavePageView(int32_t category);
