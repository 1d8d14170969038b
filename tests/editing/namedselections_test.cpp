// Named-selection utilities: releasing, finding the holder of a figure, reading the values of
// all figures, highlight-box numbers and line types, dropping figures on locked layers, and
// selecting the previous selection again.
#include "canvas/textboxselection.h"
#include "editing/editinghooks.h"
#include "editing/namedselections.h"
#include "planfixture.h"
#include "platform/helper/klvdll.h"

#include <cmath>

using namespace editingtest;

// Fixture that adds, on top of the plan fixture's figures, a way to build named selections in the
// document's selection list.
class NamedSelectionTest : public PlanTest
{
public:
    // Adds a selection under the given name and then puts in each figure in list order. An empty
    // list leaves an empty selection, which the "empty" cases below rely on.
    engine::Selection *Fill(const QString &name, std::initializer_list<engine::Figure *> figures)
    {
        engine::Selection *s = doc().Selections().Add(name);
        for (auto *f : figures)
            s->AddItem(f);
        return s;
    }
};

TEST_F(NamedSelectionTest, ReleasingByNameOrNumberIgnoresWhatIsMissing)
{
    Fill(QStringLiteral("12"), {line});
    Fill(QStringLiteral("keep"), {line});
    DeleteNumberedSelection(doc(), 7); // none of that number: nothing happens
    EXPECT_EQ(doc().Selections().count(), 2);
    // The number is matched against selection names in decimal: 12 removes the selection named
    // "12", while 7 above matched nothing and both selections stayed.
    DeleteNumberedSelection(doc(), 12);
    EXPECT_EQ(doc().Selections().FindName(QStringLiteral("12")), nullptr);
    DeleteNamedSelection(doc(), QStringLiteral("missing"));
    // "KEEP" removes the selection created as "keep", so the expected count of 0 shows that the
    // name lookup ignores case. The unknown name before it changes nothing.
    DeleteNamedSelection(doc(), QStringLiteral("KEEP"));
    EXPECT_EQ(doc().Selections().count(), 0);
    // Releasing a selection only drops the list entry; the figure it held is still found by its
    // handle.
    EXPECT_NE(doc().FindFromHandle(line->handle()), nullptr); // the figures stay
}

// symbol sits in both "b" and "c", and "b" is returned because it comes earlier in list order. A
// figure held by no selection gives null, and so does a handle string that names no figure.
TEST_F(NamedSelectionTest, TheFirstSelectionInListOrderHoldsAFigure)
{
    Fill(QStringLiteral("a"), {wall});
    engine::Selection *b = Fill(QStringLiteral("b"), {line, symbol});
    Fill(QStringLiteral("c"), {symbol});
    EXPECT_EQ(FindSelectionHoldingHandle(doc(), symbol->handle()), b);
    EXPECT_EQ(FindSelectionHoldingHandle(doc(), wire->handle()), nullptr);
    EXPECT_EQ(FindSelectionHoldingHandle(doc(), QStringLiteral("nope")), nullptr);
}

