// The program's real start-up on a fresh home folder: folders, the framed activity log in step
// order, the main window, closing it, a second start; the screen check, the missing
// application-data folder, unexpected errors and the key that turns the update check off.
#include "app/composition.h"
#include "core/activitylog.h"
#include "core/commandline.h"
#include "core/fileio.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/messagebox.h"
#include "core/pathroutines.h"
#include "core/registry.h"
#include "core/settings.h"
#include "core/startup.h"
#include "datagen/shippeddata.h"
#include "datagen/symboldata.h"
#include "document/projectfiles.h"
#include "document/projectinfo.h"
#include "document/recentfiles.h"
#include "mainwindow/commandtable.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainlayout.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"
#include "properties/panelwidgets.h"
#include "properties/propertiespanel.h"
#include "support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// One message box the start-up asked for, recorded instead of shown.
struct ShownMessage
{
    QString Title;
    QString Prompt;
};

// Fixture for start-up: the screen size, message boxes, folder opening and splash timing go
// through StartupEnvironmentOverride. The globals, settings and overrides are put back when the
// fixture is destroyed.
class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Installed first, so the later Main() calls run against the program's own hooks.
        InstallProgramHooks();
        StartupEnvironmentOverrides &env = StartupEnvironmentOverride();
        // Reads `screen` at each call, so a test can change it before Main().
        env.ScreenSize = [this] { return screen; };
        // Every message box is recorded and answered Ok, unless a test replaces `env.Message`.
        env.Message = [this](const QString &prompt, int32_t, const QString &title) {
            messages.push_back({title, prompt});
            return MsgResult::Ok;
        };
        env.OpenFolder = [this](const QString &folder) { openedFolders << folder; };
        env.SplashInterval = 50;
        // Windows the steps' own routines open are recorded and closed, so a test never hangs.
        m_dismisser.setInterval(20);
        // Each modal window's title is kept in otherWindows. Tests compare that list, or expect it
        // empty, to see which windows the start-up opened.
        QObject::connect(&m_dismisser, &QTimer::timeout, [this] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                otherWindows << modal->windowTitle();
                modal->close();
            }
        });
        m_dismisser.start();
        // No update check over the network from a test.
        SetCommandLine(QStringLiteral("/Updates=1"));
    }
    void TearDown() override
    {
        // The main window is deleted here, before the ScopedOverride members put globals and
        // settings back, as the note beside them requires.
        if (frmMain *w = Window())
            delete w;
        SetCommandLine(QString());
        SetUseOwnMessageBox(false);
        // Command line, message-box mode and logging level are shared by all tests, so each is
        // reset for the next one.
        SetLoggingLevel(-1);
    }

    // The installer's part: the shipped projects in the application-data and documents folders.
    void InstallProductFolder()
    {
        // Generated only once per home folder. Tests that call this in a loop then only pay for
        // the seeding.
        const QString generated = JoinPath(home.path(), QStringLiteral("generated"));
        if (!IsFolder(generated)) {
            ASSERT_TRUE(GenerateShippedData(
                            testsupport::sourcePath(QStringLiteral("data/projects")), generated)
                            .ok());
        }
        // Seeded again on every call, so each loop case starts from the shipped projects.
        ASSERT_TRUE(SeedShippedData(generated).ok());
    }

    // The main window start-up made, or null.
    static frmMain *Window() { return dynamic_cast<frmMain *>(StartupMainWindow()); }

    static QStringList FileLines(const QString &path)
    {
        QStringList lines;
        // ReadTextFileLines's result is not checked. A missing file leaves the list empty, which
        // the callers' size and order checks then report.
        ReadTextFileLines(path, lines);
        return lines;
    }

    QString ActivityLogPath() const
    {
        // The activity log sits in the program-files folder under a fixed name.
        return JoinPath(Globals().ProgramFilesFolder, QStringLiteral("KLV4 Activity Log File.log"));
    }

    bool Shown(const QString &title) const
    {
        // True if any recorded message had this title, whatever its prompt.
        for (const ShownMessage &m : messages)
            if (m.Title == title)
                return true;
        return false;
    }

    testsupport::ScopedHome home;
    // Matches the "Screen Resolution: 1280, 1024" and "Max Screen Values: 1280, 1024" lines the
    // tests expect. Tests change it before Main().
    QSize screen{1280, 1024};
    std::vector<ShownMessage> messages;
    QStringList openedFolders;
    QStringList otherWindows;

private:
    QTimer m_dismisser;
    // Put back after TearDown has closed the main window, on every path.
    testsupport::ScopedOverride<GlobalValues> m_savedGlobals{Globals()};
    testsupport::ScopedOverride<ProgramSettings> m_savedSettings{Settings()};
    testsupport::ScopedOverride<StartupEnvironmentOverrides> m_savedServices{
        StartupEnvironmentOverride()};
};

