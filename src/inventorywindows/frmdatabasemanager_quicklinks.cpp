// The Inventory Manager's quick links panel: loading "QuickLink.dat", the command states, and
// Go To, Move Up, Move Down, Add A Divider, Edit and Delete. Each row remembers its record in
// the file and the RecordId of the item it points at, so Go To finds the item even when the
// stored record number has gone stale.
#include "core/inputdialogs.h"
#include "core/messagebox.h"
#include "core/pathroutines.h"
#include "core/settings.h"
#include "inventory/inventoryfiles.h"
#include "inventory/inventorylists.h"
#include "inventory/itemdatabase.h"
#include "inventorywindows/frmdatabasemanager.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHash>
#include <QListWidget>
#include <QTreeWidget>

namespace {

// Row data: the item data (-1 divider, 0 link) and what the commands need of the record.
constexpr int RowKind = Qt::UserRole;
// 1-based; InsertQuickLinkRow and RemoveQuickLinkRecordRow renumber the other rows so each row
// keeps pointing at its own record.
constexpr int RowRecord = Qt::UserRole + 1;     // record number in "QuickLink.dat"
constexpr int RowItemId = Qt::UserRole + 2;     // RecordId of the linked item, 0 unknown
constexpr int RowTarget = Qt::UserRole + 3;     // the link's item file
constexpr int RowItemNumber = Qt::UserRole + 4; // the link's record number in that file

const QString LinkErrorTitle = QStringLiteral("Quick Link Error");
const QString LinkErrorTitleBlank = QStringLiteral("Quick Link Error ");

QString QuickLinkPath()
{
    return JoinPath(Settings().DatabaseFolder, QStringLiteral("QuickLink.dat"));
}

void AccessError(const ErrorResult &r)
{
    ShowMessage(QStringLiteral("The following error has occurred while accessing the quick links "
                               "file: \n\n") +
                    r.ErrorText,
                MsgFlags::Exclamation, LinkErrorTitleBlank);
}

// The RecordId of record n of an item file; 0 when it cannot be read.
int32_t ItemIdAt(const QString &fileName, int32_t n, QHash<QString, QVector<int32_t>> &cache)
{
    // Names are trimmed and upper-cased, so one cache entry serves every spelling of a file. A
    // missing or unreadable file is cached as an empty list, so later lookups in it give 0 without
    // opening it again.
    const QString key = fileName.trimmed().toUpper();
    auto it = cache.find(key);
    if (it == cache.end()) {
        QVector<int32_t> ids;
        const QString bare = ItemFileNameOf(fileName);
        const QString path = JoinPath(Settings().DatabaseFolder, bare);
        if (!bare.isEmpty() && QFileInfo::exists(ResolveFileNameCase(path))) {
            ErrorResult r;
            DatabaseFile file = OpenDatabaseFile(path, FileAccess::Read, FileShare::Read,
                                                 FileCreation::OpenExisting, r);
            QList<int32_t> list;
            if (file && CollectRecordIds(*file, list).ok())
                ids = QVector<int32_t>(list.begin(), list.end());
        }
        it = cache.insert(key, ids);
    }
    // n is 1-based: n = 3 returns the third RecordId, and 0 or a number past the end returns 0.
    return n >= 1 && n <= it->size() ? it->at(n - 1) : 0;
}

} // namespace

// k is the row's 1-based place in QuickLink.dat and itemId the linked item's RecordId. Dividers
// show bold and centred.
void frmDatabaseManager::SetQuickLinkRow(QListWidgetItem *row, const QuickLinkRecord &link,
                                         int32_t k, int32_t itemId)
{
    row->setText(link.Text());
    row->setData(RowKind, link.IsDivider() ? -1 : 0);
    row->setData(RowRecord, k);
    row->setData(RowItemId, itemId);
    row->setData(RowTarget, link.Target());
    row->setData(RowItemNumber, link.LinkRecordNumber);
    QFont font = row->font();
    font.setBold(link.IsDivider());
    row->setFont(font);
    row->setTextAlignment(link.IsDivider() ? Qt::AlignHCenter : Qt::AlignLeft);
}

