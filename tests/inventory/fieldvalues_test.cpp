// Field values by code: the round trip of every code of every type, the slots the table names
// for the exceptions, the price pairs and the retail-cost rule, loading a record and comparing.
#include "document/versioninfo.h"
#include "inventory/fieldvalues.h"
#include "inventory/inventoryfiles.h"
#include "inventory/itemtypes.h"
#include "inventorytestutil.h"

#include <gtest/gtest.h>

using namespace inventorytest;

namespace {

// Copies all InventoryRecordSize bytes of a record, so two records compare byte for byte,
// including slots that no field accessor reads.
QByteArray Raw(const InventoryRecord &r)
{
    return QByteArray(RecordBytes(r), InventoryRecordSize);
}

// The byte range where two records differ, [first, last); (0, 0) when equal.
std::pair<int, int> Changed(const InventoryRecord &a, const InventoryRecord &b)
{
    const QByteArray x = Raw(a), y = Raw(b);
    // first stays -1 until a differing byte is seen, and last is one past the latest one. For
    // example, if bytes 4 and 7 differ, the result is (4, 8).
    int first = -1, last = 0;
    for (int i = 0; i < InventoryRecordSize; ++i)
        if (x[i] != y[i]) {
            if (first < 0)
                first = i;
            last = i + 1;
        }
    // std::max turns the untouched -1 into 0, so equal records give (0, 0) rather than (-1, 0).
    return {std::max(first, 0), last};
}

} // namespace

// For each type 1 to 64 and each code 1 to 66, it sets a value by code on an otherwise blank
// record of that type. It checks that the value lands only in the slot GetInventoryFieldSlot
// reports, and that reading it back gives the value converted to that slot's kind.
TEST(FieldValues, EveryCodeOfEveryTypeRoundTripsInItsOwnSlot)
{
    // With the percent at 0, the retail-cost rule returns the cost unchanged (the {10, 0, 0, 10}
    // case of RetailCostRule). A code whose value is derived through that rule therefore reads
    // back exactly what was stored.
    testsupport::ScopedOverride<float> percent(VersionInfoGlobals().RetailCostPercent, 0.0f);
    // At 120 characters the text is longer than any text slot, so the value read back also shows
    // the cut to slot.Width.
    const QString longText = QString(120, u'w');
    for (int32_t type = 1; type <= 64; ++type) {
        for (int32_t code = 1; code <= 66; ++code) {
            const FieldSlot slot = GetInventoryFieldSlot(type, code);
            InventoryRecord blank;
            blank.ItemType = type;
            // blank keeps only the type, so Changed(blank, r) shows exactly the bytes that the set
            // call wrote.
            InventoryRecord r = blank;
            const QString where = QStringLiteral("type %1 code %2").arg(type).arg(code);
            switch (slot.Kind) {
            case SlotKind::None:
                // A code without a slot still reports success, but it leaves every byte as it was
                // and reads back as an invalid QVariant.
                EXPECT_TRUE(SetInventoryFieldValue(r, type, code, QStringLiteral("x")).ok());
                EXPECT_EQ(Raw(r), Raw(blank)) << qPrintable(where); // stores nothing
                EXPECT_FALSE(GetInventoryFieldValue(r, type, code).isValid()) << qPrintable(where);
                break;
            case SlotKind::Text:
                ASSERT_TRUE(
                    SetInventoryFieldValue(r, type, code, QString(u' ' + longText + u' ')).ok());
                EXPECT_EQ(GetInventoryFieldValue(r, type, code).toString(),
                          longText.left(slot.Width))
                    << qPrintable(where);
                EXPECT_EQ(Changed(blank, r), std::make_pair(slot.Offset, slot.Offset + slot.Width))
                    << qPrintable(where);
                break;
            case SlotKind::Long: {
                // Halves go to the even neighbour: 2.5 gives 2 and -3.5 gives -4. Rounding away
                // from zero would give 3, and truncation would give -3, so neither rule passes
                // both checks. Numeric strings are parsed as well as numbers.
                ASSERT_TRUE(SetInventoryFieldValue(r, type, code, 2.5).ok());
                EXPECT_EQ(GetInventoryFieldValue(r, type, code).toInt(), 2) << qPrintable(where);
                ASSERT_TRUE(SetInventoryFieldValue(r, type, code, QStringLiteral("-3.5")).ok());
                const QVariant v = GetInventoryFieldValue(r, type, code);
                EXPECT_EQ(v.typeId(), QMetaType::Int);
                EXPECT_EQ(v.toInt(), -4) << qPrintable(where);
                // Only the first changed byte is checked: a small value may leave the upper bytes
                // of the slot unchanged.
                EXPECT_EQ(Changed(blank, r).first, slot.Offset) << qPrintable(where);
                const InventoryRecord before = r;
                // A string that is not a number fails, and the record must stay byte for byte as
                // it was before the call.
                EXPECT_FALSE(SetInventoryFieldValue(r, type, code, QStringLiteral("abc")).ok());
                EXPECT_EQ(Raw(r), Raw(before));
                break;
            }
            case SlotKind::Single: {
                ASSERT_TRUE(SetInventoryFieldValue(r, type, code, 1.1).ok());
                const QVariant v = GetInventoryFieldValue(r, type, code);
                // The double 1.1 is stored as a float, so the value read back equals 1.1f exactly,
                // not the double.
                EXPECT_EQ(v.typeId(), QMetaType::Float) << qPrintable(where);
                EXPECT_EQ(v.toFloat(), 1.1f) << qPrintable(where);
                EXPECT_EQ(Changed(blank, r).first, slot.Offset) << qPrintable(where);
                break;
            }
            case SlotKind::LeadingNumber:
                // The number at the front of the text is what reads back, as a double. The text
                // itself is kept whole in Text10a, leading blank included.
                ASSERT_TRUE(SetInventoryFieldValue(r, type, code, QStringLiteral(" 120/240")).ok());
                EXPECT_EQ(GetInventoryFieldValue(r, type, code), QVariant(120.0));
                EXPECT_EQ(FixedText(r.Text10a, 10), QStringLiteral("120/240"));
                EXPECT_EQ(r.Text10a[0], ' '); // stored as given
                break;
            }
        }
    }
}

