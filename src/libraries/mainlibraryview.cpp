// The main library keypad: loading and arranging its cells, hovering, scrolling with a held
// button, and the leave watch that closes the library windows.
#include "libraries/mainlibraryview.h"

#include "canvas/figurerecords.h"
#include "core/activitylog.h"
#include "core/colortable.h"
#include "core/globals.h"
#include "core/messagebox.h"
#include "core/textroutines.h"
#include "document/projectdocument.h"
#include "document/propertystore.h"
#include "document/versioninfo.h"
#include "libraries/librarypanels.h"
#include "libraries/mainlibrarybuild.h"
#include "libraries/mainlibrarysymbols.h"
#include "platform/engine/figures.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QToolButton>
#include <cmath>

namespace {

QPointer<MainLibraryPanel> g_keypad;

// Looks up the insert figure of a keypad cell through the handle stored in its symbol record. Cell
// 0 and indexes past the table give null, so the 0 that the FindKeypadCell functions return for no
// match is safe to pass straight in.
engine::Figure *CellInsert(const engine::Document &doc, int32_t cell)
{
    const auto &cells = MainLibrarySymbols();
    if (cell < 1 || cell >= static_cast<int32_t>(cells.size()))
        return nullptr;
    return doc.FindFromHandle(cells[cell].InsertHandle);
}

// Same lookup as CellInsert but for the caption figure, with the same null result for cell 0 or an
// index past the table.
engine::Figure *CellCaption(const engine::Document &doc, int32_t cell)
{
    const auto &cells = MainLibrarySymbols();
    if (cell < 1 || cell >= static_cast<int32_t>(cells.size()))
        return nullptr;
    return doc.FindFromHandle(cells[cell].CaptionHandle);
}

// Show and HoverAt act only when the edit lock level equals 2; at any other level they return
// without doing anything.
bool EditingAllowed()
{
    return CurrentVersionInfo().EDITLOCKLEVEL == 2;
}

} // namespace

// Returns a reference to one static function so it can be swapped out. The default asks
// QApplication for the widget at the cursor. LeaveTick tests the function before calling it, so an
// emptied override counts as no widget under the pointer, which closes the library windows.
std::function<QWidget *()> &WidgetUnderPointerOverride()
{
    static std::function<QWidget *()> lookUp = [] {
        return QApplication::widgetAt(QCursor::pos());
    };
    return lookUp;
}

// Null before any panel is constructed, and null again once it is destroyed, because QPointer
// clears itself.
MainLibraryPanel *Keypad()
{
    return g_keypad.data();
}

// Worked example: with cellWidth 15 and x 31.4, floor gives 31 and 31 / 15 + 1 = 3, so position 3;
// if only 2 cells are shown the result is 0. Negative, infinite or NaN x and a non-positive width
// also give 0, and the 1e9 cap keeps the cast inside int32_t.
int32_t KeypadPositionAtX(double x, int32_t cellWidth, int32_t shown)
{
    if (x < 0 || cellWidth <= 0 || !std::isfinite(x))
        return 0;
    const double whole = std::floor(x);
    if (whole > 1e9)
        return 0;
    const int32_t b = static_cast<int32_t>(whole) / cellWidth + 1;
    return b > shown ? 0 : b;
}

// Linear scan that starts at 1 because entry 0 holds no symbol. Arrange assigns the positions this
// searches.
int32_t FindKeypadCellByPosition(int32_t position)
{
    const auto &cells = MainLibrarySymbols();
    for (size_t i = 1; i < cells.size(); ++i)
        if (cells[i].Position == position)
            return static_cast<int32_t>(i);
    return 0;
}

// Arrange calls this once for each character of the order string, so a character with no matching
// cell yields 0 and is skipped there.
int32_t FindKeypadCellByItemType(int32_t itemType)
{
    const auto &cells = MainLibrarySymbols();
    for (size_t i = 1; i < cells.size(); ++i)
        if (cells[i].ItemType == itemType)
            return static_cast<int32_t>(i);
    return 0;
}

