// The page selection grid: rows of page cells per category, ticks kept in the project's page
// information, the highlighted page remembered in the dialog's settings section, the preview.
#include "output/pageselectiongrid.h"

#include "core/colortable.h"
#include "core/registry.h"
#include "document/pagemodel.h"
#include "document/project.h"
#include "platform/helper/klvdll.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Builds the six category frames when constructed, but fills in their page cells and check boxes
// only at the first activation, which is queued after the grid is first shown. Each check box
// writes one bit of its category's export or print selection word in the project's page
// information. Every change then refreshes the counts and the Select All caption and calls the
// dialog's main command callback. Clicking a cell highlights it, remembers it in the options'
// settings section and asks the dialog to fill the preview. Page n sits at index n of a row's cell
// and box vectors, and index 0 holds a null entry.
constexpr int CellWidth = 23;
constexpr int CellHeight = 35;
// The pitch adds a 2 px gap after each cell, so page n's cell starts at FirstCellLeft + (n - 1) *
// 25: page 1 at x 8, page 2 at x 33.
constexpr int CellPitch = CellWidth + 2; // also the scroll step
constexpr int FirstCellLeft = 8;
constexpr int CellTop = 6;
// 6 + 35 + 6 = 47 px, which is both the strip height and the scroll button height.
constexpr int StripHeight = CellTop + CellHeight + 6;
constexpr int WindowLeft = 4;
constexpr int ScrollButtonWidth = 14;

// The strip's width for a page count, 25 px per cell plus 14. For example, 10 pages give 264 px,
// which is wider than the default 252 px window (260 - 2 * 4), so that row gets scroll buttons
// when they are enabled.
int stripWidth(int pages)
{
    return pages * CellPitch + 14;
}

} // namespace

QString PageCategoryFrameCaption(int32_t category)
{
    // Index 0 is empty so a category number indexes its caption directly.
    static const char *const captions[] = {"",
                                           "Floor Plan Pages",
                                           "Document Pages",
                                           "Invoice Pages",
                                           "Estimate Pages",
                                           "Inventory Pages",
                                           "Label Pages"};
    if (category < FirstPageCategory || category > LastPageCategory)
        return {};
    return QString::fromLatin1(captions[category]);
}

QString PagesSelectedCaption(int32_t count)
{
    // Zero takes the plural form: "0 Pages Selected".
    return count == 1 ? QStringLiteral("1 Page Selected")
                      : QString::number(count) + QStringLiteral(" Pages Selected");
}

QString TotalPagesSelectedCaption(int32_t count)
{
    return QStringLiteral("Selected Pages: ") + QString::number(count);
}

void AddPreviewPaperRectangles(engine::Document &document, int32_t category, bool usePrinterInfo)
{
    if (category < FirstPageCategory || category > LastPageCategory)
        return;
    // `source` tells PageWorkSize which record to read the sizes from, matching the record `info`
    // is taken from.
    const int32_t source = usePrinterInfo ? PageSize::PrinterRecord : PageSize::DocumentRecord;
    const PageInfo info =
        usePrinterInfo ? PrinterPageInfo(category) : DocumentPageInfo()[size_t(category)];
    const QString layer = QStringLiteral("PAPER");
    document.Layers().Add(layer);

    auto work = std::make_unique<engine::RectFigure>();
    work->setLayerName(layer);
    work->setInsertionPoint({0, 0});
    work->setWidth(PageWorkSize(category, PageSize::WorkArea, PageSize::Width, source));
    work->setHeight(PageWorkSize(category, PageSize::WorkArea, PageSize::Height, source));
    work->setFillMode(engine::FillModes::None);
    work->setPenColor(engine::FigureColor::fromIndex(254));
    engine::Figure *workFigure = document.AddFigure(std::move(work));
    // The work area is sent to the back first and the paper after it. This leaves the paper behind
    // the work area, which is behind the page's own figures.
    document.Figures().MoveToBack(workFigure);

    auto paper = std::make_unique<engine::RectFigure>();
    paper->setLayerName(layer);
    // Negative margins put the paper's corner up and to the left of the origin, so the work area
    // at (0, 0) sits inside the paper by the left and top margins.
    paper->setInsertionPoint({-info.LEFTMARGIN, -info.TOPMARGIN});
    paper->setWidth(PageWorkSize(category, PageSize::Paper, PageSize::Width, source));
    paper->setHeight(PageWorkSize(category, PageSize::Paper, PageSize::Height, source));
    paper->setFillMode(engine::FillModes::Solid);
    paper->setFillColor(engine::FigureColor::fromIndex(255));
    paper->setPenColor(engine::FigureColor::fromIndex(usePrinterInfo ? 255 : 0));
    engine::Figure *paperFigure = document.AddFigure(std::move(paper));
    document.Figures().MoveToBack(paperFigure);
}

