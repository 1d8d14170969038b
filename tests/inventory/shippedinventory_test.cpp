// Our starter inventory: generated twice it gives the same bytes, every file reads back whole,
// every item's type matches its category path, ids are unique, prices are paired, the quick
// links point at real items; and the count of items per category is listed.
#include "datagen/inventorydata.h"
#include "inventory/fieldvalues.h"
#include "inventory/inventoryfiles.h"
#include "inventory/inventorylists.h"
#include "inventory/itemtypes.h"
#include "inventorytestutil.h"
#include "support/testsupport.h"

#include <QDirIterator>
#include <QSet>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

using namespace inventorytest;

namespace {

const QString Sources = testsupport::sourcePath(QStringLiteral("data/inventory"));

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
        delete s_dir;
        s_dir = nullptr;
    }
    static QString Folder() { return ShippedInventoryFolder(s_dir->path()); }
    static QTemporaryDir *s_dir;
    static InventoryGenerationReport s_report;
};
QTemporaryDir *ShippedInventory::s_dir = nullptr;
InventoryGenerationReport ShippedInventory::s_report;

} // namespace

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

TEST_F(ShippedInventory, EveryItemReadsBackWithItsCategoryTypeAnIdAndPrices)
{
    SetInventoryCategoryNames();
    QSet<int32_t> ids;
    QSet<QString> mains;
    int32_t items = 0;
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
        EXPECT_EQ(s_report.ItemsByFile.value(name), count);
        for (int32_t i = 0; i < count; ++i) {
            InventoryRecord r;
            RecordFromBytes(bytes.constData() + i * InventoryRecordSize, r);
            const QString where = name + u' ' + FixedText(r.Name);
            EXPECT_EQ(r.ItemType, type) << qPrintable(where);
            EXPECT_EQ(r.RecordVersion, 1.0f);
            EXPECT_GT(r.RecordId, 0);
            EXPECT_FALSE(ids.contains(r.RecordId)) << qPrintable(where);
            ids.insert(r.RecordId);
            EXPECT_FALSE(FixedText(r.Description).isEmpty()) << qPrintable(where);
            float myCost = 0, retail = 0;
            GetRecordPrices(r, myCost, retail);
            EXPECT_GT(myCost, 0) << qPrintable(where);
            EXPECT_GE(retail, myCost) << qPrintable(where);
            if (path.at(0) == QLatin1String("LABOR")) {
                EXPECT_TRUE(FixedText(r.Name).startsWith(QStringLiteral("LABOR")))
                    << qPrintable(where);
            }
            ++items;
        }
    }
    std::printf("  %d items in %d main categories\n", items, int(mains.size()));
    EXPECT_EQ(items, s_report.Items);
    EXPECT_GE(items, 300);
    EXPECT_GE(mains.size(), 20);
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
            EXPECT_TRUE(QFile::exists(Folder() + u'/' + child + QStringLiteral(".kvi")) ||
                        QFile::exists(Folder() + u'/' + child + QStringLiteral(".kvc")))
                << qPrintable(child);
        }
    }
    // Selection lists at their widths, holding the values used.
    const QStringList kvl = QDir(Folder()).entryList({QStringLiteral("*.kvl")}, QDir::Files);
    EXPECT_GE(kvl.size(), 20);
    for (const QString &name : kvl) {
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
    ASSERT_EQ(links.size() % QuickLinkRecordSize, 0);
    ASSERT_EQ(links.size() / QuickLinkRecordSize, s_report.Links);
    int dividers = 0;
    for (int i = 0; i < links.size(); i += QuickLinkRecordSize) {
        QuickLinkRecord link;
        std::memcpy(static_cast<void *>(&link), links.constData() + i, QuickLinkRecordSize);
        if (link.IsDivider()) {
            ++dividers;
            continue;
        }
        const QByteArray items = ReadBytes(Folder() + u'/' + link.Target());
        ASSERT_GE(link.LinkRecordNumber, 1) << qPrintable(link.Text());
        ASSERT_LE(link.LinkRecordNumber, items.size() / InventoryRecordSize)
            << qPrintable(link.Text());
    }
    EXPECT_GE(dividers, 1);
}

TEST_F(ShippedInventory, BadTablesAreRefusedWithTheirLine)
{
    struct Case
    {
        const char *table, *message, *line;
    };
    const Case cases[] = {
        {"[Gadgets]\nName | My Cost\nx | 1\n", "no main category", "items.txt:1:"},
        {"[Labor]\nName | Color\nx | Red\n", "is no field", "items.txt:2:"},
        {"[Labor]\nName | My Cost\nx | cheap\n", "is not a number", "items.txt:3:"},
        {"[Labor]\nName | My Cost\nx\n", "columns", "items.txt:3:"},
        {"[Labor]\nName | My Cost\n"
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx | 1\n",
         "longer than 40", "items.txt:3:"},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        WriteBytes(dir.path() + QStringLiteral("/items.txt"), c.table);
        const ErrorResult r =
            GenerateShippedInventory(dir.path(), dir.path() + QStringLiteral("/out"));
        EXPECT_FALSE(r.ok()) << c.table;
        EXPECT_TRUE(r.ErrorText.contains(QString::fromLatin1(c.message)))
            << qPrintable(r.ErrorText);
        EXPECT_TRUE(r.ErrorText.startsWith(QString::fromLatin1(c.line))) << qPrintable(r.ErrorText);
    }
}
