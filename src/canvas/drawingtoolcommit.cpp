// The drawing tools' figures: the first click, the commits of every tool, ending a figure or
// the tool, the live measurement captions, and the canvas slots the tools fill.
#include "canvas/canvasinput.h"
#include "canvas/canvasoverlay.h"
#include "canvas/canvasviews.h"
#include "canvas/dimstyles.h"
#include "canvas/drawingtooldefaults.h"
#include "canvas/drawingtoolgeometry.h"
#include "canvas/drawingtoolpreview.h"
#include "canvas/drawingtools.h"
#include "canvas/figureinprogress.h"
#include "canvas/figurerecords.h"
#include "canvas/mouseinfo.h"
#include "canvas/textboxes.h"
#include "canvas/textstyles.h"
#include "core/activitylog.h"
#include "core/frmcustomsymbolsize.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/messagebox.h"
#include "core/propertiespanelinterface.h"
#include "core/settings.h"
#include "core/textroutines.h"
#include "document/categorylayers.h"
#include "document/project.h"
#include "document/projectinfo.h"
#include "document/versioninfo.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/geometry.h"
#include "platform/engine/styles.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"

#include <cmath>

DrawingToolHookSlots &DrawingToolHooks()
{
    static DrawingToolHookSlots hooks;
    return hooks;
}

namespace {

engine::Document *ToolDocument()
{
    engine::DrawingView *view = CanvasView();
    return view ? &view->document() : nullptr;
}

bool IsWireTool(int32_t code)
{
    return code == CurvedWireTool || code == StraightWireTool || code == SweepingWireTool;
}

// Both halves of an undo step for one figure.
void RecordUndoStep(const QString &caption, int32_t kind, engine::Figure *figure)
{
    auto &add = DrawingToolHooks().AddUndoStep;
    if (!add)
        return;
    int32_t group = 0;
    add(caption, kind, figure, group);
    add(caption, kind, figure, group);
}

QString CreationCaption(int32_t code)
{
    switch (code) {
    case LineTool:
        return QStringLiteral("Line Creation");
    case PolylineTool:
        return QStringLiteral("Polyline Creation");
    case RectangleTool:
        return QStringLiteral("Rectangle Creation");
    case CircleTool:
        return QStringLiteral("Circle Creation");
    case EllipseTool:
        return QStringLiteral("Ellipse Creation");
    case ArcTool:
        return QStringLiteral("Arc Creation");
    case TextBoxTool:
        return QStringLiteral("Text Box Creation");
    case ImageBoxTool:
        return QStringLiteral("Image Box Creation");
    case DimensionTool:
        return QStringLiteral("Dimension Creation");
    case BoxTool:
        return QStringLiteral("Box Creation");
    case CurvedWireTool:
        return QStringLiteral("Curved Wire Creation");
    case StraightWireTool:
        return QStringLiteral("Straight Wire Creation");
    case SweepingWireTool:
        return QStringLiteral("Sweeping Wire Creation");
    case WallTool:
        return QStringLiteral("Add Stud Wall");
    default:
        return {};
    }
}

QString SegmentCaption(int32_t code)
{
    switch (code) {
    case PolylineTool:
        return QStringLiteral("Polyline Segment Creation");
    case CurvedWireTool:
        return QStringLiteral("Curved Wire Segment Creation");
    case StraightWireTool:
        return QStringLiteral("Straight Wire Segment Creation");
    default:
        return {};
    }
}

// The snap step of the tool and interact type, in degrees.
double SnapAngleFor(int32_t code, int32_t interactType)
{
    if (code == ScaleCalculatorTool)
        return 6;
    static const double steps[] = {90, 45, 30, 22.5, 15};
    const bool snaps = code == LineTool || code == PolylineTool || code == DimensionTool ||
                       code == CurvedWireTool || code == StraightWireTool || code == WallTool ||
                       code == DistanceTool || code == SymbolSizeTool;
    if (snaps && interactType >= 2 && interactType <= 6)
        return steps[interactType - 2];
    return 0;
}

// A figure with the document's current defaults (the tool's pen and fill) and active layer.
std::shared_ptr<engine::Figure> MakeFigure(engine::ObjectKind kind)
{
    engine::Document *document = ToolDocument();
    return std::shared_ptr<engine::Figure>(document ? document->CreateFigure(int(kind))
                                                    : engine::CreateFigure(kind));
}

double ScaleFactor()
{
    return CurrentProjectInfo().ScaleFactor;
}

// A length on paper as a length in the building; a project without a ratio scales nothing.
double Unscaled(double length)
{
    const double f = ScaleFactor();
    return f != 0 ? length / f : length;
}

void LogValue(const QString &name, const QString &value)
{
    LogLine(QStringLiteral("  - ") + name + QStringLiteral(": ") + value);
}

} // namespace

