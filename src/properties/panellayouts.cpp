// The properties panel's layouts per setup code: drawn figures and rulers, pages, Smart Blocks
// and graphic objects, floor-plan layers and circuits, symbols being placed, walls, symbols
// and wires. Each step places one section under the last and fills it.
#include "properties/panellayouts.h"

#include "canvas/drawingtools.h"
#include "canvas/figurerecords.h"
#include "canvas/hatchpatterns.h"
#include "core/activitylog.h"
#include "core/colortable.h"
#include "core/globals.h"
#include "core/mainwindowinterface.h"
#include "core/settings.h"
#include "core/textroutines.h"
#include "document/pageinfo.h"
#include "document/projectdocument.h"
#include "document/projectinfo.h"
#include "document/propertystore.h"
#include "plan/categorystates.h"
#include "plan/circuits.h"
#include "plan/circuitsections.h"
#include "plan/rulers.h"
#include "plan/rulersection.h"
#include "plan/symbolplacement.h"
#include "platform/engine/figure.h"
#include "platform/engine/selection.h"
#include "platform/helper/klvdll.h"
#include "properties/filledits.h"
#include "properties/inventorysection.h"
#include "properties/nodesections.h"
#include "properties/panelwidgets.h"
#include "properties/propertiespanel.h"
#include "properties/sectionsetters.h"

#include <QLabel>
#include <cmath>
#include <numbers>