MainLibraryPanel::MainLibraryPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainLibraryPanel"));
    // The keypad view lives inside the strip; Arrange makes the strip wider than the panel and
    // scrolling moves the strip, not the view.
    m_strip = new QWidget(this);
    m_strip->setObjectName(QStringLiteral("picMainLibScroll"));
    m_view = new engine::DrawingView(m_strip);
    m_view->setObjectName(QStringLiteral("VDMainLibrary"));
    m_view->setCrosshairSize(0);
    for (int i = 0; i < 2; ++i) {
        m_scroll[i] = new QToolButton(this);
        m_scroll[i]->setObjectName(QStringLiteral("cmdMainLibScroll%1").arg(i));
        m_scroll[i]->setArrowType(i == 0 ? Qt::LeftArrow : Qt::RightArrow);
        m_scroll[i]->hide();
        // Button 0 scrolls left and button 1 right. Press takes one step and starts the repeat
        // timer; release stops it.
        connect(m_scroll[i], &QToolButton::pressed, this, [this, i] { ScrollPress(i); });
        connect(m_scroll[i], &QToolButton::released, this, [this] { ScrollRelease(); });
    }
    m_strip->hide();
    // The pop-up and sizes list are children of the top-level window rather than of this panel, so
    // they can appear outside the keypad's bounds.
    QWidget *top = parent ? parent->window() : this;
    m_popup = new SubLibraryPopup(top);
    m_sizes = new SymbolSizesList(top);
    LeaveTimer.setSingleShot(true);
    PopupTimer.setSingleShot(true);
    PopupTimer.setInterval(LibraryTimers::PopupDelay);
    connect(&LeaveTimer, &QTimer::timeout, this, [this] { LeaveTick(); });
    connect(&PopupTimer, &QTimer::timeout, this, [this] { PopupTick(); });
    connect(&RepeatTimer, &QTimer::timeout, this, [this] { RepeatTick(); });
    connect(m_view, &engine::DrawingView::MouseMove, this,
            [this](int, int, double x, double y, bool &) { HoverAt(x, y); });
    // Presses and wheel turns on the keypad view are answered with cancel set, so only hovering
    // reaches this panel.
    connect(m_view, &engine::DrawingView::MouseDown, this,
            [](int, int, double, double, bool &cancel) { cancel = true; });
    connect(m_view, &engine::DrawingView::Wheel, this,
            [](int, int, double, double, bool &cancel) { cancel = true; });
    // Registers this panel as the one Keypad() returns; constructing a second panel replaces it.
    g_keypad = this;
}

MainLibraryPanel::~MainLibraryPanel()
{
    // m_popup and m_sizes are QPointers: if the window already destroyed them they are null here
    // and delete does nothing.
    delete m_popup;
    delete m_sizes;
}

bool MainLibraryPanel::IsLibraryWidget(const QWidget *w, bool withKeypad) const
{
    // Walks up from w through its parents. Anything inside the pop-up or sizes list counts as
    // inside at any depth. The keypad view counts only when withKeypad is set. Reaching the panel
    // itself first, as from a scroll button, gives false, and so does running out of parents.
    for (; w; w = w->parentWidget()) {
        if (w == m_popup || w == m_sizes)
            return true;
        if (withKeypad && (w == m_view))
            return true;
        if (w == this)
            return false;
    }
    return false;
}

void MainLibraryPanel::resizeEvent(QResizeEvent *)
{
    // Keeps the strip width that Arrange chose and only follows the new height; the view always
    // fills the strip.
    m_strip->resize(m_strip->width(), height());
    m_view->setGeometry(0, 0, m_strip->width(), height());
}

bool MainLibraryPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Acts only if the panel has been installed as an event filter on its parent. Each parent
    // resize is re-arranged with the stored order and scroll position so the strip and buttons fit
    // the new width; with no cells shown only the geometry changes.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        const LibraryViewState &v = MainLibraryView();
        if (v.ShownCells > 0)
            Arrange(v.OrderString, v.ScrollPosition);
    }
    return QWidget::eventFilter(watched, event);
}

