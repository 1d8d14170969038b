// The inventory import: items, lists, sub-category names and quick links merged from another
// folder; twice adds nothing; price-only changes; the database folder refused as a source.
#include "inventory/fieldvalues.h"
#include "inventory/inventoryfiles.h"
#include "inventory/inventoryimport.h"
#include "inventory/inventorylists.h"
#include "inventory/inventorystartup.h"
#include "inventorytestutil.h"

#include <gtest/gtest.h>
#include <limits>

using namespace inventorytest;

namespace {

// Each test imports from an "import" folder under the fixture's home into the database folder, and
// it records what the progress callbacks report.
class InventoryImport : public ::testing::Test
{
protected:
    DatabaseFolderFixture db;
    QString source = db.Home() + QStringLiteral("/import");
    ImportReport report;
    QStringList captions;
    QList<int32_t> values;
    // The three callbacks append the caption, the value, and "hidden" when hidden, so a test can
    // check the first caption, the last value and that hiding came last.
    ImportProgress progress{[this](const QString &c) { captions << c; },
                            [this](int32_t v) { values << v; }, [this] { captions << "hidden"; }};

    void SetUp() override
    {
        QDir().mkpath(source);
        // The imported-record map is cleared before and after each test so that nothing from one
        // import carries into another test.
        ClearImportedRecordMap();
    }
    void TearDown() override { ClearImportedRecordMap(); }

    void WriteItems(const QString &folder, const QString &name,
                    const QVector<InventoryRecord> &records)
    {
        // The item file is just records of InventoryRecordSize bytes placed end to end, with no
        // header.
        QByteArray bytes;
        for (const InventoryRecord &r : records)
            bytes += QByteArray(RecordBytes(r), InventoryRecordSize);
        WriteBytes(folder + u'/' + name, bytes);
    }
    // A file that is missing or cannot be opened gives an empty vector rather than a failure.
    QVector<InventoryRecord> Items(const QString &name)
    {
        ErrorResult r;
        DatabaseFile f = OpenDatabaseFile(db.Path(name), FileAccess::Read, FileShare::Read,
                                          FileCreation::OpenExisting, r);
        QVector<InventoryRecord> records;
        if (f)
            ReadAllInventoryRecords(*f, records);
        return records;
    }
    // Each value is padded to the width with spaces, and the list file has no header.
    void WriteList(const QString &folder, const QString &name, int width, QStringList values)
    {
        QByteArray bytes;
        for (const QString &v : values) {
            QByteArray rec(width, ' ');
            SetFixedText(rec.data(), width, v);
            bytes += rec;
        }
        WriteBytes(folder + u'/' + name, bytes);
    }
    QStringList List(const QString &name, int width)
    {
        ErrorResult r;
        DatabaseFile f = OpenSelectionListFile(db.Path(name), FileAccess::Read, FileShare::Read,
                                               FileCreation::OpenExisting, r);
        QStringList texts;
        if (f)
            ReadTextRecordFile(*f, width, texts);
        // ReadTextRecordFile puts an empty entry first (position 0), which mid(1) drops so the
        // result holds only the stored values.
        return texts.mid(1);
    }
    // Single3 is the cost that the price checks in these tests turn on.
    static InventoryRecord Priced(const QString &name, float myCost, int32_t id = 0)
    {
        InventoryRecord r = MakeRecord(36, name, id);
        r.Single3 = myCost;
        return r;
    }
};

} // namespace

