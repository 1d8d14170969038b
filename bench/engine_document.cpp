// Drawing documents of 1 000 to 100 000 mixed figures: build, save, open (also as the first
// thing a fresh process does, with the memory the open document holds) and picking.
#include "platform/engine/document.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>
#include <malloc.h>
#include <random>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

// posix_spawn below is handed this process-wide environment array, so the child runs with the same
// environment as the benchmark that starts it.
extern char **environ;

using namespace engine;

namespace {

// A plan-like mix: walls, wires, outlets (block references), texts, rectangles, circles.
std::unique_ptr<Document> makeDocument(int count)
{
    auto doc = std::make_unique<Document>();
    doc->Layers().Add(QStringLiteral("WALLS"));
    doc->Layers().Add(QStringLiteral("POWER"));
    Block *outlet = doc->Blocks().Add(QStringLiteral("Outlet"));
    auto ring = CreateFigure(ObjectKind::Circle);
    figure_cast<CircleFigure>(ring.get())->setRadius(0.25);
    outlet->Figures().Add(std::move(ring));
    // A fixed seed gives the same positions on every run, so saving, opening and picking at one
    // count always work on the same drawing; points fall anywhere in a 2000 x 2000 square.
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> pos(0, 2000);
    for (int i = 0; i < count; ++i) {
        const QPointF p(pos(rng), pos(rng));
        std::unique_ptr<Figure> f;
        // The index picks the kind in turn: cases 0 to 4 give one kind each and the default takes
        // 5, so 6 000 figures hold 1 000 of each kind (i = 8 gives 8 % 6 = 2, an outlet
        // reference).
        switch (i % 6) {
        case 0: {
            f = CreateFigure(ObjectKind::Polyline);
            auto *w = figure_cast<PolylineFigure>(f.get());
            // A 10 x 0.5 outline whose last vertex repeats the first, and it is also marked
            // closed.
            w->setVertexList(
                QPolygonF({p, p + QPointF(10, 0), p + QPointF(10, 0.5), p + QPointF(0, 0.5), p}));
            w->setClosed(true);
            f->setLayerName(QStringLiteral("WALLS"));
            break;
        }
        case 1: {
            f = CreateFigure(ObjectKind::Polyline);
            auto *wire = figure_cast<PolylineFigure>(f.get());
            wire->appendVertex(p, 0.4);
            wire->appendVertex(p + QPointF(5, 3));
            f->setLayerName(QStringLiteral("POWER"));
            break;
        }
        case 2: {
            f = CreateFigure(ObjectKind::Insert);
            auto *ins = figure_cast<InsertFigure>(f.get());
            ins->setBlockName(QStringLiteral("Outlet"));
            ins->setInsertionPoint(p);
            ins->setRotation(0.5);
            // Each outlet reference carries two extended properties, one a string and one a
            // number, so building, saving and opening handle that data as well as geometry.
            f->XProperties().Add(QStringLiteral("CIRCUIT"), 1000,
                                 QStringLiteral("A1\xff"
                                                "15\xff"
                                                "120"));
            f->XProperties().Add(QStringLiteral("AMPS"), 1071, 15);
            break;
        }
        case 3: {
            f = CreateFigure(ObjectKind::Text);
            auto *t = figure_cast<TextFigure>(f.get());
            t->setTextString(QStringLiteral("Outlet %1").arg(i));
            t->setInsertionPoint(p);
            t->setHeight(0.125);
            break;
        }
        case 4: {
            f = CreateFigure(ObjectKind::Rect);
            auto *r = figure_cast<RectFigure>(f.get());
            r->setInsertionPoint(p);
            r->setWidth(3);
            r->setHeight(2);
            break;
        }
        default: {
            f = CreateFigure(ObjectKind::Line);
            figure_cast<LineFigure>(f.get())->setStartPoint(p);
            figure_cast<LineFigure>(f.get())->setEndPoint(p + QPointF(4, 4));
            break;
        }
        }
        // The label holds the index, so every figure's label text differs.
        f->setLabel(QStringLiteral("%1,0,0,1,0,0,0,0,0").arg(i));
        f->setUrl(QStringLiteral("0;0;0"));
        doc->AddFigure(std::move(f));
    }
    return doc;
}

// A whole document is built, and destroyed, in each iteration; asking for its extents makes the
// build include the bounding boxes.
void BM_Build(benchmark::State &state)
{
    for (auto _ : state) {
        auto doc = makeDocument(int(state.range(0)));
        benchmark::DoNotOptimize(doc->Extents());
    }
    // With Complexity() on the registration, the 1 000, 10 000 and 100 000 runs are fitted to a
    // growth curve.
    state.SetComplexityN(state.range(0));
}

// The same file is overwritten in each iteration; the counter reports the size of the last save.
void BM_Save(benchmark::State &state)
{
    QTemporaryDir dir;
    auto doc = makeDocument(int(state.range(0)));
    const QString path = dir.filePath(QStringLiteral("bench.vdf"));
    for (auto _ : state) {
        if (!doc->Save(path).ok())
            state.SkipWithError("save failed");
    }
    state.counters["bytes"] = double(QFileInfo(path).size());
    state.SetComplexityN(state.range(0));
}

// The file is written once before timing; each iteration opens it into a new Document, and that
// Document is destroyed at the end of the iteration, inside the timed part.
void BM_Open(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.vdf"));
    makeDocument(int(state.range(0)))->Save(path);
    for (auto _ : state) {
        Document doc;
        if (!doc.Open(path).ok())
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(doc.Figures().count());
    }
    state.SetComplexityN(state.range(0));
}

// Open, then the first extents (builds the spatial index: every bounding box).
void BM_OpenAndIndex(benchmark::State &state)
{
    // Unlike BM_Open, each iteration also asks for the extents, so the count of bounding boxes
    // computed grows with the figures opened.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.vdf"));
    makeDocument(int(state.range(0)))->Save(path);
    for (auto _ : state) {
        Document doc;
        doc.Open(path);
        benchmark::DoNotOptimize(doc.Extents());
    }
    state.SetComplexityN(state.range(0));
}

void BM_FigureAt(benchmark::State &state)
{
    auto doc = makeDocument(int(state.range(0)));
    // The spatial index is built here, before timing, so each pick measures only the lookup.
    doc->Extents();
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> pos(0, 2000);
    for (auto _ : state)
        benchmark::DoNotOptimize(doc->FigureAt({pos(rng), pos(rng)}, 0.05));
    state.SetComplexityN(state.range(0));
}

// A figure moves, then the view asks what is under the cursor (index kept up to date).
void BM_MoveThenFigureAt(benchmark::State &state)
{
    auto doc = makeDocument(int(state.range(0)));
    doc->Extents();
    // The middle figure in draw order, item 50 000 of 100 000.
    Figure *f = doc->Figures().item(doc->Figures().count() / 2);
    for (auto _ : state) {
        // Each iteration moves the figure 0.01 further right, and it is never moved back, so it
        // keeps drifting over the run.
        f->Move({0, 0}, {0.01, 0});
        // The pick is at the moved figure's own box center, so it only finds the figure where the
        // index holds its new box.
        benchmark::DoNotOptimize(doc->FigureAt(f->GetBoundingBox().center(), 0.05));
    }
}

// 100 000 short lines (0.5 x 0.25 in) crowded into a 100 x 100 in floor plan.
std::unique_ptr<Document> makeClustered(int count, double side = 100)
{
    auto doc = std::make_unique<Document>();
    // 100 000 lines in 100 x 100 make about ten per square unit, far denser than the mixed plan.
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> pos(0, side);
    for (int i = 0; i < count; ++i) {
        const QPointF p(pos(rng), pos(rng));
        auto f = CreateFigure(ObjectKind::Line);
        figure_cast<LineFigure>(f.get())->setStartPoint(p);
        figure_cast<LineFigure>(f.get())->setEndPoint(p + QPointF(0.5, 0.25));
        doc->AddFigure(std::move(f));
    }
    return doc;
}

void BM_ClusteredFigureAt(benchmark::State &state)
{
    auto doc = makeClustered(int(state.range(0)));
    doc->Extents();
    std::mt19937 rng(7);
    // Picks stay within the same 100 x 100 square the figures occupy.
    std::uniform_real_distribution<double> pos(0, 100);
    for (auto _ : state)
        benchmark::DoNotOptimize(doc->FigureAt({pos(rng), pos(rng)}, 0.05));
}

// A room of 10 x 10 in of the crowded plan (about 1 000 figures).
void BM_ClusteredRoomQuery(benchmark::State &state)
{
    auto doc = makeClustered(int(state.range(0)));
    doc->Extents();
    std::mt19937 rng(9);
    // Corners range over 0 to 90, so each 10 x 10 room stays inside the plan; 100 square units of
    // 10 000 is 1 % of 100 000, about 1 000 figures.
    std::uniform_real_distribution<double> pos(0, 90);
    size_t found = 0;
    for (auto _ : state) {
        const auto in = doc->FiguresIn(QRectF(pos(rng), pos(rng), 10, 10));
        found += in.size();
        benchmark::DoNotOptimize(in.data());
    }
    // Average number of figures found per query.
    state.counters["figures"] = double(found) / double(state.iterations());
}

// A block of ten figures referenced 1 000 times in the crowded plan: one of its figures
// moves, then a pick at a reference (the index must follow the references' new boxes).
void BM_BlockEditThenFigureAt(benchmark::State &state)
{
    auto doc = makeClustered(int(state.range(0)));
    Block *sym = doc->Blocks().Add(QStringLiteral("Sym"));
    for (int i = 0; i < 10; ++i) {
        auto f = CreateFigure(ObjectKind::Line);
        figure_cast<LineFigure>(f.get())->setStartPoint({0, i * 0.05});
        figure_cast<LineFigure>(f.get())->setEndPoint({0.4, i * 0.05});
        sym->Figures().Add(std::move(f));
    }
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> pos(0, 100);
    for (int i = 0; i < 1000; ++i)
        doc->AddBlockReference(QStringLiteral("Sym"), {pos(rng), pos(rng)});
    // One reference at a known place, (50, 50), is kept for the picks; the other 1 000 are random.
    InsertFigure *probe = doc->AddBlockReference(QStringLiteral("Sym"), {50, 50});
    doc->Extents();
    Figure *edited = sym->Figures().item(0);
    // The sign of step flips in each iteration, so the edited figure moves between its start and
    // 0.01 to the right and does not drift.
    double step = 0.01;
    for (auto _ : state) {
        edited->Move({0, 0}, {step, 0});
        step = -step;
        // The pick is 0.2 to the right of the insertion point, where the block's lines lie, so it
        // lands on the probe's figures.
        benchmark::DoNotOptimize(doc->FigureAt(probe->InsertionPoint() + QPointF(0.2, 0), 0.05));
    }
}

// Every tenth figure of the crowded plan deleted as one change.
std::vector<Figure *> everyTenth(Document &doc)
{
    std::vector<Figure *> picked;
    // Items 0, 10, 20 and so on, 10 000 of 100 000.
    for (int i = 0; i < doc.Figures().count(); i += 10)
        picked.push_back(doc.Figures().item(i));
    return picked;
}

void BM_DeleteTenth(benchmark::State &state)
{
    std::unique_ptr<Document> doc;
    for (auto _ : state) {
        state.PauseTiming();
        // Destroying the previous plan before building the next keeps both its teardown and the
        // rebuild out of the timing; Iterations(5) at registration fixes the count because this
        // setup is costly.
        doc.reset(); // the last plan goes outside the timing
        doc = makeClustered(int(state.range(0)));
        doc->Extents();
        const std::vector<Figure *> picked = everyTenth(*doc);
        state.ResumeTiming();
        doc->DeleteFigures(picked);
        benchmark::DoNotOptimize(doc->FigureAt({50, 50}, 0.05));
    }
}

// Undoing that delete: the figures go back at their draw-order places with their handles.
void BM_ReinsertTenth(benchmark::State &state)
{
    auto doc = makeClustered(int(state.range(0)));
    doc->Extents();
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<Figure *> picked = everyTenth(*doc);
        // TakeFigures removes the picked figures untimed and returns them with their places; only
        // the reinsertion is timed, and each iteration picks again from the current order.
        std::vector<PlacedFigure> taken = doc->TakeFigures(picked);
        state.ResumeTiming();
        doc->InsertFigures(std::move(taken));
        benchmark::DoNotOptimize(doc->FigureAt({50, 50}, 0.05));
    }
}

