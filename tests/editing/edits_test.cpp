// Edits of the working selection on a small plan: each changes the figures as one undo step
// with its caption, undo gives back the figures before and redo those after.
#include "canvas/textboxselection.h"
#include "editing/alignorder.h"
#include "editing/circuitcount.h"
#include "editing/copypaste.h"
#include "editing/editcommands.h"
#include "editing/editinghooks.h"
#include "editing/moveselection.h"
#include "editing/rotateselection.h"
#include "editing/selectionhistory.h"
#include "planfixture.h"
#include "platform/helper/klvdll.h"

#include <QtMath>

using namespace editingtest;

namespace {

// Gives the one corner the cases use to tell where a figure went: a move shifts it by exactly the
// move, and a turn changes it as the bounding box changes.
QPointF Corner(const engine::Figure *f)
{
    return f->GetBoundingBox().topLeft(); // (xmin, ymin)
}

// Both coordinates must lie within 1e-6, because moved and turned points come out of
// floating-point arithmetic and cannot be compared exactly.
bool Near(QPointF a, QPointF b)
{
    return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6;
}

// The figure records that differ (handle, draw-order place and the first bytes), for a
// readable failure.
std::string Differences(const QByteArray &now, const QByteArray &wanted)
{
    // Records are compared line by line. value() gives an empty array past the end of the shorter
    // list, so an extra or a missing record shows up as a difference too.
    const QList<QByteArray> a = now.split('\n'), b = wanted.split('\n');
    std::string out;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i)) {
            // at stops at the first byte where the two records part, or at the end of the shorter
            // one.
            qsizetype at = 0;
            while (at < a.value(i).size() && at < b.value(i).size() &&
                   a.value(i)[at] == b.value(i)[at])
                ++at;
            // Shows 80 bytes from 20 before the first difference. For example, a difference at
            // byte 100 prints bytes 80 to 159 of each record. Equal records add nothing, so an
            // empty result means every record matched.
            out += "now " + a.value(i).mid(std::max<qsizetype>(0, at - 20), 80).toStdString() +
                   "\nwanted " + b.value(i).mid(std::max<qsizetype>(0, at - 20), 80).toStdString() +
                   "\n";
        }
    return out;
}

} // namespace

class EditsTest : public PlanTest
{
};

// One row of the table. select builds the working selection, edit runs the command, and check
// tests the result before any undo. An empty caption means the edit must leave both the step count
// and the content as they were.
struct EditCase
{
    const char *name;
    std::function<void(EditsTest &)> select;
    std::function<void(EditsTest &)> edit;
    QString caption; // the Undo step's caption ("" when none is recorded)
    std::function<void(EditsTest &)> check;
};

