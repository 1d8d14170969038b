// The text and dimension editors and the style rule.
#include "properties/textedits.h"

#include "canvas/canvasviews.h"
#include "canvas/dimstyles.h"
#include "canvas/drawingtool.h"
#include "canvas/drawingtools.h"
#include "canvas/figurerecords.h"
#include "canvas/textboxes.h"
#include "canvas/textboxlayout.h"
#include "canvas/textboxmaintenance.h"
#include "canvas/textstyles.h"
#include "core/mainwindowinterface.h"
#include "core/textroutines.h"
#include "document/projectdocument.h"
#include "document/projectinfo.h"
#include "editing/undohistory.h"
#include "platform/engine/document.h"
#include "platform/helper/klvdll.h"
#include "properties/editprotocol.h"

#include <QFont>
#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

using engine::DimStyle;
using engine::Document;
using engine::TextStyle;

// A null figure counts as no dimension.
bool IsDimension(const engine::Figure *f)
{
    return f && f->kind() == engine::ObjectKind::Dimension;
}

// A null figure gives 0. The code here reads 1 as the primary text of a text box and any non-zero
// value as some part of a text box.
int32_t PartOf(const engine::Figure *f)
{
    return f ? ISOBJECTPARTOFTEXTBOX(f->url()) : 0;
}

// A copy of the named text style (the document's default when it is missing).
TextStyle TextStyleCopy(const Document &doc, const QString &name)
{
    // The copy always keeps the asked name, even when its values come from the default style. When
    // neither style exists, the copy holds only that name.
    TextStyle copy(name);
    const TextStyle *source = doc.TextStyles().FindName(name);
    if (!source)
        source = doc.TextStyles().FindName(doc.TextStyles().defaultName());
    if (source)
        copy.copyValuesFrom(*source);
    return copy;
}

// The dimension-style counterpart of TextStyleCopy: the asked name is kept, and the values come
// from the named style, else the default, else none.
DimStyle DimStyleCopy(const Document &doc, const QString &name)
{
    DimStyle copy(name);
    const DimStyle *source = doc.DimStyles().FindName(name);
    if (!source)
        source = doc.DimStyles().FindName(doc.DimStyles().defaultName());
    if (source)
        copy.copyValuesFrom(*source);
    return copy;
}

// Lays a primary out again and puts its new lines into the selection.
void Relayout(Document &doc, engine::Figure *primary, engine::Selection *selection)
{
    // p is tested after LayoutTextBox. Only when it is still non-null are the handles in its url
    // field 6 (a comma-separated list) added to the selection.
    engine::Figure *p = primary;
    LayoutTextBox(doc, p, false);
    if (p)
        AddTextBoxLinesToSelection(doc, GetDelimitedField(p->url(), 6, UrlDelimiter), selection);
}

// The primary texts of the selection's text boxes, after their line texts left it.
std::vector<engine::TextFigure *> TakePrimaries(engine::Selection *selection)
{
    // The line texts leave first, so the walk below sees only the figures that remain. Relayout
    // later adds the new lines back.
    RemoveTextBoxLinesFromSelection(selection);
    std::vector<engine::TextFigure *> primaries;
    // Only part 1 figures that cast to TextFigure are kept. Other text-box parts and plain figures
    // are skipped.
    for (int i = 0; i < selection->count(); ++i)
        if (PartOf(selection->item(i)) == 1)
            if (auto *t = engine::figure_cast<engine::TextFigure>(selection->item(i)))
                primaries.push_back(t);
    return primaries;
}

std::vector<engine::DimensionFigure *> Dimensions(engine::Selection *selection)
{
    // Non-dimensions are skipped, and the selection's order is kept.
    std::vector<engine::DimensionFigure *> dims;
    for (int i = 0; i < selection->count(); ++i)
        if (auto *d = engine::figure_cast<engine::DimensionFigure>(selection->item(i)))
            dims.push_back(d);
    return dims;
}

// Laying a text box out again replaces its line texts: the step gives back the whole box as it
// was (the new lines go on undo, the old ones come back), as an explode's step does.
int32_t TextEditUndoKind()
{
    // Any text-box part in the working selection makes the step Replaced. Without a selection or
    // text-box parts, it is Changed.
    if (const engine::Selection *s = WorkingSelection())
        for (int i = 0; i < s->count(); ++i)
            if (PartOf(s->item(i)) != 0)
                return UndoKind::Replaced;
    return UndoKind::Changed;
}

