// The sample project's devices: library symbols placed as the program places them, each on its
// circuit's layer with its Label, joined by the circuit's wires; the circuit records count them;
// the generator gives the same bytes every run and leaves the program's state as it found it.
#include "canvas/figurerecords.h"
#include "core/pathroutines.h"
#include "datagen/symboldata.h"
#include "document/categorylayers.h"
#include "document/projectdocument.h"
#include "editing/copypaste.h"
#include "editing/undohistory.h"
#include "plan/circuits.h"
#include "plan/symbolplacement.h"
#include "platform/engine/block.h"
#include "platform/engine/figures.h"
#include "projectfiletestutil.h"
#include "support/testsupport.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <numeric>

namespace {

const QString SamplePath = QStringLiteral(
    "/documents/Tarvik Software/Kelvane 4.0/Project Samples/Zazi Vorivavo colored wires.vdf");

QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SampleDevicesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_out = new QTemporaryDir;
        GenerateShippedFiles(s_out->path());
    }
    static void TearDownTestSuite()
    {
        delete s_out;
        s_out = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(doc.Open(s_out->path() + SamplePath).ok()); }

    std::vector<engine::InsertFigure *> Inserts()
    {
        std::vector<engine::InsertFigure *> list;
        for (const auto &f : doc.Figures())
            if (auto *i = engine::figure_cast<engine::InsertFigure>(f.get()))
                list.push_back(i);
        return list;
    }
    static QString Circuit(const engine::Figure &f)
    {
        return GetLabelField(f, LabelField::CircuitName).trimmed();
    }

    static QTemporaryDir *s_out;
    engine::Document doc;
};
QTemporaryDir *SampleDevicesTest::s_out = nullptr;

TEST_F(SampleDevicesTest, EachCircuitsMembersByKindMatchItsRecord)
{
    struct Case
    {
        int32_t sub;
        const char *circuit;
        std::vector<int32_t> kinds; // item types it must hold at least once
    };
    // Power: a panel, receptacles, switches, lights and a smoke detector; structured: a panel
    // and data outlets.
    const Case cases[] = {{4, "Kitchen", {1, 2, 3, 4, 11}},
                          {4, "Living Room", {2, 3, 4, 17}},
                          {5, "Network", {2, 15}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.circuit);
        std::vector<int32_t> counts;
        CountCircuitMembersByKind(doc, c.sub, c.circuit, counts);
        const int32_t wires = std::accumulate(counts.begin() + 250, counts.begin() + 255, 0);
        const int32_t symbols = std::accumulate(counts.begin() + 1, counts.begin() + 245, 0);
        CircuitRecord r;
        ASSERT_TRUE(ReadCircuitRecord(doc, c.sub, c.circuit, r));
        EXPECT_EQ(r.WireCount, wires);
        EXPECT_EQ(r.SymbolCount, symbols);
        EXPECT_GE(wires, 3);
        for (int32_t kind : c.kinds)
            EXPECT_GE(counts[size_t(kind)], 1) << "item type " << kind;
    }
}

TEST_F(SampleDevicesTest, DevicesAreLibraryInsertsWithThePlacementLabel)
{
    const std::vector<engine::InsertFigure *> inserts = Inserts();
    ASSERT_GE(inserts.size(), 10u);
    QSet<QString> circuits;
    for (engine::InsertFigure *insert : inserts) {
        const QString label = insert->Label();
        SCOPED_TRACE(label.toStdString());
        const QStringList f = label.split(u',');
        ASSERT_GE(f.size(), 19);
        const int32_t sub = f[1].toInt();
        ASSERT_TRUE(sub == 4 || sub == 5);
        EXPECT_EQ(f[0], "1");
        EXPECT_EQ(insert->LayerName(), GetCategoryLayerName(1, sub));
        EXPECT_GE(f[2].toInt(), 1);
        EXPECT_LE(f[2].toInt(), 244);
        EXPECT_EQ(f[6], "1");
        EXPECT_FALSE(f[12].trimmed().isEmpty()) << "the record's description";
        EXPECT_FALSE(f[13].trimmed().isEmpty()) << "the record's keypad caption";
        EXPECT_EQ(f[9], "100") << "scale percent";
        EXPECT_EQ(FindCircuitIndex(doc, sub, Circuit(*insert)) >= 0, true);
        circuits.insert(Circuit(*insert));
        // Its block came along from the library, with the symbol's drawing in it.
        const engine::Block *block = doc.Blocks().FindName(insert->BlockName());
        ASSERT_NE(block, nullptr) << insert->BlockName().toStdString();
        EXPECT_GT(block->Figures().count(), 0);
        // Inserted at the project's scale (1:48), so a device is inches across, not feet.
        EXPECT_NEAR(insert->Xscale(), 1.0 / 48, 1e-12);
        EXPECT_LT(insert->GetBoundingBox().width(), 0.5);
        EXPECT_GT(insert->GetBoundingBox().width(), 0.05);
    }
    EXPECT_EQ(circuits, (QSet<QString>{"Kitchen", "Living Room", "Network"}));
}

