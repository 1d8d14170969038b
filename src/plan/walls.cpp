// Walls and symbols at walls: the wall test, walls from wall symbols, the fill option, the
// search for walls near a symbol, turning a symbol to a wall and spacing it from the wall.
// Arms, the detection rectangle and perpendiculars are plain geometry, never figures.
#include "plan/walls.h"

#include "canvas/canvasviews.h"
#include "canvas/figurerecords.h"
#include "core/settings.h"
#include "core/textroutines.h"
#include "document/projectdocument.h"
#include "document/projectinfo.h"
#include "document/versioninfo.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/geometry.h"
#include "platform/engine/layer.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"
#include "platform/helper/virtualkeys.h"

#include <QPainterPath>
#include <QPolygonF>
#include <charconv>
#include <cmath>

using engine::Figure;

namespace {

// Tolerance for treating a probe as a single point and for deciding that a point lies on a
// segment.
constexpr double Tiny = 1e-9;

QString shortestText(double value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

// A figure without a Rotation member counts as unturned.
double figureRotation(const Figure &figure)
{
    const QVariant v = figure.GetMember(QStringLiteral("Rotation"));
    return v.isValid() ? v.toDouble() : 0.0;
}

// The figure's box with its own turn taken off: its outline turned by -angle about `centre`.
QRectF unturnedBox(const Figure &figure, double angle, const QPointF &centre)
{
    // With no turn the plain bounding box is used. Otherwise the outline is turned by -angle about
    // `centre` and its box is taken in that turned frame, not mapped back.
    if (angle == 0)
        return figure.GetBoundingBox();
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotateRadians(-angle);
    t.translate(-centre.x(), -centre.y());
    return t.map(figure.path()).boundingRect();
}

// Turns p by `angle` about `centre`: with centre (0, 0) and angle π/2, the point (1, 0) becomes
// (0, 1).
QPointF turned(const QPointF &p, double angle, const QPointF &centre)
{
    const double c = std::cos(angle), s = std::sin(angle);
    const QPointF d = p - centre;
    return centre + QPointF(d.x() * c - d.y() * s, d.x() * s + d.y() * c);
}

// Returns true as soon as any segment of a meets any segment of b. Every pair is tried, so the
// cost is the product of the two counts.
bool crosses(const std::vector<wallgeometry::Segment> &a,
             const std::vector<wallgeometry::Segment> &b)
{
    for (const auto &s : a) {
        for (const auto &t : b) {
            if (engine::IntersectSegments(s.a, s.b, t.a, t.b))
                return true;
        }
    }
    return false;
}

// No view gives 0 and a negative size is clamped to 0, so a caller taking the max with it keeps
// its own reach.
double effectivePixel()
{
    return std::max(WallPixelSize(), 0.0);
}

} // namespace

namespace wallgeometry {

// A polyline gives its consecutive vertex pairs. It adds a closing edge only when it is closed,
// has more than two vertices and does not already repeat its first vertex at the end. A wall built
// by CreateWallFromRect repeats it, so no zero-length edge is added. Other figures give the loop
// around their four outline corners.
std::vector<Segment> Edges(const Figure &figure)
{
    std::vector<Segment> edges;
    if (const auto *poly = engine::figure_cast<engine::PolylineFigure>(&figure)) {
        const auto &v = poly->VertexList();
        for (size_t i = 0; i + 1 < v.size(); ++i)
            edges.push_back({v[i].point, v[i + 1].point});
        if (poly->closed() && v.size() > 2 && v.back().point != v.front().point)
            edges.push_back({v.back().point, v.front().point});
        return edges;
    }
    const std::vector<QPointF> outline = GetFigureOutline(figure);
    for (size_t i = 0; i < outline.size(); ++i)
        edges.push_back({outline[i], outline[(i + 1) % outline.size()]});
    return edges;
}

// A probe shorter than Tiny is treated as a point and hits each edge it lies on. Each edge gives
// at most one hit, so a probe through a vertex shared by two edges reports that point twice.
std::vector<QPointF> Hits(const QPointF &p1, const QPointF &p2, const std::vector<Segment> &edges)
{
    std::vector<QPointF> hits;
    const bool point = engine::Distance(p1, p2) < Tiny;
    for (const Segment &e : edges) {
        if (point) {
            if (engine::DistanceToSegment(p1, e.a, e.b) < Tiny)
                hits.push_back(p1);
        } else if (auto p = engine::IntersectSegments(p1, p2, e.a, e.b)) {
            hits.push_back(*p);
        }
    }
    return hits;
}

// The area only yields candidates. Each must also pass IsWallFigure, and `exclude` is skipped.
std::vector<Figure *> WallsIn(const engine::Document &document, const QRectF &area,
                              const Figure *exclude)
{
    std::vector<Figure *> walls;
    for (Figure *f : document.FiguresIn(area)) {
        if (f != exclude && IsWallFigure(f))
            walls.push_back(f);
    }
    return walls;
}

Figure *FigureAtExcept(const engine::Document &document, const QPointF &point, double tolerance,
                       const Figure *exclude)
{
    // A zero or negative tolerance is raised to Tiny, so the search square never collapses.
    const double t = std::max(tolerance, Tiny);
    const std::vector<Figure *> found =
        document.FiguresIn(QRectF(point.x() - t, point.y() - t, 2 * t, 2 * t));
    // Candidates are tried from the end of the list backwards. Undrawn figures and those on a
    // frozen layer are passed over, while a figure whose layer is not found is still tested.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        Figure *f = *it;
        if (f == exclude || !f->isDrawn())
            continue;
        if (const engine::Layer *layer = document.Layers().FindName(f->LayerName())) {
            if (layer->Frozen())
                continue;
        }
        if (f->hitTest(point, t))
            return f;
    }
    return nullptr;
}

} // namespace wallgeometry

