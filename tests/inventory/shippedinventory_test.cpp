// Our starter inventory: generated twice it gives the same bytes, every file reads back whole,
// every item's type matches its category path, ids are unique, prices are paired, the quick
// links point at real items, every power and structured symbol kind has its default items and
// the groups read back; and the count of items per category is listed.
#include "core/settings.h"
#include "datagen/inventorydata.h"
#include "inventory/fieldvalues.h"
#include "inventory/inventoryfiles.h"
#include "inventory/inventorygroups.h"
#include "inventory/inventorylists.h"
#include "inventory/itemeditorrows.h"
#include "inventory/itemtypes.h"
#include "inventory/projectinventory.h"
#include "inventory/symboldefaults.h"
#include "inventorytestutil.h"
#include "support/testsupport.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <set>

using namespace inventorytest;

namespace {

// The source tables are in data/inventory. The symbol files are read from the sibling symbols
// folder through "/../symbols/".
const QString Sources = testsupport::sourcePath(QStringLiteral("data/inventory"));

// One power or structured symbol. Its Kind triple is the key the symbol defaults file is searched
// by, and its Description is what the device test compares with its item.
struct ShippedSymbol
{
    std::array<int32_t, 3> Kind; // sub category, item type, sub item type
    QString Description;         // what a material list shows, such as "Duplex Receptacle 20 A"
};

// Our power and structured symbols.
QVector<ShippedSymbol> ShippedSymbols()
{
    QVector<ShippedSymbol> symbols;
    // The sub category comes from the folder object, and item type and mode come from each symbol.
    // Every symbol in one file therefore shares Kind's first element. A missing key reads as 0
    // through toInt.
    for (const char *file : {"05-floorplan-power.json", "06-floorplan-structured.json"}) {
        const QJsonObject folder =
            QJsonDocument::fromJson(
                ReadBytes(Sources + QStringLiteral("/../symbols/") + QLatin1String(file)))
                .object();
        for (const QJsonValue &symbol : folder.value(QStringLiteral("symbols")).toArray())
            symbols.append({{folder.value(QStringLiteral("sub")).toInt(),
                             symbol[QStringLiteral("itemType")].toInt(),
                             symbol[QStringLiteral("mode")].toInt()},
                            symbol[QStringLiteral("description")].toString()});
    }
    return symbols;
}

// The kinds of our power and structured symbols.
std::set<std::array<int32_t, 3>> ShippedSymbolKinds()
{
    // Several symbols can share a kind. The set keeps one of each, and its size is what the
    // report's DefaultKinds must equal.
    std::set<std::array<int32_t, 3>> kinds;
    for (const ShippedSymbol &symbol : ShippedSymbols())
        kinds.insert(symbol.Kind);
    return kinds;
}

// Maps each file's path, relative to folder and searched through sub folders, to its bytes. QMap
// keeps the paths sorted, so two trees compare key for key.
QMap<QString, QByteArray> Tree(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), ReadBytes(path));
    }
    return files;
}

// The inventory is generated once for the whole suite into a temporary folder. All tests read that
// folder, and s_report is filled by the same run, so the files and the report can be checked
// against each other.
class ShippedInventory : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        const ErrorResult r = GenerateShippedInventory(Sources, s_dir->path(), &s_report);
        ASSERT_TRUE(r.ok()) << qPrintable(r.ErrorText);
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir removes the generated folder.
        delete s_dir;
        s_dir = nullptr;
    }
    // The folder holding the item, list and quick-link files within the generated output. The
    // defaults file and the groups folder are found by their own calls.
    static QString Folder() { return ShippedInventoryFolder(s_dir->path()); }
    static QTemporaryDir *s_dir;
    static InventoryGenerationReport s_report;
};
QTemporaryDir *ShippedInventory::s_dir = nullptr;
InventoryGenerationReport ShippedInventory::s_report;

} // namespace

// A second run into another folder must give the same file names and the same bytes in each file.
// A difference fails with the file's relative path.
TEST_F(ShippedInventory, GeneratedTwiceGivesTheSameBytes)
{
    QTemporaryDir again;
    ASSERT_TRUE(GenerateShippedInventory(Sources, again.path()).ok());
    const QMap<QString, QByteArray> first = Tree(s_dir->path());
    const QMap<QString, QByteArray> second = Tree(again.path());
    EXPECT_EQ(first.keys(), second.keys());
    for (auto it = first.cbegin(); it != first.cend(); ++it)
        EXPECT_TRUE(it.value() == second.value(it.key())) << qPrintable(it.key());
}

