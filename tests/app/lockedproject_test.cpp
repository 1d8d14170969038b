// The sample saved for display only and without export, behind a display/edit password, and
// opened again as the person it was sent to opens it: the Edit and Export menus stay off
// whatever happens until the password and the level open the Edit menu, and nothing but a
// change marks the project modified.
#include "composedprogram.h"
#include "document/accesslevels.h"
#include "document/frmpassword.h"
#include "document/lockpasswords.h"
#include "document/projectfiles.h"
#include "document/versioninfo.h"
#include "support/messageanswerer.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

// Each test starts from the sample saved with edit lock level 1, export lock level 0 and a hashed
// password in slot 2, then loaded again from disk, so every check sees the locks as the file gives
// them.
class LockedProject : public ComposedProgram
{
protected:
    void SetUp() override
    {
        // Cleared before the base SetUp so modal windows stay up for the tests' own timers and
        // answerers; the locked-commands step turns it on only while its commands run.
        dismissModals = false;
        ComposedProgram::SetUp();
        // A fatal failure inside the base SetUp returns only from that call, so this check stops
        // the rest from running on a half-built program.
        if (HasFatalFailure())
            return;
        window->resize(1600, 1000);
        window->activateWindow();
        // The fixed size and the active window give the simulated mouse and key events a focused
        // window to land in.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        folder = JoinPath(home.path(), QStringLiteral("projects"));
        QDir().mkpath(folder);
        VersionInfo &v = CurrentVersionInfo();
        v.EDITLOCKLEVEL = 1;
        v.EXPORTLOCKLEVEL = 0;
        // Only the edit level and one password slot are set; EnterThePassword types EDIT, the text
        // hashed here.
        v.LockPassword[2] = HashLockPassword(QStringLiteral("EDIT"));
        QString name = QStringLiteral("Locked.vdf");
        ASSERT_TRUE(SaveProjectFile(false, folder, name, false, false).ok());
        Reopen();
    }
    void Reopen()
    {
        QString openFolder = folder, openName = QStringLiteral("Locked.vdf");
        // Loading replaces the project in memory with the saved one; the level check shows the
        // lock came back from the file.
        ASSERT_TRUE(LoadFileProcedure(false, openFolder, openName, false, false).ok());
        QApplication::processEvents();
        ASSERT_EQ(CurrentVersionInfo().EDITLOCKLEVEL, 1);
    }
    // Whether the menu at index 2, which these tests treat as the Edit menu, is enabled.
    bool EditMenuOn() const { return window->MenuOf(2)->menuAction()->isEnabled(); }
    bool ExportMenuOn() const
    {
        return window->MenuOf(VersionInfoCommand::ExportMenu)->menuAction()->isEnabled();
    }
    // The first figure whose Label starts with 1,4,2, or null when the document holds none.
    static engine::Figure *FirstSymbol()
    {
        for (const auto &f : ProjectDocument().Figures())
            if (f->Label().startsWith(QLatin1String("1,4,2,")))
                return f.get();
        return nullptr;
    }
    // The centre of that symbol's bounding box, so any move of the symbol shows up as a changed
    // point.
    static QPointF FirstSymbolPlace()
    {
        const engine::Figure *symbol = FirstSymbol();
        return symbol ? symbol->GetBoundingBox().center() : QPointF();
    }
    // A symbol of the sample, clicked (and dragged a little) as a user would.
    void ClickAndDragASymbol()
    {
        engine::Figure *symbol = FirstSymbol();
        ASSERT_NE(symbol, nullptr);
        const QRectF box = symbol->GetBoundingBox();
        // Brings the box into view before its pixel is computed, so the press lands on the symbol.
        Show(box);
        const QPoint at = Pixel(box.center());
        // Moving there first gives the canvas the hover that comes before a real press.
        QTest::mouseMove(Canvas(), at);
        QTest::mousePress(Canvas(), Qt::LeftButton, {}, at);
        QTest::mouseMove(Canvas(), at + QPoint(12, 8));
        QTest::mouseRelease(Canvas(), Qt::LeftButton, {}, at + QPoint(12, 8));
        QApplication::processEvents();
    }
    // Command 188 with the password typed into its dialog.
    void EnterThePassword(const QString &typed)
    {
        // The dialog runs modally inside MainMenuExecute, so the answer is queued beforehand: 50
        // ms later it types into the first field and clicks the first button, or does nothing if
        // no password dialog is active.
        QTimer::singleShot(50, [typed] {
            auto *dialog = qobject_cast<frmPassword *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            QTest::keyClicks(dialog->txtPassword[0], typed);
            QTest::mouseClick(dialog->cmdButton[0], Qt::LeftButton);
        });
        window->MainMenuExecute(VersionInfoCommand::FirstPasswordCommand + 1);
        QApplication::processEvents();
    }

    QString folder;
};

