// The project inventory: its stored form read back field by field, older stored forms, refused
// file names, and the prune that keeps every reference (drawing, copy, undo) naming its item.
#include "core/versionrecord.h"
#include "document/projectdocument.h"
#include "document/propertystore.h"
#include "document/versioninfo.h"
#include "editing/copypaste.h"
#include "editing/undohistory.h"
#include "inventory/projectinventory.h"
#include "platform/engine/figure.h"
#include "platform/engine/xproperty.h"
#include "support/testsupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The property object that SetUp creates on each new project document and that Object() finds
// again. SaveProjectInventory stores the inventory as XProperties on it, six per item, as the 12
// for two items below shows.
const QString ObjectId = QStringLiteral("SYMBOLDBINFOPROPERTIES");

// Builds an item whose every field is set, most of them from seed. A memcmp after a round trip
// then catches any field that is lost, swapped or shifted. Traced for seed 1: ItemType is 4, Long1
// is (0-3)*1000+1 = -2999, Long8 is 4001, RecordId is 4243, and Single1 is 0.1+0.001-0.35 =
// -0.249. It starts from ClearProjectItem so that fields not set here hold the cleared value on
// both sides of a comparison.
ProjectItem MakeItem(int32_t seed, const QString &description)
{
    ProjectItem item;
    ClearProjectItem(item);
    item.ItemType = 3 + seed;
    item.RecordVersion = 1.0f;
    SetFixedText(item.Description, description);
    SetFixedText(item.Name, QStringLiteral("Name %1").arg(seed));
    // Fills all 30 characters, so the round trip also covers a fixed text with no room to spare.
    SetFixedText(item.Text30a, QString(30, u'a'));
    SetFixedText(item.Text15e, QStringLiteral("15e"));
    SetFixedText(item.Text10b, QStringLiteral("x y"));
    SetFixedText(item.Text2, QStringLiteral("EA"));
    int32_t *longs[] = {&item.Long1, &item.Long2, &item.Long3, &item.Long4,
                        &item.Long5, &item.Long6, &item.Long7, &item.Long8};
    for (int k = 0; k < 8; ++k)
        *longs[k] = (k - 3) * 1000 + seed;
    item.Quantity = 7;
    item.RecordId = 4242 + seed;
    float *singles[] = {&item.Single1, &item.Single2, &item.Single3, &item.Single4, &item.Single5,
                        &item.Single6, &item.Single7, &item.Single8, &item.Single9, &item.Single10};
    for (int k = 0; k < 10; ++k)
        *singles[k] = 0.1f * float(k + 1) + 1e-3f * float(seed) - 0.35f;
    SetFixedText(item.DataFileName, QStringLiteral("DEVICES_RECEPTACLES.kvi"));
    for (int k = 0; k < 10; ++k)
        item.ReservedLong[k] = k * 11 - seed;
    for (int k = 0; k < 5; ++k)
        item.ReservedSingle[k] = 1.0f / float(k + 3);
    for (int k = 0; k < 5; ++k)
        SetFixedText(item.ReservedText[k], QStringLiteral("r%1").arg(k));
    return item;
}

// Builds a twenty-field, comma-separated Label with the other fields blank. Field 3 is the kind,
// field 15 the main item number, field 19 the item numbers and field 20 their quantities. Fields
// 19 and 20 are ';'-separated and matched by position.
QString CarrierLabel(int32_t kind, const QString &main, const QString &items,
                     const QString &quantities)
{
    QStringList fields(20, QString());
    fields[0] = "2";
    fields[1] = "1";
    fields[2] = QString::number(kind);
    fields[14] = main;
    fields[18] = items;
    fields[19] = quantities;
    return fields.join(u',');
}

// The document takes ownership through AddFigure. The returned pointer is kept only to read the
// Label after a prune.
engine::Figure *AddCarrier(engine::Document &document, engine::ObjectKind kind,
                           const QString &label)
{
    std::unique_ptr<engine::Figure> figure = engine::CreateFigure(kind);
    figure->setLabel(label);
    return document.AddFigure(std::move(figure));
}

