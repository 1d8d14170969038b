// The rubber band, crosshair, tool overlay items, grips and the mouse-information box: none of
// them touches the document or draws the plan again.
#include "canvas/canvasoverlay.h"
#include "canvas/canvasviews.h"
#include "canvas/drawingtools.h"
#include "canvas/mouseinfo.h"
#include "core/settings.h"
#include "platform/engine/figures.h"
#include "platform/engine/view.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A 400 x 300 canvas at 0.1 inch per pixel centred on (20, 15), so the 40 x 30 view holds the
// whole line from (0, 0) to (40, 30).
class CanvasOverlayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto document = std::make_shared<engine::Document>();
        auto f = engine::CreateFigure(engine::ObjectKind::Line);
        auto *line = engine::figure_cast<engine::LineFigure>(f.get());
        line->setStartPoint({0, 0});
        line->setEndPoint({40, 30});
        document->AddFigure(std::move(f));
        document->setModified(false);
        view = std::make_unique<engine::DrawingView>(document);
        view->resize(400, 300);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->setViewSize(30); // 0.1 inch per pixel
        view->setViewCenter({20, 15});
        SetCanvasView(view.get());
        // Rendered, and pending events handled, before a test starts, so render counts taken later
        // reflect only what the test does.
        view->picture();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // Clears the crosshair, backing bitmap, tool tip, canvas and the global tool and tip state
        // so no test inherits them.
        EraseCrosshairMarker(true);
        FreeCanvasBackingBitmap();
        HideCanvasToolTip();
        SetCanvasView(nullptr);
        ActiveDrawingTool() = DrawingToolState();
        DrawingToolTipState() = 0;
    }
    QPoint pixel(double x, double y) const { return view->worldToPixel({x, y}).toPoint(); }
    // The band's figure on the overlay while it runs.
    const engine::RectFigure *band() const
    {
        // Scans overlay ids 1 to 999 for the first rectangle; callers dereference the result, so
        // they call it only while a band is on the overlay.
        for (int id = 1; id < 1000; ++id)
            if (view->overlay().contains(id))
                if (auto *f = view->overlay().figure(id))
                    if (auto *r = engine::figure_cast<const engine::RectFigure>(f))
                        return r;
        return nullptr;
    }
    // Runs `steps` one after the other inside the band's event loop; the last one ends it.
    using Steps = std::shared_ptr<std::vector<std::function<void()>>>;
    // Each step runs on its own 1 ms timer, after the band's loop has handled the previous one;
    // the shared pointer keeps the queue alive between timer calls.
    static void runStep(const Steps &steps, size_t i)
    {
        if (i >= steps->size())
            return;
        (*steps)[i]();
        QTimer::singleShot(1, [steps, i] { runStep(steps, i + 1); });
    }
    // Must be called before the blocking call, because DrawRubberBand returns only once a queued
    // step ends its loop.
    static void during(std::vector<std::function<void()>> steps)
    {
        Steps queue = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
        QTimer::singleShot(1, [queue] { runStep(queue, 0); });
    }
    testsupport::ScopedOverride<ProgramSettings> settings{Settings()};
    std::unique_ptr<engine::DrawingView> view;
};

} // namespace

TEST_F(CanvasOverlayTest, ABoundedBandStaysInsideWhateverTheMouseDoes)
{
    QRectF seen;
    during({
        [&] { QTest::mouseMove(view.get(), pixel(38, 2)); },
        [&] { seen = band()->GetBoundingBox(); },
        [&] { QTest::mouseRelease(view.get(), Qt::LeftButton, {}, pixel(39, 1)); },
    });
    QTest::mousePress(view.get(), Qt::LeftButton, {}, pixel(10, 10));
    // Started at (10, 10) and held between 5 and 30 across and 5 and 25 up, the release at (39, 1)
    // comes back as (30, 5), and the band dragged to (38, 2) spans 10 to 30 and 5 to 10.
    const QPointF end = DrawRubberBand(10, 10, 5, 5, 30, 25);
    EXPECT_DOUBLE_EQ(end.x(), 30);
    EXPECT_DOUBLE_EQ(end.y(), 5);
    EXPECT_NEAR(seen.left(), 10, 1e-9);
    EXPECT_NEAR(seen.right(), 30, 1e-9);
    EXPECT_NEAR(seen.top(), 5, 1e-9);
    EXPECT_NEAR(seen.bottom(), 10, 1e-9);
    EXPECT_EQ(view->overlay().count(), 0); // the band and its crosshair are gone
    EXPECT_FALSE(RubberBandRunning());

    // Without bounds the release point comes back as it is.
    during({[&] { QTest::mouseRelease(view.get(), Qt::LeftButton, {}, pixel(35, 28)); }});
    const QPointF free = DrawRubberBand(10, 10, NoRubberBandBound, NoRubberBandBound,
                                        NoRubberBandBound, NoRubberBandBound);
    // A tolerance of 0.1 is one pixel here, as the release is given in whole pixels.
    EXPECT_NEAR(free.x(), 35, 0.1);
    EXPECT_NEAR(free.y(), 28, 0.1);
}

