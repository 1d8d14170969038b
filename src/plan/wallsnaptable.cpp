// How each kind of floor-plan symbol behaves near a wall.
#include "plan/wallsnaptable.h"

std::vector<WallSnapInfo> &WallSnapTable()
{
    static std::vector<WallSnapInfo> table(1);
    return table;
}

ErrorResult MergeDefaultWallSnapInfo()
{
    return ErrorResult::success();
}

ErrorResult LoadWallSnapInfo()
{
    return ErrorResult::success();
}
