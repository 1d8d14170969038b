// Speed of counting a large plan into report lines: 10 000 symbols and 5 000 wires on the Power
// layer, each naming 10 of 2 000 project items (a main item and nine additional ones).
#include "core/textencoding.h"
#include "document/categorylayers.h"
#include "document/propertystore.h"
#include "inventory/fieldvalues.h"
#include "inventory/projectinventory.h"
#include "platform/engine/figure.h"
#include "reports/reportlines.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int32_t Items = 2000;
constexpr int32_t Symbols = 10000;
constexpr int32_t Wires = 5000;
// The item type shared by every record and every field setter.
constexpr int32_t ReceptacleType = 36;

// Names and numbers repeat every 1 500 ids, so the 2 000 records contain duplicates. For example,
// n = 1 and n = 1501 both give "Item 1" and "BL-1".
ProjectItem MakeItem(int32_t n)
{
    ProjectItem item;
    ClearProjectItem(item);
    item.ItemType = ReceptacleType;
    item.RecordVersion = 1;
    item.RecordId = n;
    SetInventoryFieldValue(item, ReceptacleType, 1, QStringLiteral("Item %1").arg(n % 1500));
    SetInventoryFieldValue(item, ReceptacleType, 2, QStringLiteral("Brightline Electric"));
    SetInventoryFieldValue(item, ReceptacleType, 3, QStringLiteral("BL-%1").arg(n % 1500));
    SetInventoryFieldValue(item, ReceptacleType, 5, QStringLiteral("Duplex"));
    SetInventoryFieldValue(item, ReceptacleType, 14, 0.5f + float(n % 1500));
    SetInventoryFieldValue(item, ReceptacleType, 15, 1.0f + float(n % 1500));
    return item;
}

void MakePlan(engine::Document &doc)
{
    // Creates the standard layers, plus a property object for subcategories 1 to 5 of category 1
    // with "1" set to "1".
    CreateStandardLayers(doc);
    for (int32_t sub = 1; sub <= 5; ++sub)
        SetXpropValue(CreatePropertyObject(doc, GetSubCategoryPropertiesId(1, sub)),
                      QStringLiteral("1"), QStringLiteral("1"));
    ClearProjectInventory();
    for (int32_t n = 1; n <= Items; ++n)
        AppendProjectItem(MakeItem(n));
    // The first Symbols indices become inserts and the remaining Wires indices become polylines.
    // Field 2 of the label tells the two apart.
    for (int32_t f = 0; f < Symbols + Wires; ++f) {
        const bool wire = f >= Symbols;
        auto figure =
            engine::CreateFigure(wire ? engine::ObjectKind::Polyline : engine::ObjectKind::Insert);
        QStringList extra, quantities;
        for (int32_t k = 1; k <= 9; ++k) {
            // The nine extra ids spread over the range 1 to Items. For f = 0 they run from 132 (k
            // = 1) to 1180 (k = 9). Their values cycle 2, 3, 1.
            extra << QString::number(1 + (f * 7 + k * 131) % Items);
            quantities << QString::number(k % 3 + 1);
        }
        QStringList fields(20, QString());
        fields[0] = QStringLiteral("1");
        fields[1] = QStringLiteral("4");
        fields[2] = wire ? QStringLiteral("254") : QStringLiteral("2");
        fields[3] = QStringLiteral("1");
        // The main item wraps every Items figures, so f = 2000 names item 1 again.
        fields[14] = QString::number(1 + f % Items);
        fields[18] = extra.join(u';');
        fields[19] = quantities.join(u';');
        figure->setLabel(fields.join(u','));
        figure->setLayerName(QStringLiteral("POWER"));
        doc.AddFigure(std::move(figure));
    }
}

void CountLargePlan(benchmark::State &state)
{
    // Uses a local document instead of the project document, and reuses `lines` in every
    // iteration.
    engine::Document doc;
    MakePlan(doc);
    ReportLineList lines;
    for (auto _ : state) {
        CountProjectInventory(doc, lines);
        benchmark::DoNotOptimize(lines.data());
    }
    // The first entry of the list is not counted as a report line.
    state.counters["lines"] = double(lines.size() - 1);
    ClearProjectInventory();
}
BENCHMARK(CountLargePlan)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
