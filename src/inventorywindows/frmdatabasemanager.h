// The Inventory Manager window frmDatabaseManager: the category tree, the item list with its
// price colours, the quick links and search panel, the groups panel, and the same window as the
// modal "Inventory Selection" chooser of one item.
#pragma once

#include "inventory/inventoryrecord.h"
#include "inventory/itemfilesearch.h"
#include "platform/errorresult.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QVector>
#include <array>
#include <cstdint>
#include <functional>

class QAction;
class QFile;
class QLabel;
class QListWidgetItem;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSplitter;
class QStackedWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class InventoryGroup;
class ItemDatabase;
struct QuickLinkRecord;

// Whether item tool bar button n (1 to 7) has its command yet.
bool ItemCommandAvailable(int32_t n);

// One entry of the Inventory Manager's menu bar, in menu order: `Parent` 0 is the bar itself.
struct ManagerMenuEntry
{
    int32_t Id;
    int32_t Parent;
    const char *Caption;
    bool Popup;
    bool BeginsGroup; // a separator line above it
};
const QVector<ManagerMenuEntry> &InventoryManagerMenu();

// The Inventory Manager's tool bars, and their buttons in the order they are built: `Number`
// (from 1) is the button's number in its bar's command (CategoryButton, ItemButton, ...).
enum class ManagerBar { Categories, Items, QuickLinks, Search, Groups, GroupMainItem, GroupItems };
struct ManagerButtonEntry
{
    ManagerBar Bar;
    int32_t Number;
    QStyle::StandardPixmap Icon;
    const char *Tip;
};
const QVector<ManagerButtonEntry> &InventoryManagerButtons();

class frmDatabaseManager : public QDialog
{
    Q_OBJECT
public:
    explicit frmDatabaseManager(QWidget *parent = nullptr);
    ~frmDatabaseManager() override;

    // Prepares the window in mode 0 ("Inventory Manager") or 1 ("Inventory Selection") with an
    // optional category filter (names joined by "_"); the caller shows it modally and then reads
    // PRV_Canceled and, in the selection mode, EditedProjectItem().
    void Setup(int32_t setup_type, const QString &category_string);
    void RefreshInventoryManager(int32_t setup_type);
    // The menu bar's command event: runs the command of the id (a disabled one does nothing).
    void MenuCommand(int32_t id);
    QAction *Command(int32_t id) const { return m_commands.value(id); }

    // Settings, colours and layout.
    void LoadManagerSettings();
    void SaveManagerSettings();
    void SetControlColors();

    // The category tree.
    void FillMainCategoryNodes();
    void LoadSubCategoryNodes();
    QTreeWidgetItem *AddMainNode(const QString &name, bool bold);
    QTreeWidgetItem *AddChildNode(QTreeWidgetItem *parent, const QString &name, bool bold);
    // Kind 5 searches the top level, 1 the children of `start`; null when not found.
    QTreeWidgetItem *FindCategoryNode(int32_t kind, QTreeWidgetItem *start,
                                      const QString &name) const;
    static QTreeWidgetItem *FindChildNode(QTreeWidgetItem *node, const QString &name);
    // Names of the node and its ancestors, root first: 1 upper-cased, 2 lower-cased, else as shown.
    static QStringList GetCategoryNodePath(QTreeWidgetItem *node, int32_t letterCase);
    static QTreeWidgetItem *GetTopCategoryNode(QTreeWidgetItem *node);
    static int32_t NodeLevel(QTreeWidgetItem *node);
    bool NodeDisabled(QTreeWidgetItem *node) const;
    QString GetSubCategoryFileName(const QString &path) const;
    QString GetItemFileName(const QString &path) const;
    // 0 when every name was found, -1 when one was missing (the deepest found is used).
    int32_t SelectCategoryPath(const QString &path, bool select);
    void MarkCategoryFilterPath(const QString &filter);
    void UpdateCategoryCommands();
    void CategoryButton(int32_t n);
    ErrorResult RenameSubCategory(QTreeWidgetItem *node, const QString &newName);
    ErrorResult DeleteSubCategory(QTreeWidgetItem *node);

    // The item list.
    void SetItemListColumns(int32_t itemType);
    ErrorResult LoadCategoryItems(const QString &path, int32_t itemType);
    void SetItemListRow(int32_t row, int32_t itemType, const ProjectItem &item);
    // Row -2: the list's selected row (-1 none).
    void UpdateItemCommands(int32_t row = -2);
    void ItemButton(int32_t n);
    void SelectItem();
    int32_t SelectedItemRow() const;

