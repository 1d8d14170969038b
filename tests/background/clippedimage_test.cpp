// The clipped bitmap: image area, region, pixel size, the memory cap, the bisection, and the
// rendered file placed back over its region.
#include "background/clippedimage.h"
#include "backgroundfixture.h"
#include "support/messageanswerer.h"

#include <QFileInfo>
#include <cmath>

using namespace backgroundtest;

namespace {

class ClippedImageTest : public BackgroundTest
{
protected:
    // An editor state for floor-plan page 1 (Letter, margins 0.5) with one image on it.
    BackgroundImageEditorState stateWithImage(QPointF at, double w, double h, double rotation = 0)
    {
        BackgroundImageEditorState s;
        s.PageNumber = s.PageRow = s.PageColumn = 1;
        s.PageRectangle = CurrentPageRects()[1];
        s.FloorPlanInfo = DocumentPageInfo()[1];
        s.PRV_RetSourceImageDPI = 150;
        engine::ImageFigure *image =
            addImage(*s.Document, BackgroundImageLabel(1, 1, 1), {}, at, w, h);
        image->setPenStyle(5);
        image->setRotation(rotation);
        return s;
    }
};

} // namespace

TEST_F(ClippedImageTest, RegionAndPixelSizeFollowTheImageTheAreaAndTheDpi)
{
    const QRectF area = BackgroundImageArea(PageRect{0, 0, 8.5, 11}, DocumentPageInfo()[1]);
    EXPECT_EQ(area, QRectF(0.5, 0.5, 7.5, 10));
    PageInfo landscape = DocumentPageInfo()[1];
    landscape.PAPERORIENTATION = 2;
    landscape.TOPMARGIN = 1;
    EXPECT_EQ(BackgroundImageArea(PageRect{0, 0, 11, 8.5}, landscape), QRectF(0.5, 1, 10, 6.5));

    struct Case
    {
        const char *name;
        QRectF image;
        QRectF region;
        QSize pixels150;
    };
    const Case cases[] = {
        {"inside: its own box", {1, 1, 4, 3}, {1, 1, 4, 3}, {600, 450}},
        {"larger than the page", {-2, -2, 20, 20}, {0.5, 0.5, 7.5, 10}, {1125, 1500}},
        {"across the right margin", {6, 2, 4, 2}, {6, 2, 2, 2}, {300, 300}},
        {"outside", {20, 20, 1, 1}, {0, 0, 0, 0}, {1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QRectF region = ClippedImageRegion(c.image, area);
        EXPECT_EQ(region, c.region);
        bool reduced = true;
        EXPECT_EQ(ClippedImagePixelSize(region, 150, &reduced), c.pixels150);
        EXPECT_FALSE(reduced);
    }
}

TEST_F(ClippedImageTest, ARegionAboveTheMemoryCapIsReducedKeepingItsAspect)
{
    bool reduced = false;
    const QSize size = ClippedImagePixelSize(QRectF(0, 0, 100, 50), 300, &reduced);
    EXPECT_TRUE(reduced);
    EXPECT_LE(qint64(size.width()) * size.height() * 4, MaxClippedImageBytes);
    EXPECT_NEAR(double(size.width()) / size.height(), 2.0, 0.001);
    EXPECT_GT(qint64(size.width()) * size.height() * 4, MaxClippedImageBytes * 99 / 100);
}

TEST_F(ClippedImageTest, TheBisectionEndsAtTheLargestSizeTheSaverWrites)
{
    const QRectF region(0, 0, 40, 30);
    struct Case
    {
        int limit; // the saver refuses a long side above this
        int expected;
    };
    for (const Case &c : {Case{6000, 6000}, Case{4000, 4000}, Case{3001, 3001}, Case{2, 2},
                          Case{1, 1}, Case{0, 0}}) {
        SCOPED_TRACE(c.limit);
        std::vector<int> tries;
        int attempts = 0;
        const QSize saved = SaveByBisection(
            QSize(6000, 4500), region, QStringLiteral("x.bmp"),
            [&](const QRectF &, const QSize &pixels, const QString &) {
                tries.push_back(pixels.width());
                return pixels.width() <= c.limit;
            },
            &attempts);
        EXPECT_EQ(std::max(0, saved.width()), c.expected);
        if (c.expected > 0) {
            EXPECT_EQ(saved.height(), std::max(1, int(std::lround(c.expected * 0.75))));
            // The file left behind is the last one saved.
            EXPECT_EQ(tries.back(), c.expected);
        }
        EXPECT_LE(attempts, 2 * 13 + 2); // about log2 of the long side
        EXPECT_EQ(size_t(attempts), tries.size());
    }
    // The first tries halve towards the last size that saved.
    std::vector<int> tries;
    SaveByBisection(QSize(6000, 4000), region, QStringLiteral("x.bmp"),
                    [&](const QRectF &, const QSize &p, const QString &) {
                        tries.push_back(p.width());
                        return p.width() <= 4000;
                    });
    EXPECT_EQ(std::vector<int>(tries.begin(), tries.begin() + 3),
              (std::vector<int>{6000, 3000, 4500}));
}

TEST_F(ClippedImageTest, TheSavedBitmapHasTheRegionsAspectAndCoversItWhenPlacedBack)
{
    // 4 x 3 inches inside the area, at 150 DPI.
    BackgroundImageEditorState s = stateWithImage({1, 1}, 4, 3);
    s.Document->Layers().Add(QStringLiteral("PAPER"));
    ASSERT_EQ(SaveClippedImage(s), 1);
    EXPECT_EQ(s.PRV_RetError, 0);
    EXPECT_TRUE(s.PRV_RetClippedImagePath.startsWith(Globals().TempFolder));
    EXPECT_TRUE(s.PRV_RetClippedImagePath.endsWith(QLatin1String(".bmp")));
    EXPECT_DOUBLE_EQ(s.PRV_RetClippedImageX, 1);
    EXPECT_DOUBLE_EQ(s.PRV_RetClippedImageY, 1);
    EXPECT_DOUBLE_EQ(s.PRV_RetClippedImageWidth, 4);
    // Only the image is drawn: everything else frozen.
    EXPECT_TRUE(s.Document->Layers().FindName(QStringLiteral("PAPER"))->Frozen());
    EXPECT_FALSE(s.Document->Layers().FindName(QStringLiteral("temp_layer"))->Frozen());

    QImage bitmap(s.PRV_RetClippedImagePath);
    ASSERT_EQ(bitmap.size(), QSize(600, 450));
    // Placed back at (X, Y) with width 4, the bitmap's height is 3: the region exactly. Its
    // picture reaches every edge: the quarters' colours sit one pixel inside each corner.
    EXPECT_DOUBLE_EQ(s.PRV_RetClippedImageWidth * bitmap.height() / bitmap.width(), 3);
    EXPECT_EQ(bitmap.pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(bitmap.pixelColor(598, 1), QColor(Qt::green));
    EXPECT_EQ(bitmap.pixelColor(1, 448), QColor(Qt::blue));
    EXPECT_EQ(bitmap.pixelColor(598, 448), QColor(Qt::yellow));

    // A DPI that is no option takes the nearest one rather than 0.
    BackgroundImageEditorState odd = stateWithImage({1, 1}, 4, 3);
    odd.PRV_RetSourceImageDPI = 120;
    ASSERT_EQ(SaveClippedImage(odd), 1);
    EXPECT_EQ(QImage(odd.PRV_RetClippedImagePath).size(), QSize(384, 288));
}

TEST_F(ClippedImageTest, RotatedOutsideAndUnsaveableImages)
{
    // Rotated by 45 degrees about its insertion point: the rotated box, clipped to the area.
    BackgroundImageEditorState rotated = stateWithImage({4, 4}, 2, 2, M_PI / 4);
    const QRectF box = GetBackgroundImageObject(*rotated.Document, 1, 1)->GetBoundingBox();
    ASSERT_EQ(SaveClippedImage(rotated), 1);
    EXPECT_NEAR(rotated.PRV_RetClippedImageX, std::max(box.left(), 0.5), 1e-9);
    EXPECT_NEAR(rotated.PRV_RetClippedImageWidth, box.width(), 1e-9);
    EXPECT_NEAR(box.width(), 2 * std::sqrt(2.0), 1e-9);

    // Not reaching into the area: a 1 x 1 bitmap and an empty region.
    BackgroundImageEditorState outside = stateWithImage({30, 30}, 2, 2);
    ASSERT_EQ(SaveClippedImage(outside), 1);
    EXPECT_EQ(QImage(outside.PRV_RetClippedImagePath).size(), QSize(1, 1));
    EXPECT_EQ(outside.PRV_RetClippedImageWidth, 0);
    EXPECT_EQ(outside.PRV_RetClippedImageX, 0);

    // A saver that writes nothing, not even one pixel: a failure with the file name kept, so
    // the editing cycle can delete whatever is there.
    BackgroundImageEditorState failing = stateWithImage({1, 1}, 4, 3);
    int calls = 0;
    EXPECT_EQ(SaveClippedImage(failing,
                               [&](const QRectF &, const QSize &, const QString &) {
                                   ++calls;
                                   return false;
                               }),
              0);
    EXPECT_EQ(failing.PRV_RetError, 1);
    EXPECT_FALSE(failing.PRV_RetClippedImagePath.isEmpty());
    EXPECT_LE(calls, 12);

    // No image of the page: a failure.
    BackgroundImageEditorState none;
    none.PageRow = none.PageColumn = 1;
    EXPECT_EQ(SaveClippedImage(none), 0);
    EXPECT_EQ(none.PRV_RetError, 1);
}

TEST_F(ClippedImageTest, AHugeRegionIsSavedReducedAndTheUserIsTold)
{
    BackgroundImageEditorState s = stateWithImage({-100, -100}, 200, 200);
    s.PageRectangle = PageRect{0, 0, 100, 100};
    s.FloorPlanInfo.PAPERWIDTH = 100;
    s.FloorPlanInfo.PAPERHEIGHT = 100;
    s.PRV_RetSourceImageDPI = 300; // 29700 x 29700 pixels asked for
    QSize asked;
    MessageAnswerer answers;
    ASSERT_EQ(SaveClippedImage(s,
                               [&](const QRectF &, const QSize &pixels, const QString &) {
                                   asked = pixels;
                                   return true;
                               }),
              1);
    EXPECT_LE(qint64(asked.width()) * asked.height() * 4, MaxClippedImageBytes);
    ASSERT_EQ(answers.Titles.size(), 1);
    EXPECT_TRUE(answers.Texts[0].contains(QStringLiteral("too large")));
}
