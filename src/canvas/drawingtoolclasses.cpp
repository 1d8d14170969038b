// One class per drawing tool: the shapes (line, polyline, rectangle, circle, ellipse, arc,
// box), the text, label and image boxes, the wires, the dimension and wall, and the measuring
// tools (scale ratio calculator, distance, area, symbol size).
#include "canvas/canvasinput.h"
#include "canvas/canvasoverlay.h"
#include "canvas/canvasviews.h"
#include "canvas/drawingtool.h"
#include "canvas/drawingtooldefaults.h"
#include "canvas/drawingtoolgeometry.h"
#include "canvas/drawingtoolpreview.h"
#include "canvas/drawingtoolsupport.h"
#include "canvas/figurerecords.h"
#include "canvas/mouseinfo.h"
#include "canvas/textboxes.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/mainwindowinterface.h"
#include "core/messagebox.h"
#include "core/propertiespanelinterface.h"
#include "core/settings.h"
#include "core/textroutines.h"
#include "document/categorylayers.h"
#include "document/project.h"
#include "document/versioninfo.h"
#include "platform/engine/document.h"
#include "platform/engine/geometry.h"
#include "platform/engine/styles.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"

#include <array>
#include <cmath>
#include <memory>
#include <optional>

using namespace drawingtool;
using K = engine::ObjectKind;

