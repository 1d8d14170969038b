// The Inventory Manager's groups panel: the group list, the selected group's main and additional
// items, dragging items of the item list onto a group, and the three group tool bars' commands.
#include "core/inputdialogs.h"
#include "core/messagebox.h"
#include "core/pathroutines.h"
#include "core/settings.h"
#include "inventory/fieldvalues.h"
#include "inventory/inventoryfiles.h"
#include "inventory/inventorygroups.h"
#include "inventory/itemdatabase.h"
#include "inventory/itemtexts.h"
#include "inventory/projectinventory.h"
#include "inventorywindows/frmdatabasemanager.h"
#include "inventorywindows/groupitemlist.h"
#include "platform/helper/klvdll.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

namespace {

// The drag format of an item of the item list; its payload is the item file's name, a newline,
// then the record number, as built by CreateItemDragData and split again by GroupListEvent on a
// drop.
const QString ItemMimeType = QStringLiteral("application/x-kelvane-inventory-item");
const QString GroupTitle = QStringLiteral("Inventory Group");
const QString GroupNameTitle = QStringLiteral("Inventory Group Name");
// The title of the one message GroupButton shows at its end for the text its commands left in
// `pending`.
const QString PendingTitle = QStringLiteral("Inventory Groups Error");

// Routes a widget's events to a function (the window's own filter serves other widgets).
class FunctionFilter : public QObject
{
public:
    // The window is the parent, so the filter lives as long as the window; `f` decides what
    // happens to each event the switch below lets through.
    FunctionFilter(QObject *parent, std::function<bool(QObject *, QEvent *)> f)
        : QObject(parent), m_f(std::move(f))
    {
    }
    // The return value is the function's own: true stops the event before the watched widget sees
    // it, false lets the widget handle it as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the pointer and drop events are the panel's; others (such as those of the
        // window's teardown) pass untouched.
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            return m_f(watched, event);
        default:
            return false;
        }
    }

private:
    std::function<bool(QObject *, QEvent *)> m_f;
};

