// The slots of the project life cycle.
#include "document/projecthooks.h"

ProjectLifecycleSlots &ProjectLifecycleSeam()
{
    static ProjectLifecycleSlots hooks;
    return hooks;
}
