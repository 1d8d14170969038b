// Speed of the Inventory Manager: opening it on our shipped inventory with its largest category
// listed, and a search over a generated 20 000-item database to the last hit with the window's
// events looked at between slices.
#include "core/colortable.h"
#include "core/settings.h"
#include "datagen/inventorydata.h"
#include "inventory/inventoryrecord.h"
#include "inventorywindows/frmdatabasemanager.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

// Generates the inventory from the source tree into a temporary folder and remembers the item file
// with the most items. If generation fails, largest stays empty, and the benchmark treats that as
// failure.
struct ShippedInventory
{
    QTemporaryDir dir;
    QString largest; // the item file with the most items
    int32_t largestCount = 0;
    ShippedInventory()
    {
        InventoryGenerationReport report;
        if (!GenerateShippedInventory(QStringLiteral(KELVANE_SOURCE_DIR "/data/inventory"),
                                      dir.path(), &report)
                 .ok())
            return;
        // The strict > keeps the first file met among those tied for the largest count.
        for (auto it = report.ItemsByFile.cbegin(); it != report.ItemsByFile.cend(); ++it)
            if (it.value() > largestCount) {
                largest = it.key();
                largestCount = it.value();
            }
    }
    QString Folder() const { return ShippedInventoryFolder(dir.path()); }
};

void BM_OpenManagerAndListLargestCategory(benchmark::State &state)
{
    // Because this is static, generation runs once, on the first call, rather than each time the
    // benchmark function is entered.
    static ShippedInventory inventory;
    if (inventory.largest.isEmpty()) {
        state.SkipWithError("the shipped inventory could not be generated");
        return;
    }
    // The settings point at the generated folder before any window is built in the loop.
    Settings().DatabaseFolder = inventory.Folder();
    for (auto _ : state) {
        // A new window is made each pass, so the timing covers setup, showing, the first event
        // processing and listing the category.
        frmDatabaseManager w;
        w.Setup(0, QString());
        w.show();
        // Lets the events pending after show run before the category is selected.
        QApplication::processEvents();
        w.SelectCategoryPath(inventory.largest, true);
        benchmark::DoNotOptimize(w.ctList1->topLevelItemCount());
        // The list must hold exactly as many top-level rows as the largest file has items;
        // otherwise the run is marked as an error.
        if (w.ctList1->topLevelItemCount() != inventory.largestCount)
            state.SkipWithError("the largest category was not listed");
        w.close();
    }
    state.counters["items"] = inventory.largestCount;
}
BENCHMARK(BM_OpenManagerAndListLargestCategory)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SearchTwentyThousandItems(benchmark::State &state)
{
    static QTemporaryDir dir;
    // An immediately invoked lambda on a function-local static: the 40 files of 500 records are
    // written once, and a failed open or a short write makes written false.
    static const bool written = [] {
        const char *const words[] = {"Duplex", "Switch", "Breaker", "LED",    "Box",    "Cable",
                                     "White",  "Ivory",  "Gray",    "Single", "Double", "Pole"};
        int32_t id = 1;
        for (int f = 0; f < 40; ++f) {
            QByteArray bytes;
            for (int i = 0; i < 500; ++i, ++id) {
                InventoryRecord r;
                r.ItemType = 36;
                r.RecordVersion = 1.0f;
                r.RecordId = id;
                const QString text =
                    QStringLiteral("%1 %2 %3 A")
                        .arg(QLatin1String(words[id % 12]), QLatin1String(words[(id / 12) % 12]))
                        .arg(15 + id % 40);
                SetFixedText(r.Name, text);
                SetFixedText(r.Description, text + QStringLiteral(" 125 V Commercial Grade"));
                SetFixedText(r.Text30a, QStringLiteral("Maker %1").arg(id % 30));
                r.Single1 = 120;
                r.Single2 = float(15 + id % 40);
                r.Single3 = float(id % 997) / 10.0f;
                bytes.append(RecordBytes(r), InventoryRecordSize);
            }
            QFile file(QStringLiteral("%1/RECEPTACLES_GROUP %2.kvi").arg(dir.path()).arg(f));
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                return false;
        }
        return true;
    }();
    if (!written) {
        state.SkipWithError("the database could not be written");
        return;
    }
    Settings().DatabaseFolder = dir.path();
    // The window is built and shown once, outside the loop, so only SearchInventoryFiles is timed.
    frmDatabaseManager w;
    w.Setup(0, QString());
    w.show();
    QApplication::processEvents();
    int32_t hits = 0;
    // hits keeps the result of the last pass.
    for (auto _ : state)
        hits = w.SearchInventoryFiles(QStringLiteral("ivory"));
    state.counters["hits"] = hits;
    w.close();
}
BENCHMARK(BM_SearchTwentyThousandItems)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // The window keeps its settings; they go to a folder of this run, not the user's.
    QTemporaryDir home;
    // These variables are set before QApplication is created and before any benchmark builds a
    // window.
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toLocal8Bit());
    QApplication app(argc, argv);
    // The colour table is built once, before any benchmark runs.
    BuildColorTable();
    // Initialize reads the benchmark flags from argc and argv after QApplication has been given
    // them.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
