// How each kind of floor-plan symbol behaves near a wall (`WallSnapTable`), one record per
// kind; entry 0 is never loaded and stays zero. Loading the records from "owsi.dat" follows.
#pragma once

#include "platform/errorresult.h"

#include <array>
#include <cstdint>
#include <vector>

struct WallSnapInfo
{
    double Marker = 0.0; // 12345.54321 in every valid record
    int32_t RotateFlag = 0;
    int32_t SnapFlag = 0;
    double DetectionDistance = 0.0; // inches
    int32_t PlacementMode = 0;      // 1 one wall, 2 up to two walls
    double DistanceFromWall = 0.0;  // inches; -999 centres the symbol in the wall
    std::array<double, 2> SideAngles{};
};

std::vector<WallSnapInfo> &WallSnapTable();
// One empty entry per wall-snap index of the helper library: the table's start-up state.
void InitializeWallSnapTable();

ErrorResult MergeDefaultWallSnapInfo();
ErrorResult LoadWallSnapInfo();
