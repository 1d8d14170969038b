// Closing the main window: the figure under way is finished first, a changed project is saved
// or the close stopped as the answer and the save decide, and the settings are written.
#include "canvas/figureinprogress.h"
#include "core/colortable.h"
#include "core/globals.h"
#include "core/messagebox.h"
#include "core/pathroutines.h"
#include "core/registry.h"
#include "core/settings.h"
#include "datagen/shippeddata.h"
#include "document/projectdocument.h"
#include "document/projectfiles.h"
#include "mainwindow/frmmain.h"
#include "platform/engine/document.h"
#include "platform/helper/klvdll.h"
#include "platform/registry/settingsstore.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Tells AnswerDialogs how to treat the "Save Changes" box: Yes, No and Cancel click the button
// carrying that code, Closed rejects the box, and None (no question expected) falls through to the
// Cancel code if a question does appear.
enum class Answer {
    None, // no question expected
    Yes,
    No,
    Cancel,
    Closed // the box closed without a button
};
// How the save started by a Yes ends; the table test sets it up: Fails points the project folder
// at a folder never created, Cancelled leaves the project unnamed so the save opens a file dialog
// that the timer closes, and NotReached is for any answer but Yes.
enum class SaveEnd { NotReached, Succeeds, Fails, Cancelled };

// Each test gets a shown main window whose figures, questions and dialogs it drives; the two lists
// below collect what appeared during a close, and the window pointer tells whether the close went
// through.
class CloseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Globals().ScreenWidthPixels = 1280;
        Globals().ScreenHeightPixels = 1024;
        BuildColorTable();
        w = new frmMain;
        // The window deletes itself once a close is accepted, so the QPointer w turns null; the
        // tests read that to see whether the window really went.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->BuildMenu();
        w->resize(1280, 900);
        w->show();
        // Closing is only tried on a window that is really on screen; a timeout here fails the
        // setup.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    void TearDown() override
    {
        // Deleting through a null QPointer is a no-op, so this also holds after a test closed the
        // window; the flag, file name and message box choice are reset for the next test.
        delete w.data();
        ProjectDocument().setModified(false);
        CurrentProjectFile().clear();
        SetUseOwnMessageBox(false);
    }

    // Answers the save question and dismisses every other window that opens meanwhile (the
    // save's error message, its file dialog), recording their titles.
    void AnswerDialogs(Answer answer)
    {
        // The save question is modal and w->close() does not return until it is answered, so a
        // timer parented to the window polls every 20 ms and dies with it.
        auto *timer = new QTimer(w);
        QObject::connect(timer, &QTimer::timeout, timer, [this, answer] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            auto *box = qobject_cast<frmMsgBox *>(modal);
            // The save question is known by its title; its text is kept so tests can count the
            // questions and check the wording.
            if (box && box->windowTitle() == QStringLiteral("Save Changes")) {
                questions << box->Text1->text();
                const int32_t code = answer == Answer::Yes  ? MsgResult::Yes
                                     : answer == Answer::No ? MsgResult::No
                                                            : MsgResult::Cancel;
                // Closed is handled before any button search, so the box ends without a button
                // code.
                if (answer == Answer::Closed) {
                    box->reject();
                    return;
                }
                // The k-th code of the YesNoCancel group is taken to belong to the k-th button in
                // Command1; the loop is bounded by both sizes, and if no code matches nothing is
                // clicked and the box stays open.
                const MessageButtonGroup group = MessageButtonsForGroup(MsgFlags::YesNoCancel);
                for (int k = 0; k < group.Buttons.size() && k < box->Command1.size(); ++k)
                    if (group.Buttons[k].Code == code) {
                        QTest::mouseClick(box->Command1[k], Qt::LeftButton);
                        return;
                    }
                return;
            }
            // Any other modal window, such as the save's error message or its file dialog, is
            // recorded by title and closed; closing the file dialog is what cancels the save.
            others << modal->windowTitle();
            modal->close();
        });
        timer->start(20);
    }

    testsupport::ScopedHome home;
    QPointer<frmMain> w;
    // Texts of the save questions seen during a close.
    QStringList questions;
    // Titles of every other modal window the timer closed.
    QStringList others;

