// Image figures: the picture's size from its header, the minimum, fitting; layer purge.
#include "canvas/imagefigures.h"
#include "core/globals.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "support/testsupport.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ImageFigures : public ::testing::Test
{
protected:
    // Writes a solid blue PNG of the given size into the temporary directory and returns its path.
    // A failed save fails the test but does not stop it.
    QString png(const QString &name, int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    // Writes raw bytes into a file, for the broken or unusual pictures the tests feed in.
    QString bytes(const QString &name, const QByteArray &content)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
    // A picture header (binary PPM) claiming a size, with no pixels behind it.
    QString claimed(const QString &name, int w, int h)
    {
        return bytes(name, QStringLiteral("P6\n%1 %2\n255\n").arg(w).arg(h).toLatin1());
    }
    // Adds an Image figure sized 3 × 2 and returns the document's pointer to it, since the owning
    // pointer is moved into the document.
    engine::ImageFigure *addImage()
    {
        auto f = doc.CreateFigure(int(engine::ObjectKind::Image));
        auto *image = engine::figure_cast<engine::ImageFigure>(f.get());
        image->setWidth(3);
        image->setHeight(2);
        return engine::figure_cast<engine::ImageFigure>(doc.AddFigure(std::move(f)));
    }

    QTemporaryDir dir;
    engine::Document doc;
};

} // namespace

TEST_F(ImageFigures, PicturesBelowTheMinimumAreRefusedWithTheirSize)
{
    engine::ImageFigure *image = addImage();
    QSize size;
    // 16 and 16 are the minimum size. The 10-pixel width is below it, so the call returns 2 and
    // still reports the picture's 10 × 40.
    EXPECT_EQ(SetImageFile(doc, image, "a", png("small.png", 10, 40), true, 16, 16, size), 2);
    EXPECT_EQ(size, QSize(10, 40));
    EXPECT_TRUE(image->ImageFileName().isEmpty()) << "the figure is unchanged";
}

TEST_F(ImageFigures, FittingTakesThePicturesSizeAtScreenResolution)
{
    // At 15 twips per pixel, 96 pixels is 1440 twips and gives width 1.0; 48 pixels gives 0.5.
    testsupport::ScopedOverride<int32_t> x(Globals().TwipsPerPixelX, 15),
        y(Globals().TwipsPerPixelY, 15);
    engine::ImageFigure *image = addImage();
    const QString file = png("plan.png", 96, 48);
    QSize size;
    ASSERT_EQ(SetImageFile(doc, image, QStringLiteral("plan.pdf"), file, true, 0, 0, size), 0);
    EXPECT_EQ(size, QSize(96, 48));
    EXPECT_DOUBLE_EQ(image->width(), 1.0);
    EXPECT_DOUBLE_EQ(image->height(), 0.5);
    // The given source name "plan.pdf" is stored apart from the picture file actually read.
    EXPECT_EQ(image->SourceFileName(), "plan.pdf");
    EXPECT_EQ(image->Display(), 25);

    engine::ImageFigure *kept = addImage();
    // Without fitting, the figure keeps its width of 3.
    ASSERT_EQ(SetImageFile(doc, kept, file, file, false, 0, 0, size), 0);
    EXPECT_DOUBLE_EQ(kept->width(), 3) << "without fitting the size stays";
}

TEST_F(ImageFigures, FilesWithoutAUsablePictureGiveOneAndChangeNothing)
{
    QFile good(png("good.png", 8, 8));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray content = good.readAll();
    // Each entry fails differently: a PNG cut after 12 bytes, an empty file, plain text, a header
    // claiming 100000 × 100000, a missing file, and a directory.
    const QString files[] = {
        bytes("truncated.png", content.left(12)),
        bytes("empty.png", QByteArray()),
        bytes("text.png", QByteArray("this is no picture at all")),
        claimed("huge.ppm", 100000, 100000),
        dir.filePath("missing.png"),
        dir.path(),
    };
    engine::ImageFigure *image = addImage();
    for (const QString &file : files) {
        QSize size(5, 5);
        EXPECT_EQ(LoadImageSize(file, size), 1) << file.toStdString();
        EXPECT_EQ(SetImageFile(doc, image, file, file, true, 0, 0, size), 1) << file.toStdString();
        EXPECT_TRUE(image->ImageFileName().isEmpty());
        EXPECT_DOUBLE_EQ(image->width(), 3);
    }
    QSize size;
    // A header with no pixels is enough when its size is 300 × 200, so the huge case above is
    // refused for its claimed size.
    EXPECT_EQ(LoadImageSize(claimed("fine.ppm", 300, 200), size), 0) << "the header is enough";
    EXPECT_EQ(size, QSize(300, 200));

    auto line = doc.CreateFigure(int(engine::ObjectKind::Line));
    engine::Figure *notImage = doc.AddFigure(std::move(line));
    // A figure that is not an image also returns 1.
    EXPECT_EQ(SetImageFile(doc, notImage, "x", png("x.png", 20, 20), true, 0, 0, size), 1);
}

TEST_F(ImageFigures, DeletingALayersFiguresIgnoresCaseAndBlanks)
{
    for (const char *layer : {"PROPERTIES", "0", "Properties", "WALLS"}) {
        auto f = doc.CreateFigure(int(engine::ObjectKind::Line));
        f->setLayerName(QString::fromLatin1(layer));
        doc.AddFigure(std::move(f));
    }
    // " properties " matches both "PROPERTIES" and "Properties" after trimming, ignoring case. Two
    // figures go, leaving "0" and "WALLS".
    EXPECT_EQ(DeleteEntitiesOnLayer(doc, QStringLiteral(" properties ")), 2);
    EXPECT_EQ(doc.Figures().count(), 2);
    EXPECT_EQ(DeleteEntitiesOnLayer(doc, QStringLiteral("NOTHING")), 0);
}
