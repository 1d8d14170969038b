// Wires: curving, and the wire work of finishing a figure.
#include "plan/wires.h"

#include <cstdlib>

bool IsWireCommand(int32_t toolCode)
{
    const int32_t code = std::abs(toolCode);
    return code == 12 || code == 13 || code == 14;
}
void BuildCurvedWire(engine::Figure *, double) {}
void FinishWireFigure(engine::Document &, int32_t, engine::Figure *, const WireTreeSelection &) {}
void FinishWireFigure(int32_t, engine::Figure *) {}
