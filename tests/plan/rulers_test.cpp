// The rulers' settings string, registry values, visibility and lookups.
#include "core/propertiespanelinterface.h"
#include "core/registry.h"
#include "core/textroutines.h"
#include "platform/engine/figures.h"
#include "rulertestutil.h"
#include "support/fakemainwindow.h"

namespace {

// WithField takes the settings string by value and returns the changed copy, so the caller's
// string stays as it was. Fields are numbered from 1, as the tests show: the marker is field 30 of
// 30, and field 2 holds the "0" at the start of the default.
QString WithField(QString settings, int32_t n, const QString &value)
{
    SetDelimitedField(settings, n, value, QStringLiteral(","));
    return settings;
}

TEST(RulerSettings, DefaultStringsHoldThirtyFieldsEndingInTheMarker)
{
    // Both rulers share the same 30-field layout, opening and closing text. They differ only in
    // the tick fields checked below: field 10 for inches and field 11 for metric.
    for (int32_t ruler : {0, 1}) {
        const QString s = DefaultRulerSettings(ruler);
        EXPECT_EQ(CountDelimitedFields(s, ","), 30);
        EXPECT_TRUE(s.startsWith(",0,1,0,1,12 Inches,31 Centimeters,"));
        EXPECT_TRUE(s.endsWith(",1,,,,,,,,,,,12345.54321"));
    }
    EXPECT_EQ(GetDelimitedField(DefaultRulerSettings(0), 10, ","), "1/16 Inch");
    EXPECT_EQ(GetDelimitedField(DefaultRulerSettings(1), 10, ","), "6 Inches");
    EXPECT_EQ(GetDelimitedField(DefaultRulerSettings(1), 11, ","), "100 Millimeters");
}

// Each row: a field changed in the page ruler's default, the option read, the system, and
// the value expected.
TEST(RulerSettings, ReadingAppliesTheClamps)
{
    // Each row overwrites one field of the page ruler's default string, then reads it back by
    // option id. The system picks between inch and metric fields. Option 6 reads field 6 under
    // system 0 but field 7 under system 1, and option 14 reads field 10 or 11 the same way.
    struct Row
    {
        int32_t field;
        QString stored;
        int32_t option;
        int32_t system;
        // The QVariant's type chooses the check. Float values are compared within a tolerance, and
        // every other value is compared as text.
        QVariant expected;
    };
    // Worked cases. A rotation of 7 exceeds one turn (about 6.283), so it reads as 0, while 1.5 is
    // kept. A stored "1 Inch" width is raised to the 2-inch minimum, both as text (option 6) and
    // as a number (option 7). A "5 mm" tick read numerically gives 5 / 25.4, about 0.19685 inches.
    const std::vector<Row> rows = {
        {2, "5", 2, 0, 1}, // any other flag value reads as set
        {2, "0", 2, 0, 0},
        {19, "7", 26, 0, 1},
        {12, "255", 18, 0, 0}, // colour out of range
        {12, "254", 18, 0, 254},
        {13, "-1", 19, 0, 0},
        {18, "7", 24, 0, 0.0}, // rotation above a full turn
        {18, "-0.5", 24, 0, 0.0},
        {18, "1.5", 24, 0, 1.5},
        {18, "nan", 24, 0, 0.0}, // not finite reads as 0
        {16, "nan", 22, 0, 0.0},
        {17, "inf", 23, 0, 0.0},
        {16, "-3.25", 22, 0, -3.25},
        {6, "1 Inch", 6, 0, "2 Inches"}, // width below 2 inches
        {6, "1 Inch", 7, 0, 2.0f},
        {6, "120 Inches", 6, 0, "99 Inches"},
        {6, "inf", 6, 0, "2 Inches"}, // not a measurement
        {6, "nan", 6, 0, "2 Inches"},
        {7, "300 Centimeters", 6, 1, "250 Centimeters"},
        {9, "2 cm", 10, 1, "5 Centimeters"},
        {8, "40 Inches", 10, 0, "40 Inches"},
        {11, "0.5 mm", 14, 1, "1 Millimeter"}, // tick below a millimetre
        {11, "5 mm", 14, 1, "5 mm"},
        {11, "5 mm", 15, 1, float(5 / 25.4)},
        {10, "1/32 Inch", 14, 0, "1/16 Inch"},
        {10, "nan", 14, 0, "1/16 Inch"},
        {10, "1/4 Inch", 15, 0, 0.25f},
    };
    for (const Row &r : rows) {
        const QString s = WithField(DefaultRulerSettings(0), r.field, r.stored);
        const QVariant v = ReadRulerOption(s, r.option, r.system);
        // Converted values such as 5 / 25.4 need the 1e-6 tolerance. Comparing text lets ints,
        // doubles and strings in the table share one check.
        if (r.expected.typeId() == QMetaType::Float)
            EXPECT_NEAR(v.toFloat(), r.expected.toFloat(), 1e-6)
                << "field " << r.field << " = " << r.stored.toStdString();
        else
            EXPECT_EQ(v.toString(), r.expected.toString())
                << "field " << r.field << " = " << r.stored.toStdString();
    }
    // Ids that are never read give nothing.
    for (int32_t id : {1, 8, 9, 12, 13, 16, 17, 25, 27})
        EXPECT_FALSE(ReadRulerOption(DefaultRulerSettings(0), id, 0).isValid()) << id;
}

TEST_F(RulerTest, RegistryStringsThatAreShortOrUnmarkedGiveTheDefault)
{
    // Field 16 differs from the default, so a string passed through unchanged can be told apart
    // from a fallback to the default.
    const QString good = WithField(DefaultRulerSettings(0), 16, "3.5");
    // Besides the good string, the cases cover a string cut to 29 fields, a string whose marker in
    // field 30 is altered, and an empty value. Each of these falls back to the default.
    const std::vector<std::pair<QString, QString>> cases = {
        {good, good},
        {good.left(good.lastIndexOf(',')), DefaultRulerSettings(0)}, // 29 fields
        {WithField(good, 30, "12345.5"), DefaultRulerSettings(0)},
        {QString(), DefaultRulerSettings(0)},
    };
    // Every case overwrites the same registry value before loading, so no case depends on the one
    // before it.
    for (const auto &[stored, expected] : cases) {
        WriteRegistryValue("Ruler_0", "URL String", stored);
        EXPECT_EQ(LoadRulerSettings(0), expected) << stored.toStdString();
    }
}

TEST_F(RulerTest, VisibleSettingReadsMinusOneZeroOrOne)
{
    // Only -1, 0 and 1 are kept. An empty value, the out-of-range 2 and the non-numeric "x" all
    // read as 1.
    for (const auto &[stored, expected] : std::vector<std::pair<QString, int32_t>>{
             {"", 1}, {"-1", -1}, {"0", 0}, {"1", 1}, {"2", 1}, {"x", 1}}) {
        WriteRegistryValue("Ruler", "Visible", stored);
        EXPECT_EQ(GetVisibleRulerSetting(), expected) << stored.toStdString();
    }
}

TEST_F(RulerTest, SettingsWrittenByOptionPickTheSystemsField)
{
    // SetScale with 1 as its first argument selects the metric system. So option 6 below writes
    // the metric width in field 7, while option 8 writes the inch width in field 6.
    BuildBoth();
    SetScale(1, 1, 1);
    SetRulerSetting(0, 8, "40 Inches"); // the inch width, whatever the system
    SetRulerSetting(0, 6, "60 cm");
    SetRulerSetting(0, 22, 2.5);
    const QString url = RulerInserts()[0]->url();
    EXPECT_EQ(GetDelimitedField(url, 6, ","), "40 Inches");
    EXPECT_EQ(GetDelimitedField(url, 7, ","), "60 cm");
    // A setting can be read by ruler index, by the index as a string, or from the settings string
    // itself, and all three agree.
    EXPECT_EQ(GetRulerSetting(0, 22).toDouble(), 2.5);
    EXPECT_EQ(GetRulerSetting("0", 6).toString(), "60 cm");
    EXPECT_EQ(GetRulerSetting(url, 6).toString(), "60 cm");
    // Absent ruler or unwritten id: nothing happens.
    SetRulerSetting(0, 25, "x");
    // Id 25 is not a written option, so the ruler's string is left unchanged.
    EXPECT_EQ(RulerInserts()[0]->url(), url);
    DeleteRuler(0);
    // Once ruler 0 is deleted, writing to it has no effect and reading back gives an invalid
    // value, which reads as false.
    SetRulerSetting(0, 2, 1);
    EXPECT_FALSE(GetRulerSetting(0, 2).toBool());
}

TEST_F(RulerTest, ChangedSavedAndRestartedGivesTheSameRulers)
{
    BuildBoth();
    RulerInserts()[1]->SetMember("InsertionPoint", QPointF(4, -2));
    RulerInserts()[1]->SetMember("Rotation", 0.75);
    SetRulerSetting(1, 14, "2 Feet");
    SetVisibleRuler(1, false);
    // Positions are copied into the settings before saving. This is what lets the rebuilt floor
    // ruler below come back at (4, -2) with rotation 0.75.
    StoreRulerPositions(-1);
    SaveRulerSettings(0);
    SaveRulerSettings(1);
    const QString saved = RulerInserts()[1]->url();

    // A restart: a fresh project built from the registry.
    CurrentProject().Reset();
    // These steps mirror a start-up: select "0", set Letter paper, build both rulers, then show
    // the ruler whose index the registry holds.
    ProjectDocument().Selections().Add("0");
    SetPaper(8.5, 11, 1, 1, 1);
    BuildBoth();
    SetVisibleRuler(GetVisibleRulerSetting(), false);
    // figure_cast gives null when the slot does not hold an insert figure. The ASSERT stops the
    // test before the null is dereferenced.
    auto *floor = engine::figure_cast<engine::InsertFigure>(RulerInserts()[1].get());
    ASSERT_TRUE(floor);
    EXPECT_EQ(floor->url(), saved);
    EXPECT_EQ(floor->InsertionPoint(), QPointF(4, -2));
    EXPECT_DOUBLE_EQ(floor->Rotation(), 0.75);
    // The earlier SetVisibleRuler(1, false) stored "1" under Ruler/Visible, so after the restart
    // ruler 1 is shown and ruler 0 is not.
    EXPECT_TRUE(IsRulerVisible(1));
    EXPECT_FALSE(IsRulerVisible(0));
}

TEST_F(RulerTest, ShowingHidingAndChangingNeverMarkTheProjectChanged)
{
    // Running once with the flag cleared and once with it set proves the ruler operations neither
    // set the flag nor clear it.
    for (bool modified : {false, true}) {
        ProjectDocument().setModified(modified);
        BuildBoth();
        SetVisibleRuler(0, true);
        SetVisibleRuler(-1, true);
        SetRulerSetting(0, 4, 1);
        StoreRulerPositions(-1);
        RebuildRuler(1, QString());
        DeleteRuler(0);
        EXPECT_EQ(ProjectDocument().modified(), modified);
    }
}

TEST_F(RulerTest, OnlyOneRulerIsShownAndASelectedOneShowsSelected)
{
    // Building the rulers leaves both hidden until one is shown.
    BuildBoth();
    EXPECT_FALSE(IsRulerVisible(0));
    EXPECT_FALSE(IsRulerVisible(1));
    SetVisibleRuler(0, false);
    EXPECT_TRUE(IsRulerVisible(0));
    EXPECT_FALSE(IsRulerVisible(1));
    EXPECT_EQ(ReadRegistryValue("Ruler", "Visible"), "0");
    // A shown ruler that is also selected is drawn with the Selected state. The other ruler stays
    // Hidden, so showing one always hides the other.
    SelectRuler(1);
    SetVisibleRuler(1, false);
    EXPECT_EQ(RulerInserts()[1]->HighLight(), engine::DisplayState::Selected);
    EXPECT_EQ(RulerInserts()[0]->HighLight(), engine::DisplayState::Hidden);
    // An index outside 0..1 hides both rulers and stores "-1" as the visible setting.
    SetVisibleRuler(7, false);
    EXPECT_FALSE(IsRulerVisible(0) || IsRulerVisible(1));
    EXPECT_EQ(ReadRegistryValue("Ruler", "Visible"), "-1");
}

TEST_F(RulerTest, SelectedRulerNeedsItsGridInTheSelection)
{
    BuildBoth();
    EXPECT_EQ(GetSelectedRulerIndex(), -1);
    // A ruler only counts as selected when both its insert and its grid insert are in the working
    // set. The insert alone gives -1.
    Working().AddItem(RulerInserts()[0]);
    EXPECT_EQ(GetSelectedRulerIndex(), -1); // the insert alone
    Working().AddItem(RulerGridInserts()[0]);
    EXPECT_EQ(GetSelectedRulerIndex(), 0);
    SelectRuler(1);
    EXPECT_EQ(GetSelectedRulerIndex(), 1);
    // -2 is outside the -1..1 range, so reading the setting back gives 1, just like the invalid
    // registry strings above.
    SaveVisibleRulerSetting(-2);
    EXPECT_EQ(GetVisibleRulerSetting(), 1);
}

TEST_F(RulerTest, RulerLookupsByBlockAndInsert)
{
    // Block names are matched regardless of case, as "rulergrid_0" shows. An index beyond 1, an
    // empty name or any other block name gives -1.
    for (const auto &[name, index] : std::vector<std::pair<QString, int32_t>>{{"RULER_0", 0},
                                                                              {"rulergrid_0", 0},
                                                                              {"RULER_1", 1},
                                                                              {"RULERGRID_1", 1},
                                                                              {"RULER_2", -1},
                                                                              {"", -1},
                                                                              {"Outlet", -1}})
        EXPECT_EQ(GetRulerIndexOfBlock(name), index) << name.toStdString();
    BuildBoth();
    EXPECT_EQ(GetRulerIndexOfInsert(RulerGridInserts()[1]), 1);
    // Null and figures that are not ruler inserts, such as a plain line, both give -1.
    EXPECT_EQ(GetRulerIndexOfInsert(nullptr), -1);
    auto line = std::make_unique<engine::LineFigure>();
    EXPECT_EQ(GetRulerIndexOfInsert(line.get()), -1);
}

TEST_F(RulerTest, PreviousNonRulerEntitySkipsRulerInsertsOnly)
{
    engine::Document &doc = ProjectDocument();
    engine::Figure *a = doc.AddFigure(doc.CreateFigure(int(engine::ObjectKind::Line)));
    BuildBoth(); // order: a, ruler 0, grid 0, ruler 1, grid 1
    EXPECT_EQ(GetPreviousNonRulerEntity(RulerInserts()[0]), a);
    // Grid inserts are not skipped. The figure just before ruler 1 is grid 0, and that is what is
    // returned.
    EXPECT_EQ(GetPreviousNonRulerEntity(RulerInserts()[1]), RulerGridInserts()[0].get());
    // a is the first figure, so nothing precedes it and the result is null.
    EXPECT_EQ(GetPreviousNonRulerEntity(a), nullptr);
    // Placing a after grid 1, which was the last figure, makes a the last figure in the document.
    MoveEntityInDrawOrder(RulerGridInserts()[1], a, true);
    EXPECT_EQ(doc.Figures().last(), a);
}

TEST_F(RulerTest, DeleteRulerRemovesInsertsAndBlocks)
{
    BuildBoth();
    SelectRuler(0);
    // Ruler 0 was selected, so deleting it must also empty the working set. Ruler 1's block has to
    // survive the delete.
    DeleteRuler(0);
    engine::Document &doc = ProjectDocument();
    EXPECT_EQ(RulerInserts()[0].get(), nullptr);
    EXPECT_EQ(RulerGridInserts()[0].get(), nullptr);
    EXPECT_EQ(doc.Blocks().FindName("RULER_0"), nullptr);
    EXPECT_EQ(doc.Blocks().FindName("RULERGRID_0"), nullptr);
    EXPECT_NE(doc.Blocks().FindName("RULER_1"), nullptr);
    EXPECT_EQ(Working().count(), 0);
}

} // namespace

