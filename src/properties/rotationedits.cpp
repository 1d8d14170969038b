// The rotation and position editors.
#include "properties/rotationedits.h"

#include "canvas/canvasviews.h"
#include "canvas/drawingtool.h"
#include "canvas/drawingtools.h"
#include "core/globals.h"
#include "core/mainwindowinterface.h"
#include "core/settings.h"
#include "core/textroutines.h"
#include "document/projectdocument.h"
#include "document/projectinfo.h"
#include "editing/moveselection.h"
#include "editing/rotateselection.h"
#include "editing/selectionhistory.h"
#include "plan/symbolplacement.h"
#include "platform/engine/document.h"
#include "platform/engine/view.h"
#include "properties/editprotocol.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// Shared step table: the rotate buttons index it from 1 (button 3 is 22.5) and the R key options
// from 0 (option 3 is 45).
constexpr double StepOptions[] = {1, 15, 22.5, 45, 90, 180};

// Rounds the angle to a whole degree before passing it through RoundDistance, then sets it on the
// preview figure when there is one and also in the tool state, so a preview made later still gets
// the angle.
void TurnDimensionPreview(double degrees)
{
    DrawingToolState &t = ActiveDrawingTool();
    const double radians = RoundDistance(std::nearbyint(degrees));
    if (t.previewFigure)
        t.previewFigure->SetMember(QStringLiteral("Rotation"), radians);
    t.dimensionRotation = radians;
    RedrawDrawingToolPreview();
}

// Turns the pending symbol by a whole degree, then stores the cursor's resulting normalized angle
// in the insert defaults of the current subcategory; a subcategory outside the records leaves the
// defaults unchanged.
void TurnSymbolCursor(double degrees)
{
    RotatePendingSymbol(std::nearbyint(degrees));
    auto &records = Globals().SymbolInsertDefaults;
    const int32_t sub = CurrentSymbolPlacement().SubCategory;
    if (engine::InsertFigure *cursor = SymbolCursor();
        cursor && sub >= 0 && size_t(sub) < records.size())
        records[size_t(sub)].Angle = NormalizeAngle(cursor->Rotation());
}

} // namespace

EntryCheck CheckRotateEntry(double value)
{
    // NaN and infinities fail through isfinite; an accepted angle gets a default EntryCheck.
    if (std::isfinite(value) && value >= -359.99 && value <= 359.99)
        return {};
    return {false, QStringLiteral("Valid angles are -359.99 to 359.99."),
            QStringLiteral("Valid Angles")};
}

double RotateEntryAngle(const QString &text, bool group)
{
    // Blank or unparsable text gives 0; for example " -90 " gives 270 outside a group and -90 in
    // one.
    const double v = text.trimmed().isEmpty() ? 0 : text.trimmed().toDouble();
    return v < 0 && !group ? v + 360 : v;
}

bool ToolTakesRotation()
{
    const DrawingTool *tool = ActiveTool();
    return tool && tool->PanelRotatesTool();
}

void ApplyRotateDegrees(double degrees)
{
    const DrawingToolState &t = ActiveDrawingTool();
    // Order matters: the tool comes first, and a tool that takes rotation but whose preview does
    // not turn for the interact type ends here with nothing turned, never falling through to the
    // cursor or the selection.
    if (ToolTakesRotation()) {
        if (ActiveTool()->PreviewTurns(t.interactType))
            TurnDimensionPreview(degrees);
    } else if (!DrawingToolActive() && SymbolCursor()) {
        TurnSymbolCursor(degrees);
    } else if (!DrawingToolActive() && SelectionHasItems()) {
        RotateSelectionSet(degrees, 0, 0, -1, -1, 0.35, RotateRepeatDelay, WorkingSelectionName);
    }
    ReturnFocusToCanvas();
}

void ResetRotationToZero()
{
    // Unlike ApplyRotateDegrees, the preview is reset without asking PreviewTurns.
    if (ToolTakesRotation())
        TurnDimensionPreview(0);
    else if (!DrawingToolActive() && SymbolCursor())
        TurnSymbolCursor(0);
    else if (!DrawingToolActive() && SelectionHasItems())
        RotateSelectionSet(0, 0, 0, -1, -1, 0.35, RotateRepeatDelay, WorkingSelectionName);
    ReturnFocusToCanvas();
}

int32_t RotateDirection()
{
    return Settings().PropertiesAngleDirection < 0 ? -1 : 1;
}

