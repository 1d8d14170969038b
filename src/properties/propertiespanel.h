// The properties panel: the routines the page model calls after a page grid changes.
#pragma once

#include <cstdint>

// The setup code of the section shown in the panel; for the page-information codes 1001 ...
// 6001 it also sets the category to 1 ... 6, otherwise the category is left unchanged.
int32_t GetCurrentSetupCode(int32_t &category);
// Puts the section container at the top (or the bottom when it is kept there).
void ResetPropertiesScrollPosition();
// Shows the scroll bar with its maximum when the sections are taller than the panel.
void UpdatePropertiesScrollBar();
// Shows the rows and columns of the page-information section (lblPageCount(0) and (1)).
void SetPageCountLabels(int32_t rows, int32_t columns);
