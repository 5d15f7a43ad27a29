#pragma once
// A sampled frame along an edge: what the segments and surface edges set of it. Edge rounding
// adds its own fields.

#include "core/foundation/VEC.h"

template <class T>
struct EdgSpot {
    T t = T(0);                      // parameter on the boundary it was sampled from
    Vec3<T> pos{T(0), T(0), T(0)};   // point
    Vec3<T> tan{T(0), T(0), T(0)};   // unit tangent
    Vec3<T> side{T(0), T(0), T(0)};  // unit tan x norm, across the edge
    Vec3<T> norm{T(0), T(0), T(0)};  // normal
    bool hasDir = false;             // dir replaces side as the direction of the spot's ray
    Vec3<T> dir{T(0), T(0), T(0)};   // the override direction
};
