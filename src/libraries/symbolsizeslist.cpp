// The sizes list beside the pop-up: captions of a symbol's size entries, the list's place
// near the window's edges, and the click that starts the symbol at a size.
#include "canvas/drawingtools.h"
#include "core/colortable.h"
#include "core/globals.h"
#include "core/pathroutines.h"
#include "document/projectinfo.h"
#include "libraries/librarypanels.h"
#include "libraries/mainlibrarysymbols.h"
#include "libraries/mainlibraryview.h"
#include "libraries/symbolsizecaptions.h"
#include "plan/symbolplacement.h"
#include "platform/engine/figures.h"
#include "platform/engine/view.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>

namespace {

// Reads the shared colour table's entry at `index` and splits its packed value into red, green and
// blue for a QColor. The list uses entries 16 to 20.
QColor TableColor(int index)
{
    int r = 0, g = 0, b = 0;
    SplitRgb(ColorTable()[index], r, g, b);
    return QColor(r, g, b);
}

} // namespace

// The frame starts hidden and unsized. The fill methods size it and `Place` moves it. A click on
// an item is turned into its row number for `ChooseRow`.
SymbolSizesList::SymbolSizesList(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("picLibrary2"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("lblSubLibrarySizes"));
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setFixedHeight(20);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("listSubLibrarySizes"));
    m_list->setMouseTracking(true);
    // Mouse moves arrive at the viewport, not at the list itself, so the filter is installed
    // there. Mouse tracking makes the moves arrive with no button pressed.
    m_list->viewport()->installEventFilter(this);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Every hover restarts this timer, so `LeaveTick` only runs once the pointer has been still or
    // away for a full interval.
    LeaveTimer.setInterval(LibraryTimers::SizesLeave);
    connect(&LeaveTimer, &QTimer::timeout, this, [this] { LeaveTick(); });
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { ChooseRow(m_list->row(item)); });
    hide();
}

// Highlights the row under the pointer. Empty space gives row -1 and keeps the last highlight.
// Each move also pushes back the leave timeouts of this list, the keypad and the keypad's popup,
// so none of their leave checks fires while the pointer moves here.
bool SymbolSizesList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseMove) {
        const auto *e = static_cast<QMouseEvent *>(event);
        const int row = m_list->row(m_list->itemAt(e->position().toPoint()));
        if (row >= 0)
            m_list->setCurrentRow(row);
        LeaveTimer.start();
        if (Keypad()) {
            Keypad()->LeaveTimer.start(LibraryTimers::MainLibraryLeave);
            Keypad()->popup()->LeaveTimer.start(LibraryTimers::SubLibraryLeave);
        }
    }
    // The event is passed on, not consumed, so the list still sees every move.
    return QFrame::eventFilter(watched, event);
}

// The caption sits one pixel outside the left and top edges and is two pixels wider, so its edges
// lie over the frame's box. The list starts one pixel above the caption's bottom and leaves three
// pixels at the foot. It is only placed while shown.
void SymbolSizesList::layoutParts()
{
    m_caption->setGeometry(-1, -1, width() + 2, m_caption->height());
    if (!m_list->isHidden())
        m_list->setGeometry(0, m_caption->height() - 1, width(),
                            height() - m_caption->height() - 3);
}

// Base and frame background both take entry 16, so the list and the frame around it show one
// colour. The colours are set again at each fill, so the table's current values are used.
static void ColourList(QListWidget *list, QFrame *frame)
{
    QPalette pal = list->palette();
    pal.setColor(QPalette::Base, TableColor(16));
    pal.setColor(QPalette::Text, TableColor(17));
    pal.setColor(QPalette::Highlight, TableColor(19));
    pal.setColor(QPalette::HighlightedText, TableColor(20));
    list->setPalette(pal);
    QPalette fp = frame->palette();
    fp.setColor(QPalette::Window, TableColor(16));
    frame->setPalette(fp);
}

// Clears the rows and the row-to-entry map together, so row n and `m_rowEntries[n]` keep referring
// to the same entry.
void SymbolSizesList::startFill()
{
    ColourList(m_list, this);
    m_list->clear();
    m_rowEntries.clear();
}

// Sizes the frame to the rows filled (or to the caption alone when there are none).
int32_t SymbolSizesList::finishFill(const QString &title, int width, int rowHeight, bool listed)
{
    // Height example: 3 rows of height 16 with a 20-pixel caption give 3 × 18 + 7 + 20 = 81. With
    // no list the frame is the caption plus 4, that is 24.
    int frameHeight = m_caption->height() + 4;
    if (listed)
        frameHeight = m_list->count() * (rowHeight + 2) + 7 + m_caption->height();
    else
        m_list->hide();
    // The frame gets 12 pixels beyond the widest measured row.
    resize(width + 12, frameHeight);
    m_caption->setText(title);
    layoutParts();
    return m_list->count();
}

