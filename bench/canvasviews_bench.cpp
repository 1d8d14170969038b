// Speed of looking around a large floor plan on a 1200 x 800 canvas: switching pages, wheel
// steps at page and room zoom, pan steps, the crosshair and a rubber-band step, and the redraw
// at the extents. The plan: 50 000 figures (walls, symbols, wires, texts, dimensions) over
// 3 x 3 landscape Letter pages.
#include "canvas/canvasoverlay.h"
#include "canvas/canvasviews.h"
#include "document/pageinfo.h"
#include "document/pagemodel.h"
#include "document/project.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/view.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

using namespace engine;

namespace {

// Landscape Letter pages, 11 x 8.5, with a 1-unit gap between neighbouring pages.
constexpr double PageWidth = 11, PageHeight = 8.5, Gap = 1;

// Ten figures per room: a hatched wall, a solid wall, two wires, a symbol (block reference),
// a fixture circle, a door arc, a text and a dimension, and a wire run to the next room.
std::shared_ptr<Document> floorPlan(int figures)
{
    auto doc = std::make_shared<Document>();
    // The OUTLET symbol is a circle of radius 0.03 crossed by a 0.06-long line.
    Block *outlet = doc->Blocks().Add("OUTLET");
    {
        auto c = std::make_unique<CircleFigure>();
        c->setRadius(0.03);
        outlet->Figures().Add(std::move(c));
        auto l = std::make_unique<LineFigure>();
        l->setStartPoint({-0.03, 0});
        l->setEndPoint({0.03, 0});
        outlet->Figures().Add(std::move(l));
    }
    // For 50 000 figures: 5000 rooms, and (5000 + 8) / 9 = 556 per page, rounding up. across =
    // ceil(sqrt(556 x 11 / 8.5)) = ceil(26.8) = 27. w = 10 / 27 ≈ 0.370 and h ≈ 0.296, and the 21
    // rows then take about 6.2 of the page's height.
    const int rooms = figures / 10;
    const int perPage = (rooms + 8) / 9;
    const int across = int(std::ceil(std::sqrt(perPage * PageWidth / PageHeight)));
    const double w = (PageWidth - 1) / across, h = w * 0.8;
    for (int i = 0; i < rooms; ++i) {
        // Pages fill a 3 x 3 grid left to right, rows going down in negative y. For example, page
        // index 4 gives px = 12.5 and py = -8.5.
        const int page = i / perPage, k = i % perPage;
        const double px = (page % 3) * (PageWidth + Gap) + 0.5;
        const double py = -(page / 3) * (PageHeight + Gap) + 0.5;
        const double x = px + (k % across) * w, y = py + (k / across) * h;
        auto wall = std::make_unique<PolylineFigure>();
        wall->setVertexList(QPolygonF(
            {QPointF(x, y), QPointF(x + w, y), QPointF(x + w, y + 0.02), QPointF(x, y + 0.02)}));
        wall->setClosed(true);
        wall->setFillMode(FillModes::Pattern);
        wall->setHatchBlock("ANSI31");
        wall->setHatchScale(0.005);
        doc->AddFigure(std::move(wall));
        auto side = std::make_unique<RectFigure>();
        side->setInsertionPoint({x, y});
        side->setWidth(0.02);
        side->setHeight(h);
        side->setFillMode(FillModes::Solid);
        doc->AddFigure(std::move(side));
        for (int n = 0; n < 3; ++n) {
            auto wire = std::make_unique<PolylineFigure>();
            wire->setVertexList(QPolygonF({QPointF(x + w * 0.2, y + h * (0.2 + 0.2 * n)),
                                           QPointF(x + w * 0.5, y + h * (0.3 + 0.2 * n)),
                                           QPointF(x + w * 0.8, y + h * (0.2 + 0.2 * n))}));
            // The three wires per room take colour indexes 1, 2 and 3.
            wire->setPenColor(FigureColor::fromIndex(1 + n));
            doc->AddFigure(std::move(wire));
        }
        auto ref = std::make_unique<InsertFigure>();
        ref->setBlockName("OUTLET");
        ref->setInsertionPoint({x + w / 2, y + 0.1});
        doc->AddFigure(std::move(ref));
        auto circle = std::make_unique<CircleFigure>();
        circle->setCenterPoint({x + w * 0.75, y + h / 2});
        circle->setRadius(w * 0.06);
        doc->AddFigure(std::move(circle));
        auto arc = std::make_unique<ArcFigure>();
        arc->setCenterPoint({x + 0.02, y + 0.02});
        arc->setRadius(w * 0.25);
        arc->setStartAngle(0);
        // A quarter arc from 0 to pi / 2 radians.
        arc->setEndAngle(M_PI / 2);
        doc->AddFigure(std::move(arc));
        auto text = std::make_unique<TextFigure>();
        text->setTextString(QStringLiteral("Room %1").arg(i));
        text->setHeight(h * 0.08);
        text->setInsertionPoint({x + w * 0.2, y + h * 0.8});
        doc->AddFigure(std::move(text));
        auto dim = std::make_unique<DimensionFigure>();
        dim->setDefPoint1({x, y + 0.02});
        dim->setDefPoint2({x + w, y + 0.02});
        dim->setLinePosition({x + w / 2, y + 0.08});
        doc->AddFigure(std::move(dim));
    }
    return doc;
}

struct Fixture
{
    std::shared_ptr<Document> doc;
    std::unique_ptr<DrawingView> view;
    explicit Fixture(int figures) : doc(floorPlan(figures)), view(new DrawingView(doc))
    {
        view->resize(1200, 800);
        view->show();
        // Events are processed so the shown view has its size before zooming.
        QApplication::processEvents();
        SetCanvasView(view.get());
        CurrentTreeSelection().Category = 1;
        PageModel().CurrentCategory = 1;
        DocumentPageInfo()[1].PAGECOLUMNS = 3;
        DocumentPageInfo()[1].PAGEROWS = 3;
        std::vector<PageRect> &rects = CurrentPageRects();
        // Ten entries, so page numbers 1 to 9 index the vector directly and entry 0 stays unused.
        rects.assign(10, PageRect());
        for (int page = 1; page <= 9; ++page) {
            // Same grid as floorPlan without the 0.5 inset; for example, page 5 spans (12, -9.5)
            // to (23, -1).
            const double x = ((page - 1) % 3) * (PageWidth + Gap);
            const double y = -((page - 1) / 3) * (PageHeight + Gap);
            rects[size_t(page)] = {x, y, x + PageWidth, y + PageHeight};
        }
        // picture() draws the cached picture here, so the first timed step doesn't pay for the
        // initial draw.
        view->ZoomExtents();
        view->picture();
    }
    // The canvas view is cleared before the view itself is destroyed.
    ~Fixture() { SetCanvasView(nullptr); }
    void pageZoom(int page = 5)
    {
        ZoomToPageRect(page);
        view->picture();
    }
    // About a thousand figures in view: a hundred rooms of the middle page.
    void roomZoom()
    {
        // A 4.2 x 2.8 window around page 5's centre. With rooms 0.370 x 0.296 it spans about 11 x
        // 9 rooms, roughly a hundred.
        const PageRect &r = CurrentPageRects()[5];
        const QPointF c((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
        view->ZoomWindow(c - QPointF(2.1, 1.4), c + QPointF(2.1, 1.4));
        view->picture();
    }
    // Counts the figures that intersect the current visible area, for the report.
    double visible() const { return double(doc->FiguresIn(view->visibleArea()).size()); }
};

void SwitchPage(benchmark::State &state)
{
    Fixture f(int(state.range(0)));
    int page = 0;
    for (auto _ : state) {
        // Cycles through pages 1 to 9.
        ZoomToPageRect(page++ % 9 + 1);
        // Taking the picture's bits makes each step include producing the picture.
        benchmark::DoNotOptimize(f.view->picture().constBits());
    }
    state.counters["visible"] = f.visible();
}
BENCHMARK(SwitchPage)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

// One wheel notch (a zoom step in, the next out) and the picture it needs.
void WheelStep(benchmark::State &state, bool room)
{
    Fixture f(int(state.range(0)));
    room ? f.roomZoom() : f.pageZoom();
    bool in = true;
    for (auto _ : state) {
        bool cancel = false;
        // 120 is one notch. Alternating in and out keeps the zoom near its start over many
        // iterations.
        CanvasMouseWheel(in ? 120 : -120, cancel);
        in = !in;
        benchmark::DoNotOptimize(f.view->picture().constBits());
    }
    state.counters["visible"] = f.visible();
}
void WheelStepPage(benchmark::State &state)
{
    WheelStep(state, false);
}
void WheelStepRoom(benchmark::State &state)
{
    WheelStep(state, true);
}
BENCHMARK(WheelStepPage)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WheelStepRoom)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A middle-button pan step of 8 pixels at page zoom: the cached picture moves and only the
// uncovered strip is drawn. PanStepFullRedraw draws the whole picture per step, as a view
// without the scroll would.
void PanStep(benchmark::State &state, bool full)
{
    Fixture f(int(state.range(0)));
    f.pageZoom();
    int step = 0;
    for (auto _ : state) {
        // The direction flips every 20 steps: steps 0 to 19 move +8 pixels and steps 20 to 39 move
        // -8, converted to drawing units by PixelSize.
        double dx = (step / 20 % 2 ? -8 : 8) * f.view->PixelSize();
        double dy = 0;
        ++step;
        CanvasPan(dx, dy);
        // The view centre moves by the same amount passed to CanvasPan.
        f.view->setViewCenter(f.view->ViewCenter() + QPointF(dx, dy));
        // Only the full-redraw variant redraws the whole picture each step.
        if (full)
            f.view->Redraw();
        benchmark::DoNotOptimize(f.view->picture().constBits());
    }
    state.counters["visible"] = f.visible();
}
void PanStepPage(benchmark::State &state)
{
    PanStep(state, false);
}
void PanStepFullRedraw(benchmark::State &state)
{
    PanStep(state, true);
}
BENCHMARK(PanStepPage)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PanStepFullRedraw)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The crosshair following the mouse, and a rubber-band step (band and crosshair), each with
// the paint of the pixels it touched; at the extents (0), a page (1) and a room (2).
void OverlayStep(benchmark::State &state, bool withBand)
{
    Fixture f(50000);
    if (state.range(0) == 1)
        f.pageZoom();
    else if (state.range(0) == 2)
        f.roomZoom();
    const QRectF area = f.view->visibleArea();
    const QPointF from = area.center();
    Overlay &overlay = f.view->overlay();
    RectFigure bandFigure;
    bandFigure.setPenStyle(2);
    bandFigure.setFillMode(12);
    bandFigure.setHatchBlock(QStringLiteral("Solid"));
    bandFigure.setFillColor(FigureColor::fromIndex(130));
    bandFigure.setFillBkColor(FigureColor::fromIndex(120));
    bandFigure.setInsertionPoint(from);
    // Without a band, the id is 0 and the overlay gets no figure.
    const Overlay::ItemId band = withBand ? overlay.AddFigure(bandFigure) : 0;
    // Pending paints finish before the render baseline is taken, so they aren't counted against
    // the steps.
    QApplication::processEvents();
    const quint64 renders = f.view->RenderCount();
    double step = 0;
    for (auto _ : state) {
        // step runs 1 to 201 and then wraps to 0, so the offset stays within 201 x 120.6 pixels of
        // the centre.
        step = step > 200 ? 0 : step + 1;
        const QPointF to = from + QPointF(step, step * 0.6) * f.view->PixelSize();
        if (withBand) {
            bandFigure.setWidth(to.x() - from.x());
            bandFigure.setHeight(to.y() - from.y());
            overlay.SetFigure(band, bandFigure);
        }
        DrawCrosshairMarker(to.x(), to.y(), true);
        QApplication::processEvents(); // the paint of the touched pixels
    }
    EraseCrosshairMarker(true);
    // Any document render during the steps fails the run. The overlay steps must repaint only the
    // pixels they touch.
    if (f.view->RenderCount() != renders)
        state.SkipWithError("the overlay redrew the document");
}
void CrosshairMove(benchmark::State &state)
{
    OverlayStep(state, false);
}
void RubberBandStep(benchmark::State &state)
{
    OverlayStep(state, true);
}
// DenseRange(0, 2) runs the Args 0, 1 and 2: extents, page and room.
BENCHMARK(CrosshairMove)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(RubberBandStep)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond)->UseRealTime();

void ExtentsRedraw(benchmark::State &state)
{
    Fixture f(int(state.range(0)));
    for (auto _ : state) {
        // Each iteration redraws the whole picture at the extents, as set up by the fixture.
        f.view->Redraw();
        benchmark::DoNotOptimize(f.view->picture().constBits());
    }
    state.counters["visible"] = f.visible();
}
BENCHMARK(ExtentsRedraw)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
