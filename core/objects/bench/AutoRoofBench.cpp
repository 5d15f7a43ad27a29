// The automatic roof's builder (AutoRoofObj::AllocAutoRoof, as the classic tool calls it) over
// prisms 3 m high on regular polygons of 10^2 and 10^3 corners whose radii are jittered (edges of
// about 1 m, radii +-0.05 m) and on a regular one of 2,819 corners (ours alone), against CGAL's
// interior straight skeleton of the same footprint, in
// the same run; at the object's tolerance (1e-4 of the prism's diagonal, as a refresh builds) and
// at a fine one (1e-5 of that, the roof graph benchmark's). Every result is checked first: closed,
// outward and finite with its base, one closed roof, and its top at the base plus the skeleton's
// largest offset time (45 degrees; within the tolerance used, at least 1e-9 of the radius); a row
// whose check fails is not timed. The passes used and a hash of each roof are printed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/bench/ObjectsBench.h"
#include "core/objects/host/AutoRoofObj.h"
#include "core/objects/tests/RoofFamilies.h"
#include "core/objects/tests/RoofFixtures.h"
#include "testing/scene/TestGObj.h"

#ifdef KALDO_BENCH_CGAL
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_2.h>
#include <CGAL/create_straight_skeleton_2.h>
#endif

namespace {

using objects_bench::BestMs;
using objects_bench::HashOf;
using V3 = Vec3<double>;

constexpr double kHeight = 3;
constexpr double kSlope = 0.7853981633974483;

struct Case {
    int n = 0;
    bool fine = false;     // the fine tolerance
    bool regular = false;  // radii not jittered
    roof_test::Outline outline;
    std::unique_ptr<TestGObj> floor;
    double tol = 1e-10;
    bool sound = false;
    int passes = 0;
    int faces = 0;
    double top = 0;        // the roof's height above the base
    double skeleton = -1;  // the skeleton's largest offset time
    uint64_t hash = 0;
};

std::vector<std::unique_ptr<Case>>& Cases()
{
    static std::vector<std::unique_ptr<Case>> c;
    return c;
}

std::string Label(const Case& c)
{
    return (c.regular ? "regular " : "") + std::to_string(c.n) + (c.fine ? " fine" : " object");
}
std::string Name(const Case& c, const char* what) { return "auto roof " + Label(c) + "/" + what; }

void Build(AutoRoofObj& roof, const Case& c)
{
    roof.ResetGeom();
    roof.AllocAutoRoof(*c.floor, 0, kSlope, 10000, 0, c.tol, PAXIS_Z);
}

void Ours(benchmark::State& state, Case* c)
{
    AutoRoofObj roof;
    for (auto _ : state) {
        Build(roof, *c);
        benchmark::DoNotOptimize(roof.m_polys.pols.Count());
    }
}

#ifdef KALDO_BENCH_CGAL
using K = CGAL::Exact_predicates_inexact_constructions_kernel;

double LargestTime(const roof_test::Outline& o)
{
    CGAL::Polygon_2<K> poly;
    for (const auto& p : o) poly.push_back(K::Point_2(p.x, p.y));
    auto ss = CGAL::create_interior_straight_skeleton_2(poly.vertices_begin(), poly.vertices_end());
    if (!ss) return -1;
    double t = 0;
    for (auto v = ss->vertices_begin(); v != ss->vertices_end(); ++v) t = std::fmax(t, v->time());
    return t;
}

void Cgal(benchmark::State& state, Case* c)
{
    for (auto _ : state) benchmark::DoNotOptimize(LargestTime(c->outline));
}
#endif

bool CheckAutoRoof();
objects_bench::Checks g_checks(&CheckAutoRoof);

void RegisterAutoRoof()
{
    for (int n : {100, 1000})
        for (bool fine : {false, true}) {
            auto c = std::make_unique<Case>();
            c->n = n;
            c->fine = fine;
            objects_bench::Timed(Name(*c, "ours"), g_checks, &c->sound, Ours, c.get())->Unit(benchmark::kMillisecond);
#ifdef KALDO_BENCH_CGAL
            objects_bench::Timed(Name(*c, "cgal"), g_checks, &c->sound, Cgal, c.get())->Unit(benchmark::kMillisecond);
#endif
            Cases().push_back(std::move(c));
        }
    // The regular ring of 2,819 edges of about 1 m at the object's tolerance, ours alone (CGAL's
    // skeleton of a regular outline of 1,000 corners already takes seconds).
    auto c = std::make_unique<Case>();
    c->n = 2819;
    c->regular = true;
    objects_bench::Timed(Name(*c, "ours"), g_checks, &c->sound, Ours, c.get())->Unit(benchmark::kMillisecond);
    Cases().push_back(std::move(c));
}

// Builds each footprint's prism and roof once and checks it; a case not sound is not timed.
bool CheckAutoRoof()
{
    bool all = true;
    for (const auto& c : Cases()) {
        const int n = c->n;
        const double radius = n / VEC_2PI;
        for (const Vec2<double>& p :
             c->regular ? roof_test::RegularPolygon(n) : roof_test::JitteredStar(n, 0.05 / radius, 7 + uint64_t(n)))
            c->outline.push_back(p * radius);
        c->floor = std::make_unique<TestGObj>();
        roof_test::Prism(c->floor->m_polys, c->outline, kHeight);
        BBox<double, false> box;
        c->floor->m_polys.CalcBox(box);
        c->tol = GObj::BoxTolerance(box) * (c->fine ? 1e-5 : 1.0);

        AutoRoofObj roof;
        Build(roof, *c);
        const MeshFaces mesh = FacesOf(roof.m_polys);
        const MeshReport r = CheckMesh(mesh);
        V3 lo, hi;
        FacePointBox(mesh, lo, hi);
        c->passes = roof.m_built.eliminations;
        c->faces = r.faces;
        c->top = hi.z - kHeight;
        c->hash = HashOf(mesh);
        // A regular outline's largest offset time is its inradius.
        if (c->regular) c->skeleton = radius * std::cos(VEC_PI / n);
#ifdef KALDO_BENCH_CGAL
        else c->skeleton = LargestTime(c->outline);
#endif
        c->sound = r.Solid() && roof.m_built.loops == 1 && roof.m_built.closed == 1 && lo.z == kHeight;
        if (c->skeleton >= 0)
            c->sound =
                c->sound && std::fabs(c->top - c->skeleton * std::tan(kSlope)) < std::fmax(c->tol, 1e-9 * radius);
        if (!c->sound) {
            all = false;
            std::printf("auto roof %s: not sound (%d loops, %d closed, top %.12g, skeleton %.12g)\n  %s\n",
                        Label(*c).c_str(), roof.m_built.loops, roof.m_built.closed, c->top, c->skeleton,
                        r.Text().c_str());
        }
    }
    return all;
}

void PrintAutoRoof(const BestTimeReporter& reporter)
{
    std::printf(
        "\nThe automatic roof's builder over jittered regular polygons against CGAL's interior straight skeleton "
        "(ratio = ours / CGAL, at most 20 x at 10^3)\n");
    std::printf("%-12s %12s %12s %8s %8s %8s %14s %18s\n", "corners, tol", "ours ms", "cgal ms", "ratio", "passes",
                "faces", "top m", "hash");
    for (const auto& c : Cases()) {
        if (!c->sound) {
            std::printf("%-12s not timed\n", Label(*c).c_str());
            continue;
        }
        const double ours = BestMs(reporter, Name(*c, "ours")), ref = BestMs(reporter, Name(*c, "cgal"));
        const double ratio = ref > 0 ? ours / ref : -1.0;
        std::printf("%-12s %12.3f %12.3f %8.2f %8d %8d %14.9f %18llx%s\n", Label(*c).c_str(), ours, ref, ratio,
                    c->passes, c->faces, c->top, static_cast<unsigned long long>(c->hash),
                    c->n == 1000 && ratio > 20 ? "  EXCEEDED" : "");
    }
}

}  // namespace

KALDO_OBJECTS_BENCH_GROUP(auto_roof, &RegisterAutoRoof, g_checks, &PrintAutoRoof);
