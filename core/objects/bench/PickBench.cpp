// The picked objects on closed chains of 10^3 and 10^4 corners (radii jittered about a circle of
// about 1 m a side): floors of "Count" 10 under a wall ("Center", 0.2 m wide, 2.2 m high) and
// extended roofs over a closed hipped line roof (0.5 m wide, 45 degrees), through GObj::Build
// (the parent's copy, the build and the write into a quad host), against Polys::ExtrudePolysUV of
// the same outline Count times (the floor's top face, each slab on a fresh mesh) or of the same
// sloped faces once, in the same run. Every result is checked first (closed by point index,
// outward, finite; ten slabs of the outline's area times 0.2); a hash of each object's mesh and
// written faces is printed with the growth from 10^3 to 10^4. Below the table: the hashes (and check
// answers) of small seeded floors and extended roofs, and of Curs::Join over seeded curve sets,
// which a speed-up of either must leave unchanged.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/curves/Curs.h"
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
    int times = 1;  // extrusions per reference run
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

// The reference: the listed faces extruded, from a fresh mesh each time, `times` times a run.
void Reference(benchmark::State& state, Case* c)
{
    for (auto _ : state)
        for (int t = 0; t < c->times; ++t) {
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

// The reference's faces: the listed polygons of mesh over its points (over only the points they use
// when packed).
void TakeFaces(Case& c, const Polys& mesh, const std::vector<int>& list, bool packed)
{
    std::vector<int> at(mesh.pnts.Count(), -1);
    for (int i = 0; i < mesh.pnts.Count() && !packed; ++i) {
        at[i] = int(c.points.size());
        c.points.push_back(mesh.pnts.pos[i]);
    }
    for (int p : list) {
        const Pol& pol = *mesh.pols[p];
        std::vector<int>& f = c.faces.emplace_back();
        for (int k = 0; k < pol.chain.m_count; ++k) {
            int& i = at[pol.chain[k]];
            if (i < 0) {
                i = int(c.points.size());
                c.points.push_back(mesh.pnts.pos[pol.chain[k]]);
            }
            f.push_back(i);
        }
    }
}

// ---- hashes of small seeded cases and of Curs::Join ----

struct Small {
    std::string name;
    MeshReport mesh, written;
    uint64_t hash = 0;
};

std::vector<Small>& Smalls()
{
    static std::vector<Small> s;
    return s;
}

void AddSmall(const std::string& name, ObjectBench& bench, GObj* obj)
{
    Small s;
    s.name = name;
    if (obj != nullptr) {
        bench.Build(*obj);
        const MeshFaces mesh = ObjectBench::Mesh(*obj), written = ObjectBench::Output(*obj);
        s.mesh = CheckMesh(mesh);
        s.written = CheckMesh(written);
        s.hash = HashOf(written, HashOf(mesh));
    }
    Smalls().push_back(s);
}

// Floors of several settings under seeded wall rings, and extended roofs over seeded line roofs.
void BuildSmalls()
{
    std::mt19937 jitter(1984);
    const FloorSettings floors[] = {
        {0, 3, 1, 0.2, 0, 1}, {1, 2, 1, 0.15, 0.05, 1}, {0, 2, 0, 0.2, 0, 1}, {0, 4, 1, 0.3, -0.1, 0}};
    for (int n : {7, 24, 90})
        for (size_t f = 0; f < std::size(floors); ++f) {
            ObjectBench bench;
            RecWrap* parent = BuildWallParent(bench, {Chain(n, jitter), true}, int(f % 3), 0.2, 2.2);
            AddSmall("floor " + std::to_string(n) + " #" + std::to_string(f), bench,
                     parent ? MakeFloorUnder(bench, floors[f], parent) : nullptr);
        }
    for (int n : {5, 16, 60}) {
        ObjectBench bench;
        RecWrap* parent = BuildLineRoofParent(bench, Chain(n, jitter), 0.5);
        AddSmall("extended roof " + std::to_string(n), bench,
                 parent ? bench.Make(ExtendRoofObj::kShortKey, "roof", parent) : nullptr);
    }
}

// A seeded curve set of about n curves on a unit lattice: lines between neighbours, some repeated
// (either way), polylines (a few closed), arcs; each end jittered within or just beyond tol.
void JoinSet(Curs& s, int n, uint32_t seed, double tol)
{
    std::mt19937 r(seed);
    const int g = std::max(3, int(std::sqrt(double(n))));
    std::uniform_int_distribution<int> cell(0, g - 1), step(0, 3), kind(0, 9), len(2, 5);
    std::uniform_real_distribution<double> near(-0.4 * tol, 0.4 * tol), far(1.5 * tol, 3 * tol);
    auto at = [&](int i, int j) {
        const bool miss = kind(r) == 0;
        return V3(i + (miss ? far(r) : near(r)), j + near(r), 0.0);
    };
    const int di[4] = {1, 0, -1, 0}, dj[4] = {0, 1, 0, -1};
    std::vector<std::array<int, 4>> lines;
    for (int c = 0; c < n; ++c) {
        const int k = kind(r);
        const int i = cell(r), j = cell(r);
        if (k < 5 || (k < 7 && lines.empty())) {
            const int d = step(r);
            lines.push_back({i, j, i + di[d], j + dj[d]});
            s.AddLine(at(i, j), at(i + di[d], j + dj[d]), c, 1);
        } else if (k < 7) {
            const std::array<int, 4> l = lines[size_t(r() % lines.size())];
            if (r() % 2) s.AddLine(at(l[0], l[1]), at(l[2], l[3]), c, 1);
            else s.AddLine(at(l[2], l[3]), at(l[0], l[1]), c, 1);
        } else if (k < 9) {
            VectorArray<V3, double> pts;
            int a = i, b = j;
            pts.Add(at(a, b), 8);
            const int m = len(r);
            for (int q = 0; q < m; ++q) {
                const int d = step(r);
                a += di[d];
                b += dj[d];
                pts.Add(at(a, b), 8);
            }
            s.AddPolyLine(pts, m >= 4 && r() % 3 == 0, c, 1);
        } else {
            s.AddArc(at(i, j), V3(i + 0.5, j + 0.8, 0.0), at(i + 1, j), c, 1);
        }
    }
}

uint64_t HashOf(const Curs& s, int joined)
{
    using objects_bench::Mix;
    uint64_t h = Mix(1469598103934665603ull, &joined, sizeof joined);
    const int n = s.curs.Count();
    h = Mix(h, &n, sizeof n);
    for (int i = 0; i < n; ++i) {
        const Cur* c = s.curs[i];
        const int segs = c ? c->segs.Count() : -1;
        h = Mix(h, &segs, sizeof segs);
        for (int j = 0; j < segs; ++j) {
            const BaseSegment<double>& g = *c->segs[j];
            const int count = g.Count(), degree = g.Degree();
            h = Mix(h, &count, sizeof count);
            h = Mix(h, &degree, sizeof degree);
            for (int k = 0; k < count; ++k) {
                const int p = g[k];
                h = Mix(h, &p, sizeof p);
                if (p >= 0 && p < s.pnts.Count()) h = Mix(h, &s.pnts.pos.m_array[p], sizeof(V3));
            }
        }
    }
    return h;
}

struct JoinHash {
    int n;
    uint32_t seed;
    int joined = 0, curves = 0;
    uint64_t hash = 0;
};

std::vector<JoinHash>& JoinHashes()
{
    static std::vector<JoinHash> j;
    return j;
}

void HashJoins()
{
    const double tol = 1e-3;
    for (int n : {40, 400, 4000})
        for (uint32_t seed : {1u, 2u, 3u}) {
            Curs s;
            JoinSet(s, n, seed * 7919u + uint32_t(n), tol);
            JoinHash j{n, seed};
            j.joined = s.Join(tol);
            const int again = s.Join(tol);
            j.curves = s.curs.Count();
            j.hash = HashOf(s, j.joined * 100000 + again);
            JoinHashes().push_back(j);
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
        // The reference's input: the floor's top face (the slabs share one outline), or the parent's
        // slopes.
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
                if (!p || normals[i].z < 0.999) continue;
                list.push_back(all[i]);
                area += m.CalculatePolygonArea(all[i]);
            }
            if (!list.empty()) TakeFaces(*c, m, {list[0]}, true);
            c->times = kCount;
            c->distance = kThickness;
            sound = sound && list.size() == size_t(kCount) &&
                    std::fabs(c->report.volume - area * kThickness) < 1e-9 * c->report.volume;
        } else {
            SObject<GObj> copy;
            double tol = 1e-10;
            c->obj->m_wrap.Obj()->CalcParentGObjCs_npol(copy, true, tol);
            DynamicArray<int> taken;
            if (copy)
                copy->m_polys.ExportOrientedPoly(taken, V3(0, 0, 1), ExtendRoofObj::kMaxSlope,
                                                 ExtendRoofObj::kMinSlope);
            for (int i = 0; i < taken.m_count; ++i) list.push_back(taken[i]);
            if (copy) TakeFaces(*c, copy->m_polys, list, false);
            c->distance = 0.1;
            // The parent's slopes as it wrote them: an outer and an inner quad per corner, each as
            // two triangles.
            sound = sound && list.size() == size_t(4 * n);
        }
        c->sound = sound;
        if (!sound) {
            std::printf("%s %d: not sound (built %d, %zu reference faces)\n  mesh %s\n  written %s\n", kind, n,
                        int(built), list.size(), c->report.Text().c_str(), out.Text().c_str());
            ok = false;
        }
    }
    BuildSmalls();
    HashJoins();
    return ok;
}

