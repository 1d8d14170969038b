// Item list columns and row texts for every item type, price states, one-line descriptions and
// the search test.
#include "document/versioninfo.h"
#include "inventory/itemeditorrows.h"
#include "inventory/itemtexts.h"
#include "inventory/itemtypes.h"
#include "support/testsupport.h"

#include <QMap>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Every field holds a value that names it: text n "tn", whole number n 100 + n, single n n.25.
ProjectItem LabelledItem(int32_t type)
{
    ProjectItem item;
    item.ItemType = type;
    for (int8_t n = 1; n <= 20; ++n)
        WriteItemText(item, {ItemFieldRef::Text, n}, QStringLiteral("t%1").arg(n));
    // Text 1 is written twice: its final value "desc" is the text every row below ends with, while
    // the other texts keep their "tn" labels.
    WriteItemText(item, {ItemFieldRef::Text, 1}, QStringLiteral("desc"));
    for (int8_t n = 1; n <= 8; ++n)
        WriteItemLong(item, {ItemFieldRef::Long, n}, 100 + n);
    for (int8_t n = 1; n <= 10; ++n)
        WriteItemSingle(item, {ItemFieldRef::Single, n}, float(n) + 0.25f);
    return item;
}

struct RowTextCase
{
    int32_t Type;
    const char *Columns; // joined by "|"
};

} // namespace

