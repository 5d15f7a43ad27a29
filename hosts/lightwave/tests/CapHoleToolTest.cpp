// Hole capping and the cap-hole tool in the headless Modeler: the saddle's ear orders in MIN and
// MAX mode, the refusals (maximum angle, buffers naming points they lack), the time limit through a
// scripted clock, the triangle merge, and the tool over open boxes with its messages and draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/foundation/Path.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/Messages.h"
#include "hosts/lightwave/classic/caphole.h"
#include "hosts/lightwave/classic/legacy/edges.h"
#include "hosts/lightwave/classic/legacy/elementsApi.h"
#include "hosts/lightwave/classic/q_CapHoleTool.h"
#include "hosts/lightwave/tests/CapHoleFormTable.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "hosts/lightwave/tests/MeshMeasures.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolHost.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/FuzzSeeds.h"
#include "testing/lightwave/XPanelConformance.h"

namespace {
using V3 = Vec3<double>;
using Corners = std::set<std::vector<int>>;

TEST(CapHoleJoin, TrianglesMergeIntoPolygons)
{
    struct Case {
        std::vector<int> poly;
        int a, b, c, at, answer;
        std::vector<int> after;
    };
    const Case cases[] = {
        {{0, 1, 2}, 0, 5, 1, 0, 1, {0, 5, 1, 2}},  // one shared side: a corner added
        {{0, 1, 2, 3}, 0, 2, 1, 0, 1, {0, 2, 3}},  // two shared sides: a corner removed
        {{0, 1, 2}, 0, 7, 8, 0, 0, {0, 1, 2}},     // no shared side
    };
    for (const Case& c : cases) {
        std::vector<int> poly = c.poly;
        poly.resize(poly.size() + 1);
        int size = int(c.poly.size());
        EXPECT_EQ(joinFaceNpol(poly.data(), &size, c.a, c.b, c.c, c.at), c.answer);
        poly.resize(std::size_t(size));
        EXPECT_EQ(poly, c.after);
    }
}

// A scripted processor clock: one second more at every reading.
int g_readings = 0;
double Ticking() { return double(g_readings++); }

class CapHole : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        options->DefaultOptions();
    }
    void TearDown() override
    {
        SetCapClock(nullptr);
        editm = nullptr;
        LwModuleTest::TearDown();
    }
    // One outline over new points at ps with an edge normal each; its capping in one edit. The
    // corner index lists of the faces written.
    Corners Cap(const std::vector<V3>& ps, const std::vector<V3>& normals, std::vector<int> outline = {})
    {
        editm = m_host.BeginEdit();
        std::vector<LwPntID> ids;
        for (const V3& p : ps) {
            double xyz[3] = {p.x, p.y, p.z};
            ids.push_back(editm->addPoint(editm->state, xyz));
        }
        if (outline.empty())
            for (int k = 0; k < int(ps.size()); ++k) outline.push_back(k);
        std::vector<V3> points = ps, units;
        for (const V3& n : normals) units.push_back(n / n.Length());
        int size = int(outline.size());
        int* outlines[1] = {outline.data()};
        V3* edgeNormals[1] = {units.data()};
        st_MH mh{};
        std::snprintf(mh.capSurface, sizeof mh.capSurface, "Default");
        std::snprintf(mh.holeSurface, sizeof mh.holeSurface, "Rim");
        mh.pointCount = int(ps.size());
        mh.pointIds = ids.data();
        mh.points = points.data();
        mh.outlineCount = 1;
        mh.outlineSizes = &size;
        mh.outlines = outlines;
        mh.normals = edgeNormals;
        st_CAPHOLETOOLDATA record{};
        record.hole = &mh;
        const std::size_t before = m_host.polygons.Polygons(kLwTypeFACE).size();
        capHole(&record);
        m_host.EndEdit();
        editm = nullptr;
        Corners faces;
        const auto all = m_host.polygons.Polygons(kLwTypeFACE);
        for (std::size_t k = before; k < all.size(); ++k) {
            std::vector<int> corners;
            for (LwPntID id : all[k]->ids) corners.push_back(int(std::find(ids.begin(), ids.end(), id) - ids.begin()));
            // Rotated to start at the lowest corner: the winding stays.
            std::rotate(corners.begin(), std::min_element(corners.begin(), corners.end()), corners.end());
            faces.insert(corners);
            EXPECT_EQ(all[k]->surface ? all[k]->surface->name : "", "Rim");
        }
        return faces;
    }
    // A 4-corner hole whose corners alternate 0.5 up and down; the surface across its edges
    // faces up, but across the last edge it leans towards +x.
    const std::vector<V3> m_saddle = {{0, 0, 0.5}, {1, 0, -0.5}, {1, 1, 0.5}, {0, 1, -0.5}};
    const std::vector<V3> m_saddleNormals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {1, 0, 1}};
    LwHost m_host;
};