double WallScaleFactor()
{
    const double factor = CurrentProjectInfo().ScaleFactor;
    // A zero, negative or non-finite project scale falls back to 1, so products and quotients with
    // it stay finite.
    return factor > 0 && std::isfinite(factor) ? factor : 1.0;
}

double WallPixelSize()
{
    engine::DrawingView *view = CanvasView();
    return view ? view->PixelSize() : 0.0;
}

bool IsWallFigure(const Figure *figure)
{
    // A wall needs all three: a polyline, the walls layer (compared without case) and a label that
    // ISOBJECTAWALL accepts.
    return figure && figure->kind() == engine::ObjectKind::Polyline &&
           figure->LayerName().compare(WallsLayerName, Qt::CaseInsensitive) == 0 &&
           ISOBJECTAWALL(figure->Label()) != 0;
}

double LabelAngle(const Figure &figure)
{
    // A field that is not a number reads as 0, and an infinite or NaN angle is also taken as 0.
    const double a = GetDelimitedField(figure.Label(), LabelField::Angle, QStringLiteral(","))
                         .trimmed()
                         .toDouble();
    return std::isfinite(a) ? a : 0.0;
}

std::vector<QPointF> GetFigureOutline(const Figure &figure)
{
    std::vector<QPointF> points;
    // A polyline's outline is its vertices as stored, the repeated closing vertex included, so a
    // CreateWallFromRect wall gives five points.
    if (const auto *poly = engine::figure_cast<engine::PolylineFigure>(&figure)) {
        for (const engine::PolyVertex &v : poly->VertexList())
            points.push_back(v.point);
        return points;
    }
    const double theta = figureRotation(figure);
    const QVariant insertion = figure.GetMember(QStringLiteral("InsertionPoint"));
    double w = 0, h = 0;
    QPointF p0;
    // A rectangle gives its size directly. Other figures take their size from the box with their
    // own turn removed about the insertion point, or about the box's top-left when they have no
    // InsertionPoint.
    if (const auto *rect = engine::figure_cast<engine::RectFigure>(&figure)) {
        w = rect->width();
        h = rect->height();
        p0 = rect->InsertionPoint();
    } else {
        p0 = insertion.isValid() ? insertion.toPointF() : figure.GetBoundingBox().topLeft();
        const QRectF box = unturnedBox(figure, theta, p0);
        w = box.width();
        h = box.height();
    }
    // The corners go p0, then p1 a width along theta, then p2 a height further in the direction
    // ROTATERADIANSVALUE gives for theta and a quarter turn, then p3 a width back along theta + π.
    // Callers rely on this order, with p0 and p3 on one side and p1 and p2 on the other.
    const QPointF p1 = engine::PolarPoint(p0, theta, w);
    const QPointF p2 = engine::PolarPoint(p1, ROTATERADIANSVALUE(theta, WallPi / 2), h);
    const QPointF p3 = engine::PolarPoint(p2, theta + WallPi, w);
    return {p0, p1, p2, p3};
}