TEST_F(SampleDevicesTest, EveryWireJoinsTwoDevicesOfItsCircuit)
{
    const std::vector<engine::InsertFigure *> inserts = Inserts();
    int wires = 0;
    for (const auto &f : doc.Figures()) {
        if (GetLabelField(*f, LabelField::KindCode) != "254")
            continue;
        ++wires;
        auto *p = engine::figure_cast<engine::PolylineFigure>(f.get());
        ASSERT_NE(p, nullptr);
        for (const QPointF &end : {p->vertex(0), p->vertex(p->vertexCount() - 1)}) {
            bool joined = false;
            for (engine::InsertFigure *insert : inserts)
                joined =
                    joined ||
                    (Circuit(*insert) == Circuit(*f) &&
                     insert->GetBoundingBox().adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(end));
            EXPECT_TRUE(joined) << Circuit(*f).toStdString() << " wire end at " << end.x() << ", "
                                << end.y();
        }
    }
    EXPECT_GE(wires, 9);
}

TEST(SampleDevicesGenerator, RunsGiveTheSameBytesAndLeaveTheProgramsStateAlone)
{
    // The project the program has open, with an undo step: the generator borrows the project
    // document to place the devices and must give both back unchanged.
    ProjectDocument().New();
    ResetUndoHistory();
    auto line = std::make_unique<engine::LineFigure>();
    line->setEndPoint({2, 3});
    engine::Figure *mine = ProjectDocument().AddFigure(std::move(line));
    const QString handle = mine->handle();
    int32_t group = 0;
    AddUndoStep(QStringLiteral("Add Line"), UndoKind::Created, mine, group);
    AddUndoStep(QStringLiteral("Add Line"), UndoKind::Created, mine, group);
    const int32_t steps = UndoableStepCount();
    CurrentSymbolPlacement().LibraryName = QStringLiteral("mine");

    // Once with the libraries in the output tree (as the build generates), once without.
    QTemporaryDir first, second;
    ASSERT_TRUE(GenerateShippedSymbols(testsupport::sourcePath(QStringLiteral("data/symbols")),
                                       first.path())
                    .ok());
    GenerateShippedFiles(first.path());
    GenerateShippedFiles(second.path());
    const QByteArray a = FileBytes(first.path() + SamplePath);
    ASSERT_FALSE(a.isEmpty());
    EXPECT_TRUE(a == FileBytes(second.path() + SamplePath));
    EXPECT_FALSE(QFileInfo::exists(
        second.path() + "/documents/Tarvik Software/Kelvane 4.0/Program Files/Libraries"))
        << "the libraries used for the devices stay out of the output";

    EXPECT_EQ(ProjectDocument().Figures().count(), 1);
    EXPECT_EQ(ProjectDocument().FindFromHandle(handle), mine);
    EXPECT_EQ(mine->document(), &ProjectDocument());
    EXPECT_EQ(UndoableStepCount(), steps);
    EXPECT_EQ(CurrentSymbolPlacement().LibraryName, QStringLiteral("mine"));
    EXPECT_EQ(SymbolCursor(), nullptr);
    CurrentSymbolPlacement() = SymbolPlacementState();
    ProjectDocument().New();
    ResetUndoHistory();
}

} // namespace