// Compares each row's text with the trimmed `text`, ignoring case, so "  kitchen " finds a row
// "Kitchen"; the rows' own texts are not trimmed. The -1 for no match is passed straight to
// setCurrentRow, which then leaves no current row.
int32_t FindListRow(QListWidget *list, const QString &text)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().compare(text.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

// Trims the name and adds the extension only, with no folder: " Deck " gives "Deck.dbg".
QString frmDatabaseManager::GroupFileName(const QString &name)
{
    return name.trimmed() + QStringLiteral(".dbg");
}

QString frmDatabaseManager::SelectedGroupName() const
{
    // The chosen row: the list's focus alone can move its current row without choosing one.
    const QList<QListWidgetItem *> chosen = ctlistGroups[0]->selectedItems();
    return chosen.isEmpty() ? QString() : chosen.first()->text();
}

// Needs the group lists, the main item box and label, the item list and every GroupButtons action
// to exist already, since each is used here without a check; the panel ends empty with its
// commands set for no selected group.
void frmDatabaseManager::BuildGroupsPanel()
{
    ctlistGroups[0]->setObjectName(QStringLiteral("ctlistGroups0"));
    ctlistGroups[1]->setObjectName(QStringLiteral("ctlistGroups1"));
    ctlistGroups[0]->setSelectionMode(QAbstractItemView::SingleSelection);
    // Several additional items can be selected at once, so the quantity and delete commands can
    // work on all of them together.
    ctlistGroups[1]->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ctlistGroups[1]->setItemDelegate(new GroupItemsDelegate(ctlistGroups[1]));
    ctlistGroups[1]->setUniformItemSizes(true);
    // The column header is inserted just above the additional items only when their parent's
    // layout is a QVBoxLayout; with any other layout the list has no header.
    if (auto *column = qobject_cast<QVBoxLayout *>(ctlistGroups[1]->parentWidget()->layout()))
        column->insertWidget(column->indexOf(ctlistGroups[1]),
                             MakeGroupItemsHeader(ctlistGroups[1]->parentWidget()));
    lblMainInventoryText->setObjectName(QStringLiteral("lblMainInventoryText"));
    picMainInventory->setObjectName(QStringLiteral("picMainInventory"));

    // Any change of the chosen group rereads that group's file and rebuilds the whole panel.
    connect(ctlistGroups[0], &QListWidget::itemSelectionChanged, this, [this] { GroupSelected(); });
    connect(ctlistGroups[1], &QListWidget::itemSelectionChanged, this,
            [this] { UpdateAdditionalItemCommands(); });
    // The current row is followed as well because buttons 2 and 3 of the additional items depend
    // on it, and it can move without the selection changing.
    connect(ctlistGroups[1], &QListWidget::currentRowChanged, this,
            [this] { UpdateAdditionalItemCommands(); });
    // A double click runs its command after the list's own event has returned.
    connect(ctlistGroups[0], &QListWidget::itemDoubleClicked, this, [this] {
        // The enabled state is checked when the queued call runs, not at the click, so a button
        // disabled in between is not run.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (GroupButtons[0][2]->isEnabled())
                    GroupButton(0, 2);
            },
            Qt::QueuedConnection);
    });
    connect(ctlistGroups[1], &QListWidget::itemDoubleClicked, this, [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (GroupButtons[2][2]->isEnabled())
                    GroupButton(2, 2);
            },
            Qt::QueuedConnection);
    });

    // Drops on the main item box (its label passes them up) and on the additional items.
    picMainInventory->setAcceptDrops(true);
    // Drops arrive at the list's viewport, which is where the filter is installed, so both the
    // list and its viewport must accept them.
    ctlistGroups[1]->setAcceptDrops(true);
    ctlistGroups[1]->viewport()->setAcceptDrops(true);
    // One filter serves four widgets; GroupListEvent tells them apart by the `watched` object.
    auto *filter = new FunctionFilter(
        this, [this](QObject *watched, QEvent *event) { return GroupListEvent(watched, event); });
    for (QObject *o : {static_cast<QObject *>(picMainInventory),
                       static_cast<QObject *>(ctlistGroups[1]->viewport()),
                       static_cast<QObject *>(ctlistGroups[0]->viewport()),
                       static_cast<QObject *>(ctList1->viewport())})
        o->installEventFilter(filter);

    // Only the New button is enabled unconditionally; the other group buttons follow the selection
    // through UpdateGroupCommands.
    GroupButtons[0][1]->setEnabled(true);
    ShowInventoryGroup({});
    UpdateGroupCommands();
    UpdateMainItemCommands();
    UpdateAdditionalItemCommands();
}

