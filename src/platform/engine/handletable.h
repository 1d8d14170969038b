// The figures of a document by handle: the usual handles (small numbers given in turn) in a
// table indexed by number, large numbers and handles kept as text in hashes.
#pragma once

#include <QHash>
#include <QString>
#include <vector>

namespace engine {

class Figure;

class HandleTable
{
public:
    Figure *find(const QString &handle) const;
    Figure *findNumber(quint64 number) const;
    bool contains(const QString &handle) const { return find(handle) != nullptr; }
    bool containsNumber(quint64 number) const { return findNumber(number) != nullptr; }
    // Files the figure under its handle (which must be free).
    void insert(Figure *figure);
    void remove(const Figure *figure);
    void clear();
    // Room for this many more figures with handles up to `highestNumber`, taken at once.
    void reserve(qsizetype figures, quint64 highestNumber);
    void swap(HandleTable &other) noexcept;

private:
    bool dense(quint64 number) const;
    std::vector<Figure *> m_byNumber; // index = handle number
    QHash<quint64, Figure *> m_sparse;
    QHash<QString, Figure *> m_text;
    qsizetype m_count = 0;
};

} // namespace engine
