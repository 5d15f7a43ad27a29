// Whole stairs through Stair::BuildStair (layout, steps, body, rails and beams as surfaces) for
// straight flights of 100 and 1000 steps and a one-turn spiral of 100 (radii 6 and 3.55), "Slab" and "Steps",
// against Step::AllocSteps plus Step::ExtrudeToPolys of the same flights in the same run. Each
// result is checked first: the stair's body equals the reference's point for point, the
// reference's straight bodies are closed with their analytic volume, and the rails and beams
// give their counts of finite strips. A hash of each stair's output is printed, the ratio to the
// reference (at most 2) and the growth from 100 to 1000 steps (at most 11).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/curves/Curs.h"
#include "core/objects/bench/ObjectsBench.h"
#include "core/objects/tests/StairFixtures.h"

namespace {

using namespace stair_fixtures;
using objects_bench::BestMs;
using objects_bench::Mix;

constexpr double kPi = 3.14159265358979323846;

// The name is also the stem of both benchmark names, under which PrintStairs finds the times. The
// hash stays 0 until Check has run.
struct Case {
    std::string name;
    int type = 0, steps = 0;
    bool spiral = false;
    uint64_t hash = 0;
};

std::vector<std::unique_ptr<Case>>& Cases()
{
    static std::vector<std::unique_ptr<Case>> c;
    return c;
}

// Used for the stair and for its reference alike; with different options their bodies could not be
// compared point for point.
void Configure(StepsOpt& o, int type)
{
    o.SetIntAt(StepsOpt::kType, type);
    o.SetIntAt(StepsOpt::kRail, 2);
    o.SetIntAt(StepsOpt::kBeam, 2);
}

void Layout(Stair& s, const Case& c)
{
    // The spiral takes no step count: a full turn with these radii has to come out at the 100
    // steps that Check expects. A straight flight gets 0.3 of length per step, so 100 steps run
    // 30.
    if (c.spiral) s.AllocSpiral(6, 3.55, 2 * kPi, 1, nullptr, kTol);
    else s.AllocRectangle(2, 0, 0.3 * c.steps, 1, 1, nullptr);
}

// The options are set first, then the outline is laid out, and BuildStair works from both.
void Build(Built& b, const Case& c)
{
    Configure(b.owner.Opt(), c.type);
    Layout(b.stair, c);
    b.stair.BuildStair(false, *b.owner.height, ORIENT_CW, kTol);
}

// The reference: the same flights cut and extruded, nothing else.
struct Reference {
    // Supplies only the options, the frame and the outlines of the flights; BuildStair is not
    // called on it.
    Built layout{1};
    Body body;
    Container<Step> steps;
};

void BuildReference(Reference& r, const Case& c)
{
    StepsOpt& o = r.layout.owner.Opt();
    Configure(o, c.type);
    Stair& s = r.layout.stair;
    Layout(s, c);
    const V3 up = s.Frame()->K;
    // Flight j lies between cross lines j and j + 1, so two cross lines make one flight. Its edges
    // go in as start line, right side, end line and left side, and the steps of all flights
    // collect in r.steps.
    for (int j = 0; j + 1 < s.CrossLines().Count(); ++j)
        Step::AllocSteps(
            r.steps, Edg4<const Seg*>{{s.CrossLines()[j], s.RightSides()[j], s.CrossLines()[j + 1], s.LeftSides()[j]}},
            false, o, up, kTol);
    // The 0.15 is the step height that Check uses again as h in its volume; the two must stay
    // equal.
    Step::ExtrudeToPolys(r.body.polys, r.steps, o, *s.Frame(), 0.15, ORIENT_CW, kTol);
}

// Covers the points of the mesh and of the curves, and the number of surfaces and curves. Which
// points a surface uses is not part of the hash.
uint64_t HashOf(const Polys& m, const Curs& curs)
{
    uint64_t h = 1469598103934665603ull;
    h = Mix(h, m.pnts.pos.m_array, sizeof(V3) * size_t(m.pnts.pos.m_count));
    h = Mix(h, curs.pnts.pos.m_array, sizeof(V3) * size_t(curs.pnts.pos.m_count));
    const int counts[2] = {m.surfs.Count(), curs.curs.Count()};
    return Mix(h, counts, sizeof counts);
}

bool Check(Case& c)
{
    Built b(1);
    Build(b, c);
    Reference r;
    BuildReference(r, c);
    const Polys& ours = b.stair.PolysM();
    const Polys& ref = r.body.polys;
    const int n = b.stair.Steps().Count();
    // The stair may have more points than the reference, since rails and beams follow the body,
    // but not fewer: the loop below reads ours at each index of the reference.
    bool good = n == c.steps && r.steps.Count() == n && ours.pnts.Count() >= ref.pnts.Count();
    // The body first, point for point; then two rail strips and one beam strip per step.
    for (int i = 0; good && i < ref.pnts.Count(); ++i) good = ours.pnts.pos.m_array[i] == ref.pnts.pos.m_array[i];
    // Beam strips are counted for "Steps" only: 100 steps give 300 surfaces beyond the body,
    // against 200 for "Slab".
    const int extra = (c.type == StepsOpt::TYPE_STEPS ? 3 : 2) * n;
    good = good && ours.surfs.Count() == ref.surfs.Count() + extra;
    // Starts behind the body's surfaces, where the strips lie. The null test comes first, so an
    // empty slot fails the check without being dereferenced.
    for (int i = ref.surfs.Count(); good && i < ours.surfs.Count(); ++i)
        good = ours.surfs[i] && ours.surfs[i]->IsValid() && !ours.surfs[i]->IsNaN();
    if (good && !c.spiral) {
        // A second reference, because FSurfToPolys turns the surfaces into polygons in place,
        // while ref is still needed with its surfaces for the message below.
        Reference again;
        BuildReference(again, c);
        good = again.body.polys.FSurfToPolys() && again.body.polys.surfs.Count() == 0;
        const double h = 0.15, d = 0.3, w = 1;
        // A slab's first step is a full box d·h·w and each further one adds 1.5 of it: 100 steps
        // give 0.045 · 149.5 = 6.7275. Separate steps are plates 0.05 thick, 1.5 in all for 100.
        const double volume = c.type == StepsOpt::TYPE_SLAB ? d * h * w * (1 + 1.5 * (n - 1)) : n * d * w * 0.05;
        const MeshFaces faces = FacesOf(again.body.polys);
        // The volume is signed, so a body with its faces turned inward fails here as well.
        good = good && std::fabs(SignedVolume(faces) - volume) < 1e-9 * volume;
        // The full mesh check runs up to 100 steps; at 1,000 the volume alone has to do.
        if (good && n <= 100) good = CheckMesh(faces).Solid();
    }
    // Set for a failed stair too, so the table shows what was built.
    c.hash = HashOf(ours, b.stair.CursM());
    if (!good)
        std::printf(
            "%s: the stair does not match its reference or its counts (steps %d, %d; points %d, %d; "
            "surfaces %d, %d)\n",
            c.name.c_str(), n, r.steps.Count(), ours.pnts.Count(), ref.pnts.Count(), ours.surfs.Count(),
            ref.surfs.Count());
    return good;
}

// Each round makes a new stair, so the options and the layout are timed along with BuildStair,
// just as Ref times them for the reference.
void Ours(benchmark::State& state, const Case* c)
{
    for (auto _ : state) {
        Built b(1);
        Build(b, *c);
        benchmark::DoNotOptimize(b.stair.PolysM().surfs.Count());
    }
}

void Ref(benchmark::State& state, const Case* c)
{
    for (auto _ : state) {
        Reference r;
        BuildReference(r, *c);
        benchmark::DoNotOptimize(r.body.polys.surfs.Count());
    }
}

bool CheckStairs();
objects_bench::Checks g_checks(&CheckStairs);

void RegisterStairs()
{
    // Indexed by the type constant, so the order of the names must follow the values in StepsOpt.
    const char* const names[3] = {"Box", "Slab", "Steps"};
    for (int type : {StepsOpt::TYPE_SLAB, StepsOpt::TYPE_STEPS})
        for (int n : {100, 1000, 0}) {
            auto c = std::make_unique<Case>();
            c->type = type;
            // The 0 in the list of step counts stands for the spiral, which is entered with 100
            // steps.
            c->spiral = n == 0;
            c->steps = c->spiral ? 100 : n;
            c->name = std::string("stair ") + names[type] + (c->spiral ? " spiral " : " straight ") +
                      std::to_string(c->steps);
            objects_bench::Timed(c->name + "/BuildStair", g_checks, Ours, c.get())->Unit(benchmark::kMillisecond);
            objects_bench::Timed(c->name + "/AllocSteps+Extrude", g_checks, Ref, c.get())
                ->Unit(benchmark::kMillisecond);
            Cases().push_back(std::move(c));
        }
}

bool CheckStairs()
{
    bool ok = true;
    // Check stands before ok so that each stair is still checked and hashed after one has failed.
    for (const auto& c : Cases()) ok = Check(*c) && ok;
    return ok;
}

void PrintStairs(const BestTimeReporter& reporter)
{
    std::printf(
        "\nStairs through BuildStair (rails and beams as surfaces) against AllocSteps + ExtrudeToPolys of the "
        "same flights (ratio = BuildStair / reference, at most 2)\n");
    std::printf("%-28s %14s %12s %8s %18s\n", "case", "BuildStair ms", "ref ms", "ratio", "hash");
    double straight[3][2] = {};
    for (const auto& c : Cases()) {
        const double ours = BestMs(reporter, c->name + "/BuildStair");
        const double ref = BestMs(reporter, c->name + "/AllocSteps+Extrude");
        // Column 0 is for 100 steps and column 1 for 1,000. Spirals are left out because their 100
        // steps would overwrite the straight flight's time.
        if (!c->spiral) straight[c->type][c->steps == 1000 ? 1 : 0] = ours;
        std::printf("%-28s %14.3f %12.3f %8.2f %18llx\n", c->name.c_str(), ours, ref, ref > 0 ? ours / ref : -1.0,
                    static_cast<unsigned long long>(c->hash));
    }
    // Time strictly in proportion to the steps would give 10, so the limit of 11 leaves a tenth
    // more.
    for (int type : {StepsOpt::TYPE_SLAB, StepsOpt::TYPE_STEPS})
        if (straight[type][0] > 0)
            std::printf("%s: BuildStair at 1000 steps / at 100: %.2f (at most 11)\n",
                        type == StepsOpt::TYPE_SLAB ? "Slab" : "Steps", straight[type][1] / straight[type][0]);
}

}  // namespace

KALDO_OBJECTS_BENCH_GROUP(stairs, &RegisterStairs, g_checks, &PrintStairs);
