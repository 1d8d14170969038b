// The active drawing tool's events: the first click, the commit, ending a figure or the tool,
// each handed to the tool's class with the canvas's context; the live measurement captions;
// and the canvas slots the tools fill.
#include "canvas/canvasinput.h"
#include "canvas/canvasoverlay.h"
#include "canvas/canvasviews.h"
#include "canvas/dimstyles.h"
#include "canvas/drawingtool.h"
#include "canvas/drawingtooldefaults.h"
#include "canvas/drawingtoolgeometry.h"
#include "canvas/drawingtoolpreview.h"
#include "canvas/drawingtools.h"
#include "canvas/drawingtoolsupport.h"
#include "canvas/figureinprogress.h"
#include "canvas/figurerecords.h"
#include "canvas/mouseinfo.h"
#include "canvas/textboxes.h"
#include "canvas/textstyles.h"
#include "core/activitylog.h"
#include "core/commandids.h"
#include "core/frmcustomsymbolsize.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/mainwindowinterface.h"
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

// One set of slots, made on first use and shared by every caller, so whatever the tools or the
// canvas put into it is what every other caller reads.
DrawingToolSlots &DrawingToolSeam()
{
    static DrawingToolSlots hooks;
    return hooks;
}

// --- What the tool classes share --------------------------------------------------------------

namespace drawingtool {

std::shared_ptr<engine::Figure> MakeFigure(const DrawingToolContext &ctx, engine::ObjectKind kind)
{
    // With a document the figure comes from the document's own CreateFigure, with the kind passed
    // as an int; without one it comes from engine::CreateFigure. Either way the shared_ptr takes
    // the raw pointer it is given.
    return std::shared_ptr<engine::Figure>(ctx.document ? ctx.document->CreateFigure(int(kind))
                                                        : engine::CreateFigure(kind));
}

engine::Figure *AddToDocument(engine::Document &document, const engine::Figure &figure)
{
    // The document gets what figure.Copy() returns, not the figure passed in, so a preview kept by
    // the tool stays the tool's; the return is the document's figure.
    return document.AddFigure(figure.Copy());
}

void WriteDirection(engine::Figure &f, const QPointF &from, const QPointF &to)
{
    // Stores the angle of the line from `from` to `to` in the label's Angle field.
    SetLabelField(f, LabelField::Angle, engine::GetAngle(from, to));
}

bool TakeOffPreview(DrawingToolState &t)
{
    // With no preview figure there is nothing to take off, and callers such as Click stop there.
    // Otherwise the preview is updated at the last cursor point with `true` before returning.
    if (!t.previewFigure)
        return false;
    UpdateDrawingToolPreview(t.toolCode, t.interactType, t.lastCursorPoint.x(),
                             t.lastCursorPoint.y(), true);
    return true;
}

void FinishCommit(const DrawingToolContext &ctx)
{
    // The backing bitmap is let go before the redraw. The crosshair marker is drawn again
    // afterwards, and only if it was showing.
    FreeCanvasBackingBitmap();
    if (ctx.view) {
        ctx.view->Redraw();
        const CrosshairState &c = CrosshairCursor();
        if (c.drawn)
            DrawCrosshairMarker(c.x, c.y, true);
    }
}

double ScaleFactor()
{
    return CurrentProjectInfo().ScaleFactor;
}

double Unscaled(double length)
{
    const double f = ScaleFactor();
    // A scale factor of 0 means no scale ratio, so the length is returned as it is; with a factor
    // of 48, a length of 96 gives 2.
    return f != 0 ? length / f : length;
}

void ShowStatus(const QString &text)
{
    // The text is also kept in the shared status string, so code reading DrawingToolStatusText
    // sees what is shown.
    DrawingToolStatusText() = text;
    ShowToolStatusText(text);
}

} // namespace drawingtool

using namespace drawingtool;

