// The hatch pattern table, the slider-to-scale rule and angle normalisation.
#include "canvas/hatchpatterns.h"

#include <gtest/gtest.h>

namespace {

class HatchPatternTableTest : public ::testing::Test
{
protected:
    // The table is rebuilt before each test, so no test depends on another's state.
    void SetUp() override { BuildHatchPatternTable(); }
};

} // namespace

TEST_F(HatchPatternTableTest, TheTableHoldsNoneSolidAndFiftyThreePatterns)
{
    const auto &t = HatchPatternTable();
    // 55 rows: None in row 0, Solid in row 1, and 53 named patterns from row 2.
    ASSERT_EQ(t.size(), 55u);
    EXPECT_EQ(t[0].DisplayName, "None");
    EXPECT_EQ(t[1].PatternName, "Solid");
    EXPECT_EQ(t[2].PatternName, "ANSI31");
    EXPECT_EQ(t[37].PatternName, "HOUND");
    EXPECT_EQ(t[37].DefaultPosition, 2);
    EXPECT_EQ(t[48].PatternName, "STEEL");
    EXPECT_EQ(t[53].PatternName, "ANGLE");
    EXPECT_EQ(t[53].DisplayName, "Angle");
    EXPECT_EQ(t[54].PatternName, "AR-HBONE");
    EXPECT_DOUBLE_EQ(t[54].MaximumScale, 0.01);
    for (size_t row = 2; row < t.size(); ++row) {
        EXPECT_FALSE(t[row].PatternName.isEmpty()) << row;
        // Each pattern row has a name and a scale range whose minimum is below its maximum.
        EXPECT_LT(t[row].MinimumScale, t[row].MaximumScale) << row;
    }
}

TEST_F(HatchPatternTableTest, SliderPositionsGiveScalesBetweenThePatternsLimits)
{
    struct Case
    {
        int position;
        const char *name;
        double scale;
    };
    // Positions 1 to 100 map linearly onto a pattern's range: ANSI31 runs from 0.005 to 0.2, so
    // position 50 is 0.005 + 0.195 / 99 × 49. Solid, blank or unknown names give 0, and names
    // match after trimming, ignoring case.
    const Case cases[] = {
        {1, "ANSI31", 0.005},     {100, "ANSI31", 0.2}, {50, "ANSI31", 0.005 + 0.195 / 99 * 49},
        {1, "angle", 0.004}, // found by pattern name, any case
        {100, " hound ", 0.45},   {50, "SOLID", 0},     {50, "", 0},
        {50, "NOT A PATTERN", 0},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(HatchScaleForSlider(c.position, QString::fromLatin1(c.name)), c.scale, 1e-15)
            << c.position << " " << c.name;
    // Lookup also ignores case. An empty name finds row 0, and a name not in the table gives -1.
    EXPECT_EQ(FindHatchPatternIndex(QStringLiteral("angle")), 53);
    EXPECT_EQ(FindHatchPatternIndex(QStringLiteral("solid")), 1);
    EXPECT_EQ(FindHatchPatternIndex(QString()), 0);
    EXPECT_EQ(FindHatchPatternIndex(QStringLiteral("_MIXED_BLOCKS_")), -1);
}

TEST(NormalizeRadians, AnglesComeIntoOneTurn)
{
    constexpr double Turn = 6.28318530717958;
    // 7 loses one turn and -1 gains one. Zero stays 0, and NaN gives 0 rather than NaN.
    EXPECT_NEAR(NormalizeRadians(7), 7 - Turn, 1e-13);
    EXPECT_NEAR(NormalizeRadians(-1), 5.28318530717958, 1e-13);
    EXPECT_EQ(NormalizeRadians(0), 0);
    EXPECT_NEAR(NormalizeRadians(Turn), 0, 1e-13);
    // Several whole turns are removed at once: -3 turns - 0.5 becomes Turn - 0.5.
    EXPECT_NEAR(NormalizeRadians(-3 * Turn - 0.5), Turn - 0.5, 1e-12);
    EXPECT_EQ(NormalizeRadians(std::nan("")), 0);
}
