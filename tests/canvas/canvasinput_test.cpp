// What a mouse press and a double click on the canvas mean, as tables of situations.
#include "canvas/canvasinput.h"
#include "canvas/canvasviews.h"
#include "canvas/drawingtools.h"
#include "platform/engine/view.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

using A = MouseDownAction;

struct DownCase
{
    const char *name;
    MouseDownSituation s;
    A expected;
};

// A default-built situation, which the table reads as a left click on empty space with editing
// allowed.
MouseDownSituation Left()
{
    return MouseDownSituation{};
}
// Takes the base by value and returns the changed copy, so each row starts from its own default
// situation.
MouseDownSituation With(MouseDownSituation s, const std::function<void(MouseDownSituation &)> &f)
{
    f(s);
    return s;
}

} // namespace

// Every row must map to exactly one action. Rows that set several flags show which one wins: a
// middle press waits even at edit level 0, the A key beats Z and a figure, and a selected figure
// turns Ctrl+click into a removal. Button 4 is the middle button and 2 the right, as the row names
// show.
TEST(CanvasInputDecision, MouseDownTable)
{
    const DownCase cases[] = {
        {"middle button waits even under the edit lock",
         With(Left(),
              [](auto &s) {
                  s.button = 4;
                  s.editLevel = 0;
              }),
         A::MiddleWait},
        {"edit level 1 ignores clicks", With(Left(), [](auto &s) { s.editLevel = 1; }), A::Ignore},
        {"a held library click ignores clicks",
         With(Left(), [](auto &s) { s.symbolStarting = true; }), A::Ignore},
        {"tool phase 0 starts", With(Left(), [](auto &s) { s.toolCode = LineTool; }), A::ToolStart},
        {"tool phase 1 commits",
         With(Left(),
              [](auto &s) {
                  s.toolCode = PolylineTool;
                  s.toolPhase = 1;
              }),
         A::ToolCommit},
        {"right click in phase 0 ends the tool",
         With(Left(),
              [](auto &s) {
                  s.toolCode = LineTool;
                  s.button = 2;
              }),
         A::ToolEnd},
        {"right click in phase 2 finishes the figure",
         With(Left(),
              [](auto &s) {
                  s.toolCode = PolylineTool;
                  s.toolPhase = 2;
                  s.button = 2;
              }),
         A::ToolFinishFigure},
        {"right click ends a measurement quietly in any phase",
         With(Left(),
              [](auto &s) {
                  // Unlike the line tool, whose right click depends on its phase, the distance
                  // tool ends quietly even in phase 1.
                  s.toolCode = DistanceTool;
                  s.toolPhase = 1;
                  s.button = 2;
              }),
         A::ToolEndQuiet},
        {"left click places the symbol",
         With(Left(), [](auto &s) { s.symbolSelected = s.symbolFollows = true; }), A::AddSymbol},
        {"right click ends symbol placement",
         With(Left(),
              [](auto &s) {
                  s.symbolSelected = true;
                  s.button = 2;
              }),
         A::EndSymbolPlacement},
        {"right click shows the context menu", With(Left(), [](auto &s) { s.button = 2; }),
         A::ContextMenu},
        {"right click with the Edit menu disabled shows nothing",
         With(Left(),
              [](auto &s) {
                  s.button = 2;
                  s.editMenuEnabled = false;
              }),
         A::PointerOnly},
        {"A wins over Z and over figures",
         With(Left(), [](auto &s) { s.keyA = s.keyZ = s.figureUnder = true; }), A::AreaMeasure},
        {"Z zooms", With(Left(), [](auto &s) { s.keyZ = true; }), A::ZoomWindow},
        {"D measures", With(Left(), [](auto &s) { s.keyD = true; }), A::DistanceMeasure},
        {"a grip of the lone item drags",
         With(Left(), [](auto &s) { s.gripUnder = s.figureUnder = true; }), A::GripDrag},
        {"empty space or paper selects by window", Left(), A::WindowSelect},
        {"Ctrl on empty space still selects by window",
         With(Left(), [](auto &s) { s.ctrl = true; }), A::WindowSelect},
        {"a plain click selects and moves", With(Left(), [](auto &s) { s.figureUnder = true; }),
         A::SelectAndMove},
        {"Ctrl+click adds", With(Left(), [](auto &s) { s.figureUnder = s.ctrl = true; }),
         A::AddAndMove},
        {"Ctrl+R+click adds and turns",
         With(Left(), [](auto &s) { s.figureUnder = s.ctrl = s.keyR = true; }), A::AddAndRotate},
        {"Ctrl+click on a selected figure removes it",
         With(Left(), [](auto &s) { s.figureUnder = s.figureSelected = s.ctrl = true; }),
         A::Deselect},
        {"a click on a selected figure moves the selection (a repeated move)",
         With(Left(), [](auto &s) { s.figureUnder = s.figureSelected = true; }), A::MoveSelection},
        {"Ctrl+R on a selected figure turns the selection",
         With(Left(), [](auto &s) { s.figureUnder = s.figureSelected = s.ctrl = s.keyR = true; }),
         A::RotateSelection},
    };
    // The row's name is streamed into any failure, so a failing case can be found in the table.
    for (const DownCase &c : cases)
        EXPECT_EQ(DecideMouseDown(c.s), c.expected) << c.name;
}

