// The page count and paper commands of the page-information section.
#include "document/pagesettings.h"

#include "core/hooks.h"
#include "core/mainwindowinterface.h"
#include "core/messagebox.h"
#include "core/propertiespanelinterface.h"
#include "document/categorylayers.h"
#include "document/frmsetpagecount.h"
#include "document/pageinfo.h"
#include "document/pagemodel.h"
#include "document/pagerects.h"
#include "document/pageselector.h"
#include "document/projecthooks.h"
#include "document/propertystore.h"
#include "platform/engine/document.h"
#include "platform/engine/figure.h"
#include "platform/helper/klvdll.h"

#include <vector>

namespace {

// The highlighted floor-plan page of selector 1 (0 for none).
int32_t highlightedFloorPlanPage()
{
    // HighlightPageSelectPage requires the row and column out-parameters, but only the page number
    // is used here, with 0 meaning no highlight.
    int32_t row = 0, column = 0;
    return HighlightPageSelectPage(1, row, column);
}

void highlightFloorPlanPage(int32_t page)
{
    // GetPageInfoString gives "" for a page that has no box, such as 0, and DrawPageOutline then
    // hides the highlight, so passing 0 clears it.
    DrawPageOutline(1, GetPageInfoString(1, page));
}

std::vector<engine::Figure *> oversizedImages(double workWidth, double workHeight,
                                              const engine::Document &document)
{
    std::vector<engine::Figure *> found;
    // An image exactly as large as the work area, give or take rounding, is not counted as
    // oversized.
    const double tolerance = 1e-9;
    for (const auto &figure : document.Figures()) {
        // Only image figures on the background-image layer are checked; other figures may exceed
        // the work area.
        if (figure->LayerName() != BackgroundImageLayerName ||
            figure->kind() != engine::ObjectKind::Image)
            continue;
        const QRectF box = figure->GetBoundingBox();
        // Only size matters, not position, and one dimension over the limit is enough: an image 8
        // by 5 against a work area of 7.5 by 10 is counted.
        if (box.width() > workWidth + tolerance || box.height() > workHeight + tolerance)
            found.push_back(figure.get());
    }
    return found;
}

} // namespace

PageSettingsSlots &PageSettingsSeam()
{
    static PageSettingsSlots hooks;
    return hooks;
}

PageSettingsOverrides &PageSettingsOverride()
{
    static PageSettingsOverrides overrides;
    return overrides;
}

bool ShowPageCountDialog(int32_t &rows, int32_t &columns)
{
    frmSetPageCount dialog(MainWindowWidget());
    dialog.Setup(rows, columns);
    dialog.exec();
    if (dialog.PRV_Cancel)
        return false;
    rows = dialog.PRV_RowNumber;
    columns = dialog.PRV_ColNumber;
    return true;
}

int32_t ApplyPageCount(int32_t category, int32_t rows, int32_t columns, engine::Document &document)
{
    // The page is read before SetPageCount changes the grid, so it can be highlighted again
    // afterwards.
    int32_t page = highlightedFloorPlanPage();
    const int32_t result = SetPageCount(rows, columns, category, document);
    // A refused grid returns its code before anything is redrawn, so the highlight, thumbnails and
    // panel stay as they were.
    if (result != 0)
        return result;
    // Only a change of the floor plans can take the highlighted floor-plan page away.
    if (category == 1 && page > rows * columns)
        page = rows * columns;
    highlightFloorPlanPage(page);
    PlacePageSelectThumbnails();
    CallHook(ProjectLifecycleSeam().RefreshPropertiesPanel);
    CallHook(PageSettingsSeam().ZoomExtents);
    return 0;
}

void ExecuteSetPageCountCommand(int32_t category, engine::Document &document)
{
    if (category >= FirstPageCategory && category <= LastPageCategory) {
        const PageInfo &info = DocumentPageInfo()[size_t(category)];
        int32_t rows = info.PAGEROWS, columns = info.PAGECOLUMNS;
        const auto &choose = PageSettingsOverride().ChoosePageGrid;
        // A test's ChoosePageGrid takes precedence over the modal dialog. Both start from the
        // category's current grid and edit rows and columns in place.
        const bool chosen = choose ? choose(rows, columns) : ShowPageCountDialog(rows, columns);
        if (chosen)
            ApplyPageCount(category, rows, columns, document);
    }
    ReturnFocusToCanvas();
}

int32_t CountOversizedBackgroundImages(double workWidth, double workHeight,
                                       const engine::Document &document)
{
    return int32_t(oversizedImages(workWidth, workHeight, document).size());
}

