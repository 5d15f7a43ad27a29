// The stair bodies of the four layouts beside CGAL (the spiral also down to the axis): closed,
// outward, free of self-intersections and of the same volume in both.
#include <gtest/gtest.h>

#include "core/objects/reftests/cgal/SolidCgal.h"
#include "core/objects/tests/StairFixtures.h"

using namespace stair_fixtures;

TEST(StairCgal, LayoutBodiesAgree)
{
    constexpr double kPi = 3.14159265358979323846;
    enum { kRectangle, kArc, kSpiral };
    // Layout, its two sizes, the height, the type, the turning sense and the spiral's turn.
    struct Case {
        int layout;
        double a, b, height;
        int type;
        e_Orient orient;
        double turn = 2 * kPi;
    } const cases[] = {
        {kRectangle, 3, 1, 1.5, StepsOpt::TYPE_BOX, ORIENT_CW},
        {kRectangle, 3, 1, -1.5, StepsOpt::TYPE_BOX, ORIENT_CW},
        {kRectangle, 3, 1, 1.5, StepsOpt::TYPE_SLAB, ORIENT_CW},
        {kRectangle, 3, 1, 1.5, StepsOpt::TYPE_STEPS, ORIENT_CW},
        {kArc, 2, kPi / 2, 1, StepsOpt::TYPE_BOX, ORIENT_CW},
        {kArc, 2, -kPi / 2, 1, StepsOpt::TYPE_BOX, ORIENT_ACW},
        {kSpiral, 2, 0.5, 1, StepsOpt::TYPE_BOX, ORIENT_CW},
        {kSpiral, 2, 0.5, 1, StepsOpt::TYPE_STEPS, ORIENT_CW},
        // Down to the axis: slices meeting there.
        {kSpiral, 2, 0, 1, StepsOpt::TYPE_BOX, ORIENT_CW},
        {kSpiral, 2, 0, -1, StepsOpt::TYPE_BOX, ORIENT_CW},
        {kSpiral, 2, 0, 1, StepsOpt::TYPE_STEPS, ORIENT_CW},
        {kSpiral, 2, 0, 1, StepsOpt::TYPE_SLAB, ORIENT_CW},
        {kSpiral, 2, 0, -1, StepsOpt::TYPE_SLAB, ORIENT_CW},
        {kSpiral, 2, 0, 1, StepsOpt::TYPE_SLAB, ORIENT_ACW, -2 * kPi},
        {kSpiral, 2, 0, -1, StepsOpt::TYPE_SLAB, ORIENT_ACW, -2 * kPi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layout << " " << c.b << " " << c.height << " " << c.type << " " << c.turn);
        Built b(c.height);
        b.owner.Opt().SetIntAt(StepsOpt::kType, c.type);
        if (c.layout == kRectangle) b.stair.AllocRectangle(2, 0, c.a, c.b, c.height, nullptr);
        else if (c.layout == kArc) b.stair.AllocArc(c.a, c.b, c.height, nullptr, kTol);
        else b.stair.AllocSpiral(c.a, c.b, c.turn, c.height, nullptr, kTol);
        const MeshFaces faces = b.Faces(c.layout == kRectangle, c.orient);
        ASSERT_GT(b.stair.Steps().Count(), 0);
        const MeshReport ours = CheckMesh(faces);
        const solid_cgal::Facts cgal = solid_cgal::FactsOf(faces);
        EXPECT_TRUE(ours.Solid()) << ours.Text();
        EXPECT_TRUE(cgal.built && cgal.closed && cgal.outward);
        EXPECT_FALSE(cgal.intersects);
        EXPECT_NEAR(cgal.volume, ours.volume, 1e-9 * ours.volume);
    }
}
