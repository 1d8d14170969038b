// The page model: page grid arithmetic and the paper and work-area rectangles of the categories.
#include "document/pagemodel.h"

#include "core/activitylog.h"
#include "document/categorylayers.h"
#include "document/pageselector.h"
#include "document/project.h"
#include "document/projecthooks.h"
#include "document/propertystore.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"

#include <QSet>
#include <cmath>
#include <functional>

namespace {

// The grid of a category as the model may use it: an invalid record counts as no pages.
void categoryGrid(int32_t category, int32_t &columns, int32_t &rows)
{
    // Both outputs are zeroed first, so a category outside 1 to 6 or a grid that IsValidPageGrid
    // rejects reads as 0 x 0 and every caller's page loop runs zero times. For example, a damaged
    // record of 5 columns by 2 rows (10 pages) gives no pages here, not ten.
    columns = rows = 0;
    if (category < FirstPageCategory || category > LastPageCategory)
        return;
    const PageInfo &info = DocumentPageInfo()[size_t(category)];
    if (IsValidPageGrid(info.PAGECOLUMNS, info.PAGEROWS)) {
        columns = info.PAGECOLUMNS;
        rows = info.PAGEROWS;
    }
}

// Builds a rectangle, makes sure its layer exists, then moves the owning handle into the document.
// The raw pointer is taken before that move, and Update runs only after the figure has joined the
// document.
engine::RectFigure *addRect(engine::Document &document, const QString &layer, const QString &label,
                            double x, double y, double width, double height)
{
    auto made = engine::CreateFigure(engine::ObjectKind::Rect);
    auto *rect = engine::figure_cast<engine::RectFigure>(made.get());
    rect->setInsertionPoint(QPointF(x, y));
    rect->setWidth(width);
    rect->setHeight(height);
    rect->setLayerName(layer);
    rect->setLabel(label);
    rect->setPenStyle(0);
    document.Layers().Add(layer);
    document.AddFigure(std::move(made));
    rect->Update();
    return rect;
}

// The figures on the given layers, in draw order.
std::vector<engine::Figure *> figuresOnLayers(engine::Document &document, const QStringList &layers)
{
    // Uses a named selection filtered by layer to gather the figures, copies them out, then
    // removes the "temp" selection so it does not outlive the call.
    engine::SelectionFilter filter;
    filter.layerNames = layers;
    engine::Selection *selection = document.Selections().Add(QStringLiteral("temp"), filter);
    std::vector<engine::Figure *> figures;
    for (int i = 0; i < selection->count(); ++i)
        figures.push_back(selection->item(i));
    document.Selections().Remove(QStringLiteral("temp"));
    return figures;
}

// Gives one name per category, in category order 1 to 6. OrderPageLayers matches any of these
// names to put a figure in the paper group.
QStringList allPaperLayers()
{
    QStringList layers;
    for (int32_t category = FirstPageCategory; category <= LastPageCategory; ++category)
        layers << GetCategoryPaperLayerName(category);
    return layers;
}

} // namespace

PageModelState &PageModel()
{
    return CurrentProject().Pages;
}

// For example, row 2, column 1, page 4 gives "PAPER_2_1_4". Split on '_' this makes four parts,
// which FindPageRect relies on.
QString PaperLabel(int32_t row, int32_t column, int32_t page)
{
    return QStringLiteral("PAPER_%1_%2_%3").arg(row).arg(column).arg(page);
}

// The work-area label has the same four parts, but its first part is "PAPERWORKRECT".
// FindPageRect's test for "PAPER" and CollectPageRects' test for the prefix "PAPER_" both leave it
// out.
QString WorkRectLabel(int32_t row, int32_t column, int32_t page)
{
    return QStringLiteral("PAPERWORKRECT_%1_%2_%3").arg(row).arg(column).arg(page);
}