TEST_F(EditsTest, EachEditIsOneStepThatUndoAndRedoGiveBack)
{
    // The recount the program hangs on every step.
    testsupport::ScopedOverride<std::vector<std::function<void(const UndoStepChange &)>>> recount{
        UndoRestoreSeam().StepListeners, {RecountCircuitsAfterStep}};
    const std::vector<EditCase> cases = {
        {"arrow key moves a lone symbol one pixel left", [](EditsTest &t) { t.Select({t.symbol}); },
         [](EditsTest &) { MoveSelectionWithKey(37); }, "Outlet Move (Power)",
         [](EditsTest &t) { EXPECT_NEAR(Corner(t.symbol).x(), 2 - 0.25 - 0.01, 1e-9); }},
        {"arrow key up moves a group",
         [](EditsTest &t) {
             // With the symbol and the line selected together, the caption names a group rather
             // than either figure's kind.
             t.Select({t.symbol, t.line});
         },
         [](EditsTest &) { MoveSelectionWithKey(38); }, "Group Move (Power)",
         [](EditsTest &t) { EXPECT_NEAR(Corner(t.line).y(), 8.01, 1e-9); }},
        {"drag moves the selection by the mouse's way", [](EditsTest &t) { t.Select({t.line}); },
         [](EditsTest &) {
             SelectionDrag d;
             ASSERT_TRUE(d.Begin({1, 8}, true, false));
             // Only the last point counts. From the press at (1,8) to (3,7) the offset is (2,-1),
             // so the line's corner moves from (0,8) to (2,7), as checked. The pass through (2,9)
             // leaves no trace.
             d.MoveTo({2, 9});
             d.MoveTo({3, 7});
             d.End(false);
         },
         "Line Move (Power)",
         [](EditsTest &t) {
             EXPECT_TRUE(Near(Corner(t.line), {2, 7}));
         }},
        {"Shift drag keeps to the axis of the first larger movement",
         [](EditsTest &t) { t.Select({t.line}); },
         [](EditsTest &) {
             SelectionDrag d;
             ASSERT_TRUE(d.Begin({1, 8}, true, true));
             // The first move, from (1,8) to (1.1,9), is larger in y (1 against 0.1), so y becomes
             // the axis. The move to (3,10) then keeps only its y offset of 2, taking the line's
             // corner from (0,8) to (0,10) and dropping the x offset.
             d.MoveTo({1.1, 9});
             d.MoveTo({3, 10});
             d.End(true);
         },
         "Line Move (Power)",
         [](EditsTest &t) {
             EXPECT_TRUE(Near(Corner(t.line), {0, 10}));
         }},
        {"R turns one symbol to the next grid angle", [](EditsTest &t) { t.Select({t.symbol}); },
         [](EditsTest &) { RotateProcedure(45, 82, -1, -1); }, "Outlet Rotate (Power)",
         [](EditsTest &t) { EXPECT_NEAR(t.Field(t.symbol, 9).toDouble(), M_PI / 4, 1e-9); }},
        {"Shift+R turns several about their common centre; a fill keeps its hatch angle",
         [](EditsTest &t) {
             t.Select({t.hatched, t.line});
         },
         [](EditsTest &) { RotateProcedure(-90, 82, -1, -1); }, "Group Rotate (Power)",
         [](EditsTest &t) {
             // Box of both: (0, 6)-(8, 8), centre (4, 7); the line (0,8)-(4,8) turns by -90.
             EXPECT_TRUE(Near(Corner(t.line), {5, 7}));
             // Turned by -90 about (4,7), the line's ends (0,8) and (4,8) land at (5,11) and
             // (5,7), which gives the corner (5,7) checked above. The fill's hatch angle stays
             // 0.5, while its label field 9 holds 1.5π, the same -90 degree turn written within 0
             // to 2π.
             EXPECT_DOUBLE_EQ(t.hatched->HatchAngle(), 0.5);
             EXPECT_NEAR(t.Field(t.hatched, 9).toDouble(), 1.5 * M_PI, 1e-9);
         }},
        {"delete takes a whole text box", [](EditsTest &t) { t.Select({t.boxLine}); },
         [](EditsTest &) { DeleteSelection(QStringLiteral("0")); }, "Text Box Delete (Power)",
         [](EditsTest &t) { EXPECT_EQ(t.doc().Figures().count(), 7); }},
        {"delete of a circuit's wire recounts the circuit",
         [](EditsTest &t) { t.Select({t.wire}); },
         [](EditsTest &) { DeleteSelection(QStringLiteral("0")); }, "Wire Delete (Power)",
         [](EditsTest &t) {
             // Deleting the wire drops the record's first part from 1 to 0. The loop below expects
             // every case to undo back to 1, 1 and 7.
             EXPECT_EQ(t.CircuitRecord(), QStringLiteral("0") + RecordSep + QStringLiteral("1") +
                                              RecordSep + QStringLiteral("7"));
         }},
        {"align left moves all but the leftmost",
         [](EditsTest &t) {
             // The symbol's left edge is at 1.75 (2 - 0.25, as in the first case), so the
             // rectangle moves left to 1.75 and the symbol stays where it is.
             t.Select({t.hatched, t.symbol});
         },
         [](EditsTest &) { AlignLeft(); }, "Group Align Left (Power)",
         [](EditsTest &t) { EXPECT_NEAR(Corner(t.hatched).x(), 1.75, 1e-9); }},
        {"align top",
         [](EditsTest &t) {
             // QRectF's bottom() is the larger y, so the rectangle's highest edge is brought to
             // the line's y of 8.
             t.Select({t.hatched, t.line});
         },
         [](EditsTest &) { AlignTop(); }, "Group Align Top (Power)",
         [](EditsTest &t) { EXPECT_NEAR(t.hatched->GetBoundingBox().bottom(), 8, 1e-9); }},
        {"align right moves a text box by its frame with its background",
         [](EditsTest &t) {
             // Both the frame and the background must end with their right edge at 8, the
             // rectangle's right edge. The text box therefore moves as a whole rather than only
             // its primary figure.
             t.Select({t.hatched, t.primary});
         },
         [](EditsTest &) { AlignRight(); }, "Group Align Right (Power)",
         [](EditsTest &t) {
             EXPECT_NEAR(t.frame->GetBoundingBox().right(), 8, 1e-9);
             EXPECT_NEAR(t.background->GetBoundingBox().right(), 8, 1e-9);
         }},
        {"align bottom of one figure records nothing", [](EditsTest &t) { t.Select({t.hatched}); },
         [](EditsTest &) { AlignBottom(); }, "", [](EditsTest &) {}},
        {"a drag that never moved records nothing", [](EditsTest &t) { t.Select({t.line}); },
         [](EditsTest &) {
             SelectionDrag d;
             ASSERT_TRUE(d.Begin({1, 8}, true, false));
             // A press and a move to the same point (1,8) give a zero offset, so neither the
             // figures nor the history may change.
             d.MoveTo({1, 8});
             d.End(false);
         },
         "", [](EditsTest &) {}},
    };
    // Collects every message the edits show; each recorded case must end without any.
    MessageAnswerer answers;
    for (const EditCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Runs the fixture's TearDown and SetUp again, so each case starts from the state a new
        // test would have and no step count or caption leaks from the previous case.
        TearDown();
        SetUp();
        answers.Texts.clear();
        c.select(*this);
        // The content and step count before the edit: undo must restore them, and an edit that
        // records nothing must keep them.
        const QByteArray before = Content();
        const int32_t steps = UndoableStepCount();
        c.edit(*this);
        // No held-key repeat may still be running when an edit returns, or it would go on moving
        // figures after the check.
        EXPECT_FALSE(MoveSelectionHeld());
        c.check(*this);
        if (c.caption.isEmpty()) {
            EXPECT_EQ(UndoableStepCount(), steps);
            EXPECT_EQ(Content(), before);
            continue;
        }
        // ASSERT ends the test here, because undoing an unexpected number of steps would make
        // every later check meaningless.
        ASSERT_EQ(UndoableStepCount(), steps + 1);
        EXPECT_EQ(UndoStepCaptionText(), c.caption);
        const QByteArray after = Content();
        // The circuit record after the edit is kept so that the redo can be checked against it.
        const QString record = CircuitRecord();
        UndoRedo(UndoStepPosition(), 0);
        // Undo must restore the content record for record and bring the circuit record back to 1,
        // 1 and 7, which the step listener installed for this test recounts.
        EXPECT_EQ(Differences(Content(), before), "");
        EXPECT_EQ(CircuitRecord(), QStringLiteral("1") + RecordSep + QStringLiteral("1") +
                                       RecordSep + QStringLiteral("7"));
        // Redo must give back exactly the content and circuit record the edit produced, and
        // neither undo nor redo may show a message.
        UndoRedo(UndoStepPosition() + 1, 1);
        EXPECT_EQ(Differences(Content(), after), "");
        EXPECT_EQ(answers.Texts.join(QLatin1Char('\n')), QString());
        EXPECT_EQ(CircuitRecord(), record);
    }
}