TEST(ItemTexts, RowTextOfEveryItemTypeFollowsTheEditorRows)
{
    // Each case lists one type's cells in order: texts by label, whole numbers from 101, singles
    // as plain numbers, then two money cells with a dollar sign and three decimals before the
    // description; type 43 shows t5 twice and type 64 puts t5 before t3.
    const RowTextCase cases[] = {
        {1, "t2|t3|t4|t13|t5|101|102|1.25|2.25|3.25|t8|t9|t10|$4.250|$5.250|desc"},
        {2, "t2|t3|t4|t13|t5|1.25|2.25|3.25|t8|t9|t10|$4.250|$5.250|desc"},
        {3, "t2|t3|t4|t13|t5|t8|t9|t10|$1.250|$2.250|desc"},
        {4, "t2|t3|t4|t13|t5|101|t18|1.25|2.25|3.25|t8|t9|t10|$4.250|$5.250|desc"},
        {5, "t2|t3|t4|t13|t5|t14|t8|t9|t10|$1.250|$2.250|desc"},
        {6, "t2|t3|t4|t13|t5|t14|1.25|2.25|3.25|t8|t9|t10|$4.250|$5.250|desc"},
        {7, "t2|t3|t4|t13|t5|t14|101|t18|1.25|2.25|3.25|t8|t9|t10|$4.250|$5.250|desc"},
        {8, "t2|t3|t4|t13|t5|101|t8|t9|t10|$1.250|$2.250|desc"},
        {9, "t2|t3|t4|t13|t5|101|1.25|2.25|3.25|t8|t9|t10|$4.250|$5.250|desc"},
        {10, "t2|t3|t4|t13|t14|1.25|2.25|3.25|t8|t9|t10|$4.250|$5.250|desc"},
        {11, "t2|t3|t4|t13|t5|t14|t6|1.25|2.25|3.25|t8|t9|t10|$4.250|$5.250|desc"},
        {12, "t2|t3|t4|t13|t5|1.25|$2.250|$3.250|desc"},
        {13, "t2|t3|t4|t13|t5|t6|$1.250|$2.250|desc"},
        {14, "t2|t3|t4|t5|101|1.25|t18|2.25|$3.250|$4.250|desc"},
        {15, "t2|t3|t4|t13|t5|t6|t7|$1.250|$2.250|desc"},
        {16, "t2|t3|t4|t13|t5|t18|1.25|2.25|$3.250|$4.250|desc"},
        {17, "t2|t3|t4|t13|t5|t14|t8|1.25|2.25|3.25|t9|t10|t11|$4.250|$5.250|desc"},
        {18, "t2|t3|t4|t5|t6|$1.250|$2.250|desc"},
        {19, "t2|t3|t4|t5|t6|t7|t8|$1.250|$2.250|desc"},
        {20, "t2|t3|t4|t5|$1.250|$2.250|desc"},
        {21, "t2|t3|t4|t5|t6|t7|t8|$1.250|$2.250|desc"},
        {22, "t2|t3|t4|t13|t5|t6|t7|t8|$1.250|$2.250|desc"},
        {23, "t2|t3|t4|t13|t5|t6|t7|t8|t9|t10|$1.250|$2.250|desc"},
        {24, "t2|$1.250|$2.250|desc"},
        {25, "t2|t3|t4|t13|t5|1.25|2.25|3.25|$4.250|$5.250|desc"},
        {26, "t2|t3|t4|t13|t5|t6|101|1.25|t18|2.25|t8|t9|t10|$3.250|$4.250|desc"},
        {27, "t2|t3|t4|t5|t6|t7|$1.250|$2.250|desc"},
        {28, "t2|t3|t4|t13|t5|1.25|101|t18|102|2.25|3.25|t8|t9|t10|$4.250|$5.250|desc"},
        {29, "t2|t3|t4|t13|t5|t6|101|1.25|2.25|3.25|$4.250|$5.250|desc"},
        {30, "t2|t3|t4|t5|t6|t13|1.25|2.25|3.25|$4.250|$5.250|desc"},
        {31, "t2|t3|t4|t5|101|1.25|2.25|$3.250|$4.250|desc"},
        {32, "t2|t3|t4|t13|t5|1.25|2.25|3.25|$4.250|$5.250|desc"},
        {33, "t2|t3|t4|t13|t5|101|1.25|2.25|3.25|$4.250|$5.250|desc"},
        {34, "t2|t3|t4|t13|t5|101|1.25|2.25|3.25|$4.250|$5.250|desc"},
        {35, "t2|t3|t4|t5|t6|t13|1.25|2.25|$3.250|$4.250|desc"},
        {36, "t2|t3|t4|t13|t5|1.25|2.25|$3.250|$4.250|desc"},
        {37, "t2|t3|t4|t13|t5|t6|1.25|2.25|3.25|$4.250|$5.250|desc"},
        {38, "t2|t3|t4|t13|t5|t14|1.25|2.25|$3.250|$4.250|desc"},
        {39, "t2|t3|t4|t13|t5|t6|1.25|101|2.25|102|3.25|4.25|5.25|t8|t9|t10|$6.250|$7.250|desc"},
        {40, "t2|t3|t4|t5|t6|t7|1.25|2.25|3.25|t8|t9|t10|$4.250|$5.250|desc"},
        {41, "t2|t3|t4|t5|1.25|2.25|3.25|t8|t9|t10|$4.250|$5.250|desc"},
        {42, "t2|t3|t4|t5|t6|t7|101|$1.250|$2.250|desc"},
        {43, "t2|t3|t4|t13|t5|t5|1.25|2.25|3.25|t8|t9|t10|$4.250|$5.250|desc"},
        {44, "t2|t3|t4|t13|t5|101|1.25|2.25|3.25|$4.250|$5.250|desc"},
        {45, "t2|t3|t4|t13|t5|101|t8|1.25|2.25|3.25|$4.250|$5.250|desc"},
        {46, "t2|t3|t4|t13|t5|t6|1.25|2.25|3.25|t8|t9|t10|$4.250|$5.250|desc"},
        {47, "t2|t3|t4|t13|t5|101|$1.250|$2.250|desc"},
        {48, "t2|t3|t4|t5|t13|101|102|1.25|2.25|3.25|$4.250|$5.250|desc"},
        {49, "t2|t3|t4|t5|t13|101|1.25|2.25|3.25|$4.250|$5.250|desc"},
        {50, "t2|t3|t4|t5|$1.250|$2.250|desc"},
        {51, "t2|t3|t4|t13|t5|t14|t15|t16|1.25|2.25|3.25|t8|t9|t10|$4.250|$5.250|desc"},
        {52, "t2|t3|t4|t13|t5|t6|$1.250|$2.250|desc"},
        {53, "t2|t3|t4|t13|t5|t18|t6|101|t14|t7|1.25|2.25|$3.250|$4.250|desc"},
        {54, "t2|t3|t4|t13|t5|t6|t8|t9|t10|t11|$1.250|$2.250|desc"},
        {55, "t2|t3|t4|t13|t5|1.25|2.25|3.25|4.25|$5.250|$6.250|desc"},
        {56, "t2|t3|t4|t13|t5|101|1.25|2.25|3.25|$4.250|$5.250|desc"},
        {57, "t2|t3|t4|t13|t5|101|102|103|t8|t9|t10|$1.250|$2.250|desc"},
        {58, "t2|t3|t4|t13|t5|t14|t15|t16|1.25|2.25|t8|t9|t10|t11|$3.250|$4.250|desc"},
        {59, "t2|t3|t4|t5|101|1.25|2.25|$3.250|$4.250|desc"},
        {60, "t2|t3|t4|t13|t5|t6|1.25|2.25|3.25|$4.250|$5.250|desc"},
        {61, "t2|t3|t4|t5|t6|t18|101|1.25|2.25|3.25|$4.250|$5.250|desc"},
        {62, "t2|t3|t4|t5|t18|1.25|2.25|3.25|$4.250|$5.250|desc"},
        {63, "t2|t3|t4|t5|101|1.25|2.25|3.25|4.25|$5.250|$6.250|desc"},
        {64, "t2|t5|t3|t4|t8|t9|t10|t11|t12|$1.250|$2.250|desc"},
    };
    for (const RowTextCase &c : cases) {
        // The state starts at -7 to show that every listed type writes it; each gets 3 because
        // both money fields LabelledItem fills are above zero, as with cost 10 and retail 12.5 in
        // the price test.
        int32_t state = -7;
        const QString text = GetItemRowText(c.Type, LabelledItem(c.Type), state);
        // Cells are separated by line breaks; joining them with | gives the form of the cases.
        EXPECT_EQ(text.split(u'\n').join(u'|').toStdString(), c.Columns) << "type " << c.Type;
        EXPECT_EQ(state, 3) << "type " << c.Type;
        // One header for each cell.
        EXPECT_EQ(ItemListColumns(c.Type).size(), text.split(u'\n').size()) << "type " << c.Type;
    }
    int32_t state = -7;
    // Types 0 and 65 lie outside 1 to 64: the text is an empty cell followed by the description,
    // and the state is left at -7.
    EXPECT_EQ(GetItemRowText(0, LabelledItem(0), state), QStringLiteral("\ndesc"));
    EXPECT_EQ(GetItemRowText(65, LabelledItem(65), state), QStringLiteral("\ndesc"));
    EXPECT_EQ(state, -7);
}

