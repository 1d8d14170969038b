// Tests of the zip writer: flat entries a standard reader lists and unpacks, an old zip of the
// same name replaced, and a failure that leaves the old zip alone.
#include "platform/zip/zipwriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Names and sizes of the entries, as Python's zipfile reads them.
QString pythonListing(const QString &zip)
{
    QProcess p;
    p.start("python3",
            {"-c",
             "import sys, zipfile\n"
             "z = zipfile.ZipFile(sys.argv[1])\n"
             "assert z.testzip() is None\n"
             "print(';'.join('%s=%d' % (i.filename, len(z.read(i))) for i in z.infolist()))",
             zip});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace

TEST(ZipWriter, EntriesAreStoredFlatAndAnOldZipIsReplaced)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("sub");
    writeFile(dir.filePath("Kitchen_Floorplan1.PDF"), QByteArray(5000, 'a'));
    writeFile(dir.filePath("sub/Kitchen_Invoice1.PDF"), "invoice");
    const QString zip = dir.filePath("Kitchen.zip");
    writeFile(zip, "an old zip that is not a zip at all");
    ASSERT_TRUE(CreateZipFile(zip,
                              {dir.filePath("Kitchen_Floorplan1.PDF"),
                               dir.filePath("sub/Kitchen_Invoice1.PDF")},
                              9)
                    .ok());
    EXPECT_EQ(pythonListing(zip), "Kitchen_Floorplan1.PDF=5000;Kitchen_Invoice1.PDF=7");
    EXPECT_LT(QFileInfo(zip).size(), 1000); // deflated
    QStringList left = QDir(dir.path()).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left.join(" | ").toStdString(), "Kitchen.zip | Kitchen_Floorplan1.PDF")
        << "no temporary left";
    // A new file's permissions, as the zip had when it was written in place.
    const mode_t mask = umask(0);
    umask(mask);
    struct stat status = {};
    ASSERT_EQ(stat(QFile::encodeName(zip).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
}

TEST(ZipWriter, AMissingFileFailsAndKeepsTheOldZip)
{
    QTemporaryDir dir;
    const QString zip = dir.filePath("Kitchen.zip");
    writeFile(zip, "old");
    const ErrorResult r = CreateZipFile(zip, {dir.filePath("gone.PDF")}, 9);
    EXPECT_FALSE(r.ok());
    QFile f(zip);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "old");
}

// A killed export leaves its temporaries ("<name>.zip.kelvane-XXXXXX" and libzip's own beside it,
// that name plus ".XXXXXX") in the user's folder: the next export of that zip takes both away,
// and nothing else stays changed: not a browser's download in progress (a "Kitchen.zip.part"
// too), not another zip's leftovers, whatever their case.
TEST(ZipWriter, TemporariesOfAKilledRunGoAtTheNextExportAndNoOtherFile)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("Kitchen_Floorplan1.PDF"), QByteArray(3000, 'p'));
    const QStringList own{"Kitchen.zip.kelvane-Ab12Cd", "Kitchen.zip.kelvane-Ab12Cd.x9Y8z7"};
    const QStringList others{
        "Kitchen.zip.part",          "Kitchen.zip.part.Ab12Cd",       "Photos.zip.part",
        "Site Plan.ZIP.PART",        "other.zip.part.Xy98Zw",         "Kitchen2.zip.part",
        "KITCHEN.ZIP.PART",          "Kitchen.zip.partial",           "notes.part.abcdef",
        "Garage.ZIP.part.x9Y8z7",    "Kitchen2.zip.kelvane-Ab12Cd",   "KITCHEN.ZIP.kelvane-Ab12Cd",
        "Kitchen.zip.kelvane-Ab12C", "Kitchen.zip.kelvane-Ab12Cd.old"};
    for (const QString &name : own + others)
        writeFile(dir.filePath(name), "left behind as " + name.toUtf8());
    ASSERT_TRUE(
        CreateZipFile(dir.filePath("Kitchen.zip"), {dir.filePath("Kitchen_Floorplan1.PDF")}).ok());
    QStringList left = QDir(dir.path()).entryList(QDir::Files);
    left.sort();
    QStringList expected = others + QStringList{"Kitchen.zip", "Kitchen_Floorplan1.PDF"};
    expected.sort();
    EXPECT_EQ(left.join(" | ").toStdString(), expected.join(" | ").toStdString());
    for (const QString &name : others) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "left behind as " + name.toUtf8()) << name.toStdString();
    }
    EXPECT_EQ(pythonListing(dir.filePath("Kitchen.zip")), "Kitchen_Floorplan1.PDF=3000");
}
