// Geometry, members by name and file encoding of each figure kind.
#include "platform/engine/figures.h"

#include "platform/engine/block.h"
#include "platform/engine/document.h"
#include "platform/engine/geometry.h"
#include "platform/engine/imagetable.h"
#include "platform/engine/setters.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A full turn in radians; angles throughout are radians, counter-clockwise.
constexpr double TwoPi = 2 * M_PI;

// Brings any finite angle into [0, 2π). `fmod` keeps the sign of its input, so a negative
// remainder gets one more turn added. For example, -π/2 gives -π/2 from `fmod` and 3π/2 after the
// correction.
double normalized(double a)
{
    a = std::fmod(a, TwoPi);
    if (a < 0)
        a += TwoPi;
    return a;
}

// Included angle of an arc from `start` counter-clockwise to `end`: (0, 2 pi].
double sweepOf(double start, double end)
{
    // A zero sweep becomes a full turn, so equal start and end angles (or ones a whole number of
    // turns apart) mean a whole circle, never an empty arc. For example, start 3π/2 and end π/2
    // give normalized(-π) = π.
    double s = normalized(end - start);
    if (s <= 1e-12)
        s = TwoPi;
    return s;
}

// Scale factor of a similarity transform.
double scaleOf(const QTransform &m)
{
    // The determinant of a uniform scale k with any turn is k², so its root gives k back; scale 2
    // with a turn has determinant 4 and gives 2. The absolute value keeps mirrors positive, so
    // callers test the determinant's sign themselves.
    return std::sqrt(std::abs(m.determinant()));
}

// Maps the origin and the unit vector at `angle`, then takes the direction between the two images.
// This cancels the translation and carries turns and mirrors into the returned angle.
double angleOf(const QTransform &m, double angle)
{
    const QPointF o = m.map(QPointF(0, 0));
    const QPointF d = m.map(QPointF(std::cos(angle), std::sin(angle)));
    return GetAngle(o, d);
}

// A counter-clockwise turn of a vector about the origin.
QPointF rotated(const QPointF &v, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return QPointF(v.x() * c - v.y() * s, v.x() * s + v.y() * c);
}

// Rectangles and images are boxes turned by `rotation` about their insertion point: the same
// corners, grips (the first and third corner) and transform.
std::vector<QPointF> BoxCorners(const QPointF &insertion, double width, double height,
                                double rotation)
{
    // Corners in turning order: the insertion point, the end of the width side, the corner
    // opposite the insertion, and the end of the height side. Index 0 and index 2 are the two
    // grips.
    return {insertion, insertion + rotated(QPointF(width, 0), rotation),
            insertion + rotated(QPointF(width, height), rotation),
            insertion + rotated(QPointF(0, height), rotation)};
}

// Grip 0 is the insertion corner and grip 1 is the opposite corner (corner index 2). The world
// delta is turned into the box's own axes. Moving grip 0 shifts the insertion point and shrinks
// the sides by the same amount, so the opposite corner stays put. For example, at rotation 0 a
// 10×5 box whose grip 0 moves by (2,1) becomes 8×4 at insertion+(2,1). Non-finite deltas are
// refused before anything is written.
bool MoveBoxGrip(int grip, double dx, double dy, double rotation, QPointF &insertion, double &width,
                 double &height)
{
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return false;
    const QPointF local = rotated(QPointF(dx, dy), -rotation);
    if (grip == 0) {
        insertion += QPointF(dx, dy);
        width -= local.x();
        height -= local.y();
    } else if (grip == 1) {
        width += local.x();
        height += local.y();
    } else {
        return false;
    }
    return true;
}

// The width axis follows the mapped rotation. A mirror turns the perpendicular height axis over,
// so the height takes the sign of the determinant. For example, mirroring in the x axis keeps
// rotation 0, and a negated height puts the box below the insertion point, where the mirrored
// corners are.
void TransformBox(const QTransform &m, QPointF &insertion, double &width, double &height,
                  double &rotation)
{
    const double k = scaleOf(m);
    insertion = m.map(insertion);
    rotation = angleOf(m, rotation);
    width *= k;
    height *= m.determinant() < 0 ? -k : k;
}

// Points of an elliptical arc c + a cos t u + b sin t v for t from t0 over `sweep`,
// including the parameters where x or y is extreme, so that the box is exact.
void appendEllipseArc(QPolygonF &out, const QPointF &c, double a, double b, double phi, double t0,
                      double sweep)
{
    // Whatever comes in, the step count stays a small integer and no point is NaN.
    for (double v : {c.x(), c.y(), a, b, phi, t0, sweep})
        if (!std::isfinite(v))
            return;
    // Sweeps outside one turn are limited to it.
    sweep = std::clamp(sweep, 0.0, TwoPi);
    // Aims for 72 steps per full turn, with at least 8 steps. A half turn takes 36 steps, and any
    // small sweep takes 8.
    const int steps = std::max(8, int(std::ceil(sweep / TwoPi * 72)));
    std::vector<double> ts;
    // Room for the step points plus the few extreme parameters added below.
    ts.reserve(size_t(steps) + 6);
    for (int i = 0; i <= steps; ++i)
        ts.push_back(t0 + sweep * i / steps);
    const double cp = std::cos(phi), sp = std::sin(phi);
    // These are the parameters where dx/dt and dy/dt of the turned ellipse vanish. From x(t) = a
    // cos t cos φ − b sin t sin φ, dx/dt = 0 gives tan t = −b sin φ / (a cos φ), and the y case
    // works the same way. Each of them plus π is the opposite extreme.
    const double tx = std::atan2(-b * sp, a * cp), ty = std::atan2(b * cp, a * sp);
    for (double e : {tx, tx + M_PI, ty, ty + M_PI}) {
        // Only extremes strictly inside the sweep are added, because the two ends are already
        // sampled.
        const double rel = normalized(e - t0);
        if (rel > 0 && rel < sweep)
            ts.push_back(t0 + rel);
    }
    // Every parameter is t0 plus an offset in [0, sweep], so sorting puts the extra points in
    // their place along the arc.
    std::sort(ts.begin(), ts.end());
    for (double t : ts) {
        const double x = a * std::cos(t), y = b * std::sin(t);
        // The point is the centre plus (a cos t, b sin t) turned by φ.
        out << QPointF(c.x() + x * cp - y * sp, c.y() + x * sp + y * cp);
    }
}

QPolygonF arcPoints(const QPointF &c, double r, double start, double sweep)
{
    QPolygonF poly;
    // A circular arc is the ellipse case with equal axes and no turn.
    appendEllipseArc(poly, c, r, r, 0, start, sweep);
    return poly;
}

// An empty polygon gives an empty path, and a single point gives a path holding only its start.
QPainterPath polygonPath(const QPolygonF &poly, bool closed)
{
    QPainterPath p;
    if (poly.isEmpty())
        return p;
    p.moveTo(poly[0]);
    for (qsizetype i = 1; i < poly.size(); ++i)
        p.lineTo(poly[i]);
    if (closed)
        p.closeSubpath();
    return p;
}

