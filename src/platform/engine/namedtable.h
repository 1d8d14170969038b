// An ordered table of owned entries found by name ignoring case: the storage behind the
// layer, block, text and dimension style, and image tables.
#pragma once

#include <QHash>
#include <QString>
#include <vector>

namespace engine {

// `Ptr` is std::unique_ptr<T> or std::shared_ptr<T>; T has name().
template <class Ptr> class NamedTable
{
public:
    using Entry = typename Ptr::element_type;

    int count() const { return int(m_items.size()); }
    Entry *at(int i) const { return i >= 0 && i < count() ? m_items[size_t(i)].get() : nullptr; }
    const Ptr &pointerAt(int i) const { return m_items[size_t(i)]; }
    // -1 when absent. A name as the entry spells it is found without making a lower-case copy:
    // figures name their layer, block or style that way, thousands of times in a walk.
    int indexOf(const QString &name) const
    {
        if (const auto it = m_bySpelling.constFind(name); it != m_bySpelling.cend())
            return it.value();
        return m_byName.value(name.toLower(), -1);
    }
    Entry *find(const QString &name) const { return at(indexOf(name)); }
    // Appends; the caller has made sure the name is free.
    Entry *append(Ptr entry)
    {
        Entry *raw = entry.get();
        m_byName.insert(raw->name().toLower(), count());
        m_bySpelling.insert(raw->name(), count());
        m_items.push_back(std::move(entry));
        return raw;
    }
    Ptr removeAt(int i)
    {
        Ptr gone = std::move(m_items[size_t(i)]);
        m_items.erase(m_items.begin() + i);
        reindex();
        return gone;
    }
    // After an entry's name changed from `oldName`.
    void renamed(const QString &oldName, const Entry *entry)
    {
        const int i = m_byName.take(oldName.toLower());
        m_byName.insert(entry->name().toLower(), i);
        m_bySpelling.remove(oldName);
        m_bySpelling.insert(entry->name(), i);
    }
    void clear()
    {
        m_items.clear();
        m_byName.clear();
        m_bySpelling.clear();
    }
    void swap(NamedTable &other)
    {
        std::swap(m_items, other.m_items);
        std::swap(m_byName, other.m_byName);
        std::swap(m_bySpelling, other.m_bySpelling);
    }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    void reindex()
    {
        m_byName.clear();
        m_bySpelling.clear();
        for (int i = 0; i < count(); ++i) {
            m_byName.insert(m_items[size_t(i)]->name().toLower(), i);
            m_bySpelling.insert(m_items[size_t(i)]->name(), i);
        }
    }
    std::vector<Ptr> m_items;
    QHash<QString, int> m_byName;     // lower-case name -> position
    QHash<QString, int> m_bySpelling; // name as the entry spells it -> position
};

} // namespace engine
