// A drawing document: figures in draw order, layers, blocks, text and dimension styles,
// images, named selections, palette, current defaults and the modified flag. Plain data:
// it needs no window, and any number of documents may exist at once.
#pragma once

#include "platform/engine/block.h"
#include "platform/engine/figurelist.h"
#include "platform/engine/figures.h"
#include "platform/engine/handletable.h"
#include "platform/engine/imagetable.h"
#include "platform/engine/layer.h"
#include "platform/engine/palette.h"
#include "platform/engine/selection.h"
#include "platform/engine/styles.h"
#include "platform/errorresult.h"

#include <QRectF>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class SpatialIndex;
class Document;

// What one change notification carries. A batch of changes (beginChange/endChange) comes
// as one notification whose area covers all of them.
struct DocumentChange
{
    // Old and new boxes of the figures added, removed or changed; meaningful when `hasArea`
    // (a horizontal line gives an area of no height, which is still an area).
    QRectF area;
    bool hasArea = false;
    // Everything must be redrawn: layer states, styles, a newly opened file.
    bool all = false;
    // Content changed (else display only: highlight, grips, layer visibility).
    bool content = false;
};

// A listener's membership in a document's change signal; leaving (disconnect() or the
// destructor) means it is never called again. It may outlive the document.
class ChangeConnection
{
public:
    ChangeConnection() = default;
    ~ChangeConnection() { disconnect(); }
    ChangeConnection(ChangeConnection &&other) noexcept : m_slot(std::move(other.m_slot)) {}
    ChangeConnection &operator=(ChangeConnection &&other) noexcept;
    ChangeConnection(const ChangeConnection &) = delete;
    ChangeConnection &operator=(const ChangeConnection &) = delete;
    void disconnect();
    bool connected() const { return !m_slot.expired(); }

private:
    friend class Document;
    struct Slot;
    std::weak_ptr<Slot> m_slot;
};

// The document's snap: while on, the views' cursor point and event coordinates land on the
// lattice of `spacing` turned by `angle` (radians) about `base`. Display state only:
// switching it never sets the modified flag and is not saved.
struct SnapSettings
{
    bool on = false;
    QPointF spacing{1, 1};
    QPointF base;
    double angle = 0;
    friend bool operator==(const SnapSettings &, const SnapSettings &) = default;
};

// Values new figures take when made through Document::CreateFigure.
struct DocumentDefaults
{
    FigureColor penColor = FigureColor::byLayer();
    int penStyle = 0;
    double penWidth = 0;
    FigureColor fillColor = FigureColor::byLayer();
    FigureColor fillBkColor = FigureColor::byLayer();
    int fillMode = 0;
    QString hatchBlock;
    QString textStyle = QStringLiteral("STANDARD");
    double textHeight = 0.2;
    int horJustify = 0;
    QString activeLayer = QStringLiteral("0");
    friend bool operator==(const DocumentDefaults &, const DocumentDefaults &) = default;
};

class Document
{
public:
    Document();
    ~Document();
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    // --- Life cycle and files ----------------------------------------------------------
    // Empties figures, blocks, styles, layers, images and selections; not modified.
    void New();
    // Reads a drawing file into a fresh document and takes it over only when the whole
    // file was read; on failure this document is unchanged. Never writes the file.
    // Success clears the modified flag. FileErrorCode() keeps the engine code.
    ErrorResult Open(const QString &path);
    // Writes through a temporary file renamed over the target, so a failed save leaves
    // the old file. `format` is the caller's format value (100 projects, 307 library
    // drawings); both write the same full format. Success clears the modified flag.
    ErrorResult Save(const QString &path, int format = 100);
    // Exchanges the whole contents (figures, tables, handles, defaults) with `other`; both
    // documents' selections are emptied and both tell their listeners of a full change. Lets a
    // routine that works on one shared document run on another and hand it back.
    void SwapContentsWith(Document &other);
    // The engine code (FileError) of the last open or save; 0 after success.
    int FileErrorCode() const { return m_fileError; }
    const QString &FileName() const { return m_fileName; }

