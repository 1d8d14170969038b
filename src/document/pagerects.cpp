// The paper rectangles of the current page category.
#include "document/pagerects.h"

std::vector<PageRect> &CurrentPageRects()
{
    static std::vector<PageRect> rects(1);
    return rects;
}
