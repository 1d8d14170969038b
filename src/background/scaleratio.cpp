// The project's scale ratio: presets, rescaling, setting a new ratio and the section's buttons.
#include "background/scaleratio.h"

#include "background/frmscaleratioselection.h"
#include "canvas/canvasviews.h"
#include "canvas/drawingtools.h"
#include "canvas/figurerecords.h"
#include "canvas/mouseinfo.h"
#include "canvas/textboxes.h"
#include "core/frmcustomsymbolsize.h"
#include "core/hooks.h"
#include "core/mainwindowinterface.h"
#include "core/settings.h"
#include "document/projectdocument.h"
#include "document/projectinfo.h"
#include "editing/selection.h"
#include "editing/undohistory.h"
#include "editing/undorestore.h"
#include "libraries/librarypanels.h"
#include "plan/rulerdrawings.h"
#include "plan/rulers.h"
#include "plan/symbolplacement.h"
#include "plan/wires.h"
#include "platform/engine/document.h"
#include "platform/engine/figure.h"
#include "platform/engine/selection.h"
#include "platform/helper/klvdll.h"
#include "properties/panelwidgets.h"
#include "properties/propertiespanel.h"
#include "properties/sectionsetters.h"

#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTransform>
#include <cmath>
#include <vector>

namespace {

// The calculator's result label in the panel's Scale Ratio section.
void ShowCalculatorResultText(const QString &text)
{
    // Without panel widgets, only the stored calculator state changes and nothing is shown.
    if (PropertiesPanelWidgets *w = CurrentPanelWidgets())
        w->lblPropertiesScaleRatioCalculatorText->setText(text);
}

// One row per preset index pairs the metric ratio and caption with the US ones; for example, index
// 2 is 1:5 metric and 1:12 US.
struct PresetRow
{
    int32_t Metric;
    const char *MetricCaption;
    int32_t Us;
    const char *UsCaption;
};
// The US captions keep their blanks and the two apostrophes of the inch sign as shown.
constexpr PresetRow Presets[ScaleRatioPresetCount] = {
    {1, "1:1", 1, "1:1   (12'' = 1')"},          {2, "1:2", 2, "1:2   (6'' = 1')"},
    {5, "1:5", 12, "1:12  (1'' = 1')"},          {10, "1:10", 24, "1:24  (1/2'' = 1')"},
    {20, "1:20", 48, "1:48  (1/4'' = 1')"},      {25, "1:25", 64, "1:64  (3/16'' = 1')"},
    {50, "1:50", 96, "1:96   (1/8'' = 1')"},     {100, "1:100", 128, "1:128  (3/32'' = 1')"},
    {200, "1:200", 192, "1:192  (1/16'' = 1')"}, {250, "1:250", 256, "1:256  (3/64'' = 1')"},
    {500, "1:500", 384, "1:384 (1/32'' = 1')"},  {1000, "1:1000", 768, "1:768 (1/64'' = 1')"},
};

// The layers whose figures follow the scale; the rulers, property objects, paper and
// background images lie elsewhere and keep their size.
bool IsCategoryLayer(const QString &layer)
{
    static const QSet<QString> names{
        QStringLiteral("FLOORPLAN"), QStringLiteral("WALLS"),    QStringLiteral("APPLIANCES"),
        QStringLiteral("PLUMBING"),  QStringLiteral("POWER"),    QStringLiteral("STRUCTURED"),
        QStringLiteral("DOCUMENT"),  QStringLiteral("ESTIMATE"), QStringLiteral("INVOICE"),
        QStringLiteral("LABEL"),     QStringLiteral("INVENTORY")};
    // Matched as given and uppercased, so "walls" counts as WALLS.
    return names.contains(layer) || names.contains(layer.toUpper());
}

} // namespace

// System 1 picks the metric column and any other value the US column; an index out of range gives
// ratio 0 and an empty caption. For example, (2, 3) gives 24, "1:24  (1/2'' = 1')".
ScaleRatioPreset GetScaleRatioPreset(int32_t system, int32_t index)
{
    if (index < 0 || index >= ScaleRatioPresetCount)
        return {0, QString()};
    const PresetRow &r = Presets[index];
    return system == 1 ? ScaleRatioPreset{r.Metric, QString::fromLatin1(r.MetricCaption)}
                       : ScaleRatioPreset{r.Us, QString::fromLatin1(r.UsCaption)};
}

// Searches linearly in the given system's column. Within each column the ratios are all distinct,
// so the match is unique: metric 25 gives index 5, while US 25 gives -1.
int32_t FindScaleRatioPreset(int32_t system, int32_t ratio)
{
    for (int32_t i = 0; i < ScaleRatioPresetCount; ++i)
        if (GetScaleRatioPreset(system, i).Ratio == ratio)
            return i;
    return -1;
}

