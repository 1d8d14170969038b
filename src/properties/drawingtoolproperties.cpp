// The properties panel for the active drawing tool: the record that keeps it from being built
// again for the same tool, and its title.
#include "properties/drawingtoolproperties.h"

#include "canvas/drawingtool.h"
#include "canvas/drawingtools.h"
#include "canvas/hatchpatterns.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/textroutines.h"
#include "document/projectinfo.h"
#include "platform/engine/styles.h"
#include "platform/helper/klvdll.h"
#include "properties/filledits.h"
#include "properties/panelwidgets.h"
#include "properties/propertiespanel.h"
#include "properties/sectionsetters.h"

#include <QLabel>
#include <array>
#include <cmath>
#include <numbers>

// One string shared by every caller for the whole process, empty until first assigned; callers
// write through the returned reference, and SetupDrawingToolProperties compares it with
// "toolCode,interactType" to tell whether the panel already shows that tool.
QString &PropertiesPanelRecord()
{
    static QString record;
    return record;
}

// Like the record, one process-wide string reached by reference; SetupDrawingToolProperties stores
// the finished title here only after the layout has been shown.
QString &PropertiesPanelTitle()
{
    static QString title;
    return title;
}

QString DrawingToolPanelTitle(int32_t toolCode, int32_t interactType)
{
    const DrawingTool *tool = FindDrawingTool(toolCode);
    return tool ? tool->PanelTitle(interactType) : QString();
}

