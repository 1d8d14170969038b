// The canvas's key commands: the decision table and the application-wide event filter.
#include "canvas/keyhook.h"

#include "canvas/canvasinput.h"
#include "canvas/drawingtool.h"
#include "canvas/drawingtools.h"
#include "canvas/drawingtoolsupport.h"
#include "core/activitylog.h"
#include "core/hooks.h"
#include "core/mainwindowinterface.h"
#include "core/propertiespanelinterface.h"
#include "core/settings.h"
#include "document/projectdocument.h"
#include "document/versioninfo.h"
#include "platform/engine/document.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"
#include "platform/helper/virtualkeys.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <exception>

namespace {

constexpr int32_t VkR = 'R', VkY = 'Y', VkZ = 'Z';

bool &MonitoringFlag()
{
    static bool on = true;
    return on;
}

QPointer<CanvasKeyHook> &InstalledHook()
{
    static QPointer<CanvasKeyHook> hook;
    return hook;
}

bool IsArrow(int32_t key)
{
    return key >= VkLeft && key <= VkDown;
}

// Clears KeyCommandBusy and enables the main window again on every way out.
class KeyCommandGuard
{
public:
    explicit KeyCommandGuard(bool disableWindow) : m_disabled(disableWindow)
    {
        KeyCommandBusy() = true;
        if (m_disabled)
            SetMainWindowEnabled(false);
    }
    ~KeyCommandGuard()
    {
        KeyCommandBusy() = false;
        if (m_disabled)
            SetMainWindowEnabled(true);
    }
    KeyCommandGuard(const KeyCommandGuard &) = delete;
    KeyCommandGuard &operator=(const KeyCommandGuard &) = delete;

private:
    bool m_disabled;
};

// F5 with the wall tool: the wall goes to the other side of its centre line.
void SwitchWallAlignment()
{
    DrawingToolState &t = ActiveDrawingTool();
    if (t.toolCode != WallTool)
        return;
    UpdateDrawingToolPreview(t.toolCode, t.interactType, t.lastCursorPoint.x(),
                             t.lastCursorPoint.y(), true);
    Settings().LineWallAlignment = Settings().LineWallAlignment == 1 ? 0 : 1;
    if (t.lastCursorPoint != drawingtool::NoCursor)
        UpdateDrawingToolPreview(t.toolCode, t.interactType, t.lastCursorPoint.x(),
                                 t.lastCursorPoint.y(), false);
}

void RunArrowMove(int32_t key)
{
    // Waits while a mouse button is held, then moves once with the hook switched off.
    if (GETMOUSEBUTTON(0) != 0) {
        QTimer::singleShot(1, [key] { RunArrowMove(key); });
        return;
    }
    SetMainWindowEnabled(false);
    try {
        CallHook(CanvasInputSeam().MoveSelectionWithKey, key);
    } catch (const std::exception &e) {
        WriteActivityLog(1, QStringLiteral("Keyboard Move Error: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        WriteActivityLog(1, QStringLiteral("Keyboard Move Error"));
    }
    SetKeyboardHookMonitoring(1);
    SetMainWindowEnabled(true);
}

} // namespace

bool &KeyCommandBusy()
{
    static bool busy = false;
    return busy;
}

bool &SpaceKeyDown()
{
    static bool down = false;
    return down;
}

double RotateKeyStep()
{
    const double step = Settings().RotateKeyStep;
    return step != 0 ? step : 45.0;
}

bool KeyboardHookMonitoring()
{
    return MonitoringFlag();
}

void SetKeyboardHookMonitoring(int32_t on)
{
    MonitoringFlag() = on != 0;
}

bool IsTextEntry(const QWidget *w)
{
    if (!w)
        return false;
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w) ||
        qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w))
        return true;
    if (const auto *combo = qobject_cast<const QComboBox *>(w))
        return combo->isEditable();
    return false;
}

KeyAction DecideKeyDown(const KeySituation &s)
{
    using A = KeyAction;
    if (s.keyCommandBusy || s.windowDisabled || s.recordEditorOpen)
        return A::None;
    if (s.focusInTextEntry && (s.key != VkEsc || s.focusKeepsEscape))
        return A::None; // typing belongs to the entry (Ctrl+Z undoes the typing there)
    if (s.ctrl) {
        if (s.key == VkZ)
            return A::Undo;
        if (s.key == VkY)
            return A::Redo;
        return A::None; // Ctrl+O stays the menu's Open
    }
    // A display-only project is never moved or turned by keys, whatever got selected.
    const bool editable = s.editLevel >= 2;
    if (IsArrow(s.key))
        return editable && s.selectionCount > 0 && s.focusOnCanvas ? A::ArrowMove : A::None;
    const bool tool = s.toolCode != 0;
    if (s.key == VkEsc && s.symbolSelected)
        return A::EndSymbolPlacement;
    if (s.key == VkR && s.symbolSelected)
        return A::RotateSymbol;
    if (s.key == VkEsc && tool && !s.focusOnCanvas)
        return A::FocusCanvas;
    if (s.key == VkEsc && tool)
        return s.toolPhase == 0 ? A::EndTool : A::RestartFigure;
    // R turns the preview of a tool whose preview turns (the adjustable dimension).
    if (const DrawingTool *t = FindDrawingTool(s.toolCode);
        s.key == VkR && t && t->PreviewTurns(s.interactType))
        return A::RotateDimension;
    if (s.key == VkF5 && s.toolCode == WallTool && s.toolPhase == 1)
        return A::SwitchWallAlignment;
    if (s.key == VkF6 && s.toolCode == WallTool && s.toolPhase == 1)
        return A::WallLengthDialog;
    if (tool || s.symbolSelected)
        return A::None;
    if (s.key == VkDelete && s.copyEnabled && !s.rulerSelected && !s.focusInTextEntry)
        return A::DeleteSelection;
    if (s.key == VkR && editable && !s.mouseButtonHeld && s.selectionCount > 0 &&
        s.generalSectionVisible && s.focusOnCanvas)
        return A::RotateSelection;
    if (s.key == VkEsc && s.selectionCount > 0)
        return A::ClearSelection;
    return A::None;
}

