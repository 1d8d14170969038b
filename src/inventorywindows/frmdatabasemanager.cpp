// The Inventory Manager window: its controls, the two modes, the menu bar and its dispatch, the
// refresh of every panel, the File commands and the window's life from Setup to unload.
#include "inventorywindows/frmdatabasemanager.h"

#include "core/frmload.h"
#include "core/messagebox.h"
#include "core/pathroutines.h"
#include "core/settings.h"
#include "inventory/inventoryimport.h"
#include "inventory/inventorywindowstate.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <filesystem>

namespace {

// The caption label of a panel strip, shown in the bold form of the label's font.
QLabel *StripLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The result is an icon-only bar of 16-pixel icons, as used for every panel of the window.
QToolBar *MakeToolBar(QWidget *parent)
{
    auto *bar = new QToolBar(parent);
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Every button stays in view; the strip's other parts give way instead.
    bar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return bar;
}

QAction *AddButton(QToolBar *bar, QStyle::StandardPixmap icon, const QString &tip)
{
    // The tip text is both the action's text and its tooltip, and the bar shows only the icon.
    QAction *action = bar->addAction(bar->style()->standardIcon(icon), tip);
    action->setToolTip(tip);
    return action;
}

// A strip across the top of a panel: a caption and, after it, the panel's tool bar.
QWidget *MakeStrip(QWidget *parent, QLabel *caption, QToolBar *bar)
{
    auto *strip = new QWidget(parent);
    strip->setAutoFillBackground(true);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 2, 4, 2);
    if (caption)
        row->addWidget(caption);
    if (bar)
        row->addWidget(bar);
    // The closing stretch holds the caption and the bar at the left. BuildLinksPanel removes this
    // stretch to put the search widgets after the bar, and BuildGroupsFrame adds a count label
    // after it, which puts that label at the right edge.
    row->addStretch(1);
    return strip;
}

// The strip sits on top and the body below it with stretch 1, so the body takes all spare height.
// A null strip or body is left out.
QWidget *PanelWith(QWidget *parent, QWidget *strip, QWidget *body)
{
    auto *panel = new QWidget(parent);
    panel->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    if (strip)
        column->addWidget(strip);
    if (body)
        column->addWidget(body, 1);
    return panel;
}

// This returns false, leaving `chosen` as it was, when the frmLoad dialog is cancelled or gives a
// blank or whitespace-only path. Otherwise `chosen` gets the path with its surrounding whitespace
// removed.
bool DefaultChooseFolder(QWidget *, const QString &caption, const QString &start, QString &chosen)
{
    frmLoad dialog;
    dialog.CustomSettings(caption, 0, 1, 2048, QString(), QString(), QString(),
                          QStringLiteral("Ok"), QStringLiteral("Cancel"), true, false);
    QString path = start, name;
    dialog.Setup(nullptr, 31, path, name, false, false);
    if (dialog.PRV_Cancel || dialog.PRV_RetPath.trimmed().isEmpty())
        return false;
    chosen = dialog.PRV_RetPath.trimmed();
    return true;
}

// Whether the folder is the Database folder or holds its very files (a link to it, or files
// linked into it): importing from it would merge the database into itself.
bool SameInventoryFiles(const QString &folder, const QString &database)
{
    // canonicalPath resolves links and is empty for a folder that does not exist, so a missing
    // folder never counts as the same.
    const QString a = QDir(folder).canonicalPath(), b = QDir(database).canonicalPath();
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (a == b)
        return true;
    // Only the files matching these patterns are compared. For example, a.kvi in the chosen folder
    // that is a hard link to a.kvi in the Database folder makes the two folders the same.
    const QStringList names =
        QDir(a).entryList({QStringLiteral("*.kvi"), QStringLiteral("*.kvc"),
                           QStringLiteral("*.kvl"), QStringLiteral("QuickLink.dat")},
                          QDir::Files);
    for (const QString &name : names) {
        // The error_code forms never throw: a missing file or a failed check gives false and the
        // loop goes on to the next name.
        std::error_code error;
        const std::filesystem::path ours(QString(b + u'/' + name).toStdString());
        if (std::filesystem::exists(ours, error) &&
            std::filesystem::equivalent(QString(a + u'/' + name).toStdString(), ours, error))
            return true;
    }
    return false;
}

} // namespace

// ChooseFolder is a replaceable function. Each folder command asks it for a folder, and by default
// it opens the frmLoad dialog.
frmDatabaseManager::frmDatabaseManager(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDatabaseManager"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    ChooseFolder = [this](const QString &caption, const QString &start, QString &chosen) {
        return DefaultChooseFolder(this, caption, start, chosen);
    };
    BuildWindow();
}

frmDatabaseManager::~frmDatabaseManager()
{
    // Unload is guarded by m_unloaded, so a window already ended through done() saves its settings
    // only once.
    Unload();
}

