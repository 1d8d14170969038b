// The page selectors: their drawings, highlight, hover and clicks, and the page status text.
#include "document/pageselector.h"

#include "core/hooks.h"
#include "core/mainwindowinterface.h"
#include "core/textroutines.h"
#include "document/pageinfo.h"
#include "document/pagemodel.h"
#include "document/pagerects.h"
#include "document/project.h"
#include "document/projecthooks.h"
#include "document/projectinfo.h"
#include "platform/engine/figures.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <array>
#include <cmath>

namespace {

// Boxes and their shadows lie on this layer. The shadows have no label, so isBox and clicks skip
// them.
const QString BoxLayer = QStringLiteral("0");
const QString TextLayer = QStringLiteral("TEXT");
const QString HighlightLayer = QStringLiteral("HIGHLIGHT");
// Marks the highlight rectangle. DrawPageOutline expects to find it second from the end of the
// figure list.
const QString OutlineLabel = QStringLiteral("OUTLINE BORDER");

// There is one state per selector index, 0 or 1. The view pointer becomes null when its view is
// destroyed, and hovered and clicked hold figure handles.
struct SelectorState
{
    QPointer<engine::DrawingView> view;
    QPointer<QTimer> timer; // timerPageSelect(index): 20 ms while a box is hovered
    QString hovered;        // the timer's Tag: the handle of the hovered box
    // A selector without an outline (the quick page display) marks the page last clicked by
    // its pressed colour instead: the box keeps it until another is clicked or the drawing is
    // rebuilt, so the user sees which page the canvas shows.
    bool marksClicked = false;
    QString clicked;
    QPointF lastPoint; // the last cursor position over the selector
    bool pointerInside = false;
};
// The colour a box returns to when the pointer leaves it.
int32_t restingState(const SelectorState &s, const QString &handle)
{
    return s.marksClicked && !handle.isEmpty() && handle == s.clicked ? PageBoxState::Pressed
                                                                      : PageBoxState::Normal;
}
// The colour of a box under the pointer: the clicked page keeps its own.
int32_t hoveredState(const SelectorState &s, const QString &handle)
{
    return restingState(s, handle) == PageBoxState::Pressed ? PageBoxState::Pressed
                                                            : PageBoxState::Hovered;
}

// Function-local statics. selector() returns null for any index other than 0 or 1, so every public
// call with another index does nothing.
std::array<SelectorState, 2> &selectors()
{
    static std::array<SelectorState, 2> state;
    return state;
}
SelectorState *selector(int32_t index)
{
    if (index < 0 || index > 1)
        return nullptr;
    return &selectors()[size_t(index)];
}
engine::Document *selectorDocument(int32_t index)
{
    SelectorState *s = selector(index);
    return s && s->view ? &s->view->document() : nullptr;
}

// Holds the text of the last tooltip requested, even when the view was hidden and nothing was
// shown. PageSelectToolTipText returns it.
QString &toolTipText()
{
    static QString text;
    return text;
}

// Leave events tell the timer that the pointer is no longer over any box.
class LeaveWatcher : public QObject
{
public:
    explicit LeaveWatcher(int32_t index, QObject *parent) : QObject(parent), m_index(index) {}

protected:
    // Returning false lets the view still receive every event. Only the pointerInside flag read by
    // PageSelectTimer is updated here.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (SelectorState *s = selector(m_index)) {
            if (event->type() == QEvent::Leave)
                s->pointerInside = false;
            else if (event->type() == QEvent::Enter)
                s->pointerInside = true;
        }
        return false;
    }

private:
    int32_t m_index;
};

bool splitRowColumn(const QString &label, int32_t &row, int32_t &column)
{
    const QStringList parts = label.split(QLatin1Char(','));
    if (parts.size() != 2)
        return false;
    bool okRow = false, okColumn = false;
    row = int32_t(parts[0].trimmed().toDouble(&okRow));
    column = int32_t(parts[1].trimmed().toDouble(&okColumn));
    return okRow && okColumn;
}

// Only labelled figures on the box layer count. That excludes the shadows and every caption and
// highlight figure.
bool isBox(const engine::Figure *figure)
{
    return figure && figure->LayerName() == BoxLayer && !figure->Label().isEmpty();
}

