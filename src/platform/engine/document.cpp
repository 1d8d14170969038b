// The drawing document: tables, change tracking, spatial queries, explode, purge and
// copies between documents.
#include "platform/engine/document.h"

#include "platform/engine/documentfile.h"
#include "platform/engine/spatialindex.h"

#include <QFileInfo>

namespace engine {

namespace {

// Union that keeps boxes of no width or height (QRectF::united drops them).
void extend(QRectF &box, bool &any, const QRectF &b)
{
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

bool meets(const QRectF &a, const QRectF &b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() &&
           b.top() <= a.bottom();
}

} // namespace

Document::Document()
    : m_figures(this, nullptr), m_layers(this), m_blocks(this),
      m_textStyles(this, QStringLiteral("STANDARD")), m_dimStyles(this, QStringLiteral("Standard")),
      m_images(this), m_selections(this), m_index(std::make_unique<SpatialIndex>())
{
}

Document::~Document()
{
    m_selections.clear();
    m_changeHook = nullptr;
}

void Document::New()
{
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
    m_nextHandle = 1;
    m_defaults = DocumentDefaults();
    m_fileName.clear();
    m_fileError = 0;
    m_modified = false;
    ++m_revision;
    m_dirtyAll = true;
    notify();
}

ErrorResult Document::Open(const QString &path)
{
    Document fresh;
    ErrorResult r = DocumentFile::read(path, fresh);
    if (!r.ok()) {
        m_fileError = r.ErrorNumber;
        return r;
    }
    swapContents(fresh);
    m_fileName = path;
    m_fileError = 0;
    m_modified = false;
    ++m_revision;
    m_dirtyAll = true;
    notify();
    return r;
}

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

void Document::swapContents(Document &o)
{
    m_selections.clear();
    o.m_selections.clear();
    m_indexPending.clear();
    o.m_indexPending.clear();
    std::swap(m_figures.m_items, o.m_figures.m_items);
    m_figures.m_orderValidUpTo = o.m_figures.m_orderValidUpTo = 0;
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
    std::swap(m_handles, o.m_handles);
    std::swap(m_nextHandle, o.m_nextHandle);
    ++m_geometryRevision;
    m_index->clear();
    m_indexAll = true;
}

Layer *Document::ActiveLayer()
{
    return m_layers.Add(m_defaults.activeLayer.isEmpty() ? QStringLiteral("0")
                                                         : m_defaults.activeLayer);
}

// ------------------------------------------------------------------ change tracking

void Document::notify()
{
    if (m_changeHook)
        m_changeHook();
}

void Document::contentChanged()
{
    m_modified = true;
    ++m_revision;
    notify();
}

void Document::displayChanged()
{
    ++m_displayRevision;
    m_dirtyAll = true;
    notify();
}

void Document::styleChanged()
{
    ++m_geometryRevision;
    m_indexAll = true;
    m_dirtyAll = true;
    contentChanged();
}

void Document::blockChanged()
{
    ++m_geometryRevision;
    m_indexAll = true;
    m_dirtyAll = true;
    contentChanged();
}

void Document::figureAdded(Figure *f)
{
    // Pictures and the blocks they need live in the document's tables.
    if (auto *image = figure_cast<ImageFigure>(f); image && image->definition())
        image->m_definition = m_images.Add(image->definition());
    if (f->m_block) {
        blockChanged();
        return;
    }
    if (!f->m_indexDirty) {
        f->m_indexDirty = true;
        m_indexPending.insert(f);
    }
    contentChanged();
}

void Document::figureRemoved(Figure *f)
{
    m_selections.forget(f);
    if (f->m_block) {
        blockChanged();
        return;
    }
    if (f->m_indexed) {
        m_index->remove(f, f->m_indexedBox);
        extend(m_dirtyArea, m_dirtyAny, f->m_indexedBox);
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
    if (f->m_block) {
        if (content)
            blockChanged();
        return;
    }
    if (!f->m_indexDirty) {
        f->m_indexDirty = true;
        m_indexPending.insert(f);
    }
    if (content)
        contentChanged();
    else {
        ++m_displayRevision;
        notify();
    }
}

void Document::flushIndex() const
{
    if (m_indexAll) {
        m_index->clear();
        for (const auto &b : m_blocks)
            for (const auto &f : b->m_figures)
                f->m_boxValid = false;
        for (const auto &f : m_figures) {
            f->m_boxValid = false;
            const QRectF box = f->GetBoundingBox();
            m_index->insert(f.get(), box);
            f->m_indexedBox = box;
            f->m_indexed = true;
            f->m_indexDirty = false;
        }
        m_indexPending.clear();
        m_indexAll = false;
        return;
    }
    for (Figure *f : std::as_const(m_indexPending)) {
        if (f->m_indexed) {
            m_index->remove(f, f->m_indexedBox);
            extend(m_dirtyArea, m_dirtyAny, f->m_indexedBox);
        }
        const QRectF box = f->GetBoundingBox();
        m_index->insert(f, box);
        extend(m_dirtyArea, m_dirtyAny, box);
        f->m_indexedBox = box;
        f->m_indexed = true;
        f->m_indexDirty = false;
    }
    m_indexPending.clear();
}

QRectF Document::takeDirtyArea(bool *all)
{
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

QString Document::newHandle()
{
    QString h;
    do
        h = QString::number(m_nextHandle++, 16).toUpper();
    while (m_handles.contains(h));
    return h;
}

bool Document::isHandleUsed(const QString &handle) const
{
    return m_handles.contains(handle);
}

// ------------------------------------------------------------------ figures

std::unique_ptr<Figure> Document::CreateFigure(int kind) const
{
    auto f = engine::CreateFigure(kind);
    if (!f)
        return nullptr;
    const DocumentDefaults &d = m_defaults;
    f->m_penColor = d.penColor;
    f->m_penStyle = d.penStyle;
    f->m_penWidth = d.penWidth;
    f->m_fillColor = d.fillColor;
    f->m_fillBkColor = d.fillBkColor;
    f->m_fillMode = f->isFillable() ? d.fillMode : 0;
    f->m_hatchBlock = d.hatchBlock;
    f->m_layerName = d.activeLayer.isEmpty() ? QStringLiteral("0") : d.activeLayer;
    if (auto *t = figure_cast<TextFigure>(f.get())) {
        if (const TextStyle *style = m_textStyles.FindName(d.textStyle))
            t->applyStyle(*style);
        t->setStyleName(d.textStyle);
        t->setHeight(d.textHeight);
        t->setHorJustify(d.horJustify);
    }
    return f;
}

InsertFigure *Document::AddBlockReference(const QString &blockName, const QPointF &point,
                                          double xscale, double yscale, double rotation,
                                          int display)
{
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
    return figure_cast<InsertFigure>(AddFigure(std::move(f)));
}

Figure *Document::FindFromHandle(const QString &handle) const
{
    return m_handles.value(handle, nullptr);
}

std::vector<Figure *> Document::FiguresIn(const QRectF &area) const
{
    flushIndex();
    std::vector<Figure *> candidates;
    m_index->query(area, candidates);
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    std::vector<Figure *> result;
    for (Figure *f : candidates)
        if (meets(f->m_indexedBox, area))
            result.push_back(f);
    if (m_figures.m_orderValidUpTo < m_figures.count())
        m_figures.renumber(m_figures.m_orderValidUpTo);
    std::sort(result.begin(), result.end(),
              [](const Figure *a, const Figure *b) { return a->m_order < b->m_order; });
    return result;
}

Figure *Document::FigureAt(const QPointF &point, double tolerance, bool skipLocked) const
{
    const double t = std::max(tolerance, 0.0);
    const QRectF area(point.x() - t, point.y() - t, 2 * t, 2 * t);
    const std::vector<Figure *> found = FiguresIn(area);
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        Figure *f = *it;
        if (!f->isDrawn())
            continue;
        if (const Layer *layer = m_layers.FindName(f->m_layerName)) {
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
    if (!figure || figure->m_document != this)
        return added;
    FigureList &list = figure->m_block ? figure->m_block->Figures() : m_figures;
    std::vector<std::unique_ptr<Figure>> parts;
    if (auto *insert = figure_cast<InsertFigure>(figure)) {
        const Block *block = insert->referencedBlock();
        if (!block)
            return added; // blank or missing block: left alone
        const QTransform t = insert->blockTransform();
        for (const auto &f : block->Figures()) {
            auto copy = f->Copy();
            copy->Transform(t);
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
        if (ellipse->isFull())
            pts.removeLast();
        p->setVertexList(pts);
        p->setClosed(ellipse->isFull());
        parts.push_back(std::move(p));
    } else {
        return added;
    }
    for (auto &p : parts)
        added.push_back(list.Add(std::move(p)));
    list.Delete(figure);
    return added;
}

bool Document::DeleteFigure(Figure *figure)
{
    if (!figure || figure->m_document != this)
        return false;
    if (figure->m_block)
        return figure->m_block->Figures().Delete(figure);
    return m_figures.Delete(figure);
}

QRectF Document::Extents() const
{
    if (m_extentsRevision == m_revision && m_extentsDisplayRevision == m_displayRevision &&
        m_indexPending.isEmpty() && !m_indexAll)
        return m_extents;
    flushIndex();
    QRectF box;
    bool any = false;
    QHash<QString, bool> frozen;
    for (const auto &f : m_figures) {
        if (!f->isDrawn())
            continue;
        auto it = frozen.find(f->m_layerName);
        if (it == frozen.end()) {
            const Layer *layer = m_layers.FindName(f->m_layerName);
            it = frozen.insert(f->m_layerName, layer && layer->Frozen());
        }
        if (it.value())
            continue;
        extend(box, any, f->m_indexedBox);
    }
    m_extents = any ? box : QRectF();
    m_extentsRevision = m_revision;
    m_extentsDisplayRevision = m_displayRevision;
    return m_extents;
}

// ------------------------------------------------------------------ purge

QSet<QString> Document::usedBlockNames() const
{
    QSet<QString> used;
    std::vector<const Block *> todo;
    auto use = [&](const Figure &f) {
        if (const auto *insert = figure_cast<InsertFigure>(&f)) {
            const QString name = insert->BlockName().toLower();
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
    const QString t = table.trimmed().toUpper();
    int removed = 0;
    auto forEachFigure = [this](auto &&fn) {
        for (const auto &f : m_figures)
            fn(*f);
        for (const auto &b : m_blocks)
            for (const auto &f : b->Figures())
                fn(*f);
    };
    if (t == "BLOCKS" || t == "ALL") {
        const QSet<QString> used = usedBlockNames();
        QStringList unused;
        for (int i = BlockTable::ReservedCount; i < m_blocks.count(); ++i)
            if (!used.contains(m_blocks.item(i)->name().toLower()))
                unused << m_blocks.item(i)->name();
        for (const QString &name : unused)
            removed += m_blocks.Delete(name) ? 1 : 0;
    }
    if (t == "TEXTSTYLES" || t == "ALL") {
        QSet<QString> used;
        forEachFigure([&](const Figure &f) {
            if (const auto *text = figure_cast<TextFigure>(&f))
                used.insert(text->StyleName().toLower());
        });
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
            if (const auto *dim = figure_cast<DimensionFigure>(&f))
                used.insert(dim->StyleName().toLower());
        });
        QStringList unused;
        for (int i = 0; i < m_dimStyles.count(); ++i)
            if (!used.contains(m_dimStyles.item(i)->name().toLower()))
                unused << m_dimStyles.item(i)->name();
        for (const QString &name : unused)
            removed += m_dimStyles.Remove(name) ? 1 : 0;
    }
    if (t == "LAYERS" || t == "ALL") {
        QSet<QString> used = {QStringLiteral("0"), m_defaults.activeLayer.toLower()};
        forEachFigure([&](const Figure &f) { used.insert(f.LayerName().toLower()); });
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
            if (const auto *image = figure_cast<ImageFigure>(&f))
                used.insert(image->ImageFileName().toLower());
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
    if (Block *existing = m_blocks.FindName(blockName))
        return existing;
    const Block *from = source.Blocks().FindName(blockName);
    if (!from || from->isReserved())
        return nullptr;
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
    CopyTextStyleFrom(source, from->TextStyleName());
    return m_dimStyles.AddCopy(*from, from->name());
}

Layer *Document::CopyLayerFrom(const Document &source, const QString &name)
{
    if (Layer *existing = m_layers.FindName(name))
        return existing;
    const Layer *from = source.Layers().FindName(name);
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
    ErrorResult r = DocumentFile::read(path, loaded);
    if (!r.ok())
        return r;
    const QString name = QFileInfo(path).completeBaseName();
    if (name.isEmpty())
        return ErrorResult::badInput(
            QStringLiteral("Loading \"%1\" as a block: the file has no name.").arg(path));
    Block *block = m_blocks.Add(name);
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
