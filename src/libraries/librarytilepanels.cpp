// The Graphic Objects and Smart Blocks tile panels: filling from the folders, thumbnails,
// the grid layout with its scroll bar, pointing at a tile and dragging it onto the plan.
#include "libraries/librarytilepanels.h"

#include "canvas/canvasdrop.h"
#include "core/colortable.h"
#include "core/globals.h"
#include "core/pathroutines.h"
#include "libraries/graphicobjects.h"
#include "libraries/smartblockfiles.h"
#include "platform/engine/document.h"
#include "platform/engine/layer.h"
#include "platform/engine/output.h"

#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QToolTip>

namespace {

// These are guarded pointers. They turn null when Qt deletes a panel along with its parent; the
// accessors then return null, and InstallLibraryTilePanels may create a new panel.
QPointer<LibraryTilePanel> g_graphicObjects, g_smartBlocks;

// Thumbnails larger than this are not read (a damaged or hostile file).
constexpr int MaxThumbnailSide = 1024;

// Reads only the header's size first. An invalid size, or a side over the limit, gives a null
// image, and Load then treats the file as having no tile.
QImage ReadThumbnail(const QString &path)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > MaxThumbnailSide || size.height() > MaxThumbnailSide)
        return QImage();
    return reader.read();
}

} // namespace

// Turns a point on the tile canvas into a tile number from 1, for tiles of side a in k columns
// with T tiles; 0 means no tile. For a=100, k=3, T=7: (150,250) gives column 2, row 2 and tile 8,
// which is over 7, so 0. (150,200) lies on a row boundary, so it counts as row 1 and gives tile 5.
int32_t TileIndexAtPoint(int32_t a, int32_t k, int32_t T, int32_t x, int32_t y)
{
    if (a <= 0 || k <= 0 || x < 0 || y < 0)
        return 0;
    // The column rounds up, so x=0 gives column 0, which is treated as outside every tile.
    int32_t column = x / a + (x % a != 0 ? 1 : 0);
    if (column > k || column == 0)
        return 0;
    // The row rounds down, but a y exactly on a multiple of a belongs to the row above; y=0 would
    // give -1 and is clamped.
    int32_t row = y / a - (y % a == 0 ? 1 : 0);
    if (row < 0)
        row = 0;
    const int32_t n = column + k * row;
    return n <= T ? n : 0;
}

// Keeps the drawing's aspect. A drawing wider than tall gets the truncated height h/w*side; any
// other drawing gets the full side. Example: w=200, h=50, side=90 gives 22.
int32_t ThumbnailHeight(double w, double h, int32_t side)
{
    if (w > h && w > 0)
        return static_cast<int32_t>(h / w * side);
    return side;
}

// A replaceable predicate, returned by reference. Load uses it to decide whether a .vdf without a
// thumbnail should be rendered. By default it opens the file and checks smart-block properties (0
// means valid) or graphic-object properties, depending on the kind.
std::function<bool(TilePanelKind, const QString &)> &TileFileOfKindOverride()
{
    static std::function<bool(TilePanelKind, const QString &)> test = [](TilePanelKind kind,
                                                                         const QString &path) {
        engine::Document doc;
        if (!doc.Open(path).ok())
            return false;
        if (kind == TilePanelKind::SmartBlocks) {
            SmartBlockFileInfo info;
            return ReadSmartBlockFileProperties(doc, info) == 0;
        }
        return CheckGraphicFileProperties(doc, GraphicFileKind::GraphicObject).ok();
    };
    return test;
}

// A replaceable source for the main category a drag would go into. PressTile refuses to drag when
// it returns 0; the default returns 1.
std::function<int32_t()> &TileDragMainCategorySlot()
{
    static std::function<int32_t()> category = [] { return 1; };
    return category;
}

