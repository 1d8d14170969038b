// Library organizers: the record file laid out from its offset table, its record routines,
// code strings and the id-and-text lists.
#include "libraries/organizers.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Returns the file's whole contents, so tests can compare raw bytes at fixed offsets against what
// each routine wrote.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Builds a record whose item types fill the slots from the first, in list order, leaving later
// slots at their defaults; the marker is set so reads accept it, since a record without it reads
// back as error -2.
LibraryOrganizerRecord organizer(int32_t main, int32_t sub, const QString &name,
                                 std::initializer_list<int16_t> types)
{
    LibraryOrganizerRecord r;
    r.MainCategory = main;
    r.SubCategory = sub;
    r.OrganizerName = name;
    int i = 0;
    for (int16_t t : types)
        r.ItemTypes[size_t(i++)] = t;
    r.Marker = OrganizerMarker;
    return r;
}

// Each test gets its own temporary folder; the organizer file inside it does not exist until the
// first write.
class Organizers : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString file = dir.filePath("Library Organizer.dat");
};

} // namespace

// Maps one 250-byte record: main and sub category as little-endian int32 at 0 and 4, the 30-byte
// blank-padded name at 8, eight zero bytes at 38, item types as int16 from 46 (so {3, 2, 9} puts 9
// at 46 + 2*2 = 50), and the float marker in the last four bytes at 246.
TEST_F(Organizers, RecordBytesFollowTheOffsetTable)
{
    ASSERT_TRUE(WriteLibraryOrganizerRecord(
                    file, 0, organizer(1, 4, QString::fromLatin1("Po\0wer", 6), {3, 2, 9}))
                    .ok());
    const QByteArray b = readAll(file);
    ASSERT_EQ(b.size(), 250);
    EXPECT_EQ(qFromLittleEndian<int32_t>(b.constData() + 0), 1);
    EXPECT_EQ(qFromLittleEndian<int32_t>(b.constData() + 4), 4);
    EXPECT_EQ(b.mid(8, 30), QByteArray("Po wer") + QByteArray(24, ' ')); // NUL -> blank
    EXPECT_EQ(b.mid(38, 8), QByteArray(8, '\0'));
    EXPECT_EQ(qFromLittleEndian<int16_t>(b.constData() + 46), 3);
    EXPECT_EQ(qFromLittleEndian<int16_t>(b.constData() + 50), 9);
    // The 97 unused item-type slots stay zero: 100 slots of two bytes span 46 to 245, and 52 + 194
    // = 246 is where the marker starts.
    EXPECT_EQ(b.mid(52, 194), QByteArray(194, '\0'));
    float marker;
    std::memcpy(&marker, b.constData() + 246, 4);
    EXPECT_EQ(double(marker), 12345.54296875);
}

