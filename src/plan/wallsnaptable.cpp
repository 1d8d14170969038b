// How each kind of floor-plan symbol behaves near a wall.
#include "plan/wallsnaptable.h"

#include "platform/helper/klvdll.h"

std::vector<WallSnapInfo> &WallSnapTable()
{
    static std::vector<WallSnapInfo> table(1);
    return table;
}

void InitializeWallSnapTable()
{
    WallSnapTable().assign(size_t(GETHIGHESTOBJECTWALLSNAPINFOARRAYINDEX()) + 1, WallSnapInfo());
}

ErrorResult MergeDefaultWallSnapInfo()
{
    return ErrorResult::success();
}

ErrorResult LoadWallSnapInfo()
{
    return ErrorResult::success();
}
