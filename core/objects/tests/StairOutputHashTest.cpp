// Hashes of whole stairs over seeded layouts (FNV-1a over the step count, the heights, the body's
// polygons as corner indices and coordinates, and the rail and beam curves' segment ends), printed
// per layout kind and in total: run before and after a change to the builder or the extruder to
// show which stairs it changes. The stairs down to a spiral's axis are hashed on their own lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/curves/Curs.h"
#include "core/foundation/Crc.h"
#include "core/mesh/tests/BoxScene.h"
#include "core/objects/tests/StairFixtures.h"
#include "core/tools/NetTool.h"

using namespace stair_fixtures;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Continues the running hash h byte by byte, so a result depends on the order of the calls as well
// as on the bytes. With n = 0 h comes back unchanged, which is why callers mix in a count before
// the items it covers.
std::uint64_t Mix(std::uint64_t h, const void* p, size_t n)
{
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = Fnv1a64Step(h, b[i]);
    return h;
}
template <class T>
std::uint64_t MixValue(std::uint64_t h, const T& v)
{
    // Takes the raw bytes of v, so the slightest rounding difference shows, 0.0 and -0.0 hash
    // apart, and the width of T counts: the same number as an int or as a size_t gives different
    // hashes. Pass only types without padding, whose bytes are indeterminate.
    return Mix(h, &v, sizeof v);
}

