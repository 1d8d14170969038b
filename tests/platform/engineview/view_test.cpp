// The drawing view: events in drawing units, zoom commands, pan, the overlay over the
// cached picture, partial redraws, palettes per view, and hit tests.
#include "fixture.h"
#include "platform/engine/view.h"

#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

using namespace engine;
using namespace enginetest;

namespace {

// A 200 x 100 view centred on (5, 5), 0.1 drawing units per pixel.
struct ViewFixture : ::testing::Test
{
    // The view's height is set to 10 units over 100 pixels, which gives 0.1 units per pixel and a
    // width of 20 units.
    DrawingView view;
    void SetUp() override
    {
        view.resize(200, 100);
        // Both the show and the wait for exposure come before the view is set, so the view
        // geometry already has its real widget size.
        view.setAntialiasing(false); // thin lines keep their exact colour
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.setViewCenter({5, 5});
        ASSERT_TRUE(view.setViewSize(10));
    }
    // The grab includes the overlay and the crosshair; converting to RGB32 lets pixel colours be
    // compared without alpha.
    QImage shot() { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

struct Event
{
    int button, shift;
    double x, y;
};

void sendWheel(QWidget *w, QPoint at, int delta)
{
    // Builds a vertical wheel step at the given widget point; sendEvent delivers it at once, so
    // results can be checked right after the call.
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST_F(ViewFixture, PixelsAndDrawingUnitsConvertWithYUp)
{
    EXPECT_DOUBLE_EQ(view.PixelSize(), 0.1);
    EXPECT_DOUBLE_EQ(view.ViewWidth(), 20);
    // Pixel (0,0) is 100 pixels left of and 50 above the centre: 5 - 10 = -5 and 5 + 5 = 10, so y
    // grows upward.
    EXPECT_EQ(view.pixelToWorld({100, 50}), QPointF(5, 5));
    EXPECT_EQ(view.pixelToWorld({0, 0}), QPointF(-5, 10));
    EXPECT_EQ(view.worldToPixel({15, 0}), QPointF(200, 100));
    EXPECT_EQ(view.visibleArea(), QRectF(-5, 0, 20, 10));
}

TEST_F(ViewFixture, MouseEventsArriveInDrawingUnitsWithButtonAndShift)
{
    std::vector<Event> downs, ups, moves;
    // The bool& cancel argument is left untouched here, so events go on as usual.
    QObject::connect(&view, &DrawingView::MouseDown, [&](int b, int s, double x, double y, bool &) {
        downs.push_back({b, s, x, y});
    });
    QObject::connect(&view, &DrawingView::MouseUp, [&](int b, int s, double x, double y, bool &) {
        ups.push_back({b, s, x, y});
    });
    QObject::connect(&view, &DrawingView::MouseMove, [&](int b, int s, double x, double y, bool &) {
        moves.push_back({b, s, x, y});
    });
    int doubles = 0;
    QObject::connect(&view, &DrawingView::DblClick, [&](bool &) { ++doubles; });

    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(50, 20));
    QTest::mouseClick(&view, Qt::RightButton, Qt::ShiftModifier, QPoint(150, 80));
    // Button codes are 1 left, 2 right, 4 middle; shift flags are 1 for Shift and 2 for Control.
    QTest::mousePress(&view, Qt::MiddleButton, Qt::ControlModifier, QPoint(100, 50));
    QTest::mouseRelease(&view, Qt::MiddleButton, Qt::ControlModifier, QPoint(100, 50));
    QTest::mouseMove(&view, QPoint(120, 40));
    QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(10, 90));

    // The double click adds presses of its own, so only a lower bound on the count is checked.
    ASSERT_GE(downs.size(), 3u);
    EXPECT_EQ(downs[0].button, 1);
    EXPECT_EQ(downs[0].shift, 0);
    EXPECT_DOUBLE_EQ(downs[0].x, 0);
    // Click at pixel (50,20): x = 5 + (50 - 100)·0.1 = 0 and y = 5 - (20 - 50)·0.1 = 8.
    EXPECT_DOUBLE_EQ(downs[0].y, 8);
    EXPECT_EQ(downs[1].button, 2);
    EXPECT_EQ(downs[1].shift, 1);
    EXPECT_DOUBLE_EQ(downs[1].x, 10);
    EXPECT_DOUBLE_EQ(downs[1].y, 2);
    EXPECT_EQ(downs[2].button, 4);
    EXPECT_EQ(downs[2].shift, 2);
    EXPECT_EQ(ups[0].button, 1);
    EXPECT_EQ(ups[2].button, 4);
    ASSERT_FALSE(moves.empty());
    EXPECT_NEAR(moves.back().x, 7, 1e-9);
    EXPECT_NEAR(moves.back().y, 6, 1e-9);
    EXPECT_EQ(doubles, 1);
    // Pixel (10,90) maps to 5 - 9 = -4 and 5 - 4 = 1.
    EXPECT_EQ(view.CursorPoint(), QPointF(-4, 1)) << "the double click's position";
}

TEST_F(ViewFixture, DocumentSnapMovesEventPointsOntoItsTurnedLattice)
{
    std::vector<Event> downs;
    QObject::connect(&view, &DrawingView::MouseDown, [&](int b, int s, double x, double y, bool &) {
        downs.push_back({b, s, x, y});
    });
    const quint64 revision = view.document().revision();
    // The revision is read before the flag is cleared, so both can be checked afterwards.
    view.document().setModified(false);
    engine::SnapSettings snap;
    snap.on = true;
    snap.spacing = QPointF(2, 2);
    snap.base = QPointF(1, 1);
    view.document().setSnap(snap);
    // The lattice of spacing 2 through base (1,1) has points on odd coordinates, so (5,5) is
    // already on it and stays.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 50)); // (5, 5)
    snap.angle = M_PI / 2; // a quarter turn maps the square lattice onto itself
    view.document().setSnap(snap);
    // Pixel (112,38) is (6.2,6.2); the nearest odd coordinate is 7, 0.8 away, against 1.2 to 5, so
    // the snapped point is (7,7).
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(112, 38)); // (6.2, 6.2)
    snap.on = false;
    view.document().setSnap(snap);
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(112, 38));