ErrorResult frmDatabaseManager::LoadQuickLinkList()
{
    // The list is emptied first; with no quick links file it stays empty.
    ctListQuickLinks->clear();
    ErrorResult r;
    const QString path = QuickLinkPath();
    if (!QFileInfo::exists(ResolveFileNameCase(path)))
        return r;
    DatabaseFile file =
        OpenQuickLinkFile(path, FileAccess::Read, FileShare::Read, FileCreation::OpenExisting, r);
    if (!file)
        return r;
    QVector<QuickLinkRecord> links;
    // Rows are built from whatever the read returned, and its result is what the caller gets back.
    r = ReadAllQuickLinks(*file, links);
    const QString filter = CategoryFilter.trimmed();
    QHash<QString, QVector<int32_t>> ids;
    // k is i + 1 even when the filter skips records, so each row's number is its place in the
    // file, not in the list.
    for (int32_t i = 0; i < int32_t(links.size()); ++i) {
        const QuickLinkRecord &link = links[i];
        // With a CategoryFilter, only links whose item file name starts with it, in any case, are
        // shown.
        if (!filter.isEmpty()) {
            if (!ItemFileNameOf(link.Target()).startsWith(filter, Qt::CaseInsensitive))
                continue;
        }
        // Dividers point at no item and get RecordId 0; the ids cache lasts for this one load, so
        // each item file is read at most once.
        const int32_t id =
            link.IsDivider() ? 0 : ItemIdAt(link.Target(), link.LinkRecordNumber, ids);
        SetQuickLinkRow(new QListWidgetItem(ctListQuickLinks), link, i + 1, id);
    }
    return r;
}

int32_t frmDatabaseManager::QuickLinkRecordOfRow(int32_t row) const
{
    // 0 for a row that does not exist.
    QListWidgetItem *item = ctListQuickLinks->item(row);
    return item ? item->data(RowRecord).toInt() : 0;
}

void frmDatabaseManager::InsertQuickLinkRow(int32_t row, const QuickLinkRecord &link, int32_t k,
                                            int32_t itemId)
{
    // Rows of the records from k on move one record down the file.
    for (int i = 0; i < ctListQuickLinks->count(); ++i) {
        QListWidgetItem *it = ctListQuickLinks->item(i);
        // With rows for records 1, 2, 3 and k = 3, the old 3 becomes 4 and the new row takes 3.
        if (it->data(RowRecord).toInt() >= k)
            it->setData(RowRecord, it->data(RowRecord).toInt() + 1);
    }
    auto *item = new QListWidgetItem;
    SetQuickLinkRow(item, link, k, itemId);
    // A row index outside the list is clamped, so one past the end appends.
    ctListQuickLinks->insertItem(std::clamp(row, 0, ctListQuickLinks->count()), item);
    ctListQuickLinks->setCurrentItem(item);
    ctListQuickLinks->scrollToItem(item);
}

void frmDatabaseManager::RemoveQuickLinkRecordRow(int32_t k)
{
    // Walks backwards so taking an item does not skip the next one. Deleting k = 2 from rows 1, 2,
    // 3 leaves 1 and 2, the old 3 renumbered.
    for (int i = ctListQuickLinks->count() - 1; i >= 0; --i) {
        QListWidgetItem *it = ctListQuickLinks->item(i);
        const int32_t rk = it->data(RowRecord).toInt();
        if (rk == k)
            delete ctListQuickLinks->takeItem(i);
        else if (rk > k)
            it->setData(RowRecord, rk - 1);
    }
}

void frmDatabaseManager::ShiftQuickLinkRows(const QString &fileName, int32_t after, int32_t delta)
{
    for (int i = 0; i < ctListQuickLinks->count(); ++i) {
        QListWidgetItem *it = ctListQuickLinks->item(i);
        const int32_t n = it->data(RowItemNumber).toInt();
        // Only links into fileName whose item number is above after are moved by delta: after 5
        // with delta -1 turns 7 into 6 and leaves 5.
        if (it->data(RowKind).toInt() == 0 &&
            it->data(RowTarget).toString().compare(fileName.trimmed(), Qt::CaseInsensitive) == 0 &&
            n > after)
            it->setData(RowItemNumber, n + delta);
    }
}

void frmDatabaseManager::UpdateQuickLinkCommands(int32_t row)
{
    // -2 means the current row; any other negative row disables every command.
    if (row == -2)
        row = ctListQuickLinks->currentRow();
    QListWidgetItem *item = row >= 0 ? ctListQuickLinks->item(row) : nullptr;
    std::array<bool, 7> on{};
    if (item) {
        // Slot i drives button i and menu command 50 + i (51 Go To through 56 Delete). Go To needs
        // a link, not a divider; Up is off on the first row, Down on the last; slot 0 is unused.
        on[1] = item->data(RowKind).toInt() == 0;
        on[2] = row > 0;
        on[3] = row < ctListQuickLinks->count() - 1;
        on[4] = on[5] = on[6] = true;
    }
    for (int i = 1; i <= 6; ++i) {
        QuickLinkButtons[std::size_t(i)]->setEnabled(on[std::size_t(i)]);
        m_commands.value(50 + i)->setEnabled(on[std::size_t(i)]);
    }
}

