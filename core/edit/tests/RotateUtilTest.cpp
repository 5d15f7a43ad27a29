// The rotate utility: node systems turned about the tool's Z axis, and the mesh turned in place or
// into a ring of copies in the node's coordinates, the NURBS taken out with the polygons in place.
#include "core/edit/RotateUtil.h"
#include "core/edit/tests/UtilChecks.h"
#include "core/edit/tests/UtilMeshFixtures.h"
#include "core/options/Opt.h"
#include "core/tools/CsArea.h"
#include "testing/scene/RecScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using V3 = Vec3<double>;

constexpr double kQuarter = 1.5707963267948966;

}  // namespace

TEST(RotateUtil, NodeTurnsAnticlockwiseAboutTheToolsZ)
{
    CSys<double> shifted = World();
    shifted.origin = V3(1, 1, 0);
    CSys<double> node = World();
    node.origin = V3(2, 1, 3);
    struct Case {
        const char* what;
        CSys<double> tool;
        double angle;
        V3 origin, x;
    };
    const Case cases[] = {
        {"a quarter about the world Z", World(), kQuarter, V3(-1, 2, 3), V3(0, 1, 0)},
        {"a half", World(), 2 * kQuarter, V3(-2, -1, 3), V3(-1, 0, 0)},
        {"a quarter about an axis through (1, 1)", shifted, kQuarter, V3(1, 2, 3), V3(0, 1, 0)},
        {"backwards", shifted, -kQuarter, V3(1, 0, 3), V3(0, -1, 0)},
    };
    for (const Case& c : cases) {
        const CSys<double> out = RotateUtilNodeCSys(node, c.tool, c.angle);
        ExpectNear(out.origin, c.origin, c.what);
        ExpectNear(out.I, c.x, c.what);
        ExpectNear(out.K, V3(0, 0, 1), c.what);
    }
}

// A unit cube turned a quarter about the world Z: in place it lies at x -1 to 0; with two copies
// the cube stays and the copies lie a quarter and a half round, each facing out.
TEST(RotateUtil, MeshTurnedInPlaceOrIntoCopies)
{
    UtilHostBuildGuard c4d(SysIO::HostBuild_Cinema4D);
    const double out = RewrittenCubeVolume();
    struct Case {
        int copies;
        int faces;
        V3 min, max;
    };
    const Case cases[] = {
        {0, 12, V3(-1, 0, 0), V3(0, 1, 1)},
        {1, 6 + 12, V3(-1, 0, 0), V3(0, 1, 1)},
        {2, 6 + 24, V3(-1, -1, 0), V3(0, 1, 1)},
    };
    for (const Case& c : cases) {
        RecScene scene;
        RecWrap* node = AddCubeNode(scene, "mesh", V3(0, 0, 0));
        ASSERT_TRUE(RotateUtilEditMesh(*node, World(), kQuarter, c.copies, true));
        EXPECT_EQ(node->m_mesh.PolCount(), c.faces) << c.copies;
        EXPECT_NEAR(SignedVolume(node->m_mesh, 3), out * (c.copies == 0 ? 1 : c.copies), 1e-12) << c.copies;
        V3 min, max;
        FacePointBox(node->m_mesh, min, max, 3);
        ExpectNear(min, c.min, "min");
        ExpectNear(max, c.max, "max");
        if (c.copies > 0) {
            EXPECT_NEAR(SignedVolume(node->m_mesh, 4), 1, 1e-12) << "the cube stays";
        }
    }
    // The turn is worked in the node's coordinates: a node turned a quarter about Z sees the
    // world's quarter as its own.
    RecScene scene;
    RecWrap* node = AddCubeNode(scene, "mesh", V3(0, 0, 0));
    node->m_cs = RotateUtilNodeCSys(World(), World(), kQuarter);
    node->m_cs.origin = V3(5, 0, 0);
    CSys<double> tool = World();
    tool.origin = V3(5, 0, 0);
    ASSERT_TRUE(RotateUtilEditMesh(*node, tool, kQuarter, 0, true));
    V3 min, max;
    FacePointBox(node->m_mesh, min, max);
    ExpectNear(min, V3(-1, 0, 0), "min");
    ExpectNear(max, V3(0, 1, 1), "max");

    RecWrap* kept = AddCubeNode(scene, "kept", V3(0, 0, 0));
    ASSERT_TRUE(RotateUtilEditMesh(*kept, World(), kQuarter, 2, false));
    EXPECT_EQ(kept->m_mesh.PolCount(), 6) << "Node mode changes no mesh";
    EXPECT_FALSE(RotateUtilEditMesh(*scene.AddNode("plain"), World(), kQuarter, 0, true));
}