QPointF GetBoundingBoxMidpoint(const Figure &figure)
{
    // This is the middle of the axis-aligned bounding box, not of the turned outline.
    const QRectF b = figure.GetBoundingBox();
    return QPointF(b.left() + b.width() / 2, b.top() + b.height() / 2);
}

std::optional<QPointF> FindNearestPoint(const QPointF &point, const std::vector<QPointF> &list,
                                        double &distance)
{
    // An empty list gives no point and leaves `distance` untouched. On a tie the earlier point is
    // kept.
    if (list.empty())
        return std::nullopt;
    QPointF best = list.front();
    distance = engine::Distance(point, best);
    for (size_t i = 1; i < list.size(); ++i) {
        const double d = engine::Distance(point, list[i]);
        if (d < distance) {
            distance = d;
            best = list[i];
        }
    }
    return best;
}

std::unique_ptr<engine::PolylineFigure> CreateWallFromRect(const Figure &insert)
{
    const double theta = figureRotation(insert);
    // The box is taken with the insert's turn removed about (0, 0) and the wall is built from that
    // box's five points, the first repeated last. It is then turned back by theta about the same
    // origin, so it lands where the insert stands.
    const QRectF box = unturnedBox(insert, theta, QPointF(0, 0));
    auto wall = std::make_unique<engine::PolylineFigure>();
    wall->setVertexList(
        QPolygonF({box.topLeft(), QPointF(box.right(), box.top()), box.bottomRight(),
                   QPointF(box.left(), box.bottom()), box.topLeft()}));
    wall->setClosed(true);
    wall->setLabel(insert.Label());
    wall->setPenColor(insert.PenColor());
    wall->setPenStyle(insert.PenStyle());
    wall->setPenWidth(insert.PenWidth());
    // The fill colour takes the pen's colour index. The fill mode follows the global wall fill
    // type, where any non-zero value gives solid.
    wall->setFillColor(engine::FigureColor::fromIndex(insert.PenColor().ColorIndex()));
    wall->setFillMode(VersionInfoGlobals().WallFillType != 0 ? engine::FillModes::Solid
                                                             : engine::FillModes::None);
    wall->setLayerName(WallsLayerName);
    if (theta != 0)
        wall->Rotate(theta, QPointF(0, 0));
    return wall;
}

void ApplyWallFillType(engine::Document &document, int32_t fillType)
{
    // The batch groups every fill change for the life of this scope. Unlike IsWallFigure, this
    // changes a polyline on any layer when its label passes ISOBJECTAWALL.
    const engine::ChangeBatch batch(&document);
    const int mode = fillType != 0 ? engine::FillModes::Solid : engine::FillModes::None;
    for (const auto &owned : document.Figures()) {
        Figure *f = owned.get();
        if (f->kind() == engine::ObjectKind::Polyline && ISOBJECTAWALL(f->Label()))
            f->setFillMode(mode);
    }
}

void ExecuteAllWallsFilledCommand()
{
    int32_t &fill = VersionInfoGlobals().WallFillType;
    // The global flag toggles between 0 and 1 before the fill is applied, so the fill always
    // matches the new value.
    fill = fill == 0 ? 1 : 0;
    ApplyWallFillType(ProjectDocument(), fill != 0 ? -1 : 0);
    // The overlay (symbol cursor, tool preview) is drawn over the refreshed picture.
    RedrawCanvas();
}

int32_t FindWallsNearSymbol(Figure *symbol, double detectionDistance, int32_t mode,
                            QStringList &handles)
{
    // A symbol outside any document finds no walls.
    if (!symbol || !symbol->document())
        return 0;
    return FindWallsNearSymbol(symbol, *symbol->document(), detectionDistance, mode, handles);
}

