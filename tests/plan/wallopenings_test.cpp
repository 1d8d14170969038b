// Wall openings: the wall shortened at the end a door or window covers, or split where it stands
// inside it, in the wall's own frame at any angle, with the undo steps that take it back.
#include "canvas/figurerecords.h"
#include "plan/wallopenings.h"
#include "plan/walls.h"
#include "platform/engine/selection.h"
#include "walltestutil.h"

#include <numbers>
#include <optional>

using namespace walltest;
using engine::Figure;

namespace {

// The undo steps recorded through the hook: caption, entry kind, the figure's record.
struct Step
{
    // The text the wall routine passes for this step, such as "Resize Wall".
    QString caption;
    // Kind 1 marks a step for a figure the routine created; undo deletes such a figure and redo
    // restores it from its record, while any other kind restores the record over the existing
    // figure.
    int32_t kind;
    // A snapshot taken when the step is recorded, so later edits to the figure do not alter it.
    engine::FigureRecord record;
    // Used to find the figure again in the document on undo and redo.
    QString handle;
};

class UndoRecorder
{
public:
    // What the wall routine is given to record its steps with.
    WallUndoStep recorder()
    {
        // Each call appends one step and returns the new count as its id, so ids run 1, 2, 3 in
        // order; the last argument is ignored.
        return [this](const QString &caption, int32_t kind, Figure *f, int32_t) {
            steps.push_back({caption, kind, f->record(), f->handle()});
            return int32_t(steps.size());
        };
    }
    QStringList captions() const
    {
        QStringList c;
        for (const Step &s : steps)
            c.append(s.caption);
        return c;
    }
    // Takes the half steps back, last pair first: changed figures to their state before,
    // created ones removed.
    void undo(engine::Document &doc) const
    {
        // Steps come in pairs, the state before a change then after it; walking pairs from the end
        // back undoes the latest change first, and i stops once fewer than two steps remain.
        for (size_t i = steps.size(); i >= 2; i -= 2) {
            const Step &before = steps[i - 2];
            if (before.kind == 1)
                doc.DeleteFigure(doc.FindFromHandle(before.handle));
            else
                doc.FindFromHandle(before.handle)->restore(before.record);
        }
    }
    void redo(engine::Document &doc) const
    {
        // Replays each pair's second step from the first pair on, so changes are redone in the
        // order they were made.
        for (size_t i = 0; i + 1 < steps.size(); i += 2) {
            const Step &after = steps[i + 1];
            if (after.kind == 1)
                doc.RestoreFigure(after.record);
            else
                doc.FindFromHandle(after.handle)->restore(after.record);
        }
    }
    std::vector<Step> steps;
};

struct Span
{
    double from, to;
};

// A wall's start and end along its own direction, its thickness kept, and its field 12.
void expectWall(const engine::PolylineFigure *wall, double theta, QPointF start, Span span,
                const std::string &name)
{
    ASSERT_NE(wall, nullptr) << name;
    ASSERT_EQ(wall->vertexCount(), 5) << name;
    QTransform toFrame; // the frame of the first wall: its start at 0, its direction along x
    toFrame.rotateRadians(-theta);
    toFrame.translate(-start.x(), -start.y());
    const QPointF v[5] = {toFrame.map(wall->vertex(0)), toFrame.map(wall->vertex(1)),
                          toFrame.map(wall->vertex(2)), toFrame.map(wall->vertex(3)),
                          toFrame.map(wall->vertex(4))};
    // Vertices 0, 3 and 4 lie at the near end and 1 and 2 at the far end; vertex 4 repeats 0 so
    // the outline closes.
    EXPECT_NEAR(v[0].x(), span.from, 1e-9) << name;
    EXPECT_NEAR(v[3].x(), span.from, 1e-9) << name;
    EXPECT_NEAR(v[4].x(), span.from, 1e-9) << name;
    EXPECT_NEAR(v[1].x(), span.to, 1e-9) << name;
    EXPECT_NEAR(v[2].x(), span.to, 1e-9) << name;
    EXPECT_NEAR(v[0].y(), 0, 1e-9) << name;
    EXPECT_NEAR(v[1].y(), 0, 1e-9) << name;
    // The thickness of 6 on the wall's left is checked on both long sides, so a cut may move the
    // ends only along the wall.
    EXPECT_NEAR(v[2].y(), 6, 1e-9) << name;
    EXPECT_NEAR(v[3].y(), 6, 1e-9) << name;
    // The length field in the label must follow the new span, for example 120 - 76 = 44 for the
    // kept part of an inside cut.
    EXPECT_NEAR(
        GetDelimitedField(wall->Label(), LabelField::WallLength, QStringLiteral(",")).toDouble(),
        span.to - span.from, 1e-9)
        << name;
    EXPECT_NEAR(LabelAngle(*wall), theta, 1e-12) << name << ": the direction stays";
}

} // namespace

