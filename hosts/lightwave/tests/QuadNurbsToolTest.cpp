// The quad-to-NURBS tool in the headless Modeler: selected quad grids become 'WSUR' surfaces of
// their points; faces in no grid, and grids that give no surface, stay; End disarms the tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/curves/NurbsSurface.h"
#include "core/foundation/Path.h"
#include "core/mesh/surfaces/NSurf.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/QuadNurbsTool.h"
#include "hosts/lightwave/tests/LwMeshHash.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"

namespace {
using P3 = LwMeshBuilder::P3;

// A decoded surface with the points it was read with.
struct Decoded {
    // Declared before surf, so it is destroyed after it: members go in reverse order.
    Points<double> pnts;
    std::unique_ptr<Surf> surf;
    // Null when nothing was decoded or the surface is no NSurf, so the tests assert on it before
    // they read the net. The pointer is not owned; keep the Decoded alive while using it.
    const NurbsSurface<double>* Net() const
    {
        const auto* n = dynamic_cast<const NSurf*>(surf.get());
        return n ? n->surface.Obj() : nullptr;
    }
};

// The distance from p to the surface: a sampled start refined on ever smaller parameter boxes.
double DistanceTo(const NurbsSurface<double>& s, const Vec3<double>& p)
{
    const double u0 = s.knotU.StartT(), u1 = s.knotU.EndT(), v0 = s.knotV.StartT(), v1 = s.knotV.EndT();
    // The huge start for best lets the first sample win. The first box is the whole parameter
    // range, centred on its middle.
    double bu = u0, bv = v0, best = 1e300, du = (u1 - u0), dv = (v1 - v0);
    double cu = 0.5 * (u0 + u1), cv = 0.5 * (v0 + v1);
    for (int round = 0; round < 40; ++round) {
        for (int i = -10; i <= 10; ++i)
            for (int j = -10; j <= 10; ++j) {
                // The offsets i / 20 run from -0.5 to 0.5, so 21 samples a direction span the box
                // edge to edge: over a range of 0 to 1, round 0 tries 0, 0.05, up to 1. The clamp
                // keeps a box centred near a border inside the knot range.
                const double u = std::clamp(cu + du * i / 20.0, u0, u1), v = std::clamp(cv + dv * j / 20.0, v0, v1);
                Vec3<double> S;
                s.CalcPnt(S, u, v);
                const double d = (S - p).Length();
                if (d < best) best = d, bu = u, bv = v;
            }
        // The next box is a quarter as wide around the best sample so far, reaching 2.5 of the old
        // steps to each side, which leaves room for a minimum between samples. best is kept from
        // round to round, so the result can only fall.
        cu = bu, cv = bv, du *= 0.25, dv *= 0.25;
    }
    // This is the distance to a point really on the surface, so it never understates the true
    // distance beyond rounding: a tiny result proves that the surface passes by p.
    return best;
}
}  // namespace

