// Turning the selection, the dimension preview and the symbol cursor by degrees.
#include "editing/rotateselection.h"

#include "canvas/canvasviews.h"
#include "canvas/drawingtools.h"
#include "canvas/figurerecords.h"
#include "canvas/textboxselection.h"
#include "core/activitylog.h"
#include "core/mainwindowinterface.h"
#include "core/messagebox.h"
#include "core/propertiespanelinterface.h"
#include "core/textroutines.h"
#include "document/accesslevels.h"
#include "document/projectdocument.h"
#include "editing/editinghooks.h"
#include "editing/mousesession.h"
#include "editing/moveselection.h"
#include "editing/undohistory.h"
#include "platform/engine/document.h"
#include "platform/engine/figurewalk.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"

#include <QTimer>
#include <QTransform>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Label fields in this file are split on commas; the one QString is shared by every read and write
// of a Label's angle.
const QString Comma = QStringLiteral(",");

// Converts degrees to radians, for example 90 to π/2, for the turns and Label angles that
// RotateItems works out.
double ToRadians(double degrees)
{
    return degrees * M_PI / 180.0;
}

// A ruler counts as selected only when the hook is set and returns an index other than -1. An
// unset hook means no ruler.
bool RulerSelected()
{
    return EditingSeam().GetSelectedRulerIndex && EditingSeam().GetSelectedRulerIndex() != -1;
}

// The undo caption is the kind text of the first figure plus " Rotate" when the selection is one
// item, or when a ruler is selected. Missing, empty and multi-item selections get "Group Rotate".
QString RotateCaption(engine::Document &doc, const QString &name, engine::Selection *sel)
{
    if (sel && sel->count() > 0 && (RulerSelected() || CountSelectionItems(doc, name) == 1))
        return GetObjectKindText(sel->first()) + QStringLiteral(" Rotate");
    return QStringLiteral("Group Rotate");
}

double LabelAngle(const engine::Figure *f)
{
    return GetDelimitedField(f->Label(), LabelField::Angle, Comma).toDouble();
}

// Where field 9 (the angle) of a Label lies, [start, end); false when it has fewer fields.
// Turning thousands of figures reads and writes this one field, so it is found in place
// rather than by splitting the whole Label.
bool AngleFieldSpan(const QString &label, qsizetype &start, qsizetype &end)
{
    const QChar *text = label.constData();
    const qsizetype size = label.size();
    qsizetype at = 0;
    // Each comma raises the field count, and `at` steps after each check. When the eighth comma is
    // met, the loop stops with `at` just past it. For "a,b,c,d,e,f,g,h,1.5,x" the span covers
    // "1.5".
    for (int field = 1; field < 9; ++at) {
        if (at >= size)
            return false;
        if (text[at] == u',')
            ++field;
    }
    start = at;
    // The span ends at the next comma or at the end of the Label. A Label that ends right after
    // its eighth comma gives an empty span with start equal to end.
    while (at < size && text[at] != u',')
        ++at;
    end = at;
    return true;
}

// The turn and new Label angle of a figure standing at `current` radians; figures of a
// selection share a few angles, so each is worked out once per turn.
struct AngleTurn
{
    // This is the key turnForText matches on. It stays empty for entries found by value.
    QString text; // the Label's field 9 as written
    // current is the figure's angle before the turn, in radians. turn is the radians the transform
    // turns by.
    double current = 0, turn = 0;
    QString newText;
    QTransform transform; // the turn about the centre, as Figure::Rotate makes it
};

// Ruler 0 is the page ruler. Any other index gets the floor plan ruler's message.
void ShowLockedRuler(int32_t ruler)
{
    ShowMessage(ruler == 0 ? QStringLiteral("The page ruler is locked and cannot be moved. Uncheck "
                                            "the ruler's 'Lock In Place' property to allow it to "
                                            "be moved.")
                           : QStringLiteral("The floor plan ruler is locked and cannot be moved. "
                                            "Uncheck the ruler's 'Lock In Place' property to "
                                            "allow it to be moved."),
                MsgFlags::Information,
                ruler == 0 ? QStringLiteral("Locked Page Ruler")
                           : QStringLiteral("Locked Floor Plan Ruler"));
}

