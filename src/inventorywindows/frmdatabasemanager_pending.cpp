// Routines of the Inventory Manager whose commands come with the groups panel: they exist with
// their names, keep their buttons disabled and do nothing (listed in docs/pending.md).
#include "inventorywindows/frmdatabasemanager.h"

#include <QListWidget>

void frmDatabaseManager::FillGroupList()
{
    ctlistGroups[0]->clear();
    ctlistGroups[1]->clear();
}
