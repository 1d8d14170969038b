// Change notification, bulk delete and insert, the spatial index against a plain scan,
// and re-indexing of block references after a block edit.
#include "platform/engine/document.h"
#include "platform/engine/spatialindex.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

using namespace engine;

namespace {

// Exercises the engine's document through its public calls: change notification and batching, bulk
// take, insert, reorder and delete of figures, the spatial index checked against brute-force
// scans, and block references re-indexed after block edits. Helpers build line figures in a
// document or a block, record every DocumentChange a listener hears, and save a document to bytes
// for comparison. Most tests call Extents() before attaching a Recorder. That way the index holds
// the current boxes and only the notifications of the edit under test are counted. The index tests
// compare FiguresIn and FigureAt with scanIn and scanAt, which walk the figure list in draw order.
LineFigure *addLine(Document &doc, QPointF a, QPointF b)
{
    auto f = CreateFigure(ObjectKind::Line);
    auto *line = figure_cast<LineFigure>(f.get());
    line->setStartPoint(a);
    line->setEndPoint(b);
    return figure_cast<LineFigure>(doc.AddFigure(std::move(f)));
}

// Builds a line like addLine but adds it to the block's own figure list rather than the
// document's, so it shows up only through references to that block.
LineFigure *addBlockLine(Block &block, QPointF a, QPointF b)
{
    auto f = CreateFigure(ObjectKind::Line);
    auto *line = figure_cast<LineFigure>(f.get());
    line->setStartPoint(a);
    line->setEndPoint(b);
    return figure_cast<LineFigure>(block.Figures().Add(std::move(f)));
}

// Records every notification a document sends while it lives.
struct Recorder
{
    // Every notification in the order heard; tests index into it, so heard[0] is the first change
    // after this Recorder was made.
    std::vector<DocumentChange> heard;
    // ListenersJoinAndLeave expects a destroyed connection never to be called again, so destroying
    // the Recorder ends its listening and the lambda's captured this is not used afterwards.
    ChangeConnection connection;
    explicit Recorder(Document &doc)
        : connection(doc.connectChange([this](const DocumentChange &c) { heard.push_back(c); }))
    {
    }
};

// True when box lies wholly inside area, shared edges included; it checks that a notified area
// reaches at least the expected region, not that it equals it.
bool covers(const QRectF &area, const QRectF &box)
{
    return area.left() <= box.left() && area.right() >= box.right() && area.top() <= box.top() &&
           area.bottom() >= box.bottom();
}

// EXPECT rather than ASSERT, so a failed save or open still returns whatever readAll gives and the
// test carries on to report the mismatch.
QByteArray savedBytes(Document &doc, const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    EXPECT_TRUE(doc.Save(path).ok());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

} // namespace

// ------------------------------------------------------------------ notification

TEST(DocumentChanges, ABatchOfEditsSendsOneNotificationCoveringAllOfThem)
{
    Document doc;
    std::vector<LineFigure *> lines;
    for (int i = 0; i < 5; ++i)
        lines.push_back(addLine(doc, {double(i), 0}, {double(i), 1}));
    // The boxes are known before the move, so the notified area is expected to take in the old
    // places (y 0 to 1) as well as the new ones.
    doc.Extents(); // the index knows the old boxes
    Recorder rec(doc);
    doc.beginChange();
    doc.beginChange(); // nested: only the outermost end notifies
    for (LineFigure *l : lines)
        l->Move({0, 0}, {0, 10});
    addLine(doc, {20, 20}, {21, 21});
    doc.endChange();
    EXPECT_TRUE(rec.heard.empty()) << "an inner end is not the end of the batch";
    // A delete inside the open batch is expected to fold into the same single notification.
    doc.DeleteFigure(lines[0]);
    doc.endChange();
    ASSERT_EQ(rec.heard.size(), 1u);
    const DocumentChange &c = rec.heard[0];
    EXPECT_TRUE(c.content);
    // all stays false: the batch reports an area to redraw rather than asking for the whole
    // drawing.
    EXPECT_FALSE(c.all);
    ASSERT_TRUE(c.hasArea);
    EXPECT_TRUE(covers(c.area, QRectF(0, 0, 4, 11))) << "old and new places of the moved lines";
    EXPECT_TRUE(covers(c.area, QRectF(20, 20, 1, 1))) << "the added line";

    doc.endChange(); // unbalanced: ignored
    // Selecting changes only how the figure is shown, so the change it sends is expected to have
    // content false.
    lines[1]->setHighLight(DisplayState::Selected);
    ASSERT_EQ(rec.heard.size(), 2u) << "outside a batch every change notifies";
    EXPECT_FALSE(rec.heard[1].content) << "a display change";
    EXPECT_TRUE(covers(rec.heard[1].area, lines[1]->GetBoundingBox()));

    {
        // ChangeBatch is expected to act as a begin and end pair for its scope; with no edit
        // inside, nothing is told.
        ChangeBatch nothing(&doc);
    }
    EXPECT_EQ(rec.heard.size(), 2u) << "an empty batch says nothing";
}

TEST(DocumentChanges, ListenersJoinAndLeave)
{
    Document doc;
    LineFigure *line = addLine(doc, {0, 0}, {1, 1});
    int a = 0, b = 0, c = 0;
    ChangeConnection ca = doc.connectChange([&](const DocumentChange &) { ++a; });
    ChangeConnection cb = doc.connectChange([&](const DocumentChange &) { ++b; });
    {
        ChangeConnection cc = doc.connectChange([&](const DocumentChange &) { ++c; });
        // One move while three listeners are connected; cc is destroyed when this block ends.
        line->Move({0, 0}, {1, 0});
    }
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 1);
    // Explicit disconnect, as opposed to cc, which left by being destroyed.
    cb.disconnect();
    EXPECT_FALSE(cb.connected());
    line->Move({0, 0}, {1, 0});
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1) << "a listener that left hears nothing";
    EXPECT_EQ(c, 1) << "a destroyed connection is never called";

    // One listener ends another's membership while the change is being told.
    auto victim = std::make_unique<ChangeConnection>();
    int victimCalls = 0;
    // killer is connected before victim, and the test expects victim not to be called. So
    // resetting the unique_ptr mid-notification must take effect for the rest of that same
    // notification.
    ChangeConnection killer = doc.connectChange([&](const DocumentChange &) { victim.reset(); });
    *victim = doc.connectChange([&](const DocumentChange &) { ++victimCalls; });
    line->Move({0, 0}, {1, 0});
    EXPECT_EQ(victimCalls, 0);
    // Removing one listener during a notification does not keep the others from hearing it.
    EXPECT_EQ(a, 3);

    // A listener that edits the document hears its own edit afterwards, not inside.
    int depth = 0, maxDepth = 0, heard = 0;
    ChangeConnection editor = doc.connectChange([&](const DocumentChange &) {
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        // Only the first call edits, which keeps the listener from feeding itself forever. The
        // label change is expected as a second, separate notification after the first returns, so
        // depth never passes 1.
        if (++heard == 1)
            line->setLabel(QStringLiteral("edited by a listener"));
        --depth;
    });
    line->Move({0, 0}, {1, 0});
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(maxDepth, 1);
}

