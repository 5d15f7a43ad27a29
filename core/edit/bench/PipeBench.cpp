// The pipe sweep of a chain of 10^2, 10^3 and 10^4 points with a circle profile of 16 sides per
// quarter, as polygons with UVs, against CRail::ExtrudeShapePnts alone on the same frames and
// profile in the same run (the frames made before its timing), each sweep first checked to give the
// reference's polygon count and points. Before the timings the sweep's
// outputs over seeded chains (every path kind and profile, both geometry kinds) are hashed and
// printed.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "core/curves/Curs.h"
#include "core/curves/tests/FakeElements.h"
#include "core/edit/PipeSweep.h"
#include "core/edit/bench/EditBenches.h"
#include "core/mesh/CRail.h"
#include "core/mesh/Polys.h"
#include "core/options/Options.h"

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;

constexpr int kSides = 16;

// A winding chain of n points, seeded.
void Chain(PipeSweep::Pos& pts, DynamicArray<double>& values, int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> d(-0.3, 0.3);
    pts.m_count = values.m_count = 0;
    V3 p(0, 0, 0);
    for (int i = 0; i < n; ++i) {
        pts.Add(p, n);
        values.Add(0.2, n);
        p += V3(1.0, std::sin(i * 0.37) + d(rng), std::cos(i * 0.23) + d(rng));
    }
}

std::uint64_t HashMesh(const Polys& m)
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (int i = 0; i < m.pnts.Count(); ++i) HashBytes(h, &m.pnts.pos[i], sizeof(V3));
    for (int p = 0; p < m.pols.Count(); ++p)
        if (const Pol* pol = m.pols[p]) {
            HashBytes(h, pol->chain.m_array, sizeof(int) * std::size_t(pol->chain.m_count));
            HashBytes(h, &pol->polGroup, sizeof pol->polGroup);
        }
    for (int k = 0; k < m.uvMaps.Count(); ++k)
        if (const PolysUVMap* map = m.uvMaps[k])
            HashBytes(h, map->uv.m_array, sizeof(V2) * std::size_t(map->uv.m_count));
    HashBytes(h, &m.surfs.m_count, sizeof m.surfs.m_count);
    return h;
}

// Everything else the sweep leaves on the mesh: host indices, polygon attributes and boxes, UV
// map names and chains, the point-to-polygon lists.
std::uint64_t HashMeshFull(const Polys& m)
{
    std::uint64_t h = HashMesh(m);
    HashBytes(h, m.pnts.elemI.m_array, sizeof(int) * std::size_t(m.pnts.elemI.m_count));
    for (int p = 0; p < m.pols.Count(); ++p) {
        const Pol* pol = m.pols[p];
        const int present = pol ? 1 : 0;
        HashBytes(h, &present, sizeof present);
        if (!pol) continue;
        const int attrs[4] = {pol->elemI, pol->sketchColor, pol->matI, pol->chain.m_count};
        HashBytes(h, attrs, sizeof attrs);
        const double box[7] = {pol->box.min.x, pol->box.min.y, pol->box.min.z,      pol->box.max.x,
                               pol->box.max.y, pol->box.max.z, double(pol->box.set)};
        HashBytes(h, box, sizeof box);
        const double bubble[6] = {double(pol->bubble.axis), pol->bubble.center.x, pol->bubble.center.y,
                                  pol->bubble.center.z,     pol->bubble.radius,   pol->bubble.radius2};
        HashBytes(h, bubble, sizeof bubble);
    }
    for (int k = 0; k < m.uvMaps.Count(); ++k)
        if (const PolysUVMap* map = m.uvMaps[k]) {
            HashBytes(h, map->name.Text(), std::strlen(map->name.Text()));
            const int chains = map->polUV.Count();
            HashBytes(h, &chains, sizeof chains);
            for (int p = 0; p < chains; ++p) {
                const UVChainC c = map->Chain(p);
                HashBytes(h, &c.m_count, sizeof c.m_count);
                if (c.m_count > 0) HashBytes(h, &c[0], sizeof(int) * std::size_t(c.m_count));
            }
        }
    const int lists = m.polTopo.pntPolI.Count();
    HashBytes(h, &lists, sizeof lists);
    for (int i = 0; i < lists; ++i)
        if (const DynamicArray<PolPntI>* l = m.polTopo.pntPolI[i]) {
            HashBytes(h, &l->m_count, sizeof l->m_count);
            HashBytes(h, l->m_array, sizeof(PolPntI) * std::size_t(l->m_count));
        }
    return h;
}

struct Row {
    double sweep = 0, reference = 0;
};

std::map<int, Row>& Rows()
{
    static std::map<int, Row> rows;
    return rows;
}

template <class F>
double BestUs(benchmark::State& st, F&& f)
{
    double best = 1e300;
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    return best;
}

bool Sweep(Polys& mesh, PipeSweep::Pos& pts, DynamicArray<double>& values)
{
    st_UV_OPTIONS uv;
    uv.Active = 1;
    return PipeSweep::AllocPipe(mesh, 0, 1, 0.2, kSides, 0, 4, pts, values, V3(0, 0, 1), false, -1, nullptr, uv, 1e-6);
}

// The reference's frames and profile along the chain, made before its timing.
struct Reference {
    FakeElements host;
    Curs path{&host};
    CRail rail;
    VectorArray<V2, double> shape;

    explicit Reference(PipeSweep::Pos& pts)
    {
        path.AddPolyLine(pts, false, -1, 1);
        rail.AllocCoordSys(*path.curs[0], -1);
        rail.SetDimAll(V2(0.2, 0.2));
        PipeSweep::ProfilePolys(shape, 1, kSides);
    }
    bool Extrude(Polys& mesh)
    {
        GridArray<int> grid;
        DynamicArray<PlanarUVCS<double>> caps;
        return rail.ExtrudeShapePnts(mesh, grid, caps, shape, true, V2(0.5, 0.5), true, true);
    }
};

