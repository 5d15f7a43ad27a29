// Line clones of 10^3 and 10^4 scene copies of a 10 x 10 grid of quads (100 polygons, 121 points)
// along an open rail (pivot spacing), built and written as reference batches (ResetGeom, Refresh,
// AllocClone, the move to world, Write), against a loop that writes the same moved points and
// polygons through the same elements (DrawPnt, DrawElem, one WriteOldPntMaps), in the same run.
// Array clones of 10 x 10 x 10 and 20 x 20 x 25 copies of the same grid (pivot spacing, steps 3,
// 2 and 1 m) are built and written the same way against the loop writing the same grid of moved
// copies. Surface clones of 10^3 and 10^4 copies on a picked degree-1 patch of 71 x 71 spans
// (10082 triangles, frozen once) are built and written against a loop that draws the same
// triangles and points from the same draw source and writes the copies standing there. Both
// outputs are compared point by point (1e-9) and polygon by polygon before timing,
// and their hash is printed; the summary gives the ratio to the loop and the growth from the
// smaller case to the larger.
#include "core/library/host/bench/CloneBench.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/curves/SurfPick.h"
#include "core/edit/ArrayTool.h"
#include "core/edit/RandDraw.h"
#include "core/edit/ToolTags.h"
#include "core/library/host/ArrayCloneObj.h"
#include "core/library/host/LineCloneObj.h"
#include "core/library/host/SurfaceCloneObj.h"
#include "core/mesh/surfaces/NSurf.h"
#include "core/objects/PipeObjOpt.h"
#include "core/scene/Ucs.h"
#include "core/tools/NetTool.h"
#include "core/tools/SurfTool.h"
#include "testing/host/BestTimeReporter.h"
#include "testing/library/CloneFixtures.h"
#include "testing/objects/ObjectBench.h"
#include "testing/objects/WallDraw.h"
#include "testing/scene/TestGObj.h"

namespace {

using V3 = Vec3<double>;
constexpr int kGrid = 10;

struct CloneCase {
    int n = 0;
    double length = 0;
    int counts[3] = {0, 0, 0};  // an array's copies along X, Y, Z (a line's n along X)
    std::unique_ptr<CloneElements> elems;
    std::unique_ptr<CloneObj> obj;
    uint64_t hash = 0;
};

// The array's steps along its X, Y and Z.
constexpr double kArrayStep[3] = {3.0, 2.0, 1.0};

struct CloneFixture {
    ObjectBench bench{ToolBranch::LightWave};
    std::vector<std::unique_ptr<CloneCase>> cases;
};

CloneFixture& TheCloneFixture()
{
    static CloneFixture* f = new CloneFixture();
    return *f;
}

// The grid of quads on y = 0 over [0, 2] x [0, 1], with a bump so no two points coincide in height.
void SetGridInput(CloneElements& e)
{
    e.ResetIn();
    for (int j = 0; j <= kGrid; ++j)
        for (int i = 0; i <= kGrid; ++i) e.inPnts.Add(V3(0.2 * i, 0.01 * ((i * 7 + j * 3) % 5), 0.1 * j), 121);
    for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i) {
            const int a = j * (kGrid + 1) + i;
            const int q[4] = {a, a + kGrid + 1, a + kGrid + 2, a + 1};
            e.elemPnts.AddRowOf(q, 4);
        }
}

void Clear(CloneElements& e)
{
    e.drawnPnts.clear();
    e.drawnElems.clear();
    e.oldPntMaps.clear();
}

void BuildAndWrite(CloneCase& c)
{
    CloneObj& obj = *c.obj;
    obj.DirtyRecur();
    obj.ResetGeom();
    obj.Refresh();
    obj.AllocClone(nullptr, 1e-9);
    CSys<double> cs;
    if (obj.CalcObjCSys(cs)) obj.m_refs.TransfCStoWORLD(cs);
    obj.Write();
}

