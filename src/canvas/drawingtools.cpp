// The drawing tools: their start values, pen styles, cursor and keyboard monitoring. Waits for its
// subsystem (docs/pending.md).
#include "canvas/drawingtools.h"

DrawingToolState &ActiveDrawingTool()
{
    static DrawingToolState state;
    return state;
}

void InitializeDrawingToolCursor() {}

void SetScaleRatioCalculatorCaption(bool) {}

void SetKeyboardHookMonitoring(int32_t) {}
