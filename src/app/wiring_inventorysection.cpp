// The properties panel's inventory section opens the inventory windows: the Inventory Manager
// to choose an item, the group browser and the record editor.
#include "core/mainwindowinterface.h"
#include "inventorywindows/frmdatabasemanager.h"
#include "properties/inventorysection.h"

void InstallInventorySectionHooks()
{
    InventorySectionHooks &h = InventorySectionHookSlots();
    h.SelectInventoryItem = [](const QString &category) {
        frmDatabaseManager manager(MainWindowWidget());
        manager.Setup(1, category);
        manager.exec();
        return !manager.PRV_Canceled;
    };
}
