// The drawing tools driven as a user drives them: presses and moves on the canvas through the
// input dispatch, checking what each tool adds to the document, its undo steps, its previews
// on the overlay and how right clicks end a figure or the tool.
#include "canvas/canvasinput.h"
#include "canvas/canvasoverlay.h"
#include "canvas/canvasviews.h"
#include "canvas/drawingtooldefaults.h"
#include "canvas/drawingtools.h"
#include "canvas/figureinprogress.h"
#include "canvas/figurerecords.h"
#include "canvas/keyhook.h"
#include "core/frmcustomsymbolsize.h"
#include "core/globals.h"
#include "core/propertiespanelinterface.h"
#include "core/settings.h"
#include "document/categorylayers.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "document/projectinfo.h"
#include "document/versioninfo.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/overlay.h"
#include "platform/engine/styles.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"
#include "support/fakemainwindow.h"
#include "support/messageanswerer.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

using testsupport::ScopedOverride;

// Drives the tools through a real 800 by 600 view of the project document, with the tool seams
// replaced by recorders. Undo steps are kept as caption/kind strings, an offered scale ratio is
// stored and finished wires are listed. The panel guard installs the fake properties panel for the
// fixture's life.
class DrawingToolTest : public ::testing::Test
{
public:
    engine::Document &doc() { return ProjectDocument(); }

protected:
    // The order matters. The project is reset and the pen table loaded before the tool state is
    // rebuilt from its start-up values. Only then are pen colour 3, pen style row 5 and fill
    // colour 4 set, and every figure is later checked against these. A scale factor of 0 means no
    // scale ratio.
    void SetUp() override
    {
        reset();
        LoadPenStyleTable();
        ActiveDrawingTool() = DrawingToolState();
        InitializeDrawingToolValues();
        DrawingToolState &t = ActiveDrawingTool();
        t.penColor = 3;
        t.penStyle = 5; // "Dashed": its engine value, not 5 (the engine's "no pen")
        t.fillColor = 4;
        CurrentProjectInfo().ScaleFactor = 0;
        Settings().LineWallSize = 6;
        Settings().LineWallAlignment = 0;
        Settings().ScaleRatioCalculatorDistance = 120;

        // Waiting for the window to be exposed lets the synthetic mouse events reach a shown
        // window.
        view = std::make_unique<engine::DrawingView>(SharedProjectDocument());
        view->resize(800, 600);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->setViewSize(6); // 0.01 inch per pixel, x 0 to 8, y 0 to 6
        view->setViewCenter({4, 3});
        // The canvas uses this view, its mouse events are routed to the tools, and
        // FinishFigureInProgress closes the tool's figure through FinishDrawingToolFigure.
        SetCanvasView(view.get());
        ConnectCanvasInputHandlers(view.get());
        SetFigureInProgressFinisher(FinishDrawingToolFigure);

        DrawingToolSlots &h = DrawingToolSeam();
        // Records each step as caption/kind and gives group id 1 to a step that has none, so the
        // steps of one action share it.
        h.AddUndoStep = [this](const QString &what, int32_t kind, engine::Figure *, int32_t &g) {
            undo.push_back(what + QStringLiteral("/") + QString::number(kind));
            if (g < 1)
                g = 1;
            return g;
        };
        // The scale calculator's applied ratio and each finished wire with its code are kept for
        // the tests to check.
        h.ApplyScaleRatio = [this](int32_t n) { appliedRatio = n; };
        h.FinishWireFigure = [this](engine::Document &, engine::Figure *wire, int32_t code) {
            finishedWires.push_back({wire, code});
        };
        // Cleared so tests can check that previews and measurements never mark the document
        // changed. The first picture is drawn and pending events are run before any input.
        ProjectDocument().setModified(false);
        view->picture();
        QApplication::processEvents();
    }
    // Previews and the crosshair are cleared while the view still exists. The finisher and canvas
    // view are unset before the view is destroyed, and held keys are released so a failed test
    // cannot leave D or A held for the next one.
    void TearDown() override
    {
        RecreateCanvasBackingBitmap(true);
        EraseCrosshairMarker(true);
        SetFigureInProgressFinisher({});
        SetCanvasView(nullptr);
        ActiveDrawingTool() = DrawingToolState();
        ReleaseAllHeldKeys();
        view.reset();
        CurrentProject().Reset();
    }

    // A new empty project the user may edit.
    void reset()
    {
        CurrentProject().Reset();
        CurrentVersionInfo().EDITLOCKLEVEL = 2;
    }
    // px rounds to a whole pixel, and world gives the drawing point that a click at p really
    // reaches. At 0.01 inch per pixel this rounding is why results are compared within Near.
    QPoint px(const QPointF &p) const { return view->worldToPixel(p).toPoint(); }
    QPointF world(const QPointF &p) const { return view->pixelToWorld(px(p)); }
    void move(const QPointF &p) { QTest::mouseMove(view.get(), px(p)); }
    // Moving first lets the tool see the pointer at p before the press, as a user's click would.
    void click(const QPointF &p, Qt::MouseButton b = Qt::LeftButton)
    {
        move(p);
        QTest::mouseClick(view.get(), b, {}, px(p));
    }
    // First click, then a move and a click at each further point.
    void draw(int32_t tool, int32_t interact, const std::vector<QPointF> &points)
    {
        // The tool is chosen by setting its code and interaction type in the active state
        // directly.
        ActiveDrawingTool().toolCode = tool;
        ActiveDrawingTool().interactType = interact;
        // Start from elsewhere: a move to where the last one ended is not a move.
        move({7.9, 5.9});
        for (const QPointF &p : points)
            click(p);
    }
    int figures() { return doc().Figures().count(); }
    engine::Figure *last() { return doc().Figures().item(figures() - 1); }
    // Previews show up as extra overlay items, which the tests count.
    int overlayItems() const { return view->overlay().count(); }

