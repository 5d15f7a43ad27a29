// The parents the picked-geometry objects are built on, built on the bench (each object made by
// key, drawn and built, so that its node holds its written mesh), and the floor made by key under
// one with the options tree's "Floor" settings.
#pragma once

#include <vector>

#include "core/foundation/VEC.h"

class FloorObj;
class LineRoofObj;
class ObjectBench;
class RecWrap;
struct WallChain;

// side: 0 "Left", 1 "Right", 2 "Center"; built in 3D. The node; null when the wall was not built.
RecWrap* BuildWallParent(ObjectBench& bench, const WallChain& chain, int side, double width, double height,
                         const char* name = "wall");
// The straight wall from (0, 0) to (2, 0) on its left, 2 m wide and 3 m high: a 2 x 2 x 3 m box.
RecWrap* BuildBoxParent(ObjectBench& bench);
// The anticlockwise ring on the 4 m square from the origin, centred, 0.2 m wide and 2.2 m high.
RecWrap* BuildRingParent(ObjectBench& bench);
// The gabled 4 x 2 m rectangle roof at 45 degrees (ridge along x at z = 1, eaves at y = -1 and 1).
RecWrap* BuildGableParent(ObjectBench& bench);
// A closed hipped line roof on the chain, its band of width centred on it, at the options' slope.
RecWrap* BuildLineRoofParent(ObjectBench& bench, const std::vector<Vec3<double>>& chain, double width);
// The automatic roof made by key under parent at the given slope and "MaxIter", built; its node.
RecWrap* BuildAutoRoofParent(ObjectBench& bench, RecWrap* parent, double slope, int maxIter = 10000);

// Small closed chains for line roof parents, anticlockwise: a 4 m square, an L (one inner corner)
// and an octagon of radius 3 m with jittered corners.
struct ClosedRoofChain {
    const char* name;
    std::vector<Vec3<double>> chain;
};
std::vector<ClosedRoofChain> ClosedLineRoofChains();

struct FloorSettings {
    int mode = 0;  // 0 "Floor", 1 "Ceiling"
    int count = 1;
    int threeD = 1;
    double thickness = 0.2;
    double offset = 0;
    int reduce = 1;
};
// The options' "Floor" set as s, then a floor made by key under parent (none: a root).
FloorObj* MakeFloorUnder(ObjectBench& bench, const FloorSettings& s, RecWrap* parent);
