// Divider drags: the outline follows the mouse within the limits, the window keeps painting,
// and the release reports the distance.
#include "core/dividers.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

TEST(DividerDrag, ArithmeticKeepsTheEdgeBetweenTheLimits)
{
    struct Case
    {
        Qt::Orientation orientation;
        QPoint start, end;
        int expected;
    };
    // Divider at (100, 200), 300 x 6 (horizontal) or 6 x 300 (vertical), limits 150..260.
    const Case cases[] = {
        {Qt::Horizontal, {50, 203}, {50, 203}, 0},  // a click without moving
        {Qt::Horizontal, {50, 203}, {90, 243}, 40}, // x does not matter
        {Qt::Horizontal, {50, 203}, {50, 500}, 60}, // held at the greatest top
        {Qt::Horizontal, {50, 205}, {50, 0}, -50},  // held at the least top, grab offset kept
        {Qt::Vertical, {102, 250}, {182, 10}, 80},
        {Qt::Vertical, {102, 250}, {900, 250}, 160}, // limits 150..260 are on the left edge
        {Qt::Vertical, {104, 250}, {0, 250}, 50},
    };
    // Only y matters for a horizontal divider and only x for a vertical one.
    for (const Case &c : cases) {
        const bool horizontal = c.orientation == Qt::Horizontal;
        const QRect divider = horizontal ? QRect(0, 200, 300, 6) : QRect(100, 0, 6, 300);
        const int least = 150, greatest = 260;
        // The grab offset is the press point minus the divider's edge. moveTo puts the edge at the
        // mouse minus that offset, held within least..greatest, and distance is the new edge minus
        // the old. Example: a press at y 203 on an edge at 200 gives offset 3; a move to y 500
        // gives 497, held at 260, so the distance is 60. A vertical press at x 104 gives offset 4;
        // a move to x 0 gives -4, held at 150, so the distance is 50.
        DividerDrag drag(c.orientation, divider, least, greatest, c.start);
        const QRect r = drag.moveTo(c.end);
        EXPECT_EQ(drag.distance(), c.expected) << c.end.x() << "," << c.end.y();
        // Only the position changes; the outline keeps the divider's size.
        EXPECT_EQ(r.size(), divider.size());
        const int edge = horizontal ? r.top() : r.left();
        EXPECT_GE(edge, least);
        EXPECT_LE(edge, greatest);
    }
}

TEST(DividerDrag, MouseDragShowsOutlineAndReportsLimitedDistance)
{
    QWidget window;
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    int32_t result = 12345;
    const QPoint press(20, 102);
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, press);
    // The divider is 0, 100, 400 by 5 with limits 60..220; the callback gets the distance only on
    // release.
    DragHorizontalDivider(&window, 0, 100, 400, 5, 60, 220, press, [&](int32_t d) { result = d; });
    QWidget *outline = ActiveDividerOutline(&window);
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(outline->isVisible());
    EXPECT_EQ(outline->geometry(), QRect(0, 100, 400, 5));

    // The offset is 102 - 100 = 2, so y 152 puts the top at 150.
    QTest::mouseMove(&window, QPoint(20, 152));
    EXPECT_EQ(outline->geometry(), QRect(0, 150, 400, 5));
    QTest::mouseMove(&window, QPoint(20, 290));
    EXPECT_EQ(outline->geometry().top(), 220);
    EXPECT_EQ(result, 12345); // nothing reported while the button is held

    // 295 - 2 = 293, held at 220, so the distance is 220 - 100 = 120.
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(20, 295));
    EXPECT_EQ(result, 120);
    // The outline goes away by deferred deletion, so deferred deletes have to be run before the
    // lookup can return null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ActiveDividerOutline(&window), nullptr);

    // A click without moving reports 0.
    result = 12345;
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, press);
    DragHorizontalDivider(&window, 0, 100, 400, 5, 60, 220, press, [&](int32_t d) { result = d; });
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, press);
    EXPECT_EQ(result, 0);
}

TEST(DividerDrag, VerticalDividerOutlineStopsAtTheWindowBottom)
{
    QWidget window;
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int32_t result = 0;
    const QPoint press(152, 50);
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, press);
    // The height of 1000 runs past the 300-high window, so the outline is cut to 300 - 10 = 290.
    // The offset is 152 - 150 = 2, and a move to x 20 gives 18, held at 100, so the distance is
    // 100 - 150 = -50.
    DragVerticalDivider(&window, 150, 10, 5, 1000, 100, 250, press, [&](int32_t d) { result = d; });
    QWidget *outline = ActiveDividerOutline(&window);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->geometry(), QRect(150, 10, 5, 290));
    QTest::mouseMove(&window, QPoint(20, 50));
    EXPECT_EQ(outline->geometry().left(), 100);
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(20, 50));
    EXPECT_EQ(result, -50);
}
