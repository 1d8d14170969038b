// The page selectors: small drawings of a category's page grid (vdPageSelect(0) and (1)).
#pragma once

#include <cstdint>

// Rebuilds the drawing of selector `selectorIndex` (0 the quick page display, 1 the floor-plan
// page selection) for a category; callers pass transposition -1, highlight 1 for selector 1.
void DrawPageSelector(int32_t selectorIndex, int32_t category, int32_t transposition,
                      int32_t highlight);

// The outline of a page on the page selectors, and the placing of their thumbnails.
void DrawPageOutline(int32_t category, int32_t page);
void PlacePageSelectThumbnails();