// Pages are numbered row by row. With 3 columns, column 2 of row 2 is 2 + 1 x 3 = 5. Nothing is
// range-checked: for a category with no grid, columns is 0 and the result is just the column.
int32_t GetPageNumber(int32_t category, int32_t column, int32_t row)
{
    int32_t columns = 0, rows = 0;
    categoryGrid(category, columns, rows);
    return column + (row - 1) * columns;
}

// Works on PageModel().CurrentCategory, not on a category passed in.
int32_t GetPageRow(int32_t page)
{
    int32_t column = 0, row = 0;
    GetPageColumnRow(PageModel().CurrentCategory, page, column, row);
    return row;
}

int32_t GetPageColumn(int32_t page)
{
    int32_t column = 0, row = 0;
    GetPageColumnRow(PageModel().CurrentCategory, page, column, row);
    return column;
}

// This is the inverse of GetPageNumber. With 3 columns, page 5 has rest 2, so column 2 and row 5 /
// 3 + 1 = 2. Page 6 has rest 0, so it takes the last column, 3, and row 6 / 3 = 2 with no extra
// row added.
void GetPageColumnRow(int32_t category, int32_t page, int32_t &column, int32_t &row)
{
    int32_t columns = 0, rows = 0;
    categoryGrid(category, columns, rows);
    column = row = 0;
    if (page <= 0 || columns <= 0) // a category without columns has no pages to place
        return;
    const int32_t rest = page % columns;
    column = rest == 0 ? columns : rest;
    row = page / columns + (rest != 0 ? 1 : 0);
}

// The paper's width is PAPERWIDTH only when the dimension asked for equals PAPERORIENTATION. Width
// (1) on portrait (1), or height (2) on landscape (2), reads PAPERWIDTH; anything else reads
// PAPERHEIGHT. So 8.5 x 11 in landscape has width 11 and height 8.5, and an orientation of 0 gives
// PAPERHEIGHT for both. The work area subtracts the left and right margins from the width and the
// top and bottom margins from the height, whatever the orientation: 8.5 less 0.5 and 0.5 is 7.5.
double PageWorkSize(int32_t category, int32_t kind, int32_t dimension, int32_t source)
{
    if (category < FirstPageCategory || category > LastPageCategory)
        return 0.0;
    // The record is copied into a local, so the printer copy and the document record go through
    // the same code.
    const PageInfo info = source == PageSize::PrinterRecord ? PrinterPageInfo(category)
                                                            : DocumentPageInfo()[size_t(category)];
    const double paper = dimension == info.PAPERORIENTATION ? info.PAPERWIDTH : info.PAPERHEIGHT;
    double value = paper;
    if (kind != PageSize::Paper) {
        value = dimension == PageSize::Width ? paper - info.LEFTMARGIN - info.RIGHTMARGIN
                                             : paper - info.TOPMARGIN - info.BOTTOMMARGIN;
    }
    // A zero, negative or NaN result, for example from margins wider than the paper, comes back as
    // 0.
    return value > 0.0 && std::isfinite(value) ? value : 0.0;
}

// Pages are laid edge to edge. Each column moves right by the paper width, and each row moves down
// by the paper height, since y decreases. Each page adds its paper first and then its work area,
// in page order; CollectPageRects depends on that order to find page n as the n-th paper.
void CreateCategoryPages(int32_t category, engine::Document &document)
{
    int32_t columns = 0, rows = 0;
    categoryGrid(category, columns, rows);
    // The clamp only keeps the index inside the array. For a category outside 1 to 6, categoryGrid
    // has already given 0 x 0, so the record read here is never used.
    const PageInfo &info = DocumentPageInfo()[size_t(std::clamp(category, 0, LastPageCategory))];
    const QString layer = GetCategoryPaperLayerName(category);
    const double W = PageWorkSize(category, PageSize::Paper, PageSize::Width);
    const double H = PageWorkSize(category, PageSize::Paper, PageSize::Height);
    const double w = PageWorkSize(category, PageSize::WorkArea, PageSize::Width);
    const double h = PageWorkSize(category, PageSize::WorkArea, PageSize::Height);
    double y = 0.0;
    for (int32_t row = 1; row <= rows; ++row) {
        double x = 0.0;
        for (int32_t column = 1; column <= columns; ++column) {
            const int32_t page = column + (row - 1) * columns;
            engine::RectFigure *paper =
                addRect(document, layer, PaperLabel(row, column, page), x, y, W, H);
            paper->setFillMode(engine::FillModes::Solid);
            paper->setFillColor(engine::FigureColor::fromIndex(255));
            paper->setPenColor(engine::FigureColor::fromIndex(254));
            // The top margin offsets the work area's lower edge, as the page layouts expect.
            engine::RectFigure *work = addRect(document, layer, WorkRectLabel(row, column, page),
                                               x + info.LEFTMARGIN, y + info.TOPMARGIN, w, h);
            work->setFillMode(engine::FillModes::None);
            work->setPenColor(engine::FigureColor::fromIndex(0));
            x += W;
        }
        y -= H;
    }
}

