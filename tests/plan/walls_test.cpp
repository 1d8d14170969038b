// Symbols at walls: finding the walls near a symbol, turning it to a wall by the side it is on,
// spacing it from the face or centring it in the wall; walls made from wall symbols and the
// fill option.
#include "document/versioninfo.h"
#include "plan/walls.h"
#include "platform/engine/geometry.h"
#include "walltestutil.h"

#include <numbers>

using namespace walltest;
using engine::Figure;

namespace {

// A receptacle-style snap: turning and snapping on, reach 12, placement mode 1, kept `distance`
// from the face, and side angles that add WallPi on the left-hand side and nothing on the right.
WallSnapInfo receptacleInfo(double distance = 2)
{
    WallSnapInfo i;
    i.Marker = WallSnapMarker;
    i.RotateFlag = 1;
    i.SnapFlag = 1;
    i.DetectionDistance = 12;
    i.PlacementMode = 1;
    i.DistanceFromWall = distance;
    i.SideAngles = {WallPi, 0};
    return i;
}

WallSnapInfo doorInfo()
{
    // Starts from the receptacle settings but centres in the wall, searches only 6 out in mode 2,
    // and swaps the side angles so the right-hand side gets WallPi.
    WallSnapInfo i = receptacleInfo(CenterInWall);
    i.DetectionDistance = 6;
    i.PlacementMode = 2;
    i.SideAngles = {0, WallPi};
    return i;
}

double turnDifference(double a, double b)
{
    // Wraps the gap between two angles into 0 to pi: 0.1 and 2 pi give 2 pi - 0.1, whose
    // complement 0.1 is returned.
    double d = std::fmod(std::abs(a - b), 2 * std::numbers::pi);
    return std::min(d, 2 * std::numbers::pi - d);
}

// Moves a figure so that its box's middle is at `centre`.
void centreAt(Figure *f, QPointF centre)
{
    f->Move(GetBoundingBoxMidpoint(*f), centre);
}

double rotationOf(const Figure *f)
{
    // The symbol's rotation is read back from its "Rotation" member.
    return f->GetMember(QStringLiteral("Rotation")).toDouble();
}

// Signed distance from the line through `p` along `angle`: positive on its left.
double leftOf(QPointF q, QPointF p, double angle)
{
    const QPointF d = q - p;
    // The cross product of the line's direction with q - p; for angle 0 and q lying 3 further
    // along y than p it gives 3.
    return std::cos(angle) * d.y() - std::sin(angle) * d.x();
}

} // namespace

