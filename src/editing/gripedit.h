// Dragging a grip of the lone selected wall, wire or drawn figure: a preview in the view's
// overlay follows the mouse with live measurements in the properties panel, and on release the
// figure takes the new geometry as one undo step (none when the mouse never moved).
#pragma once

#include <QPointF>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class DimensionFigure;
class Document;
class Figure;
class RectFigure;
class Selection;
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
    // The figure's geometry as it would be on release (null when no drag).
    const engine::Figure *preview() const { return m_preview.get(); }
    // The dashed working rectangle of rectangles, boxes, images and walls (null otherwise).
    const engine::Figure *working() const { return m_working.get(); }

private:
    void DragRectangleLike(const QPointF &p);
    void DragDimension(engine::DimensionFigure &dim, const QPointF &p);
    // The background follows the frame and the lines are laid out anew, in the selection.
    void LayOutTextBoxAgain(engine::Document &document, engine::Figure *frame,
                            engine::Selection *selection);
    // The live measurements: the panel's label rows 0 to 2, repeated in the status pane.
    void ShowCaptions(bool beforeFirstMove);
    void WriteCaptions(bool beforeFirstMove);
    void Caption(int32_t row, double value, int32_t mode, int32_t secondKind, double second);
    void ShowPreview();
    void TakePreviewOff();
    engine::Figure *m_figure = nullptr;      // the figure reshaped (a text box's frame)
    engine::Figure *m_textPrimary = nullptr; // the text box's primary text
    std::unique_ptr<engine::Figure> m_preview, m_working;
    std::vector<QPointF> m_outline; // the figure's corners at the press
    std::vector<int> m_overlayIds;
    int32_t m_grip = -1, m_kind = 0, m_variant = 0, m_scaleMode = 0;
    int32_t m_undoKind = 0;
    double m_angle = 0, m_dimOffset = 0;
    bool m_moved = false;
    QPointF m_last;
    QString m_caption, m_undoCaption, m_status;
    std::array<QString, 3> m_rows;
};

// What the canvas calls for a press on a grip; the drag follows the canvas's mouse events.
void DragGrip(engine::Figure *figure, int32_t grip);
GripDrag &CurrentGripDrag();
