// The main toolbar: every button clicked with the mouse runs through the command handler's
// gate, the cursor pair is remembered, the update button blinks and opens its page only after
// a yes, and the tab bar selects by caption.
#include "core/colortable.h"
#include "core/registry.h"
#include "core/settings.h"
#include "core/updatecheck.h"
#include "document/projectdocument.h"
#include "document/projectfiletestutil.h"
#include "document/versioninfo.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/projectstate.h"
#include "mainwindow/toolbar.h"
#include "mainwindow/windowsetup.h"
#include "platform/engine/figure.h"
#include "platform/engine/selection.h"
#include "platform/engine/view.h"
#include "support/testsupport.h"
#include "support/urlcatcher.h"

#include <QAction>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// Each test builds a fresh window, shows it, and gives it its menu and secondary toolbar.
// Settings, version information and the update button state are put back afterwards. The clean-up
// empties the project and disables the document commands again.
class MainToolbar : public ::testing::Test
{
protected:
    testsupport::ScopedHome home;
    testsupport::ScopedOverride<ProgramSettings> settings{Settings()};
    testsupport::ScopedOverride<VersionInfo> version{CurrentVersionInfo()};
    testsupport::ScopedOverride<UpdateButtonState> button{UpdateButton(), UpdateButtonState{}};
    testsupport::ScopeExit clear{[] {
        ProjectDocument().New();
        EnableDocumentCommands(false);
    }};
    std::unique_ptr<frmMain> w;
    std::vector<int32_t> ran;

    void SetUp() override
    {
        w = std::make_unique<frmMain>();
        w->BuildMenu();
        BuildSecondaryWindowToolbar();
        // Commands that get past the gate are recorded in ran instead of being run.
        w->SetCommandBranchRunner([this](int32_t id) { ran.push_back(id); });
        w->resize(1200, 800);
        w->show();
        // Mouse clicks need an exposed window. The toolbar then gets the full 1200-pixel width
        // before its buttons are looked up.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        w->ctToolBar1->setGeometry(0, 0, 1200, 40);
        ProjectDocument().New();
        // Lock levels are set for every test so that the commands the gate allows do not depend on
        // the installed version.
        CurrentVersionInfo().EDITLOCKLEVEL = 2;
        CurrentVersionInfo().PRINTLOCKLEVEL = 1;
        CurrentVersionInfo().EXPORTLOCKLEVEL = -1;
    }
    // Clicks the widget that shows the action at this toolbar position. A position without a
    // widget fails the test.
    void Click(int32_t position)
    {
        QWidget *b = w->ctToolBar1->widgetForAction(w->ToolbarButton[size_t(position)]);
        ASSERT_NE(b, nullptr) << position;
        QTest::mouseClick(b, Qt::LeftButton);
    }
};

TEST_F(MainToolbar, ButtonsRunTheirCommandsThroughTheGate)
{
    // Every table entry must have its action, the table's tooltip, the table's visibility, and a
    // picture whenever it is shown.
    for (const ToolbarButtonDefinition &d : ToolbarButtonTable()) {
        QAction *a = w->ToolbarButton[size_t(d.Position)];
        ASSERT_NE(a, nullptr) << d.Position;
        if (d.Position != 35) { // the update button's tip follows its state
            EXPECT_EQ(a->toolTip(), QString::fromUtf8(d.ToolTip));
        }
        EXPECT_EQ(a->isVisible(), d.Shown) << d.Position;
        if (d.Shown) {
            EXPECT_FALSE(a->icon().isNull()) << d.Position;
        }
    }
    // Zoom Previous has a picture of its own, not the one of Undo.
    const QImage undo = QIcon(QStringLiteral(":/icons/edit-undo.svg")).pixmap(20, 20).toImage();
    ASSERT_FALSE(undo.isNull());
    // Positions 4 and 22 are the two checked against Undo's picture.
    for (int32_t position : {4, 22})
        EXPECT_NE(w->ToolbarButton[size_t(position)]->icon().pixmap(20, 20).toImage(), undo)
            << position;
    // A project is open and a figure selected: the command buttons run their commands; Paste
    // (nothing copied) is refused by the gate even when its button is forced on.
    auto f = engine::CreateFigure(engine::ObjectKind::Line);
    // A line on the floor plan, put in selection "0", gives the commands that need a selected
    // figure something to act on.
    f->setLayerName(QStringLiteral("FLOORPLAN"));
    f->setLabel(QStringLiteral("1,0,-1"));
    ProjectDocument()
        .Selections()
        .Add(QStringLiteral("0"))
        ->AddItem(ProjectDocument().AddFigure(std::move(f)));
    EnableDocumentCommands(true);
    // Button 9 stays disabled with nothing copied, while button 7 is enabled.
    EXPECT_FALSE(w->ToolbarButton[9]->isEnabled());
    EXPECT_TRUE(w->ToolbarButton[7]->isEnabled());
    // Every action is forced on, so that only the gate decides what runs. The commands run in the
    // table's order of shown buttons that have a command, and the refused Paste is missing from
    // the list.
    for (QAction *a : w->ToolbarButton)
        if (a)
            a->setEnabled(true);
    for (const ToolbarButtonDefinition &d : ToolbarButtonTable())
        if (d.Command != 0 && d.Shown)
            Click(d.Position);
    EXPECT_EQ(ran, (std::vector<int32_t>{108, 109, 110, 128, 129, 131, 118, 240, 241}));

    // The gate: a disabled menu entry runs nothing even when its button is pressed.
    ran.clear();
    // Disabling menu entry 128 makes button 7, which runs 128, do nothing, although the button
    // itself is still enabled.
    w->commandbarMainMenu->SetEnabled(128, false);
    Click(7);
    EXPECT_TRUE(ran.empty());
    // With no project, the buttons that need one are disabled.
    EnableDocumentCommands(false);
    EXPECT_FALSE(w->ToolbarButton[7]->isEnabled());
    // Button 2 does not need a project, so it stays enabled.
    EXPECT_TRUE(w->ToolbarButton[2]->isEnabled());
}

