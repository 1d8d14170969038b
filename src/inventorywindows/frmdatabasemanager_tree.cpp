// The Inventory Manager's category tree: main and sub categories, the category filter of the
// selection mode, the selection of a category, and the New, Rename and Delete Sub Category
// commands.
#include "core/colortable.h"
#include "core/fileio.h"
#include "core/inputdialogs.h"
#include "core/messagebox.h"
#include "core/pathroutines.h"
#include "core/settings.h"
#include "inventory/inventoryfiles.h"
#include "inventory/itemtypes.h"
#include "inventory/subcategories.h"
#include "inventorywindows/frmdatabasemanager.h"
#include "platform/helper/klvdll.h"

#include <QAction>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// Whether a node may be chosen: kept beside its text, since Qt greys out a disabled parent's
// children, and under a filter an enabled subtree sits below disabled ancestors.
constexpr int DisabledRole = Qt::UserRole + 1;

QFont NodeFont(bool bold)
{
    QFont font(QStringLiteral("Microsoft Sans Serif"), 10);
    font.setBold(bold);
    return font;
}

// Stores the flag under DisabledRole and clears only ItemIsSelectable. ItemIsEnabled stays set, so
// Qt does not grey this node's children, and the foreground colour shows the state instead.
void SetNodeDisabled(QTreeWidgetItem *node, bool disabled)
{
    node->setData(0, DisabledRole, disabled);
    Qt::ItemFlags flags = node->flags();
    // Clicks and keys can no longer make a disabled node current. NodeSelected also checks the
    // role, for a node made current in code.
    flags.setFlag(Qt::ItemIsSelectable, !disabled);
    node->setFlags(flags);
    node->setForeground(0, disabled ? QBrush(ColorTableColor(7)) : QBrush(ColorTableColor(22)));
}

// Title of the file-error message boxes in this file. Name clashes use "New Category Name"
// instead.
const QString FileErrorTitle = QStringLiteral("File Error");

// The main categories in the tree's order: alphabetical, except that Meters follows
// Miscellaneous and Relays and Motor Starters come last.
const char *const MainCategoryOrder[] = {"Air Conditioning Units",
                                         "Alarms",
                                         "Audio",
                                         "Battery Backups (UPS)",
                                         "Cable",
                                         "Cameras",
                                         "Central Vacuums",
                                         "Circuit Breakers",
                                         "Conduit",
                                         "Conduit Fittings",
                                         "Control Systems",
                                         "Detectors",
                                         "Dish Washers",
                                         "Doors",
                                         "Dryers",
                                         "Fans",
                                         "Furnaces",
                                         "Garbage Disposals",
                                         "Generators",
                                         "Grounding",
                                         "Hardware",
                                         "Heat Pumps",
                                         "Heaters",
                                         "Hot Tubs",
                                         "Hot Water Heaters",
                                         "Intercoms",
                                         "Junction Boxes",
                                         "Junction Box Hardware",
                                         "Labor",
                                         "Lights",
                                         "Load Centers",
                                         "Load Center Hardware",
                                         "Miscellaneous",
                                         "Meters",
                                         "Motors",
                                         "Network",
                                         "Outlet Boxes",
                                         "Permits",
                                         "Pumps",
                                         "Ranges",
                                         "Receptacles",
                                         "Refrigerators",
                                         "Security",
                                         "Sensors",
                                         "Service Entrance",
                                         "Surge Protectors",
                                         "Switches",
                                         "Telephone",
                                         "Thermostats",
                                         "Tools",
                                         "Transformers",
                                         "Trash Compactors",
                                         "Video",
                                         "Wall Plates",
                                         "Washers",
                                         "Wire",
                                         "Relays",
                                         "Motor Starters"};

// Builds the error text for a failed read or write of a category file: the file name, a blank
// line, then the error's own text.
QString AccessMessage(const QString &file, const ErrorResult &r)
{
    return QStringLiteral(
               "The following error occurred while trying to accessing the data file '") +
           file + QStringLiteral("': \n\n") + r.ErrorText;
}

} // namespace

// A null node, or one without the role set, reads as not disabled, since an unset QVariant
// converts to false.
bool frmDatabaseManager::NodeDisabled(QTreeWidgetItem *node) const
{
    return node && node->data(0, DisabledRole).toBool();
}

