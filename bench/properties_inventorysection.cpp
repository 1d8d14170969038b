// The inventory section for a large selection: 500 selected symbols carrying 10 items each (a
// main item and nine additional ones), gathered and the section built with its rows.
#include "document/projectdocument.h"
#include "inventory/fieldvalues.h"
#include "inventory/projectinventory.h"
#include "platform/engine/document.h"
#include "platform/engine/figure.h"
#include "platform/engine/selection.h"
#include "properties/inventorysection.h"
#include "properties/propertiespanel.h"
#include "properties/selectionstate.h"

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The number of symbols placed in the working selection.
constexpr int32_t Symbols = 500;
// The item type given to every inventory record and passed to each field setter.
constexpr int32_t ReceptacleType = 36;

// Builds one receptacle record whose id and number fields come from `n`. For example, n = 3 gives
// the name "Item 3" and the values 3.5 and 4.0.
ProjectItem MakeItem(int32_t n)
{
    ProjectItem item;
    ClearProjectItem(item);
    item.ItemType = ReceptacleType;
    item.RecordVersion = 1;
    item.RecordId = n;
    SetInventoryFieldValue(item, ReceptacleType, 1, QStringLiteral("Item %1").arg(n));
    SetInventoryFieldValue(item, ReceptacleType, 2, QStringLiteral("Brightline Electric"));
    SetInventoryFieldValue(item, ReceptacleType, 14, 0.5f + float(n));
    SetInventoryFieldValue(item, ReceptacleType, 15, 1.0f + float(n));
    SetFixedText(item.DataFileName, QStringLiteral("RECEPTACLES_DUPLEX.kvi"));
    return item;
}

void BuildSectionForALargeSelection(benchmark::State &state)
{
    // The panel is created inside a 280 by 700 host widget that is shown before any section is
    // built.
    auto frame = std::make_unique<QWidget>();
    frame->resize(280, 700);
    CreatePropertiesPanel(frame.get());
    frame->show();
    engine::Document &doc = ProjectDocument();
    doc.New();
    ClearProjectInventory();
    // Adds ten records with ids 1 to 10, the ids the symbols' labels point at.
    for (int32_t n = 1; n <= 10; ++n)
        AppendProjectItem(MakeItem(n));
    engine::Selection *selection = doc.Selections().Add(QStringLiteral("0"));
    for (int32_t f = 0; f < Symbols; ++f) {
        auto figure = engine::CreateFigure(engine::ObjectKind::Insert);
        // Every symbol carries the same label. Field 15 names the inventory, and field 18 lists
        // the ids 2 to 10. Field 19 holds nine entries that match field 18 by position, so id 4
        // goes with 2 and id 7 with 3.
        QStringList fields(20, QString());
        fields[0] = QStringLiteral("1");
        fields[1] = QStringLiteral("4");
        fields[2] = QStringLiteral("2");
        fields[3] = QStringLiteral("1");
        fields[14] = QStringLiteral("1");
        fields[15] = QStringLiteral("RECEPTACLES");
        fields[18] = QStringLiteral("2;3;4;5;6;7;8;9;10");
        fields[19] = QStringLiteral("1;1;2;1;1;3;1;1;1");
        figure->setLabel(fields.join(u','));
        figure->setLayerName(QStringLiteral("POWER"));
        selection->AddItem(doc.AddFigure(std::move(figure)));
    }
    // Each iteration gathers the selection again, rebuilds the inventory section and handles
    // pending events, so layout and painting work is included in the time.
    for (auto _ : state) {
        GatherSelectionProperties(QStringLiteral("0"));
        benchmark::DoNotOptimize(SetInventorySectionForCurrentState(false, true, 0, 0));
        QApplication::processEvents();
    }
    // Leaves the shared project inventory empty after the run.
    ClearProjectInventory();
}
BENCHMARK(BuildSectionForALargeSelection)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
