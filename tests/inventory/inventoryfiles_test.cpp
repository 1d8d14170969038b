// Item files: records byte for byte as laid out by offset, reading and writing every field,
// insert / delete / find in the order a user sees, record ids, damaged files and the removal
// of marked group entries.
#include "inventory/inventoryfiles.h"
#include "inventorytestutil.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace inventorytest;

namespace {

// Every slot of a record set, with a 100-character description, "²" (byte 0xB2) in a text,
// negative and half-way numbers.
Bytes FullRecordBytes(int32_t id)
{
    // A 560-byte record. The type is at 0, the version at 4 and the texts run from 8 to 480. Eight
    // longs follow from 480, then Quantity at 512 and RecordId at 516, then ten singles from 520.
    // Each slot gets a value of its own, so a field read from the wrong offset shows.
    Bytes b(560);
    b.Long(0, 53).Single(4, 1.0f);
    b.Text(8, 100, QByteArray(100, 'D').replace(0, 12, "Description ").constData());
    b.Text(108, 40, "NM-B 12/2 With Ground");
    b.Text(148, 30, "Harlow Wire Co").Text(178, 30, "HW-122-250").Text(208, 25, "NM-B");
    b.Text(233, 25, "250 Ft Coil").Text(258, 25, "Copper").Text(283, 20, "0.5 In");
    b.Text(303, 20, "0.25 In").Text(323, 20, "250 Ft").Text(343, 20, "20d").Text(363, 20, "20e");
    b.Text(383, 15, "Yellow").Text(398, 15, "Solid").Text(413, 15, "15c");
    b.Text(428, 15, "4 mm\xb2").Text(443, 15, "15e").Text(458, 10, "600 V").Text(468, 10, "10b");
    b.Text(478, 2, "xy");
    for (int i = 0; i < 8; ++i)
        b.Long(480 + 4 * i, i % 2 ? -(i + 1) : i + 1);
    b.Long(512, -3).Long(516, id);
    // Halves and 0.125 are exact in binary and 1e-3 is not. Both must still compare exactly,
    // because the bytes are copied rather than converted.
    const float singles[10] = {600.0f, 20.0f, 48.5f, 96.25f, -0.5f, 2.5f, -2.5f, 0.125f, 1e-3f, 0};
    for (int i = 0; i < 10; ++i)
        b.Single(520 + 4 * i, singles[i]);
    return b;
}

void ExpectFullRecord(const InventoryRecord &r, int32_t id)
{
    EXPECT_EQ(r.ItemType, 53);
    EXPECT_EQ(r.RecordVersion, 1.0f);
    // The description fills all 100 characters, so the size shows that no character is lost at
    // either end.
    EXPECT_EQ(FixedText(r.Description).size(), 100);
    EXPECT_TRUE(FixedText(r.Description).startsWith(QStringLiteral("Description DDD")));
    EXPECT_EQ(FixedText(r.Name), QStringLiteral("NM-B 12/2 With Ground"));
    const QString texts[] = {FixedText(r.Text30a), FixedText(r.Text30b), FixedText(r.Text25a),
                             FixedText(r.Text25b), FixedText(r.Text25c), FixedText(r.Text20a),
                             FixedText(r.Text20b), FixedText(r.Text20c), FixedText(r.Text20d),
                             FixedText(r.Text20e), FixedText(r.Text15a), FixedText(r.Text15b),
                             FixedText(r.Text15c), FixedText(r.Text15d), FixedText(r.Text15e),
                             FixedText(r.Text10a), FixedText(r.Text10b), FixedText(r.Text2)};
    const char *expected[] = {"Harlow Wire Co", "HW-122-250", "NM-B",   "250 Ft Coil", "Copper",
                              "0.5 In",         "0.25 In",    "250 Ft", "20d",         "20e",
                              "Yellow",         "Solid",      "15c",    "4 mm²",       "15e",
                              "600 V",          "10b",        "xy"};
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(texts[i], QString::fromUtf8(expected[i])) << i;
    const int32_t longs[] = {r.Long1, r.Long2, r.Long3, r.Long4,
                             r.Long5, r.Long6, r.Long7, r.Long8};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(longs[i], i % 2 ? -(i + 1) : i + 1);
    EXPECT_EQ(r.Quantity, -3);
    EXPECT_EQ(r.RecordId, id);
    EXPECT_EQ(r.Single5, -0.5f);
    EXPECT_EQ(r.Single6, 2.5f);
    EXPECT_EQ(r.Single7, -2.5f);
    EXPECT_EQ(r.Single9, 1e-3f);
}

DatabaseFile Open(const QString &path)
{
    ErrorResult r;
    DatabaseFile f =
        OpenDatabaseFile(path, FileAccess::ReadWrite, FileShare::None, FileCreation::OpenAlways, r);
    EXPECT_TRUE(r.ok()) << qPrintable(r.ErrorText);
    return f;
}

QStringList Names(QFile &file)
{
    QVector<InventoryRecord> records;
    // The names in file order, which is the order the insert and delete checks compare against.
    ReadAllInventoryRecords(file, records);
    QStringList names;
    for (const InventoryRecord &r : records)
        names << FixedText(r.Name);
    return names;
}

} // namespace