// One edit of the selection's text boxes or dimensions, by its first figure.
void EditTexts(EditCaption caption,
               const std::function<void(Document &, engine::TextFigure *)> &box,
               const std::function<void(Document &, engine::DimensionFigure *)> &dimension)
{
    // The undo kind is chosen before the edit runs, from the selection as it was. The callback
    // returns the number of figures edited.
    EditWorkingSelection(caption, TextEditUndoKind(), [&](engine::Selection *s) {
        Document &doc = ProjectDocument();
        int32_t n = 0;
        // Only the first figure picks the branch. With a text box first, only text boxes change,
        // even if dimensions follow. With a dimension first, only dimensions change. A null
        // callback for that kind leaves n at 0.
        if (PartOf(s->first()) != 0 && box) {
            for (engine::TextFigure *primary : TakePrimaries(s)) {
                box(doc, primary);
                Relayout(doc, primary, s);
                ++n;
            }
        } else if (IsDimension(s->first()) && dimension) {
            for (engine::DimensionFigure *d : Dimensions(s)) {
                dimension(doc, d);
                ++n;
            }
        }
        return n;
    });
    // Focus goes back to the canvas whatever the count was.
    ReturnFocusToCanvas();
}

// The dimension's style with its text style changed by `change` (rule steps 1 to 3).
void ChangeDimensionTextStyle(Document &doc, engine::DimensionFigure *d,
                              const std::function<void(TextStyle &)> &change)
{
    // Copy the dimension style, then copy its text style and change it. Find or add a matching
    // text style and put its name in the copy. Then find or add a matching dimension style for the
    // figure.
    DimStyle dim = DimStyleCopy(doc, d->StyleName());
    TextStyle text = TextStyleCopy(doc, dim.TextStyleName());
    change(text);
    dim.setTextStyleName(UseMatchingTextStyle(doc, text));
    d->setStyleName(UseMatchingDimStyle(doc, dim));
}

// The dimension and wall tools: their text style changed, the tool's dimension style made
// known to the document, and the preview takes it.
void ChangeToolDimensionStyle(const std::function<void(TextStyle *, DimStyle *)> &change)
{
    // Without both styles the tool is left as it is and nothing is redrawn.
    DrawingToolState &t = ActiveDrawingTool();
    if (!t.dimStyle || !t.dimTextStyle)
        return;
    change(t.dimTextStyle.get(), t.dimStyle.get());
    Document &doc = ProjectDocument();
    // The text style name is settled before EnsureDrawingToolDimStyle runs, so the dimension style
    // it returns carries the changed text style.
    t.dimStyle->setTextStyleName(UseMatchingTextStyle(doc, *t.dimTextStyle));
    const QString name = EnsureDrawingToolDimStyle(doc);
    const DrawingTool *tool = ActiveTool();
    // With no tool, or a preview that is not a dimension, only the redraw happens.
    engine::Figure *preview = tool ? tool->PanelDimension(t) : nullptr;
    if (auto *d = engine::figure_cast<engine::DimensionFigure>(preview))
        d->setStyleName(name);
    RedrawDrawingToolPreview();
}

// The style the font rows change for the active tool.
ToolTextStyle ActiveToolTextStyle()
{
    // With no active tool the result is None, so callers fall through to their selection branch.
    const DrawingTool *tool = ActiveTool();
    return tool ? tool->PanelTextStyle() : ToolTextStyle::None;
}

QString MeasurementText(const engine::DimensionFigure *d)
{
    // The length is formatted with the current project's length settings.
    return FormatLengthText(d->DimLength(), true, ProjectLengthSettings(CurrentProjectInfo()),
                            GETFORMATEDTEXTFROMINCHES);
}

