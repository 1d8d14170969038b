// The main window's layout arithmetic.
#include "mainwindow/mainlayout.h"

#include <algorithm>
#include <cmath>

namespace {

// The greatest top of the horizontal divider: a fifth of the column band is kept for the tree.
int HorizontalDividerGreatestTop(int innerHeight, const LayoutMetrics &m)
{
    // Turns the inner size, the divider positions and the limits into limited divider positions,
    // drag ranges and pane rectangles, without touching any widget. LayoutLimitsForScreen derives
    // the panel maxima from the screen width; StartupDividerPositions and ResizedDividerPositions
    // hold dividers within those limits; ComputeMainWindowLayout then places every pane from the
    // limited values. The horizontal divider's greatest top is used both by the resize limit and
    // by the drag range, so it is worked out once in this helper from the height left after the
    // library, status and toolbar bands.
    const double band = innerHeight - m.LibraryHeight - m.StatusHeight - m.ToolbarHeight;
    // With the default metrics and an inner height of 800, band = 800 - 70 - 26 - 38 = 666 and 666
    // / 1.25 = 532.8, which rounds to 533, leaving 133 pixels, a fifth of the band.
    return static_cast<int>(std::nearbyint(band / 1.25));
}

} // namespace

LayoutLimits LayoutLimitsForScreen(int screenWidthPixels)
{
    LayoutLimits l;
    // Integer halving: a 1920 screen gives a right maximum of min(960, 600) = 600 and a left
    // maximum of 910; a 1000 screen gives 500 and 450.
    const int half = screenWidthPixels / 2;
    l.RightPanelWidthMax = std::min(half, 600);
    l.LeftPanelWidthMax = half - 50;
    return l;
}

DividerPositions StartupDividerPositions(DividerPositions d, int screenWidthPixels,
                                         const LayoutLimits &limits)
{
    // The maximum is applied last, so it wins when it is below the minimum; a 150 screen gives a
    // left maximum of 25 and Vertical0 ends at 25.
    d.Vertical0 = std::max(d.Vertical0, limits.LeftPanelWidthMin);
    d.Vertical0 = std::min(d.Vertical0, limits.LeftPanelWidthMax);
    // For a 1920 screen and Vertical1 704: 1920 - 711 - 4 = 1205, above 600, so Vertical1 becomes
    // 1920 - 4 - 7 - 600 = 1309 and the right column is exactly 600 wide.
    const int rightWidth = screenWidthPixels - (d.Vertical1 + DividerThickness) - 4;
    if (rightWidth < limits.RightPanelWidthMin)
        d.Vertical1 = screenWidthPixels - 4 - DividerThickness - limits.RightPanelWidthMin;
    else if (rightWidth > limits.RightPanelWidthMax)
        d.Vertical1 = screenWidthPixels - 4 - DividerThickness - limits.RightPanelWidthMax;
    return d;
}

DividerPositions ResizedDividerPositions(DividerPositions d, QSize inner,
                                         const LayoutLimits &limits, const LayoutMetrics &metrics)
{
    // The horizontal divider is only limited from above here.
    d.Horizontal0 = std::min(d.Horizontal0, HorizontalDividerGreatestTop(inner.height(), metrics));

    const int w = DividerThickness;
    const int rightmost = inner.width() - limits.RightPanelWidthMin - w;
    const int leftmost = inner.width() - limits.RightPanelWidthMax - w - limits.RightMargin;
    // For an inner width of 480 with a right minimum of 25, rightmost = 448; Vertical1 704 moves
    // to 448, and since 448 - 215 = 233 is under 250, Vertical0 moves to 198. Only this
    // canvas-width rule moves divider 0 here.
    if (d.Vertical1 > rightmost) {
        d.Vertical1 = rightmost;
        if (d.Vertical1 - d.Vertical0 < MinimumCanvasWidth)
            d.Vertical0 = d.Vertical1 - MinimumCanvasWidth;
    } else if (d.Vertical1 < leftmost) {
        d.Vertical1 = leftmost;
    }
    return d;
}

DragLimits VerticalDividerDragLimits(int index, const DividerPositions &d, int innerWidth,
                                     const LayoutLimits &limits)
{
    // Index 0 means divider 0; any other index is treated as divider 1.
    if (index == 0)
        return {limits.LeftPanelWidthMin,
                std::min(limits.LeftPanelWidthMax, d.Vertical1 - MinimumCanvasWidth)};
    const int least =
        std::max(innerWidth - limits.RightPanelWidthMax - DividerThickness - limits.RightMargin,
                 d.Vertical0 + MinimumCanvasWidth);
    return {least, innerWidth - limits.RightPanelWidthMin - limits.RightMargin};
}