// Each item file must hold whole records. Its name without ".kvi", split on '_', is its category
// path: "LABOR.kvi" gives the path LABOR, which the rule maps to type 24. Every record in it must
// carry that type.
TEST_F(ShippedInventory, EveryItemReadsBackWithItsCategoryTypeAnIdAndPrices)
{
    SetInventoryCategoryNames();
    QSet<int32_t> ids;
    QSet<QString> mains;
    int32_t items = 0;
    // The per-file counts are printed as the test runs, as the listing of items per category.
    std::printf("Items by category:\n");
    for (const QString &name :
         QDir(Folder()).entryList({QStringLiteral("*.kvi")}, QDir::Files, QDir::Name)) {
        const QByteArray bytes = ReadBytes(Folder() + u'/' + name);
        ASSERT_EQ(bytes.size() % InventoryRecordSize, 0) << qPrintable(name);
        const QStringList path = name.chopped(4).split(u'_');
        const int32_t type = GetItemTypeForCategoryPath(path);
        ASSERT_NE(type, 0) << qPrintable(name);
        mains.insert(path.at(0));
        const int32_t count = int32_t(bytes.size() / InventoryRecordSize);
        std::printf("  %-45s %3d\n", qPrintable(name), count);
        // The count read from the file must match what the generator reported for it.
        EXPECT_EQ(s_report.ItemsByFile.value(name), count);
        for (int32_t i = 0; i < count; ++i) {
            InventoryRecord r;
            RecordFromBytes(bytes.constData() + i * InventoryRecordSize, r);
            const QString where = name + u' ' + FixedText(r.Name);
            EXPECT_EQ(r.ItemType, type) << qPrintable(where);
            EXPECT_EQ(r.RecordVersion, 1.0f);
            EXPECT_GT(r.RecordId, 0);
            // Record ids must be unique across all files, not only within one.
            EXPECT_FALSE(ids.contains(r.RecordId)) << qPrintable(where);
            ids.insert(r.RecordId);
            EXPECT_FALSE(FixedText(r.Description).isEmpty()) << qPrintable(where);
            float myCost = 0, retail = 0;
            // My cost must be above zero, and the retail price at least as high.
            GetRecordPrices(r, myCost, retail);
            EXPECT_GT(myCost, 0) << qPrintable(where);
            EXPECT_GE(retail, myCost) << qPrintable(where);
            // Labor items are the ones defaults must include. Their names start with "LABOR", as
            // in "LABOR Hour".
            if (path.at(0) == QLatin1String("LABOR")) {
                EXPECT_TRUE(FixedText(r.Name).startsWith(QStringLiteral("LABOR")))
                    << qPrintable(where);
            }
            ++items;
        }
    }
    std::printf("  %d items in %d main categories\n", items, int(mains.size()));
    EXPECT_EQ(items, s_report.Items);
    // Floors on the size, so that a generator writing almost nothing still fails.
    EXPECT_GE(items, 300);
    EXPECT_GE(mains.size(), 20);
}

// The record editor checks measurement and wire-size rows when the user moves on: a shipped
// item opened and saved unchanged must not be refused.
TEST_F(ShippedInventory, EveryCheckedFieldPassesTheRecordEditorsCheck)
{
    int32_t checked = 0;
    for (const QString &name :
         QDir(Folder()).entryList({QStringLiteral("*.kvi")}, QDir::Files, QDir::Name)) {
        const QByteArray bytes = ReadBytes(Folder() + u'/' + name);
        for (qsizetype i = 0; i < bytes.size() / InventoryRecordSize; ++i) {
            InventoryRecord r;
            RecordFromBytes(bytes.constData() + i * InventoryRecordSize, r);
            // Each row of the editor for the record's type is checked against the text it would
            // show. Blank texts are checked too.
            for (const EditorRow &row : ItemEditorRows(r.ItemType)) {
                if (row.CheckCode != u"3" && row.CheckCode != u"4")
                    continue;
                const QString text = ReadItemText(r, row.Field);
                EXPECT_TRUE(ItemTextPassesCheck(row.CheckCode, text)) << qPrintable(
                    name + u' ' + FixedText(r.Name) + u' ' + row.Caption + u' ' + text);
                checked += text.trimmed().isEmpty() ? 0 : 1;
            }
        }
    }
    // Only non-blank texts count here, so the test cannot pass by finding nothing to check.
    EXPECT_GT(checked, 100);
}

