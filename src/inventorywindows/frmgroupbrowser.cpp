// The inventory group browser: the groups that suit the caller, the selected one's items, and
// its placement and divider kept in the "Inventory Group Browser" settings.
#include "inventorywindows/frmgroupbrowser.h"

#include "core/colortable.h"
#include "core/registry.h"
#include "core/settings.h"
#include "inventory/inventorygroups.h"
#include "inventory/inventorywindowstate.h"
#include "inventory/itemtexts.h"
#include "inventorywindows/groupitemlist.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {

void Paint(QWidget *w, const QColor &color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void ListColors(QListWidget *list, const QColor &rowA, const QColor &rowB)
{
    QPalette p = list->palette();
    p.setColor(QPalette::Base, rowA);
    p.setColor(QPalette::AlternateBase, rowB);
    p.setColor(QPalette::Text, ColorTableColor(34));
    p.setColor(QPalette::Highlight, ColorTableColor(35));
    p.setColor(QPalette::HighlightedText, ColorTableColor(36));
    list->setPalette(p);
    list->setAlternatingRowColors(true);
}

QWidget *Bar(QWidget *parent, const QString &caption, QLabel *extra)
{
    auto *bar = new QWidget(parent);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 25, 2);
    auto *label = new QLabel(caption, bar);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    row->addWidget(label);
    row->addStretch(1);
    if (extra)
        row->addWidget(extra);
    return bar;
}

} // namespace

frmInventoryGroupBrowser::frmInventoryGroupBrowser(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInventoryGroupBrowser"));
    setWindowTitle(QStringLiteral("Inventory Group Selection"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(400, 388);

    picframe4 = new QWidget(this);
    ctlistGroups[0] = new QListWidget(picframe4);
    ctlistGroups[0]->setObjectName(QStringLiteral("ctlistGroups0"));
    ctlistGroups[0]->setSelectionMode(QAbstractItemView::SingleSelection);
    ctlistGroups[1] = new QListWidget(picframe4);
    ctlistGroups[1]->setObjectName(QStringLiteral("ctlistGroups1"));
    ctlistGroups[1]->setItemDelegate(new GroupItemsDelegate(ctlistGroups[1]));
    ctlistGroups[1]->setUniformItemSizes(true);
    ctlistGroups[1]->setSelectionMode(QAbstractItemView::NoSelection);
    lblTotalAdditionalItems = new QLabel(picframe4);
    picButtons[0] = Bar(picframe4, QStringLiteral("Main Inventory Item For This Group"), nullptr);
    picButtons[1] = Bar(picframe4, QStringLiteral("Additional Inventory Items For This Group"),
                        lblTotalAdditionalItems);
    picMainInventory = new QWidget(picframe4);
    picMainInventory->setEnabled(false);
    lblMainInventoryText = new QLabel(picMainInventory);
    lblMainInventoryText->setObjectName(QStringLiteral("lblMainInventoryText"));
    lblMainInventoryText->setWordWrap(true);
    (new QVBoxLayout(picMainInventory))->addWidget(lblMainInventoryText);
    picMainInventory->setMinimumHeight(48);

    auto *lower = new QWidget(picframe4);
    auto *column = new QVBoxLayout(lower);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(picButtons[0]);
    column->addWidget(picMainInventory);
    column->addWidget(picButtons[1]);
    column->addWidget(MakeGroupItemsHeader(lower));
    column->addWidget(ctlistGroups[1], 1);
    // At least 200 pixels stay below the divider.
    lower->setMinimumHeight(200);
    ctlistGroups[0]->setMinimumHeight(40);
    WindowDividerGroups = new QSplitter(Qt::Vertical, picframe4);
    WindowDividerGroups->setHandleWidth(8);
    WindowDividerGroups->setChildrenCollapsible(false);
    WindowDividerGroups->addWidget(ctlistGroups[0]);
    WindowDividerGroups->addWidget(lower);
    WindowDividerGroups->setStretchFactor(1, 1);
    (new QVBoxLayout(picframe4))->addWidget(WindowDividerGroups);
    picframe4->layout()->setContentsMargins(0, 0, 0, 0);

    cmdSelect = new QPushButton(QStringLiteral("Select Item"), this);
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdSelect->setAutoDefault(false);
    cmdClose->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 10, 0, 20);
    buttons->setSpacing(20);
    buttons->addStretch(1);
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdClose);
    buttons->addStretch(1);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(picframe4, 1);
    outer->addLayout(buttons);

    // By the selection: the list's focus alone moves its current row without choosing.
    connect(ctlistGroups[0], &QListWidget::itemSelectionChanged, this, [this] { GroupSelected(); });
    connect(ctlistGroups[0], &QListWidget::itemDoubleClicked, this, [this] {
        // After the double click has returned, as "Select Item".
        QTimer::singleShot(1, this, [this] { cmdSelect_Click(); });
    });
    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
    connect(WindowDividerGroups, &QSplitter::splitterMoved, this,
            [this](int pos) { DividerGroups = pos; });
}

frmInventoryGroupBrowser::~frmInventoryGroupBrowser()
{
    Unload();
}

