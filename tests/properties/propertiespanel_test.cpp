// The properties panel's frame and sections: stacking, the section protocol, the rebuild's
// skip rule and scroll position, and what the label, rotation, scale and page sections show,
// on a panel made offscreen.
#include "core/colortable.h"
#include "core/propertiespanelinterface.h"
#include "core/settings.h"
#include "document/pageinfo.h"
#include "document/projectinfo.h"
#include "document/versioninfo.h"
#include "properties/drawingtoolproperties.h"
#include "properties/panelstack.h"
#include "properties/panelwidgets.h"
#include "properties/propertiespanel.h"
#include "properties/sectionsetters.h"
#include "properties/selectionproperties.h"
#include "support/testsupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <gtest/gtest.h>
#include <memory>

using testsupport::ScopedOverride;

// Checks the properties panel in two layers: free helpers for stacking, scrolling, title colour
// entries, tags and the main button's tip, then a fixture that builds a panel inside a 280 by 600
// frame and drives the section setters, the rebuild entry points and the scroll bar. Each setter
// takes a code and a place and returns the bottom it left. The tests read captions, enabled
// states, heights and tags back through the panel's widget members. The page, version, project and
// seam values the panel reads are held in ScopedOverride members of the fixture for the length of
// each test.
TEST(PanelStack, SectionsOverlapByOnePixelFromTheTop)
{
    // Each top is the previous bottom less one, so neighbours share a border row: -1 + 37 = 36,
    // then 36 - 1 = 35 and 35 + 88 = 123, then 122 and 122 + 140 = 262.
    const std::vector<StackedSection> placed = StackSectionHeights({37, 88, 140});
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[0].Top, -1);
    EXPECT_EQ(placed[1].Top, 35);
    EXPECT_EQ(placed[2].Top, 122);
    EXPECT_EQ(placed[0].Bottom, 36);
    EXPECT_EQ(placed[1].Bottom, 123);
    EXPECT_EQ(placed[2].Bottom, 262);
    // A layout of steps stacks the same way and ends at the last bottom.
    std::vector<int32_t> tops;
    PanelLayout layout;
    for (int32_t h : {37, 88, 140})
        layout.push_back([&tops, h](int32_t top) {
            tops.push_back(top);
            return top + h;
        });
    // The layout hands each step the previous step's result as its top and returns the last step's
    // result; an empty layout returns 0.
    EXPECT_EQ(StackPanelLayout(layout), 262);
    EXPECT_EQ(tops, (std::vector<int32_t>{-1, 35, 122}));
    EXPECT_EQ(StackPanelLayout({}), 0);
    // The container is three pixels shorter than the stack, 262 to 259, and 2 giving 0 shows the
    // result stops at zero rather than going negative.
    EXPECT_EQ(PanelContainerHeight(262), 259);
    EXPECT_EQ(PanelContainerHeight(2), 0);
}

TEST(PanelStack, ScrollingTitleColoursAndTags)
{
    // Exactly as tall as the room under the tool bar needs no scrolling.
    EXPECT_FALSE(PropertiesNeedScrolling(476, 500, 24));
    // One pixel over the 476 left by a 500-pixel frame less the 24-pixel tool bar turns scrolling
    // on.
    EXPECT_TRUE(PropertiesNeedScrolling(477, 500, 24));
    // The maximum is the overflow, 600 - 476 = 124, and a huge height is capped at 32767, the
    // largest signed 16-bit value.
    EXPECT_EQ(PropertiesScrollMaximum(600, 500, 24), 124);
    EXPECT_EQ(PropertiesScrollMaximum(100000, 500, 24), 32767);
    // The expected palette entries for three of the four flag pairs; the pair (false, true) is not
    // checked.
    EXPECT_EQ(PanelTitleColorEntry(false, false), 14);
    EXPECT_EQ(PanelTitleColorEntry(true, false), 26);
    EXPECT_EQ(PanelTitleColorEntry(true, true), 13);
    // A positive value gets a leading space where a minus sign would stand; a negative one has
    // none.
    EXPECT_EQ(SectionTagText(1002), QStringLiteral(" 1002"));
    EXPECT_EQ(SectionTagText(-1), QStringLiteral("-1"));
    // The reset list holds 34 sections, starting with page info and ending with the ruler options.
    EXPECT_EQ(PanelSectionsInResetOrder().size(), 34u);
    EXPECT_EQ(PanelSectionsInResetOrder().front().Section, PanelSection::PageInfo);
    EXPECT_EQ(PanelSectionsInResetOrder().back().Section, PanelSection::RulerOptions);
}