// Every tile lives on one child canvas, which the scroll bar shifts upward instead of repainting.
// The highlight is a child of the canvas, so it moves with the tiles, and it lets mouse events
// through. Mouse tracking gives hover events while no button is down.
LibraryTilePanel::LibraryTilePanel(TilePanelKind kind, QWidget *parent)
    : QFrame(parent), m_kind(kind)
{
    const bool go = kind == TilePanelKind::GraphicObjects;
    setObjectName(go ? QStringLiteral("GraphicObjectsPanel") : QStringLiteral("SmartBlocksPanel"));
    m_canvas = new QWidget(this);
    m_canvas->setMouseTracking(true);
    m_canvas->installEventFilter(this);
    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->hide();
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int v) { m_canvas->move(0, -v); });
    m_label = new QLabel(QStringLiteral("Initializing the library..."), this);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->hide();
    m_highlight = new QFrame(m_canvas);
    m_highlight->setFrameShape(QFrame::Box);
    m_highlight->setLineWidth(3);
    m_highlight->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_highlight->hide();
    setMouseTracking(true);
}

// Deletes the old tile labels, then scans each direct subfolder for .vdf files. A file becomes a
// tile when its "<base>_Thumbnail.bmp" exists or can be rendered. The panel counts as filled even
// when no tile is found, so ShowLibraryTilePanel does not load it again.
void LibraryTilePanel::Load(const QString &folder)
{
    for (Tile &t : m_tiles) {
        delete t.Frame;
        delete t.Image;
    }
    m_tiles.clear();
    // Makes the next Layout position the new tiles even if the column count is unchanged.
    m_placed = false;
    // The canonical path is empty for a folder that does not exist; the check below then skips
    // every subfolder.
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QDir top(folder);
    for (const QFileInfo &sub : top.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // A link leading out of the folder is not followed.
        if (root.isEmpty() || !sub.canonicalFilePath().startsWith(root + QLatin1Char('/')))
            continue;
        const QDir dir(sub.absoluteFilePath());
        for (const QFileInfo &file :
             dir.entryInfoList({QStringLiteral("*.vdf")}, QDir::Files, QDir::NoSort)) {
            // Each file is checked too, since a .vdf can itself be a link leading out of the
            // folder.
            if (!file.canonicalFilePath().startsWith(root + QLatin1Char('/')))
                continue;
            const QString base = JoinPath(file.absolutePath(), file.completeBaseName());
            const QString thumb = base + QStringLiteral("_Thumbnail.bmp");
            // A thumbnail is rendered only when it is missing and the predicate accepts the file;
            // an empty predicate means nothing is rendered.
            if (!QFileInfo::exists(thumb) && TileFileOfKindOverride() &&
                TileFileOfKindOverride()(m_kind, file.absoluteFilePath())) {
                engine::Document doc;
                if (doc.Open(file.absoluteFilePath()).ok()) {
                    // For Smart Blocks, the PAPER and PROPERTIES layers of the opened document are
                    // frozen before the export.
                    if (m_kind == TilePanelKind::SmartBlocks)
                        for (const QString &name :
                             {QStringLiteral("PAPER"), QStringLiteral("PROPERTIES")})
                            if (engine::Layer *layer = doc.Layers().FindName(name))
                                layer->setFrozen(true);
                    // Width and height are taken as absolute values, so the height passed to
                    // ExportImage follows the drawing's aspect.
                    const QRectF e = doc.Extents();
                    engine::ExportImage(doc, thumb,
                                        ThumbnailHeight(std::abs(e.width()), std::abs(e.height()),
                                                        LibraryTileSize - 10));
                }
            }
            // Files whose thumbnail still does not exist, or cannot be read, get no tile, so tile
            // numbers count only the tiles shown.
            if (!QFileInfo::exists(thumb))
                continue;
            const QImage image = ReadThumbnail(thumb);
            if (image.isNull())
                continue;
            Tile t;
            t.Frame = new QLabel(m_canvas);
            t.Frame->setFrameShape(QFrame::Box);
            t.Frame->setAttribute(Qt::WA_TransparentForMouseEvents);
            t.Image = new QLabel(m_canvas);
            t.Image->setPixmap(QPixmap::fromImage(image));
            t.Image->resize(image.size());
            t.Image->setAttribute(Qt::WA_TransparentForMouseEvents);
            // Base is the path without its extension: hovering shows its file name, and a drag
            // adds ".vdf" back.
            t.Base = base;
            m_tiles.append(t);
        }
    }
    m_filled = true;
}

