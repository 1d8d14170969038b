// The section setters of the properties panel: geometry, style, label, page and the plain
// sections, all on the panel's widgets.
#include "properties/sectionsetters.h"

#include "canvas/drawingtooldefaults.h"
#include "canvas/drawingtools.h"
#include "core/colortable.h"
#include "core/listhelpers.h"
#include "core/settings.h"
#include "core/textroutines.h"
#include "document/pageinfo.h"
#include "document/projectdocument.h"
#include "document/projectinfo.h"
#include "document/versioninfo.h"
#include "platform/engine/colours.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"
#include "properties/panelwidgets.h"
#include "properties/propertiespanel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolBar>
#include <algorithm>
#include <cmath>

namespace {

// The panel's widgets, or null when there are none. Every function below that dereferences it has
// first checked it, either directly or through Section.
PropertiesPanelWidgets *W()
{
    return CurrentPanelWidgets();
}

// Fits the section's captions to the panel's shown width (see FitControlsToCaptions).
void FitCaptions(QWidget *s)
{
    // The room handed over runs from the section's left edge to the panel's shown right edge. For
    // example, a shown width of 300 with the section at x 20 leaves 280 pixels.
    FitControlsToCaptions(s, PanelShownWidth() - s->x());
}

// Writes the tag, moves the section when a place is given and shows it; returns its bottom.
int32_t Place(QWidget *s, int32_t tagCode, bool visible, OptPixel left, OptPixel top)
{
    // The tag is written before any move, so it is set even when no place is given.
    SetControlTag(s, SectionTagText(tagCode));
    // Without a top the section stays where it is. With a top, a missing or negative left keeps
    // the current x, so only the height changes.
    if (top) {
        const int32_t x = left && *left >= 0 ? *left : s->x();
        // The section is moved only when its position really differs, so a repeat call with the
        // same place does nothing.
        if (s->pos() != QPoint(x, *top))
            s->move(x, *top);
    }
    // Fitting comes after the move because the room depends on the section's new x.
    FitCaptions(s);
    s->setVisible(visible);
    // The bottom is y plus height. A section at y 100 that is 37 high returns 137.
    return s->y() + s->height();
}

// Codes 0 and -1 for any section; true when the call is handled.
bool HideOrShow(QWidget *s, int32_t code)
{
    // Code 0 hides the section and code -1 shows it, with nothing else refreshed. Any other code
    // returns false, and the caller goes on to fill and place the section.
    if (code == 0)
        s->hide();
    else if (code == -1)
        s->show();
    else
        return false;
    return true;
}

// The value is rounded to the given decimals first, then printed with up to 15 significant digits,
// which drops trailing zeros. With 2 decimals, 12.3456 gives "12.35" and 50.0 gives "50".
QString Number(double value, int decimals)
{
    const double f = std::pow(10.0, decimals);
    return QString::number(std::round(value * f) / f, 'g', 15);
}

QWidget *Section(PanelSection s)
{
    // Null when the panel has no widgets, which makes every section setter return 0 without doing
    // anything.
    return W() ? W()->section(s) : nullptr;
}

// The entry of a font list for a value; a value the list lacks (a font this computer does not
// have, an uncommon size) joins the list in its order, so the box shows what the text has.
int ListEntryFor(QComboBox *combo, const QString &text, bool numeric)
{
    // A value already in the list, matched by its text, is simply selected.
    const int found = FindComboItemByText(combo, text);
    if (found >= 0)
        return found;
    // The value goes in before the first entry that is not smaller: numerically for sizes,
    // case-insensitively by name for fonts. With sizes 8, 10 and 12, an 11 goes in at index 2,
    // before 12. The list keeps its order only if it was already sorted.
    int at = 0;
    while (at < combo->count() &&
           (numeric ? combo->itemText(at).toDouble() < text.toDouble()
                    : QString::compare(combo->itemText(at), text, Qt::CaseInsensitive) < 0))
        ++at;
    // The returned index is the new entry's, so the caller can select it straight away.
    combo->insertItem(at, text);
    return at;
}

void SetHeight(QWidget *s, int32_t height)
{
    // The section is resized only when its height changes, and its width is kept.
    if (s->height() != height)
        s->resize(s->width(), height);
}

} // namespace

// ---- geometry sections ----------------------------------------------------------------------

int32_t SetScaleSection(int32_t code, double scale, int32_t sliderMaximum, bool visible,
                        OptPixel left, OptPixel top)
{
    // Codes 0 and -1 only hide or show the section and return 0, without touching the slider or
    // the caption.
    QWidget *s = Section(PanelSection::Scale);
    if (!s || HideOrShow(s, code))
        return 0;
    const int32_t bottom = Place(s, code, visible, left, top);
    // The maximum is set before the value. A slider clamps its value to its range, so a scale
    // above the old maximum would otherwise be cut down.
    W()->ctslidePropertiesScale->setMaximum(sliderMaximum);
    SetScaleSliderAndCaption(scale, true, true);
    // Slider, Set button and entry go to the end of the tab order in that order, so they are
    // reached one after another.
    W()->MoveToEndOfTabOrder(
        {W()->ctslidePropertiesScale, W()->ctcmdPropertiesSetScale, W()->ctneditPropertiesScale});
    return bottom;
}

// A negative scale is treated as 0 for both the caption and the slider. The return value is always
// 0.
double SetScaleSliderAndCaption(double scale, bool updateCaption, bool updateSlider)
{
    scale = std::max(0.0, scale);
    if (updateCaption)
        SetScaleCaption(scale);
    if (updateSlider)
        SetScaleSlider(scale);
    return 0;
}

void SetScaleCaption(double scale)
{
    // The caption shows the scale as a percent with two decimals; a scale of 1.2345 reads
    // "123.45%".
    if (W())
        W()->ctlblScale->setText(Number(scale * 100, 2) + QLatin1Char('%'));
}

void SetScaleSlider(double scale)
{
    if (!W())
        return;
    QSlider *slider = W()->ctslidePropertiesScale;
    // The slider's tag is "1" only while this value is put in, and it is emptied right after.
    SetControlTag(slider, QStringLiteral("1"));
    // The scale becomes a whole percent, so 0.756 sets 76. A value outside the slider's range is
    // clamped by the slider, and the DataField below records the clamped value.
    slider->setValue(int(std::lround(scale * 100)));
    // The slider remembers the last value the program itself put there.
    slider->setProperty("DataField", QString::number(int16_t(slider->value())));
    SetControlTag(slider, QString());
}