// The return value is the filter's: true keeps the event from the widget, false passes it on.
bool frmDatabaseManager::GroupListEvent(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool mainTarget = watched == picMainInventory;
    const bool extraTarget = watched == ctlistGroups[1]->viewport();
    if (mainTarget || extraTarget) {
        if (type == QEvent::DragEnter || type == QEvent::DragMove) {
            // QDragEnterEvent and QDragMoveEvent both derive from QDropEvent, so this cast fits
            // both event types.
            auto *drag = static_cast<QDropEvent *>(event);
            // The pointer shows whether the item can go here.
            if (drag->mimeData() && drag->mimeData()->hasFormat(ItemMimeType) &&
                !SelectedGroupName().isEmpty())
                drag->acceptProposedAction();
            else
                drag->ignore();
            // Consumed whether accepted or ignored, so the widget's own drag handling never runs
            // on these two targets.
            return true;
        }
        if (type == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            // A drop in any other format is swallowed without any change.
            if (!drop->mimeData() || !drop->mimeData()->hasFormat(ItemMimeType))
                return true;
            drop->acceptProposedAction();
            // A payload "name\n12" splits into the file "name" and record 12; any other number of
            // parts (for example a name holding a newline) is dropped without effect, and a
            // non-numeric record becomes 0.
            const QStringList parts =
                QString::fromUtf8(drop->mimeData()->data(ItemMimeType)).split(u'\n');
            if (parts.size() == 2)
                DropItemOnGroup(mainTarget, parts.at(0), parts.at(1).toInt());
            return true;
        }
    }
    // The update is queued and false is returned so the list still handles the press and moves its
    // selection before the commands are recomputed.
    if ((watched == ctlistGroups[0]->viewport() || extraTarget) &&
        type == QEvent::MouseButtonPress) {
        // After the press has moved the selection.
        QMetaObject::invokeMethod(
            this,
            [this] {
                UpdateItemCommands();
                UpdateGroupCommands();
                UpdateMainItemCommands();
                UpdateAdditionalItemCommands();
                UpdateSearchCommands();
            },
            Qt::QueuedConnection);
        return false;
    }
    const bool mouseEvent = type == QEvent::MouseButtonPress ||
                            type == QEvent::MouseButtonRelease || type == QEvent::MouseMove;
    // Item drags start only in mode 0, the Inventory Manager; the selection mode never arms one.
    if (watched == ctList1->viewport() && SetupType == 0 && mouseEvent) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            // A drag starts only from an item and while a group is selected.
            m_itemDragArmed = ctList1->itemAt(mouse->position().toPoint()) != nullptr &&
                              !SelectedGroupName().isEmpty();
            m_itemDragStart = mouse->position().toPoint();
        } else if (type == QEvent::MouseButtonRelease) {
            m_itemDragArmed = false;
        } else if (type == QEvent::MouseMove && m_itemDragArmed &&
                   (mouse->buttons() & Qt::LeftButton) &&
                   (mouse->position().toPoint() - m_itemDragStart).manhattanLength() >=
                       QApplication::startDragDistance()) {
            // Disarmed before the drag so a single press can start only one drag.
            m_itemDragArmed = false;
            QMimeData *data = CreateItemDragData();
            if (!data)
                return false;
            // exec blocks until the drop is finished and offers only the copy action; the drag
            // takes the mime data over.
            auto *drag = new QDrag(ctList1);
            drag->setMimeData(data);
            drag->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(24, 24));
            drag->exec(Qt::CopyAction);
            // The move is consumed so the item list does not also treat it as a selection drag.
            return true;
        }
    }
    return false;
}

// The record number is the selected row plus one, so row 0 gives record 1; the file name is what
// GetItemFileName returns for an empty path.
QMimeData *frmDatabaseManager::CreateItemDragData() const
{
    const int32_t row = SelectedItemRow();
    if (row < 0)
        return nullptr;
    auto *data = new QMimeData;
    data->setData(ItemMimeType,
                  (GetItemFileName(QString()) + u'\n' + QString::number(row + 1)).toUtf8());
    return data;
}

void frmDatabaseManager::FillGroupList()
{
    // The names come from ListInventoryGroups; the overload below skips element 0.
    FillGroupList(ListInventoryGroups(QString(), true, 0));
}

void frmDatabaseManager::FillGroupList(const QStringList &names)
{
    {
        // Signals are blocked so clearing and refilling do not run GroupSelected once per change;
        // it runs exactly once after the block ends.
        const QSignalBlocker quiet(ctlistGroups[0]);
        ctlistGroups[0]->clear();
        for (qsizetype i = 1; i < names.size(); ++i)
            ctlistGroups[0]->addItem(names.at(i));
        // No current row means no selected group, so the GroupSelected call below shows an empty
        // panel.
        ctlistGroups[0]->setCurrentRow(-1);
    }
    GroupSelected();
}

