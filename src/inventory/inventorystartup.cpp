// The inventory steps of start-up: the registry value of the import folder and the import
// itself with the main window's progress bar.
#include "inventory/inventorystartup.h"

#include "core/mainwindowinterface.h"
#include "core/registry.h"
#include "inventory/inventoryimport.h"

#include <memory>

namespace {

// The main window's bar counts steps of one percent.
ImportProgress MainWindowProgress(bool use)
{
    // When the bar is not wanted, the import gets a default-constructed ImportProgress.
    if (!use)
        return {};
    // Both lambdas share the counter, which stays valid through each copy of the progress object.
    // SetValue uses it to step the bar only by the difference from what is already shown.
    auto shown = std::make_shared<int32_t>(0);
    ImportProgress progress;
    progress.Show = [shown](const QString &caption) {
        *shown = 0;
        ShowProgressBar(caption, 1.0);
    };
    progress.SetValue = [shown](int32_t value) {
        // One step per unit from the last value shown: going from 0 to 37 steps 37 times, and then
        // going to 40 steps 3 more. A value at or below the count steps nothing.
        for (; *shown < value; ++*shown)
            StepProgressBar(true);
    };
    progress.Hide = [] { HideProgressBar(); };
    return progress;
}

} // namespace

QString GetImportNewDatabasePath()
{
    // A missing value reads as an empty string, and blanks around a stored path are removed.
    return ReadRegistryValue(QStringLiteral("Settings"), QStringLiteral("Import New Database Path"),
                             QString())
        .trimmed();
}

void SetImportNewDatabasePath(const QString &path)
{
    WriteRegistryValue(QStringLiteral("Settings"), QStringLiteral("Import New Database Path"),
                       path);
}

ErrorResult ImportInventoryAtStartup(const QString &sourceFolder, const QString &databaseFolder,
                                     bool useMainProgressBar)
{
    ImportReport report;
    const ErrorResult r = ImportInventory(sourceFolder, databaseFolder,
                                          MainWindowProgress(useMainProgressBar), report, true);
    if (!r.ok())
        return r;
    // The import itself succeeded, but unmerged files are turned into an error so that start-up
    // stops there.
    if (report.NotMerged > 0)
        return ErrorResult::invalidData(
            QString::number(report.NotMerged) +
            QStringLiteral(" inventory file(s) could not be merged and were kept."));
    return ErrorResult::success();
}

ErrorResult ImportQuickLinksAtStartup(const QString &sourceFolder, const QString &databaseFolder)
{
    ImportReport report;
    // Quick links always use the main window's bar.
    return ImportQuickLinks(sourceFolder, databaseFolder, MainWindowProgress(true), report, true);
}
