// The working selection (the canvas document's named selection "0") and the other named
// selections: adding and removing figures with the parts that belong to them, window and
// kind selection, clearing, and the steps that follow every change of the selection.
#pragma once

#include "editing/selectionstate.h"

#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class Document;
class Figure;
class Selection;
} // namespace engine

// The handles the working selection held when it was last cleared (comma list).
QString &PreviousSelectionHandles();

// Adds a figure (with its text box, or a ruler with its grid) to a named selection and sets
// grips and highlight; returns the selection's count afterwards.
int32_t AddObjectToSelectionSet(engine::Document &document, engine::Figure *figure,
                                const QString &selectionName);
// Removes a figure (a whole text box) from a named selection; returns the items left.
int32_t ToggleObjectInSelection(engine::Document &document, engine::Figure *figure,
                                const QString &selectionName);
int32_t RemoveTextBoxFromSelection(engine::Selection *selection, engine::Figure *primary);
// Empties the working selection: mode 0 plain, 1 also refreshes its figures, 2 also redraws.
int32_t ClearSelection(int32_t mode);
// Selects what a window crosses into the target selection. `layerNames` empty (or its first
// entry blank): every layer; the layer "General" (rulers) and the floor plans' background
// images are never caught. The kind filter is "main,sub,kind,type" (type 0: any).
engine::Selection *SelectInWindow(engine::Document &document, const QStringList &layerNames,
                                  const QString &mode, double x1, double y1, double x2, double y2,
                                  const QString &kindFilter, const QString &targetName);
// Adds the figures of a comma list of handles (those still in the drawing).
void AddHandlesToSelection(const QString &handles, const QString &selectionName);
QString GetSelectionHandleList(const QString &selectionName);
int32_t FindInNamedSelection(const QString &handle, const QString &selectionName);
bool IsSelectionAllDrawingItems(const QString &selectionName);
bool IsPlainDrawingItem(const engine::Figure *figure);
// A figure made by the user's drawing tools, a wire or a wall: shown with grips when alone.
bool IsGripEditableFigure(const engine::Figure *figure);
// Whether a figure's Label matches a "main,sub,kind,type" filter (main is not compared).
bool MatchesKindFilter(const QString &label, const QString &filter);

int32_t SumArrayElementsByRanges(const std::vector<int32_t> &values, const QVariant &ranges);
QPointF GetBoundingBoxCenter(const engine::Figure *figure);
bool IsAngleInRange(double start, double end, double angle);

// The routines of higher layers that run after every change of the working selection.
struct SelectionChangeSlots
{
    std::function<void(const QString &)> SyncTreeToSelection;
    std::function<int32_t(int32_t, int32_t, int32_t, int32_t, const QString &)>
        SelectionToSetupCode;
    std::function<void(int32_t, const QString &, bool)> SetupPropertiesWindow;
};
SelectionChangeSlots &SelectionChangeSeam();
// Gather, sync the tree (unless told not to), command states, redraw, panel set-up.
void RunSelectionChangeSteps(int32_t mainCategory, int32_t subCategory, int32_t number,
                             bool syncTree = true);