TEST(DocumentChanges, AConnectionMayOutliveItsDocument)
{
    ChangeConnection connection;
    {
        Document doc;
        connection = doc.connectChange([](const DocumentChange &) {});
        EXPECT_TRUE(connection.connected());
    }
    // Once the document is destroyed, the connection reports itself disconnected without being
    // told.
    EXPECT_FALSE(connection.connected());
    connection.disconnect(); // no document to reach: nothing happens
}

TEST(DocumentChanges, LayerStatesAndNewFilesAskForAFullRedraw)
{
    Document doc;
    addLine(doc, {0, 0}, {1, 1});
    Recorder rec(doc);
    // Freezing a layer is expected to ask for a full redraw (all) rather than name an area.
    doc.Layers().Add(QStringLiteral("0"))->setFrozen(true);
    ASSERT_FALSE(rec.heard.empty());
    EXPECT_TRUE(rec.heard.back().all);
    // New() replaces the whole drawing, so its notification both asks for a full redraw and marks
    // content changed.
    doc.New();
    EXPECT_TRUE(rec.heard.back().all);
    EXPECT_TRUE(rec.heard.back().content);
}

// ------------------------------------------------------------------ bulk delete and insert

TEST(DocumentBulk, TakeAndReinsertKeepDrawOrderHandlesAndSavedBytes)
{
    QTemporaryDir dir;
    Document doc;
    for (int i = 0; i < 60; ++i) {
        LineFigure *l = addLine(doc, {i * 0.5, 0}, {i * 0.5, 3});
        l->setLabel(QStringLiteral("L%1").arg(i));
    }
    // Reference bytes; after taking and reinserting, the saved file must match these exactly.
    const QByteArray before = savedBytes(doc, dir, QStringLiteral("before.vdf"));
    // handles[i] is the handle of the figure at draw position i before anything is taken.
    std::vector<QString> handles;
    for (const auto &f : doc.Figures())
        handles.push_back(f->handle());

    // The first, the last, neighbours and a random spread; repeats and strangers skipped.
    std::mt19937 rng(3);
    std::vector<Figure *> picked = {doc.Figures().item(0), doc.Figures().item(59),
                                    doc.Figures().item(20), doc.Figures().item(21)};
    for (int i = 0; i < 15; ++i)
        picked.push_back(doc.Figures().item(int(rng() % 60)));
    // Position 20 a second time: a duplicate that the take is expected to skip.
    picked.push_back(doc.Figures().item(20));
    Document other;
    // A figure owned by another document and a null pointer; both are expected to be left alone.
    picked.push_back(addLine(other, {0, 0}, {1, 1}));
    picked.push_back(nullptr);

    doc.Extents();
    Recorder rec(doc);
    // Each PlacedFigure carries the figure, its position before the take and its handle. At least
    // 4 come back, because positions 0, 59, 20 and 21 are distinct.
    std::vector<PlacedFigure> taken = doc.TakeFigures(picked);
    EXPECT_EQ(rec.heard.size(), 1u) << "one notification for the whole take";
    ASSERT_GE(taken.size(), 4u);
    for (size_t i = 0; i < taken.size(); ++i) {
        const PlacedFigure &p = taken[i];
        // Label L<index> proves that index is the figure's position before the take.
        EXPECT_EQ(p.figure->Label(), QStringLiteral("L%1").arg(p.index));
        EXPECT_EQ(p.handle, handles[size_t(p.index)]);
        // A taken figure has no document and its handle no longer resolves.
        EXPECT_EQ(p.figure->document(), nullptr);
        EXPECT_EQ(doc.FindFromHandle(p.handle), nullptr);
        if (i > 0) {
            EXPECT_LT(taken[i - 1].index, p.index) << "in draw order";
        }
    }
    EXPECT_EQ(doc.Figures().count(), 60 - int(taken.size()));
    // Positions of the remaining figures are renumbered so that indexOf matches each place with no
    // gaps.
    for (int i = 0; i < doc.Figures().count(); ++i)
        EXPECT_EQ(doc.Figures().indexOf(doc.Figures().item(i)), i);
    // The line at x 0 was taken, so the index must not return it for a pick on its old place.
    EXPECT_EQ(doc.FigureAt({0, 1}, 0.1), nullptr) << "the index forgot the first line";
    ASSERT_TRUE(rec.heard[0].hasArea);
    // Positions 0 (x 0) and 59 (x 29.5) were both taken and each is 3 tall, so the area must span
    // 0..29.5 by 0..3.
    EXPECT_TRUE(covers(rec.heard[0].area, QRectF(0, 0, 29.5, 3)));

    // Undo: back at their places with their handles; the file is the same to the byte.
    const std::vector<Figure *> back = doc.InsertFigures(std::move(taken));
    EXPECT_EQ(rec.heard.size(), 2u);
    ASSERT_EQ(doc.Figures().count(), 60);
    for (int i = 0; i < 60; ++i) {
        Figure *f = doc.Figures().item(i);
        EXPECT_EQ(f->Label(), QStringLiteral("L%1").arg(i));
        EXPECT_EQ(f->handle(), handles[size_t(i)]);
        EXPECT_EQ(doc.Figures().indexOf(f), i);
        EXPECT_EQ(doc.FindFromHandle(handles[size_t(i)]), f);
    }
    EXPECT_EQ(doc.FigureAt({0, 1}, 0.1), doc.Figures().item(0));
    EXPECT_EQ(savedBytes(doc, dir, QStringLiteral("after.vdf")), before);
    EXPECT_FALSE(back.empty());
}

