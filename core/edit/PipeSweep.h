// The pipe sweep: a square or circular profile carried along a chain of points read as straight
// segments, as one smooth curve or with rounded corners, built as polygons (with a UV map when
// asked) or as NURBS surfaces into a mesh. It only adds to the mesh; the parametric pipe and the
// primitive builder call it on every rebuild, each with its own rounding threshold.
//
// Counts are taken in 64 bits: a sweep that would pass kMaxPoints points builds nothing.
#pragma once

#include "core/foundation/DynamicArray.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"

#include <cstdint>

class Polys;
struct st_UV_OPTIONS;

struct PipeSweep {
    using V2 = Vec2<double>;
    using V3 = Vec3<double>;
    using Pos = VectorArray<V3, double>;

    // The single-precision value of 1e-5: narrower pipes build nothing.
    static constexpr double kMinWidth = 9.999999747378752e-06;
    static constexpr int64_t kMaxPoints = int64_t(1) << 24;

    // Geometry kind: 0 polygons, 1 NURBS surfaces; profile: 0 square, 1 circle (4 x sides points,
    // sides below 1 build nothing); path: 0 line, 1 curve (values are weights), 2 round (values
    // are corner radii, value i + 1 at point i + 1, a closed chain's first at the closing corner).
    // normal orients the NURBS rail frames; colour (-1 none) goes to every polygon and surface
    // of the mesh; name names the UV map ("1" when null). With uv active its stretch mode is left
    // at 2. thresh is the rounding threshold. True when geometry was added.
    static bool AllocPipe(Polys& mesh, int kind, int profile, double width, int sides, int path, int railDiv,
                          Pos& points, DynamicArray<double>& values, const V3& normal, bool closed, int colour,
                          const char* name, st_UV_OPTIONS& uv, double thresh);

    // The polygon profile in the unit square about (0.5, 0.5): the square's corners
    // counter-clockwise from (0, 0), or the circle's 4 x sides points from angle 0. False (out
    // empty) for a circle of sides below 1 or past kMaxPoints points.
    static bool ProfilePolys(VectorArray<V2, double>& out, int profile, int sides);
};
