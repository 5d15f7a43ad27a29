#pragma once
// Shared helpers of the mesh tests: arrays from lists, planar polygons with holes, virtual table
// slots.

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "core/foundation/CSys.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"

namespace mesh_test {

#if defined(__GNUC__)
// The virtual table slot of a member pointer (the Itanium form: 1 + the slot's byte offset).
template <class F>
std::ptrdiff_t Slot(F f)
{
    struct Rep {
        std::ptrdiff_t ptr, adj;
    };
    static_assert(sizeof(F) == sizeof(Rep));
    Rep r;
    std::memcpy(&r, &f, sizeof r);
    return (r.ptr - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}
#endif

inline DynamicArray<int> Ints(std::initializer_list<int> v)
{
    DynamicArray<int> a;
    for (int x : v) a.Add(x, 8);
    return a;
}

inline std::vector<int> Vec(const DynamicArray<int>& a) { return std::vector<int>(a.m_array, a.m_array + a.m_count); }

template <class T = double>
VectorArray<Vec2<T>, T> Pts2(std::initializer_list<Vec2<T>> v)
{
    VectorArray<Vec2<T>, T> a;
    for (const Vec2<T>& p : v) a.Add(p, 8);
    return a;
}

// A frame from its axes and origin, taken as given (not made orthonormal).
inline CSys<double> Frame(const Vec3<double>& i, const Vec3<double>& j, const Vec3<double>& k,
                          const Vec3<double>& o = Vec3<double>(0, 0, 0))
{
    CSys<double> cs;
    cs.I = i;
    cs.J = j;
    cs.K = k;
    cs.origin = o;
    return cs;
}

// The world XY frame (Z up, right-handed).
inline CSys<double> FrameXY() { return Frame({1, 0, 0}, {0, 1, 0}, {0, 0, 1}); }

// Signed area of a 2D loop (anticlockwise positive).
inline double Area(const std::vector<Vec2<double>>& loop)
{
    double a = 0;
    for (size_t k = 0; k < loop.size(); ++k) a += loop[k].Cross(loop[(k + 1) % loop.size()]);
    return a / 2;
}

// Points of the XY plane (z = 0) collected into one array, loops as index chains.
struct PlanarShape {
    VectorArray<Vec3<double>, double> pnts;
    std::vector<DynamicArray<int>> loops;  // loop 0 the outer loop, then the holes

    void AddLoop(const std::vector<Vec2<double>>& loop)
    {
        DynamicArray<int> c;
        for (const Vec2<double>& p : loop) {
            c.Add(pnts.m_count, 8);
            pnts.Add(Vec3<double>(p.x, p.y, 0), 64);
        }
        loops.push_back(c);
    }
};

}  // namespace mesh_test
