// The Graphic Objects and Smart Blocks panels of the second window: a scrolling grid of
// thumbnail tiles of the files in the user's folders, dragged onto the plan to insert them.
#pragma once

#include "platform/errorresult.h"

#include <QFrame>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

class QLabel;
class QScrollBar;

constexpr int LibraryTileSize = 100;

// The tile under point (x, y) of the tile canvas with a tiles of side a in k columns, T tiles:
// 0 when none. A point on a tile's left or top edge counts to the tile before it.
int32_t TileIndexAtPoint(int32_t a, int32_t k, int32_t T, int32_t x, int32_t y);

// The height in pixels of a thumbnail of a drawing w wide and h high, fitting a square of
// side `side`.
int32_t ThumbnailHeight(double w, double h, int32_t side);

// What a panel shows: graphic objects (tab 1) or Smart Blocks (tab 2).
enum class TilePanelKind { GraphicObjects = 1, SmartBlocks = 2 };

// Whether a drawing is of the panel's kind (a file without thumbnail gets one only then): the
// graphic-object file check, or a Smart Block's property object; tests replace it.
std::function<bool(TilePanelKind, const QString &path)> &TileFileOfKindOverride();
// The main category of the tree's chosen node (no drag in category 0).
std::function<int32_t()> &TileDragMainCategorySlot();

class LibraryTilePanel : public QFrame
{
    Q_OBJECT
public:
    LibraryTilePanel(TilePanelKind kind, QWidget *parent);
    TilePanelKind kind() const { return m_kind; }
    // Fills the tiles from the subfolders of `folder` (one level), making missing thumbnails.
    void Load(const QString &folder);
    // Lays the tiles out for the panel's width; the first row in view stays in view.
    void Layout();
    int32_t TileCount() const { return static_cast<int32_t>(m_tiles.size()); }
    int32_t Columns() const { return m_columns; }
    QWidget *canvas() const { return m_canvas; }
    QScrollBar *scrollBar() const { return m_scroll; }
    QLabel *tile(int n) const { return m_tiles.value(n - 1).Image; }
    QString tilePath(int n) const { return m_tiles.value(n - 1).Base; }
    bool filled() const { return m_filled; }
    void HoverTile(int n);
    // Starts the drag of tile n; false when none starts.
    bool PressTile(int n);
    void LeaveTiles();
    QString toolTipName() const { return m_tipName; }
    QWidget *highlight() const { return m_highlight; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Tile
    {
        QLabel *Frame = nullptr;
        QLabel *Image = nullptr;
        QString Base; // the file's path without ".vdf"
    };
    TilePanelKind m_kind;
    QWidget *m_canvas = nullptr;
    QScrollBar *m_scroll = nullptr;
    QLabel *m_label = nullptr;
    QFrame *m_highlight = nullptr;
    QList<Tile> m_tiles;
    int32_t m_columns = 0;
    bool m_filled = false;
    bool m_placed = false;
    QString m_tipName;
};

LibraryTilePanel *GraphicObjectsPanel();
LibraryTilePanel *SmartBlocksPanel();
void InstallLibraryTilePanels(QWidget *graphicObjectsParent, QWidget *smartBlocksParent);
// Fills the panel of tab 1 or 2 the first time it is shown.
void ShowLibraryTilePanel(int32_t tab);
