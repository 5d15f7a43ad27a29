// A planar UV rectangle: its origin, the end point of its U side, the end point of its V side, and
// the polygon to map (-1 for none).
#pragma once

#include "core/foundation/VEC.h"

#include <type_traits>

template <class T>
struct PlanarUVCS {
    Vec3<T> origin{};
    Vec3<T> uPnt{};
    Vec3<T> vPnt{};
    int pol = -1;
};

static_assert(std::is_trivially_copyable_v<PlanarUVCS<double>>);
