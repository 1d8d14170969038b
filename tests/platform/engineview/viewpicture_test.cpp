// The view's cached picture: device pixels on high-density screens, pans that scroll the
// picture and draw only the strip they uncover, and partial redraws, each compared with
// a picture drawn whole.
#include "fixture.h"
#include "platform/engine/view.h"

#include <QTest>

using namespace engine;
using namespace enginetest;

namespace {

// Slanted lines, a circle and a text stay inside the view through every pan step below;
// straight bars and boxes run across its edges and come in through the uncovered strips.
// Coordinates fall between pixel edges: a line exactly on an edge, or a slanted line
// crossing the picture's edge (drawn from its clipped ends), may be rounded to either
// side by two pictures of different views, whether scrolled or not.
std::shared_ptr<Document> makeScene()
{
    auto doc = std::make_shared<Document>();
    for (int i = 0; i < 8; ++i)
        addLine(*doc, {2.2 + i * 0.4, 1.6}, {7.8 - i * 0.5, 8.4}, 1 + i % 6);
    for (int i = 0; i < 6; ++i) {
        addLine(*doc, {-20, 0.27 + i * 1.93}, {30, 0.27 + i * 1.93}, 2 + i % 5);
        addLine(*doc, {-3.31 + i * 3.07, -20}, {-3.31 + i * 3.07, 30}, 3);
    }
    addRect(*doc, {-2.63, 2.02}, 1.51, 1.49, 5)->setFillMode(FillModes::Solid);
    addRect(*doc, {11.37, 6.01}, 2.03, 1.01, 1)->setFillMode(FillModes::Solid);
    addRect(*doc, {4.01, -0.79}, 2.03, 1.23, 4)->setFillMode(FillModes::Solid);
    addRect(*doc, {-1.53, 8.49}, 14.03, 3.01, 6);
    auto circle = std::make_unique<CircleFigure>();
    circle->setCenterPoint({5, 5});
    circle->setRadius(1.7);
    circle->setPenWidth(0.05);
    doc->AddFigure(std::move(circle));
    auto text = std::make_unique<TextFigure>();
    text->setTextString(QStringLiteral("Panel A"));
    text->setInsertionPoint({3.5, 7});
    text->setHeight(0.5);
    doc->AddFigure(std::move(text));
    return doc;
}

// A view of `doc` sized w x h showing (5, 5) with a view 10 units tall.
void setUp(DrawingView &view, int w, int h, double ratio, bool antialias)
{
    view.resize(w, h);
    view.setPixelRatio(ratio);
    view.setAntialiasing(antialias);
    view.setViewCenter({5, 5});
    view.setViewSize(10);
}

QImage wholePicture(const std::shared_ptr<Document> &doc, const DrawingView &like, double ratio,
                    bool antialias)
{
    DrawingView fresh(doc);
    setUp(fresh, like.width(), like.height(), ratio, antialias);
    fresh.setViewCenter(like.ViewCenter());
    return fresh.picture().convertToFormat(QImage::Format_RGB32);
}

struct PictureCase
{
    double ratio;
    bool antialias;
};

} // namespace

