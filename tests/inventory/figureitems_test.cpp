// Inventory items on figures: the main item, the additional items with their quantities, the
// gatherers over mixed selections, the 40-item count and the category texts.
#include "canvas/figurerecords.h"
#include "core/textroutines.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "inventory/figureitems.h"
#include "inventory/inventorygroups.h"
#include "inventory/labelfields.h"
#include "inventory/projectinventory.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/selection.h"
#include "platform/helper/delimitedfieldview.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// The name of the selection that Figures fills and that every call under test reads.
const QString Working = QStringLiteral("0");

// A power symbol's Label with the inventory fields 15, 16, 19 and 20.
QString SymbolLabel(const QString &main, const QString &category, const QString &items = {},
                    const QString &quantities = {})
{
    // Label fields are numbered from 1, so f[14] is field 15 (main item), f[15] is field 16
    // (category), f[18] is field 19 (additional item numbers) and f[19] is field 20 (their
    // quantities). The last two are ';'-separated lists paired by position.
    QStringList f(20);
    f[0] = QStringLiteral("1");
    f[1] = QStringLiteral("4");
    f[2] = QStringLiteral("40");
    f[14] = main;
    f[15] = category;
    f[18] = items;
    f[19] = quantities;
    return f.join(QLatin1Char(','));
}

ProjectItem Item(int32_t type)
{
    ProjectItem item;
    item.ItemType = type;
    return item;
}

class FigureItems : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CurrentProject().Reset();
        // Items 1 to 50, told apart by their item type.
        ProjectInventory().resize(1);
        for (int32_t i = 1; i <= 50; ++i)
            AppendProjectItem(Item(i));
    }
    void TearDown() override
    {
        CurrentProject().Reset();
        ClearProjectInventory();
    }
    // Figures with these Labels, all of them in the working selection.
    std::vector<engine::Figure *> Figures(const std::vector<QString> &labels)
    {
        engine::Document &doc = ProjectDocument();
        engine::Selection *s = doc.Selections().Add(Working);
        // Each call empties the working selection first. Figures made by earlier calls stay in the
        // document but are no longer selected, so each case sees only its own figures.
        s->RemoveAll();
        std::vector<engine::Figure *> out;
        for (const QString &label : labels) {
            auto f = doc.CreateFigure(int(engine::ObjectKind::Insert));
            f->setLabel(label);
            out.push_back(doc.AddFigure(std::move(f)));
            s->AddItem(out.back());
        }
        return out;
    }
    static QString Field(const engine::Figure *f, int32_t n)
    {
        // Reads field n of the figure's Label, counting from 1, with ',' as delimiter.
        return GetDelimitedField(f->Label(), n, QStringLiteral(","));
    }
};

TEST_F(FigureItems, MainItemSetAndCleared)
{
    const auto figures = Figures({SymbolLabel("", "RECEPTACLES"), SymbolLabel("3", "RECEPTACLES")});
    // Both figures are counted as changed, including the one that already named item 3. Its field
    // 15 is overwritten with 5.
    EXPECT_EQ(SetMainInventoryItem(5, Working), 2);
    for (const engine::Figure *f : figures)
        EXPECT_EQ(Field(f, 15), QStringLiteral("5"));
    EXPECT_EQ(GetSelectionMainInventoryIndex(Working), 5);
    EXPECT_EQ(ClearMainInventoryItem(Working), 2);
    for (const engine::Figure *f : figures)
        EXPECT_EQ(Field(f, 15), QString());
    EXPECT_EQ(GetSelectionMainInventoryIndex(Working), 0);
    // Other fields stay as they were.
    EXPECT_EQ(Field(figures[0], 16), QStringLiteral("RECEPTACLES"));
    // A selection name that does not exist changes nothing and counts 0.
    EXPECT_EQ(SetMainInventoryItem(5, QStringLiteral("no such selection")), 0);
}

