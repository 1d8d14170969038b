// The Project Inventory window frmProjectInventory: the project-level items (those the project
// counts without any symbol carrying them) with their quantities, costs, details and totals, and
// the tool bar that adds, re-counts, edits and removes them and exchanges them with the database.
#pragma once

#include "core/formplacement.h"
#include "inventory/inventoryrecord.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class QAction;
class QLabel;
class QPushButton;
class QToolBar;
class QTreeWidget;

inline const QString ProjectInventorySection = QStringLiteral("Project Inventory");

// Update flags of the two database routines: bit 0 a record was not found by its id, bit 1 a
// file or record could not be used (or the index lies outside the project inventory, or the
// item's file name is not a bare item file name of the Database folder), bit 2 anything else.
namespace ProjectUpdateFlag {
constexpr int32_t NotFound = 1 << 0;
constexpr int32_t AccessError = 1 << 1;
constexpr int32_t OtherError = 1 << 2;
} // namespace ProjectUpdateFlag

// The project-level list: position k of `Indexes` is a ProjectInventory() index, position k of
// `Quantities` its quantity. Read from and stored into CurrentVersionInfo().
struct ProjectLevelItems
{
    QList<int32_t> Indexes;
    QList<int32_t> Quantities;

    static ProjectLevelItems Read();
    void Store() const;
    // Adds the quantity to the index's position, or appends the index with it.
    void Add(int32_t index, int32_t quantity);
};

// A dollar amount as "$###,###,##0.00#".
QString FormatProjectCost(double value);

class frmProjectInventory : public QDialog
{
    Q_OBJECT
public:
    explicit frmProjectInventory(QWidget *parent = nullptr);
    ~frmProjectInventory() override;

    // Fills the list and the tool bar states; the caller then shows the window modally.
    void Setup();
    void FillProjectInventoryList();
    void UpdateProjectInventoryCommands();
    int32_t CountSelectedRows() const;
    QList<int32_t> GetSelectedRows() const;
    // Edits entry n in the record editor; true when the entry changed.
    bool EditProjectItem(int32_t n);
    // With an access error, `reason` (when given) says why the last one failed.
    int32_t UpdateDatabaseFromItems(QString *reason = nullptr);
    int32_t UpdateItemsFromDatabase();
    // The tool bar's click handler, by position (1 to 14; separators do nothing).
    void ToolbarButton(int32_t position);

    // Sums over the rows: quantity times My Cost and times Retail.
    double TotalCost = 0;
    double TotalRetail = 0;

    QToolBar *cttbToolbar = nullptr;
    std::array<QAction *, 15> ToolbarButtons{}; // by position; separators null
    QTreeWidget *ctlistItems = nullptr;
    QWidget *picLegend = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *lblTotals = nullptr;
    QPushButton *cmdClose = nullptr;
    FormPlacement Placement;

protected:
    void done(int result) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void AddInventoryItem();
    void AddInventoryGroup();
    void ChangeQuantity();
    void DeleteItems(bool ask);
    void UpdateFromDatabase();
    void UpdateDatabase();
    void SelectRows(const QList<int32_t> &rows);
    void Unload();
    bool m_ready = false;
    bool m_unloaded = false;
};
