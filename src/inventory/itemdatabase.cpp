// The Inventory Manager's changes to an item file with its quick links, and to the inventory
// groups, without a window.
#include "inventory/itemdatabase.h"

#include "core/pathroutines.h"
#include "inventory/inventorygroups.h"
#include "inventory/projectinventory.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString QuickLinkFileName = QStringLiteral("QuickLink.dat");

// Link targets are compared with the item file name trimmed and letter case aside.
bool SameFile(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

const QString GroupReadError =
    QStringLiteral("There was an error reading the inventory group file.");
const QString GroupSaveError = QStringLiteral("An error occurred while trying to save the "
                                              "inventory group file. The file was not saved.");

} // namespace

ItemDatabase::ItemDatabase(const QString &folder, const QString &itemFile)
    : m_folder(folder), m_itemFile(itemFile)
{
}

ErrorResult ItemDatabase::OpenQuickLinks()
{
    ErrorResult r;
    // Opened exclusively for reading and writing, and created when missing.
    m_links = OpenQuickLinkFile(JoinPath(m_folder, QuickLinkFileName), FileAccess::ReadWrite,
                                FileShare::None, FileCreation::OpenAlways, r);
    // A null handle with a successful result is turned into a "not open" error, so a success here
    // always means the file is open.
    return m_links || !r.ok() ? r : NotOpen(QuickLinkFileName);
}

ErrorResult ItemDatabase::OpenItems(FileAccess access, FileCreation creation)
{
    ErrorResult r;
    // Read-only opens let others read as well; any other access opens the file exclusively.
    m_items = OpenDatabaseFile(JoinPath(m_folder, m_itemFile), access,
                               access == FileAccess::Read ? FileShare::Read : FileShare::None,
                               creation, r);
    return m_items || !r.ok() ? r : NotOpen(m_itemFile);
}

ErrorResult ItemDatabase::Open(Part &failed)
{
    // The failing part is set before each step so that the caller can tell which file did not
    // open.
    failed = Part::QuickLinks;
    ErrorResult r = OpenQuickLinks();
    if (!r.ok())
        return r;
    failed = Part::Items;
    r = OpenItems(FileAccess::ReadWrite, FileCreation::OpenExisting);
    // When the item file fails to open, the quick links are closed too, so a failed Open leaves
    // nothing open.
    if (!r.ok())
        m_links.reset();
    return r;
}

void ItemDatabase::Close()
{
    m_items.reset();
    m_links.reset();
}

ErrorResult ItemDatabase::NotOpen(const QString &what) const
{
    return ErrorResult::badInput(what + QStringLiteral(" is not open."));
}

ErrorResult ItemDatabase::ReadItem(int32_t n, InventoryRecord &record)
{
    if (!m_items)
        return NotOpen(m_itemFile);
    return ReadInventoryRecord(*m_items, n, record);
}

ErrorResult ItemDatabase::CollectItemIds(QList<int32_t> &ids)
{
    if (!m_items)
        return NotOpen(m_itemFile);
    return CollectRecordIds(*m_items, ids);
}

ErrorResult ItemDatabase::ShiftQuickLinks(int32_t after, int32_t delta)
{
    // Callers must have m_links open. Every link that targets this item file with a record number
    // above `after` gets `delta` added. After duplicating record 3, links to 4 and 7 become 5 and
    // 8, and a link to 3 stays. Dividers and links to other files are skipped.
    const int32_t count = CountQuickLinks(*m_links);
    for (int32_t k = 1; k <= count; ++k) {
        QuickLinkRecord link;
        ErrorResult r = ::ReadQuickLink(*m_links, k, link);
        if (!r.ok())
            return r;
        if (link.IsDivider() || !SameFile(link.Target(), m_itemFile) ||
            link.LinkRecordNumber <= after)
            continue;
        link.LinkRecordNumber += delta;
        int32_t at = k;
        // The write takes its position by reference, so a copy is passed and the loop index stays
        // unchanged.
        r = WriteQuickLink(*m_links, at, link);
        if (!r.ok())
            return r;
    }
    return {};
}

ErrorResult ItemDatabase::DuplicateItem(int32_t n, bool &inserted)
{
    inserted = false;
    if (!m_items || !m_links)
        return NotOpen(m_itemFile);
    InventoryRecord record;
    QList<int32_t> ids;
    ErrorResult r = ReadInventoryRecord(*m_items, n, record);
    if (r.ok())
        r = CollectRecordIds(*m_items, ids);
    if (r.ok()) {
        // The pool is filled with every id already in the file, so the copy is given an id that
        // the pool's Next returns after seeing all of them.
        RecordIdPool pool;
        pool.Add(ids);
        record.RecordId = pool.Next();
        int32_t p = n;
        r = InsertInventoryRecord(*m_items, p, record);
    }
    if (!r.ok())
        return r;
    // This is set before the links are shifted, so the caller knows the record exists even when
    // the link shift fails.
    inserted = true;
    // The copy is record n + 1: everything behind n moves up by one.
    return ShiftQuickLinks(n, 1);
}