const QVector<ManagerButtonEntry> &InventoryManagerButtons()
{
    using B = ManagerBar;
    // Each entry names a bar, a button number counted from 1, an icon and a tip. The number is
    // both the button's index in its bar's array and the argument of the bar's command. The static
    // table is built once, on the first call.
    static const QVector<ManagerButtonEntry> table = {
        {B::Categories, 1, QStyle::SP_FileDialogNewFolder, "New Sub Category"},
        {B::Categories, 2, QStyle::SP_FileDialogDetailedView, "Edit Sub Category Name"},
        {B::Categories, 3, QStyle::SP_TrashIcon, "Delete Sub Category"},
        {B::QuickLinks, 1, QStyle::SP_ArrowRight, "Go To The Selected Item"},
        {B::QuickLinks, 2, QStyle::SP_ArrowUp, "Move Item Up"},
        {B::QuickLinks, 3, QStyle::SP_ArrowDown, "Move Item Down"},
        {B::QuickLinks, 4, QStyle::SP_ToolBarHorizontalExtensionButton, "Add A Divider..."},
        {B::QuickLinks, 5, QStyle::SP_FileDialogDetailedView, "Edit..."},
        {B::QuickLinks, 6, QStyle::SP_TrashIcon, "Delete..."},
        {B::Search, 1, QStyle::SP_ArrowRight, "Highlight The Item In The Inventory List"},
        {B::Search, 2, QStyle::SP_DialogApplyButton,
         "Add As Main Inventory To Selected Inventory Group"},
        {B::Search, 3, QStyle::SP_FileDialogListView,
         "Add As Additional Inventory To Selected Inventory Group"},
        {B::Search, 4, QStyle::SP_FileDialogContentsView, "Start Search"},
        {B::Items, 1, QStyle::SP_FileIcon, "Add A New Item"},
        {B::Items, 2, QStyle::SP_FileDialogDetailedView, "Edit The Selected Item"},
        {B::Items, 3, QStyle::SP_FileLinkIcon, "Duplicate The Selected Item"},
        {B::Items, 4, QStyle::SP_DirLinkIcon, "Create A Quick Link For The Selected Item"},
        {B::Items, 5, QStyle::SP_DialogApplyButton,
         "Add As Main Inventory To Selected Inventory Group"},
        {B::Items, 6, QStyle::SP_FileDialogListView,
         "Add As Additional Inventory To Selected Inventory Group"},
        {B::Items, 7, QStyle::SP_TrashIcon, "Delete The Selected Item"},
        {B::Groups, 1, QStyle::SP_FileDialogNewFolder, "New Inventory Group"},
        {B::Groups, 2, QStyle::SP_FileDialogDetailedView, "Change The Group Name"},
        {B::Groups, 3, QStyle::SP_FileLinkIcon, "Duplicate This Group"},
        {B::Groups, 4, QStyle::SP_TrashIcon, "Delete This Group"},
        {B::GroupMainItem, 1, QStyle::SP_ArrowRight, "Go To The Main Inventory Item"},
        {B::GroupMainItem, 2, QStyle::SP_TrashIcon, "Delete Main Inventory Item"},
        {B::GroupItems, 1, QStyle::SP_FileDialogListView, "Go To The Selected Inventory Item"},
        {B::GroupItems, 2, QStyle::SP_FileDialogDetailedView,
         "Change The Quantity For The Selected Inventory Items"},
        {B::GroupItems, 3, QStyle::SP_TrashIcon, "Delete The Selected Inventory Items"},
    };
    return table;
}

// Every tool bar and its buttons from the table, each button wired to its bar's command.
void frmDatabaseManager::BuildToolBars()
{
    cttbCategories = MakeToolBar(this);
    cttbItem = MakeToolBar(this);
    cttbQuickLinks = MakeToolBar(this);
    cttbSearch = MakeToolBar(this);
    for (auto &bar : cttbGroups)
        bar = MakeToolBar(this);
    for (const ManagerButtonEntry &entry : InventoryManagerButtons()) {
        const int32_t n = entry.Number;
        const auto at = std::size_t(n);
        // For bars at or after ManagerBar::Groups in the enum, this is the group panel's index
        // counted from Groups. For the other bars it is negative, and the switch picks their bar
        // instead.
        const int group = int(entry.Bar) - int(ManagerBar::Groups);
        QToolBar *bar = group >= 0 ? cttbGroups[std::size_t(group)] : nullptr;
        std::function<void()> command;
        QAction **slot = nullptr;
        switch (entry.Bar) {
        case ManagerBar::Categories:
            bar = cttbCategories, slot = &CategoryButtons[at];
            // The lambda copies n, so each button calls its command with its own number.
            command = [this, n] { CategoryButton(n); };
            break;
        case ManagerBar::Items:
            bar = cttbItem, slot = &ItemButtons[at];
            command = [this, n] { ItemButton(n); };
            break;
        case ManagerBar::QuickLinks:
            bar = cttbQuickLinks, slot = &QuickLinkButtons[at];
            command = [this, n] { QuickLinkButton(n); };
            break;
        case ManagerBar::Search:
            bar = cttbSearch, slot = &SearchButtons[at];
            command = [this, n] { SearchButton(n); };
            break;
        default:
            slot = &GroupButtons[std::size_t(group)][at];
            command = [this, group, n] { GroupButton(group, n); };
            break;
        }
        QAction *action = AddButton(bar, entry.Icon, QString::fromLatin1(entry.Tip));
        // The group commands wait for a group; BuildGroupsPanel sets what they start with.
        if (group >= 0)
            action->setEnabled(false);
        *slot = action;
        connect(action, &QAction::triggered, this, command);
    }
}

