// Zoom steps, the wheel, middle-button pans, page zooms and Zoom Previous on the main canvas.
#include "canvas/canvasviews.h"
#include "core/settings.h"
#include "document/pageinfo.h"
#include "document/pagemodel.h"
#include "document/project.h"
#include "document/projecthooks.h"
#include "platform/engine/figures.h"
#include "platform/engine/view.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Builds a document holding one rectangle from (0, 0) to (size, size) with its modified flag
// cleared, so later modified() checks see only what navigation did; at size 100 the extents centre
// is (50, 50).
std::shared_ptr<engine::Document> squareDrawing(double size)
{
    auto document = std::make_shared<engine::Document>();
    auto f = engine::CreateFigure(engine::ObjectKind::Rect);
    auto *rect = engine::figure_cast<engine::RectFigure>(f.get());
    rect->setInsertionPoint({0, 0});
    rect->setWidth(size);
    rect->setHeight(size);
    document->AddFigure(std::move(f));
    document->setModified(false);
    return document;
}

// A canvas of 600 x 512 pixels (a power of two high, so pixel sizes are exact) on a drawing
// of a 100-inch square, with the canvas routines' hooks counted.
class CanvasNavigationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view = std::make_unique<engine::DrawingView>(squareDrawing(100));
        view->resize(600, 512);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // Resized again after exposure so the canvas is 600 x 512 when a test starts, the size
        // every pixel calculation below relies on.
        view->resize(600, 512);
        SetCanvasView(view.get());
        ConnectCanvasViewHandlers(view.get());
        // The preview hooks only count calls; the hooks override restores the real ones after each
        // test.
        CanvasViewSeam().TakePreviewOff = [this] { ++off; };
        CanvasViewSeam().PutPreviewBack = [this] { ++back; };
        // Starts with no saved category views and no previous view, with category 1 selected, so
        // zoom steps record their result in PageViews[1].
        ClearPageViews(PageModel().PageViews);
        PreviousView() = PageView();
        CurrentTreeSelection().Category = 1;
    }
    void TearDown() override
    {
        // Detaches the canvas before the fixture's view is destroyed and leaves only the unused
        // entry at index 0 of the page rectangles.
        SetCanvasView(nullptr);
        ClearPageViews(PageModel().PageViews);
        PreviousView() = PageView();
        CurrentPageRects().assign(1, PageRect());
    }
    // ViewSize is the height in inches over the 512 pixels, so pixelSize 0.05 gives 25.6 inches
    // high and, over 600 pixels, 30 wide.
    void setView(double cx, double cy, double pixelSize)
    {
        view->setViewSize(pixelSize * 512);
        view->setViewCenter({cx, cy});
    }
    void drag(const QPoint &from, const QPoint &to)
    {
        QTest::mousePress(view.get(), Qt::MiddleButton, {}, from);
        QTest::mouseMove(view.get(), to);
        QTest::mouseRelease(view.get(), Qt::MiddleButton, {}, to);
    }
    testsupport::ScopedOverride<CanvasViewSlots> hooks{CanvasViewSeam()};
    testsupport::ScopedOverride<PageInfoSet> pageInfo{DocumentPageInfo()};
    testsupport::ScopedOverride<TreeSelection> tree{CurrentTreeSelection()};
    std::unique_ptr<engine::DrawingView> view;
    int off = 0, back = 0;
};

} // namespace

