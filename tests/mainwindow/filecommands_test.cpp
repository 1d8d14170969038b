// File commands of the main window that load templates: the open project's name is forgotten
// only once a template has really been loaded.
#include "core/colortable.h"
#include "core/globals.h"
#include "core/messagebox.h"
#include "core/settings.h"
#include "datagen/shippeddata.h"
#include "document/accesslevels.h"
#include "document/projectdocument.h"
#include "document/projectfiles.h"
#include "document/projectfiletestutil.h"
#include "document/projecthooks.h"
#include "document/propertystore.h"
#include "document/versioninfo.h"
#include "libraries/graphicobjects.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/projectstate.h"
#include "platform/engine/figures.h"
#include "platform/engine/view.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

// Command 108 with the dialog cancelled keeps "/projects/Old.vdf" and FILEVERSION 1.0. Choosing
// "Default New Project.vdf" clears the name, and FILEVERSION becomes 1.2 from the loaded template.
TEST(FileCommands, BrowseForTemplateKeepsTheProjectNameUntilATemplateLoads)
{
    testsupport::ScopedHome home;
    // Each ScopedOverride takes its type from the reference it wraps and puts that shared value
    // back when the test ends.
    const testsupport::ScopedOverride savedGlobals(Globals());
    const testsupport::ScopedOverride savedSettings(Settings());
    const testsupport::ScopedOverride savedProject(CurrentProjectFile());
    const testsupport::ScopedOverride savedVersion(CurrentVersionInfo());
    const testsupport::ScopedOverride savedDialog(ProjectFileDialogOverride());
    QTemporaryDir generated;
    ASSERT_TRUE(GenerateShippedData(testsupport::sourcePath(QStringLiteral("data/projects")),
                                    generated.path())
                    .ok());
    const QString templates =
        generated.path() +
        QStringLiteral("/documents/Tarvik Software/Kelvane 4.0/New Project Templates");
    ASSERT_TRUE(QFile::exists(templates + QStringLiteral("/Default New Project.vdf")));
    Globals().NewProjectTemplatesFolder = templates;
    BuildColorTable();
    // Captures the current own-message-box flag and restores it on scope exit, after the test has
    // forced it on.
    const testsupport::ScopeExit ownBoxAfter(
        [was = UseOwnMessageBox()] { SetUseOwnMessageBox(was); });
    SetUseOwnMessageBox(true);

    frmMain w;
    w.BuildMenu();
    // The project starts unmodified, so the template command is not preceded by a save prompt.
    ProjectDocument().setModified(false);

    struct Case
    {
        bool choose;
        QString projectAfter;
    } cases[] = {{false, QStringLiteral("/projects/Old.vdf")}, {true, QString()}};
    for (const Case &c : cases) {
        // Each case resets the name and version, so the second case does not start from the first
        // one's result.
        CurrentProjectFile() = QStringLiteral("/projects/Old.vdf");
        CurrentVersionInfo().FILEVERSION = 1.0f;
        // The override stands in for the file dialog: returning false is a cancel, and returning
        // true hands back the folder and name through the reference arguments.
        ProjectFileDialogOverride() = [&](const QString &, bool, int32_t, QString &folder,
                                          QString &name) {
            if (!c.choose)
                return false;
            folder = templates;
            name = QStringLiteral("Default New Project.vdf");
            return true;
        };
        w.MainMenuExecute(108);
        EXPECT_EQ(CurrentProjectFile(), c.projectAfter) << "chosen: " << c.choose;
        EXPECT_FLOAT_EQ(CurrentVersionInfo().FILEVERSION, c.choose ? 1.2f : 1.0f);
        ProjectDocument().setModified(false);
    }
}

