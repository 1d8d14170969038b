// The ruler grid by zoom, the tick snap by real mouse moves over a canvas, the area test, the
// click through a ruler's area and aligning a ruler to a page.
#include "canvas/canvasviews.h"
#include "canvas/keyhook.h"
#include "core/textroutines.h"
#include "document/projectdocument.h"
#include "platform/engine/figures.h"
#include "platform/engine/view.h"
#include "rulertestutil.h"
#include "support/fakemainwindow.h"

#include <QTest>
#include <QWheelEvent>
#include <cmath>

namespace {

class RulerCanvasTest : public RulerTest
{
protected:
    void SetUp() override
    {
        RulerTest::SetUp();
        m_view = std::make_unique<engine::DrawingView>(SharedProjectDocument());
        m_view->resize(800, 600);
        m_view->show();
        SetCanvasView(m_view.get());
        // The canvas's mouse-move handler: the ruler test on every move, as the canvas does.
        QObject::connect(m_view.get(), &engine::DrawingView::MouseMove,
                         [this](int, int, double x, double y, bool &) {
                             Seen = QPointF(x, y);
                             UpdateRulerSnapAt(m_view->pixelToWorld(m_view->cursorPixel()));
                         });
    }
    void TearDown() override
    {
        SetCanvasView(nullptr);
        m_view.reset();
        RulerTest::TearDown();
    }
    // A view whose pixel is `pixel` drawing units, centred on the point.
    void SetPixelSize(double pixel, QPointF centre = {4, 4})
    {
        m_view->setViewCenter(centre);
        m_view->setViewSize(pixel * m_view->height());
        ASSERT_NEAR(m_view->PixelSize(), pixel, pixel * 1e-9);
    }
    void MoveTo(const QPointF &world)
    {
        QTest::mouseMove(m_view.get(), m_view->worldToPixel(world).toPoint());
    }
    static bool Frozen(int32_t ruler)
    {
        return ProjectDocument().Layers().FindName("RULERGRID_" + QString::number(ruler))->Frozen();
    }
    std::unique_ptr<engine::DrawingView> m_view;
    QPointF Seen;
};

TEST_F(RulerCanvasTest, GridShowsOnlyWhenItsLinesLieMoreThanSixPixelsApart)
{
    BuildBoth();
    // Page ruler: 1/16 inch; floor-plan ruler at 1:48: 6 inches = 0.125 on paper.
    SetScale(0, 1, 48);
    RebuildRuler(1, QString());
    for (const auto &[ruler, spacing] :
         std::vector<std::pair<int32_t, double>>{{0, 0.0625}, {1, 0.125}}) {
        SetVisibleRuler(ruler, false);
        SetPixelSize(spacing / 6.05); // just over 6 pixels
        EXPECT_TRUE(IsRulerGridDisplayable(ruler, 0));
        UpdateRulerGridVisibility(0);
        EXPECT_FALSE(Frozen(ruler));
        EXPECT_TRUE(Frozen(1 - ruler));
        SetPixelSize(spacing / 5.95); // just under: the view change itself freezes it
        EXPECT_FALSE(IsRulerGridDisplayable(ruler, 0));
        EXPECT_TRUE(Frozen(ruler));
        // One step in, asked before zooming.
        EXPECT_TRUE(IsRulerGridDisplayable(ruler, 1.15));
    }
    // Display Grid off: frozen at any zoom; no ruler shown: both frozen.
    SetVisibleRuler(0, false);
    SetPixelSize(0.001);
    SetRulerSetting(0, 5, 0);
    UpdateRulerGridVisibility(0);
    EXPECT_TRUE(Frozen(0));
    SetVisibleRuler(-1, false);
    EXPECT_TRUE(Frozen(0) && Frozen(1));
}

TEST_F(RulerCanvasTest, WheelStepAcrossTheThresholdFreezesOrThawsTheGrid)
{
    BuildBoth();
    ProjectDocument().setModified(false);
    SetVisibleRuler(0, false);
    SetPixelSize(0.0625 / 5.5); // 5.5 pixels: frozen
    EXPECT_TRUE(Frozen(0));
    const QPoint at(400, 300);
    auto wheel = [&](int delta) {
        QWheelEvent e(at, m_view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_view.get(), &e);
    };
    wheel(120); // x1.15: 6.3 pixels
    EXPECT_FALSE(Frozen(0));
    wheel(-120);
    EXPECT_TRUE(Frozen(0));
    EXPECT_FALSE(ProjectDocument().modified());
}

TEST_F(RulerCanvasTest, PointerOverATurnedRulerSnapsToItsTickLattice)
{
    BuildBoth();
    const double angle = 30 * M_PI / 180;
    for (engine::Figure *f : {RulerInserts()[0].get(), RulerGridInserts()[0].get()}) {
        f->SetMember("InsertionPoint", QPointF(1, 2));
        f->SetMember("Rotation", angle);
    }
    SetVisibleRuler(0, false);
    SetPixelSize(0.005, {4, 5});
    ProjectDocument().setModified(false);

    // Inside the turned area: the first move switches the snap on, the next lands on ticks.
    const QPointF inside =
        QPointF(1, 2) + QPointF(3.013 * std::cos(angle) - 2.021 * std::sin(angle),
                                3.013 * std::sin(angle) + 2.021 * std::cos(angle));
    MoveTo(inside);
    const engine::SnapSettings &snap = ProjectDocument().snap();
    EXPECT_TRUE(snap.on);
    EXPECT_NEAR(snap.angle, angle, 1e-12);
    EXPECT_EQ(snap.base, QPointF(1, 2));
    EXPECT_NEAR(snap.spacing.x(), 0.0625, 1e-7);
    MoveTo(inside + QPointF(0.004, -0.003));
    const QPointF d = Seen - QPointF(1, 2);
    const double u = d.x() * std::cos(angle) + d.y() * std::sin(angle);
    const double v = -d.x() * std::sin(angle) + d.y() * std::cos(angle);
    EXPECT_NEAR(std::remainder(u, 0.0625), 0, 1e-9);
    EXPECT_NEAR(std::remainder(v, 0.0625), 0, 1e-9);
    EXPECT_NEAR(u, 3.0, 1e-9);
    EXPECT_NEAR(v, 2.0, 1e-9);

    // Space held: free, angle back to 0.
    bool &space = SpaceKeyDown();
    testsupport::ScopedOverride<bool> held{space};
    space = true;
    MoveTo(inside);
    EXPECT_FALSE(ProjectDocument().snap().on);
    EXPECT_EQ(ProjectDocument().snap().angle, 0.0);
    space = false;
    MoveTo(inside + QPointF(0.01, 0.01));
    EXPECT_TRUE(ProjectDocument().snap().on);
    // Outside the area: free.
    MoveTo(QPointF(5.9, 3.6));
    EXPECT_FALSE(ProjectDocument().snap().on);
    EXPECT_EQ(ProjectDocument().snap().angle, 0.0);
    EXPECT_FALSE(ProjectDocument().modified());
}

// The status pane shows the snap state.
class SnapStatusWindow : public testsupport::FakeMainWindow
{
public:
    void ShowSnapStatus(bool on) override { States.push_back(on); }
    std::vector<bool> States;
};

TEST_F(RulerCanvasTest, FloorPlanRulerAtQuarterInchScaleSnapsEveryEighth)
{
    SnapStatusWindow window;
    SetScale(0, 1, 48);
    BuildBoth();
    SetVisibleRuler(1, false);
    SetPixelSize(0.005, {4, 5});
    MoveTo({2.3, 4.3});
    MoveTo({2.31, 4.32});
    EXPECT_NEAR(ProjectDocument().snap().spacing.x(), 0.125, 1e-7);
    EXPECT_NEAR(std::remainder(Seen.x(), 0.125), 0, 1e-9);
    EXPECT_NEAR(std::remainder(Seen.y(), 0.125), 0, 1e-9);
    ASSERT_FALSE(window.States.empty());
    EXPECT_TRUE(window.States.back());
    // A hidden ruler's area does not snap.
    SetVisibleRuler(-1, false);
    MoveTo({2.3, 4.3});
    EXPECT_FALSE(ProjectDocument().snap().on);
    EXPECT_FALSE(window.States.back());
}

TEST_F(RulerTest, PointOnRulerByAreaBandAndCorner)
{
    BuildBoth();
    RulerInserts()[0]->SetMember("InsertionPoint", QPointF(10, 20));
    RulerInserts()[0]->SetMember("Rotation", M_PI / 2); // width runs up, height runs left
    struct Row
    {
        QPointF local; // in the ruler's own frame (Letter portrait 8.5 x 11)
        int32_t expected;
    };
    for (const Row &r : std::vector<Row>{{{4, 5}, 1},
                                         {{0, 0}, 1},
                                         {{8.49, 10.99}, 1},
                                         {{-0.5, 5}, 3},
                                         {{4, -0.5}, 4},
                                         {{-0.5, -0.5}, 5},
                                         {{-1.5, 5}, 0},
                                         {{9, 5}, 0},
                                         {{4, 11.5}, 0}}) {
        const QPointF world = QPointF(10, 20) + QPointF(-r.local.y(), r.local.x());
        EXPECT_EQ(IsPointOnRuler(0, world.x(), world.y()), r.expected)
            << r.local.x() << ", " << r.local.y();
    }
    // The area follows the page's paper: landscape makes it 11 wide.
    const QPointF wide = QPointF(10, 20) + QPointF(-5, 10);
    EXPECT_EQ(IsPointOnRuler(0, wide.x(), wide.y()), 0);
    SetPaper(8.5, 11, 2, 1, 1);
    EXPECT_EQ(IsPointOnRuler(0, wide.x(), wide.y()), 1);
    EXPECT_EQ(IsPointOnRuler(0, std::nan(""), 0), 0);
    DeleteRuler(1);
    EXPECT_EQ(IsPointOnRuler(1, 1, 1), 0);
    EXPECT_EQ(ProjectDocument().Figures().count(), 2); // nothing added for the test
}

TEST_F(RulerTest, ClickInsideTheAreaReachesTheFigureUnderneath)
{
    engine::Document &doc = ProjectDocument();
    auto line = doc.CreateFigure(int(engine::ObjectKind::Line));
    engine::figure_cast<engine::LineFigure>(line.get())->setStartPoint({1, 0.0625});
    engine::figure_cast<engine::LineFigure>(line.get())->setEndPoint({5, 0.0625});
    engine::Figure *wire = doc.AddFigure(std::move(line));
    BuildBoth();
    SetVisibleRuler(0, false);
    ProjectDocument().setModified(false);
    // On a grid line inside the area the grid insert is on top; the line underneath is reached.
    EXPECT_EQ(GetRulerIndexOfInsert(doc.FigureAt({3, 0.0625}, 0.01)), 0);
    EXPECT_EQ(FigureAtThroughRulers({3, 0.0625}, 0.01), wire);
    // On the strip the ruler is picked.
    EXPECT_EQ(FigureAtThroughRulers({-0.1, 3}, 0.01), RulerInserts()[0].get());
    EXPECT_EQ(RulerGridInserts()[0]->HighLight(), engine::DisplayState::Drawn);
    EXPECT_TRUE(IsRulerVisible(0));
    EXPECT_FALSE(ProjectDocument().modified());
}

TEST_F(RulerTest, AlignToPageEdgeAndMargin)
{
    BuildBoth();
    PageInfo &info = DocumentPageInfo()[1];
    info.LEFTMARGIN = 0.25f;
    info.TOPMARGIN = 0.75f;
    info.BOTTOMMARGIN = 0.5f;
    info.RIGHTMARGIN = 0.4f;
    struct Row
    {
        int32_t orientation, row, column, mode;
        QPointF expected;
    };
    for (const Row &r : std::vector<Row>{
             {1, 1, 2, 0, {17, -11}},       // row 2, column 3 of 2 x 3: page 6
             {1, 1, 2, 1, {17.25, -10.25}}, // the work area's lower-left corner
             {2, 1, 2, 0, {22, -8.5}},      // landscape
             {1, 1, 0, 1, {0.25, -10.25}},
         }) {
        SetPaper(8.5, 11, r.orientation, 3, 2);
        for (engine::Figure *f : {RulerInserts()[1].get(), RulerGridInserts()[1].get()})
            f->SetMember("Rotation", 1.0);
        SetRulerSetting(1, 2, 1); // locked rulers align too
        ProjectDocument().setModified(false);
        AlignRuler(1, r.row, r.column, r.mode);
        for (engine::Figure *f : {RulerInserts()[1].get(), RulerGridInserts()[1].get()}) {
            EXPECT_EQ(f->GetMember("InsertionPoint").toPointF(), r.expected);
            EXPECT_EQ(f->GetMember("Rotation").toDouble(), 0.0);
        }
        EXPECT_FALSE(ProjectDocument().modified());
    }
    const QPointF before = RulerInserts()[1]->GetMember("InsertionPoint").toPointF();
    AlignRuler(1, 0, 0, 2); // any other mode moves nothing
    EXPECT_EQ(RulerInserts()[1]->GetMember("InsertionPoint").toPointF(), before);
}

} // namespace