TEST_F(ShippedInventory, ListsNamesAndQuickLinksAreWholeAndPointAtItems)
{
    // Sub-category names list the folder's item files.
    const QStringList kvc = QDir(Folder()).entryList({QStringLiteral("*.kvc")}, QDir::Files);
    EXPECT_FALSE(kvc.isEmpty());
    for (const QString &name : kvc) {
        const QByteArray bytes = ReadBytes(Folder() + u'/' + name);
        ASSERT_EQ(bytes.size() % CategoryNameWidth, 0);
        for (int i = 0; i < bytes.size(); i += CategoryNameWidth) {
            const QString sub = FixedText(bytes.constData() + i, CategoryNameWidth);
            const QString child = name.chopped(4) + u'_' + sub.toUpper();
            // The Inventory Manager shows only names that pass the name check.
            EXPECT_EQ(CheckInventoryName(sub), InventoryNameFault::None) << qPrintable(sub);
            EXPECT_TRUE(QFile::exists(Folder() + u'/' + child + QStringLiteral(".kvi")) ||
                        QFile::exists(Folder() + u'/' + child + QStringLiteral(".kvc")))
                << qPrintable(child);
        }
    }
    // Selection lists at their widths, holding the values used.
    const QStringList kvl = QDir(Folder()).entryList({QStringLiteral("*.kvl")}, QDir::Files);
    EXPECT_GE(kvl.size(), 20);
    for (const QString &name : kvl) {
        // A list's record width comes from its name, and the file must be a whole number of
        // records of that width.
        const int32_t width = GetSelectionListWidth(GetSelectionListName(name));
        ASSERT_GT(width, 0) << qPrintable(name);
        EXPECT_EQ(ReadBytes(Folder() + u'/' + name).size() % width, 0) << qPrintable(name);
    }
    const QByteArray makers = ReadBytes(Folder() + QStringLiteral("/RECEPTACLES_Manufacturer.kvl"));
    EXPECT_TRUE(makers.contains("Brightline Electric"));
    EXPECT_TRUE(
        ReadBytes(Folder() + QStringLiteral("/WIRE_Conductor Material.kvl")).contains("Copper"));

    // Quick links: some dividers, every other link names an existing item.
    const QByteArray links = ReadBytes(Folder() + QStringLiteral("/QuickLink.dat"));
    // The number of link records must equal the count the generator reported.
    ASSERT_EQ(links.size() % QuickLinkRecordSize, 0);
    ASSERT_EQ(links.size() / QuickLinkRecordSize, s_report.Links);
    int dividers = 0;
    for (int i = 0; i < links.size(); i += QuickLinkRecordSize) {
        QuickLinkRecord link;
        // A quick-link record is copied raw from the file bytes.
        std::memcpy(static_cast<void *>(&link), links.constData() + i, QuickLinkRecordSize);
        if (link.IsDivider()) {
            ++dividers;
            continue;
        }
        const QByteArray items = ReadBytes(Folder() + u'/' + link.Target());
        // A link's record number counts from 1 and must not pass the record count of the file it
        // targets.
        ASSERT_GE(link.LinkRecordNumber, 1) << qPrintable(link.Text());
        ASSERT_LE(link.LinkRecordNumber, items.size() / InventoryRecordSize)
            << qPrintable(link.Text());
    }
    EXPECT_GE(dividers, 1);
}