// Every test starts from a new project document and copy drawing, the property object, an empty
// inventory and a stored-form version of 1.2. TearDown empties all of these again and resets the
// undo history, which the prune test fills.
class ProjectInventoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProjectDocument().New();
        CopyDrawing().New();
        CreatePropertyObject(ProjectDocument(), ObjectId);
        ClearProjectInventory();
        CurrentVersionInfo().FILEVERSION = 1.2f;
    }
    void TearDown() override
    {
        ProjectDocument().New();
        CopyDrawing().New();
        ClearProjectInventory();
        ResetUndoHistory();
        CurrentVersionInfo() = m_version;
    }
    engine::Figure *Object() { return GetMainPropertyObject(ProjectDocument(), ObjectId); }
    // Item numbers are the ones AppendProjectItem returns, the first item being 1.
    QString Description(int32_t index)
    {
        return FixedText(ProjectInventory()[size_t(index)].Description);
    }
    // Copied when the fixture is built, before SetUp sets FILEVERSION. TearDown puts back the
    // version info from before the test, including the inventory strings the prune tests change.
    VersionInfo m_version = CurrentVersionInfo();
};

TEST_F(ProjectInventoryTest, SavedAndOpenedGivesEveryFieldBack)
{
    const QString hundred = QString(97, u'd') + QStringLiteral(",e");
    ProjectItem first = MakeItem(1, hundred + u'f');
    first.Single10 = 1.5e-5f; // stored as "1.5e-05"
    // Very large but finite, so it must come back exactly, unlike the out-of-range texts read as
    // zero in a later test.
    first.ReservedSingle[4] = 3e20f;
    // QChar(1) is the separator of the stored form from 1.05 on. The description comes back
    // without it, as set in expectedSecond.
    ProjectItem second = MakeItem(2, QStringLiteral("Duplex, 20 A") + QChar(1) + "white");
    EXPECT_EQ(ProjectInventoryCount(), 0);
    EXPECT_EQ(AppendProjectItem(first), 1);
    EXPECT_EQ(AppendProjectItem(second), 2);

    SaveProjectInventory();
    // Two items give 12 properties.
    EXPECT_EQ(Object()->XProperties().count(), 12);
    // Two items give two item property records.
    EXPECT_EQ(CountProjectItemProperties(), 2);
    QTemporaryDir dir;
    const QString path = dir.filePath("plan.vdf");
    ASSERT_TRUE(ProjectDocument().Save(path).ok());
    ProjectDocument().New();
    ClearProjectInventory();
    ASSERT_TRUE(ProjectDocument().Open(path).ok());
    ASSERT_TRUE(LoadProjectInventory().ok());
    // Loading takes the inventory properties off the object, leaving none.
    EXPECT_EQ(Object()->XProperties().count(), 0);

    ASSERT_EQ(ProjectInventoryCount(), 2);
    ProjectItem expectedSecond = second;
    SetFixedText(expectedSecond.Description, QStringLiteral("Duplex, 20 Awhite"));
    // memcmp compares every byte of the item, so the tiny and huge singles must read back bit for
    // bit.
    EXPECT_EQ(std::memcmp(&ProjectInventory()[1], &first, sizeof first), 0);
    EXPECT_EQ(std::memcmp(&ProjectInventory()[2], &expectedSecond, sizeof second), 0);
    EXPECT_EQ(Description(1).size(), 100);
}

// Builds stored forms by hand for versions 1.0 and 1.05: three properties per item, with the
// version's separator. Item 2 is damaged on purpose.
TEST_F(ProjectInventoryTest, OlderStoredFormsAndDamagedEntries)
{
    // Up to version 1.0 "," separates; below 1.1 an item has three properties, no file name.
    for (const auto &[version, separator] :
         {std::pair{1.0f, QChar(u',')}, std::pair{1.05f, QChar(1)}}) {
        CurrentVersionInfo().FILEVERSION = version;
        Object()->XProperties().RemoveAll();
        // Clang 14 lets no lambda capture a structured binding.
        const QChar sep = separator;
        // Writes property "n_part" with code 1000, after turning every ',' into the separator of
        // the version under test.
        auto add = [&](int n, int part, QString value) {
            value.replace(u',', sep);
            Object()->XProperties().Add(QString::number(n) + "_" + QString::number(part), 1000,
                                        value);
        };
        const QString numbers = "12,1,5,6,7,8,0,0,0,0,3,99,1.5,2.25,0,0,0,0,0,0,0,0";
        for (int n : {1, 2, 3}) {
            add(n, 1, numbers);
            add(n, 2, QStringLiteral("Item %1,Name,,,,").arg(n));
            // Item 2 gets a part 4 in place of part 3. Loading then clears item 2 but keeps its
            // slot, so item 3 is still number 3.
            if (n != 2)
                add(n, 3, ",,,,,,,,,,,,,EA");
            else
                add(n, 4, "placeholder"); // item 2 lacks its third property
        }
        ASSERT_TRUE(LoadProjectInventory().ok());
        ASSERT_EQ(ProjectInventoryCount(), 3) << version;
        EXPECT_EQ(Description(1), "Item 1");
        EXPECT_EQ(ProjectInventory()[1].ItemType, 12);
        EXPECT_FLOAT_EQ(ProjectInventory()[1].Single2, 2.25f);
        // Both versions are below 1.1, so no file name is read and DataFileName stays empty.
        EXPECT_EQ(FixedText(ProjectInventory()[1].DataFileName), "");
        EXPECT_FALSE(IsValidProjectItem(ProjectInventory()[2])); // cleared, keeps its place
        EXPECT_EQ(Description(3), "Item 3");
    }
}

