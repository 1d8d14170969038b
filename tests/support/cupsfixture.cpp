// The private CUPS scheduler of the printing tests and the reading of what it printed.
#include "support/cupsfixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <fcntl.h>
#include <poppler/qt6/poppler-qt6.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The process environment, passed to posix_spawn so cupsd starts with the test's environment.
extern char **environ;

namespace testsupport {

namespace {

// Added to the errors about a missing tool or a cupsd that could not be started.
const char *const InstallHint = "Install the Debian packages cups-daemon, cups-client and "
                                "printer-driver-cups-pdf (scripts/install-deps.sh) to run the "
                                "printing tests.";

// True only when the file opens, is truncated and every byte is written; a short write counts as
// failure.
bool writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// The PPD the constructor writes to trays.ppd; addQueue with trays and addPostScriptQueue both use
// it.
QByteArray trayPpd()
{
    // A PostScript queue, as the cups-pdf driver is: the backend turns PostScript into PDF.
    QByteArray ppd = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "KTRAYS.PPD"
*Manufacturer: "Generic"
*Product: "(Tray Printer)"
*ModelName: "Generic Tray Printer"
*ShortNickName: "Generic Tray Printer"
*NickName: "Generic Tray Printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*OpenUI *PageSize/Page Size: PickOne
*OrderDependency: 100 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*PageSize A3/A3: "<</PageSize[842 1191]/ImagingBBox null>>setpagedevice"
*PageSize Letter/Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 100 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*PageRegion A3/A3: "<</PageSize[842 1191]/ImagingBBox null>>setpagedevice"
*PageRegion Letter/Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "18 36 577 806"
*ImageableArea A3/A3: "18 36 824 1155"
*ImageableArea Letter/Letter: "18 36 594 756"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension A3/A3: "842 1191"
*PaperDimension Letter/Letter: "612 792"
*OpenUI *InputSlot/Media Source: PickOne
*OrderDependency: 20 AnySetup *InputSlot
*DefaultInputSlot: Upper
*InputSlot Upper/Upper Tray: "<</ManualFeed false /MediaPosition 0>>setpagedevice"
*InputSlot Lower/Lower Tray: "<</ManualFeed false /MediaPosition 1>>setpagedevice"
*InputSlot Manual/Manual Feed: "<</ManualFeed true>>setpagedevice"
*CloseUI: *InputSlot
*DefaultFont: Courier
*Font Courier: Standard "(002.004S)" Standard ROM
)PPD";
    return ppd;
}

} // namespace

