// The resize rules of dynamic symbol parts.
#include "plan/symbolresize.h"

#include "platform/engine/block.h"
#include "platform/engine/figures.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// A non-finite value also reads as 0. For example, field 3 of "5,x" is 0 both because "x" fails to
// parse and because it is out of range.
double field(const QStringList &fields, int i) // from 1; missing or bad reads 0
{
    if (i < 1 || i > fields.size())
        return 0;
    bool ok = false;
    const double v = fields[i - 1].trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

int32_t whole(double v)
{
    // The value is rounded half away from zero, then clamped. For example, 2.5 gives 3 and 3e10
    // gives INT32_MAX.
    const double r = std::round(v);
    return r > INT32_MAX ? INT32_MAX : r < INT32_MIN ? INT32_MIN : int32_t(r);
}

bool onLayerZero(const engine::Figure &f)
{
    // Only parts on layer "0" are resized; ResizeSymbolPart returns any other part as an unchanged
    // copy.
    return f.LayerName().trimmed() == QLatin1String("0");
}

// The coordinate of a box or line by a choice 1..8 (7 and 8 as a fraction c of the extent).
double boxCoordinate(const std::array<double, 4> &h, int32_t s, double &c)
{
    // h is {x1, y1, x2, y2}. Choices 1 to 4 pick one component, 5 and 6 the x and y midpoints. 7
    // and 8 take fraction c of the x or y extent and then zero c, so the caller's "r - t + c" does
    // not add it twice. For example, x from 0 to 10 with c = 0.3 gives 3.
    switch (s) {
    case 1:
    case 2:
    case 3:
    case 4:
        return h[size_t(s - 1)];
    case 5:
        return (h[0] + h[2]) / 2;
    case 6:
        return (h[1] + h[3]) / 2;
    case 7: {
        const double v = h[0] + c * (h[2] - h[0]);
        c = 0;
        return v;
    }
    case 8: {
        const double v = h[1] + c * (h[3] - h[1]);
        c = 0;
        return v;
    }
    default:
        return 0;
    }
}

double vertexCoordinate(const std::vector<QPointF> &v, int32_t n, bool yAxis)
{
    // Vertex numbers start at 1; a number out of range reads as 0.
    if (n < 1 || size_t(n) > v.size())
        return 0;
    return yAxis ? v[size_t(n - 1)].y() : v[size_t(n - 1)].x();
}

// The box of a reference for the radius and axis rules (a polyline by its vertices).
std::array<double, 4> referenceBox(const PartGeometry &h)
{
    return h.kind == PartKind::Polyline ? VertexListBounds(h.vertices) : h.g;
}

void rotateFigure(engine::Figure &f, double degrees, const QPointF &centre)
{
    f.Rotate(degrees * M_PI / 180.0, centre);
}

QPointF boxCentre(const engine::Figure &f)
{
    return f.GetBoundingBox().center();
}

} // namespace

int32_t PartCode(const QString &url)
{
    // Field 1 of the url is the part's code; rules start at field 2.
    return whole(field(url.split(u','), 1));
}

std::vector<ResizeRule> ParseResizeRules(const QString &url)
{
    const QStringList fields = url.split(u',');
    std::vector<ResizeRule> rules;
    for (int k = 0;; ++k) {
        // Rules come in groups of four fields starting at field 2: 2 to 5, then 6 to 9, and so on.
        // A group cut short reads its missing fields as 0. The list ends at the first group whose
        // n is 0.
        const int at = 2 + 4 * k;
        if (at > fields.size())
            break;
        ResizeRule rule{whole(field(fields, at)), whole(field(fields, at + 1)),
                        field(fields, at + 2), field(fields, at + 3)};
        if (rule.n == 0)
            break;
        rules.push_back(rule);
    }
    return rules;
}

