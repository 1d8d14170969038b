// The crosshair marker, the rubber band, the tool's drawn overlay items and the grip hit test,
// all on the canvas view's overlay.
#include "canvas/canvasoverlay.h"

#include "canvas/canvasviews.h"
#include "canvas/drawingtools.h"
#include "canvas/mouseinfo.h"
#include "core/activitylog.h"
#include "core/colortable.h"
#include "core/hooks.h"
#include "platform/engine/figures.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <algorithm>
#include <cmath>

// Function-local static, so one crosshair state is made on first use and every crosshair routine
// in this file reads and writes that same instance.
CrosshairState &CrosshairCursor()
{
    static CrosshairState state;
    return state;
}

// One shared record for the whole program, made on first use; CreateBackingBitmap,
// SaveCanvasToBackingBitmap, RestoreCanvasFromBackingBitmap and FreeCanvasBackingBitmap all work
// on it.
BackingBitmapState &CanvasBackingBitmap()
{
    static BackingBitmapState state;
    return state;
}

void InitializeDrawingToolCursor()
{
    CrosshairState &c = CrosshairCursor();
    // The marker is erased before the state is reset; otherwise two overlay items still on the
    // canvas would keep showing after their ids were set to 0.
    EraseCrosshairMarker(true);
    c.color = ColorTableColor(49);
    c.penStyle = 0;
    c.x = c.y = 0.0;
    c.drawn = false;
}

// Half length h is the view's pixel size times `size`, capped at 1e6 pixels: at a pixel size of
// 0.01 units and the default size 100000, h = 1000 units on each side of (x, y). The third
// parameter is ignored.
void DrawCrosshairMarker(double x, double y, bool)
{
    engine::DrawingView *view = CanvasView();
    if (!view)
        return;
    CrosshairState &c = CrosshairCursor();
    engine::Overlay &overlay = view->overlay();
    // Half a length of `size` pixels crosses the whole view at any zoom.
    const double h = view->PixelSize() * std::min<double>(c.size, 1e6);
    const QLineF across(x - h, y, x + h, y), down(x, y - h, x, y + h);
    // The two lines are moved in place only while both items are still on the overlay; if either
    // has gone, a new pair is added and the stored ids are overwritten.
    if (c.drawn && overlay.contains(c.horizontalItem) && overlay.contains(c.verticalItem)) {
        overlay.SetLine(c.horizontalItem, across.p1(), across.p2());
        overlay.SetLine(c.verticalItem, down.p1(), down.p2());
    } else {
        c.horizontalItem = overlay.AddLine(across.p1(), across.p2(), c.color, c.penStyle);
        c.verticalItem = overlay.AddLine(down.p1(), down.p2(), c.color, c.penStyle);
    }
    c.x = x;
    c.y = y;
    c.drawn = true;
}

void EraseCrosshairMarker(bool)
{
    CrosshairState &c = CrosshairCursor();
    if (engine::DrawingView *view = CanvasView()) {
        view->overlay().Remove(c.horizontalItem);
        view->overlay().Remove(c.verticalItem);
    }
    // The state is cleared even without a view, so the next draw always adds fresh items.
    c.horizontalItem = c.verticalItem = 0;
    c.x = c.y = 0.0;
    c.drawn = false;
}

void CreateBackingBitmap()
{
    BackingBitmapState &b = CanvasBackingBitmap();
    engine::DrawingView *view = CanvasView();
    b.exists = true;
    // Without a view the size is 0 by 0, but the record still exists and starts empty.
    b.width = view ? view->width() : 0;
    b.height = view ? view->height() : 0;
    b.drawnItems.clear();
}

void SaveCanvasToBackingBitmap()
{
    BackingBitmapState &b = CanvasBackingBitmap();
    if (!b.exists)
        CreateBackingBitmap();
    // What is on the canvas now is the picture to return to: the items drawn so far stay and
    // are no longer the tool's to remove. The crosshair is never recorded.
    b.drawnItems.clear();
    if (engine::DrawingView *view = CanvasView()) {
        b.width = view->width();
        b.height = view->height();
    }
}

void RestoreCanvasFromBackingBitmap()
{
    BackingBitmapState &b = CanvasBackingBitmap();
    engine::DrawingView *view = CanvasView();
    // Only items that AddToBackingBitmap listed are removed. Without a view nothing is removed,
    // but the list is still emptied.
    if (view)
        for (int id : b.drawnItems)
            view->overlay().Remove(id);
    b.drawnItems.clear();
}

void FreeCanvasBackingBitmap()
{
    BackingBitmapState &b = CanvasBackingBitmap();
    if (!b.exists)
        return;
    // Resetting to the defaults sets `exists` false and empties the list, so a later
    // AddToBackingBitmap is ignored until CreateBackingBitmap runs again.
    b = BackingBitmapState();
}

void AddToBackingBitmap(int overlayItem)
{
    BackingBitmapState &b = CanvasBackingBitmap();
    // Item 0 and any item added while no record exists are ignored.
    if (b.exists && overlayItem != 0)
        b.drawnItems.push_back(overlayItem);
}

