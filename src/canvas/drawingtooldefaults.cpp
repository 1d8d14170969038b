// The pen style table and the drawing tool's style values.
#include "canvas/drawingtooldefaults.h"

#include "canvas/drawingtools.h"
#include "core/activitylog.h"
#include "core/settings.h"
#include "core/textroutines.h"
#include "platform/engine/document.h"
#include "platform/engine/styles.h"

namespace {

PenStyles &Table()
{
    // One table shared by every caller; it stays default (empty names, engine value 0) until
    // LoadPenStyleTable runs.
    static PenStyles table;
    return table;
}

int32_t StyleFlags(const TextStyleDefaults &s)
{
    // ProgramStyle is always set; each true value adds its own flag.
    int32_t flags = engine::TextStyleFlag::ProgramStyle;
    if (s.Bold)
        flags |= engine::TextStyleFlag::Bold;
    if (s.Italic)
        flags |= engine::TextStyleFlag::Italic;
    if (s.Underline)
        flags |= engine::TextStyleFlag::Underline;
    if (s.Strikeout)
        flags |= engine::TextStyleFlag::StrikeOut;
    return flags;
}

void ApplyTextStyle(engine::TextStyle &style, const TextStyleDefaults &kept)
{
    // A blank or all-space font name falls back to Arial. The size is kept in points and becomes a
    // height in inches.
    style.setFontName(kept.FontName.trimmed().isEmpty() ? QStringLiteral("Arial")
                                                        : kept.FontName.trimmed());
    style.setFlags(StyleFlags(kept));
    style.setHeight(PointsToInches(kept.FontSize));
}

void StoreTextStyle(const engine::TextStyle &style, TextStyleDefaults &kept)
{
    // The reverse of ApplyTextStyle: the height goes back to points and each flag becomes 0 or 1.
    kept.FontName = style.FontName().trimmed();
    kept.FontSize = InchesToPoints(style.height());
    kept.Bold = (style.flags() & engine::TextStyleFlag::Bold) ? 1 : 0;
    kept.Italic = (style.flags() & engine::TextStyleFlag::Italic) ? 1 : 0;
    kept.Underline = (style.flags() & engine::TextStyleFlag::Underline) ? 1 : 0;
    kept.Strikeout = (style.flags() & engine::TextStyleFlag::StrikeOut) ? 1 : 0;
}

// A text style of the tool's own in Arial.
std::shared_ptr<engine::TextStyle> ToolTextStyle(const QString &name, int32_t flags, double points)
{
    auto style = std::make_shared<engine::TextStyle>(name);
    style->setFontName(QStringLiteral("Arial"));
    style->setFlags(flags);
    // `points` becomes the style's height in inches.
    style->setHeight(PointsToInches(points));
    return style;
}

} // namespace

const PenStyles &PenStyleTable()
{
    return Table();
}

void LoadPenStyleTable()
{
    struct Row
    {
        const char *name;
        int32_t value;
    };
    static const Row rows[] = {
        {"Solid", 0},       {"Dash-Dot", 101}, {"Dash-Dot2", 110}, {"Dash-Dot-X2", 111},
        {"Dashed", 102},    {"Dashed2", 112},  {"DashedX2", 113},  {"Hidden", 103},
        {"Hidden2", 104},   {"HiddenX2", 120}, {"Border", 105},    {"Border2", 106},
        {"BorderX2", 107},  {"Center", 100},   {"Center2", 108},   {"CenterX2", 109},
        {"Divide", 114},    {"Divide2", 115},  {"DivideX2", 116},  {"Dot", 117},
        {"Dot2", 118},      {"DotX2", 119},    {"Phantom", 121},   {"Phantom2", 122},
        {"PhantomX2", 123},
    };
    PenStyles &t = Table();
    // Row 0 is reset and never filled. List position i becomes row i + 1, so "Dashed", fifth in
    // the list, is row 5 with engine value 102.
    t[0] = PenStyleEntry();
    for (size_t i = 0; i < std::size(rows); ++i) {
        PenStyleEntry &e = t[i + 1];
        e.Name = QString::fromLatin1(rows[i].name);
        e.EngineValue = rows[i].value;
        // Row 1 ("Solid") gets an all-zero scale, "Hidden2" gets its own values, and every other
        // row gets the common ones.
        if (i == 0)
            e.Scale = {0, 0, 0};
        else if (e.Name == QLatin1String("Hidden2"))
            e.Scale = {0.001, 1.0, 0.001};
        else
            e.Scale = {0.01, 1.0, 0.01};
    }
}

int32_t PenStyleEngineValue(int32_t row)
{
    // Rows outside 1 to 25 give 0, and so does any row before the table is loaded. For example,
    // row 5 gives 102.
    if (row < 1 || row > LastPenStyleRow)
        return 0;
    return Table()[size_t(row)].EngineValue;
}

int32_t PenStyleRowOfEngineValue(int32_t engineValue)
{
    for (int32_t row = 1; row <= LastPenStyleRow; ++row)
        if (!Table()[size_t(row)].Name.isEmpty() && Table()[size_t(row)].EngineValue == engineValue)
            return row;
    return 0;
}