// Figures with no extent still need a path placed at their position.
QPainterPath pointPath(const QPointF &p)
{
    QPainterPath path;
    path.moveTo(p);
    return path;
}

// A point counts as a hit when it is inside the outline (odd-even rule), or within `tolerance` of
// any edge. The edge from the last corner back to the first is included.
bool pointInPolygon(const std::vector<QPointF> &corners, const QPointF &p, double tolerance)
{
    QPolygonF poly;
    for (const QPointF &c : corners)
        poly << c;
    if (poly.containsPoint(p, Qt::OddEvenFill))
        return true;
    for (size_t i = 0; i < corners.size(); ++i)
        if (DistanceToSegment(p, corners[i], corners[(i + 1) % corners.size()]) <= tolerance)
            return true;
    return false;
}

// Box of points, kept even when it has no width or height.
QRectF pointsBox(std::initializer_list<QPointF> pts)
{
    // Starting from opposite infinities lets the first point set every side. Every caller here
    // passes at least two points.
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    for (const QPointF &p : pts) {
        x0 = std::min(x0, p.x());
        y0 = std::min(y0, p.y());
        x1 = std::max(x1, p.x());
        y1 = std::max(y1, p.y());
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

// Widens each side on its own, so a box that started as a zero-size rectangle at one point keeps
// growing correctly.
void growBox(QRectF &box, const QPointF &p)
{
    box.setLeft(std::min(box.left(), p.x()));
    box.setTop(std::min(box.top(), p.y()));
    box.setRight(std::max(box.right(), p.x()));
    box.setBottom(std::max(box.bottom(), p.y()));
}

// Grows `box` by an arc counter-clockwise from `start` over `sweep`: its ends and every
// axis point it passes.
void growByArc(QRectF &box, const QPointF &c, double r, double start, double sweep)
{
    // A non-finite radius or angle leaves the box as it is.
    if (!std::isfinite(r) || !std::isfinite(start) || !std::isfinite(sweep))
        return;
    // Both ends are added first, because the axis loop only adds points strictly inside the sweep.
    growBox(box, PolarPoint(c, start, r));
    growBox(box, PolarPoint(c, start + sweep, r));
    // A circle's extreme x and y lie at the angles 0, π/2, π and 3π/2. Each one is added when it
    // falls within the sweep from `start`. For example, start 3π/2 with sweep π passes 0.
    for (int k = 0; k < 4; ++k) {
        const double axis = k * M_PI / 2;
        if (normalized(axis - start) < sweep)
            growBox(box, PolarPoint(c, axis, r));
    }
}

// The arc is always stored counter-clockwise. A segment with a negative bulge runs clockwise from
// p1, so its stored start lies at p2.
struct BulgeArc
{
    QPointF centre;
    double radius, start, sweep; // counter-clockwise from start
};

// The arc of a bulged segment p1 -> p2; nullopt for a straight one.
std::optional<BulgeArc> bulgeArc(const QPointF &p1, const QPointF &p2, double bulge)
{
    // The `!(x >= 1e-12)` tests fail for NaN as well as for tiny values. A zero-length chord has
    // no arc.
    const double c = Distance(p1, p2);
    // A bulge or chord that is not finite draws straight (never a NaN arc).
    if (!(std::abs(bulge) >= 1e-12) || !std::isfinite(bulge) || !(c >= 1e-12) || !std::isfinite(c))
        return std::nullopt;
    // The included angle is four times the arc tangent of the bulge. Bulge 1 gives π, a half
    // circle.
    const double theta = 4 * std::atan(bulge);
    const QPointF m = MidPoint(p1, p2);
    // A unit normal to the left of p1→p2.
    const QPointF left = QPointF(-(p2.y() - p1.y()), p2.x() - p1.x()) / c;
    // This is the signed distance from the chord's midpoint to the centre along the left normal.
    // Bulge 0.5 on a chord of 8 gives θ/2 ≈ 0.927 and tan = 4/3, so d = 3 and the radius is 4/0.8
    // = 5 (3-4-5). Above bulge 1, θ > π makes d negative, which puts the centre on the right for
    // the major arc.
    const double d = (c / 2) / std::tan(theta / 2);
    BulgeArc arc;
    arc.centre = m + left * d;
    arc.radius = std::abs(c / (2 * std::sin(theta / 2)));
    arc.sweep = std::abs(theta);
    // The counter-clockwise start is p1 for a positive bulge and p2 for a negative one.
    arc.start = GetAngle(arc.centre, bulge > 0 ? p1 : p2);
    return arc;
}

// Thread-confined cache: metrics at a reference size for a face and style.
constexpr double ReferencePixels = 1000.0;

// One face and style at the reference size. `advances` is mutable so that a const entry can fill
// it.
struct FontEntry
{
    QFont font;
    QFontMetricsF metrics;
    // Measuring shapes the text anew each time, and every redraw measures every text: the
    // widths are kept (a bounded cache, emptied when full).
    mutable QHash<QString, double> advances;
    double advance(const QString &text) const
    {
        if (const auto it = advances.constFind(text); it != advances.cend())
            return it.value();
        // When the limit is reached, the whole table is emptied before the new width goes in,
        // rather than dropping single entries.
        if (advances.size() >= 50000)
            advances.clear();
        const double width = metrics.horizontalAdvance(text);
        advances.insert(text, width);
        return width;
    }
};

// The key is the face followed by one character each for bold and italic; "Arial" in bold without
// italic gives "Arial10". Entries sit behind shared_ptr, so the returned reference keeps pointing
// at the same entry when the hash grows and rehashes.
const FontEntry &fontEntry(const QString &face, bool bold, bool italic)
{
    static QHash<QString, std::shared_ptr<FontEntry>> cache;
    const QString key = face + QChar(bold ? '1' : '0') + QChar(italic ? '1' : '0');
    auto it = cache.find(key);
    if (it == cache.end()) {
        QFont font(face);
        font.setPixelSize(int(ReferencePixels));
        font.setBold(bold);
        font.setItalic(italic);
        // Hinting and kerning are turned off, so the measurements are not fitted to a pixel grid
        // or adjusted between letter pairs.
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setKerning(false);
        it = cache.insert(key,
                          std::make_shared<FontEntry>(FontEntry{font, QFontMetricsF(font), {}}));
    }
    return *it.value();
}

} // namespace

// ---------------------------------------------------------------- line
ENGINE_GEOMETRY_SETTER(LineFigure, setStartPoint, const QPointF &, m_start)
ENGINE_GEOMETRY_SETTER(LineFigure, setEndPoint, const QPointF &, m_end)

QPainterPath LineFigure::path() const
{
    QPainterPath p(m_start);
    p.lineTo(m_end);
    return p;
}
// Grip 0 is the start and grip 1 is the end, matching `moveGrip`.
std::vector<QPointF> LineFigure::gripPoints() const
{
    return {m_start, m_end};
}
bool LineFigure::moveGrip(int grip, double dx, double dy)
{
    if (grip == 0)
        setStartPoint(m_start + QPointF(dx, dy));
    else if (grip == 1)
        setEndPoint(m_end + QPointF(dx, dy));
    else
        return false;
    return true;
}
void LineFigure::transformKind(const QTransform &m)
{
    m_start = m.map(m_start);
    m_end = m.map(m_end);
}

// A vertical or horizontal line still gets a box of zero width or zero height, not an empty one.
QRectF LineFigure::computeBox() const
{
    return pointsBox({m_start, m_end});
}

// ---------------------------------------------------------------- polyline
QRectF PolylineFigure::computeBox() const
{
    // No vertices gives a null box.
    if (m_vertices.empty())
        return {};
    QRectF box(m_vertices[0].point, QSizeF(0, 0));
    const size_t n = m_vertices.size();
    for (size_t i = 0; i < n; ++i) {
        growBox(box, m_vertices[i].point);
        // Segment i runs from vertex i to vertex i+1. The last vertex's bulge is used only when
        // the polyline is closed, where that segment wraps to vertex 0. Arc segments add their
        // extremes, not just their ends.
        if (i + 1 < n || m_closed)
            if (const auto arc = bulgeArc(m_vertices[i].point, m_vertices[(i + 1) % n].point,
                                          m_vertices[i].bulge))
                growByArc(box, arc->centre, arc->radius, arc->start, arc->sweep);
    }
    return box;
}
QPointF PolylineFigure::vertex(int i) const
{
    // An index out of range reads as the origin. `moveGrip` relies on `setVertex` then refusing
    // the same index.
    if (i < 0 || i >= vertexCount())
        return {};
    return m_vertices[size_t(i)].point;
}
bool PolylineFigure::setVertex(int i, const QPointF &p)
{
    if (i < 0 || i >= vertexCount() || !isFiniteValue(p))
        return false;
    // Reports a change only when the point really differs, but still returns true for an unchanged
    // point.
    if (m_vertices[size_t(i)].point != p) {
        m_vertices[size_t(i)].point = p;
        changed();
    }
    return true;
}
void PolylineFigure::appendVertex(const QPointF &p, double bulge)
{
    // Non-finite input is dropped with no result to show it.
    if (!isFiniteValue(p) || !std::isfinite(bulge))
        return;
    m_vertices.push_back({p, bulge});
    changed();
}
bool PolylineFigure::insertVertex(int i, const QPointF &p, double bulge)
{
    // An index equal to the count appends.
    if (i < 0 || i > vertexCount() || !isFiniteValue(p) || !std::isfinite(bulge))
        return false;
    m_vertices.insert(m_vertices.begin() + i, PolyVertex{p, bulge});
    changed();
    return true;
}
bool PolylineFigure::removeVertex(int i)
{
    if (i < 0 || i >= vertexCount())
        return false;
    m_vertices.erase(m_vertices.begin() + i);
    changed();
    return true;
}
void PolylineFigure::setVertexList(const std::vector<PolyVertex> &vertices)
{
    // An identical list sends no change. Any non-finite entry refuses the whole list, so nothing
    // is half-replaced.
    if (vertices == m_vertices)
        return;
    for (const PolyVertex &v : vertices)
        if (!isFiniteValue(v.point) || !std::isfinite(v.bulge))
            return;
    m_vertices = vertices;
    changed();
}
void PolylineFigure::setVertexList(const QPolygonF &points)
{
    std::vector<PolyVertex> v;
    v.reserve(size_t(points.size()));
    // Points alone give straight segments, with every bulge zero.
    for (const QPointF &p : points)
        v.push_back({p, 0});
    setVertexList(v);
}
double PolylineFigure::GetBulge(int i) const
{
    // Out of range reads as 0, which means straight.
    if (i < 0 || i >= vertexCount())
        return 0;
    return m_vertices[size_t(i)].bulge;
}
bool PolylineFigure::SetBulge(int i, double bulge)
{
    if (i < 0 || i >= vertexCount() || !std::isfinite(bulge))
        return false;
    // Like `setVertex`, a change is signalled only when the value differs.
    if (m_vertices[size_t(i)].bulge != bulge) {
        m_vertices[size_t(i)].bulge = bulge;
        changed();
    }
    return true;
}
ENGINE_CHANGE_SETTER(PolylineFigure, setClosed, bool, m_closed)

QPainterPath PolylineFigure::path() const
{
    if (m_vertices.empty())
        return {};
    // A single vertex has no segment, so its path is just its position.
    if (m_vertices.size() == 1)
        return pointPath(m_vertices[0].point);
    QPolygonF poly;
    poly.reserve(qsizetype(m_vertices.size()) + 1); // more only for bulges
    poly << m_vertices[0].point;
    const size_t n = m_vertices.size();
    // A closed polyline has one more segment, from the last vertex back to the first.
    const size_t segments = m_closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        const QPointF a = m_vertices[i].point, b = m_vertices[(i + 1) % n].point;
        if (const auto arc = bulgeArc(a, b, m_vertices[i].bulge)) {
            QPolygonF pts = arcPoints(arc->centre, arc->radius, arc->start, arc->sweep);
            // Arc points come out counter-clockwise from the stored start, which is at b for a
            // negative bulge, so they are reversed to run from a to b.
            if (m_vertices[i].bulge < 0)
                std::reverse(pts.begin(), pts.end());
            // The first and last arc points fall on a and b: a is already in the polygon and b is
            // added next, so both are skipped.
            for (qsizetype k = 1; k < pts.size() - 1; ++k)
                poly << pts[k];
        }
        poly << b;
    }
    return polygonPath(poly, m_closed);
}
std::vector<QPointF> PolylineFigure::gripPoints() const
{
    std::vector<QPointF> g;
    for (const auto &v : m_vertices)
        g.push_back(v.point);
    return g;
}
// Grips are the vertices by index. An out-of-range grip reads the origin and `setVertex` refuses
// it, giving false.
bool PolylineFigure::moveGrip(int grip, double dx, double dy)
{
    return setVertex(grip, vertex(grip) + QPointF(dx, dy));
}
int PolylineFigure::NearestSegment(const QPointF &point, double *distance) const
{
    const size_t n = m_vertices.size();
    // With fewer than two vertices, the result is -1 and `*distance` is left unwritten.
    if (n < 2)
        return -1;
    const size_t segments = m_closed ? n : n - 1;
    int best = -1;
    double bestDistance = 0;
    for (size_t i = 0; i < segments; ++i) {
        const QPointF a = m_vertices[i].point, b = m_vertices[(i + 1) % n].point;
        double d;
        if (const auto arc = bulgeArc(a, b, m_vertices[i].bulge)) {
            // On the arc's sweep: distance to the circle; else to the nearer end.
            const double angle = GetAngle(arc->centre, point);
            // The angle is measured from the arc's start in its counter-clockwise direction.
            // Inside the sweep, the distance is radial; outside it, the nearer end counts.
            if (normalized(angle - arc->start) <= arc->sweep)
                d = std::abs(Distance(arc->centre, point) - arc->radius);
            else
                d = std::min(Distance(point, a), Distance(point, b));
        } else {
            d = DistanceToSegment(point, a, b);
        }
        // A strict comparison, so on a tie the earlier segment wins.
        if (best < 0 || d < bestDistance) {
            best = int(i);
            bestDistance = d;
        }
    }
    if (distance)
        *distance = bestDistance;
    return best;
}

