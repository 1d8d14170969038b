// Our starter inventory: the readable item tables under data/inventory turned into the
// Database folder's item files, sub-category name files, selection lists and "QuickLink.dat".
#pragma once

#include "platform/errorresult.h"

#include <QMap>
#include <QString>
#include <cstdint>

// The Database folder below a generated tree, where the inventory files go.
QString ShippedInventoryFolder(const QString &outputFolder);

struct InventoryGenerationReport
{
    QMap<QString, int32_t> ItemsByFile; // item file name -> number of items
    int32_t Items = 0;
    int32_t Links = 0;
};

// Reads every "*.txt" of `sourceFolder` (sections "[Main / Sub]", a header of field names, one
// item a line, columns separated by "|") and "quicklinks.txt", and writes the inventory files
// into ShippedInventoryFolder(outputFolder), replacing the inventory files there. Record ids
// run from 1 in the order of the files and lines, so every build gives the same bytes.
ErrorResult GenerateShippedInventory(const QString &sourceFolder, const QString &outputFolder,
                                     InventoryGenerationReport *report = nullptr);