// True when `expected` appears in `lines` in this order (other lines may come between).
::testing::AssertionResult InOrder(const QStringList &lines, const QStringList &expected)
{
    // `at` only moves forward. Each expected prefix is searched from just after the previous
    // match, so for the lines A, X, B the expected list {A, B} passes and {B, A} fails at A.
    qsizetype at = 0;
    for (const QString &want : expected) {
        while (at < lines.size() && !lines[at].startsWith(want))
            ++at;
        if (at == lines.size())
            return ::testing::AssertionFailure()
                   << "missing or out of order: " << want.toStdString();
        // Step past the match, so one line cannot satisfy two expected entries.
        ++at;
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST_F(StartupTest, FreshHomeCreatesFoldersLogsTheStepsAndShowsTheWindow)
{
    // Without the installed folders, the start ends at once; see
    // MissingApplicationDataFolderEndsAtOnceWithoutALog.
    InstallProductFolder();
    Main();
    ASSERT_EQ(StartupRun().Outcome, StartupOutcome::Finished);

    const GlobalValues &g = Globals();
    for (const QString &folder :
         {g.MakerDocumentsFolder, g.ProductDocumentsFolder, g.ProgramFilesFolder})
        EXPECT_TRUE(IsFolder(folder)) << folder.toStdString();
    EXPECT_TRUE(g.ProductDocumentsFolder.endsWith(QStringLiteral("Tarvik Software/Kelvane 4.0")));
    EXPECT_EQ(g.NewProjectTemplatesFolder,
              JoinPath(g.ProductDocumentsFolder, QStringLiteral("New Project Templates")));

    const QStringList log = FileLines(ActivityLogPath());
    // At least the header, a blank line and the three-line "Startup" frame.
    ASSERT_GE(log.size(), 6);
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("KLV4 Activity Log (")));
    EXPECT_EQ(log[1], QString());
    const QString dashes = QStringLiteral("-------------------------");
    EXPECT_EQ(log.mid(2, 3), QStringList({dashes, "Startup", dashes}));
    // Each entry is a line prefix. Entries ending in ": " leave out values that depend on the
    // machine. The list is the start-up's step order from the first folder to the update buttons.
    EXPECT_TRUE(InOrder(log, {"AllUsersProfile: ",
                              "SystemRoot: ",
                              "Screen Resolution: 1280, 1024",
                              "Current Path: ",
                              "All Users: False",
                              "User AppData Folder: ",
                              "User AppData Program Folder: ",
                              "Exists: True",
                              "User Profile Folder: ",
                              "User Documents Folder: ",
                              "The 'Program Files' folder doesn't exist",
                              "User Documents Program Files Folder: ",
                              "Temp Path: ",
                              "Libraries Path: ",
                              "Symbols Path: ",
                              "Project Templates Path: ",
                              "Symbol Default DB File Path: ",
                              "Symbol Dynamic Size File Path: ",
                              "Loading splash",
                              "Get command line switches",
                              "Max Screen Values: 1280, 1024",
                              "Initialize global values",
                              "Initialize db categories",
                              "Initialize DLL",
                              "Initialize categories",
                              "Initialize symbol library info",
                              "Load hatch block info",
                              "Load pen style infos",
                              "Get registry info",
                              "Set properties angle control images",
                              "Create record id number in db files",
                              "Loading main form",
                              "Build menu",
                              "Build secondary window toolbar",
                              "Set control defaults",
                              "Erase project info",
                              "Set MRU menu lines",
                              "Set new project MRU menu lines",
                              "Set main form for usage",
                              "Load colors",
                              "Initialize drawing tool cursor",
                              "Set scale ratio calc controls",
                              "Update OWSI file",
                              "Set CT button text colors",
                              "Preloading db info for 10 items",
                              "Unloading splash",
                              "Set main menu defaults",
                              "Enumerate font families",
                              "Load font sizes",
                              "Set VD libs and colors",
                              "Set control colors",
                              "Read object wall snap info",
                              "Set snap",
                              "Loading last project: ",
                              "Showing main form",
                              "Resizing form objects",
                              "Resize after vertical divider move",
                              "Draw page select pages 0",
                              "Draw page select pages 1",
                              "Set page outline position",
                              "Set properties page selection width",
                              "Set ruler controls",
                              "GetRegistryImportNewDatabasePath: ",
                              "Check for updates on startup",
                              "Set update buttons"}));
    // A first start opens the installed sample project.
    EXPECT_TRUE(InOrder(log, {"Loading last project: " + JoinPath(g.ProductDocumentsFolder,
                                                                  "Project Samples/Zazi Vorivavo "
                                                                  "colored wires.vdf"),
                              "Showing main form"}));
    // The sample loaded without the clearing fallback.
    EXPECT_FALSE(log.contains(QStringLiteral("Error loading project, clearing")));
    EXPECT_EQ(CurrentProjectFile(), QStringLiteral("Zazi Vorivavo colored wires.vdf"));
    EXPECT_TRUE(otherWindows.isEmpty()) << otherWindows.join(", ").toStdString();
    // The last three lines close the log with the "Startup finished" frame.
    EXPECT_EQ(log.mid(log.size() - 3), QStringList({dashes, "Startup finished", dashes}));
    EXPECT_EQ(Settings().RecentProjects[0].FileName,
              QStringLiteral("Zazi Vorivavo colored wires.vdf"));
    // The record-id step ran on this fresh start (it is in the step list) and leaves the setting
    // at "0". With "0" already stored, the step is skipped, as
    // RecordIdsAreMadeOnlyWhileTheSettingAsksForThem shows.
    EXPECT_EQ(ReadRegistryValue("Settings", "Create Record Ids"), QStringLiteral("0"));
    EXPECT_TRUE(messages.empty());

    frmMain *w = Window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(w->Tag.isEmpty());
    // Ten top-level menus. Each menu-bar command in the catalogue must then have its own action or
    // a menu.
    EXPECT_EQ(w->menuBar()->actions().size(), 10);
    for (const CommandDefinition &d : CommandCatalogue()) {
        if (IsMenuBarCommand(d)) {
            EXPECT_TRUE(w->MenuAction(d.Id) || w->MenuOf(d.Id)) << d.Id;
        }
    }
    // Every key binding of the table reaches its command from the canvas.
    std::vector<int32_t> ran;
    // The runner records ids instead of running the commands, so key presses only prove which
    // command they reach.
    w->SetCommandBranchRunner([&](int32_t id) { ran.push_back(id); });
    std::vector<int32_t> expected;
    for (const KeyBinding &b : MenuKeyBindings()) {
        const QAction *a = w->MenuAction(b.CommandId);
        // Bindings whose action is missing, disabled, hidden or refused by the guard are skipped.
        // The window would not run them, so they are not expected either.
        if (!a || !a->isEnabled() || !a->isVisible() ||
            !CommandGuardAllows(b.CommandId, *w->commandbarMainMenu))
            continue;
        // Keys go to the canvas widget VDPro1. `ran` must match `expected` entry for entry, in
        // order.
        QTest::keyClick(w->VDPro1, b.Key.key(), b.Key.keyboardModifiers());
        expected.push_back(b.CommandId);
    }
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(ran, expected);
    w->SetCommandBranchRunner({});

    // Closing an unchanged project asks nothing and writes the settings.
    Settings().SnippetFolder = QStringLiteral("/kept/snippets");
    // close() returns true: the unchanged project asked nothing and the window closed.
    EXPECT_TRUE(w->close());
    EXPECT_EQ(ReadRegistryValue("Settings", "Snippet Path"), QStringLiteral("/kept/snippets"));
}

