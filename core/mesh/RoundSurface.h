#pragma once
// Rounding sizes turned into face offsets for the three rounding modes (fillet, chamfer, blend):
// in closed form between two planar faces, by bisection across a side of a NURBS face otherwise.
// Sides are those of the surface (0 v-minimum, 1 u-maximum, 2 v-maximum, 3 u-minimum); the
// parameter across a side is u for the odd sides and v for the even ones. Failures are false
// results (0 for the blend parameter).

#include "core/curves/BaseSegment.h"
#include "core/curves/NurbsSurface.h"
#include "core/foundation/Ray.h"
#include "core/foundation/VEC.h"

template <class T>
class RoundSurface {
public:
    // Distance from the edge at which a circle of the radius touches both planar faces:
    // radius / tan(pi/2 - theta/2) for the angle theta between the normals; 0 when the faces
    // continue each other (theta below 0.001) or fold back onto each other (within 0.001 of pi).
    static T CalculateFilletFlat(const Vec3<T>& normalA, const Vec3<T>& normalB, T radius);

    // A chamfer of the length between a planar face (plane, its boundary segment flatEdge on the
    // edge) and side of surf: uv on surf, and flatDist, how far from the edge the chamfer meets
    // the planar face. The spans next to the edge are tried first; uv is written as soon as a
    // span's bisection succeeds, flatDist only on success.
    static bool CalculateChamferIsoFlat(Vec2<T>& uv, T& flatDist, const NurbsSurface<T>& surf, int side,
                                        const BRay<T>& plane, const BaseSegment<T>& flatEdge, T length, T tolerance);
    // The fillet of the radius there: also its centre (written on success only).
    static bool CalculateFilletIsoFlat(Vec3<T>& centre, Vec2<T>& uv, T& flatDist, const NurbsSurface<T>& surf, int side,
                                       const BRay<T>& plane, const BaseSegment<T>& flatEdge, T radius, T tolerance);

    // The parameter across side at arc length distance from it along the iso line through the
    // side's middle; for sides 1 and 2 mirrored in the iso line's range (measured from its far
    // end). distance is clamped to the iso line's length. 0 for another side or an iso line
    // without length.
    static T CalculateBlend(const NurbsSurface<T>& surf, int side, T distance);

    // A fillet of the radius between side sideA of a and the surface b: uvA on a. outPoint is
    // not written.
    static bool CalculateFilletIsoNurbs(Vec3<T>& outPoint, Vec2<T>& uvA, const NurbsSurface<T>& a, int sideA,
                                        const NurbsSurface<T>& b, T radius, T tolerance);
    // A chamfer of the length between side sideA of a and side sideB of b: uvA on a, uvB on b.
    static bool CalculateChamferIsoNurbs(Vec2<T>& uvA, Vec2<T>& uvB, const NurbsSurface<T>& a, const NurbsSurface<T>& b,
                                         int sideA, int sideB, T length, T tolerance);
};

extern template class RoundSurface<double>;
