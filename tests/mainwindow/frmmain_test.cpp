// The main window driven with real events: menu bar from the command table, key bindings,
// the handler's gate and guards, layout and divider drags, focus return, status panes,
// caption, progress bar and colours.
#include "core/colortable.h"
#include "core/globals.h"
#include "core/settings.h"
#include "mainwindow/frmmain.h"
#include "platform/engine/view.h"
#include "support/messageanswerer.h"
#include "support/testsupport.h"
#include "support/urlcatcher.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh frmMain that is shown and active, with the canvas VDPro1 holding the
// focus. Command branches are replaced by a recorder, so a test sees which ids get past the gate
// without running them.
class MainWindowTest : public ::testing::Test
{
protected:
    // The steps follow start-up order. Tag stays "1" while the menu, controls, colours and
    // dividers are set and the window first shows, and is cleared before FormResize. From then on
    // resizes lay the panes out; PanesFollowTheLayout checks that a set Tag blocks them.
    void SetUp() override
    {
        // This fixed screen matches the 1280 screen width that the layout checks below pass to
        // ComputeMainWindowLayout.
        Globals().ScreenWidthPixels = 1280;
        Globals().ScreenHeightPixels = 1024;
        // The colour table must exist before ApplyColors, since PanesTakeTheirColours compares
        // panes with ColorTableColor entries.
        BuildColorTable();
        // With the setting at 1, entry 277 starts checked, and the menu test expects this of it
        // alone.
        Settings().CreateAllLogs = 1;
        w = std::make_unique<frmMain>();
        w->Tag = QStringLiteral("1");
        w->BuildMenu();
        w->InitializeControls();
        w->ApplyColors();
        // The positions are Vertical0, Vertical1 and Horizontal0; the drag and layout tests start
        // from these values, 215, 960 and 250.
        w->SetDividerPositions({215, 960, 250});
        w->resize(1280, 900);
        w->show();
        // Waiting until the window is exposed, and later active, makes geometry, focus and QTest
        // events real; ASSERT ends the test here if the platform never shows it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        // Laying out once while Tag is still set places the panes directly, since a resize at this
        // point changes no pane.
        w->ResizeFormObjects();
        w->ResizeAfterVerticalDividerMove();
        w->Tag.clear();
        w->FormResize();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        // Key clicks in the tests go to VDPro1, and ClicksOnPanesLeaveTheFocusOnTheCanvas asserts
        // this starting focus.
        ReturnFocusToCanvas();
        // Every id that gets past the gate and guards is appended to ran instead of running; tests
        // that need the real branch install an empty runner.
        w->SetCommandBranchRunner([this](int32_t id) { ran.push_back(id); });
    }
    // Resetting here destroys the window before the fixture's members go, so globals and settings
    // still hold the test's values while the window is torn down.
    void TearDown() override { w.reset(); }

    // This is the centre in the widget's own coordinates, which is the position QTest mouse
    // functions take.
    QPoint Centre(QWidget *widget) const { return widget->rect().center(); }

    testsupport::ScopedHome home;
    std::unique_ptr<frmMain> w;
    std::vector<int32_t> ran;

private:
    // Globals() and Settings() are held for the fixture's lifetime, so the screen size and log
    // setting from SetUp, and any test's changes, stay within one test.
    testsupport::ScopedOverride<GlobalValues> m_savedGlobals{Globals()};
    testsupport::ScopedOverride<ProgramSettings> m_savedSettings{Settings()};
};

} // namespace

