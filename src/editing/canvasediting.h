// The editing side of the canvas's input: fills the selection, vertex and delete slots of
// the canvas handlers with this layer's routines.
#pragma once

namespace engine {
class Figure;
}
#include <QPointF>
#include <cstdint>

void InstallCanvasEditingServices();
// A double click on a selected polyline: a vertex inserted after the nearest segment, or
// vertex `vertex` deleted, each one undo step.
bool InsertPolylineVertex(engine::Figure *polyline, const QPointF &point);
bool DeletePolylineVertex(engine::Figure *polyline, int32_t vertex);
