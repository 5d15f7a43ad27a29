// The picked objects on closed chains of 10^3 and 10^4 corners (radii jittered about a circle of
// about 1 m a side): floors of "Count" 10 under a wall ("Center", 0.2 m wide, 2.2 m high) and
// extended roofs over a closed hipped line roof (0.5 m wide, 45 degrees), through GObj::Build
// (the parent's copy, the build and the write into a quad host), against Polys::ExtrudePolysUV of
// the same outline (the floor's top face) or the same sloped faces alone, in the same run. Every
// result is checked first (closed by point index, outward, finite; ten slabs of the outline's area
// times 0.2); a hash of each object's mesh and written faces is printed with the growth from 10^3
// to 10^4.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/curves/tests/FakeElements.h"
#include "core/foundation/SObject.h"
#include "core/mesh/Polys.h"
#include "core/objects/bench/ObjectsBench.h"
#include "core/objects/host/ExtendRoofObj.h"
#include "core/objects/host/FloorObj.h"
#include "core/scene/Wrap.h"
#include "testing/objects/ObjectBench.h"
#include "testing/objects/PickParents.h"
#include "testing/objects/WallDraw.h"

namespace {

using objects_bench::BestMs;
using objects_bench::HashOf;
using V3 = Vec3<double>;

constexpr int kCount = 10;
constexpr double kThickness = 0.2;

struct Case {
    std::string kind;  // "floor" or "extended roof"
    int n = 0;
    std::unique_ptr<ObjectBench> bench;
    GObj* obj = nullptr;
    // The reference's input: faces over points.
    std::vector<V3> points;
    std::vector<std::vector<int>> faces;
    double distance = 0;
    MeshReport report;
    uint64_t hash = 0;
    bool sound = false;  // checked: only then timed
};

std::vector<std::unique_ptr<Case>>& Cases()
{
    static std::vector<std::unique_ptr<Case>> c;
    return c;
}

std::string Name(const Case& c, const char* what) { return c.kind + " " + std::to_string(c.n) + "/" + what; }

void Ours(benchmark::State& state, Case* c)
{
    for (auto _ : state) {
        c->obj->Dirty();
        benchmark::DoNotOptimize(c->bench->Build(*c->obj));
    }
}

void Fill(Polys& m, const Case& c)
{
    for (const V3& p : c.points) m.pnts.AddPoint(p, int(c.points.size()));
    for (const std::vector<int>& f : c.faces) m.AddPol(f.data(), int(f.size()), int(c.faces.size()));
}

// The reference: the same faces extruded once, from a fresh mesh each time.
void Reference(benchmark::State& state, Case* c)
{
    for (auto _ : state) {
        FakeElements host;
        Polys m(host);
        Fill(m, *c);
        m.ExtrudePolysUV(nullptr, nullptr, c->distance, nullptr, nullptr, false, nullptr, 0);
        benchmark::DoNotOptimize(m.pols.Count());
    }
}

std::vector<V3> Chain(int n, std::mt19937& jitter)
{
    std::uniform_real_distribution<double> radial(-0.05, 0.05);
    const double radius = n / (2 * VEC_PI);
    std::vector<V3> chain;
    for (int k = 0; k < n; ++k) {
        const double r = radius + radial(jitter), t = 2 * VEC_PI * k / n;
        chain.push_back(V3(r * std::cos(t), r * std::sin(t), 0));
    }
    return chain;
}

// The reference's faces: the listed polygons of mesh over its points.
void TakeFaces(Case& c, const Polys& mesh, const std::vector<int>& list)
{
    for (int i = 0; i < mesh.pnts.Count(); ++i) c.points.push_back(mesh.pnts.pos[i]);
    for (int p : list) {
        const Pol& pol = *mesh.pols[p];
        c.faces.emplace_back(pol.chain.m_array, pol.chain.m_array + pol.chain.m_count);
    }
}

bool CheckPicked();
objects_bench::Checks g_checks(&CheckPicked);

void RegisterPicked()
{
    for (const char* kind : {"floor", "extended roof"})
        for (int n : {1000, 10000}) {
            auto c = std::make_unique<Case>();
            c->kind = kind;
            c->n = n;
            objects_bench::Timed(Name(*c, "ours"), g_checks, &c->sound, Ours, c.get())->Unit(benchmark::kMillisecond);
            objects_bench::Timed(Name(*c, "ExtrudePolysUV"), g_checks, &c->sound, Reference, c.get())
                ->Unit(benchmark::kMillisecond);
            Cases().push_back(std::move(c));
        }
}

// Every case built and checked, in the order of its jittered chains.
bool CheckPicked()
{
    bool ok = true;
    std::mt19937 jitter(84);
    for (const auto& cp : Cases()) {
        Case* c = cp.get();
        const char* kind = c->kind.c_str();
        const int n = c->n;
        c->bench = std::make_unique<ObjectBench>();
        const std::vector<V3> chain = Chain(n, jitter);
        const bool floor = c->kind == "floor";
        RecWrap* parent =
            floor ? BuildWallParent(*c->bench, {chain, true}, 2, 0.2, 2.2) : BuildLineRoofParent(*c->bench, chain, 0.5);
        if (floor) {
            FloorSettings s;
            s.count = kCount;
            s.thickness = kThickness;
            c->obj = MakeFloorUnder(*c->bench, s, parent);
        } else {
            c->obj = c->bench->Make(ExtendRoofObj::kShortKey, "roof", parent);
        }
        const bool built = parent && c->obj && c->bench->Build(*c->obj);
        const MeshFaces mesh = ObjectBench::Mesh(*c->obj), written = ObjectBench::Output(*c->obj);
        c->report = CheckMesh(mesh);
        const MeshReport out = CheckMesh(written);
        c->hash = HashOf(written, HashOf(mesh));
        bool sound = built && c->report.Closed() && c->report.Outward() && c->report.finite && out.Closed() &&
                     std::fabs(out.volume - c->report.volume) < 1e-9 * c->report.volume;
        // The reference's input: the floor's top face on the section plane, or the parent's slopes.
        std::vector<int> list;
        if (floor) {
            const Polys& m = c->obj->m_polys;
            double area = 0;
            VectorArray<V3, double> normals;
            DynamicArray<int> all;
            for (int p = 0; p < m.pols.Count(); ++p) all.Add(p, m.pols.Count());
            m.CalculatePolysNormals(normals, all);
            for (int i = 0; i < all.m_count; ++i) {
                const Pol* p = m.pols[all[i]];
                if (!p || normals[i].z < 0.999 || std::fabs(m.pnts.pos[p->chain[0]].z) > 1e-9) continue;
                list.push_back(all[i]);
                area += m.CalculatePolygonArea(all[i]);
            }
            TakeFaces(*c, m, list);
            c->distance = kThickness;
            sound = sound && list.size() == 1 &&
                    std::fabs(c->report.volume - kCount * area * kThickness) < 1e-9 * c->report.volume;
        } else {
            SObject<GObj> copy;
            double tol = 1e-10;
            c->obj->m_wrap.Obj()->CalcParentGObjCs_npol(copy, true, tol);
            DynamicArray<int> taken;
            if (copy)
                copy->m_polys.ExportOrientedPoly(taken, V3(0, 0, 1), ExtendRoofObj::kMaxSlope,
                                                 ExtendRoofObj::kMinSlope);
            for (int i = 0; i < taken.m_count; ++i) list.push_back(taken[i]);
            if (copy) TakeFaces(*c, copy->m_polys, list);
            c->distance = 0.1;
            sound = sound && list.size() == size_t(2 * n);
        }
        c->sound = sound;
        if (!sound) {
            std::printf("%s %d: not sound (built %d, %zu reference faces)\n  mesh %s\n  written %s\n", kind, n,
                        int(built), list.size(), c->report.Text().c_str(), out.Text().c_str());
            ok = false;
        }
    }
    return ok;
}

void PrintPicked(const BestTimeReporter& reporter)
{
    std::printf(
        "\nFloors (Count %d) and extended roofs through GObj::Build against Polys::ExtrudePolysUV of the same"
        " outline or sloped faces alone (ratio = ours / reference, at most 3 x)\n",
        kCount);
    std::printf("%-14s %-8s %12s %12s %8s %10s %14s %18s\n", "object", "corners", "ours ms", "extrude ms", "ratio",
                "faces", "volume m3", "hash");
    for (const auto& c : Cases()) {
        const double ours = BestMs(reporter, Name(*c, "ours")), ref = BestMs(reporter, Name(*c, "ExtrudePolysUV"));
        std::printf("%-14s %-8d %12.3f %12.3f %8.3f %10d %14.6f %18llx%s\n", c->kind.c_str(), c->n, ours, ref,
                    ref > 0 ? ours / ref : -1.0, c->report.faces, c->report.volume,
                    static_cast<unsigned long long>(c->hash),
                    !c->sound                   ? "  not timed"
                    : ref > 0 && ours / ref > 3 ? "  EXCEEDED"
                                                : "");
    }
    for (const char* kind : {"floor", "extended roof"}) {
        double small = -1, large = -1;
        for (const auto& c : Cases())
            if (c->kind == kind) (c->n == 1000 ? small : large) = BestMs(reporter, Name(*c, "ours"));
        if (small > 0 && large > 0)
            std::printf("%s growth from 10^3 to 10^4: %.2f x (at most 11 x)%s\n", kind, large / small,
                        large / small > 11 ? "  EXCEEDED" : "");
    }
}

}  // namespace

KALDO_OBJECTS_BENCH_GROUP(picked, &RegisterPicked, g_checks, &PrintPicked);