TEST(SymbolsAtWalls, TurnAndSpaceOnEitherSideOfWallsAtManyAngles)
{
    const double degrees[] = {0, 30, 45, 90, 135, 180, 270, 333};
    for (double deg : degrees) {
        // Sides are taken from the wall's direction: its thickness of 6 lies on its left, so the
        // right-hand face is the wall line itself and the left-hand face is 6 out.
        for (int side : {1, 0}) { // 1 right-hand side, 0 left-hand side
            for (bool centre : {false, true}) {
                WallEnvironment env;
                Plan plan;
                const double theta = deg * std::numbers::pi / 180;
                const QPointF start(100, 50);
                Figure *wall = plan.wall(start, theta, 120, 6);
                const QPointF dir(std::cos(theta), std::sin(theta));
                const QPointF left(-dir.y(), dir.x());
                // The symbol starts crossways to the wall, so turning it to either side's angle
                // always changes its rotation.
                Figure *s = plan.symbol(QPointF(0, 0), theta + std::numbers::pi / 2);
                // The symbol stands across the wall's direction, 4 inches off the face.
                const QPointF mid = start + 60 * dir;
                // On the right the middle is 6 off the line; on the left it is 6 + 6 from the
                // line, that is 6 beyond the far face.
                centreAt(s, side == 1 ? mid - 6 * left : mid + (6 + 6) * left);
                const WallSnapInfo info = centre ? doorInfo() : receptacleInfo(2);
                const std::string name = std::to_string(int(deg)) + (side ? " right" : " left") +
                                         (centre ? " centre" : " distance");

                QStringList handles;
                // Both search modes find exactly this one wall, and the list holds an empty first
                // entry followed by the wall's handle.
                EXPECT_EQ(FindWallsNearSymbol(s, 12, 1, handles), 1) << name;
                EXPECT_EQ(handles, (QStringList{QString(), wall->handle()})) << name;
                EXPECT_EQ(FindWallsNearSymbol(s, 12, 2, handles), 1) << name;

                ASSERT_EQ(RotateSymbolToWall(s, info, QString()), wall->handle()) << name;
                // SideAngles is indexed by side, so on side 1 a receptacle turns to the wall's own
                // angle and a door to that angle plus WallPi.
                const double expected = theta + info.SideAngles[size_t(side)];
                EXPECT_LT(turnDifference(rotationOf(s), expected), 1e-9) << name;
                EXPECT_NEAR(LabelAngle(*s), rotationOf(s), 1e-12) << name << ": field 9 follows";

                // The spacing is judged on the symbol's turned outline, not on its position before
                // turning.
                ASSERT_EQ(SpaceSymbolFromWall(s, wall, info), 1) << name;
                const std::vector<QPointF> corners = GetFigureOutline(*s);
                if (!centre) {
                    double nearest = 1e9;
                    // With a distance, the corner nearest the wall must end exactly 2 from the
                    // face on the symbol's side; right-side offsets are negated left values, and
                    // left-side ones are measured from the far face at 6.
                    for (const QPointF &c : corners) {
                        const double off =
                            side == 1 ? -leftOf(c, start, theta) : leftOf(c, start, theta) - 6;
                        nearest = std::min(nearest, off);
                    }
                    EXPECT_NEAR(nearest, 2.0, 1e-9) << name;
                } else {
                    // Centred, the box's middle must lie on the centre line, 3 to the left of the
                    // wall line.
                    const double fromCentreLine =
                        leftOf(GetBoundingBoxMidpoint(*s), start, theta) - 3;
                    EXPECT_NEAR(fromCentreLine, 0.0, 1e-9) << name;
                }
            }
        }
    }
}

TEST(SymbolsAtWalls, NothingHappensOutOfReachWithShiftOrWithTheOptionsOff)
{
    struct Case
    {
        const char *name;
        double offset; // of the symbol's middle from the face
        bool shift, rotateOption, spaceOption;
    };
    const Case cases[] = {
        {"out of reach", 30, false, true, true},
        {"shift", 6, true, true, true},
        {"options off", 6, false, false, false},
    };
    for (const Case &c : cases) {
        WallEnvironment env;
        Plan plan;
        Figure *wall = plan.wall(QPointF(0, 0), 0, 120, 6);
        Figure *s = plan.symbol(QPointF(0, 0), std::numbers::pi / 2);
        centreAt(s, QPointF(60, -c.offset));
        // Key 16 is held or released as the case says, and both options are set before any call.
        SetHeldKey(16, c.shift);
        Settings().AutoRotateObjectsToWall = c.rotateOption;
        Settings().AutoSpaceObjectsFromWall = c.spaceOption;
        const engine::FigureRecord before = s->record();
        QStringList handles;
        const int found = FindWallsNearSymbol(s, 12, 1, handles);
        // Only the 30-inch case lies beyond the reach of 12; the other two find the wall but must
        // still change nothing.
        EXPECT_EQ(found, c.offset > 12 ? 0 : 1) << c.name;
        EXPECT_EQ(RotateSymbolToWall(s, receptacleInfo(), QString()), QString()) << c.name;
        if (found) {
            // Spacing is only tried when a wall was found, as it takes that wall.
            EXPECT_EQ(SpaceSymbolFromWall(s, wall, receptacleInfo()), 0) << c.name;
        }
        EXPECT_EQ(s->record(), before) << c.name << ": the symbol is left as it was";
    }
}

