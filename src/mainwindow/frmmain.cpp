// The main window: its controls, the shell's module state and the start-up entry that creates
// and shows it.
#include "mainwindow/frmmain.h"

#include "canvas/canvasdrop.h"
#include "canvas/canvasinput.h"
#include "canvas/canvasviews.h"
#include "canvas/keyhook.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/updatecheck.h"
#include "document/pageselector.h"
#include "document/projectdocument.h"
#include "editing/editcommands.h"
#include "libraries/librarypanels.h"
#include "mainwindow/pendingcommands.h"
#include "mainwindow/projecttree.h"
#include "mainwindow/toolbar.h"
#include "plan/rulersection.h"
#include "platform/engine/view.h"
#include "properties/propertiespanel.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

DividerBar::DividerBar(Qt::Orientation orientation, int index, QWidget *parent)
    : QWidget(parent), m_index(index)
{
    // A vertical bar separates two columns and is dragged sideways, so it takes the horizontal
    // split cursor; a horizontal bar takes the vertical one.
    setCursor(orientation == Qt::Vertical ? Qt::SplitHCursor : Qt::SplitVCursor);
    setFocusPolicy(Qt::NoFocus);
}

void DividerBar::mousePressEvent(QMouseEvent *event)
{
    // Every button is reported; the window's handlers act only on the left one. The position is
    // mapped into the parent's coordinates, the frame in which the drag handlers read the bar's
    // geometry.
    emit Pressed(m_index, event->button(), event->modifiers(),
                 mapTo(parentWidget(), event->position().toPoint()));
    // Accepting the press keeps it from reaching the parent widget.
    event->accept();
}

MainWindowState &MainWindowShell()
{
    // A function-local static, so there is one state for the whole program, made on the first
    // call; its QPointer members turn null by themselves when the window or widget they hold is
    // destroyed.
    static MainWindowState state;
    return state;
}

// The bar's index comes back with every press, so one slot serves both vertical dividers.
frmMain::frmMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    commandbarMainMenu = new CommandBar(this);
    // A change to a command-bar entry is copied to the menu action of that id.
    connect(commandbarMainMenu, &CommandBar::EntryChanged, this, &frmMain::UpdateMenuAction);
    timerUtility = new QTimer(this);
    // Single-shot: each ExitProgram call arms it for one deferred action.
    timerUtility->setSingleShot(true);
    connect(timerUtility, &QTimer::timeout, this, &frmMain::UtilityTimerFired);
    timerUpdates = new QTimer(this);
    timerUpdates->setObjectName(QStringLiteral("timerUpdates"));
    // Only the interval is set here; each tick advances the update button's blink by one step
    // while the timer runs.
    timerUpdates->setInterval(1000);
    connect(timerUpdates, &QTimer::timeout, this, [] { UpdateButtonBlinkStep(); });
    // The limits come from the screen width and are set before any control or divider position
    // uses them.
    SetLayoutLimits(Globals().ScreenWidthPixels);
    // Default right divider 320 pixels in from the screen's right edge, e.g. 1920 - 320 = 1600;
    // CreateAndShowMainWindow later sets the saved or default positions.
    m_dividers.Vertical1 = Globals().ScreenWidthPixels - 320;
    CreateControls();
    setMinimumSize(MinimumMainWindowWidth, MinimumMainWindowHeight);
    // The largest size is clamped to the screen's pixel size.
    setMaximumSize(
        LimitMainWindowSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX),
                            QSize(Globals().ScreenWidthPixels, Globals().ScreenHeightPixels)));
    SetCaption(QString());
    // The shell and the program-wide current-window pointer both learn of the window only now,
    // after its controls exist.
    MainWindowShell().Window = this;
    MainWindowShell().CanvasFocusWindow = nullptr;
    SetCurrentMainWindow(this);
    // The toolbar is built last, once ctToolBar1 exists.
    BuildMainToolbar(*this);
}

frmMain::~frmMain()
{
    // The pointer is cleared only while it still names this window, so a window registered later
    // keeps its place.
    if (CurrentMainWindow() == this)
        SetCurrentMainWindow(nullptr);
}

