// Hole bridging plus ear clipping against CGAL's constrained Delaunay triangulation (with the
// inside faces marked) on the same polygons, in the same run: wavy rings of 4 to 65536 corners,
// rings with up to 500 holes, floor plates with 10^3 and 10^4, 10 and 100 circles in a rectangle.
// Each side's triangles are checked once before timing (corners + 2 holes - 2 of them, their areas
// summing to the polygon's, unsigned and signed); a failed check is the case's error instead of a time. Prints ours / CGAL per case, then
// the boolean's table (BooleanBench.cpp).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/mesh/Triangulation.h"
#include "core/mesh/bench/MeshBench.h"
#include "core/mesh/tests/TriangulationShapes.h"
#include "testing/host/BestTimeReporter.h"

#ifdef KALDO_BENCH_CGAL
#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/version.h>

#include <list>
#endif

namespace {

using tri_shapes::MakeShape;
using tri_shapes::OurInput;
using tri_shapes::Shape;

double SignedArea(const std::vector<Vec2<double>>& l)
{
    double a = 0;
    for (size_t k = 0; k < l.size(); ++k) a += l[k].x * l[(k + 1) % l.size()].y - l[(k + 1) % l.size()].x * l[k].y;
    return 0.5 * a;
}

// The area a triangulation of the shape covers: the outer loop's less the holes'.
double ShapeArea(const Shape& s)
{
    double a = std::fabs(SignedArea(s.loops[0]));
    for (size_t h = 1; h < s.loops.size(); ++h) a -= std::fabs(SignedArea(s.loops[h]));
    return a;
}

// The fault of a triangulation given as its count and its areas summed (unsigned, and signed with
// the majority's sign), or "".
std::string TriangleFault(const Shape& s, int count, double unsignedArea, double signedArea)
{
    const int want = s.corners + 2 * (int(s.loops.size()) - 1) - 2;
    const double area = ShapeArea(s), tol = 1e-9 * area;
    char b[200] = "";
    if (count != want) std::snprintf(b, sizeof b, "%d triangles, want %d", count, want);
    else if (!(std::fabs(unsignedArea - area) <= tol) || !(std::fabs(std::fabs(signedArea) - area) <= tol))
        std::snprintf(b, sizeof b, "triangle areas %.15g (signed %.15g), polygon %.15g", unsignedArea, signedArea,
                      area);
    return b;
}

std::map<std::string, std::string>& Faults()
{
    static std::map<std::string, std::string> m;
    return m;
}

void Fail(benchmark::State& st, const std::string& name, const std::string& why)
{
    Faults()[name] = why;
    st.SkipWithError(KeptText(why));
}

double TriArea(const Vec2<double>& a, const Vec2<double>& b, const Vec2<double>& c)
{
    return 0.5 * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

// The shapes that run kBigRuns times only (their names then end in "/iterations:3").
constexpr int kBigRuns = 3;
bool Big(int corners) { return corners >= 20000; }

std::map<std::string, int>& Triangles()
{
    static std::map<std::string, int> m;
    return m;
}

// A case (n, h): the wavy ring of n corners with h holes; with n < 0, h circles of -n corners in
// a rectangle (the curve fill's circle grid).
Shape CaseShape(int n, int h) { return n < 0 ? tri_shapes::MakeCircles(h, -n) : MakeShape(n, h); }

std::string CaseName(int n, int h, const char* kind)
{
    char buf[64];
    if (n < 0) std::snprintf(buf, sizeof buf, "circles=%d,c=%d/%s", h, -n, kind);
    else std::snprintf(buf, sizeof buf, "n=%d,h=%d/%s", n, h, kind);
    return buf;
}

void RegisterOurs(int n, int h)
{
    const std::string name = CaseName(n, h, "ours");
    auto* b = benchmark::RegisterBenchmark(name.c_str(), [n, h, name](benchmark::State& st) {
        const Shape s = CaseShape(n, h);
        OurInput in(s);
        DynamicArray<int> chain;
        VectorArray<Vec2<double>, double> pts;
        DynamicArray<Vec3<int>> tris;
        int count = in.Run(chain, pts, tris);
        double area = 0, signedArea = 0;
        for (int k = 0; k < std::max(count, 0); ++k) {
            const Vec3<int>& t = tris.m_array[k];
            auto at = [&in](int i) { return Vec2<double>(in.pnts.m_array[i].x, in.pnts.m_array[i].y); };
            const double a = TriArea(at(t.x), at(t.y), at(t.z));  // triangles as point indices
            area += std::fabs(a);
            signedArea += a;
        }
        const std::string why =
            count < 0 ? std::string("corners left over") : TriangleFault(s, count, area, signedArea);
        if (!why.empty()) return Fail(st, name, why);
        for (auto _ : st) {
            count = in.Run(chain, pts, tris);
            benchmark::DoNotOptimize(tris.m_array);
        }
        Triangles()[name] = count;
    });
    b->Unit(benchmark::kMicrosecond);
    if (Big(CaseShape(n, h).corners)) b->Iterations(kBigRuns);
}

// Hole bridging alone on a wall face: n openings of 0.7 x 0.9 on a 1.5 grid, about three times
// as many rows as columns, in a rectangle; most openings join an opening next to them.
void BM_BridgeWall(benchmark::State& st)
{
    const Shape s = tri_shapes::MakeWall(int(st.range(0)));
    OurInput in(s);
    DynamicArray<int> chain;
    int unbridged = 0;
    for (auto _ : st) {
        chain.m_count = 0;
        unbridged = AddPolHolesTemplate(chain, *in.outer, in.holes, 1e-6);
        benchmark::DoNotOptimize(chain.m_array);
    }
    st.counters["unbridged"] = unbridged;
    st.counters["chain"] = chain.m_count;
}
BENCHMARK(BM_BridgeWall)->Arg(100)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

#ifdef KALDO_BENCH_CGAL
using K = CGAL::Exact_predicates_inexact_constructions_kernel;
struct FaceInfo {
    int nesting = -1;
    bool InDomain() const { return nesting % 2 == 1; }
};
using Vb = CGAL::Triangulation_vertex_base_2<K>;
using Fbi = CGAL::Triangulation_face_base_with_info_2<FaceInfo, K>;
using Fb = CGAL::Constrained_triangulation_face_base_2<K, Fbi>;
using Tds = CGAL::Triangulation_data_structure_2<Vb, Fb>;
using CDT = CGAL::Constrained_Delaunay_triangulation_2<K, Tds, CGAL::Exact_predicates_tag>;

// Nesting levels by flooding across unconstrained edges (the usual domain marking).
void MarkDomains(CDT& cdt)
{
    for (CDT::Face_handle f : cdt.all_face_handles()) f->info().nesting = -1;
    std::list<CDT::Edge> border;
    auto flood = [&](CDT::Face_handle start, int index) {
        std::list<CDT::Face_handle> queue{start};
        while (!queue.empty()) {
            CDT::Face_handle f = queue.front();
            queue.pop_front();
            if (f->info().nesting != -1) continue;
            f->info().nesting = index;
            for (int i = 0; i < 3; ++i) {
                CDT::Edge e(f, i);
                CDT::Face_handle g = f->neighbor(i);
                if (g->info().nesting == -1) {
                    if (cdt.is_constrained(e)) border.push_back(e);
                    else queue.push_back(g);
                }
            }
        }
    };
    flood(cdt.infinite_face(), 0);
    while (!border.empty()) {
        CDT::Edge e = border.front();
        border.pop_front();
        CDT::Face_handle g = e.first->neighbor(e.second);
        if (g->info().nesting == -1) flood(g, e.first->info().nesting + 1);
    }
}

void RegisterCgal(int n, int h)
{
    const std::string name = CaseName(n, h, "cgal");
    auto* b = benchmark::RegisterBenchmark(name.c_str(), [n, h, name](benchmark::State& st) {
        const Shape s = CaseShape(n, h);
        std::vector<std::vector<K::Point_2>> loops;
        for (const auto& l : s.loops) {
            loops.emplace_back();
            for (const Vec2<double>& p : l) loops.back().emplace_back(p.x, p.y);
        }
        int count = 0;
        {
            CDT cdt;
            for (const auto& l : loops) cdt.insert_constraint(l.begin(), l.end(), true);
            MarkDomains(cdt);
            double area = 0, signedArea = 0;
            for (CDT::Face_handle f : cdt.finite_face_handles()) {
                if (!f->info().InDomain()) continue;
                ++count;
                auto at = [&f](int i) { return Vec2<double>(f->vertex(i)->point().x(), f->vertex(i)->point().y()); };
                const double a = TriArea(at(0), at(1), at(2));
                area += std::fabs(a);
                signedArea += a;
            }
            const std::string why = TriangleFault(s, count, area, signedArea);
            if (!why.empty()) return Fail(st, name, why);
        }
        for (auto _ : st) {
            CDT cdt;
            for (const auto& l : loops) cdt.insert_constraint(l.begin(), l.end(), true);
            MarkDomains(cdt);
            count = 0;
            for (CDT::Face_handle f : cdt.finite_face_handles()) count += f->info().InDomain();
            benchmark::DoNotOptimize(count);
        }
        Triangles()[name] = count;
    });
    b->Unit(benchmark::kMicrosecond);
    if (Big(CaseShape(n, h).corners)) b->Iterations(kBigRuns);
}
#endif

}  // namespace

int main(int argc, char** argv)
{
    // Then the 65536-corner ring, the floor plates with 10^3 and 10^4 holes and the circle grids.
    const int cases[][2] = {{4, 0},     {16, 0},    {64, 0},     {256, 0},  {16, 1},   {32, 2},
                            {64, 4},    {128, 8},   {256, 4},    {256, 8},  {4096, 0}, {4096, 500},
                            {65536, 0}, {64, 1000}, {64, 10000}, {-16, 10}, {-16, 100}};
    for (const auto& c : cases) {
        RegisterOurs(c[0], c[1]);
#ifdef KALDO_BENCH_CGAL
        RegisterCgal(c[0], c[1]);
#endif
    }
    BestTimeReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) return 1;

