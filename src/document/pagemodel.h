// The page model: the page grid of each category (at most nine pages, numbered row by row from
// the top left), the paper and work-area rectangles in the project document, their draw order,
// the current category's page rectangles and the saved view of each category.
#pragma once

#include "document/pageinfo.h"
#include "document/pagerects.h"
#include "platform/engine/document.h"

#include <array>
#include <cstdint>
#include <vector>

// A saved view of a category; ViewSize -999999 means none yet.
struct PageView
{
    double CenterX = 0.0;
    double CenterY = 0.0;
    double ViewSize = -999999.0;
    bool operator==(const PageView &) const = default;
};
constexpr double NoPageView = -999999.0;
using PageViewSet = std::array<PageView, LastPageCategory + 1>;

// State of the page model: the category shown on the canvas (the project tree keeps it in step
// with its selection) and the saved views.
struct PageModelState
{
    int32_t CurrentCategory = 1;
    PageViewSet PageViews;
};
PageModelState &PageModel();

// Kind and dimension of PageWorkSize.
namespace PageSize {
constexpr int32_t Paper = 0;
constexpr int32_t WorkArea = 1;
constexpr int32_t Width = 1;
constexpr int32_t Height = 2;
constexpr int32_t DocumentRecord = 0;
constexpr int32_t PrinterRecord = 1;
} // namespace PageSize

// column + (row - 1) x columns of the category.
int32_t GetPageNumber(int32_t category, int32_t column, int32_t row);
// Row and column of a page of the current category; 0 when the category has no columns or the
// page is 0 or less.
int32_t GetPageRow(int32_t page);
int32_t GetPageColumn(int32_t page);
// Column and row of a page of a category; both 0 for a page of 0 or less or a category without
// columns.
void GetPageColumnRow(int32_t category, int32_t page, int32_t &column, int32_t &row);

// Paper (kind 0) or work-area (other kinds) width (dimension 1) or height (2) of a category,
// from DocumentPageInfo (source 0) or the printer's copy (source 1); never negative.
double PageWorkSize(int32_t category, int32_t kind, int32_t dimension, int32_t source = 0);

// Adds the paper and work-area rectangles of every page of a category.
void CreateCategoryPages(int32_t category, engine::Document &document);
// Deletes every figure on the category's paper layer.
void DeleteCategoryPages(int32_t category, engine::Document &document);
// Changes a category's grid and rebuilds its pages, records and selectors. Category 0 means the
// category of the properties panel's page section. -1 (nothing changed) for more than nine
// pages, a negative count, or only one of the counts 0; else 0.
int32_t SetPageCount(int32_t rows, int32_t columns, int32_t category, engine::Document &document);
// Entries 0 to columns x rows: entry n the n-th paper rectangle of the category in draw order;
// surplus rectangles of a damaged document are ignored.
void CollectPageRects(int32_t category, std::vector<PageRect> &rects, engine::Document &document);
std::vector<PageRect> CopyPageRects(const std::vector<PageRect> &rects);
// Nonzero when the paper rectangle of that page exists, 0 when not.
int16_t FindPageRect(int32_t category, int32_t page, engine::Document &document);
// 1 when the figure's Label begins with "PAPER" in any case, else 0 (also for no figure).
int32_t GetPaperLabelKind(const engine::Figure *figure);
// From the back: property objects, paper rectangles, background images, work-area rectangles.
void OrderPageLayers(engine::Document &document);
// One Letter page (paper and work area on the layer "PAPER") behind a separate drawing.
void CreateLetterPage(engine::Document &document);
// Shows a category's saved view on the main canvas, or its extents.
void ShowCategoryView(int32_t category, bool redraw);
// Every view back to centre (0, 0) and no view size.
void ClearPageViews(PageViewSet &views);

// Label texts of a page's rectangles: "PAPER_<row>_<column>_<page>" and "PAPERWORKRECT_...".
QString PaperLabel(int32_t row, int32_t column, int32_t page);
QString WorkRectLabel(int32_t row, int32_t column, int32_t page);