TEST_F(InventoryImport, ItemsMergeOnceAndPriceChangesOnlyWithACost)
{
    // The database holds three receptacles with ids 40 to 42. Of the six source items, Duplex
    // matches despite its case, both Dryers match the stored 0 price, GFCI at a new price is
    // added, and both Range items are added, giving 3 here plus 1 switch for the 4 records added.
    WriteItems(db.Folder(), "RECEPTACLES.kvi",
               {Priced("Duplex 15 A", 0.89f, 40), Priced("GFCI 20 A", 18.5f, 41),
                Priced("Dryer 30 A", 0, 42)});
    WriteItems(source, "RECEPTACLES.kvi",
               {Priced("duplex 15 a", 0.89f, 7), // already there (case aside)
                Priced("GFCI 20 A", 19.25f, 8),  // a new price: added
                Priced("Dryer 30 A", 0, 9),      // the same
                Priced("Dryer 30 A", 0.0f, 10),  // still the same
                Priced("Range 50 A", 0, 11),     // new, even without a price
                Priced("Range 50 A", 0, 12)});   // equal new items are both taken
    WriteItems(source, "SWITCHES.kvi", {MakeRecord(44, "Single Pole 15 A", 3)});
    // The final false keeps the source files, which lets the same folder be imported again below.
    // The lists test passes true, and its merged sources are deleted.
    ASSERT_TRUE(ImportInventory(source, db.Folder(), progress, report, false).ok());
    EXPECT_EQ(report.Files, 2);
    EXPECT_EQ(report.RecordsAdded, 4);
    const QVector<InventoryRecord> after = Items("RECEPTACLES.kvi");
    ASSERT_EQ(after.size(), 6);
    // Added items are appended after the existing ones in source order, so the new GFCI is the
    // fourth record (index 3).
    EXPECT_EQ(FixedText(after[3].Name), QStringLiteral("GFCI 20 A"));
    EXPECT_EQ(after[3].Single3, 19.25f);
    // All six ids must be distinct and non-zero after the merge.
    QSet<int32_t> ids;
    for (const InventoryRecord &r : after)
        ids.insert(r.RecordId);
    EXPECT_EQ(ids.size(), 6);
    EXPECT_FALSE(ids.contains(0));
    EXPECT_EQ(Items("SWITCHES.kvi").size(), 1); // created when missing
    // The first caption comes before any value, the last value reaches 100, and the hide call is
    // the final caption.
    EXPECT_EQ(captions.first(), QStringLiteral("Importing Inventory..."));
    EXPECT_EQ(values.last(), 100);
    EXPECT_EQ(captions.last(), QStringLiteral("hidden"));

    // A price change with no cost is not added.
    WriteItems(source, "SWITCHES.kvi", {MakeRecord(44, "Single Pole 15 A", 3)});
    // This record has id 0 and only Single5 set, so its cost in Single3 is 0, which is the case
    // the comment above says is not added.
    InventoryRecord noCost = MakeRecord(44, "Single Pole 15 A");
    noCost.Single5 = 3.0f; // Retail Cost only
    WriteItems(source, "SWITCHES.kvi", {noCost});
    // A byte snapshot, so the re-import can be shown to leave the receptacle file exactly as it
    // was.
    const QByteArray receptacles = ReadBytes(db.Path("RECEPTACLES.kvi"));
    ASSERT_TRUE(ImportInventory(source, db.Folder(), progress, report, false).ok());
    EXPECT_EQ(Items("SWITCHES.kvi").size(), 1);
    // The second import of the same folder adds nothing (the two equal Range items are there).
    EXPECT_EQ(report.RecordsAdded, 0);
    EXPECT_EQ(ReadBytes(db.Path("RECEPTACLES.kvi")), receptacles);
}

TEST_F(InventoryImport, ListsAndSubCategoryNamesMergeCaseInsensitively)
{
    // The database list and the source differ only in case for Harlow, and the source holds Bremer
    // twice in different cases, so one Bremer is added.
    WriteList(db.Folder(), "WIRE_Manufacturer.kvl", 30, {"Harlow Wire Co"});
    WriteList(source, "WIRE_Manufacturer.kvl", 30,
              {"HARLOW WIRE CO", "Bremer Cable", "bremer cable"});
    // This list does not exist in the database yet, so it is created with 10-byte records: two
    // values make 20 bytes, with no header.
    WriteList(source, "RANGES_Gas Type.kvl", 10, {"Natural", "LP"});
    // "Flavour" has no known width (0), so the file is skipped; Files still counts it among the
    // four source files.
    WriteList(source, "WIRE_Flavour.kvl", 10, {"Mint"}); // no such list: skipped
    WriteList(source, "RECEPTACLES.kvc", 30, {"Duplex", "GFCI"});
    WriteList(db.Folder(), "RECEPTACLES.kvc", 30, {"gfci"});
    ASSERT_TRUE(ImportInventory(source, db.Folder(), progress, report, true).ok());
    EXPECT_EQ(report.Files, 4);
    EXPECT_EQ(report.Skipped, 1);
    EXPECT_EQ(List("WIRE_Manufacturer.kvl", 30), (QStringList{"Harlow Wire Co", "Bremer Cable"}));
    EXPECT_EQ(List("RANGES_Gas Type.kvl", 10), (QStringList{"Natural", "LP"}));
    EXPECT_EQ(QFileInfo(db.Path("RANGES_Gas Type.kvl")).size(), 20);
    // The existing "gfci" keeps its place and its case, and only Duplex is appended.
    EXPECT_EQ(List("RECEPTACLES.kvc", 30), (QStringList{"gfci", "Duplex"}));
    EXPECT_FALSE(QFile::exists(db.Path("WIRE_Flavour.kvl")));
    // Merged sources are deleted; the skipped one stays.
    EXPECT_FALSE(QFile::exists(source + "/WIRE_Manufacturer.kvl"));
    EXPECT_FALSE(QFile::exists(source + "/RECEPTACLES.kvc"));
    EXPECT_TRUE(QFile::exists(source + "/WIRE_Flavour.kvl"));
}

