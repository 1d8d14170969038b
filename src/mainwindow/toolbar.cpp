// The main toolbar and the right column's tab bar. Buttons that stand for a menu command run
// it through the command handler's gate; zoom, cursor size, ruler properties and the update
// button have their own code here.
#include "mainwindow/toolbar.h"

#include "canvas/canvasviews.h"
#include "canvas/drawingtools.h"
#include "core/messagebox.h"
#include "core/registry.h"
#include "core/settings.h"
#include "core/updatecheck.h"
#include "document/projectdocument.h"
#include "libraries/librarypanels.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/pendingcommands.h"
#include "mainwindow/shellservices.h"
#include "plan/rulers.h"
#include "plan/rulersection.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QIcon>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

// Q_INIT_RESOURCE cannot be used inside a namespace, so this wrapper sits outside the anonymous
// one. It runs before any icon path is loaded.
static void InitIconResources()
{
    Q_INIT_RESOURCE(icons);
}

namespace {

// The highest toolbar position; ExecuteToolbarButton ignores anything above it.
constexpr int32_t ToolbarPositions = 35;
constexpr int32_t UpdateButton35 = 35;

// Image 36 and 37 pick their own icons; any other value shows the normal update icon.
const char *UpdateIconOf(int32_t image)
{
    switch (image) {
    case 36:
        return ":/icons/update-blink.svg";
    case 37:
        return ":/icons/software-update-urgent.svg";
    default:
        return ":/icons/software-update.svg";
    }
}

frmMain *Window()
{
    return MainWindowShell().Window;
}

// Buttons 26 and 27 act as a pair: exactly one is checked. The choice is stored in the settings as
// 1 or 0 and written to the registry as the matching text.
void SetCursorSize(frmMain &w, bool large)
{
    SetCanvasCursorSize(large);
    if (QAction *a = w.ToolbarButton[26])
        a->setChecked(large);
    if (QAction *a = w.ToolbarButton[27])
        a->setChecked(!large);
    Settings().CursorSize = large ? 1 : 0;
    WriteRegistryValue(QStringLiteral("Settings"), QStringLiteral("Cursor Size"),
                       large ? QStringLiteral("1") : QStringLiteral("0"));
}

void RulerProperties()
{
    // Ruler 1 is preferred when both are visible; with neither visible nothing happens.
    const int32_t ruler = IsRulerVisible(1) ? 1 : (IsRulerVisible(0) ? 0 : -1);
    if (ruler < 0)
        return;
    // The ruler options are shown only when the ruler could be selected. The command states and
    // the Properties tab are refreshed either way.
    if (SelectVisibleRuler())
        ShowRulerOptionsForSelection();
    UpdateEditCommandStates();
    SelectSecondWindowTab(QStringLiteral("Properties"));
}

void AskToOpenDownloadPage(const QString &address)
{
    const int32_t answer = ShowMessage(
        QStringLiteral("A newer release of the program is available from:\n\n") + address +
            QStringLiteral("\n\nWould you like to open the download page now?"),
        MsgFlags::YesNo | MsgFlags::Question, QStringLiteral("Program Update"));
    // The page opens only on Yes; No leaves the stored address for a later click.
    if (answer == MsgResult::Yes)
        OpenThroughDesktop(QUrl(address));
}

void UpdateButtonClicked()
{
    const QString known = UpdateButton().Address;
    // With no address known, the click runs the check itself, under a wait cursor that is restored
    // before any message box.
    if (known.isEmpty()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const UpdateCheckOutcome outcome = RunUpdateCheck();
        QApplication::restoreOverrideCursor();
        if (!outcome.Address.isEmpty()) {
            // The new state is set before the address is stored, so the address is in place when
            // the question is asked.
            SetUpdateButtonState(2, QString());
            UpdateButton().Address = outcome.Address;
            AskToOpenDownloadPage(outcome.Address);
        } else if (outcome.Failed) {
            ShowMessage(QStringLiteral("The check for program updates failed.\n\n") +
                            outcome.Message,
                        MsgFlags::Exclamation, QStringLiteral("Program Update"));
        } else {
            ShowMessage(QStringLiteral("No program update is available: ") + outcome.Message,
                        MsgFlags::Information, QStringLiteral("Program Update"));
        }
        return;
    }
    // The address is read before StopUpdateButtonBlink and written back after it, so the button
    // keeps it and later clicks go straight to the question.
    StopUpdateButtonBlink();
    UpdateButton().Address = known;
    AskToOpenDownloadPage(known);
}

// Stops a running blink when the update button's tool tip is about to show.
class ToolbarHoverWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Both a tool-tip request and the pointer entering the update button stop the blink. This
        // happens only while an address is known and the blink timer is enabled; the address is
        // kept across the stop.
        if (event->type() == QEvent::ToolTip || event->type() == QEvent::Enter) {
            frmMain *w = Window();
            if (w && w->ToolbarButton[UpdateButton35] &&
                watched == w->ctToolBar1->widgetForAction(w->ToolbarButton[UpdateButton35]) &&
                !UpdateButton().Address.isEmpty() && UpdateButton().TimerEnabled) {
                const QString address = UpdateButton().Address;
                StopUpdateButtonBlink();
                UpdateButton().Address = address;
            }
        }
        // The base filter does not consume the event, so the tool tip and hover still happen.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

const std::vector<ToolbarButtonDefinition> &ToolbarButtonTable()
{
    // Positions ascend, and a gap between two shown positions produces a separator. Buttons with a
    // command run it through the menu gate. Buttons with command 0 are handled by
    // ExecuteToolbarButton.
    static const std::vector<ToolbarButtonDefinition> table = {
        {1, "New Project (Ctl + N For Default New Project)", "document-new.svg", 108},
        {2, "Open Project (Ctl + O)", "document-open.svg", 109},
        {3, "Save Project (Ctl + S)", "document-save.svg", 110},
        {4, "Zoom Previous", "zoom-previous.svg", 0, false},
        {6, "Add/Change Symbol", "", 0, false},
        {7, "Cut (Ctl + X)", "edit-cut.svg", 128},
        {8, "Copy (Ctl + C)", "edit-copy.svg", 129},
        {9, "Paste (Ctl + V)", "edit-paste.svg", 130},
        {10, "Delete", "edit-delete.svg", 131},
        {14, "Print (Ctl + P)", "document-print.svg", 118},
        {18, "Zoom In (F8)", "zoom-in.svg", 0},
        {19, "Zoom Out (F9)", "zoom-out.svg", 0},
        {20, "Zoom Extents (F10)", "zoom-fit-best.svg", 0},
        {21, "Zoom Selection (F11)", "zoom-original.svg", 0},
        {22, "Zoom Previous (F12)", "zoom-previous.svg", 0},
        {26, "Large Drawing Cursor", "cursor-large.svg", 0},
        {27, "Small Drawing Cursor", "cursor-small.svg", 0},
        {31, "Display The Page Scale Ruler", "ruler-page.svg", 240},
        {32, "Display The Floor Plan Scale Ruler", "ruler-floorplan.svg", 241},
        {33, "Display The Ruler Properties", "ruler-properties.svg", 0},
        {35, "Check For Updates", "software-update.svg", 0},
    };
    return table;
}

void BuildMainToolbar(frmMain &w)
{
    InitIconResources();
    QToolBar *bar = w.ctToolBar1;
    bar->clear();
    bar->setIconSize(QSize(20, 20));
    // Every slot is emptied first, so no slot keeps a pointer from an earlier build. Positions
    // missing from the table stay null.
    w.ToolbarButton.fill(nullptr);
    int32_t last = 0;
    for (const ToolbarButtonDefinition &d : ToolbarButtonTable()) {
        // A separator goes before a shown button that skips at least one position after the last
        // shown one, never before the first. For example, 7 after 3 (4 and 6 are hidden) gets one,
        // and 19 after 18 does not.
        if (d.Position > last + 1 && last > 0 && d.Shown)
            bar->addSeparator();
        const QString tip = QString::fromUtf8(d.ToolTip);
        QAction *a = bar->addAction(
            d.Icon[0] ? QIcon(QStringLiteral(":/icons/") + QString::fromUtf8(d.Icon)) : QIcon(),
            tip);
        a->setToolTip(tip);
        a->setObjectName(QStringLiteral("toolbarButton%1").arg(d.Position));
        // Hidden positions still get an action, so their slots are filled but nothing shows.
        a->setVisible(d.Shown);
        a->setData(d.Position);
        const int32_t position = d.Position;
        // The position is captured by value, so each action runs its own button.
        QObject::connect(a, &QAction::triggered, &w,
                         [position] { ExecuteToolbarButton(position); });
        w.ToolbarButton[size_t(d.Position)] = a;
        if (d.Shown)
            last = d.Position;
    }
    for (int32_t p : {26, 27})
        w.ToolbarButton[size_t(p)]->setCheckable(true);
    // The pair's checked state follows the stored cursor size; any value other than 1 counts as
    // small.
    w.ToolbarButton[26]->setChecked(Settings().CursorSize == 1);
    w.ToolbarButton[27]->setChecked(Settings().CursorSize != 1);
    // Zoom in and out repeat while the button is held.
    for (int32_t p : {18, 19})
        if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(w.ToolbarButton[p]))) {
            button->setAutoRepeat(true);
            button->setAutoRepeatDelay(400);
            button->setAutoRepeatInterval(150);
        }
    // The watcher is owned by the toolbar and is deleted with it.
    auto *watcher = new ToolbarHoverWatcher(bar);
    if (QWidget *b35 = bar->widgetForAction(w.ToolbarButton[UpdateButton35]))
        b35->installEventFilter(watcher);
    // Runs last so that the update button built from the table shows the current update state at
    // once.
    ShowUpdateButtonState(w);
}

