// The library keypads and organizer lists of the main window.
#pragma once

#include <cstdint>

void ClearSubLibrarySymbols();
void ClearMainLibrary();
void LoadLibraryOrganizerList(int32_t mainCategory, int32_t subCategory);

void ClearOrganizerLists();
void InitLibraryLayout();
void SetMainLibraryColors();
void SetSubLibraryColors();
