// The library build: rebuilding 500 symbol drawings into libraries (it blocks the window, at
// start-up too), and building one main keypad from 60 sub libraries.
#include "libraries/librarybuild.h"
#include "libraries/mainlibrarybuild.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// `count` drawings spread over `itemTypes` item types of the power folder.
void writeSymbols(const QString &folder, int count, int itemTypes)
{
    // mkpath creates the whole chain of folders, so Symbols/Power exists before the first save.
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        engine::Document d;
        d.Layers().Add(QStringLiteral("PROPERTIES"));
        auto c = std::make_unique<engine::CircleFigure>();
        c->setCenterPoint({0, -5.5});
        c->setRadius(4);
        d.AddFigure(std::move(c));
        // Two vertical lines, at x = -1.5 and x = 1.5, running from y = -11 to y = 0.
        for (double x : {-1.5, 1.5}) {
            auto l = std::make_unique<engine::LineFigure>();
            l->setStartPoint({x, -11});
            l->setEndPoint({x, 0});
            d.AddFigure(std::move(l));
        }
        auto t = std::make_unique<engine::TextFigure>();
        t->setTextString(QStringLiteral("WP"));
        t->setInsertionPoint({0, -14});
        t->setHeight(3.5);
        d.AddFigure(std::move(t));
        // Starts with 24 fields all set to "0" and sets the first ten; the comma-joined list
        // becomes the url of the INFO#1 rectangle.
        QStringList info(24, QStringLiteral("0"));
        info[0] = "1";
        info[1] = "1";
        info[2] = "4";
        // The item type cycles from 1 to itemTypes: with itemTypes 25, i = 26 gets 1 + 26 % 25 =
        // 2.
        info[3] = QString::number(1 + i % itemTypes);
        info[4] = "1";
        info[5] = QString::number(i);
        info[6] = QStringLiteral("Symbol %1").arg(i);
        info[7] = "Caption";
        info[8] = QStringLiteral("Receptacle %1").arg(i);
        info[9] = "1";
        auto i1 = std::make_unique<engine::RectFigure>();
        i1->setLayerName(QStringLiteral("PROPERTIES"));
        i1->setLabel(QStringLiteral("INFO#1"));
        i1->setUrl(info.join(u','));
        d.AddFigure(std::move(i1));
        auto i2 = std::make_unique<engine::RectFigure>();
        i2->setLayerName(QStringLiteral("PROPERTIES"));
        i2->setLabel(QStringLiteral("INFO#2"));
        i2->setToolTip(QStringLiteral("0,0,0,9,0.85,0.9,2.5,1"));
        d.AddFigure(std::move(i2));
        // The index is zero-padded to four digits, so i = 7 gives s0007.vdf and names sort in
        // creation order up to 9999.
        d.Save(QDir(folder).filePath(QStringLiteral("s%1.vdf").arg(i, 4, 10, QChar(u'0'))), 100);
    }
}

LibraryBuildOptions options(const QTemporaryDir &dir)
{
    LibraryBuildOptions o;
    o.SymbolsFolder = dir.filePath(QStringLiteral("Symbols"));
    o.LibrariesFolder = dir.filePath(QStringLiteral("Libraries"));
    // Only entry [4][1] is named, and it matches the Power subfolder that writeSymbols fills.
    o.Folders[4][1] = QStringLiteral("Power");
    // The libraries folder is created here, so it exists before any build writes into it.
    QDir().mkpath(o.LibrariesFolder);
    return o;
}

void BM_RebuildSymbolLibraries(benchmark::State &state)
{
    QTemporaryDir dir;
    // The symbol count comes from Arg: 100 or 500.
    const int count = int(state.range(0));
    writeSymbols(dir.filePath(QStringLiteral("Symbols/Power")), count, 25);
    const LibraryBuildOptions o = options(dir);
    // Each pass rebuilds from the same drawings; a failed result marks the run as an error.
    for (auto _ : state) {
        const LibraryBuildReport r = BuildSymbolLibraryFiles(o);
        if (!r.Result.ok())
            state.SkipWithError("build failed");
    }
    state.counters["symbols"] = count;
}
BENCHMARK(BM_RebuildSymbolLibraries)
    ->Arg(100)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_BuildMainLibrary(benchmark::State &state)
{
    QTemporaryDir dir;
    const int libraries = int(state.range(0));
    // libraries × 3 drawings spread over libraries item types gives three symbols per type: with
    // 60, that is 180 drawings over types 1 to 60.
    writeSymbols(dir.filePath(QStringLiteral("Symbols/Power")), libraries * 3, libraries);
    const LibraryBuildOptions o = options(dir);
    // The sub libraries are built once, outside the loop, so only the keypad build is timed.
    BuildSymbolLibraryFiles(o);
    engine::Document keypad;
    for (auto _ : state) {
        const MainLibraryBuildResult r =
            BuildMainLibrary(keypad, o.LibrariesFolder, QStringLiteral("1,4,1,0"),
                             QStringLiteral("_lib.vdf"), 1, QString());
        // One symbol is expected per sub library, which is 60 here.
        if (r.SymbolsAdded != libraries)
            state.SkipWithError("wrong cell count");
    }
    state.counters["sub libraries"] = libraries;
}
BENCHMARK(BM_BuildMainLibrary)->Arg(60)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // The application object exists before any benchmark creates documents.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
