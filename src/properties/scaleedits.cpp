// The scale and bulge editors and the entry check.
#include "properties/scaleedits.h"

#include "canvas/canvasviews.h"
#include "canvas/drawingtool.h"
#include "canvas/drawingtools.h"
#include "canvas/figurerecords.h"
#include "core/globals.h"
#include "core/mainwindowinterface.h"
#include "core/textroutines.h"
#include "document/projectdocument.h"
#include "editing/undohistory.h"
#include "plan/symbolplacement.h"
#include "platform/engine/document.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"
#include "properties/editprotocol.h"
#include "properties/sectionsetters.h"

#include <QCoreApplication>
#include <QVariant>
#include <cmath>

namespace {

// Separator of the fields in a figure's label, also used to split the forbidden patterns in
// ValidateEntry.
const QString Comma = QStringLiteral(",");

// Reads one field of the comma-separated label, trimmed; a missing or non-numeric field reads as
// 0, which callers treat as unset.
double LabelNumber(const engine::Figure *f, int32_t field)
{
    return GetDelimitedField(f->Label(), field, Comma).trimmed().toDouble();
}

// Rewrites one field of the label and stores the whole label back on the figure.
void SetLabelNumber(engine::Figure *f, int32_t field, const QString &value)
{
    QString label = f->Label();
    SetDelimitedField(label, field, value, Comma);
    f->setLabel(label);
}

// Rounds to 2 decimals and prints without trailing zeros, e.g. 33.333 gives "33.33".
QString Round2(double v)
{
    return QString::number(std::round(v * 100) / 100, 'g', 15);
}

} // namespace

// Undo state shared by the slider, its release and the typed entry: 0 no step open, 1 a drag whose
// before-step is recorded, -1 a single change that records before and after at once.
int32_t &ScaleSliderUndoState()
{
    static int32_t state = 0;
    return state;
}

// Label field 10 holds the percentage and field 18 the base scale it applies to; when field 18 is
// unset, the current Xscale rounded to 2 decimals becomes the base. Example: Xscale 1.5 at 200
// percent stores base 1.5 and sets both scales to 3. Figures that are not inserts are skipped and
// not counted.
int32_t SetSymbolScalePercent(double percent, const QString &selectionName)
{
    engine::Selection *s = NamedSelection(selectionName);
    if (!s)
        return 0;
    engine::ChangeBatch batch(&ProjectDocument());
    int32_t n = 0;
    for (int i = 0; i < s->count(); ++i) {
        auto *insert = engine::figure_cast<engine::InsertFigure>(s->item(i));
        if (!insert)
            continue;
        SetLabelNumber(insert, 10, Round2(percent));
        double base = LabelNumber(insert, 18);
        if (base <= 0) {
            base = std::round(insert->Xscale() * 100) / 100;
            SetLabelNumber(insert, 18, Round2(base));
        }
        insert->setXscale(base * percent / 100);
        insert->setYscale(base * percent / 100);
        ++n;
    }
    return n;
}

void ApplyScaleSliderValue(int32_t percent)
{
    // A symbol cursor takes the value without undo steps; an unset base counts as 1, and the
    // percentage is also kept as the current subcategory's default before the symbol is moved.
    if (engine::InsertFigure *cursor = SymbolCursor()) {
        SetLabelNumber(cursor, 10, QString::number(percent));
        double base = LabelNumber(cursor, 18);
        if (base <= 0)
            base = 1;
        cursor->setXscale(base * percent / 100);
        cursor->setYscale(base * percent / 100);
        auto &records = Globals().SymbolInsertDefaults;
        const int32_t sub = CurrentSymbolPlacement().SubCategory;
        if (sub >= 0 && size_t(sub) < records.size())
            records[size_t(sub)].ScalePercent = percent;
        MoveNewSymbol(false);
        return;
    }
    engine::Selection *s = WorkingSelection();
    if (!s || s->count() == 0)
        return;
    engine::Document &doc = ProjectDocument();
    int32_t &state = ScaleSliderUndoState();
    const QString caption = EditUndoCaption(EditCaption::Scale, doc, WorkingSelectionName);
    // The first drag value records the before-step and opens the drag; later values while the
    // state is 1 record nothing, leaving the after-step to ScaleSliderReleased.
    if (state == 0) {
        state = 1;
        AddSelectionUndoStep(caption, 0, s);
    } else if (state == -1) {
        AddSelectionUndoStep(caption, 0, s);
    }
    SetSymbolScalePercent(percent, WorkingSelectionName);
    RedrawCanvas();
    // A single change records its after-step at once and closes the state.
    if (state == -1) {
        AddSelectionUndoStep(caption, 0, s);
        state = 0;
    }
}