void SetRotateDirection(bool reversed)
{
    Settings().PropertiesAngleDirection = reversed ? -1 : 1;
}

double RotateToolbarButton(int32_t button)
{
    if (button == 8) {
        // Toggles: a direction of 1 becomes -1 and -1 becomes 1.
        SetRotateDirection(RotateDirection() == 1);
        return 0;
    }
    if (button < 1 || button > 6)
        return 0;
    // For example, button 3 with the direction reversed gives -22.5.
    const double step = RotateDirection() * StepOptions[button - 1];
    // The selection is turned only when no tool or symbol cursor is active and it holds figures;
    // every other case goes to RotateProcedure with the same step.
    const bool selection = !DrawingToolActive() && !SymbolCursor();
    if (engine::Selection *s = WorkingSelection(); selection && s && s->count() > 0)
        // A held button turns the selection again on a fixed delay, however large the step.
        RotateSelectionSet(step, s->count() == 1 ? -1 : 1, 0, -1, -1, 0.35, RotateRepeatDelay,
                           WorkingSelectionName);
    else
        RotateProcedure(step, 0, -1, -1);
    return step;
}

double ApplyRKeyStepOption(int32_t option)
{
    if (option < 0 || option > 5)
        return 0;
    // Kept as a float in the settings.
    Settings().RotateKeyStep = float(StepOptions[option]);
    ReturnFocusToCanvas();
    return StepOptions[option];
}

int32_t RKeyStepOption(double step)
{
    // Compares within 1e-6 instead of exactly, so a step read back from the float setting still
    // finds its option.
    for (int32_t i = 0; i < 6; ++i)
        if (std::abs(StepOptions[i] - step) < 1e-6)
            return i;
    return -1;
}

QString RotationCaptionText(double degrees)
{
    if (degrees == -999)
        return QString();
    // Rounds to 2 decimals, then the pattern strips trailing zeros and a bare point: 45 gives
    // "45°", 12.5 gives "12.5°", 33.333 gives "33.33°".
    return QString::number(std::round(degrees * 100) / 100, 'f', 2)
               .remove(QRegularExpression(QStringLiteral("\\.?0+$"))) +
           QChar(0xB0);
}

QString FillAngleCaptionText(double degrees)
{
    if (degrees == -999)
        return QString();
    // Up to 10 significant digits, with no fixed decimals.
    return QString::number(degrees, 'g', 10) + QChar(0xB0);
}

double NudgeDistance(int32_t distanceType, double pixelSize, double setDistance,
                     int32_t scaleReference, double scaleFactor)
{
    // Example: type 0 with a pixel size of 0.01 and the floor-plan reference at scale factor 48
    // gives 0.48; a factor of 0 or less leaves the distance unscaled.
    double d = distanceType == 0 ? pixelSize : setDistance;
    if (scaleReference != 0 && scaleFactor > 0)
        d *= scaleFactor;
    return d;
}

double PositionToolbarButton(int32_t button)
{
    // Draw order: button 6 passes 0, button 7 passes 1, and the canvas is redrawn at once.
    if (button == 6 || button == 7) {
        ChangeDrawOrder(ProjectDocument(), button == 6 ? 0 : 1, QString());
        RedrawCanvas();
        return 0;
    }
    if (button < 1 || button > 4)
        return 0;
    const ProgramSettings &s = Settings();
    const engine::DrawingView *view = CanvasView();
    // Without a canvas view, one pixel is taken as 0.01.
    const double distance = NudgeDistance(
        s.PositioningDistanceType, view ? view->PixelSize() : 0.01, s.PositioningDistance,
        s.PositioningDistanceScaleReference, CurrentProjectInfo().ScaleFactor);
    MoveSelectionSet(button, distance, 0, NudgeFirstDelay, NudgeRepeatDelay, WorkingSelectionName);
    return distance;
}

void ApplyPositioningDistanceType(int32_t type)
{
    // Any type other than 1 is kept as 0.
    Settings().PositioningDistanceType = type == 1 ? 1 : 0;
}

bool ApplySetDistance(double inches, int32_t scaleReference, bool cancelled)
{
    // The negated comparison also rejects NaN; a rejected entry leaves both settings untouched.
    if (cancelled || !(inches > 0) || !std::isfinite(inches))
        return false;
    Settings().PositioningDistance = inches;
    // Any reference other than 1 is kept as 0.
    Settings().PositioningDistanceScaleReference = scaleReference == 1 ? 1 : 0;
    return true;
}
