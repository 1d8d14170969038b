// The sub-library pop-up above a keypad cell: loading a library's column, hovering and
// scrolling it, choosing a symbol, and its leave watch.
#include "canvas/drawingtools.h"
#include "core/colortable.h"
#include "core/globals.h"
#include "core/pathroutines.h"
#include "libraries/librarypanels.h"
#include "libraries/mainlibrarysymbols.h"
#include "libraries/mainlibraryview.h"
#include "plan/symbolplacement.h"
#include "platform/engine/figures.h"
#include "platform/engine/view.h"

#include <QToolButton>
#include <cmath>

// Shared by every caller. Slot 0 is an unused record, so symbol k sits at index k and the size is
// the symbol count plus one.
std::vector<SymbolRecord> &SubLibrarySymbols()
{
    static std::vector<SymbolRecord> records;
    return records;
}

// Returns the 1-based cell under `y`, or 0 when it falls outside the cells now in view. Example:
// cells of 1, view height 3 and centre 1.5 give top 3, so cells 1 to 3 show; at centre 2.5 the top
// is 4 and cells 2 to 4 show. A y of 2.4 gives cell 3.
int32_t SubLibraryCellAtY(double viewCentreY, double viewHeight, double cellSize, int32_t count,
                          int32_t rows, double y)
{
    // A cell size of zero or less, or a coordinate that is not finite, names no cell.
    if (cellSize <= 0 || !std::isfinite(y) || !std::isfinite(viewCentreY))
        return 0;
    const double top =
        std::trunc((std::trunc(viewHeight) - std::trunc(viewHeight / 2 - viewCentreY)) / cellSize);
    const int32_t d = static_cast<int32_t>(std::trunc(y) / cellSize) + 1;
    if (std::trunc(y) < 0)
        return 0;
    if (d >= 1 && d <= count && d >= top - rows + 1 && d <= top)
        return d;
    return 0;
}