TEST_F(StartupTest, SecondStartReopensTheLastProject)
{
    InstallProductFolder();
    Main();
    ASSERT_EQ(StartupRun().Outcome, StartupOutcome::Finished);
    const QString folder = JoinPath(Globals().ProductDocumentsFolder, QStringLiteral("Jobs"));
    QDir().mkpath(folder);
    QString saveFolder = folder;
    QString name = QStringLiteral("Second Start.vdf");
    // Saved under the documents folder so the next start can reopen it. On failure, the error
    // number and text are shown.
    const ErrorResult saved = SaveProjectFile(false, saveFolder, name, false, false);
    ASSERT_TRUE(saved.ok()) << "saving the project for the next start failed (" << saved.ErrorNumber
                            << "): " << saved.ErrorText.toStdString();
    // The saved file becomes the first recent project, and the setting to reopen it is turned on.
    // Closing the window below writes both for the next Main().
    Settings().RecentProjects[0] = {JoinPath(folder, name), folder, name};
    Settings().LoadLastProject = true;
    ASSERT_TRUE(Window()->close());

    // Cleared, so only the second start can set it back to the saved name.
    CurrentProjectFile().clear();
    Main();
    ASSERT_EQ(StartupRun().Outcome, StartupOutcome::Finished);
    EXPECT_EQ(CurrentProjectFile(), name);
    EXPECT_EQ(Settings().ProjectFolder, folder);
    EXPECT_TRUE(InOrder(FileLines(ActivityLogPath()),
                        {"Loading last project: " + JoinPath(folder, name), "Showing main form"}));
}

