// Speed of one drawing tool preview step (preview off, preview drawn at the new point,
// crosshair moved, the canvas repainted) on a 1200 x 800 canvas over a 50 000-figure plan, for
// a line, a rectangle, a polyline segment, a distance measurement and a wall. The document is
// never drawn again: the "redraws" counter must stay 0.
#include "canvas/canvasoverlay.h"
#include "canvas/canvasviews.h"
#include "canvas/drawingtooldefaults.h"
#include "canvas/drawingtools.h"
#include "core/settings.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "document/projectinfo.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/overlay.h"
#include "platform/engine/view.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

using namespace engine;

namespace {

// 5 000 rooms of ten figures: walls, a hatched wall, wires, a fixture and a dimension.
void FillPlan(Document &doc, int figures)
{
    const int rooms = figures / 10;
    const int across = int(std::ceil(std::sqrt(double(rooms))));
    for (int i = 0; i < rooms; ++i) {
        const double x = (i % across) * 3.0, y = (i / across) * 2.5;
        auto hatched = std::make_unique<PolylineFigure>();
        hatched->setVertexList(QPolygonF(
            {QPointF(x, y), QPointF(x + 3, y), QPointF(x + 3, y + 0.1), QPointF(x, y + 0.1)}));
        hatched->setClosed(true);
        hatched->setFillMode(FillModes::Pattern);
        hatched->setHatchBlock(QStringLiteral("ANSI31"));
        hatched->setHatchScale(0.02);
        doc.AddFigure(std::move(hatched));
        for (int n = 0; n < 3; ++n) {
            auto wall = std::make_unique<RectFigure>();
            wall->setInsertionPoint({x + n * 1.0, y + 0.1});
            wall->setWidth(0.1);
            wall->setHeight(2.3);
            wall->setFillMode(FillModes::Solid);
            doc.AddFigure(std::move(wall));
        }
        for (int n = 0; n < 3; ++n) {
            auto wire = std::make_unique<PolylineFigure>();
            wire->setVertexList(
                QPolygonF({QPointF(x + 0.3, y + 0.5 + 0.5 * n), QPointF(x + 1.5, y + 0.8 + 0.5 * n),
                           QPointF(x + 2.7, y + 0.5 + 0.5 * n)}));
            doc.AddFigure(std::move(wire));
        }
        auto circle = std::make_unique<CircleFigure>();
        circle->setCenterPoint({x + 1.5, y + 1.2});
        circle->setRadius(0.2);
        doc.AddFigure(std::move(circle));
        auto line = std::make_unique<LineFigure>();
        line->setStartPoint({x + 0.2, y + 2.2});
        line->setEndPoint({x + 2.8, y + 2.2});
        doc.AddFigure(std::move(line));
        auto dim = std::make_unique<DimensionFigure>();
        dim->setDefPoint1({x, y});
        dim->setDefPoint2({x + 3, y});
        dim->setLinePosition({x, y - 0.2});
        doc.AddFigure(std::move(dim));
    }
}

struct Canvas
{
    Canvas()
    {
        CurrentProject().Reset();
        FillPlan(ProjectDocument(), 50000);
        view = std::make_unique<DrawingView>(SharedProjectDocument());
        view->resize(1200, 800);
        view->show();
        for (int i = 0; i < 50 && !view->isVisible(); ++i)
            QApplication::processEvents();
        view->setViewSize(12); // a few rooms, where a user draws
        view->setViewCenter({60, 60});
        SetCanvasView(view.get());
        view->picture();
        LoadPenStyleTable();
        InitializeDrawingToolValues();
        CurrentProjectInfo().ScaleFactor = 1.0 / 48;
        Settings().LineWallSize = 6;
    }
    ~Canvas()
    {
        RecreateCanvasBackingBitmap(true);
        EraseCrosshairMarker(true);
        SetCanvasView(nullptr);
    }
    std::unique_ptr<DrawingView> view;
};

// Made on first use and destroyed in main while the application still exists: a widget must
// not outlive it.
std::unique_ptr<Canvas> theCanvas;

Canvas &TheCanvas()
{
    if (!theCanvas)
        theCanvas = std::make_unique<Canvas>();
    return *theCanvas;
}

void PreviewStep(benchmark::State &state, int32_t tool, bool segment)
{
    Canvas &c = TheCanvas();
    DrawingToolState &t = ActiveDrawingTool();
    RecreateCanvasBackingBitmap(true);
    t.toolCode = tool;
    t.interactType = 1;
    InitializeDrawingTool(1, 58, 58, 1, 0, QString());
    if (segment) {
        UpdateDrawingToolPreview(tool, 1, 59, 58.5, false);
        CommitDrawingToolClick(59, 58.5);
    }
    // The whole canvas painted each step (the cached picture and the overlay): more than the
    // partial repaint a real step asks for, so an upper bound.
    QImage screen(c.view->size(), QImage::Format_ARGB32_Premultiplied);
    c.view->render(&screen);
    const quint64 renders = c.view->RenderCount();
    int i = 0;
    for (auto _ : state) {
        const double x = 60 + (i % 50) * 0.02, y = 59 + (i % 37) * 0.03;
        UpdateDrawingToolPreview(tool, 1, x, y, false);
        c.view->render(&screen);
        ++i;
    }
    state.counters["redraws"] = double(c.view->RenderCount() - renders);
    state.counters["items"] = c.view->overlay().count();
    RecreateCanvasBackingBitmap(true);
}

void LinePreview(benchmark::State &s)
{
    PreviewStep(s, LineTool, false);
}
void RectanglePreview(benchmark::State &s)
{
    PreviewStep(s, RectangleTool, false);
}
void PolylineSegmentPreview(benchmark::State &s)
{
    PreviewStep(s, PolylineTool, true);
}
void DistancePreview(benchmark::State &s)
{
    PreviewStep(s, DistanceTool, false);
}
void WallPreview(benchmark::State &s)
{
    PreviewStep(s, WallTool, false);
}
BENCHMARK(LinePreview)->Unit(benchmark::kMillisecond);
BENCHMARK(RectanglePreview)->Unit(benchmark::kMillisecond);
BENCHMARK(PolylineSegmentPreview)->Unit(benchmark::kMillisecond);
BENCHMARK(DistancePreview)->Unit(benchmark::kMillisecond);
BENCHMARK(WallPreview)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theCanvas.reset();
    return 0;
}
