// The renderer: every figure kind with its pen, fill, hatch, text, image, block
// references, display states and line types, checked on the pixels of a rendered image.
#include "fixture.h"
#include "platform/engine/hatchpatterns.h"
#include "platform/engine/renderer.h"

#include <QPainter>
#include <QTemporaryDir>

using namespace engine;
using namespace enginetest;

namespace {
const QColor Red(255, 0, 0), Green(0, 255, 0), Blue(0, 0, 255), Black(0, 0, 0);
}

// Four horizontal lines, one per display case, each sampled at x = 5 on its own row.
TEST(Renderer, LinesTakeTheirPaletteColourAndDisplayState)
{
    Document doc;
    addLine(doc, {1, 2}, {9, 2}, 1);                                     // red
    addLine(doc, {1, 4}, {9, 4}, 7)->setHighLight(DisplayState::Hidden); // hidden
    addLine(doc, {1, 6}, {9, 6}, 7)->setHighLight(DisplayState::Selected);
    auto *frozen = addLine(doc, {1, 8}, {9, 8}, 5);
    frozen->setLayerName("FROZEN");
    // The layer is created after the line names it; the line is still skipped, because the frozen
    // state is looked up when rendering.
    doc.Layers().Add("FROZEN")->setFrozen(true);

    const QImage image = renderTen(doc);
    EXPECT_TRUE(colorNear(image, px(5, 2), Red));
    // One unit above the red line is blank, so the line's ink stays on its row.
    EXPECT_TRUE(blankNear(image, px(5, 3), 3));
    EXPECT_TRUE(blankNear(image, px(5, 4), 3)) << "hidden figures are not drawn";
    EXPECT_TRUE(colorNear(image, px(5, 6), QColor(0, 120, 215))) << "selected: highlight";
    EXPECT_TRUE(blankNear(image, px(5, 8), 3)) << "frozen layers are not drawn";
}

// Three lines test three ways of choosing a colour: through the layer, as a direct RGB value, and
// through a palette index.
TEST(Renderer, ColoursResolveByLayerRgbAndThroughTheViewPalette)
{
    Document doc;
    doc.Layers().Add("GREENLAYER")->setPenColor(FigureColor::fromIndex(3));
    auto *byLayer = addLine(doc, {1, 2}, {9, 2});
    // ByLayer takes the colour of the GREENLAYER layer, index 3, which the test expects to be
    // green.
    byLayer->setPenColor(FigureColor::byLayer());
    byLayer->setLayerName("GREENLAYER");
    addLine(doc, {1, 5}, {9, 5})->setPenColor(FigureColor::fromRgb(qRgb(0, 0, 255)));
    addLine(doc, {1, 8}, {9, 8}, 200);

    Palette palette;
    palette.setRgb(200, 255, 0, 0);
    OutputOptions options = crisp();
    // The options point at the local palette, which stays alive for the whole render below.
    options.palette = &palette;
    const QImage image = renderTen(doc, options);
    EXPECT_TRUE(colorNear(image, px(5, 2), Green));
    EXPECT_TRUE(colorNear(image, px(5, 5), Blue));
    EXPECT_TRUE(colorNear(image, px(5, 8), Red)) << "index 200 through the given palette";
}

TEST(Renderer, PenWidthIsInDrawingUnitsAndLineTypesLeaveGaps)
{
    Document doc;
    // At 10 pixels for 0.5 units, pixels 4 above and below the centre row are still inside the
    // stroke, and 8 below lies outside it.
    addLine(doc, {1, 3}, {9, 3})->setPenWidth(0.5); // 10 pixels wide
    auto *dashed = addLine(doc, {0.5, 7}, {9.5, 7});
    dashed->setPenStyle(102); // Dashed: 36 points on, 18 off
    auto *none = addLine(doc, {1, 9}, {9, 9});
    none->setPenStyle(PenStyles::Null);

    const QImage image = renderTen(doc);
    EXPECT_TRUE(colorNear(image, px(5, 3) + QPoint(0, 4), Black, 0));
    EXPECT_TRUE(colorNear(image, px(5, 3) - QPoint(0, 4), Black, 0));
    EXPECT_TRUE(blankNear(image, px(5, 3) + QPoint(0, 8), 1));

    // The row of the dashed line is scanned between its two ends, skipping the end pixels; each
    // pixel counts as ink or gap. Dashes twice as long as their gaps give roughly two ink pixels
    // per gap pixel, so the thresholds are loose.
    const int row = px(0, 7).y();
    int ink = 0, gaps = 0;
    for (int x = px(0.5, 7).x() + 1; x < px(9.5, 7).x(); ++x)
        (isWhite(image.pixel(x, row)) ? gaps : ink)++;
    EXPECT_GT(ink, 60);
    EXPECT_GT(gaps, 30);
    EXPECT_TRUE(blankNear(image, px(5, 9), 2)) << "null pen draws nothing";
}

