// Tests of the version information record in the project document and the owner logo.
#include "document/lockpasswords.h"
#include "document/pagemodel.h"
#include "document/propertystore.h"
#include "document/versioninfo.h"
#include "documenttestutil.h"
#include "platform/engine/figures.h"
#include "support/testsupport.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>
#include <map>

namespace {

// Builds a record with most fields set: each text field gets its own number plus non-ASCII
// letters, so a round trip that swaps fields or loses the encoding fails the equality check.
VersionInfo FilledRecord()
{
    VersionInfo r;
    r.FILEVERSION = 1.2f;
    r.DESIGNPLATFORM = QStringLiteral("2");
    r.EDITLOCKLEVEL = 1;
    r.PRINTLOCKLEVEL = 0;
    r.EXPORTLOCKLEVEL = 512 | 16;
    int n = 0;
    for (QString *t :
         {&r.OWNERNAME, &r.OWNERCOMPANY, &r.OWNERADDRESS1, &r.OWNERADDRESS2, &r.OWNERADDRESS3,
          &r.OWNERADDRESS4, &r.OWNERPHONE, &r.OWNEREMAIL, &r.OWNERWEB, &r.OWNERNOTE, &r.CREATENAME,
          &r.CREATETIME, &r.CREATEDATE, &r.MODIFYNAMES, &r.MODIFYTIMES, &r.MODIFYDATES})
        *t = QStringLiteral("text %1 äß").arg(++n);
    // Password slots 1 and 3 hold hashes, while slots 2 and 4 stay empty.
    r.LockPassword[1] = HashLockPassword(QStringLiteral("OWNER1"));
    r.LockPassword[3] = HashLockPassword(QStringLiteral("PRINT3"));
    r.FLAGBITS = 5;
    r.EXTRASTRING1 = QStringLiteral("x1");
    r.EXTRASTRING2 = QStringLiteral("x2");
    r.EXTRALONG1 = -7;
    r.EXTRALONG2 = 70000;
    r.EXTRADOUBLE1 = 0.125;
    r.EXTRADOUBLE2 = -3.5;
    r.INVENTORYINDEXSTRING = QStringLiteral("3;9;12");
    r.INVENTORYQUANTITYSTRING = QStringLiteral("1;2;5");
    return r;
}

// Starts from a cleared set and fills only slots 1 and 4, so an equality check also proves the
// untouched slots come back as they were.
PageViewSet SomeViews()
{
    PageViewSet views;
    ClearPageViews(views);
    views[1] = {10.5, -4.25, 33.0};
    views[4] = {-1.0, 2.0, 7.5};
    return views;
}

// Every test gets a scoped home and holds VersionInfoGlobals under a ScopedOverride, because the
// tests assign to that shared state directly.
class VersionInfoTest : public ::testing::Test
{
protected:
    testsupport::ScopedHome home;
    testsupport::ScopedOverride<VersionInfoState> m_saved{VersionInfoGlobals()};
};

// Writes a solid image of the given colour and size and returns its path; a failed save is
// recorded as a test failure, but the path is still returned.
QString WriteImage(const QString &path, const QColor &colour, QSize size = {40, 20})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    EXPECT_TRUE(image.save(path));
    return path;
}

} // namespace