TEST_F(ProjectInventoryTest, StoredNumbersThatAreNotFiniteReadAsZero)
{
    // A hand-edited project: a NaN would make the item equal to nothing, so every placement of
    // a symbol with that default item would append another entry.
    for (const char *text : {"nan", "NaN", "inf", "-inf", "1e39", "-3.5e38"}) {
        SCOPED_TRACE(text);
        Object()->XProperties().RemoveAll();
        // arg replaces both "%1" markers. The thirteenth value (Single1) and the last (Single10)
        // therefore both carry the text under test.
        const QString numbers =
            QStringLiteral("12,1,5,6,7,8,0,0,0,0,3,99,%1,2.25,0,0,0,0,0,0,0,%1").arg(text);
        // Stored at version 1.2 with QChar(1) as separator, six properties per item, the fourth
        // holding the file name.
        Object()->XProperties().Add("1_1", 1000, QString(numbers).replace(u',', QChar(1)));
        Object()->XProperties().Add("1_2", 1000, QString("Item" + QString(5, QChar(1))));
        Object()->XProperties().Add("1_3", 1000, QString(QString(13, QChar(1)) + "EA"));
        Object()->XProperties().Add("1_4", 1000, "DEVICES.kvi");
        Object()->XProperties().Add(
            "1_5", 1000,
            QString("0,0,0,0,0,0,0,0,0,0,%1,0,0,0,0").arg(text).replace(u',', QChar(1)));
        Object()->XProperties().Add("1_6", 1000, QString(4, QChar(1)));
        ASSERT_TRUE(LoadProjectInventory().ok());
        ASSERT_EQ(ProjectInventoryCount(), 1);
        const ProjectItem &item = ProjectInventory()[1];
        // "1e39" and "-3.5e38" lie outside the float range, so they read as zero like the NaN and
        // infinities do.
        EXPECT_EQ(item.Single1, 0.0f);
        EXPECT_EQ(item.Single2, 2.25f);
        EXPECT_EQ(item.Single10, 0.0f);
        EXPECT_EQ(item.ReservedSingle[0], 0.0f);
        EXPECT_TRUE(IsValidProjectItem(item));
        // An item that still held a NaN would not equal itself.
        EXPECT_TRUE(ProjectItemsEqual(item, item));
    }
}

TEST_F(ProjectInventoryTest, OnlyBareItemFileNamesAreKept)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"DEVICES.kvi", "DEVICES.kvi"},
        {"../secret.kvi", ""},
        {"/etc/passwd", ""},
        {"C:\\x\\a.kvi", ""},
        {"sub/a.kvi", ""},
        {"notes.txt", ""},
        {"", ""},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // A different seed per item, so no two items are equal.
        ProjectItem item = MakeItem(int32_t(i), QStringLiteral("Item"));
        SetFixedText(item.DataFileName, cases[i].first);
        AppendProjectItem(item);
    }
    SaveProjectInventory();
    ASSERT_TRUE(LoadProjectInventory().ok());
    for (size_t i = 0; i < cases.size(); ++i) {
        const ProjectItem &item = ProjectInventory()[i + 1];
        EXPECT_TRUE(IsValidProjectItem(item)) << i;
        EXPECT_EQ(FixedText(item.DataFileName), cases[i].second) << cases[i].first.toStdString();
    }
}