// Each check below that fails sets m_error and returns at once, so m_pid stays 0 and the
// destructor signals no process.
CupsScheduler::CupsScheduler()
    : m_dir(std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/kcups-XXXXXX")))
{
    // The first program found missing is named in the error.
    for (const char *tool :
         {"/usr/sbin/cupsd", "/usr/sbin/lpadmin", "/usr/lib/cups/backend/cups-pdf"}) {
        if (!QFileInfo::exists(QString::fromLatin1(tool))) {
            m_error = QStringLiteral("%1 is missing. ").arg(QString::fromLatin1(tool)) +
                      QString::fromLatin1(InstallHint);
            return;
        }
    }
    // isValid is false when the folder could not be created.
    if (!m_dir->isValid()) {
        m_error = QStringLiteral("No temporary folder for the print scheduler.");
        return;
    }
    const QString d = m_dir->path();
    // The scheduler runs its filters as "lp": they must reach the spool and temporary folders.
    ::chmod(QFile::encodeName(d).constData(), 0755);
    // Mode 01777 makes each subfolder writable by everyone with the sticky bit, so both the test
    // user and "lp" can create files there.
    for (const char *sub : {"spool", "tmp", "cache", "state", "log", "out", "ps"}) {
        QDir(d).mkpath(QString::fromLatin1(sub));
        ::chmod(QFile::encodeName(d + QLatin1Char('/') + QString::fromLatin1(sub)).constData(),
                01777);
    }
    // cupsd listens only on the socket in the temporary folder, with no web interface or browsing.
    const QByteArray cupsd = "Listen " + QFile::encodeName(socketPath()) + R"(
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
)";
    const QByteArray root = QFile::encodeName(d);
    const QByteArray files = "ServerRoot " + root + "\nRequestRoot " + root + "/spool\nTempDir " +
                             root + "/tmp\nCacheDir " + root + "/cache\nStateDir " + root +
                             "/state\nErrorLog " + root + "/log/error_log\nAccessLog " + root +
                             "/log/access_log\nPageLog " + root +
                             "/log/page_log\nUser lp\nGroup lp\nSystemGroup root\nSandboxing "
                             "Relaxed\nFileDevice Yes\n";
    // The writes stop at the first failure.
    if (!writeFile(d + QStringLiteral("/cupsd.conf"), cupsd) ||
        !writeFile(d + QStringLiteral("/cups-files.conf"), files) ||
        !writeFile(d + QStringLiteral("/trays.ppd"), trayPpd())) {
        m_error = QStringLiteral("The print scheduler's configuration could not be written.");
        return;
    }
    // Kept as named byte arrays so the pointers in argv stay valid until posix_spawn has run.
    const QByteArray conf = root + "/cupsd.conf", filesConf = root + "/cups-files.conf";
    const QByteArray log = root + "/log/stdout";
    // -f keeps cupsd in the foreground, so the spawned pid is cupsd itself and the destructor can
    // wait for it; -c and -s name the two configuration files.
    char *argv[] = {const_cast<char *>("cupsd"),
                    const_cast<char *>("-f"),
                    const_cast<char *>("-c"),
                    const_cast<char *>(conf.constData()),
                    const_cast<char *>("-s"),
                    const_cast<char *>(filesConf.constData()),
                    nullptr};
    // The child's stdout is opened onto log/stdout and stderr duplicated from it, so both streams
    // end up in the file read when start-up fails.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    // posix_spawn returns 0 on success and an error number otherwise; no spawn attributes are set.
    const int spawned = posix_spawn(&pid, "/usr/sbin/cupsd", &actions, nullptr, argv, environ);
    // The file actions are released whether the spawn worked or not.
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        m_error = QStringLiteral("cupsd could not be started. ") + QString::fromLatin1(InstallHint);
        return;
    }
    // The pid is stored only after a successful spawn.
    m_pid = pid;
    // Polls up to 200 times at 50 ms, 10 seconds in all, for the socket that shows cupsd is
    // listening.
    for (int i = 0; i < 200 && !QFileInfo::exists(socketPath()); ++i)
        QThread::msleep(50);
    // Without a socket the error carries whatever cupsd wrote; m_pid stays set, so the destructor
    // still stops the process.
    if (!QFileInfo::exists(socketPath())) {
        QFile out(d + QStringLiteral("/log/stdout"));
        out.open(QIODevice::ReadOnly);
        m_error = QStringLiteral("cupsd did not start: ") + QString::fromLocal8Bit(out.readAll());
    }
}

// SIGTERM then waitpid reaps cupsd; the cups-pdf files under /etc/cups are removed here, and the
// temporary folder by m_dir's destructor after this body.
CupsScheduler::~CupsScheduler()
{
    if (m_pid > 0) {
        ::kill(pid_t(m_pid), SIGTERM);
        int status = 0;
        ::waitpid(pid_t(m_pid), &status, 0);
    }
    for (const QString &config : m_configs)
        QFile::remove(config);
}

// qputenv changes this process's environment, so it affects code and child processes that read
// CUPS_SERVER afterwards.
void CupsScheduler::use() const
{
    qputenv("CUPS_SERVER", QFile::encodeName(socketPath()));
}

// The same path cupsd.conf gives to Listen.
QString CupsScheduler::socketPath() const
{
    return m_dir->path() + QStringLiteral("/cups.sock");
}

QString CupsScheduler::outputFolder() const
{
    return m_dir->path() + QStringLiteral("/out");
}

// Removes files only; subfolders stay.
void CupsScheduler::clearOutput() const
{
    QDir out(outputFolder());
    for (const QString &name : out.entryList(QDir::Files))
        out.remove(name);
}