TEST_F(ShippedInventory, EverySymbolKindBringsItsItemsAndEveryGroupReads)
{
    // Every item named by a default record or a group is an item of its table, unchanged.
    const auto fromItsTable = [](const ProjectItem &item) {
        const QByteArray table = ReadBytes(Folder() + u'/' + FixedText(item.DataFileName));
        for (int i = 0; i < table.size(); i += InventoryRecordSize) {
            InventoryRecord r;
            RecordFromBytes(table.constData() + i, r);
            if (r.RecordId == item.RecordId)
                return ProjectItemsEqual(RecordToProjectItem(r, QString()), item);
        }
        return false;
    };
    QFile defaults(ShippedSymbolDefaultFile(s_dir->path()));
    ASSERT_TRUE(defaults.open(QIODevice::ReadOnly));
    // The file size must be exactly the reported number of default records times the record size.
    ASSERT_EQ(defaults.size(), qint64(s_report.DefaultRecords) * SymbolDefaultRecordSize);
    const std::set<std::array<int32_t, 3>> kinds = ShippedSymbolKinds();
    EXPECT_GE(kinds.size(), 60);
    EXPECT_EQ(size_t(s_report.DefaultKinds), kinds.size());
    // For each kind, a search from record 1 finds its main record. A second search from the record
    // after it must find nothing, so each kind has one main record.
    for (const auto &[s, t, u] : kinds) {
        const QString kind = QStringLiteral("kind %1 %2 %3").arg(s).arg(t).arg(u);
        const int32_t main = FindSymbolDefaultRecord(&defaults, s, t, u, 0, 1);
        ASSERT_GT(main, 0) << qPrintable(kind);
        EXPECT_EQ(FindSymbolDefaultRecord(&defaults, s, t, u, 0, main + 1), 0) << qPrintable(kind);
        SymbolDefaultHead head;
        ProjectItem item;
        ASSERT_EQ(ReadSymbolDefaultRecord(&defaults, main, head, item), 0);
        EXPECT_TRUE(IsValidProjectItem(item) && fromItsTable(item)) << qPrintable(kind);
        QString records, quantities;
        // The kind's records and quantities come back as ';' lists that match by position.
        ASSERT_EQ(FindDefaultInventoryRecords(&defaults, s, t, u, records, quantities), 0);
        const QStringList numbers = records.split(u';', Qt::SkipEmptyParts);
        ASSERT_FALSE(numbers.isEmpty()) << qPrintable(kind);
        bool labour = false;
        for (int k = 0; k < numbers.size(); ++k) {
            ASSERT_EQ(ReadSymbolDefaultRecord(&defaults, numbers[k].toInt(), head, item), 0);
            EXPECT_TRUE(IsValidProjectItem(item) && fromItsTable(item)) << qPrintable(kind);
            // value(k) gives an empty text when quantities is shorter than records. That reads as
            // 0 and fails the check.
            EXPECT_GE(quantities.split(u';').value(k).toInt(), 1) << qPrintable(kind);
            labour |= FixedText(item.DataFileName) == QLatin1String("LABOR.kvi");
        }
        // Each kind must include at least one item from LABOR.kvi.
        EXPECT_TRUE(labour) << qPrintable(kind) << " has no labour";
    }

    // Points Settings().InventoryGroupsFolder at the generated groups folder while the group
    // checks below run.
    testsupport::ScopedOverride<QString> folder{Settings().InventoryGroupsFolder,
                                                ShippedInventoryGroupsFolder(s_dir->path())};
    ASSERT_GE(s_report.Groups.size(), 12);
    // The first listed entry is dropped. The rest must be the reported groups, in any order, since
    // both lists are sorted.
    QStringList listed = ListInventoryGroups(QString(), false, 0).mid(1);
    QStringList expected = s_report.Groups;
    listed.sort();
    expected.sort();
    EXPECT_EQ(listed, expected);
    QStringList withoutMain;
    // Each group file holds at least three items. The main item is items[1] and may have no file
    // name. Every item from index 2 on must be a table item with a quantity of at least 1.
    for (const QString &name : s_report.Groups) {
        QVector<ProjectItem> items;
        ASSERT_TRUE(ReadInventoryGroupFile(InventoryGroupPath(name), items).ok())
            << qPrintable(name);
        ASSERT_GE(items.size(), 3) << qPrintable(name);
        if (FixedText(items[1].DataFileName).isEmpty())
            withoutMain << name;
        else
            EXPECT_TRUE(fromItsTable(items[1])) << qPrintable(name);
        for (qsizetype k = 2; k < items.size(); ++k)
            EXPECT_TRUE(fromItsTable(items[k]) && items[k].Quantity >= 1) << qPrintable(name);
    }
    // Exactly two groups have no main item. The listing called with "DONOTSHOWMAININVENTORY" and
    // true must give those two, in report order, after its first entry.
    EXPECT_EQ(withoutMain.size(), 2);
    EXPECT_EQ(ListInventoryGroups(QStringLiteral("DONOTSHOWMAININVENTORY"), true, 0).mid(1),
              withoutMain);
    // The "Receptacles" listing gives its first entry plus five groups.
    EXPECT_EQ(ListInventoryGroups(QStringLiteral("Receptacles"), false, 0).size(), 1 + 5);
}