TEST_F(StartupTest, ScreenBelow1024x768EndsWithTheScreenMessageAndAStartupLog)
{
    struct Case
    {
        QSize Screen;
        bool Starts;
    };
    // Each dimension one pixel short fails, and exactly 1024 × 768 starts.
    for (const Case &c :
         {Case{{1023, 768}, false}, Case{{1024, 767}, false}, Case{{1024, 768}, true}}) {
        SCOPED_TRACE(c.Screen.width());
        InstallProductFolder();
        messages.clear();
        screen = c.Screen;
        Main();
        if (c.Starts) {
            EXPECT_EQ(StartupRun().Outcome, StartupOutcome::Finished);
            EXPECT_TRUE(messages.empty());
            // Deleted, so the next case starts without a main window.
            delete Window();
            continue;
        }
        EXPECT_EQ(StartupRun().Outcome, StartupOutcome::FailedExit);
        // First the resolution message, then the one that tells where the startup log was written.
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0].Title, QStringLiteral("Kelvane"));
        EXPECT_TRUE(messages[0].Prompt.startsWith(
            "The Kelvane program needs a screen resolution of at least 1024 x 768 to run.\r\n"
            "Increase your screen resolution and then restart the program.\r\n\r\nIMPORTANT:"));
        EXPECT_EQ(messages[1].Title, QStringLiteral("Error Log File"));
        // No folder is known yet, so the log goes into the documents folder's log folder.
        const QString logFile =
            JoinPath(GETSPECIALFOLDERLOCATION(0x8005),
                     QStringLiteral("Tarvik Software Log Files/KLV4 Startup.log"));
        EXPECT_EQ(StartupRun().StartupLogFile, logFile);
        EXPECT_TRUE(messages[1].Prompt.endsWith("Log File Location:\r\n" + logFile));
        // The log's folder is the last one opened for the user.
        EXPECT_EQ(openedFolders.last(), cFileIO().GetParentFolderName(logFile));
        const QStringList lines = FileLines(logFile);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines[0], QStringLiteral("KLV4 Startup Log"));
        EXPECT_TRUE(lines.contains(QStringLiteral("Screen Resolution: %1, %2")
                                       .arg(c.Screen.width())
                                       .arg(c.Screen.height())));
        EXPECT_EQ(StartupMainWindow(), nullptr);
        // The start stops before the program folders are made.
        EXPECT_FALSE(
            IsFolder(JoinPath(GETSPECIALFOLDERLOCATION(0x8005),
                              QStringLiteral("Tarvik Software/Kelvane 4.0/Program Files"))));
    }
}

TEST_F(StartupTest, UnexpectedErrorWritesTheStartupLogAndSaysWhereItIs)
{
    InstallProductFolder();
    // Called with each step's log line before that step runs. The throw at "Build menu" stands in
    // for an unexpected error partway through the main window.
    StartupEnvironmentOverride().BeforeStep = [](const QString &line) {
        if (line == QStringLiteral("Build menu"))
            throw std::runtime_error("menu resources missing");
    };
    Main();
    EXPECT_EQ(StartupRun().Outcome, StartupOutcome::FailedExit);
    // The folders exist by this step, so the log goes into the program-files folder and not the
    // documents log folder the screen test sees.
    const QString logFile =
        JoinPath(Globals().ProgramFilesFolder, QStringLiteral("KLV4 Startup.log"));
    EXPECT_EQ(StartupRun().StartupLogFile, logFile);
    const QStringList lines = FileLines(logFile);
    EXPECT_TRUE(InOrder(lines, {"KLV4 Startup Log", "Startup", "Screen Resolution: 1280, 1024",
                                "Loading splash", "Loading main form",
                                "Unexpected error: menu resources missing"}));
    // Only the log message; no other error box comes first.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Title, QStringLiteral("Error Log File"));
    EXPECT_TRUE(messages[0].Prompt.contains(logFile));
    EXPECT_EQ(openedFolders, QStringList{Globals().ProgramFilesFolder});
    // The half-made main window is gone without storing settings.
    EXPECT_EQ(StartupMainWindow(), nullptr);
    // An empty value: the half-made window did not write its settings.
    EXPECT_EQ(ReadRegistryValue("Settings", "Snippet Path"), QString());
    // The activity log still holds what happened up to the error.
    EXPECT_TRUE(InOrder(FileLines(ActivityLogPath()), {"Startup", "Loading main form"}));
}

TEST_F(StartupTest, MissingApplicationDataFolderEndsAtOnceWithoutALog)
{
    // No InstallProductFolder(), so the application-data program folder is missing.
    Main();
    EXPECT_EQ(StartupRun().Outcome, StartupOutcome::EndedAtOnce);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Title,
              QStringLiteral("Missing Folder User Application Data Program Folder"));
    EXPECT_TRUE(messages[0].Prompt.startsWith(
        "The current user's application data program folder: \r\n\r\n" +
        Globals().ProductAppDataFolder + "\r\n\r\n does not exist."));
    // The start ends before any log is written or any folder opened. Nothing is created under the
    // documents folder either.
    EXPECT_TRUE(StartupRun().StartupLogFile.isEmpty());
    EXPECT_TRUE(openedFolders.isEmpty());
    EXPECT_FALSE(
        IsFolder(JoinPath(GETSPECIALFOLDERLOCATION(0x8005), QStringLiteral("Tarvik Software"))));
}

