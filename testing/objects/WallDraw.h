// A wall's chain drawn straight into its chain tool, as the wall tests and comparisons build it
// without a scene: the work UCS on the world's XY plane, the points given in the tool's system
// (where the wall is built), then the side, width, depth type and height set on the tags the
// build reads.
#pragma once

#include <vector>

#include "core/foundation/VEC.h"

class WallObj;

struct WallChain {
    std::vector<Vec3<double>> points;
    bool closed = false;
};

// side: 0 "Left", 1 "Right", 2 "Center"; threeD: extruded by height (else flat).
void DrawWall(WallObj& wall, const WallChain& chain, int side, double width, bool threeD, double height);
