// The drawing view widget: cached picture, overlay, crosshair, events and hit testing.
#include "platform/engine/view.h"

#include "platform/engine/document.h"
#include "platform/engine/geometry.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Moves the pixels of an image by (dx, dy), each smaller than its sides; what is uncovered
// keeps old pixels, for the caller to draw.
void scrollImage(QImage &image, int dx, int dy)
{
    // Works on raw bytes, row by row. For w = 100 and dx = 3, each row copies 97 pixels from
    // column 0 to column 3. The caller keeps |dx| < w and |dy| < h, so `bytes` stays positive.
    const int w = image.width(), h = image.height();
    const int depth = image.depth() / 8;
    const qsizetype line = image.bytesPerLine();
    uchar *bits = image.bits();
    const size_t bytes = size_t(w - std::abs(dx)) * size_t(depth);
    const int from = dx > 0 ? 0 : -dx, to = dx > 0 ? dx : 0;
    auto row = [&](int y) {
        // memmove is used because source and target overlap within a row whenever dy is 0 or the
        // shift is horizontal.
        std::memmove(bits + y * line + to * depth, bits + (y - dy) * line + from * depth, bytes);
    };
    // When rows move down, walking from the bottom up reads each source row (y - dy) before it is
    // overwritten. When they move up, walking top down does the same.
    if (dy > 0)
        for (int y = h - 1; y >= dy; --y)
            row(y);
    else
        for (int y = 0; y < h + dy; ++y)
            row(y);
}

} // namespace

DrawingView::DrawingView(QWidget *parent) : DrawingView(std::make_shared<Document>(), parent) {}

// A null document is replaced by a new empty one, so m_document is never null.
DrawingView::DrawingView(std::shared_ptr<Document> document, QWidget *parent)
    : QWidget(parent), m_document(document ? std::move(document) : std::make_shared<Document>())
{
    init();
}

DrawingView::~DrawingView() = default;

void DrawingView::listen()
{
    // Each view gathers the changed areas itself; the connection ends with the view.
    m_documentConnection = m_document->connectChange(
        [this](const DocumentChange &change) { documentChanged(change); });
}

void DrawingView::init()
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent covers every exposed pixel from the cache, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The palette is copied once, here. setDocument keeps the view's own copy.
    m_palette = m_document->palette();
    m_view.setPixelSize(size());
    // Overlay changes repaint only their pixels on screen; the cached picture is left alone.
    m_overlay.setChangeHook([this](const QRectF &area) { updateWorldArea(area); });
    listen();
}

void DrawingView::setDocument(std::shared_ptr<Document> document)
{
    if (!document || document == m_document)
        return;
    // Disconnecting first stops changes of the old document from reaching this view.
    m_documentConnection.disconnect();
    m_document = std::move(document);
    listen();
    Redraw();
}

// ------------------------------------------------------------------ palette

bool DrawingView::setPaletteEntry(int index, int red, int green, int blue)
{
    // The picture is redrawn only when the palette accepts the entry.
    if (!m_palette.setRgb(index, red, green, blue))
        return false;
    Redraw();
    return true;
}

bool DrawingView::setBackgroundText(const QString &text)
{
    if (!m_palette.setBackgroundText(text))
        return false;
    Redraw();
    return true;
}

void DrawingView::setEnginePalette(const Palette &palette)
{
    m_palette = palette;
    Redraw();
}

void DrawingView::setHighlightColor(const QColor &color)
{
    m_highlight = color;
    Redraw();
}

void DrawingView::setAntialiasing(bool on)
{
    m_antialias = on;
    Redraw();
}

// ------------------------------------------------------------------ geometry and zoom

const ViewGeometry &DrawingView::synced() const
{
    // This is called before any use of m_view's transforms, so that its pixel size follows the
    // widget's current size. It is a const method and writes the mutable geometry.
    if (m_view.pixelSize() != size().expandedTo(QSize(1, 1)))
        m_view.setPixelSize(size());
    return m_view;
}

// Invalidating the cache makes the next paint render the whole picture.
void DrawingView::viewMoved()
{
    m_cacheValid = false;
    update();
    emit ViewChanged();
}

void DrawingView::setViewCenter(const QPointF &centre)
{
    // synced comes first so that the old centre and the scroll step are measured with the current
    // pixel size.
    synced();
    const QPointF old = m_view.ViewCenter();
    m_view.setViewCenter(centre);
    scrollCache(old);
}