// BuildToolBars must run before the strips are made, because MakeStrip places the tool bars inside
// them. BuildLinksPanel returns the panel that BuildDividers then places. BuildMenu,
// BuildGroupsPanel and ConnectControls come last, as they work on widgets made before them.
void frmDatabaseManager::BuildWindow()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 3);
    outer->setSpacing(0);
    commandbarMainMenu = new QMenuBar(this);
    // The menu bar sits above everything else in the outer layout.
    outer->setMenuBar(commandbarMainMenu);
    BuildToolBars();

    // Category panel.
    picButtons[0] =
        MakeStrip(this, StripLabel(QStringLiteral("Inventory Categories"), this), cttbCategories);
    Treedb = new QTreeWidget(this);
    Treedb->setObjectName(QStringLiteral("Treedb"));
    Treedb->setHeaderHidden(true);
    Treedb->setColumnCount(1);
    picframe[0] = PanelWith(this, picButtons[0], Treedb);

    QWidget *links = BuildLinksPanel();
    BuildItemPanel();
    BuildGroupsFrame();
    BuildDividers(outer, links);

    // Progress of the imports, over the middle of the window.
    picProgressBar = new QWidget(this);
    picProgressBar->setAutoFillBackground(true);
    SonicProBar1 = new QProgressBar(picProgressBar);
    SonicProBar1->setRange(0, 100);
    (new QVBoxLayout(picProgressBar))->addWidget(SonicProBar1);
    picProgressBar->resize(300, 40);
    picProgressBar->hide();

    // Selection mode's buttons.
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 20, 0, 17);
    buttons->setSpacing(20);
    cmdSelect = new QPushButton(QStringLiteral("Select Item"), this);
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdSelect->setAutoDefault(false);
    cmdClose->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdClose);
    buttons->addStretch(1);
    outer->addLayout(buttons);

    BuildMenu();
    BuildGroupsPanel();
    ConnectControls();
}

// Quick links and search panels, one shown at a time under a shared title bar.
QWidget *frmDatabaseManager::BuildLinksPanel()
{
    picTitleBar2 = new QWidget(this);
    picTitleBar2->setAutoFillBackground(true);
    {
        auto *row = new QHBoxLayout(picTitleBar2);
        row->setContentsMargins(4, 2, 4, 2);
        lblName5 = StripLabel(QStringLiteral("Quick Links"), picTitleBar2);
        lblName5->hide();
        ctOption1[0] = new QRadioButton(QStringLiteral("Quick Links"), picTitleBar2);
        ctOption1[1] = new QRadioButton(QStringLiteral("Search"), picTitleBar2);
        row->addWidget(lblName5);
        row->addWidget(ctOption1[0]);
        row->addWidget(ctOption1[1]);
    }
    // Setup resets this width and narrows it to 110 when a category filter swaps the two radio
    // buttons for the "Quick Links" label.
    picTitleBar2->setFixedWidth(200);
    picButtons[2] = MakeStrip(this, nullptr, cttbQuickLinks);
    picButtons[3] = MakeStrip(this, nullptr, cttbSearch);
    {
        auto *row = static_cast<QHBoxLayout *>(picButtons[3]->layout());
        // Once the stretch is gone, the search box with stretch 1 takes the strip's spare width
        // after the buttons.
        row->takeAt(row->count() - 1); // the stretch goes after the search box
        auto *label = new QLabel(QStringLiteral("Search for:"), picButtons[3]);
        txtSearch = new QLineEdit(picButtons[3]);
        txtSearch->setObjectName(QStringLiteral("txtSearch"));
        txtSearch->setMinimumWidth(60);
        lblSearchResults = new QLabel(picButtons[3]);
        lblSearchResults->setMinimumWidth(40);
        row->addWidget(label);
        row->addWidget(txtSearch, 1);
        row->addWidget(lblSearchResults);
    }
    // The order of addWidget fixes index 0 as quick links and 1 as search in both stacks.
    // ShowSearchPanel switches the two stacks together by that index.
    m_stripStack = new QStackedWidget(this);
    m_stripStack->addWidget(picButtons[2]);
    m_stripStack->addWidget(picButtons[3]);
    m_stripStack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ctListQuickLinks = new QListWidget(this);
    ctListQuickLinks->setObjectName(QStringLiteral("ctListQuickLinks"));
    ctListSearch = new QListWidget(this);
    ctListSearch->setObjectName(QStringLiteral("ctListSearch"));
    picframe[2] = PanelWith(this, nullptr, ctListQuickLinks);
    picframe[3] = PanelWith(this, nullptr, ctListSearch);
    m_listStack = new QStackedWidget(this);
    m_listStack->addWidget(picframe[2]);
    m_listStack->addWidget(picframe[3]);
    auto *links = new QWidget(this);
    {
        auto *column = new QVBoxLayout(links);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        auto *top = new QHBoxLayout;
        top->setSpacing(0);
        top->addWidget(picTitleBar2);
        top->addWidget(m_stripStack, 1);
        column->addLayout(top);
        column->addWidget(m_listStack, 1);
    }

    return links;
}

