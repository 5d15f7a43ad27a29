// The host mesh exchange against plain copies of the same arrays, in the same run: BM_BuildEnd/n
// writes n output triangles with two map channels into the host mesh (BuildEnd after a build that
// keeps every input face), against BM_PlainWrite/n, which copies the output arrays into a Mesh
// with no checks (one mesh over the runs, as the elements keep theirs); BM_AddMeshMax/n reads a host mesh of n triangles with two channels into the
// input, against BM_PlainRead/n, which copies the mesh's arrays into plain vectors. Every result
// is compared with its reference before timing. Counters: ms (best run), and on the exchange runs
// vs_plain = the best time over the reference's, and on the 10^5 runs growth = the best time over
// the same benchmark's at 10^4. The cold_ counters repeat them from cold caches (a buffer larger
// than the caches written before each of a few runs): 10^4 triangles fit the caches between warm
// runs and 10^5 do not, which alone makes the warm plain copies grow by more than 20.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "hosts/max/MaxElements.h"
#include "testing/host/EvictCaches.h"

namespace {

alignas(16) unsigned char g_wrapStorage[64];
Wrap& AnyWrap() { return *reinterpret_cast<Wrap*>(g_wrapStorage); }

// n triangles over a strip of points (n / 2 quads), channels 1 and 2.
Mesh HostMesh(int n)
{
    Mesh m;
    const int nv = n + 2;
    m.setNumVerts(nv);
    for (int i = 0; i < nv; ++i) m.setVert(i, float(i / 2), float(i % 2), float(i % 7));
    m.setNumFaces(n);
    for (int i = 0; i < n; ++i) {
        m.face(i).setVerts(i, i % 2 ? i + 2 : i + 1, i % 2 ? i + 1 : i + 2);
        // Triangles 2j and 2j + 1 are one quad: only their shared side is hidden.
        if (i % 2) m.face(i).setEdgeVisFlags(1, 1, 0);
        else m.face(i).setEdgeVisFlags(1, 0, 1);
    }
    m.setNumMaps(3);
    for (int c = 1; c <= 2; ++c) {
        m.setMapSupport(c, true);
        m.setNumMapVerts(c, nv);
        m.setNumMapFaces(c, n);
        for (int i = 0; i < nv; ++i) m.mapVerts(c)[i] = Point3(float(i) / nv, float(c), 0);
        for (int i = 0; i < n; ++i) m.mapFaces(c)[i].setTVerts(m.face(i).v[0], m.face(i).v[1], m.face(i).v[2]);
    }
    return m;
}

const Mesh& MeshOf(int n)
{
    static std::map<int, Mesh> meshes;
    auto it = meshes.find(n);
    if (it == meshes.end()) it = meshes.emplace(n, HostMesh(n)).first;
    return it->second;
}

// The output arrays copied into a Mesh as BuildEnd lays them out, without its checks.
void PlainWrite(const QuadElem& e, Mesh& m)
{
    const int np = e.outPnts.m_count, nf = e.outQuads.m_count;
    m.setNumVerts(np);
    for (int i = 0; i < np; ++i) m.setVert(i, float(e.outPnts[i].x), float(e.outPnts[i].y), float(e.outPnts[i].z));
    m.setNumFaces(nf);
    for (int i = 0; i < nf; ++i) {
        const Quad& q = e.outQuads[i];
        Face& f = m.face(i);
        f.setVerts(q.pnt[0], q.pnt[1], q.pnt[2]);
        f.setEdgeVisFlags(q.edgVis[0], q.edgVis[1], q.edgVis[2]);
        f.setMatID(MtlID(q.matI));
    }
    m.setNumMaps(3);
    for (int c = 1; c <= 2; ++c) {
        const QuadMap<double>& map = *e.outMaps.MapAt(c - 1);
        m.setMapSupport(c, true);
        m.setNumMapVerts(c, 3 * nf);
        m.setNumMapFaces(c, nf);
        for (int j = 0; j < nf; ++j) {
            m.mapFaces(c)[j].setTVerts(3ul * j, 3ul * j + 1, 3ul * j + 2);
            for (int k = 0; k < 3; ++k)
                m.mapVerts(c)[3 * j + k] = Point3(float(map.uvQuads[j].uv[k].x), float(map.uvQuads[j].uv[k].y), 0.f);
        }
    }
}

bool SameMesh(const Mesh& a, const Mesh& b)
{
    if (a.getNumVerts() != b.getNumVerts() || a.getNumFaces() != b.getNumFaces()) return false;
    for (int i = 0; i < a.getNumVerts(); ++i)
        if (!(a.getVert(i) == b.getVert(i))) return false;
    for (int i = 0; i < a.getNumFaces(); ++i)
        for (int k = 0; k < 3; ++k)
            if (a.face(i).v[k] != b.face(i).v[k] || a.face(i).getEdgeVis(k) != b.face(i).getEdgeVis(k)) return false;
    for (int c = 1; c <= 2; ++c) {
        if (a.getNumMapVerts(c) != b.getNumMapVerts(c) || a.getNumMapFaces(c) != b.getNumMapFaces(c)) return false;
        for (int i = 0; i < a.getNumMapVerts(c); ++i)
            if (!(a.mapVerts(c)[i] == b.mapVerts(c)[i])) return false;
    }
    return true;
}

std::map<int, double>& Best(int which)
{
    static std::map<int, double> best[8];
    return best[which];
}

// Best(k)[n] kept; on the larger run, growth against the smaller one.
void Keep(benchmark::State& st, int k, int n, double best)
{
    Best(k)[n] = best;
    st.counters["ms"] = best;
    if (n == 100000 && Best(k).count(10000)) st.counters["growth"] = best / Best(k)[10000];
}

double Ms(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The best of a few runs of run (prepare untimed before each), each from cold caches, kept as
// Best(4 + k)[n] with its counters; vs (when not -1) names the reference's k. run calls its
// argument where the timing stops.
template <class Prepare, class Run>
void KeepCold(benchmark::State& st, int k, int n, int vs, Prepare&& prepare, Run&& run)
{
    double best = 1e300;
    for (int i = 0; i < 5; ++i) {
        prepare();
        EvictCaches();
        const auto t0 = std::chrono::steady_clock::now();
        run([&] { best = std::min(best, Ms(t0)); });
    }
    Best(4 + k)[n] = best;
    st.counters["cold_ms"] = best;
    if (n == 100000 && Best(4 + k).count(10000)) st.counters["cold_growth"] = best / Best(4 + k)[10000];
    if (vs >= 0 && Best(4 + vs).count(n)) st.counters["cold_vs_plain"] = best / Best(4 + vs)[n];
}

void BM_PlainWrite(benchmark::State& st)
{
    const int n = int(st.range(0));
    MaxElements e;
    e.AddMeshMax(nullptr, MeshOf(n));
    e.BuildBegin(AnyWrap());
    e.BuildEnd();
    // Into one mesh, as BuildEnd writes into the elements' own: its arrays are reused.
    Mesh m;
    PlainWrite(e, m);
    double best = 1e300;
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        PlainWrite(e, m);
        best = std::min(best, Ms(t0));
        benchmark::DoNotOptimize(m.getNumFaces());
    }
    Keep(st, 0, n, best);
    KeepCold(
        st, 0, n, -1, [] {},
        [&](auto stop) {
            PlainWrite(e, m);
            stop();
        });
}

void BM_BuildEnd(benchmark::State& st)
{
    const int n = int(st.range(0));
    MaxElements e;
    e.AddMeshMax(nullptr, MeshOf(n));
    e.BuildBegin(AnyWrap());
    e.BuildEnd();
    Mesh plain;
    PlainWrite(e, plain);
    if (e.mesh.getNumFaces() != n || !SameMesh(e.mesh, plain)) {
        st.SkipWithError("the written mesh differs from the plain copy");
        return;
    }
    double best = 1e300;
    for (auto _ : st) {
        e.BuildBegin(AnyWrap());
        const auto t0 = std::chrono::steady_clock::now();
        e.BuildEnd();
        best = std::min(best, Ms(t0));
        benchmark::DoNotOptimize(e.mesh.getNumFaces());
    }
    Keep(st, 2, n, best);
    if (Best(0).count(n)) st.counters["vs_plain"] = best / Best(0)[n];
    KeepCold(
        st, 2, n, 0, [&] { e.BuildBegin(AnyWrap()); },
        [&](auto stop) {
            e.BuildEnd();
            stop();
        });
}

// The mesh's arrays copied into plain vectors (the reference of AddMeshMax); stop is called once
// the copy is made, before the vectors go.
template <class Stop>
void PlainRead(const Mesh& m, Stop&& stop)
{
    std::vector<Vec3<double>> pts(std::size_t(m.getNumVerts()));
    for (int i = 0; i < m.getNumVerts(); ++i)
        pts[std::size_t(i)] = Vec3<double>(m.getVert(i).x, m.getVert(i).y, m.getVert(i).z);
    std::vector<Quad> quads(std::size_t(m.getNumFaces()));
    for (int i = 0; i < m.getNumFaces(); ++i)
        for (int k = 0; k < 3; ++k) quads[std::size_t(i)].pnt[k] = int(m.face(i).v[k]);
    std::vector<UvQuad<double>> uv[2];
    for (int c = 1; c <= 2; ++c) {
        uv[c - 1].resize(std::size_t(m.getNumFaces()));
        for (int i = 0; i < m.getNumFaces(); ++i)
            for (int k = 0; k < 3; ++k) {
                const Point3& t = m.mapVerts(c)[m.mapFaces(c)[i].t[k]];
                uv[c - 1][std::size_t(i)].uv[k] = Vec2<double>(t.x, t.y);
            }
    }
    stop();
    benchmark::DoNotOptimize(quads.data());
}

void BM_PlainRead(benchmark::State& st)
{
    const int n = int(st.range(0));
    const Mesh& m = MeshOf(n);
    double best = 1e300;
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        PlainRead(m, [&] { best = std::min(best, Ms(t0)); });
    }
    Keep(st, 1, n, best);
    KeepCold(
        st, 1, n, -1, [] {}, [&](auto stop) { PlainRead(m, stop); });
}

