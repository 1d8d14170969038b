// Following one mouse drag over the canvas view.
#include "editing/mousesession.h"

#include "canvas/canvasviews.h"
#include "core/mainwindowinterface.h"
#include "platform/engine/view.h"

namespace {

// Holds the one drag being followed, kept in a function-local static. Both signal connections are
// stored so that Finish can cut them; only the release callback is kept, because the move callback
// is captured by its connection.
struct Session
{
    QMetaObject::Connection move, up;
    std::function<void(const QPointF &)> onRelease;
    bool active = false;
};
Session &Current()
{
    static Session s;
    return s;
}

// The connections are cut and `active` is cleared before the callback runs. The callback is moved
// out and cleared first, so a release callback that starts a new drag installs its own callback
// without this one overwriting it or running twice. A second call finds `active` false and does
// nothing.
void Finish(const QPointF &point)
{
    Session &s = Current();
    if (!s.active)
        return;
    QObject::disconnect(s.move);
    QObject::disconnect(s.up);
    s.active = false;
    auto release = std::move(s.onRelease);
    s.onRelease = nullptr;
    if (release)
        release(point);
}

} // namespace

void FollowCanvasMouse(std::function<void(const QPointF &)> onMove,
                       std::function<void(const QPointF &)> onRelease)
{
    engine::DrawingView *view = CanvasView();
    // Ends any drag still being followed, handing its release the current cursor point, or the
    // origin when there is no view.
    Finish(view ? view->CursorPoint() : QPointF());
    Session &s = Current();
    s.onRelease = std::move(onRelease);
    s.active = true;
    // With no canvas, the new release runs at once at the origin and nothing is connected.
    if (!view) {
        Finish(QPointF());
        return;
    }
    s.move = QObject::connect(view, &engine::DrawingView::MouseMove,
                              [onMove](int, int, double x, double y, bool &) {
                                  if (onMove)
                                      onMove(QPointF(x, y));
                              });
    s.up = QObject::connect(view, &engine::DrawingView::MouseUp,
                            [](int button, int, double x, double y, bool &) {
                                // Only button 1 ends the drag; releases of other buttons leave it
                                // running.
                                if (button == 1)
                                    Finish(QPointF(x, y));
                            });
}

bool FollowingCanvasMouse()
{
    return Current().active;
}

void SetCommandEnabledIfAny(int32_t id, bool enabled)
{
    if (MainWindowInterface *w = CurrentMainWindow(); w && w->HasCommand(id))
        w->SetCommandEnabled(id, enabled);
}
