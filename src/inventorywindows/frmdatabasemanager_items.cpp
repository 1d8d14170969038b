// The Inventory Manager's item list (columns, rows coloured by price state, command states),
// the Select Item result of the selection mode, and the search with its result list.
#include "core/messagebox.h"
#include "core/pathroutines.h"
#include "core/settings.h"
#include "inventory/fieldvalues.h"
#include "inventory/inventoryfiles.h"
#include "inventory/inventorylists.h"
#include "inventory/inventorywindowstate.h"
#include "inventory/itemtexts.h"
#include "inventorywindows/frmdatabasemanager.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// Captions for file-open errors and for quick-link and search-link errors.
const QString FileErrorTitle = QStringLiteral("File Error");
const QString LinkErrorTitle = QStringLiteral("Quick Link Error");

} // namespace

// Clears the rows as well as resetting columns, captions and widths for the item type. The header
// is hidden when the type has no columns.
void frmDatabaseManager::SetItemListColumns(int32_t itemType)
{
    ctList1->clear();
    const QVector<ItemListColumn> columns = ItemListColumns(itemType);
    ctList1->setColumnCount(int(columns.size()));
    QStringList captions;
    for (const ItemListColumn &c : columns)
        captions.append(c.Caption);
    ctList1->setHeaderLabels(captions);
    for (int i = 0; i < int(columns.size()); ++i) {
        ctList1->setColumnWidth(i, columns[i].Width);
        ctList1->header()->setSectionResizeMode(i, QHeaderView::Interactive);
    }
    ctList1->header()->setVisible(!columns.isEmpty());
}

// A category file that does not exist gives an empty list and no error. A file that exists but
// fails to open returns the error from the open.
ErrorResult frmDatabaseManager::LoadCategoryItems(const QString &path, int32_t itemType)
{
    ctList1->clear();
    ErrorResult r;
    // Reading a category never creates its file.
    DatabaseFile file =
        OpenDatabaseFile(path, FileAccess::Read, FileShare::Read, FileCreation::OpenExisting, r);
    if (!file)
        return QFileInfo::exists(ResolveFileNameCase(path)) ? r : ErrorResult();
    // Only whole records count: a file of 2.5 records' size gives 2.
    const int32_t count = int32_t(file->size() / InventoryRecordSize);
    const QByteArray bytes = file->read(qint64(count) * InventoryRecordSize);
    // On a short read the error is returned, but the whole records that did arrive are still
    // listed.
    if (bytes.size() != qsizetype(count) * InventoryRecordSize)
        r = ErrorResult::badInput(file->errorString());
    const int32_t whole = int32_t(bytes.size() / InventoryRecordSize);
    // Repainting is switched off while the rows are built and added in one batch.
    ctList1->setUpdatesEnabled(false);
    QList<QTreeWidgetItem *> rows;
    rows.reserve(whole);
    for (int32_t i = 0; i < whole; ++i) {
        InventoryRecord record;
        RecordFromBytes(bytes.constData() + qsizetype(i) * InventoryRecordSize, record);
        const ProjectItem item = RecordToProjectItem(record, QString());
        int32_t state = 0;
        // GetItemRowText returns the cells separated by newlines and sets the price state. The
        // state is clamped to 0..3 to pick a colour from PriceStateColors.
        const QStringList cells = GetItemRowText(itemType, item, state).split(u'\n');
        auto *row = new QTreeWidgetItem(cells);
        // Each row stores its 1-based position in the file as its record number, which every item
        // command reads back.
        row->setData(0, Qt::UserRole, i + 1);
        const QBrush brush(PriceStateColors[std::size_t(std::clamp(state, 0, 3))]);
        for (int c = 0; c < cells.size(); ++c)
            row->setBackground(c, brush);
        rows.append(row);
    }
    ctList1->addTopLevelItems(rows);
    ctList1->setUpdatesEnabled(true);
    return r;
}

