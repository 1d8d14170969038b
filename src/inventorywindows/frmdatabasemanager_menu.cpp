// The Inventory Manager's menu bar: one table of ids, captions and groups from which BuildMenu
// makes the menus; each command runs its tool bar button through MenuCommand.
#include "inventorywindows/frmdatabasemanager.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMenuBar>

const QVector<ManagerMenuEntry> &InventoryManagerMenu()
{
    // A parent must come before its children, since BuildMenu looks parents up as it goes; parent
    // 0 puts a menu on the bar. Row order, not the id, sets the order on screen, so 42 Edit Item
    // comes after 46.
    static const QVector<ManagerMenuEntry> table = {
        {1, 0, "&File", true, false},
        {11, 1, "Set Inventory Path...", false, true},
        {12, 1, "Import", true, true},
        {13, 12, "Inventory....", false, true},
        {14, 12, "Quick Links....", false, true},
        {15, 1, "E&xit", false, true},
        {3, 0, "&Categories", true, false},
        {31, 3, "New Sub Category", false, true},
        {32, 3, "Rename Sub Category", false, true},
        {33, 3, "Delete Sub Category", false, true},
        {4, 0, "&Inventory", true, false},
        {41, 4, "New Item", false, true},
        {43, 4, "Duplicate The Selected Item", false, true},
        {44, 4, "Create A Quick Link For The Selected Item", false, true},
        {45, 4, "Add As Main Inventory To Selected Inventory Group", false, true},
        {46, 4, "Add As Additional Inventory To Selected Inventory Group", false, true},
        {42, 4, "Edit Item...", false, true},
        {47, 4, "Delete Item...", false, true},
        {5, 0, "&Quick Links", true, false},
        {51, 5, "Go To The Selected Item", false, true},
        {52, 5, "Move Item Up", false, true},
        {53, 5, "Move Item Down", false, true},
        {54, 5, "Add A Divider...", false, true},
        {55, 5, "Edit...", false, true},
        {56, 5, "Delete...", false, true},
        {6, 0, "Search", true, false},
        {61, 6, "Go To The Selected Item", false, true},
        {62, 6, "Add As Main Inventory To Selected Inventory Group", false, true},
        {63, 6, "Add As Additional Inventory To Selected Inventory Group", false, true},
        {64, 6, "Start Search", false, true},
        {7, 0, "&Groups", true, false},
        {71, 7, "New Inventory Group", false, true},
        {72, 7, "Rename The Selected Group", false, true},
        {73, 7, "Duplicate The Selected Group", false, true},
        {74, 7, "Delete The Selected Group", false, true},
        {80, 7, "Main Inventory Item", true, true},
        {81, 80, "Go To The Main Inventory Item", false, false},
        {82, 80, "Delete The Main Inventory Item", false, false},
        {90, 7, "Additional Inventory Items", true, true},
        {91, 90, "Go To The Selected Inventory Item", false, false},
        {92, 90, "Change The Quantity For The Selected Inventory Items", false, false},
        {93, 90, "Delete The Selected Inventory Items", false, false},
    };
    // Built on the first call and shared by every later one.
    return table;
}

void frmDatabaseManager::BuildMenu()
{
    // The bar and m_commands are both emptied first, so BuildMenu can run again without doubling
    // the menus.
    commandbarMainMenu->clear();
    m_commands.clear();
    QHash<int32_t, QMenu *> menus;
    for (const ManagerMenuEntry &e : InventoryManagerMenu()) {
        const QString caption = QString::fromUtf8(e.Caption);
        // Parent 0 finds no menu here, so a popup with parent 0 goes straight onto the menu bar.
        QMenu *parent = menus.value(e.Parent);
        // A separator above the first entry of a menu would only be an empty line.
        if (parent && e.BeginsGroup && !parent->actions().isEmpty())
            parent->addSeparator();
        if (e.Popup) {
            QMenu *menu = parent ? parent->addMenu(caption) : commandbarMainMenu->addMenu(caption);
            // Each submenu is kept under its id so later rows can hang from it, and its menu
            // action goes into m_commands so the id can be enabled or disabled like a command.
            menus.insert(e.Id, menu);
            m_commands.insert(e.Id, menu->menuAction());
        } else {
            AddCommand(parent, e.Id, caption);
        }
    }
    // Ctrl+Q runs Exit (id 15); WindowShortcut limits it to while this window is active.
    m_commands.value(15)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    m_commands.value(15)->setShortcutContext(Qt::WindowShortcut);
    // The group commands come with the groups panel.
    for (int32_t id : {71, 72, 73, 74, 81, 82, 91, 92, 93})
        m_commands.value(id)->setEnabled(false);
}
