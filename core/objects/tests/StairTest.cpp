#include "core/objects/Stair.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/BaseSegment2.h"
#include "core/curves/Curs.h"
#include "core/curves/NurbsSegment.h"
#include "core/curves/SegmentGeometry.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/objects/tests/StairFixtures.h"
#include "core/tools/NetTool.h"
#include "testing/scene/MeshChecks.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace stair_fixtures;

static_assert(Stair::kShortKey == 0x31240e1ffb750c4dull && Stair::kBaseShortKey == GObj::kShortKey);

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Stairs : Built {
    using Built::Built;
    MeshReport Body(bool force = true, e_Orient orient = ORIENT_CW)
    {
        EXPECT_TRUE(Convert(force, orient));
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

// The largest distance of a face's corner from the plane through its centre across its area
// normal: 0 for flat faces.
double WorstWarp(const MeshFaces& m)
{
    double worst = 0;
    for (const std::vector<int>& f : m.faces) {
        V3 n(0, 0, 0), c(0, 0, 0);
        for (size_t k = 0; k < f.size(); ++k) {
            const V3& a = m.points[f[k]];
            const V3& b = m.points[f[(k + 1) % f.size()]];
            n = n + a.Cross(b);
            c = c + a / double(f.size());
        }
        if (n.Length() == 0) continue;
        n = n / n.Length();
        for (const int i : f) worst = std::max(worst, std::fabs((m.points[i] - c).Dot(n)));
    }
    return worst;
}

bool Near(const V3& a, const V3& b, double eps = 1e-9) { return (a - b).Length() < eps; }

// Height above the stair's base plane.
double Up(const Stair& s, const V3& p) { return (p - s.Frame()->origin).Dot(s.Frame()->K); }

// The point in the base plane.
V3 Plan(const Stair& s, const V3& p) { return p - s.Frame()->K * Up(s, p); }

// The segment ends of a curve in order.
std::vector<V3> EndsOf(const Cur& c)
{
    std::vector<V3> pts;
    for (int k = 0; k < c.segs.Count(); ++k) {
        if (k == 0) pts.push_back(c.segs[k]->StartCP());
        pts.push_back(c.segs[k]->EndCP());
    }
    return pts;
}

// The corner points of a planar face, from the mesh's pool.
std::vector<V3> CornersOf(const Polys& m, const Surf* s)
{
    std::vector<V3> pts;
    const FSurf* f = dynamic_cast<const FSurf*>(s);
    if (!f || f->loops.Count() == 0) return pts;
    const Container<Seg>& segs = f->loops[0]->segs;
    for (int k = 0; k < segs.Count(); ++k) pts.push_back(m.pnts.pos.m_array[(*segs[k])[0]]);
    return pts;
}

// A straight chain of three flights of 3 m, the second a platform ("Even").
struct PlatformChain : Stairs {
    NetTool tool;
    PlatformChain() : Stairs(1)
    {
        owner.Opt().SetTool(&tool);
        owner.Opt().SetIntAt(StepsOpt::kPlatf, 2);
        Stair::Path path;
        for (int k = 0; k < 4; ++k) path.Add(V3(0, 3.0 * k, 0), 4);
        EXPECT_TRUE(stair.AllocChain(path, 0, 1, 1, nullptr, kTol));
    }
    ~PlatformChain() { owner.Opt().SetTool(nullptr); }
};

// A chain tool drawing in 2D.
struct FlatTool {
    HCell owner;
    NetTool tool;
    FlatTool()
    {
        ec_2D3D* type = new ec_2D3D();
        type->IntM() = 0;
        Tag* typeTag = owner.AddValueTag("DepthType", type);
        Tag* depth = owner.AddValueTag("Depth", new DistCell());
        tool.IniDepthType(*typeTag, *depth);
    }
};

}  // namespace

TEST(Stair, TagsAndValidator)
{
    Stairs b(1.5);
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
        Stairs b(h);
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
        Stairs b(c.h);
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
        Stairs b(1);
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
        Stairs b(1);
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
        Stairs b(1);
        b.stair.AllocArc(2, a, 1, nullptr, kTol);
        EXPECT_EQ(b.stair.CrossLines().Count(), 0) << a;
        EXPECT_EQ(b.stair.Frame(), nullptr);
    }
    {
        Stairs b(1);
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
        // Downwards the spiral starts at its end line; its left side is the outer arc, the inner
        // one collapsed onto the axis.
        Stairs b(-1);
        b.stair.AllocSpiral(2, 0, 2 * kPi, -1, nullptr, kTol);
        ASSERT_EQ(b.stair.Validate(), nullptr);
        const CSys<double>& f = *b.stair.Frame();
        EXPECT_NEAR((b.stair.LeftSides()[0]->StartCP() - f.origin).Length(), 2, 1e-9);
        EXPECT_EQ(b.stair.RightSides()[0], nullptr);
        const V3 c = b.stair.CrossLines()[0]->StartCP();
        EXPECT_NEAR((c - b.stair.LeftSides()[0]->StartCP()).Length(), 0, 1e-9);
        EXPECT_NEAR((b.stair.CrossLines()[0]->EndCP() - f.origin).Length(), 0, 1e-12);
    }
    // Inner radius 0 (or within tol): slices meeting on the axis, closed and outward both ways
    // round and both heights, as blocks, on a slab and as plates, of flat faces, treads at
    // (i + 1)·h; 21 steps along the mean of the outer arc and the axis.
    for (const double inner : {0.0, kTol / 2})
        for (const double h : {1.0, -1.0})
            for (const double a : {2 * kPi, -2 * kPi})
                for (const int type : {StepsOpt::TYPE_BOX, StepsOpt::TYPE_SLAB, StepsOpt::TYPE_STEPS}) {
                    Stairs b(h);
                    b.owner.Opt().SetIntAt(StepsOpt::kType, type);
                    b.stair.AllocSpiral(2, inner, a, h, nullptr, kTol);
                    ASSERT_EQ(b.stair.Validate(), nullptr);
                    const MeshReport r = b.Body(false, a > 0 ? ORIENT_CW : ORIENT_ACW);
                    EXPECT_TRUE(r.Solid()) << inner << " " << h << " " << a << " " << type << ": " << r.Text();
                    EXPECT_EQ(r.genus, 0);
                    EXPECT_EQ(b.stair.Steps().Count(), 21);
                    ExpectTreads(b, h < 0 ? h : 0, 0.15);
                    EXPECT_LT(WorstWarp(FacesOf(b.stair.PolysM())), 1e-9)
                        << inner << " " << h << " " << a << " " << type;
                    // The slab under a tread is h (the first) to 2h thick: the body lies between
                    // 21·h and 41·h times a slice of the disc.
                    if (type == StepsOpt::TYPE_SLAB) {
                        const double slice = kPi * 2 * 2 / 21;
                        EXPECT_GT(r.volume, slice * 21 * 0.15) << inner << " " << h;
                        EXPECT_LT(r.volume, slice * 41 * 0.15) << inner << " " << h;
                    }
                }
}