int32_t SetPositionSection(int32_t code, int32_t distanceType, int32_t distanceReference,
                           bool visible, OptPixel left, OptPixel top)
{
    // Codes 0 and -1 return here; code -2 only refreshes the toolbar's enabled state.
    QWidget *s = Section(PanelSection::Position);
    if (!s || HideOrShow(s, code))
        return 0;
    PropertiesPanelWidgets &w = *W();
    if (code == -2) {
        // The arrow toolbar is usable only when distanceType is non-zero, and nothing is placed.
        w.cttbPosition->setEnabled(distanceType != 0);
        return 0;
    }
    Place(s, code, visible, left, top);
    // Of the two options, the second is chosen only for distanceType 1; every other type chooses
    // the first.
    SelectOption(w.ctoptOffsetPosition, 2, distanceType == 1 ? 1 : 0);
    // A non-zero distanceReference picks the floor-plan wording for the custom option, and 0 picks
    // the page wording.
    if (distanceReference != 0) {
        w.ctoptOffsetPosition[1]->setText(
            QStringLiteral("Arrows Use Custom 'Floor Plan Scale' Distance"));
        w.ctoptOffsetPosition[1]->setToolTip(QStringLiteral(
            "The Arrow Buttons Will Use The Specific Floor Plan Distance When Positioning"));
    } else {
        w.ctoptOffsetPosition[1]->setText(
            QStringLiteral("Arrows Use Custom 'Page Scale' Distance"));
        w.ctoptOffsetPosition[1]->setToolTip(QStringLiteral(
            "The Arrow Buttons Will Use The Specific Page Distance When Positioning"));
    }
    // The custom distance from the settings is written in the project's length format, after one
    // leading space.
    w.ctlblCustomDistance->setText(QLatin1Char(' ') +
                                   FormatLengthText(Settings().PositioningDistance, false,
                                                    ProjectLengthSettings(CurrentProjectInfo()),
                                                    GETFORMATEDTEXTFROMINCHES));
    w.MoveToEndOfTabOrder({w.cttbPosition, w.ctoptOffsetPosition[0], w.ctoptOffsetPosition[1],
                           w.ctcmdPropertiesSetCustomDistance});
    // The custom option's caption came after the section was placed.
    FitCaptions(s);
    // The bottom is read after the second fit, so it reflects the section's final size.
    return s->y() + s->height();
}

int32_t SetRotationSection(int32_t code, double angle, bool visible, OptPixel left, OptPixel top,
                           int32_t toolBarMode)
{
    QWidget *s = Section(PanelSection::Rotation);
    if (!s || HideOrShow(s, code))
        return 0;
    PropertiesPanelWidgets &w = *W();
    // Code -2 turns the rotate toolbar, the entry and the Set button on together for a non-zero
    // angle, and off for 0, without any layout.
    if (code == -2) {
        const bool on = angle != 0;
        w.cttbRotate->setEnabled(on);
        w.ctneditRotate->setEnabled(on);
        w.ctcmdPropertiesSetRotation->setEnabled(on);
        return 0;
    }
    // An angle of -1 switches the section to group rotation. The button widens to take the reset
    // button's place, the reset button is hidden, and the shown angle becomes 0°.
    const bool group = angle == -1;
    if (!group) {
        w.lblRotateCaption[0]->setText(QStringLiteral("Angle:"));
        w.ctcmdPropertiesSetRotation->setText(QStringLiteral("Set New Angle"));
        w.ctcmdPropertiesSetRotation->setGeometry(TwipsToPixels(1860), TwipsToPixels(870),
                                                  TwipsToPixels(1455), TwipsToPixels(345));
        w.ctcmdPropertiesResetAngleToZero->move(TwipsToPixels(255), TwipsToPixels(870));
        w.ctcmdPropertiesResetAngleToZero->show();
    } else {
        w.lblRotateCaption[0]->setText(QStringLiteral("Rotate Group:"));
        w.ctcmdPropertiesSetRotation->setText(QStringLiteral("Rotate Degrees"));
        w.ctcmdPropertiesSetRotation->setGeometry(TwipsToPixels(255), TwipsToPixels(870),
                                                  TwipsToPixels(1560), TwipsToPixels(345));
        w.ctcmdPropertiesResetAngleToZero->hide();
        angle = 0;
    }
    // The entry sits 30 twips right of the Set button on the same row. Its unit caption sits one
    // pixel right of the entry and 3 pixels lower.
    const QRect set = w.ctcmdPropertiesSetRotation->geometry();
    w.ctneditRotate->move(set.right() + 1 + TwipsToPixels(30), set.y());
    w.lblRotateCaption[1]->move(w.ctneditRotate->geometry().right() + 1 + 1,
                                w.ctneditRotate->y() + 3);
    // -999 leaves the angle caption blank; any other angle shows two decimals and a degree sign,
    // so 45.5 reads "45.5°".
    w.ctlblRotate->setText(angle == -999 ? QString() : Number(angle, 2) + QStringLiteral("°"));
    // Toolbar modes 1 and -1 give the tall 140-pixel section; every other mode gives the 37-pixel
    // single row.
    const int32_t height = toolBarMode == 1 || toolBarMode == -1 ? 140 : 37;
    SetHeight(s, height);
    if (height == 140)
        w.ctlblRotate->move(TwipsToPixels(300), TwipsToPixels(435));
    else
        w.ctlblRotate->move(TwipsToPixels(765), TwipsToPixels(75));
    // The toolbar and the entry show only in the tall section, and are enabled only in mode 1, so
    // mode -1 shows them disabled.
    const bool shown = height == 140, enabled = toolBarMode == 1;
    for (QWidget *c :
         {static_cast<QWidget *>(w.cttbRotate), static_cast<QWidget *>(w.ctneditRotate)}) {
        if (c->isVisibleTo(s) != shown)
            c->setVisible(shown);
        if (c->isEnabled() != enabled)
            c->setEnabled(enabled);
    }
    // The section's tag is written from code - 1, not from code.
    const int32_t bottom = Place(s, code - 1, visible, left, top);
    w.MoveToEndOfTabOrder({w.cttbRotate, w.ctneditRotate, w.ctcmdPropertiesSetRotation});
    // The R-key picture takes the section's palette, so its background matches the section.
    w.picPropertiesRKeyRotate->setPalette(s->palette());
    // The picture's tag is "1" only while the option below is checked.
    SetControlTag(w.picPropertiesRKeyRotate, QStringLiteral("1"));
    // An option is checked when its caption, with the degree sign removed and read as a float,
    // equals the rotate-key step as a float: "15°" matches a step of 15. When no caption matches,
    // no option changes.
    const float step = float(Settings().RotateKeyStep);
    for (QRadioButton *o : w.ctoptRKeyRotate) {
        const float value = o->text().remove(QStringLiteral("°")).toFloat();
        if (value == step) {
            o->setChecked(true);
            break;
        }
    }
    SetControlTag(w.picPropertiesRKeyRotate, QString());
    return bottom;
}