namespace {

// The program state the File commands change, put back on every path.
struct SavedProgramState
{
    // Values are copied when the fixture is constructed, before SetUp changes them. The destructor
    // writes them back and also clears the project name and turns the own message box off,
    // whatever it was before.
    GlobalValues Globals_ = Globals();
    ProgramSettings Settings_ = Settings();
    ProjectFileDialogRunner Dialog = ProjectFileDialogOverride();
    ~SavedProgramState()
    {
        ProjectFileDialogOverride() = Dialog;
        Globals() = Globals_;
        Settings() = Settings_;
        CurrentProjectFile().clear();
        SetUseOwnMessageBox(false);
    }
};

// Gives the whole file, or an empty array when it cannot be opened, so a missing file compares as
// empty.
QByteArray Bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A main window over the shipped files, with the project "A.vdf" (a copy of the sample) in a
// work folder. The file dialog answers with `chosen` and records each call.
class FileCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GenerateShippedData(testsupport::sourcePath(QStringLiteral("data/projects")),
                                        m_generated.path())
                        .ok());
        const QString docs = m_generated.path() + "/documents/Tarvik Software/Kelvane 4.0";
        Globals().NewProjectTemplatesFolder = docs + "/New Project Templates";
        Globals().ProductAppDataFolder =
            m_generated.path() + "/appdata/Tarvik Software/Kelvane 4.0";
        m_sample = docs + "/Project Samples/Zazi Vorivavo colored wires.vdf";
        ASSERT_TRUE(QFile::copy(m_sample, Work("A.vdf")));
        BuildColorTable();
        SetUseOwnMessageBox(true);
        // Every dialog call is recorded as "save: " or "open: " plus its caption. It then answers
        // with the folder and name of `chosen`, or cancels while `chosen` is empty.
        ProjectFileDialogOverride() = [this](const QString &caption, bool save, int32_t,
                                             QString &folder, QString &name) {
            calls << (save ? "save: " : "open: ") + caption;
            if (chosen.isEmpty())
                return false;
            folder = QFileInfo(chosen).absolutePath();
            name = QFileInfo(chosen).fileName();
            return true;
        };
        // The window is built only after the dialog override and globals are in place. TearDown
        // destroys it before the fixture's other members.
        window = std::make_unique<frmMain>();
        window->BuildMenu();
        ProjectDocument().setModified(false);
    }
    void TearDown() override { window.reset(); }

    QString Work(const QString &name) const { return m_work.filePath(name); }
    // The sample with the version information value changed, saved in the work folder.
    QString SampleWith(const QString &name, const char *value, const QVariant &v)
    {
        // Opens the sample, sets one field of its VERSIONINFOPROPERTIES object and saves the copy
        // under `name` in the work folder. EXPECT lets the test continue if that fails.
        engine::Document d;
        EXPECT_TRUE(d.Open(m_sample).ok());
        SetXpropValue(GetMainPropertyObject(d, "VERSIONINFOPROPERTIES"), value, v);
        EXPECT_TRUE(d.Save(Work(name)).ok());
        return Work(name);
    }
    void OpenThroughCommand(const QString &path)
    {
        // `chosen` is cleared right after the open, so any later dialog in the test is cancelled.
        chosen = path;
        window->MainMenuExecute(109);
        chosen.clear();
    }

    testsupport::ScopedHome m_home;
    SavedProgramState m_saved;
    QTemporaryDir m_generated;
    QTemporaryDir m_work;
    QString m_sample;
    QString chosen;
    QStringList calls;
    std::unique_ptr<frmMain> window;
};

} // namespace

// Three files that cannot be opened are tried: the first half of the sample, the sample marked
// FILEVERSION 1.21, and a named pipe. Each is opened after A.vdf and must show one message with
// the expected title.
TEST_F(FileCommandsTest, FailedOpenForgetsTheOldNameSoSaveAsksInsteadOfOverwriting)
{
    const QByteArray sample = Bytes(m_sample);
    QFile truncated(Work("damaged.vdf"));
    ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
    truncated.write(sample.left(sample.size() / 2));
    truncated.close();
    SampleWith("newer.vdf", "FILEVERSION", 1.21);
    // mkfifo returns 0 on success. It creates a pipe rather than a regular file at pipe.vdf.
    ASSERT_EQ(mkfifo(QFile::encodeName(Work("pipe.vdf")).constData(), 0600), 0);

    struct Case
    {
        const char *File;
        const char *Title;
    };
    for (const Case &c :
         {Case{"damaged.vdf", "Error Loading File"}, Case{"newer.vdf", "Newer File Format"},
          Case{"pipe.vdf", "Error Loading File"}}) {
        SCOPED_TRACE(c.File);
        OpenThroughCommand(Work("A.vdf"));
        ASSERT_EQ(CurrentProjectFile(), QStringLiteral("A.vdf"));
        const QByteArray before = Bytes(Work("A.vdf"));
        {
            // The answerer is scoped to the bad open, so the later save command runs without it.
            MessageAnswerer answers;
            OpenThroughCommand(Work(QString::fromLatin1(c.File)));
            EXPECT_EQ(answers.Titles, QStringList{QString::fromLatin1(c.Title)});
        }
        // The default new project is open, without a name.
        EXPECT_EQ(CurrentProjectFile(), QString());
        EXPECT_GT(ProjectDocument().Figures().count(), 0);
        calls.clear();
        // With `chosen` already cleared, the save dialog appears and is cancelled. That is why
        // A.vdf keeps its bytes and only the "save: Save Project" call is recorded.
        window->MainMenuExecute(110);
        EXPECT_EQ(calls, QStringList{"save: Save Project"});
        EXPECT_EQ(Bytes(Work("A.vdf")), before);
    }
}

