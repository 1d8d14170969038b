// The fill editors and their set routines.
#include "properties/filledits.h"

#include "canvas/canvasviews.h"
#include "canvas/drawingtools.h"
#include "canvas/hatchpatterns.h"
#include "core/textroutines.h"
#include "document/projectdocument.h"
#include "editing/undohistory.h"
#include "platform/engine/document.h"
#include "platform/helper/klvdll.h"
#include "properties/editprotocol.h"

#include <cmath>

namespace {

template <class F> int32_t ForEachFigure(const QString &selectionName, F change)
{
    // A missing or empty selection returns 0 and opens no change batch; otherwise every figure is
    // changed inside one batch and the count is returned, e.g. 3 for three figures.
    engine::Selection *s = NamedSelection(selectionName);
    if (!s || s->count() == 0)
        return 0;
    engine::ChangeBatch batch(&ProjectDocument());
    for (int i = 0; i < s->count(); ++i)
        change(s->item(i));
    return s->count();
}

// Whether a held step button's undo step is open (its first half recorded).
bool &HeldStepOpen()
{
    // One flag for the process, set by BeginHeldHatchAngleStep and cleared by
    // EndHeldHatchAngleStep; while it is set, StepHatchAngle changes figures without recording
    // steps of its own.
    static bool open = false;
    return open;
}

QString HeldStepCaption()
{
    // Always the hatch angle caption, because the held step is opened only for angle stepping.
    return EditUndoCaption(EditCaption::HatchAngle, ProjectDocument(), WorkingSelectionName);
}

int32_t SliderPositionOf(const engine::Figure *f)
{
    return int32_t(GetDelimitedField(f->Label(), 18, QStringLiteral(",")).trimmed().toDouble());
}

// The pattern the working selection's fillable figures share: "" none, "_MIXED_BLOCKS_" when
// they differ, "_NOT_SUPPORTED_" when a figure cannot be filled.
QString CommonFillType()
{
    const engine::Selection *s = WorkingSelection();
    if (!s || s->count() == 0)
        return QString();
    QString common;
    bool first = true;
    for (int i = 0; i < s->count(); ++i) {
        const engine::Figure *f = s->item(i);
        // Figures on a layer named HIGHLIGHT, in any case, are skipped; if every figure is, the
        // result is "".
        if (f->LayerName().toUpper() == QLatin1String("HIGHLIGHT"))
            continue;
        // The scan stops at the first unfillable figure or the first mismatch, whichever comes
        // first in selection order.
        if (!f->isFillable())
            return QStringLiteral("_NOT_SUPPORTED_");
        if (first) {
            common = f->HatchBlock();
            first = false;
        } else if (f->HatchBlock().compare(common, Qt::CaseInsensitive) != 0) {
            return QStringLiteral("_MIXED_BLOCKS_");
        }
    }
    return common;
}

} // namespace

int32_t SetFillMode(int32_t mode, const QString &selectionName)
{
    return ForEachFigure(selectionName, [&](engine::Figure *f) { f->setFillMode(mode); });
}

int32_t SetFillType(const QString &patternName, const QString &selectionName)
{
    return ForEachFigure(selectionName, [&](engine::Figure *f) {
        // The new scale is worked out from each figure's own stored slider position for the new
        // pattern, before the pattern is set.
        f->setHatchScale(HatchScaleForSlider(SliderPositionOf(f), patternName));
        f->setHatchBlock(patternName);
    });
}

int32_t SetHatchScalePosition(double position, const QString &selectionName)
{
    return ForEachFigure(selectionName, [&](engine::Figure *f) {
        QString label = f->Label();
        // The position is stored unrounded in field 18, where SetFillType reads it back when the
        // pattern changes.
        SetDelimitedField(label, 18, QString::number(position), QStringLiteral(","));
        f->setLabel(label);
        const QString pattern = f->HatchBlock();
        // Only a real hatch pattern gets a new scale; an empty or SOLID pattern keeps its scale.
        // lround makes 49.5 into 50.
        if (!pattern.isEmpty() && pattern.toUpper() != QLatin1String("SOLID"))
            f->setHatchScale(HatchScaleForSlider(int32_t(std::lround(position)), pattern));
    });
}

