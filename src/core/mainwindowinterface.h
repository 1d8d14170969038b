// What the program asks of its main window, declared below every subsystem: the main window
// implements it and registers itself, so document, canvas, plan and the rest reach it without
// knowing its widgets. The free routines forward to the registered window and do nothing
// without one (tests of a lower layer run without a main window).
#pragma once

#include <QPointF>
#include <QString>
#include <cstdint>

class QComboBox;
class QWidget;
class QTreeWidget;
class QTreeWidgetItem;
namespace engine {
class DrawingView;
}

// The panes whose visibility other subsystems switch.
enum class MainWindowPane { ProjectTree, Canvas, CanvasContainer, Properties };
// The lists start-up fills once the properties panel made them.
enum class MainWindowList { LineSize, FontNames, FontSizes };

class MainWindowInterface
{
public:
    virtual ~MainWindowInterface() = default;

    // The window as a widget: the parent of dialogs.
    virtual QWidget *Widget() = 0;
    virtual void SetWindowEnabled(bool enabled) = 0;
    virtual bool WindowEnabled() const = 0;
    // The caption shows the project's file name ("[ New File ]" when empty).
    virtual void SetCaption(const QString &fileName) = 0;
    virtual void ShowSnapStatus(bool on) = 0;
    virtual void ShowScaleRatio(double first, double second) = 0;
    virtual void ClearStatusPanes() = 0;
    virtual void ShowProgress(const QString &caption, double step) = 0;
    virtual void StepProgress(bool refresh) = 0;
    virtual void HideProgress() = 0;

    // Command entries of the menu bar, by command id; unknown ids are ignored.
    virtual bool HasCommand(int32_t id) const = 0;
    virtual QString CommandCaption(int32_t id) const = 0;
    virtual void SetCommandEnabled(int32_t id, bool enabled) = 0;
    virtual void SetCommandCaption(int32_t id, const QString &caption) = 0;
    virtual void SetCommandVisible(int32_t id, bool visible) = 0;
    virtual void SetCommandChecked(int32_t id, bool checked) = 0;
    virtual bool IsCommandEnabled(int32_t id) const = 0;
    // Runs a command as its menu entry does (the entry's gate applies).
    virtual void RunCommand(int32_t id) = 0;
    // Toolbar buttons by position; positions without a button are ignored.
    virtual void SetToolbarButtonChecked(int32_t position, bool checked) = 0;
    virtual void SetToolbarButtonEnabled(int32_t position, bool enabled) = 0;
    // The status bar's panes 0 to 3; paintNow shows the text before the caller goes on.
    virtual void SetStatusText(int32_t pane, const QString &text, bool paintNow) = 0;

    virtual void SetPaneVisible(MainWindowPane pane, bool visible) = 0;
    virtual bool PaneVisible(MainWindowPane pane) const = 0;
    // The drawing canvas (the project document's view) and the project tree; null before the
    // window made them.
    virtual engine::DrawingView *CanvasView() = 0;
    virtual QTreeWidget *ProjectTree() = 0;
    // The tree's chosen node, or null; its sub category (0 without a node) and its text ("").
    // A new figure joins that node.
    virtual QTreeWidgetItem *SelectedTreeNode() const = 0;
    virtual int32_t SelectedTreeSubCategory() const = 0;
    virtual QString SelectedTreeNodeText() const = 0;
    // Where the pointer last was on the canvas, in drawing units (0, 0 without a canvas).
    virtual QPointF CanvasCursorPoint() const = 0;
    // The area of the right column the properties sections are placed in; null before made.
    virtual QWidget *PropertiesArea() = 0;
    // A list the properties panel made, or null while it has none.
    virtual QComboBox *List(MainWindowList which) = 0;
    virtual void ReturnFocusToCanvas() = 0;

    // The working selection, the undo history or the copy drawing changed: the command states
    // follow. The update button's state changed: the button shows it.
    virtual void EditStateChanged() = 0;
    virtual void UpdateButtonStateChanged() = 0;

    // Start-up's steps on the window while it is hidden, then shown.
    virtual void BuildMenu() = 0;
    virtual void SetLayoutLimits(int screenWidthPixels) = 0;
    virtual void SetDividerPositions(int32_t vertical0, int32_t vertical1, int32_t horizontal0) = 0;
    virtual void InitializeControls() = 0;
    virtual void ApplyColors() = 0;
    virtual void ResizeFormObjects() = 0;
    virtual void ResizeAfterVerticalDividerMove() = 0;
    virtual void FormResize() = 0;
    // "1" while start-up prepares the window: its resize handler waits until it is empty.
    virtual void SetBusyTag(const QString &tag) = 0;
    // Arms the utility timer: after `delay` ms it runs the deferred `action` (99 closes).
    virtual void ExitProgram(int32_t action, int32_t delay) = 0;
};

// The registered main window, or null.
MainWindowInterface *CurrentMainWindow();
// The main window registers itself when made and unregisters when it goes (null).
void SetCurrentMainWindow(MainWindowInterface *window);

// Services of the main window for the whole program; each does nothing without one.
void SetMainWindowEnabled(bool on);
void SetMainWindowCaption(const QString &fileName);
void ShowSnapStatus(bool on);
void ShowProgressBar(const QString &caption, double step);
void StepProgressBar(bool refresh);
void HideProgressBar();
void ReturnFocusToCanvas();
void InitializeMainWindowControls();
void ApplyMainWindowColors();
void ExitProgram(int32_t action, int32_t delay);
void NotifyMainWindowEditStateChanged();
void NotifyMainWindowUpdateButtonChanged();
// Runs a command of the main window as its menu entry does.
void RunMainWindowCommand(int32_t id);
// The parent for a dialog: the main window's widget, or null.
QWidget *MainWindowWidget();
// The canvas view of the main window, or null.
engine::DrawingView *MainCanvasView();
// The text of the project tree's chosen node (trimmed), or `otherwise` without a main window.
QString SelectedTreeNodeTextOr(const QString &otherwise);