TEST_F(FileCommandsTest, ChangedProjectIsOfferedForSavingBeforeNewAndOpen)
{
    struct Case
    {
        int32_t Command;
        int Button; // 0 Yes, 1 No, 2 Cancel
        bool Saved;
        bool Replaced;
    };
    // Both commands, New (101) and Open (109), are run with each answer to the Save Changes
    // prompt. Yes saves and replaces, No replaces without saving, and Cancel keeps the project.
    const Case cases[] = {
        {101, 0, true, true}, {101, 1, false, true}, {101, 2, false, false},
        {109, 0, true, true}, {109, 1, false, true}, {109, 2, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Command << " button " << c.Button);
        // A fresh copy of the sample each time, so a save in one case cannot change the bytes seen
        // by the next.
        ASSERT_TRUE(QFile::remove(Work("A.vdf")));
        ASSERT_TRUE(QFile::copy(m_sample, Work("A.vdf")));
        OpenThroughCommand(Work("A.vdf"));
        ASSERT_EQ(CurrentProjectFile(), QStringLiteral("A.vdf"));
        // Adding any figure marks the document modified, which is what makes the prompt appear.
        ProjectDocument().AddFigure(std::make_unique<engine::LineFigure>());
        ASSERT_TRUE(ProjectDocument().modified());
        const QByteArray before = Bytes(Work("A.vdf"));
        MessageAnswerer answers({{"Save Changes", c.Button}});
        // Open (109) picks the sample through the dialog; New never asks for it.
        chosen = m_sample;
        calls.clear();
        window->MainMenuExecute(c.Command);
        chosen.clear();
        EXPECT_EQ(answers.Titles.value(0), QStringLiteral("Save Changes"));
        // A.vdf changes on disk only when Yes was answered.
        EXPECT_EQ(Bytes(Work("A.vdf")) != before, c.Saved);
        // A kept project still has its name; New leaves none, Open names the sample.
        const QString expected = !c.Replaced        ? QStringLiteral("A.vdf")
                                 : c.Command == 101 ? QString()
                                                    : QFileInfo(m_sample).fileName();
        EXPECT_EQ(CurrentProjectFile(), expected);
        EXPECT_EQ(calls.contains("open: Open Project"), c.Replaced && c.Command == 109);
        // Clears the modified flag so the next case's open raises no prompt.
        ProjectDocument().setModified(false);
    }
}

TEST_F(FileCommandsTest, EditLevelsShowTheDrawingAfterARealOpenAndAfterEachChange)
{
    // Level 0 hides the drawing; the display-only level 1 shows it as level 2 does.
    for (int32_t from : {0, 1, 2}) {
        // Opens a copy saved at each edit lock level. Level 0 must hide both VDPro1 and picVdPro,
        // while levels 1 and 2 show them.
        OpenThroughCommand(
            SampleWith(QStringLiteral("level%1.vdf").arg(from), "EDITLOCKLEVEL", from));
        ASSERT_EQ(CurrentVersionInfo().EDITLOCKLEVEL, from);
        // isVisibleTo checks visibility relative to the window, which is never shown on screen.
        EXPECT_EQ(window->VDPro1->isVisibleTo(window.get()), from != 0) << "opened at " << from;
        EXPECT_EQ(window->picVdPro->isVisibleTo(window.get()), from != 0) << "opened at " << from;
        for (int32_t to : {0, 1, 2}) {
            // The callback sets the new level and returns true, which accepts the change. All nine
            // from-to pairs are checked.
            ExecuteAccessLevelCommand(VersionInfoCommand::DisplayEditingOptions,
                                      [to](int32_t, int32_t &level) {
                                          level = to;
                                          return true;
                                      });
            EXPECT_EQ(window->VDPro1->isVisibleTo(window.get()), to != 0) << from << " -> " << to;
            EXPECT_EQ(window->picVdPro->isVisibleTo(window.get()), to != 0) << from << " -> " << to;
            // Back to the opened level for the next change.
            ExecuteAccessLevelCommand(VersionInfoCommand::DisplayEditingOptions,
                                      [from](int32_t, int32_t &level) {
                                          level = from;
                                          return true;
                                      });
        }
        ProjectDocument().setModified(false);
    }
}

