// The inventory as start-up prepares and imports it. Waits for its subsystem (docs/pending.md).
#include "inventory/inventorystartup.h"

#include "core/registry.h"

void SetInventoryCategoryNames() {}

ErrorResult AssignMissingRecordIds(const QString &, bool)
{
    return ErrorResult::success();
}

QString GetImportNewDatabasePath()
{
    return ReadRegistryValue(QStringLiteral("Settings"), QStringLiteral("Import New Database Path"),
                             QString())
        .trimmed();
}

void SetImportNewDatabasePath(const QString &path)
{
    WriteRegistryValue(QStringLiteral("Settings"), QStringLiteral("Import New Database Path"),
                       path);
}

ErrorResult ImportInventory(const QString &, const QString &, bool)
{
    return ErrorResult::badInput(QStringLiteral("Importing inventory items is not available yet."));
}

ErrorResult ImportQuickLinks(const QString &, const QString &)
{
    return ErrorResult::badInput(QStringLiteral("Importing quick links is not available yet."));
}