// The selector's figure under a point: captions lie on the locked "TEXT" layer, so a click on
// a caption reaches the box beneath.
engine::Figure *figureAt(int32_t index, const QPointF &point)
{
    SelectorState *s = selector(index);
    if (!s || !s->view)
        return nullptr;
    return s->view->FigureAt(point, true);
}

void hideToolTip()
{
    toolTipText().clear();
    QToolTip::hideText();
}

// The tooltip appears 12 pixels right of and 18 below the cursor, and only while the view is
// visible.
void showToolTip(int32_t index, const QString &text)
{
    toolTipText() = text;
    SelectorState *s = selector(index);
    if (s && s->view && s->view->isVisible())
        QToolTip::showText(s->view->mapToGlobal(s->view->cursorPixel() + QPoint(12, 18)), text,
                           s->view);
}

engine::TextFigure *textOf(engine::Figure *figure)
{
    // A null figure gives null without a cast being tried.
    return figure ? engine::figure_cast<engine::TextFigure>(figure) : nullptr;
}

engine::Figure *addRect(engine::Document &document, const QString &layer, double x, double y,
                        double w, double h, QRgb pen, QRgb fill)
{
    auto made = engine::CreateFigure(engine::ObjectKind::Rect);
    auto *rect = engine::figure_cast<engine::RectFigure>(made.get());
    rect->setInsertionPoint({x, y});
    rect->setWidth(w);
    rect->setHeight(h);
    rect->setLayerName(layer);
    rect->setPenColor(engine::FigureColor::fromRgb(pen));
    rect->setFillColor(engine::FigureColor::fromRgb(fill));
    rect->setFillMode(engine::FillModes::Solid);
    rect->setPenStyle(0);
    rect->setPenWidth(0);
    // Returns the figure pointer that the document's AddFigure gives back.
    return document.AddFigure(std::move(made));
}

engine::TextFigure *addText(engine::Document &document, const QString &layer, const QString &text,
                            QRgb colour)
{
    auto made = engine::CreateFigure(engine::ObjectKind::Text);
    auto *figure = engine::figure_cast<engine::TextFigure>(made.get());
    figure->setTextString(text);
    figure->setLayerName(layer);
    figure->setPenColor(engine::FigureColor::fromRgb(colour));
    document.AddFigure(std::move(made));
    return figure;
}

// Puts a caption of height h centred on a box at (x, y) of size W x H; the box's width nudges
// it a little right, as the captions always were.
void placeCaption(engine::TextFigure &caption, double x, double y, double W, double H, double h)
{
    // The caption is first measured at the origin to learn its box. It is then moved so that box
    // sits centred on the page box; the box's own left and top are subtracted because a text's
    // bounds need not start at its insertion point. For example, W = 8.5 and a caption 6 wide
    // gives x + 0.17 + 1.25 - left.
    caption.setHeight(h);
    caption.setInsertionPoint({0, 0});
    caption.Update();
    const QRectF box = caption.GetBoundingBox();
    caption.setInsertionPoint({x + 0.02 * W + (W - box.width()) / 2 - box.left(),
                               y + (H - box.height()) / 2 - box.top()});
    caption.Update();
}

int32_t currentTreeCategory()
{
    return CurrentTreeSelection().Category;
}

} // namespace