std::vector<std::unique_ptr<Figure>> PolylineFigure::explodeSegments() const
{
    std::vector<std::unique_ptr<Figure>> parts;
    const size_t n = m_vertices.size();
    if (n < 2)
        return parts;
    const size_t segments = m_closed ? n : n - 1;
    // Each segment becomes its own figure, with as many parts as `NearestSegment` has segments.
    for (size_t i = 0; i < segments; ++i) {
        const QPointF a = m_vertices[i].point, b = m_vertices[(i + 1) % n].point;
        std::unique_ptr<Figure> part;
        if (const auto arc = bulgeArc(a, b, m_vertices[i].bulge)) {
            auto f = std::make_unique<ArcFigure>();
            f->setCenterPoint(arc->centre);
            f->setRadius(arc->radius);
            f->setStartAngle(arc->start);
            // The stored sweep is below a full turn, so the new arc's `sweep()` recovers the same
            // value. A negative-bulge segment becomes a counter-clockwise arc from b to a, with
            // the same shape.
            f->setEndAngle(normalized(arc->start + arc->sweep));
            part = std::move(f);
        } else {
            auto f = std::make_unique<LineFigure>();
            f->setStartPoint(a);
            f->setEndPoint(b);
            part = std::move(f);
        }
        part->copyCommonFrom(*this);
        // A lone segment is open, so the copied fill is cleared.
        part->setFillMode(FillModes::None);
        parts.push_back(std::move(part));
    }
    return parts;
}
void PolylineFigure::transformKind(const QTransform &m)
{
    // A mirror reverses the direction in which each bulged segment turns, so the bulge sign flips.
    // The included angle, and with it the magnitude, is kept by a similarity.
    const bool mirror = m.determinant() < 0;
    for (auto &v : m_vertices) {
        v.point = m.map(v.point);
        if (mirror)
            v.bulge = -v.bulge;
    }
}

