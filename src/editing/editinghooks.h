// The routines of higher layers that moving, turning, pasting and custom sizes call: rulers,
// wall snapping, rescaling and the properties panel. The program fills them; an empty slot
// does nothing (a ruler is then never selected nor locked).
#pragma once

#include <QPointF>
#include <QString>
#include <cstdint>
#include <functional>

namespace engine {
class Document;
class Figure;
class Selection;
} // namespace engine

struct EditingSteps
{
    // The ruler the working selection is (0 page, 1 floor plan) or -1, and whether a ruler's
    // "Lock In Place" option is on.
    std::function<int32_t()> GetSelectedRulerIndex;
    std::function<bool(int32_t)> IsRulerLocked;
    // A single figure dragged alone: turned to a nearby wall during the drag when its kind
    // asks for it, and after the drop a wall snaps to walls and a symbol is spaced from the
    // one wall near it.
    std::function<void(engine::Figure *)> TurnToWallWhileDragged;
    std::function<void(engine::Figure *)> SnapAfterDrop;
    // Sizes the figures of a selection from one scale factor to another (nothing when they
    // agree or either is 0).
    std::function<void(engine::Document &, engine::Selection *, double, double)> RescaleEntities;
    // The properties panel's common values and its set-up after a change of figures.
    std::function<void(const QString &)> GatherSelectionProperties;
    std::function<void()> ResetSelectionProperties;
    // Refreshes the project tree's category and circuit nodes after a paste.
    std::function<void()> AddCategoryTreeNodes;
    // The project tree's selected node text, the category a copy is refused from for a floor
    // plan's layer and circuit ("" when it fits), and the cursor a paste lands at.
    std::function<QString()> SelectedTreeNodeText;
    std::function<QString(engine::Document &, const QString &, const QString &)>
        IncompatibleCategoryText;
    std::function<QPointF()> CursorPoint;
    // Whether the program's own message box is open (keys then move nothing).
    std::function<bool()> MessageBoxShowing;
    // The canvas's cursor point and the live mouse and key state the drag loops poll.
    std::function<bool()> LeftButtonDown;
    std::function<bool(int32_t)> KeyDown;
    // The states of the category or circuit that figures go to: (main category, sub
    // category, tree node or circuit name). Visible and locked read 0 or 1 (2 for a key
    // without sub category, which counts as shown and unlocked); wires shown reads 0 for a
    // circuit hiding its wires. ApplyLayerStateBits makes the target shown (request bit 0),
    // unlocked (bit 1) and, for a circuit, showing its wires (bit 2), with the sub category
    // above it; 0 when nothing had to change, -1 otherwise. Empty slots: everything shown.
    std::function<int32_t(engine::Document &, int32_t, int32_t, const QString &)> IsCategoryVisible;
    std::function<int32_t(engine::Document &, int32_t, int32_t, const QString &)> IsCategoryLocked;
    std::function<int32_t(engine::Document &, int32_t, int32_t, const QString &)>
        IsCircuitShowingWires;
    std::function<int32_t(engine::Document &, int32_t, int32_t, const QString &, int32_t)>
        ApplyLayerStateBits;
};
EditingSteps &EditingHooks();
