// Grip editing of walls, wires, images and drawn figures: previews, live measurements and
// the one undo step of a drag.
#include "editing/gripedit.h"

#include "canvas/canvasviews.h"
#include "canvas/drawingtoolgeometry.h"
#include "canvas/drawingtools.h"
#include "canvas/figurerecords.h"
#include "canvas/textboxes.h"
#include "canvas/textboxmaintenance.h"
#include "core/hooks.h"
#include "core/propertiespanelinterface.h"
#include "core/textroutines.h"
#include "document/projectdocument.h"
#include "document/projectinfo.h"
#include "editing/mousesession.h"
#include "editing/selection.h"
#include "editing/undohistory.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/geometry.h"
#include "platform/engine/overlay.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"

#include <QtMath>
#include <cmath>

namespace {

const QString Comma = QStringLiteral(",");
// This is the least absolute major and minor axis an ellipse is given on release, so a grip
// dragged through the centre still leaves a visible ellipse.
constexpr double MinimumAxis = 0.03;
// Pen colour indexes of the previews: the dragged copy, grey and the image and box frame.
constexpr int PreviewPen = 255, GreyPen = 8, FramePen = 2;

// atan2 returns values in (-π, π], and negative ones are shifted up by 2π to lie in [0, 2π). For
// example, from (0,0) to (0,-1) gives -π/2, returned as 3π/2.
double AngleFrom(const QPointF &from, const QPointF &to)
{
    const double a = std::atan2(to.y() - from.y(), to.x() - from.x());
    return a < 0 ? a + 2 * M_PI : a;
}

// Callers pass bounds such as theta + 3π/2, so both bounds go through ROTATERADIANSVALUE with a 0
// second argument before IsAngleInRange compares them.
bool InRange(double start, double end, double angle)
{
    return IsAngleInRange(ROTATERADIANSVALUE(start, 0), ROTATERADIANSVALUE(end, 0), angle);
}

// Where the line through p in direction a meets the line through q in direction b.
QPointF Intersect(const QPointF &p, double a, const QPointF &q, double b)
{
    // This solves p + t·d1 = q + s·d2 with 2D cross products. Near-parallel directions return q
    // unchanged. For example, with p (0,0) at angle 0 and q (3,5) at π/2, den is 1, t is 3 and the
    // result is (3,0).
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

// A Label with a non-numeric kind field reads as 0, because toInt returns 0 on failure.
int32_t LabelKindOf(const engine::Figure *f)
{
    return GetDelimitedField(f->Label(), LabelField::KindCode, Comma).trimmed().toInt();
}

// A figure counts as a wall only when its first three comma fields are each "1" after trimming.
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

} // namespace

// The result is the change in width and height that makes the rotated rectangle reach point. Grip
// 1 is measured from corner 0 and any other grip from corner 2. The point is split into a distance
// along the rotation (anchor to foot) and one across it (foot to point), each signed by the
// half-plane the anchor-to-point angle falls in. For example, with theta 0, corner 0 at (0,0),
// width 4, height 2, grip 1 and point (6,3): foot (6,0), along 6, across 3, result {2, 1}.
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

namespace {

// The kinds a grip drag knows by the figure's Label: walls and the drawing tools' figures.
constexpr int32_t WallKind = 1, LineKind = -1, PolylineKind = -2, RectangleKind = -3,
                  CircleKind = -4, ArcKind = -6, TextBoxKind = -7, ImageKind = -9, BoxKind = -11,
                  WireKind = 254, SweepingWire = 3, DimensionKind = -10;

// These kinds are reshaped through the working rectangle in DragRectangleLike, not by editing the
// preview directly.
bool IsRectangleLike(int32_t kind)
{
    return kind == RectangleKind || kind == BoxKind || kind == ImageKind || kind == TextBoxKind;
}

double AngleDegrees(const QPointF &from, const QPointF &to)
{
    return NormalizeAngle(AngleFrom(from, to));
}

void ShowRotation(const QPointF &from, const QPointF &to)
{
    if (PropertiesPanelInterface *panel = CurrentPropertiesPanel())
        panel->SetRotationCaption(AngleDegrees(from, to));
}

// The angle goes into Label field 9 with 15 significant digits. An empty Label is left alone, so
// no fields are created on figures that have none.
void SetLabelAngle(engine::Figure &f, double angle)
{
    QString label = f.Label();
    if (label.isEmpty())
        return;
    SetDelimitedField(label, 9, QString::number(angle, 'g', 15), Comma);
    f.setLabel(label);
}

// A copy for the overlay, drawn plainly: neither the selection's highlight nor its grips.
std::unique_ptr<engine::Figure> Shown(const engine::Figure &f)
{
    std::unique_ptr<engine::Figure> c = f.Copy();
    c->setHighLight(engine::DisplayState::Drawn);
    c->setShowGrips(false);
    return c;
}

// A copy of a figure drawn dashed in one pen colour and without fill, for the overlay.
std::unique_ptr<engine::Figure> Outline(const engine::Figure &f, int pen)
{
    std::unique_ptr<engine::Figure> c = Shown(f);
    c->setPenColor(engine::FigureColor::fromIndex(pen));
    c->setPenStyle(engine::PenStyles::Guide);
    c->setPenWidth(0);
    c->setFillMode(engine::FillModes::None);
    c->setHatchBlock(QString());
    return c;
}

} // namespace

GripDrag::GripDrag() = default;
GripDrag::~GripDrag()
{
    TakePreviewOff();
}

// Begin refuses a null figure or a second drag while one is active. Figures that are not walls are
// accepted only with a negative kind code or a code from 250 to 254, and a refused figure gets no
// undo step. The AddSelectionUndoStep call opens the undo half that End completes or drops.
bool GripDrag::Begin(engine::Figure *figure, int32_t grip, const QPointF &press)
{
    if (!figure || m_figure)
        return false;
    const int32_t kind = LabelKindOf(figure);
    const bool wall = IsWall(figure);
    if (!wall && kind >= 0 && (kind < 250 || kind > 254))
        return false;
    m_grip = grip;
    m_kind = wall ? WallKind : kind;
    m_textPrimary = nullptr;
    if (m_kind == TextBoxKind) {
        // A text box is reshaped by its frame; its lines are laid out again on release.
        engine::Figure *primary = figure;
        engine::Figure *frame =
            figure->document() ? GetTextBoxFrameRect(*figure->document(), primary, false) : nullptr;
        if (frame && primary && engine::figure_cast<engine::RectFigure>(frame)) {
            m_textPrimary = primary;
            figure = frame;
        }
    }
    m_figure = figure;
    m_variant =
        GetDelimitedField(figure->Label(), LabelField::WireVariant, Comma).trimmed().toInt();
    m_scaleMode =
        GetDelimitedField(figure->Label(), LabelField::ScaleReference, Comma).trimmed().toInt();
    m_last = press;
    m_moved = false;
    m_angle = GetDelimitedField(figure->Label(), LabelField::Angle, Comma).toDouble();
    m_undoCaption = UndoStepCaptionText();
    m_caption = GetObjectKindText(figure) + QStringLiteral(" Resize");
    // New line texts take the place of a text box's old ones.
    m_undoKind = m_textPrimary ? UndoKind::Replaced : UndoKind::Changed;
    AddSelectionUndoStep(m_caption, m_undoKind,
                         figure->document()
                             ? figure->document()->Selections().FindName(WorkingSelectionName)
                             : nullptr);
    m_preview = figure->Copy();
    // m_dimOffset is the signed distance, perpendicular to the measured direction, from definition
    // point 1 to the dimension line. DragDimension uses it to keep an aligned dimension's line at
    // the same offset.
    if (const auto *dim = engine::figure_cast<engine::DimensionFigure>(figure)) {
        // The dimension line's offset from the first point, across the measured direction.
        const QPointF foot =
            Intersect(dim->LinePosition(), m_angle, dim->DefPoint1(), m_angle + M_PI / 2);
        const QPointF across(std::cos(m_angle + M_PI / 2), std::sin(m_angle + M_PI / 2));
        m_dimOffset = QPointF::dotProduct(foot - dim->DefPoint1(), across);
    }
    m_working.reset();
    m_outline.clear();
    m_rows = {};
    m_status.clear();
    // For rectangle-like kinds, m_angle is replaced by the figure's own rotation, because the
    // Label angle read above is not what FitRotatedRectInBounds needs.
    if (IsRectangleLike(m_kind)) {
        // The working rectangle follows the mouse freely; the preview takes from it what the
        // kind keeps (a square side, a picture's proportions), so those rules never feed back
        // into the next move.
        QPointF insertion;
        double width = 0, height = 0, rotation = 0;
        if (auto *r = engine::figure_cast<engine::RectFigure>(figure)) {
            insertion = r->InsertionPoint();
            width = r->width();
            height = r->height();
            rotation = r->Rotation();
            m_outline = r->GetFigureOutline();
        } else if (auto *image = engine::figure_cast<engine::ImageFigure>(figure)) {
            insertion = image->InsertionPoint();
            width = image->width();
            height = image->height();
            rotation = image->Rotation();
            m_outline = image->corners();
        }
        if (m_outline.size() < 4) {
            // Rectangle codes on a figure of another kind: nothing to reshape.
            m_kind = 0;
        } else {
            m_angle = rotation;
            m_working = engine::CreateFigure(engine::ObjectKind::Rect);
            auto *w = engine::figure_cast<engine::RectFigure>(m_working.get());
            w->setInsertionPoint(insertion);
            w->setWidth(width);
            w->setHeight(height);
            w->setRotation(rotation);
        }
    }
    // Walls, text boxes and dimensions keep their own pen in the preview, while other kinds are
    // drawn in PreviewPen. End restores the figure's pen either way.
    if (m_kind != WallKind && m_kind != TextBoxKind && m_kind != DimensionKind)
        m_preview->setPenColor(engine::FigureColor::fromIndex(PreviewPen));
    ShowCaptions(true);
    return true;
}

// Grips other than 0 add the fitted change to the working size. Grip 0 moves the insertion point
// to the pointer and subtracts the change, so the opposite corner stays put.
void GripDrag::DragRectangleLike(const QPointF &p)
{
    auto *w = engine::figure_cast<engine::RectFigure>(m_working.get());
    const std::array<double, 2> d = FitRotatedRectInBounds(*w, p, m_grip, m_angle);
    if (m_grip != 0) {
        w->setWidth(w->width() + d[0]);
        w->setHeight(w->height() + d[1]);
    } else {
        w->setInsertionPoint(p);
        w->setWidth(w->width() - d[0]);
        w->setHeight(w->height() - d[1]);
    }
    if (auto *image = engine::figure_cast<engine::ImageFigure>(m_preview.get())) {
        // The picture keeps its proportions: its height follows the drag and sets its width.
        image->setWidth(w->width());
        image->setHeight(w->height());
        if (m_grip != 0) {
            image->setInsertionPoint(w->InsertionPoint());
        } else {
            // The far corner stays where it was.
            const QPointF up =
                engine::PolarPoint(m_outline[2], m_angle + 3 * M_PI / 2, image->height());
            image->setInsertionPoint(engine::PolarPoint(up, m_angle + M_PI, image->width()));
        }
        return;
    }
    auto *r = engine::figure_cast<engine::RectFigure>(m_preview.get());
    if (m_kind != BoxKind || m_grip != 0) {
        r->setInsertionPoint(w->InsertionPoint());
        r->setWidth(w->width());
        r->setHeight(w->height());
    } else {
        // The box grows back from its far corner.
        r->setInsertionPoint(m_outline[2]);
        r->setWidth(-w->width());
        r->setHeight(-w->height());
    }
    // For example, width 5 and height -3 become width 3 and height -3.
    if (m_kind == BoxKind) {
        // The side of larger magnitude takes the smaller magnitude, keeping its sign.
        const double width = r->width(), height = r->height();
        if (std::abs(width) >= std::abs(height))
            r->setWidth(std::copysign(std::abs(height), width));
        else
            r->setHeight(std::copysign(std::abs(width), height));
    }
}

// The row's text is also stored in m_rows, so that ShowCaptions can repeat it in the status pane.
void GripDrag::Caption(int32_t row, double value, int32_t mode, int32_t secondKind, double second)
{
    ShowMeasurementCaption(row, value, true, mode, secondKind, second);
    m_rows[size_t(row)] = MeasurementCaptionText(value, true, mode, secondKind, second,
                                                 ProjectLengthSettings(CurrentProjectInfo()),
                                                 GETFORMATEDTEXTFROMINCHES);
}

// The status text is sent only when it differs from the last one sent, so moves that change no
// measurement do not rewrite the pane.
void GripDrag::ShowCaptions(bool beforeFirstMove)
{
    WriteCaptions(beforeFirstMove);
    // The status pane repeats the rows, as the measuring tools show theirs there.
    QStringList rows;
    for (const QString &row : m_rows)
        if (!row.isEmpty())
            rows << row;
    const QString status = rows.isEmpty()
                               ? QString()
                               : QStringLiteral("Measurement: ") + rows.join(QStringLiteral("   "));
    if (status != m_status) {
        m_status = status;
        ShowToolStatusText(status);
    }
}

// Polyline kinds are captioned before the first move, and all other figures only after it. A wall
// shows its length in row 1, in mode 1. A polyline shows the segments on each side of the grip in
// rows 0 and 1 (with their angles once moved) and its bounding box in row 2. Rectangles show their
// width, and their height only for rectangles and text boxes.
void GripDrag::WriteCaptions(bool beforeFirstMove)
{
    const engine::Figure *f = m_preview.get();
    if (!f)
        return;
    const int32_t mode = m_scaleMode;
    if (const auto *poly = engine::figure_cast<engine::PolylineFigure>(f)) {
        const int32_t n = poly->vertexCount(), g = m_grip;
        if (g < 0 || g >= n)
            return;
        if (m_kind == WallKind) {
            if (!beforeFirstMove && n >= 2)
                Caption(1, Distance(poly->vertex(0), poly->vertex(1)), 1, 0, 0);
        } else if (m_kind == PolylineKind) {
            const bool before = g > 0, after = g + 1 < n;
            if (beforeFirstMove) {
                if (before)
                    Caption(0, Distance(poly->vertex(g - 1), poly->vertex(g)), mode, 0, 0);
                if (after)
                    Caption(1, Distance(poly->vertex(g + 1), poly->vertex(g)), mode, 0, 0);
                return;
            }
            if (before)
                Caption(0, Distance(poly->vertex(g - 1), poly->vertex(g)), mode, 2,
                        AngleDegrees(poly->vertex(g - 1), poly->vertex(g)));
            if (after)
                Caption(1, Distance(poly->vertex(g + 1), poly->vertex(g)), mode, 2,
                        AngleDegrees(poly->vertex(g + 1), poly->vertex(g)));
            const QRectF box = poly->GetBoundingBox().normalized();
            Caption(2, box.height(), mode, 1, box.width());
        } else if ((m_kind == ArcKind || (m_kind == WireKind && m_variant == SweepingWire)) &&
                   !beforeFirstMove && n >= 2) {
            // An arc's chord is always a length in the building.
            Caption(0, Distance(poly->vertex(0), poly->vertex(1)), 1, 0, 0);
            ShowRotation(poly->vertex(0), poly->vertex(1));
        }
        return;
    }
    if (beforeFirstMove)
        return;
    if (const auto *dim = engine::figure_cast<engine::DimensionFigure>(f)) {
        if (PropertiesPanelInterface *panel = CurrentPropertiesPanel())
            panel->SetPropertiesLabelText(0, dim->dimText());
        m_rows[0] = dim->dimText();
        // Dimensions of type 1 show only their text. For other types, grip 0 reports in row 1 and
        // any other grip in row 2.
        if (dim->DimType() != 1) {
            // The extension line of the point dragged, from the point to the dimension line.
            const bool first = m_grip == 0;
            const QPointF point = first ? dim->DefPoint1() : dim->DefPoint2();
            const QPointF foot = Intersect(dim->LinePosition(), m_angle, point, m_angle + M_PI / 2);
            Caption(first ? 1 : 2, Distance(point, foot), 0, 0, 0);
        }
        return;
    }
    if (const auto *line = engine::figure_cast<engine::LineFigure>(f)) {
        Caption(0, Distance(line->StartPoint(), line->EndPoint()), mode, 0, 0);
        ShowRotation(line->StartPoint(), line->EndPoint());
    } else if (const auto *circle = engine::figure_cast<engine::CircleFigure>(f)) {
        Caption(0, 2 * circle->Radius(), mode, 0, 0);
    } else if (const auto *r = engine::figure_cast<engine::RectFigure>(f)) {
        // A side dragged past the opposite corner shows its size, not nothing.
        Caption(0, std::abs(r->width()), mode, 0, 0);
        if (m_kind == RectangleKind || m_kind == TextBoxKind)
            Caption(1, std::abs(r->height()), mode, 0, 0);
    }
}

// The overlay ids are cleared even when no view exists, so a later ShowPreview adds fresh figures
// instead of updating stale ids.
void GripDrag::TakePreviewOff()
{
    if (!m_overlayIds.empty())
        if (engine::DrawingView *view = CanvasView())
            for (int id : m_overlayIds)
                view->overlay().Remove(id);
    m_overlayIds.clear();
}

// When the number of shown figures matches the ids already held, they are updated in place with
// SetFigure. Otherwise the old ones are removed and new ones added, which is also what happens on
// the first call.
void GripDrag::ShowPreview()
{
    engine::DrawingView *view = CanvasView();
    if (!view || !m_preview)
        return;
    // What the overlay shows: walls a dashed grey outline, rectangles their dashed working
    // rectangle, boxes and images their copy and a dashed frame, other kinds their copy.
    std::vector<std::unique_ptr<engine::Figure>> shown;
    if (m_kind == WallKind) {
        shown.push_back(Outline(*m_preview, GreyPen));
    } else if ((m_kind == RectangleKind || m_kind == TextBoxKind) && m_working) {
        shown.push_back(Outline(*m_working, GreyPen));
    } else if ((m_kind == BoxKind || m_kind == ImageKind) && m_working) {
        shown.push_back(Shown(*m_preview));
        shown.push_back(Outline(*m_working, FramePen));
    } else {
        shown.push_back(Shown(*m_preview));
    }
    if (m_overlayIds.size() != shown.size()) {
        TakePreviewOff();
        for (const auto &f : shown)
            m_overlayIds.push_back(view->overlay().AddFigure(*f));
        return;
    }
    for (size_t i = 0; i < shown.size(); ++i)
        view->overlay().SetFigure(m_overlayIds[i], *shown[i]);
}

// Grip 3 moves definition point 2 only along the measured direction, to where the perpendicular
// through the pointer meets it. Other grips above 1 move no point but still refresh the text.
void GripDrag::DragDimension(engine::DimensionFigure &dim, const QPointF &p)
{
    if (m_grip == 0)
        dim.setDefPoint1(p);
    else if (m_grip == 1)
        dim.setDefPoint2(p);
    else if (m_grip == 3)
        // Along the measured direction only.
        dim.setDefPoint2(Intersect(dim.DefPoint2(), m_angle, p, m_angle + M_PI / 2));
    // When the two points coincide, the re-angling is skipped, since AngleFrom would return 0 for
    // them and turn the dimension.
    if (dim.DimType() == 1 && m_grip != 3 && dim.DefPoint1() != dim.DefPoint2()) {
        // An aligned dimension turns with its points and keeps its line's offset.
        m_angle = AngleFrom(dim.DefPoint1(), dim.DefPoint2());
        dim.setRotation(m_angle);
        dim.setLinePosition(engine::PolarPoint(dim.DefPoint1(), m_angle + M_PI / 2, m_dimOffset));
        SetLabelAngle(dim, m_angle);
        ShowRotation(dim.DefPoint1(), dim.DefPoint2());
    }
    // With a non-zero scale mode and factor, the length is shown at building size. For example, a
    // DimLength of 2 with factor 0.25 shows 8.
    const double factor = CurrentProjectInfo().ScaleFactor;
    const double length =
        m_scaleMode != 0 && factor != 0 ? dim.DimLength() / factor : dim.DimLength();
    dim.setDimText(FormatLengthText(length, false, ProjectLengthSettings(CurrentProjectInfo()),
                                    GETFORMATEDTEXTFROMINCHES));
}

// A repeated point is ignored. d, the step since the last move, is used only by the ellipse grips,
// which move by offsets. m_moved tells End whether to commit or drop the undo step.
void GripDrag::MoveTo(const QPointF &p)
{
    if (!m_figure || p == m_last)
        return;
    const QPointF d = p - m_last;
    m_last = p;
    m_moved = true;
    engine::Figure *f = m_preview.get();
    if (IsRectangleLike(m_kind) && m_working) {
        DragRectangleLike(p);
    } else if (auto *poly = engine::figure_cast<engine::PolylineFigure>(f)) {
        if (m_kind == WallKind) {
            DragWall(*poly, m_grip, p, m_angle);
        } else if ((m_kind == PolylineKind || m_kind == WireKind || m_kind == ArcKind) &&
                   m_grip >= 0 && m_grip < poly->vertexCount()) {
            poly->setVertex(m_grip, p);
            if ((m_kind == ArcKind || m_variant == SweepingWire) && poly->vertexCount() >= 2)
                SetLabelAngle(*f, AngleFrom(poly->vertex(0), poly->vertex(1)));
        }
    } else if (auto *c = engine::figure_cast<engine::CircleFigure>(f)) {
        if (m_kind == CircleKind)
            c->setRadius(Distance(c->CenterPoint(), p));
    } else if (auto *l = engine::figure_cast<engine::LineFigure>(f)) {
        if (m_kind == LineKind) {
            if (m_grip == 0)
                l->setStartPoint(p);
            else
                l->setEndPoint(p);
            SetLabelAngle(*f, AngleFrom(l->StartPoint(), l->EndPoint()));
        }
    } else if (auto *e = engine::figure_cast<engine::EllipseFigure>(f)) {
        const double before = e->MajorAngle();
        e->moveGrip(m_grip, d.x(), d.y());
        // When a grip move flips the major axis, the grip index is remapped as 1 to 4, 2 to 3, 3
        // to 1 and 4 to 2, so later moves keep dragging the same point.
        if (e->MajorAngle() != before) {
            static const int32_t swapped[] = {0, 4, 3, 1, 2};
            if (m_grip >= 1 && m_grip <= 4)
                m_grip = swapped[m_grip];
        }
    } else if (auto *dim = engine::figure_cast<engine::DimensionFigure>(f)) {
        DragDimension(*dim, p);
    }
    ShowCaptions(false);
    ShowPreview();
}

// m_figure is cleared first, so a repeated End returns at once. A drag that never moved drops the
// undo entry and group opened in Begin. Otherwise the figure takes the preview's record, with its
// pen, highlight and grip display put back, and the second AddSelectionUndoStep closes the step.
void GripDrag::End()
{
    if (!m_figure)
        return;
    engine::Figure *f = m_figure;
    m_figure = nullptr;
    TakePreviewOff();
    engine::Selection *sel =
        f->document() ? f->document()->Selections().FindName(WorkingSelectionName) : nullptr;
    if (m_kind == PolylineKind) {
        ShowMeasurementCaption(0, 0, true, 0, 0, 0);
        ShowMeasurementCaption(1, 0, true, 0, 0, 0);
    }
    m_rows = {};
    if (!m_status.isEmpty()) {
        m_status.clear();
        ShowToolStatusText(QString());
    }
    if (!m_moved) {
        // A press without a move: the opened half goes and the Undo caption stays.
        DropLastUndoEntry();
        DropNewestUndoGroup();
        m_preview.reset();
        m_working.reset();
        return;
    }
    if (f->kind() == engine::ObjectKind::Ellipse) {
        auto *e = engine::figure_cast<engine::EllipseFigure>(m_preview.get());
        e->setMajorLength(std::max(MinimumAxis, std::abs(e->MajorLength())));
        e->setMinorLength(std::max(MinimumAxis, std::abs(e->MinorLength())));
    }
    // A wall's Label field 12 takes the new length converted to building length with the project's
    // scale factor.
    if (m_kind == WallKind) {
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
    m_working.reset();
    if (m_textPrimary && f->document())
        LayOutTextBoxAgain(*f->document(), f, sel);
    m_textPrimary = nullptr;
    AddSelectionUndoStep(m_caption, m_undoKind, sel);
    RedrawCanvas();
}

// The background rectangle is matched to the resized frame. The old line figures are taken out of
// the selection before LayoutTextBox replaces them, and the handles in field 6 of the primary's
// url are then looked up and added back to the selection.
void GripDrag::LayOutTextBoxAgain(engine::Document &document, engine::Figure *frame,
                                  engine::Selection *selection)
{
    engine::Figure *primary = m_textPrimary;
    const auto *r = engine::figure_cast<engine::RectFigure>(frame);
    if (auto *background =
            engine::figure_cast<engine::RectFigure>(GetTextBoxBackgroundRect(document, primary))) {
        background->setInsertionPoint(r->InsertionPoint());
        background->setWidth(r->width());
        background->setHeight(r->height());
        background->setRotation(r->Rotation());
    }
    primary = m_textPrimary;
    if (selection)
        RemoveTextBoxLinesFromSelection(selection, primary->handle());
    LayoutTextBox(document, primary, false);
    if (!primary || !selection)
        return;
    const QStringList lines = GetDelimitedField(primary->url(), 6, UrlDelimiter)
                                  .split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &h : lines)
        if (engine::Figure *line = document.FindFromHandle(h.trimmed()))
            selection->AddItem(line);
}

// There is one drag object for the whole program, a function-local static, so DragGrip's callbacks
// can reach it without capturing anything.
GripDrag &CurrentGripDrag()
{
    static GripDrag drag;
    return drag;
}

// A drag starts only with a canvas view, no active drag and no other mouse follower. Mouse moves
// then go to MoveTo and the release to End.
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
