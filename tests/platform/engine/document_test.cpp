// Documents: draw order, lookups, picking, layers, blocks, selections, the modified
// flag, purge and copies between documents.
#include "enginetestutil.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numeric>

using namespace engine;
using namespace enginetest;

namespace {

// Builds a rectangle whose insertion point is the top-left of r, with r's width and height, and
// hands ownership to the document. It returns the pointer that AddFigure gives back, cast to
// RectFigure. The layer is only a name: the extents test gives a figure the layer "PAPER" before
// that layer exists in the table.
RectFigure *addRect(Document &doc, QRectF r, const QString &layer = QStringLiteral("0"))
{
    auto f = CreateFigure(ObjectKind::Rect);
    auto *rect = figure_cast<RectFigure>(f.get());
    rect->setInsertionPoint(r.topLeft());
    rect->setWidth(r.width());
    rect->setHeight(r.height());
    rect->setLayerName(layer);
    return figure_cast<RectFigure>(doc.AddFigure(std::move(f)));
}

// Collects labels in the document's draw order, so a test can compare the whole order as one list.
// A figure with no label gives an empty string, as the explode test expects for the nested
// reference.
QStringList labels(const Document &doc)
{
    QStringList out;
    for (const auto &f : doc.Figures())
        out << f->Label();
    return out;
}

} // namespace

TEST(DocumentDrawOrder, AddInsertAndMovesKeepTheOrderCallersRelyOn)
{
    // AddFigure appends, so after the loop the order is a, b, c, d. The pointers are taken up
    // front because item(i) changes meaning with each move.
    Document doc;
    for (const char *name : {"a", "b", "c", "d"})
        addRect(doc, {0, 0, 1, 1})->setLabel(QString::fromLatin1(name));
    EXPECT_EQ(doc.Figures().last()->Label(), QStringLiteral("d"));
    Figure *a = doc.Figures().item(0), *c = doc.Figures().item(2), *d = doc.Figures().item(3);
    // MoveToFront sends a figure to the end of the list (drawn last), and MoveToBack sends it to
    // index 0: a,b,c,d becomes b,c,d,a, then d,b,c,a.
    doc.Figures().MoveToFront(a);
    EXPECT_EQ(labels(doc), QStringList({"b", "c", "d", "a"}));
    doc.Figures().MoveToBack(d);
    EXPECT_EQ(labels(doc), QStringList({"d", "b", "c", "a"}));
    // With true, d goes right after c: d,b,c,a becomes b,c,d,a. With false on the next line, a
    // goes before the figure at index 0, which restores a,b,c,d.
    doc.Figures().MoveEntityInDrawOrder(d, c, true);
    EXPECT_EQ(labels(doc), QStringList({"b", "c", "d", "a"}));
    doc.Figures().MoveEntityInDrawOrder(a, doc.Figures().item(0), false);
    EXPECT_EQ(labels(doc), QStringList({"a", "b", "c", "d"}));
    auto front = CreateFigure(ObjectKind::Line);
    front->setLabel(QStringLiteral("first"));
    // Inserting at 0 shifts every other figure up by one, so c moves from index 2 to 3. Both the
    // pointer lookup and the handle lookup must follow that shift.
    doc.Figures().Insert(0, std::move(front));
    EXPECT_EQ(doc.Figures().indexOf(c), 3);
    EXPECT_EQ(doc.Figures().indexOfHandle(c->handle()), 3);
    EXPECT_EQ(doc.FindFromHandle(c->handle()), c);
    EXPECT_TRUE(doc.Figures().RemoveAt(0));
    EXPECT_EQ(doc.FindFromHandle(QStringLiteral("nope")), nullptr);
    // An unknown handle gives nullptr, and a null figure makes MoveToBack return false rather than
    // act.
    EXPECT_FALSE(doc.Figures().MoveToBack(nullptr));
}

TEST(DocumentPicking, TopmostDrawnFigureWinsAndTheIndexFollowsChanges)
{
    Document doc;
    // back covers 0..10 and front covers 2..4. Both are solid, so an interior point hits them.
    // front is added later, so it is drawn on top.
    RectFigure *back = addRect(doc, {0, 0, 10, 10});
    back->setFillMode(FillModes::Solid);
    RectFigure *front = addRect(doc, {2, 2, 2, 2});
    front->setFillMode(FillModes::Solid);
    EXPECT_EQ(doc.FigureAt({3, 3}, 0.01), front);
    // (8,8) lies inside back only, and (50,50) lies inside neither.
    EXPECT_EQ(doc.FigureAt({8, 8}, 0.01), back);
    EXPECT_EQ(doc.FigureAt({50, 50}, 0.01), nullptr);
    // Once front is sent to the back, back is drawn above it and wins at (3,3).
    doc.Figures().MoveToBack(front);
    EXPECT_EQ(doc.FigureAt({3, 3}, 0.01), back);
    // A hidden figure is passed over, so the figure beneath it is picked even though it is drawn
    // earlier.
    back->setHighLight(DisplayState::Hidden);
    EXPECT_EQ(doc.FigureAt({3, 3}, 0.01), front);
    // Moving updates the spatial index.
    front->Move({0, 0}, {100, 100});
    EXPECT_EQ(doc.FigureAt({3, 3}, 0.01), nullptr);
    EXPECT_EQ(doc.FigureAt({103, 103}, 0.01), front);
    // Frozen layers are not picked; locked ones only when asked to skip them.
    doc.Layers().Add(QStringLiteral("Walls"));
    // The layer was added as "Walls", the figure names it "WALLS" and the lookup uses "walls", so
    // all three must match ignoring case.
    front->setLayerName(QStringLiteral("WALLS"));
    doc.Layers().FindName(QStringLiteral("walls"))->setLocked(true);
    EXPECT_EQ(doc.FigureAt({103, 103}, 0.01), front);
    // The third argument asks to skip figures on locked layers. Without it a locked figure is
    // still picked, as the line above shows.
    EXPECT_EQ(doc.FigureAt({103, 103}, 0.01, true), nullptr);
    doc.Layers().FindName(QStringLiteral("walls"))->setFrozen(true);
    EXPECT_EQ(doc.FigureAt({103, 103}, 0.01), nullptr);
    // An unfilled rectangle is hit on its outline only; a rotated one by its turned outline.
    RectFigure *outline = addRect(doc, {200, 200, 10, 10});
    EXPECT_EQ(doc.FigureAt({205, 205}, 0.1), nullptr);
    EXPECT_EQ(doc.FigureAt({205, 200.05}, 0.1), outline);
    // After a turn of 45 degrees the edge no longer passes within 0.1 of that point, so picking
    // must test the turned outline rather than the unturned box.
    outline->setRotation(M_PI / 4);
    EXPECT_EQ(doc.FigureAt({205, 200.05}, 0.1), nullptr);
    // Deleted figures leave the index.
    doc.DeleteFigure(outline);
    EXPECT_EQ(doc.FigureAt({200, 200}, 0.1), nullptr);
}