void ScaleSliderReleased()
{
    int32_t &state = ScaleSliderUndoState();
    // Records the after-step only for an open drag; the state is reset in every case.
    if (state == 1)
        AddSelectionUndoStep(
            EditUndoCaption(EditCaption::Scale, ProjectDocument(), WorkingSelectionName), 0,
            WorkingSelection());
    state = 0;
    ReturnFocusToCanvas();
}

EntryCheck ApplyTypedScale(double percent, int32_t minimum, int32_t maximum)
{
    const EntryCheck check = CheckPercentEntry(percent, minimum, maximum);
    if (!check.ok)
        return check;
    // A drag's step still open is closed first, so the typed scale is a step of its own.
    if (ScaleSliderUndoState() == 1)
        ScaleSliderReleased();
    // Set to -1 so ApplyScaleSliderValue brackets this value with its own before and after steps;
    // the reset to 0 afterwards covers the cursor and empty-selection paths, which return without
    // touching the state. The percentage is rounded to a whole number.
    ScaleSliderUndoState() = -1;
    ApplyScaleSliderValue(int32_t(std::lround(percent)));
    ScaleSliderUndoState() = 0;
    ReturnFocusToCanvas();
    return check;
}

int32_t SetSelectionScaleReference(int32_t reference, const QString &selectionName)
{
    engine::Selection *s = NamedSelection(selectionName);
    if (!s || s->count() == 0)
        return 0;
    engine::ChangeBatch batch(&ProjectDocument());
    for (int i = 0; i < s->count(); ++i) {
        engine::Figure *f = s->item(i);
        // Label field 3 holds the kind code; smart blocks and graphic objects keep the reference
        // in field 15, all other figures in field 12.
        const int32_t kind = int32_t(LabelNumber(f, 3));
        const bool block = kind == KindCode::SmartBlock || kind == KindCode::GraphicObject;
        SetLabelNumber(f, block ? 15 : 12, QString::number(reference));
    }
    // Counts every figure in the selection, since each one is written.
    return s->count();
}

void ApplyScaleReference(int32_t reference)
{
    switch (CurrentEditTarget()) {
    case EditTarget::DrawingTool: {
        DrawingToolState &t = ActiveDrawingTool();
        // For the drawing tool the reference goes into the tool state and, when there is a
        // preview, into its label field 12.
        t.scaleReference = reference;
        if (t.previewFigure)
            SetLabelNumber(t.previewFigure.get(), 12, QString::number(reference));
        break;
    }
    case EditTarget::Selection:
        EditWorkingSelection(EditCaption::ScaleType, [&](engine::Selection *) {
            return SetSelectionScaleReference(reference, WorkingSelectionName);
        });
        break;
    default:
        break;
    }
    ReturnFocusToCanvas();
}

// A polyline with at least two vertices whose kind field holds the negated arc or sweeping-wire
// tool id, or a wire whose field 4 is the sweeping variant.
bool IsBulgeFigure(const engine::Figure *figure)
{
    const auto *p = engine::figure_cast<engine::PolylineFigure>(figure);
    if (!p || p->vertexCount() < 2)
        return false;
    const int32_t kind = int32_t(LabelNumber(p, 3));
    if (kind == -ArcTool || kind == -SweepingWireTool)
        return true;
    return kind == KindCode::Wire && int32_t(LabelNumber(p, 4)) == WireVariant::Sweeping;
}