namespace {

// The program's undo history, reached through the tools' slot.
class HistoryUndo : public DrawingToolUndo
{
public:
    void Record(const QString &caption, int32_t kind, engine::Figure *figure,
                int32_t &groupId) override
    {
        // `groupId` is passed on by reference, so a value the slot writes reaches the caller.
        CallHook(DrawingToolSeam().AddUndoStep, caption, kind, figure, groupId);
    }
};

void LogValue(const QString &name, const QString &value)
{
    // Writes an indented line such as "  - main cat: 3".
    LogLine(QStringLiteral("  - ") + name + QStringLiteral(": ") + value);
}

} // namespace

void DrawingToolContext::RecordCreation(const QString &caption, engine::Figure *figure) const
{
    // Without an undo history no step is recorded. `group` starts at 0 and is passed by reference
    // to both calls, so the second Record sees whatever the first one wrote into it.
    if (!undo)
        return;
    int32_t group = 0;
    undo->Record(caption, 1, figure, group);
    undo->Record(caption, 1, figure, group);
}

DrawingToolContext CanvasDrawingToolContext()
{
    // One history object, shared by every context made here. The document is null when there is no
    // canvas view, and callers such as CommitDrawingToolClick check it.
    static HistoryUndo history;
    engine::DrawingView *view = CanvasView();
    return DrawingToolContext{view ? &view->document() : nullptr, view, &history,
                              ActiveDrawingTool()};
}

void ShowToolStatusText(const QString &text)
{
    // Goes to status pane 3; nothing happens when there is no main window.
    if (MainWindowInterface *window = CurrentMainWindow())
        window->SetStatusText(3, text, false);
}

// --- The default steps of a tool ------------------------------------------------------------

double DrawingTool::SnapAngle(int32_t) const
{
    // No snap by default; InitializeDrawingTool stores this in the state's snapAngle.
    return 0;
}

void DrawingTool::Describe(DrawnFigureLabel &) const {}

void DrawingTool::Labelled(DrawingToolContext &ctx, const QString &label,
                           const QString &layerName) const
{
    // Requires a preview figure. InitializeDrawingTool calls this only after the tool's Begin
    // returned true.
    engine::Figure &f = *ctx.state.previewFigure;
    f.setLabel(label);
    f.setUrl(BuildDrawnFigureUrl());
    if (!layerName.isEmpty())
        f.setLayerName(layerName);
}

void DrawingTool::Readout(DrawingToolContext &) const {}

void DrawingTool::Click(DrawingToolContext &ctx) const
{
    DrawingToolState &t = ctx.state;
    // The preview comes off first; what is committed is drawn by the document.
    if (!TakeOffPreview(t))
        return;
    if (engine::Figure *added = Commit(ctx))
        ctx.RecordCreation(CreationCaption(), added);
    // The order is: preview off, figure committed, undo step recorded, canvas redrawn, then End
    // resets the figure's state.
    FinishCommit(ctx);
    End(ctx);
    // The default End keeps the tool code, so the prompt for the next figure appears. A tool whose
    // End clears the code gets no prompt.
    if (t.toolCode != 0)
        ShowDrawingToolPrompt(t.toolCode);
}

engine::Figure *DrawingTool::Commit(DrawingToolContext &) const
{
    return nullptr; // the measurements add nothing
}

void DrawingTool::Finish(DrawingToolContext &) const {}

void DrawingTool::End(DrawingToolContext &) const
{
    // Resets the figure in progress but keeps the tool, because `false` leaves toolCode and
    // interactType as they were.
    RecreateCanvasBackingBitmap(false);
}

QString DrawingTool::PanelTitle(int32_t) const
{
    return {};
}

int32_t *DrawingTool::PanelColor(DrawingToolState &state, int32_t row) const
{
    // Rows 0 to 2 are the pen, fill and fill background colours; see ToolStyleColor.
    return ToolStyleColor(state, row);
}

int32_t *ToolStyleColor(DrawingToolState &state, int32_t row)
{
    // The result points into the state, so the panel edits the tool's colour in place. Any other
    // row gives null.
    switch (row) {
    case 0:
        return &state.penColor;
    case 1:
        return &state.fillColor;
    case 2:
        return &state.fillBkColor;
    default:
        return nullptr;
    }
}

void DrawingTool::PanelColorChanged(DrawingToolState &, int32_t) const {}

engine::Figure *DrawingTool::PanelDimension(DrawingToolState &state) const
{
    // Null when no figure is being drawn.
    return state.previewFigure.get();
}