// Counts ancestors, so a main category is level 0 and its sub categories are 1, 2 and so on; null
// gives 0. Example: Recessed under Indoor under Lights is level 2.
int32_t frmDatabaseManager::NodeLevel(QTreeWidgetItem *node)
{
    int32_t level = 0;
    for (QTreeWidgetItem *p = node ? node->parent() : nullptr; p; p = p->parent())
        ++level;
    return level;
}

// Climbs parent links to the main category. It returns null for null and the node itself for a
// top-level node.
QTreeWidgetItem *frmDatabaseManager::GetTopCategoryNode(QTreeWidgetItem *node)
{
    while (node && node->parent())
        node = node->parent();
    return node;
}

// Collects node texts from the main category down to node. letterCase 1 upper-cases, 2 lower-cases
// and any other value keeps the text. Example: Recessed under Indoor under Lights with 1 gives
// LIGHTS, INDOOR, RECESSED, which NodeSelected joins into LIGHTS_INDOOR_RECESSED.
QStringList frmDatabaseManager::GetCategoryNodePath(QTreeWidgetItem *node, int32_t letterCase)
{
    QStringList names;
    for (QTreeWidgetItem *n = node; n; n = n->parent()) {
        const QString text = n->text(0);
        names.prepend(letterCase == 1 ? text.toUpper() : letterCase == 2 ? text.toLower() : text);
    }
    return names;
}

QString frmDatabaseManager::GetSubCategoryFileName(const QString &path) const
{
    // A blank or all-blank path falls back to CurrentCategoryPath, the path of the node
    // NodeSelected last loaded.
    return (path.trimmed().isEmpty() ? CurrentCategoryPath : path) + QStringLiteral(".kvc");
}

QString frmDatabaseManager::GetItemFileName(const QString &path) const
{
    return (path.trimmed().isEmpty() ? CurrentCategoryPath : path) + QStringLiteral(".kvi");
}

QTreeWidgetItem *frmDatabaseManager::AddMainNode(const QString &name, bool bold)
{
    // Giving Treedb as parent makes the item a top-level node, appended after the existing ones
    // and owned by the tree widget.
    auto *node = new QTreeWidgetItem(Treedb, {name});
    node->setFont(0, NodeFont(bold));
    SetNodeDisabled(node, false);
    return node;
}

QTreeWidgetItem *frmDatabaseManager::AddChildNode(QTreeWidgetItem *parent, const QString &name,
                                                  bool bold)
{
    // The node is appended as the parent's last child, so new sub categories appear in the order
    // they are added.
    auto *node = new QTreeWidgetItem(parent, {name});
    node->setFont(0, NodeFont(bold));
    SetNodeDisabled(node, false);
    return node;
}

// Kind 5, or a null start, searches only the top level. Any other kind searches start's direct
// children. The match ignores case and the blanks around name; top-level texts themselves are
// compared untrimmed.
QTreeWidgetItem *frmDatabaseManager::FindCategoryNode(int32_t kind, QTreeWidgetItem *start,
                                                      const QString &name) const
{
    const QString wanted = name.trimmed();
    if (kind == 5 || !start) {
        for (int i = 0; i < Treedb->topLevelItemCount(); ++i)
            if (Treedb->topLevelItem(i)->text(0).compare(wanted, Qt::CaseInsensitive) == 0)
                return Treedb->topLevelItem(i);
        return nullptr;
    }
    return FindChildNode(start, wanted);
}