// The mesh tests' splitmix64 stream, drawn as ranges, counts and signs.
struct Draws : volume_test::SceneRng {
    using SceneRng::SceneRng;
    double In(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    int Below(int n) { return Int(n); }
    double Sign() { return Below(2) ? 1.0 : -1.0; }
};

// The order matters. The chain kinds stay consecutive because StairHash takes the platform option
// from kind - kChain0, kNames is indexed by kind, and the kind's number goes into the seed, so
// moving an entry changes its stairs.
enum Kind { kRectangle, kArcUp, kArcDown, kSpiral, kChain0, kChain1, kChain2, kChain3, kAxis, kKinds };
const char* const kNames[kKinds] = {"rectangle", "arc+",    "arc-",    "spiral",        "chain none",
                                    "chain 1",   "chain 2", "chain 3", "spiral to axis"};

// reduced: the curved faces frozen and the mesh reduced in one go (SurfToReducedPolysUV), as the
// stair objects finish it, instead of frozen at 4 sides per span.
std::uint64_t StairHash(int kind, int type, std::uint64_t seed, bool reduced = false)
{
    // Each kind, type and seed gets its own stream: kind 3 with type value 2 and seed 0 starts
    // from 3 * 16 + 2 = 50. Every option below is drawn from this one stream, so adding, dropping
    // or moving a draw changes the rest of the stair.
    Draws d(seed * 0x100000001b3ull + std::uint64_t(kind * 16 + type));
    const double h = d.Sign() * d.In(0.9, 2.4);
    Built b(h);
    NetTool tool;
    StepsOpt& o = b.owner.Opt();
    o.SetIntAt(StepsOpt::kType, type);
    o.SetIntAt(StepsOpt::kRail, d.Below(3));
    // The distance is drawn only when the first draw gives 0, so the number of draws used up
    // varies between seeds.
    o.SetDistAt(StepsOpt::kRailOffset, d.Below(2) ? 0.0 : d.In(0, 0.1));
    o.SetDistAt(StepsOpt::kRailLow, d.Below(2) ? 0.0 : d.In(0.2, 0.5));
    o.SetIntAt(StepsOpt::kBeam, d.Below(3));
    // The 1 + keeps the count off 0, with which no beam curve is built.
    o.SetIntAt(StepsOpt::kBeamCount, 1 + d.Below(3));
    o.SetDistAt(StepsOpt::kBeamOffset, d.Below(2) ? 0.0 : d.In(0, 0.1));
    // Unforced, the build keeps StepHeight and rewrites the total height: 20 steps of 0.15 turn a
    // height of 7 into 3. Forced, it keeps the total and divides it by the step count. The
    // rectangles take the forced way, the other kinds the unforced one.
    bool force = false;
    e_Orient orient = ORIENT_CW;
    switch (kind) {
        case kRectangle:
            b.stair.AllocRectangle(2, d.Below(2), d.Sign() * d.In(1, 4), d.Sign() * d.In(0.8, 2), h, nullptr);
            force = true;
            break;
        case kArcUp:
        case kArcDown: {
            // Up and down mean the sign of the sweep, not the climb: the sign of the height is
            // drawn separately above. The orientation passed to the build has to follow the sweep.
            const double a = (kind == kArcUp ? 1 : -1) * d.In(0.5, 3);
            b.stair.AllocArc(d.In(1.5, 3), a, h, nullptr, kTol);
            orient = a > 0 ? ORIENT_CW : ORIENT_ACW;
            break;
        }
        case kSpiral:
        case kAxis: {
            const double a = d.Sign() * d.In(kPi, 2 * kPi);
            const double outer = d.In(1.5, 3);
            // An inner radius of 0 collapses the inner side onto the axis. Otherwise at most 0.8
            // against an outer radius of at least 1.5 keeps the ring open.
            b.stair.AllocSpiral(outer, kind == kAxis ? 0.0 : d.In(0.3, 0.8), a, h, nullptr, kTol);
            orient = a > 0 ? ORIENT_CW : ORIENT_ACW;
            break;
        }
        default: {
            // The platform option has an effect only while a chain tool is linked; without one
            // IsPlatform() is false whatever kPlatf says.
            o.SetTool(&tool);
            o.SetIntAt(StepsOpt::kPlatf, kind - kChain0);
            Stair::Path path;
            V3 p(0, 0, 0), dir(0, 1, 0);
            const int corners = 3 + d.Below(2);
            // Each round adds a point, then walks 2 to 4 m and turns by 60 to 120 degrees, well
            // under the 175 at which AllocChain drops a point. The end point follows after the
            // loop, so corners = 3 gives 4 points and 3 flights. The last turn bends nothing but
            // still uses up draws.
            for (int k = 0; k < corners; ++k) {
                path.Add(p, corners);
                const double turn = d.Sign() * d.In(kPi / 3, 2 * kPi / 3);
                p = p + dir * d.In(2, 4);
                dir = V3(dir.x * std::cos(turn) - dir.y * std::sin(turn),
                         dir.x * std::sin(turn) + dir.y * std::cos(turn), 0);
            }
            path.Add(p, corners);
            b.stair.AllocChain(path, d.Below(3), d.In(0.8, 1.5), h, nullptr, kTol);
            break;
        }
    }
    if (reduced) {
        b.stair.BuildStair(force, *b.owner.height, orient, kTol);
        Polys& m = b.stair.PolysM();
        // The flat faces become polygons first, and the points and edges enter the topology before
        // the curved faces are frozen: faces frozen without their edges there find no neighbours
        // to merge with.
        m.NSurfToFSurf(kTol);
        m.FSurfToPolys();
        m.ReAllocEdgSeg();
        m.surfTopo.AllocPntSurfI();
        m.surfTopo.AllocEdges();
        // Seeds 0 to 3 give 1, 3, 5 and 7 sides per span.
        m.SurfToReducedPolysUV(1 + int(seed % 4) * 2, 0.001);
    } else {
        b.Convert(force, orient);
    }
    // The tool is declared after b and so destroyed before it; unlinking here keeps the options
    // from outliving the tool they point to.
    o.SetTool(nullptr);
    std::uint64_t hash = 1469598103934665603ull;
    if (reduced) {
        const Polys& m = b.stair.PolysM();
        hash = MixValue(hash, m.pnts.Count());
        for (int k = 0; k < m.pnts.Count(); ++k) hash = MixValue(hash, m.pnts.pos[k]);
        for (int p = 0; p < m.pols.Count(); ++p) {
            const Pol* x = m.pols[p];
            // An empty slot is mixed in as -1, so a polygon that moves to another slot changes the
            // hash even if the remaining polygons are the same.
            hash = MixValue(hash, x ? x->chain.m_count : -1);
            if (!x) continue;
            hash = Mix(hash, x->chain.m_array, sizeof(int) * size_t(x->chain.m_count));
            hash = MixValue(hash, x->elemI);
            hash = MixValue(hash, x->matI);
            hash = MixValue(hash, x->polGroup);
        }
        hash = MixValue(hash, m.surfs.Count());
    }
    hash = MixValue(hash, b.stair.Steps().Count());
    // Read back after the build, since an unforced one has replaced the height drawn above.
    hash = MixValue(hash, b.owner.Height());
    hash = MixValue(hash, o.DistAt(StepsOpt::kStepHeight));
    const MeshFaces m = FacesOf(b.stair.PolysM());
    for (const std::vector<int>& f : m.faces) {
        hash = MixValue(hash, f.size());
        for (const int i : f) {
            // Index and coordinates both count: renumbered points show even where the shape is
            // unchanged.
            hash = MixValue(hash, i);
            hash = MixValue(hash, m.points[i]);
        }
    }
    const Curs& c = b.stair.CursM();
    for (int i = 0; i < c.curs.Count(); ++i) {
        const Cur& cur = *c.curs[i];
        hash = MixValue(hash, cur.segs.Count());
        for (int k = 0; k < cur.segs.Count(); ++k) {
            // Only the ends are taken, so a segment that bends differently between the same ends
            // goes unnoticed here.
            hash = MixValue(hash, cur.segs[k]->StartCP());
            hash = MixValue(hash, cur.segs[k]->EndCP());
        }
    }
    return hash;
}

}  // namespace