int32_t SetHatchAngle(double degrees, const QString &selectionName)
{
    const double radians = NormalizeRadians(RoundDistance(degrees));
    return ForEachFigure(selectionName, [&](engine::Figure *f) { f->setHatchAngle(radians); });
}

void ApplyFilledOption(int32_t index)
{
    // Only index 1 means filled; any other index clears the fill.
    const bool filled = index == 1;
    // CurrentEditTarget is asked without symbolEditor, so the symbol cursor is never a target
    // here; with nothing to edit the choice changes nothing.
    switch (CurrentEditTarget()) {
    case EditTarget::DrawingTool:
        ActiveDrawingTool().fillMode = filled ? 1 : 0;
        RedrawDrawingToolPreview();
        break;
    case EditTarget::Selection:
        EditWorkingSelection(EditCaption::Fill, [&](engine::Selection *s) {
            const int32_t n =
                SetFillMode(filled ? engine::FillModes::Pattern : 0, WorkingSelectionName);
            if (s->count() == 1)
                s->item(0)->setHighLight(filled ? engine::DisplayState::Drawn
                                                : engine::DisplayState::Selected);
            return n;
        });
        break;
    default:
        break;
    }
}

int32_t FillTypeHighlightRow()
{
    if (ActiveDrawingTool().toolCode != 0) {
        const int32_t row = FindHatchPatternIndex(ActiveDrawingTool().hatchName);
        // A tool pattern missing from the table (row 0 or less) highlights row 1, the row
        // FillTypeCaption names "Solid".
        return row > 0 ? row : 1;
    }
    return FindHatchPatternIndex(CommonFillType());
}

QString ApplyFillTypeRow(int32_t row)
{
    // Row 0 and rows past LastHatchPatternRow change nothing and return ""; the table is indexed
    // by the row itself.
    if (row <= 0 || row > LastHatchPatternRow)
        return QString();
    const QString name = HatchPatternTable()[size_t(row)].PatternName;
    switch (CurrentEditTarget()) {
    case EditTarget::DrawingTool: {
        DrawingToolState &t = ActiveDrawingTool();
        t.hatchName = name;
        t.hatchScale = HatchScaleForSlider(t.hatchScalePercent, name);
        RedrawDrawingToolPreview();
        break;
    }
    case EditTarget::Selection:
        EditWorkingSelection(EditCaption::HatchStyle, [&](engine::Selection *) {
            return SetFillType(name, WorkingSelectionName);
        });
        break;
    default:
        break;
    }
    // The name is returned for any valid row, even when there was nothing to apply it to.
    return name;
}

void ApplyHatchScalePosition(int32_t position)
{
    switch (CurrentEditTarget()) {
    case EditTarget::DrawingTool: {
        DrawingToolState &t = ActiveDrawingTool();
        t.hatchScale = HatchScaleForSlider(position, t.hatchName);
        t.hatchScalePercent = position;
        RedrawDrawingToolPreview();
        break;
    }
    case EditTarget::Selection:
        EditWorkingSelection(EditCaption::HatchScale, [&](engine::Selection *) {
            return SetHatchScalePosition(position, WorkingSelectionName);
        });
        break;
    default:
        break;
    }
}

void ApplyHatchAngle(double degrees)
{
    switch (CurrentEditTarget()) {
    case EditTarget::DrawingTool:
        ActiveDrawingTool().hatchAngle = degrees;
        RedrawDrawingToolPreview();
        break;
    case EditTarget::Selection:
        EditWorkingSelection(EditCaption::HatchAngle, [&](engine::Selection *) {
            return SetHatchAngle(degrees, WorkingSelectionName);
        });
        break;
    default:
        break;
    }
}

EntryCheck CheckPercentEntry(double value, int32_t minimum, int32_t maximum)
{
    // Both bounds are inclusive and NaN or infinite values fail; e.g. minimum 10, maximum 400
    // accepts 400 and rejects 400.5 with "Valid percentage values are from 10 to 400".
    if (std::isfinite(value) && value >= minimum && value <= maximum)
        return {};
    return {false,
            QStringLiteral("Valid percentage values are from %1 to %2").arg(minimum).arg(maximum),
            QStringLiteral("Percentage Values")};
}

