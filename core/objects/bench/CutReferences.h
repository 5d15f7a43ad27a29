// The references an opening benchmark times a wall's modifier build against: the cutters cut from
// the wall's faces one by one or all at once through GObj::WriteLegacy (the host's faces read
// again after each cut) and, with CGAL, the volume of the corefined difference.
#pragma once

#include <cmath>

#include <vector>

#include "core/curves/tests/FakeElements.h"
#include "core/mesh/tests/VolumeFixtures.h"
#include "core/scene/GObj.h"
#include "core/scene/tests/GObjEditHost.h"
#include "testing/scene/MeshChecks.h"

#ifdef KALDO_BENCH_CGAL
#include "core/objects/reftests/cgal/SolidCgal.h"
#endif

namespace objects_bench {

using Loops = std::vector<volume_test::Loop>;

// The write's freeze error and reduction, as the object under test passes them.
struct CutWrite {
    double freezeErr = 1.0;
    int reduce = 0;
};

// The host's faces after a write: those not removed and those written.
inline Loops HostResult(const gobj_test::RecElements& host)
{
    Loops out;
    volume_test::CollectHostLoops(out, host, host.removed);
    for (const std::vector<Vec3<double>>& c : host.polCorners) out.push_back(c);
    return out;
}

// The solid's faces cut by the cutter's faces in one write.
inline Loops Cut(const Loops& solid, const Loops& cutter, CutWrite w)
{
    gobj_test::RecElements host;
    volume_test::AddHostFaces(host, solid);
    GObj target(host);
    if (!target.AllocVolumesUV(false, false)) return {};
    FakeElements own;
    GObj obj(own);
    volume_test::AddMeshFaces(obj.m_polys, cutter);
    obj.WriteLegacy(RTBOOL_SUB, false, w.freezeErr, w.reduce, &target, CSys<double>::World(), false, 1e-6, nullptr);
    return HostResult(host);
}

inline Loops CutInTurn(const Loops& wall, const std::vector<Loops>& cutters, CutWrite w)
{
    Loops s = wall;
    for (const Loops& c : cutters) s = Cut(s, c, w);
    return s;
}

inline Loops AllOf(const std::vector<Loops>& cutters)
{
    Loops all;
    for (const Loops& c : cutters) all.insert(all.end(), c.begin(), c.end());
    return all;
}

inline Loops CutAtOnce(const Loops& wall, const std::vector<Loops>& cutters, CutWrite w)
{
    return Cut(wall, AllOf(cutters), w);
}

#ifdef KALDO_BENCH_CGAL
// The volume of CGAL's corefined difference; -1 when either side is no closed mesh or it fails.
inline double CgalDifferenceVolume(const Loops& wall, const std::vector<Loops>& cutters)
{
    double v = 0;
    if (!solid_cgal::CorefinedVolume(FacesOf(wall), FacesOf(AllOf(cutters)), solid_cgal::Boolean::Difference, v))
        return -1;
    return v;
}
#endif

// A reference's volume is the expected one: found (not -1) and within 1e-9 of it.
inline bool VolumeIs(double v, double want) { return v >= 0 && std::fabs(v - want) <= 1e-9 * want; }

}  // namespace objects_bench