engine::DrawingView *frmMain::CreateCanvasView(QWidget *parent)
{
    // The canvas is a view on the shared project document.
    auto *canvas = new engine::DrawingView(SharedProjectDocument(), parent);
    canvas->setObjectName(QStringLiteral("VDPro1"));
    // Strong focus lets it take the keyboard by click or tab; the focus return relies on it
    // accepting focus.
    canvas->setFocusPolicy(Qt::StrongFocus);
    // It is registered as the program's canvas before its view, input, drop and key handlers are
    // hooked up.
    SetCanvasView(canvas);
    ConnectCanvasViewHandlers(canvas);
    ApplyCanvasCursorSetting();
    ConnectCanvasInputHandlers(canvas);
    ConnectCanvasDrop(canvas);
    InstallCanvasKeyHook(canvas);
    return canvas;
}

void frmMain::CreateControls()
{
    Client = new QWidget(this);
    Client->setObjectName(QStringLiteral("Client"));
    setCentralWidget(Client);
    // The filter lets a resize of the inner area run FormResize.
    Client->installEventFilter(this);

    // Every pane is a plain child of Client that takes no focus.
    auto pane = [this](const char *name) {
        auto *w = new QWidget(Client);
        w->setObjectName(QString::fromLatin1(name));
        w->setFocusPolicy(Qt::NoFocus);
        return w;
    };

    ctToolBar1 = new QToolBar(Client);
    ctToolBar1->setObjectName(QStringLiteral("ctToolBar1"));
    ctToolBar1->setFocusPolicy(Qt::NoFocus);

    const QFont statusFont(QStringLiteral("Microsoft Sans Serif"), 8);
    for (int i = 0; i < 4; ++i) {
        auto *frame = new QFrame(Client);
        frame->setObjectName(QStringLiteral("PicStatus%1").arg(i));
        frame->setFrameShape(QFrame::Panel);
        frame->setFrameShadow(QFrame::Sunken);
        frame->setFocusPolicy(Qt::NoFocus);
        auto *label = new QLabel(frame);
        label->setObjectName(QStringLiteral("lblStatus%1").arg(i));
        QFont f = statusFont;
        // Each label starts from the shared face but at 8.25 points.
        f.setPointSizeF(8.25);
        label->setFont(f);
        // Panes 0 to 2 centre their text; pane 3 aligns it left.
        label->setAlignment(i < 3 ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
        label->setAttribute(Qt::WA_TranslucentBackground);
        // The filter places the label inside its frame on every resize.
        frame->installEventFilter(this);
        PicStatus[i] = frame;
        lblStatus[i] = label;
    }
    // Pane 2 starts with the snap-off text.
    lblStatus[2]->setText(SnapStatusText(false));

    picProgressBar = new QFrame(Client);
    picProgressBar->setObjectName(QStringLiteral("picProgressBar"));
    picProgressBar->installEventFilter(this);
    SonicProBar1 = new QProgressBar(picProgressBar);
    SonicProBar1->setObjectName(QStringLiteral("SonicProBar1"));
    SonicProBar1->setRange(0, 100);
    SonicProBar1->setAlignment(Qt::AlignCenter);
    // The progress bar stays hidden until a progress is shown.
    picProgressBar->hide();

    for (int i = 0; i < 2; ++i) {
        // Indexes 0 and 1 select which vertical divider position a drag changes.
        auto *bar = new DividerBar(Qt::Vertical, i, Client);
        bar->setObjectName(QStringLiteral("WindowDividerVertical%1").arg(i));
        connect(bar, &DividerBar::Pressed, this, &frmMain::WindowDividerVertical_MouseDown);
        WindowDividerVertical[i] = bar;
    }
    WindowDividerHorizontal = new DividerBar(Qt::Horizontal, 0, Client);
    WindowDividerHorizontal->setObjectName(QStringLiteral("WindowDividerHorizontal0"));
    connect(WindowDividerHorizontal, &DividerBar::Pressed, this,
            &frmMain::WindowDividerHorizontal_MouseDown);

    picPageSelect = pane("picPageSelect");
    picPageSelectLabel = new QWidget(picPageSelect);
    picPageSelectLabel->setObjectName(QStringLiteral("picPageSelectLabel"));
    lblPageSelect = new QLabel(QStringLiteral("Quick Page Display"), picPageSelectLabel);
    lblPageSelect->setObjectName(QStringLiteral("lblPageSelect"));
    auto *quickPages = new engine::DrawingView(picPageSelect);
    vdPageSelect = quickPages;
    vdPageSelect->setObjectName(QStringLiteral("vdPageSelect0"));
    // The quick page view is registered as page-select view 0, which the divider relayout zooms to
    // its extents.
    SetPageSelectView(0, quickPages);
    auto *selectLayout = new QVBoxLayout(picPageSelect);
    selectLayout->setContentsMargins(0, 0, 0, 0);
    selectLayout->setSpacing(0);
    // The label strip keeps a fixed height; the page view below it takes all remaining height
    // (stretch 1).
    picPageSelectLabel->setFixedHeight(m_metrics.PageSelectLabelHeight);
    auto *labelLayout = new QVBoxLayout(picPageSelectLabel);
    labelLayout->setContentsMargins(4, 0, 4, 0);
    labelLayout->addWidget(lblPageSelect);
    selectLayout->addWidget(picPageSelectLabel);
    selectLayout->addWidget(vdPageSelect, 1);

    picTreeView = pane("picTreeView");
    picTreeView->installEventFilter(this);
    TreeView1 = new QTreeWidget(picTreeView);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        // Marks that this press already chose the node, so the click that follows does not choose
        // it again.
        m_treeNodeChosenByPress = true;
        TreeNodeChosen(current);
    });
    // A click chooses its node even when that node is already the highlighted one (the
    // highlight that follows the selection): no change of the current item tells of it.
    TreeView1->viewport()->installEventFilter(this);
    // The viewport's press resets the flag (eventFilter), a change of current item sets it, and
    // the click chooses the node only when the press did not, so each click chooses its node once.
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) {
        if (!m_treeNodeChosenByPress)
            TreeNodeChosen(node);
    });
    connect(TreeView1, &QTreeWidget::itemChanged, this,
            [](QTreeWidgetItem *node) { TreeNodeCheckChanged(node); });
    connect(TreeView1, &QTreeWidget::itemCollapsed, this,
            [](QTreeWidgetItem *node) { TreeNodeCollapsed(node); });

    picVdPro = pane("picVdPro");
    // The filter keeps the canvas filling this pane on every resize.
    picVdPro->installEventFilter(this);
    VDPro1 = CreateCanvasView(picVdPro);

    picTabBarContainer = pane("picTabBarContainer");
    picProperties = pane("picProperties");
    CreatePropertiesPanel(picProperties);
    picGraphicObjectsLibrary = pane("picGraphicObjectsLibrary0");
    picSmartBlocksLibrary = pane("picSmartBlocksLibrary0");
    // Both library panes start hidden; they share the right column's panel area with the
    // properties pane.
    picGraphicObjectsLibrary->hide();
    picSmartBlocksLibrary->hide();
    picLibrary = pane("picLibrary0");
    InstallLibraryPanels(picLibrary, picGraphicObjectsLibrary, picSmartBlocksLibrary);

    // These widgets get the filter too, so any focus they take goes back to the canvas.
    for (QWidget *w : {static_cast<QWidget *>(ctToolBar1), static_cast<QWidget *>(picProgressBar),
                       static_cast<QWidget *>(WindowDividerVertical[0]),
                       static_cast<QWidget *>(WindowDividerVertical[1]),
                       static_cast<QWidget *>(WindowDividerHorizontal)})
        w->installEventFilter(this);
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        // Every pane hands the keyboard focus straight back to the canvas.
        if (watched != VDPro1)
            ReturnFocusToCanvas();
        break;
    case QEvent::MouseButtonPress:
        if (TreeView1 && watched == TreeView1->viewport())
            m_treeNodeChosenByPress = false;
        break;
    case QEvent::Resize:
        if (watched == Client) {
            // The inner area's resize runs the window's whole relayout.
            FormResize();
        } else if (watched == picVdPro) {
            VDPro1->setGeometry(0, 0, picVdPro->width(), picVdPro->height());
        } else if (watched == picTreeView) {
            // The tree sits 3 pixels in from the top-left and stretches to the pane's right and
            // bottom edges.
            TreeView1->setGeometry(3, 3, picTreeView->width() - 3, picTreeView->height() - 3);
        } else if (watched == picProgressBar) {
            // Inset 2 pixels at the top-left, which leaves 4 pixels spare on the right and bottom.
            SonicProBar1->setGeometry(2, 2, picProgressBar->width() - 6,
                                      picProgressBar->height() - 6);
        } else {
            for (int i = 0; i < 4; ++i)
                if (watched == PicStatus[i]) {
                    const QRect inner = PicStatus[i]->contentsRect();
                    // The label starts 14 pixels from the frame's left, within its contents size
                    // less 18 by 2.
                    lblStatus[i]->setGeometry(14, 4, inner.width() - 18, inner.height() - 2);
                }
        }
        break;
    default:
        break;
    }
    // Every event is passed on, so the filter only watches and never swallows one.
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Maximise and restore are recorded as well as moves and resizes.
    if (event->type() == QEvent::WindowStateChange)
        RecordWindowPlacement();
    // A menu turns its own entry on whenever the window comes back on (a long operation
    // disables the window), whatever the command states say; they are shown again.
    if (event->type() == QEvent::EnabledChange && isEnabled())
        for (const auto &[id, menu] : m_menus)
            UpdateMenuAction(id);
}

