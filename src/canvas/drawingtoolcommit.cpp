// The drawing tools' figures: the first click, the commits of every tool, ending a figure or
// the tool, and the live measurement captions.
#include "canvas/drawingtools.h"

DrawingToolHookSlots &DrawingToolHooks()
{
    static DrawingToolHookSlots hooks;
    return hooks;
}

bool InitializeDrawingTool(int32_t, double, double, int32_t, int32_t, const QString &)
{
    return false;
}

void CommitDrawingToolClick(double, double) {}

void FinishDrawingToolFigure() {}

void EndCurrentTool(bool) {}

int32_t RecreateCanvasBackingBitmap(bool)
{
    return 0;
}

void ResetToolCaptions(int32_t) {}

void ShowMeasurementCaption(int32_t, double, bool, int32_t, int32_t, double) {}

QString EnsureDrawingToolDimStyle(engine::Document &)
{
    return QStringLiteral("Standard");
}

void RegisterDrawingToolStyles(engine::Document &) {}
