// How an inventory item is shown in the Inventory Manager: its price state, the columns of the
// item list with each item's row text, the one-line description of search results, quick links
// and groups, and the test a search applies to a record.
#pragma once

#include "inventory/inventoryrecord.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>

// 1 no cost entered (My Cost 0 or less), 3 a retail price entered by hand, 2 a computed one.
int32_t GetPriceState(float myCost, float retailCost);
// "$###,###,##0.000": a dollar sign, thousands separators and three decimals.
QString FormatMoney(double value);
// My Cost, a line feed and the retail price the retail-cost rule gives for the pair.
QString FormatPriceColumns(float myCost, float retailCost);
// A single as the item list shows it: SingleText with the user's decimal point.
QString FormatItemSingle(float value);

// One column of the item list.
struct ItemListColumn
{
    int32_t FieldCode = 0;
    QString Caption;
    int32_t Width = 0; // pixels
};
// The width of a field code's column; 0 for a code without a column.
int32_t ItemListColumnWidth(int32_t fieldCode);
// The columns of an item type: one a record-editor row (so every cell shows the field the
// editor keeps), then My Cost, Retail Cost and Description. None for a type outside 1 to 64.
QVector<ItemListColumn> ItemListColumns(int32_t itemType);

// The row text of an item: its columns joined by line feeds. `priceState` is set for a type of
// 1 to 64 and left alone otherwise (whose text is an empty column and the description).
QString GetItemRowText(int32_t itemType, const ProjectItem &item, int32_t &priceState);

// "<main category> - <name>, Manufacturer: ..., Volts: 120": the item on one line. Each label
// reads the field that the record editor shows under that caption for the item's type, and a
// type without such a row leaves the part out.
QString DescribeSearchResult(const ProjectItem &item, const QStringList &categoryNames);
// The group browser's variant: the same, except that type 22 is described by its category only.
QString DescribeInventoryItem(const ProjectItem &item, const QStringList &categoryNames);

// Whether a record matches the search text: a text field contains it (letter case aside), or
// the text is a number (commas aside, not 0) equal to one of the number fields.
bool RecordMatchesSearch(const QString &text, const InventoryRecord &record);
