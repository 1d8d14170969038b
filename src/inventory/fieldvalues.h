// Field values by code: which slot of a record holds a field for each item type, reading and
// storing a value by code, the My Cost / Retail Cost pair and the retail-cost rule, loading a
// database record as a project item, and the record comparison that finds duplicates.
#pragma once

#include "inventory/inventoryrecord.h"
#include "platform/errorresult.h"

#include <QVariant>
#include <QVector>
#include <cstdint>

enum class SlotKind {
    None,         // the field is stored nowhere readable (Diameter, Flow Rate, ...)
    Text,         // a fixed-width text
    Long,         // a 32-bit integer
    Single,       // a 32-bit real
    LeadingNumber // Volts of breakers and load centers: the number at the start of Text10a
};

struct FieldSlot
{
    SlotKind Kind = SlotKind::None;
    int32_t Offset = 0; // byte offset in the record
    int32_t Width = 0;  // characters of a text slot
};

// The slot of a field code for an item type (code 15 names the Retail Cost slot itself).
FieldSlot GetInventoryFieldSlot(int32_t itemType, int32_t code);
// The byte offsets of the type's My Cost and Retail Cost; false for a type outside the table.
bool GetPricePairOffsets(int32_t itemType, int32_t &myCostOffset, int32_t &retailOffset);

// The value of a field: a trimmed String, an int32 Long, a float Single, a double for the
// Volts of types 14 and 26, or an invalid QVariant (Empty) for codes that read nothing.
// Code 15 gives the retail-cost rule's price.
QVariant GetInventoryFieldValue(const InventoryRecord &item, int32_t itemType, int32_t code);
// Stores a value by code in the same slot: texts trimmed, cut and padded; Longs rounded to the
// nearest whole number (halves to even); Singles as float. Codes that read nothing store
// nothing. A value that is not a number for a number slot changes nothing and is refused.
ErrorResult SetInventoryFieldValue(InventoryRecord &item, int32_t itemType, int32_t code,
                                   const QVariant &value);

// The two slots of the type's price pair, unchanged; outputs kept for a type outside the table.
void GetRecordPrices(const InventoryRecord &record, float &myCost, float &retailCost);
// A Retail Cost other than 0 as it is; otherwise My Cost plus the markup at the percent,
// rounded to 3 decimals with ties to even, in single precision; My Cost when the percent is 0.
float CalculateRetailCost(float myCost, float retailCost, float retailCostPercent);
// The same with the open project's retail cost percent.
float CalculateRetailCost(float myCost, float retailCost);
void ApplyRetailCost(ProjectItem &item);

// Record n of the item file (a bare name in the Database folder) as a project item, with the
// retail price applied. Nothing is read for n of 0 or less. A missing file is reported, never
// created.
ErrorResult LoadDatabaseRecord(const QString &fileName, int32_t n, ProjectItem &item,
                               InventoryRecord &record);

// Equal in type, version, Long1..Long4, the Singles (the price pair only with
// `comparePrices`) and every text but Text2 (trailing blanks and letter case aside).
bool InventoryRecordsEqual(const InventoryRecord &a, const InventoryRecord &b, bool comparePrices);
// The first index of an equal record, -1 when none.
int32_t FindInventoryRecordInArray(const InventoryRecord &record,
                                   const QVector<InventoryRecord> &records, bool comparePrices);