TEST(DocumentBulk, InsertPlacesByResultingIndexAndReplacesTakenHandles)
{
    Document doc;
    for (int i = 0; i < 4; ++i)
        addLine(doc, {double(i), 0}, {double(i), 1})->setLabel(QString::number(i));
    std::vector<PlacedFigure> add;
    // Wanted indexes: 99 lies past the end, -5 below zero, and twin shares 2 with second.
    for (const auto &[label, index] : std::vector<std::pair<QString, int>>{
             {"end", 99}, {"front", 0}, {"second", 2}, {"twin", 2}, {"neg", -5}}) {
        PlacedFigure p;
        p.figure = CreateFigure(ObjectKind::Line);
        p.figure->setLabel(label);
        p.index = index;
        add.push_back(std::move(p));
    }
    add[0].handle = doc.Figures().item(0)->handle(); // taken: a new one is given
    // A handle not held by any figure, which the test expects to be kept as given.
    add[1].handle = QStringLiteral("F00D");
    const QString clash = add[0].handle;
    const std::vector<Figure *> placed = doc.InsertFigures(std::move(add));
    ASSERT_EQ(placed.size(), 5u);
    // placed follows the order given, not the sorted order used for placement.
    EXPECT_EQ(placed[0]->Label(), QStringLiteral("end")) << "in the order given";
    // With nine figures in all, the expected order reads as: -5 clamped to place 0, front then at
    // 1, second at 2, twin pushed to 3, and 99 clamped to the last place 8. The four old lines
    // fill places 4 to 7.
    QStringList order;
    for (const auto &f : doc.Figures())
        order << f->Label();
    // Sorted by index (stable): neg(-5) front(0) second(2) twin(2) end(99), each placed at
    // its index in the result when it can be.
    EXPECT_EQ(order, QStringList({"neg", "front", "second", "twin", "0", "1", "2", "3", "end"}));
    // The clashing handle is replaced by a new, non-empty one; the old owner keeps its own.
    EXPECT_NE(placed[0]->handle(), clash);
    EXPECT_FALSE(placed[0]->handle().isEmpty());
    EXPECT_EQ(placed[1]->handle(), QStringLiteral("F00D"));
    EXPECT_EQ(doc.FindFromHandle(QStringLiteral("F00D")), placed[1]);
}

