// The canvas's key commands: the decision table, and real key events through the
// application-wide filter with a text entry, a combo box, the canvas and a menu shortcut; held
// keys let go when a dialog, a menu or another window takes the keyboard.
#include "canvas/canvasinput.h"
#include "canvas/drawingtools.h"
#include "canvas/keyhook.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "document/versioninfo.h"
#include "platform/engine/document.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"
#include "platform/helper/virtualkeys.h"
#include "support/fakemainwindow.h"
#include "support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

// DecideKeyDown maps a KeySituation to one action. Each case starts from a default KeySituation
// and sets only the fields it names.
TEST(KeyDecision, Table)
{
    using K = KeyAction;
    struct Case
    {
        const char *name;
        std::function<void(KeySituation &)> set;
        K expected;
    };
    const Case cases[] = {
        {"R typed into an entry stays there",
         [](auto &s) {
             s.key = 'R';
             // With the focus in a text entry, a letter stays with the entry even when something
             // is selected.
             s.focusInTextEntry = true;
             s.selectionCount = 1;
         },
         K::None},
        {"Esc from an entry clears the selection",
         [](auto &s) {
             // Esc is the exception: it still clears the selection from inside an entry.
             s.key = VkEsc;
             s.focusInTextEntry = true;
             s.selectionCount = 1;
         },
         K::ClearSelection},
        {"Ctrl+Z undoes",
         [](auto &s) {
             s.key = 'Z';
             s.ctrl = true;
         },
         K::Undo},
        {"Ctrl+Z in an entry undoes the typing",
         [](auto &s) {
             s.key = 'Z';
             s.ctrl = true;
             s.focusInTextEntry = true;
         },
         K::None},
        {"Ctrl+Y redoes",
         [](auto &s) {
             s.key = 'Y';
             s.ctrl = true;
         },
         K::Redo},
        {"Ctrl+O stays the menu's Open",
         [](auto &s) {
             s.key = 'O';
             // Ctrl+O gives None, so the window's own shortcut receives it.
             s.ctrl = true;
         },
         K::None},
        {"busy ignores keys",
         [](auto &s) {
             s.key = VkEsc;
             s.selectionCount = 1;
             s.keyCommandBusy = true;
         },
         K::None},
        {"the record editor ignores keys",
         [](auto &s) {
             s.key = 'Z';
             s.ctrl = true;
             s.recordEditorOpen = true;
         },
         K::None},
        {"a disabled window ignores keys",
         [](auto &s) {
             s.key = 'Z';
             s.ctrl = true;
             s.windowDisabled = true;
         },
         K::None},
        {"arrows move a selection on the canvas",
         [](auto &s) {
             s.key = VkLeft;
             s.selectionCount = 1;
             s.focusOnCanvas = true;
         },
         K::ArrowMove},
        {"arrows never move a display-only project",
         [](auto &s) {
             s.key = VkLeft;
             s.selectionCount = 1;
             s.focusOnCanvas = true;
             // editLevel 1 blocks both the arrow move and R; SetUp uses 2 for an editable project.
             s.editLevel = 1;
         },
         K::None},
        {"R never turns a display-only project",
         [](auto &s) {
             s.key = 'R';
             s.selectionCount = 1;
             s.focusOnCanvas = true;
             s.editLevel = 1;
         },
         K::None},
        {"arrows elsewhere do nothing",
         [](auto &s) {
             s.key = VkLeft;
             // Without focusOnCanvas, arrows give None even with a selection.
             s.selectionCount = 1;
         },
         K::None},
        {"Esc ends symbol placement",
         [](auto &s) {
             s.key = VkEsc;
             s.symbolSelected = true;
         },
         K::EndSymbolPlacement},
        {"R turns the symbol cursor",
         [](auto &s) {
             s.key = 'R';
             s.symbolSelected = true;
         },
         K::RotateSymbol},
        {"the first Esc from a panel brings the focus back",
         [](auto &s) {
             s.key = VkEsc;
             s.toolCode = LineTool;
             s.toolPhase = 1;
         },
         K::FocusCanvas},
        {"Esc in phase 1 restarts the figure",
         [](auto &s) {
             s.key = VkEsc;
             s.toolCode = LineTool;
             s.toolPhase = 1;
             // The same tool state with the canvas focused restarts the figure, so a second Esc
             // after the focus comes back restarts.
             s.focusOnCanvas = true;
         },
         K::RestartFigure},
        {"Esc in phase 0 ends the tool",
         [](auto &s) {
             s.key = VkEsc;
             s.toolCode = LineTool;
             s.focusOnCanvas = true;
         },
         K::EndTool},
        {"R turns an adjustable dimension",
         [](auto &s) {
             s.key = 'R';
             s.toolCode = DimensionTool;
             s.interactType = 7;
         },
         K::RotateDimension},
        {"F5 switches the wall side",
         [](auto &s) {
             s.key = VkF5;
             s.toolCode = WallTool;
             s.toolPhase = 1;
         },
         K::SwitchWallAlignment},
        {"F6 before the first click does nothing",
         [](auto &s) {
             s.key = VkF6;
             // F6 needs toolPhase 1; in phase 0 it gives None.
             s.toolCode = WallTool;
         },
         K::None},
        {"F6 asks for the wall length",
         [](auto &s) {
             s.key = VkF6;
             s.toolCode = WallTool;
             s.toolPhase = 1;
         },
         K::WallLengthDialog},
        {"Delete deletes",
         [](auto &s) {
             s.key = VkDelete;
             s.selectionCount = 1;
         },
         K::DeleteSelection},
        {"Delete with a ruler selected does nothing",
         [](auto &s) {
             s.key = VkDelete;
             // A selected ruler stops Delete even though selectionCount is 0 here.
             s.rulerSelected = true;
         },
         K::None},
        {"Delete in an entry edits it",
         [](auto &s) {
             s.key = VkDelete;
             s.focusInTextEntry = true;
         },
         K::None},
        {"R turns the selection",
         [](auto &s) {
             s.key = 'R';
             s.selectionCount = 1;
             s.focusOnCanvas = true;
         },
         K::RotateSelection},
        {"R with a button held does nothing",
         [](auto &s) {
             s.key = 'R';
             s.selectionCount = 1;
             s.focusOnCanvas = true;
             // A held mouse button turns off R, which is why SetUp releases any button left
             // pressed.
             s.mouseButtonHeld = true;
         },
         K::None},
        {"Esc without a selection does nothing", [](auto &s) { s.key = VkEsc; }, K::None},
    };
    for (const Case &c : cases) {
        KeySituation s;
        c.set(s);
        EXPECT_EQ(DecideKeyDown(s), c.expected) << c.name;
    }
}