// Searches only direct children. The first case-insensitive match on trimmed texts wins, so of two
// children differing only in case, the earlier is returned.
QTreeWidgetItem *frmDatabaseManager::FindChildNode(QTreeWidgetItem *node, const QString &name)
{
    if (!node)
        return nullptr;
    for (int i = 0; i < node->childCount(); ++i)
        if (node->child(i)->text(0).trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return node->child(i);
    return nullptr;
}

void frmDatabaseManager::FillMainCategoryNodes()
{
    // The blocker keeps the tree's signals, such as a change of current item, from firing while
    // the tree is cleared and refilled.
    const QSignalBlocker quiet(Treedb);
    Treedb->clear();
    for (const char *name : MainCategoryOrder) {
        QTreeWidgetItem *node = AddMainNode(QString::fromLatin1(name), true);
        // With a category filter set, every main node starts disabled. MarkCategoryFilterPath
        // later enables the filter's category and its subtree.
        if (!CategoryFilter.isEmpty())
            SetNodeDisabled(node, true);
    }
}

void frmDatabaseManager::LoadSubCategoryNodes()
{
    const QSignalBlocker quiet(Treedb);
    // The sub category files are read from the Database folder on each call. Each gives a category
    // path, the names listed under it, its file name and a read error.
    const QVector<SubCategoryFile> files = ReadSubCategoryFiles(Settings().DatabaseFolder);
    // Unlike AddChildNode, nodes made here keep the tree's default font. They start disabled
    // whenever a filter is set.
    auto addChild = [this](QTreeWidgetItem *parent, const QString &name) {
        auto *node = new QTreeWidgetItem(parent, {name});
        SetNodeDisabled(node, !CategoryFilter.isEmpty());
        return node;
    };
    for (const SubCategoryFile &file : files) {
        // A path of three names reaches a level-2 node. That is the deepest node
        // UpdateCategoryCommands lets create children, and those children sit at level 3.
        if (file.Path.size() > 3)
            continue; // a deeper path cannot come from this window
        // Node names become file names: a name that could lead out of the Database folder or
        // split into two (from a damaged, imported or hand-edited file) is not shown.
        if (CheckCategoryPath(file.Path) != InventoryNameFault::None)
            continue;
        // The first name must be a main category. A file whose main category is not in
        // MainCategoryOrder is skipped.
        QTreeWidgetItem *parent = FindCategoryNode(5, nullptr, file.Path.at(0));
        if (!parent)
            continue;
        // Names missing along the path are created on the way, so a file read before its parent's
        // file still finds its place.
        for (qsizetype i = 1; i < file.Path.size(); ++i) {
            QTreeWidgetItem *child = FindChildNode(parent, file.Path.at(i));
            parent = child ? child : addChild(parent, file.Path.at(i));
        }
        // On a read error, the node whose names could not be read is disabled so it cannot be
        // chosen. The nodes built along its path stay.
        if (!file.Error.ok()) {
            ShowMessage(QStringLiteral("The following error occurred while trying to open the "
                                       "data file '") +
                            file.FileName.chopped(4) + QStringLiteral(".kvc': \n\n") +
                            file.Error.ErrorText,
                        MsgFlags::Exclamation, FileErrorTitle);
            SetNodeDisabled(parent, true);
            continue;
        }
        // Names that fail CheckInventoryName, or already exist under the parent in any letter
        // case, are skipped. Reading the same names twice therefore adds no duplicates.
        for (const QString &name : file.Names)
            if (CheckInventoryName(name) == InventoryNameFault::None &&
                !FindChildNode(parent, name))
                addChild(parent, name);
    }
}

// filter is a category path joined with underscores, like CurrentCategoryPath. A blank filter
// leaves the tree as FillMainCategoryNodes and LoadSubCategoryNodes made it.
void frmDatabaseManager::MarkCategoryFilterPath(const QString &filter)
{
    if (filter.trimmed().isEmpty())
        return;
    const QSignalBlocker quiet(Treedb);
    const QStringList names = filter.split(u'_');
    QTreeWidgetItem *node = FindCategoryNode(5, nullptr, names.at(0));
    if (!node)
        return;
    // Each node on the path is expanded and made bold so the path shows. All but the last name are
    // disabled again, so only the filter's own category can become current.
    SetNodeDisabled(node, false);
    node->setExpanded(true);
    node->setFont(0, NodeFont(true));
    // Example: filter "Lights_Indoor" disables Lights, makes Indoor current and then marks
    // Indoor's whole subtree.
    if (names.size() > 1)
        SetNodeDisabled(node, true);
    else
        Treedb->setCurrentItem(node);
    // If a name is not found, node becomes null and the walk stops. Then nothing is marked, and no
    // node on the path has been made current, since only the last name is made current.
    for (qsizetype i = 1; i < names.size() && node; ++i) {
        node = FindChildNode(node, names.at(i));
        if (!node)
            break;
        SetNodeDisabled(node, false);
        node->setFont(0, NodeFont(true));
        node->setExpanded(true);
        if (i < names.size() - 1)
            SetNodeDisabled(node, true);
        else
            Treedb->setCurrentItem(node);
    }
    if (!node)
        return;
    // The filter's category and everything below it can be chosen, in bold.
    std::function<void(QTreeWidgetItem *)> mark = [&](QTreeWidgetItem *n) {
        for (int i = 0; i < n->childCount(); ++i)
            mark(n->child(i));
        n->setFont(0, NodeFont(true));
        SetNodeDisabled(n, false);
        // SetNodeDisabled has already set this colour. The background marks the filter's subtree
        // apart from the disabled rest.
        n->setForeground(0, ColorTableColor(22));
        n->setBackground(0, ColorTableColor(21));
    };
    mark(node);
    // The selection event was held back while the tree was built.
    if (Treedb->currentItem())
        QMetaObject::invokeMethod(
            this, [this] { NodeSelected(Treedb->currentItem()); }, Qt::QueuedConnection);
}

int32_t frmDatabaseManager::SelectCategoryPath(const QString &path, bool select)
{
    // Everything from the first dot on is cut off, so a file name like LIGHTS_INDOOR.kvi leads to
    // the node for LIGHTS, INDOOR.
    QString cut = path;
    if (const qsizetype dot = cut.indexOf(u'.'); dot >= 0)
        cut.truncate(dot);
    const QStringList names = cut.split(u'_');
    QTreeWidgetItem *current = nullptr;
    // Returns 0 when every name matched and -1 when one did not. On -1 the deepest node found is
    // still expanded, selected and scrolled to; if the main category itself is missing, nothing
    // happens.
    int32_t result = 0;
    for (const QString &name : names) {
        QTreeWidgetItem *found =
            current ? FindCategoryNode(1, current, name) : FindCategoryNode(5, nullptr, name);
        if (!found) {
            result = -1;
            break;
        }
        current = found;
    }
    if (current) {
        current->setExpanded(true);
        for (QTreeWidgetItem *p = current->parent(); p; p = p->parent())
            p->setExpanded(true);
        // Disabled nodes are expanded and scrolled to but not made current. Making the current
        // item current again changes nothing, so NodeSelected is called directly in that case to
        // reload its items.
        if (select && !NodeDisabled(current)) {
            if (Treedb->currentItem() == current)
                NodeSelected(current);
            else
                Treedb->setCurrentItem(current);
        }
        Treedb->scrollToItem(current);
    }
    return result;
}

void frmDatabaseManager::NodeSelected(QTreeWidgetItem *node)
{
    // Null and disabled nodes are ignored. LoadingCategory stays true from here until the commands
    // have been updated at the end.
    if (!node || NodeDisabled(node))
        return;
    LoadingCategory = true;
    // The order matters: the upper-case path and the item type are set before the load.
    // LoadCategoryItems takes CurrentItemType, and GetItemFileName with an empty path uses
    // CurrentCategoryPath.
    CurrentCategoryParts = GetCategoryNodePath(node, 1);
    CurrentItemType = GetItemTypeForCategoryPath(CurrentCategoryParts);
    SetItemListColumns(CurrentItemType);
    CurrentCategoryPath = CurrentCategoryParts.join(u'_');
    // Example: the path LIGHTS_INDOOR gives the item file LIGHTS_INDOOR.kvi in the Database
    // folder.
    const QString file = GetItemFileName(QString());
    const QString path = JoinPath(Settings().DatabaseFolder, file);
    // Without an item file there is no load and no message. Only a failed load of an existing file
    // is reported.
    if (PathExists(ResolveFileNameCase(path))) {
        const ErrorResult r = LoadCategoryItems(path, CurrentItemType);
        if (!r.ok())
            ShowMessage(AccessMessage(file, r), MsgFlags::Exclamation, FileErrorTitle);
    }
    // Both command updates run whether or not the load succeeded.
    UpdateItemCommands();
    UpdateCategoryCommands();
    LoadingCategory = false;
}

void frmDatabaseManager::UpdateCategoryCommands()
{
    // Button 1 (new) needs an enabled node below level 3. Buttons 2 and 3 (rename, delete) need
    // any sub category, even a disabled one; main categories at level 0 are excluded.
    QTreeWidgetItem *node = Treedb->currentItem();
    const int32_t level = node ? NodeLevel(node) : 0;
    CategoryButtons[1]->setEnabled(node && level < 3 && !NodeDisabled(node));
    CategoryButtons[2]->setEnabled(node && level > 0);
    CategoryButtons[3]->setEnabled(node && level > 0);
    // Entries 31 to 33 of m_commands follow buttons 1 to 3, so they are enabled exactly when the
    // buttons are.
    for (int i = 1; i <= 3; ++i)
        m_commands.value(30 + i)->setEnabled(CategoryButtons[std::size_t(i)]->isEnabled());
}

void frmDatabaseManager::CategoryButton(int32_t n)
{
    // Button numbers outside 1 to 3, a disabled button or a running search do nothing.
    if (n < 1 || n > 3 || !CategoryButtons[std::size_t(n)]->isEnabled() || Searching)
        return;
    // The button is disabled while its command runs, so it cannot start again from inside the
    // command. Afterwards UpdateCategoryCommands sets all three from the new current node.
    CategoryButtons[std::size_t(n)]->setEnabled(false);
    if (n == 1)
        NewSubCategory();
    else if (n == 2)
        EditSubCategoryName();
    else
        DeleteSubCategoryCommand();
    CategoryButtons[1]->setEnabled(true);
    UpdateCategoryCommands();
    UpdateItemCommands();
}

QString frmDatabaseManager::AskCategoryName(const QString &caption, const QString &initial,
                                            bool &cancelled)
{
    // Runs the text-input dialog modally. The answer comes back trimmed even when cancelled is
    // set, and callers use it to fill the next prompt.
    frmTextInput input(this);
    input.Setup(caption, 0, QStringLiteral("Sub Category Name:"), initial, 0, 1, true,
                GETCATEGORYNAMEINVALIDCHARACTERS(), 30, 0, 0, true, 0);
    input.exec();
    cancelled = input.PRV_Canceled;
    return input.PRV_ReturnValue.toString().trimmed();
}

void frmDatabaseManager::NewSubCategory()
{
    // The new sub category goes under the current node. Its name is stored under
    // CurrentCategoryParts, the path of the node NodeSelected last loaded.
    QTreeWidgetItem *parent = Treedb->currentItem();
    if (!parent)
        return;
    // m_lastNewName keeps the last answer, even a cancelled one, so the next New Sub Category
    // offers it again. Each rejected name opens the prompt again with that answer, until a name is
    // stored or the prompt is cancelled.
    QString answer = m_lastNewName;
    for (;;) {
        bool cancelled = false;
        answer = AskCategoryName(QStringLiteral("New Sub Category"), answer, cancelled);
        m_lastNewName = answer;
        if (cancelled)
            return;
        if (const QString why = CheckSubCategoryName(answer); !why.isEmpty()) {
            ShowMessage(why, MsgFlags::Information, QStringLiteral("New Category Name"));
            continue;
        }
        bool duplicate = false;
        const ErrorResult r =
            AddSubCategoryName(Settings().DatabaseFolder, CurrentCategoryParts, answer, duplicate);
        // duplicate is only trusted when the write succeeded. A duplicate is reported as a name
        // clash, a failed write as a file error, and both ask again.
        if (r.ok() && duplicate) {
            ShowMessage(QStringLiteral("The category name '") + answer +
                            QStringLiteral("' is already being used."),
                        MsgFlags::Information, QStringLiteral("New Category Name"));
            continue;
        }
        if (!r.ok()) {
            ShowMessage(AccessMessage(GetSubCategoryFileName(QString()), r), MsgFlags::Exclamation,
                        FileErrorTitle);
            continue;
        }
        // The node is added only after the name was stored, and making it current loads the new
        // sub category.
        QTreeWidgetItem *node = AddChildNode(parent, answer, false);
        parent->setExpanded(true);
        Treedb->setCurrentItem(node);
        return;
    }
}

void frmDatabaseManager::EditSubCategoryName()
{
    QTreeWidgetItem *node = Treedb->currentItem();
    // Main categories (level 0) cannot be renamed.
    if (!node || NodeLevel(node) == 0)
        return;
    QString answer = node->text(0);
    for (;;) {
        bool cancelled = false;
        answer = AskCategoryName(QStringLiteral("Edit Sub Category Name"), answer, cancelled);
        if (cancelled)
            return;
        if (const QString why = CheckSubCategoryName(answer); !why.isEmpty()) {
            ShowMessage(why, MsgFlags::Information, QStringLiteral("New Category Name"));
            continue;
        }
        // The clash check runs on the tree, against the node's siblings but not the node itself,
        // ignoring case. So a change of letter case alone is allowed.
        bool clash = false;
        QTreeWidgetItem *parent = node->parent();
        for (int i = 0; i < parent->childCount(); ++i)
            if (parent->child(i) != node &&
                parent->child(i)->text(0).trimmed().compare(answer, Qt::CaseInsensitive) == 0)
                clash = true;
        if (clash) {
            ShowMessage(QStringLiteral("The category name '") + answer +
                            QStringLiteral("' is already being used."),
                        MsgFlags::Information, QStringLiteral("New Category Name"));
            continue;
        }
        // After a successful rename the current path is rebuilt from the tree, which
        // RenameSubCategory has already changed.
        const ErrorResult r = RenameSubCategory(node, answer);
        if (r.ok()) {
            CurrentCategoryParts = GetCategoryNodePath(node, 1);
            CurrentCategoryPath = CurrentCategoryParts.join(u'_');
            return;
        }
        // On a file error the prompt opens again with the rejected answer.
        ShowMessage(AccessMessage(GetSubCategoryFileName(QString()), r), MsgFlags::Exclamation,
                    FileErrorTitle);
    }
}

ErrorResult frmDatabaseManager::RenameSubCategory(QTreeWidgetItem *node, const QString &newName)
{
    // The files are renamed using the node's old path, with letterCase 0 keeping the tree's case.
    // The node text changes only if that succeeds, so a failed rename leaves the tree as it was.
    const ErrorResult r =
        RenameSubCategoryFiles(Settings().DatabaseFolder, GetCategoryNodePath(node, 0), newName);
    if (!r.ok())
        return r;
    node->setText(0, newName.trimmed());
    LoadQuickLinkList();
    return r;
}

void frmDatabaseManager::DeleteSubCategoryCommand()
{
    QTreeWidgetItem *node = Treedb->currentItem();
    if (!node || NodeLevel(node) == 0)
        return;
    // Only Yes deletes. The question warns that sub categories and items below go too.
    const int32_t answer = ShowMessage(
        QStringLiteral("Are you sure that you want to delete the sub category '") + node->text(0) +
            QStringLiteral("'?\n\nIf you do delete this sub category you will also be deleting "
                           "all of the sub categories and inventory items that are associated "
                           "with it."),
        MsgFlags::YesNo | MsgFlags::Question, QStringLiteral("Delete Sub Category"));
    if (answer != MsgResult::Yes)
        return;
    // On failure the node still exists, so its text can be quoted in the message.
    const ErrorResult r = DeleteSubCategory(node);
    if (!r.ok())
        ShowMessage(QStringLiteral("The sub category '") + node->text(0) +
                        QStringLiteral("' could not be deleted, so nothing was changed:\n\n") +
                        r.ErrorText,
                    MsgFlags::Exclamation, FileErrorTitle);
}

ErrorResult frmDatabaseManager::DeleteSubCategory(QTreeWidgetItem *node)
{
    // The files go first. On an error the tree is not touched and the error is returned.
    const ErrorResult r =
        DeleteSubCategoryFiles(Settings().DatabaseFolder, GetCategoryNodePath(node, 0));
    if (!r.ok())
        return r;
    // The new current node is the nearest enabled node above, found before the delete while node
    // is still in the tree. Example: deleting the first child of Lights makes Lights current.
    QTreeWidgetItem *before = Treedb->itemAbove(node);
    while (before && NodeDisabled(before))
        before = Treedb->itemAbove(before);
    Treedb->setCurrentItem(before);
    // Deleting the item removes it and its whole subtree from the tree.
    delete node;
    LoadQuickLinkList();
    // With no node above, none is current, so the item list is cleared and the item commands are
    // updated with -1.
    if (!before) {
        ctList1->clear();
        UpdateItemCommands(-1);
    }
    return r;
}