EntryCheck CheckHatchAngleEntry(double value)
{
    if (std::isfinite(value) && value >= 0 && value <= 359.99)
        return {};
    return {false, QStringLiteral("Valid angles are 0 to 359.99."), QStringLiteral("Valid Angles")};
}

double AngleStepOfButton(int32_t button)
{
    static const double steps[] = {1, 15, 22.5, 45, 90, 180};
    // A button outside 1 to 6 gives step 0, which StepHatchAngle turns into an angle of 0.
    return button >= 1 && button <= 6 ? steps[button - 1] : 0;
}

double HatchAngleRepeatDelay(int32_t button, bool first)
{
    // The first repeat waits 0.35; after that buttons 3 to 6 repeat every 0.25 and every other
    // button, 1 and 2 included, every 0.05.
    if (first)
        return 0.35;
    return button >= 3 && button <= 6 ? 0.25 : 0.05;
}

double StepHatchAngle(int32_t button, int32_t direction)
{
    // Any negative direction steps backwards: button 4 with direction -1 gives -45.
    const double step = (direction < 0 ? -1 : 1) * AngleStepOfButton(button);
    DrawingToolState &t = ActiveDrawingTool();
    if (t.toolCode != 0) {
        const double angle = step == 0 ? 0 : ROTATETONEXTDEGREEVALUE(t.hatchAngle, step);
        t.hatchAngle = angle;
        RedrawDrawingToolPreview();
        return angle;
    }
    // Without a tool, the working selection's last figure supplies the current angle; no selection
    // returns 0 and changes nothing.
    engine::Selection *s = WorkingSelection();
    if (!s || s->count() == 0)
        return 0;
    const double current = NormalizeAngle(s->last()->HatchAngle());
    const double angle = step == 0 ? 0 : ROTATETONEXTDEGREEVALUE(current, step);
    // During a held button the step's first half is already recorded, so each repeat only changes
    // figures and redraws, and the whole hold becomes one undo step.
    if (HeldStepOpen()) {
        SetHatchAngle(angle, WorkingSelectionName);
        RedrawCanvas();
        return angle;
    }
    // A single turn is an undo step of its own, so a turned hatch can be taken back.
    EditWorkingSelection(EditCaption::HatchAngle, [&](engine::Selection *) {
        return SetHatchAngle(angle, WorkingSelectionName);
    });
    return angle;
}

void BeginHeldHatchAngleStep()
{
    // No second opening, none for an active tool or an empty selection; EndHeldHatchAngleStep then
    // finds the flag clear and records nothing.
    if (HeldStepOpen() || ActiveDrawingTool().toolCode != 0 || !SelectionHasItems())
        return;
    AddSelectionUndoStep(HeldStepCaption(), UndoKind::Changed, WorkingSelection());
    HeldStepOpen() = true;
}

void EndHeldHatchAngleStep()
{
    if (!HeldStepOpen())
        return;
    HeldStepOpen() = false;
    AddSelectionUndoStep(HeldStepCaption(), UndoKind::Changed, WorkingSelection());
}

QString FillTypeCaption(int32_t index)
{
    if (index == 0)
        return QString();
    if (index == 1)
        return QStringLiteral("Solid");
    if (index >= 2 && index <= LastHatchPatternRow)
        return HatchPatternTable()[size_t(index)].DisplayName;
    // -1 gives the tool's pattern name as stored, not a display name.
    if (index == -1)
        return ActiveDrawingTool().hatchName;
    if (index == -2) {
        const QString common = CommonFillType();
        // Mixed or unsupported selections show no caption; any index not listed above gives "" as
        // well.
        if (common == QLatin1String("_MIXED_BLOCKS_") || common == QLatin1String("_NOT_SUPPORTED_"))
            return QString();
        return common;
    }
    return QString();
}

bool HatchOptionsShown(const QString &patternName)
{
    const QString name = patternName.toUpper();
    // Comparison ignores case; "_MIXED_BLOCKS_" is not excluded, so a mixed selection keeps the
    // hatch options shown.
    return !name.isEmpty() && name != QLatin1String("SOLID") &&
           name != QLatin1String("_NOT_SUPPORTED_");
}
