// The overlay of a view: tool previews, rubber bands, guide lines and symbol cursors
// drawn over the cached picture of the drawing. Items never touch the document; adding,
// changing or removing one repaints only the pixels it covers.
#pragma once

#include "platform/engine/enginetypes.h"

#include <QColor>
#include <QLineF>
#include <QPainter>
#include <QPolygonF>
#include <QRectF>
#include <functional>
#include <map>
#include <memory>

namespace engine {

class Figure;
class Renderer;

class Overlay
{
public:
    using ItemId = int; // 0 is never an id

    Overlay();
    ~Overlay();
    Overlay(const Overlay &) = delete;
    Overlay &operator=(const Overlay &) = delete;

    // A copy of a figure (the original may live in a document or be detached), drawn
    // as the document would draw it.
    ItemId AddFigure(const Figure &figure);
    // Replaces the figure of an item by a copy of `figure`.
    bool SetFigure(ItemId id, const Figure &figure);
    // The item's own copy, for callers that move a preview; call Changed(id) after.
    Figure *figure(ItemId id) const;

    // Lines and outlines in drawing units with a device-pixel pen. Pen style as figures
    // have it (0 solid, 2 dotted guide line).
    ItemId AddLine(const QPointF &from, const QPointF &to, const QColor &color,
                   int penStyle = PenStyles::Solid, double widthPixels = 1);
    bool SetLine(ItemId id, const QPointF &from, const QPointF &to);
    ItemId AddPolyline(const QPolygonF &points, bool closed, const QColor &color,
                       int penStyle = PenStyles::Solid, double widthPixels = 1);
    bool SetPolyline(ItemId id, const QPolygonF &points);
    // A rubber band: the rectangle between two corners, dotted.
    ItemId AddRubberBand(const QPointF &corner1, const QPointF &corner2, const QColor &color);
    bool SetRubberBand(ItemId id, const QPointF &corner1, const QPointF &corner2);

    // How opaque an item is drawn (1 solid, 0 invisible): a filled band that lets the drawing
    // show through, as drawing it in exclusive-or once did.
    bool SetOpacity(ItemId id, double opacity);

    // A figure that lives in a document of its own (a block reference whose block is there
    // too, never in the view's document): drawn with that document's blocks, styles and
    // layers. The overlay keeps only the pointer: the caller keeps the figure alive until
    // Remove, and calls Changed(id) after changing it.
    ItemId AddDocumentFigure(const Figure *figure);

    // Redraws an item after its figure was changed in place.
    void Changed(ItemId id);
    bool Remove(ItemId id);
    void Clear();
    bool contains(ItemId id) const { return m_items.count(id) != 0; }
    int count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }

    // Paints every item (the painter's clip limits the work to the repainted pixels).
    void paint(QPainter &painter, Renderer &renderer, const QTransform &worldToDevice) const;

    // Told the drawing area (drawing units) to repaint after each change; a null
    // rectangle means everything.
    using ChangeHook = std::function<void(const QRectF &area)>;
    void setChangeHook(ChangeHook hook) { m_hook = std::move(hook); }

private:
    struct Item
    {
        enum class Kind { Figure, Line, Polyline, Band } kind = Kind::Line;
        std::unique_ptr<Figure> figure;
        const Figure *documentFigure = nullptr; // AddDocumentFigure: not owned
        QPolygonF points;
        bool closed = false;
        QColor color;
        int penStyle = PenStyles::Solid;
        double widthPixels = 1;
        double opacity = 1;
        QRectF bounds; // drawing units, as last painted
    };
    ItemId add(Item item);
    void touch(Item &item); // reports old and new bounds
    static QRectF boundsOf(const Item &item);

    std::map<ItemId, Item> m_items;
    ItemId m_next = 1;
    ChangeHook m_hook;
};

} // namespace engine
