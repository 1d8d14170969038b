// The slots of the project life cycle.
#include "document/projecthooks.h"

ProjectHooks &ProjectLifecycle()
{
    static ProjectHooks hooks;
    return hooks;
}