void SetPageSelectView(int32_t selectorIndex, engine::DrawingView *view)
{
    SelectorState *s = selector(selectorIndex);
    if (!s)
        return;
    // Every signal connection of the previous view is removed, and the timer is deleted, before
    // the state is reset. This keeps the old view from calling into the new selector.
    if (s->view && s->view != view)
        QObject::disconnect(s->view, nullptr, nullptr, nullptr);
    delete s->timer.data();
    *s = SelectorState();
    s->view = view;
    if (!view)
        return;
    // The timer is a child of the view, so it goes when the view goes. The handlers capture only
    // the index and look the state up on each call.
    s->timer = new QTimer(view);
    s->timer->setInterval(20);
    s->timer->setObjectName(QStringLiteral("timerPageSelect%1").arg(selectorIndex));
    const int32_t index = selectorIndex;
    QObject::connect(s->timer, &QTimer::timeout, view, [index] { PageSelectTimer(index); });
    QObject::connect(view, &engine::DrawingView::MouseDown, view,
                     [index](int button, int, double x, double y, bool &cancel) {
                         cancel = true; // a selector's view never pans
                         PageSelectMouseDown(index, button, x, y);
                     });
    QObject::connect(
        view, &engine::DrawingView::MouseUp, view,
        [index](int, int, double x, double y, bool &) { PageSelectMouseUp(index, x, y); });
    QObject::connect(
        view, &engine::DrawingView::MouseMove, view,
        [index](int, int, double x, double y, bool &) { PageSelectMouseMove(index, x, y); });
    QObject::connect(view, &engine::DrawingView::Wheel, view,
                     [](int, int, double, double, bool &cancel) { cancel = true; });
    view->installEventFilter(new LeaveWatcher(index, view));
    // Mouse tracking makes move events arrive with no button held, which hover needs.
    view->setMouseTracking(true);
}

engine::DrawingView *PageSelectView(int32_t selectorIndex)
{
    SelectorState *s = selector(selectorIndex);
    return s ? s->view.data() : nullptr;
}

PageSelectorSlots &PageSelectorSeam()
{
    static PageSelectorSlots hooks;
    return hooks;
}

void DrawPageSelector(int32_t selectorIndex, int32_t category, int32_t transposition,
                      int32_t highlight)
{
    SelectorState *s = selector(selectorIndex);
    if (!s || !s->view)
        return;
    engine::DrawingView &view = *s->view;
    // A rebuild drops any hover and clicked box, because the old handles belong to the document
    // being replaced.
    if (s->timer)
        s->timer->stop();
    s->hovered.clear();
    s->clicked.clear();
    // Highlight 1 shows the page with the outline. Any other value marks the clicked box with its
    // pressed colour.
    s->marksClicked = highlight != 1;
    const bool wasVisible = view.isVisible();
    view.hide();

    PageInfo info;
    if (category >= FirstPageCategory && category <= LastPageCategory)
        info = DocumentPageInfo()[size_t(category)];
    double W = info.PAPERWIDTH, H = info.PAPERHEIGHT;
    // In landscape the sizes are swapped, so boxes look as the paper does. A broken size falls
    // back to 8.5 x 11.
    if (info.PAPERORIENTATION == 2)
        std::swap(W, H);
    // A damaged record must not give boxes without size.
    if (!(W > 0) || !std::isfinite(W))
        W = 8.5;
    if (!(H > 0) || !std::isfinite(H))
        H = 11;
    int32_t rows = std::clamp(info.PAGEROWS, 0, MaxPagesPerCategory);
    int32_t columns = std::clamp(info.PAGECOLUMNS, 0, MaxPagesPerCategory);
    // A grid of more than nine pages draws nothing, matching the model's rule.
    if (rows * columns > MaxPagesPerCategory)
        rows = columns = 0;
    // A single column of several rows is drawn across as one row. For example, 3 x 1 gives three
    // boxes side by side. The labels keep the real row and column, and the caption number k still
    // equals the page, row + 0.
    const bool transposed = rows > 1 && columns == 1 && transposition == -1;
    const int32_t drawnRows = transposed ? columns : rows;
    const int32_t drawnColumns = transposed ? rows : columns;

    auto document = std::make_shared<engine::Document>();
    document->Layers().Add(HighlightLayer);
    document->Layers().Add(TextLayer)->setLocked(true);
    double h = 0, x = 0, y = 0;
    int32_t k = 0;
    for (int32_t r = 1; r <= drawnRows; ++r) {
        x = 0;
        for (int32_t c = 1; c <= drawnColumns; ++c) {
            ++k;
            const int32_t realRow = transposed ? c : r;
            const int32_t realColumn = transposed ? r : c;
            // The grey shadow is added before its box, so it is drawn behind. It is offset 0.375
            // right and down.
            addRect(*document, BoxLayer, x + 0.375, y - 0.375, W, H, qRgb(125, 125, 125),
                    qRgb(125, 125, 125));
            engine::Figure *box =
                addRect(*document, BoxLayer, x, y, W, H, qRgb(0, 0, 0), qRgb(255, 255, 255));
            box->setLabel(QStringLiteral("%1,%2").arg(realRow).arg(realColumn));
            engine::TextFigure *caption = addText(
                *document, TextLayer, QStringLiteral("Page %1").arg(k), qRgb(100, 120, 200));
            // The height is found once, on the first box, and reused for all captions. For
            // example, H = 11 gives 8.25. A caption 10 wide at that height is more than 0.9 x 8.5
            // = 7.65, so the height becomes 8.25 x 7.65 / 10, about 6.31.
            if (k == 1) {
                // One caption height for all: three quarters of the box, narrower when the
                // caption would not fit across it.
                h = 0.75 * H;
                caption->setHeight(h);
                caption->Update();
                const double width = caption->GetBoundingBox().width();
                if (width > 0.9 * W)
                    h = h * 0.9 * W / width;
            }
            placeCaption(*caption, x, y, W, H, h);
            // The box's url links it to its caption. SetPageBoxColors and DrawPageOutline follow
            // this link.
            box->setUrl(caption->handle());
            // Boxes leave a gap of one inch across and down.
            x += W + 1;
        }
        y -= H + 1;
    }
    view.setDocument(document);
    // Zooming happens before the highlight figures are added, so only the boxes set the extents.
    view.ZoomExtents();
    if (highlight == 1) {
        engine::TextFigure *caption =
            addText(*document, HighlightLayer, QString(),
                    QApplication::palette().color(QPalette::HighlightedText).rgb());
        caption->setHeight(h > 0 ? h : 0.75 * H);
        caption->setHighLight(engine::DisplayState::Hidden);
        engine::Figure *outline = addRect(*document, HighlightLayer, 0, 0, W, H, qRgb(0, 0, 0),
                                          QApplication::palette().color(QPalette::Highlight).rgb());
        outline->setLabel(OutlineLabel);
        outline->setHighLight(engine::DisplayState::Hidden);
        outline->setUrl(caption->handle());
        // This leaves the outline second from the end and its caption last. DrawPageOutline and
        // HighlightPageSelectPage find them by those positions.
        document->Figures().MoveToFront(caption);
    }
    view.Redraw();
    if (wasVisible || view.parentWidget())
        view.show();
}

