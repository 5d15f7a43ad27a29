// The line roof over closed chains of 10^3 and 10^4 corners (radii jittered, "Center", 0.5 m wide,
// "Hipped" at 45 degrees) and the n-gon roof of 10^3 and 10^4 sides ("Edge") through GObj::Build
// (the roof and its write into a quad host), against CGAL's interior straight skeleton of the same
// footprints at 10^3 in the same run (the band as a polygon with a hole, the n-gon as it is).
// Every roof is checked first (closed by point index, outward, finite, the n-gon of its analytic
// volume); a hash of each roof's mesh and written faces is printed with the growth from 10^3 to
// 10^4, which should stay within 11 x.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/objects/bench/ObjectsBench.h"
#include "core/objects/host/LineRoofObj.h"
#include "core/objects/host/NGonRoofObj.h"
#include "core/tools/NetTool.h"
#include "testing/objects/ObjectBench.h"
#include "testing/objects/RoofDraw.h"
#include "testing/objects/WallDraw.h"

#ifdef KALDO_BENCH_CGAL
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_with_holes_2.h>
#include <CGAL/create_straight_skeleton_2.h>
#include <CGAL/create_straight_skeleton_from_polygon_with_holes_2.h>
#endif

namespace {

using objects_bench::BestMs;
using objects_bench::HashOf;
using V3 = Vec3<double>;

constexpr double kWidth = 0.5;
constexpr double kSlope = 0.25 * VEC_PI;

struct Case {
    std::string kind;  // "line" or "ngon"
    int n = 0;
    std::vector<V3> chain;  // the line roof's chain, or the n-gon's corners (for the reference)
    std::unique_ptr<ObjectBench> bench;
    GObj* roof = nullptr;
    MeshReport report;
    uint64_t hash = 0;
    int skeletonFaces = -1;
    bool sound = false, skeletonSound = false;  // checked: only then timed
};

std::vector<std::unique_ptr<Case>>& Cases()
{
    static std::vector<std::unique_ptr<Case>> c;
    return c;
}

std::string Name(const Case& c, const char* what) { return "roof " + c.kind + " " + std::to_string(c.n) + "/" + what; }

void Ours(benchmark::State& state, Case* c)
{
    for (auto _ : state) {
        c->roof->Dirty();
        benchmark::DoNotOptimize(c->bench->Build(*c->roof));
    }
}

#ifdef KALDO_BENCH_CGAL
using K = CGAL::Exact_predicates_inexact_constructions_kernel;

// The footprint: the n-gon's corners, or the line roof's outer eaves with its inner ones as a hole
// (its points come as the left eaves, the right eaves, then the ridge).
CGAL::Polygon_with_holes_2<K> Footprint(const Case& c)
{
    const Polys& m = c.roof->m_polys;
    CGAL::Polygon_2<K> outer, inner;
    for (int i = 0; i < c.n; ++i) {
        const V3& p = m.pnts.pos[c.kind == "line" ? c.n + i : i];
        outer.push_back(K::Point_2(p.x, p.y));
        if (c.kind == "line") inner.push_back(K::Point_2(m.pnts.pos[i].x, m.pnts.pos[i].y));
    }
    if (outer.is_clockwise_oriented()) outer.reverse_orientation();
    CGAL::Polygon_with_holes_2<K> shape(outer);
    if (c.kind == "line") {
        if (inner.is_counterclockwise_oriented()) inner.reverse_orientation();
        shape.add_hole(inner);
    }
    return shape;
}

void Skeleton(benchmark::State& state, Case* c)
{
    const CGAL::Polygon_with_holes_2<K> shape = Footprint(*c);
    for (auto _ : state) {
        auto ss = CGAL::create_interior_straight_skeleton_2(shape);
        benchmark::DoNotOptimize(ss.get());
    }
}

int SkeletonFaces(const Case& c)
{
    auto ss = CGAL::create_interior_straight_skeleton_2(Footprint(c));
    return ss ? int(ss->size_of_faces()) : -1;
}
#endif

bool CheckRoofs();
objects_bench::Checks g_checks(&CheckRoofs);

void RegisterRoofs()
{
    for (const char* kind : {"line", "ngon"})
        for (int n : {1000, 10000}) {
            auto c = std::make_unique<Case>();
            c->kind = kind;
            c->n = n;
            objects_bench::Timed(Name(*c, "ours"), g_checks, &c->sound, Ours, c.get())->Unit(benchmark::kMillisecond);
#ifdef KALDO_BENCH_CGAL
            if (n == 1000)
                objects_bench::Timed(Name(*c, "skeleton"), g_checks, &c->skeletonSound, Skeleton, c.get())
                    ->Unit(benchmark::kMillisecond);
#endif
            Cases().push_back(std::move(c));
        }
}

// Every roof built and checked, in the order of its jittered chains.
bool CheckRoofs()
{
    bool ok = true;
    std::mt19937 jitter(83);
    std::uniform_real_distribution<double> radial(-0.05, 0.05);
    for (const auto& cp : Cases()) {
        Case* c = cp.get();
        const char* kind = c->kind.c_str();
        const int n = c->n;
        c->bench = std::make_unique<ObjectBench>();
        const double radius = n / (2 * VEC_PI);
        double volume = -1;
        if (c->kind == "line") {
            for (int k = 0; k < n; ++k) {
                const double r = radius + radial(jitter), t = 2 * VEC_PI * k / n;
                c->chain.push_back(V3(r * std::cos(t), r * std::sin(t), 0));
            }
            LineRoofObj* roof = new LineRoofObj();
            c->bench->Place(roof);
            NetTool& tool = *roof->ToolP();
            tool.IniMode(1);
            DrawChain(tool, c->chain, true);
            *tool.TagValueAt(NetTool::kSide)->IntM() = 2;
            static_cast<DblCell*>(tool.TagValueAt(NetTool::kWidth)->Value())->ValueM() = kWidth;
            *roof->TagValueAt(LineRoofObj::kType)->IntM() = 1;
            static_cast<DblCell*>(roof->TagValueAt(LineRoofObj::kSideSlope)->Value())->ValueM() = kSlope;
            c->roof = roof;
        } else {
            NGonRoofObj* roof = new NGonRoofObj();
            c->bench->Place(roof);
            *roof->TagValueAt(NGonRoofObj::kSides)->IntM() = n;
            *roof->TagValueAt(NGonRoofObj::kTipEdge)->IntM() = 1;
            static_cast<DblCell*>(roof->TagValueAt(NGonRoofObj::kSideSlope)->Value())->ValueM() = kSlope;
            DrawRoofCircle(*roof, 0, radius);
            c->roof = roof;
            // Sides touching the circle: n·r²·tan(pi/n) of base, as high as the radius.
            volume = n * radius * radius * std::tan(VEC_PI / n) * radius / 3;
        }
        c->roof->DirtyRecur();
        const bool built = c->bench->Build(*c->roof);
        const MeshFaces mesh = ObjectBench::Mesh(*c->roof), written = ObjectBench::Output(*c->roof);
        c->report = CheckMesh(mesh);
        const MeshReport out = CheckMesh(written);
        c->hash = HashOf(written, HashOf(mesh, 1469598103934665603ull));
        const bool volumeOk = volume < 0 || std::fabs(c->report.volume - volume) < 1e-9 * volume;
        c->sound = built && c->report.Closed() && c->report.Outward() && c->report.finite && out.Closed() &&
                   std::fabs(out.volume - c->report.volume) < 1e-9 * c->report.volume && volumeOk;
        if (!c->sound) {
            std::printf("roof %s %d: not a closed outward roof (built %d)\n  mesh %s\n  written %s\n", kind, n,
                        int(built), c->report.Text().c_str(), out.Text().c_str());
            ok = false;
        }
#ifdef KALDO_BENCH_CGAL
        if (n == 1000) {
            c->skeletonFaces = SkeletonFaces(*c);
            c->skeletonSound = c->skeletonFaces > 0;
            if (!c->skeletonSound) {
                std::printf("roof %s %d: CGAL made no skeleton\n", kind, n);
                ok = false;
            }
        }
#endif
    }
    return ok;
}

void PrintRoofs(const BestTimeReporter& reporter)
{
    std::printf(
        "\nLine and n-gon roofs through GObj::Build against CGAL's interior straight skeleton of the same"
        " footprint (ratio = ours / skeleton)\n");
    std::printf("%-6s %-8s %12s %12s %8s %10s %10s %14s %18s\n", "roof", "corners", "ours ms", "skeleton ms", "ratio",
                "faces", "sk. faces", "volume m3", "hash");
    for (const auto& c : Cases()) {
        const double ours = BestMs(reporter, Name(*c, "ours")), ref = BestMs(reporter, Name(*c, "skeleton"));
        std::printf("%-6s %-8d %12.3f %12.3f %8.3f %10d %10d %14.6f %18llx%s\n", c->kind.c_str(), c->n, ours, ref,
                    ref > 0 ? ours / ref : -1.0, c->report.faces, c->skeletonFaces, c->report.volume,
                    static_cast<unsigned long long>(c->hash), c->sound ? "" : "  not timed");
    }
    for (const char* kind : {"line", "ngon"}) {
        double small = -1, large = -1;
        for (const auto& c : Cases())
            if (c->kind == kind) (c->n == 1000 ? small : large) = BestMs(reporter, Name(*c, "ours"));
        if (small > 0 && large > 0)
            std::printf("%s roof growth from 10^3 to 10^4: %.2f x (at most 11 x)%s\n", kind, large / small,
                        large / small > 11 ? "  EXCEEDED" : "");
    }
}

}  // namespace

KALDO_OBJECTS_BENCH_GROUP(roofObjects, &RegisterRoofs, g_checks, &PrintRoofs);