// Rereads the selected group's file on each call and refreshes every command set that depends on
// the selection.
void frmDatabaseManager::GroupSelected()
{
    QVector<ProjectItem> items;
    const QString name = SelectedGroupName();
    if (!name.isEmpty()) {
        // What the read delivered is shown: nothing for a file that cannot be read.
        ReadInventoryGroupFile(InventoryGroupPath(name), items);
    }
    ShowInventoryGroup(items);
    UpdateItemCommands();
    UpdateGroupCommands();
    UpdateMainItemCommands();
    UpdateAdditionalItemCommands();
    UpdateSearchCommands();
}

void frmDatabaseManager::ShowInventoryGroup(const QVector<ProjectItem> &items)
{
    // Fills the main item label, the additional items list and their total label from `items`,
    // using DescribeSearchResult to produce each row's text.
    ShowGroupItemRows(items, DescribeSearchResult, lblMainInventoryText, ctlistGroups[1],
                      lblTotalAdditionalItems);
}

// Buttons 2 to 4 follow the selection and button 1 keeps its state; menu commands 71 to 74 copy
// buttons 1 to 4, and 80 and 90 follow the selection.
void frmDatabaseManager::UpdateGroupCommands()
{
    const bool selected = !SelectedGroupName().isEmpty();
    for (int n = 2; n <= 4; ++n)
        GroupButtons[0][std::size_t(n)]->setEnabled(selected);
    for (int n = 1; n <= 4; ++n)
        m_commands.value(70 + n)->setEnabled(GroupButtons[0][std::size_t(n)]->isEnabled());
    m_commands.value(80)->setEnabled(selected);
    m_commands.value(90)->setEnabled(selected);
}

void frmDatabaseManager::UpdateMainItemCommands()
{
    // The main item commands are on only while the label shows an item, meaning it is neither
    // blank nor the MainInventoryNotSelected text.
    const QString text = lblMainInventoryText->text().trimmed();
    const bool on = !text.isEmpty() && text != MainInventoryNotSelected;
    GroupButtons[1][1]->setEnabled(on);
    GroupButtons[1][2]->setEnabled(on);
    m_commands.value(81)->setEnabled(on);
    m_commands.value(82)->setEnabled(on);
    // The box turns pale yellow while a group is selected and white otherwise.
    QPalette p = picMainInventory->palette();
    p.setColor(QPalette::Window,
               SelectedGroupName().isEmpty() ? QColor(255, 255, 255) : QColor(255, 255, 230));
    picMainInventory->setPalette(p);
}

// Go to (button 1) needs exactly one selected row; buttons 2 and 3 need a current row; menu
// commands 91 to 93 copy the three buttons, and the list itself is disabled without a group.
void frmDatabaseManager::UpdateAdditionalItemCommands()
{
    const bool group = !SelectedGroupName().isEmpty();
    const bool current = group && ctlistGroups[1]->currentRow() >= 0;
    GroupButtons[2][1]->setEnabled(group && ctlistGroups[1]->selectedItems().size() == 1);
    GroupButtons[2][2]->setEnabled(current);
    GroupButtons[2][3]->setEnabled(current);
    for (int n = 1; n <= 3; ++n)
        m_commands.value(90 + n)->setEnabled(GroupButtons[2][std::size_t(n)]->isEnabled());
    lblTotalAdditionalItems->setEnabled(group);
    ctlistGroups[1]->setEnabled(group);
}

// Works the same way as dropping the item list's selected item on the main item box: row r becomes
// record r + 1.
void frmDatabaseManager::MainInventoryDragDrop()
{
    const int32_t row = SelectedItemRow();
    if (row >= 0)
        DropItemOnGroup(true, GetItemFileName(QString()), row + 1);
}

void frmDatabaseManager::AdditionalItemsDragDrop()
{
    const int32_t row = SelectedItemRow();
    if (row >= 0)
        DropItemOnGroup(false, GetItemFileName(QString()), row + 1);
}