    // These hold the globals and seams a test changes, so each test starts from the same values.
    ScopedOverride<VersionInfo> version{CurrentVersionInfo()};
    ScopedOverride<ProjectInfo> project{CurrentProjectInfo()};
    ScopedOverride<ProgramSettings> settings{Settings()};
    ScopedOverride<GlobalValues> globals{Globals()};
    ScopedOverride<CanvasInputSlots> input{CanvasInputSeam()};
    ScopedOverride<CanvasViewSlots> viewHooks{CanvasViewSeam()};
    ScopedOverride<DrawingToolSlots> toolHooks{DrawingToolSeam()};
    std::unique_ptr<engine::DrawingView> view;
    std::vector<QString> undo;
    std::array<QString, 3> captions;
    // The panel the tools write their captions into and read the text box's text from.
    struct Panel : PropertiesPanelInterface
    {
        explicit Panel(std::array<QString, 3> *c) : captions(c) {}
        std::array<QString, 3> *captions;
        QString textInput;
        // Any index is clamped into 0 to 2, so every caption a tool writes lands in one of the
        // three slots.
        void SetPropertiesLabelText(int32_t i, const QString &text) override
        {
            (*captions)[size_t(std::clamp(i, 0, 2))] = text;
        }
        QString TextInput() const override { return textInput; }
        // What a tool's end asks of the panel.
        void ResetSelectionProperties(int32_t mode) override
        {
            calls << QStringLiteral("reset ") + QString::number(mode);
        }
        void SetupPropertiesFromTreeNode() override { calls << QStringLiteral("set-up"); }
        // The requests a tool's end makes, in order, as checked in the EndCurrentTool test.
        QStringList calls;
    } panel{&captions};
    ScopedPropertiesPanel panelGuard{&panel};
    // Set only by ApplyScaleRatio; 0 means no ratio was applied.
    int32_t appliedRatio = 0;
    std::vector<std::pair<engine::Figure *, int32_t>> finishedWires;
};

constexpr double Near = 0.011; // one pixel, and a little

// Each committed figure is expected to record two identical kind-1 steps under its caption.
QStringList Twice(const QString &caption)
{
    return {caption + QStringLiteral("/1"), caption + QStringLiteral("/1")};
}

} // namespace

