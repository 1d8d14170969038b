// The style editors and the one-property routines over a named selection.
#include "properties/styleedits.h"

#include "canvas/canvasinput.h"
#include "canvas/canvasviews.h"
#include "canvas/drawingtool.h"
#include "canvas/drawingtooldefaults.h"
#include "canvas/drawingtools.h"
#include "canvas/figurerecords.h"
#include "core/globals.h"
#include "core/mainwindowinterface.h"
#include "core/textroutines.h"
#include "document/projectdocument.h"
#include "document/versioninfo.h"
#include "editing/circuitcount.h"
#include "plan/rulerdrawings.h"
#include "plan/rulers.h"
#include "plan/symbolplacement.h"
#include "platform/engine/document.h"
#include "platform/helper/delimitedfieldview.h"
#include "platform/helper/klvdll.h"
#include "properties/editprotocol.h"

#include <QRectF>
#include <QSet>
#include <cmath>

namespace {

// Each figure of the named selection in turn; returns how many `change` reported changed.
template <class F> int32_t ForEachFigure(const QString &selectionName, F change)
{
    // A missing or empty selection returns 0 without opening a change batch.
    engine::Selection *s = NamedSelection(selectionName);
    if (!s || s->count() == 0)
        return 0;
    // The batch object lives until the function returns, so every figure's change falls inside one
    // batch.
    engine::ChangeBatch batch(&ProjectDocument());
    int32_t n = 0;
    for (int i = 0; i < s->count(); ++i)
        if (change(s->item(i)))
            ++n;
    return n;
}

engine::FigureColor Index(int32_t colorIndex)
{
    return engine::FigureColor::fromIndex(colorIndex);
}

int32_t ColorIndexOf(const engine::FigureColor &c)
{
    return c.ColorIndex();
}

// The symbol defaults row of the active tool (the walls') or else of the pending symbol.
SymbolInsertDefault *SymbolDefaultsRecord(const DrawingTool *tool)
{
    // A tool with a defaults row of 0 or more uses that row; otherwise the pending symbol's sub
    // category is used. A negative or out-of-range index gives nullptr.
    auto &records = Globals().SymbolInsertDefaults;
    const int32_t row = tool ? tool->SymbolDefaultsRow() : -1;
    const int32_t sub = row >= 0 ? row : CurrentSymbolPlacement().SubCategory;
    if (sub < 0 || size_t(sub) >= records.size())
        return nullptr;
    return &records[size_t(sub)];
}

// Ruler options of the four colour buttons: frame, text, background and tick colours.
constexpr int32_t RulerColorOption[4] = {18, 19, 21, 20};

} // namespace

int32_t SetSelectionPenColor(int32_t colorIndex, const QString &selectionName)
{
    return ForEachFigure(selectionName, [&](engine::Figure *f) {
        const int32_t part = ISOBJECTPARTOFTEXTBOX(f->url());
        // Only text-box parts 0 and 4 take the pen colour; other parts are skipped and not
        // counted.
        if (part != 0 && part != 4)
            return false;
        f->setPenColor(Index(colorIndex));
        // Walls also take the pen colour as their fill colour.
        if (ISOBJECTAWALL(f->Label()))
            f->setFillColor(Index(colorIndex));
        return true;
    });
}

int32_t SetSelectionFillColor(int32_t colorIndex, const QString &selectionName)
{
    return ForEachFigure(selectionName, [&](engine::Figure *f) {
        const int32_t part = ISOBJECTPARTOFTEXTBOX(f->url());
        // Part 0 takes the colour as its fill, while parts 1 and 2 take it as their pen colour;
        // every other part is skipped.
        if (part == 0)
            f->setFillColor(Index(colorIndex));
        else if (part == 1 || part == 2)
            f->setPenColor(Index(colorIndex));
        else
            return false;
        return true;
    });
}

