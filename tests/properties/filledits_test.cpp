// Hatch fills: every pattern the table offers draws at its smallest and largest scale, the
// slider and the scale follow each other, and the fill editors' set routines and steps.
#include "editfixture.h"
#include "platform/engine/hatchpatterns.h"
#include "platform/engine/output.h"
#include "platform/helper/klvdll.h"
#include "properties/filledits.h"
#include "properties/styleedits.h"

#include <QImage>
#include <cmath>

using namespace edittest;

namespace {

// A square room filled with `mode` and the pattern, its outline not drawn, rendered alone.
QImage RenderRoom(const QString &pattern, double scale, int mode, double side)
{
    // Each call uses a fresh document, so the image holds this rectangle alone. The Null pen drops
    // its outline, so every coloured pixel comes from the fill.
    engine::Document doc;
    auto rect = std::make_unique<engine::RectFigure>();
    rect->setWidth(side);
    rect->setHeight(side);
    rect->setPenStyle(engine::PenStyles::Null);
    rect->setFillMode(mode);
    // Colour index 1 renders red, as the transparency test below relies on.
    rect->setFillColor(engine::FigureColor::fromIndex(1));
    rect->setHatchBlock(pattern);
    rect->setHatchScale(scale);
    doc.AddFigure(std::move(rect));
    QImage image;
    // The region always fills 200 by 200 pixels, so a larger side draws the pattern smaller. On
    // failure the test is marked failed and the empty image is returned, which then counts no
    // pixels.
    EXPECT_TRUE(
        engine::RenderRegionToImage(doc, QRectF(0, 0, side, side), QSize(200, 200), &image).ok());
    return image;
}

// Counts every pixel that is not exactly white, so antialiased edges count too.
int CountColoured(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += QColor(image.pixel(x, y)) != QColor(Qt::white);
    return n;
}

// Pixels whose colour differs clearly between the two images.
int CountDifferent(const QImage &a, const QImage &b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p(a.pixel(x, y)), q(b.pixel(x, y));
            // A pixel counts when its three channel differences add up to more than 48: (255,0,0)
            // against (255,20,20) sums to 40 and does not count. Both images must be the same
            // size, as RenderRoom's always are.
            n += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) +
                     std::abs(p.blue() - q.blue()) >
                 48;
        }
    return n;
}

} // namespace

TEST(HatchPatterns, EveryRowDrawsAtItsSmallestAndLargestScale)
{
    // The table is built before HatchPatternTable is read; rows 2 to LastHatchPatternRow are
    // walked, and each name must also be found in the engine's library.
    BuildHatchPatternTable();
    const HatchPatterns &table = HatchPatternTable();
    for (int row = 2; row <= LastHatchPatternRow; ++row) {
        const HatchPatternEntry &e = table[size_t(row)];
        const engine::HatchPattern *pattern = engine::FindHatchPattern(e.PatternName);
        ASSERT_TRUE(pattern) << e.PatternName.toStdString() << " is not in the engine's library";
        for (int position : {1, 100}) {
            const double scale = HatchScaleForSlider(position, e.PatternName);
            // Slider position 1 must give exactly the row's MinimumScale, and 100 its
            // MaximumScale.
            EXPECT_DOUBLE_EQ(scale, position == 1 ? e.MinimumScale : e.MaximumScale);
            // A room some forty line spacings wide, so the lines are pixels apart.
            const double side = 40 * engine::HatchMinimumSpacing(*pattern, scale);
            ASSERT_GT(side, 0) << e.PatternName.toStdString();
            const QImage hatch = RenderRoom(e.PatternName, scale, engine::FillModes::Pattern, side);
            const QImage solid = RenderRoom(e.PatternName, scale, engine::FillModes::Solid, side);
            EXPECT_GT(CountColoured(hatch), 0) << e.PatternName.toStdString() << " at " << position;
            // More than a tenth of the pixels, 4000 of 40000, must differ from a solid fill of the
            // same room, otherwise the lines have merged.
            EXPECT_GT(CountDifferent(hatch, solid), hatch.width() * hatch.height() / 10)
                << e.PatternName.toStdString() << " at " << position << " looks like a solid fill";
        }
    }
}

class FillEdits : public EditTest
{
};

TEST_F(FillEdits, SliderAndScaleFollowEachOther)
{
    // The slider position is kept in field 18 of the figure's comma-separated label. Switching to
    // ANSI31 recomputes the scale from that stored position for the new pattern, and switching
    // back to HOUND readies the next round.
    auto *r = Rect();
    r->setHatchBlock(QStringLiteral("HOUND"));
    select({r});
    for (int position : {1, 37, 100}) {
        ApplyHatchScalePosition(position);
        EXPECT_DOUBLE_EQ(r->HatchScale(), HatchScaleForSlider(position, QStringLiteral("HOUND")));
        EXPECT_DOUBLE_EQ(GetCommonHatchScale(WorkingSelectionName), r->HatchScale());
        // The position the figure keeps gives its scale back for another pattern.
        EXPECT_EQ(GetDelimitedField(r->Label(), 18, QStringLiteral(",")).toInt(), position);
        ApplyFillTypeRow(FindHatchPatternIndex(QStringLiteral("ANSI31")));
        EXPECT_DOUBLE_EQ(r->HatchScale(), HatchScaleForSlider(position, QStringLiteral("ANSI31")));
        ApplyFillTypeRow(FindHatchPatternIndex(QStringLiteral("HOUND")));
    }
}

