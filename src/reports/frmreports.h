// The Reports window: a live preview of the report pages with zoom and page buttons, the
// General, Costs and Page Layout settings whose every change redraws at once, Send To and
// the CSV file.
#pragma once

#include "reports/reportpreview.h"
#include "reports/reportsettings.h"

#include <QDialog>
#include <QMap>
#include <QVector>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QToolBar;

namespace engine {
class Document;
class DrawingView;
} // namespace engine

class frmReports : public QDialog
{
    Q_OBJECT
public:
    explicit frmReports(QWidget *parent = nullptr);
    ~frmReports() override;

    // Reads the settings, fills the controls, loads the stored header, counts the open project
    // and lays the report out. Every failing step is skipped.
    void Setup();

    // Lays the lines out again and shows the current page (kept where possible).
    void RedrawReport();
    // The menu's commands by id (101-103, 105, 110, 120-122, 130-133).
    void RunMenuCommand(int id);
    // Tool-bar buttons 1-3 (zoom out, in, fit) and 5-8 (first, previous, next, last page).
    void ToolbarButton(int button);
    void ShowReportPage(int32_t page);
    // Send To: category 4 Estimates, 3 Invoices, 5 Inventory Items.
    void SendReportToCategory(int32_t category);
    void SaveReportCsv();
    // The page header (a Smart Block file).
    void SelectPageHeader();
    void EditPageHeader();
    void RemovePageHeader();
    // The paper dialog.
    void ChangePaper();

    // State, for the main window and the tests.
    ReportSettings Settings;
    ReportLineList Lines;
    ReportBuildResult Built;
    int32_t CurrentPage = 1;
    int32_t PageCount = 1;
    int RedrawCount = 0;
    QString HeaderBlockName;   // block of the preview holding the header; "" for none
    QString HeaderDescription; // read when the window was set up
    bool HeaderLoadFailed = false;
    engine::Document &PreviewDocument() const;

    // Controls.
    QMenuBar *commandbarMainMenu = nullptr;
    QMap<int, QAction *> MenuActions; // by command id
    QToolBar *ctToolBar = nullptr;
    QMap<int, QAction *> ToolbarButtons; // 1-3, 5-8
    QLabel *lblPageNumber = nullptr;
    engine::DrawingView *VDPro1 = nullptr;
    QFrame *picPreviewErrorMsg = nullptr;
    QLabel *lblPreviewErrorMsg = nullptr;
    QSplitter *WindowDividerVertical = nullptr;
    QTabBar *commandbarPropertiesToolbar = nullptr;
    QStackedWidget *picSettingsStack = nullptr;
    QVector<QWidget *> picSettings; // 1 General, 2 Costs, 3 Page Layout (0 unused)
    QMap<int, QRadioButton *> ctoptReportType, ctoptCostType, ctoptCostAccuracy;
    QCheckBox *ctchkHeaderFirstPage = nullptr, *ctchkIncludePageNumbers = nullptr,
              *ctchkShowBorder = nullptr, *ctchkIncludeTax = nullptr;
    QLabel *lblHeaderName = nullptr;
    QPushButton *ctcmdSelectHeader = nullptr, *ctcmdEditHeader = nullptr,
                *ctcmdRemoveHeader = nullptr;
    QLineEdit *txtTaxLocation = nullptr;
    QDoubleSpinBox *ctneditTaxValue = nullptr;
    QPushButton *ctcmdPaperType = nullptr;
    QLabel *lblPaperInfo = nullptr;
    QComboBox *ctcomboHeaderFontNames = nullptr, *ctcomboHeaderFontSizes = nullptr,
              *ctcomboFontNames = nullptr, *ctcomboFontSizes = nullptr;
    QCheckBox *ctchkHeaderFontBold = nullptr, *ctchkHeaderFontItalic = nullptr,
              *ctchkFontBold = nullptr, *ctchkFontItalic = nullptr;
    QPushButton *ctcmdHeaderTextColor = nullptr, *ctcmdTextColor = nullptr,
                *ctcmdTotalsColor = nullptr;
    QFrame *picHeaderTextColor = nullptr, *picTextColor = nullptr, *picTotalsColor = nullptr;
    QLabel *lblColumns = nullptr;
    QMap<int, QCheckBox *> ctchkColumns; // slots 0-4, 6, 7

protected:
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildReportMenu();
    void BuildToolbar();
    void BuildGeneralPanel(QWidget *panel);
    void BuildCostsPanel(QWidget *panel);
    void BuildPageLayoutPanel(QWidget *panel);
    void FillControlsFromSettings();
    void EnableColumnSettings(bool on);
    void ShowPaperInfo();
    void UpdateHeaderButtons();
    void ShowHeaderName();
    void UpdatePageButtons();
    void ShowPageNumberLabel();
    void ShowPreviewMessage(int mode);
    void EnableZoomButtons(bool on);
    void UpdateMenuStates();
    void RememberPreviewView();
    void RestorePreviewView(bool redraw);
    void ZoomPreviewExtents();
    void LoadStoredHeader();
    void PickColor(int32_t &setting, QFrame *swatch);
    void SetSwatch(QFrame *swatch, int32_t index);
    void Unload();

    std::shared_ptr<engine::Document> m_preview;
    bool m_filling = false; // the window is setting its own controls
    bool m_unloaded = false;
    bool m_previewShown = false;
    bool m_viewRemembered = false;
    QPointF m_viewCenter;
    double m_viewSize = 0;
};
