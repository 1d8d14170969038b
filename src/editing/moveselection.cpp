// Moving the working selection by keys, buttons and the mouse.
#include "editing/moveselection.h"

#include "canvas/canvasviews.h"
#include "canvas/textboxselection.h"
#include "core/activitylog.h"
#include "core/messagebox.h"
#include "document/accesslevels.h"
#include "document/categorylayers.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "editing/editcommands.h"
#include "editing/editinghooks.h"
#include "editing/mousesession.h"
#include "editing/undohistory.h"
#include "platform/engine/document.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"
#include "platform/helper/virtualkeys.h"

#include <QTimer>

namespace {

// The state of the single held key or button move. Direction, key, step and selection are copied
// at the start so that timer ticks can step without the caller.
struct HeldMove
{
    QTimer timer;
    bool running = false;
    int32_t direction = 0, key = 0;
    double step = 0;
    QString selection;
};
HeldMove &Held()
{
    static HeldMove *held = new HeldMove; // lives with the program: its timer needs no teardown
    return *held;
}

// A positive key reads that key's state; zero or a negative key reads the left mouse button.
bool StillHeld(int32_t key)
{
    return key > 0 ? GETKEYSTATE(key) != 0 : GETMOUSEBUTTON(1) != 0;
}

// Directions 1 and 2 move x by −step and +step, and 3 and 4 move y by +step and −step. For
// example, direction 4 with step 0.5 offsets by (0, −0.5). Any other direction moves nothing.
void StepMove(engine::Document &doc, int32_t direction, double step, const QString &name)
{
    switch (direction) {
    case 1:
        OffsetNamedSelection(doc, -step, 0, name);
        break;
    case 2:
        OffsetNamedSelection(doc, step, 0, name);
        break;
    case 3:
        OffsetNamedSelection(doc, 0, step, name);
        break;
    case 4:
        OffsetNamedSelection(doc, 0, -step, name);
        break;
    default:
        break;
    }
}

void ShowLockedRulerMessage(int32_t ruler)
{
    // Ruler 0 is the page ruler; any other index gets the floor plan message.
    if (ruler == 0)
        ShowMessage(QStringLiteral("The page ruler is locked and cannot be moved. Uncheck the "
                                   "ruler's 'Lock In Place' property to allow it to be moved."),
                    MsgFlags::Information, QStringLiteral("Locked Page Ruler"));
    else
        ShowMessage(QStringLiteral("The floor plan ruler is locked and cannot be moved. Uncheck "
                                   "the ruler's 'Lock In Place' property to allow it to be "
                                   "moved."),
                    MsgFlags::Information, QStringLiteral("Locked Floor Plan Ruler"));
}

} // namespace

void OffsetNamedSelection(engine::Document &document, double dx, double dy,
                          const QString &selectionName)
{
    // A missing or empty selection is left alone.
    engine::Selection *sel = document.Selections().FindName(selectionName);
    if (!sel || sel->count() == 0)
        return;
    sel->Transform(QTransform::fromTranslate(dx, dy));
}

QString MoveCaption(engine::Document &document, const QString &selectionName)
{
    engine::Selection *sel = document.Selections().FindName(selectionName);
    // The ruler test applies only when the hook exists. With a ruler index other than −1, the
    // caption takes the first figure's kind even when several items are selected.
    const bool ruler =
        EditingSeam().GetSelectedRulerIndex && EditingSeam().GetSelectedRulerIndex() != -1;
    if (!sel || sel->count() == 0 || (!ruler && CountSelectionItems(document, selectionName) != 1))
        return QStringLiteral("Group Move");
    return GetObjectKindText(sel->first()) + QStringLiteral(" Move");
}

int32_t LockedRulerInSelection(engine::Document &document, const QString &selectionName)
{
    engine::Selection *sel = document.Selections().FindName(selectionName);
    // Without the IsRulerLocked hook, no ruler counts as locked.
    if (!sel || !EditingSeam().IsRulerLocked)
        return -1;
    // Checks the two ruler inserts in order, 0 then 1, and returns the first that exists, is in
    // the selection and is locked.
    for (int32_t n = 0; n < 2; ++n) {
        engine::Figure *ruler = RulerInserts()[size_t(n)].get();
        if (ruler && sel->contains(ruler) && EditingSeam().IsRulerLocked(n))
            return n;
    }
    return -1;
}