void DrawPageOutline(int32_t selectorIndex, const QString &boxHandle)
{
    engine::Document *document = selectorDocument(selectorIndex);
    if (!document)
        return;
    const engine::FigureList &figures = document->Figures();
    if (figures.count() < 2)
        return;
    // Works only on a drawing built with highlight 1; other drawings fail the label test and are
    // left alone.
    engine::Figure *outline = figures.item(figures.count() - 2);
    if (!outline || outline->Label() != OutlineLabel)
        return;
    auto *frame = engine::figure_cast<engine::RectFigure>(outline);
    engine::TextFigure *caption = textOf(document->FindFromHandle(outline->url()));
    engine::Figure *box = boxHandle.isEmpty() ? nullptr : document->FindFromHandle(boxHandle);
    auto *boxRect = box ? engine::figure_cast<engine::RectFigure>(box) : nullptr;
    // With no box, both the outline and its caption are hidden, but the caption keeps its last
    // label.
    if (!boxRect || !frame) {
        outline->setHighLight(engine::DisplayState::Hidden);
        if (caption)
            caption->setHighLight(engine::DisplayState::Hidden);
        return;
    }
    // The frame has the same size as every box, so moving its insertion point covers the box
    // exactly.
    frame->setInsertionPoint(boxRect->InsertionPoint());
    frame->setHighLight(engine::DisplayState::Drawn);
    frame->Update();
    if (caption) {
        if (engine::TextFigure *boxCaption = textOf(document->FindFromHandle(box->url()))) {
            caption->setStyleName(boxCaption->StyleName());
            caption->setTextString(boxCaption->TextString());
            caption->setHeight(boxCaption->height());
            caption->setInsertionPoint(boxCaption->InsertionPoint());
        }
        // The caption takes the box's "row,column" label. Clicks on the highlight, and
        // HighlightPageSelectPage, read the page from it.
        caption->setLabel(box->Label());
        caption->setHighLight(engine::DisplayState::Drawn);
        caption->Update();
    }
}

