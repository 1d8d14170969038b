// The keypad as the user meets it: building and showing a 60-cell keypad, one hover step with
// its repaint as the pointer sweeps the cells, loading a 30-symbol pop-up, and one row of the
// sizes list padded beside a very long caption.
#include "core/globals.h"
#include "document/versioninfo.h"
#include "libraries/librarybuild.h"
#include "libraries/librarypanels.h"
#include "libraries/mainlibrarybuild.h"
#include "libraries/mainlibrarysymbols.h"
#include "libraries/mainlibraryview.h"
#include "libraries/symbolsizecaptions.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/view.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

void WriteSymbols(const QString &folder, int count, int itemTypes, int firstType = 33,
                  const QString &prefix = QStringLiteral("s"))
{
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        engine::Document d;
        d.Layers().Add(QStringLiteral("PROPERTIES"));
        auto c = std::make_unique<engine::CircleFigure>();
        c->setCenterPoint({0, -5.5});
        c->setRadius(4);
        d.AddFigure(std::move(c));
        auto t = std::make_unique<engine::TextFigure>();
        t->setTextString(QStringLiteral("WP"));
        t->setInsertionPoint({0, -14});
        t->setHeight(3.5);
        d.AddFigure(std::move(t));
        QStringList info(24, QStringLiteral("0"));
        info[0] = "1";
        info[1] = "1";
        info[2] = "4";
        info[3] = QString::number(firstType + i % itemTypes);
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
        d.Save(QDir(folder).filePath(prefix + QStringLiteral("%1.vdf").arg(i, 4, 10, QChar(u'0'))),
               100);
    }
}

// 60 sub libraries of 3 symbols shown, and one of 30 symbols (item type 93) for the pop-up.
struct Fixture
{
    QTemporaryDir dir;
    QString libraries = dir.filePath(QStringLiteral("Libraries"));
    QString order;
    QWidget window;
    QWidget *panel = nullptr;
    Fixture()
    {
        WriteSymbols(dir.filePath(QStringLiteral("Symbols/Power")), 180, 60);
        WriteSymbols(dir.filePath(QStringLiteral("Symbols/Power")), 30, 1, 33 + 60,
                     QStringLiteral("p"));
        LibraryBuildOptions o;
        o.SymbolsFolder = dir.filePath(QStringLiteral("Symbols"));
        o.LibrariesFolder = libraries;
        o.Folders[4][1] = QStringLiteral("Power");
        QDir().mkpath(libraries);
        BuildSymbolLibraryFiles(o);
        Globals().LibrariesFolder = libraries;
        Globals().ProgramFilesFolder = dir.path();
        CurrentVersionInfo().EDITLOCKLEVEL = 2;
        for (int i = 0; i < 60; ++i)
            order += QChar(33 + i);
        window.resize(1400, 800);
        panel = new QWidget(&window);
        panel->setGeometry(0, 700, 1400, 80);
        InstallLibraryPanels(panel, nullptr, nullptr);
        window.show();
        // Paints go to the screen only once the window is exposed.
        for (int i = 0; i < 10 && !window.windowHandle()->isExposed(); ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
};

void BM_BuildAndShowKeypad(benchmark::State &state)
{
    Fixture f;
    const QString keypadFile = QDir(f.libraries).filePath(QStringLiteral("Lib_1_4_lib.vdf"));
    engine::DrawingView *view = Keypad()->view();
    for (auto _ : state) {
        QFile::remove(keypadFile); // built anew as after a library rebuild
        ShowMainLibrary(1, 4);
        ArrangeMainLibraryKeypad(f.order, 0);
        view->repaint(); // the first paint the user sees
    }
    state.counters["cells"] = MainLibraryView().ShownCells;
    // The view's memory: its cached picture spans the whole strip of cells.
    state.counters["picture KB"] = double(view->picture().sizeInBytes()) / 1024.0;
    state.counters["picture px"] = view->picture().width();
}
BENCHMARK(BM_BuildAndShowKeypad)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HoverStep(benchmark::State &state)
{
    Fixture f;
    ShowMainLibrary(1, 4);
    ArrangeMainLibraryKeypad(f.order, 0);
    const double c = MainLibraryLayout().MainCellSize;
    engine::DrawingView *view = Keypad()->view();
    engine::DrawingView *hidden = Keypad()->popup()->view();
    Keypad()->view()->repaint();
    const quint64 drawnBefore = view->RenderCount();
    const quint64 hiddenBefore = hidden->RenderCount();
    int b = 0;
    for (auto _ : state) {
        // Each step enters the next cell: the old highlight goes, the new one is drawn.
        Keypad()->HoverAt((b % 20 + 0.5) * c, 3);
        view->repaint();
        Keypad()->PopupTimer.stop();
        ++b;
    }
    // Each step draws once, and only the cells that changed (the strip is not drawn anew).
    state.counters["drawings per step"] =
        double(view->RenderCount() - drawnBefore) / double(std::max<int64_t>(1, b));
    // The pop-up is hidden throughout: its view must not draw at all.
    state.counters["hidden view drawings"] = double(hidden->RenderCount() - hiddenBefore);
}
BENCHMARK(BM_HoverStep)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_LoadThirtySymbolPopup(benchmark::State &state)
{
    Fixture f;
    SubLibraryPopup &popup = *Keypad()->popup();
    for (auto _ : state) {
        popup.Reset();
        const ErrorResult r = popup.LoadSubLibrary(f.libraries, QStringLiteral("Lib_1_4_93"), 10,
                                                   700, PopupVisibleRows, 40);
        if (!r.ok())
            state.SkipWithError("load failed");
        popup.view()->repaint();
    }
    state.counters["symbols"] = MainLibraryView().SymbolCount;
    state.counters["picture KB"] = double(popup.view()->picture().sizeInBytes()) / 1024.0;
}
BENCHMARK(BM_LoadThirtySymbolPopup)->Unit(benchmark::kMillisecond)->UseRealTime();

// A row of the dynamic sizes list is centred in the widest caption's width; with a caption of
// 2 000 characters every other row takes some 2 000 blanks. Target: 1 ms a row.
void BM_SizesListRowBesideALongCaption(benchmark::State &state)
{
    const QFontMetrics fm(QApplication::font());
    const int width = fm.horizontalAdvance(QString(2000, u'W'));
    for (auto _ : state)
        benchmark::DoNotOptimize(PadTextToWidth(QStringLiteral("Single Door"), width, 1, fm));
}
BENCHMARK(BM_SizesListRowBesideALongCaption)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