class KeyHookTest : public ::testing::Test
{
protected:
    // Builds a window holding the canvas, a line entry and an editable combo, plus two
    // window-level shortcuts. It puts recording fakes in place of the canvas input slots and
    // installs the key hook on the canvas.
    void SetUp() override
    {
        CurrentProject().Reset();
        CurrentVersionInfo().EDITLOCKLEVEL = 2; // an open project that may be edited
        window.resize(400, 300);
        auto *layout = new QHBoxLayout(&window);
        // The canvas shows the shared project document, so figures added by SelectSomething are on
        // it.
        canvas = new engine::DrawingView(SharedProjectDocument(), &window);
        // StrongFocus lets the canvas take the keyboard focus that Focus(canvas) asserts.
        canvas->setFocusPolicy(Qt::StrongFocus);
        entry = new QLineEdit(&window);
        combo = new QComboBox(&window);
        combo->setEditable(true);
        combo->addItem(QStringLiteral("0.010"));
        layout->addWidget(canvas);
        layout->addWidget(entry);
        layout->addWidget(combo);
        undoShortcut = new QAction(&window);
        undoShortcut->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
        openShortcut = new QAction(&window);
        openShortcut->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
        window.addAction(undoShortcut);
        window.addAction(openShortcut);
        // These counters show whether a shortcut also fired, to catch a key handled twice or not
        // handled.
        QObject::connect(undoShortcut, &QAction::triggered, [this] { ++menuUndos; });
        QObject::connect(openShortcut, &QAction::triggered, [this] { ++menuOpens; });

        // The fake slots only record their calls. ScopedOverride puts the real ones back when
        // services is destroyed with the fixture.
        CanvasInputSlots fake;
        fake.ClearSelection = [this](int32_t mode) {
            clears.push_back(mode);
            ProjectDocument().setModified(true); // as a wire's straightening would
            return 1;
        };
        fake.DeleteSelection = [this](const QString &) { ++deletes; };
        fake.RotateWithKey = [this](double step) {
            rotations.push_back(step);
            // A throw here lets a test check that a failing key command still clears the busy flag
            // and re-enables the window.
            if (failRotation)
                throw std::runtime_error("turn failed");
        };
        fake.RecordEditorOpen = [this] { return recordEditorOpen; };
        services = std::make_unique<testsupport::ScopedOverride<CanvasInputSlots>>(
            CanvasInputSeam(), fake);
        InstallCanvasKeyHook(canvas);
        window.show();
        // An earlier test may have left a button pressed: R does nothing while one is held.
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            if (QGuiApplication::mouseButtons() & b)
                QTest::mouseRelease(canvas, b);
        QApplication::setActiveWindow(&window);
        // The window must be active for the key events below to reach it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override
    {
        // The filter is removed from the application before the hook is deleted, so no event
        // reaches a deleted filter.
        if (CanvasKeyHook *hook = CurrentCanvasKeyHook())
            qApp->removeEventFilter(hook);
        delete CurrentCanvasKeyHook();
        // The busy flag, monitoring, held keys and project are reset so the next test starts from
        // the same state.
        KeyCommandBusy() = false;
        SetKeyboardHookMonitoring(1);
        ReleaseAllHeldKeys();
        CurrentProject().Reset();
    }
    // Adds a line to selection "0", then clears the modified flag so a later check sees only what
    // the key changed.
    void SelectSomething()
    {
        engine::Figure *f =
            ProjectDocument().AddFigure(engine::CreateFigure(engine::ObjectKind::Line));
        ProjectDocument().Selections().Add(QStringLiteral("0"))->AddItem(f);
        ProjectDocument().setModified(false);
    }
    // processEvents lets the focus change arrive before the assert checks it.
    void Focus(QWidget *w)
    {
        w->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), w);
    }

    testsupport::FakeMainWindow mainWindow;
    QWidget window;
    engine::DrawingView *canvas = nullptr;
    QLineEdit *entry = nullptr;
    QComboBox *combo = nullptr;
    QAction *undoShortcut = nullptr, *openShortcut = nullptr;
    int menuUndos = 0, menuOpens = 0, deletes = 0;
    bool recordEditorOpen = false, failRotation = false;
    // Commands run through the fake main window, in order.
    std::vector<int32_t> &commands = mainWindow.RanCommands;
    std::vector<int32_t> clears;
    std::vector<double> rotations;
    std::unique_ptr<testsupport::ScopedOverride<CanvasInputSlots>> services;
};

