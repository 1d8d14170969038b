// The Ruler Options section under real clicks and keys: lock, tick marks, the floor-plan tick
// entry and the page alignment lists.
#include "core/messagebox.h"
#include "core/propertiespanelinterface.h"
#include "core/registry.h"
#include "core/textroutines.h"
#include "plan/rulersection.h"
#include "platform/engine/figures.h"
#include "rulertestutil.h"
#include "support/fakemainwindow.h"
#include "support/messageanswerer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class RulerSectionTest : public RulerTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so the section is created against a prepared project. The
        // panel is shown so that isVisible checks on its widgets are meaningful.
        RulerTest::SetUp();
        m_panel = std::make_unique<QWidget>();
        m_section = CreateRulerSection(m_panel.get());
        m_panel->resize(400, 500);
        m_panel->show();
    }
    void TearDown() override
    {
        // The section's widgets are destroyed before the base fixture's teardown runs.
        m_panel.reset();
        RulerTest::TearDown();
    }
    // The section for the selected ruler, as the panel fills it.
    void Show(int32_t ruler)
    {
        // Building, selecting and showing the ruler comes first, so that filling the section finds
        // a selected, visible ruler.
        BuildBoth();
        SelectRuler(ruler);
        SetVisibleRuler(ruler, false);
        ShowRulerOptionsForSelection(0, 0);
    }
    // A click on the box itself (a wide check box takes clicks on its box and caption only).
    static void Click(QCheckBox *box)
    {
        // The click lands 8 pixels from the left edge, halfway down the box.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    }
    static engine::Figure *Outline(int32_t ruler)
    {
        // The block is assumed to exist. Callers build the rulers through Show first.
        engine::Block *b = ProjectDocument().Blocks().FindName("RULER_" + QString::number(ruler));
        return b->Figures().item(0);
    }
    // Each enable call pushes a value, so size() counts the calls and back() holds the latest
    // state.
    std::vector<bool> Rotation, SizeButtons;
    testsupport::FakeMainWindow m_window;
    // A panel that notes what the section enables in it.
    struct Panel : PropertiesPanelInterface
    {
        Panel(std::vector<bool> *r, std::vector<bool> *s) : rotation(r), sizeButtons(s) {}
        std::vector<bool> *rotation, *sizeButtons;
        void SetRotationAndPositionEnabled(bool on) override { rotation->push_back(on); }
        void SetSizeButtonsEnabled(bool on) override { sizeButtons->push_back(on); }
    } m_panelRecorder{&Rotation, &SizeButtons};
    ScopedPropertiesPanel m_panelGuard{&m_panelRecorder};
    std::unique_ptr<QWidget> m_panel;
    RulerSection *m_section = nullptr;
    bool Button33() const
    {
        // A button id the window never recorded counts as unchecked.
        const auto it = m_window.ButtonChecked.find(33);
        return it != m_window.ButtonChecked.end() && it->second;
    }
};

TEST_F(RulerSectionTest, SetterFillsThePageRulerSection)
{
    Show(0);
    EXPECT_TRUE(m_section->isVisible());
    EXPECT_TRUE(Button33());
    // The page tick list has five entries, and the page ruler's default "1/16 Inch" is the
    // selected one.
    EXPECT_EQ(m_section->ctcomboPropertiesPageRulerTicIncrement->count(), 5);
    EXPECT_EQ(m_section->ctcomboPropertiesPageRulerTicIncrement->currentText(), "1/16 Inch");
    EXPECT_FALSE(m_section->txtPropertiesFloorPlanRulerTicIncrement->isVisible());
    EXPECT_TRUE(m_section->ctchkRulerDisplayGrid->isChecked());
    EXPECT_TRUE(m_section->ctchkRulerAutoSize->isChecked());
    EXPECT_FALSE(m_section->ctchkRulerLocked->isChecked());
    // A tick of 0.25 selects "1/4 Inch"; one matching no entry the first.
    SetRulerOptionsSection(1, 1, 0, 1, 0, 1, "0.25", true);
    EXPECT_EQ(m_section->ctcomboPropertiesPageRulerTicIncrement->currentText(), "1/4 Inch");
    SetRulerOptionsSection(1, 1, 0, 1, 0, 1, "0.3", true);
    EXPECT_EQ(m_section->ctcomboPropertiesPageRulerTicIncrement->currentText(), "1/16 Inch");
    // A state below 0 hides its box.
    SetRulerOptionsSection(1, -1, 0, 1, 0, 1, "0.25", true);
    EXPECT_FALSE(m_section->ctchkRulerDisplayGrid->isVisible());
    // Passing all zeros returns 0, hides the section and unchecks button 33.
    EXPECT_EQ(SetRulerOptionsSection(0, 0, 0, 0, 0, 0, "", true), 0);
    EXPECT_FALSE(m_section->isVisible());
    EXPECT_FALSE(Button33());
}

