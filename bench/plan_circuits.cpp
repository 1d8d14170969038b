// Circuits on large plans: undoing the deletion of a circuit's members in a plan of 10 000
// devices and wires in 50 circuits (the restore and the recount that follows it), the recount
// alone, and highlighting a 500-member circuit in a plan of 50 000 figures.
#include "canvas/figurerecords.h"
#include "document/categorylayers.h"
#include "document/projectdocument.h"
#include "document/propertystore.h"
#include "editing/selection.h"
#include "editing/undohistory.h"
#include "plan/circuits.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString Label(int sub, int kind, const QString &circuit)
{
    QStringList f(20);
    f[0] = QStringLiteral("1");
    f[1] = QString::number(sub);
    f[2] = QString::number(kind);
    f[12] = QStringLiteral("Item");
    f[16] = circuit;
    return f.join(QLatin1Char(','));
}

// `count` figures on the power layer, half wires and half devices, spread over `circuits`
// circuits (the rest of a bigger plan on the walls layer).
void FillPlan(int members, int circuits, int others)
{
    engine::Document &doc = ProjectDocument();
    doc.New();
    ResetUndoHistory();
    CreateStandardLayers(doc);
    CreatePropertyObject(doc, GetCircuitPropertiesId(4));
    CreatePropertyObject(doc, GetCircuitPropertiesId(5));
    UndoRestoreSeam().RestoreCircuitRecord = [](const UndoRecord &r, int32_t d, int32_t k) {
        return RestoreCircuitUndoRecord(ProjectDocument(), r, d, k);
    };
    UndoRestoreSeam().StepListeners = {RecountCircuitsAfterStep};
    for (int c = 0; c < circuits; ++c)
        AddCircuit(doc, 4, QStringLiteral("Circuit %1").arg(c), QString(), false);
    const QString power = GetCategoryLayerName(1, 4);
    for (int i = 0; i < members; ++i) {
        const QString circuit = QStringLiteral("Circuit %1").arg(i % circuits);
        if (i % 2 == 0) {
            auto f = engine::CreateFigure(engine::ObjectKind::Polyline);
            auto *p = engine::figure_cast<engine::PolylineFigure>(f.get());
            p->appendVertex({double(i % 100), double(i / 100)});
            p->appendVertex({i % 100 + 0.5, double(i / 100)});
            p->setLayerName(power);
            p->setLabel(Label(4, 254, circuit));
            doc.AddFigure(std::move(f));
        } else {
            engine::Figure *f =
                doc.AddBlockReference(QStringLiteral("SYM"), QPointF(i % 100, i / 100.0));
            f->setLayerName(power);
            f->setLabel(Label(4, 3, circuit));
        }
    }
    const QString walls = GetCategoryLayerName(1, 1);
    for (int i = 0; i < others; ++i) {
        auto f = engine::CreateFigure(engine::ObjectKind::Line);
        f->setLayerName(walls);
        f->setLabel(Label(1, 1, QString()));
        doc.AddFigure(std::move(f));
    }
    RecountCircuits(doc, {4});
}

// Deleting a circuit (its 200 members) and undoing it: the figures and the record come back
// and the circuits are counted again.
void BM_UndoCircuitDeleteWithRecount(benchmark::State &state)
{
    FillPlan(10000, 50, 0);
    for (auto _ : state) {
        state.PauseTiming();
        DeleteCircuit(ProjectDocument(), 4, QStringLiteral("Circuit 7"));
        state.ResumeTiming();
        UndoRedo(UndoableStepCount(), 0);
        state.PauseTiming();
        ResetUndoHistory();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoCircuitDeleteWithRecount)->Unit(benchmark::kMillisecond);

void BM_RecountAfterUndo(benchmark::State &state)
{
    FillPlan(10000, 50, 0);
    for (auto _ : state)
        RecountCircuits(ProjectDocument(), {4, 5});
}
BENCHMARK(BM_RecountAfterUndo)->Unit(benchmark::kMillisecond);

void BM_HighlightCircuit(benchmark::State &state)
{
    FillPlan(10000, 20, 40000); // 500 members per circuit
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            SelectCircuitObjects(ProjectDocument(), 4, QStringLiteral("Circuit 3"), 1));
        state.PauseTiming();
        ClearSelection(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HighlightCircuit)->Unit(benchmark::kMillisecond);

// The same plan, a circuit without members: the pass over the figures alone.
void BM_HighlightEmptyCircuit(benchmark::State &state)
{
    FillPlan(10000, 20, 40000);
    AddCircuit(ProjectDocument(), 4, QStringLiteral("Empty"), QString(), false);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            SelectCircuitObjects(ProjectDocument(), 4, QStringLiteral("Empty"), 1));
}
BENCHMARK(BM_HighlightEmptyCircuit)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        qputenv(name, home.path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