    ASSERT_EQ(downs.size(), 3u);
    EXPECT_NEAR(downs[0].x, 5, 1e-9);
    EXPECT_NEAR(downs[0].y, 5, 1e-9);
    EXPECT_NEAR(downs[1].x, 7, 1e-9);
    EXPECT_NEAR(downs[1].y, 7, 1e-9);
    EXPECT_NEAR(downs[2].x, 6.2, 1e-9);
    // Changing the snap settings neither marks the document modified nor raises its revision.
    EXPECT_FALSE(view.document().modified()) << "snap is display state";
    EXPECT_EQ(view.document().revision(), revision);
}

TEST_F(ViewFixture, WheelZoomsAboutTheCursorUnlessCancelled)
{
    bool cancelNext = true;
    std::vector<int> deltas;
    QObject::connect(&view, &DrawingView::Wheel,
                     [&](int delta, int, double x, double y, bool &cancel) {
                         deltas.push_back(delta);
                         // Pixel (50,50) maps to (0,5); because the zoom keeps the point under the
                         // cursor fixed, this stays true for the later steps as well.
                         EXPECT_DOUBLE_EQ(x, 0);
                         EXPECT_DOUBLE_EQ(y, 5);
                         cancel = cancelNext;
                     });
    sendWheel(&view, QPoint(50, 50), 120);
    // The handler still sees a cancelled step, as the three recorded deltas show, but the zoom is
    // skipped.
    EXPECT_DOUBLE_EQ(view.ViewSize(), 10) << "cancelled: no zoom";
    cancelNext = false;
    sendWheel(&view, QPoint(50, 50), 120);
    // One step of +120 divides the view size by 1.15; the step of -120 below multiplies it back to
    // 10.
    EXPECT_NEAR(view.ViewSize(), 10 / 1.15, 1e-9);
    EXPECT_NEAR(view.pixelToWorld({50, 50}).x(), 0, 1e-9) << "the point under the cursor stays";
    sendWheel(&view, QPoint(50, 50), -120);
    EXPECT_NEAR(view.ViewSize(), 10, 1e-9);
    EXPECT_EQ(deltas, (std::vector<int>{120, 120, -120}));
}