TEST(InventoryFiles, OneAndThreeRecordFilesReadEveryFieldAndWriteTheSameBytes)
{
    DatabaseFolderFixture db;
    for (const int count : {1, 3}) {
        QByteArray bytes;
        for (int i = 1; i <= count; ++i)
            bytes += FullRecordBytes(100 + i).Data;
        WriteBytes(db.Path(QStringLiteral("WIRE.kvi")), bytes);
        DatabaseFile file = Open(db.Path(QStringLiteral("WIRE.kvi")));
        // The record count comes from the file size in whole 560-byte records, and records are
        // numbered from 1.
        ASSERT_EQ(CountInventoryRecords(*file), count);
        QVector<InventoryRecord> records(count);
        for (int i = 1; i <= count; ++i) {
            ASSERT_TRUE(ReadInventoryRecord(*file, i, records[i - 1]).ok());
            ExpectFullRecord(records[i - 1], 100 + i);
        }
        // Ends the handle on WIRE.kvi. Removing COPY.kvi first makes the copy start empty rather
        // than append to the previous round.
        file.reset();
        QFile::remove(db.Path(QStringLiteral("COPY.kvi")));
        DatabaseFile copy = Open(db.Path(QStringLiteral("COPY.kvi")));
        for (const InventoryRecord &r : records) {
            int32_t n = 0;
            ASSERT_TRUE(WriteInventoryRecord(*copy, n, r).ok());
        }
        // The copy's handle is ended before its bytes are read back by path.
        copy.reset();
        EXPECT_EQ(ReadBytes(db.Path(QStringLiteral("COPY.kvi"))), bytes) << count;
    }
}

TEST(InventoryFiles, ProjectItemLayoutAndConversions)
{
    // A project item is 920 bytes: the 560-byte record, a 200-byte file name at 560, ten longs
    // from 760 and five singles from 800. The rest keeps the default fill of Bytes.
    Bytes b(920);
    b.Data.replace(0, 560, FullRecordBytes(7).Data);
    b.Text(560, 200, "WIRE_NM-B.kvi");
    for (int i = 0; i < 10; ++i)
        b.Long(760 + 4 * i, 0);
    for (int i = 0; i < 5; ++i)
        b.Single(800 + 4 * i, 0);
    ProjectItem item;
    ItemFromBytes(b.Data.constData(), item);
    ExpectFullRecord(item, 7);
    EXPECT_EQ(FixedText(item.DataFileName), QStringLiteral("WIRE_NM-B.kvi"));

    // Record -> item -> record keeps every slot; the item carries the trimmed file name.
    InventoryRecord record;
    RecordFromBytes(FullRecordBytes(7).Data.constData(), record);
    const ProjectItem made = RecordToProjectItem(record, QStringLiteral("  WIRE_NM-B.kvi "));
    // The whole item is compared with the expected bytes. The name given with blanks around it
    // must appear trimmed, as "WIRE_NM-B.kvi".
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(&made), 920), b.Data);
    const InventoryRecord back = ProjectItemToRecord(made);
    EXPECT_EQ(QByteArray(RecordBytes(back), 560), FullRecordBytes(7).Data);

    // Clearing keeps the id (and a record's Text2); everything else blank or 0.
    ProjectItem cleared = made;
    ClearProjectItem(cleared);
    // Only the numeric ranges are zeroed here. The text slots, Text2 included, keep the default
    // fill of Bytes, which is what clearing an item must write. The id at 516 survives.
    Bytes expectItem(920);
    for (int off = 0; off < 8; ++off)
        expectItem.Data[off] = 0;
    for (int off = 480; off < 560; ++off)
        expectItem.Data[off] = 0;
    expectItem.Long(516, 7);
    for (int off = 760; off < 820; ++off)
        expectItem.Data[off] = 0;
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(&cleared), 920), expectItem.Data);
    // Clearing a record, unlike clearing an item, keeps Text2 as well as the id.
    InventoryRecord clearedRecord = record;
    ClearInventoryRecord(clearedRecord);
    EXPECT_EQ(FixedText(clearedRecord.Text2), QStringLiteral("xy"));
    EXPECT_EQ(clearedRecord.RecordId, 7);
    EXPECT_EQ(clearedRecord.ItemType, 0);
    EXPECT_EQ(FixedText(clearedRecord.Name), QString());
}

