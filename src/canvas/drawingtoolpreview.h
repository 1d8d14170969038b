// What the drawing tools' previews share with their commits: taking the preview off the
// canvas for good, and off and back around a change of the view.
#pragma once

// Removes every overlay item of the preview (and the crosshair stays as it is).
void RemoveDrawingToolPreview();
// Before a zoom: the preview (and crosshair) off; after it: back at the last cursor point.
void TakeDrawingToolPreviewOff();
void PutDrawingToolPreviewBack();