// Each case draws one figure in a fresh project, with a first click and then a click at the end
// point. It then checks the kind, the shared pen, label and layer, the undo steps, the tool's own
// geometry, and that the tool waits for the next figure.
TEST_F(DrawingToolTest, EachToolAddsItsFigureWithItsRecordsPenAndUndoSteps)
{
    struct Case
    {
        const char *name;
        int32_t tool, interact;
        std::vector<QPointF> points;
        engine::ObjectKind kind;
        QString caption;
        std::function<void(const engine::Figure &, DrawingToolTest &)> check;
    };
    using K = engine::ObjectKind;
    const Case cases[] = {
        {"a free line ends at the click",
         LineTool,
         1,
         {{1, 1}, {3, 2}},
         K::Line,
         "Line Creation",
         [](const engine::Figure &f, DrawingToolTest &) {
             const auto &l = static_cast<const engine::LineFigure &>(f);
             EXPECT_NEAR(l.StartPoint().x(), 1, Near);
             EXPECT_NEAR(l.EndPoint().x(), 3, Near);
             EXPECT_NEAR(l.EndPoint().y(), 2, Near);
         }},
        {"a line at 40 degrees snaps to the 45-degree ray at the nearer crossing",
         LineTool,
         3,
         {{1, 1}, {1 + 2 * std::cos(0.698), 1 + 2 * std::sin(0.698)}},
         K::Line,
         "Line Creation",
         [](const engine::Figure &f, DrawingToolTest &) {
             // 0.698 radians is about 40 degrees, so the cursor at (2.53, 2.29) lies 1.53 right of
             // and 1.29 above (1,1).
             const auto &l = static_cast<const engine::LineFigure &>(f);
             // The horizontal line through the cursor (y 2.29) meets the ray first.
             EXPECT_NEAR(l.EndPoint().x(), l.EndPoint().y(), 1e-9);
             EXPECT_NEAR(l.EndPoint().y(), 1 + 2 * std::sin(0.698), Near);
         }},
        {"a line at 50 degrees snaps to the same ray through the vertical crossing",
         LineTool,
         3,
         {{1, 1}, {1 + 2 * std::cos(0.873), 1 + 2 * std::sin(0.873)}},
         K::Line,
         "Line Creation",
         [](const engine::Figure &f, DrawingToolTest &) {
             // 0.873 radians is about 50 degrees, so the cursor is at (2.29, 2.53). The vertical
             // line x 2.29 meets the 45-degree ray from (1,1) at (2.29, 2.29).
             const auto &l = static_cast<const engine::LineFigure &>(f);
             EXPECT_NEAR(l.EndPoint().x(), l.EndPoint().y(), 1e-9);
             EXPECT_NEAR(l.EndPoint().x(), 1 + 2 * std::cos(0.873), Near);
         }},
        {"a rectangle dragged to the lower left is stored from its lower-left corner",
         RectangleTool,
         1,
         {{3, 3}, {1, 2}},
         K::Rect,
         "Rectangle Creation",
         [](const engine::Figure &f, DrawingToolTest &) {
             // Dragged from (3,3) to (1,2), the rectangle spans x 1 to 3 and y 2 to 3, and it
             // takes the tool's fill colour 4.
             const auto &r = static_cast<const engine::RectFigure &>(f);
             EXPECT_NEAR(r.InsertionPoint().x(), 1, Near);
             EXPECT_NEAR(r.InsertionPoint().y(), 2, Near);
             EXPECT_NEAR(r.width(), 2, Near);
             EXPECT_NEAR(r.height(), 1, Near);
             EXPECT_EQ(r.FillColor().ColorIndex(), 4);
         }},
        {"a box dragged 3 by 1 becomes a 1 by 1 square right of and below the start",
         BoxTool,
         1,
         {{1, 3}, {4, 2}},
         K::Rect,
         "Box Creation",
         [](const engine::Figure &f, DrawingToolTest &) {
             // The drag is 3 wide and 1 tall. The shorter side sets both sides, which stay at the
             // start x of 1 and reach down to the end y of 2.
             const auto &r = static_cast<const engine::RectFigure &>(f);
             EXPECT_NEAR(r.width(), 1, Near);
             EXPECT_NEAR(r.height(), 1, Near);
             EXPECT_NEAR(r.InsertionPoint().x(), 1, Near);
             EXPECT_NEAR(r.InsertionPoint().y(), 2, Near);
         }},
        {"an ellipse dragged 4 by 1 lies along x",
         EllipseTool,
         1,
         {{0.5, 1}, {4.5, 2}},
         K::Ellipse,
         "Ellipse Creation",
         [](const engine::Figure &f, DrawingToolTest &) {
             // A 4 by 1 drag gives half-axes 2 and 0.5 around the drag's middle (2.5,1.5), with
             // the longer one along x.
             const auto &e = static_cast<const engine::EllipseFigure &>(f);
             EXPECT_NEAR(e.MajorLength(), 2, Near);
             EXPECT_NEAR(e.MinorLength(), 0.5, Near);
             EXPECT_NEAR(e.MajorAngle(), 0, 1e-9);
             EXPECT_NEAR(e.CenterPoint().x(), 2.5, Near);
             EXPECT_NEAR(e.CenterPoint().y(), 1.5, Near);
         }},
        {"an ellipse dragged 1 by 4 lies along y",
         EllipseTool,
         1,
         {{1, 5}, {2, 1}},
         K::Ellipse,
         "Ellipse Creation",
         [](const engine::Figure &f, DrawingToolTest &) {
             // From (1,5) to (2,1) the drag is 1 wide and 4 tall, so the major half-axis of 2
             // turns a quarter turn and the centre is at y 3.
             const auto &e = static_cast<const engine::EllipseFigure &>(f);
             EXPECT_NEAR(e.MajorLength(), 2, Near);
             EXPECT_NEAR(e.MinorLength(), 0.5, Near);
             EXPECT_NEAR(e.MajorAngle(), M_PI / 2, 1e-9);
             EXPECT_NEAR(e.CenterPoint().y(), 3, Near);
         }},
        {"a circle from its centre",
         CircleTool,
         1,
         {{2, 2}, {3, 2}},
         K::Circle,
         "Circle Creation",
         [](const engine::Figure &f, DrawingToolTest &) {
             // The first click is the centre, and the distance to the second click, 1, is the
             // radius.
             const auto &c = static_cast<const engine::CircleFigure &>(f);
             EXPECT_NEAR(c.Radius(), 1, Near);
             EXPECT_NEAR(c.CenterPoint().x(), 2, Near);
         }},
        {"a circle in a box takes half the shorter side",
         CircleTool,
         2,
         {{2, 2}, {4, 1}},
         K::Circle,
         "Circle Creation",
         [](const engine::Figure &f, DrawingToolTest &) {
             // The 2 by 1 box from (2,2) to (4,1) gives radius 0.5, with the circle at the start
             // corner: x 2 to 3, y 1 to 2.
             const auto &c = static_cast<const engine::CircleFigure &>(f);
             EXPECT_NEAR(c.Radius(), 0.5, Near);
             EXPECT_NEAR(c.CenterPoint().x(), 2.5, Near);
             EXPECT_NEAR(c.CenterPoint().y(), 1.5, Near);
         }},
        {"an arc is a two-vertex polyline with the arc bulge",
         ArcTool,
         1,
         {{1, 1}, {3, 1}},
         K::Polyline,
         "Arc Creation",
         [](const engine::Figure &f, DrawingToolTest &) {
             // The arc keeps only its two clicked points, and its curve comes from the bulge on
             // the first segment.
             const auto &p = static_cast<const engine::PolylineFigure &>(f);
             ASSERT_EQ(p.vertexCount(), 2);
             EXPECT_NEAR(p.vertex(1).x(), 3, Near);
             EXPECT_DOUBLE_EQ(p.GetBulge(0), 0.25);
             EXPECT_EQ(p.FillMode(), engine::FillModes::None);
         }},
        {"a sweeping wire never fills and is marked for its circuit",
         SweepingWireTool,
         1,
         {{1, 1}, {3, 1}},
         K::Polyline,
         "Sweeping Wire Creation",
         [](const engine::Figure &f, DrawingToolTest &) {
             // Unlike the other figures, its kind code field holds 254 instead of the negated tool
             // code.
             EXPECT_EQ(f.FillMode(), engine::FillModes::None);
             EXPECT_EQ(GetLabelField(f, LabelField::KindCode), QStringLiteral("254"));
         }},
        {"an image box waits for its picture",
         ImageBoxTool,
         1,
         {{1, 1}, {3, 2}},
         K::Image,
         "Image Box Creation",
         [](const engine::Figure &f, DrawingToolTest &) {
             // Image boxes are the one kind checked for their own pen colour, 180, instead of the
             // tool's.
             const auto &i = static_cast<const engine::ImageFigure &>(f);
             EXPECT_EQ(i.Display(), 9);
             EXPECT_EQ(i.PenColor().ColorIndex(), 180);
             EXPECT_NEAR(i.width(), 2, Near);
         }},
        {"an aligned dimension gets a document style equal to the tool's",
         DimensionTool,
         1,
         {{1, 1}, {3, 1}},
         K::Dimension,
         "Dimension Creation",
         [](const engine::Figure &f, DrawingToolTest &t) {
             // The dimension's style is a document style under a generated name.
             const auto &d = static_cast<const engine::DimensionFigure &>(f);
             EXPECT_NEAR(d.DimLength(), 2, Near);
             EXPECT_TRUE(t.doc().DimStyles().FindName(d.StyleName()));
             EXPECT_TRUE(d.StyleName().startsWith(QStringLiteral("DimStyle_")));
         }},
    };
    // Each case starts from a reset project and an empty undo list, so the new figure is the last
    // one and its steps are the only ones recorded.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        undo.clear();
        const int before = figures();
        draw(c.tool, c.interact, c.points);
        ASSERT_EQ(figures(), before + 1);
        const engine::Figure &f = *last();
        EXPECT_EQ(f.kind(), c.kind);
        // Image boxes carry their own pen colour, and image boxes and dimensions carry their own
        // pen style. Only the other kinds are checked against the tool's colour 3 and the engine
        // value of row 5.
        if (c.tool != ImageBoxTool) {
            EXPECT_EQ(f.PenColor().ColorIndex(), 3);
        }
        if (c.tool != DimensionTool && c.tool != ImageBoxTool) {
            EXPECT_EQ(f.PenStyle(), PenStyleEngineValue(5));
        }
        // The kind code label field holds the negated tool code, except for the sweeping wire's
        // 254.
        EXPECT_EQ(GetLabelField(f, LabelField::KindCode),
                  c.tool == SweepingWireTool ? QStringLiteral("254") : QString::number(-c.tool));
        EXPECT_EQ(f.url(), QString(8, QChar(0x7F)));
        // Figures go on the layer of the tree selection's category and sub-category.
        EXPECT_EQ(f.LayerName(), GetCategoryLayerName(CurrentTreeSelection().Category,
                                                      CurrentTreeSelection().SubCategory));
        EXPECT_EQ(QStringList(undo.begin(), undo.end()), Twice(c.caption));
        c.check(f, *this);
        // The tool waits for the next figure.
        EXPECT_EQ(ActiveDrawingTool().toolCode, c.tool);
        EXPECT_EQ(ActiveDrawingTool().phase, 0);
        EXPECT_FALSE(ActiveDrawingTool().previewFigure);
        // Clears the canvas before the next case.
        RecreateCanvasBackingBitmap(true);
    }
}