TEST(DocumentBulk, ReorderPutsEveryFigureInTheGivenOrderOrChangesNothing)
{
    Document doc;
    std::vector<Figure *> figures;
    for (int i = 0; i < 6; ++i) {
        figures.push_back(addLine(doc, {double(i), 0}, {double(i), 1}));
        figures.back()->setLabel(QString::number(i));
    }
    // A selection holding figures[4], to show that a reorder leaves selections intact.
    Selection *sel = doc.Selections().Add(QStringLiteral("S"));
    sel->AddItem(figures[4]);
    const QString handle = figures[2]->handle();
    // Build the index first so the reorder must keep it valid.
    doc.Extents();
    const auto order = [&doc] {
        QStringList labels;
        for (const auto &f : doc.Figures())
            labels << f->Label();
        return labels.join(QLatin1Char(' '));
    };
    Document other;
    Figure *stranger = addLine(other, {0, 0}, {1, 1});
    // Each list is refused: too short, a duplicate making six, a stranger, a null, or a duplicate
    // standing in for a missing figure. The order must stay unchanged.
    const std::vector<std::vector<Figure *>> refused = {
        {figures[0], figures[1], figures[2], figures[3], figures[4]},
        {figures[0], figures[1], figures[2], figures[3], figures[4], figures[4]},
        {figures[0], figures[1], figures[2], figures[3], figures[4], stranger},
        {figures[0], figures[1], figures[2], figures[3], figures[4], nullptr},
        {figures[1], figures[1], figures[2], figures[3], figures[4], figures[5]},
        {figures[0], figures[2], figures[2], figures[3], figures[4], figures[5]}};
    for (const auto &wrong : refused)
        EXPECT_FALSE(doc.ReorderFigures(wrong));
    EXPECT_EQ(order(), QStringLiteral("0 1 2 3 4 5"));

    Recorder rec(doc);
    // A full permutation of all six figures, each exactly once.
    EXPECT_TRUE(doc.ReorderFigures(
        {figures[5], figures[2], figures[0], figures[4], figures[1], figures[3]}));
    EXPECT_EQ(order(), QStringLiteral("5 2 0 4 1 3"));
    EXPECT_EQ(rec.heard.size(), 1u) << "one notification";
    EXPECT_TRUE(rec.heard[0].all) << "the whole drawing is drawn again in its new order";
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(doc.Figures().indexOf(doc.Figures().item(i)), i);
    EXPECT_EQ(doc.FindFromHandle(handle), figures[2]) << "nothing was taken out";
    EXPECT_TRUE(sel->contains(figures[4]));
    // figures[2] still lies at x 2 and is found after the reorder.
    EXPECT_EQ(doc.FigureAt({2, 0.5}, 0.1), figures[2]);
    EXPECT_TRUE(doc.modified());

    // A change in the middle moves only that stretch; every place is found again.
    EXPECT_TRUE(doc.ReorderFigures(
        {figures[5], figures[0], figures[2], figures[4], figures[1], figures[3]}));
    EXPECT_EQ(order(), QStringLiteral("5 0 2 4 1 3"));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(doc.Figures().indexOf(doc.Figures().item(i)), i);
}