TEST(InventoryFiles, InsertDeleteAndFindKeepTheOrderAUserSees)
{
    DatabaseFolderFixture db;
    DatabaseFile file = Open(db.Path(QStringLiteral("RECEPTACLES.kvi")));
    for (const char *name : {"B", "D"}) {
        int32_t n = 0;
        // The third argument becomes the record id, here the character code of the name, so
        // FindRecordById can look up 'C'.
        WriteInventoryRecord(*file, n, MakeRecord(36, QString::fromLatin1(name), name[0]));
    }
    struct Case
    {
        int32_t position, returned;
        const char *name;
        QStringList after;
    };
    const Case inserts[] = {
        {-5, 0, "A", {"A", "B", "D"}},           // before the first
        {2, 2, "C", {"A", "B", "C", "D"}},       // after record 2
        {99, 4, "E", {"A", "B", "C", "D", "E"}}, // beyond the end appends
    };
    for (const Case &c : inserts) {
        // p is both input and output. -5 is moved to the front and returns 0, 2 inserts after
        // record 2, and 99 appends after the four records and returns 4.
        int32_t p = c.position;
        ASSERT_TRUE(
            InsertInventoryRecord(*file, p, MakeRecord(36, QString::fromLatin1(c.name), c.name[0]))
                .ok());
        EXPECT_EQ(p, c.returned);
        EXPECT_EQ(Names(*file), c.after);
    }
    // Found by id wherever it moved; the first of two equal ids.
    EXPECT_EQ(FindRecordById(*file, 'C'), 3);
    EXPECT_EQ(FindRecordById(*file, 'Z'), 0);
    int32_t two = 5;
    // Writing with n = 5 replaces record 5 (E), giving a second record with id 'A'. The lookup
    // must still return the first, record 1.
    WriteInventoryRecord(*file, two, MakeRecord(36, QStringLiteral("E2"), 'A'));
    EXPECT_EQ(FindRecordById(*file, 'A'), 1);

    InventoryRecord r;
    // Position 0, a negative position and one past the 5 records all fail. Reading and deleting
    // report different texts.
    for (const int32_t bad : {0, -1, 6}) {
        const ErrorResult read = ReadInventoryRecord(*file, bad, r);
        EXPECT_EQ(read.ErrorNumber, -1);
        EXPECT_EQ(read.ErrorText, QStringLiteral("Database index number out of range."));
        const ErrorResult del = DeleteInventoryRecord(*file, bad);
        EXPECT_EQ(del.ErrorNumber, -1);
        EXPECT_EQ(del.ErrorText, QStringLiteral("Invalid record number."));
    }
    ASSERT_TRUE(DeleteInventoryRecord(*file, 2).ok());
    EXPECT_EQ(Names(*file), (QStringList{"A", "C", "D", "E2"}));
    ASSERT_TRUE(DeleteInventoryRecord(*file, 4).ok()); // the last: only cut
    EXPECT_EQ(Names(*file), (QStringList{"A", "C", "D"}));
    // After deleting the last record, the file holds exactly three whole records.
    EXPECT_EQ(file->size(), 3 * 560);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(DeleteInventoryRecord(*file, 1).ok());
    // Deleting record 1 three times leaves an empty file.
    EXPECT_EQ(file->size(), 0);
}

TEST(InventoryFiles, DamagedFilesAreReadUpToTheLastWholeRecord)
{
    DatabaseFolderFixture db;
    // 1000 bytes: one record, the last 440 bytes never read; a name with byte 0 ends there.
    Bytes b(1000, 'x');
    b.Data.replace(0, 560, FullRecordBytes(5).Data);
    // Byte 4 of the name set to 0 ends the name there, so it reads as "NM-B".
    b.Data[108 + 4] = '\0';
    WriteBytes(db.Path(QStringLiteral("A.kvi")), b.Data);
    DatabaseFile file = Open(db.Path(QStringLiteral("A.kvi")));
    EXPECT_EQ(CountInventoryRecords(*file), 1);
    QVector<InventoryRecord> records;
    EXPECT_TRUE(ReadAllInventoryRecords(*file, records).ok());
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(FixedText(records[0].Name), QStringLiteral("NM-B"));
    InventoryRecord r;
    EXPECT_EQ(ReadInventoryRecord(*file, 2, r).ErrorNumber, -1);
    // CollectRecordIds appends to the list it is given: the 0 placed in it beforehand stays in
    // front.
    QList<int32_t> ids{0};
    EXPECT_TRUE(CollectRecordIds(*file, ids).ok());
    EXPECT_EQ(ids, (QList<int32_t>{0, 5}));
}