// A placed symbol is priced by its kind's main item: a symbol that names a rating or a device
// of its own brings an item that is that device, not the first one of its item type.
TEST_F(ShippedInventory, EverySymbolBringsTheDeviceItsDescriptionNames)
{
    QFile defaults(ShippedSymbolDefaultFile(s_dir->path()));
    ASSERT_TRUE(defaults.open(QIODevice::ReadOnly));
    // A word of the symbol's description and what the main item's description then says.
    const std::pair<const char *, const char *> devices[] = {
        {"GFCI", "GFCI"},
        {"USB", "USB"},
        {"Weatherproof", "Weather"},
        {"Switched", "Switched"},
        {"Quad", "Quad"},
        {"Floor", "Floor"},
        {"Subpanel", "Subpanel"},
        {"Range", "Range"},
        {"Dryer", "Dryer"},
        {"EV Charger", "EV Charging"},
        {"Single Pole", "Single Pole"},
        {"Three-Way", "Three Way"},
        {"Four-Way", "Four Way"},
        {"Dimmer", "Dimmer"},
        {"Timer", "Timer"},
        {"Speed Control", "Speed Control"},
        {"Low Voltage Switch", "Low Voltage Switch"},
        {"Occupancy", "Occupancy"},
        {"Pendant", "Pendant"},
        {"Fluorescent", "Fluorescent"},
        {"LED Strip", "LED Strip"},
    };
    // Ratings and sizes: "20 A", "600 W", "6 In", "4 Ft".
    static const QRegularExpression rating(QStringLiteral("\\b\\d+(\\.\\d+)? (A|W|In|Ft)\\b"));
    // Each symbol's main item must contain every rating in the symbol's description and the device
    // word for each listed word the description holds. "Duplex Receptacle 20 A" requires "20 A". A
    // description with "Three-Way" requires "Three Way".
    int checked = 0;
    for (const ShippedSymbol &symbol : ShippedSymbols()) {
        const auto &[s, t, u] = symbol.Kind;
        const int32_t main = FindSymbolDefaultRecord(&defaults, s, t, u, 0, 1);
        ASSERT_GT(main, 0) << qPrintable(symbol.Description);
        SymbolDefaultHead head;
        ProjectItem item;
        ASSERT_EQ(ReadSymbolDefaultRecord(&defaults, main, head, item), 0);
        const QString brought = FixedText(item.Description);
        QStringList named;
        // The word boundaries keep a number inside a longer word from matching. Only A, W, In and
        // Ft count as units, so a voltage is not checked.
        for (auto it = rating.globalMatch(symbol.Description); it.hasNext();)
            named << it.next().captured();
        for (const auto &[word, device] : devices)
            if (symbol.Description.contains(QLatin1String(word)))
                named << QLatin1String(device);
        for (const QString &text : named)
            EXPECT_TRUE(brought.contains(text))
                << qPrintable(symbol.Description) << " brings \"" << qPrintable(brought)
                << "\", which does not say " << qPrintable(text);
        // Only symbols that name something count. At least 30 must do so, or the test would pass
        // on descriptions that name nothing.
        checked += named.isEmpty() ? 0 : 1;
    }
    // The receptacles, switches and lights that name a rating or a device are among them.
    EXPECT_GE(checked, 30);
}

