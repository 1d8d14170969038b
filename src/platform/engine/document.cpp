// The drawing document: tables, change tracking, spatial queries, explode, purge and
// copies between documents.
#include "platform/engine/document.h"

#include "platform/engine/documentfile.h"
#include "platform/engine/spatialindex.h"

#include <QFileInfo>
#include <atomic>
#include <cmath>

namespace engine {

// A listener's place in a document's list; the document owns it, connections watch it.
struct ChangeConnection::Slot
{
    // Set to nullptr by the document's destructor, so disconnect() no longer calls into it.
    Document *document;
    Document::ChangeListener listener;
    // Cleared by disconnect and by the destructor. emitChange skips inactive slots that are still
    // held in its copy.
    bool active = true;
};

namespace {

// Union that keeps boxes of no width or height (QRectF::united drops them).
void extend(QRectF &box, bool &any, const QRectF &b)
{
    // The first box is taken as it is, so the empty starting QRectF never pulls the union toward
    // its origin.
    if (!any) {
        box = b;
        any = true;
        return;
    }
    box.setLeft(std::min(box.left(), b.left()));
    box.setTop(std::min(box.top(), b.top()));
    box.setRight(std::max(box.right(), b.right()));
    box.setBottom(std::max(box.bottom(), b.bottom()));
}

} // namespace

Document::Document()
    : m_figures(this, nullptr), m_layers(this), m_blocks(this),
      m_textStyles(this, QStringLiteral("STANDARD")), m_dimStyles(this, QStringLiteral("Standard")),
      m_images(this), m_selections(this), m_index(std::make_unique<SpatialIndex>())
{
    // Each document counts its geometry revisions in its own range, so that a figure's
    // cached geometry never matches a later document that took the same address.
    static std::atomic<quint64> documents{0};
    // Example: the third document made starts at 2 << 32 = 8589934592. Its own increments stay in
    // that range for up to 2^32 geometry changes.
    m_geometryRevision = documents.fetch_add(1) << 32;
}

Document::~Document()
{
    // Selections are cleared first, while the figures they point to still exist.
    m_selections.clear();
    // Connections may outlive the document. With the document pointer gone and the slot inactive,
    // their later disconnect() only drops the slot.
    for (auto &slot : m_listeners) {
        slot->active = false;
        slot->document = nullptr;
    }
    m_listeners.clear();
}

void Document::New()
{
    // The batch holds back the notice from notify(true) until the batch ends, so listeners hear
    // once after everything is reset.
    ChangeBatch batch(this);
    m_indexAll = true; // no piecewise re-indexing while everything goes
    m_references.clear();
    m_referenceName.clear();
    m_blocksPending.clear();
    m_selections.clear();
    m_figures.clear();
    m_blocks.clear();
    m_layers.clear();
    m_textStyles.clear();
    m_dimStyles.clear();
    m_images.clear();
    m_handles.clear();
    m_indexPending.clear();
    m_index->clear();
    m_indexAll = true;
    // Handle numbering restarts; newHandleNumber skips 0.
    m_nextHandle = 1;
    m_defaults = DocumentDefaults();
    m_fileName.clear();
    m_fileError = 0;
    m_modified = false;
    ++m_revision;
    m_dirtyAll = true;
    // Because this runs inside the batch, this only marks a change as pending; it is sent when
    // `batch` closes.
    notify(true);
}

ErrorResult Document::Open(const QString &path)
{
    Document fresh;
    // The file is read into a separate document first, so a failed read leaves the current
    // contents untouched and records only the error number.
    ErrorResult r = DocumentFile::read(path, fresh);
    if (!r.ok()) {
        m_fileError = r.ErrorNumber;
        return r;
    }
    // After the swap, `fresh` holds the old contents and destroys them on return.
    swapContents(fresh);
    m_fileName = path;
    m_fileError = 0;
    m_modified = false;
    ++m_revision;
    m_dirtyAll = true;
    notify(true);
    return r;
}

// The second argument is not used.
ErrorResult Document::Save(const QString &path, int)
{
    ErrorResult r = DocumentFile::write(*this, path);
    m_fileError = r.ok() ? 0 : r.ErrorNumber;
    if (r.ok()) {
        m_fileName = path;
        m_modified = false;
    }
    return r;
}

void Document::SwapContentsWith(Document &other)
{
    if (&other == this)
        return;
    swapContents(other);
    // Both sides get a revision bump and a full-redraw notice, since each now shows different
    // contents.
    for (Document *d : {this, &other}) {
        ++d->m_revision;
        d->m_dirtyAll = true;
        d->notify(true);
    }
}

void Document::swapContents(Document &o)
{
    // Selections and pending index entries hold raw figure pointers, so they are dropped on both
    // sides before the lists change owners.
    m_selections.clear();
    o.m_selections.clear();
    m_indexPending.clear();
    o.m_indexPending.clear();
    std::swap(m_figures.m_items, o.m_figures.m_items);
    // The draw-order numbers no longer match the lists, so renumbering starts from 0 on both
    // sides.
    m_figures.m_orderValidUpTo = o.m_figures.m_orderValidUpTo = 0;
    // Every moved figure, block, layer and style gets its back pointer reset to the document that
    // now owns it.
    for (auto &f : m_figures.m_items) {
        f->m_document = this;
        f->m_indexed = f->m_indexDirty = false;
    }
    for (auto &f : o.m_figures.m_items)
        f->m_document = &o;
    m_blocks.m_table.swap(o.m_blocks.m_table);
    for (Document *d : {this, &o})
        for (auto &b : d->m_blocks) {
            b->m_document = d;
            b->m_figures.m_document = d;
            for (auto &f : b->m_figures.m_items)
                f->m_document = d;
        }
    m_layers.m_table.swap(o.m_layers.m_table);
    for (Document *d : {this, &o})
        for (auto &l : d->m_layers)
            l->m_document = d;
    m_textStyles.m_table.swap(o.m_textStyles.m_table);
    m_dimStyles.m_table.swap(o.m_dimStyles.m_table);
    for (Document *d : {this, &o}) {
        for (auto &s : d->m_textStyles)
            s->m_document = d;
        for (auto &s : d->m_dimStyles)
            s->m_document = d;
    }
    m_images.m_table.swap(o.m_images.m_table);
    std::swap(m_palette, o.m_palette);
    std::swap(m_defaults, o.m_defaults);
    m_handles.swap(o.m_handles);
    std::swap(m_nextHandle, o.m_nextHandle);
    // Both geometry revisions move, so cached block boxes stamped with the old value are measured
    // again.
    ++m_geometryRevision;
    ++o.m_geometryRevision;
    m_index->clear();
    m_indexAll = true;
    // Reference maps are cleared. flushIndex rebuilds this side's map in the full build that
    // m_indexAll asks for.
    for (Document *d : {this, &o}) {
        d->m_references.clear();
        d->m_referenceName.clear();
        d->m_blocksPending.clear();
        d->m_blocksAllPending = false;
    }
}

QPointF Document::SnapPoint(const QPointF &point) const
{
    const SnapSettings &s = m_snap;
    // `!(x > 0)` also rejects NaN spacing. Any non-finite input returns the point unchanged rather
    // than a NaN.
    if (!s.on || !(s.spacing.x() > 0) || !(s.spacing.y() > 0) || !std::isfinite(s.spacing.x()) ||
        !std::isfinite(s.spacing.y()) || !std::isfinite(s.angle) || !std::isfinite(s.base.x()) ||
        !std::isfinite(s.base.y()) || !std::isfinite(point.x()) || !std::isfinite(point.y()))
        return point;
    // Into the lattice's frame, round, and back.
    const double c = std::cos(s.angle), sn = std::sin(s.angle);
    const QPointF d = point - s.base;
    const double u = d.x() * c + d.y() * sn, v = -d.x() * sn + d.y() * c;
    // Example: base (0,0), angle 0, spacing (10,10) and point (14,26) give u=14, v=26, rounded to
    // (10,30), which is the result.
    const double su = std::round(u / s.spacing.x()) * s.spacing.x();
    const double sv = std::round(v / s.spacing.y()) * s.spacing.y();
    return s.base + QPointF(su * c - sv * sn, su * sn + sv * c);
}

Layer *Document::ActiveLayer()
{
    // Add returns the existing layer or creates it, so asking for the active layer may add it. An
    // empty setting means layer "0".
    return m_layers.Add(m_defaults.activeLayer.isEmpty() ? QStringLiteral("0")
                                                         : m_defaults.activeLayer);
}

// ------------------------------------------------------------------ change tracking

ChangeConnection &ChangeConnection::operator=(ChangeConnection &&other) noexcept
{
    // The connection's own slot is let go first, so a moved-over connection never leaves a
    // listener attached.
    if (this != &other) {
        disconnect();
        m_slot = std::move(other.m_slot);
    }
    return *this;
}

void ChangeConnection::disconnect()
{
    // lock() fails once every owner of the slot is gone. The flag is cleared before removal, so a
    // running emitChange skips this slot.
    if (auto slot = m_slot.lock()) {
        slot->active = false;
        if (slot->document)
            slot->document->removeListener(slot.get());
    }
    m_slot.reset();
}

ChangeConnection Document::connectChange(ChangeListener listener)
{
    ChangeConnection connection;
    // An empty listener gets an empty connection and is never stored.
    if (!listener)
        return connection;
    // Inside an open batch the gathered state is kept, because the batch's pending notice still
    // needs it.
    if (m_listeners.empty() && m_batchDepth == 0) {
        // A first listener has nothing drawn yet: what gathered before is no news to it.
        m_dirtyArea = QRectF();
        m_dirtyAny = false;
        m_dirtyAll = false;
    }
    auto slot = std::make_shared<ChangeConnection::Slot>();
    slot->document = this;
    slot->listener = std::move(listener);
    m_listeners.push_back(slot);
    connection.m_slot = slot;
    return connection;
}

void Document::removeListener(const ChangeConnection::Slot *slot)
{
    // Removes every slot stored at that address.
    std::erase_if(m_listeners, [slot](const auto &s) { return s.get() == slot; });
}

void Document::endChange()
{
    if (m_batchDepth == 0)
        return; // unbalanced: nothing to close
    // Only the outermost batch's close sends the notice, and only when something arrived inside
    // it.
    if (--m_batchDepth == 0 && m_changePending)
        emitChange();
}

void Document::notify(bool content)
{
    m_changePending = true;
    // The content flag is sticky: one content notice in a batch makes the whole batched notice a
    // content change.
    m_pendingContent = m_pendingContent || content;
    if (m_batchDepth == 0)
        emitChange();
}

void Document::emitChange()
{
    // Loops because listeners may change the document. Their notices only set m_changePending
    // while m_batchDepth is raised, and they are sent in the next round.
    while (m_changePending) {
        m_changePending = false;
        // With no listeners, the area is not cleared, so takeDirtyArea still gets it.
        if (m_listeners.empty()) {
            // The area keeps gathering for takeDirtyArea().
            m_pendingContent = false;
            return;
        }
        DocumentChange change;
        change.content = m_pendingContent;
        m_pendingContent = false;
        // Before the index is built there are no old boxes to tell: everything.
        change.all = m_dirtyAll || m_indexAll;
        if (!change.all) {
            flushIndex(); // the old and new boxes of what changed
            change.area = m_dirtyArea;
            change.hasArea = m_dirtyAny;
        }
        m_dirtyArea = QRectF();
        m_dirtyAny = false;
        m_dirtyAll = false;
        // Listeners may leave (or be destroyed) while others run: a copy keeps the slots
        // alive, the flag skips those gone. Changes a listener makes come in a later round.
        const auto listeners = m_listeners;
        // Raising the depth turns notify calls from listeners into pending flags instead of nested
        // emits.
        ++m_batchDepth;
        for (const auto &slot : listeners)
            if (slot->active)
                slot->listener(change);
        --m_batchDepth;
    }
}

void Document::contentChanged()
{
    m_modified = true;
    ++m_revision;
    notify(true);
}

// A display-only change leaves m_modified and m_revision alone; it bumps the display revision and
// asks for a full redraw.
void Document::displayChanged()
{
    ++m_displayRevision;
    m_dirtyAll = true;
    notify(false);
}

void Document::styleChanged()
{
    // Styles affect the geometry of many figures at once, so the whole index is rebuilt instead of
    // being updated figure by figure.
    ++m_geometryRevision;
    m_indexAll = true;
    m_dirtyAll = true;
    contentChanged();
}

void Document::blockChanged()
{
    // The block table (a block added, renamed, deleted or moved): every reference.
    ++m_geometryRevision;
    m_blocksAllPending = true;
    contentChanged();
}

void Document::blockChanged(const Block *block)
{
    // Keys are lowered to match m_references. When a full rebuild or all-blocks pass is already
    // pending, the name adds nothing.
    ++m_geometryRevision;
    if (!m_indexAll && !m_blocksAllPending)
        m_blocksPending.insert(block->name().toLower());
    contentChanged();
}

void Document::markIndexPending(Figure *f) const
{
    // While the whole index waits to be built (a new or newly read drawing, one never asked
    // where its figures are), no figure is noted: the build takes them all.
    if (m_indexAll)
        return;
    // m_indexDirty keeps a figure from entering the pending set twice.
    if (!f->m_indexDirty) {
        f->m_indexDirty = true;
        m_indexPending.insert(f);
    }
}

void Document::noteReference(Figure *f, bool present) const
{
    // Every change of every figure passes here: the kind answers before a cast would.
    if (f->kind() != ObjectKind::Insert)
        return;
    const auto *insert = figure_cast<InsertFigure>(f);
    if (!insert)
        return;
    // Two maps are kept in step: figure to lowered block name, and name to the set of references
    // using it.
    auto it = m_referenceName.find(f);
    if (present) {
        const QString name = insert->BlockName().toLower();
        // When a reference now names another block, it moves from the old name's set to the new
        // one.
        if (it != m_referenceName.end()) {
            if (it.value() == name)
                return;
            m_references[it.value()].remove(f);
            it.value() = name;
        } else {
            m_referenceName.insert(f, name);
        }
        m_references[name].insert(f);
        return;
    }
    // A figure never noted has nothing to remove. Emptied sets are erased so the name no longer
    // lists references.
    if (it == m_referenceName.end())
        return;
    auto refs = m_references.find(it.value());
    if (refs != m_references.end()) {
        refs->remove(f);
        if (refs->isEmpty())
            m_references.erase(refs);
    }
    m_referenceName.erase(it);
}

void Document::rebuildReferences() const
{
    m_references.clear();
    m_referenceName.clear();
    for (const auto &f : m_figures)
        noteReference(f.get(), true);
    for (int i = 0; i < m_blocks.count(); ++i)
        for (const auto &f : m_blocks.item(i)->m_figures)
            noteReference(f.get(), true);
}

void Document::resolveBlockChanges() const
{
    // Every reference's box goes stale. Only top-level ones are re-indexed, because block figures
    // are not in the index.
    if (m_blocksAllPending) {
        for (auto it = m_references.cbegin(); it != m_references.cend(); ++it)
            for (Figure *ref : it.value()) {
                ref->m_boxValid = false;
                if (!ref->m_block)
                    markIndexPending(ref);
            }
        m_blocksAllPending = false;
        m_blocksPending.clear();
        return;
    }
    // References to a changed block change, and so do blocks holding such references,
    // up to the references in the figure list. Each block is walked once.
    QSet<QString> seen;
    std::vector<QString> todo(m_blocksPending.cbegin(), m_blocksPending.cend());
    m_blocksPending.clear();
    while (!todo.empty()) {
        const QString name = std::move(todo.back());
        todo.pop_back();
        if (seen.contains(name))
            continue;
        seen.insert(name);
        const auto it = m_references.constFind(name);
        if (it == m_references.cend())
            continue;
        // Example: block A changed, B holds a reference to A, and a top-level figure references B.
        // "a" stales the reference in B and pushes "b"; "b" marks the top-level reference for
        // re-indexing.
        for (Figure *ref : it.value()) {
            ref->m_boxValid = false;
            if (ref->m_block)
                todo.push_back(ref->m_block->name().toLower());
            else
                markIndexPending(ref);
        }
    }
}

void Document::figureAdded(Figure *f)
{
    // Pictures and the blocks they need live in the document's tables.
    if (auto *image = figure_cast<ImageFigure>(f); image && image->definition())
        image->m_definition = m_images.Add(image->definition());
    noteReference(f, true);
    // A figure inside a block is not indexed by itself. The block change reaches every reference
    // that draws it.
    if (f->m_block) {
        blockChanged(f->m_block);
        return;
    }
    markIndexPending(f);
    contentChanged();
}

void Document::figureRemoved(Figure *f)
{
    m_selections.forget(f);
    noteReference(f, false);
    if (f->m_block) {
        blockChanged(f->m_block);
        return;
    }
    if (f->m_indexed) {
        QRectF old;
        // The old indexed box joins the dirty area, so listeners repaint where the figure was.
        if (m_index->remove(f, &old))
            extend(m_dirtyArea, m_dirtyAny, old);
        f->m_indexed = false;
    }
    if (f->m_indexDirty) {
        m_indexPending.remove(f);
        f->m_indexDirty = false;
    }
    contentChanged();
}

void Document::figureChanged(Figure *f, bool content)
{
    if (content)
        noteReference(f, true); // a reference may name another block now
    // Display-only changes to a block's figures send nothing; only content changes reach the
    // references.
    if (f->m_block) {
        if (content)
            blockChanged(f->m_block);
        return;
    }
    markIndexPending(f);
    if (content)
        contentChanged();
    else {
        // A top-level display change bumps the display revision (which Extents compares) without
        // marking the drawing modified.
        ++m_displayRevision;
        notify(false);
    }
}

void Document::drawOrderChanged()
{
    // Draw order changes no box, so only a full redraw shows it.
    m_dirtyAll = true;
    contentChanged();
}

void Document::flushIndex() const
{
    if (m_indexAll) {
        m_index->clear();
        // Block figures' boxes are staled as well, so references measure their blocks afresh as
        // they are inserted.
        for (const auto &b : m_blocks)
            for (const auto &f : b->m_figures)
                f->m_boxValid = false;
        for (const auto &f : m_figures) {
            f->m_boxValid = false;
            const QRectF box = f->GetBoundingBox();
            m_index->insert(f.get(), box);
            f->m_indexed = true;
            f->m_indexDirty = false;
        }
        m_indexPending.clear();
        // The reference maps are rebuilt here, since a full build follows clears and swaps that
        // emptied them.
        rebuildReferences();
        m_blocksPending.clear();
        m_blocksAllPending = false;
        m_indexAll = false;
        return;
    }
    // Block changes are resolved first, because they add references to m_indexPending.
    if (m_blocksAllPending || !m_blocksPending.isEmpty())
        resolveBlockChanges();
    for (Figure *f : std::as_const(m_indexPending)) {
        QRectF old;
        // Both the old and the new box go into the dirty area, covering a figure that moved away
        // and where it went.
        if (f->m_indexed && m_index->remove(f, &old))
            extend(m_dirtyArea, m_dirtyAny, old);
        const QRectF box = f->GetBoundingBox();
        m_index->insert(f, box);
        extend(m_dirtyArea, m_dirtyAny, box);
        f->m_indexed = true;
        f->m_indexDirty = false;
    }
    m_indexPending.clear();
}

QRectF Document::takeDirtyArea(bool *all)
{
    // For callers without a listener: the index is flushed so the area holds the latest boxes,
    // then everything gathered is handed over and reset.
    flushIndex();
    if (all)
        *all = m_dirtyAll;
    const QRectF area = m_dirtyArea;
    m_dirtyArea = QRectF();
    m_dirtyAny = false;
    m_dirtyAll = false;
    return area;
}

// ------------------------------------------------------------------ handles

quint64 Document::newHandleNumber()
{
    // Numbers are handed out in rising order. Zero and numbers already registered are skipped, so
    // a handle read from a file is never issued again.
    quint64 h;
    do
        h = m_nextHandle++;
    while (h == 0 || m_handles.containsNumber(h));
    return h;
}

QString Document::newHandle()
{
    return handleText(newHandleNumber());
}

bool Document::isHandleUsed(const QString &handle) const
{
    return m_handles.contains(handle);
}

// ------------------------------------------------------------------ figures

std::unique_ptr<Figure> Document::CreateFigure(int kind) const
{
    auto f = engine::CreateFigure(kind);
    // An unknown kind gives nullptr.
    if (!f)
        return nullptr;
    const DocumentDefaults &d = m_defaults;
    f->m_penColor = d.penColor;
    f->m_penStyle = d.penStyle;
    f->m_penWidth = d.penWidth;
    f->m_fillColor = d.fillColor;
    // Only fillable kinds take the default fill mode; the others get 0.
    f->m_fillMode = f->isFillable() ? d.fillMode : 0;
    // The rare part is written only when the defaults differ from what rare() reports.
    if (!(d.fillBkColor == f->rare().fillBkColor) || d.hatchBlock != f->rare().hatchBlock) {
        f->rareForWrite().fillBkColor = d.fillBkColor;
        f->m_rare->hatchBlock = d.hatchBlock;
    }
    f->m_layerName = sharedLayerName(d.activeLayer.isEmpty() ? QStringLiteral("0") : d.activeLayer);
    if (auto *t = figure_cast<TextFigure>(f.get())) {
        if (const TextStyle *style = m_textStyles.FindName(d.textStyle))
            t->applyStyle(*style);
        t->setStyleName(d.textStyle);
        // Height and justification are set after the style is applied, so the document defaults
        // win over the style's values.
        t->setHeight(d.textHeight);
        t->setHorJustify(d.horJustify);
    }
    return f;
}

InsertFigure *Document::AddBlockReference(const QString &blockName, const QPointF &point,
                                          double xscale, double yscale, double rotation,
                                          int display)
{
    // A blank name adds nothing and returns nullptr.
    if (blockName.trimmed().isEmpty())
        return nullptr;
    auto f = CreateFigure(int(ObjectKind::Insert));
    auto *insert = figure_cast<InsertFigure>(f.get());
    insert->setBlockName(blockName);
    insert->setInsertionPoint(point);
    insert->setXscale(xscale);
    insert->setYscale(yscale);
    insert->setRotation(rotation);
    insert->setHighLight(display);
    // The result is the cast of what AddFigure returns.
    return figure_cast<InsertFigure>(AddFigure(std::move(f)));
}

Figure *Document::FindFromHandle(const QString &handle) const
{
    return m_handles.find(handle);
}

std::vector<Figure *> Document::FiguresIn(const QRectF &area) const
{
    std::vector<Figure *> result;
    if (m_indexAll && !m_index->skippedOnce()) {
        // A drawing just read or rebuilt may be asked once only (a page of a file exported, a
        // count): walking the list finds the same figures, in draw order, for less than
        // building the index for every figure would cost. A second query builds it.
        m_index->noteSkipped();
        // The area is normalised, so a rectangle given with its corners swapped still matches.
        const QRectF a(
            QPointF(std::min(area.left(), area.right()), std::min(area.top(), area.bottom())),
            QPointF(std::max(area.left(), area.right()), std::max(area.top(), area.bottom())));
        // Boxes as the index build takes them: references measure their blocks anew.
        for (const auto &b : m_blocks)
            for (const auto &f : b->m_figures)
                f->m_boxValid = false;
        for (const auto &f : m_figures) {
            f->m_boxValid = false;
            if (SpatialIndex::meets(f->GetBoundingBox(), a))
                result.push_back(f.get());
        }
        return result;
    }
    flushIndex();
    m_index->query(area, result); // each figure once, its indexed box meeting the area
    // Order numbers past m_orderValidUpTo are stale after inserts and removals. They are refreshed
    // before sorting, so the result comes back in draw order.
    if (m_figures.m_orderValidUpTo < m_figures.count())
        m_figures.renumber(m_figures.m_orderValidUpTo);
    std::sort(result.begin(), result.end(),
              [](const Figure *a, const Figure *b) { return a->m_order < b->m_order; });
    return result;
}

Figure *Document::FigureAt(const QPointF &point, double tolerance, bool skipLocked) const
{
    // A negative tolerance is clamped to 0, which leaves an exact hit test at the point.
    const double t = std::max(tolerance, 0.0);
    const QRectF area(point.x() - t, point.y() - t, 2 * t, 2 * t);
    const std::vector<Figure *> found = FiguresIn(area);
    // Walking from the end tries the topmost drawn figure first. Figures on a layer missing from
    // the table are still hit.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        Figure *f = *it;
        if (!f->isDrawn())
            continue;
        if (const Layer *layer = m_layers.FindName(*f->m_layerName)) {
            if (layer->Frozen() || (skipLocked && layer->Locked()))
                continue;
        }
        if (f->hitTest(point, t))
            return f;
    }
    return nullptr;
}

