// A planar UV rectangle: its origin, the end point of its U side, the end point of its V side, and
// the polygon to map (-1 for none). MapPlanar takes V along origin -> vPnt as it stands, so a frame
// whose V point leans along U is first straightened by FixVpnt.
#pragma once

#include "core/foundation/VEC.h"

#include <type_traits>

template <class T>
struct PlanarUVCS {
    Vec3<T> origin{};
    Vec3<T> uPnt{};
    Vec3<T> vPnt{};
    int pol = -1;

    // vPnt moved along the U side so that origin -> vPnt has no component along origin -> uPnt;
    // nothing when the U side has no length.
    void FixVpnt()
    {
        const Vec3<T> u = uPnt - origin;
        const T len2 = u.Dot(u);
        if (!(len2 > T(0))) return;
        const T s = (vPnt - origin).Dot(u) / len2;
        vPnt = vPnt - u * s;
    }
};

static_assert(std::is_trivially_copyable_v<PlanarUVCS<double>>);
