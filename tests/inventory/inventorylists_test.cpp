// Sub-category name files, selection lists and quick links: records at their widths byte for
// byte, list names and widths, finding, swapping and deleting.
#include "inventory/inventoryfiles.h"
#include "inventory/inventorylists.h"
#include "inventorytestutil.h"

#include <gtest/gtest.h>

using namespace inventorytest;

namespace {

// OpenAlways creates the file if it is missing, which copy.dat and the wall-plate colour list
// need. The error result is dropped, and callers use the returned handle directly.
DatabaseFile OpenRw(const QString &path)
{
    ErrorResult r;
    return OpenSelectionListFile(path, FileAccess::ReadWrite, FileShare::None,
                                 FileCreation::OpenAlways, r);
}

} // namespace

TEST(InventoryLists, NamesAndWidths)
{
    struct Case
    {
        const char *file, *list;
        int32_t width;
    };
    // The list name is the part after the last underscore, with the folder ignored and .kvl
    // matched in any case; another extension or no underscore gives "". Each known list name has a
    // fixed record width, and an unknown one gives 0.
    const Case cases[] = {
        {"RANGES_Gas Type.kvl", "Gas Type", 10},
        {"GasType_Gas Type.KVL", "Gas Type", 10},
        {"/db/WIRE_CONDUCTOR_Conductor Material.kvl", "Conductor Material", 25},
        {"WIRE_Manufacturer.kvl", "Manufacturer", 30},
        {"WIRE_Color.kvl", "Color", 15},
        {"PERMITS_Status.kvl", "Status", 20},
        {"WIRE_Flavour.kvl", "Flavour", 0},
        {"WIRE_Color.txt", "", 0},
        {"Color.kvl", "", 0},
    };
    for (const Case &c : cases) {
        const QString list = GetSelectionListName(QString::fromLatin1(c.file));
        EXPECT_EQ(list, QString::fromLatin1(c.list)) << c.file;
        EXPECT_EQ(GetSelectionListWidth(list), c.width) << c.file;
    }
    // The width lookup ignores surrounding spaces and letter case.
    EXPECT_EQ(GetSelectionListWidth(QStringLiteral(" rating ")), 10);
}

TEST(InventoryLists, TextRecordsAtTheirWidths)
{
    DatabaseFolderFixture db;
    // A sub-category name file of two 30-character names and a colour list of 15.
    const QByteArray kvc = Bytes(60).Text(0, 30, "Duplex").Text(30, 30, "GFCI").Data;
    WriteBytes(db.Path(QStringLiteral("RECEPTACLES.kvc")), kvc);
    // The name is opened in lowercase, yet the delete below changes the file written in capitals,
    // as the byte check shows.
    DatabaseFile names = OpenRw(db.Path(QStringLiteral("receptacles.kvc")));
    QStringList read;
    ASSERT_TRUE(ReadTextRecordFile(*names, CategoryNameWidth, read).ok());
    EXPECT_EQ(read, (QStringList{"", "Duplex", "GFCI"}));
    ErrorResult found;
    // The search ignores case and returns a 1-based position, or 0 when nothing matches.
    EXPECT_EQ(FindCategoryName(*names, QStringLiteral("gfci"), found), 2);
    EXPECT_EQ(FindCategoryName(*names, QStringLiteral("Tamper"), found), 0);
    // Deleting record 1 moves GFCI to the front and shortens the file to 30 bytes, so position 2
    // is now out of range.
    ASSERT_TRUE(DeleteCategoryRecord(*names, 1).ok());
    EXPECT_EQ(ReadBytes(db.Path(QStringLiteral("RECEPTACLES.kvc"))), kvc.mid(30));
    EXPECT_EQ(ReadCategoryRecord(*names, 2).ErrorText,
              QStringLiteral("Database index number out of range."));

    DatabaseFile colors = OpenRw(db.Path(QStringLiteral("WALL PLATES_Color.kvl")));
    int32_t n = 0;
    // Both writes are appended: surrounding spaces are trimmed and the case is kept, which gives
    // "Brass" then "IVORY".
    ASSERT_TRUE(WriteTextRecord(*colors, n, 15, QStringLiteral(" Brass ")).ok());
    ASSERT_TRUE(WriteTextRecord(*colors, 0, 15, QStringLiteral("IVORY")).ok());
    // 16 characters do not fit a width of 15, so the write fails; a width of 0 reports success but
    // writes nothing, as the 30-byte result shows.
    EXPECT_FALSE(WriteTextRecord(*colors, 0, 15, QString(16, u'x')).ok()); // too long
    EXPECT_TRUE(WriteTextRecord(*colors, 0, 0, QStringLiteral("nothing")).ok());
    // The handle is released before the raw bytes are read back, and the file is opened again
    // afterward.
    colors.reset();
    EXPECT_EQ(ReadBytes(db.Path(QStringLiteral("WALL PLATES_Color.kvl"))),
              Bytes(30).Text(0, 15, "Brass").Text(15, 15, "IVORY").Data);
    colors = OpenRw(db.Path(QStringLiteral("WALL PLATES_Color.kvl")));
    int32_t index = 0;
    // " ivory " matches "IVORY" once trimmed and with case ignored, at 1-based position 2. With
    // the flag set, "ivory" no longer matches, and index stays 0.
    ASSERT_TRUE(FindSelectionListValue(*colors, 15, QStringLiteral(" ivory "), false, index).ok());
    EXPECT_EQ(index, 2);
    index = 0;
    ASSERT_TRUE(FindSelectionListValue(*colors, 15, QStringLiteral("ivory"), true, index).ok());
    EXPECT_EQ(index, 0);
    QString value;
    ASSERT_TRUE(ReadTextRecord(*colors, 15, 1, value).ok());
    EXPECT_EQ(value, QStringLiteral("Brass"));
    // Deleting record 2 leaves only Brass, counted at the 15-byte width.
    ASSERT_TRUE(DeleteTextRecord(*colors, 15, 2).ok());
    EXPECT_EQ(CountFixedRecords(*colors, 15), 1);
}

