// The Inventory Manager's item commands: new, edit, duplicate, create a quick link and delete,
// keeping the item list, the quick links and the search results pointing at the same items.
#include "core/messagebox.h"
#include "core/pathroutines.h"
#include "core/settings.h"
#include "inventory/inventoryfiles.h"
#include "inventory/inventorylists.h"
#include "inventory/itemtexts.h"
#include "inventorywindows/frmdatabasemanager.h"
#include "inventorywindows/frmdatabaserecord.h"

#include <QAction>
#include <QListWidget>
#include <QRadioButton>
#include <QTreeWidget>
#include <algorithm>

namespace {

const QString FileErrorTitle = QStringLiteral("File Error");

void FileError(const QString &lead, const QString &name, const QString &tail, const ErrorResult &r)
{
    // A failed write can come back without a reason of its own.
    const QString why = r.ErrorText.trimmed().isEmpty()
                            ? QStringLiteral("The file did not take the record (it may be read "
                                             "only, or the disk may be full).")
                            : r.ErrorText;
    ShowMessage(lead + name + tail + QStringLiteral("\n\n") + why, MsgFlags::Exclamation,
                FileErrorTitle);
}

QString DatabasePath(const QString &name)
{
    return JoinPath(Settings().DatabaseFolder, name);
}

bool SameFile(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Adds `delta` to the record number of every quick link of "QuickLink.dat" into `fileName`
// behind record `after`.
ErrorResult ShiftQuickLinkFile(QFile &links, const QString &fileName, int32_t after, int32_t delta)
{
    const int32_t count = CountQuickLinks(links);
    for (int32_t k = 1; k <= count; ++k) {
        QuickLinkRecord link;
        ErrorResult r = ReadQuickLink(links, k, link);
        if (!r.ok())
            return r;
        if (link.IsDivider() || !SameFile(link.Target(), fileName) ||
            link.LinkRecordNumber <= after)
            continue;
        link.LinkRecordNumber += delta;
        int32_t at = k;
        r = WriteQuickLink(links, at, link);
        if (!r.ok())
            return r;
    }
    return {};
}

} // namespace

bool ItemCommandAvailable(int32_t n)
{
    // Adding to a group comes with the groups panel.
    return n >= 1 && n <= 7 && n != 5 && n != 6;
}

void frmDatabaseManager::ItemButton(int32_t n)
{
    if (n < 1 || n > 7 || !ItemButtons[std::size_t(n)]->isEnabled() || Searching)
        return;
    ItemButtons[std::size_t(n)]->setEnabled(false);
    switch (n) {
    case 1:
        NewItemCommand();
        break;
    case 2:
        EditItemCommand();
        break;
    case 3:
        DuplicateItemCommand();
        break;
    case 4:
        CreateQuickLinkCommand();
        break;
    case 7:
        DeleteItemCommand();
        break;
    default:
        break;
    }
    ItemButtons[std::size_t(n)]->setEnabled(true);
    UpdateItemCommands();
    activateWindow();
}

QString frmDatabaseManager::MainCategoryName() const
{
    return CurrentCategoryParts.isEmpty() ? QString() : CurrentCategoryParts.first();
}

// Opens the editor on `item` until a write succeeds or the user cancels; `write` stores the
// edited item and returns its result. A failed write says why and keeps what the user typed.
bool frmDatabaseManager::EditUntilWritten(const QString &caption, ProjectItem &item,
                                          const std::function<ErrorResult(ProjectItem &)> &write)
{
    const QString name = GetItemFileName(QString());
    for (;;) {
        if (!EditInventoryItem(this, caption, CurrentItemType, MainCategoryName(), item))
            return false;
        const ErrorResult r = write(item);
        if (r.ok())
            return true;
        FileError(QStringLiteral("The following error occurred while saving the record "
                                 "information in the data file '"),
                  name, QStringLiteral("': "), r);
    }
}

void frmDatabaseManager::NewItemCommand()
{
    const QString name = GetItemFileName(QString());
    ErrorResult r;
    QList<int32_t> ids;
    {
        DatabaseFile file = OpenDatabaseFile(DatabasePath(name), FileAccess::ReadWrite,
                                             FileShare::None, FileCreation::OpenAlways, r);
        if (!file) {
            FileError(QStringLiteral("The following error occurred while trying to open the  data "
                                     "file '"),
                      name, QStringLiteral("' for use: "), r);
            return;
        }
        r = CollectRecordIds(*file, ids);
        if (!r.ok()) {
            FileError(QStringLiteral("The following error occurred while readinf the data file '"),
                      name, QStringLiteral("': "), r);
            return;
        }
    }
    RecordIdPool pool;
    pool.Add(ids);
    ProjectItem item;
    ClearProjectItem(item);
    // The file is opened again for the write only: nothing is held open while the user types.
    const bool saved =
        EditUntilWritten(QStringLiteral("New Inventory Item"), item, [&](ProjectItem &edited) {
            edited.RecordId = pool.Next();
            ErrorResult e;
            DatabaseFile file = OpenDatabaseFile(DatabasePath(name), FileAccess::ReadWrite,
                                                 FileShare::None, FileCreation::OpenAlways, e);
            if (!file)
                return e;
            int32_t at = 0;
            return WriteInventoryRecord(*file, at, ProjectItemToRecord(edited));
        });
    if (!saved)
        return;
    SetItemListRow(-1, CurrentItemType, item);
    ctList1->clearSelection();
    QTreeWidgetItem *last = ctList1->topLevelItem(ctList1->topLevelItemCount() - 1);
    ctList1->setCurrentItem(last);
    ctList1->scrollToItem(last);
}

void frmDatabaseManager::EditItemCommand()
{
    const int32_t row = SelectedItemRow();
    if (row < 0)
        return;
    const QString name = GetItemFileName(QString());
    const int32_t number = ctList1->topLevelItem(row)->data(0, Qt::UserRole).toInt();
    ErrorResult r;
    InventoryRecord record;
    {
        DatabaseFile file = OpenDatabaseFile(DatabasePath(name), FileAccess::Read, FileShare::Read,
                                             FileCreation::OpenExisting, r);
        if (!file) {
            FileError(QStringLiteral("The following error occurred while trying to open the  data "
                                     "file '"),
                      name, QStringLiteral("' for use: "), r);
            return;
        }
        r = ReadInventoryRecord(*file, number, record);
        if (!r.ok()) {
            FileError(QStringLiteral("The following error occurred while trying to read the data "
                                     "file '"),
                      name, QStringLiteral("' for use: "), r);
            return;
        }
    }
    ProjectItem item = RecordToProjectItem(record, name);
    const bool saved =
        EditUntilWritten(QStringLiteral("Edit Inventory Item"), item, [&](ProjectItem &edited) {
            ErrorResult e;
            DatabaseFile file = OpenDatabaseFile(DatabasePath(name), FileAccess::ReadWrite,
                                                 FileShare::None, FileCreation::OpenExisting, e);
            if (!file)
                return e;
            // The record must still be the one the user opened.
            InventoryRecord there;
            e = ReadInventoryRecord(*file, number, there);
            if (!e.ok())
                return e;
            if (there.RecordId != edited.RecordId)
                return ErrorResult::badInput(
                    QStringLiteral("The record was changed or removed since it was opened."));
            int32_t at = number;
            return WriteInventoryRecord(*file, at, ProjectItemToRecord(edited));
        });
    if (saved)
        SetItemListRow(row, CurrentItemType, item);
}

void frmDatabaseManager::DuplicateItemCommand()
{
    const int32_t row = SelectedItemRow();
    if (row < 0)
        return;
    const QString name = GetItemFileName(QString());
    const int32_t n = ctList1->topLevelItem(row)->data(0, Qt::UserRole).toInt();
    auto updateError = [&name](const ErrorResult &r) {
        FileError(QStringLiteral("The following error occurred while trying to update the data "
                                 "file '"),
                  name, QStringLiteral("': "), r);
    };
    ErrorResult r;
    DatabaseFile links =
        OpenQuickLinkFile(DatabasePath(QStringLiteral("QuickLink.dat")), FileAccess::ReadWrite,
                          FileShare::None, FileCreation::OpenAlways, r);
    if (!links) {
        ShowMessage(QStringLiteral("The following error occurred while trying to open the quick "
                                   "links data file: \n\n") +
                        r.ErrorText,
                    MsgFlags::Exclamation, FileErrorTitle);
        return;
    }
    DatabaseFile file = OpenDatabaseFile(DatabasePath(name), FileAccess::ReadWrite, FileShare::None,
                                         FileCreation::OpenExisting, r);
    if (!file) {
        FileError(QStringLiteral("The following error occurred while trying to open the  data "
                                 "file '"),
                  name, QStringLiteral("' for use: "), r);
        return;
    }
    InventoryRecord record;
    QList<int32_t> ids;
    r = ReadInventoryRecord(*file, n, record);
    if (r.ok())
        r = CollectRecordIds(*file, ids);
    if (r.ok()) {
        RecordIdPool pool;
        pool.Add(ids);
        record.RecordId = pool.Next();
        int32_t p = n;
        r = InsertInventoryRecord(*file, p, record);
    }
    if (!r.ok()) {
        updateError(r);
        return;
    }
    // The copy is record n + 1: everything behind n moves up by one.
    QTreeWidgetItem *source = ctList1->topLevelItem(row);
    QStringList cells;
    for (int c = 0; c < ctList1->columnCount(); ++c)
        cells.append(source->text(c));
    for (int i = 0; i < ctList1->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = ctList1->topLevelItem(i);
        const int32_t k = it->data(0, Qt::UserRole).toInt();
        if (k > n)
            it->setData(0, Qt::UserRole, k + 1);
    }
    auto *copy = new QTreeWidgetItem(cells);
    copy->setData(0, Qt::UserRole, n + 1);
    ctList1->insertTopLevelItem(row + 1, copy);
    ctList1->clearSelection();
    ctList1->setCurrentItem(copy);
    r = ShiftQuickLinkFile(*links, name, n, 1);
    ShiftQuickLinkRows(name, n, 1);
    ShiftSearchLinks(name, n, 1);
    if (!r.ok())
        updateError(r);
}

void frmDatabaseManager::CreateQuickLinkCommand()
{
    const int32_t row = SelectedItemRow();
    if (row < 0)
        return;
    const QString name = GetItemFileName(QString());
    const int32_t n = ctList1->topLevelItem(row)->data(0, Qt::UserRole).toInt();
    auto failed = [](const ErrorResult &r) {
        ShowMessage(QStringLiteral("The following error occurred while trying to create a quick "
                                   "link: \n\n") +
                        r.ErrorText,
                    MsgFlags::Exclamation, FileErrorTitle);
    };
    ErrorResult r;
    InventoryRecord record;
    {
        DatabaseFile file = OpenDatabaseFile(DatabasePath(name), FileAccess::Read, FileShare::Read,
                                             FileCreation::OpenExisting, r);
        if (file)
            r = ReadInventoryRecord(*file, n, record);
        if (!r.ok()) {
            failed(r);
            return;
        }
    }
    QuickLinkRecord link;
    link.SetText(DescribeSearchResult(RecordToProjectItem(record, name),
                                      GetCategoryNodePath(Treedb->currentItem(), 0))
                     .left(150));
    link.SetTarget(name);
    link.LinkRecordNumber = n;
    const int32_t selected = ctListQuickLinks->currentRow();
    int32_t p = selected >= 0 ? QuickLinkRecordOfRow(selected) : 0;
    DatabaseFile links =
        OpenQuickLinkFile(DatabasePath(QStringLiteral("QuickLink.dat")), FileAccess::ReadWrite,
                          FileShare::None, FileCreation::OpenAlways, r);
    if (!links) {
        ShowMessage(QStringLiteral("The following error occurred while trying to open the quick "
                                   "links data file: \n\n") +
                        r.ErrorText,
                    MsgFlags::Exclamation, FileErrorTitle);
        return;
    }
    r = InsertQuickLink(*links, p, link);
    links.reset();
    if (!r.ok()) {
        failed(r);
        return;
    }
    const int32_t at = selected >= 0 ? std::min(selected + 1, ctListQuickLinks->count()) : 0;
    InsertQuickLinkRow(at, link, p + 1, record.RecordId);
    ctOption1[0]->setChecked(true);
    ShowSearchPanel(false);
}

void frmDatabaseManager::DeleteItemCommand()
{
    // Every selected row, from the last: the record numbers of earlier rows stay valid.
    QList<int32_t> rows;
    for (QTreeWidgetItem *it : ctList1->selectedItems())
        rows.append(ctList1->indexOfTopLevelItem(it));
    if (rows.isEmpty())
        return;
    std::sort(rows.begin(), rows.end(), std::greater<>());
    const QString prompt =
        rows.size() == 1
            ? QStringLiteral("Are you sure you want to delete this item?")
            : QStringLiteral("Are you sure you want to delete these %1 items?").arg(rows.size());
    if (ShowMessage(prompt, MsgFlags::YesNo | MsgFlags::Question, QStringLiteral("Delete Item")) !=
        MsgResult::Yes)
        return;
    const QString name = GetItemFileName(QString());
    ErrorResult r;
    DatabaseFile links =
        OpenQuickLinkFile(DatabasePath(QStringLiteral("QuickLink.dat")), FileAccess::ReadWrite,
                          FileShare::None, FileCreation::OpenAlways, r);
    if (!links) {
        ShowMessage(QStringLiteral("The following error occurred while trying to open the quick "
                                   "links data file: \n\n") +
                        r.ErrorText,
                    MsgFlags::Exclamation, FileErrorTitle);
        return;
    }
    DatabaseFile file = OpenDatabaseFile(DatabasePath(name), FileAccess::ReadWrite, FileShare::None,
                                         FileCreation::OpenExisting, r);
    if (!file) {
        FileError(QStringLiteral("The following error occurred while trying to open the  data "
                                 "file '"),
                  name, QStringLiteral("' for use: "), r);
        return;
    }
    int32_t lastRow = -1;
    for (int32_t row : std::as_const(rows)) {
        const int32_t n = ctList1->topLevelItem(row)->data(0, Qt::UserRole).toInt();
        r = DeleteInventoryRecord(*file, n);
        if (!r.ok()) {
            FileError(QStringLiteral("The following error occurred while trying to delete the "
                                     "record from the data file '"),
                      name, QStringLiteral("': "), r);
            break;
        }
        // The record is gone: only now do the list and the links follow.
        delete ctList1->takeTopLevelItem(row);
        for (int i = 0; i < ctList1->topLevelItemCount(); ++i) {
            QTreeWidgetItem *it = ctList1->topLevelItem(i);
            const int32_t k = it->data(0, Qt::UserRole).toInt();
            if (k > n)
                it->setData(0, Qt::UserRole, k - 1);
        }
        lastRow = row;
        ErrorResult e;
        for (;;) {
            const int32_t k = FindQuickLinkByTarget(*links, 1, name, n, e);
            if (!e.ok() || k < 1)
                break;
            e = DeleteQuickLink(*links, k);
            if (!e.ok())
                break;
            RemoveQuickLinkRecordRow(k);
        }
        if (e.ok())
            e = ShiftQuickLinkFile(*links, name, n, -1);
        ShiftQuickLinkRows(name, n, -1);
        if (!e.ok())
            FileError(QStringLiteral("The following error occurred while trying to update the "
                                     "quick links data file '"),
                      name, QStringLiteral("': "), e);
        for (int32_t s = FindSearchLink(1, name, n, e); s > 0; s = FindSearchLink(s, name, n, e)) {
            RemoveSearchLink(s);
            delete ctListSearch->takeItem(s - 1);
        }
        ShiftSearchLinks(name, n, -1);
    }
    ctList1->clearSelection();
    if (lastRow >= 0 && ctList1->topLevelItemCount() > 0) {
        QTreeWidgetItem *next =
            ctList1->topLevelItem(std::min(lastRow, ctList1->topLevelItemCount() - 1));
        ctList1->setCurrentItem(next);
    }
}

void frmDatabaseManager::ShiftSearchLinks(const QString &fileName, int32_t after, int32_t delta)
{
    for (SearchLink &link : SearchLinks)
        if (SameFile(link.FileName, fileName) && link.RecordNumber > after)
            link.RecordNumber += delta;
}
