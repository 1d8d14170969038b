// The one active drawing tool and the scale-ratio caption seam. The tools themselves (start
// values, pen styles, previews) live in the drawingtool*.cpp files beside this one; the keyboard
// monitoring switch lives with the key hook (keyhook.cpp).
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
