// Moving and turning a selection in a large drawing: one step of each, the same recorded as an
// undo step, and its undo and redo; deleting the selection and undoing that. The arguments are
// the selected figures and the drawing's size: 1 000 and 10 000 of 100 000, and 10 000 of
// 200 000, so that a cost growing with the drawing rather than the selection shows; the recorded
// move, the deletion and its undo also with 50 000 to 200 000 of 200 000, so that a cost growing
// faster than the selection shows.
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

// A drawing of `size` lines and rectangles with the first `selected` of them in the working
// selection.
engine::Selection *Fill(int selected, int size)
{
    engine::Document &doc = ProjectDocument();
    doc.New();
    ResetUndoHistory();
    for (int i = 0; i < size; ++i) {
        const double x = i % 300, y = i / 300;
        if (i % 2) {
            auto line = engine::CreateFigure(engine::ObjectKind::Line);
            auto *l = engine::figure_cast<engine::LineFigure>(line.get());
            l->setStartPoint({x, y});
            l->setEndPoint({x + 0.5, y + 0.5});
            l->setLabel(QStringLiteral("1,0,-1,0,,,,,0,100,,,Line"));
            doc.AddFigure(std::move(line));
        } else {
            auto rect = engine::CreateFigure(engine::ObjectKind::Rect);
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
    // A view draws the new drawing at once, which files every figure in the spatial index;
    // without that query every change would also pay for the whole drawing's pending boxes.
    doc.FiguresIn(QRectF(0, 0, 1, 1));
    engine::Selection *sel = doc.Selections().Add(QStringLiteral("0"));
    int n = 0;
    for (const auto &f : doc.Figures())
        if (n++ < selected)
            sel->AddItem(f.get());
    return sel;
}

engine::Selection *Fill(const benchmark::State &state)
{
    return Fill(int(state.range(0)), int(state.range(1)));
}

void Sizes(benchmark::internal::Benchmark *b)
{
    b->Args({1000, 100000})->Args({10000, 100000})->Args({10000, 200000});
    b->ArgNames({"selected", "figures"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The recorded move, the deletion and its undo also with most of a large drawing selected.
void LargeSelections(benchmark::internal::Benchmark *b)
{
    b->Args({50000, 200000})->Args({100000, 200000})->Args({200000, 200000});
}

QString Caption(bool turn)
{
    return turn ? QStringLiteral("Group Rotate") : QStringLiteral("Group Move");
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
    Fill(state);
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
BENCHMARK(MoveStep)->Apply(Sizes);
BENCHMARK(TurnStep)->Apply(Sizes);

// Both halves of the step and the transform between them, as a key press or a drag does it.
void Recorded(benchmark::State &state, bool turn)
{
    engine::Selection *sel = Fill(state);
    for (auto _ : state) {
        AddSelectionUndoStep(Caption(turn), UndoKind::Changed, sel);
        Step(turn);
        AddSelectionUndoStep(Caption(turn), UndoKind::Changed, sel);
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
BENCHMARK(RecordedMove)->Apply(Sizes)->Apply(LargeSelections);
BENCHMARK(RecordedTurn)->Apply(Sizes);

// Undo (direction 0) or redo (1) of a recorded move or turn; the other half runs untimed.
void UndoOrRedo(benchmark::State &state, bool turn, int direction)
{
    engine::Selection *sel = Fill(state);
    // A figure at the selection's end: where it lies tells whether undo and redo did their
    // work (its display state may rightly change, the selection being shown again).
    const QString probe = sel->item(sel->count() - 1)->handle();
    const auto place = [&probe] {
        const engine::Figure *f = ProjectDocument().FindFromHandle(probe);
        return f ? f->GetBoundingBox() : QRectF();
    };
    const QRectF before = place();
    AddSelectionUndoStep(Caption(turn), UndoKind::Changed, sel);
    Step(turn);
    AddSelectionUndoStep(Caption(turn), UndoKind::Changed, sel);
    const QRectF after = place();
    UndoRedo(UndoStepPosition(), 0);
    const bool undone = place() == before;
    UndoRedo(UndoStepPosition() + 1, 1);
    if (!undone || place() != after || before == after) {
        state.SkipWithError("undo or redo did not give the figures back");
        return;
    }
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
void UndoMove(benchmark::State &state)
{
    UndoOrRedo(state, false, 0);
}
void RedoMove(benchmark::State &state)
{
    UndoOrRedo(state, false, 1);
}
void UndoTurn(benchmark::State &state)
{
    UndoOrRedo(state, true, 0);
}
void RedoTurn(benchmark::State &state)
{
    UndoOrRedo(state, true, 1);
}
BENCHMARK(UndoMove)->Apply(Sizes);
BENCHMARK(RedoMove)->Apply(Sizes);
BENCHMARK(UndoTurn)->Apply(Sizes);
BENCHMARK(RedoTurn)->Apply(Sizes);

// The working selection made anew of the drawing's first `selected` figures, as Fill makes it.
void Reselect(int selected)
{
    engine::Document &doc = ProjectDocument();
    engine::Selection *sel = doc.Selections().Add(QStringLiteral("0"));
    sel->RemoveAll();
    int n = 0;
    for (const auto &f : doc.Figures())
        if (n++ < selected)
            sel->AddItem(f.get());
}

// The Delete command (both halves of its undo step included); the undo that brings the figures
// back runs untimed.
void DeleteSelected(benchmark::State &state)
{
    Fill(state);
    const int selected = int(state.range(0)), size = int(state.range(1));
    for (auto _ : state) {
        DeleteSelection(QStringLiteral("0"));
        state.PauseTiming();
        if (ProjectDocument().Figures().count() != size - selected) {
            state.SkipWithError("the selection was not deleted");
            break;
        }
        UndoRedo(UndoStepPosition(), 0);
        ResetUndoHistory();
        Reselect(selected);
        state.ResumeTiming();
    }
}
BENCHMARK(DeleteSelected)->Apply(Sizes)->Apply(LargeSelections);

// Undo of a deletion: every figure back at its place; the redo that deletes them again runs
// untimed.
void UndoDelete(benchmark::State &state)
{
    Fill(state);
    const int size = int(state.range(1));
    DeleteSelection(QStringLiteral("0"));
    for (auto _ : state) {
        UndoRedo(UndoStepPosition(), 0);
        state.PauseTiming();
        if (ProjectDocument().Figures().count() != size) {
            state.SkipWithError("undo did not bring the figures back");
            break;
        }
        UndoRedo(UndoStepPosition() + 1, 1);
        state.ResumeTiming();
    }
    ResetUndoHistory();
}
BENCHMARK(UndoDelete)->Apply(Sizes)->Apply(LargeSelections);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