// The ears (3, 0, 1), (0, 1, 2), (1, 2, 3), (2, 3, 0) score 35.26, 54.74, 54.74, 54.74 degrees in
// MIN mode and 90.26, 90.26, 90.26, 55.0 in MAX mode (computed): MIN clips corner 0 first, MAX
// corner 3. The two triangles bend 70.5 degrees apart, above the 5 degrees of a planar merge.
TEST_F(CapHole, SaddleEarOrderFollowsTheMode)
{
    struct Case {
        int maxMode, planar;
        Corners faces;
    };
    const Case cases[] = {
        {0, 1, {{0, 1, 3}, {1, 2, 3}}},
        {1, 1, {{0, 2, 3}, {0, 1, 2}}},
        {0, 0, {{0, 1, 3}, {1, 2, 3}}},
    };
    for (const Case& c : cases) {
        options->capPreferredAngle = c.maxMode;
        options->capPolygonsType = c.planar;
        EXPECT_EQ(Cap(m_saddle, m_saddleNormals), c.faces) << c.maxMode << " " << c.planar;
    }
}

TEST_F(CapHole, RefusedOutlinesStayOpen)
{
    // Every ear bends more than 0.1 against the surface.
    options->capMaximumAngle = 0.1;
    EXPECT_TRUE(Cap(m_saddle, m_saddleNormals).empty());
    options->DefaultOptions();
    options->capCapHole = 0;
    EXPECT_TRUE(Cap(m_saddle, m_saddleNormals).empty());
    options->DefaultOptions();
    // Outlines naming a point the buffer lacks, or a negative one.
    EXPECT_TRUE(Cap(m_saddle, m_saddleNormals, {0, 1, 2, 4}).empty());
    EXPECT_TRUE(Cap(m_saddle, m_saddleNormals, {0, -1, 2, 3}).empty());
    EXPECT_TRUE(m_host.polygons.Polygons(kLwTypeFACE).empty());
}

TEST_F(CapHole, PlanarOutlineIsOneFace)
{
    const std::vector<V3> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    EXPECT_EQ(Cap(square, {{0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}}), (Corners{{0, 1, 2, 3}}));
}

TEST_F(CapHole, TimeLimitEndsTheSearchButKeepsTheBest)
{
    // A non-planar ring of ten corners whose ears fall into several intervals under a maximum of
    // 1.9: four start intervals need growing. The clock is read at the start and after each of
    // them; with a limit of 0 the search ends after the first, and its best list is still added.
    const int z[10] = {-4, -3, 1, -2, 0, -3, 4, -4, -3, 1};
    const V3 normals[10] = {{-2, -1, 2}, {1, -2, 1}, {-2, 1, 1}, {1, 1, 2},  {2, 1, 1},
                            {2, -1, 1},  {0, 2, 1},  {0, 2, 2},  {-1, 1, 0}, {-2, 1, 0}};
    std::vector<V3> ring;
    for (int k = 0; k < 10; ++k) {
        const double a = 2 * M_PI * k / 10;
        ring.push_back({std::round(10 * std::cos(a)) / 10, std::round(10 * std::sin(a)) / 10, z[k] * 0.2});
    }
    SetCapClock(&Ticking);
    EXPECT_EQ(SetCapClock(&Ticking), &Ticking);
    options->capPolygonsType = 0;
    options->capMaximumAngle = 1.9;
    for (const auto& [limit, readings] : {std::pair<double, int>{5.0, 5}, {0.0, 2}}) {
        options->capTimeLimit = limit;
        g_readings = 0;
        EXPECT_EQ(Cap(ring, std::vector<V3>(normals, normals + 10)).size(), 8u) << limit;
        EXPECT_EQ(g_readings, readings) << limit;
    }
}