std::vector<Figure *> Document::Explode(Figure *figure)
{
    std::vector<Figure *> added;
    // A figure from another document, or a null pointer, gives an empty result.
    if (!figure || figure->m_document != this)
        return added;
    FigureList &list = figure->m_block ? figure->m_block->Figures() : m_figures;
    const auto *insert = figure_cast<InsertFigure>(figure);
    if (insert ? !insert->referencedBlock()
               : !figure_cast<DimensionFigure>(figure) && !figure_cast<PolylineFigure>(figure) &&
                     !figure_cast<EllipseFigure>(figure))
        return added; // blank or missing block, or a kind that does not break up: left alone
    std::vector<std::unique_ptr<Figure>> parts = ExplodedParts(figure);
    ChangeBatch batch(this);
    // Parts go into the list the figure came from, so a figure exploded inside a block stays in
    // that block. The original is deleted after its parts are added, and the batch sends one
    // notice.
    for (auto &p : parts)
        added.push_back(list.Add(std::move(p)));
    list.Delete(figure);
    return added;
}

std::vector<std::unique_ptr<Figure>> Document::ExplodedParts(const Figure *figure) const
{
    std::vector<std::unique_ptr<Figure>> parts;
    if (!figure || figure->m_document != this)
        return parts;
    if (auto *insert = figure_cast<InsertFigure>(figure)) {
        const Block *block = insert->referencedBlock();
        if (!block)
            return parts; // blank or missing block: left alone
        const QTransform t = insert->blockTransform();
        // Pens are sized in block units: the parts keep the width the reference drew them with.
        const double penScale = std::sqrt(std::abs(t.determinant()));
        for (const auto &f : block->Figures()) {
            auto copy = f->Copy();
            copy->Transform(t);
            copy->setPenWidth(copy->PenWidth() * penScale);
            // A "by block" pen takes the reference's pen colour, which explode can no longer hand
            // down.
            if (copy->PenColor().isByBlock())
                copy->setPenColor(insert->PenColor());
            parts.push_back(std::move(copy));
        }
    } else if (auto *dim = figure_cast<DimensionFigure>(figure)) {
        parts = dim->explodeParts();
    } else if (auto *poly = figure_cast<PolylineFigure>(figure)) {
        parts = poly->explodeSegments();
    } else if (auto *ellipse = figure_cast<EllipseFigure>(figure)) {
        auto p = std::make_unique<PolylineFigure>();
        p->copyCommonFrom(*ellipse);
        QPolygonF pts = ellipse->sample(50);
        // A full ellipse's last sample repeats its first, so it is dropped and the polyline is
        // closed instead.
        if (ellipse->isFull())
            pts.removeLast();
        p->setVertexList(pts);
        p->setClosed(ellipse->isFull());
        parts.push_back(std::move(p));
    }
    return parts;
}