TEST_F(FigureItems, AdditionalItemsOnOneFigure)
{
    struct Case
    {
        const char *what;
        QString items, quantities;
        std::function<int32_t()> change;
        QString expectedItems, expectedQuantities;
        int32_t expectedCount;
    };
    const std::vector<Case> cases = {
        {"first item", "", "", [] { return AddAdditionalInventoryItem(7, 1, Working); }, "7", "1",
         1},
        {"the same item again adds to it", "7", "1",
         [] { return AddAdditionalInventoryItem(7, 1, Working); }, "7", "2", 1},
        {"a new item goes last", "7;4", "2;1",
         [] { return AddAdditionalInventoryItem(9, 3, Working); }, "7;4;9", "2;1;3", 1},
        {"remove one", "7;4;9", "2;1;3", [] { return RemoveAdditionalInventoryItem(4, Working); },
         "7;9", "2;3", 1},
        {"remove one the figure lacks", "7;9", "2;3",
         [] { return RemoveAdditionalInventoryItem(4, Working); }, "7;9", "2;3", 0},
        {"remove all", "7;4;9", "2;1;3", [] { return RemoveAdditionalInventoryItem(-2, Working); },
         "", "", 1},
        {"set a quantity", "7;9", "2;3", [] { return SetAdditionalItemQuantity(9, 5, Working); },
         "7;9", "2;5", 1},
        {"set the quantity of an absent item", "7;9", "2;3",
         [] { return SetAdditionalItemQuantity(8, 5, Working); }, "7;9", "2;3", 1},
        // A quantity list shorter than its items is completed, so positions stay paired.
        {"a short quantity list", "7;4", "2",
         [] { return AddAdditionalInventoryItem(9, 3, Working); }, "7;4;9", "2;1;3", 1},
        // An empty entry leaves with the quantity at its position.
        {"an empty entry in the middle", "7;;3", "1;9;2",
         [] { return AddAdditionalInventoryItem(3, 1, Working); }, "7;3", "1;3", 1},
        {"an empty entry in front", ";7", ";4",
         [] { return SetAdditionalItemQuantity(7, 5, Working); }, "7", "5", 1},
    };
    // Each case builds a one-figure selection from its lists, runs the change, and checks fields
    // 19 and 20 together with the number of figures the call reports. Removing with -2 clears both
    // lists. Removing an item the figure lacks reports 0. Setting the quantity of an absent item
    // still reports 1 and leaves the lists as they were.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // In the empty-middle case, items "7;;3" with quantities "1;9;2" first lose the empty
        // entry and its 9, leaving "7;3" and "1;2". Adding one more of 3 then gives "1;3". In the
        // short-list case, the missing quantity for 4 is filled with 1.
        const auto figures = Figures({SymbolLabel("", "RECEPTACLES", c.items, c.quantities)});
        EXPECT_EQ(c.change(), c.expectedCount);
        EXPECT_EQ(Field(figures[0], 19), c.expectedItems);
        EXPECT_EQ(Field(figures[0], 20), c.expectedQuantities);
    }
}

