// The resize rules of dynamic symbol parts, on hand-made blocks: each kind and rule lines its
// coordinate up with the reference rectangle or an earlier part.
#include "plan/symbolresize.h"
#include "plan/symbolsizes.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"

#include <gtest/gtest.h>

namespace {

PartGeometry box(double x1, double y1, double x2, double y2, PartKind kind = PartKind::Rect)
{
    PartGeometry g;
    g.kind = kind;
    g.g = {x1, y1, x2, y2};
    return g;
}

PartGeometry poly(std::vector<QPointF> v)
{
    PartGeometry g;
    g.kind = PartKind::Polyline;
    g.vertices = std::move(v);
    return g;
}

// A block being built: the reference rectangle (width = second size, height = first size).
struct Built
{
    engine::Document doc;
    engine::Block *block = nullptr;
    Built(double width, double height)
    {
        block = doc.Blocks().Add("sized");
        auto ref = std::make_unique<engine::RectFigure>();
        ref->setWidth(width);
        ref->setHeight(height);
        ref->setUrl("0");
        block->Figures().Add(std::move(ref));
    }
    // Resizes a part and appends it, as the block builder does.
    engine::Figure *add(std::unique_ptr<engine::Figure> part, const QString &url,
                        const QString &layer = "0")
    {
        part->setUrl(url);
        part->setLayerName(layer);
        auto resized = ResizeSymbolPart(*block, *part);
        return resized ? block->Figures().Add(std::move(resized)) : nullptr;
    }
};

std::unique_ptr<engine::LineFigure> line(QPointF a, QPointF b)
{
    auto l = std::make_unique<engine::LineFigure>();
    l->setStartPoint(a);
    l->setEndPoint(b);
    return l;
}

std::unique_ptr<engine::RectFigure> rect(double x, double y, double w, double h)
{
    auto r = std::make_unique<engine::RectFigure>();
    r->setInsertionPoint({x, y});
    r->setWidth(w);
    r->setHeight(h);
    return r;
}

} // namespace

TEST(ResizeRules, RuleListEndsAtTheFirstZeroOperation)
{
    EXPECT_EQ(PartCode("-5,1,0,3,0"), -5);
    EXPECT_EQ(PartCode(""), 0);
    EXPECT_EQ(ParseResizeRules("3,1,0,3,2.5,0,0,1,1,4,0,4,0").size(), 1u);
    EXPECT_EQ(ParseResizeRules("3,1,0,3").size(), 1u); // missing fields read 0
    EXPECT_TRUE(ParseResizeRules("3").empty());
    const auto rules = ParseResizeRules("2,9,4,1,0.5,10,4,2,0");
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].n, 9);
    EXPECT_EQ(rules[0].r, 4);
    EXPECT_DOUBLE_EQ(rules[0].value2, 0.5);
}

