// The working selection (the canvas document's named selection "0") and the other named
// selections: adding and removing figures with the parts that belong to them, window and
// kind selection, clearing, and the steps that follow every change of the selection.
#pragma once

#include "editing/selectionstate.h"
#include "platform/engine/figurerecord.h"

#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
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
// Selecting changes some figures beyond their highlight and grips: a curved wire shows its
// straight control polyline, a text box its frame, and a transparent text box's background
// takes the selection's look. The drawing is each figure as it rests, and that is what the
// project file, a print, an export and a graphic object or snippet file hold.
//
// Whether the figure is one of those: a wire or a text-box part of its drawing's working
// selection.
bool IsShownAsSelected(const engine::Figure &figure);
// Gives a figure (or a copy of one) the form clearing the selection gives it: a curved wire
// curved again, no grips, and in place of the selection's highlight its resting display.
void PutFigureAtRest(engine::Figure &figure);
// A detached copy of a figure shown as selected, at rest; nullptr for any other figure.
std::unique_ptr<engine::Figure> RestingCopy(const engine::Figure &figure);
// While it lives, the figures of the document's working selection that are shown as selected
// are at rest; then each is given back exactly as it was. The selection keeps its members,
// and neither the modified flag (as the work inside left it) nor the undo history changes.
class WorkingSelectionAtRest
{
public:
    explicit WorkingSelectionAtRest(engine::Document &document);
    ~WorkingSelectionAtRest();
    WorkingSelectionAtRest(const WorkingSelectionAtRest &) = delete;
    WorkingSelectionAtRest &operator=(const WorkingSelectionAtRest &) = delete;

private:
    engine::Document &m_document;
    std::vector<std::pair<engine::Figure *, engine::FigureRecord>> m_selected;
};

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