int32_t SetSelectionBulge(double bulge, const QString &selectionName)
{
    engine::Selection *s = NamedSelection(selectionName);
    if (!s)
        return 0;
    engine::ChangeBatch batch(&ProjectDocument());
    int32_t n = 0;
    for (int i = 0; i < s->count(); ++i)
        if (IsBulgeFigure(s->item(i))) {
            // The cast holds because IsBulgeFigure accepts only polylines.
            static_cast<engine::PolylineFigure *>(s->item(i))->SetBulge(BulgeSegment, bulge);
            ++n;
        }
    return n;
}

// The bulge of the first bulge figure found; -1 when there is none or no such selection, which
// BulgeCaptionText turns into an empty caption.
double GetSelectionBulge(const QString &selectionName)
{
    if (const engine::Selection *s = NamedSelection(selectionName))
        for (int i = 0; i < s->count(); ++i)
            if (IsBulgeFigure(s->item(i)))
                return static_cast<const engine::PolylineFigure *>(s->item(i))
                    ->GetBulge(BulgeSegment);
    return -1;
}

EntryCheck ApplyBulgeEntry(const QString &text)
{
    // Up to 4 characters, digits only with no decimal point, from 0 to 100; for example "50"
    // becomes a bulge of 0.5.
    if (ValidateEntry(text, 4, QString(), QString(), false, false, true, 100, 0) != 0)
        return {false, QStringLiteral("Valid bulge entries are 0 to 100 percent."),
                QStringLiteral("Bulge Setting")};
    const double bulge = (text.isEmpty() ? 0 : text.toDouble()) / 100;
    const DrawingTool *tool = ActiveTool();
    // A tool exposing a bulge value in its state takes it directly; the selection is edited only
    // when no tool is active, and the entry reports success even when neither applies.
    if (double *value = tool ? tool->PanelBulge(ActiveDrawingTool()) : nullptr)
        *value = bulge;
    else if (!DrawingToolActive())
        EditWorkingSelection(EditCaption::Bulge, [&](engine::Selection *) {
            return SetSelectionBulge(bulge, WorkingSelectionName);
        });
    return {};
}

QString BulgeCaptionText(double bulge)
{
    if (bulge < 0)
        return QString();
    // Rounding to 6 decimals of a percent hides floating-point noise: 0.5 gives "50 Percent".
    return QString::number(std::round(bulge * 100 * 1e6) / 1e6, 'g', 12) +
           QStringLiteral(" Percent");
}

// Splits a pattern into its core and the wildcard runs around it. Part 0 is the core; parts 1 and
// 2 are the leading and trailing runs: 0 for none, -1 when the run holds a '*', else its length.
// Example: "**ab?" gives core "ab", lead -1, trail 1.
QVariant ParseEntryPattern(const QString &pattern, int32_t part)
{
    auto wild = [](QChar c) { return c == QLatin1Char('*') || c == QLatin1Char('?'); };
    int lead = 0;
    while (lead < pattern.size() && wild(pattern[lead]))
        ++lead;
    int trail = 0;
    // The trail scan stops where the lead run ends, so a character is never counted on both sides.
    while (trail < pattern.size() - lead && wild(pattern[pattern.size() - 1 - trail]))
        ++trail;
    auto runValue = [](const QString &run) -> int32_t {
        if (run.isEmpty())
            return 0;
        return run.contains(QLatin1Char('*')) ? -1 : int32_t(run.size());
    };
    switch (part) {
    case 0:
        return pattern.mid(lead, pattern.size() - lead - trail);
    case 1:
        // A pattern of wildcards only has no core, and its runs count as none.
        return lead == pattern.size() ? 0 : runValue(pattern.left(lead));
    case 2:
        return lead == pattern.size() ? 0 : runValue(pattern.right(trail));
    default:
        return {};
    }
}