TEST_F(KeyHookTest, TypingInAPanelEntryStaysThereAndEscStillReachesTheCanvas)
{
    SelectSomething();
    Focus(entry);
    QTest::keyClick(entry, Qt::Key_R);
    EXPECT_EQ(entry->text(), QStringLiteral("r"));
    EXPECT_TRUE(rotations.empty());
    QTest::keyClick(entry, Qt::Key_Escape);
    // The fake clear sets the modified flag, yet the project reads unmodified afterwards, so the
    // Esc path leaves the flag as it found it.
    EXPECT_EQ(clears, std::vector<int32_t>{2});
    EXPECT_FALSE(ProjectDocument().modified()) << "Esc leaves the project unmodified";
}

TEST_F(KeyHookTest, EscWithASelectionOnTheCanvasClearsItUnmodified)
{
    SelectSomething();
    Focus(canvas);
    QTest::keyClick(canvas, Qt::Key_Escape);
    EXPECT_EQ(clears, std::vector<int32_t>{2});
    EXPECT_FALSE(ProjectDocument().modified());
}

TEST_F(KeyHookTest, DeleteInTheLineSizeComboEditsTheCombo)
{
    SelectSomething();
    Focus(combo); // its line edit is the focus proxy's text entry
    combo->lineEdit()->selectAll();
    // With the text selected, Delete empties the combo and never reaches DeleteSelection.
    QTest::keyClick(combo, Qt::Key_Delete);
    EXPECT_EQ(deletes, 0);
    EXPECT_TRUE(combo->currentText().isEmpty());
    Focus(canvas);
    QTest::keyClick(canvas, Qt::Key_Delete);
    EXPECT_EQ(deletes, 1);
}