private:
    testsupport::ScopedOverride<GlobalValues> m_savedGlobals{Globals()};
    testsupport::ScopedOverride<ProgramSettings> m_savedSettings{Settings()};
};

// The finisher cannot be read back; no test starts with one, so each removes its own.
testsupport::ScopeExit RemoveFinisherAtEnd()
{
    return testsupport::ScopeExit([] { SetFigureInProgressFinisher({}); });
}

} // namespace

TEST_F(CloseTest, UnchangedProjectClosesWithoutAQuestionAndWritesTheSettings)
{
    bool finished = false;
    // Held in a local so the finisher is cleared when the test leaves, also after a failed
    // assertion returns early.
    const auto noFinisher = RemoveFinisherAtEnd();
    SetFigureInProgressFinisher([&] { finished = true; });
    AnswerDialogs(Answer::None);
    Settings().SnippetFolder = QStringLiteral("/kept/snippets");
    // Only the first and third divider values are checked below: 230 lands in VerticalDivider0 and
    // 260 in HorizontalDivider0.
    w->SetDividerPositions({230, 900, 260});
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(finished);
    EXPECT_TRUE(questions.isEmpty());
    // The deferred delete may not have run yet, so the window may still exist; it must at least be
    // hidden.
    EXPECT_FALSE(w && w->isVisible());
    // The registry must hold the changed snippet folder, showing that the settings were written on
    // closing.
    EXPECT_EQ(ReadRegistryValue("Settings", "Snippet Path"), QStringLiteral("/kept/snippets"));
    EXPECT_EQ(Settings().VerticalDivider0, 230);
    EXPECT_EQ(Settings().HorizontalDivider0, 260);
}

TEST_F(CloseTest, SettingsThatCannotBeWrittenAreReportedOnClosing)
{
    struct OverrideGuard
    {
        // Clears the settings path override on every way out of the test, including a failed
        // ASSERT.
        ~OverrideGuard() { SettingsStore::setFilePathOverride(QString()); }
    } guard;
    // A folder path that is a file: nothing can be written below it, also for root.
    const QString blocker = JoinPath(home.path(), QStringLiteral("blocker"));
    QFile block(blocker);
    ASSERT_TRUE(block.open(QIODevice::WriteOnly));
    block.close();
    SettingsStore::setFilePathOverride(JoinPath(blocker, QStringLiteral("Kelvane 4.0.ini")));
    AnswerDialogs(Answer::None);
    Settings().SnippetFolder = QStringLiteral("/lost/snippets");
    EXPECT_TRUE(w->close());
    // Exactly one other window is expected, the settings error, and no save question, since the
    // project is unchanged; the close still goes through.
    EXPECT_EQ(others, QStringList{QStringLiteral("Error Saving Settings")});
}

