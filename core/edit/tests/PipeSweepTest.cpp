// The pipe sweep: its profiles, the rings, sides and caps of the polygon pipe, its solids against
// their analytic volumes, the UV step, the rounding radii's corners, the refused inputs and the
// NURBS pipe's independence of the plane it is drawn in.
#include "core/edit/PipeSweep.h"

#include "core/curves/tests/FakeElements.h"
#include "core/foundation/ArrayFunction.h"
#include "core/mesh/MeshCheck.h"
#include "core/mesh/Polys.h"
#include "core/options/Options.h"
#include "testing/scene/MeshChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;

struct Sweep {
    int kind = 0, profile = 0, sides = 4, path = 0, railDiv = 4;
    double width = 0.1;
    bool closed = false;
    V3 normal = V3(0, 0, 1);
    const char* name = nullptr;
    double thresh = 1e-6;
    int colour = 3;
};

struct Built {
    FakeElements host;
    Polys mesh{host};
    st_UV_OPTIONS uv;
    bool answer = false;
};

void Build(Built& b, const Sweep& s, std::initializer_list<V3> pts, std::initializer_list<double> vals = {})
{
    PipeSweep::Pos points;
    for (const V3& p : pts) points.Add(p, 4);
    DynamicArray<double> values;
    for (double v : vals) values.Add(v, 4);
    for (int i = values.m_count; i < points.m_count; ++i) values.Add(vals.size() ? 0.0 : 1.0, 4);
    b.answer = PipeSweep::AllocPipe(b.mesh, s.kind, s.profile, s.width, s.sides, s.path, s.railDiv, points, values,
                                    s.normal, s.closed, s.colour, s.name, b.uv, s.thresh);
}

// The rail points as the centres of the square rings (four points per ring, in ring order).
std::vector<V3> RingCentres(const Polys& mesh)
{
    std::vector<V3> out;
    for (int r = 0; 4 * r + 3 < mesh.pnts.Count(); ++r) {
        V3 c(0, 0, 0);
        for (int k = 0; k < 4; ++k) c += mesh.pnts.pos[4 * r + k];
        out.push_back(c * 0.25);
    }
    return out;
}

bool HasPoint(const std::vector<V3>& pts, const V3& p)
{
    for (const V3& q : pts)
        if ((q - p).Length() < 1e-9) return true;
    return false;
}

}  // namespace

TEST(PipeSweep, Profiles)
{
    VectorArray<V2, double> out;
    ASSERT_TRUE(PipeSweep::ProfilePolys(out, 0, 99));
    const V2 square[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    ASSERT_EQ(out.m_count, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], square[i]) << i;
    ASSERT_TRUE(PipeSweep::ProfilePolys(out, 1, 4));
    EXPECT_EQ(out.m_count, 16);
    for (int j = 0; j < 16; ++j) EXPECT_NEAR((out[j] - V2(0.5, 0.5)).Length(), 0.5, 1e-15) << j;
    // Sides 1: the square turned by 45 degrees, corners at 0, 90, 180 and 270 degrees.
    ASSERT_TRUE(PipeSweep::ProfilePolys(out, 1, 1));
    const V2 diamond[] = {{1, 0.5}, {0.5, 1}, {0, 0.5}, {0.5, 0}};
    ASSERT_EQ(out.m_count, 4);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR((out[i] - diamond[i]).Length(), 0, 1e-15) << i;
    // No profile below one side, past the point limit, or of another kind.
    for (int sides : {0, -1, (1 << 22) + 1}) EXPECT_FALSE(PipeSweep::ProfilePolys(out, 1, sides)) << sides;
    EXPECT_FALSE(PipeSweep::ProfilePolys(out, 2, 4));
    EXPECT_EQ(out.m_count, 0);
}

TEST(PipeSweep, SquarePipeOnThreePointsOpenAndClosed)
{
    struct Case {
        bool closed;
        int points, quads, caps;
    };
    for (const Case c : {Case{false, 12, 8, 2}, Case{true, 12, 12, 0}}) {
        Sweep s;
        s.closed = c.closed;
        Built b;
        Build(b, s, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)});
        ASSERT_TRUE(b.answer) << c.closed;
        EXPECT_EQ(b.mesh.pnts.Count(), c.points);
        ASSERT_EQ(b.mesh.pols.Count(), c.quads + c.caps);
        for (int p = 0; p < b.mesh.pols.Count(); ++p) {
            EXPECT_EQ(b.mesh.pols[p]->polGroup, 1) << p;
            EXPECT_EQ(b.mesh.pols[p]->sketchColor, 3) << p;
            if (p < c.quads) {
                EXPECT_EQ(b.mesh.pols[p]->Count(), 4) << p;
            }
        }
        EXPECT_EQ(b.mesh.uvMaps.Count(), 0);
        const MeshReport r = CheckMesh(FacesOf(b.mesh));
        EXPECT_TRUE(r.Closed()) << r.Text();
        if (c.closed) {
            EXPECT_EQ(r.genus, 1) << r.Text();
        }
    }
}

