// Inventory group files: the layout byte for byte, damaged files refused, rewrites that leave
// nothing of the old group behind, names that cannot leave the folder, and listing by category
// and size.
#include "inventory/inventorygroups.h"
#include "inventorytestutil.h"

#include <gtest/gtest.h>
#include <limits>

using namespace inventorytest;

namespace {

// Each test gets a fresh database folder, and the inventory-groups folder setting is pointed at an
// "Inventory Groups" folder inside it, so every group path the tests build lands there.
class InventoryGroups : public ::testing::Test
{
protected:
    // db is declared before groups, and members are initialised in declaration order, so db.Home()
    // is ready when the groups override is built.
    DatabaseFolderFixture db;
    testsupport::ScopedOverride<QString> groups{Settings().InventoryGroupsFolder,
                                                db.Home() + QStringLiteral("/Inventory Groups")};

    // A group of a main item from `file` (blank: none) and `additional` items.
    static QVector<ProjectItem> Group(const QString &file, int additional)
    {
        // Slot 0 is never filled, slot 1 is the main item and slots 2 onward are the additional
        // items; for example, additional 2 gives four entries, of which the file stores the last
        // three.
        QVector<ProjectItem> items(2 + additional);
        // With a blank file name, slot 1 stays a default ProjectItem, which the tests below read
        // back with RecordId and ItemType both 0.
        if (!file.isEmpty())
            items[1] = RecordToProjectItem(MakeRecord(53, QStringLiteral("Main"), 9), file);
        for (int i = 0; i < additional; ++i) {
            // Additional item i has type 36, the name i as text and id 20 + i, and quantity i + 1
            // is set after the conversion; so in a group of two, read[3] has quantity 2.
            items[2 + i] = RecordToProjectItem(MakeRecord(36, QString::number(i), 20 + i),
                                               QStringLiteral("RECEPTACLES.kvi"));
            items[2 + i].Quantity = i + 1;
        }
        return items;
    }
};

} // namespace

TEST_F(InventoryGroups, LayoutReadAndWrittenByteForByte)
{
    const QVector<ProjectItem> group = Group(QStringLiteral("WIRE_COPPER.kvi"), 2);
    // The header is 28 bytes: a 20-character signature, the float 1.0 at offset 20 and the count
    // at 24. The count holds only the additional items (2 here), yet three 920-byte records follow
    // because the main item is always stored: 28 + 3 * 920 = 2788 bytes.
    Bytes expected(28 + 3 * 920);
    expected.Text(0, 20, "KLV Inventory Group ").Single(20, 1.0f).Long(24, 2);
    // Each expected record is the raw memory of the item, so the file must hold each ProjectItem's
    // 920 bytes unchanged, with no field-by-field encoding.
    for (int i = 0; i < 3; ++i)
        expected.Data.replace(28 + i * 920, 920,
                              QByteArray(reinterpret_cast<const char *>(&group[i + 1]), 920));
    const QString path = InventoryGroupPath(QStringLiteral("Duplex Rough-In"));
    ASSERT_TRUE(WriteInventoryGroupFile(path, group).ok());
    EXPECT_EQ(ReadBytes(path), expected.Data);
    QVector<ProjectItem> read;
    ASSERT_TRUE(ReadInventoryGroupFile(path, read).ok());
    ASSERT_EQ(read.size(), 4);
    EXPECT_EQ(FixedText(read[1].DataFileName), QStringLiteral("WIRE_COPPER.kvi"));
    EXPECT_EQ(read[3].Quantity, 2);
    // A limit of 1 reads only the main item, so the vector holds slot 0 plus slot 1.
    ASSERT_TRUE(ReadInventoryGroupFile(path, read, 1).ok()); // the main item only
    EXPECT_EQ(read.size(), 2);

    // Only a main item: count 0, 948 bytes. A rewrite leaves nothing of the longer group.
    ASSERT_TRUE(WriteInventoryGroupFile(path, Group(QStringLiteral("WIRE.kvi"), 0)).ok());
    // 28 header bytes plus one 920-byte main record; the earlier 2788-byte file is cut to this
    // length, not overwritten in place.
    EXPECT_EQ(QFileInfo(path).size(), 948);
    // No main item: written cleared, without an id.
    ASSERT_TRUE(WriteInventoryGroupFile(path, Group(QString(), 1)).ok());
    ASSERT_TRUE(ReadInventoryGroupFile(path, read).ok());
    EXPECT_EQ(read[1].RecordId, 0);
    EXPECT_EQ(read[1].ItemType, 0);
}