// Quantity, RecordId, Single9, the file name and the letter case of the description are left out
// of equality, but Single1 is not.
TEST_F(ProjectInventoryTest, EqualityIgnoresQuantityFileCaseAndTrailingBlanks)
{
    const ProjectItem item = MakeItem(1, "Receptacle");
    ProjectItem other = item;
    other.Quantity = 99;
    other.RecordId = 1;
    other.Single9 = 5;
    SetFixedText(other.DataFileName, QStringLiteral("OTHER.kvi"));
    SetFixedText(other.Description, QStringLiteral("RECEPTACLE"));
    EXPECT_TRUE(ProjectItemsEqual(item, other));
    other.Single1 += 1;
    EXPECT_FALSE(ProjectItemsEqual(item, other));

    AppendProjectItem(MakeItem(2, "Plate"));
    AppendProjectItem(item);
    // The search starts at item 1 and returns -1 when no item equals other.
    EXPECT_EQ(FindProjectItem(other, ProjectInventory(), 1), -1); // not found
    other.Single1 = item.Single1;
    // The match is item 2, because the "Plate" item is item 1.
    EXPECT_EQ(FindProjectItem(other, ProjectInventory(), 1), 2);
    // With two items, deleting number 3 is refused with -1.
    EXPECT_EQ(DeleteProjectItem(3), -1);
    // Deleting item 1 moves the later items down, so "Receptacle" becomes item 1.
    EXPECT_EQ(DeleteProjectItem(1), 1);
    EXPECT_EQ(Description(1), "Receptacle");
}

TEST_F(ProjectInventoryTest, PruneRenumbersDrawingCopyUndoAndProjectList)
{
    // Seven items. Item 1 is named by the symbol, 3 and 5 by the symbol, 4 by the undo record, 6
    // by the copy drawing and 7 by the wire, which leaves item 2 unused.
    for (int i = 1; i <= 7; ++i)
        AppendProjectItem(MakeItem(i, QStringLiteral("Item %1").arg(i)));
    engine::Document &doc = ProjectDocument();
    // Main item 3, items 5 and 1 with quantities 2 and 7.
    engine::Figure *symbol =
        AddCarrier(doc, engine::ObjectKind::Insert, CarrierLabel(5, "3", "5;1", "2;7"));
    engine::Figure *wire =
        AddCarrier(doc, engine::ObjectKind::Polyline, CarrierLabel(254, "", "7", "4"));
    // Not carriers: a Smart Block and a drawn line naming item 2 do not keep it.
    AddCarrier(doc, engine::ObjectKind::Insert, CarrierLabel(10101, "2", "", ""));
    AddCarrier(doc, engine::ObjectKind::Line, CarrierLabel(-3, "2", "", ""));
    // A symbol in the copy drawing, which the prune must keep and renumber like one in the project
    // document.
    engine::Figure *copied =
        AddCarrier(CopyDrawing(), engine::ObjectKind::Insert, CarrierLabel(5, "6", "", ""));
    // The undo record holds the figure's stored record, so the prune must rewrite item numbers
    // inside that record too.
    std::unique_ptr<engine::Figure> undone = engine::CreateFigure(engine::ObjectKind::Insert);
    undone->setLabel(CarrierLabel(5, "4", "", ""));
    UndoRecord record;
    record.TypeName = "VDINSERT";
    record.Figure = undone->record();
    UndoHistory().Records.push_back(record);
    // Both numbers lie above 2. Each drops by one to "8;4" even though 9 lies beyond the seven
    // items; the quantities stay as written.
    CurrentVersionInfo().INVENTORYINDEXSTRING = "9;5";
    CurrentVersionInfo().INVENTORYQUANTITYSTRING = "1;3";

    EXPECT_FALSE(IsProjectItemUsed(2));
    EXPECT_TRUE(IsProjectItemUsed(4)); // only the undo history names it
    EXPECT_TRUE(IsProjectItemUsed(6)); // only the copy drawing names it
    PruneProjectInventory();

    // Item 2 went; every later reference moved down by one and names the same item.
    ASSERT_EQ(ProjectInventoryCount(), 6);
    // Field numbers here count from 1, matching the positions used in CarrierLabel.
    auto field = [](const QString &label, int n) { return label.split(u',')[n - 1]; };
    // Main item 3 became 2, which is still "Item 3".
    EXPECT_EQ(Description(field(symbol->Label(), 15).toInt()), "Item 3");
    // 5 moved to 4, while 1 lies below the removed item and stays.
    EXPECT_EQ(field(symbol->Label(), 19), "4;1");
    EXPECT_EQ(field(symbol->Label(), 20), "2;7");
    EXPECT_EQ(Description(field(wire->Label(), 19).toInt()), "Item 7");
    EXPECT_EQ(Description(field(copied->Label(), 15).toInt()), "Item 6");
    std::unique_ptr<engine::Figure> back = engine::CreateFigure(engine::ObjectKind::Insert);
    // Restoring the undo record shows the rewrite reached its stored form.
    ASSERT_TRUE(back->restore(UndoHistory().Records.back().Figure).ok());
    EXPECT_EQ(Description(field(back->Label(), 15).toInt()), "Item 4");
    EXPECT_EQ(CurrentVersionInfo().INVENTORYINDEXSTRING, "8;4");
    EXPECT_EQ(CurrentVersionInfo().INVENTORYQUANTITYSTRING, "1;3");
}