void MainLibraryPanel::Clear()
{
    // Closing first stops the timers, so no pending pop-up tick fires against the drawing that is
    // about to be emptied.
    CloseAll();
    m_view->document().New();
    InitializeMainLibrarySymbols();
    ClearSubLibrarySymbols();
    LibraryViewState &v = MainLibraryView();
    // Every field of the view state is reset except the two drawing lengths and the scroll
    // position, which survive to the next Show or Arrange.
    const LibraryViewState kept = v;
    v = LibraryViewState();
    v.KeypadDrawingLength = kept.KeypadDrawingLength;
    v.CacheDrawingLength = kept.CacheDrawingLength;
    v.ScrollPosition = kept.ScrollPosition;
    m_strip->hide();
    m_scroll[0]->hide();
    m_scroll[1]->hide();
    update();
}

void MainLibraryPanel::Show(int32_t mainCategory, int32_t subCategory)
{
    if (!EditingAllowed())
        return;
    // Load, and on failure build and then load once more; any outcome short of success leaves an
    // empty drawing with fresh symbol tables.
    Clear();
    const QString folder = Globals().LibrariesFolder;
    ErrorResult r = LoadMainLibrary(m_view->document(), folder, mainCategory, subCategory);
    // Without a libraries folder there is nothing to rebuild from (nor a place to write).
    if (!r.ok() && (folder.isEmpty() || !QFileInfo(folder).isDir())) {
        m_view->document().New();
        InitializeMainLibrarySymbols();
        return;
    }
    if (!r.ok()) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // Worked example: main 1 with sub 3 gives "1,3,1,0", while main 2 with sub 3 gives "2,3".
        // The wait cursor is restored after the second load whether or not it succeeds.
        const QString pairs = mainCategory == 1 && subCategory > 0
                                  ? QStringLiteral("%1,%2,%1,0").arg(mainCategory).arg(subCategory)
                                  : QStringLiteral("%1,%2").arg(mainCategory).arg(subCategory);
        BuildMainLibrary(m_view->document(), folder, pairs, QStringLiteral("_lib.vdf"), 1,
                         LibraryBuildLogPath());
        r = LoadMainLibrary(m_view->document(), folder, mainCategory, subCategory);
        QGuiApplication::restoreOverrideCursor();
        if (!r.ok()) {
            // No cell may refer to a drawing that did not load.
            m_view->document().New();
            InitializeMainLibrarySymbols();
            WriteActivityLog(ActivityLogSlot,
                             QStringLiteral("Library keypad not loaded after a rebuild: ") +
                                 r.ErrorText);
            return;
        }
    }
    engine::Document &doc = m_view->document();
    ViewPalette palette(*m_view);
    SetViewerBackColorFromPalette(palette, 255);
    m_strip->setGeometry(0, 0, width(), height());
    m_view->setGeometry(0, 0, width(), height());
    // The zoom fixes the pixel size that is read next. The strip becomes the drawing's width in
    // pixels plus 2, so a 150-unit-wide drawing at 0.1 units per pixel gives 1502 pixels.
    m_view->ZoomWindow(QPointF(0, 0), QPointF(15, 12));
    const double px = m_view->PixelSize();
    const QRectF extents = doc.Extents();
    m_strip->resize(static_cast<int>(extents.width() / px + 2), height());
    m_view->resize(m_strip->size());
    // Centering at half the view width puts the drawing's x = 0 at the strip's left edge.
    m_view->setViewCenter(QPointF(m_view->ViewWidth() / 2, m_view->ViewCenter().y()));
    if (doc.Figures().count() > 0) {
        // Figure 0 is the hover box that HoverAt moves and ClearHighlight hides. Here it gets the
        // view's height and one cell width less a pixel, and it stays hidden until a hover.
        if (auto *box = engine::figure_cast<engine::RectFigure>(doc.Figures().item(0))) {
            box->setHeight(m_view->ViewSize());
            box->setWidth(MainLibraryLayout().MainCellSize - px);
            box->setPenWidth(0);
            box->setHighLight(engine::DisplayState::Hidden);
        }
    }
    m_view->show();
    m_strip->show();
    m_view->Redraw();
}

