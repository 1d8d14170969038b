// Paste onto a hidden, locked or wire-hiding target (the question, turning it on, or ending
// with only the selection cleared), and the text and dimension styles pasted figures take in
// the target drawing.
#include "editing/copypaste.h"
#include "editing/editcommands.h"
#include "editing/editinghooks.h"
#include "planfixture.h"
#include "platform/helper/klvdll.h"
#include "support/fakemainwindow.h"

#include <map>

using namespace editingtest;

namespace {

// The target's states as the plan keeps them, by "main,sub,NAME".
struct TargetStates
{
    // Defaults are shown, unlocked and showing wires. The defaulted == lets the apply fake compare
    // a state before and after a request.
    struct Bits
    {
        bool visible = true, locked = false, wires = true;
        bool operator==(const Bits &) const = default;
    };
    // At uses map operator[], so a key that was never set reads as the default: shown, unlocked
    // and showing wires.
    std::map<QString, Bits> bits;
    // Number of ApplyLayerStateBits calls that have been seen.
    int applied = 0;

    // The name is trimmed and upper-cased, so (1, 4, " a ") and (1, 4, "A") both map to "1,4,A".
    static QString Key(int32_t main, int32_t sub, const QString &name)
    {
        return QStringLiteral("%1,%2,%3").arg(main).arg(sub).arg(name.trimmed().toUpper());
    }
    Bits &At(int32_t main, int32_t sub, const QString &name) { return bits[Key(main, sub, name)]; }
};

// Answers every message box with the button at `answer` and keeps its text and title.
class Answerer
{
public:
    // Makes the program use its own frmMsgBox dialog, then every 5 ms looks at the active modal
    // widget. When that widget is a frmMsgBox with a button at index m_answer, it records the
    // box's text and title and clicks that button, which closes the box so the code under test can
    // go on.
    explicit Answerer(int answer) : m_answer(answer)
    {
        SetUseOwnMessageBox(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<frmMsgBox *>(QApplication::activeModalWidget());
            // No modal box, another kind of dialog, or too few buttons: wait for the next tick.
            if (!box || box->Command1.size() <= m_answer)
                return;
            Texts.append(box->Text1->text());
            Titles.append(box->windowTitle());
            QTest::mouseClick(box->Command1[m_answer], Qt::LeftButton);
        });
        m_timer.start(5);
    }
    QStringList Texts, Titles;

private:
    int m_answer;
    // Keeps polling for as long as the Answerer lives, so it has to be created before the call
    // that opens the box.
    QTimer m_timer;
};

} // namespace

// Fixes the cursor at (20, 30) and gives the main window a tree node to report. The state seams
// are routed to states, so every question about the paste target is answered from one map.
class PasteTargetTest : public PlanTest
{
public:
    TargetStates states;
    // The node text matches the name part of the key "1,4,A" that the cases set up.
    QString treeNode = QStringLiteral("A");
    testsupport::ScopedOverride<std::function<QPointF()>> cursor{EditingOverride().CursorPoint,
                                                                 [] { return QPointF(20, 30); }};
    // The project tree's chosen node, which pasted figures join.
    struct TreeWindow : testsupport::FakeMainWindow
    {
        // Keeps a pointer rather than a copy, so a change to treeNode during a test is seen by the
        // next SelectedTreeNodeText call.
        explicit TreeWindow(const QString *text) : text(text) {}
        QString SelectedTreeNodeText() const override { return *text; }
        const QString *text;
    } window{&treeNode};
    using StateReader =
        std::function<int32_t(engine::Document &, int32_t, int32_t, const QString &)>;
    // Each reader returns 1 or 0 from the matching bit of the target's state.
    testsupport::ScopedOverride<StateReader> visible{
        EditingSeam().IsCategoryVisible,
        [this](engine::Document &, int32_t m, int32_t s, const QString &n) {
            return int32_t(states.At(m, s, n).visible);
        }};
    testsupport::ScopedOverride<StateReader> locked{
        EditingSeam().IsCategoryLocked,
        [this](engine::Document &, int32_t m, int32_t s, const QString &n) {
            return int32_t(states.At(m, s, n).locked);
        }};
    testsupport::ScopedOverride<StateReader> wires{
        EditingSeam().IsCircuitShowingWires,
        [this](engine::Document &, int32_t m, int32_t s, const QString &n) {
            return int32_t(states.At(m, s, n).wires);
        }};
    // Request bit 1 shows the category, bit 2 unlocks it and bit 4 shows its wires. The result is
    // 0 when nothing changed and -1 otherwise. For example, hidden {false, false, true} with
    // request 7 becomes {true, false, true}, which differs, so -1 is returned.
    testsupport::ScopedOverride<
        std::function<int32_t(engine::Document &, int32_t, int32_t, const QString &, int32_t)>>
        apply{EditingSeam().ApplyLayerStateBits,
              [this](engine::Document &, int32_t m, int32_t s, const QString &n, int32_t request) {
                  ++states.applied;
                  TargetStates::Bits &b = states.At(m, s, n);
                  const TargetStates::Bits before = b;
                  if (request & 1)
                      b.visible = true;
                  if (request & 2)
                      b.locked = false;
                  if (request & 4)
                      b.wires = true;
                  return b == before ? 0 : -1;
              }};