int32_t FindWallsNearSymbol(Figure *symbol, const engine::Document &document,
                            double detectionDistance, int32_t mode, QStringList &handles)
{
    // A zero distance or null symbol returns before `handles` is touched.
    if (detectionDistance == 0 || !symbol)
        return 0;
    // Entry 0 stays empty, so found wall handles start at index 1 and the mode 2 count is the list
    // size less 1.
    handles = QStringList{QString()};
    // The reach is the distance in drawing units, never less than one pixel: distance 2 with scale
    // 12 gives 24 when a pixel is smaller.
    const double a = std::max(detectionDistance * WallScaleFactor(), effectivePixel());
    const double theta = LabelAngle(*symbol);
    const std::vector<QPointF> outline = GetFigureOutline(*symbol);
    const QPointF c = GetBoundingBoxMidpoint(*symbol);
    // The symbol's box in its own frame, widened by the reach and turned back.
    const QRectF box = unturnedBox(*symbol, theta, c);
    const QRectF reach = box.adjusted(-a, -a, a, a);
    const QPointF rc = reach.center();
    // The widened box's corners are turned back about its centre into a closed loop, each corner
    // joined to the next.
    const QPointF corners[4] = {
        turned(reach.bottomLeft(), theta, rc), turned(reach.bottomRight(), theta, rc),
        turned(reach.topRight(), theta, rc), turned(reach.topLeft(), theta, rc)};
    std::vector<wallgeometry::Segment> detection;
    QPolygonF area;
    for (int i = 0; i < 4; ++i) {
        detection.push_back({corners[i], corners[(i + 1) % 4]});
        area << corners[i];
    }
    QString cornerWall[4];
    bool found = false;
    const size_t cornerCount = std::min<size_t>(4, outline.size());
    // A wall counts only when one of its edges crosses the rectangle's border, so a wall lying
    // wholly inside the rectangle is passed over.
    for (Figure *wall : wallgeometry::WallsIn(document, area.boundingRect(), symbol)) {
        const std::vector<wallgeometry::Segment> edges = wallgeometry::Edges(*wall);
        if (!crosses(detection, edges))
            continue;
        for (size_t j = 0; j < cornerCount; ++j) {
            // Each outline corner is probed by a horizontal and a vertical segment of half-length
            // a. A horizontal hit is preferred, and a later wall overwrites an earlier one at the
            // same corner.
            const QPointF p = outline[j];
            QString h, v;
            if (!wallgeometry::Hits(p - QPointF(a, 0), p + QPointF(a, 0), edges).empty())
                h = wall->handle();
            if (!wallgeometry::Hits(p - QPointF(0, a), p + QPointF(0, a), edges).empty())
                v = wall->handle();
            // With no probe hit, the code takes a figure within a pixel of the point a to the left
            // of the corner, provided its label passes ISOBJECTAWALL.
            if (h.isEmpty() && v.isEmpty()) {
                const Figure *at = wallgeometry::FigureAtExcept(document, p - QPointF(a, 0),
                                                                effectivePixel(), symbol);
                if (at && ISOBJECTAWALL(at->Label()))
                    h = at->handle();
            }
            if (!h.isEmpty())
                cornerWall[j] = h;
            else if (!v.isEmpty())
                cornerWall[j] = v;
            if (!h.isEmpty() || !v.isEmpty())
                found = true;
        }
    }
    if (!found)
        return 0;
    // Mode 1 asks for a single wall: every corner that found one must name the same wall, and
    // `handles` becomes the empty entry followed by that wall.
    if (mode == 1) {
        QString wall;
        for (const QString &w : cornerWall) {
            if (w.isEmpty())
                continue;
            if (wall.isEmpty())
                wall = w;
            else if (w != wall)
                return 0;
        }
        if (wall.isEmpty())
            return 0;
        handles = QStringList{QString(), wall};
        return 1;
    }
    // Mode 2 treats corners 0 and 3 as one side and 1 and 2 as the other, and two different walls
    // on one side give 0. A far-side wall that is also a near-side wall is dropped. So corners A,
    // A, empty, empty give one wall and 1, while A on the near side and B on the far side give two
    // walls and 2.
    if (mode == 2) {
        QString *c0 = &cornerWall[0], *c1 = &cornerWall[1], *c2 = &cornerWall[2],
                *c3 = &cornerWall[3];
        if ((!c0->isEmpty() && !c3->isEmpty() && *c0 != *c3) ||
            (!c1->isEmpty() && !c2->isEmpty() && *c1 != *c2))
            return 0;
        for (QString *far : {c1, c2}) {
            if (!far->isEmpty() && (*far == *c0 || *far == *c3))
                far->clear();
        }
        if (!c0->isEmpty() || !c3->isEmpty())
            handles.append(!c0->isEmpty() ? *c0 : *c3);
        if (!c1->isEmpty() || !c2->isEmpty())
            handles.append(!c1->isEmpty() ? *c1 : *c2);
        return int32_t(handles.size()) - 1;
    }
    // Any other mode gives 0 even when walls were found.
    return 0;
}

