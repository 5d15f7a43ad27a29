// A wall's chain handed to its tool as its clicks leave it, for building the wall with or without
// a scene: the work plane the world's XY plane at height z, the tool started, the points given in
// the tool's system (where the wall is built: X along the world's, Z up), closed as the tool's
// "Close" closes it; the wall dirtied. DrawWall also sets the side, width, depth type and height
// on the tags the build reads.
#pragma once

#include <vector>

#include "core/foundation/VEC.h"

class NetTool;
class WallObj;
template <class T>
class CSys;

struct WallChain {
    std::vector<Vec3<double>> points;
    bool closed = false;
};

// False when the tool has no frame (nothing is added then). With plane, the work plane is that
// system instead (any object whose chain tool it is: the pipe too).
bool DrawChain(NetTool& tool, const std::vector<Vec3<double>>& chain, bool closed, double z = 0.0,
               const CSys<double>* plane = nullptr);
// DrawChain into the wall's tool, the wall dirtied.
bool DrawWallChain(WallObj& wall, const std::vector<Vec3<double>>& chain, bool closed, double z = 0.0);
// side: 0 "Left", 1 "Right", 2 "Center"; threeD: extruded by height (else flat).
bool DrawWall(WallObj& wall, const WallChain& chain, int side, double width, bool threeD, double height);