bool MoveSelectionHeld()
{
    return Held().running;
}

void EndHeldMove()
{
    HeldMove &h = Held();
    if (!h.running)
        return;
    // The timer stops before `running` is cleared, so no tick steps after the end. The undo step
    // added here closes the one recorded when the hold began.
    h.timer.stop();
    h.running = false;
    engine::Document &doc = ProjectDocument();
    AddSelectionUndoStep(MoveCaption(doc, h.selection), UndoKind::Changed,
                         doc.Selections().FindName(h.selection));
    WriteActivityLog(1, QStringLiteral("  - Main loop exit"));
    RedrawCanvas();
    WriteActivityLog(1, QStringLiteral("Exit Move Selection Set Procedure"));
}

void MoveSelectionSet(int32_t direction, double step, int32_t key, double firstDelay,
                      double repeatDelay, const QString &selectionName)
{
    HeldMove &h = Held();
    if (h.running)
        return; // the key's own repeats while the held move runs
    if (MessageBoxOpen())
        return;
    engine::Document &doc = ProjectDocument();
    engine::Selection *sel = doc.Selections().FindName(selectionName);
    if (!sel)
        return;
    WriteActivityLog(1, QStringLiteral("Move Selection Set Procedure"));
    if (sel->count() == 0) {
        WriteActivityLog(1, QStringLiteral("Exit Move Selection Set Procedure"));
        return;
    }
    // A locked ruler shows its message and returns before any undo step or move.
    if (const int32_t ruler = LockedRulerInSelection(doc, selectionName); ruler >= 0) {
        ShowLockedRulerMessage(ruler);
        return;
    }
    // Opens the undo step before the first move, so it records the selection's state beforehand.
    AddSelectionUndoStep(MoveCaption(doc, selectionName), UndoKind::Changed, sel);
    WriteActivityLog(1, QStringLiteral("  - Main loop enter"));
    h.running = true;
    h.direction = direction;
    h.key = key;
    h.step = step;
    h.selection = selectionName;
    // Moves once at once. When the key is already up (a tap), the hold ends here, giving one step
    // and both undo records.
    StepMove(doc, direction, step, selectionName);
    if (!StillHeld(key)) {
        EndHeldMove();
        return;
    }
    // First wait, then the repeats; each tick checks that the key is still held.
    h.timer.disconnect();
    // The `disconnect()` just above drops the handler of an earlier hold, so each tick runs one
    // handler only.
    h.timer.setSingleShot(false);
    // Seconds become milliseconds, at least 1. For example, 0.35 gives 350 ms for the first wait
    // and 0.01 gives 10 ms for the repeats.
    h.timer.setInterval(std::max(1, int(firstDelay * 1000)));
    const int repeatMs = std::max(1, int(repeatDelay * 1000));
    QObject::connect(&h.timer, &QTimer::timeout, [repeatMs] {
        HeldMove &m = Held();
        if (!StillHeld(m.key)) {
            EndHeldMove();
            return;
        }
        // From the first tick on, the interval is the repeat delay.
        m.timer.setInterval(repeatMs);
        StepMove(ProjectDocument(), m.direction, m.step, m.selection);
    });
    h.timer.start();
}

void MoveSelectionWithKey(int32_t key)
{
    int32_t direction = 0;
    switch (key) {
    case 37:
        direction = 1;
        break;
    case 39:
        direction = 2;
        break;
    case 38:
        direction = 3;
        break;
    case 40:
        direction = 4;
        break;
    default:
        return;
    }
    engine::DrawingView *view = CanvasView();
    // One screen pixel per step, or 0.01 when there is no canvas.
    const double pixel = view ? view->PixelSize() : 0.01;
    MoveSelectionSet(direction, pixel, key, 0.35, 0.01, WorkingSelectionName);
}