TEST(ItemTexts, ColumnsOfEveryItemTypeAreItsFieldCodesWhereTheEditorKeepsThem)
{
    // Where the type's field list names fields the editor does not keep, the list shows the
    // editor's fields, so that no column stays empty and no kept value goes unseen.
    const QMap<int32_t, QString> differing = {
        {12, "1,2,3,4,5,10,14,15,16"},
        {35, "1,2,3,5,17,32,8,9,14,15,16"},
        {43, "1,2,3,4,5,17,8,9,10,11,12,13,14,15,16"},
        {46, "1,2,3,4,5,28,8,9,10,11,12,13,14,15,16"},
        {51, "1,2,3,4,5,19,24,17,8,9,10,11,12,13,14,15,16"},
        {54, "1,2,3,4,5,28,11,12,13,56,14,15,16"},
        {58, "1,2,3,4,5,20,21,57,8,9,22,11,12,13,14,15,16"},
        {62, "1,2,3,5,29,8,9,10,14,15,16"},
    };
    // For each type the column field codes, joined by commas, must equal the type's field list
    // unless the map gives the editor's list for it; value() falls back to the type's list.
    for (int32_t type = 1; type <= 64; ++type) {
        QStringList codes;
        for (const ItemListColumn &column : ItemListColumns(type)) {
            codes.append(QString::number(column.FieldCode));
            EXPECT_EQ(column.Caption, GetInventoryFieldName(column.FieldCode));
            EXPECT_GT(column.Width, 0);
        }
        EXPECT_EQ(codes.join(u',').toStdString(),
                  differing.value(type, GetItemTypeFieldCodes(type)).toStdString())
            << "type " << type;
    }
    EXPECT_TRUE(ItemListColumns(0).isEmpty());
    // The fourth cell of type 53 in the row test is t13, the field this caption names.
    EXPECT_EQ(ItemListColumns(53).at(3).Caption, QStringLiteral("Insulation Color"));
    // The last column, the description in the row text, is 250 wide, the first 150.
    EXPECT_EQ(ItemListColumns(1).last().Width, 250);
    EXPECT_EQ(ItemListColumns(1).first().Width, 150);
}