TEST_F(MainToolbar, CursorPairIsRemembered)
{
    EnableDocumentCommands(true);
    // Buttons 26 and 27 form a pair with one checked at a time. The choice goes to the registry's
    // Cursor Size: 1 for the large crosshair, 0 for the small one.
    Click(26);
    EXPECT_EQ(w->VDPro1->CrosshairSize(), engine::DrawingView::LargeCrosshair);
    EXPECT_TRUE(w->ToolbarButton[26]->isChecked());
    EXPECT_FALSE(w->ToolbarButton[27]->isChecked());
    EXPECT_EQ(ReadRegistryValue("Settings", "Cursor Size", "x"), QStringLiteral("1"));
    Click(27);
    EXPECT_FALSE(w->ToolbarButton[26]->isChecked());
    EXPECT_TRUE(w->ToolbarButton[27]->isChecked());
    EXPECT_EQ(ReadRegistryValue("Settings", "Cursor Size", "x"), QStringLiteral("0"));
    EXPECT_EQ(w->VDPro1->CrosshairSize(), engine::DrawingView::SmallCrosshair);
}

TEST_F(MainToolbar, UpdateButtonBlinksAndAsksBeforeOpening)
{
    BuildColorTable();
    // State 1 with an address starts the blink: a 750 ms timer, image 37, and menu entry 264
    // captioned from the button state.
    SetUpdateButtonState(1, QStringLiteral("https://example.org/get"));
    EXPECT_TRUE(w->timerUpdates->isActive());
    EXPECT_EQ(w->timerUpdates->interval(), 750);
    EXPECT_EQ(w->ToolbarButton[35]->property("image").toInt(), 37);
    EXPECT_EQ(w->commandbarMainMenu->FindEntry(264)->Caption, UpdateButton().MenuCaption);
    // Each step swaps the image between 37 and 36 and shortens the interval by 50 ms, from 750 to
    // 700. Within the 41 steps taken the timer stops, and image 37 is left showing.
    UpdateButtonBlinkStep();
    EXPECT_EQ(w->ToolbarButton[35]->property("image").toInt(), 36);
    EXPECT_EQ(w->timerUpdates->interval(), 700);
    for (int i = 0; i < 40; ++i)
        UpdateButtonBlinkStep();
    EXPECT_FALSE(w->timerUpdates->isActive());
    EXPECT_EQ(w->ToolbarButton[35]->property("image").toInt(), 37);

    // Opened https addresses are caught into Opened instead of reaching the desktop.
    testsupport::UrlCatcher desktop(QStringLiteral("https"));
    const QList<QUrl> &opened = desktop.Opened;
    // Restores the own-message-box setting after the test, whatever the answerers set it to.
    const testsupport::ScopeExit ownBoxAfter(
        [was = UseOwnMessageBox()] { SetUseOwnMessageBox(was); });
    {
        // Answer 1 declines. The question shows the address, and nothing opens.
        MessageAnswerer answers({{"Program Update", 1}}); // No
        Click(35);
        ASSERT_EQ(answers.Titles.size(), 1);
        EXPECT_TRUE(answers.Texts[0].contains("https://example.org/get"));
    }
    EXPECT_TRUE(opened.empty());
    {
        // Answer 0 accepts, and the button's address opens exactly once.
        MessageAnswerer answers({{"Program Update", 0}}); // Yes
        Click(35);
    }
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl("https://example.org/get"));

    // No address set: the manual check says so, nothing opens.
    SetUpdateButtonState(0, QString());
    Settings().UpdateInformationAddress.clear();
    {
        MessageAnswerer answers;
        Click(35);
        ASSERT_EQ(answers.Texts.size(), 1);
        EXPECT_TRUE(answers.Texts[0].contains("No update server"))
            << answers.Texts[0].toStdString();
    }
    // Still only the one address opened earlier.
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(MainToolbar, TabsSelectByCaption)
{
    // The second window opens on its Properties tab.
    EXPECT_EQ(GetSecondWindowTabCaption(), QStringLiteral("Properties"));
    // Captions match ignoring case and surrounding blanks. Choosing tab 2 shows the smart blocks
    // pane and hides the properties pane.
    SelectSecondWindowTab(QStringLiteral("  smart blocks "));
    EXPECT_EQ(w->SecondWindowTabToolBar->currentIndex(), 2);
    EXPECT_TRUE(w->picSmartBlocksLibrary->isVisibleTo(w.get()));
    EXPECT_FALSE(w->picProperties->isVisibleTo(w.get()));
    // An unknown caption leaves the current tab as it was.
    SelectSecondWindowTab(QStringLiteral("Nothing"));
    EXPECT_EQ(GetSecondWindowTabCaption(), QStringLiteral("Smart Blocks"));
    // A mouse click on tab 1 changes the tab just as selecting it by caption does.
    QTest::mouseClick(w->SecondWindowTabToolBar, Qt::LeftButton, {},
                      w->SecondWindowTabToolBar->tabRect(1).center());
    EXPECT_EQ(GetSecondWindowTabCaption(), QStringLiteral("Graphic Objects"));
}

} // namespace