TEST_F(StartupTest, LoggingLevelZeroWritesNoActivityLog)
{
    InstallProductFolder();
    // Logging level 0 alone turns the activity log off; the start still finishes.
    SetCommandLine(QStringLiteral("/Updates=1 /Logging Level=0"));
    Main();
    ASSERT_EQ(StartupRun().Outcome, StartupOutcome::Finished);
    EXPECT_FALSE(QFile::exists(ActivityLogPath()));
}

TEST_F(StartupTest, PressingUDuringTheSplashTurnsTheStartupUpdateCheckOff)
{
    InstallProductFolder();
    // /Updates=1 is dropped, so only the U key can turn the update check off here.
    SetCommandLine(QString());
    // The splash is up when the command-line step starts. The key is sent to every top-level
    // frmSplash at that moment.
    StartupEnvironmentOverride().BeforeStep = [](const QString &line) {
        if (line != QStringLiteral("Get command line switches"))
            return;
        // The splash may already have hidden itself on its short test timer (a slow, loaded
        // machine); it stays until it is unloaded, and the key still counts until then.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->inherits("frmSplash"))
                QTest::keyClick(w, Qt::Key_U);
    };
    Main();
    ASSERT_EQ(StartupRun().Outcome, StartupOutcome::Finished);
    EXPECT_FALSE(Settings().CheckForUpdatesOnStartUp);
    ASSERT_NE(Window()->MenuAction(235), nullptr);
    EXPECT_FALSE(Window()->MenuAction(235)->isChecked());
    const QStringList log = FileLines(ActivityLogPath());
    // The check step is skipped, but the update buttons are still set.
    EXPECT_FALSE(log.contains(QStringLiteral("Check for updates on startup")));
    EXPECT_TRUE(log.contains(QStringLiteral("Set update buttons")));
    // The key was consumed: it does not stay held for the rest of the run.
    EXPECT_EQ(GETKEYSTATE(UpdateCheckOffKey), 0);
}

TEST_F(StartupTest, FreshStartsListTheSampleProjectOnce)
{
    InstallProductFolder();
    // The second start must not add the sample project to the recent list again.
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        Main();
        ASSERT_EQ(StartupRun().Outcome, StartupOutcome::Finished);
        int entries = 0;
        // Only entries with a description count as listed projects.
        for (const MruEntry &e : Settings().RecentProjects)
            entries += !e.Description.isEmpty();
        EXPECT_EQ(entries, 1);
        EXPECT_EQ(RecentProjectMenuLines().size(), 1u);
        frmMain *w = Window();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->close());
    }
}

TEST_F(StartupTest, DocumentsFolderThatCannotBeMadeEndsWithItsMissingFolderMessage)
{
    struct Case
    {
        // Each case puts a plain file where one folder of the path should be, so making that
        // folder fails.
        const char *Blocked; // below the documents folder, made a file
        const char *Text;
    };
    const Case cases[] = {
        {"Tarvik Software", "The 'Tarvik Software' folder could not be created"},
        {"Tarvik Software/Kelvane 4.0", "The Kelvane 4 folder could not be created"},
        {"Tarvik Software/Kelvane 4.0/Program Files",
         "The 'Program Files' folder could not be created"},
    };
    const QString documents = GETSPECIALFOLDERLOCATION(0x8005);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Blocked);
        InstallProductFolder();
        // A folder or a file from the previous case is removed, whichever is there.
        QDir(JoinPath(documents, QStringLiteral("Tarvik Software"))).removeRecursively();
        QFile::remove(JoinPath(documents, QStringLiteral("Tarvik Software")));
        const QString blocked = JoinPath(documents, QString::fromLatin1(c.Blocked));
        // Parents are made first, so only the last part of the path is blocked.
        QDir().mkpath(cFileIO().GetParentFolderName(blocked));
        QFile file(blocked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        messages.clear();
        Main();
        EXPECT_EQ(StartupRun().Outcome, StartupOutcome::FailedExit);
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0].Title, QStringLiteral("Missing Folder"));
        EXPECT_TRUE(messages[0].Prompt.startsWith(QString::fromLatin1(c.Text)))
            << messages[0].Prompt.toStdString();
        EXPECT_TRUE(messages[0].Prompt.endsWith(
            "The program cannot run without this folder. You may need to reinstall the program "
            "to correct this problem."));
        // "Program Files" is not there, so the log goes to the documents folder's log folder.
        const QString logFile =
            JoinPath(documents, QStringLiteral("Tarvik Software Log Files/KLV4 Startup.log"));
        EXPECT_EQ(StartupRun().StartupLogFile, logFile);
        EXPECT_EQ(messages[1].Title, QStringLiteral("Error Log File"));
        EXPECT_TRUE(InOrder(FileLines(logFile), {"KLV4 Startup Log", "Screen Resolution: ",
                                                 "Shutting down the program"}));
        EXPECT_EQ(StartupMainWindow(), nullptr);
        // Removed so the next case can block a different level.
        QFile::remove(blocked);
    }
}

