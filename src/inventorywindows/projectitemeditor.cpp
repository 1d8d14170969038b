// Waits for the record editor (listed in docs/pending.md): until it exists nothing is edited.
#include "inventorywindows/projectitemeditor.h"

bool EditProjectItemRecord(QWidget *, ProjectItem &)
{
    return false;
}
