// The main window frmMain: menu bar, toolbar, status panes, progress bar, the three columns
// with their dividers and the library panel. Its behaviour lives in the files named after each
// area (layout, status, colours, menu, command dispatch); this class only owns the widgets.
#pragma once

#include "core/mainwindowinterface.h"
#include "mainwindow/commandbar.h"
#include "mainwindow/mainlayout.h"
#include "mainwindow/statustext.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <unordered_map>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QTabBar;
class QTimer;
class QToolBar;
class QTreeWidget;
namespace engine {
class DrawingView;
}

// A divider bar; a left-button press starts its drag.
class DividerBar : public QWidget
{
    Q_OBJECT
public:
    DividerBar(Qt::Orientation orientation, int index, QWidget *parent);
    int Index() const { return m_index; }

signals:
    void Pressed(int index, Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    int m_index;
};

class frmMain : public QMainWindow, public MainWindowInterface
{
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // --- Menu bar and commands (menubar.cpp, commanddispatch.cpp)
    // Builds the menu bar and its key bindings from the command table; once, at start-up.
    void BuildMenu() override;
    // Runs the command of that id exactly as a menu choice would (the handler's gate applies).
    void MainMenuExecute(int32_t id);
    // The one command handler. `entry` may be null.
    void ExecuteMenuCommand(MenuEntry *entry);
    // Arms the utility timer: after `delay` ms it runs the deferred `action` (99 closes).
    void ExitProgram(int32_t action, int32_t delay) override;
    // Replaces what runs a command's branch once gate and guards let it through (tests record
    // the ids here). An empty function restores the program's branches.
    void SetCommandBranchRunner(std::function<void(int32_t id)> runner);
    QAction *MenuAction(int32_t id) const;
    QMenu *MenuOf(int32_t id) const;

    // --- Layout (frmmain_layout.cpp)
    void SetLayoutLimits(int screenWidthPixels) override;
    void SetDividerPositions(const DividerPositions &dividers) { m_dividers = dividers; }
    const DividerPositions &Dividers() const { return m_dividers; }
    const LayoutLimits &Limits() const { return m_limits; }
    const LayoutMetrics &Metrics() const { return m_metrics; }
    void ResizeFormObjects() override;
    void ResizeAfterVerticalDividerMove() override;
    void WindowDividerVertical_MouseDown(int index, Qt::MouseButton button,
                                         Qt::KeyboardModifiers shift, QPoint pos);
    void WindowDividerHorizontal_MouseDown(int index, Qt::MouseButton button,
                                           Qt::KeyboardModifiers shift, QPoint pos);
    // The window's resize handler (also run when the inner area changes size).
    void FormResize() override;

    // --- Status panes, caption, progress bar (frmmain_status.cpp)
    void ShowSnapStatus(bool on) override;
    void ShowScaleRatio(double first, double second) override;
    void SetCaption(const QString &fileName) override;
    void ShowProgress(const QString &caption, double step) override;
    void StepProgress(bool refresh) override;
    void HideProgress() override;

    // --- Colours and control set-up (frmmain_colors.cpp)
    void InitializeControls() override;
    void ApplyColors() override;

    // --- The main-window services the rest of the program uses (frmmain_services.cpp)
    QWidget *Widget() override { return this; }
    void SetWindowEnabled(bool enabled) override { setEnabled(enabled); }
    bool WindowEnabled() const override { return isEnabled(); }
    void ClearStatusPanes() override;
    bool HasCommand(int32_t id) const override;
    QString CommandCaption(int32_t id) const override;
    void SetCommandEnabled(int32_t id, bool enabled) override;
    void SetCommandCaption(int32_t id, const QString &caption) override;
    void SetCommandVisible(int32_t id, bool visible) override;
    void SetCommandChecked(int32_t id, bool checked) override;
    bool IsCommandEnabled(int32_t id) const override;
    void RunCommand(int32_t id) override { MainMenuExecute(id); }
    void SetToolbarButtonChecked(int32_t position, bool checked) override;
    void SetToolbarButtonEnabled(int32_t position, bool enabled) override;
    void SetStatusText(int32_t pane, const QString &text, bool paintNow) override;
    void SetPaneVisible(MainWindowPane pane, bool visible) override;
    bool PaneVisible(MainWindowPane pane) const override;
    engine::DrawingView *CanvasView() override { return VDPro1; }
    QTreeWidget *ProjectTree() override { return TreeView1; }
    QTreeWidgetItem *SelectedTreeNode() const override;
    int32_t SelectedTreeSubCategory() const override;
    QString SelectedTreeNodeText() const override;
    QPointF CanvasCursorPoint() const override;
    QWidget *PropertiesArea() override { return picProperties; }
    QComboBox *List(MainWindowList which) override;
    void EditStateChanged() override;
    void UpdateButtonStateChanged() override;
    void ReturnFocusToCanvas() override;
    void SetDividerPositions(int32_t vertical0, int32_t vertical1, int32_t horizontal0) override;
    void SetBusyTag(const QString &tag) override { Tag = tag; }