TEST_F(VersionInfoTest, RecordViewsAndProjectValuesRoundTripThroughASavedFile)
{
    engine::Document doc;
    const VersionInfo written = FilledRecord();
    const PageViewSet views = SomeViews();
    // These three values live in the shared state rather than the record; clearing that state
    // after reopening proves the read restores them from the file.
    VersionInfoGlobals().WallFillType = 3;
    VersionInfoGlobals().RetailCostPercent = 12.5f;
    VersionInfoGlobals().SymbolsPointSize = 0.35f;
    ASSERT_TRUE(WriteVersionInfo(written, views, doc).ok());

    auto reopened = SaveAndOpen(doc);
    VersionInfoGlobals() = VersionInfoState();
    VersionInfo read;
    PageViewSet readViews;
    ASSERT_TRUE(ReadVersionInfo(read, readViews, *reopened).ok());
    EXPECT_EQ(read, written);
    EXPECT_EQ(readViews, views);
    EXPECT_EQ(VersionInfoGlobals().WallFillType, 3);
    EXPECT_FLOAT_EQ(VersionInfoGlobals().RetailCostPercent, 12.5f);
    EXPECT_FLOAT_EQ(VersionInfoGlobals().SymbolsPointSize, 0.35f);

    // The type codes the format relies on stay as created.
    engine::Figure *object = GetMainPropertyObject(*reopened, VersionInfoPropertiesId);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->XProperties().FindName("EXPORTLOCKLEVEL")->groupCode(), 1040);
    EXPECT_EQ(object->XProperties().FindName("DESIGNPLATFORM")->groupCode(), 1071);
    EXPECT_EQ(object->XProperties().FindName("WALLFILLTYPE")->groupCode(), 1071);
    EXPECT_EQ(object->XProperties().FindName("PROJECTZOOM_ORIGINY_6")->groupCode(), 1040);
}

TEST_F(VersionInfoTest, DocumentWithoutTheObjectIsFullyAccessibleAndSavingCreatesIt)
{
    engine::Document doc;
    VersionInfo record = FilledRecord();
    PageViewSet views = SomeViews();
    // A read from a document with no version object succeeds. It sets the levels to 2, 1 and -1,
    // empties the owner text, leaves the passwords unset and gives every page view NoPageView,
    // while the inventory index already in the record stays.
    ASSERT_TRUE(ReadVersionInfo(record, views, doc).ok());
    EXPECT_EQ(record.EDITLOCKLEVEL, 2);
    EXPECT_EQ(record.PRINTLOCKLEVEL, 1);
    EXPECT_EQ(record.EXPORTLOCKLEVEL, -1);
    EXPECT_FLOAT_EQ(record.FILEVERSION, 1.2f);
    EXPECT_TRUE(record.OWNERNAME.isEmpty());
    EXPECT_FALSE(IsLockPasswordSet(record.LockPassword[1]));
    EXPECT_EQ(record.INVENTORYINDEXSTRING, QStringLiteral("3;9;12")); // kept
    EXPECT_EQ(views[1].ViewSize, NoPageView);

    // The write then creates the object with record fields, shared project values and page views
    // up to slot 6.
    ASSERT_TRUE(WriteVersionInfo(record, views, doc).ok());
    engine::Figure *object = GetMainPropertyObject(doc, VersionInfoPropertiesId);
    ASSERT_NE(object, nullptr);
    for (const char *name : {"FILEVERSION", "OWNERINFOPASSWORD", "MODIFYDATES", "EXTRADOUBLE2",
                             "RETAILCOSTPERCENT", "PROJECTZOOM_VIEWSIZE_6", "INVENTORYINDEXSTRING",
                             "INVENTORYQUANTITYSTRING", "WALLFILLTYPE", "SYMBOLSPOINTSIZE"})
        EXPECT_NE(object->XProperties().FindName(QString::fromLatin1(name)), nullptr) << name;
}

TEST_F(VersionInfoTest, MissingFixedValueFailsAndLeavesTheRecord)
{
    engine::Document doc;
    // A complete object is created and then loses one fixed property, so the read meets a damaged
    // object.
    CreateVersionInfoProperties(doc, VersionInfo());
    GetMainPropertyObject(doc, VersionInfoPropertiesId)->XProperties().Remove("FLAGBITS");
    const VersionInfo before = FilledRecord();
    VersionInfo record = before;
    PageViewSet views = SomeViews();
    // The failed read leaves both outputs alone: the record and the views still compare equal to
    // their values from before the call.
    const ErrorResult r = ReadVersionInfo(record, views, doc);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.ErrorText.contains("FLAGBITS"));
    EXPECT_EQ(r.ErrorNumber, 91); // an unset object, never -2 ("File not found.")
    EXPECT_EQ(record, before);
    EXPECT_EQ(views, SomeViews());
    // Writing into the damaged object fails as well.
    EXPECT_FALSE(WriteVersionInfo(record, views, doc).ok());
}