// Reads the highlight caption, the last figure. Before any outline has been drawn its label is
// empty and 0 is returned. A hidden outline still reports the page last outlined. The page number
// always uses category 1's grid, and row and column are written only on success.
int32_t HighlightPageSelectPage(int32_t selectorIndex, int32_t &row, int32_t &column)
{
    engine::Document *document = selectorDocument(selectorIndex);
    if (!document || document->Figures().count() == 0)
        return 0;
    engine::Figure *last = document->Figures().last();
    if (!last || last->LayerName() != HighlightLayer || last->kind() != engine::ObjectKind::Text)
        return 0;
    int32_t r = 0, c = 0;
    if (!splitRowColumn(last->Label(), r, c))
        return 0;
    row = r;
    column = c;
    return GetPageNumber(1, column, row);
}

// Returns the handle of the box whose page number, taken from category 1's grid, matches the page,
// or an empty string when no box does.
QString GetPageInfoString(int32_t selectorIndex, int32_t page)
{
    engine::Document *document = selectorDocument(selectorIndex);
    if (!document)
        return QString();
    for (const auto &figure : document->Figures()) {
        int32_t row = 0, column = 0;
        if (isBox(figure.get()) && splitRowColumn(figure->Label(), row, column) &&
            GetPageNumber(1, column, row) == page)
            return figure->handle();
    }
    return QString();
}

void SetPageBoxColors(int32_t selectorIndex, const QString &boxHandle, int32_t state)
{
    engine::Document *document = selectorDocument(selectorIndex);
    if (!document || boxHandle.isEmpty())
        return;
    engine::Figure *box = document->FindFromHandle(boxHandle);
    if (!box)
        return;
    // The state is clamped to 0 to 2 and picks the fill and caption colour at that position, so
    // out-of-range states take the first or last pair.
    static const QRgb fills[] = {qRgb(255, 255, 255), qRgb(220, 240, 255), qRgb(100, 140, 255)};
    static const QRgb captions[] = {qRgb(100, 120, 200), qRgb(90, 120, 200), qRgb(240, 240, 240)};
    const size_t s = size_t(std::clamp(state, 0, 2));
    box->setFillColor(engine::FigureColor::fromRgb(fills[s]));
    if (engine::Figure *caption = document->FindFromHandle(box->url()))
        caption->setPenColor(engine::FigureColor::fromRgb(captions[s]));
}

// Works only on selector 1 and sizes it from the floor-plan grid, category 1.
void PlacePageSelectThumbnails()
{
    SelectorState *s = selector(1);
    if (!s || !s->view)
        return;
    engine::DrawingView &view = *s->view;
    const bool wasVisible = view.isVisible();
    view.hide();
    // The container's width less 23 pixels; without a container the view's own width.
    int w = (view.parentWidget() ? view.parentWidget()->width() : view.width() + 23) - 23;
    const PageInfo &floorPlans = DocumentPageInfo()[1];
    const int height = std::max(1, view.height());
    // For a grid with fewer than two rows or columns, the view grows one pixel at a time. It stops
    // when a page's PAPERHEIGHT covers 16 pixels, when the pixel size stops changing, or after
    // 4000 steps. Larger grids just get at least 120 pixels.
    if (floorPlans.PAGEROWS < 2 || floorPlans.PAGECOLUMNS < 2) {
        // Widen until a page is at least 16 pixels high or the zoom stops changing.
        for (int guard = 0; guard < 4000; ++guard) {
            const double before = view.PixelSize();
            ++w;
            view.setGeometry(20, 29, std::max(1, w), height);
            view.ZoomExtents();
            const double pixel = view.PixelSize();
            if (!(pixel > 0) || floorPlans.PAPERHEIGHT / pixel >= 16 || pixel == before)
                break;
        }
    } else {
        view.setGeometry(20, 29, std::max(w, 120), height);
        view.ZoomExtents();
    }
    // The left edge of the view at x = 0: the boxes start at the control's left edge.
    view.setViewCenter({view.ViewWidth() / 2, view.ViewCenter().y()});
    if (wasVisible || view.parentWidget())
        view.show();
}

