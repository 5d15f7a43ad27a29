// The stair objects through GObj::Build: a line stair on a zigzag chain of 100 corners (100
// flights of 10 steps, 1 m wide, centred) and a one-turn spiral of 100 steps (radius 6, inner
// 3.55), against Stair::BuildStair of the same layout alone in the same run. Each result is
// checked first: the object's height is its step count times 0.15, its mesh has the volume of
// the reference's body turned into polygons (and the spiral's is closed and outward). A hash of
// each object's mesh and output is printed with the ratio to the reference (at most 1.5).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/cell/values/ValueCells.h"
#include "core/edit/AngleTool.h"
#include "core/objects/StepsOpt.h"
#include "core/objects/bench/ObjectsBench.h"
#include "core/objects/host/LineStairObj.h"
#include "core/objects/host/SpiralStairObj.h"
#include "core/objects/tests/StairFixtures.h"
#include "core/tools/NetTool.h"
#include "testing/objects/ObjectBench.h"
#include "testing/objects/WallDraw.h"
#include "testing/tools/ToolDrive.h"

namespace {

using namespace stair_fixtures;
using objects_bench::BestMs;

constexpr double kPi = 3.14159265358979323846;
constexpr double kOuter = 6, kInner = 3.55;

// Registration fills name, spiral, steps and chain. Check and Make fill the rest, so bench and obj
// stay null until the checks have run.
struct Run {
    std::string name;
    bool spiral = false;
    int steps = 0;
    std::vector<V3> chain;
    std::unique_ptr<ObjectBench> bench;
    GObj* obj = nullptr;
    uint64_t hash = 0;
    bool checked = false;
};

// Held by pointer because the benchmarks keep the address of a Run and of its checked flag, and
// both must stay valid while the vector grows.
std::vector<std::unique_ptr<Run>>& Runs()
{
    static std::vector<std::unique_ptr<Run>> r;
    return r;
}

// corners + 1 points: flights of 3 m, turning left and right in turn.
std::vector<V3> Zigzag(int corners)
{
    std::vector<V3> c{V3(0, 0, 0)};
    // Even k goes 3 m along x, odd k 3 m along y: (0,0), (3,0), (3,3), (6,3) and so on. The points
    // only move towards +x and +y, so the chain never crosses itself.
    for (int k = 0; k < corners; ++k) c.push_back(c.back() + (k % 2 == 0 ? V3(3, 0, 0) : V3(0, 3, 0)));
    return c;
}

// The same layout on its own, built.
void Reference(Built& b, const Run& r)
{
    if (r.spiral) {
        b.stair.AllocSpiral(kOuter, kInner, 2 * kPi, 1, nullptr, kTol);
    } else {
        Stair::Path p;
        for (const V3& v : r.chain) p.Add(v, int(r.chain.size()));
        b.stair.AllocChain(p, Stair::LRC_CENTER, 1, 1, nullptr, kTol);
    }
    b.stair.BuildStair(false, *b.owner.height, ORIENT_CW, kTol);
}

bool Make(Run& r)
{
    r.bench = std::make_unique<ObjectBench>();
    if (r.spiral) {
        SpiralStairObj* s = dynamic_cast<SpiralStairObj*>(r.bench->Make(SpiralStairObj::kShortKey, "spiral"));
        if (!s) return false;
        AngleTool& t = *s->ToolP();
        SetWorldXyWorkUcs(t);
        static_cast<DblCell*>(t.TagValueAt(AngleTool::kRadius)->Value())->ValueM() = kOuter;
        static_cast<DblCell*>(t.TagValueAt(AngleTool::kAngle)->Value())->ValueM() = 2 * kPi;
        // The tool takes the inner radius as a fraction of the outer one, here 3.55 / 6 = 0.5917,
        // while Reference passes both radii as lengths.
        static_cast<DblCell*>(t.TagValueAt(AngleTool::kScale)->Value())->ValueM() = kInner / kOuter;
        SetTagInt(t, CsTool::kPhase, 1);
        r.obj = s;
    } else {
        LineStairObj* s = dynamic_cast<LineStairObj*>(r.bench->Make(LineStairObj::kShortKey, "line"));
        if (!s) return false;
        NetTool& t = *s->ToolP();
        if (!DrawChain(t, r.chain, false)) return false;
        *t.TagValueAt(NetTool::kSide)->IntM() = Stair::LRC_CENTER;
        // Side and width must agree with what Reference gives AllocChain, or Check would compare
        // two different stairs.
        static_cast<DblCell*>(t.TagValueAt(NetTool::kWidth)->Value())->ValueM() = 1;
        r.obj = s;
    }
    r.obj->DirtyRecur();
    return r.bench->Build(*r.obj);
}

bool Check(Run& r)
{
    const bool built = Make(r);
    const int height = r.spiral ? int(SpiralStairObj::kHeight) : int(LineStairObj::kHeight);
    const double h = built ? static_cast<const DblCell*>(r.obj->TagValueAt(height)->Value())->Value() : 0;
    Built ref(1);
    Reference(ref, r);
    // BuildStair leaves surfaces, so they are turned into polygons here before FacesOf reads the
    // volume.
    ref.stair.PolysM().FSurfToPolys();
    ref.stair.PolysM().SurfToPolys(8);
    const MeshFaces mesh = built ? ObjectBench::Mesh(*r.obj) : MeshFaces();
    const double ours = SignedVolume(mesh), theirs = SignedVolume(FacesOf(ref.stair.PolysM()));
    // The height tolerance is absolute, the volume tolerance relative to the reference. Expected
    // heights are 150 m for the 1000 steps of the line and 15 m for the 100 of the spiral. Since
    // ours must be positive, an inside-out mesh fails; a reference volume of zero or less fails
    // too, because the tolerance is then not positive.
    bool good = built && std::fabs(h - 0.15 * r.steps) < 1e-9 && ref.stair.Steps().Count() == r.steps && ours > 0 &&
                std::fabs(ours - theirs) < 1e-6 * theirs;
    if (good && r.spiral) good = CheckMesh(mesh).Solid();
    r.hash = objects_bench::HashOf(ObjectBench::Output(*r.obj), objects_bench::HashOf(mesh));
    if (!good)
        std::printf("%s: not as the reference (built %d, height %.6f, steps %d, volume %.9g against %.9g)\n",
                    r.name.c_str(), int(built), h, ref.stair.Steps().Count(), ours, theirs);
    return good;
}

void Ours(benchmark::State& state, Run* r)
{
    for (auto _ : state) {
        // Marked dirty in each pass so that Build has the object to do again instead of finding it
        // up to date.
        r->obj->DirtyRecur();
        benchmark::DoNotOptimize(r->bench->Build(*r->obj));
    }
}

// Each pass lays out and builds a new stair, so its setup is timed too. It stops at the surfaces:
// the conversion to polygons done in Check is not part of this time.
void Ref(benchmark::State& state, Run* r)
{
    for (auto _ : state) {
        Built b(1);
        Reference(b, *r);
        benchmark::DoNotOptimize(b.stair.PolysM().surfs.Count());
    }
}

// Declared ahead because g_checks takes its address and registration needs g_checks.
bool CheckStairObjs();
objects_bench::Checks g_checks(&CheckStairObjs);

void RegisterStairObjs()
{
    for (const bool spiral : {false, true}) {
        auto r = std::make_unique<Run>();
        r->spiral = spiral;
        // 100 flights of 3 m with 10 steps each give 1000 steps, 0.3 m deep.
        r->steps = spiral ? 100 : 1000;
        if (!spiral) r->chain = Zigzag(100);
        r->name = spiral ? "spiral stair 100 steps" : "line stair 100 corners";
        // PrintStairObjs looks the times up by these names, so both suffixes must be changed there
        // as well.
        objects_bench::Timed(r->name + "/GObj::Build", g_checks, &r->checked, Ours, r.get())
            ->Unit(benchmark::kMillisecond);
        objects_bench::Timed(r->name + "/BuildStair", g_checks, &r->checked, Ref, r.get())
            ->Unit(benchmark::kMillisecond);
        Runs().push_back(std::move(r));
    }
}

bool CheckStairObjs()
{
    bool ok = true;
    for (const auto& r : Runs()) {
        // Check runs before the results are combined, so one failed case does not keep the next
        // from being checked.
        r->checked = Check(*r);
        ok = ok && r->checked;
    }
    return ok;
}

void PrintStairObjs(const BestTimeReporter& reporter)
{
    std::printf(
        "\nStair objects through GObj::Build against Stair::BuildStair of the same layout alone (ratio at most "
        "1.5)\n");
    std::printf("%-26s %14s %14s %8s %18s\n", "case", "GObj::Build ms", "BuildStair ms", "ratio", "hash");
    for (const auto& r : Runs()) {
        if (!r->checked) {
            std::printf("%-26s not timed\n", r->name.c_str());
            continue;
        }
        const double ours = BestMs(reporter, r->name + "/GObj::Build");
        const double ref = BestMs(reporter, r->name + "/BuildStair");
        // The ratio is -1 when there is no positive reference time to divide by.
        std::printf("%-26s %14.3f %14.3f %8.2f %18llx\n", r->name.c_str(), ours, ref, ref > 0 ? ours / ref : -1.0,
                    static_cast<unsigned long long>(r->hash));
    }
}

}  // namespace

KALDO_OBJECTS_BENCH_GROUP(stairobjs, &RegisterStairObjs, g_checks, &PrintStairObjs);