// The same copies written by hand: each grid point moved so the grid's pivot (the middle of its
// x and z extents, its lowest y) lands on the copy's place along the world's X.
void Reference(CloneCase& c)
{
    CloneElements& e = *c.elems;
    const VectorArray<V3, double>& in = e.inPnts;
    V3 lo = in.m_array[0], hi = in.m_array[0];
    for (int k = 0; k < in.m_count; ++k) {
        const V3& p = in.m_array[k];
        lo = V3(std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z));
        hi = V3(std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z));
    }
    const V3 pivot((lo.x + hi.x) / 2, lo.y, (lo.z + hi.z) / 2);
    const double step = c.counts[1] > 0 ? 0.0 : c.length / (c.n - 1);
    const int rows = e.elemPnts.Rows();
    DynamicArray<Elements::HostPnt> pnts, all;
    DynamicArray<Elements::HostPol> pols;
    pnts.ReAlloc(in.m_count);
    all.ReAllocMem(in.m_count * c.n);
    pols.ReAllocMem(rows * c.n);
    DynamicArray<Elements::HostPnt> chain;
    for (int i = 0; i < c.n; ++i) {
        // An array's copy i: X outermost, then Y (the world's z), then Z (the world's y).
        V3 at(i * step, 0, 0);
        if (c.counts[1] > 0) {
            const int k = i % c.counts[2], j = (i / c.counts[2]) % c.counts[1], x = i / (c.counts[2] * c.counts[1]);
            at = V3(x * kArrayStep[0], k * kArrayStep[2], j * kArrayStep[1]);
        }
        const V3 shift = at - pivot;
        for (int k = 0; k < in.m_count; ++k) {
            pnts.m_array[k] = e.DrawPnt(in.m_array[k] + shift);
            all.Add(pnts.m_array[k], in.m_count);
        }
        for (int r = 0; r < rows; ++r) {
            const int* row = e.elemPnts.Row(r);
            chain.ReAlloc(e.elemPnts.Count(r));
            for (int k = 0; k < chain.m_count; ++k) chain.m_array[k] = pnts.m_array[row[k]];
            pols.Add(e.DrawElem(r, chain), rows);
        }
    }
    e.WriteOldPntMaps(all, pols);
}

uint64_t Mix(uint64_t h, const void* p, size_t n)
{
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
}

// The written copies, their points rounded to 1e-9 so both writers hash alike.
uint64_t HashOf(const CloneElements& e)
{
    uint64_t h = 1469598103934665603ull;
    for (const V3& p : e.drawnPnts)
        for (double v : {p.x, p.y, p.z}) {
            const long long q = std::llround(v * 1e9);
            h = Mix(h, &q, sizeof q);
        }
    for (const CloneElements::Drawn& d : e.drawnElems) {
        h = Mix(h, &d.source, sizeof d.source);
        for (int i : d.pnts) h = Mix(h, &i, sizeof i);
    }
    return h;
}

bool SameOutput(const CloneElements& a, const std::vector<V3>& pnts, const std::vector<CloneElements::Drawn>& elems)
{
    if (a.drawnPnts.size() != pnts.size() || a.drawnElems.size() != elems.size()) return false;
    for (size_t k = 0; k < pnts.size(); ++k)
        if ((a.drawnPnts[k] - pnts[k]).Length() > 1e-9) return false;
    for (size_t k = 0; k < elems.size(); ++k)
        if (a.drawnElems[k].source != elems[k].source || a.drawnElems[k].pnts != elems[k].pnts) return false;
    return a.oldPntMaps.size() == 1;
}

void Ours(benchmark::State& state, CloneCase* c)
{
    for (auto _ : state) {
        Clear(*c->elems);
        BuildAndWrite(*c);
        benchmark::DoNotOptimize(c->elems->drawnPnts.size());
    }
}

void Loop(benchmark::State& state, CloneCase* c)
{
    for (auto _ : state) {
        Clear(*c->elems);
        Reference(*c);
        benchmark::DoNotOptimize(c->elems->drawnPnts.size());
    }
}

// ---- surface clones ----

constexpr int kSpans = 71;
constexpr double kPatch = 100.0;

// The bench's own draw source, restarted before every build and every loop.
unsigned long long s_draw = 1;
RandDraw BenchDraw()
{
    s_draw = (s_draw * 48271ull) % 2147483647ull;
    return RandDraw{(long long)s_draw, 2147483646};
}

struct SurfCase {
    int n = 0;
    std::unique_ptr<CloneElements> elems;
    TestGObj target;
    std::unique_ptr<SurfaceCloneObj> obj;
    uint64_t hash = 0;
};

std::vector<std::unique_ptr<SurfCase>>& SurfCases()
{
    static auto* cases = new std::vector<std::unique_ptr<SurfCase>>();
    return *cases;
}

