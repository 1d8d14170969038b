// The drawing tools' previews on the canvas overlay: one preview per tool, the crosshair
// around them, and the guide outlines and helper intersections they use. A preview step only
// replaces overlay items; it never changes the document or draws it again.
#include "canvas/drawingtoolpreview.h"

#include "canvas/canvasoverlay.h"
#include "canvas/canvasviews.h"
#include "canvas/drawingtooldefaults.h"
#include "canvas/drawingtoolgeometry.h"
#include "canvas/drawingtools.h"
#include "canvas/figurerecords.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/propertiespanelinterface.h"
#include "core/settings.h"
#include "core/textroutines.h"
#include "document/projectinfo.h"
#include "platform/engine/figures.h"
#include "platform/engine/geometry.h"
#include "platform/engine/overlay.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"

#include <cmath>
#include <vector>

namespace {

constexpr double QuarterTurn = 1.570796326794895;
const QPointF NoCursor(-9999999, -9999999);

// The overlay items of the preview on the screen.
std::vector<int> &PreviewItems()
{
    static std::vector<int> items;
    return items;
}

engine::Overlay *ToolOverlay()
{
    engine::DrawingView *view = CanvasView();
    return view ? &view->overlay() : nullptr;
}

void Show(const engine::Figure &figure)
{
    if (engine::Overlay *overlay = ToolOverlay())
        PreviewItems().push_back(overlay->AddFigure(figure));
}

QColor GuideColor()
{
    engine::DrawingView *view = CanvasView();
    return view ? QColor(view->paletteEntry(7)) : QColor(Qt::black);
}

void ShowGuideLine(const QPointF &a, const QPointF &b)
{
    if (engine::Overlay *overlay = ToolOverlay())
        PreviewItems().push_back(overlay->AddLine(a, b, GuideColor(), engine::PenStyles::Guide));
}

double Factor()
{
    return CurrentProjectInfo().ScaleFactor;
}

// A paper length as a length in the building; a project without a ratio scales nothing.
double Unscaled(double length)
{
    return Factor() != 0 ? length / Factor() : length;
}

QString LengthText(double inches)
{
    return FormatLengthText(inches, false, ProjectLengthSettings(CurrentProjectInfo()),
                            GETFORMATEDTEXTFROMINCHES);
}

bool Metric()
{
    return CurrentProjectInfo().MEASUREMENTSCALE == 1;
}

int32_t ScaleReferenceOf(const engine::Figure &f)
{
    return int32_t(GetLabelValue(f, 12));
}

void RotationCaption(const QPointF &from, const QPointF &to)
{
    if (PropertiesPanelInterface *panel = CurrentPropertiesPanel())
        panel->SetRotationCaption(NormalizeAngle(engine::GetAngle(from, to)));
}

QPointF Snapped(const DrawingToolState &t, int32_t interactType, const QPointF &from,
                const QPointF &p)
{
    if (interactType == 1 || !(t.snapAngle > 0))
        return p;
    return ConstrainDrawingPoint(from, p, t.snapAngle);
}

// The tool's pen and fill on a preview figure; `fill` false leaves it unfilled.
void ApplyToolStyle(engine::Figure &f, const DrawingToolState &t, bool fill)
{
    f.setPenColor(engine::FigureColor::fromIndex(t.penColor));
    f.setPenWidth(t.penWidth);
    f.setPenStyle(PenStyleEngineValue(t.penStyle));
    f.setHatchAngle(RoundDistance(t.hatchAngle));
    f.setFillColor(engine::FigureColor::fromIndex(t.fillColor));
    f.setFillBkColor(engine::FigureColor::fromIndex(t.fillBkColor));
    f.setFillMode(fill && t.fillMode != 0 ? engine::FillModes::Pattern : engine::FillModes::None);
    f.setHatchBlock(t.hatchName);
    f.setHatchScale(t.hatchScale);
}

// A rectangle between the start point and p, its insertion point the lower-left corner.
void PlaceRectangle(engine::RectFigure &r, DrawingToolState &t, const QPointF &p)
{
    t.currentPoint = p;
    t.endPoint = QPointF(std::min(t.startPoint.x(), p.x()), std::min(t.startPoint.y(), p.y()));
    t.width = std::fabs(t.startPoint.x() - p.x());
    t.height = std::fabs(t.startPoint.y() - p.y());
    r.setInsertionPoint(t.endPoint);
    r.setWidth(t.width);
    r.setHeight(t.height);
}

void PreviewLine(DrawingToolState &t, int32_t interactType, const QPointF &p)
{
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
    Show(*line);
}

void PreviewPolylineSegment(DrawingToolState &t, int32_t interactType, const QPointF &p)
{
    t.currentPoint = p;
    t.endPoint = Snapped(t, interactType, t.lastVertex, p);
    ApplyToolStyle(*t.previewFigure, t, t.toolCode == PolylineTool);
    engine::LineFigure segment;
    segment.setLayerName(QStringLiteral("0"));
    segment.setStartPoint(t.lastVertex);
    segment.setEndPoint(t.endPoint);
    ApplyToolStyle(segment, t, false);
    RotationCaption(t.lastVertex, t.endPoint);
    const int32_t reference = ScaleReferenceOf(*t.previewFigure);
    ShowMeasurementCaption(0, engine::Distance(t.lastVertex, t.endPoint), true, reference, 0, 0);
    // The extent of the whole figure so far.
    QRectF box(t.lastVertex, t.endPoint);
    if (const auto *done = engine::figure_cast<engine::PolylineFigure>(DrawingToolDocumentFigure()))
        box = box.normalized().united(done->GetBoundingBox());
    box = box.normalized();
    ShowMeasurementCaption(1, box.height(), true, reference, 1, box.width());
    Show(segment);
}

void PreviewRectangle(DrawingToolState &t, const QPointF &p)
{
    auto *r = engine::figure_cast<engine::RectFigure>(t.previewFigure.get());
    if (!r)
        return;
    ApplyToolStyle(*r, t, true);
    PlaceRectangle(*r, t, p);
    Show(*r);
    const int32_t reference = ScaleReferenceOf(*r);
    ShowMeasurementCaption(0, double(float(t.width)), true, reference, 0, 0);
    ShowMeasurementCaption(1, double(float(t.height)), true, reference, 0, 0);
}

void PreviewTextBoxFrame(DrawingToolState &t, const QPointF &p)
{
    auto *r = engine::figure_cast<engine::RectFigure>(t.previewFigure.get());
    if (!r)
        return;
    r->setPenColor(engine::FigureColor::fromIndex(t.penColor));
    r->setPenWidth(0);
    r->setPenStyle(engine::PenStyles::Solid);
    r->setHatchAngle(0);
    r->setFillMode(engine::FillModes::None);
    r->setHatchBlock(QString());
    r->setHatchScale(0);
    PlaceRectangle(*r, t, p);
    Show(*r);
    const int32_t reference = ScaleReferenceOf(*r);
    ShowMeasurementCaption(0, double(float(t.width)), true, reference, 0, 0);
    ShowMeasurementCaption(1, double(float(t.height)), true, reference, 0, 0);
}

void PreviewImageFrame(DrawingToolState &t, const QPointF &p)
{
    auto *image = engine::figure_cast<engine::ImageFigure>(t.previewFigure.get());
    if (!image)
        return;
    // The frame the image will fill, dashed and shaded, drawn in its place.
    engine::RectFigure frame;
    PlaceRectangle(frame, t, p);
    frame.setPenColor(engine::FigureColor::fromIndex(t.penColor));
    frame.setPenStyle(PenStyleEngineValue(6));
    frame.setFillMode(engine::FillModes::Solid);
    frame.setFillColor(engine::FigureColor::fromIndex(4));
    frame.setFillBkColor(engine::FigureColor::fromIndex(10));
    image->setInsertionPoint(t.endPoint);
    image->setHeight(t.height);
    image->setWidth(t.width);
    Show(frame);
}

int AddOutline(double x1, double y1, double x2, double y2)
{
    engine::Overlay *overlay = ToolOverlay();
    if (!overlay)
        return 0;
    QPolygonF sides;
    sides << QPointF(x1, y1) << QPointF(x1, y2) << QPointF(x2, y2) << QPointF(x2, y1)
          << QPointF(x1, y1);
    return overlay->AddPolyline(sides, true, GuideColor(), engine::PenStyles::Guide);
}

void PreviewCircle(DrawingToolState &t, int32_t interactType, const QPointF &p)
{
    auto *c = engine::figure_cast<engine::CircleFigure>(t.previewFigure.get());
    if (!c)
        return;
    t.currentPoint = p;
    ApplyToolStyle(*c, t, true);
    if (interactType == 2) {
        PreviewItems().push_back(
            DrawRectangleOutline(t.startPoint.x(), t.startPoint.y(), p.x(), p.y()));
        t.radius =
            std::min(std::fabs(p.x() - t.startPoint.x()), std::fabs(p.y() - t.startPoint.y())) / 2;
        t.endPoint = QPointF(p.x() < t.startPoint.x() ? -t.radius : t.radius,
                             p.y() < t.startPoint.y() ? -t.radius : t.radius);
        c->setRadius(t.radius);
        c->setCenterPoint(t.startPoint + t.endPoint);
    } else {
        ShowGuideLine(t.startPoint, p);
        t.radius = engine::Distance(t.startPoint, p);
        c->setRadius(t.radius);
        c->setCenterPoint(t.startPoint);
    }
    Show(*c);
    ShowMeasurementCaption(0, double(float(2 * c->Radius())), true, ScaleReferenceOf(*c), 0, 0);
}

void PreviewEllipse(DrawingToolState &t, const QPointF &p)
{
    auto *e = engine::figure_cast<engine::EllipseFigure>(t.previewFigure.get());
    if (!e)
        return;
    t.currentPoint = p;
    double a = std::fabs(t.startPoint.x() - p.x()) / 2;
    double b = std::fabs(t.startPoint.y() - p.y()) / 2;
    const double major = std::max(a, b), minor = std::min(a, b);
    e->setMajorLength(major);
    e->setMinorLength(minor);
    e->setMajorAngle(a >= b ? 0.0 : RoundDistance(90));
    if (p.x() < t.startPoint.x())
        a = -a;
    if (p.y() < t.startPoint.y())
        b = -b;
    t.endPoint = QPointF(a, b);
    PreviewItems().push_back(
        DrawRectangleOutline(t.startPoint.x(), t.startPoint.y(), p.x(), p.y()));
    ApplyToolStyle(*e, t, true);
    e->setCenterPoint(t.startPoint + QPointF(a, b));
    e->setStartAngle(0);
    e->setEndAngle(0);
    Show(*e);
}

void PreviewSquareBox(DrawingToolState &t, const QPointF &p)
{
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
    PreviewItems().push_back(
        DrawRectangleOutline(t.startPoint.x(), t.startPoint.y(), p.x(), p.y()));
    ApplyToolStyle(*r, t, true);
    Show(*r);
    ShowMeasurementCaption(0, side, true, ScaleReferenceOf(*r), 0, 0);
}

void PreviewBulgeSegment(DrawingToolState &t, const QPointF &p)
{
    auto *poly = engine::figure_cast<engine::PolylineFigure>(t.previewFigure.get());
    if (!poly || poly->vertexCount() < 2)
        return;
    const double bulge = t.toolCode == ArcTool ? t.arcBulge : t.wireBulge;
    t.currentPoint = t.endPoint = p;
    ApplyToolStyle(*poly, t, t.toolCode == ArcTool);
    if (t.toolCode == SweepingWireTool)
        poly->setFillMode(engine::FillModes::None);
    poly->setVertex(0, t.lastVertex);
    poly->setVertex(1, p);
    poly->SetBulge(0, bulge);
    Show(*poly);
    RotationCaption(t.lastVertex, p);
}

void PreviewDimension(DrawingToolState &t, int32_t interactType, const QPointF &p, double threshold)
{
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
    d->setPenColor(engine::FigureColor::fromIndex(t.penColor));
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
    Show(*d);
}

// The measuring tools' dimension: coloured on the preview only, never through the document's
// dimension style.
void PreviewMeasurement(DrawingToolState &t, int32_t interactType, const QPointF &p, QRgb colour)
{
    const int32_t kept = t.scaleReference;
    t.scaleReference = 1;
    double threshold;
    if (t.toolCode == SymbolSizeTool)
        threshold = Metric() ? 2000 : 48;
    else
        threshold = std::round(Unscaled(Metric() ? INCHESTOMILLIMETERS(2.5) : 2.0));
    const int32_t penColor = t.penColor;
    PreviewDimension(t, interactType, p, threshold);
    t.scaleReference = kept;
    t.penColor = penColor;
    if (!PreviewItems().empty())
        if (engine::Overlay *overlay = ToolOverlay())
            if (engine::Figure *shown = overlay->figure(PreviewItems().back())) {
                shown->setPenColor(engine::FigureColor::fromRgb(colour));
                overlay->Changed(PreviewItems().back());
            }
}

void PreviewScaleCalculator(DrawingToolState &t, const QPointF &p, double reference)
{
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
        const double n = std::nearbyint(reference / d->DimLength());
        if (n >= 1 && n <= 9999)
            text = QStringLiteral("1:") + QString::number(n, 'f', 0);
    }
    d->setDimText(text);
    CallHook(DrawingToolHooks().SetScaleRatioCalculatorText, text);
    Show(*d);
}