bool DrawingTool::PreviewTurns(int32_t) const
{
    return false;
}

double *DrawingTool::PanelBulge(DrawingToolState &) const
{
    return nullptr;
}

const DrawingTool *ActiveTool()
{
    // Looks up the tool registered for the active code; a code of 0 means no tool (see
    // DrawingToolActive).
    return FindDrawingTool(ActiveDrawingTool().toolCode);
}

bool DrawingToolActive()
{
    return ActiveDrawingTool().toolCode != 0;
}

// --- The active tool's events ---------------------------------------------------------------

// The Label of a figure being drawn, with a wire tool's kind code (-12 to -14) read as the
// wire's (254): recording the first segment's undo step makes the drawn figure a wire for good,
// and it is still the figure the tool goes on with.
static QString DrawnFigureIdentity(QString label)
{
    // The label is taken by value, so the caller's string is left as it was; only wire-tool labels
    // are rewritten.
    if (IsWireToolLabel(label))
        ReplaceDelimitedField(label, LabelField::KindCode, QString::number(KindCode::Wire),
                              LabelDelimiter);
    return label;
}

engine::Figure *DrawingToolDocumentFigure()
{
    DrawingToolState &t = ActiveDrawingTool();
    engine::Document *document = CanvasView() ? &CanvasView()->document() : nullptr;
    // Null unless a figure was committed, a canvas document exists and a figure is still being
    // drawn.
    if (t.committedHandle.isEmpty() || !document || !t.previewFigure)
        return nullptr;
    // A handle alone could name another project's figure after Open or New.
    auto *figure =
        engine::figure_cast<engine::PolylineFigure>(document->FindFromHandle(t.committedHandle));
    // The found figure must be a polyline whose label matches the preview's label, with wire kind
    // codes read alike. It must also have at least two vertices and end at the tool's last vertex;
    // a figure edited or replaced since the commit fails one of these tests.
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
    // Every per-figure value goes back to its empty start: phase 0, no preview, zero points and
    // sizes, and no committed handle. Only `clearTool` also drops the tool itself.
    t.phase = 0;
    t.previewActive = 0;
    t.previewDrawn = 0;
    t.startPoint = t.currentPoint = t.endPoint = t.lastVertex = QPointF();
    t.radius = t.width = t.height = 0;
    t.snapAngle = 0;
    t.wirePenColor = -2;
    t.previewFigure.reset();
    t.wallRectangle.reset();
    t.wallDimension.reset();
    t.committedHandle.clear();
    // The bitmap is freed last, after the state no longer refers to any preview. The function
    // always returns 0.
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

    DrawingToolContext ctx = CanvasDrawingToolContext();
    DrawingToolState &t = ctx.state;
    // Starts from a clean figure state while keeping the tool. The document's defaults are set
    // before Begin, so a preview made there is drawn with the tool's pen and fill.
    RecreateCanvasBackingBitmap(false);
    if (ctx.document)
        ApplyDrawingToolDefaults(*ctx.document);
    t.interactType = interactType;
    t.previewActive = 1;
    t.phase = 1;
    t.startPoint = QPointF(x, y);
    t.lastVertex = t.startPoint;
    // NoCursor marks "no move since the first click"; CommitDrawingToolClick ignores clicks until
    // the cursor has moved.
    t.lastCursorPoint = NoCursor;
    ShowDrawingToolPrompt(t.toolCode);

    // The label tool (and no tool) makes no figure: the click only starts phase 1.
    const DrawingTool *tool = FindDrawingTool(t.toolCode);
    // Returning false leaves phase 1 and the start point set, so a tool that makes no figure still
    // has its first click recorded.
    if (!tool || !tool->Begin(ctx)) {
        LogLine(QStringLiteral("Exit drawing tool initialize"));
        return false;
    }
    t.snapAngle = tool->SnapAngle(interactType);

    // The label collects the categories, tool, scale values, the symbol library text (when that
    // slot is filled) and the selected tree node text. Describe then adds the tool's own fields,
    // and Labelled writes the result onto the preview.
    DrawnFigureLabel values;
    values.MainCategory = mainCategory;
    values.SubCategory = subCategory;
    values.ToolCode = t.toolCode;
    values.InteractType = interactType;
    values.ScaleReference = t.scaleReference;
    values.HatchScalePercent = t.hatchScalePercent;
    if (DrawingToolSeam().SymbolLibraryText)
        values.LibraryText = DrawingToolSeam().SymbolLibraryText().trimmed();
    if (const MainWindowInterface *window = CurrentMainWindow())
        values.NodeText = window->SelectedTreeNodeText().trimmed();
    tool->Describe(values);
    tool->Labelled(ctx, BuildDrawnFigureLabel(values), layerName);
    LogLine(QStringLiteral("Exit drawing tool initialize"));
    return true;
}

