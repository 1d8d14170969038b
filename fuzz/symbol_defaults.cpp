// Fuzz target: any bytes as "Default Inventory Database.dat". Every record reads, the finders
// agree with it, and a new symbol placed twice gets valid project items without a second entry
// for any of them (a damaged item or a number that is not finite would break both). Deleting a
// kind's additional items leaves none of them.
#include "core/globals.h"
#include "fuzzsupport.h"
#include "inventory/projectinventory.h"
#include "inventory/symboldefaults.h"
#include "platform/engine/figure.h"

#include <cstring>

using fuzzsupport::Require;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzsupport::Start(argc, argv);
    Globals().SymbolDefaultDbFile =
        fuzzsupport::Home() + QStringLiteral("/Default Inventory Database.dat");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzsupport::WriteInput(QStringLiteral("Default Inventory Database.dat"), data, size);
    ClearProjectInventory();
    const int32_t count = int32_t(size / SymbolDefaultRecordSize);
    // The kind of the first record, so that a placement finds something to attach.
    SymbolDefaultHead first;
    if (size >= sizeof first)
        std::memcpy(&first, data, sizeof first);
    const int32_t s = first.SymbolSubCategory, t = first.SymbolItemType,
                  u = first.SymbolSubItemType;

    for (int32_t n = 1; n <= count; ++n) {
        SymbolDefaultHead head;
        ProjectItem item;
        Require(ReadSymbolDefaultRecord(nullptr, n, head, item) == 0, "a record in range reads");
        Require(ProjectItemsEqual(item, item), "a default item equals itself");
    }
    const int32_t main = FindSymbolDefaultRecord(nullptr, s, t, u, 0, 1);
    Require(count == 0 ? main == -1 : main >= 0 && main <= count, "the main record is in range");
    QString records, quantities;
    Require(FindDefaultInventoryRecords(nullptr, s, t, u, records, quantities) == (count ? 0 : -1),
            "the additional records are listed");
    Require(records.count(u';') == quantities.count(u';'), "one quantity a record");
    CountSymbolDefaultItemsAfterAdd(nullptr, s, t, u, ProjectInventory());

    const QString label = QStringLiteral("2,%1,%2,%3,,,,,,,,,Fuzz,,,,,,,").arg(s).arg(t).arg(u);
    int32_t entries = -1;
    for (int placed = 0; placed < 2; ++placed) {
        std::unique_ptr<engine::Figure> symbol = engine::CreateFigure(engine::ObjectKind::Insert);
        symbol->setLabel(label);
        Require(AttachDefaultInventory(symbol.get()) == 0, "a readable file attaches");
        if (placed == 1)
            Require(ProjectInventoryCount() == entries, "a second placement adds no entry");
        entries = ProjectInventoryCount();
    }
    for (int32_t i = 1; i <= ProjectInventoryCount(); ++i)
        Require(IsValidProjectItem(ProjectInventory()[size_t(i)]), "every entry is valid");

    Require(DeleteSymbolDefaultRecords(nullptr, s, t, u, 1, false, ProjectItem()) == 0,
            "the additional records are deleted");
    Require(FindDefaultInventoryRecords(nullptr, s, t, u, records, quantities) <= 0 &&
                records.isEmpty(),
            "none of them is left");
    ClearProjectInventory();
    return 0;
}