TEST_F(ViewFixture, MiddleDragPansAndTheCallerCanChangeOrRefuseASteps)
{
    enum { Pass, NoY, Refuse } mode = Pass;
    QObject::connect(&view, &DrawingView::Pan, [&](double &, double &dy, bool &cancel) {
        if (mode == NoY)
            dy = 0;
        cancel = mode == Refuse;
    });
    // A middle press starts a pan command that lasts until it is cancelled or released.
    QTest::mousePress(&view, Qt::MiddleButton, Qt::NoModifier, QPoint(100, 50));
    EXPECT_TRUE(view.commandRunning());
    QTest::mouseMove(&view, QPoint(110, 40)); // drag right and up by 10 pixels
    // Dragging 10 pixels right and up moves the content by one unit, so the centre moves the
    // opposite way: from (5,5) to (4,4).
    EXPECT_NEAR(view.ViewCenter().x(), 4, 1e-9);
    EXPECT_NEAR(view.ViewCenter().y(), 4, 1e-9);
    mode = NoY;
    // The handler zeroes dy, so only x moves: from 4 to 3.
    QTest::mouseMove(&view, QPoint(120, 30));
    EXPECT_NEAR(view.ViewCenter().x(), 3, 1e-9);
    EXPECT_NEAR(view.ViewCenter().y(), 4, 1e-9);
    mode = Refuse;
    QTest::mouseMove(&view, QPoint(130, 20));
    EXPECT_NEAR(view.ViewCenter().x(), 3, 1e-9);
    // CancelCommand ends the pan while the button is still held; later moves no longer move the
    // view.
    EXPECT_TRUE(view.CancelCommand());
    EXPECT_FALSE(view.commandRunning());
    mode = Pass;
    QTest::mouseMove(&view, QPoint(140, 20));
    EXPECT_NEAR(view.ViewCenter().x(), 3, 1e-9) << "a cancelled pan no longer moves the view";
    QTest::mouseRelease(&view, Qt::MiddleButton, Qt::NoModifier, QPoint(140, 20));
    // After release no command runs, so there is nothing to cancel.
    EXPECT_FALSE(view.CancelCommand());
}

TEST_F(ViewFixture, ZoomCommandsShowTheExpectedRegion)
{
    Document &doc = view.document();
    addRect(doc, {10, 20}, 40, 10);
    doc.setModified(false);

    ASSERT_TRUE(view.CommandZoom("e"));
    QRectF area = view.visibleArea();
    EXPECT_TRUE(area.contains(QRectF(10, 20, 40, 10)));
    // The view is twice as wide as high, so the 40 by 10 extents are fitted by their width with a
    // 10% margin: 44 units wide and 22 high.
    EXPECT_NEAR(area.width(), 40 * 1.1, 1e-6) << "the extents fill the width with a margin";
    EXPECT_EQ(area.center(), QPointF(30, 25));

    ASSERT_TRUE(view.CommandZoom("w", {0, 0}, {4, 4}));
    // The 4 by 4 window is limited by its height, so the view is 4 high and 8 wide, centred at
    // (2,2).
    EXPECT_NEAR(view.ViewSize(), 4, 1e-9);
    EXPECT_EQ(view.ViewCenter(), QPointF(2, 2));
    // The capital W is accepted as well; the corners (8.5,11) and (0,0) give an 8.5 by 11 window
    // centred at (4.25,5.5), shown 11 high and 22 wide.
    ASSERT_TRUE(view.CommandZoom("W", {8.5, 11}, {0, 0})); // corners in any order
    EXPECT_NEAR(view.ViewWidth(), 22, 1e-9) << "a wide window fits its width";
    EXPECT_EQ(view.ViewCenter(), QPointF(4.25, 5.5));
    // With factor 2 the view size goes from 11 to 5.5.
    ASSERT_TRUE(view.CommandZoom("s", {}, {}, 2));
    EXPECT_NEAR(view.ViewSize(), 5.5, 1e-9);
    ASSERT_TRUE(view.CommandZoom("S", {}, {}, 2000));
    EXPECT_NEAR(view.ViewSize(), 2000, 1e-9);

    // An unknown command, a zero factor and a window with no area are all refused and leave the
    // size at 2000.
    EXPECT_FALSE(view.CommandZoom("x"));
    EXPECT_FALSE(view.CommandZoom("s", {}, {}, 0));
    EXPECT_FALSE(view.CommandZoom("w", {1, 1}, {1, 1})) << "an empty window";
    EXPECT_NEAR(view.ViewSize(), 2000, 1e-9);
    EXPECT_FALSE(doc.modified()) << "view changes never set the modified flag";

    DrawingView empty;
    empty.resize(100, 100);
    // This view has no figures, so there are no extents, and ZoomExtents reports failure.
    EXPECT_FALSE(empty.ZoomExtents()) << "an empty drawing keeps its view";
}