TEST_F(StartupTest, FirstProjectFallsBackToTheTemplatesAndTheDefaultProject)
{
    InstallProductFolder();
    const QString jobs = JoinPath(home.path(), QStringLiteral("jobs"));
    QDir().mkpath(jobs);
    // A file named as a project whose contents cannot load.
    QFile damaged(JoinPath(jobs, QStringLiteral("damaged.vdf")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a drawing");
    damaged.close();
    const QString templates =
        JoinPath(GETSPECIALFOLDERLOCATION(0x8005),
                 QStringLiteral("Tarvik Software/Kelvane 4.0/New Project Templates"));

    struct Case
    {
        const char *LoadLast;
        const char *LastFile;       // in jobs
        const char *TemplateFolder; // "" the templates folder, else below home
        const char *TemplateFile;
        QStringList Steps;
        QStringList Titles;
    };
    // 1: reopening off, so the default template opens. 2: a missing last project clears without an
    // error window. 3: a damaged last project shows "Error Loading File". 4: the template itself
    // is the damaged file, which shows the same window.
    const Case cases[] = {
        {"False",
         "damaged.vdf",
         "",
         "Default New Project.vdf",
         {"Clearing project", "Load new project MRU"},
         {}},
        {"True",
         "missing.vdf",
         "",
         "Default New Project.vdf",
         {"Loading last project: ", "Error loading project, clearing", "Load new project MRU"},
         {}},
        {"True",
         "damaged.vdf",
         "",
         "Default New Project.vdf",
         {"Loading last project: ", "Error loading project, clearing", "Load new project MRU"},
         {"Error Loading File"}},
        {"False",
         "damaged.vdf",
         "jobs",
         "damaged.vdf",
         {"Clearing project", "Load new project MRU"},
         {"Error Loading File"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.LoadLast << " " << c.LastFile << " " << c.TemplateFile);
        // Written before Main(), which reads the recent and template lists from these keys.
        WriteRegistryValue("Settings", "Load Last Project", c.LoadLast);
        WriteRegistryValue("MRUs", "1Description", JoinPath(jobs, c.LastFile));
        WriteRegistryValue("MRUs", "1File Name", c.LastFile);
        WriteRegistryValue("MRUs", "1File Path", jobs);
        // An empty TemplateFolder means the installed templates folder.
        const QString templateFolder =
            *c.TemplateFolder ? JoinPath(home.path(), c.TemplateFolder) : templates;
        WriteRegistryValue("New Project Template MRUs", "1Description", c.TemplateFile);
        WriteRegistryValue("New Project Template MRUs", "1File Name", c.TemplateFile);
        WriteRegistryValue("New Project Template MRUs", "1File Path", templateFolder);
        otherWindows.clear();
        // Switched on before each start; TearDown switches it back off.
        SetUseOwnMessageBox(true);
        Main();
        ASSERT_EQ(StartupRun().Outcome, StartupOutcome::Finished);
        EXPECT_TRUE(
            InOrder(FileLines(ActivityLogPath()), c.Steps + QStringList{"Showing main form"}));
        EXPECT_EQ(otherWindows, c.Titles);
        // In every case a project without a name is open: the template or the default one.
        EXPECT_EQ(CurrentProjectFile(), QString());
        ASSERT_NE(Window(), nullptr);
        delete Window();
    }
}

TEST_F(StartupTest, RecordIdsAreMadeOnlyWhileTheSettingAsksForThem)
{
    InstallProductFolder();
    // With "0" stored before the start, the record-id step is not run and the value stays "0".
    WriteRegistryValue("Settings", "Create Record Ids", "0");
    Main();
    ASSERT_EQ(StartupRun().Outcome, StartupOutcome::Finished);
    const QStringList log = FileLines(ActivityLogPath());
    EXPECT_FALSE(log.contains(QStringLiteral("Create record id number in db files")));
    EXPECT_TRUE(InOrder(log, {"Set properties angle control images", "Loading main form"}));
    EXPECT_EQ(ReadRegistryValue("Settings", "Create Record Ids"), QStringLiteral("0"));
}

TEST_F(StartupTest, HatchEntriesAndLengthAccuracyComeFromTheSettingsAndGoBackOnClose)
{
    InstallProductFolder();
    const QString tools = QStringLiteral("Drawing Tool Options");
    // Read at start-up into the properties panel's fill angle and scale entries.
    WriteRegistryValue(tools, "Set Fill Hatch Angle", "30");
    WriteRegistryValue(tools, "Set Fill Hatch Scale Percent", "60");
    Main();
    ASSERT_EQ(StartupRun().Outcome, StartupOutcome::Finished);
    frmMain *w = Window();
    ASSERT_NE(w, nullptr);
    PropertiesPanelWidgets *panel = CurrentPanelWidgets();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->ctnFillAngle->value(), 30);
    EXPECT_EQ(panel->ctnFillScale->value(), 60);

    // The accuracy of shown lengths is fixed, whatever the settings or an old project held.
    CurrentProjectInfo().DISPLAYFORMATACCURACY = {16, 1};
    CallHook(StartupSeam().ApplyKeptSettings);
    EXPECT_EQ(CurrentProjectInfo().DISPLAYFORMATACCURACY, (std::array<int32_t, 2>{128, 3}));

    // What the user types last is what the next start shows.
    const std::pair<QAbstractSpinBox *, QString> typed[] = {{panel->ctnFillAngle, "45"},
                                                            {panel->ctnFillScale, "75"}};
    for (const auto &[entry, text] : typed) {
        // Ctrl+A selects the current value, so the typed text replaces it rather than adding to
        // it.
        QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(entry, text);
    }
    // Closing writes the last typed values back to the registry.
    EXPECT_TRUE(w->close());
    EXPECT_EQ(ReadRegistryValue(tools, "Set Fill Hatch Angle"), QStringLiteral("45"));
    EXPECT_EQ(ReadRegistryValue(tools, "Set Fill Hatch Scale Percent"), QStringLiteral("75"));
}

TEST_F(StartupTest, ScreenSizeSwitchesSetTheLayoutWidth)
{
    struct Case
    {
        const char *Switches;
        int Width;
        int Height;
    };
    // Values below 800 x 600 are ignored: the screen's own size counts.
    const Case cases[] = {
        {"/ScreenWidth=1600 /ScreenHeight=1000", 1600, 1000},
        {"/ScreenWidth=799 /ScreenHeight=599", 1280, 1024},
        {"", 1280, 1024},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Switches);
        InstallProductFolder();
        // /Updates=1 is kept in every case, so the size switches are the only change.
        SetCommandLine(QStringLiteral("/Updates=1 ") + QString::fromLatin1(c.Switches));
        Main();
        ASSERT_EQ(StartupRun().Outcome, StartupOutcome::Finished);
        EXPECT_EQ(Globals().ScreenWidthPixels, c.Width);
        EXPECT_EQ(Globals().ScreenHeightPixels, c.Height);
        EXPECT_TRUE(
            FileLines(ActivityLogPath())
                .contains(QStringLiteral("Max Screen Values: %1, %2").arg(c.Width).arg(c.Height)));
        frmMain *w = Window();
        ASSERT_NE(w, nullptr);
        // The layout limits come from the width alone. Each case's panel maxima must equal those
        // computed for its expected width.
        EXPECT_EQ(w->Limits().RightPanelWidthMax,
                  LayoutLimitsForScreen(c.Width).RightPanelWidthMax);
        EXPECT_EQ(w->Limits().LeftPanelWidthMax, LayoutLimitsForScreen(c.Width).LeftPanelWidthMax);
        delete w;
    }
}

TEST_F(StartupTest, InventoryImportKeepsItsFolderWhileFilesRemainAndLogsFailures)
{
    InstallProductFolder();
    const QString source = JoinPath(home.path(), QStringLiteral("import"));
    QDir().mkpath(source);
    // One whole record each (an item 560 bytes, a link 304); in the database folder a folder
    // stands where each file would be merged into, so both merges fail.
    const QString database = JoinPath(GETSPECIALFOLDERLOCATION(SpecialFolder::UserDocuments),
                                      QStringLiteral("Tarvik Software/Kelvane Inventory/Database"));
    // For each file, a folder of the same name is made in the database folder, so both merges
    // fail.
    for (const auto &[name, size] : {std::pair{"new items.kvi", 560}, {"QuickLink.dat", 304}}) {
        QFile f(JoinPath(source, QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, ' '));
        ASSERT_TRUE(QDir().mkpath(JoinPath(database, QString::fromLatin1(name))));
    }
    // The import runs at start-up when this path is set.
    WriteRegistryValue("Settings", "Import New Database Path", source);
    // Every import question is answered Yes: the merges are tried and fail.
    StartupEnvironmentOverride().Message = [this](const QString &prompt, int32_t,
                                                  const QString &title) {
        messages.push_back({title, prompt});
        return title.startsWith(QStringLiteral("Import")) ? MsgResult::Yes : MsgResult::Ok;
    };
    Main();
    ASSERT_EQ(StartupRun().Outcome, StartupOutcome::Finished);
    const QStringList log = FileLines(ActivityLogPath());
    EXPECT_TRUE(
        InOrder(log, {"Import new inventory items process",
                      "  - Error importing inventory items: ", "  - Error importing quick links: ",
                      "  - Files remain to import; the import path is kept"}));
    // Nothing merged, so the files are offered again at the next start.
    EXPECT_EQ(ReadRegistryValue("Settings", "Import New Database Path"), source);
    EXPECT_TRUE(QFile::exists(JoinPath(source, QStringLiteral("new items.kvi"))));
}

TEST_F(StartupTest, InventoryImportMergesOnYesAndDeletesNothingOnNo)
{
    const QString source = JoinPath(home.path(), QStringLiteral("import"));
    const QString database = JoinPath(GETSPECIALFOLDERLOCATION(SpecialFolder::UserDocuments),
                                      QStringLiteral("Tarvik Software/Kelvane Inventory/Database"));
    // No first, then Yes. Each pass installs again, and the source folder is remade for it.
    for (const int answer : {MsgResult::No, MsgResult::Yes}) {
        SCOPED_TRACE(answer);
        InstallProductFolder();
        QDir().mkpath(source);
        QDir().mkpath(database);
        // The database has an item file of its own, so the import asks first.
        QByteArray record(560, ' ');
        // The same 560-byte record goes into both the database's own item file and the source's
        // file to import.
        record[0] = 36; // a receptacle
        for (const QString &file : {JoinPath(database, QStringLiteral("RECEPTACLES.kvi")),
                                    JoinPath(source, QStringLiteral("SWITCHES.kvi"))}) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(record);
        }
        WriteRegistryValue("Settings", "Import New Database Path", source);
        // Only the "Import Inventory Items" question gets this pass's answer.
        StartupEnvironmentOverride().Message = [this, answer](const QString &prompt, int32_t,
                                                              const QString &title) {
            messages.push_back({title, prompt});
            return title == QStringLiteral("Import Inventory Items") ? answer : MsgResult::Ok;
        };
        Main();
        ASSERT_EQ(StartupRun().Outcome, StartupOutcome::Finished);
        // No leaves the file in the source and nothing in the database. Yes moves it into the
        // database and clears the import path.
        EXPECT_EQ(QFile::exists(JoinPath(source, QStringLiteral("SWITCHES.kvi"))),
                  answer == MsgResult::No);
        EXPECT_EQ(QFile::exists(JoinPath(database, QStringLiteral("SWITCHES.kvi"))),
                  answer == MsgResult::Yes);
        EXPECT_EQ(ReadRegistryValue("Settings", "Import New Database Path").isEmpty(),
                  answer == MsgResult::Yes);
        delete Window();
    }
}