int32_t ValidateEntry(const QString &text, int32_t maximumLength, const QString &extraCharacters,
                      const QString &forbiddenPatterns, bool anyCharacters, bool decimalAllowed,
                      bool checkRange, double maximum, double minimum, QString *message)
{
    // Sets the message when one was asked for and returns the code.
    auto fault = [&](int32_t code, const QString &text) {
        if (message)
            *message = text;
        return code;
    };
    auto number = [](double v) { return QString::number(v, 'g', 15); };
    if (message)
        message->clear();
    // Checks run in a fixed order and the first failure wins: length (1), forbidden patterns (7 to
    // 11), characters (2), decimal points (3, 4), then range (5, 6); 0 means accepted. A maximum
    // length of 0 or less sets no limit.
    if (maximumLength > 0 && text.size() > maximumLength)
        return fault(
            1, QStringLiteral("The entry cannot have more than %1 characters.").arg(maximumLength));
    // Empty items and patterns without a core are skipped.
    for (const QString &pattern : forbiddenPatterns.split(Comma, Qt::SkipEmptyParts)) {
        const QString core = ParseEntryPattern(pattern, 0).toString();
        const int32_t lead = ParseEntryPattern(pattern, 1).toInt();
        const int32_t trail = ParseEntryPattern(pattern, 2).toInt();
        if (core.isEmpty())
            continue;
        // Every occurrence of the core is checked. A core with no runs is forbidden anywhere; a
        // '*' run forbids any characters on that side; a counted run forbids exactly that many.
        // Example: "?x" rejects "ax" with code 9 but passes "aax".
        for (qsizetype at = text.indexOf(core); at >= 0; at = text.indexOf(core, at + 1)) {
            const qsizetype left = at, right = text.size() - at - core.size();
            if (lead == 0 && trail == 0)
                return fault(7, QStringLiteral("The entry cannot contain this character."));
            if (lead == -1 && left > 0)
                return fault(8,
                             QStringLiteral("The entry cannot have any characters to the left."));
            if (lead > 0 && left == lead)
                return fault(9, QStringLiteral("The entry cannot have a specific number of "
                                               "characters to the left."));
            if (trail == -1 && right > 0)
                return fault(10,
                             QStringLiteral("The entry cannot have any characters to the right."));
            if (trail > 0 && right == trail)
                return fault(11, QStringLiteral("The entry cannot have a specific number of "
                                                "characters to the right."));
        }
    }
    // Without anyCharacters only digits and the listed extra characters pass, so a point fails
    // here with code 2 unless '.' is listed.
    if (!anyCharacters)
        for (QChar c : text)
            if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && !extraCharacters.contains(c))
                return fault(2, QStringLiteral("The entry can only contain numeric characters."));
    const qsizetype points = text.count(QLatin1Char('.'));
    if (!decimalAllowed && points > 0)
        return fault(3, QStringLiteral("The entry cannot contain a decimal point."));
    if (decimalAllowed && !anyCharacters && points > 1)
        return fault(4, QStringLiteral("Only one decimal point is allowed."));
    if (checkRange) {
        // The range is compared in float; text that does not parse reads as 0.
        const float value = text.trimmed().toFloat();
        if (value > float(maximum))
            return fault(
                5, QStringLiteral("The number cannot be greater than %1.").arg(number(maximum)));
        if (value < float(minimum))
            return fault(6,
                         QStringLiteral("The number cannot be less than %1.").arg(number(minimum)));
    }
    return 0;
}

// Without the named selection the headroom is 10, with an empty one 0. Otherwise each figure that
// has an Xscale member gives limit minus its Xscale; upward the smallest gap is taken, capped at
// 10, downward the largest, floored at 0.1. Example: up with limit 10 and Xscales 2 and 9.98 gives
// 0.02.
double GetScaleHeadroom(const QString &selectionName, bool up, double limit)
{
    const engine::Selection *s = NamedSelection(selectionName);
    if (!s)
        return 10;
    if (s->count() == 0)
        return 0;
    double room = up ? 10 : 0.1;
    for (int i = 0; i < s->count(); ++i) {
        const QVariant x = s->item(i)->GetMember(QStringLiteral("Xscale"));
        if (!x.isValid())
            continue;
        const double r = limit - x.toDouble();
        room = up ? std::min(room, r) : std::max(room, r);
    }
    return room;
}

