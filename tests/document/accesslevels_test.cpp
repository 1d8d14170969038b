// Tests of the access levels, the password captions and guarded commands, and the password and
// level command flows.
#include "core/colortable.h"
#include "core/globals.h"
#include "core/settings.h"
#include "document/accesslevels.h"
#include "document/lockpasswords.h"
#include "document/projectdocument.h"
#include "support/fakemainwindow.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Only the three lock levels are set. Every other field keeps its default.
VersionInfo Levels(int32_t edit, int32_t print, int32_t exportLevel)
{
    VersionInfo r;
    r.EDITLOCKLEVEL = edit;
    r.PRINTLOCKLEVEL = print;
    r.EXPORTLOCKLEVEL = exportLevel;
    return r;
}

// The password dialog as a user would answer it: `typed` in box 0 (enter, new, or old), `next`
// the new password of a change; a wrong old password keeps OK disabled, so the user cancels.
PasswordDialogRunner Answer(const QString &typed, const QString &next, bool cancel,
                            std::vector<int32_t> *modes = nullptr)
{
    // The runner stands in for the password dialog and records every mode it is opened with. Mode
    // 1 reports whether the typed text matches. Mode 2 returns the typed text as the new password,
    // and mode 3 returns the next text. New passwords are trimmed and upper-cased.
    return [=](int32_t mode, const QString &match) {
        if (modes)
            modes->push_back(mode);
        PasswordDialogResult r;
        if (cancel)
            return r;
        // A wrong old password returns the result untouched, exactly as a cancel does, because
        // Canceled is only cleared after this point.
        if (mode == 3 && !LockPasswordMatches(match, typed))
            return r;
        r.Canceled = false;
        if (mode == 1)
            r.PasswordCorrect = LockPasswordMatches(match, typed);
        else
            r.NewPassword = mode == 2 ? typed.trimmed().toUpper() : next.trimmed().toUpper();
        return r;
    };
}

class AccessLevelWindowTest : public ::testing::Test
{
protected:
    // The screen size and the colour table are set before each test. Clearing the modified flag on
    // both sides keeps one test's changes out of the next.
    void SetUp() override
    {
        Globals().ScreenWidthPixels = 1280;
        Globals().ScreenHeightPixels = 1024;
        BuildColorTable();
        ProjectDocument().setModified(false);
    }
    void TearDown() override { ProjectDocument().setModified(false); }
    bool Enabled(int32_t id) const { return w.Enabled(id); }
    QString Caption(int32_t id) const { return w.Caption(id); }
    bool Hidden(MainWindowPane pane) const { return !w.PaneVisible(pane); }

    testsupport::ScopedHome home;
    testsupport::ScopedOverride<GlobalValues> m_globals{Globals()};
    testsupport::ScopedOverride<ProgramSettings> m_settings{Settings()};
    testsupport::ScopedOverride<VersionInfo> m_record{CurrentVersionInfo()};
    testsupport::ScopedOverride<VersionInfoState> m_state{VersionInfoGlobals()};
    testsupport::FakeMainWindow w;
};

} // namespace

// Edit level 2, or any unlisted edit level, turns editing on and clear off. Level 1 swaps those
// two. Level 0 also turns drawing and print off. Export -1 leaves all three export kinds on, 0
// turns all three off, and other values switch pdf and image separately, as the rows show.
TEST(AccessLevels, EachLevelSwitchesWhatItGuards)
{
    struct Case
    {
        int32_t Edit, Print, Export;
        AccessLevelStates Expected;
    };
    //                         drawing edit  clear  print  export pdf    image
    const Case cases[] = {
        {2, 1, -1, {true, true, false, true, true, true, true}},
        {7, 1, -1, {true, true, false, true, true, true, true}}, // any other edit level
        {1, 1, -1, {true, false, true, true, true, true, true}},
        {0, 0, -1, {false, false, true, false, true, true, true}},
        {2, 5, 0, {true, true, false, true, false, false, false}},
        {2, 1, 512, {true, true, false, true, true, true, false}},
        {2, 1, 1, {true, true, false, true, true, false, true}},
        {2, 1, 64 | 512, {true, true, false, true, true, true, true}},
        {2, 1, 128 | 256, {true, true, false, true, true, false, false}}, // bits without a type
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetAccessLevelStates(Levels(c.Edit, c.Print, c.Export)), c.Expected)
            << c.Edit << " " << c.Print << " " << c.Export;
}

