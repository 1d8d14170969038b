// The saved views of the page categories on the main canvas.
#include "canvas/canvasviews.h"
#include "document/pagemodel.h"
#include "document/projecthooks.h"
#include "platform/engine/figures.h"
#include "platform/engine/view.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

TEST(CanvasViews, CategoryViewsAreRestoredOrMadeFromTheExtentsWithoutChangingTheProject)
{
    auto document = std::make_shared<engine::Document>();
    auto f = engine::CreateFigure(engine::ObjectKind::Line);
    auto *line = engine::figure_cast<engine::LineFigure>(f.get());
    line->setStartPoint({0, 0});
    line->setEndPoint({40, 20});
    document->AddFigure(std::move(f));
    document->setModified(false);

    // The page model shows a category on the canvas through the canvas's own routines.
    testsupport::ScopedOverride<ProjectLifecycleSlots> hooks(ProjectLifecycleSeam());
    ProjectLifecycleSeam().CanvasView = CanvasView;
    ProjectLifecycleSeam().RedrawCanvas = RedrawCanvas;
    ProjectLifecycleSeam().SavePageView = SavePageView;

    engine::DrawingView view(document);
    view.resize(400, 300);
    SetCanvasView(&view);
    ClearPageViews(PageModel().PageViews);
    PageModel().PageViews[2] = {5.0, 6.0, 12.0};

    ShowCategoryView(2, true); // a saved view
    EXPECT_NEAR(view.ViewCenter().x(), 5.0, 1e-9);
    EXPECT_NEAR(view.ViewCenter().y(), 6.0, 1e-9);
    EXPECT_NEAR(view.ViewSize(), 12.0, 1e-9);

    ShowCategoryView(1, true); // none yet: the extents, then kept
    EXPECT_NEAR(view.ViewCenter().x(), 20.0, 1e-6);
    EXPECT_NEAR(view.ViewCenter().y(), 10.0, 1e-6);
    const PageView kept = PageModel().PageViews[1];
    EXPECT_NEAR(kept.CenterX, 20.0, 1e-6);
    EXPECT_GT(kept.ViewSize, 20.0);
    EXPECT_FALSE(document->modified());

    view.setViewCenter({1, 1});
    SavePageView(1);
    EXPECT_NEAR(PageModel().PageViews[1].CenterX, 1.0, 1e-9);
    SavePageView(0); // no category: nothing kept
    SetCanvasView(nullptr);
    ShowCategoryView(1, true); // without a canvas: nothing happens
    ClearPageViews(PageModel().PageViews);
}
