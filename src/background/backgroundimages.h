// Floor-plan background images: the routines the page model calls when a page grid changes.
#pragma once

#include "document/pagerects.h"

#include <vector>

// Deletes the floor-plan background images whose page number lies beyond the floor plans'
// page count (or whose Label names no page).
void DeletePageBackgroundImages();
// Moves every floor-plan background image from its page's old rectangle to the page's new
// rectangle in CurrentPageRects, keeping its offset within the page.
void AlignBackgroundImagesWithPages(const std::vector<PageRect> &oldPageRects);