TEST(DocumentBulk, DeleteFiguresTakesFromTheListAndFromBlocksInOneNotification)
{
    Document doc;
    Block *block = doc.Blocks().Add(QStringLiteral("Sym"));
    // A figure inside a block, deleted along with document figures in the same call.
    LineFigure *inBlock = addBlockLine(*block, {0, 0}, {1, 0});
    addBlockLine(*block, {0, 1}, {1, 1});
    // The reference at 10,10 draws the block's lines at y 10 and y 11.
    doc.AddBlockReference(QStringLiteral("Sym"), {10, 10});
    std::vector<Figure *> doomed = {inBlock};
    for (int i = 0; i < 10; ++i) {
        LineFigure *l = addLine(doc, {double(i), 0}, {double(i), 1});
        if (i % 2)
            doomed.push_back(l);
    }
    Document other;
    // Another document's figure, expected to be ignored and not counted.
    doomed.push_back(addLine(other, {0, 0}, {1, 1}));
    Selection *sel = doc.Selections().Add(QStringLiteral("S"));
    // doomed[1] is the line at x 1.
    sel->AddItem(doomed[1]);
    Recorder rec(doc);
    // 6 = the block's line plus the five odd lines; the stranger is not counted.
    EXPECT_EQ(doc.DeleteFigures(doomed), 6);
    EXPECT_EQ(rec.heard.size(), 1u);
    EXPECT_EQ(block->Figures().count(), 1);
    EXPECT_EQ(doc.Figures().count(), 6);
    EXPECT_EQ(sel->count(), 0) << "selections forget deleted figures";
    EXPECT_EQ(other.Figures().count(), 1) << "another document's figure stays";
    // The block's bottom line at y 0 appears at y 10 through the reference; only the top line at y
    // 11 remains to be hit.
    EXPECT_EQ(doc.FigureAt({10.5, 10}, 0.05), nullptr) << "the reference lost its bottom line";
    EXPECT_NE(doc.FigureAt({10.5, 11}, 0.05), nullptr);
}

// ------------------------------------------------------------------ spatial index

namespace {

// Closed rectangles: touching edges count as meeting. The index must follow the same rule to match
// these scans.
bool meets(const QRectF &a, const QRectF &b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() &&
           b.top() <= a.bottom();
}

// All figures whose box meets area, in draw order; unlike scanAt, there is no isDrawn filter.
std::vector<Figure *> scanIn(const Document &doc, const QRectF &area)
{
    std::vector<Figure *> out;
    for (const auto &f : doc.Figures())
        if (meets(f->GetBoundingBox(), area))
            out.push_back(f.get());
    return out;
}

// Walks from the last-drawn figure down and returns the first drawn figure whose box meets the
// square of side 2t and whose hitTest passes. For p (5,5) and t 0.1 the square spans 4.9 to 5.1.
Figure *scanAt(const Document &doc, QPointF p, double t)
{
    const QRectF area(p.x() - t, p.y() - t, 2 * t, 2 * t);
    for (int i = doc.Figures().count() - 1; i >= 0; --i) {
        Figure *f = doc.Figures().item(i);
        if (f->isDrawn() && meets(f->GetBoundingBox(), area) && f->hitTest(p, t))
            return f;
    }
    return nullptr;
}

struct Spread
{
    // Shown by SCOPED_TRACE so a failure names its spread.
    const char *name;
    double side;    // figures start inside side x side
    double sizeMin; // their sizes range over [sizeMin, sizeMax]
    double sizeMax;
};

} // namespace

