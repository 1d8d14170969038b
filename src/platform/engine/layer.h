// Layers of a drawing: name, frozen, locked, visible, colour; found ignoring case.
#pragma once

#include "platform/engine/enginetypes.h"
#include "platform/engine/namedtable.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

namespace engine {

class Document;

class Layer
{
public:
    explicit Layer(const QString &name) : m_name(name) {}
    const QString &name() const { return m_name; }
    // Frozen layers are not drawn, printed, exported nor caught by a crossing window.
    bool Frozen() const { return m_frozen; }
    void setFrozen(bool on);
    // Locked layers still draw; picking may skip them.
    bool Locked() const { return m_locked; }
    void setLocked(bool on);
    bool Visible() const { return m_visible; }
    void setVisible(bool on);
    const FigureColor &PenColor() const { return m_color; }
    void setPenColor(const FigureColor &color);

private:
    friend class LayerTable;
    friend class Document;
    friend class DocumentFile;
    friend class BodyReader;
    friend class BodyWriter;
    void displayChanged();
    void changed();
    QString m_name;
    bool m_frozen = false, m_locked = false, m_visible = true;
    FigureColor m_color = FigureColor::fromIndex(7);
    Document *m_document = nullptr;
};

// Layer "0" always exists and comes first.
class LayerTable
{
public:
    explicit LayerTable(Document *document);
    int count() const { return m_table.count(); }
    Layer *item(int i) const;                   // nullptr out of range
    Layer *FindName(const QString &name) const; // ignoring case
    int indexOf(const QString &name) const;     // -1 when absent
    // Adds a thawed layer, or returns the existing one of that name (ignoring case);
    // `created` tells which. nullptr for an empty name.
    Layer *Add(const QString &name, bool *created = nullptr);
    // Layer "0" cannot be removed; figures keep their layer name.
    bool Remove(const QString &name);
    void clear(); // back to layer "0" only
    auto begin() const { return m_table.begin(); }
    auto end() const { return m_table.end(); }

private:
    friend class DocumentFile;
    friend class BodyReader;
    friend class BodyWriter;
    friend class Document;
    Document *m_document;
    NamedTable<std::unique_ptr<Layer>> m_table;
};

} // namespace engine