int32_t SetSelectionFillBackColor(int32_t colorIndex, const QString &selectionName)
{
    return ForEachFigure(selectionName, [&](engine::Figure *f) {
        const int32_t part = ISOBJECTPARTOFTEXTBOX(f->url());
        // Part 0 takes the colour as its fill background, while part 4 takes it as its fill
        // colour.
        if (part == 0)
            f->setFillBkColor(Index(colorIndex));
        else if (part == 4)
            f->setFillColor(Index(colorIndex));
        else
            return false;
        return true;
    });
}

int32_t SetSelectionPenStyle(int32_t styleRow, const QString &selectionName)
{
    // The style row is converted once to the engine's value; every figure takes it, with no part
    // test.
    const int32_t value = PenStyleEngineValue(styleRow);
    return ForEachFigure(selectionName, [&](engine::Figure *f) {
        f->setPenStyle(value);
        return true;
    });
}

int32_t SetSelectionPenWidth(double inches, const QString &selectionName)
{
    return ForEachFigure(selectionName, [&](engine::Figure *f) {
        // The width is in inches and goes to every figure, whatever its part.
        f->setPenWidth(inches);
        return true;
    });
}

int32_t SetSelectionOpaque(int32_t option, const QString &selectionName)
{
    ForEachFigure(selectionName, [&](engine::Figure *f) {
        // Only part-4 figures change. Field 4 of the url stores the option, and option 1 hides the
        // figure while any other value draws it.
        if (ISOBJECTPARTOFTEXTBOX(f->url()) != 4)
            return false;
        QString url = f->url();
        SetDelimitedField(url, 4, QString::number(option), UrlDelimiter);
        f->setUrl(url);
        f->setHighLight(option == 1 ? engine::DisplayState::Hidden : engine::DisplayState::Drawn);
        return true;
    });
    return 0;
}

bool ColorButtonHasSetup(int32_t button, int32_t usage)
{
    // Buttons outside 0..3 or usages outside 0..4 have no setup. A symbol has only button 0, the
    // rulers have all four buttons, and the other usages have buttons 0..2.
    if (button < 0 || button > 3 || usage < 0 || usage > 4)
        return false;
    if (usage == PaletteUsage::Symbol)
        return button == 0;
    // Relies on the ruler usages being valued at or above `PageRuler`.
    return usage >= PaletteUsage::PageRuler || button <= 2;
}

int32_t ColorButtonCurrentIndex(int32_t button, int32_t usage)
{
    if (!ColorButtonHasSetup(button, usage))
        return -1;
    DrawingToolState &t = ActiveDrawingTool();
    const DrawingTool *tool = ActiveTool();
    switch (usage) {
    case PaletteUsage::DrawingTool: {
        // Without a tool the rows show the pen, fill and fill background values kept for it.
        const int32_t *value = tool ? tool->PanelColor(t, button) : ToolStyleColor(t, button);
        // A null pointer, meaning no colour kept for that button, reads as -1.
        return value ? *value : -1;
    }
    case PaletteUsage::Selection: {
        const engine::Selection *s = WorkingSelection();
        // The button shows the colour of the last figure in the working selection; button 3 has no
        // selection colour.
        const engine::Figure *f = s ? s->last() : nullptr;
        if (!f || button > 2)
            return -1;
        return ColorIndexOf(button == 0   ? f->PenColor()
                            : button == 1 ? f->FillColor()
                                          : f->FillBkColor());
    }
    case PaletteUsage::Symbol:
        if (button != 0)
            return -1;
        if (const SymbolInsertDefault *d = SymbolDefaultsRecord(tool))
            return d->ColorIndex;
        return -1;
    case PaletteUsage::PageRuler:
    case PaletteUsage::FloorPlanRuler:
        if (button < 0 || button > 3)
            return -1;
        // The ruler index is the usage's offset from `PageRuler`, and the button chooses the ruler
        // option through RulerColorOption.
        return GetRulerSetting(usage - PaletteUsage::PageRuler, RulerColorOption[button]).toInt();
    }
    return -1;
}

