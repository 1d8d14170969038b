// The two buttons of the page-information section: "Add / Remove Pages..." (the page count
// dialog) and "Change The Paper Type..." (the paper dialog), and the steps after each dialog.
#pragma once

#include "platform/errorresult.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace engine {
class Document;
}

// What the paper dialog gives back.
struct PaperChoice
{
    QString PrinterName, PrinterPort, PaperName, BinName;
    int32_t PaperIndex = 0, BinIndex = 0, Orientation = 1;
    double PaperWidth = 0, PaperHeight = 0;
    double LeftMargin = 0, RightMargin = 0, TopMargin = 0, BottomMargin = 0;
    double MinMarginX = 0, MinMarginY = 0;
};

// Routines of higher layers the two commands call. Empty slots do nothing (ChoosePaper and
// ChoosePageGrid then give "cancelled").
struct PageSettingsSlots
{
    // The paper dialog set up from a category's page record; nothing when cancelled.
    std::function<std::optional<PaperChoice>(int32_t category)> ChoosePaper; // output
    std::function<void()> RebuildRulersForPaper;                             // plan
    std::function<void()> ZoomExtents;                                       // canvas
};
PageSettingsSlots &PageSettingsSeam();

// A stand-in a test may put in place of the program's own page count dialog.
struct PageSettingsOverrides
{
    // The page count dialog for a grid; false when cancelled.
    std::function<bool(int32_t &rows, int32_t &columns)> ChoosePageGrid; // document window
};
PageSettingsOverrides &PageSettingsOverride();

// Shows frmSetPageCount for a grid; false when cancelled.
bool ShowPageCountDialog(int32_t &rows, int32_t &columns);

// After the page count dialog: the category gets the new grid, the highlighted floor-plan page
// stays highlighted (the last page when it is gone), the panel is rebuilt and the canvas shows
// the extents. -1 when the grid was refused.
int32_t ApplyPageCount(int32_t category, int32_t rows, int32_t columns, engine::Document &document);
// "Add / Remove Pages...": the dialog, then ApplyPageCount.
void ExecuteSetPageCountCommand(int32_t category, engine::Document &document);

// Background images (floor plans only) larger than a work area of that size.
int32_t CountOversizedBackgroundImages(double workWidth, double workHeight,
                                       const engine::Document &document);
// After the paper dialog: asks before deleting background images that no longer fit (No
// changes nothing, giving false), then gives the category the paper and rebuilds its pages.
bool ApplyPaperChoice(int32_t category, const PaperChoice &choice, engine::Document &document);
// "Change The Paper Type...": the dialog, then ApplyPaperChoice.
void ExecuteChangePaperCommand(int32_t category, engine::Document &document);
