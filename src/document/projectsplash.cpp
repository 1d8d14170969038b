// The project splash with the owner information.
#include "document/projectsplash.h"

#include "core/colortable.h"
#include "core/fileio.h"
#include "platform/helper/klvdll.h"

#include <QDesktopServices>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Layout of the picture area in pixels; the dialog ends up 440 wide (420 plus 10 on each side),
// and the OK button is 85 wide.
constexpr int AreaWidth = 420;
constexpr int AreaLeft = 10;
constexpr int AreaTop = 10;
constexpr int ButtonWidth = 130;
constexpr int ButtonHeight = 28;

} // namespace

QUrl SafeWebAddress(const QString &address)
{
    const QString text = address.trimmed();
    if (text.isEmpty() || text.contains(QRegularExpression(QStringLiteral("[\\s\\x00-\\x1f]"))))
        return QUrl();
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    const QString full = scheme.match(text).hasMatch() ? text : QStringLiteral("http://") + text;
    const QUrl url(full, QUrl::StrictMode);
    const QString s = url.scheme().toLower();
    if (!url.isValid() || (s != QLatin1String("http") && s != QLatin1String("https")) ||
        url.host().isEmpty() || !url.userInfo().isEmpty())
        return QUrl();
    return url;
}

QUrl SafeMailAddress(const QString &address)
{
    const QString text = address.trimmed();
    static const QRegularExpression plain(
        QStringLiteral("^[A-Za-z0-9.!#$%'*+=^_`{|}~-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+$"));
    if (!plain.match(text).hasMatch())
        return QUrl();
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(text);
    return url.isValid() ? url : QUrl();
}

// One callable is shared by every dialog; it defaults to the desktop's URL handler, and an empty
// function makes both buttons do nothing, because the click handlers test it first.
std::function<bool(const QUrl &)> &frmProjectSplash::OpenUrlOverride()
{
    static std::function<bool(const QUrl &)> open = [](const QUrl &url) {
        return QDesktopServices::openUrl(url);
    };
    return open;
}

// Every widget is built hidden, and Setup decides which ones to show; the frame starts 100 high
// and the dialog 200 high until Setup resizes them.
frmProjectSplash::frmProjectSplash(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmProjectSplash"));
    setWindowTitle(QStringLiteral("Project Owner Information"));
    setModal(true);
    picArea = new QFrame(this);
    picArea->setObjectName(QStringLiteral("picArea"));
    picArea->setFrameShape(QFrame::Box);
    picArea->setGeometry(AreaLeft, AreaTop, AreaWidth, 100);
    imgLogo = new QLabel(picArea);
    imgLogo->hide();
    // Setup reads texts[i] for each label, so lblLine must hold no more than its nine texts.
    for (size_t i = 0; i < lblLine.size(); ++i) {
        lblLine[i] = new QLabel(picArea);
        lblLine[i]->setObjectName(QStringLiteral("lblLine%1").arg(i));
        lblLine[i]->setTextFormat(Qt::PlainText); // owner texts come from the project file
        lblLine[i]->setTextInteractionFlags(Qt::NoTextInteraction);
        lblLine[i]->hide();
    }
    cmdEMail = new QPushButton(QStringLiteral("Send An E-Mail"), picArea);
    cmdWeb = new QPushButton(QStringLiteral("Visit WEB Site"), picArea);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    for (QPushButton *b : {cmdEMail, cmdWeb}) {
        b->resize(ButtonWidth, ButtonHeight);
        b->setAutoDefault(false);
        b->hide();
        SetControlColor(b, 12, QPalette::ButtonText);
    }
    cmdOK->resize(ButtonWidth / 2 + 20, ButtonHeight);
    SetControlColor(picArea, 0, QPalette::Window);
    // Only addresses that passed the checks are ever handed on.
    connect(cmdEMail, &QPushButton::clicked, this, [this] {
        if (m_mailUrl.isValid() && OpenUrlOverride())
            OpenUrlOverride()(m_mailUrl);
    });
    connect(cmdWeb, &QPushButton::clicked, this, [this] {
        if (m_webUrl.isValid() && OpenUrlOverride())
            OpenUrlOverride()(m_webUrl);
    });
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    resize(AreaWidth + 2 * AreaLeft, 200);
}

