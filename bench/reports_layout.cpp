// Speed of the report layout: nine full pages laid out and drawn into the preview document, and
// a settings change redrawing a three-page report in the Reports window (layout, page shown,
// preview painted).
#include "platform/engine/document.h"
#include "platform/engine/view.h"
#include "reports/frmreports.h"
#include "reports/reportpreview.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

ReportSettings LetterItemized()
{
    ReportSettings s;
    s.ReportType = 1;
    s.Columns = {1, 1, 1, 1, 1, 0, 1, 1};
    s.Paper.PAPERNAME = QStringLiteral("Letter");
    s.Paper.PAPERWIDTH = 8.5f;
    s.Paper.PAPERHEIGHT = 11;
    s.Paper.PAPERINDEX = 1;
    s.Paper.PAPERORIENTATION = 1;
    s.Paper.TOPMARGIN = s.Paper.BOTTOMMARGIN = s.Paper.LEFTMARGIN = s.Paper.RIGHTMARGIN = 0.5f;
    return s;
}

ReportLineList Lines(int count)
{
    ReportLineList lines(1);
    for (int i = 1; i <= count; ++i)
        lines.push_back({QStringLiteral("Duplex receptacle 15A tamper resistant white %1").arg(i),
                         QStringLiteral("Brightline Electric"), QStringLiteral("BL-%1").arg(i),
                         QStringLiteral("Receptacle"), 1.35f + float(i % 7), 0, i % 40});
    return lines;
}

// The most lines that still fit `pages` pages.
int LinesForPages(const ReportSettings &s, int pages)
{
    const ReportTextMeasure measure = EngineReportTextMeasure(s);
    int n = 1;
    while (true) {
        const ReportLayoutPlan plan = PlanReportPages(Lines(n + 10), s, measure, std::nullopt);
        if (plan.TooManyPages || plan.pageCount() > pages)
            break;
        n += 10;
    }
    return n;
}

void BM_BuildNineFullPages(benchmark::State &state)
{
    const ReportSettings s = LetterItemized();
    const ReportLineList lines = Lines(LinesForPages(s, 9));
    engine::Document preview;
    int pages = 0;
    for (auto _ : state) {
        pages = BuildReportPages(preview, lines, s, QString(), false).PageCount;
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
    state.counters["lines"] = double(lines.size() - 1);
}
BENCHMARK(BM_BuildNineFullPages)->Unit(benchmark::kMillisecond);

void BM_SettingChangeRedrawsThreePages(benchmark::State &state)
{
    frmReports window;
    window.Settings = LetterItemized();
    window.Lines = Lines(LinesForPages(window.Settings, 3));
    window.resize(1200, 800);
    window.show();
    window.RedrawReport();
    bool on = false;
    for (auto _ : state) {
        on = !on;
        window.ctchkShowBorder->setChecked(on); // the handler redraws
        window.VDPro1->picture();               // the page painted
    }
    state.counters["pages"] = window.PageCount;
}
BENCHMARK(BM_SettingChangeRedrawsThreePages)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The window saves its settings when it goes: into a folder of its own, not the user's.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