// The Label of a figure being drawn, with a wire tool's kind code (-12 to -14) read as the
// wire's (254): recording the first segment's undo step makes the drawn figure a wire for good,
// and it is still the figure the tool goes on with.
static QString DrawnFigureIdentity(QString label)
{
    const QString comma = QStringLiteral(",");
    const QString code = GetDelimitedField(label, 3, comma).trimmed();
    if (code == QLatin1String("-12") || code == QLatin1String("-13") ||
        code == QLatin1String("-14"))
        ReplaceDelimitedField(label, 3, QStringLiteral("254"), comma);
    return label;
}

engine::Figure *DrawingToolDocumentFigure()
{
    DrawingToolState &t = ActiveDrawingTool();
    engine::Document *document = ToolDocument();
    if (t.committedHandle.isEmpty() || !document || !t.previewFigure)
        return nullptr;
    // A handle alone could name another project's figure after Open or New.
    auto *figure =
        engine::figure_cast<engine::PolylineFigure>(document->FindFromHandle(t.committedHandle));
    if (!figure ||
        DrawnFigureIdentity(figure->Label()) != DrawnFigureIdentity(t.previewFigure->Label()) ||
        figure->vertexCount() < 2 || figure->vertex(figure->vertexCount() - 1) != t.lastVertex)
        return nullptr;
    return figure;
}

int32_t RecreateCanvasBackingBitmap(bool clearTool)
{
    DrawingToolState &t = ActiveDrawingTool();
    // The preview comes off the canvas before the figures it shows are let go.
    RemoveDrawingToolPreview();
    if (clearTool) {
        t.toolCode = 0;
        t.interactType = 0;
    }
    t.phase = 0;
    t.previewActive = 0;
    t.previewDrawn = 0;
    t.startPoint = t.currentPoint = t.endPoint = t.lastVertex = QPointF();
    t.radius = t.width = t.height = 0;
    t.snapAngle = 0;
    t.previewFigure.reset();
    t.wallRectangle.reset();
    t.wallDimension.reset();
    t.committedHandle.clear();
    FreeCanvasBackingBitmap();
    return 0;
}

