// Geometry, members by name and file encoding of each figure kind.
#include "platform/engine/figures.h"

#include "platform/engine/binarystream.h"
#include "platform/engine/block.h"
#include "platform/engine/document.h"
#include "platform/engine/geometry.h"
#include "platform/engine/imagetable.h"
#include "platform/engine/setters.h"

#include <QFontMetricsF>
#include <cmath>

namespace engine {

std::optional<double> memberReal(const QVariant &v);
std::optional<QPointF> memberPoint(const QVariant &v);

namespace {

constexpr double TwoPi = 2 * M_PI;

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
    double s = normalized(end - start);
    if (s <= 1e-12)
        s = TwoPi;
    return s;
}

// Scale factor of a similarity transform.
double scaleOf(const QTransform &m)
{
    return std::sqrt(std::abs(m.determinant()));
}

double angleOf(const QTransform &m, double angle)
{
    const QPointF o = m.map(QPointF(0, 0));
    const QPointF d = m.map(QPointF(std::cos(angle), std::sin(angle)));
    return GetAngle(o, d);
}

QPointF rotated(const QPointF &v, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return QPointF(v.x() * c - v.y() * s, v.x() * s + v.y() * c);
}

// Points of an elliptical arc c + a cos t u + b sin t v for t from t0 over `sweep`,
// including the parameters where x or y is extreme, so that the box is exact.
void appendEllipseArc(QPolygonF &out, const QPointF &c, double a, double b, double phi, double t0,
                      double sweep)
{
    const int steps = std::max(8, int(std::ceil(sweep / TwoPi * 72)));
    std::vector<double> ts;
    ts.reserve(size_t(steps) + 6);
    for (int i = 0; i <= steps; ++i)
        ts.push_back(t0 + sweep * i / steps);
    const double cp = std::cos(phi), sp = std::sin(phi);
    const double tx = std::atan2(-b * sp, a * cp), ty = std::atan2(b * cp, a * sp);
    for (double e : {tx, tx + M_PI, ty, ty + M_PI}) {
        const double rel = normalized(e - t0);
        if (rel > 0 && rel < sweep)
            ts.push_back(t0 + rel);
    }
    std::sort(ts.begin(), ts.end());
    for (double t : ts) {
        const double x = a * std::cos(t), y = b * std::sin(t);
        out << QPointF(c.x() + x * cp - y * sp, c.y() + x * sp + y * cp);
    }
}

QPolygonF arcPoints(const QPointF &c, double r, double start, double sweep)
{
    QPolygonF poly;
    appendEllipseArc(poly, c, r, r, 0, start, sweep);
    return poly;
}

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

QPainterPath pointPath(const QPointF &p)
{
    QPainterPath path;
    path.moveTo(p);
    return path;
}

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
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    for (const QPointF &p : pts) {
        x0 = std::min(x0, p.x());
        y0 = std::min(y0, p.y());
        x1 = std::max(x1, p.x());
        y1 = std::max(y1, p.y());
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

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
    growBox(box, PolarPoint(c, start, r));
    growBox(box, PolarPoint(c, start + sweep, r));
    for (int k = 0; k < 4; ++k) {
        const double axis = k * M_PI / 2;
        if (normalized(axis - start) < sweep)
            growBox(box, PolarPoint(c, axis, r));
    }
}

struct BulgeArc
{
    QPointF centre;
    double radius, start, sweep; // counter-clockwise from start
};

// The arc of a bulged segment p1 -> p2; nullopt for a straight one.
std::optional<BulgeArc> bulgeArc(const QPointF &p1, const QPointF &p2, double bulge)
{
    const double c = Distance(p1, p2);
    if (std::abs(bulge) < 1e-12 || c < 1e-12)
        return std::nullopt;
    const double theta = 4 * std::atan(bulge);
    const QPointF m = MidPoint(p1, p2);
    const QPointF left = QPointF(-(p2.y() - p1.y()), p2.x() - p1.x()) / c;
    const double d = (c / 2) / std::tan(theta / 2);
    BulgeArc arc;
    arc.centre = m + left * d;
    arc.radius = std::abs(c / (2 * std::sin(theta / 2)));
    arc.sweep = std::abs(theta);
    arc.start = GetAngle(arc.centre, bulge > 0 ? p1 : p2);
    return arc;
}

// Thread-confined cache: metrics at a reference size for a face and style.
constexpr double ReferencePixels = 1000.0;

struct FontEntry
{
    QFont font;
    QFontMetricsF metrics;
};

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
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setKerning(false);
        it = cache.insert(key, std::make_shared<FontEntry>(FontEntry{font, QFontMetricsF(font)}));
    }
    return *it.value();
}

#define REAL_MEMBER(nameLower, getter, setter)                                                     \
    if (n == nameLower) {                                                                          \
        *found = true;                                                                             \
        if (!set)                                                                                  \
            return getter;                                                                         \
        const auto d = memberReal(value);                                                          \
        if (!d)                                                                                    \
            return false;                                                                          \
        setter(*d);                                                                                \
        return true;                                                                               \
    }
#define POINT_MEMBER(nameLower, getter, setter)                                                    \
    if (n == nameLower) {                                                                          \
        *found = true;                                                                             \
        if (!set)                                                                                  \
            return getter;                                                                         \
        const auto p = memberPoint(value);                                                         \
        if (!p)                                                                                    \
            return false;                                                                          \
        setter(*p);                                                                                \
        return true;                                                                               \
    }
#define INT_MEMBER(nameLower, getter, setter)                                                      \
    if (n == nameLower) {                                                                          \
        *found = true;                                                                             \
        if (!set)                                                                                  \
            return getter;                                                                         \
        bool ok = false;                                                                           \
        const int i = value.toInt(&ok);                                                            \
        if (!ok)                                                                                   \
            return false;                                                                          \
        setter(i);                                                                                 \
        return true;                                                                               \
    }
#define TEXT_MEMBER(nameLower, getter, setter)                                                     \
    if (n == nameLower) {                                                                          \
        *found = true;                                                                             \
        if (!set)                                                                                  \
            return getter;                                                                         \
        if (!value.canConvert<QString>())                                                          \
            return false;                                                                          \
        setter(value.toString());                                                                  \
        return true;                                                                               \
    }
#define READONLY_MEMBER(nameLower, getter)                                                         \
    if (n == nameLower) {                                                                          \
        *found = true;                                                                             \
        if (!set)                                                                                  \
            return getter;                                                                         \
        return false;                                                                              \
    }

} // namespace