TEST_F(FigureItems, GatherersOverMixedSelections)
{
    struct Case
    {
        const char *what;
        std::vector<QString> labels;
        int32_t main;
        int32_t categoryStatus;
        QString category;
        int32_t match; // of the path "RECEPTACLES_GFCI"
    };
    // With only 3 fields, the Label has neither field 15 nor field 16.
    const QString shortLabel = QStringLiteral("1,4,40"); // fewer than 16 fields
    // Main index: the shared item, -1 when the figures differ, 0 when none has one (blank, "0" or
    // an index past the 50 items), -2 when a figure with an empty category is selected. Category:
    // 1 when all agree without regard to case (the first spelling is returned), -1 when not, -2 as
    // for the main index and for short Labels or an empty selection. Match follows the category
    // status.
    const std::vector<Case> cases = {
        {"same main item",
         {SymbolLabel("5", "RECEPTACLES"), SymbolLabel("5", "receptacles")},
         5,
         1,
         "RECEPTACLES",
         1},
        {"different main items",
         {SymbolLabel("5", "RECEPTACLES"), SymbolLabel("6", "RECEPTACLES")},
         -1,
         1,
         "RECEPTACLES",
         1},
        {"no main items",
         {SymbolLabel("", "RECEPTACLES"), SymbolLabel("0", "SWITCHES")},
         0,
         -1,
         "",
         -1},
        {"a figure without inventory, last",
         {SymbolLabel("5", "RECEPTACLES"), SymbolLabel("5", "")},
         -2,
         -2,
         "RECEPTACLES",
         -2},
        {"an index beyond the project inventory",
         {SymbolLabel("99", "RECEPTACLES")},
         0,
         1,
         "RECEPTACLES",
         1},
        {"a short Label is passed over", {shortLabel, SymbolLabel("5", "SWITCHES")}, 5, -2, "", -2},
        {"only short Labels", {shortLabel}, -2, -2, "", -2},
        {"an empty selection", {}, 0, -2, "", -2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Figures(c.labels);
        EXPECT_EQ(GetSelectionMainInventoryIndex(Working), c.main);
        QString category;
        EXPECT_EQ(GetSelectionInventoryCategory(Working, category), c.categoryStatus);
        EXPECT_EQ(category, c.category);
        EXPECT_EQ(MatchSelectionInventoryCategory(QStringLiteral("RECEPTACLES_GFCI"), Working),
                  c.match);
    }
}

TEST_F(FigureItems, CountAfterAddingAGroup)
{
    // A group: element 1 its main item, 2 and 3 additional items; item 4 is on the figure too.
    const std::vector<ProjectItem> group = {ProjectItem(), Item(60), Item(4), Item(61)};
    Figures({SymbolLabel("", "RECEPTACLES", "4;5;6", "1;1;1")});
    // The figure's three items and the group's additional items give 4. The second Label's empty
    // entries are dropped before counting, so it must give the same total.
    EXPECT_EQ(CountAdditionalItemsAfterAdd(group, Working), 2 + 2);
    Figures({SymbolLabel("", "RECEPTACLES", ";4;;5;6", ";1;9;1;1")}); // empty entries take no place
    EXPECT_EQ(CountAdditionalItemsAfterAdd(group, Working), 2 + 2);

    // The largest figure counts; 38 items of its own leave room for exactly the group's two.
    QStringList many;
    for (int i = 5; i <= 42; ++i)
        many << QString::number(i);
    Figures({SymbolLabel("", "RECEPTACLES", "4"), SymbolLabel("", "RECEPTACLES", many.join(u';'))});
    EXPECT_EQ(CountAdditionalItemsAfterAdd(group, Working), MaxAdditionalItems);
    AddAdditionalInventoryItem(43, 1, Working);
    // Adding item 43 puts it on both selected figures, so the larger one now has 39 items and the
    // count passes the limit.
    EXPECT_GT(CountAdditionalItemsAfterAdd(group, Working), MaxAdditionalItems);

    // A selection that does not exist gives 0.
    EXPECT_EQ(CountAdditionalItemsAfterAdd(group, QStringLiteral("no such selection")), 0);
}

TEST(LabelFields, ReadAsTheDelimitedFieldRoutinesDo)
{
    // The Label has 11 fields, so n = 0 and n = 12 test positions outside it. The fields cover
    // blanks around a number, trailing letters, an empty field, an exponent, a leading dot, a
    // number too long for 32 bits and a lone minus. The view and FieldNumber must agree with the
    // older string routines on each one.
    const QString label =
        QStringLiteral("1,-4, 0.1 ,12abc,,-0.35,2.5e3,.5,1234567890123456789,-,x");
    for (int32_t n = 0; n <= 12; ++n) {
        EXPECT_EQ(DelimitedFieldView(label, n, LabelDelimiter).toString(),
                  GetDelimitedField(label, n, QStringLiteral(",")))
            << n;
        EXPECT_EQ(FieldNumber(DelimitedFieldView(label, n, LabelDelimiter)),
                  GETVALUEFROMSTRINGBYPOSITION(label, n, QStringLiteral(",")))
            << n;
    }
}

TEST(CategoryTexts, PrefixAndClassName)
{
    struct Prefix
    {
        const char *figure, *path;
        int32_t expected;
    };
    // The figure's category must be a start of the path, compared without regard to case or
    // surrounding blanks. The result is 0 when either side is empty or the figure's text is the
    // longer one.
    for (const Prefix &p :
         {Prefix{"Wire", "wire_copper", 1}, Prefix{"Wire_Copper", "Wire", 0}, Prefix{"", "Wire", 0},
          Prefix{" wire ", "WIRE", 1}, Prefix{"Wire", "", 0}, Prefix{"Switch", "wire_copper", 0}})
        EXPECT_EQ(IsCategoryPrefix(QString::fromLatin1(p.figure), QString::fromLatin1(p.path)),
                  p.expected)
            << p.figure << " / " << p.path;

    struct Name
    {
        const char *text;
        bool reverse;
        const char *expected;
    };
    // The text is trimmed and split at '_'. Words become capitalised, except that GFCI and AFCI
    // stay in capitals (LIGHTING becomes Lighting). reverse turns the word order round: "a_b_c"
    // gives "C B A".
    for (const Name &n :
         {Name{" receptacles_gfci ", false, "Receptacles GFCI"},
          Name{"receptacles_gfci", true, "GFCI Receptacles"},
          Name{"switches_gfci", true, "GFCI Switches"}, Name{"AFCI", false, "AFCI"},
          Name{"LIGHTING", false, "Lighting"}, Name{"a_b_c", true, "C B A"}, Name{"", false, ""}})
        EXPECT_EQ(FormatClassName(QString::fromLatin1(n.text), n.reverse),
                  QString::fromLatin1(n.expected))
            << n.text;
}

} // namespace
