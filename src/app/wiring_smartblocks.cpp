// Connects the Smart Blocks to the canvas: a dropped Smart Block file is loaded into the plan,
// and a double click on a Smart Block opens its editor once the click has ended.
#include "canvas/canvasdrop.h"
#include "canvas/canvasinput.h"
#include "core/mainwindowinterface.h"
#include "document/projectdocument.h"
#include "libraries/frmbuildingblockitemeditor.h"
#include "libraries/smartblockfiles.h"

#include <QTimer>

void InstallSmartBlockHooks()
{
    CanvasDropServices().LoadSmartBlockFile = [](const QString &caption, const QString &folder,
                                                 const QString &fileName, const QString &layerName,
                                                 int32_t mainCategory, int32_t subCategory,
                                                 const QString &nodeText) {
        QString useFolder = folder, useName = fileName, fullPath;
        return LoadSmartBlockFile(ProjectDocument(), nullptr, MainWindowWidget(), caption,
                                  useFolder, useName, layerName, mainCategory, subCategory,
                                  nodeText, 1, false, fullPath, false);
    };
    // The editor is modal: it opens after the double click's own handling has returned.
    CanvasInput().OpenSmartBlockEditor = [] { QTimer::singleShot(100, EditSelectedSmartBlock); };
}