void PreviewWall(DrawingToolState &t, int32_t interactType, const QPointF &p)
{
    auto *line = engine::figure_cast<engine::LineFigure>(t.previewFigure.get());
    auto *rect = engine::figure_cast<engine::RectFigure>(t.wallRectangle.get());
    auto *dim = engine::figure_cast<engine::DimensionFigure>(t.wallDimension.get());
    if (!line || !rect || !dim)
        return;
    t.currentPoint = Snapped(t, interactType, t.startPoint, p);
    line->setStartPoint(t.startPoint);
    line->setEndPoint(t.currentPoint);
    line->setPenColor(engine::FigureColor::fromIndex(t.penColor));
    line->setPenWidth(0);
    line->setPenStyle(PenStyleEngineValue(t.penStyle));
    // A project without a ratio draws the wall at its own thickness rather than at none.
    const double thickness = Settings().LineWallSize * (Factor() != 0 ? Factor() : 1);
    const bool flipped = Settings().LineWallAlignment == 1;
    const double dimDistance = flipped ? 0 : thickness;
    const double a = engine::GetAngle(t.startPoint, t.currentPoint);
    const double length = engine::Distance(t.startPoint, t.currentPoint);
    rect->setRotation(a);
    rect->setHeight(flipped ? -thickness : thickness);
    rect->setInsertionPoint(t.startPoint);
    rect->setWidth(length);
    rect->setPenColor(engine::FigureColor::fromIndex(Globals().SymbolInsertDefaults[1].ColorIndex));
    dim->setDimType(1);
    dim->setRotation(0);
    dim->setDefPoint1(engine::PolarPoint(t.startPoint, a + QuarterTurn, dimDistance));
    dim->setDefPoint2(engine::PolarPoint(t.currentPoint, a + QuarterTurn, dimDistance));
    dim->setLinePosition(engine::PolarPoint(dim->DefPoint1(), a + QuarterTurn, t.dimensionOffset));
    dim->setPenWidth(t.penWidth);
    dim->setPenStyle(engine::PenStyles::Solid);
    dim->setPenColor(engine::FigureColor::fromIndex(t.penColor));
    dim->setDimText(LengthText(Unscaled(dim->DimLength())));
    dim->setHighLight(t.includeWallDimension == 0 ? engine::DisplayState::Hidden
                                                  : engine::DisplayState::Drawn);
    if (PropertiesPanelInterface *panel = CurrentPropertiesPanel())
        panel->SetRotationCaption(NormalizeAngle(a));
    ShowMeasurementCaption(1, length, true, 1, 0, 0);
    Show(*line);
    Show(*rect);
    if (t.includeWallDimension != 0)
        Show(*dim);
}