// ---------------------------------------------------------------- line
ENGINE_CHANGE_SETTER(LineFigure, setStartPoint, const QPointF &, m_start)
ENGINE_CHANGE_SETTER(LineFigure, setEndPoint, const QPointF &, m_end)

QPainterPath LineFigure::path() const
{
    QPainterPath p(m_start);
    p.lineTo(m_end);
    return p;
}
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
std::unique_ptr<Figure> LineFigure::cloneEmpty() const
{
    return std::make_unique<LineFigure>();
}
void LineFigure::copyKindFrom(const Figure &o)
{
    const auto &s = static_cast<const LineFigure &>(o);
    m_start = s.m_start;
    m_end = s.m_end;
}
void LineFigure::transformKind(const QTransform &m)
{
    m_start = m.map(m_start);
    m_end = m.map(m_end);
}
QVariant LineFigure::getKindMember(const QString &n, bool *found) const
{
    *found = true;
    if (n == "startpoint")
        return m_start;
    if (n == "endpoint")
        return m_end;
    *found = false;
    return {};
}
bool LineFigure::setKindMember(const QString &n, const QVariant &value, bool *found)
{
    const auto p = memberPoint(value);
    *found = n == "startpoint" || n == "endpoint";
    if (!*found || !p)
        return false;
    n == "startpoint" ? setStartPoint(*p) : setEndPoint(*p);
    return true;
}
QStringList LineFigure::kindMemberNames() const
{
    return {"StartPoint", "EndPoint"};
}
void LineFigure::writeKind(BinaryWriter &out) const
{
    out.point(m_start);
    out.point(m_end);
}
void LineFigure::readKind(BinaryReader &in, int)
{
    m_start = in.point();
    m_end = in.point();
}

QRectF LineFigure::computeBox() const
{
    return pointsBox({m_start, m_end});
}