void frmMain::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    RecordWindowPlacement();
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    RecordWindowPlacement();
}

void frmMain::RecordWindowPlacement()
{
    // The placement is kept only for the normal state; the state itself unless minimised.
    WindowPlacement &p = Settings().MainWindowPlacement;
    const Qt::WindowStates state = windowState();
    if (!(state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
        const QRect g = geometry();
        // Pixels are stored as twips, e.g. x = 100 at 15 twips per pixel gives Left = 1500.
        p.Left = g.x() * Globals().TwipsPerPixelX;
        p.Top = g.y() * Globals().TwipsPerPixelY;
        p.Width = g.width() * Globals().TwipsPerPixelX;
        p.Height = g.height() * Globals().TwipsPerPixelY;
    }
    if (!(state & Qt::WindowMinimized))
        p.WindowState = (state & Qt::WindowMaximized) ? 2 : 0;
}

frmMain *CreateAndShowMainWindow()
{
    auto *window = new frmMain;
    // Closing deletes the window.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // While the tag is "1" FormResize does nothing, so the resizes during set-up and showing do
    // not move the dividers.
    window->Tag = QStringLiteral("1");
    window->BuildMenu();
    window->InitializeControls();
    window->ApplyColors();
    const ProgramSettings &s = Settings();
    DividerPositions saved;
    // A saved value of zero or less falls back to the default: 215, the screen width less 320, and
    // 250.
    saved.Vertical0 = s.VerticalDivider0 > 0 ? s.VerticalDivider0 : 215;
    saved.Vertical1 =
        s.VerticalDivider1 > 0 ? s.VerticalDivider1 : Globals().ScreenWidthPixels - 320;
    saved.Horizontal0 = s.HorizontalDivider0 > 0 ? s.HorizontalDivider0 : 250;
    window->SetDividerPositions(saved);
    // Without a window manager nothing maximizes the window: it takes the screen's available
    // area itself first.
    if (const QScreen *screen = window->screen())
        window->setGeometry(screen->availableGeometry());
    else
        window->resize(1024, 768);
    window->showMaximized();
    // Fits the dividers to the start-up limits, lays out and shows the panes.
    window->ResizeFormObjects();
    window->ResizeAfterVerticalDividerMove();
    // With the tag cleared, FormResize now runs once at the window's real size.
    window->Tag.clear();
    window->FormResize();
    // The canvas takes the keyboard once the window is up.
    ReturnFocusToCanvas();
    return window;
}
