// The undo history: every kind of figure created, deleted and changed comes back byte for byte;
// steps, captions, limits, the memory ceiling and records whose figure is gone.
#include "editing/editcommands.h"
#include "editing/undorestore.h"
#include "editingfixture.h"
#include "platform/engine/figures.h"
#include "platform/helper/klvdll.h"

#include <functional>

using namespace editingtest;

namespace {

// A member name the figure rejects fails the test (without stopping it) with the name and figure
// type, so a misspelt member cannot leave a default value standing unnoticed.
void Set(engine::Figure *f, const char *name, const QVariant &value)
{
    EXPECT_TRUE(f->SetMember(QString::fromLatin1(name), value))
        << name << " of " << f->Type().toStdString();
}

} // namespace

class UndoTest : public EditingTest
{
protected:
    // One item of a kind (a text box gives its parts), with awkward records.
    std::vector<engine::Figure *> Make(const QString &kind)
    {
        engine::Document &d = doc();
        auto add = [&](int code) {
            engine::Figure *f = d.AddFigure(engine::CreateFigure(code));
            f->setLabel(QStringLiteral("1,0,-1,0,,,,,0,100,,,Item ") + Awkward());
            f->setUrl(QStringLiteral("u") + Awkward());
            f->setToolTip(QStringLiteral("tip ") + Awkward());
            f->XProperties().Add(QStringLiteral("extra"), 1000, QStringLiteral("value"));
            return f;
        };
        if (kind == "line")
            return {Line(1)};
        if (kind == "polyline")
            return {Polyline(false)};
        if (kind == "closed polyline")
            return {Polyline(true)};
        if (kind == "circle") {
            auto *f = add(5);
            Set(f, "CenterPoint", QPointF(3, 3));
            Set(f, "Radius", 1.5);
            return {f};
        }
        if (kind == "arc") {
            auto *f = add(30);
            Set(f, "CenterPoint", QPointF(1, 1));
            Set(f, "Radius", 2.0);
            Set(f, "StartAngle", 0.3);
            Set(f, "EndAngle", 2.1);
            return {f};
        }
        if (kind == "ellipse") {
            auto *f = add(8);
            Set(f, "CenterPoint", QPointF(1, 2));
            Set(f, "MajorLength", 3.0);
            Set(f, "MinorLength", 1.0);
            Set(f, "MajorAngle", 0.4);
            return {f};
        }
        if (kind == "rectangle" || kind == "box") {
            auto *f = add(kind == "box" ? 31 : 10);
            Set(f, "InsertionPoint", QPointF(1, 1));
            Set(f, "width", 2.0);
            Set(f, "height", 1.0);
            Set(f, "Rotation", 0.2);
            f->setPenColor(engine::FigureColor::fromRgb(qRgb(10, 20, 30)));
            return {f};
        }
        if (kind == "text") {
            auto *f = add(6);
            Set(f, "TextString", QString(QStringLiteral("Hello ") + Awkward()));
            Set(f, "InsertionPoint", QPointF(2, 2));
            Set(f, "height", 0.3);
            Set(f, "HorJustify", 2);
            Set(f, "Rotation", 0.5);
            return {f};
        }
        if (kind == "dimension") {
            auto *f = add(11);
            Set(f, "DefPoint1", QPointF(0, 0));
            Set(f, "DefPoint2", QPointF(5, 0));
            Set(f, "LinePosition", QPointF(2, 1));
            return {f};
        }
        if (kind == "image") {
            auto *f = add(9);
            Set(f, "InsertionPoint", QPointF(4, 4));
            return {f};
        }
        if (kind == "block reference") {
            EnsureBlock();
            auto *f = engine::figure_cast<engine::InsertFigure>(
                d.AddBlockReference(QStringLiteral("SYMBOL"), {5, 5}, 2, 2, 0.3));
            f->setLabel(QStringLiteral("1,1,5,0,,,,,0.3,100"));
            return {f};
        }
        if (kind == "text box") {
            // The text box parts link to each other through url fields separated by this
            // character, each naming the handles of the other parts; restore must keep those
            // handles for the links to hold.
            const QString sep(QChar(127));
            auto *background = add(10);
            auto *frame = add(10);
            auto *primary = add(6);
            auto *line1 = add(6);
            auto *line2 = add(6);
            Set(background, "width", 3.0);
            Set(frame, "width", 3.0);
            Set(primary, "TextString", QStringLiteral("Box"));
            Set(line1, "TextString", QStringLiteral("first line"));
            Set(line2, "TextString", QStringLiteral("second line"));
            background->setUrl(QStringLiteral("TEXTBOX BACKGROUND") + sep + primary->handle() +
                               sep + frame->handle() + sep + QStringLiteral("0"));
            frame->setUrl(QStringLiteral("TEXTBOX BOUNDRY") + sep + primary->handle() + sep +
                          background->handle());
            primary->setUrl(QStringLiteral("TEXTBOX PRIMARY") + sep + frame->handle() + sep + sep +
                            sep + sep + line1->handle() + QLatin1Char(',') + line2->handle() + sep +
                            background->handle() + sep + QStringLiteral("ID1"));
            line1->setUrl(QStringLiteral("TEXTBOX SECONDARY") + sep + primary->handle());
            line2->setUrl(QStringLiteral("TEXTBOX SECONDARY") + sep + primary->handle());
            // The frame is hidden, so display state is among what must come back.
            frame->setHighLight(engine::DisplayState::Hidden);
            return {background, frame, primary, line1, line2};
        }
        if (kind == "curved wire") {
            auto *f = Polyline(false);
            // The label and url are written as a curved wire keeps them, so a wire's own records
            // go through capture and restore.
            f->setLabel(QStringLiteral("1,1,254,1,,,,,0,100"));
            f->setUrl(QStringLiteral("0.5,0.5") + QChar(127) + QChar(127) + QChar(127) +
                      QStringLiteral("7"));
            return {f};
        }
        ADD_FAILURE() << "unknown kind " << kind.toStdString();
        return {};
    }