// Solids: outward, closed, the width squared times the centreline length (the mitre plane at a
// bend passes through the centreline). A circle is smooth (flag 8 on its sides).
TEST(PipeSweep, SolidsAgainstTheirVolumes)
{
    struct Case {
        std::initializer_list<V3> pts;
        double length;
    };
    const double w = 0.25;
    const Case cases[] = {
        {{V3(0, 0, 0), V3(3, 0, 0)}, 3},
        {{V3(1, 2, 3), V3(1, 2, 0.5)}, 2.5},
        {{V3(0, 0, 0), V3(2, 0, 0), V3(2, 1.5, 0)}, 3.5},
        {{V3(0, 0, 0), V3(0, 0, 2), V3(0, 1, 2)}, 3},
    };
    for (const Case& c : cases) {
        Sweep s;
        s.width = w;
        Built b;
        Build(b, s, c.pts);
        ASSERT_TRUE(b.answer);
        const MeshReport r = CheckMesh(FacesOf(b.mesh));
        EXPECT_TRUE(r.Solid()) << r.Text();
        EXPECT_NEAR(r.volume, w * w * c.length, 1e-9) << r.Text();
    }
    Sweep s;
    s.profile = 1;
    s.sides = 4;
    Built b;
    Build(b, s, {V3(0, 0, 0), V3(2, 0, 0)});
    ASSERT_TRUE(b.answer);
    EXPECT_EQ(b.mesh.pnts.Count(), 32);
    ASSERT_EQ(b.mesh.pols.Count(), 18);
    for (int p = 0; p < 16; ++p) EXPECT_EQ(b.mesh.pols[p]->polGroup, 8) << p;
    const MeshReport r = CheckMesh(FacesOf(b.mesh));
    EXPECT_TRUE(r.Solid()) << r.Text();
    // The 16-gon of diameter 0.1: 16 * (0.05^2 / 2) sin(pi / 8), times the length.
    EXPECT_NEAR(r.volume, 2 * 8 * 0.0025 * std::sin(M_PI / 8), 1e-12);
}

TEST(PipeSweep, UVMapNamedOneAndStretchModeTwo)
{
    for (const char* name : {static_cast<const char*>(nullptr), "Pipe"}) {
        Sweep s;
        s.name = name;
        Built b;
        b.uv.Active = 1;
        b.uv.StretchMode.SetValue(4);
        Build(b, s, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)});
        ASSERT_TRUE(b.answer);
        ASSERT_EQ(b.mesh.uvMaps.Count(), 1);
        EXPECT_TRUE(b.mesh.uvMaps[0]->IsName(name ? name : "1"));
        EXPECT_EQ(b.uv.StretchMode.value, 2);
        EXPECT_GT(b.mesh.uvMaps[0]->uv.m_count, 0);
    }
}

// Every corner of every polygon gets a UV, also where the chain runs back over itself (a closed
// chain of two points: each side quad has the same four points as another one).
TEST(PipeSweep, EveryCornerGetsAUV)
{
    struct Case {
        int profile;
        bool closed;
        std::initializer_list<V3> pts;
    };
    const Case cases[] = {
        {0, false, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)}},
        {1, true, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}},
        {0, true, {V3(0, 0, 0), V3(1, 0, 0)}},
        {1, true, {V3(0, 0, 0), V3(0, 2, 1)}},
    };
    for (const Case& c : cases) {
        Sweep s;
        s.profile = c.profile;
        s.closed = c.closed;
        Built b;
        b.uv.Active = 1;
        Build(b, s, c.pts);
        ASSERT_TRUE(b.answer);
        ASSERT_EQ(b.mesh.uvMaps.Count(), 1);
        const PolysUVMap& map = *b.mesh.uvMaps[0];
        ASSERT_EQ(map.polUV.Count(), b.mesh.pols.Count());
        for (int p = 0; p < b.mesh.pols.Count(); ++p) {
            const UVChainC uv = map.Chain(p);
            ASSERT_EQ(uv.m_count, b.mesh.pols[p]->Count()) << "polygon " << p;
            for (int k = 0; k < uv.m_count; ++k)
                EXPECT_TRUE(uv[k] >= 0 && uv[k] < map.uv.m_count) << "polygon " << p << " corner " << k;
        }
    }
}