// Loads the dropped record, reads the group from its file, changes it, shows the result and writes
// it back; a failed load or read quietly stops the drop.
void frmDatabaseManager::DropItemOnGroup(bool main, const QString &fileName, int32_t recordNumber)
{
    const QString name = SelectedGroupName();
    if (SetupType != 0 || name.isEmpty())
        return;
    // Kept so the additional items' current row can be restored after the list is rebuilt; AddItem
    // receives a copy by reference and can move it.
    const int32_t keptRow = ctlistGroups[1]->currentRow();
    ProjectItem item;
    InventoryRecord record;
    if (!LoadDatabaseRecord(fileName, recordNumber, item, record).ok())
        return;
    InventoryGroup group(name);
    if (!group.Read().ok())
        return;
    int32_t currentRow = keptRow;
    if (main) {
        // Replacing an existing main item needs a Yes; a group without one gets the item without
        // being asked.
        if (group.HasMainItem() &&
            ShowMessage(QStringLiteral("Would you like to change the main inventory item?"),
                        MsgFlags::YesNo | MsgFlags::Question,
                        QStringLiteral("Main Inventory Item")) != MsgResult::Yes)
            return;
        group.SetMainItem(item);
    } else if (const ErrorResult r = group.AddItem(item, currentRow); !r.ok()) {
        ShowMessage(r.ErrorText, MsgFlags::Information,
                    QStringLiteral("Additional Inventory Items"));
        return;
    }
    // The change is shown before the write; if the write then fails, GroupSelected reloads the
    // file's content.
    ShowInventoryGroup(group.Items);
    if (const ErrorResult r = group.Write(); !r.ok()) {
        // The panel goes back to what the file holds, so it never shows an unsaved change.
        ShowMessage(r.ErrorText, MsgFlags::Exclamation, GroupTitle);
        GroupSelected();
        return;
    }
    // The row is restored only when it still exists in the rebuilt list.
    if (currentRow >= 0 && currentRow < ctlistGroups[1]->count())
        ctlistGroups[1]->setCurrentRow(currentRow);
    UpdateMainItemCommands();
    UpdateAdditionalItemCommands();
}

QString frmDatabaseManager::AskGroupName(const QString &caption, const QString &label,
                                         const QString &initial, bool &cancelled)
{
    // The name may contain neither a character forbidden in category names nor one of the
    // file-name characters appended here; the answer is returned trimmed, with `cancelled`
    // reporting a cancel.
    frmTextInput input(this);
    input.Setup(caption, 0, label, initial, 0, 1, true,
                GETCATEGORYNAMEINVALIDCHARACTERS() + QStringLiteral("/\\:*?\"<>|"), 100, 0, 0, true,
                0);
    input.exec();
    cancelled = input.PRV_Canceled;
    return input.PRV_ReturnValue.toString().trimmed();
}