void BM_AddMeshMax(benchmark::State& st)
{
    const int n = int(st.range(0));
    const Mesh& m = MeshOf(n);
    {
        MaxElements e;
        e.AddMeshMax(nullptr, m);
        bool same = e.inQuads.m_count == n && e.inMaps.Count() == 2;
        for (int i = 0; same && i < n; ++i)
            for (int k = 0; k < 3; ++k) same = same && e.inQuads[i].pnt[k] == int(m.face(i).v[k]);
        if (!same) {
            st.SkipWithError("the input differs from the mesh");
            return;
        }
    }
    double best = 1e300;
    for (auto _ : st) {
        MaxElements e;
        const auto t0 = std::chrono::steady_clock::now();
        e.AddMeshMax(nullptr, m);
        best = std::min(best, Ms(t0));
        benchmark::DoNotOptimize(e.inQuads.m_count);
    }
    Keep(st, 3, n, best);
    if (Best(1).count(n)) st.counters["vs_plain"] = best / Best(1)[n];
    std::unique_ptr<MaxElements> cold;
    KeepCold(
        st, 3, n, 1, [&] { cold.reset(new MaxElements); },
        [&](auto stop) {
            cold->AddMeshMax(nullptr, m);
            stop();
        });
}

}  // namespace

BENCHMARK(BM_PlainWrite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildEnd)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddMeshMax)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv)
{
    // The allocator keeps what a run frees: otherwise every run of 10^5 triangles hands its arrays
    // back to the system and faults every page in again, which measures the kernel rather than the
    // exchange. The references run under the same rule (as in the Cinema 4D benchmarks).
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