TEST_F(FileCommandsTest, OpeningShowsTheScaleRatioInTheStatusPane)
{
    // The composition root fills this slot in the program.
    const testsupport::ScopedOverride hook(ProjectLifecycleSeam().ShowScaleRatioStatus,
                                           std::function<void()>(ShowScaleRatioStatus));
    ASSERT_TRUE(window->lblStatus[1]->text().isEmpty());
    const QString path = Work("scale.vdf");
    {
        engine::Document d;
        ASSERT_TRUE(d.Open(m_sample).ok());
        engine::Figure *info = GetMainPropertyObject(d, "PROJECTINFOPROPERTIES");
        ASSERT_NE(info, nullptr);
        // A SCALERATIO of {1, 96, 0} is expected to show as "Scale: 1:96" in status pane 1.
        SetXpropValue(info, "SCALERATIO", QVariant::fromValue(engine::Point3{1, 96, 0}));
        ASSERT_TRUE(d.Save(path).ok());
    }
    OpenThroughCommand(path);
    EXPECT_EQ(window->lblStatus[1]->text(), QStringLiteral("Scale: 1:96"));
}

TEST_F(FileCommandsTest, InsertASnippetKeepsTheLastSnippetName)
{
    OpenThroughCommand(Work("A.vdf"));
    LastInsertedSnippet() = QStringLiteral("Kitchen outlets.vds");
    // The file dialog is cancelled.
    testsupport::ScopedOverride<
        std::function<bool(const QString &, const QString &, bool, QString &, QString &)>>
        cancel{GraphicObjectFileOverride().ChooseFile,
               [](const QString &, const QString &, bool, QString &, QString &) { return false; }};
    // Command 138 with the file choice cancelled must leave the remembered snippet name as it was.
    window->MainMenuExecute(138);
    EXPECT_EQ(LastInsertedSnippet(), QStringLiteral("Kitchen outlets.vds"));
    // Cleared because the snippet name is shared with other tests.
    LastInsertedSnippet().clear();
}

TEST_F(FileCommandsTest, CutDeletesOnlyWhatWasCopied)
{
    OpenThroughCommand(Work("A.vdf"));
    engine::Document &doc = ProjectDocument();
    const int before = doc.Figures().count();
    // A selection the copy refuses (here: figures of the page and of the floor plan) stays.
    engine::Selection *working = doc.Selections().FindName(QStringLiteral("0"));
    ASSERT_NE(working, nullptr);
    for (const auto &f : doc.Figures())
        if (f->LayerName() != QStringLiteral("PROPERTIES"))
            working->AddItem(f.get());
    // The copy refuses with a message: close it and note its title.
    QStringList titles;
    QTimer closer;
    // Every 20 ms, while the command's modal message box is open, the timer records the box's
    // title and rejects it. This lets the command return.
    QObject::connect(&closer, &QTimer::timeout, &closer, [&titles] {
        if (auto *box = qobject_cast<frmMsgBox *>(QApplication::activeModalWidget())) {
            titles << box->windowTitle();
            box->reject();
        }
    });
    closer.start(20);
    window->MainMenuExecute(128);
    closer.stop();
    // Exactly one "Copying" message appears, and the figure count is unchanged, so the cut removed
    // nothing.
    EXPECT_EQ(titles, QStringList{QStringLiteral("Copying")});
    EXPECT_EQ(doc.Figures().count(), before);
}