QString RotateSymbolToWall(Figure *symbol, const WallSnapInfo &info, const QString &previousHandle)
{
    if (!symbol || !symbol->document())
        return {};
    return RotateSymbolToWall(symbol, info, previousHandle, *symbol->document());
}

QString RotateSymbolToWall(Figure *symbol, const WallSnapInfo &info, const QString &previousHandle,
                           const engine::Document &document)
{
    // Holding Shift, having the auto-rotate setting off or a zero detection distance leaves the
    // symbol as it is.
    if (!symbol || GETKEYSTATE(VkShift) || !Settings().AutoRotateObjectsToWall ||
        info.DetectionDistance == 0)
        return {};
    const double b = std::max(info.DetectionDistance * WallScaleFactor(), effectivePixel());
    const std::vector<QPointF> outline = GetFigureOutline(*symbol);
    QStringList handles;
    // Only a symbol near exactly one wall is turned.
    if (FindWallsNearSymbol(symbol, document, info.DetectionDistance, 1, handles) != 1)
        return {};
    Figure *wall = document.FindFromHandle(handles.value(1));
    if (!wall || wall == symbol)
        return {};
    const std::vector<wallgeometry::Segment> edges = wallgeometry::Edges(*wall);
    bool accepted = false;
    QPointF pivot;
    // For each corner the nearest hit of its horizontal and vertical probes is found, and the
    // vertical one wins only when strictly nearer. `pivot` keeps being overwritten, so it ends as
    // the hit of the last corner that had one. `accepted` is set once any hit lies within the
    // reach.
    for (size_t i = 0; i < std::min<size_t>(4, outline.size()); ++i) {
        const QPointF p = outline[i];
        double hd = 0, vd = 0;
        const auto hp = FindNearestPoint(
            p, wallgeometry::Hits(p - QPointF(b, 0), p + QPointF(b, 0), edges), hd);
        const auto vp = FindNearestPoint(
            p, wallgeometry::Hits(p - QPointF(0, b), p + QPointF(0, b), edges), vd);
        if (!hp && !vp)
            continue;
        pivot = hp && !(vp && vd < hd) ? *hp : *vp;
        if (engine::Distance(pivot, p) <= b && !accepted)
            accepted = true;
    }
    if (!accepted)
        return {};
    // A wall already used on the previous call is not turned to again, and an empty string comes
    // back.
    if (previousHandle == wall->handle())
        return {};
    const double wallAngle = LabelAngle(*wall);
    double y1 = 0, y2 = 0;
    bool first = true;
    // The wall's outline is turned about the pivot into the wall's frame, where the pivot keeps
    // its coordinates, and its y range gives the two faces. Side 1 is chosen when the pivot is
    // nearer the y1 face; with pivot y 0 and faces at -6 and 0, side 0 is chosen.
    for (const QPointF &v : GetFigureOutline(*wall)) {
        const double y = turned(v, -wallAngle, pivot).y();
        y1 = first ? y : std::min(y1, y);
        y2 = first ? y : std::max(y2, y);
        first = false;
    }
    const int side = std::abs(y1 - pivot.y()) < std::abs(y2 - pivot.y()) ? 1 : 0;
    // The target is the wall angle combined with the chosen side's angle from `info`.
    const double target = ROTATERADIANSVALUE(wallAngle, info.SideAngles[size_t(side)]);
    const double current = figureRotation(*symbol);
    // The angles are compared as floats, so a difference below single precision does not turn the
    // symbol. The turn is the difference, made about the box middle, and label field 9 then gets
    // the resulting rotation.
    if (float(current) != float(target)) {
        const QPointF c = GetBoundingBoxMidpoint(*symbol);
        symbol->Rotate(target - current, c);
        QString label = symbol->Label();
        SetDelimitedField(label, 9, shortestText(figureRotation(*symbol)), QStringLiteral(","));
        symbol->setLabel(label);
    }
    // The wall's handle is returned for the caller to pass back as `previousHandle`.
    return wall->handle();
}

