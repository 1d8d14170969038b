// The paper rectangles of the current page category (`CurrentPageRects`): entry 0 stays
// empty, entry n holds page n. Collecting them from the document follows.
#pragma once

#include <vector>

struct PageRect
{
    double x1 = 0.0; // lower-left corner, inches
    double y1 = 0.0;
    double x2 = 0.0; // upper-right corner
    double y2 = 0.0;
};

std::vector<PageRect> &CurrentPageRects();