TEST_F(EditsTest, AHeldArrowKeyRepeatsOnItsTimerAsOneStep)
{
    Select({line});
    // The key is marked held before the first move, which turns that move into the start of a
    // repeat instead of a single step.
    SetHeldKey(39, true);
    MoveSelectionWithKey(39);
    EXPECT_TRUE(MoveSelectionHeld());
    EXPECT_NEAR(Corner(line).x(), 0.01, 1e-9); // one step at once
    QTest::qWait(200);
    EXPECT_NEAR(Corner(line).x(), 0.01, 1e-9); // nothing more before the first delay
    QTest::qWait(400);
    // After 600 ms in all, the corner has passed 0.05, that is, more than five repeat steps of
    // 0.01.
    const double held = Corner(line).x();
    EXPECT_GT(held, 0.05); // every 0.01 s after it
    // Letting go of the key ends the repeat; the 60 ms wait gives the held state time to clear.
    SetHeldKey(39, false);
    QTest::qWait(60);
    EXPECT_FALSE(MoveSelectionHeld());
    // All the repeated moves form one undo step, and undoing it returns the line's corner to x =
    // 0, where it started.
    EXPECT_EQ(UndoableStepCount(), 1);
    EXPECT_EQ(UndoStepCaptionText(), QStringLiteral("Line Move (Power)"));
    UndoRedo(UndoStepPosition(), 0);
    EXPECT_NEAR(Corner(line).x(), 0, 1e-9);
}

