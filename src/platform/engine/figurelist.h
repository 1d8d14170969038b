// An ordered list of figures that owns them: the draw order of a document (index 0 is
// drawn first, at the back) or the figures of a block.
#pragma once

#include "platform/engine/figure.h"

#include <QHash>
#include <memory>
#include <vector>

namespace engine {

class Document;
class Block;

// A figure outside any list with the place it had (or is to take): its handle and its
// index in the draw order. Undoing a delete puts it back where it was.
struct PlacedFigure
{
    std::unique_ptr<Figure> figure;
    QString handle; // blank: the figure keeps its own handle
    int index = 0;
};

class FigureList
{
public:
    FigureList(Document *document, Block *block);
    ~FigureList();
    FigureList(const FigureList &) = delete;
    FigureList &operator=(const FigureList &) = delete;

    int count() const { return int(m_items.size()); }
    Figure *item(int i) const; // nullptr out of range
    Figure *last() const { return m_items.empty() ? nullptr : m_items.back().get(); }
    // Position of a figure, -1 when it is not in this list.
    int indexOf(const Figure *figure) const;
    int indexOfHandle(const QString &handle) const;
    Figure *FindFromHandle(const QString &handle) const;

    // Appends (the figure becomes the last) and gives it a handle when it has none or its
    // handle is taken; returns it. Nullptr when `figure` is null, or is a reference that
    // would make this list's block contain itself.
    Figure *Add(std::unique_ptr<Figure> figure);
    Figure *Insert(int index, std::unique_ptr<Figure> figure); // index clamped
    // Takes a figure out without destroying it (its handle is kept).
    std::unique_ptr<Figure> Take(Figure *figure);
    // Removes and destroys; false when the figure is not in this list.
    bool Delete(Figure *figure);
    bool RemoveAt(int index);
    void clear();
    // Takes many figures out in one pass over the list (one erase); those
    // not in this list are skipped. Each comes with its handle and its index before the
    // call, in draw order.
    std::vector<PlacedFigure> TakeMany(const std::vector<Figure *> &figures);
    // Inserts many figures in one pass: each lands at its index in the resulting list
    // (clamped; equal indices keep the given order) and keeps its handle when that is
    // free. Returns the figures in the order given (null entries are skipped).
    std::vector<Figure *> InsertMany(std::vector<PlacedFigure> figures);

    // Puts the figures in the given draw order without taking any out: `order` holds each
    // figure of the list once. False, with nothing changed, when it does not.
    bool Reorder(const std::vector<Figure *> &order);

    // Draw order.
    bool MoveToBack(Figure *figure);  // index 0, drawn first
    bool MoveToFront(Figure *figure); // last, drawn on top
    // Places `figure` directly after (or before) `reference`.
    bool MoveEntityInDrawOrder(Figure *figure, Figure *reference, bool after = true);

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    friend class Document;
    friend class DocumentFile;
    friend class BodyReader;
    friend class BodyWriter;
    void attach(Figure *figure);
    void detach(Figure *figure);
    void renumber(int from) const;
    bool mayHold(const Figure &figure) const; // false: a block would contain itself
    Document *m_document;
    Block *m_block;
    std::vector<std::unique_ptr<Figure>> m_items;
    mutable int m_orderValidUpTo = 0; // m_order is right for items below this index
};

} // namespace engine