TEST_F(InventoryGroups, DamagedFilesAreRefusedNamingTheFile)
{
    // The damaged files are written directly rather than through WriteInventoryGroupFile, so the
    // folder is created first.
    QDir().mkpath(Settings().InventoryGroupsFolder);
    const QString path = InventoryGroupPath(QStringLiteral("Bad"));
    struct Case
    {
        const char *what;
        QByteArray bytes;
    };
    // short stops before the 28-byte header ends; signature case differs only in letter case, so
    // the signature check is case-sensitive; a count of 3 would need 28 + 4 * 920 = 3708 bytes,
    // not 948; and -1 has to be refused, not taken as a length.
    const Case cases[] = {
        {"short", Bytes(20).Text(0, 20, "KLV Inventory Group ").Data},
        {"signature case",
         Bytes(948).Text(0, 20, "KLV INVENTORY GROUP ").Single(20, 1).Long(24, 0).Data},
        {"count beyond length",
         Bytes(948).Text(0, 20, "KLV Inventory Group ").Single(20, 1).Long(24, 3).Data},
        {"negative count",
         Bytes(948).Text(0, 20, "KLV Inventory Group ").Single(20, 1).Long(24, -1).Data},
    };
    for (const Case &c : cases) {
        WriteBytes(path, c.bytes);
        // The vector starts with three entries so the test can show that a refused read leaves the
        // caller's vector unchanged.
        QVector<ProjectItem> items(3);
        const ErrorResult r = ReadInventoryGroupFile(path, items);
        EXPECT_EQ(r.ErrorNumber, -1) << c.what;
        EXPECT_TRUE(r.ErrorText.contains(QStringLiteral("'Bad.dbg'"))) << c.what;
        EXPECT_EQ(items.size(), 3) << c.what; // untouched
    }
}

TEST_F(InventoryGroups, NamesThatWouldLeaveTheFolderAreRefused)
{
    // Besides path separators, drive colons, wildcards, dot names, quotes, pipes and control
    // characters, blank names, underscores and semicolons are also refused.
    for (const char *bad : {"", "  ", "a/b", "a\\b", "c:x", "x*", "what?", "..", "up..", ".hidden",
                            "a\"b", "a|b", "two\nlines", "tab\there", "a_b", "x;y"})
        EXPECT_FALSE(CheckInventoryGroupName(QString::fromLatin1(bad)).isEmpty()) << bad;
    // The NUL character is built as a QChar, because a char literal passed to fromLatin1 would end
    // at it.
    EXPECT_FALSE(CheckInventoryGroupName(QString(QChar(0)) + u'a').isEmpty());
    // Spaces, parentheses, hyphens and # are accepted.
    for (const char *good : {"Duplex Rough-In", "GFCI (Kitchen)", "Panel 200 A #2"})
        EXPECT_TRUE(CheckInventoryGroupName(QString::fromLatin1(good)).isEmpty()) << good;
}

