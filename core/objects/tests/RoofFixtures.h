// Roofs over plan outlines for the tests, the comparison with CGAL and the benchmark: the outline
// becomes a floor polygon, a faceted surface, the roof of AllocRoofLoop and polygons again; and
// the checks of the result (closed, volume, faces, planes).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/curves/tests/FakeElements.h"
#include "core/mesh/Polys.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/objects/AutoRoofModules.h"

namespace roof_test {

using V2 = Vec2<double>;
using V3 = Vec3<double>;

// The driver's frame (left-handed: X = -x, Y = y, Z = z) or the world's (right-handed).
inline CSys<double> Frame(bool leftHanded)
{
    CSys<double> cs = CSys<double>::World();
    if (leftHanded) cs.AllocPAxisLeft(2);
    return cs;
}

// The driver's tolerance: a ten-thousandth of the outline box's diagonal, at least 1e-10.
inline double TolOf(const std::vector<V2>& outline)
{
    V2 lo = outline[0], hi = outline[0];
    for (const V2& p : outline) {
        lo = V2(std::fmin(lo.x, p.x), std::fmin(lo.y, p.y));
        hi = V2(std::fmax(hi.x, p.x), std::fmax(hi.y, p.y));
    }
    return std::fmax(1e-10, 1e-4 * (hi - lo).Length());
}

// The closed prism over the outline (anticlockwise seen from +z), from z = 0 to height, as
// polygons of m: the parent an automatic roof is built over.
inline void Prism(Polys& m, const std::vector<V2>& o, double height)
{
    const int n = int(o.size());
    for (double z : {0.0, height})
        for (const V2& p : o) m.pnts.AddPoint(V3(p.x, p.y, z), 2 * n);
    DynamicArray<int> bottom, top;
    for (int k = 0; k < n; ++k) {
        bottom.Add(n - 1 - k, n);
        top.Add(n + k, n);
        const int quad[4] = {k, (k + 1) % n, n + (k + 1) % n, n + k};
        m.AddPol(quad, 4, n + 2);
    }
    m.AddPol(bottom, n + 2);
    m.AddPol(top, n + 2);
}

struct RoofResult {
    FakeElements host;
    Polys mesh{host};
    bool ok = false;         // AllocRoofLoop's answer
    bool converted = false;  // FSurfToPolys's answer
    RoofLoopReport report;
};

// The roof over the outline (world x, y at z = 0, anticlockwise seen from +z: a floor facing up),
// listed from vertex start; the floor and the faces end as polygons of r.mesh.
inline void RunRoof(RoofResult& r, const std::vector<V2>& outline, int start, const CSys<double>& cs, double slope,
                    double tol, int maxIter = 10000)
{
    const int n = int(outline.size());
    DynamicArray<int> chain;
    for (int k = 0; k < n; ++k) {
        const V2& p = outline[size_t((k + start) % n)];
        chain.Add(r.mesh.pnts.AddPoint(V3(p.x, p.y, 0), 8), n);
    }
    r.mesh.AddPol(chain, 4);
    r.mesh.PolysToFSurf(nullptr);
    r.mesh.pols.Reset();
    if (r.mesh.surfs.Count() != 1) return;
    r.ok = AllocRoofLoop(r.mesh, static_cast<FSurf&>(*r.mesh.surfs[0]), slope, maxIter, cs, tol, r.report);
    r.converted = r.mesh.FSurfToPolys();
}

inline V3 Pnt(const Polys& m, int i) { return m.pnts.pos.m_array[i]; }

// Every edge of the polygons used once in each direction; why names the first that is not.
inline bool IsClosed(const Polys& m, std::string* why)
{
    std::map<std::pair<int, int>, int> edges;
    for (int p = 0; p < m.pols.Count(); ++p) {
        const DynamicArray<int>& c = m.pols[p]->chain;
        for (int k = 0; k < c.m_count; ++k) ++edges[{c.m_array[k], c.m_array[(k + 1) % c.m_count]}];
    }
    for (const auto& [e, count] : edges) {
        auto back = edges.find({e.second, e.first});
        if (count != 1 || back == edges.end() || back->second != 1) {
            if (why != nullptr)
                *why = "edge " + std::to_string(e.first) + "-" + std::to_string(e.second) + " used " +
                       std::to_string(count) + " times, back " + std::to_string(back == edges.end() ? 0 : back->second);
            return false;
        }
    }
    return true;
}

// Newell normal (length twice the area) of a polygon.
inline V3 AreaVector(const Polys& m, const DynamicArray<int>& c)
{
    V3 n(0, 0, 0);
    for (int k = 0; k < c.m_count; ++k) {
        const V3 a = Pnt(m, c.m_array[k]), b = Pnt(m, c.m_array[(k + 1) % c.m_count]);
        n += V3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
    }
    return n;
}

// Enclosed volume, positive when the polygons face outward.
inline double Volume(const Polys& m)
{
    double v = 0;
    for (int p = 0; p < m.pols.Count(); ++p) {
        const DynamicArray<int>& c = m.pols[p]->chain;
        const V3 o = Pnt(m, c.m_array[0]);
        for (int k = 1; k + 1 < c.m_count; ++k) v += o.Dot(Pnt(m, c.m_array[k]).Cross(Pnt(m, c.m_array[k + 1])));
    }
    return v / 6;
}

// Plan area of a polygon (the z part of its area vector, sign kept: roof faces face up).
inline double PlanArea(const Polys& m, int p) { return 0.5 * AreaVector(m, m.pols[p]->chain).z; }

// The largest distance of a polygon's corner from the plane through its first corner.
inline double PlaneDeviation(const Polys& m, int p)
{
    const DynamicArray<int>& c = m.pols[p]->chain;
    V3 n = AreaVector(m, c);
    if (!n.Normalize()) return 0;
    const V3 o = Pnt(m, c.m_array[0]);
    double worst = 0;
    for (int k = 1; k < c.m_count; ++k) worst = std::fmax(worst, std::fabs((Pnt(m, c.m_array[k]) - o).Dot(n)));
    return worst;
}

// FNV-1a over the polygons' corner positions, bit for bit, in mesh order.
inline uint64_t HashFaces(const Polys& m)
{
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) {
        for (int b = 0; b < 8; ++b) {
            h ^= (v >> (8 * b)) & 0xff;
            h *= 1099511628211ull;
        }
    };
    for (int p = 0; p < m.pols.Count(); ++p) {
        const DynamicArray<int>& c = m.pols[p]->chain;
        mix(uint64_t(c.m_count));
        for (int k = 0; k < c.m_count; ++k) {
            const V3 q = Pnt(m, c.m_array[k]);
            for (double x : {q.x, q.y, q.z}) {
                uint64_t bits;
                static_assert(sizeof bits == sizeof x);
                std::memcpy(&bits, &x, sizeof x);
                mix(bits);
            }
        }
    }
    return h;
}

}  // namespace roof_test
