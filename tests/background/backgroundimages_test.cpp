// Background images in the project: lookup, replacement with its record, visibility, the
// editing cycle's outcomes, and following the floor plans' page grid.
#include "background/backgroundimageeditorstate.h"
#include "backgroundfixture.h"
#include "document/pagesettings.h"
#include "document/projecthooks.h"

#include <QFileInfo>

using namespace backgroundtest;

namespace {

// Collects the label of each figure on the background-image layer, in document order, so a test
// can check which background images are left. Figures on any other layer are skipped even when
// their label looks like a background image's.
QStringList labelsOnBackgroundLayer()
{
    QStringList labels;
    for (const auto &f : ProjectDocument().Figures())
        if (f->LayerName() == BackgroundImageLayerName)
            labels << f->Label();
    return labels;
}

// Builds the seven-field url: path, x, y and width, then rotation 0, PDF page 1 and DPI 150. A
// path with commas passes through as it is, e.g. url("/p, 2.png", 9.5, 1.5, 3) gives "/p,
// 2.png,9.5,1.5,3,0,1,150".
QString url(const QString &path, double x, double y, double w)
{
    return QStringLiteral("%1,%2,%3,%4,0,1,150").arg(path).arg(x).arg(y).arg(w);
}

// A clipped bitmap as the editor would leave it in the Temp folder.
QString writeClipped(const QString &name, int w = 60, int h = 45)
{
    // The Temp folder is the one the fixture creates under the scoped home. The path is returned
    // even if saving failed, so the test can still check that the file was deleted.
    const QString path = Globals().TempFolder + QLatin1Char('/') + name;
    EXPECT_TRUE(quarters(w, h).save(path, "BMP"));
    return path;
}

// Being members, both overrides last for the whole test. When it ends, ScopedOverride puts the
// seams back as they were.
class BackgroundImagesTest : public BackgroundTest
{
protected:
    // The page-grid changes call the two routines as the program wires them.
    testsupport::ScopedOverride<std::function<void()>> deleteHook{
        ProjectLifecycleSeam().DeletePageBackgroundImages, DeletePageBackgroundImages};
    testsupport::ScopedOverride<std::function<void(const std::vector<PageRect> &)>> alignHook{
        ProjectLifecycleSeam().AlignBackgroundImagesWithPages, AlignBackgroundImagesWithPages};
};

} // namespace

TEST_F(BackgroundImagesTest, ThePageImageIsFoundByRowAndColumnTheLatestWinning)
{
    Grid(2, 2);
    // Labels read BACKGROUNDIMAGE_row_column_page; in the 2 x 2 grid, row 1, column 2 is page 2.
    addImage(doc(), "BACKGROUNDIMAGE_1_2_2", url("/a.png", 9, 1, 2), {9, 1}, 2, 1);
    engine::ImageFigure *later =
        addImage(doc(), "BACKGROUNDIMAGE_1_2_2", url("/b.png", 9, 1, 2), {9, 1}, 2, 1);
    addImage(doc(), "OTHER_2_1_3", {}, {1, -10}, 2, 1);
    engine::ImageFigure *offLayer = addImage(doc(), "BACKGROUNDIMAGE_2_1_3", {}, {1, -10}, 2, 1);
    offLayer->setLayerName(QStringLiteral("0"));

    // Two figures share the label of row 1, column 2; the lookup returns the one added last.
    EXPECT_EQ(GetBackgroundImageObject(doc(), 1, 2), later);
    // Row 2, column 1 has only a figure with another prefix and a figure moved off the background
    // layer, so neither counts.
    EXPECT_EQ(GetBackgroundImageObject(doc(), 2, 1), nullptr);
    EXPECT_EQ(GetBackgroundImageObject(doc(), 1, 1), nullptr);
    // The list has one page number for each matching figure, so the two figures of page 2 give {2,
    // 2}.
    EXPECT_EQ(FloorPlanPagesWithBackgroundImages(doc()), (std::vector<int32_t>{2, 2}));
}

