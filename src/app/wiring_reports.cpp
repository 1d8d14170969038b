// The Reports window's paper: the paper dialog of the printing subsystem, with the report paper.
#include "output/frmpaperselection.h"
#include "reports/reportservices.h"

// Fills the Reports window's paper slot with a modal paper dialog that edits the caller's PageInfo
// in place and answers whether the user accepted it.
void InstallReportHooks()
{
    // The dialog starts from the paper's current printer, paper, bin, size, orientation, margins
    // and minimum margins, so accepting without changes writes the same values back.
    ReportPaperDialogSlot() = [](QWidget *owner, int32_t measurement, PageInfo &paper) {
        frmPaperSelection dialog(owner);
        dialog.Setup(measurement, paper.PRINTERNAME, paper.PRINTERPORT, paper.PAPERNAME,
                     paper.PAPERINDEX, paper.PAPERBININDEX, paper.PAPERBINNAME, paper.PAPERWIDTH,
                     paper.PAPERHEIGHT, paper.PAPERORIENTATION, paper.margins(), paper.MINMARGINX,
                     paper.MINMARGINY, 2);
        dialog.exec();
        // A cancel returns before any field is written, so the caller's paper stays exactly as it
        // was.
        if (dialog.PRV_Canceled)
            return false;
        // Each result is copied back field by field; the sizes and margins are cast to float to
        // fit the PageInfo fields.
        paper.PRINTERNAME = dialog.PRV_ReturnPrinterName;
        paper.PRINTERPORT = dialog.PRV_ReturnPrinterPort;
        paper.PAPERINDEX = dialog.PRV_ReturnPaperIndex;
        paper.PAPERWIDTH = float(dialog.PRV_ReturnPaperWidth);
        paper.PAPERHEIGHT = float(dialog.PRV_ReturnPaperHeight);
        paper.PAPERORIENTATION = dialog.PRV_ReturnOrientation;
        paper.PAPERBININDEX = dialog.PRV_ReturnPaperBinIndex;
        paper.PAPERBINNAME = dialog.PRV_ReturnPaperBinName;
        paper.LEFTMARGIN = float(dialog.PRV_ReturnLeftMargin);
        paper.RIGHTMARGIN = float(dialog.PRV_ReturnRightMargin);
        paper.TOPMARGIN = float(dialog.PRV_ReturnTopMargin);
        paper.BOTTOMMARGIN = float(dialog.PRV_ReturnBottomMargin);
        paper.PAPERNAME = dialog.PRV_ReturnPaperName;
        paper.MINMARGINX = float(dialog.PRV_ReturnMinMarginX);
        paper.MINMARGINY = float(dialog.PRV_ReturnMinMarginY);
        return true;
    };
}