    // The search.
    int32_t SearchInventoryFiles(const QString &text);
    void UpdateSearchCommands();
    void ShowSearchResultCount(int32_t count);
    void SearchButton(int32_t n);
    int32_t FindSearchLink(int32_t start, const QString &fileName, int32_t recordNumber,
                           ErrorResult &result) const;
    ErrorResult RemoveSearchLink(int32_t n);

    // Quick links and groups panels.
    ErrorResult LoadQuickLinkList();
    void UpdateQuickLinkCommands(int32_t row);
    void QuickLinkButton(int32_t n);
    void ShowSearchPanel(bool search);
    // The groups panel (frmdatabasemanager_groups.cpp): lists every inventory group and shows
    // the selected one; the overload shows the given names (element 0 unused).
    void FillGroupList();
    void FillGroupList(const QStringList &names);
    static QString GroupFileName(const QString &name);
    QString SelectedGroupName() const;
    void ShowInventoryGroup(const QVector<ProjectItem> &items);
    void UpdateGroupCommands();
    void UpdateMainItemCommands();
    void UpdateAdditionalItemCommands();
    // The group tool bars: bar 0 groups, 1 the main item, 2 the additional items; bar 2 with
    // button -2 deletes the selected rows after a quantity of 0.
    void GroupButton(int32_t bar, int32_t n);
    // Dropping the item list's current item on the main item box or the additional items.
    void MainInventoryDragDrop();
    // What a drag of the item list's current item carries (null without a current item).
    class QMimeData *CreateItemDragData() const;
    void AdditionalItemsDragDrop();
    // Group tool bar buttons by bar and number (element 0 unused).
    std::array<std::array<QAction *, 5>, 3> GroupButtons{};

    // Form state.
    bool PRV_Canceled = false;
    int32_t SetupType = 0;
    QString CategoryFilter;
    QStringList CurrentCategoryParts;
    QString CurrentCategoryPath;
    int32_t CurrentItemType = 0;
    bool LoadingCategory = false;
    int32_t SearchVisible = 0;
    QString SearchText;
    QString LastCategorySelected;
    int32_t FormMaximized = 1;
    std::array<int32_t, 4> RestoredPlacement{}; // left, top, width, height in twips
    bool Searching = false;
    bool StopSearch = false;
    QVector<SearchLink> SearchLinks; // entry r + 1 is row r of ctListSearch
    std::array<QColor, 4> PriceStateColors;
    bool WindowReady = false;
    // Divider positions in pixels: the left of the two vertical ones, the top of the horizontal
    // one and of the one inside the groups panel.
    int32_t DividerVertical0 = 0, DividerVertical1 = 0, DividerHorizontal = 0, DividerGroups = 0;

    // The folder chooser of the File commands (the program's folder dialog; tests replace it):
    // false when cancelled.
    std::function<bool(const QString &caption, const QString &start, QString &chosen)> ChooseFolder;
    // The records a search looks at between two looks at the window's events.
    int32_t SearchSlice = 300;