PartKind GetFigurePartKind(const engine::Figure &f)
{
    // Rect and Box both count as Rect. Any other kind is None, and ResizeSymbolPart drops such
    // parts.
    switch (f.kind()) {
    case engine::ObjectKind::Rect:
    case engine::ObjectKind::Box:
        return PartKind::Rect;
    case engine::ObjectKind::Line:
        return PartKind::Line;
    case engine::ObjectKind::Polyline:
        return PartKind::Polyline;
    case engine::ObjectKind::Circle:
        return PartKind::Circle;
    case engine::ObjectKind::Arc:
        return PartKind::Arc;
    case engine::ObjectKind::Ellipse:
        return PartKind::Ellipse;
    case engine::ObjectKind::Text:
        return PartKind::Text;
    default:
        return PartKind::None;
    }
}

PartGeometry FigurePartGeometry(const engine::Figure &f)
{
    PartGeometry geo;
    geo.kind = GetFigurePartKind(f);
    if (geo.kind == PartKind::None)
        return geo;
    // A line stores its start and end points in g. A polyline stores only its vertices and leaves
    // g as it is. Every other kind stores its bounding box as min x, min y, max x, max y.
    if (const auto *line = engine::figure_cast<engine::LineFigure>(&f)) {
        geo.g = {line->StartPoint().x(), line->StartPoint().y(), line->EndPoint().x(),
                 line->EndPoint().y()};
    } else if (const auto *poly = engine::figure_cast<engine::PolylineFigure>(&f)) {
        for (const auto &v : poly->VertexList())
            geo.vertices.push_back(v.point);
    } else {
        const QRectF box = f.GetBoundingBox();
        geo.g = {box.left(), box.top(), box.right(), box.bottom()}; // y up: top() is min y
    }
    return geo;
}

std::array<double, 4> VertexListBounds(const std::vector<QPointF> &vertices)
{
    // An empty vertex list gives all zeros; otherwise the result is {min x, min y, max x, max y}.
    if (vertices.empty())
        return {0, 0, 0, 0};
    std::array<double, 4> b{vertices[0].x(), vertices[0].y(), vertices[0].x(), vertices[0].y()};
    for (const QPointF &p : vertices) {
        b[0] = std::min(b[0], p.x());
        b[1] = std::min(b[1], p.y());
        b[2] = std::max(b[2], p.x());
        b[3] = std::max(b[3], p.y());
    }
    return b;
}

double ComputeRuleOffset(const PartGeometry &target, int32_t n, const PartGeometry &reference,
                         int32_t s, double c)
{
    const bool targetPoly = target.kind == PartKind::Polyline;
    const bool refPoly = reference.kind == PartKind::Polyline;
    bool yAxis = false;
    // The axis is chosen only when a polyline is involved. With both polylines, a negative n means
    // y. With only the reference a polyline, an even n means y. With only the target a polyline,
    // an even s means y.
    if (targetPoly && refPoly)
        yAxis = n < 0;
    else if (refPoly)
        yAxis = n % 2 == 0;
    else if (targetPoly)
        yAxis = s % 2 == 0;
    n = std::abs(n);

    double t = 0;
    // A polyline target reads vertex |n| on that axis. Otherwise n picks a component of g: 7 to 10
    // repeat 1 to 4, and 5 and 6 are midpoints.
    if (targetPoly) {
        t = vertexCoordinate(target.vertices, n, yAxis);
    } else {
        switch (n) {
        case 1:
        case 7:
            t = target.g[0];
            break;
        case 2:
        case 8:
            t = target.g[1];
            break;
        case 3:
        case 9:
            t = target.g[2];
            break;
        case 4:
        case 10:
            t = target.g[3];
            break;
        case 5:
            t = (target.g[0] + target.g[2]) / 2;
            break;
        case 6:
            t = (target.g[1] + target.g[3]) / 2;
            break;
        default:
            t = 0;
        }
    }

    // For a polyline reference, s up to 1000 is a vertex number, and 1001 to 1008 are box choices
    // on the vertices' bounds. A larger s leaves r at 0.
    double r = 0;
    if (!refPoly)
        r = boxCoordinate(reference.g, s, c);
    else if (s <= 1000)
        r = vertexCoordinate(reference.vertices, s, yAxis);
    else if (s <= 1008)
        r = boxCoordinate(VertexListBounds(reference.vertices), s - 1000, c);
    // For example, a target left x of 2 (n = 1), a reference right x of 10 (s = 3) and c = 0.5
    // give 8.5. Shifting by it puts that coordinate at 10.5.
    return r - t + c;
}