namespace {

using Step = PanelLayoutStep;

// A section setter returns the bottom of what it placed; a result of 0 or less is taken as nothing
// placed, so the step reports top + 1 instead, e.g. top 40 gives 41.
int32_t Kept(int32_t bottom, int32_t top)
{
    return bottom > 0 ? bottom : top + 1;
}

QString ZeroLength()
{
    return FormatLengthText(0, false, ProjectLengthSettings(CurrentProjectInfo()),
                            GETFORMATEDTEXTFROMINCHES);
}

Step ScaleReference(const DrawingToolState &tool)
{
    // The reference is copied out so the step holds a plain value, not the tool state, when the
    // layout runs it.
    const int32_t reference = tool.scaleReference;
    return [reference](int32_t top) {
        // The section is placed first (code 1) and only then handed the tool's reference by the
        // code -2 call; the step's result is the placed section's bottom, not the second call's.
        const int32_t b = SetScaleReferenceSection(1, 0, true, -1, top);
        SetScaleReferenceSection(-2, reference, true);
        return Kept(b, top);
    };
}

Step Rotation(double degrees = 0, int32_t mode = 0)
{
    return
        [=](int32_t top) { return Kept(SetRotationSection(1, degrees, true, -1, top, mode), top); };
}

Step Colour(int32_t row, const QString &caption, int32_t colour, int32_t buttonTag = 0)
{
    return [=](int32_t top) {
        return Kept(SetColorPaletteSection(row, 1, caption, colour, true, -1, top, buttonTag), top);
    };
}

Step PenColour(const DrawingToolState &tool)
{
    return Colour(0, QStringLiteral("Pen Color:"), tool.penColor);
}

Step LineStyle()
{
    return [](int32_t top) {
        return Kept(SetLineStyleSection(1, QStringLiteral("Line Style:"), true, -1, top), top);
    };
}

Step LineWidth(double width)
{
    return [width](int32_t top) { return Kept(SetLineWidthSection(1, width, true, -1, top), top); };
}

Step Label(int32_t row, const QString &caption, const QString &value,
           const QString &button = QString(), int32_t tag = 0, int32_t left = 0, int32_t width = 0)
{
    return [=](int32_t top) {
        return Kept(
            SetLabelSection(row, 1, caption, value, button, tag, left, width, true, -1, top), top);
    };
}

Step Bulge(double bulge)
{
    return [bulge](int32_t top) { return Kept(SetArcBulgeSection(1, bulge, true, -1, top), top); };
}

// Filled, then the five fill sections placed hidden until "Filled" is chosen.
Step FillStack(const DrawingToolState &tool)
{
    // The whole tool state is captured by copy, so the pattern, colours and angle are those of the
    // moment ToolLayout ran.
    return [tool](int32_t top) {
        int32_t b = SetFilledSection(1, 0, true, -1, top);
        // Each fill section is placed hidden (visible false) starting at the previous bottom minus
        // 1; b ends as the bottom of the last one, so later steps go below the space kept for
        // them.
        b = SetColorPaletteSection(1, 1, QStringLiteral("Fill Color:"), tool.fillColor, false, -1,
                                   b - 1);
        b = SetFillTypeSection(1, false, -1, b - 1);
        b = SetColorPaletteSection(2, 1, QStringLiteral("Fill Back Color:"), tool.fillBkColor,
                                   false, -1, b - 1);
        // The angle setter takes whole degrees: lround rounds half away from zero, so 22.5 becomes
        // 23 and 359.6 becomes 360.
        b = SetFillAngleSection(1, static_cast<int32_t>(std::lround(tool.hatchAngle)), false, -1,
                                b - 1);
        b = SetFillScaleSection(1, tool.hatchScalePercent, false, -1, b - 1);
        ShowLineStyleSample(-1, 0, 0, 0);
        // Without current panel widgets the fill type caption is left as it was; otherwise the
        // pattern's table row picks the text.
        if (PropertiesPanelWidgets *w = CurrentPanelWidgets())
            w->lblPropertiesFillTypeName->setText(
                FillTypeCaption(FindHatchPatternIndex(tool.hatchName)));
        // Only after all five sections exist is the Filled option given the tool's fill mode,
        // through the -1 and then the -2 call.
        SetFilledSection(-1, 0, true);
        SetFilledSection(-2, tool.fillMode, true);
        return Kept(b, top);
    };
}

Step SampleAfter()
{
    // A step that places no section: it refreshes the line style sample drawn for the sections
    // above and always reports top + 1.
    return [](int32_t top) {
        ShowLineStyleSample(-1, 0, 0, 0);
        return top + 1;
    };
}

// The font of a style: bits 1 to 4 of its flag word are bold, italic, underline, strike out.
FontSettings FontOfStyle(const engine::TextStyle *style, int32_t horizontal, int32_t vertical)
{
    FontSettings f;
    f.HorJustify = horizontal;
    f.VerJustify = vertical;
    // A null style leaves every field but the two justifications at the FontSettings defaults.
    if (!style)
        return f;
    const int32_t flags = style->flags();
    f.Bold = EXAMINEBIT(flags, 1);
    f.Italic = EXAMINEBIT(flags, 2);
    f.Underline = EXAMINEBIT(flags, 3);
    f.StrikeThru = EXAMINEBIT(flags, 4);
    f.FontName = style->FontName();
    // The style's height is in inches; InchesToPoints turns it into the point size the font
    // section shows.
    f.FontSize = InchesToPoints(style->height());
    return f;
}

Step Font(int32_t code, const FontSettings &font)
{
    // The code chooses the font section: 1 for the text box's own font, 2 for dimension text on
    // the dimension and wall tools.
    return [=](int32_t top) { return Kept(SetFontSection(code, font, true, -1, top), top); };
}

QString WallSizeText()
{
    // The wall thickness from the settings, formatted like the size captions;
    // SetupDrawingToolProperties also uses it to refresh label 0 without rebuilding the panel.
    return FormatLengthText(Settings().LineWallSize, false,
                            ProjectLengthSettings(CurrentProjectInfo()), GETFORMATEDTEXTFROMINCHES);
}

// A closed shape: its pen, its size captions, then the fill.
PanelLayout ClosedShape(const DrawingToolState &tool, const PanelLayout &sizes)
{
    PanelLayout l{ScaleReference(tool), PenColour(tool), LineStyle(), LineWidth(tool.penWidth)};
    // An empty `sizes` (the ellipse) puts the fill stack directly after the line width.
    l.insert(l.end(), sizes.begin(), sizes.end());
    l.push_back(FillStack(tool));
    return l;
}

PanelLayout ToolLayout(int32_t toolCode, const DrawingToolState &tool)
{
    // Interact type 7 marks the adjustable dimension; only the dimension case reads this flag.
    const bool adjustable = tool.interactType == 7;
    // Each case lists its steps in the order ShowPanelLayout is given them; a tool code not listed
    // returns an empty layout.
    switch (toolCode) {
    case LineTool:
        return {ScaleReference(tool),
                Rotation(),
                PenColour(tool),
                LineStyle(),
                LineWidth(tool.penWidth),
                Label(0, QStringLiteral("Length:"), ZeroLength()),
                SampleAfter()};
    case PolylineTool:
        return {ScaleReference(tool),
                PenColour(tool),
                LineStyle(),
                LineWidth(tool.penWidth),
                Rotation(),
                Label(0, QStringLiteral("Section Length:"), ZeroLength()),
                Label(1, QStringLiteral("Width / Height (Of The Total Area):"), QString()),
                FillStack(tool)};
    case RectangleTool:
        return ClosedShape(tool, {Label(0, QStringLiteral("Width:"), ZeroLength()),
                                  Label(1, QStringLiteral("Height:"), ZeroLength())});
    case CircleTool:
        return ClosedShape(tool, {Label(0, QStringLiteral("Diameter:"), ZeroLength())});
    case EllipseTool:
        return ClosedShape(tool, {});
    case BoxTool:
        return ClosedShape(tool, {Label(0, QStringLiteral("Size:"), ZeroLength())});
    case ArcTool:
        return {ScaleReference(tool),     Rotation(),           PenColour(tool), LineStyle(),
                LineWidth(tool.penWidth), Bulge(tool.arcBulge), SampleAfter()};
    case SweepingWireTool:
        return {Rotation(),
                PenColour(tool),
                LineStyle(),
                LineWidth(tool.penWidth),
                Bulge(tool.wireBulge),
                SampleAfter()};
    case CurvedWireTool:
    case StraightWireTool:
        return {PenColour(tool), LineStyle(), LineWidth(tool.penWidth), SampleAfter()};
    case TextBoxTool: {
        const FontSettings font = FontOfStyle(tool.textStyle.get(), tool.textHorizontalAlignment,
                                              tool.textVerticalAlignment);
        // Copied out for the final step, which gives the opaque section its value only after the
        // dimension text section is placed; the opaque section is first placed with 0.
        const int32_t opaque = tool.backgroundType;
        return {ScaleReference(tool),
                Colour(0, QStringLiteral("Border Color:"), tool.penColor),
                Colour(1, QStringLiteral("Text Color:"), tool.fillColor),
                Colour(2, QStringLiteral("Back Color:"), tool.textBackgroundColor),
                Label(0, QStringLiteral("Width:"), ZeroLength()),
                Label(1, QStringLiteral("Height:"), ZeroLength()),
                [](int32_t top) { return Kept(SetTextOpaqueSection(1, 0, true, -1, top), top); },
                Font(1, font),
                [opaque](int32_t top) {
                    const int32_t b = SetDimensionTextSection(1, true, -1, top, 0);
                    SetTextOpaqueSection(-2, opaque, true);
                    return Kept(b, top);
                }};
    }
    case ImageBoxTool:
        return {ScaleReference(tool)};
    case DimensionTool: {
        // The adjustable dimension takes its rotation from the tool (normalized, mode 1) and adds
        // the Extension Line #2 label in row 2; the plain one gets the default rotation.
        PanelLayout l{ScaleReference(tool),
                      adjustable ? Rotation(NormalizeAngle(tool.dimensionRotation), 1) : Rotation(),
                      PenColour(tool), Label(0, QStringLiteral("Main Length:"), ZeroLength())};
        if (adjustable)
            l.push_back(Label(2, QStringLiteral("Extension Line #2:"), QString()));
        l.push_back(Font(2, FontOfStyle(tool.dimTextStyle.get(), 0, 0)));
        return l;
    }
    case WallTool: {
        // The walls' insert defaults (entry 1) supply the colour and an angle in degrees, turned
        // to radians before normalizing, e.g. 90 gives about 1.5708.
        const SymbolInsertDefault &walls = Globals().SymbolInsertDefaults[1];
        const int32_t option = tool.includeWallDimension;
        return {Rotation(NormalizeAngle(walls.Angle * std::numbers::pi / 180.0)),
                Colour(0, QStringLiteral("Wall Color:"), walls.ColorIndex, 2),
                Label(0, QStringLiteral("Wall Size:"), WallSizeText(),
                      QStringLiteral("Change Wall Size..."), 17, 225, 1920),
                Label(1, QStringLiteral("Wall Length:"), QString()),
                [](int32_t top) {
                    return Kept(SetIncludeWallDimensionSection(1, 0, true, -1, top), top);
                },
                Colour(1, QStringLiteral("Dimension Color:"), tool.penColor),
                Font(2, FontOfStyle(tool.dimTextStyle.get(), 0, 0)),
                [option](int32_t top) {
                    // The include-dimension option, placed earlier with 0, receives the tool's
                    // value only here, after the dimension colour and font exist; any nonzero
                    // option shows the dimension options.
                    SetIncludeWallDimensionSection(-1, option, true);
                    SetIncludeWallDimensionSection(-2, option, true);
                    ShowWallDimensionOptions(option != 0);
                    return top + 1;
                }};
    }
    default:
        return {};
    }
}

// The description of the chosen tree node's category, "" without a node.
QString ChosenCategoryDescription()
{
    QString tag;
    bool named = false;
    auto &chosen = PropertiesPanelSeam().ChosenTreeNode;
    // With no callback installed, or when it reports no chosen node, the description is empty and
    // the title stays the tool's own.
    if (!chosen || !chosen(tag, named))
        return QString();
    // The tag's comma fields 1 and 2 are read as integers, toInt giving 0 for text that is not a
    // number, and passed on for the description.
    return GETDESCRIPTIONFORCATEGORYTYPE(GetDelimitedField(tag, 1, QStringLiteral(",")).toInt(),
                                         GetDelimitedField(tag, 2, QStringLiteral(",")).toInt());
}

} // namespace

void SetupDrawingToolProperties(int32_t toolCode, const DrawingToolState &tool)
{
    const QString record =
        QString::number(toolCode) + QLatin1Char(',') + QString::number(tool.interactType);
    // Same tool and interact type: the panel is not rebuilt, so values the user changed there
    // remain; only a library-sized tool's size label (row 0) is refreshed from the settings.
    if (PropertiesPanelRecord() == record) {
        // Another size row of the walls library sets a new thickness for the same tool.
        if (const DrawingTool *t = FindDrawingTool(toolCode); t && t->SizedByLibrary())
            SetPropertiesLabelText(0, WallSizeText());
        return;
    }
    PropertiesPanelRecord() = record;
    QString title = DrawingToolPanelTitle(toolCode, tool.interactType);
    const QString description = ChosenCategoryDescription();
    // An empty description adds nothing; otherwise the title reads "<tool title> - <description>".
    if (!description.isEmpty())
        title += QStringLiteral(" - ") + description;
    ShowPanelLayout(title, ToolLayout(toolCode, tool));
    PropertiesPanelTitle() = title;
}
