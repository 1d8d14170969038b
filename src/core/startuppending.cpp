// Placeholders of routines whose subsystems are not built yet; none changes anything.
#include "core/startuppending.h"

#include "core/registry.h"

void SetInventoryCategoryNames() {}

// Returns success without reading the folder, so start-up carries on as though every record
// already had an id.
ErrorResult AssignMissingRecordIds(const QString &, bool)
{
    return ErrorResult::success();
}

// The stored value is trimmed, so a value of only blanks reads as an empty path.
QString GetImportNewDatabasePath()
{
    return ReadRegistryValue(QStringLiteral("Settings"), QStringLiteral("Import New Database Path"),
                             QString())
        .trimmed();
}

// The path is written as given; only the reading side trims it.
void SetImportNewDatabasePath(const QString &path)
{
    WriteRegistryValue(QStringLiteral("Settings"), QStringLiteral("Import New Database Path"),
                       path);
}

// Refuses with a badInput error rather than success, so the caller learns that nothing was merged
// and can show the message.
ErrorResult ImportInventory(const QString &, const QString &, bool)
{
    return ErrorResult::badInput(QStringLiteral("Importing inventory items is not available yet."));
}

ErrorResult ImportQuickLinks(const QString &, const QString &)
{
    return ErrorResult::badInput(QStringLiteral("Importing quick links is not available yet."));
}

void InitializeCategoryTable() {}

// Success without any data, so start-up goes on to load the wall snap information.
ErrorResult MergeDefaultWallSnapInfo()
{
    return ErrorResult::success();
}

ErrorResult LoadWallSnapInfo()
{
    return ErrorResult::success();
}

void ClearOrganizerLists() {}
void InitLibraryLayout() {}
void SetMainLibraryColors() {}
void SetSubLibraryColors() {}

// Refuses like ImportInventory, so start-up sees that no library was built.
ErrorResult BuildSymbolLibraries()
{
    return ErrorResult::badInput(
        QStringLiteral("Building the symbol libraries is not available yet."));
}

void InitializeDrawingToolValues() {}
void LoadPenStyleTable() {}
void InitializeDrawingToolCursor() {}
void SetScaleRatioCalculatorCaption(bool) {}
void SetKeyboardHookMonitoring(int32_t) {}

void BuildHatchPatternTable() {}
void SetRotateToolbarImages(bool) {}
void PreloadPropertiesInventoryRows(int32_t, int32_t) {}

void SetEditMenuCaptions() {}
void BuildSecondaryWindowToolbar() {}
void SetPanelControlsForeColor(int32_t) {}

// An empty text is the "no newer release" answer, so callers never offer an update.
QString CheckForUpdates()
{
    return QString();
}

void SetUpdateButtonState(int32_t, const QString &) {}