bool InitializeDrawingTool(int32_t interactType, double x, double y, int32_t mainCategory,
                           int32_t subCategory, const QString &layerName)
{
    LogLine(QString());
    LogLine(QStringLiteral("Drawing Tool Initialize:"));
    LogValue(QStringLiteral("interact type"), QString::number(interactType));
    LogValue(QStringLiteral("main cat"), QString::number(mainCategory));
    LogValue(QStringLiteral("sub cat"), QString::number(subCategory));
    LogValue(QStringLiteral("layer name"), layerName);

    DrawingToolState &t = ActiveDrawingTool();
    RecreateCanvasBackingBitmap(false);
    engine::Document *document = ToolDocument();
    if (document)
        ApplyDrawingToolDefaults(*document);
    t.interactType = interactType;
    t.previewActive = 1;
    t.phase = 1;
    t.startPoint = QPointF(x, y);
    t.lastVertex = t.startPoint;
    t.lastCursorPoint = QPointF(-9999999, -9999999);
    ShowDrawingToolPrompt(t.toolCode);

    using K = engine::ObjectKind;
    const int32_t code = t.toolCode;
    switch (code) {
    case LineTool:
        t.previewFigure = MakeFigure(K::Line);
        break;
    case PolylineTool:
    case CurvedWireTool:
    case StraightWireTool:
        t.previewFigure = MakeFigure(K::Polyline);
        break;
    case ArcTool:
    case SweepingWireTool: {
        t.previewFigure = MakeFigure(K::Polyline);
        auto *p = engine::figure_cast<engine::PolylineFigure>(t.previewFigure.get());
        p->appendVertex({0, 0});
        p->appendVertex({0, 0});
        break;
    }
    case RectangleTool:
    case TextBoxTool:
    case BoxTool:
    case AreaTool:
        t.previewFigure = MakeFigure(K::Rect);
        break;
    case CircleTool:
        t.previewFigure = MakeFigure(K::Circle);
        break;
    case EllipseTool:
        t.previewFigure = MakeFigure(K::Ellipse);
        break;
    case ImageBoxTool: {
        t.previewFigure = MakeFigure(K::Image);
        auto *image = engine::figure_cast<engine::ImageFigure>(t.previewFigure.get());
        image->setImageFileName(QStringLiteral("No Image Selected"));
        break;
    }
    case DimensionTool:
    case ScaleCalculatorTool:
    case DistanceTool:
    case SymbolSizeTool: {
        CreateBackingBitmap();
        SaveCanvasToBackingBitmap();
        t.previewFigure = MakeFigure(K::Dimension);
        auto *d = engine::figure_cast<engine::DimensionFigure>(t.previewFigure.get());
        if (code == DimensionTool) {
            d->setStyleName(t.dimStyle ? t.dimStyle->name() : QStringLiteral("Standard"));
            d->setRotation(t.dimensionRotation);
        } else {
            // The measuring tools draw with a colour of their own on the preview only: the
            // document's "Standard" style, its saved bytes and modified flag stay as they were.
            d->setStyleName(QStringLiteral("Standard"));
        }
        break;
    }
    case WallTool:
        CreateBackingBitmap();
        SaveCanvasToBackingBitmap();
        t.previewFigure = MakeFigure(K::Line);
        t.wallRectangle = MakeFigure(K::Rect);
        t.wallRectangle->setFillMode(engine::FillModes::Solid);
        t.wallDimension = MakeFigure(K::Dimension);
        engine::figure_cast<engine::DimensionFigure>(t.wallDimension.get())
            ->setStyleName(t.dimStyle ? t.dimStyle->name() : QStringLiteral("Standard"));
        break;
    default:
        // The label tool (and no tool) makes no figure: the click only starts phase 1.
        LogLine(QStringLiteral("Exit drawing tool initialize"));
        return false;
    }
    t.snapAngle = SnapAngleFor(code, interactType);

    DrawnFigureLabel values;
    values.MainCategory = mainCategory;
    values.SubCategory = subCategory;
    values.ToolCode = code;
    values.InteractType = code == WallTool ? 1 : interactType;
    values.ScaleReference =
        code == CurvedWireTool || code == StraightWireTool ? 1 : t.scaleReference;
    values.HatchScalePercent = t.hatchScalePercent;
    if (DrawingToolHooks().SymbolLibraryText)
        values.LibraryText = DrawingToolHooks().SymbolLibraryText().trimmed();
    values.NodeText = DrawingToolHooks().SelectedTreeNodeText
                          ? DrawingToolHooks().SelectedTreeNodeText().trimmed()
                          : QString();
    const QString label = BuildDrawnFigureLabel(values);
    engine::Figure &f = *t.previewFigure;
    f.setLabel(label);
    f.setUrl(BuildDrawnFigureUrl());
    if (!layerName.isEmpty())
        f.setLayerName(layerName);
    if (code == WallTool) {
        t.wallRectangle->setLabel(label);
        SetLabelField(*t.wallRectangle, 3, QStringLiteral("1"));
        SetLabelField(*t.wallRectangle, 4, QStringLiteral("1"));
        SetLabelField(*t.wallRectangle, 6, QStringLiteral("0"));
        SetLabelField(*t.wallRectangle, 13, QStringLiteral("Stud Wall"));
        SetLabelField(*t.wallRectangle, 14, QStringLiteral("Walls"));
        SetLabelField(*t.wallRectangle, 18, QStringLiteral("0"));
        t.wallDimension->setLabel(label);
        SetLabelField(*t.wallDimension, 3, QStringLiteral("-10"));
        SetLabelField(*t.wallDimension, 12, QStringLiteral("1"));
        for (engine::Figure *part : {t.wallRectangle.get(), t.wallDimension.get()}) {
            part->setUrl(BuildDrawnFigureUrl());
            part->setLayerName(layerName);
        }
    }
    LogLine(QStringLiteral("Exit drawing tool initialize"));
    return true;
}