void PrintPicked(const BestTimeReporter& reporter)
{
    std::printf(
        "\nFloors (Count %d) and extended roofs through GObj::Build against Polys::ExtrudePolysUV of the same"
        " outline Count times (one slab each, on a fresh mesh) or of the same sloped faces once (ratio = ours /"
        " reference, at most 3 x)\n",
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
    std::printf("\nSmall seeded cases (mesh and written checks: faces, open welded, crossings, volume)\n");
    for (const Small& s : Smalls())
        std::printf("%-18s %6d %4d %4d %16.9f | %6d %4d %4d %16.9f %18llx\n", s.name.c_str(), s.mesh.faces,
                    s.mesh.openWelded, s.mesh.crossings, s.mesh.volume, s.written.faces, s.written.openWelded,
                    s.written.crossings, s.written.volume, static_cast<unsigned long long>(s.hash));
    std::printf("\nCurs::Join over seeded curve sets (curves, seed, joined, curves after, hash)\n");
    for (const JoinHash& j : JoinHashes())
        std::printf("join %5d seed %u %6d %6d %18llx\n", j.n, j.seed, j.joined, j.curves,
                    static_cast<unsigned long long>(j.hash));
}

}  // namespace

KALDO_OBJECTS_BENCH_GROUP(picked, &RegisterPicked, g_checks, &PrintPicked);