// Three clicks give a polyline of three vertices, with phase 2 marking the figure as still under
// way. The first segment records two kind-1 creation steps and the second records two kind-0
// segment steps.
TEST_F(DrawingToolTest, APolylineAddsASegmentPerClickAndARightClickEndsItKeepingIt)
{
    for (const int32_t tool : {PolylineTool, StraightWireTool}) {
        SCOPED_TRACE(tool);
        reset();
        undo.clear();
        finishedWires.clear();
        draw(tool, 1, {{1, 1}, {2, 1}, {2, 2}});
        ASSERT_EQ(figures(), 1);
        const auto *p = engine::figure_cast<engine::PolylineFigure>(last());
        ASSERT_TRUE(p);
        ASSERT_EQ(p->vertexCount(), 3);
        EXPECT_NEAR(p->vertex(2).y(), 2, Near);
        EXPECT_EQ(ActiveDrawingTool().phase, 2);
        const QString first =
            tool == PolylineTool ? QStringLiteral("Polyline") : QStringLiteral("Straight Wire");
        EXPECT_EQ(QStringList(undo.begin(), undo.end()),
                  (QStringList{first + " Creation/1", first + " Creation/1",
                               first + " Segment Creation/0", first + " Segment Creation/0"}));
        if (tool == StraightWireTool) {
            EXPECT_EQ(p->FillMode(), engine::FillModes::None);
        }

        // The first right click ends the figure but keeps both it and the tool, and only a
        // straight wire is handed to FinishWireFigure. The second right click, with no figure
        // under way, ends the tool.
        click({3, 3}, Qt::RightButton);
        EXPECT_EQ(figures(), 1) << "the figure drawn so far stays";
        EXPECT_EQ(ActiveDrawingTool().toolCode, tool);
        EXPECT_EQ(ActiveDrawingTool().phase, 0);
        EXPECT_EQ(finishedWires.size(), tool == StraightWireTool ? 1u : 0u);
        click({3, 3}, Qt::RightButton);
        EXPECT_EQ(ActiveDrawingTool().toolCode, 0) << "a second right click ends the tool";
    }
}

// After one click and a move, the rectangle's preview adds overlay items. A right click then adds
// nothing, drops the preview and restarts the tool, whereas the distance and area tools end at
// once.
TEST_F(DrawingToolTest, ARightClickDropsAnyOtherPreviewAndTheMeasurementsEndAtOnce)
{
    const int items = overlayItems();
    draw(RectangleTool, 1, {{1, 1}});
    move({2, 2});
    EXPECT_GT(overlayItems(), items);
    click({2, 2}, Qt::RightButton);
    EXPECT_EQ(figures(), 0);
    EXPECT_EQ(ActiveDrawingTool().toolCode, RectangleTool);
    EXPECT_EQ(ActiveDrawingTool().phase, 0);
    EXPECT_FALSE(ActiveDrawingTool().previewFigure);

    for (const int32_t tool : {DistanceTool, AreaTool}) {
        draw(tool, 1, {{1, 1}});
        move({2, 2});
        click({2, 2}, Qt::RightButton);
        EXPECT_EQ(ActiveDrawingTool().toolCode, 0) << tool;
    }
    EXPECT_EQ(figures(), 0);
}