TEST(FieldValues, SlotsOfTheExceptions)
{
    struct Case
    {
        int32_t type, code;
        int offset;
    };
    // The offsets follow the layout that FullRecordBytes in the item-file tests writes: texts
    // below 480, longs from 480 and singles from 520 in steps of 4. Type 99 lies outside 1 to 64
    // and still has slots.
    const Case cases[] = {
        {55, 10, 520 + 3 * 4}, {55, 14, 520 + 4 * 4}, {3, 14, 520},          {63, 8, 524},
        {12, 10, 520},         {39, 10, 520 + 4 * 4}, {64, 59, 178},         {64, 65, 303},
        {64, 60, 283},         {64, 61, 148},         {64, 62, 363},         {64, 63, 323},
        {64, 64, 343},         {17, 11, 303},         {19, 13, 283},         {58, 13, 343},
        {1, 7, 484},           {28, 37, 484},         {51, 17, 428},         {43, 17, 208},
        {48, 19, 383},         {99, 14, 520 + 3 * 4}, {99, 15, 520 + 4 * 4},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetInventoryFieldSlot(c.type, c.code).Offset, c.offset)
            << c.type << " " << c.code;
    // The same code can map to slots of different kinds, depending on the type.
    EXPECT_EQ(GetInventoryFieldSlot(39, 25).Kind, SlotKind::Long);
    EXPECT_EQ(GetInventoryFieldSlot(6, 25).Kind, SlotKind::Text);
    EXPECT_EQ(GetInventoryFieldSlot(63, 58).Kind, SlotKind::None);
    InventoryRecord r;
    r.ItemType = 14;
    SetFixedText(r.Text10a, QStringLiteral("Grey"));
    // A Text10a that starts with no number reads as 0.0 for this code, not as an invalid value.
    EXPECT_EQ(GetInventoryFieldValue(r, 14, 8), QVariant(0.0));
}

