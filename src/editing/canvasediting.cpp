// The editing side of the canvas's input: selection, vertices and Delete for the handlers.
#include "editing/canvasediting.h"

#include "canvas/figurerecords.h"
#include "core/textroutines.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "editing/editcommands.h"
#include "editing/selection.h"
#include "editing/undohistory.h"
#include "editing/undorestore.h"
#include "platform/engine/document.h"

#include <algorithm>

namespace {

// A selected curved wire shows its control polyline, and its url keeps one offset pair for each
// of its corners. A corner added or taken away adds or takes away its pair (`pair`, counted from
// the first corner), so that the vertex count never passes for the curved form (two arc points
// a corner) and letting the wire go curves it around every corner it has.
void KeepCurveOffsetsInStep(engine::Figure *wire, int32_t pair, bool added)
{
    if (!IsCurvedWireLabel(wire->Label()))
        return;
    QStringList values = CurveOffsets(*wire);
    const qsizetype at = std::clamp<qsizetype>(2 * qsizetype(pair), 0, values.size() & ~1);
    if (added) {
        values.insert(at, QStringLiteral("0"));
        values.insert(at, QStringLiteral("0"));
    } else if (values.size() >= 2) {
        values.remove(std::min(at, values.size() - 2), 2);
    }
    QString url = wire->url();
    SetDelimitedField(url, 1, values.join(QLatin1Char(',')), UrlDelimiter);
    wire->setUrl(url);
}

} // namespace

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
    const bool curved = IsWireInCurvedForm(figure);
    poly->insertVertex(segment + 1, point, 0);
    if (!curved)
        KeepCurveOffsetsInStep(figure, segment, true);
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
    const bool curved = IsWireInCurvedForm(figure);
    const int32_t last = poly->vertexCount() - 1;
    poly->removeVertex(vertex);
    // The corner that goes is the vertex's; an end's neighbour becomes the end instead.
    if (!curved)
        KeepCurveOffsetsInStep(figure, std::clamp(vertex, 1, last - 1) - 1, false);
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