// ---- the tool ----

class CapHoleTool : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
    }
    // Unit boxes on "Box" without their top faces, from x on the x axis.
    void OpenBoxes(const std::vector<double>& xs = {0})
    {
        // What earlier tests queued and never showed.
        while (msg.GetMessage()) {}
        for (double x : xs) {
            LwMeshBuilder b(m_host.polygons);
            b.WithSurface("Box");
            for (LwPolygonHandle f : b.Box({x, 0, 0}, {x + 1, 1, 1})) {
                bool top = true;
                for (LwPntID id : f->ids) top = top && mesh_measures::Xyz(id)[1] == 1.0;
                if (top) m_host.polygons.RemovePolygon(f);
            }
        }
    }
    std::vector<const LwCorePolygon*> Faces() const
    {
        std::vector<const LwCorePolygon*> out;
        for (LwPolygonHandle h : m_host.polygons.Polygons(kLwTypeFACE)) out.push_back(h);
        return out;
    }
    // The messages the host showed since the last look.
    std::vector<std::pair<int, std::string>> Shown()
    {
        std::vector<std::pair<int, std::string>> out;
        for (std::size_t k = m_seen; k < m_host.Messages().size(); ++k)
            out.push_back({int(m_host.Messages()[k].kind), m_host.Messages()[k].text});
        m_seen = m_host.Messages().size();
        return out;
    }
    std::size_t m_seen = 0;
    LwHost m_host;
};

TEST_F(CapHoleTool, OpenBoxGetsItsTopBack)
{
    struct Case {
        int autoSurface, capHole;
        std::size_t faces;
        const char* surface;
    };
    const Case cases[] = {{1, 1, 6, "Box"}, {0, 1, 6, "Default"}, {1, 0, 5, ""}};
    double x = 0;
    for (const Case& c : cases) {
        for (LwPolygonHandle h : m_host.polygons.Polygons(kLwTypeFACE)) m_host.polygons.RemovePolygon(h);
        OpenBoxes({x += 10});
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_CapHoleTool), 0);
        options->capAutoSurface = c.autoSurface;
        options->capCapHole = c.capHole;
        run.Down("Top", {x + 0.5, 1, 0.5});
        run.End(true);
        run.Done();
        const auto faces = Faces();
        ASSERT_EQ(faces.size(), c.faces);
        if (c.capHole) {
            EXPECT_TRUE(mesh_measures::Closed(faces));
            EXPECT_NEAR(mesh_measures::Volume(faces), 1.0, 1e-12);
            const auto cap = std::find_if(faces.begin(), faces.end(), [](const LwCorePolygon* p) {
                return std::all_of(p->ids.begin(), p->ids.end(),
                                   [](LwPntID id) { return mesh_measures::Xyz(id)[1] == 1.0; });
            });
            ASSERT_NE(cap, faces.end());
            EXPECT_EQ((*cap)->ids.size(), 4u);
            EXPECT_EQ((*cap)->surface->name, c.surface);
        }
    }
}