TEST_F(InventoryImport, SubCategoryNamesThatCouldLeaveTheFolderAreLeftOutAndTheFileKept)
{
    // Only "Recessed" is acceptable. The other six, with slashes, "..", a leading dot, a line
    // break or an underscore, are refused one by one.
    WriteList(source, "LIGHTS.kvc", 30,
              {"Recessed", "a/../../../outside/pwn", "../x", "two\nlines", "..", ".hidden", "a_b"});
    ASSERT_TRUE(ImportInventory(source, db.Folder(), progress, report, true).ok());
    EXPECT_EQ(List("LIGHTS.kvc", 30), QStringList{"Recessed"});
    EXPECT_EQ(report.NamesRefused, 6);
    // Because some names were refused, the file counts as not merged and is kept in the source
    // folder, even though "Recessed" was merged.
    EXPECT_EQ(report.NotMerged, 1);
    EXPECT_TRUE(QFile::exists(source + "/LIGHTS.kvc")); // kept, every byte of it
}

TEST_F(InventoryImport, ItemsHoldingNumbersThatAreNotFiniteMergeOnce)
{
    // A damaged or hand-edited record: a NaN equals nothing, so every import added it again.
    InventoryRecord damaged = Priced("Duplex 15 A", std::numeric_limits<float>::quiet_NaN());
    damaged.RecordVersion = std::numeric_limits<float>::quiet_NaN();
    damaged.Single7 = std::numeric_limits<float>::infinity();
    damaged.Single9 = -std::numeric_limits<float>::infinity();
    WriteItems(source, "RECEPTACLES.kvi", {damaged});
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(ImportInventory(source, db.Folder(), progress, report, false).ok());
        // The stored copy holds zeros while the source still holds NaN and infinities, yet the
        // second run finds it equal and adds nothing.
        EXPECT_EQ(report.RecordsAdded, run == 0 ? 1 : 0) << run;
    }
    const QVector<InventoryRecord> after = Items("RECEPTACLES.kvi");
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after[0].RecordVersion, 0.0f);
    EXPECT_EQ(after[0].Single3, 0.0f);
    EXPECT_EQ(after[0].Single7, 0.0f);
    EXPECT_EQ(after[0].Single9, 0.0f);
}

TEST_F(InventoryImport, TheDatabaseFolderIsNeverASource)
{
    WriteItems(db.Folder(), "WIRE.kvi", {MakeRecord(53, "NM-B 14/2", 1)});
    WriteBytes(db.Path("QuickLink.dat"), QByteArray(304, ' '));
    const QByteArray before = ReadBytes(db.Path("WIRE.kvi"));
    // The plain folder, the same folder with a trailing slash, and a ".." step back into it are
    // all refused with -1 by both imports. With true passed, taking any of them as a source could
    // delete the database files, which the checks after the loop would catch.
    for (const QString &folder : {db.Folder(), QString(db.Folder() + QStringLiteral("/")),
                                  QString(db.Folder() + QStringLiteral("/../Database"))}) {
        EXPECT_EQ(ImportInventory(folder, db.Folder(), progress, report, true).ErrorNumber, -1);
        EXPECT_EQ(ImportQuickLinks(folder, db.Folder(), progress, report, true).ErrorNumber, -1);
    }
    EXPECT_EQ(ReadBytes(db.Path("WIRE.kvi")), before);
    EXPECT_TRUE(QFile::exists(db.Path("QuickLink.dat")));
}