    // Pasted figures end up as the working selection, so its size counts what was pasted.
    int32_t PastedCount() { return Working()->count(); }
};

// For each state of target (1, 4, "A") and each answer, the table gives whether the question
// appears, whether the paste happens, and the state afterwards. A hidden wire state matters only
// when a wire is among the pasted figures.
TEST_F(PasteTargetTest, HiddenOrLockedTargetAsksAndNoEndsWithOnlyTheSelectionCleared)
{
    struct Case
    {
        const char *name;
        TargetStates::Bits target;
        bool withWire;
        int answer; // 0 Yes, 1 No
        bool asked;
        bool pasted;
        TargetStates::Bits after;
    };
    const TargetStates::Bits on{true, false, true};
    const TargetStates::Bits hidden{false, false, true};
    const TargetStates::Bits lockedBits{true, true, true};
    const TargetStates::Bits wiresOff{true, false, false};
    const std::vector<Case> cases = {
        {"shown and unlocked: no question", on, true, 0, false, true, on},
        {"hidden, Yes", hidden, true, 0, true, true, on},
        {"hidden, No", hidden, true, 1, true, false, hidden},
        {"locked, Yes", lockedBits, false, 0, true, true, on},
        {"locked, No", lockedBits, false, 1, true, false, lockedBits},
        {"wires hidden, a wire pasted, Yes", wiresOff, true, 0, true, true, on},
        {"wires hidden, a wire pasted, No", wiresOff, true, 1, true, false, wiresOff},
        {"wires hidden, no wire pasted: no question", wiresOff, false, 0, false, true, wiresOff},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case restarts the fixture and clears states, so no figure, selection or target
        // state carries over from the previous case.
        TearDown();
        SetUp();
        states = TargetStates();
        if (c.withWire)
            Select({symbol, wire});
        else
            Select({symbol});
        const int32_t copied = c.withWire ? 2 : 1;
        ASSERT_EQ(CopySelection(QStringLiteral("0")), copied);
        // The target's state is set after the copy and before the paste; only the paste reads it.
        states.At(1, 4, QStringLiteral("A")) = c.target;
        Select({hatched}); // the working selection a refused paste still clears
        const int before = doc().Figures().count();
        // A paste that goes through adds exactly one undo step, and a refused paste adds none.
        const int32_t steps = UndoableStepCount();
        // Created right before the paste so that its timer answers the paste's question.
        Answerer answers(c.answer);
        PasteProcedure(1, 4);
        EXPECT_EQ(answers.Texts.size(), c.asked ? 1 : 0);
        if (c.asked && !answers.Texts.isEmpty()) {
            EXPECT_EQ(answers.Titles[0], QStringLiteral("Locked Or Invisible Categories"));
            EXPECT_EQ(answers.Texts[0].trimmed(),
                      QStringLiteral("One or more items are being pasted to categories that are "
                                     "currently invisible or locked.\n\nWould you like to unlock "
                                     "or turn these layers back on to continue pasting?"));
        }
        EXPECT_EQ(doc().Figures().count(), before + (c.pasted ? copied : 0));
        EXPECT_EQ(UndoableStepCount(), steps + (c.pasted ? 1 : 0));
        EXPECT_EQ(PastedCount(), c.pasted ? copied : 0);
        // hatched leaves the working selection whether or not the paste happens.
        EXPECT_FALSE(Working()->contains(hatched));
        // On Yes the apply fake has turned every bit on; on No, or with no question asked, the
        // state is unchanged.
        EXPECT_TRUE(states.At(1, 4, QStringLiteral("A")) == c.after);
    }
}