// Only the frames, the preview and the zoom tool bar are made here; the page cells come later in
// SetupControls.
PageSelectionGrid::PageSelectionGrid(const PageSelectionGridOptions &options, QWidget *parent)
    : QWidget(parent), m_options(options)
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frames = new QGridLayout;
    frames->setSpacing(6);
    outer->addLayout(frames);
    for (int i = 0; i < 6; ++i) {
        const int32_t category = PageGridFrameOrder[size_t(i)];
        buildFrame(category);
        // Frame i goes to grid row i % 3 and column i / 3. For example, i 3 (category 4) lands at
        // row 0 of the right column.
        frames->addWidget(m_rows[size_t(category)].frame, i % 3, i / 3);
    }
    // Stretching the empty fourth grid row keeps the frames packed at the top.
    frames->setRowStretch(3, 1);

    m_totalLabel = new QLabel(TotalPagesSelectedCaption(0), this);
    m_totalLabel->setObjectName(QStringLiteral("lblTotalPagesSelected0"));

    auto *previewColumn = new QVBoxLayout;
    auto *toolbar = new QHBoxLayout;
    // Index 0 is unused so that the button numbers 1-3 match ZoomToolbarClick's cases and m_zoom's
    // indexes.
    const char *const tips[] = {"", "Zoom In", "Zoom Out", "Zoom Extents"};
    const char *const texts[] = {"", "+", "-", "[ ]"};
    for (int index = 1; index <= 3; ++index) {
        auto *button = new QToolButton(this);
        button->setText(QString::fromLatin1(texts[index]));
        button->setToolTip(QString::fromLatin1(tips[index]));
        button->setObjectName(QStringLiteral("ctToolBar1_%1").arg(index));
        // Zoom in and out repeat while held.
        button->setAutoRepeat(index != 3);
        button->setAutoRepeatDelay(300);
        button->setAutoRepeatInterval(100);
        connect(button, &QToolButton::clicked, this, [this, index] { ZoomToolbarClick(index); });
        toolbar->addWidget(button);
        // m_zoom[0] stays null; zoomButton refuses index 0.
        m_zoom[size_t(index)] = button;
    }
    toolbar->addStretch(1);
    previewColumn->addLayout(toolbar);

    m_previewBox = new QWidget(this);
    m_previewBox->setObjectName(QStringLiteral("picPreview"));
    m_previewBox->setAutoFillBackground(true);
    QPalette boxPalette = m_previewBox->palette();
    boxPalette.setColor(QPalette::Window, m_options.previewBack);
    m_previewBox->setPalette(boxPalette);
    m_previewBox->setMinimumSize(360, 300);
    auto *boxLayout = new QVBoxLayout(m_previewBox);
    boxLayout->setContentsMargins(4, m_options.previewTopInset, 4, 4);
    m_preview = new engine::DrawingView(m_previewBox);
    m_preview->setObjectName(QStringLiteral("VDPro1"));
    // The page shows in the program's colours, as the canvas and the printed page do.
    ViewPalette palette(*m_preview);
    SetVectorDrawPalette(palette);
    // The box's background colour is passed to the view as "(r,g,b)" text, so the drawing's
    // background matches the box around it.
    m_preview->setBackgroundText(QStringLiteral("(%1,%2,%3)")
                                     .arg(m_options.previewBack.red())
                                     .arg(m_options.previewBack.green())
                                     .arg(m_options.previewBack.blue()));
    boxLayout->addWidget(m_preview);
    // A released button ends the view's own interactive command (the pan).
    connect(m_preview, &engine::DrawingView::MouseUp, this,
            [this](int, int, double, double, bool &) { m_preview->CancelCommand(); });
    previewColumn->addWidget(m_previewBox, 1);
    outer->addLayout(previewColumn, 1);

    // The first repeat of a held scroll button waits 300 ms; timerTick shortens later repeats to
    // 150 ms.
    m_timer.setInterval(300);
    connect(&m_timer, &QTimer::timeout, this, &PageSelectionGrid::timerTick);
}

