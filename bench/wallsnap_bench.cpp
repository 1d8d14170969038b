// Symbols at walls on a large plan: finding the walls near a symbol and turning it to its wall
// among 50 000 figures with 2 000 walls, as the symbol cursor does at every mouse move.
#include "core/settings.h"
#include "document/projectinfo.h"
#include "plan/walls.h"
#include "platform/engine/block.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/layer.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <numbers>
#include <random>

using namespace engine;

namespace {

constexpr double Room = 150; // inches between wall lines
constexpr int Columns = 25, Rows = 40;

// 1 000 horizontal and 1 000 upright walls on a grid of rooms, the rest symbols, texts and
// lines scattered through the rooms: 50 000 figures.
struct BigPlan
{
    Document doc;
    InsertFigure *symbol = nullptr;
    WallSnapInfo info;

    BigPlan()
    {
        doc.Layers().Add(QStringLiteral("WALLS"));
        doc.Layers().Add(QStringLiteral("POWER"));
        Block *box = doc.Blocks().Add(QStringLiteral("BOX"));
        auto rect = std::make_unique<RectFigure>();
        rect->setWidth(4);
        rect->setHeight(2);
        box->Figures().Add(std::move(rect));
        const auto wall = [&](QPointF start, double angle) {
            const QPointF dir(std::round(std::cos(angle)), std::round(std::sin(angle)));
            const QPointF left(-dir.y(), dir.x());
            auto w = std::make_unique<PolylineFigure>();
            w->setVertexList(QPolygonF({start, start + Room * dir, start + Room * dir + 6 * left,
                                        start + 6 * left, start}));
            w->setClosed(true);
            w->setLayerName(QStringLiteral("WALLS"));
            w->setLabel(QStringLiteral("1,1,1,1,,,,,%1,,6,150").arg(angle));
            doc.AddFigure(std::move(w));
        };
        for (int r = 0; r < Rows; ++r) {
            for (int c = 0; c < Columns; ++c) {
                wall(QPointF(c * Room, r * Room), 0);
                wall(QPointF(c * Room, r * Room), std::numbers::pi / 2);
            }
        }
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> inRoom(12, Room - 12);
        std::uniform_int_distribution<int> col(0, Columns - 1), row(0, Rows - 1);
        for (int i = doc.Figures().count(); i < 50000; ++i) {
            const QPointF p(col(rng) * Room + inRoom(rng), row(rng) * Room + inRoom(rng));
            if (i % 3 == 0) {
                auto line = std::make_unique<LineFigure>();
                line->setStartPoint(p);
                line->setEndPoint(p + QPointF(8, 5));
                line->setLayerName(QStringLiteral("POWER"));
                doc.AddFigure(std::move(line));
            } else {
                InsertFigure *s = doc.AddBlockReference(QStringLiteral("BOX"), p);
                s->setLabel(QStringLiteral("1,4,2,1,,,,,0"));
                s->setLayerName(QStringLiteral("POWER"));
            }
        }
        // The symbol under test: 3 inches above the floor wall of a room in the middle.
        symbol =
            doc.AddBlockReference(QStringLiteral("BOX"), QPointF(10 * Room + 60, 20 * Room + 9), 1,
                                  1, std::numbers::pi / 2);
        symbol->setLabel(QStringLiteral("1,4,2,1,,,,,1.5707963267948966"));
        info.Marker = WallSnapMarker;
        info.RotateFlag = info.SnapFlag = 1;
        info.DetectionDistance = 12;
        info.PlacementMode = 1;
        info.SideAngles = {WallPi, 0};
        Settings().AutoRotateObjectsToWall = true;
        CurrentProjectInfo().ScaleFactor = 1;
    }
};

BigPlan &plan()
{
    static BigPlan p;
    return p;
}

void BM_FindWallsNearSymbol(benchmark::State &state)
{
    BigPlan &p = plan();
    QStringList handles;
    for (auto _ : state) {
        const int n = FindWallsNearSymbol(p.symbol, 12, 1, handles);
        benchmark::DoNotOptimize(n);
    }
    if (FindWallsNearSymbol(p.symbol, 12, 1, handles) != 1)
        state.SkipWithError("the symbol should find one wall");
}
BENCHMARK(BM_FindWallsNearSymbol)->Unit(benchmark::kMicrosecond);

// Each round puts the symbol back across the wall and lets it turn to the wall, as a moving
// cursor does (the restore is part of the time).
void BM_RotateSymbolToWall(benchmark::State &state)
{
    BigPlan &p = plan();
    const FigureRecord across = p.symbol->record();
    for (auto _ : state) {
        p.symbol->restore(across); // turned away again, where it stood
        const QString wall = RotateSymbolToWall(p.symbol, p.info, QString());
        benchmark::DoNotOptimize(wall);
    }
    if (RotateSymbolToWall(p.symbol, p.info, QString()).isEmpty())
        state.SkipWithError("the symbol should turn to its wall");
}
BENCHMARK(BM_RotateSymbolToWall)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