TEST_F(InventoryGroups, ListingByCategoryMainItemAndSize)
{
    ASSERT_TRUE(WriteInventoryGroupFile(InventoryGroupPath("Wire 12"),
                                        Group(QStringLiteral("Wire_Copper.kvi"), 12))
                    .ok());
    ASSERT_TRUE(WriteInventoryGroupFile(InventoryGroupPath("Wire 41"),
                                        Group(QStringLiteral("Wire_Copper.kvi"), 41))
                    .ok());
    ASSERT_TRUE(WriteInventoryGroupFile(InventoryGroupPath("Loose"), Group(QString(), 2)).ok());
    ASSERT_TRUE(WriteInventoryGroupFile(InventoryGroupPath("Lights"),
                                        Group(QStringLiteral("LIGHTS_RECESSED.kvi"), 3))
                    .ok());
    // 950 bytes is not 28 plus whole 920-byte records, and Broken appears in no listing. Unread
    // below has a valid length but no signature, and it is listed only in the unfiltered case.
    WriteBytes(InventoryGroupPath("Broken"), QByteArray(950, 'x')); // fails the length test
    WriteBytes(InventoryGroupPath("Unread"), Bytes(948).Text(0, 20, "not a group").Data);
    struct Case
    {
        const char *category;
        bool withoutMain;
        int32_t limit;
        QStringList names;
    };
    // Each result starts with an empty entry. A limit of 0 means no limit, while 40 keeps Wire 12
    // and drops Wire 41 by their number of additional items. Categories match the main item's file
    // name regardless of case, so "wire" finds Wire_Copper.kvi but "Wire_Copper_Solid" finds
    // nothing. Loose, which has no main item, is listed only when withoutMain is true, and with a
    // limit of 1 even Loose, with two items, is dropped.
    const Case cases[] = {
        {"", false, 0, {"", "Lights", "Loose", "Unread", "Wire 12", "Wire 41"}},
        {"", true, 1, {""}},
        {"Wire", false, 40, {"", "Wire 12"}},
        {"wire", false, 0, {"", "Wire 12", "Wire 41"}},
        {"Wire_Copper_Solid", false, 0, {""}},
        {"DONOTSHOWMAININVENTORY", true, 0, {"", "Loose"}},
        {"Lights", true, 0, {"", "Lights", "Loose"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ListInventoryGroups(QString::fromLatin1(c.category), c.withoutMain, c.limit),
                  c.names)
            << c.category << " " << c.limit;
    // The match ignores case, the longer name is never a prefix of the shorter one, and an empty
    // category matches nothing (0).
    EXPECT_EQ(IsCategoryPrefix(QStringLiteral("Wire"), QStringLiteral("wire_copper")), 1);
    EXPECT_EQ(IsCategoryPrefix(QStringLiteral("Wire_Copper"), QStringLiteral("Wire")), 0);
    EXPECT_EQ(IsCategoryPrefix(QString(), QStringLiteral("Wire")), 0);
}

// Non-finite floats go through the write unchanged, and the read turns each of them into 0.
TEST_F(InventoryGroups, NumbersThatAreNotFiniteReadAsZero)
{
    QVector<ProjectItem> group = Group(QStringLiteral("WIRE.kvi"), 1);
    group[2].Single3 = std::numeric_limits<float>::quiet_NaN(); // a damaged disk or a hand edit
    group[2].Single4 = std::numeric_limits<float>::infinity();
    group[2].ReservedSingle[0] = std::numeric_limits<float>::quiet_NaN();
    const QString path = InventoryGroupPath(QStringLiteral("Damaged"));
    ASSERT_TRUE(WriteInventoryGroupFile(path, group).ok());
    QVector<ProjectItem> read;
    ASSERT_TRUE(ReadInventoryGroupFile(path, read).ok());
    ASSERT_EQ(read.size(), 3);
    EXPECT_EQ(read[2].Single3, 0.0f);
    EXPECT_EQ(read[2].Single4, 0.0f);
    EXPECT_EQ(read[2].ReservedSingle[0], 0.0f);
    // The name still reads "0", so clearing the bad numbers leaves the rest of the record intact.
    EXPECT_EQ(FixedText(read[2].Name), QStringLiteral("0"));
}
