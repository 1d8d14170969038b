// Merging a folder of inventory files (item files, sub-category names, selection lists and
// quick links) into the Database folder without losing anything the user has.
#pragma once

#include "platform/errorresult.h"

#include <QString>
#include <cstdint>
#include <functional>

// The progress display: shown with a caption and a value 0 to 100, hidden at the end.
struct ImportProgress
{
    std::function<void(const QString &caption)> Show;
    std::function<void(int32_t value)> SetValue;
    std::function<void()> Hide;
};

struct ImportReport
{
    int32_t Files = 0;        // "*.kvl", "*.kvi" and "*.kvc" files of the source folder
    int32_t RecordsAdded = 0; // item records appended to item files
    int32_t NotMerged = 0;    // source files kept because something failed
    int32_t Skipped = 0;      // selection lists whose list name has no width
    int32_t NamesRefused = 0; // sub-category names that cannot name a file (CheckInventoryName)
    int32_t LinksAdded = 0;
    int32_t LinksUnmatched = 0; // links whose item was found neither by id nor by content
};

// Merges the source folder's lists, sub-category names and item files into the database
// folder: new values and names are appended (a sub-category name that fails the name check is
// left out, counted, and its file kept as not merged); an item equal to none there (or differing
// only in its prices, with My Cost above 0) is appended with a new record id. With `deleteSources`
// every source file that merged without a failure is deleted. The database folder itself is
// refused as a source. A run-time failure stops with -2; what merged stays.
ErrorResult ImportInventory(const QString &sourceFolder, const QString &databaseFolder,
                            const ImportProgress &progress, ImportReport &report,
                            bool deleteSources);

// Merges the source "QuickLink.dat" into the database's. A link points at a record number,
// and imported items land at new numbers, so each link is pointed again at its item in the
// database: through the ids the last ImportInventory gave (or found) for it, else by finding
// its source record's equal in the database item file. Links matched neither way are skipped
// and counted; dividers are kept.
ErrorResult ImportQuickLinks(const QString &sourceFolder, const QString &databaseFolder,
                             const ImportProgress &progress, ImportReport &report,
                             bool deleteSources);

// Forgets what the last ImportInventory mapped (tests and a new import start clean).
void ClearImportedRecordMap();