TEST_F(VersionInfoTest, NumbersOutOfTheirRangeReadAsTheFieldsDefault)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char *Name;
        double Stored;
        double Expected;
    };
    // A level of 1e300 cast to 32 bits would read as -2147483648: full export access.
    const Case cases[] = {
        {"EDITLOCKLEVEL", 1e300, 0},
        {"EDITLOCKLEVEL", -3e9, 0},
        {"EDITLOCKLEVEL", nan, 0},
        {"EXPORTLOCKLEVEL", 1e300, 0},
        {"EXPORTLOCKLEVEL", -inf, 0},
        {"PRINTLOCKLEVEL", 2147483648.0, 0},
        {"FLAGBITS", inf, 0},
        {"EXTRALONG1", -1e20, 0},
        {"EXTRADOUBLE1", nan, 0},
        {"FILEVERSION", 1e300, 1.2},
        {"FILEVERSION", inf, 1.2},
        {"RETAILCOSTPERCENT", 1e300, 0},
        {"WALLFILLTYPE", 1e12, 1},
        {"EDITLOCKLEVEL", 1, 1},
        {"EXPORTLOCKLEVEL", -2147483648.0, -2147483648.0},
    };
    // Each case starts from a fresh, valid document and replaces one property with a real that
    // holds the bad value. A value outside the field's range reads as that field's default, for
    // example PRINTLOCKLEVEL 2147483648, one above the largest 32-bit value, reads 0. The last two
    // rows show that in-range values are kept, including the smallest 32-bit value.
    for (const Case &c : cases) {
        engine::Document doc;
        VersionInfo written;
        written.EDITLOCKLEVEL = 2;
        written.PRINTLOCKLEVEL = 1;
        written.EXPORTLOCKLEVEL = 512;
        ASSERT_TRUE(WriteVersionInfo(written, SomeViews(), doc).ok());
        // Stored as a real, as a damaged or hand-made file may hold it.
        engine::XPropertyList &x =
            GetMainPropertyObject(doc, VersionInfoPropertiesId)->XProperties();
        x.Remove(QString::fromLatin1(c.Name));
        x.Add(QString::fromLatin1(c.Name), engine::GroupCode::Real, c.Stored);
        VersionInfo read;
        PageViewSet views;
        ASSERT_TRUE(ReadVersionInfo(read, views, doc).ok()) << c.Name;
        // Every result is widened to double, so one map covers the int, float and shared-state
        // fields by their property name.
        const std::map<std::string, double> got = {
            {"EDITLOCKLEVEL", read.EDITLOCKLEVEL},
            {"EXPORTLOCKLEVEL", read.EXPORTLOCKLEVEL},
            {"PRINTLOCKLEVEL", read.PRINTLOCKLEVEL},
            {"FLAGBITS", read.FLAGBITS},
            {"EXTRALONG1", read.EXTRALONG1},
            {"EXTRADOUBLE1", read.EXTRADOUBLE1},
            {"FILEVERSION", read.FILEVERSION},
            {"RETAILCOSTPERCENT", VersionInfoGlobals().RetailCostPercent},
            {"WALLFILLTYPE", VersionInfoGlobals().WallFillType},
        };
        // Both sides are cast to float because FILEVERSION is a float, and 1.2 as a double would
        // not equal the float 1.2 exactly.
        EXPECT_FLOAT_EQ(float(got.at(c.Name)), float(c.Expected)) << c.Name << " " << c.Stored;
    }
}

