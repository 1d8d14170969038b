// Moving the working selection: by the arrow keys and the nudge buttons (a held key repeats
// on timers, 0.35 s then 0.01 s for the arrows) and by dragging it with the mouse (Shift locks
// the axis). Each hold or drag is one undo step; a drag that never moved records nothing;
// a locked ruler never moves.
#pragma once

#include <QPointF>
#include <QString>
#include <cstdint>

namespace engine {
class Document;
}

// Moves the named selection by (dx, dy) through one matrix transform.
void OffsetNamedSelection(engine::Document &document, double dx, double dy,
                          const QString &selectionName);

// Direction 1 left, 2 right, 3 up, 4 down; `key` keeps the move going while held (0: the
// left mouse button). Moves once at once, then after the first delay and every repeat delay
// until the key is let go; returns at once (the repeats run on a timer). A call while a
// held move runs is ignored (the key's own repeats).
void MoveSelectionSet(int32_t direction, double step, int32_t key, double firstDelay,
                      double repeatDelay, const QString &selectionName);
// The arrow key (37 left, 38 up, 39 right, 40 down) on the canvas: one screen pixel a step.
void MoveSelectionWithKey(int32_t key);
// Whether a held move runs; ends it now (the undo step is closed).
bool MoveSelectionHeld();
void EndHeldMove();

// The caption of a move of the working selection: "Group Move" or the kind text + " Move".
QString MoveCaption(engine::Document &document, const QString &selectionName);
// Whether a locked ruler is in the working selection (0 page, 1 floor plan), else -1.
int32_t LockedRulerInSelection(engine::Document &document, const QString &selectionName);

// A mouse drag of the working selection, driven by the canvas's mouse events.
class SelectionDrag
{
public:
    // False when nothing can be dragged (empty selection, a locked ruler, a lone figure
    // whose Label has fewer than four fields).
    bool Begin(const QPointF &press, bool recordUndo, bool axisLock);
    void MoveTo(const QPointF &point);
    // Closes the undo step when anything moved; snaps a lone figure unless Shift is held.
    void End(bool shiftHeld);
    bool active() const { return m_active; }
    bool moved() const { return m_moved; }

private:
    bool m_active = false, m_moved = false, m_record = true, m_axisLock = false;
    int32_t m_axis = 0; // 0 undecided, 1 horizontal only, 2 vertical only
    QPointF m_press, m_last;
    QString m_caption;
};
// The drag the canvas started; it follows the canvas view's mouse events until release.
void MoveSelectionWithMouse(const QPointF &press, int32_t recordUndo);
SelectionDrag &CurrentSelectionDrag();
