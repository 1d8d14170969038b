// Building the symbol libraries from the symbol drawings.
#pragma once

#include "platform/errorresult.h"

#include <QString>
#include <cstdint>

ErrorResult BuildSymbolLibraries();
