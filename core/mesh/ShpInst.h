// A placed library-shape instance as a mesh carries it: its host element, its coordinate system, its
// points in world coordinates, and its box in its own system with the world box made from it.
#pragma once

#include "core/foundation/Bbox.h"
#include "core/foundation/CSys.h"
#include "core/foundation/Points.h"

class ShpInst {
public:
    int elemI = -1;  // -1 when new
    CSys<double> cs{};
    Points<double> pnts;
    BBox<double, false> box{};       // in cs
    BBox<double, false> boxWorld{};  // of the eight corners of box

    ShpInst() = default;
    ShpInst(const ShpInst&) = default;
    ShpInst& operator=(const ShpInst&) = delete;
    virtual ~ShpInst() = default;

    // The world box from the eight corners of the local box.
    void RefreshBoxWorld();
    // The system and the points carried from src to world, then the world box again.
    void TransfCStoWorld(const CSys<double>& src);
};
