// The inventory windows' shared item and open flag.
#include "inventory/inventorywindowstate.h"

ProjectItem &EditedProjectItem()
{
    static ProjectItem item;
    return item;
}

bool &RecordEditorOpen()
{
    static bool open = false;
    return open;
}
