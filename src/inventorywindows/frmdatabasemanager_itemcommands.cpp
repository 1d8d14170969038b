// The Inventory Manager's item commands: new, edit, duplicate, create a quick link and delete,
// keeping the item list, the quick links and the search results pointing at the same items.
#include "core/messagebox.h"
#include "core/pathroutines.h"
#include "core/settings.h"
#include "inventory/inventoryfiles.h"
#include "inventory/inventorylists.h"
#include "inventory/itemdatabase.h"
#include "inventory/itemtexts.h"
#include "inventorywindows/frmdatabasemanager.h"
#include "inventorywindows/frmdatabaserecord.h"

#include <QAction>
#include <QListWidget>
#include <QRadioButton>
#include <QTreeWidget>
#include <algorithm>

namespace {

// Caption for every file-error box raised by the item commands.
const QString FileErrorTitle = QStringLiteral("File Error");

// Builds the message as lead + name + tail, a blank line, then the reason. For example, the lead
// "…data file '", the name "a.kvi" and the tail "': " give "…data file 'a.kvi': " followed by the
// reason.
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

// The lead and tail that wrap the file name when an item file fails to open. They are shared by
// the New and Edit commands and by OpenItemDatabase.
const QString OpenErrorLead =
    QStringLiteral("The following error occurred while trying to open the  data file '");
const QString OpenErrorTail = QStringLiteral("' for use: ");

// Unlike FileError, this names no file and shows ErrorText as it is, with no fallback text when it
// is blank.
void QuickLinkFileError(const ErrorResult &r)
{
    ShowMessage(QStringLiteral("The following error occurred while trying to open the quick "
                               "links data file: \n\n") +
                    r.ErrorText,
                MsgFlags::Exclamation, FileErrorTitle);
}

// Compares file names ignoring surrounding spaces and letter case, so " A.kvi" matches "a.KVI".
// Search links use it to find the entries that point into the file being changed.
bool SameFile(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

// Numbers 1 to 7 are available and anything else, 0 included, is not. UpdateItemCommands combines
// this with the selection state.
bool ItemCommandAvailable(int32_t n)
{
    return n >= 1 && n <= 7;
}

// Refuses out-of-range numbers, disabled buttons, and any click while a search runs, because the
// search loop processes events.
void frmDatabaseManager::ItemButton(int32_t n)
{
    if (n < 1 || n > 7 || !ItemButtons[std::size_t(n)]->isEnabled() || Searching)
        return;
    // The button is switched off while its command runs, so a nested click on it fails the
    // isEnabled test above and returns.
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
    case 5:
        MainInventoryDragDrop();
        break;
    case 6:
        AdditionalItemsDragDrop();
        break;
    case 7:
        DeleteItemCommand();
        break;
    default:
        break;
    }
    // The button is switched back on, then UpdateItemCommands recomputes every button from the new
    // selection. The command may have added, moved or deleted rows, so that call can switch this
    // button off again.
    ItemButtons[std::size_t(n)]->setEnabled(true);
    UpdateItemCommands();
    activateWindow();
}

// Returns the first part of the current category path, or an empty string when there is none. The
// record editor receives it.
QString frmDatabaseManager::MainCategoryName() const
{
    return CurrentCategoryParts.isEmpty() ? QString() : CurrentCategoryParts.first();
}

// Opens the editor on `item` until a write succeeds or the user cancels; `write` stores the
// edited item and returns its result. A failed write says why and keeps what the user typed.
bool frmDatabaseManager::EditUntilWritten(const QString &caption, ProjectItem &item,
                                          const std::function<ErrorResult(ProjectItem &)> &write)
{
    // The file name is fetched once, only for the error message shown after a failed write.
    const QString name = GetItemFileName(QString());
    // Each pass reopens the editor on the item as last edited, so a failed write keeps what the
    // user typed. The loop ends only on a successful write (true) or a cancel (false).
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

// Opens the item file with its quick links for a command that changes both; false, after saying
// which file did not open, when one did not.
bool frmDatabaseManager::OpenItemDatabase(ItemDatabase &db)
{
    // `failed` is read only when Open reports an error. It starts as QuickLinks, so if Open leaves
    // it unchanged, the quick-links message is shown.
    ItemDatabase::Part failed = ItemDatabase::Part::QuickLinks;
    const ErrorResult r = db.Open(failed);
    if (r.ok())
        return true;
    if (failed == ItemDatabase::Part::QuickLinks)
        QuickLinkFileError(r);
    else
        FileError(OpenErrorLead, db.ItemFile(), OpenErrorTail, r);
    return false;
}

void frmDatabaseManager::NewItemCommand()
{
    // The existing ids are collected and the file is closed before the editor opens. The pool is
    // then seeded with them and handed to AddItem on every save attempt.
    ItemDatabase db(Settings().DatabaseFolder, GetItemFileName(QString()));
    QList<int32_t> ids;
    // Opened read-write with OpenAlways, whereas the Edit and Quick Link commands open with
    // OpenExisting.
    ErrorResult r = db.OpenItems(FileAccess::ReadWrite, FileCreation::OpenAlways);
    if (!r.ok()) {
        FileError(OpenErrorLead, db.ItemFile(), OpenErrorTail, r);
        return;
    }
    r = db.CollectItemIds(ids);
    db.Close();
    if (!r.ok()) {
        FileError(QStringLiteral("The following error occurred while readinf the data file '"),
                  db.ItemFile(), QStringLiteral("': "), r);
        return;
    }
    RecordIdPool pool;
    pool.Add(ids);
    ProjectItem item;
    ClearProjectItem(item);
    const bool saved =
        EditUntilWritten(QStringLiteral("New Inventory Item"), item,
                         [&](ProjectItem &edited) { return db.AddItem(edited, pool); });
    if (!saved)
        return;
    // Row -1 appends a row whose record number is the new row count. With 12 rows, the new item is
    // shown as record 13, the last one.
    SetItemListRow(-1, CurrentItemType, item);
    ctList1->clearSelection();
    // The appended row is the last top-level item; it becomes current and is scrolled into view.
    QTreeWidgetItem *last = ctList1->topLevelItem(ctList1->topLevelItemCount() - 1);
    ctList1->setCurrentItem(last);
    ctList1->scrollToItem(last);
}

void frmDatabaseManager::EditItemCommand()
{
    // SelectedItemRecord sets row to -1 and returns 0 when nothing is selected, so the command
    // stops here.
    int32_t row = -1;
    const int32_t number = SelectedItemRecord(row);
    if (row < 0)
        return;
    ItemDatabase db(Settings().DatabaseFolder, GetItemFileName(QString()));
    InventoryRecord record;
    // The record is read and the file closed before editing. Later writes go through ReplaceItem
    // with the same record number.
    ErrorResult r = db.OpenItems(FileAccess::Read, FileCreation::OpenExisting);
    if (!r.ok()) {
        FileError(OpenErrorLead, db.ItemFile(), OpenErrorTail, r);
        return;
    }
    r = db.ReadItem(number, record);
    db.Close();
    if (!r.ok()) {
        FileError(QStringLiteral("The following error occurred while trying to read the data "
                                 "file '"),
                  db.ItemFile(), OpenErrorTail, r);
        return;
    }
    ProjectItem item = RecordToProjectItem(record, db.ItemFile());
    const bool saved =
        EditUntilWritten(QStringLiteral("Edit Inventory Item"), item,
                         [&](ProjectItem &edited) { return db.ReplaceItem(number, edited); });
    // The row is updated in place, and SetItemListRow resets its record number to row + 1.
    if (saved)
        SetItemListRow(row, CurrentItemType, item);
}

void frmDatabaseManager::DuplicateItemCommand()
{
    int32_t row = -1;
    const int32_t n = SelectedItemRecord(row);
    if (row < 0)
        return;
    ItemDatabase db(Settings().DatabaseFolder, GetItemFileName(QString()));
    // A reference into db, which lives until the end of the method.
    const QString &name = db.ItemFile();
    if (!OpenItemDatabase(db))
        return;
    bool inserted = false;
    // `inserted` and `r` are checked separately. The lists are shifted whenever the copy went in,
    // and any error is reported afterwards.
    const ErrorResult r = db.DuplicateItem(n, inserted);
    if (inserted) {
        // The copy is record n + 1: everything behind n moves up by one.
        QTreeWidgetItem *source = ctList1->topLevelItem(row);
        QStringList cells;
        for (int c = 0; c < ctList1->columnCount(); ++c)
            cells.append(source->text(c));
        ShiftItemRows(n, 1);
        auto *copy = new QTreeWidgetItem(cells);
        copy->setData(0, Qt::UserRole, n + 1);
        ctList1->insertTopLevelItem(row + 1, copy);
        ctList1->clearSelection();
        ctList1->setCurrentItem(copy);
        // Quick-link rows and search links into this file above record n move up by one, like the
        // item rows.
        ShiftQuickLinkRows(name, n, 1);
        ShiftSearchLinks(name, n, 1);
    }
    if (!r.ok())
        FileError(QStringLiteral("The following error occurred while trying to update the data "
                                 "file '"),
                  name, QStringLiteral("': "), r);
}

void frmDatabaseManager::CreateQuickLinkCommand()
{
    int32_t row = -1;
    const int32_t n = SelectedItemRecord(row);
    if (row < 0)
        return;
    ItemDatabase db(Settings().DatabaseFolder, GetItemFileName(QString()));
    const QString &name = db.ItemFile();
    // One message serves read and insert failures; a quick-links file that fails to open gets
    // QuickLinkFileError instead.
    auto failed = [](const ErrorResult &r) {
        ShowMessage(QStringLiteral("The following error occurred while trying to create a quick "
                                   "link: \n\n") +
                        r.ErrorText,
                    MsgFlags::Exclamation, FileErrorTitle);
    };
    InventoryRecord record;
    // The read happens only if the open succeeded, but Close runs either way.
    ErrorResult r = db.OpenItems(FileAccess::Read, FileCreation::OpenExisting);
    if (r.ok())
        r = db.ReadItem(n, record);
    db.Close();
    if (!r.ok()) {
        failed(r);
        return;
    }
    QuickLinkRecord link;
    // The link text describes the item together with the current category path, cut to 150
    // characters.
    link.SetText(DescribeSearchResult(RecordToProjectItem(record, name),
                                      GetCategoryNodePath(Treedb->currentItem(), 0))
                     .left(150));
    link.SetTarget(name);
    link.LinkRecordNumber = n;
    const int32_t selected = ctListQuickLinks->currentRow();
    // p is the quick-link record of the selected row, or 0 with no selection. The new row is given
    // record p + 1: if row 2 holds record 3, the link is shown as record 4 at row 3.
    int32_t p = selected >= 0 ? QuickLinkRecordOfRow(selected) : 0;
    r = db.OpenQuickLinks();
    if (!r.ok()) {
        QuickLinkFileError(r);
        return;
    }
    r = db.InsertQuickLink(p, link);
    db.Close();
    if (!r.ok()) {
        failed(r);
        return;
    }
    // The row just below the selection, capped at the list length; row 0 when nothing is selected.
    const int32_t at = selected >= 0 ? std::min(selected + 1, ctListQuickLinks->count()) : 0;
    InsertQuickLinkRow(at, link, p + 1, record.RecordId);
    // After a quick link is added, the first option is checked and the search panel is hidden.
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
    // Sorted highest first. For example, with rows 2 and 5 selected, deleting row 5 first leaves
    // row 2's index and record number as they were.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    const QString prompt =
        rows.size() == 1
            ? QStringLiteral("Are you sure you want to delete this item?")
            : QStringLiteral("Are you sure you want to delete these %1 items?").arg(rows.size());
    if (ShowMessage(prompt, MsgFlags::YesNo | MsgFlags::Question, QStringLiteral("Delete Item")) !=
        MsgResult::Yes)
        return;
    ItemDatabase db(Settings().DatabaseFolder, GetItemFileName(QString()));
    const QString &name = db.ItemFile();
    if (!OpenItemDatabase(db))
        return;
    int32_t lastRow = -1;
    for (int32_t row : std::as_const(rows)) {
        // The record number is read from the row on every pass rather than taken from the
        // selection.
        const int32_t n = ctList1->topLevelItem(row)->data(0, Qt::UserRole).toInt();
        QList<int32_t> removedLinks;
        ErrorResult e;
        // `r` is the result for the item file and `e` for the quick links. `removedLinks` receives
        // the quick-link records that were dropped.
        const ErrorResult r = db.DeleteItem(n, removedLinks, e);
        if (!r.ok()) {
            FileError(QStringLiteral("The following error occurred while trying to delete the "
                                     "record from the data file '"),
                      name, QStringLiteral("': "), r);
            // Stops at the first failed delete; rows already deleted stay gone and the remaining
            // rows are untouched.
            break;
        }
        // The record is gone: only now do the list and the links follow.
        delete ctList1->takeTopLevelItem(row);
        ShiftItemRows(n, -1);
        lastRow = row;
        for (int32_t k : std::as_const(removedLinks))
            RemoveQuickLinkRecordRow(k);
        ShiftQuickLinkRows(name, n, -1);
        // A quick-links failure is reported, but the loop goes on because the item record is
        // already gone.
        if (!e.ok())
            FileError(QStringLiteral("The following error occurred while trying to update the "
                                     "quick links data file '"),
                      name, QStringLiteral("': "), e);
        // FindSearchLink returns a 1-based index or 0, and clears `e`. After index s is removed,
        // the next link moves into s, so the search resumes at s. Removing list row s - 1 keeps
        // ctListSearch aligned with SearchLinks.
        for (int32_t s = FindSearchLink(1, name, n, e); s > 0; s = FindSearchLink(s, name, n, e)) {
            RemoveSearchLink(s);
            delete ctListSearch->takeItem(s - 1);
        }
        // Links to records above n move down by one only after the links to n itself are removed.
        ShiftSearchLinks(name, n, -1);
    }
    ctList1->clearSelection();
    // Selects the row now at the last deleted index, clamped to the end. Deleting index 9 of 10
    // rows leaves 9 rows and selects index 8.
    if (lastRow >= 0 && ctList1->topLevelItemCount() > 0) {
        QTreeWidgetItem *next =
            ctList1->topLevelItem(std::min(lastRow, ctList1->topLevelItemCount() - 1));
        ctList1->setCurrentItem(next);
    }
}

// Only links into the same file with a record number above `after` change: delta is +1 after a
// duplicate and -1 after a delete.
void frmDatabaseManager::ShiftSearchLinks(const QString &fileName, int32_t after, int32_t delta)
{
    for (SearchLink &link : SearchLinks)
        if (SameFile(link.FileName, fileName) && link.RecordNumber > after)
            link.RecordNumber += delta;
}

// The record number lives in column 0's UserRole data. Row is -1 and the result 0 when nothing is
// selected.
int32_t frmDatabaseManager::SelectedItemRecord(int32_t &row) const
{
    row = SelectedItemRow();
    return row < 0 ? 0 : ctList1->topLevelItem(row)->data(0, Qt::UserRole).toInt();
}

// Every row whose record number is above `after` is moved by delta, so the numbers keep matching
// the file after an insert or removal.
void frmDatabaseManager::ShiftItemRows(int32_t after, int32_t delta)
{
    for (int i = 0; i < ctList1->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = ctList1->topLevelItem(i);
        const int32_t k = it->data(0, Qt::UserRole).toInt();
        if (k > after)
            it->setData(0, Qt::UserRole, k + delta);
    }
}