    // Busy mark: "1" during start-up; the resize handler does nothing until it is empty.
    QString Tag;

    // Controls, named as the rest of the program knows them.
    CommandBar *commandbarMainMenu = nullptr;
    QComboBox *SelectByObjectTypeCombo = nullptr; // the combo box of command 137
    QWidget *Client = nullptr;                    // the inner area below the menu bar
    QToolBar *ctToolBar1 = nullptr;
    std::array<QFrame *, 4> PicStatus{};
    std::array<QLabel *, 4> lblStatus{};
    QFrame *picProgressBar = nullptr;
    QProgressBar *SonicProBar1 = nullptr;
    std::array<DividerBar *, 2> WindowDividerVertical{};
    DividerBar *WindowDividerHorizontal = nullptr;
    QWidget *picPageSelect = nullptr;
    QWidget *picPageSelectLabel = nullptr;
    QLabel *lblPageSelect = nullptr;
    QWidget *vdPageSelect = nullptr;
    QWidget *picTreeView = nullptr;
    QTreeWidget *TreeView1 = nullptr;
    QWidget *picVdPro = nullptr;
    engine::DrawingView *VDPro1 = nullptr; // the drawing canvas
    QWidget *picTabBarContainer = nullptr;
    QWidget *picProperties = nullptr;
    QWidget *picGraphicObjectsLibrary = nullptr;
    QWidget *picSmartBlocksLibrary = nullptr;
    QWidget *picLibrary = nullptr;
    QTimer *timerUtility = nullptr;
    // The main toolbar's buttons by position (1 to 35; null for separators), the update
    // button's blink timer and the right column's tab bar (toolbar.cpp).
    std::array<QAction *, 36> ToolbarButton{};
    QTimer *timerUpdates = nullptr;
    QTabBar *SecondWindowTabToolBar = nullptr;
    bool ZoomPreviousAvailable = false; // button 22: a zoom stored a previous view
    void SecondWindowTabToolBar_SelectedChanged(int index);

    // --- Closing (frmmain_close.cpp)
    // Finishes a figure being drawn, then asks to save a changed project; false keeps the
    // window open.
    bool QueryUnload();
    // Stores the settings and rulers and releases what the program holds outside the document;
    // runs once, when the window closes.
    void UnloadMainWindow();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void CreateControls();
    // The canvas view; the engine's view widget takes the placeholder's place here.
    engine::DrawingView *CreateCanvasView(QWidget *parent);
    void ApplyLayout();
    void UpdateMenuAction(int32_t id);
    void RecordWindowPlacement();
    void UtilityTimerFired();

    DividerPositions m_dividers;
    LayoutLimits m_limits;
    // Gives the properties panel's sections and container the right column's width.
    void SizePropertiesSections();
    LayoutMetrics m_metrics;
    ProgressBarState m_progress;
    std::function<void(int32_t)> m_branchRunner;
    std::unordered_map<int32_t, QAction *> m_actions;
    std::unordered_map<int32_t, QMenu *> m_menus;
    int32_t m_utilityAction = 0;
    // The press of the tree's current click changed the current node (and chose it).
    bool m_treeNodeChosenByPress = false;
    bool m_unloaded = false;
};

// The shell's module state: the main window and the pane that last had the canvas focus.
struct MainWindowState
{
    QPointer<frmMain> Window;
    QPointer<QWidget> CanvasFocusWindow;
};
MainWindowState &MainWindowShell();

// Creates the main window, builds its menu, sets up its controls and colours, places the
// dividers from the settings, shows it and lays it out; start-up calls it.
frmMain *CreateAndShowMainWindow();

// The save prompt before the open project goes: asks `question` when the canvas document is
// modified and saves on Yes. True when the caller may go on (not modified, No, or saved).
bool SaveChangesPromptAllows(const QString &question, bool showSaveErrors);
// The name of the snippet inserted last in this run ("" at first); "Insert A Snippet..." starts
// its dialog with it.
QString &LastInsertedSnippet();
