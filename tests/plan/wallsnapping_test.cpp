// Wall-to-wall snapping: a dropped wall's corner goes to a nearby wall's corner or face, within
// the wall kind's detection distance, and the jump goes with the move's undo step.
#include "plan/walls.h"
#include "plan/wallsnapping.h"
#include "walltestutil.h"

#include <numbers>

using namespace walltest;
using engine::Figure;

namespace {

// Writes the reach into the table row for categories 1,1,1,1, the kind Plan::wall puts in each
// wall's label, so every wall these tests build snaps with this detection distance;
// WallEnvironment puts the table back afterwards.
void setWallDetection(double inches)
{
    WallSnapTable()[size_t(GETOBJECTWALLSNAPINDEXFROMCATEGORIES(1, 1, 1, 1))].DetectionDistance =
        inches;
}

} // namespace

TEST(WallToWall, DroppedWallsJumpToACornerOrAFace)
{
    struct Case
    {
        const char *name;
        QPointF drop; // vertex 0 of the upright wall after the drag
        double detection;
        bool shift, option;
        QPointF expected;
    };
    // Traced on the floor wall, corners (0,0), (120,0), (120,6), (0,6): a drop at (115,6) puts
    // vertex 0 on the top face y = 6 and 5 from the corner (120,6). A reach of 6 takes that
    // corner, while a reach of 4 leaves only the face point, which is where the vertex already is.
    // A drop at (115,8) is 2 above the face and comes down to (115,6).
    const Case cases[] = {
        {"corner on the wall, 5 from its corner", {115, 6}, 6, false, true, {120, 6}},
        {"the same with 4 inches: the arm's point on the face", {115, 6}, 4, false, true, {115, 6}},
        {"2 inches above the face", {115, 8}, 4, false, true, {115, 6}},
        {"far from every wall", {300, 300}, 6, false, true, {300, 300}},
        {"shift held", {115, 6}, 6, true, true, {115, 6}},
        {"option off", {115, 6}, 6, false, false, {115, 6}},
        {"a reach of 0 finds no wall it does not touch", {115, 6.5}, 0, false, true, {115, 6.5}},
    };
    for (const Case &c : cases) {
        // A fresh environment for each case, so the reach, the option and the held key of one case
        // never carry into the next.
        WallEnvironment env;
        setWallDetection(c.detection);
        Settings().AutoSnapWallToWall = c.option;
        // Key 16 is held only for the "shift held" case; the environment releases every held key
        // when it goes.
        SetHeldKey(16, c.shift);
        Plan plan;
        plan.wall(QPointF(0, 0), 0, 120, 6);
        Figure *moved = plan.wall(c.drop, std::numbers::pi / 2, 60, 6);
        moved->setHighLight(engine::DisplayState::Selected);
        SnapWallToWalls(moved);
        const QPointF v0 = GetFigureOutline(*moved).at(0);
        EXPECT_NEAR(v0.x(), c.expected.x(), 1e-9) << c.name;
        EXPECT_NEAR(v0.y(), c.expected.y(), 1e-9) << c.name;
        EXPECT_EQ(moved->HighLight(), engine::DisplayState::Selected)
            << c.name << ": the display state is kept";
    }
}