TEST_F(VersionInfoTest, QuantityListIsEmptyWheneverTheIndexListIs)
{
    engine::Document doc;
    VersionInfo record = FilledRecord();
    // An index list of only spaces counts as empty, so on read both lists come back empty, even
    // though the quantity list was written as 1;2;5.
    record.INVENTORYINDEXSTRING = QStringLiteral("  ");
    ASSERT_TRUE(WriteVersionInfo(record, SomeViews(), doc).ok());
    VersionInfo read;
    PageViewSet views;
    ASSERT_TRUE(ReadVersionInfo(read, views, doc).ok());
    EXPECT_EQ(read.INVENTORYINDEXSTRING, QString());
    EXPECT_EQ(read.INVENTORYQUANTITYSTRING, QString());
}

TEST_F(VersionInfoTest, SavedFileNeverHoldsAPasswordInTheClear)
{
    engine::Document doc;
    VersionInfo record;
    record.LockPassword[2] = QStringLiteral("SECRETWORD"); // as an older version kept it
    // The match below uses EXPORTPW without the spaces, so neither case nor the surrounding spaces
    // count.
    record.LockPassword[4] = HashLockPassword(QStringLiteral(" exportpw "));
    ASSERT_TRUE(WriteVersionInfo(record, SomeViews(), doc).ok());
    QTemporaryDir dir;
    const QString path = dir.filePath("p.vdf");
    ASSERT_TRUE(doc.Save(path).ok());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Each listed spelling is searched for as UTF-8 and as raw two-byte UTF-16 units, so a clear
    // copy in either encoding would be found.
    for (const char *secret : {"SECRETWORD", "EXPORTPW", "exportpw"}) {
        const QString s = QString::fromLatin1(secret);
        EXPECT_FALSE(bytes.contains(s.toUtf8())) << secret;
        EXPECT_FALSE(
            bytes.contains(QByteArray(reinterpret_cast<const char *>(s.utf16()), s.size() * 2)))
            << secret;
    }
    // The hash scheme marker must appear, which shows the passwords were stored as hashes and not
    // simply dropped.
    EXPECT_TRUE(bytes.contains(LockPasswordHashScheme.toUtf8()));

    engine::Document reopened;
    ASSERT_TRUE(reopened.Open(path).ok());
    VersionInfo read;
    PageViewSet views;
    ASSERT_TRUE(ReadVersionInfo(read, views, reopened).ok());
    // The plain capitals from slot 2 were hashed on write and still match in lower case.
    EXPECT_TRUE(LockPasswordMatches(read.LockPassword[2], QStringLiteral("secretword")));
    EXPECT_TRUE(LockPasswordMatches(read.LockPassword[4], QStringLiteral("EXPORTPW")));
}

TEST_F(VersionInfoTest, PlainPasswordsOfAnOlderFileAreHashedOnReadAndOnTheNextSave)
{
    engine::Document doc;
    CreateVersionInfoProperties(doc, VersionInfo());
    engine::Figure *object = GetMainPropertyObject(doc, VersionInfoPropertiesId);
    // The values are set straight on the object, bypassing the record, so they sit in plain text
    // as in an older file.
    SetXpropValue(object, QStringLiteral("PRINTLOCKPASSWORD"), QStringLiteral("OLDPRINT"));
    SetXpropValue(object, QStringLiteral("EDITLOCKPASSWORD"), QStringLiteral("   "));
    VersionInfo read;
    PageViewSet views;
    ASSERT_TRUE(ReadVersionInfo(read, views, doc).ok());
    // The read hashes the plain print password, and the edit password of only spaces counts as
    // unset.
    EXPECT_TRUE(IsLockPasswordHash(read.LockPassword[3]));
    EXPECT_TRUE(LockPasswordMatches(read.LockPassword[3], QStringLiteral("oldprint")));
    EXPECT_FALSE(IsLockPasswordSet(read.LockPassword[2]));

    // The next write replaces the plain text held in the property with the hash.
    ASSERT_TRUE(WriteVersionInfo(read, views, doc).ok());
    const QString stored =
        GetXpropFromPropertyObject(object, QStringLiteral("PRINTLOCKPASSWORD")).toString();
    EXPECT_TRUE(IsLockPasswordHash(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("OLDPRINT")));
}