// A degree-1 NURBS net of kSpans x kSpans spans over [0, kPatch]^2 on z = 0.
void AddNet(Polys& polys)
{
    const int m = kSpans + 1;
    NSurf* b = new NSurf(polys.pnts);
    NurbsSurface<double>& s = *b->surface;
    s.Pw.Alloc(m, m);
    s.pntIdx.Alloc(m, m);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j) {
            const V3 p(kPatch * j / kSpans, kPatch * i / kSpans, 0);
            s.Pw.rows[i][j] = Vec4<double>(p.x, p.y, p.z, 1);
            s.pntIdx.rows[i][j] = polys.pnts.AddPoint(p, m * m);
        }
    s.knotU.AllocDefKnot(1, KNOT_CLAMPED, m);
    s.knotV.AllocDefKnot(1, KNOT_CLAMPED, m);
    s.AllocEdgSeg();
    s.RefreshBox();
    polys.surfs.Move(b, 1);
}

void BuildSurf(SurfCase& c)
{
    SurfaceCloneObj& obj = *c.obj;
    s_draw = 1;
    const RandDrawSource prev = SetRandDrawSource(&BenchDraw);
    obj.Dirty();
    obj.ResetGeom();
    obj.Refresh();
    obj.AllocClone(&c.target, 1e-9);
    CSys<double> cs;
    if (obj.CalcObjCSys(cs)) obj.m_refs.TransfCStoWORLD(cs);
    obj.Write();
    SetRandDrawSource(prev);
}

// The same copies by hand: the same draws over the object's triangles, each grid point put on the
// drawn point in the triangle's frame, the grid's pivot at the frame's origin, then moved from the
// object's system to the world.
void SurfReference(SurfCase& c)
{
    CloneElements& e = *c.elems;
    const VectorArray<V3, double>& in = e.inPnts;
    V3 lo = in.m_array[0], hi = in.m_array[0];
    for (int k = 0; k < in.m_count; ++k) {
        const V3& p = in.m_array[k];
        lo = V3(std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z));
        hi = V3(std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z));
    }
    // The source system takes the world's X, Z, Y as its X, Y, Z.
    const V3 pivot((lo.x + hi.x) / 2, (lo.z + hi.z) / 2, lo.y);
    SurfaceCloneObj& obj = *c.obj;
    s_draw = 1;
    const RandDrawSource prev = SetRandDrawSource(&BenchDraw);
    const int rows = e.elemPnts.Rows();
    DynamicArray<Elements::HostPnt> pnts, all, chain;
    DynamicArray<Elements::HostPol> pols;
    pnts.ReAlloc(in.m_count);
    all.ReAllocMem(in.m_count * c.n);
    pols.ReAllocMem(rows * c.n);
    const V3* tp = obj.m_cachePnts.pos.m_array;
    // The copies are laid in the object's system: the parent's.
    CSys<double> o;
    obj.CalcObjCSys(o);
    for (int i = 0; i < c.n; ++i) {
        const int t = BRand<double>::RandTriIndex(obj.m_cumAreas);
        Vec3<int>& tri = obj.m_tris.m_array[t];
        V3 at;
        BRand<double>::RandTrianglePnt(at, tp, tri);
        CSys<double> f;
        f.AllocPol(tp[tri.x], tp[tri.y], tp[tri.z]);
        for (int k = 0; k < in.m_count; ++k) {
            const V3& p = in.m_array[k];
            const V3 l(p.x - pivot.x, p.z - pivot.y, p.y - pivot.z);
            V3 w;
            o.CalcPntCsToWorld(w, at + f.I * l.x + f.J * l.y + f.K * l.z);
            pnts.m_array[k] = e.DrawPnt(w);
            all.Add(pnts.m_array[k], in.m_count);
        }
        for (int r = 0; r < rows; ++r) {
            const int* row = e.elemPnts.Row(r);
            chain.ReAlloc(e.elemPnts.Count(r));
            for (int k = 0; k < chain.m_count; ++k) chain.m_array[k] = pnts.m_array[row[k]];
            pols.Add(e.DrawElem(r, chain), rows);
        }
    }
    e.WriteOldPntMaps(all, pols);
    SetRandDrawSource(prev);
}

void SurfOurs(benchmark::State& state, SurfCase* c)
{
    for (auto _ : state) {
        Clear(*c->elems);
        BuildSurf(*c);
        benchmark::DoNotOptimize(c->elems->drawnPnts.size());
    }
}

