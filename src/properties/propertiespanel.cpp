// The properties panel. Waiting for the properties panel subsystem: these do nothing yet
// (listed in docs/pending.md).
#include "properties/propertiespanel.h"

void ResetPropertiesScrollPosition() {}

void UpdatePropertiesScrollBar() {}

void SetPageCountLabels(int32_t, int32_t) {}