const engine::Figure *FindPartByCode(const engine::Block &block, int32_t code)
{
    // Codes match ignoring sign, and the first matching figure in the block wins.
    for (const auto &f : block.Figures())
        if (std::abs(PartCode(f->url())) == std::abs(code))
            return f.get();
    return nullptr;
}

PartGeometry GetPartGeometry(const engine::Block &block, int32_t code)
{
    const engine::Figure *f = FindPartByCode(block, code);
    return f ? FigurePartGeometry(*f) : PartGeometry{};
}

PartKind GetPartKind(const engine::Block &block, int32_t code)
{
    const engine::Figure *f = FindPartByCode(block, code);
    return f ? GetFigurePartKind(*f) : PartKind::None;
}

std::optional<QPointF> GetIntersectionPoint(const engine::Figure &figure,
                                            const engine::Figure &other)
{
    const std::vector<QPointF> points = figure.IntersectWith(other, true);
    if (points.empty())
        return std::nullopt;
    // The last intersection point is used, rounded to whole drawing units.
    return QPointF(std::round(points.back().x()), std::round(points.back().y()));
}

namespace {

void applyRect(engine::RectFigure &rect, const ResizeRule &rule, double offset)
{
    const QPointF p = rect.InsertionPoint();
    // Rules 1 and 5 shift x, 2 and 6 shift y, 3 adds the offset to the width and 4 to the height.
    switch (rule.n) {
    case 1:
    case 5:
        rect.setInsertionPoint({p.x() + offset, p.y()});
        break;
    case 2:
    case 6:
        rect.setInsertionPoint({p.x(), p.y() + offset});
        break;
    case 3:
        rect.setWidth(rect.width() + offset);
        break;
    case 4:
        rect.setHeight(rect.height() + offset);
        break;
    default:
        break;
    }
}

void applyLine(engine::LineFigure &line, const ResizeRule &rule, double offset)
{
    const QPointF a = line.StartPoint(), b = line.EndPoint();
    switch (rule.n) {
    case 1:
        line.setStartPoint({a.x() + offset, a.y()});
        break;
    case 2:
        line.setStartPoint({a.x(), a.y() + offset});
        break;
    case 3:
    case 9:
        line.setEndPoint({b.x() + offset, b.y()});
        break;
    case 4:
    case 10:
        line.setEndPoint({b.x(), b.y() + offset});
        break;
    // The line moves sideways or up and down, keeping its extent.
    case 5:
        line.setStartPoint({a.x() + offset, a.y()});
        line.setEndPoint({b.x() + offset, b.y()});
        break;
    case 6:
        line.setStartPoint({a.x(), a.y() + offset});
        line.setEndPoint({b.x(), b.y() + offset});
        break;
    default:
        break;
    }
}

void moveCentre(engine::Figure &f, int32_t n, double offset)
{
    // An odd n moves along x and an even n along y; n outside 1 to 6 does nothing. Moving from the
    // origin to "by" is a plain translation.
    if (n < 1 || n > 6)
        return;
    const QPointF by = n % 2 == 1 ? QPointF(offset, 0) : QPointF(0, offset);
    f.Move(QPointF(0, 0), by);
}

} // namespace

