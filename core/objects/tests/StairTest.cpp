#include "core/objects/Stair.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/BaseSegment2.h"
#include "core/curves/NurbsSegment.h"
#include "core/curves/SegmentGeometry.h"
#include "core/objects/tests/StepFixtures.h"
#include "core/tools/NetTool.h"
#include "testing/scene/MeshChecks.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <vector>

using namespace step_fixtures;

static_assert(Stair::kShortKey == 0x31240e1ffb750c4dull && Stair::kBaseShortKey == GObj::kShortKey);

namespace {

constexpr double kPi = 3.14159265358979323846;

// An owner holding the step options (tree defaults) and the total height.
struct Owner {
    StepsOpt cell;
    Tag* steps;
    Tag* height;
    explicit Owner(double h)
    {
        StepsOpt* opt = new StepsOpt();
        opt->DefaultTags();
        steps = cell.AddValueTag("Steps", opt);
        DistCell* d = new DistCell();
        d->Ini(h);
        height = cell.AddValueTag("Height", d);
    }
    StepsOpt& Opt() { return *static_cast<StepsOpt*>(steps->Value()); }
    double Height() const { return static_cast<DistCell*>(height->Value())->Value(); }
};

struct Built {
    FakeElements host;
    Owner owner;
    Stair stair;
    explicit Built(double h) : owner(h), stair(host, *owner.steps) {}
    MeshReport Body(bool force = true, e_Orient orient = ORIENT_CW)
    {
        stair.BuildStair(force, *owner.height, orient, kTol);
        EXPECT_TRUE(stair.PolysM().FSurfToPolys());
        // The curved faces left over are frozen onto the same points.
        stair.PolysM().SurfToPolys(4);
        return CheckMesh(FacesOf(stair.PolysM()));
    }
};

// The levels of the upward flat faces, lowest first.
std::vector<double> TreadLevels(const MeshFaces& m)
{
    std::vector<double> levels;
    for (const std::vector<int>& f : m.faces) {
        const double z = m.points[f[0]].z;
        double area = 0;
        bool flat = true;
        for (size_t k = 0; k < f.size(); ++k) {
            const V3& a = m.points[f[k]];
            const V3& b = m.points[f[(k + 1) % f.size()]];
            flat = flat && std::fabs(a.z - z) < 1e-9;
            area += a.x * b.y - b.x * a.y;
        }
        if (!flat || area <= 0) continue;
        bool known = false;
        for (const double l : levels) known = known || std::fabs(l - z) < 1e-9;
        if (!known) levels.push_back(z);
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

// Tread i's top lies (i + 1)·h above the base.
void ExpectTreads(Built& b, double base, double h)
{
    const std::vector<double> levels = TreadLevels(FacesOf(b.stair.PolysM()));
    ASSERT_EQ(int(levels.size()), b.stair.Steps().Count());
    for (size_t i = 0; i < levels.size(); ++i) EXPECT_NEAR(levels[i] - base, double(i + 1) * h, 1e-9) << i;
}

}  // namespace

TEST(Stair, TagsAndValidator)
{
    Built b(1.5);
    ASSERT_EQ(b.stair.TagCount(), 3);
    b.stair.AllocTags();
    b.stair.AllocTags();
    EXPECT_EQ(b.stair.TagCount(), 3);
    EXPECT_EQ(b.stair.Opt(), &b.owner.Opt());
    EXPECT_FALSE(Stair::IsTool2d(b.owner.Opt()));
    EXPECT_EQ(b.stair.Frame(), nullptr);
    EXPECT_EQ(b.stair.Validate(), nullptr);
}

TEST(Stair, RectangleBodyBothHeights)
{
    for (const double h : {1.5, -1.5}) {
        Built b(h);
        b.stair.AllocRectangle(2, 0, 3, 1, h, nullptr);
        ASSERT_EQ(b.stair.Validate(), nullptr);
        ASSERT_EQ(b.stair.CrossLines().Count(), 2);
        const MeshReport r = b.Body();
        EXPECT_EQ(b.stair.Steps().Count(), 10) << h;
        EXPECT_TRUE(r.Solid()) << h << " " << r.Text();
        EXPECT_NEAR(std::fabs(r.volume), 2.475, 1e-9) << h;
        // Forced: the signed height over the step count.
        EXPECT_NEAR(b.owner.Opt().DistAt(StepsOpt::kStepHeight), h / 10, 1e-12);
        // The base level lies |h| below the input for a negative height; the corners on it.
        const double base = h < 0 ? h : 0;
        const V3 s = b.stair.CrossLines()[0]->StartCP();
        EXPECT_NEAR(s.z - b.stair.Frame()->origin.z, 0, 1e-12);
        EXPECT_NEAR(b.stair.Frame()->origin.z, base, 1e-12) << h;
    }
}

TEST(Stair, RectangleRotationPicksTheStartSide)
{
    // Start corner P0 in the stair frame (x, y) for flag, axisCode, width, length, height.
    struct Case {
        int flag, axis;
        double w, l, h, x, y;
    } const cases[] = {
        {0, 2, 3, 1, 1, -1.5, 0.5},  {0, 2, -3, 1, 1, 1.5, -0.5}, {1, 2, 3, -1, 1, 1.5, 0.5},
        {1, 2, 3, 1, 1, -1.5, -0.5}, {1, 0, 3, 1, 1, 1.5, 0.5},   {1, 0, 3, -1, 1, -1.5, -0.5},
        {0, 2, 3, 1, -1, 1.5, -0.5},
    };
    for (const Case& c : cases) {
        Built b(c.h);
        b.stair.AllocRectangle(c.axis, c.flag, c.w, c.l, c.h, nullptr);
        const CSys<double>& f = *b.stair.Frame();
        const V3 p = b.stair.CrossLines()[0]->StartCP() - f.origin;
        EXPECT_NEAR(p.Dot(f.I), c.x, 1e-12) << c.flag << c.axis << c.w << c.l << c.h;
        EXPECT_NEAR(p.Dot(f.J), c.y, 1e-12) << c.flag << c.axis << c.w << c.l << c.h;
    }
}

TEST(Stair, ArcAndSpiralLayouts)
{
    {
        Built b(1);
        b.stair.AllocArc(2, kPi / 2, 1, nullptr, kTol);
        ASSERT_EQ(b.stair.CrossLines().Count(), 2);
        EXPECT_EQ(b.stair.CrossLines()[1], nullptr);
        EXPECT_EQ(b.stair.CrossLines()[0]->Count(), 4);
        const MeshReport r = b.Body(false);
        EXPECT_EQ(b.stair.Steps().Count(), 7);
        EXPECT_NEAR(b.owner.Height(), 1.05, 1e-12);
        EXPECT_TRUE(r.Solid()) << r.Text();
        EXPECT_EQ(r.genus, 0);
        // Concentric bands of 0.3 down to the centre: 1.2947 m³ on the true circle.
        EXPECT_NEAR(r.volume, 1.2947, 0.03);
        ExpectTreads(b, 0, 0.15);
    }
    {
        // The mirror: the other turn with the other turning sense.
        Built b(1);
        b.stair.AllocArc(2, -kPi / 2, 1, nullptr, kTol);
        ASSERT_EQ(b.stair.Validate(), nullptr);
        const MeshReport r = b.Body(false, ORIENT_ACW);
        EXPECT_EQ(b.stair.Steps().Count(), 7);
        EXPECT_NEAR(b.owner.Height(), 1.05, 1e-12);
        EXPECT_TRUE(r.Solid()) << r.Text();
        EXPECT_NEAR(r.volume, 1.2947, 0.03);
        ExpectTreads(b, 0, 0.15);
    }
    for (const double a : {2 * kPi, -2 * kPi}) {
        Built b(1);
        b.stair.AllocArc(2, a, 1, nullptr, kTol);
        EXPECT_EQ(b.stair.CrossLines().Count(), 0) << a;
        EXPECT_EQ(b.stair.Frame(), nullptr);
    }
    {
        Built b(1);
        b.stair.AllocSpiral(2, 0.5, 2 * kPi, 1, nullptr, kTol);
        ASSERT_EQ(b.stair.LeftSides().Count(), 1);
        EXPECT_EQ(b.stair.LeftSides()[0]->Count(), 17);
        EXPECT_EQ(b.stair.RightSides()[0]->Count(), 17);
        const MeshReport r = b.Body(false);
        EXPECT_TRUE(r.Solid()) << r.Text();
        EXPECT_EQ(r.genus, 0);
        EXPECT_EQ(b.stair.Steps().Count(), 26);
        EXPECT_NEAR(b.owner.Height(), 3.9, 1e-12);
        // 26 sectors of the ring between 0.5 and 2, the i-th (i + 1)·0.15 high: 23.856 m³.
        EXPECT_NEAR(r.volume, 23.856, 0.2);
        ExpectTreads(b, 0, 0.15);
    }
    {
        // Downwards the spiral starts at its end line; its left side is the outer arc.
        Built b(-1);
        b.stair.AllocSpiral(2, 0, 2 * kPi, -1, nullptr, kTol);
        ASSERT_EQ(b.stair.Validate(), nullptr);
        const CSys<double>& f = *b.stair.Frame();
        EXPECT_NEAR((b.stair.LeftSides()[0]->StartCP() - f.origin).Length(), 2, 1e-9);
        EXPECT_NEAR((b.stair.RightSides()[0]->StartCP() - f.origin).Length(), kTol, 1e-9);
        const V3 c = b.stair.CrossLines()[0]->StartCP();
        EXPECT_NEAR((c - b.stair.LeftSides()[0]->StartCP()).Length(), 0, 1e-9);
    }
}

TEST(Stair, ChainLayout)
{
    {
        Built b(1);
        Stair::Path straight;
        straight.Add(V3(0, 0, 0), 2);
        straight.Add(V3(0, 3, 0), 2);
        ASSERT_TRUE(b.stair.AllocChain(straight, 0, 1, 1, nullptr, kTol));
        EXPECT_EQ(b.stair.Validate(), nullptr);
        EXPECT_EQ(b.stair.LeftSides().Count(), 1);
        EXPECT_FALSE(b.stair.AllocChain(straight, 0, kTol / 2, 1, nullptr, kTol));
        // "Left": walking the path, the stair lies on the left in the stair frame's plane.
        const CSys<double>& f = *b.stair.Frame();
        const V3 off = b.stair.LeftSides()[0]->StartCP() - b.stair.RightSides()[0]->StartCP();
        const V3 dir = b.stair.RightSides()[0]->EndCP() - b.stair.RightSides()[0]->StartCP();
        EXPECT_GT(dir.Dot(f.I) * off.Dot(f.J) - dir.Dot(f.J) * off.Dot(f.I), 0);
        EXPECT_NEAR(off.Length(), 1, 1e-9);
    }
}

TEST(Stair, EvenPlatformsFollowTheHeightSign)
{
    for (const double h : {1.0, -1.0}) {
        Built b(h);
        NetTool tool;
        b.owner.Opt().SetTool(&tool);
        b.owner.Opt().SetIntAt(StepsOpt::kPlatf, 2);
        ASSERT_TRUE(b.owner.Opt().IsPlatform());
        Stair::Path path;
        path.Add(V3(0, 0, 0), 4);
        path.Add(V3(0, 3, 0), 4);
        path.Add(V3(0, 6, 0), 4);
        path.Add(V3(0, 9, 0), 4);
        ASSERT_TRUE(b.stair.AllocChain(path, 0, 1, h, nullptr, kTol));
        b.stair.AllocCurveSteps(h, kTol);
        std::vector<bool> platforms;
        for (int i = 0; i < b.stair.Steps().Count(); ++i) platforms.push_back(b.stair.Steps()[i]->platform);
        // Flights of 10 steps; "Even": the 2nd region with a positive height, the 1st and 3rd else.
        const std::vector<bool> flight(10, false);
        std::vector<bool> expected;
        for (int j = 0; j < 3; ++j) {
            const bool whole = h >= 0 ? j == 1 : j != 1;
            if (whole) expected.push_back(true);
            else expected.insert(expected.end(), flight.begin(), flight.end());
        }
        EXPECT_EQ(platforms, expected) << h;
        b.owner.Opt().SetTool(nullptr);
    }
}

TEST(Stair, HeightRule)
{
    // forced, height, StepDepth, tol: steps, StepHeight and the height afterwards.
    struct Case {
        bool force;
        double height, depth, tol;
        int steps;
        double stepHeight, after;
    } const cases[] = {
        {true, 3.0, 0.3, kTol, 20, 0.15, 3.0},
        {false, 7.0, 0.3, kTol, 20, 0.15, 3.0},
        {false, 7.0, 0.3, 0.5, 0, 0.15, 7.0},
    };
    for (const Case& c : cases) {
        Built b(c.height);
        b.owner.Opt().SetDistAt(StepsOpt::kStepDepth, c.depth);
        b.stair.AllocRectangle(2, 0, 6, 1, 1, nullptr);
        b.stair.BuildStair(c.force, *b.owner.height, ORIENT_CW, c.tol);
        EXPECT_EQ(b.stair.Steps().Count(), c.steps);
        EXPECT_NEAR(b.owner.Opt().DistAt(StepsOpt::kStepHeight), c.stepHeight, 1e-12);
        EXPECT_NEAR(b.owner.Height(), c.after, 1e-12);
    }
    // Forced with no step laid (a rectangle of size 0): StepHeight stays.
    Built b(3.0);
    b.stair.AllocRectangle(2, 0, 0, 0, 1, nullptr);
    b.stair.BuildStair(true, *b.owner.height, ORIENT_CW, kTol);
    EXPECT_EQ(b.stair.Steps().Count(), 0);
    EXPECT_NEAR(b.owner.Opt().DistAt(StepsOpt::kStepHeight), 0.15, 1e-12);
    // Without a chain tool link no platforms, whatever "Platf" says.
    b.owner.Opt().SetIntAt(StepsOpt::kPlatf, 2);
    EXPECT_FALSE(b.owner.Opt().IsPlatform());
}

TEST(Stair, ArcAnglePoints)
{
    EXPECT_EQ(ArcAnglePnt(kPi, 1.0, 4).m_count, 9);
    EXPECT_EQ(ArcAnglePnt(0.1, 1.0, 4).m_count, 5);
    EXPECT_EQ(ArcAnglePnt(0.1, 1.0, 0).m_count, 2);
    EXPECT_EQ(ArcAnglePnt(1e6, 1.0, 8).m_count, 0);
    EXPECT_EQ(CheckACWpAxis(V3(1, 0, 0), V3(2, 0, 0), 2), ORIENT_NONE);
}

TEST(Stair, SegmentCrossingTest)
{
    using L = LineSegment2D<double>;
    using P = Vec2<double>;
    struct Case {
        P a0, a1, b0, b1;
        bool crossing;
    } const cases[] = {
        {{0, 0}, {2, 0}, {1, 0}, {3, 0}, false},        // collinear overlap
        {{0, 0}, {1, 0}, {1 + 1e-7, 0}, {1, 1}, true},  // ends within tol
        {{0, 0}, {2, 0}, {1, 1}, {1, 1e-7}, true},      // T-junction, the stem short of the bar
        {{0, 0}, {2, 0}, {0, 1}, {2, 1}, false},        // parallel
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true},         // a plain crossing
        {{0, 0}, {1, 0}, {3, 1}, {3, 2}, false},        // apart
    };
    for (const Case& c : cases)
        EXPECT_EQ(L::CalcIntersect(L(c.a0, c.a1), L(c.b0, c.b1), 1e-6), c.crossing) << c.b0.x << " " << c.b0.y;
    double ta = 7, tb = 7;
    EXPECT_FALSE(BRay2<double>::IntersectRayRay(ta, tb, BRay2<double>({0, 0}, {1, 0}), BRay2<double>({0, 1}, {2, 0})));
    EXPECT_EQ(ta, 7);
}