TEST(ItemTexts, PriceStatesAndMoney)
{
    // With the percent at 20 a computed retail is the cost times 1.2: 10 gives 12 and -3 gives
    // -3.6.
    testsupport::ScopedOverride<float> percent(VersionInfoGlobals().RetailCostPercent, 20.0f);
    struct Case
    {
        float MyCost, Retail;
        int32_t State;
        const char *Prices;
    } cases[] = {
        {0, 25, 1, "$0.000\n$25.000"}, // a retail price, but no cost entered
        {-3, 0, 1, "-$3.000\n-$3.600"},
        {10, 0, 2, "$10.000\n$12.000"},     // computed from the project's percent
        {10, 12.5f, 3, "$10.000\n$12.500"}, // entered by hand
        {1234567.5f, 0, 2, "$1,234,567.500\n$1,481,481.000"},
    };
    // State 1 here for a cost of 0 even with a retail price and for a negative cost, 2 for a
    // positive cost with no retail, 3 when both are given; a minus goes before the dollar sign and
    // thousands get commas, so 1234567.5 times 1.2 shows as $1,481,481.000.
    for (const Case &c : cases) {
        EXPECT_EQ(GetPriceState(c.MyCost, c.Retail), c.State) << c.MyCost << " " << c.Retail;
        EXPECT_EQ(FormatPriceColumns(c.MyCost, c.Retail).toStdString(), c.Prices);
    }
}

TEST(ItemTexts, RowTextEdges)
{
    // With the percent at 0 a computed retail equals the cost, so $55.000 shows twice and state 2
    // marks it computed.
    testsupport::ScopedOverride<float> percent(VersionInfoGlobals().RetailCostPercent, 0.0f);
    ProjectItem labor;
    labor.ItemType = 24;
    SetFixedText(labor.Name, QStringLiteral("Service call"));
    // Kept untrimmed, the trailing CRLF stays in the field; each CRLF becomes one blank in the
    // cell, giving "First line second " with a trailing blank.
    SetFixedTextUntrimmed(labor.Description, 100, QStringLiteral("First line\r\nsecond\r\n"));
    // Single1 is the labor item's cost, the first money cell; at 0 both cells show $0.000 and the
    // state drops to 1.
    labor.Single1 = 55;
    int32_t state = 0;
    EXPECT_EQ(GetItemRowText(24, labor, state),
              QStringLiteral("Service call\n$55.000\n$55.000\nFirst line second "));
    EXPECT_EQ(state, 2);
    labor.Single1 = 0;
    EXPECT_EQ(GetItemRowText(24, labor, state),
              QStringLiteral("Service call\n$0.000\n$0.000\nFirst line second "));
    EXPECT_EQ(state, 1);
}

