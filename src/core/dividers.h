// Divider drags: an outline follows the mouse while the left button is held; on release the
// caller learns how far the divider moved and lays its window out again.
#pragma once

#include <QPoint>
#include <QRect>
#include <cstdint>
#include <functional>

class QWidget;

// The arithmetic of one drag, apart from any window. A horizontal divider (a bar across the
// window) moves up and down with its top kept between the limits; a vertical divider moves
// left and right with its left edge kept between the limits.
class DividerDrag
{
public:
    DividerDrag(Qt::Orientation dividerOrientation, const QRect &divider, int least, int greatest,
                const QPoint &mouseStart);
    // The outline for the mouse at `mouse`, limited.
    QRect moveTo(const QPoint &mouse);
    QRect outline() const { return m_outline; }
    // How far the divider moved: its limited top (horizontal) or left edge (vertical).
    int32_t distance() const;

private:
    Qt::Orientation m_orientation;
    QRect m_divider;
    int m_least;
    int m_greatest;
    int m_offset; // mouse position minus the divider's top or left
    QRect m_outline;
};

using DividerDragFinished = std::function<void(int32_t distance)>;

// Start tracking a drag from a left-button press at `mouseStart` (window client pixels) on the
// divider at left, top, width, height. An outline is shown over the window while the button is
// held; on release `finished` receives the distance. The window goes on painting meanwhile.
void DragHorizontalDivider(QWidget *window, int left, int top, int width, int height, int leastTop,
                           int greatestTop, const QPoint &mouseStart, DividerDragFinished finished);
void DragVerticalDivider(QWidget *window, int left, int top, int width, int height, int leastLeft,
                         int greatestLeft, const QPoint &mouseStart, DividerDragFinished finished);

// The outline widget of a drag under way in `window`, or null.
QWidget *ActiveDividerOutline(QWidget *window);
