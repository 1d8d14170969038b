// The colour, pen style and fill style picker.
#include "canvas/frmdrawingtooloptions.h"

#include "canvas/drawingtooldefaults.h"
#include "canvas/hatchpatterns.h"
#include "core/activitylog.h"
#include "core/colortable.h"
#include "core/globals.h"
#include "platform/engine/block.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/view.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

// Pixel size of the OK and Cancel buttons; resizeEvent also uses it to centre the pair.
constexpr int ButtonWidth = 81, ButtonHeight = 25;

// Converts twips to whole pixels by dividing by the global horizontal twips per pixel, or by 15
// when that is zero or less; for example, 9510 twips at 15 per pixel gives 634 pixels.
int pxFromTwips(double twips)
{
    const int perPixel = Globals().TwipsPerPixelX > 0 ? Globals().TwipsPerPixelX : 15;
    return int(std::lround(twips / perPixel));
}

// Creates a rectangle with its corner at (x, y) and the given size, adds it to the document, and
// returns the figure that AddFigure hands back, because the local owner has been moved away.
engine::RectFigure *addRect(engine::Document &doc, double x, double y, double w, double h)
{
    auto f = doc.CreateFigure(int(engine::ObjectKind::Rect));
    auto *r = engine::figure_cast<engine::RectFigure>(f.get());
    r->setInsertionPoint({x, y});
    r->setWidth(w);
    r->setHeight(h);
    return engine::figure_cast<engine::RectFigure>(doc.AddFigure(std::move(f)));
}

// The palette cells' base colour indexes, row by row.
constexpr int PaletteRowBases[10] = {18, 16, 14, 12, 10, 11, 13, 15, 17, 19};
constexpr int PaletteExtraColors[8] = {1, 2, 3, 4, 5, 6, 8, 9};
// The palette has 10 rows of 24 cells plus a bottom row of 8, which makes 248 cells.
constexpr int PaletteCells = 248;

} // namespace

