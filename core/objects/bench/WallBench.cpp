// The wall in 3D on closed rings of 10^3 and 10^4 corners (regular, about 1 m a side, "Center",
// 0.2 m wide, 2.2 m high) through GObj::Build (the band, its extrusion and the write into a quad
// host) against the same band from CSys::Offset extruded by Polys::ExtrudeSolidUV, in the same
// run. Both results are checked first (closed, outward, the same volume) and a hash of the wall's
// mesh and written faces is printed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/curves/tests/FakeElements.h"
#include "core/foundation/CSys.h"
#include "core/mesh/Polys.h"
#include "core/objects/bench/ObjectsBench.h"
#include "core/objects/host/WallObj.h"
#include "core/options/Options.h"
#include "testing/objects/ObjectBench.h"
#include "testing/objects/WallDraw.h"

namespace {

using V3 = Vec3<double>;

constexpr double kWidth = 0.2;
constexpr double kHeight = 2.2;
constexpr int kCenter = 2;

struct Ring {
    int n = 0;
    std::vector<V3> chain;
    std::unique_ptr<ObjectBench> bench;
    WallObj* wall = nullptr;
    MeshReport ours, reference;
    uint64_t hash = 0;
};

std::vector<std::unique_ptr<Ring>>& Rings()
{
    static std::vector<std::unique_ptr<Ring>> r;
    return r;
}

uint64_t Mix(uint64_t h, const void* p, size_t n)
{
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
}

uint64_t HashOf(const MeshFaces& m, uint64_t h)
{
    for (const V3& p : m.points) h = Mix(h, &p, sizeof p);
    for (const std::vector<int>& f : m.faces) h = Mix(h, f.data(), f.size() * sizeof(int));
    return h;
}

// The reference: the band's two edges from CSys::Offset, one quadrangle per segment, extruded.
void ReferenceWall(Polys& out, const std::vector<V3>& chain)
{
    VectorArray<V3, double> pts;
    for (const V3& p : chain) pts.Add(p, int(chain.size()) + 1);
    pts.Add(chain[0], 1);  // closed: the last point repeats the first
    VectorArray<V3, double> a, b;
    CSys<double>::World().Offset(a, b, pts, kCenter, kWidth);
    const int n = int(chain.size());
    for (int j = 0; j < n; ++j) {
        out.pnts.AddPoint(a[j], 2 * n);
        out.pnts.AddPoint(b[j], 2 * n);
    }
    for (int j = 0; j < n; ++j) {
        const int k = (j + 1) % n;
        const int quad[4] = {2 * j, 2 * j + 1, 2 * k + 1, 2 * k};
        out.AddPol(quad, 4, n);
    }
    st_UV_OPTIONS uv;
    out.ExtrudeSolidUV(nullptr, V3(0, 0, kHeight), 0, 1e-10, &uv);
}

void Ours(benchmark::State& state, Ring* r)
{
    for (auto _ : state) {
        r->wall->Dirty();
        benchmark::DoNotOptimize(r->bench->Build(*r->wall));
    }
}

void Reference(benchmark::State& state, Ring* r)
{
    for (auto _ : state) {
        FakeElements host;
        Polys m(host);
        ReferenceWall(m, r->chain);
        benchmark::DoNotOptimize(m.pols.Count());
    }
}

std::string Name(int n, const char* kind) { return "wall ring " + std::to_string(n) + "/" + kind; }

bool RegisterRings()
{
    bool ok = true;
    for (int n : {1000, 10000}) {
        auto r = std::make_unique<Ring>();
        r->n = n;
        const double radius = n / (2 * VEC_PI);
        for (int k = 0; k < n; ++k)
            r->chain.push_back(V3(radius * std::cos(2 * VEC_PI * k / n), radius * std::sin(2 * VEC_PI * k / n), 0));
        r->bench = std::make_unique<ObjectBench>();
        r->wall = new WallObj();
        r->bench->Place(r->wall);
        DrawWall(*r->wall, {r->chain, true}, kCenter, kWidth, true, kHeight);
        r->wall->Dirty();
        const bool built = r->bench->Build(*r->wall);
        const MeshFaces mesh = ObjectBench::Mesh(*r->wall), written = ObjectBench::Output(*r->wall);
        r->ours = CheckMesh(written);
        r->hash = HashOf(written, HashOf(mesh, 1469598103934665603ull));
        FakeElements host;
        Polys ref(host);
        ReferenceWall(ref, r->chain);
        r->reference = CheckMesh(FacesOf(ref));
        const double rel = std::fabs(r->ours.volume - r->reference.volume) / r->reference.volume;
        if (!built || !r->ours.Solid() || !r->reference.Solid() || !(rel < 1e-9)) {
            std::printf("wall ring %d: not as the reference (built %d)\n  ours %s\n  reference %s\n", n, int(built),
                        r->ours.Text().c_str(), r->reference.Text().c_str());
            ok = false;
        }
        benchmark::RegisterBenchmark(Name(n, "ours").c_str(), Ours, r.get())->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(Name(n, "offset").c_str(), Reference, r.get())->Unit(benchmark::kMillisecond);
        Rings().push_back(std::move(r));
    }
    return ok;
}

void PrintRings(const BestTimeReporter& reporter)
{
    const auto get = [&](const std::string& name) {
        auto it = reporter.best.find(name);
        return it == reporter.best.end() ? -1.0 : it->second * 1e-6;
    };
    std::printf(
        "\nWall on a closed ring through GObj::Build against CSys::Offset + Polys::ExtrudeSolidUV"
        " (ratio = ours / reference)\n");
    std::printf("%-8s %12s %12s %8s %10s %14s %18s\n", "corners", "ours ms", "offset ms", "ratio", "faces", "volume m3",
                "hash");
    double first = -1;
    for (const auto& r : Rings()) {
        const double ours = get(Name(r->n, "ours")), ref = get(Name(r->n, "offset"));
        if (first < 0) first = ours;
        std::printf("%-8d %12.3f %12.3f %8.2f %10d %14.6f %18llx\n", r->n, ours, ref, ref > 0 ? ours / ref : -1.0,
                    r->ours.faces, r->ours.volume, static_cast<unsigned long long>(r->hash));
    }
    if (Rings().size() == 2 && first > 0)
        std::printf("growth from 10^3 to 10^4 corners: %.2f x\n", get(Name(Rings()[1]->n, "ours")) / first);
}

}  // namespace

KALDO_OBJECTS_BENCH_GROUP(rings, RegisterRings, PrintRings);