    void EnsureBlock()
    {
        // Add returns the existing block when there is one, and only a new block is given a line,
        // so repeated calls do not grow SYMBOL.
        bool created = false;
        engine::Block *b = doc().Blocks().Add(QStringLiteral("SYMBOL"), {}, &created);
        if (created)
            b->Figures().Add(engine::CreateFigure(engine::ObjectKind::Line));
    }
    // A little drawing around the item so that draw-order places matter.
    void Surround()
    {
        // A line drawn before the item; with the line the tests draw after it, the item sits in
        // the middle of the draw order, so a figure restored at the wrong place changes the saved
        // bytes.
        Line(-5);
        EnsureBlock();
    }
};

namespace {

using Change = std::function<void(std::vector<engine::Figure *> &)>;

const std::vector<std::pair<const char *, Change>> &Changes()
{
    // Built once and shared by every kind. Some changes do nothing to some kinds: SetMember's
    // result is ignored for text, and the vertex changes touch only polylines; the test treats
    // such a change as no step.
    static const std::vector<std::pair<const char *, Change>> changes = {
        {"moved",
         [](auto &fs) {
             for (auto *f : fs)
                 f->Move({0, 0}, {1.5, -2});
         }},
        {"rotated",
         [](auto &fs) {
             for (auto *f : fs)
                 f->Rotate(0.7, {1, 1});
         }},
        {"scaled",
         [](auto &fs) {
             for (auto *f : fs)
                 f->Scale({0, 0}, 2, 2);
         }},
        {"pen",
         [](auto &fs) {
             for (auto *f : fs) {
                 f->setPenColor(engine::FigureColor::fromIndex(5));
                 f->setPenStyle(101);
                 f->setPenWidth(0.05);
             }
         }},
        {"fill",
         [](auto &fs) {
             for (auto *f : fs) {
                 f->setFillMode(1);
                 f->setFillColor(engine::FigureColor::fromIndex(3));
             }
         }},
        {"hatch",
         [](auto &fs) {
             for (auto *f : fs) {
                 f->setHatchBlock(QStringLiteral("ANSI31"));
                 f->setHatchScale(2);
                 f->setHatchAngle(0.5);
             }
         }},
        {"layer",
         [](auto &fs) {
             for (auto *f : fs)
                 f->setLayerName(QStringLiteral("OTHER"));
         }},
        {"records",
         [](auto &fs) {
             for (auto *f : fs) {
                 f->setLabel(f->Label() + QStringLiteral(",") + Awkward());
                 f->setUrl(Awkward() + f->url());
             }
         }},
        {"text",
         [](auto &fs) {
             for (auto *f : fs)
                 f->SetMember(QStringLiteral("TextString"),
                              QString(QStringLiteral("changed ") + Awkward()));
         }},
        {"vertex added",
         [](auto &fs) {
             for (auto *f : fs)
                 if (auto *p = engine::figure_cast<engine::PolylineFigure>(f))
                     p->insertVertex(1, {1, -1}, 0.1);
         }},
        {"vertex removed",
         [](auto &fs) {
             for (auto *f : fs)
                 if (auto *p = engine::figure_cast<engine::PolylineFigure>(f))
                     p->removeVertex(1);
         }},
    };
    return changes;
}

const QStringList &Kinds()
{
    // One entry per branch of Make, in the order the tests walk them.
    static const QStringList kinds = {"line",      "polyline",   "closed polyline",
                                      "circle",    "arc",        "ellipse",
                                      "rectangle", "box",        "text",
                                      "dimension", "image",      "block reference",
                                      "text box",  "curved wire"};
    return kinds;
}

} // namespace