QString EnsureDrawingToolDimStyle(engine::Document &document)
{
    DrawingToolState &t = ActiveDrawingTool();
    if (!t.dimStyle)
        return QStringLiteral("Standard");
    RegisterDrawingToolStyles(document);
    QString name = FindMatchingDimStyle(document, t.dimStyle.get());
    if (name.isEmpty()) {
        engine::DimStyle copy(NewDimStyleName(document));
        copy.copyValuesFrom(*t.dimStyle);
        AddDimStyle(document, copy);
        name = copy.name();
    }
    return name;
}

void RegisterDrawingToolStyles(engine::Document &document)
{
    const bool modified = document.modified();
    if (!document.TextStyles().FindName(QStringLiteral("STANDARD")))
        document.TextStyles().Add(QStringLiteral("STANDARD"));
    if (!document.DimStyles().FindName(QStringLiteral("Standard")))
        document.DimStyles().Add(QStringLiteral("Standard"));
    const DrawingToolState &t = ActiveDrawingTool();
    for (const auto &style : {t.textStyle, t.dimTextStyle})
        if (style && !document.TextStyles().FindName(style->name()))
            AddTextStyleToDocument(document, *style);
    if (t.dimStyle && t.dimTextStyle)
        t.dimStyle->setTextStyleName(t.dimTextStyle->name());
    document.setModified(modified);
}

namespace {

// The Label direction field: the angle from the start point to `p`, in radians.
void WriteDirection(engine::Figure &f, const QPointF &from, const QPointF &to)
{
    SetLabelField(f, 9, engine::GetAngle(from, to));
}

engine::Figure *AddToDocument(engine::Document &document, const engine::Figure &figure)
{
    return document.AddFigure(figure.Copy());
}

// The scale ratio the calculator offers for a measured length; 0 when none.
int32_t OfferedScaleRatio(double measured)
{
    if (!(measured > 0))
        return 0;
    const double n = std::nearbyint(Settings().ScaleRatioCalculatorDistance / measured);
    return n >= 1 && n <= 9999 ? int32_t(n) : 0;
}

void FinishCommit(engine::Document &document)
{
    FreeCanvasBackingBitmap();
    Q_UNUSED(document);
    if (engine::DrawingView *view = CanvasView()) {
        view->Redraw();
        const CrosshairState &c = CrosshairCursor();
        if (c.drawn)
            DrawCrosshairMarker(c.x, c.y, true);
    }
}

void CommitSegment(engine::Document &document, DrawingToolState &t)
{
    const int32_t code = t.toolCode;
    engine::PolylineFigure *polyline = nullptr;
    if (t.phase == 1) {
        auto *p = engine::figure_cast<engine::PolylineFigure>(t.previewFigure.get());
        p->setVertexList(std::vector<engine::PolyVertex>{});
        p->appendVertex(t.startPoint);
        p->appendVertex(t.endPoint);
        if (code != PolylineTool)
            p->setFillMode(engine::FillModes::None);
        p->setPenColor(engine::FigureColor::fromIndex(t.penColor));
        polyline = engine::figure_cast<engine::PolylineFigure>(AddToDocument(document, *p));
        t.committedHandle = polyline->handle();
        t.phase = 2;
        RecordUndoStep(CreationCaption(code), 1, polyline);
    } else {
        polyline = engine::figure_cast<engine::PolylineFigure>(DrawingToolDocumentFigure());
        if (!polyline) {
            // The figure went (undo, delete, another project): nothing to add a segment to.
            RecreateCanvasBackingBitmap(false);
            return;
        }
        int32_t group = 0;
        auto &add = DrawingToolHooks().AddUndoStep;
        if (add)
            add(SegmentCaption(code), 0, polyline, group);
        polyline->appendVertex(t.endPoint);
        if (add)
            add(SegmentCaption(code), 0, polyline, group);
    }
    t.lastVertex = polyline->vertex(polyline->vertexCount() - 1);
    RemoveDrawingToolPreview();
    if (engine::DrawingView *view = CanvasView())
        view->Refresh();
}

void CommitWall(engine::Document &document, DrawingToolState &t)
{
    FreeCanvasBackingBitmap();
    auto *rect = engine::figure_cast<engine::RectFigure>(t.wallRectangle.get());
    const double a = engine::GetAngle(t.startPoint, t.currentPoint);
    if (Settings().LineWallAlignment == 1) {
        const double h = std::fabs(rect->height());
        rect->setInsertionPoint(engine::PolarPoint(rect->InsertionPoint(), a + 1.5 * M_PI, h));
        rect->setHeight(h);
    }
    SetLabelField(*rect, 9, a);
    SetLabelField(*rect, 11, Unscaled(rect->height()));
    SetLabelField(*rect, 12, Unscaled(rect->width()));
    const bool filled = VersionInfoGlobals().WallFillType != 0;
    auto outline = ConvertRectToPolyline(*rect, filled, GetCategoryLayerName(1, 1));
    engine::Figure *added = document.AddFigure(std::move(outline));
    RecordUndoStep(CreationCaption(WallTool), 1, added);
    if (t.includeWallDimension == 1 && t.wallDimension) {
        engine::Figure &d = *t.wallDimension;
        WriteDirection(d, t.startPoint, t.currentPoint);
        engine::figure_cast<engine::DimensionFigure>(&d)->setStyleName(
            EnsureDrawingToolDimStyle(document));
        d.setHighLight(engine::DisplayState::Drawn);
        engine::Figure *dim = AddToDocument(document, d);
        RecordUndoStep(CreationCaption(DimensionTool), 1, dim);
    }
}

} // namespace