int32_t SetArcBulgeSection(int32_t code, double bulge, bool visible, OptPixel left, OptPixel top)
{
    QWidget *s = Section(PanelSection::ArcBulge);
    if (!s || HideOrShow(s, code))
        return 0;
    // A negative bulge blanks the caption. Otherwise it shows as a percent rounded to 13 decimals,
    // so 0.5 reads "50 Percent".
    W()->lblBulge->setText(bulge < 0 ? QString()
                                     : Number(bulge * 100, 13) + QStringLiteral(" Percent"));
    // As in the rotation section, the tag is written from code - 1.
    const int32_t bottom = Place(s, code - 1, visible, left, top);
    W()->MoveToEndOfTabOrder({W()->txtBulge, W()->ctcmdPropertiesSetArcBulge});
    return bottom;
}

int32_t SetPenSizeSection(int32_t code, bool visible, OptPixel left, OptPixel top)
{
    QWidget *s = Section(PanelSection::PenSize);
    if (!s || HideOrShow(s, code))
        return 0;
    // Code -2 only moves the symbol point-size slider, in steps of 0.05, so a size of 0.25 sets 5.
    // The section is not placed.
    if (code == -2) {
        QSlider *slider = W()->ctslideSymbolsPointSize;
        SetControlTag(slider, QStringLiteral("1"));
        slider->setValue(int(std::lround(VersionInfoGlobals().SymbolsPointSize / 0.05)));
        SetControlTag(slider, QString());
        return 0;
    }
    return Place(s, code, visible, left, top);
}

int32_t SetScaleReferenceSection(int32_t code, int32_t reference, bool visible, OptPixel left,
                                 OptPixel top)
{
    QWidget *s = Section(PanelSection::ScaleReference);
    // Only a missing section returns early here. Codes 0 and -1 still reach the tag clearing
    // below.
    if (!s)
        return 0;
    PropertiesPanelWidgets &w = *W();
    int32_t bottom = 0;
    // Code -2 tags both options "-1" while the choice is made. A negative reference passes -1, 0
    // chooses the first option, and any other value chooses the second.
    if (code == -2) {
        for (QRadioButton *o : w.ctoptScaleReference)
            SetControlTag(o, QStringLiteral("-1"));
        SelectOption(w.ctoptScaleReference, 2, reference < 0 ? -1 : reference == 0 ? 0 : 1);
    } else if (!HideOrShow(s, code)) {
        bottom = Place(s, code, visible, left, top);
        w.MoveToEndOfTabOrder({w.ctoptScaleReference[0], w.ctoptScaleReference[1]});
    }
    // The option tags are emptied on every path, including after a hide or show.
    for (QRadioButton *o : w.ctoptScaleReference)
        SetControlTag(o, QString());
    return bottom;
}

int32_t SetScaleRatioSection(int32_t code, bool visible, OptPixel left, OptPixel top)
{
    QWidget *s = Section(PanelSection::ScaleRatio);
    if (!s || HideOrShow(s, code))
        return 0;
    // The project's scale ratio shows as its two numbers joined by a colon, so 1 and 48 read
    // "1:48".
    const auto &ratio = CurrentProjectInfo().SCALERATIO;
    W()->lblScaleRatio->setText(QString::number(ratio[0]) + QLatin1Char(':') +
                                QString::number(ratio[1]));
    // Refreshing the ratio neither shows nor moves the section.
    if (code == -2)
        return 0;
    const int32_t bottom = Place(s, code, visible, left, top);
    W()->MoveToEndOfTabOrder({W()->ctcmdPropertiesScaleRatio});
    return bottom;
}

// ---- style sections -------------------------------------------------------------------------

QColor SwatchColour(int32_t colorIndex, std::optional<QRgb> shown)
{
    // A colour given as RGB is shown as it is. Otherwise the index is looked up through the engine
    // palette for the current document, and an index of 0 or less takes the canvas background
    // entry.
    if (shown)
        return QColor::fromRgb(*shown);
    const engine::Palette palette = ProgramEnginePalette();
    const engine::ColourResolver colours(ProjectDocument(), palette);
    return QColor::fromRgb(
        colours.indexColour(colorIndex > 0 ? colorIndex : engine::CanvasBackgroundEntry));
}

int32_t SetColorPaletteSection(int32_t row, int32_t code, const QString &caption,
                               int32_t colorIndex, bool visible, OptPixel left, OptPixel top,
                               int32_t buttonTag, std::optional<QRgb> shown)
{
    // Only rows 0 to 3 exist; each maps to ColorPalette0 plus the row.
    if (row < 0 || row > 3)
        return 0;
    QWidget *s = Section(PanelSection(int32_t(PanelSection::ColorPalette0) + row));
    if (!s || HideOrShow(s, code))
        return 0;
    PanelColorRow &r = W()->ColorRows[size_t(row)];
    // The row is laid out left to right: the caption at 135 twips, the swatch 105 twips after the
    // caption's right edge, and the button 30 twips after the swatch.
    r.lblPropertiesColorCaption->setText(caption);
    r.lblPropertiesColorCaption->adjustSize();
    r.lblPropertiesColorCaption->move(TwipsToPixels(135), TwipsToPixels(150));
    r.lblPropertiesColorCaption->setEnabled(true);
    r.picPropertiesColors->move(r.lblPropertiesColorCaption->geometry().right() + 1 +
                                    TwipsToPixels(105),
                                TwipsToPixels(135));
    r.ctcmdPropertiesColors->move(r.picPropertiesColors->geometry().right() + 1 + TwipsToPixels(30),
                                  TwipsToPixels(90));
    // The swatch shows its colour as the Window role of its palette.
    QPalette p = r.picPropertiesColors->palette();
    p.setColor(QPalette::Window, SwatchColour(colorIndex, shown));
    r.picPropertiesColors->setPalette(p);
    // The section and its button are enabled again on every placement.
    s->setEnabled(true);
    const int32_t bottom = Place(s, code, visible, left, top);
    r.ctcmdPropertiesColors->setEnabled(true);
    W()->MoveToEndOfTabOrder({r.ctcmdPropertiesColors});
    // The button's tag carries buttonTag as text.
    SetControlTag(r.ctcmdPropertiesColors, QString::number(buttonTag));
    return bottom;
}