// On a fresh mesh the sweep fills the incidence lists and the UV chains from its grid; on a mesh
// that has a map already it takes the general way (the map before the sweep, AllocPntPolI,
// MapQuadGrid). Both leave the same points, polygons, colours, lists, chains and pool, also where
// quads share their four points (a closed chain of two points) and where the chain runs back.
TEST(PipeSweep, FreshMeshEqualsTheGeneralWay)
{
    struct Case {
        int profile, path;
        bool closed;
        std::initializer_list<V3> pts;
    };
    const Case cases[] = {
        {0, 0, false, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)}},
        {1, 0, true, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}},
        {0, 0, true, {V3(0, 0, 0), V3(1, 0, 0)}},
        {1, 0, true, {V3(0, 0, 0), V3(0, 2, 1)}},
        {1, 1, false, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 1), V3(3, 1, 0)}},
        {0, 2, true, {V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(0, 2, 0)}},
        {1, 0, false, {V3(0, 0, 0), V3(1, 0, 0), V3(0, 0, 0)}},
    };
    int colour = -1;
    for (const Case& c : cases) {
        Sweep s;
        s.profile = c.profile;
        s.path = c.path;
        s.closed = c.closed;
        s.sides = 2;
        s.colour = colour = colour == -1 ? 5 : -1;
        Built fresh, general;
        fresh.uv.Active = general.uv.Active = 1;
        general.mesh.uvMaps.AddEmptyMap("other", 0);
        Build(fresh, s, c.pts, {0.3});
        Build(general, s, c.pts, {0.3});
        ASSERT_TRUE(fresh.answer && general.answer) << c.profile << c.path << c.closed;
        const char* why = "";
        EXPECT_TRUE(CheckPolys(fresh.mesh, &why)) << why;
        EXPECT_TRUE(fresh.mesh.polTopo.pntPolI.IsValid());
        const Polys &a = fresh.mesh, &b = general.mesh;
        ASSERT_EQ(a.pnts.Count(), b.pnts.Count());
        ASSERT_EQ(a.pols.Count(), b.pols.Count());
        for (int p = 0; p < a.pols.Count(); ++p) {
            EXPECT_EQ(a.pols[p]->sketchColor, s.colour);
            EXPECT_EQ(b.pols[p]->sketchColor, s.colour);
            ASSERT_EQ(a.pols[p]->chain.m_count, b.pols[p]->chain.m_count);
            for (int k = 0; k < a.pols[p]->chain.m_count; ++k) EXPECT_EQ(a.pols[p]->chain[k], b.pols[p]->chain[k]);
        }
        ASSERT_EQ(a.polTopo.pntPolI.Count(), b.polTopo.pntPolI.Count());
        for (int i = 0; i < a.polTopo.pntPolI.Count(); ++i) {
            const DynamicArray<PolPntI>&la = *a.polTopo.pntPolI[i], &lb = *b.polTopo.pntPolI[i];
            ASSERT_EQ(la.m_count, lb.m_count) << "point " << i;
            for (int k = 0; k < la.m_count; ++k)
                EXPECT_TRUE(la[k].pol == lb[k].pol && la[k].pos == lb[k].pos) << "point " << i << " entry " << k;
        }
        ASSERT_EQ(a.uvMaps.Count(), 1);
        ASSERT_EQ(b.uvMaps.Count(), 2);
        const PolysUVMap &ma = *a.uvMaps[0], &mb = *b.uvMaps[1];
        EXPECT_TRUE(ma.IsValid(a));
        EXPECT_TRUE(ma.IsName("1"));
        ASSERT_EQ(ma.uv.m_count, mb.uv.m_count);
        for (int i = 0; i < ma.uv.m_count; ++i) EXPECT_TRUE(ma.uv[i] == mb.uv[i]) << "pool entry " << i;
        ASSERT_EQ(ma.polUV.Count(), mb.polUV.Count());
        for (int p = 0; p < ma.polUV.Count(); ++p) {
            const UVChainC ca = ma.Chain(p), cb = mb.Chain(p);
            ASSERT_EQ(ca.m_count, cb.m_count) << "polygon " << p;
            for (int k = 0; k < ca.m_count; ++k) EXPECT_EQ(ca[k], cb[k]) << "polygon " << p << " corner " << k;
        }
    }
}

