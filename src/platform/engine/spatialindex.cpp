// Multi-level loose grid of bounding boxes. A figure goes to the finest level whose cells
// are larger than the figure, into the one cell holding its box's lower corner; a query
// looks one cell further down and left at each level. So a cell of any level holds
// figures of about its size: crowding (a floor plan packed into a small area) or spread
// never puts more than a few neighbours into one cell, and each figure is stored once.
#include "platform/engine/spatialindex.h"

#include "platform/engine/figure.h"

#include <cmath>

namespace engine {

namespace {
// Boxes beyond this many drawing units from the origin go to the oversized list, so cell
// numbers stay inside 32 bits at every level.
constexpr double Reach = 1e7;
} // namespace

bool SpatialIndex::meets(const QRectF &a, const QRectF &b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() &&
           b.top() <= a.bottom();
}

int SpatialIndex::levelOf(const QRectF &box)
{
    const double l = box.left(), r = box.right(), t = box.top(), b = box.bottom();
    if (!(std::abs(l) <= Reach && std::abs(r) <= Reach && std::abs(t) <= Reach &&
          std::abs(b) <= Reach))
        return -1; // also NaN
    // Strictly larger than the figure, so that its far side lies within the next cell.
    const double size = std::max(std::abs(r - l), std::abs(b - t));
    int level = 0;
    double cell = BaseCell;
    while (cell <= size && level < Levels - 1) {
        cell *= 2;
        ++level;
    }
    return cell <= size ? -1 : level;
}

SpatialIndex::Cells SpatialIndex::cellsOf(const QRectF &box, int level)
{
    const double cell = std::ldexp(BaseCell, level);
    auto at = [cell](double v) {
        return qint64(std::floor(std::clamp(v, -2 * Reach, 2 * Reach) / cell));
    };
    return {at(std::min(box.left(), box.right())), at(std::min(box.top(), box.bottom())),
            at(std::max(box.left(), box.right())), at(std::max(box.top(), box.bottom()))};
}

void SpatialIndex::insert(Figure *figure, const QRectF &box)
{
    ++m_count;
    const int level = levelOf(box);
    figure->m_indexLevel = int8_t(level);
    if (level < 0) {
        m_large.push_back({box, figure});
        return;
    }
    Level &lv = m_levels[size_t(level)];
    ++lv.count;
    const Cells c = cellsOf(box, level);
    figure->m_indexCell = key(c.x0, c.y0);
    lv.cells[figure->m_indexCell].push_back({box, figure});
}

bool SpatialIndex::remove(Figure *figure, QRectF *box)
{
    auto drop = [figure, box](std::vector<Entry> &v) {
        auto it = std::find_if(v.begin(), v.end(),
                               [figure](const Entry &e) { return e.figure == figure; });
        if (it == v.end())
            return false;
        if (box)
            *box = it->box;
        *it = v.back();
        v.pop_back();
        return true;
    };
    const int level = figure->m_indexLevel;
    if (level < 0 || level >= Levels) {
        if (!drop(m_large))
            return false;
        --m_count;
        return true;
    }
    Level &lv = m_levels[size_t(level)];
    auto it = lv.cells.find(figure->m_indexCell);
    if (it == lv.cells.end() || !drop(it.value()))
        return false;
    if (it.value().empty())
        lv.cells.erase(it);
    --lv.count;
    --m_count;
    return true;
}

void SpatialIndex::clear()
{
    for (Level &lv : m_levels) {
        lv.cells.clear();
        lv.count = 0;
    }
    m_large.clear();
    m_count = 0;
    m_skippedOnce = false;
}

void SpatialIndex::query(const QRectF &area, std::vector<Figure *> &out) const
{
    const QRectF a(
        QPointF(std::min(area.left(), area.right()), std::min(area.top(), area.bottom())),
        QPointF(std::max(area.left(), area.right()), std::max(area.top(), area.bottom())));
    if (std::isnan(a.left()) || std::isnan(a.top()) || std::isnan(a.right()) ||
        std::isnan(a.bottom()))
        return;
    for (const Entry &e : m_large)
        if (meets(e.box, a))
            out.push_back(e.figure);
    for (int level = 0; level < Levels; ++level) {
        const Level &lv = m_levels[size_t(level)];
        if (lv.count == 0)
            continue;
        // A figure meeting the area has its lower corner at most one cell before it.
        Cells q = cellsOf(a, level);
        --q.x0;
        --q.y0;
        auto visit = [&](const std::vector<Entry> &entries) {
            for (const Entry &e : entries)
                if (meets(e.box, a))
                    out.push_back(e.figure);
        };
        const double covered = double(q.x1 - q.x0 + 1) * double(q.y1 - q.y0 + 1);
        if (covered > double(lv.cells.size())) {
            // A large area: walk the cells that exist instead of the cells it covers.
            for (auto it = lv.cells.cbegin(); it != lv.cells.cend(); ++it) {
                const qint64 x = int32_t(uint32_t(it.key() >> 32));
                const qint64 y = int32_t(uint32_t(it.key()));
                if (x >= q.x0 && x <= q.x1 && y >= q.y0 && y <= q.y1)
                    visit(it.value());
            }
            continue;
        }
        for (qint64 x = q.x0; x <= q.x1; ++x)
            for (qint64 y = q.y0; y <= q.y1; ++y) {
                auto it = lv.cells.constFind(key(x, y));
                if (it != lv.cells.cend())
                    visit(it.value());
            }
    }
}

} // namespace engine