// Marks the record editor as open for as long as the browser is loaded; Unload clears the flag
// again. Setup resets the unload and ready flags and the result, so one dialog object can be set
// up more than once.
void frmInventoryGroupBrowser::Setup(const QString &category, bool includeWithoutMain,
                                     int32_t maxAdditionalItems)
{
    RecordEditorOpen() = true;
    m_unloaded = false;
    WindowReady = false;
    PRV_RetValue.clear();
    // The saved placement is loaded and applied before the divider is read, because the divider's
    // default is worked out from the height that has just been applied.
    Placement.Load(GroupBrowserSection, 0.5, 0.75);
    Placement.Apply(this);
    // With no saved value, the divider sits at 40% of the dialog's height: for example, a
    // 500-pixel-high dialog puts it at 200.
    DividerGroups = ReadRegistryNumber(GroupBrowserSection,
                                       QStringLiteral("Horizontal Divider Groups"), height() / 2.5);
    SetControlColors();
    const QStringList names = ListInventoryGroups(category, includeWithoutMain, maxAdditionalItems);
    {
        // Signals stay blocked while the list is refilled, so clearing or adding rows does not
        // call GroupSelected halfway through the fill.
        const QSignalBlocker quiet(ctlistGroups[0]);
        ctlistGroups[0]->clear();
        // The list starts at position 1, so the name at position 0 of the returned list is never
        // shown.
        for (qsizetype i = 1; i < names.size(); ++i)
            ctlistGroups[0]->addItem(names.at(i));
        // Setup leaves no group selected, which is why the item panes start empty and Select Item
        // starts disabled.
        ctlistGroups[0]->setCurrentRow(-1);
    }
    ShowGroupItems({});
    cmdSelect->setEnabled(false);
    // The stored divider is rounded and clamped to the same floors as the panes. A stored 25
    // becomes 40. In a 388-pixel dialog with the top pane at 300, the lower pane still asks for
    // 200, and the splitter then fits both to its real space.
    const int top = std::max(40, int(std::lround(DividerGroups)));
    WindowDividerGroups->setSizes({top, std::max(200, height() - top)});
    // Set last, so the move and resize events raised by Placement.Apply and setSizes do not
    // overwrite the loaded placement or DividerGroups while the dialog is still being set up.
    WindowReady = true;
}

void frmInventoryGroupBrowser::SetControlColors()
{
    // Handle 1 is the bar between the groups list and the lower pane.
    Paint(WindowDividerGroups->handle(1), ColorTableColor(4));
    Paint(picframe4, ColorTableColor(0));
    for (QWidget *bar : picButtons)
        Paint(bar, ColorTableColor(0));
    Paint(lblTotalAdditionalItems, ColorTableColor(2));
    Paint(picMainInventory, QColor(255, 255, 230));
    ListColors(ctlistGroups[0], ColorTableColor(32), ColorTableColor(33));
    ListColors(ctlistGroups[1], QColor(240, 255, 240), QColor(230, 255, 230));
}

void frmInventoryGroupBrowser::ShowGroupItems(const QVector<ProjectItem> &items)
{
    ShowGroupItemRows(items, DescribeInventoryItem, lblMainInventoryText, ctlistGroups[1],
                      lblTotalAdditionalItems);
}

// Runs on every change of selection. It loads the chosen group's file into the two item panes and
// keeps PRV_RetValue matching the selection.
void frmInventoryGroupBrowser::GroupSelected()
{
    const QList<QListWidgetItem *> chosen = ctlistGroups[0]->selectedItems();
    QListWidgetItem *item = chosen.isEmpty() ? nullptr : chosen.first();
    if (!item) {
        ShowGroupItems({});
        cmdSelect->setEnabled(false);
        PRV_RetValue.clear();
        return;
    }
    // The path is kept, and Select Item stays enabled, even when the read below delivers nothing.
    const QString path = InventoryGroupPath(item->text());
    QVector<ProjectItem> items;
    // What the read delivered is shown: nothing for a file that cannot be read.
    ReadInventoryGroupFile(path, items);
    ShowGroupItems(items);
    cmdSelect->setEnabled(true);
    PRV_RetValue = path;
}

// Also reached through a double click. With no selected group it returns an empty path.
// m_selecting tells done that this finish is a choice, so the path is kept.
void frmInventoryGroupBrowser::cmdSelect_Click()
{
    if (ctlistGroups[0]->selectedItems().isEmpty())
        PRV_RetValue.clear();
    m_selecting = true;
    accept();
}

void frmInventoryGroupBrowser::closeEvent(QCloseEvent *event)
{
    // The close box and "Close" choose nothing.
    if (!m_selecting)
        PRV_RetValue.clear();
    QDialog::closeEvent(event);
}

// Every way of finishing passes through here. Unless Select Item started it, the result is
// cleared. m_selecting is then reset, so a later close of the same object chooses nothing.
void frmInventoryGroupBrowser::done(int result)
{
    if (!m_selecting)
        PRV_RetValue.clear();
    m_selecting = false;
    Unload();
    QDialog::done(result);
}

void frmInventoryGroupBrowser::Unload()
{
    // Saves only once for each Setup, and only after Setup has finished. This lets done and the
    // destructor both call Unload without saving twice, and a dialog that was never set up saves
    // nothing.
    if (m_unloaded || !WindowReady)
        return;
    m_unloaded = true;
    WindowReady = false;
    Placement.Save(GroupBrowserSection, isMaximized());
    WriteRegistryValue(GroupBrowserSection, QStringLiteral("Horizontal Divider Groups"),
                       QString::number(DividerGroups));
    RecordEditorOpen() = false;
}

void frmInventoryGroupBrowser::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    if (WindowReady)
        Placement.Remember(this);
}

// The splitter resizes its panes along with the dialog without sending splitterMoved, so the top
// pane's size is read back here to keep DividerGroups current.
void frmInventoryGroupBrowser::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (!WindowReady)
        return;
    Placement.Remember(this);
    DividerGroups = WindowDividerGroups->sizes().value(0);
}
