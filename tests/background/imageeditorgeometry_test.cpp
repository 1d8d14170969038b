// The editor's geometry as tables: moves, alignments, proportional steps, fits, turns, the grip
// resize with its fixed corner, the Shift lock, the Ctrl+R turn, labels and window placement.
#include "background/imageeditorgeometry.h"
#include "platform/engine/figures.h"
#include "platform/engine/imagetable.h"
#include "platform/helper/klvdll.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Builds a Letter page of 8.5 by 11 with the given margins; an orientation of 2 makes the geometry
// swap the paper sides and the left and top margins, as the work-area test shows.
PageInfo letter(double left = 0.5, double right = 0.5, double top = 0.5, double bottom = 0.5,
                int32_t orientation = 1)
{
    PageInfo info;
    info.PAPERWIDTH = 8.5f;
    info.PAPERHEIGHT = 11.0f;
    info.PAPERORIENTATION = orientation;
    info.LEFTMARGIN = float(left);
    info.RIGHTMARGIN = float(right);
    info.TOPMARGIN = float(top);
    info.BOTTOMMARGIN = float(bottom);
    return info;
}

// Multiplies degrees into radians, the unit that ImagePlacement::Rotation and the figures'
// Rotation() hold: a turn of 90 reads back as M_PI / 2.
constexpr double Deg = M_PI / 180;

// Compares each coordinate within a tolerance, since points that come out of sines and cosines
// seldom match exactly.
void expectNear(QPointF a, QPointF b, double tolerance = 1e-9)
{
    EXPECT_NEAR(a.x(), b.x(), tolerance);
    EXPECT_NEAR(a.y(), b.y(), tolerance);
}

} // namespace