namespace {

// The angle steps of interact types 2 to 6, for the tools that snap.
double StepAngle(int32_t interactType)
{
    // The index is interactType - 2. Type 2 gives 90, type 4 gives steps[2] = 30 and type 6 gives
    // 15. Types 1, 7 and any other value give 0, which means no snapping.
    static const double steps[] = {90, 45, 30, 22.5, 15};
    return interactType >= 2 && interactType <= 6 ? steps[interactType - 2] : 0;
}

engine::FigureColor ToolPen(const DrawingToolState &t)
{
    // The tool's pen is held in the state as a colour index and turned into a figure colour on
    // each call.
    return engine::FigureColor::fromIndex(t.penColor);
}

// The sub category of the project tree's chosen node, which a wire joins; without a main
// window, the project's tree selection.
int32_t TreeSubCategory()
{
    const MainWindowInterface *window = CurrentMainWindow();
    // The main window's tree selection wins whenever a main window exists.
    return window ? window->SelectedTreeSubCategory() : CurrentTreeSelection().SubCategory;
}

// A wire drawn in a circuit takes the colour of the circuit's newest wire, so each circuit
// keeps one colour on the plan; a circuit's first wire takes the tool's pen. Looked up once
// per figure: the preview follows every mouse move.
engine::FigureColor WirePen(const DrawingToolContext &ctx)
{
    DrawingToolState &t = ctx.state;
    // The value -2 marks a figure whose wire colour has not been looked up yet. It is set to -1
    // before the search so that a search with no match is not repeated on every mouse move. The
    // circuit name comes from the preview's Label, so nothing is looked up before Begin has made
    // the preview.
    if (t.wirePenColor == -2 && t.previewFigure) {
        t.wirePenColor = -1;
        const QString circuit = GetLabelField(*t.previewFigure, LabelField::CircuitName).trimmed();
        const int32_t sub = TreeSubCategory();
        // Only sub categories 4 and 5 search for a circuit colour. Without a document or a circuit
        // name, wirePenColor stays -1 and the tool's pen is used.
        if (ctx.document && !circuit.isEmpty() && (sub == 4 || sub == 5)) {
            const auto &figures = ctx.document->Figures();
            // The loop walks from the last figure back and stops at the first match, so the newest
            // wire of the circuit wins. For example, with matching wires at indices 3 and 7, the
            // colour of index 7 is taken.
            for (int i = figures.count() - 1; i >= 0 && t.wirePenColor == -1; --i) {
                const engine::Figure &f = *figures.item(i);
                const int index = f.PenColor().ColorIndex();
                // Only a pen colour index from 0 to 255 counts. The wire must also be in the same
                // sub category. Circuit names compare trimmed and without regard to case.
                if (index >= 0 && index <= 255 &&
                    ClassifyFigureKind(f.Label()) == FigureKindClass::Wire &&
                    GetLabelField(f, LabelField::SubCategory).toInt() == sub &&
                    GetLabelField(f, LabelField::CircuitName)
                            .trimmed()
                            .compare(circuit, Qt::CaseInsensitive) == 0)
                    t.wirePenColor = index;
            }
        }
    }
    // Both -1 (no match) and -2 (no preview to read) fall back to the tool's own pen colour.
    return t.wirePenColor >= 0 ? engine::FigureColor::fromIndex(t.wirePenColor) : ToolPen(t);
}

// The pen of a figure the tool of `code` draws.
engine::FigureColor PenOf(const DrawingToolContext &ctx, int32_t code)
{
    // IsWireToolKind is asked with the negated code. Wire tools get the circuit's pen, and every
    // other tool gets its pen colour.
    return IsWireToolKind(-code) ? WirePen(ctx) : ToolPen(ctx.state);
}

// Starts the backing picture the dimension-like previews are drawn over.
void StartBackingPicture()
{
    // The bitmap is created first and the current canvas is then saved into it, so the preview is
    // drawn over a copy of the canvas as it was at the first click.
    CreateBackingBitmap();
    SaveCanvasToBackingBitmap();
}

// The preview figure as a `T` (null when it is none), the cursor `p` kept as the point a
// commit uses.
template <class T> T *PreviewFigureAt(DrawingToolState &t, const QPointF &p)
{
    // The cast gives null when there is no preview or the preview is another kind of figure. In
    // that case currentPoint keeps its previous value.
    T *figure = engine::figure_cast<T>(t.previewFigure.get());
    if (figure)
        t.currentPoint = p;
    return figure;
}

// The preview figure goes into the document in `pen`; returns the figure added.
engine::Figure *AddPreviewFigure(DrawingToolContext &ctx, const engine::FigureColor &pen)
{
    // Precondition: previewFigure is set and ctx.document is not null. Both are dereferenced
    // without a check.
    engine::Figure &f = *ctx.state.previewFigure;
    f.setPenColor(pen);
    // The pointer returned is the one Commit hands back, the figure whose undo step is recorded.
    return AddToDocument(*ctx.document, f);
}

// The live captions back to zero: label rows 0 to `rows` - 1, and with `rotation` the
// Rotation section's caption first.
void ClearCaptions(int32_t rows, bool rotation)
{
    // The rotation caption is reset only when a properties panel exists. The measurement rows are
    // reset in every case.
    if (rotation)
        if (PropertiesPanelInterface *panel = CurrentPropertiesPanel())
            panel->SetRotationCaption(0.0);
    // For example, rows = 2 resets rows 0 and 1, the rectangle's width and height captions.
    for (int32_t row = 0; row < rows; ++row)
        ShowMeasurementCaption(row, 0, true, 1, 0, 0);
}

// An aligned dimension from `from` to `to`, its line `offset` to the left of the direction
// `angle` (radians).
void PlaceAlignedDimension(engine::DimensionFigure &d, const QPointF &from, const QPointF &to,
                           double angle, double offset)
{
    // The dimension's own rotation goes back to 0, so only the two definition points set its
    // direction.
    d.setDimType(1);
    d.setRotation(0);
    d.setDefPoint1(from);
    d.setDefPoint2(to);
    // The dimension line sits a quarter turn off the direction. From (0,0) at angle 0 with offset
    // 2, the line position is the polar point 2 units away at angle QuarterTurn.
    d.setLinePosition(engine::PolarPoint(from, angle + QuarterTurn, offset));
}

// A dimension's solid pen of `pen` and `width`.
void SetSolidPen(engine::Figure &d, const engine::FigureColor &pen, double width)
{
    d.setPenColor(pen);
    d.setPenWidth(width);
    // The style is forced to solid whatever pen style the tool holds, so a dimension preview is
    // never dashed.
    d.setPenStyle(engine::PenStyles::Solid);
}

// What most tools are told apart by: the canvas prompt before their first point and after
// it, and the caption of the undo step that adds their figure (null: none).
struct ToolTexts
{
    // A null start prompt makes Prompt return "" for both states; see ShapeTool::Prompt.
    const char *start = nullptr;
    const char *next = nullptr;
    // A null creation caption makes CreationCaption return an empty string.
    const char *creation = nullptr;
};

// A tool with its texts, whether it snaps to the angle steps of its interact type, and the
// kind of figure its first click makes (none: the tool makes no figure, or its own).
class ShapeTool : public DrawingTool
{
public:
    // With figure left as std::nullopt, Begin reports that the tool makes no preview figure.
    ShapeTool(int32_t code, ToolTexts texts, bool snaps, std::optional<K> figure = std::nullopt)
        : DrawingTool(code), m_texts(texts), m_snaps(snaps), m_figure(figure)
    {
    }
    QString Prompt(bool first, int32_t) const override
    {
        // Only start is tested. Tools built with {} texts, such as the distance and area tools,
        // get "" for both prompts.
        if (!m_texts.start)
            return {};
        return QString::fromLatin1(first ? m_texts.start : m_texts.next);
    }
    QString CreationCaption() const override
    {
        return m_texts.creation ? QString::fromLatin1(m_texts.creation) : QString();
    }
    double SnapAngle(int32_t interactType) const override
    {
        // A tool built without snapping returns 0 for every interact type.
        return m_snaps ? StepAngle(interactType) : 0;
    }
    bool Begin(DrawingToolContext &ctx) const override
    {
        if (!m_figure)
            return false;
        // MakeFigure builds a fresh figure of the tool's kind. The assignment replaces any preview
        // the state held from an earlier figure.
        ctx.state.previewFigure = MakeFigure(ctx, *m_figure);
        return true;
    }

private:
    ToolTexts m_texts;
    bool m_snaps;
    std::optional<K> m_figure;
};

// --- Shapes ---------------------------------------------------------------------------------

class LineShapeTool : public ShapeTool
{
public:
    QString PanelTitle(int32_t) const override { return QStringLiteral("New Line"); }
    // The line tool snaps to the interact type's angle steps and previews a line figure.
    LineShapeTool()
        : ShapeTool(LineTool,
                    {"Select the starting point for the new line (right click to exit)",
                     "Select ending point (right click to restart line)", "Line Creation"},
                    true, K::Line)
    {
    }
    void Preview(DrawingToolContext &ctx, int32_t interactType, const QPointF &p) const override
    {
        DrawingToolState &t = ctx.state;
        auto *line = engine::figure_cast<engine::LineFigure>(t.previewFigure.get());
        if (!line)
            return;
        // The end is snapped from the start point by the interact type's angle step. The commit
        // uses this snapped point, not the raw cursor.
        t.currentPoint = Snapped(t, interactType, t.startPoint, p);
        line->setStartPoint(t.startPoint);
        line->setEndPoint(t.currentPoint);
        ApplyToolStyle(*line, t, false);
        RotationCaption(t.startPoint, t.currentPoint);
        // Row 0 shows the length. For example, start (0,0) and snapped end (3,4) read 5, in the
        // line's scale reference.
        ShowMeasurementCaption(0, engine::Distance(t.startPoint, t.currentPoint), true,
                               ScaleReferenceOf(*line), 0, 0);
        Show(ctx, *line);
    }
    void ResetCaptions() const override { ClearCaptions(1, true); }

protected:
    engine::Figure *Commit(DrawingToolContext &ctx) const override
    {
        DrawingToolState &t = ctx.state;
        // The direction from the start to the snapped end is written into the figure before it
        // goes into the document.
        WriteDirection(*t.previewFigure, t.startPoint, t.currentPoint);
        return AddPreviewFigure(ctx, ToolPen(t));
    }
};

// Rectangles and the text box's frame share the corner-to-corner preview.
void PreviewCornerToCorner(DrawingToolContext &ctx, const QPointF &p)
{
    DrawingToolState &t = ctx.state;
    auto *r = engine::figure_cast<engine::RectFigure>(t.previewFigure.get());
    if (!r)
        return;
    // PlaceRectangle sets t.width and t.height from the start point and p. The two captions below
    // read those values.
    PlaceRectangle(*r, t, p);
    Show(ctx, *r);
    const int32_t reference = ScaleReferenceOf(*r);
    // Passing through float drops the digits beyond single precision, so a width of 10.000000001
    // reads 10.
    ShowMeasurementCaption(0, double(float(t.width)), true, reference, 0, 0);
    ShowMeasurementCaption(1, double(float(t.height)), true, reference, 0, 0);
}

void PreviewRectangle(DrawingToolContext &ctx, const QPointF &p)
{
    // The style goes on before the corners are placed. Without a preview figure, only the shared
    // preview runs, and it returns early.
    if (ctx.state.previewFigure)
        ApplyToolStyle(*ctx.state.previewFigure, ctx.state, true);
    PreviewCornerToCorner(ctx, p);
}

class RectangleShapeTool : public ShapeTool
{
public:
    QString PanelTitle(int32_t) const override { return QStringLiteral("New Rectangle"); }
    // The default arguments let BoxShapeTool reuse this class with its own code and texts.
    RectangleShapeTool(int32_t code = RectangleTool,
                       ToolTexts texts = {"Select the starting point for the new rectangle (right "
                                          "click to exit)",
                                          "Select rectangle size (right click to restart)",
                                          "Rectangle Creation"})
        : ShapeTool(code, texts, false, K::Rect)
    {
    }
    void Preview(DrawingToolContext &ctx, int32_t, const QPointF &p) const override
    {
        PreviewRectangle(ctx, p);
    }
    void ResetCaptions() const override { ClearCaptions(2, false); }

protected:
    engine::Figure *Commit(DrawingToolContext &ctx) const override
    {
        engine::Figure &f = *ctx.state.previewFigure;
        // The preview can hold a negative width or height; the box preview sets them for a drag up
        // or left. The rectangle is normalised before it is added.
        NormalizeRect(&f);
        // The fill colour index is set only at commit, from the state's fillColor.
        f.setFillColor(engine::FigureColor::fromIndex(ctx.state.fillColor));
        return AddPreviewFigure(ctx, ToolPen(ctx.state));
    }
};

class BoxShapeTool : public RectangleShapeTool
{
public:
    QString PanelTitle(int32_t) const override { return QStringLiteral("New Box"); }
    BoxShapeTool()
        : RectangleShapeTool(BoxTool,
                             {"Select the starting point for the new box (right click to exit)",
                              "Select box size (right click to restart)", "Box Creation"})
    {
    }
    // A square from the start point towards the cursor, inside the guide outline.
    void Preview(DrawingToolContext &ctx, int32_t, const QPointF &p) const override
    {
        DrawingToolState &t = ctx.state;
        auto *r = PreviewFigureAt<engine::RectFigure>(t, p);
        if (!r)
            return;
        // The side is the shorter of the two drags. From (0,0) to a cursor at (5,-3), side is 3,
        // width 3 and height -3, so the square grows toward the cursor.
        const double side =
            std::min(std::fabs(t.startPoint.x() - p.x()), std::fabs(t.startPoint.y() - p.y()));
        t.width = p.x() < t.startPoint.x() ? -side : side;
        t.height = p.y() < t.startPoint.y() ? -side : side;
        r->setInsertionPoint(t.startPoint);
        r->setWidth(t.width);
        r->setHeight(t.height);
        // The outline shows the whole drag rectangle, and the square is drawn inside it.
        ShowOutline(ctx, t.startPoint, p);
        ApplyToolStyle(*r, t, true);
        Show(ctx, *r);
        // One caption, row 0, shows the side.
        ShowMeasurementCaption(0, side, true, ScaleReferenceOf(*r), 0, 0);
    }
    void ResetCaptions() const override { ClearCaptions(1, false); }
};

class CircleShapeTool : public ShapeTool
{
public:
    QString PanelTitle(int32_t) const override { return QStringLiteral("New Circle"); }
    CircleShapeTool()
        : ShapeTool(CircleTool,
                    {"Select the starting point for the new circle (right click to exit)",
                     "Select circle diameter (right click to restart)", "Circle Creation"},
                    false, K::Circle)
    {
    }
    // Drawn from the centre, the first prompt asks for it.
    QString Prompt(bool first, int32_t interactType) const override
    {
        // Interact type 1 asks for the centre first. Every other case uses the shared prompts.
        if (first && interactType == 1)
            return QStringLiteral("Select center point for the new circle (right click to exit)");
        return ShapeTool::Prompt(first, interactType);
    }
    // Interact type 2 draws the circle inside the square outline; the others from the centre.
    void Preview(DrawingToolContext &ctx, int32_t interactType, const QPointF &p) const override
    {
        DrawingToolState &t = ctx.state;
        auto *c = PreviewFigureAt<engine::CircleFigure>(t, p);
        if (!c)
            return;
        ApplyToolStyle(*c, t, true);
        if (interactType == 2) {
            ShowOutline(ctx, t.startPoint, p);
            // The radius is half the shorter drag. From (0,0) to (-6,4), the radius is 2 and
            // endPoint is (-2,2), which is also the centre. The circle then fits the 4 by 4 square
            // in the outline's corner at the start point.
            t.radius =
                std::min(std::fabs(p.x() - t.startPoint.x()), std::fabs(p.y() - t.startPoint.y())) /
                2;
            t.endPoint = QPointF(p.x() < t.startPoint.x() ? -t.radius : t.radius,
                                 p.y() < t.startPoint.y() ? -t.radius : t.radius);
            c->setRadius(t.radius);
            c->setCenterPoint(t.startPoint + t.endPoint);
        } else {
            // In the other types the start point is the centre, and the radius is the cursor's
            // distance: (0,0) to (3,4) gives 5.
            ShowGuideLine(ctx, t.startPoint, p);
            t.radius = engine::Distance(t.startPoint, p);
            c->setRadius(t.radius);
            c->setCenterPoint(t.startPoint);
        }
        Show(ctx, *c);
        // The caption shows the diameter, passed through float like the rectangle's captions.
        ShowMeasurementCaption(0, double(float(2 * c->Radius())), true, ScaleReferenceOf(*c), 0, 0);
    }
    void ResetCaptions() const override { ClearCaptions(1, false); }

protected:
    engine::Figure *Commit(DrawingToolContext &ctx) const override
    {
        return AddPreviewFigure(ctx, ToolPen(ctx.state));
    }
};

class EllipseShapeTool : public ShapeTool
{
public:
    QString PanelTitle(int32_t) const override { return QStringLiteral("New Ellipse"); }
    EllipseShapeTool()
        : ShapeTool(EllipseTool,
                    {"Select the starting point for the new ellipse (right click to exit)",
                     "Select ellipse size (right click to restart)", "Ellipse Creation"},
                    false, K::Ellipse)
    {
    }
    void Preview(DrawingToolContext &ctx, int32_t, const QPointF &p) const override
    {
        DrawingToolState &t = ctx.state;
        auto *e = PreviewFigureAt<engine::EllipseFigure>(t, p);
        if (!e)
            return;
        // a and b are half the drag. From (0,0) to (8,-4), a is 4 and b is 2, so major is 4, minor
        // is 2 and the angle is 0. After the signs below, the centre is (4,-2).
        double a = std::fabs(t.startPoint.x() - p.x()) / 2;
        double b = std::fabs(t.startPoint.y() - p.y()) / 2;
        e->setMajorLength(std::max(a, b));
        e->setMinorLength(std::min(a, b));
        // When the vertical half is the longer one, the major angle takes the value
        // RoundDistance(90) gives. Equal halves keep 0.
        e->setMajorAngle(a >= b ? 0.0 : RoundDistance(90));
        // Signs are applied only after the lengths are set. The lengths stay positive while the
        // centre offset follows the direction of the drag.
        if (p.x() < t.startPoint.x())
            a = -a;
        if (p.y() < t.startPoint.y())
            b = -b;
        t.endPoint = QPointF(a, b);
        ShowOutline(ctx, t.startPoint, p);
        ApplyToolStyle(*e, t, true);
        e->setCenterPoint(t.startPoint + QPointF(a, b));
        e->setStartAngle(0);
        e->setEndAngle(0);
        Show(ctx, *e);
    }

protected:
    engine::Figure *Commit(DrawingToolContext &ctx) const override
    {
        return AddPreviewFigure(ctx, ToolPen(ctx.state));
    }
};

// --- Polylines and wires, segment by segment ------------------------------------------------

class SegmentTool : public ShapeTool
{
public:
    // Every segment tool snaps to angle steps and previews a polyline. The segment caption labels
    // the undo steps of later vertices.
    SegmentTool(int32_t code, ToolTexts texts, const char *segment)
        : ShapeTool(code, texts, true, K::Polyline), m_segment(QString::fromLatin1(segment))
    {
    }
    // The caption of the undo step that adds a later segment.
    QString SegmentCaption() const { return m_segment; }
    // The segment from the last vertex to the cursor; the captions give its length and the
    // extent of the whole figure so far.
    void Preview(DrawingToolContext &ctx, int32_t interactType, const QPointF &p) const override
    {
        DrawingToolState &t = ctx.state;
        // currentPoint keeps the raw cursor. endPoint takes the point snapped from the last
        // vertex, not from the start point.
        t.currentPoint = p;
        t.endPoint = Snapped(t, interactType, t.lastVertex, p);
        // This relies on Begin having made the polyline preview, since it is dereferenced without
        // a check. The polyline is only styled here, and the overlay shows just the single segment
        // below.
        ApplyToolStyle(*t.previewFigure, t, Code() == PolylineTool);
        t.previewFigure->setPenColor(PenOf(ctx, Code()));
        // A temporary line on layer "0" carries the segment to the overlay. The polyline preview
        // itself is not shown.
        engine::LineFigure segment;
        segment.setLayerName(QStringLiteral("0"));
        segment.setStartPoint(t.lastVertex);
        segment.setEndPoint(t.endPoint);
        ApplyToolStyle(segment, t, false);
        segment.setPenColor(PenOf(ctx, Code()));
        RotationCaption(t.lastVertex, t.endPoint);
        const int32_t reference = ScaleReferenceOf(*t.previewFigure);
        ShowMeasurementCaption(0, engine::Distance(t.lastVertex, t.endPoint), true, reference, 0,
                               0);
        // Row 1 reads the extent: the new segment's box joined with the committed polyline's
        // bounding box. A polyline spanning (0,0)-(10,5) and a segment (10,5)-(12,9) give a box of
        // (0,0)-(12,9), so height 9 and width 12.
        QRectF box(t.lastVertex, t.endPoint);
        // Before the first segment is committed there is no document figure, and the segment alone
        // sets the extent.
        if (const auto *done =
                engine::figure_cast<engine::PolylineFigure>(DrawingToolDocumentFigure()))
            box = box.normalized().united(done->GetBoundingBox());
        // A box built from two points can have a negative width or height, so it is normalised
        // again when no polyline was joined.
        box = box.normalized();
        ShowMeasurementCaption(1, box.height(), true, reference, 1, box.width());
        Show(ctx, segment);
    }
    // The first segment adds the figure; each later one adds a vertex to it.
    void Click(DrawingToolContext &ctx) const override
    {
        DrawingToolState &t = ctx.state;
        // When TakeOffPreview returns false, the click does nothing.
        if (!TakeOffPreview(t))
            return;
        engine::PolylineFigure *polyline = nullptr;
        // In phase 1 the preview polyline is rebuilt with exactly two vertices, the start and the
        // snapped end, and added to the document. The handle is kept, and phase 2 sends every
        // later click to the else branch.
        if (t.phase == 1) {
            auto *p = engine::figure_cast<engine::PolylineFigure>(t.previewFigure.get());
            p->setVertexList(std::vector<engine::PolyVertex>{});
            p->appendVertex(t.startPoint);
            p->appendVertex(t.endPoint);
            // Wires are never filled. Only the polyline tool keeps the tool's fill.
            if (Code() != PolylineTool)
                p->setFillMode(engine::FillModes::None);
            p->setPenColor(PenOf(ctx, Code()));
            polyline =
                engine::figure_cast<engine::PolylineFigure>(AddToDocument(*ctx.document, *p));
            t.committedHandle = polyline->handle();
            t.phase = 2;
            // The first segment records one creation step for the whole polyline.
            ctx.RecordCreation(CreationCaption(), polyline);
        } else {
            polyline = engine::figure_cast<engine::PolylineFigure>(DrawingToolDocumentFigure());
            if (!polyline) {
                // The figure went (undo, delete, another project): nothing to add a segment to.
                RecreateCanvasBackingBitmap(false);
                ShowDrawingToolPrompt(t.toolCode);
                return;
            }
            // Both half steps share the group that Record fills in on its first call. One is taken
            // before the vertex is appended and one after.
            int32_t group = 0;
            if (ctx.undo)
                ctx.undo->Record(SegmentCaption(), 0, polyline, group);
            polyline->appendVertex(t.endPoint);
            if (ctx.undo)
                ctx.undo->Record(SegmentCaption(), 0, polyline, group);
        }
        // lastVertex comes from the figure's own last vertex, so the next segment starts where
        // this one ended.
        t.lastVertex = polyline->vertex(polyline->vertexCount() - 1);
        // The preview comes off and the view refreshes so the committed segment shows. The prompt
        // then asks for the next point.
        RemoveDrawingToolPreview();
        if (ctx.view)
            ctx.view->Refresh();
        ShowDrawingToolPrompt(t.toolCode);
    }

private:
    QString m_segment;
};

class PolylineShapeTool : public SegmentTool
{
public:
    QString PanelTitle(int32_t) const override { return QStringLiteral("New Polyline"); }
    PolylineShapeTool()
        : SegmentTool(PolylineTool,
                      {"Select the starting point for the new polyline (right click to exit)",
                       "Select ending point (right click to end)", "Polyline Creation"},
                      "Polyline Segment Creation")
    {
    }
    // A right click clears the two captions and the rotation caption. The polyline already in the
    // document stays as it is.
    void Finish(DrawingToolContext &) const override { ClearCaptions(2, true); }
};

// The wire's rows when it ends: its own subsystem rebuilds a curved wire, writes its Label
// fields and counts it in its circuit.
void FinishWire(DrawingToolContext &ctx, int32_t code)
{
    // Only a wire that reached phase 2, with at least one segment in the document, is handed on. A
    // right click before that does nothing here.
    if (ctx.state.phase != 2)
        return;
    // The hook runs only when the document figure still exists and there is a document.
    if (engine::Figure *wire = DrawingToolDocumentFigure())
        if (ctx.document)
            CallHook(DrawingToolSeam().FinishWireFigure, *ctx.document, wire, code);
}

// The three wire tools share these two prompts.
const char *const WireStartPrompt = "Select starting point for the new wire (right click to exit)";
const char *const WireNextPrompt = "Select ending point (right click to start over)";

class WireTool : public SegmentTool
{
public:
    WireTool(int32_t code, const char *title, const char *creation, const char *segment)
        : SegmentTool(code, {WireStartPrompt, WireNextPrompt, creation}, segment), m_title(title)
    {
    }
    QString PanelTitle(int32_t) const override { return QString::fromLatin1(m_title); }
    // Wires keep the project's scale in their Label.
    void Describe(DrawnFigureLabel &values) const override { values.ScaleReference = 1; }
    void Finish(DrawingToolContext &ctx) const override { FinishWire(ctx, Code()); }

private:
    const char *m_title;
};

// --- Arcs and sweeping wires: one curved segment --------------------------------------------

class BulgeTool : public ShapeTool
{
public:
    BulgeTool(int32_t code, ToolTexts texts) : ShapeTool(code, texts, false, K::Polyline) {}
    bool Begin(DrawingToolContext &ctx) const override
    {
        // ShapeTool::Begin always makes a polyline for these tools. Two vertices at the origin are
        // then added, so the preview's count check passes and setVertex has slots 0 and 1.
        ShapeTool::Begin(ctx);
        auto *p = engine::figure_cast<engine::PolylineFigure>(ctx.state.previewFigure.get());
        p->appendVertex({0, 0});
        p->appendVertex({0, 0});
        return true;
    }
    void Preview(DrawingToolContext &ctx, int32_t, const QPointF &p) const override
    {
        DrawingToolState &t = ctx.state;
        auto *poly = engine::figure_cast<engine::PolylineFigure>(t.previewFigure.get());
        // Fewer than two vertices means Begin has not run for this figure.
        if (!poly || poly->vertexCount() < 2)
            return;
        // currentPoint and endPoint both take the raw cursor; arcs and sweeping wires never snap.
        t.currentPoint = t.endPoint = p;
        ApplyToolStyle(*poly, t, Code() == ArcTool);
        poly->setPenColor(PenOf(ctx, Code()));
        if (Code() == SweepingWireTool)
            poly->setFillMode(engine::FillModes::None);
        poly->setVertex(0, t.lastVertex);
        poly->setVertex(1, p);
        // The bulge on segment 0 bends the single segment. The subclass supplies it from arcBulge
        // or wireBulge.
        poly->SetBulge(0, Bulge(t));
        Show(ctx, *poly);
        RotationCaption(t.lastVertex, p);
    }

protected:
    virtual double Bulge(const DrawingToolState &t) const = 0;
    // Before the figure is added: the arc's direction, or a sweeping wire's circuit fields.
    virtual void Prepare(DrawingToolContext &ctx) const = 0;
    engine::Figure *Commit(DrawingToolContext &ctx) const override
    {
        DrawingToolState &t = ctx.state;
        engine::Figure &f = *t.previewFigure;
        auto *p = engine::figure_cast<engine::PolylineFigure>(&f);
        // Prepare runs before the vertices are set from startPoint and endPoint. The fill is then
        // turned off for both kinds of figure.
        Prepare(ctx);
        p->setVertex(0, t.startPoint);
        p->setVertex(1, t.endPoint);
        p->SetBulge(0, Bulge(t));
        f.setFillMode(engine::FillModes::None);
        // PenOf gives the sweeping wire its circuit's colour and gives the arc the tool's pen.
        return AddPreviewFigure(ctx, PenOf(ctx, Code()));
    }
};

class ArcShapeTool : public BulgeTool
{
public:
    QString PanelTitle(int32_t) const override { return QStringLiteral("New Arc"); }
    ArcShapeTool()
        : BulgeTool(ArcTool, {"Select the starting point for the new arc (right click to exit)",
                              "Select ending point (right click to restart)", "Arc Creation"})
    {
    }

