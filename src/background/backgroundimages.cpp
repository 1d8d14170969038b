// Floor-plan background images. Waiting for the background image subsystem: these do
// nothing yet (listed in docs/pending.md).
#include "background/backgroundimages.h"

void DeletePageBackgroundImages() {}

void AlignBackgroundImagesWithPages(const std::vector<PageRect> &) {}
