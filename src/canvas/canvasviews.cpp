// Views of the main canvas. Waiting for the canvas view: these do nothing yet (listed in
// docs/pending.md).
#include "canvas/canvasviews.h"

void RedrawCanvas() {}

void SavePageView(int32_t) {}
