// Counting a plan into report lines, as a table of small plans: which figures count, how
// quantities add up, which items share a line, and the order the lines come in.
#include "core/versionrecord.h"
#include "document/categorylayers.h"
#include "document/propertystore.h"
#include "document/versioninfo.h"
#include "inventory/fieldvalues.h"
#include "inventory/projectinventory.h"
#include "platform/engine/figure.h"
#include "reports/reportlines.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t ReceptacleType = 36, LaborType = 24;

// Builds an inventory item with its name in field 1, my cost in field 14 and retail in field 15.
// Only a ReceptacleType item also gets a maker (field 2), a model (field 3) and a type (field 5),
// as the second test reads back.
ProjectItem Item(int32_t type, const QString &name, const QString &maker, float myCost,
                 float retail, int32_t id)
{
    ProjectItem item;
    ClearProjectItem(item);
    item.ItemType = type;
    item.RecordVersion = 1;
    item.RecordId = id;
    SetInventoryFieldValue(item, type, 1, name);
    if (type == ReceptacleType) {
        SetInventoryFieldValue(item, type, 2, maker);
        SetInventoryFieldValue(item, type, 3, QStringLiteral("M-1"));
        SetInventoryFieldValue(item, type, 5, QStringLiteral("Duplex"));
    }
    SetInventoryFieldValue(item, type, 14, myCost);
    SetInventoryFieldValue(item, type, 15, retail);
    SetFixedText(item.Description, name + QString::number(id)); // distinct project items
    return item;
}

// A figure of a plan: the layer, whether it is a symbol (else a line), its kind code and its
// fields 15, 19 and 20.
struct Figure
{
    const char *layer;
    bool symbol;
    int32_t kind;
    // Field 15 holds one project item index. Fields 19 and 20 are semicolon lists paired by
    // position, so items "3;1" with quantities "3;1" add three of item 3 and one of item 1.
    const char *main, *items, *quantities;
};

struct Case
{
    const char *what;
    std::vector<Figure> figures;
    // The project-level item and quantity lists go into the current version info and are paired by
    // position like a figure's fields 19 and 20.
    const char *projectItems, *projectQuantities;
    // False sets sub-category 4 of category 1 to "0"; the first case expects its POWER figure then
    // to add nothing.
    bool powerShown;
    std::vector<std::pair<QString, int32_t>> lines; // name and quantity, in order
};

class ReportLines : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Cleared first because the cases rely on inventory index n being the item appended with
        // id n, so index 1 is the first item below.
        ClearProjectInventory();
        // 1 and 2 share every shown text and cost, 3 and 4 differ only by "Various", 5 only by
        // the letter case of its name; 6 has no texts and no costs.
        AppendProjectItem(Item(ReceptacleType, "Duplex 15A", "Brightline", 1, 2, 1));
        AppendProjectItem(Item(ReceptacleType, "Duplex 15A", "Brightline", 1, 2, 2));
        AppendProjectItem(Item(ReceptacleType, "Box", "Various", 0.5f, 1, 3));
        AppendProjectItem(Item(ReceptacleType, "Box", "", 0.5f, 1, 4));
        AppendProjectItem(Item(ReceptacleType, "duplex 15a", "Brightline", 1, 2, 5));
        AppendProjectItem(Item(LaborType, "", "", 0, 0, 6));
        AppendProjectItem(Item(LaborType, "LABOR Install", "", 18, 45, 7));
    }
    // SetUp and Build write to shared inventory and version state, so both are reset here for the
    // next test.
    void TearDown() override
    {
        ClearProjectInventory();
        CurrentVersionInfo() = m_version;
    }

    static void Build(engine::Document &doc, const Case &c)
    {
        CreateStandardLayers(doc);
        // Each sub-category 1 to 5 of category 1 gets property "1" set to "1", except sub-category
        // 4, which gets "0" when powerShown is false.
        for (int32_t sub = 1; sub <= 5; ++sub)
            SetXpropValue(CreatePropertyObject(doc, GetSubCategoryPropertiesId(1, sub)),
                          QStringLiteral("1"),
                          sub == 4 && !c.powerShown ? QStringLiteral("0") : QStringLiteral("1"));
        for (const Figure &f : c.figures) {
            auto figure = engine::CreateFigure(f.symbol ? engine::ObjectKind::Insert
                                                        : engine::ObjectKind::Line);
            // The label is 20 comma-joined fields, so index n holds field n+1: the kind goes to
            // field 3 and the three lists to fields 15, 19 and 20. A Figure's texts therefore must
            // hold no comma.
            QStringList fields(20, QString());
            fields[0] = QStringLiteral("1");
            fields[1] = QStringLiteral("4");
            fields[2] = QString::number(f.kind);
            fields[14] = QString::fromLatin1(f.main);
            fields[18] = QString::fromLatin1(f.items);
            fields[19] = QString::fromLatin1(f.quantities);
            figure->setLabel(fields.join(u','));
            figure->setLayerName(QString::fromLatin1(f.layer));
            doc.AddFigure(std::move(figure));
        }
        // This writes into the global version info, which TearDown restores from m_version.
        CurrentVersionInfo().INVENTORYINDEXSTRING = QString::fromLatin1(c.projectItems);
        CurrentVersionInfo().INVENTORYQUANTITYSTRING = QString::fromLatin1(c.projectQuantities);
    }

    // Copied when the fixture is built, before any case writes the inventory strings.
    VersionInfo m_version = CurrentVersionInfo();
};

} // namespace

