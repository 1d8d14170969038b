// Named selections of a drawing: sets of figures in the order they were added, filled
// by hand, by a filter of layer and type names, by a crossing window or with all figures.
#pragma once

#include <QHash>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <memory>
#include <vector>

namespace engine {

class Document;
class Figure;

// Admits figures whose layer is one of `layerNames` and whose type name is one of
// `typeNames` (both compared ignoring case); an empty list admits all.
struct SelectionFilter
{
    QStringList layerNames;
    QStringList typeNames;
    bool admits(const Figure &figure) const;
};

class Selection
{
public:
    Selection(Document *document, const QString &name) : m_document(document), m_name(name) {}
    ~Selection();
    Selection(const Selection &) = delete;
    Selection &operator=(const Selection &) = delete;
    const QString &name() const { return m_name; }
    int count() const { return int(m_set.size()); }
    Figure *item(int i) const; // nullptr out of range
    Figure *first() const { return item(0); }
    Figure *last() const { return item(count() - 1); }
    bool contains(const Figure *figure) const { return m_set.contains(figure); }
    bool AddItem(Figure *figure); // false for null or a duplicate
    bool RemoveItem(Figure *figure);
    void RemoveAll(); // empties the selection (the figures stay in the document)

    // Replaces the members by the document's figures that pass `filter`, in draw order.
    void Select(const SelectionFilter &filter);
    // "C": figures inside or crossing the window; frozen layers and hidden figures are
    // left out.
    void SelectCrossing(const QRectF &window);
    void SelectAll();

    QRectF GetBoundingBox() const;
    // Content changes of every member (set the modified flag).
    void Transform(const QTransform &matrix);
    void Move(const QPointF &from, const QPointF &to);
    void Rotate(double radians, const QPointF &centre);
    // Display of the members (never sets the modified flag).
    void SetHighLight(int state);
    void SetShowGrips(bool on);

private:
    friend class Document;
    friend class SelectionList;
    // The members in order, with those removed since the last compaction still in place.
    const std::vector<Figure *> &items() const;
    Document *m_document;
    QString m_name;
    mutable std::vector<Figure *> m_items;
    QSet<const Figure *> m_set; // the members
    // Removed members still in m_items: a figure leaving takes two set operations, and the
    // order is mended once, at the next look at it, however many left (a deletion of
    // thousands of selected figures is not one vector erase each).
    mutable QSet<const Figure *> m_removed;
};

// The document's named selections, in the order they were made; names ignoring case.
class SelectionList
{
public:
    explicit SelectionList(Document *document) : m_document(document) {}
    int count() const { return int(m_items.size()); }
    Selection *item(int i) const;
    Selection *FindName(const QString &name) const;
    // The selection of that name, made empty when new.
    Selection *Add(const QString &name);
    // A selection made anew (emptied when it exists) and filled with `filter`.
    Selection *Add(const QString &name, const SelectionFilter &filter);
    bool Remove(const QString &name);
    void clear();
    // A figure leaving the document leaves every selection.
    void forget(const Figure *figure);

private:
    Document *m_document;
    std::vector<std::unique_ptr<Selection>> m_items;
    QHash<QString, Selection *> m_byName;
};

} // namespace engine