// Item panel with its price legend.
void frmDatabaseManager::BuildItemPanel()
{
    picCalculateRetailLegend = new QWidget(this);
    picCalculateRetailLegend->setObjectName(QStringLiteral("picCalculateRetailLegend"));
    new QHBoxLayout(picCalculateRetailLegend);
    picCalculateRetailLegend->layout()->setContentsMargins(0, 0, 0, 0);
    picButtons[1] = MakeStrip(this, StripLabel(QStringLiteral("Inventory Items"), this), cttbItem);
    // The legend follows the stretch that MakeStrip added, and a second stretch follows the
    // legend, so the two share the free space around it.
    static_cast<QHBoxLayout *>(picButtons[1]->layout())->addWidget(picCalculateRetailLegend);
    static_cast<QHBoxLayout *>(picButtons[1]->layout())->addStretch(1);
    ctList1 = new QTreeWidget(this);
    ctList1->setObjectName(QStringLiteral("ctList1"));
    ctList1->setRootIsDecorated(false);
    // Extended selection lets several items be chosen at once, with Shift and Ctrl.
    ctList1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ctList1->setUniformRowHeights(true);
    ctList1->header()->setStretchLastSection(false);
    picframe[1] = PanelWith(this, picButtons[1], ctList1);
}

// The groups panel's parts; BuildGroupsPanel gives them their behaviour.
void frmDatabaseManager::BuildGroupsFrame()
{
    picframe[4] = new QWidget(this);
    picframe[4]->setAutoFillBackground(true);
    picButtons[4] =
        MakeStrip(this, StripLabel(QStringLiteral("Inventory Groups"), this), cttbGroups[0]);
    picButtons[5] =
        MakeStrip(this, StripLabel(QStringLiteral("Main Inventory Item For This Group"), this),
                  cttbGroups[1]);
    lblTotalAdditionalItems = new QLabel(this);
    picButtons[6] = MakeStrip(
        this, StripLabel(QStringLiteral("Additional Inventory Items For This Group"), this),
        cttbGroups[2]);
    // The count label is added after the strip's closing stretch, so it sits at the right edge.
    static_cast<QHBoxLayout *>(picButtons[6]->layout())->addWidget(lblTotalAdditionalItems);
    ctlistGroups[0] = new QListWidget(this);
    ctlistGroups[1] = new QListWidget(this);
    picMainInventory = new QWidget(this);
    picMainInventory->setAutoFillBackground(true);
    lblMainInventoryText = new QLabel(picMainInventory);
    lblMainInventoryText->setWordWrap(true);
    (new QVBoxLayout(picMainInventory))->addWidget(lblMainInventoryText);
    picMainInventory->setMinimumHeight(48);
    auto *upper = PanelWith(this, picButtons[4], ctlistGroups[0]);
    auto *lower = new QWidget(this);
    auto *column = new QVBoxLayout(lower);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(picButtons[5]);
    column->addWidget(picMainInventory);
    column->addWidget(picButtons[6]);
    column->addWidget(ctlistGroups[1], 1);
    WindowDividerGroups = new QSplitter(Qt::Vertical, picframe[4]);
    WindowDividerGroups->setHandleWidth(8);
    // Neither half can be collapsed to nothing, and each half keeps at least 100 pixels.
    WindowDividerGroups->setChildrenCollapsible(false);
    WindowDividerGroups->addWidget(upper);
    WindowDividerGroups->addWidget(lower);
    upper->setMinimumHeight(100);
    lower->setMinimumHeight(100);
    auto *frameColumn = new QVBoxLayout(picframe[4]);
    frameColumn->setContentsMargins(0, 0, 0, 0);
    frameColumn->addWidget(WindowDividerGroups);
}

