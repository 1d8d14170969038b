// The library panels; they wait for the symbol libraries (docs/pending.md).
#include "libraries/librarypanels.h"

void ClearSubLibrarySymbols() {}
void ClearMainLibrary() {}
void LoadLibraryOrganizerList(int32_t, int32_t) {}

void ClearOrganizerLists() {}

void InitLibraryLayout() {}

void SetMainLibraryColors() {}

void SetSubLibraryColors() {}
