// Calculated Smart Block text boxes: the arithmetic and formatting of each kind, the order in
// which boxes that read each other are computed, cycles, relinking and the entry checks.
#include "canvas/figurerecords.h"
#include "libraries/smartblocktext.h"
#include "platform/engine/document.h"
#include "platform/helper/klvdll.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Fixes the number format for the test's lifetime.
class ScopedLocale
{
public:
    // m_old is constructed before this body runs, so it holds the default locale that was in force
    // before the new one is set.
    explicit ScopedLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~ScopedLocale() { QLocale::setDefault(m_old); }

private:
    QLocale m_old;
};

// Tests that compare formatted numbers set this locale, since the grouping and decimal marks
// follow the default locale.
const QLocale UnitedStates(QLocale::English, QLocale::UnitedStates);

// One text box to lay out. Kind 0 is entered text; other kinds compute from the comma list of
// numbers in sources.
struct Box
{
    int number;
    QString text;
    int kind = 0;
    QString sources = {};
    int decimals = 0;
    bool currency = false;
};

// A drawing of text boxes in the given figure order; returns the ordered calculated boxes.
std::vector<CalculatedTextBox> Build(engine::Document &document, const std::vector<Box> &boxes)
{
    // Boxes are stacked 0.5 apart with frames 0.3 high, so none overlap. They are added in the
    // given order, which is the drawing order the ordering test relies on.
    double y = 0;
    for (const Box &b : boxes) {
        SmartBlockTextBoxLayout box;
        box.Frame = QRectF(0, y, 2, 0.3);
        box.Text = b.text;
        box.Number = b.number;
        box.Kind = b.kind;
        box.Sources = b.sources;
        box.DecimalPlaces = b.decimals;
        box.Currency = b.currency;
        AddSmartBlockTextBox(document, box);
        y += 0.5;
    }
    // The order holds only calculated boxes that list sources, with each source box coming before
    // the boxes that read it.
    std::vector<CalculationOrderEntry> work = BuildCalculationWorkList(document);
    return OrderCalculatedTextBoxes(document, work);
}

QString Shown(engine::Document &document, int number)
{
    engine::Figure *f = FindSmartBlockTextBoxFigure(document, number);
    return f ? GetUrlField(*f, SmartBlockTextField::Text) : QStringLiteral("<none>");
}

void Enter(engine::Document &document, const std::vector<CalculatedTextBox> &order, int number,
           const QString &text)
{
    // Each entry is followed by a full recalculation over the given order, as typing into a box
    // would be.
    SetTextBoxText(document, FindSmartBlockTextBoxFigure(document, number), text);
    RecalculateTextBoxes(document, order);
}