TEST(ItemTexts, DescriptionsPerTypeFamily)
{
    struct Case
    {
        int32_t Type;
        const char *Expected;
    } cases[] = {
        {1, "Power - t2, Manufacturer: t3, Model: t4, Type: t5, Volts: 1.25"},
        // My Cost lives where other appliances keep their volts: no volts are shown.
        {3, "Power - t2, Manufacturer: t3, Model: t4, Type: t5"},
        {5, "Power - t2, Manufacturer: t3, Model: t4, Type: t5"},
        {8, "Power - t2, Manufacturer: t3, Model: t4, Type: t5"},
        {10, "Power - t2, Manufacturer: t3, Model: t4, Volts: 1.25"},
        {14, "Power - t2, Manufacturer: t3, Model: t4, Type: t5, Volts: t18, Amps: 2.25, "
             "Interrupting Capacity: 1.25"},
        {22, "Power - t2, Manufacturer: t3, Model: t4, Type: t5, Size: t7, Material: t6"},
        {24, "Power - t2"},
        {28, "Power "},
        {33, "Power - t2, Manufacturer: t3, Model: t4, Type: t5, Ports: 101"},
        {34, "Power - t2, Manufacturer: t3, Model: t4, Type: t5, Volts: 1.25, Amps: 2.25"},
        {41, "Power - t2, Manufacturer: t3, Model: t4, Type: t5, Volts: 1.25, Amps: 2.25, "
             "Watts: 3.25"},
        {43, "Power - t2, Manufacturer: t3, Model: t4, Type: t5, Size: t5, Volts: 1.25, "
             "Amps: 2.25"},
        {46, "Power - t2, Manufacturer: t3, Model: t4, Type: t5, Color: t13, Material: t6, "
             "Volts: 1.25, Amps: 2.25"},
        {53, "Power - t2, Manufacturer: t3, Model: t4, Type: t5, Rating: t18, Size: t6, "
             "Number Of Conductors: 101, Conductor Type: t14, Material: t7"},
        {57, "Power - t2, Manufacturer: t3, Model: t4, Type: t5, Terminals: 101, Rows: 102, "
             "Pairs: 103"},
        {61, "Power "},
    };
    // Each description below begins with "Power" from this list.
    const QStringList power = {QStringLiteral("Power"), QStringLiteral("SUB")};
    // Types 28 and 61 give only the category and a blank; type 24 adds just its text t2.
    for (const Case &c : cases)
        EXPECT_EQ(DescribeSearchResult(LabelledItem(c.Type), power).toStdString(), c.Expected)
            << "type " << c.Type;
    // The group browser describes type 22 by its category alone; the rest alike.
    EXPECT_EQ(DescribeInventoryItem(LabelledItem(22), power), QStringLiteral("Power "));
    EXPECT_EQ(DescribeInventoryItem(LabelledItem(14), power),
              DescribeSearchResult(LabelledItem(14), power));

    // A blank type 1 item drops the empty text parts but still shows Volts: 0.
    ProjectItem blank;
    blank.ItemType = 1;
    EXPECT_EQ(DescribeSearchResult(blank, power), QStringLiteral("Power - Volts: 0"));
    // With an empty category the text starts at the dash, without a leading blank.
    EXPECT_EQ(DescribeSearchResult(LabelledItem(24), {QString()}), QStringLiteral("- t2"));
}

TEST(ItemTexts, SearchMatchesTextsAndNumbers)
{
    // Each record sets its own fields, so each case shows whether the search reads the fields set
    // there.
    InventoryRecord copper;
    SetFixedText(copper.Name, QStringLiteral("Copper 12 AWG"));
    InventoryRecord twelve;
    twelve.Long1 = 12;
    InventoryRecord big;
    big.Single1 = 1200;
    InventoryRecord described;
    SetFixedText(described.Description, QStringLiteral("Spool of 1,200 ft"));
    InventoryRecord hidden; // fields the search leaves alone
    hidden.Long6 = 12;
    hidden.Single8 = 12;
    hidden.Quantity = 12;
    SetFixedText(hidden.Text2, QStringLiteral("12"));
    InventoryRecord negative;
    negative.Long1 = -5;
    InventoryRecord zero;
    SetFixedText(zero.Text20a, QStringLiteral("100 A"));

    struct Case
    {
        const char *Text;
        const InventoryRecord *Record;
        bool Match;
    } cases[] = {
        {"12", &copper, true},       {"12", &twelve, true},       {"12", &hidden, false},
        {"copper", &copper, true},   {" COPPER ", &copper, true}, {"1,200", &big, true},
        {"1,200", &described, true}, {"1200", &big, true},        {"-5", &negative, false},
        {"1.2.3", &big, false},      {"0", &zero, true},          {"0", &twelve, false},
        {"12.0", &twelve, true},     {"13", &twelve, false},
    };
    // "12" finds Long1 and "1,200" finds Single1 1200 by value as well as the same text in a
    // description, "12.0" matches 12 as a number, "0" finds zero, whose Text20a holds "100 A", but
    // not twelve, "-5" does not find Long1 -5, "1.2.3" matches nothing, and blanks and letter case
    // around a word do not matter.
    for (const Case &c : cases)
        EXPECT_EQ(RecordMatchesSearch(QString::fromLatin1(c.Text), *c.Record), c.Match) << c.Text;
}