TEST(PanelStack, MainPropertiesButtonTip)
{
    struct Case
    {
        int32_t main, sub, number, selected;
        bool namedParent;
        const char *tip;
        bool keep;
    };
    // When keep comes back true the tip is not compared; otherwise only the first four
    // space-separated words of the expected text must match the start of the tip.
    const Case cases[] = {
        {1, 4, 3, 2, false, "Go To Main The Properties For This Circuit", false},
        {1, 4, 3, 0, false, "Go To The Main Power Properties", false},
        {2, 0, 0, 1, false, "Go To The Main Document Properties", false},
        {1, 0, 0, 0, true, "", true},
        {1, 0, 0, 0, false, "", false},
        {1, 1, 0, 0, true, "Go To The Main Floor Plan Properties", false},
    };
    for (const Case &c : cases) {
        // Starts false so a call that leaves keep alone reads as not keeping.
        bool keep = false;
        const QString tip =
            MainPropertiesButtonTip(c.main, c.sub, c.number, c.selected, c.namedParent, keep);
        EXPECT_EQ(keep, c.keep) << c.tip;
        if (!keep) {
            EXPECT_TRUE(tip.startsWith(QString::fromUtf8(c.tip).section(QLatin1Char(' '), 0, 3)))
                << tip.toStdString() << " / " << c.tip;
        }
    }
}

// Builds one panel per test inside a visible 280 by 600 frame and clears the panel record after
// building and again after each test.
class PanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = std::make_unique<QWidget>();
        frame->resize(280, 600);
        // The panel lives under the frame, so resetting frame is what destroys it, as the
        // registration test shows.
        panel = CreatePropertiesPanel(frame.get());
        frame->show();
        PropertiesPanelRecord().clear();
    }
    void TearDown() override
    {
        // The frame and its panel go first; the overrides are undone later, when the members are
        // destroyed.
        frame.reset();
        PropertiesPanelRecord().clear();
    }
    QWidget *Section(PanelSection s) const { return panel->section(s); }
    // isVisibleTo asks whether the section would show inside the container, whatever the frame's
    // own state.
    bool Shown(PanelSection s) const { return Section(s)->isVisibleTo(panel->Container); }

    // Declared before frame, so each override is constructed before SetUp builds the panel and
    // destroyed after frame.
    ScopedOverride<QString> record{PropertiesPanelRecord()};
    ScopedOverride<PageInfoSet> pages{DocumentPageInfo()};
    ScopedOverride<VersionInfo> version{CurrentVersionInfo()};
    ScopedOverride<ProjectInfo> project{CurrentProjectInfo()};
    ScopedOverride<PropertiesPanelSlots> hooks{PropertiesPanelSeam()};
    std::unique_ptr<QWidget> frame;
    // Owned through the frame; valid only while frame still holds it.
    PropertiesPanelWidgets *panel = nullptr;
};

TEST_F(PanelTest, ThePanelRegistersItselfWhileItLives)
{
    // Creating the panel makes it current; destroying its frame clears both lookups.
    EXPECT_NE(CurrentPropertiesPanel(), nullptr);
    frame.reset();
    EXPECT_EQ(CurrentPropertiesPanel(), nullptr);
    EXPECT_EQ(CurrentPanelWidgets(), nullptr);
    // Without a panel every setter does nothing.
    EXPECT_EQ(SetScaleSection(1, 1, 1000, true, -1, 0), 0);
}