// Two clicks leave the polyline under way. FinishFigureInProgress then closes it and keeps the
// figure.
TEST_F(DrawingToolTest, ClosingMidPolylineEndsTheFigureAndAnUndoneFigureIsNeverExtended)
{
    draw(PolylineTool, 1, {{1, 1}, {2, 1}});
    ASSERT_EQ(ActiveDrawingTool().phase, 2);
    FinishFigureInProgress();
    EXPECT_EQ(ActiveDrawingTool().phase, 0);
    EXPECT_EQ(figures(), 1);

    // The figure under way goes (as an undo or a delete takes it): the next click adds nothing
    // to a figure the document no longer has.
    draw(PolylineTool, 1, {{1, 3}, {2, 3}});
    ASSERT_EQ(ActiveDrawingTool().phase, 2);
    // The click must neither add nor extend a figure, and the tool goes back to phase 0.
    doc().Figures().Delete(last());
    const int before = figures();
    click({3, 4});
    EXPECT_EQ(figures(), before);
    EXPECT_EQ(ActiveDrawingTool().phase, 0);
}

// At 1:48 the 3 paper inches from (1,1) to (4,1) are 3 × 48 = 144 real inches, so a one-pixel
// error grows to 48 × Near. With includeWallDimension set, a dimension follows the outline, each
// with its own pair of undo steps, and the next wall starts at (4,1) in phase 1.
TEST_F(DrawingToolTest, AWallAddsItsOutlineAndDimensionAndTheNextWallStartsAtItsEnd)
{
    CurrentProjectInfo().ScaleFactor = 1.0 / 48;
    ActiveDrawingTool().includeWallDimension = 1;
    draw(WallTool, 1, {{1, 1}, {4, 1}});
    ASSERT_EQ(figures(), 2);
    const auto *outline = engine::figure_cast<engine::PolylineFigure>(doc().Figures().item(0));
    ASSERT_TRUE(outline);
    EXPECT_EQ(outline->vertexCount(), 5);
    EXPECT_TRUE(outline->closed());
    EXPECT_EQ(outline->FillMode(), engine::FillModes::Solid);
    EXPECT_EQ(outline->LayerName(), GetCategoryLayerName(1, 1));
    // 6 inches at 1:48 is an eighth of an inch on paper; the Label keeps the real sizes.
    EXPECT_NEAR(outline->GetBoundingBox().height(), 0.125, 1e-9);
    EXPECT_NEAR(GetLabelValue(*outline, LabelField::WallThickness), 6, 1e-9);
    EXPECT_NEAR(GetLabelValue(*outline, LabelField::WallLength), 144, 48 * Near);
    EXPECT_EQ(doc().Figures().item(1)->kind(), engine::ObjectKind::Dimension);
    EXPECT_EQ(QStringList(undo.begin(), undo.end()),
              Twice("Add Stud Wall") + Twice("Dimension Creation"));
    EXPECT_EQ(ActiveDrawingTool().toolCode, WallTool);
    EXPECT_EQ(ActiveDrawingTool().phase, 1);
    EXPECT_NEAR(ActiveDrawingTool().startPoint.x(), 4, Near);
}

TEST_F(DrawingToolTest, AWallWithoutAScaleRatioKeepsItsThickness)
{
    // With no scale ratio the thickness stays 6, and the label's length is the paper length, 2.
    CurrentProjectInfo().ScaleFactor = 0;
    draw(WallTool, 1, {{1, 1}, {3, 1}});
    ASSERT_EQ(figures(), 1);
    EXPECT_NEAR(last()->GetBoundingBox().height(), 6, 1e-9);
    EXPECT_NEAR(GetLabelValue(*last(), LabelField::WallLength), 2, Near);
}

// ScaleRatioCalculatorDistance is 120, so a 1.2-inch drag offers 120 / 1.2 = 100, which is
// accepted through the message box. A one-pixel drag offers nothing and shows no message. The tool
// ends either way and never adds a figure.
TEST_F(DrawingToolTest, TheScaleCalculatorOffersARatioOnlyInsideItsRange)
{
    struct Case
    {
        QPointF to;
        int32_t offered;
    } const cases[] = {{{2.2, 1}, 100}, {{1.01, 1}, 0}};
    for (const Case &c : cases) {
        MessageAnswerer yes; // the first button is Yes
        appliedRatio = 0;
        draw(ScaleCalculatorTool, 1, {{1, 1}, c.to});
        EXPECT_EQ(figures(), 0);
        EXPECT_EQ(appliedRatio, c.offered);
        ASSERT_EQ(yes.Texts.size(), c.offered ? 1 : 0);
        if (c.offered) {
            EXPECT_TRUE(yes.Texts[0].contains(QStringLiteral("scale ratio value to 1:100?")))
                << yes.Texts[0].toStdString();
            EXPECT_EQ(yes.Titles[0], QStringLiteral("Change Scale Ratio Value"));
        }
        EXPECT_EQ(ActiveDrawingTool().toolCode, 0);
    }
}

