// Copy and paste through the copy drawing: into the same project, into another project opened
// after the copy, refused categories, copies with parts gone, and text boxes linked anew.
#include "canvas/textboxselection.h"
#include "editing/copypaste.h"
#include "editing/editcommands.h"
#include "editing/editinghooks.h"
#include "planfixture.h"
#include "platform/helper/klvdll.h"

using namespace editingtest;

// Fixture for the copy and paste tests. For as long as a test runs, the editing code's cursor
// point is (20, 30). answers collects the text of each message shown, and the refusal test reads
// those texts back.
class CopyPasteTest : public PlanTest
{
public:
    // PasteProcedure puts the top-left corner of the pasted selection at this point, which the
    // first test checks as box.left() 20 and box.top() 30.
    testsupport::ScopedOverride<std::function<QPointF()>> cursor{EditingOverride().CursorPoint,
                                                                 [] { return QPointF(20, 30); }};
    MessageAnswerer answers;

    // The pasted figures, in the working selection.
    std::vector<engine::Figure *> Pasted()
    {
        std::vector<engine::Figure *> out;
        engine::Selection *s = Working();
        for (int i = 0; i < s->count(); ++i)
            out.push_back(s->item(i));
        return out;
    }
    // The url of part holds fields separated by UrlSep, and field number field holds a handle.
    // That handle is looked up in the current document, so a link that names no figure gives
    // nullptr.
    engine::Figure *Linked(engine::Figure *part, int field)
    {
        return doc().FindFromHandle(GetDelimitedField(part->url(), field, UrlSep));
    }
    // p must be a primary part (code 1). Its field 2 must lead to a part coded 3 and its field 7
    // to a part coded 4. Both of those must point back to p through their own field 2, and the
    // code 4 part must name the code 3 part in field 3, so the four parts form a closed set.
    void ExpectWholeTextBox(engine::Figure *p)
    {
        ASSERT_EQ(ISOBJECTPARTOFTEXTBOX(p->url()), 1);
        engine::Figure *f = Linked(p, 2), *b = Linked(p, 7);
        ASSERT_TRUE(f && b);
        EXPECT_EQ(ISOBJECTPARTOFTEXTBOX(f->url()), 3);
        EXPECT_EQ(ISOBJECTPARTOFTEXTBOX(b->url()), 4);
        // In the same project the originals are still in the document, so only these back-links
        // show that the parts found are the pasted copies and not the originals.
        EXPECT_EQ(Linked(f, 2), p);
        EXPECT_EQ(Linked(b, 2), p);
        EXPECT_EQ(Linked(b, 3), f);
    }
};

TEST_F(CopyPasteTest, PasteLandsAtTheCursorSelectedAsOneStepInThisAndAnotherProject)
{
    Select({symbol, wire, primary});
    ASSERT_EQ(CopySelection(QStringLiteral("0")), 6); // a symbol, a wire, four text box parts
    EXPECT_TRUE(CopyDrawingHasFigures());
    for (const char *where : {"same project", "another project"}) {
        SCOPED_TRACE(where);
        // The second pass pastes into a freshly built fixture, so the only thing carried over from
        // the first pass is the copy drawing.
        if (QLatin1String(where) == QLatin1String("another project")) {
            TearDown();
            SetUp(); // the copy drawing outlives the project
            ASSERT_TRUE(CopyDrawingHasFigures());
        }
        const int before = doc().Figures().count();
        const QString record = CircuitRecord();
        // Category (1, 4) is the one whose layer every pasted figure must land on; the undo
        // caption names it "Power".
        PasteProcedure(1, 4);
        EXPECT_EQ(doc().Figures().count(), before + 6);
        EXPECT_EQ(UndoStepCaptionText(), QStringLiteral("Paste (Power)"));
        const QRectF box = Working()->GetBoundingBox();
        EXPECT_NEAR(box.left(), 20, 1e-9);
        EXPECT_NEAR(box.top(), 30, 1e-9);
        // The six copied figures include exactly one text box primary, so one whole, relinked box
        // must come out of each paste.
        int primaries = 0;
        for (engine::Figure *f : Pasted()) {
            EXPECT_EQ(f->LayerName(), GetCategoryLayerName(1, 4));
            if (ISOBJECTPARTOFTEXTBOX(f->url()) == 1) {
                ++primaries;
                ExpectWholeTextBox(f);
            }
        }
        EXPECT_EQ(primaries, 1);
        // The pasted symbol and wire join circuit "Power" (the node the paste went to), so A
        // keeps its counts and the project's records are not made up.
        EXPECT_EQ(CircuitRecord(), record);
        // A single undo removes all six figures, which shows that the paste was recorded as one
        // step.
        UndoRedo(UndoStepPosition(), 0);
        EXPECT_EQ(doc().Figures().count(), before);
    }
}

