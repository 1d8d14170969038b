// The working selection: text boxes and rulers as one, grips and highlight, window and kind
// selection, clearing, and the small helpers.
#include "canvas/textboxselection.h"
#include "document/categorylayers.h"
#include "editing/editcommands.h"
#include "editingfixture.h"
#include "platform/engine/figures.h"

using namespace editingtest;

namespace {

// Separator between the url parts that link the four figures of a text box.
const QString Sep(QChar(127));

} // namespace

class SelectionTest : public EditingTest
{
protected:
    struct TextBox
    {
        engine::Figure *background, *frame, *primary, *line;
    };
    // The transparent argument becomes the last part of the background's url. With "1", the
    // background stays hidden when the box is selected alone. The parts are created before any url
    // is set, because each url names the others by handle, and the frame starts hidden.
    TextBox MakeTextBox(const QString &transparent = QStringLiteral("0"))
    {
        TextBox b;
        b.background = doc().AddFigure(engine::CreateFigure(engine::ObjectKind::Rect));
        b.frame = doc().AddFigure(engine::CreateFigure(engine::ObjectKind::Rect));
        b.primary = doc().AddFigure(engine::CreateFigure(engine::ObjectKind::Text));
        b.line = doc().AddFigure(engine::CreateFigure(engine::ObjectKind::Text));
        for (auto *f : {b.background, b.frame})
            f->SetMember(QStringLiteral("width"), 2.0);
        b.line->SetMember(QStringLiteral("TextString"), QStringLiteral("line"));
        b.primary->SetMember(QStringLiteral("TextString"), QStringLiteral("box"));
        b.background->setUrl(QStringLiteral("TEXTBOX BACKGROUND") + Sep + b.primary->handle() +
                             Sep + b.frame->handle() + Sep + transparent);
        b.frame->setUrl(QStringLiteral("TEXTBOX BOUNDRY") + Sep + b.primary->handle());
        b.primary->setUrl(QStringLiteral("TEXTBOX PRIMARY") + Sep + b.frame->handle() + Sep + Sep +
                          Sep + Sep + b.line->handle() + Sep + b.background->handle());
        b.line->setUrl(QStringLiteral("TEXTBOX SECONDARY") + Sep + b.primary->handle());
        b.frame->setHighLight(engine::DisplayState::Hidden);
        return b;
    }
    // A unit square at (x, 0) on the given layer, with Label "1,0,-3,0".
    engine::Figure *Rect(const QString &layer = QStringLiteral("0"), double x = 0)
    {
        engine::Figure *f = doc().AddFigure(engine::CreateFigure(engine::ObjectKind::Rect));
        f->SetMember(QStringLiteral("InsertionPoint"), QPointF(x, 0));
        f->SetMember(QStringLiteral("width"), 1.0);
        f->SetMember(QStringLiteral("height"), 1.0);
        f->setLayerName(layer);
        f->setLabel(QStringLiteral("1,0,-3,0"));
        return f;
    }
    // FindName gives null when no selection named "0" exists. The tests use this to check that an
    // empty working selection is released.
    engine::Selection *Working() { return doc().Selections().FindName(QStringLiteral("0")); }
};

// Clicking only the frame pulls in all four parts, giving 5 items with the line.
// CountSelectionItems counts the box as one item, giving 2. Toggling the secondary line removes
// the whole box and restores the frame to hidden and the background to drawn.
TEST_F(SelectionTest, ATextBoxIsSelectedAndRemovedAsAWhole)
{
    Line();
    TextBox b = MakeTextBox();
    EXPECT_EQ(AddObjectToSelectionSet(doc(), Line(3), QStringLiteral("0")), 1);
    AddObjectToSelectionSet(doc(), b.frame, QStringLiteral("0")); // Ctrl+click on the frame
    ASSERT_TRUE(Working());
    EXPECT_EQ(Working()->count(), 5);
    for (auto *f : {b.background, b.frame, b.primary, b.line})
        EXPECT_TRUE(Working()->contains(f));
    EXPECT_EQ(CountSelectionItems(doc(), QStringLiteral("0")), 2);
    EXPECT_EQ(b.frame->HighLight(), engine::DisplayState::Selected);

    EXPECT_EQ(ToggleObjectInSelection(doc(), b.line, QStringLiteral("0")), 1);
    EXPECT_EQ(Working()->count(), 1);
    EXPECT_EQ(b.frame->HighLight(), engine::DisplayState::Hidden);
    EXPECT_EQ(b.background->HighLight(), engine::DisplayState::Drawn);
}