SubLibraryPopup::SubLibraryPopup(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("picLibrary1"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    m_view = new engine::DrawingView(this);
    m_view->setObjectName(QStringLiteral("VDSubLibrary"));
    m_view->setCrosshairSize(0);
    // Button 0 points up and button 1 down; the index goes to Scroll. Both stay hidden until a
    // column is longer than its rows.
    for (int i = 0; i < 2; ++i) {
        m_scroll[i] = new QToolButton(this);
        m_scroll[i]->setObjectName(QStringLiteral("cmdSubLibScroll%1").arg(i));
        m_scroll[i]->setArrowType(i == 0 ? Qt::UpArrow : Qt::DownArrow);
        m_scroll[i]->setFixedHeight(16);
        m_scroll[i]->hide();
        connect(m_scroll[i], &QToolButton::clicked, this, [this, i] { Scroll(i); });
    }
    LeaveTimer.setSingleShot(true);
    SizesTimer.setSingleShot(true);
    SizesTimer.setInterval(LibraryTimers::SizesDelay);
    connect(&LeaveTimer, &QTimer::timeout, this, [this] { LeaveTick(); });
    connect(&SizesTimer, &QTimer::timeout, this, [this] { SizesTick(); });
    connect(m_view, &engine::DrawingView::MouseMove, this,
            [this](int, int, double, double y, bool &) { HoverAt(y); });
    // A click is taken from the view and chooses the hovered symbol.
    connect(m_view, &engine::DrawingView::MouseDown, this,
            [this](int, int, double, double, bool &cancel) {
                cancel = true;
                Choose();
            });
    // Wheel input is cancelled, so the column moves only by the scroll buttons.
    connect(m_view, &engine::DrawingView::Wheel, this,
            [](int, int, double, double, bool &cancel) { cancel = true; });
    hide();
}

void SubLibraryPopup::Reset()
{
    hide();
    // Clears the column's drawing so the next load starts empty.
    m_view->document().New();
}

ErrorResult SubLibraryPopup::LoadSubLibrary(const QString &folder, const QString &name, int left,
                                            int top, int rows, int p)
{
    m_view->hide();
    LibraryViewState &v = MainLibraryView();
    v.SubLibraryName = name;
    // Every failure empties the shared symbol list before returning its error.
    auto fail = [](const ErrorResult &r) {
        ClearSubLibrarySymbols();
        return r;
    };
    const QString data = JoinPath(folder, name + QStringLiteral(".dat"));
    LibraryDataHeader header;
    if (ErrorResult r =
            CheckLibraryDataFile(data, JoinPath(folder, name + QStringLiteral("_lib.vdf")),
                                 JoinPath(folder, name + QStringLiteral("_cache.vdf")), &header);
        !r.ok())
        return fail(r);
    // Slot 0 is a placeholder, and records are read as 1 to Count. The view state and shared list
    // change only after every record has been read.
    std::vector<SymbolRecord> records(1);
    for (int32_t k = 1; k <= header.Count; ++k) {
        SymbolRecord record;
        if (ErrorResult r = ReadLibrarySymbolRecord(data, k, record); !r.ok())
            return fail(r);
        records.push_back(record);
    }
    v.SymbolCount = header.Count;
    v.KeypadDrawingLength = header.KeypadBytes;
    v.CacheDrawingLength = header.CacheBytes;
    SubLibrarySymbols() = std::move(records);
    v.HighlightedSymbol = 0;
    engine::Document &doc = m_view->document();
    if (ErrorResult r = doc.Open(JoinPath(folder, name + QStringLiteral("_lib.vdf"))); !r.ok())
        return fail(r);
    ViewPalette palette(*m_view);
    SetViewerBackColorFromPalette(palette, 255);
    const int32_t count = header.Count;
    v.VisibleRows = rows;
    // The column scrolls when there are more symbols than rows. Example: p 40, 5 rows, 8 symbols
    // gives a view 200 high and a frame 46 wide and 208 + 2 × 16 = 240 high, using the buttons'
    // fixed height.
    const bool scrolls = rows < count;
    int frameHeight = p * (scrolls ? rows : count) + 8;
    const int frameWidth = p + 6;
    const int buttonHeight = m_scroll[0]->height();
    int viewTop = 1;
    if (scrolls) {
        frameHeight += 2 * buttonHeight;
        viewTop = buttonHeight;
    }
    m_view->setGeometry(1, viewTop, p, p * (scrolls ? rows : count));
    resize(frameWidth, frameHeight);
    if (scrolls) {
        m_scroll[0]->setGeometry(0, 0, frameWidth, buttonHeight);
        m_scroll[1]->setGeometry(0, frameHeight - buttonHeight - 4, frameWidth, buttonHeight);
        m_scroll[0]->show();
        m_scroll[1]->show();
    } else {
        m_scroll[0]->hide();
        m_scroll[1]->hide();
    }
    // The frame's bottom edge sits at `top`, so the pop-up opens upward from the keypad cell.
    move(left, top - frameHeight);
    // The column shows `rows` cells at once, symbol 1 lowest.
    const double s = MainLibraryLayout().SubCellSize;
    const int shown = scrolls ? rows : count;
    m_view->setViewSize(s * shown);
    // Centring at half the shown height puts drawing y 0 at the view's bottom edge.
    m_view->setViewCenter(QPointF(s / 2, s * shown / 2));
    // Figure 0 is the highlight box: it is reset to one hidden cell at the origin.
    if (doc.Figures().count() > 0)
        if (auto *box = engine::figure_cast<engine::RectFigure>(doc.Figures().item(0))) {
            box->setInsertionPoint(QPointF(0, 0));
            box->setWidth(s);
            box->setHeight(s);
            box->setPenColor(engine::FigureColor::fromIndex(254));
            box->setFillColor(engine::FigureColor::fromIndex(254));
            box->setFillMode(1);
            box->setHighLight(engine::DisplayState::Hidden);
        }
    m_view->show();
    show();
    raise();
    m_view->Redraw();
    return ErrorResult::success();
}

void SubLibraryPopup::Highlight(int32_t k)
{
    engine::Document &doc = m_view->document();
    // Figure k draws symbol k; figure 0 is the box and can't be highlighted.
    if (k < 1 || k >= doc.Figures().count())
        return;
    const double s = MainLibraryLayout().SubCellSize;
    const double px = m_view->PixelSize();
    doc.Figures().item(k)->setPenColor(engine::FigureColor::fromIndex(253));
    if (auto *box = engine::figure_cast<engine::RectFigure>(doc.Figures().item(0))) {
        box->setWidth(s - px);
        box->setHeight(s - px);
        box->setPenColor(engine::FigureColor::fromIndex(252));
        box->setFillMode(4);
        box->setFillColor(engine::FigureColor::fromIndex(254));
        // The box shrinks by one pixel and moves to the bottom of cell k, e.g. k 3 with cells of 1
        // gives y 2. The caller redraws.
        box->setInsertionPoint(QPointF(box->InsertionPoint().x(), (k - 1) * s));
        box->setHighLight(engine::DisplayState::Drawn);
    }
}

void SubLibraryPopup::ClearHighlight()
{
    engine::Document &doc = m_view->document();
    // With only the box in the drawing there is nothing to clear.
    if (doc.Figures().count() <= 1)
        return;
    doc.Figures().item(0)->setHighLight(engine::DisplayState::Hidden);
    LibraryViewState &v = MainLibraryView();
    if (v.HighlightedSymbol > 0 && v.HighlightedSymbol < doc.Figures().count()) {
        engine::Figure *f = doc.Figures().item(v.HighlightedSymbol);
        f->setPenColor(engine::FigureColor::fromIndex(1));
        f->setHighLight(engine::DisplayState::Drawn);
        v.HighlightedSymbol = 0;
    }
    m_view->Redraw();
}

void SubLibraryPopup::HoverAt(double y)
{
    // Repeated moves at the same height do no work.
    if (y == m_lastY)
        return;
    m_lastY = y;
    LibraryViewState &v = MainLibraryView();
    const double s = MainLibraryLayout().SubCellSize;
    const int32_t a = SubLibraryCellAtY(m_view->ViewCenter().y(), m_view->ViewSize(), s,
                                        v.SymbolCount, v.VisibleRows, y);
    v.HoveredSymbol = a;
    SymbolSizesList *sizes = Keypad() ? Keypad()->sizes() : nullptr;
    // Off every cell, an open sizes list is closed and the pending sizes timer is stopped.
    if (a == 0) {
        if (sizes && sizes->isOpen()) {
            ClearHighlight();
            HideSymbolSizesList();
            m_view->Redraw();
        }
        SizesTimer.stop();
    } else if (a != v.HighlightedSymbol) {
        if (v.HighlightedSymbol > 0)
            ClearHighlight();
        Highlight(a);
        // Both timers restart on each new cell, so the sizes list opens only after the pointer
        // rests on one cell for the sizes delay.
        SizesTimer.stop();
        HideSymbolSizesList();
        LeaveTimer.start(LibraryTimers::SubLibraryLeave);
        SizesTimer.start(LibraryTimers::SizesDelay);
        m_view->Redraw();
    }
    // Stored even when 0, so leaving the cells also forgets the highlight.
    v.HighlightedSymbol = v.HoveredSymbol;
    v.LastHoveredSymbol = v.HoveredSymbol;
    // While the pointer is in the pop-up, the keypad's own leave timer keeps being restarted.
    if (Keypad())
        Keypad()->LeaveTimer.start(LibraryTimers::MainLibraryLeave);
}

void SubLibraryPopup::Scroll(int button)
{
    const LibraryViewState &v = MainLibraryView();
    const double s = MainLibraryLayout().SubCellSize;
    QPointF c = m_view->ViewCenter();
    const double V = m_view->ViewSize();
    // Whole-number comparisons in drawing units, as the column moves by whole cells.
    const double top = v.SymbolCount * s - V / 2;
    const double bottom = V / 2;
    bool moved = false;
    if (button == 0 && c.y() + s <= top + 1e-9) {
        c.ry() += s;
        moved = true;
    } else if (button == 1 && c.y() - s >= bottom - 1e-9) {
        c.ry() -= s;
        moved = true;
    }
    if (!moved)
        return;
    m_view->setViewCenter(c);
    // The cells move under the pointer, so the old highlight and sizes list no longer match it.
    ClearHighlight();
    HideSymbolSizesList();
    m_view->Redraw();
}

void SubLibraryPopup::Choose()
{
    // Stopping both timers keeps a later tick from reopening the sizes list or clearing state
    // after the choice.
    LeaveTimer.stop();
    SizesTimer.stop();
    const LibraryViewState &v = MainLibraryView();
    // A click with nothing under the pointer starts nothing.
    const int32_t symbol = v.HoveredSymbol;
    // The bounds follow the shared list, whose slot 0 is the placeholder.
    if (symbol < 1 || symbol >= static_cast<int32_t>(SubLibrarySymbols().size()))
        return;
    const QString path =
        JoinPath(Globals().LibrariesFolder, v.SubLibraryName + QStringLiteral(".dat"));
    SymbolRecord record;
    if (!ReadLibrarySymbolRecord(path, symbol, record).ok())
        return;
    RemoveSymbolCursor();
    EndCurrentTool(false);
    // The symbol is inserted at the size last used for it.
    InsertSubLibrarySymbol(path, symbol, record.LastSizeIndex, QString());
}

void SubLibraryPopup::LeaveTick()
{
    LeaveTimer.stop();
    QWidget *under = WidgetUnderPointerOverride() ? WidgetUnderPointerOverride()() : nullptr;
    // While the pointer is over any library widget, the watch re-arms instead of clearing.
    if (Keypad() && Keypad()->IsLibraryWidget(under, false)) {
        LeaveTimer.start(LibraryTimers::SubLibraryLeave);
        return;
    }
    SizesTimer.stop();
    ClearHighlight();
    HideSymbolSizesList();
    LibraryViewState &v = MainLibraryView();
    v.HighlightedSymbol = 0;
    v.HoveredSymbol = 0;
    m_view->Redraw();
}

void SubLibraryPopup::SizesTick()
{
    SizesTimer.stop();
    const LibraryViewState &v = MainLibraryView();
    // Nothing is hovered, or there is no keypad to hold the sizes list.
    if (!Keypad() || v.HoveredSymbol < 1)
        return;
    SymbolRecord r;
    const QString path =
        JoinPath(Globals().LibrariesFolder, v.SubLibraryName + QStringLiteral(".dat"));
    if (!ReadLibrarySymbolRecord(path, v.HoveredSymbol, r).ok())
        return;
    QString list;
    BuildSizeList(r.DimensionSizeString, list, -1);
    SymbolSizesList *sizes = Keypad()->sizes();
    const QString title = r.Description.trimmed();
    // Dynamic symbols get a list with no preset size; fixed ones start at their last used size.
    if (r.IsDynamic != 0)
        sizes->FillDynamic(list, title, 0);
    else
        sizes->FillFixed(list, title, r.LastSizeIndex, 0);
    // The list is placed beside this pop-up and marked open, so HoverAt knows to close it.
    sizes->Place(*this);
    sizes->show();
    sizes->raise();
    sizes->setOpen(true);
    Keypad()->LeaveTimer.start(LibraryTimers::MainLibraryLeave);
}