TEST(ResizeRules, OffsetPicksTargetAndReferenceCoordinates)
{
    const PartGeometry ref = box(0, 0, 36, 6.5);
    const PartGeometry target = box(2, 1, 10, 3);
    const PartGeometry lineRef = box(1, 2, 5, 8, PartKind::Line);
    const PartGeometry zig = poly({{0, 0}, {4, -7}, {8, 0}});
    struct Case
    {
        const char *what;
        PartGeometry t;
        int n;
        PartGeometry r;
        int s;
        double c, expected;
    } cases[] = {
        {"right edge to the right edge", target, 3, ref, 3, 0, 26},
        {"left edge to the right edge plus 2", target, 1, ref, 3, 2, 36},
        {"centre x to centre x", target, 5, ref, 5, 0, 12},
        {"centre y to centre y", target, 6, ref, 6, 0, 1.25},
        {"top to a fraction of the height", target, 4, ref, 8, -1, -9.5},
        {"left to a fraction of the width", target, 7, ref, 7, 0.5, 16},
        {"unknown selector reads 0", target, 1, ref, 11, 0, -2},
        {"unknown operation reads 0", target, 11, ref, 3, 0, 36},
        {"line end as reference", target, 2, lineRef, 4, 0, 7},
        {"polyline vertex x to the right edge", zig, 2, ref, 3, 0, 32},
        {"polyline vertex y (even selector)", zig, 2, ref, 4, 0, 13.5},
        {"reference vertex on y for an even n", target, 2, zig, 2, 0, -8},
        {"reference vertex on x for an odd n", target, 1, zig, 3, 0, 6},
        {"reference polyline bounds", target, 3, zig, 1003, 0, -2},
        {"reference polyline bounds as fraction", target, 2, zig, 1008, 0.5, -4.5},
        {"both polylines, negative n on y", zig, -2, zig, 1, 0, 7},
        {"both polylines, positive n on x", zig, 2, zig, 3, 0, 4},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(ComputeRuleOffset(c.t, c.n, c.r, c.s, c.c), c.expected, 1e-12) << c.what;
}

TEST(ResizeRules, EachKindFollowsItsRules)
{
    Built b(36, 6.5);
    // Rectangle 3,0,3,0: its right edge on the reference's right edge.
    auto *r = static_cast<engine::RectFigure *>(b.add(rect(4, 1, 10, 2), "1,3,0,3,0"));
    EXPECT_DOUBLE_EQ(r->width(), 32);
    EXPECT_DOUBLE_EQ(r->InsertionPoint().x(), 4);
    // Rule 5 moves a line sideways keeping its length; rule 6 up keeping its height.
    auto *l = static_cast<engine::LineFigure *>(b.add(line({0, 0}, {2, 3}), "2,5,0,5,0,6,0,4,0"));
    EXPECT_EQ(l->StartPoint(), QPointF(17, 5));
    EXPECT_EQ(l->EndPoint(), QPointF(19, 8));
    // Rules 9 then 10: the end point onto the meeting point with part 3, rounded to whole
    // units (the moving line counts as extended).
    b.add(line({30, -10}, {30, 10}), "3");
    auto *hit =
        static_cast<engine::LineFigure *>(b.add(line({0, 0.3}, {10, 0.6}), "10,9,3,0,0,10,3,0,0"));
    EXPECT_EQ(hit->EndPoint(), QPointF(30, 1));
    EXPECT_EQ(hit->StartPoint(), QPointF(0, 0.3));
    // Whole polyline shifted by the offset of vertex 1 (value 2 = 100002 means offset 2).
    auto shape = std::make_unique<engine::PolylineFigure>();
    shape->setVertexList(QPolygonF({{1, 1}, {3, 1}, {3, 2}}));
    auto *p = static_cast<engine::PolylineFigure *>(b.add(std::move(shape), "4,1,0,3,100002"));
    EXPECT_EQ(p->vertex(0), QPointF(38, 1));
    EXPECT_EQ(p->vertex(2), QPointF(40, 2));
    // Bulge and move-towards rules.
    auto arc = std::make_unique<engine::PolylineFigure>();
    arc->setVertexList(QPolygonF({{0, 0}, {10, 0}, {10, 10}}));
    auto *q =
        static_cast<engine::PolylineFigure *>(b.add(std::move(arc), "5,1,-3,0.5,0,3,-4,1,0.25"));
    EXPECT_DOUBLE_EQ(q->GetBulge(0), 0.5);
    EXPECT_EQ(q->vertex(2), QPointF(7.5, 7.5));
    // Circle radius from the reference width (rule 7) and centre to the box centre.
    auto c = std::make_unique<engine::CircleFigure>();
    c->setRadius(1);
    auto *circle =
        static_cast<engine::CircleFigure *>(b.add(std::move(c), "6,7,0,1,-6,5,0,5,0,6,0,6,0"));
    EXPECT_DOUBLE_EQ(circle->Radius(), 15);
    EXPECT_EQ(circle->CenterPoint(), QPointF(18, 3.25));
    // Ellipse axes 7, 8 and their application 9: the larger one becomes the major axis.
    auto e = std::make_unique<engine::EllipseFigure>();
    e->setMajorLength(2);
    e->setMinorLength(1);
    auto *ellipse =
        static_cast<engine::EllipseFigure *>(b.add(std::move(e), "7,7,0,1,0,8,0,1,13.5,9,0,1,0"));
    EXPECT_DOUBLE_EQ(ellipse->MajorLength(), 18);
    EXPECT_DOUBLE_EQ(ellipse->MinorLength(), 10);
    EXPECT_DOUBLE_EQ(ellipse->MajorAngle(), 0);
    auto tall = std::make_unique<engine::EllipseFigure>();
    tall->setMajorLength(2);
    tall->setMinorLength(1);
    auto *upright =
        static_cast<engine::EllipseFigure *>(b.add(std::move(tall), "8,8,0,1,40,9,0,1,0"));
    EXPECT_DOUBLE_EQ(upright->MajorLength(), 23.25); // (6.5 + 40) / 2
    EXPECT_DOUBLE_EQ(upright->MinorLength(), 2);     // x keeps the major length
    EXPECT_NEAR(upright->MajorAngle(), M_PI / 2, 1e-12);
    // A rectangle turned about its corner 1 by 90 degrees.
    auto *turned = static_cast<engine::RectFigure *>(b.add(rect(0, 0, 4, 2), "9,1,-1,90,0"));
    EXPECT_NEAR(turned->GetBoundingBox().left(), -2, 1e-12);
    EXPECT_NEAR(turned->GetBoundingBox().right(), 0, 1e-12);
}

TEST(ResizeRules, OtherLayersAndUnknownReferencesLeaveThePartAsDrawn)
{
    Built b(36, 6.5);
    for (const char *layer : {"1", "PROPERTIES"}) {
        auto *l =
            static_cast<engine::LineFigure *>(b.add(line({0, 0}, {2, 0}), "2,3,0,3,0", layer));
        EXPECT_EQ(l->EndPoint(), QPointF(2, 0)) << layer;
    }
    auto *l = static_cast<engine::LineFigure *>(b.add(line({0, 0}, {2, 0}), "2,3,77,3,0"));
    EXPECT_EQ(l->EndPoint(), QPointF(2, 0));
    // A text with a negative reference and no rule before it: nothing to follow.
    auto t = std::make_unique<engine::TextFigure>();
    t->setInsertionPoint({1, 1});
    auto *text = static_cast<engine::TextFigure *>(b.add(std::move(t), "3,1,-1,3,0"));
    EXPECT_EQ(text->InsertionPoint(), QPointF(1, 1));
}

TEST(ResizeRules, ConstructionPartsGuideAndAreDropped)
{
    engine::Document source;
    engine::Block *block = source.Blocks().Add("Guide.1");
    auto guide = line({0, 0}, {10, 0});
    guide->setUrl("-5,3,0,7,0.5"); // its end at half the width
    block->Figures().Add(std::move(guide));
    auto follower = line({0, 1}, {1, 1});
    follower->setUrl("6,3,5,3,0"); // its end at the guide's end
    block->Figures().Add(std::move(follower));
    engine::Document scratch;
    engine::Block *sized = BuildResizedSymbolBlock(scratch, *block, 6.5, 36);
    ASSERT_NE(sized, nullptr);
    ASSERT_EQ(sized->Figures().count(), 1);
    auto *l = engine::figure_cast<engine::LineFigure>(sized->Figures().item(0));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->EndPoint(), QPointF(18, 1));
}