TEST(SmartBlockCalculation, EachKindComputesAndFormats)
{
    ScopedLocale locale(UnitedStates);
    struct Case
    {
        const char *what;
        QString a, b;
        int kind;
        QString sources;
        int decimals;
        bool currency;
        QString expected;
    };
    // Box 3 reads a and b through its sources. For a percentage, the second entry is the rate, so
    // "1,8" gives 8 % of 150 = 12. A listed box that does not exist (9) is skipped, a product with
    // three entries gives nothing, and a quotient needs a positive divisor. 9,999,999 is the
    // largest value shown, and text is read up to its first non-number, so "12 volts" plus "3abc"
    // is 15.
    const std::vector<Case> cases = {
        {"sum", "100", "50", 1, "1,2", 0, false, "150"},
        {"sum of blanks has no value", "", " ", 1, "1,2", 0, false, ""},
        {"sum with one blank", "7", "", 1, "1,2", 0, false, "7"},
        {"sum skips a box that is missing", "7", "1", 1, "1,9,2", 0, false, "8"},
        {"product", "2.5", "4", 2, "1,2", 2, false, "10.00"},
        {"product needs two sources", "2.5", "4", 2, "1,2,1", 0, false, ""},
        {"percentage", "150", "", 3, "1,8", 0, false, "12"},
        {"percentage, two places", "150", "", 3, "1,8", 2, false, "12.00"},
        {"percentage, currency", "150", "", 3, "1,8", 2, true, "$12.00"},
        {"difference", "10", "25", 4, "1,2", 0, false, "-15"},
        {"quotient", "10", "4", 5, "1,2", 1, false, "2.5"},
        {"quotient by zero has no value", "10", "0", 5, "1,2", 0, false, ""},
        {"quotient by a negative has no value", "10", "-2", 5, "1,2", 0, false, ""},
        {"largest", "5", "", 6, "1,2", 0, false, "5"},
        {"smallest: a blank box reads 0", "5", "", 7, "1,2", 0, false, "0"},
        {"currency text reads as its number", "$1,234", "1", 1, "1,2", 0, false, "1,235"},
        {"grouped thousands", "1234567", "0", 1, "1,2", 2, true, "$1,234,567.00"},
        {"9 999 999 still shows", "9999999", "0", 1, "1,2", 0, false, "9,999,999"},
        {"10 000 000 overflows", "10000000", "0", 1, "1,2", 0, false, "-Overflow-"},
        {"leading number only", "12 volts", "3abc", 1, "1,2", 0, false, "15"},
        {"unknown kind", "1", "2", 8, "1,2", 0, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        engine::Document document;
        // Boxes 1 and 2 hold entered text; box 3 is the one under test.
        const auto order = Build(
            document, {{1, c.a}, {2, c.b}, {3, "", c.kind, c.sources, c.decimals, c.currency}});
        RecalculateTextBoxes(document, order);
        EXPECT_EQ(Shown(document, 3), c.expected);
    }
}

TEST(SmartBlockCalculation, TheSameFormatInAnotherLocale)
{
    ScopedLocale locale(QLocale(QLocale::German, QLocale::Germany));
    // German grouping and decimal marks apply, but the sign stays $.
    EXPECT_EQ(FormatCalculatedValue(1234.5f, 2, true), "$1.234,50");
}

TEST(SmartBlockCalculation, TypingIntoSourcesRecomputesAChainInDependencyOrder)
{
    ScopedLocale locale(UnitedStates);
    engine::Document document;
    // Box 4 reads box 3 but comes first in the drawing.
    const auto order =
        Build(document, {{4, "", 3, "3,8", 2, true}, {1, ""}, {2, ""}, {3, "", 1, "1,2"}});
    // Only boxes 3 and 4 compute. Box 3 comes first although it was drawn after box 4, because box
    // 4 reads it.
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0].TargetHandle, FindSmartBlockTextBoxFigure(document, 3)->handle());
    EXPECT_EQ(order[1].TargetHandle, FindSmartBlockTextBoxFigure(document, 4)->handle());
    Enter(document, order, 1, "100");
    Enter(document, order, 2, "50");
    EXPECT_EQ(Shown(document, 3), "150");
    EXPECT_EQ(Shown(document, 4), "$12.00");
    // Clearing box 2 makes the sum 100, and 8 % of 100 shows as $8.00. The change therefore
    // reaches box 4 through box 3.
    Enter(document, order, 2, "");
    EXPECT_EQ(Shown(document, 4), "$8.00");
}

TEST(SmartBlockCalculation, ACycleEndsTheOrderingAndItsBoxesShowNothing)
{
    ScopedLocale locale(UnitedStates);
    engine::Document document;
    // Box 2 reads boxes 1 and 3 while box 3 reads box 2, which forms a cycle, and box 5 lists
    // itself. Box 4 reads only box 1 and is still computed. Every box caught in a cycle goes from
    // "old" to empty.
    const auto order = Build(document, {{1, "5"},
                                        {2, "old", 1, "1,3"},
                                        {3, "old", 1, "2"},
                                        {4, "", 1, "1"},
                                        {5, "old", 3, "5,10"}});
    RecalculateTextBoxes(document, order);
    EXPECT_EQ(Shown(document, 4), "5");
    EXPECT_EQ(Shown(document, 2), "");
    EXPECT_EQ(Shown(document, 3), "");
    EXPECT_EQ(Shown(document, 5), ""); // reads itself
}

TEST(SmartBlockCalculation, WorkListAndLookups)
{
    engine::Document document;
    // Box 2 has a kind but no sources. The last box has a kind and a source but number 0.
    Build(document, {{1, ""}, {2, "", 1, ""}, {3, "", 2, "1,1"}, {0, "", 1, "1"}});
    const auto work = BuildCalculationWorkList(document);
    ASSERT_EQ(work.size(), 2u); // box 2 lists no sources
    EXPECT_EQ(work[0].BoxNumber, 3);
    EXPECT_EQ(FindCalculatedBoxIndex(work, 3), 0);
    EXPECT_EQ(FindCalculatedBoxIndex(work, 0), -1); // number 0 names no box
    EXPECT_EQ(FindCalculatedBoxIndex(work, 7), -1);
}