// The prefix makes GoogleTest skip the test unless disabled tests are asked for. It expects
// nothing: the printed lines are compared between two runs.
TEST(OutputHashes, DISABLED_SeededStairs)
{
    constexpr int kSeeds = 6;
    std::uint64_t total = 1469598103934665603ull;
    int stairs = 0;
    for (int kind = 0; kind < kKinds; ++kind)
        for (int type = StepsOpt::TYPE_BOX; type <= StepsOpt::TYPE_STEPS; ++type) {
            std::uint64_t h = 1469598103934665603ull;
            for (int s = 0; s < kSeeds; ++s) h = MixValue(h, StairHash(kind, type, std::uint64_t(s)));
            std::printf("%-14s type %d %016llx\n", kNames[kind], type, static_cast<unsigned long long>(h));
            // The axis spirals are printed but left out of the total and the count, so a change
            // confined to them leaves the last line as it was.
            if (kind == kAxis) continue;
            total = MixValue(total, h);
            stairs += kSeeds;
        }
    std::printf("layouts %d stairs %016llx\n", stairs, static_cast<unsigned long long>(total));
}

TEST(OutputHashes, DISABLED_ReducedStairs)
{
    constexpr int kSeeds = 4;
    std::uint64_t total = 1469598103934665603ull;
    // No chains here, and unlike above the axis spirals do enter the total.
    for (const int kind : {kArcUp, kArcDown, kSpiral, kAxis, kRectangle})
        for (int type = StepsOpt::TYPE_BOX; type <= StepsOpt::TYPE_STEPS; ++type) {
            std::uint64_t h = 1469598103934665603ull;
            for (int s = 0; s < kSeeds; ++s) h = MixValue(h, StairHash(kind, type, std::uint64_t(s), true));
            std::printf("reduced %-14s type %d %016llx\n", kNames[kind], type, static_cast<unsigned long long>(h));
            total = MixValue(total, h);
        }
    std::printf("reduced stairs %016llx\n", static_cast<unsigned long long>(total));
}