TEST_F(NamedSelectionTest, ValuesOfAllFiguresOfASelection)
{
    // Interact types 3 and 31 set their bits; a damaged 40 and -1 set none.
    auto label = [](const char *interact, const char *kind, const char *angle) {
        // Label fields 3, 5 and 9 carry the kind, interact type and angle that the selection
        // readers below pick up; fields 1 and 2 are the same for every figure.
        return MakeLabel({{1, "1"}, {2, "4"}, {3, kind}, {5, interact}, {9, angle}});
    };
    // Both this block reference and the rectangle carry kind 10101, but only the reference is
    // counted as a smart block, so the count of 1 shows that a figure needs both the kind and a
    // block reference.
    engine::Figure *smart = doc().AddBlockReference(QStringLiteral("OUTLET"), QPointF(1, 1));
    smart->setLabel(label("3", "10101", "0.5"));
    smart->setLayerName(QStringLiteral("misc"));
    engine::Figure *notInsert = Rect(0, 0, 1, 1);
    notInsert->setLabel(label("31", "10101", "1.5"));
    notInsert->setLayerName(QStringLiteral("HighLight"));
    line->setLabel(label("40", "-1", "2.5"));
    wall->setLabel(label("-1", "1", "0.25"));
    Fill(QStringLiteral("s"), {smart, notInsert, line, wall});
    Fill(QStringLiteral("empty"), {});

    // Bit 31 is built from an unsigned shift and then cast, so the expected int32_t is negative.
    // Interact 40 is beyond 32 bits and -1 is negative, so those figures add no bit.
    EXPECT_EQ(GetSelectionInteractTypeBits(doc(), QStringLiteral("s")),
              int32_t((1u << 3) | (1u << 31)));
    EXPECT_EQ(CountSelectionSmartBlocks(doc(), QStringLiteral("s")), 1);
    std::vector<double> angles;
    // Returns 0 when the selection exists. The vector holds one more entry than the four figures:
    // a leading 0, then each figure's angle in selection order. The rectangle on the HighLight
    // layer gets 0 in place of its 1.5.
    ASSERT_EQ(GetSelectionAngles(angles, doc(), QStringLiteral("s")), 0);
    EXPECT_EQ(angles, (std::vector<double>{0, 0.5, 0, 2.5, 0.25})); // HIGHLIGHT leaves 0
    // Layer names come back upper-cased and in selection order, one per figure.
    EXPECT_EQ(GetSelectionLayerNames(doc(), QStringLiteral("s")),
              QStringList({"MISC", "HIGHLIGHT", GetCategoryLayerName(1, 4).toUpper(),
                           GetCategoryLayerName(1, 1).toUpper()}));

    // An empty selection and an unknown name give the same results.
    for (const char *name : {"empty", "missing"}) {
        SCOPED_TRACE(name);
        const QString n = QString::fromLatin1(name);
        EXPECT_EQ(GetSelectionInteractTypeBits(doc(), n), 0);
        EXPECT_EQ(CountSelectionSmartBlocks(doc(), n), 0);
        // angles still held five values from the call above, so the empty result shows the call
        // clears the vector even when it fails with -1.
        EXPECT_EQ(GetSelectionAngles(angles, doc(), n), -1);
        EXPECT_TRUE(angles.empty());
        EXPECT_TRUE(GetSelectionLayerNames(doc(), n).isEmpty());
    }
}

// With no matching block the result is 0. Block names are matched on the prefix regardless of
// case, and a block with another prefix is ignored, so 12 wins over 3 and the 99 of "OTHER99" is
// never counted.
TEST_F(NamedSelectionTest, HighestHighlightBoxNumber)
{
    EXPECT_EQ(GetHighestHighlightBoxNumber(doc()), 0);
    doc().Blocks().Add(QStringLiteral("HIGHLIGHTBOX3"));
    doc().Blocks().Add(QStringLiteral("highlightbox12"));
    doc().Blocks().Add(QStringLiteral("OTHER99"));
    EXPECT_EQ(GetHighestHighlightBoxNumber(doc()), 12);
}

// With a pixel of 0.01, every one of the eight line types must have ids 100 to 107, names
// HighlightBox0 to HighlightBox7, and each dash length between 0.01 and 0.04. The 1e-12 margin
// allows for floating-point rounding in the computed dashes.
TEST_F(NamedSelectionTest, HighlightBoxLineTypesAreOneToFourPixels)
{
    const double pixel = 0.01;
    const std::vector<HighlightBoxLineType> types = DefineHighlightBoxLineTypes(pixel);
    ASSERT_EQ(types.size(), 8u);
    for (size_t i = 0; i < types.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(types[i].Id, 100 + int(i));
        EXPECT_EQ(types[i].Name, QStringLiteral("HighlightBox%1").arg(i));
        ASSERT_FALSE(types[i].Dashes.empty());
        for (double d : types[i].Dashes) {
            EXPECT_GE(d, pixel - 1e-12);
            EXPECT_LE(d, 4 * pixel + 1e-12);
        }
    }
}

