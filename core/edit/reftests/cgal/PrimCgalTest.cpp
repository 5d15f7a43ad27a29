// The primitive builder's solids against CGAL's Polygon_mesh_processing: every shape of the
// generators' table (keyhole caps stitched into triangles) is closed, outward and free of
// self-intersections for CGAL as for testing/scene's mesh checks, with the same volume within
// 1e-9 relative.

#include <gtest/gtest.h>

#include <cmath>

#include "core/curves/tests/FakeElements.h"
#include "core/edit/PrimObj.h"
#include "core/edit/tests/PrimChecks.h"
#include "core/edit/tests/PrimShapes.h"
#include "core/options/Options.h"
#include "testing/scene/SolidCgal.h"

TEST(PrimCgal, EveryShapeAgrees)
{
    for (const prim_test::Shape& s : prim_test::Shapes()) {
        FakeElements host;
        _PrimObj obj(host);
        st_UV_OPTIONS uv;
        uv.Active = 1;
        s.build(obj, uv);
        const MeshFaces faces = prim_test::StitchedFaces(obj.m_polys);
        const MeshReport ours = CheckMesh(faces);
        const solid_cgal::Facts cgal = solid_cgal::FactsOf(faces);
        ASSERT_TRUE(cgal.built) << s.name;
        EXPECT_TRUE(ours.Solid()) << s.name << ": " << ours.Text();
        EXPECT_TRUE(cgal.closed) << s.name;
        EXPECT_TRUE(cgal.outward) << s.name;
        EXPECT_FALSE(cgal.intersects) << s.name;
        EXPECT_NEAR(cgal.volume, s.volume, 1e-9 * s.volume) << s.name;
        EXPECT_NEAR(ours.volume, cgal.volume, 1e-9 * s.volume) << s.name;
    }
}