ErrorResult ItemDatabase::DeleteItem(int32_t n, QList<int32_t> &removedLinks,
                                     ErrorResult &linkResult)
{
    removedLinks.clear();
    linkResult = {};
    if (!m_items || !m_links)
        return NotOpen(m_itemFile);
    // The record is deleted first. A failure here returns before any link is touched.
    const ErrorResult r = DeleteInventoryRecord(*m_items, n);
    if (!r.ok())
        return r;
    // The record is gone: only now do the links follow.
    ErrorResult e;
    // Each search starts again at 1 because a deletion moves the later links up. The loop ends
    // when no link matches or a step fails.
    for (;;) {
        const int32_t k = FindQuickLinkByTarget(*m_links, 1, m_itemFile, n, e);
        if (!e.ok() || k < 1)
            break;
        e = ::DeleteQuickLink(*m_links, k);
        if (!e.ok())
            break;
        // Each entry is the link's position at the time it was deleted. For example, with links to
        // n at 2 and 5, the second one has become 4 by then, so the list is 2, 4.
        removedLinks.append(k);
    }
    // Links above n are renumbered only when every removal succeeded. The record's own result is
    // returned separately from linkResult.
    if (e.ok())
        e = ShiftQuickLinks(n, -1);
    linkResult = e;
    return r;
}

ErrorResult ItemDatabase::AddItem(ProjectItem &item, RecordIdPool &pool)
{
    // The id is set on the item even when the file then fails to open.
    item.RecordId = pool.Next();
    // The item file is created when missing. It is closed again after the write, so the database
    // is left without an open item file, whatever was open before.
    const ErrorResult r = OpenItems(FileAccess::ReadWrite, FileCreation::OpenAlways);
    if (!r.ok())
        return r;
    int32_t at = 0;
    const ErrorResult w = WriteInventoryRecord(*m_items, at, ProjectItemToRecord(item));
    m_items.reset();
    return w;
}

ErrorResult ItemDatabase::ReplaceItem(int32_t n, const ProjectItem &item)
{
    ErrorResult r = OpenItems(FileAccess::ReadWrite, FileCreation::OpenExisting);
    if (!r.ok())
        return r;
    // The record must still be the one the user opened.
    InventoryRecord there;
    r = ReadInventoryRecord(*m_items, n, there);
    // The ids are compared so that nothing is written when record n has been deleted or shifted
    // since the item was read.
    if (r.ok() && there.RecordId != item.RecordId)
        r = ErrorResult::badInput(
            QStringLiteral("The record was changed or removed since it was opened."));
    if (r.ok()) {
        int32_t at = n;
        r = WriteInventoryRecord(*m_items, at, ProjectItemToRecord(item));
    }
    m_items.reset();
    return r;
}

ErrorResult ItemDatabase::ReadQuickLink(int32_t k, QuickLinkRecord &link)
{
    if (!m_links)
        return NotOpen(QuickLinkFileName);
    return ::ReadQuickLink(*m_links, k, link);
}

ErrorResult ItemDatabase::InsertQuickLink(int32_t &p, const QuickLinkRecord &link)
{
    if (!m_links)
        return NotOpen(QuickLinkFileName);
    return ::InsertQuickLink(*m_links, p, link);
}

ErrorResult ItemDatabase::SetQuickLinkText(int32_t k, const QString &text)
{
    QuickLinkRecord link;
    // Going through the member ReadQuickLink checks m_links, so the file is open by the time of
    // the write below.
    ErrorResult r = ReadQuickLink(k, link);
    if (!r.ok())
        return r;
    link.SetText(text);
    int32_t at = k;
    return WriteQuickLink(*m_links, at, link);
}

ErrorResult ItemDatabase::MoveQuickLink(int32_t k, int32_t j)
{
    if (!m_links)
        return NotOpen(QuickLinkFileName);
    return SwapQuickLinks(*m_links, k, j);
}

ErrorResult ItemDatabase::DeleteQuickLink(int32_t k)
{
    if (!m_links)
        return NotOpen(QuickLinkFileName);
    return ::DeleteQuickLink(*m_links, k);
}

// ---- Inventory groups --------------------------------------------------------------------------

InventoryGroup::InventoryGroup(const QString &name) : m_name(name) {}

ErrorResult InventoryGroup::CheckNewName(const QString &name)
{
    if (const QString why = CheckInventoryGroupName(name); !why.isEmpty())
        return ErrorResult::badInput(why);
    // The path is resolved for letter case, so an existing file whose name differs only in case
    // also counts as taken.
    if (QFileInfo(ResolveFileNameCase(InventoryGroupPath(name))).isFile())
        return ErrorResult::badInput(QStringLiteral("The inventory group '") + name.trimmed() +
                                     QStringLiteral("' already exists. Please select another "
                                                    "name."));
    return {};
}

