// The library keypads and organizer lists of the main window.
#pragma once

#include "libraries/libraryfiles.h"

#include <cstdint>

void ClearSubLibrarySymbols();
void ClearMainLibrary();
void LoadLibraryOrganizerList(int32_t mainCategory, int32_t subCategory);

// Empties the six organizer code lists (OrganizerLists).
void ClearOrganizerLists();
void SetMainLibraryColors();
void SetSubLibraryColors();
