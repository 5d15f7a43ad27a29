// The scale utility: node origins by scale type, and the mesh scaled in the node's coordinates,
// kept facing out, and left alone for a vanishing factor.
#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/ScaleUtil.h"
#include "core/edit/tests/UtilChecks.h"
#include "core/edit/tests/UtilMeshFixtures.h"
#include "core/mesh/PolysExtrude.h"
#include "core/options/Opt.h"
#include "testing/scene/RecScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using V3 = Vec3<double>;

}  // namespace

TEST(ScaleUtil, NodeOriginByType)
{
    CSys<double> longX = World();
    longX.I = V3(2, 0, 0);  // the foot does not assume a unit axis
    CSys<double> noX = World();
    noX.I = V3(0, 0, 0);
    struct Case {
        const char* what;
        CSys<double> tool;
        V3 pivot;
        double s;
        int type;
        V3 origin;
        V3 want;
    };
    const Case cases[] = {
        {"2D, s 2", World(), V3(0, 0, 0), 2, ScaleInPlane, V3(1, 1, 1), V3(2, 2, 1)},
        {"1D, s 0.5", World(), V3(0, 0, 0), 0.5, ScaleAlongAxis, V3(4, 3, 0), V3(2, 3, 0)},
        {"3D, s -1: x, y change sign, z keeps it", World(), V3(0, 0, 0), -1, ScaleUniform, V3(1, 2, 3), V3(-1, -2, 3)},
        {"3D, s 2", World(), V3(0, 0, 0), 2, ScaleUniform, V3(1, 2, 3), V3(2, 4, 6)},
        {"2D about a pivot", World(), V3(1, 1, 0), 3, ScaleInPlane, V3(2, 3, 5), V3(4, 7, 5)},
        {"1D along a long axis", longX, V3(0, 0, 0), 0.5, ScaleAlongAxis, V3(4, 3, 0), V3(2, 3, 0)},
        {"1D without an X axis", noX, V3(0, 0, 0), 2, ScaleAlongAxis, V3(4, 3, 0), V3(4, 3, 0)},
        {"an unknown type", World(), V3(0, 0, 0), 2, 3, V3(4, 3, 1), V3(4, 3, 1)},
    };
    for (const Case& c : cases) ExpectNear(ScaleUtilNodeOrigin(c.origin, c.tool, c.pivot, c.s, c.type), c.want, c.what);
}

// The mesh keeps facing out (the signed volume of a plain rewrite) for every type and sign, its
// volume grown by the transform's determinant: a scale along one axis by a negative factor turns the polygons
// round with the points.
TEST(ScaleUtil, MeshScaledKeepsFacingOut)
{
    UtilHostBuildGuard c4d(SysIO::HostBuild_Cinema4D);
    const double out = RewrittenCubeVolume();
    ASSERT_NEAR(std::fabs(out), 1, 1e-12);
    struct Case {
        int type;
        double s;
        double volume;
    };
    const Case cases[] = {
        {ScaleAlongAxis, 1, 1}, {ScaleAlongAxis, 2, 2}, {ScaleAlongAxis, -1, 1}, {ScaleAlongAxis, -3, 3},
        {ScaleInPlane, 2, 4},   {ScaleInPlane, -1, 1},  {ScaleUniform, 2, 8},    {ScaleUniform, -1, 1},
    };
    for (const Case& c : cases) {
        RecScene scene;
        RecWrap* node = AddCubeNode(scene, "mesh", V3(0, 0, 0));
        ASSERT_TRUE(ScaleUtilEditMesh(*node, World(), c.s, c.type, true));
        EXPECT_EQ(node->m_mesh.PolCount(), 12) << c.type << " " << c.s;  // the quads written as triangles
        EXPECT_NEAR(SignedVolume(node->m_mesh), c.volume * out, 1e-12) << c.type << " " << c.s;
    }

    // A node at (1, 0, 0) scaled by 2 along the world X about the world origin: in its own
    // coordinates the points go from x to 2x + 1.
    RecScene scene;
    RecWrap* node = AddCubeNode(scene, "mesh", V3(0, 0, 0));
    node->m_cs.origin = V3(1, 0, 0);
    ASSERT_TRUE(ScaleUtilEditMesh(*node, World(), 2, ScaleAlongAxis, true));
    V3 min, max;
    FacePointBox(node->m_mesh, min, max);
    ExpectNear(min, V3(1, 0, 0), "min");
    ExpectNear(max, V3(3, 1, 1), "max");
    ExpectNear(node->m_cs.origin, V3(1, 0, 0), "the node keeps its place");
}

