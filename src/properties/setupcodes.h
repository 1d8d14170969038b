// Setup codes: the number that names what the properties panel shows for the working
// selection, a project-tree node or a symbol being placed, and the panel record that keeps
// the code and selection the panel was last built for.
#pragma once

#include "editing/selectionstate.h"

#include <QString>
#include <cstdint>

// Nothing to show.
constexpr int32_t EmptySetupCode = 0;
// Figures of several drawing tools.
constexpr int32_t MixedToolsSetupCode = 101;
// The page ruler and the floor-plan ruler.
constexpr int32_t PageRulerSetupCode = 7002;
constexpr int32_t FloorPlanRulerSetupCode = 7003;

// The code for `CurrentSelection` (gathered from the named selection) with a tree node's main
// category, sub category and number (negative for a circuit node; 0 for a selection change)
// and the item type of a symbol being placed (0 when none).
int32_t SelectionToSetupCode(int32_t mainCategory, int32_t subCategory, int32_t nodeNumber,
                             int32_t placingItemType, const QString &selectionName);
// The same rule for any record; `itemCount` counts every text box once. A selected ruler gives
// its own code whichever tree node is passed.
int32_t SetupCodeForSelection(const SelectionState &state, int32_t itemCount, int32_t mainCategory,
                              int32_t subCategory, int32_t nodeNumber, int32_t placingItemType);

// The code of the panel record; for 1001, 2001 ... 6001 also sets the page category to 1 ... 6,
// otherwise leaves it unchanged.
int32_t GetCurrentSetupCode(int32_t &pageCategory);
// The selection id of the panel record.
double GetPanelSelectionSetId();
// The panel record "code,selectionId" as the panel writes it.
QString MakePanelRecord(int32_t setupCode, double selectionId);