// A row out of range appends a new row; otherwise the existing row is overwritten, and either way
// the row gets its colour.
void frmDatabaseManager::SetItemListRow(int32_t row, int32_t itemType, const ProjectItem &item)
{
    int32_t state = 0;
    const QStringList cells = GetItemRowText(itemType, item, state).split(u'\n');
    QTreeWidgetItem *target = nullptr;
    if (row < 0 || row >= ctList1->topLevelItemCount()) {
        target = new QTreeWidgetItem(ctList1);
        // Constructing with ctList1 as parent has already added the item, so the count includes
        // it: 7 rows give record 8.
        target->setData(0, Qt::UserRole, ctList1->topLevelItemCount());
    } else {
        target = ctList1->topLevelItem(row);
        target->setData(0, Qt::UserRole, row + 1);
    }
    for (int c = 0; c < cells.size(); ++c) {
        target->setText(c, cells[c]);
        target->setBackground(c, PriceStateColors[std::size_t(std::clamp(state, 0, 3))]);
    }
}

// A current item that is not selected, as after clearSelection, counts as no selection (-1).
int32_t frmDatabaseManager::SelectedItemRow() const
{
    QTreeWidgetItem *current = ctList1->currentItem();
    if (!current || !current->isSelected())
        return -1;
    return ctList1->indexOfTopLevelItem(current);
}

// Row -2 means the selected row is looked up here; any other value is used as the caller passes
// it. In SetupType 1, only cmdSelect is updated.
void frmDatabaseManager::UpdateItemCommands(int32_t row)
{
    if (row == -2)
        row = SelectedItemRow();
    if (SetupType == 1) {
        cmdSelect->setEnabled(row > -1);
        return;
    }
    QTreeWidgetItem *node = Treedb->currentItem();
    const bool groupSelected = ctlistGroups[0]->currentRow() >= 0;
    // Slots 1–7 map to ItemButtons and to actions 41–47; slot 0 is unused. New needs a category
    // node that is not disabled, and commands 5 and 6 also need a group.
    std::array<bool, 8> on{};
    on[1] = node && !NodeDisabled(node);
    on[2] = on[3] = on[4] = on[7] = row > -1;
    on[5] = on[6] = row > -1 && groupSelected;
    for (int i = 1; i <= 7; ++i) {
        // The item commands come with the record editor; until then their buttons stay off.
        const bool enabled = on[std::size_t(i)] && ItemCommandAvailable(i);
        ItemButtons[std::size_t(i)]->setEnabled(enabled);
        m_commands.value(40 + i)->setEnabled(enabled);
    }
}

// Works only in SetupType 1. It reads the selected record straight from the file, stores it with
// the retail cost applied as the edited item, clears PRV_Canceled and accepts the dialog.
void frmDatabaseManager::SelectItem()
{
    const int32_t row = SelectedItemRow();
    if (row < 0 || SetupType != 1)
        return;
    const QString name = GetItemFileName(QString());
    ErrorResult r;
    DatabaseFile file =
        OpenDatabaseFile(JoinPath(Settings().DatabaseFolder, name), FileAccess::Read,
                         FileShare::Read, FileCreation::OpenExisting, r);
    if (!file) {
        ShowMessage(QStringLiteral("The following error occurred while trying to open the  data "
                                   "file '") +
                        name + QStringLiteral("' for use: \n\n") + r.ErrorText,
                    MsgFlags::Exclamation, FileErrorTitle);
        return;
    }
    InventoryRecord record;
    // The row's stored record number, not its index, selects the record to read.
    const int32_t number = ctList1->topLevelItem(row)->data(0, Qt::UserRole).toInt();
    r = ReadInventoryRecord(*file, number, record);
    if (!r.ok()) {
        ShowMessage(QStringLiteral("The following error occurred while trying to read the data "
                                   "file '") +
                        name + QStringLiteral("' for use: \n\n") + r.ErrorText,
                    MsgFlags::Exclamation, FileErrorTitle);
        return;
    }
    EditedProjectItem() = RecordToProjectItem(record, name);
    ApplyRetailCost(EditedProjectItem());
    PRV_Canceled = false;
    accept();
}

