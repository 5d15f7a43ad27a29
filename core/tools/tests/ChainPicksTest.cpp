// Seeded runs of pick lists through the chain tools (profile and patch): every pass's zones, chains
// and PickedI answers folded into one hash, so that a change to how picks are looked up keeps
// exactly the same answers.
#include "core/curves/NurbsCurve.h"
#include "core/curves/SurfPick.h"
#include "core/mesh/PolPick.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/options/Options.h"
#include "core/scene/PntPick.h"
#include "core/tools/PatchTool.h"
#include "core/tools/ProfileTool.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/tools/ToolFixtures.h"
#include "testing/tools/ToolScripts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using V3 = Vec3<double>;
using Pick = GeomPick<double>;

constexpr int kCurves = 4;
constexpr int kSurfs = 3 * 3;

struct Lcg {
    explicit Lcg(std::uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ULL + 1) {}
    int Below(int n)
    {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((s >> 33) % std::uint64_t(n));
    }
    std::uint64_t s;
};

struct Fnv {
    void Add(long long v)
    {
        for (int i = 0; i < 8; ++i) h = (h ^ ((std::uint64_t(v) >> (8 * i)) & 0xFF)) * 0x100000001B3ULL;
    }
    std::uint64_t h = 0xCBF29CE484222325ULL;
};

int PointOf(CSnap& e, const V3& c)
{
    for (int i = 0; i < e.m_polys.pnts.pos.m_count; ++i)
        if (e.m_polys.pnts.pos.m_array[i] == c) return i;
    return e.m_polys.pnts.AddPoint(c, 16);
}

// The engine: polylines of 1, 2, 4 and 6 unit segments (the last closed) and a 3 x 3 grid of unit
// square surfaces sharing their inner edges (each shared edge named by two different picks).
void Fill(CSnap& e)
{
    const int segs[kCurves] = {1, 2, 4, 6};
    for (int c = 0; c < kCurves; ++c) {
        VectorArray<V3, double> v;
        for (int k = 0; k <= segs[c]; ++k) v.Add(V3(k, 10 + 2 * c, 0), 8);
        e.m_curs.AddPolyLine(v, c == kCurves - 1, 1, 8);
    }
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            DynamicArray<int> idx;
            for (const V3& p : {V3(i, j, 0), V3(i + 1, j, 0), V3(i + 1, j + 1, 0), V3(i, j + 1, 0)})
                idx.Add(PointOf(e, p), 4);
            FSurf* s = new FSurf(e.m_polys.pnts);
            s->AllocPolygon(idx);
            e.m_polys.surfs.Move(s, 4);
        }
    }
    e.AllocTopo();
}

// A random pick: curve segments and surface edges (some outside the geometry), now and then a
// point pick that no chain holds.
std::unique_ptr<Pick> RandomPick(Lcg& r)
{
    const int k = r.Below(20);
    // The draws in a fixed order (last argument first): argument order is the compiler's.
    if (k < 9) {
        const int seg = r.Below(8) - 1;
        return std::make_unique<CurPick<double>>(r.Below(kCurves + 1), seg, -1, 0.5);
    }
    if (k < 18) {
        const int edge = r.Below(5);
        auto p = std::make_unique<SurfPick<double>>(r.Below(kSurfs + 1) - (k == 17 ? 1 : 0), 0, edge, 0.5);
        if (r.Below(16) == 0) p->m_ih = 1;
        return p;
    }
    if (k == 18) return std::make_unique<PntCurPick<double>>(r.Below(8));
    const int corner = r.Below(4);
    return std::make_unique<PolPick<double>>(r.Below(4), corner, -1, 0.5);
}

void HashPick(Fnv& f, const Pick* p)
{
    if (!p) {
        f.Add(-7);
        return;
    }
    f.Add(p->IsCurPick() ? 1 : p->IsSurfPick() ? 2 : 3);
    f.Add(p->ItemI());
    f.Add(p->Ih());
    f.Add(p->EdgI());
}

const Container<ChainHPick>& ChainOf(const Zone& z)
{
    if (z.Type() == ZONE_PATCH) return static_cast<const PatchZone&>(z).m_chain;
    return static_cast<const ProfileZone&>(z).m_chain;
}

