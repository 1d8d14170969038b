// The arithmetic of the properties panel that needs no window: the sections in the order a
// reset hides them, how a layout stacks them, the title colours and the scroll range.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// Every section of the panel. The first 27 values are the indexes of `picPropertiesGeneral`
// (22 is the container itself and never a section).
enum class PanelSection : int32_t {
    Scale = 0,
    Position = 1,
    ArcBulge = 2,
    LineStyle = 3,
    LineWidth = 4,
    Rotation = 5,
    FillScale = 6,
    Filled = 7,
    DbInfo = 8,
    PageInfo = 9,
    CircuitInfo = 10,
    CircuitGeneral = 11,
    Font = 12,
    DimensionTextInput = 13,
    LayerControl = 14,
    TextOpaque = 15,
    LibraryOrganizer = 16,
    CommandButton = 17,
    SmartBlockInfo = 18,
    ScaleReference = 19,
    FillType = 20,
    ScaleRatio = 21,
    IncludeWallDimension = 23,
    RulerOptions = 24,
    BackgroundImage = 25,
    PenSize = 26,
    ColorPalette0 = 100,
    ColorPalette1,
    ColorPalette2,
    ColorPalette3,
    FillAngle = 110,
    Label0 = 120,
    Label1,
    Label2,
};

struct PanelSectionInfo
{
    PanelSection Section;
    const char *ObjectName; // the section's widget name, "picPropertiesGeneral0" ...
    const char *ResetLine;  // the line the reset logs before hiding it
};

// All 34 sections, in the order a rebuild with a new setup code hides them.
const std::vector<PanelSectionInfo> &PanelSectionsInResetOrder();
// The widget name of a section.
QString PanelSectionObjectName(PanelSection section);

// One step of a layout: places its section at `top` (Left -1) and returns the section's new
// bottom; a step that shows nothing returns `top` + 1 so that the stack stays where it was.
using PanelLayoutStep = std::function<int32_t(int32_t top)>;
// A layout: the steps of one setup code, stacked from the top.
using PanelLayout = std::vector<PanelLayoutStep>;

// Runs the steps one under the other: the first at Top -1, each further one at the previous
// bottom - 1, so neighbours overlap by one pixel. Returns the last bottom (0 for none).
int32_t StackPanelLayout(const PanelLayout &layout);
// The tops and bottoms sections of the given heights get when stacked from the top.
struct StackedSection
{
    int32_t Top = 0;
    int32_t Bottom = 0;
};
std::vector<StackedSection> StackSectionHeights(const std::vector<int32_t> &heights);
// The container's height for a stack that ends at `bottom`: bottom - 3, at least 0.
int32_t PanelContainerHeight(int32_t bottom);

// The text a section's tag takes for a setup code: a leading blank for positive codes.
QString SectionTagText(int32_t code);

// The `ColorTable` entry of a title: 13 for an invisible category, 26 for a locked one (or a
// locked circuit), 14 otherwise.
int32_t PanelTitleColorEntry(bool locked, bool invisible);

// Scrolling: needed when the container is strictly taller than the frame below the tool bar;
// the scroll bar's maximum is the part that does not fit, as a 16-bit integer.
bool PropertiesNeedScrolling(int32_t containerHeight, int32_t frameHeight, int32_t toolBarHeight);
int32_t PropertiesScrollMaximum(int32_t containerHeight, int32_t frameHeight,
                                int32_t toolBarHeight);

// The main-properties button's tip for the chosen tree node (its parsed main, sub category
// and number), with `selectedCount` figures selected on the canvas. `keepPrevious` is set when
// the node has a named parent and the tip must stay as it is.
QString MainPropertiesButtonTip(int32_t mainCategory, int32_t subCategory, int32_t number,
                                int32_t selectedCount, bool hasNamedParent, bool &keepPrevious);