TEST(WallToWall, TiesKeepTheEarlierWallThenTheHorizontalArm)
{
    WallEnvironment env;
    Plan plan;
    // A corner 4 inches from two walls: the floor below (vertical arm) and a wall to the left
    // (horizontal arm); the floor comes first in draw order.
    Figure *floor = plan.wall(QPointF(0, 0), 0, 120, 6);
    // The side wall spans x 40 to 46, with its right-hand face at x = 46. The moved wall's vertex
    // 0 at (50,10) is 4 from that face and 4 above the floor's top face y = 6, so both walls give
    // a distance of 4 and only their order decides.
    Figure *side = plan.wall(QPointF(46, 6), std::numbers::pi / 2, 60, 6);
    Figure *moved = plan.wall(QPointF(50, 10), 0, 30, 6);
    WallSnapInfo info;
    info.DetectionDistance = 5;
    WallSnapTarget target;
    ASSERT_TRUE(FindWallSnapTarget(moved, target, info));
    EXPECT_EQ(target.handle, floor->handle());
    EXPECT_EQ(target.cornerIndex, 0);
    EXPECT_EQ(target.targetPoint, QPointF(50, 6));
    EXPECT_DOUBLE_EQ(target.distance, 4);

    side->Move(QPointF(0, 0), QPointF(0, 0));
    // Moving the side wall to the back of the figure list makes it come first, and the same tie
    // now goes to it, with the target on its face at (46,10).
    plan.doc.Figures().MoveToBack(side);
    ASSERT_TRUE(FindWallSnapTarget(moved, target, info));
    EXPECT_EQ(target.handle, side->handle()) << "now the side wall is earlier";
    EXPECT_EQ(target.targetPoint, QPointF(46, 10));
}

TEST(WallToWall, AReachOfZeroStillFindsATouchingWall)
{
    WallEnvironment env;
    Plan plan;
    Figure *floor = plan.wall(QPointF(0, 0), 0, 120, 6);
    Figure *moved = plan.wall(QPointF(115, 6), std::numbers::pi / 2, 60, 6);
    WallSnapTarget target;
    // A default WallSnapInfo is the reach of zero. Vertex 0 lies on the floor's face, so it is
    // found at distance 0; half an inch off the face, nothing is found.
    ASSERT_TRUE(FindWallSnapTarget(moved, target, WallSnapInfo()));
    EXPECT_EQ(target.handle, floor->handle());
    EXPECT_EQ(target.distance, 0);
    moved->Move(QPointF(0, 0), QPointF(0, 0.5));
    EXPECT_FALSE(FindWallSnapTarget(moved, target, WallSnapInfo()));
}

TEST(WallToWall, NearestVertexLooksAtTheFourCorners)
{
    Plan plan;
    Figure *wall = plan.wall(QPointF(0, 0), 0, 120, 6);
    double d = 0;
    // The outline is (0,0), (120,0), (120,6), (0,6) and (0,0) again. From (118,5), corner 2 at
    // (120,6) is nearest, sqrt(2² + 1²) away.
    EXPECT_EQ(FindNearestVertex(*wall, 118, 5, d), 2);
    EXPECT_DOUBLE_EQ(d, std::sqrt(4.0 + 1.0));
    EXPECT_EQ(FindNearestVertex(*wall, -1, -1, d), 0) << "vertex 4 repeats vertex 0 and never wins";
}

TEST(WallToWall, TheJumpBelongsToTheMovesUndoStep)
{
    WallEnvironment env;
    setWallDetection(6);
    Plan plan;
    plan.wall(QPointF(0, 0), 0, 120, 6);
    Figure *moved = plan.wall(QPointF(200, 200), std::numbers::pi / 2, 60, 6);
    // The drag: the record before, the move, the jump, then the record after.
    const engine::FigureRecord before = moved->record();
    // Move shifts the figure by the difference of its two points, here from (200,200) to (115,6);
    // the jump then takes vertex 0 to (120,6).
    moved->Move(QPointF(200, 200), QPointF(115, 6));
    SnapWallToWalls(moved);
    const engine::FigureRecord after = moved->record();
    EXPECT_EQ(GetFigureOutline(*moved).at(0), QPointF(120, 6));
    // No record is taken between the move and the jump, so restoring the record from before the
    // drag undoes both together.
    ASSERT_TRUE(moved->restore(before).ok());
    EXPECT_EQ(GetFigureOutline(*moved).at(0), QPointF(200, 200)) << "undo";
    ASSERT_TRUE(moved->restore(after).ok());
    EXPECT_EQ(GetFigureOutline(*moved).at(0), QPointF(120, 6)) << "redo gives the snapped place";
}
