// Layout arithmetic of the main window, status texts and the progress bar's running total.
#include "mainwindow/mainlayout.h"
#include "mainwindow/statustext.h"

#include <gtest/gtest.h>

// The expected widths fit half the screen width. The right column's maximum is half, capped at 600
// (512 at 1024), and the left column's maximum is half minus 50 (960 − 50 = 910, 512 − 50 = 462).
TEST(MainLayout, LimitsFollowTheScreenWidth)
{
    const LayoutLimits wide = LayoutLimitsForScreen(1920);
    EXPECT_EQ(wide.RightPanelWidthMax, 600);
    EXPECT_EQ(wide.LeftPanelWidthMin, 50);
    EXPECT_EQ(wide.LeftPanelWidthMax, 910);
    const LayoutLimits narrow = LayoutLimitsForScreen(1024);
    EXPECT_EQ(narrow.RightPanelWidthMax, 512);
    EXPECT_EQ(narrow.LeftPanelWidthMax, 462);
    EXPECT_EQ(narrow.RightPanelWidthMin, 25);
}

// Saved positions are clamped so that each column lies within its limits. In these cases the right
// column's width is the screen width minus Vertical1 minus 11. So 1900 gives 9, which is raised to
// 25 (1920 − 11 − 25 = 1884), and 400 is lowered to 600 (1920 − 11 − 600 = 1309).
TEST(MainLayout, StartupKeepsBothColumnsBetweenTheirLimits)
{
    struct Case
    {
        int screen;
        DividerPositions saved, expected;
    };
    const Case cases[] = {
        {1920, {20, 1600, 250}, {50, 1600, 250}},    // left column raised to its least width
        {1920, {2000, 1600, 250}, {910, 1600, 250}}, // and lowered to its greatest
        {1920, {215, 1900, 250}, {215, 1884, 250}},  // right column at least 25 wide
        {1920, {215, 400, 250}, {215, 1309, 250}},   // and at most 600
        {1024, {215, 704, 250}, {215, 704, 250}},    // the defaults stay
    };
    for (const Case &c : cases) {
        const DividerPositions d =
            StartupDividerPositions(c.saved, c.screen, LayoutLimitsForScreen(c.screen));
        EXPECT_EQ(d, c.expected) << c.saved.Vertical0 << " " << c.saved.Vertical1;
    }
}

TEST(MainLayout, ResizeKeepsDividersInsideTheWindow)
{
    struct Case
    {
        QSize inner;
        DividerPositions before, expected;
    };
    const LayoutMetrics m;
    const LayoutLimits limits = LayoutLimitsForScreen(1920);
    // 1280 − 1248 = 32, which is 25 plus the 7-pixel divider; 1280 − 668 = 612, which is 600 plus
    // the divider plus 5. 533 is the horizontal drag maximum at 800 high, and at 514 wide, 514 −
    // 25 − 7 = 482.
    const Case cases[] = {
        {{1280, 800}, {215, 1600, 250}, {215, 1248, 250}}, // right column squeezed to 25
        {{1280, 800}, {215, 300, 250}, {215, 668, 250}},   // right column at most 600 (+5)
        {{1280, 800}, {215, 900, 600}, {215, 900, 533}},   // horizontal divider moved up
        {{514, 546}, {215, 1600, 250}, {215, 482, 250}},
        {{514, 546}, {400, 1600, 500}, {232, 482, 330}}, // canvas kept 250 wide
    };
    for (const Case &c : cases) {
        const DividerPositions d = ResizedDividerPositions(c.before, c.inner, limits, m);
        EXPECT_EQ(d, c.expected) << c.inner.width() << "x" << c.inner.height();
        const MainWindowLayout l = ComputeMainWindowLayout(c.inner, d, 1920, m);
        EXPECT_GE(l.Divider1.left() - l.Divider0.left(), MinimumCanvasWidth);
        EXPECT_GE(l.TabBar.width() - 1, limits.RightPanelWidthMin);
        EXPECT_LE(l.Panels.right(), c.inner.width());
        EXPECT_EQ(l.Panels.bottom(), l.Canvas.bottom());
        EXPECT_EQ(l.Tree.top(), d.Horizontal0 + DividerThickness);
    }
}

// At 1280x800 the 38-pixel toolbar is followed by four status panes at y 39, each overlapping its
// neighbour by one pixel. The outer two reach one pixel past the edges (−1 and 846 + 435 = 1281).
// From y 64 the canvas runs from 215 + 7 = 222 up to the second divider, and the tab bar and
// panels start at 960 + 7 = 967. The panels end on the canvas's bottom row, 725.
TEST(MainLayout, PanesFromDividerPositions)
{
    const LayoutMetrics m;
    const MainWindowLayout l = ComputeMainWindowLayout({1280, 800}, {215, 960, 250}, 1280, m);
    EXPECT_EQ(l.Toolbar, QRect(0, 0, 1280, 38));
    EXPECT_EQ(l.StatusPanes[0], QRect(-1, 39, 390, 26));
    EXPECT_EQ(l.StatusPanes[1], QRect(388, 39, 100, 26));
    EXPECT_EQ(l.StatusPanes[2], QRect(487, 39, 360, 26));
    EXPECT_EQ(l.StatusPanes[3], QRect(846, 39, 435, 26));
    EXPECT_EQ(l.ProgressBar, l.StatusPanes[0]);
    EXPECT_EQ(l.Divider0, QRect(215, 64, 7, 662));
    EXPECT_EQ(l.Divider1, QRect(960, 64, 7, 662));
    EXPECT_EQ(l.HorizontalDivider, QRect(0, 250, 215, 7));
    EXPECT_EQ(l.PageSelect, QRect(0, 64, 215, 186));
    EXPECT_TRUE(l.PageSelectVisible);
    EXPECT_EQ(l.Tree, QRect(0, 257, 215, 473));
    EXPECT_EQ(l.Canvas, QRect(222, 64, 738, 662));
    EXPECT_EQ(l.TabBar, QRect(967, 64, 314, 27));
    EXPECT_EQ(l.Panels, QRect(967, 90, 314, 636));
    EXPECT_EQ(l.Library, QRect(0, 729, 1277, 70));

    // A Horizontal0 of 0 leaves the page selector hidden.
    const MainWindowLayout noSelector =
        ComputeMainWindowLayout({1280, 800}, {215, 960, 0}, 1280, m);
    EXPECT_FALSE(noSelector.PageSelectVisible);
}