CanvasKeyHook::CanvasKeyHook(QWidget *canvas, QObject *parent) : QObject(parent), m_canvas(canvas)
{
}

CanvasKeyHook::~CanvasKeyHook() = default;

void CanvasKeyHook::trackSpace()
{
    const bool held = GETKEYSTATE(VkSpace) != 0;
    if (held == SpaceKeyDown())
        return;
    SpaceKeyDown() = held;
    CanvasInputSlots &io = CanvasInputSeam();
    QPointF p;
    if (auto *view = qobject_cast<engine::DrawingView *>(m_canvas))
        p = view->CursorPoint();
    int32_t snap = 0;
    if (!held) {
        if (CallHook(io.IsRulerVisible, 0) && CallHook(io.IsPointOnRuler, 0, p.x(), p.y()) == 1)
            snap = 2;
        else if (CallHook(io.IsRulerVisible, 1) &&
                 CallHook(io.IsPointOnRuler, 1, p.x(), p.y()) == 1)
            snap = 3;
    }
    CallHook(io.SetRulerSnap, snap);
}

static KeySituation CurrentSituation(QWidget *canvas, int32_t key, Qt::KeyboardModifiers mods)
{
    CanvasInputSlots &io = CanvasInputSeam();
    KeySituation s;
    s.key = key;
    s.ctrl = mods.testFlag(Qt::ControlModifier);
    s.shift = mods.testFlag(Qt::ShiftModifier);
    s.alt = mods.testFlag(Qt::AltModifier);
    s.keyCommandBusy = KeyCommandBusy();
    s.windowDisabled = CurrentMainWindow() && !CurrentMainWindow()->WindowEnabled();
    s.recordEditorOpen = CallHook(io.RecordEditorOpen);
    QWidget *focus = QApplication::focusWidget();
    s.focusInTextEntry = IsTextEntry(focus);
    s.focusKeepsEscape = focus && focus->property("keepsEscape").toBool();
    s.focusOnCanvas = canvas && focus && (focus == canvas || canvas->isAncestorOf(focus));
    if (engine::Selection *sel = ProjectDocument().Selections().FindName(WorkingSelectionName))
        s.selectionCount = sel->count();
    s.symbolSelected = CallHook(io.SymbolPlacementSelected);
    const DrawingToolState &tool = ActiveDrawingTool();
    s.toolCode = tool.toolCode;
    s.toolPhase = tool.phase;
    s.interactType = tool.interactType;
    const MainWindowInterface *window = CurrentMainWindow();
    s.copyEnabled = !window || window->IsCommandEnabled(129);
    s.rulerSelected = CallHook(io.RulerSelected);
    const PropertiesPanelInterface *panel = CurrentPropertiesPanel();
    s.generalSectionVisible = panel ? panel->GeneralSectionVisible() : true;
    s.mouseButtonHeld = GETMOUSEBUTTON(0) != 0;
    s.editLevel = CurrentVersionInfo().EDITLOCKLEVEL;
    return s;
}