TEST_F(PanelTest, SectionProtocolHidesShowsAndPlaces)
{
    // A section placed without a place fills and shows where it stands.
    const int32_t bottom = SetScaleRatioSection(1, true);
    QWidget *s = Section(PanelSection::ScaleRatio);
    EXPECT_EQ(bottom, s->y() + s->height());
    EXPECT_TRUE(Shown(PanelSection::ScaleRatio));
    // With an explicit top of 40 the section moves there and the bottom is 40 plus its height.
    EXPECT_EQ(SetScaleRatioSection(1, true, -1, 40), 40 + s->height());
    // The tag is the code as SectionTagText writes it, with the leading space of a positive value.
    EXPECT_EQ(ControlTag(s), QStringLiteral(" 1"));
    // Code 0 hides and returns 0; doing it twice checks that hiding an already hidden section
    // gives the same result.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(SetScaleRatioSection(0, true), 0);
        EXPECT_FALSE(Shown(PanelSection::ScaleRatio));
    }
    // Code -1 shows the section again without placing it, returns 0 and leaves it at the 40 it was
    // last given.
    EXPECT_EQ(SetScaleRatioSection(-1, true), 0);
    EXPECT_TRUE(Shown(PanelSection::ScaleRatio));
    EXPECT_EQ(s->y(), 40) << "shown again at its last place";
    // Rotation and Page Info record code - 1.
    SetRotationSection(1, 30, true, -1, 0, 1);
    // A zero tag has no leading space, unlike the positive ones.
    EXPECT_EQ(ControlTag(Section(PanelSection::Rotation)), QStringLiteral("0"));
    SetPageInfoSection(2001, {}, {}, {}, 0, {}, 0, 0, 0, 0, true, -1, 0);
    // 2001 is tagged as 2000, with the leading space of a positive value.
    EXPECT_EQ(ControlTag(Section(PanelSection::PageInfo)), QStringLiteral(" 2000"));
}

// A label row's bottom is its top, 5 here, plus 37 without a button, 76 with one, and 100 with ten
// extra elements.
TEST_F(PanelTest, LabelRowsTakeTheirHeightFromTheirButtons)
{
    struct Case
    {
        QString button;
        int32_t extras, height;
    };
    const Case cases[] = {{QString(), 0, 37},
                          {QStringLiteral("Change..."), 0, 76},
                          {QStringLiteral("Change..."), 10, 100}};
    for (const Case &c : cases) {
        const int32_t bottom = SetLabelSection(
            0, 1, QStringLiteral("Width:"), QStringLiteral("10'"), c.button, 18, 225, 1530, true,
            -1, 5, c.extras, 390, QStringLiteral("1"), QStringLiteral("2,4,6,8,10,12,14,16,18,20"),
            QStringLiteral("2,4,6,8,10,12,14,16,18,20"));
        EXPECT_EQ(bottom, 5 + c.height) << c.extras;
        // Extra holds one entry more than the number of elements asked for, so element numbers run
        // from 1.
        EXPECT_EQ(panel->LabelRows[0].Extra.size(), size_t(c.extras) + 1);
    }
    // An element's tag joins the row's tag value with its entry from the list: element 1 gets the
    // first, 2, and element 10 the tenth, 20.
    EXPECT_EQ(ControlTag(panel->LabelRows[0].Extra[1]), QStringLiteral("1,2"));
    EXPECT_EQ(ControlTag(panel->LabelRows[0].Extra[10]), QStringLiteral("1,20"));
    // Ten, then three: exactly elements 1 to 3 remain.
    SetLabelSection(0, 1, QStringLiteral("Width:"), {}, QStringLiteral("Change..."), 18, 225, 0,
                    true, LabelKeepPlace, LabelKeepPlace, 3, 390, QStringLiteral("1"),
                    QStringLiteral("a,b,c"), QStringLiteral("1,2,3"));
    // LabelKeepPlace in both place arguments leaves the row where it stands; the element texts
    // come from the first list, so element 3 reads c.
    ASSERT_EQ(panel->LabelRows[0].Extra.size(), 4u);
    EXPECT_EQ(panel->LabelRows[0].Extra[3]->text(), QStringLiteral("c"));
    // -3 disables the main button, -2 enables it again.
    QPushButton *main = panel->LabelRows[0].ctcmdPropertiesLabelButton;
    SetLabelSection(0, -3, {}, {}, {}, 0, 0, 0, true);
    EXPECT_FALSE(main->isEnabled());
    SetLabelSection(0, -2, {}, {}, {}, 0, 0, 0, true);
    EXPECT_TRUE(main->isEnabled());
}