// CUPS_SERVER is set for the lpadmin child only; a timeout after 30 seconds or a nonzero exit code
// yields a message with the arguments and lpadmin's stderr, success an empty string.
QString CupsScheduler::run(const QStringList &arguments) const
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), socketPath());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral("/usr/sbin/lpadmin"), arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("lpadmin %1 failed: %2")
            .arg(arguments.join(QLatin1Char(' ')),
                 QString::fromLocal8Bit(process.readAllStandardError()));
    return QString();
}

// A failed scheduler returns its own error unchanged, so callers gather one reason.
QString CupsScheduler::addQueue(const QString &name, bool trays)
{
    if (!ok())
        return m_error;
    // cups-pdf reads the configuration named after its address: the output folder is ours.
    const QString instance = QStringLiteral("kelvane%1x%2").arg(::getpid()).arg(++m_serial);
    // The configuration goes under /etc/cups, which needs root, as the error text says.
    const QString config = QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(instance);
    // Out and AnonDirName both point at outputFolder(), where waitForOutput looks for the PDF
    // files.
    const QByteArray text = "Out " + QFile::encodeName(outputFolder()) + "\nAnonDirName " +
                            QFile::encodeName(outputFolder()) + "\nGrp lp\nLabel 1\n";
    if (!writeFile(config, text))
        return QStringLiteral("%1 could not be written (the printing tests run as root).")
            .arg(config);
    // Recorded so the destructor removes the file.
    m_configs.append(config);
    // trays picks the PPD written to the temporary folder; otherwise the queue uses the driver's
    // stock PPD.
    const QString ppd = trays ? m_dir->path() + QStringLiteral("/trays.ppd")
                              : QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd");
    // -p names the queue, -E enables it, -v sets the device URI to this instance of cups-pdf, and
    // -P gives the PPD.
    return run({QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                QStringLiteral("cups-pdf:/") + instance, QStringLiteral("-P"), ppd});
}

QString CupsScheduler::addPostScriptQueue(const QString &name)
{
    if (!ok())
        return m_error;
    // Jobs go through the file device to ps/<name>.ps, the path that waitForPostScript and
    // removePostScriptOutput use.
    return run({QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                QStringLiteral("file://") + m_dir->path() + QStringLiteral("/ps/") + name +
                    QStringLiteral(".ps"),
                QStringLiteral("-P"), m_dir->path() + QStringLiteral("/trays.ppd")});
}

void CupsScheduler::removePostScriptOutput(const QString &name) const
{
    QFile::remove(m_dir->path() + QStringLiteral("/ps/") + name + QStringLiteral(".ps"));
}

// Rereads the file every 100 ms until the deadline; only the last 64 bytes are checked, so the
// "%%EOF" inside the prolog never counts.
QByteArray CupsScheduler::waitForPostScript(const QString &name, int seconds) const
{
    const QString path = m_dir->path() + QStringLiteral("/ps/") + name + QStringLiteral(".ps");
    const QDateTime until = QDateTime::currentDateTime().addSecs(seconds);
    while (QDateTime::currentDateTime() < until) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            // The driver's PostScript ends with "%%EOF" (and a ^D); the same text inside it
            // is part of its prolog.
            const QByteArray text = file.readAll();
            // With a tail of "%%EOF\n\x04", trimming leaves the \x04, the loop chops it, and
            // trimming again leaves text ending in "%%EOF".
            QByteArray end = text.right(64).trimmed();
            while (end.endsWith('\x04'))
                end = end.chopped(1).trimmed();
            if (end.endsWith("%%EOF"))
                return text;
        }
        QThread::msleep(100);
    }
    // Empty when no complete file appeared before the deadline.
    return {};
}

// -x deletes the queue.
QString CupsScheduler::removeQueue(const QString &name)
{
    return run({QStringLiteral("-x"), name});
}

// -d makes the queue the scheduler's default.
QString CupsScheduler::setDefault(const QString &name)
{
    return run({QStringLiteral("-d"), name});
}