    // The panel writes arcBulge, which the next preview and the commit read.
    double *PanelBulge(DrawingToolState &t) const override { return &t.arcBulge; }

protected:
    double Bulge(const DrawingToolState &t) const override { return t.arcBulge; }
    void Prepare(DrawingToolContext &ctx) const override
    {
        // The direction is written from the start point to the end point.
        WriteDirection(*ctx.state.previewFigure, ctx.state.startPoint, ctx.state.endPoint);
    }
};

class SweepingWireShapeTool : public BulgeTool
{
public:
    QString PanelTitle(int32_t) const override { return QStringLiteral("New Sweeping Wire"); }
    SweepingWireShapeTool()
        : BulgeTool(SweepingWireTool, {WireStartPrompt, WireNextPrompt, "Sweeping Wire Creation"})
    {
    }
    void Finish(DrawingToolContext &ctx) const override { FinishWire(ctx, Code()); }
    double *PanelBulge(DrawingToolState &t) const override { return &t.wireBulge; }

protected:
    double Bulge(const DrawingToolState &t) const override { return t.wireBulge; }
    // The wire joins the chosen node's sub category as a finished wire.
    void Prepare(DrawingToolContext &ctx) const override
    {
        engine::Figure &f = *ctx.state.previewFigure;
        // currentPoint equals endPoint here, since Preview sets both to the same cursor point.
        WriteDirection(f, ctx.state.startPoint, ctx.state.currentPoint);
        // The sub category comes from the project tree's chosen node, read when the wire is
        // committed.
        SetLabelField(f, LabelField::SubCategory, QString::number(TreeSubCategory()));
        SetLabelField(f, LabelField::KindCode, QString::number(KindCode::Wire));
    }
};

// --- Text, label and image boxes -----------------------------------------------------------

class TextBoxShapeTool : public ShapeTool
{
public:
    QString PanelTitle(int32_t) const override { return QStringLiteral("New Text"); }
    // Its text colour is the fill colour; the third colour row is the text background.
    int32_t *PanelColor(DrawingToolState &t, int32_t row) const override
    {
        // Rows 0 and 1 use the base mapping. Row 2 edits textBackgroundColor instead of the fill
        // background.
        return row == 2 ? &t.textBackgroundColor : ShapeTool::PanelColor(t, row);
    }
    ToolTextStyle PanelTextStyle() const override { return ToolTextStyle::Text; }
    TextBoxShapeTool()
        : ShapeTool(TextBoxTool,
                    {"Select the starting point for the new text box (right click to exit)",
                     "Select text box size (right click to restart)", "Text Box Creation"},
                    false, K::Rect)
    {
    }
    // The frame alone, plain and unfilled, whatever the tool's style.
    void Preview(DrawingToolContext &ctx, int32_t, const QPointF &p) const override
    {
        // Every style field of the preview figure itself is overwritten. The frame therefore draws
        // plain whatever the panel holds, and the commit copies this plain frame.
        engine::Figure *r = ctx.state.previewFigure.get();
        if (!r)
            return;
        r->setPenColor(ToolPen(ctx.state));
        r->setPenWidth(0);
        r->setPenStyle(engine::PenStyles::Solid);
        r->setHatchAngle(0);
        r->setFillMode(engine::FillModes::None);
        r->setHatchBlock(QString());
        r->setHatchScale(0);
        PreviewCornerToCorner(ctx, p);
    }

protected:
    // The text box's parts; the primary text carries the undo step.
    engine::Figure *Commit(DrawingToolContext &ctx) const override
    {
        DrawingToolState &t = ctx.state;
        // The copy is cast to a rectangle, and the unique_ptr takes ownership from the generic
        // pointer.
        auto frame = t.previewFigure->Copy();
        std::unique_ptr<engine::RectFigure> rect(
            engine::figure_cast<engine::RectFigure>(frame.release()));
        NormalizeRect(rect.get());
        rect->setPenColor(ToolPen(t));
        // The text comes from the properties panel's input, and is empty when there is no panel.
        QString text = CurrentPropertiesPanel() ? CurrentPropertiesPanel()->TextInput() : QString();
        // CreateTextBoxParts takes the frame and returns the primary text figure, or null. Only
        // with a primary is the box laid out and one undo step recorded for it.
        engine::Figure *primary = CreateTextBoxParts(*ctx.document, std::move(rect), t, text);
        if (primary) {
            LayoutTextBox(*ctx.document, primary, false);
            ctx.RecordCreation(CreationCaption(), primary);
        }
        // Null is returned because the undo step is already recorded above.
        return nullptr;
    }
};

// The label tool makes no figure: its second click only starts it again.
class LabelBoxTool : public ShapeTool
{
public:
    QString PanelTitle(int32_t) const override { return QStringLiteral("New Label"); }
    // With {} texts and no figure kind, there are no prompts and no creation caption, and Begin
    // returns false.
    LabelBoxTool() : ShapeTool(LabelTool, {}, false) {}
    void Preview(DrawingToolContext &, int32_t, const QPointF &) const override {}
    // A click only rebuilds the backing bitmap. Nothing is added to the document.
    void Click(DrawingToolContext &) const override { RecreateCanvasBackingBitmap(false); }
};

class ImageBoxShapeTool : public ShapeTool
{
public:
    QString PanelTitle(int32_t) const override { return QStringLiteral("New Image"); }
    ImageBoxShapeTool()
        : ShapeTool(ImageBoxTool,
                    {"Select the starting point for the new image (right click to exit)",
                     "Select image box size (right click to restart)", "Image Box Creation"},
                    false, K::Image)
    {
    }
    bool Begin(DrawingToolContext &ctx) const override
    {
        ShapeTool::Begin(ctx);
        // The image preview starts with this file name text.
        engine::figure_cast<engine::ImageFigure>(ctx.state.previewFigure.get())
            ->setImageFileName(QStringLiteral("No Image Selected"));
        return true;
    }
    // The frame the image will fill, dashed and shaded, drawn in its place.
    void Preview(DrawingToolContext &ctx, int32_t, const QPointF &p) const override
    {
        DrawingToolState &t = ctx.state;
        auto *image = engine::figure_cast<engine::ImageFigure>(t.previewFigure.get());
        if (!image)
            return;
        engine::RectFigure frame;
        // The overlay shows this frame rather than the image figure. The image then reads
        // endPoint, height and width from the state after PlaceRectangle has run on the frame.
        PlaceRectangle(frame, t, p);
        frame.setPenColor(ToolPen(t));
        // The pen style and both fill colours are fixed, whatever the tool's style.
        frame.setPenStyle(PenStyleEngineValue(6));
        frame.setFillMode(engine::FillModes::Solid);
        frame.setFillColor(engine::FigureColor::fromIndex(4));
        frame.setFillBkColor(engine::FigureColor::fromIndex(10));
        image->setInsertionPoint(t.endPoint);
        image->setHeight(t.height);
        image->setWidth(t.width);
        Show(ctx, frame);
    }

protected:
    engine::Figure *Commit(DrawingToolContext &ctx) const override
    {
        // The display value and the pen colour below are fixed at commit, not taken from the
        // tool's settings.
        engine::figure_cast<engine::ImageFigure>(ctx.state.previewFigure.get())->setDisplay(9);
        return AddPreviewFigure(ctx, engine::FigureColor::fromIndex(180));
    }
};

// --- Dimensions and walls ------------------------------------------------------------------

// The dimension preview between the start point and `p`; interact type 7 is the adjustable
// dimension. A length up to `threshold` (when above 0) is written in small units.
void PreviewDimensionFigure(DrawingToolContext &ctx, int32_t interactType, const QPointF &p,
                            double threshold)
{
    DrawingToolState &t = ctx.state;
    auto *d = PreviewFigureAt<engine::DimensionFigure>(t, p);
    if (!d)
        return;
    // Type 7 uses dim type 0 with the line straight above the start by dimensionOffset, and the
    // end is not snapped. Other types build an aligned dimension to the snapped end.
    if (interactType == 7) {
        d->setDimType(0);
        d->setLinePosition(t.startPoint + QPointF(0, t.dimensionOffset));
        d->setDefPoint1(t.startPoint);
        d->setDefPoint2(p);
    } else {
        const QPointF to = Snapped(t, interactType, t.startPoint, p);
        PlaceAlignedDimension(*d, t.startPoint, to, engine::GetAngle(t.startPoint, to),
                              t.dimensionOffset);
    }
    SetSolidPen(*d, ToolPen(t), t.penWidth);
    // A non-zero scaleReference reads the length through Unscaled, and 0 reads the drawing length
    // as it is.
    const double length = t.scaleReference != 0 ? Unscaled(d->DimLength()) : d->DimLength();
    const bool metric = Metric();
    QString text;
    // The small-unit text is used only when threshold is above 0 and the length does not exceed
    // it. In metric the length is compared in millimetres. Imperial with threshold 48: a length of
    // 30 uses the small-unit format, and 60 uses LengthText.
    if (threshold > 0 && (metric ? threshold >= INCHESTOMILLIMETERS(length) : threshold >= length))
        text =
            GETFORMATEDTEXTFROMINCHES(metric ? 1 : 0, metric ? 4 : 11, 1, length, metric ? 3 : 2);
    else
        text = LengthText(length);
    d->setDimText(text);
    if (interactType != 7)
        RotationCaption(d->DefPoint1(), d->DefPoint2());
    // Label row 0 of the panel shows the same text as the dimension.
    if (PropertiesPanelInterface *panel = CurrentPropertiesPanel())
        panel->SetPropertiesLabelText(0, text);
    if (interactType == 7) {
        // Type 7 also measures from the second definition point to the corner that the helper
        // lines give, and shows it in row 2.
        const QPointF corner =
            BuildDimensionHelperLines(d->LinePosition(), 0, d->DefPoint2(), QuarterTurn, false);
        ShowMeasurementCaption(2, engine::Distance(d->DefPoint2(), corner), true, 0, 0, 0);
    }
    Show(ctx, *d);
}

// A dimension figure whose style the document's "Standard" keeps; the dimension tool's own
// style is named when it is the dimension tool's.
bool BeginDimension(DrawingToolContext &ctx, bool ownStyle)
{
    DrawingToolState &t = ctx.state;
    // The backing picture comes first, so the dimension preview is drawn over the saved canvas.
    StartBackingPicture();
    t.previewFigure = MakeFigure(ctx, K::Dimension);
    auto *d = engine::figure_cast<engine::DimensionFigure>(t.previewFigure.get());
    if (ownStyle) {
        // The dimension tool names its chosen style, or "Standard" when none is chosen, and takes
        // its rotation from the state.
        d->setStyleName(t.dimStyle ? t.dimStyle->name() : QStringLiteral("Standard"));
        d->setRotation(t.dimensionRotation);
    } else {
        // The measuring tools draw with a colour of their own on the preview only: the
        // document's "Standard" style, its saved bytes and modified flag stay as they were.
        d->setStyleName(QStringLiteral("Standard"));
    }
    // Always true: a dimension preview exists after this call.
    return true;
}

class DimensionShapeTool : public ShapeTool
{
public:
    // Interact type 7 draws the adjustable dimension, whose preview turns.
    QString PanelTitle(int32_t interactType) const override
    {
        return PreviewTurns(interactType) ? QStringLiteral("New Adjustable Dimension")
                                          : QStringLiteral("New Aligned Dimension");
    }
    bool PanelRotatesTool() const override { return true; }
    bool PreviewTurns(int32_t interactType) const override { return interactType == 7; }
    ToolTextStyle PanelTextStyle() const override { return ToolTextStyle::Dimension; }
    DimensionShapeTool()
        : ShapeTool(DimensionTool,
                    {"Select the starting point for the new dimension (right click to exit)",
                     "Select ending point (right click to restart)", "Dimension Creation"},
                    true)
    {
    }
    bool Begin(DrawingToolContext &ctx) const override { return BeginDimension(ctx, true); }
    void Preview(DrawingToolContext &ctx, int32_t interactType, const QPointF &p) const override
    {
        PreviewDimensionFigure(ctx, interactType, p, 0);
    }

protected:
    engine::Figure *Commit(DrawingToolContext &ctx) const override
    {
        DrawingToolState &t = ctx.state;
        engine::Figure &f = *t.previewFigure;
        auto *d = engine::figure_cast<engine::DimensionFigure>(&f);
        // Only the aligned dimension (type 1) writes a direction. Its end is snapped again by
        // snapAngle when that is above 0; the adjustable one writes none.
        if (d->DimType() == 1) {
            QPointF to = t.currentPoint;
            if (t.snapAngle > 0)
                to = ConstrainDrawingPoint(t.startPoint, to, t.snapAngle);
            WriteDirection(f, t.startPoint, to);
        }
        // The preview drew with the tool's style name. The added figure takes the name
        // EnsureDrawingToolDimStyle returns for the document.
        d->setStyleName(EnsureDrawingToolDimStyle(*ctx.document));
        return AddPreviewFigure(ctx, ToolPen(t));
    }
};

class StudWallTool : public ShapeTool
{
public:
    QString PanelTitle(int32_t) const override { return QStringLiteral("New Wall"); }
    // The second colour row is the wall dimension's colour, the tool's pen colour.
    int32_t *PanelColor(DrawingToolState &t, int32_t row) const override
    {
        // Row 1 edits the pen colour, which the wall dimension uses, instead of the fill.
        return row == 1 ? &t.penColor : ShapeTool::PanelColor(t, row);
    }
    void PanelColorChanged(DrawingToolState &t, int32_t row) const override
    {
        // A change reaches the live dimension at once. Without one, only the state changes.
        if (row == 1 && t.wallDimension)
            t.wallDimension->setPenColor(engine::FigureColor::fromIndex(t.penColor));
    }
    ToolTextStyle PanelTextStyle() const override { return ToolTextStyle::Dimension; }
    engine::Figure *PanelDimension(DrawingToolState &t) const override
    {
        return t.wallDimension.get();
    }
    // The walls' row of the symbol defaults keeps the wall colour; the walls library's size
    // rows set the wall size.
    int32_t SymbolDefaultsRow() const override { return 1; }
    bool SizedByLibrary() const override { return true; }
    StudWallTool()
        : ShapeTool(WallTool,
                    {"Select the starting point for the new wall (right click to exit)",
                     "Select ending point (F5 to flip wall, F6 to enter wall size, right click "
                     "to restart)",
                     "Add Stud Wall"},
                    true)
    {
    }
    // A wall's Label always says it was drawn freely.
    void Describe(DrawnFigureLabel &values) const override { values.InteractType = 1; }
    bool Begin(DrawingToolContext &ctx) const override
    {
        DrawingToolState &t = ctx.state;
        StartBackingPicture();
        // The tool uses three figures: the centre line is the preview figure, the rectangle is the
        // wall's body, and the dimension is shown only while includeWallDimension is not 0.
        t.previewFigure = MakeFigure(ctx, K::Line);
        t.wallRectangle = MakeFigure(ctx, K::Rect);
        t.wallRectangle->setFillMode(engine::FillModes::Solid);
        t.wallDimension = MakeFigure(ctx, K::Dimension);
        engine::figure_cast<engine::DimensionFigure>(t.wallDimension.get())
            ->setStyleName(t.dimStyle ? t.dimStyle->name() : QStringLiteral("Standard"));
        return true;
    }
    // The outline is a stud wall of the walls category; the dimension a tool figure.
    void Labelled(DrawingToolContext &ctx, const QString &label,
                  const QString &layerName) const override
    {
        DrawingToolState &t = ctx.state;
        // The base call labels the preview line. The rectangle and the dimension then take the
        // same label and their own fields on top of it.
        DrawingTool::Labelled(ctx, label, layerName);
        engine::Figure &rect = *t.wallRectangle;
        rect.setLabel(label);
        SetLabelField(rect, LabelField::KindCode, QStringLiteral("1"));
        SetLabelField(rect, 4, QStringLiteral("1"));
        SetLabelField(rect, LabelField::PanelCode6, QStringLiteral("0"));
        SetLabelField(rect, LabelField::Description, QStringLiteral("Stud Wall"));
        SetLabelField(rect, LabelField::CategoryText, QStringLiteral("Walls"));
        SetLabelField(rect, LabelField::BlockScaleOrHatchScale, QStringLiteral("0"));
        t.wallDimension->setLabel(label);
        SetLabelField(*t.wallDimension, LabelField::KindCode, QStringLiteral("-10"));
        SetLabelField(*t.wallDimension, LabelField::ScaleReference, QStringLiteral("1"));
        for (engine::Figure *part : {t.wallRectangle.get(), t.wallDimension.get()}) {
            // Each part gets its own fresh url and the given layer name.
            part->setUrl(BuildDrawnFigureUrl());
            part->setLayerName(layerName);
        }
    }
    void Preview(DrawingToolContext &ctx, int32_t interactType, const QPointF &p) const override
    {
        DrawingToolState &t = ctx.state;
        auto *line = engine::figure_cast<engine::LineFigure>(t.previewFigure.get());
        auto *rect = engine::figure_cast<engine::RectFigure>(t.wallRectangle.get());
        auto *dim = engine::figure_cast<engine::DimensionFigure>(t.wallDimension.get());
        if (!line || !rect || !dim)
            return;
        t.currentPoint = Snapped(t, interactType, t.startPoint, p);
        line->setStartPoint(t.startPoint);
        line->setEndPoint(t.currentPoint);
        line->setPenColor(ToolPen(t));
        line->setPenWidth(0);
        line->setPenStyle(PenStyleEngineValue(t.penStyle));
        // A project without a ratio draws the wall at its own thickness rather than at none.
        const double thickness = Settings().LineWallSize * (ScaleFactor() != 0 ? ScaleFactor() : 1);
        // Alignment 1 flips the wall. The rectangle's height goes negative, and the dimension
        // points sit on the line itself (dimDistance 0) instead of one thickness away.
        const bool flipped = Settings().LineWallAlignment == 1;
        const double dimDistance = flipped ? 0 : thickness;
        const double a = engine::GetAngle(t.startPoint, t.currentPoint);
        const double length = engine::Distance(t.startPoint, t.currentPoint);
        // The rectangle starts at the start point, turned to the line's angle, with the line's
        // length as its width.
        rect->setRotation(a);
        rect->setHeight(flipped ? -thickness : thickness);
        rect->setInsertionPoint(t.startPoint);
        rect->setWidth(length);
        rect->setPenColor(
            engine::FigureColor::fromIndex(Globals().SymbolInsertDefaults[1].ColorIndex));
        // Both definition points are shifted a quarter turn off the line by dimDistance, and the
        // dimension line is then offset from them by dimensionOffset.
        PlaceAlignedDimension(*dim, engine::PolarPoint(t.startPoint, a + QuarterTurn, dimDistance),
                              engine::PolarPoint(t.currentPoint, a + QuarterTurn, dimDistance), a,
                              t.dimensionOffset);
        SetSolidPen(*dim, ToolPen(t), t.penWidth);
        // The dimension text reads the unscaled length.
        dim->setDimText(LengthText(Unscaled(dim->DimLength())));
        // With includeWallDimension at 0, the dimension is marked hidden and is also not drawn
        // below.
        dim->setHighLight(t.includeWallDimension == 0 ? engine::DisplayState::Hidden
                                                      : engine::DisplayState::Drawn);
        if (PropertiesPanelInterface *panel = CurrentPropertiesPanel())
            panel->SetRotationCaption(NormalizeAngle(a));
        // Row 1 shows the wall's length with scale reference 1.
        ShowMeasurementCaption(1, length, true, 1, 0, 0);
        Show(ctx, *line);
        Show(ctx, *rect);
        if (t.includeWallDimension != 0)
            Show(ctx, *dim);
    }
    // The next wall starts where this one ended.
    void End(DrawingToolContext &ctx) const override
    {
        DrawingToolState &t = ctx.state;
        // The next wall starts at this wall's end.
        const QPointF from = t.currentPoint;
        int32_t interact = t.interactType;
        // The symbol placement hook's interact type is used when it returns a value above 0.
        // Otherwise the current interact type stays.
        if (DrawingToolSeam().SymbolPlacementInteractType)
            if (const int32_t chosen = DrawingToolSeam().SymbolPlacementInteractType(); chosen > 0)
                interact = chosen;
        InitializeDrawingTool(interact, from.x(), from.y(), 1, 1, GetCategoryLayerName(1, 1));
    }

protected:
    // The outline as a closed polyline on the walls layer, and the dimension when kept.
    engine::Figure *Commit(DrawingToolContext &ctx) const override
    {
        DrawingToolState &t = ctx.state;
        engine::Document &document = *ctx.document;
        // The backing bitmap is freed before anything goes into the document.
        FreeCanvasBackingBitmap();
        auto *rect = engine::figure_cast<engine::RectFigure>(t.wallRectangle.get());
        const double a = engine::GetAngle(t.startPoint, t.currentPoint);
        // A flipped wall's rectangle had a negative height. Its insertion point moves by |height|
        // at a + 1.5π and the height turns positive. For thickness 4 at angle 0, the insertion
        // point moves 4 units at angle 1.5π.
        if (Settings().LineWallAlignment == 1) {
            const double h = std::fabs(rect->height());
            rect->setInsertionPoint(engine::PolarPoint(rect->InsertionPoint(), a + 1.5 * M_PI, h));
            rect->setHeight(h);
        }
        // The angle, and the unscaled thickness and length, go into the rectangle's Label before
        // the outline is built from it.
        SetLabelField(*rect, LabelField::Angle, a);
        SetLabelField(*rect, LabelField::WallThickness, Unscaled(rect->height()));
        SetLabelField(*rect, LabelField::WallLength, Unscaled(rect->width()));
        const bool filled = VersionInfoGlobals().WallFillType != 0;
        // The document receives a polyline built from the rectangle on the walls layer, not the
        // rectangle itself. A non-zero WallFillType fills it.
        auto outline = ConvertRectToPolyline(*rect, filled, GetCategoryLayerName(1, 1));
        ctx.RecordCreation(CreationCaption(), document.AddFigure(std::move(outline)));
        // The dimension is added only when includeWallDimension is exactly 1. Its undo step
        // carries the dimension tool's caption.
        if (t.includeWallDimension == 1 && t.wallDimension) {
            engine::Figure &d = *t.wallDimension;
            WriteDirection(d, t.startPoint, t.currentPoint);
            engine::figure_cast<engine::DimensionFigure>(&d)->setStyleName(
                EnsureDrawingToolDimStyle(document));
            d.setHighLight(engine::DisplayState::Drawn);
            ctx.RecordCreation(FindDrawingTool(DimensionTool)->CreationCaption(),
                               AddToDocument(document, d));
        }
        // Null is returned because both undo steps are already recorded above.
        return nullptr;
    }
};

// --- Measuring tools -----------------------------------------------------------------------

// The scale ratio the calculator offers for a measured length; 0 when none.
int32_t OfferedScaleRatio(double measured)
{
    // The negated test also refuses NaN, zero and negative lengths.
    if (!(measured > 0))
        return 0;
    // For example, ScaleRatioCalculatorDistance 48 and a measured 0.5 give 96, offered as 1:96. A
    // rounded ratio below 1 or above 9999 offers none.
    const double n = std::nearbyint(Settings().ScaleRatioCalculatorDistance / measured);
    return n >= 1 && n <= 9999 ? int32_t(n) : 0;
}

class ScaleRatioCalculatorTool : public ShapeTool
{
public:
    ScaleRatioCalculatorTool()
        : ShapeTool(ScaleCalculatorTool,
                    {"Select the starting point for the calculation (right click to exit)",
                     "Select ending point (right click to restart)"},
                    false)
    {
    }
    // The tool always snaps to 6-degree steps, whatever the interact type.
    double SnapAngle(int32_t) const override { return 6; }
    bool Begin(DrawingToolContext &ctx) const override { return BeginDimension(ctx, false); }
    // A red dimension that reads the ratio the measured length gives.
    void Preview(DrawingToolContext &ctx, int32_t, const QPointF &p) const override
    {
        DrawingToolState &t = ctx.state;
        auto *d = PreviewFigureAt<engine::DimensionFigure>(t, p);
        if (!d)
            return;
        // The end is constrained by t.snapAngle directly rather than through Snapped.
        const QPointF to = ConstrainDrawingPoint(t.startPoint, p, t.snapAngle);
        PlaceAlignedDimension(*d, t.startPoint, to, engine::GetAngle(t.startPoint, to),
                              t.dimensionOffset);
        // A fixed red pen, independent of the tool's pen colour.
        SetSolidPen(*d, engine::FigureColor::fromRgb(qRgb(210, 0, 0)), t.penWidth);
        QString text = QStringLiteral("<Out Of Range>");
        // Without a ratio, the text stays "<Out Of Range>".
        if (const int32_t n = OfferedScaleRatio(d->DimLength()))
            text = QStringLiteral("1:") + QString::number(n);
        d->setDimText(text);
        // The hook receives the same text the dimension shows.
        CallHook(DrawingToolSeam().SetScaleRatioCalculatorText, text);
        Show(ctx, *d);
    }
    void End(DrawingToolContext &) const override { EndCurrentTool(true); }

protected:
    // The measured ratio is offered; Yes makes it the project's.
    engine::Figure *Commit(DrawingToolContext &ctx) const override
    {
        const auto *d = engine::figure_cast<engine::DimensionFigure>(ctx.state.previewFigure.get());
        // The question is asked only when a ratio is offered. CanvasEventBusy stays true just
        // around the modal message box.
        if (const int32_t n = OfferedScaleRatio(d->DimLength())) {
            CanvasEventBusy() = true;
            const QString question =
                QStringLiteral("Would you like to change the project's scale ratio value to 1:") +
                QString::number(n) + QStringLiteral("?");
            if (ShowMessage(question, MsgFlags::YesNo | MsgFlags::Question,
                            QStringLiteral("Change Scale Ratio Value")) == MsgResult::Yes)
                CallHook(DrawingToolSeam().ApplyScaleRatio, n);
            CanvasEventBusy() = false;
        }
        // The calculator caption is reset whether or not a ratio was offered. No figure is added.
        SetScaleRatioCalculatorCaption(false);
        return nullptr;
    }
};

// The measuring tools' dimension: green on the preview only, never through the document's
// dimension style; lengths up to a few inches (or its metric twin) read in small units.
void PreviewMeasurement(DrawingToolContext &ctx, int32_t interactType, const QPointF &p)
{
    DrawingToolState &t = ctx.state;
    // scaleReference is forced to 1 so the preview reads unscaled lengths. It is restored
    // afterwards, and penColor is put back as well.
    const int32_t kept = t.scaleReference;
    t.scaleReference = 1;
    // The symbol size tool uses a fixed 2000 (metric) or 48. The other measuring tools use 2.5
    // inches in millimetres (metric) or 2 inches, unscaled and rounded.
    const double threshold = t.toolCode == SymbolSizeTool
                                 ? (Metric() ? 2000 : 48)
                                 : std::round(Unscaled(Metric() ? INCHESTOMILLIMETERS(2.5) : 2.0));
    const int32_t penColor = t.penColor;
    PreviewDimensionFigure(ctx, interactType, p, threshold);
    t.scaleReference = kept;
    t.penColor = penColor;
    // The item just drawn is recoloured green after the preview, so the document's style is never
    // touched.
    RecolourLastItem(ctx, qRgb(0, 200, 0));
}

// The tools that measure a length with a dimension and read it out in the status pane after
// `readout`.
class LengthMeasureTool : public ShapeTool
{
public:
    LengthMeasureTool(int32_t code, ToolTexts texts, const char *readout)
        : ShapeTool(code, texts, true), m_readout(QString::fromLatin1(readout))
    {
    }
    bool Begin(DrawingToolContext &ctx) const override { return BeginDimension(ctx, false); }
    void Preview(DrawingToolContext &ctx, int32_t interactType, const QPointF &p) const override
    {
        PreviewMeasurement(ctx, interactType, p);
    }
    void Readout(DrawingToolContext &ctx) const override
    {
        const auto *d = engine::figure_cast<engine::DimensionFigure>(ctx.state.previewFigure.get());
        // The readout needs a dimension preview. It shows the prefix and the unscaled length.
        if (d)
            ShowStatus(m_readout + LengthText(Unscaled(d->DimLength())));
    }

private:
    QString m_readout;
};

class DistanceMeasureTool : public LengthMeasureTool
{
public:
    // The measurement shows in the status pane instead of a prompt.
    DistanceMeasureTool() : LengthMeasureTool(DistanceTool, {}, "Measurement: ") {}
    void End(DrawingToolContext &) const override { EndCurrentTool(false); }
};

class AreaMeasureTool : public ShapeTool
{
public:
    AreaMeasureTool() : ShapeTool(AreaTool, {}, false, K::Rect) {}
    // A fixed shaded fill, so the measured area reads the same whatever the tool's style.
    void Preview(DrawingToolContext &ctx, int32_t, const QPointF &p) const override
    {
        DrawingToolState &t = ctx.state;
        // Five style values are saved, replaced by a fixed solid fill and a pen width of one
        // pixel, used for drawing, and then restored, so the tool's own settings stay as they
        // were.
        const int32_t fillMode = t.fillMode, fillColor = t.fillColor, back = t.fillBkColor;
        const QString hatch = t.hatchName;
        const double width = t.penWidth;
        t.fillMode = 1;
        t.fillColor = 11;
        t.fillBkColor = 13;
        t.hatchName = QStringLiteral("Solid");
        // The pen width is the view's pixel size, or 0 without a view, so the outline stays one
        // pixel wide at any zoom.
        t.penWidth = ctx.view ? ctx.view->PixelSize() : 0;
        PreviewRectangle(ctx, p);
        t.fillMode = fillMode;
        t.fillColor = fillColor;
        t.fillBkColor = back;
        t.hatchName = hatch;
        t.penWidth = width;
        // The drawn rectangle is faded to half.
        FadeLastItem(ctx, 0.5);
    }
    void Readout(DrawingToolContext &ctx) const override
    {
        const DrawingToolState &t = ctx.state;
        // Width and height come from the raw start and current points, unscaled.
        const double w = Unscaled(std::fabs(t.currentPoint.x() - t.startPoint.x()));
        const double h = Unscaled(std::fabs(t.currentPoint.y() - t.startPoint.y()));
        double area;
        QString unit;
        if (Metric()) {
            // Metric converts inches to millimetres, divides by 1000 to get metres, and gives
            // square metres. Imperial divides inches by 12: 24 by 36 gives 2 × 3 = 6 Sq Ft.
            area = INCHESTOMILLIMETERS(w) / 1000 * (INCHESTOMILLIMETERS(h) / 1000);
            unit = QStringLiteral(" SQM)");
        } else {
            area = (w / 12) * (h / 12);
            unit = QStringLiteral(" Sq Ft)");
        }
        // The area is rounded to three decimals, held as float and printed with up to 7
        // significant digits, so 6.12345 reads 6.123.
        const float rounded = float(std::round(area * 1000) / 1000);
        ShowStatus(QStringLiteral("Area: ") + LengthText(w) + QStringLiteral("  x  ") +
                   LengthText(h) + QStringLiteral("   (") +
                   QString::number(double(rounded), 'g', 7) + unit);
    }
    void End(DrawingToolContext &) const override { EndCurrentTool(false); }
};

class SymbolSizeMeasureTool : public LengthMeasureTool
{
public:
    SymbolSizeMeasureTool()
        : LengthMeasureTool(SymbolSizeTool,
                            {"Select starting point for the measurement (right click to exit)",
                             "Select ending point for the measurement (right click to start over)"},
                            "Length: ")
    {
    }
    // The measured length sizes the symbol; the tool ends first.
    void Click(DrawingToolContext &ctx) const override
    {
        DrawingToolState &t = ctx.state;
        if (!TakeOffPreview(t))
            return;
        // The length runs from the start to the last cursor point the preview kept.
        const double length = Unscaled(engine::Distance(t.startPoint, t.currentPoint));
        // The start point is copied out before the bitmap rebuild ends the tool, so the hook
        // receives values the state no longer has to hold.
        const QPointF start = t.startPoint;
        RecreateCanvasBackingBitmap(true);
        CallHook(DrawingToolSeam().DynamicSymbolSizeMeasured, start, length);
    }
};

using ToolTable = std::array<std::unique_ptr<DrawingTool>, SymbolSizeTool + 1>;

// The table is indexed by tool code. Index 0 and any code without a tool stay null.
ToolTable BuildTools()
{
    ToolTable tools;
    auto put = [&tools](std::unique_ptr<DrawingTool> tool) {
        const int32_t code = tool->Code();
        // Each tool lands at the index of its own code. A second tool with the same code would
        // replace the first.
        tools[size_t(code)] = std::move(tool);
    };
    put(std::make_unique<LineShapeTool>());
    put(std::make_unique<PolylineShapeTool>());
    put(std::make_unique<RectangleShapeTool>());
    put(std::make_unique<CircleShapeTool>());
    put(std::make_unique<EllipseShapeTool>());
    put(std::make_unique<ArcShapeTool>());
    put(std::make_unique<TextBoxShapeTool>());
    put(std::make_unique<LabelBoxTool>());
    put(std::make_unique<ImageBoxShapeTool>());
    put(std::make_unique<DimensionShapeTool>());
    put(std::make_unique<BoxShapeTool>());
    // The curved and straight wires share WireTool, told apart only by code and captions.
    put(std::make_unique<WireTool>(CurvedWireTool, "New Curved Wire", "Curved Wire Creation",
                                   "Curved Wire Segment Creation"));
    put(std::make_unique<WireTool>(StraightWireTool, "New Straight Wire", "Straight Wire Creation",
                                   "Straight Wire Segment Creation"));
    put(std::make_unique<SweepingWireShapeTool>());
    put(std::make_unique<StudWallTool>());
    put(std::make_unique<ScaleRatioCalculatorTool>());
    put(std::make_unique<DistanceMeasureTool>());
    put(std::make_unique<AreaMeasureTool>());
    put(std::make_unique<SymbolSizeMeasureTool>());
    return tools;
}

} // namespace

const DrawingTool *FindDrawingTool(int32_t code)
{
    // The table is built once, on the first call, and kept for the rest of the program.
    static const ToolTable tools = BuildTools();
    // Codes outside 1 to SymbolSizeTool return null, as does a code in range that has no tool in
    // the table.
    return code >= 1 && code <= SymbolSizeTool ? tools[size_t(code)].get() : nullptr;
}
