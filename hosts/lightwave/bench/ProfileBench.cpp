// The profile tool's polygon build along a picked zigzag rail of 10^3 and 10^4 straight segments
// in an lwhost tool run (read, picks, rail export, frames, sweep, write) against the reference,
// CRail::ExtrudeShapePnts alone on the same rail's frames with the tool's frozen profile. The face
// counts and volumes of both are checked before the timing; each timed edit is rolled back outside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/curves/BaseSegment.h"
#include "core/foundation/Language.h"
#include "core/mesh/CRail.h"
#include "core/mesh/Polys.h"
#include "core/options/OptionCells.h"
#include "core/options/Options.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/ProfileTool.h"
#include "hosts/lightwave/startup.h"
#include "hosts/lightwave/tests/LwCurveFixture.h"
#include "hosts/lightwave/tests/ProfileLibrary.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/TestSysIO.h"
#include "testing/scene/MeshChecks.h"

namespace {
using V3 = Vec3<double>;

// Returns n + 1 points for n segments. The low bit of k switches y between 0 and 0.05, so n = 2
// gives (0,0,0), (0.1,0.05,0), (0.2,0,0) and neighbouring segments never run straight on.
std::vector<V3> Zigzag(int n)
{
    std::vector<V3> line;
    for (int k = 0; k <= n; ++k) line.push_back(V3(0.1 * k, 0.05 * (k & 1), 0));
    return line;
}

// The module in a temporary HOME with the test library, the rail selected (another curve not),
// the tool active on the unit square in polygon mode with caps, one division per rail segment.
struct Session {
    explicit Session(int n)
    {
        SetGlobalFunc(nullptr);
        value = Startup();
        host = std::make_unique<LwHost>();
        host->MakeCurrent();
        lib = std::make_unique<ProfileLibrary>(home.Dir());
        lw_curves::Write(*host, [n](Points<double>& pnts, Container<Cur>& curs) {
            lw_curves::Polyline(pnts, curs, Zigzag(n));
            lw_curves::Polyline(pnts, curs, {V3(0, 5, 5), V3(1, 5, 5)});
        });
        LwMeshBuilder b(host->polygons);
        // Index 1 is the second curve written above, so the order of the two Polyline calls
        // decides which one stays out of the rail.
        b.SelectPolygon(host->polygons.Polygons(kLwTypeCUR2)[1], false);
        run = std::make_unique<LwToolRun>(*host);
        ok = lib->Ok() && run->Activate(&Activate_q_ProfileTool) == 0 && run->Panel();
        // Leaving early is fine for the destructor: it ends the run whether or not ok was reached.
        if (!ok) return;
        OPTIONS& o = *options.Obj();
        o.profileKeepCurves = 1;
        o.profileBuildFlag1 = 1;
        o.railDivisions = 1;
        o.profileUV.Active = 0;
        int v = 0;
        run->Set(kProfGeometry, &v);
        v = 1;
        run->Set(kProfLibType, &v);
        auto* d = static_cast<st_ProfileData*>(run->Tool().instance);
        // v now carries the library index of the square, with -1 for not found. The index is
        // looked up by file name, so it does not depend on the order in which the library lists
        // its files.
        v = -1;
        for (int i = 0; i < d->library->m_files.Count(); ++i)
            if (std::string(d->library->m_files[i]->name) == "a-square.s2d") v = i;
        ok = v >= 0 && run->Set(kProfShape, &v) == 2;
        if (!ok) return;
        // The handles come with the first build; size 1 sweeps the unit square.
        run->Build();
        // Only the handles are wanted from this build. Its edit is dropped so that the next build
        // starts from the bare rail again.
        host->AbortEdit();
        double size = 1;
        ok = run->Set(kProfDiameter, &size) == 2;
    }
    // The run was made on *host, so it is ended and released before the host, and Shutdown comes
    // after both. The temporary HOME is a member and goes only after this body, so it still exists
    // during Shutdown.
    ~Session()
    {
        if (run) {
            run->End(false);
            run->Done();
        }
        run.reset();
        lib.reset();
        host.reset();
        Shutdown(value);
        SetGlobalFunc(nullptr);
    }
    TempHome home;
    void* value = nullptr;
    std::unique_ptr<LwHost> host;
    std::unique_ptr<ProfileLibrary> lib;
    std::unique_ptr<LwToolRun> run;
    bool ok = false;
};

// The reference: the rail's frames made once, the tool's square (frozen as the tool freezes it)
// swept about the tool's pivot with caps.
struct Direct {
    // polys is built on elements, so elements has to stay declared before it. Frames, frozen
    // profile and pivot are all prepared here, which keeps their cost out of Once.
    Direct(int n, const Curs& square) : polys(elements)
    {
        Points<double> pnts;
        Container<Cur> curs;
        lw_curves::Polyline(pnts, curs, Zigzag(n));
        rail.AllocCoordSys(*curs[0], -1);
        rail.SetDimAll(Vec2<double>(1, 1));
        Curs profile(&elements);
        profile.AddCurs(square);
        for (int s = 0; s < profile.curs[0]->segs.Count(); ++s) profile.curs[0]->segs[s]->ClearPnt();
        profile.RefreshNewPnt(false);
        // The larger of the two errors is taken, so an option of 0 still freezes with the minimum.
        profile.FreezeCurs(std::max(options.Obj()->profileShapeFreezeError, ProfileMinFreezeError()));
        VectorArray<V3, double> pts;
        BaseSegment<double>::CalcSpanDivPoints(pts, profile.curs[0]->segs, 1, true, true);
        for (int k = 0; k < pts.m_count; ++k) shape.Add(Vec2<double>(pts.m_array[k].x, pts.m_array[k].y), 8);
        const Tag* t = ProfilePivotTag();
        // A missing tag or a cell of another type yields null, and the pivot then stays at (0, 0).
        const Vec2DCell* c = t ? dynamic_cast<const Vec2DCell*>(t->Value()) : nullptr;
        if (c) pivot = c->Value();
    }
    int Once()
    {
        // Emptied first because polys is reused: otherwise a second call would return the faces of
        // both sweeps. Setting only the point count leaves the array's storage alone.
        polys.pols.Reset();
        polys.pnts.pos.m_count = 0;
        GridArray<int> grid;
        DynamicArray<PlanarUVCS<double>> caps;
        rail.ExtrudeShapePnts(polys, grid, caps, shape, true, pivot, true, false);
        return polys.pols.Count();
    }
    LwElements elements;
    Polys polys;
    CRail rail;
    VectorArray<Vec2<double>, double> shape;
    Vec2<double> pivot{0, 0};
};

// The defaults cannot pass the check in Profile: -1 is no valid face count and a volume of 0 is
// refused.
struct Swept {
    int faces = -1;
    double volume = 0;
};

// The written faces' count and volume.
Swept Faces(LwHost& host)
{
    std::vector<std::vector<V3>> loops;
    for (const LwCorePolygon* p : host.polygons.Live()) {
        // The rail and the other curve are live polygons of the host too, and would spoil the
        // count.
        if (p->type != kLwTypeFACE) continue;
        std::vector<V3>& loop = loops.emplace_back();
        for (LwPntID id : p->ids) {
            const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
            loop.push_back(V3(q->xyz[0], q->xyz[1], q->xyz[2]));
        }
    }
    return {int(loops.size()), SignedVolume(FacesOf(loops))};
}

// Set by any failed check and never cleared, so one bad size fails the whole summary.
bool g_failed = false;

// Both variants first build the tool's sweep and the direct one and compare them; the flag only
// chooses which is timed.
void Profile(benchmark::State& state, bool direct)
{
    const int n = int(state.range(0));
    Session s(n);
    std::string why;
    Swept tool, ref;
    const Curs* square = nullptr;
    if (s.ok) {
        s.run->Build();
        // The faces must be read before AbortEdit, which takes them out of the mesh again.
        tool = Faces(*s.host);
        s.host->AbortEdit();
        square = static_cast<st_ProfileData*>(s.run->Tool().instance)->library->CurShapeCurs();
    }
    // Direct sweeps curs[0] alone, so a shape of several curves would not be a like comparison.
    if (square && square->curs.Count() == 1) {
        Direct d(n, *square);
        ref.faces = d.Once();
        ref.volume = SignedVolume(FacesOf(d.polys));
    }
    // Eight faces per rail segment plus two: 8002 for n = 1000. The volumes may differ by a
    // billionth of the reference. Both volume tests are written as negated comparisons so that a
    // NaN fails them, and the last one also refuses an empty or inside-out sweep.
    if (!s.ok || !square || tool.faces != ref.faces || ref.faces != 8 * n + 2 ||
        !(std::fabs(tool.volume - ref.volume) <= 1e-9 * std::fabs(ref.volume)) || !(ref.volume > 0)) {
        g_failed = true;
        why = s.ok ? "the sweeps differ: tool " + std::to_string(tool.faces) + " faces, volume " +
                         std::to_string(tool.volume) + ", direct " + std::to_string(ref.faces) + " faces, volume " +
                         std::to_string(ref.volume)
                   : "the tool did not start";
        state.SkipWithError(why.c_str());
        return;
    }
    s.host->MakeCurrent();
    if (direct) {
        // Made outside the loop, so only the sweep itself is timed, while the tool's loop times
        // its whole build.
        Direct d(n, *square);
        for (auto _ : state) benchmark::DoNotOptimize(d.Once());
    } else {
        for (auto _ : state) {
            s.run->Build();
            state.PauseTiming();
            // Without the rollback each build would start from a mesh that already holds the
            // previous sweep.
            s.host->AbortEdit();
            state.ResumeTiming();
        }
    }
    // Counts rail segments, so the rates of the two sizes compare directly.
    state.SetItemsProcessed(state.iterations() * n);
}

// The capture name and argument form the name "Profile/tool/1000", which the summary looks up as
// text; a change here must be repeated there.
BENCHMARK_CAPTURE(Profile, tool, false)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Profile, direct, true)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
}  // namespace