TEST_F(ViewFixture, TheViewShowsTheRegionItZoomedTo)
{
    // The line at x = 100 lies far outside the initial view (-5,0)-(15,10), so the first shot
    // holds no ink.
    addLine(view.document(), {100, 100}, {100, 110}, 1);
    EXPECT_EQ(inkCount(shot(), QRect(0, 0, 200, 100)), 0);
    ASSERT_TRUE(view.ZoomWindow({90, 95}, {110, 115}));
    const QImage image = shot();
    EXPECT_TRUE(colorNear(image, view.worldToPixel({100, 105}).toPoint(), Qt::red));
}

TEST_F(ViewFixture, TheOverlayIsDrawnAndErasedWithoutRedrawingTheDocument)
{
    Document &doc = view.document();
    addRect(doc, {0, 0}, 10, 10);
    doc.setModified(false);
    // The first shot makes sure the document is rendered before the render count is taken.
    shot();
    const quint64 renders = view.RenderCount();
    const quint64 revision = doc.revision();
    QSignalSpy done(&view, &DrawingView::DrawingDone);

    Overlay &overlay = view.overlay();
    const auto band = overlay.AddRubberBand({1, 1}, {2, 2}, Qt::red);
    auto preview = std::make_unique<LineFigure>();
    preview->setStartPoint({3, 8});
    preview->setEndPoint({9, 8});
    preview->setPenColor(FigureColor::fromIndex(5));
    const auto line = overlay.AddFigure(*preview);
    // On the last pass (i = 19) the band ends at (5.8,3.9), so its right edge passes through
    // (5.8,2).
    for (int i = 0; i < 20; ++i) {
        overlay.SetRubberBand(band, {1, 1}, {2 + i * 0.2, 2 + i * 0.1});
        QApplication::processEvents();
    }
    QImage image = shot();
    EXPECT_TRUE(colorNear(image, view.worldToPixel({5.8, 2}).toPoint(), Qt::red, 1));
    EXPECT_TRUE(colorNear(image, view.worldToPixel({6, 8}).toPoint(), Qt::blue, 1));

    overlay.Remove(band);
    overlay.Remove(line);
    image = shot();
    EXPECT_FALSE(colorNear(image, view.worldToPixel({5.8, 2}).toPoint(), Qt::red, 1));
    EXPECT_TRUE(blankNear(image, view.worldToPixel({6, 8}).toPoint(), 2));
    // (10,5) is on the right edge of the 10 by 10 rectangle, which stays visible after the overlay
    // items are removed.
    EXPECT_TRUE(colorNear(image, view.worldToPixel({10, 5}).toPoint(), Qt::black, 1))
        << "the drawing stays";

    // The overlay only paints over the cached picture: no render, no DrawingDone signal, and the
    // document's revision, modified flag and single figure all stay unchanged.
    EXPECT_EQ(view.RenderCount(), renders) << "moving the overlay never redraws the document";
    EXPECT_EQ(done.count(), 0);
    EXPECT_EQ(doc.revision(), revision);
    EXPECT_FALSE(doc.modified());
    EXPECT_EQ(doc.Figures().count(), 1);
}

TEST_F(ViewFixture, TheCrosshairFollowsTheMouseOverTheCachedPicture)
{
    shot();
    const quint64 renders = view.RenderCount();
    view.setCrosshairSize(DrawingView::LargeCrosshair);
    view.setCrosshairColor(Qt::green);
    QTest::mouseMove(&view, QPoint(60, 30));
    QImage image = shot();
    // The large crosshair spans the whole view: pixel (2,30) lies on its row and (60,97) on its
    // column.
    EXPECT_TRUE(colorNear(image, {2, 30}, Qt::green, 0));
    EXPECT_TRUE(colorNear(image, {60, 97}, Qt::green, 0));
    QTest::mouseMove(&view, QPoint(80, 70));
    image = shot();
    // After the move the old row is gone; the new row reaches the right edge at (198,70).
    EXPECT_FALSE(colorNear(image, {2, 30}, Qt::green, 0));
    EXPECT_TRUE(colorNear(image, {198, 70}, Qt::green, 0));
    view.setCrosshairSize(DrawingView::SmallCrosshair);
    image = shot();
    // The small crosshair ends short of the edge but still covers (90,70), 10 pixels right of the
    // cursor.
    EXPECT_FALSE(colorNear(image, {198, 70}, Qt::green, 0));
    EXPECT_TRUE(colorNear(image, {90, 70}, Qt::green, 0));
    EXPECT_EQ(view.RenderCount(), renders);
}

