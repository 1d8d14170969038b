// frmVersionInfo: the owner information editor (set-up 1) and the access level choosers for
// display/editing (2), printing (3) and exporting (4); EditOwnerInformation, the Owner
// Information command.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmVersionInfo : public QDialog
{
    Q_OBJECT
public:
    explicit frmVersionInfo(QWidget *parent = nullptr);
    ~frmVersionInfo() override;

    void Setup(int32_t setup_type, int32_t access_level, const QString &owner_name,
               const QString &company_name, const QString &address1, const QString &address2,
               const QString &address3, const QString &address4, const QString &phone_number,
               const QString &email_address, const QString &web_url, const QString &designer_name,
               const QString &design_date, int32_t flag_bits);
    // Set-ups 2 to 4 need only the level.
    void Setup(int32_t setup_type, int32_t access_level);

    // Results, read after the window has closed.
    bool PRV_Canceled = false;
    int32_t PRV_EditType = 0;
    int32_t PRV_PrintType = 0;
    int32_t PRV_ExportType = 0;
    QString PRV_Name, PRV_Company, PRV_Address1, PRV_Address2, PRV_Address3, PRV_Address4,
        PRV_Phone, PRV_EMail, PRV_URL, PRV_DesignerName, PRV_DesignDate;
    QString PRV_NewLogoFilePath;
    bool PRV_DeleteLogoImage = false;
    int32_t PRV_FlagBits = 0;

    // Picks a logo file for "Browse For Image..."; "" when none was chosen.
    static std::function<QString()> &ChooseLogoFileOverride();

    // Controls. The owner text boxes in their Enter order: name, company, address 1 to 4,
    // phone, e-mail, web address, designer name, design date.
    QFrame *picOwner = nullptr;
    std::array<QLineEdit *, 11> txtOwner{};
    QFrame *picLogoArea = nullptr;
    QLabel *imgLogo = nullptr;
    QPushButton *cmdBrowseImage = nullptr;
    QPushButton *cmdRemoveImage = nullptr;
    QCheckBox *chkDisplayOnLoad = nullptr;
    QFrame *picEditAccess = nullptr;
    std::array<QRadioButton *, 3> optEdit{};
    QFrame *picPrintAccess = nullptr;
    std::array<QRadioButton *, 2> optPrint{};
    QFrame *picExportAccess = nullptr;
    std::array<QRadioButton *, 3> optExport{}; // "All Types", "Selected Types", "None"
    std::array<QCheckBox *, 10> chkFormat{};   // bits 0-6 and 9; 7 and 8 are null
    QLabel *lblImageFormats = nullptr;
    QLabel *lblPdf = nullptr;
    std::array<QPushButton *, 2> cmdButton{}; // 0 "OK", 1 "Cancel"

    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Shows the picture in the logo area, centred; "" or the error's text.
    QString ShowLogoImage(const QString &imageFilePath);
    void EnableExportFormatBoxes(bool enabled);
    void ExportOptionChosen();
    void BrowseForImage();
    void RemoveImage();
    void Finish(bool canceled);

    int32_t m_setupType = 0;
    int32_t m_accessLevel = 0;
    bool m_activated = false;
};

// The Owner Information command (180): edits the owner texts, the flag bits and the logo of the
// open project. `show` shows the set-up window and returns false when it was cancelled (the
// program shows it modally; tests drive it).
void EditOwnerInformation(const std::function<bool(frmVersionInfo &)> &show = {});
