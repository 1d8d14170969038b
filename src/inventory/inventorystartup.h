// The inventory as start-up prepares and imports it: category names, record ids and the
// import of the files an installer left in the folder "Import New Database Path" names.
#pragma once

#include "inventory/inventoryfiles.h"
#include "inventory/itemtypes.h"
#include "platform/errorresult.h"

#include <QString>
#include <cstdint>

// The folder an installer left new inventory files in (value "Import New Database Path").
QString GetImportNewDatabasePath();
void SetImportNewDatabasePath(const QString &path);
// Merges the item files, lists and sub-category names of `sourceFolder` into the database
// with the main window's progress bar, deleting each source that merged. Fails (so that
// start-up deletes nothing more) when a file could not be merged.
ErrorResult ImportInventoryAtStartup(const QString &sourceFolder, const QString &databaseFolder,
                                     bool useMainProgressBar);
// Merges the source "QuickLink.dat" into the database's and deletes it once merged.
ErrorResult ImportQuickLinksAtStartup(const QString &sourceFolder, const QString &databaseFolder);