TEST(Renderer, FillsSolidHighlightAndNone)
{
    Document doc;
    // A solid fill takes the fill background colour (index 3, expected green).
    auto *solid = addRect(doc, {1, 1}, 3, 3);
    solid->setFillMode(FillModes::Solid);
    solid->setFillBkColor(FigureColor::fromIndex(3));
    auto *byFillColour = addRect(doc, {6, 1}, 3, 3);
    // A pattern fill whose hatch is named Solid is painted in the fill colour instead (index 5,
    // expected blue).
    byFillColour->setFillMode(FillModes::Pattern);
    byFillColour->setHatchBlock("Solid");
    byFillColour->setFillColor(FigureColor::fromIndex(5));
    addRect(doc, {1, 6}, 3, 3); // not filled

    const QImage image = renderTen(doc);
    EXPECT_TRUE(colorNear(image, px(2.5, 2.5), Green, 0, 0));
    EXPECT_TRUE(colorNear(image, px(7.5, 2.5), Blue, 0, 0));
    // The unfilled rectangle's inside stays blank for 10 pixels around its centre, while its left
    // edge at x = 1 carries ink.
    EXPECT_TRUE(blankNear(image, px(2.5, 7.5), 10));
    EXPECT_TRUE(colorNear(image, px(1, 7.5), Black)) << "its outline is drawn";
}

TEST(Renderer, HatchesFillOnlyTheFigureWithTheirLines)
{
    Document doc;
    auto *hatched = addRect(doc, {1, 1}, 8, 4);
    hatched->setFillMode(FillModes::Pattern);
    hatched->setHatchBlock("line"); // horizontal lines, 1 unit apart at this scale
    hatched->setHatchScale(1.0 / HatchUnit / 0.125);
    hatched->setFillColor(FigureColor::fromIndex(1));
    auto *turned = addRect(doc, {1, 6}, 8, 3);
    turned->setFillMode(FillModes::Pattern);
    turned->setHatchBlock("ANSI37");
    turned->setHatchScale(0.1);
    turned->setHatchAngle(0.3);

    const QImage image = renderTen(doc);
    // The hatch lines lie on whole units of y (anchored at the drawing origin).
    EXPECT_TRUE(colorNear(image, px(5, 3), Red, 1));
    // Halfway between two hatch lines nothing is drawn, so the hatch really consists of lines and
    // not a fill.
    EXPECT_TRUE(blankNear(image, px(5, 3.5), 3));
    EXPECT_TRUE(blankNear(image, px(5, 0.5), 4)) << "nothing outside the figure";
    // The band sampled is (2,6.5)-(8,8.5), inside the turned hatch.
    const int ink = inkCount(image, QRect(px(2, 8.5), px(8, 6.5)));
    // QRect includes both corner pixels, so each side gets one more pixel than the difference of
    // its coordinates.
    const int area = (px(8, 6.5).x() - px(2, 8.5).x() + 1) * (px(8, 6.5).y() - px(2, 8.5).y() + 1);
    // The ink must be more than 10% but less than 90% of the area: enough to prove the pattern is
    // drawn, with gaps left between its crossing lines.
    EXPECT_GT(ink, area / 10);
    EXPECT_LT(ink, area * 9 / 10) << "a crossing pattern leaves gaps";
}

