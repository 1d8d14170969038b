// Symbol and image items of Smart Blocks: fitting a block into its boundary (wide, tall,
// turned, thin, pen width, empty) and shrinking a picture into its box.
#include "canvas/figurerecords.h"
#include "libraries/smartblockitems.h"
#include "platform/engine/document.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtMath>
#include <gtest/gtest.h>

namespace {

// Holds the two parts of one symbol item. Both point into the document that made them.
struct Item
{
    engine::RectFigure *boundary;
    engine::InsertFigure *reference;
};

// A boundary rectangle and a reference to a block of the given size whose base point is not
// its lower-left corner.
Item MakeItem(engine::Document &document, const QRectF &frame, double rotation, double pen,
              const QSizeF &blockSize, const QString &blockName = "SYM")
{
    // The block is always added under the name "SYM", and its rectangle is drawn only when the
    // block has no figures. Its corner at (5, 7) means the block's base point is off its box, so
    // the fit must allow for that offset.
    engine::Block *block = document.Blocks().Add("SYM");
    if (block->Figures().count() == 0) {
        auto r = std::make_unique<engine::RectFigure>();
        r->setInsertionPoint({5, 7});
        r->setWidth(blockSize.width());
        r->setHeight(blockSize.height());
        block->Figures().Add(std::move(r));
    }
    auto b = std::make_unique<engine::RectFigure>();
    b->setInsertionPoint(frame.topLeft());
    b->setWidth(frame.width());
    b->setHeight(frame.height());
    b->setPenWidth(pen);
    // GetItemPartKind reads this url text as kind 2, and the reference's url below as kind 1.
    b->setUrl("LIBRARYSYMBOL BOUNDRY");
    auto *boundary = engine::figure_cast<engine::RectFigure>(document.AddFigure(std::move(b)));
    // Turning about the frame's top-left point keeps that point in place. This is the point the
    // turned test turns back about.
    boundary->Rotate(rotation, frame.topLeft());
    engine::InsertFigure *reference = document.AddBlockReference("SYM", {0, 0});
    // The reference may name a block other than "SYM". AnEmptyItemIsLeftAlone uses this to point
    // it at names no block was made for.
    reference->setBlockName(blockName);
    reference->setUrl("LIBRARYSYMBOL INSERT");
    return {boundary, reference};
}

TEST(SmartBlockItems, PartKindsFromTheUrl)
{
    EXPECT_EQ(GetItemPartKind("LIBRARYSYMBOL BOUNDRY"), 2);
    // The literal is split so the 1 is not read into the \x7f hex escape. Text after that
    // delimiter leaves the kind at 2.
    EXPECT_EQ(GetItemPartKind("LIBRARYSYMBOL BOUNDRY\x7f"
                              "1"),
              2);
    EXPECT_EQ(GetItemPartKind("LIBRARYSYMBOL INSERT"), 1);
    // Only the full word counts, so a cut-short INSERT and an empty url both give 0.
    EXPECT_EQ(GetItemPartKind("LIBRARYSYMBOL INSER"), 0);
    EXPECT_EQ(GetItemPartKind("TEXTBOX PRIMARY"), 0);
    EXPECT_EQ(GetItemPartKind(""), 0);
}

TEST(SmartBlockItems, FitsTheBlockInsideTheBoundary)
{
    struct Case
    {
        const char *what;
        QRectF frame;
        double pen;
        QSizeF block;
        QRectF expected; // the reference's box after the fit
    };
    // Each expected box comes from a margin of 0.025 on every side plus the pen width, then one
    // scale for both sides: the smaller of inner width over block width and inner height over
    // block height. In the first case the inner width is 0.95, the factor 0.475, and y = 1 + (2 -
    // 0.475) / 2 = 1.7625.
    const std::vector<Case> cases = {
        // A wide block in a tall boundary fills the inner width and is centred vertically.
        {"wide block, tall boundary", {1, 1, 1, 2}, 0, {2, 1}, {1.025, 1.7625, 0.95, 0.475}},
        // A tall block in a wide boundary fills the inner height, centred horizontally.
        {"tall block, wide boundary", {0, 0, 4, 1}, 0, {1, 2}, {1.7625, 0.025, 0.475, 0.95}},
        {"pen width kept free", {0, 0, 4, 1}, 0.1, {1, 2}, {1.8125, 0.125, 0.375, 0.75}},
        {"the smaller factor fixes its side", {0, 0, 2, 1}, 0, {2, 1}, {0.05, 0.025, 1.9, 0.95}},
        {"a boundary 0.05 wide gets no margin",
         {0, 0, 0.05, 0.1},
         0,
         {1, 1},
         {0, 0.025, 0.05, 0.05}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        engine::Document document;
        // With pen 0.1, each side loses 0.125, so the 4 x 1 frame's inner height is 0.75. The 1 x
        // 2 block then scales by 0.375 and sits at x = (4 - 0.375) / 2 = 1.8125. In the 0.05-wide
        // case the block becomes a 0.05 square at y = (0.1 - 0.05) / 2 = 0.025.
        Item item = MakeItem(document, c.frame, 0, c.pen, c.block);
        FitItemInBoundary(*item.boundary, *item.reference);
        const QRectF box = item.reference->GetBoundingBox();
        EXPECT_NEAR(box.x(), c.expected.x(), 1e-9);
        EXPECT_NEAR(box.y(), c.expected.y(), 1e-9);
        EXPECT_NEAR(box.width(), c.expected.width(), 1e-9);
        EXPECT_NEAR(box.height(), c.expected.height(), 1e-9);
        EXPECT_EQ(item.boundary->GetBoundingBox(), c.frame); // the boundary never moves
    }
}

TEST(SmartBlockItems, ATurnedBoundaryHoldsItsBlockTurnedTheSameWay)
{
    engine::Document document;
    // The angle is in radians, as Rotation reports it.
    const double turn = qDegreesToRadians(30.0);
    Item item = MakeItem(document, {2, 3, 4, 1}, turn, 0, {1, 2});
    // This is taken after MakeItem has already turned the boundary, so it is the turned box that
    // must stay put.
    const QRectF boundaryBefore = item.boundary->GetBoundingBox();
    FitItemInBoundary(*item.boundary, *item.reference);
    EXPECT_NEAR(item.reference->Rotation(), turn, 1e-9);
    EXPECT_NEAR(item.boundary->Rotation(), turn, 1e-9);
    const QRectF after = item.boundary->GetBoundingBox();
    EXPECT_NEAR(after.x(), boundaryBefore.x(), 1e-9);
    EXPECT_NEAR(after.y(), boundaryBefore.y(), 1e-9);
    // Turned back, the block sits inside the boundary as in the straight case.
    engine::Document straightDoc;
    Item straight = MakeItem(straightDoc, {2, 3, 4, 1}, 0, 0, {1, 2});
    FitItemInBoundary(*straight.boundary, *straight.reference);
    // Turning back about (2, 3), the point MakeItem turned about, undoes the turn so that the two
    // boxes can be compared directly.
    item.reference->Rotate(-turn, {2, 3});
    const QRectF a = item.reference->GetBoundingBox();
    const QRectF b = straight.reference->GetBoundingBox();
    EXPECT_NEAR(a.x(), b.x(), 1e-9);
    EXPECT_NEAR(a.y(), b.y(), 1e-9);
    EXPECT_NEAR(a.width(), b.width(), 1e-9);
}

TEST(SmartBlockItems, AnEmptyItemIsLeftAlone)
{
    // No block is made for any of these names, because MakeItem only fills "SYM".
    for (const QString name : {"EMPTYBLOCK", "", "MISSING"}) {
        engine::Document document;
        Item item = MakeItem(document, {0, 0, 2, 1}, 0, 0, {1, 1}, name);
        // The whole record is compared, so any change to the reference fails the case.
        const engine::FigureRecord before = item.reference->record();
        FitItemInBoundary(*item.boundary, *item.reference);
        EXPECT_EQ(item.reference->record(), before) << qPrintable(name);
    }
}

TEST(SmartBlockItems, PicturesShrinkIntoTheirBox)
{
    struct Case
    {
        const char *what;
        QSizeF natural;
        QRectF expected;
    };
    // Each case scales by the smaller of 2 over the width and 1 over the height, never above 1,
    // then centres the result. For 8 x 2 the factors are 0.25 and 0.5, giving 2 x 0.5 at y = 20 +
    // (1 - 0.5) / 2 = 20.25. The 1 x 0.5 picture keeps its size at (10.5, 20.25).
    const QRectF box(10, 20, 2, 1);
    const std::vector<Case> cases = {
        {"both sides larger, width more so", {8, 2}, {10, 20.25, 2, 0.5}},
        {"both sides larger, height more so", {3, 6}, {10.75, 20, 0.5, 1}},
        {"only wider", {4, 0.5}, {10, 20.375, 2, 0.25}},
        {"only higher", {0.5, 2}, {10.875, 20, 0.25, 1}},
        {"smaller keeps its size, centred", {1, 0.5}, {10.5, 20.25, 1, 0.5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QRectF r = ShrinkPictureIntoBox(c.natural, box);
        EXPECT_NEAR(r.x(), c.expected.x(), 1e-9);
        EXPECT_NEAR(r.y(), c.expected.y(), 1e-9);
        EXPECT_NEAR(r.width(), c.expected.width(), 1e-9);
        EXPECT_NEAR(r.height(), c.expected.height(), 1e-9);
    }
}

TEST(SmartBlockItems, ReplacingAPictureFitsItOrRefusesIt)
{
    QTemporaryDir dir;
    // Writes a plain green picture of the given pixel size into the temporary folder and returns
    // its path.
    const auto picture = [&](const QString &name, int w, int h) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::green);
        image.save(dir.filePath(name));
        return dir.filePath(name);
    };
    // The file has a picture's extension but holds text, for the case that must be refused with
    // code 1.
    QFile text(dir.filePath("notes.png"));
    text.open(QIODevice::WriteOnly);
    text.write("not a picture");
    text.close();

    struct Case
    {
        const char *what;
        QString file;
        int32_t code;
    };
    // Code 0 means the picture was placed, 1 means the file is not a picture, and 2 means it is
    // too small, as 10 x 40 pixels is.
    const std::vector<Case> cases = {
        {"a large picture", picture("large.png", 960, 480), 0},
        {"10 x 40 pixels is too small", picture("small.png", 10, 40), 2},
        {"not a picture", dir.filePath("notes.png"), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        engine::Document document;
        auto *image = engine::figure_cast<engine::ImageFigure>(
            document.AddFigure(std::make_unique<engine::ImageFigure>()));
        image->setInsertionPoint({1, 1});
        // The first two url fields give the 2 x 2 box the picture must fit. The insertion point
        // (1, 1) is its lower-left corner.
        image->setUrl(BuildRecord({"2", "2", "1", "1"}, UrlDelimiter));
        const engine::FigureRecord before = image->record();
        // The too-small case checks that this receives the picture's pixel size.
        QSize pixels;
        EXPECT_EQ(ReplaceImageItemPicture(document, *image, c.file, &pixels), c.code);
        if (c.code == 0) {
            // 960 x 480 pixels is wider than the 2 x 2 box: 2 wide, centred vertically.
            EXPECT_NEAR(image->width(), 2, 1e-9);
            EXPECT_NEAR(image->height(), 1, 1e-9);
            // 960 x 480 scales to 2 x 1, so y = 1 + (2 - 1) / 2 = 1.5.
            EXPECT_NEAR(image->InsertionPoint().y(), 1.5, 1e-9);
            // The box size kept in the url is unchanged; only the figure's own size changes.
            EXPECT_EQ(GetUrlField(*image, 1), "2");
        } else {
            // A refused file must leave the figure exactly as it was, record for record.
            EXPECT_EQ(image->record(), before);
        }
        if (c.code == 2) {
            EXPECT_EQ(pixels, QSize(10, 40));
        }
    }
}

} // namespace