    // --- Modified flag: set by content changes only; the program may also write it ------
    bool modified() const { return m_modified; }
    void setModified(bool on) { m_modified = on; }

    // --- Tables ------------------------------------------------------------------------
    FigureList &Figures() { return m_figures; }
    const FigureList &Figures() const { return m_figures; }
    LayerTable &Layers() { return m_layers; }
    const LayerTable &Layers() const { return m_layers; }
    BlockTable &Blocks() { return m_blocks; }
    const BlockTable &Blocks() const { return m_blocks; }
    TextStyleTable &TextStyles() { return m_textStyles; }
    const TextStyleTable &TextStyles() const { return m_textStyles; }
    DimStyleTable &DimStyles() { return m_dimStyles; }
    const DimStyleTable &DimStyles() const { return m_dimStyles; }
    ImageTable &Images() { return m_images; }
    const ImageTable &Images() const { return m_images; }
    SelectionList &Selections() { return m_selections; }
    Palette &palette() { return m_palette; } // display only: never sets the modified flag
    const Palette &palette() const { return m_palette; }
    DocumentDefaults &defaults() { return m_defaults; }
    const DocumentDefaults &defaults() const { return m_defaults; }
    Layer *ActiveLayer(); // the layer new figures go onto (made when missing)

    // --- Snap (display state: no modified flag, no revision) ------------------------------
    const SnapSettings &snap() const { return m_snap; }
    void setSnap(const SnapSettings &snap) { m_snap = snap; }
    // The point snapped to the lattice when snap is on with usable values, else unchanged.
    QPointF SnapPoint(const QPointF &point) const;

    // --- Figures -----------------------------------------------------------------------
    // A detached figure of a factory kind carrying the current defaults and active layer.
    std::unique_ptr<Figure> CreateFigure(int kind) const;
    // Appends to the figure list (shortcut for Figures().Add).
    Figure *AddFigure(std::unique_ptr<Figure> figure) { return m_figures.Add(std::move(figure)); }
    Figure *FindFromHandle(const QString &handle) const;
    // Appends a reference to a block (made with the current defaults); `display` is the
    // display state. Nullptr when the name is blank.
    InsertFigure *AddBlockReference(const QString &blockName, const QPointF &point,
                                    double xscale = 1, double yscale = 1, double rotation = 0,
                                    int display = DisplayState::Drawn);
    // Topmost drawn figure (highest in the draw order) within `tolerance` of the point;
    // hidden figures and frozen layers are skipped, and locked layers when
    // `skipLocked`. Filled figures are hit anywhere inside.
    Figure *FigureAt(const QPointF &point, double tolerance, bool skipLocked = false) const;
    // Every figure whose bounding box meets `area`, in draw order.
    std::vector<Figure *> FiguresIn(const QRectF &area) const;
    // Replaces an insert by the figures of its block, appended at the end in block order
    // with new handles (nested inserts stay inserts). Returns the new figures; an insert
    // with a blank or missing block is left alone (empty result).
    std::vector<Figure *> Explode(Figure *figure);
    // The figures Explode would put in the figure's place, made but not added: a caller that
    // breaks up many figures adds the parts and deletes the originals in one pass.
    std::vector<std::unique_ptr<Figure>> ExplodedParts(const Figure *figure) const;
    // Deletes a figure from the figure list or from its block.
    bool DeleteFigure(Figure *figure);
    // Deletes many figures (of the figure list or of blocks) in one pass over each list,
    // as one change. Figures of other documents are skipped. Returns how many went.
    int DeleteFigures(const std::vector<Figure *> &figures);
    // Takes figures of the figure list out (not destroyed) in one pass, as one change:
    // each comes with its handle and its draw-order index before the call, in draw order,
    // ready for InsertFigures. Figures not in the figure list are skipped.
    std::vector<PlacedFigure> TakeFigures(const std::vector<Figure *> &figures);
    // Puts figures into the figure list in one pass, as one change: each at its index in
    // the resulting draw order, with its handle when that is free (else a new one).
    // Returns the figures placed, in the order given.
    std::vector<Figure *> InsertFigures(std::vector<PlacedFigure> figures);
    // Puts the figure list in the given draw order (each of its figures once), as one change;
    // false, with nothing changed, otherwise.
    bool ReorderFigures(const std::vector<Figure *> &order) { return m_figures.Reorder(order); }
    // Re-creates a figure from its record at its old draw-order place in its list (the
    // figure list or its block), with its old handle when that is free. Nullptr, with
    // `error` set, when the block is missing, the data is damaged, or the figure would
    // make its block contain itself. (Bodies in figurerecord.cpp.)
    Figure *RestoreFigure(const FigureRecord &record, ErrorResult *error = nullptr);

