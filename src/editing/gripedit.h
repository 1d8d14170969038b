// Dragging a grip of the lone selected wall, wire or drawn figure: a preview in the view's
// overlay follows the mouse, and on release the figure takes the new geometry as one undo
// step (none when the mouse never moved).
#pragma once

#include <QPointF>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

namespace engine {
class Figure;
class RectFigure;
} // namespace engine

// The change (dW, dH) of a rectangle turned by `angle` whose far corner (grip 1) or insertion
// corner (any other grip) is dragged to `point`: grip 1 adds it to the width and height;
// other grips set the insertion point to the point and subtract it.
std::array<double, 2> FitRotatedRectInBounds(const engine::RectFigure &rect, const QPointF &point,
                                             int32_t grip, double angle);

class GripDrag
{
public:
    GripDrag();
    ~GripDrag();
    // False (nothing happens) for a figure that cannot be grip-dragged.
    bool Begin(engine::Figure *figure, int32_t grip, const QPointF &press);
    void MoveTo(const QPointF &point);
    void End();
    bool active() const { return m_figure != nullptr; }
    // The preview the overlay shows (null when none).
    const engine::Figure *preview() const { return m_preview.get(); }

private:
    void ShowPreview();
    engine::Figure *m_figure = nullptr;
    std::unique_ptr<engine::Figure> m_preview;
    int32_t m_grip = -1, m_kind = 0, m_overlayId = 0;
    double m_angle = 0;
    bool m_moved = false;
    QPointF m_last;
    QString m_caption, m_undoCaption;
};

// What the canvas calls for a press on a grip; the drag follows the canvas's mouse events.
void DragGrip(engine::Figure *figure, int32_t grip);
GripDrag &CurrentGripDrag();
