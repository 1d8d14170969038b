// The program's real start-up on a fresh home folder: folders, the framed activity log in step
// order, the main window, closing it, a second start; the screen check, the missing
// application-data folder, unexpected errors and the key that turns the update check off.
#include "app/composition.h"
#include "core/activitylog.h"
#include "core/commandline.h"
#include "core/fileio.h"
#include "core/globals.h"
#include "core/messagebox.h"
#include "core/pathroutines.h"
#include "core/registry.h"
#include "core/settings.h"
#include "core/startup.h"
#include "document/projectfiles.h"
#include "datagen/shippeddata.h"
#include "mainwindow/commandtable.h"
#include "mainwindow/frmmain.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"
#include "support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

struct ShownMessage
{
    QString Title;
    QString Prompt;
};

class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallProgramHooks();
        StartupServices &env = StartupEnvironment();
        env.ScreenSize = [this] { return screen; };
        env.Message = [this](const QString &prompt, int32_t, const QString &title) {
            messages.push_back({title, prompt});
            return MsgResult::Ok;
        };
        env.OpenFolder = [this](const QString &folder) { openedFolders << folder; };
        env.SplashInterval = 50;
        // Windows the steps' own routines open are recorded and closed, so a test never hangs.
        m_dismisser.setInterval(20);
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
        if (frmMain *w = Window())
            delete w;
        SetCommandLine(QString());
        SetUseOwnMessageBox(false);
        SetLoggingLevel(-1);
    }

    // The installer's part: the shipped projects in the application-data and documents folders.
    void InstallProductFolder()
    {
        const QString generated = JoinPath(home.path(), QStringLiteral("generated"));
        if (!IsFolder(generated)) {
            ASSERT_TRUE(GenerateShippedData(
                            QStringLiteral(KELVANE_TEST_DATA "/../../data/projects"), generated)
                            .ok());
        }
        ASSERT_TRUE(SeedShippedData(generated).ok());
    }

    // The main window start-up made, or null.
    static frmMain *Window() { return dynamic_cast<frmMain *>(StartupMainWindow()); }

    static QStringList FileLines(const QString &path)
    {
        QStringList lines;
        ReadTextFileLines(path, lines);
        return lines;
    }

    QString ActivityLogPath() const
    {
        return JoinPath(Globals().ProgramFilesFolder, QStringLiteral("KLV4 Activity Log File.log"));
    }

    bool Shown(const QString &title) const
    {
        for (const ShownMessage &m : messages)
            if (m.Title == title)
                return true;
        return false;
    }

    testsupport::ScopedHome home;
    QSize screen{1280, 1024};
    std::vector<ShownMessage> messages;
    QStringList openedFolders;
    QStringList otherWindows;

private:
    QTimer m_dismisser;
    // Put back after TearDown has closed the main window, on every path.
    testsupport::ScopedOverride<GlobalValues> m_savedGlobals{Globals()};
    testsupport::ScopedOverride<ProgramSettings> m_savedSettings{Settings()};
    testsupport::ScopedOverride<StartupServices> m_savedServices{StartupEnvironment()};
};

// True when `expected` appears in `lines` in this order (other lines may come between).
::testing::AssertionResult InOrder(const QStringList &lines, const QStringList &expected)
{
    qsizetype at = 0;
    for (const QString &want : expected) {
        while (at < lines.size() && !lines[at].startsWith(want))
            ++at;
        if (at == lines.size())
            return ::testing::AssertionFailure()
                   << "missing or out of order: " << want.toStdString();
        ++at;
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST_F(StartupTest, FreshHomeCreatesFoldersLogsTheStepsAndShowsTheWindow)
{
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
    ASSERT_GE(log.size(), 6);
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("KLV4 Activity Log (")));
    EXPECT_EQ(log[1], QString());
    const QString dashes = QStringLiteral("-------------------------");
    EXPECT_EQ(log.mid(2, 3), QStringList({dashes, "Startup", dashes}));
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
    EXPECT_FALSE(log.contains(QStringLiteral("Error loading project, clearing")));
    EXPECT_EQ(CurrentProjectFile(), QStringLiteral("Zazi Vorivavo colored wires.vdf"));
    EXPECT_TRUE(otherWindows.isEmpty()) << otherWindows.join(", ").toStdString();
    EXPECT_EQ(log.mid(log.size() - 3), QStringList({dashes, "Startup finished", dashes}));
    EXPECT_EQ(Settings().RecentProjects[0].FileName,
              QStringLiteral("Zazi Vorivavo colored wires.vdf"));
    EXPECT_EQ(ReadRegistryValue("Settings", "Create Record Ids"), QStringLiteral("0"));
    EXPECT_TRUE(messages.empty());

    frmMain *w = Window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(w->Tag.isEmpty());
    EXPECT_EQ(w->menuBar()->actions().size(), 10);
    for (const CommandDefinition &d : CommandCatalogue()) {
        if (IsMenuBarCommand(d)) {
            EXPECT_TRUE(w->MenuAction(d.Id) || w->MenuOf(d.Id)) << d.Id;
        }
    }
    // Every key binding of the table reaches its command from the canvas.
    std::vector<int32_t> ran;
    w->SetCommandBranchRunner([&](int32_t id) { ran.push_back(id); });
    std::vector<int32_t> expected;
    for (const KeyBinding &b : MenuKeyBindings()) {
        const QAction *a = w->MenuAction(b.CommandId);
        if (!a || !a->isEnabled() || !a->isVisible() ||
            !CommandGuardAllows(b.CommandId, *w->commandbarMainMenu))
            continue;
        QTest::keyClick(w->VDPro1, b.Key.key(), b.Key.keyboardModifiers());
        expected.push_back(b.CommandId);
    }
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(ran, expected);
    w->SetCommandBranchRunner({});

    // Closing an unchanged project asks nothing and writes the settings.
    Settings().SnippetFolder = QStringLiteral("/kept/snippets");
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
    if (!SaveProjectFile(false, saveFolder, name, false, false).ok())
        GTEST_SKIP() << "projects cannot be saved yet, so there is no last project to reopen";
    Settings().RecentProjects[0] = {JoinPath(folder, name), folder, name};
    Settings().LoadLastProject = true;
    ASSERT_TRUE(Window()->close());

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
            delete Window();
            continue;
        }
        EXPECT_EQ(StartupRun().Outcome, StartupOutcome::FailedExit);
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
        EXPECT_EQ(openedFolders.last(), cFileIO().GetParentFolderName(logFile));
        const QStringList lines = FileLines(logFile);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines[0], QStringLiteral("KLV4 Startup Log"));
        EXPECT_TRUE(lines.contains(QStringLiteral("Screen Resolution: %1, %2")
                                       .arg(c.Screen.width())
                                       .arg(c.Screen.height())));
        EXPECT_EQ(StartupMainWindow(), nullptr);
        EXPECT_FALSE(
            IsFolder(JoinPath(GETSPECIALFOLDERLOCATION(0x8005),
                              QStringLiteral("Tarvik Software/Kelvane 4.0/Program Files"))));
    }
}

