// Blocks (named groups of figures placed by block references) and the block table,
// which starts with two reserved entries that the program skips.
#pragma once

#include "platform/engine/figurelist.h"
#include "platform/engine/namedtable.h"

#include <QHash>
#include <QPointF>
#include <QString>
#include <memory>
#include <vector>

namespace engine {

class Document;

class Block
{
public:
    Block(Document *document, const QString &name);
    const QString &name() const { return m_name; }
    QPointF BasePoint() const { return m_base; }
    void setBasePoint(const QPointF &p);
    FigureList &Figures() { return m_figures; }
    const FigureList &Figures() const { return m_figures; }
    // Box of the block's figures in block coordinates (empty for an empty block).
    QRectF GetBoundingBox() const;
    // Deletes every figure not on `layerName` (ignoring case).
    void KeepOnlyLayer(const QString &layerName);
    Document *document() const { return m_document; }
    bool isReserved() const { return m_reserved; }

private:
    friend class BlockTable;
    friend class DocumentFile;
    friend class BodyReader;
    friend class BodyWriter;
    friend class Document;
    QString m_name;
    QPointF m_base;
    Document *m_document;
    FigureList m_figures;
    bool m_reserved = false;
    mutable QRectF m_boxCache;
    mutable quint64 m_boxStamp = ~quint64(0);
};

class BlockTable
{
public:
    static constexpr int ReservedCount = 2; // program blocks start at index 2
    explicit BlockTable(Document *document);
    int count() const { return m_table.count(); }
    Block *item(int i) const; // nullptr out of range
    Block *last() const { return m_table.at(count() - 1); }
    Block *FindName(const QString &name) const; // ignoring case; reserved entries too
    // Position of a program block by name; 0 when absent (0 is a reserved entry).
    int FindNamePosition(const QString &name) const;
    // A new empty block, or the existing one of that name (`created` false).
    // nullptr for an empty name.
    Block *Add(const QString &name, const QPointF &base = {}, bool *created = nullptr);
    // False when the name is taken, or when the new name would make the block contain
    // itself (through references to that name inside it).
    bool Rename(const QString &oldName, const QString &newName);
    bool Delete(const QString &name); // reserved blocks cannot be deleted
    void clear();                     // back to the reserved entries
    // True when a block reference in the document or in another used block names it.
    bool isUsed(const QString &name) const;
    auto begin() const { return m_table.begin(); }
    auto end() const { return m_table.end(); }

private:
    friend class Document;
    friend class DocumentFile;
    Document *m_document;
    NamedTable<std::unique_ptr<Block>> m_table;
};

} // namespace engine