    std::printf("\nHole bridging + ear clipping against CGAL (time per polygon; ratio = ours / reference)\n");
    std::printf("%-20s %8s %12s %12s %8s %10s %10s\n", "case", "corners", "ours us", "cgal us", "ratio", "ours tris",
                "cgal tris");
    for (const auto& c : cases) {
        const std::string ours = CaseName(c[0], c[1], "ours"), cgal = CaseName(c[0], c[1], "cgal");
        const std::string base(ours, 0, ours.rfind('/'));
        // Time (us) and triangles of one side, "failed" or "-" where it has none.
        auto cells = [&reporter](const std::string& name, char(&time)[16], char(&tris)[16]) {
            auto it = reporter.best.find(name);
            if (it == reporter.best.end()) it = reporter.best.find(name + "/iterations:" + std::to_string(kBigRuns));
            if (it == reporter.best.end()) {
                std::snprintf(time, sizeof time, "%s", Faults().count(name) ? "failed" : "-");
                std::snprintf(tris, sizeof tris, "-");
                return -1.0;
            }
            std::snprintf(time, sizeof time, "%.2f", it->second / 1e3);
            std::snprintf(tris, sizeof tris, "%d", Triangles()[name]);
            return it->second / 1e3;
        };
        char ot[16], otris[16], rt[16], rtris[16], ratio[16] = "-";
        const double o = cells(ours, ot, otris), r = cells(cgal, rt, rtris);
        if (o > 0 && r > 0) std::snprintf(ratio, sizeof ratio, "%.3f", o / r);
        std::printf("%-20s %8d %12s %12s %8s %10s %10s\n", base.c_str(), CaseShape(c[0], c[1]).corners, ot, rt, ratio,
                    otris, rtris);
    }
    for (const auto& [name, why] : Faults()) std::printf("failed %s: %s\n", name.c_str(), why.c_str());
#ifdef KALDO_BENCH_CGAL
    std::printf("reference: CGAL %s, Constrained_Delaunay_triangulation_2 (Epick) with the inside faces marked\n",
                CGAL_VERSION_STR);
#else
    std::printf("reference: CGAL not found at configure time\n");
#endif
    PrintBooleanSummary();
    return 0;
}