void MainLibraryPanel::Arrange(const QString &order, int32_t position)
{
    LibraryViewState &v = MainLibraryView();
    v.OrderString = order;
    v.ScrollPosition = position;
    v.ShownCells = 0;
    engine::Document &doc = m_view->document();
    auto &cells = MainLibrarySymbols();
    // Every cell is first hidden and given position 0, so only characters of the new order end up
    // shown.
    for (size_t i = 1; i < cells.size(); ++i) {
        cells[i].Position = 0;
        if (auto *f = CellInsert(doc, static_cast<int32_t>(i)))
            f->setHighLight(engine::DisplayState::Hidden);
        if (auto *f = CellCaption(doc, static_cast<int32_t>(i)))
            f->setHighLight(engine::DisplayState::Hidden);
    }
    const double c = MainLibraryLayout().MainCellSize;
    // Tab, line feed, carriage return and blank are item types too: trim only to test.
    if (!order.trimmed().isEmpty()) {
        // Each matching character takes the next position n, even if an earlier character already
        // placed the same cell. The figures belong to cell k, but the insertion points are read
        // from the record at index n; when n runs past the table the position is still counted,
        // yet nothing is drawn.
        for (const QChar ch : order) {
            const int32_t k = FindKeypadCellByItemType(ch.unicode());
            if (k == 0)
                continue;
            const int32_t n = ++v.ShownCells;
            cells[k].Position = n;
            if (n >= static_cast<int32_t>(cells.size()))
                continue;
            if (auto *insert = engine::figure_cast<engine::InsertFigure>(CellInsert(doc, k))) {
                insert->setInsertionPoint(QPointF(cells[n].InsertX, cells[n].InsertY));
                const QRectF box = insert->GetBoundingBox();
                // Centers the figure's box in slot n. With c 15, n 3 and a box 9 wide, x = 30 + 3
                // = 33. The move starts from the box's left edge and lower edge whichever way its
                // y runs.
                const QPointF target(c * (n - 1) + (c - box.width()) / 2,
                                     MainLibraryLayout().CellsBottom + (c - box.height()) / 2);
                insert->Move(QPointF(box.left(), std::min(box.top(), box.bottom())), target);
                insert->setHighLight(engine::DisplayState::Drawn);
            }
            if (auto *caption = engine::figure_cast<engine::TextFigure>(CellCaption(doc, k))) {
                caption->setInsertionPoint(QPointF(cells[n].CaptionX, cells[n].CaptionY));
                caption->setHighLight(engine::DisplayState::Drawn);
            }
        }
    }
    // The view is hidden while it is resized and shown and redrawn at the end, even when no cell
    // is shown.
    m_view->hide();
    if (v.ShownCells > 0) {
        // The pixel size follows the view's height: take the panel's first.
        m_view->setGeometry(0, 0, std::max(1, m_view->width()), height());
        const double px = m_view->PixelSize();
        const int inner = width();
        // The strip is exactly the shown cells' width in pixels: 8 cells of 15 units at 0.1 units
        // per pixel give 1200 pixels.
        m_strip->setGeometry(0, 0, static_cast<int>(v.ShownCells * c / px), height());
        m_view->setGeometry(0, 0, m_strip->width(), height());
        m_view->setViewCenter(QPointF(v.ShownCells * c / 2.0, m_view->ViewCenter().y()));
        if (m_strip->width() > inner) {
            m_scroll[0]->setGeometry(0, 0, KeypadScrollButtonWidth, height());
            m_scroll[1]->setGeometry(inner - KeypadScrollButtonWidth, 0, KeypadScrollButtonWidth,
                                     height());
            m_scroll[0]->show();
            m_scroll[1]->show();
            m_scroll[0]->raise();
            m_scroll[1]->raise();
            // A stored position of 0 becomes the button width, so the first cell starts just right
            // of the left button, and the value actually used is written back.
            int32_t left = position;
            if (left == 0)
                left = KeypadScrollButtonWidth;
            m_strip->move(left, 0);
            v.ScrollPosition = left;
        } else {
            m_scroll[0]->hide();
            m_scroll[1]->hide();
            m_strip->move(0, 0);
        }
    }
    m_view->show();
    m_view->Redraw();
}