void CommitDrawingToolClick(double x, double y)
{
    Q_UNUSED(x);
    Q_UNUSED(y);
    DrawingToolState &t = ActiveDrawingTool();
    engine::Document *document = ToolDocument();
    if (!document)
        return;
    ApplyDrawingToolDefaults(*document);
    // A click before the mouse moved, or back where the figure (or a polyline's segment)
    // starts, adds nothing; a polyline may still close on its first point.
    if (t.lastCursorPoint == QPointF(-9999999, -9999999))
        return;
    if (t.phase == 2 ? t.endPoint == t.lastVertex : t.lastCursorPoint == t.startPoint)
        return;
    const int32_t code = t.toolCode;
    if (!t.previewFigure) {
        if (code == LabelTool)
            RecreateCanvasBackingBitmap(false);
        return;
    }
    // The preview comes off first; what is committed is drawn by the document.
    UpdateDrawingToolPreview(code, t.interactType, t.lastCursorPoint.x(), t.lastCursorPoint.y(),
                             true);
    engine::Figure &f = *t.previewFigure;
    const engine::FigureColor pen = engine::FigureColor::fromIndex(t.penColor);
    engine::Figure *added = nullptr;
    switch (code) {
    case LineTool:
        WriteDirection(f, t.startPoint, t.currentPoint);
        f.setPenColor(pen);
        added = AddToDocument(*document, f);
        break;
    case PolylineTool:
    case CurvedWireTool:
    case StraightWireTool:
        CommitSegment(*document, t);
        ShowDrawingToolPrompt(t.toolCode);
        return;
    case ArcTool:
    case SweepingWireTool: {
        auto *p = engine::figure_cast<engine::PolylineFigure>(&f);
        WriteDirection(f, t.startPoint, code == ArcTool ? t.endPoint : t.currentPoint);
        if (code == SweepingWireTool) {
            const int32_t sub = DrawingToolHooks().SelectedTreeSubCategory
                                    ? DrawingToolHooks().SelectedTreeSubCategory()
                                    : CurrentTreeSelection().SubCategory;
            SetLabelField(f, 2, QString::number(sub));
            SetLabelField(f, 3, QStringLiteral("254"));
        }
        p->setVertex(0, t.startPoint);
        p->setVertex(1, t.endPoint);
        p->SetBulge(0, code == ArcTool ? t.arcBulge : t.wireBulge);
        f.setPenColor(pen);
        f.setFillMode(engine::FillModes::None);
        added = AddToDocument(*document, f);
        if (code == SweepingWireTool)
            CallHook(DrawingToolHooks().CountSweepingWire, *document, added);
        break;
    }
    case CircleTool:
    case EllipseTool:
        f.setPenColor(pen);
        added = AddToDocument(*document, f);
        break;
    case RectangleTool:
    case BoxTool:
        NormalizeRect(&f);
        f.setPenColor(pen);
        f.setFillColor(engine::FigureColor::fromIndex(t.fillColor));
        added = AddToDocument(*document, f);
        break;
    case ImageBoxTool: {
        f.setPenColor(engine::FigureColor::fromIndex(180));
        engine::figure_cast<engine::ImageFigure>(&f)->setDisplay(9);
        added = AddToDocument(*document, f);
        break;
    }
    case DimensionTool: {
        auto *d = engine::figure_cast<engine::DimensionFigure>(&f);
        if (d->DimType() == 1) {
            QPointF to = t.currentPoint;
            if (t.snapAngle > 0)
                to = ConstrainDrawingPoint(t.startPoint, to, t.snapAngle);
            WriteDirection(f, t.startPoint, to);
        }
        d->setStyleName(EnsureDrawingToolDimStyle(*document));
        f.setPenColor(pen);
        added = AddToDocument(*document, f);
        break;
    }
    case TextBoxTool: {
        auto frame = f.Copy();
        std::unique_ptr<engine::RectFigure> rect(
            engine::figure_cast<engine::RectFigure>(frame.release()));
        NormalizeRect(rect.get());
        rect->setPenColor(pen);
        QString text = DrawingToolHooks().TextInput ? DrawingToolHooks().TextInput() : QString();
        engine::Figure *primary = CreateTextBoxParts(*document, std::move(rect), t, text);
        if (primary) {
            LayoutTextBox(*document, primary, false);
            RecordUndoStep(CreationCaption(code), 1, primary);
        }
        break;
    }
    case WallTool:
        CommitWall(*document, t);
        break;
    case ScaleCalculatorTool: {
        const auto *d = engine::figure_cast<engine::DimensionFigure>(&f);
        if (const int32_t n = OfferedScaleRatio(d->DimLength())) {
            CanvasEventBusy() = true;
            const QString question =
                QStringLiteral("Would you like to change the project's scale ratio value to 1:") +
                QString::number(n) + QStringLiteral("?");
            const QString title = QStringLiteral("Change Scale Ratio Value");
            const bool yes = DrawingToolHooks().AskYesNo
                                 ? DrawingToolHooks().AskYesNo(question, title)
                                 : ShowMessage(question, MsgFlags::YesNo | MsgFlags::Question,
                                               title) == MsgResult::Yes;
            if (yes)
                CallHook(DrawingToolHooks().ApplyScaleRatio, n);
            CanvasEventBusy() = false;
        }
        SetScaleRatioCalculatorCaption(false);
        break;
    }
    case SymbolSizeTool: {
        const double length = Unscaled(engine::Distance(t.startPoint, t.currentPoint));
        const QPointF start = t.startPoint;
        RecreateCanvasBackingBitmap(true);
        CallHook(DrawingToolHooks().DynamicSymbolSizeMeasured, start, length);
        return;
    }
    default: // the measurements add nothing
        break;
    }
    if (added && code != WallTool)
        RecordUndoStep(CreationCaption(code), 1, added);
    FinishCommit(*document);

    switch (code) {
    case WallTool: {
        const QPointF from = t.currentPoint;
        int32_t interact = t.interactType;
        if (DrawingToolHooks().SymbolPlacementInteractType)
            if (const int32_t chosen = DrawingToolHooks().SymbolPlacementInteractType(); chosen > 0)
                interact = chosen;
        InitializeDrawingTool(interact, from.x(), from.y(), 1, 1, GetCategoryLayerName(1, 1));
        break;
    }
    case ScaleCalculatorTool:
        EndCurrentTool(true);
        break;
    case DistanceTool:
    case AreaTool:
        EndCurrentTool(false);
        break;
    default:
        RecreateCanvasBackingBitmap(false);
        break;
    }
    if (ActiveDrawingTool().toolCode != 0)
        ShowDrawingToolPrompt(ActiveDrawingTool().toolCode);
}

