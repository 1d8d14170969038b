// The ruler grid by zoom, the tick snap over a shown ruler and aligning a ruler to a page.
#pragma once

#include <QPointF>
#include <cstdint>

namespace engine {
class Figure;
}

// True when the ruler's grid lines lie more than 6 pixels apart on the canvas at the zoom
// factor (0: the current view; 1.15 one step in) and Display Grid is on.
bool IsRulerGridDisplayable(int32_t ruler, double zoomFactor);
// Freezes or thaws the grid layers for the shown ruler; true when the shown ruler's layer
// changed. Runs by itself after every change of the canvas's view.
bool UpdateRulerGridVisibility(double zoomFactor);

// Mode 2 page ruler, 3 floor-plan ruler (tick spacing, origin and angle of that ruler), any
// other mode (or Space held) switches the document's snap off and its angle back to 0.
void SetRulerSnap(int32_t mode);
// Where a point (drawing units) lies against ruler n: 1 inside its area, 3 in the one-inch
// band left of it, 4 in the band below it, 5 in the corner square, 0 elsewhere or no ruler.
int32_t IsPointOnRuler(int32_t ruler, double x, double y);
// What a mouse move decides: mode 2 over the shown page ruler's area, 3 over the shown
// floor-plan ruler's, else 0; then SetRulerSnap with it. Returns the mode.
int32_t UpdateRulerSnapAt(const QPointF &point);

// The figure a click at the point picks: a shown ruler (or its grid) is skipped when the
// point lies inside its area, so the figure underneath is reached; a ruler is picked only on
// its strips.
engine::Figure *FigureAtThroughRulers(const QPointF &point, double tolerance);

// Moves ruler n (turned to 0) to the lower-left corner of page (row, column) from 0 of the
// tree-selected category: mode 0 the paper's corner, 1 the work area's corner. Ignores Lock
// In Place; no undo step, no modified flag.
void AlignRuler(int32_t ruler, int32_t row, int32_t column, int32_t mode);