    // --- Nested blocks (bodies in blocknesting.cpp) --------------------------------------
    // True when a reference to `referenced` placed in `block` would make the block
    // contain itself, directly or through other blocks.
    bool blockWouldContainItself(const Block &block, const QString &referenced) const;
    bool blockContainsItself(const Block &block) const;
    // Refuses a block that contains itself, nesting deeper than 64 levels, or a block
    // drawing more than `maxExpanded` figures with its references expanded.
    ErrorResult checkBlockNesting(qint64 maxExpanded) const;

    // --- Extents -----------------------------------------------------------------------
    // Box of every drawn figure on a thawed layer; empty for an empty drawing.
    QRectF Extents() const;

    // --- Purge: removes entries nothing uses ----------------------------------------------
    // "TEXTSTYLES", "DIMSTYLES", "BLOCKS", "IMAGES", "LAYERS" or "ALL" (all of them).
    // Returns how many entries were removed.
    int Purge(const QString &table);

    // --- Merge from another document ---------------------------------------------------
    // A copy of a figure of another document appended here with a new handle; the
    // blocks, styles, layer and image it needs come along when missing here.
    Figure *CopyFigureFrom(const Figure &source);
    // Copies a block with the blocks it nests and their styles and images; an existing
    // block of that name is kept. Returns the block here.
    Block *CopyBlockFrom(const Document &source, const QString &blockName);
    TextStyle *CopyTextStyleFrom(const Document &source, const QString &name);
    DimStyle *CopyDimStyleFrom(const Document &source, const QString &name);
    Layer *CopyLayerFrom(const Document &source, const QString &name);
    std::shared_ptr<ImageDefinition> CopyImageFrom(const Document &source, const QString &fileName);
    // Reads a drawing file and makes it a block named after the file's base name: its
    // figures (keeping their layers), nested blocks, styles and images come along.
    ErrorResult LoadFileAsBlock(const QString &path, Block **block = nullptr);

    // --- Changes -------------------------------------------------------------------------
    // Between beginChange() and the matching endChange() (they nest) changes are gathered
    // and the listeners hear them once, at the outermost endChange().
    void beginChange() { ++m_batchDepth; }
    void endChange();
    // Any number of listeners: each hears every change (or batch) after it happened. A
    // listener runs inside setters, so it must only take note (schedule a repaint, mark
    // a panel stale) and not change the document. It listens while the connection lives.
    using ChangeListener = std::function<void(const DocumentChange &)>;
    [[nodiscard]] ChangeConnection connectChange(ChangeListener listener);
    // The area touched since the last notification or call, for callers without a
    // listener: union of the old and new boxes of changed, added and removed figures.
    // `all` is set when everything must be redrawn.
    QRectF takeDirtyArea(bool *all);
    // Counts content changes; display changes count in displayRevision().
    quint64 revision() const { return m_revision; }
    quint64 displayRevision() const { return m_displayRevision; }
    // Changes with block contents and styles: what cached geometry of figures depends on.
    quint64 geometryRevision() const { return m_geometryRevision; }