void ShowUpdateButtonState(frmMain &w)
{
    const UpdateButtonState &s = UpdateButton();
    if (QAction *a = w.ToolbarButton[UpdateButton35]) {
        a->setIcon(QIcon(QString::fromLatin1(UpdateIconOf(s.Image))));
        a->setToolTip(s.ToolTip);
        a->setProperty("image", s.Image);
    }
    // The menu caption is changed only when entry 264 exists.
    if (w.commandbarMainMenu->FindEntry(264))
        w.commandbarMainMenu->SetCaption(264, s.MenuCaption);
    if (w.timerUpdates) {
        // The interval is set on every call. The timer is started only if it is not already
        // running, so a running blink is not restarted.
        w.timerUpdates->setInterval(s.TimerInterval);
        if (s.TimerEnabled && !w.timerUpdates->isActive())
            w.timerUpdates->start();
        else if (!s.TimerEnabled)
            w.timerUpdates->stop();
    }
}

void ExecuteToolbarButton(int32_t position)
{
    frmMain *w = Window();
    if (!w || position < 1 || position > ToolbarPositions)
        return;
    engine::Document &document = ProjectDocument();
    // Read before anything runs, so a zoom can restore it afterwards.
    const bool wasModified = document.modified();
    // While a drawing tool is mid-operation, pending events run before the button's action.
    if (ActiveDrawingTool().phase != 0)
        QApplication::processEvents();
    for (const ToolbarButtonDefinition &d : ToolbarButtonTable())
        if (d.Position == position && d.Command != 0) {
            w->MainMenuExecute(d.Command);
            return;
        }
    switch (position) {
    case 18:
    case 19:
    case 20:
    case 21:
    case 22:
        // Positions 18 to 22 become zoom commands 147 to 151.
        ExecuteZoomCommand(129 + position);
        // A zoom never makes the project count as changed.
        document.setModified(wasModified);
        // Zoom Previous becomes available after zoom in, zoom out or zoom selection, but not after
        // zoom extents or zoom previous. Command states are refreshed only when the flag first
        // turns on.
        if (position != 20 && position != 22 && !w->ZoomPreviousAvailable) {
            w->ZoomPreviousAvailable = true;
            UpdateEditCommandStates();
        }
        break;
    case 26:
    case 27:
        SetCursorSize(*w, position == 26);
        break;
    case 33:
        RulerProperties();
        break;
    case UpdateButton35:
        UpdateButtonClicked();
        break;
    default: // 4, 6 and the separators do nothing
        break;
    }
}

