// The properties panel's window-free arithmetic: section order, stacking, title colours,
// scrolling and the main-properties button's tip.
#include "properties/panelstack.h"

#include "editing/circuitcount.h"
#include "platform/helper/klvdll.h"

#include <algorithm>
#include <limits>

// Builds the table once, on first call, as a function-local static, and returns that same vector
// on every call; callers get the sections in the order listed here, each paired with its object
// name and label text.
const std::vector<PanelSectionInfo> &PanelSectionsInResetOrder()
{
    using S = PanelSection;
    static const std::vector<PanelSectionInfo> sections{
        {S::PageInfo, "picPropertiesGeneral9", "    - Page Info"},
        {S::ScaleRatio, "picPropertiesGeneral21", "    - Scale Ratio"},
        {S::BackgroundImage, "picPropertiesGeneral25", "    - Background Image"},
        {S::PenSize, "picPropertiesGeneral26", "    - Pen Size"},
        {S::ArcBulge, "picPropertiesGeneral2", "    - Arc Bulge"},
        {S::Rotation, "picPropertiesGeneral5", "    - Rotation"},
        {S::Scale, "picPropertiesGeneral0", "    - Scale"},
        {S::Position, "picPropertiesGeneral1", "    - Position"},
        {S::ColorPalette0, "picPropertiesColorPalette0", "    - Color Palette 0"},
        {S::ColorPalette1, "picPropertiesColorPalette1", "    - Color Palette 1"},
        {S::ColorPalette2, "picPropertiesColorPalette2", "    - Color Palette 2"},
        {S::ColorPalette3, "picPropertiesColorPalette3", "    - Color Palette 3"},
        {S::DbInfo, "picPropertiesGeneral8", "    - db Info"},
        {S::LineStyle, "picPropertiesGeneral3", "    - Line Style"},
        {S::LineWidth, "picPropertiesGeneral4", "    - Line Width"},
        {S::Filled, "picPropertiesGeneral7", "    - Filled"},
        {S::FillType, "picPropertiesGeneral20", "    - Fill Type"},
        {S::FillAngle, "picPropertiesFillAngle", "    - Fill Angle"},
        {S::FillScale, "picPropertiesGeneral6", "    - Fill Scale"},
        {S::Font, "picPropertiesGeneral12", "    - Font"},
        {S::DimensionTextInput, "picPropertiesGeneral13", "    - Dimension Text Input"},
        {S::TextOpaque, "picPropertiesGeneral15", "    - Text Opaque"},
        {S::Label0, "picPropertiesLabel0", "    - Label 0"},
        {S::Label1, "picPropertiesLabel1", "    - Label 1"},
        {S::Label2, "picPropertiesLabel2", "    - Label 2"},
        {S::SmartBlockInfo, "picPropertiesGeneral18", "    - Smart Block Info"},
        {S::ScaleReference, "picPropertiesGeneral19", "    - Scale Reference"},
        {S::LibraryOrganizer, "picPropertiesGeneral16", "    - Library Organizer"},
        {S::CircuitGeneral, "picPropertiesGeneral11", "    - Circuit General"},
        {S::CircuitInfo, "picPropertiesGeneral10", "    - Circuit Info"},
        {S::LayerControl, "picPropertiesGeneral14", "    - Layer Control"},
        {S::CommandButton, "picPropertiesGeneral17", "    - Command Button"},
        {S::IncludeWallDimension, "picPropertiesGeneral23", "    - Include Wall Dimension"},
        {S::RulerOptions, "picPropertiesGeneral24", "    - Ruler Options"},
    };
    return sections;
}

// A linear search of the table above; a section not listed yields an empty string.
QString PanelSectionObjectName(PanelSection section)
{
    for (const PanelSectionInfo &info : PanelSectionsInResetOrder())
        if (info.Section == section)
            return QString::fromLatin1(info.ObjectName);
    return QString();
}

// Each step is given one less than the bottom returned by the step before, so the first step
// receives -1 and neighbouring sections overlap by one unit; an empty layout returns 0.
int32_t StackPanelLayout(const PanelLayout &layout)
{
    int32_t bottom = 0;
    for (const PanelLayoutStep &step : layout)
        bottom = step(bottom - 1);
    return bottom;
}

// Same one-unit overlap as StackPanelLayout: heights {10, 20} place the first section at top -1,
// bottom 9, and the second at top 8, bottom 28. An empty list gives an empty result.
std::vector<StackedSection> StackSectionHeights(const std::vector<int32_t> &heights)
{
    std::vector<StackedSection> placed;
    int32_t bottom = 0;
    for (int32_t h : heights) {
        const int32_t top = bottom - 1;
        bottom = top + h;
        placed.push_back({top, bottom});
    }
    return placed;
}

// Three units less than the last bottom, never below zero: a bottom of 28 gives 25, and a bottom
// of 2 gives 0.
int32_t PanelContainerHeight(int32_t bottom)
{
    return std::max(0, bottom - 3);
}

// Positive codes get a leading space so they line up with the minus sign of negative ones: 5 gives
// " 5", 0 gives "0", and -3 gives "-3".
QString SectionTagText(int32_t code)
{
    return code > 0 ? QLatin1Char(' ') + QString::number(code) : QString::number(code);
}

// Invisible wins over locked, so a node that is both hidden and locked still gets entry 13.
int32_t PanelTitleColorEntry(bool locked, bool invisible)
{
    if (invisible)
        return 13;
    return locked ? 26 : 14;
}

bool PropertiesNeedScrolling(int32_t containerHeight, int32_t frameHeight, int32_t toolBarHeight)
{
    return containerHeight > frameHeight - toolBarHeight;
}

// The subtraction is done in 64 bits so extreme inputs cannot overflow, and the result is clamped
// to 0..32767. Container 500, frame 400 and toolbar 30 give 500 - 370 = 130.
int32_t PropertiesScrollMaximum(int32_t containerHeight, int32_t frameHeight, int32_t toolBarHeight)
{
    const int64_t rest = int64_t(containerHeight) - (int64_t(frameHeight) - toolBarHeight);
    return int32_t(std::clamp<int64_t>(rest, 0, std::numeric_limits<int16_t>::max()));
}

QString MainPropertiesButtonTip(int32_t mainCategory, int32_t subCategory, int32_t number,
                                int32_t selectedCount, bool hasNamedParent, bool &keepPrevious)
{
    // Cleared first so that every return path leaves it set.
    keepPrevious = false;
    // The wires of a circuit selected on the canvas lead back to the circuit itself.
    const bool circuitNode = IsCircuitCategory(mainCategory, subCategory);
    // With a selection, a positive circuit number becomes negative: number 4 with two selected
    // items gives -4, which takes the circuit tip below.
    if (circuitNode && selectedCount != 0)
        number = -number;
    if (number < 0)
        return QStringLiteral("Go To Main The Properties For This Circuit");
    // Any positive number or any selection names the object's own category.
    if (number >= 1 || selectedCount >= 1)
        return QStringLiteral("Go To The Main ") +
               GETDESCRIPTIONFORCATEGORYTYPE(mainCategory, subCategory) +
               QStringLiteral(" Properties");
    // With no subcategory there is no tip, and the previous tip is kept only when there is a named
    // parent.
    if (subCategory < 1) {
        keepPrevious = hasNamedParent;
        return QString();
    }
    // Otherwise the tip falls back to the main category's description, looked up with subcategory
    // 0.
    return QStringLiteral("Go To The Main ") + GETDESCRIPTIONFORCATEGORYTYPE(mainCategory, 0) +
           QStringLiteral(" Properties");
}