// Record numbers start at 1 and number 0 appends, so after two appends the file holds records 1
// and 2; a number is accepted only up to count + 1, which is 3 here, so 4 is already refused.
TEST_F(Organizers, WritingBeyondCountPlusOneIsRefusedAndUnmarkedRecordsAreInvalid)
{
    ASSERT_TRUE(WriteLibraryOrganizerRecord(file, 0, organizer(1, 4, "A", {1})).ok());
    ASSERT_TRUE(WriteLibraryOrganizerRecord(file, 0, organizer(1, 4, "B", {2})).ok());
    // A number past the end would build the whole gap in memory (2^31 records: 500 GB).
    for (int32_t n : {4, 5, INT32_MAX}) {
        const ErrorResult e = WriteLibraryOrganizerRecord(file, n, organizer(1, 5, "E", {5}));
        EXPECT_EQ(e.ErrorNumber, -1) << n;
        EXPECT_EQ(e.ErrorText, QStringLiteral("Bad Library Organizer Record Number.")) << n;
    }
    // A refused write leaves the file at exactly its two records.
    EXPECT_EQ(readAll(file).size(), 2 * 250);
    LibraryOrganizerRecord unmarked = organizer(1, 5, "", {});
    unmarked.Marker = 0;
    ASSERT_TRUE(WriteLibraryOrganizerRecord(file, 3, unmarked).ok()); // count + 1 appends
    ASSERT_TRUE(WriteLibraryOrganizerRecord(file, 0, organizer(1, 5, "E", {5})).ok());
    EXPECT_EQ(readAll(file).size(), 4 * 250);
    LibraryOrganizerRecord r;
    // Record 3 carries no marker, so it reads as invalid (-2), while numbers 5 and 0 lie outside
    // the four records (-1).
    EXPECT_EQ(ReadLibraryOrganizerRecord(file, 3, r).ErrorNumber, -2);
    EXPECT_EQ(ReadLibraryOrganizerRecord(file, 5, r).ErrorNumber, -1);
    EXPECT_EQ(ReadLibraryOrganizerRecord(file, 0, r).ErrorNumber, -1);
    ASSERT_TRUE(ReadLibraryOrganizerRecord(file, 4, r).ok());
    EXPECT_EQ(r.OrganizerName, QStringLiteral("E"));
    // The empty name of record 3 is stored as 30 blanks starting at byte 2*250 + 8 = 508.
    EXPECT_EQ(readAll(file).mid(2 * 250 + 8, 30), QByteArray(30, ' '));

    // Deleting moves the later records down; out of range changes nothing.
    const QByteArray before = readAll(file);
    EXPECT_EQ(DeleteLibraryOrganizerRecord(file, 0).ErrorNumber, -1);
    EXPECT_EQ(DeleteLibraryOrganizerRecord(file, 5).ErrorNumber, -1);
    EXPECT_EQ(readAll(file), before);
    // Deleting record 1 shifts the three later records down by a whole record, so the file equals
    // the old bytes from offset 250 on.
    ASSERT_TRUE(DeleteLibraryOrganizerRecord(file, 1).ok());
    EXPECT_EQ(readAll(file), before.mid(250));
    // Record 1 is deleted each time because the next record moves into its place, until the file
    // is empty.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(DeleteLibraryOrganizerRecord(file, 1).ok());
    EXPECT_EQ(readAll(file).size(), 0);
}

TEST_F(Organizers, ItemTypesAbove254AreRefusedWrittenAndRead)
{
    // Character 255 separates the fields of circuit and sub-category records.
    ASSERT_TRUE(WriteLibraryOrganizerRecord(file, 0, organizer(1, 4, "Top", {254})).ok());
    const QByteArray before = readAll(file);
    // Both the write and the encoder refuse these types; the refused append adds nothing to the
    // file.
    for (int16_t type : {255, 300}) {
        EXPECT_EQ(
            WriteLibraryOrganizerRecord(file, 0, organizer(1, 4, "Bad", {2, type})).ErrorNumber, -1)
            << type;
        QByteArray bytes;
        EXPECT_FALSE(EncodeLibraryOrganizerRecord(organizer(1, 4, "Bad", {type}), bytes).ok());
    }
    EXPECT_EQ(readAll(file), before);
    // A damaged file holding one: the record is invalid and no panel lists it.
    QByteArray damaged = before + before;
    // Offset 250 + 48 is the second item-type slot of the second record.
    qToLittleEndian<int16_t>(255, damaged.data() + 250 + 48);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(damaged);
    f.close();
    LibraryOrganizerRecord r;
    EXPECT_EQ(ReadLibraryOrganizerRecord(file, 2, r).ErrorNumber, -2);
    ASSERT_TRUE(ReadLibraryOrganizerRecord(file, 1, r).ok());
    QList<OrganizerEntry> entries;
    // Only the intact record 1 of category 1/4 is listed; its code string is the single character
    // 254.
    ASSERT_TRUE(ReadCategoryOrganizers(file, 1, 4, entries).ok());
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].CodeString, QString(QChar(254)));
}