// An L prism without its top, or without the side at x = 2 (its L faces then border the hole), its
// points made from each corner in turn, so that the hole's outline or its neighbours start at the
// reflex corner in some of the runs: the cap faces out in every one.
TEST_F(CapHoleTool, LShapedHoleCapsOutwardWhereverItsOutlineStarts)
{
    const double corners[6][2] = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    for (int run6 = 0; run6 < 12; ++run6) {
        const int start = run6 % 6;
        const bool top = run6 < 6;
        for (LwPolygonHandle h : m_host.polygons.Polygons(kLwTypeFACE)) m_host.polygons.RemovePolygon(h);
        const double x0 = 10.0 * run6;
        LwMeshBuilder b(m_host.polygons);
        b.WithSurface("Box");
        std::vector<int> lo, hi;
        for (int k = 0; k < 6; ++k) {
            const double* c = corners[(start + k) % 6];
            lo.push_back(b.Point({x0 + c[0], 0, c[1]}));
            hi.push_back(b.Point({x0 + c[0], 1, c[1]}));
        }
        // The closed prism in one winding, reversed if that winding faces in; then the top goes.
        const auto build = [&](bool reversed) {
            std::vector<std::vector<int>> faces = {lo, hi};
            std::reverse(faces[1].begin(), faces[1].end());
            for (int k = 0; k < 6; ++k) {
                const int n = (k + 1) % 6;
                faces.push_back({lo[k], hi[k], hi[n], lo[n]});
            }
            std::vector<LwPolygonHandle> made;
            for (auto& f : faces) {
                if (reversed) std::reverse(f.begin(), f.end());
                made.push_back(b.Polygon(kLwTypeFACE, f));
            }
            return made;
        };
        std::vector<LwPolygonHandle> made = build(false);
        if (mesh_measures::Volume(Faces()) < 0) {
            for (LwPolygonHandle h : made) m_host.polygons.RemovePolygon(h);
            made = build(true);
        }
        ASSERT_NEAR(mesh_measures::Volume(Faces()), 3.0, 1e-12) << run6;
        // Side k joins corners start + k and start + k + 1: corner 1 is (2, 0), corner 2 (2, 1).
        m_host.polygons.RemovePolygon(made[top ? 1 : 2 + (7 - start) % 6]);
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_CapHoleTool), 0);
        run.Down("Top", top ? LwVec3{x0 + 0.5, 1, 0.5} : LwVec3{x0 + 2, 1, 0.5});
        run.End(true);
        run.Done();
        const auto faces = Faces();
        ASSERT_EQ(faces.size(), 8u) << run6;
        EXPECT_TRUE(mesh_measures::Closed(faces)) << run6;
        EXPECT_NEAR(mesh_measures::Volume(faces), 3.0, 1e-12) << run6;
    }
}

TEST_F(CapHoleTool, OneHolePerAlternateClickThenNoMoreHoles)
{
    OpenBoxes({0, 3});
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_CapHoleTool), 0);
    run.Step();
    run.Down("Top", {0.5, 1, 0.5});
    EXPECT_EQ(Faces().size(), 11u);
    run.Down("Top", {0.5, 1, 0.5}, kLwToolFlagAltButton);
    EXPECT_EQ(Faces().size(), 12u);
    run.Down("Top", {0.5, 1, 0.5}, kLwToolFlagAltButton);
    EXPECT_EQ(Faces().size(), 12u);
    run.Help();
    EXPECT_EQ(Shown(), (std::vector<std::pair<int, std::string>>{{0, "No more holes!"}}));
    run.End(true);
    run.Done();
    const auto faces = Faces();
    EXPECT_TRUE(mesh_measures::Closed(faces));
    EXPECT_NEAR(mesh_measures::Volume(faces), 2.0, 1e-12);
}

TEST_F(CapHoleTool, MessagesOfTheBuildAndTheActivation)
{
    OpenBoxes();
    LwMeshBuilder b(m_host.polygons);
    // A point exactly on a box corner, and a polygon of two points away from the box.
    b.Point({0, 0, 0});
    b.Polygon(kLwTypeFACE, {b.Point({5, 5, 5}), b.Point({6, 5, 5})});
    m_host.layerListScripted = true;
    m_host.layerListText = "1 2";
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_CapHoleTool), 0);
    EXPECT_EQ(Shown(), (std::vector<std::pair<int, std::string>>{{1, "Select only one foreground layer!"}}));
    run.Down("Top", {0.5, 1, 0.5});
    run.Help();
    const auto shown = Shown();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0].second, "Merge points is possible!");
    EXPECT_EQ(shown[1].second, "Some polygon(s) are corrupted or less then 3 points! Use FixAnalyze command!");
    // The cap is made all the same.
    EXPECT_EQ(Faces().size(), 7u);
    run.End(true);
    run.Done();
}

