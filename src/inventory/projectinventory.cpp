// The project inventory. Until the inventory is built a project has none to load or save
// (docs/pending.md).
#include "inventory/projectinventory.h"

ErrorResult LoadProjectInventory()
{
    return ErrorResult::success();
}

void RemoveInvalidSymboldbInfoArrayIndexs(int32_t) {}
void PruneProjectInventory() {}
void SaveProjectInventory() {}
void ClearProjectInventory() {}
