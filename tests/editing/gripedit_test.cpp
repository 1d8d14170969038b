// Grip drags: each kind's new geometry on release as one undo step, a press without a move
// recording nothing, the live measurements, images keeping their proportions, the preview on a
// real canvas, and the turned-rectangle fit as a table.
#include "canvas/canvasinput.h"
#include "canvas/canvasviews.h"
#include "canvas/drawingtools.h"
#include "canvas/textboxes.h"
#include "core/propertiespanelinterface.h"
#include "document/projectinfo.h"
#include "document/versioninfo.h"
#include "editing/canvasediting.h"
#include "editing/editcommands.h"
#include "editing/gripedit.h"
#include "editing/moveselection.h"
#include "planfixture.h"
#include "platform/engine/overlay.h"
#include "platform/engine/view.h"

#include <QRegularExpression>
#include <QtMath>

using namespace editingtest;

// Each row gives a rectangle, the grip (0 for the insertion corner, 1 for the far corner, as the
// row names say), a mouse point and the expected dW and dH.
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
        auto f = engine::CreateFigure(engine::ObjectKind::Rect);
        auto *r = engine::figure_cast<engine::RectFigure>(f.get());
        r->setInsertionPoint(c.insertion);
        r->setWidth(c.width);
        r->setHeight(c.height);
        r->setRotation(c.angle);
        // d is the point's offset from the dragged corner, measured along the rectangle's own
        // axes. A 1 by 1 square's far corner (1,1) taken to (3,2) gives (2,1). Turned by π/2, the
        // 2 by 1 rectangle's far corner sits at (-1,2); (-2,3) is (-1,1) from it in the world,
        // which is (1,1) along the turned width and height.
        const auto d = FitRotatedRectInBounds(*r, c.point, c.grip, c.angle);
        EXPECT_NEAR(d[0], c.dW, 1e-9);
        EXPECT_NEAR(d[1], c.dH, 1e-9);
    }
}