// The readers answer 2 for sub category 0 and would answer hidden and locked for any other sub
// category. Since the Answerer would click No, the one pasted figure shows that no question was
// asked.
TEST_F(PasteTargetTest, APageCategoryWithoutSubCategoryNeverAsks)
{
    // The plan reads 2 for a key without sub category: shown and unlocked.
    testsupport::ScopedOverride<StateReader> pageVisible{
        EditingSeam().IsCategoryVisible,
        [](engine::Document &, int32_t, int32_t s, const QString &) { return s == 0 ? 2 : 0; }};
    testsupport::ScopedOverride<StateReader> pageLocked{
        EditingSeam().IsCategoryLocked,
        [](engine::Document &, int32_t, int32_t s, const QString &) { return s == 0 ? 2 : 1; }};
    Select({line});
    ASSERT_EQ(CopySelection(QStringLiteral("0")), 1);
    // The target needs the layer for category (3, 0) before it can be pasted onto.
    doc().Layers().Add(GetCategoryLayerName(3, 0));
    Answerer answers(1);
    PasteProcedure(3, 0);
    EXPECT_TRUE(answers.Texts.isEmpty());
    EXPECT_EQ(PastedCount(), 1);
}

namespace {

// Adds a text style with the given font and marks it with the ProgramStyle flag.
engine::TextStyle *AddStyle(engine::Document &d, const QString &name, const QString &font)
{
    engine::TextStyle *s = d.TextStyles().Add(name);
    s->setFontName(font);
    s->setFlags(engine::TextStyleFlag::ProgramStyle);
    return s;
}

// Style name of a text or dimension figure; any other kind gives an empty string.
QString StyleOf(const engine::Figure *f)
{
    if (const auto *t = engine::figure_cast<engine::TextFigure>(f))
        return t->StyleName();
    if (const auto *d = engine::figure_cast<engine::DimensionFigure>(f))
        return d->StyleName();
    return {};
}

// Looks up the figure's style by name in d; an unknown or empty name gives an empty font.
QString FontOf(const engine::Document &d, const engine::Figure *f)
{
    const engine::TextStyle *s = d.TextStyles().FindName(StyleOf(f));
    return s ? s->FontName() : QString();
}

} // namespace

class PasteStyleTest : public PasteTargetTest
{
public:
    const QString serif = QStringLiteral("DejaVu Serif");
    const QString mono = QStringLiteral("DejaVu Sans Mono");
    const QString courier = QStringLiteral("Courier");

    // A second text box, one line, in the style given.
    engine::Figure *SecondTextBox(const QString &style)
    {
        // Background and frame share one rectangle. The urls link the three parts by handle: the
        // background names the primary, the frame and "0"; the frame names the primary; the
        // primary names the frame and, after empty fields, the background.
        engine::Figure *back = Rect(1, 12, 3, 1), *frm = Rect(1, 12, 3, 1);
        engine::Figure *p = doc().AddFigure(engine::CreateFigure(engine::ObjectKind::Text));
        p->SetMember(QStringLiteral("TextString"), QStringLiteral("second"));
        p->SetMember(QStringLiteral("InsertionPoint"), QPointF(1.1, 12.5));
        engine::figure_cast<engine::TextFigure>(p)->setStyleName(style);
        back->setUrl(QStringLiteral("TEXTBOX BACKGROUND") + UrlSep + p->handle() + UrlSep +
                     frm->handle() + UrlSep + QStringLiteral("0"));
        frm->setUrl(QStringLiteral("TEXTBOX BOUNDRY") + UrlSep + p->handle());
        p->setUrl(QStringLiteral("TEXTBOX PRIMARY") + UrlSep + frm->handle() + UrlSep + UrlSep +
                  UrlSep + UrlSep + UrlSep + back->handle());
        // All three parts carry the same text box label and sit on category layer (1, 4).
        for (auto *f : {back, frm, p}) {
            f->setLabel(MakeLabel({{1, "1"}, {2, "4"}, {3, "-7"}, {9, "0"}, {13, "Text Box"}}));
            f->setLayerName(GetCategoryLayerName(1, 4));
        }
        return p;
    }
    // The pasted texts of text boxes, primaries first in paste order, then line texts.
    std::vector<engine::Figure *> PastedTexts(int part)
    {
        // Keeps working-selection order. The tests pass 1 for primaries and 2 for line texts.
        std::vector<engine::Figure *> out;
        for (int i = 0; i < Working()->count(); ++i)
            if (ISOBJECTPARTOFTEXTBOX(Working()->item(i)->url()) == part)
                out.push_back(Working()->item(i));
        return out;
    }
};