int32_t SetLineStyleSection(int32_t code, const QString &caption, bool visible, OptPixel left,
                            OptPixel top)
{
    QWidget *s = Section(PanelSection::LineStyle);
    if (!s || HideOrShow(s, code))
        return 0;
    PropertiesPanelWidgets &w = *W();
    w.lblPropertiesLineStyleCaption[0]->setText(caption);
    w.lblPropertiesLineStyleCaption[1]->setText(QStringLiteral("Name:"));
    // An empty drawing clears the sample until ShowLineStyleSample fills it.
    w.vdLineStyleSample->setDocument(std::make_shared<engine::Document>());
    const int32_t bottom = Place(s, code, visible, left, top);
    w.MoveToEndOfTabOrder({w.ctcmdPropertiesPenStyle});
    return bottom;
}

LineStyleSampleSource LineStyleSampleSourceOf(const SelectionState &selection)
{
    LineStyleSampleSource source;
    // True only when the tool bits hold the line tool alone; the line tool together with any other
    // tool gives false.
    source.SelectionLineToolOnly = selection.DrawingToolBits == (1 << LineTool);
    source.SelectionFillMode = selection.FillMode;
    source.SelectionPenStyle = selection.PenStyle;
    source.SelectionPenColorShown = selection.PenColorShown;
    return source;
}

void ShowLineStyleSample(int32_t styleIndex, int32_t colorIndex, double penWidth, int32_t fillMode,
                         const LineStyleSampleSource &source)
{
    if (!W())
        return;
    PropertiesPanelWidgets &w = *W();
    auto doc = std::make_shared<engine::Document>();
    auto line = std::make_unique<engine::LineFigure>();
    line->setStartPoint({0.5, 0.5});
    line->setEndPoint({5.5, 0.5});
    QString name;
    bool named = true, buttonOn = true;
    int32_t engineStyle = 0;
    // A style row sets the engine style. It gives a name only for rows 1 to LastPenStyleRow, and
    // any other row leaves the name empty.
    const auto row = [&](int32_t r) {
        engineStyle = PenStyleEngineValue(r);
        name = r >= 1 && r <= LastPenStyleRow ? PenStyleTable()[size_t(r)].Name : QString();
    };
    // -1 reads the active drawing tool, with zero width and colour 1. A filled tool other than the
    // line tool shows "Solid" and disables the style button.
    if (styleIndex == -1) {
        const DrawingToolState &tool = ActiveDrawingTool();
        penWidth = 0;
        colorIndex = 1;
        if (tool.toolCode != LineTool && tool.fillMode != 0) {
            name = QStringLiteral("Solid");
            buttonOn = false;
        } else {
            row(tool.penStyle);
        }
    } else if (styleIndex == -2) {
        penWidth = 0;
        colorIndex = 1;
        if (!source.SelectionLineToolOnly && source.SelectionFillMode != 0) {
            name = QStringLiteral("Solid");
            buttonOn = false;
        } else if (source.SelectionPenStyle < 0) {
            engineStyle = 5;
        } else {
            row(source.SelectionPenStyle);
        }
    } else if (styleIndex < 0) {
        named = false;
    } else if (!source.SelectionLineToolOnly && fillMode != 0) {
        buttonOn = false;
        if (fillMode < 1)
            engineStyle = 5;
        else
            name = QStringLiteral("Solid");
    } else {
        row(styleIndex);
    }
    if (styleIndex >= -2) {
        line->setPenStyle(engineStyle);
        line->setPenWidth(std::max(0.0, penWidth));
        // The sample's own drawing has the engine's palette, not the program's: the line takes
        // the colour the canvas draws, as RGB. A colour the figures do not share draws black.
        const std::optional<QRgb> shown =
            styleIndex >= 0 ? source.SelectionPenColorShown : std::optional<QRgb>();
        // A colour index of 0 or less draws with entry 7.
        line->setPenColor(engine::FigureColor::fromRgb(
            SwatchColour(colorIndex > 0 ? colorIndex : 7, shown).rgb()));
    }
    doc->AddFigure(std::move(line));
    w.vdLineStyleSample->setDocument(doc);
    w.lblPropertiesLineStyleCaption[1]->setText(named ? QStringLiteral("Name: ") + name
                                                      : QStringLiteral("Name:"));
    w.ctcmdPropertiesPenStyle->setEnabled(buttonOn);
    w.lblPropertiesLineStyleCaption[1]->setEnabled(buttonOn);
    // The line's extents have no height: fitted as they are, the view would be as tall as the
    // line is long and show it as a short stroke in its middle. The line spans the view instead.
    const QSize pixels = w.vdLineStyleSample->size();
    // The zoom window is the line plus a 0.1 margin at each end, 5.2 units wide, with a height in
    // the view's proportions. For a 260 × 40 view, half is 5.2 × 40 / 260 / 2 = 0.4, so y runs
    // from 0.1 to 0.9.
    if (pixels.width() > 0 && pixels.height() > 0) {
        const double margin = 0.1;
        const double half = (5 + 2 * margin) * pixels.height() / pixels.width() / 2;
        w.vdLineStyleSample->ZoomWindow({0.5 - margin, 0.5 - half}, {5.5 + margin, 0.5 + half});
    } else {
        w.vdLineStyleSample->ZoomExtents();
    }
}

int32_t SetLineWidthSection(int32_t code, double penWidth, bool visible, OptPixel left,
                            OptPixel top)
{
    QWidget *s = Section(PanelSection::LineWidth);
    if (!s || HideOrShow(s, code))
        return 0;
    QComboBox *combo = W()->ctcomboLineSize;
    // The pen width in inches is shown in points with three decimals, so 0.01 reads "0.72". A
    // width of 0 or less leaves the box blank.
    const QString text = penWidth <= 0 ? QString() : Number(penWidth * 72, 3);
    // The combo is disabled while its text and tag are set, then enabled again.
    combo->setEnabled(false);
    combo->setEditText(text);
    SetControlTag(combo, text);
    combo->setEnabled(true);
    const int32_t bottom = Place(s, code, visible, left, top);
    W()->MoveToEndOfTabOrder({combo});
    return bottom;
}

