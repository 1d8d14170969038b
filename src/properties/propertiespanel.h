// The properties panel: the routines the page model calls after a page grid changes.
#pragma once

#include "properties/setupcodes.h"

#include <cstdint>

// Puts the section container at the top (or the bottom when it is kept there).
void ResetPropertiesScrollPosition();
// Shows the scroll bar with its maximum when the sections are taller than the panel.
void UpdatePropertiesScrollBar();
// Shows the rows and columns of the page-information section (lblPageCount(0) and (1)).
void SetPageCountLabels(int32_t rows, int32_t columns);