TEST_F(UndoTest, EveryKindCreatedDeletedAndChangedComesBackByteForByte)
{
    for (const QString &kind : Kinds()) {
        // Created.
        {
            SCOPED_TRACE(kind.toStdString() + " created");
            // Each sub-case starts from a fresh document, so figures from the kind before do not
            // alter the saved bytes.
            SetUp();
            Surround();
            const QByteArray before = Saved();
            auto figures = Make(kind);
            Line(9); // drawn after the item, so the item has a place in the middle
            // The same call before and after brackets one step; here the item already exists at
            // both calls.
            AddFiguresUndoStep(QStringLiteral("Add"), UndoKind::Created, figures);
            AddFiguresUndoStep(QStringLiteral("Add"), UndoKind::Created, figures);
            // The trailing line is removed outside the history, so undoing the creation can return
            // exactly to the state saved before Make, which had no trailing line.
            doc().DeleteFigure(doc().Figures().last());
            const QByteArray after = Saved();
            UndoRedo(UndoStepPosition(), 0);
            EXPECT_EQ(Saved(), before);
            UndoRedo(UndoStepPosition() + 1, 1);
            EXPECT_EQ(Saved(), after);
        }
        // Deleted.
        {
            SCOPED_TRACE(kind.toStdString() + " deleted");
            SetUp();
            Surround();
            auto figures = Make(kind);
            Line(9);
            // Saved compares content and SavedFile the file bytes, which also hold handles and
            // draw order.
            const QByteArray before = Saved(), beforeFile = SavedFile();
            AddFiguresUndoStep(QStringLiteral("Delete"), UndoKind::Deleted, figures);
            doc().DeleteFigures(figures);
            // The step is closed after the deletion with no figures, since the deleted ones are
            // gone.
            AddFiguresUndoStep(QStringLiteral("Delete"), UndoKind::Deleted, {});
            const QByteArray after = Saved();
            UndoRedo(UndoStepPosition(), 0);
            EXPECT_EQ(Saved(), before);
            EXPECT_EQ(SavedFile(), beforeFile); // the very bytes: same handles, same places
            UndoRedo(UndoStepPosition() + 1, 1);
            EXPECT_EQ(Saved(), after);
        }
        for (const auto &[name, change] : Changes()) {
            SCOPED_TRACE(kind.toStdString() + " " + name);
            SetUp();
            Surround();
            auto figures = Make(kind);
            const QByteArray before = Saved(), beforeFile = SavedFile();
            AddFiguresUndoStep(QStringLiteral("Change"), UndoKind::Changed, figures);
            change(figures);
            AddFiguresUndoStep(QStringLiteral("Change"), UndoKind::Changed, figures);
            const QByteArray after = Saved(), afterFile = SavedFile();
            // A change that left the bytes as they were must record no step at all.
            if (after == before) {
                EXPECT_FALSE(CanUndo()) << "a change that changed nothing is no step";
                continue;
            }
            UndoRedo(UndoStepPosition(), 0);
            EXPECT_EQ(Saved(), before);
            EXPECT_EQ(SavedFile(), beforeFile);
            UndoRedo(UndoStepPosition() + 1, 1);
            EXPECT_EQ(Saved(), after);
            EXPECT_EQ(SavedFile(), afterFile);
        }
    }
}

