// The scale ratio's connections: the calculator tool's result, caption and accepted ratio,
// the rescaling of pasted figures, and the status pane.
#include "background/scaleratio.h"
#include "canvas/drawingtools.h"
#include "editing/editinghooks.h"
#include "mainwindow/projectstate.h"

void InstallScaleRatioHooks()
{
    DrawingToolSlots &tools = DrawingToolSeam();
    tools.ApplyScaleRatio = ApplyScaleRatio;
    tools.SetScaleRatioCalculatorText = ShowScaleRatioCalculatorText;
    tools.SetScaleRatioCalculatorCaption = ShowScaleRatioCalculatorCaption;
    // A paste is sized without laying its text boxes out again.
    EditingSeam().RescaleEntities = [](engine::Document &document, engine::Selection *selection,
                                        double from, double to) {
        RescaleEntities(document, selection, from, to, false);
    };
    ScaleRatioSeam().ShowScaleRatioStatus = ShowScaleRatioStatus;
}