PageSelectionGrid::~PageSelectionGrid()
{
    // Any command the view is still running is ended here, before the base destructor deletes the
    // child widgets.
    if (m_preview)
        m_preview->CancelCommand();
}

// Lays out one frame: the caption, a fixed-size window, a strip inside it, hidden scroll buttons
// over it, Select All with the count, and the extras layout. The strip is a manually placed child
// of the window, so any part wider than the window is clipped.
void PageSelectionGrid::buildFrame(int32_t category)
{
    Row &row = m_rows[size_t(category)];
    row.frame = new QWidget(this);
    row.frame->setObjectName(QStringLiteral("picFrame%1").arg(category));
    row.frame->setFixedWidth(m_options.frameWidthPixels);
    auto *layout = new QVBoxLayout(row.frame);
    layout->setContentsMargins(0, 0, 0, 2);
    layout->setSpacing(2);

    row.caption = new QLabel(PageCategoryFrameCaption(category), row.frame);
    row.caption->setObjectName(QStringLiteral("lblFrameCaptions%1").arg(category));
    QFont bold = row.caption->font();
    bold.setBold(true);
    row.caption->setFont(bold);
    layout->addWidget(row.caption);

    row.window = new QWidget(row.frame);
    row.window->setObjectName(QStringLiteral("picDisplayPages%1").arg(category));
    row.window->setFixedSize(m_options.frameWidthPixels - 2 * WindowLeft, StripHeight);
    auto *windowRow = new QHBoxLayout;
    windowRow->setContentsMargins(WindowLeft, 0, WindowLeft, 0);
    windowRow->addWidget(row.window);
    windowRow->addStretch(1);
    layout->addLayout(windowRow);

    row.strip = new QWidget(row.window);
    row.strip->setObjectName(QStringLiteral("picScroll%1").arg(category));
    // The strip starts as wide as its window; SetupControls resizes it for the page count.
    row.strip->setGeometry(0, 0, row.window->width(), StripHeight);

    for (bool right : {false, true}) {
        auto *button =
            new QPushButton(right ? QStringLiteral(">") : QStringLiteral("<"), row.window);
        button->setFixedSize(ScrollButtonWidth, StripHeight);
        // The buttons stay hidden until layoutScrollButtons finds the row wider than its window.
        button->hide();
        // The buttons use pressed and released rather than clicked, so the timer can keep
        // scrolling while one is held.
        connect(button, &QPushButton::pressed, this,
                [this, category, right] { ScrollButtonPressed(category, right); });
        connect(button, &QPushButton::released, this, &PageSelectionGrid::ScrollButtonReleased);
        (right ? row.right : row.left) = button;
    }

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(WindowLeft, 0, WindowLeft, 0);
    row.selectAll = new QPushButton(QStringLiteral("Select All"), row.frame);
    row.selectAll->setObjectName(QStringLiteral("ctcmdSelectAll%1").arg(category));
    // The button's own caption decides the action: "Select All" ticks every box and "Clear All"
    // clears them. UpdateSelectAllCaption keeps that caption in step with the bits.
    connect(row.selectAll, &QPushButton::clicked, this, [this, category] {
        Row &r = m_rows[size_t(category)];
        SetCategoryPageChecks(category, r.selectAll->text() == QLatin1String("Select All"));
    });
    row.count = new QLabel(PagesSelectedCaption(0), row.frame);
    row.count->setObjectName(QStringLiteral("lblTotalPagesSelected%1").arg(category));
    buttons->addWidget(row.selectAll);
    buttons->addWidget(row.count, 1);
    layout->addLayout(buttons);
    row.extras = new QVBoxLayout;
    row.extras->setContentsMargins(WindowLeft, 0, WindowLeft, 0);
    layout->addLayout(row.extras);
}