TEST_F(CanvasOverlayTest, ZSwapsTheFillAtOnceWithoutAMove)
{
    std::vector<int> fills;
    const auto fill = [&] { fills.push_back(band()->FillColor().ColorIndex()); };
    during({
        fill,
        [&] { QTest::keyPress(view.get(), Qt::Key_Z); },
        fill,
        [&] { QTest::keyRelease(view.get(), Qt::Key_Z); },
        fill,
        [&] { QTest::keyPress(view.get(), Qt::Key_Z); },
        [&] { QTest::mouseRelease(view.get(), Qt::LeftButton, {}, pixel(10, 10)); },
    });
    DrawRubberBand(10, 10, NoRubberBandBound, NoRubberBandBound, NoRubberBandBound,
                   NoRubberBandBound);
    // Holding Z shows the zoom fill and letting go restores the normal fill, neither needing a
    // mouse move; a mouse release with Z held ends the band with Z.
    EXPECT_EQ(fills, (std::vector<int>{RubberBandFill, RubberBandZoomFill, RubberBandFill}));
    EXPECT_TRUE(RubberBandEndedWithZ());
    // Lets Z go so the key state does not reach the next test.
    QTest::keyRelease(view.get(), Qt::Key_Z);
}

TEST_F(CanvasOverlayTest, TheBandEndsOnAReleaseAnywhereOrWhenTheMouseIsLost)
{
    QWidget elsewhere;
    elsewhere.resize(100, 100);
    elsewhere.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&elsewhere));
    during({[&] { QTest::mouseRelease(&elsewhere, Qt::LeftButton, {}, {5, 5}); }});
    DrawRubberBand(10, 10, NoRubberBandBound, NoRubberBandBound, NoRubberBandBound,
                   NoRubberBandBound);
    EXPECT_FALSE(RubberBandRunning());

    // Losing the window's activation or hiding the canvas ends a fresh band too.
    during({[&] {
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(view->window(), &deactivate);
    }});
    DrawRubberBand(10, 10, NoRubberBandBound, NoRubberBandBound, NoRubberBandBound,
                   NoRubberBandBound);
    EXPECT_FALSE(RubberBandRunning());

    during({[&] { view->hide(); }});
    DrawRubberBand(10, 10, NoRubberBandBound, NoRubberBandBound, NoRubberBandBound,
                   NoRubberBandBound);
    EXPECT_FALSE(RubberBandRunning());
    // A hidden canvas never starts a loop at all.
    EXPECT_EQ(DrawRubberBand(1, 2, NoRubberBandBound, NoRubberBandBound, NoRubberBandBound,
                             NoRubberBandBound),
              QPointF(1, 2));
}

