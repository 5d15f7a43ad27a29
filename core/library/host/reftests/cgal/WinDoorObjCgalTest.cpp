// The window against CGAL: a 1 x 1.2 m window drilling a 4 m wall ("Left", 0.3 m thick, 2.5 m
// high) in Cinema 4D leaves a closed, outward wall without self-intersection whose volume is CGAL's
// corefined difference of the wall and the window's drill carried into the wall's system.
#include <gtest/gtest.h>

#include "core/library/host/tests/WindowOnWall.h"
#include "core/objects/reftests/cgal/SolidCgal.h"

namespace {

using V3 = Vec3<double>;

// The drill carried from the window's own system into the wall's, where the wall's mesh is.
MeshFaces DrillInWall(WinDoorObj& w, WallObj& wall)
{
    MeshFaces faces = FacesOf(*w.m_drill);
    CSys<double> from, to;
    EXPECT_TRUE(w.CalcObjCSys(from));
    EXPECT_TRUE(wall.CalcObjCSys(to));
    for (V3& p : faces.points) {
        V3 world;
        from.CalcPntCsToWorld(world, p);
        to.CalcPntWorldToCs(p, world);
    }
    return faces;
}

}  // namespace

TEST(WinDoorObjCgal, TheDrilledWallIsCgalsDifference)
{
    WindowOnWall scene;
    ASSERT_TRUE(scene.library.AddWindow("Window A.s3d", WindowLibrary::kFrontWall, V3(1, 1.2, 0.1)));
    ASSERT_TRUE(scene.MakeWall());
    ASSERT_TRUE(scene.BuildWall());
    const MeshFaces wall = FacesOf(scene.wall->m_polys);
    WinDoorObj* w = scene.MakeWindow("Window A.s3d", 1.0, 1.2);
    ASSERT_NE(w, nullptr);
    w->Refresh();
    ASSERT_NE(w->m_drill.Obj(), nullptr);
    ASSERT_TRUE(scene.BuildWall());

    double want = 0;
    ASSERT_TRUE(solid_cgal::CorefinedVolume(wall, DrillInWall(*w, *scene.wall), solid_cgal::Boolean::Difference, want));
    EXPECT_NEAR(want, 2.64, 1e-9);

    const MeshFaces out = ObjectBench::Output(*scene.wall);
    const solid_cgal::Facts facts = solid_cgal::FactsOf(out);
    EXPECT_TRUE(facts.built && facts.closed && facts.outward);
    EXPECT_FALSE(facts.intersects);
    EXPECT_NEAR(facts.volume, want, 1e-9);
    const MeshReport r = CheckMesh(out);
    EXPECT_TRUE(r.Solid()) << r.Text();
    EXPECT_EQ(r.genus, 1);

    // The window's own mesh: the fitted shape, closed and outward.
    const solid_cgal::Facts own = solid_cgal::FactsOf(ObjectBench::Mesh(*w));
    EXPECT_TRUE(own.built && own.closed && own.outward);
    EXPECT_NEAR(own.volume, 1.0 * 1.2 * 0.1, 1e-9);
}