void DrawingView::scrollCache(const QPointF &oldCentre)
{
    // A step of whole device pixels moves the cached picture; only the strips it uncovers
    // are drawn. Any other step (a zoom, a fraction of a pixel) draws everything.
    const double ratio = m_cache.devicePixelRatio();
    // World units per device pixel. At PixelSize 0.01 and ratio 2 this is 0.005, so a centre
    // moving 0.05 to the left gives sx = 10, and the picture moves 10 pixels right.
    const double perPixel = m_view.PixelSize() / ratio;
    const QPointF c = m_view.ViewCenter();
    const double sx = (oldCentre.x() - c.x()) / perPixel;
    const double sy = (c.y() - oldCentre.y()) / perPixel; // y grows upwards in the drawing
    const int dx = int(std::lround(sx)), dy = int(std::lround(sy));
    // A step within 1e-6 of a whole pixel counts as whole.
    const bool whole = std::abs(sx - dx) < 1e-6 && std::abs(sy - dy) < 1e-6;
    // A full redraw happens when the cache is stale or already due in full, the step is
    // fractional, the step reaches a whole side (scrollImage needs a smaller one), or the ratio or
    // size no longer match.
    if (!m_cacheValid || m_dirtyAll || !whole || std::abs(dx) >= m_cache.width() ||
        std::abs(dy) >= m_cache.height() || ratio != pixelRatio() ||
        m_cache.size() != deviceSize()) {
        viewMoved();
        return;
    }
    if (dx != 0 || dy != 0) {
        scrollImage(m_cache, dx, dy);
        const QRegion all(m_cache.rect());
        // Strips still undrawn from earlier scrolls move with the picture and are clipped to it,
        // and the strips this shift exposes are added. For dx = 10, that is the 10-pixel column on
        // the left.
        m_uncovered = (m_uncovered.translated(dx, dy) & all) + (all - all.translated(dx, dy));
        update();
    }
    // ViewChanged is emitted even when the step rounds to zero pixels.
    emit ViewChanged();
}

bool DrawingView::setViewSize(double height)
{
    synced();
    if (!m_view.setViewSize(height))
        return false;
    viewMoved();
    return true;
}

bool DrawingView::ZoomExtents()
{
    // Each zoom passes its one-letter code unchanged to CommandZoom, and from there to
    // m_view.ZoomCommand.
    return CommandZoom(QStringLiteral("e"));
}
bool DrawingView::ZoomWindow(const QPointF &corner1, const QPointF &corner2)
{
    return CommandZoom(QStringLiteral("w"), corner1, corner2);
}
bool DrawingView::ZoomPage(const QPointF &corner1, const QPointF &corner2)
{
    return CommandZoom(QStringLiteral("W"), corner1, corner2);
}
bool DrawingView::ZoomScale(double factor)
{
    return CommandZoom(QStringLiteral("s"), {}, {}, factor);
}
bool DrawingView::ZoomSize(double height)
{
    return CommandZoom(QStringLiteral("S"), {}, {}, height);
}

bool DrawingView::CommandZoom(const QString &code, const QPointF &p1, const QPointF &p2,
                              double factor)
{
    synced();
    // Only "e" needs the document's extents; every other code gets an empty rectangle, and the
    // document is not walked.
    const QRectF extents = code == QLatin1String("e") ? m_document->Extents() : QRectF();
    if (!m_view.ZoomCommand(code, extents, p1, p2, factor))
        return false;
    viewMoved();
    return true;
}

bool DrawingView::CancelCommand()
{
    // Only a middle-button pan can be cancelled; the return value tells whether one was running.
    if (!m_panning)
        return false;
    m_panning = false;
    return true;
}

// ------------------------------------------------------------------ cache and painting

void DrawingView::documentChanged(const DocumentChange &change)
{
    // Runs inside document setters: only take note and schedule.
    if (change.all)
        m_dirtyAll = true;
    else if (change.hasArea)
        addDirty(change.area, false);
    // A change with neither `all` nor an area still schedules a paint; if nothing else is dirty,
    // updateCache renders nothing.
    update();
}

double DrawingView::pixelRatio() const
{
    // A ratio set through setPixelRatio wins; 0 means follow the screen.
    return m_pixelRatio > 0 ? m_pixelRatio : devicePixelRatioF();
}

