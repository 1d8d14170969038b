// Real mouse and key events on a canvas with the editing services installed: clicks, Ctrl+
// clicks, window selection, zoom by Z, the context menu, the edit lock, repeated moves, double
// clicks on paper and on a polyline, then Ctrl+Z and Ctrl+Y.
#include "canvas/canvasinput.h"
#include "canvas/keyhook.h"
#include "document/versioninfo.h"
#include "editing/canvasediting.h"
#include "editing/editcommands.h"
#include "editingfixture.h"
#include "platform/engine/figures.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"

#include <QHBoxLayout>

using namespace editingtest;

// Puts the view in a shown window with the editing services in place; the input seam is replaced
// and connected to editing before the canvas handlers and the key hook are installed.
class CanvasEventsTest : public EditingTest
{
protected:
    void SetUp() override
    {
        EditingTest::SetUp();
        // Level 2 leaves editing open; the edit-lock test drops it to 1 to block selection.
        CurrentVersionInfo().EDITLOCKLEVEL = 2;
        view = new engine::DrawingView(SharedProjectDocument(), &window);
        view->setFocusPolicy(Qt::StrongFocus);
        view->resize(300, 300);
        window.resize(300, 300);
        window.show();
        // Mouse and key events only take effect on an exposed window, so the setup waits for it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        view->setViewCenter({0.5, 0.5});
        // The fixed centre and size fix the world-to-pixel mapping At relies on, so each world
        // point lands on the same pixel every time.
        view->setViewSize(2);

        // A default slot set stands in for the input services for the life of the fixture;
        // ConnectCanvasToEditing fills it, and then the menu and move slots are swapped for
        // counters.
        CanvasInputSlots fake;
        services = std::make_unique<testsupport::ScopedOverride<CanvasInputSlots>>(
            CanvasInputSeam(), fake);
        ConnectCanvasToEditing();
        CanvasInputSlots &io = CanvasInputSeam();
        io.ShowCanvasContextMenu = [this](int32_t) { ++menus; };
        io.MoveSelectionWithMouse = [this](const QPointF &) { ++moves; };
        // Ctrl+Z and Ctrl+Y run the main window's Undo and Redo.
        mainWindow.OnCommand = [](int32_t id) {
            if (id == 124)
                UndoRedo(UndoStepPosition(), 0);
            if (id == 125)
                UndoRedo(UndoStepPosition() + 1, 1);
        };
        ConnectCanvasInputHandlers(view, views);
        InstallCanvasKeyHook(view);
    }
    void TearDown() override
    {
        // The hook is removed as an event filter before it is deleted, and held keys are released
        // so no key state carries into the next test.
        if (CanvasKeyHook *hook = CurrentCanvasKeyHook())
            qApp->removeEventFilter(hook);
        delete CurrentCanvasKeyHook();
        ReleaseAllHeldKeys();
        // The seam override is dropped before the base TearDown, the reverse of the order SetUp
        // used.
        services.reset();
        EditingTest::TearDown();
    }
    // Maps a world point to the view pixel that QTest clicks on.
    QPoint At(double x, double y) { return view->worldToPixel({x, y}).toPoint(); }
    void Click(double x, double y, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(view, button, Qt::NoModifier, At(x, y));
    }
    void CtrlClick(double x, double y)
    {
        SetHeldKey(17, true); // the key hook keeps Ctrl as held while it is down
        Click(x, y);
        SetHeldKey(17, false);
    }
    // The working selection is the one named 0, and Selected reads zero while it does not exist.
    engine::Selection *Working() { return doc().Selections().FindName(QStringLiteral("0")); }
    int Selected() { return Working() ? Working()->count() : 0; }

    // The view's side of the handlers: the rubber band ends at `corner`, zooms are counted.
    struct Views : CanvasViewActions
    {
        CanvasEventsTest &test;
        explicit Views(CanvasEventsTest &t) : test(t) {}
        // Stands in for a drag: the band always ends at corner, and when zAtRelease is set, key 90
        // is marked held before the band returns.
        QPointF DrawRubberBand(const QPointF &) override
        {
            if (test.zAtRelease)
                SetHeldKey(90, true);
            return test.corner;
        }
        void ZoomWindow(const QPointF &, const QPointF &) override { ++test.zooms; }
        // Points left of x = 1 are on page 1, and all others are on no page.
        int32_t GetPageAtPoint(double x, double) override { return x < 1 ? 1 : 0; }
        void ZoomToPageRect(int32_t page) override { test.zoomedPages.push_back(page); }
    } views{*this};
    QWidget window;
    engine::DrawingView *view = nullptr;
    std::unique_ptr<testsupport::ScopedOverride<CanvasInputSlots>> services;
    QPointF corner;
    testsupport::FakeMainWindow mainWindow;
    bool zAtRelease = false;
    int zooms = 0, menus = 0, moves = 0;
    std::vector<int32_t> zoomedPages;
};