// Only enabled buttons 1 to 4 run, plus bar 2 with -2; nothing runs during a search or in the
// selection mode. The text that the commands leave in `pending` is shown once, before the commands
// are refreshed.
void frmDatabaseManager::GroupButton(int32_t bar, int32_t n)
{
    if (Searching || SetupType != 0 || bar < 0 || bar > 2)
        return;
    if (n >= 1) {
        // Numbers above 4 have no button and are ignored.
        QAction *button = n <= 4 ? GroupButtons[std::size_t(bar)][std::size_t(n)] : nullptr;
        if (!button || !button->isEnabled())
            return;
    } else if (!(bar == 2 && n == -2)) {
        return;
    }
    QString pending;
    if (bar == 0) {
        switch (n) {
        case 1:
            NewGroup();
            break;
        case 2:
            RenameGroup(pending);
            break;
        case 3:
            DuplicateGroup();
            break;
        case 4:
            DeleteGroup(pending);
            break;
        default:
            break;
        }
    } else {
        // Bars 1 and 2 reread the group from its file before every command, so they act on what
        // the file holds, not on what the panel shows.
        const QString name = SelectedGroupName();
        const int32_t row = ctlistGroups[1]->currentRow();
        if (name.isEmpty() || (bar == 2 && row < 0))
            return;
        InventoryGroup group(name);
        if (const ErrorResult r = group.Read(); !r.ok()) {
            pending = r.ErrorText;
        } else if (bar == 1 && n == 1) {
            // Items[1] is the main item; row r of the additional items list is Items[r + 2].
            GoToGroupItem(group.Items.at(1), pending);
        } else if (bar == 1 && n == 2) {
            if (ShowMessage(QStringLiteral("Do you wish to delete the main inventory item?"),
                            MsgFlags::YesNo | MsgFlags::Question,
                            QStringLiteral("Delete Main Inventory")) == MsgResult::Yes) {
                group.ClearMainItem();
                WriteGroupAfterChange(group, pending);
                // The additional items' current row is restored when it is still in range after
                // the rebuild.
                if (row >= 0 && row < ctlistGroups[1]->count())
                    ctlistGroups[1]->setCurrentRow(row);
            }
        } else if (bar == 2 && n == 1) {
            // A row with no matching element in the group read from the file does nothing.
            if (row + 2 < group.Items.size())
                GoToGroupItem(group.Items.at(row + 2), pending);
        } else if (bar == 2 && n == 2) {
            ChangeGroupQuantity(group, pending);
        } else if (bar == 2) {
            DeleteGroupItems(group, n == -2, pending);
        }
    }
    if (!pending.isEmpty())
        ShowMessage(pending, MsgFlags::Information, PendingTitle);
    UpdateGroupCommands();
    UpdateMainItemCommands();
    UpdateAdditionalItemCommands();
}

// Shows the changed group first; if the write fails, the error is kept for the caller and the
// panel is reloaded from the file.
void frmDatabaseManager::WriteGroupAfterChange(const InventoryGroup &group, QString &pending)
{
    ShowInventoryGroup(group.Items);
    if (const ErrorResult r = group.Write(); !r.ok()) {
        pending = r.ErrorText;
        // Show what the file still holds rather than the change that was not saved.
        GroupSelected();
    }
}

// Asks for a new group's name until `make` takes one or the user cancels, then chooses the new
// group. Each ask starts empty: a refused name is not offered again.
void frmDatabaseManager::MakeNamedGroup(const QString &caption, const QString &label,
                                        const QString &nameTitle,
                                        const std::function<ErrorResult(const QString &)> &make)
{
    for (;;) {
        bool cancelled = false;
        const QString name = AskGroupName(caption, label, QString(), cancelled);
        if (cancelled)
            return;
        // The name rules are checked before `make`; a refused name is reported under `nameTitle`,
        // and the loop asks again.
        if (const ErrorResult r = InventoryGroup::CheckNewName(name); !r.ok()) {
            ShowMessage(r.ErrorText, MsgFlags::Information, nameTitle);
            continue;
        }
        if (const ErrorResult r = make(name); !r.ok()) {
            ShowMessage(r.ErrorText, MsgFlags::Information, GroupTitle);
            continue;
        }
        // The list is reloaded and the new name chosen in it; in single selection, setting the
        // current row also selects it, so GroupSelected runs.
        FillGroupList();
        ctlistGroups[0]->setCurrentRow(FindListRow(ctlistGroups[0], name));
        return;
    }
}

void frmDatabaseManager::NewGroup()
{
    // Create receives each name that has passed CheckNewName; its failures are reported under
    // GroupTitle and the name is asked for again.
    MakeNamedGroup(QStringLiteral("New Inventory Group"), QStringLiteral("Group Name:"), GroupTitle,
                   &InventoryGroup::Create);
}