void SurfLoop(benchmark::State& state, SurfCase* c)
{
    for (auto _ : state) {
        Clear(*c->elems);
        SurfReference(*c);
        benchmark::DoNotOptimize(c->elems->drawnPnts.size());
    }
}

bool RegisterSurfBenchmarks()
{
    bool ok = true;
    for (int n : {1000, 10000}) {
        auto c = std::make_unique<SurfCase>();
        c->n = n;
        c->elems = std::make_unique<CloneElements>();
        SetGridInput(*c->elems);
        AddNet(c->target.m_polys);
        c->obj = std::make_unique<SurfaceCloneObj>(*c->elems, nullptr);
        SurfaceCloneObj& obj = *c->obj;
        obj.DefaultTags();
        obj.IniObj();
        *obj.SrcP()->TagValueAt(CloneSrcOpt::kAxis)->IntM() = 1;
        *obj.DataP()->TagValueAt(SurfaceCloneOpt::kCount)->IntM() = n;
        SurfTool& tool = *obj.ToolP();
        tool.AppendZone(new SurfZone(tool, SurfPick<double>(0), *tool.TagValueAt(SurfTool::kHndValType)));
        obj.DirtyRecur();
        c->elems->drawnPnts.reserve(size_t(121) * n);
        c->elems->drawnElems.reserve(size_t(100) * n);
        BuildSurf(*c);
        const std::vector<V3> pnts = c->elems->drawnPnts;
        const std::vector<CloneElements::Drawn> elems = c->elems->drawnElems;
        c->hash = HashOf(*c->elems);
        Clear(*c->elems);
        SurfReference(*c);
        const uint64_t ref = HashOf(*c->elems);
        const bool same = SameOutput(*c->elems, pnts, elems) && pnts.size() == size_t(121) * n;
        const std::string name = "clone surface " + std::to_string(n);
        std::printf("%s: %d triangles, %zu points, %zu polygons, hash %016llx, loop %016llx%s\n", name.c_str(),
                    obj.m_tris.m_count, pnts.size(), elems.size(), (unsigned long long)c->hash, (unsigned long long)ref,
                    same ? "" : " not timed");
        if (!same) {
            ok = false;
            continue;
        }
        benchmark::RegisterBenchmark((name + "/ours").c_str(), SurfOurs, c.get())->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "/loop").c_str(), SurfLoop, c.get())->Unit(benchmark::kMillisecond);
        SurfCases().push_back(std::move(c));
    }
    return ok;
}

}  // namespace

std::string CaseName(const CloneCase& c)
{
    if (c.counts[1] == 0) return "clone " + std::to_string(c.n);
    return "clone array " + std::to_string(c.counts[0]) + "x" + std::to_string(c.counts[1]) + "x" +
           std::to_string(c.counts[2]);
}