// Decides from the label fields. In main category 1, inserts scale unless they are smart blocks or
// graphic objects, which scale only with the MainInventoryItem flag; walls always scale; any other
// figure follows the ScaleReference flag. Outside category 1, only smart-block inserts with that
// flag scale, and non-inserts follow ScaleReference.
bool IsScaledWithDrawing(const engine::Figure &figure)
{
    const QString &label = figure.Label();
    const auto field = [&label](int32_t n) {
        return GETVALUEFROMSTRINGBYPOSITION(label, n, LabelDelimiter);
    };
    const double main = field(LabelField::MainCategory);
    const double kind = field(LabelField::KindCode);
    const bool insert = figure.kind() == engine::ObjectKind::Insert;
    const bool byReference = field(LabelField::ScaleReference) == 1;
    const bool blockReference = field(LabelField::MainInventoryItem) == 1;
    if (main == 1) {
        if (insert)
            return kind == KindCode::SmartBlock || kind == KindCode::GraphicObject ? blockReference
                                                                                   : true;
        if (ISOBJECTAWALL(label) != 0)
            return true;
        return byReference;
    }
    if (insert)
        return kind == KindCode::SmartBlock && blockReference;
    return byReference;
}

void RescaleEntities(engine::Document &document, engine::Selection *selection, double oldFactor,
                     double newFactor, bool layoutTextBoxes)
{
    // A project without a ratio has no scale to convert from.
    if (!(oldFactor > 0) || !(newFactor > 0) || !std::isfinite(oldFactor) ||
        !std::isfinite(newFactor))
        return;
    // Every scaled figure is multiplied by the ratio about the drawing origin, since the transform
    // has no translation; for example, factors 0.5 and 1 give r = 2, so (3, 4) moves to (6, 8).
    const double r = newFactor / oldFactor;
    if (r == 1)
        return;

    std::vector<engine::Figure *> figures;
    // With a selection, exactly its items are taken, whatever their layer; without one, only
    // figures on the category layers are taken.
    if (selection) {
        figures.reserve(size_t(selection->count()));
        for (int i = 0; i < selection->count(); ++i)
            figures.push_back(selection->item(i));
    } else {
        figures.reserve(size_t(document.Figures().count()));
        for (const auto &f : document.Figures())
            if (f && IsCategoryLayer(f->LayerName()))
                figures.push_back(f.get());
    }

    const QTransform scale = QTransform::fromScale(r, r);
    // The batch object lives until the function returns, so all transforms and the text-box
    // layouts below fall within it.
    engine::ChangeBatch batch(&document);
    QStringList textBoxParts;
    for (engine::Figure *f : figures) {
        if (!f)
            continue;
        // Text-box parts are collected before the scale test, so a box is laid out again even when
        // this part itself does not scale.
        if (layoutTextBoxes && ISOBJECTPARTOFTEXTBOX(f->url()) != 0)
            textBoxParts << f->handle();
        if (!IsScaledWithDrawing(*f))
            continue;
        // Only a curved wire in its curved form is rebuilt: straight and sweeping wires keep
        // their corners, and a selected curved wire (its control polyline) is curved when it
        // is let go.
        const bool curved = IsWireInCurvedForm(f);
        if (curved)
            RestoreWireControlPoints(f);
        f->Transform(scale);
        if (curved)
            CurveWireIfCurved(f, 0.5);
    }
    // A layout replaces the line texts of its box, so parts are found again by handle and
    // each box is laid out once.
    QSet<QString> laidOut;
    for (const QString &handle : textBoxParts) {
        engine::Figure *part = document.FindFromHandle(handle);
        if (!part)
            continue;
        // GetTextBoxFrameRect may set `primary` to another figure; parts whose frame is not found,
        // or whose box was already laid out, are skipped.
        engine::Figure *primary = part;
        if (!GetTextBoxFrameRect(document, primary, false) || !primary ||
            laidOut.contains(primary->handle()))
            continue;
        laidOut.insert(primary->handle());
        LayoutTextBox(document, primary, false);
    }
}