bool PrintProfileSummary(const BestTimeReporter& reporter)
{
    std::printf("\nProfile build against CRail::ExtrudeShapePnts (reference), best times\n");
    std::printf("%-10s %14s %14s %10s\n", "segments", "tool", "direct", "ratio");
    // -1 marks a time not found, so a run filtered to some of the benchmarks prints just the rows
    // it has both times for.
    double t[2][2] = {{-1, -1}, {-1, -1}};
    for (int k = 0; k < 2; ++k) {
        const int n = k == 0 ? 1000 : 10000;
        t[k][0] = BestTime(reporter, "Profile/tool/" + std::to_string(n));
        t[k][1] = BestTime(reporter, "Profile/direct/" + std::to_string(n));
        // Times are in nanoseconds and 1e-6 turns them into milliseconds: 2500000 prints as 2.500.
        // The ratio needs no scaling.
        if (t[k][0] > 0 && t[k][1] > 0)
            std::printf("%-10d %13.3f %14.3f %10.3f\n", n, t[k][0] * 1e-6, t[k][1] * 1e-6, t[k][0] / t[k][1]);
    }
    // Ten times the segments, so a figure near 10 means linear growth.
    if (t[0][0] > 0 && t[1][0] > 0)
        std::printf("tool: 10^3 -> 10^4 segments takes %.2f times the time\n", t[1][0] / t[0][0]);
    // Reports the checks alone; neither a slow ratio nor a missing time makes it false.
    return !g_failed;
}
