// The export dialog frmExportPageSelection: pages ticked per category with a preview, the PDF
// document information or the image format, a folder and base name, the ZIP choice, and the
// export run behind "Export Selected Pages".
#pragma once

#include "output/exportpage.h"

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeView;
class PageSelectionGrid;

// Allowed image format bits: 0 BMP, 1 EMF, 2 GIF, 3 JPG, 4 PNG, 5 TGA, 6 TIF.
QStringList AllowedImageFormats(int32_t allowedBits);

class frmExportPageSelection : public QDialog
{
    Q_OBJECT
public:
    explicit frmExportPageSelection(QWidget *parent = nullptr);
    ~frmExportPageSelection() override;

    // Export type 1 PDF or 4 image, the project's file name, the allowed image formats.
    void Setup(int32_t exportType, const QString &baseFileName, int32_t allowedFormats);
    // Enables "Export Selected Pages" and shows the red reasons while it is not.
    void EnableExportCommand();
    void SaveExportSettings();

    // The folder chosen in the location panel of an element (0 image, 1 PDF).
    QString folder(int element) const { return m_folder[size_t(element & 1)]; }
    bool setFolder(int element, const QString &path);

    // "Create New Folder..." of the current location panel.
    void CreateNewFolder();
    // The two command buttons.
    void ExportSelectedPagesClicked();
    void CancelClicked();
    // Shows one of the option strip's panels (0 pages, 1 PDF settings / file location, 2 PDF
    // file location, 3 ZIP).
    void ChooseOption(int option);

    int32_t ExportType = 1;
    int32_t LocationPanelIndex = 1;
    QString ExportFileExtension;
    int32_t ImageHeight = 2000;
    int32_t ImageQuality = 75;
    bool BaseNameBusy = false;
    ExportState State; // EscapeKeyPressed, PageBuildBusy, progress

    PageSelectionGrid *Grid = nullptr;
    std::array<QPushButton *, 4> ctOption1{};
    QStackedWidget *picDisplay = nullptr;
    std::array<QLineEdit *, 2> txtBaseFileName{};
    std::array<QTreeView *, 2> dir1{};
    std::array<QLabel *, 2> lblFolder{};
    QPushButton *ctcmdCreateNewFolder = nullptr;
    QPushButton *ctcmdPDFCreateNewFolder = nullptr;
    std::array<QLabel *, 7> lblSettingsWarning{};
    QComboBox *ctCombo1 = nullptr;
    QLineEdit *txtTitle = nullptr, *txtAuthor = nullptr, *txtSubject = nullptr,
              *txtKeywords = nullptr, *txtCreator = nullptr, *txtProducer = nullptr;
    QCheckBox *ctchkEmbedFonts = nullptr;
    std::array<QRadioButton *, 2> ctoptCompressType{};
    QCheckBox *ctcheckDeleteFiles = nullptr;
    QCheckBox *ctcheckOpenFolder = nullptr;
    QWidget *picProgressBar = nullptr;
    QProgressBar *SonicProBar1 = nullptr;
    QLabel *lblProgressCaption = nullptr;
    std::array<QPushButton *, 2> Command1{};
    QWidget *picSettingsWarning = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    QWidget *buildLocationPanel(int element);
    QWidget *buildPdfPanel();
    QWidget *buildZipPanel();
    void baseNameChanged(int element);
    void fillPreview(int32_t category, int32_t page);
    void readSettings();

    std::array<QString, 2> m_folder;
    std::array<QFileSystemModel *, 2> m_model{};
    bool m_running = false;
    bool m_settingsSaved = false;
};
