// Layers and the layer table.
#include "platform/engine/layer.h"

#include "platform/engine/document.h"

namespace engine {

// Frozen, locked and visible are display states: callers switch them for showing a
// category, exporting or counting, so they do not set the modified flag (they are saved).
void Layer::setFrozen(bool on)
{
    // Only a real change notifies the document, so setting the same value twice costs nothing.
    if (m_frozen != on) {
        m_frozen = on;
        displayChanged();
    }
}

void Layer::setLocked(bool on)
{
    if (m_locked != on) {
        m_locked = on;
        displayChanged();
    }
}

void Layer::setVisible(bool on)
{
    if (m_visible != on) {
        m_visible = on;
        displayChanged();
    }
}

// The colour is content, so it goes through changed() and marks the document modified, unlike the
// three display states.
void Layer::setPenColor(const FigureColor &color)
{
    if (!(m_color == color)) {
        m_color = color;
        changed();
    }
}

// A layer not yet in a table has no document, and the change is then only stored.
void Layer::displayChanged()
{
    if (m_document)
        m_document->displayChanged();
}

void Layer::changed()
{
    if (m_document)
        m_document->contentChanged();
}

LayerTable::LayerTable(Document *document) : m_document(document)
{
    clear();
}

Layer *LayerTable::item(int i) const
{
    return m_table.at(i);
}

Layer *LayerTable::FindName(const QString &name) const
{
    return m_table.find(name);
}

int LayerTable::indexOf(const QString &name) const
{
    return m_table.indexOf(name);
}

Layer *LayerTable::Add(const QString &name, bool *created)
{
    if (created)
        *created = false;
    if (name.isEmpty())
        return nullptr;
    if (Layer *existing = FindName(name))
        return existing;
    auto layer = std::make_unique<Layer>(name);
    // Set before append so the new layer reports its changes to the same document as the table.
    layer->m_document = m_document;
    Layer *raw = m_table.append(std::move(layer));
    if (created)
        *created = true;
    if (m_document)
        m_document->contentChanged();
    return raw;
}

bool LayerTable::Remove(const QString &name)
{
    const int i = indexOf(name);
    // This relies on clear() having put layer "0" at index 0; index 0 is refused, just like a
    // missing name.
    if (i <= 0) // absent, or layer "0"
        return false;
    m_table.removeAt(i);
    if (m_document)
        m_document->contentChanged();
    return true;
}

// Used by the constructor too, so a table always starts with layer "0" and its document link set.
void LayerTable::clear()
{
    m_table.clear();
    auto zero = std::make_unique<Layer>(QStringLiteral("0"));
    zero->m_document = m_document;
    m_table.append(std::move(zero));
}

} // namespace engine