TEST_F(CanvasNavigationTest, ZoomStepsStopAtThePixelSizeLimits)
{
    // A case is a pixel size, a direction and whether a 1.15 step is allowed from there; each runs
    // on a clean and on a modified document, so a step must never change the flag.
    struct Case
    {
        double pixel;
        bool in, zooms;
    };
    // 0.0004 may still zoom in (to about 0.000348) but 0.0002 may not, and 0.25 may still zoom out
    // (to 0.2875) but 0.5 may not, so each limit lies between such a pair.
    const Case cases[] = {
        {0.0001, true, false}, {0.0002, true, false}, {0.0004, true, true},
        {0.25, false, true},   {0.5, false, false},   {0.75, false, false},
    };
    for (const Case &c : cases) {
        for (const bool modified : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.pixel << (c.in ? " in" : " out") << modified);
            setView(30, 40, c.pixel);
            view->document().setModified(modified);
            // Cleared so the checks below show whether this step recorded the previous view and
            // category 1's view.
            PreviousView() = PageView();
            PageModel().PageViews[1] = PageView();
            off = back = 0;
            const double before = view->ViewSize();
            EXPECT_EQ(ZoomCanvasStep(c.in), c.zooms);
            // A step divides or multiplies the height by 1.15 about the same centre: at 0.25 inch
            // per pixel, 128 inches zooming out becomes 147.2.
            const double expected = c.zooms ? (c.in ? before / 1.15 : before * 1.15) : before;
            EXPECT_NEAR(view->ViewSize(), expected, 1e-12);
            EXPECT_NEAR(view->ViewCenter().x(), 30, 1e-9);
            EXPECT_EQ(view->document().modified(), modified);
            EXPECT_EQ(off, c.zooms ? 1 : 0);
            EXPECT_EQ(back, off);
            // An allowed step keeps the view it left as the previous view and saves its new view
            // for the category; a refused one records nothing, leaving NoPageView.
            if (c.zooms) {
                EXPECT_DOUBLE_EQ(PreviousView().ViewSize, before);
                EXPECT_DOUBLE_EQ(PageModel().PageViews[1].ViewSize, view->ViewSize());
            } else {
                EXPECT_EQ(PreviousView().ViewSize, NoPageView);
                EXPECT_EQ(PageModel().PageViews[1].ViewSize, NoPageView);
            }
        }
    }
}