TEST_F(UndoTest, AMixedStepAndThreeStepsUndoneAndRedone)
{
    std::vector<engine::Figure *> all;
    for (const QString &kind : Kinds())
        for (engine::Figure *f : Make(kind))
            all.push_back(f);
    // states[i] is the drawing after i group moves, so undoing from step i must give states[i -
    // 1].
    std::vector<QByteArray> states{Saved()};
    for (int i = 0; i < 3; ++i) {
        AddFiguresUndoStep(QStringLiteral("Group Move"), UndoKind::Changed, all);
        for (auto *f : all)
            f->Move({0, 0}, {1, 1});
        AddFiguresUndoStep(QStringLiteral("Group Move"), UndoKind::Changed, all);
        states.push_back(Saved());
    }
    for (int i = 3; i > 0; --i) {
        UndoRedo(UndoStepPosition(), 0);
        EXPECT_EQ(Saved(), states[size_t(i - 1)]);
    }
    EXPECT_FALSE(CanUndo());
    for (int i = 1; i <= 3; ++i) {
        UndoRedo(UndoStepPosition() + 1, 1);
        EXPECT_EQ(Saved(), states[size_t(i)]);
    }
    EXPECT_FALSE(CanRedo());
}

TEST_F(UndoTest, AnEditAfterTwoUndosDropsTheRedoPart)
{
    auto *line = Line();
    for (int i = 1; i <= 3; ++i) {
        int32_t group = 0;
        AddUndoStep(QStringLiteral("Move %1").arg(i), 0, line, group);
        line->Move({0, 0}, {1, 0});
        group = 0;
        AddUndoStep(QStringLiteral("Move %1").arg(i), 0, line, group);
    }
    // Each step here keeps two records for its one line: dropping the two undone steps and adding
    // the Edit step leaves records - 2.
    const size_t records = UndoHistory().Records.size();
    UndoRedo(UndoStepPosition(), 0);
    UndoRedo(UndoStepPosition(), 0);
    EXPECT_TRUE(CanRedo());
    EXPECT_EQ(RedoStepCaption(), QStringLiteral("Move 2 (Floor Plan)"));
    int32_t group = 0;
    AddUndoStep(QStringLiteral("Edit"), 0, line, group);
    line->Move({0, 0}, {0, 1});
    group = 0;
    AddUndoStep(QStringLiteral("Edit"), 0, line, group);
    EXPECT_FALSE(CanRedo());
    EXPECT_EQ(UndoHistory().RedoCaption, QStringLiteral("Redo"));
    EXPECT_EQ(window.Caption(125), QStringLiteral("Redo"));
    EXPECT_EQ(UndoHistory().Records.size(), records - 2);
    EXPECT_EQ(UndoStepCaption(), QStringLiteral("Edit (Floor Plan)"));
    EXPECT_EQ(window.Caption(124), QStringLiteral("Undo Edit (Floor Plan)"));
}

TEST_F(UndoTest, TwentySixStepsKeepTheNewestTwentyFive)
{
    auto *line = Line();
    for (int i = 1; i <= 26; ++i) {
        int32_t group = 0;
        AddUndoStep(QStringLiteral("Step %1").arg(i), 0, line, group);
        line->Move({0, 0}, {1, 0});
        group = 0;
        AddUndoStep(QStringLiteral("Step %1").arg(i), 0, line, group);
    }
    // Twenty-six steps with a limit of 25 drop step 1; two records per step make 50.
    EXPECT_EQ(UndoStepPosition(), 25);
    EXPECT_EQ(UndoHistory().Records.size(), 50u);
    QString last;
    for (int i = 0; i < 25; ++i) {
        last = UndoStepCaption();
        UndoRedo(UndoStepPosition(), 0);
    }
    // The caption read before the last possible undo is step 2's: step 1 was dropped.
    EXPECT_EQ(last, QStringLiteral("Step 2 (Floor Plan)"));
    EXPECT_EQ(UndoHistory().UndoCaption, QStringLiteral("Undo"));
    EXPECT_FALSE(CanUndo());
    // Undo cannot go past step 2, so the line stays where step 1 moved it.
    EXPECT_EQ(engine::figure_cast<engine::LineFigure>(doc().Figures().item(0))->StartPoint(),
              QPointF(1, 0)); // step 1 is gone for good
}

TEST_F(UndoTest, AnUndoneDeletionThenAnOlderChangeOfThatFigure)
{
    Line(-3);
    auto *line = Line();
    Line(3);
    const QByteArray original = Saved();
    int32_t group = 0;
    AddUndoStep(QStringLiteral("Move"), 0, line, group);
    line->Move({0, 0}, {2, 2});
    group = 0;
    AddUndoStep(QStringLiteral("Move"), 0, line, group);
    AddFiguresUndoStep(QStringLiteral("Delete"), UndoKind::Deleted, {line});
    doc().DeleteFigure(line);
    AddFiguresUndoStep(QStringLiteral("Delete"), UndoKind::Deleted, {});
    // Undoing the deletion brings the line back with its old handle at its old place, so the older
    // move record, which finds its figure by handle, can restore it.
    UndoRedo(UndoStepPosition(), 0); // the deletion: back at its place, with its handle
    UndoRedo(UndoStepPosition(), 0); // the move of that same figure
    EXPECT_EQ(Saved(), original);
}

