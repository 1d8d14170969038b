// Speed of the drawing view: a full redraw of a large floor plan at its extents and at a
// close zoom, and one overlay update (a rubber band moving) over the cached picture.
#include "platform/engine/document.h"
#include "platform/engine/view.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

using namespace engine;

namespace {

// A floor plan of rooms 120 x 96 inches: walls as hatched closed polylines, room lines,
// outlets as a block reference, circles, a text and a dimension per room. About
// `figures` figures in all (10 per room).
std::shared_ptr<Document> floorPlan(int figures)
{
    auto doc = std::make_shared<Document>();
    Block *outlet = doc->Blocks().Add("OUTLET");
    {
        auto c = std::make_unique<CircleFigure>();
        c->setRadius(3);
        outlet->Figures().Add(std::move(c));
        auto l = std::make_unique<LineFigure>();
        l->setStartPoint({-3, 0});
        l->setEndPoint({3, 0});
        outlet->Figures().Add(std::move(l));
    }
    const int rooms = figures / 10;
    const int across = 100;
    for (int i = 0; i < rooms; ++i) {
        const double x = (i % across) * 120.0, y = (i / across) * 96.0;
        auto wall = std::make_unique<PolylineFigure>();
        wall->setVertexList(QPolygonF(
            {QPointF(x, y), QPointF(x + 120, y), QPointF(x + 120, y + 6), QPointF(x, y + 6)}));
        wall->setClosed(true);
        wall->setFillMode(FillModes::Pattern);
        wall->setHatchBlock("ANSI31");
        wall->setHatchScale(0.05);
        doc->AddFigure(std::move(wall));
        auto side = std::make_unique<RectFigure>();
        side->setInsertionPoint({x, y});
        side->setWidth(6);
        side->setHeight(96);
        side->setFillMode(FillModes::Solid);
        side->setFillBkColor(FigureColor::fromIndex(8));
        doc->AddFigure(std::move(side));
        for (int k = 0; k < 3; ++k) {
            auto line = std::make_unique<LineFigure>();
            line->setStartPoint({x + 10 + k * 30, y + 20});
            line->setEndPoint({x + 30 + k * 30, y + 70});
            line->setPenColor(FigureColor::fromIndex(1 + k));
            doc->AddFigure(std::move(line));
        }
        auto ref = std::make_unique<InsertFigure>();
        ref->setBlockName("OUTLET");
        ref->setInsertionPoint({x + 60, y + 12});
        doc->AddFigure(std::move(ref));
        auto circle = std::make_unique<CircleFigure>();
        circle->setCenterPoint({x + 90, y + 48});
        circle->setRadius(8);
        doc->AddFigure(std::move(circle));
        auto arc = std::make_unique<ArcFigure>();
        arc->setCenterPoint({x + 6, y + 6});
        arc->setRadius(30);
        arc->setStartAngle(0);
        arc->setEndAngle(M_PI / 2);
        doc->AddFigure(std::move(arc));
        auto text = std::make_unique<TextFigure>();
        text->setTextString(QStringLiteral("Room %1").arg(i));
        text->setHeight(8);
        text->setInsertionPoint({x + 20, y + 80});
        doc->AddFigure(std::move(text));
        auto dim = std::make_unique<DimensionFigure>();
        dim->setDefPoint1({x, y + 6});
        dim->setDefPoint2({x + 120, y + 6});
        dim->setLinePosition({x + 60, y + 14});
        doc->AddFigure(std::move(dim));
    }
    return doc;
}

// Counts paint events, to show that each step really repaints.
struct PaintCounter : QObject
{
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

struct Fixture
{
    std::shared_ptr<Document> doc;
    std::unique_ptr<DrawingView> view;
    explicit Fixture(int figures) : doc(floorPlan(figures)), view(new DrawingView(doc))
    {
        view->resize(1200, 800);
        view->show();
        QApplication::processEvents();
        view->ZoomExtents();
        view->picture();
    }
};

void RedrawAtExtents(benchmark::State &state)
{
    Fixture f(int(state.range(0)));
    for (auto _ : state) {
        f.view->Redraw();
        benchmark::DoNotOptimize(f.view->picture().constBits());
    }
    state.counters["figures"] = f.doc->Figures().count();
}
BENCHMARK(RedrawAtExtents)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

void RedrawCloseZoom(benchmark::State &state)
{
    Fixture f(int(state.range(0)));
    // About four rooms in view (of the second and third row).
    f.view->ZoomWindow({1200, 96}, {1440, 288});
    for (auto _ : state) {
        f.view->Redraw();
        benchmark::DoNotOptimize(f.view->picture().constBits());
    }
    state.counters["visible"] = double(f.doc->FiguresIn(f.view->visibleArea()).size());
}
BENCHMARK(RedrawCloseZoom)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// A pan step of 8 pixels at a close zoom (as a middle-button drag makes them), then the
// picture: the cached picture scrolls and only the uncovered strip is drawn.
void PanStep(benchmark::State &state)
{
    Fixture f(int(state.range(0)));
    f.view->ZoomWindow({1200, 96}, {1440, 288});
    f.view->picture();
    int step = 0;
    for (auto _ : state) {
        const double dx = (step++ / 20 % 2 ? -8 : 8) * f.view->PixelSize();
        f.view->setViewCenter(f.view->ViewCenter() + QPointF(dx, 0));
        benchmark::DoNotOptimize(f.view->picture().constBits());
    }
}
BENCHMARK(PanStep)->Arg(50000)->Unit(benchmark::kMillisecond);

void OverlayRubberBand(benchmark::State &state)
{
    Fixture f(int(state.range(0)));
    const QRectF area = f.view->visibleArea();
    const QPointF from = area.center();
    PaintCounter paints;
    f.view->installEventFilter(&paints);
    auto band = f.view->overlay().AddRubberBand(from, from, Qt::black);
    QApplication::processEvents();
    const quint64 renders = f.view->RenderCount();
    double step = 0;
    for (auto _ : state) {
        step = step > 200 ? 0 : step + 1;
        const QPointF to = from + QPointF(step, step * 0.6) * f.view->PixelSize();
        f.view->overlay().SetRubberBand(band, from, to);
        QApplication::processEvents(); // the paint of the touched pixels
    }
    if (f.view->RenderCount() != renders)
        state.SkipWithError("the overlay redrew the document");
    state.counters["paints"] =
        benchmark::Counter(double(paints.count), benchmark::Counter::kAvgIterations);
}
BENCHMARK(OverlayRubberBand)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