// A 3 x 3 grid of unit quads in z 0 without the middle one, its inner corners alternating 0.5 up
// and down, the rim closed by one polygon: the saddle hole's 4 points.
std::vector<LwPntID> SaddleGrid(LwHost& host)
{
    LwMeshBuilder b(host.polygons);
    const auto at = [](int i, int j) { return j * 4 + i; };
    for (int j = 0; j <= 3; ++j)
        for (int i = 0; i <= 3; ++i) {
            const bool inner = i >= 1 && i <= 2 && j >= 1 && j <= 2;
            b.Point({double(i), double(j), inner ? ((i + j) % 2 ? -0.5 : 0.5) : 0.0});
        }
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (i != 1 || j != 1) b.Polygon(kLwTypeFACE, {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
    b.Polygon(kLwTypeFACE, {at(3, 0), at(2, 0), at(1, 0), at(0, 0), at(0, 1), at(0, 2), at(0, 3), at(1, 3), at(2, 3),
                            at(3, 3), at(3, 2), at(3, 1)});
    std::vector<LwPntID> inner;
    for (LwPolygonHandle h : host.polygons.Polygons(kLwTypeFACE))
        for (LwPntID id : h->ids) {
            const double* p = mesh_measures::Xyz(id);
            if (p[2] != 0 && std::find(inner.begin(), inner.end(), id) == inner.end()) inner.push_back(id);
        }
    return inner;
}

TEST_F(CapHoleTool, SaddleHoleGetsTwoTriangles)
{
    struct Case {
        int planar;
        double maxAngle;
        std::size_t triangles;
    };
    const Case cases[] = {{1, 2.530727415391778, 2}, {0, 2.530727415391778, 2}, {1, 0.1, 0}};
    for (const Case& c : cases) {
        LwHost host;
        host.MakeCurrent();
        const std::vector<LwPntID> inner = SaddleGrid(host);
        ASSERT_EQ(inner.size(), 4u);
        const std::size_t before = host.polygons.Polygons(kLwTypeFACE).size();
        LwToolRun run(host);
        ASSERT_EQ(run.Activate(&Activate_q_CapHoleTool), 0);
        options->capPolygonsType = c.planar;
        options->capMaximumAngle = c.maxAngle;
        run.Down("Top", {1.5, 1.5, 0});
        run.End(true);
        run.Done();
        std::vector<const LwCorePolygon*> faces, caps;
        for (LwPolygonHandle h : host.polygons.Polygons(kLwTypeFACE)) {
            faces.push_back(h);
            if (h->ids.size() == 3) caps.push_back(h);
        }
        EXPECT_EQ(caps.size(), c.triangles) << c.planar << " " << c.maxAngle;
        EXPECT_EQ(faces.size(), before + c.triangles);
        for (const LwCorePolygon* t : caps)
            for (LwPntID id : t->ids) EXPECT_NE(std::find(inner.begin(), inner.end(), id), inner.end());
        EXPECT_EQ(mesh_measures::Closed(faces), c.triangles > 0);
        m_host.MakeCurrent();
    }
}

TEST_F(CapHoleTool, OpenEdgesWithoutAClosedChain)
{
    // A closed box (corner k at the bits of k) with a flap on its edge 0-1: the flap's two other
    // sides are open edges that close no chain.
    LwMeshBuilder b(m_host.polygons);
    for (int k = 0; k < 8; ++k) b.Point({double(k & 1), double((k >> 1) & 1), double((k >> 2) & 1)});
    for (const std::vector<int>& f : std::vector<std::vector<int>>{
             {0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}})
        b.Polygon(kLwTypeFACE, f);
    b.Polygon(kLwTypeFACE, {1, 0, b.Point({0.5, -1, 0})});
    while (msg.GetMessage()) {}
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_CapHoleTool), 0);
    run.Down("Top", {0.5, 1, 0.5});
    run.Help();
    const auto shown = Shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), (std::pair<int, std::string>{0, "No more regular holes. Open edges in object(s)!"}));
    EXPECT_EQ(Faces().size(), 7u);
    // With no hole the draw shows the open edges.
    LwRecWireDraw draw;
    draw.access.axis = kLwAxisTop;
    run.Draw(draw);
    EXPECT_GT(draw.Count(LwRecWireDraw::LineTo), 0);
    EXPECT_EQ(draw.Count(LwRecWireDraw::Circle), 0);
    run.End(true);
    run.Done();
}