namespace {
// Colour row 1, fill type, colour row 2, fill angle and fill scale all get the same code. With -1
// they are shown and with 0 they are hidden, so the caption, angle and position passed here are
// never used.
void ShowFillOptions(int32_t code)
{
    SetColorPaletteSection(1, code, QString(), 0, true);
    SetFillTypeSection(code, true);
    SetColorPaletteSection(2, code, QString(), 0, true);
    SetFillAngleSection(code, 0, true);
    SetFillScaleSection(code, 0, true);
}
} // namespace

int32_t SetFilledSection(int32_t code, int32_t filled, bool visible, OptPixel left, OptPixel top)
{
    QWidget *s = Section(PanelSection::Filled);
    if (!s)
        return 0;
    PropertiesPanelWidgets &w = *W();
    int32_t bottom = 0;
    // Code -2 disables the section while the choice is made. It shows the fill options only for
    // filled > 0, hides them otherwise, and then restores the section's earlier enabled state.
    if (code == -2) {
        const bool wasEnabled = s->isEnabled();
        s->setEnabled(false);
        // A negative value passes -1 to SelectOption, 0 chooses the first option, and any other
        // value chooses the second.
        SelectOption(w.ctoptFilled, 2, filled < 0 ? -1 : filled == 0 ? 0 : 1);
        ShowFillOptions(filled > 0 ? -1 : 0);
        s->setEnabled(wasEnabled);
    } else if (!HideOrShow(s, code)) {
        bottom = Place(s, code, visible, left, top);
    }
    // The tab order is set on every path, including hide and show.
    w.MoveToEndOfTabOrder({w.ctoptFilled[0], w.ctoptFilled[1]});
    return bottom;
}

int32_t SetFillTypeSection(int32_t code, bool visible, OptPixel left, OptPixel top)
{
    QWidget *s = Section(PanelSection::FillType);
    if (!s || HideOrShow(s, code))
        return 0;
    const int32_t bottom = Place(s, code, visible, left, top);
    W()->MoveToEndOfTabOrder({W()->ctcmdPropertiesFillType});
    return bottom;
}

int32_t SetFillAngleSection(int32_t code, int32_t angle, bool visible, OptPixel left, OptPixel top)
{
    QWidget *s = Section(PanelSection::FillAngle);
    if (!s)
        return 0;
    int32_t bottom = 0;
    if (!HideOrShow(s, code)) {
        // A negative angle blanks the caption; otherwise it shows the whole degrees with a degree
        // sign.
        W()->ctlblHatchAngle->setText(angle < 0 ? QString()
                                                : QString::number(angle) + QStringLiteral("°"));
        bottom = Place(s, code, visible, left, top);
    }
    W()->MoveToEndOfTabOrder({W()->ctnFillAngle, W()->ctcmdPropertiesSetHatchAngle});
    return bottom;
}

int32_t SetFillScaleSection(int32_t code, int32_t position, bool visible, OptPixel left,
                            OptPixel top)
{
    QWidget *s = Section(PanelSection::FillScale);
    if (!s)
        return 0;
    int32_t bottom = 0;
    if (!HideOrShow(s, code)) {
        // A position below 1 only clears the caption and leaves the slider where it was.
        if (position < 1) {
            W()->ctlblHatchScale->clear();
        } else {
            // The slider's tag is "1" only while the position is put in, and the caption then
            // shows it as a percent, so 75 reads "75%".
            SetControlTag(W()->ctslideHatchScale, QStringLiteral("1"));
            W()->ctslideHatchScale->setValue(position);
            SetControlTag(W()->ctslideHatchScale, QString());
            W()->ctlblHatchScale->setText(QString::number(position) + QLatin1Char('%'));
        }
        bottom = Place(s, code, visible, left, top);
    }
    W()->MoveToEndOfTabOrder({W()->ctnFillScale, W()->ctcmdPropertiesSetHatchScale});
    return bottom;
}

int32_t SetTextOpaqueSection(int32_t code, int32_t opaque, bool visible, OptPixel left,
                             OptPixel top)
{
    QWidget *s = Section(PanelSection::TextOpaque);
    if (!s)
        return 0;
    PropertiesPanelWidgets &w = *W();
    int32_t bottom = 0;
    // The same pattern as the scale reference: code -2 tags both options "-1" while the choice is
    // made, and the tags are emptied afterwards on every path.
    if (code == -2) {
        for (QRadioButton *o : w.ctoptOpaque)
            SetControlTag(o, QStringLiteral("-1"));
        SelectOption(w.ctoptOpaque, 2, opaque < 0 ? -1 : opaque == 0 ? 0 : 1);
    } else if (!HideOrShow(s, code)) {
        bottom = Place(s, code, visible, left, top);
        w.MoveToEndOfTabOrder({w.ctoptOpaque[0], w.ctoptOpaque[1]});
    }
    for (QRadioButton *o : w.ctoptOpaque)
        SetControlTag(o, QString());
    return bottom;
}