TEST(InventoryLists, QuickLinksWithADivider)
{
    DatabaseFolderFixture db;
    // Each link is 304 bytes: 150 bytes of text, 150 bytes of target and a 4-byte record number.
    // The middle record, a dash text with an empty target and -1, is the divider.
    const QByteArray fixture = Bytes(3 * 304)
                                   .Text(0, 150, "Duplex 15 A")
                                   .Text(150, 150, "RECEPTACLES_DUPLEX.kvi")
                                   .Long(300, 2)
                                   .Text(304, 150, "----------")
                                   .Text(454, 150, "")
                                   .Long(604, -1)
                                   .Text(608, 150, "NM-B 12/2")
                                   .Text(758, 150, "WIRE_NM-B.kvi")
                                   .Long(908, 7)
                                   .Data;
    WriteBytes(db.Path(QStringLiteral("QuickLink.dat")), fixture);
    ErrorResult r;
    DatabaseFile file =
        OpenQuickLinkFile(db.Path(QStringLiteral("QuickLink.dat")), FileAccess::ReadWrite,
                          FileShare::None, FileCreation::OpenExisting, r);
    ASSERT_TRUE(file);
    ASSERT_EQ(CountQuickLinks(*file), 3);
    QVector<QuickLinkRecord> links(3);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(ReadQuickLink(*file, i + 1, links[i]).ok());
    EXPECT_EQ(links[0].Text(), QStringLiteral("Duplex 15 A"));
    EXPECT_EQ(links[0].Target(), QStringLiteral("RECEPTACLES_DUPLEX.kvi"));
    EXPECT_EQ(links[0].LinkRecordNumber, 2);
    EXPECT_TRUE(links[1].IsDivider());
    EXPECT_EQ(links[1].Target(), QString());

    // The target is matched after trimming and without regard to case, and link 3 is found. With 8
    // as the last argument nothing is found; that link's record number is 7.
    EXPECT_EQ(FindQuickLinkByTarget(*file, 0, QStringLiteral(" wire_nm-b.KVI"), 0, r), 3);
    EXPECT_EQ(FindQuickLinkByTarget(*file, 0, QStringLiteral("WIRE_NM-B.kvi"), 8, r), 0);
    EXPECT_EQ(FindQuickLinkInArray(links[2], links), 2);
    QuickLinkRecord other = links[2];
    other.SetText(QStringLiteral("nm-b 12/2"));
    EXPECT_FALSE(QuickLinksEqual(other, links[2])); // case counts here

    // Swapping a link with itself leaves every byte as it was, while position 0 is refused with -1
    // because positions are 1-based.
    EXPECT_TRUE(SwapQuickLinks(*file, 2, 2).ok());
    EXPECT_EQ(ReadBytes(db.Path(QStringLiteral("QuickLink.dat"))), fixture);
    EXPECT_EQ(SwapQuickLinks(*file, 0, 2).ErrorNumber, -1);
    ASSERT_TRUE(SwapQuickLinks(*file, 1, 3).ok());
    // Rewriting the records read gives the same bytes, in the new order.
    DatabaseFile copy = OpenRw(db.Path(QStringLiteral("copy.dat")));
    // After swapping 1 and 3 the file reads NM-B, divider, Duplex. Writing the records read
    // earlier in that order must give the same bytes, so a record round-trips unchanged.
    for (const int i : {2, 1, 0}) {
        int32_t n = 0;
        WriteQuickLink(*copy, n, links[i]);
    }
    copy.reset();
    EXPECT_EQ(ReadBytes(db.Path(QStringLiteral("copy.dat"))),
              ReadBytes(db.Path(QStringLiteral("QuickLink.dat"))));
    int32_t p = 99;
    // A position past the end comes back as 3, and the file then holds four links: four deletes at
    // position 1 empty it to zero bytes.
    ASSERT_TRUE(InsertQuickLink(*file, p, links[0]).ok());
    EXPECT_EQ(p, 3);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(DeleteQuickLink(*file, 1).ok());
    EXPECT_EQ(file->size(), 0);
}

TEST(InventoryLists, CheckQuickLinkFileCreatesAnEmptyOne)
{
    DatabaseFolderFixture db;
    // An empty path makes the check use QuickLink.dat in the database folder, and the file is
    // created with no records when it is missing.
    EXPECT_TRUE(CheckQuickLinkFile(QString()).ok());
    EXPECT_TRUE(QFile::exists(db.Path(QStringLiteral("QuickLink.dat"))));
    EXPECT_EQ(QFileInfo(db.Path(QStringLiteral("QuickLink.dat"))).size(), 0);
}