// GoogleTest makes a new fixture object for each test, so no mesh carries over from one test to
// the next. Loops inside a test share m_host and must clear it themselves.
class QuadNurbsToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
    }
    // Reads the live polygons anew on each call, so a call after a build sees what that build
    // left.
    std::vector<const LwCorePolygon*> OfType(std::uint32_t type) const
    {
        std::vector<const LwCorePolygon*> out;
        for (const LwCorePolygon* p : m_host.polygons.Live())
            if (p->type == type) out.push_back(p);
        return out;
    }
    void SelectAll()
    {
        LwMeshBuilder m(m_host.polygons);
        for (LwCorePolygon* p : m_host.polygons.Live()) m.SelectPolygon(p);
    }
    // Everything selected, then Run.
    void Convert(int mode)
    {
        SelectAll();
        Run(mode);
    }
    // Activation, one build, End with the build kept, Done.
    void Run(int mode)
    {
        // Selects nothing itself: the tool works on whatever the caller selected. A failed ASSERT
        // here returns from this helper only, and the calling test goes on to its own checks.
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_QuadNurbsTool), 0);
        // Set between activation and build, so the build uses this mode whatever the options held
        // before. 0 takes the grid points as control points, 1 interpolates them.
        options.Obj()->quadNurbsConversionMode = mode;
        // Null does not mean that a surface was made: the interpolated torus, which builds none,
        // passes here as well.
        EXPECT_EQ(run.Build(), nullptr);
        run.End(true);
        run.Done();
    }
    // Every 'WSUR' polygon decoded as the module reads it.
    std::vector<Decoded> Surfaces()
    {
        std::vector<Decoded> out;
        LwElements e;
        // Opens a mesh edit that must stay paired with the EndEdit after the loop.
        e.AddLwMesh(LwElements::kReadAll, kLwTypeWSUR, kLwLayerPrimary, m_host.BeginEdit());
        for (int i = 0; i < e.PolCount(); ++i) {
            Decoded d;
            DynamicArray<int> map;
            map.ReAlloc(e.PntCount());
            // Each polygon gets its own map, all -1, to go with its own pnts, so no entry from the
            // surface before it leaks into the next.
            for (int k = 0; k < map.m_count; ++k) map[k] = -1;
            // The unique_ptr takes over the acquired surface. If that is null, Net() answers null
            // and the test's ASSERT stops there.
            d.surf.reset(e.AcquireSurf(d.pnts, i, map));
            out.push_back(std::move(d));
        }
        m_host.EndEdit();
        e.Bind(nullptr);
        return out;
    }
    // Every live polygon refers to live points only.
    void ExpectLivePoints() const
    {
        // Catches a build that removes a point which a new surface or a remaining face still
        // lists.
        for (const LwCorePolygon* p : m_host.polygons.Live())
            for (LwPntID id : p->ids) EXPECT_TRUE(m_host.polygons.IsPoint(id));
    }
    LwHost m_host;
};

TEST_F(QuadNurbsToolTest, OneQuadIsABilinearPatch)
{
    LwMeshBuilder m(m_host.polygons);
    // The third corner is lifted to z 1, so the four corners lie in no common plane and the patch
    // has to bend.
    m.PolygonAt(kLwTypeFACE, {{0, 0, 0}, {2, 0, 0}, {2, 1, 1}, {0, 1, 0}});
    Convert(0);
    EXPECT_TRUE(OfType(kLwTypeFACE).empty());
    ASSERT_EQ(OfType(kLwTypeWSUR).size(), 1u);
    ExpectLivePoints();
    std::vector<Decoded> s = Surfaces();
    ASSERT_EQ(s.size(), 1u);
    const NurbsSurface<double>* n = s[0].Net();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->Pw.nRows, 2);
    EXPECT_EQ(n->Pw.nCols, 2);
    // The middle of a bilinear patch is the mean of its corners: x (0+2+2+0)/4 = 1, y (0+0+1+1)/4
    // = 0.5, z (0+0+1+0)/4 = 0.25. That holds whichever corner the net starts at and whichever way
    // u runs.
    const double um = 0.5 * (n->knotU.StartT() + n->knotU.EndT()), vm = 0.5 * (n->knotV.StartT() + n->knotV.EndT());
    Vec3<double> c;
    n->CalcPnt(c, um, vm);
    EXPECT_NEAR(c.x, 1.0, 1e-12);
    EXPECT_NEAR(c.y, 0.5, 1e-12);
    EXPECT_NEAR(c.z, 0.25, 1e-12);
}