TEST_F(CanvasNavigationTest, WheelNotchesZoomOneStepAndTouchpadFractionsAddUp)
{
    struct Case
    {
        std::vector<int> deltas;
        int steps; // + in, - out
    };
    // A notch is 120 and deltas add up, each full 120 zooming one step: 60 + 60 gives one step, 40
    // alone none, 90 + 30 + 30 (150) one, and 90 - 90 none.
    const Case cases[] = {
        {{120}, 1}, {{-120}, -1},     {{0}, 0},       {{60, 60}, 1},     {{40}, 0},
        {{240}, 2}, {{-30, -90}, -1}, {{90, -90}, 0}, {{90, 30, 30}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.steps << " from " << c.deltas.size());
        SetCanvasView(view.get()); // forgets what a previous case left over
        setView(50, 50, 0.05);
        const double before = view->ViewSize();
        const QPoint at(100, 80); // off centre: the engine's own zoom would move the centre
        for (const int delta : c.deltas) {
            QWheelEvent wheel(QPointF(at), view->mapToGlobal(QPointF(at)), {}, {0, delta},
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(view.get(), &wheel);
        }
        // From 25.6 inches one step in gives 25.6 / 1.15, about 22.26, and the centre stays at
        // (50, 50) though the wheel turned off centre.
        EXPECT_NEAR(view->ViewSize(), before / std::pow(1.15, c.steps), 1e-9);
        EXPECT_NEAR(view->ViewCenter().x(), 50, 1e-9);
        EXPECT_NEAR(view->ViewCenter().y(), 50, 1e-9);
        EXPECT_FALSE(view->document().modified());
    }
    bool cancel = false;
    CanvasMouseWheel(0, cancel);
    EXPECT_TRUE(cancel);
}

TEST_F(CanvasNavigationTest, MiddleButtonPansStopBeyondTheExtentsAndComeBack)
{
    // 0.05 inch per pixel: the view is 30 x 25.6 inches. Each case puts one edge 1 inch beyond
    // the drawing (or keeps the view inside) and drags 40 pixels one way.
    struct Case
    {
        const char *name;
        double cx, cy;
        QPoint drag;
        bool moves;
    };
    const QPoint right(40, 0), left(-40, 0), down(0, 40), up(0, -40);
    // At 0.05 inch per pixel a centre of 14 puts the left edge at 14 - 15 = -1 and 86 the right at
    // 101; 11.8 and 88.2 do the same with half of 25.6. A drag pushing further out is refused, one
    // coming back is taken.
    const Case cases[] = {
        {"inside right", 50, 50, right, true},
        {"inside left", 50, 50, left, true},
        {"inside down", 50, 50, down, true},
        {"inside up", 50, 50, up, true},
        {"left edge out, right", 14, 50, right, false},
        {"left edge out, left", 14, 50, left, true},
        {"right edge out, left", 86, 50, left, false},
        {"right edge out, right", 86, 50, right, true},
        {"bottom out, up", 50, 11.8, up, false},
        {"bottom out, down", 50, 11.8, down, true},
        {"top out, down", 50, 88.2, down, false},
        {"top out, up", 50, 88.2, up, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setView(c.cx, c.cy, 0.05);
        const QPointF before = view->ViewCenter();
        drag(QPoint(300, 256), QPoint(300, 256) + c.drag);
        const QPointF moved = view->ViewCenter() - before;
        // A 40-pixel drag is 2 inches, so movement above 1 inch counts as a pan and anything less
        // as stopped.
        EXPECT_EQ(std::hypot(moved.x(), moved.y()) > 1.0, c.moves)
            << moved.x() << ", " << moved.y();
        if (c.moves) { // dragging moves the picture with the hand
            // A drag 40 pixels right moves the centre 2 inches left; vertical drags must leave x
            // unchanged.
            EXPECT_NEAR(moved.x(), -c.drag.x() * 0.05, 1e-9);
        }
        EXPECT_FALSE(view->document().modified());
    }
}

TEST_F(CanvasNavigationTest, PageZoomsKeepThePreviousViewAndRefuseMissingPages)
{
    // Three 8.5 x 11 pages side by side in one row; index 0 of the page rectangles stays empty.
    DocumentPageInfo()[1].PAGECOLUMNS = 3;
    DocumentPageInfo()[1].PAGEROWS = 1;
    CurrentPageRects() = {PageRect(), {0, 0, 8.5, 11}, {8.5, 0, 17, 11}, {17, 0, 25.5, 11}};
    setView(50, 50, 0.2);
    const PageView first{50, 50, view->ViewSize()};

    struct Case
    {
        int32_t page;
        bool zooms;
        double centreX;
    };
    // Page 1's centre is 8.5 / 2 = 4.25 and page 3's (17 + 25.5) / 2 = 21.25; pages 0, -1 and 4 do
    // not exist and leave both the view and the previous view alone.
    const Case cases[] = {
        {0, false, 50}, {-1, false, 50}, {4, false, 50}, {1, true, 4.25}, {3, true, 21.25}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page);
        setView(50, 50, 0.2);
        PreviousView() = PageView();
        ZoomToPageRect(c.page);
        EXPECT_NEAR(view->ViewCenter().x(), c.centreX, 1e-9);
        // The view before the call becomes the previous view only when the zoom happened.
        EXPECT_EQ(PreviousView() == first, c.zooms);
    }
    // The page already shown: the view stays, so the previous view is kept.
    const PageView kept = PreviousView();
    ZoomToPageRect(3);
    EXPECT_EQ(PreviousView(), kept);
    // Zoom Previous goes back to the first view and, pressed again, to the page.
    ZoomPrevious();
    EXPECT_NEAR(view->ViewCenter().x(), 50, 1e-9);
    EXPECT_NEAR(view->ViewSize(), first.ViewSize, 1e-9);
    // Zoom Previous swaps the current and previous views, which is why a second press returns to
    // page 3.
    ZoomPrevious();
    EXPECT_NEAR(view->ViewCenter().x(), 21.25, 1e-9);
    EXPECT_FALSE(view->document().modified());

    // Touching pages: the lower number.
    EXPECT_EQ(GetPageAtPoint(8.5, 5), 1);
    // (17, 11) is the corner shared by pages 2 and 3, so it gives 2; (30, 5) is beyond every page
    // and gives 0.
    EXPECT_EQ(GetPageAtPoint(17, 11), 2);
    EXPECT_EQ(GetPageAtPoint(20, 5), 3);
    EXPECT_EQ(GetPageAtPoint(30, 5), 0);
    DocumentPageInfo()[1].PAGECOLUMNS = 2; // a page the grid no longer has
    // The point is still inside page 3's rectangle, but with two columns the grid ends at page 2,
    // so 0 comes back.
    EXPECT_EQ(GetPageAtPoint(20, 5), 0);
}

TEST_F(CanvasNavigationTest, EveryViewChangeTakesThePreviewOffAndBackOnce)
{
    CurrentPageRects() = {PageRect(), {0, 0, 8.5, 11}};
    setView(50, 50, 0.1);
    // Each change, whatever its command number, must take the preview off and put it back exactly
    // once.
    const std::function<void()> changes[] = {
        [] { ZoomExtents(); },           [] { ZoomToPageRect(1); },
        [] { ExecuteZoomCommand(147); }, [] { ExecuteZoomCommand(148); },
        [] { ExecuteZoomCommand(151); },
    };
    for (const auto &change : changes) {
        off = back = 0;
        change();
        EXPECT_EQ(off, 1);
        EXPECT_EQ(back, 1);
    }
    EXPECT_FALSE(view->document().modified());
    // Zoom Extents shows the drawing and can be undone by Zoom Previous.
    setView(500, 500, 0.1);
    // Command 149 moves the far-off view to the extents centre of 50, and 151 then brings back the
    // centre of 500 it left.
    ExecuteZoomCommand(149);
    EXPECT_NEAR(view->ViewCenter().x(), 50, 1e-6);
    ExecuteZoomCommand(151);
    EXPECT_NEAR(view->ViewCenter().x(), 500, 1e-9);
}

TEST_F(CanvasNavigationTest, DamagedSavedCategoryViewsGiveTheExtents)
{
    // The lifecycle hooks are pointed at the canvas routines so that showing a category view acts
    // on this canvas; the override restores them afterwards.
    testsupport::ScopedOverride<ProjectLifecycleSlots> lifecycle(ProjectLifecycleSeam());
    ProjectLifecycleSeam().CanvasView = CanvasView;
    ProjectLifecycleSeam().SavePageView = SavePageView;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A non-finite centre, or a size that is zero, negative or not finite, makes a saved view
    // damaged.
    const PageView damaged[] = {{nan, 5, 10}, {5, inf, 10}, {5, 5, 0},
                                {5, 5, -4},   {5, 5, nan},  {5, 5, inf}};
    for (const PageView &saved : damaged) {
        PageModel().PageViews[2] = saved;
        setView(500, 500, 0.1);
        ShowCategoryView(2, true);
        // A damaged view falls back to the extents of the 100-inch square, centred on (50, 50).
        EXPECT_NEAR(view->ViewCenter().x(), 50, 1e-6);
        EXPECT_NEAR(view->ViewCenter().y(), 50, 1e-6);
        EXPECT_TRUE(std::isfinite(view->ViewSize()));
        EXPECT_GT(PageModel().PageViews[2].ViewSize, 100); // the extents were kept instead
    }
    // A sound saved view is used as it stands.
    PageModel().PageViews[2] = {5, 6, 12};
    ShowCategoryView(2, true);
    EXPECT_NEAR(view->ViewCenter().x(), 5, 1e-9);
    EXPECT_NEAR(view->ViewSize(), 12, 1e-9);
}

TEST_F(CanvasNavigationTest, CursorSizeFollowsTheKeptSetting)
{
    testsupport::ScopedOverride<ProgramSettings> settings(Settings());
    // CursorSize 1 gives the large crosshair and 0 the small one, each once the setting is
    // applied.
    Settings().CursorSize = 1;
    ApplyCanvasCursorSetting();
    EXPECT_EQ(view->CrosshairSize(), engine::DrawingView::LargeCrosshair);
    Settings().CursorSize = 0;
    ApplyCanvasCursorSetting();
    EXPECT_EQ(view->CrosshairSize(), engine::DrawingView::SmallCrosshair);
}