TEST_F(MainWindowTest, MenuBarHoldsEveryEntryWithItsKeyAndState)
{
    // The top-level titles must appear in exactly this order, mnemonic ampersands included.
    const QList<QAction *> top = w->menuBar()->actions();
    const QStringList expectedTop = {
        "&File",    "&Edit",    "&Zoom",  "&Reports", "&Libraries", "Background Image",
        "&Project", "&Options", "&Tools", "&Help"};
    QStringList shown;
    for (QAction *a : top)
        shown << a->text();
    EXPECT_EQ(shown, expectedTop);

    // The loop walks the whole command catalogue; SCOPED_TRACE tags each failure with the
    // command's id.
    for (const CommandDefinition &d : CommandCatalogue()) {
        SCOPED_TRACE(d.Id);
        QAction *a = w->MenuAction(d.Id);
        // Commands that don't belong in the menu bar must get no QAction at all.
        if (!IsMenuBarCommand(d)) {
            EXPECT_EQ(a, nullptr);
            continue;
        }
        ASSERT_NE(a, nullptr);
        if (d.Parent) { // placed in its own menu
            EXPECT_TRUE(w->MenuOf(d.Parent)->actions().contains(a));
        }
        // Only Button entries are checked for text: the caption, then a tab and the key in the
        // platform's native notation when a key is set.
        if (d.Kind == CommandKind::Button) {
            QString text = d.Caption;
            if (d.Key != QKeyCombination())
                text += QLatin1Char('\t') + QKeySequence(d.Key).toString(QKeySequence::NativeText);
            EXPECT_EQ(a->text(), text);
        }
        // A hidden entry's QAction is both invisible and disabled, yet the key path still runs it,
        // as the Ctrl+Shift+N case in KeyPressesRunTheirCommandOnce shows.
        EXPECT_EQ(a->isVisible(), !d.HiddenAtStart);
        // Hidden entries stay enabled in the bar (a hidden QAction reports itself disabled).
        EXPECT_TRUE(w->commandbarMainMenu->FindEntry(d.Id)->Enabled);
        EXPECT_EQ(a->isEnabled(), !d.HiddenAtStart);
        EXPECT_EQ(a->isChecked(), d.Id == 277); // "Create All Logs" follows the setting 1
    }
    // A group starts with a separator, never before a menu's first entry.
    const QList<QAction *> file = w->MenuOf(1)->actions();
    EXPECT_FALSE(file.first()->isSeparator());
    // Save (110) opens a group, so a separator sits right before it, while Save As (111) follows
    // directly without one.
    const int save = file.indexOf(w->MenuAction(110));
    EXPECT_TRUE(file[save - 1]->isSeparator());
    EXPECT_EQ(file[save + 1], w->MenuAction(111));
}

// ran must equal exactly one id, so a key that runs nothing, runs the wrong command or runs its
// command twice fails.
TEST_F(MainWindowTest, KeyPressesRunTheirCommandOnce)
{
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int32_t id;
    };
    const Case cases[] = {
        {Qt::Key_N, Qt::ControlModifier, 101},
        {Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier, 103}, // hidden but enabled
        {Qt::Key_O, Qt::ControlModifier, 109},
        {Qt::Key_S, Qt::ControlModifier, 110},
        {Qt::Key_D, Qt::ControlModifier, 114},
        {Qt::Key_Z, Qt::ControlModifier, 124},
        {Qt::Key_Y, Qt::ControlModifier, 125},
        {Qt::Key_E, Qt::ControlModifier, 137},
        {Qt::Key_L, Qt::ControlModifier | Qt::AltModifier, 133},
        {Qt::Key_B, Qt::ControlModifier, 144},
        {Qt::Key_F8, Qt::NoModifier, 147},
        {Qt::Key_F12, Qt::NoModifier, 151},
        {Qt::Key_5, Qt::ControlModifier, 157},
        {Qt::Key_I, Qt::ControlModifier, 242},
        {Qt::Key_F2, Qt::NoModifier, 279},
    };
    for (const Case &c : cases) {
        ran.clear();
        // Keys go to the canvas, which holds the focus from SetUp; no menu is opened.
        QTest::keyClick(w->VDPro1, c.key, c.mods);
        EXPECT_EQ(ran, std::vector<int32_t>{c.id}) << c.id;
    }
}