// ---------------------------------------------------------------- circle
ENGINE_GEOMETRY_SETTER(CircleFigure, setCenterPoint, const QPointF &, m_centre)
ENGINE_GEOMETRY_SETTER(CircleFigure, setRadius, double, m_radius)

QPainterPath CircleFigure::path() const
{
    // Sampled as a full turn and closed.
    return polygonPath(arcPoints(m_centre, m_radius, 0, TwoPi), true);
}
std::vector<QPointF> CircleFigure::gripPoints() const
{
    // The centre, then the points at +x, +y, −x and −y, one radius away.
    return {m_centre, m_centre + QPointF(m_radius, 0), m_centre + QPointF(0, m_radius),
            m_centre - QPointF(m_radius, 0), m_centre - QPointF(0, m_radius)};
}
void CircleFigure::transformKind(const QTransform &m)
{
    m_centre = m.map(m_centre);
    m_radius *= scaleOf(m);
}

QRectF CircleFigure::computeBox() const
{
    // The absolute radius keeps the box right when the radius is negative.
    const double r = std::abs(m_radius);
    return QRectF(m_centre - QPointF(r, r), m_centre + QPointF(r, r));
}

// ---------------------------------------------------------------- arc
QRectF ArcFigure::computeBox() const
{
    // The box starts at the start point. `growByArc` adds the end and any axis points passed.
    QRectF box(startPoint(), QSizeF(0, 0));
    growByArc(box, m_centre, std::abs(m_radius), m_start, sweep());
    return box;
}
ENGINE_GEOMETRY_SETTER(ArcFigure, setCenterPoint, const QPointF &, m_centre)
ENGINE_GEOMETRY_SETTER(ArcFigure, setRadius, double, m_radius)
ENGINE_GEOMETRY_SETTER(ArcFigure, setStartAngle, double, m_start)
ENGINE_GEOMETRY_SETTER(ArcFigure, setEndAngle, double, m_end)

QPointF ArcFigure::startPoint() const
{
    return PolarPoint(m_centre, m_start, m_radius);
}
QPointF ArcFigure::endPoint() const
{
    return PolarPoint(m_centre, m_end, m_radius);
}
double ArcFigure::sweep() const
{
    // In (0, 2π]: equal start and end angles draw the whole circle.
    return sweepOf(m_start, m_end);
}
QPainterPath ArcFigure::path() const
{
    return polygonPath(arcPoints(m_centre, m_radius, m_start, sweep()), false);
}
std::vector<QPointF> ArcFigure::gripPoints() const
{
    return {m_centre, startPoint(), endPoint()};
}
void ArcFigure::transformKind(const QTransform &m)
{
    const QPointF c = m.map(m_centre);
    // The new angles come from the mapped end points around the mapped centre, so turns and
    // translations carry through.
    double a0 = GetAngle(c, m.map(startPoint())), a1 = GetAngle(c, m.map(endPoint()));
    // A mirror reverses the arc's direction, so the ends swap to keep it counter-clockwise. For an
    // arc from 0 to π/2, mirrored in the x axis, the mapped start stays at 0 and the end goes
    // below the centre. Swapping them gives the lower-right quarter, drawn from the point below to
    // the point on the right.
    if (m.determinant() < 0)
        std::swap(a0, a1);
    m_centre = c;
    m_radius *= scaleOf(m);
    m_start = a0;
    m_end = a1;
}

// ---------------------------------------------------------------- ellipse
ENGINE_GEOMETRY_SETTER(EllipseFigure, setCenterPoint, const QPointF &, m_centre)
ENGINE_GEOMETRY_SETTER(EllipseFigure, setMajorLength, double, m_major)
ENGINE_GEOMETRY_SETTER(EllipseFigure, setMinorLength, double, m_minor)
ENGINE_GEOMETRY_SETTER(EllipseFigure, setMajorAngle, double, m_majorAngle)
ENGINE_GEOMETRY_SETTER(EllipseFigure, setStartAngle, double, m_start)
ENGINE_GEOMETRY_SETTER(EllipseFigure, setEndAngle, double, m_end)