// One held turn of the selection: the step repeats on a timer while the key is held.
struct HeldTurn
{
    // running keeps a second RotateSelectionSet from starting while a hold is on. key 0 or below
    // means mouse button 1 (see StillHeld). reference is the figure whose Label angle drives mode
    // -1 and the panel's readout.
    QTimer timer;
    bool running = false;
    double step = 0;
    int32_t mode = 0, key = 0;
    bool redraw = false;
    QString selection, caption;
    engine::Figure *reference = nullptr;
};
HeldTurn &Turn()
{
    static HeldTurn *turn = new HeldTurn; // lives with the program: its timer needs no teardown
    return *turn;
}

// A positive key polls that keyboard key. Any other value polls mouse button 1.
bool StillHeld(int32_t key)
{
    return key > 0 ? GETKEYSTATE(key) != 0 : GETMOUSEBUTTON(1) != 0;
}

// Mode 1 turns by the step and adds it to the panel's rotation offset. Other modes turn to an
// absolute angle. With mode -1 and a reference, ROTATETONEXTDEGREEVALUE derives that angle from
// the reference's current angle and the step. Without a reference, the step itself is the target.
void TurnOnce(HeldTurn &t)
{
    engine::Document &doc = ProjectDocument();
    if (t.mode == 1) {
        RotateItems(doc, t.step, 1, RotateAboutSelectionCenter, RotateAboutSelectionCenter,
                    t.selection, -1, 0);
        if (PropertiesPanelInterface *panel = CurrentPropertiesPanel())
            panel->AddRotationOffset(t.step);
    } else {
        const double target =
            t.mode == -1 && t.reference
                ? ROTATETONEXTDEGREEVALUE(NormalizeAngle(LabelAngle(t.reference)), t.step)
                : t.step;
        RotateItems(doc, target, 0, RotateAboutSelectionCenter, RotateAboutSelectionCenter,
                    t.selection, -1, 0);
        if (PropertiesPanelInterface *panel = CurrentPropertiesPanel(); panel && t.reference)
            panel->ShowRotation(NormalizeAngle(LabelAngle(t.reference)));
    }
    if (t.redraw)
        RedrawCanvas();
}

// This closes the hold with a second AddSelectionUndoStep, matching the one RotateSelectionSet
// made before the first turn. Between the two calls lies every repeat. The timer stops before
// running is cleared, so no timeout turns the selection after the undo step.
void EndTurn()
{
    HeldTurn &t = Turn();
    if (!t.running)
        return;
    t.timer.stop();
    t.running = false;
    engine::Document &doc = ProjectDocument();
    // The selection is found again by name rather than kept as a pointer from the start of the
    // hold.
    engine::Selection *sel = doc.Selections().FindName(t.selection);
    AddSelectionUndoStep(RotateCaption(doc, t.selection, sel), UndoKind::Changed, sel);
    WriteActivityLog(1, QStringLiteral("Exit Rotate Selection Set Procedure"));
}

} // namespace

// Does nothing when no held turn is running.
void EndHeldTurn()
{
    EndTurn();
}

// One slots object is shared by all callers. Its functions stay empty until a higher layer sets
// them, so each is tested before it is called.
RotateSlots &RotateSeam()
{
    static RotateSlots steps;
    return steps;
}