// Returns a reference into the project's page information, so writes change the document directly.
// It does no range check; callers here pass only categories 1-6.
int32_t &PageSelectionGrid::bitsOf(int32_t category)
{
    PageInfo &info = DocumentPageInfo()[size_t(category)];
    return m_options.ticks == PageSelectionGridOptions::Ticks::Export ? info.EXPORTSELECTIONBITS
                                                                      : info.PAGESELECTIONBITS;
}

int32_t PageSelectionGrid::SelectionBits(int32_t category) const
{
    if (category < FirstPageCategory || category > LastPageCategory)
        return 0;
    // bitsOf is not const, but here it is only read.
    return const_cast<PageSelectionGrid *>(this)->bitsOf(category);
}

int32_t PageSelectionGrid::pageCount(int32_t category) const
{
    if (category < FirstPageCategory || category > LastPageCategory)
        return 0;
    // Negative counts give no cells, and counts above MaxPagesPerCategory are cut to it.
    return std::clamp(DocumentPageInfo()[size_t(category)].pageCount(), 0, MaxPagesPerCategory);
}

int32_t PageSelectionGrid::TotalPagesSelected() const
{
    int32_t total = 0;
    for (int32_t c = FirstPageCategory; c <= LastPageCategory; ++c)
        total += GETTOTALBITSSET(SelectionBits(c), 0);
    return total;
}

// Runs once, guarded by m_built. For each category it sizes the strip, then creates a cell label
// and a check box for each page, left to right at 25 px steps.
void PageSelectionGrid::SetupControls()
{
    if (m_built)
        return;
    m_built = true;
    for (int32_t c = FirstPageCategory; c <= LastPageCategory; ++c) {
        Row &row = m_rows[size_t(c)];
        const int32_t pages = pageCount(c);
        row.strip->resize(stripWidth(pages), StripHeight);
        int x = FirstCellLeft;
        for (int32_t n = 1; n <= pages; ++n) {
            auto *cell = new QLabel(QString::number(n), row.strip);
            cell->setObjectName(QStringLiteral("lblPage%1_%2").arg(c).arg(n));
            cell->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            cell->setFrameShape(QFrame::Box);
            cell->setAutoFillBackground(true);
            cell->setGeometry(x, CellTop, CellWidth, CellHeight);
            cell->setCursor(Qt::PointingHandCursor);
            // The filter sends presses on a cell to eventFilter, which highlights that page.
            cell->installEventFilter(this);
            paintCell(cell, false);
            cell->show();
            auto *box = new QCheckBox(row.strip);
            box->setObjectName(QStringLiteral("ctchkPage%1_%2").arg(c).arg(n));
            // The box sits inside its cell, 5 px in and 17 px below the cell's top, under the page
            // number.
            box->setGeometry(x + 5, CellTop + 17, 14, 14);
            box->show();
            x = x + CellWidth + 2;
            // Ticking while building changes no bit: the change handling starts afterwards.
            box->setChecked(EXAMINEBIT(bitsOf(c), n) != 0);
            connect(box, &QCheckBox::toggled, this,
                    [this, c, n](bool on) { pageCheckChanged(c, n, on); });
            row.cells.append(cell);
            row.boxes.append(box);
        }
        // Scroll buttons, counts and captions can only be worked out once the row's strip has its
        // final width and ticks.
        layoutScrollButtons(c);
        SetTotalCategoryPagesSelectedLabel(c, GETTOTALBITSSET(bitsOf(c), 0));
        UpdateSelectAllCaption(c);
        if (RowBuilt)
            RowBuilt(c);
    }
    // The main command callback is called once, after all six rows exist.
    if (MainCommandStateChanged)
        MainCommandStateChanged();
}

