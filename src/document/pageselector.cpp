// The page selectors. Not built yet: does nothing (listed in docs/pending.md).
#include "document/pageselector.h"

void DrawPageSelector(int32_t, int32_t, int32_t, int32_t) {}

void DrawPageOutline(int32_t, int32_t) {}
void PlacePageSelectThumbnails() {}