bool ApplyColorButton(int32_t button, int32_t usage, int32_t colorIndex)
{
    // Canvas events arriving while the colour is applied are not handled.
    bool &busy = CanvasEventBusy();
    // The previous busy flag is kept and restored at the end rather than cleared, so an outer busy
    // state survives.
    const bool wasBusy = busy;
    busy = true;
    bool applied = false;
    DrawingToolState &t = ActiveDrawingTool();
    const DrawingTool *tool = ActiveTool();
    // A colour index of 0 or below, or a button without setup, leaves every branch without effect
    // and returns false.
    const bool chosen = colorIndex > 0 && ColorButtonHasSetup(button, usage);
    switch (usage) {
    case PaletteUsage::DrawingTool: {
        // Needs an active tool, and the tool may still give no slot for the button.
        int32_t *value = chosen && tool ? tool->PanelColor(t, button) : nullptr;
        if (!value)
            break;
        *value = colorIndex;
        // The tool is told after its value is written, then the preview is redrawn.
        tool->PanelColorChanged(t, button);
        applied = true;
        RedrawDrawingToolPreview();
        break;
    }
    case PaletteUsage::Selection:
        if (!chosen || !SelectionHasItems())
            break;
        EditWorkingSelection(EditCaption::Color, [&](engine::Selection *) {
            // Button 0 sets the pen, button 1 the fill, and any other button the fill background.
            // `applied` is set even if no figure changed.
            return button == 0   ? SetSelectionPenColor(colorIndex, WorkingSelectionName)
                   : button == 1 ? SetSelectionFillColor(colorIndex, WorkingSelectionName)
                                 : SetSelectionFillBackColor(colorIndex, WorkingSelectionName);
        });
        applied = true;
        break;
    case PaletteUsage::Symbol: {
        if (!chosen)
            break;
        // With a walls tool the stored default and the wall rectangle take the colour; otherwise
        // the stored default and the symbol cursor do.
        const bool wall = tool && tool->SymbolDefaultsRow() >= 0;
        if (SymbolInsertDefault *d = SymbolDefaultsRecord(tool))
            d->ColorIndex = colorIndex;
        if (wall && t.wallRectangle)
            t.wallRectangle->setPenColor(Index(colorIndex));
        else if (!wall)
            if (engine::InsertFigure *cursor = SymbolCursor())
                cursor->setPenColor(Index(colorIndex));
        applied = true;
        RedrawCanvas();
        break;
    }
    case PaletteUsage::PageRuler:
    case PaletteUsage::FloorPlanRuler: {
        if (!chosen)
            break;
        const int32_t ruler = usage - PaletteUsage::PageRuler;
        // The setting is written first, then the ruler is rebuilt and made visible.
        SetRulerSetting(ruler, RulerColorOption[button], colorIndex);
        RebuildRuler(ruler, QString());
        SetVisibleRuler(ruler, true);
        applied = true;
        break;
    }
    default:
        break;
    }
    // Every case ends with break, so the busy flag is restored and focus returned on each path.
    busy = wasBusy;
    ReturnFocusToCanvas();
    return applied;
}

bool ApplyLineStyle(int32_t row)
{
    if (row <= 0)
        return false;
    switch (CurrentEditTarget()) {
    case EditTarget::DrawingTool:
        // The drawing tool keeps the style row itself; the selection path converts the row through
        // PenStyleEngineValue inside SetSelectionPenStyle.
        ActiveDrawingTool().penStyle = row;
        RedrawDrawingToolPreview();
        break;
    case EditTarget::Selection:
        EditWorkingSelection(EditCaption::LineStyle, [&](engine::Selection *) {
            return SetSelectionPenStyle(row, WorkingSelectionName);
        });
        break;
    default:
        return false;
    }
    ReturnFocusToCanvas();
    return true;
}