TEST_F(CapHoleTool, DrawsTheHoleOnlyBetweenBuildAndEnd)
{
    OpenBoxes();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_CapHoleTool), 0);
    {
        LwRecWireDraw draw;
        draw.access.axis = kLwAxisTop;
        run.Draw(draw);
        EXPECT_TRUE(draw.calls.empty()) << "drawn before the first build";
    }
    run.Down("Top", {0.5, 1, 0.5});
    LwRecWireDraw draw;
    draw.access.axis = kLwAxisTop;
    run.Draw(draw);
    ASSERT_FALSE(draw.calls.empty());
    EXPECT_EQ(draw.calls[0].primitive, LwRecWireDraw::MoveTo);
    EXPECT_EQ(draw.calls[0].value, 1);
    std::vector<double> radii;
    for (const auto& c : draw.calls)
        if (c.primitive == LwRecWireDraw::Circle) {
            radii.push_back(c.radius);
            EXPECT_EQ(c.value, 101);
        }
    std::sort(radii.begin(), radii.end());
    EXPECT_EQ(radii, (std::vector<double>{0.1, 0.1, 0.1, 0.1, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2}));
    // Each normal mark: a move to an edge's middle, a line one third of the longest edge (1).
    int marks = 0;
    for (std::size_t k = 0; k + 2 < draw.calls.size(); ++k) {
        const auto& m = draw.calls[k];
        const auto& l = draw.calls[k + 1];
        if (m.primitive != LwRecWireDraw::MoveTo || l.primitive != LwRecWireDraw::LineTo ||
            draw.calls[k + 2].primitive != LwRecWireDraw::MoveTo ||
            draw.calls[k + 3].primitive != LwRecWireDraw::Circle || draw.calls[k + 3].radius != 0.1)
            continue;
        const double d = std::hypot(l.pos[0] - m.pos[0], l.pos[1] - m.pos[1], l.pos[2] - m.pos[2]);
        EXPECT_NEAR(d, 1.0 / 3.0, 1e-6);
        ++marks;
    }
    EXPECT_EQ(marks, 4);
    // "ALWAYS": the 4 open edges of the hole's rim too, one line each.
    options->capShowOpenEdges = 1;
    LwRecWireDraw always;
    always.access.axis = kLwAxisTop;
    run.Draw(always);
    EXPECT_EQ(always.Count(LwRecWireDraw::LineTo), draw.Count(LwRecWireDraw::LineTo) + 4);
    run.End(true);
    LwRecWireDraw after;
    after.access.axis = kLwAxisTop;
    run.Draw(after);
    EXPECT_TRUE(after.calls.empty()) << "drawn after End";
    run.Done();
}

TEST_F(CapHoleTool, DoneRightAfterABuildFreesEverything)
{
    OpenBoxes();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_CapHoleTool), 0);
    run.Down("Top", {0.5, 1, 0.5});
    // No End: the leak checker at exit finds nothing held.
    run.Done();
    EXPECT_EQ(elements.allocated, 0);
}

}  // namespace