// The buttons show only when the option allows them and the strip is wider than its window. The
// strip is then shifted right by a button's width so page 1 is not hidden under the left button.
void PageSelectionGrid::layoutScrollButtons(int32_t category)
{
    Row &row = m_rows[size_t(category)];
    const bool wide = row.strip->width() > row.window->width();
    const bool show = m_options.scrollButtons && wide;
    row.left->setVisible(show);
    row.right->setVisible(show);
    if (show) {
        row.left->move(0, 0);
        row.right->move(row.window->width() - ScrollButtonWidth, 0);
        row.strip->move(ScrollButtonWidth, 0);
        row.left->raise();
        row.right->raise();
    }
}

// Page n maps to bit n of the category's selection word. The count, total, Select All caption and
// main command callback follow, and the current project's document is marked modified.
void PageSelectionGrid::pageCheckChanged(int32_t category, int32_t page, bool ticked)
{
    int32_t &bits = bitsOf(category);
    if (ticked)
        SETBIT(bits, page);
    else
        CLEARBIT(bits, page);
    SetTotalCategoryPagesSelectedLabel(category, GETTOTALBITSSET(bits, 0));
    UpdateSelectAllCaption(category);
    if (MainCommandStateChanged)
        MainCommandStateChanged();
    CurrentProject().Document().setModified(true);
}

// Starts at index 1 to skip the null entry. setChecked emits toggled only for boxes whose state
// changes, so each changed box updates its bit through pageCheckChanged.
void PageSelectionGrid::SetCategoryPageChecks(int32_t category, bool ticked)
{
    if (category < FirstPageCategory || category > LastPageCategory)
        return;
    const Row &row = m_rows[size_t(category)];
    for (int n = 1; n < row.boxes.size(); ++n)
        row.boxes[n]->setChecked(ticked);
}

void PageSelectionGrid::UpdateSelectAllCaption(int32_t category)
{
    if (category < FirstPageCategory || category > LastPageCategory)
        return;
    // For example, in a three-page category with all three bits set, the caption becomes "Clear
    // All". With zero pages, 0 equals 0, so it also reads "Clear All".
    const bool all = GETTOTALBITSSET(bitsOf(category), 0) == pageCount(category);
    m_rows[size_t(category)].selectAll->setText(all ? QStringLiteral("Clear All")
                                                    : QStringLiteral("Select All"));
}

void PageSelectionGrid::SetTotalCategoryPagesSelectedLabel(int32_t category, int32_t count)
{
    if (category >= FirstPageCategory && category <= LastPageCategory)
        m_rows[size_t(category)].count->setText(PagesSelectedCaption(count));
    // The grand total is refreshed even when the category is out of range.
    SetTotalPagesSelectedLabel();
}

void PageSelectionGrid::SetTotalPagesSelectedLabel()
{
    m_totalLabel->setText(TotalPagesSelectedCaption(TotalPagesSelected()));
}

void PageSelectionGrid::paintCell(QLabel *cell, bool highlighted)
{
    QPalette palette = cell->palette();
    // Cells that are not highlighted are black on white.
    palette.setColor(QPalette::Window, highlighted ? m_options.highlightBack : QColor(Qt::white));
    palette.setColor(QPalette::WindowText,
                     highlighted ? m_options.highlightText : QColor(Qt::black));
    cell->setPalette(palette);
}

