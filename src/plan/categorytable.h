// The table of symbol categories.
#pragma once

#include "platform/errorresult.h"

#include <QString>
#include <cstdint>

void InitializeCategoryTable();