TEST_F(BackgroundImagesTest, ApplyReplacesThePageImageWithTheClippedBitmapAndItsRecord)
{
    Grid(2, 1);
    addImage(doc(), "BACKGROUNDIMAGE_1_2_2", url("/old.png", 9, 1, 2), {9, 1}, 2, 1);
    const QString clipped = writeClipped(QStringLiteral("1.bmp"));
    const QString source = QStringLiteral("/plans, ground floor/plan.pdf");
    // The six numbers after the source path are the record and appear in the url in that order.
    // The figure itself is placed at 9.5, 0.5 with width 4.
    ASSERT_TRUE(ApplyBackgroundImage(2, 1, clipped, 9.5, 0.5, 4, source, 9, 0, 6, 0.25, 3, 200));

    // The height comes from the bitmap: width 4 × 45 / 60 = 3.
    engine::ImageFigure *image = GetBackgroundImageObject(doc(), 1, 2);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(labelsOnBackgroundLayer(), QStringList{"BACKGROUNDIMAGE_1_2_2"});
    EXPECT_EQ(image->url(), source + QStringLiteral(",9,0,6,0.25,3,200"));
    EXPECT_EQ(image->InsertionPoint(), QPointF(9.5, 0.5));
    EXPECT_DOUBLE_EQ(image->width(), 4);
    EXPECT_DOUBLE_EQ(image->height(), 3); // the bitmap's 60 x 45 proportions
    EXPECT_EQ(image->Rotation(), 0);
    EXPECT_EQ(image->PenStyle(), 5);
    EXPECT_EQ(image->HighLight(), engine::DisplayState::Drawn);
    EXPECT_EQ(image->definition()->pixelWidth(), 60);
    // Kept compressed, not as the bitmap's raw pixels.
    EXPECT_TRUE(image->definition()->encoded().startsWith("\x89PNG"));
    // The old picture went with its figure.
    EXPECT_EQ(doc().Images().count(), 1);

    // A bitmap that cannot be read leaves the page's image as it was.
    const ErrorResult bad = ApplyBackgroundImage(2, 1, Globals().TempFolder + "/missing.bmp", 0, 0,
                                                 1, "/x.png", 0, 0, 1, 0, 1, 96);
    EXPECT_FALSE(bad.ok());
    // The same pointer shows the figure was neither replaced nor removed.
    EXPECT_EQ(GetBackgroundImageObject(doc(), 1, 2), image);
}

TEST_F(BackgroundImagesTest, HidingAndShowingSetTheDisplayStateAndMarkTheProjectChanged)
{
    engine::ImageFigure *image =
        addImage(doc(), "BACKGROUNDIMAGE_1_1_1", url("/a.png", 1, 1, 2), {1, 1}, 2, 1);
    // The flag is cleared first, so the check below proves that hiding the image set it.
    doc().setModified(false);
    ASSERT_TRUE(SetBackgroundImageVisible(1, 1, false));
    EXPECT_EQ(image->HighLight(), engine::DisplayState::Hidden);
    EXPECT_TRUE(doc().modified());
    ASSERT_TRUE(SetBackgroundImageVisible(1, 1, true));
    EXPECT_EQ(image->HighLight(), engine::DisplayState::Drawn);
    // Row 2, column 2 has no image (the grid is 1 x 1 here), so the call reports failure.
    EXPECT_FALSE(SetBackgroundImageVisible(2, 2, true));
}

