// frmProjectSplash: the owner information shown read-only when a project opens, with buttons
// that open the owner's web page and a new e-mail to the owner. Only web (http, https) and
// plain e-mail addresses are ever opened; anything else is shown as text.
#pragma once

#include "document/versioninfo.h"

#include <QDialog>
#include <QString>
#include <QUrl>
#include <array>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;

// The address to open for a web address from a project: http or https with a host (a bare
// "www.example.com" becomes http); an invalid QUrl for anything else.
QUrl SafeWebAddress(const QString &address);
// "mailto:" + address for a plain e-mail address (no scheme, query, blanks or path); an
// invalid QUrl for anything else.
QUrl SafeMailAddress(const QString &address);

class frmProjectSplash : public QDialog
{
    Q_OBJECT
public:
    explicit frmProjectSplash(QWidget *parent = nullptr);

    void Setup(const QString &owner_name, const QString &company_name, const QString &address1,
               const QString &address2, const QString &address3, const QString &address4,
               const QString &phone_number, const QString &email_address, const QString &web_url);

    // Opens a link; the program uses QDesktopServices, tests record the call.
    static std::function<bool(const QUrl &)> &OpenUrlOverride();

    QFrame *picArea = nullptr;
    QLabel *imgLogo = nullptr;
    // Owner name, company, address 1 to 4, phone, then an e-mail and a web address that
    // cannot be opened, shown as text.
    std::array<QLabel *, 9> lblLine{};
    QPushButton *cmdEMail = nullptr; // "Send An E-Mail"
    QPushButton *cmdWeb = nullptr;   // "Visit WEB Site"
    QPushButton *cmdOK = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QUrl m_mailUrl;
    QUrl m_webUrl;
};

// Shows the owner information of the record; the load calls it.
void ShowProjectSplash(const VersionInfo &record);
// What the load runs after the levels: the splash when the project asks for it (FLAGBITS
// bit 0).
void ShowOwnerSplashOnLoad(const VersionInfo &record);
