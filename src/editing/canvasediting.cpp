// The editing side of the canvas's input: selection, vertices and Delete for the handlers.
#include "editing/canvasediting.h"

#include "document/project.h"
#include "document/projectdocument.h"
#include "editing/editcommands.h"
#include "editing/selection.h"
#include "editing/undohistory.h"
#include "platform/engine/document.h"

bool InsertPolylineVertex(engine::Figure *figure, const QPointF &point)
{
    auto *poly = engine::figure_cast<engine::PolylineFigure>(figure);
    if (!poly)
        return false;
    double distance = 0;
    const int segment = poly->NearestSegment(point, &distance);
    if (segment < 0 || distance > 0.02)
        return false;
    const QString caption = GetObjectKindText(figure) + QStringLiteral(" Vertex Insertion");
    int32_t group = 0;
    AddUndoStep(caption, UndoKind::Changed, figure, group);
    poly->insertVertex(segment + 1, point, 0);
    group = 0;
    AddUndoStep(caption, UndoKind::Changed, figure, group);
    return true;
}

bool DeletePolylineVertex(engine::Figure *figure, int32_t vertex)
{
    auto *poly = engine::figure_cast<engine::PolylineFigure>(figure);
    // A polyline keeps at least two vertices.
    if (!poly || vertex < 0 || vertex >= poly->vertexCount() || poly->vertexCount() <= 2)
        return false;
    const QString caption = GetObjectKindText(figure) + QStringLiteral(" Vertex Deletion");
    int32_t group = 0;
    AddUndoStep(caption, UndoKind::Changed, figure, group);
    poly->removeVertex(vertex);
    group = 0;
    AddUndoStep(caption, UndoKind::Changed, figure, group);
    return true;
}

void AddToWorkingSelection(engine::Figure *figure)
{
    AddObjectToSelectionSet(ProjectDocument(), figure, WorkingSelectionName);
}

void ToggleInWorkingSelection(engine::Figure *figure)
{
    ToggleObjectInSelection(ProjectDocument(), figure, WorkingSelectionName);
}

void SelectWindowOnCanvas(const QPointF &a, const QPointF &b)
{
    SelectInWindow(ProjectDocument(), {}, QStringLiteral("C"), a.x(), a.y(), b.x(), b.y(), {},
                   WorkingSelectionName);
}

void CanvasSelectionChanged(bool syncTree, bool fromTreeNode)
{
    const TreeSelection tree = CurrentTreeSelection();
    if (fromTreeNode)
        RunSelectionChangeSteps(tree.Category, tree.SubCategory, 0, syncTree);
    else
        RunSelectionChangeSteps(0, 0, 0, syncTree);
}

void DeleteSelectionFromCanvas(const QString &selectionName)
{
    DeleteSelection(selectionName);
    NotifyEditStateChanged();
}
