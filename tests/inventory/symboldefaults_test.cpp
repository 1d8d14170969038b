// Symbol default items: the record layout, finding, deleting with compaction, and attaching a
// kind's defaults to a new symbol as project items.
#include "core/globals.h"
#include "document/projectdocument.h"
#include "inventory/projectinventory.h"
#include "inventory/symboldefaults.h"
#include "platform/engine/figure.h"
#include "support/testsupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Clears the item first, so every field not set here starts from the same state. Single1 carries
// the price given, and every item points at DEVICES.kvi.
ProjectItem Item(const QString &description, float price)
{
    ProjectItem item;
    ClearProjectItem(item);
    item.ItemType = 5;
    item.RecordVersion = 1.0f;
    item.Single1 = price;
    SetFixedText(item.Description, description);
    SetFixedText(item.DataFileName, QStringLiteral("DEVICES.kvi"));
    return item;
}

// Each test starts and ends with an empty project inventory. The test also points the global
// symbol-default file at a fresh temporary folder, and that setting is restored when the override
// is destroyed. m_dir is declared before m_file, so the folder exists by the time its path is
// taken.
class SymbolDefaultsTest : public ::testing::Test
{
protected:
    void SetUp() override { ClearProjectInventory(); }
    void TearDown() override { ClearProjectInventory(); }
    QByteArray Bytes()
    {
        // Returns an empty array if the file cannot be opened.
        QFile f(Globals().SymbolDefaultDbFile);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    int32_t Write(int32_t s, int32_t t, int32_t u, int32_t kind, int32_t quantity,
                  const ProjectItem &item)
    {
        // n is an out value that these tests do not need. The returned value is the record number,
        // as the first record written returns 1.
        int32_t n = 0;
        return WriteSymbolDefaultRecord(nullptr, n, s, t, u, kind, quantity, item);
    }
    QString Field(const engine::Figure &figure, int n)
    {
        // Fields are counted from 1. value() gives an empty string for a field past the end of the
        // label.
        return figure.Label().split(u',').value(n - 1);
    }
    QTemporaryDir m_dir;
    testsupport::ScopedOverride<QString> m_file{Globals().SymbolDefaultDbFile,
                                                m_dir.filePath("Default Inventory Database.dat")};
};

TEST_F(SymbolDefaultsTest, RecordsAreLaidOutByOffset)
{
    // Lookup in a file that does not exist yet creates it empty and reports -1.
    EXPECT_EQ(FindSymbolDefaultRecord(nullptr, 1, 2, 0, 0, 1), -1); // empty file, now created
    EXPECT_TRUE(QFile::exists(Globals().SymbolDefaultDbFile));
    EXPECT_EQ(Write(3, 101, 2, 1, 4, Item("Box", 1.5f)), 1);
    const QByteArray bytes = Bytes();
    // Each record is 952 bytes: a float version at 0, then seven int32 values at 4–28 (the five
    // arguments and two zeros), then the item from 32, with its type at 32 and its description at
    // 40.
    ASSERT_EQ(bytes.size(), 952);
    auto at = [&](int offset) {
        int32_t v;
        std::memcpy(&v, bytes.constData() + offset, 4);
        return v;
    };
    float version;
    std::memcpy(&version, bytes.constData(), 4);
    EXPECT_EQ(version, 1.0f);
    EXPECT_EQ((std::vector<int32_t>{at(4), at(8), at(12), at(16), at(20), at(24), at(28)}),
              (std::vector<int32_t>{3, 101, 2, 1, 4, 0, 0}));
    EXPECT_EQ(at(32), 5);                           // the item's type
    EXPECT_EQ(bytes.mid(40, 3), QByteArray("Box")); // its description
    // A partial record at the end is ignored.
    QFile f(Globals().SymbolDefaultDbFile);
    ASSERT_TRUE(f.open(QIODevice::Append));
    // 100 stray bytes are less than a record, so the lookups below still see exactly one record.
    f.write(QByteArray(100, 'x'));
    f.close();
    EXPECT_EQ(FindSymbolDefaultRecord(nullptr, 3, 101, 2, 1, 1), 1);
    EXPECT_EQ(FindSymbolDefaultRecord(nullptr, 3, 101, 2, 1, 2), 0);
    EXPECT_EQ(FindSymbolDefaultRecord(nullptr, 3, 101, 2, 1, 0), -1);
}

TEST_F(SymbolDefaultsTest, DeletingKeepsTheOtherRecordsInOrder)
{
    Write(3, 101, 0, 0, 1, Item("Receptacle", 2));
    Write(3, 101, 0, 1, 1, Item("Box", 1));
    Write(3, 102, 0, 1, 1, Item("Switch box", 1));
    Write(3, 101, 0, 1, 2, Item("Wire connector", 0.1f));
    Write(3, 102, 0, 0, 1, Item("Switch", 3));
    QString records, quantities;
    // Records are numbered 2 and 4 in file order. Kind 0, record 1, is not among them, and both
    // lists are joined with ';'.
    ASSERT_EQ(FindDefaultInventoryRecords(nullptr, 3, 101, 0, records, quantities), 0);
    EXPECT_EQ(records, "2;4");
    EXPECT_EQ(quantities, "1;2");
    // The item "BOX" matches the stored "Box" without regard to case.
    EXPECT_EQ(FindSymbolDefaultItem(nullptr, 3, 101, 0, 1, 1, Item("BOX", 1)), 2);

    // Only one of the kind's additional items, then none of a kind that has none.
    ASSERT_EQ(DeleteSymbolDefaultRecords(nullptr, 3, 101, 0, 1, true, Item("Box", 1)), 0);
    EXPECT_EQ(Bytes().size(), 4 * 952);
    const QByteArray before = Bytes();
    // A key with no records still returns 0 and leaves the bytes unchanged.
    ASSERT_EQ(DeleteSymbolDefaultRecords(nullptr, 9, 9, 9, 1, false, ProjectItem()), 0);
    EXPECT_EQ(Bytes(), before);
    QStringList order;
    for (int n = 1; n <= 4; ++n) {
        SymbolDefaultHead head;
        ProjectItem item;
        ASSERT_EQ(ReadSymbolDefaultRecord(nullptr, n, head, item), 0);
        order << FixedText(item.Description);
    }
    EXPECT_EQ(order, (QStringList{"Receptacle", "Switch box", "Wire connector", "Switch"}));
    SymbolDefaultHead head;
    ProjectItem item;
    // Record 5 is past the end of the compacted four-record file.
    EXPECT_EQ(ReadSymbolDefaultRecord(nullptr, 5, head, item), -1);
}

TEST_F(SymbolDefaultsTest, ANewSymbolGetsItsKindsItemsAsProjectItems)
{
    // Records are key 3,101,0: one main item (kind 0) and two additional items (kind 1).
    Write(3, 101, 0, 0, 1, Item("Receptacle", 2));
    Write(3, 101, 0, 1, 1, Item("Box", 1));
    Write(3, 101, 0, 1, 2, Item("Wire connector", 0.1f));
    Write(3, 150, 0, 1, 3, Item("Anchor", 0.2f)); // a kind with only additional items
    // The receptacle is in the project already (another quantity, another file): reused.
    ProjectItem existing = Item("RECEPTACLE", 2);
    existing.Quantity = 12;
    AppendProjectItem(Item("Plate", 1));
    AppendProjectItem(existing);

    struct Case
    {
        QString label;
        QString main, items, quantities;
    };
    // Label fields 2–4 hold the key. Field 15 gets the main item's project index, field 19 gets
    // the additional items' indexes and field 20 gets their quantities. Kind 150 has no main item,
    // so its existing "7" stays. Key 999 has no records, so the fields stay empty. The repeat case
    // reuses items 2–4.
    const std::vector<Case> cases = {
        {"2,3,101,0,,,,,,,,,Duplex,,,,,,,", "2", "3;4", "1;2"},
        {"2,3,150,0,,,,,,,,,Anchor,,7,,,,,", "7", "5", "3"},
        {"2,3,999,0,,,,,,,,,Other,,,,,,,", "", "", ""},
        {"2,3,101,0,,,,,,,,,Again,,,,,,,", "2", "3;4", "1;2"},
    };
    for (const Case &c : cases) {
        std::unique_ptr<engine::Figure> symbol = engine::CreateFigure(engine::ObjectKind::Insert);
        symbol->setLabel(c.label);
        ASSERT_EQ(AttachDefaultInventory(symbol.get()), 0);
        EXPECT_EQ(Field(*symbol, 15), c.main) << c.label.toStdString();
        EXPECT_EQ(Field(*symbol, 19), c.items) << c.label.toStdString();
        EXPECT_EQ(Field(*symbol, 20), c.quantities) << c.label.toStdString();
        EXPECT_EQ(Field(*symbol, 13), c.label.split(u',')[12]); // other fields untouched
    }
    // Plate and RECEPTACLE, plus Box, Wire connector and Anchor, each appended once.
    ASSERT_EQ(ProjectInventoryCount(), 5); // no item appended twice
    EXPECT_EQ(FixedText(ProjectInventory()[3].Description), "Box");
    EXPECT_EQ(FixedText(ProjectInventory()[5].Description), "Anchor");
}

TEST_F(SymbolDefaultsTest, DamagedRecordsGiveNoInvalidOrEndlessProjectItems)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ProjectItem notFinite = Item("Receptacle", nan); // read as 0: placed twice, one entry
    notFinite.Single6 = std::numeric_limits<float>::infinity();
    notFinite.ReservedSingle[2] = nan;
    ProjectItem noType = Item("Box", 1);
    noType.ItemType = 0;
    ProjectItem broken = Item("Plate", 1);
    broken.Name[3] = '\0';
    ProjectItem noVersion = Item("Anchor", 1);
    noVersion.RecordVersion = nan;  // read as 0, which no valid item has
    // Because the first main record has type 0 it is passed over. The second main record is used,
    // with its NaN and infinite values read as 0.
    Write(3, 101, 0, 0, 1, noType); // a damaged main record: the next one serves
    Write(3, 101, 0, 0, 1, notFinite);
    Write(3, 101, 0, 1, 2, broken);
    Write(3, 101, 0, 1, 3, Item("Wire connector", 0.1f));
    Write(3, 101, 0, 1, 4, noVersion);
    // Placed twice, the second placement matches the item appended by the first, so only two
    // entries result.
    for (int placed = 0; placed < 2; ++placed) {
        std::unique_ptr<engine::Figure> symbol = engine::CreateFigure(engine::ObjectKind::Insert);
        symbol->setLabel("2,3,101,0,,,,,,,,,Duplex,,,,,,,");
        ASSERT_EQ(AttachDefaultInventory(symbol.get()), 0);
        EXPECT_EQ(Field(*symbol, 15), "1");
        // Of the additional records, only Wire connector (quantity 3) is used. The Plate record
        // with Name[3] zeroed and the NaN-version Anchor are skipped.
        EXPECT_EQ(Field(*symbol, 19), "2");
        EXPECT_EQ(Field(*symbol, 20), "3");
    }
    ASSERT_EQ(ProjectInventoryCount(), 2);
    const ProjectItem &main = ProjectInventory()[1];
    EXPECT_EQ(FixedText(main.Description), "Receptacle");
    EXPECT_EQ(main.Single1, 0.0f);
    EXPECT_EQ(main.Single6, 0.0f);
    EXPECT_EQ(main.ReservedSingle[2], 0.0f);
    SymbolDefaultHead head;
    ProjectItem read;
    // Reading record 2 back gives the same values as the project item, and FindSymbolDefaultItem
    // matches the project item against record 2.
    ASSERT_EQ(ReadSymbolDefaultRecord(nullptr, 2, head, read), 0);
    EXPECT_TRUE(ProjectItemsEqual(read, main));
    EXPECT_EQ(FindSymbolDefaultItem(nullptr, 3, 101, 0, 0, 1, main), 2);
}

TEST_F(SymbolDefaultsTest, AnUnopenableFileLeavesTheSymbolAsItWas)
{
    // A file in a folder that does not exist cannot be created, so attaching fails with -1. The
    // label stays as it was and no items are added.
    testsupport::ScopedOverride<QString> file(Globals().SymbolDefaultDbFile,
                                              m_dir.filePath("missing/folder/file.dat"));
    std::unique_ptr<engine::Figure> symbol = engine::CreateFigure(engine::ObjectKind::Insert);
    symbol->setLabel("2,3,101,0");
    EXPECT_EQ(AttachDefaultInventory(symbol.get()), -1);
    EXPECT_EQ(symbol->Label(), "2,3,101,0");
    EXPECT_EQ(ProjectInventoryCount(), 0);
}

} // namespace