void DrawingView::setPixelRatio(double ratio)
{
    // A ratio that is not finite or not positive goes back to following the screen. The cap of 8
    // limits the cache to 64 device pixels per widget pixel.
    m_pixelRatio = std::isfinite(ratio) && ratio > 0 ? std::min(ratio, 8.0) : 0;
    m_cacheValid = false;
    update();
}

QSize DrawingView::deviceSize() const
{
    const double r = pixelRatio();
    const QSize logical = size().expandedTo(QSize(1, 1));
    // Rounding up covers a final partial pixel: 101 wide at ratio 1.5 gives 151.5, and so 152.
    return QSize(int(std::ceil(logical.width() * r)), int(std::ceil(logical.height() * r)));
}

// Dirty areas merge into one bounding box, not a list. Two small changes at opposite corners
// re-render everything between them.
void DrawingView::addDirty(const QRectF &area, bool all)
{
    if (all) {
        m_dirtyAll = true;
        return;
    }
    if (!m_dirtyAny) {
        m_dirtyArea = area;
        m_dirtyAny = true;
        return;
    }
    m_dirtyArea.setLeft(std::min(m_dirtyArea.left(), area.left()));
    m_dirtyArea.setTop(std::min(m_dirtyArea.top(), area.top()));
    m_dirtyArea.setRight(std::max(m_dirtyArea.right(), area.right()));
    m_dirtyArea.setBottom(std::max(m_dirtyArea.bottom(), area.bottom()));
}

void DrawingView::Redraw()
{
    m_cacheValid = false;
    update();
}

void DrawingView::RedrawFigure(const Figure *figure)
{
    if (!figure)
        return;
    // Only the figure's current box is marked. An area it covered before moving is not included
    // unless another change marks it.
    addDirty(figure->GetBoundingBox(), false);
    update();
}

RenderOptions DrawingView::renderOptions() const
{
    RenderOptions options;
    options.palette = &m_palette;
    // Palette entry 0 is the background colour.
    options.background = m_palette.color(0);
    options.highlightColor = m_highlight;
    options.drawGrips = true;
    return options;
}

void DrawingView::renderInto(const QRect &devicePixels)
{
    // The painter works in widget pixels; the picture holds device pixels.
    QPainter painter(&m_cache);
    painter.setRenderHint(QPainter::Antialiasing, m_antialias);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const double ratio = m_cache.devicePixelRatio();
    // The device rectangle is turned into widget pixels for the clip.
    const QRectF pixels(devicePixels.x() / ratio, devicePixels.y() / ratio,
                        devicePixels.width() / ratio, devicePixels.height() / ratio);
    painter.setClipRect(pixels);
    const QTransform world = synced().worldToPixelTransform();
    // The world area under the clip, so the renderer is asked only for what can show there.
    const QRectF region = world.inverted().mapRect(pixels);
    Renderer renderer(*m_document, renderOptions());
    renderer.render(painter, region, world);
    ++m_renderCount;
}

// The return value tells whether anything was rendered, and so whether DrawingDone is due.
bool DrawingView::updateCache()
{
    synced();
    const QSize want = deviceSize();
    const double ratio = pixelRatio();
    // A new image has undefined contents, so the whole picture must be rendered.
    if (m_cache.size() != want || m_cache.devicePixelRatio() != ratio) {
        m_cache = QImage(want, QImage::Format_ARGB32_Premultiplied);
        m_cache.setDevicePixelRatio(ratio);
        m_cacheValid = false;
    }
    // Nothing has changed since the last render.
    if (m_cacheValid && !m_dirtyAll && !m_dirtyAny && m_uncovered.isEmpty())
        return false;
    if (!m_cacheValid || m_dirtyAll) {
        renderInto(m_cache.rect());
    } else {
        // A partial update renders the strips uncovered by scrolling plus the merged dirty box.
        QRegion todo = m_uncovered;
        if (m_dirtyAny) {
            // Pens and grips reach a little beyond the boxes that changed.
            const QRectF logical = synced().worldToPixelTransform().mapRect(m_dirtyArea);
            const QRectF device(logical.x() * ratio, logical.y() * ratio, logical.width() * ratio,
                                logical.height() * ratio);
            // 6 widget pixels expressed in device pixels; at ratio 1.5 the margin is 9.
            const int margin = int(std::ceil(6 * ratio));
            todo += device.toAlignedRect()
                        .adjusted(-margin, -margin, margin, margin)
                        .intersected(m_cache.rect());
        }
        // A QRegion iterates as its rectangles, so each one is rendered with its own clip.
        for (const QRect &r : todo)
            if (!r.isEmpty())
                renderInto(r);
    }
    // Every pending mark is cleared together, so the next call starts from a clean state.
    m_cacheValid = true;
    m_dirtyAll = false;
    m_dirtyAny = false;
    m_dirtyArea = QRectF();
    m_uncovered = QRegion();
    return true;
}

