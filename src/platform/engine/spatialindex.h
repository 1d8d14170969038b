// A multi-level loose grid of figure bounding boxes for point and area queries: each
// figure sits once, in the level whose cells are just larger than the figure, however
// crowded or spread the drawing is.
#pragma once

#include <QHash>
#include <QRectF>
#include <array>
#include <vector>

namespace engine {

class Figure;

class SpatialIndex
{
public:
    // Files the figure under `box` and notes in the figure where it sits.
    void insert(Figure *figure, const QRectF &box);
    // Takes the figure out from where it sits; false when it is not there. `box` receives
    // the box it was filed under.
    bool remove(Figure *figure, QRectF *box = nullptr);
    void clear();
    // Every figure whose indexed box meets `area` (edges included), each once, in no order.
    void query(const QRectF &area, std::vector<Figure *> &out) const;
    int count() const { return m_count; }
    // The test a query makes: the boxes overlap or touch (a box holding NaN meets nothing).
    static bool meets(const QRectF &a, const QRectF &b);
    // A query the document answered by walking its figures instead of building this index
    // (the first after the index was dropped); cleared with the index, so the next one builds.
    bool skippedOnce() const { return m_skippedOnce; }
    void noteSkipped() { m_skippedOnce = true; }

    // Cell side of level 0 in drawing units; level n has cells of BaseCell * 2^n.
    static constexpr double BaseCell = 1.0 / 64;
    static constexpr int Levels = 48;

private:
    struct Entry
    {
        QRectF box;
        Figure *figure;
    };
    struct Level
    {
        QHash<quint64, std::vector<Entry>> cells;
        int count = 0;
    };
    struct Cells
    {
        qint64 x0, y0, x1, y1;
    };
    static int levelOf(const QRectF &box); // -1: kept in the list of oversized figures
    static Cells cellsOf(const QRectF &box, int level);
    static quint64 key(qint64 x, qint64 y) { return (quint64(uint32_t(x)) << 32) | uint32_t(y); }

    std::array<Level, Levels> m_levels;
    std::vector<Entry> m_large; // non-finite or beyond the grid's range
    int m_count = 0;
    bool m_skippedOnce = false;
};

} // namespace engine
