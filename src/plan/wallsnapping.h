// Wall-to-wall snapping: a wall dropped after a drag jumps so that one of its corners meets a
// nearby wall's corner or face.
#pragma once

#include "plan/wallsnaptable.h"

#include <QPointF>
#include <QString>
#include <cstdint>

namespace engine {
class Figure;
}

struct WallSnapTarget
{
    QString handle;      // the other wall, "" when none
    QPointF targetPoint; // where the corner goes: a vertex or an outline point of the other wall
    int32_t cornerIndex = 0; // the moved wall's vertex that snaps; -1 while nothing is found
    QPointF sourcePoint;     // that vertex
    double distance = 999999;
};

// Moves the wall onto the target FindWallSnapTarget finds with its kind's record; nothing when
// "Auto Snap Wall To Wall" is off or Shift is held. Records no undo step of its own: the drag
// calls it inside its move step, so undo and redo take the jump along.
void SnapWallToWalls(engine::Figure *wall);
// First a corner dropped onto another wall goes to that wall's nearest corner within the
// record's detection distance; else the nearest point of another wall's outline met by the
// horizontal or vertical arm through a corner. Ties keep the earlier corner, then the earlier
// wall in draw order, then the horizontal arm. The wall's display state is left as it was.
bool FindWallSnapTarget(engine::Figure *wall, WallSnapTarget &target, const WallSnapInfo &info);
// The index among vertices 0 to 3 of the polyline nearest to (x, y), with its distance.
int32_t FindNearestVertex(const engine::Figure &polyline, double x, double y, double &distance);