void MainLibraryPanel::ClearHighlight(int32_t pen)
{
    engine::Document &doc = m_view->document();
    // Does nothing while the drawing holds no figure beyond the box at index 0.
    if (doc.Figures().count() <= 1)
        return;
    engine::Figure *box = doc.Figures().item(0);
    box->setHighLight(engine::DisplayState::Hidden);
    LibraryViewState &v = MainLibraryView();
    // Restores the highlighted cell's figures to the given pen and clears the hover fields. With
    // HoveredPosition back at 0, the next hover on the same cell highlights it again.
    if (v.HighlightedCell > 0) {
        for (engine::Figure *f :
             {CellInsert(doc, v.HighlightedCell), CellCaption(doc, v.HighlightedCell)})
            if (f) {
                f->setPenColor(engine::FigureColor::fromIndex(pen));
                f->setHighLight(engine::DisplayState::Drawn);
            }
        v.HighlightedCell = 0;
        v.HoveredPosition = 0;
        v.HighlightedPosition = 0;
        v.HoveredItemType = 0;
        v.HoveredIndex = 0;
        v.HoveredDescription.clear();
    }
    // The document tells the view the old and new boxes of what changed: only those are drawn.
    m_view->Refresh();
}

void MainLibraryPanel::CloseAll()
{
    // Timers stop first so a tick already queued does not reopen the pop-up or re-arm the leave
    // watch.
    LeaveTimer.stop();
    PopupTimer.stop();
    ClearHighlight(1);
    HideSubLibraryPopup();
    HideSymbolSizesList();
    m_view->Redraw();
}

void MainLibraryPanel::HoverAt(double x, double y)
{
    // m_lastMove starts far outside any drawing so the first move always passes; repeated reports
    // of the same point are dropped.
    if (!EditingAllowed() || QPointF(x, y) == m_lastMove)
        return;
    m_lastMove = QPointF(x, y);
    LibraryViewState &v = MainLibraryView();
    const int32_t b = KeypadPositionAtX(x, MainLibraryLayout().MainCellSize, v.ShownCells);
    // Pointer off every shown cell: the pending pop-up is cancelled and all highlight and library
    // windows close.
    if (b == 0) {
        PopupTimer.stop();
        ClearHighlight(1);
        HideSubLibraryPopup();
        HideSymbolSizesList();
        return;
    }
    // Staying on the same cell neither restarts the timers nor reloads anything.
    if (b == v.HoveredPosition || v.ShownCells == 0)
        return;
    const int32_t d = FindKeypadCellByPosition(b);
    engine::Document &doc = m_view->document();
    engine::Figure *insert = CellInsert(doc, d);
    // A cell that Arrange did not draw cannot be hovered.
    if (!insert || insert->HighLight() != engine::DisplayState::Drawn)
        return;
    if (v.HoveredPosition > 0) {
        PopupTimer.stop();
        ClearHighlight(1);
        HideSubLibraryPopup();
        HideSymbolSizesList();
    }
    v.HighlightedCell = d;
    v.HighlightedPosition = b;
    v.HoveredPosition = b;
    const QString label = insert->Label();
    const QString comma = QStringLiteral(",");
    // The insert's label is comma-separated: field 3 is read as the item type, field 4 as the
    // index and field 5 as the description.
    v.HoveredItemType = RoundToLong(GETVALUEFROMSTRINGBYPOSITION(label, 3, comma));
    v.HoveredIndex = RoundToLong(GETVALUEFROMSTRINGBYPOSITION(label, 4, comma));
    v.HoveredDescription = GetDelimitedField(label, 5, comma).trimmed();
    for (engine::Figure *f : {insert, CellCaption(doc, d)})
        if (f)
            f->setPenColor(engine::FigureColor::fromIndex(1));
    if (auto *box = engine::figure_cast<engine::RectFigure>(doc.Figures().item(0))) {
        const double c = MainLibraryLayout().MainCellSize;
        const double px = m_view->PixelSize();
        box->setPenColor(engine::FigureColor::fromIndex(1));
        box->setFillMode(4);
        box->setFillColor(engine::FigureColor::fromIndex(254));
        // Worked example: the box moves to x = (b - 1) * c, so position 3 with c 15 starts at x
        // 30, one pixel up from the bottom.
        box->setInsertionPoint(QPointF((b - 1) * c, px));
        box->setHeight(m_view->ViewSize());
        box->setWidth(c - px);
        box->setHighLight(engine::DisplayState::Drawn);
    }
    m_view->Refresh(); // the cells that changed, not the whole strip
    // Every new hover restarts both the leave watch and the delay before the pop-up opens.
    LeaveTimer.start(LibraryTimers::MainLibraryLeave);
    PopupTimer.start(LibraryTimers::PopupDelay);
}

