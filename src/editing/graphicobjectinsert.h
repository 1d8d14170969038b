// Inserting a graphic object (a drawing file as one block reference) into the page and
// exploding a selected one into its figures; the file loading belongs to the libraries.
#pragma once

#include "platform/errorresult.h"

#include <QString>
#include <functional>

// The file loading of the libraries, reached through a slot the program fills: folder,
// file name (empty: ask), show messages, ask, x, y (-9999: the page's centre).
struct GraphicObjectInsertSlots
{
    std::function<ErrorResult(const QString &, const QString &, bool, bool, double, double)>
        LoadGraphicObjectProcedure;
};
GraphicObjectInsertSlots &GraphicObjectInsertSeam();