    // A new handle, unique in this document.
    QString newHandle();
    bool isHandleUsed(const QString &handle) const;
    // A new handle's number, unique in this document.
    quint64 newHandleNumber();

private:
    friend class Figure;
    friend class FigureList;
    friend class Layer;
    friend class LayerTable;
    friend class TextStyle;
    friend class DimStyle;
    template <class> friend class StyleTable;
    friend class BlockTable;
    friend class Block;
    friend class ImageTable;
    friend class DocumentFile;
    friend class BodyReader;
    friend class BodyWriter;

    void contentChanged();
    void displayChanged();
    void styleChanged(); // text or dimension style: boxes of texts and dimensions change
    void blockChanged(); // the block table: every reference's box may change
    // A block's content: the references to it (and to blocks nesting it) are indexed
    // anew at the next query, and nothing else.
    void blockChanged(const Block *block);
    void notify(bool content);
    void emitChange();
    void markIndexPending(Figure *f) const;
    void noteReference(Figure *f, bool present) const;
    void rebuildReferences() const;
    void resolveBlockChanges() const;
    void removeListener(const ChangeConnection::Slot *slot);
    QSet<QString> usedBlockNames() const; // lower-case, nested uses included
    void bringDependencies(const Figure &source);
    void figureChanged(Figure *figure, bool content);
    void drawOrderChanged(); // many figures at once: everything is drawn anew
    void figureAdded(Figure *figure);
    void figureRemoved(Figure *figure);
    void flushIndex() const;
    friend class ChangeConnection;
    void swapContents(Document &other);

    FigureList m_figures;
    LayerTable m_layers;
    BlockTable m_blocks;
    TextStyleTable m_textStyles;
    DimStyleTable m_dimStyles;
    ImageTable m_images;
    SelectionList m_selections;
    Palette m_palette;
    DocumentDefaults m_defaults;
    SnapSettings m_snap;
    std::unique_ptr<SpatialIndex> m_index;
    mutable QSet<Figure *> m_indexPending; // figures whose box changed since the last query
    mutable bool m_indexAll = true;        // rebuild the whole index at the next query
    // Block references by the lower-case name of their block (in the figure list and in
    // blocks), valid while the index is not waiting for a full rebuild.
    mutable QHash<QString, QSet<Figure *>> m_references;
    mutable QHash<const Figure *, QString> m_referenceName;
    mutable QSet<QString> m_blocksPending; // lower-case names of blocks changed since
    mutable bool m_blocksAllPending = false;
    mutable QRectF m_dirtyArea;
    mutable bool m_dirtyAny = false; // m_dirtyArea holds something (a line's box may be flat)
    mutable bool m_dirtyAll = true;
    mutable QRectF m_extents;
    mutable quint64 m_extentsRevision = ~quint64(0), m_extentsDisplayRevision = 0;
    HandleTable m_handles; // every figure, in the list and in blocks
    quint64 m_nextHandle = 1;
    bool m_modified = false;
    int m_fileError = 0;
    QString m_fileName;
    std::vector<std::shared_ptr<ChangeConnection::Slot>> m_listeners;
    int m_batchDepth = 0;
    bool m_changePending = false, m_pendingContent = false;
    quint64 m_revision = 0, m_displayRevision = 0;
    quint64 m_geometryRevision = 0; // block contents and styles, for cached block boxes
};

// Gathers the changes of its lifetime into one notification (beginChange/endChange).
class ChangeBatch
{
public:
    explicit ChangeBatch(Document *document) : m_document(document)
    {
        if (m_document)
            m_document->beginChange();
    }
    ~ChangeBatch()
    {
        if (m_document)
            m_document->endChange();
    }
    ChangeBatch(const ChangeBatch &) = delete;
    ChangeBatch &operator=(const ChangeBatch &) = delete;

private:
    Document *m_document;
};

} // namespace engine