// Divider 0 may move from 50 to min(590, 960 − 250) = 590; with Vertical1 at 500, the 250 gap caps
// it at 250. Divider 1 ranges from 668 (1280 − 612, the right column at its 600 maximum) to 1250.
// With Vertical0 at 500, its least position rises to 500 + 250 = 750.
TEST(MainLayout, DragLimits)
{
    const LayoutMetrics m;
    const LayoutLimits limits = LayoutLimitsForScreen(1280);
    const DividerPositions d{215, 960, 250};
    const DragLimits left = VerticalDividerDragLimits(0, d, 1280, limits);
    EXPECT_EQ(left.Least, 50);
    EXPECT_EQ(left.Greatest, 590);
    // Divider 0 never comes closer than 250 to divider 1, nor divider 1 to divider 0.
    EXPECT_EQ(VerticalDividerDragLimits(0, {215, 500, 250}, 1280, limits).Greatest, 250);
    const DragLimits right = VerticalDividerDragLimits(1, d, 1280, limits);
    EXPECT_EQ(right.Least, 668);
    EXPECT_EQ(right.Greatest, 1250);
    EXPECT_EQ(VerticalDividerDragLimits(1, {500, 960, 250}, 1280, limits).Least, 750);
    const DragLimits h = HorizontalDividerDragLimits(800, m);
    EXPECT_EQ(h.Least, 184);
    EXPECT_EQ(h.Greatest, 533);
}

// Sizes below 514x546 are raised to it, sizes above the screen are lowered to it, and sizes in
// between are kept.
TEST(MainLayout, WindowSizeLimits)
{
    EXPECT_EQ(LimitMainWindowSize({400, 300}, {1920, 1080}), QSize(514, 546));
    EXPECT_EQ(LimitMainWindowSize({3000, 2000}, {1920, 1080}), QSize(1920, 1080));
    EXPECT_EQ(LimitMainWindowSize({1000, 700}, {1920, 1080}), QSize(1000, 700));
}

// The caption trims the file name and shows the New File placeholder for empty or blank names,
// followed by the same support text. The scale ratio prints 1.5 without trailing zeros.
TEST(StatusText, CaptionSnapAndScale)
{
    const QString support = QStringLiteral(
        "    (Please call our support line at 1-555-0142 with any questions or for help.)");
    EXPECT_EQ(MainWindowCaptionText(QStringLiteral("  Plan.vdf  ")),
              QStringLiteral("Kelvane 4.0 [ Plan.vdf ]") + support);
    EXPECT_EQ(MainWindowCaptionText(QString()),
              QStringLiteral("Kelvane 4.0 [ New File ]") + support);
    EXPECT_EQ(MainWindowCaptionText(QStringLiteral("   ")),
              QStringLiteral("Kelvane 4.0 [ New File ]") + support);
    EXPECT_EQ(SnapStatusText(true),
              QStringLiteral("Snap: Enabled   (space bar temporarily disables)"));
    EXPECT_EQ(SnapStatusText(false), QStringLiteral("Snap: Disabled"));
    EXPECT_EQ(SnapStatusColor(false), QColor(225, 0, 0));
    EXPECT_EQ(ScaleRatioStatusText(1, 96), QStringLiteral("Scale: 1:96"));
    EXPECT_EQ(ScaleRatioStatusText(1, 48), QStringLiteral("Scale: 1:48"));
    EXPECT_EQ(ScaleRatioStatusText(1.5, 100), QStringLiteral("Scale: 1.5:100"));
}

// Each step adds to a running total that is rounded only for the value: 33.33, 66.67 and 100 give
// 33, 67 and 100, and a fourth step stays at 100. From 12.5, the totals 12.5, 25 and 37.5 round to
// 12, 25 and 38.
TEST(StatusText, ProgressStepsRoundAndStopAtHundred)
{
    ProgressBarState p;
    p.Start(100.0 / 3);
    EXPECT_EQ(p.Value(), 0);
    EXPECT_EQ(p.Step(), 33);
    EXPECT_EQ(p.Step(), 67);
    EXPECT_EQ(p.Step(), 100);
    EXPECT_EQ(p.Step(), 100);
    p.Start(12.5); // halves go to the even neighbour
    EXPECT_EQ(p.Step(), 12);
    EXPECT_EQ(p.Step(), 25);
    EXPECT_EQ(p.Step(), 38);
}