void FinishDrawingToolFigure()
{
    DrawingToolState &t = ActiveDrawingTool();
    const int32_t code = t.toolCode;
    // The measurements restart here like the other tools; a right click ends them.
    if (code == 0 || t.phase == 0)
        return;
    UpdateDrawingToolPreview(code, t.interactType, t.lastCursorPoint.x(), t.lastCursorPoint.y(),
                             true);
    if (code == PolylineTool) {
        CallHook(DrawingToolHooks().SetRotationCaption, 0.0);
        ShowMeasurementCaption(0, 0, true, 1, 0, 0);
        ShowMeasurementCaption(1, 0, true, 1, 0, 0);
    }
    if (IsWireTool(code) && t.phase == 2)
        if (engine::Figure *wire = DrawingToolDocumentFigure())
            if (engine::Document *document = ToolDocument())
                CallHook(DrawingToolHooks().FinishWireFigure, *document, wire, code);
    RecreateCanvasBackingBitmap(false);
    DrawingToolStatusText().clear();
    CallHook(DrawingToolHooks().ShowStatusText, QString());
    ShowDrawingToolPrompt(code);
    ResetToolCaptions(code);
    if (engine::DrawingView *view = CanvasView())
        view->Redraw();
}

void EndCurrentTool(bool resetPanel)
{
    DrawingToolTipState() = 0;
    DrawingToolStatusText().clear();
    CallHook(DrawingToolHooks().ShowStatusText, QString());
    CallHook(DrawingToolHooks().RemoveSymbolCursor);
    RecreateCanvasBackingBitmap(true);
    CallHook(DrawingToolHooks().ResetSelectionProperties, 0);
    SetScaleRatioCalculatorCaption(false);
    CallHook(DrawingToolHooks().DisableCopyCommand);
    if (resetPanel)
        CallHook(DrawingToolHooks().SetupPropertiesFromTreeNode);
    EraseCrosshairMarker(false);
    if (engine::DrawingView *view = CanvasView())
        view->Redraw();
    HideMouseInfoBox();
}

