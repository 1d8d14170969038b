// Rectangles and angles.
#include "platform/helper/klvdll.h"
#include "qstringprint.h"

#include <gtest/gtest.h>
#include <numbers>

namespace {

// Used to run each degree case again in radians.
constexpr double Pi = std::numbers::pi;

// Each axis is ordered on its own. x is swapped to 2..5, and y stays 1..7 because it was already
// ordered.
TEST(Rectangles, LowerLeftFirst)
{
    double x1 = 5, y1 = 1, x2 = 2, y2 = 7;
    SETRECTLOWERLEFTJUSTIFIED(x1, y1, x2, y2);
    EXPECT_EQ(x1, 2);
    EXPECT_EQ(y1, 1);
    EXPECT_EQ(x2, 5);
    EXPECT_EQ(y2, 7);
}

// The last argument widens the rectangle on every side. A point 0.001 outside is rejected with no
// margin but accepted with 0.01.
TEST(Rectangles, PointInRectIncludesTheEdges)
{
    EXPECT_EQ(ISPOINTINRECTDOUBLE(1, 1, 0, 0, 2, 2, 0), 1);
    EXPECT_EQ(ISPOINTINRECTDOUBLE(2, 2, 0, 0, 2, 2, 0), 1); // corner shared by two pages
    EXPECT_EQ(ISPOINTINRECTDOUBLE(1, 1, 2, 2, 0, 0, 0), 1); // corners in any order
    EXPECT_EQ(ISPOINTINRECTDOUBLE(2.001, 1, 0, 0, 2, 2, 0), 0);
    EXPECT_EQ(ISPOINTINRECTDOUBLE(2.001, 1, 0, 0, 2, 2, 0.01), 1);
}

// All three functions fold Angle + Delta into [0, 360). Worked cases: 350 + 20 = 370 gives 10,
// -720 + 45 = -675 gives 45, and 1e9 - 360 * 2777777 gives 280.
TEST(Angles, TurnsStayWithinOneTurn)
{
    struct Case
    {
        double Angle, Delta, Degrees;
    } cases[] = {{350, 20, 10},  {10, -20, 350},  {0, 0, 0},     {0, 360, 0},
                 {-720, 45, 45}, {359.5, 0.5, 0}, {90, 90, 180}, {1e9, 0, 280}};
    for (const Case &c : cases) {
        EXPECT_NEAR(ROTATEDEGREESVALUE(c.Angle, c.Delta), c.Degrees, 1e-9)
            << c.Angle << " + " << c.Delta;
        EXPECT_NEAR(ADDANGLEOFFSET(c.Angle, c.Delta), c.Degrees, 1e-9);
        EXPECT_NEAR(ROTATERADIANSVALUE(c.Angle * Pi / 180, c.Delta * Pi / 180),
                    c.Degrees * Pi / 180, 1e-6);
    }
    // 2π - 1e-17 is 2π in a double, so the fold must still give a value below 2π rather than 2π
    // itself.
    EXPECT_NEAR(ROTATERADIANSVALUE(-Pi / 2, 0), 3 * Pi / 2, 1e-12);
    EXPECT_NEAR(ROTATERADIANSVALUE(Pi, Pi), 0, 1e-12);
    const double r = ROTATERADIANSVALUE(2 * Pi - 1e-17, 0);
    EXPECT_GE(r, 0);
    EXPECT_LT(r, 2 * Pi);
}

// The result is the next multiple of the step strictly past the angle in the step's direction,
// folded into [0, 360). An angle already on a grid line moves on (45 step 45 gives 90).
// 44.99999999 counts as on the 45 line, so it also gives 90. -30 folds to 330 and steps to 360,
// which is 0. A step of 0 returns the angle unchanged.
TEST(Angles, NextStepGoesToTheNextGridLineInTheStepsDirection)
{
    struct Case
    {
        double Degrees, Step, Expected;
    } cases[] = {
        {0, 45, 45},  {45, 45, 90}, {10, 45, 45}, {315, 45, 0},          {0, -45, 315},
        {10, -45, 0}, {45, -45, 0}, {350, 15, 0}, {44.99999999, 45, 90}, {-30, 90, 0},
        {30, 0, 30},  {359, 1, 0},  {1, -1, 0},   {0, -90, 270},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(ROTATETONEXTDEGREEVALUE(c.Degrees, c.Step), c.Expected, 1e-9)
            << c.Degrees << " step " << c.Step;
}

// The result is the second angle minus the first, with no folding: 350 to 10 gives -340, not 20.
TEST(Angles, OffsetIsThePlainSignedDifference)
{
    EXPECT_DOUBLE_EQ(GETOFFSETFROMANGLES(10, 30, 0, 45), 20);
    EXPECT_DOUBLE_EQ(GETOFFSETFROMANGLES(30, 10, 0, 45), -20);
    EXPECT_DOUBLE_EQ(GETOFFSETFROMANGLES(350, 10), -340); // callers fold it themselves
    EXPECT_NEAR(GETOFFSETFROMANGLES(Pi / 4, Pi), 3 * Pi / 4, 1e-15);
}

} // namespace
