// The drawing view: a widget showing one document through its own palette, background
// and view geometry. It keeps a cached picture of the drawing, paints the overlay over
// it, and reports mouse, wheel and pan events in drawing units. Any number of views may
// exist at once, also on the same document.
#pragma once

#include "platform/engine/document.h"
#include "platform/engine/overlay.h"
#include "platform/engine/palette.h"
#include "platform/engine/renderer.h"
#include "platform/engine/viewgeometry.h"

#include <QImage>
#include <QWidget>
#include <memory>
#include <vector>

namespace engine {

class Figure;
class Selection;

// Mouse buttons and shift state as the events report them.
namespace MouseButton {
constexpr int Left = 1;
constexpr int Right = 2;
constexpr int Middle = 4;
} // namespace MouseButton
namespace ShiftState {
constexpr int Shift = 1;
constexpr int Ctrl = 2;
constexpr int Alt = 4;
} // namespace ShiftState

// A grip under a point: the figure and its grip number (-1 and null when none).
struct GripHit
{
    Figure *figure = nullptr;
    int grip = -1;
};

class DrawingView : public QWidget
{
    Q_OBJECT
public:
    // Crosshair half-lengths the program uses: a full-view cross and a small one.
    static constexpr int LargeCrosshair = 20000;
    static constexpr int SmallCrosshair = 20;

    // A view of a new, empty document of its own.
    explicit DrawingView(QWidget *parent = nullptr);
    // A view of a shared document (other views may show it too).
    explicit DrawingView(std::shared_ptr<Document> document, QWidget *parent = nullptr);
    ~DrawingView() override;

    Document &document() const { return *m_document; }
    const std::shared_ptr<Document> &sharedDocument() const { return m_document; }
    void setDocument(std::shared_ptr<Document> document);

    // --- Palette and background (this view's own) --------------------------------------
    bool setPaletteEntry(int index, int red, int green, int blue);
    QRgb paletteEntry(int index) const { return m_palette.rgb(index); }
    // Entry 0 is the background, set as the text "(r,g,b)".
    bool setBackgroundText(const QString &text);
    QString backgroundText() const { return m_palette.backgroundText(); }
    QColor BackColor() const { return m_palette.color(0); }
    const Palette &enginePalette() const { return m_palette; }
    void setEnginePalette(const Palette &palette);
    void setHighlightColor(const QColor &color);
    QColor HighlightColor() const { return m_highlight; }

    // --- View geometry -------------------------------------------------------------------
    const ViewGeometry &viewGeometry() const { return synced(); }
    QPointF ViewCenter() const { return m_view.ViewCenter(); }
    void setViewCenter(const QPointF &centre);
    double ViewSize() const { return m_view.ViewSize(); }
    bool setViewSize(double height);
    double ViewWidth() const { return synced().ViewWidth(); }
    double PixelSize() const { return synced().PixelSize(); }
    QRectF visibleArea() const { return synced().visibleArea(); }
    QPointF pixelToWorld(const QPointF &pixel) const { return synced().pixelToWorld(pixel); }
    QPointF worldToPixel(const QPointF &world) const { return synced().worldToPixel(world); }
    // The last mouse position in drawing units and in pixels.
    QPointF CursorPoint() const { return m_cursor; }
    QPoint cursorPixel() const { return m_cursorPixel; }

    // --- Zoom commands (never touch the document's modified flag) ------------------------
    bool ZoomExtents();
    bool ZoomWindow(const QPointF &corner1, const QPointF &corner2);
    bool ZoomPage(const QPointF &corner1, const QPointF &corner2);
    bool ZoomScale(double factor);
    bool ZoomSize(double height);
    // By code: "e", "w", "W" (corners), "s" (factor), "S" (view height in `factor`).
    bool CommandZoom(const QString &code, const QPointF &p1 = {}, const QPointF &p2 = {},
                     double factor = 1);
    // Ends the running view command (a middle-button pan); false when none runs.
    bool CancelCommand();
    bool commandRunning() const { return m_panning; }

    // --- Redraw --------------------------------------------------------------------------
    // Draws the whole document anew at the next paint.
    void Redraw();
    // Draws the area of one figure anew.
    void RedrawFigure(const Figure *figure);
    // Repaints the widget from the cached picture (no document drawing).
    void Refresh() { update(); }
    // Document drawings into the cached picture so far (full or partial).
    quint64 RenderCount() const { return m_renderCount; }
    // The cached picture of the document, drawn when out of date. It holds device pixels:
    // its size is the widget's times pixelRatio() (sharp on high-density screens).
    const QImage &picture();
    // Device pixels per widget pixel: the screen's unless fixed here (0 follows the screen).
    double pixelRatio() const;
    void setPixelRatio(double ratio);
    void setAntialiasing(bool on);

