// Our starter inventory: the readable item tables under data/inventory turned into the
// Database folder's item files, sub-category name files, selection lists and "QuickLink.dat",
// the default items of our symbol kinds and the inventory groups.
#pragma once

#include "platform/errorresult.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>

// The Database folder below a generated tree, where the inventory files go.
QString ShippedInventoryFolder(const QString &outputFolder);

// "Default Inventory Database.dat" of a generated tree (the program files folder).
QString ShippedSymbolDefaultFile(const QString &outputFolder);
// The Inventory Groups folder of a generated tree.
QString ShippedInventoryGroupsFolder(const QString &outputFolder);

struct InventoryGenerationReport
{
    QMap<QString, int32_t> ItemsByFile; // item file name -> number of items
    int32_t Items = 0;
    int32_t Links = 0;
    int32_t DefaultKinds = 0;   // symbol kinds with default items
    int32_t DefaultRecords = 0; // records of "Default Inventory Database.dat"
    QStringList Groups;         // group names, in the order of groups.txt
};

// Reads every "*.txt" of `sourceFolder` (sections "[Main / Sub]", a header of field names, one
// item a line, columns separated by "|"), "quicklinks.txt", "defaults.txt" (the items of each
// symbol kind) and "groups.txt", and writes the inventory files into
// ShippedInventoryFolder(outputFolder), the symbol defaults into ShippedSymbolDefaultFile and one
// "<name>.dbg" per group into ShippedInventoryGroupsFolder, replacing what was there. Record ids
// run from 1 in the order of the files and lines, so every build gives the same bytes.
ErrorResult GenerateShippedInventory(const QString &sourceFolder, const QString &outputFolder,
                                     InventoryGenerationReport *report = nullptr);