namespace {

// A spiral stair through the spiral tool's finish: surfaces frozen at 8 sides per span, then
// points and faces reduced at the single-precision 1e-5; hashed as the reduced stairs are.
std::uint64_t ToolSpiralHash(double sweep, double inner, double stepDepth, int type, std::uint64_t seed)
{
    // Sweep, inner ratio and step depth stay out of the seed, so one type and seed gives the same
    // height, outer radius, rails and beams on every line of the test below.
    Draws d(seed * 0x9e3779b97f4a7c15ull + std::uint64_t(type));
    const double h = d.In(1.5, 3.5);
    Built b(h);
    StepsOpt& o = b.owner.Opt();
    o.SetIntAt(StepsOpt::kType, type);
    o.SetDistAt(StepsOpt::kStepDepth, stepDepth);
    o.SetIntAt(StepsOpt::kRail, d.Below(3));
    o.SetIntAt(StepsOpt::kBeam, d.Below(3));
    o.SetIntAt(StepsOpt::kBeamCount, 1 + d.Below(2));
    const double outer = d.In(1.5, 2.5);
    // inner is a fraction of the outer radius: 0.5 with an outer radius of 2 gives 1, and 0 runs
    // the steps to the axis.
    b.stair.AllocSpiral(outer, outer * inner, sweep, h, nullptr, kTol);
    b.stair.BuildStair(false, *b.owner.height, sweep > 0 ? ORIENT_CW : ORIENT_ACW, kTol);
    Polys& m = b.stair.PolysM();
    m.FSurfToPolys();
    // The topology has to be filled before SurfToPolys, and is dropped with the surfaces only once
    // the curved faces are frozen, ahead of the reduction.
    m.surfTopo.AllocPntSurfI();
    m.surfTopo.AllocEdges();
    m.SurfToPolys(8);
    m.surfs.Reset();
    m.surfTopo.Reset();
    // Counted before the reduction, so a change in the freezing shows even where the reduced
    // meshes agree.
    const int frozen = m.pols.Count();
    m.ReducePolysUV(true, true, 9.999999747378752e-06);
    std::uint64_t hash = 1469598103934665603ull;
    hash = MixValue(hash, frozen);
    hash = MixValue(hash, b.stair.Steps().Count());
    hash = MixValue(hash, m.pnts.Count());
    for (int k = 0; k < m.pnts.Count(); ++k) hash = MixValue(hash, m.pnts.pos[k]);
    for (int p = 0; p < m.pols.Count(); ++p) {
        const Pol* x = m.pols[p];
        hash = MixValue(hash, x ? x->chain.m_count : -1);
        if (!x) continue;
        hash = Mix(hash, x->chain.m_array, sizeof(int) * size_t(x->chain.m_count));
        hash = MixValue(hash, x->elemI);
        hash = MixValue(hash, x->matI);
    }
    const Curs& c = b.stair.CursM();
    for (int i = 0; i < c.curs.Count(); ++i) {
        const Cur& cur = *c.curs[i];
        hash = MixValue(hash, cur.segs.Count());
        for (int k = 0; k < cur.segs.Count(); ++k) {
            hash = MixValue(hash, cur.segs[k]->StartCP());
            hash = MixValue(hash, cur.segs[k]->EndCP());
        }
    }
    return hash;
}

}  // namespace

// The spiral tool's stairs over step depths from 0.4 to 0.02 (a few to some hundred steps), sweeps
// of both signs, to the axis or not, and every step type: one line per sweep and depth.
TEST(OutputHashes, DISABLED_ToolSpirals)
{
    std::uint64_t total = 1469598103934665603ull;
    for (const double sweep : {kPi / 2, -kPi / 2, 1.5 * kPi, -2 * kPi})
        for (const double depth : {0.4, 0.3, 0.1, 0.03, 0.02}) {
            std::uint64_t h = 1469598103934665603ull;
            for (int type = StepsOpt::TYPE_BOX; type <= StepsOpt::TYPE_STEPS; ++type)
                for (const double inner : {0.0, 0.5})
                    for (std::uint64_t s = 0; s < 2; ++s) h = MixValue(h, ToolSpiralHash(sweep, inner, depth, type, s));
            std::printf("tool spiral %+.4f depth %.2f %016llx\n", sweep, depth, static_cast<unsigned long long>(h));
            total = MixValue(total, h);
        }
    std::printf("tool spirals %016llx\n", static_cast<unsigned long long>(total));
}