// The form's table; its sets run with a reference length of 2.
const XPanelTable& CapHoleFormTable()
{
    using S = XPanelSet;
    static const XPanelTable table{
        "cap hole",
        {{kChtDefaults, "Default Settings", "vButton", "integer"},
         {kChtShowOpenEdges, "Show Open Edges", "iChoice", "integer"},
         {kChtOpenEdges, "Open edges count", "sInfo", "string"},
         {kChtMergeHole, "Merge Hole", "iBoolean", "integer"},
         {kChtRelative, "Relative Distance", "percent", "percent"},
         {kChtAbsolute, "Absolute Distance", "distance", "distance"},
         {kChtCapHole, "Cap Hole", "iBoolean", "integer"},
         {kChtPreferredAngle, "Preferred Angle", "iChoice", "integer"},
         {kChtMaxAngle, "Maximum Angle", "angle", "angle"},
         {kChtPolygonsType, "Polygons type", "iChoice", "integer"},
         {kChtNonPlanarity, "Max non-planarity", "angle", "angle"},
         {kChtAutoSurface, "Auto Surface", "iBoolean", "integer"},
         {kChtSurface, "Surface", "iPopChoice", "integer"},
         {kChtTimeLimit, "Cap time limit[s]", "float", "float"},
         {kChtHolePoints, "Hole Points", "sInfo", "string"},
         {kChtMergedHoles, "After merge Holes", "sInfo", "string"},
         {kChtMergedPoints, "After merge Points", "sInfo", "string"}},
        {kLwXpButton, kLwXpStringList, kLwXpMin, kLwXpMin, kLwXpMin, kLwXpDivider, kLwXpMin, kLwXpMax, kLwXpMin,
         kLwXpMax, kLwXpStringList, kLwXpStringList, kLwXpPopFuncs, kLwXpDivider, kLwXpDivider, kLwXpDivider},
        {kChtDefaults, 0x8004},
        {
            {kChtShowOpenEdges, S::Int, {1}, 2, {1}, true, 1, 3},
            {kChtShowOpenEdges, S::Int, {2}, 0, {0}, false},
            {kChtMergeHole, S::Int, {0}, 2, {0}, true, 1, 3},
            {kChtCapHole, S::Int, {0}, 2, {0}, true, 1, 3},
            {kChtPreferredAngle, S::Int, {1}, 2, {1}, true, 1, 3},
            {kChtPreferredAngle, S::Int, {-1}, 0, {0}, false},
            {kChtMaxAngle, S::Double, {1.0}, 2, {1.0}, true, 1, 3},
            {kChtMaxAngle, S::Double, {NAN}, 0, {0}, false},
            {kChtPolygonsType, S::Int, {0}, 2, {0}, true, 1, 3},
            {kChtNonPlanarity, S::Double, {0.5}, 2, {0.5}, true, 1, 3},
            {kChtTimeLimit, S::Double, {2.5}, 2, {2.5}, true, 1, 3},
            {kChtTimeLimit, S::Double, {-1}, 2, {0}, true, 1, 3},
            // No save: the distances, the automatic surface and the surface.
            {kChtAutoSurface, S::Int, {0}, 2, {0}, false, 1, 3},
            {kChtRelative, S::Double, {0.25}, 2, {0.25}, false, 1, 3},
            {kChtAbsolute, S::Double, {1}, 2, {1}, false, 1, 3},
            {kChtSurface, S::Int, {0}, 2, {0}, false, 1, 3},
            {0x8004, S::Int, {1}, 0, {0}, false},
        },
    };
    return table;
}