TEST(SmartBlockText, WordsStayApartInTheLaidOutLines)
{
    engine::Document document;
    Build(document, {{1, "Kitchen receptacles"}});
    engine::Figure *primary = FindSmartBlockTextBoxFigure(document, 1);
    // The new text replaces the one Build laid out, so its lines are laid out again.
    SetTextBoxText(document, primary, "Bath GFCI, 20 A");
    QStringList shown;
    // Lines are trimmed and joined with single spaces. The full text is found only if no words
    // were run together across a line break.
    for (const auto &f : document.Figures())
        if (auto *t = engine::figure_cast<engine::TextFigure>(f.get()))
            shown << t->TextString().trimmed();
    EXPECT_TRUE(shown.join(' ').contains("Bath GFCI, 20 A")) << qPrintable(shown.join('|'));
    EXPECT_EQ(GetUrlField(*primary, SmartBlockTextField::Text), "Bath GFCI, 20 A");
}

TEST(SmartBlockText, NumberEntryChecks)
{
    struct Case
    {
        QString text;
        NumberEntryCheck expected;
    };
    // "-99999" is accepted while "-100000" and "123456" are out of range. A letter, a currency
    // sign or a grouping comma makes the text invalid.
    const std::vector<Case> cases = {
        {"12", NumberEntryCheck::Accepted},
        {"-99999", NumberEntryCheck::Accepted},
        {"12.5", NumberEntryCheck::Accepted},
        {"123456", NumberEntryCheck::OutOfRange},
        {"-100000", NumberEntryCheck::OutOfRange},
        {"12a", NumberEntryCheck::InvalidCharacters},
        {"$12", NumberEntryCheck::InvalidCharacters},
        {"1,000", NumberEntryCheck::InvalidCharacters},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CheckNumberEntry(c.text), c.expected) << qPrintable(c.text);
}

TEST(SmartBlockText, LockMessageCountsSources)
{
    engine::Document document;
    // The count follows the listed entries: "2" gives one, "3,4" gives two, and the percentage
    // box's "4,8" also gives two.
    Build(document, {{1, "", 1, "2"}, {2, "", 1, "3,4"}, {3, "", 3, "4,8"}});
    EXPECT_TRUE(LockedTextBoxMessage(*FindSmartBlockTextBoxFigure(document, 1))
                    .contains("from 1 other text box."));
    EXPECT_TRUE(LockedTextBoxMessage(*FindSmartBlockTextBoxFigure(document, 2))
                    .contains("from 2 other text boxes."));
    EXPECT_TRUE(LockedTextBoxMessage(*FindSmartBlockTextBoxFigure(document, 3))
                    .contains("from 2 other text boxes."));
}

TEST(SmartBlockText, CopiedBoxesAreRelinkedToTheirNewParts)
{
    engine::Document source;
    Build(source, {{1, "Hello there"}, {2, "Second"}});
    // A copy as a block and exploded: every part gets a new handle, the urls keep the old ones.
    engine::Document document;
    // Every figure of the source drawing becomes a block figure. Exploding the reference therefore
    // gives copies with new handles, while their urls still hold the source handles.
    engine::Block *block = document.Blocks().Add("B");
    for (const auto &f : source.Figures())
        block->Figures().Add(f->Copy());
    engine::Figure *insert = document.AddBlockReference("B", {0, 0});
    document.Explode(insert);
    // Both steps run on the whole document after the explode: marking first, then relinking, whose
    // result the loop checks.
    MarkTextBoxLinks(document, "_");
    RelinkCopiedTextBoxes(document);
    int primaries = 0;
    // For a primary (part 1), url field 8 is its own handle, field 2 its frame (part 3), field 7
    // its background and field 6 its lines. Each link must point back: the frame's field 2 to the
    // primary, the background's field 3 to the frame, and each line's field 2 to the primary.
    for (const auto &f : document.Figures()) {
        const int part = ISOBJECTPARTOFTEXTBOX(f->url());
        if (part == 1) {
            ++primaries;
            EXPECT_EQ(GetUrlField(*f, 8), f->handle());
            engine::Figure *frame = document.FindFromHandle(GetUrlField(*f, 2));
            ASSERT_TRUE(frame);
            EXPECT_EQ(ISOBJECTPARTOFTEXTBOX(frame->url()), 3);
            EXPECT_EQ(GetUrlField(*frame, 2), f->handle());
            engine::Figure *back = document.FindFromHandle(GetUrlField(*f, 7));
            ASSERT_TRUE(back);
            EXPECT_EQ(GetUrlField(*back, 3), frame->handle());
            for (const QString &h : GetUrlField(*f, 6).split(',', Qt::SkipEmptyParts)) {
                engine::Figure *line = document.FindFromHandle(h);
                ASSERT_TRUE(line);
                EXPECT_EQ(GetUrlField(*line, 2), f->handle());
            }
        } else if (part > 1) {
            EXPECT_TRUE(document.FindFromHandle(GetUrlField(*f, 2))) << part;
        }
    }
    // There is one primary for each of the two boxes Build made.
    EXPECT_EQ(primaries, 2);
}

} // namespace