TEST_F(QuadNurbsToolTest, GridsBecomeSurfacesOfTheirPoints)
{
    const struct {
        const char* what;
        int blocks, nx, ny, mode;
        int rows, cols;  // the net, either way round
    } cases[] = {
        {"a 3 x 2 grid", 1, 3, 2, 0, 4, 3},
        {"two 2 x 2 blocks", 2, 2, 2, 0, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_host.polygons.Clear();
        LwMeshBuilder m(m_host.polygons);
        for (int b = 0; b < c.blocks; ++b) {
            // The point count before the grid is added marks where this block's points begin, so
            // only they are shifted.
            const int first = m_host.polygons.PointCount();
            m.Grid(c.nx, c.ny);
            for (int k = first; k < m_host.polygons.PointCount(); ++k) {
                const double* xyz = m_host.polygons.Point(k)->xyz;
                // Blocks lie 10 apart and are 2 wide, so they share no points and must give one
                // surface each.
                m_host.polygons.MovePoint(k, xyz[0] + 10 * b, xyz[1], xyz[2]);
            }
        }
        Convert(c.mode);
        EXPECT_TRUE(OfType(kLwTypeFACE).empty());
        ExpectLivePoints();
        std::vector<Decoded> s = Surfaces();
        ASSERT_EQ(int(s.size()), c.blocks);
        for (const Decoded& d : s) {
            const NurbsSurface<double>* n = d.Net();
            ASSERT_NE(n, nullptr);
            // The product alone would let a 2 x 6 net pass for 4 x 3; the check on the rows rules
            // that out while still allowing 3 x 4.
            EXPECT_EQ(n->Pw.nRows * n->Pw.nCols, c.rows * c.cols);
            EXPECT_TRUE(n->Pw.nRows == c.rows || n->Pw.nRows == c.cols);
        }
    }
}

TEST_F(QuadNurbsToolTest, InterpolatedPassesThroughEveryGridPoint)
{
    LwMeshBuilder m(m_host.polygons);
    m.Grid(3, 2);
    std::vector<Vec3<double>> grid;
    for (int k = 0; k < m_host.polygons.PointCount(); ++k) {
        const double* xyz = m_host.polygons.Point(k)->xyz;
        // Uneven heights, at most 0.3 either way, keep the grid from being flat, where a surface
        // could meet the points without interpolating them.
        m_host.polygons.MovePoint(k, xyz[0], xyz[1], 0.3 * std::sin(1.7 * k));
        // Read back after the move, so the expected points are the ones the mesh holds.
        const double* moved = m_host.polygons.Point(k)->xyz;
        grid.emplace_back(moved[0], moved[1], moved[2]);
    }
    Convert(1);
    EXPECT_TRUE(OfType(kLwTypeFACE).empty());
    ExpectLivePoints();
    std::vector<Decoded> s = Surfaces();
    ASSERT_EQ(s.size(), 1u);
    const NurbsSurface<double>* n = s[0].Net();
    ASSERT_NE(n, nullptr);
    for (const Vec3<double>& p : grid) EXPECT_LT(DistanceTo(*n, p), 1e-9);
    // The counter-check: a grid point raised by 1 must be far from the surface, so a DistanceTo
    // that answered near zero for everything would fail.
    EXPECT_GT(DistanceTo(*n, grid[5] + Vec3<double>(0, 0, 1)), 0.5);
}

TEST_F(QuadNurbsToolTest, ATorusInterpolatedBuildsNothingAndKeepsItsFaces)
{
    LwMeshBuilder m(m_host.polygons);
    const int nu = 8, nv = 6;
    std::vector<int> at;
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            // a runs around the ring and b around the tube; r swings between 1.5 and 2.5.
            const double a = 2 * M_PI * i / nu, b = 2 * M_PI * j / nv, r = 2 + 0.5 * std::cos(b);
            at.push_back(m.Point({r * std::cos(a), r * std::sin(a), 0.5 * std::sin(b)}));
        }
    // The modulo joins the last row and column to the first, so the grid has no border. For i 7, j
    // 5 the corners are at[47], at[5], at[0] and at[42].
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j)
            m.Polygon(kLwTypeFACE, {at[i * nv + j], at[((i + 1) % nu) * nv + j], at[((i + 1) % nu) * nv + (j + 1) % nv],
                                    at[i * nv + (j + 1) % nv]});
    Convert(1);
    EXPECT_TRUE(OfType(kLwTypeWSUR).empty());
    // All 48 faces must survive, as the second conversion below starts from this same mesh.
    EXPECT_EQ(OfType(kLwTypeFACE).size(), std::size_t(nu * nv));
    ExpectLivePoints();
    // As control points the same grid is one surface closed both ways.
    Convert(0);
    EXPECT_EQ(OfType(kLwTypeWSUR).size(), 1u);
    EXPECT_TRUE(OfType(kLwTypeFACE).empty());
    ExpectLivePoints();
}