namespace {

using Step = PanelLayoutStep;

// Returns the live selection state. Steps call it inside their lambdas, so each step reads the
// selection when the layout runs, not when the layout is built.
const SelectionState &Sel()
{
    return CurrentSelection();
}

// A setter's bottom, or the place it was given when it showed nothing.
int32_t Kept(int32_t bottom, int32_t top)
{
    // A setter returns its bottom. The next section goes at that bottom less one, as
    // HiddenFillSections and LineStyleRows chain them. A result of 0 or below means nothing was
    // placed, so top + 1 is returned instead. That is the same value the steps that place nothing
    // return. Example: top 40 with a bottom of 0 gives 41, and the next section again starts at
    // 40.
    return bottom > 0 ? bottom : top + 1;
}

QString Length(double inches, bool divideByScale)
{
    // Formats a length given in inches with the current project's length settings. `divideByScale`
    // is passed through unchanged, so the caller decides whether the drawing scale applies.
    return FormatLengthText(inches, divideByScale, ProjectLengthSettings(CurrentProjectInfo()),
                            GETFORMATEDTEXTFROMINCHES);
}

// A step that only writes a log line and places nothing, so it returns top + 1. It keeps the raw
// pointer, so `line` must outlive the layout. Every call here passes a string literal or an entry
// of a static array.
Step Logged(const char *line)
{
    return [line](int32_t top) {
        LogDetail(QString::fromLatin1(line));
        return top + 1;
    };
}

// ---- the sections every layout shares -----------------------------------------------------

Step ScaleReferenceAlways()
{
    // Places the scale reference section with mode 1 and a placeholder value of 0. The -2 call
    // then loads the selection's own scale reference into it. Only the first call's bottom counts
    // for the stack.
    return [](int32_t top) {
        const int32_t bottom = SetScaleReferenceSection(1, 0, true, -1, top);
        SetScaleReferenceSection(-2, Sel().ScaleReference, true);
        return Kept(bottom, top);
    };
}

// Drawn figures show it only when the figures carry a scale reference.
Step ScaleReferenceIfSet()
{
    return [](int32_t top) {
        // A scale reference below -1 means the drawn figures carry none. The step then places
        // nothing and returns top + 1.
        if (Sel().ScaleReference < -1)
            return top + 1;
        LogDetail(QStringLiteral("    - ScaleReference > -2 start"));
        // Builds the shared step and runs it at once, so both layouts place the section the same
        // way.
        const int32_t bottom = ScaleReferenceAlways()(top);
        LogDetail(QStringLiteral("    - ScaleReference > -2 end"));
        return bottom;
    };
}

// One figure's angle with the tool bar to change it.
Step Rotation()
{
    return [](int32_t top) {
        // Mode 1 shows one figure's own angle, read from the selection when the step runs.
        return Kept(SetRotationSection(1, Sel().Rotation, true, -1, top, 1), top);
    };
}

// A group turned by a number of degrees.
Step GroupRotation()
{
    // Mode 2 with an angle of -1 is the group form, where the user enters a number of degrees
    // rather than seeing a current angle.
    return [](int32_t top) { return Kept(SetRotationSection(2, -1, true, -1, top, 1), top); };
}

Step Position()
{
    return [](int32_t top) {
        // The distance type and its scale reference come from the program settings, not from the
        // selection. The same position section therefore appears for every kind of item.
        return Kept(SetPositionSection(1, Settings().PositioningDistanceType,
                                       Settings().PositioningDistanceScaleReference, true, -1, top),
                    top);
    };
}

Step Scale()
{
    return [](int32_t top) {
        // The selection's scale value goes into mode 1 of the scale section, with 1000 passed
        // along as the setter's third argument.
        return Kept(SetScaleSection(1, Sel().ScaleValue, 1000, true, -1, top), top);
    };
}

// The selection's pen colour: its index, and the swatch in the colour the canvas draws it in.
Step PenColourRow(const QString &caption)
{
    // Captures the caption by value, so the QString lives inside the step after the caller's
    // temporary is gone. The swatch gets PenColorShown, while the index comes from PenColor.
    return [=](int32_t top) {
        return Kept(SetColorPaletteSection(0, 1, caption, Sel().PenColor, true, -1, top, 1,
                                           Sel().PenColorShown),
                    top);
    };
}

// The caption used by walls, doors, symbols and wires, which have no separate line or border
// colour.
Step PlainColour()
{
    return PenColourRow(QStringLiteral("Color:"));
}

Step LineStyleRows(int32_t fillModeForSample)
{
    // A pen style of -1 or above shows the style section. The sample is drawn only when the style
    // is not exactly -1. A negative `fillModeForSample` draws the sample with the selection's fill
    // mode; wires pass 0. The width section goes at bottom − 1. If the style was skipped, bottom
    // is top + 1, so the width takes the style's place at `top`.
    return [fillModeForSample](int32_t top) {
        int32_t bottom = top + 1;
        const SelectionState &s = Sel();
        if (s.PenStyle >= -1) {
            bottom =
                Kept(SetLineStyleSection(1, QStringLiteral("Line Style:"), true, -1, top), top);
            if (s.PenStyle != -1)
                ShowLineStyleSample(s.PenStyle, s.PenColor, s.PenWidth,
                                    fillModeForSample < 0 ? s.FillMode : fillModeForSample,
                                    LineStyleSampleSourceOf(s));
        }
        // A pen width of -2 or below leaves out the width section, and the style's bottom is
        // returned as it was.
        if (s.PenWidth > -2)
            bottom = Kept(SetLineWidthSection(1, s.PenWidth, true, -1, bottom - 1), bottom - 1);
        return bottom;
    };
}

Step WireBulge()
{
    // The bulge section for sweeping wires, filled with the selection's WireBulge rather than the
    // ArcBulge that drawn arcs use.
    return [](int32_t top) {
        return Kept(SetArcBulgeSection(1, Sel().WireBulge, true, -1, top), top);
    };
}

// The inventory section: the selection's items, or the default items of the symbol chosen for
// placement; a figure that takes no items leaves the stack where it was.
Step Inventory(bool defaultItems = false)
{
    // `true` asks for the default items of the symbol chosen for placement; `false` asks for the
    // selection's items. A figure that takes no items makes the setter return 0 or below, which
    // Kept turns into top + 1.
    return [defaultItems](int32_t top) {
        return Kept(SetInventorySectionForCurrentState(defaultItems, true, 0, top), top);
    };
}

// A label row; `value` may be empty and `button` "" for none.
Step LabelRow(int32_t row, int32_t layoutCode, const QString &caption, const QString &value,
              const QString &button = QString(), int32_t buttonCode = 0, int32_t buttonLeft = 0,
              int32_t buttonWidth = 0)
{
    // All arguments are copied into the step. The value text is therefore fixed when the layout is
    // built, unlike the Measured rows, which read the selection when they run.
    return [=](int32_t top) {
        return Kept(SetLabelSection(row, layoutCode, caption, value, button, buttonCode, buttonLeft,
                                    buttonWidth, true, -1, top),
                    top);
    };
}

// A measured value written into a label row's value, converted by the selection's scale.
Step Measured(int32_t row, double (*value)(), int32_t conversion = -100)
{
    // -100 is a marker meaning "use the selection's scale reference". Walls pass 0 explicitly
    // instead. The step only writes into a row an earlier LabelRow placed, so it takes no room and
    // returns top + 1.
    return [=](int32_t top) {
        const int32_t c = conversion == -100 ? Sel().ScaleReference : conversion;
        ShowMeasurementCaption(row, value(), true, c, 0, 0);
        return top + 1;
    };
}

// Plain functions rather than lambdas, so they fit Measured's function pointer. They read the
// selection each time they are called.
double SelLength()
{
    return Sel().Length;
}
double SelHeight()
{
    return Sel().Height;
}

// ---- drawn figures (101 to 138) -------------------------------------------------------------

QString PenColourCaption(int32_t code)
{
    // Figures that DrawnTitle calls lines, polylines and arcs get "Line Color:". Rectangles,
    // circles, ellipses, text and boxes get "Border Color:". Every other code, such as mixed items
    // or dimensions, falls back to "Pen Color:".
    switch (code) {
    case 103:
    case 104:
    case 106:
    case 107:
    case 118:
    case 119:
        return QStringLiteral("Line Color:");
    case 109:
    case 110:
    case 112:
    case 113:
    case 115:
    case 116:
    case 121:
    case 122:
    case 137:
    case 138:
        return QStringLiteral("Border Color:");
    default:
        return QStringLiteral("Pen Color:");
    }
}

QString DrawnTitle(int32_t code)
{
    // An empty title marks a code in 101 to 138 that has no layout, such as 102.
    // LayoutForSetupCode then reports the code as unknown.
    switch (code) {
    case 101:
        return QStringLiteral("Mixed Items");
    case 103:
        return QStringLiteral("Line");
    case 104:
        return QStringLiteral("Lines");
    case 106:
        return QStringLiteral("Polyline");
    case 107:
        return QStringLiteral("Polylines");
    case 109:
        return QStringLiteral("Rectangle");
    case 110:
        return QStringLiteral("Rectangles");
    case 112:
        return QStringLiteral("Circle");
    case 113:
        return QStringLiteral("Circles");
    case 115:
        return QStringLiteral("Ellipse");
    case 116:
        return QStringLiteral("Ellipses");
    case 118:
        return QStringLiteral("Arc");
    case 119:
        return QStringLiteral("Arcs");
    case 121:
        return QStringLiteral("Text");
    case 122:
        return QStringLiteral("Multiple Text Items");
    case 127:
        return QStringLiteral("Image");
    case 128:
        return QStringLiteral("Multiple Images");
    case 130:
        return QStringLiteral("Angular Dimension");
    case 131:
        return QStringLiteral("Angular Dimensions");
    case 133:
        return QStringLiteral("Straight Dimension");
    case 134:
        return QStringLiteral("Straight Dimensions");
    case 135:
        return QStringLiteral("Mixed Dimensions");
    case 137:
        return QStringLiteral("Box");
    case 138:
        return QStringLiteral("Boxes");
    default:
        return QString();
    }
}

Step DrawnRotation()
{
    return [](int32_t top) {
        // The rotation step appears only when RotateTypeBits is exactly 2. With no working
        // selection, or with 0 or several items, n is not 1 and the group form is used. A single
        // circle gets no rotation section at all, and the step returns top + 1.
        if (Sel().RotateTypeBits != 2)
            return top + 1;
        LogDetail(QStringLiteral("    - RotateType = 2 start"));
        int32_t bottom = top + 1;
        const engine::Selection *working = Sel().WorkingSelection();
        const int32_t n = working ? working->count() : 0;
        if (n != 1)
            bottom = GroupRotation()(top);
        else if (working->item(0)->kind() != engine::ObjectKind::Circle)
            bottom = Rotation()(top);
        LogDetail(QStringLiteral("    - RotateType = 2 end"));
        return bottom;
    };
}

// The label rows of a drawn figure's code.
void AddDrawnLabelRows(int32_t code, PanelLayout &l)
{
    // The plural codes 104, 110, 113 and 138 show their size rows only when the figures carry a
    // scale reference of 0 or above. The single codes always show them.
    const bool scaled = Sel().ScaleReference >= 0;
    switch (code) {
    case 103:
    case 104:
        if (code == 104 && !scaled)
            return;
        // The row is placed with an empty value, and the Measured step after it writes the length.
        // Button code 7 is for one line and 8 for several. 225 and 1620 are the button's left and
        // width.
        l.push_back(LabelRow(0, code, QStringLiteral("Length:"), {},
                             QStringLiteral("Change Length..."), code == 103 ? 7 : 8, 225, 1620));
        l.push_back(Measured(0, SelLength));
        return;
    case 106:
        l.push_back(LabelRow(0, code, QStringLiteral("Angle / Length (To Previous Node):"), {}));
        l.push_back(LabelRow(1, code, QStringLiteral("Angle / Length (To Next Node):"), {}));
        l.push_back(LabelRow(2, code, QStringLiteral("Width / Height (Total Area):"), {}));
        // The polyline's first two rows stay empty here. Only the total-area row gets a
        // measurement, in the two-value form (mode 1) that takes both height and length.
        l.push_back([](int32_t top) {
            // Length first, then the height.
            ShowMeasurementCaption(2, Sel().Height, true, Sel().ScaleReference, 1, Sel().Length);
            return top + 1;
        });
        return;
    case 109:
    case 110:
        if (code == 110 && !scaled)
            return;
        // Width and height share one button code, 3 for a single rectangle and 4 for several, so
        // both buttons lead to the same action.
        l.push_back(LabelRow(0, code, QStringLiteral("Width:"), {},
                             QStringLiteral("Change Width..."), code == 109 ? 3 : 4, 255, 1530));
        l.push_back(LabelRow(1, code, QStringLiteral("Height:"), {},
                             QStringLiteral("Change Height..."), code == 109 ? 3 : 4, 255, 1605));
        l.push_back(Measured(0, SelLength));
        l.push_back(Measured(1, SelHeight));
        return;
    case 112:
    case 113:
        if (code == 113 && !scaled)
            return;
        // The diameter is read from the selection's Length, like a line's length, and written into
        // row 0 by the Measured step.
        l.push_back(LabelRow(0, code, QStringLiteral("Diameter:"), {},
                             QStringLiteral("Change Diameter..."), code == 112 ? 9 : 10, 225,
                             1815));
        l.push_back(Measured(0, SelLength));
        return;
    case 130:
    case 131:
    case 133:
    case 134: {
        // These values are formatted while the layout is built. The main length is divided by the
        // scale unless ScaleReference is exactly 0, and the extension lines are never divided.
        // Codes 130 and 131 get one shared extension row with button code 13. Codes 133 and 134
        // get two rows with codes 14 and 15.
        const SelectionState &s = Sel();
        l.push_back(LabelRow(0, code, QStringLiteral("Main Length:"),
                             Length(s.Length, s.ScaleReference != 0),
                             QStringLiteral("Change Length..."), 12, 225, 1620));
        if (code <= 131) {
            l.push_back(LabelRow(1, code, QStringLiteral("Extension Lines:"),
                                 Length(s.ExtensionLine1, false),
                                 QStringLiteral("Change Length..."), 13, 225, 1620));
        } else {
            l.push_back(LabelRow(1, code, QStringLiteral("Extension Line #1:"),
                                 Length(s.ExtensionLine1, false),
                                 QStringLiteral("Change Length..."), 14, 225, 1620));
            l.push_back(LabelRow(2, code, QStringLiteral("Extension Line #2:"),
                                 Length(s.ExtensionLine2, false),
                                 QStringLiteral("Change Length..."), 15, 225, 1620));
        }
        return;
    }
    case 135:
        // Mixed dimensions always divide the main length by the scale and place the button at 1320
        // rather than 225.
        l.push_back(LabelRow(0, code, QStringLiteral("Main Length:"), Length(Sel().Length, true),
                             QStringLiteral("Change Length..."), 12, 1320, 1620));
        return;
    case 137:
    case 138:
        if (code == 138 && !scaled)
            return;
        // A single box gets its formatted length as the value. Several boxes get an empty value,
        // so only the Measured step writes into that row.
        l.push_back(LabelRow(0, code, QStringLiteral("Size:"),
                             code == 137 ? Length(Sel().Length, true) : QString(),
                             QStringLiteral("Change Size..."), code == 137 ? 5 : 6, 225, 1410));
        l.push_back(Measured(0, SelLength));
        return;
    default:
        return;
    }
}

// The fill type's name and whether the pattern shows its back colour, angle and scale.
void ShowFillTypeNameOf(const QString &pattern)
{
    // Does nothing without a panel. A mixed, unsupported or empty pattern name never reaches
    // FindHatchPatternIndex; the caption for row 0 is shown instead.
    PropertiesPanelWidgets *w = CurrentPanelWidgets();
    if (!w)
        return;
    const bool known =
        pattern != MixedFillType && pattern != NotSupportedFillType && !pattern.isEmpty();
    w->lblPropertiesFillTypeName->setText(
        FillTypeCaption(known ? FindHatchPatternIndex(pattern) : 0));
}

void ShowHatchOptionsOf(const QString &pattern)
{
    // Code -1 shows and 0 hides the back-colour, fill angle and fill scale sections.
    // HiddenFillSections has already placed those sections, so only their visibility changes here.
    const bool shown = HatchOptionsShown(pattern);
    const int32_t code = shown ? -1 : 0;
    SetColorPaletteSection(2, code, {}, 0, true);
    SetFillAngleSection(code, 0, true);
    SetFillScaleSection(code, 0, true);
}

// The five fill sections placed hidden under the Filled options; returns the last bottom.
int32_t HiddenFillSections(int32_t top)
{
    // Places the sections in a fixed order: fill colour, fill type, back colour, angle, scale.
    // Each one goes at the previous bottom less one. Example: if the fill colour returns 60, the
    // fill type is placed at 59. All are created hidden, and Fill or the Filled options decide
    // later what shows.
    const SelectionState &s = Sel();
    int32_t b = SetColorPaletteSection(1, 1, QStringLiteral("Fill Color:"), s.FillColor, false, -1,
                                       top, 1, s.FillColorShown);
    b = SetFillTypeSection(1, false, -1, b - 1);
    b = SetColorPaletteSection(2, 1, QStringLiteral("Fill Back Color:"), s.FillBkColor, false, -1,
                               b - 1, 1, s.FillBkColorShown);
    // The angle section takes whole degrees. lround turns 44.5 into 45 and -44.5 into -45.
    b = SetFillAngleSection(1, static_cast<int32_t>(std::lround(s.HatchAngle)), false, -1, b - 1);
    return SetFillScaleSection(1, s.HatchScalePosition, false, -1, b - 1);
}

Step Fill()
{
    return [](int32_t top) {
        LogDetail(QStringLiteral("    - FillMode start"));
        const SelectionState &s = Sel();
        int32_t bottom = top + 1;
        // Fill modes 0 and 12 show the Filled section, then load the selection's mode with -2.
        // Only mode 12 also shows the pattern name and its options. Mode -1 places Filled hidden,
        // then shows it with a value of -1 and clears the pattern rows. Any other mode places no
        // section, so the step returns top + 1.
        switch (s.FillMode) {
        case 0:
        case 12: {
            // Filled is placed with value -1 first. The hidden fill sections are chained under it
            // before the -2 call sets the real mode.
            const int32_t filled = SetFilledSection(1, -1, true, -1, top);
            bottom = HiddenFillSections(filled - 1);
            SetFilledSection(-2, s.FillMode, true);
            if (s.FillMode == 12) {
                ShowFillTypeNameOf(s.FillType);
                ShowHatchOptionsOf(s.FillType);
            }
            break;
        }
        case -1: {
            const int32_t filled = SetFilledSection(1, -1, false, -1, top);
            bottom = HiddenFillSections(filled - 1);
            SetFilledSection(-1, -1, true);
            SetFilledSection(-2, -1, true);
            ShowHatchOptionsOf(QString());
            ShowFillTypeNameOf(QString());
            break;
        }
        default:
            SetFilledSection(-2, 0, true);
            SetFilledSection(0, 0, false);
            break;
        }
        LogDetail(QStringLiteral("    - FillMode end"));
        return bottom;
    };
}

Step TextAndDimensions()
{
    return [](int32_t top) {
        LogDetail(QStringLiteral("    - DimensionObjectTextStatus start"));
        const SelectionState &s = Sel();
        int32_t b = top + 1;
        // The dimension text is checked first. The text box rows appear only when
        // DimensionTextStatus is below -1 and TextBoxTextStatus is -1 or above. If both are below
        // -1, nothing is placed and Kept returns top + 1.
        if (s.DimensionTextStatus >= -1) {
            b = SetFontSection(2, s.Font, true, -1, top);
            b = SetDimensionTextSection(2, true, -1, b - 1, s.DimensionDisplay);
            SetDimensionTextBoxText(1, s.DimensionText);
        } else if (s.TextBoxTextStatus >= -1) {
            // A text box reuses the fill fields: its text colour is FillColor and its back colour
            // is FillBkColor. Width and height share button code 16.
            b = SetColorPaletteSection(1, 1, QStringLiteral("Text Color:"), s.FillColor, true, -1,
                                       top, 1, s.FillColorShown);
            b = SetColorPaletteSection(2, 1, QStringLiteral("Back Color:"), s.FillBkColor, true, -1,
                                       b - 1, 1, s.FillBkColorShown);
            b = SetLabelSection(0, 1, QStringLiteral("Width:"), Length(s.Length, false),
                                QStringLiteral("Change Width..."), 16, 225, 1530, true, -1, b - 1);
            b = SetLabelSection(1, 1, QStringLiteral("Height:"), Length(s.Height, false),
                                QStringLiteral("Change Height..."), 16, 225, 1605, true, -1, b - 1);
            // The opaque section is placed with 0. After the font and text sections are chained
            // under it, the -2 call loads the selection's Opaque value, and the box's text is
            // written last.
            b = SetTextOpaqueSection(1, 0, true, -1, b - 1);
            b = SetFontSection(1, s.Font, true, -1, b - 1);
            b = SetDimensionTextSection(1, true, -1, b - 1, 0);
            SetTextOpaqueSection(-2, s.Opaque, true);
            SetDimensionTextBoxText(0, s.TextBoxText);
        }
        LogDetail(QStringLiteral("    - DimensionObjectTextStatus end"));
        return Kept(b, top);
    };
}

Step ImageFileRow()
{
    return [](int32_t top) {
        // A string value means the figures have a file name, possibly blank. A non-string -2 means
        // no images are selected, and the row is skipped. Any other non-string value still shows
        // the row, with an empty name.
        const QVariant &v = Sel().ImageFileName;
        const bool named = v.typeId() == QMetaType::QString;
        if (!named && v.toInt() == -2)
            return top + 1;
        LogDetail(QStringLiteral("    - Images Start"));
        QString text;
        if (named) {
            const engine::Selection *working = Sel().WorkingSelection();
            text = v.toString();
            // A blank name shows a placeholder. It is plural when the working selection holds two
            // or more items.
            if (text.trimmed().isEmpty())
                text = working && working->count() >= 2 ? QStringLiteral("<No Images Loaded>")
                                                        : QStringLiteral("<No Image Loaded>");
        }
        const int32_t bottom =
            SetLabelSection(0, 1, QStringLiteral("File Name:"), text,
                            QStringLiteral("Browse For Image..."), 11, 255, 1890, true, -1, top);
        LogDetail(QStringLiteral("    - Images end"));
        return Kept(bottom, top);
    };
}

PanelLayout DrawnLayout(int32_t code)
{
    // The conditions that choose which steps join are read from the selection now, while each step
    // reads the selection again when it runs. The steps follow the panel's top-to-bottom order,
    // with the log lines placed between them.
    const SelectionState &s = Sel();
    PanelLayout l;
    l.push_back(ScaleReferenceIfSet());
    l.push_back(DrawnRotation());
    if (s.ScaleValue > -2)
        l.push_back(Scale());
    l.push_back(Logged("    - SetupPropertiesPosition"));
    l.push_back(Position());
    l.push_back(Logged("    - PenColor"));
    // Images (127, 128) never show a pen colour row, whatever PenColor holds.
    if (s.PenColor >= -1 && code != 127 && code != 128)
        l.push_back(PenColourRow(PenColourCaption(code)));
    l.push_back(Logged("    - PenStyle Start"));
    if (s.PenStyle >= -1)
        l.push_back([](int32_t top) {
            const SelectionState &s = Sel();
            const int32_t b = SetLineStyleSection(1, QStringLiteral("Line Style:"), true, -1, top);
            if (s.PenStyle != -1)
                ShowLineStyleSample(s.PenStyle, s.PenColor, s.PenWidth, s.FillMode,
                                    LineStyleSampleSourceOf(s));
            LogDetail(QStringLiteral("    - PenStyle end"));
            return Kept(b, top);
        });
    l.push_back(Logged("    - PenWidth"));
    if (s.PenWidth > -2)
        l.push_back([](int32_t top) {
            return Kept(SetLineWidthSection(1, Sel().PenWidth, true, -1, top), top);
        });
    l.push_back(Logged("    - ArcBulge"));
    if (s.ArcBulge > -2)
        l.push_back([](int32_t top) {
            return Kept(SetArcBulgeSection(1, Sel().ArcBulge, true, -1, top), top);
        });
    l.push_back(ImageFileRow());
    AddDrawnLabelRows(code, l);
    l.push_back(Fill());
    l.push_back(TextAndDimensions());
    return l;
}

// ---- rulers ---------------------------------------------------------------------------------

PanelLayout RulerLayout(int32_t code)
{
    // `r` picks the ruler whose settings are read: 0 for the page ruler (7002) and 1 for the
    // floor-plan ruler (7003). `usage` is the colour palette's last argument, 3 or 4.
    const int32_t r = code == 7002 ? 0 : 1;
    const int32_t usage = code == 7002 ? 3 : 4;
    PanelLayout l;
    l.push_back([r](int32_t top) {
        // A nonzero setting 2 passes 0 to the -2 call, and anything else passes -1. The setting is
        // read each time the step runs, so a change between building and running is still
        // honoured.
        const bool locked = GetRulerSetting(r, 2).toInt() != 0;
        const int32_t b = SetRotationSection(1, Sel().Rotation, true, -1, top, 1);
        SetRotationSection(-2, locked ? 0 : -1, true);
        return Kept(b, top);
    });
    l.push_back([r](int32_t top) {
        const bool locked = GetRulerSetting(r, 2).toInt() != 0;
        const int32_t b = Position()(top);
        SetPositionSection(-2, locked ? 0 : -1, 0, true);
        return b;
    });
    struct Row
    {
        const char *caption;
        int32_t option;
    };
    // The palette slot is the row's position, not its option number. Grid (option 21) sits in slot
    // 2 and Tic (option 20) in slot 3.
    const Row rows[] = {
        {"Ruler Color:", 18}, {"Text Color:", 19}, {"Grid Color:", 21}, {"Tic Color:", 20}};
    for (int32_t i = 0; i < 4; ++i) {
        const Row row = rows[i];
        l.push_back([=](int32_t top) {
            return Kept(SetColorPaletteSection(i, 1, QString::fromLatin1(row.caption),
                                               GetRulerSetting(r, row.option).toInt(), true, -1,
                                               top, usage),
                        top);
        });
    }
    // Both ruler size rows use button code 19. Their values come from ruler settings 7 and 11 with
    // conversion 0, so no scale reference applies.
    l.push_back(LabelRow(0, code, QStringLiteral("Width:"), {}, QStringLiteral("Change Width..."),
                         19, 225, 1530));
    l.push_back([r](int32_t top) {
        ShowMeasurementCaption(0, GetRulerSetting(r, 7).toDouble(), true, 0, 0, 0);
        return top + 1;
    });
    l.push_back(LabelRow(1, code, QStringLiteral("Height:"), {}, QStringLiteral("Change Height..."),
                         19, 225, 1605));
    l.push_back([r](int32_t top) {
        ShowMeasurementCaption(1, GetRulerSetting(r, 11).toDouble(), true, 0, 0, 0);
        return top + 1;
    });
    l.push_back([r](int32_t top) {
        // The page ruler keeps its increment in inches, the floor-plan ruler as the text the
        // user typed ("6 Inches"), which the section reads as a measurement.
        const QString tick = r == 0 ? QString::number(GetRulerSetting(r, 15).toDouble(), 'g', 9)
                                    : GetRulerSetting(r, 14).toString();
        // The options section receives r + 1: 1 for the page ruler and 2 for the floor-plan ruler.
        const int32_t b = SetRulerOptionsSection(
            r + 1, GetRulerSetting(r, 5).toInt(), GetRulerSetting(r, 4).toInt(),
            GetRulerSetting(r, 26).toInt(), GetRulerSetting(r, 2).toInt(),
            GetRulerSetting(r, 3).toInt(), tick, true, -1, top);
        // After the options are placed, a nonzero setting 3 switches both size rows with -3, and
        // otherwise with -2.
        const bool autoSize = GetRulerSetting(r, 3).toInt() != 0;
        for (int32_t row = 0; row < 2; ++row)
            SetLabelSection(row, autoSize ? -3 : -2, {}, {}, {}, 0, 0, 0, true);
        return Kept(b, top);
    });
    return l;
}

// ---- pages, Smart Blocks and graphic objects ---------------------------------------------------

// The page information of category `c`: placed empty, then filled from the project.
Step PageInfoRows(int32_t category)
{
    // The section code is category × 1000 + 1, the same form as the category's own setup code.
    // Example: category 3 gives 3001. The section is placed empty, then ShowCategoryPageInfo fills
    // it.
    return [category](int32_t top) {
        const int32_t bottom =
            SetPageInfoSection(category * 1000 + 1, {}, {}, {}, 0, {}, 0, 0, 0, 0, true, -1, top);
        ShowCategoryPageInfo(category);
        return Kept(bottom, top);
    };
}

PanelLayout BlockLayout(bool smartBlock, bool single)
{
    // Every block layout starts with the same four steps. Only the rotation form depends on
    // `single`. Smart Blocks add their description section, passing -1 for one block and 0 for
    // several. Graphic objects add width and height rows with button code 18.
    PanelLayout l{ScaleReferenceAlways(), single ? Rotation() : GroupRotation(), Scale(),
                  Position()};
    if (smartBlock) {
        l.push_back([single](int32_t top) {
            return Kept(SetSmartBlockSection(1, Sel().SmartBlockDescription, single ? -1 : 0, true,
                                             -1, top),
                        top);
        });
    } else {
        l.push_back(LabelRow(0, 1, QStringLiteral("Width:"), {}, QStringLiteral("Change Width..."),
                             18, 225, 1530));
        l.push_back(LabelRow(1, 1, QStringLiteral("Height:"), {},
                             QStringLiteral("Change Height..."), 18, 225, 1605));
        l.push_back(Measured(0, SelLength));
        l.push_back(Measured(1, SelHeight));
    }
    return l;
}

// Indexed by setup code / 1000. Entries 0 and 1 are empty, since only codes 2001 to 6006 reach
// this table.
const char *const PageCategoryNames[7] = {"",         "",          "Document", "Invoice",
                                          "Estimate", "Inventory", "Label"};

// The Smart Block and graphic object codes on the floor plan: where, and which of the four.
struct BlockCode
{
    // The setup code matched by LayoutForSetupCode's search.
    int32_t code;
    // The panel title, shown exactly as written here.
    const char *title;
    // True picks the Smart Block description section in BlockLayout; false picks the width and
    // height rows.
    bool smartBlock;
    // True for one item, which picks Rotation; false for several, which picks GroupRotation.
    bool single;
};
// Searched in order by LayoutForSetupCode. Each category has four rows, always in the order single
// Smart Block, several, single graphic object, several. A code missing from the table falls
// through to the other checks.
constexpr BlockCode FloorPlanBlocks[] = {
    {1007, "Floor Plan - Smart Block", true, true},
    {1008, "Floor Plan - Smart Blocks", true, false},
    {1009, "Floor Plan - Graphic Object", false, true},
    {1010, "Floor Plan - Graphic Objects", false, false},
    {1031, "Walls/Windows/Doors - Smart Block", true, true},
    {1032, "Walls/Windows/Doors - Smart Blocks", true, false},
    {1033, "Walls/Windows/Doors - Graphic Object", false, true},
    {1034, "Walls/Windows/Doors - Graphic Objects", false, false},
    {1040, "Appliances - Smart Block", true, true},
    {1041, "Appliances - Smart Blocks", true, false},
    {1042, "Appliances - Graphic Object", false, true},
    {1043, "Appliances - Graphic Objects", false, false},
    {1051, "Plumbing - Smart Block", true, true},
    {1052, "Plumbing - Smart Blocks", true, false},
    {1053, "Plumbing - Graphic Object", false, true},
    {1054, "Plumbing - Graphic Objects", false, false},
    {1219, "Power - Smart Block", true, true},
    {1220, "Power - Smart Blocks", true, false},
    {1223, "Power - Graphic Object", false, true},
    {1224, "Power - Graphic Objects", false, false},
    {1355, "Structured - Smart Block", true, true},
    {1356, "Structured - Smart Blocks", true, false},
    {1359, "Structured - Graphic Object", false, true},
    {1360, "Structured - Graphic Objects", false, false},
};

// The start line runs before every other step and the end line after them. It must be called after
// the layout is complete.
void WrapLogged(PanelLayout &l, const char *start, const char *end)
{
    l.insert(l.begin(), Logged(start));
    l.push_back(Logged(end));
}

// ---- floor-plan layers, circuits, symbols and wires -------------------------------------------

struct LayerState
{
    // These defaults (hidden, unlocked, no codes) are what ReadLayerState returns when there is no
    // shared project document.
    bool Visible = false;
    bool Locked = false;
    QString OrganizerCodes;
};

// Bit 1 of the sub-category's state marks it visible, and bit 2 marks it locked. The organizer
// codes are field 2 of property "1", split by CircuitDelimiter.
LayerState ReadLayerState(int32_t sub)
{
    LayerState s;
    if (!SharedProjectDocument())
        return s;
    engine::Document &doc = ProjectDocument();
    const int32_t bits = ReadSubCategoryStateBits(doc, 1, sub);
    s.Visible = bits & 1;
    s.Locked = bits & 2;
    s.OrganizerCodes =
        GetXpropFromPropertyObject(GetMainPropertyObject(doc, GetSubCategoryPropertiesId(1, sub)),
                                   QStringLiteral("1"), 2, CircuitDelimiter)
            .toString();
    return s;
}

QString ChosenNodeText()
{
    // Returns an empty name when there is no main window.
    const MainWindowInterface *window = CurrentMainWindow();
    return window ? window->SelectedTreeNodeText() : QString();
}

void LayerNodeLayout(int32_t code, int32_t sub, const char *title, PanelLayoutChoice &c)
{
    // The entry starts at 14, and LayerStateTitle overwrites it. The title colour is set only when
    // the entry comes back other than 14.
    const LayerState state = ReadLayerState(sub);
    int32_t entry = 14;
    c.Title = LayerStateTitle(QString::fromLatin1(title), state.Visible, state.Locked, entry);
    if (entry != 14)
        c.TitleColor = ColorTable()[size_t(entry)];
    PanelLayout &l = c.Layout;
    l.push_back([state](int32_t top) {
        // The visible and locked flags fill the first two slots, and -1 fills the wire slot. The
        // circuit form below does the reverse: -1 for the lock slot and a value for the wire slot.
        return Kept(SetLayerControlSection(1, state.Visible ? 1 : 0, state.Locked ? 1 : 0, -1, true,
                                           -1, top),
                    top);
    });
    const bool editing = OrganizerEditingAllowed();
    // Sub-categories 1 to 3 get the library organizer only when editing is allowed and the layer
    // is visible and unlocked. Power (4) and structured (5) instead get the circuit count whenever
    // editing is allowed, with visibility passed last.
    if (sub <= 3) {
        if (editing && state.Visible && !state.Locked)
            l.push_back([state, sub](int32_t top) {
                return Kept(SetLibraryOrganizerSection(1, sub, state.OrganizerCodes, true, -1, top),
                            top);
            });
    } else if (editing) {
        l.push_back([state, sub](int32_t top) {
            return Kept(SetCircuitGeneralSection(1,
                                                 sub == 4
                                                     ? QStringLiteral("Total Power Circuits:")
                                                     : QStringLiteral("Total Structured Circuits:"),
                                                 CountCircuitsInCategory(ProjectDocument(), sub),
                                                 true, 0, top, state.Visible ? 1 : 0),
                        top);
        });
    }
    // Only the walls node (1017) is wrapped in log lines.
    if (code == 1017)
        WrapLogged(l, "    - Walls General start", "    - Walls General end");
}

void CircuitNodeLayout(int32_t sub, PanelLayoutChoice &c)
{
    // Without a shared project document the record is never read, so it keeps its default values.
    // The name is trimmed for the lookup but passed untrimmed to the info section.
    const LayerState layer = ReadLayerState(sub);
    const QString name = ChosenNodeText();
    CircuitRecord record;
    if (SharedProjectDocument())
        ReadCircuitRecord(ProjectDocument(), sub, name.trimmed(), record);
    // State bit 1 marks the circuit on, and bit 4 marks that its wires are shown. The title counts
    // the circuit visible only when both the layer is visible and the circuit is on.
    const bool on = record.StateBits & 1;
    const bool wires = record.StateBits & 4;
    const QString base =
        sub == 4 ? QStringLiteral("Power Circuit") : QStringLiteral("Structured Circuit");
    int32_t entry = 14;
    c.Title = LayerStateTitle(base, layer.Visible && on, layer.Locked, entry);
    if (entry != 14)
        c.TitleColor = ColorTable()[size_t(entry)];
    PanelLayout &l = c.Layout;
    l.push_back([on, wires](int32_t top) {
        return Kept(SetLayerControlSection(1, on ? 1 : 0, -1, wires ? 1 : 0, true, -1, top), top);
    });
    // Reads the circuit number from field 4 of the chosen tree node's comma-separated tag, once,
    // while the layout is built. It is 0 when the seam has no callback, when the callback returns
    // false, or when the field is not a number.
    const int32_t number = [] {
        QString tag;
        bool named = false;
        auto &chosen = PropertiesPanelSeam().ChosenTreeNode;
        if (!chosen || !chosen(tag, named))
            return 0;
        return GetDelimitedField(tag, 4, QStringLiteral(",")).trimmed().toInt();
    }();
    l.push_back([=](int32_t top) {
        const int32_t b = SetCircuitInfoSection(1, name, record.CircuitId.trimmed(),
                                                record.WireCount, record.SymbolCount, true, 0, top,
                                                on && layer.Visible ? 1 : 0, layer.Locked ? 1 : 0);
        // The number row is written only when the info widgets exist and the number is above 0.
        // Otherwise the setter's own text stays.
        if (CircuitSectionWidgets &s = CircuitSections(); s.Info && number > 0)
            s.Info->lblPropertiesCircuitInfo[8]->setText(
                QStringLiteral("Circuit Number: %1").arg(number));
        return Kept(b, top);
    });
    // The organizer appears only for a circuit that is on, in a visible and unlocked layer, with
    // editing allowed. Its codes are copied into the step.
    if (OrganizerEditingAllowed() && on && layer.Visible && !layer.Locked)
        l.push_back([sub, codes = record.OrganizerCodes](int32_t top) {
            return Kept(SetLibraryOrganizerSection(1, sub, codes, true, -1, top), top);
        });
}

const SymbolInsertDefault &DefaultsOf(int32_t sub)
{
    // Sub-categories 1 to 5 index the insert defaults directly, without a bounds check.
    return Globals().SymbolInsertDefaults[size_t(sub)];
}

Step DefaultRotation(int32_t sub)
{
    return [sub](int32_t top) {
        // The stored Angle is multiplied by π / 180 before NormalizeAngle, so 90 becomes about
        // 1.5708. The variable keeps the name `degrees`.
        const double degrees = NormalizeAngle(DefaultsOf(sub).Angle * std::numbers::pi / 180.0);
        return Kept(SetRotationSection(1, degrees, true, -1, top, 1), top);
    };
}

Step DefaultColour(int32_t sub)
{
    return [sub](int32_t top) {
        // Last argument 2, where the selection's colour rows pass 1.
        return Kept(SetColorPaletteSection(0, 1, QStringLiteral("Color:"),
                                           DefaultsOf(sub).ColorIndex, true, -1, top, 2),
                    top);
    };
}

void NewSymbolLayout(int32_t code, PanelLayoutChoice &c)
{
    // The description of the symbol chosen for placement is read once, for the titles.
    const QString name = CurrentSymbolPlacement().Description;
    PanelLayout &l = c.Layout;
    switch (code) {
    case 1019:
        c.Title = QStringLiteral("New Wall");
        // The default wall thickness and length are formatted while the layout is built, and never
        // divided by the scale.
        l = {Logged("    - Walls New start"),
             DefaultRotation(1),
             DefaultColour(1),
             LabelRow(0, code, QStringLiteral("Size:"), Length(DefaultsOf(1).WallThickness, false)),
             LabelRow(1, code, QStringLiteral("Length:"), Length(DefaultsOf(1).WallLength, false)),
             Logged("    - Walls New end")};
        return;
    case 1022:
    case 1025:
    case 1028:
        c.Title = code == 1022   ? QStringLiteral("New Door")
                  : code == 1025 ? QStringLiteral("New Window")
                                 : QStringLiteral("New Stairway");
        l = {DefaultRotation(1), DefaultColour(1)};
        return;
    case 1035:
        c.Title = QStringLiteral("New ") + name;
        // Appliances (sub 2) show the symbol's default inventory items. Plumbing (sub 3) below
        // shows only rotation and colour.
        l = {DefaultRotation(2), DefaultColour(2), Inventory(true)};
        return;
    case 1046:
        c.Title = QStringLiteral("New ") + name;
        l = {DefaultRotation(3), DefaultColour(3)};
        return;
    case 1201:
    case 1341: {
        const int32_t sub = code == 1201 ? 4 : 5;
        c.Title =
            (sub == 4 ? QStringLiteral("Power - New ") : QStringLiteral("Structured - New ")) +
            name;
        // Power and structured symbols also get a scale section, fed with the default ScalePercent
        // divided by 100.
        l = {DefaultRotation(sub),
             [sub](int32_t top) {
                 return Kept(
                     SetScaleSection(1, DefaultsOf(sub).ScalePercent / 100, 1000, true, -1, top),
                     top);
             },
             DefaultColour(sub), Inventory(true)};
        return;
    }
    case 1202:
        // A new home run gets its title but an empty layout.
        c.Title = QStringLiteral("Power - New Home Run");
        return;
    default:
        return;
    }
}

QString FirstLabelField(int32_t field)
{
    // Returns an empty text when there is no working selection, when it holds no items, or when
    // its first item is null. Only the first item is read.
    const engine::Selection *working = Sel().WorkingSelection();
    if (!working || working->count() == 0 || !working->item(0))
        return QString();
    return GetLabelField(*working->item(0), field).trimmed();
}

// Wall size and length rows of one wall, with their quick values.
Step WallSizeRow()
{
    // Offers 10 quick values. The captions run from 2" to 20" and the values from 2 to 20, so the
    // caption "4\"" pairs with the value 4.
    return [](int32_t top) {
        return Kept(SetLabelSection(0, 1, QStringLiteral("Size:"), {},
                                    QStringLiteral("Set Custom Size..."), 1, 225, 1735, true, -1,
                                    top, 10, 390, QStringLiteral("1"), WallSizeQuickCaptions(),
                                    WallSizeQuickValues()),
                    top);
    };
}

Step WallLengthRow()
{
    // Offers 20 quick values. The captions step by 2 with a ' mark and the values by 24. Example:
    // the third caption is "6'" and its value is 72.
    return [](int32_t top) {
        return Kept(SetLabelSection(1, 1, QStringLiteral("Length:"), {},
                                    QStringLiteral("Set Custom Length..."), 1, 225, 1900, true, -1,
                                    top, 20, 345, QStringLiteral("1"), WallLengthQuickCaptions(),
                                    WallLengthQuickValues()),
                    top);
    };
}

// Returns false for any code it does not handle, so LayoutForSetupCode can try the next family.
bool WallsLayout(int32_t code, PanelLayoutChoice &c)
{
    PanelLayout &l = c.Layout;
    switch (code) {
    case 1018:
        c.Title = QStringLiteral("Walls/Windows/Doors - Mixed Items");
        l = {GroupRotation(), Position()};
        WrapLogged(l, "    - Walls Mixed start", "    - Walls Mixed end");
        return true;
    case 1020:
    case 1021:
        c.Title = code == 1020 ? QStringLiteral("Wall") : QStringLiteral("Walls");
        // One wall (1020) gets the size row with quick values. Several walls (1021) get a plain
        // Change Size row with button code 2. Both get the quick length row, and both measure with
        // conversion 0 instead of the scale reference.
        l = {code == 1020 ? Rotation() : GroupRotation(), Position(), PlainColour()};
        if (code == 1020)
            l.push_back(WallSizeRow());
        else
            l.push_back(LabelRow(0, 1, QStringLiteral("Size:"), {},
                                 QStringLiteral("Change Size..."), 2, 225, 1410));
        l.push_back(WallLengthRow());
        l.push_back(Measured(0, SelLength, 0));
        l.push_back(Measured(1, SelHeight, 0));
        if (code == 1020)
            WrapLogged(l, "    - Walls single start", "    - Walls Single end");
        else
            WrapLogged(l, "    - Walls Multiple start", "    - Walls Multiple end");
        return true;
    case 1023:
    case 1026:
    case 1029:
        c.Title = code == 1023   ? QStringLiteral("Door")
                  : code == 1026 ? QStringLiteral("Window")
                                 : QStringLiteral("Stairway");
        l = {Rotation(), Position(), PlainColour()};
        return true;
    case 1024:
    case 1027:
    case 1030:
        c.Title = code == 1024   ? QStringLiteral("Doors")
                  : code == 1027 ? QStringLiteral("Windows")
                                 : QStringLiteral("Stairways");
        l = {GroupRotation(), Position(), PlainColour()};
        return true;
    default:
        return false;
    }
}

bool AppliancesAndPlumbingLayout(int32_t code, PanelLayoutChoice &c)
{
    PanelLayout &l = c.Layout;
    switch (code) {
    case 1037:
    case 1048:
        // The titles come from the items: a single symbol's description, or the first item's
        // category text when several are selected. Appliances (1037, 1038) add inventory; plumbing
        // (1048, 1049) does not.
        c.Title = FirstLabelField(LabelField::Description);
        l = {Rotation(), Position(), PlainColour()};
        if (code == 1037)
            l.push_back(Inventory());
        return true;
    case 1038:
    case 1049:
        c.Title = FirstLabelField(LabelField::CategoryText);
        l = {GroupRotation(), Position(), PlainColour()};
        if (code == 1038)
            l.push_back(Inventory());
        return true;
    case 1039:
    case 1050:
        c.Title = code == 1039 ? QStringLiteral("Appliances - Mixed Items")
                               : QStringLiteral("Plumbing - Mixed Items");
        l = {GroupRotation(), Position()};
        return true;
    default:
        return false;
    }
}

bool PowerAndStructuredLayout(int32_t code, PanelLayoutChoice &c)
{
    // Power uses 1203 to 1216 and structured uses 1342 to 1352. Any other code returns false at
    // once.
    const bool power = code >= 1203 && code <= 1216;
    const bool structured = code >= 1342 && code <= 1352;
    if (!power && !structured)
        return false;
    // The structured codes follow the power ones from "Single Curved Wire" on.
    const int32_t k = power ? code : code - 1342 + 1203;
    const QString prefix = power ? QStringLiteral("Power - ") : QStringLiteral("Structured - ");
    PanelLayout &l = c.Layout;
    const Step wireRows = LineStyleRows(0);
    switch (k) {
    case 1203:
    case 1204:
    case 1205:
        c.Title = prefix + (k == 1203   ? QStringLiteral("Single Curved Wire")
                            : k == 1204 ? QStringLiteral("Single Straight Wire")
                                        : QStringLiteral("Single Sweeping Wire"));
        l = {Rotation(), Position(), PlainColour(), wireRows};
        // Only the sweeping wires, 1205 single and 1208 multiple, add the bulge section.
        if (k == 1205)
            l.push_back(WireBulge());
        l.push_back(Inventory());
        return true;
    case 1206:
    case 1207:
    case 1208:
    case 1209:
        c.Title = prefix + (k == 1206   ? QStringLiteral("Multiple Curved Wires")
                            : k == 1207 ? QStringLiteral("Multiple Straight Wires")
                            : k == 1208 ? QStringLiteral("Multiple Sweeping Wires")
                                        : QStringLiteral("Multiple Wires"));
        l = {GroupRotation(), Position(), PlainColour(), wireRows};
        if (k == 1208)
            l.push_back(WireBulge());
        l.push_back(Inventory());
        return true;
    default:
        break;
    }
    // Home runs exist only for power. Structured codes never reach these checks with a matching
    // code.
    if (power && code == 1210) {
        c.Title = QStringLiteral("Power - Single Home Run");
        l = {Rotation(), Position(), PlainColour()};
        return true;
    }
    if (power && (code == 1211 || code == 1212)) {
        c.Title = QStringLiteral("Power - Multiple Home Runs");
        l = {GroupRotation(), Position(), PlainColour()};
        return true;
    }
    // Symbols: power 1213 to 1216, structured 1349 to 1352.
    const int32_t s = power ? code - 1213 : code - 1349;
    switch (s) {
    case 0:
        c.Title = prefix + FirstLabelField(LabelField::Description);
        l = {Rotation(), Scale(), Position(), PlainColour(), Inventory()};
        return true;
    case 1:
        c.Title = prefix + FirstLabelField(LabelField::CategoryText);
        l = {GroupRotation(), Scale(), Position(), PlainColour(), Inventory()};
        return true;
    case 2:
        c.Title = prefix + QStringLiteral("Multiple Symbols");
        l = {GroupRotation(), Scale(), Position(), PlainColour()};
        return true;
    case 3:
        c.Title = prefix + QStringLiteral("Mixed Items");
        l = {GroupRotation()};
        // Mixed items show the scale section only if the selection had a scale value above -2 when
        // the layout was built.
        if (Sel().ScaleValue > -2)
            l.push_back(Scale());
        l.push_back(Position());
        return true;
    default:
        return false;
    }
}

QString QuickCaptions(int32_t count, int32_t step, const QString &mark)
{
    // Counts from 1, so count 3 with step 2 and mark '"' gives "2\",4\",6\"". The list is
    // comma-joined, so no caption may contain a comma.
    QStringList list;
    for (int32_t i = 1; i <= count; ++i)
        list << QString::number(i * step) + mark;
    return list.join(QLatin1Char(','));
}

QString QuickValues(int32_t count, int32_t step)
{
    // Count 3 with step 24 gives "24,48,72". A count of 0 gives an empty string.
    QStringList list;
    for (int32_t i = 1; i <= count; ++i)
        list << QString::number(i * step);
    return list.join(QLatin1Char(','));
}

} // namespace

