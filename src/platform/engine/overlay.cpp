// Overlay items and their painting.
#include "platform/engine/overlay.h"

#include "platform/engine/figure.h"
#include "platform/engine/renderer.h"

#include <algorithm>

namespace engine {

Overlay::Overlay() = default;
Overlay::~Overlay() = default;

// A document figure wins over the owned copy. This matches paint, which draws the document figure
// when both are set.
QRectF Overlay::boundsOf(const Item &item)
{
    if (item.kind == Item::Kind::Figure) {
        if (item.documentFigure)
            return item.documentFigure->GetBoundingBox();
        return item.figure ? item.figure->GetBoundingBox() : QRectF();
    }
    return item.points.boundingRect();
}

Overlay::ItemId Overlay::add(Item item)
{
    // Ids count up from 1 and are never reused, so 0 is free to mean "not added" in
    // AddDocumentFigure.
    const ItemId id = m_next++;
    item.bounds = boundsOf(item);
    const QRectF area = item.bounds;
    m_items.emplace(id, std::move(item));
    if (m_hook)
        m_hook(area.isNull() ? QRectF(area.topLeft(), QSizeF(1e-9, 1e-9)) : area);
    return id;
}

void Overlay::touch(Item &item)
{
    const QRectF old = item.bounds;
    item.bounds = boundsOf(item);
    if (m_hook)
        m_hook(old.united(item.bounds));
}

Overlay::ItemId Overlay::AddFigure(const Figure &figure)
{
    Item item;
    item.kind = Item::Kind::Figure;
    // The item owns a copy, so the caller's figure may change or die without affecting the
    // overlay.
    item.figure = figure.Copy();
    return add(std::move(item));
}

Overlay::ItemId Overlay::AddDocumentFigure(const Figure *figure)
{
    if (!figure || !figure->document())
        return 0;
    Item item;
    item.kind = Item::Kind::Figure;
    item.documentFigure = figure;
    return add(std::move(item));
}

bool Overlay::SetOpacity(ItemId id, double opacity)
{
    auto it = m_items.find(id);
    // The test !(opacity >= 0) refuses NaN as well as negatives, and values above 1 are clamped to
    // 1.
    if (it == m_items.end() || !(opacity >= 0))
        return false;
    it->second.opacity = std::min(opacity, 1.0);
    touch(it->second);
    return true;
}

bool Overlay::SetFigure(ItemId id, const Figure &figure)
{
    auto it = m_items.find(id);
    if (it == m_items.end() || it->second.kind != Item::Kind::Figure)
        return false;
    it->second.figure = figure.Copy();
    // The document pointer is dropped because boundsOf and paint prefer it over the owned copy.
    it->second.documentFigure = nullptr;
    touch(it->second);
    return true;
}

Figure *Overlay::figure(ItemId id) const
{
    auto it = m_items.find(id);
    // Null for an unknown id and for document-figure items, which have no owned copy.
    return it == m_items.end() ? nullptr : it->second.figure.get();
}

Overlay::ItemId Overlay::AddLine(const QPointF &from, const QPointF &to, const QColor &color,
                                 int penStyle, double widthPixels)
{
    Item item;
    item.kind = Item::Kind::Line;
    item.points << from << to;
    item.color = color;
    item.penStyle = penStyle;
    item.widthPixels = widthPixels;
    return add(std::move(item));
}

bool Overlay::SetLine(ItemId id, const QPointF &from, const QPointF &to)
{
    auto it = m_items.find(id);
    if (it == m_items.end() || it->second.kind != Item::Kind::Line)
        return false;
    it->second.points = QPolygonF({from, to});
    touch(it->second);
    return true;
}

Overlay::ItemId Overlay::AddPolyline(const QPolygonF &points, bool closed, const QColor &color,
                                     int penStyle, double widthPixels)
{
    Item item;
    item.kind = Item::Kind::Polyline;
    item.points = points;
    item.closed = closed;
    item.color = color;
    item.penStyle = penStyle;
    item.widthPixels = widthPixels;
    return add(std::move(item));
}

bool Overlay::SetPolyline(ItemId id, const QPolygonF &points)
{
    auto it = m_items.find(id);
    if (it == m_items.end() || it->second.kind != Item::Kind::Polyline)
        return false;
    it->second.points = points;
    touch(it->second);
    return true;
}

static QPolygonF bandPoints(const QPointF &a, const QPointF &b)
{
    // The corners go a, (b.x, a.y), b, (a.x, b.y), so the closed polygon traces the rectangle's
    // edges whichever two opposite corners are given.
    return QPolygonF({a, QPointF(b.x(), a.y()), b, QPointF(a.x(), b.y())});
}

Overlay::ItemId Overlay::AddRubberBand(const QPointF &corner1, const QPointF &corner2,
                                       const QColor &color)
{
    Item item;
    item.kind = Item::Kind::Band;
    item.points = bandPoints(corner1, corner2);
    item.closed = true;
    item.color = color;
    item.penStyle = PenStyles::Guide;
    return add(std::move(item));
}

bool Overlay::SetRubberBand(ItemId id, const QPointF &corner1, const QPointF &corner2)
{
    auto it = m_items.find(id);
    if (it == m_items.end() || it->second.kind != Item::Kind::Band)
        return false;
    it->second.points = bandPoints(corner1, corner2);
    touch(it->second);
    return true;
}

void Overlay::Changed(ItemId id)
{
    auto it = m_items.find(id);
    if (it != m_items.end())
        touch(it->second);
}

bool Overlay::Remove(ItemId id)
{
    auto it = m_items.find(id);
    if (it == m_items.end())
        return false;
    const QRectF area = it->second.bounds;
    m_items.erase(it);
    if (m_hook)
        m_hook(area.isNull() ? QRectF(area.topLeft(), QSizeF(1e-9, 1e-9)) : area);
    return true;
}

void Overlay::Clear()
{
    if (m_items.empty())
        return;
    m_items.clear();
    if (m_hook)
        m_hook(QRectF());
}

void Overlay::paint(QPainter &painter, Renderer &renderer, const QTransform &worldToDevice) const
{
    // The map iterates in id order, so later-added items paint over earlier ones.
    for (const auto &[id, item] : m_items) {
        if (item.kind == Item::Kind::Figure) {
            if (item.documentFigure) {
                // A separate renderer over the figure's own document resolves its blocks, styles
                // and layers there, while keeping the view's render options.
                Renderer own(*item.documentFigure->document(), renderer.options());
                const double opacity = painter.opacity();
                painter.setOpacity(opacity * item.opacity);
                own.drawFigure(painter, *item.documentFigure, worldToDevice);
                painter.setOpacity(opacity);
            } else if (item.figure) {
                const double opacity = painter.opacity();
                painter.setOpacity(opacity * item.opacity);
                renderer.drawFigure(painter, *item.figure, worldToDevice);
                painter.setOpacity(opacity);
            }
            continue;
        }
        painter.save();
        // Points are mapped to device coordinates by hand and the pen is in device pixels, so the
        // painter's own transform is cleared.
        painter.resetTransform();
        painter.setOpacity(painter.opacity() * item.opacity);
        QPen pen(item.color);
        // A width of 1 or less becomes 0, which with a cosmetic pen draws a one-pixel hairline.
        pen.setWidthF(item.widthPixels <= 1 ? 0 : item.widthPixels);
        pen.setCosmetic(true);
        if (item.penStyle == PenStyles::Guide)
            pen.setDashPattern({2, 2});
        else if (item.penStyle == PenStyles::Null)
            pen = QPen(Qt::NoPen);
        else if (const auto dashes = LineTypeDashes(item.penStyle); !dashes.empty()) {
            QList<qreal> pattern;
            for (double d : dashes)
                pattern << std::max(d * 96.0 / 72.0 / std::max(1.0, item.widthPixels), 0.5);
            pen.setDashPattern(pattern);
        }
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QPolygonF device = worldToDevice.map(item.points);
        if (item.closed)
            painter.drawPolygon(device);
        else
            painter.drawPolyline(device);
        painter.restore();
    }
}

} // namespace engine
