// The export and print page selection windows as the command handler opens them.
#include "output/outputcommands.h"

#include "output/frmexportpageselection.h"

#include <QApplication>

void RunExportPageSelection(int32_t exportType, const QString &baseFileName, int32_t exportLevel)
{
    frmExportPageSelection dialog(QApplication::activeWindow());
    dialog.Setup(exportType, baseFileName, exportLevel);
    dialog.exec();
}