// Silences poppler's error output for the whole process from here on.
QStringList CupsScheduler::waitForOutput(int count, int seconds) const
{
    // Files still being written are expected here: poppler need not complain about them.
    Poppler::setDebugErrorFunction([](const QString &, const QVariant &) {}, QVariant());
    QDir out(outputFolder());
    const QDateTime until = QDateTime::currentDateTime().addSecs(seconds);
    QStringList done;
    // Each pass rebuilds the list from scratch; QDir::Time with Reversed lists the oldest file
    // first.
    while (QDateTime::currentDateTime() < until) {
        done.clear();
        for (const QFileInfo &file : out.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files,
                                                       QDir::Time | QDir::Reversed)) {
            // cups-pdf writes the file and then gives it to its owner; a file that poppler
            // opens is finished.
            std::unique_ptr<Poppler::Document> doc(Poppler::Document::load(file.filePath()));
            // A file counts as finished when poppler loads it, it is not locked and it has at
            // least one page.
            if (doc && !doc->isLocked() && doc->numPages() > 0)
                done.append(file.filePath());
        }
        // Returns as soon as at least count files are finished, possibly more; after the deadline
        // it returns what finished so far, possibly fewer.
        if (done.size() >= count)
            return done;
        QThread::msleep(100);
    }
    return done;
}

// A function-local static: built on the first call, destroyed at program exit, which stops cupsd.
CupsScheduler &SharedCupsScheduler()
{
    static CupsScheduler scheduler;
    return scheduler;
}

// The queues are added on the first call that finds the scheduler working; tried stops a retry,
// and any error is stored so ok() is false on every later call.
CupsScheduler &SharedPrintQueues()
{
    CupsScheduler &s = SharedCupsScheduler();
    static bool tried = false;
    if (s.ok() && !tried) {
        tried = true;
        QString errors;
        // The braced list runs its calls left to right, so the default is set after the three
        // queues exist; each error string is added whether or not an earlier call failed.
        for (const QString &error :
             {s.addQueue(PdfQueueName), s.addQueue(TrayQueueName, true),
              s.addPostScriptQueue(PostScriptQueueName), s.setDefault(PdfQueueName)})
            errors += error;
        if (!errors.isEmpty())
            s.setError(errors);
    }
    // Every call points CUPS_SERVER at the scheduler again.
    s.use();
    return s;
}

// Renders each page at dpi in both directions; a page poppler cannot return is skipped, and an
// unreadable or locked file yields no pages.
QVector<PrintedPage> ReadPrintedPdf(const QString &path, double dpi)
{
    QVector<PrintedPage> pages;
    std::unique_ptr<Poppler::Document> doc(Poppler::Document::load(path));
    if (!doc || doc->isLocked())
        return pages;
    doc->setRenderHint(Poppler::Document::Antialiasing, false);
    for (int i = 0; i < doc->numPages(); ++i) {
        std::unique_ptr<Poppler::Page> page(doc->page(i));
        if (!page)
            continue;
        PrintedPage printed;
        printed.SizePoints = page->pageSizeF();
        // Landscape maps to 90, UpsideDown to 180, Seascape to 270, and every other orientation to
        // 0.
        printed.Rotation = page->orientation() == Poppler::Page::Landscape    ? 90
                           : page->orientation() == Poppler::Page::UpsideDown ? 180
                           : page->orientation() == Poppler::Page::Seascape   ? 270
                                                                              : 0;
        printed.Image = page->renderToImage(dpi, dpi);
        pages.append(printed);
    }
    return pages;
}

// Converts to 8-bit gray and scans every pixel; only values strictly below threshold count as
// dark.
QRect DarkPixelBounds(const QImage &image, int threshold)
{
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    // Starting left and top at the image size and right and bottom at -1 lets the first dark pixel
    // set all four edges.
    int left = gray.width(), top = gray.height(), right = -1, bottom = -1;
    for (int y = 0; y < gray.height(); ++y) {
        const uchar *line = gray.constScanLine(y);
        for (int x = 0; x < gray.width(); ++x) {
            if (line[x] < threshold) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // right < 0 means no dark pixel, giving a null QRect; QRect(QPoint, QPoint) includes both
    // corners, so one dark pixel at (3, 5) gives a 1 by 1 rectangle at (3, 5).
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace testsupport