TEST(Stair, ChainLayout)
{
    {
        Stairs b(1);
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
        Stairs b(h);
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
        Stairs b(c.height);
        b.owner.Opt().SetDistAt(StepsOpt::kStepDepth, c.depth);
        b.stair.AllocRectangle(2, 0, 6, 1, 1, nullptr);
        b.stair.BuildStair(c.force, *b.owner.height, ORIENT_CW, c.tol);
        EXPECT_EQ(b.stair.Steps().Count(), c.steps);
        EXPECT_NEAR(b.owner.Opt().DistAt(StepsOpt::kStepHeight), c.stepHeight, 1e-12);
        EXPECT_NEAR(b.owner.Height(), c.after, 1e-12);
    }
    // Forced with no step laid (a rectangle of size 0): StepHeight stays.
    Stairs b(3.0);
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

TEST(Stair, ChainDropsSpikes)
{
    // The turn at the second point: sharper than 175 degrees drops it, the flight runs to the third.
    for (const double turn : {176.0, 90.0}) {
        Stairs b(1);
        const double a = (180 - turn) * kPi / 180;
        Stair::Path path;
        path.Add(V3(0, 0, 0), 3);
        path.Add(V3(0, 3, 0), 3);
        path.Add(V3(0, 3, 0) + V3(std::sin(a), -std::cos(a), 0) * 2, 3);
        ASSERT_TRUE(b.stair.AllocChain(path, 0, 0.2, 1, nullptr, kTol)) << turn;
        const int flights = turn > 175 ? 1 : 2;
        ASSERT_EQ(b.stair.RightSides().Count(), flights) << turn;
        EXPECT_TRUE(Near(b.stair.RightSides()[flights - 1]->EndCP(), path.m_array[2])) << turn;
    }
}

TEST(Stair, FlatToolGivesOutlinesOnly)
{
    Stairs b(3.0);
    FlatTool flat;
    StepsOpt& o = b.owner.Opt();
    o.SetTool(&flat.tool);
    o.SetIntAt(StepsOpt::kType, StepsOpt::TYPE_STEPS);
    o.SetIntAt(StepsOpt::kRail, 1);
    o.SetIntAt(StepsOpt::kBeam, 1);
    ASSERT_TRUE(Stair::IsTool2d(o));
    b.stair.AllocRectangle(2, 0, 3, 1, 1.5, nullptr);
    b.stair.BuildStair(true, *b.owner.height, ORIENT_CW, kTol);
    EXPECT_EQ(b.stair.Steps().Count(), 10);
    EXPECT_EQ(b.stair.PolysM().surfs.Count(), 0);
    EXPECT_EQ(b.stair.PolysM().pols.Count(), 0);
    EXPECT_NEAR(b.owner.Height(), 3.0, 1e-12);
    EXPECT_NEAR(o.DistAt(StepsOpt::kStepHeight), 0.15, 1e-12);
    // The outlines of the 10 steps joined: each shared edge once, 11 cross lines of 1 m and the
    // two sides of 3 m.
    const Curs& c = b.stair.CursM();
    double length = 0;
    for (int i = 0; i < c.curs.Count(); ++i)
        for (int k = 0; k < c.curs[i]->segs.Count(); ++k) length += c.curs[i]->segs[k]->CalcLength();
    EXPECT_GT(c.curs.Count(), 0);
    EXPECT_LT(c.curs.Count(), 40);
    EXPECT_NEAR(length, 11 * 1 + 2 * 3, 1e-9);
    o.SetTool(nullptr);
}

TEST(Stair, CornerAndMissingSidePlatforms)
{
    {
        // "Corner" on sides level with each other: a plain flight.
        Stairs b(1);
        NetTool tool;
        b.owner.Opt().SetTool(&tool);
        b.owner.Opt().SetIntAt(StepsOpt::kPlatf, 1);
        Stair::Path path;
        path.Add(V3(0, 0, 0), 2);
        path.Add(V3(0, 3, 0), 2);
        ASSERT_TRUE(b.stair.AllocChain(path, 0, 1, 1, nullptr, kTol));
        b.stair.AllocCurveSteps(1, kTol);
        ASSERT_EQ(b.stair.Steps().Count(), 10);
        for (int i = 0; i < 10; ++i) EXPECT_FALSE(b.stair.Steps()[i]->platform) << i;
        b.owner.Opt().SetTool(nullptr);
    }
    {
        // A centred chain turning at (0, 3): the inner sides stop 0.5 short of the corner, whose
        // two corner pieces merge into one platform between flights of 2.5 m.
        Stairs b(1);
        NetTool tool;
        b.owner.Opt().SetTool(&tool);
        b.owner.Opt().SetIntAt(StepsOpt::kPlatf, 1);
        Stair::Path path;
        path.Add(V3(0, 0, 0), 3);
        path.Add(V3(0, 3, 0), 3);
        path.Add(V3(3, 3, 0), 3);
        ASSERT_TRUE(b.stair.AllocChain(path, 2, 1, 1, nullptr, kTol));
        b.stair.AllocCurveSteps(1, kTol);
        std::vector<bool> platforms;
        for (int i = 0; i < b.stair.Steps().Count(); ++i) platforms.push_back(b.stair.Steps()[i]->platform);
        std::vector<bool> expected(17, false);
        expected[8] = true;
        EXPECT_EQ(platforms, expected);
        b.owner.Opt().SetTool(nullptr);
    }
    {
        // A missing side: one platform step without a back edge; the next flight starts on its
        // own front edge.
        Stairs b(1);
        b.stair.AllocRectangle(2, 0, 3, 1, 1, nullptr);
        const Seg* front = b.stair.CrossLines()[0];
        const Seg* back = b.stair.CrossLines()[1];
        const Seg* left = b.stair.LeftSides()[0];
        const Seg* right = b.stair.RightSides()[0];
        EXPECT_FALSE(b.stair.AddPlatformSteps(left, right, nullptr, back, false, kTol));
        EXPECT_FALSE(b.stair.AddPlatformSteps(nullptr, nullptr, front, back, false, kTol));
        ASSERT_TRUE(b.stair.AddPlatformSteps(left, nullptr, front, back, false, kTol));
        ASSERT_EQ(b.stair.Steps().Count(), 1);
        const Step& p = *b.stair.Steps()[0];
        EXPECT_TRUE(p.platform);
        EXPECT_EQ(p.back.Obj(), nullptr);
        ASSERT_EQ(p.left.Count(), 1);
        EXPECT_TRUE(Near(p.left[0]->EndCP(), left->EndCP()));
        ASSERT_EQ(p.right.Count(), 1);
        EXPECT_EQ(p.right[0], nullptr);
        ASSERT_TRUE(b.stair.AddPlatformSteps(left, right, front, back, false, kTol));
        ASSERT_EQ(b.stair.Steps().Count(), 11);
        EXPECT_TRUE(Near(b.stair.Steps()[1]->front.Obj()->StartCP(), front->StartCP()));
        EXPECT_TRUE(Near(b.stair.Steps()[1]->front.Obj()->EndCP(), front->EndCP()));
    }
}

TEST(Stair, RailCurvesFollowTheSides)
{
    // RailOffset 0: on the side pieces, 0.1: that far outside them (1.2 apart).
    for (const double offset : {0.0, 0.1}) {
        Stairs b(1.5);
        StepsOpt& o = b.owner.Opt();
        o.SetIntAt(StepsOpt::kRail, 1);
        o.SetDistAt(StepsOpt::kRailOffset, offset);
        b.stair.AllocRectangle(2, 0, 3, 1, 1.5, nullptr);
        b.stair.BuildStair(true, *b.owner.height, ORIENT_CW, kTol);
        ASSERT_EQ(b.stair.Steps().Count(), 10);
        const Curs& c = b.stair.CursM();
        ASSERT_EQ(c.curs.Count(), 2);
        // Right first: RailHigh above the nosing line, one riser up along each step.
        for (const int r : {0, 1}) {
            const Cur& rail = *c.curs[r];
            ASSERT_EQ(rail.segs.Count(), 10) << r;
            for (int i = 0; i < 10; ++i) {
                const Step& s = *b.stair.Steps()[i];
                const Seg& side = r == 0 ? *s.right[0] : *s.left[0];
                const Seg& seg = *rail.segs[i];
                EXPECT_NEAR(Up(b.stair, seg.StartCP()), (i + 1) * 0.15 + 0.86, 1e-9) << r << i;
                EXPECT_NEAR(Up(b.stair, seg.EndCP()), (i + 2) * 0.15 + 0.86, 1e-9) << r << i;
                if (offset == 0) {
                    EXPECT_TRUE(Near(Plan(b.stair, seg.StartCP()), side.StartCP())) << r << i;
                    EXPECT_TRUE(Near(Plan(b.stair, seg.EndCP()), side.EndCP())) << r << i;
                }
                // One curve: the pieces share their points.
                if (i > 0) {
                    EXPECT_EQ((*rail.segs[i - 1])[1], seg[0]);
                }
            }
            EXPECT_NEAR(Up(b.stair, rail.segs[0]->StartCP()), 1.01, 1e-9);
            EXPECT_NEAR(Up(b.stair, rail.segs[9]->EndCP()), 2.51, 1e-9);
        }
        const V3 right = Plan(b.stair, c.curs[0]->segs[0]->StartCP());
        const V3 left = Plan(b.stair, c.curs[1]->segs[0]->StartCP());
        const V3 rightSide = b.stair.Steps()[0]->right[0]->StartCP();
        EXPECT_NEAR((right - left).Length(), 1 + 2 * offset, 1e-9) << offset;
        EXPECT_NEAR((right - rightSide).Length(), offset, 1e-9) << offset;
    }
}

TEST(Stair, RailsAcrossAPlatform)
{
    {
        // Level along the platform; the riser after it is bridged.
        PlatformChain b;
        b.owner.Opt().SetIntAt(StepsOpt::kRail, 1);
        b.stair.BuildStair(false, *b.owner.height, ORIENT_CW, kTol);
        ASSERT_EQ(b.stair.Steps().Count(), 21);
        ASSERT_TRUE(b.stair.Steps()[10]->platform);
        const Curs& c = b.stair.CursM();
        ASSERT_EQ(c.curs.Count(), 2);
        for (const int r : {0, 1}) {
            const std::vector<V3> pts = EndsOf(*c.curs[r]);
            ASSERT_EQ(pts.size(), 23u) << r;
            const double level = 11 * 0.15 + 0.86;
            EXPECT_NEAR(Up(b.stair, pts[10]), level, 1e-9);
            EXPECT_NEAR(Up(b.stair, pts[11]), level, 1e-9);
            EXPECT_TRUE(Near(Plan(b.stair, pts[11]), Plan(b.stair, pts[12])));
            EXPECT_NEAR(Up(b.stair, pts[12]), level + 0.15, 1e-9);
            EXPECT_NEAR(Up(b.stair, pts[22]), 22 * 0.15 + 0.86, 1e-9);
        }
    }
    {
        // Strips split at the riser: two per side, down to RailLow, the two sides facing apart.
        PlatformChain none;
        none.owner.Opt().SetIntAt(StepsOpt::kType, StepsOpt::TYPE_STEPS);
        none.stair.BuildStair(false, *none.owner.height, ORIENT_CW, kTol);
        const int body = none.stair.PolysM().surfs.Count();
        none.stair.PolysM().FSurfToPolys();
        none.stair.PolysM().SurfToPolys(4);
        const MeshReport plain = CheckMesh(FacesOf(none.stair.PolysM()));
        PlatformChain b;
        StepsOpt& o = b.owner.Opt();
        o.SetIntAt(StepsOpt::kType, StepsOpt::TYPE_STEPS);
        o.SetIntAt(StepsOpt::kRail, 2);
        o.SetDistAt(StepsOpt::kRailLow, 0.5);
        b.stair.BuildStair(false, *b.owner.height, ORIENT_CW, kTol);
        Polys& m = b.stair.PolysM();
        ASSERT_EQ(m.surfs.Count() - body, 2 * 21);
        V3 normals[2];
        for (const int r : {0, 1}) {
            const Surf* strip = m.surfs[body + r * 21];
            ASSERT_TRUE(strip->CalcNorm(normals[r]));
            VectorArray<V3, double> cps;
            strip->ExportCP(cps);
            double lo = 1e9, hi = -1e9;
            for (int k = 0; k < cps.m_count; ++k) {
                lo = std::min(lo, Up(b.stair, cps.m_array[k]));
                hi = std::max(hi, Up(b.stair, cps.m_array[k]));
            }
            EXPECT_NEAR(lo, 0.15 + 0.5, 1e-9);
            EXPECT_NEAR(hi, 0.30 + 0.86, 1e-9);
        }
        EXPECT_LT(normals[0].Dot(normals[1]), -0.99);
        m.FSurfToPolys();
        m.SurfToPolys(4);
        EXPECT_EQ(CheckMesh(FacesOf(m)).shells - plain.shells, 4);
    }
}

TEST(Stair, BeamsUnderTheBackEdges)
{
    // BeamCount, BeamOffset, Thickness; per beam the fraction along each back edge and the
    // distance beyond its ends; whether the beam gets the point one riser below.
    struct Case {
        int count;
        double offset, thickness;
        std::vector<std::pair<double, double>> at;
        bool extended;
    } const cases[] = {
        {1, 0, 0.05, {{0.5, 0}}, true},
        {2, 0, 0.05, {{0, 0}, {1, 0}}, true},
        {2, 0.1, 0.05, {{0, -0.1}, {1, 0.1}}, true},
        {3, 0, 0.05, {{0, 0}, {0.5, 0}, {1, 0}}, true},
        {1, 0, 0.15, {{0.5, 0}}, false},
        {1, 0, 0.2, {{0.5, 0}}, false},
    };
    for (const Case& c : cases) {
        Stairs b(1.5);
        StepsOpt& o = b.owner.Opt();
        o.SetIntAt(StepsOpt::kType, StepsOpt::TYPE_STEPS);
        o.SetIntAt(StepsOpt::kBeam, 1);
        o.SetIntAt(StepsOpt::kBeamCount, c.count);
        o.SetDistAt(StepsOpt::kBeamOffset, c.offset);
        o.SetDistAt(StepsOpt::kThickness, c.thickness);
        b.stair.AllocRectangle(2, 0, 3, 1, 1.5, nullptr);
        b.stair.BuildStair(true, *b.owner.height, ORIENT_CW, kTol);
        const Curs& curs = b.stair.CursM();
        ASSERT_EQ(curs.curs.Count(), c.count) << c.count;
        for (int k = 0; k < c.count; ++k) {
            const std::vector<V3> pts = EndsOf(*curs.curs[k]);
            const int first = c.extended ? 1 : 0;
            ASSERT_EQ(int(pts.size()), 10 + first) << c.count << " " << k;
            for (int i = 0; i < 10; ++i) {
                const Seg& e = *b.stair.Steps()[i]->back.Obj();
                const V3 u = (e.EndCP() - e.StartCP()) / (e.EndCP() - e.StartCP()).Length();
                const V3 under = e.StartCP() + (e.EndCP() - e.StartCP()) * c.at[k].first + u * c.at[k].second;
                EXPECT_TRUE(Near(Plan(b.stair, pts[first + i]), under)) << c.count << " " << k << " " << i;
                EXPECT_NEAR(Up(b.stair, pts[first + i]), (i + 1) * 0.15 - c.thickness, 1e-9);
            }
            // One riser below along the beam: the tread thickness under the base.
            if (c.extended) {
                EXPECT_TRUE(Near(pts[0], pts[1] * 2 - pts[2]));
                EXPECT_NEAR(Up(b.stair, pts[0]), -c.thickness, 1e-9);
            }
        }
    }
}

TEST(Stair, BeamsOnlyUnderSteps)
{
    // Type, Beam, BeamCount: no beam curve.
    struct Case {
        int type, beam, count;
    } const cases[] = {
        {StepsOpt::TYPE_BOX, 1, 1},   {StepsOpt::TYPE_SLAB, 1, 2},   {StepsOpt::TYPE_STEPS, 0, 1},
        {StepsOpt::TYPE_STEPS, 1, 0}, {StepsOpt::TYPE_STEPS, 1, -3}, {StepsOpt::TYPE_STEPS, 1, 2147483647},
    };
    for (const Case& c : cases) {
        Stairs b(1.5);
        StepsOpt& o = b.owner.Opt();
        o.SetIntAt(StepsOpt::kType, c.type);
        o.SetIntAt(StepsOpt::kBeam, c.beam);
        o.SetIntAt(StepsOpt::kBeamCount, c.count);
        b.stair.AllocRectangle(2, 0, 3, 1, 1.5, nullptr);
        b.stair.BuildStair(true, *b.owner.height, ORIENT_CW, kTol);
        EXPECT_EQ(b.stair.Steps().Count(), 10);
        EXPECT_EQ(b.stair.CursM().curs.Count(), 0) << c.type << " " << c.beam << " " << c.count;
    }
}

TEST(Stair, BeamsPerFlight)
{
    // The first flight ends one riser above its last point, at the platform's underside; the
    // second starts there.
    PlatformChain b;
    StepsOpt& o = b.owner.Opt();
    o.SetIntAt(StepsOpt::kType, StepsOpt::TYPE_STEPS);
    o.SetIntAt(StepsOpt::kBeam, 1);
    b.stair.BuildStair(false, *b.owner.height, ORIENT_CW, kTol);
    const Curs& c = b.stair.CursM();
    ASSERT_EQ(c.curs.Count(), 2);
    const std::vector<V3> a = EndsOf(*c.curs[0]), z = EndsOf(*c.curs[1]);
    ASSERT_EQ(a.size(), 12u);
    ASSERT_EQ(z.size(), 11u);
    const double underside = 11 * 0.15 - 0.05;
    EXPECT_NEAR(Up(b.stair, a[11]), underside, 1e-9);
    EXPECT_NEAR(Up(b.stair, z[0]), underside, 1e-9);
    EXPECT_NEAR(Up(b.stair, z[10]), 21 * 0.15 - 0.05, 1e-9);
}

TEST(Stair, SurfaceBeamsReachTheBase)
{
    Stairs none(1.5), b(1.5);
    for (Stairs* s : {&none, &b}) {
        StepsOpt& o = s->owner.Opt();
        o.SetIntAt(StepsOpt::kType, StepsOpt::TYPE_STEPS);
        o.SetIntAt(StepsOpt::kBeam, s == &b ? 2 : 0);
        s->stair.AllocRectangle(2, 0, 3, 1, 1.5, nullptr);
        s->stair.BuildStair(true, *s->owner.height, ORIENT_CW, kTol);
    }
    const Polys& m = b.stair.PolysM();
    const int body = none.stair.PolysM().surfs.Count();
    // The first piece dips under the base: a triangle from where the beam line crosses it; then
    // quads sharing their sides.
    ASSERT_EQ(m.surfs.Count() - body, 10);
    EXPECT_EQ(m.pnts.Count() - none.stair.PolysM().pnts.Count(), 3 + 2 * 9);
    const std::vector<V3> tri = CornersOf(m, m.surfs[body]);
    ASSERT_EQ(tri.size(), 3u);
    const Seg& e0 = *b.stair.Steps()[0]->back.Obj();
    const V3 p0 = (e0.StartCP() + e0.EndCP()) / 2 + b.stair.Frame()->K * 0.1;
    const Seg& e1 = *b.stair.Steps()[1]->back.Obj();
    const V3 p1 = (e1.StartCP() + e1.EndCP()) / 2 + b.stair.Frame()->K * 0.25;
    const V3 below = p0 * 2 - p1;  // 0.05 under the base
    const V3 crossing = below + (p0 - below) * (0.05 / 0.15);
    int onBase = 0;
    for (const V3& p : tri) onBase += Near(p, crossing) ? 1 : 0;
    EXPECT_EQ(onBase, 1);
    for (int i = body; i < m.surfs.Count(); ++i) {
        const std::vector<V3> pts = CornersOf(m, m.surfs[i]);
        EXPECT_EQ(pts.size(), i == body ? 3u : 4u);
        V3 n;
        ASSERT_TRUE(m.surfs[i]->CalcNorm(n));
        EXPECT_NEAR(n.Dot(b.stair.Frame()->K), 0, 1e-9);
        for (const V3& p : pts) EXPECT_GT(Up(b.stair, p), -1e-9);
    }
}

TEST(Stair, CurvedBeamsStartOnTheirCurve)
{
    // The point one riser below turns back with the beam, for either turn: near the beam's circle
    // (the turn is measured on the rising chords, a little less than in plan; not turned it would
    // lie 0.07 outside), a step's chord before the first point.
    for (const double h : {1.0, -1.0}) {
        Stairs b(h);
        StepsOpt& o = b.owner.Opt();
        o.SetIntAt(StepsOpt::kType, StepsOpt::TYPE_STEPS);
        o.SetIntAt(StepsOpt::kBeam, 1);
        b.stair.AllocSpiral(2, 0.5, 2 * kPi, h, nullptr, kTol);
        b.stair.BuildStair(false, *b.owner.height, h > 0 ? ORIENT_CW : ORIENT_ACW, kTol);
        ASSERT_EQ(b.stair.CursM().curs.Count(), 1);
        const std::vector<V3> pts = EndsOf(*b.stair.CursM().curs[0]);
        ASSERT_EQ(pts.size(), 27u);
        const V3 c = b.stair.Frame()->origin;
        const double r0 = (Plan(b.stair, pts[1]) - c).Length();
        EXPECT_NEAR((Plan(b.stair, pts[0]) - c).Length(), r0, 0.01) << h;
        EXPECT_NEAR((pts[0] - pts[1]).Length(), (pts[2] - pts[1]).Length(), 2e-3) << h;
        EXPECT_NEAR(Up(b.stair, pts[0]), -0.05, 1e-9) << h;
    }
}

TEST(Stair, FrozenAndReducedInOneGoAsFrozenThenReduced)
{
    // The arc and spiral stairs as their objects finish them: every surface frozen and the mesh
    // reduced in one go, against frozen, then reduced; bit for bit, and reduced.
    struct Case {
        bool spiral;
        double outer, inner, angle, height;
        int type, sides;
    } const cases[] = {
        {true, 3, 1.8, 2 * kPi, 1, StepsOpt::TYPE_BOX, 8},  {true, 2, 0.5, 2 * kPi, 1, StepsOpt::TYPE_SLAB, 4},
        {true, 2, 0, 2 * kPi, -1, StepsOpt::TYPE_SLAB, 4},  {true, 2, 0.5, -kPi, 1, StepsOpt::TYPE_STEPS, 2},
        {true, 3, 1, 1.5 * kPi, -1, StepsOpt::TYPE_BOX, 1}, {false, 2, 0, kPi / 2, 1, StepsOpt::TYPE_BOX, 4},
        {false, 2, 0, -kPi / 2, 1, StepsOpt::TYPE_SLAB, 3},
    };
    for (const Case& c : cases) {
        Built once(1), twice(1);
        for (Built* b : {&once, &twice}) {
            b->owner.Opt().SetIntAt(StepsOpt::kType, c.type);
            if (c.spiral) b->stair.AllocSpiral(c.outer, c.inner, c.angle, c.height, nullptr, kTol);
            else b->stair.AllocArc(c.outer, c.angle, c.height, nullptr, kTol);
            b->stair.BuildStair(false, *b->owner.height, c.angle > 0 ? ORIENT_CW : ORIENT_ACW, kTol);
            Polys& m = b->stair.PolysM();
            m.NSurfToFSurf(kTol);
            m.FSurfToPolys();
            m.ReAllocEdgSeg();
            m.surfTopo.AllocPntSurfI();
            m.surfTopo.AllocEdges();
        }
        Polys& a = once.stair.PolysM();
        Polys& b = twice.stair.PolysM();
        const std::string what = std::string(c.spiral ? "spiral " : "arc ") + std::to_string(c.outer) + " " +
                                 std::to_string(c.angle) + " type " + std::to_string(c.type);
        b.SurfToPolys(c.sides);
        const int frozen = b.pols.Count();
        b.ReducePolysUV(true, true, 0.001);
        a.SurfToReducedPolysUV(c.sides, 0.001);
        ASSERT_EQ(a.pnts.Count(), b.pnts.Count()) << what;
        for (int k = 0; k < a.pnts.Count(); ++k)
            ASSERT_EQ(std::memcmp(&a.pnts.pos[k], &b.pnts.pos[k], sizeof(V3)), 0) << what << " point " << k;
        ASSERT_EQ(a.pols.Count(), b.pols.Count()) << what;
        // Plates (the "Steps" type) have no coplanar neighbours to merge.
        if (c.type == StepsOpt::TYPE_STEPS) EXPECT_EQ(a.pols.Count(), frozen) << what;
        else EXPECT_LT(a.pols.Count(), frozen) << what;
        for (int p = 0; p < a.pols.Count(); ++p) {
            const Pol& x = *a.pols[p];
            const Pol& y = *b.pols[p];
            ASSERT_EQ(std::vector<int>(x.chain.m_array, x.chain.m_array + x.chain.m_count),
                      std::vector<int>(y.chain.m_array, y.chain.m_array + y.chain.m_count))
                << what << " polygon " << p;
            EXPECT_TRUE(x.elemI == y.elemI && x.sketchColor == y.sketchColor && x.matI == y.matI &&
                        x.polGroup == y.polGroup && std::memcmp(&x.box, &y.box, sizeof x.box) == 0)
                << what << " polygon " << p;
        }
        EXPECT_TRUE(CheckMesh(FacesOf(a)).Solid() || c.type == StepsOpt::TYPE_STEPS) << what;
    }
}

// The spiral tool's finish (flat faces to polygons, the topology, the curved faces frozen at 8 per
// span, the mesh reduced): a stair and its mirror sweep freeze onto as many points, with every
// edge shared by index, and reduce to as many faces. The turned curved faces of one sweep once
// froze without their edges in the topology and so merged nothing.
TEST(Stair, MirrorSweepsFreezeSharedEdgesAndReduceAlike)
{
    struct Result {
        int points, faces;
    };
    const auto finish = [](double sweep, int type) {
        Built b(3.0);
        b.owner.Opt().SetIntAt(StepsOpt::kType, type);
        b.owner.Opt().SetDistAt(StepsOpt::kStepDepth, 0.3);
        b.stair.AllocSpiral(2, 1, sweep, 3.0, nullptr, kTol);
        b.stair.BuildStair(false, *b.owner.height, sweep > 0 ? ORIENT_CW : ORIENT_ACW, kTol);
        Polys& m = b.stair.PolysM();
        m.FSurfToPolys();
        m.surfTopo.AllocPntSurfI();
        m.surfTopo.AllocEdges();
        m.SurfToPolys(8);
        m.surfs.Reset();
        m.surfTopo.Reset();
        const MeshReport frozen = CheckMesh(FacesOf(m));
        EXPECT_TRUE(frozen.Closed()) << sweep << " type " << type << " " << frozen.Text();
        const int points = m.pnts.Count();
        m.ReducePolysUV(true, true, 9.999999747378752e-06);
        const MeshReport reduced = CheckMesh(FacesOf(m));
        EXPECT_TRUE(reduced.Closed()) << sweep << " type " << type << " " << reduced.Text();
        return Result{points, reduced.faces};
    };
    for (const double sweep : {kPi / 2, 1.5 * kPi})
        for (int type = StepsOpt::TYPE_BOX; type <= StepsOpt::TYPE_STEPS; ++type) {
            const Result a = finish(sweep, type), b = finish(-sweep, type);
            EXPECT_EQ(a.points, b.points) << sweep << " type " << type;
            EXPECT_EQ(a.faces, b.faces) << sweep << " type " << type;
        }
}