// The tool's state after a pass: mode, zones with enabled flags and chains, and every zone's
// PickedI for every probe.
void HashState(Fnv& f, const EditTool& tool, const Container<Pick>& probes)
{
    f.Add(tool.m_pickMode);
    f.Add(tool.m_zones.Count());
    for (int z = 0; z < tool.m_zones.Count(); ++z) {
        const Zone* zone = tool.m_zones[z];
        f.Add(zone ? (zone->IsEnabled() ? 1 : 0) : -1);
        if (!zone) continue;
        const Container<ChainHPick>& chain = ChainOf(*zone);
        f.Add(chain.Count());
        for (int i = 0; i < chain.Count(); ++i) HashPick(f, chain[i] ? chain[i]->Pick() : nullptr);
        for (int p = 0; p < probes.Count(); ++p) f.Add(zone->PickedI(*probes[p]));
    }
}

// Seeded passes of 1 to 24 picks (repeats and equal picks among them) in every mode, values set
// now and then so that removals only disable; the hash of every state on the way.
std::uint64_t RunSeeded(EditTool& tool, std::uint64_t seed, int passes)
{
    Lcg r(seed);
    Fnv f;
    Container<Pick> probes;
    for (int c = 0; c <= kCurves; ++c)
        for (int s = -1; s < 7; ++s) probes.Move(new CurPick<double>(c, s, -1, 0.5), 16);
    for (int s = -1; s <= kSurfs; ++s)
        for (int e = 0; e < 5; ++e) probes.Move(new SurfPick<double>(s, 0, e, 0.5), 16);
    probes.Move(new PntCurPick<double>(1), 16);
    const int modes[] = {EDIT_PICK_UNDECIDED, EDIT_PICK_ENABLE, EDIT_PICK_ADD, EDIT_PICK_ADD, EDIT_PICK_REMOVE};
    for (int pass = 0; pass < passes; ++pass) {
        Container<Pick> picks;
        const int n = 1 + r.Below(24);
        for (int i = 0; i < n; ++i) {
            if (i > 0 && r.Below(5) == 0) picks.Move(picks[r.Below(i)]->Clone(), 16);
            else picks.Move(RandomPick(r).release(), 16);
        }
        if (r.Below(9) == 0) tool.SetValues(r.Below(3) == 0 ? 0.0 : 0.25);
        if (r.Below(40) == 0) tool.Reset();
        tool.ProcessingPicks(picks, modes[r.Below(5)]);
        HashState(f, tool, probes);
        HashState(f, tool, picks);
    }
    return f.h;
}

class ChainPicksTest : public ::testing::Test {
protected:
    OptionsReset m_opts;
};

TEST_F(ChainPicksTest, SeededPassesKeepTheirAnswers)
{
    struct Case {
        bool patch;
        std::uint64_t seed;
        std::uint64_t hash;
    };
    const Case cases[] = {
        {false, 1, 0xd324f0e763e81ff3ULL}, {false, 2, 0xeb68ec1a362ae925ULL}, {false, 3, 0xd64524ece32df3f1ULL},
        {true, 1, 0x9045a16906de0431ULL},  {true, 2, 0x2a9e60a73915bffcULL},  {true, 3, 0x89263fbb3f686a83ULL},
    };
    for (const Case& c : cases) {
        ToolTestScene scene(ToolBranch::LightWave, options.Obj()->snapOptions);
        CSnap& e = *scene.Engine();
        Fill(e);
        std::uint64_t h = 0;
        if (c.patch) {
            PatchOwnerObj* owner = new PatchOwnerObj();
            scene.AddObjNode("owner", owner);
            owner->SetTool(new PatchTool(e));
            h = RunSeeded(*owner->ToolP(), c.seed, 300);
        } else {
            ProfileOwnerObj* owner = new ProfileOwnerObj();
            scene.AddObjNode("owner", owner);
            owner->SetTool(new ProfileTool(e));
            h = RunSeeded(*owner->ToolP(), c.seed, 300);
        }
        EXPECT_EQ(h, c.hash) << (c.patch ? "patch" : "profile") << " seed " << c.seed << std::hex << " 0x" << h;
    }
}

}  // namespace