TEST_F(VersionInfoTest, LogoIsStoredReplacedExtractedAndRemoved)
{
    QTemporaryDir dir;
    engine::Document doc;
    const QString red = WriteImage(dir.filePath("red.png"), Qt::red);
    const QString blue = WriteImage(dir.filePath("blue.png"), Qt::blue, {30, 30});
    ASSERT_TRUE(WriteOwnerLogoImage(red, doc).ok());
    QFile::remove(red); // the picture travels inside the document

    auto reopened = SaveAndOpen(doc);
    QString extracted;
    // A result of 0 means success: the logo is written to a file whose path goes into extracted,
    // and its size and pixel colour show it is the red picture.
    ASSERT_EQ(ExtractOwnerLogoImage(extracted, *reopened), 0);
    QImage image(extracted);
    EXPECT_EQ(image.size(), QSize(40, 20));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::red));
    QFile::remove(extracted);

    // A second logo replaces the first, so the document ends up holding a single image.
    ASSERT_TRUE(WriteOwnerLogoImage(blue, *reopened).ok());
    ASSERT_EQ(ExtractOwnerLogoImage(extracted, *reopened), 0);
    EXPECT_EQ(QImage(extracted).size(), QSize(30, 30));
    QFile::remove(extracted);
    EXPECT_EQ(reopened->Images().count(), 1); // the replaced picture is dropped

    // A file that is no picture leaves the existing logo.
    QFile junk(dir.filePath("junk.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    // The failed write keeps the blue logo and its recorded file name, which is the blue source
    // path.
    EXPECT_FALSE(WriteOwnerLogoImage(junk.fileName(), *reopened).ok());
    QString name;
    ASSERT_EQ(GetOwnerLogoFileName(name, *reopened), 0);
    EXPECT_EQ(name, blue);

    // An empty path removes the logo: the image object is gone, extraction returns nonzero and
    // clears its output, and a saved copy holds no image.
    ASSERT_TRUE(WriteOwnerLogoImage(QString(), *reopened).ok());
    EXPECT_EQ(GetMainPropertyObject(*reopened, VersionInfoImageId), nullptr);
    EXPECT_NE(ExtractOwnerLogoImage(extracted, *reopened), 0);
    EXPECT_TRUE(extracted.isEmpty());
    EXPECT_EQ(SaveAndOpen(*reopened)->Images().count(), 0);

    // A bad file with no logo yet leaves no half-made figure.
    EXPECT_FALSE(WriteOwnerLogoImage(junk.fileName(), *reopened).ok());
    EXPECT_EQ(GetMainPropertyObject(*reopened, VersionInfoImageId), nullptr);
}

TEST_F(VersionInfoTest, ResetOpensEveryLevelAndForgetsEnteredPasswords)
{
    // The current record starts out filled and every password is marked as entered, so the reset
    // has something to clear.
    const testsupport::ScopedOverride saved(CurrentVersionInfo(), FilledRecord());
    VersionInfoGlobals().PasswordEntered.fill(true);
    ResetVersionInfoState();
    const VersionInfo &r = CurrentVersionInfo();
    // After the reset the levels are open at 2, 1 and -1 and the owner text and passwords are
    // empty, while DESIGNPLATFORM and the inventory index still hold FilledRecord's values.
    EXPECT_EQ(r.EDITLOCKLEVEL, 2);
    EXPECT_EQ(r.PRINTLOCKLEVEL, 1);
    EXPECT_EQ(r.EXPORTLOCKLEVEL, -1);
    EXPECT_TRUE(r.OWNERNAME.isEmpty());
    EXPECT_TRUE(r.LockPassword[1].isEmpty());
    EXPECT_EQ(r.DESIGNPLATFORM, QStringLiteral("2"));
    EXPECT_EQ(r.INVENTORYINDEXSTRING, QStringLiteral("3;9;12"));
    // Only slots 1 to 4 are checked, the same slots the password array uses.
    for (int k = 1; k <= 4; ++k)
        EXPECT_FALSE(VersionInfoGlobals().PasswordEntered[size_t(k)]);
}