TEST_F(StartupTest, RebuildFlagRebuildsTheLibrariesAndIsClearedAfterSuccess)
{
    InstallProductFolder();
    // Our symbol drawings arrive beside libraries that were kept: the install asks for a
    // rebuild, and the next start makes it.
    const QString generated = JoinPath(home.path(), QStringLiteral("symbols"));
    ASSERT_TRUE(
        GenerateShippedSymbols(testsupport::sourcePath(QStringLiteral("data/symbols")), generated)
            .ok());
    const QString documents = GETSPECIALFOLDERLOCATION(SpecialFolder::UserDocuments);
    const QString libraries =
        JoinPath(documents, QStringLiteral("Tarvik Software/Kelvane 4.0/Program Files/Libraries"));
    ASSERT_TRUE(QDir().mkpath(libraries));
    // An empty library file left from before. After the rebuild it must be larger than 80 bytes.
    QFile stale(JoinPath(libraries, QStringLiteral("Lib_1_4_2.dat")));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    SymbolInstallReport report;
    // Seeding beside the kept library sets the rebuild flag that the start below acts on.
    ASSERT_TRUE(SeedShippedSymbols(generated, &report).ok());
    ASSERT_TRUE(report.RebuildFlagSet);

    Main();
    ASSERT_EQ(StartupRun().Outcome, StartupOutcome::Finished);
    // The rebuild question is answered Ok by the fixture's message stub. The "Success" window is
    // then recorded by the dismisser.
    EXPECT_TRUE(Shown(QStringLiteral("Rebuild The Libraries")));
    EXPECT_TRUE(otherWindows.contains(QStringLiteral("Success")))
        << otherWindows.join(", ").toStdString();
    // The flag is set back to "0" after the rebuild succeeds.
    EXPECT_EQ(ReadRegistryValue("Settings", "Rebuild Libraries Flag"), QStringLiteral("0"));
    EXPECT_TRUE(QFileInfo(JoinPath(libraries, QStringLiteral("Lib_1_4_2.dat"))).size() > 80);
    // The build log written to the program-files folder must report zero sub-library errors.
    EXPECT_TRUE(
        FileLines(JoinPath(Globals().ProgramFilesFolder, QStringLiteral("Library Build Log.txt")))
            .contains(QStringLiteral("--Sub Library Total Errors: 0")));
}