const QImage &DrawingView::picture()
{
    if (updateCache())
        emit DrawingDone();
    return m_cache;
}

// Painting goes in layers: the cached picture, then the overlay, then the crosshair, so the
// overlay and crosshair never enter the cache.
void DrawingView::paintEvent(QPaintEvent *event)
{
    const bool drawn = updateCache();
    QPainter painter(this);
    const QRect r = event->rect();
    const double ratio = m_cache.devicePixelRatio();
    // Only the exposed rectangle is copied; the source is scaled by the ratio to pick the matching
    // device pixels.
    painter.drawImage(QRectF(r), m_cache,
                      QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio));
    painter.setRenderHint(QPainter::Antialiasing, m_antialias);
    if (!m_overlay.isEmpty()) {
        Renderer renderer(*m_document, renderOptions());
        m_overlay.paint(painter, renderer, synced().worldToPixelTransform());
    }
    if (m_crosshairSize > 0 && m_cursorInside) {
        // The crosshair is drawn in widget pixels without antialiasing. Its ends are clamped to
        // one pixel beyond each edge.
        painter.resetTransform();
        painter.setRenderHint(QPainter::Antialiasing, false);
        QPen pen(m_crosshairColor);
        pen.setWidth(0);
        painter.setPen(pen);
        const QPoint c = m_cursorPixel;
        const int h = m_crosshairSize;
        painter.drawLine(QPoint(std::max(c.x() - h, -1), c.y()),
                         QPoint(std::min(c.x() + h, width()), c.y()));
        painter.drawLine(QPoint(c.x(), std::max(c.y() - h, -1)),
                         QPoint(c.x(), std::min(c.y() + h, height())));
    }
    painter.end();
    // DrawingDone is emitted after the painter has finished, and only when the cache was rendered.
    if (drawn)
        emit DrawingDone();
}

void DrawingView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The geometry follows the new size. updateCache then meets a size mismatch and allocates a
    // new picture.
    m_view.setPixelSize(size());
    m_cacheValid = false;
}

void DrawingView::updateWorldArea(const QRectF &area)
{
    // An empty rectangle at the origin means "repaint everything". Any other area repaints its
    // pixels with a 4-pixel margin.
    if (area.isNull() && area.topLeft().isNull()) {
        update();
        return;
    }
    update(synced().worldToPixelTransform().mapRect(area).toAlignedRect().adjusted(-4, -4, 4, 4));
}

// ------------------------------------------------------------------ crosshair and cursor

void DrawingView::setCrosshairSize(int pixels)
{
    // A negative size becomes 0, which turns the crosshair off.
    m_crosshairSize = std::max(0, pixels);
    update();
}

void DrawingView::setCrosshairColor(const QColor &color)
{
    m_crosshairColor = color;
    if (m_crosshairSize > 0)
        update(crosshairRegion(m_cursorPixel));
}

void DrawingView::setPointerHidden(bool hidden)
{
    if (hidden)
        setCursor(Qt::BlankCursor);
    else
        unsetCursor();
}

QRegion DrawingView::crosshairRegion(const QPoint &at) const
{
    const int h = m_crosshairSize;
    // Two bars 3 pixels thick cover each line plus one pixel on either side. For h = 10 at (50,
    // 50), the first bar spans x 39 to 61.
    QRegion region(QRect(at.x() - h - 1, at.y() - 1, 2 * h + 3, 3));
    region += QRect(at.x() - 1, at.y() - h - 1, 3, 2 * h + 3);
    return region;
}

