// The ruler drawings: tick counts, lengths and labels of both rulers in both systems, and the
// blocks and inserts the builders make.
#include "core/textroutines.h"
#include "plan/rulerdrawings.h"
#include "platform/engine/figures.h"
#include "platform/helper/klvdll.h"
#include "rulertestutil.h"

#include <map>

namespace {

// How many ticks of each length (in thousandths of an inch).
std::map<int, int> LengthCounts(const RulerAxis &axis)
{
    // Lengths are rounded to thousandths so float ticks group under exact keys: 0.25 becomes 250
    // and 0.0625 spacing leaves the 0.1 length as 100.
    std::map<int, int> counts;
    for (const RulerTick &t : axis.Ticks)
        ++counts[int(std::lround(t.Length * 1000))];
    return counts;
}

// Counts labels whose text equals `text` exactly.
int LabelCount(const RulerAxis &axis, const QString &text)
{
    int n = 0;
    for (const RulerLabel &l : axis.Labels)
        n += l.Text == text;
    return n;
}

// Example row: 11 inches at 1/16 gives 11 * 16 + 1 = 177 ticks. These are 12 whole (0 to 11), 11
// halves, 22 quarters and 132 others, and 12 + 11 + 22 + 132 = 177.
TEST(PageRulerTicks, InchRulerMarksSixteenthsToWholeInches)
{
    struct Row
    {
        double length, spacing;
        int ticks, whole, half, quarter, rest;
    };
    // For 8.5 inches the count is 8.5 * 16 + 1 = 137. The axis holds whole ticks 0 to 8, halves
    // 0.5 to 8.5, 17 quarters and 102 others.
    const std::vector<Row> rows = {
        {11, 0.0625, 177, 12, 11, 22, 132}, {11, 0.125, 89, 12, 11, 22, 44},
        {11, 0.25, 45, 12, 11, 22, 0},      {11, 0.5, 23, 12, 11, 0, 0},
        {11, 1, 12, 12, 0, 0, 0},           {8.5, 0.0625, 137, 9, 9, 17, 102},
        {2, 0.0625, 33, 3, 2, 4, 24},       {99, 0.0625, 1585, 100, 99, 198, 1188},
    };
    for (const Row &r : rows) {
        for (bool vertical : {true, false}) {
            // Arguments: length, spacing, metric off, tick marks on, then the axis direction. Both
            // directions must give the same counts.
            const RulerAxis axis = PageRulerAxis(r.length, float(r.spacing), false, true, vertical);
            SCOPED_TRACE(testing::Message() << r.length << " by " << r.spacing);
            EXPECT_EQ(axis.Ticks.size(), size_t(r.ticks));
            // Every tick has a grid position, so the two counts are equal.
            EXPECT_EQ(axis.GridPositions.size(), size_t(r.ticks));
            auto counts = LengthCounts(axis);
            EXPECT_EQ(counts[250], r.whole);
            EXPECT_EQ(counts[200], r.half);
            EXPECT_EQ(counts[150], r.quarter);
            EXPECT_EQ(counts[100], r.rest);
            EXPECT_EQ(LabelCount(axis, "1/2"), r.half);
            // Only whole and half ticks get labels, and quarters and finer ticks have none.
            EXPECT_EQ(int(axis.Labels.size()), r.whole + r.half);
        }
    }
    const RulerAxis letter = PageRulerAxis(11, 0.0625f, false, true, true);
    // Labels come in position order: 0", then 1/2, then 1".
    EXPECT_EQ(letter.Labels.front().Text, "0\"");
    EXPECT_EQ(LabelCount(letter, "11\""), 1);
    // Labels: whole inches right of x = -0.29 at y - 0.06, halves fixed.
    const RulerLabel &one = letter.Labels[2];
    EXPECT_EQ(one.Text, "1\"");
    EXPECT_EQ(one.Anchor, RulerLabelAnchor::RightEnd);
    EXPECT_NEAR(one.Point.x(), -0.29, 1e-9);
    EXPECT_NEAR(one.Point.y(), 0.94, 1e-9);
    // The half label is placed at a fixed point 0.04 below its tick (0.5 - 0.04 = 0.46).
    const RulerLabel &half = letter.Labels[1];
    EXPECT_EQ(half.Text, "1/2");
    EXPECT_EQ(half.Anchor, RulerLabelAnchor::Fixed);
    EXPECT_NEAR(half.Point.x(), -0.34, 1e-9);
    EXPECT_NEAR(half.Point.y(), 0.46, 1e-9);
    // On the horizontal axis the same half label has x and y swapped.
    const RulerAxis across = PageRulerAxis(11, 0.0625f, false, true, false);
    const RulerLabel &bottom = across.Labels[1];
    EXPECT_NEAR(bottom.Point.x(), 0.46, 1e-9);
    EXPECT_NEAR(bottom.Point.y(), -0.34, 1e-9);
}

TEST(PageRulerTicks, PositionsStayBoundedForDamagedSizes)
{
    // A huge length is capped at 100001 positions. NaN, zero spacing and a negative length each
    // leave only the starting position.
    EXPECT_EQ(RulerTickPositions(1e12, 0.0625).size(), 100001u);
    EXPECT_EQ(RulerTickPositions(std::nan(""), 0.0625).size(), 1u);
    EXPECT_EQ(RulerTickPositions(11, 0).size(), 1u);
    EXPECT_EQ(RulerTickPositions(-3, 0.5).size(), 1u);
}

TEST(PageRulerTicks, InchRulerWithoutTickMarksKeepsOnlyItsGrid)
{
    // With tick marks off, no ticks or labels are made, but all 177 grid positions remain.
    const RulerAxis axis = PageRulerAxis(11, 0.0625f, false, false, true);
    EXPECT_TRUE(axis.Ticks.empty());
    EXPECT_TRUE(axis.Labels.empty());
    EXPECT_EQ(axis.GridPositions.size(), 177u);
}

TEST(PageRulerTicks, MetricRulerMarksMillimetresAndNumbersCentimetres)
{
    // Example row: 105 mm at 1 mm gives 106 ticks. These are 11 centimetre ticks (0 to 10), 11
    // five-millimetre ticks and 84 others.
    const double mm = MILLIMETERSTOINCHES(1);
    struct Row
    {
        double lengthMm, spacingMm;
        int ticks, whole, five, rest;
    };
    const std::vector<Row> rows = {
        {105, 1, 106, 11, 11, 84},  {105, 5, 22, 11, 11, 0},    {105, 10, 11, 11, 0, 0},
        {210, 1, 211, 22, 21, 168}, {297, 1, 298, 30, 30, 238}, {297, 5, 60, 30, 30, 0},
    };
    // The metric ruler is built with the tick-marks flag false and horizontal, unlike the inch
    // rows.
    for (const Row &r : rows) {
        // Tick marks off: the metric ruler is marked all the same.
        const RulerAxis axis =
            PageRulerAxis(r.lengthMm * mm, float(r.spacingMm * mm), true, false, false);
        SCOPED_TRACE(testing::Message() << r.lengthMm << " mm by " << r.spacingMm);
        EXPECT_EQ(axis.Ticks.size(), size_t(r.ticks));
        auto counts = LengthCounts(axis);
        EXPECT_EQ(counts[250], r.whole);
        EXPECT_EQ(counts[200], r.five);
        EXPECT_EQ(counts[100], r.rest);
        // Only whole centimetres are labelled, numbered 0, 1, 2 and so on.
        ASSERT_EQ(int(axis.Labels.size()), r.whole);
        for (int i = 0; i < r.whole; ++i)
            EXPECT_EQ(axis.Labels[size_t(i)].Text, QString::number(i));
        // Label 1 is centred on its tick at 10 mm, with its top 0.29 below the axis.
        EXPECT_EQ(axis.Labels[1].Anchor, RulerLabelAnchor::CentreTop);
        EXPECT_NEAR(axis.Labels[1].Point.x(), 10 * mm, 1e-6);
        EXPECT_NEAR(axis.Labels[1].Point.y(), -0.29, 1e-9);
    }
}

// Imperial keeps a 0.25 minimum down to 1:96, then 0.5 at 1:192 and 1.0 at 1:384. Metric keeps 25
// mm at 1:50 and 1:100. A factor of 0 gives the full-size value in both systems.
TEST(FloorPlanRulerTicks, MinimumTickFollowsTheScaleAndNeverDividesByZero)
{
    const double mm25 = MILLIMETERSTOINCHES(25);
    struct Row
    {
        int32_t system;
        double factor;
        double expected;
    };
    const std::vector<Row> rows = {
        {0, 1.0, 0.25},          {0, 1.0 / 48, 0.25}, {0, 1.0 / 96, 0.25}, {0, 1.0 / 192, 0.5},
        {0, 0.0, 0.25},          {0, 1.0 / 384, 1.0}, {1, 1.0 / 50, mm25}, {1, 1.0 / 100, mm25},
        {1, 1.0 / 500, 4.92126}, {1, 0.0, mm25},
    };
    for (const Row &r : rows)
        EXPECT_NEAR(GetFloorPlanRulerMinimumTick(r.system, r.factor), r.expected, 2e-5)
            << r.system << " at " << r.factor;
}

TEST(FloorPlanRulerTicks, LabelsEveryQuarterInchOnPaperInTwoRowsBelow)
{
    struct Row
    {
        int32_t system;
        double tick, factor;
        double length;
        int ticks, labels;
    };
    // The tick is converted to paper spacing. Example: 6 at 1:48 gives 0.125, 89 ticks on 11
    // inches, and a label every second tick gives 45 labels.
    const std::vector<Row> rows = {
        {0, 6, 1.0, 11, 2, 2},         // spacing 6: every tick
        {0, 6, 1.0 / 12, 11, 23, 23},  // 0.5: every tick
        {0, 6, 1.0 / 48, 11, 89, 45},  // 0.125: every second tick
        {0, 6, 1.0 / 96, 11, 177, 45}, // 0.0625: every fourth
        {0, 6, 0.0, 11, 2, 2},         // no scale: full size
        {1, 100 / 25.4, 1.0 / 50, 11, 140, 47},
        {1, 100 / 25.4, 1.0 / 100, 11, 280, 47},
    };
    for (const Row &r : rows) {
        double t = r.tick;
        // Metric ticks are raised by one part in a million before conversion.
        if (r.system == 1)
            t += t * 0.000001;
        // m is the tick's length on paper, and it sets the tick spacing along the axis.
        const double m = BuildingToPaperLength(t, r.factor);
        SCOPED_TRACE(testing::Message() << r.system << " tick " << r.tick << " at " << r.factor);
        const RulerAxis v = FloorPlanRulerAxis(r.length, t, m, r.system, true, true);
        const RulerAxis h = FloorPlanRulerAxis(r.length, t, m, r.system, true, false);
        EXPECT_EQ(v.Ticks.size(), size_t(r.ticks));
        EXPECT_EQ(v.Labels.size(), size_t(r.labels));
        EXPECT_EQ(h.Labels.size(), size_t(r.labels));
        // Bottom labels alternate between the rows, the tick reaching down to its row.
        for (size_t i = 0; i < h.Labels.size(); ++i) {
            // Even labels go to row 1 at y = -0.25 and odd labels to row 2 at y = -0.45.
            const int32_t row = i % 2 == 0 ? 1 : 2;
            EXPECT_EQ(h.Labels[i].Row, row);
            EXPECT_NEAR(h.Labels[i].Point.y(), -(0.05 + 0.2 * row), 1e-9);
        }
        // A labelled tick reaches its row: 0.2 long for row 1 and 0.4 for row 2. That gives
        // (labels + 1) / 2 and labels / 2 of each length.
        const auto hl = LengthCounts(h);
        EXPECT_EQ(hl.count(200) ? hl.at(200) : 0, (r.labels + 1) / 2);
        EXPECT_EQ(hl.count(400) ? hl.at(400) : 0, r.labels / 2);
        // On the vertical axis every labelled tick is 0.2 long.
        EXPECT_EQ(LengthCounts(v)[200], r.labels);
        EXPECT_FALSE(v.Labels.front().Text.trimmed().isEmpty());
    }
    // 1:48 with a 6-inch tick: the labels read 0, 1 foot, 2 feet ... (every second tick).
    const RulerAxis quarter = FloorPlanRulerAxis(11, 6, 0.125, 0, true, true);
    EXPECT_EQ(quarter.Labels[1].Text, GETFORMATEDTEXTFROMINCHES(0, 6, 0, 12, 10));
    // Label 1 is on the second labelled tick at paper position 0.25 (2 * 0.125) and sits 0.66 *
    // 0.06 below it.
    EXPECT_NEAR(quarter.Labels[1].Point.y(), 0.25 - 0.66 * 0.06, 1e-9);
    EXPECT_NEAR(quarter.Labels[1].Point.x(), -0.22, 1e-9);
}

TEST(FloorPlanRulerTicks, InchRulerWithoutTickMarksDrawsOnlyTheGrid)
{
    // At 0.125 spacing on 11 inches there are 89 grid lines, but no ticks or labels when marks are
    // off.
    const RulerAxis inch = FloorPlanRulerAxis(11, 6, 0.125, 0, false, false);
    EXPECT_TRUE(inch.Ticks.empty());
    EXPECT_TRUE(inch.Labels.empty());
    EXPECT_EQ(inch.GridPositions.size(), 89u);
    // The metric floor-plan ruler still gets labels with tick marks off.
    EXPECT_FALSE(FloorPlanRulerAxis(11, 4, 0.08, 1, false, false).Labels.empty());
}

// The builders put the layout into the two blocks.
class RulerBuildTest : public RulerTest
{
protected:
    // Finds the built block by name in the project document.
    static engine::Block *Block(const QString &name)
    {
        return ProjectDocument().Blocks().FindName(name);
    }
    // Collects the block's figures of one kind in block order.
    static std::vector<engine::Figure *> Kind(engine::Block *block, engine::ObjectKind kind)
    {
        std::vector<engine::Figure *> found;
        for (const auto &f : block->Figures())
            if (f->kind() == kind)
                found.push_back(f.get());
        return found;
    }
    static QStringList Texts(engine::Block *block)
    {
        QStringList texts;
        for (engine::Figure *f : Kind(block, engine::ObjectKind::Text))
            texts << engine::figure_cast<engine::TextFigure>(f)->TextString();
        return texts;
    }
};

// Both Letter orientations must give the same parts, since both axes are always 11 and 8.5 inches
// long.
TEST_F(RulerBuildTest, PageRulerOnLetterPortraitAndLandscape)
{
    for (int32_t orientation : {1, 2}) {
        SetPaper(8.5, 11, orientation, 1, 1);
        BuildPageRuler(LoadRulerSettings(0));
        engine::Block *ruler = Block("RULER_0");
        engine::Block *grid = Block("RULERGRID_0");
        ASSERT_TRUE(ruler && grid);
        // Outline, two edges, 177 + 137 ticks; grid lines on the grid layer.
        EXPECT_EQ(Kind(ruler, engine::ObjectKind::Line).size(), 2u + 177 + 137);
        EXPECT_EQ(grid->Figures().count(), 177 + 137);
        EXPECT_EQ(grid->Figures().item(0)->LayerName(), "RULERGRID_0");
        const QStringList texts = Texts(ruler);
        // "8\"" appears twice because both axes reach 8 inches, while "11\"" appears only on the
        // longer axis.
        EXPECT_EQ(texts.count("1/2"), 11 + 9);
        EXPECT_EQ(texts.count("11\""), 1);
        EXPECT_EQ(texts.count("8\""), 2);
        // The first vertical grid line runs across the width, inset by 0.01.
        auto *first = engine::figure_cast<engine::LineFigure>(grid->Figures().item(0));
        // Landscape (2) swaps the width to 11.
        const double W = orientation == 2 ? 11 : 8.5;
        EXPECT_NEAR(first->EndPoint().x(), W - 0.01, 1e-9);
        // The whole-inch label of the left axis ends at x = -0.29.
        for (engine::Figure *f : Kind(ruler, engine::ObjectKind::Text)) {
            auto *t = engine::figure_cast<engine::TextFigure>(f);
            if (t->TextString() == "1\"" && t->InsertionPoint().x() < 0) {
                EXPECT_NEAR(t->GetBoundingBox().right(), -0.29, 1e-6);
                EXPECT_NEAR(t->GetBoundingBox().top(), 0.94, 1e-6); // y up: the lower edge
            }
        }
        // The ruler insert is hidden on GENERAL. Its grid insert carries the same label but sits
        // on the grid layer.
        auto *insert = engine::figure_cast<engine::InsertFigure>(RulerInserts()[0].get());
        EXPECT_EQ(insert->HighLight(), engine::DisplayState::Hidden);
        EXPECT_EQ(insert->Label(), "7,1,0,,,1,1,0,0,0,1,0,,,0,0,0,0,");
        EXPECT_EQ(RulerGridInserts()[0]->Label(), insert->Label());
        EXPECT_EQ(RulerGridInserts()[0]->LayerName(), "RULERGRID_0");
        EXPECT_EQ(insert->LayerName(), "GENERAL");
    }
}

TEST_F(RulerBuildTest, StripIsFilledOnlyWithSolidBackgroundAndTickMarks)
{
    // The outline is drawn only when field 4 (solid background) and field 19 (tick marks) are both
    // "1". Solid fill with colour 8 is set in every case.
    for (const auto &[solid, ticks, drawn] : std::vector<std::tuple<QString, QString, bool>>{
             {"1", "1", true}, {"1", "0", false}, {"0", "1", false}, {"0", "0", false}}) {
        QString s = DefaultRulerSettings(1);
        SetDelimitedField(s, 4, solid, ",");
        SetDelimitedField(s, 19, ticks, ",");
        BuildFloorPlanRuler(s);
        engine::Figure *outline = Kind(Block("RULER_1"), engine::ObjectKind::Polyline).at(0);
        EXPECT_EQ(outline->isDrawn(), drawn) << solid.toStdString() << ticks.toStdString();
        EXPECT_EQ(outline->FillMode(), engine::FillModes::Solid);
        EXPECT_EQ(outline->FillColor().ColorIndex(), 8);
    }
}

TEST_F(RulerBuildTest, TickBelowTheMinimumIsStoredRaised)
{
    // At metric 1:500 the default 100 mm tick is below the minimum, so the stored value becomes
    // the minimum times 1.001.
    SetScale(1, 1, 500);
    BuildFloorPlanRuler(LoadRulerSettings(1));
    const QString stored = GetDelimitedField(RulerInserts()[1]->url(), 11, ",");
    EXPECT_NE(stored, "100 Millimeters");
    EXPECT_NEAR(CONVERTTEXTSTRINGVALUETOINCHES(stored, 1),
                GetFloorPlanRulerMinimumTick(1, 1.0 / 500) * 1.001, 0.01);
    // A scale factor of 0 builds at full size without dividing by it.
    SetScale(0, 0, 0);
    BuildFloorPlanRuler(LoadRulerSettings(1));
    EXPECT_EQ(Block("RULERGRID_1")->Figures().count(), 2 + 2); // 0 and 6 on the Letter page
}

// Rebuilding replaces the inserts in place. The ruler insert keeps its index and its grid insert
// follows right after it, and the later line stays last.
TEST_F(RulerBuildTest, RebuildKeepsSelectionPlaceAndPosition)
{
    engine::Document &doc = ProjectDocument();
    doc.AddFigure(doc.CreateFigure(int(engine::ObjectKind::Line)));
    BuildBoth();
    engine::Figure *last = doc.AddFigure(doc.CreateFigure(int(engine::ObjectKind::Line)));
    RulerInserts()[0]->SetMember("InsertionPoint", QPointF(3, 4));
    SelectRuler(0);
    const int place = doc.Figures().indexOf(RulerInserts()[0]);
    RebuildRuler(0, QString());
    EXPECT_EQ(doc.Figures().indexOf(RulerInserts()[0]), place);
    EXPECT_EQ(doc.Figures().indexOf(RulerGridInserts()[0]), place + 1);
    EXPECT_EQ(doc.Figures().last(), last);
    // The selection and the working set survive the rebuild, with the grid insert as item 1.
    EXPECT_EQ(GetSelectedRulerIndex(), 0);
    EXPECT_EQ(Working().item(1), RulerGridInserts()[0].get());
    // A moved insertion point is carried to both new inserts.
    EXPECT_EQ(RulerInserts()[0]->GetMember("InsertionPoint").toPointF(), QPointF(3, 4));
    EXPECT_EQ(RulerGridInserts()[0]->GetMember("InsertionPoint").toPointF(), QPointF(3, 4));
    // Exactly one pair of inserts of each ruler.
    int inserts = 0;
    for (const auto &f : doc.Figures())
        inserts += GetRulerIndexOfInsert(f.get()) >= 0;
    // BuildBoth made two rulers, each with a ruler insert and a grid insert, and the rebuild adds
    // no extra pair.
    EXPECT_EQ(inserts, 4);
}

} // namespace