TEST(DocumentExtents, CoverDrawnFiguresOnThawedLayers)
{
    // An empty document has no extents, so the result is an invalid rectangle rather than an empty
    // one at the origin.
    Document doc;
    EXPECT_FALSE(doc.Extents().isValid());
    addRect(doc, {0, 0, 2, 2});
    addRect(doc, {-5, 1, 1, 1}, QStringLiteral("PAPER"));
    doc.Layers().Add(QStringLiteral("PAPER"));
    // The union of 0..2 by 0..2 and -5..-4 by 1..2 spans x from -5 to 2 and y from 0 to 2, which
    // gives QRectF(-5, 0, 7, 2).
    EXPECT_EQ(doc.Extents(), QRectF(-5, 0, 7, 2));
    doc.Layers().FindName(QStringLiteral("paper"))->setFrozen(true);
    // Freezing the layer, found here as "paper", drops the second rectangle, leaving only the
    // first.
    EXPECT_EQ(doc.Extents(), QRectF(0, 0, 2, 2));
}

TEST(DocumentTables, NamesAreFoundIgnoringCaseAndReservedEntriesStay)
{
    Document doc;
    // Layer "0" exists in a new document and is reserved: Remove refuses it below, while an
    // ordinary layer is removed.
    EXPECT_TRUE(doc.Layers().FindName(QStringLiteral("0")));
    bool created = true;
    Layer *paper = doc.Layers().Add(QStringLiteral("PAPER"));
    // Adding a name that differs only in case returns the existing entry and reports through
    // created that nothing new was made. created starts true so the test can see it set to false.
    EXPECT_EQ(doc.Layers().Add(QStringLiteral("Paper"), &created), paper);
    EXPECT_FALSE(created);
    EXPECT_FALSE(paper->Frozen());
    EXPECT_FALSE(doc.Layers().Remove(QStringLiteral("0")));
    EXPECT_TRUE(doc.Layers().Remove(QStringLiteral("paper")));

    EXPECT_TRUE(doc.TextStyles().FindName(QStringLiteral("STANDARD")));
    EXPECT_TRUE(doc.DimStyles().FindName(QStringLiteral("Standard")));
    // The reserved text style sits at index 0, and adding "Standard" in any case hands back that
    // entry. It cannot be removed either.
    EXPECT_EQ(doc.TextStyles().Add(QStringLiteral("Standard")), doc.TextStyles().item(0));
    EXPECT_FALSE(doc.TextStyles().Remove(QStringLiteral("standard")));

    ASSERT_EQ(doc.Blocks().count(), BlockTable::ReservedCount);
    Block *b = doc.Blocks().Add(QStringLiteral("Outlet"), {1, 2});
    // The first added block is expected at position 2. A missing name gives 0, so a caller must
    // test for 0.
    EXPECT_EQ(doc.Blocks().FindNamePosition(QStringLiteral("OUTLET")), 2);
    EXPECT_EQ(doc.Blocks().FindNamePosition(QStringLiteral("missing")), 0);
    EXPECT_EQ(doc.Blocks().last(), b);
    // Rename finds the old name ignoring case. Afterwards the old name is no longer found and the
    // new one is found in any case.
    EXPECT_TRUE(doc.Blocks().Rename(QStringLiteral("outlet"), QStringLiteral("Switch")));
    EXPECT_EQ(doc.Blocks().FindName(QStringLiteral("SWITCH")), b);
    EXPECT_EQ(doc.Blocks().FindName(QStringLiteral("Switch")), b);
    EXPECT_EQ(doc.Blocks().FindName(QStringLiteral("Outlet")), nullptr) << "the old name is gone";
    // Renaming to a variant differing only in case is allowed, and it stores the new spelling, as
    // item(2)->name() shows.
    EXPECT_TRUE(doc.Blocks().Rename(QStringLiteral("Switch"), QStringLiteral("SWITCH")));
    EXPECT_EQ(doc.Blocks().FindName(QStringLiteral("Switch")), b) << "a change of case only";
    EXPECT_EQ(doc.Blocks().item(2)->name(), QStringLiteral("SWITCH"));
    // The reserved block at index 0 cannot be deleted, while a user block can, by a name in any
    // case.
    EXPECT_FALSE(doc.Blocks().Delete(doc.Blocks().item(0)->name()));
    EXPECT_TRUE(doc.Blocks().Delete(QStringLiteral("switch")));

    // New() puts every table back to its reserved entries and clears the modified flag.
    doc.New();
    EXPECT_EQ(doc.Layers().count(), 1);
    EXPECT_EQ(doc.Blocks().count(), BlockTable::ReservedCount);
    EXPECT_EQ(doc.TextStyles().count(), 1);
    EXPECT_FALSE(doc.modified());
}