TEST_F(ReportLines, CountingPlans)
{
    // In the fourth case the last figure counts first, and its item 4 opens a Box line with 3. The
    // first figure's main item 7 then adds LABOR Install. Its item 3 joins the Box line, because
    // "Various" counts as no maker, making 6, and item 1 adds Duplex 15A.
    const Case cases[] = {
        {"plumbing symbol, switched-off power",
         {{"PLUMBING", true, 3, "1", "", ""}, {"POWER", true, 3, "1", "", ""}},
         "",
         "",
         false,
         {}},
        {"drawn line, Smart Block, graphic object",
         {{"POWER", false, 3, "1", "", ""},
          {"POWER", true, 10101, "1", "", ""},
          {"POWER", true, 10201, "1", "", ""},
          {"POWER", true, -2, "1", "", ""}},
         "",
         "",
         true,
         {}},
        {"two references, two equal items",
         {{"POWER", true, 3, "1", "", ""}, {"POWER", true, 3, "2", "", ""}},
         "",
         "",
         true,
         {{"Duplex 15A", 2}}},
        {"3 x 2 additional items, Various as none, last figure first",
         {{"POWER", true, 3, "7", "3;1", "3;1"}, {"STRUCTURED", true, 2, "", "4", "3"}},
         "",
         "",
         true,
         {{"Box", 6}, {"LABOR Install", 1}, {"Duplex 15A", 1}}},
        {"letter case apart, empty item kept",
         {{"POWER", true, 3, "5", "6", "2"}, {"POWER", true, 3, "1", "", ""}},
         "",
         "",
         true,
         {{"Duplex 15A", 1}, {"duplex 15a", 1}, {"", 2}}},
        {"project-level items last, equal ones join",
         {{"POWER", true, 3, "1", "", ""}},
         "7;2;99;0",
         "4;1;5;5",
         true,
         {{"Duplex 15A", 2}, {"LABOR Install", 4}}},
        {"out of range and short quantity lists",
         {{"POWER", true, 3, "99", "3;7;0", "2"}, {"APPLIANCES", true, 1, "-1", "7", "x"}},
         "",
         "",
         true,
         {{"LABOR Install", 0}, {"Box", 2}}},
        {"halves of quantities to even",
         {{"POWER", true, 3, "", "7", "2.5"}},
         "",
         "",
         true,
         {{"LABOR Install", 2}}},
        {"an empty entry is skipped together with its quantity",
         {{"POWER", true, 3, "", "7;;3", "1;9;2"}, {"POWER", true, 3, "", ";7", ";4"}},
         "",
         "",
         true,
         {{"LABOR Install", 5}, {"Box", 2}}},
        {"empty entries in the project-level list",
         {},
         ";7; ;3",
         ";4;9;2",
         true,
         {{"LABOR Install", 4}, {"Box", 2}}},
    };
    for (const Case &c : cases) {
        engine::Document doc;
        Build(doc, c);
        // The list is seeded with a stale line of quantity 9. The checks below expect counting to
        // start over, leaving index 0 at quantity 0 and only the case's lines after it.
        ReportLineList lines = {ReportLine{QStringLiteral("stale"), {}, {}, {}, 1, 1, 9}};
        // In the seventh case the APPLIANCES figure counts first: main -1 is skipped, and item 7
        // with the unreadable "x" still opens LABOR Install at 0. Then main 99 and item 0 are
        // skipped, item 3 takes the only quantity, 2, and LABOR Install stays at 0. In the ninth
        // case an empty entry takes its quantity with it, so 9 is never counted.
        CountProjectInventory(doc, lines);
        // Stops this case before lines[0] is read from an empty list.
        ASSERT_GE(lines.size(), 1u) << c.what;
        EXPECT_EQ(lines[0].Quantity, 0) << c.what;
        std::vector<std::pair<QString, int32_t>> got;
        // Index 0 is skipped because each case lists only the lines from index 1 on.
        for (size_t n = 1; n < lines.size(); ++n)
            got.emplace_back(lines[n].Name, lines[n].Quantity);
        EXPECT_EQ(got, c.lines) << c.what;
    }
}

TEST_F(ReportLines, LinesCarryTheItemsTextsAndCurrentCosts)
{
    // One default line stands at index 0 as the placeholder, so added lines start at index 1.
    ReportLineList lines(1);
    EXPECT_EQ(FindReportLine(lines, ProjectInventory()[6]), -1); // never the placeholder
    EXPECT_EQ(AddReportLine(lines, ProjectInventory()[3]), 1);
    // Item 4 differs from item 3 only by an empty maker where item 3 has "Various", so both find
    // the same line.
    EXPECT_EQ(FindReportLine(lines, ProjectInventory()[4]), 1);
    // "Various" is kept on the line as no maker.
    EXPECT_EQ(lines[1].Manufacturer, QString());
    EXPECT_EQ(lines[1].Model, QStringLiteral("M-1"));
    EXPECT_EQ(lines[1].Type, QStringLiteral("Duplex"));
    EXPECT_EQ(lines[1].MyCost, 0.5f);
    EXPECT_EQ(lines[1].RetailCost, 1.0f);
    // A new line starts at 0; only counting adds quantities.
    EXPECT_EQ(lines[1].Quantity, 0);
    // Item 1 was never added, so it finds no line.
    EXPECT_EQ(FindReportLine(lines, ProjectInventory()[1]), -1);
}