void ResetToolCaptions(int32_t toolCode)
{
    switch (toolCode) {
    case LineTool:
        CallHook(DrawingToolHooks().SetRotationCaption, 0.0);
        ShowMeasurementCaption(0, 0, true, 1, 0, 0);
        break;
    case CircleTool:
    case BoxTool:
        ShowMeasurementCaption(0, 0, true, 1, 0, 0);
        break;
    case RectangleTool:
        ShowMeasurementCaption(0, 0, true, 1, 0, 0);
        ShowMeasurementCaption(1, 0, true, 1, 0, 0);
        break;
    default:
        break;
    }
}

void ShowMeasurementCaption(int32_t index, double value, bool formatAsLength, int32_t conversion,
                            int32_t kind, double secondValue)
{
    LengthTextSettings settings = ProjectLengthSettings(CurrentProjectInfo());
    const QString text = MeasurementCaptionText(value, formatAsLength, conversion, kind,
                                                secondValue, settings, GETFORMATEDTEXTFROMINCHES);
    if (PropertiesPanelInterface *panel = CurrentPropertiesPanel())
        panel->SetPropertiesLabelText(index, text);
}

QString &DrawingToolStatusText()
{
    static QString text;
    return text;
}

void WallLengthDialog()
{
    DrawingToolState &t = ActiveDrawingTool();
    auto *rect = engine::figure_cast<engine::RectFigure>(t.wallRectangle.get());
    if (t.toolCode != WallTool || t.phase != 1 || !rect)
        return;
    // No preview drawing while the dialog is open.
    const int32_t active = t.previewActive;
    t.previewActive = 0;
    const double current = Unscaled(rect->width());
    double length = 0;
    if (DrawingToolHooks().AskWallLength) {
        length = DrawingToolHooks().AskWallLength(current);
    } else {
        frmCustomSymbolSize dialog;
        dialog.Setup(3, 1, 1, 1, false, current, 0, 0, 6, 1200, 0, 0, QString(), QString(), 0,
                     QStringLiteral(" Custom Size"));
        if (dialog.exec() == QDialog::Accepted && !dialog.PRV_Canceled &&
            dialog.PRV_ReturnValue0 != -999999)
            length = dialog.PRV_ReturnValue0;
    }
    t.previewActive = active;
    if (!(length > 0))
        return;
    const double factor = ScaleFactor() != 0 ? ScaleFactor() : 1;
    const QPointF end = engine::PolarPoint(
        t.startPoint, engine::GetAngle(t.startPoint, t.currentPoint), length * factor);
    UpdateDrawingToolPreview(WallTool, 1, end.x(), end.y(), false);
    CommitDrawingToolClick(end.x(), end.y());
    ShowMeasurementCaption(1, length, true, 0, 0, 0);
}