TEST_F(CanvasOverlayTest, OverlaysLeaveTheDocumentAndThePictureAlone)
{
    // Baselines: nothing drawn on the overlay below may raise the render count or the document
    // revision.
    const quint64 renders = view->RenderCount();
    const quint64 revision = view->document().revision();

    during({
        [&] { QTest::mouseMove(view.get(), pixel(20, 20)); },
        [&] { QTest::mouseMove(view.get(), pixel(25, 22)); },
        [&] { view->repaint(); },
        [&] { QTest::mouseRelease(view.get(), Qt::LeftButton, {}, pixel(25, 22)); },
    });
    DrawRubberBand(10, 10, NoRubberBandBound, NoRubberBandBound, NoRubberBandBound,
                   NoRubberBandBound);
    // Five crosshair redraws still leave two overlay items, so each redraw replaces the last.
    for (int i = 0; i < 5; ++i) {
        DrawCrosshairMarker(10 + i, 10, true);
        view->repaint();
    }
    EXPECT_EQ(view->overlay().count(), 2);
    EraseCrosshairMarker(true);
    EXPECT_EQ(view->overlay().count(), 0);

    // What a tool drew since the save goes on restore; what was there before stays.
    CreateBackingBitmap();
    const int kept = view->overlay().AddLine({0, 0}, {5, 5}, Qt::red);
    SaveCanvasToBackingBitmap();
    AddToBackingBitmap(view->overlay().AddLine({1, 1}, {6, 6}, Qt::blue));
    DrawCrosshairMarker(3, 3, true);
    RestoreCanvasFromBackingBitmap();
    EXPECT_TRUE(view->overlay().contains(kept));
    EXPECT_EQ(view->overlay().count(), 3); // the kept line and the crosshair
    FreeCanvasBackingBitmap();
    // Freeing twice is allowed and leaves no bitmap.
    FreeCanvasBackingBitmap();
    EXPECT_FALSE(CanvasBackingBitmap().exists);

    // Showing a prompt and placing the info box must not render the picture or touch the document.
    ShowDrawingToolPrompt(ZoomWindowPromptCode);
    PositionMouseInfoBox();
    view->repaint();
    EXPECT_EQ(view->RenderCount(), renders);
    EXPECT_EQ(view->document().revision(), revision);
    EXPECT_FALSE(view->document().modified());
}

TEST_F(CanvasOverlayTest, ADimensionNeverGivesGripTwo)
{
    // A dimension with its grips shown; the checks below need at least four grip points.
    auto made = engine::CreateFigure(engine::ObjectKind::Dimension);
    auto *dim = engine::figure_cast<engine::DimensionFigure>(made.get());
    dim->setDefPoint1({2, 2});
    dim->setDefPoint2({12, 2});
    dim->setLinePosition({7, 5});
    dim->setShowGrips(true);
    engine::Figure *placed = view->document().AddFigure(std::move(made));
    const auto grips = placed->gripPoints();
    ASSERT_GE(grips.size(), 4u);
    for (int grip = 0; grip < int(grips.size()); ++grip) {
        SCOPED_TRACE(grip);
        // Each grip's own point returns its index, except grip 2, whose point gives -1.
        const int expected = grip == 2 ? -1 : grip;
        EXPECT_EQ(
            GetGripAtPoint(view.get(), placed, grips[size_t(grip)].x(), grips[size_t(grip)].y()),
            expected);
    }
    // A point far from every grip, or no view, gives -1.
    EXPECT_EQ(GetGripAtPoint(view.get(), placed, 100, 100), -1);
    EXPECT_EQ(GetGripAtPoint(nullptr, placed, 2, 2), -1);
    EXPECT_EQ(GetGripAtPoint(view.get(), nullptr, grips[0].x(), grips[0].y()), 0);
}

