// Circuits.
#include "plan/circuits.h"

QString GetCircuitPropertiesId(int32_t subCategory)
{
    return QStringLiteral("CIRCUITPROPERTIES_") + QString::number(subCategory);
}