double ApplyPointSizeText(const QString &text)
{
    bool ok = false;
    double points = text.trimmed().toDouble(&ok);
    // Text that does not parse, or parses to infinity or NaN, counts as 0 points.
    if (!ok || !std::isfinite(points))
        points = 0;
    // Points to inches at about 1/72. Example: 12 points gives about 0.1667 inches.
    const double inches = points * 0.013888889;
    // The target is chosen by the tool code here, not by CurrentEditTarget as in the other
    // editors.
    if (ActiveDrawingTool().toolCode != 0) {
        ActiveDrawingTool().penWidth = inches;
        RedrawDrawingToolPreview();
    } else {
        // The point size runs on the selection even when it is empty; the history drops a step
        // that changed nothing.
        EditWorkingSelection(EditCaption::PointSize, [&](engine::Selection *) {
            return SetSelectionPenWidth(inches, WorkingSelectionName);
        });
    }
    ReturnFocusToCanvas();
    // Returns the width in inches, which is 0 when the text was unusable.
    return inches;
}

bool PointSizeKeyAllowed(const QString &currentText, QChar key, bool backspaceOrEnter)
{
    if (backspaceOrEnter)
        return true;
    // A key is refused once the text already holds six or more characters. Only digits and dots
    // are accepted, and the number of dots is not checked here.
    if (currentText.size() > 5)
        return false;
    return key == QLatin1Char('.') || (key >= QLatin1Char('0') && key <= QLatin1Char('9'));
}

QString PointSizeText(double inches)
{
    // Zero, negative and NaN widths give an empty text.
    if (!(inches > 0))
        return QString();
    // Inches times 72 gives points, rounded to three decimals. Example: 0.1666667 inches gives 12.
    return QString::number(std::round(inches * 72 * 1000) / 1000, 'g', 12);
}

void ApplyOpaqueOption(int32_t option)
{
    switch (CurrentEditTarget()) {
    case EditTarget::DrawingTool:
        ActiveDrawingTool().backgroundType = option;
        break;
    case EditTarget::Selection:
        EditWorkingSelection(EditCaption::Opaque, [&](engine::Selection *) {
            return SetSelectionOpaque(option, WorkingSelectionName);
        });
        break;
    default:
        break;
    }
    ReturnFocusToCanvas();
}

namespace {

// The block of a power or structured symbol (Label: 17 fields or more, main category 1, sub
// category 4 or 5, kind code below 100); nullptr for any other figure.
engine::Block *PenSizedSymbolBlock(const engine::Figure *figure)
{
    // Only insert figures that belong to a document can carry a block.
    const auto *insert = engine::figure_cast<engine::InsertFigure>(figure);
    if (!insert || !insert->document())
        return nullptr;
    const QString &label = insert->Label();
    const auto field = [&](int32_t n) {
        return DelimitedFieldView(label, n, LabelDelimiter).trimmed();
    };
    // The Label must have a circuit-name field, a circuit category from its main and sub category
    // fields, and a kind code below 100.
    if (!FindDelimitedField(label, LabelField::CircuitName, LabelDelimiter) ||
        !IsCircuitCategory(field(LabelField::MainCategory).toInt(),
                           field(LabelField::SubCategory).toInt()) ||
        field(LabelField::KindCode).toDouble() >= 100)
        return nullptr;
    // The block is found by its trimmed block name; when no block has that name the result is
    // null.
    return insert->document()->Blocks().FindName(insert->BlockName().trimmed());
}

void SetBlockPenWidth(engine::Block *block, double size)
{
    for (const auto &member : block->Figures())
        member->setPenWidth(size);
}

} // namespace

bool ApplySymbolPenSize(double size)
{
    engine::Document &doc = ProjectDocument();
    // Many inserts can share one block, so each block is resized once.
    QSet<const engine::Block *> done;
    engine::ChangeBatch batch(&doc);
    for (const auto &f : doc.Figures()) {
        engine::Block *block = PenSizedSymbolBlock(f.get());
        if (!block || done.contains(block))
            continue;
        done.insert(block);
        SetBlockPenWidth(block, size);
    }
    // True when at least one block was resized.
    return !done.isEmpty();
}

bool ApplySymbolPenSizeToInsert(engine::InsertFigure *insert, double size)
{
    engine::Block *block = PenSizedSymbolBlock(insert);
    if (!block)
        return false;
    // The batch opens only after a block was found, so a figure without a block opens none.
    engine::ChangeBatch batch(insert->document());
    SetBlockPenWidth(block, size);
    return true;
}