TEST(ImageEditorGeometry, MovesAndAlignsAsTheButtonsSay)
{
    // Buttons 1 to 4 move left, right, towards positive y and towards negative y by the step; any
    // other button gives no move.
    EXPECT_EQ(MoveOffset(1, 0.25), QPointF(-0.25, 0));
    EXPECT_EQ(MoveOffset(2, 0.25), QPointF(0.25, 0));
    EXPECT_EQ(MoveOffset(3, 0.25), QPointF(0, 0.25));
    EXPECT_EQ(MoveOffset(4, 0.25), QPointF(0, -0.25));
    EXPECT_EQ(MoveOffset(5, 0.25), QPointF());

    // Page 2 of a row (x 8.5 to 17), margins left 1, right 0.25, top 0.75, bottom 0.5: the
    // editor insets the right edge by the left margin and the upper edge by the bottom margin
    // (button 2) or the top margin (button 3).
    const PageRect page{8.5, 0, 17, 11};
    // Margins of 1, 0.25, 0.75 and 0.5 differ on every side, so each target below shows which
    // margin the editor uses.
    const PageInfo info = letter(1, 0.25, 0.75, 0.5);
    const QRectF box(10, 2, 4, 3); // x 10..14, y 2..5
    struct Case
    {
        int button;
        QPointF offset;
    };
    // Targets traced: button 1 takes the box's low corner to (8.5 + 1, 0 + 0.5); button 2 takes
    // its left and top to 9.5 and 11 - 0.5; button 3 takes its right and top to 17 - 1 and 11 -
    // 0.75; button 4 uses the right and the bottom; button 5 moves the centre (12, 3.5) to the
    // middle of 9.5..16 and 0.5..10.5, which is (12.75, 5.5).
    const Case cases[] = {
        {1, {9.5 - 10, 0.5 - 2}}, {2, {9.5 - 10, 10.5 - 5}},    {3, {16 - 14, 10.25 - 5}},
        {4, {16 - 14, 0.5 - 2}},  {5, {12.75 - 12, 5.5 - 3.5}}, {6, {0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        // The trace names the failing button, since all cases share one box.
        expectNear(AlignOffset(c.button, box, page, info), c.offset);
    }
}

TEST(ImageEditorGeometry, SizeStepsKeepTheStartRatioAndStopAboveOneUnit)
{
    struct Case
    {
        ImagePlacement start;
        double ratio, step;
        bool changed;
        double width, height;
    };
    // The ratio is height over width: 4 + 0.5 = 4.5 wide gives 4.5 * 0.75 = 3.375. A step is
    // refused, and the size kept, when a side would drop to 1 or below: 1.2 - 0.2 is exactly 1 in
    // the last case.
    const Case cases[] = {
        {{{0, 0}, 4, 3, 0}, 0.75, 0.5, true, 4.5, 3.375},
        {{{0, 0}, 4, 3, 0}, 0.75, -0.5, true, 3.5, 2.625},
        {{{0, 0}, 1.4, 1.05, 0}, 0.75, -0.1, false, 1.4, 1.05}, // height + step would be 0.95
        {{{0, 0}, 1.2, 3, 0}, 2.5, -0.2, false, 1.2, 3},        // width would reach 1
    };
    for (const Case &c : cases) {
        // A copy, so the case's start survives to check that the insertion point does not move.
        ImagePlacement p = c.start;
        EXPECT_EQ(SizeStep(p, c.ratio, c.step), c.changed);
        EXPECT_DOUBLE_EQ(p.Width, c.width);
        EXPECT_DOUBLE_EQ(p.Height, c.height);
        EXPECT_EQ(p.Insertion, c.start.Insertion);
    }
}

TEST(ImageEditorGeometry, FitsTheTurnedBoxToTheEditorsWorkArea)
{
    // Portrait Letter, left 0.5 and top 1: work width 7.5, height 9.
    const PageInfo portrait = letter(0.5, 2, 1, 3);
    // Only the paper side and the left margin count: 8.5 - 2 * 0.5 = 7.5 and 11 - 2 * 1 = 9; the
    // right margin of 2 and the bottom of 3 play no part.
    EXPECT_DOUBLE_EQ(EditorWorkWidth(portrait), 7.5);
    EXPECT_DOUBLE_EQ(EditorWorkHeight(portrait), 9);
    // Landscape exchanges the paper sides and the left and top margins.
    const PageInfo landscape = letter(0.5, 2, 1, 3, 2);
    // Landscape takes 11 - 2 * 1 = 9 across and 8.5 - 2 * 0.5 = 7.5 down.
    EXPECT_DOUBLE_EQ(EditorWorkWidth(landscape), 9);
    EXPECT_DOUBLE_EQ(EditorWorkHeight(landscape), 7.5);

    ImagePlacement flat{{1, 2}, 10, 5, 0};
    // The fit scales both sides by one factor: 7.5 / 10 = 0.75 turns the height of 5 into 3.75,
    // and the insertion point stays.
    ASSERT_TRUE(FitToWorkWidth(flat, portrait));
    EXPECT_DOUBLE_EQ(flat.Width, 7.5);
    EXPECT_DOUBLE_EQ(flat.Height, 3.75);
    EXPECT_EQ(flat.Insertion, QPointF(1, 2));
    // Continues from the fitted size: 9 / 3.75 = 2.4, so the width becomes 7.5 * 2.4 = 18.
    ASSERT_TRUE(FitToWorkHeight(flat, portrait));
    EXPECT_DOUBLE_EQ(flat.Height, 9);
    EXPECT_DOUBLE_EQ(flat.Width, 18);

    // Turned 45 degrees: the box, not the image's own width, takes the work width.
    ImagePlacement turned{{1, 2}, 4, 4, 45 * Deg};
    // A 4 by 4 square at 45 degrees has a box 4 * sqrt(2) wide, so the side scales to 7.5 /
    // sqrt(2) for the box to span 7.5.
    ASSERT_TRUE(FitToWorkWidth(turned, portrait));
    EXPECT_NEAR(PlacementBox(turned).width(), 7.5, 1e-12);
    EXPECT_NEAR(turned.Width, 7.5 / std::sqrt(2.0), 1e-12);

    ImagePlacement empty{{0, 0}, 0, 0, 0};
    // With no size there is nothing to scale, and both fits report false.
    EXPECT_FALSE(FitToWorkWidth(empty, portrait));
    EXPECT_FALSE(FitToWorkHeight(empty, portrait));
}

TEST(ImageEditorGeometry, TurnsGoToTheNextStepAboutTheCentre)
{
    struct Case
    {
        int button, direction;
        double from, to; // degrees
        double repeat;   // seconds
    };
    const Case cases[] = {
        {1, 1, 30, 31, 0.6 / 180}, {2, 1, 30, 45, 0.05},  {3, 1, 30, 45, 0.075},
        {4, 1, 30, 45, 0.15},      {5, 1, 30, 90, 0.3},   {6, 1, 30, 180, 0.6},
        {5, -1, 30, 0, 0.3},       {2, -1, 30, 15, 0.05}, {5, 1, 90, 180, 0.3},
        {6, -1, 0, 180, 0.6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " " << c.direction << " " << c.from);
        // Steps per button are 1, 15, 22.5, 45, 90 and 180 degrees; the repeat delay is 0.6
        // seconds per 180 degrees, so 15 degrees repeat every 0.05 seconds.
        const double step = RotateButtonStep(c.button, c.direction);
        EXPECT_NEAR(RotateRepeatDelay(step), c.repeat, 1e-12);
        ImagePlacement p{{2, 3}, 4, 2, c.from * Deg};
        const QPointF centre = PlacementBox(p).center();
        // With -1 the target is the next multiple of the step in the given direction, never the
        // current angle: 30 goes to 45 at 22.5, 90 goes on to 180 at 90, and 0 turned by -180 ends
        // at 180 once normalized.
        RotatePlacementTo(p, RotateTargetDegrees(p.Rotation, step, -1));
        EXPECT_NEAR(NormalizeAngle(p.Rotation), c.to, 1e-9);
        // The turn pivots on the box's centre, so the centre stays while the insertion point
        // moves; width and height are left alone.
        expectNear(PlacementBox(p).center(), centre);
        EXPECT_DOUBLE_EQ(p.Width, 4);
        EXPECT_DOUBLE_EQ(p.Height, 2);
    }
    // With a last argument of 0 the step itself comes back as the target, whatever the current
    // rotation.
    EXPECT_DOUBLE_EQ(RotateTargetDegrees(1.0, -12.5, 0), -12.5);
    EXPECT_EQ(RotateButtonStep(7, 1), 0);

    // Set Degrees limits.
    for (double ok : {-359.99, 0.0, 359.99})
        EXPECT_TRUE(ValidRotateDegrees(ok));
    // Accepted angles lie strictly between -360 and 360.
    for (double bad : {-360.0, 360.0, 400.0})
        EXPECT_FALSE(ValidRotateDegrees(bad));

    // Zoom limits.
    EXPECT_TRUE(CanZoom(1, 0.00021));
    // The first kind needs a value above 0.0002, the second one below 0.5; the third accepts 1.
    EXPECT_FALSE(CanZoom(1, 0.0002));
    EXPECT_TRUE(CanZoom(2, 0.49));
    EXPECT_FALSE(CanZoom(2, 0.5));
    EXPECT_TRUE(CanZoom(3, 1));
}

TEST(ImageEditorGeometry, TheShiftLockFollowsTheFirstMovement)
{
    const QPointF press(1, 1);
    // The larger of the horizontal and vertical distances from the press picks the axis: (2, 1)
    // away gives 1.
    EXPECT_EQ(DecideAxisLock(press, {3, 2}), 1);
    EXPECT_EQ(DecideAxisLock(press, {2, 3}), 2);
    EXPECT_EQ(DecideAxisLock(press, {2, 2}), 1); // a tie is horizontal
    // Lock 1 keeps the press's y, lock 2 keeps its x, and 0 leaves the point as it is.
    EXPECT_EQ(ApplyAxisLock(1, {1, 1}, {4, 5}), QPointF(4, 1));
    EXPECT_EQ(ApplyAxisLock(2, {1, 1}, {4, 5}), QPointF(1, 5));
    EXPECT_EQ(ApplyAxisLock(0, {1, 1}, {4, 5}), QPointF(4, 5));
}

TEST(ImageEditorGeometry, AGripResizeKeepsTheOppositeCornerAlsoWhenTurned)
{
    struct Case
    {
        double degrees;
        int grip;
        QPointF drag; // from the grip's corner, along the drawing's axes
    };
    const Case cases[] = {
        {30, 0, {-0.7, -0.4}}, {30, 0, {0.5, 0.9}}, {30, 1, {1.2, 0.3}}, {30, 1, {-0.6, -0.8}},
        {0, 0, {-1, -1}},      {0, 1, {2, 1}},      {210, 0, {0.3, -1}}, {-45, 1, {1, -1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " grip " << c.grip);
        // Grip 0 drags corners[0] with corners[2] fixed, grip 1 the reverse; the drags go outwards
        // and inwards and, at 30, 210 and -45 degrees, cross the image's own axes.
        const ImagePlacement start{{2, 3}, 4, 3, c.degrees * Deg};
        const auto corners = PlacementCorners(start);
        const QPointF grip = c.grip == 0 ? corners[0] : corners[2];
        const QPointF fixed = c.grip == 0 ? corners[2] : corners[0];
        ImageGripResize resize;
        // The ratio handed to Begin, not the drag, decides the shape of every result.
        resize.Begin(start, c.grip, 4.0 / 3);
        // In steps, as the mouse goes.
        resize.MoveTo(grip + c.drag / 2);
        // The half-way move comes first, as a drag would, and only the last position is checked.
        const ImagePlacement p = resize.MoveTo(grip + c.drag);
        const auto after = PlacementCorners(p);
        expectNear(c.grip == 0 ? after[2] : after[0], fixed);
        EXPECT_NEAR(p.Width / p.Height, 4.0 / 3, 1e-12);
        EXPECT_DOUBLE_EQ(p.Rotation, start.Rotation);
        EXPECT_NE(p.Height, start.Height);
        // The band's height is the image's.
        EXPECT_NEAR(resize.Band().height(), p.Height, 1e-12);
    }

    // A band turned inside out keeps the last size.
    ImageGripResize resize;
    const ImagePlacement start{{0, 0}, 4, 3, 0};
    resize.Begin(start, 1, 4.0 / 3);
    EXPECT_EQ(resize.MoveTo({-5, -5}), start);
}

TEST(ImageEditorGeometry, TheMouseTurnIsTheChangeOfDirectionFromTheCentre)
{
    ImageMouseTurn turn;
    // Begin takes the centre and the first mouse point; each MoveTo returns the change in
    // direction since the previous point, not since Begin.
    turn.Begin({0, 0}, {1, 0});
    EXPECT_NEAR(turn.MoveTo({1, 1}), 45, 1e-9);
    // (2, 2) lies on the same ray from the centre as (1, 1), so there is no change.
    EXPECT_EQ(turn.MoveTo({2, 2}), 0); // same direction
    EXPECT_NEAR(turn.MoveTo({0, 1}), 45, 1e-9);
    // From (0, 1) back to (1, 0) is a clockwise quarter, hence -90.
    EXPECT_NEAR(turn.MoveTo({1, 0}), -90, 1e-9);

    ImagePlacement p{{-2, -1}, 4, 2, 0};
    // A turn of 90 about the origin sends (x, y) to (-y, x): (-2, -1) becomes (1, -2), and 90 is
    // added to the rotation.
    RotatePlacementBy(p, 90, {0, 0});
    expectNear(p.Insertion, {1, -2});
    EXPECT_NEAR(p.Rotation, M_PI / 2, 1e-12);
}

TEST(ImageEditorGeometry, LabelsShowAngleSizeAndPositionOnThePage)
{
    // Without an image the angle label keeps its caption and the four other texts stay empty.
    EXPECT_EQ(AngleLabelText(nullptr), QStringLiteral("Angle:"));
    EXPECT_EQ(PositionLabelTexts(nullptr, {}, {}), (std::array<QString, 2>{}));
    EXPECT_EQ(SizeLabelTexts(nullptr, {}), (std::array<QString, 2>{}));

    engine::ImageFigure image;
    image.setInsertionPoint({9.5, 2});
    image.setWidth(4);
    image.setHeight(3);
    image.setWidth(4);
    struct Case
    {
        double degrees;
        const char *text;
    };
    // Positive angles get two spaces so the digits line up with a minus sign; 390 degrees shows as
    // 30.
    for (const Case &c : {Case{30, "Angle:  30°"}, Case{0, "Angle:  0°"},
                          Case{-22.5, "Angle: -22.5°"}, Case{390, "Angle:  30°"}}) {
        image.setRotation(c.degrees * Deg);
        EXPECT_EQ(AngleLabelText(&image), QString::fromUtf8(c.text));
    }

    LengthTextSettings us;
    us.DisplayFormat[0] = 0;
    const PageRect second{8.5, 0, 17, 11}; // the second page of a row
    // The x text is measured from the page's left edge, 9.5 - 8.5 = 1; the y text from the page's
    // top edge down to the image's top, 11 - (2 + 3) = 6.
    const auto position = PositionLabelTexts(&image, second, us);
    const auto size = SizeLabelTexts(&image, us);
    EXPECT_EQ(position[0], FormatLengthText(1, false, us, GETFORMATEDTEXTFROMINCHES));
    EXPECT_EQ(position[1], FormatLengthText(6, false, us, GETFORMATEDTEXTFROMINCHES));
    EXPECT_EQ(size[0], FormatLengthText(4, false, us, GETFORMATEDTEXTFROMINCHES));
    EXPECT_EQ(size[1], FormatLengthText(3, false, us, GETFORMATEDTEXTFROMINCHES));
    // Left of and above the page: 7.5 - 8.5 = -1 and 11 - (9 + 3) = -1; the minus is put before
    // the formatted length.
    image.setInsertionPoint({7.5, 9});
    const auto outside = PositionLabelTexts(&image, second, us);
    EXPECT_EQ(outside[0],
              QStringLiteral("-") + FormatLengthText(1, false, us, GETFORMATEDTEXTFROMINCHES));
    EXPECT_EQ(outside[1],
              QStringLiteral("-") + FormatLengthText(1, false, us, GETFORMATEDTEXTFROMINCHES));
}

TEST(ImageEditorGeometry, TheRememberedPlacementStaysOnTheScreen)
{
    // A 1920 x 1080 pixel screen at 15 twips a pixel.
    const int32_t W = 1920 * 15, H = 1080 * 15;
    struct Case
    {
        const char *name;
        EditorWindowPlacement stored;
        bool present;
        EditorWindowPlacement expected;
    };
    // Fields are state, width, height, left and top in twips. A missing placement takes 3/4 of
    // 28800 by 16200, centred at (28800 - 21600) / 2 = 3600. A zero side becomes 200 pixels, 3000
    // twips. A window is pulled back until 1800 twips, 120 pixels, remain on screen: a left of
    // 40000 goes to 28800 - 1800, and -9000 with a width of 6000 goes to 1800 - 6000 = -4200.
    const Case cases[] = {
        {"missing: 3/4 of the screen, centred",
         {0, 0, 0, 0, 0},
         false,
         {0, 21600, 12150, 3600, 2025}},
        {"kept", {1, 15000, 9000, 1000, 500}, true, {1, 15000, 9000, 1000, 500}},
        {"width 0 becomes 200 pixels", {0, 0, 0, 100, 100}, true, {0, 3000, 3000, 100, 100}},
        {"from a larger screen: pulled back",
         {0, 40000, 20000, 40000, 30000},
         true,
         {0, W, H, W - 1800, H - 1800}},
        {"far left and above", {0, 6000, 6000, -9000, -9000}, true, {0, 6000, 6000, -4200, -4200}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The four flags say whether each stored value was found; the last two arguments are twips
        // per pixel.
        EXPECT_EQ(ClampEditorPlacement(c.stored, c.present, c.present, c.present, c.present, W, H,
                                       15, 15),
                  c.expected);
    }
}