// The dividers between the panels.
void frmDatabaseManager::BuildDividers(QVBoxLayout *outer, QWidget *links)
{
    // The split nests three deep: the outer split puts the groups frame to the right of everything
    // else. On the left, the categories-and-links row sits above the items panel, and within that
    // row the categories sit to the left of the links panel.
    WindowDividerVertical0 = new QSplitter(Qt::Horizontal, this);
    WindowDividerVertical0->addWidget(picframe[0]);
    WindowDividerVertical0->addWidget(links);
    WindowDividerHorizontal0 = new QSplitter(Qt::Vertical, this);
    WindowDividerHorizontal0->addWidget(WindowDividerVertical0);
    WindowDividerHorizontal0->addWidget(picframe[1]);
    WindowDividerVertical1 = new QSplitter(Qt::Horizontal, this);
    WindowDividerVertical1->addWidget(WindowDividerHorizontal0);
    WindowDividerVertical1->addWidget(picframe[4]);
    for (QSplitter *s :
         {WindowDividerVertical0, WindowDividerVertical1, WindowDividerHorizontal0}) {
        s->setHandleWidth(7);
        s->setChildrenCollapsible(false);
    }
    picframe[0]->setMinimumWidth(100);
    links->setMinimumWidth(50);
    picframe[4]->setMinimumWidth(100);
    picframe[1]->setMinimumHeight(142);
    WindowDividerVertical0->setMinimumHeight(150 - 27);
    outer->addWidget(WindowDividerVertical1, 1);
}

// The controls' events.
void frmDatabaseManager::ConnectControls()
{
    // Close goes through MenuCommand(15), so it meets the same checks as the menu command: the
    // action must be enabled, and this id is let through even while a search runs.
    connect(cmdClose, &QPushButton::clicked, this, [this] { MenuCommand(15); });
    connect(cmdSelect, &QPushButton::clicked, this, &frmDatabaseManager::SelectItem);
    connect(ctOption1[0], &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            ShowSearchPanel(false);
    });
    connect(ctOption1[1], &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            ShowSearchPanel(true);
    });
    connect(Treedb, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *node, QTreeWidgetItem *previous) {
                if (node && NodeDisabled(node)) {
                    // A disabled category cannot be chosen: the choice goes back.
                    const QSignalBlocker quiet(Treedb);
                    Treedb->setCurrentItem(previous);
                    return;
                }
                NodeSelected(node);
            });
    connect(Treedb, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *node) {
        // In the manager setup, a double-click on a childless node above level 0 runs Category
        // button 2, "Edit Sub Category Name".
        if (SetupType == 0 && node && NodeLevel(node) > 0 && node->childCount() == 0)
            CategoryButton(2);
    });
    connect(ctList1, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateItemCommands(); });
    connect(ctList1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (!item)
            return;
        // After the list's own event has returned, as a click's follow-up.
        QMetaObject::invokeMethod(
            this, [this] { SetupType == 0 ? ItemButton(2) : SelectItem(); }, Qt::QueuedConnection);
    });
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { UpdateSearchCommands(); });
    connect(txtSearch, &QLineEdit::editingFinished, this,
            [this] { SearchText = txtSearch->text().trimmed(); });
    connect(ctListSearch, &QListWidget::itemSelectionChanged, this, [this] {
        // While a search is filling the list, its selection changes do not reset the search
        // commands.
        if (!Searching)
            UpdateSearchCommands();
    });
    connect(ctListSearch, &QListWidget::itemDoubleClicked, this, [this] {
        // A double-click acts as "Highlight The Item In The Inventory List", but only while that
        // button is enabled.
        if (SearchButtons[1]->isEnabled())
            SearchButton(1);
    });
    connect(ctListQuickLinks, &QListWidget::currentRowChanged, this,
            [this](int row) { UpdateQuickLinkCommands(row); });
    connect(ctListQuickLinks, &QListWidget::itemDoubleClicked, this, [this] {
        if (QuickLinkButtons[1]->isEnabled())
            QuickLinkButton(1);
    });
    // These filters route the Delete and Enter keys to eventFilter.
    Treedb->installEventFilter(this);
    ctList1->installEventFilter(this);
    txtSearch->installEventFilter(this);
    ctListQuickLinks->installEventFilter(this);
}

// The id goes into the action's data and into m_commands. MenuCommand and Setup find the action by
// that id.
QAction *frmDatabaseManager::AddCommand(QMenu *menu, int32_t id, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setData(id);
    m_commands.insert(id, action);
    connect(action, &QAction::triggered, this, [this, id] { MenuCommand(id); });
    return action;
}