void MainLibraryPanel::PopupTick()
{
    PopupTimer.stop();
    LibraryViewState &v = MainLibraryView();
    const int32_t k = v.HighlightedCell;
    engine::Figure *insert = CellInsert(m_view->document(), k);
    if (!insert)
        return;
    const LibraryLayout &layout = MainLibraryLayout();
    const double px = m_view->PixelSize();
    const double c = layout.MainCellSize;
    // Worked example: c 15, PopupOffsetPixels 10 and px 0.1 give e = trunc(14) = 14. For position
    // 2, f = (15 + 7) / 0.1 = 220 pixels into the strip; the strip offset, the panel's window
    // origin and 1 are then added to it.
    const double e = std::trunc(c - layout.PopupOffsetPixels * px);
    const int f = static_cast<int>(((v.HighlightedPosition - 1) * c + e / 2) / px);
    const QPoint origin = mapTo(window(), QPoint(0, 0));
    const int left = f + m_strip->x() + origin.x() + 1;
    const QString comma = QStringLiteral(",");
    const QString label = insert->Label();
    // Label fields 1, 2 and 3 give the main category, sub category and item type, which together
    // name the library to load.
    v.ItemType = RoundToLong(GETVALUEFROMSTRINGBYPOSITION(label, 3, comma));
    v.MainCategory = RoundToLong(GETVALUEFROMSTRINGBYPOSITION(label, 1, comma));
    v.SubCategory = RoundToLong(GETVALUEFROMSTRINGBYPOSITION(label, 2, comma));
    const QString name = GETLIBRARYNAMEFROMCATEGORIES(v.MainCategory, v.SubCategory, v.ItemType);
    m_popup->Reset();
    const ErrorResult r = m_popup->LoadSubLibrary(Globals().LibrariesFolder, name, left, origin.y(),
                                                  PopupVisibleRows, layout.PopupOffsetPixels);
    // On a failed load a message is shown and the pop-up is not enabled.
    if (!r.ok()) {
        const QString text =
            QStringLiteral("An error occurred while trying to load the library. You may need to "
                           "re-build your libraries.\n\n%1")
                .arg(r.ErrorText);
        ShowMessage(text, MsgFlags::Exclamation, QStringLiteral("Library Error"));
        return;
    }
    m_popup->setEnabled(true);
}