TEST_F(LockedProject, DisplayOnlyKeepsTheEditMenuOffUntilThePasswordOpensIt)
{
    EXPECT_FALSE(EditMenuOn());
    EXPECT_FALSE(window->MenuAction(VersionInfoCommand::InsertSmartBlock)->isEnabled());
    EXPECT_FALSE(ExportMenuOn());

    // A press and drag on a symbol neither moves it nor lets the menu on.
    ClickAndDragASymbol();
    EXPECT_FALSE(EditMenuOn());

    // A Save As that fails.
    {
        // Collects the titles of the messages shown in this block; the failed save must raise
        // exactly one.
        MessageAnswerer answers;
        // The file dialog answers with a folder that does not exist, so the Save As fails.
        testsupport::ScopedOverride<ProjectFileDialogRunner> dialog(
            ProjectFileDialogOverride(),
            [&](const QString &, bool, int32_t, QString &f, QString &n) {
                f = JoinPath(home.path(), QStringLiteral("no such folder"));
                n = QStringLiteral("Copy.vdf");
                return true;
            });
        window->MainMenuExecute(CommandId::SaveProjectAs);
        QApplication::processEvents();
        EXPECT_EQ(answers.Titles, QStringList{QStringLiteral("Error Saving File")});
    }
    EXPECT_FALSE(EditMenuOn());

    // Opened again.
    Reopen();
    EXPECT_FALSE(EditMenuOn());
    EXPECT_FALSE(ExportMenuOn());

    // The password, then the level, open it.
    EnterThePassword(QStringLiteral("EDIT"));
    ASSERT_TRUE(window->MenuAction(VersionInfoCommand::DisplayEditingOptions)->isEnabled());
    // The callback answers the access-level prompt with level 2 and confirms it.
    ExecuteAccessLevelCommand(VersionInfoCommand::DisplayEditingOptions, [](int32_t, int32_t &l) {
        l = 2;
        return true;
    });
    QApplication::processEvents();
    EXPECT_TRUE(EditMenuOn());
    EXPECT_TRUE(window->MenuAction(VersionInfoCommand::InsertSmartBlock)->isEnabled());
}

TEST_F(LockedProject, OnlyAChangeMarksTheProjectModified)
{
    ASSERT_FALSE(ProjectDocument().modified());
    struct Step
    {
        const char *what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"selecting", [this] { ClickAndDragASymbol(); }},
        {"choosing nodes",
         [this] {
             for (const ObjectKindKey &key :
                  {ObjectKindKey{3, 0, 0, 0, {}}, ObjectKindKey{1, 4, 0, 0, {}},
                   ObjectKindKey{1, 4, 0, 0, QStringLiteral("Kitchen")},
                   ObjectKindKey{1, 1, 0, 0, {}}})
                 ChooseNode(key);
         }},
        {"selecting all and the locked keys",
         [this] {
             // Select All reaches the sample's wires; the keys that would edit the selection
             // are refused, and letting it go curves the wires back as they were.
             const QPointF before = FirstSymbolPlace();
             // Each key is followed by event processing and a 30 ms wait, so handling queued by
             // the key also runs before the next one.
             for (const auto &[key, mods] :
                  {std::pair{Qt::Key_A, Qt::KeyboardModifiers(Qt::ControlModifier)},
                   std::pair{Qt::Key_Delete, Qt::KeyboardModifiers()},
                   std::pair{Qt::Key_X, Qt::KeyboardModifiers(Qt::ControlModifier)},
                   std::pair{Qt::Key_V, Qt::KeyboardModifiers(Qt::ControlModifier)},
                   std::pair{Qt::Key_Z, Qt::KeyboardModifiers(Qt::ControlModifier)},
                   std::pair{Qt::Key_Left, Qt::KeyboardModifiers()},
                   std::pair{Qt::Key_R, Qt::KeyboardModifiers()},
                   std::pair{Qt::Key_Escape, Qt::KeyboardModifiers()}}) {
                 QTest::keyClick(Canvas(), key, mods);
                 QApplication::processEvents();
                 QTest::qWait(30);
             }
             EXPECT_EQ(FirstSymbolPlace(), before) << "nothing moved";
         }},
        {"locked commands",
         [this] {
             // The owner window (its lock is open) is closed as it opens.
             MessageAnswerer answers;
             // On only while these commands run, so any window they open is closed; off again so
             // the password steps' timers can answer their dialog.
             dismissModals = true;
             for (int32_t id :
                  {CommandId::Cut, CommandId::Delete, CommandId::Undo,
                   VersionInfoCommand::DisplayEditingOptions, VersionInfoCommand::OwnerInformation})
                 window->MainMenuExecute(id);
             QApplication::processEvents();
             dismissModals = false;
         }},
        {"a wrong password",
         [this] {
             // Catches the message the refused password raises, so no box is left waiting.
             MessageAnswerer answers;
             EnterThePassword(QStringLiteral("WRONG"));
         }},
        {"the password", [this] { EnterThePassword(QStringLiteral("EDIT")); }},
        {"saving a template",
         [this] {
             testsupport::ScopedOverride<ProjectFileDialogRunner> dialog(
                 ProjectFileDialogOverride(),
                 [&](const QString &, bool, int32_t, QString &f, QString &n) {
                     f = folder;
                     n = QStringLiteral("Locked Template.vdf");
                     return true;
                 });
             window->MainMenuExecute(CommandId::SaveAsTemplate);
             QApplication::processEvents();
             // The template must reach the disk, and saving it still may not mark the project
             // modified.
             ASSERT_TRUE(
                 QFileInfo::exists(JoinPath(folder, QStringLiteral("Locked Template.vdf"))));
         }},
    };
    // After each step the project must still read unmodified, and the flag is cleared again so a
    // change in one step is not blamed on the next.
    for (const Step &step : steps) {
        step.act();
        EXPECT_FALSE(ProjectDocument().modified()) << "after " << step.what;
        ProjectDocument().setModified(false);
    }
}

} // namespace