// Sets url field n, adding empty fields as needed; a blank text (a dimension's own text of one
// blank) is kept as it is, never trimmed.
void SetUrlField(engine::Figure *f, int32_t field, const QString &value)
{
    // Fields count from 1. For example, a url of two fields set at field 4 gains two empty fields,
    // then the fourth is replaced. An empty url starts from no fields.
    QStringList fields = f->url().isEmpty() ? QStringList() : f->url().split(UrlDelimiter);
    while (fields.size() < field)
        fields << QString();
    fields[field - 1] = value;
    f->setUrl(fields.join(UrlDelimiter));
}

} // namespace

// Returns the name of an existing style with the same values, else adds the new uniquely named
// style and returns its name.
QString UseMatchingTextStyle(Document &document, const TextStyle &wanted)
{
    // A style the program adds carries its own flag; the search looks for the style as it
    // would be added, so a copy of a style without the flag finds the one added before.
    TextStyle named(GetUniqueTextStyleName(document));
    // The unique name is taken before the search; it is used only when no match is found.
    named.copyValuesFrom(wanted);
    named.setFlags(wanted.flags() | engine::TextStyleFlag::ProgramStyle);
    const QString name = FindTextStyleByFont(document, &named);
    if (!name.isEmpty())
        return name;
    AddTextStyleToDocument(document, named);
    return named.name();
}

QString UseMatchingDimStyle(Document &document, const DimStyle &wanted)
{
    // Unlike the text-style rule, no flag is added before the search.
    QString name = FindMatchingDimStyle(document, &wanted);
    if (!name.isEmpty())
        return name;
    DimStyle named(NewDimStyleName(document));
    named.copyValuesFrom(wanted);
    AddDimStyle(document, named);
    return named.name();
}

void ApplyFontName(const QString &fontName)
{
    // Surrounding blanks are dropped before the name reaches any style.
    const QString font = fontName.trimmed();
    DrawingToolState &t = ActiveDrawingTool();
    const ToolTextStyle style = ActiveToolTextStyle();
    // The targets are tried in order: a text tool's style, then a dimension tool's style, then the
    // selection. The selection is used only with no drawing tool active and items selected. That
    // branch returns early because EditTexts already gives focus back.
    if (style == ToolTextStyle::Text) {
        if (t.textStyle)
            t.textStyle->setFontName(font);
    } else if (style == ToolTextStyle::Dimension) {
        ChangeToolDimensionStyle([&](TextStyle *text, DimStyle *) { text->setFontName(font); });
    } else if (!DrawingToolActive() && SelectionHasItems()) {
        EditTexts(
            EditCaption::FontName,
            [&](Document &doc, engine::TextFigure *primary) {
                TextStyle copy = TextStyleCopy(doc, primary->StyleName());
                copy.setFontName(font);
                primary->setStyleName(UseMatchingTextStyle(doc, copy));
                // The figure's own font face is set as well as its style name.
                primary->setFontFace(font);
            },
            [&](Document &doc, engine::DimensionFigure *d) {
                ChangeDimensionTextStyle(doc, d, [&](TextStyle &s) { s.setFontName(font); });
            });
        return;
    }
    ReturnFocusToCanvas();
}

void ApplyFontSizeText(const QString &pointsText)
{
    bool ok = false;
    // For example, " 10.6" gives 10.6 and is rounded to 11 points. "abc", an infinite value and
    // "-5" all end as 0 points.
    double points = pointsText.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(points))
        points = 0;
    // Clamping before the cast keeps huge values within int32_t.
    const double inches = PointsToInches(int32_t(std::nearbyint(std::clamp(points, 0.0, 1e6))));
    DrawingToolState &t = ActiveDrawingTool();
    const ToolTextStyle style = ActiveToolTextStyle();
    if (style == ToolTextStyle::Text) {
        if (t.textStyle)
            t.textStyle->setHeight(inches);
    } else if (style == ToolTextStyle::Dimension) {
        // For dimensions the size goes to the dimension style's text height, not to its text
        // style.
        ChangeToolDimensionStyle([&](TextStyle *, DimStyle *dim) { dim->setTextHeight(inches); });
    } else if (!DrawingToolActive() && SelectionHasItems()) {
        EditTexts(
            EditCaption::FontSize,
            [&](Document &, engine::TextFigure *primary) { primary->setHeight(inches); },
            [&](Document &doc, engine::DimensionFigure *d) {
                DimStyle dim = DimStyleCopy(doc, d->StyleName());
                dim.setTextHeight(inches);
                d->setStyleName(UseMatchingDimStyle(doc, dim));
            });
        return;
    }
    ReturnFocusToCanvas();
}

