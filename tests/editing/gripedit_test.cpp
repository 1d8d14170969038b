// Grip drags: each kind's new geometry on release as one undo step, a press without a move
// recording nothing, and the turned-rectangle fit as a table.
#include "editing/editcommands.h"
#include "editing/gripedit.h"
#include "editing/moveselection.h"
#include "planfixture.h"

#include <QtMath>

using namespace editingtest;

TEST(FitRotatedRectInBounds, FarAndNearCornersFollowThePointInTheTurnedFrame)
{
    struct Case
    {
        const char *name;
        QPointF insertion;
        double width, height, angle;
        int grip;
        QPointF point;
        double dW, dH;
    };
    const Case cases[] = {
        {"far corner out", {0, 0}, 1, 1, 0, 1, {3, 2}, 2, 1},
        {"far corner past the insertion point", {0, 0}, 1, 1, 0, 1, {-1, -2}, -2, -3},
        {"insertion corner in", {0, 0}, 2, 1, 0, 0, {1, 0.5}, 1, 0.5},
        {"insertion corner beyond the far corner", {0, 0}, 2, 1, 0, 0, {3, 2}, 3, 2},
        {"far corner of a quarter-turned rectangle", {0, 0}, 2, 1, M_PI / 2, 1, {-2, 3}, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto f = engine::CreateFigure(10);
        auto *r = engine::figure_cast<engine::RectFigure>(f.get());
        r->setInsertionPoint(c.insertion);
        r->setWidth(c.width);
        r->setHeight(c.height);
        r->setRotation(c.angle);
        const auto d = FitRotatedRectInBounds(*r, c.point, c.grip, c.angle);
        EXPECT_NEAR(d[0], c.dW, 1e-9);
        EXPECT_NEAR(d[1], c.dH, 1e-9);
    }
}

class GripTest : public PlanTest
{
public:
    engine::Figure *Box()
    {
        engine::Figure *f = doc().AddFigure(engine::CreateFigure(31));
        f->SetMember(QStringLiteral("width"), 1.0);
        f->SetMember(QStringLiteral("height"), 1.0);
        f->setLabel(MakeLabel({{1, "1"}, {2, "4"}, {3, "-11"}, {9, "0"}, {13, "Box"}}));
        return f;
    }
    engine::Figure *Ellipse()
    {
        auto *e =
            engine::figure_cast<engine::EllipseFigure>(doc().AddFigure(engine::CreateFigure(8)));
        e->setMajorLength(2);
        e->setMinorLength(1);
        e->setEndAngle(2 * M_PI);
        e->setLabel(MakeLabel({{1, "1"}, {2, "4"}, {3, "-5"}, {9, "0"}, {13, "Ellipse"}}));
        return e;
    }
};

TEST_F(GripTest, EachKindTakesItsNewGeometryOnReleaseAsOneStep)
{
    struct Case
    {
        const char *name;
        std::function<engine::Figure *(GripTest &)> figure;
        int grip;
        std::vector<QPointF> path; // press, then the moves
        QString caption;
        std::function<void(engine::Figure *)> check;
    };
    const std::vector<Case> cases = {
        {"a wall's far end changes its length only",
         [](GripTest &t) { return t.wall; },
         1,
         {{10, 0}, {12, 3}},
         "Wall Resize (Power)",
         [](engine::Figure *f) {
             auto *w = engine::figure_cast<engine::PolylineFigure>(f);
             EXPECT_EQ(w->vertex(1), QPointF(12, 0));
             EXPECT_EQ(w->vertex(3), QPointF(0, 0.5));
             EXPECT_EQ(f->Label().split(',').value(10), QStringLiteral("0.5"));
             EXPECT_EQ(f->Label().split(',').value(11), QStringLiteral("12"));
         }},
        {"a wall's near end keeps the far end",
         [](GripTest &t) { return t.wall; },
         3,
         {{0, 0}, {4, -2}},
         "Wall Resize (Power)",
         [](engine::Figure *f) {
             auto *w = engine::figure_cast<engine::PolylineFigure>(f);
             EXPECT_EQ(w->vertex(0), QPointF(4, 0));
             EXPECT_EQ(w->vertex(1), QPointF(10, 0));
             EXPECT_EQ(f->Label().split(',').value(11), QStringLiteral("6"));
         }},
        {"a rectangle's far corner",
         [](GripTest &t) { return t.hatched; },
         1,
         {{8, 7}, {9, 9}},
         "Rectangle Resize (Power)",
         [](engine::Figure *f) {
             auto *r = engine::figure_cast<engine::RectFigure>(f);
             EXPECT_DOUBLE_EQ(r->width(), 3);
             EXPECT_DOUBLE_EQ(r->height(), 3);
             EXPECT_DOUBLE_EQ(f->HatchAngle(), 0.5);
         }},
        {"a box stays square with the smaller side",
         [](GripTest &t) { return t.Box(); },
         1,
         {{1, 1}, {4, 2}},
         "Box Resize (Power)",
         [](engine::Figure *f) {
             auto *r = engine::figure_cast<engine::RectFigure>(f);
             EXPECT_DOUBLE_EQ(r->width(), 2);
             EXPECT_DOUBLE_EQ(r->height(), 2);
         }},
        {"a line's end point and angle",
         [](GripTest &t) { return t.line; },
         1,
         {{4, 8}, {4, 12}},
         "Line Resize (Power)",
         [](engine::Figure *f) {
             EXPECT_EQ(engine::figure_cast<engine::LineFigure>(f)->EndPoint(), QPointF(4, 12));
             EXPECT_NEAR(f->Label().split(',').value(8).toDouble(), std::atan2(4, 4), 1e-9);
         }},
        {"a wire's vertex",
         [](GripTest &t) { return t.wire; },
         1,
         {{6, 3}, {6, 5}},
         "Wire Resize (Power)",
         [](engine::Figure *f) {
             EXPECT_EQ(engine::figure_cast<engine::PolylineFigure>(f)->vertex(1), QPointF(6, 5));
         }},
        {"an ellipse squeezed to nothing keeps axes of 0.03",
         [](GripTest &t) { return t.Ellipse(); },
         1,
         {{2, 0}, {0, 0}, {-0.0, 0}},
         "Ellipse Resize (Power)",
         [](engine::Figure *f) {
             auto *e = engine::figure_cast<engine::EllipseFigure>(f);
             EXPECT_GE(e->MajorLength(), 0.03);
             EXPECT_GE(e->MinorLength(), 0.03);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        engine::Figure *f = c.figure(*this);
        Select({f});
        const QByteArray before = Content();
        GripDrag drag;
        ASSERT_TRUE(drag.Begin(f, c.grip, c.path.front()));
        for (size_t i = 1; i < c.path.size(); ++i)
            drag.MoveTo(c.path[i]);
        drag.End();
        c.check(f);
        EXPECT_EQ(UndoStepCaptionText(), c.caption);
        const QByteArray after = Content();
        UndoRedo(UndoStepPosition(), 0);
        EXPECT_EQ(Content(), before);
        UndoRedo(UndoStepPosition() + 1, 1);
        EXPECT_EQ(Content(), after);
    }
}

TEST_F(GripTest, APressWithoutAMoveRecordsNothingAndKeepsTheUndoCaption)
{
    Select({line});
    MoveSelectionWithKey(37); // an earlier step whose caption must stay
    const QString caption = UndoStepCaptionText();
    const int32_t steps = UndoableStepCount();
    const QByteArray before = Content();
    GripDrag drag;
    ASSERT_TRUE(drag.Begin(line, 0, {0, 8}));
    drag.MoveTo({0, 8});
    drag.End();
    EXPECT_EQ(Content(), before);
    EXPECT_EQ(UndoableStepCount(), steps);
    EXPECT_EQ(UndoStepCaptionText(), caption);
}

TEST_F(GripTest, SymbolsAreNeverGripDragged)
{
    Select({symbol});
    GripDrag drag;
    EXPECT_FALSE(drag.Begin(symbol, 0, {2, 3}));
    EXPECT_EQ(UndoableStepCount(), 0);
}
