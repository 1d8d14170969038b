// Writing a picture file: the format by the file's ending, and a failed write that names the
// operation and the reason and leaves the old file as it was.
#include "platform/engine/imagefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares unequal to the
// expected bytes and the test does not crash.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A flat red 8 x 6 picture; the fixed size lets each written file be checked by the size it
// decodes to.
QImage Picture()
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

} // namespace

TEST(ImageFile, WritesTheFormatOfTheEndingWhateverItsCase)
{
    QTemporaryDir dir;
    // The endings are written in three different letter cases, so the format choice must ignore
    // case.
    for (const char *name : {"page.png", "page.BMP", "page.Jpg"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(engine::WriteImageToFile(Picture(), path, QStringLiteral("Saving"), 90).ok())
            << name;
        QImageReader reader(path);
        // The expected format is the lowercased suffix with "jpg" turned into "jpeg", the name
        // QImageReader reports for JPEG files: "page.Jpg" gives "jpg", then "jpeg"; "page.BMP"
        // gives "bmp".
        EXPECT_EQ(reader.format(),
                  QFileInfo(path).suffix().toLower().toLatin1().replace("jpg", "jpeg"))
            << name;
        EXPECT_EQ(reader.size(), QSize(8, 6)) << name;
    }
}

TEST(ImageFile, AFailedWriteNamesTheOperationAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    // The file is created with known content before the failing write, so the test can show that
    // the write leaves it unchanged.
    const QString unknown = dir.filePath(QStringLiteral("logo.nosuchformat"));
    {
        QFile f(unknown);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old bytes");
    }
    // Each case pairs a target path with a fragment expected after it in the message; the
    // missing-folder case passes an empty fragment, so it only needs some reason to follow the
    // path.
    struct Case
    {
        QString path;
        QString reasonPart; // a part of what follows the path
    } cases[] = {
        {unknown, QStringLiteral("nsupported")},
        {dir.filePath(QStringLiteral("missing/logo.png")), QString()},
    };
    for (const Case &c : cases) {
        const ErrorResult r =
            engine::WriteImageToFile(Picture(), c.path, QStringLiteral("Saving the picture"));
        ASSERT_FALSE(r.ok()) << c.path.toStdString();
        EXPECT_EQ(r.ErrorNumber, 22);
        // The message must begin with the operation text, then the quoted path, then ": ", e.g.
        // Saving the picture "<dir>/logo.png": followed by the reason.
        const QString head = QStringLiteral("Saving the picture \"%1\": ").arg(c.path);
        EXPECT_TRUE(r.ErrorText.startsWith(head)) << r.ErrorText.toStdString();
        EXPECT_GT(r.ErrorText.size(), head.size()) << "no reason given";
        EXPECT_TRUE(r.ErrorText.contains(c.reasonPart, Qt::CaseInsensitive))
            << r.ErrorText.toStdString();
    }
    EXPECT_EQ(ReadAll(unknown), QByteArray("old bytes"));
    // Only the original file is listed, so no temporary or partial file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"logo.nosuchformat"});
}