TEST(CanvasInputDecision, DoubleClickTable)
{
    using D = DoubleClickAction;
    struct Case
    {
        const char *name;
        DoubleClickSituation s;
        D expected;
    };
    // Builds each row from a default situation, which the first row shows means nothing selected
    // at edit level 0.
    auto with = [](const std::function<void(DoubleClickSituation &)> &f) {
        DoubleClickSituation s;
        f(s);
        return s;
    };
    const Case cases[] = {
        {"nothing selected zooms to the page", with([](auto &) {}), D::ZoomToPage},
        {"edit level 1 does nothing", with([](auto &s) { s.editLevel = 1; }), D::Ignore},
        {"several selected do nothing", with([](auto &s) {
             // With more than one figure selected, a double click does nothing even over a figure.
             s.selectionCount = 2;
             s.figureUnder = true;
         }),
         D::Ignore},
        {"no figure under the point does nothing", with([](auto &s) { s.selectionCount = 1; }),
         D::Ignore},
        {"a wall does nothing", with([](auto &s) {
             // A wall is a polyline too, and the wall check must win over inserting a vertex.
             s.selectionCount = 1;
             s.figureUnder = s.figureIsWall = s.selectedIsPolyline = true;
         }),
         D::Ignore},
        {"a segment inserts a vertex", with([](auto &s) {
             s.selectionCount = 1;
             s.figureUnder = s.selectedIsPolyline = true;
         }),
         D::InsertVertex},
        {"a vertex deletes it", with([](auto &s) {
             // A grip on a selected polyline deletes that vertex instead of inserting one on the
             // segment.
             s.selectionCount = 1;
             s.figureUnder = s.selectedIsPolyline = s.gripUnder = true;
         }),
         D::DeleteVertex},
        {"a Smart Block opens its editor", with([](auto &s) {
             s.selectionCount = 1;
             s.figureUnder = s.selectedIsSmartBlock = true;
         }),
         D::SmartBlockEditor},
        {"another figure does nothing", with([](auto &s) {
             s.selectionCount = 1;
             s.figureUnder = true;
         }),
         D::Ignore},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DecideDoubleClick(c.s), c.expected) << c.name;
}

// Runs the wait twice, ending it once with a middle-button release and once with the application
// losing focus. Each round must take the previews off once and put them back once, hence the
// counts of 2.
TEST(CanvasInputMiddleButton, TheWaitEndsOnAReleaseAnywhereOrALostMouse)
{
    // The wait takes the previews off (the symbol cursor's part counts here) and puts them back.
    int hidden = 0, restored = 0;
    CanvasViewSlots views;
    views.TakePreviewOff = [&hidden] { ++hidden; };
    views.PutPreviewBack = [&restored] { ++restored; };
    // Installs the counting hooks for the test's duration, so the preview calls reach the counters
    // above.
    testsupport::ScopedOverride<CanvasViewSlots> guard(CanvasViewSeam(), views);
    engine::DrawingView view;
    QWidget elsewhere;
    for (int ending = 0; ending < 2; ++ending) {
        // Button 4 is the middle button, as in the table, so the press starts the wait and marks
        // canvas events busy.
        CanvasMouseDown(&view, 4, 1, 1);
        EXPECT_TRUE(CanvasEventBusy());
        EXPECT_TRUE(MiddleButtonWaiting());
        CanvasMouseMove(&view, 2, 2); // closed while busy
        if (ending == 0) {
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5),
                                Qt::MiddleButton, Qt::NoButton, Qt::NoModifier);
            // The release is delivered to a widget other than the view and must still end the
            // wait.
            QApplication::sendEvent(&elsewhere, &release);
        } else {
            // An ApplicationDeactivate sent to the application is how this test makes the mouse be
            // lost.
            QEvent lost(QEvent::ApplicationDeactivate);
            QApplication::sendEvent(qApp, &lost);
        }
        EXPECT_FALSE(CanvasEventBusy());
        EXPECT_FALSE(MiddleButtonWaiting());
    }
    EXPECT_EQ(hidden, 2);
    EXPECT_EQ(restored, 2);
}
