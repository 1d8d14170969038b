// Grip editing of walls, wires and drawn figures.
#include "editing/gripedit.h"

#include "canvas/canvasviews.h"
#include "core/textroutines.h"
#include "document/projectdocument.h"
#include "document/projectinfo.h"
#include "editing/mousesession.h"
#include "editing/selection.h"
#include "editing/undohistory.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"

#include <QtMath>

namespace {

const QString Comma = QStringLiteral(",");
constexpr double MinimumAxis = 0.03;

double AngleFrom(const QPointF &from, const QPointF &to)
{
    const double a = std::atan2(to.y() - from.y(), to.x() - from.x());
    return a < 0 ? a + 2 * M_PI : a;
}

bool InRange(double start, double end, double angle)
{
    return IsAngleInRange(ROTATERADIANSVALUE(start, 0), ROTATERADIANSVALUE(end, 0), angle);
}

// Where the line through p in direction a meets the line through q in direction b.
QPointF Intersect(const QPointF &p, double a, const QPointF &q, double b)
{
    const QPointF d1(std::cos(a), std::sin(a)), d2(std::cos(b), std::sin(b));
    const double den = d1.x() * d2.y() - d1.y() * d2.x();
    if (std::abs(den) < 1e-15)
        return q;
    const QPointF w = q - p;
    const double t = (w.x() * d2.y() - w.y() * d2.x()) / den;
    return p + t * d1;
}

double Distance(const QPointF &a, const QPointF &b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

int32_t KindCode(const engine::Figure *f)
{
    return GetDelimitedField(f->Label(), 3, Comma).trimmed().toInt();
}

bool IsWall(const engine::Figure *f)
{
    const QStringList p = f->Label().split(QLatin1Char(','));
    return p.size() >= 3 && p[0].trimmed() == QLatin1String("1") &&
           p[1].trimmed() == QLatin1String("1") && p[2].trimmed() == QLatin1String("1");
}

// A wall's new outline when grip 1 (far end) or 0 (near end) is dragged to p: its length
// changes, its thickness and direction never do.
void DragWall(engine::PolylineFigure &wall, int32_t grip, const QPointF &p, double angle)
{
    if (wall.vertexCount() < 4)
        return;
    const QPointF v0 = wall.vertex(0), v1 = wall.vertex(1), v3 = wall.vertex(3);
    const QPointF u(std::cos(angle), std::sin(angle));
    const double length = QPointF::dotProduct(v1 - v0, u);
    const QPointF side = v3 - v0;
    QPointF start = v0;
    double newLength = length;
    if (grip == 1 || grip == 2) {
        newLength = QPointF::dotProduct(p - v0, u);
    } else {
        const QPointF far = v0 + length * u;
        newLength = QPointF::dotProduct(far - p, u);
        start = far - newLength * u;
    }
    const QPointF end = start + newLength * u;
    std::vector<engine::PolyVertex> list{{start, 0}, {end, 0}, {end + side, 0}, {start + side, 0}};
    wall.setVertexList(list);
}

// The rectangle rule of rectangles, boxes and text-box frames.
void DragRect(engine::RectFigure &r, int32_t grip, const QPointF &p, double angle, bool square)
{
    const std::array<double, 2> d = FitRotatedRectInBounds(r, p, grip, angle);
    if (grip != 0) {
        r.setWidth(r.width() + d[0]);
        r.setHeight(r.height() + d[1]);
    } else {
        r.setInsertionPoint(p);
        r.setWidth(r.width() - d[0]);
        r.setHeight(r.height() - d[1]);
    }
    if (square) {
        // The side of larger magnitude takes the smaller magnitude, keeping its sign.
        const double w = r.width(), h = r.height();
        if (std::abs(w) >= std::abs(h))
            r.setWidth(std::copysign(std::abs(h), w));
        else
            r.setHeight(std::copysign(std::abs(w), h));
    }
}

} // namespace

std::array<double, 2> FitRotatedRectInBounds(const engine::RectFigure &rect, const QPointF &point,
                                             int32_t grip, double angle)
{
    const std::vector<QPointF> corners = rect.GetFigureOutline();
    if (corners.size() < 4)
        return {0, 0};
    const double theta = ROTATERADIANSVALUE(angle, 0);
    const QPointF a = grip == 1 ? corners[0] : corners[2];
    const double alpha = AngleFrom(point, a);
    const QPointF foot = Intersect(point, theta - M_PI / 2, a, grip == 1 ? theta : theta + M_PI);
    double along = Distance(a, foot), across = Distance(foot, point);
    const bool behind = InRange(theta + M_PI / 2, theta + 3 * M_PI / 2, alpha);
    const bool below = InRange(theta, theta + M_PI, alpha);
    if (grip == 1) {
        if (!behind)
            along = -along;
        if (below)
            across = -across;
        return {along - rect.width(), across - rect.height()};
    }
    if (behind)
        along = -along;
    if (!below)
        across = -across;
    return {rect.width() - along, rect.height() - across};
}

GripDrag::GripDrag() = default;
GripDrag::~GripDrag()
{
    if (m_overlayId != 0)
        if (engine::DrawingView *view = CanvasView())
            view->overlay().Remove(m_overlayId);
}

bool GripDrag::Begin(engine::Figure *figure, int32_t grip, const QPointF &press)
{
    if (!figure || m_figure)
        return false;
    const int32_t kind = KindCode(figure);
    const bool wall = IsWall(figure);
    if (!wall && kind >= 0 && (kind < 250 || kind > 254))
        return false;
    m_figure = figure;
    m_grip = grip;
    m_kind = wall ? 1 : kind;
    m_last = press;
    m_moved = false;
    m_angle = GetDelimitedField(figure->Label(), 9, Comma).toDouble();
    m_undoCaption = UndoStepCaptionText();
    m_caption = GetObjectKindText(figure) + QStringLiteral(" Resize");
    AddSelectionUndoStep(m_caption, UndoKind::Changed,
                         figure->document()
                             ? figure->document()->Selections().FindName(QStringLiteral("0"))
                             : nullptr);
    m_preview = figure->Copy();
    if (m_kind != 1 && m_kind != -7)
        m_preview->setPenColor(engine::FigureColor::fromIndex(255));
    return true;
}

void GripDrag::ShowPreview()
{
    engine::DrawingView *view = CanvasView();
    if (!view || !m_preview)
        return;
    if (m_overlayId == 0)
        m_overlayId = view->overlay().AddFigure(*m_preview);
    else
        view->overlay().SetFigure(m_overlayId, *m_preview);
}

void GripDrag::MoveTo(const QPointF &p)
{
    if (!m_figure || p == m_last)
        return;
    const QPointF d = p - m_last;
    m_last = p;
    m_moved = true;
    engine::Figure *f = m_preview.get();
    switch (f->kind()) {
    case engine::ObjectKind::Polyline: {
        auto *poly = engine::figure_cast<engine::PolylineFigure>(f);
        if (m_kind == 1) {
            DragWall(*poly, m_grip, p, m_angle);
        } else if (m_kind == -2 || m_kind == 254 || m_kind == -6) {
            poly->setVertex(m_grip, p);
            if (m_kind == -6 && poly->vertexCount() >= 2) {
                QString label = f->Label();
                SetDelimitedField(
                    label, 9, QString::number(AngleFrom(poly->vertex(0), poly->vertex(1)), 'g', 15),
                    Comma);
                f->setLabel(label);
            }
        }
        break;
    }
    case engine::ObjectKind::Rect:
    case engine::ObjectKind::Box:
        DragRect(*engine::figure_cast<engine::RectFigure>(f), m_grip, p,
                 engine::figure_cast<engine::RectFigure>(f)->Rotation(),
                 f->kind() == engine::ObjectKind::Box);
        break;
    case engine::ObjectKind::Circle: {
        auto *c = engine::figure_cast<engine::CircleFigure>(f);
        c->setRadius(Distance(c->CenterPoint(), p));
        break;
    }
    case engine::ObjectKind::Line: {
        auto *l = engine::figure_cast<engine::LineFigure>(f);
        if (m_grip == 0)
            l->setStartPoint(p);
        else
            l->setEndPoint(p);
        QString label = f->Label();
        if (!label.isEmpty()) {
            SetDelimitedField(label, 9,
                              QString::number(AngleFrom(l->StartPoint(), l->EndPoint()), 'g', 15),
                              Comma);
            f->setLabel(label);
        }
        break;
    }
    case engine::ObjectKind::Ellipse: {
        auto *e = engine::figure_cast<engine::EllipseFigure>(f);
        const double before = e->MajorAngle();
        e->moveGrip(m_grip, d.x(), d.y());
        if (e->MajorAngle() != before) {
            static const int32_t swapped[] = {0, 4, 3, 1, 2};
            if (m_grip >= 1 && m_grip <= 4)
                m_grip = swapped[m_grip];
        }
        break;
    }
    case engine::ObjectKind::Dimension:
        if (m_grip == 0)
            f->SetMember(QStringLiteral("DefPoint1"), p);
        else if (m_grip == 1)
            f->SetMember(QStringLiteral("DefPoint2"), p);
        break;
    default:
        break;
    }
    ShowPreview();
}

void GripDrag::End()
{
    if (!m_figure)
        return;
    engine::Figure *f = m_figure;
    m_figure = nullptr;
    if (engine::DrawingView *view = CanvasView(); view && m_overlayId != 0)
        view->overlay().Remove(m_overlayId);
    m_overlayId = 0;
    engine::Selection *sel =
        f->document() ? f->document()->Selections().FindName(QStringLiteral("0")) : nullptr;
    if (!m_moved) {
        // A press without a move: the opened half goes and the Undo caption stays.
        DropLastUndoEntry();
        DropNewestUndoGroup();
        m_preview.reset();
        return;
    }
    if (f->kind() == engine::ObjectKind::Ellipse) {
        auto *e = engine::figure_cast<engine::EllipseFigure>(m_preview.get());
        e->setMajorLength(std::max(MinimumAxis, std::abs(e->MajorLength())));
        e->setMinorLength(std::max(MinimumAxis, std::abs(e->MinorLength())));
    }
    if (m_kind == 1) {
        auto *wall = engine::figure_cast<engine::PolylineFigure>(m_preview.get());
        QString label = m_preview->Label();
        const double length = Distance(wall->vertex(0), wall->vertex(1));
        const double factor = CurrentProjectInfo().ScaleFactor;
        SetDelimitedField(label, 12,
                          QString::number(PaperToBuildingLength(length, factor), 'g', 15), Comma);
        m_preview->setLabel(label);
    }
    // The figure takes the preview's members; its handle, place and display stay.
    const int highlight = f->HighLight();
    const bool grips = f->ShowGrips();
    const engine::FigureColor pen = f->PenColor();
    f->restore(m_preview->record());
    f->setPenColor(pen);
    f->setHighLight(highlight);
    f->setShowGrips(grips);
    m_preview.reset();
    AddSelectionUndoStep(m_caption, UndoKind::Changed, sel);
    RedrawCanvas();
}

GripDrag &CurrentGripDrag()
{
    static GripDrag drag;
    return drag;
}

void DragGrip(engine::Figure *figure, int32_t grip)
{
    engine::DrawingView *view = CanvasView();
    GripDrag &drag = CurrentGripDrag();
    if (!view || drag.active() || FollowingCanvasMouse())
        return;
    if (!drag.Begin(figure, grip, view->CursorPoint()))
        return;
    FollowCanvasMouse([](const QPointF &p) { CurrentGripDrag().MoveTo(p); },
                      [](const QPointF &) { CurrentGripDrag().End(); });
}
