// Circuits of the power and structured-wiring sub categories.
#pragma once

// The id of a sub category's circuit list, GetCircuitPropertiesId, is part of the project's
// property objects.
#include "document/propertystore.h"