TEST_F(QuadNurbsToolTest, ATriangleBesideTheGridStays)
{
    LwMeshBuilder m(m_host.polygons);
    m.Grid(2, 2);
    const LwPolygonHandle tri = m.PolygonAt(kLwTypeFACE, {{5, 0, 0}, {6, 0, 0}, {5, 1, 0}});
    Convert(0);
    EXPECT_EQ(OfType(kLwTypeWSUR).size(), 1u);
    ASSERT_EQ(OfType(kLwTypeFACE).size(), 1u);
    // Compares handles, so the face left must be the original triangle and not a new one of the
    // same shape. It was selected along with the grid.
    EXPECT_EQ(OfType(kLwTypeFACE)[0], tri);
    ExpectLivePoints();
}

TEST_F(QuadNurbsToolTest, AfterEndOnlyAMouseDownArmsTheBuild)
{
    LwMeshBuilder m(m_host.polygons);
    m.Grid(1, 1);
    SelectAll();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_QuadNurbsTool), 0);
    // Right after activation the tool asks for an update, so the idle build below is the effect of
    // End.
    EXPECT_EQ(run.Step(), kLwTestUpdate);
    run.End(false);
    // The build answers null although it converts nothing; only the polygon counts that follow
    // show that the tool is disarmed.
    EXPECT_EQ(run.Build(), nullptr);
    EXPECT_TRUE(OfType(kLwTypeWSUR).empty());
    EXPECT_EQ(OfType(kLwTypeFACE).size(), 1u);
    // The down re-arms the tool and its update converts.
    EXPECT_EQ(run.Down("Top", {0.5, 0, 0.5}), 1);
    EXPECT_EQ(OfType(kLwTypeWSUR).size(), 1u);
    EXPECT_TRUE(OfType(kLwTypeFACE).empty());
    run.End(true);
    run.Done();
    ExpectLivePoints();
}

