// Wires: polylines drawn by the three wire tools (the undo step that records one counts it in
// its circuit); turning a curved
// wire's control polyline into straight pieces joined by arcs, and the wire work done when the
// user finishes a figure.
#pragma once

#include <QString>
#include <cstdint>

namespace engine {
class Document;
class Figure;
} // namespace engine

// The wire tools: 12 curved, 13 straight, 14 sweeping (either sign).
bool IsWireCommand(int32_t toolCode);

// Rounds the corners of a polyline with arcs whose legs are at most `maximumLeg`; the offsets
// from each corner to its first arc point go into the url (numbers in the C locale, shortest
// text that reads back exactly). A two-vertex wire stays straight with an empty url; Label
// field 3 becomes 254. Figures that are no polyline are left alone.
void BuildCurvedWire(engine::Figure *polyline, double maximumLeg);

// BuildCurvedWire for a curved wire only (kind -12, or 254 with wire variant 1): the routines
// that curve the wires leaving a selection or an undo leave straight and sweeping wires alone.
void CurveWireIfCurved(engine::Figure *wire, double maximumLeg);

// What the tree selection tells a finished wire.
struct WireTreeSelection
{
    int32_t SubCategory = 0; // of the selected node
    QString NodeText;        // the selected node's text (the circuit name for a circuit node)
};

// The wire rows of finishing a figure: a curved wire is curved, a straight one gets its sub
// category and kind, and a circuit whose wires were hidden shows them again, saying so once.
// Other tools: nothing. The count is not written here: the wire's undo step recounts it.
void FinishWireFigure(engine::Document &document, int32_t toolCode, engine::Figure *figure,
                      const WireTreeSelection &tree);
// The same for the project document and the project tree's selection.
void FinishWireFigure(int32_t toolCode, engine::Figure *figure);
