// Steps of a flight (count, equal pieces, extensions, absent edges, limits), platform merging, the
// outline as curves, and the extruded bodies of a straight flight by type and turning sense.
#include "core/curves/Cur.h"
#include "core/curves/Curs.h"
#include "core/objects/tests/StepFixtures.h"
#include "testing/scene/MeshChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

using namespace step_fixtures;

namespace {

// The three checks are non-fatal, so one run reports every coordinate that differs. The default
// tolerance is a thousand times tighter than kTol, the one the steps are built with.
void ExpectNear(const V3& a, const V3& b, double tol = 1e-12)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

// The step count comes from the average length of the two sides divided by the step depth,
// rounded, with a minimum of one. Each side is then cut into that many equal pieces of its own
// length, so left and right pieces differ when the sides do.
TEST(Step, CountsAndEqualPieces)
{
    // With a depth of 0.3, sides 2.1 and 1.9 average 2.0, and 2.0 / 0.3 = 6.67 gives 7 steps.
    // Sides of 0.1 give 0.33, which would round to 0 but still yield 1 step. Sides 0.44 and 0.46
    // average 0.45, and the resulting 1.5 goes up to 2.
    struct Case {
        double left, right;
        int steps;
    } const cases[] = {{2.1, 1.9, 7}, {0.1, 0.1, 1}, {0.9, 0.9, 3}, {0.44, 0.46, 2}};
    const Options opt(StepsOpt::TYPE_BOX);
    for (const Case& c : cases) {
        const Flight f(V3(0, 0, 0), V3(1, 0, 0), V3(1, c.right, 0), V3(0, c.left, 0));
        Container<Step> steps;
        ASSERT_TRUE(Step::AllocSteps(steps, f.Edges(), false, opt, V3(0, 0, 1), kTol)) << c.left;
        ASSERT_EQ(steps.Count(), c.steps) << c.left;
        for (int k = 0; k < c.steps; ++k) {
            const Step& s = *steps[k];
            // A piece of a straight side is a single segment. The counts are asserted fatally
            // because element 0 is read right after.
            ASSERT_EQ(s.left.Count(), 1);
            ASSERT_EQ(s.right.Count(), 1);
            EXPECT_NEAR(s.left[0]->CalcLength(), c.left / c.steps, 1e-12);
            EXPECT_NEAR(s.right[0]->CalcLength(), c.right / c.steps, 1e-12);
            EXPECT_EQ(s.leftExt.Count() + s.rightExt.Count(), 0);
            ASSERT_TRUE(s.front && s.back);
            // Each back runs between this step's side ends, the next front is the same line.
            ExpectNear(s.back->StartCP(), s.LeftLastCP());
            ExpectNear(s.back->EndCP(), s.RightLastCP());
            if (k > 0) ExpectNear(s.front->StartCP(), steps[k - 1]->back->StartCP());
        }
        ExpectNear(steps[c.steps - 1]->back->EndCP(), V3(1, c.right, 0));
    }
    // The numbers of the 2.1 and 1.9 m flight.
    const Flight f(V3(0, 0, 0), V3(1, 0, 0), V3(1, 1.9, 0), V3(0, 2.1, 0));
    Container<Step> steps;
    ASSERT_TRUE(Step::AllocSteps(steps, f.Edges(), false, opt, V3(0, 0, 1), kTol));
    EXPECT_NEAR(steps[0]->left[0]->CalcLength(), 0.3, 1e-12);
    // 1.9 / 7 = 0.271428..., so the rounded literal needs the wider tolerance.
    EXPECT_NEAR(steps[0]->right[0]->CalcLength(), 0.2714, 1e-4);
}

// A refused flight must return false and leave the container as it was. The cases are a flight
// without both cross lines, one without both sides, one whose four corners coincide so that its
// sides have no length, one with too many steps, and one with a step depth of zero.
TEST(Step, RefusedFlightsAppendNothing)
{
    const Options box(StepsOpt::TYPE_BOX);
    Options tiny(StepsOpt::TYPE_BOX);
    // 0.9 m at this depth is 900,000 steps.
    tiny.SetDistAt(StepsOpt::kStepDepth, 1e-6);
    Options zero(StepsOpt::TYPE_BOX);
    zero.SetDistAt(StepsOpt::kStepDepth, 0);
    const V3 p(0.5, 0, 0);
    struct Case {
        Flight flight;
        const StepsOpt* opt;
    } cases[] = {
        {Straight().Without(0).Without(2), &box},
        {Straight().Without(1).Without(3), &box},
        {Flight(p, p, p, p), &box},
        {Straight(), &tiny},
        {Straight(), &zero},
    };
    for (const Case& c : cases) {
        Container<Step> steps;
        // The container starts with one step, so the count below would reveal both an appended
        // step and a cleared container.
        steps.Move(new Step(), 1);
        EXPECT_FALSE(Step::AllocSteps(steps, c.flight.Edges(), false, *c.opt, V3(0, 0, 1), kTol));
        EXPECT_EQ(steps.Count(), 1);
    }
    // The cap itself still builds: 0.9 m in 100,000 steps.
    Options atCap(StepsOpt::TYPE_BOX);
    // The limit is inclusive: a depth of 0.9 / 100,000 = 9e-6 gives exactly the permitted count.
    atCap.SetDistAt(StepsOpt::kStepDepth, 0.9 / Step::kMaxStepsPerFlight);
    Container<Step> steps;
    ASSERT_TRUE(Step::AllocSteps(steps, Straight().Edges(), false, atCap, V3(0, 0, 1), kTol));
    EXPECT_EQ(steps.Count(), Step::kMaxStepsPerFlight);
}

// Both sides are 2 long, so 2 / 0.3 = 6.67 gives 7 steps. The inner backs are built between the
// side pieces, but the last one would have to come from the end cross line, which is dropped here,
// so callers must expect a null back on the last step.
TEST(Step, WithoutEndCrossLineTheLastBackIsAbsent)
{
    // A quarter of a fan: both sides end in the centre.
    Flight f(V3(0, 2, 0), V3(2, 0, 0), V3(0, 0, 0), V3(0, 0, 0));
    f.Drop(2);
    Container<Step> steps;
    ASSERT_TRUE(Step::AllocSteps(steps, f.Edges(), false, Options(StepsOpt::TYPE_BOX), V3(0, 0, 1), kTol));
    ASSERT_EQ(steps.Count(), 7);
    for (int k = 0; k + 1 < steps.Count(); ++k) ASSERT_TRUE(steps[k]->back) << k;
    EXPECT_FALSE(steps[6]->back);
    ExpectNear(steps[6]->LeftLastCP(), V3(0, 0, 0));
    ExpectNear(steps[6]->RightLastCP(), V3(0, 0, 0));
}

// The step offset is 0.05 for all three types, yet only TYPE_STEPS turns it into extensions. For
// the other two the extension lists stay empty and extBack stays null.
TEST(Step, ExtensionsOnlyForOverlappingTreads)
{
    for (int type : {StepsOpt::TYPE_BOX, StepsOpt::TYPE_SLAB, StepsOpt::TYPE_STEPS}) {
        Container<Step> steps;
        ASSERT_TRUE(Step::AllocSteps(steps, Straight().Edges(), false, Options(type, 0.05), V3(0, 0, 1), kTol));
        ASSERT_EQ(steps.Count(), 3);
        for (int k = 0; k < 3; ++k) {
            const Step& s = *steps[k];
            if (type != StepsOpt::TYPE_STEPS) {
                EXPECT_EQ(s.leftExt.Count() + s.rightExt.Count(), 0);
                EXPECT_FALSE(s.extBack);
                continue;
            }
            ASSERT_EQ(s.leftExt.Count(), 1);
            ASSERT_EQ(s.rightExt.Count(), 1);
            // An extension covers the whole tread and not just the overhang: 0.3 of the step plus
            // the offset of 0.05. Step 1, for example, runs from 0.3 to 0.65.
            EXPECT_NEAR(s.leftExt[0]->CalcLength(), 0.35, 1e-12);
            EXPECT_NEAR(s.rightExt[0]->CalcLength(), 0.35, 1e-12);
            ASSERT_TRUE(s.extBack);
            ExpectNear(s.extBack->StartCP(), V3(0.5, 0.3 * k + 0.35, 0));
            ExpectNear(s.extBack->EndCP(), V3(-0.5, 0.3 * k + 0.35, 0));
        }
        // The last reaches past the side ends along their tangents.
        if (type == StepsOpt::TYPE_STEPS) {
            ExpectNear(steps[2]->LeftExtLastCP(), V3(0.5, 0.95, 0));
            ExpectNear(steps[2]->RightExtLastCP(), V3(-0.5, 0.95, 0));
        }
    }
}

TEST(Step, PlatformPiecesMergeAndTheOutlineAsCurves)
{
    const Options opt(StepsOpt::TYPE_STEPS, 0.05);
    Container<Step> steps;
    ASSERT_TRUE(Step::AllocSteps(steps, Straight().Edges(), true, opt, V3(0, 0, 1), kTol));
    const Flight next(V3(0.5, 0.9, 0), V3(-0.5, 0.9, 0), V3(-0.5, 1.2, 0), V3(0.5, 1.2, 0));
    // AllocSteps appends, so the 3 platform steps of the first flight are followed by the single
    // step of this one, 0.3 long, and the count is 4.
    ASSERT_TRUE(Step::AllocSteps(steps, next.Edges(), false, opt, V3(0, 0, 1), kTol));
    ASSERT_EQ(steps.Count(), 4);
    // The three neighbouring platform steps become one that keeps the first front and takes the
    // last back and extended back. The ordinary step after them is not drawn in.
    Step::ReducePlatformSteps(steps, kTol);
    ASSERT_EQ(steps.Count(), 2);
    const Step& platform = *steps[0];
    EXPECT_TRUE(platform.platform);
    EXPECT_FALSE(steps[1]->platform);
    ExpectNear(platform.front->StartCP(), V3(0.5, 0, 0));
    ExpectNear(platform.back->StartCP(), V3(0.5, 0.9, 0));
    ExpectNear(platform.extBack->StartCP(), V3(0.5, 0.95, 0));
    // With extensions, each merge moves the pieces into the extension list, then adds the merged
    // step's extension: the third piece and its extension are left.
    EXPECT_EQ(platform.left.Count(), 0);
    ASSERT_EQ(platform.leftExt.Count(), 2);
    EXPECT_EQ(platform.rightExt.Count(), 2);
    ExpectNear(platform.LeftExtLastCP(), V3(0.5, 0.95, 0));

    // Front, back, left pieces, right pieces; no extensions; each curve over the set's points.
    Curs curs;
    steps[1]->ExportCurs2D(curs);
    ASSERT_EQ(curs.curs.Count(), 4);
    const V3 ends[4][2] = {{V3(0.5, 0.9, 0), V3(-0.5, 0.9, 0)},
                           {V3(0.5, 1.2, 0), V3(-0.5, 1.2, 0)},
                           {V3(0.5, 0.9, 0), V3(0.5, 1.2, 0)},
                           {V3(-0.5, 0.9, 0), V3(-0.5, 1.2, 0)}};
    for (int c = 0; c < 4; ++c) {
        const Cur& cur = *curs.curs[c];
        ASSERT_EQ(cur.segs.Count(), 1);
        const Seg& s = *cur.segs[0];
        ExpectNear(s.StartCP(), ends[c][0]);
        ExpectNear(s.EndCP(), ends[c][1]);
        // A segment's indices 0 and 1 refer to the point set of the exported curves, so the stored
        // points must agree with the segment's own ends.
        ExpectNear(curs.pnts.pos[s[0]], ends[c][0]);
        ExpectNear(curs.pnts.pos[s[1]], ends[c][1]);
    }
    // A flight without its left side: front, back and the right pieces.
    Flight noLeft = Straight();
    noLeft.Drop(3);
    Container<Step> single;
    ASSERT_TRUE(Step::AllocSteps(single, noLeft.Edges(), false, Options(StepsOpt::TYPE_BOX), V3(0, 0, 1), kTol));
    // The absent side counts as zero in the average: (0 + 0.9) / 2 = 0.45, and 0.45 / 0.3 = 1.5
    // gives 2 steps, where the full flight gives 3.
    ASSERT_EQ(single.Count(), 2);  // the right side alone: 0.45 average
    Curs three;
    single[0]->ExportCurs2D(three);
    EXPECT_EQ(three.curs.Count(), 3);
}

namespace {

// Faces whose points all lie on the plane coordinate axis = value.
int FacesOnPlane(const Polys& polys, int axis, double value, int corners = 0)
{
    int n = 0;
    for (int p = 0; p < polys.pols.Count(); ++p) {
        const Pol& pol = *polys.pols[p];
        bool on = true;
        for (int k = 0; k < pol.chain.m_count && on; ++k)
            on = std::fabs(polys.pnts.pos[pol.chain[k]][axis] - value) < 1e-12;
        if (on && (corners == 0 || pol.chain.m_count == corners)) ++n;
    }
    return n;
}

// Sums the cross products of a triangle fan around the first corner. The result is not normalised:
// its length is twice the area of a flat face, and its direction follows the order of the chain,
// so a reversed chain gives the opposite vector.
V3 Normal(const Polys& polys, const Pol& pol)
{
    const V3& a = polys.pnts.pos[pol.chain[0]];
    V3 n(0, 0, 0);
    for (int k = 1; k + 1 < pol.chain.m_count; ++k)
        n += (polys.pnts.pos[pol.chain[k]] - a).Cross(polys.pnts.pos[pol.chain[k + 1]] - a);
    return n;
}

// The heights of the faces that face straight up, to 1e-9.
std::set<long long> TopHeights(const Polys& polys)
{
    std::set<long long> out;
    for (int p = 0; p < polys.pols.Count(); ++p) {
        const Pol& pol = *polys.pols[p];
        const V3 n = Normal(polys, pol);
        if (n.z > 1e-12 && std::fabs(n.x) < 1e-12 && std::fabs(n.y) < 1e-12)
            out.insert(std::llround(polys.pnts.pos[pol.chain[0]].z * 1e9));
    }
    return out;
}

}  // namespace

TEST(StepExtrude, ClosedOutwardBodiesByType)
{
    struct Case {
        int type;
        double offset, volume;
        int shells;
    } const cases[] = {
        {StepsOpt::TYPE_BOX, 0, 0.27, 1},
        {StepsOpt::TYPE_SLAB, 0, 0.18, 1},
        {StepsOpt::TYPE_STEPS, 0, 3 * 0.015, 3},
        {StepsOpt::TYPE_STEPS, 0.05, 3 * 0.0175, 3},
    };
    for (const Case& c : cases) {
        Body body;
        ASSERT_TRUE(BuildBody(body, c.type, c.offset, ORIENT_CW));
        ASSERT_EQ(body.steps, 3);
        const MeshReport r = CheckMesh(FacesOf(body.polys));
        EXPECT_TRUE(r.Solid()) << c.type << " " << r.Text();
        EXPECT_EQ(r.shells, c.shells) << c.type;
        EXPECT_EQ(r.genus, 0) << c.type;
        EXPECT_NEAR(r.volume, c.volume, 1e-12) << c.type;
        // The type changes what lies below the treads, never their tops: these stay at one, two
        // and three rises of 0.15.
        EXPECT_EQ(TopHeights(body.polys), (std::set<long long>{150000000, 300000000, 450000000})) << c.type;
        if (c.type == StepsOpt::TYPE_BOX) {
            // Side bands 1, 2, 3 on each side, the last back in 3 bands.
            EXPECT_EQ(FacesOnPlane(body.polys, 0, 0.5), 6);
            EXPECT_EQ(FacesOnPlane(body.polys, 0, -0.5), 6);
            EXPECT_EQ(FacesOnPlane(body.polys, 1, 0.9), 3);
            EXPECT_EQ(FacesOnPlane(body.polys, 2, 0), 3);
        }
        if (c.type == StepsOpt::TYPE_SLAB) {
            // The first underside flat on the base, each later lower side band a triangle.
            EXPECT_EQ(FacesOnPlane(body.polys, 2, 0), 1);
            EXPECT_EQ(FacesOnPlane(body.polys, 0, 0.5, 3), 2);
            EXPECT_EQ(FacesOnPlane(body.polys, 0, -0.5, 3), 2);
            EXPECT_EQ(FacesOnPlane(body.polys, 1, 0.9), 1);
        }
    }
}

// The bodies of both senses must have identical points and the same face order, so faces can be
// compared by index. Only the corner order of the faces that stand upright may differ.
TEST(StepExtrude, TheOtherTurningSenseReversesFrontSideAndBackFaces)
{
    for (int type : {StepsOpt::TYPE_BOX, StepsOpt::TYPE_SLAB, StepsOpt::TYPE_STEPS}) {
        Body a, b;
        ASSERT_TRUE(BuildBody(a, type, 0, ORIENT_CW));
        ASSERT_TRUE(BuildBody(b, type, 0, ORIENT_ACW));
        ASSERT_EQ(a.polys.pnts.Count(), b.polys.pnts.Count());
        for (int k = 0; k < a.polys.pnts.Count(); ++k) ASSERT_EQ(a.polys.pnts.pos[k], b.polys.pnts.pos[k]);
        ASSERT_EQ(a.polys.pols.Count(), b.polys.pols.Count());
        int reversed = 0, vertical = 0;
        for (int p = 0; p < a.polys.pols.Count(); ++p) {
            std::vector<int> x(a.polys.pols[p]->chain.m_array,
                               a.polys.pols[p]->chain.m_array + a.polys.pols[p]->chain.m_count);
            std::vector<int> y(b.polys.pols[p]->chain.m_array,
                               b.polys.pols[p]->chain.m_array + b.polys.pols[p]->chain.m_count);
            ASSERT_EQ(x.size(), y.size());
            // Treads and undersides are aligned, whatever the sense.
            const bool horizontal = std::fabs(Normal(a.polys, *a.polys.pols[p]).z) > 1e-12;
            std::vector<int> r(x.rbegin(), x.rend());
            // Two chains describe the same face in the same sense when one is a rotation of the
            // other: 1 2 3 4 matches 3 4 1 2 after two turns. The first argument is a copy, so
            // rotating it leaves the caller's chain intact.
            auto sameCycle = [](std::vector<int> u, const std::vector<int>& v) {
                for (size_t k = 0; k < u.size(); ++k) {
                    if (u == v) return true;
                    std::rotate(u.begin(), u.begin() + 1, u.end());
                }
                return false;
            };
            if (horizontal) {
                EXPECT_TRUE(sameCycle(x, y)) << type << " face " << p;
            } else {
                ++vertical;
                if (sameCycle(r, y)) ++reversed;
            }
        }
        // Without an upright face the comparison below would pass as 0 == 0.
        EXPECT_GT(vertical, 0);
        EXPECT_EQ(reversed, vertical) << type;
        // Treads keep their sense while the upright faces turn, so both faces at a shared edge now
        // run along it in the same direction, and the mesh no longer counts as closed.
        EXPECT_FALSE(CheckMesh(FacesOf(b.polys)).Closed()) << type;
    }
}