// Each case rebuilds the entries and disables the listed ids, which may be menus like File (1) or
// groups like Export (113). It then sets the window's enabled state and calls MainMenuExecute
// directly. A disabled entry or window refuses the command. A disabled parent refuses only the
// commands it guards, so Save stops with File off while Save As runs.
TEST_F(MainWindowTest, GateAndGuards)
{
    struct Case
    {
        const char *what;
        std::vector<int32_t> disabled;
        bool windowEnabled;
        int32_t id;
        bool runs;
    };
    const Case cases[] = {
        {"all enabled", {}, true, 110, true},
        {"disabled entry", {110}, true, 110, false},
        {"window disabled", {}, false, 101, false},
        {"File menu off guards Save", {1}, true, 110, false},
        {"File menu off, Save As has no guard", {1}, true, 111, true},
        {"Export off guards PDF", {113}, true, 114, false},
        {"Export off, image has no guard", {113}, true, 117, true},
        {"Edit off guards alignment", {2}, true, 133, false},
        {"Alignment off guards alignment", {132}, true, 136, false},
        {"Edit off guards snippets", {2}, true, 138, false},
        {"Edit off guards graphic objects", {2}, true, 141, false},
        {"Edit off guards explode", {2}, true, 142, false},
        {"Edit off guards Smart Blocks", {2}, true, 144, false},
        {"Edit off, save graphic object runs", {2}, true, 143, true},
        {"Zoom off guards zoom", {3}, true, 147, false},
        {"Zoom off guards zoom to page", {3}, true, 161, false},
        {"Reports off guards report", {4}, true, 164, false},
        {"Tools off guards inventory", {8}, true, 242, false},
        {"Tools off, ruler has no guard", {8}, true, 240, true},
        {"hidden entry runs", {}, true, 119, true},
    };
    for (const Case &c : cases) {
        // Rebuilding before each case starts it from the entries Build sets up, not from the
        // previous case's disables.
        w->commandbarMainMenu->Build(0);
        for (int32_t id : c.disabled)
            w->commandbarMainMenu->SetEnabled(id, false);
        w->setEnabled(c.windowEnabled);
        ran.clear();
        w->MainMenuExecute(c.id);
        EXPECT_EQ(!ran.empty(), c.runs) << c.what;
        // Re-enabling here keeps the window-disabled case from refusing every later case.
        w->setEnabled(true);
    }
    // An id without an entry runs nothing; so do sub-menu ids (they have no branch).
    ran.clear();
    w->MainMenuExecute(999);
    w->MainMenuExecute(145); // only in the context menu
    EXPECT_TRUE(ran.empty());

    // The same guards hold for keys.
    w->commandbarMainMenu->Build(0);
    w->commandbarMainMenu->SetEnabled(1, false);
    w->commandbarMainMenu->SetEnabled(2, false);
    w->commandbarMainMenu->SetEnabled(113, false);
    ran.clear();
    for (Qt::Key key : {Qt::Key_S, Qt::Key_T, Qt::Key_G, Qt::Key_B, Qt::Key_D})
        QTest::keyClick(w->VDPro1, key, Qt::ControlModifier);
    QTest::keyClick(w->VDPro1, Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(ran.empty());
    QTest::keyClick(w->VDPro1, Qt::Key_O, Qt::ControlModifier); // Open stays available
    EXPECT_EQ(ran, std::vector<int32_t>{109});
}

// Changes made on the command bar entries must reach the QMenu widgets: a disabled menu, a new
// caption and a newly shown entry.
TEST_F(MainWindowTest, MenuWidgetsFollowTheEntries)
{
    w->commandbarMainMenu->SetEnabled(2, false);
    EXPECT_FALSE(w->MenuOf(2)->menuAction()->isEnabled());
    // SetCaption replaces only the caption; the tab and the key text are still appended after it.
    w->commandbarMainMenu->SetCaption(124, QStringLiteral("Undo Move"));
    EXPECT_EQ(w->MenuAction(124)->text(),
              QStringLiteral("Undo Move\t") +
                  QKeySequence(Qt::CTRL | Qt::Key_Z).toString(QKeySequence::NativeText));
    // Redo shows the key that runs it.
    EXPECT_EQ(w->MenuAction(125)->text(),
              QStringLiteral("Redo\t") +
                  QKeySequence(Qt::CTRL | Qt::Key_Y).toString(QKeySequence::NativeText));
    // Entry 119 starts hidden (it is the hidden entry that runs in GateAndGuards); giving it a
    // caption and showing it makes its QAction visible.
    w->commandbarMainMenu->SetCaption(119, QStringLiteral("1 Plan.vdf"));
    w->commandbarMainMenu->SetVisible(119, true);
    EXPECT_TRUE(w->MenuAction(119)->isVisible());

    // Choosing an entry in its menu runs it.
    w->commandbarMainMenu->SetEnabled(2, true);
    ran.clear();
    // Triggering the QAction takes the same path as choosing it in the open menu, and must record
    // its id once.
    w->MenuAction(129)->trigger();
    EXPECT_EQ(ran, std::vector<int32_t>{129});
}

// With an empty runner the real branches run: 277 flips Settings().CreateAllLogs between 1 and 0,
// and its check mark follows each time.
TEST_F(MainWindowTest, CreateAllLogsAndExitRunTheirBranches)
{
    w->SetCommandBranchRunner({});
    Settings().CreateAllLogs = 1;
    w->MainMenuExecute(277);
    EXPECT_EQ(Settings().CreateAllLogs, 0);
    EXPECT_FALSE(w->MenuAction(277)->isChecked());
    w->MainMenuExecute(277);
    EXPECT_EQ(Settings().CreateAllLogs, 1);
    EXPECT_TRUE(w->MenuAction(277)->isChecked());

    // Exit arms the utility timer; the window closes shortly after the command returned.
    QTest::keyClick(w->VDPro1, Qt::Key_Q, Qt::ControlModifier);
    // Right after the key the window is still visible, since closing waits for the timer; QTRY
    // then polls for up to 2000 ms for it to go.
    EXPECT_TRUE(w->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!w->isVisible(), 2000);
}

// Every pane's geometry must equal what ComputeMainWindowLayout gives for the current client size,
// dividers and screen width.
TEST_F(MainWindowTest, PanesFollowTheLayout)
{
    const MainWindowLayout l =
        ComputeMainWindowLayout(w->Client->size(), w->Dividers(), 1280, w->Metrics());
    EXPECT_EQ(w->Dividers(), (DividerPositions{215, 960, 250}));
    EXPECT_EQ(w->picVdPro->geometry(), l.Canvas);
    EXPECT_EQ(w->picTreeView->geometry(), l.Tree);
    EXPECT_EQ(w->picPageSelect->geometry(), l.PageSelect);
    EXPECT_EQ(w->picProperties->geometry(), l.Panels);
    EXPECT_EQ(w->picTabBarContainer->geometry(), l.TabBar);
    EXPECT_EQ(w->picLibrary->geometry(), l.Library);
    EXPECT_EQ(w->PicStatus[2]->geometry(), l.StatusPanes[2]);
    // The canvas fills its container from the origin. The tree sits 3 pixels in from the left and
    // top, and since its width and height are 3 less, its right and bottom edges still reach the
    // container's.
    EXPECT_EQ(w->VDPro1->geometry(), QRect(QPoint(0, 0), l.Canvas.size()));
    EXPECT_EQ(w->TreeView1->geometry(), QRect(3, 3, l.Tree.width() - 3, l.Tree.height() - 3));
    EXPECT_EQ(w->VDPro1->objectName(), QStringLiteral("VDPro1"));

    // A smaller window: the right column stays inside, the side panels keep one height.
    w->resize(700, 600);
    QTRY_COMPARE(w->width(), 700);
    // Vertical1 is pulled left so that at least 25 pixels plus a divider remain for the right
    // column.
    EXPECT_LE(w->Dividers().Vertical1, w->Client->width() - 25 - DividerThickness);
    EXPECT_EQ(w->picGraphicObjectsLibrary->height(), w->picProperties->height());
    EXPECT_EQ(w->picSmartBlocksLibrary->height(), w->picProperties->height());

    // Below the smallest size the window stops at it.
    w->resize(300, 200);
    // The clamp takes effect at once, so no waiting is needed before comparing with the minimum
    // size.
    EXPECT_EQ(w->size(), QSize(MinimumMainWindowWidth, MinimumMainWindowHeight));

    // During start-up a resize changes no pane.
    const QRect canvas = w->picVdPro->geometry();
    // Setting Tag marks start-up again; the canvas container must keep its geometry even after the
    // window has reached 1000 wide.
    w->Tag = QStringLiteral("1");
    w->resize(1000, 800);
    QTRY_COMPARE(w->width(), 1000);
    EXPECT_EQ(w->picVdPro->geometry(), canvas);
    w->Tag.clear();
}

// A left-button drag of 100 pixels moves Vertical0 from 215 to 315. The canvas then starts one
// divider thickness after it, and the tree is exactly 315 wide.
TEST_F(MainWindowTest, DraggingDividersMovesThePanesWithinLimits)
{
    QWidget *divider = w->WindowDividerVertical[0];
    const QPoint start = Centre(divider);
    QTest::mousePress(divider, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(divider, start + QPoint(100, 0));
    QTest::mouseRelease(divider, Qt::LeftButton, Qt::NoModifier, start + QPoint(100, 0));
    EXPECT_EQ(w->Dividers().Vertical0, 315);
    EXPECT_EQ(w->picVdPro->x(), 315 + DividerThickness);
    EXPECT_EQ(w->picTreeView->width(), 315);

    // Divider 0 stops 250 pixels left of divider 1.
    const QPoint again = Centre(divider);
    QTest::mousePress(divider, Qt::LeftButton, Qt::NoModifier, again);
    QTest::mouseMove(divider, again + QPoint(800, 0));
    QTest::mouseRelease(divider, Qt::LeftButton, Qt::NoModifier, again + QPoint(800, 0));
    // The limit is the smaller of LeftPanelWidthMax and 960 − 250 = 710. With 1280-screen limits
    // that is 590, as in DragLimits, so an 800-pixel drag stops there.
    EXPECT_EQ(w->Dividers().Vertical0, std::min(w->Limits().LeftPanelWidthMax, 960 - 250));

    // The horizontal divider moves the tree's top; a right button does nothing.
    QWidget *h = w->WindowDividerHorizontal;
    QTest::mousePress(h, Qt::RightButton, Qt::NoModifier, Centre(h));
    QTest::mouseRelease(h, Qt::RightButton, Qt::NoModifier, Centre(h));
    EXPECT_EQ(w->Dividers().Horizontal0, 250);
    const QPoint hs = Centre(h);
    QTest::mousePress(h, Qt::LeftButton, Qt::NoModifier, hs);
    QTest::mouseMove(h, hs + QPoint(0, 50));
    QTest::mouseRelease(h, Qt::LeftButton, Qt::NoModifier, hs + QPoint(0, 50));
    EXPECT_EQ(w->Dividers().Horizontal0, 300);
    // The tree's top is Horizontal0 plus the divider thickness: 300 + 7 = 307.
    EXPECT_EQ(w->picTreeView->y(), 307);
    // After the drags the focus is back on the canvas.
    EXPECT_EQ(QApplication::focusWidget(), w->VDPro1);
}

// Clicks on a status pane, the tree's container and a divider must not take the focus away from
// VDPro1.
TEST_F(MainWindowTest, ClicksOnPanesLeaveTheFocusOnTheCanvas)
{
    ASSERT_EQ(QApplication::focusWidget(), w->VDPro1);
    QTest::mouseClick(w->PicStatus[1], Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(QApplication::focusWidget(), w->VDPro1);
    QTest::mouseClick(w->picTreeView, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    EXPECT_EQ(QApplication::focusWidget(), w->VDPro1);
    QTest::mouseClick(w->WindowDividerVertical[1], Qt::LeftButton, Qt::NoModifier, QPoint(3, 50));
    EXPECT_EQ(QApplication::focusWidget(), w->VDPro1);
    // A pane that got the focus anyway hands it back.
    w->TreeView1->setFocus();
    // ReturnFocusToCanvas moves the focus back and records VDPro1 as the shell's
    // CanvasFocusWindow.
    ReturnFocusToCanvas();
    EXPECT_EQ(QApplication::focusWidget(), w->VDPro1);
    EXPECT_EQ(MainWindowShell().CanvasFocusWindow, w->VDPro1);
}

TEST_F(MainWindowTest, CaptionStatusPanesAndProgressBar)
{
    // The file name is trimmed and set in brackets. Only the start of the title is checked, since
    // the rest is the fixed suffix tested in CaptionSnapAndScale.
    SetMainWindowCaption(QStringLiteral("  Plan.vdf  "));
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Kelvane 4.0 [ Plan.vdf ]    (")));
    SetMainWindowCaption(QString());
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Kelvane 4.0 [ New File ]    (")));

    // Before any call, the snap pane already reads Disabled.
    EXPECT_EQ(w->lblStatus[2]->text(), QStringLiteral("Snap: Disabled"));
    ShowSnapStatus(true);
    EXPECT_EQ(w->lblStatus[2]->text(),
              QStringLiteral("Snap: Enabled   (space bar temporarily disables)"));
    ShowSnapStatus(false);
    // Disabled snap is drawn in the same red that SnapStatusColor(false) returns.
    EXPECT_EQ(w->lblStatus[2]->palette().color(QPalette::WindowText), QColor(225, 0, 0));
    w->ShowScaleRatio(1, 96);
    EXPECT_EQ(w->lblStatus[1]->text(), QStringLiteral("Scale: 1:96"));
    const QRect inner = w->PicStatus[1]->contentsRect();
    // The label sits 14 pixels in and 4 down inside the pane's contents rectangle, and is 18
    // pixels narrower and 2 lower than it.
    EXPECT_EQ(w->lblStatus[1]->geometry(), QRect(14, 4, inner.width() - 18, inner.height() - 2));

    EXPECT_FALSE(w->picProgressBar->isVisible());
    // Each step adds 33.33 percent; the bar appears over status pane 0 with the given text and a
    // value of 0.
    ShowProgressBar(QStringLiteral("Deleting Items..."), 100.0 / 3);
    EXPECT_TRUE(w->picProgressBar->isVisible());
    EXPECT_EQ(w->picProgressBar->geometry(), w->PicStatus[0]->geometry());
    EXPECT_EQ(w->SonicProBar1->value(), 0);
    EXPECT_EQ(w->SonicProBar1->text(), QStringLiteral("Deleting Items..."));
    std::vector<int> values;
    // Four steps give 33.33, 66.67, 100 and 133.33, which show rounded as 33, 67 and 100, with the
    // last capped at 100.
    for (int i = 0; i < 4; ++i) {
        StepProgressBar(true);
        values.push_back(w->SonicProBar1->value());
    }
    EXPECT_EQ(values, (std::vector<int>{33, 67, 100, 100}));
    HideProgressBar();
    EXPECT_FALSE(w->picProgressBar->isVisible());
}

TEST_F(MainWindowTest, PanesTakeTheirColours)
{
    auto colour = [](QWidget *widget) { return widget->palette().color(QPalette::Window); };
    EXPECT_EQ(colour(w->WindowDividerVertical[0]), ColorTableColor(1));
    EXPECT_EQ(colour(w->WindowDividerHorizontal), ColorTableColor(1));
    EXPECT_EQ(colour(w->picVdPro), ColorTableColor(5));
    EXPECT_EQ(colour(w->VDPro1), ColorTableColor(5));
    EXPECT_EQ(colour(w->picPageSelect), ColorTableColor(0));
    EXPECT_EQ(colour(w->picProperties), ColorTableColor(0));
    EXPECT_EQ(colour(w->picTabBarContainer), ColorTableColor(0));
    // Library panes are white rather than taken from the table, and the page-select label takes
    // the application's highlight colour.
    EXPECT_EQ(colour(w->picLibrary), QColor(Qt::white));
    EXPECT_EQ(colour(w->picGraphicObjectsLibrary), QColor(Qt::white));
    EXPECT_EQ(colour(w->picPageSelectLabel), QApplication::palette().color(QPalette::Highlight));
    EXPECT_EQ(w->picLibrary->height(), 70);
    EXPECT_EQ(w->lblPageSelect->text(), QStringLiteral("Quick Page Display"));

    // When the environment variable holds a path, a screenshot of the window is saved there;
    // otherwise nothing is written.
    if (!qEnvironmentVariableIsEmpty("KELVANE_MAINWINDOW_SHOT"))
        w->grab().save(qEnvironmentVariable("KELVANE_MAINWINDOW_SHOT"));
}

// This test runs without the fixture. CreateAndShowMainWindow must return a window that is shown,
// finished with start-up (Tag empty), registered as the shell's Window and has its menu built.
TEST(MainWindowStartup, CreateAndShowMainWindowGivesAUsableWindow)
{
    testsupport::ScopedHome home;
    frmMain *w = CreateAndShowMainWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->Tag.isEmpty());
    EXPECT_EQ(MainWindowShell().Window, w);
    EXPECT_NE(w->MenuAction(109), nullptr);
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Kelvane 4.0 [ New File ]")));
    // Also where no window manager maximizes it, the window covers the screen's free area.
    ASSERT_NE(w->screen(), nullptr);
    const QRect free = w->screen()->availableGeometry();
    const QRect normal = w->normalGeometry();
    // The width matches the free area exactly, and the height may be up to a tenth less; for
    // example, a free height of 1000 allows 900 to 1000.
    EXPECT_EQ(normal.width(), free.width());
    EXPECT_LE(normal.height(), free.height());
    EXPECT_GE(normal.height(), free.height() * 9 / 10);
    // The test owns the returned window, and deleting it must unregister it from the shell.
    delete w;
    EXPECT_EQ(MainWindowShell().Window, nullptr);
}

namespace {

// What the layers below see of the main window: the registered interface reaches the menu
// entries, the panes and the canvas of this window, and goes when the window goes.
TEST_F(MainWindowTest, TheRestOfTheProgramReachesItThroughItsInterface)
{
    // The fixture's window is the registered one; i is used below the way the rest of the program
    // would use it.
    ASSERT_EQ(CurrentMainWindow(), w.get());
    MainWindowInterface *i = CurrentMainWindow();

    // Caption and enabled changes made through the interface show up on the window's QActions, and
    // the caption reads back unchanged.
    i->SetCommandCaption(187, QStringLiteral("Enter Owner Information Password..."));
    i->SetCommandEnabled(117, false);
    EXPECT_EQ(w->MenuAction(187)->text(), QStringLiteral("Enter Owner Information Password..."));
    EXPECT_FALSE(w->MenuAction(117)->isEnabled());
    EXPECT_EQ(i->CommandCaption(187), QStringLiteral("Enter Owner Information Password..."));
    EXPECT_FALSE(i->HasCommand(9999));

    const struct
    {
        MainWindowPane Pane;
        QWidget *Widget;
    } panes[] = {{MainWindowPane::ProjectTree, w->picTreeView},
                 {MainWindowPane::Canvas, w->VDPro1},
                 {MainWindowPane::CanvasContainer, w->picVdPro},
                 {MainWindowPane::Properties, w->picProperties}};
    // Each pane is hidden and shown again through the interface; isHidden checks the widget's own
    // hide state, whatever its parents' state.
    for (const auto &p : panes) {
        i->SetPaneVisible(p.Pane, false);
        EXPECT_TRUE(p.Widget->isHidden());
        i->SetPaneVisible(p.Pane, true);
        EXPECT_FALSE(p.Widget->isHidden());
    }
    EXPECT_EQ(MainCanvasView(), w->VDPro1);
    SetMainWindowCaption(QStringLiteral("Kitchen.vdf"));
    EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("Kitchen")));

    // Destroying the window unregisters it, and TearDown's reset then has nothing left to do.
    w.reset();
    EXPECT_EQ(CurrentMainWindow(), nullptr);
    SetMainWindowCaption(QStringLiteral("nothing happens")); // no window: no crash
}

} // namespace

// F1 runs the real help branch against a help file written into ProductAppDataFolder, which points
// at the temporary home.
TEST_F(MainWindowTest, HelpOpensThroughTheDesktopOrSaysWhyNot)
{
    w->SetCommandBranchRunner({});
    Globals().ProductAppDataFolder = home.path();
    const QString help = QDir(home.path()).filePath(QStringLiteral("Kelvane 4.0.html"));
    {
        QFile f(help);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><body>Help</body></html>");
    }
    struct Case
    {
        const char *what;
        bool desktopOpens;
        qsizetype messages;
    };
    for (const Case &c : {Case{"opened", true, 0}, Case{"no program for it", false, 1}}) {
        SCOPED_TRACE(c.what);
        // desktop intercepts file URLs and reports success or failure as the case says; answerer
        // collects any message box instead of showing it.
        testsupport::UrlCatcher desktop(QStringLiteral("file"), c.desktopOpens);
        MessageAnswerer answerer;
        QTest::keyClick(w->VDPro1, Qt::Key_F1);
        // When the desktop opens the file, exactly the help file's URL is passed and no message
        // follows. When it fails, one "Help File" message names the file's native path.
        if (c.desktopOpens) {
            EXPECT_EQ(desktop.Opened, QList<QUrl>{QUrl::fromLocalFile(help)});
        }
        ASSERT_EQ(answerer.Titles.size(), c.messages);
        if (c.messages > 0) {
            EXPECT_EQ(answerer.Titles[0], QStringLiteral("Help File"));
            EXPECT_TRUE(answerer.Texts[0].contains(QDir::toNativeSeparators(help)));
        }
    }
}
