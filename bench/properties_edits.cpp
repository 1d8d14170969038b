// The properties panel's editors on a large selection: a colour change of every selected figure
// with its undo step, and one press of a rotate step button.
#include "canvas/drawingtools.h"
#include "document/projectdocument.h"
#include "editing/undohistory.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "properties/editprotocol.h"
#include "properties/rotationedits.h"
#include "properties/styleedits.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// `count` lines, all in the working selection.
void FillSelection(int count)
{
    // Starts from a new document and an empty undo history, so each run begins with exactly
    // `count` figures and no earlier undo steps.
    engine::Document &doc = ProjectDocument();
    doc.New();
    ResetUndoHistory();
    engine::Selection *working = doc.Selections().Add(WorkingSelectionName);
    for (int i = 0; i < count; ++i) {
        auto line = engine::CreateFigure(3);
        auto *l = engine::figure_cast<engine::LineFigure>(line.get());
        // Lays the figures out 100 to a row, each line rising by half a unit. For example, i = 250
        // starts at (50, 2) and ends at (50.5, 2.5).
        l->setStartPoint({double(i % 100), double(i / 100)});
        l->setEndPoint({i % 100 + 0.5, i / 100 + 0.5});
        l->setLabel(QStringLiteral("1,0,-1,0,,,,,0,100,,,Line"));
        // The pointer returned by AddFigure is what goes into the working selection, so the
        // selection lists the document's own figures.
        working->AddItem(doc.AddFigure(std::move(line)));
    }
}

void ColorChange(benchmark::State &state)
{
    FillSelection(int(state.range(0)));
    int color = 3;
    for (auto _ : state) {
        // Switches between colours 3 and 4, so every iteration changes each figure rather than
        // reapplying its current colour. The first iteration applies 4.
        color = color == 3 ? 4 : 3;
        ApplyColorButton(0, PaletteUsage::Selection, color);
        // Clearing the history outside the timing stops undo steps piling up across iterations.
        // Only the colour change and the recording of its step are measured.
        state.PauseTiming();
        ResetUndoHistory();
        state.ResumeTiming();
    }
}
// With UseRealTime the benchmark reports wall-clock time per iteration for the 10 000 selected
// figures.
BENCHMARK(ColorChange)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void RotateBarStep(benchmark::State &state)
{
    FillSelection(int(state.range(0)));
    for (auto _ : state) {
        RotateToolbarButton(4); // 45 degrees
        state.PauseTiming();
        // As with the colour change, the undo step left by each press is dropped untimed, so every
        // press starts from an empty history.
        ResetUndoHistory();
        state.ResumeTiming();
    }
}
BENCHMARK(RotateBarStep)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    LoadPenStyleTable();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