// Makers' trademarks stay out of what we ship: our own words name the items.
TEST_F(ShippedInventory, NoTrademarkNamesAnItem)
{
    // The listed words match case-insensitively and as whole words. Every source file under data
    // is read as UTF-8.
    static const QRegularExpression trademarks(
        QStringLiteral("\\b(Decora|Wire[- ]Nut|Tapcon|Polaris|Tek Screw|Romex|Wago)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    QDirIterator sources(testsupport::sourcePath(QStringLiteral("data")), QDir::Files,
                         QDirIterator::Subdirectories);
    int files = 0;
    while (sources.hasNext()) {
        const QString path = sources.next();
        const QString text = QString::fromUtf8(ReadBytes(path));
        const QRegularExpressionMatch found = trademarks.match(text);
        EXPECT_FALSE(found.hasMatch())
            << qPrintable(path) << ": \"" << qPrintable(found.captured()) << "\"";
        ++files;
    }
    // More than 20 files, so a wrong source path cannot pass by scanning nothing.
    EXPECT_GT(files, 20);
    // The generated inventory too, as the program reads it.
    for (const auto &[name, bytes] : Tree(s_dir->path()).asKeyValueRange())
        EXPECT_FALSE(trademarks.match(QString::fromLatin1(bytes)).hasMatch()) << qPrintable(name);
}

// Every main category an electrician prices equipment from has items to choose.
TEST_F(ShippedInventory, EquipmentCategoriesHaveItems)
{
    // Each name goes through CategoryPathFileName, the same naming the report's ItemsByFile uses,
    // so a category that produced no item file reads as 0.
    SetInventoryCategoryNames();
    for (const char *category : {"Generators", "Battery Backups (UPS)", "Motors", "Motor Starters",
                                 "Relays", "Pumps", "Meters"}) {
        const QString file =
            CategoryPathFileName({QLatin1String(category)}, QStringLiteral(".kvi"));
        EXPECT_GT(s_report.ItemsByFile.value(file), 0) << category;
    }
}

TEST_F(ShippedInventory, BadTablesAreRefusedWithTheirLine)
{
    // A table to write, the text the error must contain, and the "file:line:" it must start with.
    struct Case
    {
        const char *file, *table, *message, *line;
    };
    const Case cases[] = {
        {"items.txt", "[Gadgets]\nName | My Cost\nx | 1\n", "no main category", "items.txt:1:"},
        {"items.txt", "[Labor]\nName | Color\nx | Red\n", "is no field", "items.txt:2:"},
        {"items.txt", "[Labor]\nName | My Cost\nx | cheap\n", "is not a number", "items.txt:3:"},
        {"items.txt", "[Labor]\nName | My Cost\nx\n", "columns", "items.txt:3:"},
        {"items.txt",
         "[Labor]\nName | My Cost\n"
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx | 1\n",
         "longer than 40", "items.txt:3:"},
        {"defaults.txt", "[Power 2 1]\nmain | Labor | LABOR Other\n", "no item", "defaults.txt:2:"},
        {"defaults.txt", "[Lighting 2 1]\nmain | Labor | LABOR Hour\n", "a kind is",
         "defaults.txt:1:"},
        {"defaults.txt", "[Power 2 1]\nmain | Labor | LABOR Hour\nmain | Labor | LABOR Hour\n",
         "a second main item", "defaults.txt:3:"},
        {"defaults.txt", "[Power 2 1]\n0 | Labor | LABOR Hour\n", "neither main nor",
         "defaults.txt:2:"},
        {"defaults.txt", "1 | Labor | LABOR Hour\n", "before any", "defaults.txt:1:"},
        {"groups.txt", "[../Outside]\n1 | Labor | LABOR Hour\n", "cannot", "groups.txt:1:"},
        {"groups.txt", "[Twice]\n1 | Labor | LABOR Hour\n1 | Labor | LABOR Hour\n", "listed twice",
         "groups.txt:3:"},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        // Every case starts from an items table holding one Labor item. When the case's file is
        // items.txt, the bad table replaces it.
        WriteBytes(dir.path() + QStringLiteral("/items.txt"),
                   "[Labor]\nName | My Cost\nLABOR Hour | 50\n");
        WriteBytes(dir.path() + u'/' + QLatin1String(c.file), c.table);
        // Output goes into "out" inside the same temporary folder, which is removed with the
        // folder after each case.
        const ErrorResult r =
            GenerateShippedInventory(dir.path(), dir.path() + QStringLiteral("/out"));
        EXPECT_FALSE(r.ok()) << c.table;
        EXPECT_TRUE(r.ErrorText.contains(QString::fromLatin1(c.message)))
            << qPrintable(r.ErrorText);
        EXPECT_TRUE(r.ErrorText.startsWith(QString::fromLatin1(c.line))) << qPrintable(r.ErrorText);
    }
}