void frmProjectSplash::Setup(const QString &owner_name, const QString &company_name,
                             const QString &address1, const QString &address2,
                             const QString &address3, const QString &address4,
                             const QString &phone_number, const QString &email_address,
                             const QString &web_url)
{
    // Both URLs are checked before the texts are built, because each text line depends on whether
    // its check passed.
    m_mailUrl = SafeMailAddress(email_address);
    m_webUrl = SafeWebAddress(web_url);
    const QString email = email_address.trimmed();
    const QString web = web_url.trimmed();

    // y tracks the bottom of the last placed item. With a 60-pixel-high logo, y becomes 15 + 18 +
    // 60 + 5 = 98, and the logo is centred at x = (420 − width) / 2.
    int y = 15;
    QString logo;
    if (ExtractOwnerLogoImage(logo) == 0) {
        const QImage image = QImageReader(logo).read();
        if (!image.isNull()) {
            imgLogo->setPixmap(QPixmap::fromImage(image));
            imgLogo->setGeometry((AreaWidth - image.width()) / 2, 18, image.width(),
                                 image.height());
            imgLogo->show();
            y = 15 + 18 + image.height() + 5;
        }
        // The extracted file is deleted whenever extraction returned 0, even if the image could
        // not be read.
        DeleteFileProcedure(logo);
    }

    const QString phone = phone_number.trimmed();
    // An address line appears only when the address is non-empty but failed its check; valid
    // addresses get a button instead.
    const QString texts[9] = {
        owner_name.trimmed(),
        company_name.trimmed(),
        address1.trimmed(),
        address2.trimmed(),
        address3.trimmed(),
        address4.trimmed(),
        phone.isEmpty() ? QString() : QStringLiteral("Phone: ") + phone,
        // Addresses that will not be opened are shown as text only.
        (!email.isEmpty() && !m_mailUrl.isValid()) ? QStringLiteral("E-Mail: ") + email : QString(),
        (!web.isEmpty() && !m_webUrl.isValid()) ? QStringLiteral("WEB Site: ") + web : QString(),
    };
    // Each shown label sits 5 pixels below the previous bottom at x = 7, and empty texts leave no
    // gap.
    for (size_t i = 0; i < lblLine.size(); ++i) {
        if (texts[i].isEmpty())
            continue;
        QLabel *label = lblLine[i];
        label->setText(texts[i]);
        label->adjustSize();
        label->move(7, y + 5);
        label->show();
        y = label->y() + label->height();
    }

    const bool mail = m_mailUrl.isValid();
    const bool webShown = m_webUrl.isValid();
    if (mail) {
        // With both buttons, e-mail sits at x = 45 and web at 420 − 130 − 45 = 245 on the same
        // row; a lone button is centred at x = 145. y advances once per row.
        const int left = webShown ? 45 : (AreaWidth - ButtonWidth) / 2;
        cmdEMail->move(left, y + 24);
        cmdEMail->show();
        y = cmdEMail->y() + cmdEMail->height();
    }
    if (webShown) {
        if (mail) {
            cmdWeb->move(AreaWidth - ButtonWidth - 45, cmdEMail->y());
        } else {
            cmdWeb->move((AreaWidth - ButtonWidth) / 2, y + 24);
            y = cmdWeb->y() + cmdWeb->height();
        }
        cmdWeb->show();
    }
    // The dialog is made 100 pixels taller than the frame's bottom edge, which leaves room for OK.
    picArea->resize(AreaWidth, y + 25);
    resize(width(), picArea->y() + picArea->height() + 100);
}

void frmProjectSplash::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // OK is kept centred and 20 pixels above the bottom on every resize, including the one at the
    // end of Setup.
    cmdOK->move((width() - cmdOK->width()) / 2, height() - 20 - cmdOK->height());
}

void ShowProjectSplash(const VersionInfo &record)
{
    // The dialog lives on the stack and is destroyed once the modal exec returns.
    frmProjectSplash splash;
    splash.Setup(record.OWNERNAME, record.OWNERCOMPANY, record.OWNERADDRESS1, record.OWNERADDRESS2,
                 record.OWNERADDRESS3, record.OWNERADDRESS4, record.OWNERPHONE, record.OWNEREMAIL,
                 record.OWNERWEB);
    splash.exec();
}

void ShowOwnerSplashOnLoad(const VersionInfo &record)
{
    if (EXAMINEBIT(record.FLAGBITS, 0) != 0)
        ShowProjectSplash(record);
}