void InitializeDrawingToolValues()
{
    LogLine(QString());
    LogLine(QStringLiteral("Initilize Drawing Tool Values"));
    DrawingToolState &t = ActiveDrawingTool();
    LogDetail(QStringLiteral("    - Pen"));
    // Start-up values. The style objects below are newly made, replacing any the state held.
    t.penColor = 1;
    t.penStyle = 0;
    t.penWidth = 0;
    t.fillBkColor = 9;
    t.fillColor = 1;
    t.fillMode = 0;
    t.hatchAngle = 0;
    t.hatchScale = 1;
    t.hatchScalePercent = 1;
    t.hatchName = QStringLiteral("Solid");
    LogDetail(QStringLiteral("    - TextStyle"));
    t.textStyle = ToolTextStyle(QStringLiteral("ToolText"), engine::TextStyleFlag::ProgramStyle, 8);
    LogDetail(QStringLiteral("    - DimensionStyle"));
    t.dimStyle = std::make_shared<engine::DimStyle>(QStringLiteral("ToolDimension"));
    LogDetail(QStringLiteral("    - DimensionTextStyle"));
    t.dimTextStyle = ToolTextStyle(QStringLiteral("ToolDimensionText"), 0, 6);
    // Fonts are the system's; there are no font files to register.
    LogDetail(QStringLiteral("    - TextStyleFontFile"));
    LogDetail(QStringLiteral("    - DimensionTextFontFile"));
    t.textBackgroundColor = 255;
    t.dimensionOffset = 0.5;
    t.textBoxValue = 0.5;
    t.textHorizontalAlignment = 0;
    t.textVerticalAlignment = 0;
    LogLine(QStringLiteral("Exit initilize drawing tool values"));
}

void ApplyDrawingToolDefaults(engine::Document &document)
{
    const DrawingToolState &t = ActiveDrawingTool();
    engine::DocumentDefaults &d = document.defaults();
    d.penColor = engine::FigureColor::fromIndex(t.penColor);
    d.fillBkColor = engine::FigureColor::fromIndex(t.fillBkColor);
    d.fillColor = engine::FigureColor::fromIndex(t.fillColor);
    const bool wire = t.toolCode == CurvedWireTool || t.toolCode == StraightWireTool;
    d.fillMode = wire ? 0 : t.fillMode;
    // The row's engine value: the row number of "Dashed" (5) would be the engine's "no pen".
    d.penStyle = PenStyleEngineValue(t.penStyle);
    d.penWidth = t.penWidth;
    // The document's text style changes only when a style of that name is already in it, as
    // RegisterDrawingToolStyles ensures; otherwise the old default stays.
    if (t.textStyle && document.TextStyles().FindName(t.textStyle->name()))
        d.textStyle = t.textStyle->name();
    d.horJustify = t.textHorizontalAlignment;
}

void ApplyDrawingToolSettings(const DrawingToolDefaults &kept, double hatchScale)
{
    DrawingToolState &t = ActiveDrawingTool();
    t.wireBulge = kept.WireBulge;
    t.arcBulge = kept.ArcBulge;
    t.penColor = kept.PenColor;
    t.penStyle = kept.PenStyle;
    t.penWidth = kept.PenWidth;
    t.fillBkColor = kept.FillBackColor;
    t.hatchName = kept.FillHatchName;
    t.hatchAngle = kept.FillHatchAngle;
    t.hatchScalePercent = kept.FillHatchScalePercent;
    t.hatchScale = hatchScale;
    t.fillColor = kept.FillColor;
    t.fillMode = kept.FillMode;
    t.textBackgroundColor = kept.TextBackColor;
    t.scaleReference = kept.ScaleReference;
    t.includeWallDimension = kept.IncludeWallDimension;
    t.textHorizontalAlignment = kept.TextHorizontalAlign;
    t.textVerticalAlignment = kept.TextVerticalAlign;
    t.dimensionRotation = kept.RotationValue;
    // Missing style objects are made before the kept values are written into them.
    if (!t.textStyle)
        t.textStyle = std::make_shared<engine::TextStyle>(QStringLiteral("ToolText"));
    ApplyTextStyle(*t.textStyle, kept.TextStyle);
    if (!t.dimTextStyle)
        t.dimTextStyle = std::make_shared<engine::TextStyle>(QStringLiteral("ToolDimensionText"));
    ApplyTextStyle(*t.dimTextStyle, kept.DimensionTextStyle);
    if (!t.dimStyle)
        t.dimStyle = std::make_shared<engine::DimStyle>(QStringLiteral("ToolDimension"));
    // Runs after the dimension text style has its kept size, so the dimension style's text height
    // follows the kept size.
    t.dimStyle->setTextHeight(t.dimTextStyle->height());
}

void StoreDrawingToolSettings(DrawingToolDefaults &kept)
{
    const DrawingToolState &t = ActiveDrawingTool();
    kept.ArcBulge = t.arcBulge;
    kept.PenColor = t.penColor;
    kept.PenStyle = t.penStyle;
    kept.PenWidth = t.penWidth;
    kept.FillBackColor = t.fillBkColor;
    kept.FillHatchName = t.hatchName;
    kept.FillHatchAngle = t.hatchAngle;
    kept.FillHatchScalePercent = t.hatchScalePercent;
    kept.FillColor = t.fillColor;
    kept.FillMode = t.fillMode;
    kept.TextBackColor = t.textBackgroundColor;
    kept.ScaleReference = t.scaleReference;
    kept.IncludeWallDimension = t.includeWallDimension;
    kept.TextHorizontalAlign = t.textHorizontalAlignment;
    kept.TextVerticalAlign = t.textVerticalAlignment;
    kept.RotationValue = t.dimensionRotation;
    // A style object that is missing leaves its kept values as they were.
    if (t.textStyle)
        StoreTextStyle(*t.textStyle, kept.TextStyle);
    if (t.dimTextStyle)
        StoreTextStyle(*t.dimTextStyle, kept.DimensionTextStyle);
    // The dimension text's size is the dimension style's text height.
    if (t.dimStyle)
        kept.DimensionTextStyle.FontSize = InchesToPoints(t.dimStyle->TextHeight());
}