// A factor too small to scale by (or none), Node mode and nodes without a mesh change no mesh.
TEST(ScaleUtil, MeshLeftAloneWithoutAFactorInNodeModeOrWithoutAMesh)
{
    UtilHostBuildGuard c4d(SysIO::HostBuild_Cinema4D);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double s;
        bool meshMode;
    };
    const Case cases[] = {{0, true}, {9.9e-11, true}, {-9.9e-11, true}, {nan, true}, {2, false}};
    for (const Case& c : cases) {
        RecScene scene;
        RecWrap* node = AddCubeNode(scene, "mesh", V3(0, 0, 0));
        ASSERT_TRUE(ScaleUtilEditMesh(*node, World(), c.s, ScaleUniform, c.meshMode));
        EXPECT_EQ(node->m_mesh.PolCount(), 6) << c.s;
        EXPECT_NEAR(SignedVolume(node->m_mesh), 1, 1e-12) << c.s;
        V3 min, max;
        FacePointBox(node->m_mesh, min, max);
        ExpectNear(min, V3(0, 0, 0), "min");
        ExpectNear(max, V3(1, 1, 1), "max");
    }
    // The smallest factor that scales does.
    RecScene scene;
    RecWrap* node = AddCubeNode(scene, "mesh", V3(0, 0, 0));
    ASSERT_TRUE(ScaleUtilEditMesh(*node, World(), 1e-10, ScaleAlongAxis, true));
    V3 min, max;
    FacePointBox(node->m_mesh, min, max);
    EXPECT_NEAR(max.x, 1e-10, 1e-22);

    RecScene plain;
    RecWrap* bare = plain.AddNode("plain");
    EXPECT_FALSE(ScaleUtilEditMesh(*bare, World(), 2, ScaleUniform, true));
}

// A vector drawn along the world X from the origin: the node's origin scaled about the pivot by
// the tool's factor in the option's kind, the axes kept.
TEST(ScaleUtil, ModifyScalesTheNodeOriginAboutThePivot)
{
    struct Case {
        int type;
        double s;
        V3 origin, want;
    };
    const Case cases[] = {
        {ScaleInPlane, 2, V3(1, 1, 1), V3(2, 2, 1)},
        {ScaleAlongAxis, 0.5, V3(4, 3, 0), V3(2, 3, 0)},
        {ScaleUniform, 2, V3(1, 2, 3), V3(2, 4, 6)},
    };
    for (const Case& c : cases) {
        UtilSceneDrive d;
        ScaleUtil& u = d.Begin<ScaleUtil>();
        d.Option(Opt::kScaleType) = c.type;
        RecWrap* node = d.Selected(d.scene.AddNode("node"));
        node->m_cs.origin = c.origin;
        node->m_cs.I = V3(0, 1, 0);
        node->m_cs.J = V3(-1, 0, 0);
        d.Draw(VIEW_FRONT, V3(0, 0, 0), V3(1, 0, 0));
        ExpectNear(node->m_cs.origin, c.origin, "a factor of 1 keeps the origin");
        TypeScale(*u.VecP(), c.s);
        ASSERT_EQ(u.VecP()->ScaleValue(), c.s);
        u.Modify();
        ExpectNear(node->m_cs.origin, c.want, "origin");
        ExpectNear(node->m_cs.I, V3(0, 1, 0), "axes kept");
        ExpectNear(node->m_cs.J, V3(-1, 0, 0), "axes kept");
    }
}

// Mesh mode on wraps whose mesh cannot be edited: one message for the whole use, however many
// wraps and events. A node with a mesh is scaled about the pivot in its own coordinates.
TEST(ScaleUtil, ModifyReportsAMeshItCannotEditOncePerUse)
{
    UtilSceneDrive d;
    ScaleUtil& u = d.Begin<ScaleUtil>();
    d.Option(Opt::kUtilMode) = 1;
    d.Option(Opt::kScaleType) = ScaleUniform;
    d.Selected(d.scene.AddObjNode("a", new TestToolObj()));
    d.Selected(d.scene.AddNode("b"));
    RecWrap* mesh = d.Selected(AddCubeNode(d.scene, "mesh", V3(0, 0, 0)));
    mesh->m_cs.origin = V3(1, 0, 0);
    TheTestSysIO().messages.Reset();
    TheTestSysIO().ClearMessageLatch();
    d.Draw(VIEW_FRONT, V3(0, 0, 0), V3(1, 0, 0));
    TypeScale(*u.VecP(), 2);
    u.Modify();
    ASSERT_EQ(TheTestSysIO().messages.Count(), 1);
    EXPECT_EQ(TheTestSysIO().messages[0]->kind, TestSysIO::Error);
    EXPECT_STREQ(TheTestSysIO().messages[0]->text.Text(), "Mesh is not editable!");
    EXPECT_STREQ(TheTestSysIO().messages[0]->text2.Text(), "Mesh mode works only with Editable Mesh or KALDO Objects!");
    V3 min, max;
    FacePointBox(mesh->m_mesh, min, max);
    ExpectNear(min, V3(1, 0, 0), "x from 1 + 2 (0 + 1) - 1");
    ExpectNear(max, V3(3, 2, 2), "max");
    ExpectNear(mesh->m_cs.origin, V3(1, 0, 0), "the node keeps its place");
}
