// The Options menu: check marks from the values, the partial-inch entries with decimal-feet
// formats, Auto Rotate and Auto Space, a cancelled circuit ID font dialog, the project marked
// changed by a measurement change, the active tool's panel kept through one, and the options
// kept after a restart.
#include "canvas/drawingtools.h"
#include "core/registry.h"
#include "core/settings.h"
#include "document/projectdocument.h"
#include "document/projectinfo.h"
#include "document/versioninfo.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/options.h"
#include "mainwindow/projectstate.h"
#include "plan/frmcircuitidproperties.h"
#include "properties/drawingtoolproperties.h"
#include "properties/panelwidgets.h"
#include "properties/propertiespanel.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Project info and settings are held per test. clear is declared before w, so it runs after the
// window is destroyed, leaving a new document with document commands off.
class OptionsMenu : public ::testing::Test
{
protected:
    testsupport::ScopedHome home;
    testsupport::ScopedOverride<ProgramSettings> settings{Settings()};
    testsupport::ScopedOverride<ProjectInfo> info{CurrentProjectInfo()};
    testsupport::ScopeExit clear{[] {
        ProjectDocument().New();
        EnableDocumentCommands(false);
    }};
    frmMain w;

    // BuildMenu creates the entries that E() and MainMenuExecute look up; a new project with
    // document commands enabled gives every test the same document.
    void SetUp() override
    {
        w.BuildMenu();
        ProjectDocument().New();
        EnableDocumentCommands(true);
    }
    // FindEntry's result is dereferenced directly, so only ids present in the built menu may be
    // passed.
    const MenuEntry &E(int32_t id) { return *w.commandbarMainMenu->FindEntry(id); }
};

TEST_F(OptionsMenu, UsFormatsAndPartialInches)
{
    // Ids 196 to 208 choose display formats 0 to 12. Formats 3, 4, 5 and 8 are decimal feet and
    // disable the partial-inch entries 209 and 210; for example, 199 stores 3 and disables both.
    for (int32_t id = 196; id <= 208; ++id) {
        // Clearing modified before each command shows that the change itself marks the project.
        ProjectDocument().setModified(false);
        w.MainMenuExecute(id);
        const int32_t format = id - 196;
        const bool decimalFeet = format == 3 || format == 4 || format == 5 || format == 8;
        EXPECT_EQ(CurrentProjectInfo().DISPLAYFORMAT[0], format);
        EXPECT_EQ(E(209).Enabled, !decimalFeet) << id;
        EXPECT_EQ(E(210).Enabled, !decimalFeet) << id;
        for (int32_t other = 196; other <= 208; ++other)
            EXPECT_EQ(E(other).Checked, other == id) << id << " " << other;
        // The project holds the format, so the save question must cover the change.
        EXPECT_TRUE(ProjectDocument().modified()) << id;
    }
    // 193 sets MEASUREMENTSCALE to 1 and moves the check mark from 192.
    w.MainMenuExecute(193);
    EXPECT_EQ(CurrentProjectInfo().MEASUREMENTSCALE, 1);
    EXPECT_TRUE(E(193).Checked);
    EXPECT_FALSE(E(192).Checked);
    w.MainMenuExecute(214);
    EXPECT_TRUE(E(214).Checked);
    EXPECT_FALSE(E(212).Checked);
    // The last format chosen was 208 (format 12, not decimal feet), so 210 is enabled and sets
    // DISPLAYFORMATFRACTION.
    w.MainMenuExecute(210);
    EXPECT_EQ(CurrentProjectInfo().DISPLAYFORMATFRACTION, 1);
}

// Turning Auto Rotate (217) off also turns Auto Space (218) off and disables it; turning 217 on
// again only re-enables 218.
TEST_F(OptionsMenu, AutoRotateCouplesAutoSpace)
{
    Settings().AutoRotateObjectsToWall = true;
    Settings().AutoSpaceObjectsFromWall = true;
    // Check marks are set from the settings first, so 218 starts checked.
    SetProgramOptionChecks();
    EXPECT_TRUE(E(218).Checked);
    w.MainMenuExecute(217);
    EXPECT_FALSE(Settings().AutoRotateObjectsToWall);
    EXPECT_FALSE(Settings().AutoSpaceObjectsFromWall);
    EXPECT_FALSE(E(218).Enabled);
    EXPECT_FALSE(E(218).Checked);
    w.MainMenuExecute(218); // disabled: the gate refuses it
    EXPECT_FALSE(Settings().AutoSpaceObjectsFromWall);
    w.MainMenuExecute(217);
    EXPECT_TRUE(E(217).Checked);
    EXPECT_TRUE(E(218).Enabled);
    EXPECT_FALSE(E(218).Checked); // on again, but Auto Space stays off
}