TEST(DocumentIndex, PicksAndWindowsMatchAPlainScanHoweverFiguresAreSpread)
{
    // The last spread places figures up to 2.5e7 from the origin with sizes up to 2e7, far from
    // the small coordinates of the others.
    const Spread spreads[] = {
        {"spread over a site", 2000, 0.5, 4},  {"crowded floor plan", 100, 0.2, 0.6},
        {"one crowded corner", 3, 0.01, 0.05}, {"points and giants", 500, 0, 900},
        {"far from the origin", 5e7, 1, 2e7},
    };
    for (const Spread &s : spreads) {
        SCOPED_TRACE(s.name);
        Document doc;
        std::mt19937 rng(17);
        std::uniform_real_distribution<double> pos(-s.side / 2, s.side / 2);
        std::uniform_real_distribution<double> size(s.sizeMin, s.sizeMax);
        // (i % 3 - 1) runs -1, 0, 1, giving falling, flat and rising lines in turn.
        for (int i = 0; i < 3000; ++i) {
            const QPointF p(pos(rng), pos(rng));
            addLine(doc, p, p + QPointF(size(rng), (i % 3 - 1) * size(rng)));
        }
        // Some edits between queries: the index follows moves and deletes.
        doc.Extents();
        for (int i = 0; i < 300; ++i)
            doc.Figures().item(int(rng() % 2900))->Move({0, 0}, {pos(rng) / 10, pos(rng) / 10});
        std::vector<Figure *> gone;
        // Every seventh figure, positions 0 to 1393, all chosen before the delete so the positions
        // are those of the full list.
        for (int i = 0; i < 200; ++i)
            gone.push_back(doc.Figures().item(i * 7));
        doc.DeleteFigures(gone);

        for (int q = 0; q < 200; ++q) {
            const QPointF p(pos(rng), pos(rng));
            // Odd queries use windows a tenth the size of even ones; the height is always half the
            // width.
            const double w = std::abs(pos(rng)) / (q % 2 ? 50 : 5);
            const QRectF area(p, QSizeF(w, w / 2));
            ASSERT_EQ(doc.FiguresIn(area), scanIn(doc, area)) << "window " << q;
            // A pick on a figure's own start point as well as anywhere.
            const Figure *target = doc.Figures().item(int(rng() % doc.Figures().count()));
            const QPointF on = figure_cast<LineFigure>(target)->StartPoint();
            // Tolerance scales with the spread: side 2000 gives 0.2.
            const double t = s.side / 1e4;
            ASSERT_EQ(doc.FigureAt(on, t), scanAt(doc, on, t)) << "pick " << q;
            ASSERT_EQ(doc.FigureAt(p, t), scanAt(doc, p, t)) << "pick " << q;
        }
        // A window beyond every spread must return each remaining figure exactly once.
        EXPECT_EQ(doc.FiguresIn(QRectF(-1e9, -1e9, 2e9, 2e9)).size(),
                  size_t(doc.Figures().count()));
    }
}