TEST(SymbolsAtWalls, DetectionReachAndTheSymbolLeftUntouched)
{
    WallEnvironment env;
    Plan plan;
    Figure *wall = plan.wall(QPointF(0, 0), 0, 120, 6);
    Figure *s = plan.symbol(QPointF(40, -5)); // 4 x 2: its top corners 3 inches below the wall
    s->setHighLight(engine::DisplayState::Selected);
    const engine::FigureRecord before = s->record();
    QStringList handles{QStringLiteral("kept")};
    // The search replaces whatever the list held: after a find the wall is at index 1.
    EXPECT_EQ(FindWallsNearSymbol(s, 6, 1, handles), 1);
    EXPECT_EQ(handles.value(1), wall->handle());
    // With a reach of 2 nothing is found and the list is cut back to a single empty entry.
    EXPECT_EQ(FindWallsNearSymbol(s, 2, 1, handles), 0);
    EXPECT_EQ(handles, QStringList{QString()});
    handles = QStringList{QStringLiteral("kept")};
    EXPECT_EQ(FindWallsNearSymbol(s, 0, 1, handles), 0);
    EXPECT_EQ(handles, QStringList{QStringLiteral("kept")}) << "distance 0 never searches";
    EXPECT_EQ(s->record(), before) << "the search neither turns nor hides the symbol";
    EXPECT_EQ(s->HighLight(), engine::DisplayState::Selected);
}

TEST(SymbolsAtWalls, ARoomCornerGivesNoWall)
{
    WallEnvironment env;
    Plan plan;
    plan.wall(QPointF(0, 0), 0, 120, 6);
    // Upright at x = 6 with its thickness toward x = 0, so the two walls share the square from 0
    // to 6 at the origin.
    plan.wall(QPointF(6, 0), std::numbers::pi / 2, 120, 6);
    // The room lies above the first wall and right of the second; the symbol sits in its
    // corner, a corner of its box within 3 inches of each wall.
    Figure *s = plan.symbol(QPointF(7, 7), 0);
    QStringList handles;
    // The symbol is within reach of both walls, and mode 1 gives no wall when more than one is
    // near, so nothing is found and the symbol is not turned.
    EXPECT_EQ(FindWallsNearSymbol(s, 3, 1, handles), 0);
    WallSnapInfo info = receptacleInfo();
    info.DetectionDistance = 3;
    EXPECT_EQ(RotateSymbolToWall(s, info, QString()), QString());
}

TEST(SymbolsAtWalls, ModeTwoFindsTheWallAtEachEndStartEdgeFirst)
{
    WallEnvironment env;
    Plan plan(36, 2);
    // Two walls end to end with a 36-inch gap; a door box fills the gap.
    Figure *first = plan.wall(QPointF(0, 0), 0, 40, 6);
    Figure *second = plan.wall(QPointF(76, 0), 0, 40, 6);
    Figure *door = plan.symbol(QPointF(40, 2), 0, 1, 2);
    QStringList handles;
    // Mode 2 reports the wall at the door's start edge before the one at its end, after the usual
    // empty first entry.
    ASSERT_EQ(FindWallsNearSymbol(door, 6, 2, handles), 2);
    EXPECT_EQ(handles, (QStringList{QString(), first->handle(), second->handle()}));
    EXPECT_EQ(FindWallsNearSymbol(door, 6, 1, handles), 0) << "two walls in mode 1 give none";

    Plan one(36, 2);
    Figure *wall = one.wall(QPointF(0, 0), 0, 120, 6);
    Figure *inWall = one.symbol(QPointF(40, 2), 0, 1, 2);
    // A single wall running through the door gives one wall in mode 2 as well.
    ASSERT_EQ(FindWallsNearSymbol(inWall, 6, 2, handles), 1);
    EXPECT_EQ(handles, (QStringList{QString(), wall->handle()}));
}

