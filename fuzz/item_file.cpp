// Fuzz target: any bytes as an item file (".kvi"), read record by record and whole. Both reads
// give the same records, every record equals itself and is found where it lies (a number that is
// not finite would equal nothing), and its fields, list row and description can be made.
#include "core/settings.h"
#include "fuzzsupport.h"
#include "inventory/fieldvalues.h"
#include "inventory/inventoryfiles.h"
#include "inventory/itemtexts.h"
#include "inventory/projectinventory.h"

#include <cmath>
#include <cstring>

using fuzzsupport::Require;

// Runs once per process: Qt and the private home are set up first, then the database folder is
// pointed inside that home, so each run's input lands there and not in the user's own database
// folder.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzsupport::Start(argc, argv);
    Settings().DatabaseFolder = fuzzsupport::Home() + QStringLiteral("/Database");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Each run writes its bytes over the same file name in the database folder, so the file holds
    // only this input.
    const QString path = fuzzsupport::WriteInput(QStringLiteral("DEVICES_FUZZ.kvi"), data, size,
                                                 Settings().DatabaseFolder);
    ErrorResult opened;
    DatabaseFile file = OpenDatabaseFile(path, FileAccess::Read, FileShare::Read,
                                         FileCreation::OpenExisting, opened);
    // The file was just written, so failing to open it ends the run as a finding rather than as a
    // refused input.
    Require(file != nullptr, "the item file opens");
    const int32_t count = CountInventoryRecords(*file);
    // Only whole records count: with size equal to two records plus ten bytes, size /
    // InventoryRecordSize is 2 and the ten trailing bytes are ignored.
    Require(count == int32_t(size / InventoryRecordSize), "whole records are counted");
    QVector<InventoryRecord> all;
    Require(ReadAllInventoryRecords(*file, all).ok() && all.size() == count, "all records read");
    // Record numbers start at 1, so record n is compared with all[n - 1].
    for (int32_t n = 1; n <= count; ++n) {
        InventoryRecord record;
        Require(ReadInventoryRecord(*file, n, record).ok(), "a record in range reads");
        Require(std::memcmp(&record, &all[n - 1], sizeof record) == 0, "both reads agree");
        Require(std::isfinite(record.RecordVersion) && std::isfinite(record.Single1) &&
                    std::isfinite(record.Single10),
                "numbers read finite");
        Require(InventoryRecordsEqual(record, record, true), "a record equals itself");
        // An identical record earlier in the file may be found first, so the index can be below n
        // - 1 but never past it.
        const int32_t found = FindInventoryRecordInArray(record, all, true);
        Require(found >= 0 && found <= n - 1, "a record is found at or before its place");
        // Every field code from 1 to 66 is read, but only values that come back as float are
        // checked for finiteness.
        for (int32_t code = 1; code <= 66; ++code) {
            const QVariant value = GetInventoryFieldValue(record, record.ItemType, code);
            if (value.typeId() == QMetaType::Float)
                Require(std::isfinite(value.toFloat()), "a Single field reads finite");
        }
        const ProjectItem item = RecordToProjectItem(record, QStringLiteral("DEVICES_FUZZ.kvi"));
        Require(ProjectItemsEqual(item, item), "an item equals itself");
        int32_t priceState = 0;
        // The results of these three calls are discarded; they run so that the sanitizers watch
        // them handle every record.
        GetItemRowText(record.ItemType, item, priceState);
        DescribeInventoryItem(item, {QStringLiteral("Devices"), QStringLiteral("Fuzz")});
        RecordMatchesSearch(QStringLiteral("a"), record);
    }
    InventoryRecord beyond;
    // count + 1 is the first record number past the last whole record.
    Require(!ReadInventoryRecord(*file, count + 1, beyond).ok(), "a record beyond the end fails");
    return 0;
}