bool Document::DeleteFigure(Figure *figure)
{
    if (!figure || figure->m_document != this)
        return false;
    if (figure->m_block)
        return figure->m_block->Figures().Delete(figure);
    return m_figures.Delete(figure);
}

int Document::DeleteFigures(const std::vector<Figure *> &figures)
{
    // One bulk take per list the figures belong to.
    std::vector<Figure *> top;
    QHash<Block *, std::vector<Figure *>> inBlocks;
    for (Figure *f : figures) {
        // Null pointers and figures of other documents are skipped. The count returned covers only
        // figures actually taken.
        if (!f || f->m_document != this)
            continue;
        if (f->m_block)
            inBlocks[f->m_block].push_back(f);
        else
            top.push_back(f);
    }
    ChangeBatch batch(this);
    int removed = int(m_figures.TakeMany(top).size());
    for (auto it = inBlocks.begin(); it != inBlocks.end(); ++it)
        removed += int(it.key()->Figures().TakeMany(it.value()).size());
    return removed;
}

std::vector<PlacedFigure> Document::TakeFigures(const std::vector<Figure *> &figures)
{
    // Only the top-level figure list is searched; figures inside blocks are not taken.
    return m_figures.TakeMany(figures);
}

std::vector<Figure *> Document::InsertFigures(std::vector<PlacedFigure> figures)
{
    return m_figures.InsertMany(std::move(figures));
}

