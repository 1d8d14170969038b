// Named selections and the selection list.
#include "platform/engine/selection.h"

#include "platform/engine/document.h"

#include <optional>

namespace engine {

namespace {
bool listHas(const QStringList &list, const QString &value)
{
    for (const QString &s : list)
        if (s.compare(value, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
} // namespace

bool SelectionFilter::admits(const Figure &figure) const
{
    if (!layerNames.isEmpty() && !listHas(layerNames, figure.LayerName()))
        return false;
    if (!typeNames.isEmpty() && !listHas(typeNames, figure.Type()))
        return false;
    return true;
}

Selection::~Selection()
{
    RemoveAll();
}

const std::vector<Figure *> &Selection::items() const
{
    if (m_removed.isEmpty())
        return m_items;
    if (m_removed.size() <= 8) {
        // A few figures left: find each, as a single removal always did.
        for (const Figure *f : std::as_const(m_removed))
            m_items.erase(std::find(m_items.begin(), m_items.end(), f));
    } else {
        std::erase_if(m_items, [this](const Figure *f) { return m_removed.contains(f); });
    }
    m_removed.clear();
    return m_items;
}

Figure *Selection::item(int i) const
{
    return i >= 0 && i < count() ? items()[size_t(i)] : nullptr;
}

bool Selection::AddItem(Figure *figure)
{
    if (!figure || m_set.contains(figure))
        return false;
    // A figure that left and comes back (or a new one at a freed figure's address) must not
    // stand twice in the order.
    if (m_removed.contains(figure))
        items();
    m_items.push_back(figure);
    m_set.insert(figure);
    ++figure->m_inSelections;
    return true;
}

bool Selection::RemoveItem(Figure *figure)
{
    if (!m_set.remove(figure))
        return false;
    m_removed.insert(figure);
    --figure->m_inSelections;
    return true;
}

void Selection::RemoveAll()
{
    for (Figure *f : items())
        --f->m_inSelections;
    m_items.clear();
    m_set.clear();
}

void Selection::Select(const SelectionFilter &filter)
{
    RemoveAll();
    if (!m_document)
        return;
    // Figures share their layer names' strings (a layer's name, a file's texts read once):
    // the answer for the last string and the last kind seen is reused instead of comparing
    // names again for each of thousands of figures.
    const QChar *lastLayer = nullptr;
    qsizetype lastLayerSize = -1;
    std::optional<ObjectKind> lastKind;
    bool layerAdmitted = false, typeAdmitted = false;
    for (const auto &f : m_document->Figures()) {
        if (!filter.layerNames.isEmpty()) {
            const QString &layer = f->LayerName();
            if (layer.constData() != lastLayer || layer.size() != lastLayerSize) {
                lastLayer = layer.constData();
                lastLayerSize = layer.size();
                layerAdmitted = listHas(filter.layerNames, layer);
            }
            if (!layerAdmitted)
                continue;
        }
        if (!filter.typeNames.isEmpty()) {
            if (f->kind() != lastKind) {
                lastKind = f->kind();
                typeAdmitted = listHas(filter.typeNames, f->Type());
            }
            if (!typeAdmitted)
                continue;
        }
        AddItem(f.get());
    }
}

void Selection::SelectCrossing(const QRectF &window)
{
    RemoveAll();
    if (!m_document)
        return;
    const QRectF w = window.normalized();
    const std::vector<Figure *> found = m_document->FiguresIn(w);
    m_set.reserve(qsizetype(found.size()));
    m_items.reserve(found.size());
    // Figures of a layer share its name's text: the layer is looked up when the text changes.
    const QString *lastLayer = nullptr;
    bool frozen = false;
    for (Figure *f : found) {
        if (!f->isDrawn())
            continue;
        if (&f->LayerName() != lastLayer) {
            lastLayer = &f->LayerName();
            const Layer *layer = m_document->Layers().FindName(*lastLayer);
            frozen = layer && layer->Frozen();
        }
        if (!frozen)
            AddItem(f);
    }
}

void Selection::SelectAll()
{
    RemoveAll();
    if (!m_document)
        return;
    for (const auto &f : m_document->Figures())
        AddItem(f.get());
}

QRectF Selection::GetBoundingBox() const
{
    QRectF box;
    bool any = false;
    for (const Figure *f : items()) {
        const QRectF b = f->GetBoundingBox();
        if (!any)
            box = b;
        else {
            box.setLeft(std::min(box.left(), b.left()));
            box.setTop(std::min(box.top(), b.top()));
            box.setRight(std::max(box.right(), b.right()));
            box.setBottom(std::max(box.bottom(), b.bottom()));
        }
        any = true;
    }
    return box;
}

// Each of these changes every figure of the selection as one change: the listeners hear it
// once, with the boxes of the figures touched, rather than once per figure.
void Selection::Transform(const QTransform &matrix)
{
    ChangeBatch batch(m_document);
    for (Figure *f : items())
        f->Transform(matrix);
}

void Selection::Move(const QPointF &from, const QPointF &to)
{
    ChangeBatch batch(m_document);
    for (Figure *f : items())
        f->Move(from, to);
}

void Selection::Rotate(double radians, const QPointF &centre)
{
    ChangeBatch batch(m_document);
    for (Figure *f : items())
        f->Rotate(radians, centre);
}

void Selection::SetHighLight(int state)
{
    ChangeBatch batch(m_document);
    for (Figure *f : items())
        f->setHighLight(state);
}

void Selection::SetShowGrips(bool on)
{
    ChangeBatch batch(m_document);
    for (Figure *f : items())
        f->setShowGrips(on);
}

Selection *SelectionList::item(int i) const
{
    return i >= 0 && i < count() ? m_items[size_t(i)].get() : nullptr;
}

Selection *SelectionList::FindName(const QString &name) const
{
    return m_byName.value(name.toLower(), nullptr);
}

Selection *SelectionList::Add(const QString &name)
{
    if (Selection *s = FindName(name))
        return s;
    auto s = std::make_unique<Selection>(m_document, name);
    Selection *raw = s.get();
    m_items.push_back(std::move(s));
    m_byName.insert(name.toLower(), raw);
    return raw;
}

Selection *SelectionList::Add(const QString &name, const SelectionFilter &filter)
{
    Selection *s = Add(name);
    s->Select(filter);
    return s;
}

bool SelectionList::Remove(const QString &name)
{
    Selection *s = FindName(name);
    if (!s)
        return false;
    m_byName.remove(name.toLower());
    m_items.erase(
        std::find_if(m_items.begin(), m_items.end(), [s](const auto &p) { return p.get() == s; }));
    return true;
}

void SelectionList::clear()
{
    m_items.clear();
    m_byName.clear();
}

void SelectionList::forget(const Figure *figure)
{
    // Most figures are in no selection: no walk over the (possibly many) selections.
    if (figure->m_inSelections == 0)
        return;
    for (auto &s : m_items) {
        if (s->m_set.contains(figure))
            s->RemoveItem(const_cast<Figure *>(figure));
        if (figure->m_inSelections == 0)
            break;
    }
}

} // namespace engine