TEST_F(Organizers, FindComparesTrimmedNamesWithinTheCategory)
{
    // Record 1 is in category 1/5 and record 2 in 1/4, both named POWER; the search trims and
    // ignores case only within the requested category, returns the record number, and returns 0
    // when nothing matches or the file does not exist.
    ASSERT_TRUE(WriteLibraryOrganizerRecord(file, 0, organizer(1, 5, "POWER", {1})).ok());
    ASSERT_TRUE(WriteLibraryOrganizerRecord(file, 0, organizer(1, 4, "POWER", {1})).ok());
    ErrorResult e;
    EXPECT_EQ(FindLibraryOrganizerRecord(file, 1, 4, QStringLiteral("  power "), e), 2);
    EXPECT_EQ(FindLibraryOrganizerRecord(file, 1, 3, QStringLiteral("power"), e), 0);
    EXPECT_EQ(FindLibraryOrganizerRecord(dir.filePath("none.dat"), 1, 4, "power", e), 0);
}

TEST_F(Organizers, CategoryReaderKeepsWhitespaceItemTypes)
{
    // Item types 9, 10, 13 and 32 are tab, line feed, carriage return and blank as characters.
    ASSERT_TRUE(
        WriteLibraryOrganizerRecord(file, 0, organizer(1, 4, "Lights", {32, 9, 10, 13})).ok());
    ASSERT_TRUE(WriteLibraryOrganizerRecord(file, 0, organizer(1, 5, "Other", {1})).ok());
    ASSERT_TRUE(WriteLibraryOrganizerRecord(file, 0, organizer(1, 4, "B", {65, 66, 0, 67})).ok());
    QList<OrganizerEntry> entries;
    // Record 2, in category 1/5, is left out; whitespace item types survive into the code string,
    // and the zero in {65, 66, 0, 67} ends it, giving "AB".
    ASSERT_TRUE(ReadCategoryOrganizers(file, 1, 4, entries).ok());
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].CodeString, QStringLiteral(" \t\n\r"));
    EXPECT_EQ(entries[0].RecordNumber, 1);
    EXPECT_EQ(entries[1].CodeString, QStringLiteral("AB"));
    // Converting the code string back yields the item types in order, so the first one is 32.
    EXPECT_EQ(CodeStringToItemTypes(entries[0].CodeString)[0], 32);
}

TEST_F(Organizers, TruncateRefusesToGrowAFile)
{
    ASSERT_TRUE(WriteLibraryOrganizerRecord(file, 0, organizer(1, 4, "A", {1})).ok());
    // 1000 bytes exceeds the 250-byte file, so the call fails and the size stays.
    const ErrorResult e = TruncateFile(file, 1000);
    EXPECT_EQ(e.ErrorNumber, -1);
    EXPECT_EQ(e.ErrorText, QStringLiteral("Invalid file size."));
    EXPECT_EQ(readAll(file).size(), 250);
    // A negative size is accepted without error; 10 cuts the file to ten bytes.
    EXPECT_TRUE(TruncateFile(file, -1).ok());
    EXPECT_TRUE(TruncateFile(file, 10).ok());
    EXPECT_EQ(readAll(file).size(), 10);
}

// Ids start at 1, and the smallest unused one is reused: after the entry with id 1 is removed,
// adding "d" gets id 1 again, and finding id 1 gives index 2, so the new entry sits after ids 2
// and 3.
TEST(IdTextLists, IdsAreTheSmallestFreeOnes)
{
    IdTextList list;
    EXPECT_EQ(AddIdTextListEntry(list, "a"), 1);
    EXPECT_EQ(AddIdTextListEntry(list, "b"), 2);
    EXPECT_EQ(AddIdTextListEntry(list, "c"), 3);
    EXPECT_EQ(list.Ids, (QList<int32_t>{1, 2, 3}));
    // Removal takes an index and returns the id it removed.
    EXPECT_EQ(RemoveIdTextListEntry(list, 0), 1);
    EXPECT_EQ(AddIdTextListEntry(list, "d"), 1);
    EXPECT_EQ(FindIdTextListEntry(list, 1), 2);
    EXPECT_EQ(FindIdTextListEntry(list, 0), -1);
    // Once every entry is gone, the list keeps a single placeholder entry with id 0 and an empty
    // text.
    RemoveIdTextListEntry(list, 0);
    RemoveIdTextListEntry(list, 0);
    RemoveIdTextListEntry(list, 0);
    EXPECT_EQ(list.Ids, QList<int32_t>{0}); // back to the placeholder
    EXPECT_EQ(list.Texts, QStringList{QString()});
}