void frmDatabaseManager::QuickLinkButton(int32_t n)
{
    // Nothing happens for n outside 1 to 6, a disabled button, or during a search.
    if (n < 1 || n > 6 || !QuickLinkButtons[std::size_t(n)]->isEnabled() || Searching)
        return;
    const int32_t r = ctListQuickLinks->currentRow();
    if (r < 0)
        return;
    // The button stays disabled while the command runs, so a second press meanwhile is turned away
    // by the isEnabled check above.
    QuickLinkButtons[std::size_t(n)]->setEnabled(false);
    // The quick links file is opened for each command and closed after it, whatever the outcome.
    ItemDatabase links(Settings().DatabaseFolder, QString());
    if (const ErrorResult e = links.OpenQuickLinks(); !e.ok()) {
        ShowMessage(QStringLiteral("The following error has occurred while trying to open the "
                                   "quick links file: \n\n") +
                        e.ErrorText,
                    MsgFlags::Exclamation, LinkErrorTitleBlank);
    } else {
        switch (n) {
        case 1:
            GoToQuickLink(links, r);
            break;
        case 2:
        case 3:
            MoveQuickLink(links, r, n == 2 ? -1 : 1);
            break;
        case 4:
            AddQuickLinkDivider(links, r);
            break;
        case 5:
            EditQuickLink(links, r);
            break;
        case 6:
            DeleteQuickLinkRow(links, r);
            break;
        default:
            break;
        }
    }
    links.Close();
    QuickLinkButtons[std::size_t(n)]->setEnabled(true);
    // The row may have moved or gone, so the command states are worked out again.
    UpdateQuickLinkCommands(ctListQuickLinks->currentRow());
}

void frmDatabaseManager::GoToQuickLink(ItemDatabase &links, int32_t r)
{
    const int32_t k = QuickLinkRecordOfRow(r);
    QuickLinkRecord link;
    // The record is read from the file again rather than taken from the row.
    const ErrorResult e = links.ReadQuickLink(k, link);
    if (!e.ok()) {
        ShowMessage(QStringLiteral("The following error occurred while trying to accessing the "
                                   "quick link file: \n\n") +
                        e.ErrorText,
                    MsgFlags::Information, LinkErrorTitle);
        return;
    }
    const QString path = ItemFileNameOf(link.Target());
    const QString full = ResolveFileNameCase(JoinPath(Settings().DatabaseFolder, path));
    // A link is valid only with a file name longer than four characters ending in .kvi in any
    // case, an existing file, and a record number of 1 or more.
    if (path.size() <= 4 || !path.right(4).toLower().endsWith(QStringLiteral(".kvi")) ||
        !QFileInfo(full).isFile() || link.LinkRecordNumber < 1) {
        ShowMessage(QStringLiteral("This inventory file that this link is pointing to is not valid "
                                   "any more. You may want to remove this link."),
                    MsgFlags::Information, LinkErrorTitle);
        return;
    }
    // The item by its RecordId when the row knows it; the stored number otherwise.
    int32_t wanted = link.LinkRecordNumber;
    // If the file won't open or no longer holds the id, the stored number stays.
    if (const int32_t id = ctListQuickLinks->item(r)->data(RowItemId).toInt(); id > 0) {
        ErrorResult o;
        DatabaseFile items = OpenDatabaseFile(full, FileAccess::Read, FileShare::Read,
                                              FileCreation::OpenExisting, o);
        if (items)
            if (const int32_t found = FindRecordById(*items, id); found > 0)
                wanted = found;
    }
    // The category path is the file name before its first dot; a failed selection warns, but the
    // search below still runs.
    if (SelectCategoryPath(path.section(u'.', 0, 0), true) != 0)
        ShowMessage(QStringLiteral("This link is pointing to a sub category that doesn't exist any "
                                   "more. You may want to remove this link."),
                    MsgFlags::Information, LinkErrorTitle);
    // Waits for the category load to finish so ctList1 holds its items before the search.
    while (LoadingCategory)
        QCoreApplication::processEvents();
    ctList1->clearSelection();
    // Items are matched on the record number in column 0; with no match the list is left with
    // nothing selected.
    for (int i = 0; i < ctList1->topLevelItemCount(); ++i)
        if (ctList1->topLevelItem(i)->data(0, Qt::UserRole).toInt() == wanted) {
            ctList1->setCurrentItem(ctList1->topLevelItem(i));
            ctList1->scrollToItem(ctList1->topLevelItem(i));
            break;
        }
    UpdateItemCommands();
}