// Removes every figure on the category's paper layer, working from the last one in draw order back
// to the first. A category with no paper layer name deletes nothing.
void DeleteCategoryPages(int32_t category, engine::Document &document)
{
    LogLine(QString());
    LogLine(QStringLiteral("Delete Category Pages"));
    const QString layer = GetCategoryPaperLayerName(category);
    if (!layer.isEmpty()) {
        const std::vector<engine::Figure *> figures = figuresOnLayers(document, {layer});
        for (auto it = figures.rbegin(); it != figures.rend(); ++it)
            document.DeleteFigure(*it);
    }
    LogLine(QStringLiteral("Exit Delete Category Pages"));
}

// The grid is checked before anything is touched, so an invalid grid returns -1 with the document
// unchanged.
int32_t SetPageCount(int32_t rows, int32_t columns, int32_t category, engine::Document &document)
{
    if (!IsValidPageGrid(columns, rows))
        return -1;
    // Category 0 is handed to the GetCurrentSetupCode hook. If it is still outside 1 to 6
    // afterwards, the call returns -1 before any page is deleted.
    if (category == 0)
        CallHook(ProjectLifecycleSeam().GetCurrentSetupCode, category);
    if (category < FirstPageCategory || category > LastPageCategory)
        return -1;
    // The old rectangles are copied before CollectPageRects overwrites CurrentPageRects.
    // AlignBackgroundImagesWithPages needs the old layout to compare with the new one.
    const std::vector<PageRect> oldPageRects = CopyPageRects(CurrentPageRects());
    DeleteCategoryPages(category, document);
    PageInfo &info = DocumentPageInfo()[size_t(category)];
    // The new grid must be stored before ClearUnusedPageBits, CreateCategoryPages and
    // CollectPageRects run, because all three read it from DocumentPageInfo.
    info.PAGECOLUMNS = columns;
    info.PAGEROWS = rows;
    ClearUnusedPageBits();
    CallHook(ProjectLifecycleSeam().SetPageCountLabels, rows, columns);
    // Selector 0 shows the changed category with transposition allowed and no outline. Selector 1
    // is always redrawn for category 1 with the outline highlight.
    DrawPageSelector(0, category, -1, 0);
    DrawPageSelector(1, 1, -1, 1);
    CallHook(ProjectLifecycleSeam().ResetPropertiesScrollPosition);
    CallHook(ProjectLifecycleSeam().UpdatePropertiesScrollBar);
    CallHook(ProjectLifecycleSeam().DeletePageBackgroundImages);
    CreateCategoryPages(category, document);
    // Ordering runs before the pages are collected. It keeps the papers in creation order within
    // their group, so entry n still belongs to page n.
    OrderPageLayers(document);
    CollectPageRects(category, CurrentPageRects(), document);
    WritePageInfo(GetCategoryPropertiesId(category), info, document);
    // Background images belong to floor-plan pages: another category's new layout must not
    // move them.
    if (category == 1)
        CallHook(ProjectLifecycleSeam().AlignBackgroundImagesWithPages, oldPageRects);
    CallHook(ProjectLifecycleSeam().RedrawCanvas);
    return 0;
}