QRectF Document::Extents() const
{
    // The cached box is reused only when neither revision moved and no index work is pending.
    if (m_extentsRevision == m_revision && m_extentsDisplayRevision == m_displayRevision &&
        m_indexPending.isEmpty() && !m_indexAll)
        return m_extents;
    flushIndex();
    QRectF box;
    bool any = false;
    // Frozen state is looked up once per layer name. A figure on a layer missing from the table is
    // counted.
    QHash<QString, bool> frozen;
    for (const auto &f : m_figures) {
        if (!f->isDrawn())
            continue;
        auto it = frozen.find(*f->m_layerName);
        if (it == frozen.end()) {
            const Layer *layer = m_layers.FindName(*f->m_layerName);
            it = frozen.insert(*f->m_layerName, layer && layer->Frozen());
        }
        if (it.value())
            continue;
        extend(box, any, f->GetBoundingBox()); // the indexed box: the index is up to date
    }
    m_extents = any ? box : QRectF();
    m_extentsRevision = m_revision;
    m_extentsDisplayRevision = m_displayRevision;
    return m_extents;
}

// ------------------------------------------------------------------ purge

QSet<QString> Document::usedBlockNames() const
{
    // Use starts from top-level figures only, so blocks referenced only by unused blocks stay
    // unused. Names of missing blocks are included, lowered.
    QSet<QString> used;
    std::vector<const Block *> todo;
    auto use = [&](const Figure &f) {
        if (f.kind() == ObjectKind::Insert) {
            const QString name = static_cast<const InsertFigure &>(f).BlockName().toLower();
            if (!used.contains(name)) {
                used.insert(name);
                if (const Block *b = m_blocks.FindName(name))
                    todo.push_back(b);
            }
        }
    };
    for (const auto &f : m_figures)
        use(*f);
    while (!todo.empty()) {
        const Block *b = todo.back();
        todo.pop_back();
        for (const auto &f : b->Figures())
            use(*f);
    }
    return used;
}