class GripTest : public PlanTest
{
public:
    // A 1 by 1 box; the cases press its corners at (0,0) and (1,1).
    engine::Figure *Box()
    {
        engine::Figure *f = doc().AddFigure(engine::CreateFigure(engine::ObjectKind::Box));
        f->SetMember(QStringLiteral("width"), 1.0);
        f->SetMember(QStringLiteral("height"), 1.0);
        f->setLabel(MakeLabel({{1, "1"}, {2, "4"}, {3, "-11"}, {9, "0"}, {13, "Box"}}));
        return f;
    }
    // A full ellipse (end angle 2π) with axes 2 and 1; the squeeze case presses its grip 1 at
    // (2,0).
    engine::Figure *Ellipse()
    {
        auto *e = engine::figure_cast<engine::EllipseFigure>(
            doc().AddFigure(engine::CreateFigure(engine::ObjectKind::Ellipse)));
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
             // Only the length changes. The far end's x follows the mouse to 12 and the y of 3 is
             // dropped, vertex 3 stays at (0, 0.5), label field 11 takes the new length 12, and
             // field 10 stays 0.5.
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
             // Dragging the near end from (0,0) to (4,-2) slides vertex 0 along the wall to (4,0)
             // and keeps vertex 1 at (10,0), so field 11 becomes 10 - 4 = 6.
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
             // The far corner goes from (8,7) to (9,9) and both sides become 3, which puts the
             // insertion corner at (6,6). The fill's hatch angle of 0.5 is not touched by the
             // resize.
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
             // From (1,1) to (4,2) the offsets are 3 and 1, giving sides of 4 and 2; the box takes
             // the smaller, 2, for both.
             auto *r = engine::figure_cast<engine::RectFigure>(f);
             EXPECT_DOUBLE_EQ(r->width(), 2);
             EXPECT_DOUBLE_EQ(r->height(), 2);
         }},
        {"a box dragged by its insertion corner keeps its far corner",
         [](GripTest &t) { return t.Box(); },
         0,
         {{0, 0}, {-2, -1}},
         "Box Resize (Power)",
         [](engine::Figure *f) {
             // Pulling the insertion corner from (0,0) to (-2,-1) gives sides of 3 and 2, squared
             // to 2. The first outline point is the old far corner (1,1), with sides of -2, so the
             // box spans from (1,1) back to (-1,-1).
             auto *r = engine::figure_cast<engine::RectFigure>(f);
             EXPECT_EQ(r->GetFigureOutline()[0], QPointF(1, 1));
             EXPECT_DOUBLE_EQ(r->width(), -2);
             EXPECT_DOUBLE_EQ(r->height(), -2);
         }},
        {"a sweeping wire's end and its angle",
         [](GripTest &t) {
             // The wire gets a label of its own and a bulge of 0.5 on segment 0, so the resize
             // must keep the arc's bulge while the end moves from (6,3) to (2,7) and label field 8
             // becomes π/2.
             t.wire->setLabel(MakeLabel(
                 {{1, "1"}, {2, "4"}, {3, "254"}, {4, "3"}, {9, "0"}, {13, "Wire"}, {17, "A"}}));
             engine::figure_cast<engine::PolylineFigure>(t.wire)->SetBulge(0, 0.5);
             return t.wire;
         },
         1,
         {{6, 3}, {2, 7}},
         "Wire Resize (Power)",
         [](engine::Figure *f) {
             auto *w = engine::figure_cast<engine::PolylineFigure>(f);
             EXPECT_EQ(w->vertex(1), QPointF(2, 7));
             EXPECT_DOUBLE_EQ(w->GetBulge(0), 0.5);
             EXPECT_NEAR(f->Label().split(',').value(8).toDouble(), M_PI / 2, 1e-9);
         }},
        {"a text box's frame takes the drag, its background follows, its lines are laid anew",
         [](GripTest &t) { return t.frame; },
         1,
         {{4, 6}, {5, 7}},
         "Text Box Resize (Power)",
         [](engine::Figure *f) {
             // The frame grows from 3 by 1 at (1,5) to 4 by 2 as its far corner goes from (4,6) to
             // (5,7). The background, found from the frame, must then match its insertion point
             // and size.
             auto *r = engine::figure_cast<engine::RectFigure>(f);
             EXPECT_DOUBLE_EQ(r->width(), 4);
             EXPECT_DOUBLE_EQ(r->height(), 2);
             engine::Figure *part = f;
             auto *background = engine::figure_cast<engine::RectFigure>(
                 GetTextBoxBackgroundRect(ProjectDocument(), part));
             ASSERT_TRUE(background);
             EXPECT_EQ(background->InsertionPoint(), QPointF(1, 5));
             EXPECT_DOUBLE_EQ(background->width(), 4);
             EXPECT_DOUBLE_EQ(background->height(), 2);
         }},
        {"a dimension's second point and its text",
         [](GripTest &t) { return t.dimension; },
         1,
         {{3, 9}, {5, 9}},
         "Dimension Resize (Power)",
         [](engine::Figure *f) {
             // The second definition point follows the mouse to (5,9), and the text reads its
             // distance of 5 from the first point (0,9).
             auto *d = engine::figure_cast<engine::DimensionFigure>(f);
             EXPECT_EQ(d->DefPoint2(), QPointF(5, 9));
             EXPECT_EQ(d->dimText(), QStringLiteral("5 Inches"));
         }},
        {"a dimension's line grip moves the second point along the measured direction only",
         [](GripTest &t) { return t.dimension; },
         3,
         {{3, 9.5}, {4, 12}},
         "Dimension Resize (Power)",
         [](engine::Figure *f) {
             // The line grip, moved by (1, 2.5), changes only the measured length: the second
             // point goes from (3,9) to (4,9) along x, while the first point and the line position
             // (0, 9.5) stay put.
             auto *d = engine::figure_cast<engine::DimensionFigure>(f);
             EXPECT_EQ(d->DefPoint1(), QPointF(0, 9));
             EXPECT_EQ(d->DefPoint2(), QPointF(4, 9));
             EXPECT_EQ(d->LinePosition(), QPointF(0, 9.5));
         }},
        {"a line's end point and angle",
         [](GripTest &t) { return t.line; },
         1,
         {{4, 8}, {4, 12}},
         "Line Resize (Power)",
         [](engine::Figure *f) {
             // From the start (0,8) to the new end (4,12) the angle is atan2(4,4), or π/4, and it
             // is written to label field 8.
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
             // The last two moves squeeze the grip onto the centre (0,0), the second with a
             // negative zero; neither axis may drop below 0.03.
             auto *e = engine::figure_cast<engine::EllipseFigure>(f);
             EXPECT_GE(e->MajorLength(), 0.03);
             EXPECT_GE(e->MinorLength(), 0.03);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds a fresh plan, so earlier cases' drags and steps do not carry over.
        TearDown();
        SetUp();
        engine::Figure *f = c.figure(*this);
        Select({f});
        const QByteArray before = Content();
        GripDrag drag;
        // The first path point is the press; Begin must accept this figure and grip, or the case
        // stops here.
        ASSERT_TRUE(drag.Begin(f, c.grip, c.path.front()));
        for (size_t i = 1; i < c.path.size(); ++i)
            drag.MoveTo(c.path[i]);
        // The figure changes only on End, so the checks run after it.
        drag.End();
        c.check(f);
        EXPECT_EQ(UndoStepCaptionText(), c.caption);
        const QByteArray after = Content();
        // Undo must restore the content from before the press, and redo must restore the content
        // after the release.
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
    // Pressing grip 0 at the line's start (0,8) and moving to the same point gives no change, so
    // End must leave the content, the step count and the earlier caption as they were.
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
    // Begin refuses a symbol, so no drag starts and no step is recorded.
    EXPECT_FALSE(drag.Begin(symbol, 0, {2, 3}));
    EXPECT_EQ(UndoableStepCount(), 0);
}

// The properties panel's three label texts and its rotation caption as a drag writes them.
class GripCaptionTest : public GripTest
{
public:
    // One slot per label row. Because of the clamp, a row written with an index outside 0 to 2
    // lands in the nearest end slot.
    std::array<QString, 3> captions;
    // Every rotation caption written, in order, one per call.
    std::vector<double> rotations;
    // A panel that notes what the drag writes into it.
    struct Panel : PropertiesPanelInterface
    {
        GripCaptionTest *test;
        explicit Panel(GripCaptionTest *t) : test(t) {}
        void SetPropertiesLabelText(int32_t i, const QString &text) override
        {
            test->captions[size_t(std::clamp(i, 0, 2))] = text;
        }
        void SetRotationCaption(double d) override { test->rotations.push_back(d); }
    } panel{this};
    // Declared after panel, so panel already exists when panelGuard takes its address. Members are
    // built in declaration order and destroyed in reverse, so the guard also goes before the
    // panel.
    ScopedPropertiesPanel panelGuard{&panel};
    // The main window's status pane 3, where the measurement shows.
    QString Status() const
    {
        // "(untouched)" marks a pane never written, as opposed to an empty text, which the release
        // test expects.
        const auto it = window.StatusTexts.find(3);
        return it == window.StatusTexts.end() ? QStringLiteral("(untouched)") : it->second;
    }

    engine::Figure *Polyline()
    {
        auto *p = engine::figure_cast<engine::PolylineFigure>(
            doc().AddFigure(engine::CreateFigure(engine::ObjectKind::Polyline)));
        // Vertices (0,0), (0,3) and (4,3) give segments of 3 and 4 that meet at vertex 1, the grip
        // the cases drag.
        for (QPointF v : {QPointF(0, 0), QPointF(0, 3), QPointF(4, 3)})
            p->appendVertex(v, 0);
        p->setLabel(MakeLabel({{1, "1"}, {2, "4"}, {3, "-2"}, {9, "0"}, {13, "Polyline"}}));
        return p;
    }
};

TEST_F(GripCaptionTest, TheMeasurementsFollowTheMouseDuringADrag)
{
    CurrentProjectInfo().ScaleFactor = 0.5; // walls read their length in the building
    struct Case
    {
        const char *name;
        std::function<engine::Figure *(GripCaptionTest &)> figure;
        int grip;
        std::vector<QPointF> path;
        std::array<QString, 3> pressed, dragged; // the rows after the press and after the moves
        std::vector<double> rotations;
    };
    // The line from (0,8), dragged to (4,10) and then (4,11), gives one rotation per move (26.57
    // and 36.87 degrees) and ends 5 long. The wall's new length of 12 reads as 2 Feet, that is 24
    // inches, at scale 0.5. The rectangle whose far corner goes to (4,4), past its insertion
    // corner (6,6), has sides of -2 and shows 2 Inches for each.
    const std::vector<Case> cases = {
        {"a line shows its length and angle",
         [](GripCaptionTest &t) { return t.line; },
         1,
         {{4, 8}, {4, 10}, {4, 11}},
         {},
         {QStringLiteral("5 Inches"), "", ""},
         {26.57, 36.87}},
        {"a wall shows its new length in the building",
         [](GripCaptionTest &t) { return t.wall; },
         1,
         {{10, 0}, {12, 3}},
         {},
         {"", QStringLiteral("2 Feet"), ""},
         {}},
        {"a rectangle shows its width and height",
         [](GripCaptionTest &t) { return t.hatched; },
         1,
         {{8, 7}, {9, 9}},
         {},
         {QStringLiteral("3 Inches"), QStringLiteral("3 Inches"), ""},
         {}},
        {"a rectangle dragged past its insertion corner shows the sizes it keeps",
         [](GripCaptionTest &t) { return t.hatched; },
         1,
         {{8, 7}, {4, 4}},
         {},
         {QStringLiteral("2 Inches"), QStringLiteral("2 Inches"), ""},
         {}},
        {"a polyline shows both segments at the press and their angles while dragged",
         [](GripCaptionTest &t) { return t.Polyline(); },
         1,
         {{0, 3}, {0, 4}},
         {QStringLiteral("3 Inches"), QStringLiteral("4 Inches"), ""},
         {QStringLiteral("90°  /  4 Inches"), QStringLiteral("165\\.96°  /  .+"),
          QStringLiteral("4 Inches  /  4 Inches")},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the panel records are cleared between cases; the figures keep any change an earlier
        // case made.
        captions = {};
        rotations.clear();
        // The polyline, pressed at (0,3) and dragged to (0,4), reads 90° and 4 for (0,0)-(0,4),
        // and 165.96° for the direction from (4,3) back to (0,4).
        engine::Figure *f = c.figure(*this);
        Select({f});
        GripDrag drag;
        // The press alone must already fill the rows given in pressed; for every case but the
        // polyline, all three are empty.
        ASSERT_TRUE(drag.Begin(f, c.grip, c.path.front()));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(captions[size_t(i)], c.pressed[size_t(i)]) << "row " << i << " at the press";
        for (size_t i = 1; i < c.path.size(); ++i)
            drag.MoveTo(c.path[i]);
        // The dragged entries are regular expressions anchored at both ends, hence the escaped dot
        // in 165\.96 and the .+ standing for a length the test leaves open.
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^") + c.dragged[size_t(i)] + "$")
                            .match(captions[size_t(i)])
                            .hasMatch())
                << "row " << i << ": " << captions[size_t(i)].toStdString();
        // The line gets one rotation caption per move and the other kinds none; values match to
        // within 0.005.
        ASSERT_EQ(rotations.size(), c.rotations.size());
        for (size_t i = 0; i < rotations.size(); ++i)
            EXPECT_NEAR(rotations[i], c.rotations[i], 0.005);
        // Each drag is ended so that the next case starts with no active drag.
        drag.End();
    }
}

TEST_F(GripCaptionTest, TheStatusPaneShowsTheMeasurementUntilTheRelease)
{
    Select({line});
    GripDrag drag;
    ASSERT_TRUE(drag.Begin(line, 1, {4, 8}));
    // A press alone leaves pane 3 untouched. The first move writes the length of (0,8)-(4,11),
    // which is 5, and the release writes an empty text rather than leaving the old one.
    EXPECT_EQ(Status(), QStringLiteral("(untouched)"));
    drag.MoveTo({4, 11});
    EXPECT_EQ(Status(), QStringLiteral("Measurement: 5 Inches"));
    drag.End();
    EXPECT_EQ(Status(), QString());
}

TEST_F(GripCaptionTest, APolylineEmptiesItsSegmentRowsOnRelease)
{
    engine::Figure *p = Polyline();
    Select({p});
    GripDrag drag;
    ASSERT_TRUE(drag.Begin(p, 1, {0, 3}));
    // Moving vertex 1 from (0,3) to (1,3) fills row 0 during the drag; after End, both segment
    // rows must be empty.
    drag.MoveTo({1, 3});
    ASSERT_FALSE(captions[0].isEmpty());
    drag.End();
    EXPECT_EQ(captions[0], QString());
    EXPECT_EQ(captions[1], QString());
}

// Image figures: the far corner or the insertion corner follows the mouse in the image's own
// turned frame, the height follows the drag and the picture's proportions give the width.
TEST_F(GripTest, AnImageKeepsItsPictureProportionsAndTheCornerNotDragged)
{
    struct Case
    {
        const char *name;
        bool picture; // a 2:1 picture; without one the frame is free
        double angle;
        int grip;
        std::vector<QPointF> path;
        QPointF insertion;
        double width, height;
    };
    // Each row starts from the 2 by 1 frame at (1,1) with its far corner at (3,2). Taking the far
    // corner to (5,4) makes the height 3 and so the width 6. Taking the insertion corner to (1,0)
    // makes the height 2 below the far corner's y of 2 and the width 4, so the insertion point
    // becomes (-1,0) and the far corner stays at (3,2). Turned by π/2, the far corner sits at
    // (0,3), and (-1,5) lies 2 further along the turned width and 1 along the turned height,
    // giving a height of 2 and a width of 4.
    const Case cases[] = {
        {"far corner: the height follows, the width from the picture",
         true,
         0,
         1,
         {{3, 2}, {5, 4}},
         {1, 1},
         6,
         3},
        {"insertion corner inwards: the far corner stays",
         true,
         0,
         0,
         {{1, 1}, {2, 1.5}},
         {2, 1.5},
         1,
         0.5},
        {"insertion corner outwards past the proportions: the far corner still stays",
         true,
         0,
         0,
         {{1, 1}, {1, 0}},
         {-1, 0},
         4,
         2},
        {"far corner of a quarter-turned image",
         true,
         M_PI / 2,
         1,
         {{0, 3}, {-1, 5}},
         {1, 1},
         4,
         2},
        {"several moves end where the last one is",
         true,
         0,
         1,
         {{3, 2}, {9, 9}, {4, 2.5}, {5, 3}},
         {1, 1},
         4,
         2},
        {"an image without a picture takes both sides",
         false,
         0,
         1,
         {{3, 2}, {4, 4}},
         {1, 1},
         3,
         3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto *image = engine::figure_cast<engine::ImageFigure>(
            doc().AddFigure(engine::CreateFigure(engine::ObjectKind::Image)));
        if (c.picture) {
            // A 200 by 100 picture, 2:1, so the width comes out twice the height.
            QImage picture(200, 100, QImage::Format_RGB32);
            picture.fill(Qt::red);
            image->setDefinition(
                engine::ImageDefinition::fromImage(QStringLiteral("p.png"), picture));
        }
        image->setInsertionPoint({1, 1});
        image->setWidth(2);
        image->setHeight(1);
        image->setWidth(2);
        image->setRotation(c.angle);
        image->setLayerName(GetCategoryLayerName(1, 4));
        image->setLabel(MakeLabel({{1, "1"},
                                   {2, "4"},
                                   {3, "-9"},
                                   {9, QString::number(c.angle, 'g', 15)},
                                   {13, "Image"}}));
        // Cleared so that the check after the moves can tell whether any move touched the drawing;
        // only End may set it again.
        doc().setModified(false);
        Select({image});
        const QByteArray before = Content();
        GripDrag drag;
        ASSERT_TRUE(drag.Begin(image, c.grip, c.path.front()));
        for (size_t i = 1; i < c.path.size(); ++i)
            drag.MoveTo(c.path[i]);
        EXPECT_TRUE(doc().Figures().indexOf(image) >= 0);
        EXPECT_FALSE(doc().modified()) << "the figure changes on release only";
        drag.End();
        EXPECT_NEAR(image->InsertionPoint().x(), c.insertion.x(), 1e-9);
        EXPECT_NEAR(image->InsertionPoint().y(), c.insertion.y(), 1e-9);
        EXPECT_NEAR(image->width(), c.width, 1e-9);
        EXPECT_NEAR(image->height(), c.height, 1e-9);
        // The resize keeps the rotation, and keeps the picture definition exactly when the row had
        // one.
        EXPECT_NEAR(image->Rotation(), c.angle, 1e-12);
        EXPECT_EQ(image->definition() != nullptr, c.picture);
        EXPECT_EQ(UndoStepCaptionText(), QStringLiteral("Image Resize (Power)"));
        const QByteArray after = Content();
        UndoRedo(UndoStepPosition(), 0);
        EXPECT_EQ(Content(), before);
        UndoRedo(UndoStepPosition() + 1, 1);
        EXPECT_EQ(Content(), after);
    }
}

// Real mouse events on a canvas: the preview lives in the view's overlay while the button is
// down, the drawing is not drawn again per move, and the figure changes on the release only.
class GripCanvasTest : public GripTest
{
protected:
    void SetUp() override
    {
        GripTest::SetUp();
        CurrentVersionInfo().EDITLOCKLEVEL = 2;
        // The view is a child of this fixture's own QWidget, which is shown and waited on until
        // exposed, so the mouse events below reach a real widget.
        view = new engine::DrawingView(SharedProjectDocument(), &window);
        view->resize(400, 400);
        window.resize(400, 400);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        view->setViewCenter({4, 6});
        view->setViewSize(8);
        SetCanvasView(view);
        // Saves the canvas input slots so that the handlers set next are put back when services is
        // reset. The slots are then wired to the editing layer, including the grip drag.
        services =
            std::make_unique<testsupport::ScopedOverride<CanvasInputSlots>>(CanvasInputSeam());
        ConnectCanvasToEditing();
        CanvasInputSeam().DragGrip = DragGrip;
        ConnectCanvasInputHandlers(view);
    }
    void TearDown() override
    {
        // The slots are restored before the view is cleared and before the base fixture resets the
        // project.
        services.reset();
        SetCanvasView(nullptr);
        GripTest::TearDown();
    }
    // Converts a world point to the nearest widget pixel, because mouse events take integer
    // positions.
    QPoint At(const QPointF &p) { return view->worldToPixel(p).toPoint(); }

    QWidget window;
    engine::DrawingView *view = nullptr;
    std::unique_ptr<testsupport::ScopedOverride<CanvasInputSlots>> services;
};

TEST_F(GripCanvasTest, ThePreviewFollowsInTheOverlayAndTheFigureChangesOnRelease)
{
    Select({line});
    // Draws once and handles pending events, so the render count below is taken after the first
    // drawing.
    view->Redraw();
    view->picture();
    QApplication::processEvents();
    const QByteArray before = Content();
    const quint64 renders = view->RenderCount();
    const QString caption = UndoStepCaptionText();

    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, At({4, 8}));
    ASSERT_TRUE(CurrentGripDrag().active());
    for (const QPointF p : {QPointF(4.5, 9), QPointF(5, 10), QPointF(6, 11)}) {
        QTest::mouseMove(view, At(p));
        QApplication::processEvents();
    }
    view->picture();
    // While the button is down, the preview sits in the overlay, the render count has not moved,
    // and neither the content nor the caption has changed.
    EXPECT_FALSE(view->overlay().isEmpty());
    EXPECT_EQ(view->RenderCount(), renders) << "a move draws the drawing again";
    EXPECT_EQ(Content(), before) << "the figure changed before the release";
    EXPECT_EQ(UndoStepCaptionText(), caption);

    // Releasing at the last move point ends the drag and empties the overlay.
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, At({6, 11}));
    EXPECT_FALSE(CurrentGripDrag().active());
    EXPECT_TRUE(view->overlay().isEmpty());
    const QPointF end = engine::figure_cast<engine::LineFigure>(line)->EndPoint();
    // Compared in pixels, because the end point comes from a pixel position and need not equal
    // (6,11) exactly.
    EXPECT_EQ(At(end), At({6, 11}));
    EXPECT_EQ(UndoStepCaptionText(), QStringLiteral("Line Resize (Power)"));
}