TEST_F(FillEdits, TransparentLeavesTheFillOutAndFilledPutsItBack)
{
    auto *r = Rect();
    r->setFillColor(engine::FigureColor::fromIndex(1));
    r->setHatchBlock(QStringLiteral("Solid"));
    r->setFillMode(engine::FillModes::Pattern);
    select({r});
    // Pixel (60,40) is the centre of the 120 by 80 image, which is world point (2,1) in a region
    // that starts at (-1,-1) and is six wide and four high.
    auto inside = [&] {
        QImage image;
        engine::RenderRegionToImage(doc(), QRectF(-1, -1, 6, 4), QSize(120, 80), &image);
        return QColor(image.pixel(60, 40));
    };
    EXPECT_EQ(inside(), QColor(Qt::red));
    // Option 0 sets fill mode 0 and leaves the figure shown as Selected; option 1 restores the
    // fill and the Drawn state. Each call is one undo step, hence the count of 2.
    ApplyFilledOption(0);
    EXPECT_EQ(r->FillMode(), 0);
    EXPECT_EQ(r->HighLight(), engine::DisplayState::Selected);
    EXPECT_EQ(inside(), QColor(Qt::white)) << "a transparent figure shows what lies beneath";
    ApplyFilledOption(1);
    EXPECT_EQ(r->HighLight(), engine::DisplayState::Drawn);
    EXPECT_EQ(inside(), QColor(Qt::red));
    // FillTypeCaption(-2) names Solid, and the hatch options are hidden for Solid but shown for
    // the mixed-blocks marker.
    EXPECT_EQ(FillTypeCaption(-2), "Solid");
    EXPECT_FALSE(HatchOptionsShown(QStringLiteral("Solid")));
    EXPECT_TRUE(HatchOptionsShown(QStringLiteral("_MIXED_BLOCKS_")));
    EXPECT_EQ(UndoableStepCount(), 2);
}

TEST_F(FillEdits, AngleStepsTurnToTheNextMultipleInTheDirection)
{
    auto *r = Rect();
    select({r});
    struct Case
    {
        int button, direction;
        double from, to;
    };
    // Button 0 resets to zero whichever the direction. Button 5 turning down from 0 ends at 270,
    // so a result below zero wraps into 0 to 360, and button 4 turning down from 10 stops at 0.
    const Case cases[] = {
        {1, 1, 0, 1},    {2, 1, 10, 15},  {3, 1, 22.5, 45}, {4, -1, 10, 0},
        {5, -1, 0, 270}, {6, 1, 90, 180}, {0, 1, 123, 0}, // Reset To Zero
    };
    for (const Case &c : cases) {
        SetHatchAngle(c.from, WorkingSelectionName);
        EXPECT_DOUBLE_EQ(StepHatchAngle(c.button, c.direction), c.to) << c.button;
        // The figure keeps radians, so the expected degrees are converted and normalised the same
        // way before comparing.
        EXPECT_NEAR(r->HatchAngle(), NormalizeRadians(c.to * M_PI / 180), 1e-12) << c.button;
    }
    // Compared exactly: button 4 waits 0.35 or 0.25 depending on the flag, and button 1 waits
    // 0.05.
    EXPECT_EQ(HatchAngleRepeatDelay(4, true), 0.35);
    EXPECT_EQ(HatchAngleRepeatDelay(4, false), 0.25);
    EXPECT_EQ(HatchAngleRepeatDelay(1, false), 0.05);
    // The tool keeps its own angle.
    ActiveDrawingTool().toolCode = RectangleTool;
    ActiveDrawingTool().hatchAngle = 30;
    EXPECT_DOUBLE_EQ(StepHatchAngle(4, 1), 45);
    EXPECT_DOUBLE_EQ(ActiveDrawingTool().hatchAngle, 45);
}

TEST_F(FillEdits, SetRoutinesOnMissingOrEmptySelectionsChangeNothing)
{
    // The rectangle exists but the working selection is emptied, and "nothing" names no selection
    // set up here. Every setter returns 0 for both names, and no undo step is recorded.
    Rect();
    working().RemoveAll();
    for (const QString &name : {WorkingSelectionName, QStringLiteral("nothing")}) {
        EXPECT_EQ(SetFillMode(12, name), 0);
        EXPECT_EQ(SetFillType(QStringLiteral("ANSI31"), name), 0);
        EXPECT_EQ(SetHatchScalePosition(5, name), 0);
        EXPECT_EQ(SetHatchAngle(5, name), 0);
        EXPECT_EQ(SetSelectionPenColor(5, name), 0);
        EXPECT_EQ(SetSelectionPenWidth(5, name), 0);
    }
    EXPECT_EQ(UndoableStepCount(), 0);
}
