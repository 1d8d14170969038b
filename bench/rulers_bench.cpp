// The rulers: building the largest page ruler at its finest tick, and the ruler test and tick
// snap that every mouse move over the canvas runs.
#include "core/textroutines.h"
#include "document/pageinfo.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "document/projectinfo.h"
#include "plan/rulers.h"

#include <QApplication>
#include <QPointF>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A project with a Letter page and the page ruler sized 99 x 99 inches at 1/16 inch.
void PrepareProject()
{
    CurrentProject().Reset();
    ProjectDocument().Selections().Add(QStringLiteral("0"));
    PageInfo &info = DocumentPageInfo()[1];
    info.PAPERWIDTH = 8.5f;
    info.PAPERHEIGHT = 11.0f;
    info.PAPERORIENTATION = 1;
    info.PAGECOLUMNS = info.PAGEROWS = 1;
    CurrentProjectInfo().SCALERATIO = {1, 48};
    CurrentProjectInfo().ScaleFactor = 1.0 / 48;
}

QString LargestPageRuler()
{
    QString s = DefaultRulerSettings(0);
    SetDelimitedField(s, 3, QStringLiteral("0"), QStringLiteral(","));
    SetDelimitedField(s, 6, QStringLiteral("99 Inches"), QStringLiteral(","));
    SetDelimitedField(s, 8, QStringLiteral("99 Inches"), QStringLiteral(","));
    return s;
}

void BuildLargestPageRuler(benchmark::State &state)
{
    PrepareProject();
    const QString settings = LargestPageRuler();
    for (auto _ : state)
        BuildPageRuler(settings);
    state.counters["figures"] = double(
        ProjectDocument().Blocks().FindName(QStringLiteral("RULER_0"))->Figures().count() +
        ProjectDocument().Blocks().FindName(QStringLiteral("RULERGRID_0"))->Figures().count());
}
BENCHMARK(BuildLargestPageRuler)->Unit(benchmark::kMillisecond);

// One mouse move: the area test of both rulers and the snap it decides, over the shown ruler's
// area and outside it by turns. The document's content must not change.
void RulerTestAndSnapPerMove(benchmark::State &state)
{
    PrepareProject();
    BuildPageRuler(LargestPageRuler());
    BuildFloorPlanRuler(LoadRulerSettings(1));
    SetVisibleRuler(int32_t(state.range(0)), false);
    ProjectDocument().setModified(false);
    const quint64 revision = ProjectDocument().revision();
    const QPointF points[2] = {{3.3, 4.4}, {-20, -20}};
    int i = 0;
    for (auto _ : state) {
        const QPointF &p = points[i++ & 1];
        benchmark::DoNotOptimize(IsPointOnRuler(0, p.x(), p.y()));
        benchmark::DoNotOptimize(IsPointOnRuler(1, p.x(), p.y()));
        benchmark::DoNotOptimize(UpdateRulerSnapAt(p));
    }
    if (ProjectDocument().revision() != revision || ProjectDocument().modified())
        state.SkipWithError("the ruler test changed the document");
}
BENCHMARK(RulerTestAndSnapPerMove)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // The rulers keep their choices in the settings: those of a scratch home, not the user's.
    QTemporaryDir home;
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        qputenv(name, home.path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