// Lays the tiles out in a grid of a-by-a cells. The first pass fits columns to the full width. If
// the rows then overflow the height, a second pass reserves the scroll bar's width and works out
// the columns again. Example: a=100, width 330, height 300, 10 tiles: pass one gives k=3, 4 rows
// and H=400, which is over 300, so pass two uses width 330 minus the bar.
void LibraryTilePanel::Layout()
{
    const int a = LibraryTileSize;
    const int T = TileCount();
    if (T == 0)
        return;
    // The first tile of the top visible row, worked out with the old column count before it
    // changes. After a resize, the new scroll value keeps that tile's row at the top.
    const int firstTile = (m_scroll->value() / a) * std::max(1, m_columns);
    const int k0 = m_columns;
    int r = 0, k = 1, H = 0;
    for (int pass = 0; pass < 2; ++pass) {
        k = std::max(1, (width() - r) / a);
        int rows = T / k;
        if (rows * k < T)
            ++rows;
        H = rows * a;
        if (H > height() && r == 0)
            r = m_scroll->sizeHint().width();
        else
            break;
    }
    m_columns = k;
    m_scroll->setVisible(r > 0);
    m_scroll->setGeometry(width() - m_scroll->sizeHint().width(), 0, m_scroll->sizeHint().width(),
                          height());
    const int large = a * (height() / a);
    m_scroll->setPageStep(std::max(a, large));
    m_scroll->setSingleStep(a);
    m_scroll->setRange(0, std::max(0, H - height()));
    // That row's offset, limited to the scroll maximum; 0 when no scroll bar is needed.
    const int value = r == 0 ? 0 : std::min((firstTile / k) * a, m_scroll->maximum());
    {
        // Blocking the signal stops valueChanged from also moving the canvas; the canvas is placed
        // with the same value just below.
        const QSignalBlocker block(m_scroll);
        m_scroll->setValue(value);
    }
    m_canvas->setGeometry(0, -value, width() - r, H);
    // Tiles are repositioned only when the column count changes or after a new Load; otherwise the
    // canvas moves as a whole.
    if (k != k0 || !m_placed) {
        for (int j = 0; j < T; ++j) {
            // The -1 offset and frames of side a+1 make neighbouring frames share their border
            // lines; each image is centred in its cell.
            const int x = (j % k) * a - 1, y = (j / k) * a - 1;
            Tile &t = m_tiles[j];
            t.Frame->setGeometry(x, y, a + 1, a + 1);
            t.Frame->show();
            t.Image->move(x + (a - t.Image->width()) / 2, y + (a - t.Image->height()) / 2);
            t.Image->show();
        }
        m_placed = true;
    }
    m_canvas->show();
}

// The label is inset by the scroll bar's width. Tiles are laid out only after Load, because before
// that none exist.
void LibraryTilePanel::resizeEvent(QResizeEvent *)
{
    m_label->setGeometry(m_scroll->sizeHint().width(), 40,
                         std::max(1, width() - 2 * m_scroll->sizeHint().width()), 75);
    if (m_filled)
        Layout();
}

// n counts from 1. The blue highlight sits 2 pixels inside the tile's frame. The tooltip is
// replaced only when the file name changes, and the old tip is hidden first so the new text
// appears.
void LibraryTilePanel::HoverTile(int n)
{
    if (n < 1 || n > TileCount())
        return;
    const QRect r = m_tiles[n - 1].Frame->geometry();
    m_highlight->setStyleSheet(QStringLiteral("color: rgb(110,110,255)"));
    m_highlight->setGeometry(r.adjusted(2, 2, -2, -2));
    m_highlight->show();
    m_highlight->raise();
    if (m_scroll->isVisible())
        m_scroll->setFocus();
    const QString name = QFileInfo(m_tiles[n - 1].Base).fileName();
    if (m_tipName != name) {
        QToolTip::hideText();
        m_tipName = name;
        m_canvas->setToolTip(m_kind == TilePanelKind::GraphicObjects
                                 ? name + QStringLiteral("   (Click And Drag)")
                                 : name);
    }
}

