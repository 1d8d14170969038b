// The inventory as start-up prepares and imports it.
#pragma once

#include "platform/errorresult.h"

#include <QString>
#include <cstdint>

void SetInventoryCategoryNames();
// Gives every inventory record without an id a new one; `showDoneMessage` shows the closing
// message.
ErrorResult AssignMissingRecordIds(const QString &databaseFolder, bool showDoneMessage);
// The folder an installer left new inventory files in (value "Import New Database Path").
QString GetImportNewDatabasePath();
void SetImportNewDatabasePath(const QString &path);
// Merges the item files of `sourceFolder` into the database; refuses until inventory is built.
ErrorResult ImportInventory(const QString &sourceFolder, const QString &databaseFolder,
                            bool useMainProgressBar);
ErrorResult ImportQuickLinks(const QString &sourceFolder, const QString &databaseFolder);
