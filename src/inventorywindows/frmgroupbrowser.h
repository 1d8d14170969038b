// The inventory group browser frmInventoryGroupBrowser ("Inventory Group Selection"): the
// modal dialog in which one inventory group is picked, shown read only as the groups panel
// shows it; it returns the chosen group file's path.
#pragma once

#include "core/formplacement.h"
#include "inventory/inventoryrecord.h"

#include <QDialog>
#include <QString>
#include <QVector>
#include <array>
#include <cstdint>

class QLabel;
class QListWidget;
class QPushButton;
class QSplitter;

inline const QString GroupBrowserSection = QStringLiteral("Inventory Group Browser");

class frmInventoryGroupBrowser : public QDialog
{
    Q_OBJECT
public:
    explicit frmInventoryGroupBrowser(QWidget *parent = nullptr);
    ~frmInventoryGroupBrowser() override;

    // Lists the groups of ListInventoryGroups(category, includeWithoutMain, maxAdditionalItems)
    // ("DONOTSHOWMAININVENTORY" lists exactly the groups without a main item); the caller then
    // shows the dialog modally and reads PRV_RetValue.
    void Setup(const QString &category, bool includeWithoutMain, int32_t maxAdditionalItems);
    void ShowGroupItems(const QVector<ProjectItem> &items);
    void cmdSelect_Click();
    void SetControlColors();

    // The chosen group file's full path, empty when nothing was chosen.
    QString PRV_RetValue;

    QWidget *picframe4 = nullptr;
    std::array<QListWidget *, 2> ctlistGroups{};
    QSplitter *WindowDividerGroups = nullptr;
    std::array<QWidget *, 2> picButtons{}; // the main item bar and the additional items bar
    QWidget *picMainInventory = nullptr;
    QLabel *lblMainInventoryText = nullptr;
    QLabel *lblTotalAdditionalItems = nullptr;
    QPushButton *cmdSelect = nullptr;
    QPushButton *cmdClose = nullptr;

    bool WindowReady = false;
    FormPlacement Placement;
    double DividerGroups = 0; // the divider's top in pixels

protected:
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void GroupSelected();
    void Unload();
    bool m_unloaded = false;
    bool m_selecting = false;
};