bool EllipseFigure::isFull() const
{
    // Full when the angles coincide modulo a turn, or when they are at least a whole turn apart
    // (for example 0 and 2π).
    return normalized(m_end - m_start) < 1e-12 || std::abs(m_end - m_start) >= TwoPi - 1e-12;
}
QPolygonF EllipseFigure::sample(int n) const
{
    // At least one step, giving n+1 points evenly spaced in the parameter. Unlike `path`, no
    // extreme points are inserted.
    n = std::max(n, 1);
    const double sweep = isFull() ? TwoPi : sweepOf(m_start, m_end);
    QPolygonF poly;
    const double cp = std::cos(m_majorAngle), sp = std::sin(m_majorAngle);
    for (int i = 0; i <= n; ++i) {
        const double t = m_start + sweep * i / n;
        const double x = m_major * std::cos(t), y = m_minor * std::sin(t);
        poly << QPointF(m_centre.x() + x * cp - y * sp, m_centre.y() + x * sp + y * cp);
    }
    return poly;
}
QPainterPath EllipseFigure::path() const
{
    QPolygonF poly;
    const bool full = isFull();
    // A full ellipse always takes a whole turn, whatever `sweepOf` would give for its angles.
    appendEllipseArc(poly, m_centre, m_major, m_minor, m_majorAngle, m_start,
                     full ? TwoPi : sweepOf(m_start, m_end));
    return polygonPath(poly, full);
}
std::vector<QPointF> EllipseFigure::gripPoints() const
{
    // u is the major direction and v is u turned a quarter counter-clockwise, the minor direction.
    const QPointF u(std::cos(m_majorAngle), std::sin(m_majorAngle));
    const QPointF v(-u.y(), u.x());
    // The centre, then the major end, minor end, opposite major end and opposite minor end. Grips
    // 1 and 3 lie on the major axis.
    return {m_centre, m_centre + u * m_major, m_centre + v * m_minor, m_centre - u * m_major,
            m_centre - v * m_minor};
}
bool EllipseFigure::moveGrip(int grip, double dx, double dy)
{
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return false;
    if (grip < 0 || grip > 4)
        return false;
    const QPointF d(dx, dy);
    if (grip == 0) {
        setCenterPoint(m_centre + d);
        return true;
    }
    // The moved grip's new position decides the new length from the centre.
    const QPointF moved = gripPoints()[size_t(grip)] + d;
    const double len = Distance(m_centre, moved);
    if (grip == 1 || grip == 3) {
        // The major axis follows the grip; its angle turns with it.
        const double angle = GetAngle(m_centre, moved) + (grip == 3 ? M_PI : 0);
        m_majorAngle = normalized(angle);
        m_major = len;
    } else {
        // The minor grips change only the minor length; the axis angle stays.
        m_minor = len;
    }
    // Members are written directly, so the change is signalled once at the end.
    changed();
    return true;
}
void EllipseFigure::transformKind(const QTransform &m)
{
    const double k = scaleOf(m);
    m_majorAngle = angleOf(m, m_majorAngle);
    m_centre = m.map(m_centre);
    m_major *= k;
    m_minor *= k;
    // A mirror turns the parameter t into −t in the ellipse's own frame, so the bounds are negated
    // and swapped. Start 0 and end π/2 become 3π/2 and 0. A full ellipse needs no change.
    if (m.determinant() < 0 && !isFull()) {
        const double s = m_start;
        m_start = normalized(-m_end);
        m_end = normalized(-s);
    }
}

QRectF EllipseFigure::computeBox() const
{
    return Figure::computeBox();
}

// ---------------------------------------------------------------- rectangle and box
QRectF RectFigure::computeBox() const
{
    const auto c = GetFigureOutline();
    return pointsBox({c[0], c[1], c[2], c[3]});
}
ENGINE_GEOMETRY_SETTER(RectFigure, setInsertionPoint, const QPointF &, m_insertion)
ENGINE_GEOMETRY_SETTER(RectFigure, setWidth, double, m_width)
ENGINE_GEOMETRY_SETTER(RectFigure, setHeight, double, m_height)
ENGINE_GEOMETRY_SETTER(RectFigure, setRotation, double, m_rotation)

std::vector<QPointF> RectFigure::GetFigureOutline() const
{
    // Corners in the order described at `BoxCorners`.
    return BoxCorners(m_insertion, m_width, m_height, m_rotation);
}
QPainterPath RectFigure::path() const
{
    const auto c = GetFigureOutline();
    return polygonPath(QPolygonF({c[0], c[1], c[2], c[3]}), true);
}
std::vector<QPointF> RectFigure::gripPoints() const
{
    const auto c = GetFigureOutline();
    // The insertion corner and the opposite corner, in the order `MoveBoxGrip` expects.
    return {c[0], c[2]};
}
bool RectFigure::moveGrip(int grip, double dx, double dy)
{
    // A change is signalled only when the grip moved.
    if (!MoveBoxGrip(grip, dx, dy, m_rotation, m_insertion, m_width, m_height))
        return false;
    changed();
    return true;
}
void RectFigure::transformKind(const QTransform &m)
{
    TransformBox(m, m_insertion, m_width, m_height, m_rotation);
}

// ---------------------------------------------------------------- text
ENGINE_CHANGE_SETTER(TextFigure, setTextString, const QString &, m_text)
ENGINE_CHANGE_SETTER(TextFigure, setStyleName, const QString &, m_styleName)
ENGINE_GEOMETRY_SETTER(TextFigure, setHeight, double, m_height)
ENGINE_GEOMETRY_SETTER(TextFigure, setWidth, double, m_widthFactor)
ENGINE_CHANGE_SETTER(TextFigure, setHorJustify, int, m_horJustify)
ENGINE_CHANGE_SETTER(TextFigure, setVerJustify, int, m_verJustify)
ENGINE_GEOMETRY_SETTER(TextFigure, setInsertionPoint, const QPointF &, m_insertion)
ENGINE_GEOMETRY_SETTER(TextFigure, setRotation, double, m_rotation)
ENGINE_CHANGE_SETTER(TextFigure, setFlag, int, m_flag)
ENGINE_CHANGE_SETTER(TextFigure, setFontFace, const QString &, m_fontFace)

void TextFigure::applyStyle(const TextStyle &style)
{
    // Signals a change even when the style is the same.
    m_styleName = style.name();
    m_fontFace = style.FontName();
    changed();
}