TEST(Renderer, EveryPatternOfTheTableMakesLines)
{
    const QStringList names = HatchPatternNames();
    // Each name in the table must be found again when given in lower case with trailing spaces, so
    // the lookup ignores case and surrounding blanks.
    EXPECT_EQ(names.size(), 53);
    for (const QString &name : names) {
        const HatchPattern *p = FindHatchPattern(name.toLower() + "  ");
        ASSERT_TRUE(p) << name.toStdString();
        EXPECT_FALSE(p->families.empty()) << name.toStdString();
        // Every pattern must give at least one segment in a 50 by 50 square; the last argument
        // caps the number of segments.
        const auto segments = HatchSegments(*p, QRectF(0, 0, 50, 50), 0.5, 0.2, 100000);
        EXPECT_FALSE(segments.empty()) << name.toStdString();
    }
    // Dash lengths scale with the pattern: bricks' joints are dashes, not whole lines.
    const double s = 0.01;
    for (const QLineF &l :
         HatchSegments(*FindHatchPattern("AR-B816"), QRectF(0, 0, 5, 5), s, 0, 100000))
        EXPECT_LE(l.length(), 8 * s * HatchUnit * 1.001 + (std::abs(l.dy()) > 0 ? 0 : 10));
    // Solid is not a pattern of the table, and an empty name finds nothing; IsSolidHatchName
    // recognises the solid name even with other case and surrounding blanks.
    EXPECT_FALSE(FindHatchPattern("Solid"));
    EXPECT_FALSE(FindHatchPattern(""));
    EXPECT_TRUE(IsSolidHatchName(" solid "));
    // Far too dense for the area: stops instead of making millions of lines.
    bool truncated = false;
    // At scale 1e-6 a 1000 by 1000 area would need a huge number of lines; with a cap of 1000 the
    // function sets the flag and returns no more than one segment past the cap.
    const auto many = HatchSegments(*FindHatchPattern("ANSI31"), QRectF(0, 0, 1000, 1000), 1e-6, 0,
                                    1000, &truncated);
    EXPECT_TRUE(truncated);
    EXPECT_LE(many.size(), 1001u);
}

TEST(Renderer, CirclesArcsEllipsesAndBulgedPolylines)
{
    Document doc;
    auto circle = std::make_unique<CircleFigure>();
    circle->setCenterPoint({3, 3});
    circle->setRadius(2);
    doc.AddFigure(std::move(circle));
    auto arc = std::make_unique<ArcFigure>();
    arc->setCenterPoint({7, 7});
    arc->setRadius(2);
    arc->setStartAngle(0);
    arc->setEndAngle(M_PI / 2); // counter-clockwise: the upper right quarter
    arc->setPenColor(FigureColor::fromIndex(1));
    doc.AddFigure(std::move(arc));
    auto poly = std::make_unique<PolylineFigure>();
    poly->appendVertex({6, 2}, 1.0); // a half circle bulging counter-clockwise (below)
    poly->appendVertex({9, 2});
    poly->setPenColor(FigureColor::fromIndex(5));
    doc.AddFigure(std::move(poly));

    const QImage image = renderTen(doc);
    // (5,3) and (3,5) lie on the circle of radius 2 around (3,3); its centre stays blank.
    EXPECT_TRUE(colorNear(image, px(5, 3), Black));
    EXPECT_TRUE(colorNear(image, px(3, 5), Black));
    EXPECT_TRUE(blankNear(image, px(3, 3), 5));
    // d = 2/√2 ≈ 1.414, so (7+d, 7+d) is the arc's point at 45°, and (7-d, 7-d) is the point at
    // 225° on the part that is not drawn.
    const double d = 2 / std::sqrt(2.0);
    EXPECT_TRUE(colorNear(image, px(7 + d, 7 + d), Red));
    EXPECT_TRUE(blankNear(image, px(7 - d, 7 - d), 2)) << "the other side of the arc";
    // Bulge 1 between (6,2) and (9,2) makes a half circle of radius 1.5 around (7.5,2); its lowest
    // point is (7.5,0.5), and the mirror point (7.5,3.5) stays blank.
    EXPECT_TRUE(colorNear(image, px(7.5, 0.5), Blue));
    EXPECT_TRUE(blankNear(image, px(7.5, 3.5), 2));
}

