// The mirror utility: the plane test, the mesh mirrored in place or beside itself in the node's
// coordinates, facing out, and the NURBS taken out of the host with the polygons.
#include "core/edit/MirrorUtil.h"
#include "core/edit/tests/UtilChecks.h"
#include "core/edit/tests/UtilMeshFixtures.h"
#include "core/options/Opt.h"
#include "testing/scene/RecScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using V3 = Vec3<double>;

}  // namespace

TEST(MirrorUtil, APlaneNeedsALineAcrossTheToolsZ)
{
    struct Case {
        const char* what;
        V3 p, e;
        bool plane;
    };
    const Case cases[] = {
        {"a line in the work plane", V3(0, 0, 0), V3(0, 1, 0), true},
        {"a slanted line", V3(1, 2, 3), V3(2, 2, 5), true},
        {"P = E", V3(1, 2, 3), V3(1, 2, 3), false},
        {"along Z", V3(0, 0, 0), V3(0, 0, 2), false},
        {"within 1e-10 of Z", V3(0, 0, 0), V3(1e-11, 0, 1), false},
        {"just off Z", V3(0, 0, 0), V3(1e-9, 0, 1), true},
    };
    for (const Case& c : cases) EXPECT_EQ(MirrorUtilHasPlane(World(), c.p, c.e), c.plane) << c.what;
}

// A cube at world x 1 to 2 mirrored across the plane x = 0, worked in the coordinates of a node at
// (1, 0, 0): the image lies at local x -3 to -2 and faces out; kept, the cube stays beside it.
TEST(MirrorUtil, MeshMirroredInPlaceOrBesideItselfFacingOut)
{
    UtilHostBuildGuard c4d(SysIO::HostBuild_Cinema4D);
    const double out = RewrittenCubeVolume();
    for (bool keep : {false, true}) {
        RecScene scene;
        RecWrap* node = AddCubeNode(scene, "mesh", V3(0, 0, 0));
        node->m_cs.origin = V3(1, 0, 0);
        ASSERT_TRUE(MirrorUtilEditMesh(*node, World(), V3(0, 0, 0), V3(0, 1, 0), keep, true));
        EXPECT_EQ(node->m_mesh.PolCount(), keep ? 18 : 12) << keep;  // the images written as triangles
        EXPECT_NEAR(SignedVolume(node->m_mesh, 3), out, 1e-12) << keep;
        V3 min, max;
        FacePointBox(node->m_mesh, min, max, 3);
        ExpectNear(min, V3(-3, 0, 0), "image min");
        ExpectNear(max, V3(-2, 1, 1), "image max");
        if (keep) {
            EXPECT_NEAR(SignedVolume(node->m_mesh, 4), 1, 1e-12);
            FacePointBox(node->m_mesh, min, max, 4);
            ExpectNear(min, V3(0, 0, 0), "kept min");
            ExpectNear(max, V3(1, 1, 1), "kept max");
        }
        ExpectNear(node->m_cs.origin, V3(1, 0, 0), "the node keeps its place");
    }
    // Node mode and nodes without a mesh: no mesh changes.
    RecScene scene;
    RecWrap* node = AddCubeNode(scene, "mesh", V3(0, 0, 0));
    ASSERT_TRUE(MirrorUtilEditMesh(*node, World(), V3(0, 0, 0), V3(0, 1, 0), false, false));
    EXPECT_EQ(node->m_mesh.PolCount(), 6);
    EXPECT_NEAR(SignedVolume(node->m_mesh), 1, 1e-12);
    EXPECT_FALSE(MirrorUtilEditMesh(*scene.AddNode("plain"), World(), V3(0, 0, 0), V3(0, 1, 0), false, true));
}

// In place the polygons and the NURBS surfaces leave the host (the images replace both); kept,
// nothing leaves.
TEST(MirrorUtil, InPlaceTheSurfacesLeaveWithThePolygons)
{
    for (bool keep : {false, true}) {
        FaceAndSurfaceMesh m;
        ASSERT_EQ(m.obj.m_polys.surfs.Count(), 1);
        MirrorUtilMesh(m.obj, World(), V3(0, 0, 0), V3(0, 1, 0), keep);
        std::vector<int> removed(m.host.removed.m_array, m.host.removed.m_array + m.host.removed.m_count);
        EXPECT_EQ(removed, keep ? std::vector<int>{} : (std::vector<int>{0, 1})) << keep;
    }
}