bool ApplyPaperChoice(int32_t category, const PaperChoice &choice, engine::Document &document)
{
    if (category < FirstPageCategory || category > LastPageCategory)
        return false;
    double paperWidth = GETPAPERINFOWIDTH(choice.PaperIndex, choice.Orientation);
    double paperHeight = GETPAPERINFOHEIGHT(choice.PaperIndex, choice.Orientation);
    // The negated comparisons also treat a NaN size as missing. For example, a custom 8.5 by 11
    // paper with orientation 2 becomes 11 wide and 8.5 high.
    if (!(paperWidth > 0) || !(paperHeight > 0)) {
        // A custom paper is not in the table: the dialog's own size, turned for landscape.
        paperWidth = choice.Orientation == 2 ? choice.PaperHeight : choice.PaperWidth;
        paperHeight = choice.Orientation == 2 ? choice.PaperWidth : choice.PaperHeight;
    }
    // The work area is the paper less its margins: 11 by 8.5 paper with 0.5 margins all round
    // gives 10 by 7.5.
    const double workWidth = paperWidth - choice.LeftMargin - choice.RightMargin;
    const double workHeight = paperHeight - choice.TopMargin - choice.BottomMargin;

    // Background images belong to floor plans: only there can the new paper be too small.
    if (category == 1) {
        const std::vector<engine::Figure *> oversized =
            oversizedImages(workWidth, workHeight, document);
        if (!oversized.empty()) {
            const int32_t answer = ShowMessage(
                QStringLiteral("One or more of the background images are larger then the paper "
                               "you have selected. The oversized background images will need "
                               "to be deleted if you continue.\n\nDo you wish to continue to "
                               "use the selected paper?"),
                MsgFlags::YesNo | MsgFlags::Question, QStringLiteral("Delete Background Images"));
            // Any answer but Yes returns before the page record or the document is touched.
            if (answer != MsgResult::Yes)
                return false;
            document.DeleteFigures(oversized);
        }
    }

    PageInfo &info = DocumentPageInfo()[size_t(category)];
    info.PRINTERNAME = choice.PrinterName.trimmed();
    info.PRINTERPORT = choice.PrinterPort.trimmed();
    // The stored paper width and height are the dialog's own values, not the table sizes used for
    // the check above, and they are narrowed to float.
    info.PAPERINDEX = choice.PaperIndex;
    info.PAPERWIDTH = float(choice.PaperWidth);
    info.PAPERHEIGHT = float(choice.PaperHeight);
    info.PAPERORIENTATION = choice.Orientation;
    info.PAPERBININDEX = choice.BinIndex;
    info.PAPERBINNAME = choice.BinName.trimmed();
    info.LEFTMARGIN = float(choice.LeftMargin);
    info.RIGHTMARGIN = float(choice.RightMargin);
    info.TOPMARGIN = float(choice.TopMargin);
    info.BOTTOMMARGIN = float(choice.BottomMargin);
    info.PAPERNAME = choice.PaperName;
    info.MINMARGINX = float(choice.MinMarginX);
    info.MINMARGINY = float(choice.MinMarginY);

    CallHook(PageSettingsSeam().RebuildRulersForPaper);
    // The old rectangles are copied before the pages are deleted and CollectPageRects refills
    // CurrentPageRects. AlignBackgroundImagesWithPages needs that copy to move images from the old
    // page positions to the new ones.
    const std::vector<PageRect> oldPageRects = CopyPageRects(CurrentPageRects());
    DeleteCategoryPages(category, document);
    CreateCategoryPages(category, document);
    CollectPageRects(category, CurrentPageRects(), document);
    OrderPageLayers(document);
    if (PropertiesPanelInterface *panel = CurrentPropertiesPanel())
        panel->SetPageInfoSection(category);
    WritePageInfo(GetCategoryPropertiesId(category), info, document);

    // The page must be read before DrawPageSelector, because a redraw leaves nothing highlighted.
    const int32_t page = highlightedFloorPlanPage();
    DrawPageSelector(0, category, -1, 0);
    // Selector 1 always shows the floor plans with the highlight, whichever category's paper
    // changed.
    DrawPageSelector(1, 1, -1, 1);
    highlightFloorPlanPage(page);
    PlacePageSelectThumbnails();
    if (category == 1)
        CallHook(ProjectLifecycleSeam().AlignBackgroundImagesWithPages, oldPageRects);
    CallHook(ProjectLifecycleSeam().RedrawCanvas);
    return true;
}

void ExecuteChangePaperCommand(int32_t category, engine::Document &document)
{
    // With an empty ChoosePaper slot the result is empty, so nothing is applied and only focus
    // returns.
    const std::optional<PaperChoice> choice = CallHook(PageSettingsSeam().ChoosePaper, category);
    if (choice)
        ApplyPaperChoice(category, *choice, document);
    ReturnFocusToCanvas();
}