// The undo history takes the records of every figure an edit touches.
void BM_TakeRecords(benchmark::State &state)
{
    auto doc = makeDocument(int(state.range(0)));
    std::vector<FigureRecord> records;
    // Capacity is reserved once, and clear() keeps it, so the timed loop does not pay for the
    // vector's growth.
    records.reserve(size_t(state.range(0)));
    for (auto _ : state) {
        records.clear();
        for (const auto &f : doc->Figures())
            records.push_back(f->record());
        benchmark::DoNotOptimize(records.data());
    }
    // Items per second then read as figures recorded per second.
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

// 100 000 plain lines: no label, no url, the default layer and pen.
std::unique_ptr<Document> makePlainLines(int count)
{
    auto doc = std::make_unique<Document>();
    for (int i = 0; i < count; ++i) {
        auto f = CreateFigure(ObjectKind::Line);
        // Rows of 300: i = 301 starts at (1, 1) and ends at (1.5, 1.5); 100 000 lines fill 334
        // rows.
        figure_cast<LineFigure>(f.get())->setStartPoint({double(i % 300), double(i / 300)});
        figure_cast<LineFigure>(f.get())->setEndPoint({i % 300 + 0.5, i / 300 + 0.5});
        doc->AddFigure(std::move(f));
    }
    return doc;
}

double cpuSeconds(const rusage &u)
{
    // User plus system CPU; microsecond parts are summed before dividing, so 1 s 250 000 us with 0
    // s 900 000 us gives 2.15 s.
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The heap in use and the chunks the figure pools mapped beside it.
size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    // mallinfo2 reports bytes in allocated chunks (uordblks) and in mmapped blocks (hblkhd); pool
    // chunks mapped outside the heap are added because neither field counts them.
    return m.uordblks + m.hblkhd + Figure::poolBytesOutsideHeap();
}

// The child: opens the drawing as the first thing it does and writes the open's CPU seconds,
// the bytes the open document holds and its figure count to the result file.
int openInFreshProcess(const char *drawing, const char *resultFile)
{
    // Taken before the Document exists, so the difference afterwards is what the open document
    // holds.
    const size_t heapBefore = heapInUse();
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    Document doc;
    if (!doc.Open(QString::fromLocal8Bit(drawing)).ok())
        return 1;
    getrusage(RUSAGE_SELF, &after);
    // Measured while doc is still alive, before its destructor frees the figures.
    const size_t held = heapInUse() - heapBefore;
    QFile out(QString::fromLocal8Bit(resultFile));
    if (!out.open(QIODevice::WriteOnly))
        return 1;
    // Three space-separated fields: CPU seconds to nine significant digits, bytes held, figure
    // count; the parent splits on spaces and expects exactly three.
    out.write(QByteArray::number(cpuSeconds(after) - cpuSeconds(before), 'g', 9) + ' ' +
              QByteArray::number(qulonglong(held)) + ' ' +
              QByteArray::number(doc.Figures().count()));
    // The parent treats any nonzero exit status as a failed open.
    return 0;
}

// The first open of a drawing in a fresh process, whose page faults and allocator growth an
// open in a warm process hides. Time: the whole child process's CPU (start, open, exit).
// Counters: the open alone, the wall time, and the bytes per figure the open document holds.
// Argument 1: 0 the mixed plan, 1 plain lines.
void BM_FirstOpenInFreshProcess(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.vdf"));
    const QString result = dir.filePath(QStringLiteral("result.txt"));
    const int count = int(state.range(0));
    (state.range(1) ? makePlainLines(count) : makeDocument(count))->Save(path);
    // The child is this same executable, found through the Linux /proc link, run again with the
    // flag main checks.
    const QByteArray self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe")).toLocal8Bit();
    const QByteArray drawing = path.toLocal8Bit(), resultPath = result.toLocal8Bit();
    double openCpu = 0, wall = 0, bytes = 0;
    for (auto _ : state) {
        // Removing the last result first means a missing write cannot pass with a stale file.
        QFile::remove(result);
        char flag[] = "--open-in-fresh-process";
        // posix_spawn takes mutable strings and a null-terminated argument list.
        char *argv[] = {const_cast<char *>(self.constData()), flag,
                        const_cast<char *>(drawing.constData()),
                        const_cast<char *>(resultPath.constData()), nullptr};
        timespec t0{}, t1{};
        clock_gettime(CLOCK_MONOTONIC, &t0);
        pid_t pid = 0;
        if (posix_spawn(&pid, self.constData(), nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("the child did not start");
            return;
        }
        int status = 0;
        rusage usage{};
        // wait4 returns the child's own resource usage, which covers its start, the open and its
        // exit.
        wait4(pid, &status, 0, &usage);
        clock_gettime(CLOCK_MONOTONIC, &t1);
        QFile in(result);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !in.open(QIODevice::ReadOnly)) {
            state.SkipWithError("the child failed to open the drawing");
            return;
        }
        const QList<QByteArray> fields = in.readAll().split(' ');
        // The figure count the child read must match what was saved.
        if (fields.size() != 3 || fields[2].toInt() != count) {
            state.SkipWithError("the child opened the wrong drawing");
            return;
        }
        // Registered with UseManualTime, so the reported time is the child's CPU rather than the
        // parent's wall clock.
        state.SetIterationTime(cpuSeconds(usage));
        openCpu += fields[0].toDouble();
        // Bytes are divided per figure in each iteration, then averaged: 40 000 000 held over 100
        // 000 figures adds 400.
        bytes += fields[1].toDouble() / count;
        wall += double(t1.tv_sec - t0.tv_sec) + double(t1.tv_nsec - t0.tv_nsec) / 1e9;
    }
    // Each counter is the mean over the iterations that completed.
    const double n = double(state.iterations());
    state.counters["open_cpu_ms"] = 1000 * openCpu / n;
    state.counters["wall_ms"] = 1000 * wall / n;
    state.counters["bytes_per_figure"] = bytes / n;
}

// Restoring them all in place (an undo of an edit of every figure).
void BM_RestoreRecords(benchmark::State &state)
{
    auto doc = makeDocument(int(state.range(0)));
    std::vector<FigureRecord> records;
    // The records are taken once, untimed, in draw order.
    for (const auto &f : doc->Figures())
        records.push_back(f->record());
    for (auto _ : state) {
        int i = 0;
        // The index pairs each figure with its own record, which holds while the figure order
        // stays as it was when the records were taken.
        for (const auto &f : doc->Figures())
            f->restore(records[size_t(i++)]);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

} // namespace

BENCHMARK(BM_TakeRecords)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RestoreRecords)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Build)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_Save)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_Open)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_OpenAndIndex)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_FirstOpenInFreshProcess)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->ArgNames({"figures", "plain"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_FigureAt)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveThenFigureAt)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClusteredFigureAt)->Arg(20000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClusteredRoomQuery)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlockEditThenFigureAt)->Arg(100000)->Unit(benchmark::kMicrosecond);
// Both tenth benchmarks run a fixed five iterations, since each one rebuilds or reshuffles 100 000
// figures.
BENCHMARK(BM_DeleteTenth)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReinsertTenth)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    // The child mode is checked before any Qt application is created, so a child process opens the
    // drawing with no GUI setup; it needs exactly the flag and two paths.
    if (argc == 4 && std::strcmp(argv[1], "--open-in-fresh-process") == 0)
        return openInFreshProcess(argv[2], argv[3]);
    QGuiApplication app(argc, argv); // fonts for text metrics
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