TEST(DocumentIndex, TheFirstWindowOfADrawingJustReadFindsWhatTheIndexFinds)
{
    // A drawing read from its file answers its first window without its index, its second
    // one with it: both give the same figures in draw order, block references included.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("spread.vdf"));
    {
        Document doc;
        std::mt19937 rng(5);
        std::uniform_real_distribution<double> pos(0, 100);
        Block *block = doc.Blocks().Add(QStringLiteral("Sym"));
        // The block holds a single line from 0,0 to 2,1.
        addBlockLine(*block, {0, 0}, {2, 1});
        for (int i = 0; i < 1500; ++i) {
            const QPointF p(pos(rng), pos(rng));
            // Every tenth figure is a reference: 150 references among 1500 figures.
            if (i % 10 == 0)
                doc.AddBlockReference(QStringLiteral("Sym"), p);
            else
                addLine(doc, p, p + QPointF(pos(rng) / 20, -pos(rng) / 30));
        }
        addLine(doc, {120, 120}, {130, 120}); // its box's edge is a window's edge below
        ASSERT_TRUE(doc.Save(path).ok());
    }
    // An ordinary window, one with negative width and height, the whole spread, one whose left
    // edge is the lone line's right end, an empty region, and a NaN window.
    const QRectF windows[] = {
        {10, 10, 30, 20},  {60, 70, -25, -40}, {0, 0, 100, 100},
        {130, 110, 5, 10}, {200, 200, 10, 10}, {qQNaN(), 0, 5, 5},
    };
    for (const QRectF &area : windows) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4")
                         .arg(area.x())
                         .arg(area.y())
                         .arg(area.width())
                         .arg(area.height())
                         .toStdString());
        // Reopened for each window, so every first FiguresIn is the first query after reading.
        Document doc;
        ASSERT_TRUE(doc.Open(path).ok());
        const std::vector<Figure *> first = doc.FiguresIn(area);
        const std::vector<Figure *> second = doc.FiguresIn(area);
        EXPECT_EQ(first, second);
        // The scan uses the normalized window, so a negative-sized window is expected to mean the
        // same as its normalized form.
        EXPECT_EQ(first, scanIn(doc, area.normalized()));
    }
    // A block changed before the first window: its references are found where they stand now.
    Document doc;
    ASSERT_TRUE(doc.Open(path).ok());
    // With the block's line now ending at 300,300, a reference at p (0..100) spans p to p +
    // 300,300, and its box always meets 250..260. No plain line reaches there, so exactly the 150
    // references are found.
    figure_cast<LineFigure>(doc.Blocks().FindName(QStringLiteral("Sym"))->Figures().item(0))
        ->setEndPoint({300, 300});
    const QRectF far(250, 250, 10, 10);
    const std::vector<Figure *> found = doc.FiguresIn(far);
    EXPECT_EQ(found.size(), 150u);
    EXPECT_EQ(found, doc.FiguresIn(far));
}

TEST(SpatialIndexGrid, ReportsEachFigureOnceAndForgetsRemovedOnes)
{
    // Detached figures: the index notes in each where it sits, whatever its geometry.
    std::vector<std::unique_ptr<Figure>> figures;
    for (int i = 0; i < 6; ++i)
        figures.push_back(CreateFigure(ObjectKind::Line));
    auto fig = [&](int i) { return figures[size_t(i)].get(); };
    SpatialIndex index;
    const QRectF boxes[] = {
        {0, 0, 1, 1},       // across cell borders of its level
        {-0.5, -0.5, 0, 0}, // a point
        {10, 10, 0, 5},     // flat
        {0, 0, 1e8, 1},     // beyond the grid's reach
        {qQNaN(), 0, 1, 1}, // broken: kept, met by nothing
        {-3, -3, 6, 6},     // around the others
    };
    for (int i = 0; i < 6; ++i)
        index.insert(fig(i), boxes[i]);
    EXPECT_EQ(index.count(), 6);
    std::vector<Figure *> out;
    // Window -10..20 meets every box but the NaN one; the 1e8-wide box meets it too.
    index.query(QRectF(-10, -10, 30, 30), out);
    // Sorted, because the test does not rely on the order query reports.
    std::sort(out.begin(), out.end());
    EXPECT_EQ(out, (std::vector<Figure *>{fig(0), fig(1), fig(2), fig(3), fig(5)}));
    out.clear();
    index.query(QRectF(qQNaN(), 0, 1, 1), out);
    EXPECT_TRUE(out.empty());
    for (int i = 0; i < 6; ++i) {
        QRectF filed;
        // remove reports the box it was filed under.
        EXPECT_TRUE(index.remove(fig(i), &filed)) << i;
        if (i != 4) // the broken box is not equal to itself
            EXPECT_EQ(filed, boxes[i]) << i;
        EXPECT_FALSE(index.remove(fig(i))) << "removed twice: " << i;
    }
    EXPECT_EQ(index.count(), 0);
    // After every removal even a vast window finds nothing.
    index.query(QRectF(-1e300, -1e300, 2e300, 2e300), out);
    EXPECT_TRUE(out.empty());
}