void RotateItems(engine::Document &document, double angle, int32_t relative, double centerX,
                 double centerY, const QString &selectionName, int32_t progress,
                 int32_t angleSource)
{
    engine::Selection *sel = document.Selections().FindName(selectionName);
    if (!sel || sel->count() == 0)
        return;
    // A selection of several figures turns relatively unless a ruler is selected. A ruler with its
    // grid insert is two figures and may still turn to an absolute angle.
    if (sel->count() > 1 && !RulerSelected())
        relative = 1;
    // A relative turn by 0 changes nothing. An absolute turn to 0 still runs, because figures may
    // stand at other angles.
    if (relative == 1 && angle == 0)
        return;
    QPointF centre(centerX, centerY);
    // Only centerX is compared with the sentinel. centerY is then replaced along with it.
    if (centerX == RotateAboutSelectionCenter)
        centre = sel->GetBoundingBox().center();
    const int32_t count = sel->count();
    // With 50 figures the bar advances 100/50 = 2 per figure. Selections of 20 figures or fewer
    // show no bar.
    const bool bar = progress == -1 && count > 20;
    if (bar)
        ShowProgressBar(QStringLiteral("Rotating Items..."), 100.0 / count);
    engine::ChangeBatch batch(&document);
    std::vector<AngleTurn> known; // a few distinct angles, searched in order
    // Worked example of an absolute turn to 90 for a figure at π/4 (45°): the turn is π/2 − π/4 =
    // π/4. The transform moves the centre to the origin, turns, and moves back, so figures pivot
    // about `centre`.
    const auto remember = [&](AngleTurn k) -> const AngleTurn & {
        const double currentDegrees = NormalizeAngle(k.current);
        double newAngle = 0;
        if (relative == 1) {
            newAngle = ToRadians(ROTATEDEGREESVALUE(currentDegrees, angle));
            k.turn = ToRadians(angle);
        } else {
            newAngle = ToRadians(ROTATEDEGREESVALUE(currentDegrees, angle - currentDegrees));
            k.turn = ToRadians(angle) - k.current;
        }
        k.newText = QString::number(newAngle, 'g', 15);
        k.transform.translate(centre.x(), centre.y());
        k.transform.rotateRadians(k.turn);
        k.transform.translate(-centre.x(), -centre.y());
        // The cache holds at most 16 angles, dropping the oldest. Erasing and appending move
        // entries, which is why a returned reference lasts only until the next look-up.
        if (known.size() >= 16)
            known.erase(known.begin());
        known.push_back(std::move(k));
        return known.back();
    };
    // By the Label's text of the angle, so a known angle is not read as a number again.
    const auto turnForText = [&](QStringView text) -> const AngleTurn & {
        for (const AngleTurn &k : known)
            if (k.text == text)
                return k;
        AngleTurn k;
        k.text = text.toString();
        k.current = text.toDouble();
        return remember(std::move(k));
    };
    // Figures read by their "Rotation" member are matched by exact equality of the double.
    const auto turnForValue = [&](double current) -> const AngleTurn & {
        for (const AngleTurn &k : known)
            if (k.current == current)
                return k;
        AngleTurn k;
        k.current = current;
        return remember(std::move(k));
    };
    // This is a one-entry cache from a figure's Label to its turned Label, for runs of figures
    // with identical Labels.
    QString lastLabel, lastTurned;
    const auto at = [sel](int k) { return sel->item(k); };
    const auto label = [](const engine::Figure *f) { return &f->Label(); };
    for (int32_t i = 0; i < count; ++i) {
        engine::PrefetchFigureWalk(i, count, at, label);
        engine::Figure *f = sel->item(i);
        const QString &label = f->Label();
        qsizetype start = 0, end = 0;
        // Field 9 is located only when the angle comes from the Label. Without the field, the
        // empty view is looked up as the angle text.
        const bool span = angleSource == 0 && AngleFieldSpan(label, start, end);
        // Valid until the next look-up, which comes with the next figure.
        const AngleTurn &k =
            angleSource != 0
                ? turnForValue(f->GetMember(QStringLiteral("Rotation")).toDouble())
                : turnForText(span ? QStringView(label).mid(start, end - start) : QStringView());
        // The hatch angle is read before the transform and put back on fillable figures, so the
        // fill pattern does not turn with the outline.
        const double hatch = f->HatchAngle();
        f->Transform(k.transform);
        if (f->isFillable())
            f->setHatchAngle(hatch);
        if (angleSource == 0 && !label.isEmpty()) {
            // Figures of one kind carry the same Label: its turned text is made once and
            // shared by all of them (and stays shared, so the next step finds it again).
            if (label.size() != lastLabel.size() || label != lastLabel) {
                QString newLabel;
                // The in-place build is used only when field 9 was found and the Label has no
                // leading or trailing space. Other Labels go through SetDelimitedField.
                if (span && label.front() != u' ' && label.back() != u' ') {
                    // Made at its size from the parts around the angle: one allocation.
                    const QStringView text(label);
                    newLabel.reserve(label.size() - (end - start) + k.newText.size());
                    newLabel.append(text.left(start)).append(k.newText).append(text.mid(end));
                } else {
                    newLabel = label;
                    SetDelimitedField(newLabel, 9, k.newText, Comma);
                }
                lastLabel = label;
                lastTurned = std::move(newLabel);
            }
            f->setLabel(lastTurned);
        }
        if (bar)
            StepProgressBar(false);
    }
    if (bar)
        HideProgressBar();
}

