// The properties panel's inventory section opens the inventory windows: the Inventory Manager
// to choose an item, the group browser and the record editor.
#include "core/mainwindowinterface.h"
#include "inventorywindows/frmdatabasemanager.h"
#include "inventorywindows/frmdatabaserecord.h"
#include "inventorywindows/frmgroupbrowser.h"
#include "properties/inventorysection.h"

void InstallInventorySectionHooks()
{
    InventorySectionSlots &h = InventorySectionSeam();
    h.SelectInventoryItem = [](const QString &category) {
        frmDatabaseManager manager(MainWindowWidget());
        manager.Setup(1, category);
        manager.exec();
        return !manager.PRV_Canceled;
    };
    h.BrowseInventoryGroup = [](const QString &category, bool includeWithoutMain, int32_t limit) {
        frmInventoryGroupBrowser browser(MainWindowWidget());
        browser.Setup(category, includeWithoutMain, limit);
        browser.exec();
        return browser.PRV_RetValue;
    };
    h.EditProjectItem = [](int32_t index) {
        return EditProjectItem(MainWindowWidget(), index).Saved;
    };
}
