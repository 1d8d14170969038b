// The canvas's mouse input: which action a press, move or double click means (a pure
// decision, tested as a table), and the handlers that carry it out on the main canvas.
#pragma once

#include <QPointF>
#include <QString>
#include <cstdint>
#include <functional>

class QObject;

namespace engine {
class DrawingView;
class Figure;
} // namespace engine

// What the handlers know at a mouse press.
struct MouseDownSituation
{
    int32_t button = 1; // 1 left, 2 right, 4 middle
    bool keyA = false, keyZ = false, keyD = false, keyR = false, shift = false, ctrl = false;
    int32_t toolCode = 0, toolPhase = 0;
    bool symbolSelected = false; // a library symbol is chosen for placement
    bool symbolFollows = false;  // its cursor follows the mouse
    bool symbolStarting = false; // a library click that starts one is still held
    int32_t editLevel = 2;       // the project's edit lock level
    bool editMenuEnabled = true;
    bool gripUnder = false;      // one item selected and one of its grips under the point
    bool figureUnder = false;    // a figure (not a page rectangle) under the point
    bool figureSelected = false; // that figure is in the working selection
};

enum class MouseDownAction {
    Ignore,
    MiddleWait,       // hide what is drawn over the picture until the button comes up
    ToolStart,        // the tool's first point
    ToolCommit,       // the tool's next point (its constrained point)
    ToolEnd,          // end the tool, panel set up again
    ToolEndQuiet,     // end the measuring tools 17 and 18
    ToolFinishFigure, // end the figure under way, stay in the tool
    AddSymbol,
    EndSymbolPlacement,
    ContextMenu,
    PointerOnly,     // right click while the Edit menu is disabled: nothing to show
    AreaMeasure,     // A held
    ZoomWindow,      // Z held
    DistanceMeasure, // D held
    GripDrag,
    WindowSelect,
    Deselect,        // Ctrl+click on a selected figure
    AddAndMove,      // Ctrl+click on an unselected figure, then a move
    AddAndRotate,    // Ctrl+R+click on an unselected figure
    SelectAndMove,   // a plain click on an unselected figure
    MoveSelection,   // a click on a selected figure
    RotateSelection, // Ctrl+R+click on a selected figure
};
MouseDownAction DecideMouseDown(const MouseDownSituation &s);

struct DoubleClickSituation
{
    int32_t editLevel = 2;
    int32_t selectionCount = 0; // items, a text box counting once
    bool figureUnder = false;
    bool figureIsWall = false;
    bool selectedIsPolyline = false;
    bool selectedIsSmartBlock = false;
    bool gripUnder = false; // a grip of the selected polyline under the point
};
enum class DoubleClickAction { Ignore, ZoomToPage, SmartBlockEditor, InsertVertex, DeleteVertex };
DoubleClickAction DecideDoubleClick(const DoubleClickSituation &s);

// The routines of other subsystems the handlers call; an empty slot does nothing (tests
// fill them with fakes, the composition root with the real routines).
struct CanvasInputSlots
{
    // Rulers.
    std::function<void(int32_t)> SetRulerSnap;
    std::function<int32_t(int32_t ruler, double x, double y)> IsPointOnRuler;
    std::function<bool(int32_t ruler)> IsRulerVisible;
    // Main window.
    std::function<void(int32_t page)> ShowCanvasContextMenu;
    std::function<bool()> RecordEditorOpen;
    std::function<void()> SelectPropertiesTab;
    // Drawing tools and symbol placement.
    std::function<bool()> SymbolPlacementSelected;
    std::function<bool()> SymbolCursorFollows;
    std::function<void(const QPointF &)> AddNewSymbol;
    std::function<void(const QPointF &)> MoveNewSymbol;
    std::function<void()> OpenSmartBlockEditor;
    // Selection and editing (the editing layer fills these).
    std::function<int32_t(int32_t mode)> ClearSelection;
    std::function<void(engine::Figure *)> AddToSelection;
    std::function<void(engine::Figure *)> ToggleInSelection;
    std::function<void(const QPointF &, const QPointF &)> SelectWindow;
    // The steps after a selection change (gather, tree, command states, redraw, panel).
    std::function<void(bool syncTree, bool fromTreeNode)> SelectionChanged;
    std::function<void(engine::Figure *, int32_t grip)> DragGrip;
    std::function<void(const QPointF &)> MoveSelectionWithMouse;
    std::function<void()> RotateSelectionWithMouse;
    std::function<void(engine::Figure *, const QPointF &)> InsertPolylineVertex;
    std::function<void(engine::Figure *, int32_t vertex)> DeletePolylineVertex;
    // Key commands.
    std::function<void(const QString &)> DeleteSelection;
    std::function<void(double step)> RotateWithKey; // symbol cursor, dimension or selection
    std::function<void(int32_t key)> MoveSelectionWithKey;
    std::function<bool()> RulerSelected;
};
CanvasInputSlots &CanvasInputSeam();

// What the handlers do to the view: the rubber band (a wait for the second corner), the
// window zoom (it keeps the previous view), the page under a point and the page zoom. The
// canvas's own routines; a test passes stand-ins to ConnectCanvasInputHandlers.
class CanvasViewActions
{
public:
    virtual ~CanvasViewActions() = default;
    virtual QPointF DrawRubberBand(const QPointF &from); // the opposite corner
    virtual void ZoomWindow(const QPointF &a, const QPointF &b);
    virtual int32_t GetPageAtPoint(double x, double y);
    virtual void ZoomToPageRect(int32_t page);
};
// The canvas's own view actions.
CanvasViewActions &CanvasOwnViewActions();

// State the handlers share with the drawing tools and the library panels.
bool &CanvasEventBusy();
bool &SymbolPlacementStarting();

// Connects the canvas's mouse events to the handlers below; call once where the canvas is
// made. The handlers act on the view's document; `actions` must outlive the view.
void ConnectCanvasInputHandlers(engine::DrawingView *view,
                                CanvasViewActions &actions = CanvasOwnViewActions());
void CanvasMouseDown(engine::DrawingView *view, int32_t button, double x, double y,
                     CanvasViewActions &actions = CanvasOwnViewActions());
void CanvasMouseMove(engine::DrawingView *view, double x, double y,
                     CanvasViewActions &actions = CanvasOwnViewActions());
void CanvasDoubleClick(engine::DrawingView *view,
                       CanvasViewActions &actions = CanvasOwnViewActions());
// Ends the middle-button wait (a release anywhere, or the mouse lost).
void EndMiddleButtonWait();
bool MiddleButtonWaiting();