int32_t SetFontSection(int32_t code, const FontSettings &font, bool visible, OptPixel left,
                       OptPixel top)
{
    QWidget *s = Section(PanelSection::Font);
    if (!s || HideOrShow(s, code))
        return 0;
    PropertiesPanelWidgets &w = *W();
    // Code 1 gives the tall 242-pixel section with the justification rows; other codes give 134
    // pixels without them.
    SetHeight(s, code == 1 ? 242 : 134);
    const int32_t bottom = Place(s, code, visible, left, top);
    // The thirteen guarded controls are the two lists, the four style boxes and the three
    // horizontal and three vertical justification options. All are tagged "-1" for the whole
    // update.
    std::vector<QWidget *> guarded{w.ctcomboPropertiesFontNames, w.ctcomboPropertiesFontSizes};
    for (QCheckBox *c : w.ctchkPropertiesFontOptions)
        guarded.push_back(c);
    for (int i = 0; i < 3; ++i) {
        guarded.push_back(w.ctoptPropertiesHJustify[i]);
        guarded.push_back(w.ctoptPropertiesVJustify[i]);
    }
    for (QWidget *g : guarded)
        SetControlTag(g, QStringLiteral("-1"));
    // Each style flag maps 0 to unchecked, 1 to checked, and any other value to partly checked. A
    // box changes only when its state differs.
    const int32_t flags[4] = {font.Bold, font.Italic, font.Underline, font.StrikeThru};
    for (int i = 0; i < 4; ++i) {
        const Qt::CheckState want = flags[i] == 0   ? Qt::Unchecked
                                    : flags[i] == 1 ? Qt::Checked
                                                    : Qt::PartiallyChecked;
        if (w.ctchkPropertiesFontOptions[i]->checkState() != want)
            w.ctchkPropertiesFontOptions[i]->setCheckState(want);
    }
    QComboBox *names = w.ctcomboPropertiesFontNames;
    // A blank font name selects no entry. A name the list lacks is added first, so the list can
    // show it.
    const int nameIndex = font.FontName.trimmed().isEmpty()
                              ? -1
                              : ListEntryFor(names, font.FontName.trimmed(), false);
    if (names->currentIndex() != nameIndex)
        names->setCurrentIndex(nameIndex);
    QComboBox *sizes = w.ctcomboPropertiesFontSizes;
    // A font size of -1 selects no entry. Other sizes are matched as numbers, so 11 in a list of
    // 8, 10 and 12 is inserted before 12.
    sizes->setCurrentIndex(
        font.FontSize == -1 ? -1 : ListEntryFor(sizes, QString::number(font.FontSize), true));
    const bool alignment = code == 1;
    w.picPropertiesHJustify->setVisible(alignment);
    w.picPropertiesVJustify->setVisible(alignment);
    w.lblPropertiesFontCaption[4]->setVisible(alignment);
    w.lblPropertiesFontCaption[5]->setVisible(alignment);
    if (alignment) {
        // Horizontal justification 0 checks the first option, 6 the second and 2 the third. Any
        // other value leaves the options as they were.
        const int h = font.HorJustify == 0   ? 0
                      : font.HorJustify == 6 ? 1
                      : font.HorJustify == 2 ? 2
                                             : -1;
        if (h >= 0)
            w.ctoptPropertiesHJustify[h]->setChecked(true);
        // Vertical justification 0 to 2 is used directly as the option index; values outside that
        // range change nothing.
        if (font.VerJustify >= 0 && font.VerJustify <= 2 &&
            !w.ctoptPropertiesVJustify[font.VerJustify]->isChecked())
            w.ctoptPropertiesVJustify[font.VerJustify]->setChecked(true);
    }
    for (QWidget *g : guarded)
        SetControlTag(g, QString());
    // Each guarded control goes to the end in turn, so the tab order follows the guarded list's
    // order.
    for (QWidget *g : guarded)
        w.MoveToEndOfTabOrder({g});
    return bottom;
}

int32_t SetDimensionTextSection(int32_t code, bool visible, OptPixel left, OptPixel top,
                                int32_t display)
{
    QWidget *s = Section(PanelSection::DimensionTextInput);
    if (!s || HideOrShow(s, code))
        return 0;
    PropertiesPanelWidgets &w = *W();
    // The apply button is hidden and disabled on every placement.
    w.ctcmdPropertiesDimensionApplyChanges->hide();
    w.ctcmdPropertiesDimensionApplyChanges->setEnabled(false);
    // Code 1 shows the multi-line box in a 145-pixel section. Other codes show the single-line box
    // and the two display options in 88 pixels.
    const bool textBox = code == 1;
    SetHeight(s, textBox ? 145 : 88);
    w.txtPropertiesDimensionTextInput0->setVisible(textBox);
    w.txtPropertiesDimensionTextInput1->setVisible(!textBox);
    for (QRadioButton *o : w.ctoptPropertiesDimensionDisplay)
        o->setVisible(!textBox);
    // A display of -1 passes -1 to SelectOption, 0 chooses the first option, and any other value
    // chooses the second.
    if (!textBox)
        SelectOption(w.ctoptPropertiesDimensionDisplay, 2,
                     display == -1  ? -1
                     : display == 0 ? 0
                                    : 1);
    const int32_t bottom = Place(s, code, visible, left, top);
    w.MoveToEndOfTabOrder({w.txtPropertiesDimensionTextInput0, w.txtPropertiesDimensionTextInput1,
                           w.ctoptPropertiesDimensionDisplay[0],
                           w.ctoptPropertiesDimensionDisplay[1],
                           w.ctcmdPropertiesDimensionApplyChanges});
    return bottom;
}

void SetDimensionTextBoxText(int32_t index, const QString &text)
{
    // Only boxes 0 and 1 exist; any other index does nothing.
    if (!W() || index < 0 || index > 1)
        return;
    QWidget *box = index == 0 ? static_cast<QWidget *>(W()->txtPropertiesDimensionTextInput0)
                              : static_cast<QWidget *>(W()->txtPropertiesDimensionTextInput1);
    // The box's change handler ignores a disabled box.
    box->setEnabled(false);
    QPalette p = box->palette();
    // The text colour is reset to black each time the text is set.
    p.setColor(QPalette::Text, Qt::black);
    box->setPalette(p);
    if (index == 0)
        W()->txtPropertiesDimensionTextInput0->setPlainText(text.left(500));
    else
        W()->txtPropertiesDimensionTextInput1->setText(text);
    box->setEnabled(true);
    box->update();
}

int32_t SetIncludeWallDimensionSection(int32_t code, int32_t option, bool visible, OptPixel left,
                                       OptPixel top)
{
    QWidget *s = Section(PanelSection::IncludeWallDimension);
    if (!s)
        return 0;
    PropertiesPanelWidgets &w = *W();
    int32_t bottom = 0;
    if (code == -2) {
        // The first option's enabled state is remembered, all three are disabled while the choice
        // is made, and then all three are set back to that one state.
        const bool enabled = w.ctoptDimension[0]->isEnabled();
        for (QRadioButton *o : w.ctoptDimension)
            o->setEnabled(false);
        // A negative option passes -1 to SelectOption and hides the wall options. Options 0 to 2
        // select that option and show the wall options for any non-zero choice. Above 2, the
        // choice is left unchanged.
        if (option < 0) {
            SelectOption(w.ctoptDimension, 3, -1);
            ShowWallDimensionOptions(false);
        } else if (option <= 2) {
            SelectOption(w.ctoptDimension, 3, option);
            ShowWallDimensionOptions(option != 0);
        }
        for (QRadioButton *o : w.ctoptDimension)
            o->setEnabled(enabled);
    } else if (!HideOrShow(s, code)) {
        bottom = Place(s, code, visible, left, top);
    }
    // The tab order runs through the options as first, third, second.
    w.MoveToEndOfTabOrder({w.ctoptDimension[0], w.ctoptDimension[2], w.ctoptDimension[1]});
    return bottom;
}

void ShowWallDimensionOptions(bool show)
{
    // Colour row 1 and the font section are shown or hidden together. The tool's wall dimension,
    // when it has one, gets highlight 0 when shown and 2 when hidden.
    SetColorPaletteSection(1, show ? -1 : 0, QString(), 0, true);
    SetFontSection(show ? -1 : 0, {}, true);
    if (const auto &dimension = ActiveDrawingTool().wallDimension)
        dimension->setHighLight(show ? 0 : 2);
}