TEST_F(CanvasEventsTest, ClicksSelectAndCtrlClicksAddAndRemove)
{
    auto *a = Line(0.2);
    auto *b = Line(0.8);
    a->setLabel(QStringLiteral("1,0,-1,0"));
    // The flag is cleared first, so any change caused by selecting would show.
    doc().setModified(false);
    Click(0.4, 0.3); // on a: from (0,0.2) to (4,1.2)
    EXPECT_EQ(Selected(), 1);
    // A single selected figure shows its grips, and adding b hides them.
    EXPECT_TRUE(a->ShowGrips());
    CtrlClick(0.4, 0.9);
    EXPECT_EQ(Selected(), 2);
    EXPECT_FALSE(a->ShowGrips());
    CtrlClick(0.4, 0.3);
    EXPECT_EQ(Selected(), 1);
    EXPECT_TRUE(Working()->contains(b));
    EXPECT_FALSE(doc().modified()) << "selecting never marks the project changed";
    EXPECT_EQ(WorkingSelectionCount(), 1);
}

TEST_F(CanvasEventsTest, AWindowSelectsKeepingTheModifiedFlagAndZAtReleaseZooms)
{
    auto *a = Line(0.2);
    doc().setModified(false);
    // The click at (-0.9, -0.9) lands on empty space and opens a window ending at corner, which
    // selects a.
    corner = QPointF(0.9, 0.9);
    Click(-0.9, -0.9);
    EXPECT_EQ(Selected(), 1);
    EXPECT_TRUE(Working()->contains(a));
    EXPECT_FALSE(doc().modified());
    doc().setModified(true);
    // With the key held at release, the window zooms instead, selects nothing and leaves the
    // modified flag as it was.
    zAtRelease = true;
    Click(-0.9, -0.9);
    EXPECT_EQ(zooms, 1);
    EXPECT_EQ(Selected(), 0);
    EXPECT_TRUE(doc().modified());
}

TEST_F(CanvasEventsTest, RightClickMenuEditLockAndRepeatedMoves)
{
    mainWindow.CommandEnabled[2] = false; // the Edit menu
    // While the Edit menu command is disabled, a right click opens no menu.
    Click(0.5, 0.5, Qt::RightButton);
    EXPECT_EQ(menus, 0);
    mainWindow.CommandEnabled[2] = true;
    Click(0.5, 0.5, Qt::RightButton);
    EXPECT_EQ(menus, 1);

    Line(0.2);
    // At level 1 the click on the line selects nothing.
    CurrentVersionInfo().EDITLOCKLEVEL = 1;
    Click(0.4, 0.3);
    EXPECT_EQ(Selected(), 0);
    CurrentVersionInfo().EDITLOCKLEVEL = 2;
    // Three clicks on the line select it once and count three moves, one per click.
    Click(0.4, 0.3);
    Click(0.4, 0.3);
    Click(0.4, 0.3);
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(moves, 3);
}

TEST_F(CanvasEventsTest, DoubleClicksZoomToThePageOrEditAPolylineThenUndoAndRedo)
{
    // The double clicks at x = 0.5 and x = 1.3 fall on page 1 and on no page, so only page 1 is
    // zoomed to.
    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, At(0.5, 0.5));
    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, At(1.3, 0.9)); // off every page
    EXPECT_EQ(zoomedPages, std::vector<int32_t>{1});

    auto *poly = Polyline(false); // (0,0) (2,0) (2,2)
    // Removing vertex 2 and flattening bulge 0 leaves one straight segment from (0,0) to (2,0).
    poly->removeVertex(2);
    poly->SetBulge(0, 0);
    poly->setLabel(QStringLiteral("1,0,-2,0,,,,,0,100,,,Polyline"));
    // This snapshot is the state the second undo must return to.
    const QByteArray before = Saved();
    Click(0.5, 0.0);
    ASSERT_EQ(Selected(), 1);
    // A double click on the selected segment inserts a vertex, raising the count from 2 to 3.
    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, At(0.5, 0.0));
    ASSERT_EQ(poly->vertexCount(), 3);
    EXPECT_EQ(UndoStepCaption(), QStringLiteral("Polyline Vertex Insertion (Floor Plan)"));
    ClearSelection(0);
    const QByteArray inserted = Saved();
    Click(0.5, 0.0);
    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, At(0.5, 0.0)); // on the vertex
    EXPECT_EQ(poly->vertexCount(), 2);
    EXPECT_EQ(UndoStepCaption(), QStringLiteral("Polyline Vertex Deletion (Floor Plan)"));

    // The key clicks reach the view only once it has focus and pending events have been handled.
    view->setFocus();
    QApplication::processEvents();
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    // The selection is cleared before each comparison, matching how both snapshots were taken with
    // nothing selected.
    ClearSelection(0);
    EXPECT_EQ(Saved(), inserted);
    // The first undo returns the inserted state, this second one the original, and the redo below
    // moves forward one step again.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    ClearSelection(0);
    EXPECT_EQ(Saved(), before);
    QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
    ClearSelection(0);
    EXPECT_EQ(Saved(), inserted);
}
