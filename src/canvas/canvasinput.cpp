// The canvas's mouse input: the decisions and the handlers that carry them out.
#include "canvas/canvasinput.h"

#include "canvas/canvasoverlay.h"
#include "canvas/canvasviews.h"
#include "canvas/drawingtools.h"
#include "canvas/figurerecords.h"
#include "canvas/mouseinfo.h"
#include "canvas/textboxselection.h"
#include "core/hooks.h"
#include "core/mainwindowinterface.h"
#include "core/textroutines.h"
#include "document/categorylayers.h"
#include "document/pagemodel.h"
#include "document/pageselector.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "document/versioninfo.h"
#include "platform/engine/document.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"
#include "platform/helper/virtualkeys.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>

namespace {

// Turns canvas mouse events into editing actions in two steps. CanvasMouseDown and
// CanvasDoubleClick gather the button, held keys, tool phase, edit level and what lies under the
// pointer into a situation struct. A pure Decide function then picks one action, which a switch
// carries out through the CanvasInputSeam slots or the view actions passed in. A middle press
// starts a wait that hides the overlays and sets CanvasEventBusy until an application-wide filter
// or the MouseUp handler ends it. CanvasMouseMove drops repeated points and busy periods and
// drives the tool preview or the symbol being placed. The letter keys here are tested by their
// uppercase character codes.
constexpr int32_t VkA = 'A', VkD = 'D', VkR = 'R', VkZ = 'Z';

bool Held(int32_t key)
{
    // Any nonzero key state counts as held.
    return GETKEYSTATE(key) != 0;
}

// The middle-button wait ends on a release anywhere, or when the application loses the mouse.
class MiddleWaitWatcher : public QObject
{
public:
    // Installed on qApp, so it sees the events of every object. It only watches, and it always
    // lets the event go on.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
        case QEvent::ApplicationDeactivate:
        case QEvent::UngrabMouse:
            // Ending again does nothing more, because EndMiddleButtonWait returns at once when no
            // wait is on.
            EndMiddleButtonWait();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

struct InputState
{
    bool middleWaiting = false;
    // Starts at a point no mouse can report, so the first move is never dropped as a repeat.
    QPointF lastMove{-1e300, -1e300};
    // Created on the first middle-button wait and reused afterwards; it is installed and removed
    // for each wait.
    MiddleWaitWatcher *watcher = nullptr;
};

// The active tool starts at the first point, in the chosen tree node's category.
void StartToolAt(const QPointF &p)
{
    DrawingToolState &t = ActiveDrawingTool();
    const TreeSelection &tree = CurrentTreeSelection();
    // The tool keeps its chosen interaction type, and the figure goes on the layer of the tree
    // node's category.
    InitializeDrawingTool(t.interactType, p.x(), p.y(), tree.Category, tree.SubCategory,
                          GetCategoryLayerName(tree.Category, tree.SubCategory));
    ResetToolCaptions(t.toolCode);
}

void StartMeasurementAt(int32_t tool, const QPointF &p, bool freeDirection)
{
    DrawingToolState &t = ActiveDrawingTool();
    t.toolCode = tool;
    // Area measuring uses interaction 0. Distance measuring uses 1 when Shift is held (free
    // direction) and 6 otherwise.
    const int32_t interact = tool == AreaTool ? 0 : (freeDirection ? 1 : 6);
    // Measurements belong to no category and no layer.
    InitializeDrawingTool(interact, p.x(), p.y(), 0, 0, QString());
    // The cursor point and the start point are both set to the click so the first preview starts
    // there, with nothing drawn yet.
    t.lastCursorPoint = p;
    t.startPoint = p;
    t.previewDrawn = 0;
}

// Without a main window every command counts as enabled.
bool CommandEnabled(int32_t id)
{
    const MainWindowInterface *window = CurrentMainWindow();
    return !window || window->IsCommandEnabled(id);
}

InputState &State()
{
    static InputState state;
    return state;
}

engine::Selection *Working(engine::Document &doc)
{
    return doc.Selections().FindName(WorkingSelectionName);
}

int32_t SelectedItems(engine::Document &doc)
{
    return CountSelectionItems(doc, WorkingSelectionName);
}

// The selected item standing for the selection (a text box by its primary).
engine::Figure *SoleSelectedItem(engine::Document &doc)
{
    engine::Selection *s = Working(doc);
    if (!s || SelectedItems(doc) != 1)
        return nullptr;
    // A count of 1 can still cover several figures that form one text box. The first member whose
    // part code is at most 1 stands for them; if none has such a code, the selection's first
    // figure is used.
    for (int i = 0; i < s->count(); ++i)
        if (ISOBJECTPARTOFTEXTBOX(s->item(i)->url()) <= 1)
            return s->item(i);
    return s->first();
}

// The figure under the point; a click inside the page area a ruler frames reaches the
// figure beneath the ruler.
engine::Figure *PickFigure(engine::DrawingView *view, const QPointF &p)
{
    // Each of the two rulers is checked in turn; a null f, meaning nothing is under the point,
    // ends the loop.
    engine::Figure *f = view->FigureAt(p);
    for (int32_t n = 0; f && n < 2; ++n) {
        engine::Figure *ruler = RulerInserts()[size_t(n)].get();
        // The ruler is looked through only when it is the figure hit and the slot reports 1 for
        // the point.
        if (f != ruler || CallHook(CanvasInputSeam().IsPointOnRuler, n, p.x(), p.y()) != 1)
            continue;
        // The ruler is hidden just for the second hit test. Afterwards any nonzero earlier state
        // returns as Selected, and zero returns as Drawn.
        const int state = ruler->HighLight();
        ruler->setHighLight(engine::DisplayState::Hidden);
        f = view->FigureAt(p);
        ruler->setHighLight(state != 0 ? engine::DisplayState::Selected
                                       : engine::DisplayState::Drawn);
        break;
    }
    return f;
}

bool IsSmartBlock(const engine::Figure *f)
{
    // A Smart Block is an insert whose label holds a nonzero number in its Smart Block field; a
    // blank or non-numeric field reads as 0.
    return f && f->kind() == engine::ObjectKind::Insert &&
           GetDelimitedField(f->Label(), LabelField::SmartBlockValue, QStringLiteral(","))
                   .trimmed()
                   .toDouble() != 0;
}

} // namespace

CanvasInputSlots &CanvasInputSeam()
{
    static CanvasInputSlots services;
    return services;
}

bool &CanvasEventBusy()
{
    // Shared flag: while it is set, CanvasMouseMove returns at once. The middle-button wait and
    // each move set it.
    static bool busy = false;
    return busy;
}

bool &SymbolPlacementStarting()
{
    // While this is set, every mouse-down except the middle button is ignored.
    static bool starting = false;
    return starting;
}

MouseDownAction DecideMouseDown(const MouseDownSituation &s)
{
    using A = MouseDownAction;
    // Button 4 is the middle button, the same one the MouseUp handler checks. It is decided before
    // the edit-lock check, so the wait also starts in view-only projects.
    if (s.button == 4)
        return A::MiddleWait;
    if (s.editLevel < 2 || s.symbolStarting)
        return A::Ignore;
    // Every press other than a plain left click with no tool and no following symbol is sorted
    // here.
    if (s.button != 1 || s.toolCode != 0 || s.symbolFollows) {
        if (s.toolCode != 0) {
            if (s.button == 1)
                return s.toolPhase == 0 ? A::ToolStart : A::ToolCommit;
            // A non-left click ends the measurement tools quietly. Other tools end when no point
            // is set yet, and otherwise finish the figure drawn so far.
            if (s.toolCode == DistanceTool || s.toolCode == AreaTool)
                return A::ToolEndQuiet;
            return s.toolPhase == 0 ? A::ToolEnd : A::ToolFinishFigure;
        }
        if (s.symbolSelected)
            return s.button == 1 ? A::AddSymbol : A::EndSymbolPlacement;
        // With no tool running, a right click (2) opens the context menu only when command 2 is
        // enabled; any other press just hides the info box.
        return s.button == 2 && s.editMenuEnabled ? A::ContextMenu : A::PointerOnly;
    }
    // Held letter keys win over whatever is under the pointer, checked in the order A, Z, D.
    if (s.keyA)
        return A::AreaMeasure;
    if (s.keyZ)
        return A::ZoomWindow;
    if (s.keyD)
        return A::DistanceMeasure;
    // A grip of the sole selected item wins over the figure beneath it.
    if (s.gripUnder)
        return A::GripDrag;
    if (!s.figureUnder)
        return A::WindowSelect;
    // Ctrl with R rotates. Ctrl alone removes a selected figure from the selection and adds an
    // unselected one. For example, Ctrl without R over an unselected figure gives AddAndMove.
    const bool rotate = s.ctrl && s.keyR;
    if (s.figureSelected) {
        if (s.ctrl && !s.keyR)
            return A::Deselect;
        return rotate ? A::RotateSelection : A::MoveSelection;
    }
    if (s.ctrl)
        return rotate ? A::AddAndRotate : A::AddAndMove;
    return A::SelectAndMove;
}

DoubleClickAction DecideDoubleClick(const DoubleClickSituation &s)
{
    using A = DoubleClickAction;
    if (s.editLevel < 2)
        return A::Ignore;
    // A double click with nothing selected zooms to the page under the cursor.
    if (s.selectionCount == 0)
        return A::ZoomToPage;
    // Several selected items, no figure under the cursor, or a wall under it all do nothing.
    if (s.selectionCount != 1 || !s.figureUnder || s.figureIsWall)
        return A::Ignore;
    if (!s.selectedIsPolyline)
        return s.selectedIsSmartBlock ? A::SmartBlockEditor : A::Ignore;
    // On a polyline, a double click on a vertex grip deletes that vertex; anywhere else on it, a
    // vertex is inserted.
    return s.gripUnder ? A::DeleteVertex : A::InsertVertex;
}

bool MiddleButtonWaiting()
{
    return State().middleWaiting;
}

void EndMiddleButtonWait()
{
    InputState &st = State();
    // Returns at once when no wait is on, so the filter and the MouseUp handler may both call it.
    if (!st.middleWaiting)
        return;
    st.middleWaiting = false;
    // The filter stays allocated for the next wait.
    if (st.watcher && qApp)
        qApp->removeEventFilter(st.watcher);
    RestoreCanvasOverlay();
    // Clears the busy flag set when the wait began, so mouse moves get through again.
    CanvasEventBusy() = false;
}

QPointF CanvasViewActions::DrawRubberBand(const QPointF &from)
{
    // The rubber band runs with no bound on any side and returns the point where it ended, the
    // second corner.
    return ::DrawRubberBand(from.x(), from.y(), NoRubberBandBound, NoRubberBandBound,
                            NoRubberBandBound, NoRubberBandBound);
}

void CanvasViewActions::ZoomWindow(const QPointF &a, const QPointF &b)
{
    ZoomCanvasWindow(a, b);
}

int32_t CanvasViewActions::GetPageAtPoint(double x, double y)
{
    return ::GetPageAtPoint(x, y);
}

void CanvasViewActions::ZoomToPageRect(int32_t page)
{
    ::ZoomToPageRect(page);
}

// The default view actions, which call the program's own rubber band, zoom and page lookup;
// callers may pass another CanvasViewActions.
CanvasViewActions &CanvasOwnViewActions()
{
    static CanvasViewActions own;
    return own;
}

void CanvasMouseDown(engine::DrawingView *view, int32_t button, double x, double y,
                     CanvasViewActions &actions)
{
    if (!view)
        return;
    CanvasInputSlots &io = CanvasInputSeam();
    engine::Document &doc = view->document();
    const QPointF p(x, y);
    DrawingToolState &tool = ActiveDrawingTool();

    MouseDownSituation s;
    s.button = button;
    s.keyA = Held(VkA);
    s.keyZ = Held(VkZ);
    s.keyD = Held(VkD);
    s.keyR = Held(VkR);
    s.shift = Held(VkShift);
    s.ctrl = Held(VkCtrl);
    s.toolCode = tool.toolCode;
    s.toolPhase = tool.phase;
    s.symbolSelected = CallHook(io.SymbolPlacementSelected);
    s.symbolFollows = CallHook(io.SymbolCursorFollows);
    s.symbolStarting = SymbolPlacementStarting();
    s.editLevel = CurrentVersionInfo().EDITLOCKLEVEL;
    s.editMenuEnabled = CommandEnabled(2);

    // What lies under the point matters only for a plain left click.
    engine::Figure *picked = nullptr;
    engine::GripHit grip;
    // Must match the condition under which DecideMouseDown reaches its key, grip and figure
    // checks; the hit tests below are only run then.
    const bool plainLeft =
        button == 1 && s.toolCode == 0 && !s.symbolFollows && s.editLevel >= 2 && !s.symbolStarting;
    if (plainLeft) {
        // Grips are looked for only when exactly one item is selected.
        if (engine::Figure *sole = SoleSelectedItem(doc)) {
            grip.grip = GetGripAtPoint(view, nullptr, x, y, &grip.figure);
            engine::Selection *sel = Working(doc);
            // A grip counts only when its figure is in the working selection.
            s.gripUnder = grip.figure && grip.grip >= 0 && sel && sel->contains(grip.figure);
            Q_UNUSED(sole);
        }
        picked = PickFigure(view, p);
        if (picked && GetPaperLabelKind(picked) == 1)
            picked = nullptr; // a page rectangle counts as empty space
        s.figureUnder = picked != nullptr;
        engine::Selection *sel = Working(doc);
        s.figureSelected = picked && sel && sel->contains(picked);
    }

    using A = MouseDownAction;
    switch (DecideMouseDown(s)) {
    case A::Ignore:
        return;
    case A::MiddleWait: {
        InputState &st = State();
        // A second middle press during the wait is ignored.
        if (st.middleWaiting)
            return;
        CanvasEventBusy() = true;
        HideMouseInfoBox();
        HideCanvasOverlay();
        st.middleWaiting = true;
        // Without an application object no release could be seen, so the wait ends at once.
        if (qApp) {
            if (!st.watcher)
                st.watcher = new MiddleWaitWatcher;
            qApp->installEventFilter(st.watcher);
        } else
            EndMiddleButtonWait();
        return;
    }
    case A::ToolStart:
        StartToolAt(p);
        return;
    case A::ToolCommit:
        // Commits tool.currentPoint rather than the click position p.
        CommitDrawingToolClick(tool.currentPoint.x(), tool.currentPoint.y());
        return;
    case A::ToolEnd:
        EndCurrentTool(true);
        return;
    case A::ToolEndQuiet:
        EndCurrentTool(false);
        return;
    case A::ToolFinishFigure:
        FinishDrawingToolFigure();
        // After finishing, the tool goes back to phase 0 with no preview, so the next left click
        // starts a new figure.
        tool.phase = 0;
        tool.previewActive = 0;
        tool.previewDrawn = 0;
        view->Redraw();
        return;
    case A::AddSymbol:
        CallHook(io.AddNewSymbol, p);
        return;
    case A::EndSymbolPlacement:
        EndCurrentTool(true);
        return;
    case A::ContextMenu:
        HideMouseInfoBox();
        CallHook(io.ShowCanvasContextMenu, actions.GetPageAtPoint(x, y));
        return;
    case A::PointerOnly:
        HideMouseInfoBox();
        return;
    case A::AreaMeasure:
        StartMeasurementAt(AreaTool, p, false);
        return;
    case A::ZoomWindow:
        // The band is drawn from the click, and the zoom takes its two corners.
        actions.ZoomWindow(p, actions.DrawRubberBand(p));
        return;
    case A::DistanceMeasure:
        StartMeasurementAt(DistanceTool, p, s.shift);
        return;
    case A::GripDrag:
        CallHook(io.DragGrip, grip.figure, grip.grip);
        return;
    case A::WindowSelect: {
        // Selecting never marks the project changed.
        const bool modified = doc.modified();
        // The selection is cleared before the band, so a window that catches nothing leaves
        // nothing selected.
        CallHook(io.ClearSelection, 1);
        const QPointF corner = actions.DrawRubberBand(p);
        // Z is read again after the band, so pressing it while dragging turns the window into a
        // zoom.
        if (Held(VkZ)) {
            actions.ZoomWindow(p, corner);
        } else {
            CallHook(io.SelectWindow, p, corner);
        }
        CallHook(io.SelectionChanged, true, true);
        doc.setModified(modified);
        return;
    }
    case A::Deselect:
        CallHook(io.ToggleInSelection, picked);
        CallHook(io.SelectionChanged, true, false);
        return;
    case A::AddAndMove:
    case A::AddAndRotate:
    case A::SelectAndMove: {
        const bool modified = doc.modified();
        // Ctrl adds to the current selection. Without it the properties tab is shown and the
        // picked figure replaces the selection.
        if (s.ctrl) {
            CallHook(io.AddToSelection, picked);
        } else {
            CallHook(io.SelectPropertiesTab);
            CallHook(io.ClearSelection, 1);
            CallHook(io.AddToSelection, picked);
        }
        // The first flag is false when the picked figure is a ruler.
        CallHook(io.SelectionChanged, !(picked && IsRulerFigure(*picked)), false);
        doc.setModified(modified);
        // DecideMouseDown is pure, so asking it again gives the same action and tells AddAndRotate
        // apart from the two move cases.
        if (DecideMouseDown(s) == A::AddAndRotate)
            CallHook(io.RotateSelectionWithMouse);
        else
            CallHook(io.MoveSelectionWithMouse, p);
        return;
    }
    case A::MoveSelection:
        CallHook(io.MoveSelectionWithMouse, p);
        return;
    case A::RotateSelection:
        CallHook(io.RotateSelectionWithMouse);
        return;
    }
}

void CanvasMouseMove(engine::DrawingView *view, double x, double y, CanvasViewActions &actions)
{
    InputState &st = State();
    // Exact repeats of the last position, and moves while a handler is busy, are dropped.
    if (CanvasEventBusy() || (st.lastMove.x() == x && st.lastMove.y() == y))
        return;
    // Set for the whole move, so a nested move event returns at once.
    CanvasEventBusy() = true;
    CanvasInputSlots &io = CanvasInputSeam();
    const int32_t page = actions.GetPageAtPoint(x, y);
    st.lastMove = QPointF(x, y);
    UpdatePageStatusText(page, x, y);
    for (int32_t n = 0; n < 2; ++n) {
        engine::Figure *ruler = RulerInserts()[size_t(n)].get();
        if (!ruler || ruler->HighLight() == engine::DisplayState::Hidden)
            continue;
        // Snap code 2 for the first ruler and 3 for the second when the point is on it, else 0.
        // With both rulers shown, the second ruler's result is the one left set.
        CallHook(io.SetRulerSnap, CallHook(io.IsPointOnRuler, n, x, y) == 1 ? (n == 0 ? 2 : 3) : 0);
    }
    const bool follows = CallHook(io.SymbolCursorFollows);
    // The prompt box shows once the pointer rests: each move starts the rest anew.
    const int32_t toolCode = ActiveDrawingTool().toolCode;
    // A running tool takes the move unless the symbol cursor follows the pointer.
    if (toolCode != 0 && !follows) {
        PositionMouseInfoBox();
        // The measurement tools keep the box in place but restart no tip timer.
        if (toolCode != DistanceTool && toolCode != AreaTool)
            RestartMouseInfoTimer(MouseInfoTipRuleAllows());
        UpdateDrawingToolPreview(toolCode, ActiveDrawingTool().interactType, x, y, false);
    } else if (CallHook(io.SymbolPlacementSelected) && !Held(107) && !Held(109) && !Held(187) &&
               !Held(189)) {
        PositionMouseInfoBox();
        RestartMouseInfoTimer(MouseInfoTipRuleAllows());
        CallHook(io.MoveNewSymbol, QPointF(x, y));
    }
    Q_UNUSED(view);
    // Cleared on every path past the first check, since nothing after it returns early.
    CanvasEventBusy() = false;
}

void CanvasDoubleClick(engine::DrawingView *view, CanvasViewActions &actions)
{
    if (!view)
        return;
    CanvasInputSlots &io = CanvasInputSeam();
    engine::Document &doc = view->document();
    const QPointF p = view->CursorPoint();
    DoubleClickSituation s;
    s.editLevel = CurrentVersionInfo().EDITLOCKLEVEL;
    s.selectionCount = SelectedItems(doc);
    // The figure under the cursor is looked up only when exactly one item is selected; otherwise
    // it counts as none.
    engine::Figure *under = s.selectionCount == 1 ? view->FigureAt(p) : nullptr;
    engine::Figure *selected = SoleSelectedItem(doc);
    s.figureUnder = under != nullptr;
    s.figureIsWall = under && ISOBJECTAWALL(under->Label()) != 0;
    // Both the selected item and the figure under the cursor must be polylines for vertex editing.
    s.selectedIsPolyline = selected && selected->kind() == engine::ObjectKind::Polyline && under &&
                           under->kind() == engine::ObjectKind::Polyline;
    s.selectedIsSmartBlock = IsSmartBlock(selected);
    // -1 when no grip is hit or vertex editing does not apply.
    const int32_t grip = selected && s.selectedIsPolyline ? view->GripAt(*selected, p) : -1;
    s.gripUnder = grip >= 0;
    switch (DecideDoubleClick(s)) {
    case DoubleClickAction::Ignore:
        return;
    case DoubleClickAction::ZoomToPage:
        if (const int32_t page = actions.GetPageAtPoint(p.x(), p.y()); page >= 1)
            actions.ZoomToPageRect(page); // off every page nothing happens
        return;
    case DoubleClickAction::SmartBlockEditor:
        CallHook(io.OpenSmartBlockEditor);
        return;
    case DoubleClickAction::InsertVertex:
        CallHook(io.InsertPolylineVertex, selected, p);
        return;
    case DoubleClickAction::DeleteVertex:
        // The grip index found above names the vertex to delete.
        CallHook(io.DeletePolylineVertex, selected, grip);
        return;
    }
}

void ConnectCanvasInputHandlers(engine::DrawingView *view, CanvasViewActions &actions)
{
    if (!view)
        return;
    // The lambdas hold a QPointer, so a destroyed view reaches the handlers as null;
    // CanvasMouseDown and CanvasDoubleClick then return early.
    QPointer<engine::DrawingView> guarded(view);
    // Only a pointer to actions is captured, so the object passed in must outlive the view's
    // connections.
    CanvasViewActions *a = &actions;
    // Each connection uses the view as its context, so it is dropped together with the view.
    QObject::connect(view, &engine::DrawingView::MouseDown, view,
                     [guarded, a](int button, int, double x, double y, bool &) {
                         CanvasMouseDown(guarded, button, x, y, *a);
                     });
    QObject::connect(
        view, &engine::DrawingView::MouseMove, view,
        [guarded, a](int, int, double x, double y, bool &) { CanvasMouseMove(guarded, x, y, *a); });
    QObject::connect(view, &engine::DrawingView::MouseUp, view,
                     [guarded](int button, int, double, double, bool &) {
                         // A middle release on the canvas ends the wait even if the application
                         // filter missed it.
                         if (button == 4)
                             EndMiddleButtonWait();
                         // Each button release gives the view keyboard focus.
                         if (guarded)
                             guarded->setFocus(Qt::MouseFocusReason);
                     });
    QObject::connect(view, &engine::DrawingView::DblClick, view,
                     [guarded, a](bool &) { CanvasDoubleClick(guarded, *a); });
}
