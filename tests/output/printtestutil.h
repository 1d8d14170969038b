// Page information the print tests share: a row of Letter pages with half-inch margins.
#pragma once

#include "document/pageinfo.h"

inline PageInfo LetterPages(int32_t columns, int32_t orientation)
{
    PageInfo info;
    info.PAGECOLUMNS = columns;
    info.PAGEROWS = 1;
    info.PAPERINDEX = 0;
    info.PAPERNAME = QStringLiteral("Letter");
    info.PAPERWIDTH = 8.5f;
    info.PAPERHEIGHT = 11.0f;
    info.PAPERORIENTATION = orientation;
    info.TOPMARGIN = info.BOTTOMMARGIN = info.LEFTMARGIN = info.RIGHTMARGIN = 0.5f;
    return info;
}