TEST(Renderer, TextsWithHeightJustificationAndRotation)
{
    Document doc;
    auto text = std::make_unique<TextFigure>();
    text->setTextString("HHHH");
    text->setHeight(1);
    text->setInsertionPoint({1, 1});
    doc.AddFigure(std::move(text));
    auto turned = std::make_unique<TextFigure>();
    turned->setTextString("HHHH");
    turned->setHeight(1);
    turned->setHorJustify(HorJustify::Center);
    turned->setInsertionPoint({8, 6});
    turned->setRotation(M_PI / 2);
    turned->setPenColor(FigureColor::fromIndex(1));
    auto *t2 = static_cast<TextFigure *>(doc.AddFigure(std::move(turned)));

    const QImage image = renderTen(doc);
    // The first text's bounding box in drawing units must hold more than 200 ink pixels.
    const QRectF box =
        static_cast<TextFigure *>(doc.Figures().item(0))->GetBoundingBox(); // drawing units
    EXPECT_GT(inkCount(image, QRect(px(box.left(), box.bottom()), px(box.right(), box.top()))),
              200);
    // The band y 2.5 to 4 is empty, so text of height 1 set at y = 1 does not reach upward.
    EXPECT_EQ(inkCount(image, QRect(px(1, 4), px(9, 2.5))), 0) << "nothing above the text";
    // Turned by a quarter: a vertical band centred on y = 6, left of x = 8.
    int red = 0;
    // Red pixels are counted exactly, in the strip x 7 to 8, y 4 to 8, where the turned text must
    // lie.
    for (int y = px(0, 8).y(); y <= px(0, 4).y(); ++y)
        for (int x = px(7, 0).x(); x <= px(8, 0).x(); ++x)
            if (colorNear(image, {x, y}, Red, 0))
                ++red;
    EXPECT_GT(red, 100);
    // Nothing is drawn from y 8.6 up to 9.8, so the turned text ends short of that.
    EXPECT_EQ(inkCount(image, QRect(px(7, 9.8), px(8, 8.6))), 0);
    const QRectF b2 = t2->GetBoundingBox();
    EXPECT_NEAR(b2.center().y(), 6, 0.05);
}

