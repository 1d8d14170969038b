// Inventory items on figures: the main item (Label field 15), the inventory category (16)
// and the additional items with their quantities (19, 20), read and changed on every figure
// of a named selection of the project drawing.
#pragma once

#include "inventory/inventoryrecord.h"

#include <QString>
#include <cstdint>
#include <span>

// The most additional items a figure carries; the panel's commands check it before adding.
constexpr int32_t MaxAdditionalItems = 40;

// Each returns the number of figures it changed (or visited, where said); a missing or empty
// selection gives 0 and changes nothing.
int32_t SetMainInventoryItem(int32_t index, const QString &selectionName);
int32_t ClearMainInventoryItem(const QString &selectionName);
// Adds the item, or adds the quantity to it where a figure already has it.
int32_t AddAdditionalInventoryItem(int32_t index, double quantity, const QString &selectionName);
// Removes the item, or every additional item with index -2; counts the figures that lost one.
int32_t RemoveAdditionalInventoryItem(int32_t index, const QString &selectionName);
// Sets the item's quantity where a figure has it; counts every figure of the selection.
int32_t SetAdditionalItemQuantity(int32_t index, double quantity, const QString &selectionName);
// The largest number of additional items any figure would carry once elements 2.. of `items`
// (element 0 unused, 1 the main item) are added to it.
int32_t CountAdditionalItemsAfterAdd(std::span<const ProjectItem> items,
                                     const QString &selectionName);

// -2 when a figure takes no inventory, -1 when the main items differ, 0 when there is none,
// else the common project inventory index. A missing or empty selection gives 0.
int32_t GetSelectionMainInventoryIndex(const QString &selectionName);
// 1 with the common category, -1 when the figures differ (category ""), -2 when a figure
// takes no inventory.
int32_t GetSelectionInventoryCategory(const QString &selectionName, QString &category);
// 1 when the item's category path suits every figure, 0 none, -1 some, -2 a figure takes none.
int32_t MatchSelectionInventoryCategory(const QString &itemCategoryPath,
                                        const QString &selectionName);

// A category path as a display name: "receptacles_gfci" gives "Receptacles GFCI", reversed
// "GFCI Receptacles".
QString FormatClassName(const QString &text, bool reverse);
