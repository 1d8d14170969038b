// What follows the mouse over the canvas without being part of the drawing: the crosshair
// marker, the rubber band, the record of what a tool drew over the picture (the "backing
// bitmap") and the grip under a point. All of it lives on the canvas view's overlay, so none of
// it ever redraws the plan or touches the document.
#pragma once

#include <QColor>
#include <QPointF>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class DrawingView;
class Figure;
} // namespace engine

// The crosshair marker: size in pixels (half length), colour, pen style, last drawn position
// and whether it is on the screen.
struct CrosshairState
{
    int32_t size = 100000;
    QColor color = Qt::black;
    int32_t penStyle = 0;
    double x = 0.0, y = 0.0;
    bool drawn = false;
    int horizontalItem = 0, verticalItem = 0; // overlay items while drawn
};
CrosshairState &CrosshairCursor();

// What a tool drew over the picture since the canvas was last saved: "restoring" removes
// exactly those overlay items. `exists` from CreateBackingBitmap to FreeCanvasBackingBitmap.
struct BackingBitmapState
{
    bool exists = false;
    int width = 0, height = 0; // of the canvas, in pixels, when last saved
    std::vector<int> drawnItems;
};
BackingBitmapState &CanvasBackingBitmap();

// Start-up set-up of the crosshair: colour-table entry 49, pen style and position 0.
void InitializeDrawingToolCursor();
// Draws the marker at (x, y) across the whole canvas. `exclusiveOr` is accepted for the
// callers' sake: the overlay needs no drawing mode.
void DrawCrosshairMarker(double x, double y, bool exclusiveOr);
// Takes the marker off the canvas and forgets it.
void EraseCrosshairMarker(bool resetDrawingMode);

void CreateBackingBitmap();
// The current picture becomes the one to restore to (the crosshair is never part of it).
void SaveCanvasToBackingBitmap();
// Removes what was drawn over the picture since it was saved.
void RestoreCanvasFromBackingBitmap();
// Harmless without a bitmap, also twice in a row.
void FreeCanvasBackingBitmap();
// A tool's overlay item that RestoreCanvasFromBackingBitmap is to remove.
void AddToBackingBitmap(int overlayItem);

// Drags a rectangle from (x, y) on the canvas while the mouse button is held and returns the
// opposite corner, clamped to [xMin, xMax] x [yMin, yMax] unless they are -9999999 (no
// bounds). It runs a nested event loop that ends on a button release anywhere, or when the
// canvas loses the mouse (the window is deactivated, the canvas hidden or destroyed). While Z
// is held the band's fill changes to say that releasing zooms to the area.
QPointF DrawRubberBand(double x, double y, double xMin, double yMin, double xMax, double yMax);
// True while a rubber band runs.
bool RubberBandRunning();
// Whether the last rubber band ended with Z held (the caller zooms to the area then).
bool RubberBandEndedWithZ();
// The fill colour indexes of the band: 130/120, or 92/100 while Z is held.
constexpr int RubberBandFill = 130, RubberBandFillBack = 120;
constexpr int RubberBandZoomFill = 92, RubberBandZoomFillBack = 100;
constexpr double NoRubberBandBound = -9999999.0;

// The grip of `figure` (or, with none, of the topmost figure showing grips) under (x, y);
// -1 when none, and for grip 2 of a dimension (which the program never moves).
// `hitFigure`, when given, receives the figure whose grip it is (null when none).
int32_t GetGripAtPoint(engine::DrawingView *canvas, engine::Figure *figure, double x, double y,
                       engine::Figure **hitFigure = nullptr);