TEST(DocumentBlocks, KeepOnlyLayerAndBoundingBox)
{
    Document doc;
    Block *b = doc.Blocks().Add(QStringLiteral("Sym"));
    for (const char *layer : {"PROPERTIES", "0", "properties"}) {
        // Each circle has radius 1 and no centre set, so the block's bounding box (-1,-1,2,2)
        // places every circle at the origin.
        auto f = CreateFigure(ObjectKind::Circle);
        figure_cast<CircleFigure>(f.get())->setRadius(1);
        f->setLayerName(QString::fromLatin1(layer));
        b->Figures().Add(std::move(f));
    }
    EXPECT_EQ(b->GetBoundingBox(), QRectF(-1, -1, 2, 2));
    // The layer match ignores case, so "PROPERTIES" and "properties" stay while the circle on "0"
    // goes: 3 figures become 2.
    b->KeepOnlyLayer(QStringLiteral("Properties"));
    EXPECT_EQ(b->Figures().count(), 2);
}

TEST(DocumentSelections, FiltersCrossingWindowsAndFigureRemoval)
{
    Document doc;
    doc.Layers().Add(QStringLiteral("WALLS"));
    // This layer is frozen, so the figure on it is left out of crossing selection below.
    doc.Layers().Add(QStringLiteral("HIGHLIGHT"))->setFrozen(true);
    RectFigure *wall = addRect(doc, {0, 0, 1, 1}, QStringLiteral("WALLS"));
    auto poly = CreateFigure(ObjectKind::Polyline);
    figure_cast<PolylineFigure>(poly.get())->setVertexList(QPolygonF{QPointF(5, 5), QPointF(6, 6)});
    poly->setLayerName(QStringLiteral("walls"));
    Figure *wallPoly = doc.AddFigure(std::move(poly));
    auto text = CreateFigure(ObjectKind::Text);
    figure_cast<TextFigure>(text.get())->setTextString(QStringLiteral("Hi"));
    Figure *label = doc.AddFigure(std::move(text));
    RectFigure *frozen = addRect(doc, {0, 0, 1, 1}, QStringLiteral("HIGHLIGHT"));

    // A filter holds layer names and type names, both matched ignoring case. Here the wall
    // rectangle fails the type test, so only the polyline remains.
    Selection *s = doc.Selections().Add(QStringLiteral("temp"),
                                        SelectionFilter{{QStringLiteral("WALLS")}, {"vdpolyline"}});
    ASSERT_EQ(s->count(), 1);
    EXPECT_EQ(s->item(0), wallPoly);
    // An empty type list puts no limit on type, so both figures on WALLS match.
    s = doc.Selections().Add(QStringLiteral("FILTER1"), SelectionFilter{{"Walls"}, {}});
    EXPECT_EQ(s->count(), 2);
    // An empty layer list puts no limit on layer. Only the text has type VDTEXT.
    s = doc.Selections().Add(QStringLiteral("texts"), SelectionFilter{{}, {"VDTEXT"}});
    EXPECT_EQ(s->count(), 1);
    EXPECT_EQ(s->first(), label);

    Selection *c = doc.Selections().Add(QStringLiteral("temp_print"));
    // A crossing window picks figures that overlap it as well as those inside it: the wall (0..1)
    // and the polyline (5..6) both reach into 0.5..5.5. The rectangle on the frozen layer overlaps
    // too but is left out.
    c->SelectCrossing(QRectF(QPointF(0.5, 0.5), QPointF(5.5, 5.5)));
    EXPECT_TRUE(c->contains(wall));
    EXPECT_TRUE(c->contains(wallPoly));
    EXPECT_FALSE(c->contains(frozen));
    EXPECT_FALSE(c->AddItem(wall)); // no duplicates
    // The union of the wall (0..1) and the polyline box (5..6) is (0,0,6,6).
    EXPECT_EQ(c->GetBoundingBox(), QRectF(0, 0, 6, 6));

    // A deleted figure leaves every selection; an emptied selection keeps its name.
    doc.DeleteFigure(wallPoly);
    EXPECT_FALSE(c->contains(wallPoly));
    EXPECT_EQ(doc.Selections().FindName(QStringLiteral("filter1"))->count(), 1);
    c->RemoveAll();
    EXPECT_EQ(c->count(), 0);
    // Selections are also found by name ignoring case.
    EXPECT_TRUE(doc.Selections().Remove(QStringLiteral("TEMP_PRINT")));
    EXPECT_EQ(doc.Selections().FindName(QStringLiteral("temp_print")), nullptr);
    // Three figures remain: wall, label and the frozen one. A count of 3 means SelectAll takes the
    // figure on the frozen layer as well, unlike the crossing window.
    doc.Selections().Add(QStringLiteral("0"))->SelectAll();
    EXPECT_EQ(doc.Selections().FindName(QStringLiteral("0"))->count(), 3);
    // Figures outlive removed selections, and selections outlive deleted figures.
    for (int i = 0; i < 100; ++i)
        doc.Selections().Add(QStringLiteral("temp_%1").arg(i))->AddItem(label);
    // Removing a selection leaves its figures in the document.
    EXPECT_TRUE(doc.Selections().Remove(QStringLiteral("temp_7")));
    doc.DeleteFigure(label);
    for (int i = 0; i < doc.Selections().count(); ++i)
        EXPECT_FALSE(doc.Selections().item(i)->contains(label));
    // Only the wall and the frozen rectangle remain in "0" once the label is deleted.
    EXPECT_EQ(doc.Selections().FindName(QStringLiteral("0"))->count(), 2);
}