// The form saves at once; "Interpolated" typed there makes the surface pass through the grid.
TEST_F(QuadNurbsToolTest, FormConformsAndItsModeBuilds)
{
    LwMeshBuilder m(m_host.polygons);
    m.Grid(3, 2);
    std::vector<Vec3<double>> grid;
    for (int k = 0; k < m_host.polygons.PointCount(); ++k) {
        const double* xyz = m_host.polygons.Point(k)->xyz;
        m_host.polygons.MovePoint(k, xyz[0], xyz[1], 0.3 * std::sin(1.7 * k));
        const double* moved = m_host.polygons.Point(k)->xyz;
        grid.emplace_back(moved[0], moved[1], moved[2]);
    }
    SelectAll();
    LoadOptions(options, g_opt);
    // Saving mode 0 first gives the form a known start, so an interpolated surface at the end can
    // only come from the value set through the form.
    options.Obj()->quadNurbsConversionMode = 0;
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_QuadNurbsTool), 0);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    st_QuadNurbsData* d = static_cast<st_QuadNurbsData*>(run.Tool().instance);
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    using S = XPanelSet;
    // The order of the value rows matters: 1 is the last one given to the mode, which leaves
    // "Interpolated" set for the build further down.
    const XPanelTable table{
        "quad to nurbs",
        {{kQuadNurbsMode, "Conversion Mode", "iChoice", "integer"}},
        {kLwXpValue, kLwXpStringList},
        {0x8001},
        {
            {kQuadNurbsMode, S::Int, {2}, 0, {0}, false, 0, 0},
            {kQuadNurbsMode, S::Int, {-1}, 0, {0}, false, 0, 0},
            {kQuadNurbsMode, S::Int, {1}, 2, {1}, true, 1, 1},
            {0x8001, S::Int, {1}, 0, {0}, false, 0, 0},
        },
    };
    for (const std::string& diff : XPanelConformance(*form, table, {record.Text(), tree.Text()}, &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    ASSERT_FALSE(form->hints.empty());
    EXPECT_EQ(form->hints[0].tag, kLwXpValue);
    EXPECT_EQ(form->hints[0].words, (std::vector<LwXPanelHint>{kQuadNurbsMode, 1}));
    EXPECT_EQ(form->StringList(kQuadNurbsMode), (std::vector<std::string>{"Control Points", "Interpolated"}));
    EXPECT_EQ(run.Build(), nullptr);
    run.End(true);
    run.Done();
    std::vector<Decoded> s = Surfaces();
    ASSERT_EQ(s.size(), 1u);
    const NurbsSurface<double>* n = s[0].Net();
    ASSERT_NE(n, nullptr);
    // Fails if the build still used mode 0, since the uneven grid points would then serve as
    // control points and the surface would miss inner ones.
    for (const Vec3<double>& p : grid) EXPECT_LT(DistanceTo(*n, p), 1e-9);
}

// Seeded grids of jittered quads, selected whole, with a stray selected point, with a selected
// triangle beside them, or in part: the mesh after the build, hashed.
TEST_F(QuadNurbsToolTest, SeededGridsHashAsBefore)
{
    LwMeshHash all[2];
    for (int mode = 0; mode < 2; ++mode)
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(seed);
            m_host.polygons.Clear();
            // The mode is part of the seed, so the two modes draw different meshes: seed 1 starts
            // from 7919 in mode 0 and 7920 in mode 1.
            LwSeeded g{seed * 7919 + std::uint64_t(mode)};
            LwMeshBuilder m(m_host.polygons);
            const int blocks = 1 + g.Below(2);
            for (int b = 0; b < blocks; ++b) {
                // nx and ny are drawn in separate statements because the order in which function
                // arguments are evaluated is not fixed, and swapped draws would change the hashes.
                const int nx = 1 + g.Below(7);
                const int ny = 1 + g.Below(5);
                const int first = m_host.polygons.PointCount();
                m.Grid(nx, ny);
                for (int k = first; k < m_host.polygons.PointCount(); ++k) {
                    const double* xyz = m_host.polygons.Point(k)->xyz;
                    const double z = 0.05 * g.Below(9);
                    // 20 apart keeps blocks up to 7 wide from touching.
                    m_host.polygons.MovePoint(k, xyz[0] + 20 * b, xyz[1], z);
                }
            }
            const LwPolygonHandle tri = m.PolygonAt(kLwTypeFACE, {{-3, 0, 0}, {-2, 0, 0}, {-3, 1, 0}});
            const int stray = m.Point({-5, -5, 0});
            // 0 selects the grids alone, 1 adds the stray point, 2 adds the triangle, 3 leaves out
            // quads at random.
            const int kind = g.Below(4);
            LwMeshBuilder sel(m_host.polygons);
            for (LwCorePolygon* p : m_host.polygons.Live()) {
                if (p == tri) continue;
                // The short circuit draws a number per quad only for kind 3. Drawing for the other
                // kinds too would shift nothing in this mesh, since each seed starts its own
                // generator.
                if (kind < 3 || g.Below(3) != 0) sel.SelectPolygon(p);
            }
            if (kind == 1) sel.SelectPoint(stray);
            if (kind == 2) sel.SelectPolygon(tri);
            // Hashed after the selecting, so a difference can only come from the run.
            LwMeshHash before;
            before.Add(m_host.polygons);
            // Run and not Convert, which would select everything and undo the drawn selection.
            Run(mode);
            std::string why;
            ASSERT_TRUE(m_host.polygons.Check(&why)) << why;
            ExpectLivePoints();
            LwMeshHash after;
            after.Add(m_host.polygons);
            EXPECT_NE(after.h, before.h);
            all[mode].Add(after.h);
        }
    // One value covers all 12 seeds of a mode, so a change to the draws, their order or the seed
    // count alters it just as a change in the tool does.
    EXPECT_EQ(all[0].h, 11848450221639180019ull);
#ifndef __clang__
    // The interpolated meshes are compared with a fixed value only outside Clang; the other checks
    // in the loop run everywhere.
    EXPECT_EQ(all[1].h, 3517998436929958374ull);
#endif
}