int Document::Purge(const QString &table)
{
    // The table name is trimmed and compared in upper case. "ALL" runs every section in order, and
    // an unknown name removes nothing.
    const QString t = table.trimmed().toUpper();
    int removed = 0;
    ChangeBatch batch(this);
    auto forEachFigure = [this](auto &&fn) {
        for (const auto &f : m_figures)
            fn(*f);
        for (const auto &b : m_blocks)
            for (const auto &f : b->Figures())
                fn(*f);
    };
    // Blocks go first: their figures then no longer keep text styles, dimension styles, layers or
    // images alive in the later sections.
    if (t == "BLOCKS" || t == "ALL") {
        const QSet<QString> used = usedBlockNames();
        QStringList unused;
        // Reserved entries are never considered. Names are gathered before deleting, so removals
        // do not shift the indexes being walked.
        for (int i = BlockTable::ReservedCount; i < m_blocks.count(); ++i)
            if (!used.contains(m_blocks.item(i)->name().toLower()))
                unused << m_blocks.item(i)->name();
        for (const QString &name : unused)
            removed += m_blocks.Delete(name) ? 1 : 0;
    }
    if (t == "TEXTSTYLES" || t == "ALL") {
        QSet<QString> used;
        forEachFigure([&](const Figure &f) {
            if (f.kind() == ObjectKind::Text)
                used.insert(static_cast<const TextFigure &>(f).StyleName().toLower());
        });
        // A text style named by any dimension style, or by the defaults, is kept.
        for (int i = 0; i < m_dimStyles.count(); ++i)
            used.insert(m_dimStyles.item(i)->TextStyleName().toLower());
        used.insert(m_defaults.textStyle.toLower());
        QStringList unused;
        for (int i = 0; i < m_textStyles.count(); ++i)
            if (!used.contains(m_textStyles.item(i)->name().toLower()))
                unused << m_textStyles.item(i)->name();
        for (const QString &name : unused)
            removed += m_textStyles.Remove(name) ? 1 : 0;
    }
    if (t == "DIMSTYLES" || t == "ALL") {
        QSet<QString> used;
        forEachFigure([&](const Figure &f) {
            if (f.kind() == ObjectKind::Dimension)
                used.insert(static_cast<const DimensionFigure &>(f).StyleName().toLower());
        });
        QStringList unused;
        for (int i = 0; i < m_dimStyles.count(); ++i)
            if (!used.contains(m_dimStyles.item(i)->name().toLower()))
                unused << m_dimStyles.item(i)->name();
        for (const QString &name : unused)
            removed += m_dimStyles.Remove(name) ? 1 : 0;
    }
    if (t == "LAYERS" || t == "ALL") {
        // Layer "0" and the active layer are always kept.
        QSet<QString> used = {QStringLiteral("0"), m_defaults.activeLayer.toLower()};
        // Figures share their layer's name text: each name is lowered once, not per figure.
        QSet<const QString *> names;
        const QString *last = nullptr;
        forEachFigure([&](const Figure &f) {
            if (f.m_layerName != last)
                names.insert(last = f.m_layerName);
        });
        for (const QString *name : std::as_const(names))
            used.insert(name->toLower());
        QStringList unused;
        for (int i = 0; i < m_layers.count(); ++i)
            if (!used.contains(m_layers.item(i)->name().toLower()))
                unused << m_layers.item(i)->name();
        for (const QString &name : unused)
            removed += m_layers.Remove(name) ? 1 : 0;
    }
    if (t == "IMAGES" || t == "ALL") {
        QSet<QString> used;
        forEachFigure([&](const Figure &f) {
            if (f.kind() == ObjectKind::Image)
                used.insert(static_cast<const ImageFigure &>(f).ImageFileName().toLower());
        });
        QStringList unused;
        for (int i = 0; i < m_images.count(); ++i)
            if (!used.contains(m_images.item(i)->name().toLower()))
                unused << m_images.item(i)->name();
        for (const QString &name : unused)
            removed += m_images.Remove(name) ? 1 : 0;
    }
    return removed;
}