namespace {

// The line from (0, 0, 0) to (0, 1, 0) drawn in the front view (the world XY plane) with
// "MirrorClone" as given; the node at (2, 0, 0).
struct YLine {
    YLine(int clone, ToolBranch b = ToolBranch::Cinema4D) : d(b), u(d.Begin<MirrorUtil>())
    {
        d.Option(Opt::kMirrorClone) = clone;
        node = d.Selected(d.scene.AddNode("node"));
        node->m_cs.origin = V3(2, 0, 0);
        d.Draw(VIEW_FRONT, V3(0, 0, 0), V3(0, 1, 0));
    }
    int Clones() const
    {
        int n = 0;
        while (u.CloneAt(0, n)) ++n;
        return n;
    }
    UtilSceneDrive d;
    MirrorUtil& u;
    RecWrap* node = nullptr;
};

}  // namespace

// Node mode in place: the node lands at (-2, 0, 0) with its X axis reversed. With "MirrorClone"
// the node stays and one clone lies there, one also after a second application; switched off, the
// next application deletes it and mirrors the node.
TEST(MirrorUtil, NodeMirroredInPlaceOrAsOneClone)
{
    {
        YLine t(0);
        ExpectNear(t.node->m_cs.origin, V3(-2, 0, 0), "origin");
        ExpectNear(t.node->m_cs.I, V3(-1, 0, 0), "X reversed");
        ExpectNear(t.node->m_cs.J, V3(0, 1, 0), "Y kept");
        EXPECT_EQ(t.Clones(), 0);
    }
    YLine t(1);
    ExpectNear(t.node->m_cs.origin, V3(2, 0, 0), "the source stays");
    ASSERT_EQ(t.Clones(), 1);
    ExpectNear(t.u.CloneAt(0, 0)->NodeCSys().origin, V3(-2, 0, 0), "the clone");
    ExpectNear(t.u.CloneAt(0, 0)->NodeCSys().I, V3(-1, 0, 0), "the clone's X");
    Wrap* clone = t.u.CloneAt(0, 0);
    t.u.Modify();
    ASSERT_EQ(t.Clones(), 1);
    EXPECT_EQ(t.u.CloneAt(0, 0), clone) << "the same clone, placed again";
    ExpectNear(clone->NodeCSys().origin, V3(-2, 0, 0), "the clone");
    t.d.Option(Opt::kMirrorClone) = 0;
    t.u.Modify();
    EXPECT_EQ(t.Clones(), 0);
    EXPECT_FALSE(clone->IsValid()) << "the host deleted the clone's node";
    ExpectNear(t.node->m_cs.origin, V3(-2, 0, 0), "now the node is mirrored");
}

// No plane (the direction handle on the pivot): nothing changes, no mesh reversed. The LightWave
// build changes nothing either.
TEST(MirrorUtil, NothingWithoutAPlaneOrInLightWave)
{
    UtilSceneDrive d;
    MirrorUtil& u = d.Begin<MirrorUtil>();
    d.Option(Opt::kUtilMode) = 1;
    d.Option(Opt::kMirrorClone) = 0;
    RecWrap* mesh = d.Selected(AddCubeNode(d.scene, "mesh", V3(0, 0, 0)));
    d.Draw(VIEW_FRONT, V3(0, 0, 0), V3(0, 1, 0));
    u.VecP()->ChangeDirHnd(u.VecP()->PivotHnd()->m_pos);
    u.Modify();
    EXPECT_EQ(mesh->m_mesh.PolCount(), 12) << "as the drawn line left it";
    EXPECT_NEAR(SignedVolume(mesh->m_mesh), RewrittenCubeVolume(), 1e-12);

    YLine lw(0, ToolBranch::LightWave);
    ExpectNear(lw.node->m_cs.origin, V3(2, 0, 0), "LightWave");
}
