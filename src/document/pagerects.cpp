// The paper rectangles of the current page category.
#include "document/pagerects.h"
#include "document/project.h"

std::vector<PageRect> &CurrentPageRects()
{
    return CurrentProject().PageRects;
}
