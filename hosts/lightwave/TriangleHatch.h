// The triangle hatchings: a triangle cut by the planes x + y + z = m, m stepping by the spacing
// across a box, drawn through a polygon type's wire draw. The dash form starts every segment with
// line style 1, the solid form with 0.
#pragma once

#include <cstdint>

#include "core/foundation/Bbox.h"
#include "core/foundation/VEC.h"
#include "standins/lightwave/LwPolygonType.h"

// Planes from the first multiple of count x unit at or above the box's lowest x + y + z up to its
// highest. A spacing that is not finite and above 0, or more than kMaxHatchPlanes planes, draws
// nothing. The type's wire draw has no colour of its own: the colour is the caller's to have set.
inline constexpr long long kMaxHatchPlanes = 1LL << 16;

void DRAW_TRIANGLEHATCH_DASH(const LwPtypeWireDrawAccess* access, const Vec3<double>& a, const Vec3<double>& b,
                             const Vec3<double>& c, const BBox<double, false>& box, int count, double unit,
                             std::uint32_t color);
void DRAW_TRIANGLEHATCH_SOLID(const LwPtypeWireDrawAccess* access, const Vec3<double>& a, const Vec3<double>& b,
                              const Vec3<double>& c, const BBox<double, false>& box, int count, double unit,
                              std::uint32_t color);