// Turns the highlight green and starts a copy drag whose data names the tile's .vdf; QDrag::exec
// does not return until the drag ends. Returns false for a tile number out of range or when the
// target category is 0.
bool LibraryTilePanel::PressTile(int n)
{
    if (n < 1 || n > TileCount())
        return false;
    // Graphic objects and Smart Blocks go only into a page category.
    if (TileDragMainCategorySlot() && TileDragMainCategorySlot()() == 0)
        return false;
    m_highlight->setStyleSheet(QStringLiteral("color: rgb(110,255,110)"));
    auto *drag = new QDrag(m_canvas);
    drag->setMimeData(MakeLibraryItemMimeData(m_tiles[n - 1].Base + QStringLiteral(".vdf")));
    drag->setPixmap(m_tiles[n - 1].Image->pixmap().scaled(32, 32, Qt::KeepAspectRatio));
    drag->exec(Qt::CopyAction);
    return true;
}

void LibraryTilePanel::LeaveTiles()
{
    m_highlight->hide();
    m_tipName.clear();
    m_canvas->setToolTip(QString());
    QToolTip::hideText();
}

// Handles two sources. A resize of the parent makes the panel follow the parent's size, and that
// event is passed on. Mouse events on the canvas drive hover and drag; a press is always consumed,
// even when it misses every tile.
bool LibraryTilePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        return false;
    }
    if (watched != m_canvas)
        return QFrame::eventFilter(watched, event);
    // Uses the current m_columns, so tile numbers only match once Layout has set it.
    auto at = [&](const QMouseEvent *e) {
        const QPoint p = e->position().toPoint();
        return TileIndexAtPoint(LibraryTileSize, m_columns, TileCount(), p.x(), p.y());
    };
    switch (event->type()) {
    case QEvent::MouseMove: {
        const int n = at(static_cast<QMouseEvent *>(event));
        if (n > 0)
            HoverTile(n);
        else
            LeaveTiles();
        break;
    }
    case QEvent::MouseButtonPress: {
        const int n = at(static_cast<QMouseEvent *>(event));
        if (n > 0)
            PressTile(n);
        return true;
    }
    case QEvent::Leave:
        LeaveTiles();
        break;
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

LibraryTilePanel *GraphicObjectsPanel()
{
    return g_graphicObjects.data();
}

LibraryTilePanel *SmartBlocksPanel()
{
    return g_smartBlocks.data();
}

// Creates each panel once. A second call while a panel is alive does nothing, and a null parent is
// skipped. The panel filters its parent's events so that it follows the parent's resizes.
void InstallLibraryTilePanels(QWidget *graphicObjectsParent, QWidget *smartBlocksParent)
{
    auto install = [](QPointer<LibraryTilePanel> &slot, TilePanelKind kind, QWidget *parent) {
        if (!parent || slot)
            return;
        slot = new LibraryTilePanel(kind, parent);
        slot->setGeometry(parent->rect());
        parent->installEventFilter(slot);
        slot->show();
    };
    install(g_graphicObjects, TilePanelKind::GraphicObjects, graphicObjectsParent);
    install(g_smartBlocks, TilePanelKind::SmartBlocks, smartBlocksParent);
}

// Tab 1 is Graphic Objects and tab 2 is Smart Blocks; any other tab does nothing. A panel loads
// only the first time it is shown. It takes its parent's size first so Layout fits the current
// area, and a wait cursor covers both Load and Layout.
void ShowLibraryTilePanel(int32_t tab)
{
    LibraryTilePanel *panel = tab == 1   ? GraphicObjectsPanel()
                              : tab == 2 ? SmartBlocksPanel()
                                         : nullptr;
    if (!panel || panel->filled())
        return;
    if (QWidget *parent = panel->parentWidget())
        panel->setGeometry(parent->rect());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    panel->Load(JoinPath(Globals().ProductDocumentsFolder, tab == 1
                                                               ? QStringLiteral("Graphic Objects")
                                                               : QStringLiteral("Smart Blocks")));
    panel->Layout();
    QApplication::restoreOverrideCursor();
}
