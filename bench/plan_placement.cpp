// Placing symbols over a 50 000-figure plan: a cursor move (the overlay item and crosshair
// follow; the plan's picture is never drawn again) and a click that places one symbol,
// repaint included, at page zoom.
#include "canvas/canvasviews.h"
#include "core/globals.h"
#include "document/projectdocument.h"
#include "document/projectinfo.h"
#include "document/versioninfo.h"
#include "editing/undohistory.h"
#include "plan/symbolplacement.h"
#include "plan/wallsnaptable.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/view.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

namespace {

// The library name is both the cache file's prefix and the placement state's LibraryName, so the
// two match.
const QString Library = QStringLiteral("1_4_1_Bench");

struct PlacementScene
{
    // The temporary folder serves as the libraries folder, and it is removed when the scene is
    // destroyed.
    QTemporaryDir home;
    std::unique_ptr<engine::DrawingView> view;

    PlacementScene()
    {
        Globals().LibrariesFolder = home.path();
        engine::Document cache;
        // The cache document holds one block, "Duplex": a circle of radius 2 centred at (3, 3).
        engine::Block *block = cache.Blocks().Add(QStringLiteral("Duplex"));
        auto circle = std::make_unique<engine::CircleFigure>();
        circle->setCenterPoint({3, 3});
        circle->setRadius(2);
        block->Figures().Add(std::move(circle));
        // The cache is saved before placement begins, in the libraries folder set above.
        cache.Save(home.filePath(Library + QStringLiteral("_cache.vdf")));
        InitializeWallSnapTable();
        CurrentProjectInfo().ScaleFactor = 1.0 / 48;
        CurrentVersionInfo().EDITLOCKLEVEL = 2;
        engine::Document &doc = ProjectDocument();
        doc.New();
        // Seed 11 fixes the plan. It holds 50 000 short lines, each 3 × 1, starting anywhere in
        // 0–400 on both axes.
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> at(0, 400);
        for (int i = 0; i < 50000; ++i) {
            auto line = std::make_unique<engine::LineFigure>();
            const QPointF p(at(rng), at(rng));
            line->setStartPoint(p);
            line->setEndPoint(p + QPointF(3, 1));
            doc.AddFigure(std::move(line));
        }
        // The view is shown, zoomed to the whole plan, and its pending events are processed before
        // placement starts.
        view = std::make_unique<engine::DrawingView>(SharedProjectDocument());
        view->resize(1200, 900);
        view->show();
        SetCanvasView(view.get());
        view->ZoomExtents(); // the whole plan, as a page zoom shows it
        QApplication::processEvents();
        SymbolPlacementState &s = CurrentSymbolPlacement();
        s = SymbolPlacementState{};
        s.LibraryName = Library;
        s.MainCategory = 1;
        s.SubCategory = 4;
        s.ItemType = 1;
        s.SubItemType = 1;
        s.BlockName = QStringLiteral("Duplex");
        s.Description = QStringLiteral("Duplex Receptacle");
        s.Placing = true;
        // Placement begins only after the state has been filled in and the view set up.
        BeginSymbolPlacement(s, 10, 10, 1, 0, 100);
    }
    // The cursor is removed while the view is still attached. Then the document is emptied and the
    // undo history reset, so the next scene starts from nothing.
    ~PlacementScene()
    {
        RemoveSymbolCursor();
        SetCanvasView(nullptr);
        view.reset();
        ProjectDocument().New();
        ResetUndoHistory();
    }
};

void BM_CursorMove(benchmark::State &state)
{
    PlacementScene scene;
    MoveNewSymbolTo({100, 100});
    QApplication::processEvents();
    // The render count is read after the first move and its events. The counter then reports only
    // redraws made during the timed moves.
    const quint64 renders = scene.view->RenderCount();
    double x = 0;
    for (auto _ : state) {
        // x advances by 1.7 and wraps to 0 once it passes 390, with y = 200 + x / 3. Every move
        // lands on a new spot inside the plan.
        x = x > 390 ? 0 : x + 1.7;
        MoveNewSymbolTo({x, 200 + x / 3});
    }
    state.counters["plan_redraws"] = double(scene.view->RenderCount() - renders);
}
BENCHMARK(BM_CursorMove)->Unit(benchmark::kMicrosecond);

// The cursor move with the repaint of what it uncovered and covers.
void BM_CursorMoveRepainted(benchmark::State &state)
{
    PlacementScene scene;
    double x = 0;
    for (auto _ : state) {
        x = x > 390 ? 0 : x + 1.7;
        MoveNewSymbolTo({x, 200 + x / 3});
        // repaint() paints at once, so each move's drawing is included in the timing.
        scene.view->repaint();
    }
}
BENCHMARK(BM_CursorMoveRepainted)->Unit(benchmark::kMicrosecond);

void BM_ClickPlace(benchmark::State &state)
{
    PlacementScene scene;
    double x = 0;
    for (auto _ : state) {
        // Each click adds a symbol that stays, so the plan grows by one symbol per iteration.
        x = x > 390 ? 0 : x + 3.1;
        MoveNewSymbolTo({x, 150});
        AddNewSymbol(x, 150, QStringLiteral("Kitchen"));
        scene.view->repaint();
    }
}
BENCHMARK(BM_ClickPlace)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // A widget QApplication is needed for the DrawingView, and it exists before any scene is
    // built.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
