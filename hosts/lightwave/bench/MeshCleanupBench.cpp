// The make convex command in an lwhost run over 10^3 and 10^4 selected L faces, against
// Polys::_ConvertPolygonUV called directly on the same faces read; and the hole merging of a ring
// of quads around a hole of 100 and 1000 rim points (every tenth rim point doubled within the
// merge distance), against a plain all-pairs weld and stick. Every result is checked first: the
// command's faces convex with the L's area, the direct pieces with it too; the merge's new points,
// weld groups and outline length against the plain form's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/foundation/Language.h"
#include "core/mesh/Polys.h"
#include "core/mesh/geometry_common.h"
#include "core/options/Options.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/legacy/elementsApi.h"
#include "hosts/lightwave/classic/legacy/mergehole.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/TestSysIO.h"

// Times two mesh clean-up routines on generated geometry, each beside a reference that gets the
// same input. A Session starts the module and owns the current host, the Build functions fill that
// host, and an untimed run is checked before the timing loop, except for the plain weld, which is
// itself the yardstick. A mismatch sets g_checkFailed and skips that benchmark; the summary turns
// the flag into its return value. Code that changes the mesh gets a new host or a fresh copy in
// each iteration, made while the clock is paused.
int Activate_q_MakeConvex(int version, LwGlobalFunc global, void* local, void* serverData);

