// The properties panel in the running program on the sample project: the tree's choice shows
// its title and values, the lock levels grey what they forbid, and the panel hands the focus
// back to the canvas.
#include "composedprogram.h"
#include "core/propertiespanelinterface.h"
#include "document/versioninfo.h"
#include "properties/panelwidgets.h"
#include "properties/propertiespanel.h"

#include <QLabel>
#include <QPushButton>

using ComposedPanel = ComposedProgram;

// Each case picks a top node of the tree by its main category alone and checks the panel's title,
// the paper line of the page section, and that no shown sections overlap.
TEST_F(ComposedPanel, TheTreesChoiceShowsItsTitleAndPaper)
{
    ASSERT_NE(CurrentPropertiesPanel(), nullptr);
    PropertiesPanelWidgets *panel = CurrentPanelWidgets();
    ASSERT_NE(panel, nullptr);
    struct Case
    {
        int32_t main;
        const char *title;
    };
    for (const Case &c : {Case{2, "Document Properties"}, Case{1, "Floor Plan Properties"},
                          Case{4, "Estimate Properties"}}) {
        // The key sets only the main category, so the top node of that category is the one chosen;
        // a missing node stops the test here.
        ASSERT_NE(ChooseNode(ObjectKindKey{c.main, 0, 0, 0, {}}), nullptr);
        EXPECT_EQ(panel->lblPropertiesTitle->text(), QString::fromLatin1(c.title));
        QWidget *page = panel->section(PanelSection::PageInfo);
        ASSERT_TRUE(page->isVisible()) << c.title;
        // Label 5 of the page section must read the same paper size whichever of the three top
        // nodes is chosen.
        EXPECT_EQ(panel->lblPropertiesMainPageInfo[5]->text(), QStringLiteral("8.5 x 11 inches"));
        // No two shown sections share more than their one-pixel border.
        std::vector<QRect> shown;
        // Only direct, visible children of the container are compared, and a shared height of at
        // most one pixel lets neighbouring sections touch at their borders.
        for (QObject *child : panel->Container->children())
            if (auto *s = qobject_cast<QWidget *>(child); s && s->isVisible())
                shown.push_back(s->geometry());
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_LE(shown[i].intersected(shown[j]).height(), 1) << c.title;
    }
}

TEST_F(ComposedPanel, ALockedProjectGreysThePageButtons)
{
    PropertiesPanelWidgets *panel = CurrentPanelWidgets();
    // Choosing main category 3 before any lock is set makes the enabled page count button the
    // baseline.
    ASSERT_NE(ChooseNode(ObjectKindKey{3, 0, 0, 0, {}}), nullptr);
    EXPECT_TRUE(panel->ctcmdSetPageCount->isEnabled());
    // The lock levels are changed before node 2 is chosen, so the disabled state is checked on a
    // panel shown after the change.
    CurrentVersionInfo().EDITLOCKLEVEL = 1;
    CurrentVersionInfo().PRINTLOCKLEVEL = 0;
    ASSERT_NE(ChooseNode(ObjectKindKey{2, 0, 0, 0, {}}), nullptr);
    EXPECT_FALSE(panel->ctcmdSetPageCount->isEnabled());
    EXPECT_FALSE(panel->lblPageCount[0]->isEnabled());
    EXPECT_FALSE(panel->ctcmdPropertiesMainPageInfo->isEnabled());
}

TEST_F(ComposedPanel, ClickingThePanelLeavesTheFocusOnTheCanvas)
{
    PropertiesPanelWidgets *panel = CurrentPanelWidgets();
    ASSERT_NE(ChooseNode(ObjectKindKey{2, 0, 0, 0, {}}), nullptr);
    window->activateWindow();
    Canvas()->setFocus();
    // The title picture, the page section and the bare container each take a click in turn, and
    // after each one the canvas must still hold the focus.
    for (QWidget *w :
         {panel->picPropertiesTitle, panel->section(PanelSection::PageInfo), panel->Container}) {
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
        // Asking for mouse focus directly, as a click would, checks that the panel passes it back
        // to the canvas rather than keeping it.
        w->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), Canvas()) << w->objectName().toStdString();
    }
}