void frmDatabaseManager::MoveQuickLink(ItemDatabase &links, int32_t r, int32_t d)
{
    // d is -1 for Up and 1 for Down; a move past either end does nothing.
    const int32_t other = r + d;
    if (other < 0 || other >= ctListQuickLinks->count())
        return;
    const int32_t k = QuickLinkRecordOfRow(r), j = QuickLinkRecordOfRow(other);
    const ErrorResult e = links.MoveQuickLink(k, j);
    if (!e.ok()) {
        AccessError(e);
        return;
    }
    // The rows keep their places in the file; their contents trade places.
    QListWidgetItem *a = ctListQuickLinks->item(r), *b = ctListQuickLinks->item(other);
    // a's values are saved first, since they are overwritten before b takes them; RowRecord is not
    // in the list, so each row keeps its record number.
    QListWidgetItem copy(*a);
    for (int role : {int(Qt::DisplayRole), RowKind, RowItemId, RowTarget, RowItemNumber,
                     int(Qt::FontRole), int(Qt::TextAlignmentRole)}) {
        a->setData(role, b->data(role));
        b->setData(role, copy.data(role));
    }
    // The selection follows the moved link.
    ctListQuickLinks->setCurrentRow(other);
}

void frmDatabaseManager::AddQuickLinkDivider(ItemDatabase &links, int32_t r)
{
    const int32_t k = QuickLinkRecordOfRow(r);
    // The dialog comes back after a failed write, until a write succeeds or the user cancels.
    for (;;) {
        frmTextInput input(this);
        input.Setup(QStringLiteral("Quick Link Divider"), 0, QStringLiteral("Divider Text:"),
                    QString(), 0, 1, false, QString(), 150, 0, 0, true, 0);
        input.exec();
        if (input.PRV_Canceled)
            return;
        QuickLinkRecord link;
        link.SetText(input.PRV_ReturnValue.toString().trimmed());
        link.SetTarget(QString());
        link.LinkRecordNumber = QuickLinkDivider;
        int32_t p = k;
        const ErrorResult e = links.InsertQuickLink(p, link);
        if (!e.ok()) {
            AccessError(e);
            continue;
        }
        // The new row goes below the current one with record p + 1, using p as InsertQuickLink
        // left it; later rows are renumbered.
        InsertQuickLinkRow(r + 1, link, p + 1, 0);
        return;
    }
}

void frmDatabaseManager::EditQuickLink(ItemDatabase &links, int32_t r)
{
    const int32_t k = QuickLinkRecordOfRow(r);
    for (;;) {
        QuickLinkRecord link;
        // The record is read again each round, so the dialog shows the file's text; a failed read
        // ends the edit silently.
        if (!links.ReadQuickLink(k, link).ok())
            return;
        frmTextInput input(this);
        input.Setup(QStringLiteral("Edit Quick Link Text"), 7500, QStringLiteral("Text:"),
                    link.Text(), 0, 1, false, QString(), 150, 0, 0, true, 0);
        input.exec();
        if (input.PRV_Canceled)
            return;
        const QString text = input.PRV_ReturnValue.toString().trimmed();
        const ErrorResult e = links.SetQuickLinkText(k, text);
        if (e.ok()) {
            ctListQuickLinks->item(r)->setText(text);
            return;
        }
        // A failed write shows the error and opens the dialog again.
        AccessError(e);
    }
}

void frmDatabaseManager::DeleteQuickLinkRow(ItemDatabase &links, int32_t r)
{
    if (ShowMessage(QStringLiteral("Are you sure that you want to delete this item?    \n"),
                    MsgFlags::YesNo | MsgFlags::Question,
                    QStringLiteral("Delete Quick Link Item")) != MsgResult::Yes)
        return;
    const int32_t k = QuickLinkRecordOfRow(r);
    const ErrorResult e = links.DeleteQuickLink(k);
    if (!e.ok()) {
        ShowMessage(QStringLiteral("The following error has occurred while modifying the quick "
                                   "links: \n\n") +
                        e.ErrorText,
                    MsgFlags::Exclamation, LinkErrorTitleBlank);
        return;
    }
    // Removes the row and renumbers later ones; the selection stays at the same index or moves to
    // the last row, so deleting row 4 of 5 selects row 3.
    RemoveQuickLinkRecordRow(k);
    if (ctListQuickLinks->count() > 0)
        ctListQuickLinks->setCurrentRow(std::min(r, ctListQuickLinks->count() - 1));
}
