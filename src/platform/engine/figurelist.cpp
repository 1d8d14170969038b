// The owning, ordered figure list of a document or a block.
#include "platform/engine/figurelist.h"

#include "platform/engine/document.h"

#include <QHash>

namespace engine {

FigureList::FigureList(Document *document, Block *block) : m_document(document), m_block(block) {}

FigureList::~FigureList()
{
    // Figures die with the list; they must not call back into a document being destroyed.
    for (auto &f : m_items) {
        f->m_document = nullptr;
        f->m_block = nullptr;
    }
}

Figure *FigureList::item(int i) const
{
    return i >= 0 && i < count() ? m_items[size_t(i)].get() : nullptr;
}

void FigureList::renumber(int from) const
{
    for (int i = from; i < count(); ++i)
        m_items[size_t(i)]->m_order = i;
    m_orderValidUpTo = count();
}

int FigureList::indexOf(const Figure *figure) const
{
    if (!figure || figure->m_document != m_document || figure->m_block != m_block)
        return -1;
    if (m_orderValidUpTo < count())
        renumber(m_orderValidUpTo);
    const int i = figure->m_order;
    return i >= 0 && i < count() && m_items[size_t(i)].get() == figure ? i : -1;
}

int FigureList::indexOfHandle(const QString &handle) const
{
    return indexOf(FindFromHandle(handle));
}

Figure *FigureList::FindFromHandle(const QString &handle) const
{
    if (m_document) {
        Figure *f = m_document->m_handles.find(handle);
        return f && f->m_block == m_block ? f : nullptr;
    }
    for (const auto &f : m_items)
        if (f->handle() == handle)
            return f.get();
    return nullptr;
}

void FigureList::attach(Figure *f)
{
    f->m_document = m_document;
    f->m_block = m_block;
    if (m_document) {
        if (f->m_handle != 0 ? m_document->m_handles.containsNumber(f->m_handle)
                             : !f->hasHandle() || m_document->isHandleUsed(f->handle())) {
            f->setHandle(QString());
            f->m_handle = m_document->newHandleNumber();
        }
        m_document->m_handles.insert(f);
    }
    f->m_boxValid = false;
    if (m_document)
        m_document->figureAdded(f);
}

void FigureList::detach(Figure *f)
{
    if (m_document) {
        m_document->figureRemoved(f);
        m_document->m_handles.remove(f);
    }
    f->m_document = nullptr;
    f->m_block = nullptr;
}

Figure *FigureList::Add(std::unique_ptr<Figure> figure)
{
    if (!figure || !mayHold(*figure))
        return nullptr;
    Figure *raw = figure.get();
    m_items.push_back(std::move(figure));
    if (m_orderValidUpTo == count() - 1) {
        raw->m_order = count() - 1;
        m_orderValidUpTo = count();
    }
    attach(raw);
    return raw;
}

Figure *FigureList::Insert(int index, std::unique_ptr<Figure> figure)
{
    if (!figure || !mayHold(*figure))
        return nullptr;
    index = std::clamp(index, 0, count());
    Figure *raw = figure.get();
    m_items.insert(m_items.begin() + index, std::move(figure));
    m_orderValidUpTo = std::min(m_orderValidUpTo, index);
    attach(raw);
    return raw;
}

std::unique_ptr<Figure> FigureList::Take(Figure *figure)
{
    const int i = indexOf(figure);
    if (i < 0)
        return nullptr;
    std::unique_ptr<Figure> taken = std::move(m_items[size_t(i)]);
    m_items.erase(m_items.begin() + i);
    m_orderValidUpTo = std::min(m_orderValidUpTo, i);
    detach(taken.get());
    return taken;
}

bool FigureList::Delete(Figure *figure)
{
    return Take(figure) != nullptr;
}

bool FigureList::RemoveAt(int index)
{
    return Delete(item(index));
}

void FigureList::clear()
{
    if (m_items.empty())
        return;
    ChangeBatch batch(m_document);
    // Detached one by one so that selections and the index forget them.
    for (auto &f : m_items)
        detach(f.get());
    m_items.clear();
    m_orderValidUpTo = 0;
}

std::vector<PlacedFigure> FigureList::TakeMany(const std::vector<Figure *> &figures)
{
    std::vector<int> at;
    at.reserve(figures.size());
    for (Figure *f : figures)
        if (const int i = indexOf(f); i >= 0)
            at.push_back(i);
    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end()), at.end());
    std::vector<PlacedFigure> taken;
    if (at.empty())
        return taken;
    taken.reserve(at.size());
    for (int i : at)
        taken.push_back({std::move(m_items[size_t(i)]), QString(), i});
    m_items.erase(std::remove_if(m_items.begin() + at.front(), m_items.end(),
                                 [](const std::unique_ptr<Figure> &p) { return !p; }),
                  m_items.end());
    // The figures behind are numbered anew when a place is next asked for, not here: taking
    // and putting back a few figures of a large drawing touches only those.
    m_orderValidUpTo = std::min(m_orderValidUpTo, at.front());
    ChangeBatch batch(m_document);
    for (PlacedFigure &p : taken) {
        detach(p.figure.get());
        p.handle = p.figure->handle();
    }
    return taken;
}