bool CanvasKeyHook::HandleKeyDown(int32_t key, Qt::KeyboardModifiers mods)
{
    if (!KeyboardHookMonitoring())
        return false;
    const KeySituation s = CurrentSituation(m_canvas, key, mods);
    const KeyAction action = DecideKeyDown(s);
    if (action == KeyAction::None)
        return false;
    engine::Document &doc = ProjectDocument();
    const bool modified = doc.modified();
    CanvasInputSlots &io = CanvasInputSeam();
    const double step = (s.shift || s.alt) ? -RotateKeyStep() : RotateKeyStep();
    try {
        switch (action) {
        case KeyAction::None:
            break;
        case KeyAction::Undo:
            RunMainWindowCommand(124);
            break;
        case KeyAction::Redo:
            RunMainWindowCommand(125);
            break;
        case KeyAction::ArrowMove:
            SetKeyboardHookMonitoring(0);
            QTimer::singleShot(1, [key] { RunArrowMove(key); });
            break;
        case KeyAction::EndSymbolPlacement:
        case KeyAction::EndTool:
            EndCurrentTool(true);
            break;
        case KeyAction::RotateSymbol:
        case KeyAction::RotateDimension: {
            KeyCommandGuard guard(false);
            CallHook(io.RotateWithKey, step);
            break;
        }
        case KeyAction::FocusCanvas:
            ReturnFocusToCanvas();
            if (m_canvas && !CurrentMainWindow())
                m_canvas->setFocus(Qt::OtherFocusReason);
            break;
        case KeyAction::RestartFigure: {
            FinishDrawingToolFigure();
            DrawingToolState &tool = ActiveDrawingTool();
            tool.phase = 0;
            tool.previewActive = 0;
            tool.previewDrawn = 0;
            break;
        }
        case KeyAction::SwitchWallAlignment:
            SwitchWallAlignment();
            break;
        case KeyAction::WallLengthDialog: {
            KeyCommandGuard guard(false);
            WallLengthDialog();
            break;
        }
        case KeyAction::DeleteSelection:
            CallHook(io.DeleteSelection, WorkingSelectionName);
            break;
        case KeyAction::RotateSelection: {
            KeyCommandGuard guard(true);
            CallHook(io.RotateWithKey, step);
            break;
        }
        case KeyAction::ClearSelection:
            CallHook(io.ClearSelection, 2);
            EndCurrentTool(true);
            ReturnFocusToCanvas();
            doc.setModified(modified); // clearing a selection changes nothing
            break;
        }
    } catch (const std::exception &e) {
        WriteActivityLog(1, QStringLiteral("Key Command Error: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        WriteActivityLog(1, QStringLiteral("Key Command Error"));
    }
    return true;
}

// Key commands are for keys typed in the canvas's own window; a dialog, a message box or an
// open menu keeps its keys (Esc closes the box and does not clear the selection).
static bool KeyForCanvasWindow(QObject *watched, QWidget *canvas)
{
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || !canvas || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    return w->window() == canvas->window();
}

// The canvas's window gives up the keyboard: a menu opens over the canvas, or the window is
// deactivated or blocked by a modal window. Focus moving within the window is no loss (its
// keys still pass this filter), nor is the window being disabled while a key command runs.
static bool LosesTheKeyboard(QObject *watched, QEvent *event, QWidget *canvas)
{
    if (!canvas)
        return false;
    if (event->type() == QEvent::FocusOut)
        return watched == canvas &&
               static_cast<QFocusEvent *>(event)->reason() == Qt::PopupFocusReason;
    QWidget *window = canvas->window();
    return watched == window || (window->windowHandle() && watched == window->windowHandle());
}

bool CanvasKeyHook::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // A key the canvas takes must not also fire a menu shortcut (one undo per press).
        auto *k = static_cast<QKeyEvent *>(event);
        // A key that fires a menu shortcut never arrives as a key press, yet it is held all the
        // same until the window the command opens takes the keyboard.
        if (watched->isWidgetType() && !k->isAutoRepeat())
            SetHeldKey(VirtualKeyFromQtKey(k->key()), true);
        if (!KeyboardHookMonitoring() || !KeyForCanvasWindow(watched, m_canvas))
            break;
        const KeySituation s =
            CurrentSituation(m_canvas, VirtualKeyFromQtKey(k->key()), k->modifiers());
        if (DecideKeyDown(s) != KeyAction::None) {
            k->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(event);
        if (!watched->isWidgetType())
            break;
        const int32_t vk = VirtualKeyFromQtKey(k->key());
        SetHeldKey(vk, true);
        trackSpace();
        if (KeyForCanvasWindow(watched, m_canvas) && HandleKeyDown(vk, k->modifiers()))
            return true;
        break;
    }
    case QEvent::KeyRelease: {
        auto *k = static_cast<QKeyEvent *>(event);
        if (!watched->isWidgetType() || k->isAutoRepeat())
            break;
        SetHeldKey(VirtualKeyFromQtKey(k->key()), false);
        trackSpace();
        break;
    }
    case QEvent::ApplicationDeactivate:
        ReleaseAllHeldKeys();
        trackSpace();
        break;
    case QEvent::FocusOut:
    case QEvent::WindowDeactivate:
    case QEvent::WindowBlocked:
        // A key released while a dialog, a menu or another window has the keyboard may never be
        // seen here (Qt drops key events to a window a modal dialog blocks): a key left held
        // would make the next click measure or zoom instead of selecting.
        if (LosesTheKeyboard(watched, event, m_canvas)) {
            ReleaseAllHeldKeys();
            trackSpace();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

CanvasKeyHook *InstallCanvasKeyHook(QWidget *canvas)
{
    QPointer<CanvasKeyHook> &hook = InstalledHook();
    if (hook) {
        qApp->removeEventFilter(hook);
        delete hook;
    }
    hook = new CanvasKeyHook(canvas, canvas);
    qApp->installEventFilter(hook);
    return hook;
}

CanvasKeyHook *CurrentCanvasKeyHook()
{
    return InstalledHook();
}
