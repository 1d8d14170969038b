// Speed of the project inventory in a large project: 2 000 project items named by 20 000
// symbols and wires. Saving writes the items into the document, opening reads them back and
// checks every reference, the prune drops the half nothing names, and placing a symbol gives
// it its kind's default items from a default items file of 70 kinds.
#include "core/globals.h"
#include "core/versionrecord.h"
#include "document/projectdocument.h"
#include "document/propertystore.h"
#include "document/versioninfo.h"
#include "editing/copypaste.h"
#include "editing/undohistory.h"
#include "inventory/projectinventory.h"
#include "inventory/symboldefaults.h"
#include "platform/engine/figure.h"
#include "platform/engine/figures.h"
#include "platform/engine/xproperty.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int32_t Items = 2000;
constexpr int32_t Carriers = 20000;
const QString ObjectId = QStringLiteral("SYMBOLDBINFOPROPERTIES");

ProjectItem MakeItem(int32_t n)
{
    ProjectItem item;
    ClearProjectItem(item);
    item.ItemType = 36;
    item.RecordVersion = 1.0f;
    item.RecordId = n;
    item.Single3 = 0.25f * float(n % 400);
    item.Single4 = 0.4f * float(n % 400);
    SetFixedText(item.Name, QStringLiteral("Item %1").arg(n));
    SetFixedText(item.Description,
                 QStringLiteral("Duplex Receptacle %1 A 125 V, White, Commercial Grade").arg(n));
    SetFixedText(item.Text30a, QStringLiteral("Brightline Electric"));
    SetFixedText(item.Text20a, QStringLiteral("BL-%1-W").arg(n));
    SetFixedText(item.DataFileName, QStringLiteral("RECEPTACLES_DUPLEX.kvi"));
    return item;
}

QString CarrierLabel(int32_t main, const QString &items, const QString &quantities)
{
    QStringList fields(20, QString());
    fields[0] = QStringLiteral("1");
    fields[1] = QStringLiteral("4");
    fields[2] = QStringLiteral("2");
    fields[3] = QStringLiteral("1");
    fields[14] = QString::number(main);
    fields[18] = items;
    fields[19] = quantities;
    return fields.join(u',');
}

// A fresh project: `Items` entries, and `Carriers` inserts naming main items and two additional
// ones among the entries whose index is odd when `halfUsed`, else among all of them.
void MakeProject(bool halfUsed)
{
    ProjectDocument().New();
    CopyDrawing().New();
    ResetUndoHistory();
    CreatePropertyObject(ProjectDocument(), ObjectId);
    CurrentVersionInfo().FILEVERSION = 1.2f;
    CurrentVersionInfo().INVENTORYINDEXSTRING.clear();
    CurrentVersionInfo().INVENTORYQUANTITYSTRING.clear();
    ClearProjectInventory();
    for (int32_t n = 1; n <= Items; ++n)
        AppendProjectItem(MakeItem(n));
    const auto pick = [halfUsed](int32_t k) {
        const int32_t i = 1 + k % Items;
        return halfUsed ? (i % 2 ? i : i - 1) : i;
    };
    for (int32_t c = 0; c < Carriers; ++c) {
        std::unique_ptr<engine::Figure> figure = engine::CreateFigure(
            c % 10 == 9 ? engine::ObjectKind::Polyline : engine::ObjectKind::Insert);
        const QString extra = QStringLiteral("%1;%2").arg(pick(c * 7 + 3)).arg(pick(c * 13 + 5));
        figure->setLabel(CarrierLabel(pick(c), extra, QStringLiteral("2;1")));
        ProjectDocument().AddFigure(std::move(figure));
    }
}

engine::Figure *Object()
{
    return GetMainPropertyObject(ProjectDocument(), ObjectId);
}

// What a project save does with the inventory: empty the object, prune, write every entry.
void SaveInventory()
{
    Object()->XProperties().RemoveAll();
    PruneProjectInventory();
    SaveProjectInventory();
}

void SaveProjectItems(benchmark::State &state)
{
    MakeProject(false);
    for (auto _ : state) {
        SaveInventory();
        benchmark::DoNotOptimize(Object()->XProperties().count());
    }
    if (ProjectInventoryCount() != Items)
        state.SkipWithError("the save dropped used entries");
}
BENCHMARK(SaveProjectItems)->Unit(benchmark::kMillisecond);

void OpenProjectItems(benchmark::State &state)
{
    MakeProject(false);
    SaveInventory();
    const engine::FigureRecord stored = Object()->record();
    for (auto _ : state) {
        state.PauseTiming();
        Object()->restore(stored);
        state.ResumeTiming();
        // What opening does: read the entries, empty the object, drop references beyond them.
        benchmark::DoNotOptimize(LoadProjectInventory().ok());
        RemoveInvalidSymboldbInfoArrayIndexs(0);
    }
    if (ProjectInventoryCount() != Items)
        state.SkipWithError("not every entry was read back");
}
BENCHMARK(OpenProjectItems)->Unit(benchmark::kMillisecond);

void PruneHalfOfTheItems(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        MakeProject(true);
        state.ResumeTiming();
        PruneProjectInventory();
    }
    if (ProjectInventoryCount() != Items / 2)
        state.SkipWithError("the prune kept unused entries");
}
BENCHMARK(PruneHalfOfTheItems)->Unit(benchmark::kMillisecond)->Iterations(10);

// 70 kinds with a main item and four additional ones each; a project inventory that already
// holds 2 000 other entries, so finding the kind's items looks through all of them.
void AttachDefaultItems(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString previous = Globals().SymbolDefaultDbFile;
    Globals().SymbolDefaultDbFile = dir.filePath(QStringLiteral("Default Inventory Database.dat"));
    for (int32_t kind = 1; kind <= 70; ++kind)
        for (int32_t k = 0; k < 5; ++k) {
            int32_t n = 0;
            WriteSymbolDefaultRecord(nullptr, n, 4, kind, 1, k == 0 ? 0 : 1, k + 1,
                                     MakeItem(10000 + kind * 10 + k));
        }
    MakeProject(false);
    engine::InsertFigure symbol;
    int32_t kind = 0;
    for (auto _ : state) {
        kind = kind % 70 + 1;
        symbol.setLabel(QStringLiteral("1,4,%1,1,,,,,,,,,Device,Receptacles").arg(kind));
        if (AttachDefaultInventory(&symbol) != 0)
            state.SkipWithError("the default items were not attached");
    }
    Globals().SymbolDefaultDbFile = previous;
}
BENCHMARK(AttachDefaultItems)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
