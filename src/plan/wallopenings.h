// Wall openings: a door or window placed in a wall shortens the wall at the end it covers, or
// splits the wall in two where it stands inside it, each change one undo step.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace engine {
class Figure;
}

// How a wall opening records its undo steps (caption, entry kind 0 a changed figure or 1 a
// created one, the figure, group id; 0 asks for a new group), giving the group id. Empty: the
// undo history's AddUndoStep.
using WallUndoStep = std::function<int32_t(const QString &, int32_t, engine::Figure *, int32_t)>;

// Cuts the opening of `symbol` into `wall`, in the wall's own frame: the wall keeps its
// direction and thickness, its `Label` field 12 its new length in inches. Both figures join the
// named selection `selectionName` (the caller clears it); a new wall section joins it too.
// 1 when the wall changed; 0, recording nothing, when either is missing or the symbol does not
// overlap the wall along its length in one of the three ways (inside it, over its far end, over
// its start).
int32_t CutWallOpening(engine::Figure *wall, engine::Figure *symbol, const QString &selectionName,
                       int32_t unused1 = 0, double unused2 = 0.5,
                       const WallUndoStep &recordUndo = {});