TEST(FieldValues, RetailCostRule)
{
    struct Case
    {
        float myCost, retail, percent, expected;
    };
    // When no retail price is stored, the result is the cost plus percent of it, kept to
    // thousandths. For example, 10 at 25 percent gives 10 + 2.5 = 12.5.
    const Case cases[] = {
        {10, 0, 25, 12.5f},
        {10, 0, 0, 10},
        {10, 14, 25, 14},               // a stored retail price is kept
        {0.25f, 0, 25, 0.25f + 0.062f}, // markup 0.0625: 62.5 thousandths, tie to even 62
        {0.75f, 0, 25, 0.75f + 0.188f}, // markup 0.1875: 187.5 thousandths, tie to even 188
        {100, 0, 10, 110},
        {0, 0, 25, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CalculateRetailCost(c.myCost, c.retail, c.percent), c.expected)
            << c.myCost << " " << c.retail << " " << c.percent;

    // At 10 percent, code 15 of type 12 reads the derived retail price 110 from the cost 100 in
    // Single2, even while Single3 is still 0. ApplyRetailCost then stores that same 110, so the
    // value read stays 110.
    testsupport::ScopedOverride<float> percent(VersionInfoGlobals().RetailCostPercent, 10.0f);
    ProjectItem item;
    item.ItemType = 12;
    item.Single2 = 100;
    EXPECT_EQ(GetInventoryFieldValue(item, 12, 15).toFloat(), 110.0f);
    ApplyRetailCost(item);
    EXPECT_EQ(item.Single3, 110.0f);
    EXPECT_EQ(GetInventoryFieldValue(item, 12, 15).toFloat(), 110.0f);
    // Both outputs start at -1, so an output that GetRecordPrices leaves alone is plain to see.
    float my = -1, retail = -1;
    item.ItemType = 99; // outside the table: outputs kept, nothing applied
    GetRecordPrices(item, my, retail);
    EXPECT_EQ(my, -1);
    ApplyRetailCost(item);
    EXPECT_EQ(item.Single5, 0.0f);
}

TEST(FieldValues, RecordComparison)
{
    InventoryRecord a = MakeRecord(3, QStringLiteral("Range Hood"));
    a.Single1 = 10;
    a.Single2 = 20;
    InventoryRecord b = a;
    b.Single1 = 11;
    b.Single2 = 0;
    // The last argument decides whether Single1 and Single2 take part: with false, b's 11 and 0
    // are ignored; with true, they make the records differ.
    EXPECT_TRUE(InventoryRecordsEqual(a, b, false));
    EXPECT_FALSE(InventoryRecordsEqual(a, b, true));
    b = a;
    b.RecordId = 9;
    b.Quantity = 4;
    b.Long5 = 7;
    SetFixedText(b.Text2, QStringLiteral("zz"));
    SetFixedText(b.Name, QStringLiteral("RANGE HOOD"));
    // Id, quantity, Long5 and Text2 do not count, and Name is compared without regard to letter
    // case.
    EXPECT_TRUE(InventoryRecordsEqual(a, b, true));
    b.Name[0] = ' '; // a leading blank counts
    std::memcpy(b.Name + 1, "RANGE HOOD", 10);
    EXPECT_FALSE(InventoryRecordsEqual(a, b, true));
    b = a;
    b.Single3 = 1; // outside the pair: always compared
    EXPECT_FALSE(InventoryRecordsEqual(a, b, false));
    b = a;
    SetFixedText(b.Text15d, QString::fromUtf8("4 mm²"));
    SetFixedText(a.Text15d, QString::fromUtf8("4 MM²"));
    // The case-blind comparison also covers the "²" in Text15d.
    EXPECT_TRUE(InventoryRecordsEqual(a, b, true));
    const QVector<InventoryRecord> list = {MakeRecord(3, QStringLiteral("x")), a, b};
    // b equals a under this comparison, so the first match is a, at the 0-based index 1, not b at
    // 2. A record that matches no entry gives -1.
    EXPECT_EQ(FindInventoryRecordInArray(b, list, true), 1);
    EXPECT_EQ(FindInventoryRecordInArray(MakeRecord(3, QStringLiteral("y")), list, true), -1);
}

TEST(FieldValues, LoadDatabaseRecord)
{
    DatabaseFolderFixture db;
    testsupport::ScopedOverride<float> percent(VersionInfoGlobals().RetailCostPercent, 25.0f);
    {
        ErrorResult r;
        DatabaseFile f =
            OpenDatabaseFile(db.Path(QStringLiteral("WIRE.kvi")), FileAccess::ReadWrite,
                             FileShare::None, FileCreation::OpenAlways, r);
        InventoryRecord rec = MakeRecord(53, QStringLiteral("NM-B 14/2"), 3);
        rec.Single3 = 10;
        int32_t n = 0;
        // n = 0 appends the record, so this file holds exactly one record.
        WriteInventoryRecord(*f, n, rec);
    }
    ProjectItem item;
    InventoryRecord record;
    ASSERT_TRUE(LoadDatabaseRecord(QStringLiteral("wire.kvi"), 1, item, record).ok());
    // The loaded item gets the 25 percent markup on the Single3 cost: 10 + 2.5 = 12.5. The record
    // returned alongside keeps its stored 0.
    EXPECT_EQ(item.Single4, 12.5f);
    EXPECT_EQ(record.Single4, 0.0f);
    // The file is written as "WIRE.kvi" and found as "wire.kvi". The item keeps the name as
    // passed, not the name on disk.
    EXPECT_EQ(FixedText(item.DataFileName), QStringLiteral("wire.kvi"));
    // Record 2 of a one-record file fails. The reader's message is wrapped with the file name as
    // given.
    const ErrorResult beyond = LoadDatabaseRecord(QStringLiteral("WIRE.kvi"), 2, item, record);
    EXPECT_EQ(beyond.ErrorNumber, -1);
    EXPECT_EQ(beyond.ErrorText, QStringLiteral("The following error occurred while trying to read "
                                               "the data file 'WIRE.kvi': \r\n\r\nDatabase index "
                                               "number out of range."));
    // A stale or foreign name opens nothing and creates nothing.
    for (const QString &bad :
         {QStringLiteral("GONE.kvi"), QStringLiteral("../x.kvi"), QStringLiteral("/etc/passwd")}) {
        // A missing name, a name that climbs out of the folder and an absolute path all fail at
        // the open step.
        const ErrorResult r = LoadDatabaseRecord(bad, 1, item, record);
        EXPECT_EQ(r.ErrorNumber, -1) << qPrintable(bad);
        EXPECT_TRUE(r.ErrorText.startsWith(QStringLiteral("The following error occurred while "
                                                          "trying to open")));
    }
    EXPECT_FALSE(QFile::exists(db.Path(QStringLiteral("GONE.kvi"))));
}