bool SelectionDrag::Begin(const QPointF &press, bool recordUndo, bool axisLock)
{
    *this = SelectionDrag();
    engine::Document &doc = ProjectDocument();
    engine::Selection *sel = doc.Selections().FindName(WorkingSelectionName);
    if (!sel || sel->count() == 0)
        return false;
    if (LockedRulerInSelection(doc, WorkingSelectionName) >= 0)
        return false;
    // A lone figure refuses the drag when its Label is not blank, it is not on the general layer,
    // and the Label has fewer than four comma fields. For example, "a,b,c" on another layer
    // refuses, while "a,b,c,d" is dragged.
    if (sel->count() == 1) {
        const engine::Figure *f = sel->first();
        if (!f->Label().trimmed().isEmpty() &&
            f->LayerName().compare(GeneralLayerName, Qt::CaseInsensitive) != 0 &&
            f->Label().split(QLatin1Char(',')).size() < 4)
            return false;
    }
    m_active = true;
    m_record = recordUndo;
    m_axisLock = axisLock;
    m_press = m_last = press;
    return true;
}

void SelectionDrag::MoveTo(const QPointF &point)
{
    if (!m_active)
        return;
    QPointF p = point;
    if (m_axisLock) {
        // The axis is fixed on the first move off the press. A larger vertical distance picks 2
        // and anything else picks 1, ties included. For example, press (0,0) and point (3,5) lock
        // to vertical, keeping x at the last x.
        if (m_axis == 0 && p != m_press)
            m_axis = std::abs(p.y() - m_press.y()) > std::abs(p.x() - m_press.x()) ? 2 : 1;
        if (m_axis == 2)
            p.setX(m_last.x());
        else if (m_axis == 1)
            p.setY(m_last.y());
    }
    // No motion after the axis lock means no move and no undo record.
    if (p == m_last)
        return;
    engine::Document &doc = ProjectDocument();
    engine::Selection *sel = doc.Selections().FindName(WorkingSelectionName);
    if (!sel)
        return;
    // The undo step opens only on the first real move, so a click without motion records nothing.
    // The caption is kept for the closing record.
    if (!m_moved && m_record) {
        m_caption = MoveCaption(doc, WorkingSelectionName);
        AddSelectionUndoStep(m_caption, UndoKind::Changed, sel);
    }
    m_moved = true;
    // Offsets by the change since the last applied point, not since the press, so the steps add up
    // to the whole drag.
    OffsetNamedSelection(doc, p.x() - m_last.x(), p.y() - m_last.y(), WorkingSelectionName);
    if (sel->count() == 1 && ISOBJECTAWALL(sel->first()->Label()) == 0 &&
        EditingSeam().TurnToWallWhileDragged)
        EditingSeam().TurnToWallWhileDragged(sel->first());
    doc.setModified(true);
    m_last = p;
}

void SelectionDrag::End(bool shiftHeld)
{
    if (!m_active)
        return;
    m_active = false;
    engine::Document &doc = ProjectDocument();
    engine::Selection *sel = doc.Selections().FindName(WorkingSelectionName);
    // The snap after the drop belongs to the same step, so undo puts the figure back where it
    // was before the drag.
    if (m_moved && !shiftHeld && sel && sel->count() == 1 && EditingSeam().SnapAfterDrop)
        EditingSeam().SnapAfterDrop(sel->first());
    // Closes the step with the same caption it opened with.
    if (m_moved && m_record)
        AddSelectionUndoStep(m_caption, UndoKind::Changed, sel);
    RedrawCanvas();
}

SelectionDrag &CurrentSelectionDrag()
{
    static SelectionDrag drag;
    return drag;
}

void MoveSelectionWithMouse(const QPointF &press, int32_t recordUndo)
{
    SelectionDrag &drag = CurrentSelectionDrag();
    // Ignored while a drag runs or when the left button is not down.
    if (drag.active() || GETMOUSEBUTTON(1) == 0)
        return;
    // Only `recordUndo == -1` records undo; any other value drags without an undo step. Shift at
    // the press locks the axis.
    if (!drag.Begin(press, recordUndo == -1, GETKEYSTATE(VkShift) != 0))
        return;
    // The edit menu stays held off for the whole drag; the release callback lets it go.
    HoldEditMenuOff(true);
    FollowCanvasMouse([](const QPointF &p) { CurrentSelectionDrag().MoveTo(p); },
                      [](const QPointF &) {
                          CurrentSelectionDrag().End(GETKEYSTATE(VkShift) != 0);
                          HoldEditMenuOff(false);
                      });
}