TEST_F(UndoTest, AWirePolylineIsCapturedAsAWire)
{
    auto *wire = Polyline();
    // Capturing rewrites the wire's label third field from -13 to 254 on the figure itself, and
    // the record holds the rewritten label.
    wire->setLabel(QStringLiteral("1,1,-13,1"));
    AddFiguresUndoStep(QStringLiteral("Move"), 0, {wire});
    EXPECT_EQ(wire->Label(), QStringLiteral("1,1,254,1"));
    ASSERT_EQ(UndoHistory().Records.size(), 1u);
    std::unique_ptr<engine::Figure> copy = engine::CreateFigure(engine::ObjectKind::Polyline);
    ASSERT_TRUE(copy->restore(UndoHistory().Records.front().Figure).ok());
    EXPECT_EQ(copy->Label(), QStringLiteral("1,1,254,1"));
}

TEST_F(UndoTest, ARecordWhoseFigureIsGoneIsNamedOnceAndTheRestAreRestored)
{
    MessageAnswerer answers;
    auto *kept = Line(0);
    auto *lost = Line(2);
    const QString lostHandle = lost->handle();
    AddFiguresUndoStep(QStringLiteral("Group Move"), 0, {kept, lost});
    kept->Move({0, 0}, {1, 1});
    lost->Move({0, 0}, {1, 1});
    AddFiguresUndoStep(QStringLiteral("Group Move"), 0, {kept, lost});
    // Deleting outside the history leaves the step holding a record whose figure is gone.
    doc().DeleteFigure(lost); // outside the history
    UndoRedo(UndoStepPosition(), 0);
    EXPECT_EQ(engine::figure_cast<engine::LineFigure>(kept)->StartPoint(), QPointF(0, 0));
    // The missing figure is named in one message, the other figure is restored, the window is
    // enabled again and the step counts as undone.
    ASSERT_EQ(answers.Texts.size(), 1);
    EXPECT_TRUE(answers.Texts.first().contains(lostHandle));
    EXPECT_TRUE(window.IsEnabled);
    EXPECT_EQ(UndoStepPosition(), 0);
}

// A deleted figure comes back read straight from its record; a damaged record brings back
// nothing half-read, is named once, and the other figures of the step come back.
TEST_F(UndoTest, ADamagedRecordOfADeletedFigureIsNamedAndTheRestComeBack)
{
    MessageAnswerer answers;
    auto *whole = Line(0);
    auto *damaged = Line(2);
    const QString wholeHandle = whole->handle(), damagedHandle = damaged->handle();
    AddFiguresUndoStep(QStringLiteral("Delete"), UndoKind::Deleted, {whole, damaged});
    doc().DeleteFigures({whole, damaged});
    AddFiguresUndoStep(QStringLiteral("Delete"), UndoKind::Deleted, {});
    // Cutting the record's data in half makes its restore fail partway, so the check can see
    // nothing half-read is added.
    for (UndoRecord &r : UndoHistory().Records)
        if (r.Handle == damagedHandle)
            r.Figure.data.chop(r.Figure.data.size() / 2);
    UndoRedo(UndoStepPosition(), 0);
    const engine::Figure *back = doc().FindFromHandle(wholeHandle);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(engine::figure_cast<engine::LineFigure>(back)->StartPoint(), QPointF(0, 0));
    EXPECT_EQ(doc().FindFromHandle(damagedHandle), nullptr);
    // Only the whole line comes back; the damaged one is not added at all.
    EXPECT_EQ(doc().Figures().count(), 1);
    ASSERT_EQ(answers.Texts.size(), 1);
    EXPECT_TRUE(answers.Texts.first().contains(damagedHandle))
        << answers.Texts.first().toStdString();
    EXPECT_TRUE(answers.Texts.first().contains(QStringLiteral("damaged")))
        << answers.Texts.first().toStdString();
}