QString EnsureDrawingToolDimStyle(engine::Document &document)
{
    DrawingToolState &t = ActiveDrawingTool();
    // With no tool dimension style, the document's "Standard" style is used.
    if (!t.dimStyle)
        return QStringLiteral("Standard");
    RegisterDrawingToolStyles(document);
    QString name = FindMatchingDimStyle(document, t.dimStyle.get());
    // When no style in the document matches, a copy of the tool's style is added under a new name,
    // and that name is returned.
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
    // The document's modified flag is restored at the end, so adding styles alone does not mark it
    // changed.
    const bool modified = document.modified();
    if (!document.TextStyles().FindName(QStringLiteral("STANDARD")))
        document.TextStyles().Add(QStringLiteral("STANDARD"));
    if (!document.DimStyles().FindName(QStringLiteral("Standard")))
        document.DimStyles().Add(QStringLiteral("Standard"));
    const DrawingToolState &t = ActiveDrawingTool();
    // Each tool text style is added only when no style of that name exists yet, so a style already
    // in the document keeps its values.
    for (const auto &style : {t.textStyle, t.dimTextStyle})
        if (style && !document.TextStyles().FindName(style->name()))
            AddTextStyleToDocument(document, *style);
    // `t` is const, but the dimension style is reached through a shared pointer. Its text style
    // name is set on the shared object itself.
    if (t.dimStyle && t.dimTextStyle)
        t.dimStyle->setTextStyleName(t.dimTextStyle->name());
    document.setModified(modified);
}

void CommitDrawingToolClick(double x, double y)
{
    // The commit uses the points kept in the tool state, not the click's coordinates.
    Q_UNUSED(x);
    Q_UNUSED(y);
    DrawingToolContext ctx = CanvasDrawingToolContext();
    DrawingToolState &t = ctx.state;
    if (!ctx.document)
        return;
    ApplyDrawingToolDefaults(*ctx.document);
    // A click before the mouse moved, or back where the figure (or a polyline's segment)
    // starts, adds nothing; a polyline may still close on its first point.
    if (t.lastCursorPoint == NoCursor)
        return;
    // In phase 2 a click is compared with the last vertex, otherwise with the start point. For
    // example, a polyline clicked again on its last vertex would add a zero-length segment, so the
    // click is ignored.
    if (t.phase == 2 ? t.endPoint == t.lastVertex : t.lastCursorPoint == t.startPoint)
        return;
    if (const DrawingTool *tool = FindDrawingTool(t.toolCode))
        tool->Click(ctx);
}

void FinishDrawingToolFigure()
{
    DrawingToolState &t = ActiveDrawingTool();
    const int32_t code = t.toolCode;
    // The measurements restart here like the other tools; a right click ends them.
    if (code == 0 || t.phase == 0)
        return;
    // The preview is updated at the last cursor point with `true` before Finish runs, as Click
    // does before Commit.
    UpdateDrawingToolPreview(code, t.interactType, t.lastCursorPoint.x(), t.lastCursorPoint.y(),
                             true);
    if (const DrawingTool *tool = FindDrawingTool(code)) {
        DrawingToolContext ctx = CanvasDrawingToolContext();
        tool->Finish(ctx);
    }
    // The reset runs after Finish, so the tool still sees the figure's state. The code was read
    // beforehand for the prompt and caption resets that follow.
    RecreateCanvasBackingBitmap(false);
    DrawingToolStatusText().clear();
    ShowToolStatusText(QString());
    ShowDrawingToolPrompt(code);
    ResetToolCaptions(code);
    if (engine::DrawingView *view = CanvasView())
        view->Redraw();
}