std::vector<Figure *> FigureList::InsertMany(std::vector<PlacedFigure> figures)
{
    std::erase_if(figures, [](const PlacedFigure &p) { return !p.figure; });
    std::vector<Figure *> placed;
    if (figures.empty())
        return placed;
    placed.reserve(figures.size());
    for (const PlacedFigure &p : figures)
        placed.push_back(p.figure.get());
    std::stable_sort(
        figures.begin(), figures.end(),
        [](const PlacedFigure &a, const PlacedFigure &b) { return a.index < b.index; });
    for (PlacedFigure &p : figures)
        if (!p.handle.isEmpty())
            p.figure->setHandle(p.handle);
    std::vector<Figure *> sorted;
    sorted.reserve(figures.size());
    for (const PlacedFigure &p : figures)
        sorted.push_back(p.figure.get());
    // Where each lands, as a merge of the old order with the new figures gives it: at its
    // index, after the one before it, and never past the old figures' end.
    const int oldCount = count();
    std::vector<int> at(figures.size());
    int previous = -1;
    for (size_t j = 0; j < figures.size(); ++j) {
        previous = std::min(std::max(figures[j].index, previous + 1), oldCount + int(j));
        at[j] = previous;
    }
    // Merged in place from the back: only the figures behind the first new place move.
    m_items.resize(m_items.size() + figures.size());
    int from = oldCount - 1;
    for (int j = int(figures.size()) - 1, to = int(m_items.size()) - 1; j >= 0; --to) {
        if (at[size_t(j)] == to)
            m_items[size_t(to)] = std::move(figures[size_t(j--)].figure);
        else
            m_items[size_t(to)] = std::move(m_items[size_t(from--)]);
    }
    m_orderValidUpTo = std::min(m_orderValidUpTo, at.front());
    ChangeBatch batch(m_document);
    for (Figure *f : sorted)
        attach(f); // a handle taken meanwhile is replaced by a new one
    return placed;
}

bool FigureList::Reorder(const std::vector<Figure *> &order)
{
    if (order.size() != m_items.size())
        return false;
    // Only the stretch between the first and the last place that changes is rearranged: a
    // few figures sent to the back of a large drawing leave the rest where it stands, and
    // its figures are neither looked at nor renumbered.
    size_t first = 0, last = order.size();
    while (first < last && m_items[first].get() == order[first])
        ++first;
    while (last > first && m_items[last - 1].get() == order[last - 1])
        --last;
    if (first < last) {
        QHash<const Figure *, size_t> at;
        at.reserve(qsizetype(last - first));
        for (size_t i = first; i < last; ++i)
            at.insert(m_items[i].get(), i);
        // Each figure of the stretch once, and none from outside it (or from elsewhere).
        std::vector<size_t> from;
        from.reserve(last - first);
        std::vector<bool> taken(last - first, false);
        for (size_t i = first; i < last; ++i) {
            const auto it = at.constFind(order[i]);
            if (it == at.cend() || taken[it.value() - first])
                return false;
            taken[it.value() - first] = true;
            from.push_back(it.value());
        }
        std::vector<std::unique_ptr<Figure>> stretch;
        stretch.reserve(last - first);
        for (size_t i : from)
            stretch.push_back(std::move(m_items[i]));
        std::move(stretch.begin(), stretch.end(), m_items.begin() + qsizetype(first));
        m_orderValidUpTo = std::min(m_orderValidUpTo, int(first));
    }
    if (m_document && m_block)
        m_document->blockChanged(m_block);
    else if (m_document)
        m_document->drawOrderChanged();
    return true;
}

namespace {
void moveElement(std::vector<std::unique_ptr<Figure>> &v, int from, int to)
{
    if (from == to)
        return;
    auto first = v.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
}
} // namespace

bool FigureList::MoveToBack(Figure *figure)
{
    const int i = indexOf(figure);
    if (i < 0)
        return false;
    moveElement(m_items, i, 0);
    m_orderValidUpTo = 0;
    if (m_document)
        m_document->figureChanged(figure, true);
    return true;
}

bool FigureList::MoveToFront(Figure *figure)
{
    const int i = indexOf(figure);
    if (i < 0)
        return false;
    moveElement(m_items, i, count() - 1);
    m_orderValidUpTo = std::min(m_orderValidUpTo, i);
    if (m_document)
        m_document->figureChanged(figure, true);
    return true;
}

bool FigureList::MoveEntityInDrawOrder(Figure *figure, Figure *reference, bool after)
{
    const int i = indexOf(figure);
    const int r = indexOf(reference);
    if (i < 0 || r < 0 || figure == reference)
        return false;
    // Target position once the figure has left its place.
    int target = r + (after ? 1 : 0);
    if (i < target)
        --target;
    moveElement(m_items, i, target);
    m_orderValidUpTo = std::min({m_orderValidUpTo, i, target});
    if (m_document)
        m_document->figureChanged(figure, true);
    return true;
}

} // namespace engine