// ---- label rows -----------------------------------------------------------------------------

int32_t SetLabelSection(int32_t row, int32_t code, const QString &caption, const QString &valueText,
                        const QString &buttonCaption, int32_t buttonTag, int32_t buttonLeft,
                        int32_t buttonWidth, bool visible, int32_t left, int32_t top,
                        int32_t extraCount, int32_t extraWidth, const QString &extraCommand,
                        const QString &extraCaptions, const QString &extraValues)
{
    // Only rows 0 to 2 exist; each maps to Label0 plus the row.
    if (row < 0 || row > 2)
        return 0;
    QWidget *s = Section(PanelSection(int32_t(PanelSection::Label0) + row));
    if (!s || HideOrShow(s, code))
        return 0;
    PropertiesPanelWidgets &w = *W();
    PanelLabelRow &r = w.LabelRows[size_t(row)];
    // Code -2 enables the row's button and -3 disables it, with no layout.
    if (code == -2 || code == -3) {
        r.ctcmdPropertiesLabelButton->setEnabled(code == -2);
        return 0;
    }
    QPushButton *main = r.ctcmdPropertiesLabelButton;
    // A positive buttonLeft is in twips and moves the button before anything else.
    if (buttonLeft > 0)
        main->move(TwipsToPixels(buttonLeft), main->y());
    // The caption is resized only when its text changes.
    if (r.lblPropertiesLabelCaption->text() != caption) {
        r.lblPropertiesLabelCaption->setText(caption);
        r.lblPropertiesLabelCaption->adjustSize();
    }
    // The value is refreshed when it differs from the stored full text, or when it turns empty or
    // non-empty. This covers the case where a cut-down label text and the stored text disagree
    // about being empty.
    if (ControlTag(r.lblPropertiesLabelText) != valueText ||
        r.lblPropertiesLabelText->text().isEmpty() != valueText.isEmpty())
        SetPropertiesLabelText(row, valueText);
    if (!buttonCaption.isEmpty()) {
        main->show();
        SetControlTag(main, QString::number(buttonTag));
        // With a button, the value moves under the caption, to the same spot the rotation section
        // uses for its angle.
        r.lblPropertiesLabelText->move(TwipsToPixels(300), TwipsToPixels(435));
        if (main->text() != buttonCaption)
            main->setText(buttonCaption);
        // Without a positive buttonLeft, the button's current x is kept, by a round trip through
        // twips. A buttonWidth of 0 gives 930 twips.
        main->setGeometry(TwipsToPixels(buttonLeft > 0 ? buttonLeft : PixelsToTwips(main->x())),
                          main->y(), TwipsToPixels(buttonWidth == 0 ? 930 : buttonWidth),
                          TwipsToPixels(345));
        main->setEnabled(true);
        // Every extra button except the first, which serves as the template, is deleted, so each
        // call rebuilds the extras from nothing.
        while (r.Extra.size() > 1) {
            delete r.Extra.back();
            r.Extra.pop_back();
        }
        QPushButton *templ = r.Extra.front();
        // With no extras, the main button moves to the template's row and the section is 76 pixels
        // high.
        if (extraCount < 1) {
            main->move(main->x(), templ->y());
            SetHeight(s, 76);
        } else {
            // Captions and values are matched by position. A missing entry gives an empty string
            // through value().
            const QStringList captions = extraCaptions.split(QLatin1Char(','));
            const QStringList values = extraValues.split(QLatin1Char(','));
            // One line of buttons side by side, each as wide as its caption needs; a line that
            // would reach past the panel's shown width goes on under it.
            const int32_t first = TwipsToPixels(buttonLeft);
            // A new row starts where the next button would pass the shown width, less 3 pixels.
            const int32_t edge = PanelShownWidth() - s->x() - 3;
            int32_t x = first, y = templ->y();
            for (int32_t i = 1; i <= extraCount; ++i) {
                QPushButton *b = w.MakeExtraButton(row);
                b->setText(captions.value(i - 1));
                // Each extra button's tag is the command and its value, joined by a comma.
                SetControlTag(b, extraCommand + QLatin1Char(',') + values.value(i - 1));
                // Each button is at least extraWidth twips wide, or its caption's width plus 8
                // pixels when that is more.
                const int32_t width = std::max(TwipsToPixels(extraWidth),
                                               b->fontMetrics().horizontalAdvance(b->text()) + 8);
                // The first button never wraps. With an edge at 250, a first x of 20 and widths of
                // 100, buttons land at 20 and 120, and the third, ending at 320, starts a new row
                // at 20.
                if (i > 1 && x + width > edge) {
                    x = first;
                    y += templ->height();
                }
                b->setGeometry(x, y, width, templ->height());
                x += width;
                b->show();
            }
            // The main button goes under the last row, and the section grows by the height of the
            // extra rows: one wrap of a 23-pixel row gives 123 pixels.
            main->move(main->x(), y + templ->height());
            SetHeight(s, 100 + y - templ->y());
        }
    } else {
        // Without a button, the section is one 37-pixel row, with the value 90 twips right of the
        // caption.
        main->hide();
        SetHeight(s, 37);
        r.lblPropertiesLabelText->move(r.lblPropertiesLabelCaption->geometry().right() + 1 +
                                           TwipsToPixels(90),
                                       TwipsToPixels(135));
        // The value moved: fit it to its new room.
        SetPropertiesLabelText(row, QStringLiteral("UPDATE"));
    }
    // Placing is done here rather than through Place because left and top are plain numbers.
    // LabelKeepPlace in either one keeps the section where it is, and a negative left keeps x.
    SetControlTag(s, SectionTagText(code));
    if (left != LabelKeepPlace && top != LabelKeepPlace) {
        const int32_t x = left >= 0 ? left : s->x();
        if (s->pos() != QPoint(x, top))
            s->move(x, top);
    }
    FitCaptions(s);
    s->setVisible(visible);
    w.MoveToEndOfTabOrder({main});
    return s->y() + s->height();
}