// With one allocation failing anywhere from the sweep's last allocation back to the first one
// that changes its points (before them the path is another), a sweep on a fresh mesh, and one on a
// mesh with a map already (the general way: AllocPntPolI, MapQuadGrid), leaves its lists and maps
// valid, every quad it made with the UVs of the same quad swept without a failure or with none, and
// each cap corner with a UV with the failure-free one (the cell of a quad told from the quads made,
// which the sweep does not report on a fresh mesh).
TEST(PipeSweep, AFailedAllocationLeavesASoundMesh)
{
    Sweep s;
    s.profile = 1;
    s.sides = 2;
    const std::initializer_list<V3> pts = {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(2, 1, 1)};
    const auto chainOf = [](const Pol& pol) {
        return std::vector<int>(pol.chain.m_array, pol.chain.m_array + pol.Count());
    };
    for (const bool general : {false, true}) {
        const auto setUp = [&](Built& b) {
            b.uv.Active = 1;
            // With room for the sweep's chains: a map that cannot grow a chain for a new polygon is
            // not the UV step's to mend.
            if (general) b.mesh.uvMaps[b.mesh.uvMaps.AddEmptyMap("other", 0)]->polUV.Reserve(64, 256);
        };
        Built clean;
        setUp(clean);
        constexpr int kPlenty = 1 << 30;
        SetAllocFailAfter(kPlenty);
        Build(clean, s, pts);
        const int allocations = kPlenty - SetAllocFailAfter(-1);
        ASSERT_TRUE(clean.answer);
        const int maps = clean.mesh.uvMaps.Count();
        const PolysUVMap& cleanMap = *clean.mesh.uvMaps[maps - 1];
        std::map<std::vector<int>, int> cleanPol;
        for (int p = 0; p < clean.mesh.pols.Count(); ++p) cleanPol[chainOf(*clean.mesh.pols[p])] = p;
        int failures = 0, partial = 0, bare = 0;
        for (int after = allocations - 1; after >= 0; --after) {
            Built b;
            setUp(b);
            SetAllocFailAfter(after);
            Build(b, s, pts);
            SetAllocFailAfter(-1);
            bool samePoints = b.mesh.pnts.Count() == clean.mesh.pnts.Count();
            for (int i = 0; samePoints && i < b.mesh.pnts.Count(); ++i)
                samePoints = b.mesh.pnts.pos[i] == clean.mesh.pnts.pos[i];
            if (!samePoints) break;
            ++failures;
            // Lists that lost an entry to the failure are the failure flag's to report; their store is sound.
            ASSERT_TRUE(b.mesh.polTopo.pntPolI.IsValid()) << general << " " << after;
            for (int m = 0; m < b.mesh.uvMaps.Count(); ++m)
                ASSERT_TRUE(b.mesh.uvMaps[m]->IsValid(b.mesh)) << general << " map " << m << " " << after;
            if (b.mesh.uvMaps.Count() < maps) continue;
            const PolysUVMap& map = *b.mesh.uvMaps[maps - 1];
            partial += b.mesh.pols.Count() < clean.mesh.pols.Count();
            for (int p = 0; p < b.mesh.pols.Count(); ++p) {
                const auto it = cleanPol.find(chainOf(*b.mesh.pols[p]));
                if (it == cleanPol.end()) continue;  // a chain the failure cut short
                const UVChainC uv = map.Chain(p), want = cleanMap.Chain(it->second);
                int mapped = 0;
                for (int k = 0; k < uv.m_count; ++k)
                    if (uv[k] >= 0) {
                        ++mapped;
                        EXPECT_TRUE(map.uv[uv[k]] == cleanMap.uv[want[k]])
                            << general << " polygon " << p << " corner " << k << ", failing after " << after;
                    }
                if (b.mesh.pols[p]->Count() == 4) {
                    EXPECT_TRUE(mapped == 0 || mapped == 4) << general << " quad " << p << ", failing after " << after;
                    bare += mapped == 0;
                }
            }
        }
        EXPECT_GT(failures, 20) << general;
        EXPECT_GT(partial, 0) << general << ": some failure left part of the quads";
        EXPECT_GT(bare, 0) << general << ": some failure left quads without UVs";
    }
}

