// The stair bodies of a straight flight beside CGAL: every type closed, outward and of the same
// volume in both, and the other turning sense refused alike.
#include <gtest/gtest.h>

#include "core/objects/reftests/cgal/SolidCgal.h"
#include "core/objects/tests/StepFixtures.h"

using namespace step_fixtures;

TEST(StepsCgal, StraightFlightBodiesAgree)
{
    struct Case {
        int type;
        double offset, volume;
    } const cases[] = {
        {StepsOpt::TYPE_BOX, 0, 0.27},
        {StepsOpt::TYPE_SLAB, 0, 0.18},
        {StepsOpt::TYPE_STEPS, 0, 0.045},
        {StepsOpt::TYPE_STEPS, 0.05, 0.0525},
    };
    for (const Case& c : cases) {
        Body body;
        ASSERT_TRUE(BuildBody(body, c.type, c.offset, ORIENT_CW));
        const MeshFaces faces = FacesOf(body.polys);
        const MeshReport ours = CheckMesh(faces);
        const solid_cgal::Facts cgal = solid_cgal::FactsOf(faces);
        EXPECT_TRUE(ours.Solid()) << c.type << " " << ours.Text();
        EXPECT_TRUE(cgal.built && cgal.closed && cgal.outward) << c.type;
        EXPECT_FALSE(cgal.intersects) << c.type;
        EXPECT_NEAR(cgal.volume, c.volume, 1e-9) << c.type;
        EXPECT_NEAR(cgal.volume, ours.volume, 1e-9) << c.type;

        // The other sense turns the vertical faces against the treads: neither sees a closed body.
        Body other;
        ASSERT_TRUE(BuildBody(other, c.type, c.offset, ORIENT_ACW));
        const MeshFaces turned = FacesOf(other.polys);
        EXPECT_FALSE(CheckMesh(turned).Closed()) << c.type;
        const solid_cgal::Facts turnedCgal = solid_cgal::FactsOf(turned);
        EXPECT_FALSE(turnedCgal.built && turnedCgal.closed && turnedCgal.outward) << c.type;
    }
}