// Holding A at a click starts the area tool. At 1:48 each paper inch is 4 feet, so the 2.5 by 5
// rectangle to (3.5,5.5) is 10 by 20 feet, or 200 square feet. Holding D starts the distance tool
// the same way, and each tool ends on its second click.
TEST_F(DrawingToolTest, DAndAClickMeasureWithoutTouchingTheDocument)
{
    CurrentProjectInfo().ScaleFactor = 1.0 / 48;
    engine::DimStyle *standard = doc().DimStyles().FindName(QStringLiteral("Standard"));
    ASSERT_TRUE(standard);
    const QRgb colour = standard->TextColor();
    const double height = standard->TextHeight();
    const auto revision = doc().revision();

    SetHeldKey('A', true);
    click({1, 0.5});
    SetHeldKey('A', false);
    ASSERT_EQ(ActiveDrawingTool().toolCode, AreaTool);
    move({3.5, 5.5});
    EXPECT_TRUE(DrawingToolStatusText().endsWith(QStringLiteral("(200 Sq Ft)")))
        << DrawingToolStatusText().toStdString();
    click({3.5, 5.5});
    EXPECT_EQ(ActiveDrawingTool().toolCode, 0);

    SetHeldKey('D', true);
    click({1, 1});
    SetHeldKey('D', false);
    ASSERT_EQ(ActiveDrawingTool().toolCode, DistanceTool);
    move({3, 1});
    EXPECT_TRUE(DrawingToolStatusText().startsWith(QStringLiteral("Measurement: ")));
    EXPECT_NE(DrawingToolStatusText(), QStringLiteral("Measurement: "));
    click({3, 1});
    EXPECT_EQ(ActiveDrawingTool().toolCode, 0);

    // The measurements leave the figures, the revision and the modified flag as they were, and
    // leave the Standard dimension style's text colour and height unchanged.
    EXPECT_EQ(figures(), 0);
    EXPECT_EQ(doc().revision(), revision);
    EXPECT_FALSE(doc().modified());
    EXPECT_EQ(standard->TextColor(), colour);
    EXPECT_EQ(standard->TextHeight(), height);
}

TEST_F(DrawingToolTest, APreviewStepNeverTouchesTheDocumentAndTheLastOneIsWhatIsCommitted)
{
    // For each tool, two moves after the first click may change only the overlay. The revision
    // stays the same, the document is not marked modified and the view does not render again.
    for (const int32_t tool : {LineTool, RectangleTool, DimensionTool, WallTool}) {
        SCOPED_TRACE(tool);
        reset();
        draw(tool, 1, {{1, 1}});
        view->picture();
        const auto revision = doc().revision();
        const quint64 renders = view->RenderCount();
        move({2.5, 2});
        move({3, 2.5});
        view->picture();
        EXPECT_EQ(doc().revision(), revision);
        EXPECT_FALSE(doc().modified());
        EXPECT_EQ(view->RenderCount(), renders);
        EXPECT_EQ(ActiveDrawingTool().previewDrawn, 1);
        // The preview as shown, copied before the click commits, with the tool's pen colour.
        auto shown = ActiveDrawingTool().previewFigure->Copy();
        shown->setPenColor(engine::FigureColor::fromIndex(ActiveDrawingTool().penColor));
        click({3, 2.5});
        ASSERT_GE(figures(), 1);
        const engine::Figure *committed = doc().Figures().item(0);
        // From (1,1) to (3,2.5) the centre line is the hypotenuse of 2 and 1.5, which is 2.5.
        if (tool == WallTool) {
            // The outline's length is the centre line's.
            EXPECT_NEAR(GetLabelValue(*committed, LabelField::WallLength), 2.5, Near);
        } else {
            EXPECT_EQ(committed->GetBoundingBox(), shown->GetBoundingBox());
        }
        RecreateCanvasBackingBitmap(true);
    }
}

TEST_F(DrawingToolTest,
       EraseOnlyTwiceLeavesTheCanvasAsBeforeAndAZoomRedrawsThePreviewUnderThePointer)
{
    // A second erase must not draw the preview back. After two erases the overlay is as it was
    // before the tool, and no preview counts as drawn.
    const int empty = overlayItems();
    draw(LineTool, 1, {{1, 1}});
    move({2, 2});
    const int shown = overlayItems();
    ASSERT_GT(shown, empty);
    UpdateDrawingToolPreview(1, 1, 2, 2, true);
    UpdateDrawingToolPreview(1, 1, 2, 2, true);
    EXPECT_EQ(overlayItems(), empty);
    EXPECT_EQ(ActiveDrawingTool().previewDrawn, 0);

    // PutCanvasPreviewsBack restores the overlay items the preview had.
    PutCanvasPreviewsBack();
    ASSERT_EQ(overlayItems(), shown);
    // The pointer stays on its pixel while the view zooms about its centre: the preview and
    // the crosshair follow it to the drawing point now under it, and no line stays behind.
    const QPoint pointer = px({2, 2});
    ASSERT_TRUE(ZoomCanvasStep(true));
    const QPointF under = view->pixelToWorld(pointer);
    // The zoom must move the drawing point under the pointer by more than 0.1, or following it
    // would show nothing.
    ASSERT_GT(std::hypot(under.x() - 2, under.y() - 2), 0.1);
    EXPECT_EQ(overlayItems(), shown);
    EXPECT_EQ(ActiveDrawingTool().previewDrawn, 1);
    const auto *line =
        engine::figure_cast<engine::LineFigure>(ActiveDrawingTool().previewFigure.get());
    ASSERT_TRUE(line);
    EXPECT_NEAR(line->EndPoint().x(), under.x(), 1e-9);
    EXPECT_NEAR(line->EndPoint().y(), under.y(), 1e-9);
    const CrosshairState &cross = CrosshairCursor();
    ASSERT_TRUE(cross.drawn);
    EXPECT_NEAR(cross.x, under.x(), 1e-9);
    EXPECT_NEAR(cross.y, under.y(), 1e-9);
    // A second zoom leaves one crosshair, still under the pointer.
    ASSERT_TRUE(ZoomCanvasStep(false));
    EXPECT_EQ(overlayItems(), shown);
    EXPECT_NEAR(CrosshairCursor().x, view->pixelToWorld(pointer).x(), 1e-9);
}

