// Moving and turning a selection in a large drawing: one step of each, the same recorded as an
// undo step, and its undo and redo, for 1 000 and 10 000 selected of 100 000 figures.
#include "document/projectdocument.h"
#include "editing/editcommands.h"
#include "editing/moveselection.h"
#include "editing/rotateselection.h"
#include "editing/undohistory.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int DocumentSize = 100000;

// A drawing of lines and rectangles with the first `selected` of them in the working selection.
engine::Selection *Fill(int selected)
{
    engine::Document &doc = ProjectDocument();
    doc.New();
    ResetUndoHistory();
    for (int i = 0; i < DocumentSize; ++i) {
        const double x = i % 300, y = i / 300;
        if (i % 2) {
            auto line = engine::CreateFigure(3);
            auto *l = engine::figure_cast<engine::LineFigure>(line.get());
            l->setStartPoint({x, y});
            l->setEndPoint({x + 0.5, y + 0.5});
            l->setLabel(QStringLiteral("1,0,-1,0,,,,,0,100,,,Line"));
            doc.AddFigure(std::move(line));
        } else {
            auto rect = engine::CreateFigure(10);
            auto *r = engine::figure_cast<engine::RectFigure>(rect.get());
            r->setInsertionPoint({x, y});
            r->setWidth(0.5);
            r->setHeight(0.25);
            r->setFillMode(3);
            r->setHatchAngle(0.3);
            r->setLabel(QStringLiteral("1,0,-3,0,,,,,0,100,,,Rectangle"));
            doc.AddFigure(std::move(rect));
        }
    }
    engine::Selection *sel = doc.Selections().Add(QStringLiteral("0"));
    int n = 0;
    for (const auto &f : doc.Figures())
        if (n++ < selected)
            sel->AddItem(f.get());
    return sel;
}

void Step(bool turn)
{
    if (turn)
        RotateItems(ProjectDocument(), 45, 1, RotateAboutSelectionCenter,
                    RotateAboutSelectionCenter, QStringLiteral("0"), 0, 0);
    else
        OffsetNamedSelection(ProjectDocument(), 0.01, 0, QStringLiteral("0"));
}

void TransformStep(benchmark::State &state, bool turn)
{
    Fill(int(state.range(0)));
    for (auto _ : state)
        Step(turn);
}
void MoveStep(benchmark::State &state)
{
    TransformStep(state, false);
}
void TurnStep(benchmark::State &state)
{
    TransformStep(state, true);
}
BENCHMARK(MoveStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TurnStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both halves of the step and the transform between them, as a key press or a drag does it.
void Recorded(benchmark::State &state, bool turn)
{
    engine::Selection *sel = Fill(int(state.range(0)));
    for (auto _ : state) {
        AddSelectionUndoStep(QStringLiteral("Group Move"), UndoKind::Changed, sel);
        Step(turn);
        AddSelectionUndoStep(QStringLiteral("Group Move"), UndoKind::Changed, sel);
        state.PauseTiming();
        ResetUndoHistory();
        state.ResumeTiming();
    }
}
void RecordedMove(benchmark::State &state)
{
    Recorded(state, false);
}
void RecordedTurn(benchmark::State &state)
{
    Recorded(state, true);
}
BENCHMARK(RecordedMove)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RecordedTurn)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void UndoRedoTurn(benchmark::State &state, int direction)
{
    engine::Selection *sel = Fill(int(state.range(0)));
    AddSelectionUndoStep(QStringLiteral("Group Rotate"), UndoKind::Changed, sel);
    Step(true);
    AddSelectionUndoStep(QStringLiteral("Group Rotate"), UndoKind::Changed, sel);
    for (auto _ : state) {
        if (direction == 0) {
            UndoRedo(UndoStepPosition(), 0);
            state.PauseTiming();
            UndoRedo(UndoStepPosition() + 1, 1);
            state.ResumeTiming();
        } else {
            state.PauseTiming();
            UndoRedo(UndoStepPosition(), 0);
            state.ResumeTiming();
            UndoRedo(UndoStepPosition() + 1, 1);
        }
    }
    ResetUndoHistory();
}
void UndoTurn(benchmark::State &state)
{
    UndoRedoTurn(state, 0);
}
void RedoTurn(benchmark::State &state)
{
    UndoRedoTurn(state, 1);
}
BENCHMARK(UndoTurn)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RedoTurn)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