void BuildSecondaryWindowToolbar()
{
    frmMain *w = Window();
    if (!w)
        return;
    // The tab bar and its layout are created once; later calls only refill the tabs.
    if (!w->SecondWindowTabToolBar) {
        auto *tabs = new QTabBar(w->picTabBarContainer);
        tabs->setObjectName(QStringLiteral("SecondWindowTabToolBar"));
        tabs->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 10));
        tabs->setExpanding(false);
        tabs->setDrawBase(true);
        tabs->setFocusPolicy(Qt::NoFocus);
        auto *layout = new QHBoxLayout(w->picTabBarContainer);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(tabs);
        w->SecondWindowTabToolBar = tabs;
        QObject::connect(tabs, &QTabBar::currentChanged, w,
                         [w](int index) { w->SecondWindowTabToolBar_SelectedChanged(index); });
    }
    QTabBar *tabs = w->SecondWindowTabToolBar;
    // Signals are blocked while the tabs are removed and added, so the panels do not switch at
    // each step. The handler is called explicitly at the end, because the blocked setCurrentIndex
    // does not emit.
    const QSignalBlocker block(tabs);
    while (tabs->count() > 0)
        tabs->removeTab(0);
    const std::pair<const char *, const char *> table[] = {
        {"Properties", "Display Properties"},
        {"Graphic Objects", "Display The Graphic Objects"},
        {"Smart Blocks", "Display The Smart Blocks"}};
    for (const auto &[caption, tip] : table) {
        const int i = tabs->addTab(QString::fromUtf8(caption));
        tabs->setTabToolTip(i, QString::fromUtf8(tip));
    }
    tabs->setCurrentIndex(0);
    w->SecondWindowTabToolBar_SelectedChanged(0);
}

void frmMain::SecondWindowTabToolBar_SelectedChanged(int index)
{
    // Index 0 to 2 shows exactly one panel; any other index, such as -1, hides all three.
    picProperties->setVisible(index == 0);
    picGraphicObjectsLibrary->setVisible(index == 1);
    picSmartBlocksLibrary->setVisible(index == 2);
    ShowLibraryPanelTab(index);
}

void SelectSecondWindowTab(const QString &caption)
{
    frmMain *w = Window();
    if (!w || !w->SecondWindowTabToolBar)
        return;
    QTabBar *tabs = w->SecondWindowTabToolBar;
    const QString wanted = caption.trimmed().toUpper();
    // With no matching caption, the current tab stays as it is.
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i).trimmed().toUpper() == wanted) {
            tabs->setCurrentIndex(i);
            return;
        }
}

QString GetSecondWindowTabCaption()
{
    frmMain *w = Window();
    if (!w || !w->SecondWindowTabToolBar || w->SecondWindowTabToolBar->currentIndex() < 0)
        return QString();
    // The caption is returned as the tab shows it, untrimmed and in its own case.
    return w->SecondWindowTabToolBar->tabText(w->SecondWindowTabToolBar->currentIndex());
}