TEST_F(OptionsMenu, CancelledCircuitIdFontChangesNothing)
{
    CircuitIdTextSettings before = Settings().CircuitIdTextDefaults;
    before.FontName = QStringLiteral("Arial");
    before.Italic = 0;
    Settings().CircuitIdTextDefaults = before;
    // Ticks Italic in the circuit ID font dialog, then presses the button (0 OK, 1 Cancel).
    const auto answerWith = [](int button) {
        QTimer::singleShot(0, [button] {
            auto *d = qobject_cast<frmCircuitIDProperties *>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            QTest::mouseClick(d->ctchkFontOptions[1], Qt::LeftButton);
            QTest::mouseClick(d->Command1[button], Qt::LeftButton);
        });
    };
    // Cancelling after ticking Italic must leave the defaults exactly as before, while OK keeps
    // the tick.
    answerWith(1);
    w.MainMenuExecute(224);
    EXPECT_EQ(Settings().CircuitIdTextDefaults, before);
    answerWith(0);
    w.MainMenuExecute(224);
    EXPECT_EQ(Settings().CircuitIdTextDefaults.Italic, 1);
}

// Four options are toggled and saved; then the settings are replaced with defaults and loaded
// again, so the checked values can only come from the saved file. The options that started off are
// on after the load, and ShowDrawingToolTips goes from 0 to 2. Check marks follow once
// SetOptionsMenu and SetProgramOptionChecks run.
TEST_F(OptionsMenu, ProgramOptionsAreKeptAfterARestart)
{
    Settings().LoadLastProject = false;
    Settings().CheckForUpdatesOnStartUp = false;
    Settings().ShowDrawingToolTips = 0;
    w.MainMenuExecute(221);
    w.MainMenuExecute(235);
    w.MainMenuExecute(234);
    w.MainMenuExecute(219);
    const ProgramSettings changed = Settings();
    ASSERT_TRUE(SaveSettings().ok());
    Settings() = ProgramSettings{};
    LoadSettings();
    EXPECT_EQ(Settings().LoadLastProject, changed.LoadLastProject);
    EXPECT_TRUE(Settings().LoadLastProject);
    EXPECT_TRUE(Settings().CheckForUpdatesOnStartUp);
    EXPECT_EQ(Settings().ShowDrawingToolTips, 2);
    EXPECT_EQ(Settings().AutoSnapWallToWall, changed.AutoSnapWallToWall);
    SetOptionsMenu();
    SetProgramOptionChecks();
    EXPECT_TRUE(E(234).Checked);
    EXPECT_TRUE(E(221).Checked);
    EXPECT_TRUE(E(235).Checked);
}

} // namespace

namespace {

// A Line tool's properties panel is set up, then a display format (197) and the measurement scale
// (193, 192) change. After each change the title must still start with New Line, and the panel
// record must stay "1,1".
TEST_F(OptionsMenu, ANewMeasurementDisplayKeepsTheActiveToolsPanel)
{
    testsupport::ScopedOverride<DrawingToolState> tool{ActiveDrawingTool()};
    testsupport::ScopedOverride<QString> record{PropertiesPanelRecord()};
    ActiveDrawingTool().toolCode = LineTool;
    ActiveDrawingTool().interactType = 1;
    SetupDrawingToolProperties(LineTool, ActiveDrawingTool());
    ASSERT_TRUE(PropertiesTitle().startsWith(QStringLiteral("New Line")));
    PropertiesPanelWidgets *panel = CurrentPanelWidgets();
    ASSERT_NE(panel, nullptr);
    for (int32_t id : {197, 193, 192}) {
        w.MainMenuExecute(id);
        EXPECT_TRUE(PropertiesTitle().startsWith(QStringLiteral("New Line")))
            << id << ": " << PropertiesTitle().toStdString();
        // isVisibleTo checks the section against the panel taken before the changes, relative to
        // its container, since this fixture never shows the window.
        EXPECT_TRUE(panel->section(PanelSection::LineWidth)->isVisibleTo(panel->Container)) << id;
        EXPECT_EQ(PropertiesPanelRecord(), QStringLiteral("1,1")) << id;
    }
}

} // namespace