TEST_F(RulerSectionTest, LockDisablesRotationAndPositionWithoutRedraw)
{
    Show(0);
    // The lock field (field 2) is read before the click, to show it starts at "0".
    const QString before = GetDelimitedField(RulerInserts()[0]->url(), 2, ",");
    const engine::Figure *insert = RulerInserts()[0];
    Click(m_section->ctchkRulerLocked);
    EXPECT_EQ(before, "0");
    EXPECT_EQ(GetRulerSetting(0, 2).toInt(), 1);
    // The single call disables rotation and position. Locking only records the setting, so the
    // insert pointer is unchanged and the ruler is not rebuilt.
    ASSERT_EQ(Rotation.size(), 1u);
    EXPECT_FALSE(Rotation.back());
    EXPECT_EQ(RulerInserts()[0].get(), insert); // not rebuilt
    Click(m_section->ctchkRulerLocked);
    EXPECT_TRUE(Rotation.back());
    // Toggling the lock twice leaves the project unmodified.
    EXPECT_FALSE(ProjectDocument().modified());
}

TEST_F(RulerSectionTest, TickMarksOffDisablesSolidBackgroundAndHidesTheStrip)
{
    Show(1);
    Click(m_section->ctchkRulerSolidBackground);
    EXPECT_TRUE(Outline(1)->isDrawn());
    Click(m_section->ctchkRulerShowTicMarks);
    // With tick marks off, the solid background box is disabled but keeps its check. The outline
    // figure in RULER_1 stops being drawn.
    EXPECT_FALSE(m_section->ctchkRulerSolidBackground->isEnabled());
    EXPECT_TRUE(m_section->ctchkRulerSolidBackground->isChecked());
    EXPECT_FALSE(Outline(1)->isDrawn());
    // Turning tick marks off rebuilds the ruler, yet it stays selected and shown.
    EXPECT_EQ(GetSelectedRulerIndex(), 1); // rebuilt, still selected
    EXPECT_TRUE(IsRulerVisible(1));
    Click(m_section->ctchkRulerAutoSize);
    ASSERT_FALSE(SizeButtons.empty());
    // Turning auto size off enables the size buttons.
    EXPECT_TRUE(SizeButtons.back());
    EXPECT_FALSE(ProjectDocument().modified());
}

TEST_F(RulerSectionTest, FloorPlanTickEntryKeysAndMinimum)
{
    // The inch system is set at a scale of 1:48 before the floor-plan ruler is shown.
    SetScale(0, 1, 48);
    Show(1);
    QLineEdit *box = m_section->txtPropertiesFloorPlanRulerTicIncrement;
    QPushButton *set = m_section->ctcmdPropertiesFloorPlanTicIncrementSet;
    const QString shown = box->text();
    EXPECT_FALSE(shown.isEmpty());
    // Set stays disabled until the entry's text changes.
    EXPECT_FALSE(set->isEnabled());

    // Esc puts back the text the entry had when it got the focus.
    box->setFocus();
    QFocusEvent focusIn(QEvent::FocusIn);
    QApplication::sendEvent(box, &focusIn); // offscreen windows may not take the focus
    QTest::keyClicks(box, "9");
    // Typing any character enables Set.
    EXPECT_TRUE(set->isEnabled());
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(box->text(), shown);
    EXPECT_FALSE(set->isEnabled());

    // Enter applies a new tick.
    box->clear();
    QTest::keyClicks(box, "2 Feet");
    QTest::keyClick(box, Qt::Key_Return);
    // Return applies the entry to field 10 and disables Set again. The ruler stays selected
    // afterwards.
    EXPECT_EQ(GetDelimitedField(RulerInserts()[1]->url(), 10, ","), "2 Feet");
    EXPECT_FALSE(set->isEnabled());
    EXPECT_EQ(GetSelectedRulerIndex(), 1);

    // Below the minimum in inches: replaced by the minimum after the message.
    {
        MessageAnswerer answers;
        box->clear();
        QTest::keyClicks(box, "0.1");
        QTest::mouseClick(set, Qt::LeftButton);
        ASSERT_EQ(answers.Titles, QStringList{"Value Too Small"});
        EXPECT_TRUE(answers.Texts[0].startsWith("The smallest value allowed is "));
    }
    // The 0.1 entry shows one "Value Too Small" message, after which 0.25 is stored. The entry is
    // refilled with the stored text.
    EXPECT_NEAR(GetRulerSetting(1, 15).toDouble(), 0.25, 1e-6);
    EXPECT_EQ(box->text(), GetDelimitedField(RulerInserts()[1]->url(), 10, ","));

    // In the metric system a value below the minimum is refused.
    SetScale(1, 1, 100);
    Show(1);
    const QString metricBefore = RulerInserts()[1]->url();
    {
        MessageAnswerer answers;
        box->clear();
        QTest::keyClicks(box, "1 mm");
        QTest::mouseClick(set, Qt::LeftButton);
        EXPECT_EQ(answers.Titles, QStringList{"Value Too Small"});
    }
    EXPECT_EQ(RulerInserts()[1]->url(), metricBefore);
}