TEST(SymbolsAtWalls, CrossingToTheOtherSideTurnsByHalfATurn)
{
    WallEnvironment env;
    Plan plan;
    Figure *wall = plan.wall(QPointF(0, 0), 0, 120, 6);
    Figure *s = plan.symbol(QPointF(0, 0), 0);
    // Below the wall, on its right-hand side, the receptacle takes the wall's own angle.
    centreAt(s, QPointF(60, -4));
    ASSERT_EQ(RotateSymbolToWall(s, receptacleInfo(), QString()), wall->handle());
    const double below = rotationOf(s);
    // A centre at y = 10 lies 4 past the far face at 6, on the left-hand side, where WallPi is
    // added.
    centreAt(s, QPointF(60, 10));
    ASSERT_EQ(RotateSymbolToWall(s, receptacleInfo(), QString()), wall->handle());
    EXPECT_LT(turnDifference(rotationOf(s), below + std::numbers::pi), 1e-9);
    // Passing the handle of the wall already turned to makes the call return an empty string.
    EXPECT_EQ(RotateSymbolToWall(s, receptacleInfo(), wall->handle()), QString())
        << "the previous wall is not turned to again";
}

TEST(SymbolsAtWalls, ASymbolAtItsAngleKeepsItsLabel)
{
    WallEnvironment env;
    Plan plan;
    Figure *wall = plan.wall(QPointF(0, 0), 0, 120, 6);
    Figure *s = plan.symbol(QPointF(50, -6), 0);
    // The symbol already has rotation 0 and its label already carries 0.000, so turning it to the
    // wall's angle 0 leaves the record, label text included, as it was.
    s->setLabel(QStringLiteral("1,4,2,1,,,,,0.000,,kept"));
    const engine::FigureRecord before = s->record();
    EXPECT_EQ(RotateSymbolToWall(s, receptacleInfo(), QString()), wall->handle());
    EXPECT_EQ(s->record(), before);
}

TEST(SymbolsAtWalls, TheDistanceIsInInchesOfTheBuilding)
{
    WallEnvironment env;
    CurrentProjectInfo().ScaleFactor = 0.25; // a quarter drawing inch per inch
    Plan plan(1, 0.5);
    // Lengths are in drawing units: 30 and 1.5 are 120 and 6 inches at 0.25.
    Figure *wall = plan.wall(QPointF(0, 0), 0, 30, 1.5);
    Figure *s = plan.symbol(QPointF(10, -2), 0);
    ASSERT_EQ(RotateSymbolToWall(s, receptacleInfo(2), QString()), wall->handle());
    ASSERT_EQ(SpaceSymbolFromWall(s, wall, receptacleInfo(2)), 1);
    EXPECT_NEAR(s->GetBoundingBox().bottom(), -0.5, 1e-9) << "2 inches x 0.25";
}

TEST(SymbolsAtWalls, ACornerOnTheFaceStepsAwayFromTheWall)
{
    WallEnvironment env;
    Plan plan;
    Figure *wall = plan.wall(QPointF(0, 0), 0, 120, 6);
    Figure *s = plan.symbol(QPointF(50, -2), 0); // its top edge lies on the face
    // The symbol touches the face, so spacing must push it out rather than leave it.
    ASSERT_EQ(SpaceSymbolFromWall(s, wall, receptacleInfo(2)), 1);
    const QRectF box = s->GetBoundingBox();
    // The box's bottom is its edge nearest the wall, as y grows toward it; it ends 2 from the face
    // at y = 0 while its left edge keeps x = 50.
    EXPECT_NEAR(box.bottom(), -2.0, 1e-9) << "moved off the face, not along it";
    EXPECT_NEAR(box.left(), 50.0, 1e-9);
}