void PageSelectMouseDown(int32_t selectorIndex, int button, double x, double y)
{
    SelectorState *s = selector(selectorIndex);
    engine::Document *document = selectorDocument(selectorIndex);
    if (!s || !document)
        return;
    engine::Figure *figure = figureAt(selectorIndex, {x, y});
    // Shadows and anything else without a label do nothing.
    if (!figure || figure->Label().isEmpty())
        return;
    QString label;
    if (figure->LayerName() != HighlightLayer) {
        // The newly clicked box is recorded before the previous one is reset. Resetting forces
        // Normal, whatever the hover state.
        if (s->marksClicked && button == engine::MouseButton::Left &&
            s->clicked != figure->handle()) {
            const QString previous = s->clicked;
            s->clicked = figure->handle();
            SetPageBoxColors(selectorIndex, previous, PageBoxState::Normal);
        }
        SetPageBoxColors(selectorIndex, figure->handle(), PageBoxState::Pressed);
        DrawPageOutline(selectorIndex, figure->handle());
        CallHook(PageSelectorSeam().BackgroundImagePanel, -2);
        label = figure->Label();
    } else if (figure->kind() == engine::ObjectKind::Text) {
        label = figure->Label();
    } else if (engine::Figure *caption = document->FindFromHandle(figure->url())) {
        label = caption->Label();
    }
    int32_t row = 0, column = 0;
    if (!splitRowColumn(label, row, column))
        return;
    // The page number uses the project tree's category, unlike HighlightPageSelectPage, which uses
    // category 1.
    const int32_t page = GetPageNumber(currentTreeCategory(), column, row);
    // Only the left button zooms the canvas, but any button gives the focus back to it.
    if (button == engine::MouseButton::Left)
        CallHook(PageSelectorSeam().ZoomToPageRect, page);
    ReturnFocusToCanvas();
}

void PageSelectMouseUp(int32_t selectorIndex, double x, double y)
{
    engine::Figure *figure = figureAt(selectorIndex, {x, y});
    engine::Document *document = selectorDocument(selectorIndex);
    // The press put the highlight over the box: the box beneath it leaves the pressed colour
    // too, or it would show pressed once the highlight moves on.
    if (figure && document && figure->LayerName() == HighlightLayer) {
        QString label = figure->Label();
        if (figure->kind() != engine::ObjectKind::Text)
            if (engine::Figure *caption = document->FindFromHandle(figure->url()))
                label = caption->Label();
        figure = nullptr;
        for (const auto &candidate : document->Figures())
            if (isBox(candidate.get()) && candidate->Label() == label) {
                figure = candidate.get();
                break;
            }
    }
    if (isBox(figure))
        if (SelectorState *s = selector(selectorIndex))
            SetPageBoxColors(selectorIndex, figure->handle(), hoveredState(*s, figure->handle()));
}

void PageSelectMouseMove(int32_t selectorIndex, double x, double y)
{
    SelectorState *s = selector(selectorIndex);
    if (!s || !s->view)
        return;
    s->lastPoint = {x, y};
    // A move shows the pointer is inside even if no Enter event was seen. The timer is restarted
    // on every move, so its first tick is always 20 ms after the last move.
    s->pointerInside = true;
    if (s->timer)
        s->timer->stop();
    engine::Figure *figure = figureAt(selectorIndex, {x, y});
    // Off a box, only the tooltip goes. The hovered box keeps its colour until the timer finds the
    // pointer elsewhere.
    if (!isBox(figure)) {
        hideToolTip();
    } else if (figure->handle() != s->hovered) {
        const QString previous = s->hovered;
        s->hovered = figure->handle();
        SetPageBoxColors(selectorIndex, s->hovered, hoveredState(*s, s->hovered));
        // The box that was hovered before returns to its resting colour. An empty handle, the
        // first time, does nothing.
        SetPageBoxColors(selectorIndex, previous, restingState(*s, previous));
        int32_t row = 0, column = 0;
        splitRowColumn(figure->Label(), row, column);
        const int32_t page = GetPageNumber(currentTreeCategory(), column, row);
        showToolTip(selectorIndex, (selectorIndex == 0 ? QStringLiteral(" Click To Display Page ")
                                                       : QStringLiteral(" Click To Select Page ")) +
                                       QString::number(page));
    }
    if (s->timer)
        s->timer->start();
}