// The measurements' line in the status pane.
void ShowStatus(const QString &text)
{
    DrawingToolStatusText() = text;
    CallHook(DrawingToolHooks().ShowStatusText, text);
}

void WriteMeasurementStatus(const DrawingToolState &t)
{
    if (t.toolCode == DistanceTool || t.toolCode == SymbolSizeTool) {
        const auto *d = engine::figure_cast<engine::DimensionFigure>(t.previewFigure.get());
        if (!d)
            return;
        const QString prefix = t.toolCode == DistanceTool ? QStringLiteral("Measurement: ")
                                                          : QStringLiteral("Length: ");
        ShowStatus(prefix + LengthText(Unscaled(d->DimLength())));
    } else if (t.toolCode == AreaTool) {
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
}

void DrawPreview(DrawingToolState &t, int32_t code, int32_t interactType, const QPointF &p)
{
    switch (code) {
    case LineTool:
        PreviewLine(t, interactType, p);
        break;
    case PolylineTool:
    case CurvedWireTool:
    case StraightWireTool:
        PreviewPolylineSegment(t, interactType, p);
        break;
    case RectangleTool:
        PreviewRectangle(t, p);
        break;
    case CircleTool:
        PreviewCircle(t, interactType, p);
        break;
    case EllipseTool:
        PreviewEllipse(t, p);
        break;
    case ArcTool:
    case SweepingWireTool:
        PreviewBulgeSegment(t, p);
        break;
    case TextBoxTool:
        PreviewTextBoxFrame(t, p);
        break;
    case ImageBoxTool:
        PreviewImageFrame(t, p);
        break;
    case DimensionTool:
        PreviewDimension(t, interactType, p, 0);
        break;
    case BoxTool:
        PreviewSquareBox(t, p);
        break;
    case WallTool:
        PreviewWall(t, interactType, p);
        break;
    case ScaleCalculatorTool:
        PreviewScaleCalculator(t, p, Settings().ScaleRatioCalculatorDistance);
        break;
    case DistanceTool:
        PreviewMeasurement(t, interactType, p, qRgb(0, 200, 0));
        break;
    case SymbolSizeTool:
        PreviewMeasurement(t, interactType, p, qRgb(0, 200, 0));
        break;
    case AreaTool: {
        // A fixed shaded fill, so the measured area reads the same whatever the tool's style.
        const int32_t fillMode = t.fillMode, fillColor = t.fillColor, back = t.fillBkColor;
        const QString hatch = t.hatchName;
        const double width = t.penWidth;
        t.fillMode = 1;
        t.fillColor = 11;
        t.fillBkColor = 13;
        t.hatchName = QStringLiteral("Solid");
        t.penWidth = CanvasView() ? CanvasView()->PixelSize() : 0;
        PreviewRectangle(t, p);
        t.fillMode = fillMode;
        t.fillColor = fillColor;
        t.fillBkColor = back;
        t.hatchName = hatch;
        t.penWidth = width;
        if (!PreviewItems().empty())
            if (engine::Overlay *overlay = ToolOverlay())
                overlay->SetOpacity(PreviewItems().back(), 0.5);
        break;
    }
    default:
        break;
    }
}

// The crosshair off the canvas; its last position is kept for putting it back.
void TakeCrosshairOff()
{
    CrosshairState &c = CrosshairCursor();
    if (!c.drawn)
        return;
    if (engine::Overlay *overlay = ToolOverlay()) {
        overlay->Remove(c.horizontalItem);
        overlay->Remove(c.verticalItem);
    }
    c.horizontalItem = c.verticalItem = 0;
    c.drawn = false;
}

} // namespace