// Asks for a new name until a rename succeeds or the user cancels; cancelling after a failure
// leaves that failure's text in `pending` for GroupButton to show.
void frmDatabaseManager::RenameGroup(QString &pending)
{
    const QString oldName = SelectedGroupName();
    const int32_t oldRow = ctlistGroups[0]->currentRow();
    if (oldName.isEmpty())
        return;
    // Each ask starts from the group's own name, never from a name just refused.
    for (;;) {
        bool cancelled = false;
        const QString name = AskGroupName(QStringLiteral("ChangeInventory Group Name"),
                                          QStringLiteral("Group Name:"), oldName, cancelled);
        if (cancelled)
            break;
        if (const ErrorResult r = InventoryGroup::CheckNewName(name); !r.ok()) {
            ShowMessage(r.ErrorText, MsgFlags::Information, GroupNameTitle);
            continue;
        }
        const ErrorResult r = InventoryGroup(oldName).RenameTo(name);
        // An earlier failed attempt no longer matters once one succeeds.
        pending = r.ErrorText;
        if (r.ok())
            break;
    }
    // The list is reloaded whether or not the rename happened, and the same row index is chosen,
    // clamped to the last row: row 4 with 3 rows left becomes row 2.
    FillGroupList();
    const int32_t count = ctlistGroups[0]->count();
    if (count > 0)
        ctlistGroups[0]->setCurrentRow(std::min(oldRow, count - 1));
}

void frmDatabaseManager::DuplicateGroup()
{
    const QString source = SelectedGroupName();
    if (source.isEmpty())
        return;
    // The lambda holds `source` by reference, which is valid because MakeNamedGroup finishes
    // before this function returns.
    MakeNamedGroup(QStringLiteral("Duplicate Inventory Group"), QStringLiteral("New Group Name:"),
                   GroupNameTitle,
                   [&source](const QString &name) { return InventoryGroup(source).CopyTo(name); });
}

void frmDatabaseManager::DeleteGroup(QString &pending)
{
    const QString name = SelectedGroupName();
    const int32_t row = ctlistGroups[0]->currentRow();
    if (name.isEmpty())
        return;
    if (ShowMessage(QStringLiteral("Delete The Inventory Group '") + name + QStringLiteral("'?"),
                    MsgFlags::YesNo | MsgFlags::Question,
                    QStringLiteral("Delete Item")) != MsgResult::Yes)
        return;
    // A failed remove is kept in `pending`, and the list is reloaded regardless.
    if (const ErrorResult r = InventoryGroup(name).Remove(); !r.ok())
        pending = r.ErrorText;
    FillGroupList();
    // The same index is chosen again, clamped: deleting row 5 of 6 leaves 5 rows, so row 4, the
    // new last row, is chosen.
    const int32_t count = ctlistGroups[0]->count();
    if (count > 0)
        ctlistGroups[0]->setCurrentRow(std::min(row, count - 1));
}

// Opens the item's category in the item list and selects the item's row, found by its record id;
// every failure is either shown at once or left in `pending`.
void frmDatabaseManager::GoToGroupItem(const ProjectItem &item, QString &pending)
{
    // The stored file name is trimmed and looked up in the Database folder, with its case matched
    // to the file that exists there.
    const QString f = FixedText(item.DataFileName).trimmed();
    const QString path = ResolveFileNameCase(JoinPath(Settings().DatabaseFolder, f));
    // Only a bare item file of the Database folder is followed.
    if (f.isEmpty() || !IsBareItemFileName(f) || !QFileInfo(path).isFile()) {
        ShowMessage(QStringLiteral("This inventory file that this link is pointing to is not "
                                   "valid any more. You may want to remove this link."),
                    MsgFlags::Information, QStringLiteral("Quick Link Error"));
        return;
    }
    // Choosing the category loads its items before this returns.
    if (SelectCategoryPath(f, true) != 0) {
        pending = QStringLiteral("This link is pointing to a sub category that doesn't exist any "
                                 "more. You may want to remove this link.");
        return;
    }
    ErrorResult r;
    // The file is opened only to find the record whose id matches; the position FindRecordById
    // gives counts from 1, so position k is row k - 1.
    DatabaseFile file =
        OpenDatabaseFile(path, FileAccess::Read, FileShare::Read, FileCreation::OpenExisting, r);
    if (!file) {
        pending = QStringLiteral("The following error occurred while trying to open the data "
                                 "file for use: \r\n\r\n") +
                  r.ErrorText;
        return;
    }
    const int32_t k = FindRecordById(*file, item.RecordId);
    ctList1->clearSelection();
    // A position outside the list leaves nothing selected, since the selection was cleared just
    // above.
    if (k >= 1 && k <= ctList1->topLevelItemCount()) {
        QTreeWidgetItem *row = ctList1->topLevelItem(k - 1);
        ctList1->setCurrentItem(row);
        ctList1->scrollToItem(row);
    }
    UpdateItemCommands();
}