// The value label shows an elided form of the value while the full value is kept as the label's
// tag.
TEST_F(PanelTest, ALongValueIsElidedAndShownAgainWhenThePanelWidens)
{
    const QString text(200, QLatin1Char('W'));
    SetLabelSection(1, 1, QStringLiteral("Name:"), text, {}, 0, 0, 0, true, -1, 0);
    QLabel *value = panel->LabelRows[1].lblPropertiesLabelText;
    // 200 W's cannot fit the 280-pixel frame, so the shown text ends in the ellipsis character
    // U+2026.
    EXPECT_TRUE(value->text().endsWith(QChar(0x2026)));
    const int narrow = value->text().size();
    panel->Container->resize(800, panel->Container->height());
    // The update call re-elides for the wider container; the tag check below shows the full text
    // is still the 200 W's, not the word passed in.
    SetPropertiesLabelText(1, QStringLiteral("update"));
    EXPECT_GT(value->text().size(), narrow);
    EXPECT_EQ(ControlTag(value), text);
}

TEST_F(PanelTest, RotationScaleAndFontShowTheirValues)
{
    // An angle of -999 for code 1 leaves the angle label blank and gives the full 140-pixel
    // section.
    SetRotationSection(1, -999, true, -1, 0, 1);
    EXPECT_EQ(panel->lblRotateCaption[0]->text(), QStringLiteral("Angle:"));
    EXPECT_EQ(panel->ctcmdPropertiesSetRotation->text(), QStringLiteral("Set New Angle"));
    EXPECT_EQ(panel->ctlblRotate->text(), QString());
    EXPECT_EQ(Section(PanelSection::Rotation)->height(), 140);
    // Code 2 switches to the group wording, hides Reset To Zero, shows -1 as 0° and shrinks the
    // section to 37 pixels.
    SetRotationSection(2, -1, true, -1, 0, 0);
    EXPECT_EQ(panel->lblRotateCaption[0]->text(), QStringLiteral("Rotate Group:"));
    EXPECT_EQ(panel->ctcmdPropertiesSetRotation->text(), QStringLiteral("Rotate Degrees"));
    EXPECT_FALSE(panel->ctcmdPropertiesResetAngleToZero->isVisibleTo(panel->Container));
    EXPECT_EQ(panel->ctlblRotate->text(), QStringLiteral("0°"));
    EXPECT_EQ(Section(PanelSection::Rotation)->height(), 37);

    struct ScaleCase
    {
        double scale;
        const char *caption;
        int slider;
    };
    // The caption shows the scale as a percentage to two decimals, 1.234567 giving 123.46% beside
    // a slider of 123, and a negative scale shows as 0% with the slider at 0.
    for (const ScaleCase &c : {ScaleCase{0.5, "50%", 50}, ScaleCase{1.234567, "123.46%", 123},
                               ScaleCase{-0.2, "0%", 0}}) {
        SetScaleSection(1, c.scale, 1000, true, -1, 0);
        EXPECT_EQ(panel->ctlblScale->text(), QString::fromLatin1(c.caption));
        EXPECT_EQ(panel->ctslidePropertiesScale->value(), c.slider);
    }

    FontSettings font;
    // The font options are three-state: -1 shows partly checked, 1 checked and 0 unchecked.
    font.Bold = -1;
    font.Italic = 1;
    font.Underline = 0;
    SetFontSection(2, font, true, -1, 0);
    EXPECT_EQ(panel->ctchkPropertiesFontOptions[0]->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(panel->ctchkPropertiesFontOptions[1]->checkState(), Qt::Checked);
    EXPECT_EQ(panel->ctchkPropertiesFontOptions[2]->checkState(), Qt::Unchecked);
    // With code 2 the section is 134 pixels tall and the horizontal justify picture is hidden.
    EXPECT_EQ(Section(PanelSection::Font)->height(), 134);
    EXPECT_FALSE(panel->picPropertiesHJustify->isVisibleTo(panel->Container));
}

TEST_F(PanelTest, PageInformationShowsThePaperAndFollowsTheLockLevels)
{
    struct Case
    {
        int32_t measurement;
        QString printer;
        const char *size, *printerShown;
    };
    const Case cases[] = {
        {0, QStringLiteral("Office"), "8.5 x 11 inches", "Office"},
        {1, QStringLiteral("  "), "215.9 x 279.4 mm", "<None>"},
    };
    // The paper size follows the project's measurement scale: 8.5 by 11 stays in inches for 0, and
    // for 1 becomes 8.5 × 25.4 = 215.9 by 11 × 25.4 = 279.4 mm; a printer name of spaces only
    // shows as <None>.
    for (const Case &c : cases) {
        CurrentProjectInfo().MEASUREMENTSCALE = c.measurement;
        SetPageInfoSection(-2, c.printer, {}, QStringLiteral("Letter"), 2, QStringLiteral("Tray 1"),
                           8.5f, 11.0f, 3, 2, true);
        EXPECT_EQ(panel->lblPropertiesMainPageInfo[5]->text(), QString::fromLatin1(c.size));
        EXPECT_EQ(panel->lblPropertiesMainPageInfo[7]->text(), QString::fromLatin1(c.printerShown));
        EXPECT_EQ(panel->lblPropertiesMainPageInfo[12]->text(), QStringLiteral("Landscape"));
        // The counts passed as 3 and 2 show in reverse order, 2 then 3, and their product 6 in the
        // third label.
        EXPECT_EQ(panel->lblPageCount[0]->text(), QStringLiteral("2"));
        EXPECT_EQ(panel->lblPageCount[1]->text(), QStringLiteral("3"));
        EXPECT_EQ(panel->lblPageCount[2]->text(), QStringLiteral("6")) << "beside Page Count:";
    }
    struct LockCase
    {
        int32_t edit, print;
    };
    // The page count button and its label are enabled only at edit lock level 2, the page setup
    // button only at print lock level 1.
    for (const LockCase &c : {LockCase{2, 1}, LockCase{1, 0}, LockCase{0, 1}}) {
        CurrentVersionInfo().EDITLOCKLEVEL = c.edit;
        CurrentVersionInfo().PRINTLOCKLEVEL = c.print;
        SetPageInfoSection(2001, {}, {}, {}, 0, {}, 0, 0, 0, 0, true, -1, 0);
        EXPECT_EQ(panel->ctcmdSetPageCount->isEnabled(), c.edit == 2);
        EXPECT_EQ(panel->lblPageCount[0]->isEnabled(), c.edit == 2);
        EXPECT_EQ(panel->ctcmdPropertiesMainPageInfo->isEnabled(), c.print == 1);
    }
}

TEST_F(PanelTest, ThePageInformationNamesThePrinterThePagesPrintOn)
{
    testsupport::ScopedOverride<ProgramSettings> settings{Settings()};
    struct Case
    {
        const char *document, *printing, *shown, *bin;
    };
    // The document's own printer first, else the one its pages print on.
    const Case cases[] = {{"Office", "Plotter", "Office", "Tray 1"},
                          {"", "Plotter", "Plotter", "Manual"},
                          {"", "", "<None>", "<None>"}};
    for (const Case &c : cases) {
        PageInfo &p = DocumentPageInfo()[3];
        p.PRINTERNAME = QString::fromLatin1(c.document);
        p.PAPERBINNAME = QStringLiteral("Tray 1");
        Settings().PrinterPageInfo[3].PrinterName = QString::fromLatin1(c.printing);
        Settings().PrinterPageInfo[3].BinName = QStringLiteral("Manual");
        // The bin follows the printer shown: the document's Tray 1 beside its own printer, the
        // settings' Manual beside the printing one, and <None> when neither is named.
        ShowCategoryPageInfo(3);
        EXPECT_EQ(panel->lblPropertiesMainPageInfo[7]->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(panel->lblPropertiesMainPageInfo[10]->text(), QString::fromLatin1(c.bin));
    }
}

TEST_F(PanelTest, ARebuildIsSkippedForTheSelectionItShowsAndKeepsItsScrollPosition)
{
    DocumentPageInfo()[2].PAPERNAME = QStringLiteral("Letter");
    // A rebuild returns true; code 2001 titles the panel Document Properties and shows page info.
    EXPECT_TRUE(SetupPropertiesPanel(2001, 5, false));
    EXPECT_EQ(PropertiesTitle(), QStringLiteral("Document Properties"));
    EXPECT_TRUE(Shown(PanelSection::PageInfo));
    EXPECT_EQ(panel->lblPropertiesMainPageInfo[1]->text(), QStringLiteral("Letter"));
    // The same gathering again changes nothing; a change is shown by a forced rebuild.
    DocumentPageInfo()[2].PAPERNAME = QStringLiteral("Legal");
    // The same code with selection id 5 again returns false without rebuilding, so the label still
    // reads Letter; true as the third argument forces the rebuild.
    EXPECT_FALSE(SetupPropertiesPanel(2001, 5, false));
    EXPECT_EQ(panel->lblPropertiesMainPageInfo[1]->text(), QStringLiteral("Letter"));
    EXPECT_TRUE(SetupPropertiesPanel(2001, 5, true));
    EXPECT_EQ(panel->lblPropertiesMainPageInfo[1]->text(), QStringLiteral("Legal"));
    // An empty selection (id 0) is always rebuilt.
    EXPECT_TRUE(SetupPropertiesPanel(-1, 0, false));
    EXPECT_TRUE(SetupPropertiesPanel(-1, 0, false));
    EXPECT_EQ(PropertiesTitle(), QStringLiteral("Properties"));
    EXPECT_FALSE(Shown(PanelSection::PageInfo)) << "a new code hides every section";
    // With every section hidden the container is 0 tall and the scroll bar is hidden.
    EXPECT_EQ(panel->Container->height(), 0);
    EXPECT_FALSE(panel->picvscrollProperties->isVisibleTo(frame.get()));

    // A short frame scrolls; a rebuild keeps the scroll bar's value.
    frame->resize(280, 120);
    SetupPropertiesPanel(1001, 6, false);
    ASSERT_TRUE(panel->picvscrollProperties->isVisibleTo(frame.get()));
    panel->vscrollProperties->setValue(30);
    const int toolBar = panel->picPropertiesToolBar->height();
    // The container sits below the tool bar, shifted up by the scroll value, so its top is the
    // tool bar's height less 30.
    EXPECT_EQ(panel->Container->y(), toolBar - 30);
    // A new selection id rebuilds, yet the value 30 and the container's offset are kept.
    SetupPropertiesPanel(1001, 7, false);
    EXPECT_EQ(panel->vscrollProperties->value(), 30);
    EXPECT_EQ(panel->Container->y(), toolBar - 30);
}

TEST_F(PanelTest, StackedSectionsNeverOverlapMoreThanTheirBorders)
{
    // The floor plan's sections and every label row, stacked as a layout stacks them.
    PanelLayout layout = PanelLayoutForSetupCode(1001).Layout;
    for (int32_t row = 0; row < 3; ++row)
        layout.push_back([row](int32_t top) {
            return SetLabelSection(row, 1, QStringLiteral("Length:"), QStringLiteral("12'"),
                                   row == 1 ? QStringLiteral("Change...") : QString(), 18, 225,
                                   1530, true, -1, top, row == 2 ? 10 : 0, 390, QStringLiteral("1"),
                                   QStringLiteral("1,2,3,4,5,6,7,8,9,10"),
                                   QStringLiteral("1,2,3,4,5,6,7,8,9,10"));
        });
    layout.push_back([](int32_t top) { return SetRotationSection(1, 45, true, -1, top, 1); });
    layout.push_back([](int32_t top) { return SetFontSection(1, {}, true, -1, top); });
    // Runs every step in order, so each section ends where the one above it left off.
    StackPanelLayout(layout);
    std::vector<QRect> shown;
    for (const auto &[id, w] : panel->Sections)
        if (w && w->isVisibleTo(panel->Container))
            shown.push_back(w->geometry());
    // At least seven sections must be visible: the three label rows, rotation, font and the floor
    // plan's own.
    ASSERT_GE(shown.size(), 7u);
    // Any two visible sections may share at most one row, the border the stacking overlaps.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_LE(shown[i].intersected(shown[j]).height(), 1)
                << i << " and " << j << " overlap";
}

// Every widget that hands the focus back must have tab focus turned off.
TEST_F(PanelTest, TheFramesPartsHandTheFocusToTheCanvas)
{
    // Without a main window the return does nothing; the panel's parts take no focus.
    for (QWidget *w : panel->FocusReturners())
        EXPECT_NE(w->focusPolicy() & Qt::TabFocus, Qt::TabFocus) << w->objectName().toStdString();
}

TEST_F(PanelTest, AnotherGatheringWithTheSameCodeAndValuesRebuildsNothing)
{
    ScopedOverride<SelectionState> selection{CurrentSelection()};
    SelectionState &s = CurrentSelection();
    s = SelectionState{};
    s.HasItems = true;
    s.SelectionId = 5;
    DocumentPageInfo()[2].PAPERNAME = QStringLiteral("Letter");
    // Code 2001 with selection id 5 builds the panel, showing Letter.
    SetupPropertiesWindow(2001, QStringLiteral("0"), false);
    EXPECT_EQ(panel->lblPropertiesMainPageInfo[1]->text(), QStringLiteral("Letter"));
    DocumentPageInfo()[2].PAPERNAME = QStringLiteral("Legal");
    // A new id with the same code and selection values skips the rebuild, so the label stays
    // Letter, while the panel still takes the new id 6.
    s.SelectionId = 6;
    SetupPropertiesWindow(2001, QStringLiteral("0"), false);
    EXPECT_EQ(panel->lblPropertiesMainPageInfo[1]->text(), QStringLiteral("Letter"));
    EXPECT_EQ(GetPanelSelectionSetId(), 6);
    // Other values, or a forced refresh, rebuild.
    s.Rotation = 10;
    s.SelectionId = 7;
    SetupPropertiesWindow(2001, QStringLiteral("0"), false);
    EXPECT_EQ(panel->lblPropertiesMainPageInfo[1]->text(), QStringLiteral("Legal"));
    DocumentPageInfo()[2].PAPERNAME = QStringLiteral("A4");
    // RefreshPropertiesPanel rebuilds although the selection itself did not change.
    RefreshPropertiesPanel();
    EXPECT_EQ(panel->lblPropertiesMainPageInfo[1]->text(), QStringLiteral("A4"));
}

TEST_F(PanelTest, ColourSwatchesShowTheColoursTheCanvasDraws)
{
    // The program's palette, as on the canvas: 1 is black (the engine's own 1 is red), 5 its
    // grey; a mixed colour shows the canvas background (254).
    struct Case
    {
        int32_t Index;
        QColor Shown;
    };
    for (const Case &c :
         {Case{1, QColor(0, 0, 0)}, Case{5, QColor(147, 147, 147)},
          Case{30, engine::Palette().color(30)}, Case{-2, ProgramEnginePalette().color(254)}}) {
        SCOPED_TRACE(c.Index);
        // Each index is set on colour row 0, and the swatch's Window colour is compared.
        SetColorPaletteSection(0, 1, QStringLiteral("Color:"), c.Index, true, 0, 0);
        EXPECT_EQ(panel->ColorRows[0].picPropertiesColors->palette().color(QPalette::Window),
                  c.Shown);
    }
}