// Nothing is built, and the answer says so, for these.
TEST(PipeSweep, RefusedInputsBuildNothing)
{
    struct Case {
        const char* what;
        Sweep sweep;
        int points;
        bool builds;
    };
    auto with = [](auto f) {
        Sweep s;
        f(s);
        return s;
    };
    const Case cases[] = {
        {"width 0.00001", with([](Sweep& s) { s.width = 0.00001; }), 3, true},
        {"width 0.000009", with([](Sweep& s) { s.width = 0.000009; }), 3, false},
        {"one point", Sweep(), 1, false},
        {"kind 2", with([](Sweep& s) { s.kind = 2; }), 3, false},
        {"path kind 3", with([](Sweep& s) { s.path = 3; }), 3, false},
        {"circle of 0 sides", with([](Sweep& s) { s.profile = 1, s.sides = 0; }), 3, false},
        {"NURBS circle of 0 sides", with([](Sweep& s) { s.kind = 1, s.profile = 1, s.sides = 0; }), 3, true},
        {"past 2^24 points", with([](Sweep& s) { s.profile = 1, s.sides = 1 << 21; }), 3, false},
        {"curve of 2^30 divisions", with([](Sweep& s) { s.path = 1, s.railDiv = 1 << 30; }), 3, false},
        {"NURBS curve of 2^30 divisions", with([](Sweep& s) { s.kind = 1, s.path = 1, s.railDiv = 1 << 30; }), 3,
         false},
    };
    const V3 chain[] = {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)};
    for (const Case& c : cases) {
        Built b;
        PipeSweep::Pos points;
        DynamicArray<double> values;
        for (int i = 0; i < c.points; ++i) points.Add(chain[i], 3), values.Add(1.0, 3);
        const Sweep& s = c.sweep;
        b.answer = PipeSweep::AllocPipe(b.mesh, s.kind, s.profile, s.width, s.sides, s.path, s.railDiv, points, values,
                                        s.normal, s.closed, 3, s.name, b.uv, s.thresh);
        EXPECT_EQ(b.answer, c.builds) << c.what;
        EXPECT_EQ(b.mesh.pols.Count() + b.mesh.surfs.Count() > 0, c.builds) << c.what;
    }
}

// Value i is the radius at point i; a closed chain's first value rounds its closing corner.
TEST(PipeSweep, RoundModeRadiiBelongToTheirCorners)
{
    const V3 P[] = {V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(0, 2, 0)};
    struct Case {
        bool closed;
        std::initializer_list<double> radii;
        bool sharp[4];
    };
    const Case cases[] = {
        {false, {0, 0, 0.5, 0}, {true, true, false, true}},
        {false, {0, 0.5, 0, 0}, {true, false, true, true}},
        {true, {0.5, 0, 0, 0}, {false, true, true, true}},
        {true, {0, 0, 0, 0.5}, {true, true, true, false}},
    };
    for (const Case& c : cases) {
        Sweep s;
        s.path = 2;
        s.closed = c.closed;
        Built b;
        Build(b, s, {P[0], P[1], P[2], P[3]}, c.radii);
        ASSERT_TRUE(b.answer);
        const std::vector<V3> centres = RingCentres(b.mesh);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(HasPoint(centres, P[i]), c.sharp[i]) << c.closed << " corner " << i;
        const MeshReport r = CheckMesh(FacesOf(b.mesh));
        EXPECT_TRUE(r.Closed()) << r.Text();
    }
}

// A NURBS pipe drawn in a turned plane is the ground pipe turned.
TEST(PipeSweep, NurbsPipeFollowsItsPlane)
{
    const double c = std::cos(0.7), si = std::sin(0.7);
    // About the X axis by 0.7 rad.
    auto turn = [&](const V3& p) { return V3(p.x, c * p.y - si * p.z, si * p.y + c * p.z); };
    const V3 ground[] = {V3(0, 0, 0), V3(2, 0, 0), V3(2, 1, 0), V3(3, 2, 0)};
    for (int path : {0, 1, 2}) {
        for (int profile : {0, 1}) {
            Sweep s;
            s.kind = 1;
            s.path = path;
            s.profile = profile;
            Built a, b;
            Build(a, s, {ground[0], ground[1], ground[2], ground[3]}, {0.3, 0.3, 0.3, 0.3});
            s.normal = turn(V3(0, 0, 1));
            Build(b, s, {turn(ground[0]), turn(ground[1]), turn(ground[2]), turn(ground[3])}, {0.3, 0.3, 0.3, 0.3});
            ASSERT_TRUE(a.answer && b.answer) << path << profile;
            EXPECT_GT(a.mesh.surfs.Count(), 0);
            EXPECT_EQ(a.mesh.surfs.Count(), b.mesh.surfs.Count());
            ASSERT_EQ(a.mesh.pnts.Count(), b.mesh.pnts.Count());
            double worst = 0;
            for (int i = 0; i < a.mesh.pnts.Count(); ++i)
                worst = std::max(worst, (turn(a.mesh.pnts.pos[i]) - b.mesh.pnts.pos[i]).Length());
            EXPECT_LT(worst, 1e-9) << path << profile;
        }
    }
}