// The settings are written before the cells are repainted. At the start the stored highlight is
// category 0, for which pageCell returns null, so the first call paints only the new cell.
void PageSelectionGrid::HighlightPage(int32_t category, int32_t page)
{
    if (category == m_highlightedCategory && page == m_highlightedPage)
        return;
    WriteRegistryValue(m_options.registrySection, QStringLiteral("Page Highlight Category"),
                       QString::number(category));
    WriteRegistryValue(m_options.registrySection, QStringLiteral("Page Highlight Page Number"),
                       QString::number(page));
    if (QLabel *old = pageCell(m_highlightedCategory, m_highlightedPage))
        paintCell(old, false);
    m_highlightedCategory = category;
    m_highlightedPage = page;
    if (QLabel *cell = pageCell(category, page))
        paintCell(cell, true);
    if (FillPreview)
        FillPreview(category, page);
}

// For example, a stored category of 9 becomes 6. A stored page of 12 in a five-page category
// becomes 1. Page 1 is kept even when the category has no pages; no cell is painted then, but
// FillPreview is still called.
void PageSelectionGrid::FirstActivation()
{
    if (m_activated)
        return;
    m_activated = true;
    SetupControls();
    // A remembered category outside the six is taken as the nearest one.
    const int32_t category =
        std::clamp(ReadRegistryInteger(m_options.registrySection,
                                       QStringLiteral("Page Highlight Category"), 1),
                   FirstPageCategory, LastPageCategory);
    int32_t page = ReadRegistryInteger(m_options.registrySection,
                                       QStringLiteral("Page Highlight Page Number"), 1);
    if (page < 1 || page > pageCount(category))
        page = 1;
    HighlightPage(category, page);
}

void PageSelectionGrid::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The queued call runs from the event loop after the show has finished. Later shows queue
    // nothing, and FirstActivation's own guard stops any repeat.
    if (!m_activated)
        QMetaObject::invokeMethod(this, &PageSelectionGrid::FirstActivation, Qt::QueuedConnection);
}

