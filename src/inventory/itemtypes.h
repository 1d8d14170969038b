// Item types and their fields: the main category names, the item type of a category path, the
// field codes with their names and the ordered field list of every item type.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

constexpr int32_t InventoryCategoryCount = 59; // numbers 1 to 59; 56 has no name
constexpr int32_t InventoryFieldCodeCount = 65;
constexpr int32_t InventoryItemTypeCount = 64;

// Field codes by name, for code that picks one field.
namespace FieldCode {
constexpr int32_t Name = 1, Manufacturer = 2, Model = 3, Color = 4, Type = 5, Volts = 8, Amps = 9,
                  Watts = 10, Height = 11, Width = 12, Length = 13, MyCost = 14, RetailCost = 15,
                  Description = 16, Size = 17, Capacity = 25, Poles = 26, Material = 28,
                  Rating = 29, GasType = 31, FlowRate = 32, Speed = 33, ConductorType = 51,
                  ConductorMaterial = 52, InsulationColor = 53, CoilVolts = 58;
} // namespace FieldCode

// Main category names by number (element 0 and 56 empty), filled by SetInventoryCategoryNames.
std::array<QString, InventoryCategoryCount + 1> &InventoryCategoryNames();
void SetInventoryCategoryNames();
// The number of a main category name in any letter case; 0 when it is none.
int32_t GetInventoryCategoryNumber(const QString &name);

// Item type 1 to 64 of a category path (element 0 the main category, then the sub categories);
// 0 when the main category is none of the 58. Names are compared without regard to case.
int32_t GetItemTypeForCategoryPath(const QStringList &path);
// The display name of a field code; "" for any other code.
QString GetInventoryFieldName(int32_t code);
// The field code of a display name in any letter case; 0 when none.
int32_t GetInventoryFieldCode(const QString &name);
// The type's field codes in display order, comma-separated ("1,2,3,...,14,15,16"); "" for a
// type outside 1 to 64.
QString GetItemTypeFieldCodes(int32_t itemType);
QList<int32_t> ItemTypeFieldCodeList(int32_t itemType);
