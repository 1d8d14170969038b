// Turning things by degrees: the R key and the rotate buttons (the dimension preview, the
// symbol cursor or the working selection), the Ctrl+R drag, and the turn of a selection's
// figures that the properties panel uses too.
#pragma once

#include <QPointF>
#include <QString>
#include <cstdint>
#include <functional>

namespace engine {
class Document;
}

// Centre value that means "the centre of the selection's bounding box".
constexpr double RotateAboutSelectionCenter = -999999;

// Turns the figures of a named selection. `relative` 1 turns by `angle` degrees, 0 turns to
// it (several figures always turn relatively). Centre -999999: the bounding box's centre.
// `progress` -1 shows the progress bar above 20 figures; `angleSource` 0 reads and writes
// Label field 9, otherwise the figure's rotation. Fills keep their hatch angle.
void RotateItems(engine::Document &document, double angle, int32_t relative, double centerX,
                 double centerY, const QString &selectionName, int32_t progress,
                 int32_t angleSource);

// What R and the rotate buttons call: the dimension preview, the symbol cursor or the
// working selection turns by `step` degrees while `key` (0: the left button) is held.
void RotateProcedure(double step, int32_t key, int32_t redraw, int32_t repeat);
// The held turn of the selection: mode -1 one figure to the next grid angle, 1 several by
// the step about their common centre. One undo step however long the key is held.
void RotateSelectionSet(double step, int32_t mode, int32_t key, int32_t redraw, int32_t repeat,
                        double firstDelay, double repeatDelay, const QString &selectionName);
// Ends a held turn at once (its button was released): the undo step closes now rather than at
// the next repeat.
void EndHeldTurn();
// The Ctrl+R drag about the selection's centre; one undo step, none without a turn.
void RotateSelectionWithMouse(const QString &selectionName);

// The turns of higher layers: the dimension tool's preview and the pending symbol's cursor.
struct RotateSlots
{
    // A symbol placement is pending, and its cursor's turn (step, key, first and repeat delay).
    std::function<bool()> SymbolPlacementPending;
    std::function<void(double, int32_t, double, double)> RotateSymbolCursor;
};
RotateSlots &RotateSeam();

// The Ctrl+R drag as calls: the start (false when nothing turns), each cursor point and the
// release.
bool BeginSelectionTurn(const QString &selectionName, const QPointF &cursor);
void TurnSelectionTo(const QPointF &cursor);
void EndSelectionTurn();
