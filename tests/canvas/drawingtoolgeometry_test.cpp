// The drawing tools' angle snap, rectangle normalising, wall outlines and caption texts.
#include "canvas/drawingtoolgeometry.h"
#include "platform/engine/figures.h"
#include "platform/helper/klvdll.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Wraps the helper library's formatter as a LengthFormatter and passes all six arguments through
// unchanged.
LengthFormatter Helper()
{
    return [](int32_t s, int32_t f, int32_t m, double v, int32_t p, int32_t r) {
        return GETFORMATEDTEXTFROMINCHES(s, f, m, v, p, r);
    };
}

// Length settings using the first display format and accuracy 16, scaled by the given factor.
LengthTextSettings Feet(double factor)
{
    LengthTextSettings s;
    s.DisplayFormat[0] = 0; // 10 Feet 6 Inches
    s.Accuracy[0] = 16;
    s.ScaleFactor = factor;
    return s;
}

} // namespace

TEST(DrawingToolGeometry, AngleSnapLandsOnTheStepsRay)
{
    struct Case
    {
        QPointF cursor;
        double step;
        QPointF expected;
    };
    const double t40 = std::tan(40 * M_PI / 180), t50 = std::tan(50 * M_PI / 180);
    const Case cases[] = {
        {{10, 10 * t40}, 45, {10 * t40, 10 * t40}}, // 40 degrees: onto 45, the nearer crossing
        {{10, 10 * t50}, 45, {10, 10}},             // 50 degrees: onto 45 too
        {{10, 1}, 90, {10, 0}},
        {{-3, 10}, 90, {0, 10}},
        {{10, 3}, 22.5, {3 / std::tan(22.5 * M_PI / 180), 3}}, // the horizontal crossing is nearer
        {{4, 5}, 0, {4, 5}},
    };
    for (const Case &c : cases) {
        const QPointF got = ConstrainDrawingPoint({0, 0}, c.cursor, c.step);
        EXPECT_NEAR(got.x(), c.expected.x(), 1e-6) << c.cursor.x() << "," << c.cursor.y();
        EXPECT_NEAR(got.y(), c.expected.y(), 1e-6) << c.cursor.x() << "," << c.cursor.y();
    }
}

// A rectangle stored at (10,10) with size -4 by -3 spans x 6 to 10 and y 7 to 10, so it becomes
// (6,7) with size 4 by 3. Other kinds and null are accepted and left as they are.
TEST(DrawingToolGeometry, RectanglesDraggedToTheLowerLeftGetPositiveSizes)
{
    engine::RectFigure rect;
    rect.setInsertionPoint({10, 10});
    rect.setWidth(-4);
    rect.setHeight(-3);
    NormalizeRect(&rect);
    EXPECT_EQ(rect.InsertionPoint(), QPointF(6, 7));
    EXPECT_DOUBLE_EQ(rect.width(), 4);
    EXPECT_DOUBLE_EQ(rect.height(), 3);
    engine::LineFigure line;
    NormalizeRect(&line); // other kinds are left alone
    NormalizeRect(nullptr);
}

// Turning a 120 by 4.5 rectangle by a quarter turn swaps its box to 4.5 wide and 120 tall. The
// outline repeats its first vertex to close, copies the label and takes the pen colour as its fill
// colour, solid only when filling is asked for.
TEST(DrawingToolGeometry, WallOutlineIsAClosedTurnedFiveVertexPolyline)
{
    engine::RectFigure rect;
    rect.setInsertionPoint({0, 0});
    rect.setWidth(120);
    rect.setHeight(4.5);
    rect.setRotation(M_PI / 2);
    rect.setLabel(QStringLiteral("1,1,1,"));
    rect.setPenColor(engine::FigureColor::fromIndex(3));
    auto poly = ConvertRectToPolyline(rect, true, QStringLiteral("WALLS"));
    ASSERT_EQ(poly->vertexCount(), 5);
    EXPECT_EQ(poly->vertex(0), poly->vertex(4));
    const QRectF box = poly->GetBoundingBox();
    EXPECT_NEAR(box.width(), 4.5, 1e-9);
    EXPECT_NEAR(box.height(), 120, 1e-9);
    EXPECT_EQ(poly->Label(), "1,1,1,");
    EXPECT_EQ(poly->FillColor().ColorIndex(), 3);
    EXPECT_EQ(poly->FillMode(), engine::FillModes::Solid);
    EXPECT_EQ(poly->LayerName(), "WALLS");
    EXPECT_EQ(ConvertRectToPolyline(rect, false, "WALLS")->FillMode(), engine::FillModes::None);
}

// Values are in inches. With conversion 1 the value is divided by the factor (120 / 48 = 2.5), and
// with conversion 2 it is multiplied (120 × 0.5 = 60 inches, 5 feet). With a second value, kind 2
// shows it first as an angle, and kind 1 scales it as a length too, so 48 / 48 = 1 inch comes
// before 24 / 48 = 1/2.
TEST(DrawingToolGeometry, CaptionTexts)
{
    struct Case
    {
        double value;
        int conversion, kind;
        double second, factor;
        const char *expected;
    };
    const Case cases[] = {
        {120, 1, 0, 0, 48, "2 1/2 Inches"},
        {120, 1, 0, 0, 0, "10 Feet"}, // no scale ratio: nothing is divided
        {120, 2, 0, 0, 0.5, "5 Feet"},
        {120, 7, 0, 0, 1, ""},
        {0, 0, 0, 0, 1, ""},
        {24, 0, 2, 45, 1, "45°  /  2 Feet"},
        {24, 1, 1, 48, 48, "1 Inch  /  1/2 Inch"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MeasurementCaptionText(c.value, true, c.conversion, c.kind, c.second,
                                         Feet(c.factor), Helper())
                      .toStdString(),
                  c.expected)
            << c.value << " " << c.conversion << " " << c.kind;
}
