// Smart Blocks: opening the panel schedule in the editor (Setup with its 126 entered and 8
// calculated boxes), one entry with every recalculation, and loading a Smart Block file into a
// plan of 50 000 figures.
#include "datagen/smartblockdata.h"
#include "libraries/smartblockeditor.h"
#include "libraries/smartblockfiles.h"
#include "libraries/smartblocktext.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The shipped blocks generated once into a temporary folder.
QString ShippedFolder()
{
    // The static folder lives until the process exits, and the generation runs only on the first
    // call. Every later call reuses that result.
    static QTemporaryDir dir;
    static const bool made = GenerateShippedSmartBlocks(
                                 QStringLiteral(KELVANE_SOURCE_DIR "/data/smartblocks"), dir.path())
                                 .ok();
    // If the generation failed, the result is an empty string. Callers then build paths such as
    // "/Schedules", and the later load fails on them.
    return made ? ShippedSmartBlockFolder(dir.path()) : QString();
}

// A plan holding the schedule as block "SCHEDULE".
void LoadSchedule(engine::Document &plan, QString &blockName)
{
    QString folder = ShippedFolder() + QStringLiteral("/Schedules"),
            name = QStringLiteral("Panel Schedule.vdf"), full;
    // The schedule is loaded as an ordinary Smart Block file into the plan that was passed in.
    // `full` is passed as a non-const QString.
    LoadSmartBlockFile(plan, nullptr, nullptr, QString(), folder, name, QStringLiteral("0"), 0, 0,
                       QString(), 1, false, full, false);
    // The loaded block is taken to be the plan's last figure, read as an insert. This relies on
    // the load having just appended it.
    blockName = engine::figure_cast<engine::InsertFigure>(plan.Figures().last())->BlockName();
}

// A fresh editor is built in each iteration, so its construction and destruction are timed along
// with Setup. The plan is loaded only once, before timing starts.
void BM_EditorSetupOnTheSchedule(benchmark::State &state)
{
    engine::Document plan;
    QString block;
    LoadSchedule(plan, block);
    for (auto _ : state) {
        SmartBlockEditor editor;
        // A failed Setup marks the run as skipped. The loop still runs to the end.
        if (!editor.Setup(plan, block, QStringLiteral("Panel")))
            state.SkipWithError("no block");
        // Reading the calculated-box count keeps the result of Setup in use, so the call is not
        // optimised away.
        benchmark::DoNotOptimize(editor.CalculatedBoxes().size());
    }
}
BENCHMARK(BM_EditorSetupOnTheSchedule)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EntryWithRecalculation(benchmark::State &state)
{
    engine::Document plan;
    QString block;
    LoadSchedule(plan, block);
    // The editor is set up once, outside the loop. Only the entry and the recalculation are timed.
    SmartBlockEditor editor;
    editor.Setup(plan, block, QStringLiteral("Panel"));
    // Box 301 is looked up once. Each iteration reuses this pointer into the editor's document.
    engine::Figure *load = FindSmartBlockTextBoxFigure(editor.document(), 301);
    // The value goes up on every entry (100, 101, 102, …), so each write changes the box's text.
    int value = 100;
    for (auto _ : state) {
        SetTextBoxText(editor.document(), load, QString::number(value++));
        RecalculateTextBoxes(editor.document(), editor.CalculatedBoxes());
    }
}
BENCHMARK(BM_EntryWithRecalculation)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadIntoALargePlan(benchmark::State &state)
{
    engine::Document plan;
    // Lines are laid out on a grid 500 wide. For example, i = 1234 gives a start of (234, 2) and
    // an end of (234.5, 2.5), and 50 000 lines fill 100 rows.
    for (int i = 0; i < state.range(0); ++i) {
        auto line = std::make_unique<engine::LineFigure>();
        line->setStartPoint({double(i % 500), double(i / 500)});
        line->setEndPoint({double(i % 500) + 0.5, double(i / 500) + 0.5});
        plan.AddFigure(std::move(line));
    }
    // Extents are computed once, before timing starts, so that work is not part of the first timed
    // load.
    plan.Extents();
    QString folder = ShippedFolder() + QStringLiteral("/Title Blocks"), full;
    for (auto _ : state) {
        // The name is rebuilt in each iteration because it is passed to the load as a non-const
        // QString.
        QString name = QStringLiteral("Title Block.vdf");
        const ErrorResult r =
            LoadSmartBlockFile(plan, nullptr, nullptr, QString(), folder, name, QStringLiteral("0"),
                               0, 0, QString(), 1, false, full, false);
        if (!r.ok()) {
            state.SkipWithError("not loaded");
            break;
        }
        // Removing the inserted title block is kept out of the timing. Every load then meets a
        // plan of the same size.
        state.PauseTiming();
        plan.DeleteFigure(plan.Figures().last());
        state.ResumeTiming();
    }
    // The counter records the plan size, so results for different arguments can be told apart.
    state.counters["figures"] = double(state.range(0));
}
BENCHMARK(BM_LoadIntoALargePlan)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // The Qt GUI application object is created before any benchmark builds documents or fonts, and
    // it lasts for the whole run.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