// Turned in place the polygons and the NURBS surfaces leave the host (each surface is then there
// once, turned); copies remove nothing.
TEST(RotateUtil, InPlaceTheSurfacesLeaveWithThePolygons)
{
    for (int copies : {0, 2}) {
        FaceAndSurfaceMesh m;
        ASSERT_EQ(m.obj.m_polys.surfs.Count(), 1);
        RotateUtilMesh(m.obj, World(), kQuarter, copies);
        std::vector<int> removed(m.host.removed.m_array, m.host.removed.m_array + m.host.removed.m_count);
        EXPECT_EQ(removed, copies ? std::vector<int>{} : (std::vector<int>{0, 1})) << copies;
    }
}

namespace {

// A quarter turn drawn in the front view (centre, radius along X, angle point along Y) with the
// clone settings given; the node at (1, 0, 0).
struct QuarterTurn {
    QuarterTurn(int cloned, int count, int segFull, Wrap* (*make)(RecScene&)) : u(d.Begin<RotateUtil>())
    {
        d.Option(Opt::kModifySegFull) = segFull;
        ToolUtil::SetIntDirt(u.CloneTag(CsCloned::kCloned), cloned);
        ToolUtil::SetIntDirt(u.CloneTag(CsCloned::kCount), count);
        node = dynamic_cast<RecWrap*>(make(d.scene));
        d.Selected(node);
        node->m_cs.origin = V3(1, 0, 0);
        d.Play(
            EventScript().Click(VIEW_FRONT, V3(0, 0, 0)).Click(VIEW_FRONT, V3(1, 0, 0)).Click(VIEW_FRONT, V3(0, 1, 0)));
    }
    UtilSceneDrive d;
    RotateUtil& u;
    RecWrap* node = nullptr;
};

Wrap* PlainNode(RecScene& s) { return s.AddNode("node"); }
Wrap* ParametricNode(RecScene& s) { return s.AddObjNode("node", new TestToolObj()); }
Wrap* CubeNode(RecScene& s) { return AddCubeNode(s, "node", V3(0, 0, 0)); }

}  // namespace

// Node mode: "Count" 4 clones, "Full" cutting the quarter into four steps, "Segment" putting them
// whole quarters apart; the source stays, a parametric object gets no message; without cloning
// the node turns once.
TEST(RotateUtil, NodeClonesBySpacingAndATurnWithout)
{
    TheTestSysIO().messages.Reset();
    TheTestSysIO().ClearMessageLatch();
    const double deg = kQuarter / 90;
    struct Case {
        int cloned, segFull;
        Wrap* (*make)(RecScene&);
        std::vector<double> clones;  // degrees
        double node;
    };
    const Case cases[] = {
        {1, 1, &PlainNode, {22.5, 45, 67.5, 90}, 0},
        {1, 0, &PlainNode, {90, 180, 270, 360}, 0},
        {1, 1, &ParametricNode, {22.5, 45, 67.5, 90}, 0},
        {0, 1, &PlainNode, {}, 90},
    };
    for (const Case& c : cases) {
        QuarterTurn t(c.cloned, 4, c.segFull, c.make);
        EXPECT_NEAR(std::fabs(t.u.AngP()->AngleValue()), kQuarter, 1e-12);
        ExpectNear(t.node->m_cs.origin, V3(std::cos(c.node * deg), std::sin(c.node * deg), 0), "the node");
        const std::vector<V3> origins = t.d.CloneOrigins(t.u, 0);
        ASSERT_EQ(origins.size(), c.clones.size());
        for (size_t j = 0; j < origins.size(); ++j) {
            const double a = c.clones[j] * deg;
            ExpectNear(origins[j], V3(std::cos(a), std::sin(a), 0), "a clone");
        }
    }
    EXPECT_EQ(TheTestSysIO().messages.Count(), 0);
}

// A drag of the angle handle applies the turn once from the state at its press, however many
// steps it has: the node, a quarter round at the press, ends turned by the final angle (three
// eighths) from there; in Mesh mode with two copies the mesh holds the cube and exactly two turned
// copies.
TEST(RotateUtil, ADragAppliesOnceFromThePressState)
{
    const double deg = kQuarter / 90;
    for (int meshMode : {0, 1}) {
        SCOPED_TRACE(meshMode);
        QuarterTurn t(meshMode, 2, 1, meshMode ? &CubeNode : &PlainNode);
        t.d.Option(Opt::kUtilMode) = meshMode;
        EventScript drag;
        drag.Down(VIEW_FRONT, V3(0, 1, 0));
        for (int k = 1; k <= 10; ++k) {
            const double a = (90 + 4.5 * k) * deg;
            drag.Drag(VIEW_FRONT, V3(std::cos(a), std::sin(a), 0));
        }
        drag.Up(VIEW_FRONT, V3(std::cos(135 * deg), std::sin(135 * deg), 0));
        t.d.Play(drag);
        EXPECT_NEAR(std::fabs(t.u.AngP()->AngleValue()), 135 * deg, 1e-9);
        if (meshMode) {
            EXPECT_EQ(t.node->m_mesh.PolCount(), 6 + 24) << "the cube and two copies of twelve triangles";
            continue;
        }
        ExpectNear(t.node->m_cs.origin, V3(std::cos(225 * deg), std::sin(225 * deg), 0), "turned once from the press");
    }
}