// ---------------------------------------------------------------- polyline
QRectF PolylineFigure::computeBox() const
{
    if (m_vertices.empty())
        return {};
    QRectF box(m_vertices[0].point, QSizeF(0, 0));
    const size_t n = m_vertices.size();
    for (size_t i = 0; i < n; ++i) {
        growBox(box, m_vertices[i].point);
        if (i + 1 < n || m_closed)
            if (const auto arc = bulgeArc(m_vertices[i].point, m_vertices[(i + 1) % n].point,
                                          m_vertices[i].bulge))
                growByArc(box, arc->centre, arc->radius, arc->start, arc->sweep);
    }
    return box;
}
QPointF PolylineFigure::vertex(int i) const
{
    if (i < 0 || i >= vertexCount())
        return {};
    return m_vertices[size_t(i)].point;
}
bool PolylineFigure::setVertex(int i, const QPointF &p)
{
    if (i < 0 || i >= vertexCount())
        return false;
    if (m_vertices[size_t(i)].point != p) {
        m_vertices[size_t(i)].point = p;
        changed();
    }
    return true;
}
void PolylineFigure::appendVertex(const QPointF &p, double bulge)
{
    m_vertices.push_back({p, bulge});
    changed();
}
bool PolylineFigure::insertVertex(int i, const QPointF &p, double bulge)
{
    if (i < 0 || i > vertexCount())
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
    if (vertices == m_vertices)
        return;
    m_vertices = vertices;
    changed();
}
void PolylineFigure::setVertexList(const QPolygonF &points)
{
    std::vector<PolyVertex> v;
    v.reserve(size_t(points.size()));
    for (const QPointF &p : points)
        v.push_back({p, 0});
    setVertexList(v);
}
double PolylineFigure::GetBulge(int i) const
{
    if (i < 0 || i >= vertexCount())
        return 0;
    return m_vertices[size_t(i)].bulge;
}
bool PolylineFigure::SetBulge(int i, double bulge)
{
    if (i < 0 || i >= vertexCount() || !std::isfinite(bulge))
        return false;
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
    if (m_vertices.size() == 1)
        return pointPath(m_vertices[0].point);
    QPolygonF poly;
    poly << m_vertices[0].point;
    const size_t n = m_vertices.size();
    const size_t segments = m_closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        const QPointF a = m_vertices[i].point, b = m_vertices[(i + 1) % n].point;
        if (const auto arc = bulgeArc(a, b, m_vertices[i].bulge)) {
            QPolygonF pts = arcPoints(arc->centre, arc->radius, arc->start, arc->sweep);
            if (m_vertices[i].bulge < 0)
                std::reverse(pts.begin(), pts.end());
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
bool PolylineFigure::moveGrip(int grip, double dx, double dy)
{
    return setVertex(grip, vertex(grip) + QPointF(dx, dy));
}
std::vector<std::unique_ptr<Figure>> PolylineFigure::explodeSegments() const
{
    std::vector<std::unique_ptr<Figure>> parts;
    const size_t n = m_vertices.size();
    if (n < 2)
        return parts;
    const size_t segments = m_closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        const QPointF a = m_vertices[i].point, b = m_vertices[(i + 1) % n].point;
        std::unique_ptr<Figure> part;
        if (const auto arc = bulgeArc(a, b, m_vertices[i].bulge)) {
            auto f = std::make_unique<ArcFigure>();
            f->setCenterPoint(arc->centre);
            f->setRadius(arc->radius);
            f->setStartAngle(arc->start);
            f->setEndAngle(normalized(arc->start + arc->sweep));
            part = std::move(f);
        } else {
            auto f = std::make_unique<LineFigure>();
            f->setStartPoint(a);
            f->setEndPoint(b);
            part = std::move(f);
        }
        part->copyCommonFrom(*this);
        part->setFillMode(FillModes::None);
        parts.push_back(std::move(part));
    }
    return parts;
}
std::unique_ptr<Figure> PolylineFigure::cloneEmpty() const
{
    return std::make_unique<PolylineFigure>();
}
void PolylineFigure::copyKindFrom(const Figure &o)
{
    const auto &s = static_cast<const PolylineFigure &>(o);
    m_vertices = s.m_vertices;
    m_closed = s.m_closed;
}
void PolylineFigure::transformKind(const QTransform &m)
{
    const bool mirror = m.determinant() < 0;
    for (auto &v : m_vertices) {
        v.point = m.map(v.point);
        if (mirror)
            v.bulge = -v.bulge;
    }
}
QVariant PolylineFigure::getKindMember(const QString &n, bool *found) const
{
    *found = true;
    if (n == "closed")
        return m_closed;
    if (n == "vertexcount")
        return vertexCount();
    if (n == "vertexlist") {
        QPolygonF poly;
        for (const auto &v : m_vertices)
            poly << v.point;
        return QVariant::fromValue(poly);
    }
    *found = false;
    return {};
}
bool PolylineFigure::setKindMember(const QString &n, const QVariant &value, bool *found)
{
    *found = true;
    if (n == "closed") {
        setClosed(value.toBool());
        return true;
    }
    if (n == "vertexlist") {
        if (!value.canConvert<QPolygonF>())
            return false;
        setVertexList(value.value<QPolygonF>());
        return true;
    }
    *found = n == "vertexcount";
    return false;
}
QStringList PolylineFigure::kindMemberNames() const
{
    return {"VertexList", "VertexCount", "Closed"};
}
void PolylineFigure::writeKind(BinaryWriter &out) const
{
    out.u8(m_closed ? 1 : 0);
    out.u32(uint32_t(m_vertices.size()));
    for (const auto &v : m_vertices) {
        out.point(v.point);
        out.f64(v.bulge);
    }
}
void PolylineFigure::readKind(BinaryReader &in, int)
{
    m_closed = in.u8() != 0;
    const uint32_t n = in.count(24);
    m_vertices.resize(n);
    for (auto &v : m_vertices) {
        v.point = in.point();
        v.bulge = in.f64();
    }
}

// ---------------------------------------------------------------- circle
ENGINE_CHANGE_SETTER(CircleFigure, setCenterPoint, const QPointF &, m_centre)
ENGINE_CHANGE_SETTER(CircleFigure, setRadius, double, m_radius)

QPainterPath CircleFigure::path() const
{
    return polygonPath(arcPoints(m_centre, m_radius, 0, TwoPi), true);
}
std::vector<QPointF> CircleFigure::gripPoints() const
{
    return {m_centre, m_centre + QPointF(m_radius, 0), m_centre + QPointF(0, m_radius),
            m_centre - QPointF(m_radius, 0), m_centre - QPointF(0, m_radius)};
}
std::unique_ptr<Figure> CircleFigure::cloneEmpty() const
{
    return std::make_unique<CircleFigure>();
}
void CircleFigure::copyKindFrom(const Figure &o)
{
    const auto &s = static_cast<const CircleFigure &>(o);
    m_centre = s.m_centre;
    m_radius = s.m_radius;
}
void CircleFigure::transformKind(const QTransform &m)
{
    m_centre = m.map(m_centre);
    m_radius *= scaleOf(m);
}
QVariant CircleFigure::getKindMember(const QString &n, bool *found) const
{
    *found = true;
    if (n == "centerpoint")
        return m_centre;
    if (n == "radius")
        return m_radius;
    *found = false;
    return {};
}
bool CircleFigure::setKindMember(const QString &n, const QVariant &value, bool *found)
{
    *found = n == "centerpoint" || n == "radius";
    if (!*found)
        return false;
    if (n == "radius") {
        const auto d = memberReal(value);
        if (!d)
            return false;
        setRadius(*d);
        return true;
    }
    const auto p = memberPoint(value);
    if (!p)
        return false;
    setCenterPoint(*p);
    return true;
}
QStringList CircleFigure::kindMemberNames() const
{
    return {"CenterPoint", "Radius"};
}
void CircleFigure::writeKind(BinaryWriter &out) const
{
    out.point(m_centre);
    out.f64(m_radius);
}
void CircleFigure::readKind(BinaryReader &in, int)
{
    m_centre = in.point();
    m_radius = in.f64();
}

QRectF CircleFigure::computeBox() const
{
    const double r = std::abs(m_radius);
    return QRectF(m_centre - QPointF(r, r), m_centre + QPointF(r, r));
}

// ---------------------------------------------------------------- arc
QRectF ArcFigure::computeBox() const
{
    QRectF box(startPoint(), QSizeF(0, 0));
    growByArc(box, m_centre, std::abs(m_radius), m_start, sweep());
    return box;
}
ENGINE_CHANGE_SETTER(ArcFigure, setCenterPoint, const QPointF &, m_centre)
ENGINE_CHANGE_SETTER(ArcFigure, setRadius, double, m_radius)
ENGINE_CHANGE_SETTER(ArcFigure, setStartAngle, double, m_start)
ENGINE_CHANGE_SETTER(ArcFigure, setEndAngle, double, m_end)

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
std::unique_ptr<Figure> ArcFigure::cloneEmpty() const
{
    return std::make_unique<ArcFigure>();
}
void ArcFigure::copyKindFrom(const Figure &o)
{
    const auto &s = static_cast<const ArcFigure &>(o);
    m_centre = s.m_centre;
    m_radius = s.m_radius;
    m_start = s.m_start;
    m_end = s.m_end;
}
void ArcFigure::transformKind(const QTransform &m)
{
    const QPointF c = m.map(m_centre);
    double a0 = GetAngle(c, m.map(startPoint())), a1 = GetAngle(c, m.map(endPoint()));
    if (m.determinant() < 0)
        std::swap(a0, a1);
    m_centre = c;
    m_radius *= scaleOf(m);
    m_start = a0;
    m_end = a1;
}
bool ArcFigure::setKindMember(const QString &n, const QVariant &value, bool *found)
{
    const bool set = true;
    POINT_MEMBER("centerpoint", false, setCenterPoint)
    REAL_MEMBER("radius", false, setRadius)
    REAL_MEMBER("startangle", false, setStartAngle)
    REAL_MEMBER("endangle", false, setEndAngle)
    *found = false;
    return false;
}
QVariant ArcFigure::getKindMember(const QString &n, bool *found) const
{
    *found = true;
    if (n == "centerpoint")
        return m_centre;
    if (n == "radius")
        return m_radius;
    if (n == "startangle")
        return m_start;
    if (n == "endangle")
        return m_end;
    *found = false;
    return {};
}
QStringList ArcFigure::kindMemberNames() const
{
    return {"CenterPoint", "Radius", "StartAngle", "EndAngle"};
}
void ArcFigure::writeKind(BinaryWriter &out) const
{
    out.point(m_centre);
    out.f64(m_radius);
    out.f64(m_start);
    out.f64(m_end);
}
void ArcFigure::readKind(BinaryReader &in, int)
{
    m_centre = in.point();
    m_radius = in.f64();
    m_start = in.f64();
    m_end = in.f64();
}

// ---------------------------------------------------------------- ellipse
ENGINE_CHANGE_SETTER(EllipseFigure, setCenterPoint, const QPointF &, m_centre)
ENGINE_CHANGE_SETTER(EllipseFigure, setMajorLength, double, m_major)
ENGINE_CHANGE_SETTER(EllipseFigure, setMinorLength, double, m_minor)
ENGINE_CHANGE_SETTER(EllipseFigure, setMajorAngle, double, m_majorAngle)
ENGINE_CHANGE_SETTER(EllipseFigure, setStartAngle, double, m_start)
ENGINE_CHANGE_SETTER(EllipseFigure, setEndAngle, double, m_end)

bool EllipseFigure::isFull() const
{
    return normalized(m_end - m_start) < 1e-12 || std::abs(m_end - m_start) >= TwoPi - 1e-12;
}
QPolygonF EllipseFigure::sample(int n) const
{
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
    appendEllipseArc(poly, m_centre, m_major, m_minor, m_majorAngle, m_start,
                     full ? TwoPi : sweepOf(m_start, m_end));
    return polygonPath(poly, full);
}
std::vector<QPointF> EllipseFigure::gripPoints() const
{
    const QPointF u(std::cos(m_majorAngle), std::sin(m_majorAngle));
    const QPointF v(-u.y(), u.x());
    return {m_centre, m_centre + u * m_major, m_centre + v * m_minor, m_centre - u * m_major,
            m_centre - v * m_minor};
}
bool EllipseFigure::moveGrip(int grip, double dx, double dy)
{
    if (grip < 0 || grip > 4)
        return false;
    const QPointF d(dx, dy);
    if (grip == 0) {
        setCenterPoint(m_centre + d);
        return true;
    }
    const QPointF moved = gripPoints()[size_t(grip)] + d;
    const double len = Distance(m_centre, moved);
    if (grip == 1 || grip == 3) {
        // The major axis follows the grip; its angle turns with it.
        const double angle = GetAngle(m_centre, moved) + (grip == 3 ? M_PI : 0);
        m_majorAngle = normalized(angle);
        m_major = len;
    } else {
        m_minor = len;
    }
    changed();
    return true;
}
std::unique_ptr<Figure> EllipseFigure::cloneEmpty() const
{
    return std::make_unique<EllipseFigure>();
}
void EllipseFigure::copyKindFrom(const Figure &o)
{
    const auto &s = static_cast<const EllipseFigure &>(o);
    m_centre = s.m_centre;
    m_major = s.m_major;
    m_minor = s.m_minor;
    m_majorAngle = s.m_majorAngle;
    m_start = s.m_start;
    m_end = s.m_end;
}
void EllipseFigure::transformKind(const QTransform &m)
{
    const double k = scaleOf(m);
    m_majorAngle = angleOf(m, m_majorAngle);
    m_centre = m.map(m_centre);
    m_major *= k;
    m_minor *= k;
    if (m.determinant() < 0 && !isFull()) {
        const double s = m_start;
        m_start = normalized(-m_end);
        m_end = normalized(-s);
    }
}
QVariant EllipseFigure::getKindMember(const QString &n, bool *found) const
{
    *found = true;
    if (n == "centerpoint")
        return m_centre;
    if (n == "majorlength")
        return m_major;
    if (n == "minorlength")
        return m_minor;
    if (n == "majorangle")
        return m_majorAngle;
    if (n == "startangle")
        return m_start;
    if (n == "endangle")
        return m_end;
    *found = false;
    return {};
}
bool EllipseFigure::setKindMember(const QString &n, const QVariant &value, bool *found)
{
    const bool set = true;
    POINT_MEMBER("centerpoint", false, setCenterPoint)
    REAL_MEMBER("majorlength", false, setMajorLength)
    REAL_MEMBER("minorlength", false, setMinorLength)
    REAL_MEMBER("majorangle", false, setMajorAngle)
    REAL_MEMBER("startangle", false, setStartAngle)
    REAL_MEMBER("endangle", false, setEndAngle)
    *found = false;
    return false;
}
QStringList EllipseFigure::kindMemberNames() const
{
    return {"CenterPoint", "MajorLength", "MinorLength", "MajorAngle", "StartAngle", "EndAngle"};
}
void EllipseFigure::writeKind(BinaryWriter &out) const
{
    out.point(m_centre);
    for (double d : {m_major, m_minor, m_majorAngle, m_start, m_end})
        out.f64(d);
}
void EllipseFigure::readKind(BinaryReader &in, int)
{
    m_centre = in.point();
    for (double *d : {&m_major, &m_minor, &m_majorAngle, &m_start, &m_end})
        *d = in.f64();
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
ENGINE_CHANGE_SETTER(RectFigure, setInsertionPoint, const QPointF &, m_insertion)
ENGINE_CHANGE_SETTER(RectFigure, setWidth, double, m_width)
ENGINE_CHANGE_SETTER(RectFigure, setHeight, double, m_height)
ENGINE_CHANGE_SETTER(RectFigure, setRotation, double, m_rotation)

std::vector<QPointF> RectFigure::GetFigureOutline() const
{
    return {m_insertion, m_insertion + rotated(QPointF(m_width, 0), m_rotation),
            m_insertion + rotated(QPointF(m_width, m_height), m_rotation),
            m_insertion + rotated(QPointF(0, m_height), m_rotation)};
}
QPainterPath RectFigure::path() const
{
    const auto c = GetFigureOutline();
    return polygonPath(QPolygonF({c[0], c[1], c[2], c[3]}), true);
}
std::vector<QPointF> RectFigure::gripPoints() const
{
    const auto c = GetFigureOutline();
    return {c[0], c[2]};
}
bool RectFigure::moveGrip(int grip, double dx, double dy)
{
    const QPointF local = rotated(QPointF(dx, dy), -m_rotation);
    if (grip == 0) {
        m_insertion += QPointF(dx, dy);
        m_width -= local.x();
        m_height -= local.y();
    } else if (grip == 1) {
        m_width += local.x();
        m_height += local.y();
    } else {
        return false;
    }
    changed();
    return true;
}
std::unique_ptr<Figure> RectFigure::cloneEmpty() const
{
    return std::make_unique<RectFigure>(kind());
}
void RectFigure::copyKindFrom(const Figure &o)
{
    const auto &s = static_cast<const RectFigure &>(o);
    m_insertion = s.m_insertion;
    m_width = s.m_width;
    m_height = s.m_height;
    m_rotation = s.m_rotation;
}
void RectFigure::transformKind(const QTransform &m)
{
    const double k = scaleOf(m);
    m_insertion = m.map(m_insertion);
    m_rotation = angleOf(m, m_rotation);
    m_width *= k;
    m_height *= m.determinant() < 0 ? -k : k;
}
QVariant RectFigure::getKindMember(const QString &n, bool *found) const
{
    *found = true;
    if (n == "insertionpoint")
        return m_insertion;
    if (n == "width")
        return m_width;
    if (n == "height")
        return m_height;
    if (n == "rotation")
        return m_rotation;
    *found = false;
    return {};
}
bool RectFigure::setKindMember(const QString &n, const QVariant &value, bool *found)
{
    const bool set = true;
    POINT_MEMBER("insertionpoint", false, setInsertionPoint)
    REAL_MEMBER("width", false, setWidth)
    REAL_MEMBER("height", false, setHeight)
    REAL_MEMBER("rotation", false, setRotation)
    *found = false;
    return false;
}
QStringList RectFigure::kindMemberNames() const
{
    return {"InsertionPoint", "width", "height", "Rotation"};
}
void RectFigure::writeKind(BinaryWriter &out) const
{
    out.point(m_insertion);
    out.f64(m_width);
    out.f64(m_height);
    out.f64(m_rotation);
}
void RectFigure::readKind(BinaryReader &in, int)
{
    m_insertion = in.point();
    m_width = in.f64();
    m_height = in.f64();
    m_rotation = in.f64();
}

// ---------------------------------------------------------------- text
ENGINE_CHANGE_SETTER(TextFigure, setTextString, const QString &, m_text)
ENGINE_CHANGE_SETTER(TextFigure, setStyleName, const QString &, m_styleName)
ENGINE_CHANGE_SETTER(TextFigure, setHeight, double, m_height)
ENGINE_CHANGE_SETTER(TextFigure, setWidth, double, m_widthFactor)
ENGINE_CHANGE_SETTER(TextFigure, setHorJustify, int, m_horJustify)
ENGINE_CHANGE_SETTER(TextFigure, setVerJustify, int, m_verJustify)
ENGINE_CHANGE_SETTER(TextFigure, setInsertionPoint, const QPointF &, m_insertion)
ENGINE_CHANGE_SETTER(TextFigure, setRotation, double, m_rotation)
ENGINE_CHANGE_SETTER(TextFigure, setFlag, int, m_flag)
ENGINE_CHANGE_SETTER(TextFigure, setFontFace, const QString &, m_fontFace)

void TextFigure::applyStyle(const TextStyle &style)
{
    m_styleName = style.name();
    m_fontFace = style.FontName();
    changed();
}

TextLayout TextFigure::layout() const
{
    QString face = m_fontFace;
    if (const Document *doc = document())
        if (const TextStyle *style = doc->TextStyles().FindName(m_styleName))
            face = style->FontName();
    const FontEntry &entry =
        fontEntry(face, m_flag & TextStyleFlag::Bold, m_flag & TextStyleFlag::Italic);
    TextLayout l;
    l.font = entry.font;
    l.text = m_text;
    l.scale = m_height / ReferencePixels;
    l.widthFactor = m_widthFactor;
    l.insertion = m_insertion;
    l.rotation = m_rotation;
    const double ascent = entry.metrics.ascent(), descent = entry.metrics.descent();
    const double advance = m_text.isEmpty() ? 0 : entry.metrics.horizontalAdvance(m_text);
    l.localBox = QRectF(0, -ascent, advance, ascent + descent);
    const double w = advance * l.scale * m_widthFactor;
    const double a = ascent * l.scale, d = descent * l.scale;
    double x0 = 0;
    if (m_horJustify == HorJustify::Right)
        x0 = -w;
    else if (m_horJustify == HorJustify::Center || m_horJustify == 1)
        x0 = -w / 2;
    double y0 = 0;
    if (m_verJustify == VerJustify::Bottom)
        y0 = d;
    else if (m_verJustify == VerJustify::Middle)
        y0 = -(a - d) / 2;
    else if (m_verJustify == VerJustify::Top)
        y0 = -a;
    l.localOrigin = QPointF(x0, y0);
    for (const QPointF &c : {QPointF(x0, y0 - d), QPointF(x0 + w, y0 - d), QPointF(x0 + w, y0 + a),
                             QPointF(x0, y0 + a)})
        l.corners.push_back(m_insertion + rotated(c, m_rotation));
    return l;
}
QPainterPath TextFigure::path() const
{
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
std::unique_ptr<Figure> TextFigure::cloneEmpty() const
{
    return std::make_unique<TextFigure>();
}
void TextFigure::copyKindFrom(const Figure &o)
{
    const auto &s = static_cast<const TextFigure &>(o);
    m_text = s.m_text;
    m_styleName = s.m_styleName;
    m_fontFace = s.m_fontFace;
    m_height = s.m_height;
    m_widthFactor = s.m_widthFactor;
    m_rotation = s.m_rotation;
    m_horJustify = s.m_horJustify;
    m_verJustify = s.m_verJustify;
    m_flag = s.m_flag;
    m_insertion = s.m_insertion;
}
void TextFigure::transformKind(const QTransform &m)
{
    m_insertion = m.map(m_insertion);
    m_rotation = angleOf(m, m_rotation);
    m_height *= scaleOf(m);
}
QVariant TextFigure::getKindMember(const QString &n, bool *found) const
{
    *found = true;
    if (n == "textstring")
        return m_text;
    if (n == "stylename")
        return m_styleName;
    if (n == "height")
        return m_height;
    if (n == "width")
        return m_widthFactor;
    if (n == "horjustify")
        return m_horJustify;
    if (n == "verjustify")
        return m_verJustify;
    if (n == "insertionpoint")
        return m_insertion;
    if (n == "rotation")
        return m_rotation;
    if (n == "flag")
        return m_flag;
    if (n == "fontface")
        return m_fontFace;
    *found = false;
    return {};
}
bool TextFigure::setKindMember(const QString &n, const QVariant &value, bool *found)
{
    const bool set = true;
    TEXT_MEMBER("textstring", false, setTextString)
    TEXT_MEMBER("stylename", false, setStyleName)
    TEXT_MEMBER("fontface", false, setFontFace)
    REAL_MEMBER("height", false, setHeight)
    REAL_MEMBER("width", false, setWidth)
    REAL_MEMBER("rotation", false, setRotation)
    INT_MEMBER("horjustify", false, setHorJustify)
    INT_MEMBER("verjustify", false, setVerJustify)
    INT_MEMBER("flag", false, setFlag)
    POINT_MEMBER("insertionpoint", false, setInsertionPoint)
    *found = false;
    return false;
}
QStringList TextFigure::kindMemberNames() const
{
    return {"TextString", "StyleName",      "height",   "width", "HorJustify",
            "VerJustify", "InsertionPoint", "Rotation", "flag",  "FontFace"};
}
void TextFigure::writeKind(BinaryWriter &out) const
{
    out.text(m_text);
    out.text(m_styleName);
    out.text(m_fontFace);
    out.f64(m_height);
    out.f64(m_widthFactor);
    out.f64(m_rotation);
    out.i32(m_horJustify);
    out.i32(m_verJustify);
    out.i32(m_flag);
    out.point(m_insertion);
}
void TextFigure::readKind(BinaryReader &in, int)
{
    m_text = in.text();
    m_styleName = in.text();
    m_fontFace = in.text();
    m_height = in.f64();
    m_widthFactor = in.f64();
    m_rotation = in.f64();
    m_horJustify = in.i32();
    m_verJustify = in.i32();
    m_flag = in.i32();
    m_insertion = in.point();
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
ENGINE_CHANGE_SETTER(ImageFigure, setInsertionPoint, const QPointF &, m_insertion)
ENGINE_CHANGE_SETTER(ImageFigure, setRotation, double, m_rotation)
ENGINE_CHANGE_SETTER(ImageFigure, setDisplay, int, m_display)
ENGINE_CHANGE_SETTER(ImageFigure, setWidth, double, m_width)

void ImageFigure::setHeight(double h)
{
    if (m_definition && !m_definition->isNull())
        m_width = h * m_definition->pixelWidth() / m_definition->pixelHeight();
    m_height = h;
    changed();
}

ErrorResult ImageFigure::setImageFileName(const QString &fileName)
{
    if (fileName.isEmpty() || fileName == QLatin1String("No Image Selected")) {
        m_fileName = fileName;
        m_definition.reset();
        m_display = DisplayNone;
        changed();
        return ErrorResult::success();
    }
    ErrorResult error;
    std::shared_ptr<ImageDefinition> def = document() ? document()->Images().Load(fileName, &error)
                                                      : ImageDefinition::fromFile(fileName, &error);
    if (!def)
        return error;
    setDefinition(def);
    return ErrorResult::success();
}

void ImageFigure::setDefinition(std::shared_ptr<ImageDefinition> definition)
{
    if (definition && document())
        definition = document()->Images().Add(definition);
    m_definition = definition;
    m_fileName = definition ? definition->name() : QString();
    m_display = definition ? DisplayPicture : DisplayNone;
    if (definition && m_width == 0 && m_height == 0 && !definition->isNull()) {
        // A new picture shows at 96 pixels per inch until the caller sizes it.
        m_width = definition->pixelWidth() / 96.0;
        m_height = definition->pixelHeight() / 96.0;
    }
    changed();
}

std::vector<QPointF> ImageFigure::corners() const
{
    return {m_insertion, m_insertion + rotated(QPointF(m_width, 0), m_rotation),
            m_insertion + rotated(QPointF(m_width, m_height), m_rotation),
            m_insertion + rotated(QPointF(0, m_height), m_rotation)};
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
    const QPointF local = rotated(QPointF(dx, dy), -m_rotation);
    if (grip == 0) {
        m_insertion += QPointF(dx, dy);
        m_width -= local.x();
        m_height -= local.y();
    } else if (grip == 1) {
        m_width += local.x();
        m_height += local.y();
    } else {
        return false;
    }
    changed();
    return true;
}
std::unique_ptr<Figure> ImageFigure::cloneEmpty() const
{
    return std::make_unique<ImageFigure>();
}
void ImageFigure::copyKindFrom(const Figure &o)
{
    const auto &s = static_cast<const ImageFigure &>(o);
    m_fileName = s.m_fileName;
    m_sourceName = s.m_sourceName;
    m_insertion = s.m_insertion;
    m_width = s.m_width;
    m_height = s.m_height;
    m_rotation = s.m_rotation;
    m_display = s.m_display;
    m_definition = s.m_definition;
}
void ImageFigure::transformKind(const QTransform &m)
{
    const double k = scaleOf(m);
    m_insertion = m.map(m_insertion);
    m_rotation = angleOf(m, m_rotation);
    m_width *= k;
    m_height *= m.determinant() < 0 ? -k : k;
}
QVariant ImageFigure::getKindMember(const QString &n, bool *found) const
{
    *found = true;
    if (n == "imagefilename")
        return m_fileName;
    if (n == "sourcefilename")
        return m_sourceName;
    if (n == "insertionpoint")
        return m_insertion;
    if (n == "width")
        return m_width;
    if (n == "height")
        return m_height;
    if (n == "rotation")
        return m_rotation;
    if (n == "display")
        return m_display;
    *found = false;
    return {};
}
bool ImageFigure::setKindMember(const QString &n, const QVariant &value, bool *found)
{
    const bool set = true;
    if (n == "imagefilename") {
        *found = true;
        return value.canConvert<QString>() && setImageFileName(value.toString()).ok();
    }
    TEXT_MEMBER("sourcefilename", false, setSourceFileName)
    POINT_MEMBER("insertionpoint", false, setInsertionPoint)
    REAL_MEMBER("width", false, setWidth)
    REAL_MEMBER("height", false, setHeight)
    REAL_MEMBER("rotation", false, setRotation)
    INT_MEMBER("display", false, setDisplay)
    *found = false;
    return false;
}
QStringList ImageFigure::kindMemberNames() const
{
    return {"ImageFileName", "SourceFileName", "InsertionPoint", "width",
            "height",        "Rotation",       "Display"};
}
void ImageFigure::writeKind(BinaryWriter &out) const
{
    out.text(m_fileName);
    out.text(m_sourceName);
    out.point(m_insertion);
    out.f64(m_width);
    out.f64(m_height);
    out.f64(m_rotation);
    out.i32(m_display);
}
void ImageFigure::readKind(BinaryReader &in, int)
{
    m_fileName = in.text();
    m_sourceName = in.text();
    m_insertion = in.point();
    m_width = in.f64();
    m_height = in.f64();
    m_rotation = in.f64();
    m_display = in.i32();
}

// ---------------------------------------------------------------- dimension
ENGINE_CHANGE_SETTER(DimensionFigure, setDimType, int, m_dimType)
ENGINE_CHANGE_SETTER(DimensionFigure, setDefPoint1, const QPointF &, m_def1)
ENGINE_CHANGE_SETTER(DimensionFigure, setDefPoint2, const QPointF &, m_def2)
ENGINE_CHANGE_SETTER(DimensionFigure, setLinePosition, const QPointF &, m_linePos)
ENGINE_CHANGE_SETTER(DimensionFigure, setDimText, const QString &, m_dimText)
ENGINE_CHANGE_SETTER(DimensionFigure, setStyleName, const QString &, m_styleName)
ENGINE_CHANGE_SETTER(DimensionFigure, setRotation, double, m_rotation)

double DimensionFigure::measureAngle() const
{
    if (m_dimType == 1 && m_def1 != m_def2)
        return GetAngle(m_def1, m_def2);
    return m_rotation;
}
double DimensionFigure::DimLength() const
{
    const double a = measureAngle();
    const QPointF d = m_def2 - m_def1;
    return std::abs(d.x() * std::cos(a) + d.y() * std::sin(a));
}
QString DimensionFigure::shownText() const
{
    if (!m_dimText.isEmpty())
        return m_dimText;
    return QString::number(DimLength(), 'f', 2);
}

namespace {
struct DimGeometry
{
    QPointF p1, p2; // the dimension line ends over DefPoint1 and DefPoint2
    QPointF u;      // measuring direction
    double textHeight, arrowSize;
    QString textStyle;
};
} // namespace

static DimGeometry dimGeometry(const DimensionFigure &f)
{
    DimGeometry g;
    const double a = f.measureAngle();
    g.u = QPointF(std::cos(a), std::sin(a));
    const QPointF n(-g.u.y(), g.u.x());
    auto onLine = [&](const QPointF &p) {
        return p + n * QPointF::dotProduct(f.LinePosition() - p, n);
    };
    g.p1 = onLine(f.DefPoint1());
    g.p2 = onLine(f.DefPoint2());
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

std::vector<std::unique_ptr<Figure>> DimensionFigure::explodeParts() const
{
    const DimGeometry g = dimGeometry(*this);
    std::vector<std::unique_ptr<Figure>> parts;
    auto line = [&](const QPointF &a, const QPointF &b) {
        auto l = std::make_unique<LineFigure>();
        l->copyCommonFrom(*this);
        l->XProperties().RemoveAll();
        l->setStartPoint(a);
        l->setEndPoint(b);
        parts.push_back(std::move(l));
    };
    line(m_def1, g.p1);
    line(m_def2, g.p2);
    line(g.p1, g.p2);
    // Arrow heads as two strokes at each end, pointing outwards to the extension lines.
    const QPointF dir = Distance(g.p1, g.p2) > 0 ? (g.p2 - g.p1) / Distance(g.p1, g.p2) : g.u;
    for (const auto &[tip, sign] : {std::pair{g.p1, 1.0}, std::pair{g.p2, -1.0}}) {
        const QPointF back = dir * sign * g.arrowSize;
        const QPointF side(-dir.y() * g.arrowSize / 3, dir.x() * g.arrowSize / 3);
        line(tip, tip + back + side);
        line(tip, tip + back - side);
    }
    auto text = std::make_unique<TextFigure>();
    text->copyCommonFrom(*this);
    text->XProperties().RemoveAll();
    text->setTextString(shownText());
    text->setStyleName(g.textStyle);
    text->setHeight(g.textHeight);
    text->setHorJustify(HorJustify::Center);
    text->setVerJustify(VerJustify::Bottom);
    double angle = GetAngle(g.p1, g.p2);
    if (Distance(g.p1, g.p2) == 0)
        angle = measureAngle();
    if (angle > M_PI / 2 + 1e-9 && angle <= 3 * M_PI / 2 + 1e-9)
        angle = normalized(angle + M_PI); // keep texts readable
    text->setRotation(angle);
    text->setInsertionPoint(MidPoint(g.p1, g.p2));
    parts.push_back(std::move(text));
    return parts;
}
QPainterPath DimensionFigure::path() const
{
    QPainterPath p;
    for (const auto &part : explodeParts()) {
        if (auto *t = figure_cast<TextFigure>(part.get())) {
            t->m_document = document(); // resolve the text style for measuring
            p.addPath(t->path());
            t->m_document = nullptr;
        } else {
            p.addPath(part->path());
        }
    }
    return p;
}
std::vector<QPointF> DimensionFigure::gripPoints() const
{
    const DimGeometry g = dimGeometry(*this);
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
        setLinePosition(m_linePos + d);
        return true;
    case 3: {
        const double a = measureAngle();
        const QPointF u(std::cos(a), std::sin(a));
        setDefPoint2(m_def2 + u * QPointF::dotProduct(d, u));
        return true;
    }
    default:
        return false;
    }
}
std::unique_ptr<Figure> DimensionFigure::cloneEmpty() const
{
    return std::make_unique<DimensionFigure>();
}
void DimensionFigure::copyKindFrom(const Figure &o)
{
    const auto &s = static_cast<const DimensionFigure &>(o);
    m_dimType = s.m_dimType;
    m_def1 = s.m_def1;
    m_def2 = s.m_def2;
    m_linePos = s.m_linePos;
    m_dimText = s.m_dimText;
    m_styleName = s.m_styleName;
    m_rotation = s.m_rotation;
}
void DimensionFigure::transformKind(const QTransform &m)
{
    m_def1 = m.map(m_def1);
    m_def2 = m.map(m_def2);
    m_linePos = m.map(m_linePos);
    m_rotation = angleOf(m, m_rotation);
}
QVariant DimensionFigure::getKindMember(const QString &n, bool *found) const
{
    *found = true;
    if (n == "dimtype")
        return m_dimType;
    if (n == "defpoint1")
        return m_def1;
    if (n == "defpoint2")
        return m_def2;
    if (n == "lineposition")
        return m_linePos;
    if (n == "dimlength")
        return DimLength();
    if (n == "dimtext")
        return m_dimText;
    if (n == "stylename")
        return m_styleName;
    if (n == "rotation")
        return m_rotation;
    *found = false;
    return {};
}
bool DimensionFigure::setKindMember(const QString &n, const QVariant &value, bool *found)
{
    const bool set = true;
    INT_MEMBER("dimtype", false, setDimType)
    POINT_MEMBER("defpoint1", false, setDefPoint1)
    POINT_MEMBER("defpoint2", false, setDefPoint2)
    POINT_MEMBER("lineposition", false, setLinePosition)
    READONLY_MEMBER("dimlength", false)
    TEXT_MEMBER("dimtext", false, setDimText)
    TEXT_MEMBER("stylename", false, setStyleName)
    REAL_MEMBER("rotation", false, setRotation)
    *found = false;
    return false;
}
QStringList DimensionFigure::kindMemberNames() const
{
    return {"DimType",   "DefPoint1", "DefPoint2", "LinePosition",
            "DimLength", "dimText",   "StyleName", "Rotation"};
}
void DimensionFigure::writeKind(BinaryWriter &out) const
{
    out.i32(m_dimType);
    out.point(m_def1);
    out.point(m_def2);
    out.point(m_linePos);
    out.text(m_dimText);
    out.text(m_styleName);
    out.f64(m_rotation);
}
void DimensionFigure::readKind(BinaryReader &in, int)
{
    m_dimType = in.i32();
    m_def1 = in.point();
    m_def2 = in.point();
    m_linePos = in.point();
    m_dimText = in.text();
    m_styleName = in.text();
    m_rotation = in.f64();
}

QRectF DimensionFigure::computeBox() const
{
    return Figure::computeBox();
}

// ---------------------------------------------------------------- block reference
ENGINE_CHANGE_SETTER(InsertFigure, setBlockName, const QString &, m_blockName)
ENGINE_CHANGE_SETTER(InsertFigure, setInsertionPoint, const QPointF &, m_insertion)
ENGINE_CHANGE_SETTER(InsertFigure, setXscale, double, m_xscale)
ENGINE_CHANGE_SETTER(InsertFigure, setYscale, double, m_yscale)
ENGINE_CHANGE_SETTER(InsertFigure, setRotation, double, m_rotation)
ENGINE_CHANGE_SETTER(InsertFigure, setVisible, bool, m_visible)

Block *InsertFigure::referencedBlock() const
{
    if (!document() || m_blockName.trimmed().isEmpty())
        return nullptr;
    return document()->Blocks().FindName(m_blockName);
}
QTransform InsertFigure::blockTransform() const
{
    QPointF base;
    if (const Block *b = referencedBlock())
        base = b->BasePoint();
    QTransform t = QTransform::fromTranslate(-base.x(), -base.y());
    t *= QTransform::fromScale(m_xscale, m_yscale);
    QTransform r;
    r.rotateRadians(m_rotation);
    t *= r;
    t *= QTransform::fromTranslate(m_insertion.x(), m_insertion.y());
    return t;
}
namespace {
// Nesting depth of block references being measured; a block that (through a damaged
// file) contains itself must not recurse without end.
int g_insertDepth = 0;
constexpr int MaxInsertDepth = 16;
} // namespace
QPainterPath InsertFigure::path() const
{
    const Block *b = referencedBlock();
    if (!b || b->Figures().count() == 0 || g_insertDepth >= MaxInsertDepth)
        return pointPath(m_insertion);
    ++g_insertDepth;
    QPainterPath p;
    for (const auto &f : b->Figures())
        if (f->isDrawn())
            p.addPath(f->path());
    --g_insertDepth;
    if (p.isEmpty())
        return pointPath(m_insertion);
    return blockTransform().map(p);
}
// The block's box carried through the placement: exact for turns by right angles, a
// little larger than the figures for other turns.
QRectF InsertFigure::computeBox() const
{
    const Block *b = referencedBlock();
    if (!b || g_insertDepth >= MaxInsertDepth)
        return QRectF(m_insertion, QSizeF(0, 0));
    ++g_insertDepth;
    const QRectF box = b->GetBoundingBox();
    --g_insertDepth;
    if (box.isNull() && b->Figures().count() == 0)
        return QRectF(m_insertion, QSizeF(0, 0));
    const QTransform t = blockTransform();
    return pointsBox({t.map(box.topLeft()), t.map(box.topRight()), t.map(box.bottomLeft()),
                      t.map(box.bottomRight())});
}

bool InsertFigure::hitTest(const QPointF &point, double tolerance) const
{
    // A reference is hit inside the turned box of its block.
    const Block *b = referencedBlock();
    if (!b)
        return Distance(point, m_insertion) <= tolerance;
    const QRectF box = b->GetBoundingBox();
    const QTransform t = blockTransform();
    std::vector<QPointF> corners = {t.map(box.topLeft()), t.map(box.topRight()),
                                    t.map(box.bottomRight()), t.map(box.bottomLeft())};
    return pointInPolygon(corners, point, tolerance);
}
std::vector<QPointF> InsertFigure::gripPoints() const
{
    return {m_insertion};
}
std::unique_ptr<Figure> InsertFigure::cloneEmpty() const
{
    return std::make_unique<InsertFigure>();
}
void InsertFigure::copyKindFrom(const Figure &o)
{
    const auto &s = static_cast<const InsertFigure &>(o);
    m_blockName = s.m_blockName;
    m_insertion = s.m_insertion;
    m_xscale = s.m_xscale;
    m_yscale = s.m_yscale;
    m_rotation = s.m_rotation;
    m_visible = s.m_visible;
}
void InsertFigure::transformKind(const QTransform &m)
{
    const double k = scaleOf(m);
    m_insertion = m.map(m_insertion);
    m_rotation = angleOf(m, m_rotation);
    m_xscale *= k;
    m_yscale *= m.determinant() < 0 ? -k : k;
}
QVariant InsertFigure::getKindMember(const QString &n, bool *found) const
{
    *found = true;
    if (n == "blockname")
        return m_blockName;
    if (n == "insertionpoint")
        return m_insertion;
    if (n == "xscale")
        return m_xscale;
    if (n == "yscale")
        return m_yscale;
    if (n == "rotation")
        return m_rotation;
    if (n == "visible")
        return m_visible;
    *found = false;
    return {};
}
bool InsertFigure::setKindMember(const QString &n, const QVariant &value, bool *found)
{
    const bool set = true;
    TEXT_MEMBER("blockname", false, setBlockName)
    POINT_MEMBER("insertionpoint", false, setInsertionPoint)
    REAL_MEMBER("xscale", false, setXscale)
    REAL_MEMBER("yscale", false, setYscale)
    REAL_MEMBER("rotation", false, setRotation)
    if (n == "visible") {
        *found = true;
        setVisible(value.toBool());
        return true;
    }
    *found = false;
    return false;
}
QStringList InsertFigure::kindMemberNames() const
{
    return {"BlockName", "InsertionPoint", "Xscale", "Yscale", "Rotation", "visible"};
}
void InsertFigure::writeKind(BinaryWriter &out) const
{
    out.text(m_blockName);
    out.point(m_insertion);
    out.f64(m_xscale);
    out.f64(m_yscale);
    out.f64(m_rotation);
    out.u8(m_visible ? 1 : 0);
}
void InsertFigure::readKind(BinaryReader &in, int)
{
    m_blockName = in.text();
    m_insertion = in.point();
    m_xscale = in.f64();
    m_yscale = in.f64();
    m_rotation = in.f64();
    m_visible = in.u8() != 0;
}

} // namespace engine