TEST_F(SelectionTest, ALoneTextBoxShowsGripsOnItsFrame)
{
    // Transparent box: selected alone, its background stays hidden while the frame takes the
    // grips.
    TextBox b = MakeTextBox(QStringLiteral("1"));
    AddObjectToSelectionSet(doc(), b.primary, QStringLiteral("0"));
    EXPECT_TRUE(b.frame->ShowGrips());
    EXPECT_FALSE(b.primary->ShowGrips());
    EXPECT_EQ(b.background->HighLight(), engine::DisplayState::Hidden); // transparent
    ClearSelection(0);
    EXPECT_EQ(b.frame->HighLight(), engine::DisplayState::Hidden);
    EXPECT_FALSE(b.frame->ShowGrips());
}

TEST_F(SelectionTest, ARulerStaysAloneAndBringsItsGrid)
{
    engine::Block *block = doc().Blocks().Add(QStringLiteral("RULER_1"));
    block->Figures().Add(engine::CreateFigure(engine::ObjectKind::Line));
    engine::Figure *ruler = doc().AddBlockReference(QStringLiteral("RULER_1"), {0, 0});
    engine::Figure *grid = doc().AddBlockReference(QStringLiteral("RULER_1"), {0, 0});
    // Registering the two inserts under index 1 is what makes the selection treat them as a ruler
    // and its grid.
    RulerInserts()[1] = ruler;
    RulerGridInserts()[1] = grid;
    auto *other = Line();
    // Adding the ruler also brings its grid, so the count is 2. While the ruler is selected,
    // another figure is refused and the count stays 2.
    EXPECT_EQ(AddObjectToSelectionSet(doc(), ruler, QStringLiteral("0")), 2);
    EXPECT_TRUE(Working()->contains(grid));
    EXPECT_EQ(AddObjectToSelectionSet(doc(), other, QStringLiteral("0")), 2);
    EXPECT_FALSE(Working()->contains(other));
    ClearSelection(0);
    AddObjectToSelectionSet(doc(), other, QStringLiteral("0"));
    // Here the order is reversed, with the other figure added first, and the result is 1.
    EXPECT_EQ(AddObjectToSelectionSet(doc(), ruler, QStringLiteral("0")), 1);
}

// A lone hatched fill keeps its drawn look and shows grips. A second item switches both to the
// selected highlight without grips. Toggling back to one item restores grips, and toggling the
// last one out releases the selection.
TEST_F(SelectionTest, GripsAndHighlightFollowHowManyAreSelected)
{
    engine::Figure *a = Rect(), *b = Rect(QStringLiteral("0"), 3);
    for (auto *f : {a, b}) {
        f->setFillMode(1);
        f->setHatchBlock(QStringLiteral("ANSI31"));
    }
    AddObjectToSelectionSet(doc(), a, QStringLiteral("0"));
    EXPECT_EQ(a->HighLight(), engine::DisplayState::Drawn); // a lone hatched fill keeps its look
    EXPECT_TRUE(a->ShowGrips());                            // a drawing-tool figure
    AddObjectToSelectionSet(doc(), b, QStringLiteral("0"));
    EXPECT_EQ(a->HighLight(), engine::DisplayState::Selected);
    EXPECT_EQ(b->HighLight(), engine::DisplayState::Selected);
    EXPECT_FALSE(a->ShowGrips());
    EXPECT_EQ(ToggleObjectInSelection(doc(), a, QStringLiteral("0")), 1);
    EXPECT_EQ(a->HighLight(), engine::DisplayState::Drawn);
    EXPECT_TRUE(b->ShowGrips());
    EXPECT_EQ(ToggleObjectInSelection(doc(), b, QStringLiteral("0")), 0);
    EXPECT_EQ(Working(), nullptr); // released when empty
}