TEST_F(CanvasOverlayTest, PromptsFollowTheNeverOnceAlwaysRuleOverTwoLines)
{
    // Two lines in a row with the line tool: rest, first click, rest, second click (the line
    // ends and the tool waits for the next start), rest, click, rest.
    struct Case
    {
        // Setting 0 never shows the prompt, 1 only until the first line is done, 2 always; shown
        // holds the box's visibility after each of the four rests.
        int32_t setting;
        std::vector<bool> shown;
    };
    const Case cases[] = {
        {0, {false, false, false, false}},
        {1, {true, true, false, false}},
        {2, {true, true, true, true}},
    };
    // A 1 ms rest interval keeps each wait short.
    timerMouseInfo()->setInterval(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setting);
        Settings().ShowDrawingToolTips = c.setting;
        DrawingToolTipState() = 0;
        DrawingToolState &tool = ActiveDrawingTool();
        tool.toolCode = LineTool;
        std::vector<bool> shown;
        const auto rest = [&] {
            // The timer starts only if the once or always rule still allows the tip; visibility is
            // read once the timer has fired or 2 seconds have passed, then the box is hidden for
            // the next rest.
            RestartMouseInfoTimer(MouseInfoTipRuleAllows());
            // The rest timer stops itself when it fires; a busy machine may be slow to it.
            for (int waited = 0; timerMouseInfo()->isActive() && waited < 2000; waited += 5)
                QTest::qWait(5);
            shown.push_back(picMouseInfo()->isVisible());
            HideMouseInfoBox();
        };
        const auto phase = [&](int32_t p) {
            tool.phase = p;
            // Prompt code 1 with the tool's current phase picks the text checked below.
            ShowDrawingToolPrompt(1);
        };
        phase(0);
        rest();
        phase(1);
        EXPECT_EQ(lblMouseInfo()->text(),
                  QStringLiteral("Select ending point (right click to restart line)"));
        rest();
        phase(0);
        EXPECT_EQ(lblMouseInfo()->text(),
                  QStringLiteral("Select the starting point for the new line (right click to "
                                 "exit)"));
        rest();
        phase(1);
        rest();
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(CanvasOverlayTest, PromptTextsAndTheBoxStaysInsideTheCanvas)
{
    // The third argument picks between wordings for the same code and phase, as the two circle
    // texts show.
    EXPECT_EQ(DrawingToolPromptText(4, 0, 1),
              QStringLiteral("Select center point for the new circle (right click to exit)"));
    EXPECT_EQ(DrawingToolPromptText(4, 0, 2),
              QStringLiteral("Select the starting point for the new circle (right click to exit)"));
    EXPECT_EQ(DrawingToolPromptText(15, 2, 0),
              QStringLiteral("Select ending point (F5 to flip wall, F6 to enter wall size, right "
                             "click to restart)"));
    // The symbol placement prompt reads the same in phases 0 and 1.
    EXPECT_EQ(DrawingToolPromptText(SymbolPlacementPromptCode, 1, 0),
              DrawingToolPromptText(SymbolPlacementPromptCode, 0, 0));
    for (int32_t code : {8, 17, 18, 99})
        EXPECT_TRUE(DrawingToolPromptText(code, 0, 0).isEmpty()) << code;

    struct Case
    {
        QPoint pointer;
        QPoint at;
    };
    const QSize box(100, 20);
    // The box sits 15 pixels right of and 25 above the pointer: (50, 100) gives (65, 75). At 390,
    // 405 + 100 would pass the 400-pixel width, so x becomes 400 - 100 = 300; near the top y is
    // raised to the box height, 20.
    const Case cases[] = {
        {{50, 100}, {65, 75}},   // beside the pointer
        {{390, 100}, {300, 75}}, // at the right edge: moved in
        {{50, 30}, {65, 20}},    // near the top: its top at its own height
        {{50, 0}, {65, 20}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MouseInfoBoxPosition(c.pointer, box, 400), c.at);

    // Code 0 hides the box; the rubber band's hint sets the once-state at once.
    ShowDrawingToolPrompt(ZoomWindowPromptCode);
    // The band's hint sets the tip state to 2 right away.
    EXPECT_EQ(DrawingToolTipState(), 2);
    ShowDrawingToolPrompt(0);
    // Code 0 also stops the rest timer, so the box cannot come back on its own.
    EXPECT_FALSE(picMouseInfo()->isVisible());
    EXPECT_FALSE(timerMouseInfo()->isActive());
}

TEST_F(CanvasOverlayTest, ThePageTipGoesOnceThePointerLeavesTheCanvas)
{
    // With the pointer inside the canvas, the tip is still up after 250 ms.
    QCursor::setPos(view->mapToGlobal(QPoint(50, 50)));
    ShowCanvasToolTip(QStringLiteral("Page 1"));
    QTest::qWait(250);
    EXPECT_EQ(CanvasToolTipText(), QStringLiteral("Page 1"));
    QCursor::setPos(view->mapToGlobal(QPoint(-200, -200)));
    // Once the pointer is outside the canvas the tip text empties within 500 ms and its timer
    // stops.
    QTRY_COMPARE_WITH_TIMEOUT(CanvasToolTipText(), QString(), 500);
    EXPECT_FALSE(timerVDToolTip()->isActive());
}
