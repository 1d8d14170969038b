// Sending the report's pages into a page category of the project (Estimates, Invoices,
// Inventory Items): the category's paper and page count become the report's, and every page's
// lines, boxes, texts (as text boxes) and header (as a Smart Block) are copied onto it.
#pragma once

#include "platform/errorresult.h"
#include "reports/reportpreview.h"

namespace engine {
class Document;
}

// The category's display name for messages, labels and the tree: "Estimates", ...
QString ReportCategoryDisplayName(int32_t category);

// Puts the built report into the category. The new figures are made first; the category's
// former figures go only when everything was made, so a failure leaves the project as it was
// and says why. With `confirm` a category that already holds figures asks first; a refusal
// sets `cancelled` and changes nothing. The temporary file of the header is removed on every
// path. The project's undo history is emptied (its steps cannot undo a page rebuild).
ErrorResult SendReportPagesToCategory(int32_t category, engine::Document &preview,
                                      const ReportBuildResult &build,
                                      const ReportSettings &settings,
                                      const QString &headerDescription, engine::Document &project,
                                      bool confirm, bool &cancelled);