void RotateSelectionSet(double step, int32_t mode, int32_t key, int32_t redraw, int32_t repeat,
                        double firstDelay, double repeatDelay, const QString &selectionName)
{
    HeldTurn &t = Turn();
    if (t.running)
        return; // the key's own repeats while the held turn runs
    engine::Document &doc = ProjectDocument();
    engine::Selection *sel = doc.Selections().FindName(selectionName);
    if (!sel || sel->count() == 0)
        return;
    WriteActivityLog(1, QStringLiteral("Rotate Selection Set Procedure"));
    // A locked ruler refuses every turn, by key and button as by the mouse.
    if (const int32_t ruler = LockedRulerInSelection(doc, selectionName); ruler >= 0) {
        ShowLockedRuler(ruler);
        return;
    }
    // With no ruler selected, a lone figure that is the only item becomes the reference, and
    // several figures force mode 1. With a ruler, the first figure is the reference.
    t.reference = nullptr;
    if (!RulerSelected()) {
        if (CountSelectionItems(doc, selectionName) == 1 && sel->count() == 1)
            t.reference = sel->first();
        else if (sel->count() > 1)
            mode = 1;
    } else {
        t.reference = sel->first();
    }
    t.step = step;
    t.mode = mode;
    t.key = key;
    // Only -1 turns on a redraw after each step.
    t.redraw = redraw == -1;
    t.selection = selectionName;
    AddSelectionUndoStep(RotateCaption(doc, selectionName, sel), UndoKind::Changed, sel);
    // running is set before the first turn. Calls made while the key repeats then return at once.
    t.running = true;
    TurnOnce(t);
    // Any repeat other than -1, or a key already released, makes this one turn followed by its
    // closing undo step.
    if (repeat != -1 || !StillHeld(key)) {
        EndTurn();
        return;
    }
    // Dropping the last hold's connection leaves exactly one handler. The first timeout waits
    // firstDelay seconds, and later ones wait repeatDelay, never less than 1 ms. For example, 0.35
    // becomes 350 ms.
    t.timer.disconnect();
    t.timer.setInterval(std::max(1, int(firstDelay * 1000)));
    const int repeatMs = std::max(1, int(repeatDelay * 1000));
    QObject::connect(&t.timer, &QTimer::timeout, [repeatMs] {
        HeldTurn &h = Turn();
        if (!StillHeld(h.key)) {
            EndTurn();
            return;
        }
        h.timer.setInterval(repeatMs);
        TurnOnce(h);
    });
    t.timer.start();
}

void RotateProcedure(double step, int32_t key, int32_t redraw, int32_t repeat)
{
    WriteActivityLog(1, QStringLiteral("Rotate Procedure"));
    // The symbol cursor's repeat grows with the step. A step of 15 gives 15·7/720 ≈ 0.146 s, and
    // from 45 upward the repeat stays at 0.4375 s.
    const double toolRepeat = std::min(0.4375, std::abs(step) * 7.0 / 720.0);
    // A step of 15 repeats every 0.05 s, and a step of 90 every 0.3 s.
    const double selectionRepeat = std::abs(step) / 300.0;
    RotateSlots &hooks = RotateSeam();
    // Only one target turns, in this order: the dimension preview, then a pending symbol's cursor,
    // then a non-empty working selection.
    if (DimensionToolActive()) {
        WriteActivityLog(1, QStringLiteral("  - Drawing Tool"));
        RotateDimensionPreview(step);
    } else if (hooks.SymbolPlacementPending && hooks.SymbolPlacementPending()) {
        WriteActivityLog(1, QStringLiteral("  - Symbol Cursor"));
        if (hooks.RotateSymbolCursor)
            hooks.RotateSymbolCursor(step, key, 0.35, toolRepeat);
    } else if (engine::Selection *sel =
                   ProjectDocument().Selections().FindName(WorkingSelectionName);
               sel && sel->count() > 0) {
        const bool one = sel->count() == 1;
        WriteActivityLog(1, one ? QStringLiteral("  - Single object")
                                : QStringLiteral("  - Selection Set"));
        RotateSelectionSet(step, one ? -1 : 1, key, redraw, repeat, 0.35, selectionRepeat,
                           WorkingSelectionName);
    }
    WriteActivityLog(1, QStringLiteral("Exit Rotate Procedure"));
}