// Setup type 1 is the selection window (Select Item and Cancel, no groups panel); any other value
// sets up the manager. WindowReady stays false until the end, so Unload saves nothing from a
// half-built state. m_activated is cleared so that the next show arranges the panels again.
void frmDatabaseManager::Setup(int32_t setup_type, const QString &category_string)
{
    CurrentCategoryParts = QStringList{QString()};
    SearchLinks.clear();
    ctListSearch->clear();
    RecordEditorOpen() = true;
    // The saved settings load before SearchText, SearchVisible, LastCategorySelected and
    // FormMaximized are used below and in the refresh.
    LoadManagerSettings();
    WindowReady = false;
    SetupType = setup_type;
    CategoryFilter = category_string;
    PRV_Canceled = false;
    m_activated = false;
    m_unloaded = false;
    m_dividersSettled = false;

    // There are four price-state colours, with white first.
    PriceStateColors = {QColor(255, 255, 255), QColor(255, 235, 235), QColor(225, 255, 225),
                        QColor(250, 255, 200)};
    SetControlColors();
    ShowSearchResultCount(0);

    picTitleBar2->setFixedWidth(200);
    ctOption1[0]->show();
    ctOption1[1]->show();
    lblName5->hide();
    if (SetupType == 1) {
        setWindowTitle(QStringLiteral("Inventory Selection"));
        picframe[4]->hide();
        if (!CategoryFilter.isEmpty()) {
            picTitleBar2->setFixedWidth(110);
            ctOption1[0]->hide();
            ctOption1[1]->hide();
            lblName5->show();
        }
        cmdSelect->show();
        cmdClose->show();
        cmdClose->setText(QStringLiteral("Cancel"));
        cttbCategories->hide();
        cttbItem->hide();
        QuickLinkButtons[1]->setVisible(true);
        for (int i = 2; i <= 6; ++i)
            QuickLinkButtons[std::size_t(i)]->setVisible(false);
        // In the selection setup, these menu ids are hidden: the commands that change the
        // inventory or add to a group.
        for (int32_t id : {1, 3, 4, 7, 6, 52, 53, 54, 55, 56, 62, 63})
            m_commands.value(id)->setVisible(false);
    } else {
        setWindowTitle(QStringLiteral("Inventory Manager"));
        picframe[4]->show();
        cmdSelect->hide();
        cmdClose->hide();
        picButtons[0]->show();
        picButtons[1]->show();
        cttbCategories->show();
        cttbItem->show();
        for (int i = 1; i <= 6; ++i)
            QuickLinkButtons[std::size_t(i)]->setVisible(true);
        for (QAction *action : std::as_const(m_commands))
            action->setVisible(true);
    }
    // A category filter leaves the search box as it is, without the saved search text.
    if (CategoryFilter.isEmpty())
        txtSearch->setText(SearchText);
    RefreshInventoryManager(SetupType);
    if (FormMaximized != 0)
        setWindowState(windowState() | Qt::WindowMaximized);
    WindowReady = true;
}

// The order matters: categories are filled before the filter path is marked and selected. The
// group list is filled only for setup 0. The quick-link commands start with no row selected. With
// no filter, the last selected category is tried first, and the first top-level node is chosen
// when it is not found.
void frmDatabaseManager::RefreshInventoryManager(int32_t setup_type)
{
    ctList1->clear();
    ctlistGroups[0]->clear();
    ctListQuickLinks->clear();
    FillMainCategoryNodes();
    LoadSubCategoryNodes();
    if (!CategoryFilter.trimmed().isEmpty())
        MarkCategoryFilterPath(CategoryFilter);
    if (setup_type == 0)
        FillGroupList();
    UpdateQuickLinkCommands(-1);
    LoadQuickLinkList();
    if (!CategoryFilter.isEmpty()) {
        SelectCategoryPath(CategoryFilter, false);
    } else {
        SelectCategoryPath(LastCategorySelected, true);
        if (!Treedb->currentItem() && Treedb->topLevelItemCount() > 0)
            Treedb->setCurrentItem(Treedb->topLevelItem(0));
    }
    UpdateSearchCommands();
    UpdateCategoryCommands();
}

// Ids are grouped by tens, and subtracting the group's base gives the button number. The 30s go to
// the category buttons, the 40s to the item buttons, the 50s to quick links and the 60s to search.
// The 70s, 80s and 90s go to group panels 0, 1 and 2. For example, 62 becomes SearchButton(2) and
// 82 becomes GroupButton(1, 2). A missing or disabled action does nothing. The tool bars call the
// button commands directly, without going through here.
void frmDatabaseManager::MenuCommand(int32_t id)
{
    QAction *action = m_commands.value(id);
    if (!action || !action->isEnabled())
        return;
    // While a search runs only its stop and the window's close are taken: nothing re-enters.
    if (Searching && id != 64 && id != 15)
        return;
    switch (id) {
    case 11:
        SetInventoryPath();
        break;
    case 13:
        ImportInventoryCommand();
        break;
    case 14:
        ImportQuickLinksCommand();
        break;
    case 15:
        PRV_Canceled = true;
        close();
        break;
    case 31:
    case 32:
    case 33:
        CategoryButton(id - 30);
        break;
    case 41:
    case 42:
    case 43:
    case 44:
    case 45:
    case 46:
    case 47:
        ItemButton(id - 40);
        break;
    case 51:
    case 52:
    case 53:
    case 54:
    case 55:
    case 56:
        QuickLinkButton(id - 50);
        break;
    case 61:
    case 62:
    case 63:
    case 64:
        SearchButton(id - 60);
        break;
    case 71:
    case 72:
    case 73:
    case 74:
        GroupButton(0, id - 70);
        break;
    case 81:
    case 82:
        GroupButton(1, id - 80);
        break;
    case 91:
    case 92:
    case 93:
        GroupButton(2, id - 90);
        break;
    default:
        break;
    }
}