TextLayout TextFigure::layout() const
{
    // The document's style face is preferred. The figure's own face is used when there is no
    // document or the style name is not found.
    QString face = m_fontFace;
    if (const Document *doc = document())
        if (const TextStyle *style = doc->TextStyles().FindName(m_styleName))
            face = style->FontName();
    const FontEntry &entry =
        fontEntry(face, m_flag & TextStyleFlag::Bold, m_flag & TextStyleFlag::Italic);
    TextLayout l;
    l.font = entry.font;
    l.text = m_text;
    // Reference-size metrics times this scale give drawing units.
    l.scale = m_height / ReferencePixels;
    l.widthFactor = m_widthFactor;
    l.insertion = m_insertion;
    l.rotation = m_rotation;
    const double ascent = entry.metrics.ascent(), descent = entry.metrics.descent();
    // Empty text is not measured and has zero width.
    const double advance = m_text.isEmpty() ? 0 : entry.advance(m_text);
    // The box is in reference pixels, from the ascent above the baseline to the descent below it.
    l.localBox = QRectF(0, -ascent, advance, ascent + descent);
    // The width factor stretches only the horizontal extent. Ascent and descent scale by height
    // alone.
    const double w = advance * l.scale * m_widthFactor;
    const double a = ascent * l.scale, d = descent * l.scale;
    // x0 moves the text's left edge: by the whole width for right justification, and by half for
    // centre (or the value 1).
    double x0 = 0;
    if (m_horJustify == HorJustify::Right)
        x0 = -w;
    else if (m_horJustify == HorJustify::Center || m_horJustify == 1)
        x0 = -w / 2;
    // y0 lifts the baseline. With ascent 0.8 and descent 0.2, bottom gives y0 = 0.2 (box 0..1),
    // middle gives -0.3 (box -0.5..0.5) and top gives -0.8 (box -1..0). Any other value leaves the
    // baseline on the insertion point.
    double y0 = 0;
    if (m_verJustify == VerJustify::Bottom)
        y0 = d;
    else if (m_verJustify == VerJustify::Middle)
        y0 = -(a - d) / 2;
    else if (m_verJustify == VerJustify::Top)
        y0 = -a;
    l.localOrigin = QPointF(x0, y0);
    // The corners run counter-clockwise: bottom-left, bottom-right, top-right, top-left. They are
    // turned about the insertion point.
    for (const QPointF &c : {QPointF(x0, y0 - d), QPointF(x0 + w, y0 - d), QPointF(x0 + w, y0 + a),
                             QPointF(x0, y0 + a)})
        l.corners.push_back(m_insertion + rotated(c, m_rotation));
    return l;
}
QPainterPath TextFigure::path() const
{
    // The path is the text's outline box, not its glyphs.
    const auto c = layout().corners;
    return polygonPath(QPolygonF({c[0], c[1], c[2], c[3]}), true);
}
bool TextFigure::hitTest(const QPointF &point, double tolerance) const
{
    return pointInPolygon(layout().corners, point, tolerance);
}
std::vector<QPointF> TextFigure::gripPoints() const
{
    return {m_insertion};
}
void TextFigure::transformKind(const QTransform &m)
{
    m_insertion = m.map(m_insertion);
    m_rotation = angleOf(m, m_rotation);
    // Only the height scales. The width factor is relative to it and stays.
    m_height *= scaleOf(m);
}

QRectF TextFigure::computeBox() const
{
    const auto c = layout().corners;
    return pointsBox({c[0], c[1], c[2], c[3]});
}

// ---------------------------------------------------------------- image
QRectF ImageFigure::computeBox() const
{
    const auto c = corners();
    return pointsBox({c[0], c[1], c[2], c[3]});
}
ENGINE_CHANGE_SETTER(ImageFigure, setSourceFileName, const QString &, m_sourceName)
ENGINE_GEOMETRY_SETTER(ImageFigure, setInsertionPoint, const QPointF &, m_insertion)
ENGINE_GEOMETRY_SETTER(ImageFigure, setRotation, double, m_rotation)
ENGINE_CHANGE_SETTER(ImageFigure, setDisplay, int, m_display)
ENGINE_GEOMETRY_SETTER(ImageFigure, setWidth, double, m_width)

void ImageFigure::setHeight(double h)
{
    if (!std::isfinite(h))
        return;
    // With a picture, the width follows the picture's pixel proportions. A 200×100-pixel picture
    // given height 3 becomes 6 wide.
    if (m_definition && !m_definition->isNull())
        m_width = h * m_definition->pixelWidth() / m_definition->pixelHeight();
    m_height = h;
    changed();
}

ErrorResult ImageFigure::setImageFileName(const QString &fileName)
{
    // A blank name or that placeholder text clears the picture. The given text is still kept as
    // the file name.
    if (fileName.isEmpty() || fileName == QLatin1String("No Image Selected")) {
        m_fileName = fileName;
        m_definition.reset();
        m_display = DisplayNone;
        changed();
        return ErrorResult::success();
    }
    ErrorResult error;
    // Inside a document, the load goes through its image table; otherwise the picture is read
    // directly. On failure, the figure is left untouched.
    std::shared_ptr<ImageDefinition> def = document() ? document()->Images().Load(fileName, &error)
                                                      : ImageDefinition::fromFile(fileName, &error);
    if (!def)
        return error;
    setDefinition(def);
    return ErrorResult::success();
}

void ImageFigure::setDefinition(std::shared_ptr<ImageDefinition> definition)
{
    // The figure keeps whatever the document's image table hands back from `Add`, not the
    // definition passed in.
    if (definition && document())
        definition = document()->Images().Add(definition);
    m_definition = definition;
    m_fileName = definition ? definition->name() : QString();
    m_display = definition ? DisplayPicture : DisplayNone;
    // Only a figure with no size yet is sized. 960×480 pixels becomes 10×5, and an existing size
    // is kept.
    if (definition && m_width == 0 && m_height == 0 && !definition->isNull()) {
        // A new picture shows at 96 pixels per inch until the caller sizes it.
        m_width = definition->pixelWidth() / 96.0;
        m_height = definition->pixelHeight() / 96.0;
    }
    changed();
}

std::vector<QPointF> ImageFigure::corners() const
{
    return BoxCorners(m_insertion, m_width, m_height, m_rotation);
}
QPainterPath ImageFigure::path() const
{
    const auto c = corners();
    return polygonPath(QPolygonF({c[0], c[1], c[2], c[3]}), true);
}
bool ImageFigure::hitTest(const QPointF &point, double tolerance) const
{
    return pointInPolygon(corners(), point, tolerance);
}
std::vector<QPointF> ImageFigure::gripPoints() const
{
    const auto c = corners();
    return {c[0], c[2]};
}
bool ImageFigure::moveGrip(int grip, double dx, double dy)
{
    // The same grips and rules as a rectangle.
    if (!MoveBoxGrip(grip, dx, dy, m_rotation, m_insertion, m_width, m_height))
        return false;
    changed();
    return true;
}
void ImageFigure::transformKind(const QTransform &m)
{
    TransformBox(m, m_insertion, m_width, m_height, m_rotation);
}

// ---------------------------------------------------------------- dimension
ENGINE_CHANGE_SETTER(DimensionFigure, setDimType, int, m_dimType)
ENGINE_GEOMETRY_SETTER(DimensionFigure, setDefPoint1, const QPointF &, m_def1)
ENGINE_GEOMETRY_SETTER(DimensionFigure, setDefPoint2, const QPointF &, m_def2)
ENGINE_GEOMETRY_SETTER(DimensionFigure, setLinePosition, const QPointF &, m_linePos)
ENGINE_CHANGE_SETTER(DimensionFigure, setDimText, const QString &, m_dimText)
ENGINE_CHANGE_SETTER(DimensionFigure, setStyleName, const QString &, m_styleName)
ENGINE_GEOMETRY_SETTER(DimensionFigure, setRotation, double, m_rotation)

double DimensionFigure::measureAngle() const
{
    // Type 1 measures along the line through the two points, aligned with them. Every other type
    // measures along the rotation.
    if (m_dimType == 1 && m_def1 != m_def2)
        return GetAngle(m_def1, m_def2);
    return m_rotation;
}
double DimensionFigure::DimLength() const
{
    // The length is the projection of def2 − def1 on the measuring direction. From (0,0) to (3,4),
    // rotation 0 gives 3, and type 1 gives 5.
    const double a = measureAngle();
    const QPointF d = m_def2 - m_def1;
    return std::abs(d.x() * std::cos(a) + d.y() * std::sin(a));
}
QString DimensionFigure::shownText() const
{
    if (!m_dimText.isEmpty())
        return m_dimText;
    // Without override text, the length is shown with two decimals, for example "5.00".
    return QString::number(DimLength(), 'f', 2);
}