void PageSelectTimer(int32_t selectorIndex)
{
    SelectorState *s = selector(selectorIndex);
    if (!s || !s->view)
        return;
    // A pointer that left the selector is over no box, whatever lay under its last position.
    engine::Figure *figure = s->pointerInside ? figureAt(selectorIndex, s->lastPoint) : nullptr;
    // The timer keeps ticking as long as the pointer rests on any labelled figure, which includes
    // the highlight outline and caption.
    if ((figure && !figure->Label().isEmpty()) || s->hovered.isEmpty())
        return;
    if (s->timer)
        s->timer->stop();
    SetPageBoxColors(selectorIndex, s->hovered, restingState(*s, s->hovered));
    s->hovered.clear();
    hideToolTip();
}

QString PageSelectHoveredBox(int32_t selectorIndex)
{
    SelectorState *s = selector(selectorIndex);
    return s ? s->hovered : QString();
}

QString PageSelectToolTipText()
{
    return toolTipText();
}

QString PageStatusText(int32_t page, double x, double y)
{
    const QString head = QStringLiteral("Page: ") + QString::number(page);
    const int32_t category = PageModel().CurrentCategory;
    const std::vector<PageRect> &rects = CurrentPageRects();
    // Positions outside CurrentPageRects, which holds columns x rows + 1 entries, and categories
    // outside 1 to 6, give only the page number.
    if (page <= 0 || size_t(page) >= rects.size() || category < FirstPageCategory ||
        category > LastPageCategory)
        return head;
    const PageRect &r = rects[size_t(page)];
    const PageInfo &info = DocumentPageInfo()[size_t(category)];
    // The work area as drawn: its lower edge stands the top margin above the paper's.
    const double left = std::min(r.x1, r.x2) + info.LEFTMARGIN;
    const double bottom = std::min(r.y1, r.y2) + info.TOPMARGIN;
    const double width = PageWorkSize(category, PageSize::WorkArea, PageSize::Width);
    const double height = PageWorkSize(category, PageSize::WorkArea, PageSize::Height);
    // Points outside the work area give only the page number.
    if (x < left || x > left + width || y < bottom || y > bottom + height)
        return head;
    const LengthTextSettings settings = ProjectLengthSettings(CurrentProjectInfo());
    const auto format = [&settings](double inches) {
        const QString text = FormatLengthText(inches, false, settings, GETFORMATEDTEXTFROMINCHES);
        return text.isEmpty() ? QStringLiteral("0") : text;
    };
    // x is measured right from the work area's left edge and y down from its top edge. For
    // example, with the paper at (0, 0), margins 0.5 and a 7.5 x 10 work area, the point (2.5,
    // 8.5) gives 2 and 0.5 + 10 - 8.5 = 2 inches before formatting.
    return head + QStringLiteral("   ( ") + format(x - left) + QStringLiteral(", ") +
           format(bottom + height - y) + QStringLiteral(")");
}

void UpdatePageStatusText(int32_t page, double x, double y)
{
    if (MainWindowInterface *window = CurrentMainWindow())
        window->SetStatusText(0, PageStatusText(page, x, y), true);
    if (CallHook(PageSelectorSeam().DrawingToolOrSymbolActive))
        return;
    CallHook(PageSelectorSeam().HideCanvasToolTip);
    // Pages below 1 only hide the canvas tooltip.
    if (page < 1)
        return;
    engine::DrawingView *canvas = CallHook(ProjectLifecycleSeam().CanvasView);
    engine::Figure *figure = canvas ? canvas->FigureAt({x, y}, true) : nullptr;
    // The paper itself is no figure to the user.
    if (figure && GetPaperLabelKind(figure) == 1)
        figure = nullptr;
    // Any figure other than a paper rectangle gives the short text. Over bare paper, the text also
    // invites a double click.
    const QString text =
        figure ? QStringLiteral("Page %1").arg(page)
               : QStringLiteral("Page %1 Paper  (Double Click The Paper To Zoom To This Page)")
                     .arg(page);
    CallHook(PageSelectorSeam().ShowCanvasToolTip, text);
}
