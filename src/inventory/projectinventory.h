// The project inventory kept in the document.
#pragma once

#include "platform/errorresult.h"

#include <cstdint>

ErrorResult LoadProjectInventory();
void RemoveInvalidSymboldbInfoArrayIndexs(int32_t logIndex);
void PruneProjectInventory();
void SaveProjectInventory();
void ClearProjectInventory();
