// Turning the selection, the dimension preview and the symbol cursor by degrees.
#include "editing/rotateselection.h"

#include "platform/engine/document.h"

RotateSteps &RotateHooks()
{
    static RotateSteps steps;
    return steps;
}

void RotateItems(engine::Document &, double, int32_t, double, double, const QString &, int32_t,
                 int32_t)
{
}
void RotateProcedure(double, int32_t, int32_t, int32_t) {}
void RotateSelectionSet(double, int32_t, int32_t, int32_t, int32_t, double, double, const QString &)
{
}
void RotateSelectionWithMouse(const QString &) {}