TEST(WallOpenings, CutsShortenOrSplitTheWallAtAnyAngle)
{
    struct Case
    {
        const char *name;
        double from, to; // the symbol along the wall
        int32_t result;
        std::optional<Span> wall, section;
        QStringList captions;
    };
    const QString resize = QStringLiteral("Resize Wall"), add = QStringLiteral("Add Wall Section");
    // The wall runs 0 to 120 along its direction. An opening inside it keeps the original figure
    // as the far piece 76 to 120 and adds the near piece 0 to 40 as a new section; an opening over
    // one end only moves that end; an opening covering the whole wall, or missing it, changes
    // nothing and returns 0.
    const Case cases[] = {
        {"inside", 40, 76, 1, Span{76, 120}, Span{0, 40}, {resize, resize, add, add}},
        {"over the far end", 100, 130, 1, Span{0, 100}, std::nullopt, {resize, resize}},
        {"over the start", -10, 20, 1, Span{20, 120}, std::nullopt, {resize, resize}},
        {"over the whole wall", -10, 130, 0, std::nullopt, std::nullopt, {}},
        {"exactly the wall", 0, 120, 0, std::nullopt, std::nullopt, {}},
        {"wholly past the end", 130, 166, 0, std::nullopt, std::nullopt, {}},
        {"wholly before the start", -50, -14, 0, std::nullopt, std::nullopt, {}},
    };
    for (double degrees : {0.0, 90.0, 37.0}) {
        for (const Case &c : cases) {
            const std::string name = std::string(c.name) + " at " + std::to_string(int(degrees));
            WallEnvironment env;
            Plan plan(c.to - c.from, 2);
            const double theta = degrees * std::numbers::pi / 180;
            const QPointF start(10, -20), dir(std::cos(theta), std::sin(theta));
            const QPointF left(-dir.y(), dir.x());
            auto *wall = plan.wall(start, theta, 120, 6);
            // The symbol sits 2 to the wall's left at its from point, turned to the wall's
            // direction, so in every case it lies within the wall's thickness of 6.
            Figure *symbol = plan.symbol(start + c.from * dir + 2 * left, theta, 1, 2);
            // Records taken before the cut let the test prove that the cases returning 0 leave the
            // wall untouched and that undo brings it back exactly.
            const engine::FigureRecord wallBefore = wall->record();
            const engine::FigureRecord symbolBefore = symbol->record();
            const int figures = plan.doc.Figures().count();
            UndoRecorder undo;
            // The selection named "temp" receives the new section; the two numeric arguments are
            // the same for every case.
            EXPECT_EQ(CutWallOpening(wall, symbol, QStringLiteral("temp"), 0, 0.5, undo.recorder()),
                      c.result)
                << name;
            EXPECT_EQ(undo.captions(), c.captions) << name;
            if (c.wall) {
                expectWall(wall, theta, start, *c.wall, name);
                if (c.section) {
                    ASSERT_EQ(plan.doc.Figures().count(), figures + 1) << name;
                    auto *section =
                        engine::figure_cast<engine::PolylineFigure>(plan.doc.Figures().last());
                    expectWall(section, theta, start, *c.section, name);
                    EXPECT_EQ(section->LayerName(), QStringLiteral("WALLS")) << name;
                    EXPECT_TRUE(
                        plan.doc.Selections().FindName(QStringLiteral("temp"))->contains(section))
                        << name;
                }
            } else {
                EXPECT_EQ(wall->record(), wallBefore) << name;
                EXPECT_EQ(plan.doc.Figures().count(), figures) << name;
            }
            EXPECT_EQ(symbol->record(), symbolBefore) << name << ": the symbol stays where it is";
            if (c.result == 1) {
                const engine::FigureRecord cut = wall->record();
                // Undo deletes the created section and restores the wall's record; redo then
                // reapplies both, and the wall must match its cut state again.
                undo.undo(plan.doc);
                EXPECT_EQ(wall->record(), wallBefore) << name << ": undo";
                EXPECT_EQ(plan.doc.Figures().count(), figures) << name << ": undo";
                undo.redo(plan.doc);
                EXPECT_EQ(wall->record(), cut) << name << ": redo";
                EXPECT_EQ(plan.doc.Figures().count(), figures + (c.section ? 1 : 0))
                    << name << ": redo";
            }
        }
    }
}

TEST(WallOpenings, MissingFiguresChangeNothing)
{
    WallEnvironment env;
    Plan plan;
    auto *wall = plan.wall(QPointF(0, 0), 0, 120, 6);
    UndoRecorder undo;
    // A null symbol or a null wall returns 0 before recording any undo step.
    EXPECT_EQ(CutWallOpening(wall, nullptr, QStringLiteral("temp"), 0, 0.5, undo.recorder()), 0);
    EXPECT_EQ(CutWallOpening(nullptr, wall, QStringLiteral("temp"), 0, 0.5, undo.recorder()), 0);
    EXPECT_TRUE(undo.steps.empty());
}

TEST(WallOpenings, ADoorAcrossTwoWallsCutsBoth)
{
    WallEnvironment env;
    Plan plan(36, 2);
    auto *first = plan.wall(QPointF(0, 0), 0, 50, 6);
    auto *second = plan.wall(QPointF(60, 0), 0, 60, 6);
    Figure *door = plan.symbol(QPointF(40, 2), 0, 1, 2);
    QStringList handles;
    // Mode 2 with reach 6 finds both walls the door touches; the list's first entry is left empty,
    // so the walls are read from entries 1 and 2.
    ASSERT_EQ(FindWallsNearSymbol(door, 6, 2, handles), 2);
    UndoRecorder undo;
    for (int i = 1; i <= 2; ++i)
        EXPECT_EQ(CutWallOpening(plan.doc.FindFromHandle(handles[i]), door, QStringLiteral("temp"),
                                 0, 0.5, undo.recorder()),
                  1);
    // The door spans 40 to 76, so it covers the first wall's far end, cutting it back to 0 to 40,
    // and the second wall's start, moving that to 76; both are checked in a frame at the origin.
    expectWall(first, 0, QPointF(0, 0), {0, 40}, "first");
    expectWall(second, 0, QPointF(0, 0), {76, 120}, "second");
    EXPECT_EQ(plan.doc.Selections().FindName(QStringLiteral("temp"))->count(), 3)
        << "each figure joins the selection once";
}