// Locking category layer (1,4) drops symbol and line, which sit on that layer, and keeps wall. The
// function returns 1 here although two figures leave the selection.
TEST_F(NamedSelectionTest, FiguresOnLockedCategoryLayersLeaveTheSelection)
{
    engine::Selection *s = Fill(QStringLiteral("s"), {wall, symbol, line});
    for (auto *f : {wall, symbol, line}) {
        f->setHighLight(engine::DisplayState::Selected);
        f->setShowGrips(true);
    }
    doc().Layers().FindName(GetCategoryLayerName(1, 4))->setLocked(true);
    EXPECT_EQ(DropFiguresOnLockedLayers(doc(), s), 1);
    EXPECT_TRUE(s->contains(wall));
    for (auto *f : {symbol, line}) {
        EXPECT_FALSE(s->contains(f));
        // A dropped figure is also put back to the drawn state and loses its grips; the wall that
        // stays keeps its selected highlight.
        EXPECT_EQ(f->HighLight(), engine::DisplayState::Drawn);
        EXPECT_FALSE(f->ShowGrips());
    }
    EXPECT_EQ(wall->HighLight(), engine::DisplayState::Selected);
}

// Replaces the layer-state seam so that each request is recorded and answered with answer. It also
// counts refreshes of the category tree and collects the texts of any message boxes.
class ReselectTest : public NamedSelectionTest
{
public:
    QStringList applied; // "main,sub,name" of every state request
    int32_t answer = 0;  // what the plan reports: 0 nothing changed, -1 changed
    // Number of calls to AddCategoryTreeNodes.
    int treeRefreshes = 0;
    testsupport::ScopedOverride<
        std::function<int32_t(engine::Document &, int32_t, int32_t, const QString &, int32_t)>>
        apply{EditingSeam().ApplyLayerStateBits,
              [this](engine::Document &, int32_t m, int32_t s, const QString &n, int32_t request) {
                  // Every request carries 7, which is bits 1, 2 and 4: show, unlock and show
                  // wires, going by the fake in pastetargets_test.cpp.
                  EXPECT_EQ(request, 7);
                  applied << QStringLiteral("%1,%2,%3").arg(m).arg(s).arg(n);
                  return answer;
              }};
    testsupport::ScopedOverride<std::function<void()>> tree{EditingSeam().AddCategoryTreeNodes,
                                                            [this] { ++treeRefreshes; }};
    MessageAnswerer answers;
};

// The working selection is emptied and line is deleted. Reselecting brings back everything else,
// with the text box expanded from its primary to all four of its parts.
TEST_F(ReselectTest, PreviousSelectionComesBackWholeWithoutDeletedFigures)
{
    Select({symbol, wire, primary, line});
    ClearSelection(0);
    ASSERT_EQ(Working()->count(), 0);
    doc().DeleteFigure(line);

    engine::Selection *s = ReselectPreviousSelection(QStringLiteral("0"));
    ASSERT_EQ(s, Working());
    // The named selection "0" still lists three items, while the working selection below holds
    // six, because the text box's background, frame and line text are added around its primary.
    EXPECT_EQ(CountSelectionItems(doc(), QStringLiteral("0")), 3); // symbol, wire, text box
    for (auto *f : {symbol, wire, background, frame, primary, boxLine})
        EXPECT_TRUE(s->contains(f));
    EXPECT_EQ(s->count(), 6);
    EXPECT_FALSE(symbol->ShowGrips()); // several items: no grips
    EXPECT_EQ(symbol->HighLight(), engine::DisplayState::Selected);
    // No selection named "temp" is left behind in the list.
    EXPECT_EQ(doc().Selections().FindName(QStringLiteral("temp")), nullptr);
    // Each category and circuit asked once; nothing changed, so no message.
    EXPECT_EQ(applied, QStringList({"1,4,A", "1,4,"}));
    // The answer was 0, meaning no state changed, so no message appears and the category tree is
    // not refreshed.
    EXPECT_TRUE(answers.Texts.isEmpty());
    EXPECT_EQ(treeRefreshes, 0);
}

// With answer -1 a category had to change, so the tree is refreshed once and one message tells the
// user. A selection of exactly one item shows its grips.
TEST_F(ReselectTest, ALoneWallGetsGripsAndReactivatedLayersAreReported)
{
    Select({wall});
    ClearSelection(0);
    answer = -1; // its category had to be turned on
    engine::Selection *s = ReselectPreviousSelection(QStringLiteral("0"));
    ASSERT_EQ(s->count(), 1);
    EXPECT_TRUE(wall->ShowGrips());
    EXPECT_EQ(treeRefreshes, 1);
    ASSERT_EQ(answers.Texts.size(), 1);
    EXPECT_EQ(answers.Texts[0].trimmed(),
              QStringLiteral("One or more layers will be reactivated in order "
                             "to show the selected items."));
}