// ---- Search ------------------------------------------------------------------------------------

void frmDatabaseManager::ShowSearchResultCount(int32_t count)
{
    // Singular wording only for exactly one record.
    lblSearchResults->setText(count == 1
                                  ? QStringLiteral("1 Record found")
                                  : QString::number(count) + QStringLiteral(" Records found"));
}

// Button 4 is Start or Stop Search. While a search runs it stays enabled so it can stop it;
// otherwise it needs non-blank search text.
void frmDatabaseManager::UpdateSearchCommands()
{
    QAction *start = SearchButtons[4];
    if (Searching) {
        start->setEnabled(true);
        start->setIcon(style()->standardIcon(QStyle::SP_BrowserStop));
        start->setToolTip(QStringLiteral("Stop Search"));
        start->setText(QStringLiteral("Stop Search"));
    } else {
        start->setEnabled(!txtSearch->text().trimmed().isEmpty());
        start->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        start->setToolTip(QStringLiteral("Start Search"));
        start->setText(QStringLiteral("Start Search"));
    }
    const bool selected =
        ctListSearch->currentRow() >= 0 && !ctListSearch->selectedItems().isEmpty();
    const bool group = ctlistGroups[0]->currentRow() >= 0;
    SearchButtons[1]->setEnabled(selected && !Searching);
    SearchButtons[2]->setEnabled(selected && group && !Searching);
    SearchButtons[3]->setEnabled(selected && group && !Searching);
    // Actions 61–64 follow the enabled state of buttons 1–4, and action 64 takes the Start or Stop
    // text.
    for (int i = 1; i <= 4; ++i)
        m_commands.value(60 + i)->setEnabled(SearchButtons[std::size_t(i)]->isEnabled());
    m_commands.value(64)->setText(start->toolTip());
}

void frmDatabaseManager::SearchButton(int32_t n)
{
    // Numbers 1–3 jump to the selected result; 2 and 3 then run item command 5 or 6 on it.
    if (n < 1 || n > 4 || !SearchButtons[std::size_t(n)]->isEnabled())
        return;
    if (n == 4) {
        if (Searching) {
            // Only a flag is set here: the running loop sees it after its current slice.
            StopSearch = true;
            return;
        }
        QApplication::setOverrideCursor(Qt::BusyCursor);
        Searching = true;
        StopSearch = false;
        // Both frames are disabled for the whole search and enabled again before the result count
        // is shown.
        picframe[0]->setEnabled(false);
        picframe[1]->setEnabled(false);
        UpdateSearchCommands();
        const int32_t hits = SearchInventoryFiles(txtSearch->text());
        ShowSearchResultCount(hits);
        Searching = false;
        StopSearch = false;
        picframe[0]->setEnabled(true);
        picframe[1]->setEnabled(true);
        UpdateSearchCommands();
        QApplication::restoreOverrideCursor();
        // A close requested during the search is carried out here. If PRV_Canceled is set, the
        // dialog is rejected and the no-results message is skipped.
        if (m_closePending) {
            m_closePending = false;
            if (PRV_Canceled) {
                reject();
                return;
            }
        }
        if (hits == 0)
            ShowMessage(QStringLiteral("No matching records were found."), MsgFlags::Information,
                        QStringLiteral("Search Results"));
        return;
    }
    GoToSearchResult();
    if (n == 2 || n == 3)
        ItemButton(n + 3);
}