bool RegisterCloneBenchmarks()
{
    CloneFixture& f = TheCloneFixture();
    bool ok = true;
    CSys<double> ground = CSys<double>::World();
    ground.J = V3(0, 0, 1);
    ground.K = V3(0, 1, 0);
    const int arrays[2][3] = {{10, 10, 10}, {20, 20, 25}};
    for (int which = 0; which < 4; ++which) {
        const bool array = which >= 2;
        const int n = array ? arrays[which - 2][0] * arrays[which - 2][1] * arrays[which - 2][2] : which ? 10000 : 1000;
        auto c = std::make_unique<CloneCase>();
        c->n = n;
        c->length = 3.0 * n;
        c->elems = std::make_unique<CloneElements>();
        SetGridInput(*c->elems);
        if (array) {
            for (int a = 0; a < 3; ++a) c->counts[a] = arrays[which - 2][a];
            ArrayCloneObj* obj = new ArrayCloneObj(*c->elems, nullptr);
            c->obj.reset(obj);
            obj->DefaultTags();
            obj->IniObj();
            *obj->SrcP()->TagValueAt(CloneSrcOpt::kAxis)->IntM() = 1;
            const int counts[3] = {ArrayCloneOpt::kCountX, ArrayCloneOpt::kCountY, ArrayCloneOpt::kCountZ};
            const int sizes[3] = {ArrayTool::kSizeX, ArrayTool::kSizeY, ArrayTool::kSizeZ};
            ArrayTool& tool = *obj->ToolP();
            for (int a = 0; a < 3; ++a) {
                *obj->DataP()->TagValueAt(counts[a])->IntM() = c->counts[a];
                SetTagDblAt(tool, sizes[a], kArrayStep[a] * (c->counts[a] - 1), false);
            }
            Ucs& u = *tool.WorkUcsM();
            u.m_csys = ground;
            u.m_defined = true;
            *tool.TagValueAt(CsTool::kPhase)->IntM() = 1;
            tool.Refresh();
        } else {
            LineCloneObj* obj = new LineCloneObj(*c->elems, nullptr);
            c->obj.reset(obj);
            obj->DefaultTags();
            obj->IniObj();
            *obj->SrcP()->TagValueAt(CloneSrcOpt::kAxis)->IntM() = 1;
            *obj->RailP()->TagValueAt(CloneRailOpt::kCount)->IntM() = n;
            if (!DrawChain(*obj->ToolP(), {V3(0, 0, 0), V3(c->length, 0, 0)}, false, 0.0, &ground)) return false;
        }
        c->elems->drawnPnts.reserve(size_t(121) * n);
        c->elems->drawnElems.reserve(size_t(100) * n);
        BuildAndWrite(*c);
        const std::vector<V3> pnts = c->elems->drawnPnts;
        const std::vector<CloneElements::Drawn> elems = c->elems->drawnElems;
        c->hash = HashOf(*c->elems);
        Clear(*c->elems);
        Reference(*c);
        const uint64_t ref = HashOf(*c->elems);
        const bool same = SameOutput(*c->elems, pnts, elems) && pnts.size() == size_t(121) * n;
        const std::string name = CaseName(*c);
        std::printf("%s (%d copies): %zu points, %zu polygons, hash %016llx, loop %016llx%s\n", name.c_str(), n,
                    pnts.size(), elems.size(), (unsigned long long)c->hash, (unsigned long long)ref,
                    same ? "" : " not timed");
        if (!same) {
            ok = false;
            continue;
        }
        benchmark::RegisterBenchmark((name + "/ours").c_str(), Ours, c.get())->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "/loop").c_str(), Loop, c.get())->Unit(benchmark::kMillisecond);
        f.cases.push_back(std::move(c));
    }
    return RegisterSurfBenchmarks() && ok;
}

void PrintCloneBenchmarks(const BestTimeReporter& reporter)
{
    auto ms = [&](const std::string& name) {
        auto it = reporter.best.find(name);
        return it == reporter.best.end() ? -1.0 : it->second * 1e-6;
    };
    std::printf("\nLine clone written as batches against the loop writing the same copies (ratio = ours / loop)\n");
    for (int n : {1000, 10000}) {
        const std::string k = "clone " + std::to_string(n);
        std::printf("%6d copies: ours %8.3f ms, loop %8.3f ms, ratio %.2f\n", n, ms(k + "/ours"), ms(k + "/loop"),
                    ms(k + "/ours") / ms(k + "/loop"));
    }
    std::printf("growth 10^3 -> 10^4 copies: %.2fx\n", ms("clone 10000/ours") / ms("clone 1000/ours"));
    std::printf("\nArray clone written as batches against the loop writing the same copies (ratio = ours / loop)\n");
    for (const char* k : {"clone array 10x10x10", "clone array 20x20x25"}) {
        const std::string n = k;
        std::printf("%s: ours %8.3f ms, loop %8.3f ms, ratio %.2f\n", k, ms(n + "/ours"), ms(n + "/loop"),
                    ms(n + "/ours") / ms(n + "/loop"));
    }
    std::printf("growth 10^3 -> 10^4 copies: %.2fx\n",
                ms("clone array 20x20x25/ours") / ms("clone array 10x10x10/ours"));
    std::printf("\nSurface clone written as batches against the loop writing the same copies (ratio = ours / loop)\n");
    for (int n : {1000, 10000}) {
        const std::string k = "clone surface " + std::to_string(n);
        std::printf("%6d copies: ours %8.3f ms, loop %8.3f ms, ratio %.2f\n", n, ms(k + "/ours"), ms(k + "/loop"),
                    ms(k + "/ours") / ms(k + "/loop"));
    }
    std::printf("growth 10^3 -> 10^4 copies: %.2fx\n", ms("clone surface 10000/ours") / ms("clone surface 1000/ours"));
}