void frmDatabaseManager::SetInventoryPath()
{
    QString chosen;
    // Every inventory folder is derived from the chosen folder: choosing /inv gives /inv/Database,
    // /inv/Database/Temp and /inv/Inventory Groups. The manager then reloads from the new place.
    if (!ChooseFolder(QStringLiteral("Set Inventory Path"), Settings().InventoryFolder, chosen))
        return;
    Settings().InventoryFolder = chosen;
    Settings().DatabaseFolder = JoinPath(chosen, QStringLiteral("Database"));
    Settings().DatabaseTempFolder = JoinPath(Settings().DatabaseFolder, QStringLiteral("Temp"));
    Settings().InventoryGroupsFolder = JoinPath(chosen, QStringLiteral("Inventory Groups"));
    RefreshInventoryManager(SetupType);
}

void frmDatabaseManager::ImportInventoryCommand()
{
    QString chosen;
    if (!ChooseFolder(QStringLiteral("Import Inventory"), Settings().InventoryImportFolder, chosen))
        return;
    // The chosen folder is remembered as the next import start even when it is refused below.
    Settings().InventoryImportFolder = chosen;
    // The Database folder itself, or a folder holding the very same files, is no source.
    if (SameInventoryFiles(chosen, Settings().DatabaseFolder)) {
        ShowMessage(QStringLiteral("The folder '%1' is the inventory's own Database folder. "
                                   "Please choose the folder that holds the inventory files to "
                                   "import.")
                        .arg(chosen),
                    MsgFlags::Information, QStringLiteral("Import Inventory"));
        return;
    }
    const bool deleteSources =
        ShowMessage(QStringLiteral("Delete each file of '%1' once it has been merged into the "
                                   "inventory?")
                        .arg(chosen),
                    MsgFlags::YesNo | MsgFlags::Question,
                    QStringLiteral("Import Inventory")) == MsgResult::Yes;
    // The callbacks let ImportInventory drive the overlay bar. Show resets it to 0 with the
    // caption before the percentage, and centres it for the window's current size.
    ImportProgress progress;
    progress.Show = [this](const QString &caption) {
        SonicProBar1->setFormat(caption + QStringLiteral(" %p%"));
        SonicProBar1->setValue(0);
        picProgressBar->move((width() - picProgressBar->width()) / 2,
                             (height() - picProgressBar->height()) / 2);
        picProgressBar->raise();
        picProgressBar->show();
    };
    progress.SetValue = [this](int32_t value) { SonicProBar1->setValue(value); };
    progress.Hide = [this] { picProgressBar->hide(); };
    ImportReport report;
    ImportInventory(chosen, Settings().DatabaseFolder, progress, report, deleteSources);
    RefreshInventoryManager(0);
    LoadCategoryItems(JoinPath(Settings().DatabaseFolder, GetItemFileName(QString())),
                      CurrentItemType);
    // The report becomes one sentence. For example, 1 file and 3 records give "1 file was
    // processed with 3 records added."
    const int32_t f = report.Files, r = report.RecordsAdded;
    const QString files = f == 1
                              ? QStringLiteral("1 file was processed with ")
                              : QString::number(f) + QStringLiteral(" files were processed with ");
    const QString records = r == 1 ? QStringLiteral("1 record added.")
                                   : QString::number(r) + QStringLiteral(" records added.");
    // Names that would lead out of the Database folder are left out; the user hears of them.
    const int32_t n = report.NamesRefused;
    const QString refused =
        n == 0 ? QString()
               : QStringLiteral("\n\n") +
                     (n == 1 ? QStringLiteral("1 sub category name was")
                             : QString::number(n) + QStringLiteral(" sub category names were")) +
                     QStringLiteral(" left out: a name cannot hold \"..\", a control character "
                                    "or any of _ , ; / \\ : * ? \" < > |, nor begin with \".\".");
    ShowMessage(files + records + refused, MsgFlags::Information, QStringLiteral("Import Results"));
}

