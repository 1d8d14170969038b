// Speed of the shell's reactions: a change of a large selection (tree highlight and command
// states) and the Edit menu opening on a large floor plan (counts and the object-type list).
#include "document/categorylayers.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "document/propertystore.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/pendingcommands.h"
#include "mainwindow/projectstate.h"
#include "mainwindow/projecttree.h"
#include "platform/engine/figure.h"
#include "platform/engine/figures.h"
#include "platform/engine/selection.h"

#include <QApplication>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

QString Label(int sub, int kind, const QString &circuit)
{
    // The label has 20 comma-separated fields, and only fields 0, 1, 2, 12 and 16 are filled.
    // Label(4, 2, "A") starts "1,4,2" and then has nine empty fields before "Duplex".
    QStringList f(20);
    f[0] = "1";
    f[1] = QString::number(sub);
    f[2] = QString::number(kind);
    f[12] = "Duplex";
    f[16] = circuit;
    return f.join(',');
}

// A floor plan of `figures` symbols and wires spread over power circuits A to J.
void FillPlan(int figures)
{
    engine::Document &doc = ProjectDocument();
    doc.New();
    CreateStandardLayers(doc);
    // The 0xFF character separates the value fields inside each property value.
    const QString d = QString(QChar(0xFF));
    engine::Figure *circuits = CreatePropertyObject(doc, GetCircuitPropertiesId(4));
    // Circuits A to J are created on circuit property object 4, and each gets the same six fields.
    for (int c = 0; c < 10; ++c)
        SetXpropValue(circuits, QString(QChar('A' + c)),
                      QStringList{"0", "0", "5", "", "0", ""}.join(d));
    // Subcategories 1 to 5 of category 1 each get a property value "1".
    for (int sub = 1; sub <= 5; ++sub)
        SetXpropValue(CreatePropertyObject(doc, GetSubCategoryPropertiesId(1, sub)), "1",
                      QString("1" + d + d + "0"));
    for (int i = 0; i < figures; ++i) {
        auto f = engine::CreateFigure(engine::ObjectKind::Line);
        f->setLayerName("POWER");
        // Every seventh figure gets kind 254, and the rest cycle through kinds 2 to 6 by i % 5.
        // The circuit letter cycles by i % 10. For example, i = 14 gives kind 254 on circuit E,
        // and i = 3 gives kind 5 on circuit D.
        f->setLabel(Label(4, i % 7 == 0 ? 254 : 2 + i % 5, QString(QChar('A' + i % 10))));
        doc.AddFigure(std::move(f));
    }
}

// The window and tree are built once per benchmark, after FillPlan. The constructor then sets the
// tree selection to {1, 4} and enables document commands before any timing.
struct Shell
{
    frmMain window;
    Shell()
    {
        window.BuildMenu();
        BuildTreeFromDocument();
        AddCategoryTreeNodes();
        CurrentTreeSelection() = TreeSelection{1, 4};
        EnableDocumentCommands(true);
    }
};

void BM_SelectionChange(benchmark::State &state)
{
    const int selected = int(state.range(0));
    // The plan holds twice as many figures as the selection. The selection takes the last
    // `selected` figures, counted back from the end.
    FillPlan(selected * 2);
    Shell shell;
    engine::Document &doc = ProjectDocument();
    engine::Selection *sel = doc.Selections().Add("0");
    for (int i = 0; i < selected; ++i)
        sel->AddItem(doc.Figures().item(doc.Figures().count() - 1 - i));
    for (auto _ : state) {
        // The selection never changes between iterations. Each one repeats both the tree sync and
        // the command-state update on the same selection.
        SyncTreeToSelection("0");
        UpdateEditCommandStates();
    }
}
BENCHMARK(BM_SelectionChange)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EditMenuOpening(benchmark::State &state)
{
    FillPlan(int(state.range(0)));
    Shell shell;
    // Each iteration reruns the popup update for menu index 2 on the unchanged plan and shell.
    for (auto _ : state)
        UpdateMenuPopup(2);
}
BENCHMARK(BM_EditMenuOpening)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two halves of the menu opening.
void BM_EditStates(benchmark::State &state)
{
    FillPlan(int(state.range(0)));
    Shell shell;
    for (auto _ : state)
        UpdateEditCommandStates();
}
BENCHMARK(BM_EditStates)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ObjectTypeList(benchmark::State &state)
{
    FillPlan(int(state.range(0)));
    Shell shell;
    for (auto _ : state)
        FillSelectByObjectTypeList();
}
BENCHMARK(BM_ObjectTypeList)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // A widget QApplication is needed here because the shell builds an frmMain window.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
