// Circuits: records, look-ups and the circuit operations.
#include "plan/circuits.h"

bool IsCircuitCategory(int32_t mainCategory, int32_t subCategory)
{
    return mainCategory == 1 && (subCategory == 4 || subCategory == 5);
}
int32_t CountCircuitsInCategory(engine::Document &, int32_t)
{
    return 0;
}
int32_t FindCircuitIndex(engine::Document &, int32_t, const QString &)
{
    return -1;
}
bool ReadCircuitRecord(engine::Document &, int32_t, const QString &, CircuitRecord &)
{
    return false;
}
bool WriteCircuitRecord(engine::Document &, int32_t, const QString &, const CircuitRecord &)
{
    return false;
}
CircuitRecord CircuitRecord::FromText(const QString &)
{
    return {};
}
QString CircuitRecord::ToText() const
{
    return {};
}
void AddCircuit(engine::Document &, int32_t, const QString &, const QString &, bool) {}
void RenameCircuit(engine::Document &, int32_t, const QString &, const QString &) {}
void DuplicateCircuit(engine::Document &, int32_t, const QString &, const QString &) {}
void DeleteCircuit(engine::Document &, int32_t, const QString &) {}
int32_t SelectCircuitObjects(engine::Document &, int32_t, const QString &, int32_t, const QString &)
{
    return 0;
}
void RecountCircuits(engine::Document &, const std::vector<int32_t> &) {}
std::vector<int32_t> CircuitSubCategoriesOfHandles(engine::Document &, const QStringList &)
{
    return {};
}
CircuitTreeHooks &CircuitTree()
{
    static CircuitTreeHooks hooks;
    return hooks;
}