void frmDatabaseManager::ImportQuickLinksCommand()
{
    QString chosen;
    if (!ChooseFolder(QStringLiteral("Import Quick Links"), Settings().InventoryImportFolder,
                      chosen))
        return;
    Settings().InventoryImportFolder = chosen;
    ImportProgress progress;
    progress.Show = [this](const QString &) { picProgressBar->show(); };
    progress.SetValue = [this](int32_t value) { SonicProBar1->setValue(value); };
    progress.Hide = [this] { picProgressBar->hide(); };
    ImportReport report;
    // When the folder holds the Database folder's own files, the import is skipped, but the list
    // still reloads and the results message still shows. Unlike the inventory import, Show here
    // ignores the caption and does not move the bar.
    if (!SameInventoryFiles(chosen, Settings().DatabaseFolder))
        ImportQuickLinks(chosen, Settings().DatabaseFolder, progress, report, false);
    LoadQuickLinkList();
    const int32_t r = report.LinksAdded;
    ShowMessage(r == 1 ? QStringLiteral("1 record was added.")
                       : QString::number(r) + QStringLiteral(" records were added."),
                MsgFlags::Information, QStringLiteral("Import Results"));
}

void frmDatabaseManager::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show after Setup arranges the panels, because Setup clears m_activated.
    if (m_activated)
        return;
    m_activated = true;
    picframe[0]->show();
    picframe[1]->show();
    const bool search = CategoryFilter.isEmpty() && SearchVisible != 0;
    // Checking the radio button calls ShowSearchPanel only when its state changes. The direct call
    // below covers a button that was already checked.
    ctOption1[search ? 1 : 0]->setChecked(true);
    ShowSearchPanel(search);
    ApplyDividers();
    if (SetupType == 0 || !CategoryFilter.isEmpty())
        Treedb->setFocus();
}

void frmDatabaseManager::ShowSearchPanel(bool search)
{
    m_stripStack->setCurrentIndex(search ? 1 : 0);
    m_listStack->setCurrentIndex(search ? 1 : 0);
    SearchVisible = search ? 1 : 0;
    // "Quick Links" and "Search" take turns with the view, in both setups; the selection
    // setup has hidden their item commands beforehand.
    m_commands.value(5)->setVisible(!search);
    m_commands.value(6)->setVisible(search);
}

void frmDatabaseManager::closeEvent(QCloseEvent *event)
{
    // Closing without Select Item cancels (the close box, Exit, Esc).
    if (result() != QDialog::Accepted)
        PRV_Canceled = true;
    // A running search polls StopSearch. Setting it first lets the search end, and m_closePending
    // makes the close happen after that.
    StopSearch = true;
    if (Searching) {
        // The search ends at its next look at the events and then closes the window.
        m_closePending = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmDatabaseManager::reject()
{
    // Esc and the close box cancel, as Cancel does.
    PRV_Canceled = true;
    StopSearch = true;
    if (Searching) {
        m_closePending = true;
        return;
    }
    QDialog::reject();
}

void frmDatabaseManager::done(int result)
{
    if (Searching) {
        m_closePending = true;
        return;
    }
    // Unload runs before QDialog::done, while txtSearch still holds the text it saves.
    Unload();
    QDialog::done(result);
}

void frmDatabaseManager::Unload()
{
    // Unload runs only once per completed Setup. It is reached from both done() and the
    // destructor, and it does nothing before Setup has finished.
    if (m_unloaded || !WindowReady)
        return;
    m_unloaded = true;
    SearchText = txtSearch->text().trimmed();
    SaveManagerSettings();
    WindowReady = false;
    RecordEditorOpen() = false;
}

bool frmDatabaseManager::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == Treedb) {
        // On the category tree, Delete runs Category button 3 (delete sub category) only when that
        // button is enabled. Enter opens or closes a node that has children, and is consumed even
        // on a leaf.
        if (key == Qt::Key_Delete && CategoryButtons[3]->isEnabled()) {
            CategoryButton(3);
            return true;
        }
        if (enter) {
            if (QTreeWidgetItem *node = Treedb->currentItem(); node && node->childCount() > 0)
                node->setExpanded(!node->isExpanded());
            return true;
        }
    } else if (watched == ctList1) {
        if (key == Qt::Key_Delete && SelectedItemRow() >= 0) {
            ItemButton(7);
            return true;
        }
        if (enter) {
            // In the manager, Enter runs Item button 6, "Add As Additional Inventory To Selected
            // Inventory Group". In the selection setup it selects the item.
            if (SetupType == 0)
                ItemButton(6);
            else
                SelectItem();
            return true;
        }
    } else if (watched == ctListQuickLinks) {
        // The commands are brought up to date for the current row first, so the enabled checks
        // below match what is selected. Enter then runs button 1 (go to) and Delete runs button 6
        // (delete).
        UpdateQuickLinkCommands(ctListQuickLinks->currentRow());
        if (key == Qt::Key_Delete || enter) {
            const int32_t n = enter ? 1 : 6;
            if (QuickLinkButtons[std::size_t(n)]->isEnabled())
                QuickLinkButton(n);
            return true;
        }
    } else if (watched == txtSearch && enter) {
        // Enter in the search box runs button 4, "Start Search", when that button is enabled. The
        // key is consumed either way.
        if (SearchButtons[4]->isEnabled())
            SearchButton(4);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