// ------------------------------------------------------------------ rubber band

namespace {

// `running` stops a second band from starting inside the nested loop; `endedWithZ` is kept after
// the band ends so the caller can read it afterwards.
struct BandRun
{
    bool running = false;
    bool endedWithZ = false;
};
BandRun &bandRun()
{
    static BandRun run;
    return run;
}

// The key hook keeps the held keys: Z held when a band starts makes it a zoom window.
bool zKeyHeldNow()
{
    return GETKEYSTATE('Z') != 0;
}

// Watches the whole application while the band runs: a release anywhere or the loss of the
// mouse ends the loop; Z presses and releases change the fill at once.
class BandWatcher : public QObject
{
public:
    BandWatcher(engine::DrawingView *view, QEventLoop &loop) : m_view(view), m_loop(loop) {}

    // zHeld is Z's state as the band sees it. `changed` marks that the fill must be redrawn.
    // `released` is set by finish, which lets DrawRubberBand skip exec when the band already
    // ended. releasePoint is the snapped world point of the release.
    bool zHeld = false;
    bool changed = true;
    bool released = false;
    QPointF releasePoint;
    bool releaseKnown = false;

protected:
    // Installed on qApp, so this sees events for every object, not only the view.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // Only the first release records a point, and only while the view still exists (the
            // QPointer becomes null once it is destroyed).
            if (m_view && !released) {
                const QPointF local = m_view->mapFromGlobal(mouse->globalPosition());
                releasePoint = m_view->document().SnapPoint(m_view->pixelToWorld(local));
                releaseKnown = true;
            }
            finish();
            break;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto *key = static_cast<QKeyEvent *>(event);
            // Auto-repeat is ignored, so holding Z does not keep toggling the state. Returning
            // true consumes the press and the release so Z reaches no other handler while the band
            // runs.
            if (key->key() == Qt::Key_Z && !key->isAutoRepeat()) {
                const bool held = event->type() == QEvent::KeyPress;
                if (held != zHeld) {
                    zHeld = held;
                    changed = true;
                }
                if (m_onChange)
                    m_onChange();
                return true; // the band owns Z while it runs
            }
            break;
        }
        case QEvent::WindowDeactivate:
        case QEvent::ApplicationDeactivate:
            // With the view gone any deactivation ends the band; otherwise only a deactivation of
            // the view's window or of the application does.
            if (!m_view || watched == m_view->window() || watched == qApp)
                finish();
            break;
        case QEvent::Hide:
        case QEvent::UngrabMouse:
            if (watched == m_view)
                finish();
            break;
        default:
            break;
        }
        return false;
    }

public:
    // Can run more than once. `released` is needed because a quit() issued before exec() does not
    // stop a later exec().
    void finish()
    {
        released = true;
        m_loop.quit();
    }
    std::function<void()> m_onChange;

private:
    QPointer<engine::DrawingView> m_view;
    QEventLoop &m_loop;
};

// There are no bounds only when all four equal NoRubberBandBound. min/max accept reversed bounds:
// xMin 10, xMax 0 and x 15 give x 10.
QPointF clampPoint(const QPointF &p, double xMin, double yMin, double xMax, double yMax)
{
    const bool bounded = !(xMin == NoRubberBandBound && yMin == NoRubberBandBound &&
                           xMax == NoRubberBandBound && yMax == NoRubberBandBound);
    if (!bounded)
        return p;
    return {std::clamp(p.x(), std::min(xMin, xMax), std::max(xMin, xMax)),
            std::clamp(p.y(), std::min(yMin, yMax), std::max(yMin, yMax))};
}

// The corners may come in any order. From (5,8) to (2,3) this gives insertion point (2,3), width 3
// and height 5.
std::unique_ptr<engine::Figure> bandFigure(const QPointF &from, const QPointF &to, bool zoom)
{
    auto made = engine::CreateFigure(engine::ObjectKind::Rect);
    auto *rect = engine::figure_cast<engine::RectFigure>(made.get());
    // Lower-left justified: the insertion point at the lower left, positive sizes.
    rect->setInsertionPoint({std::min(from.x(), to.x()), std::min(from.y(), to.y())});
    rect->setWidth(std::abs(to.x() - from.x()));
    rect->setHeight(std::abs(to.y() - from.y()));
    rect->setPenColor(engine::FigureColor::fromIndex(2));
    rect->setPenStyle(2);
    rect->setPenWidth(0);
    rect->setFillMode(12);
    rect->setHatchBlock(QStringLiteral("Solid"));
    rect->setFillColor(engine::FigureColor::fromIndex(zoom ? RubberBandZoomFill : RubberBandFill));
    rect->setFillBkColor(
        engine::FigureColor::fromIndex(zoom ? RubberBandZoomFillBack : RubberBandFillBack));
    return made;
}

} // namespace

bool RubberBandRunning()
{
    return bandRun().running;
}

bool RubberBandEndedWithZ()
{
    return bandRun().endedWithZ;
}

