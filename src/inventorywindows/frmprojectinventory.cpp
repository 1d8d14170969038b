// The Project Inventory window: the project-level list with costs, details and totals, its tool
// bar commands, and the exchange of its items with their records in the item files.
#include "inventorywindows/frmprojectinventory.h"

#include "core/inputdialogs.h"
#include "core/messagebox.h"
#include "core/pathroutines.h"
#include "core/settings.h"
#include "core/versionrecord.h"
#include "document/versioninfo.h"
#include "inventory/fieldvalues.h"
#include "inventory/inventoryfiles.h"
#include "inventory/inventorygroups.h"
#include "inventory/inventorywindowstate.h"
#include "inventory/itemlists.h"
#include "inventory/itemtexts.h"
#include "inventory/itemtypes.h"
#include "inventory/projectinventory.h"
#include "inventorywindows/frmdatabasemanager.h"
#include "inventorywindows/frmdatabaserecord.h"
#include "inventorywindows/frmgroupbrowser.h"
#include "properties/selectionproperties.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>
#include <cstring>

namespace {

// Background for rows whose My Cost is not zero. NoCostColor marks rows with a zero My Cost and
// also fills the legend's swatch.
const QColor CostColor(240, 255, 240);
const QColor NoCostColor(255, 235, 235);

// Builds the stored form of a list: {3, 7, 12} becomes "3;7;12", and an empty list becomes an
// empty string.
QString Joined(const QList<int32_t> &numbers)
{
    QStringList parts;
    for (int32_t n : numbers)
        parts.append(QString::number(n));
    return parts.join(u';');
}

// Floats and doubles both go through FormatItemSingle, a double being narrowed to float first, so
// the two print alike. Ints are printed plainly, and every other type becomes its trimmed text.
QString ValueText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Float:
        return FormatItemSingle(value.toFloat());
    case QMetaType::Double:
        return FormatItemSingle(float(value.toDouble()));
    case QMetaType::Int:
        return QString::number(value.toInt());
    default:
        return value.toString().trimmed();
    }
}

// The item's file in the Database folder when its name is a bare item file name; empty (and
// nothing touched) for anything else, such as "../x.kvi" or an absolute path.
QString ItemFilePath(const ProjectItem &item)
{
    const QString name = ItemFileNameOf(FixedText(item.DataFileName));
    if (name.isEmpty() || !IsBareItemFileName(name))
        return QString();
    return JoinPath(Settings().DatabaseFolder, name);
}

// Compares the two items byte for byte over the whole struct. The edit and update commands use it
// to tell whether anything actually changed.
bool SameBytes(const ProjectItem &a, const ProjectItem &b)
{
    return std::memcmp(&a, &b, sizeof(ProjectItem)) == 0;
}

} // namespace

// Rebuilds the project-level list from the current version's index and quantity strings. Indexes
// and Quantities come out the same length, and position k of one belongs to position k of the
// other.
ProjectLevelItems ProjectLevelItems::Read()
{
    ProjectLevelItems list;
    const VersionInfo &version = CurrentVersionInfo();
    // The two lists go together position by position; an index without a quantity is no item.
    for (const PairedItem &entry :
         PairItemLists(version.INVENTORYINDEXSTRING, version.INVENTORYQUANTITYSTRING)) {
        if (entry.Quantity.isEmpty())
            continue;
        list.Indexes.append(entry.Index);
        // Quantities are rounded to whole numbers, so 2.6 becomes 3. A quantity that gives no
        // number becomes 0.
        list.Quantities.append(int32_t(std::lround(entry.QuantityNumber().value_or(0))));
    }
    return list;
}

// Writes both lists back as semicolon-joined text. Callers change Indexes and Quantities together
// so the pairing holds.
void ProjectLevelItems::Store() const
{
    CurrentVersionInfo().INVENTORYINDEXSTRING = Joined(Indexes);
    CurrentVersionInfo().INVENTORYQUANTITYSTRING = Joined(Quantities);
}

