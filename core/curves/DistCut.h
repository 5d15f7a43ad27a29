#pragma once
// The result of a search on a segment, or one cut of a segment: its parameter, the searched
// distance, the segment point there and, for an intersection, the shared record that later holds
// the pool index of the crossing.

#include <new>

#include "core/cell/model/Synapser.h"
#include "core/foundation/SObject.h"
#include "core/foundation/VEC.h"

template <class T>
class DistCut {
public:
    // The distance of a record that has none: the largest single-precision value, in both precisions.
    static constexpr T kNoDist = T(3.4028234663852886e38);

    T t = T(0);
    T dist = kNoDist;
    SObject<Vec3<T>> point;  // empty when none was recorded
    SSlave<Index> link;      // empty for search results

    DistCut() = default;
    DistCut(const Vec3<T>& p, T param) : t(param) { point.SetObj(new (std::nothrow) Vec3<T>(p)); }
    DistCut(const DistCut& c) : t(c.t), dist(c.dist), link(c.link)
    {
        if (c.point) point.SetObj(new (std::nothrow) Vec3<T>(*c.point));
    }
    DistCut& operator=(const DistCut&) = delete;
    ~DistCut() = default;

    void Set(const Vec3<T>& p, T param, T d)
    {
        Set(p, param);
        dist = d;
    }
    void Set(const Vec3<T>& p, T param)
    {
        point.SetObj(new (std::nothrow) Vec3<T>(p));
        t = param;
    }

    // The pool index the shared record holds: -1 without a record, and for any value below -1.
    int LinkIndex() const
    {
        const Index* r = link.Obj();
        if (r == nullptr || r->m_value < -1) return -1;
        return r->m_value;
    }
};

// Made once for float and double, in Instances.cpp; including files do not make them again.
#define KALDO_DIST_CUT_EXTERN(T) extern template class DistCut<T>;
KALDO_DIST_CUT_EXTERN(float)
KALDO_DIST_CUT_EXTERN(double)
#undef KALDO_DIST_CUT_EXTERN