// ------------------------------------------------------------------ merge

void Document::bringDependencies(const Figure &f)
{
    const Document *source = f.document();
    // Figures that are already in this document, or in no document, need nothing brought.
    if (!source || source == this)
        return;
    CopyLayerFrom(*source, f.LayerName());
    if (const auto *text = figure_cast<TextFigure>(&f))
        CopyTextStyleFrom(*source, text->StyleName());
    else if (const auto *dim = figure_cast<DimensionFigure>(&f))
        CopyDimStyleFrom(*source, dim->StyleName());
    else if (const auto *insert = figure_cast<InsertFigure>(&f))
        CopyBlockFrom(*source, insert->BlockName());
    else if (const auto *image = figure_cast<ImageFigure>(&f))
        CopyImageFrom(*source, image->ImageFileName());
}

Figure *Document::CopyFigureFrom(const Figure &source)
{
    bringDependencies(source);
    return m_figures.Add(source.Copy());
}

Block *Document::CopyBlockFrom(const Document &source, const QString &blockName)
{
    // A block of the same name here is returned as it is; its contents are not compared with the
    // source's.
    if (Block *existing = m_blocks.FindName(blockName))
        return existing;
    const Block *from = source.Blocks().FindName(blockName);
    // Reserved blocks are never copied.
    if (!from || from->isReserved())
        return nullptr;
    ChangeBatch batch(this);
    // Made before its figures come, so that a block nesting itself ends here.
    Block *block = m_blocks.Add(from->name(), from->BasePoint());
    for (const auto &f : from->Figures()) {
        bringDependencies(*f);
        block->Figures().Add(f->Copy());
    }
    return block;
}