// Members leave a selection one at a time or by the thousand (a deletion); the rest keep their
// order, and one that comes back goes to the end, once.
TEST(DocumentSelections, KeepTheirOrderWhenMembersLeaveAndComeBack)
{
    struct Case
    {
        // Printed through SCOPED_TRACE, so a failure shows which case it came from.
        const char *what;
        // Indices from 0 to 39 into the figures built for each case.
        std::vector<int> leaving;
    };
    std::vector<int> most;
    // Keeps each index with i % 4 != 1, so 30 of the 40 leave in the "more than a few" case.
    for (int i = 0; i < 40; ++i)
        if (i % 4 != 1)
            most.push_back(i);
    const std::vector<Case> cases = {
        {"one from the front", {0}},
        {"a few", {39, 3, 17}},
        {"more than a few", most},
        {"all",
         [] {
             std::vector<int> all(40);
             std::iota(all.begin(), all.end(), 0);
             return all;
         }()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds a new document, so deletions from one case cannot carry into the next.
        Document doc;
        std::vector<Figure *> figures;
        for (int i = 0; i < 40; ++i)
            figures.push_back(addRect(doc, {double(i), 0, 1, 1}));
        Selection *sel = doc.Selections().Add(QStringLiteral("0"));
        Selection *other = doc.Selections().Add(QStringLiteral("other"));
        // "other" holds the same figures in reverse, so the checks show that each selection keeps
        // its own order after removals.
        for (int i = 39; i >= 0; --i) // another order in another selection
            other->AddItem(figures[size_t(i)]);
        for (Figure *f : figures)
            sel->AddItem(f);
        std::vector<Figure *> gone, expected, expectedOther;
        for (int i : c.leaving)
            gone.push_back(figures[size_t(i)]);
        for (Figure *f : figures)
            if (std::find(gone.begin(), gone.end(), f) == gone.end())
                expected.push_back(f);
        // The survivors of "other" are those of sel in reverse.
        expectedOther.assign(expected.rbegin(), expected.rend());
        // Half leave the selection by hand, the rest with the drawing.
        std::vector<Figure *> deleted;
        // Even positions in gone leave both selections through RemoveItem, and odd positions are
        // deleted together afterwards. For {39, 3, 17}, 39 and 17 leave by hand and 3 is deleted.
        for (size_t k = 0; k < gone.size(); ++k) {
            if (k % 2) {
                deleted.push_back(gone[k]);
            } else {
                EXPECT_TRUE(sel->RemoveItem(gone[k]));
                EXPECT_TRUE(other->RemoveItem(gone[k]));
                // RemoveItem reports false for a figure the selection no longer holds.
                EXPECT_FALSE(sel->RemoveItem(gone[k])) << "not twice";
            }
        }
        // One call deletes several figures, and each selection must drop all of them while keeping
        // the survivors in order.
        doc.DeleteFigures(deleted);
        ASSERT_EQ(sel->count(), int(expected.size()));
        for (int i = 0; i < sel->count(); ++i) {
            EXPECT_EQ(sel->item(i), expected[size_t(i)]);
            EXPECT_EQ(other->item(i), expectedOther[size_t(i)]);
        }
        EXPECT_EQ(sel->first(), expected.empty() ? nullptr : expected.front());
        EXPECT_EQ(sel->last(), expected.empty() ? nullptr : expected.back());
        // An index equal to count is out of range and gives nullptr. In the "all" case first and
        // last also give nullptr.
        EXPECT_EQ(sel->item(sel->count()), nullptr);
        // One that left by hand comes back at the end, and only once.
        Figure *back = gone.front();
        EXPECT_TRUE(sel->AddItem(back));
        EXPECT_FALSE(sel->AddItem(back));
        EXPECT_EQ(sel->count(), int(expected.size()) + 1);
        EXPECT_EQ(sel->last(), back);
        EXPECT_TRUE(sel->contains(back));
        // The figures the selection holds are those it names: a turn reaches each once.
        sel->Move({0, 0}, {0, 10});
        EXPECT_EQ(back->GetBoundingBox().top(), 10);
        for (Figure *f : expected)
            EXPECT_EQ(f->GetBoundingBox().top(), 10);
        sel->RemoveAll();
        EXPECT_EQ(sel->count(), 0);
        EXPECT_EQ(sel->first(), nullptr);
    }
}

TEST(DocumentModified, SetByEveryRealChangeAndByNoDisplayChange)
{
    QTemporaryDir dir;
    const QString picture = writePicture(dir, QStringLiteral("p.png"), 4, 4);
    struct Case
    {
        const char *name;
        // Runs on a document set up by the loop below.
        std::function<void(Document &)> change;
        // Whether the change must set the modified flag.
        bool sets;
    };
    // Setup order is line, polyline, rect, so index 0 is the line, which carries the KEY property,
    // and index 2 is the rectangle.
    auto first = [](Document &d) { return d.Figures().item(0); };
    auto rect = [&](Document &d) { return figure_cast<RectFigure>(d.Figures().item(2)); };
    const Case cases[] = {
        {"add figure", [](Document &d) { d.AddFigure(CreateFigure(ObjectKind::Line)); }, true},
        {"delete figure", [&](Document &d) { d.DeleteFigure(first(d)); }, true},
        {"move to back", [&](Document &d) { d.Figures().MoveToBack(rect(d)); }, true},
        {"Label", [&](Document &d) { first(d)->setLabel(QStringLiteral("x")); }, true},
        {"url by name", [&](Document &d) { first(d)->SetMember("URL", QStringLiteral("u")); },
         true},
        {"width", [&](Document &d) { rect(d)->setWidth(9); }, true},
        {"rotate", [&](Document &d) { rect(d)->Rotate(1, {}); }, true},
        {"pen colour", [&](Document &d) { rect(d)->setPenColor(FigureColor::fromIndex(3)); }, true},
        {"xproperty add", [&](Document &d) { first(d)->XProperties().Add("A", 1000, "v"); }, true},
        {"xproperty write",
         [&](Document &d) { first(d)->XProperties().FindName("KEY")->setValue(5); }, true},
        {"xproperty remove", [&](Document &d) { first(d)->XProperties().RemoveAll(); }, true},
        {"vertex",
         [&](Document &d) { figure_cast<PolylineFigure>(d.Figures().item(1))->SetBulge(0, 1); },
         true},
        {"layer add", [](Document &d) { d.Layers().Add(QStringLiteral("NEW")); }, true},
        {"layer colour",
         [](Document &d) { d.Layers().item(0)->setPenColor(FigureColor::fromIndex(1)); }, true},
        {"text style", [](Document &d) { d.TextStyles().Add(QStringLiteral("T")); }, true},
        {"style font", [](Document &d) { d.TextStyles().item(0)->setFontName("Liberation Mono"); },
         true},
        {"dim style height", [](Document &d) { d.DimStyles().item(0)->setTextHeight(1); }, true},
        {"block add", [](Document &d) { d.Blocks().Add(QStringLiteral("B")); }, true},
        {"image", [&](Document &d) { d.Images().Load(picture, nullptr); }, true},
        {"purge",
         [](Document &d) {
             // The flag is cleared after the style is added, so only the purge can set it again.
             d.TextStyles().Add("unused");
             d.setModified(false);
             d.Purge("TEXTSTYLES");
         },
         true},
        // Display only.
        {"highlight", [&](Document &d) { rect(d)->setHighLight(DisplayState::Selected); }, false},
        {"show grips", [&](Document &d) { rect(d)->setShowGrips(true); }, false},
        {"hide", [&](Document &d) { rect(d)->SetMember("HighLight", 2); }, false},
        {"selection", [&](Document &d) { d.Selections().Add("0")->AddItem(rect(d)); }, false},
        {"selection display",
         [&](Document &d) {
             auto *s = d.Selections().Add("0");
             s->SelectAll();
             s->SetHighLight(1);
             s->SetShowGrips(true);
         },
         false},
        {"layer frozen", [](Document &d) { d.Layers().item(0)->setFrozen(true); }, false},
        {"layer locked", [](Document &d) { d.Layers().item(0)->setLocked(true); }, false},
        {"palette", [](Document &d) { d.palette().setRgb(254, 1, 2, 3); }, false},
        {"defaults", [](Document &d) { d.defaults().penStyle = 2; }, false},
        {"queries",
         [](Document &d) {
             // Queries only read, so none of them may mark the document changed.
             d.Extents();
             d.FigureAt({0, 0}, 1);
             d.FiguresIn({0, 0, 5, 5});
         },
         false},
        {"same value",
         [&](Document &d) {
             // Writing a value equal to the current one must leave the flag clear.
             rect(d)->setWidth(rect(d)->width());
             first(d)->setLabel(first(d)->Label());
         },
         false},
        {"update", [&](Document &d) { rect(d)->Update(); }, false},
        {"copy",
         [&](Document &d) {
             // The copy is never added to the document, so changing it must not touch the
             // document's flag.
             auto c = rect(d)->Copy();
             c->setLabel("elsewhere");
         },
         false},
    };
    for (const Case &c : cases) {
        Document doc;
        Figure *f = doc.AddFigure(CreateFigure(ObjectKind::Line));
        // This property lets the "xproperty write" case find KEY on the line.
        f->XProperties().Add(QStringLiteral("KEY"), 1071, 1);
        auto poly = CreateFigure(ObjectKind::Polyline);
        figure_cast<PolylineFigure>(poly.get())
            ->setVertexList(QPolygonF{QPointF(0, 0), QPointF(1, 1)});
        doc.AddFigure(std::move(poly));
        addRect(doc, {0, 0, 2, 2});
        // Building the setup sets the flag, so it is cleared here and only the case's change can
        // set it again.
        doc.setModified(false);
        c.change(doc);
        EXPECT_EQ(doc.modified(), c.sets) << c.name;
    }
}

TEST(DocumentPurge, RemovesOnlyUnusedEntries)
{
    QTemporaryDir dir;
    Document doc;
    // "Used" is named by a text in another case, "ByDim" only through a dimension style, and
    // "Unused" by nothing.
    doc.TextStyles().Add(QStringLiteral("Used"));
    doc.TextStyles().Add(QStringLiteral("ByDim"));
    doc.TextStyles().Add(QStringLiteral("Unused"));
    doc.DimStyles().Add(QStringLiteral("DimUsed"))->setTextStyleName(QStringLiteral("ByDim"));
    doc.DimStyles().Add(QStringLiteral("DimUnused"));
    doc.Blocks().Add(QStringLiteral("Outer"));
    doc.Blocks().Add(QStringLiteral("Nested"));
    doc.Blocks().Add(QStringLiteral("Orphan"));
    doc.Blocks().Add(QStringLiteral("OrphanChild"));
    // Puts a reference to the block "name" inside the block "block", so purge has to follow
    // references between blocks.
    auto nestIn = [&](const QString &block, const QString &name) {
        auto f = CreateFigure(ObjectKind::Insert);
        figure_cast<InsertFigure>(f.get())->setBlockName(name);
        doc.Blocks().FindName(block)->Figures().Add(std::move(f));
    };
    // Outer is referenced from the drawing and Nested only from Outer. Orphan is referenced by
    // nothing, and OrphanChild only from Orphan.
    nestIn(QStringLiteral("Outer"), QStringLiteral("nested"));
    nestIn(QStringLiteral("Orphan"), QStringLiteral("OrphanChild"));
    auto ref = CreateFigure(ObjectKind::Insert);
    figure_cast<InsertFigure>(ref.get())->setBlockName(QStringLiteral("OUTER"));
    doc.AddFigure(std::move(ref));
    auto text = CreateFigure(ObjectKind::Text);
    figure_cast<TextFigure>(text.get())->setStyleName(QStringLiteral("used"));
    doc.AddFigure(std::move(text));
    auto dim = CreateFigure(ObjectKind::Dimension);
    figure_cast<DimensionFigure>(dim.get())->setStyleName(QStringLiteral("DimUsed"));
    doc.AddFigure(std::move(dim));
    auto img = CreateFigure(ObjectKind::Image);
    Figure *image = doc.AddFigure(std::move(img));
    // a.png is used by an image figure, while b.png below is only loaded into the image table.
    ASSERT_TRUE(
        figure_cast<ImageFigure>(image)->setImageFileName(writePicture(dir, "a.png", 2, 2)).ok());
    doc.Images().Load(writePicture(dir, "b.png", 2, 2), nullptr);
    doc.Layers().Add(QStringLiteral("EMPTY"));

    doc.setModified(false);
    // Only "Unused" goes: "used" in the text matches "Used" ignoring case, "ByDim" is kept because
    // a dimension style names it, and the standard style is reserved. The removal also sets the
    // modified flag.
    EXPECT_EQ(doc.Purge(QStringLiteral("TEXTSTYLES")), 1);
    EXPECT_TRUE(doc.modified());
    EXPECT_EQ(doc.TextStyles().FindName(QStringLiteral("Unused")), nullptr);
    EXPECT_TRUE(doc.TextStyles().FindName(QStringLiteral("ByDim")));
    EXPECT_TRUE(doc.TextStyles().FindName(QStringLiteral("STANDARD")));
    EXPECT_EQ(doc.Purge(QStringLiteral("DIMSTYLES")), 1); // "Standard" always stays
    EXPECT_EQ(doc.DimStyles().FindName(QStringLiteral("DimUnused")), nullptr);
    // The table name is matched ignoring case. Orphan and OrphanChild go, which gives 2: a block
    // referenced only from an unused block counts as unused. Outer and Nested stay, leaving
    // ReservedCount + 2.
    EXPECT_EQ(doc.Purge(QStringLiteral("blocks")), 2);
    EXPECT_TRUE(doc.Blocks().FindName(QStringLiteral("Nested")));
    EXPECT_EQ(doc.Blocks().FindName(QStringLiteral("OrphanChild")), nullptr);
    EXPECT_EQ(doc.Blocks().count(), BlockTable::ReservedCount + 2);
    // b.png is unreferenced and removed, while a.png stays.
    EXPECT_EQ(doc.Purge(QStringLiteral("IMAGES")), 1);
    EXPECT_EQ(doc.Images().count(), 1);
    // By now the other tables hold nothing unused, so ALL removes only the empty layer, and a
    // second run finds nothing. Layer "0" survives both.
    EXPECT_EQ(doc.Purge(QStringLiteral("ALL")), 1); // layer "EMPTY"
    EXPECT_EQ(doc.Purge(QStringLiteral("ALL")), 0);
    EXPECT_TRUE(doc.Layers().FindName(QStringLiteral("0")));
}

TEST(DocumentMerge, CopiesCarryBlocksStylesLayersAndPictures)
{
    QTemporaryDir dir;
    const QString picture = writePicture(dir, QStringLiteral("bg.png"), 8, 6);
    auto source = makeRichDocument(picture);
    // The picture file is gone before copying, so the image must come from the source document
    // itself.
    QFile::remove(picture); // the copy must not need the file
    Document target;
    // The target already holds a style that differs from the source's "Notes" only in case, with
    // its own font.
    target.TextStyles().Add(QStringLiteral("NOTES"))->setFontName(QStringLiteral("Kept"));
    std::vector<Figure *> copies;
    for (const auto &f : source->Figures())
        copies.push_back(target.CopyFigureFrom(*f));
    ASSERT_EQ(target.Figures().count(), source->Figures().count());
    for (size_t i = 0; i < copies.size(); ++i) {
        const Figure *from = source->Figures().item(int(i));
        EXPECT_EQ(copies[i]->Label(), from->Label());
        EXPECT_EQ(copies[i]->url(), from->url());
        EXPECT_EQ(copies[i]->ToolTip(), from->ToolTip());
        EXPECT_EQ(copies[i]->XProperties().count(), from->XProperties().count());
        // Every copy gets a handle of its own in the target.
        EXPECT_FALSE(copies[i]->handle().isEmpty());
    }
    // The existing style of that name (ignoring case) is kept, not doubled.
    EXPECT_EQ(target.TextStyles().FindName(QStringLiteral("Notes"))->FontName(),
              QStringLiteral("Kept"));
    // The standard style and NOTES make 2, so copying added no further text style.
    EXPECT_EQ(target.TextStyles().count(), 2);
    EXPECT_TRUE(target.DimStyles().FindName(QStringLiteral("DimStyle_1")));
    EXPECT_TRUE(target.Layers().FindName(QStringLiteral("WALLS"))->Locked());
    const Block *block = target.Blocks().FindName(QStringLiteral("Outlet"));
    ASSERT_TRUE(block);
    EXPECT_EQ(block->Figures().count(), 1);
    EXPECT_EQ(block->BasePoint(), QPointF(0.5, 0.5));
    auto def = target.Images().FindName(picture);
    ASSERT_TRUE(def);
    // The image definition is found under the original path and keeps the picture's 8 pixel width,
    // though that file no longer exists.
    EXPECT_EQ(def->pixelWidth(), 8);

    // And they survive a save of the target.
    const QString path = dir.filePath(QStringLiteral("t.vdf"));
    // Saving and reopening shows that the copied image and block were stored in the target, not
    // left pointing at the source.
    ASSERT_TRUE(target.Save(path).ok());
    Document back;
    ASSERT_TRUE(back.Open(path).ok());
    EXPECT_TRUE(back.Images().FindName(picture));
    EXPECT_TRUE(back.Blocks().FindName(QStringLiteral("outlet")));
}

TEST(DocumentMerge, LoadFileAsBlockBringsNestedBlocksAndKeepsLayers)
{
    QTemporaryDir dir;
    auto source = makeRichDocument(writePicture(dir, QStringLiteral("x.png"), 3, 3));
    const QString path = dir.filePath(QStringLiteral("Duplex Outlet_lib.vdf"));
    ASSERT_TRUE(source->Save(path, 307).ok());
    Document doc;
    Block *block = nullptr;
    // The block takes the file's base name without extension, and the file's figures become the
    // block's figures.
    ASSERT_TRUE(doc.LoadFileAsBlock(path, &block).ok());
    ASSERT_TRUE(block);
    EXPECT_EQ(block->name(), QStringLiteral("Duplex Outlet_lib"));
    EXPECT_EQ(block->Figures().count(), source->Figures().count());
    // Figures inside the loaded block keep their own layer names.
    EXPECT_EQ(block->Figures().item(0)->LayerName(), QStringLiteral("WALLS"));
    EXPECT_TRUE(doc.Blocks().FindName(QStringLiteral("Outlet")));
    EXPECT_TRUE(doc.TextStyles().FindName(QStringLiteral("Notes")));
    EXPECT_EQ(doc.Images().count(), 1);
    // A missing file gives a failed status. The output block pointer is optional here.
    EXPECT_FALSE(doc.LoadFileAsBlock(dir.filePath(QStringLiteral("missing.vdf"))).ok());
}

TEST(DocumentExplode, InsertBecomesTheBlockFiguresAtTheEnd)
{
    Document doc;
    // The block's base point is (1,0), so the line from (1,0) to (2,0) runs from 0 to 1 relative
    // to it.
    Block *b = doc.Blocks().Add(QStringLiteral("Sym"), {1, 0});
    auto line = CreateFigure(ObjectKind::Line);
    figure_cast<LineFigure>(line.get())->setStartPoint({1, 0});
    figure_cast<LineFigure>(line.get())->setEndPoint({2, 0});
    // ByBlock colour takes the colour of the reference that places the block, here index 3.
    line->setPenColor(FigureColor::byBlock());
    line->setPenWidth(0.05);
    line->setLabel(QStringLiteral("part"));
    b->Figures().Add(std::move(line));
    auto nested = CreateFigure(ObjectKind::Insert);
    // No block named "Other" exists, so this nested reference cannot itself be exploded.
    figure_cast<InsertFigure>(nested.get())->setBlockName(QStringLiteral("Other"));
    b->Figures().Add(std::move(nested));
    addRect(doc, {0, 0, 1, 1})->setLabel(QStringLiteral("before"));
    auto ref = CreateFigure(ObjectKind::Insert);
    auto *insert = figure_cast<InsertFigure>(ref.get());
    // The lookup by "sym" must match the block "Sym" ignoring case.
    insert->setBlockName(QStringLiteral("sym"));
    insert->setInsertionPoint({10, 10});
    insert->setXscale(2);
    insert->setRotation(M_PI / 2);
    insert->setPenColor(FigureColor::fromIndex(3));
    Figure *placed = doc.AddFigure(std::move(ref));
    // The line relative to the base runs 0..1 along x. The x scale of 2 makes it 0..2, the quarter
    // turn stands it along y, and the insertion point lifts it to (10,10)..(10,12). That gives top
    // 10 and bottom 12.
    EXPECT_NEAR(placed->GetBoundingBox().top(), 10, 1e-9);
    EXPECT_NEAR(placed->GetBoundingBox().bottom(), 12, 1e-9);
    addRect(doc, {0, 0, 1, 1})->setLabel(QStringLiteral("after"));
    const QString oldHandle = placed->handle();

    const auto parts = doc.Explode(placed);
    ASSERT_EQ(parts.size(), 2u);
    // The reference leaves its slot between "before" and "after", and its parts are appended at
    // the end. The nested reference has no label, hence the empty string.
    EXPECT_EQ(labels(doc), QStringList({"before", "after", "part", ""}));
    const auto *l = figure_cast<LineFigure>(parts[0]);
    ASSERT_TRUE(l);
    EXPECT_NEAR(l->StartPoint().x(), 10, 1e-9);
    EXPECT_NEAR(l->StartPoint().y(), 10, 1e-9);
    EXPECT_NEAR(l->EndPoint().y(), 12, 1e-9);
    // The ByBlock colour was resolved to the reference's colour when the figure was exploded.
    EXPECT_EQ(l->PenColor(), FigureColor::fromIndex(3));
    // The part keeps the width the reference drew it with (the renderer's scale of a placement).
    EXPECT_NEAR(l->PenWidth(), 0.05 * std::sqrt(2.0), 1e-12);
    // Parts get new handles, and the old handle no longer finds anything.
    EXPECT_NE(l->handle(), oldHandle);
    EXPECT_EQ(parts[1]->Type(), QStringLiteral("VDINSERT")); // nested stay references
    EXPECT_EQ(doc.FindFromHandle(oldHandle), nullptr);
    // A reference to a missing block is left alone.
    EXPECT_TRUE(doc.Explode(parts[1]).empty());
    EXPECT_EQ(doc.Figures().count(), 4);
}

TEST(DocumentExplode, DimensionsPolylinesAndEllipsesBecomeSimpleFigures)
{
    Document doc;
    auto dim = CreateFigure(ObjectKind::Dimension);
    auto *d = figure_cast<DimensionFigure>(dim.get());
    d->setDefPoint1({0, 0});
    d->setDefPoint2({10, 0});
    d->setLinePosition({5, 2});
    // The distance between the two definition points, 0 to 10.
    EXPECT_DOUBLE_EQ(d->DimLength(), 10);
    Figure *placed = doc.AddFigure(std::move(dim));
    for (Figure *p : doc.Explode(placed)) {
        const QString t = p->Type();
        EXPECT_TRUE(t == "VDLINE" || t == "VDTEXT") << t.toStdString();
        if (auto *text = figure_cast<TextFigure>(p)) {
            // The measured length 10 is written with two decimals.
            EXPECT_EQ(text->TextString(), QStringLiteral("10.00"));
        }
    }
    auto poly = CreateFigure(ObjectKind::Polyline);
    auto *pl = figure_cast<PolylineFigure>(poly.get());
    // A bulge of 1 makes the segment to (2,0) a half circle, whose centre is (1,0) and radius is
    // 1. The next segment has no bulge and becomes a line.
    pl->appendVertex({0, 0}, 1); // a half circle
    pl->appendVertex({2, 0});
    pl->appendVertex({2, 5});
    const auto segs = doc.Explode(doc.AddFigure(std::move(poly)));
    ASSERT_EQ(segs.size(), 2u);
    const auto *arc = figure_cast<ArcFigure>(segs[0]);
    ASSERT_TRUE(arc);
    EXPECT_NEAR(arc->Radius(), 1, 1e-12);
    EXPECT_NEAR(arc->CenterPoint().x(), 1, 1e-12);
    EXPECT_EQ(segs[1]->Type(), QStringLiteral("VDLINE"));
    auto ellipse = CreateFigure(ObjectKind::Ellipse);
    figure_cast<EllipseFigure>(ellipse.get())->setMajorLength(2);
    figure_cast<EllipseFigure>(ellipse.get())->setMinorLength(1);
    // An ellipse becomes one closed polyline of 50 sampled vertices.
    const auto sampled = doc.Explode(doc.AddFigure(std::move(ellipse)));
    ASSERT_EQ(sampled.size(), 1u);
    EXPECT_EQ(figure_cast<PolylineFigure>(sampled[0])->vertexCount(), 50);
    EXPECT_TRUE(figure_cast<PolylineFigure>(sampled[0])->closed());
}

TEST(DocumentDefaultsTest, NewFiguresTakeTheCurrentDefaults)
{
    Document doc;
    doc.defaults().penColor = FigureColor::fromIndex(5);
    doc.defaults().penStyle = 101;
    doc.defaults().fillMode = FillModes::Solid;
    doc.defaults().activeLayer = QStringLiteral("POWER");
    doc.defaults().textHeight = 0.5;
    doc.defaults().horJustify = HorJustify::Center;
    // The document's CreateFigure applies the defaults set above, unlike the free CreateFigure
    // used elsewhere in this file.
    auto rect = doc.CreateFigure(int(engine::ObjectKind::Rect));
    EXPECT_EQ(rect->PenColor(), FigureColor::fromIndex(5));
    EXPECT_EQ(rect->PenStyle(), 101);
    EXPECT_EQ(rect->FillMode(), FillModes::Solid);
    EXPECT_EQ(rect->LayerName(), QStringLiteral("POWER"));
    auto text = doc.CreateFigure(int(engine::ObjectKind::Text));
    EXPECT_EQ(text->GetMember("height").toDouble(), 0.5);
    EXPECT_EQ(text->GetMember("HorJustify").toInt(), HorJustify::Center);
    // Text keeps fill mode 0 even though the default fill mode is Solid.
    EXPECT_EQ(text->FillMode(), 0);
    // The active layer resolves to POWER, the name set in the defaults.
    EXPECT_EQ(doc.ActiveLayer()->name(), QStringLiteral("POWER"));
    // A name that is only a space gives no reference.
    EXPECT_EQ(doc.AddBlockReference(QStringLiteral(" "), {1, 1}), nullptr);
    // No block named "Sym" exists here, yet the reference is made. It is appended last, placed on
    // the active layer and hidden.
    InsertFigure *ref = doc.AddBlockReference(QStringLiteral("Sym"), {1, 2}, 2, 3, 0.5, 2);
    ASSERT_TRUE(ref);
    EXPECT_EQ(doc.Figures().last(), ref);
    EXPECT_EQ(ref->LayerName(), QStringLiteral("POWER"));
    EXPECT_EQ(ref->HighLight(), DisplayState::Hidden);
    EXPECT_EQ(ref->Yscale(), 3);
}

TEST(DocumentDirtyArea, FlatBoxesOfStraightLinesAllCount)
{
    Document doc;
    // Takes whatever area is pending from construction, so only the lines added next count.
    doc.takeDirtyArea(nullptr);
    // Two horizontal lines have boxes of zero height and one vertical line a box of zero width.
    // Each still has to widen the dirty area.
    for (const QLineF &l : {QLineF(0, 0, 10, 0), QLineF(20, 5, 30, 5), QLineF(40, -3, 40, 8)}) {
        auto f = CreateFigure(ObjectKind::Line);
        auto *line = figure_cast<LineFigure>(f.get());
        line->setStartPoint(l.p1());
        line->setEndPoint(l.p2());
        doc.AddFigure(std::move(f));
    }
    bool all = true;
    const QRectF area = doc.takeDirtyArea(&all);
    // The area is partial and covers x from 0 to 40 and y from -3 to 8.
    EXPECT_FALSE(all);
    EXPECT_LE(area.left(), 0.0);
    EXPECT_GE(area.right(), 40.0);
    EXPECT_LE(area.top(), -3.0);
    EXPECT_GE(area.bottom(), 8.0);
}

TEST(DocumentSnap, PointsLandOnTheLatticeOrStayWhenSnapCannotApply)
{
    struct Case
    {
        const char *name;
        SnapSettings snap;
        QPointF in, out;
    };
    const double r30 = M_PI / 6;
    SnapSettings on;
    on.on = true;
    // Spacing 0.5 along x and 0.25 along y.
    on.spacing = {0.5, 0.25};
    SnapSettings turned = on;
    turned.spacing = {1, 1};
    // A lattice of unit spacing, turned 30 degrees about the base (2,3). onLattice lies two steps
    // along its turned x axis.
    turned.angle = r30;
    turned.base = {2, 3};
    SnapSettings zero = on;
    zero.spacing = {0, 1};
    SnapSettings nan = on;
    nan.angle = std::nan("");
    const QPointF onLattice = QPointF(2, 3) + QPointF(std::cos(r30) * 2, std::sin(r30) * 2);
    // With axis spacing, 1.3/0.5 = 2.6 rounds to 3, giving 1.5, and 1.13/0.25 = 4.52 rounds to 5,
    // giving 1.25. On the negative side, -0.2/0.5 = -0.4 rounds to 0, and -0.2/0.25 = -0.8 rounds
    // to -1, giving -0.25. Zero spacing or an angle that is not a number leaves the point
    // unchanged.
    const Case cases[] = {
        {"off", SnapSettings{}, {1.1, 2.2}, {1.1, 2.2}},
        {"axis spacing", on, {1.3, 1.13}, {1.5, 1.25}},
        {"negative side", on, {-0.2, -0.2}, {0, -0.25}},
        {"turned about a base", turned, onLattice + QPointF(0.1, -0.05), onLattice},
        {"zero spacing", zero, {1.3, 1.13}, {1.3, 1.13}},
        {"angle not a number", nan, {1.3, 1.13}, {1.3, 1.13}},
    };
    for (const Case &c : cases) {
        Document doc;
        doc.setSnap(c.snap);
        const QPointF got = doc.SnapPoint(c.in);
        EXPECT_NEAR(got.x(), c.out.x(), 1e-9) << c.name;
        EXPECT_NEAR(got.y(), c.out.y(), 1e-9) << c.name;
        // Neither setting snap nor snapping a point marks the document modified.
        EXPECT_FALSE(doc.modified()) << c.name;
    }
}