TEST(DrawingViewPicture, APanScrollsThePictureAndGivesTheSamePixelsAsAWholeRedraw)
{
    for (const PictureCase c : {PictureCase{1, false}, PictureCase{1, true}, PictureCase{2, true},
                                PictureCase{1.5, false}}) {
        SCOPED_TRACE(testing::Message() << "ratio " << c.ratio << " antialias " << c.antialias);
        auto doc = makeScene();
        DrawingView view(doc);
        setUp(view, 160, 120, c.ratio, c.antialias);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        ASSERT_EQ(view.picture().size(),
                  QSize(int(std::ceil(160 * c.ratio)), int(std::ceil(120 * c.ratio))));

        // A marker in the cached picture travels with a scroll; a full redraw would erase it.
        const QPoint marker(80, 60);
        const_cast<QImage &>(view.picture()).setPixel(marker, qRgb(1, 2, 3));

        QTest::mousePress(&view, Qt::MiddleButton, Qt::NoModifier, QPoint(80, 60));
        const QPoint steps[] = {{13, -7}, {20, 5}, {-41, 3}, {2, 0}};
        QPoint at(80, 60), moved(0, 0);
        for (const QPoint step : steps) {
            at += step;
            moved += step;
            QTest::mouseMove(&view, at);
            const quint64 renders = view.RenderCount();
            const QImage panned = view.picture().convertToFormat(QImage::Format_RGB32);
            EXPECT_LE(view.RenderCount(), renders + 2) << "only the uncovered strips";
            const QPoint markerNow = marker + moved;
            if (c.ratio == 1) {
                EXPECT_EQ(panned.pixel(markerNow), qRgb(1, 2, 3)) << "the picture was scrolled";
            }
            // Compare away from the marker: a whole redraw has no marker.
            QImage expected = wholePicture(doc, view, c.ratio, c.antialias);
            if (c.ratio == 1)
                expected.setPixel(markerNow, qRgb(1, 2, 3));
            ASSERT_EQ(panned.size(), expected.size());
            int differing = 0;
            for (int y = 0; y < panned.height(); ++y)
                for (int x = 0; x < panned.width(); ++x)
                    if (panned.pixel(x, y) != expected.pixel(x, y) &&
                        !(c.ratio != 1 && std::abs(x - marker.x() - moved.x() * c.ratio) <= 1 &&
                          std::abs(y - marker.y() - moved.y() * c.ratio) <= 1))
                        ++differing;
            EXPECT_EQ(differing, 0) << "after a step of " << step.x() << ", " << step.y();
        }
        QTest::mouseRelease(&view, Qt::MiddleButton, Qt::NoModifier, at);
    }
}

TEST(DrawingViewPicture, AStepOfPartPixelsRedrawsEverything)
{
    auto doc = makeScene();
    DrawingView view(doc);
    setUp(view, 120, 100, 1, false);
    view.picture();
    const QPoint marker(60, 50);
    const_cast<QImage &>(view.picture()).setPixel(marker, qRgb(1, 2, 3));
    view.setViewCenter(view.ViewCenter() + QPointF(view.PixelSize() * 0.5, 0));
    const QImage after = view.picture().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(after, wholePicture(doc, view, 1, false));
}

TEST(DrawingViewPicture, TheCachedPictureHoldsDevicePixels)
{
    auto doc = makeScene();
    // The same drawing at twice the pixels: a 200 x 150 view at ratio 2 and a 400 x 300 view
    // at ratio 1 show it with the same device pixels.
    DrawingView sharp(doc), big(doc);
    setUp(sharp, 200, 150, 2, false);
    setUp(big, 400, 300, 1, false);
    const QImage a = sharp.picture();
    EXPECT_EQ(a.size(), QSize(400, 300));
    EXPECT_EQ(a.devicePixelRatio(), 2.0);
    const QImage b = big.picture();
    int differing = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                ++differing;
    // Text may be hinted differently at a scaled painter; lines and fills are not.
    EXPECT_LT(differing, 400) << "device pixels, not a magnified small picture";

    // A one-unit line is one device pixel thin at ratio 2 (not two blurred ones).
    auto plain = std::make_shared<Document>();
    addLine(*plain, {0, 5.01}, {10, 5.01});
    DrawingView thin(plain);
    setUp(thin, 100, 100, 2, false);
    const QImage t = thin.picture().convertToFormat(QImage::Format_RGB32);
    int rows = 0;
    for (int y = 0; y < t.height(); ++y)
        rows += isWhite(t.pixel(100, y)) ? 0 : 1;
    EXPECT_EQ(rows, 1);

    // A change redraws its area in device pixels too: same as drawing it whole.
    LineFigure *line = figure_cast<LineFigure>(plain->Figures().item(0));
    line->setEndPoint({10, 8});
    EXPECT_EQ(thin.picture().convertToFormat(QImage::Format_RGB32),
              wholePicture(plain, thin, 2, false));

    thin.setPixelRatio(0); // back to the screen's
    EXPECT_EQ(thin.pixelRatio(), thin.devicePixelRatioF());
    EXPECT_EQ(thin.picture().width(), int(std::ceil(100 * thin.devicePixelRatioF())));
}