// Entry 0 and any page without a paper figure keep an all-zero PageRect. Only labels starting with
// "PAPER_" count, which leaves out the work areas; once columns x rows entries are filled, the
// loop stops.
void CollectPageRects(int32_t category, std::vector<PageRect> &rects, engine::Document &document)
{
    int32_t columns = 0, rows = 0;
    categoryGrid(category, columns, rows);
    const size_t count = size_t(columns * rows);
    rects.assign(count + 1, PageRect());
    const QString layer = GetCategoryPaperLayerName(category);
    if (layer.isEmpty())
        return;
    size_t next = 1;
    for (const auto &figure : document.Figures()) {
        if (next > count)
            break;
        if (figure->LayerName() != layer || !figure->Label().startsWith(QLatin1String("PAPER_")))
            continue;
        const QRectF box = figure->GetBoundingBox();
        // QRectF::top() is the smaller y, which is the value the PageRect fields store as the
        // lower edge.
        rects[next++] = PageRect{box.left(), box.top(), box.right(), box.bottom()};
    }
}

std::vector<PageRect> CopyPageRects(const std::vector<PageRect> &rects)
{
    return rects;
}

// Searches from the last figure on the paper layer back to the first. Only four-part labels whose
// first part is "PAPER" are considered, and the fourth part goes through
// GETVALUEFROMSTRINGBYPOSITION to be compared with the page. For example, "PAPER_2_1_4" is checked
// against 4.
int16_t FindPageRect(int32_t category, int32_t page, engine::Document &document)
{
    const QString layer = GetCategoryPaperLayerName(category);
    if (layer.isEmpty())
        return 0;
    const std::vector<engine::Figure *> figures = figuresOnLayers(document, {layer});
    for (auto it = figures.rbegin(); it != figures.rend(); ++it) {
        const QStringList parts = (*it)->Label().split(QLatin1Char('_'));
        if (parts.size() == 4 && parts[0] == QLatin1String("PAPER") &&
            GETVALUEFROMSTRINGBYPOSITION(parts[3], 1, QStringLiteral(",")) == page)
            return 1;
    }
    return 0;
}

// Work-area labels and the single page's "PAPER" label also start with "PAPER", so they give 1 as
// well.
int32_t GetPaperLabelKind(const engine::Figure *figure)
{
    return figure && figure->Label().startsWith(QLatin1String("PAPER"), Qt::CaseInsensitive) ? 1
                                                                                             : 0;
}