void DrawingView::setCursorFrom(const QPointF &pixel)
{
    const QPoint old = m_cursorPixel;
    const bool wasInside = m_cursorInside;
    m_cursorPixel = pixel.toPoint();
    // The world position is snapped by the document; the raw pixel is kept for the crosshair.
    m_cursor = m_document->SnapPoint(synced().pixelToWorld(pixel));
    m_cursorInside = true;
    if (m_crosshairSize > 0) {
        QRegion region = crosshairRegion(m_cursorPixel);
        // The crosshair's old place is repainted only if it was drawn there.
        if (wasInside)
            region += crosshairRegion(old);
        update(region);
    }
}

void DrawingView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // The crosshair is erased before the cursor is marked as outside, since paintEvent draws it
    // only while inside.
    if (m_cursorInside && m_crosshairSize > 0)
        update(crosshairRegion(m_cursorPixel));
    m_cursorInside = false;
}

// ------------------------------------------------------------------ events

int DrawingView::buttonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return MouseButton::Left;
    case Qt::RightButton:
        return MouseButton::Right;
    case Qt::MiddleButton:
        return MouseButton::Middle;
    default:
        // Any other button is reported as 0.
        return 0;
    }
}

int DrawingView::buttonsCode(Qt::MouseButtons buttons)
{
    int code = 0;
    if (buttons & Qt::LeftButton)
        code |= MouseButton::Left;
    if (buttons & Qt::RightButton)
        code |= MouseButton::Right;
    if (buttons & Qt::MiddleButton)
        code |= MouseButton::Middle;
    return code;
}

int DrawingView::shiftCode(Qt::KeyboardModifiers modifiers)
{
    int code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= ShiftState::Shift;
    if (modifiers & Qt::ControlModifier)
        code |= ShiftState::Ctrl;
    if (modifiers & Qt::AltModifier)
        code |= ShiftState::Alt;
    return code;
}

void DrawingView::mousePressEvent(QMouseEvent *event)
{
    setCursorFrom(event->position());
    bool cancel = false;
    emit MouseDown(buttonCode(event->button()), shiftCode(event->modifiers()), m_cursor.x(),
                   m_cursor.y(), cancel);
    // A MouseDown handler that sets `cancel` stops a middle-button press from starting a pan.
    if (!cancel && event->button() == Qt::MiddleButton) {
        m_panning = true;
        m_panLast = event->position();
    }
    event->accept();
}

void DrawingView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_panning) {
        const QPointF d = event->position() - m_panLast;
        // The view moves against the hand: dragging right shows what lies to the left.
        double dx = -d.x() * PixelSize(), dy = d.y() * PixelSize();
        bool cancel = false;
        emit Pan(dx, dy, cancel);
        // The reference point moves even when a handler cancels, so the next move does not jump.
        m_panLast = event->position();
        if (!cancel && (dx != 0 || dy != 0) && std::isfinite(dx) && std::isfinite(dy)) {
            const QPointF old = m_view.ViewCenter();
            m_view.Pan(dx, dy);
            scrollCache(old);
        }
    }
    // MouseMove is emitted after any pan, so it carries the cursor's world position under the
    // moved view.
    setCursorFrom(event->position());
    bool cancel = false;
    emit MouseMove(buttonsCode(event->buttons()), shiftCode(event->modifiers()), m_cursor.x(),
                   m_cursor.y(), cancel);
    event->accept();
}

