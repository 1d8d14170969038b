// The sample project's circuits: coloured wires of "Kitchen", "Living Room" and "Network",
// mostly curved, with the counts of their records equal to the wires drawn.
#include "canvas/figurerecords.h"
#include "core/colortable.h"
#include "datagen/shippeddata.h"
#include "editing/undorestore.h"
#include "plan/circuits.h"
#include "platform/engine/palette.h"
#include "projectfiletestutil.h"

#include <QColor>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>

namespace {

TEST(SampleProjectCircuits, ColouredCurvedWiresCountedInTheirCircuits)
{
    QTemporaryDir out;
    GenerateShippedFiles(out.path());
    engine::Document d;
    ASSERT_TRUE(d.Open(out.path() + "/documents/Tarvik Software/Kelvane 4.0/Project Samples/"
                                    "Zazi Vorivavo colored wires.vdf")
                    .ok());
    QMap<QString, int> wires;
    QMap<QString, QSet<int>> colours;
    int curved = 0, total = 0;
    for (const auto &f : d.Figures()) {
        if (GetLabelField(*f, LabelField::KindCode) != "254")
            continue;
        ++total;
        const QString circuit = GetLabelField(*f, LabelField::CircuitName);
        ++wires[circuit];
        colours[circuit].insert(f->PenColor().ColorIndex());
        if (IsCurvedWireLabel(f->Label())) {
            ++curved;
            // Its control corners come back from the url.
            auto *p = engine::figure_cast<engine::PolylineFigure>(f.get());
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->vertexCount() % 2, 0) << circuit.toStdString();
        }
    }
    EXPECT_EQ(wires.keys(), (QStringList{"Kitchen", "Living Room", "Network"}));
    EXPECT_GT(curved, total / 2);
    QSet<int> used;
    for (const QString &circuit : wires.keys()) {
        EXPECT_EQ(colours[circuit].size(), 1) << circuit.toStdString();
        used += colours[circuit];
        const int sub = circuit == "Network" ? 5 : 4;
        CircuitRecord r;
        ASSERT_TRUE(ReadCircuitRecord(d, sub, circuit, r)) << circuit.toStdString();
        EXPECT_EQ(r.WireCount, wires[circuit]) << circuit.toStdString();
    }
    EXPECT_EQ(used.size(), 3); // one colour per circuit
    // The program greys the first palette entries: each circuit's colour must still be a colour
    // on the canvas.
    PaletteArray canvas;
    const engine::Palette defaults;
    for (int i = 0; i < engine::Palette::Size; ++i)
        canvas.Entries[size_t(i)] = defaults.rgb(i);
    SetVectorDrawPalette(canvas);
    for (int index : used)
        EXPECT_GT(QColor::fromRgb(canvas.paletteEntry(index)).hsvSaturation(), 100) << index;
}

} // namespace