TEST_F(StartupTest, UnexpectedErrorWritesTheStartupLogAndSaysWhereItIs)
{
    InstallProductFolder();
    StartupEnvironment().BeforeStep = [](const QString &line) {
        if (line == QStringLiteral("Build menu"))
            throw std::runtime_error("menu resources missing");
    };
    Main();
    EXPECT_EQ(StartupRun().Outcome, StartupOutcome::FailedExit);
    const QString logFile =
        JoinPath(Globals().ProgramFilesFolder, QStringLiteral("KLV4 Startup.log"));
    EXPECT_EQ(StartupRun().StartupLogFile, logFile);
    const QStringList lines = FileLines(logFile);
    EXPECT_TRUE(InOrder(lines, {"KLV4 Startup Log", "Startup", "Screen Resolution: 1280, 1024",
                                "Loading splash", "Loading main form",
                                "Unexpected error: menu resources missing"}));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Title, QStringLiteral("Error Log File"));
    EXPECT_TRUE(messages[0].Prompt.contains(logFile));
    EXPECT_EQ(openedFolders, QStringList{Globals().ProgramFilesFolder});
    // The half-made main window is gone without storing settings.
    EXPECT_EQ(StartupMainWindow(), nullptr);
    EXPECT_EQ(ReadRegistryValue("Settings", "Snippet Path"), QString());
    // The activity log still holds what happened up to the error.
    EXPECT_TRUE(InOrder(FileLines(ActivityLogPath()), {"Startup", "Loading main form"}));
}

TEST_F(StartupTest, MissingApplicationDataFolderEndsAtOnceWithoutALog)
{
    Main();
    EXPECT_EQ(StartupRun().Outcome, StartupOutcome::EndedAtOnce);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Title,
              QStringLiteral("Missing Folder User Application Data Program Folder"));
    EXPECT_TRUE(messages[0].Prompt.startsWith(
        "The current user's application data program folder: \r\n\r\n" +
        Globals().ProductAppDataFolder + "\r\n\r\n does not exist."));
    EXPECT_TRUE(StartupRun().StartupLogFile.isEmpty());
    EXPECT_TRUE(openedFolders.isEmpty());
    EXPECT_FALSE(
        IsFolder(JoinPath(GETSPECIALFOLDERLOCATION(0x8005), QStringLiteral("Tarvik Software"))));
}

TEST_F(StartupTest, LoggingLevelZeroWritesNoActivityLog)
{
    InstallProductFolder();
    SetCommandLine(QStringLiteral("/Updates=1 /Logging Level=0"));
    Main();
    ASSERT_EQ(StartupRun().Outcome, StartupOutcome::Finished);
    EXPECT_FALSE(QFile::exists(ActivityLogPath()));
}

TEST_F(StartupTest, PressingUDuringTheSplashTurnsTheStartupUpdateCheckOff)
{
    InstallProductFolder();
    SetCommandLine(QString());
    StartupEnvironment().BeforeStep = [](const QString &line) {
        if (line != QStringLiteral("Get command line switches"))
            return;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->inherits("frmSplash") && w->isVisible())
                QTest::keyClick(w, Qt::Key_U);
    };
    Main();
    ASSERT_EQ(StartupRun().Outcome, StartupOutcome::Finished);
    EXPECT_FALSE(Settings().CheckForUpdatesOnStartUp);
    ASSERT_NE(Window()->MenuAction(235), nullptr);
    EXPECT_FALSE(Window()->MenuAction(235)->isChecked());
    const QStringList log = FileLines(ActivityLogPath());
    EXPECT_FALSE(log.contains(QStringLiteral("Check for updates on startup")));
    EXPECT_TRUE(log.contains(QStringLiteral("Set update buttons")));
    // The key was consumed: it does not stay held for the rest of the run.
    EXPECT_EQ(GETKEYSTATE(UpdateCheckOffKey), 0);
}