void ApplySymbolPenSizeSlider(int32_t position)
{
    // Each slider step is 0.05, e.g. position 20 gives 1.0. The size is stored even when no block
    // changed.
    const double size = position * 0.05;
    if (ApplySymbolPenSize(size))
        RedrawCanvas();
    VersionInfoGlobals().SymbolsPointSize = float(size);
    ReturnFocusToCanvas();
}

int32_t PenSizeToSliderPosition(double size)
{
    // The inverse of the slider scale, rounded to the nearest step, e.g. 1.0 gives 20.
    return int32_t(std::nearbyint(size / 0.05));
}

int32_t FindPenStyleIndex(int32_t engineValue)
{
    return PenStyleRowOfEngineValue(engineValue);
}

bool IsClosedFigureType(const QString &typeName)
{
    // The type name is upper-cased before the test, so the match ignores case; VDLINE is not in
    // the list.
    static const QStringList closed = {"VDRECT",    "VDBOX",      "VDCIRCLE",
                                       "VDELLIPSE", "VDPOLYLINE", "VDARC"};
    return closed.contains(typeName.toUpper());
}

bool IsLineOrCurveFigure(const engine::Figure *figure)
{
    static const QStringList kinds = {"VDLINE", "VDPOLYLINE", "VDCIRCLE", "VDELLIPSE", "VDARC"};
    // Unlike IsClosedFigureType this compares the type as it is, so case matters; a null figure
    // gives false.
    return figure && kinds.contains(figure->Type());
}

int32_t FindTextInList(const QStringList &list, const QString &text)
{
    // The comparison ignores case and gives the first match.
    const QString wanted = text.toUpper();
    for (int32_t i = 0; i < list.size(); ++i)
        if (list[i].toUpper() == wanted)
            return i;
    return -1;
}

QVariant GetFigureValueByHandle(int32_t which, const QString &handle)
{
    const engine::Figure *f = ProjectDocument().FindFromHandle(handle);
    if (!f)
        return {};
    // Selectors 0 to 10; case 1 is the rotation passed through NormalizeAngle. An unknown handle
    // or selector, or a missing rotation, gives an invalid QVariant.
    switch (which) {
    case 0:
        return f->GetMember(QStringLiteral("Rotation"));
    case 1: {
        const QVariant r = f->GetMember(QStringLiteral("Rotation"));
        return r.isValid() ? QVariant(NormalizeAngle(r.toDouble())) : QVariant();
    }
    case 2:
        return f->GetMember(QStringLiteral("Xscale"));
    case 3:
        return f->GetMember(QStringLiteral("Yscale"));
    case 4:
        return f->GetMember(QStringLiteral("Count"));
    case 5:
        return QVariant(f->GetBoundingBox());
    case 6:
        return f->Label();
    case 7:
        return f->ToolTip();
    case 8:
        return f->LayerName();
    case 9:
        return f->url();
    case 10:
        return f->Type();
    default:
        return {};
    }
}

QVariant GetInsertValues(const QString &propertyName, const QString &selectionName)
{
    static const QStringList names = {"ROTATION", "XSCALE", "PENCOLOR", "PENSTYLE", "PENWIDTH"};
    const QString name = propertyName.toUpper();
    // An unknown name gives an invalid QVariant, while a missing selection gives an empty list.
    if (!names.contains(name))
        return {};
    QVariantList values;
    if (engine::Selection *s = NamedSelection(selectionName))
        for (int i = 0; i < s->count(); ++i) {
            const engine::Figure *f = s->item(i);
            const auto *insert = engine::figure_cast<engine::InsertFigure>(f);
            // Figures that are not inserts report a rotation of 0 and an x scale of 1.
            if (name == QLatin1String("ROTATION"))
                values << (insert ? insert->Rotation() : 0.0);
            else if (name == QLatin1String("XSCALE"))
                values << (insert ? insert->Xscale() : 1.0);
            else if (name == QLatin1String("PENCOLOR"))
                values << QVariant::fromValue(f->PenColor());
            else if (name == QLatin1String("PENSTYLE"))
                values << f->PenStyle();
            else
                values << f->PenWidth();
        }
    return values;
}

