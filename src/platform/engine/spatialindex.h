// A uniform grid of figure bounding boxes for point and area queries. Figures spanning
// many cells are kept in a separate list that every query checks.
#pragma once

#include <QHash>
#include <QRectF>
#include <vector>

namespace engine {

class Figure;

class SpatialIndex
{
public:
    explicit SpatialIndex(double cellSize = 24.0) : m_cell(cellSize) {}
    void insert(Figure *figure, const QRectF &box);
    void remove(Figure *figure, const QRectF &box);
    void clear();
    // Candidates whose indexed box meets `area` (may hold duplicates removed by caller).
    void query(const QRectF &area, std::vector<Figure *> &out) const;

private:
    static constexpr int MaxCellsPerFigure = 64;
    bool cellRange(const QRectF &box, int &x0, int &y0, int &x1, int &y1) const;
    static quint64 key(int x, int y) { return (quint64(uint32_t(x)) << 32) | uint32_t(y); }
    double m_cell;
    QHash<quint64, std::vector<Figure *>> m_cells;
    std::vector<Figure *> m_large;
};

} // namespace engine