int32_t frmDatabaseManager::SearchInventoryFiles(const QString &text)
{
    // Results are rebuilt from scratch, with SearchLinks index i matching list row i.
    SearchLinks.clear();
    ctListSearch->clear();
    int32_t hits = 0;
    InventoryFileSearch search(Settings().DatabaseFolder, text);
    QVector<SearchHit> found;
    bool more = true;
    while (more && !StopSearch) {
        found.clear();
        // The slice is at least 1, so a SearchSlice of zero or less still makes progress.
        more = search.Step(std::max<int32_t>(1, SearchSlice), found);
        for (const SearchHit &hit : found) {
            SearchLinks.append(hit.Link);
            ctListSearch->addItem(hit.Text);
        }
        // The running count is shown between slices and returned once no slice is left or
        // StopSearch is set.
        hits += int32_t(found.size());
        if (more) {
            ShowSearchResultCount(hits);
            // Stop Search and closing the window reach the search here; every other command
            // is turned away while Searching is set.
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
    }
    return hits;
}

void frmDatabaseManager::GoToSearchResult()
{
    const int32_t row = ctListSearch->currentRow();
    // The selected row indexes SearchLinks directly, so both must stay aligned.
    if (row < 0 || row >= SearchLinks.size())
        return;
    const SearchLink link = SearchLinks.at(row);
    const QString f = ItemFileNameOf(link.FileName);
    const QString path = ResolveFileNameCase(JoinPath(Settings().DatabaseFolder, f));
    // The link must name a .kvi file longer than four characters that exists as a file, with a
    // record number of at least 1.
    if (f.size() <= 4 || !f.right(4).toLower().endsWith(QStringLiteral(".kvi")) ||
        !QFileInfo(path).isFile() || link.RecordNumber < 1) {
        ShowMessage(QStringLiteral("This inventory file that this link is pointing to is not valid "
                                   "any more. You may want to remove this link."),
                    MsgFlags::Information, LinkErrorTitle);
        return;
    }
    // A nonzero result warns about the subcategory but still goes on to look for the record.
    if (SelectCategoryPath(f, true) != 0)
        ShowMessage(QStringLiteral("This link is pointing to a sub category that doesn't exist any "
                                   "more. You may want to remove this link."),
                    MsgFlags::Information, LinkErrorTitle);
    // The category load must finish before the rows are searched for the record.
    while (LoadingCategory)
        QCoreApplication::processEvents();
    ctList1->clearSelection();
    // Rows are matched by their stored record number, not by row index.
    for (int i = 0; i < ctList1->topLevelItemCount(); ++i)
        if (ctList1->topLevelItem(i)->data(0, Qt::UserRole).toInt() == link.RecordNumber) {
            ctList1->setCurrentItem(ctList1->topLevelItem(i));
            ctList1->scrollToItem(ctList1->topLevelItem(i));
            break;
        }
    UpdateItemCommands();
}

// Returns the 1-based index of the first link at or after `start` (clamped to 1) whose file
// matches after trimming, ignoring case. A recordNumber of 0 or less matches any record. Returns 0
// when none is found, and `result` is always cleared.
int32_t frmDatabaseManager::FindSearchLink(int32_t start, const QString &fileName,
                                           int32_t recordNumber, ErrorResult &result) const
{
    result = ErrorResult();
    const QString wanted = fileName.trimmed().toUpper();
    for (int32_t i = std::max(start, 1); i <= int32_t(SearchLinks.size()); ++i) {
        const SearchLink &link = SearchLinks.at(i - 1);
        if (link.FileName.trimmed().toUpper() == wanted &&
            (recordNumber <= 0 || link.RecordNumber == recordNumber))
            return i;
    }
    return 0;
}

ErrorResult frmDatabaseManager::RemoveSearchLink(int32_t n)
{
    // `n` is 1-based, as FindSearchLink returns; 0 or past the end is refused.
    if (n <= 0 || n > int32_t(SearchLinks.size()))
        return ErrorResult::badInput(QStringLiteral("Invalid record number."));
    SearchLinks.removeAt(n - 1);
    return {};
}
