// Circuits of the power and structured-wiring sub categories.
#pragma once

#include <QString>
#include <cstdint>

// "CIRCUITPROPERTIES_" + the sub category: the property object of its circuits.
QString GetCircuitPropertiesId(int32_t subCategory);