TEST_F(DrawingToolTest, TheLabelAndMeasuringToolsAddNothingAndTheSizeToolHandsOnItsLength)
{
    // At scale factor 0.5, the size tool's 2 paper inches are passed on as 2 / 0.5 = 4, together
    // with the start point.
    CurrentProjectInfo().ScaleFactor = 0.5;
    QPointF measuredFrom;
    double measured = 0;
    DrawingToolSeam().DynamicSymbolSizeMeasured = [&](const QPointF &start, double length) {
        measuredFrom = start;
        measured = length;
    };
    struct Case
    {
        int32_t tool, toolAfter;
    } const cases[] = {
        {LabelTool, LabelTool}, {DistanceTool, 0}, {AreaTool, 0}, {SymbolSizeTool, 0}};
    // Each tool gets a first and a second click. None adds a figure or an undo step; the label
    // tool stays ready for the next label, and the others end.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tool);
        draw(c.tool, 1, {{1, 1}, {3, 1}});
        EXPECT_EQ(figures(), 0);
        EXPECT_TRUE(undo.empty());
        EXPECT_EQ(ActiveDrawingTool().toolCode, c.toolAfter);
        EXPECT_EQ(ActiveDrawingTool().phase, 0);
        RecreateCanvasBackingBitmap(true);
    }
    EXPECT_NEAR(measuredFrom.x(), 1, Near);
    EXPECT_NEAR(measured, 4, 2 * Near) << "2 inches on paper at 1:2";
}

TEST_F(DrawingToolTest, ATextBoxIsBuiltFromThePanelsTextAndASweepingWireIsRecordedOnce)
{
    // The text box takes its text from the panel's text input. Every text figure is searched,
    // since the text may be in any figure added.
    panel.textInput = QStringLiteral("Kitchen");
    draw(TextBoxTool, 1, {{1, 3}, {3, 2}});
    bool found = false;
    for (int i = 0; i < figures(); ++i)
        if (auto *text = engine::figure_cast<engine::TextFigure>(doc().Figures().item(i)))
            found = found || text->TextString().contains(QStringLiteral("Kitchen"));
    EXPECT_TRUE(found);
    EXPECT_EQ(QStringList(undo.begin(), undo.end()), Twice("Text Box Creation"));

    // The wire's one creation step is what counts it in its circuit (the undo history's
    // listeners recount the circuits a step touched).
    undo.clear();
    draw(SweepingWireTool, 1, {{1, 1}, {3, 1}});
    EXPECT_EQ(QStringList(undo.begin(), undo.end()), Twice("Sweeping Wire Creation"));
    EXPECT_EQ(GetLabelField(*last(), LabelField::KindCode), QString::number(KindCode::Wire));
}

TEST_F(DrawingToolTest, AWireJoinsTheMainWindowsChosenNodeAndTheToolsEndResetsThePanel)
{
    // The fake main window's chosen tree node gives the wire its sub-category and its circuit
    // name, with the surrounding spaces trimmed.
    testsupport::FakeMainWindow window;
    window.TreeSubCategory = 4;
    window.TreeNodeText = QStringLiteral("  Kitchen Lights ");
    draw(SweepingWireTool, 1, {{1, 1}, {3, 1}});
    EXPECT_EQ(GetLabelField(*last(), LabelField::SubCategory), QStringLiteral("4"));
    EXPECT_EQ(GetLabelField(*last(), LabelField::CircuitName), QStringLiteral("Kitchen Lights"));

    // Only an end that sets the panel up again asks for its set-up.
    panel.calls.clear();
    EndCurrentTool(false);
    EXPECT_EQ(panel.calls, QStringList({"reset 0"}));
    panel.calls.clear();
    EndCurrentTool(true);
    EXPECT_EQ(panel.calls, QStringList({"reset 0", "set-up"}));
}

TEST_F(DrawingToolTest, AnAdjustableDimensionMeasuresAlongXFromItsLine)
{
    // Interaction type 7 gives a type 0 dimension whose line lies at y 1.5, halfway between the
    // clicks' y values 1 and 2.
    draw(DimensionTool, 7, {{1, 1}, {3, 2}});
    const auto *d = engine::figure_cast<engine::DimensionFigure>(last());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->DimType(), 0);
    EXPECT_NEAR(d->LinePosition().y(), 1.5, Near);
}

// Returns where the line through a at angleA meets the line through b at angleB; for example, the
// 45-degree line through the origin meets x 2 at (2,2). Parallel lines have no crossing, so the
// first point comes back.
TEST_F(DrawingToolTest, BuildDimensionHelperLinesCrossesTheTwoDirections)
{
    struct Case
    {
        QPointF a;
        double angleA;
        QPointF b;
        double angleB;
        QPointF expected;
    } const cases[] = {
        {{0, 2}, 0, {3, 0}, M_PI / 2, {3, 2}},
        {{0, 0}, M_PI / 4, {2, 0}, M_PI / 2, {2, 2}},
        {{1, 1}, 0, {5, 1}, 0, {1, 1}}, // parallel: the first point
    };
    for (const Case &c : cases) {
        const QPointF p = BuildDimensionHelperLines(c.a, c.angleA, c.b, c.angleB, false);
        EXPECT_NEAR(p.x(), c.expected.x(), 1e-9);
        EXPECT_NEAR(p.y(), c.expected.y(), 1e-9);
    }
}

