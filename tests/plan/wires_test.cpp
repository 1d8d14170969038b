// Wires: the wire tools, curving a control polyline (legs, bulges, offsets that give the control
// corners back exactly) and the straight wire's finishing.
#include "canvas/figurerecords.h"
#include "circuittestutil.h"
#include "editing/undorestore.h"

#include <QRandomGenerator>
#include <cmath>

using namespace circuittest;

namespace {

// Builds a polyline outside any document, owned by holder, from the given points. It carries the
// label of a kind -12 wire in "Kitchen" and a drawn-figure URL, so the curving code sees a freshly
// drawn wire.
engine::PolylineFigure *Detached(std::unique_ptr<engine::Figure> &holder,
                                 const std::vector<QPointF> &points)
{
    holder = engine::CreateFigure(engine::ObjectKind::Polyline);
    auto *p = engine::figure_cast<engine::PolylineFigure>(holder.get());
    for (const QPointF &pt : points)
        p->appendVertex(pt);
    p->setLabel(plantest::Label(1, 4, -12, 1, QStringLiteral("Wire"), QStringLiteral("Kitchen")));
    p->setUrl(BuildDrawnFigureUrl());
    return p;
}

TEST(WireCommands, TheThreeWireToolsEitherSign)
{
    // Codes 12, 13 and 14 are wire tools with either sign; the neighbours 11 and 15 and the other
    // codes are not.
    for (int code : {12, 13, 14, -12, -13, -14})
        EXPECT_TRUE(IsWireCommand(code)) << code;
    for (int code : {0, 1, 11, 15, 19, 254})
        EXPECT_FALSE(IsWireCommand(code)) << code;
}

TEST(CurvedWire, CornersLegsAndBulges)
{
    struct Case
    {
        const char *what;
        std::vector<QPointF> points;
        std::vector<QPointF> vertices;
        std::vector<double> bulges; // at the first arc point of each corner
        QString url;
    };
    // Traced on "turning left" with a leg of 0.5: the corner (2,0) becomes (1.5,0) and (2,0.5),
    // each 0.5 from it along its segment, with a bulge of 0.5; a right turn gives -0.5. The
    // 0.6-long segments give legs of 0.3, half of each, and a repeated point gives legs of 0. The
    // URL holds two numbers per corner, so a wire of two vertices has none.
    const Case cases[] = {
        {"two vertices", {{0, 0}, {3, 0}}, {{0, 0}, {3, 0}}, {}, ""},
        {"turning left",
         {{0, 0}, {2, 0}, {2, 2}},
         {{0, 0}, {1.5, 0}, {2, 0.5}, {2, 2}},
         {0.5},
         "0.5,0"},
        {"turning right",
         {{0, 0}, {2, 0}, {2, -2}},
         {{0, 0}, {1.5, 0}, {2, -0.5}, {2, -2}},
         {-0.5},
         "0.5,0"},
        {"straight on",
         {{0, 0}, {2, 0}, {4, 0}},
         {{0, 0}, {1.5, 0}, {2.5, 0}, {4, 0}},
         {0},
         "0.5,0"},
        {"doubling back",
         {{0, 0}, {2, 0}, {1, 0}},
         {{0, 0}, {1.5, 0}, {1.5, 0}, {1, 0}},
         {0},
         "0.5,0"},
        {"short segments",
         {{0, 0}, {0.6, 0}, {0.6, 0.6}},
         {{0, 0}, {0.3, 0}, {0.6, 0.3}, {0.6, 0.6}},
         {0.5},
         "0.3,0"},
        {"repeated point",
         {{0, 0}, {2, 0}, {2, 0}, {2, 2}},
         {{0, 0}, {2, 0}, {2, 0}, {2, 0}, {2, 0}, {2, 2}},
         {0, 0},
         "0,0,0,0"},
    };
    for (const Case &c : cases) {
        std::unique_ptr<engine::Figure> holder;
        engine::PolylineFigure *w = Detached(holder, c.points);
        BuildCurvedWire(w, 0.5);
        SCOPED_TRACE(c.what);
        ASSERT_EQ(w->vertexCount(), int(c.vertices.size()));
        for (int i = 0; i < w->vertexCount(); ++i) {
            EXPECT_NEAR(w->vertex(i).x(), c.vertices[size_t(i)].x(), 1e-12) << i;
            EXPECT_NEAR(w->vertex(i).y(), c.vertices[size_t(i)].y(), 1e-12) << i;
            EXPECT_TRUE(std::isfinite(w->VertexList()[size_t(i)].bulge)) << i;
        }
        for (size_t k = 0; k < c.bulges.size(); ++k)
            EXPECT_NEAR(w->VertexList()[2 * k + 1].bulge, c.bulges[k], 1e-12) << k;
        EXPECT_EQ(w->url(), c.url);
        // Curving rewrites the kind code to 254.
        EXPECT_EQ(GetLabelField(*w, LabelField::KindCode), "254");
    }
}

TEST(CurvedWire, OffsetsGiveTheControlCornersBackExactly)
{
    QRandomGenerator random(7);
    for (int round = 0; round < 50; ++round) {
        std::vector<QPointF> points;
        // Each y grows by 0.7 with at most 0.3 of jitter, so neighbouring points are at least 0.4
        // apart and no segment is empty. The fixed seed 7 makes every round repeatable.
        for (int i = 0; i < 14; ++i) // 12 interior corners
            points.emplace_back(random.generateDouble() * 200 - 100,
                                random.generateDouble() * 0.3 + i * 0.7 - 3);
        std::unique_ptr<engine::Figure> holder;
        engine::PolylineFigure *w = Detached(holder, points);
        BuildCurvedWire(w, 0.5);
        const std::vector<engine::PolyVertex> curved = w->VertexList();
        const QString url = w->url();
        // Twelve corners at two numbers each give 24 numbers and 23 commas.
        EXPECT_EQ(url.count(QLatin1Char(',')), 2 * 12 - 1);
        EXPECT_FALSE(url.contains(QLatin1Char(' ')));

        RestoreWireControlPoints(w);
        ASSERT_EQ(w->vertexCount(), int(points.size()));
        // Exact equality: restoring must give the control corners back bit for bit, not just
        // nearly.
        for (size_t i = 0; i < points.size(); ++i)
            EXPECT_EQ(w->vertex(int(i)), points[i]) << "round " << round << " corner " << i;

        // Curving again gives the same figure, and so does curving a curved wire.
        BuildCurvedWire(w, 0.5);
        EXPECT_EQ(w->VertexList(), curved);
        EXPECT_EQ(w->url(), url);
        BuildCurvedWire(w, 0.5);
        EXPECT_EQ(w->VertexList(), curved);
        EXPECT_EQ(w->url(), url);
    }
}

TEST(CurvedWire, OnlyCurvedWiresAreCurvedWhenLeavingASelection)
{
    // Kinds -12 and 254 with variant 1 are curved; variants 2 and 3 are not. A curved three-point
    // wire gains a vertex, its one corner becoming two.
    for (const auto &[kind, variant, curved] : {std::tuple{-12, 1, true},
                                                {254, 1, true},
                                                {254, 2, false},
                                                {-13, 2, false},
                                                {254, 3, false}}) {
        std::unique_ptr<engine::Figure> holder;
        engine::PolylineFigure *w = Detached(holder, {{0, 0}, {2, 0}, {2, 2}});
        w->setLabel(plantest::Label(1, 4, kind, variant));
        CurveWireIfCurved(w, 0.5);
        EXPECT_EQ(w->vertexCount(), curved ? 4 : 3) << kind << "," << variant;
    }
}

TEST_F(CircuitTest, FinishingWiresByTool)
{
    struct Case
    {
        int tool;
        int vertices; // after finishing a three-vertex wire
        QString kind;
    };
    const Case cases[] = {
        {12, 4, "254"}, // curved
        {13, 3, "254"}, // kind and sub category written
        {14, 3, "-14"}, // a sweeping wire is finished when it is made
        {2, 3, "-13"},  // no wire tool: nothing
    };
    for (const Case &c : cases) {
        // Each wire starts as a three-vertex -13 wire on the category 4 layer; the tool 14 case
        // first relabels it as -14, variant 3.
        engine::PolylineFigure *w = Wire(0, "Kitchen", {{0, 50}, {2, 50}, {2, 52}}, -13, 1);
        w->setLayerName(GetCategoryLayerName(1, 4));
        if (c.tool == 14)
            w->setLabel(plantest::Label(1, 4, -14, 3, "Wire", "Kitchen"));
        const CircuitRecord before = Record(4, "Kitchen");
        FinishWireFigure(doc(), c.tool, w, WireTreeSelection{4, "Kitchen"});
        // The wire's undo step counts it: finishing never counts it a second time.
        EXPECT_EQ(Record(4, "Kitchen"), before) << c.tool;
        EXPECT_EQ(w->vertexCount(), c.vertices) << c.tool;
        EXPECT_EQ(GetLabelField(*w, LabelField::KindCode), c.kind) << c.tool;
        if (c.tool == 13) {
            EXPECT_EQ(GetLabelField(*w, LabelField::SubCategory), "4");
        }
    }
    // A circuit that does not exist is neither counted nor made.
    engine::PolylineFigure *w = Wire(4, "Attic", {{0, 60}, {2, 60}}, -13);
    // Circuit 4 "Attic" has no record, and finishing a wire in it creates none.
    FinishWireFigure(doc(), 13, w, WireTreeSelection{4, "Attic"});
    EXPECT_EQ(FindCircuitIndex(doc(), 4, "Attic"), -1);
}

} // namespace
