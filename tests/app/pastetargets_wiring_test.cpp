// Paste onto a hidden or locked circuit with the program's own category and circuit states:
// the question, and the states and layer after Yes.
#include "editing/copypaste.h"
#include "editing/editcommands.h"
#include "editing/editinghooks.h"
#include "editing/planfixture.h"
#include "plan/categorystates.h"
#include "platform/helper/klvdll.h"
#include "support/fakemainwindow.h"

void InstallPasteTargetHooks();

using namespace editingtest;

namespace {

using Reader = std::function<int32_t(engine::Document &, int32_t, int32_t, const QString &)>;
using Applier =
    std::function<int32_t(engine::Document &, int32_t, int32_t, const QString &, int32_t)>;

class PasteTargetWiringTest : public PlanTest
{
public:
    testsupport::ScopedOverride<Reader> visible{EditingSeam().IsCategoryVisible};
    testsupport::ScopedOverride<Reader> locked{EditingSeam().IsCategoryLocked};
    testsupport::ScopedOverride<Reader> wires{EditingSeam().IsCircuitShowingWires};
    testsupport::ScopedOverride<Applier> apply{EditingSeam().ApplyLayerStateBits};
    testsupport::ScopedOverride<std::function<QPointF()>> cursor{EditingOverride().CursorPoint,
                                                                 [] { return QPointF(20, 30); }};
    // The project tree's chosen node, which pasted figures join.
    struct TreeWindow : testsupport::FakeMainWindow
    {
        TreeWindow() { TreeNodeText = QStringLiteral("A"); }
    } window;
    MessageAnswerer answers; // Yes

    void SetUp() override
    {
        PlanTest::SetUp();
        InstallPasteTargetHooks();
    }
};

TEST_F(PasteTargetWiringTest, YesTurnsTheCircuitAndItsSubCategoryOnAndThawsTheLayer)
{
    Select({symbol, wire});
    ASSERT_EQ(CopySelection(QStringLiteral("0")), 2);
    // Circuit A: hidden, locked, wires hidden; its sub category off and its layer frozen.
    ASSERT_TRUE(WriteCircuitStateBits(doc(), 4, QStringLiteral("A"), 2));
    WriteSubCategoryStateBits(doc(), 1, 4, 0);
    doc().Layers().FindName(GetCategoryLayerName(1, 4))->setFrozen(true);
    const int before = doc().Figures().count();

    PasteProcedure(1, 4);

    ASSERT_EQ(answers.Texts.size(), 1);
    EXPECT_EQ(doc().Figures().count(), before + 2);
    const int32_t bits = ReadCircuitStateBits(doc(), 4, QStringLiteral("A"));
    EXPECT_EQ(EXAMINEBIT(bits, 0), 1);
    EXPECT_EQ(EXAMINEBIT(bits, 1), 0);
    EXPECT_EQ(EXAMINEBIT(bits, 2), 1);
    EXPECT_EQ(EXAMINEBIT(ReadSubCategoryStateBits(doc(), 1, 4), 0), 1);
    EXPECT_FALSE(doc().Layers().FindName(GetCategoryLayerName(1, 4))->Frozen());
    // The circuit's record keeps its counts field by field.
    EXPECT_EQ(CircuitRecord().split(RecordSep).value(0), QStringLiteral("2"));
}

TEST_F(PasteTargetWiringTest, ALockedCircuitInAHiddenSubCategoryEndsUpShownAndUnlocked)
{
    Select({symbol});
    ASSERT_EQ(CopySelection(QStringLiteral("0")), 1);
    ASSERT_TRUE(WriteCircuitStateBits(doc(), 4, QStringLiteral("A"), 3)); // shown, locked
    WriteSubCategoryStateBits(doc(), 1, 4, 0);
    PasteProcedure(1, 4);
    ASSERT_EQ(answers.Texts.size(), 1);
    EXPECT_EQ(Working()->count(), 1);
    EXPECT_EQ(EXAMINEBIT(ReadCircuitStateBits(doc(), 4, QStringLiteral("A")), 1), 0);
    EXPECT_EQ(EXAMINEBIT(ReadSubCategoryStateBits(doc(), 1, 4), 0), 1);
}

TEST_F(PasteTargetWiringTest, ACategoryThatIsOnReportsNoChangeForEveryRequest)
{
    WriteSubCategoryStateBits(doc(), 1, 1, 1);
    WriteSubCategoryStateBits(doc(), 1, 4, 1);
    // Walls hold no circuit: asking for its wires as well changes nothing, so nothing is told.
    EXPECT_EQ(EditingSeam().ApplyLayerStateBits(doc(), 1, 1, QStringLiteral("Walls"), 7), 0);
    EXPECT_EQ(EditingSeam().ApplyLayerStateBits(doc(), 1, 4, QStringLiteral("A"), 7), -1);
    EXPECT_EQ(EditingSeam().ApplyLayerStateBits(doc(), 1, 4, QStringLiteral("A"), 7), 0);
}

} // namespace