    // --- Overlay, crosshair and cursor ---------------------------------------------------
    Overlay &overlay() { return m_overlay; }
    // Half-length of the crosshair in pixels; 0 switches it off.
    void setCrosshairSize(int pixels);
    int CrosshairSize() const { return m_crosshairSize; }
    void setCrosshairColor(const QColor &color);
    // Hides the pointer over the view (tool cursors draw their own).
    void setPointerHidden(bool hidden);

    // --- Hit testing ---------------------------------------------------------------------
    // Pick tolerance in pixels (default 4) and in drawing units.
    void setPickPixels(double pixels) { m_pickPixels = pixels; }
    double PickTolerance() const { return m_pickPixels * PixelSize(); }
    // Topmost drawn figure under a point (drawing units).
    Figure *FigureAt(const QPointF &point, bool skipLocked = false) const;
    // Grip of a figure under a point, -1 when none.
    int GripAt(const Figure &figure, const QPointF &point) const;
    // The topmost figure with grips shown that has a grip under the point.
    GripHit GripAt(const QPointF &point) const;
    // Figures inside a window, or inside or crossing it; hidden figures and frozen
    // layers are left out. Draw order.
    std::vector<Figure *> FiguresInWindow(const QRectF &window, bool crossing) const;
    // Fills a named selection with FiguresInWindow; returns the count.
    int SelectWindow(Selection &selection, const QRectF &window, bool crossing) const;

signals:
    // Buttons 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt; x, y in drawing
    // units. Setting `cancel` suppresses the view's own handling (pan, zoom).
    void MouseDown(int button, int shift, double x, double y, bool &cancel);
    void MouseMove(int button, int shift, double x, double y, bool &cancel);
    void MouseUp(int button, int shift, double x, double y, bool &cancel);
    // The position is CursorPoint().
    void DblClick(bool &cancel);
    // Delta as the wheel gives it (120 per notch, positive away from the user).
    void Wheel(int delta, int shift, double x, double y, bool &cancel);
    // Before each pan step: the view is about to move by (dx, dy) drawing units.
    // Changing a component changes the step; `cancel` refuses it.
    void Pan(double &dx, double &dy, bool &cancel);
    // After each drawing of the document into the cached picture.
    void DrawingDone();
    // After the centre or the view size changed.
    void ViewChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void init();
    void listen();
    void documentChanged(const DocumentChange &change);
    void scrollCache(const QPointF &oldCentre);
    QSize deviceSize() const;
    void addDirty(const QRectF &area, bool all);
    bool updateCache();
    void renderInto(const QRect &devicePixels);
    void viewMoved();
    RenderOptions renderOptions() const;
    QRegion crosshairRegion(const QPoint &at) const;
    void updateWorldArea(const QRectF &area);
    void setCursorFrom(const QPointF &pixel);
    static int buttonCode(Qt::MouseButton button);
    static int buttonsCode(Qt::MouseButtons buttons);
    static int shiftCode(Qt::KeyboardModifiers modifiers);

    std::shared_ptr<Document> m_document;
    ChangeConnection m_documentConnection; // after m_document: leaves before it goes
    Palette m_palette;
    QColor m_highlight = QColor(0, 120, 215);
    // Hidden views get no resize events: the geometry takes the widget's size when read.
    const ViewGeometry &synced() const;
    mutable ViewGeometry m_view;
    Overlay m_overlay;
    QImage m_cache;
    bool m_cacheValid = false;
    bool m_dirtyAll = false;
    bool m_dirtyAny = false; // m_dirtyArea holds something (it may have zero height)
    QRectF m_dirtyArea;
    QRegion m_uncovered; // device pixels a scroll uncovered, drawn at the next paint
    double m_pixelRatio = 0;
    bool m_antialias = true;
    quint64 m_renderCount = 0;
    QPointF m_cursor;
    QPoint m_cursorPixel;
    bool m_cursorInside = false;
    int m_crosshairSize = 0;
    QColor m_crosshairColor = Qt::black;
    double m_pickPixels = 4;
    bool m_panning = false;
    QPointF m_panLast;
};

} // namespace engine