TEST_F(CopyPasteTest, PastingTwiceGivesTwoIndependentTextBoxes)
{
    Select({primary});
    ASSERT_EQ(CopySelection(QStringLiteral("0")), 4);
    PasteProcedure(1, 4);
    engine::Figure *first = nullptr;
    for (engine::Figure *f : Pasted())
        if (ISOBJECTPARTOFTEXTBOX(f->url()) == 1)
            first = f;
    // The second paste replaces the working selection, so Pasted() now holds only the figures from
    // this paste.
    PasteProcedure(1, 4);
    engine::Figure *second = nullptr;
    for (engine::Figure *f : Pasted())
        if (ISOBJECTPARTOFTEXTBOX(f->url()) == 1)
            second = f;
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    ExpectWholeTextBox(first);
    ExpectWholeTextBox(second);
    // Different code 3 parts mean that each paste got its own new parts and shares none with the
    // other paste.
    EXPECT_NE(Linked(first, 2), Linked(second, 2));
}

// The copy holds 5 figures: the four parts of the text box and the line.
TEST_F(CopyPasteTest, ACopyWithPartsGonePastesWhatIsWhole)
{
    Select({primary, line});
    ASSERT_EQ(CopySelection(QStringLiteral("0")), 5);
    // The text box's frame goes missing from the copy drawing.
    engine::Document &copy = CopyDrawing();
    // The loop stops at the first code 3 part, so it never goes on iterating over a container it
    // has just changed.
    for (const auto &f : copy.Figures())
        if (ISOBJECTPARTOFTEXTBOX(f->url()) == 3) {
            copy.DeleteFigure(f.get());
            break;
        }
    const int before = doc().Figures().count();
    PasteProcedure(1, 4);
    // The three remaining text box parts cannot make a whole box, so they are dropped and only the
    // line arrives.
    ASSERT_EQ(doc().Figures().count(), before + 1); // the line only
    EXPECT_EQ(Pasted().front()->kind(), engine::ObjectKind::Line);
}

// Each case runs in a fresh fixture. It must leave the document bytes and the undo step count as
// they were, and it must show exactly the expected message, or no message when message is empty.
TEST_F(CopyPasteTest, RefusedCopiesAndPastesChangeNothing)
{
    struct Case
    {
        const char *name;
        std::function<void(CopyPasteTest &)> run;
        QString message; // start of the message shown
    };
    const std::vector<Case> cases = {
        {"a symbol and a wall together are not copied; cut then deletes nothing",
         [](CopyPasteTest &t) {
             t.Select({t.symbol, t.wall});
             // A return of 0 means nothing was copied, so a cut built on this copy would have
             // nothing to delete.
             EXPECT_EQ(CopySelection(QStringLiteral("0")), 0);
         },
         QStringLiteral("Except for drawing tools")},
        {"a symbol is refused on an invoice page",
         [](CopyPasteTest &t) {
             t.Select({t.symbol});
             ASSERT_EQ(CopySelection(QStringLiteral("0")), 1);
             // The copy succeeds (1 figure), but category (3, 0) refuses the symbol when it is
             // pasted.
             PasteProcedure(3, 0);
         },
         QStringLiteral("The item or items that you are trying to paste contain")},
        {"a copy of nothing pastes nothing",
         [](CopyPasteTest &t) {
             t.Working()->RemoveAll();
             EXPECT_EQ(CopySelection(QStringLiteral("0")), 0);
             EXPECT_FALSE(CopyDrawingHasFigures());
             PasteProcedure(1, 4);
         },
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Messages from the previous case would otherwise count against this one.
        answers.Texts.clear();
        const QByteArray before = Content();
        const int32_t steps = UndoableStepCount();
        c.run(*this);
        EXPECT_EQ(Content(), before);
        EXPECT_EQ(UndoableStepCount(), steps);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(answers.Texts.isEmpty());
        } else {
            ASSERT_EQ(answers.Texts.size(), 1) << c.message.toStdString();
            EXPECT_TRUE(answers.Texts[0].startsWith(c.message));
        }
    }
}

// The layer for category (3, 0) is added before the paste. Each pasted drawing figure goes onto
// that layer and label field 1 takes the target's first category number, 3.
TEST_F(CopyPasteTest, PageCategoryPasteTakesDrawingFiguresOntoItsLayer)
{
    Select({line, hatched});
    ASSERT_EQ(CopySelection(QStringLiteral("0")), 2);
    doc().Layers().Add(GetCategoryLayerName(3, 0));
    PasteProcedure(3, 0);
    ASSERT_EQ(Pasted().size(), 2u);
    for (engine::Figure *f : Pasted()) {
        EXPECT_EQ(f->LayerName(), GetCategoryLayerName(3, 0));
        EXPECT_EQ(Field(f, 1), QStringLiteral("3"));
    }
}
