// The properties panel's rebuild: a new selection that changes the setup code (every section
// hidden, the floor plan's stack placed and filled), and a new gathering of equal values,
// which rebuilds nothing.
#include "document/pageinfo.h"
#include "properties/drawingtoolproperties.h"
#include "properties/panelwidgets.h"
#include "properties/propertiespanel.h"
#include "properties/selectionproperties.h"

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

std::unique_ptr<QWidget> MakePanel()
{
    auto frame = std::make_unique<QWidget>();
    frame->resize(280, 700);
    CreatePropertiesPanel(frame.get());
    frame->show();
    DocumentPageInfo()[1].PAPERNAME = QStringLiteral("Letter");
    DocumentPageInfo()[1].PAPERWIDTH = 8.5f;
    DocumentPageInfo()[1].PAPERHEIGHT = 11.0f;
    return frame;
}

// Two codes in turn, so every rebuild hides all sections and stacks a new layout.
void BM_RebuildForANewSelection(benchmark::State &state)
{
    auto frame = MakePanel();
    double id = 1;
    int i = 0;
    for (auto _ : state) {
        SetupPropertiesPanel(i++ % 2 ? 1001 : 7002, ++id, false);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_RebuildForANewSelection)->Unit(benchmark::kMillisecond);

// Another gathering of figures with the same code and values.
void BM_SameCodeAndValues(benchmark::State &state)
{
    auto frame = MakePanel();
    SelectionState &s = CurrentSelection();
    s.HasItems = true;
    s.SelectionId = 1;
    SetupPropertiesWindow(1001, QStringLiteral("0"), false);
    for (auto _ : state) {
        s.SelectionId += 1;
        SetupPropertiesWindow(1001, QStringLiteral("0"), false);
    }
    s = SelectionState{};
}
BENCHMARK(BM_SameCodeAndValues)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
