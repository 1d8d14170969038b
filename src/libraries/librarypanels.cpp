// The library panels; their widgets wait for the panels (docs/pending.md).
#include "libraries/librarypanels.h"

#include "libraries/organizers.h"

void ClearSubLibrarySymbols() {}
void ClearMainLibrary() {}
void LoadLibraryOrganizerList(int32_t, int32_t) {}

void ClearOrganizerLists()
{
    for (IdTextList &list : OrganizerLists())
        ClearIdTextList(list);
}

void SetMainLibraryColors() {}

void SetSubLibraryColors() {}