// The source has S1 in serif, used by the first box's primary and line text, and S2 in mono for
// the second box. A pasted text takes a target style with the same font if there is one; otherwise
// its own style is added under its own name, or under a new name when that name is taken by
// another font.
TEST_F(PasteStyleTest, PastedTextBoxesTakeTheTargetsStyleOfTheirFontOrBringTheirOwn)
{
    struct Case
    {
        const char *name;
        std::vector<std::pair<QString, QString>> targetStyles; // name, font
        QString firstStyle;  // expected style of the first box's texts
        QString secondStyle; // "" : a new name
    };
    const std::vector<Case> cases = {
        {"first font found, second not", {{QStringLiteral("T9"), serif}}, "T9", "S2"},
        {"neither found", {}, "S1", "S2"},
        {"second's name taken by another font", {{QStringLiteral("S2"), courier}}, "S1", QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        AddStyle(doc(), QStringLiteral("S1"), serif);
        AddStyle(doc(), QStringLiteral("S2"), mono);
        for (auto *f : {primary, boxLine})
            engine::figure_cast<engine::TextFigure>(f)->setStyleName(QStringLiteral("S1"));
        engine::Figure *second = SecondTextBox(QStringLiteral("S2"));
        Select({primary, second});
        // Seven figures: the fixture's text box has four parts (background, frame, primary and
        // line text) and the second box adds three.
        ASSERT_EQ(CopySelection(QStringLiteral("0")), 7);
        TearDown();
        SetUp(); // another project, opened after the copy
        for (const auto &[name, font] : c.targetStyles)
            AddStyle(doc(), name, font);
        const int stylesBefore = doc().TextStyles().count();

        PasteProcedure(1, 4);

        // The first box gives one primary and one line text, the second only a primary.
        const std::vector<engine::Figure *> primaries = PastedTexts(1), lines = PastedTexts(2);
        ASSERT_EQ(primaries.size(), 2u);
        ASSERT_EQ(lines.size(), 1u);
        // Every pasted text keeps the font it was copied with.
        EXPECT_EQ(FontOf(doc(), primaries[0]), serif);
        EXPECT_EQ(FontOf(doc(), lines[0]), serif);
        EXPECT_EQ(FontOf(doc(), primaries[1]), mono);
        EXPECT_EQ(StyleOf(primaries[0]), c.firstStyle);
        EXPECT_EQ(StyleOf(lines[0]), c.firstStyle);
        if (c.secondStyle.isEmpty()) {
            EXPECT_NE(StyleOf(primaries[1]).toUpper(), QStringLiteral("S2"));
            EXPECT_EQ(doc().TextStyles().FindName(QStringLiteral("S2"))->FontName(), courier);
        } else {
            EXPECT_EQ(StyleOf(primaries[1]), c.secondStyle);
        }
        // Only the styles the pasted texts name were added.
        const int added = (c.firstStyle == QLatin1String("T9") ? 0 : 1) + 1;
        EXPECT_EQ(doc().TextStyles().count(), stylesBefore + added);
        if (c.firstStyle == QLatin1String("T9")) {
            EXPECT_EQ(doc().TextStyles().FindName(QStringLiteral("S1")), nullptr);
        }
        // The copy drawing keeps its own names and fonts for the next paste.
        const engine::Document &copy = CopyDrawing();
        QStringList copyNames;
        for (const auto &f : copy.Figures())
            if (ISOBJECTPARTOFTEXTBOX(f->url()) == 1 || ISOBJECTPARTOFTEXTBOX(f->url()) == 2)
                copyNames << StyleOf(f.get());
        EXPECT_EQ(copyNames, QStringList({"S1", "S1", "S2"}));
        EXPECT_EQ(copy.TextStyles().FindName(QStringLiteral("S1"))->FontName(), serif);
        EXPECT_EQ(copy.TextStyles().FindName(QStringLiteral("T9")), nullptr);
    }
}

// The source dimension uses DS with arrow 0.2 on S1 (serif). The target's DX uses T9, also serif.
// DX is reused only when its arrow matches. Otherwise DS is added on T9, the target style with the
// same font, and a second paste reuses that DS rather than adding another.
TEST_F(PasteStyleTest, PastedDimensionTakesAMatchingDimensionStyleOrAddsOneOnTheMatchedText)
{
    struct Case
    {
        const char *name;
        double targetArrow; // of the target's dimension style "DX"
        int pastes;
        QString style; // expected style of every pasted dimension
        int dimStylesAdded;
    };
    const std::vector<Case> cases = {
        {"matching style found", 0.2, 1, "DX", 0},
        {"no match: a copy on the target's text style", 0.3, 1, "DS", 1},
        {"pasting again finds the style the first paste added", 0.3, 2, "DS", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        AddStyle(doc(), QStringLiteral("S1"), serif);
        engine::DimStyle *ds = doc().DimStyles().Add(QStringLiteral("DS"));
        ds->setTextStyleName(QStringLiteral("S1"));
        ds->setArrowSize(0.2);
        engine::figure_cast<engine::DimensionFigure>(dimension)->setStyleName(QStringLiteral("DS"));
        Select({dimension});
        ASSERT_EQ(CopySelection(QStringLiteral("0")), 1);
        TearDown();
        SetUp();
        AddStyle(doc(), QStringLiteral("T9"), serif);
        engine::DimStyle *dx = doc().DimStyles().Add(QStringLiteral("DX"));
        dx->setTextStyleName(QStringLiteral("T9"));
        dx->setArrowSize(c.targetArrow);
        const int dimStylesBefore = doc().DimStyles().count();
        const int textStylesBefore = doc().TextStyles().count();

        for (int i = 0; i < c.pastes; ++i) {
            PasteProcedure(1, 4);
            ASSERT_EQ(Working()->count(), 1);
            engine::Figure *pasted = Working()->item(0);
            EXPECT_EQ(StyleOf(pasted), c.style);
            const engine::DimStyle *used = doc().DimStyles().FindName(StyleOf(pasted));
            ASSERT_NE(used, nullptr);
            EXPECT_EQ(used->TextStyleName(), QStringLiteral("T9"));
            // A reused DX keeps the target's arrow; an added DS keeps the source's 0.2.
            EXPECT_DOUBLE_EQ(used->ArrowSize(),
                             c.style == QLatin1String("DX") ? c.targetArrow : 0.2);
        }
        EXPECT_EQ(doc().DimStyles().count(), dimStylesBefore + c.dimStylesAdded);
        // No text style is added because the target's T9 already has S1's font.
        EXPECT_EQ(doc().TextStyles().count(), textStylesBefore); // the font was found
        // The source's DS in the copy drawing still points at S1; only the target's copy points at
        // T9.
        EXPECT_EQ(CopyDrawing().DimStyles().FindName(QStringLiteral("DS"))->TextStyleName(),
                  QStringLiteral("S1"));
    }
}

// The smart block's text uses style SB in mono. The target gets its own empty SMART1 block, so the
// block is not copied over, yet SB still arrives with its font.
TEST_F(PasteStyleTest, ASmartBlockBringsTheTextStylesOfItsTextBoxes)
{
    // The target already holds a block of that name, so the block itself is not copied.
    engine::Block *block = doc().Blocks().Add(QStringLiteral("SMART1"));
    engine::Figure *text = block->Figures().Add(engine::CreateFigure(engine::ObjectKind::Text));
    text->setUrl(QStringLiteral("TEXTBOX PRIMARY") + UrlSep);
    engine::figure_cast<engine::TextFigure>(text)->setStyleName(QStringLiteral("SB"));
    AddStyle(doc(), QStringLiteral("SB"), mono);
    engine::Figure *smart = doc().AddBlockReference(QStringLiteral("SMART1"), QPointF(3, 3));
    smart->setLayerName(GetCategoryLayerName(1, 4));
    smart->setLabel(MakeLabel({{1, "1"}, {2, "4"}, {3, "10101"}, {8, "1"}, {13, "Smart"}}));
    Select({smart});
    ASSERT_EQ(CopySelection(QStringLiteral("0")), 1);
    TearDown();
    SetUp();
    doc().Blocks().Add(QStringLiteral("SMART1"));
    // Checks that SB is missing before the paste, so finding it afterwards shows that the paste
    // added it.
    ASSERT_EQ(doc().TextStyles().FindName(QStringLiteral("SB")), nullptr);
    PasteProcedure(1, 4);
    ASSERT_EQ(Working()->count(), 1);
    const engine::TextStyle *sb = doc().TextStyles().FindName(QStringLiteral("SB"));
    ASSERT_NE(sb, nullptr);
    EXPECT_EQ(sb->FontName(), mono);
}
