// Blocks and the block table with its two reserved leading entries.
#include "platform/engine/block.h"

#include "platform/engine/document.h"
#include "platform/engine/figures.h"

namespace engine {

namespace {
// Order sets position: the first name lands at index 0 and the second at index 1, which
// ReservedCount and FindNamePosition rely on.
const char *const ReservedNames[BlockTable::ReservedCount] = {"*Model_Space", "*Paper_Space"};
}

Block::Block(Document *document, const QString &name)
    : m_name(name), m_document(document), m_figures(document, this)
{
}

void Block::setBasePoint(const QPointF &p)
{
    // Setting the same point returns before any change notice, so a no-op bumps no revision and
    // dirties no references.
    if (m_base == p)
        return;
    m_base = p;
    if (m_document)
        m_document->blockChanged(this);
}

QRectF Block::GetBoundingBox() const
{
    // Cached until any block content or style changes anywhere in the document.
    const quint64 stamp = m_document ? m_document->m_geometryRevision : ~quint64(0) - 1;
    // The cache is used only with a document. A block without one measures its figures again on
    // every call.
    if (m_document && stamp == m_boxStamp)
        return m_boxCache;
    QRectF box;
    bool any = false;
    for (const auto &f : m_figures) {
        // Each figure's own box is marked stale, so references inside re-measure the blocks they
        // draw. The cache here is dropped only when the document's geometry revision moves.
        f->m_boxValid = false;
        if (!f->isDrawn())
            continue;
        // A reference to a missing block shows nothing.
        if (const auto *insert = figure_cast<InsertFigure>(f.get());
            insert && !insert->referencedBlock())
            continue;
        const QRectF b = f->GetBoundingBox();
        box = any ? box.united(b) : b;
        if (any && (b.width() == 0 || b.height() == 0)) {
            // united() skips boxes of no size; take their corners by hand.
            box.setLeft(std::min(box.left(), b.left()));
            box.setTop(std::min(box.top(), b.top()));
            box.setRight(std::max(box.right(), b.right()));
            box.setBottom(std::max(box.bottom(), b.bottom()));
        }
        // `any` stays false for an empty or wholly hidden block, which leaves `box` as a default
        // QRectF.
        any = true;
    }
    m_boxCache = box;
    m_boxStamp = stamp;
    return box;
}

void Block::KeepOnlyLayer(const QString &layerName)
{
    // Walking from the end means RemoveAt never shifts an index that is not yet visited.
    for (int i = m_figures.count() - 1; i >= 0; --i)
        if (m_figures.item(i)->LayerName().compare(layerName, Qt::CaseInsensitive) != 0)
            m_figures.RemoveAt(i);
}

BlockTable::BlockTable(Document *document) : m_document(document)
{
    clear();
}

Block *BlockTable::item(int i) const
{
    return m_table.at(i);
}

Block *BlockTable::FindName(const QString &name) const
{
    return m_table.find(name);
}

int BlockTable::FindNamePosition(const QString &name) const
{
    const int i = m_table.indexOf(name);
    // Reserved and absent names both give 0, so callers read 0 as "no program block".
    return i >= ReservedCount ? i : 0;
}

Block *BlockTable::Add(const QString &name, const QPointF &base, bool *created)
{
    if (created)
        *created = false;
    if (name.isEmpty())
        return nullptr;
    if (Block *existing = FindName(name))
        return existing;
    // For a name already in the table the given base is ignored.
    auto block = std::make_unique<Block>(m_document, name);
    // The field is set directly because setBasePoint would send a per-block notice; one table-wide
    // blockChanged follows instead.
    block->m_base = base;
    Block *raw = m_table.append(std::move(block));
    if (created)
        *created = true;
    if (m_document)
        m_document->blockChanged();
    return raw;
}

bool BlockTable::Rename(const QString &oldName, const QString &newName)
{
    Block *b = FindName(oldName);
    if (!b || b->m_reserved || newName.isEmpty())
        return false;
    Block *other = FindName(newName);
    if (other && other != b)
        return false;
    const QString before = b->m_name;
    b->m_name = newName;
    m_table.renamed(before, b);
    // Under the new name, references inside the block that use that name resolve to the block
    // itself. For example, block "A" holding a reference to a missing "B" loops once renamed "B",
    // so the old name and table key are put back.
    if (m_document && m_document->blockContainsItself(*b)) {
        b->m_name = before;
        m_table.renamed(newName, b);
        return false;
    }
    if (m_document)
        m_document->blockChanged();
    return true;
}

bool BlockTable::Delete(const QString &name)
{
    Block *b = FindName(name);
    if (!b || b->m_reserved)
        return false;
    std::unique_ptr<Block> gone = m_table.removeAt(m_table.indexOf(name));
    // The figures are cleared while `gone` still owns the block, which is destroyed at scope end.
    gone->m_figures.clear();
    if (m_document)
        m_document->blockChanged();
    return true;
}

void BlockTable::clear()
{
    for (auto &b : m_table)
        b->m_figures.clear();
    m_table.clear();
    for (const char *name : ReservedNames) {
        // clear() also runs in the constructor, so every table begins with the two reserved blocks
        // and they come back after each clear.
        auto block = std::make_unique<Block>(m_document, QString::fromLatin1(name));
        block->m_reserved = true;
        m_table.append(std::move(block));
    }
}

bool BlockTable::isUsed(const QString &name) const
{
    if (!m_document)
        return false;
    // usedBlockNames holds lowered names, so the lookup is lowered too. Without a document no name
    // counts as used.
    return m_document->usedBlockNames().contains(name.toLower());
}

} // namespace engine
