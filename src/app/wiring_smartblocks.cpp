// Connects the Smart Blocks to the canvas: a double click on a Smart Block opens its editor
// once the click has ended.
#include "canvas/canvasinput.h"
#include "libraries/frmbuildingblockitemeditor.h"

#include <QTimer>

void InstallSmartBlockHooks()
{
    // The editor is modal: it opens after the double click's own handling has returned.
    CanvasInputSeam().OpenSmartBlockEditor = [] {
        QTimer::singleShot(100, EditSelectedSmartBlock);
    };
}