TEST_F(BackgroundImagesTest, TheEditingCycleAppliesRemovesOrKeepsAndAlwaysDeletesTheBitmap)
{
    // The floor plans are 2 x 2 while the canvas shows estimates of another grid: page 3 is the
    // floor plans' row 2, column 1 all the same.
    Grid(2, 2);
    // Category 3 copies the floor plans' paper but lays its pages out 3 x 1, and it becomes the
    // current category. The procedure must still map page 3 through the floor plans' own 2 x 2
    // grid.
    CreatePageInfoProperties(doc(), GetCategoryPropertiesId(3));
    DocumentPageInfo()[3] = DocumentPageInfo()[1];
    DocumentPageInfo()[3].PAGECOLUMNS = 3;
    DocumentPageInfo()[3].PAGEROWS = 1;
    CreateCategoryPages(3, doc());
    CollectPageRects(3, CurrentPageRects(), doc());
    PageModel().CurrentCategory = 3;

    // cancel and error are what the editor reports, clipped says whether it leaves a bitmap, and
    // imageAfter says whether row 2, column 1 has an image afterwards.
    struct Case
    {
        const char *name;
        bool cancel;
        int32_t error;
        bool clipped;
        bool imageAfter;
    };
    // The cases run in order on the same document. The cancel and failed-save cases find the image
    // that "ok" applied and must keep it. "removed" reports neither a cancel nor an error and no
    // bitmap, and it deletes the image.
    const Case cases[] = {
        {"ok", false, 0, true, true},
        {"cancel keeps it", true, 0, true, true},
        {"failed save keeps it", false, 1, true, true},
        {"removed", false, 0, false, false},
    };
    int32_t seenRow = 0, seenColumn = 0;
    PageRect seenRect;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString bitmap;
        // The editor is replaced by a lambda that records the page it was given and fills in the
        // outputs. The override ends with each pass of the loop.
        testsupport::ScopedOverride<BackgroundImageEditorRunnerFn> runner(
            BackgroundImageEditorRunnerSlot(), [&](BackgroundImageEditorState &s) {
                seenRow = s.PageRow;
                seenColumn = s.PageColumn;
                seenRect = s.PageRectangle;
                s.PRV_Cancel = c.cancel;
                s.PRV_RetError = c.error;
                if (c.clipped) {
                    bitmap = s.PRV_RetClippedImagePath = writeClipped(c.name + QString(".bmp"));
                    s.PRV_RetClippedImageX = 0.5;
                    // A y of -10.5 lies on the page below page 1, which spans y -11 to 0.
                    s.PRV_RetClippedImageY = -10.5;
                    s.PRV_RetClippedImageWidth = 4;
                    s.PRV_RetSourceImagePath = QStringLiteral("/plan.png");
                    s.PRV_RetSourceImageDPI = 150;
                }
            });
        SetBackgroundImageProcedure(3);
        // Page 3, counted row by row in a grid two columns wide, is row (3 - 1) / 2 + 1 = 2 and
        // column (3 - 1) % 2 + 1 = 1.
        EXPECT_EQ(seenRow, 2);
        EXPECT_EQ(seenColumn, 1);
        EXPECT_DOUBLE_EQ(seenRect.y1, -11); // the floor plans' page 3, below page 1
        EXPECT_EQ(GetBackgroundImageObject(doc(), 2, 1) != nullptr, c.imageAfter);
        // When a bitmap was written, it must be gone afterwards, whatever the outcome.
        if (!bitmap.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(bitmap));
        }
    }
    // After the "removed" case, no figure is left on the layer.
    EXPECT_TRUE(labelsOnBackgroundLayer().isEmpty());
}

TEST_F(BackgroundImagesTest, FewerPagesDeleteTheImagesOfPagesThatAreGoneAndMalformedOnes)
{
    Grid(3, 3);
    for (const char *label : {"BACKGROUNDIMAGE_1_1_1", "BACKGROUNDIMAGE_2_2_5",
                              "BACKGROUNDIMAGE_3_3_9", "BACKGROUNDIMAGE_1_2", "", " "})
        addImage(doc(), QString::fromLatin1(label), url("/a.png", 1, 1, 1), {1, 1}, 1, 1);
    // This figure has the label of a page that still exists but sits on layer "0", so it is
    // neither deleted nor listed.
    addImage(doc(), "BACKGROUNDIMAGE_1_2_2", url("/b.png", 9, 1, 1), {9, 1}, 1, 1)
        ->setLayerName(QStringLiteral("0")); // not a background image
    const int picturesBefore = doc().Images().count();

    ASSERT_EQ(SetPageCount(2, 2, 1, doc()), 0);

    // Only row 1, column 1, page 1 survives. The other two three-part labels, the two-part label
    // and the blank labels are all deleted.
    EXPECT_EQ(labelsOnBackgroundLayer(), QStringList{"BACKGROUNDIMAGE_1_1_1"});
    // Each figure from addImage carries its own generated picture, so deleting five figures
    // removes five pictures.
    EXPECT_EQ(doc().Images().count(), picturesBefore - 5); // their pictures purged
}

