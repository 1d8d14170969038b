// The export run of a floor-plan page as File > Export runs it: the project opened
// (LoadFileProcedure) and its first floor-plan page built and written as a PDF file
// (ExportSelectedPages, closing message included), for pages of 10 000 to 200 000 lines and
// circles, so that a cost growing faster than the page shows. Counters: the PDF's size and the
// figures per second.
#include "core/globals.h"
#include "core/settings.h"
#include "document/pageinfo.h"
#include "output/exportrun.h"
#include "platform/helper/klvdll.h"
#include "wholeprocess/planfiles.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

void ExportRun(benchmark::State &state)
{
    const int figures = int(state.range(0));
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("plan.vdf"));
    if (const ErrorResult r = WritePlanFiles(figures, project, {}); !r.ok()) {
        state.SkipWithError(qPrintable(r.ErrorText));
        return;
    }
    Globals().TempFolder = dir.filePath(QStringLiteral("Temp"));
    Settings().ExportFolder = dir.path();
    // The run ends with its one message: closed as soon as it shows.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
    closer.start(0);
    ExportRunChoices choices;
    choices.Folder = dir.path();
    choices.BaseName = QStringLiteral("plan");
    choices.Extension = QStringLiteral("PDF");
    int outcome = 0;
    for (auto _ : state) {
        QString folder = dir.path(), name = QStringLiteral("plan.vdf");
        if (!LoadFileProcedure(false, folder, name, false, false).ok()) {
            state.SkipWithError("the project did not open");
            break;
        }
        for (int32_t c = 1; c <= 6; ++c)
            DocumentPageInfo()[size_t(c)].EXPORTSELECTIONBITS = 0;
        SETBIT(DocumentPageInfo()[1].EXPORTSELECTIONBITS, 1);
        ExportState exportState;
        engine::Document drawing;
        outcome = ExportSelectedPages(exportState, drawing, choices).Outcome;
    }
    state.SetComplexityN(figures);
    if (outcome != 0)
        state.SkipWithError("the page was not exported");
    state.counters["pdf_bytes"] =
        double(QFileInfo(dir.filePath(ExportFileNameOf(choices.BaseName, 1, 1, choices.Extension)))
                   .size());
    state.counters["figures"] =
        benchmark::Counter(double(figures), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(ExportRun)
    ->Arg(10000)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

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