// Sets a new quantity on the selected additional items, or on the current row when none is
// selected; a quantity of 0 becomes a delete instead.
void frmDatabaseManager::ChangeGroupQuantity(InventoryGroup &group, QString &pending)
{
    const int32_t row = ctlistGroups[1]->currentRow();
    if (row < 0 || row + 2 >= group.Items.size())
        return;
    const int32_t current = group.Items.at(row + 2).Quantity;
    frmNumberInput input(this);
    input.Setup(QStringLiteral("New Quantity"), 2700, 2700, QStringLiteral(" Enter New Quantity:"),
                current, 1, true, 5, 0, 0, false, 2);
    input.exec();
    if (input.PRV_Canceled)
        return;
    // The entered value is truncated to an integer.
    const int32_t value = int32_t(input.NumericValue());
    // An unchanged quantity writes nothing.
    if (value == current)
        return;
    // Zero is handed to the delete with the zero-quantity question, so the user still has to
    // confirm.
    if (value == 0) {
        DeleteGroupItems(group, true, pending);
        return;
    }
    QList<int32_t> changed;
    for (QListWidgetItem *selected : ctlistGroups[1]->selectedItems())
        changed.append(ctlistGroups[1]->row(selected));
    if (changed.isEmpty())
        changed.append(row);
    group.SetQuantity(changed, value);
    WriteGroupAfterChange(group, pending);
    // NoUpdate moves the current row without touching the selection, and the changed rows that
    // still exist are then selected again.
    if (row < ctlistGroups[1]->count())
        ctlistGroups[1]->setCurrentRow(row, QItemSelectionModel::NoUpdate);
    for (int32_t r : std::as_const(changed))
        if (r < ctlistGroups[1]->count())
            ctlistGroups[1]->item(r)->setSelected(true);
}

// Removes the selected additional items, or the current row when none is selected, after asking
// for confirmation; `zeroQuantity` only changes the wording of the question.
void frmDatabaseManager::DeleteGroupItems(InventoryGroup &group, bool zeroQuantity,
                                          QString &pending)
{
    const QString question =
        zeroQuantity ? QStringLiteral("Entering a value of zero will cause the selected items to "
                                      "be deleted. Do you wish to delete the selected items?")
                     : QStringLiteral("Do you wish to delete the selected items?");
    if (ShowMessage(question, MsgFlags::YesNo | MsgFlags::Question,
                    QStringLiteral("Delete Items")) != MsgResult::Yes)
        return;
    const int32_t row = ctlistGroups[1]->currentRow();
    QList<int32_t> marked;
    for (QListWidgetItem *selected : ctlistGroups[1]->selectedItems())
        marked.append(ctlistGroups[1]->row(selected));
    if (marked.isEmpty() && row >= 0)
        marked.append(row);
    // When no row is removed, nothing is written and the panel stays as it was.
    if (group.RemoveRows(marked) <= 0)
        return;
    WriteGroupAfterChange(group, pending);
    // The old current row is chosen again, clamped to the last remaining row.
    const int32_t count = ctlistGroups[1]->count();
    if (count > 0)
        ctlistGroups[1]->setCurrentRow(std::min(row, count - 1));
}