namespace {

// A ruler turned clockwise (a negative angle) keeps its angle through the settings, which read
// any rotation outside one turn as 0.
TEST_F(RulerTest, StoredPositionsKeepAClockwiseTurn)
{
    BuildBoth();
    // -π/6 is a clockwise turn of 30 degrees.
    RulerInserts()[0]->SetMember("Rotation", -M_PI / 6);
    StoreRulerPositions(0);
    // The stored value is 2π − π/6, about 5.7596. This lies inside one turn, so it survives the
    // clamp that reads angles outside a turn as 0.
    EXPECT_NEAR(GetRulerSetting(0, 24).toDouble(), 2 * M_PI - M_PI / 6, 1e-9);
    RebuildRuler(0, QString());
    const double turned = RulerInserts()[0]->GetMember("Rotation").toDouble();
    // The rebuilt rotation may come back as -π/6 or as 2π − π/6. Taking the remainder modulo 2π
    // accepts either form.
    EXPECT_NEAR(std::remainder(turned + M_PI / 6, 2 * M_PI), 0, 1e-9);
}

} // namespace

namespace {

TEST_F(RulerTest, RulerCommandsShowOneRulerAtATimeAndHideASelectedOne)
{
    BuildBoth();
    // The steps after a selection change gather the panel's values again.
    struct Panel : PropertiesPanelInterface
    {
        // gathered counts the GatherSelectionProperties calls. ScopedPropertiesPanel installs this
        // panel for the length of the test.
        int gathered = 0;
        void GatherSelectionProperties(const QString &) override { ++gathered; }
    } panel;
    ScopedPropertiesPanel panelGuard{&panel};
    ExecuteRulerCommand(0);
    EXPECT_TRUE(IsRulerVisible(0));
    ExecuteRulerCommand(1);
    EXPECT_TRUE(IsRulerVisible(1));
    EXPECT_FALSE(IsRulerVisible(0));
    EXPECT_EQ(GetVisibleRulerSetting(), 1);
    // SelectVisibleRuler selects the shown ruler, ruler 1, and reports success. Later, with no
    // ruler shown, it returns false.
    ASSERT_TRUE(SelectVisibleRuler());
    EXPECT_EQ(GetSelectedRulerIndex(), 1);
    EXPECT_EQ(RulerInserts()[1]->HighLight(), engine::DisplayState::Selected);
    ExecuteRulerCommand(1); // hiding the selected ruler empties the selection
    EXPECT_FALSE(IsRulerVisible(0) || IsRulerVisible(1));
    EXPECT_EQ(Working().count(), 0);
    // Across the selection and the hide, the panel is gathered exactly twice.
    EXPECT_EQ(panel.gathered, 2);
    EXPECT_EQ(GetVisibleRulerSetting(), -1);
    EXPECT_FALSE(SelectVisibleRuler());
    // Hiding the last shown ruler also leaves the snap switched off.
    EXPECT_FALSE(ProjectDocument().snap().on);
}

} // namespace

namespace {

TEST_F(RulerTest, MenuChecksAndToolbarFollowTheVisibleRuler)
{
    testsupport::FakeMainWindow window;
    BuildBoth();
    for (const auto &[ruler, page, floor] : std::vector<std::tuple<int32_t, bool, bool>>{
             {0, true, false}, {1, false, true}, {-1, false, false}}) {
        SetVisibleRuler(ruler, false);
        UpdateRulerMenuChecks();
        EXPECT_EQ(window.Checked(240), page);
        EXPECT_EQ(window.Checked(241), floor);
        EXPECT_EQ(window.ButtonChecked[31], page);
        EXPECT_EQ(window.ButtonChecked[32], floor);
        EXPECT_EQ(window.ButtonEnabled[33], page || floor);
    }
}

} // namespace
