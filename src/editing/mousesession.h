// A mouse drag that follows the canvas view's events from a press to its release, in place of
// a loop that polls the button: moves and the release arrive as calls.
#pragma once

#include <QPointF>
#include <cstdint>
#include <functional>

// Calls `onMove` for every mouse move over the canvas and `onRelease` once, at the left
// button's release (or at once when there is no canvas). A new drag ends the one before.
void FollowCanvasMouse(std::function<void(const QPointF &)> onMove,
                       std::function<void(const QPointF &)> onRelease);
// Whether a drag is being followed.
bool FollowingCanvasMouse();
// Enables or disables a main-window command when the window has it.
void SetCommandEnabledIfAny(int32_t id, bool enabled);