TEST_F(UndoTest, MoreThanTwentyRecordsShowTheRestoringProgress)
{
    std::vector<engine::Figure *> few, many;
    // The first step holds 20 records and the second 21; only the second shows progress, so more
    // than 20 is needed.
    for (int i = 0; i < 20; ++i)
        few.push_back(Line(i));
    many = few;
    many.push_back(Line(30));
    for (auto *set : {&few, &many}) {
        AddFiguresUndoStep(QStringLiteral("Group Move"), 0, *set);
        for (auto *f : *set)
            f->Move({0, 0}, {1, 0});
        AddFiguresUndoStep(QStringLiteral("Group Move"), 0, *set);
    }
    // The 21-record step is undone first, then the 20-record one; one caption shows that only the
    // first showed progress.
    UndoRedo(UndoStepPosition(), 0);
    UndoRedo(UndoStepPosition(), 0);
    EXPECT_EQ(window.ProgressCaptions,
              QStringList{QStringLiteral("Restoring Group Move (Floor Plan)...")});
}

TEST_F(UndoTest, CaptionsNameTheTreeCategoryAndTheKind)
{
    CurrentTreeSelection() = {1, 1};
    auto *line = Line();
    int32_t group = 0;
    // The caption joins the kind text, the step name and, in brackets, the tree's chosen category.
    AddUndoStep(GetObjectKindText(line) + QStringLiteral(" Move"), 0, line, group);
    // Label field 13 ends at the comma of the awkward text.
    EXPECT_EQ(window.Caption(124), QStringLiteral("Undo Figure a Move (") +
                                       GETDESCRIPTIONFORCATEGORYTYPE(1, 1) + QStringLiteral(")"));
    line->Move({0, 0}, {1, 0});
    group = 0;
    AddUndoStep(GetObjectKindText(line) + QStringLiteral(" Move"), 0, line, group);
    UndoRedo(UndoStepPosition(), 0);
    EXPECT_TRUE(window.Caption(125).startsWith(QStringLiteral("Redo Figure")));
    EXPECT_EQ(window.Caption(124), QStringLiteral("Undo"));
}

TEST_F(UndoTest, AChangeThatChangedNothingIsNoStep)
{
    auto *line = Line();
    testsupport::FakeMainWindow window;
    // A reference to the counter, so it reads the live count after the calls below.
    const int &calls = window.EditStateNotices;
    int32_t group = 0;
    AddUndoStep(QStringLiteral("Move"), 0, line, group);
    group = 0;
    // Opening and closing a step with no change records nothing.
    AddUndoStep(QStringLiteral("Move"), 0, line, group);
    EXPECT_FALSE(CanUndo());
    EXPECT_TRUE(UndoHistory().Records.empty());
    EXPECT_GE(calls, 2); // the command states heard both halves
}

TEST_F(UndoTest, PastTheMemoryCeilingTheOldestStepsGoNeverTheNewest)
{
    std::vector<engine::Figure *> lines;
    for (int i = 0; i < 50; ++i)
        lines.push_back(Line(i));
    // A limit below any single step still keeps the newest step and drops the older ones.
    UndoMemoryLimitBytes() = 1; // below any step
    for (int step = 0; step < 3; ++step) {
        AddFiguresUndoStep(QStringLiteral("Group Move"), 0, lines);
        for (auto *f : lines)
            f->Move({0, 0}, {1, 0});
        AddFiguresUndoStep(QStringLiteral("Group Move"), 0, lines);
    }
    EXPECT_EQ(UndoStepPosition(), 1);
    // One step of 50 lines with two records per line gives 100 records.
    EXPECT_EQ(UndoHistory().Records.size(), 100u);
    UndoRedo(UndoStepPosition(), 0);
    // The one kept step undone leaves the first two of the three moves in place, hence (2, 0).
    EXPECT_EQ(engine::figure_cast<engine::LineFigure>(lines[0])->StartPoint(), QPointF(2, 0));
}

TEST_F(UndoTest, UndoWhileAStepIsHalfRecordedDoesNothing)
{
    auto *line = Line();
    int32_t group = 0;
    AddUndoStep(QStringLiteral("Move"), 0, line, group);
    line->Move({0, 0}, {1, 0});
    group = 0;
    AddUndoStep(QStringLiteral("Move"), 0, line, group);
    group = 0;
    // Opens a step and never closes it, leaving the step half recorded.
    AddUndoStep(QStringLiteral("Open"), 0, line, group);
    // An undo asked for while a step is half recorded changes nothing, and undo stays unavailable
    // until the step is closed.
    UndoRedo(1, 0);
    EXPECT_EQ(engine::figure_cast<engine::LineFigure>(line)->StartPoint(), QPointF(1, 0));
    EXPECT_FALSE(CanUndo());
}