TEST_F(InventoryImport, QuickLinksArePointedAtTheirItemsAfterTheImport)
{
    // The database already has two wire items; the source's wire items land after them.
    WriteItems(db.Folder(), "WIRE.kvi",
               {MakeRecord(53, "THHN 12", 1), MakeRecord(53, "THHN 10", 2)});
    WriteItems(source, "WIRE.kvi",
               {MakeRecord(53, "NM-B 14/2", 5), MakeRecord(53, "NM-B 12/2", 6),
                MakeRecord(53, "THHN 10", 7)});
    // Builds a link from its text, its target file and its 1-based record number in that file; a
    // dash text with an empty target and -1 is the divider.
    const auto link = [](const char *text, const char *target, int32_t n) {
        QuickLinkRecord l;
        l.SetText(QString::fromLatin1(text));
        l.SetTarget(QString::fromLatin1(target));
        l.LinkRecordNumber = n;
        return l;
    };
    // The numbers refer to the source's wire file: 2 is NM-B 12/2 and 3 is THHN 10. 9 is past its
    // three records and NONE.kvi has no items, so those two links cannot be matched.
    const QVector<QuickLinkRecord> links = {
        link("NM-B 12/2", "WIRE.kvi", 2), link("-----", "", -1), link("THHN 10", "WIRE.kvi", 3),
        link("Gone", "WIRE.kvi", 9), link("Nowhere", "NONE.kvi", 1)};
    QByteArray bytes;
    for (const QuickLinkRecord &l : links)
        bytes += QByteArray(reinterpret_cast<const char *>(&l), QuickLinkRecordSize);
    WriteBytes(source + "/QuickLink.dat", bytes);
    // The database starts with only the divider, so the source's divider is not added again.
    WriteBytes(db.Path("QuickLink.dat"),
               QByteArray(reinterpret_cast<const char *>(&links[1]), QuickLinkRecordSize));

    // The items are merged before the links, the order this test uses, so the links can be checked
    // against the positions the items reached in the database.
    ASSERT_TRUE(ImportInventory(source, db.Folder(), progress, report, true).ok());
    ASSERT_TRUE(ImportQuickLinks(source, db.Folder(), progress, report, true).ok());
    EXPECT_EQ(report.LinksAdded, 2); // the divider was there already
    EXPECT_EQ(report.LinksUnmatched, 2);
    ErrorResult r;
    DatabaseFile file = OpenQuickLinkFile(db.Path("QuickLink.dat"), FileAccess::Read,
                                          FileShare::Read, FileCreation::OpenExisting, r);
    QVector<QuickLinkRecord> merged;
    ReadAllQuickLinks(*file, merged);
    ASSERT_EQ(merged.size(), 3);
    EXPECT_TRUE(merged[0].IsDivider());
    const QVector<InventoryRecord> items = Items("WIRE.kvi");
    ASSERT_EQ(items.size(), 4);
    // LinkRecordNumber is 1-based, so 1 is subtracted to index the vector; NM-B 12/2 has moved
    // from source record 2 to database record 4.
    EXPECT_EQ(FixedText(items[merged[1].LinkRecordNumber - 1].Name), QStringLiteral("NM-B 12/2"));
    EXPECT_EQ(FixedText(items[merged[2].LinkRecordNumber - 1].Name), QStringLiteral("THHN 10"));
    EXPECT_EQ(merged[2].LinkRecordNumber, 2); // the item that was already there
    EXPECT_FALSE(QFile::exists(source + "/QuickLink.dat"));

    // Twice adds nothing.
    WriteBytes(source + "/QuickLink.dat", bytes);
    ASSERT_TRUE(ImportQuickLinks(source, db.Folder(), progress, report, false).ok());
    EXPECT_EQ(report.LinksAdded, 0);
}

TEST_F(InventoryImport, StartupImportFailsWhenAFileCouldNotMerge)
{
    WriteItems(source, "WIRE.kvi", {MakeRecord(53, "NM-B 14/2", 5)});
    WriteItems(source, "SWITCHES.kvi", {MakeRecord(44, "Single Pole", 5)});
    // With a folder where WIRE.kvi should be, the wire merge must fail. The checks below show that
    // the failure is reported, that the wire source is kept, and that SWITCHES is still merged and
    // its source removed.
    QDir().mkpath(db.Path("WIRE.kvi")); // a folder where the item file should be
    const ErrorResult r = ImportInventoryAtStartup(source, db.Folder(), false);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(QFile::exists(source + "/WIRE.kvi"));
    EXPECT_FALSE(QFile::exists(source + "/SWITCHES.kvi"));
    EXPECT_EQ(Items("SWITCHES.kvi").size(), 1);
}
