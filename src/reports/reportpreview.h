// The report pages drawn into the preview document: one layer "Page_n" per page, the paper
// rectangle, the texts in the two report styles, rules, totals boxes and the page header's
// references, from the layout plan.
#pragma once

#include "reports/reportlayout.h"

#include <array>

namespace engine {
class Document;
class InsertFigure;
} // namespace engine

inline const QString ReportHeaderTextStyle = QStringLiteral("temp_headertextstyle");
inline const QString ReportItemTextStyle = QStringLiteral("temp_textstyle");

// The measure of the engine's texts in the settings' two fonts (sizes in points).
ReportTextMeasure EngineReportTextMeasure(const ReportSettings &settings);

struct ReportBuildResult
{
    int32_t PageCount = 1;
    bool TooManyPages = false;
    bool HeaderTooLarge = false;
    // The page header references of pages 1..9 (slot 0 unused), nullptr where none.
    std::array<engine::InsertFigure *, 10> HeaderReferences{};
    ReportLayoutPlan Plan;
};

// The "Page_n" layer name.
QString ReportPageLayerName(int32_t page);

// Empties the preview's figures (its page layers, styles and blocks stay).
void ClearPreviewPages(engine::Document &preview);

// Lays the lines out and draws the pages into `preview`: figures emptied first, then page by
// page; `headerBlock` names the page header block of the preview (blank for none). After the
// build every layer but the first is frozen. With too many pages the preview is left empty.
// Messages ("Page Block Too Large", "Too many pages") are shown with `showMessages`.
ReportBuildResult BuildReportPages(engine::Document &preview, const ReportLineList &lines,
                                   const ReportSettings &settings, const QString &headerBlock,
                                   bool showMessages);