TEST_F(DrawingToolTest, EscRestartsTheFigureKeepingAPolylineAndASecondEscEndsTheTool)
{
    // The key hook is an application event filter. The window is made active and focused so Esc
    // key clicks pass through it, and the hook is removed and deleted at scope end.
    view->setFocusPolicy(Qt::StrongFocus);
    InstallCanvasKeyHook(view.get());
    testsupport::ScopeExit unhook([] {
        if (CanvasKeyHook *hook = CurrentCanvasKeyHook()) {
            qApp->removeEventFilter(hook);
            delete hook;
        }
    });
    QApplication::setActiveWindow(view.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    view->setFocus();
    QApplication::processEvents();

    draw(PolylineTool, 1, {{1, 1}, {2, 1}});
    ASSERT_EQ(figures(), 1);
    // The first Esc restarts the polyline at phase 0 and keeps the figure drawn so far. The second
    // Esc ends the tool.
    QTest::keyClick(view.get(), Qt::Key_Escape);
    EXPECT_EQ(figures(), 1);
    EXPECT_EQ(ActiveDrawingTool().toolCode, PolylineTool);
    EXPECT_EQ(ActiveDrawingTool().phase, 0);
    QTest::keyClick(view.get(), Qt::Key_Escape);
    EXPECT_EQ(ActiveDrawingTool().toolCode, 0);

    // The distance and area measurements (D or A held at the click) restart the same way: the
    // next click measures again.
    for (const auto &[key, code] : {std::pair{'D', 17}, std::pair{'A', 18}}) {
        SCOPED_TRACE(code);
        SetHeldKey(key, true);
        click({1, 1});
        SetHeldKey(key, false);
        ASSERT_EQ(ActiveDrawingTool().toolCode, code);
        move({3, 2});
        // Esc during a measurement clears the status text and restarts at phase 0. Once the next
        // click starts a new measurement, the first of two Esc presses restarts it and the second
        // ends the tool.
        QTest::keyClick(view.get(), Qt::Key_Escape);
        EXPECT_EQ(ActiveDrawingTool().toolCode, code);
        EXPECT_EQ(ActiveDrawingTool().phase, 0);
        EXPECT_TRUE(DrawingToolStatusText().isEmpty());
        click({2, 2});
        EXPECT_EQ(ActiveDrawingTool().phase, 1) << "a new measurement starts";
        QTest::keyClick(view.get(), Qt::Key_Escape);
        QTest::keyClick(view.get(), Qt::Key_Escape);
        EXPECT_EQ(ActiveDrawingTool().toolCode, 0);
    }
    // Only the earlier polyline remains, because the measurements add nothing.
    EXPECT_EQ(figures(), 1);
}

TEST_F(DrawingToolTest, APolylineClosesOnItsFirstPointButAClickOnItsLastVertexAddsNothing)
{
    // The repeated (3,3) is the last vertex and adds nothing, while the click back on (1,1) adds a
    // fourth vertex equal to the first.
    draw(PolylineTool, 1, {{1, 1}, {3, 1}, {3, 3}, {3, 3}, {1, 1}});
    const auto *p = engine::figure_cast<engine::PolylineFigure>(last());
    ASSERT_TRUE(p);
    ASSERT_EQ(p->vertexCount(), 4);
    EXPECT_EQ(p->vertex(3), p->vertex(0));
}

TEST_F(DrawingToolTest, TheToolsStylesJoinADocumentOnceWithoutMarkingItChanged)
{
    // A document built for the test receives the tool's two text styles without being marked
    // modified.
    engine::Document fresh;
    fresh.setModified(false);
    RegisterDrawingToolStyles(fresh);
    EXPECT_TRUE(fresh.TextStyles().FindName(ActiveDrawingTool().textStyle->name()));
    EXPECT_TRUE(fresh.TextStyles().FindName(ActiveDrawingTool().dimTextStyle->name()));
    EXPECT_FALSE(fresh.modified());

    const int styles = fresh.DimStyles().count();
    // The first call adds one dimension style, and the second finds that equal style under the
    // same name. Changing the tool style's text height makes the next call add a second style.
    const QString first = EnsureDrawingToolDimStyle(fresh);
    const QString second = EnsureDrawingToolDimStyle(fresh);
    EXPECT_EQ(first, second) << "an equal style is found, not added again";
    EXPECT_EQ(fresh.DimStyles().count(), styles + 1);
    ActiveDrawingTool().dimStyle->setTextHeight(0.3);
    EXPECT_NE(EnsureDrawingToolDimStyle(fresh), first);
    EXPECT_EQ(fresh.DimStyles().count(), styles + 2);
}

TEST_F(DrawingToolTest, F6GivesTheWallTheTypedLengthInTheCursorsDirection)
{
    CurrentProjectInfo().ScaleFactor = 1.0 / 48;
    // The measurement dialog as a user answers it: the offered length read, a length typed
    // and OK (a typed 0 is refused, so Cancel stands for it).
    double offered = 0, typed = 120;
    // The modal dialog is answered from a timer that polls every 5 ms. It reads the offered
    // length, then either types a length and presses the first button or presses the second.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<frmCustomSymbolSize *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        offered = MeasurementTextToInches(dialog->Text1[0]->text());
        if (typed > 0) {
            dialog->Text1[0]->setText(QString::number(typed));
            QTest::mouseClick(dialog->Command1[0], Qt::LeftButton);
        } else {
            QTest::mouseClick(dialog->Command1[1], Qt::LeftButton);
        }
    });
    answer.start(5);
    WallLengthDialog(); // no tool: nothing
    EXPECT_EQ(offered, 0);
    // The wall starts at (1,1) with the cursor at (3,1), so the offered length is 2 paper inches ×
    // 48 = 96. The typed 120 inches become 120 / 48 = 2.5 paper inches along the cursor's
    // direction, so the next wall starts at x 3.5.
    draw(WallTool, 1, {{1, 1}});
    move({3, 1});
    WallLengthDialog();
    EXPECT_NEAR(offered, 96, 48 * Near);
    ASSERT_EQ(figures(), 1);
    EXPECT_NEAR(GetLabelValue(*last(), LabelField::WallLength), 120, 1e-6);
    EXPECT_EQ(ActiveDrawingTool().phase, 1) << "the next wall starts at its end";
    EXPECT_NEAR(ActiveDrawingTool().startPoint.x(), 1 + 2.5, 1e-9);

    typed = 0; // cancelled
    move({5, 1});
    WallLengthDialog();
    // Cancelling adds no wall and leaves the preview active for further moves.
    EXPECT_EQ(figures(), 1);
    EXPECT_EQ(ActiveDrawingTool().previewActive, 1);
}