// The prune rewrites only the numbers that move: blanks, words, zeros, fields past the twentieth
// and the quantities stay as written, and a Label naming nothing that moves is left alone.
TEST_F(ProjectInventoryTest, PruneRewritesOnlyTheNumbersThatMove)
{
    // Five items. Items 1, 3, 4 and 5 are named below and item 2 is not, so item 2 goes.
    for (int i = 1; i <= 5; ++i)
        AppendProjectItem(MakeItem(i, QStringLiteral("Item %1").arg(i)));
    struct Case
    {
        QString before, after;
    };
    // Fields 21 and 22, with their blanks, must survive the rewrite unchanged.
    const QString tail = QStringLiteral(",extra, 21 ");
    // In the first case the main item 3 becomes 2, and " 5 ; 1 " becomes "4; 1": the moved 5 is
    // written bare as 4, while the unmoved 1 keeps the blank before it. A word, a zero and an
    // empty entry stay in place ("x;0;;4" becomes "x;0;;3"), a padded main " 4 " becomes "3", and
    // the last Label names only 1, so nothing in it changes.
    const Case cases[] = {
        {CarrierLabel(5, "3", " 5 ; 1 ", "2; 7") + tail,
         CarrierLabel(5, "2", "4; 1", "2; 7") + tail},
        {CarrierLabel(5, " 1 ", "x;0;;4", "1;1;1;1"), CarrierLabel(5, " 1 ", "x;0;;3", "1;1;1;1")},
        {CarrierLabel(5, " 4 ", "", ""), CarrierLabel(5, "3", "", "")},
        {CarrierLabel(5, "", "4", "9"), CarrierLabel(5, "", "3", "9")},
        {CarrierLabel(5, "1", " 1 ", "3"), CarrierLabel(5, "1", " 1 ", "3")},
    };
    std::vector<engine::Figure *> carriers;
    for (const Case &c : cases)
        carriers.push_back(AddCarrier(ProjectDocument(), engine::ObjectKind::Insert, c.before));
    // The revision and a change listener show that the rewrites reach the document as a single
    // change.
    const quint64 revision = ProjectDocument().revision();
    int heard = 0;
    engine::ChangeConnection listening =
        ProjectDocument().connectChange([&heard](const engine::DocumentChange &) { ++heard; });

    PruneProjectInventory();

    ASSERT_EQ(ProjectInventoryCount(), 4); // item 2 went
    for (size_t i = 0; i < carriers.size(); ++i)
        EXPECT_EQ(carriers[i]->Label(), cases[i].after) << "case " << i;
    EXPECT_GT(ProjectDocument().revision(), revision);
    EXPECT_EQ(heard, 1) << "the changed Labels come as one change";
}

// Five items, so 6 and above name nothing. An out-of-range main number is blanked. An out-of-range
// entry in a list is removed together with the quantity at the same position.
TEST_F(ProjectInventoryTest, ReferencesBeyondTheListAreRemovedWithTheirQuantities)
{
    for (int i = 1; i <= 5; ++i)
        AppendProjectItem(MakeItem(i, QStringLiteral("Item %1").arg(i)));
    engine::Figure *symbol = AddCarrier(ProjectDocument(), engine::ObjectKind::Insert,
                                        CarrierLabel(5, "8", "2;9;4", "1;5;2"));
    CurrentVersionInfo().INVENTORYINDEXSTRING = "6;3;7";
    CurrentVersionInfo().INVENTORYQUANTITYSTRING = "1;2;3";
    RemoveInvalidSymboldbInfoArrayIndexs(0);
    const QStringList fields = symbol->Label().split(u',');
    EXPECT_EQ(fields[14], "");
    // 9 went with its quantity 5, so "2;9;4" and "1;5;2" become "2;4" and "1;2".
    EXPECT_EQ(fields[18], "2;4");
    EXPECT_EQ(fields[19], "1;2");
    // 6 and 7 went with their quantities 1 and 3, leaving only 3 with quantity 2.
    EXPECT_EQ(CurrentVersionInfo().INVENTORYINDEXSTRING, "3");
    EXPECT_EQ(CurrentVersionInfo().INVENTORYQUANTITYSTRING, "2");
}

} // namespace
