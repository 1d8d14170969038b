// Speed of gathering the common values of a large working selection: 10 000 figures of mixed
// kinds (tool figures, text boxes, symbols with items, wires, dimensions, blocks), and 10 000
// symbols of one kind whose items every gatherer walks to the end.
#include "canvas/drawingtools.h"
#include "canvas/textboxes.h"
#include "document/projectdocument.h"
#include "editing/selectionstate.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/selection.h"
#include "properties/selectionstate.h"
#include "properties/setupcodes.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

// This is the target count for the `made` counter, not for the loop index. A text box counts as
// three figures toward it.
constexpr int FigureCount = 10000;

// Builds a comma-joined label of 20 fields, most of them empty. Fields 0 to 3 come from the
// arguments, and fields 8 and 9 are fixed. A non-empty `inventory` also fills fields 14, 15, 18
// and 19.
QString Label(int main, int sub, int kind, int variant = 0, const QString &inventory = {})
{
    QStringList f(20);
    f[0] = QString::number(main);
    f[1] = QString::number(sub);
    f[2] = QString::number(kind);
    f[3] = QString::number(variant);
    f[8] = QStringLiteral("0.5");
    f[9] = QStringLiteral("100");
    if (!inventory.isEmpty()) {
        f[14] = QStringLiteral("3");
        f[15] = inventory;
        f[18] = QStringLiteral("4;5;6;7");
        f[19] = QStringLiteral("1;2;1;4");
    }
    return f.join(QLatin1Char(','));
}

// Creates a figure of `kind`, labels it and gives it to the document. It returns the typed pointer
// so the caller can keep shaping the figure after it has been added.
template <class T> T *Add(engine::Document &doc, engine::ObjectKind kind, const QString &label)
{
    auto f = doc.CreateFigure(int(kind));
    auto *typed = engine::figure_cast<T>(f.get());
    typed->setLabel(label);
    doc.AddFigure(std::move(f));
    return typed;
}

// Fills the project drawing afresh and selects every figure as the working selection.
void MakeSelection(bool mixed)
{
    engine::Document &doc = ProjectDocument();
    // Empties selection "0" before the figures are cleared, so the selection keeps no entries for
    // figures that are about to go.
    doc.Selections().Add(QStringLiteral("0"))->RemoveAll();
    doc.Figures().clear();
    // A single label string is shared by every case-0 symbol.
    const QString receptacle = Label(1, 4, 40, 0, QStringLiteral("RECEPTACLES"));
    int made = 0;
    // The loop ends on `made`, while `i` only picks the kind and the y offset. Mixed kinds cycle
    // through 0 to 9 with i % 10. Otherwise every figure is a case-0 symbol with items.
    for (int i = 0; made < FigureCount; ++i) {
        const int which = mixed ? i % 10 : 0;
        // Gives each index its own height, for example i = 4 gives y = 0.04.
        const double y = i * 0.01;
        switch (which) {
        case 0:
            Add<engine::InsertFigure>(doc, engine::ObjectKind::Insert, receptacle);
            break;
        case 1: {
            auto *l = Add<engine::LineFigure>(doc, engine::ObjectKind::Line, Label(1, 0, -1));
            l->setEndPoint({3, y});
            break;
        }
        case 2: {
            auto *r = Add<engine::RectFigure>(doc, engine::ObjectKind::Rect, Label(1, 0, -3));
            r->setWidth(2);
            r->setHeight(1);
            break;
        }
        case 3:
            Add<engine::CircleFigure>(doc, engine::ObjectKind::Circle, Label(1, 0, -4))
                ->setRadius(1);
            break;
        case 4: {
            auto *w =
                Add<engine::PolylineFigure>(doc, engine::ObjectKind::Polyline, Label(1, 4, 254, 3));
            w->appendVertex({0, y}, 0.3);
            w->appendVertex({4, y});
            break;
        }
        case 5: {
            auto *d = Add<engine::DimensionFigure>(doc, engine::ObjectKind::Dimension,
                                                   Label(1, 0, -10, 0));
            d->setDefPoint2({4, 0});
            d->setLinePosition({0, 1});
            break;
        }
        case 6:
            Add<engine::InsertFigure>(doc, engine::ObjectKind::Insert, Label(1, 0, 10101));
            break;
        case 7: {
            // A text box: background, frame and primary.
            auto frame = std::make_unique<engine::RectFigure>();
            frame->setWidth(3);
            frame->setHeight(1);
            frame->setLabel(Label(1, 0, -7));
            QString text = QStringLiteral("Panel A");
            CreateTextBoxParts(doc, std::move(frame), DrawingToolState(), text);
            // Together with the ++made below, this counts the three figures that
            // CreateTextBoxParts adds, so the total stays at FigureCount.
            made += 2;
            break;
        }
        case 8: {
            auto *p =
                Add<engine::PolylineFigure>(doc, engine::ObjectKind::Polyline, Label(1, 0, -2));
            p->appendVertex({0, y});
            p->appendVertex({2, y + 1});
            break;
        }
        // Here `which` is 9, the last kind in the cycle.
        default:
            Add<engine::InsertFigure>(doc, engine::ObjectKind::Insert,
                                      Label(1, 4, 41, 0, QStringLiteral("SWITCHES")));
        }
        ++made;
    }
    // Selection "0" is filled only once every figure exists, so it also takes in each text box
    // part.
    engine::Selection *s = doc.Selections().Add(QStringLiteral("0"));
    for (const auto &f : doc.Figures())
        s->AddItem(f.get());
}

void Gather(benchmark::State &state, bool mixed)
{
    // The drawing and selection are built once, outside the timed loop. Each iteration gathers the
    // common values and turns them into a setup code, and DoNotOptimize keeps that result.
    MakeSelection(mixed);
    for (auto _ : state) {
        GatherSelectionProperties(QStringLiteral("0"));
        benchmark::DoNotOptimize(SelectionToSetupCode(0, 0, 0, 0, QStringLiteral("0")));
    }
    // Reports how many figures selection "0" holds when the run ends.
    state.counters["figures"] = ProjectDocument().Selections().FindName("0")->count();
}

void GatherTenThousandMixedFigures(benchmark::State &state)
{
    // The mixed build, with ten kinds in turn.
    Gather(state, true);
}
BENCHMARK(GatherTenThousandMixedFigures)->Unit(benchmark::kMillisecond);

void GatherTenThousandSymbolsWithItems(benchmark::State &state)
{
    // The uniform build, in which every figure is the receptacle symbol with its items.
    Gather(state, false);
}
BENCHMARK(GatherTenThousandSymbolsWithItems)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