TEST_F(EditsTest, ALockedRulerRefusesKeysTurnsAndDrags)
{
    // A block reference at (5,5) is registered as ruler 1, which the overridden IsRulerLocked
    // reports as locked.
    engine::Figure *ruler = doc().AddBlockReference(QStringLiteral("OUTLET"), QPointF(5, 5));
    RulerInserts()[1] = ProjectFigureRef(ruler);
    testsupport::ScopedOverride<std::function<bool(int32_t)>> locked{
        EditingSeam().IsRulerLocked, [](int32_t n) { return n == 1; }};
    MessageAnswerer answers;
    // The ruler alone is the working selection, so each command below acts only on it.
    Working()->RemoveAll();
    Working()->AddItem(ruler);
    const QByteArray before = Content();
    MoveSelectionWithKey(37);
    RotateProcedure(45, 82, -1, -1);
    SelectionDrag drag;
    EXPECT_FALSE(drag.Begin({5, 5}, true, false));
    EXPECT_EQ(Content(), before);
    EXPECT_EQ(UndoableStepCount(), 0);
    ASSERT_EQ(answers.Texts.size(), 2); // the key and the turn say why; the drag does not
    EXPECT_TRUE(answers.Texts[0].startsWith(QStringLiteral("The floor plan ruler is locked")));
    // Clears ruler entry 1 so that it no longer refers to this test's figure.
    RulerInserts()[1] = ProjectFigureRef();
}

// Figures named by handle go to the back in their draw order, behind them only what always
// stands at the back (the property objects), or to the front; a handle of no figure of the
// list (unknown, or of a block's figure) changes nothing.
TEST(ChangeDrawOrder, NamedFiguresGoToTheBackInTheirOrderOrToTheFront)
{
    engine::Document doc;
    const auto add = [&doc](const QString &label, const QString &layer) {
        auto line = std::make_unique<engine::LineFigure>();
        line->setLabel(label);
        line->setLayerName(layer);
        return doc.AddFigure(std::move(line));
    };
    // The property-layer figure p comes first, so the draw order starts as p a b c d e.
    add("p", "PROPERTIES");
    std::vector<engine::Figure *> f;
    for (const char *label : {"a", "b", "c", "d", "e"})
        f.push_back(add(label, "FLOORPLAN"));
    engine::Block *block = doc.Blocks().Add("B");
    auto inside = std::make_unique<engine::LineFigure>();
    engine::Figure *blockFigure = block->Figures().Add(std::move(inside));
    const auto order = [&doc] {
        QStringList labels;
        for (const auto &figure : doc.Figures())
            labels << figure->Label();
        return labels.join(' ');
    };
    // Direction 1 with the handles of d and b, an unknown XYZ and a block's figure. d and b go
    // right behind p as "b d", in their draw order rather than the list's order; the other two
    // handles are ignored.
    ChangeDrawOrder(doc, 1,
                    f[3]->handle() + "," + f[1]->handle() + ", XYZ," + blockFigure->handle());
    EXPECT_EQ(order(), "p b d a c e");
    // Direction 0 takes a to the front, which is the end of the list.
    ChangeDrawOrder(doc, 0, f[0]->handle());
    EXPECT_EQ(order(), "p b d c e a");
    // A list with no known handle leaves the order as it was.
    ChangeDrawOrder(doc, 1, "XYZ");
    EXPECT_EQ(order(), "p b d c e a");
}