frmDrawingToolOptions::frmDrawingToolOptions(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDrawingToolOptions"));
    setWindowTitle(QStringLiteral("Fill Type"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    QFont font(QStringLiteral("Microsoft Sans Serif"));
    font.setPointSizeF(9.75);
    setFont(font);
    picDisplay = new QFrame(this);
    picDisplay->setObjectName(QStringLiteral("picDisplay"));
    vdproMainDisplay = new engine::DrawingView(picDisplay);
    vdproMainDisplay->setObjectName(QStringLiteral("vdproMainDisplay"));
    lblSelection = new QLabel(this);
    lblSelection->setObjectName(QStringLiteral("lblSelection"));
    lblSelection->setAttribute(Qt::WA_TranslucentBackground);
    lblSelection->hide();
    Command1[0] = new QPushButton(QStringLiteral("OK"), this);
    Command1[1] = new QPushButton(QStringLiteral("Cancel"), this);
    for (int i = 0; i < 2; ++i) {
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[i]->resize(ButtonWidth, ButtonHeight);
        Command1[i]->setAutoDefault(false);
    }
    connect(Command1[0], &QPushButton::clicked, this, [this] { finish(true); });
    connect(Command1[1], &QPushButton::clicked, this, [this] { finish(false); });
    // Every press in the view sets the cancel flag and goes to mouseDown, so the press only picks
    // cells.
    connect(vdproMainDisplay, &engine::DrawingView::MouseDown, this,
            [this](int button, int, double x, double y, bool &cancel) {
                cancel = true;
                mouseDown(button, x, y);
            });
    connect(vdproMainDisplay, &engine::DrawingView::MouseMove, this,
            [this](int button, int, double x, double y, bool &) { mouseMove(button, x, y); });
    connect(vdproMainDisplay, &engine::DrawingView::DblClick, this, [this](bool &cancel) {
        cancel = true;
        WriteActivityLog(ActivityLogSlot, QStringLiteral("Main Display Double-Click"));
        // A double-click accepts only if the last press landed on a cell, because mouseDown clears
        // m_notOnCell only then.
        if (!m_notOnCell)
            finish(true);
    });
    // The cells stay where they are: no wheel zoom, no pan.
    connect(vdproMainDisplay, &engine::DrawingView::Wheel, this,
            [](int, int, double, double, bool &cancel) { cancel = true; });
    WriteActivityLog(ActivityLogSlot, QStringLiteral("Load"));
}

frmDrawingToolOptions::~frmDrawingToolOptions()
{
    WriteActivityLog(ActivityLogSlot, QStringLiteral("Unload"));
    m_highlight = nullptr;
    m_swatch = nullptr;
}

// Document order matters: New empties the document, and the builder for the chosen type then adds
// the cells before any other figure, so Cell(n) can read item n-1. Any setup_type other than 1 or
// 2 is treated as fill styles, and m_type is rewritten to 0. Form and view sizes are in twips and
// go through pxFromTwips; the display rectangle is already in pixels.
void frmDrawingToolOptions::Setup(int32_t setup_type, int32_t border_color, int32_t fill_color,
                                  int32_t back_color, int32_t highlight_color,
                                  int32_t highlight_index)
{
    ViewPalette palette(*vdproMainDisplay);
    SetVectorDrawPalette(palette);
    SetViewerBackColorFromPalette(palette, back_color);
    m_highlightColor = highlight_color;
    m_backColor = back_color;
    m_fillColor = fill_color;
    m_type = setup_type;
    engine::Document &doc = vdproMainDisplay->document();
    doc.New();
    engine::DocumentDefaults &d = doc.defaults();
    d.penColor = engine::FigureColor::fromIndex(border_color);
    d.fillColor = engine::FigureColor::fromIndex(fill_color);
    d.fillBkColor = engine::FigureColor::fromIndex(back_color);
    d.penStyle = 0;
    QPalette pal = picDisplay->palette();
    pal.setColor(QPalette::Window, vdproMainDisplay->enginePalette().color(back_color));
    picDisplay->setAutoFillBackground(true);
    picDisplay->setPalette(pal);

    // The size of one cell in drawing units. buildHighlightFrame uses it to size the frame;
    // fill-style cells keep the default of 100.
    double cellW = 100, cellH = 100;
    QRect display;
    QSize form, view;
    if (m_type == DrawingToolOptionsType::ColorPalette) {
        setWindowTitle(QStringLiteral("Color Palette"));
        d.fillMode = 1;
        form = {9510, 6135};
        display = {4, 4, 620, 304};
        view = {9225, 4410};
        cellW = cellH = 10;
        buildPaletteCells();
    } else if (m_type == DrawingToolOptionsType::PenStyles) {
        setWindowTitle(QStringLiteral("Pen Styles"));
        d.fillMode = 1;
        form = {8835, 8145};
        display = {4, 30, 574, 416};
        view = {8535, 6165};
        cellW = 9;
        cellH = 1;
        buildPenStyleCells();
    } else {
        m_type = DrawingToolOptionsType::FillStyles;
        setWindowTitle(QStringLiteral("Fill Styles"));
        d.fillMode = 12;
        form = {9510, 8145};
        display = {4, 30, 620, 416};
        view = {9225, 6165};
        buildFillStyleCells();
    }
    setFixedSize(pxFromTwips(form.width()), pxFromTwips(form.height()));
    picDisplay->setGeometry(display);
    vdproMainDisplay->setGeometry(0, 0, pxFromTwips(view.width()), pxFromTwips(view.height()));

    // The cells lie below the origin, from y = -height up to 0. The window adds one pixel of
    // margin on each side, or two at the bottom for pen styles, using the pixel size measured
    // after ZoomExtents.
    vdproMainDisplay->ZoomExtents();
    const QRectF extents = doc.Extents();
    const double p = vdproMainDisplay->PixelSize();
    const double bottom = m_type == DrawingToolOptionsType::PenStyles ? 2 * p : p;
    vdproMainDisplay->ZoomWindow({-p, -extents.height() - bottom}, {extents.width() + p, p});
    // This runs after the final zoom because the frame's rectangles are spaced by the pixel size
    // at that zoom.
    buildHighlightFrame(cellW, cellH);
    doc.setModified(false);

    // For the palette, highlight_index is a colour index, matched against the cells' colours; for
    // the other types it is a table row, which also names the choice in lblSelection.
    if (m_type == DrawingToolOptionsType::ColorPalette) {
        highlightPaletteColor(highlight_index);
    } else {
        SetDisplayHighlight(highlight_index);
        lblSelection->setGeometry(10, 8, m_type == DrawingToolOptionsType::PenStyles ? 572 : 619,
                                  21);
        lblSelection->show();
        lblSelection->raise();
    }
    vdproMainDisplay->Redraw();
}

// Rows r = 1 to 10 sit at y = -10r, and the cell in column k gets colour index
// PaletteRowBases[r-1] + 10k. For example, row 1, column 2 gets 18 + 20 = 38. Each url carries the
// running cell number. The 8 extra cells become numbers 241 to 248 at y = -114. The "Selection"
// text and the swatch are added after all cells, so they never count as cells.
void frmDrawingToolOptions::buildPaletteCells()
{
    engine::Document &doc = vdproMainDisplay->document();
    int number = 0;
    for (int r = 1; r <= 10; ++r)
        for (int k = 0; k < 24; ++k) {
            engine::RectFigure *cell = addRect(doc, 10 * k, -10 * r, 10, 10);
            cell->setUrl(QString::number(++number));
            cell->setFillMode(1);
            cell->setFillBkColor(engine::FigureColor::fromIndex(PaletteRowBases[r - 1] + 10 * k));
        }
    for (int k = 0; k < 8; ++k) {
        engine::RectFigure *cell = addRect(doc, 10 * k, -114, 10, 10);
        cell->setUrl(QString::number(++number));
        cell->setFillMode(1);
        cell->setFillBkColor(engine::FigureColor::fromIndex(PaletteExtraColors[k]));
    }
    m_cellCount = number;
    auto text = doc.CreateFigure(int(engine::ObjectKind::Text));
    auto *t = engine::figure_cast<engine::TextFigure>(text.get());
    t->setTextString(QStringLiteral("Selection"));
    t->setHeight(4);
    t->setInsertionPoint({157, -112.5});
    t->setFillMode(0);
    doc.AddFigure(std::move(text));
    m_swatch = addRect(doc, 181, -114, 40, 10);
    m_swatch->setFillMode(1);
    m_swatch->setFillBkColor(engine::FigureColor::fromIndex(254));
}

// The cells are 9 by 1 units in two columns. For example, cell 4 sits at x = 9, y = -2. The pen
// lines are added in a second pass, after every cell, so the cells stay figures 1 to
// LastPenStyleRow. Each line is inset by half a unit inside its cell.
void frmDrawingToolOptions::buildPenStyleCells()
{
    engine::Document &doc = vdproMainDisplay->document();
    const PenStyles &styles = PenStyleTable();
    std::vector<QPointF> corners;
    for (int i = 1; i <= LastPenStyleRow; ++i) {
        const double x = ((i - 1) % 2) * 9.0;
        const double y = -1.0 - (i - 1) / 2;
        engine::RectFigure *cell = addRect(doc, x, y, 9, 1);
        cell->setUrl(QString::number(i));
        cell->setToolTip(styles[size_t(i)].Name);
        corners.push_back({x, y});
    }
    m_cellCount = LastPenStyleRow;
    for (int i = 1; i <= LastPenStyleRow; ++i) {
        const QPointF c = corners[size_t(i - 1)];
        auto f = doc.CreateFigure(int(engine::ObjectKind::Line));
        auto *line = engine::figure_cast<engine::LineFigure>(f.get());
        line->setStartPoint(c + QPointF(0.5, 0.5));
        line->setEndPoint(c + QPointF(8.5, 0.5));
        line->setPenStyle(PenStyleEngineValue(i));
        line->setPenColor(engine::FigureColor::fromIndex(1));
        line->setUrl(QString::number(i));
        doc.AddFigure(std::move(f));
    }
}

// Nine cells of 100 units per row. For example, cell 10 starts the second row at (0, -200). Cell
// 1, the solid fill, takes the back colour as its background. The pattern cells are drawn at angle
// 0, with the scale of their default slider position times 250.
void frmDrawingToolOptions::buildFillStyleCells()
{
    engine::Document &doc = vdproMainDisplay->document();
    const HatchPatterns &table = HatchPatternTable();
    for (int i = 1; i <= LastHatchPatternRow; ++i) {
        const double x = ((i - 1) % 9) * 100.0;
        const double y = -100.0 - ((i - 1) / 9) * 100.0;
        engine::RectFigure *cell = addRect(doc, x, y, 100, 100);
        cell->setUrl(QString::number(i));
        const HatchPatternEntry &e = table[size_t(i)];
        cell->setToolTip(e.DisplayName);
        if (i == 1) {
            cell->setFillBkColor(engine::FigureColor::fromIndex(m_backColor));
            cell->setHatchBlock(e.PatternName);
        } else {
            cell->setHatchBlock(e.PatternName);
            cell->setHatchAngle(0);
            cell->setHatchScale(HatchScaleForSlider(e.DefaultPosition, e.PatternName) * 250);
        }
    }
    m_cellCount = LastHatchPatternRow;
}

// The frame is a block of three unfilled rectangles: one a pixel outside the cell in colour 1, one
// on the cell edge in colour 9, and one a pixel inside in colour 1. Its reference starts hidden at
// the origin; moveHighlightTo later puts its insertion point on a cell's corner.
void frmDrawingToolOptions::buildHighlightFrame(double w, double h)
{
    engine::Document &doc = vdproMainDisplay->document();
    const double p = vdproMainDisplay->PixelSize();
    engine::Block *block = doc.Blocks().Add(QStringLiteral("Highlight Rect"));
    const struct
    {
        double x, y, w, h;
        int color;
    } frames[] = {
        {-p, -p, w + 2 * p, h + 2 * p, 1}, {0, 0, w, h, 9}, {p, p, w - 2 * p, h - 2 * p, 1}};
    for (const auto &fr : frames) {
        auto f = doc.CreateFigure(int(engine::ObjectKind::Rect));
        auto *r = engine::figure_cast<engine::RectFigure>(f.get());
        r->setInsertionPoint({fr.x, fr.y});
        r->setWidth(fr.w);
        r->setHeight(fr.h);
        r->setFillMode(0);
        r->setPenColor(engine::FigureColor::fromIndex(fr.color));
        block->Figures().Add(std::move(f));
    }
    m_highlight =
        doc.AddBlockReference(block->name(), {0, 0}, 1, 1, 0, engine::DisplayState::Hidden);
}

engine::RectFigure *frmDrawingToolOptions::Cell(int32_t number) const
{
    // Returns nullptr for numbers outside 1 to m_cellCount. Inside that range it relies on the
    // cells being the first figures, in number order.
    if (number < 1 || number > m_cellCount)
        return nullptr;
    return engine::figure_cast<engine::RectFigure>(
        vdproMainDisplay->document().Figures().item(number - 1));
}

// The cells are scanned in number order, so on a shared edge the lower number wins. The url read
// back equals n for all three layouts.
int32_t frmDrawingToolOptions::HitTestCell(double x, double y) const
{
    // By the cells' own rectangles, so the frame or a style's line drawn over a cell never
    // hides it.
    for (int32_t n = 1; n <= m_cellCount; ++n)
        if (const engine::RectFigure *cell = Cell(n);
            cell && cell->GetBoundingBox().contains(QPointF(x, y)))
            return cell->url().toInt();
    return 0;
}

int32_t frmDrawingToolOptions::SwatchColor() const
{
    // 0 when there is no swatch, which is the case for the pen-style and fill-style views.
    return m_swatch ? m_swatch->FillBkColor().ColorIndex() : 0;
}

bool frmDrawingToolOptions::HighlightShown() const
{
    return m_highlight && m_highlight->HighLight() != engine::DisplayState::Hidden;
}

void frmDrawingToolOptions::moveHighlightTo(int32_t cell)
{
    // Does nothing for a number outside the cells, or before the frame exists.
    engine::RectFigure *c = Cell(cell);
    if (!m_highlight || !c)
        return;
    m_highlight->setInsertionPoint(c->InsertionPoint());
    m_highlight->setHighLight(engine::DisplayState::Drawn);
    vdproMainDisplay->RedrawFigure(m_highlight);
}

void frmDrawingToolOptions::markCell(int32_t cell, bool on)
{
    engine::RectFigure *c = Cell(cell);
    if (!c)
        return;
    // Marked, a cell takes the highlight colour. Unmarked, a pattern cell (fill styles, number
    // other than 1) goes back to the fill colour. Every other cell goes back to the back colour.
    // Pattern cells change their fill colour, while the others change their background colour.
    const engine::FigureColor color = engine::FigureColor::fromIndex(
        on ? m_highlightColor
           : (m_type == DrawingToolOptionsType::FillStyles && cell != 1 ? m_fillColor
                                                                        : m_backColor));
    if (m_type == DrawingToolOptionsType::FillStyles && cell != 1)
        c->setFillColor(color);
    else
        c->setFillBkColor(color);
    vdproMainDisplay->RedrawFigure(c);
}

void frmDrawingToolOptions::SetDisplayHighlight(int32_t index)
{
    // Ignores 0 or less, numbers past the last cell, and the current choice, so repeated presses
    // on one cell do nothing. The new cell is marked before the old one is unmarked; on the first
    // call m_current is 0, so nothing is unmarked.
    if (index <= 0 || index == m_current || index > m_cellCount)
        return;
    const QString name = m_type == DrawingToolOptionsType::FillStyles
                             ? HatchPatternTable()[size_t(index)].DisplayName
                             : PenStyleTable()[size_t(index)].Name;
    lblSelection->setText(QStringLiteral("Selection: ") + name);
    moveHighlightTo(index);
    markCell(index, true);
    if (m_current > 0)
        markCell(m_current, false);
    m_current = index;
    vdproMainDisplay->document().setModified(false);
}

// Here m_current holds a colour index, not a cell number. The first cell with that colour gets the
// frame; for example, colour 38 finds cell 3. When no cell has the colour, the frame falls back to
// cell 1 while the swatch still shows the colour.
void frmDrawingToolOptions::highlightPaletteColor(int32_t color)
{
    if (color <= 0 || color == m_current)
        return;
    if (m_swatch) {
        m_swatch->setFillBkColor(engine::FigureColor::fromIndex(color));
        vdproMainDisplay->RedrawFigure(m_swatch);
    }
    int32_t found = 1;
    for (int32_t n = 1; n <= std::min(m_cellCount, PaletteCells); ++n)
        if (Cell(n) && Cell(n)->FillBkColor().ColorIndex() == color) {
            found = n;
            break;
        }
    moveHighlightTo(found);
    m_current = color;
    vdproMainDisplay->document().setModified(false);
}

void frmDrawingToolOptions::mouseDown(int button, double x, double y)
{
    WriteActivityLog(ActivityLogSlot, QStringLiteral("Main Display Mouse Down: "));
    WriteActivityLog(ActivityLogSlot, QStringLiteral("  - %1, %2,%3").arg(button).arg(x).arg(y));
    // Set before the test so that a press off the cells, or with another button, leaves
    // double-click unable to accept.
    m_notOnCell = true;
    const int32_t cell = HitTestCell(x, y);
    if (button != 1 || cell <= 0)
        return;
    m_notOnCell = false;
    // The palette returns the cell's colour index; the other views return the cell number, which
    // is the table row.
    if (m_type == DrawingToolOptionsType::ColorPalette) {
        PRV_ReturnIndex = Cell(cell)->FillBkColor().ColorIndex();
        highlightPaletteColor(PRV_ReturnIndex);
    } else {
        PRV_ReturnIndex = cell;
        SetDisplayHighlight(cell);
    }
    WriteActivityLog(ActivityLogSlot, QStringLiteral("  - Return index: %1").arg(PRV_ReturnIndex));
}

void frmDrawingToolOptions::mouseMove(int button, double x, double y)
{
    // Moving with the left button held repeats the press, so the choice follows the pointer. The
    // palette gets no hover tooltips; the other views show the name under the pointer, or none off
    // the cells.
    if (button & 1) {
        vdproMainDisplay->setToolTip(QString());
        mouseDown(1, x, y);
        return;
    }
    if (m_type == DrawingToolOptionsType::ColorPalette)
        return;
    const int32_t cell = HitTestCell(x, y);
    QString tip;
    if (cell > 0)
        tip = m_type == DrawingToolOptionsType::FillStyles
                  ? HatchPatternTable()[size_t(cell)].DisplayName
                  : PenStyleTable()[size_t(cell)].Name;
    vdproMainDisplay->setToolTip(tip);
}

void frmDrawingToolOptions::finish(bool ok)
{
    WriteActivityLog(ActivityLogSlot, QStringLiteral("Form Drawing Tool Options: Command1 Click"));
    // Cancel returns -1. OK keeps the last pick, which stays 0 when no cell was clicked because
    // Setup never resets it.
    if (!ok)
        PRV_ReturnIndex = -1;
    hide();
    QApplication::processEvents();
    done(ok ? QDialog::Accepted : QDialog::Rejected);
}

void frmDrawingToolOptions::reject()
{
    // The close box and Escape cancel, even after a cell was clicked.
    PRV_ReturnIndex = -1;
    QDialog::reject();
}

void frmDrawingToolOptions::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Centres the two buttons with a 25-pixel gap and places them 8 pixels above the bottom. For
    // example, a width of 634 gives left = (634 - 187) / 2 = 223.
    const int left = (width() - (2 * ButtonWidth + 25)) / 2;
    const int top = height() - ButtonHeight - 8;
    Command1[0]->move(left, top);
    Command1[1]->move(left + ButtonWidth + 25, top);
}