int32_t SpaceSymbolFromWall(Figure *symbol, Figure *wall, const WallSnapInfo &info)
{
    // Holding Shift, having the auto-space setting off or passing a `wall` whose label fails
    // ISOBJECTAWALL leaves the symbol in place.
    if (!symbol || !wall || !Settings().AutoSpaceObjectsFromWall || GETKEYSTATE(VkShift) ||
        !ISOBJECTAWALL(wall->Label()))
        return 0;
    const double wallAngle = LabelAngle(*wall);
    const std::vector<QPointF> outline = GetFigureOutline(*symbol);
    const std::vector<wallgeometry::Segment> edges = wallgeometry::Edges(*wall);
    const QPointF normal(std::cos(wallAngle + WallPi / 2), std::sin(wallAngle + WallPi / 2));
    // Corners farther than 999999 from the wall are never chosen, and the strict comparison keeps
    // the earliest corner on a tie.
    double best = 999999;
    int chosen = -1;
    QPointF wallPoint, middle;
    bool haveMiddle = false;
    for (size_t i = 0; i < std::min<size_t>(4, outline.size()); ++i) {
        const QPointF c = outline[i];
        // The perpendicular through the corner, taken as unbounded.
        std::vector<QPointF> hits;
        for (const wallgeometry::Segment &e : edges) {
            const auto p = engine::IntersectLines(c, c + normal, e.a, e.b);
            // Only line crossings that fall on the edge itself count.
            if (p && engine::DistanceToSegment(*p, e.a, e.b) < Tiny)
                hits.push_back(*p);
        }
        double d = 0;
        const auto q = FindNearestPoint(c, hits, d);
        if (!q || !(d < best))
            continue;
        // For centring, the middle between the first two hits of the winning corner is kept. Hits
        // follow edge order, not distance, and `haveMiddle` changes only when a corner wins.
        if (info.DistanceFromWall == CenterInWall) {
            haveMiddle = hits.size() >= 2;
            if (haveMiddle)
                middle = engine::MidPoint(hits[0], hits[1]);
        }
        best = d;
        chosen = int(i);
        wallPoint = *q;
    }
    if (chosen < 0)
        return 0;
    if (info.DistanceFromWall != CenterInWall) {
        const QPointF c = outline[size_t(chosen)];
        // The corner moves along the line from its wall point through itself until it lies
        // DistanceFromWall times the scale from the wall. Wall point (0, 0), corner (0, 5),
        // distance 2 and scale 12 put the corner at (0, 24), shifting the whole symbol by 19.
        double angle = engine::GetAngle(wallPoint, c);
        if (engine::Distance(wallPoint, c) < Tiny) {
            // A corner on the face gives no direction of its own: step away from the wall
            // towards the symbol's middle, never along the face.
            const QPointF towards = GetBoundingBoxMidpoint(*symbol) - c;
            const double side = towards.x() * normal.x() + towards.y() * normal.y();
            angle = wallAngle + (side >= 0 ? WallPi / 2 : -WallPi / 2);
        }
        const QPointF target =
            engine::PolarPoint(wallPoint, angle, info.DistanceFromWall * WallScaleFactor());
        symbol->Move(c, target);
        return 1;
    }
    // A perpendicular that meets the wall only once has no centre line to go to.
    if (!haveMiddle)
        return 0;
    // Corners 1 and 2 share an outline side, as do 0 and 3. The middle of the chosen corner's side
    // is moved onto the centre point.
    const QPointF edgeMiddle = chosen == 1 || chosen == 2
                                   ? engine::MidPoint(outline[1], outline[2])
                                   : engine::MidPoint(outline[0], outline[3]);
    symbol->Move(edgeMiddle, middle);
    return 1;
}