namespace {
struct DimGeometry
{
    // The points are in drawing coordinates.
    QPointF p1, p2; // the dimension line ends over DefPoint1 and DefPoint2
    QPointF u;      // measuring direction
    double textHeight, arrowSize;
    QString textStyle;
};
} // namespace

// The dimension line passes through LinePosition, parallel to the measuring direction.
static DimGeometry dimGeometry(const DimensionFigure &f)
{
    DimGeometry g;
    const double a = f.measureAngle();
    g.u = QPointF(std::cos(a), std::sin(a));
    const QPointF n(-g.u.y(), g.u.x());
    auto onLine = [&](const QPointF &p) {
        // Moves p along the normal onto the dimension line. With u = (1,0) and LinePosition (0,2),
        // the point (3,0) goes to (3,2).
        return p + n * QPointF::dotProduct(f.LinePosition() - p, n);
    };
    g.p1 = onLine(f.DefPoint1());
    g.p2 = onLine(f.DefPoint2());
    // These values are used when there is no document or its style is not found.
    g.textHeight = 0.125;
    g.arrowSize = 0.125;
    g.textStyle = QStringLiteral("STANDARD");
    if (const Document *doc = f.document())
        if (const DimStyle *style = doc->DimStyles().FindName(f.StyleName())) {
            g.textHeight = style->TextHeight();
            g.arrowSize = style->ArrowSize();
            g.textStyle = style->TextStyleName();
        }
    return g;
}

// The parts with what they were worked out from: the dimension's own members, its document
// and that document's geometry revision (which every style change moves on).
struct DimensionFigure::PartsCache
{
    int dimType;
    QPointF def1, def2, linePos;
    QString dimText, styleName;
    double rotation;
    const Document *document;
    quint64 revision;
    Parts parts;

    bool matches(const DimensionFigure &f) const
    {
        const Document *doc = f.document();
        // A dimension outside any document skips the revision test.
        return document == doc && (!doc || revision == doc->geometryRevision()) &&
               dimType == f.m_dimType && def1 == f.m_def1 && def2 == f.m_def2 &&
               linePos == f.m_linePos && rotation == f.m_rotation && dimText == f.m_dimText &&
               styleName == f.m_styleName;
    }
};

DimensionFigure::DimensionFigure() : Figure(ObjectKind::Dimension) {}
DimensionFigure::~DimensionFigure() = default;

const DimensionFigure::Parts &DimensionFigure::parts() const
{
    // Any changed input, document or document revision rebuilds the parts.
    if (m_parts && m_parts->matches(*this))
        return m_parts->parts;
    const Document *doc = document();
    // The cache entry is stored with the current inputs before the parts are filled. `textPart`
    // below calls `parts()` again and gets this same entry back.
    m_parts.reset(new PartsCache{m_dimType, m_def1, m_def2, m_linePos, m_dimText, m_styleName,
                                 m_rotation, doc, doc ? doc->geometryRevision() : 0, Parts()});
    Parts &p = m_parts->parts;
    const DimGeometry g = dimGeometry(*this);
    // Parts are figures whose setters refuse what is not finite, leaving their defaults.
    auto finite = [](const QPointF &q) { return isFiniteValue(q) ? q : QPointF(); };
    // n fills the lines in order: two extension lines, the dimension line, then two strokes for
    // each arrow, seven in all.
    int n = 0;
    auto line = [&](const QPointF &a, const QPointF &b) {
        p.lines[n++] = QLineF(finite(a), finite(b));
    };
    line(m_def1, g.p1);
    line(m_def2, g.p2);
    line(g.p1, g.p2);
    // Arrow heads as two strokes at each end, pointing outwards to the extension lines.
    const QPointF dir = Distance(g.p1, g.p2) > 0 ? (g.p2 - g.p1) / Distance(g.p1, g.p2) : g.u;
    // At p1, `back` points towards p2 and at p2 it points towards p1, so both heads open into the
    // line. Each stroke ends one arrow size along the line and a third of it to the side; for
    // 0.125, that is about 0.042 to the side.
    for (const auto &[tip, sign] : {std::pair{g.p1, 1.0}, std::pair{g.p2, -1.0}}) {
        const QPointF back = dir * sign * g.arrowSize;
        const QPointF side(-dir.y() * g.arrowSize / 3, dir.x() * g.arrowSize / 3);
        line(tip, tip + back + side);
        line(tip, tip + back - side);
    }
    p.text = shownText();
    p.textStyle = g.textStyle;
    // A non-finite style height falls back to a new text's height.
    p.textHeight = std::isfinite(g.textHeight) ? g.textHeight : TextFigure().height();
    double angle = GetAngle(g.p1, g.p2);
    if (Distance(g.p1, g.p2) == 0)
        angle = measureAngle();
    // Angles past a quarter turn, up to three quarters, are turned half a turn. A line running
    // right to left (π) gives text at 0.
    if (angle > M_PI / 2 + 1e-9 && angle <= 3 * M_PI / 2 + 1e-9)
        angle = normalized(angle + M_PI); // keep texts readable
    p.textRotation = std::isfinite(angle) ? angle : 0;
    p.textInsertion = finite(MidPoint(g.p1, g.p2));
    // `textPart` reads the text fields from the cache entry that is being filled, so those fields
    // must already be set.
    const std::unique_ptr<TextFigure> text = textPart();
    const auto corners = text->layout().corners; // measured outside any document
    p.textBox = pointsBox({corners[0], corners[1], corners[2], corners[3]});
    // The document is attached only for the second layout, so that the style's face is found. It
    // is detached again so the discarded text keeps no document.
    text->m_document = m_document; // the text style's face
    p.textLayout = text->layout();
    text->m_document = nullptr;
    return p;
}

std::unique_ptr<TextFigure> DimensionFigure::textPart() const
{
    const Parts &p = parts();
    auto text = std::make_unique<TextFigure>();
    text->setTextString(p.text);
    text->setStyleName(p.textStyle);
    text->setHeight(p.textHeight);
    // Centred and bottom-justified at the midpoint, so the text's lowest edge sits on the
    // dimension line.
    text->setHorJustify(HorJustify::Center);
    text->setVerJustify(VerJustify::Bottom);
    text->setRotation(p.textRotation);
    text->setInsertionPoint(p.textInsertion);
    return text;
}

