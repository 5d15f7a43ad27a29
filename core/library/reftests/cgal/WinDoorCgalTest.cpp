// The window drill against CGAL's corefinement (exact kernel): the wall of the builder's bench
// minus the drill built on it, as CGAL computes it, keeps the volume the drill leaves.
#include <gtest/gtest.h>

#include "core/mesh/CVolumes.h"
#include "core/mesh/CutEdg.h"
#include "testing/library/WallOpening.h"
#include "testing/scene/MeshChecks.h"
#include "testing/scene/SolidCgal.h"

// The 4 x 0.3 x 2.5 wall with a 1 x 1.2 opening drilled through: straight in one stage and in two,
// and mitred along the bisector of the wall's end corner (the section narrows from 1 to 0.7).
TEST(WinDoorCgal, WallMinusDrill)
{
    OpeningWall w;
    ASSERT_TRUE(w.Ready()) << w.Why();
    const MeshFaces wall = FacesOf(*w.volumes.m_volumes->objs[0]);
    const solid_cgal::ExactFacts wf = solid_cgal::ExactFactsOf(wall);
    ASSERT_TRUE(wf.closed);
    ASSERT_TRUE(wf.boundsVolume);
    EXPECT_NEAR(wf.volume, 3.0, 1e-9);
    struct Case {
        const char* name;
        double left0;
        double offset;
        int left;
        double drill;
    };
    const double mitred = 1.2 * 0.3 * (1.0 + 0.7) / 2;
    const Case cases[] = {
        {"one stage", 2.5, 0.0, 0, 0.36},
        {"two stages", 2.5, -0.05, 0, 0.36},
        {"mitred at the end corner", 4.0, -0.05, 1, mitred},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpeningBuilder o(&w.volumes, {{kFrontWall, c.offset, 0}});
        o.Corners(1, c.left, 0);
        ASSERT_TRUE(o.Create(FaceRect(c.left0)));
        ASSERT_NE(o.drill.Obj(), nullptr);
        const MeshFaces drill = FacesOf(*o.drill.Obj());
        const solid_cgal::ExactFacts df = solid_cgal::ExactFactsOf(drill);
        ASSERT_TRUE(df.closed);
        ASSERT_TRUE(df.boundsVolume);
        EXPECT_NEAR(df.volume, c.drill, 1e-9);
        double left = 0;
        ASSERT_TRUE(solid_cgal::ExactCorefinedVolume(wall, drill, solid_cgal::Boolean::Difference, left));
        EXPECT_NEAR(left, 3.0 - c.drill, 1e-9);
    }
}
