// The drawing tools: their start values, pen styles and cursor. Wait for their subsystem
// (docs/pending.md); the keyboard monitoring switch lives with the key hook (keyhook.cpp).
#include "canvas/drawingtools.h"

#include "core/hooks.h"

DrawingToolState &ActiveDrawingTool()
{
    static DrawingToolState state;
    return state;
}

void SetScaleRatioCalculatorCaption(bool running)
{
    CallHook(DrawingToolSeam().SetScaleRatioCalculatorCaption, running);
}