namespace {
bool g_checkFailed = false;
using V3 = Vec3<double>;

// home is declared first, so it exists before the constructor body calls Startup and goes away
// after the destructor has called Shutdown. The host is destroyed before Shutdown, so it does not
// outlive the running module.
struct Session {
    Session()
    {
        SetGlobalFunc(nullptr);
        value = Startup();
        NewHost();
    }
    void NewHost()
    {
        // Destroys the old host before the new one is built. A plain assignment would have both
        // alive at once, with the old destructor running after the new constructor.
        host.reset();
        host = std::make_unique<LwHost>();
        host->MakeCurrent();
        host->layerListScripted = true;
        host->layerListText.assign(1, '1');  // not a literal: g++ 12 -O3 misreads that copy (-Wrestrict)
    }
    ~Session()
    {
        host.reset();
        Shutdown(value);
        SetGlobalFunc(nullptr);
    }
    TempHome home;
    void* value = nullptr;
    std::unique_ptr<LwHost> host;
};

// ---- make convex ----

// n selected L faces of area 3 in rows of 100, in the plane z 0.
void BuildLs(LwHost& host, int n)
{
    LwMeshBuilder b(host.polygons);
    b.WithSurface("Stone");
    for (int k = 0; k < n; ++k) {
        // k / 100 is an integer division and gives the row: k = 250 lands at x 150, y 6. The pitch
        // of 3 leaves a gap of 1 between Ls that are 2 wide, so neighbours share no points or
        // edges.
        const double x = 3.0 * (k % 100), y = 3.0 * (k / 100);
        b.SelectPolygon(b.PolygonAt(
            kLwTypeFACE,
            {{x, y, 0}, {x + 2, y, 0}, {x + 2, y + 1, 0}, {x + 1, y + 1, 0}, {x + 1, y + 2, 0}, {x, y + 2, 0}}));
    }
}

// Shoelace sum, positive for a counter-clockwise outline and 0 for an empty one. The L at the
// origin sums to 2 + 1 + 1 + 2 = 6, halved to 3.
double SignedArea(const std::vector<V3>& c)
{
    double a = 0;
    for (std::size_t k = 0; k < c.size(); ++k) a += c[k].x * c[(k + 1) % c.size()].y - c[(k + 1) % c.size()].x * c[k].y;
    return a / 2;
}

// Takes the pieces of all Ls together. An L has one reflex corner and so needs at least two convex
// pieces, hence the 2 * ls; the total area must be 3 per L, with a tolerance that grows with their
// number.
bool ConvexPieces(const std::vector<std::vector<V3>>& pieces, int ls)
{
    double area = 0;
    for (const std::vector<V3>& c : pieces) {
        for (std::size_t k = 0; k < c.size(); ++k) {
            const V3 a = c[k], b = c[(k + 1) % c.size()], d = c[(k + 2) % c.size()];
            // Cross product of two successive edges: below zero is a clockwise turn. An
            // unconverted L fails at its inner corner, where the value is -1. Collinear points
            // give 0 and pass, and the small margin absorbs rounding.
            if ((b.x - a.x) * (d.y - b.y) - (b.y - a.y) * (d.x - b.x) < -1e-12) return false;
        }
        area += SignedArea(c);
    }
    return int(pieces.size()) >= 2 * ls && std::fabs(area - 3.0 * ls) < 1e-9 * ls;
}

bool CommandResult(const LwHost& host, int ls)
{
    std::vector<std::vector<V3>> pieces;
    for (const LwCorePolygon* p : host.polygons.Live()) {
        // Polygons of other types are left out, so they can neither fail the convexity test nor
        // add to the area.
        if (p->type != kLwTypeFACE) continue;
        std::vector<V3> c;
        for (LwPntID id : p->ids) {
            const auto* pt = static_cast<const LwCorePoint*>(id);
            c.emplace_back(pt->xyz[0], pt->xyz[1], pt->xyz[2]);
        }
        pieces.push_back(c);
    }
    return ConvexPieces(pieces, ls);
}

bool RunMakeConvex(LwHost& host)
{
    LwToolRun run(host);
    return run.Command(&Activate_q_MakeConvex) == 0;
}

void MakeConvexCommand(benchmark::State& state)
{
    const int ls = int(state.range(0));
    Session s;
    BuildLs(*s.host, ls);
    // A trial run on the first host proves the result before anything is timed; the answers of the
    // timed runs are not looked at.
    if (!RunMakeConvex(*s.host) || !CommandResult(*s.host, ls)) {
        g_checkFailed = true;
        state.SkipWithError("the command's faces are not convex pieces of the Ls");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // The command replaces the faces it converts, so each iteration needs the Ls built anew.
        // Destroying the previous host also falls into this pause.
        s.NewHost();
        BuildLs(*s.host, ls);
        state.ResumeTiming();
        RunMakeConvex(*s.host);
    }
    state.SetItemsProcessed(state.iterations() * ls);
}

void MakeConvexDirect(benchmark::State& state)
{
    const int ls = int(state.range(0));
    Session s;
    BuildLs(*s.host, ls);
    LwElements elements;
    LwMeshEditOp* op = s.host->BeginEdit();
    elements.AddLwMesh(LwElements::kReadSelected, kLwTypeFACE, kLwLayerPrimary, op);
    GObj gobj(elements);
    gobj.m_polys.AddFromElem(true, true, false, false);
    // The polygons as read stay unchanged: the check and each timed iteration convert a copy of
    // their own.
    const Polys& read = gobj.m_polys;
    auto convert = [](Polys& work) {
        work.polTopo.AllocPntPolI();
        DynamicArray<int> made;
        // n is taken once, so the loop visits just the polygons present at the start, even if the
        // conversion appends pieces. Setting made.m_count to 0 empties the list between polygons.
        for (int k = 0, n = work.pols.Count(); k < n; ++k) {
            made.m_count = 0;
            work._ConvertPolygonUV(made, k, 2147483647, 1.5873015873015873e-6, 0);
        }
        // Has to come last: the check below dereferences each entry of pols without a null test.
        work.ShrinkPolNull();
    };
    {
        Polys work(read);
        convert(work);
        std::vector<std::vector<V3>> pieces;
        for (int k = 0; k < work.pols.Count(); ++k) {
            std::vector<V3> c;
            for (int i = 0; i < work.pols[k]->chain.m_count; ++i)
                c.push_back(work.pnts.pos.m_array[work.pols[k]->chain.m_array[i]]);
            pieces.push_back(c);
        }
        if (read.pols.Count() != ls || !ConvexPieces(pieces, ls)) {
            // There is no return here, so that the unbinding and AbortEdit at the end still run.
            // After SkipWithError the timing loop makes no iterations.
            g_checkFailed = true;
            state.SkipWithError("the direct pieces are not convex pieces of the Ls");
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that the copy can be destroyed by reset while the clock is paused; a
        // local object would be destroyed at the end of the scope, inside the timing.
        auto work = std::make_unique<Polys>(read);
        state.ResumeTiming();
        convert(*work);
        state.PauseTiming();
        work.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * ls);
    // The elements let go of the edit operation before AbortEdit ends it.
    elements.Bind(nullptr);
    s.host->AbortEdit();
}

// ---- hole merging ----

constexpr double kWeld = 1e-3;

// A ring of quads around a hole of r points on a circle of radius r / 20 (every tenth rim point
// doubled 1e-4 along the circle); the rim's point indexes in rim order into rim.
void BuildRing(LwHost& host, int r, std::vector<int>& rim)
{
    LwMeshBuilder b(host.polygons);
    b.WithSurface("Wall");
    // With the radius tied to r, rim points are about 2 * pi / 20 = 0.314 apart at any size. That
    // is far above kWeld, so just the doubled points can merge.
    const double radius = r / 20.0;
    const std::size_t count = static_cast<std::size_t>(r);
    std::vector<int> innerA(count), innerB(count), out(count);
    // Callers pass the same vector for each rebuild, and the old indexes belong to the previous
    // host.
    rim.clear();
    for (int k = 0; k < r; ++k) {
        const double a = 2 * VEC_PI * k / r;
        innerA[std::size_t(k)] = b.Point({radius * std::cos(a), radius * std::sin(a), 0});
        // innerA closes the quad before rim point k and innerB opens the quad after it. They
        // differ only where the point is doubled, which leaves a slit of 1e-4 there; the rim lists
        // both, A first. For r = 100 it has 110 entries.
        innerB[std::size_t(k)] = innerA[std::size_t(k)];
        rim.push_back(innerA[std::size_t(k)]);
        if (k % 10 == 0) {
            const double t = 1e-4 / radius;
            innerB[std::size_t(k)] = b.Point({radius * std::cos(a + t), radius * std::sin(a + t), 0});
            rim.push_back(innerB[std::size_t(k)]);
        }
        out[std::size_t(k)] = b.Point({(radius + 1) * std::cos(a), (radius + 1) * std::sin(a), 0});
    }
    for (int k = 0; k < r; ++k) {
        const int n = (k + 1) % r;
        b.Polygon(kLwTypeFACE,
                  {innerB[std::size_t(k)], out[std::size_t(k)], out[std::size_t(n)], innerA[std::size_t(n)]});
    }
}

// groups counts the weld groups, points what is left after welding, and stuck the remaining points
// that lie close to an edge they do not belong to.
struct PlainResult {
    int groups = 0, points = 0, stuck = 0;
};

// The plain form: every rim point against every later one for the groups, every new point
// against every rim edge for the sticking.
PlainResult PlainWeldStick(const std::vector<V3>& rim, double d)
{
    const int n = int(rim.size());
    std::vector<int> group(std::size_t(n), -1);
    PlainResult r;
    for (int i = 0; i < n; ++i) {
        // A grouped point starts no group of its own, so closeness is measured from a group's
        // first point and does not chain from member to member.
        if (group[std::size_t(i)] != -1) continue;
        bool made = false;
        for (int j = i + 1; j < n; ++j)
            if (group[std::size_t(j)] == -1 && (rim[std::size_t(j)] - rim[std::size_t(i)]).Length() < d) {
                group[std::size_t(j)] = r.groups;
                made = true;
            }
        // A number is used up only if some later point joined; a lone point keeps -1.
        if (made) group[std::size_t(i)] = r.groups++;
    }
    std::vector<V3> pts;
    // Keeps each ungrouped point and the first of each run of one group. Groups 0, 0, -1, -1 leave
    // three points. The i == 0 test comes first to avoid reading before the start.
    for (int i = 0; i < n; ++i)
        if (group[std::size_t(i)] == -1 || (i == 0 || group[std::size_t(i - 1)] != group[std::size_t(i)]))
            pts.push_back(rim[std::size_t(i)]);
    r.points = int(pts.size());
    const int m = r.points;
    for (int q = 0; q < m; ++q) {
        double best = 1e300;
        for (int k = 0; k < m; ++k) {
            // Skips the two edges that end in q, whose distance would be 0 and make every point
            // count as stuck.
            if (k == q || (k + 1) % m == q) continue;
            const double t = 2 * DistPntEdg(pts[std::size_t(q)], pts[std::size_t(k)], pts[std::size_t((k + 1) % m)]);
            if (t < best) best = t;
        }
        if (best < d) ++r.stuck;
    }
    return r;
}

struct MergeRun {
    int answer = 0, points = 0, outline = 0;
};

// The merge of the ring's hole in an edit of its own; the mesh reading and the edit's end are
// left out of the timing when state is given.
MergeRun RunMerge(LwHost& host, std::vector<int>& rim, benchmark::State* state = nullptr)
{
    // The clock must be paused on entry when state is given, and it is paused again on return. The
    // hole borrows rim's storage, so rim must stay alive and unresized during the call.
    editm = host.BeginEdit();
    allocElements(0, 0, 0, 1, 0);
    st_MH mh{};
    mh.holeCount = int(rim.size());
    mh.holePnts = rim.data();
    mh.mergeDistance = kWeld;
    MergeRun r;
    if (state) state->ResumeTiming();
    r.answer = mergehole(&mh, 0);
    if (state) state->PauseTiming();
    // The counts are copied out before freeMH releases the structure.
    r.points = mh.pointCount;
    for (int o = 0; o < mh.outlineCount; ++o) r.outline += mh.outlineSizes[o];
    freeMH(&mh);
    freeElements();
    host.EndEdit();
    editm = nullptr;
    return r;
}

std::vector<V3> RimPositions(const LwHost& host, const std::vector<int>& rim)
{
    std::vector<V3> out;
    for (int i : rim) {
        const LwCorePoint* p = host.polygons.Point(i);
        out.emplace_back(p->xyz[0], p->xyz[1], p->xyz[2]);
    }
    return out;
}

void MergeHoleOurs(benchmark::State& state)
{
    const int r = int(state.range(0));
    Session s;
    if (OPTIONS* o = options.Obj()) o->capMergeHole = 1;
    std::vector<int> rim;
    BuildRing(*s.host, r, rim);
    // The positions are read before the merge below changes the mesh.
    const PlainResult plain = PlainWeldStick(RimPositions(*s.host, rim), kWeld);
    const MergeRun ours = RunMerge(*s.host, rim);
    // Expected for r = 100: 10 groups, 100 points, nothing stuck, an outline of 100 and an answer
    // of 110 - 100 = 10. The r % 10 term counts the doubled point of an incomplete last ten.
    if (plain.groups != r / 10 + (r % 10 != 0) || ours.points != plain.points ||
        ours.outline != plain.points + plain.stuck || ours.answer != int(rim.size()) - ours.outline) {
        g_checkFailed = true;
        state.SkipWithError("the merge's points or outline differ from the plain weld and stick");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        s.NewHost();
        BuildRing(*s.host, r, rim);
        RunMerge(*s.host, rim, &state);
        // Balances the pause in which RunMerge returns, so that the loop goes on with the clock
        // running.
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * r);
}

void MergeHolePlain(benchmark::State& state)
{
    const int r = int(state.range(0));
    Session s;
    std::vector<int> rim;
    BuildRing(*s.host, r, rim);
    const std::vector<V3> pos = RimPositions(*s.host, rim);
    // The weld only reads pos, so one set of positions serves all iterations; DoNotOptimize keeps
    // the unused result from being optimised away.
    for (auto _ : state) benchmark::DoNotOptimize(PlainWeldStick(pos, kWeld));
    state.SetItemsProcessed(state.iterations() * r);
}

// The summary looks these up as name/size, for example MakeConvexCommand/1000, so names and sizes
// must change in both places.
BENCHMARK(MakeConvexCommand)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(MakeConvexDirect)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(MergeHoleOurs)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(MergeHolePlain)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
}  // namespace

bool PrintMeshCleanupSummary(const BestTimeReporter& reporter)
{
    const auto row = [&](const char* title, const char* ours, const char* ref, int small, int large) {
        std::printf("\n%s\n%-8s %12s %12s %8s\n", title, "size", "ours ms", "reference ms", "ratio");
        for (int n : {small, large}) {
            const double a = BestTime(reporter, std::string(ours) + "/" + std::to_string(n));
            const double b = BestTime(reporter, std::string(ref) + "/" + std::to_string(n));
            // Times are scaled from nanoseconds to milliseconds. A pair lacking a positive time is
            // left out, which also avoids dividing by zero.
            if (a > 0 && b > 0) std::printf("%-8d %12.3f %12.3f %8.3f\n", n, a * 1e-6, b * 1e-6, a / b);
        }
        for (const char* kind : {ours, ref}) {
            const double a = BestTime(reporter, std::string(kind) + "/" + std::to_string(small));
            const double b = BestTime(reporter, std::string(kind) + "/" + std::to_string(large));
            // Linear work shows about 10 here, all-pairs work about 100.
            if (a > 0 && b > 0) std::printf("%s: 10x the size takes %.2f times the time\n", kind, b / a);
        }
    };
    row("Make convex: the command in lwhost against _ConvertPolygonUV on the faces read (goal: at most 1.5; 10x "
        "the faces at most 11x the time)",
        "MakeConvexCommand", "MakeConvexDirect", 1000, 10000);
    row("Hole merging against a plain all-pairs weld and stick (goal: at most 2; 10x the rim at most 110x the time)",
        "MergeHoleOurs", "MergeHolePlain", 100, 1000);
    // Only the result checks decide the answer; the goals in the titles are printed but not
    // enforced.
    return !g_checkFailed;
}
