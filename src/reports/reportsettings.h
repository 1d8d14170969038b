// The Reports window's settings: report type, columns, fonts, colours, border, page numbers,
// header, costs, tax, the report paper and the window placement, read from and written to the
// "Reports" and "Reports Page Settings" sections with every default and limit.
#pragma once

#include "document/pageinfo.h"
#include "platform/errorresult.h"
#include "reports/reporttotals.h"

#include <QString>
#include <array>
#include <cstdint>

inline const QString ReportsSection = QStringLiteral("Reports");
inline const QString ReportsPageSection = QStringLiteral("Reports Page Settings");

// Column slots: 0 Qty, 1 Manufacturer, 2 Model, 3 Description, 4 Type, 5 none, 6 Unit Price,
// 7 Total Price.
constexpr int ReportColumnSlots = 8;

struct ReportSettings
{
    // Placement in twips (15 a pixel) as last recorded while not maximised.
    int32_t FormWidth = 0, FormHeight = 0, FormLeft = 0, FormTop = 0;
    bool FormMaximized = false;
    int32_t VerticalDivider1 = 0; // pixels from the left

    int32_t ReportType = 0; // 0 simple, 1 itemized
    QString HeaderBlockPath;
    int32_t IncludePageNumbers = 1;
    int32_t TextColor = 0;
    int32_t TotalsColor = 0;
    int32_t ShowBorder = 1;
    int32_t HeaderFirstPage = 1;
    int32_t CostType = 2; // 1 My Cost, 2 Retail Cost
    std::array<int32_t, ReportColumnSlots> Columns{1, 0, 0, 1, 0, 0, 1, 1};
    int32_t CostAccuracyType = 0; // 0 two decimals, else three
    int32_t IncludeTax = 0;
    QString TaxLocation;
    float TaxValue = 0;
    QString FontName = QStringLiteral("Arial");
    int32_t FontBold = 0, FontItalic = 0;
    int32_t FontSize = 8;
    int32_t HeaderTextColor = 0;
    QString HeaderFontName = QStringLiteral("Arial");
    int32_t HeaderFontBold = 0, HeaderFontItalic = 0;
    int32_t HeaderFontSize = 8;

    PageInfo Paper; // the report paper; margins top, bottom, left, right

    ReportCostSettings costs() const;
    bool operator==(const ReportSettings &) const = default;
};

// The screen the placement is limited to, in pixels.
struct ReportScreen
{
    int32_t Width = 1920, Height = 1080;
};

// Reads both sections: every default, and every value outside its range read as its default
// (placement limited to the screen). A value that is no number reads as 0 before the limits.
ReportSettings LoadReportSettings(const ReportScreen &screen);
// Writes every value of both sections but "Vertical Divider 1"; a failed write (a full disk,
// a folder without write permission) comes back with its reason and leaves the old file.
ErrorResult SaveReportSettings(const ReportSettings &settings);
// The stored paper is used when its size (1 to 200 inches a side), index and orientation are
// usable; else the paper
// table's first paper in portrait with its own margins. Margins are then limited to a third of
// the paper and at least the minimum margins.
void NormalizeReportPaper(PageInfo &paper, bool stored);
// "(Letter, 8.5 x 11, Portrait)", or "(Not Selected)" without a paper name.
QString ReportPaperInfoText(const PageInfo &paper);
