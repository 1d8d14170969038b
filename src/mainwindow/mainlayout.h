// The main window's layout arithmetic, apart from any widget: pane rectangles from the inner
// size, the divider positions and the limits; divider limits for start-up, resize and drags;
// the window size limits. All values are pixels of the window's inner area (below the menu).
#pragma once

#include <QRect>
#include <QSize>
#include <array>
#include <cstdint>

constexpr int DividerThickness = 7;
constexpr int MinimumCanvasWidth = 250;
constexpr int MinimumMainWindowWidth = 514;
constexpr int MinimumMainWindowHeight = 546;

struct LayoutLimits
{
    int RightPanelWidthMax = 0;
    int RightPanelWidthMin = 25;
    int LeftPanelWidthMax = 0;
    int LeftPanelWidthMin = 50;
    int RightMargin = 5; // the first and fourth layout spacing values, 3 + 2
};

// The limits for a usable screen `screenWidthPixels` wide.
LayoutLimits LayoutLimitsForScreen(int screenWidthPixels);

// Fixed heights and widths of the bands.
struct LayoutMetrics
{
    int ToolbarTop = 0;
    int ToolbarHeight = 38;
    int StatusHeight = 26;
    int TabBarHeight = 27;
    int LibraryHeight = 70;
    int PageSelectLabelHeight = 20;
};

struct DividerPositions
{
    int Vertical0 = 215;   // left of the divider between left column and canvas
    int Vertical1 = 704;   // left of the divider between canvas and right column
    int Horizontal0 = 250; // top of the divider between page selector and tree
    bool operator==(const DividerPositions &) const = default;
};

// Start-up: the left column is kept between its limits by moving divider 0, the right column
// (measured against the screen width) by moving divider 1.
DividerPositions StartupDividerPositions(DividerPositions saved, int screenWidthPixels,
                                         const LayoutLimits &limits);

// A window resize: the horizontal divider is kept above its greatest top, divider 1 inside the
// window with the right column between its limits, and divider 0 at least the smallest canvas
// width left of divider 1.
DividerPositions ResizedDividerPositions(DividerPositions current, QSize inner,
                                         const LayoutLimits &limits, const LayoutMetrics &metrics);

struct DragLimits
{
    int Least = 0;
    int Greatest = 0;
};
// Limits of a drag of vertical divider 0 or 1 (its left edge) and of the horizontal divider
// (its top).
DragLimits VerticalDividerDragLimits(int index, const DividerPositions &dividers, int innerWidth,
                                     const LayoutLimits &limits);
DragLimits HorizontalDividerDragLimits(int innerHeight, const LayoutMetrics &metrics);

struct MainWindowLayout
{
    QRect Toolbar;
    std::array<QRect, 4> StatusPanes;
    QRect ProgressBar;
    QRect Divider0, Divider1, HorizontalDivider;
    QRect PageSelect; // page selector, top of the left column
    bool PageSelectVisible = true;
    QRect Tree;    // project tree, bottom of the left column
    QRect Canvas;  // the drawing canvas, middle column
    QRect TabBar;  // top of the right column
    QRect Panels;  // properties, graphic object and Smart Block panels
    QRect Library; // the main library panel along the bottom
};

// Every pane from the inner size and the (already limited) divider positions. The status panes
// reach to the screen's right edge, as start-up places them.
MainWindowLayout ComputeMainWindowLayout(QSize inner, const DividerPositions &dividers,
                                         int screenWidthPixels, const LayoutMetrics &metrics);

// A proposed window size held between the smallest size and the usable screen.
QSize LimitMainWindowSize(QSize proposed, QSize usableScreen);