void ApplyFontOption(int32_t option, bool on)
{
    if (option < 0 || option > 3)
        return;
    // Options 0 to 3 map to flag bits 1 to 4, set or cleared by `on`.
    auto change = [&](int32_t flags) {
        if (on)
            SETBIT(flags, option + 1);
        else
            CLEARBIT(flags, option + 1);
        // A strike-out switched off leaves at least the program's own style flag.
        if (option == 3 && flags == 0)
            flags = engine::TextStyleFlag::ProgramStyle;
        return flags;
    };
    DrawingToolState &t = ActiveDrawingTool();
    const ToolTextStyle style = ActiveToolTextStyle();
    if (style == ToolTextStyle::Text) {
        if (t.textStyle)
            t.textStyle->setFlags(change(t.textStyle->flags()));
        // textFlags mirrors the tool style's flags. Without a style it keeps its previous value.
        t.textFlags = t.textStyle ? t.textStyle->flags() : t.textFlags;
    } else if (style == ToolTextStyle::Dimension) {
        ChangeToolDimensionStyle(
            [&](TextStyle *text, DimStyle *) { text->setFlags(change(text->flags())); });
    } else if (!DrawingToolActive() && SelectionHasItems()) {
        EditTexts(
            EditCaption::FontOptions,
            [&](Document &doc, engine::TextFigure *primary) {
                TextStyle copy = TextStyleCopy(doc, primary->StyleName());
                copy.setFlags(change(copy.flags()));
                primary->setStyleName(UseMatchingTextStyle(doc, copy));
                // The changed flags are also set on the figure itself.
                primary->setFlag(copy.flags());
            },
            [&](Document &doc, engine::DimensionFigure *d) {
                ChangeDimensionTextStyle(doc, d,
                                         [&](TextStyle &s) { s.setFlags(change(s.flags())); });
            });
        return;
    }
    ReturnFocusToCanvas();
}

void ApplyHorizontalAlignment(int32_t option)
{
    // The option indexes this table: 0 left, 1 center, 2 right.
    static const int32_t values[] = {engine::HorJustify::Left, engine::HorJustify::Center,
                                     engine::HorJustify::Right};
    if (option < 0 || option > 2)
        return;
    DrawingToolState &t = ActiveDrawingTool();
    // Here any active tool (toolCode non-zero) keeps the alignment for its next texts. Only text
    // boxes in the selection change; dimensions are left alone.
    if (t.toolCode != 0) {
        t.textHorizontalAlignment = values[option];
    } else if (SelectionHasItems()) {
        EditTexts(
            EditCaption::HorizontalAlignment,
            [&](Document &, engine::TextFigure *primary) {
                primary->setHorJustify(values[option]);
            },
            nullptr);
        return;
    }
    ReturnFocusToCanvas();
}

void ApplyVerticalAlignment(int32_t option)
{
    if (option < 0 || option > 2)
        return;
    DrawingToolState &t = ActiveDrawingTool();
    // The option is stored as given, 0 to 2. Text boxes keep it as text in url field 3.
    if (t.toolCode != 0)
        t.textVerticalAlignment = option;
    else if (SelectionHasItems())
        EditTexts(
            EditCaption::VerticalAlignment,
            [&](Document &, engine::TextFigure *primary) {
                SetUrlField(primary, 3, QString::number(option));
            },
            nullptr);
}