// The window runs from (-1, -1) to (5, 5) with mode "C", so it covers every unit square at x = 0.
// With no layer list, the figures on the General, background image and locked layers are left out.
TEST_F(SelectionTest, AWindowNeverCatchesRulersBackgroundImagesOrLockedLayers)
{
    const QString background = GetCategoryLayerName(1, 0) + QStringLiteral("_BACKGROUNDIMAGE");
    engine::Figure *plain = Rect(QStringLiteral("0"));
    engine::Figure *onGeneral = Rect(QStringLiteral("General"));
    engine::Figure *image = Rect(background);
    engine::Figure *locked = Rect(QStringLiteral("LOCKED"));
    doc().Layers().Add(QStringLiteral("LOCKED"))->setLocked(true);
    doc().Layers().Add(QStringLiteral("General"));
    const bool modified = doc().modified();
    SelectInWindow(doc(), {}, QStringLiteral("C"), -1, -1, 5, 5, {}, QStringLiteral("0"));
    EXPECT_TRUE(Working()->contains(plain));
    for (auto *f : {onGeneral, image, locked})
        EXPECT_FALSE(Working()->contains(f));
    // With a layer list the listed layers are caught even when locked; the locks stay.
    SelectInWindow(doc(), {QStringLiteral("locked")}, QStringLiteral("C"), -1, -1, 5, 5, {},
                   QStringLiteral("0"));
    // The list entry "locked" is lower case but catches the figure on "LOCKED". Afterwards no
    // "temp" selection remains, the layer locks are unchanged and the modified flag is as it was.
    EXPECT_EQ(Working()->count(), 1);
    EXPECT_TRUE(Working()->contains(locked));
    EXPECT_TRUE(doc().Layers().FindName(QStringLiteral("LOCKED"))->Locked());
    EXPECT_FALSE(doc().Layers().FindName(QStringLiteral("General"))->Locked());
    EXPECT_EQ(doc().Selections().FindName(QStringLiteral("temp")), nullptr);
    EXPECT_EQ(doc().modified(), modified);
}

TEST_F(SelectionTest, TheKindFilterComparesSubKindAndType)
{
    struct Case
    {
        const char *label, *filter;
        bool match;
    } cases[] = {
        {"1,4,254,1", "1,4,254,1", true}, {"1,4,254,2", "1,4,254,1", false},
        {"1,4,254,2", "1,4,254,0", true}, {"1,3,254,1", "1,4,254,1", false},
        {"9,4,254,1", "1,4,254,1", true}, // the main category is not compared
        {"1,0,-3,0", "1,0,249,3", true},  {"", "1,4,254,1", true},
        {"1,4,254,1", "", true},
    };
    // Matching compares the fields after the first. A filter type of 0 accepts any type, as in
    // 1,4,254,2 against 1,4,254,0, and an empty Label or an empty filter always matches.
    for (const Case &c : cases)
        EXPECT_EQ(MatchesKindFilter(QString::fromLatin1(c.label), QString::fromLatin1(c.filter)),
                  c.match)
            << c.label << " / " << c.filter;
}

TEST_F(SelectionTest, ClearingRemembersTheHandlesAndTheyComeBack)
{
    auto *a = Line(), *b = Line(2);
    AddObjectToSelectionSet(doc(), a, QStringLiteral("0"));
    AddObjectToSelectionSet(doc(), b, QStringLiteral("0"));
    // ClearSelection(0) returns the number cleared and remembers the handles, joined by commas in
    // the order they were selected.
    EXPECT_EQ(ClearSelection(0), 2);
    EXPECT_EQ(PreviousSelectionHandles(), a->handle() + QLatin1Char(',') + b->handle());
    EXPECT_EQ(FindInNamedSelection(a->handle(), QStringLiteral("0")), -1);
    doc().DeleteFigure(b);
    // b's handle no longer names a figure after the delete, so only a is selected again, now at
    // position 0.
    AddHandlesToSelection(PreviousSelectionHandles(), QStringLiteral("0"));
    EXPECT_EQ(GetSelectionHandleList(QStringLiteral("0")), a->handle());
    EXPECT_EQ(FindInNamedSelection(a->handle(), QStringLiteral("0")), 0);
}