TEST_F(CloseTest, SavePromptDecidesWhetherTheWindowCloses)
{
    ProjectDocument().setModified(true);
    // Unless the flag set here is the one the close reads, every case below would close without a
    // question.
    ASSERT_TRUE(CanvasDocumentModified())
        << "the program must read the canvas document's modified flag";

    struct Case
    {
        Answer Reply;
        SaveEnd Save;
        bool Closes;
    };
    // The window closes only on Yes with a successful save, or on No; a failed or cancelled save,
    // Cancel, or closing the box keeps it open.
    const Case cases[] = {
        {Answer::Yes, SaveEnd::Succeeds, true},       {Answer::Yes, SaveEnd::Fails, false},
        {Answer::Yes, SaveEnd::Cancelled, false},     {Answer::No, SaveEnd::NotReached, true},
        {Answer::Cancel, SaveEnd::NotReached, false}, {Answer::Closed, SaveEnd::NotReached, false},
    };
    // A real project to save: the default new project from the shipped templates.
    const QString generated = JoinPath(home.path(), QStringLiteral("generated"));
    // Generates and seeds the shipped data so that LoadDefaultNewProject finds its templates under
    // the product folders set next.
    ASSERT_TRUE(
        GenerateShippedData(testsupport::sourcePath(QStringLiteral("data/projects")), generated)
            .ok());
    ASSERT_TRUE(SeedShippedData(generated).ok());
    const QString product =
        JoinPath(GETSPECIALFOLDERLOCATION(0x8005), QStringLiteral("Tarvik Software/Kelvane 4.0"));
    Globals().NewProjectTemplatesFolder =
        JoinPath(product, QStringLiteral("New Project Templates"));
    Globals().ProductDocumentsFolder = product;
    Globals().ProgramFilesFolder = JoinPath(product, QStringLiteral("Program Files"));
    LoadDefaultNewProject();
    const QString folder = JoinPath(home.path(), QStringLiteral("Jobs"));
    QDir().mkpath(folder);
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(n);
        // Runs the pending deferred delete from an accepted close so that w turns null and a fresh
        // window is made for this case.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!w) {
            w = new frmMain;
            w->setAttribute(Qt::WA_DeleteOnClose);
            w->show();
        }
        questions.clear();
        others.clear();
        // Set again on every pass, since a successful save in an earlier case may have cleared the
        // flag.
        ProjectDocument().setModified(true);
        // A distinct name per case (Close 1.vdf, Close 2.vdf, …) so the existence check sees only
        // this case's save.
        const QString name = QStringLiteral("Close %1.vdf").arg(++n);
        switch (c.Save) {
        case SaveEnd::Fails:
            Settings().ProjectFolder = JoinPath(home.path(), QStringLiteral("missing/folder"));
            CurrentProjectFile() = name;
            break;
        case SaveEnd::Cancelled:
            Settings().ProjectFolder = folder;
            CurrentProjectFile().clear(); // never saved: the save asks for a name
            break;
        default:
            Settings().ProjectFolder = folder;
            CurrentProjectFile() = name;
            break;
        }
        // The registry value is blanked and the snippet folder set to a value unique to this case,
        // so an equal registry value below can only come from this close writing the settings.
        WriteRegistryValue("Settings", "Snippet Path", QString());
        Settings().SnippetFolder = QStringLiteral("/written/%1").arg(n);
        AnswerDialogs(c.Reply);
        const bool closed = w->close();

        EXPECT_EQ(closed, c.Closes)
            << others.join(" | ").toStdString() << " modified " << CanvasDocumentModified()
            << " saved " << QDir(folder).entryList(QDir::Files).join(",").toStdString();
        // Every case, including Cancel and Closed, must ask exactly once.
        ASSERT_EQ(questions.size(), 1);
        EXPECT_EQ(questions[0].trimmed(),
                  QStringLiteral("The current drawing has been modified. Would you "
                                 "like to save the changes before exiting?"));
        // A file appears only for a successful save; No closes without saving.
        EXPECT_EQ(QFile::exists(JoinPath(folder, name)), c.Save == SaveEnd::Succeeds);
        if (c.Save == SaveEnd::Fails || c.Save == SaveEnd::Cancelled) {
            EXPECT_FALSE(others.isEmpty()) << "the save showed its message or dialog";
        }
        // Settings are written only when the window really goes.
        EXPECT_EQ(ReadRegistryValue("Settings", "Snippet Path") == Settings().SnippetFolder,
                  c.Closes);
        // Deletes the timers left by this case's AnswerDialogs, all but the window's own utility
        // timer, so an old timer cannot answer the next case's question with its old answer.
        if (w) {
            for (QTimer *t : w->findChildren<QTimer *>())
                if (t != w->timerUtility)
                    delete t;
        }
    }
}

TEST_F(CloseTest, FigureUnderWayIsFinishedBeforeTheQuestion)
{
    // The flag is toggled false, true, false: the assertion proves the close reads this flag, and
    // the final false leaves the finisher as the only thing that can make the drawing modified.
    ProjectDocument().setModified(false);
    // Finishing the figure is what changes the drawing; the question must see that change.
    const auto noFinisher = RemoveFinisherAtEnd();
    SetFigureInProgressFinisher([] { ProjectDocument().setModified(true); });
    ProjectDocument().setModified(false);
    ProjectDocument().setModified(true);
    ASSERT_TRUE(CanvasDocumentModified())
        << "the program must read the canvas document's modified flag";
    ProjectDocument().setModified(false);
    AnswerDialogs(Answer::No);
    EXPECT_TRUE(w->close());
    // One question only comes if the finisher ran before the modified flag was read; the No answer
    // then lets the window close.
    EXPECT_EQ(questions.size(), 1);
}