namespace {
// ---- the form ----

TEST_F(CapHoleTool, FormConformsToItsTable)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_CapHoleTool), 0);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    auto* d = static_cast<st_CAPHOLETOOLDATA*>(run.Tool().instance);
    d->hole->longestEdge = 2;
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    const double maxAngle = 2.530727415391778;
    const XPanelTable& table = CapHoleFormTable();
    for (const std::string& diff : XPanelConformance(*form, table, {record.Text(), tree.Text()}, &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    // Reference length 2: a relative 0.25 is 0.5 absolute, an absolute 1 is 0.5 relative.
    double v = 0.25;
    EXPECT_EQ(form->Set(kChtRelative, &v), 2);
    EXPECT_EQ(d->hole->mergeDistance, 0.5);
    v = 1;
    EXPECT_EQ(form->Set(kChtAbsolute, &v), 2);
    EXPECT_EQ(d->hole->mergeRelative, 0.5);
    // Without a reference length the relative distance stays.
    d->hole->longestEdge = 0;
    v = 3;
    EXPECT_EQ(form->Set(kChtAbsolute, &v), 2);
    EXPECT_EQ(d->hole->mergeDistance, 3);
    EXPECT_EQ(d->hole->mergeRelative, 0.5);
    // The information rows: a blank before the analysis, the counts with it.
    EXPECT_STREQ(static_cast<const char*>(form->Get(kChtOpenEdges)), " ");
    d->buildRequested = 1;
    d->idle = 0;
    edges.edgeCount = 7;
    EXPECT_STREQ(static_cast<const char*>(form->Get(kChtOpenEdges)), "7");
    edges.edgeCount = 0;
    EXPECT_STREQ(static_cast<const char*>(form->Get(kChtHolePoints)), "0");
    // "Default Settings".
    ASSERT_TRUE(form->Press(kChtDefaults));
    EXPECT_STREQ(d->hole->capSurface, "Default");
    EXPECT_EQ(d->hole->mergeDistance, 0);
    EXPECT_EQ(d->hole->mergeRelative, 0);
    EXPECT_EQ(options->capMergeHole, 1);
    EXPECT_EQ(options->capShowOpenEdges, 0);
    EXPECT_EQ(options->capCapHole, 1);
    EXPECT_EQ(options->capPreferredAngle, 0);
    EXPECT_EQ(options->capMaximumAngle, maxAngle);
    EXPECT_EQ(options->capPolygonsType, 1);
    EXPECT_EQ(options->capMaxNonPlanarity, 0.08726646259971647);
    EXPECT_EQ(options->capTimeLimit, 5.0);
    EXPECT_EQ(options->capAutoSurface, 1);
    EXPECT_EQ(d->test, 1);
    EXPECT_EQ(d->dirty, 1);
    run.Done();
}

// LegacyGeometryFuzz's cap-hole buffers (the input read again from its start): the saddle in each
// mode, with a point index past the buffer, a negative one and a size past the points.
class CapHoleSeeds : public FuzzCorpusFixture<> {
protected:
    CapHoleSeeds() : FuzzCorpusFixture("hosts/lightwave/fuzz/corpus/") {}
    static SeedBytes Saddle(std::uint8_t mode, const std::vector<int>& corners, int size)
    {
        // Sixteenths: 0.5 is 8, 1 is 16.
        SeedBytes out{mode, 4, 0, 0, 8, 16, 0, 0xF8, 16, 16, 8, 0, 16, 0xF8, 1, std::uint8_t(size)};
        const std::uint8_t normals[4][3] = {{0, 0, 16}, {0, 0, 16}, {0, 0, 16}, {16, 0, 16}};
        for (std::size_t k = 0; k < corners.size(); ++k)
            out.insert(out.end(), {std::uint8_t(corners[k]), normals[k % 4][0], normals[k % 4][1], normals[k % 4][2]});
        return out;
    }
};

TEST_F(CapHoleSeeds, Saddles)
{
    const std::vector<int> ring = {0, 1, 2, 3};
    WriteWithDamage("LegacyGeometryFuzz", "caphole_saddle_min", Saddle(0, ring, 4), 2);
    WriteWithDamage("LegacyGeometryFuzz", "caphole_saddle_max", Saddle(1, ring, 4), 2);
    WriteWithDamage("LegacyGeometryFuzz", "caphole_saddle_triangles", Saddle(2, ring, 4), 2);
    WriteWithDamage("LegacyGeometryFuzz", "caphole_saddle_no_time", Saddle(4 | 8, ring, 4), 2);
    WriteWithDamage("LegacyGeometryFuzz", "caphole_saddle_steep", Saddle(16, ring, 4), 2);
    WriteWithDamage("LegacyGeometryFuzz", "caphole_index_past", Saddle(0, {0, 1, 2, 9}, 4), 2);
    WriteWithDamage("LegacyGeometryFuzz", "caphole_index_negative", Saddle(0, {0, 0xFF, 2, 3}, 4), 2);
    WriteWithDamage("LegacyGeometryFuzz", "caphole_size_past", Saddle(0, {0, 1, 2, 3, 0, 1}, 6), 2);
    // The ring of ten whose start intervals grow, in sixteenths, triangles, maximum angle 1.9.
    const int z[10] = {-4, -3, 1, -2, 0, -3, 4, -4, -3, 1};
    const int normals[10][3] = {{-2, -1, 2}, {1, -2, 1}, {-2, 1, 1}, {1, 1, 2},  {2, 1, 1},
                                {2, -1, 1},  {0, 2, 1},  {0, 2, 2},  {-1, 1, 0}, {-2, 1, 0}};
    SeedBytes grows{std::uint8_t((5 << 4) | 2), 10};
    for (int k = 0; k < 10; ++k) {
        const double a = 2 * M_PI * k / 10;
        grows.insert(grows.end(), {std::uint8_t(std::lround(16 * std::round(10 * std::cos(a)) / 10)),
                                   std::uint8_t(std::lround(16 * std::round(10 * std::sin(a)) / 10)),
                                   std::uint8_t(std::lround(16 * z[k] * 0.2))});
    }
    grows.insert(grows.end(), {1, 10});
    for (int k = 0; k < 10; ++k)
        grows.insert(grows.end(), {std::uint8_t(k), std::uint8_t(normals[k][0]), std::uint8_t(normals[k][1]),
                                   std::uint8_t(normals[k][2])});
    WriteWithDamage("LegacyGeometryFuzz", "caphole_ring_grows", grows, 2);
}
}  // namespace
