// Fuzz target: any bytes as an inventory group file (".dbg"), read whole and main item only,
// listed, and written back. What reads is a main item and its additional items that equal
// themselves; written and read again, the additional items come back byte for byte.
#include "core/settings.h"
#include "fuzzsupport.h"
#include "inventory/inventorygroups.h"
#include "inventory/projectinventory.h"

#include <cstring>

using fuzzsupport::Require;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzsupport::Start(argc, argv);
    Settings().InventoryGroupsFolder = fuzzsupport::Home() + QStringLiteral("/Inventory Groups");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString folder = Settings().InventoryGroupsFolder;
    const QString path = fuzzsupport::WriteInput(QStringLiteral("Fuzz.dbg"), data, size, folder);
    QVector<ProjectItem> items;
    const bool read = ReadInventoryGroupFile(path, items).ok();
    // Listing reads the folder's groups: the one file, by category and by size.
    ListInventoryGroups(QStringLiteral("Wire"), true, 40);
    ListInventoryGroups(QString(), false, 0);
    if (!read) {
        Require(items.isEmpty(), "a refused group leaves the array as it was");
        return 0;
    }
    Require(items.size() >= 2, "a group holds at least its main item");
    for (qsizetype i = 1; i < items.size(); ++i)
        Require(ProjectItemsEqual(items[i], items[i]), "an item equals itself");
    QVector<ProjectItem> main;
    Require(ReadInventoryGroupFile(path, main, 1).ok() && main.size() == 2 &&
                std::memcmp(&main[1], &items[1], sizeof(ProjectItem)) == 0,
            "the main item alone reads the same");

    const QString copy = folder + QStringLiteral("/Copy.dbg");
    Require(WriteInventoryGroupFile(copy, items).ok(), "a group read can be written");
    QVector<ProjectItem> again;
    Require(ReadInventoryGroupFile(copy, again).ok() && again.size() == items.size(),
            "a group written reads back");
    for (qsizetype i = 2; i < items.size(); ++i)
        Require(std::memcmp(&again[i], &items[i], sizeof(ProjectItem)) == 0,
                "additional items come back byte for byte");
    QFile::remove(copy);
    return 0;
}