QPointF DrawRubberBand(double x, double y, double xMin, double yMin, double xMax, double yMax)
{
    const QPointF start(x, y);
    engine::DrawingView *view = CanvasView();
    // No view, a hidden view, or a band already running: no loop is run, and the start point comes
    // back clamped.
    if (!view || !view->isVisible() || bandRun().running)
        return clampPoint(start, xMin, yMin, xMax, yMax);
    WriteActivityLog(1, QString());
    WriteActivityLog(1, QStringLiteral("Draw Rubberband"));
    engine::Document &document = view->document();
    // The modified flag is read here and put back at the end, so the band leaves the document's
    // flag as it found it.
    const bool wasModified = document.modified();
    // Marks the band as running and clears the previous band's Z result.
    bandRun() = {true, false};

    PositionMouseInfoBox();
    ShowDrawingToolPrompt(ZoomWindowPromptCode);
    const bool zAtStart = zKeyHeldNow();
    RestartMouseInfoTimer(!zAtStart);

    QEventLoop loop;
    // The view can be destroyed while the nested loop runs; the guard lets draw and the clean-up
    // after the loop skip a dead view.
    QPointer<engine::DrawingView> guard(view);
    BandWatcher watcher(view, loop);
    watcher.zHeld = zAtStart;
    engine::Overlay &overlay = view->overlay();
    QPointF cursor = clampPoint(view->CursorPoint(), xMin, yMin, xMax, yMax);
    engine::Overlay::ItemId band = 0;
    bool boxSeen = false;
    // Redraws the band from start to the current cursor with the fill for the present Z state,
    // reusing the overlay item while it exists, then moves the crosshair. Clearing `changed` means
    // a Z event that does not flip the state draws nothing.
    const auto draw = [&] {
        if (!guard)
            return;
        PositionMouseInfoBox();
        if (picMouseInfo() && picMouseInfo()->isVisible())
            boxSeen = true;
        if (!zAtStart)
            RestartMouseInfoTimer(!boxSeen);
        const auto figure = bandFigure(start, cursor, watcher.zHeld);
        if (band && overlay.contains(band))
            overlay.SetFigure(band, *figure);
        else {
            band = overlay.AddFigure(*figure);
            overlay.SetOpacity(band, 0.35); // the plan shows through the band
        }
        DrawCrosshairMarker(cursor.x(), cursor.y(), true);
        watcher.changed = false;
    };
    watcher.m_onChange = [&] {
        if (watcher.changed)
            draw();
    };
    // Redraws only when the clamped point moves; positions beyond a bound clamp to the same edge
    // and cause no redraw.
    const QMetaObject::Connection moved = QObject::connect(
        view, &engine::DrawingView::MouseMove, view, [&](int, int, double mx, double my, bool &) {
            const QPointF next = clampPoint({mx, my}, xMin, yMin, xMax, yMax);
            if (next != cursor) {
                cursor = next;
                draw();
            }
        });
    // If the view is destroyed, the loop is ended rather than left running for a view that no
    // longer exists.
    const QMetaObject::Connection gone =
        QObject::connect(view, &QObject::destroyed, &loop, [&] { watcher.finish(); });
    qApp->installEventFilter(&watcher);
    draw(); // the first pass always draws, a band of size 0 when the mouse has not moved
    if (!watcher.released)
        loop.exec();
    // The filter and both connections are removed before the locals their lambdas capture go out
    // of scope.
    qApp->removeEventFilter(&watcher);
    QObject::disconnect(moved);
    QObject::disconnect(gone);

    // The snapped release point takes precedence over the last point the mouse moved to.
    if (watcher.releaseKnown)
        cursor = clampPoint(watcher.releasePoint, xMin, yMin, xMax, yMax);
    // Records Z's state at the end for RubberBandEndedWithZ.
    bandRun() = {false, watcher.zHeld};
    if (guard) {
        guard->overlay().Remove(band);
        EraseCrosshairMarker(true);
        guard->document().setModified(wasModified);
    }
    HideMouseInfoBox();
    WriteActivityLog(1, QStringLiteral("Exit draw rubberband"));
    return cursor;
}

// With a figure given, only that figure's grips are tested; otherwise the view picks the figure.
// *hitFigure is cleared first, so it is null on every path that returns -1.
int32_t GetGripAtPoint(engine::DrawingView *canvas, engine::Figure *figure, double x, double y,
                       engine::Figure **hitFigure)
{
    if (hitFigure)
        *hitFigure = nullptr;
    if (!canvas)
        return -1;
    engine::GripHit hit;
    if (figure) {
        hit.figure = figure;
        hit.grip = canvas->GripAt(*figure, {x, y});
    } else {
        hit = canvas->GripAt(QPointF(x, y));
    }
    if (hit.grip < 0 || !hit.figure)
        return -1;
    // A dimension's grip 2 (its text) is never moved by the program: a press there moves the
    // whole dimension.
    if (hit.figure->kind() == engine::ObjectKind::Dimension && hit.grip == 2)
        return -1;
    if (hitFigure)
        *hitFigure = hit.figure;
    return hit.grip;
}