void ScaleFigureAboutCentre(engine::Figure *figure, double factor)
{
    // Only rectangles of type "VDRECT" and circles change; other figures are left as they are.
    if (auto *rect = engine::figure_cast<engine::RectFigure>(figure);
        rect && rect->Type() == QLatin1String("VDRECT")) {
        const QPointF c = rect->GetBoundingBox().center();
        const QPointF p = rect->InsertionPoint();
        engine::ChangeBatch batch(rect->document());
        // Moves the insertion point along its line to the centre so the box grows or shrinks about
        // the centre: centre (0,0), corner (-2,-1) and factor 2 give (-4,-2).
        rect->setInsertionPoint(c + factor * (p - c));
        rect->setWidth(rect->width() * factor);
        rect->setHeight(rect->height() * factor);
    } else if (auto *circle = engine::figure_cast<engine::CircleFigure>(figure)) {
        // A circle keeps its centre; only the radius is scaled.
        circle->setRadius(circle->Radius() * factor);
    }
}

double DragScaleStep(const QString &selectionName, bool right)
{
    double step = 0;
    if (right) {
        step = GetScaleHeadroom(selectionName, true, 10);
        // A headroom of 0.01 or less gives no step; otherwise the step is at most 0.05, so
        // headroom 8 gives factor 1.05 and headroom 0.02 gives 1.02.
        step = step <= 0.01 ? 0 : std::min(step, 0.05);
    } else {
        step = GetScaleHeadroom(selectionName, false, 0.1);
        // Leftward, a value of -0.01 or more gives no step; otherwise the step is at least -0.05.
        step = step >= -0.01 ? 0 : std::max(step, -0.05);
    }
    engine::Selection *s = NamedSelection(selectionName);
    // A factor of 1 means nothing changed.
    if (step == 0 || !s)
        return 1;
    // The selection's symbols keep one percentage: the first one's, grown by the factor.
    double percent = 100;
    for (int i = 0; i < s->count(); ++i)
        if (engine::figure_cast<engine::InsertFigure>(s->item(i))) {
            const double p = LabelNumber(s->item(i), 10);
            // A percentage of 0 or unset counts as 100.
            percent = p > 0 ? p : 100;
            break;
        }
    const double factor = 1 + step;
    // All symbols take the first one's percentage times the factor, e.g. 80 and 1.05 give 84, and
    // the slider shows it as a fraction.
    SetSymbolScalePercent(percent * factor, selectionName);
    SetScaleSliderAndCaption(percent * factor / 100, true, true);
    return factor;
}

void DragScaleSelection(const QString &selectionName)
{
    engine::DrawingView *view = CanvasView();
    engine::Selection *s = NamedSelection(selectionName);
    if (!view || !s || s->count() == 0)
        return;
    engine::Document &doc = ProjectDocument();
    const QString caption = EditUndoCaption(EditCaption::Scale, doc, selectionName);
    // One undo step before and one after bracket the whole drag, however many steps it makes.
    AddSelectionUndoStep(caption, 0, s);
    double lastX = view->CursorPoint().x();
    // Polls until mouse button 1 is released, scaling one step per change of the cursor's x:
    // rightward grows, leftward shrinks.
    while (GETMOUSEBUTTON(1) != 0) {
        const double x = view->CursorPoint().x();
        if (x != lastX) {
            DragScaleStep(selectionName, x > lastX);
            lastX = x;
            RedrawCanvas();
        }
        // Lets pending events run for up to 20 ms so the view and the cursor position update while
        // the loop holds control.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    RedrawCanvas();
    // The selection is looked up again by name for the closing step.
    AddSelectionUndoStep(caption, 0, NamedSelection(selectionName));
}