namespace {

struct MouseTurn
{
    // opened records whether the drag's opening undo step has been added. last is the previous
    // cursor angle in degrees.
    bool opened = false;
    double last = 0;
    QPointF centre;
    QString selection, caption;
};
MouseTurn &Mouse()
{
    static MouseTurn m;
    return m;
}

// Gives the cursor's angle about the centre in [0, 360). An atan2 result of -90 becomes 270.
double DegreesFromCentre(const QPointF &centre, const QPointF &p)
{
    double a = qRadiansToDegrees(std::atan2(p.y() - centre.y(), p.x() - centre.x()));
    return a < 0 ? a + 360 : a;
}

} // namespace

bool BeginSelectionTurn(const QString &selectionName, const QPointF &cursor)
{
    engine::Document &doc = ProjectDocument();
    engine::Selection *sel = doc.Selections().FindName(selectionName);
    if (!sel || sel->count() == 0)
        return false;
    if (const int32_t ruler = LockedRulerInSelection(doc, selectionName); ruler >= 0) {
        ShowLockedRuler(ruler);
        return false;
    }
    MouseTurn &m = Mouse();
    // Resetting the whole state clears opened. No undo step is added until the cursor actually
    // turns the selection.
    m = MouseTurn();
    m.selection = selectionName;
    m.centre = sel->GetBoundingBox().center();
    m.last = DegreesFromCentre(m.centre, cursor);
    m.caption = RotateCaption(doc, selectionName, sel);
    return true;
}

void TurnSelectionTo(const QPointF &cursor)
{
    MouseTurn &m = Mouse();
    const double now = DegreesFromCentre(m.centre, cursor);
    // A cursor move that leaves the angle unchanged turns nothing and opens no undo step.
    if (now == m.last)
        return;
    engine::Document &doc = ProjectDocument();
    engine::Selection *sel = doc.Selections().FindName(m.selection);
    if (!sel)
        return;
    if (!m.opened) {
        AddSelectionUndoStep(m.caption, UndoKind::Changed, sel);
        m.opened = true;
    }
    // The offset is folded into (-180, 180], so a raw value of -340 when crossing 0° becomes a
    // turn of 20.
    double turn = GETOFFSETFROMANGLES(m.last, now, 0, 45);
    if (turn > 180)
        turn -= 360;
    else if (turn <= -180)
        turn += 360;
    // The centre was fixed at the start, so every step pivots about the first bounding box centre
    // rather than the moving one.
    RotateItems(doc, turn, 1, m.centre.x(), m.centre.y(), m.selection, -1, 0);
    if (PropertiesPanelInterface *panel = CurrentPropertiesPanel())
        panel->AddRotationOffset(turn);
    m.last = now;
}

void EndSelectionTurn()
{
    MouseTurn &m = Mouse();
    // The closing undo step is added only when a turn opened one. A click without movement leaves
    // no undo step, but the canvas is redrawn either way.
    if (m.opened) {
        engine::Document &doc = ProjectDocument();
        AddSelectionUndoStep(m.caption, UndoKind::Changed, doc.Selections().FindName(m.selection));
    }
    m.opened = false;
    RedrawCanvas();
}

void RotateSelectionWithMouse(const QString &selectionName)
{
    engine::DrawingView *view = CanvasView();
    // Nothing starts while the canvas mouse is already being followed, without a view, or when
    // mouse button 1 is up.
    if (FollowingCanvasMouse() || !view || GETMOUSEBUTTON(1) == 0)
        return;
    if (!BeginSelectionTurn(selectionName, view->CursorPoint()))
        return;
    // The edit menu is held off for the drag and released in the end callback after the closing
    // undo step.
    HoldEditMenuOff(true);
    FollowCanvasMouse([](const QPointF &p) { TurnSelectionTo(p); },
                      [](const QPointF &) {
                          EndSelectionTurn();
                          HoldEditMenuOff(false);
                      });
}