TEST(Renderer, ImagesFillTheirFrameAndHiddenPicturesShowNothing)
{
    QTemporaryDir dir;
    // A 4 by 2 red picture is saved, so a 4 by 2 frame shows it without distortion.
    QImage red(4, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString file = dir.filePath("red.png");
    ASSERT_TRUE(red.save(file));
    Document doc;
    auto image = std::make_unique<ImageFigure>();
    ASSERT_TRUE(image->setImageFileName(file).ok());
    image->setInsertionPoint({1, 1});
    image->setWidth(4);
    image->setHeight(2);
    auto *shown = static_cast<ImageFigure *>(doc.AddFigure(std::move(image)));
    // Only this figure has a file and is set to display its picture.
    shown->setDisplay(ImageFigure::DisplayPicture);
    auto none = std::make_unique<ImageFigure>();
    none->setInsertionPoint({1, 6});
    none->setWidth(4);
    none->setHeight(2);
    doc.AddFigure(std::move(none));

    const QImage out = renderTen(doc);
    EXPECT_TRUE(colorNear(out, px(3, 2), Red, 0, 10));
    // (1.2, 2.8) lies near the frame's top-left corner, so the picture fills the frame up to its
    // edges and does not just cover its centre.
    EXPECT_TRUE(colorNear(out, px(1.2, 2.8), Red, 0, 10));
    EXPECT_TRUE(blankNear(out, px(3, 3.3), 2));
    // The second image has no file, and its frame (1,6)-(5,8) shows nothing.
    EXPECT_TRUE(blankNear(out, px(3, 7), 10));
}

TEST(Renderer, NestedBlockReferencesAreScaledTurnedAndColouredByBlock)
{
    Document doc;
    Block *inner = doc.Blocks().Add("INNER");
    auto line = std::make_unique<LineFigure>();
    line->setStartPoint({0, 0});
    line->setEndPoint({1, 0});
    line->setPenColor(FigureColor::byBlock());
    inner->Figures().Add(std::move(line));
    Block *outer = doc.Blocks().Add("OUTER", {10, 10});
    auto nested = std::make_unique<InsertFigure>();
    // The block is named in lower case and INNER is still found, so block lookup ignores case.
    nested->setBlockName("inner");
    nested->setInsertionPoint({10, 10});
    nested->setXscale(2);
    // This insert is ByBlock too, so the red of the outer reference passes through both levels
    // down to the line.
    nested->setPenColor(FigureColor::byBlock());
    outer->Figures().Add(std::move(nested));

    auto ref = std::make_unique<InsertFigure>();
    ref->setBlockName("OUTER");
    ref->setInsertionPoint({5, 2});
    ref->setXscale(2);
    ref->setYscale(2);
    ref->setRotation(M_PI / 2);
    ref->setPenColor(FigureColor::fromIndex(1));
    doc.AddFigure(std::move(ref));
    // The line runs (0,0)-(2,0) in OUTER, scaled 2 and turned: (5,2)-(5,6).

    const QImage image = renderTen(doc);
    // Worked through: OUTER's base (10,10) and the nested insert at (10,10) give (0,0)-(2,0).
    // Scaling by 2 gives (0,0)-(4,0), the quarter turn gives (0,0)-(0,4), and moving to (5,2)
    // gives (5,2)-(5,6).
    EXPECT_TRUE(colorNear(image, px(5, 3), Red));
    EXPECT_TRUE(colorNear(image, px(5, 5.5), Red));
    // (5,7) lies beyond the line's end, and (7,2) is where the line would lie without the turn;
    // both stay blank.
    EXPECT_TRUE(blankNear(image, px(5, 7), 3));
    EXPECT_TRUE(blankNear(image, px(7, 2), 3));
}

TEST(Renderer, DimensionsDrawTheirLinesAndText)
{
    Document doc;
    auto dim = std::make_unique<DimensionFigure>();
    dim->setDefPoint1({2, 2});
    dim->setDefPoint2({8, 2});
    dim->setLinePosition({5, 5});
    dim->setPenColor(FigureColor::fromIndex(5));
    doc.AddFigure(std::move(dim));
    // The text height is set on the style after the figure is added, so it is read when the figure
    // is rendered.
    doc.DimStyles().FindName("Standard")->setTextHeight(0.8);

    const QImage image = renderTen(doc);
    // The dimension line runs at y = 5 between x = 2 and 8, and extension lines rise from the
    // defining points.
    EXPECT_TRUE(colorNear(image, px(3, 5), Blue)) << "dimension line";
    EXPECT_TRUE(colorNear(image, px(2, 3.5), Blue)) << "extension line";
    EXPECT_GT(inkCount(image, QRect(px(4, 6), px(6, 5.2))), 30) << "the measured text";
    // Between the extension lines, below the dimension line, there is no ink.
    EXPECT_TRUE(blankNear(image, px(5, 3.5), 3));
}

TEST(Renderer, GripsAreDrawnOnlyWhenAsked)
{
    Document doc;
    addLine(doc, {2, 2}, {8, 2})->setShowGrips(true);
    QImage image(Pixels, Pixels, QImage::Format_ARGB32_Premultiplied);
    for (bool grips : {false, true}) {
        // The image is refilled before each pass, so grips drawn in one pass cannot leak into the
        // next.
        image.fill(Qt::white);
        RenderOptions options;
        options.drawGrips = grips;
        Renderer renderer(doc, options);
        QPainter painter(&image);
        renderer.render(painter, QRectF(0, 0, 10, 10),
                        FitRegionTransform(QRectF(0, 0, 10, 10), image.rect()));
        // The painter is ended before any pixel is read, so the painting has finished.
        painter.end();
        // Three pixels below the start point the grip must be blue only in the pass that asks for
        // grips.
        EXPECT_EQ(colorNear(image, px(2, 2) + QPoint(0, 3), Blue, 0), grips);
    }
}