ErrorResult InventoryGroup::Create(const QString &name)
{
    ErrorResult r = CheckNewName(name);
    if (!r.ok())
        return r;
    InventoryGroup group(name);
    // A new group has two elements, and element 1, the main item, is cleared. Additional items
    // start at element 2.
    group.Items.resize(2);
    group.ClearMainItem();
    return group.Write();
}

ErrorResult InventoryGroup::CopyTo(const QString &name) const
{
    ErrorResult r = CheckNewName(name);
    if (!r.ok())
        return r;
    // The source is read from disk under the old name, so only what was last written is copied,
    // not the Items in memory.
    InventoryGroup copy(m_name);
    r = copy.Read();
    if (!r.ok())
        return r;
    copy.m_name = name;
    return copy.Write();
}

ErrorResult InventoryGroup::RenameTo(const QString &name) const
{
    const ErrorResult r = CheckNewName(name);
    if (!r.ok())
        return r;
    // Only the source path is resolved for letter case; the new file takes the name exactly as
    // given.
    if (QFile::rename(ResolveFileNameCase(InventoryGroupPath(m_name)), InventoryGroupPath(name)))
        return {};
    return ErrorResult::invalidData(QStringLiteral("An error occurred while renaming the "
                                                   "inventory group. The group was not renamed."));
}

ErrorResult InventoryGroup::Remove() const
{
    const QString path = ResolveFileNameCase(InventoryGroupPath(m_name));
    // A group with no file counts as removed.
    if (QFileInfo(path).isFile() && !QFile::remove(path))
        return ErrorResult::invalidData(QStringLiteral("An error occurred while deleting the "
                                                       "inventory group. The group was not "
                                                       "deleted."));
    return {};
}

ErrorResult InventoryGroup::Read()
{
    QVector<ProjectItem> items;
    const ErrorResult r = ReadInventoryGroupFile(InventoryGroupPath(m_name), items);
    // A file with fewer than two items is invalid data; a read error keeps its own code. In both
    // cases Items is left unchanged.
    if (!r.ok() || items.size() < 2)
        return ErrorResult::failure(r.ok() ? ErrorCode::InvalidData : r.ErrorNumber,
                                    GroupReadError);
    Items = std::move(items);
    return {};
}

ErrorResult InventoryGroup::Write() const
{
    const ErrorResult r = WriteInventoryGroupFile(InventoryGroupPath(m_name), Items);
    return r.ok() ? r : ErrorResult::failure(r.ErrorNumber, GroupSaveError);
}

bool InventoryGroup::HasMainItem() const
{
    // A cleared main item has a blank DataFileName, so a name there marks a main item as present.
    return Items.size() >= 2 && !FixedText(Items.at(1).DataFileName).isEmpty();
}

void InventoryGroup::SetMainItem(const ProjectItem &item)
{
    if (Items.size() < 2)
        Items.resize(2);
    Items[1] = item;
    // The group holds one main item whatever quantity the item brought in.
    Items[1].Quantity = 1;
}

void InventoryGroup::ClearMainItem()
{
    if (Items.size() < 2)
        Items.resize(2);
    ClearProjectItem(Items[1]);
    // ClearProjectItem keeps RecordId, so it is zeroed explicitly here.
    Items[1].RecordId = 0;
}

ErrorResult InventoryGroup::AddItem(const ProjectItem &item, int32_t &row)
{
    if (Items.size() < 2)
        Items.resize(2);
    // An item equal to one already in the group raises that item's quantity by one instead of
    // adding a row. Rows count from 0 at element 2.
    for (qsizetype d = 2; d < Items.size(); ++d)
        if (ProjectItemsEqual(Items.at(d), item)) {
            Items[d].Quantity += 1;
            row = int32_t(d - 2);
            return {};
        }
    // Items.size() is 2 plus the number of additional items, so the check refuses an addition once
    // 999 additional items exist.
    if (Items.size() - 1 >= 1000)
        return ErrorResult::badInput(QStringLiteral("The maximum number of additional inventory "
                                                    "items that you can have in a group is 999."));
    Items.append(item);
    Items.last().Quantity = 1;
    // The appended item is the last element; subtracting 2 for the first two elements, and 1 more
    // for the zero-based row, gives its row.
    row = int32_t(Items.size() - 3);
    return {};
}

void InventoryGroup::SetQuantity(const QList<int32_t> &rows, int32_t quantity)
{
    // Rows outside the additional items are ignored.
    for (int32_t r : rows)
        if (r >= 0 && r + 2 < Items.size())
            Items[r + 2].Quantity = quantity;
}

int32_t InventoryGroup::RemoveRows(const QList<int32_t> &rows)
{
    QList<int32_t> marked;
    for (int32_t r : rows)
        marked.append(r + 2);
    return DeleteMarkedGroupItems(Items, marked);
}
