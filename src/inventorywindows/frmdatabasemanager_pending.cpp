// Routines of the Inventory Manager whose commands come with the record editor, the quick link
// commands and the groups panel: they exist with their names, keep their buttons disabled and
// do nothing (listed in docs/pending.md).
#include "inventorywindows/frmdatabasemanager.h"

#include <QAction>
#include <QListWidget>

bool ItemCommandAvailable(int32_t)
{
    return false;
}

void frmDatabaseManager::ItemButton(int32_t n)
{
    if (n < 1 || n > 7 || !ItemButtons[std::size_t(n)]->isEnabled() || Searching)
        return;
}

void frmDatabaseManager::UpdateQuickLinkCommands(int32_t)
{
    for (int i = 1; i <= 6; ++i) {
        QuickLinkButtons[std::size_t(i)]->setEnabled(false);
        m_commands.value(50 + i)->setEnabled(false);
    }
}

void frmDatabaseManager::QuickLinkButton(int32_t n)
{
    if (n < 1 || n > 6 || !QuickLinkButtons[std::size_t(n)]->isEnabled() || Searching)
        return;
}
