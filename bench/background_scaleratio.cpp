// The scale ratio: a new ratio applied to a 50 000-figure plan (walls, symbols, texts at both
// scales and curved wires), 1:48 and 1:96 in turn.
#include "background/scaleratio.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "document/projectinfo.h"
#include "plan/wires.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

void BuildPlan(engine::Document &doc, int figures)
{
    // The OUTLET block holds a single 1 x 1 rectangle; every symbol figure below references it by
    // name.
    auto square = engine::CreateFigure(engine::ObjectKind::Rect);
    static_cast<engine::RectFigure *>(square.get())->setWidth(1);
    static_cast<engine::RectFigure *>(square.get())->setHeight(1);
    doc.Blocks().Add(QStringLiteral("OUTLET"))->Figures().Add(std::move(square));
    for (int i = 0; i < figures; ++i) {
        // 250 figures per row, 4 units apart. For example, i = 251 sits at (4, 4), and 50 000
        // figures fill 200 rows.
        const QPointF at((i % 250) * 4.0, (i / 250) * 4.0);
        // i % 10 decides the kind: of every ten figures, four are lines, three are block
        // references, two are texts and one is a wire. For 50 000 that is 20 000, 15 000, 10 000
        // and 5 000.
        switch (i % 10) {
        case 0:
        case 1:
        case 2:
        case 3: { // walls
            auto *line = static_cast<engine::LineFigure *>(
                doc.AddFigure(engine::CreateFigure(engine::ObjectKind::Line)));
            line->setLayerName(QStringLiteral("WALLS"));
            line->setLabel(QStringLiteral("1,1,1,,,,,,,,6"));
            line->setStartPoint(at);
            line->setEndPoint(at + QPointF(3, 0));
            break;
        }
        case 4:
        case 5:
        case 6: { // symbols
            engine::InsertFigure *insert = doc.AddBlockReference(QStringLiteral("OUTLET"), at);
            insert->setLayerName(QStringLiteral("POWER"));
            insert->setLabel(QStringLiteral("1,4,500"));
            break;
        }
        case 7:
        case 8: { // texts, at floor-plan and page scale
            auto *text = static_cast<engine::TextFigure *>(
                doc.AddFigure(engine::CreateFigure(engine::ObjectKind::Text)));
            text->setLayerName(QStringLiteral("FLOORPLAN"));
            // The two text kinds differ only in the label's last field.
            text->setLabel(i % 10 == 7 ? QStringLiteral("1,0,-5,,,,,,,,,1")
                                       : QStringLiteral("1,0,-5,,,,,,,,,0"));
            text->setTextString(QStringLiteral("Room"));
            text->setInsertionPoint(at);
            text->setHeight(1);
            break;
        }
        default: { // curved wires
            auto *wire = static_cast<engine::PolylineFigure *>(
                doc.AddFigure(engine::CreateFigure(engine::ObjectKind::Polyline)));
            wire->setLayerName(QStringLiteral("POWER"));
            wire->setLabel(QStringLiteral("1,4,254,1,,,,,,,,1"));
            wire->setVertexList(QPolygonF{at, at + QPointF(2, 0), at + QPointF(2, 2)});
            // The wire is made curved only after its three vertices are set.
            BuildCurvedWire(wire, 0.5);
            break;
        }
        }
    }
}

void BM_ApplyScaleRatio(benchmark::State &state)
{
    CurrentProject().Reset();
    BuildPlan(ProjectDocument(), int(state.range(0)));
    ProjectInfo &info = CurrentProjectInfo();
    // The ratio and its scale factor both start at 1:48, so they agree before the first change.
    info.SCALERATIO = {1, 48};
    info.ScaleFactor = ComputeScaleFactor(1, 48);
    // next alternates 96, 48, 96, and so on, so each iteration applies a ratio different from the
    // one in force.
    int32_t next = 96;
    for (auto _ : state) {
        ApplyScaleRatio(next);
        next = next == 96 ? 48 : 96;
    }
    // Items are figures times iterations; for example, 10 iterations of 50 000 figures report 500
    // 000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    CurrentProject().Reset();
}
BENCHMARK(BM_ApplyScaleRatio)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
