// The canvas's key commands: one application-wide event filter that sees every key before
// the windows do, keeps the held keys for GETKEYSTATE, and runs Esc, R, arrows, Delete, F5,
// F6, Ctrl+Z and Ctrl+Y by the situation (a pure decision, tested as a table).
#pragma once

#include <QObject>
#include <cstdint>

class QWidget;

struct KeySituation
{
    int32_t key = 0; // Windows virtual-key code
    bool ctrl = false, shift = false, alt = false;
    bool keyCommandBusy = false;
    bool windowDisabled = false;
    bool recordEditorOpen = false;
    bool focusInTextEntry = false; // any text entry (line edit, spin box, editable combo, ...)
    bool focusKeepsEscape = false; // the entry undoes its own typing on Esc ("keepsEscape")
    bool focusOnCanvas = false;
    int32_t selectionCount = 0;
    bool symbolSelected = false;
    int32_t toolCode = 0, toolPhase = 0, interactType = 0;
    bool copyEnabled = true;
    bool rulerSelected = false;
    bool generalSectionVisible = true;
    bool mouseButtonHeld = false;
    int32_t editLevel = 2; // the project's display/edit level: below 2 nothing is edited
};

enum class KeyAction {
    None,
    Undo,
    Redo,
    ArrowMove,
    EndSymbolPlacement,
    RotateSymbol,
    FocusCanvas,
    EndTool,
    RestartFigure,
    RotateDimension,
    SwitchWallAlignment,
    WallLengthDialog,
    DeleteSelection,
    RotateSelection,
    ClearSelection,
};
KeyAction DecideKeyDown(const KeySituation &s);

// Set while a key command runs: keys meanwhile are ignored, not queued.
bool &KeyCommandBusy();
// The Space key's last known state (ruler snap stays off while it is held).
bool &SpaceKeyDown();
// Degrees the R key turns by (the setting "Keyboard R Rotate Value", 45 by default).
double RotateKeyStep();

// The one application-wide filter. Installed once; `canvas` is the main canvas.
class CanvasKeyHook : public QObject
{
    Q_OBJECT
public:
    explicit CanvasKeyHook(QWidget *canvas, QObject *parent = nullptr);
    ~CanvasKeyHook() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Runs one key as the filter would; true when the key was swallowed.
    bool HandleKeyDown(int32_t key, Qt::KeyboardModifiers modifiers);

private:
    void trackSpace();
    QWidget *m_canvas;
};

// Installs the filter for the canvas (replacing an earlier one) and returns it.
CanvasKeyHook *InstallCanvasKeyHook(QWidget *canvas);
CanvasKeyHook *CurrentCanvasKeyHook();
// The monitoring switch: off, keys are only tracked, no command runs.
bool KeyboardHookMonitoring();
// Whether the widget is a text entry that keeps the keys typed into it.
bool IsTextEntry(const QWidget *widget);