DragLimits HorizontalDividerDragLimits(int innerHeight, const LayoutMetrics &m)
{
    // With the default metrics the least top is 38 + 26 + 20 + 100 = 184.
    return {m.ToolbarHeight + m.StatusHeight + m.PageSelectLabelHeight + 100,
            HorizontalDividerGreatestTop(innerHeight, m)};
}

MainWindowLayout ComputeMainWindowLayout(QSize inner, const DividerPositions &d,
                                         int screenWidthPixels, const LayoutMetrics &m)
{
    MainWindowLayout l;
    const int W = inner.width();
    const int H = inner.height();
    l.Toolbar = QRect(0, m.ToolbarTop, W, m.ToolbarHeight);

    // The panes overlap each other by one pixel; the last reaches the screen's right edge.
    const int statusTop = m.ToolbarTop + m.ToolbarHeight + 1;
    // Each pane starts one pixel left of the previous pane's end: x = -1, 388, 487 and 846 for
    // pane 3, whose width on a 1920 screen is 1920 - 847 + 2 = 1075.
    const int widths[3] = {390, 100, 360};
    int left = -1;
    for (int i = 0; i < 3; ++i) {
        l.StatusPanes[i] = QRect(left, statusTop, widths[i], m.StatusHeight);
        left = left + widths[i] - 1;
    }
    l.StatusPanes[3] = QRect(left, statusTop, screenWidthPixels - (left + 1) + 2, m.StatusHeight);
    l.ProgressBar = l.StatusPanes[0];

    const int top = statusTop + 25;
    // With an inner height of 800 and the default metrics, statusTop = 39, top = 64, libraryTop =
    // 729 and h = 729 - 3 - 64 = 662.
    const int libraryTop = H - m.LibraryHeight - 1;
    const int h = libraryTop - 3 - top;
    l.Divider0 = QRect(d.Vertical0, top, DividerThickness, h);
    l.Divider1 = QRect(d.Vertical1, top, DividerThickness, h);
    l.HorizontalDivider = QRect(0, d.Horizontal0, d.Vertical0, DividerThickness);

    // At a Horizontal0 of 0 or less the page selector is hidden, since its height, Horizontal0 -
    // top, would not be positive.
    l.PageSelectVisible = d.Horizontal0 > 0;
    l.PageSelect = QRect(0, top, d.Vertical0, d.Horizontal0 - top);
    const int treeTop = d.Horizontal0 + DividerThickness;
    // The tree ends on row libraryTop, the library's first row; with Horizontal0 250 it starts at
    // 257 and is 473 high.
    l.Tree = QRect(0, treeTop, d.Vertical0, libraryTop + 1 - treeTop);

    const int canvasLeft = d.Vertical0 + DividerThickness;
    // The canvas ends just left of divider 1; with the defaults it starts at 222 and is 704 - 222
    // = 482 wide.
    l.Canvas = QRect(canvasLeft, top, d.Vertical1 - canvasLeft, h);

    const int rightLeft = d.Vertical1 + DividerThickness;
    // The + 1 makes the right column reach one pixel past the inner width; for W = 1000 it starts
    // at 711 and is 290 wide.
    const int rightWidth = W - rightLeft + 1;
    l.TabBar = QRect(rightLeft, top, rightWidth, m.TabBarHeight);
    // The panels start 26 below top, one row inside the 27-high tab bar, and their height h - 26
    // puts their bottom on the canvas's bottom row.
    l.Panels = QRect(rightLeft, top + 26, rightWidth, h - m.TabBarHeight + 1);

    l.Library = QRect(0, libraryTop, W - 3, m.LibraryHeight);
    return l;
}

QSize LimitMainWindowSize(QSize proposed, QSize usableScreen)
{
    // The screen side is raised to the minimum as well, so a screen smaller than the minimum still
    // yields the minimum; 400 x 300 on a 1920 x 1040 screen becomes 514 x 546.
    const int width = std::min(std::max(proposed.width(), MinimumMainWindowWidth),
                               std::max(usableScreen.width(), MinimumMainWindowWidth));
    const int height = std::min(std::max(proposed.height(), MinimumMainWindowHeight),
                                std::max(usableScreen.height(), MinimumMainWindowHeight));
    return {width, height};
}