int32_t SetInsertValues(const QString &selectionName, const QString &propertyName,
                        const QVariant &values)
{
    static const QStringList names = {"ROTATION", "XSCALE", "PENCOLOR", "PENSTYLE", "PENWIDTH"};
    const QString name = propertyName.toUpper();
    engine::Selection *s = NamedSelection(selectionName);
    // The values must be a QVariantList; any other type changes nothing.
    if (!s || values.typeId() != QMetaType::QVariantList)
        return 0;
    const QVariantList list = values.toList();
    if (!names.contains(name))
        return 0;
    engine::ChangeBatch batch(&ProjectDocument());
    int32_t n = 0;
    // Figures and values are paired by index up to the shorter of the two. Every pair is counted,
    // including a rotation or scale entry skipped for a figure that is not an insert.
    for (int i = 0; i < s->count() && i < list.size(); ++i) {
        engine::Figure *f = s->item(i);
        auto *insert = engine::figure_cast<engine::InsertFigure>(f);
        const QVariant &v = list[i];
        if (name == QLatin1String("ROTATION") && insert)
            insert->setRotation(v.toDouble());
        else if (name == QLatin1String("XSCALE") && insert)
            insert->setXscale(v.toDouble());
        else if (name == QLatin1String("PENCOLOR"))
            f->setPenColor(v.canConvert<engine::FigureColor>() &&
                                   v.typeId() == qMetaTypeId<engine::FigureColor>()
                               ? v.value<engine::FigureColor>()
                               : Index(v.toInt()));
        else if (name == QLatin1String("PENSTYLE"))
            f->setPenStyle(v.toInt());
        else if (name == QLatin1String("PENWIDTH"))
            f->setPenWidth(v.toDouble());
        ++n;
    }
    return n;
}

double GetCommonHatchScale(const QString &selectionName)
{
    const engine::Selection *s = NamedSelection(selectionName);
    // -2 when the selection is missing or empty.
    if (!s || s->count() == 0)
        return -2;
    bool first = true;
    double common = 0;
    for (int i = 0; i < s->count(); ++i) {
        const engine::Figure *f = s->item(i);
        // Figures on the HIGHLIGHT layer, in any case, are ignored.
        if (f->LayerName().toUpper() == QLatin1String("HIGHLIGHT"))
            continue;
        const QString type = f->Type();
        // A single text or insert figure makes the whole answer -2.
        if (type == QLatin1String("VDTEXT") || type == QLatin1String("VDINSERT"))
            return -2;
        if (first) {
            common = f->HatchScale();
            first = false;
        } else if (f->HatchScale() != common) {
            // After the first difference the value stays -1. Example: scales 2, 3, 2 give 2, then
            // -1, and the last 2 differs from -1, so the result is -1.
            common = -1;
        }
    }
    // A selection holding only highlight figures gives -2.
    return first ? -2 : common;
}

QString GetCommonAdditionalQuantities(const QString &selectionName, QString &common)
{
    // `common` is cleared first, so it is empty on every return but "1".
    common.clear();
    const engine::Selection *s = NamedSelection(selectionName);
    if (!s || s->count() == 0)
        return QStringLiteral("0");
    QString first;
    bool differ = false;
    for (int i = 0; i < s->count(); ++i) {
        // Field 20 of the Label, comma-delimited. A blank field in any figure makes the answer
        // "-2".
        const QString q = GetDelimitedField(s->item(i)->Label(), 20, QStringLiteral(","));
        if (q.trimmed().isEmpty())
            return QStringLiteral("-2");
        if (i == 0)
            first = q;
        else if (q.toUpper() != first.toUpper())
            differ = true;
    }
    if (differ)
        return QStringLiteral("-1");
    common = first;
    return QStringLiteral("1");
}