TEST_F(RulerSectionTest, PageListsKeepRowAndColumnPerCategory)
{
    // Letter paper, portrait, three columns by two rows, so the row list has two entries.
    SetPaper(8.5, 11, 1, 3, 2);
    // A stored row of 5 does not fit two rows, so the list falls back to "1". The stored column 3
    // is valid and is kept.
    WriteRegistryValue("Page Ruler 1", "Page Align Row", "5"); // outside the grid
    WriteRegistryValue("Page Ruler 1", "Page Align Column", "3");
    Show(0);
    EXPECT_EQ(m_section->ctcomboPropertiesRulerPage[0]->count(), 2);
    EXPECT_EQ(m_section->ctcomboPropertiesRulerPage[0]->currentText(), "1");
    EXPECT_EQ(m_section->ctcomboPropertiesRulerPage[1]->currentText(), "3");
    // Choosing the second row writes "2" only under category 1's key. Category 2's key stays
    // empty.
    m_section->ctcomboPropertiesRulerPage[0]->setCurrentIndex(1);
    EXPECT_EQ(ReadRegistryValue("Page Ruler 1", "Page Align Row"), "2");
    EXPECT_EQ(ReadRegistryValue("Page Ruler 2", "Page Align Row"), "");
    // Align with the page edge: row 2, column 3 of 2 x 3, page 6's lower-left corner.
    QTest::mouseClick(m_section->ctcmdPropertiesRulerAlign[0], Qt::LeftButton);
    EXPECT_EQ(RulerInserts()[0]->GetMember("InsertionPoint").toPointF(), QPointF(17, -11));
    // Another category keeps its own choice.
    DocumentPageInfo()[2] = DocumentPageInfo()[1];
    CurrentTreeSelection().Category = 2;
    Show(0);
    EXPECT_EQ(m_section->ctcomboPropertiesRulerPage[0]->currentText(), "1");
}

TEST_F(RulerSectionTest, PageTickListRebuildsThePageRuler)
{
    Show(0);
    // Choosing the third entry, "1/4 Inch", writes field 10 and rebuilds the grid.
    m_section->ctcomboPropertiesPageRulerTicIncrement->setCurrentIndex(2); // 1/4 Inch
    EXPECT_EQ(GetDelimitedField(RulerInserts()[0]->url(), 10, ","), "1/4 Inch");
    // 0 to 11 and 0 to 8.5 by a quarter inch.
    EXPECT_EQ(ProjectDocument().Blocks().FindName("RULERGRID_0")->Figures().count(), 45 + 35);
    EXPECT_EQ(GetSelectedRulerIndex(), 0);
    EXPECT_FALSE(ProjectDocument().modified());
}

TEST_F(RulerSectionTest, HandlersDoNothingWithoutASelectedRuler)
{
    Show(0);
    // Emptying the working set leaves no selected ruler, so the handlers below must change
    // nothing.
    Working().RemoveAll();
    Click(m_section->ctchkRulerLocked);
    EXPECT_EQ(GetRulerSetting(0, 2).toInt(), 0);
    EXPECT_TRUE(Rotation.empty());
    const QPointF before = RulerInserts()[0]->GetMember("InsertionPoint").toPointF();
    // A rotation is set first, so any alignment that did run would have something to reset.
    RulerInserts()[0]->SetMember("Rotation", 1.0);
    QTest::mouseClick(m_section->ctcmdPropertiesRulerAlign[0], Qt::LeftButton);
    EXPECT_EQ(RulerInserts()[0]->GetMember("InsertionPoint").toPointF(), before);
}

} // namespace