std::unique_ptr<engine::Figure> ResizeSymbolPart(const engine::Block &block,
                                                 const engine::Figure &part)
{
    // A None part yields nullptr, so it is left out of the result.
    const PartKind kind = GetFigurePartKind(part);
    if (kind == PartKind::None)
        return nullptr;
    std::unique_ptr<engine::Figure> copy = part.Copy();
    if (!onLayerZero(part))
        return copy;

    // The anchor lives across rules: a rule with a negative reference keeps the anchor of the rule
    // before.
    PartGeometry anchor;
    bool haveAnchor = false;
    double xSemi = 0, ySemi = 0; // ellipse axes of rules 7 and 8, for rule 9
    for (const ResizeRule &ruleIn : ParseResizeRules(part.url())) {
        ResizeRule rule = ruleIn;
        // s comes from value1 rounded and c from value2; polyline rules below may rewrite c.
        int32_t s = whole(rule.value1);
        double c = rule.value2;
        if (rule.r >= 0) {
            // Rule 9 on a line anchors on its intersection with part r, stored as a box of zero
            // size. s = 1 then reads its x, and rule 10's s = 2 reads its y.
            if (kind == PartKind::Line && rule.n == 9) {
                anchor = PartGeometry{};
                anchor.kind = PartKind::Line;
                const engine::Figure *other = FindPartByCode(block, rule.r);
                const auto point = other ? GetIntersectionPoint(*copy, *other) : std::nullopt;
                haveAnchor = point.has_value();
                if (point)
                    anchor.g = {point->x(), point->y(), point->x(), point->y()};
                s = 1;
            } else if (kind == PartKind::Line && rule.n == 10) {
                s = 2; // the intersection of the rule before
            } else {
                anchor = GetPartGeometry(block, rule.r);
                haveAnchor = anchor.kind != PartKind::None;
            }
        }
        // The geometry is read afresh from the copy for each rule, so a rule sees what earlier
        // rules did.
        const PartGeometry geo = FigurePartGeometry(*copy);
        switch (kind) {
        case PartKind::Rect: {
            auto &rect = static_cast<engine::RectFigure &>(*copy);
            if (rule.r >= 0) {
                if (haveAnchor)
                    applyRect(rect, rule, ComputeRuleOffset(geo, rule.n, anchor, s, c));
            } else if (rule.r == -1) {
                const QRectF b = rect.GetBoundingBox();
                // With y up, these are lower left, lower right, upper right and upper left; rule n
                // from 1 to 4 turns by value1 degrees about corner n.
                const QPointF corners[] = {{b.left(), b.top()},
                                           {b.right(), b.top()},
                                           {b.right(), b.bottom()},
                                           {b.left(), b.bottom()}};
                if (rule.n >= 1 && rule.n <= 4)
                    rotateFigure(rect, rule.value1, corners[rule.n - 1]);
            } else if (rule.r == -2) {
                rotateFigure(rect, rule.value1, boxCentre(rect));
            }
            break;
        }
        case PartKind::Line: {
            auto &line = static_cast<engine::LineFigure &>(*copy);
            if (rule.r >= 0) {
                if (haveAnchor)
                    applyLine(line, rule, ComputeRuleOffset(geo, rule.n, anchor, s, c));
            } else if (rule.r == -1) {
                // n = 1 turns about the start point and n = 2 about the end point; any other n
                // does nothing.
                if (rule.n == 1 || rule.n == 2)
                    rotateFigure(line, rule.value1,
                                 rule.n == 1 ? line.StartPoint() : line.EndPoint());
            } else if (rule.r == -2) {
                rotateFigure(line, rule.value1, boxCentre(line));
            }
            break;
        }
        case PartKind::Polyline: {
            auto &poly = static_cast<engine::PolylineFigure &>(*copy);
            const int32_t i = std::abs(rule.n) - 1;
            const bool valid = i >= 0 && i < poly.vertexCount();
            if (rule.r >= 0) {
                if (!haveAnchor || !valid)
                    break;
                // An |c| of 100000 or more moves the whole polyline instead of one vertex, with
                // the excess as c and its sign kept. For example, -100002.5 becomes -2.5.
                const bool whole = std::abs(c) >= 100000;
                if (whole)
                    c = (c < 0 ? -1 : 1) * (std::abs(c) - 100000);
                const double offset = ComputeRuleOffset(geo, rule.n, anchor, s, c);
                // The axis the offset was computed on (as ComputeRuleOffset chooses it).
                const bool yAxis = anchor.kind == PartKind::Polyline ? rule.n < 0 : s % 2 == 0;
                const QPointF by = yAxis ? QPointF(0, offset) : QPointF(offset, 0);
                if (whole) {
                    poly.Move(QPointF(0, 0), by);
                } else {
                    poly.setVertex(i, poly.vertex(i) + by);
                }
            } else if (rule.r == -1) {
                if (valid)
                    rotateFigure(poly, rule.value1, poly.vertex(i));
            } else if (rule.r == -2) {
                rotateFigure(poly, rule.value1, boxCentre(poly));
            } else if (rule.r == -3) {
                // Rule -3 sets vertex i's bulge to value1.
                if (valid)
                    poly.SetBulge(i, rule.value1);
            } else if (rule.r == -4) {
                // Rule -4 moves vertex i toward vertex value1 by the fraction value2; 0.5 lands at
                // the midpoint.
                const int32_t j = whole(rule.value1) - 1;
                if (valid && j >= 0 && j < poly.vertexCount()) {
                    const QPointF from = poly.vertex(i), to = poly.vertex(j);
                    poly.setVertex(i, from + (to - from) * rule.value2);
                }
            }
            break;
        }
        case PartKind::Circle:
        case PartKind::Arc:
        case PartKind::Ellipse:
        case PartKind::Text: {
            // A negative reference keeps the anchor of the rule before; none, no effect.
            if (!haveAnchor)
                break;
            const std::array<double, 4> h = referenceBox(anchor);
            // The radius is half of the anchor's width (rule 7) or height (rule 8) plus value2.
            // For example, a width of 10 with value2 = 2 gives 6.
            if (kind == PartKind::Circle && (rule.n == 7 || rule.n == 8)) {
                const double extent = rule.n == 7 ? h[2] - h[0] : h[3] - h[1];
                static_cast<engine::CircleFigure &>(*copy).setRadius((extent + rule.value2) / 2);
            } else if (kind == PartKind::Ellipse && (rule.n == 7 || rule.n == 8)) {
                (rule.n == 7 ? xSemi : ySemi) =
                    ((rule.n == 7 ? h[2] - h[0] : h[3] - h[1]) + rule.value2) / 2;
            } else if (kind == PartKind::Ellipse && rule.n == 9) {
                auto &e = static_cast<engine::EllipseFigure &>(*copy);
                // Rule 9 uses the semi axes from earlier rules 7 and 8, or else the current
                // lengths. The larger becomes the major axis, lying along x (angle 0) or along y
                // (π/2).
                const double x = xSemi != 0 ? xSemi : e.MajorLength();
                const double y = ySemi != 0 ? ySemi : e.MinorLength();
                if (x > y) {
                    e.setMajorLength(x);
                    e.setMinorLength(y);
                    e.setMajorAngle(0);
                } else {
                    e.setMajorLength(y);
                    e.setMinorLength(x);
                    e.setMajorAngle(M_PI / 2);
                }
            } else if (kind == PartKind::Text) {
                auto &text = static_cast<engine::TextFigure &>(*copy);
                const double offset = ComputeRuleOffset(geo, rule.n, anchor, s, c);
                const QPointF p = text.InsertionPoint();
                // The text's insertion point shifts along x for an odd n and along y for an even
                // one.
                text.setInsertionPoint(rule.n % 2 != 0 ? QPointF(p.x() + offset, p.y())
                                                       : QPointF(p.x(), p.y() + offset));
            } else {
                // Other circle, arc and ellipse rules move the figure whole through moveCentre.
                moveCentre(*copy, rule.n, ComputeRuleOffset(geo, rule.n, anchor, s, c));
            }
            break;
        }
        case PartKind::None:
            break;
        }
        // Update runs after every rule, before the next rule reads the copy's geometry.
        copy->Update();
    }
    return copy;
}