TEST(InventoryFiles, ReadsNeverCreateFiles)
{
    DatabaseFolderFixture db;
    ErrorResult r;
    // Opening for reading with OpenExisting fails on a missing file, reports an error and leaves
    // no file behind.
    DatabaseFile f = OpenDatabaseFile(db.Path(QStringLiteral("STALE.kvi")), FileAccess::Read,
                                      FileShare::Read, FileCreation::OpenExisting, r);
    EXPECT_FALSE(f);
    EXPECT_NE(r.ErrorNumber, 0);
    EXPECT_FALSE(r.ErrorText.isEmpty());
    EXPECT_FALSE(QFile::exists(db.Path(QStringLiteral("STALE.kvi"))));
    // A name in another letter case opens the file on disk.
    WriteBytes(db.Path(QStringLiteral("LIGHTS_Can.kvi")), FullRecordBytes(1).Data);
    f = OpenDatabaseFile(db.Path(QStringLiteral("lights_can.kvi")), FileAccess::Read,
                         FileShare::Read, FileCreation::OpenExisting, r);
    ASSERT_TRUE(f);
    EXPECT_EQ(CountInventoryRecords(*f), 1);
}

TEST(InventoryFiles, AssignMissingRecordIdsGivesDistinctIdsAndLeavesSetOnes)
{
    DatabaseFolderFixture db;
    // Each file is removed first, so Open starts it empty. Each record's name is its id.
    const auto write = [&](const QString &name, QList<int32_t> ids) {
        QFile::remove(db.Path(name));
        DatabaseFile f = Open(db.Path(name));
        for (const int32_t id : ids) {
            int32_t n = 0;
            WriteInventoryRecord(*f, n, MakeRecord(36, QString::number(id), id));
        }
    };
    // Gaps, duplicates across files, zeros and negatives.
    write(QStringLiteral("A.kvi"), {5, 0, 9, 0, -4});
    write(QStringLiteral("B.kvi"), {0, 9, 2});
    write(QStringLiteral("C.kvi"), {});
    // Ids of 0 or below are replaced, and ids above 0 are kept even when another file repeats them
    // (9 is in both A and B). The empty C.kvi must not make the pass fail.
    ASSERT_TRUE(AssignMissingRecordIds(db.Folder(), false).ok());
    QSet<int32_t> assigned;
    QMap<QString, QList<int32_t>> after;
    for (const QString &name : {QStringLiteral("A.kvi"), QStringLiteral("B.kvi")}) {
        DatabaseFile f = Open(db.Path(name));
        QList<int32_t> ids;
        CollectRecordIds(*f, ids);
        after[name] = ids;
    }
    EXPECT_EQ(after[QStringLiteral("A.kvi")][0], 5);
    EXPECT_EQ(after[QStringLiteral("A.kvi")][2], 9);
    EXPECT_EQ(after[QStringLiteral("B.kvi")][1], 9);
    EXPECT_EQ(after[QStringLiteral("B.kvi")][2], 2);
    const QList<int32_t> fresh = {
        after[QStringLiteral("A.kvi")][1], after[QStringLiteral("A.kvi")][3],
        after[QStringLiteral("A.kvi")][4], after[QStringLiteral("B.kvi")][0]};
    // The four new ids must be positive, must not repeat an id that was already set, and must
    // differ from one another.
    for (const int32_t id : fresh) {
        EXPECT_GT(id, 0);
        EXPECT_FALSE(QList<int32_t>({5, 9, 2}).contains(id));
        assigned.insert(id);
    }
    EXPECT_EQ(assigned.size(), 4);
    const QByteArray a = ReadBytes(db.Path(QStringLiteral("A.kvi")));
    const QByteArray bb = ReadBytes(db.Path(QStringLiteral("B.kvi")));
    // A second pass finds nothing of 0 or below to replace, so both files stay the same to the
    // byte.
    ASSERT_TRUE(AssignMissingRecordIds(db.Folder(), false).ok()); // twice changes nothing
    EXPECT_EQ(ReadBytes(db.Path(QStringLiteral("A.kvi"))), a);
    EXPECT_EQ(ReadBytes(db.Path(QStringLiteral("B.kvi"))), bb);
}

TEST(InventoryFiles, DeleteMarkedGroupItemsKeepsTheMainItemAndTheOrder)
{
    // Element 0 is unused. Elements 1 to 5 get ids 0, 2, 3, 4 and 5, so only element 1 has no id.
    QVector<ProjectItem> items(6);
    for (int i = 1; i <= 5; ++i)
        static_cast<InventoryRecord &>(items[i]) =
            MakeRecord(36, QString::number(i), i == 1 ? 0 : i);
    EXPECT_EQ(DeleteMarkedGroupItems(items, {2, 3, 1}), 2); // 1 is never removed
    // The two removals leave elements 0, 1, 4 and 5 in their old order, so the items named 4 and 5
    // move to 2 and 3.
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(FixedText(items[2].Name), QStringLiteral("4"));
    EXPECT_EQ(FixedText(items[3].Name), QStringLiteral("5"));
    EXPECT_EQ(items[1].ItemType, 0); // the main item had no id: cleared
}
