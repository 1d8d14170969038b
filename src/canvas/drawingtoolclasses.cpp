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

using namespace drawingtool;
using K = engine::ObjectKind;

namespace {

QString Pick(bool first, const char *start, const char *next)
{
    return QString::fromLatin1(first ? start : next);
}

// The angle steps of interact types 2 to 6, for the tools that snap.
double StepAngle(int32_t interactType)
{
    static const double steps[] = {90, 45, 30, 22.5, 15};
    return interactType >= 2 && interactType <= 6 ? steps[interactType - 2] : 0;
}

engine::FigureColor ToolPen(const DrawingToolState &t)
{
    return engine::FigureColor::fromIndex(t.penColor);
}

// The sub category of the project tree's chosen node, which a wire joins.
int32_t TreeSubCategory()
{
    return DrawingToolSeam().SelectedTreeSubCategory ? DrawingToolSeam().SelectedTreeSubCategory()
                                                     : CurrentTreeSelection().SubCategory;
}

// A wire drawn in a circuit takes the colour of the circuit's newest wire, so each circuit
// keeps one colour on the plan; a circuit's first wire takes the tool's pen. Looked up once
// per figure: the preview follows every mouse move.
engine::FigureColor WirePen(const DrawingToolContext &ctx)
{
    DrawingToolState &t = ctx.state;
    if (t.wirePenColor == -2 && t.previewFigure) {
        t.wirePenColor = -1;
        const QString circuit = GetLabelField(*t.previewFigure, LabelField::CircuitName).trimmed();
        const int32_t sub = TreeSubCategory();
        if (ctx.document && !circuit.isEmpty() && (sub == 4 || sub == 5)) {
            const auto &figures = ctx.document->Figures();
            for (int i = figures.count() - 1; i >= 0 && t.wirePenColor == -1; --i) {
                const engine::Figure &f = *figures.item(i);
                const int index = f.PenColor().ColorIndex();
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
    return t.wirePenColor >= 0 ? engine::FigureColor::fromIndex(t.wirePenColor) : ToolPen(t);
}

// The pen of a figure the tool of `code` draws.
engine::FigureColor PenOf(const DrawingToolContext &ctx, int32_t code)
{
    return IsWireToolKind(-code) ? WirePen(ctx) : ToolPen(ctx.state);
}

// Starts the backing picture the dimension-like previews are drawn over.
void StartBackingPicture()
{
    CreateBackingBitmap();
    SaveCanvasToBackingBitmap();
}

// --- Shapes ---------------------------------------------------------------------------------

class LineShapeTool : public DrawingTool
{
public:
    LineShapeTool() : DrawingTool(LineTool) {}
    QString Prompt(bool first, int32_t) const override
    {
        return Pick(first, "Select the starting point for the new line (right click to exit)",
                    "Select ending point (right click to restart line)");
    }
    QString CreationCaption() const override { return QStringLiteral("Line Creation"); }
    double SnapAngle(int32_t interactType) const override { return StepAngle(interactType); }
    bool Begin(DrawingToolContext &ctx) const override
    {
        ctx.state.previewFigure = MakeFigure(ctx, K::Line);
        return true;
    }
    void Preview(DrawingToolContext &ctx, int32_t interactType, const QPointF &p) const override
    {
        DrawingToolState &t = ctx.state;
        auto *line = engine::figure_cast<engine::LineFigure>(t.previewFigure.get());
        if (!line)
            return;
        t.currentPoint = Snapped(t, interactType, t.startPoint, p);
        line->setStartPoint(t.startPoint);
        line->setEndPoint(t.currentPoint);
        ApplyToolStyle(*line, t, false);
        RotationCaption(t.startPoint, t.currentPoint);
        ShowMeasurementCaption(0, engine::Distance(t.startPoint, t.currentPoint), true,
                               ScaleReferenceOf(*line), 0, 0);
        Show(ctx, *line);
    }
    void ResetCaptions() const override
    {
        if (PropertiesPanelInterface *panel = CurrentPropertiesPanel())
            panel->SetRotationCaption(0.0);
        ShowMeasurementCaption(0, 0, true, 1, 0, 0);
    }

protected:
    engine::Figure *Commit(DrawingToolContext &ctx) const override
    {
        DrawingToolState &t = ctx.state;
        engine::Figure &f = *t.previewFigure;
        WriteDirection(f, t.startPoint, t.currentPoint);
        f.setPenColor(ToolPen(t));
        return AddToDocument(*ctx.document, f);
    }
};

// Rectangles and the text box's frame share the corner-to-corner preview.
void PreviewCornerToCorner(DrawingToolContext &ctx, const QPointF &p)
{
    DrawingToolState &t = ctx.state;
    auto *r = engine::figure_cast<engine::RectFigure>(t.previewFigure.get());
    if (!r)
        return;
    PlaceRectangle(*r, t, p);
    Show(ctx, *r);
    const int32_t reference = ScaleReferenceOf(*r);
    ShowMeasurementCaption(0, double(float(t.width)), true, reference, 0, 0);
    ShowMeasurementCaption(1, double(float(t.height)), true, reference, 0, 0);
}

void PreviewRectangle(DrawingToolContext &ctx, const QPointF &p)
{
    if (ctx.state.previewFigure)
        ApplyToolStyle(*ctx.state.previewFigure, ctx.state, true);
    PreviewCornerToCorner(ctx, p);
}

class RectangleShapeTool : public DrawingTool
{
public:
    explicit RectangleShapeTool(int32_t code = RectangleTool) : DrawingTool(code) {}
    QString Prompt(bool first, int32_t) const override
    {
        return Pick(first, "Select the starting point for the new rectangle (right click to exit)",
                    "Select rectangle size (right click to restart)");
    }
    QString CreationCaption() const override { return QStringLiteral("Rectangle Creation"); }
    bool Begin(DrawingToolContext &ctx) const override
    {
        ctx.state.previewFigure = MakeFigure(ctx, K::Rect);
        return true;
    }
    void Preview(DrawingToolContext &ctx, int32_t, const QPointF &p) const override
    {
        PreviewRectangle(ctx, p);
    }
    void ResetCaptions() const override
    {
        ShowMeasurementCaption(0, 0, true, 1, 0, 0);
        ShowMeasurementCaption(1, 0, true, 1, 0, 0);
    }

protected:
    engine::Figure *Commit(DrawingToolContext &ctx) const override
    {
        DrawingToolState &t = ctx.state;
        engine::Figure &f = *t.previewFigure;
        NormalizeRect(&f);
        f.setPenColor(ToolPen(t));
        f.setFillColor(engine::FigureColor::fromIndex(t.fillColor));
        return AddToDocument(*ctx.document, f);
    }
};

class BoxShapeTool : public RectangleShapeTool
{
public:
    BoxShapeTool() : RectangleShapeTool(BoxTool) {}
    QString Prompt(bool first, int32_t) const override
    {
        return Pick(first, "Select the starting point for the new box (right click to exit)",
                    "Select box size (right click to restart)");
    }
    QString CreationCaption() const override { return QStringLiteral("Box Creation"); }
    // A square from the start point towards the cursor, inside the guide outline.
    void Preview(DrawingToolContext &ctx, int32_t, const QPointF &p) const override
    {
        DrawingToolState &t = ctx.state;
        auto *r = engine::figure_cast<engine::RectFigure>(t.previewFigure.get());
        if (!r)
            return;
        t.currentPoint = p;
        const double side =
            std::min(std::fabs(t.startPoint.x() - p.x()), std::fabs(t.startPoint.y() - p.y()));
        t.width = p.x() < t.startPoint.x() ? -side : side;
        t.height = p.y() < t.startPoint.y() ? -side : side;
        r->setInsertionPoint(t.startPoint);
        r->setWidth(t.width);
        r->setHeight(t.height);
        ShowOutline(ctx, t.startPoint, p);
        ApplyToolStyle(*r, t, true);
        Show(ctx, *r);
        ShowMeasurementCaption(0, side, true, ScaleReferenceOf(*r), 0, 0);
    }
    void ResetCaptions() const override { ShowMeasurementCaption(0, 0, true, 1, 0, 0); }
};

class CircleShapeTool : public DrawingTool
{
public:
    CircleShapeTool() : DrawingTool(CircleTool) {}
    QString Prompt(bool first, int32_t interactType) const override
    {
        return Pick(first,
                    interactType == 1
                        ? "Select center point for the new circle (right click to exit)"
                        : "Select the starting point for the new circle (right click to exit)",
                    "Select circle diameter (right click to restart)");
    }
    QString CreationCaption() const override { return QStringLiteral("Circle Creation"); }
    bool Begin(DrawingToolContext &ctx) const override
    {
        ctx.state.previewFigure = MakeFigure(ctx, K::Circle);
        return true;
    }
    // Interact type 2 draws the circle inside the square outline; the others from the centre.
    void Preview(DrawingToolContext &ctx, int32_t interactType, const QPointF &p) const override
    {
        DrawingToolState &t = ctx.state;
        auto *c = engine::figure_cast<engine::CircleFigure>(t.previewFigure.get());
        if (!c)
            return;
        t.currentPoint = p;
        ApplyToolStyle(*c, t, true);
        if (interactType == 2) {
            ShowOutline(ctx, t.startPoint, p);
            t.radius =
                std::min(std::fabs(p.x() - t.startPoint.x()), std::fabs(p.y() - t.startPoint.y())) /
                2;
            t.endPoint = QPointF(p.x() < t.startPoint.x() ? -t.radius : t.radius,
                                 p.y() < t.startPoint.y() ? -t.radius : t.radius);
            c->setRadius(t.radius);
            c->setCenterPoint(t.startPoint + t.endPoint);
        } else {
            ShowGuideLine(ctx, t.startPoint, p);
            t.radius = engine::Distance(t.startPoint, p);
            c->setRadius(t.radius);
            c->setCenterPoint(t.startPoint);
        }
        Show(ctx, *c);
        ShowMeasurementCaption(0, double(float(2 * c->Radius())), true, ScaleReferenceOf(*c), 0, 0);
    }
    void ResetCaptions() const override { ShowMeasurementCaption(0, 0, true, 1, 0, 0); }

protected:
    engine::Figure *Commit(DrawingToolContext &ctx) const override
    {
        ctx.state.previewFigure->setPenColor(ToolPen(ctx.state));
        return AddToDocument(*ctx.document, *ctx.state.previewFigure);
    }
};

class EllipseShapeTool : public DrawingTool
{
public:
    EllipseShapeTool() : DrawingTool(EllipseTool) {}
    QString Prompt(bool first, int32_t) const override
    {
        return Pick(first, "Select the starting point for the new ellipse (right click to exit)",
                    "Select ellipse size (right click to restart)");
    }
    QString CreationCaption() const override { return QStringLiteral("Ellipse Creation"); }
    bool Begin(DrawingToolContext &ctx) const override
    {
        ctx.state.previewFigure = MakeFigure(ctx, K::Ellipse);
        return true;
    }
    void Preview(DrawingToolContext &ctx, int32_t, const QPointF &p) const override
    {
        DrawingToolState &t = ctx.state;
        auto *e = engine::figure_cast<engine::EllipseFigure>(t.previewFigure.get());
        if (!e)
            return;
        t.currentPoint = p;
        double a = std::fabs(t.startPoint.x() - p.x()) / 2;
        double b = std::fabs(t.startPoint.y() - p.y()) / 2;
        e->setMajorLength(std::max(a, b));
        e->setMinorLength(std::min(a, b));
        e->setMajorAngle(a >= b ? 0.0 : RoundDistance(90));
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
        ctx.state.previewFigure->setPenColor(ToolPen(ctx.state));
        return AddToDocument(*ctx.document, *ctx.state.previewFigure);
    }
};

// --- Polylines and wires, segment by segment ------------------------------------------------

class SegmentTool : public DrawingTool
{
public:
    using DrawingTool::DrawingTool;
    double SnapAngle(int32_t interactType) const override { return StepAngle(interactType); }
    virtual QString SegmentCaption() const = 0;
    bool Begin(DrawingToolContext &ctx) const override
    {
        ctx.state.previewFigure = MakeFigure(ctx, K::Polyline);
        return true;
    }
    // The segment from the last vertex to the cursor; the captions give its length and the
    // extent of the whole figure so far.
    void Preview(DrawingToolContext &ctx, int32_t interactType, const QPointF &p) const override
    {
        DrawingToolState &t = ctx.state;
        t.currentPoint = p;
        t.endPoint = Snapped(t, interactType, t.lastVertex, p);
        ApplyToolStyle(*t.previewFigure, t, Code() == PolylineTool);
        t.previewFigure->setPenColor(PenOf(ctx, Code()));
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
        QRectF box(t.lastVertex, t.endPoint);
        if (const auto *done =
                engine::figure_cast<engine::PolylineFigure>(DrawingToolDocumentFigure()))
            box = box.normalized().united(done->GetBoundingBox());
        box = box.normalized();
        ShowMeasurementCaption(1, box.height(), true, reference, 1, box.width());
        Show(ctx, segment);
    }
    // The first segment adds the figure; each later one adds a vertex to it.
    void Click(DrawingToolContext &ctx) const override
    {
        DrawingToolState &t = ctx.state;
        if (!t.previewFigure)
            return;
        UpdateDrawingToolPreview(t.toolCode, t.interactType, t.lastCursorPoint.x(),
                                 t.lastCursorPoint.y(), true);
        engine::PolylineFigure *polyline = nullptr;
        if (t.phase == 1) {
            auto *p = engine::figure_cast<engine::PolylineFigure>(t.previewFigure.get());
            p->setVertexList(std::vector<engine::PolyVertex>{});
            p->appendVertex(t.startPoint);
            p->appendVertex(t.endPoint);
            if (Code() != PolylineTool)
                p->setFillMode(engine::FillModes::None);
            p->setPenColor(PenOf(ctx, Code()));
            polyline =
                engine::figure_cast<engine::PolylineFigure>(AddToDocument(*ctx.document, *p));
            t.committedHandle = polyline->handle();
            t.phase = 2;
            ctx.RecordCreation(CreationCaption(), polyline);
        } else {
            polyline = engine::figure_cast<engine::PolylineFigure>(DrawingToolDocumentFigure());
            if (!polyline) {
                // The figure went (undo, delete, another project): nothing to add a segment to.
                RecreateCanvasBackingBitmap(false);
                ShowDrawingToolPrompt(t.toolCode);
                return;
            }
            int32_t group = 0;
            if (ctx.undo)
                ctx.undo->Record(SegmentCaption(), 0, polyline, group);
            polyline->appendVertex(t.endPoint);
            if (ctx.undo)
                ctx.undo->Record(SegmentCaption(), 0, polyline, group);
        }
        t.lastVertex = polyline->vertex(polyline->vertexCount() - 1);
        RemoveDrawingToolPreview();
        if (ctx.view)
            ctx.view->Refresh();
        ShowDrawingToolPrompt(t.toolCode);
    }
};

class PolylineShapeTool : public SegmentTool
{
public:
    PolylineShapeTool() : SegmentTool(PolylineTool) {}
    QString Prompt(bool first, int32_t) const override
    {
        return Pick(first, "Select the starting point for the new polyline (right click to exit)",
                    "Select ending point (right click to end)");
    }
    QString CreationCaption() const override { return QStringLiteral("Polyline Creation"); }
    QString SegmentCaption() const override { return QStringLiteral("Polyline Segment Creation"); }
    void Finish(DrawingToolContext &) const override
    {
        if (PropertiesPanelInterface *panel = CurrentPropertiesPanel())
            panel->SetRotationCaption(0.0);
        ShowMeasurementCaption(0, 0, true, 1, 0, 0);
        ShowMeasurementCaption(1, 0, true, 1, 0, 0);
    }
};

// The wire's rows when it ends: its own subsystem rebuilds a curved wire, writes its Label
// fields and counts it in its circuit.
void FinishWire(DrawingToolContext &ctx, int32_t code)
{
    if (ctx.state.phase != 2)
        return;
    if (engine::Figure *wire = DrawingToolDocumentFigure())
        if (ctx.document)
            CallHook(DrawingToolSeam().FinishWireFigure, *ctx.document, wire, code);
}

const char *const WireStartPrompt = "Select starting point for the new wire (right click to exit)";
const char *const WireNextPrompt = "Select ending point (right click to start over)";

class WireTool : public SegmentTool
{
public:
    WireTool(int32_t code, const char *creation, const char *segment)
        : SegmentTool(code), m_creation(QString::fromLatin1(creation)),
          m_segment(QString::fromLatin1(segment))
    {
    }
    QString Prompt(bool first, int32_t) const override
    {
        return Pick(first, WireStartPrompt, WireNextPrompt);
    }
    QString CreationCaption() const override { return m_creation; }
    QString SegmentCaption() const override { return m_segment; }
    // Wires keep the project's scale in their Label.
    void Describe(DrawnFigureLabel &values) const override { values.ScaleReference = 1; }
    void Finish(DrawingToolContext &ctx) const override { FinishWire(ctx, Code()); }

private:
    QString m_creation, m_segment;
};

// --- Arcs and sweeping wires: one curved segment --------------------------------------------

class BulgeTool : public DrawingTool
{
public:
    using DrawingTool::DrawingTool;
    bool Begin(DrawingToolContext &ctx) const override
    {
        ctx.state.previewFigure = MakeFigure(ctx, K::Polyline);
        auto *p = engine::figure_cast<engine::PolylineFigure>(ctx.state.previewFigure.get());
        p->appendVertex({0, 0});
        p->appendVertex({0, 0});
        return true;
    }
    void Preview(DrawingToolContext &ctx, int32_t, const QPointF &p) const override
    {
        DrawingToolState &t = ctx.state;
        auto *poly = engine::figure_cast<engine::PolylineFigure>(t.previewFigure.get());
        if (!poly || poly->vertexCount() < 2)
            return;
        t.currentPoint = t.endPoint = p;
        ApplyToolStyle(*poly, t, Code() == ArcTool);
        poly->setPenColor(PenOf(ctx, Code()));
        if (Code() == SweepingWireTool)
            poly->setFillMode(engine::FillModes::None);
        poly->setVertex(0, t.lastVertex);
        poly->setVertex(1, p);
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
        Prepare(ctx);
        p->setVertex(0, t.startPoint);
        p->setVertex(1, t.endPoint);
        p->SetBulge(0, Bulge(t));
        f.setPenColor(PenOf(ctx, Code()));
        f.setFillMode(engine::FillModes::None);
        return AddToDocument(*ctx.document, f);
    }
};

class ArcShapeTool : public BulgeTool
{
public:
    ArcShapeTool() : BulgeTool(ArcTool) {}
    QString Prompt(bool first, int32_t) const override
    {
        return Pick(first, "Select the starting point for the new arc (right click to exit)",
                    "Select ending point (right click to restart)");
    }
    QString CreationCaption() const override { return QStringLiteral("Arc Creation"); }

protected:
    double Bulge(const DrawingToolState &t) const override { return t.arcBulge; }
    void Prepare(DrawingToolContext &ctx) const override
    {
        WriteDirection(*ctx.state.previewFigure, ctx.state.startPoint, ctx.state.endPoint);
    }
};

class SweepingWireShapeTool : public BulgeTool
{
public:
    SweepingWireShapeTool() : BulgeTool(SweepingWireTool) {}
    QString Prompt(bool first, int32_t) const override
    {
        return Pick(first, WireStartPrompt, WireNextPrompt);
    }
    QString CreationCaption() const override { return QStringLiteral("Sweeping Wire Creation"); }
    void Finish(DrawingToolContext &ctx) const override { FinishWire(ctx, Code()); }

protected:
    double Bulge(const DrawingToolState &t) const override { return t.wireBulge; }
    // The wire joins the chosen node's sub category as a finished wire.
    void Prepare(DrawingToolContext &ctx) const override
    {
        engine::Figure &f = *ctx.state.previewFigure;
        WriteDirection(f, ctx.state.startPoint, ctx.state.currentPoint);
        SetLabelField(f, LabelField::SubCategory, QString::number(TreeSubCategory()));
        SetLabelField(f, LabelField::KindCode, QString::number(KindCode::Wire));
    }
    engine::Figure *Commit(DrawingToolContext &ctx) const override
    {
        engine::Figure *added = BulgeTool::Commit(ctx);
        CallHook(DrawingToolSeam().CountSweepingWire, *ctx.document, added);
        return added;
    }
};

// --- Text, label and image boxes -----------------------------------------------------------

class TextBoxShapeTool : public DrawingTool
{
public:
    TextBoxShapeTool() : DrawingTool(TextBoxTool) {}
    QString Prompt(bool first, int32_t) const override
    {
        return Pick(first, "Select the starting point for the new text box (right click to exit)",
                    "Select text box size (right click to restart)");
    }
    QString CreationCaption() const override { return QStringLiteral("Text Box Creation"); }
    bool Begin(DrawingToolContext &ctx) const override
    {
        ctx.state.previewFigure = MakeFigure(ctx, K::Rect);
        return true;
    }
    // The frame alone, plain and unfilled, whatever the tool's style.
    void Preview(DrawingToolContext &ctx, int32_t, const QPointF &p) const override
    {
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
        auto frame = t.previewFigure->Copy();
        std::unique_ptr<engine::RectFigure> rect(
            engine::figure_cast<engine::RectFigure>(frame.release()));
        NormalizeRect(rect.get());
        rect->setPenColor(ToolPen(t));
        QString text = CurrentPropertiesPanel() ? CurrentPropertiesPanel()->TextInput() : QString();
        engine::Figure *primary = CreateTextBoxParts(*ctx.document, std::move(rect), t, text);
        if (primary) {
            LayoutTextBox(*ctx.document, primary, false);
            ctx.RecordCreation(CreationCaption(), primary);
        }
        return nullptr;
    }
};

// The label tool makes no figure: its second click only starts it again.
class LabelBoxTool : public DrawingTool
{
public:
    LabelBoxTool() : DrawingTool(LabelTool) {}
    QString Prompt(bool, int32_t) const override { return {}; }
    bool Begin(DrawingToolContext &) const override { return false; }
    void Preview(DrawingToolContext &, int32_t, const QPointF &) const override {}
    void Click(DrawingToolContext &) const override { RecreateCanvasBackingBitmap(false); }
};

class ImageBoxShapeTool : public DrawingTool
{
public:
    ImageBoxShapeTool() : DrawingTool(ImageBoxTool) {}
    QString Prompt(bool first, int32_t) const override
    {
        return Pick(first, "Select the starting point for the new image (right click to exit)",
                    "Select image box size (right click to restart)");
    }
    QString CreationCaption() const override { return QStringLiteral("Image Box Creation"); }
    bool Begin(DrawingToolContext &ctx) const override
    {
        ctx.state.previewFigure = MakeFigure(ctx, K::Image);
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
        PlaceRectangle(frame, t, p);
        frame.setPenColor(ToolPen(t));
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
        engine::Figure &f = *ctx.state.previewFigure;
        f.setPenColor(engine::FigureColor::fromIndex(180));
        engine::figure_cast<engine::ImageFigure>(&f)->setDisplay(9);
        return AddToDocument(*ctx.document, f);
    }
};

// --- Dimensions and walls ------------------------------------------------------------------

// The dimension preview between the start point and `p`; interact type 7 is the adjustable
// dimension. A length up to `threshold` (when above 0) is written in small units.
void PreviewDimensionFigure(DrawingToolContext &ctx, int32_t interactType, const QPointF &p,
                            double threshold)
{
    DrawingToolState &t = ctx.state;
    auto *d = engine::figure_cast<engine::DimensionFigure>(t.previewFigure.get());
    if (!d)
        return;
    t.currentPoint = p;
    QPointF to = p;
    if (interactType == 7) {
        d->setDimType(0);
        d->setLinePosition(t.startPoint + QPointF(0, t.dimensionOffset));
    } else {
        d->setDimType(1);
        d->setRotation(0);
        to = Snapped(t, interactType, t.startPoint, p);
        d->setLinePosition(engine::PolarPoint(
            t.startPoint, engine::GetAngle(t.startPoint, to) + QuarterTurn, t.dimensionOffset));
    }
    d->setDefPoint1(t.startPoint);
    d->setDefPoint2(to);
    d->setPenColor(ToolPen(t));
    d->setPenWidth(t.penWidth);
    d->setPenStyle(engine::PenStyles::Solid);
    const double length = t.scaleReference != 0 ? Unscaled(d->DimLength()) : d->DimLength();
    const bool metric = Metric();
    QString text;
    if (threshold > 0 && (metric ? threshold >= INCHESTOMILLIMETERS(length) : threshold >= length))
        text =
            GETFORMATEDTEXTFROMINCHES(metric ? 1 : 0, metric ? 4 : 11, 1, length, metric ? 3 : 2);
    else
        text = LengthText(length);
    d->setDimText(text);
    if (interactType != 7)
        RotationCaption(d->DefPoint1(), d->DefPoint2());
    if (PropertiesPanelInterface *panel = CurrentPropertiesPanel())
        panel->SetPropertiesLabelText(0, text);
    if (interactType == 7) {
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
    StartBackingPicture();
    t.previewFigure = MakeFigure(ctx, K::Dimension);
    auto *d = engine::figure_cast<engine::DimensionFigure>(t.previewFigure.get());
    if (ownStyle) {
        d->setStyleName(t.dimStyle ? t.dimStyle->name() : QStringLiteral("Standard"));
        d->setRotation(t.dimensionRotation);
    } else {
        // The measuring tools draw with a colour of their own on the preview only: the
        // document's "Standard" style, its saved bytes and modified flag stay as they were.
        d->setStyleName(QStringLiteral("Standard"));
    }
    return true;
}

class DimensionShapeTool : public DrawingTool
{
public:
    DimensionShapeTool() : DrawingTool(DimensionTool) {}
    QString Prompt(bool first, int32_t) const override
    {
        return Pick(first, "Select the starting point for the new dimension (right click to exit)",
                    "Select ending point (right click to restart)");
    }
    QString CreationCaption() const override { return QStringLiteral("Dimension Creation"); }
    double SnapAngle(int32_t interactType) const override { return StepAngle(interactType); }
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
        if (d->DimType() == 1) {
            QPointF to = t.currentPoint;
            if (t.snapAngle > 0)
                to = ConstrainDrawingPoint(t.startPoint, to, t.snapAngle);
            WriteDirection(f, t.startPoint, to);
        }
        d->setStyleName(EnsureDrawingToolDimStyle(*ctx.document));
        f.setPenColor(ToolPen(t));
        return AddToDocument(*ctx.document, f);
    }
};

class StudWallTool : public DrawingTool
{
public:
    StudWallTool() : DrawingTool(WallTool) {}
    QString Prompt(bool first, int32_t) const override
    {
        return Pick(first, "Select the starting point for the new wall (right click to exit)",
                    "Select ending point (F5 to flip wall, F6 to enter wall size, right click "
                    "to restart)");
    }
    QString CreationCaption() const override { return QStringLiteral("Add Stud Wall"); }
    double SnapAngle(int32_t interactType) const override { return StepAngle(interactType); }
    // A wall's Label always says it was drawn freely.
    void Describe(DrawnFigureLabel &values) const override { values.InteractType = 1; }
    bool Begin(DrawingToolContext &ctx) const override
    {
        DrawingToolState &t = ctx.state;
        StartBackingPicture();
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
        const bool flipped = Settings().LineWallAlignment == 1;
        const double dimDistance = flipped ? 0 : thickness;
        const double a = engine::GetAngle(t.startPoint, t.currentPoint);
        const double length = engine::Distance(t.startPoint, t.currentPoint);
        rect->setRotation(a);
        rect->setHeight(flipped ? -thickness : thickness);
        rect->setInsertionPoint(t.startPoint);
        rect->setWidth(length);
        rect->setPenColor(
            engine::FigureColor::fromIndex(Globals().SymbolInsertDefaults[1].ColorIndex));
        dim->setDimType(1);
        dim->setRotation(0);
        dim->setDefPoint1(engine::PolarPoint(t.startPoint, a + QuarterTurn, dimDistance));
        dim->setDefPoint2(engine::PolarPoint(t.currentPoint, a + QuarterTurn, dimDistance));
        dim->setLinePosition(
            engine::PolarPoint(dim->DefPoint1(), a + QuarterTurn, t.dimensionOffset));
        dim->setPenWidth(t.penWidth);
        dim->setPenStyle(engine::PenStyles::Solid);
        dim->setPenColor(ToolPen(t));
        dim->setDimText(LengthText(Unscaled(dim->DimLength())));
        dim->setHighLight(t.includeWallDimension == 0 ? engine::DisplayState::Hidden
                                                      : engine::DisplayState::Drawn);
        if (PropertiesPanelInterface *panel = CurrentPropertiesPanel())
            panel->SetRotationCaption(NormalizeAngle(a));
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
        const QPointF from = t.currentPoint;
        int32_t interact = t.interactType;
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
        FreeCanvasBackingBitmap();
        auto *rect = engine::figure_cast<engine::RectFigure>(t.wallRectangle.get());
        const double a = engine::GetAngle(t.startPoint, t.currentPoint);
        if (Settings().LineWallAlignment == 1) {
            const double h = std::fabs(rect->height());
            rect->setInsertionPoint(engine::PolarPoint(rect->InsertionPoint(), a + 1.5 * M_PI, h));
            rect->setHeight(h);
        }
        SetLabelField(*rect, LabelField::Angle, a);
        SetLabelField(*rect, LabelField::WallThickness, Unscaled(rect->height()));
        SetLabelField(*rect, LabelField::WallLength, Unscaled(rect->width()));
        const bool filled = VersionInfoGlobals().WallFillType != 0;
        auto outline = ConvertRectToPolyline(*rect, filled, GetCategoryLayerName(1, 1));
        ctx.RecordCreation(CreationCaption(), document.AddFigure(std::move(outline)));
        if (t.includeWallDimension == 1 && t.wallDimension) {
            engine::Figure &d = *t.wallDimension;
            WriteDirection(d, t.startPoint, t.currentPoint);
            engine::figure_cast<engine::DimensionFigure>(&d)->setStyleName(
                EnsureDrawingToolDimStyle(document));
            d.setHighLight(engine::DisplayState::Drawn);
            ctx.RecordCreation(FindDrawingTool(DimensionTool)->CreationCaption(),
                               AddToDocument(document, d));
        }
        return nullptr;
    }
};

// --- Measuring tools -----------------------------------------------------------------------

// The scale ratio the calculator offers for a measured length; 0 when none.
int32_t OfferedScaleRatio(double measured)
{
    if (!(measured > 0))
        return 0;
    const double n = std::nearbyint(Settings().ScaleRatioCalculatorDistance / measured);
    return n >= 1 && n <= 9999 ? int32_t(n) : 0;
}

class ScaleRatioCalculatorTool : public DrawingTool
{
public:
    ScaleRatioCalculatorTool() : DrawingTool(ScaleCalculatorTool) {}
    QString Prompt(bool first, int32_t) const override
    {
        return Pick(first, "Select the starting point for the calculation (right click to exit)",
                    "Select ending point (right click to restart)");
    }
    double SnapAngle(int32_t) const override { return 6; }
    bool Begin(DrawingToolContext &ctx) const override { return BeginDimension(ctx, false); }
    // A red dimension that reads the ratio the measured length gives.
    void Preview(DrawingToolContext &ctx, int32_t, const QPointF &p) const override
    {
        DrawingToolState &t = ctx.state;
        auto *d = engine::figure_cast<engine::DimensionFigure>(t.previewFigure.get());
        if (!d)
            return;
        t.currentPoint = p;
        d->setDimType(1);
        d->setRotation(0);
        const QPointF to = ConstrainDrawingPoint(t.startPoint, p, t.snapAngle);
        d->setLinePosition(engine::PolarPoint(
            t.startPoint, engine::GetAngle(t.startPoint, to) + QuarterTurn, t.dimensionOffset));
        d->setDefPoint1(t.startPoint);
        d->setDefPoint2(to);
        d->setPenColor(engine::FigureColor::fromRgb(qRgb(210, 0, 0)));
        d->setPenWidth(t.penWidth);
        d->setPenStyle(engine::PenStyles::Solid);
        QString text = QStringLiteral("<Out Of Range>");
        if (d->DimLength() > 0) {
            const double n =
                std::nearbyint(Settings().ScaleRatioCalculatorDistance / d->DimLength());
            if (n >= 1 && n <= 9999)
                text = QStringLiteral("1:") + QString::number(n, 'f', 0);
        }
        d->setDimText(text);
        CallHook(DrawingToolSeam().SetScaleRatioCalculatorText, text);
        Show(ctx, *d);
    }
    void End(DrawingToolContext &) const override { EndCurrentTool(true); }

protected:
    // The measured ratio is offered; Yes makes it the project's.
    engine::Figure *Commit(DrawingToolContext &ctx) const override
    {
        const auto *d = engine::figure_cast<engine::DimensionFigure>(ctx.state.previewFigure.get());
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
        SetScaleRatioCalculatorCaption(false);
        return nullptr;
    }
};

// The measuring tools' dimension: green on the preview only, never through the document's
// dimension style; lengths up to a few inches (or its metric twin) read in small units.
void PreviewMeasurement(DrawingToolContext &ctx, int32_t interactType, const QPointF &p)
{
    DrawingToolState &t = ctx.state;
    const int32_t kept = t.scaleReference;
    t.scaleReference = 1;
    const double threshold = t.toolCode == SymbolSizeTool
                                 ? (Metric() ? 2000 : 48)
                                 : std::round(Unscaled(Metric() ? INCHESTOMILLIMETERS(2.5) : 2.0));
    const int32_t penColor = t.penColor;
    PreviewDimensionFigure(ctx, interactType, p, threshold);
    t.scaleReference = kept;
    t.penColor = penColor;
    RecolourLastItem(ctx, qRgb(0, 200, 0));
}

class DistanceMeasureTool : public DrawingTool
{
public:
    DistanceMeasureTool() : DrawingTool(DistanceTool) {}
    // The measurement shows in the status pane instead.
    QString Prompt(bool, int32_t) const override { return {}; }
    double SnapAngle(int32_t interactType) const override { return StepAngle(interactType); }
    bool Begin(DrawingToolContext &ctx) const override { return BeginDimension(ctx, false); }
    void Preview(DrawingToolContext &ctx, int32_t interactType, const QPointF &p) const override
    {
        PreviewMeasurement(ctx, interactType, p);
    }
    void Readout(DrawingToolContext &ctx) const override
    {
        const auto *d = engine::figure_cast<engine::DimensionFigure>(ctx.state.previewFigure.get());
        if (d)
            ShowStatus(QStringLiteral("Measurement: ") + LengthText(Unscaled(d->DimLength())));
    }
    void End(DrawingToolContext &) const override { EndCurrentTool(false); }
};

class AreaMeasureTool : public DrawingTool
{
public:
    AreaMeasureTool() : DrawingTool(AreaTool) {}
    QString Prompt(bool, int32_t) const override { return {}; }
    bool Begin(DrawingToolContext &ctx) const override
    {
        ctx.state.previewFigure = MakeFigure(ctx, K::Rect);
        return true;
    }
    // A fixed shaded fill, so the measured area reads the same whatever the tool's style.
    void Preview(DrawingToolContext &ctx, int32_t, const QPointF &p) const override
    {
        DrawingToolState &t = ctx.state;
        const int32_t fillMode = t.fillMode, fillColor = t.fillColor, back = t.fillBkColor;
        const QString hatch = t.hatchName;
        const double width = t.penWidth;
        t.fillMode = 1;
        t.fillColor = 11;
        t.fillBkColor = 13;
        t.hatchName = QStringLiteral("Solid");
        t.penWidth = ctx.view ? ctx.view->PixelSize() : 0;
        PreviewRectangle(ctx, p);
        t.fillMode = fillMode;
        t.fillColor = fillColor;
        t.fillBkColor = back;
        t.hatchName = hatch;
        t.penWidth = width;
        FadeLastItem(ctx, 0.5);
    }
    void Readout(DrawingToolContext &ctx) const override
    {
        const DrawingToolState &t = ctx.state;
        const double w = Unscaled(std::fabs(t.currentPoint.x() - t.startPoint.x()));
        const double h = Unscaled(std::fabs(t.currentPoint.y() - t.startPoint.y()));
        double area;
        QString unit;
        if (Metric()) {
            area = INCHESTOMILLIMETERS(w) / 1000 * (INCHESTOMILLIMETERS(h) / 1000);
            unit = QStringLiteral(" SQM)");
        } else {
            area = (w / 12) * (h / 12);
            unit = QStringLiteral(" Sq Ft)");
        }
        const float rounded = float(std::round(area * 1000) / 1000);
        ShowStatus(QStringLiteral("Area: ") + LengthText(w) + QStringLiteral("  x  ") +
                   LengthText(h) + QStringLiteral("   (") +
                   QString::number(double(rounded), 'g', 7) + unit);
    }
    void End(DrawingToolContext &) const override { EndCurrentTool(false); }
};

class SymbolSizeMeasureTool : public DrawingTool
{
public:
    SymbolSizeMeasureTool() : DrawingTool(SymbolSizeTool) {}
    QString Prompt(bool first, int32_t) const override
    {
        return Pick(first, "Select starting point for the measurement (right click to exit)",
                    "Select ending point for the measurement (right click to start over)");
    }
    double SnapAngle(int32_t interactType) const override { return StepAngle(interactType); }
    bool Begin(DrawingToolContext &ctx) const override { return BeginDimension(ctx, false); }
    void Preview(DrawingToolContext &ctx, int32_t interactType, const QPointF &p) const override
    {
        PreviewMeasurement(ctx, interactType, p);
    }
    void Readout(DrawingToolContext &ctx) const override
    {
        const auto *d = engine::figure_cast<engine::DimensionFigure>(ctx.state.previewFigure.get());
        if (d)
            ShowStatus(QStringLiteral("Length: ") + LengthText(Unscaled(d->DimLength())));
    }
    // The measured length sizes the symbol; the tool ends first.
    void Click(DrawingToolContext &ctx) const override
    {
        DrawingToolState &t = ctx.state;
        if (!t.previewFigure)
            return;
        UpdateDrawingToolPreview(t.toolCode, t.interactType, t.lastCursorPoint.x(),
                                 t.lastCursorPoint.y(), true);
        const double length = Unscaled(engine::Distance(t.startPoint, t.currentPoint));
        const QPointF start = t.startPoint;
        RecreateCanvasBackingBitmap(true);
        CallHook(DrawingToolSeam().DynamicSymbolSizeMeasured, start, length);
    }
};

using ToolTable = std::array<std::unique_ptr<DrawingTool>, SymbolSizeTool + 1>;

ToolTable BuildTools()
{
    ToolTable tools;
    auto put = [&tools](std::unique_ptr<DrawingTool> tool) {
        const int32_t code = tool->Code();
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
    put(std::make_unique<WireTool>(CurvedWireTool, "Curved Wire Creation",
                                   "Curved Wire Segment Creation"));
    put(std::make_unique<WireTool>(StraightWireTool, "Straight Wire Creation",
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
    static const ToolTable tools = BuildTools();
    return code >= 1 && code <= SymbolSizeTool ? tools[size_t(code)].get() : nullptr;
}