void ApplyScaleRatio(int32_t ratio)
{
    ProjectInfo &info = CurrentProjectInfo();
    // The old factor is read before SCALERATIO[1] is overwritten; SCALERATIO[0] is kept and enters
    // the new factor.
    const double oldFactor = info.ScaleFactor;
    info.SCALERATIO[1] = ratio;
    info.ScaleFactor = ComputeScaleFactor(info.SCALERATIO[0], ratio);
    RescaleEntities(ProjectDocument(), nullptr, oldFactor, info.ScaleFactor, true);
    // The history's steps hold figures at the old scale: undoing one would mix two scales.
    ResetUndoHistoryFor(QStringLiteral("the drawing was rescaled to the scale ratio ") +
                        QString::number(info.SCALERATIO[0]) + u':' + QString::number(ratio) +
                        QStringLiteral("."));

    // The ruler is rebuilt for the new scale and shown again if the setting keeps it visible; then
    // the status hook runs and the section is refreshed.
    BuildFloorPlanRuler(QString());
    if (GetVisibleRulerSetting() == 1)
        SetVisibleRuler(1, false);
    RedrawCanvas();
    CallHook(ScaleRatioSeam().ShowScaleRatioStatus);
    SetScaleRatioSection(-2, true);
}

void ScaleRatioButtonClick()
{
    // `n` stays 0 unless the dialog or the override returns a ratio, and only a positive one is
    // applied; focus goes back to the canvas either way.
    int32_t n = 0;
    if (ScaleRatioOverride().RunScaleRatioDialog) {
        n = ScaleRatioOverride().RunScaleRatioDialog();
    } else {
        frmScaleRatioSelection dialog;
        dialog.exec();
        n = dialog.PRV_RetScaleRatio;
    }
    if (n > 0)
        ApplyScaleRatio(n);
    ReturnFocusToCanvas();
}

ScaleRatioCalculatorDisplay &ScaleRatioCalculatorState()
{
    static ScaleRatioCalculatorDisplay state;
    return state;
}

void ShowScaleRatioCalculatorCaption(bool running)
{
    ScaleRatioCalculatorDisplay &s = ScaleRatioCalculatorState();
    // The result text is cleared on every caption change, both when the tool starts and when it
    // stops.
    s.ResultText.clear();
    s.ButtonCaption =
        running ? QStringLiteral("Stop") : QStringLiteral("Start The Calculator Tool");
    ShowCalculatorResultText(s.ResultText);
    if (PropertiesPanelWidgets *w = CurrentPanelWidgets())
        w->ctcmdPropertiesScaleRatioCalculator->setText(s.ButtonCaption);
}

void ShowScaleRatioCalculatorText(const QString &text)
{
    ScaleRatioCalculatorState().ResultText = text;
    ShowCalculatorResultText(text);
}

void ScaleRatioCalculatorButtonClick()
{
    // The caption doubles as the running flag: "Stop" means the calculator tool is active, so this
    // click ends it.
    if (ScaleRatioCalculatorState().ButtonCaption == QStringLiteral("Stop")) {
        EndCurrentTool(true);
        SetScaleRatioCalculatorCaption(false);
        return;
    }
    const double current = Settings().ScaleRatioCalculatorDistance;
    double distance = 0;
    if (ScaleRatioOverride().AskReferenceDistance) {
        distance = ScaleRatioOverride().AskReferenceDistance(current);
    } else {
        frmCustomSymbolSize dialog;
        // The distance is a length in the building: it is never scaled by the plan's ratio.
        dialog.Setup(20, 1, 1, 1, false, current, 0, 0, 1, 12000, 0, 0, QString(), QString(), 0,
                     QString());
        dialog.exec();
        // A cancelled dialog yields 0, which returns below with nothing changed.
        distance = dialog.PRV_Canceled ? 0 : dialog.PRV_ReturnValue0;
    }
    if (!(distance > 0))
        return;
    // The setting keeps whole inches, within the dialog's own limits.
    Settings().ScaleRatioCalculatorDistance =
        int32_t(std::clamp(std::lround(distance), 1L, 12000L));

    // Other tools, popups, highlights and the selection are cleared before the tool code is
    // switched.
    RemoveSymbolCursor();
    RecreateCanvasBackingBitmap(true);
    HideSubLibraryPopup();
    HideSymbolSizesList();
    ClearMainLibraryHighlight(1);
    EndCurrentTool(false);
    ClearSelection(2);

    // The tool code and the placement state are both set to the calculator; the caption is
    // switched to "Stop" last.
    ActiveDrawingTool().toolCode = ScaleCalculatorTool;
    ShowDrawingToolPrompt(ScaleCalculatorTool);
    SymbolPlacementState &placement = CurrentSymbolPlacement();
    placement.SubLibraryIndex = 1;
    placement.InteractType = 2;
    placement.ItemType = ScaleCalculatorTool;
    SetScaleRatioCalculatorCaption(true);
}

ScaleRatioSlots &ScaleRatioSeam()
{
    // Function-local statics: one shared instance each, built empty on first use.
    static ScaleRatioSlots hooks;
    return hooks;
}

ScaleRatioOverrides &ScaleRatioOverride()
{
    static ScaleRatioOverrides overrides;
    return overrides;
}
