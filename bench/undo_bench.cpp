// The undo history on a large drawing: recording both halves of a move of every figure, and
// undoing and redoing it with the progress bar shown, at 10 000 and 100 000 figures.
#include "document/projectdocument.h"
#include "editing/editcommands.h"
#include "editing/undohistory.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "support/fakemainwindow.h"

#include <QApplication>
#include <QProgressBar>
#include <benchmark/benchmark.h>

namespace {

// A main window whose progress bar is a real widget, so its cost is in the figures.
class ProgressWindow : public testsupport::FakeMainWindow
{
public:
    // Stores the amount each StepProgress adds and restarts the bar at zero under the new caption.
    void ShowProgress(const QString &caption, double step) override
    {
        m_step = step;
        m_value = 0;
        bar.setFormat(caption);
        bar.setValue(0);
        bar.show();
    }
    void StepProgress(bool) override
    {
        m_value += m_step;
        // The value is capped at 100, so extra steps leave the bar full. For example, a step of
        // 0.01 taken 12 000 times gives 120, which is shown as 100.
        bar.setValue(int(std::min(100.0, m_value)));
    }
    void HideProgress() override { bar.hide(); }
    QProgressBar bar;

private:
    // m_step is the amount added per StepProgress, and m_value is the unclamped running total.
    double m_step = 0, m_value = 0;
};

std::vector<engine::Figure *> Fill(int count)
{
    engine::Document &doc = ProjectDocument();
    doc.New();
    ResetUndoHistory();
    std::vector<engine::Figure *> figures;
    figures.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        auto line = engine::CreateFigure(engine::ObjectKind::Line);
        auto *l = engine::figure_cast<engine::LineFigure>(line.get());
        l->setStartPoint({double(i % 100), double(i / 100)});
        l->setEndPoint({i % 100 + 0.5, i / 100 + 0.5});
        l->setLabel(QStringLiteral("1,0,-1,0,,,,,0,100,,,Line"));
        figures.push_back(doc.AddFigure(std::move(line)));
    }
    return figures;
}

void MoveAll(const std::vector<engine::Figure *> &figures)
{
    // The batch stays alive for the whole loop, so every figure's Move happens inside one change
    // batch.
    engine::ChangeBatch batch(&ProjectDocument());
    for (engine::Figure *f : figures)
        f->Move({0, 0}, {1, 1});
}

void RecordMove(benchmark::State &state)
{
    // The figures are built once per benchmark argument, outside the timed loop.
    const auto figures = Fill(int(state.range(0)));
    for (auto _ : state) {
        // Each iteration times the recording of the state before the move and of the state after
        // it. The move itself and the history reset run untimed.
        AddFiguresUndoStep(QStringLiteral("Group Move"), UndoKind::Changed, figures);
        state.PauseTiming();
        MoveAll(figures);
        state.ResumeTiming();
        AddFiguresUndoStep(QStringLiteral("Group Move"), UndoKind::Changed, figures);
        state.PauseTiming();
        ResetUndoHistory();
        state.ResumeTiming();
    }
    // One more untimed before-and-after pair after the loop gives the size counter. RecordBytes is
    // shown in MiB, so 3 145 728 bytes reads as 3.0.
    AddFiguresUndoStep(QStringLiteral("Group Move"), UndoKind::Changed, figures);
    MoveAll(figures);
    AddFiguresUndoStep(QStringLiteral("Group Move"), UndoKind::Changed, figures);
    state.counters["step_MB"] = double(UndoHistory().RecordBytes) / (1024.0 * 1024.0);
    ResetUndoHistory();
}
BENCHMARK(RecordMove)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void UndoRedoMove(benchmark::State &state, int direction)
{
    ProgressWindow window;
    const auto figures = Fill(int(state.range(0)));
    // Records the two move steps once. Each iteration then undoes at the current step position and
    // redoes at the next one, which brings the figures back to the moved state.
    AddFiguresUndoStep(QStringLiteral("Group Move"), UndoKind::Changed, figures);
    MoveAll(figures);
    AddFiguresUndoStep(QStringLiteral("Group Move"), UndoKind::Changed, figures);
    for (auto _ : state) {
        // Direction 1 times only the redo. Any other direction times only the undo.
        if (direction == 1) {
            state.PauseTiming();
            UndoRedo(UndoStepPosition(), 0);
            state.ResumeTiming();
            UndoRedo(UndoStepPosition() + 1, 1);
        } else {
            UndoRedo(UndoStepPosition(), 0);
            state.PauseTiming();
            UndoRedo(UndoStepPosition() + 1, 1);
            state.ResumeTiming();
        }
    }
    // Drops the recorded steps once the benchmark ends.
    ResetUndoHistory();
}
void UndoMove(benchmark::State &state)
{
    UndoRedoMove(state, 0);
}
void RedoMove(benchmark::State &state)
{
    UndoRedoMove(state, 1);
}
BENCHMARK(UndoMove)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RedoMove)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Undoing a deletion of every figure: each comes back at its place with its handle.
void UndoDeleteAll(benchmark::State &state)
{
    ProgressWindow window;
    const auto figures = Fill(int(state.range(0)));
    // The first step is recorded while the figures still exist. The second is recorded with an
    // empty list after they are deleted.
    AddFiguresUndoStep(QStringLiteral("Delete"), UndoKind::Deleted, figures);
    ProjectDocument().DeleteFigures(figures);
    AddFiguresUndoStep(QStringLiteral("Delete"), UndoKind::Deleted, {});
    for (auto _ : state) {
        // Only the undo that brings the deleted figures back is timed. The redo that deletes them
        // again runs untimed.
        UndoRedo(UndoStepPosition(), 0);
        state.PauseTiming();
        UndoRedo(UndoStepPosition() + 1, 1);
        state.ResumeTiming();
    }
    ResetUndoHistory();
}
BENCHMARK(UndoDeleteAll)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
