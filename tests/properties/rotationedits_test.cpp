// Turning and nudging from the panel: typed angles, Reset To Zero, the step buttons and their
// direction, the R key's step, the nudge distance and the draw-order buttons.
#include "editfixture.h"
#include "platform/helper/klvdll.h"
#include "properties/rotationedits.h"

using namespace edittest;

namespace {

// Drives the rotation and positioning edits on figures from the shared edit fixture and reads
// results back from field 9 of each figure's comma-separated label, normalised as an angle. The
// fixture sets the angle direction setting to 1 before each test, and undo step counts show which
// calls record an edit. Angles are checked in the order the calls are made, since each press
// starts from the angle the one before left.
double LabelAngle(const engine::Figure *f)
{
    return NormalizeAngle(GetDelimitedField(f->Label(), 9, QStringLiteral(",")).toDouble());
}

} // namespace

class RotationEdits : public EditTest
{
public:
    void SetUp() override
    {
        EditTest::SetUp();
        // The settings override is a member, so it already exists when this line changes the
        // direction.
        Settings().PropertiesAngleDirection = 1;
    }
    testsupport::ScopedOverride<ProgramSettings> settings{Settings()};
};

TEST_F(RotationEdits, TypedAngleTurnsOneFigureToItAndAGroupByIt)
{
    auto *a = Symbol(0), *b = Symbol(10);
    select({a});
    ApplyRotateDegrees(RotateEntryAngle(QStringLiteral("30"), false));
    EXPECT_DOUBLE_EQ(LabelAngle(a), 30);
    ApplyRotateDegrees(30);
    EXPECT_DOUBLE_EQ(LabelAngle(a), 30) << "one figure is turned to the angle";
    EXPECT_EQ(UndoableStepCount(), 1) << "turning to the angle it has records nothing";
    select({a, b});
    // For a group the typed angle is added: a, at 30, goes to -60, normalised to 300, and b, at 0,
    // to 270.
    ApplyRotateDegrees(RotateEntryAngle(QStringLiteral("-90"), true));
    EXPECT_DOUBLE_EQ(LabelAngle(a), 300);
    EXPECT_DOUBLE_EQ(LabelAngle(b), 270);
    EXPECT_EQ(UndoableStepCount(), 2);
    select({a});
    // Reset To Zero records its own step, the third.
    ResetRotationToZero();
    EXPECT_DOUBLE_EQ(LabelAngle(a), 0);
    EXPECT_EQ(UndoableStepCount(), 3);
}

TEST_F(RotationEdits, StepButtonsTurnInTheDirectionTheToggleSets)
{
    auto *a = Symbol(0);
    select({a});
    struct Case
    {
        int button;
        double angle; // after the press
    };
    // Each press returns that button's step; the expected angles are what the figure holds after
    // each press in turn.
    const Case forward[] = {{1, 1}, {2, 15}, {3, 22.5}, {4, 45}, {5, 90}, {6, 180}};
    for (const Case &c : forward) {
        EXPECT_EQ(RotateToolbarButton(c.button), AngleStepOfButton(c.button));
        EXPECT_DOUBLE_EQ(LabelAngle(a), c.angle) << c.button;
    }
    // Button 8 turns nothing and flips the direction, so button 5 then returns -90 and takes 180
    // back to 90.
    EXPECT_EQ(RotateToolbarButton(8), 0);
    EXPECT_EQ(RotateDirection(), -1);
    EXPECT_EQ(RotateToolbarButton(5), -90);
    EXPECT_DOUBLE_EQ(LabelAngle(a), 90);
    RotateToolbarButton(8);
    EXPECT_EQ(RotateDirection(), 1) << "pressed twice the direction is back";
    EXPECT_EQ(RotateToolbarButton(7), 0);
    // Seven steps: the six forward presses and the one backward press, while buttons 7 and 8
    // record none.
    EXPECT_EQ(UndoableStepCount(), 7);
}

TEST_F(RotationEdits, RKeyStepOptions)
{
    const double steps[] = {1, 15, 22.5, 45, 90, 180};
    for (int option = 0; option < 6; ++option) {
        // Options 0 to 5 map to the six steps both ways, and each applied option is stored as the
        // R key's step.
        EXPECT_EQ(ApplyRKeyStepOption(option), steps[option]);
        EXPECT_FLOAT_EQ(Settings().RotateKeyStep, float(steps[option]));
        EXPECT_EQ(RKeyStepOption(steps[option]), option);
    }
    EXPECT_EQ(ApplyRKeyStepOption(6), 0);
    EXPECT_FLOAT_EQ(Settings().RotateKeyStep, 180) << "an unknown option changes nothing";
}

TEST_F(RotationEdits, NudgesByAPixelOrTheSetDistance)
{
    struct Case
    {
        int type;
        double pixel, distance;
        int reference;
        double factor, expected;
    };
    // Type 0 uses the pixel size and type 1 the set distance; reference 1 multiplies by the
    // factor, 2 × 48 = 96 and 0.02 × 48 = 0.96, but with a factor of 0 the distance stays 2.
    const Case cases[] = {
        {0, 0.02, 2, 0, 48, 0.02}, {1, 0.02, 2, 0, 48, 2}, {1, 0.02, 2, 1, 48, 96},
        {0, 0.02, 2, 1, 48, 0.96}, {1, 0.02, 2, 1, 0, 2},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(NudgeDistance(c.type, c.pixel, c.distance, c.reference, c.factor),
                         c.expected)
            << c.type << " " << c.reference;
    // The repeat no longer depends on the distance.
    EXPECT_LT(NudgeRepeatDelay, 0.35);

    // A distance of 0 is refused, and so is the call with true as its last argument.
    EXPECT_FALSE(ApplySetDistance(0, 1, false));
    EXPECT_FALSE(ApplySetDistance(2, 1, true));
    ASSERT_TRUE(ApplySetDistance(2, 1, false));
    ApplyPositioningDistanceType(1);
    CurrentProjectInfo().ScaleFactor = 48;
    auto *r = Rect();
    select({r});
    const QPointF before = r->InsertionPoint();
    // With type 1, a distance of 2 and a scale factor of 48, button 2 moves the rectangle 96 to
    // the right and returns 96.
    EXPECT_DOUBLE_EQ(PositionToolbarButton(2), 96);
    EXPECT_EQ(r->InsertionPoint(), before + QPointF(96, 0));
    EXPECT_EQ(UndoableStepCount(), 1);
    // Draw order: to the front and to the back.
    auto *other = Rect(20);
    select({r});
    // Button 6 moves the figure to the end of the figure list and button 7 to the start, ahead of
    // other.
    PositionToolbarButton(6);
    EXPECT_EQ(doc().Figures().item(doc().Figures().count() - 1), r);
    PositionToolbarButton(7);
    EXPECT_EQ(doc().Figures().item(0), r);
    EXPECT_EQ(doc().Figures().item(1), other);
}