void RemoveDrawingToolPreview()
{
    if (engine::Overlay *overlay = ToolOverlay())
        for (int id : PreviewItems())
            overlay->Remove(id);
    PreviewItems().clear();
    ActiveDrawingTool().previewDrawn = 0;
}

void UpdateDrawingToolPreview(int32_t toolCode, int32_t interactType, double x, double y,
                              bool eraseOnly)
{
    DrawingToolState &t = ActiveDrawingTool();
    TakeCrosshairOff();
    if (t.previewActive) {
        RemoveDrawingToolPreview();
        if (!eraseOnly && t.previewFigure) {
            DrawPreview(t, toolCode, interactType, QPointF(x, y));
            t.previewDrawn = 1;
        }
        WriteMeasurementStatus(t);
    }
    if (eraseOnly)
        return;
    t.lastCursorPoint = QPointF(x, y);
    DrawCrosshairMarker(x, y, true);
}

void TakeDrawingToolPreviewOff()
{
    const DrawingToolState &t = ActiveDrawingTool();
    if (t.toolCode != 0)
        UpdateDrawingToolPreview(t.toolCode, t.interactType, t.lastCursorPoint.x(),
                                 t.lastCursorPoint.y(), true);
}

void PutDrawingToolPreviewBack()
{
    const DrawingToolState &t = ActiveDrawingTool();
    if (t.toolCode != 0 && t.lastCursorPoint != NoCursor)
        UpdateDrawingToolPreview(t.toolCode, t.interactType, t.lastCursorPoint.x(),
                                 t.lastCursorPoint.y(), false);
}