TEST(Walls, AWallFromAWallSymbolKeepsItsNumberingLabelAndPen)
{
    WallEnvironment env;
    // With WallFillType 1 the new wall is expected to be solid and filled in its pen colour.
    VersionInfoGlobals().WallFillType = 1;
    Plan plan(120, 6);
    engine::InsertFigure *symbol = plan.symbol(QPointF(10, 20), std::numbers::pi / 6, 1, 1);
    symbol->setPenColor(engine::FigureColor::fromIndex(5));
    symbol->setPenWidth(0.02);
    std::unique_ptr<engine::PolylineFigure> wall = CreateWallFromRect(*symbol);
    ASSERT_EQ(wall->vertexCount(), 5);
    const double theta = std::numbers::pi / 6;
    const QPointF dir(std::cos(theta), std::sin(theta));
    const QPointF left(-dir.y(), dir.x());
    // The outline starts at the symbol's point, runs 120 along its angle, steps 6 to the left,
    // comes back, and closes on the first point.
    const QPointF expected[5] = {QPointF(10, 20), QPointF(10, 20) + 120 * dir,
                                 QPointF(10, 20) + 120 * dir + 6 * left, QPointF(10, 20) + 6 * left,
                                 QPointF(10, 20)};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(wall->vertex(i).x(), expected[i].x(), 1e-9) << i;
        EXPECT_NEAR(wall->vertex(i).y(), expected[i].y(), 1e-9) << i;
    }
    EXPECT_EQ(wall->LayerName(), QStringLiteral("WALLS"));
    // The label is copied unchanged, so the wall keeps the symbol's numbering.
    EXPECT_EQ(wall->Label(), symbol->Label());
    EXPECT_EQ(wall->PenColor().ColorIndex(), 5);
    EXPECT_EQ(wall->FillColor().ColorIndex(), 5);
    EXPECT_EQ(wall->PenWidth(), 0.02);
    EXPECT_EQ(wall->FillMode(), engine::FillModes::Solid);
    // Once added to the document, the new polyline is recognised as a wall.
    EXPECT_TRUE(IsWallFigure(plan.doc.AddFigure(std::move(wall))));
}

TEST(Walls, TheFillOptionFillsOrEmptiesEveryWallOnly)
{
    WallEnvironment env;
    Plan plan;
    Figure *a = plan.wall(QPointF(0, 0), 0, 120, 6);
    Figure *b = plan.wall(QPointF(0, 0), 1, 50, 4);
    auto other = std::make_unique<engine::PolylineFigure>();
    // A closed polyline that is not a wall, to show the option leaves other figures alone.
    other->setVertexList(QPolygonF({QPointF(0, 0), QPointF(1, 1), QPointF(0, 1)}));
    other->setClosed(true);
    Figure *notWall = plan.doc.AddFigure(std::move(other));
    // -1 is expected to fill every wall solid while the other figure stays unfilled; 0 then
    // empties a wall again.
    ApplyWallFillType(plan.doc, -1);
    EXPECT_EQ(a->FillMode(), engine::FillModes::Solid);
    EXPECT_EQ(b->FillMode(), engine::FillModes::Solid);
    EXPECT_EQ(notWall->FillMode(), engine::FillModes::None);
    ApplyWallFillType(plan.doc, 0);
    EXPECT_EQ(a->FillMode(), engine::FillModes::None);
}

TEST(Walls, FindNearestPointKeepsTheFirstOfEqualDistances)
{
    double d = -1;
    // An empty list returns no point and never writes d.
    EXPECT_FALSE(FindNearestPoint(QPointF(0, 0), {}, d));
    EXPECT_EQ(d, -1) << "an empty list leaves the distance";
    const auto p =
        FindNearestPoint(QPointF(0, 0), {QPointF(3, 4), QPointF(0, 5), QPointF(1, 1)}, d);
    // (1,1) at distance sqrt 2 beats (3,4) and (0,5), both at 5.
    EXPECT_EQ(*p, QPointF(1, 1));
    EXPECT_DOUBLE_EQ(d, std::sqrt(2.0));
    // Between (3,4) and (0,5), both exactly 5 away, the first in the list is kept.
    EXPECT_EQ(*FindNearestPoint(QPointF(0, 0), {QPointF(3, 4), QPointF(0, 5)}, d), QPointF(3, 4));
}