void DrawingView::mouseReleaseEvent(QMouseEvent *event)
{
    setCursorFrom(event->position());
    bool cancel = false;
    emit MouseUp(buttonCode(event->button()), shiftCode(event->modifiers()), m_cursor.x(),
                 m_cursor.y(), cancel);
    // The pan ends on the middle button's release even when a handler cancels.
    if (event->button() == Qt::MiddleButton)
        m_panning = false;
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

void DrawingView::mouseDoubleClickEvent(QMouseEvent *event)
{
    setCursorFrom(event->position());
    bool cancel = false;
    emit DblClick(cancel);
    event->accept();
}

void DrawingView::wheelEvent(QWheelEvent *event)
{
    setCursorFrom(event->position());
    const int delta = event->angleDelta().y();
    bool cancel = false;
    emit Wheel(delta, shiftCode(event->modifiers()), m_cursor.x(), m_cursor.y(), cancel);
    // The factor is 1.15 per notch of 120: a delta of 240 gives 1.3225, and a negative delta gives
    // its inverse. The zoom is about the snapped cursor.
    if (!cancel && delta != 0 && m_view.ZoomAbout(std::pow(1.15, delta / 120.0), m_cursor))
        viewMoved();
    event->accept();
}

// ------------------------------------------------------------------ hit testing

namespace {
bool segmentMeetsRect(const QPointF &a, const QPointF &b, const QRectF &r)
{
    // An end inside the rectangle counts as a hit; a segment lying wholly inside is caught here,
    // since it crosses no edge.
    if (r.contains(a) || r.contains(b))
        return true;
    const QPointF c[4] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
    for (int i = 0; i < 4; ++i)
        if (IntersectSegments(a, b, c[i], c[(i + 1) % 4]))
            return true;
    return false;
}
} // namespace

// Inside the window, or crossing it: filled figures, texts, images and references by
// their area, other figures by their lines (a window inside an empty rectangle misses it).
static bool crossesWindow(const Figure &f, const QRectF &box, const QRectF &w)
{
    // A box lying wholly inside is a hit without building the path.
    if (box.left() >= w.left() && box.right() <= w.right() && box.top() >= w.top() &&
        box.bottom() <= w.bottom())
        return true;
    const QPainterPath path = f.path();
    const ObjectKind k = f.kind();
    // Filled figures, texts, images and inserts hit when their path's area meets the window.
    const bool byArea = (f.isFillable() && f.FillMode() != FillModes::None) ||
                        k == ObjectKind::Text || k == ObjectKind::Image || k == ObjectKind::Insert;
    if (byArea)
        return path.intersects(w);
    // Other figures are tested segment by segment along the polygons of their path.
    for (const QPolygonF &poly : path.toSubpathPolygons())
        for (qsizetype i = 0; i + 1 < poly.size(); ++i)
            if (segmentMeetsRect(poly[i], poly[i + 1], w))
                return true;
    return false;
}

Figure *DrawingView::FigureAt(const QPointF &point, bool skipLocked) const
{
    return m_document->FigureAt(point, PickTolerance(), skipLocked);
}

int DrawingView::GripAt(const Figure &figure, const QPointF &point) const
{
    const double t = PickTolerance();
    const auto grips = figure.gripPoints();
    // The first grip within the tolerance on both axes wins (a square, not a circle); -1 when none
    // is found.
    for (size_t i = 0; i < grips.size(); ++i)
        if (std::abs(grips[i].x() - point.x()) <= t && std::abs(grips[i].y() - point.y()) <= t)
            return int(i);
    return -1;
}

GripHit DrawingView::GripAt(const QPointF &point) const
{
    const double t = PickTolerance();
    // Candidates come from boxes near the point and are walked from last to first, so where grips
    // overlap the figure listed later wins.
    const auto found = m_document->FiguresIn(QRectF(point.x() - t, point.y() - t, 2 * t, 2 * t));
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        Figure *f = *it;
        if (!f->ShowGrips() || !f->isDrawn())
            continue;
        if (const int grip = GripAt(*f, point); grip >= 0)
            return {f, grip};
    }
    return {};
}

std::vector<Figure *> DrawingView::FiguresInWindow(const QRectF &window, bool crossing) const
{
    // Normalising lets the corners come in any order.
    const QRectF w = window.normalized();
    std::vector<Figure *> result;
    for (Figure *f : m_document->FiguresIn(w)) {
        if (!f->isDrawn())
            continue;
        if (const Layer *layer = m_document->Layers().FindName(f->LayerName());
            layer && layer->Frozen())
            continue;
        const QRectF box = f->GetBoundingBox();
        // A crossing window takes figures inside it or crossing it. Otherwise a figure's whole box
        // must lie inside the window.
        if (crossing) {
            if (!crossesWindow(*f, box, w))
                continue;
        } else if (!(box.left() >= w.left() && box.right() <= w.right() && box.top() >= w.top() &&
                     box.bottom() <= w.bottom())) {
            continue;
        }
        result.push_back(f);
    }
    return result;
}

int DrawingView::SelectWindow(Selection &selection, const QRectF &window, bool crossing) const
{
    // The selection is replaced, not extended; AddItem rejects duplicates, so the count equals the
    // distinct figures found.
    selection.RemoveAll();
    for (Figure *f : FiguresInWindow(window, crossing))
        selection.AddItem(f);
    return selection.count();
}

} // namespace engine