TEST_F(ViewFixture, DocumentChangesRedrawOnlyTheirArea)
{
    Document &doc = view.document();
    LineFigure *line = addLine(doc, {1, 1}, {3, 1});
    shot();
    const quint64 renders = view.RenderCount();
    line->setEndPoint({3, 4});
    QImage image = shot();
    // Moving an end point causes exactly one render.
    EXPECT_EQ(view.RenderCount(), renders + 1);
    // On the new line from (1,1) to (3,4), x = 2.5 gives t = 0.75 and y = 1 + 0.75·3 = 3.25.
    EXPECT_TRUE(colorNear(image, view.worldToPixel({2.5, 3.25}).toPoint(), Qt::black, 1));
    EXPECT_TRUE(blankNear(image, view.worldToPixel({2.5, 1}).toPoint(), 1)) << "old line gone";
    line->setHighLight(DisplayState::Hidden);
    image = shot();
    EXPECT_TRUE(blankNear(image, view.worldToPixel({2.5, 3.25}).toPoint(), 2));
    shot();
    // Hiding the line renders once more; the later shot with nothing changed renders nothing.
    EXPECT_EQ(view.RenderCount(), renders + 2) << "nothing changed: no drawing";
}

TEST(DrawingView, ViewsOfOneDocumentKeepTheirOwnPaletteAndBackground)
{
    auto doc = std::make_shared<Document>();
    addLine(*doc, {0, 5}, {10, 5}, 20);
    // Both views share one document through the shared pointer but keep their own palette and
    // background.
    DrawingView a(doc), b(doc);
    for (DrawingView *v : {&a, &b}) {
        v->resize(100, 100);
        v->setAntialiasing(false);
        v->ZoomWindow({0, 0}, {10, 10});
    }
    ASSERT_TRUE(a.setPaletteEntry(20, 255, 0, 0));
    ASSERT_TRUE(b.setPaletteEntry(20, 0, 0, 255));
    ASSERT_TRUE(b.setBackgroundText("(0,255,0)"));
    // 256 is out of the 0 to 255 range, so the text is refused and the earlier green background
    // stays.
    EXPECT_FALSE(b.setBackgroundText("(0,256,0)"));
    EXPECT_EQ(b.BackColor(), QColor(0, 255, 0));
    EXPECT_EQ(doc->palette().rgb(0), qRgb(255, 255, 255)) << "the document's own is untouched";

    const QImage pa = a.picture().convertToFormat(QImage::Format_RGB32);
    const QImage pb = b.picture().convertToFormat(QImage::Format_RGB32);
    // In a 100 by 100 picture of 0 to 10 units, the line at y = 5 falls on pixel row 50, and (5,5)
    // shows the background.
    EXPECT_TRUE(colorNear(pa, {50, 50}, Qt::red));
    EXPECT_TRUE(colorNear(pb, {50, 50}, Qt::blue));
    EXPECT_EQ(QColor(pa.pixel(5, 5)), QColor(Qt::white));
    EXPECT_EQ(QColor(pb.pixel(5, 5)), QColor(Qt::green));

    // A change reaches both views.
    const quint64 ra = a.RenderCount(), rb = b.RenderCount();
    // A new line at y = 8 falls on row 20; each view renders it once in its own colour.
    addLine(*doc, {0, 8}, {10, 8}, 20);
    EXPECT_TRUE(colorNear(a.picture().convertToFormat(QImage::Format_RGB32), {50, 20}, Qt::red));
    EXPECT_TRUE(colorNear(b.picture().convertToFormat(QImage::Format_RGB32), {50, 20}, Qt::blue));
    EXPECT_EQ(a.RenderCount(), ra + 1);
    EXPECT_EQ(b.RenderCount(), rb + 1);
}