void SetPropertiesLabelText(int32_t row, const QString &text)
{
    if (!W() || row < 0 || row > 2)
        return;
    QLabel *label = W()->LabelRows[size_t(row)].lblPropertiesLabelText;
    // "UPDATE", in any case, does not show itself. It reuses the stored full text, so a moved
    // label is cut to fit again without losing it.
    const QString full =
        text.compare(QStringLiteral("UPDATE"), Qt::CaseInsensitive) == 0 ? ControlTag(label) : text;
    SetControlTag(label, full);
    // The room runs to 10 pixels short of the container's right edge. In a 300-pixel container
    // with the label at x 120, the text is cut with an ellipsis at 170 pixels, and a negative room
    // counts as 0.
    const int32_t room = W()->Container->width() - label->x() - 10;
    const QString shown =
        QFontMetrics(label->font()).elidedText(full, Qt::ElideRight, std::max(0, room));
    label->setText(shown);
    label->resize(std::max(0, room), label->height());
}

// ---- page information ----------------------------------------------------------------------

QString PaperSizeText(float widthInches, float heightInches, bool metric)
{
    // Sizes are converted only for metric display. Two decimals are kept, so 8.5 by 11 inches
    // reads "8.5 x 11 inches".
    double w = widthInches, h = heightInches;
    if (metric) {
        w = INCHESTOMILLIMETERS(w);
        h = INCHESTOMILLIMETERS(h);
    }
    return Number(w, 2) + QStringLiteral(" x ") + Number(h, 2) +
           (metric ? QStringLiteral(" mm") : QStringLiteral(" inches"));
}

int32_t SetPageInfoSection(int32_t code, const QString &printerName, const QString &,
                           const QString &paperName, int32_t orientation, const QString &binName,
                           float paperWidth, float paperHeight, int32_t columns, int32_t rows,
                           bool visible, OptPixel left, OptPixel top)
{
    QWidget *s = Section(PanelSection::PageInfo);
    if (!s || HideOrShow(s, code))
        return 0;
    PropertiesPanelWidgets &w = *W();
    auto &v = w.lblPropertiesMainPageInfo;
    // Code -2 only refreshes the value labels, without placing the section.
    if (code == -2) {
        v[1]->setText(paperName);
        // The size is shown in millimetres when the project's measurement scale is 1, and in
        // inches otherwise.
        v[5]->setText(
            PaperSizeText(paperWidth, paperHeight, CurrentProjectInfo().MEASUREMENTSCALE == 1));
        // Orientation 2 reads "Landscape"; every other value reads "Portrait".
        v[12]->setText(orientation == 2 ? QStringLiteral("Landscape") : QStringLiteral("Portrait"));
        // A blank printer name shows "<None>" for both the printer and the bin.
        const bool printer = !printerName.trimmed().isEmpty();
        v[7]->setText(printer ? printerName : QStringLiteral("<None>"));
        v[10]->setText(printer ? binName : QStringLiteral("<None>"));
        SetPageCountLabels(rows, columns);
        return 0;
    }
    // The section's tag is written from code - 1.
    const int32_t bottom = Place(s, code - 1, visible, left, top);
    w.MoveToEndOfTabOrder({w.ctcmdPropertiesMainPageInfo, w.ctcmdSetPageCount});
    // The two page-info values, the page-count labels and their button are enabled only at edit
    // lock level 2. The page setup button and the background image section are enabled only at
    // print lock level 1.
    const bool editing = CurrentVersionInfo().EDITLOCKLEVEL == 2;
    for (QWidget *c :
         {static_cast<QWidget *>(v[2]), static_cast<QWidget *>(v[3]),
          static_cast<QWidget *>(w.lblPageCount[0]), static_cast<QWidget *>(w.lblPageCount[1]),
          static_cast<QWidget *>(w.ctcmdSetPageCount)})
        c->setEnabled(editing);
    const bool printing = CurrentVersionInfo().PRINTLOCKLEVEL == 1;
    w.ctcmdPropertiesMainPageInfo->setEnabled(printing);
    SetBackgroundImageSectionEnabled(printing);
    return bottom;
}

void ShowCategoryPageInfo(int32_t category)
{
    // Categories outside FirstPageCategory to LastPageCategory are ignored.
    if (category < FirstPageCategory || category > LastPageCategory)
        return;
    const PageInfo &p = DocumentPageInfo()[size_t(category)];
    QString printer = p.PRINTERNAME.trimmed(), bin = p.PAPERBINNAME;
    // When the document's page names no printer, the printer and bin come from PrinterPageInfo for
    // that category. Every other value still comes from the document's page.
    if (printer.isEmpty()) {
        const PageInfo printing = PrinterPageInfo(category);
        printer = printing.PRINTERNAME.trimmed();
        bin = printing.PAPERBINNAME;
    }
    // Code -2 refreshes only the labels, so the section's place and visibility stay as they are.
    SetPageInfoSection(-2, printer, p.PRINTERPORT, p.PAPERNAME.trimmed(), p.PAPERORIENTATION, bin,
                       p.PAPERWIDTH, p.PAPERHEIGHT, p.PAGECOLUMNS, p.PAGEROWS, true);
}

// ---- sections filled by others --------------------------------------------------------------

namespace {
// Used for sections whose contents are filled elsewhere: only the hide and show codes, the tag,
// the place and the visibility are handled here.
int32_t PlainSection(PanelSection id, int32_t code, bool visible, OptPixel left, OptPixel top)
{
    QWidget *s = Section(id);
    if (!s || HideOrShow(s, code))
        return 0;
    return Place(s, code, visible, left, top);
}
} // namespace

int32_t SetInventorySection(int32_t code, bool visible, int32_t left, int32_t top)
{
    // A left of -999999 places nothing: code 0 hides the section, and any other code shows it.
    if (left == -999999)
        return PlainSection(PanelSection::DbInfo, code == 0 ? 0 : -1, visible, {}, {});
    return PlainSection(PanelSection::DbInfo, code, visible, left, top);
}

int32_t SetSmartBlockSection(int32_t code, bool visible, OptPixel left, OptPixel top)
{
    return PlainSection(PanelSection::SmartBlockInfo, code, visible, left, top);
}

int32_t SetLibraryOrganizerSection(int32_t code, bool visible, OptPixel left, OptPixel top)
{
    return PlainSection(PanelSection::LibraryOrganizer, code, visible, left, top);
}

int32_t SetLayerControlSection(int32_t code, bool visible, OptPixel left, OptPixel top)
{
    // Here code -1 returns 0 without showing the section. The command button section below does
    // the same.
    return code == -1 ? 0 : PlainSection(PanelSection::LayerControl, code, visible, left, top);
}

int32_t SetCommandButtonSection(int32_t code, bool visible, OptPixel left, OptPixel top)
{
    return code == -1 ? 0 : PlainSection(PanelSection::CommandButton, code, visible, left, top);
}