TEST_F(KeyHookTest, CtrlZUndoesOncePerPressAndCtrlOStaysOpen)
{
    Focus(canvas);
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Z runs command 124 once. menuUndos stays 0 because the hook uses up the event before
    // the window's shortcut sees it.
    EXPECT_EQ(commands, std::vector<int32_t>{124});
    EXPECT_EQ(menuUndos, 0) << "the menu's Ctrl+Z must not undo a second time";
    QTest::keyClick(canvas, Qt::Key_Y, Qt::ControlModifier);
    // Ctrl+Y adds command 125.
    EXPECT_EQ(commands, (std::vector<int32_t>{124, 125}));
    QTest::keyClick(canvas, Qt::Key_O, Qt::ControlModifier);
    // Ctrl+O reaches the window's shortcut and runs no command.
    EXPECT_EQ(menuOpens, 1);
    EXPECT_EQ(commands.size(), 2u);
    // In a text entry Ctrl+Z belongs to the entry.
    Focus(entry);
    QTest::keyClicks(entry, QStringLiteral("ab"));
    QTest::keyClick(entry, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(commands.size(), 2u);
}

TEST_F(KeyHookTest, KeysAreIgnoredWhileBusyInTheRecordEditorOrDisabled)
{
    SelectSomething();
    Focus(canvas);
    // Each blocking state is set for one Esc and undone before the next: busy, record editor open,
    // window disabled, and monitoring off.
    KeyCommandBusy() = true;
    QTest::keyClick(canvas, Qt::Key_Escape);
    KeyCommandBusy() = false;
    recordEditorOpen = true;
    QTest::keyClick(canvas, Qt::Key_Escape);
    recordEditorOpen = false;
    mainWindow.IsEnabled = false;
    QTest::keyClick(canvas, Qt::Key_Escape);
    mainWindow.IsEnabled = true;
    SetKeyboardHookMonitoring(0);
    QTest::keyClick(canvas, Qt::Key_Escape);
    SetKeyboardHookMonitoring(1);
    EXPECT_TRUE(clears.empty());
    // Once all of them are undone, the same Esc clears once, so the blocks did not outlast their
    // states.
    QTest::keyClick(canvas, Qt::Key_Escape);
    EXPECT_EQ(clears.size(), 1u);
}

TEST_F(KeyHookTest, AFailingCommandLeavesNothingBusyOrDisabled)
{
    SelectSomething();
    Focus(canvas);
    failRotation = true;
    // Shift+R rotates by minus RotateKeyStep, and the fake then throws.
    QTest::keyClick(canvas, Qt::Key_R, Qt::ShiftModifier);
    EXPECT_EQ(rotations, std::vector<double>{-RotateKeyStep()});
    EXPECT_FALSE(KeyCommandBusy());
    EXPECT_TRUE(mainWindow.IsEnabled);
}

TEST_F(KeyHookTest, ADialogKeepsItsKeys)
{
    SelectSomething();
    QDialog dialog(&window);
    auto *button = new QLineEdit(&dialog);
    dialog.show();
    dialog.activateWindow();
    button->setFocus();
    QApplication::processEvents();
    // Esc inside a dialog stays with the dialog, so the hook does not clear the canvas selection.
    QTest::keyClick(button, Qt::Key_Escape);
    EXPECT_TRUE(clears.empty());
    EXPECT_FALSE(dialog.isVisible()) << "Esc closed the dialog";
}

TEST_F(KeyHookTest, HeldKeysFeedTheKeyState)
{
    Focus(canvas);
    QTest::keyPress(canvas, Qt::Key_Z);
    // 90 is the code of 'Z'; it reads as held only between press and release.
    EXPECT_NE(GETKEYSTATE(90), 0);
    QTest::keyRelease(canvas, Qt::Key_Z);
    EXPECT_EQ(GETKEYSTATE(90), 0);
}

TEST_F(KeyHookTest, AHeldKeyIsLetGoWhenTheWindowGivesUpTheKeyboard)
{
    struct Case
    {
        const char *what;
        std::function<void()> takeKeyboard;
    };
    const Case cases[] = {
        {"a modal dialog, with the release dropped at the window it blocks",
         [this] {
             QDialog dialog(&window);
             // The zero-delay timer runs inside exec(): it sends the release to the window the
             // dialog blocks, then rejects the dialog so exec() returns.
             QTimer::singleShot(0, &dialog, [this, &dialog] {
                 QTest::keyRelease(window.windowHandle(), Qt::Key_D);
                 dialog.reject();
             });
             dialog.exec();
         }},
        {"a menu over the canvas",
         [this] {
             QMenu menu(&window);
             menu.addAction(QStringLiteral("Item"));
             // processEvents lets the popup take the keyboard before it is closed.
             menu.popup(canvas->mapToGlobal(QPoint(10, 10)));
             QApplication::processEvents();
             menu.close();
         }},
        {"another window activated",
         [this] {
             QWidget other;
             other.show();
             other.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gives the window back its activation and focus, presses D, and confirms D is
        // held before the keyboard is taken.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        Focus(canvas);
        QTest::keyPress(canvas, Qt::Key_D);
        ASSERT_NE(GETKEYSTATE('D'), 0);
        c.takeKeyboard();
        EXPECT_EQ(GETKEYSTATE('D'), 0);
    }
}

TEST_F(KeyHookTest, AHeldKeyStaysHeldWhileTheWindowIsDisabledOrTheFocusMovesWithinIt)
{
    // A key command disables the window, which takes the focus from the canvas: a held arrow
    // key must still be held for the move that repeats while it is down.
    Focus(canvas);
    QTest::keyPress(canvas, Qt::Key_D);
    window.setEnabled(false);
    QApplication::processEvents();
    EXPECT_NE(GETKEYSTATE('D'), 0);
    window.setEnabled(true);
    // Moving the focus to the entry within the same window keeps D held, and releasing it there
    // clears it.
    Focus(entry);
    EXPECT_NE(GETKEYSTATE('D'), 0);
    QTest::keyRelease(entry, Qt::Key_D);
    EXPECT_EQ(GETKEYSTATE('D'), 0);
}