void MainLibraryPanel::LeaveTick()
{
    LeaveTimer.stop();
    QWidget *under = WidgetUnderPointerOverride() ? WidgetUnderPointerOverride()() : nullptr;
    // While the pointer is over any library window, the keypad view included, the check simply
    // repeats every MainLibraryLeave milliseconds.
    if (IsLibraryWidget(under, true)) {
        LeaveTimer.start(LibraryTimers::MainLibraryLeave);
        return;
    }
    PopupTimer.stop();
    ClearHighlight(1);
    HideSubLibraryPopup();
    HideSymbolSizesList();
    m_view->Redraw();
}

void MainLibraryPanel::scrollStep(int button)
{
    const double px = m_view->PixelSize();
    // One step is one cell width in pixels, clamped so the strip never moves past the scroll
    // buttons.
    int a = static_cast<int>(MainLibraryLayout().MainCellSize / px);
    int L = m_strip->x();
    const int W = m_strip->width();
    const int B = m_scroll[0]->isVisible() ? m_scroll[0]->width() : KeypadScrollButtonWidth;
    bool moved = false;
    if (button == 0) {
        // Left button: moves right until the strip's left edge meets the button. With B 25, L -10
        // and a 150, the test 25 < 140 cuts a to 35, so L becomes 25.
        if (B > L) {
            if (B < L + a)
                a = B - L;
            L += a;
            moved = a != 0;
        }
    } else {
        // Right button: moves left until the strip's right edge meets the right button at width()
        // - B.
        const int R = width() - B;
        if (L + W > R) {
            if (R > L + W - a)
                a = L + W - R;
            L -= a;
            moved = a != 0;
        }
    }
    if (moved) {
        m_strip->move(L, 0);
        m_view->Refresh();
    }
    // The position is stored and persisted even when the strip is already at its end and did not
    // move.
    MainLibraryView().ScrollPosition = L;
    storeScrollPosition(L);
}

void MainLibraryPanel::ScrollPress(int button)
{
    scrollStep(button);
    // The first step happens at once. The repeat starts only if it is not already running; the
    // first tick comes after ScrollFirstRepeat, and RepeatTick then shortens the interval to
    // ScrollRepeat.
    if (!RepeatTimer.isActive()) {
        // -1 repeats left, 1 repeats right, and 0, set on release, means stopped.
        RepeatTag = button == 0 ? -1 : 1;
        RepeatTimer.start(LibraryTimers::ScrollFirstRepeat);
    }
}

void MainLibraryPanel::RepeatTick()
{
    // A tick that arrives after release, with the tag already 0, does nothing.
    if (RepeatTag == 0)
        return;
    RepeatTimer.setInterval(LibraryTimers::ScrollRepeat);
    scrollStep(RepeatTag < 0 ? 0 : 1);
}

void MainLibraryPanel::ScrollRelease()
{
    RepeatTimer.setInterval(LibraryTimers::PopupDelay);
    RepeatTag = 0;
    RepeatTimer.stop();
}

void MainLibraryPanel::storeScrollPosition(int32_t left)
{
    // Without a tree-node callback set nothing is persisted.
    if (!LibraryPanelSeam().SelectedTreeNode)
        return;
    const LibraryTreeChoice node = LibraryPanelSeam().SelectedTreeNode();
    engine::Document &doc = ProjectDocument();
    const QString &sep = CircuitDelimiter;
    // A negative node number writes to the circuit properties object, and only when the property
    // named by the node's text already exists there; any other node writes property "1" of its
    // sub-category properties object.
    if (node.Number < 0) {
        engine::Figure *object =
            GetMainPropertyObject(doc, GetCircuitPropertiesId(node.SubCategory));
        if (object && GetXpropFromPropertyObject(object, node.Text.trimmed()).isValid())
            SetXpropValue(object, node.Text.trimmed(), QString::number(left), false, 5, sep);
        return;
    }
    engine::Figure *object =
        GetMainPropertyObject(doc, GetSubCategoryPropertiesId(node.MainCategory, node.SubCategory));
    if (object)
        SetXpropValue(object, QStringLiteral("1"), QString::number(left), false, 3, sep);
}