std::vector<V3> SortedPoints(const Polys& m)
{
    std::vector<V3> v;
    for (int i = 0; i < m.pnts.Count(); ++i) v.push_back(m.pnts.pos[i]);
    std::sort(v.begin(), v.end(), [](const V3& a, const V3& b) {
        return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
    });
    return v;
}

// The sweep of n points against the reference's: the same polygons count and the same points
// (within 1e-9), "" when they agree.
const char* SweepAgrees(int n)
{
    static std::map<int, const char*> verdicts;
    auto it = verdicts.find(n);
    if (it != verdicts.end()) return it->second;
    PipeSweep::Pos pts;
    DynamicArray<double> values;
    Chain(pts, values, n, 11);
    Reference ref(pts);
    Polys ours(ref.host), theirs(ref.host);
    const char* why = "";
    if (!Sweep(ours, pts, values)) why = "the sweep built nothing";
    else if (!ref.Extrude(theirs)) why = "the reference swept nothing";
    else if (ours.pols.Count() != theirs.pols.Count()) why = "the sweep's polygons are not the reference's";
    else {
        const std::vector<V3> a = SortedPoints(ours), b = SortedPoints(theirs);
        bool same = a.size() == b.size();
        for (size_t i = 0; same && i < a.size(); ++i) same = (a[i] - b[i]).Length2() < 1e-18;
        if (!same) why = "the sweep's points are not the reference's";
    }
    return verdicts[n] = why;
}

void BM_PipeSweep(benchmark::State& st)
{
    const int n = int(st.range(0));
    if (*SweepAgrees(n)) {
        st.SkipWithError(SweepAgrees(n));
        return;
    }
    PipeSweep::Pos pts;
    DynamicArray<double> values;
    Chain(pts, values, n, 11);
    // One host for every iteration, as the reference has (and as a plug-in's host outlives its
    // rebuilds): only the mesh is made and freed in the timed call on both sides.
    FakeElements host;
    const double best = BestUs(st, [&] {
        Polys mesh(host);
        if (!Sweep(mesh, pts, values)) st.SkipWithError("the sweep built nothing");
        benchmark::DoNotOptimize(mesh.pols.Count());
    });
    Rows()[n].sweep = best;
    st.counters["us"] = best;
}

void BM_PipeExtrudeRef(benchmark::State& st)
{
    const int n = int(st.range(0));
    if (*SweepAgrees(n)) {
        st.SkipWithError(SweepAgrees(n));
        return;
    }
    PipeSweep::Pos pts;
    DynamicArray<double> values;
    Chain(pts, values, n, 11);
    Reference ref(pts);
    const double best = BestUs(st, [&] {
        Polys mesh(ref.host);
        if (!ref.Extrude(mesh)) st.SkipWithError("the reference swept nothing");
        benchmark::DoNotOptimize(mesh.pols.Count());
    });
    Rows()[n].reference = best;
    st.counters["us"] = best;
}

}  // namespace

void RegisterPipeBenches()
{
    // The outputs over seeded chains, so that a change of the sweep can show them unchanged. The full
    // hash also covers the chain closed the other way and a second seed, without UVs.
    for (int kind : {0, 1})
        for (int path : {0, 1, 2})
            for (int profile : {0, 1}) {
                std::uint64_t hash = 0, full = 0xcbf29ce484222325ull;
                for (int variant = 0; variant < 3; ++variant) {
                    PipeSweep::Pos pts;
                    DynamicArray<double> values;
                    Chain(pts, values, variant == 2 ? 17 : 40, variant == 2 ? 9 : 5);
                    FakeElements host;
                    Polys mesh(host);
                    st_UV_OPTIONS uv;
                    uv.Active = variant == 2 ? 0 : 1;
                    const bool closed = (path == 1) != (variant == 1);
                    PipeSweep::AllocPipe(mesh, kind, profile, 0.2, 3, path, 4, pts, values, V3(0, 0, 1), closed, 2,
                                         nullptr, uv, 1e-6);
                    if (variant == 0) hash = HashMesh(mesh);
                    const std::uint64_t h = HashMeshFull(mesh);
                    HashBytes(full, &h, sizeof h);
                }
                std::printf("pipe sweep output hash, kind %d, path %d, profile %d: %016llx (full %016llx)\n", kind,
                            path, profile, static_cast<unsigned long long>(hash),
                            static_cast<unsigned long long>(full));
            }
    for (int n : {100, 1000, 10000}) {
        benchmark::RegisterBenchmark("Pipe/Sweep", BM_PipeSweep)->Arg(n)->Iterations(5)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("Pipe/ExtrudeShapePnts", BM_PipeExtrudeRef)
            ->Arg(n)
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    }
}

void PrintPipeRows()
{
    std::printf("\nPipe sweep (circle of %d sides, polygons and UVs) against ExtrudeShapePnts alone (best times)\n",
                kSides);
    std::printf("%-8s %12s %12s %7s\n", "points", "sweep us", "ref us", "ratio");
    for (const auto& [n, r] : Rows())
        if (r.reference > 0) std::printf("%-8d %12.1f %12.1f %7.2f\n", n, r.sweep, r.reference, r.sweep / r.reference);
    const auto small = Rows().find(100);
    const auto large = Rows().find(10000);
    if (small != Rows().end() && large != Rows().end() && small->second.sweep > 0)
        std::printf("10^4 against 10^2 points: %.1fx (limit 110)\n", large->second.sweep / small->second.sweep);
}
