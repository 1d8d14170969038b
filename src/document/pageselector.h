// The page selectors: small drawings of a category's page grid (vdPageSelect(0), the quick page
// display, and vdPageSelect(1), the floor-plan page selection), their highlight, hover and
// clicks, and the page part of the canvas's status text and tip.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace engine {
class DrawingView;
}

// The views of the two selectors; the main window registers selector 0, the properties panel
// (or a stand-in container until it exists) selector 1. Registering connects the view's mouse
// and wheel events to the selector's handlers.
void SetPageSelectView(int32_t selectorIndex, engine::DrawingView *view);
engine::DrawingView *PageSelectView(int32_t selectorIndex);

// Routines of higher layers the selectors call. Empty slots do nothing.
struct PageSelectorSlots
{
    std::function<void(int32_t page)> ZoomToPageRect;           // canvas
    std::function<void(int32_t mode)> BackgroundImagePanel;     // properties
    std::function<bool()> DrawingToolOrSymbolActive;            // canvas, plan
    std::function<void(const QString &text)> ShowCanvasToolTip; // canvas
    std::function<void()> HideCanvasToolTip;                    // canvas
};
PageSelectorSlots &PageSelectorSeam();

// Box states of SetPageBoxColors.
namespace PageBoxState {
constexpr int32_t Normal = 0;
constexpr int32_t Hovered = 1;
constexpr int32_t Pressed = 2;
} // namespace PageBoxState

// Rebuilds the drawing of selector `selectorIndex` for a category; callers pass transposition
// -1 (one column of pages is drawn as one row) and highlight 1 for selector 1. A selector drawn
// without the highlight (the quick page display) keeps the box of its last left click in the
// pressed colour instead, until another box is clicked or the drawing is rebuilt.
void DrawPageSelector(int32_t selectorIndex, int32_t category, int32_t transposition,
                      int32_t highlight);
// Moves the selector's highlight onto the box with that handle, or hides it when no figure has
// the handle ("" among them).
void DrawPageOutline(int32_t selectorIndex, const QString &boxHandle);
// The highlighted page counted in the floor plans' grid, its row and column; 0 when nothing is
// highlighted since the last redraw.
int32_t HighlightPageSelectPage(int32_t selectorIndex, int32_t &row, int32_t &column);
// The handle of the selector's box for a page counted in the floor plans' grid, or "".
QString GetPageInfoString(int32_t selectorIndex, int32_t page);
// Colours a box and its caption for a state; nothing for a handle that names no figure.
void SetPageBoxColors(int32_t selectorIndex, const QString &boxHandle, int32_t state);
// Sizes and zooms selector 1 to its container so that its boxes start at the left edge.
void PlacePageSelectThumbnails();

// The selectors' event handlers (connected by SetPageSelectView; callable from tests).
void PageSelectMouseDown(int32_t selectorIndex, int button, double x, double y);
void PageSelectMouseUp(int32_t selectorIndex, double x, double y);
void PageSelectMouseMove(int32_t selectorIndex, double x, double y);
void PageSelectTimer(int32_t selectorIndex);
// The box shown as hovered (timerPageSelect's Tag), and the selectors' tool-tip text.
QString PageSelectHoveredBox(int32_t selectorIndex);
QString PageSelectToolTipText();

// The status text for a point over a page of the current category: "Page: n" off the drawn
// work area, with the position from its upper-left corner inside it.
QString PageStatusText(int32_t page, double x, double y);
// Puts that text in the status pane and sets the canvas's page tip.
void UpdatePageStatusText(int32_t page, double x, double y);