QString WallSizeQuickCaptions()
{
    return QuickCaptions(10, 2, QStringLiteral("\""));
}

QString WallSizeQuickValues()
{
    return QuickValues(10, 2);
}

QString WallLengthQuickCaptions()
{
    return QuickCaptions(20, 2, QStringLiteral("'"));
}

QString WallLengthQuickValues()
{
    return QuickValues(20, 24);
}

QString LayerStateTitle(const QString &title, bool visible, bool locked, int32_t &colorEntry)
{
    // The colour entry is chosen from "visible and locked" and "invisible" before any suffix is
    // added. An invisible layer gets the invisible suffix even when it is also locked.
    colorEntry = PanelTitleColorEntry(visible && locked, !visible);
    if (!visible)
        return title + QStringLiteral(" (Currently Invisible)");
    if (locked)
        return title + QStringLiteral(" (Currently Locked)");
    return title;
}

bool LayoutForSetupCode(int32_t code, PanelLayoutChoice &c)
{
    // Known starts true. Every path that finds no layout sets it back to false, and `return
    // c.Known = false` returns that same false.
    c.Known = true;
    // The order of checks matters: drawn figures first, then rulers, page categories, the
    // floor-plan block table, single codes, and last the three family functions.
    if (code >= 101 && code <= 138) {
        c.Title = DrawnTitle(code);
        if (c.Title.isEmpty())
            return c.Known = false;
        c.Layout = DrawnLayout(code);
        return true;
    }
    if (code == 7002 || code == 7003) {
        c.Title = code == 7002 ? QStringLiteral("Tools - Page Ruler")
                               : QStringLiteral("Tools - Floor Plan Ruler");
        c.Layout = RulerLayout(code);
        return true;
    }
    if (code >= 2001 && code <= 6006) {
        // Example: 4003 gives category 4 ("Estimate") and kind 3, so the title is "Estimate -
        // Smart Blocks" and the layout is BlockLayout(true, false). Codes such as 3000 or 2500
        // have no kind case and come back unknown.
        const int32_t category = code / 1000, kind = code % 1000;
        const QString name = QString::fromLatin1(PageCategoryNames[category]);
        switch (kind) {
        case 1:
            c.Title = name + QStringLiteral(" Properties");
            c.Layout = {PageInfoRows(category)};
            return true;
        case 2:
        case 3:
        case 4:
        case 5:
            c.Title = name + (kind == 2   ? QStringLiteral(" - Smart Block")
                              : kind == 3 ? QStringLiteral(" - Smart Blocks")
                              : kind == 4 ? QStringLiteral(" - Graphic Object")
                                          : QStringLiteral(" - Graphic Objects"));
            // Kinds 2 and 3 are Smart Blocks, and 4 and 5 are graphic objects. Kinds 2 and 4 are
            // single items.
            c.Layout = BlockLayout(kind <= 3, kind == 2 || kind == 4);
            return true;
        case 6:
            c.Title = name + QStringLiteral(" - Multiple Items");
            c.Layout = {GroupRotation(), Position()};
            return true;
        default:
            return c.Known = false;
        }
    }
    for (const BlockCode &b : FloorPlanBlocks)
        if (b.code == code) {
            c.Title = QString::fromLatin1(b.title);
            c.Layout = BlockLayout(b.smartBlock, b.single);
            // Only the walls category (1031 to 1034) gets log lines. They are picked by the code's
            // offset from 1031, so the table row order must match the codes.
            if (code >= 1031 && code <= 1034) {
                static const char *const lines[4][2] = {
                    {"    - Walls Smartblock Single start", "    - Walls Smartblock Single end"},
                    {"    - Walls Smartblock Multiple start",
                     "    - Walls Smartblock Multiple end"},
                    {"    - Walls Graphic Object Single start",
                     "    - Walls Graphic Object Single end"},
                    {"    - Walls Graphic Object Multiple start",
                     "    - Walls Graphic Object Multiple end"}};
                WrapLogged(c.Layout, lines[code - 1031][0], lines[code - 1031][1]);
            }
            return true;
        }
    switch (code) {
    case 1001:
        c.Title = QStringLiteral("Floor Plan Properties");
        c.Layout = {[](int32_t top) {
                        LogDetail(QStringLiteral("    - Main Floor Plan start"));
                        // Placed with mode 1, then loaded with -2. The floor plan's page
                        // information uses category 1.
                        const int32_t bottom = SetScaleRatioSection(1, true, -1, top);
                        SetScaleRatioSection(-2, true);
                        return Kept(bottom, top);
                    },
                    PageInfoRows(1),
                    [](int32_t top) {
                        // The background image section comes through a seam callback. Without one,
                        // the step places nothing and returns top + 1.
                        auto &panel = PropertiesPanelSeam().BackgroundImagePanel;
                        if (!panel)
                            return top + 1;
                        const int32_t bottom = panel(1, -1, 0, top);
                        panel(-2, -1, -1, -1);
                        return Kept(bottom, top);
                    },
                    [](int32_t top) {
                        const int32_t bottom = SetPenSizeSection(1, true, -1, top);
                        SetPenSizeSection(-2, true);
                        LogDetail(QStringLiteral("    - Main Floor Plan end"));
                        return Kept(bottom, top);
                    }};
        return true;
    case 1003:
    case 1004:
    case 1005:
        // Only 1003 logs. 1003 and 1004 share the "Multiple Layers" title, and 1005 is titled as
        // multiple items. All three share one layout.
        if (code == 1003)
            LogDetail(QStringLiteral("    - Multiple Layers"));
        c.Title = code == 1005 ? QStringLiteral("Floor Plan - Multiple Items")
                               : QStringLiteral("Floor Plan - Multiple Layers");
        c.Layout = {GroupRotation(), Position(), PlainColour()};
        return true;
    case 1017:
        LayerNodeLayout(code, 1, "Walls/Windows/Doors - General", c);
        return true;
    case 1036:
        LayerNodeLayout(code, 2, "Appliances - General", c);
        return true;
    case 1047:
        LayerNodeLayout(code, 3, "Plumbing - General", c);
        return true;
    case 1200:
        LayerNodeLayout(code, 4, "Power - General", c);
        return true;
    case 1340:
        LayerNodeLayout(code, 5, "Structured - General", c);
        return true;
    case 1217:
    case 1353:
        // The power circuit node (1217) reads sub-category 4, and the structured one (1353) reads
        // sub-category 5.
        CircuitNodeLayout(code == 1217 ? 4 : 5, c);
        return true;
    case 1019:
    case 1022:
    case 1025:
    case 1028:
    case 1035:
    case 1046:
    case 1201:
    case 1202:
    case 1341:
        NewSymbolLayout(code, c);
        return true;
    default:
        break;
    }
    // Each family returns false for codes outside its own, so the first one that knows the code
    // sets the title and layout. If none does, the code is unknown.
    if (WallsLayout(code, c) || AppliancesAndPlumbingLayout(code, c) ||
        PowerAndStructuredLayout(code, c))
        return true;
    return c.Known = false;
}