void OrderPageLayers(engine::Document &document)
{
    // The work areas, the background images, the papers and the property objects go to the
    // back in turn, each group keeping its order. The figures are sorted into those groups in
    // one pass (a layer's name is compared once, its figures share it), and the list is
    // reordered once, only when they do not stand there already (a project read back).
    const QStringList paperLayers = allPaperLayers();
    // The enum order is the final order from the back. The array has one vector per group before
    // Other, so figures on other layers are never gathered into a group.
    enum Group { Properties, Papers, Background, WorkAreas, Other };
    const auto groupOfLayer = [&](const QString &layer) {
        if (layer.compare(PropertiesLayerName, Qt::CaseInsensitive) == 0)
            return Properties;
        if (layer.compare(BackgroundImageLayerName, Qt::CaseInsensitive) == 0)
            return Background;
        for (const QString &paper : paperLayers)
            if (layer.compare(paper, Qt::CaseInsensitive) == 0)
                return Papers;
        return Other;
    };
    std::vector<engine::Figure *> groups[Other];
    const QString *lastLayer = nullptr;
    Group layerGroup = Other;
    for (const auto &f : document.Figures()) {
        // The group is worked out again whenever the name's address changes. Figures whose names
        // are separate but equal strings only cost another comparison; they never get a wrong
        // group.
        if (&f->LayerName() != lastLayer) {
            lastLayer = &f->LayerName();
            layerGroup = groupOfLayer(*lastLayer);
        }
        // Work areas share the paper layer, so they are told apart only by "WORKRECT" in the
        // label. That lifts them above the background images while their papers stay below them.
        if (layerGroup == Papers && f->Label().contains(QLatin1String("WORKRECT")))
            groups[WorkAreas].push_back(f.get());
        else if (layerGroup != Other)
            groups[layerGroup].push_back(f.get());
    }
    std::vector<engine::Figure *> order;
    for (const auto &group : groups)
        order.insert(order.end(), group.begin(), group.end());
    const engine::FigureList &figures = document.Figures();
    // Only the gathered prefix is compared. When it already leads the list, the remaining figures
    // are exactly the ungrouped ones in their current order, so the list needs no change.
    bool inPlace = true;
    for (size_t i = 0; inPlace && i < order.size(); ++i)
        inPlace = figures.item(int(i)) == order[i];
    if (inPlace)
        return;
    // Every figure that was not grouped follows the grouped ones in its current relative order.
    // The set makes this a single pass.
    const QSet<const engine::Figure *> placed(order.begin(), order.end());
    order.reserve(size_t(figures.count()));
    for (const auto &f : figures)
        if (!placed.contains(f.get()))
            order.push_back(f.get());
    document.ReorderFigures(order);
}

// The work area sits 0.5 inside the Letter sheet on every side: 8.5 less 7.5, and 11 less 10,
// split evenly. Each rectangle is sent to the back right after it is added, so the paper, sent
// last, ends up behind its work area and both end up behind everything else.
void CreateLetterPage(engine::Document &document)
{
    const QString layer = QStringLiteral("PAPER");
    engine::RectFigure *work =
        addRect(document, layer, QStringLiteral("PAPERWORKRECT"), 0.5, 0.5, 7.5, 10);
    work->setFillMode(engine::FillModes::None);
    work->setFillColor(engine::FigureColor::fromIndex(255));
    work->setPenColor(engine::FigureColor::fromIndex(1));
    document.Figures().MoveToBack(work);
    engine::RectFigure *paper = addRect(document, layer, QStringLiteral("PAPER"), 0, 0, 8.5, 11);
    paper->setFillMode(engine::FillModes::Solid);
    paper->setFillColor(engine::FigureColor::fromIndex(255));
    paper->setPenColor(engine::FigureColor::fromIndex(254));
    document.Figures().MoveToBack(paper);
}

void ShowCategoryView(int32_t category, bool redraw)
{
    engine::DrawingView *view = CallHook(ProjectLifecycleSeam().CanvasView);
    if (!view || category < 1 || category > LastPageCategory)
        return;
    // A change of view never marks the project as changed.
    engine::Document &document = view->document();
    // The flag is restored only when it was clear, so a project that was already changed stays
    // marked as changed.
    const bool wasModified = document.modified();
    const PageView &saved = PageModel().PageViews[size_t(category)];
    // Saved views come from the project file: one no view can show is ignored.
    const bool usable = saved.ViewSize != NoPageView && saved.ViewSize > 0 &&
                        std::isfinite(saved.ViewSize) && std::isfinite(saved.CenterX) &&
                        std::isfinite(saved.CenterY);
    // A failed setViewSize also falls through to the default view.
    if (usable && view->setViewSize(saved.ViewSize)) {
        view->setViewCenter(QPointF(saved.CenterX, saved.CenterY));
    } else {
        // After zooming to the extents, SavePageView is called for the category.
        view->setViewSize(2000.0);
        view->ZoomExtents();
        CallHook(ProjectLifecycleSeam().SavePageView, category);
    }
    if (redraw)
        view->Redraw();
    if (!wasModified)
        document.setModified(false);
}

void ClearPageViews(PageViewSet &views)
{
    // Entry 0 is reset too. Every entry gets centre (0, 0) and NoPageView.
    views.fill(PageView());
}