bool DimensionToolActive()
{
    return ActiveDrawingTool().toolCode == DimensionTool;
}

bool AdjustableDimensionPreview()
{
    const DrawingToolState &t = ActiveDrawingTool();
    return t.toolCode == DimensionTool && t.interactType == 7;
}

double RotateDimensionPreview(double step)
{
    DrawingToolState &t = ActiveDrawingTool();
    if (!AdjustableDimensionPreview())
        return 0;
    auto *d = engine::figure_cast<engine::DimensionFigure>(t.previewFigure.get());
    // Before the first point there is no preview yet: the angle waits for it.
    const double current = d ? d->Rotation() : t.dimensionRotation;
    const double next = ROTATETONEXTDEGREEVALUE(NormalizeAngle(current), step);
    t.dimensionRotation = RoundDistance(next);
    if (d) {
        d->setRotation(t.dimensionRotation);
        if (t.previewActive && t.lastCursorPoint != NoCursor)
            UpdateDrawingToolPreview(t.toolCode, t.interactType, t.lastCursorPoint.x(),
                                     t.lastCursorPoint.y(), false);
    }
    const double shown = NormalizeAngle(t.dimensionRotation);
    if (PropertiesPanelInterface *panel = CurrentPropertiesPanel())
        panel->SetRotationCaption(shown);
    return shown;
}

QPointF BuildDimensionHelperLines(const QPointF &a, double angleA, const QPointF &b, double angleB,
                                  bool show)
{
    Q_UNUSED(show); // the helper lines are never shown
    const auto crossing = engine::IntersectLines(a, engine::PolarPoint(a, angleA, 1), b,
                                                 engine::PolarPoint(b, angleB, 1));
    return crossing ? *crossing : a;
}

int DrawRectangleOutline(double x1, double y1, double x2, double y2)
{
    return AddOutline(x1, y1, x2, y2);
}