// ------------------------------------------------------------------ block references

TEST(DocumentIndex, ABlockEditReindexesItsReferencesAndThoseNestingIt)
{
    Document doc;
    Block *inner = doc.Blocks().Add(QStringLiteral("Inner"));
    LineFigure *edge = addBlockLine(*inner, {0, 0}, {1, 0});
    Block *outer = doc.Blocks().Add(QStringLiteral("Outer"));
    auto nested = CreateFigure(ObjectKind::Insert);
    // Upper case INNER against the block named Inner. The picks below expect the nested reference
    // to reach that block, so names are matched regardless of case.
    figure_cast<InsertFigure>(nested.get())->setBlockName(QStringLiteral("INNER"));
    outer->Figures().Add(std::move(nested));
    InsertFigure *direct = doc.AddBlockReference(QStringLiteral("Inner"), {10, 10});
    InsertFigure *viaOuter = doc.AddBlockReference(QStringLiteral("Outer"), {50, 50});
    // 200 unrelated lines at x 100..299; the area check below shows they are left out of the
    // redraw.
    for (int i = 0; i < 200; ++i)
        addLine(doc, {100.0 + i, 0}, {100.0 + i, 1});
    EXPECT_EQ(doc.FigureAt({10.5, 10}, 0.05), direct);
    EXPECT_EQ(doc.FigureAt({50.5, 50}, 0.05), viaOuter);
    // Nothing is at y 13 before the edge moves.
    EXPECT_EQ(doc.FigureAt({10.5, 13}, 0.05), nullptr);

    Recorder rec(doc);
    // Moving a figure inside Inner must re-index direct and, through Outer, viaOuter.
    edge->Move({0, 0}, {0, 3});
    EXPECT_EQ(doc.FigureAt({10.5, 13}, 0.05), direct) << "found at the moved position";
    EXPECT_EQ(doc.FigureAt({50.5, 53}, 0.05), viaOuter) << "through the nesting block";
    EXPECT_EQ(doc.FigureAt({10.5, 10}, 0.05), nullptr);
    ASSERT_EQ(rec.heard.size(), 1u);
    EXPECT_FALSE(rec.heard[0].all) << "only the references' area is redrawn";
    EXPECT_TRUE(covers(rec.heard[0].area, QRectF(10, 10, 1, 3)));
    EXPECT_TRUE(covers(rec.heard[0].area, QRectF(50, 50, 1, 3)));
    EXPECT_FALSE(covers(rec.heard[0].area, QRectF(100, 0, 1, 1))) << "other figures untouched";

    // A reference that now names another block follows that block's edits.
    Block *other = doc.Blocks().Add(QStringLiteral("Other"));
    LineFigure *bar = addBlockLine(*other, {0, 0}, {0, 1});
    // direct now draws Other's upright line from 0,0 to 0,1, placed at 10,10.
    direct->setBlockName(QStringLiteral("Other"));
    EXPECT_EQ(doc.FigureAt({10, 10.5}, 0.05), direct);
    // bar shifts 5 in x, so direct's line now stands at x 15.
    bar->Move({0, 0}, {5, 0});
    EXPECT_EQ(doc.FigureAt({15, 10.5}, 0.05), direct);
    // A second rise of 3 puts Inner's edge at y 6, shown through Outer at y 56.
    edge->Move({0, 0}, {0, 3});
    EXPECT_EQ(doc.FigureAt({50.5, 56}, 0.05), viaOuter);
    EXPECT_EQ(doc.FigureAt({15, 10.5}, 0.05), direct) << "no longer moved by Inner";

    // Moving a block's base point moves its references.
    other->setBasePoint({5, 0});
    EXPECT_EQ(doc.FigureAt({10, 10.5}, 0.05), direct);
    // Deleting a block leaves its references as points.
    EXPECT_TRUE(doc.Blocks().Delete(QStringLiteral("Outer")));
    EXPECT_EQ(doc.FigureAt({50.5, 56}, 0.05), nullptr);
    EXPECT_EQ(doc.FigureAt({50, 50}, 0.05), viaOuter);
}
