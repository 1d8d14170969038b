// The resize rules of a dynamic symbol's parts: each part carries in its `url` a part code and
// rules that line one coordinate, edge, vertex, radius or axis up with the reference rectangle
// of the new size (code 0) or with a part resized before it. Pure geometry, no document.
#pragma once

#include <QPointF>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Block;
class Figure;
} // namespace engine

enum class PartKind { None, Rect, Line, Polyline, Circle, Arc, Ellipse, Text };

// What a rule reads of a part: a box (x1, y1, x2, y2) for rectangles, circles, arcs, ellipses
// and texts, the two ends (start x, start y, end x, end y) for lines, the vertices of
// polylines.
struct PartGeometry
{
    PartKind kind = PartKind::None;
    std::array<double, 4> g{};
    std::vector<QPointF> vertices;
};

// One rule of a part: operation n, reference code r, value 1 and value 2.
struct ResizeRule
{
    int32_t n = 0;
    int32_t r = 0;
    double value1 = 0;
    double value2 = 0;
};

// The part code (url field 1) and the rules up to the first whose operation is 0.
int32_t PartCode(const QString &url);
std::vector<ResizeRule> ParseResizeRules(const QString &url);

PartKind GetFigurePartKind(const engine::Figure &figure);
PartGeometry FigurePartGeometry(const engine::Figure &figure);

// The amount by which the target coordinate chosen by n must move to line up with the
// reference coordinate chosen by s, plus the offset c (a fraction for selectors 7 and 8).
double ComputeRuleOffset(const PartGeometry &target, int32_t n, const PartGeometry &reference,
                         int32_t s, double c);

// (min x, min y, max x, max y) over the vertices.
std::array<double, 4> VertexListBounds(const std::vector<QPointF> &vertices);

// The first part of `block` whose code, taken without its sign, is `code` (construction parts
// serve as references too); nullptr when none.
const engine::Figure *FindPartByCode(const engine::Block &block, int32_t code);
PartGeometry GetPartGeometry(const engine::Block &block, int32_t code);
PartKind GetPartKind(const engine::Block &block, int32_t code);

// The last point where the two figures meet, each coordinate rounded to a whole number.
std::optional<QPointF> GetIntersectionPoint(const engine::Figure &figure,
                                            const engine::Figure &other);

// A resized copy of `part` against the parts already in `block` (the block being built, whose
// first figure is the reference rectangle). Parts off layer "0" come back unchanged; nullptr
// for kinds the rules do not know.
std::unique_ptr<engine::Figure> ResizeSymbolPart(const engine::Block &block,
                                                 const engine::Figure &part);
