// The overlay's translucent items: a filled band lets the drawing beneath show through.
#include "platform/engine/figures.h"
#include "platform/engine/view.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace engine;

// A solid blue 6 by 6 band covers (2,2)-(8,8), so the pixel sampled at the view's centre (5,5)
// shows only the band until its opacity changes.
TEST(OverlayOpacity, ATranslucentItemBlendsWithThePictureAndCanBeMadeSolidAgain)
{
    DrawingView view;
    view.resize(200, 100);
    view.setAntialiasing(false);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.setViewCenter({5, 5});
    ASSERT_TRUE(view.setViewSize(10));
    RectFigure band;
    band.setInsertionPoint({2, 2});
    band.setWidth(6);
    band.setHeight(6);
    band.setFillMode(FillModes::Solid);
    band.setFillColor(FigureColor::fromRgb(qRgb(0, 0, 255)));
    band.setPenColor(FigureColor::fromRgb(qRgb(0, 0, 255)));
    Overlay &overlay = view.overlay();
    const Overlay::ItemId id = overlay.AddFigure(band);
    const QPoint inside = view.worldToPixel({5, 5}).toPoint();
    // Events are processed before each grab so that a changed opacity has reached the screen when
    // the pixel is read.
    const auto pixel = [&] {
        QApplication::processEvents();
        return view.grab().toImage().convertToFormat(QImage::Format_RGB32).pixelColor(inside);
    };
    const QColor background = view.BackColor();
    EXPECT_EQ(pixel(), QColor(0, 0, 255));
    const quint64 renders = view.RenderCount();

    struct Case
    {
        double opacity;
        bool accepted;
        double expected; // share of the item's colour
    };
    // The -1 case is refused and keeps the previous opacity of 0, so its expected share is 0; 2 is
    // accepted but shows the band fully opaque. Over a white background, 0.35 would leave red near
    // 255 × 0.65 ≈ 166.
    const Case cases[] = {{0.35, true, 0.35}, {0, true, 0}, {-1, false, 0}, {2, true, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.opacity);
        EXPECT_EQ(overlay.SetOpacity(id, c.opacity), c.accepted);
        const QColor seen = pixel();
        EXPECT_NEAR(seen.blue(), background.blue() * (1 - c.expected) + 255 * c.expected, 3);
        EXPECT_NEAR(seen.red(), background.red() * (1 - c.expected), 3);
    }
    EXPECT_FALSE(overlay.SetOpacity(id + 100, 0.5)); // no such item
    // Opacity changes only repaint the overlay; the document's cached picture is never rendered
    // again.
    EXPECT_EQ(view.RenderCount(), renders);
}