TextStyle *Document::CopyTextStyleFrom(const Document &source, const QString &name)
{
    if (TextStyle *existing = m_textStyles.FindName(name))
        return existing;
    const TextStyle *from = source.TextStyles().FindName(name);
    return from ? m_textStyles.AddCopy(*from, from->name()) : nullptr;
}

DimStyle *Document::CopyDimStyleFrom(const Document &source, const QString &name)
{
    if (DimStyle *existing = m_dimStyles.FindName(name))
        return existing;
    const DimStyle *from = source.DimStyles().FindName(name);
    if (!from)
        return nullptr;
    // The dimension style's text style comes first, so the copy finds it here.
    CopyTextStyleFrom(source, from->TextStyleName());
    return m_dimStyles.AddCopy(*from, from->name());
}

Layer *Document::CopyLayerFrom(const Document &source, const QString &name)
{
    if (Layer *existing = m_layers.FindName(name))
        return existing;
    const Layer *from = source.Layers().FindName(name);
    // A layer missing from the source is still created here, under the asked name, with default
    // settings.
    Layer *layer = m_layers.Add(from ? from->name() : name);
    if (from && layer) {
        layer->m_frozen = from->m_frozen;
        layer->m_locked = from->m_locked;
        layer->m_visible = from->m_visible;
        layer->m_color = from->m_color;
    }
    return layer;
}

