// Wall-to-wall snapping: the target search (a corner dropped on another wall, then the arms
// through the corners) and the jump.
#include "plan/wallsnapping.h"

#include "core/settings.h"
#include "core/textroutines.h"
#include "plan/walls.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/geometry.h"
#include "platform/helper/klvdll.h"
#include "platform/helper/virtualkeys.h"

using engine::Figure;

// The kind comes from Label fields 2 to 4 passed through RoundToLong, with the main category fixed
// at 1; an unknown kind gets WallSnapEntry's shared default record. When a target is found, the
// whole wall moves by the vector from the snapping corner to the target point.
void SnapWallToWalls(Figure *wall)
{
    if (!wall || !Settings().AutoSnapWallToWall || GETKEYSTATE(VkShift))
        return;
    const auto field = [&](int n) {
        return RoundToLong(
            GetDelimitedField(wall->Label(), n, QStringLiteral(",")).trimmed().toDouble());
    };
    const WallSnapInfo &info =
        WallSnapEntry(GETOBJECTWALLSNAPINDEXFROMCATEGORIES(1, field(2), field(3), field(4)));
    WallSnapTarget target;
    if (FindWallSnapTarget(wall, target, info))
        wall->Move(target.sourcePoint, target.targetPoint);
}

// With an empty outline the result is 0 and distance stays 999999. On a tie the lower index is
// kept, because only a strictly smaller distance replaces the best.
int32_t FindNearestVertex(const Figure &polyline, double x, double y, double &distance)
{
    const std::vector<QPointF> vertices = GetFigureOutline(polyline);
    int32_t best = 0;
    distance = 999999;
    for (size_t j = 0; j < std::min<size_t>(4, vertices.size()); ++j) {
        const double d = engine::Distance(QPointF(x, y), vertices[j]);
        if (d < distance) {
            distance = d;
            best = int32_t(j);
        }
    }
    return best;
}

bool FindWallSnapTarget(Figure *wall, WallSnapTarget &target, const WallSnapInfo &info)
{
    // The target is reset first, so a false result always leaves an empty handle and a distance of
    // 999999.
    target = WallSnapTarget();
    if (!wall || !wall->document())
        return false;
    const engine::Document &document = *wall->document();
    // The detection distance is in inches; the scale factor turns it into drawing units, so 6
    // inches at a factor of 2 gives a reach of 12.
    const double a = info.DetectionDistance * WallScaleFactor();
    // One screen pixel is the point query's tolerance, so the hit test follows the zoom.
    const double tolerance = WallPixelSize();
    const std::vector<QPointF> vertices = GetFigureOutline(*wall);
    bool found = false;
    // A corner dropped onto another wall goes to that wall's nearest corner. The moved wall is
    // left out of the point query instead of being hidden, so its display state stays.
    for (size_t i = 0; i < vertices.size(); ++i) {
        const QPointF p = vertices[i];
        const Figure *other = wallgeometry::FigureAtExcept(document, p, tolerance, wall);
        if (!other || !ISOBJECTAWALL(other->Label()))
            continue;
        double d = 0;
        // The distance is recomputed from the chosen corner on the next lines, so the value from
        // FindNearestVertex is not relied on.
        const int32_t k = FindNearestVertex(*other, p.x(), p.y(), d);
        const QPointF corner = GetFigureOutline(*other).at(size_t(k));
        d = engine::Distance(corner, p);
        // `found` is set for any corner within reach, even one that does not beat the current
        // target; that alone is enough to skip the arm search.
        if (d <= a) {
            found = true;
            if (d < target.distance)
                target = {other->handle(), corner, int32_t(i), p, d};
        }
    }
    if (found)
        return true;
    // Else the arms through the four corners, against every other wall within their reach.
    WallSnapTarget best;
    best.cornerIndex = -1;
    QRectF reach;
    // The search area is the union of squares of half-side `a` around the first four corners. Only
    // walls whose boxes meet it are examined, and each wall's edges are built once and reused for
    // every corner.
    for (size_t i = 0; i < std::min<size_t>(4, vertices.size()); ++i)
        reach |=
            QRectF(vertices[i] - QPointF(a, a), vertices[i] + QPointF(a, a))
                .adjusted(-1e-9, -1e-9, 1e-9, 1e-9); // a reach of 0 still meets a touching wall
    const std::vector<Figure *> walls = wallgeometry::WallsIn(document, reach, wall);
    std::vector<std::vector<wallgeometry::Segment>> edges;
    edges.reserve(walls.size());
    for (Figure *f : walls)
        edges.push_back(wallgeometry::Edges(*f));
    for (size_t i = 0; i < std::min<size_t>(4, vertices.size()); ++i) {
        const QPointF p = vertices[i];
        // Each corner gets a horizontal and a vertical arm of length 2a centred on it; with a = 0
        // both arms shrink to the point itself.
        const QPointF arms[2][2] = {{p - QPointF(a, 0), p + QPointF(a, 0)},
                                    {p - QPointF(0, a), p + QPointF(0, a)}};
        for (size_t w = 0; w < walls.size(); ++w) {
            for (const auto &arm : arms) {
                double d = 0;
                // When an arm meets nothing, `d` keeps its old value but `q` is nullopt, so that
                // stale value is never compared.
                const auto q = FindNearestPoint(p, wallgeometry::Hits(arm[0], arm[1], edges[w]), d);
                if (q && d < best.distance)
                    best = {walls[w]->handle(), *q, int32_t(i), p, d};
            }
        }
    }
    // A hit always sets cornerIndex to a value from 0 to 3, so -1 here means no arm met any wall.
    if (best.cornerIndex == -1)
        return false;
    target = best;
    return true;
}
