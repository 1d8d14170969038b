// Graphic object insert and explode.
#include "editing/graphicobjectinsert.h"

GraphicObjectSteps &GraphicObjectHooks()
{
    static GraphicObjectSteps steps;
    return steps;
}
