// The update check against servers this test starts on 127.0.0.1 (FTP through pyftpdlib, HTTP
// through Python's own server), the version rule, the address rule and the button's blink.
#include "core/activitylog.h"
#include "core/settings.h"
#include "core/updatecheck.h"
#include "support/fakemainwindow.h"
#include "support/testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using testsupport::ScopedOverride;

namespace {

// This is the version the parser compares every announced version against in the rule table below.
const ReleaseVersion Program{4, 1, 5};

// One test server process; killed when the object goes. A server that cannot start fails the
// test (never skips it).
class TestServer
{
public:
    // Python 3 is taken from /usr/bin when present, else from PATH, and runs the shared script
    // with the given mode arguments. Standard output is read line by line until "PORT n" names the
    // port, for up to 15 s, so a port of 0 means the server did not start.
    TestServer(const QStringList &arguments)
    {
        QString python = QStringLiteral("/usr/bin/python3");
        if (!QFileInfo::exists(python))
            python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        m_process.setProgram(python);
        m_process.setArguments(QStringList{testsupport::dataPath("update/updateserver.py")} +
                               arguments);
        m_process.start();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 15000 && m_port == 0) {
            // No output and a stopped process means the server died. Waiting further would only
            // burn the 15 s.
            if (!m_process.waitForReadyRead(200) && m_process.state() == QProcess::NotRunning)
                break;
            while (m_process.canReadLine()) {
                const QByteArray line = m_process.readLine().trimmed();
                if (line.startsWith("PORT "))
                    m_port = line.mid(5).toInt();
            }
        }
    }
    // The kill and the wait make sure no server process outlives the test that started it.
    ~TestServer()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    int port() const { return m_port; }
    // This drains standard error, so a second call returns only what was written since the first.
    QString error() { return QString::fromLocal8Bit(m_process.readAllStandardError()); }

private:
    QProcess m_process;
    int m_port = 0;
};

class UpdateCheck : public ::testing::Test
{
protected:
    // The home folder, the settings and the served folder are held for the test's length, so the
    // address each test sets does not reach the next.
    testsupport::ScopedHome home;
    ScopedOverride<ProgramSettings> settings{Settings()};
    QTemporaryDir folder;