// Entries with values become rows whose captions are padded, centred, to the widest caption,
// followed by the formatted sizes. Entries whose first value is -1 become their caption alone,
// padded to the width reached so far. The width starts at the title plus 4 and grows with each
// row. When `maxWidth` is positive the width is cut back to it after every row.
int32_t SymbolSizesList::FillDynamic(const QString &sizeList, const QString &title, int maxWidth)
{
    startFill();
    const QFontMetrics fm(font());
    const int h = fm.height();
    int w = fm.horizontalAdvance(title) + 4;
    if (!sizeList.trimmed().isEmpty()) {
        m_list->setFont(font());
        m_list->show();
        const int cw = WidestSizeCaption(sizeList, fm);
        SizeEntry e;
        // The loop stops at the first entry that fails to parse. Later entries are not shown,
        // although `WidestSizeCaption` still measured them.
        for (int32_t i = 0; ParseSizeEntry(i, sizeList, e) == 0; ++i) {
            const QString row = e.FirstValue != -1
                                    ? FormatSizeCaption(e, cw, 1, CurrentProjectInfo(), fm)
                                    : PadTextToWidth(e.Caption, w, 1, fm);
            // Empty rows are skipped, and `m_rowEntries` records the entry number of each row that
            // is added. Example: entries 0 and 2 added and entry 1 skipped give rows 0 and 1,
            // mapped to entries 0 and 2.
            if (row.isEmpty())
                continue;
            m_list->addItem(row);
            m_rowEntries.append(i);
            w = std::max(w, fm.horizontalAdvance(row));
            if (maxWidth > 0 && maxWidth < w)
                w = maxWidth;
        }
    }
    return finishFill(title, w, h, !sizeList.trimmed().isEmpty());
}

// Shows captions only, in a 10-point copy of the frame's font. The row height passed on is still
// taken from the frame's font.
int32_t SymbolSizesList::FillFixed(const QString &sizeList, const QString &title, int32_t marked,
                                   int maxWidth)
{
    startFill();
    const QFontMetrics fm(font());
    const int h = fm.height();
    int w = fm.horizontalAdvance(title) + 4;
    if (!sizeList.trimmed().isEmpty()) {
        QFont listFont = font();
        listFont.setPointSize(10);
        m_list->setFont(listFont);
        m_list->show();
        const QFontMetrics lm(listFont);
        SizeEntry e;
        for (int32_t i = 0; ParseSizeEntry(i, sizeList, e) == 0; ++i) {
            // Width 0 asks for the bare caption, so `fm` is not used to pad it.
            const QString row = GetSizeCaptionText(e, 0, -1, fm);
            if (row.isEmpty())
                continue;
            auto *item = new QListWidgetItem(row);
            // The size chosen last time stands out (underlined, its own colour).
            if (i == marked) {
                QFont f = listFont;
                f.setUnderline(true);
                item->setFont(f);
                item->setForeground(TableColor(18));
            }
            m_list->addItem(item);
            m_rowEntries.append(i);
            // Each row is measured in the list font as if followed by a blank and the U+2039 angle
            // quote.
            w = std::max(w, lm.horizontalAdvance(row + QStringLiteral(" ") + QChar(0x2039)));
            if (maxWidth > 0 && maxWidth < w)
                w = maxWidth;
        }
    }
    return finishFill(title, w, h, !sizeList.trimmed().isEmpty());
}

// The list goes right of the popup, unless that would end within 5 pixels of the parent's right
// edge; then it goes left of the popup. Vertically it follows the first figure in the popup's
// view, then is raised if needed to end 5 pixels above the parent's bottom. Example: parent height
// 600, list height 200, computed top 450 gives a top of 395.
void SymbolSizesList::Place(const SubLibraryPopup &popup)
{
    const QWidget *top = parentWidget();
    const int innerWidth = top ? top->width() : 0;
    const int innerHeight = top ? top->height() : 0;
    int left = popup.x() + popup.width();
    if (left + width() > innerWidth - 5)
        left = popup.x() - width();
    // The top edge of the highlighted cell.
    engine::DrawingView *view = popup.view();
    int py = 0;
    if (view->document().Figures().count() > 0) {
        const QRectF box = view->document().Figures().item(0)->GetBoundingBox();
        // Takes the larger world y of the box's two edges before mapping it to pixels.
        const double yd = std::max(box.top(), box.bottom());
        py = static_cast<int>(view->worldToPixel(QPointF(0, yd)).y());
    }
    int topY = 1 + py + popup.y() + view->y();
    if (topY + height() > innerHeight - 5)
        topY = innerHeight - 5 - height();
    move(left, topY);
}

// The keypad is disabled while the symbol is inserted and then set back to its earlier state, not
// simply enabled. The library view state is read before the popups close and the current tool
// ends, so the sub-library and hovered symbol are the ones in effect at the click. An out-of-range
// row still closes the popups and ends the tool, but inserts nothing.
void SymbolSizesList::ChooseRow(int row)
{
    MainLibraryPanel *keypad = Keypad();
    const bool enabled = keypad ? keypad->isEnabled() : true;
    if (keypad)
        keypad->setEnabled(false);
    const int32_t entry = row >= 0 && row < m_rowEntries.size() ? m_rowEntries[row] : -1;
    const LibraryViewState v = MainLibraryView();
    CloseLibraryPopups();
    RemoveSymbolCursor();
    EndCurrentTool(false);
    if (entry >= 0)
        InsertSubLibrarySymbol(
            JoinPath(Globals().LibrariesFolder, v.SubLibraryName + QStringLiteral(".dat")),
            v.HoveredSymbol, entry, QString());
    if (keypad)
        keypad->setEnabled(enabled);
}

// Walks up from the widget under the pointer. Only the list and its children count as inside, so
// the pointer over the caption counts as having left. Without a pointer-override function nothing
// is under the pointer, so the highlight is cleared. Once cleared, the timer stops until the next
// hover.
void SymbolSizesList::LeaveTick()
{
    QWidget *under = WidgetUnderPointerOverride() ? WidgetUnderPointerOverride()() : nullptr;
    for (QWidget *w = under; w; w = w->parentWidget())
        if (w == m_list)
            return;
    m_list->setCurrentRow(-1);
    m_list->clearSelection();
    LeaveTimer.stop();
}