// An index that is already listed gains quantity instead of being listed twice. For example,
// Add(5, 2) when 5 has quantity 3 leaves 5 with 5.
void ProjectLevelItems::Add(int32_t index, int32_t quantity)
{
    const qsizetype at = Indexes.indexOf(index);
    if (at >= 0) {
        Quantities[at] += quantity;
    } else {
        Indexes.append(index);
        Quantities.append(quantity);
    }
}

// Only text with exactly three decimals ending in 0 loses that zero: "12.340" becomes "12.34".
// "12.345" and "12.50" are left as they are.
QString FormatProjectCost(double value)
{
    QString text = FormatMoney(value);
    // Two decimals unless the third one counts.
    if (text.endsWith(u'0') && text.size() > 4 && text.at(text.size() - 4) == u'.')
        text.chop(1);
    return text;
}

frmProjectInventory::frmProjectInventory(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmProjectInventory"));
    setWindowTitle(QStringLiteral("Project Inventory"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setMinimumSize(400, 388);

    cttbToolbar = new QToolBar(this);
    cttbToolbar->setIconSize(QSize(16, 16));
    struct Button
    {
        int Position;
        QStyle::StandardPixmap Icon;
        const char *Tip;
    };
    // Positions leave gaps, and the loop below fills each gap with a separator. Between 1 and 3
    // one separator takes position 2, and the ToolbarButtons slots for the gap positions stay
    // null.
    const Button buttons[] = {
        {1, QStyle::SP_DialogYesButton, "Select All"},
        {3, QStyle::SP_FileIcon, "Add An Inventory Item"},
        {4, QStyle::SP_FileDialogListView, "Add An Inventory Group"},
        {6, QStyle::SP_FileDialogDetailedView, "Change The Quantity Of The Items Selected"},
        {8, QStyle::SP_FileDialogContentsView, "Edit The Informattion Of The Item Selected"},
        {10, QStyle::SP_TrashIcon, "Delete The Selected Items"},
        {12, QStyle::SP_ArrowDown,
         "Update The Information Of The Selected Items With The Database"},
        {14, QStyle::SP_ArrowUp,
         "Update The Database With The Information From The Selected Items"}};
    int position = 1;
    for (const Button &b : buttons) {
        while (position < b.Position) {
            cttbToolbar->addSeparator();
            ++position;
        }
        QAction *action =
            cttbToolbar->addAction(style()->standardIcon(b.Icon), QString::fromLatin1(b.Tip));
        action->setToolTip(QString::fromLatin1(b.Tip));
        // Actions are stored by position, so ToolbarButton and UpdateProjectInventoryCommands
        // address them by the same numbers the switch uses.
        ToolbarButtons[std::size_t(b.Position)] = action;
        const int at = b.Position;
        connect(action, &QAction::triggered, this, [this, at] { ToolbarButton(at); });
        ++position;
    }

    picLegend = new QWidget(this);
    {
        auto *row = new QHBoxLayout(picLegend);
        row->setContentsMargins(0, 0, 0, 0);
        auto *shape = new QLabel(picLegend);
        shape->setFixedSize(14, 14);
        shape->setAutoFillBackground(true);
        QPalette p = shape->palette();
        p.setColor(QPalette::Window, NoCostColor);
        shape->setPalette(p);
        shape->setFrameShape(QFrame::Box);
        Label1 = new QLabel(QStringLiteral("= Items shown in this color indicate a 'My Cost' value "
                                           "has not been entered. This may effect the accuracy of "
                                           "generated reports."),
                            picLegend);
        Label1->setWordWrap(true);
        row->addWidget(shape);
        row->addWidget(Label1, 1);
    }
    auto *top = new QHBoxLayout;
    top->setContentsMargins(4, 4, 4, 4);
    top->addWidget(cttbToolbar);
    top->addSpacing(12);
    top->addWidget(picLegend, 1);

    ctlistItems = new QTreeWidget(this);
    ctlistItems->setObjectName(QStringLiteral("ctlistItems"));
    ctlistItems->setRootIsDecorated(false);
    ctlistItems->setUniformRowHeights(true);
    ctlistItems->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ctlistItems->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 10));
    ctlistItems->setHeaderLabels({QStringLiteral("Qty"), QStringLiteral("Name"),
                                  QStringLiteral("Manufacturer"), QStringLiteral("Model"),
                                  QStringLiteral("Type"), QStringLiteral("Cost"),
                                  QStringLiteral("Retail"), QStringLiteral("    Details")});
    const int widths[] = {50, 220, 120, 110, 110, 90, 90, 300};
    for (int c = 0; c < 8; ++c)
        ctlistItems->setColumnWidth(c, widths[c]);
    // The filter turns Return/Enter and Delete on the list into the edit and delete commands.
    ctlistItems->installEventFilter(this);

    lblTotals = new QLabel(this);
    lblTotals->setObjectName(QStringLiteral("lblTotals"));
    QFont bold = lblTotals->font();
    bold.setBold(true);
    lblTotals->setFont(bold);
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setAutoDefault(false);
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(8, 8, 8, 16);
    bottom->addWidget(lblTotals, 1);
    bottom->addWidget(cmdClose);
    bottom->addStretch(1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(top);
    outer->addWidget(ctlistItems, 1);
    outer->addLayout(bottom);

    connect(ctlistItems, &QTreeWidget::itemSelectionChanged, this,
            [this] { UpdateProjectInventoryCommands(); });
    // With Shift or Ctrl held, a double click only extends the selection. Otherwise the edit is
    // deferred until the list has finished its own handling, and it runs only if exactly one row
    // is selected at that moment.
    connect(ctlistItems, &QTreeWidget::itemDoubleClicked, this, [this] {
        // After the list's own event: a double click on one row edits it.
        if (QApplication::keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
            return;
        QTimer::singleShot(1, this, [this] {
            if (CountSelectedRows() == 1)
                ToolbarButton(8);
        });
    });
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
}

frmProjectInventory::~frmProjectInventory()
{
    Unload();
}

// m_ready is set only after the placement is applied and the list is filled, so the move and
// resize events caused by Apply are not remembered as user changes.
void frmProjectInventory::Setup()
{
    m_unloaded = false;
    Placement.Load(ProjectInventorySection, 0.75, 0.75);
    Placement.Apply(this);
    FillProjectInventoryList();
    m_ready = true;
}

// Rebuilds every row, and the totals, from the project-level list. Rows follow the list's order,
// so row r always stands for list position r; ChangeQuantity and the update commands rely on this.
void frmProjectInventory::FillProjectInventoryList()
{
    // The selection is captured by row position and restored by position after the rebuild, so
    // after a deletion it lands on whatever now occupies those rows.
    const QList<int32_t> selected = GetSelectedRows();
    const ProjectLevelItems list = ProjectLevelItems::Read();
    // Selection signals stay off during the rebuild; the command state is refreshed once, at the
    // end.
    const QSignalBlocker quiet(ctlistItems);
    ctlistItems->clear();
    bool anyWithoutCost = false;
    TotalCost = TotalRetail = 0;
    const int32_t count = ProjectInventoryCount();
    for (qsizetype k = 0; k < list.Indexes.size(); ++k) {
        const int32_t n = list.Indexes.at(k), q = list.Quantities.at(k);
        ProjectItem item;
        // ProjectInventory is addressed from 1. An index outside 1..count leaves a default item,
        // which still gets a row with its quantity.
        if (n >= 1 && n <= count)
            item = ProjectInventory().at(std::size_t(n));
        const int32_t type = item.ItemType;
        auto value = [&item, type](int32_t code) {
            return GetInventoryFieldValue(item, type, code);
        };
        QString manufacturer = value(2).toString().trimmed();
        // A manufacturer of "VARIOUS", in any case, is shown blank.
        if (manufacturer.compare(QStringLiteral("VARIOUS"), Qt::CaseInsensitive) == 0)
            manufacturer.clear();
        float myCost = 0, retail = 0;
        GetRecordPrices(item, myCost, retail);
        retail = CalculateRetailCost(myCost, retail);
        QStringList details;
        for (int32_t code : ItemTypeFieldCodeList(type)) {
            // Codes 1, 2, 3 and 5 already fill the Name, Manufacturer, Model and Type columns.
            // They are left out of Details, as are 14 and 15.
            if (code == 1 || code == 2 || code == 3 || code == 5 || code == 14 || code == 15)
                continue;
            const QVariant v = value(code);
            // Invalid values and empty strings are left out of Details, but a numeric zero is
            // still shown.
            if (!v.isValid())
                continue;
            const QString text = ValueText(v);
            if (v.typeId() == QMetaType::QString && text.isEmpty())
                continue;
            details.append(GetInventoryFieldName(code) + QStringLiteral(" = ") + text);
        }
        auto *row =
            new QTreeWidgetItem({QString::number(q), value(1).toString().trimmed(), manufacturer,
                                 value(3).toString().trimmed(), value(5).toString().trimmed(),
                                 FormatProjectCost(myCost), FormatProjectCost(retail),
                                 details.join(QStringLiteral(", "))});
        // The row carries the item's project inventory index, so editing finds the item itself
        // rather than its row number.
        row->setData(0, Qt::UserRole, n);
        const QBrush brush(myCost != 0 ? CostColor : NoCostColor);
        for (int c = 0; c < 8; ++c)
            row->setBackground(c, brush);
        row->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        row->setTextAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
        row->setTextAlignment(6, Qt::AlignRight | Qt::AlignVCenter);
        ctlistItems->addTopLevelItem(row);
        anyWithoutCost = anyWithoutCost || myCost == 0;
        // Each row adds quantity times price: 3 items at a My Cost of 2.5 add 7.5 to TotalCost.
        TotalCost += double(q) * double(myCost);
        TotalRetail += double(q) * double(retail);
    }
    // The legend is shown only while at least one row has no My Cost.
    picLegend->setVisible(anyWithoutCost);
    lblTotals->setText(QStringLiteral("Items: ") + QString::number(list.Indexes.size()) +
                       QStringLiteral("      Total Cost: ") + FormatProjectCost(TotalCost) +
                       QStringLiteral("      Total Retail: ") + FormatProjectCost(TotalRetail));
    SelectRows(selected);
    UpdateProjectInventoryCommands();
}

// Row numbers outside the list are skipped. Signals are blocked, so the caller must refresh the
// commands afterwards.
void frmProjectInventory::SelectRows(const QList<int32_t> &rows)
{
    const QSignalBlocker quiet(ctlistItems);
    ctlistItems->clearSelection();
    for (int32_t r : rows)
        if (r >= 0 && r < ctlistItems->topLevelItemCount())
            ctlistItems->topLevelItem(r)->setSelected(true);
}

// Quantity, delete and both update commands need at least one selected row. Edit needs exactly
// one. Select all and both add commands are always on.
void frmProjectInventory::UpdateProjectInventoryCommands()
{
    const int32_t s = CountSelectedRows();
    for (int position : {6, 10, 12, 14})
        ToolbarButtons[std::size_t(position)]->setEnabled(s > 0);
    ToolbarButtons[8]->setEnabled(s == 1);
    for (int position : {1, 3, 4})
        ToolbarButtons[std::size_t(position)]->setEnabled(true);
}

int32_t frmProjectInventory::CountSelectedRows() const
{
    return int32_t(GetSelectedRows().size());
}

// Row positions come back in ascending order; DeleteItems relies on this when it removes from the
// back.
QList<int32_t> frmProjectInventory::GetSelectedRows() const
{
    QList<int32_t> rows;
    for (int i = 0; i < ctlistItems->topLevelItemCount(); ++i)
        if (ctlistItems->topLevelItem(i)->isSelected())
            rows.append(i);
    return rows;
}

// The keyboard and the double click come here too. The enabled check holds them to the same
// selection rules as the toolbar, and gap positions with no action are ignored.
void frmProjectInventory::ToolbarButton(int32_t position)
{
    if (position < 1 || position > 14)
        return;
    QAction *button = ToolbarButtons[std::size_t(position)];
    if (!button || !button->isEnabled())
        return;
    switch (position) {
    case 1:
        ctlistItems->selectAll();
        break;
    case 3:
        AddInventoryItem();
        break;
    case 4:
        AddInventoryGroup();
        break;
    case 6:
        ChangeQuantity();
        break;
    case 8:
        if (CountSelectedRows() == 1) {
            const int32_t n =
                ctlistItems->topLevelItem(GetSelectedRows().first())->data(0, Qt::UserRole).toInt();
            if (EditProjectItem(n))
                MarkProjectModified();
        }
        break;
    case 10:
        DeleteItems(true);
        break;
    case 12:
        UpdateFromDatabase();
        break;
    case 14:
        UpdateDatabase();
        break;
    default:
        break;
    }
}

// The item chosen in the database manager arrives through EditedProjectItem, which is cleared
// first so a cancel leaves nothing behind.
void frmProjectInventory::AddInventoryItem()
{
    ClearProjectItem(EditedProjectItem());
    bool chosen = false;
    {
        frmDatabaseManager selection(this);
        selection.Setup(1, QString());
        selection.exec();
        chosen = !selection.PRV_Canceled;
    }
    if (chosen) {
        ctlistItems->clearSelection();
        const ProjectItem item = EditedProjectItem();
        // An equal item already in ProjectInventory is reused; otherwise the item is appended. Add
        // then raises the quantity by 1 if that index is already listed.
        int32_t m = FindProjectItem(item, ProjectInventory(), 1);
        if (m < 1)
            m = AppendProjectItem(item);
        ProjectLevelItems list = ProjectLevelItems::Read();
        list.Add(m, 1);
        list.Store();
        MarkProjectModified();
    }
    FillProjectInventoryList();
}

void frmProjectInventory::AddInventoryGroup()
{
    QString path;
    {
        frmInventoryGroupBrowser browser(this);
        // The browser is destroyed at the end of this block, after its path has been copied out.
        browser.Setup(QStringLiteral("DONOTSHOWMAININVENTORY"), true, 0);
        browser.exec();
        path = browser.PRV_RetValue;
    }
    if (!path.isEmpty()) {
        QVector<ProjectItem> items;
        if (!ReadInventoryGroupFile(path, items).ok()) {
            ShowMessage(QStringLiteral("An error occurred while trying to open the inventory "
                                       "group '") +
                            QFileInfo(path).completeBaseName() + QStringLiteral("'."),
                        MsgFlags::Information, QStringLiteral("Inventory Group"));
        } else if (items.size() > 2) {
            ProjectLevelItems list = ProjectLevelItems::Read();
            // The group's main item belongs to a symbol; only its additional items are added.
            for (qsizetype i = 2; i < items.size(); ++i) {
                int32_t m = FindProjectItem(items.at(i), ProjectInventory(), 1);
                if (m < 1)
                    m = AppendProjectItem(items.at(i));
                // Each added item brings the quantity the group gives it, merged into any quantity
                // already listed.
                list.Add(m, items.at(i).Quantity);
            }
            list.Store();
            MarkProjectModified();
        }
    }
    FillProjectInventoryList();
}

void frmProjectInventory::ChangeQuantity()
{
    const QList<int32_t> rows = GetSelectedRows();
    if (rows.isEmpty())
        return;
    ProjectLevelItems list = ProjectLevelItems::Read();
    QString start;
    {
        const QString first = ctlistItems->topLevelItem(rows.first())->text(0);
        bool same = true;
        for (int32_t r : rows)
            same = same && ctlistItems->topLevelItem(r)->text(0) == first;
        // The input is pre-filled only when every selected row shows the same quantity of at least
        // 1: rows of 2 and 2 give "2", while 2 and 3 give a blank field.
        if (same && first.toInt() >= 1)
            start = first;
    }
    frmNumberInput input(this);
    input.Setup(QStringLiteral("New Quantity"), 2700, 2700, QStringLiteral(" Enter New Quantity:"),
                start, 1, true, 5, 0, 0, false, 2);
    input.exec();
    if (input.PRV_Canceled)
        return;
    // The entered number is truncated to a whole number before use.
    const int32_t value = int32_t(input.NumericValue());
    // A zero asks once here and then deletes without asking again. Because ask is false, no row is
    // made current afterwards.
    if (value == 0) {
        if (ShowMessage(QStringLiteral("Entering a value of zero will cause the selected items to "
                                       "be deleted. Do you wish to delete the selected items?"),
                        MsgFlags::YesNo | MsgFlags::Question,
                        QStringLiteral("Delete Items")) == MsgResult::Yes)
            DeleteItems(false);
        return;
    }
    bool changed = false;
    // Row r is used directly as list position r, following the row order FillProjectInventoryList
    // keeps.
    for (int32_t r : rows)
        if (r < list.Quantities.size() && list.Quantities.at(r) != value) {
            list.Quantities[r] = value;
            changed = true;
        }
    // When every selected row already has the value, nothing is stored and the project is not
    // marked modified.
    if (!changed)
        return;
    list.Store();
    FillProjectInventoryList();
    MarkProjectModified();
}

void frmProjectInventory::DeleteItems(bool ask)
{
    const QList<int32_t> rows = GetSelectedRows();
    if (rows.isEmpty())
        return;
    if (ask && ShowMessage(QStringLiteral("Delete the selected items?"),
                           MsgFlags::YesNo | MsgFlags::Question,
                           QStringLiteral("Delete Items")) != MsgResult::Yes)
        return;
    // The current row is remembered so that focus can return to the same position afterwards. For
    // example, current row 4 with 3 rows left becomes row 2.
    const int32_t current = ctlistItems->currentItem()
                                ? ctlistItems->indexOfTopLevelItem(ctlistItems->currentItem())
                                : -1;
    ProjectLevelItems list = ProjectLevelItems::Read();
    // Positions are removed from the back so that each removal leaves the positions still to be
    // removed unshifted; rows 1 and 3 go as 3 and then 1.
    for (qsizetype i = rows.size() - 1; i >= 0; --i)
        if (rows.at(i) < list.Indexes.size()) {
            list.Indexes.removeAt(rows.at(i));
            list.Quantities.removeAt(rows.at(i));
        }
    list.Store();
    // The prune renumbers the references of the undo history and the copy drawing too, so
    // undo and paste keep naming the same items.
    PruneProjectInventory();
    ctlistItems->clearSelection();
    FillProjectInventoryList();
    const int32_t count = ctlistItems->topLevelItemCount();
    // Only a prompted delete restores a current row. A delete that came from a zero quantity
    // leaves no row current and none selected.
    if (ask && count > 0 && current >= 0) {
        ctlistItems->setCurrentItem(ctlistItems->topLevelItem(std::min(current, count - 1)));
    } else {
        const QSignalBlocker quiet(ctlistItems);
        ctlistItems->setCurrentItem(nullptr);
        ctlistItems->clearSelection();
    }
    UpdateProjectInventoryCommands();
    MarkProjectModified();
}

void frmProjectInventory::UpdateFromDatabase()
{
    if (ShowMessage(QStringLiteral("Do you wish to update the information for the selected items "
                                   "from the records in the database?"),
                    MsgFlags::YesNo | MsgFlags::Question,
                    QStringLiteral("Update Selected Items")) != MsgResult::Yes)
        return;
    // A copy of the whole inventory is taken before the update, so the project is marked modified
    // only if some item's bytes changed.
    const std::vector<ProjectItem> before = ProjectInventory();
    const int32_t flags = UpdateItemsFromDatabase();
    FillProjectInventoryList();
    // Only one message is shown: a missing record takes precedence over access or other errors.
    if (flags & ProjectUpdateFlag::NotFound)
        ShowMessage(QStringLiteral("One or more items could not be updated because they could not "
                                   "be found in the database. The item may have been deleted from "
                                   "the datatbase after it was added to the project."),
                    MsgFlags::Information, QStringLiteral("Database Item Not Found"));
    else if (flags & (ProjectUpdateFlag::AccessError | ProjectUpdateFlag::OtherError))
        ShowMessage(QStringLiteral("An error occurred while trying to update the selected items "
                                   "from the database. One or more items may not have been "
                                   "updated"),
                    MsgFlags::Exclamation, QStringLiteral("Update Error"));
    const std::vector<ProjectItem> &after = ProjectInventory();
    bool changed = before.size() != after.size();
    for (std::size_t i = 0; !changed && i < after.size(); ++i)
        changed = !SameBytes(before[i], after[i]);
    if (changed)
        MarkProjectModified();
}

void frmProjectInventory::UpdateDatabase()
{
    if (ShowMessage(QStringLiteral("Do you wish to update the database records with the "
                                   "information from the selected items?"),
                    MsgFlags::YesNo | MsgFlags::Question,
                    QStringLiteral("Update The Database")) != MsgResult::Yes)
        return;
    QString reason;
    const int32_t flags = UpdateDatabaseFromItems(&reason);
    FillProjectInventoryList();
    // The properties panel is refreshed after writing to the database.
    RefreshPropertiesPanel();
    if (flags & ProjectUpdateFlag::NotFound)
        ShowMessage(QStringLiteral("One or more items could not be updated because they could not "
                                   "be found in the database. The item may have been deleted from "
                                   "the datatbase after it was added to the project."),
                    MsgFlags::Information, QStringLiteral("Database Item Not Found"));
    else if (flags & ProjectUpdateFlag::AccessError)
        ShowMessage(QStringLiteral("An error occurred while accessing the database. One or more "
                                   "items may not have been updated") +
                        (reason.isEmpty() ? QString() : QStringLiteral("\n\n") + reason),
                    MsgFlags::Information, QStringLiteral("Update Error"));
    else if (flags & ProjectUpdateFlag::OtherError)
        ShowMessage(QStringLiteral("An error occurred while trying to update the database with the "
                                   "selected items. One or more items may not have been updated"),
                    MsgFlags::Exclamation, QStringLiteral("Update Error"));
}

// Returns true only when the editor saved and the item's bytes differ from before. The caller
// marks the project modified on true.
bool frmProjectInventory::EditProjectItem(int32_t n)
{
    if (n < 1 || n > ProjectInventoryCount())
        return false;
    const ProjectItem before = ProjectInventory()[std::size_t(n)];
    if (!::EditProjectItem(this, n, ProjectItemEditForm::List).Saved ||
        SameBytes(before, ProjectInventory()[std::size_t(n)]))
        return false;
    FillProjectInventoryList();
    return true;
}

// Writes each selected item back to its own record. Flags accumulate across the rows, and reason
// keeps the text of the last failure that set it.
int32_t frmProjectInventory::UpdateDatabaseFromItems(QString *reason)
{
    int32_t flags = 0;
    const ProjectLevelItems list = ProjectLevelItems::Read();
    for (int32_t row : GetSelectedRows()) {
        // A row beyond the list gives index 0 and counts as an access error.
        const int32_t n = row < list.Indexes.size() ? list.Indexes.at(row) : 0;
        if (n < 1 || n > ProjectInventoryCount()) {
            flags |= ProjectUpdateFlag::AccessError;
            continue;
        }
        const ProjectItem &item = ProjectInventory()[std::size_t(n)];
        const QString path = ItemFilePath(item);
        ErrorResult r;
        DatabaseFile file = path.isEmpty()
                                ? nullptr
                                : OpenDatabaseFile(path, FileAccess::ReadWrite, FileShare::Read,
                                                   FileCreation::OpenExisting, r);
        if (!file) {
            flags |= ProjectUpdateFlag::AccessError;
            if (reason)
                *reason = r.ErrorText;
            continue;
        }
        // The record is found by the item's RecordId, and a result below 1 means it is not in the
        // file.
        int32_t k = FindRecordById(*file, item.RecordId);
        if (k < 1) {
            flags |= ProjectUpdateFlag::NotFound;
            continue;
        }
        if (r = WriteInventoryRecord(*file, k, ProjectItemToRecord(item)); !r.ok()) {
            flags |= ProjectUpdateFlag::AccessError;
            if (reason)
                *reason = r.ErrorText;
        }
    }
    return flags;
}

// Overwrites each selected item in ProjectInventory in place with its record. A row that fails
// only adds its flag and leaves its item unchanged.
int32_t frmProjectInventory::UpdateItemsFromDatabase()
{
    int32_t flags = 0;
    const ProjectLevelItems list = ProjectLevelItems::Read();
    for (int32_t row : GetSelectedRows()) {
        const int32_t n = row < list.Indexes.size() ? list.Indexes.at(row) : 0;
        if (n < 1 || n > ProjectInventoryCount()) {
            flags |= ProjectUpdateFlag::AccessError;
            continue;
        }
        ProjectItem &item = ProjectInventory()[std::size_t(n)];
        const QString path = ItemFilePath(item);
        if (path.isEmpty()) {
            flags |= ProjectUpdateFlag::AccessError;
            continue;
        }
        // Reading never creates the file: a missing one holds no record of the item.
        if (!QFileInfo(ResolveFileNameCase(path)).isFile()) {
            flags |= ProjectUpdateFlag::NotFound;
            continue;
        }
        ErrorResult r;
        DatabaseFile file = OpenDatabaseFile(path, FileAccess::Read, FileShare::Read,
                                             FileCreation::OpenExisting, r);
        if (!file) {
            flags |= ProjectUpdateFlag::AccessError;
            continue;
        }
        const int32_t k = FindRecordById(*file, item.RecordId);
        if (k < 1) {
            flags |= ProjectUpdateFlag::NotFound;
            continue;
        }
        InventoryRecord record;
        if (!ReadInventoryRecord(*file, k, record).ok()) {
            flags |= ProjectUpdateFlag::AccessError;
            continue;
        }
        // The rebuilt item keeps the item's own data file name.
        ProjectItem updated = RecordToProjectItem(record, FixedText(item.DataFileName));
        // As an item chosen in the Inventory Selection comes: with its retail price worked out.
        ApplyRetailCost(updated);
        item = updated;
    }
    return flags;
}

// Return or Enter with one row selected edits it, and Delete with any rows selected deletes after
// asking. Returning true keeps the list from also handling these keys; all other keys go through
// as usual.
bool frmProjectInventory::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ctlistItems && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && CountSelectedRows() == 1) {
            ToolbarButton(8);
            return true;
        }
        if (key == Qt::Key_Delete && CountSelectedRows() > 0) {
            ToolbarButton(10);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Every way of closing passes through done, so the placement is saved here. The destructor's later
// call to Unload then does nothing.
void frmProjectInventory::done(int result)
{
    Unload();
    QDialog::done(result);
}

void frmProjectInventory::Unload()
{
    // Saves at most once for each Setup, and nothing if Setup never finished.
    if (m_unloaded || !m_ready)
        return;
    m_unloaded = true;
    m_ready = false;
    Placement.Save(ProjectInventorySection, isMaximized());
}

void frmProjectInventory::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    if (m_ready)
        Placement.Remember(this);
}

void frmProjectInventory::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (m_ready)
        Placement.Remember(this);
}
