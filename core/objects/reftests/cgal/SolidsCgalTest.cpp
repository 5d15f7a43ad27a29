// The objects' built solids against CGAL's Polygon_mesh_processing: for each body, both as the
// object's polygons and as its elements' written triangles, testing/scene's mesh checks and CGAL
// agree on closed, outward and self-intersection, and the volumes agree within 1e-9.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/objects/reftests/cgal/SolidCgal.h"
#include "testing/objects/ExtrudeBenchObj.h"
#include "testing/objects/ObjectBench.h"

// Runs meshes through two separate checkers, CheckMesh and solid_cgal::FactsOf, and requires the
// same verdicts and volumes from both. For the good bodies, ObjectBench makes an object, sets its
// height, plays the outline as clicks and builds it; ExpectAgree then takes the polygon mesh and
// the output mesh in turn. The bad bodies are derived from one hand-written box, and there the
// checkers must agree on what is wrong.
void AddTestCellClasses(CellClassList& list) { AddObjectFixtureClasses(list); }

namespace {

using V3 = Vec3<double>;

// What both sides must say of one mesh, and the volume expected.
void ExpectAgree(const MeshFaces& m, double volume, const char* what)
{
    const MeshReport ours = CheckMesh(m);
    const solid_cgal::Facts cgal = solid_cgal::FactsOf(m);
    // In a void helper ASSERT_TRUE leaves only the helper, so the test still goes on to its next
    // mesh.
    ASSERT_TRUE(cgal.built) << what;
    EXPECT_TRUE(ours.Solid()) << what << ": " << ours.Text();
    EXPECT_EQ(ours.Closed(), cgal.closed) << what;
    EXPECT_EQ(ours.Outward(), cgal.outward) << what;
    EXPECT_EQ(ours.crossings > 0, cgal.intersects) << what;
    EXPECT_NEAR(ours.volume, cgal.volume, 1e-9) << what;
    EXPECT_NEAR(cgal.volume, volume, 1e-9) << what;
}

}  // namespace

TEST(SolidsCgal, ExtrudedOutlinesAgree)
{
    std::vector<V3> gon;
    for (int k = 0; k < 12; ++k)
        gon.push_back(V3(2 * std::cos(2 * VEC_PI * k / 12), 2 * std::sin(2 * VEC_PI * k / 12), 0));
    struct Case {
        const char* what;
        std::vector<V3> outline;
        double height, area;
    } cases[] = {
        {"triangle", {V3(0, 0, 0), V3(3, 0, 0), V3(3, 2, 0)}, 2.0, 3.0},
        {"clockwise square", {V3(0, 0, 0), V3(0, 4, 0), V3(4, 4, 0), V3(4, 0, 0)}, 0.5, 16.0},
        {"L", {V3(0, 0, 0), V3(4, 0, 0), V3(4, 1, 0), V3(1, 1, 0), V3(1, 3, 0), V3(0, 3, 0)}, 2.2, 6.0},
        {"12-gon", gon, 1.5, 12.0},  // 3 r^2 for r = 2
        {"downwards", {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}, -3.0, 1.0},
    };
    for (const Case& c : cases) {
        ObjectBench bench;
        GObj* obj = bench.Make(ExtrudeBenchObj::kShortKey);
        ASSERT_NE(obj, nullptr);
        ASSERT_TRUE(ObjectBench::SetDouble(*obj, "Height", c.height));
        EventScript s;
        for (const V3& p : c.outline) s.Click(VIEW_FRONT, p);
        bench.Play(*obj, s);
        ASSERT_TRUE(bench.Build(*obj)) << c.what;
        // Height is signed but the expected volume is not: the downwards case has area 1 and
        // height -3 and expects 3. Winding does not count either: the clockwise square expects 16
        // · 0.5 = 8.
        const double v = c.area * std::fabs(c.height);
        ExpectAgree(ObjectBench::Mesh(*obj), v, c.what);
        ExpectAgree(ObjectBench::Output(*obj), v, c.what);
    }
}

TEST(SolidsCgal, FaultsSeenAlike)
{
    // An inside-out box, a box without its top and two boxes through each other.
    const MeshFaces box = FacesOf({{V3(0, 0, 0), V3(0, 1, 0), V3(1, 1, 0), V3(1, 0, 0)},
                                   {V3(0, 0, 1), V3(1, 0, 1), V3(1, 1, 1), V3(0, 1, 1)},
                                   {V3(0, 0, 0), V3(1, 0, 0), V3(1, 0, 1), V3(0, 0, 1)},
                                   {V3(1, 0, 0), V3(1, 1, 0), V3(1, 1, 1), V3(1, 0, 1)},
                                   {V3(1, 1, 0), V3(0, 1, 0), V3(0, 1, 1), V3(1, 1, 1)},
                                   {V3(0, 1, 0), V3(0, 0, 0), V3(0, 0, 1), V3(0, 1, 1)}});
    MeshFaces inside = box;
    for (std::vector<int>& f : inside.faces) std::reverse(f.begin(), f.end());
    MeshFaces open = box;
    // Face 1 is the one in z = 1; without it the four edges around the gap have one face each.
    open.faces.erase(open.faces.begin() + 1);
    MeshFaces crossing = box;
    for (const std::vector<int>& f : box.faces) {
        std::vector<int> g;
        // The second box's indices start past the first box's points, so the points appended below
        // must keep the order of box.points.
        for (int i : f) g.push_back(i + int(box.points.size()));
        crossing.faces.push_back(g);
    }
    // Each offset is below 1, so the boxes share the block from (0.5, 0.3, 0.6) to (1, 1, 1), and
    // as none is zero no two of their faces are coplanar.
    for (const Vec3<double>& p : box.points) crossing.points.push_back(p + V3(0.5, 0.3, 0.6));
    const struct {
        const char* what;
        const MeshFaces& m;
    } cases[] = {{"inside out", inside}, {"open", open}, {"crossing", crossing}};
    for (const auto& c : cases) {
        const MeshReport ours = CheckMesh(c.m);
        const solid_cgal::Facts cgal = solid_cgal::FactsOf(c.m);
        ASSERT_TRUE(cgal.built) << c.what;
        EXPECT_FALSE(ours.Solid()) << c.what;
        EXPECT_EQ(ours.Closed(), cgal.closed) << c.what;
        EXPECT_EQ(ours.crossings > 0, cgal.intersects) << c.what;
        // A mesh with a gap encloses no volume, so orientation and volume are compared only when
        // CGAL finds it closed.
        if (cgal.closed) {
            EXPECT_EQ(ours.Outward(), cgal.outward) << c.what;
            EXPECT_NEAR(ours.volume, cgal.volume, 1e-9) << c.what;
        }
    }
}
