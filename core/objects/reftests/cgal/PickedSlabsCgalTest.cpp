// The picked objects' slabs against CGAL's Polygon_mesh_processing: the floors under the box and
// the ring and the extended roof over the gabled roof, each as the object's polygons and as its
// elements' written triangles, are closed, outward and free of self-intersection for both sides,
// and their volumes agree with CGAL's within 1e-9; so do extended roofs over closed line roofs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/objects/host/ExtendRoofObj.h"
#include "core/objects/host/FloorObj.h"
#include "core/objects/reftests/cgal/SolidCgal.h"
#include "core/options/Opt.h"
#include "testing/objects/ObjectBench.h"
#include "testing/objects/PickParents.h"

namespace {

void ExpectAgree(const MeshFaces& m, double volume, const char* what)
{
    const MeshReport ours = CheckMesh(m);
    const solid_cgal::Facts cgal = solid_cgal::FactsOf(m);
    ASSERT_TRUE(cgal.built) << what;
    EXPECT_TRUE(ours.Solid()) << what << ": " << ours.Text();
    EXPECT_TRUE(cgal.closed && cgal.outward && !cgal.intersects) << what;
    EXPECT_NEAR(ours.volume, cgal.volume, 1e-9) << what;
    EXPECT_NEAR(cgal.volume, volume, 1e-9) << what;
}

}  // namespace

TEST(PickedSlabsCgal, FloorsAgree)
{
    struct Case {
        const char* what;
        bool ring;
        FloorSettings s;
        double volume;
    } const cases[] = {
        {"three floors under the box", false, {0, 3, 1, 0.2}, 2.4},
        {"a ceiling on the box", false, {1, 1, 1, 0.2}, 0.8},
        {"a floor under the ring", true, {0, 1, 1, 0.2}, 3.528},
        {"two ceilings on the ring, 0.3 m", true, {1, 2, 1, 0.3}, 2 * 4.2 * 4.2 * 0.3},
    };
    for (const Case& c : cases) {
        ObjectBench bench;
        RecWrap* parent = c.ring ? BuildRingParent(bench) : BuildBoxParent(bench);
        ASSERT_NE(parent, nullptr) << c.what;
        FloorObj* floor = MakeFloorUnder(bench, c.s, parent);
        ASSERT_NE(floor, nullptr);
        ASSERT_TRUE(bench.Build(*floor)) << c.what;
        ExpectAgree(ObjectBench::Mesh(*floor), c.volume, c.what);
        ExpectAgree(ObjectBench::Output(*floor), c.volume, c.what);
    }
}

TEST(PickedSlabsCgal, ExtendedRoofsAgree)
{
    // The section (two slope bands mitred at the ridge and two eave blocks) over 5 m.
    const double volume = 5 * (2 * 0.1 * (std::sqrt(2.0) + 0.05) + 2 * 0.1 * 0.5);
    for (int reduce : {1, 0}) {
        ObjectBench bench;
        RecWrap* parent = BuildGableParent(bench);
        ASSERT_NE(parent, nullptr);
        ASSERT_TRUE(ObjectBench::SetInt(*g_opt.Obj(), "Roof/Reduce", reduce));
        GObj* roof = bench.Make(ExtendRoofObj::kShortKey, "roof", parent);
        ASSERT_NE(roof, nullptr);
        ASSERT_TRUE(bench.Build(*roof));
        const char* what = reduce ? "reduced" : "as extruded";
        ExpectAgree(ObjectBench::Mesh(*roof), volume, what);
        ExpectAgree(ObjectBench::Output(*roof), volume, what);
    }
}

// Extended roofs over closed hipped line roofs in both turning senses: CGAL finds them closed,
// outward and free of self-intersection, with our volume, the same for both senses.
TEST(PickedSlabsCgal, ExtendedRoofsOverClosedLineRoofsAgree)
{
    for (const ClosedRoofChain& shape : ClosedLineRoofChains()) {
        double first = 0;
        for (int sense : {0, 1}) {
            std::vector<Vec3<double>> chain = shape.chain;
            if (sense) std::reverse(chain.begin(), chain.end());
            ObjectBench bench;
            RecWrap* parent = BuildLineRoofParent(bench, chain, 0.5);
            ASSERT_NE(parent, nullptr) << shape.name;
            GObj* roof = bench.Make(ExtendRoofObj::kShortKey, "roof", parent);
            ASSERT_NE(roof, nullptr);
            ASSERT_TRUE(bench.Build(*roof)) << shape.name;
            const solid_cgal::Facts cgal = solid_cgal::FactsOf(ObjectBench::Output(*roof));
            ASSERT_TRUE(cgal.built) << shape.name;
            if (sense == 0) first = cgal.volume;
            ExpectAgree(ObjectBench::Mesh(*roof), first, shape.name);
            ExpectAgree(ObjectBench::Output(*roof), first, shape.name);
        }
    }
}