TEST(SelectionHelpers, SumsByRangesAndAnglesInRanges)
{
    std::vector<int32_t> values(255);
    for (int i = 0; i < 255; ++i)
        values[size_t(i)] = i;
    // Ranges include both ends. A reversed range sums to 0, and an end past index 254 stops at
    // 254. For "1 To 244" the sum is 244·245/2 = 29890.
    EXPECT_EQ(SumArrayElementsByRanges(values, QStringLiteral("250 To 254")),
              250 + 251 + 252 + 253 + 254);
    EXPECT_EQ(SumArrayElementsByRanges(values, QStringLiteral("1 To 244")), 244 * 245 / 2);
    EXPECT_EQ(SumArrayElementsByRanges(values, QStringLiteral("9 To 3")), 0);
    EXPECT_EQ(SumArrayElementsByRanges(values, QStringLiteral("250 To 300")),
              250 + 251 + 252 + 253 + 254);
    // A single index gives that one element; 900 is past the end and gives 0.
    EXPECT_EQ(SumArrayElementsByRanges(values, 7), 7);
    EXPECT_EQ(SumArrayElementsByRanges(values, 900), 0);
    // The first two checks show that swapping the first two arguments changes the result.
    EXPECT_TRUE(IsAngleInRange(5.5, 1.0, 0.2));
    EXPECT_FALSE(IsAngleInRange(1.0, 5.5, 0.2));
    EXPECT_TRUE(IsAngleInRange(1.0, 5.5, 3));
}

TEST_F(SelectionTest, SelectAllTakesTheCategoryOrTheCurrentLayerAndTellsTheCommandStates)
{
    testsupport::FakeMainWindow window;
    // A reference, so it reads the window's current count each time it is checked, not a copy.
    const int &notices = window.EditStateNotices;
    CurrentTreeSelection() = {1, 2};
    engine::Figure *plan = Rect(GetCategoryLayerName(1, 0));
    engine::Figure *sub = Rect(GetCategoryLayerName(1, 2), 3);
    engine::Figure *other = Rect(GetCategoryLayerName(1, 3), 6);
    engine::Figure *estimate = Rect(GetCategoryLayerName(4, 0), 9);
    // The tree selection is category 1, sub-category 2. With false, every category 1 layer is
    // taken and the category 4 figure is not. With true, only the sub-category 2 layer is taken.
    SelectAll(false, {});
    ASSERT_TRUE(Working());
    for (auto *f : {plan, sub, other})
        EXPECT_TRUE(Working()->contains(f));
    EXPECT_FALSE(Working()->contains(estimate));
    SelectAll(true, {});
    EXPECT_EQ(Working()->count(), 1);
    EXPECT_TRUE(Working()->contains(sub));
    EXPECT_GE(notices, 2);
    const int before = notices;
    ClearSelection(0);
    EXPECT_GT(notices, before);
}