    // Controls.
    QMenuBar *commandbarMainMenu = nullptr;
    std::array<QWidget *, 5> picframe{};
    std::array<QWidget *, 7> picButtons{};
    QWidget *picTitleBar2 = nullptr;
    std::array<QRadioButton *, 2> ctOption1{};
    QTreeWidget *Treedb = nullptr;
    QTreeWidget *ctList1 = nullptr;
    QListWidget *ctListQuickLinks = nullptr;
    QListWidget *ctListSearch = nullptr;
    std::array<QListWidget *, 2> ctlistGroups{};
    QToolBar *cttbCategories = nullptr, *cttbItem = nullptr, *cttbQuickLinks = nullptr,
             *cttbSearch = nullptr;
    std::array<QToolBar *, 3> cttbGroups{};
    QLineEdit *txtSearch = nullptr;
    QLabel *lblSearchResults = nullptr, *lblMainInventoryText = nullptr,
           *lblTotalAdditionalItems = nullptr, *lblName5 = nullptr;
    QWidget *picCalculateRetailLegend = nullptr;
    QWidget *picMainInventory = nullptr;
    QWidget *picProgressBar = nullptr;
    QProgressBar *SonicProBar1 = nullptr;
    QPushButton *cmdSelect = nullptr, *cmdClose = nullptr;
    QSplitter *WindowDividerVertical0 = nullptr;   // category | quick links / search
    QSplitter *WindowDividerVertical1 = nullptr;   // left part | groups panel
    QSplitter *WindowDividerHorizontal0 = nullptr; // upper panels | item panel
    QSplitter *WindowDividerGroups = nullptr;
    // Tool bar buttons by number (element 0 unused).
    std::array<QAction *, 4> CategoryButtons{};
    std::array<QAction *, 8> ItemButtons{};
    std::array<QAction *, 7> QuickLinkButtons{};
    std::array<QAction *, 5> SearchButtons{};

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    void done(int result) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildWindow();
    void BuildToolBars();
    QWidget *BuildLinksPanel();
    void BuildItemPanel();
    void BuildGroupsFrame();
    void BuildDividers(QVBoxLayout *outer, QWidget *links);
    void ConnectControls();
    void BuildMenu();
    QAction *AddCommand(QMenu *menu, int32_t id, const QString &caption);
    void NodeSelected(QTreeWidgetItem *node);
    void ApplyDividers();
    void ReadDividers();
    void RememberPlacement();
    void Unload();
    void SetInventoryPath();
    void ImportInventoryCommand();
    void ImportQuickLinksCommand();
    void GoToSearchResult();
    void NewSubCategory();
    void EditSubCategoryName();
    void DeleteSubCategoryCommand();
    QString AskCategoryName(const QString &caption, const QString &initial, bool &cancelled);
    void BuildGroupsPanel();
    void GroupSelected();
    void DropItemOnGroup(bool main, const QString &fileName, int32_t recordNumber);
    bool GroupListEvent(QObject *watched, QEvent *event);
    QString AskGroupName(const QString &caption, const QString &label, const QString &initial,
                         bool &cancelled);
    void MakeNamedGroup(const QString &caption, const QString &label, const QString &nameTitle,
                        const std::function<ErrorResult(const QString &)> &make);
    void NewGroup();
    void RenameGroup(QString &pending);
    void DuplicateGroup();
    void DeleteGroup(QString &pending);
    void GoToGroupItem(const ProjectItem &item, QString &pending);
    void ChangeGroupQuantity(InventoryGroup &group, QString &pending);
    void DeleteGroupItems(InventoryGroup &group, bool zeroQuantity, QString &pending);
    void WriteGroupAfterChange(const InventoryGroup &group, QString &pending);
    QPoint m_itemDragStart;
    bool m_itemDragArmed = false;

    QHash<int32_t, QAction *> m_commands;
    QStackedWidget *m_stripStack = nullptr;
    QStackedWidget *m_listStack = nullptr;
    bool m_activated = false;
    bool m_unloaded = false;
    bool m_closePending = false;
    bool m_dividersSettled = false;
    QString m_lastNewName;

    // The item commands.
    QString MainCategoryName() const;
    bool EditUntilWritten(const QString &caption, ProjectItem &item,
                          const std::function<ErrorResult(ProjectItem &)> &write);
    void NewItemCommand();
    void EditItemCommand();
    void DuplicateItemCommand();
    void CreateQuickLinkCommand();
    void DeleteItemCommand();
    bool OpenItemDatabase(ItemDatabase &db);
    // The selected row's record number in the item file (row -1 and 0 without one).
    int32_t SelectedItemRecord(int32_t &row) const;
    // Rows of the records behind `after` follow their records by `delta`.
    void ShiftItemRows(int32_t after, int32_t delta);
    void ShiftSearchLinks(const QString &fileName, int32_t after, int32_t delta);

    // The quick link rows and commands.
    void SetQuickLinkRow(QListWidgetItem *row, const QuickLinkRecord &link, int32_t k,
                         int32_t itemId);
    void InsertQuickLinkRow(int32_t row, const QuickLinkRecord &link, int32_t k, int32_t itemId);
    void RemoveQuickLinkRecordRow(int32_t k);
    void ShiftQuickLinkRows(const QString &fileName, int32_t after, int32_t delta);
    void GoToQuickLink(ItemDatabase &links, int32_t r);
    void MoveQuickLink(ItemDatabase &links, int32_t r, int32_t d);
    void AddQuickLinkDivider(ItemDatabase &links, int32_t r);
    void EditQuickLink(ItemDatabase &links, int32_t r);
    void DeleteQuickLinkRow(ItemDatabase &links, int32_t r);

public:
    // The record in "QuickLink.dat" that quick link row `row` shows; 0 for no row.
    int32_t QuickLinkRecordOfRow(int32_t row) const;
};
