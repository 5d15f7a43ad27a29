// The parametric sphere's and box's polygon solids against CGAL's Polygon_mesh_processing: closed,
// outward, free of self-intersection, with the analytic volume within 1e-9.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/edit/tests/PrimShapes.h"
#include "core/objects/host/BoxObj.h"
#include "core/objects/host/SphObj.h"
#include "core/objects/reftests/cgal/SolidCgal.h"
#include "core/options/Options.h"

// Builds each primitive through a stored callable, reads the polygons left in the object and puts
// them through both mesh checkers. Both must find a good solid here, not merely agree with each
// other. CGAL's volume is held to the case's expected value first, then ours to CGAL's.
TEST(SphBoxCgal, SolidsAgree)
{
    const double b1 = 1, b9 = 9;
    const double unit4 = prim_test::UnitSpherePolyhedron(4);
    struct Case {
        const char* what;
        std::function<void(GObj&, st_UV_OPTIONS&)> build;
        // Must match the build callable: this flag picks the object, and the callable's
        // static_cast to SphObj or BoxObj is unchecked.
        bool sphere;
        double volume;
    };
    // The box expects 2 · 1 · 0.5 = 1 and the pyramid a third of that. The ellipsoid expects the
    // unit polyhedron's volume times 3 · 2 · 1 = 6, not that of a smooth ellipsoid, because the
    // mesh is faceted.
    const std::vector<Case> cases = {
        {"box", [](GObj& o, st_UV_OPTIONS& uv) { static_cast<BoxObj&>(o).AllocBox(0, 0, 2, 1, 0.5, -1, nullptr, uv); },
         false, 1},
        {"box along +z",
         [](GObj& o, st_UV_OPTIONS& uv) { static_cast<BoxObj&>(o).AllocBox(0, 0, -2, 1, -0.5, -1, nullptr, uv); },
         false, 1},
        {"pyramid",
         [](GObj& o, st_UV_OPTIONS& uv) { static_cast<BoxObj&>(o).AllocBox(0, 1, 2, -1, 0.5, -1, nullptr, uv); }, false,
         1.0 / 3},
        {"sphere",
         [&](GObj& o, st_UV_OPTIONS& uv) { static_cast<SphObj&>(o).AllocSph(0, 0, 1, &b9, 0, 4, -1, nullptr, uv); },
         true, unit4},
        {"ellipsoid",
         [&](GObj& o, st_UV_OPTIONS& uv) { static_cast<SphObj&>(o).AllocSph(0, 3, 2, &b1, 3, 4, -1, nullptr, uv); },
         true, 6 * unit4},
    };
    for (const Case& c : cases) {
        SphObj sph;
        BoxObj box;
        GObj& obj = c.sphere ? static_cast<GObj&>(sph) : static_cast<GObj&>(box);
        st_UV_OPTIONS uv;
        uv.Active = 1;
        c.build(obj, uv);
        const MeshFaces m = FacesOf(obj.m_polys);
        const MeshReport ours = CheckMesh(m);
        const solid_cgal::Facts cgal = solid_cgal::FactsOf(m);
        ASSERT_TRUE(cgal.built) << c.what;
        EXPECT_TRUE(ours.Solid()) << c.what << ": " << ours.Text();
        EXPECT_TRUE(cgal.closed && cgal.outward && !cgal.intersects) << c.what;
        EXPECT_NEAR(cgal.volume, c.volume, 1e-9) << c.what;
        EXPECT_NEAR(ours.volume, cgal.volume, 1e-9) << c.what;
    }
}
