// The handle table of a document.
#include "platform/engine/handletable.h"

#include "platform/engine/figure.h"

namespace engine {

namespace {
// A number goes to the table while the table stays within a few wanted per figure, so that a
// file with a few huge handle numbers cannot make it large.
constexpr quint64 MinimumSlots = 1 << 16;
constexpr size_t ReserveRoom = 1024;
} // namespace

bool HandleTable::dense(quint64 number) const
{
    return number < m_byNumber.size() ||
           number < std::max<quint64>(MinimumSlots, 4 * quint64(m_count + 1));
}

Figure *HandleTable::findNumber(quint64 number) const
{
    // A number filed in the hash stays there when the table grows past it later.
    if (number < m_byNumber.size() && m_byNumber[size_t(number)])
        return m_byNumber[size_t(number)];
    return m_sparse.isEmpty() ? nullptr : m_sparse.value(number, nullptr);
}

Figure *HandleTable::find(const QString &handle) const
{
    if (const quint64 number = handleNumberOf(handle))
        return findNumber(number);
    return m_text.value(handle, nullptr);
}

void HandleTable::insert(Figure *figure)
{
    ++m_count;
    const quint64 number = figure->handleNumber();
    if (number == 0) {
        m_text.insert(figure->handle(), figure);
        return;
    }
    if (!dense(number)) {
        m_sparse.insert(number, figure);
        return;
    }
    // Within the room reserved the table grows in place; past it the vector doubles.
    if (number >= m_byNumber.size())
        m_byNumber.resize(size_t(number) + 1, nullptr);
    m_byNumber[size_t(number)] = figure;
}

void HandleTable::remove(const Figure *figure)
{
    const quint64 number = figure->handleNumber();
    bool removed = false;
    if (number == 0) {
        auto it = m_text.find(figure->handle());
        if (it != m_text.end() && it.value() == figure) {
            m_text.erase(it);
            removed = true;
        }
    } else if (number < m_byNumber.size() && m_byNumber[size_t(number)] == figure) {
        m_byNumber[size_t(number)] = nullptr;
        removed = true;
    } else {
        auto it = m_sparse.find(number);
        if (it != m_sparse.end() && it.value() == figure) {
            m_sparse.erase(it);
            removed = true;
        }
    }
    if (removed)
        --m_count;
}

void HandleTable::clear()
{
    m_byNumber = {};
    m_sparse.clear();
    m_text.clear();
    m_count = 0;
}

void HandleTable::reserve(qsizetype figures, quint64 highestNumber)
{
    const quint64 limit = std::max<quint64>(MinimumSlots, 4 * quint64(m_count + figures + 1));
    const size_t wanted = size_t(std::min(highestNumber + 1, limit));
    if (wanted > m_byNumber.size()) {
        // Room for the figures the program adds once a drawing is read (a plan's rulers),
        // without moving the whole table for the first of them.
        m_byNumber.reserve(wanted + ReserveRoom);
        m_byNumber.resize(wanted, nullptr);
    }
}

void HandleTable::swap(HandleTable &other) noexcept
{
    m_byNumber.swap(other.m_byNumber);
    m_sparse.swap(other.m_sparse);
    m_text.swap(other.m_text);
    std::swap(m_count, other.m_count);
}

} // namespace engine
