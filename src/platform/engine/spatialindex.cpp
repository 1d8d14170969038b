// Uniform grid of bounding boxes.
#include "platform/engine/spatialindex.h"

#include <cmath>

namespace engine {

bool SpatialIndex::cellRange(const QRectF &box, int &x0, int &y0, int &x1, int &y1) const
{
    const double lim = 1e9;
    auto cell = [&](double v) { return int(std::floor(std::clamp(v, -lim, lim) / m_cell)); };
    if (!std::isfinite(box.left()) || !std::isfinite(box.top()) || !std::isfinite(box.right()) ||
        !std::isfinite(box.bottom()))
        return false;
    x0 = cell(box.left());
    x1 = cell(box.right());
    y0 = cell(box.top());
    y1 = cell(box.bottom());
    return int64_t(x1 - x0 + 1) * int64_t(y1 - y0 + 1) <= MaxCellsPerFigure;
}

void SpatialIndex::insert(Figure *figure, const QRectF &box)
{
    int x0, y0, x1, y1;
    if (!cellRange(box, x0, y0, x1, y1)) {
        m_large.push_back(figure);
        return;
    }
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            m_cells[key(x, y)].push_back(figure);
}

void SpatialIndex::remove(Figure *figure, const QRectF &box)
{
    auto drop = [figure](std::vector<Figure *> &v) {
        auto it = std::find(v.begin(), v.end(), figure);
        if (it != v.end()) {
            *it = v.back();
            v.pop_back();
        }
    };
    int x0, y0, x1, y1;
    if (!cellRange(box, x0, y0, x1, y1)) {
        drop(m_large);
        return;
    }
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) {
            auto it = m_cells.find(key(x, y));
            if (it == m_cells.end())
                continue;
            drop(it.value());
            if (it.value().empty())
                m_cells.erase(it);
        }
}

void SpatialIndex::clear()
{
    m_cells.clear();
    m_large.clear();
}

void SpatialIndex::query(const QRectF &area, std::vector<Figure *> &out) const
{
    out.insert(out.end(), m_large.begin(), m_large.end());
    int x0, y0, x1, y1;
    if (!cellRange(area, x0, y0, x1, y1)) {
        // A large area: walk the cells that exist instead of the cells it covers.
        const QRectF a = area;
        for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
            const int x = int(int32_t(uint32_t(it.key() >> 32)));
            const int y = int(int32_t(uint32_t(it.key())));
            const double cx = x * m_cell, cy = y * m_cell;
            if (cx <= a.right() && cx + m_cell >= a.left() && cy <= a.bottom() &&
                cy + m_cell >= a.top())
                out.insert(out.end(), it.value().begin(), it.value().end());
        }
        return;
    }
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) {
            auto it = m_cells.constFind(key(x, y));
            if (it != m_cells.cend())
                out.insert(out.end(), it.value().begin(), it.value().end());
        }
}

} // namespace engine