TEST_F(AccessLevelWindowTest, ApplyingLevelsSwitchesTheMainWindow)
{
    // Edit level 1 keeps the panes shown. Print level 0 and export 512 switch off the ids checked
    // below.
    ApplyAccessLevels(Levels(1, 0, 512));
    EXPECT_FALSE(Hidden(MainWindowPane::ProjectTree));
    EXPECT_FALSE(Hidden(MainWindowPane::CanvasContainer));
    EXPECT_FALSE(Enabled(2));
    EXPECT_FALSE(Enabled(144));
    EXPECT_FALSE(Enabled(118));
    EXPECT_TRUE(Enabled(113));
    EXPECT_TRUE(Enabled(114));
    EXPECT_FALSE(Enabled(117));

    // Edit level 0 hides the project tree, the canvas and the properties pane.
    ApplyAccessLevels(Levels(0, 1, 0));
    EXPECT_TRUE(Hidden(MainWindowPane::ProjectTree));
    EXPECT_TRUE(Hidden(MainWindowPane::CanvasContainer));
    EXPECT_TRUE(Hidden(MainWindowPane::Properties));
    EXPECT_TRUE(Enabled(118));
    EXPECT_FALSE(Enabled(113));
    // The entries under the closed popup keep what the level before set.
    EXPECT_TRUE(Enabled(114));
    EXPECT_FALSE(Enabled(117));

    // Going back to edit level 2 shows the panes again and enables every id the earlier levels
    // switched off.
    ApplyAccessLevels(Levels(2, 1, -1));
    EXPECT_FALSE(Hidden(MainWindowPane::ProjectTree));
    EXPECT_FALSE(Hidden(MainWindowPane::Properties));
    for (int32_t id : {2, 144, 118, 113, 114, 117})
        EXPECT_TRUE(Enabled(id)) << id;
}

TEST_F(AccessLevelWindowTest, TheEndOfADragNeverTurnsTheEditMenuOnAboveTheLevel)
{
    // Holding the edit menu off always disables it, and the allowed check agrees. Releasing the
    // hold turns it back on only where the level allows, which is level 2.
    for (const auto &[level, on] : {std::pair{1, false}, std::pair{0, false}, std::pair{2, true}}) {
        CurrentVersionInfo() = Levels(level, 1, -1);
        ApplyAccessLevels(CurrentVersionInfo());
        HoldEditMenuOff(true);
        EXPECT_FALSE(Enabled(2)) << level;
        EXPECT_FALSE(EditMenuAllowed(CurrentVersionInfo())) << level;
        HoldEditMenuOff(false);
        EXPECT_EQ(Enabled(2), on) << level;
        EXPECT_EQ(EditMenuAllowed(CurrentVersionInfo()), on) << level;
    }
}

TEST_F(AccessLevelWindowTest, CaptionsAndGuardedCommandsFollowThePasswords)
{
    VersionInfo &r = CurrentVersionInfo();
    r = Levels(2, 1, -1);
    r.LockPassword[1] = QStringLiteral("   "); // blanks only: not set
    // Captions depend on the password state. An unset or blank-only password reads "Set". A set
    // password that has not been entered reads "Enter", and an entered one reads "Change".
    r.LockPassword[2] = HashLockPassword(QStringLiteral("EDIT"));
    r.LockPassword[4] = HashLockPassword(QStringLiteral("EXP"));
    VersionInfoGlobals().PasswordEntered = {false, true, false, false, true};
    SetLockPasswordMenus(r);
    EnableOwnerInfoMenus(r);
    EXPECT_EQ(Caption(187), QStringLiteral("Set Owner Information Password..."));
    EXPECT_EQ(Caption(188), QStringLiteral("Enter Display/Edit Password..."));
    EXPECT_EQ(Caption(189), QStringLiteral("Set Printing Password..."));
    EXPECT_EQ(Caption(190), QStringLiteral("Change Exporting Password..."));
    // A guarded command is enabled when its password is unset or entered. So 184 stays off,
    // because its password is set but not entered.
    EXPECT_TRUE(Enabled(180));
    EXPECT_FALSE(Enabled(184));
    EXPECT_TRUE(Enabled(185));
    EXPECT_TRUE(Enabled(186));
}