// indexOf gives -1 for a watched object that is not a cell, and never 0 for a real widget, since
// index 0 is null. Returning true keeps the press from going any further.
bool PageSelectionGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (int32_t c = FirstPageCategory; c <= LastPageCategory; ++c) {
            const int n = int(m_rows[size_t(c)].cells.indexOf(static_cast<QLabel *>(watched)));
            if (n >= 1) {
                HighlightPage(c, n);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

QWidget *PageSelectionGrid::frame(int32_t category) const
{
    return category >= 1 && category <= 6 ? m_rows[size_t(category)].frame : nullptr;
}

QLabel *PageSelectionGrid::frameCaption(int32_t category) const
{
    return category >= 1 && category <= 6 ? m_rows[size_t(category)].caption : nullptr;
}

QLabel *PageSelectionGrid::pageCell(int32_t category, int32_t page) const
{
    if (category < 1 || category > 6)
        return nullptr;
    const Row &row = m_rows[size_t(category)];
    // cells holds pages + 1 entries, so valid pages run from 1 to size - 1.
    return page >= 1 && page < row.cells.size() ? row.cells[page] : nullptr;
}

QCheckBox *PageSelectionGrid::pageCheckBox(int32_t category, int32_t page) const
{
    if (category < 1 || category > 6)
        return nullptr;
    const Row &row = m_rows[size_t(category)];
    return page >= 1 && page < row.boxes.size() ? row.boxes[page] : nullptr;
}

QPushButton *PageSelectionGrid::selectAllButton(int32_t category) const
{
    return category >= 1 && category <= 6 ? m_rows[size_t(category)].selectAll : nullptr;
}

QLabel *PageSelectionGrid::pagesSelectedLabel(int32_t category) const
{
    return category >= 1 && category <= 6 ? m_rows[size_t(category)].count : nullptr;
}

QWidget *PageSelectionGrid::pageStrip(int32_t category) const
{
    return category >= 1 && category <= 6 ? m_rows[size_t(category)].strip : nullptr;
}

QWidget *PageSelectionGrid::stripWindow(int32_t category) const
{
    return category >= 1 && category <= 6 ? m_rows[size_t(category)].window : nullptr;
}

QPushButton *PageSelectionGrid::scrollButton(int32_t category, bool right) const
{
    if (category < 1 || category > 6)
        return nullptr;
    return right ? m_rows[size_t(category)].right : m_rows[size_t(category)].left;
}

QVBoxLayout *PageSelectionGrid::frameExtras(int32_t category) const
{
    return category >= 1 && category <= 6 ? m_rows[size_t(category)].extras : nullptr;
}

QToolButton *PageSelectionGrid::zoomButton(int index) const
{
    return index >= 1 && index <= 3 ? m_zoom[size_t(index)] : nullptr;
}

// Zoom in divides the view size by 1.2 down to a floor of 1.0. Zoom out multiplies it by 1.2 up to
// ExtentsViewSize: for example, size 10 with extents 11 gives 11, not 12. While ExtentsViewSize is
// still 0, zoom out does nothing.
void PageSelectionGrid::ZoomToolbarClick(int index)
{
    const double size = m_preview->ViewSize();
    switch (index) {
    case 1:
        if (size > 1.0) {
            m_preview->setViewSize(std::max(1.0, size / 1.2));
            m_preview->Redraw();
        }
        break;
    case 2:
        if (ExtentsViewSize > size) {
            m_preview->setViewSize(std::min(ExtentsViewSize, size * 1.2));
            m_preview->Redraw();
        }
        break;
    case 3:
        m_preview->CommandZoom(QStringLiteral("e"));
        break;
    default:
        break;
    }
}

// Each call moves the strip by one cell pitch. Left stops when the strip's left edge reaches the
// left button's right edge, and right stops when its right edge reaches the right button. For
// example, a strip at x -36 moves to -11, then to 14, and then it cannot move, so the timer stops.
// The tag records the category and the direction, with -1 meaning right, for timerTick to replay.
void PageSelectionGrid::ScrollButtonPressed(int32_t category, bool right)
{
    if (category < 1 || category > 6)
        return;
    Row &row = m_rows[size_t(category)];
    QWidget *strip = row.strip;
    bool moved = false;
    if (!right) {
        const int edge = row.left->geometry().right() + 1;
        if (edge > strip->x()) {
            int x = strip->x() + CellPitch;
            if (x > edge)
                x = edge;
            strip->move(x, 0);
            moved = true;
        }
    } else {
        const int edge = row.right->x();
        if (strip->geometry().right() + 1 > edge) {
            int x = strip->x() - CellPitch;
            if (x + strip->width() < edge)
                x = edge - strip->width();
            strip->move(x, 0);
            moved = true;
        }
    }
    if (!moved) {
        m_timer.stop();
        return;
    }
    // Only the first move starts the timer; later moves leave it running at its current interval.
    if (!m_timer.isActive()) {
        m_timer.setInterval(300);
        m_timerTag = QStringLiteral("%1,%2").arg(category).arg(right ? -1 : 1);
        m_timer.start();
    }
}

// Resets the interval to 300 ms so the next press waits just as long before repeating.
void PageSelectionGrid::ScrollButtonReleased()
{
    m_timer.setInterval(300);
    m_timerTag.clear();
    m_timer.stop();
}

// Every tick after the first comes at 150 ms. A tag that cannot be split into category and
// direction stops the timer instead of scrolling.
void PageSelectionGrid::timerTick()
{
    m_timer.setInterval(150);
    const QStringList parts = m_timerTag.split(QLatin1Char(','));
    if (parts.size() != 2) {
        m_timer.stop();
        return;
    }
    ScrollButtonPressed(parts[0].toInt(), parts[1].toInt() < 0);
}