// A curved wire shows as its control polyline while it is selected. Selecting it (a click, a
// window), taking it out again and clearing the selection change what is shown, never the
// drawing: the modified flag stays as it was.
TEST_F(SelectionTest, SelectingAWireNeverMarksTheDrawingModified)
{
    // Six vertices with bulge 0.2 are the curved form. The url holds four numbers for the two
    // corners, ending with Sep, and the check below expects fewer than 6 vertices once the wire is
    // selected.
    const auto curvedWire = [&] {
        auto *p = Add<engine::PolylineFigure>(2);
        // In its curved form: two arc points for each of the two corners its url keeps.
        for (QPointF v : {QPointF(0, 0), QPointF(1, 1), QPointF(2, 1), QPointF(3, 1), QPointF(4, 1),
                          QPointF(5, 0)})
            p->appendVertex(v, 0.2);
        p->setLabel(QStringLiteral("1,4,254,1"));
        p->setLayerName(QStringLiteral("POWER"));
        p->setUrl(QStringLiteral("0.5,0.25,0.5,0.25") + Sep);
        return p;
    };
    const QString working = QStringLiteral("0");
    struct Case
    {
        const char *what;
        std::function<void(engine::Figure *)> act;
    };
    const Case cases[] = {
        {"click", [&](engine::Figure *w) { AddObjectToSelectionSet(doc(), w, working); }},
        {"window",
         [&](engine::Figure *) { SelectInWindow(doc(), {}, "C", -1, -1, 5, 5, {}, working); }},
        {"Ctrl+click away",
         [&](engine::Figure *w) {
             AddObjectToSelectionSet(doc(), w, working);
             ToggleObjectInSelection(doc(), w, working);
         }},
        {"clear",
         [&](engine::Figure *w) {
             AddObjectToSelectionSet(doc(), w, working);
             ClearSelection(1);
         }},
    };
    // Every case runs with both starting flags. The selection is cleared first and the wire
    // deleted afterwards, so no case sees another case's figures.
    for (const bool wasModified : {false, true})
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (wasModified ? ", modified before" : ""));
            ClearSelection(0);
            engine::PolylineFigure *wire = curvedWire();
            doc().setModified(wasModified);
            c.act(wire);
            EXPECT_LT(wire->vertexCount(), 6) << "the wire shows its control polyline";
            EXPECT_EQ(doc().modified(), wasModified);
            doc().DeleteFigure(wire);
        }
}

// While the working selection is at rest (for a save, a print or an export) a selected
// transparent text box shows as it does with nothing selected: frame and background hidden.
// Afterwards every figure is exactly as it was, and the modified flag is the one the work left.
TEST_F(SelectionTest, ASelectionAtRestShowsItsFiguresAsClearingWouldAndGivesThemBack)
{
    TextBox b = MakeTextBox(QStringLiteral("1"));
    engine::Figure *line = Line(3);
    AddObjectToSelectionSet(doc(), line, QStringLiteral("0"));
    AddObjectToSelectionSet(doc(), b.primary, QStringLiteral("0"));
    ASSERT_EQ(b.frame->HighLight(), engine::DisplayState::Selected);
    ASSERT_EQ(b.background->HighLight(), engine::DisplayState::Selected);
    // Snapshot of every record while the box is shown as selected; after each at-rest scope the
    // records must equal it exactly.
    std::vector<engine::FigureRecord> shown;
    for (const auto &f : doc().Figures())
        shown.push_back(f->record());
    const int steps = UndoableStepCount();
    for (const bool modified : {false, true}) {
        SCOPED_TRACE(modified ? "modified" : "not modified");
        doc().setModified(modified);
        {
            // While this object lives, the transparent box shows as if nothing were selected. At
            // the end of the scope the display is given back, but the modified flag set inside the
            // scope is kept.
            const WorkingSelectionAtRest atRest(doc());
            EXPECT_EQ(b.frame->HighLight(), engine::DisplayState::Hidden);
            EXPECT_EQ(b.background->HighLight(), engine::DisplayState::Hidden);
            EXPECT_FALSE(b.frame->ShowGrips());
            EXPECT_EQ(doc().modified(), modified);
            doc().setModified(!modified); // as a save or a failed save leaves it
        }
        EXPECT_EQ(doc().modified(), !modified);
        std::vector<engine::FigureRecord> after;
        for (const auto &f : doc().Figures())
            after.push_back(f->record());
        EXPECT_TRUE(after == shown);
        // Five items stay selected (the line plus the four box parts), and no undoable step is
        // added.
        EXPECT_EQ(Working()->count(), 5);
        EXPECT_EQ(UndoableStepCount(), steps);
    }
}