TEST_F(AccessLevelWindowTest, PasswordCommandFlows)
{
    // The stored value is the hash of "RIGHT". Typed text matches it only after trimming and
    // upper-casing.
    const QString stored = HashLockPassword(QStringLiteral("RIGHT"));
    enum Given { NotSet, SetNotEntered, SetEntered };
    struct Case
    {
        const char *Name;
        Given State;
        QString Typed, Next;
        bool Cancel;
        int32_t Mode;        // the dialog mode the flow opened
        const char *Matches; // a password the stored value matches afterwards, "" none
        bool Entered;
        bool Modified;
        const char *Caption;
    };
    // A blank new password stores nothing and leaves the document unmodified. Entering a password
    // never marks the document modified. A wrong old password during a change keeps the old one
    // and its entered state.
    const Case cases[] = {
        {"set", NotSet, "new1", "", false, 2, "NEW1", true, true, "Change"},
        {"set empty", NotSet, "  ", "", false, 2, "", false, false, "Set"},
        {"set cancelled", NotSet, "new1", "", true, 2, "", false, false, "Set"},
        {"enter correct", SetNotEntered, " right", "", false, 1, "RIGHT", true, false, "Change"},
        {"enter wrong", SetNotEntered, "wrong", "", false, 1, "RIGHT", false, false, "Enter"},
        {"enter cancelled", SetNotEntered, "right", "", true, 1, "RIGHT", false, false, "Enter"},
        {"change correct", SetEntered, "RIGHT", "other", false, 3, "OTHER", true, true, "Change"},
        {"change wrong old", SetEntered, "WRONG", "other", false, 3, "RIGHT", true, false,
         "Change"},
        {"change cancelled", SetEntered, "RIGHT", "other", true, 3, "RIGHT", true, false, "Change"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        VersionInfo &r = CurrentVersionInfo();
        r = Levels(2, 1, -1);
        r.LockPassword[3] = c.State == NotSet ? QString() : stored;
        VersionInfoGlobals().PasswordEntered.fill(false);
        VersionInfoGlobals().PasswordEntered[3] = c.State == SetEntered;
        SetLockPasswordMenus(r);
        EnableOwnerInfoMenus(r);
        ProjectDocument().setModified(false);

        std::vector<int32_t> modes;
        // Command 189 guards password slot 3. Exactly one dialog must open: mode 2 when no
        // password is set, 1 when set but not entered, and 3 when already entered.
        ExecuteLockPasswordCommand(189, Answer(c.Typed, c.Next, c.Cancel, &modes));
        ASSERT_EQ(modes, std::vector<int32_t>{c.Mode});
        const QString now = CurrentVersionInfo().LockPassword[3];
        // An empty expectation means the slot must end up unset, not merely different.
        if (*c.Matches) {
            EXPECT_TRUE(IsLockPasswordHash(now));
            EXPECT_TRUE(LockPasswordMatches(now, QString::fromLatin1(c.Matches)));
        } else {
            EXPECT_FALSE(IsLockPasswordSet(now));
        }
        EXPECT_EQ(VersionInfoGlobals().PasswordEntered[3], c.Entered);
        EXPECT_EQ(ProjectDocument().modified(), c.Modified);
        EXPECT_TRUE(Caption(189).startsWith(QString::fromLatin1(c.Caption)))
            << Caption(189).toStdString();
        EXPECT_EQ(Enabled(185), c.State == NotSet || c.Entered);
    }
}

TEST_F(AccessLevelWindowTest, LevelCommandsReplaceTheLevelAndApplyIt)
{
    CurrentVersionInfo() = Levels(2, 1, -1);
    int32_t shownSetup = 0, shownLevel = 0;
    // Command 186 opens setup 4 with the current export level. Accepting stores the new level,
    // marks the document modified, and applies the level at once, so 117 turns off.
    ExecuteAccessLevelCommand(186, [&](int32_t setup, int32_t &level) {
        shownSetup = setup;
        shownLevel = level;
        level = 512;
        return true;
    });
    EXPECT_EQ(shownSetup, 4);
    EXPECT_EQ(shownLevel, -1);
    EXPECT_EQ(CurrentVersionInfo().EXPORTLOCKLEVEL, 512);
    EXPECT_TRUE(ProjectDocument().modified());
    EXPECT_FALSE(Enabled(117));

    ProjectDocument().setModified(false);
    // A cancelled level dialog changes neither the level nor the modified flag, even though it
    // wrote into level.
    ExecuteAccessLevelCommand(184, [](int32_t, int32_t &level) {
        level = 0;
        return false; // cancelled
    });
    EXPECT_EQ(CurrentVersionInfo().EDITLOCKLEVEL, 2);
    EXPECT_FALSE(ProjectDocument().modified());

    // Command 185 uses setup 3 and replaces the print level. Level 0 then turns 118 off.
    ExecuteAccessLevelCommand(185, [](int32_t setup, int32_t &level) {
        EXPECT_EQ(setup, 3);
        level = 0;
        return true;
    });
    EXPECT_EQ(CurrentVersionInfo().PRINTLOCKLEVEL, 0);
    EXPECT_FALSE(Enabled(118));
    EXPECT_TRUE(ProjectDocument().modified());
}