void EndCurrentTool(bool resetPanel)
{
    DrawingToolTipState() = 0;
    DrawingToolStatusText().clear();
    ShowToolStatusText(QString());
    CallHook(DrawingToolSeam().RemoveSymbolCursor);
    // `true` clears the tool code too, so DrawingToolActive is false afterwards.
    RecreateCanvasBackingBitmap(true);
    PropertiesPanelInterface *panel = CurrentPropertiesPanel();
    if (panel)
        panel->ResetSelectionProperties(0);
    SetScaleRatioCalculatorCaption(false);
    if (MainWindowInterface *window = CurrentMainWindow())
        window->SetCommandEnabled(CommandId::Copy, false);
    // The panel is reloaded from the tree node only on request, and only after its selection
    // properties were reset.
    if (resetPanel && panel)
        panel->SetupPropertiesFromTreeNode();
    EraseCrosshairMarker(false);
    if (engine::DrawingView *view = CanvasView())
        view->Redraw();
    HideMouseInfoBox();
}

void ResetToolCaptions(int32_t toolCode)
{
    if (const DrawingTool *tool = FindDrawingTool(toolCode))
        tool->ResetCaptions();
}

void ShowMeasurementCaption(int32_t index, double value, bool formatAsLength, int32_t conversion,
                            int32_t kind, double secondValue)
{
    LengthTextSettings settings = ProjectLengthSettings(CurrentProjectInfo());
    // Lengths use the project's length settings; a value that is not positive gives empty text,
    // which clears the label row.
    const QString text = MeasurementCaptionText(value, formatAsLength, conversion, kind,
                                                secondValue, settings, GETFORMATEDTEXTFROMINCHES);
    if (PropertiesPanelInterface *panel = CurrentPropertiesPanel())
        panel->SetPropertiesLabelText(index, text);
}

QString &DrawingToolStatusText()
{
    // Shared by ShowStatus, FinishDrawingToolFigure and EndCurrentTool.
    static QString text;
    return text;
}

void WallLengthDialog()
{
    DrawingToolState &t = ActiveDrawingTool();
    auto *rect = engine::figure_cast<engine::RectFigure>(t.wallRectangle.get());
    // Only for the wall tool, while its first segment is being drawn with a wall rectangle
    // present.
    if (t.toolCode != WallTool || t.phase != 1 || !rect)
        return;
    // No preview drawing while the dialog is open.
    const int32_t active = t.previewActive;
    t.previewActive = 0;
    // The dialog shows the rectangle's width in unscaled units.
    const double current = Unscaled(rect->width());
    double length = 0;
    frmCustomSymbolSize dialog(MainWindowWidget());
    dialog.Setup(3, 1, 1, 1, false, current, 0, 0, 6, 1200, 0, 0, QString(), QString(), 0,
                 QStringLiteral(" Custom Size"));
    // The length is taken only when the dialog was accepted, not cancelled, and its value is not
    // the -999999 marker.
    if (dialog.exec() == QDialog::Accepted && !dialog.PRV_Canceled &&
        dialog.PRV_ReturnValue0 != -999999)
        length = dialog.PRV_ReturnValue0;
    t.previewActive = active;
    // This also catches NaN, so only a positive length moves on.
    if (!(length > 0))
        return;
    // A factor of 0 is taken as 1. With a factor of 48, a length of 10 puts the end 480 units from
    // the start, along the direction towards the current point.
    const double factor = ScaleFactor() != 0 ? ScaleFactor() : 1;
    const QPointF end = engine::PolarPoint(
        t.startPoint, engine::GetAngle(t.startPoint, t.currentPoint), length * factor);
    UpdateDrawingToolPreview(WallTool, 1, end.x(), end.y(), false);
    // The preview is moved to the end point first, so the commit sees that point as its last
    // cursor position.
    CommitDrawingToolClick(end.x(), end.y());
    ShowMeasurementCaption(1, length, true, 0, 0, 0);
}