TEST_F(BackgroundImagesTest, MorePagesAndFewerColumnsMoveTheImagesWithTheirPages)
{
    Grid(2, 1); // page 2 at x 8.5 .. 17
    engine::ImageFigure *second =
        addImage(doc(), "BACKGROUNDIMAGE_1_2_2", url("/p, 2.png", 9.5, 1.5, 3), {9.5, 1.5}, 3, 2);
    engine::ImageFigure *first =
        addImage(doc(), "BACKGROUNDIMAGE_1_1_1", url("/p1.png", 1, 1, 2), {1, 1}, 2, 1);
    engine::ImageFigure *oldForm =
        addImage(doc(), "BACKGROUNDIMAGE_1_2_2", QStringLiteral("/old.png"), {10, 2}, 1, 1);

    // Page 2 moves from x 8.5..17, y 0..11 to x 0..8.5, y -11..0. The offset (9.5 - 8.5, 1.5 - 0)
    // = (1, 1.5) then places the image at (1, -9.5).
    ASSERT_EQ(SetPageCount(2, 1, 1, doc()), 0); // one column, two rows: page 2 below page 1

    EXPECT_EQ(second->InsertionPoint(), QPointF(1, -9.5)); // offset (1, 1.5) kept
    EXPECT_EQ(second->Label(), QStringLiteral("BACKGROUNDIMAGE_2_1_2"));
    // The url's x and y follow the move, the width, rotation, page and DPI stay, and the comma in
    // the path survives.
    EXPECT_EQ(second->url(), QStringLiteral("/p, 2.png,1,-9.5,3,0,1,150"));
    EXPECT_EQ(first->InsertionPoint(), QPointF(1, 1));
    EXPECT_EQ(oldForm->InsertionPoint(), QPointF(10, 2)); // no seven fields: left alone
    // The lookup finds the moved figure under its new row and column.
    EXPECT_EQ(GetBackgroundImageObject(doc(), 2, 1), second);
}

TEST_F(BackgroundImagesTest, ImagesPassingTheNewRightOrTopMarginArePushedBackInside)
{
    Grid(1, 1);
    // Entry 0 is left empty so that page 1 sits at index 1, as in CurrentPageRects.
    const std::vector<PageRect> old = {PageRect{}, PageRect{0, 0, 8.5, 11}};
    // The page becomes smaller (as after a paper change); images keep their offsets where
    // they fit, and only the right and top edges are clamped.
    CurrentPageRects() = {PageRect{}, PageRect{0, 0, 6, 8}};
    struct Case
    {
        QPointF at;
        double w, h;
        QPointF expected;
    };
    const Case cases[] = {
        {{1, 1}, 2, 1, {1, 1}},     // fits
        {{3, 1}, 4, 1, {1.5, 1}},   // right edge to 6 - 0.5
        {{1, 6}, 2, 3, {1, 4.5}},   // top edge to 8 - 0.5
        {{-2, -3}, 1, 1, {-2, -3}}, // left of and below the page: not pulled back
    };
    std::vector<engine::ImageFigure *> images;
    for (const Case &c : cases)
        images.push_back(addImage(doc(), "BACKGROUNDIMAGE_1_1_1",
                                  url("/a.png", c.at.x(), c.at.y(), c.w), c.at, c.w, c.h));
    // This is called directly with the old layout; CurrentPageRects already holds the new one.
    AlignBackgroundImagesWithPages(old);
    for (size_t i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(images[i]->InsertionPoint().x(), cases[i].expected.x(), 1e-9);
        EXPECT_NEAR(images[i]->InsertionPoint().y(), cases[i].expected.y(), 1e-9);
        BackgroundImageRecord record;
        // The record's X must match the figure's new position, so the url is rewritten along with
        // the move.
        ASSERT_TRUE(ParseBackgroundImageRecord(images[i]->url(), record));
        EXPECT_NEAR(record.SourceImageX, cases[i].expected.x(), 1e-9);
    }
}
