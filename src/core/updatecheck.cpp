// The update check and the update button's state. Only the address in the settings is ever
// contacted; nothing fetched is saved or run, and an announced address must be http(s).
#include "core/updatecheck.h"

#include "core/activitylog.h"
#include "core/mainwindowinterface.h"
#include "core/settings.h"
#include "platform/transfer/transfer.h"

#include <QStringList>
#include <QUrl>
#include <cstdlib>

namespace {

// UpdateButtonBlinkStep counts its calls in BlinkTicks and stops the blinking once this count is
// passed.
constexpr int32_t BlinkSteps = 28;

// After every change of UpdateButton(): the main window shows the state.
void NotifyButton()
{
    NotifyMainWindowUpdateButtonChanged();
}

// A whole number written only with digits, no sign and no leading zero ("04" is refused, as
// the first part must be exactly the number's text).
bool ReadVersionPart(const QString &text, int32_t &value)
{
    // More than six digits is refused, which also keeps toInt within int range.
    if (text.isEmpty() || text.size() > 6)
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    if (text.size() > 1 && text.front() == QLatin1Char('0'))
        return false;
    value = text.toInt();
    return true;
}

} // namespace

ReleaseVersion ProgramReleaseVersion()
{
    // Missing parts read as 0 through value(), so a version text "4.1" gives 4, 1, 0.
    const QStringList parts = QStringLiteral(KELVANE_VERSION).split(QLatin1Char('.'));
    ReleaseVersion v;
    v.Major = parts.value(0).toInt();
    v.Minor = parts.value(1).toInt();
    v.Revision = parts.value(2).toInt();
    return v;
}

UpdateInformation ReadUpdateInformation(const QByteArray &content, const ReleaseVersion &program)
{
    UpdateInformation info;
    // A text file of a few lines: anything with NUL bytes or not valid UTF-8 is no such file.
    if (content.contains('\0')) {
        info.Reason = QStringLiteral("The update information is not a text file.");
        return info;
    }
    // Lines are split on LF only; the trimming below also removes a CR left by CRLF endings.
    const QStringList lines = QString::fromUtf8(content).split(QLatin1Char('\n'));
    const QString first = lines.value(0).trimmed();
    // "4_1_6" splits into three parts that must each pass ReadVersionPart; "4_1" or "4_1_6_2" is
    // refused.
    const QStringList parts = first.split(QLatin1Char('_'));
    ReleaseVersion offered;
    if (parts.size() != 3 || !ReadVersionPart(parts[0], offered.Major) ||
        !ReadVersionPart(parts[1], offered.Minor) || !ReadVersionPart(parts[2], offered.Revision)) {
        info.Reason = QStringLiteral("The update information does not start with a version "
                                     "such as 4_1_6.");
        return info;
    }
    // Another major version is a definite answer, so Understood is set, but no address is given.
    if (offered.Major != program.Major) {
        info.Reason = QStringLiteral("The newest release is of another major version.");
        info.Understood = true;
        return info;
    }
    // An equal or older release is also an answer without an address.
    if (!(program < offered)) {
        info.Reason = QStringLiteral("This is the newest release.");
        info.Understood = true;
        return info;
    }
    // The download address must be on the second line, right after the version.
    if (lines.size() < 2 || lines[1].trimmed().isEmpty()) {
        info.Reason = QStringLiteral("The update information names no download address.");
        return info;
    }
    const QString text = lines[1].trimmed();
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A host is required, so texts such as "http:page" are refused; the scheme is compared in
    // lower case.
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        info.Reason = QStringLiteral("The download address is not a web address.");
        return info;
    }
    // The trimmed text is stored as read, not the text rebuilt from the QUrl.
    info.Address = text;
    info.Understood = true;
    return info;
}

UpdateCheckOutcome RunUpdateCheck()
{
    UpdateCheckOutcome outcome;
    const QString server = Settings().UpdateInformationAddress.trimmed();
    if (server.isEmpty()) {
        outcome.Failed = true;
        outcome.Message = QStringLiteral("No update server is set, so no check was made.");
        return outcome;
    }
    QByteArray content;
    // The default TransferLimits bound the size of the small file that is fetched.
    const ErrorResult r = FetchSmallFile(server, TransferLimits{}, content);
    if (!r.ok()) {
        outcome.Failed = true;
        outcome.Message =
            QStringLiteral("The update information could not be read: ") + r.ErrorText;
        return outcome;
    }
    const UpdateInformation info = ReadUpdateInformation(content, ProgramReleaseVersion());
    outcome.Address = info.Address;
    // Reason stays empty when an address was found.
    outcome.Message = info.Reason;
    // An equal, older or other-major release is an answer; anything else is a failure.
    outcome.Failed = !info.Understood;
    return outcome;
}

QString CheckForUpdates()
{
    // When no server is set, the result is empty with nothing logged; RunUpdateCheck would instead
    // report a failure.
    if (Settings().UpdateInformationAddress.trimmed().isEmpty())
        return QString();
    const UpdateCheckOutcome outcome = RunUpdateCheck();
    if (outcome.Failed)
        WriteActivityLog(std::abs(LoggingLevel()),
                         QStringLiteral("Update check: ") + outcome.Message);
    return outcome.Address;
}

UpdateButtonState &UpdateButton()
{
    // One state shared by the whole program, created on first use.
    static UpdateButtonState state;
    return state;
}

void SetUpdateButtonState(int32_t state, const QString &address)
{
    UpdateButtonState &b = UpdateButton();
    // A negative state acts like its positive value, e.g. -1 as 1.
    state = std::abs(state);
    b.BlinkTicks = 0;
    b.TimerInterval = 750;
    // Any state other than 0 shows the "available" image; only state 1 replaces the address, so
    // state 2 keeps the known one.
    if (state != 0) {
        b.Image = 37;
        b.ToolTip = QStringLiteral("Program updates are available: click to open the "
                                   "download page");
        b.MenuCaption = QStringLiteral("Go To The Download Page For The Latest Update...");
        if (state == 1)
            b.Address = address.trimmed();
    } else {
        b.Image = 35;
        b.ToolTip = QStringLiteral("Click to check for program updates");
        b.MenuCaption = QStringLiteral("Check For Program Updates...");
        b.Address.clear();
    }
    // Only state 1 starts the blinking.
    b.TimerEnabled = state == 1;
    NotifyButton();
}

void UpdateButtonBlinkStep()
{
    UpdateButtonState &b = UpdateButton();
    if (!b.TimerEnabled)
        return;
    const int32_t n = b.BlinkTicks;
    // BlinkTicks 0..27 alternate image 36 (700 ms) and image 37 (1400 ms); the call made at 28
    // settles on image 37 and stops the timer.
    if (n + 1 > BlinkSteps) {
        b.Image = 37;
        b.TimerEnabled = false;
    } else if (b.Image == 36) {
        b.Image = 37;
        b.TimerInterval = 1400;
    } else {
        b.Image = 36;
        b.TimerInterval = 700;
    }
    b.BlinkTicks = n + 1;
    NotifyButton();
}

void StopUpdateButtonBlink()
{
    UpdateButtonState &b = UpdateButton();
    b.TimerEnabled = false;
    b.BlinkTicks = 0;
    // State 2 keeps the address and the "available" image but starts no timer.
    SetUpdateButtonState(2, QString());
}