std::shared_ptr<ImageDefinition> Document::CopyImageFrom(const Document &source,
                                                         const QString &fileName)
{
    if (auto existing = m_images.FindName(fileName))
        return existing;
    auto from = source.Images().FindName(fileName);
    return from ? m_images.Add(from) : nullptr; // definitions never change: shared
}

ErrorResult Document::LoadFileAsBlock(const QString &path, Block **result)
{
    if (result)
        *result = nullptr;
    Document loaded;
    // A failed read returns before anything in this document changes.
    ErrorResult r = DocumentFile::read(path, loaded);
    if (!r.ok())
        return r;
    // Example: a file "door.left.dat" becomes the block "door.left".
    const QString name = QFileInfo(path).completeBaseName();
    if (name.isEmpty())
        return ErrorResult::badInput(
            QStringLiteral("Loading \"%1\" as a block: the file has no name.").arg(path));
    ChangeBatch batch(this);
    Block *block = m_blocks.Add(name);
    // Add returns an existing block of that name, which may be one of the reserved ones.
    if (block->isReserved())
        return ErrorResult::badInput(
            QStringLiteral("Loading \"%1\" as a block: the name is reserved.").arg(path));
    block->Figures().clear(); // a reload replaces the old content; references stay
    for (const auto &f : loaded.Figures()) {
        bringDependencies(*f);
        block->Figures().Add(f->Copy());
    }
    if (result)
        *result = block;
    return ErrorResult::success();
}

} // namespace engine
