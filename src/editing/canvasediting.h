// The editing side of the canvas's input: the selection, vertex and delete steps the canvas
// handlers reach through their slots.
#pragma once

namespace engine {
class Figure;
}
#include <QPointF>
#include <QString>
#include <cstdint>

// The working selection "0" of the project: a figure added or toggled, a window's figures.
void AddToWorkingSelection(engine::Figure *figure);
void ToggleInWorkingSelection(engine::Figure *figure);
void SelectWindowOnCanvas(const QPointF &a, const QPointF &b);
// The steps after a selection change on the canvas, for the chosen tree node or for none.
void CanvasSelectionChanged(bool syncTree, bool fromTreeNode);
// Delete on the canvas: the selection goes and the command states follow.
void DeleteSelectionFromCanvas(const QString &selectionName);
// A double click on a selected polyline: a vertex inserted after the nearest segment, or
// vertex `vertex` deleted, each one undo step.
bool InsertPolylineVertex(engine::Figure *polyline, const QPointF &point);
bool DeletePolylineVertex(engine::Figure *polyline, int32_t vertex);
