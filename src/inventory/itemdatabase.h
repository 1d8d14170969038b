// The Inventory Manager's changes to its files, without a window: one item file of the Database
// folder with "QuickLink.dat" beside it, changed so that the quick links keep pointing at the
// same items; and the inventory groups, read, changed and written by name.
#pragma once

#include "inventory/inventoryfiles.h"
#include "inventory/inventorylists.h"
#include "inventory/inventoryrecord.h"
#include "platform/errorresult.h"

#include <QList>
#include <QString>
#include <QVector>
#include <cstdint>

class ItemDatabase
{
public:
    // `itemFile` is the bare name of an item file of `folder` ("LIGHTS_CAN.kvi"); it may be empty
    // for a command on the quick links alone.
    ItemDatabase(const QString &folder, const QString &itemFile);
    const QString &ItemFile() const { return m_itemFile; }

    // The files a command keeps open while it works. A command that changes both opens
    // "QuickLink.dat" (made when missing) first, then the item file for writing; `failed` says
    // which did not open.
    enum class Part { QuickLinks, Items };
    ErrorResult OpenQuickLinks();
    ErrorResult OpenItems(FileAccess access, FileCreation creation);
    ErrorResult Open(Part &failed);
    void Close();

    // ---- On the open item file
    ErrorResult ReadItem(int32_t n, InventoryRecord &record);
    ErrorResult CollectItemIds(QList<int32_t> &ids);
    // Record n copied to record n + 1 with an id of its own; the quick links into the file
    // behind n follow their records. `inserted` says whether the copy stands: a failure of the
    // quick links comes back after it.
    ErrorResult DuplicateItem(int32_t n, bool &inserted);
    // Record n removed, and every quick link to it (their numbers in "QuickLink.dat", each as it
    // was when removed, in `removedLinks`); the links behind it follow their records. The result
    // is the record's; a failure of the quick links comes back in `linkResult` and leaves the
    // record removed.
    ErrorResult DeleteItem(int32_t n, QList<int32_t> &removedLinks, ErrorResult &linkResult);

    // ---- Each opens the item file for itself: nothing is held open while the user types.
    // The item with the pool's next id appended to the file (made when missing).
    ErrorResult AddItem(ProjectItem &item, RecordIdPool &pool);
    // Record n replaced by the item, provided it still holds the item's id.
    ErrorResult ReplaceItem(int32_t n, const ProjectItem &item);

    // ---- On the open "QuickLink.dat"
    ErrorResult ReadQuickLink(int32_t k, QuickLinkRecord &link);
    // The link becomes record p + 1 (p as InsertQuickLink leaves it).
    ErrorResult InsertQuickLink(int32_t &p, const QuickLinkRecord &link);
    ErrorResult SetQuickLinkText(int32_t k, const QString &text);
    // Links k and j trade places.
    ErrorResult MoveQuickLink(int32_t k, int32_t j);
    ErrorResult DeleteQuickLink(int32_t k);

private:
    ErrorResult NotOpen(const QString &what) const;
    // Adds `delta` to the record number of every link into the item file behind record `after`.
    ErrorResult ShiftQuickLinks(int32_t after, int32_t delta);

    QString m_folder;
    QString m_itemFile;
    DatabaseFile m_links;
    DatabaseFile m_items;
};

// One inventory group of the Inventory Groups folder, by name. The results' texts are the
// messages the group commands show.
class InventoryGroup
{
public:
    explicit InventoryGroup(const QString &name);
    const QString &Name() const { return m_name; }

    // Why a new group cannot take the name: a fault of the name, or a group of that name.
    static ErrorResult CheckNewName(const QString &name);
    // A group without items made under the name (checked first).
    static ErrorResult Create(const QString &name);
    // This group's items written as a new group (the name checked first).
    ErrorResult CopyTo(const QString &name) const;
    // The name checked, then the file renamed.
    ErrorResult RenameTo(const QString &name) const;
    // Exactly this group's file removed (the name is never a pattern); a missing one is no fault.
    ErrorResult Remove() const;

    // Refused, with the items left as they were, when the file cannot be read or holds no main
    // item entry.
    ErrorResult Read();
    ErrorResult Write() const;

    // Element 0 unused, 1 the main item (cleared when there is none), then the additional items.
    QVector<ProjectItem> Items;
    bool HasMainItem() const;
    void SetMainItem(const ProjectItem &item);
    void ClearMainItem();
    // One more of the item: an equal additional item's quantity grows, otherwise the item is
    // added with quantity 1; `row` becomes its row among the additional items (from 0). Refused
    // beyond 999 additional items.
    ErrorResult AddItem(const ProjectItem &item, int32_t &row);
    // Rows from 0 among the additional items; rows outside are passed over.
    void SetQuantity(const QList<int32_t> &rows, int32_t quantity);
    int32_t RemoveRows(const QList<int32_t> &rows);

private:
    QString m_name;
};