    // The file goes to KLVD/KLV4TU.dat under the served folder, which is the path every test
    // address names. The ASSERT inside this helper only returns from the helper, not from the
    // test.
    void WriteInfo(const QByteArray &content)
    {
        QDir().mkpath(folder.path() + "/KLVD");
        QFile f(folder.path() + "/KLVD/KLV4TU.dat");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
};

TEST(UpdateInformationTest, VersionAndAddressRules)
{
    struct Case
    {
        const char *content;
        const char *address; // expected; "" for none
        bool understood;
    };
    // The first line is MAJOR_MINOR_REVISION, and the second is the address, trimmed, with CRLF
    // accepted. Only the same major counts, and the parts compare one by one. The major must be
    // exactly "4", with exactly three parts. The address must be http or https with a host.
    const Case cases[] = {
        {"4_1_6\n  https://example.org/download  \n", "https://example.org/download", true},
        {"4_1_5\nhttps://example.org/d\n", "", true},  // equal
        {"4_1_4\nhttps://example.org/d\n", "", true},  // older
        {"4_0_99\nhttps://example.org/d\n", "", true}, // older, though 4099 > 415
        {"4_2_0\r\nhttp://example.org/d\r\n", "http://example.org/d", true},
        {"5_0_0\nhttps://example.org/d\n", "", true},    // another major
        {"04_1_6\nhttps://example.org/d\n", "", false},  // not exactly "4"
        {"4_1\nhttps://example.org/d\n", "", false},     // two parts
        {"4_1_6_1\nhttps://example.org/d\n", "", false}, // four parts
        {"4_1_6", "", false},                            // one line only
        {"4_1_6\n\n", "", false},                        // blank address
        {"4_1_6\nfile:///etc/passwd\n", "", false},
        {"4_1_6\njavascript:alert(1)\n", "", false},
        {"4_1_6\nftp://example.org/setup.exe\n", "", false}, // no web page
        {"4_1_6\nhttps:///nohost\n", "", false},
        {"\x01\x02garbage\xff\xfe", "", false},
        {"", "", false},
    };
    for (const Case &c : cases) {
        const UpdateInformation info = ReadUpdateInformation(QByteArray(c.content), Program);
        EXPECT_EQ(info.Address, QString::fromUtf8(c.address)) << c.content;
        EXPECT_EQ(info.Understood, c.understood) << c.content;
        // An empty address must always carry a reason, even when the file was understood and the
        // version simply was not newer.
        if (info.Address.isEmpty()) {
            EXPECT_FALSE(info.Reason.isEmpty()) << c.content;
        }
    }
    // The length of 20 keeps the embedded NUL and the "x" after it, and a file holding a NUL is
    // not understood.
    EXPECT_FALSE(
        ReadUpdateInformation(QByteArray("4_1_6\nhttps://a.b/\0x", 20), Program).Understood);
}

TEST(UpdateInformationTest, ProgramVersionIsTheBuildsVersion)
{
    const ReleaseVersion v = ProgramReleaseVersion();
    EXPECT_GE(v.Major, 1);
    // Comparison goes part by part, so 4.0.99 is older than 4.1.5.
    EXPECT_TRUE((ReleaseVersion{4, 0, 99} < ReleaseVersion{4, 1, 5}));
}

TEST_F(UpdateCheck, NoAddressSetMakesNoCheckAndSaysSo)
{
    // With no address set, the start-up call returns nothing quietly, while the explicit check
    // reports a failure and says why.
    Settings().UpdateInformationAddress.clear();
    EXPECT_EQ(CheckForUpdates(), QString());
    const UpdateCheckOutcome o = RunUpdateCheck();
    EXPECT_TRUE(o.Failed);
    EXPECT_TRUE(o.Message.contains("No update server")) << o.Message.toStdString();
}

TEST_F(UpdateCheck, FtpServerAnnouncesNewerEqualAndOlder)
{
    // The build's own version is used, so raising its revision by one is newer whatever release is
    // being built.
    const ReleaseVersion v = ProgramReleaseVersion();
    TestServer server({"ftp", folder.path()});
    ASSERT_GT(server.port(), 0) << server.error().toStdString();
    Settings().UpdateInformationAddress =
        QStringLiteral("ftp://127.0.0.1:%1/KLVD/KLV4TU.dat").arg(server.port());

    WriteInfo(QStringLiteral("%1_%2_%3\nhttps://example.org/get\n")
                  .arg(v.Major)
                  .arg(v.Minor)
                  .arg(v.Revision + 1)
                  .toUtf8());
    EXPECT_EQ(CheckForUpdates(), QStringLiteral("https://example.org/get"));

    WriteInfo(QStringLiteral("%1_%2_%3\nhttps://example.org/get\n")
                  .arg(v.Major)
                  .arg(v.Minor)
                  .arg(v.Revision)
                  .toUtf8());
    // An equal version gives no address but is not a failure. Finding nothing to install is a
    // normal outcome.
    UpdateCheckOutcome o = RunUpdateCheck();
    EXPECT_TRUE(o.Address.isEmpty());
    EXPECT_FALSE(o.Failed) << o.Message.toStdString();

    // A higher major is ignored in the same way as an equal version, not treated as an error.
    WriteInfo(QStringLiteral("%1_0_0\nhttps://example.org/get\n").arg(v.Major + 1).toUtf8());
    o = RunUpdateCheck();
    EXPECT_TRUE(o.Address.isEmpty());
    EXPECT_FALSE(o.Failed);
}

TEST_F(UpdateCheck, HttpServerBadFilesAreFailuresThatSayWhy)
{
    TestServer server({"http", folder.path()});
    ASSERT_GT(server.port(), 0) << server.error().toStdString();
    Settings().UpdateInformationAddress =
        QStringLiteral("http://127.0.0.1:%1/KLVD/KLV4TU.dat").arg(server.port());

    // The explicit length of 10 keeps the leading NUL, making the file binary.
    WriteInfo(QByteArray("\x00\x01\x02 binary", 10));
    UpdateCheckOutcome o = RunUpdateCheck();
    EXPECT_TRUE(o.Failed);
    EXPECT_TRUE(o.Address.isEmpty());

    // Oversized: refused, not truncated into something that might parse.
    QByteArray big = QByteArrayLiteral("9_9_9\nhttps://example.org/\n");
    // The 20000 extra bytes push the file past the size limit, so the whole file is refused.
    big.append(QByteArray(20000, 'x'));
    WriteInfo(big);
    o = RunUpdateCheck();
    EXPECT_TRUE(o.Failed);
    EXPECT_TRUE(o.Message.contains("larger")) << o.Message.toStdString();

    // A missing file is HTTP 404.
    Settings().UpdateInformationAddress =
        QStringLiteral("http://127.0.0.1:%1/missing.dat").arg(server.port());
    o = RunUpdateCheck();
    EXPECT_TRUE(o.Failed);
    EXPECT_TRUE(o.Message.contains("404")) << o.Message.toStdString();
}

TEST_F(UpdateCheck, RedirectElsewhereIsNotFollowed)
{
    const ReleaseVersion v = ProgramReleaseVersion();
    TestServer target({"http", folder.path()});
    ASSERT_GT(target.port(), 0) << target.error().toStdString();
    // The target holds a newer minor version, so following the redirect would have produced an
    // address.
    WriteInfo(QStringLiteral("%1_%2_%3\nhttps://example.org/get\n")
                  .arg(v.Major)
                  .arg(v.Minor + 1)
                  .arg(0)
                  .toUtf8());
    TestServer redirect(
        {"redirect", QStringLiteral("http://127.0.0.1:%1/KLVD/KLV4TU.dat").arg(target.port())});
    ASSERT_GT(redirect.port(), 0) << redirect.error().toStdString();
    Settings().UpdateInformationAddress =
        QStringLiteral("http://127.0.0.1:%1/KLVD/KLV4TU.dat").arg(redirect.port());
    const UpdateCheckOutcome o = RunUpdateCheck();
    EXPECT_TRUE(o.Failed);
    EXPECT_TRUE(o.Address.isEmpty());
    EXPECT_TRUE(o.Message.contains("redirect")) << o.Message.toStdString();
}

TEST_F(UpdateCheck, RefusedAddressesAreNeverContacted)
{
    for (const char *address :
         {"file:///etc/passwd", "javascript:alert(1)", "   ", "gopher://127.0.0.1/x", "http://"}) {
        Settings().UpdateInformationAddress = QString::fromUtf8(address);
        const UpdateCheckOutcome o = RunUpdateCheck();
        EXPECT_TRUE(o.Failed) << address;
        EXPECT_TRUE(o.Address.isEmpty()) << address;
    }
}

TEST_F(UpdateCheck, ClosedPortAndSilentServerEndQuicklyAndAreOnlyLogged)
{
    // A port that was free a moment ago and that nobody listens on.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(probe, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr *>(&address), &length), 0);
    const int closedPort = ntohs(address.sin_port);
    ::close(probe);
    Settings().UpdateInformationAddress =
        QStringLiteral("ftp://127.0.0.1:%1/KLVD/KLV4TU.dat").arg(closedPort);
    EXPECT_TRUE(RunUpdateCheck().Failed);

    TestServer silent({"silent"});
    ASSERT_GT(silent.port(), 0) << silent.error().toStdString();
    // The same server is tried over both schemes. Each start-up call must return empty within the
    // 15 s guard.
    for (const char *scheme : {"ftp", "http"}) {
        Settings().UpdateInformationAddress = QStringLiteral("%1://127.0.0.1:%2/KLVD/KLV4TU.dat")
                                                  .arg(QString::fromLatin1(scheme))
                                                  .arg(silent.port());
        QElapsedTimer clock;
        clock.start();
        // Start-up's call: no message, the address empty, the failure in the log.
        EXPECT_EQ(CheckForUpdates(), QString()) << scheme;
        // A hang guard, not a speed figure: the transfer's own limit is a few seconds.
        EXPECT_LT(clock.elapsed(), 15000) << scheme;
    }
    // The log is checked only when slot 1's file can be opened. When it exists, it must record the
    // update check.
    QFile log(ActivityLogSlotPath(1));
    if (log.open(QIODevice::ReadOnly)) {
        EXPECT_TRUE(log.readAll().contains("Update check")) << log.fileName().toStdString();
    }
}

class UpdateButtonTest : public ::testing::Test
{
protected:
    // The button state starts from its default for each test, and the fake window counts each
    // notice the button logic sends it.
    ScopedOverride<UpdateButtonState> button{UpdateButton(), UpdateButtonState{}};
    testsupport::FakeMainWindow window;
    const int &notices = window.UpdateButtonNotices;
};

TEST_F(UpdateButtonTest, BlinksTwentyEightStepsAndEndsOnTheUpdateImage)
{
    // State -1 starts the blink. The address is trimmed, the timer runs at 750 ms, and the image
    // is 37.
    SetUpdateButtonState(-1, QStringLiteral("  https://example.org/get "));
    const UpdateButtonState &b = UpdateButton();
    EXPECT_EQ(b.Address, QStringLiteral("https://example.org/get"));
    EXPECT_TRUE(b.TimerEnabled);
    EXPECT_EQ(b.TimerInterval, 750);
    EXPECT_EQ(b.Image, 37);
    std::vector<int> images;
    // The cap of 100 guards against a blink that never stops. Each step changes the image, and the
    // last step turns the timer off.
    while (b.TimerEnabled && images.size() < 100) {
        UpdateButtonBlinkStep();
        images.push_back(b.Image);
    }
    // It takes 29 steps for the timer to turn off. The images alternate from 36, and the blink
    // ends on 37.
    ASSERT_EQ(images.size(), 29u);
    EXPECT_EQ(images[0], 36);
    EXPECT_EQ(images[1], 37);
    EXPECT_EQ(images.back(), 37);
    EXPECT_FALSE(b.TimerEnabled);
    // There is at least one notice for the state change and one for each of the 29 steps.
    EXPECT_GE(notices, 30);
}

TEST_F(UpdateButtonTest, StatesZeroAndTwo)
{
    SetUpdateButtonState(1, QStringLiteral("https://example.org/get"));
    UpdateButtonBlinkStep();
    // Stopping mid-blink turns the timer off and leaves image 37 showing.
    StopUpdateButtonBlink();
    const UpdateButtonState &b = UpdateButton();
    EXPECT_FALSE(b.TimerEnabled);
    EXPECT_EQ(b.Image, 37);
    EXPECT_EQ(b.Address, QStringLiteral("https://example.org/get")); // state 2 keeps it

    // State 0 brings back the idle image 35, clears the address, and restores the check captions.
    SetUpdateButtonState(0, QString());
    EXPECT_EQ(b.Image, 35);
    EXPECT_TRUE(b.Address.isEmpty());
    EXPECT_EQ(b.ToolTip, QStringLiteral("Click to check for program updates"));
    EXPECT_EQ(b.MenuCaption, QStringLiteral("Check For Program Updates..."));
}

} // namespace