// Hit-test fixture: an outline rectangle, a filled one over it, a hidden line, a
// frozen line and a line with grips.
struct HitFixture : ViewFixture
{
    // Figures are added in this order, so the filled rectangle lies above the outline, which
    // matters for FigureAt.
    RectFigure *outline = nullptr, *filled = nullptr;
    LineFigure *hidden = nullptr, *frozen = nullptr, *gripped = nullptr;
    void SetUp() override
    {
        ViewFixture::SetUp();
        Document &doc = view.document();
        outline = addRect(doc, {0, 0}, 4, 4);
        filled = addRect(doc, {3, 3}, 2, 2);
        filled->setFillMode(FillModes::Solid);
        hidden = addLine(doc, {6, 0}, {6, 4});
        hidden->setHighLight(DisplayState::Hidden);
        frozen = addLine(doc, {7, 0}, {7, 4});
        frozen->setLayerName("OFF");
        doc.Layers().Add("OFF")->setFrozen(true);
        gripped = addLine(doc, {8, 1}, {9, 3});
        gripped->setShowGrips(true);
    }
};

TEST_F(HitFixture, FigureAtFindsTheTopmostAndSkipsHiddenAndFrozen)
{
    EXPECT_EQ(view.PickTolerance(), 0.4);
    // The pick tolerance is 0.4 units, so a point 0.1 units from the left edge hits the outline.
    EXPECT_EQ(view.FigureAt({0.1, 2}), outline) << "near the outline";
    EXPECT_EQ(view.FigureAt({2, 2}), nullptr) << "inside an unfilled rectangle";
    EXPECT_EQ(view.FigureAt({3.5, 3.5}), filled) << "inside a filled one, on top";
    // (4,3.9) is within tolerance of the outline's corner but inside the filled rectangle; the
    // topmost figure, filled, wins.
    EXPECT_EQ(view.FigureAt({4, 3.9}), filled);
    EXPECT_EQ(view.FigureAt({6, 2}), nullptr);
    EXPECT_EQ(view.FigureAt({7, 2}), nullptr);
}

TEST_F(HitFixture, GripsUnderAPoint)
{
    // Index 0 is the start point (8,1) and index 1 the end point (9,3); the midpoint is no grip
    // and gives -1.
    EXPECT_EQ(view.GripAt(*gripped, {8.1, 1.1}), 0);
    EXPECT_EQ(view.GripAt(*gripped, {9, 2.8}), 1);
    EXPECT_EQ(view.GripAt(*gripped, {8.5, 2}), -1);
    // Without a figure, every figure's shown grips are searched; at the outline's corner (0,0) no
    // grips are shown.
    const GripHit hit = view.GripAt(QPointF(9, 3));
    EXPECT_EQ(hit.figure, gripped);
    EXPECT_EQ(hit.grip, 1);
    EXPECT_EQ(view.GripAt(QPointF(0, 0)).figure, nullptr) << "grips not shown";
    EXPECT_EQ(view.GripAt(QPointF(0, 0)).grip, -1);
}

TEST_F(HitFixture, WindowAndCrossingSelection)
{
    // The window spans -1 to 4.5 on both axes: the outline (0 to 4) lies wholly inside, and the
    // filled one (3 to 5) only crosses it.
    const QRectF window(-1, -1, 5.5, 5.5); // holds the outline, crosses the filled one
    EXPECT_EQ(view.FiguresInWindow(window, false), std::vector<Figure *>{outline});
    // With crossing on, figures that touch the window count too; the result keeps document order.
    EXPECT_EQ(view.FiguresInWindow(window, true), (std::vector<Figure *>{outline, filled}));
    const QRectF everything(-1, -1, 20, 20);
    EXPECT_EQ(view.FiguresInWindow(everything, false),
              (std::vector<Figure *>{outline, filled, gripped}))
        << "hidden figures and frozen layers are left out";
    // A window inside an unfilled rectangle touches no line of it.
    EXPECT_TRUE(view.FiguresInWindow(QRectF(1, 1, 1, 1), true).empty());
    Selection *s = view.document().Selections().Add("0");
    // The selection receives the two crossing figures in document order, so item 1 is the filled
    // rectangle.
    EXPECT_EQ(view.SelectWindow(*s, window, true), 2);
    EXPECT_EQ(s->item(1), filled);
}
