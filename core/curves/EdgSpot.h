#pragma once
// A sampled frame along an edge: what the segments and surface edges set of it, and the corner
// point of a rounding cross-section between two spots.

#include <cmath>
#include <limits>

#include "core/foundation/Ray.h"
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
    bool fixed = false;              // anchored at a corner whose neighbouring edge is rounded too
    T fixedPos = T(0);               // projection parameter of pos on the edge's tangent ray

    // The ray across the rail and the face plane of the spot.
    BRay<T> Ray() const { return BRay<T>(pos, hasDir && !fixed ? dir : side); }
    BRay<T> Plane() const { return BRay<T>(pos, norm); }

    // Where the ray meets the other's plane; the point nearest to the other's ray when it runs
    // parallel to that plane, the spot's own point when both are parallel.
    static Vec3<T> ProjectTo(const EdgSpot& from, const EdgSpot& onto)
    {
        const BRay<T> r = from.Ray();
        Vec3<T> out;
        if (r.IntersectRayPlane(out, onto.pos, onto.norm)) return out;
        const T s = r.ProjectRayToRay(onto.Ray());
        if (!std::isfinite(double(s)) || s == std::numeric_limits<T>::max()) return from.pos;
        return r.origin + r.direction * s;
    }

    // The corner point of the cross-section between spots a and b: outA from a's ray, outB from b's;
    // a fixed spot's point is taken from the other one's ray.
    static void CalcProjPoints(Vec3<T>& outA, Vec3<T>& outB, const EdgSpot& a, const EdgSpot& b)
    {
        int which = 0;  // 0 neither fixed, 1 only a, 2 only b
        if (a.fixed && b.fixed) {
            if (a.fixedPos < T(0)) which = 1;
            else if (b.fixedPos < T(0)) which = 2;
            else if (a.fixedPos > b.fixedPos) which = 1;
            else if (a.fixedPos < b.fixedPos) which = 2;
        } else if (a.fixed) {
            which = 1;
        } else if (b.fixed) {
            which = 2;
        }
        if (which == 1) {
            outB = ProjectTo(b, a);
            outA = outB;
        } else if (which == 2) {
            outA = ProjectTo(a, b);
            outB = outA;
        } else {
            outA = ProjectTo(a, b);
            outB = ProjectTo(b, a);
        }
    }
};

// Made once for float and double, in Instances.cpp; including files do not make them again.
#define KALDO_EDG_SPOT_EXTERN(T) extern template struct EdgSpot<T>;
KALDO_EDG_SPOT_EXTERN(float)
KALDO_EDG_SPOT_EXTERN(double)
#undef KALDO_EDG_SPOT_EXTERN