bool ApplyTextChanges(const QString &boxText, const QString &dimensionText)
{
    // Text is changed only with no tool active and items selected.
    if (ActiveDrawingTool().toolCode != 0 || !SelectionHasItems()) {
        ReturnFocusToCanvas();
        return false;
    }
    // An empty dimension text becomes one blank, which SetUrlField keeps untrimmed.
    const QString own = dimensionText.isEmpty() ? QStringLiteral(" ") : dimensionText;
    // The box text is cleaned once. Field 4 gets it as is and field 5 its encoded form.
    const QString cleaned = CleanTextBoxText(boxText);
    bool switched = false;
    EditWorkingSelection(EditCaption::Text, TextEditUndoKind(), [&](engine::Selection *s) {
        Document &doc = ProjectDocument();
        // The figures present when the edit starts; a box's new lines join the selection.
        std::vector<engine::Figure *> figures;
        // A snapshot is taken because Relayout adds new line texts to s while the loop runs.
        for (int i = 0; i < s->count(); ++i)
            figures.push_back(s->item(i));
        int32_t n = 0;
        for (engine::Figure *f : figures) {
            if (PartOf(f) == 1) {
                // Only this box's old lines leave before it is laid out again.
                RemoveTextBoxLinesFromSelection(s, f->handle());
                SetUrlField(f, 4, cleaned);
                SetUrlField(f, 5, EncodeTextSpaces(cleaned));
                Relayout(doc, f, s);
                ++n;
            } else if (auto *d = engine::figure_cast<engine::DimensionFigure>(f)) {
                SetUrlField(d, 2, own);
                // Field 1 "1" marks a dimension showing its own text, which ReformatDimensionTexts
                // leaves alone. `switched` becomes true when any dimension had to be switched to
                // its own text.
                if (GetDelimitedField(d->url(), 1, UrlDelimiter).trimmed() != QLatin1String("1")) {
                    SetUrlField(d, 1, QStringLiteral("1"));
                    switched = true;
                }
                d->setDimText(own);
                ++n;
            }
        }
        return n;
    });
    ReturnFocusToCanvas();
    return switched;
}

void ApplyDimensionDisplay(int32_t mode, bool pendingText, const QString &dimensionText)
{
    // This early return does not give focus back.
    if (ActiveDrawingTool().toolCode != 0 || !SelectionHasItems())
        return;
    // Recorded as a text change, so the shown texts can be taken back like any other edit.
    EditWorkingSelection(EditCaption::Text, [&](engine::Selection *s) {
        int32_t n = 0;
        for (engine::DimensionFigure *d : Dimensions(s)) {
            // The mode is written to field 1. Mode 0 shows the measured length; any other mode
            // shows field 2, or one blank when field 2 is empty.
            SetUrlField(d, 1, QString::number(mode));
            // A pending text is stored before the mode chooses what is shown, so the new text
            // shows at once.
            if (pendingText)
                SetUrlField(d, 2, dimensionText);
            if (mode == 0) {
                d->setDimText(MeasurementText(d));
            } else {
                const QString own = GetDelimitedField(d->url(), 2, UrlDelimiter);
                d->setDimText(own.isEmpty() ? QStringLiteral(" ") : own);
            }
            ++n;
        }
        return n;
    });
}

int32_t ReformatDimensionTexts(Document &document)
{
    // Every rewrite below happens while the batch is alive.
    engine::ChangeBatch batch(&document);
    int32_t n = 0;
    for (const auto &f : document.Figures()) {
        auto *d = engine::figure_cast<engine::DimensionFigure>(f.get());
        if (!d)
            continue;
        // A dimension showing the user's own text keeps it.
        if (GetDelimitedField(d->url(), 1, UrlDelimiter).trimmed() == QLatin1String("1"))
            continue;
        d->setDimText(MeasurementText(d));
        ++n;
    }
    return n;
}

int32_t AddTextBoxLinesToSelection(Document &document, const QString &handles,
                                   engine::Selection *selection)
{
    // Handles are comma-separated, and empty parts are skipped. The count returned is of handles
    // listed, found or not: "A,,B" gives 2.
    const QStringList list = handles.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &h : list)
        if (engine::Figure *line = document.FindFromHandle(h.trimmed())) {
            // Each line found is marked Drawn even when no selection is given.
            line->setHighLight(engine::DisplayState::Drawn);
            if (selection)
                selection->AddItem(line);
        }
    return int32_t(list.size());
}

QString FitTextToPixelWidth(const QString &text, const QFont &font, int32_t pixels)
{
    const QFontMetrics metrics(font);
    // Text that fits is returned unchanged. Otherwise it is shortened in the middle, and a
    // negative width is treated as 0.
    if (metrics.horizontalAdvance(text) <= pixels)
        return text;
    return metrics.elidedText(text, Qt::ElideMiddle, std::max(0, pixels));
}