std::vector<std::unique_ptr<Figure>> DimensionFigure::explodeParts() const
{
    std::vector<std::unique_ptr<Figure>> parts;
    // The seven strokes come first, then the text. Each part takes the common properties without
    // extended properties.
    for (const QLineF &segment : this->parts().lines) {
        auto l = std::make_unique<LineFigure>();
        l->copyCommonFrom(*this);
        l->XProperties().RemoveAll();
        l->setStartPoint(segment.p1());
        l->setEndPoint(segment.p2());
        parts.push_back(std::move(l));
    }
    std::unique_ptr<TextFigure> text = textPart();
    text->copyCommonFrom(*this);
    text->XProperties().RemoveAll();
    parts.push_back(std::move(text));
    return parts;
}
QPainterPath DimensionFigure::path() const
{
    const Parts &p = parts();
    QPainterPath path;
    for (const QLineF &segment : p.lines) {
        QPainterPath line(segment.p1());
        line.lineTo(segment.p2());
        path.addPath(line);
    }
    const auto &c = p.textLayout.corners;
    // The text shows as its outline box, not its glyphs.
    path.addPath(polygonPath(QPolygonF({c[0], c[1], c[2], c[3]}), true));
    return path;
}
std::vector<QPointF> DimensionFigure::gripPoints() const
{
    const DimGeometry g = dimGeometry(*this);
    // The two defining points, the middle of the dimension line and its end over def2.
    return {m_def1, m_def2, MidPoint(g.p1, g.p2), g.p2};
}
bool DimensionFigure::moveGrip(int grip, double dx, double dy)
{
    const QPointF d(dx, dy);
    switch (grip) {
    case 0:
        setDefPoint1(m_def1 + d);
        return true;
    case 1:
        setDefPoint2(m_def2 + d);
        return true;
    case 2:
        // Only the part of the move across the measuring direction shifts the line, because points
        // are projected onto it.
        setLinePosition(m_linePos + d);
        return true;
    case 3: {
        const double a = measureAngle();
        const QPointF u(std::cos(a), std::sin(a));
        // Grip 3 moves def2 only along the measuring direction. With u = (1,0), a drag of (2,5)
        // moves def2 by (2,0).
        setDefPoint2(m_def2 + u * QPointF::dotProduct(d, u));
        return true;
    }
    default:
        return false;
    }
}
void DimensionFigure::transformKind(const QTransform &m)
{
    m_def1 = m.map(m_def1);
    m_def2 = m.map(m_def2);
    m_linePos = m.map(m_linePos);
    m_rotation = angleOf(m, m_rotation);
}

QRectF DimensionFigure::computeBox() const
{
    return Figure::computeBox();
}

// ---------------------------------------------------------------- block reference
ENGINE_GEOMETRY_SETTER(InsertFigure, setInsertionPoint, const QPointF &, m_insertion)
ENGINE_GEOMETRY_SETTER(InsertFigure, setXscale, double, m_xscale)
ENGINE_GEOMETRY_SETTER(InsertFigure, setYscale, double, m_yscale)
ENGINE_GEOMETRY_SETTER(InsertFigure, setRotation, double, m_rotation)
ENGINE_CHANGE_SETTER(InsertFigure, setVisible, bool, m_visible)

void InsertFigure::setBlockName(const QString &name)
{
    // Setting the same name does nothing. A name that would make this reference's own block
    // contain itself is refused without a result.
    if (m_blockName == name)
        return;
    // A reference inside a block may never make that block contain itself.
    if (block() && document() && document()->blockWouldContainItself(*block(), name))
        return;
    m_blockName = name;
    changed();
}

Block *InsertFigure::referencedBlock() const
{
    // Asked for each reference whenever boxes are renewed: blank is tested without a copy.
    if (!document() ||
        std::all_of(m_blockName.cbegin(), m_blockName.cend(), [](QChar c) { return c.isSpace(); }))
        return nullptr;
    // A name that is only spaces counts as no block; other names go to the document's block table.
    return document()->Blocks().FindName(m_blockName);
}
QTransform InsertFigure::blockTransform() const
{
    QPointF base;
    if (const Block *b = referencedBlock())
        base = b->BasePoint();
    // The block's base point goes to the origin, then the point is scaled, turned and moved to the
    // insertion point. QTransform's `*=` applies the right operand after the left. Base (1,1),
    // scale 2, no turn and insertion (10,0) take (2,1) to (1,0), then (2,0), then (12,0).
    QTransform t = QTransform::fromTranslate(-base.x(), -base.y());
    t *= QTransform::fromScale(m_xscale, m_yscale);
    QTransform r;
    r.rotateRadians(m_rotation);
    t *= r;
    t *= QTransform::fromTranslate(m_insertion.x(), m_insertion.y());
    return t;
}
// Blocks never contain themselves (refused when reading and editing), so the
// recursion through nested references ends.
QPainterPath InsertFigure::path() const
{
    const Block *b = referencedBlock();
    // A missing or empty block shows as a point at the insertion point, as does a block with no
    // drawn figures.
    if (!b || b->Figures().count() == 0)
        return pointPath(m_insertion);
    QPainterPath p;
    for (const auto &f : b->Figures())
        if (f->isDrawn())
            p.addPath(f->path());
    if (p.isEmpty())
        return pointPath(m_insertion);
    return blockTransform().map(p);
}
// The block's box carried through the placement: exact for turns by right angles, a
// little larger than the figures for other turns.
QRectF InsertFigure::computeBox() const
{
    const Block *b = referencedBlock();
    // Without a block, the box is an empty box at the insertion point.
    if (!b)
        return QRectF(m_insertion, QSizeF(0, 0));
    const QRectF box = b->GetBoundingBox();
    // A block with no figures and a null box is treated the same way.
    if (box.isNull() && b->Figures().count() == 0)
        return QRectF(m_insertion, QSizeF(0, 0));
    const QTransform t = blockTransform();
    // The box of the four mapped corners, so a turned block gets an upright box around its turned
    // box.
    return pointsBox({t.map(box.topLeft()), t.map(box.topRight()), t.map(box.bottomLeft()),
                      t.map(box.bottomRight())});
}

bool InsertFigure::hitTest(const QPointF &point, double tolerance) const
{
    // A reference is hit inside the turned box of its block.
    const Block *b = referencedBlock();
    // Without a block, only nearness to the insertion point counts.
    if (!b)
        return Distance(point, m_insertion) <= tolerance;
    const QRectF box = b->GetBoundingBox();
    const QTransform t = blockTransform();
    // Corners in turning order, so the outline does not cross itself.
    std::vector<QPointF> corners = {t.map(box.topLeft()), t.map(box.topRight()),
                                    t.map(box.bottomRight()), t.map(box.bottomLeft())};
    return pointInPolygon(corners, point, tolerance);
}
std::vector<QPointF> InsertFigure::gripPoints() const
{
    return {m_insertion};
}
void InsertFigure::transformKind(const QTransform &m)
{
    const double k = scaleOf(m);
    m_insertion = m.map(m_insertion);
    m_rotation = angleOf(m, m_rotation);
    m_xscale *= k;
    // As with `TransformBox`, a mirror is carried by negating the y scale, while the rotation
    // follows `angleOf`.
    m_yscale *= m.determinant() < 0 ? -k : k;
}

} // namespace engine
