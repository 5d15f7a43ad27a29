// Curve sets: trimming, extending, fillets, blends and corner rounding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/cell/values/EnumCells.h"
#include "core/curves/CurBoxes.h"
#include "core/curves/Curs.h"
#include "core/curves/tests/CursTestUtil.h"
#include "core/curves/tests/WorldCSys.h"

namespace {

using V3 = Vec3<double>;
using Pos = VectorArray<V3, double>;
using Pick = CurPick<double>;
using Seg = BaseSegment<double>;
using curs_test::ExpectNear;
using curs_test::ExpectPoolInvariant;

constexpr double kTol = 1e-6;

Pos P(std::initializer_list<V3> v)
{
    Pos out;
    for (const V3& p : v) out.Add(p, 8);
    return out;
}

V3 At(const Seg& s, double t)
{
    V3 p;
    s.CalcPnt(p, t);
    return p;
}
V3 Start(const Seg& s) { return At(s, s.StartT()); }
V3 End(const Seg& s) { return At(s, s.EndT()); }
V3 Start(const Cur& c) { return Start(*c.segs[0]); }
V3 End(const Cur& c) { return End(*c.segs[c.segs.Count() - 1]); }

// Every sample of the segment lies at r from centre.
void ExpectOnCircle(const Seg& s, const V3& centre, double r, double tol = 1e-9)
{
    for (int k = 0; k <= 8; ++k) {
        const double t = s.StartT() + (s.EndT() - s.StartT()) * k / 8;
        EXPECT_NEAR((At(s, t) - centre).Length(), r, tol) << "at " << k;
    }
}

// The curve runs between a and b, in either direction.
void ExpectEnds(const Cur& c, const V3& a, const V3& b, double tol = 1e-9)
{
    const bool fwd = (Start(c) - a).Length() <= tol;
    ExpectNear(fwd ? Start(c) : End(c), a, tol);
    ExpectNear(fwd ? End(c) : Start(c), b, tol);
}

int LineCount(const Cur& c)
{
    int n = 0;
    for (int j = 0; j < c.segs.Count(); ++j) n += c.segs[j]->IsLine() ? 1 : 0;
    return n;
}

Container<DynamicArray<double>> Radii(std::initializer_list<std::initializer_list<double>> v)
{
    Container<DynamicArray<double>> out;
    for (const auto& per : v) {
        DynamicArray<double>* a = new DynamicArray<double>();
        for (double r : per) a->Add(r, 8);
        out.Move(a, 4);
    }
    return out;
}

// ---- fillets ----

// Two perpendicular lines ending 2 before their meeting point at the origin.
struct Corner : ::testing::Test {
    Curs set;
    Pick a{0, 0, 1, 1.0}, b{1, 0, 1, 1.0};
    Curs out;
    V3 corner;
    double tA = -1, tB = -1;

    void SetUp() override
    {
        set.AddLine(V3(-5, 0, 0), V3(-2, 0, 0), 3, 1);
        set.AddLine(V3(0, -5, 0), V3(0, -2, 0), 4, 1);
    }
};

TEST_F(Corner, RoundFilletHasTheRadiusAndJoinsBothEnds)
{
    ASSERT_TRUE(set.Fillet(out, corner, tA, tB, a, b, 1.0, ec_RoundMode(0)));
    ExpectNear(corner, V3(0, 0, 0));
    EXPECT_NEAR(tA, 1.0, 1e-12);
    EXPECT_NEAR(tB, 1.0, 1e-12);
    ASSERT_EQ(out.curs.Count(), 3);
    const Cur& arc = *out.curs[0];
    ASSERT_EQ(arc.segs.Count(), 1);
    ExpectNear(Start(arc), V3(-1, 0, 0));
    ExpectNear(End(arc), V3(0, -1, 0));
    ExpectOnCircle(*arc.segs[0], V3(-1, -1, 0), 1.0);
    // The straight pieces from the tangent points back to the line ends, in the curves' colours.
    ExpectNear(Start(*out.curs[1]), V3(-1, 0, 0));
    ExpectNear(End(*out.curs[1]), V3(-2, 0, 0));
    ExpectNear(Start(*out.curs[2]), V3(0, -1, 0));
    ExpectNear(End(*out.curs[2]), V3(0, -2, 0));
    EXPECT_EQ(out.curs[0]->colour, 3);
    EXPECT_EQ(out.curs[1]->colour, 3);
    EXPECT_EQ(out.curs[2]->colour, 4);
    ExpectPoolInvariant(out);
    EXPECT_EQ(set.curs.Count(), 2);
}

TEST_F(Corner, ChamferIsTheRadiusLong)
{
    ASSERT_TRUE(set.Fillet(out, corner, tA, tB, a, b, 1.0, ec_RoundMode(1)));
    const double d = 1.0 / (2 * std::sin(M_PI / 4));
    EXPECT_NEAR(d, 0.7071, 1e-4);
    EXPECT_NEAR(tA, 2 - d, 1e-12);
    EXPECT_NEAR(tB, 2 - d, 1e-12);
    ASSERT_EQ(out.curs.Count(), 3);
    const Cur& chamfer = *out.curs[0];
    ASSERT_EQ(chamfer.segs.Count(), 1);
    EXPECT_TRUE(chamfer.segs[0]->IsLine());
    EXPECT_NEAR((End(chamfer) - Start(chamfer)).Length(), 1.0, 1e-12);
    ExpectNear(Start(chamfer), V3(-d, 0, 0));
}

TEST_F(Corner, FilletFailsOnTangentsBehindAnEndOrParallel)
{
    // b picked at its start: its tangent runs away from the corner, behind a's end.
    Pick behind(1, 0, 0, 0.0);
    EXPECT_FALSE(set.Fillet(out, corner, tA, tB, a, behind, 1.0, ec_RoundMode(0)));
    set.AddLine(V3(-5, 1, 0), V3(-2, 1, 0), 5, 1);
    Pick parallel(2, 0, 1, 1.0);
    EXPECT_FALSE(set.Fillet(out, corner, tA, tB, a, parallel, 1.0, ec_RoundMode(0)));
    EXPECT_EQ(out.curs.Count(), 0);
    EXPECT_EQ(out.pnts.Count(), 0);
}

TEST(CursBlend, UsesThePickedSegmentsEnd)
{
    Curs set;
    set.AddPolyLine(P({V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0)}), false, 7, 1);
    set.AddLine(V3(3, 3, 0), V3(4, 3, 0), 8, 1);
    Pick mid(0, 0, -1, 0.3), start(1, 0, 0, 0.0);
    Curs out;
    ASSERT_TRUE(set.Blend(out, mid, start, V3(1, 1, 0), V3(2, 3, 0)));
    ASSERT_EQ(out.curs.Count(), 1);
    const Cur& c = *out.curs[0];
    EXPECT_EQ(c.colour, 7);
    EXPECT_EQ(c.elemI, -1);
    ASSERT_EQ(c.segs.Count(), 1);
    const Seg& s = *c.segs[0];
    EXPECT_EQ(s.Degree(), 3);
    ASSERT_EQ(s.Count(), 4);
    const V3 cps[4] = {V3(1, 0, 0), V3(1, 1, 0), V3(2, 3, 0), V3(3, 3, 0)};
    for (int k = 0; k < 4; ++k) {
        V3 p;
        s.CalcCP(p, k);
        ExpectNear(p, cps[k]);
        EXPECT_EQ(s.Weight(k), 1.0);
    }
}

// ---- corner rounding ----

TEST(CursRoundCorn, SquareGivesEightSegments)
{
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        Curs square;
        square.AddPolyLine(P({V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0)}), true, 2, 1);
        ASSERT_TRUE(square.curs[0]->IsClosed());
        Container<DynamicArray<double>> radii = Radii({{1, 1, 1, 1}});
        Curs out;
        DynamicArray<int> rounded;
        square.RoundCorn(out, &rounded, radii, ec_RoundMode(mode), kTol);
        ASSERT_EQ(rounded.m_count, 1);
        EXPECT_EQ(rounded.m_array[0], 0);
        ASSERT_EQ(out.curs.Count(), 1);
        const Cur& c = *out.curs[0];
        EXPECT_TRUE(c.IsClosed());
        ASSERT_EQ(c.segs.Count(), 8);
        EXPECT_EQ(LineCount(c), mode == 0 ? 4 : 8);
        EXPECT_EQ(c.colour, 2);
        ExpectPoolInvariant(out);
        // Arcs: the sides keep their middle 2, the corners are quarter circles of radius 1.
        // Chamfers: 1 long, the sides keep 4 - 2 (1 / (2 sin 45)).
        const double side = mode == 0 ? 2.0 : 4 - std::sqrt(2.0), cut = mode == 0 ? std::sqrt(2.0) : 1.0;
        const V3 centres[4] = {V3(1, 1, 0), V3(3, 1, 0), V3(3, 3, 0), V3(1, 3, 0)};
        int arcs = 0, sides = 0;
        for (int j = 0; j < c.segs.Count(); ++j) {
            const Seg& s = *c.segs[j];
            const double chord = (End(s) - Start(s)).Length();
            if (chord > 1.9) {
                EXPECT_NEAR(chord, side, 1e-9);
                ++sides;
                continue;
            }
            EXPECT_NEAR(chord, cut, 1e-9);
            if (mode != 0) continue;
            int k = 0;
            for (; k < 4; ++k)
                if ((Start(s) - centres[k]).Length() < 1 + 1e-9 && (End(s) - centres[k]).Length() < 1 + 1e-9) break;
            ASSERT_LT(k, 4);
            ExpectOnCircle(s, centres[k], 1.0);
            ++arcs;
        }
        EXPECT_EQ(arcs, mode == 0 ? 4 : 0);
        EXPECT_EQ(sides, 4);
        EXPECT_EQ(square.curs[0]->CutsCount(), 0);
    }
}

TEST(CursRoundCorn, ParabolaOnARightAngle)
{
    Curs set;
    set.AddPolyLine(P({V3(-4, 0, 0), V3(0, 0, 0), V3(0, 4, 0)}), false, 1, 1);
    Container<DynamicArray<double>> radii = Radii({{1, 1}});
    Curs out;
    set.RoundCorn(out, nullptr, radii, ec_RoundMode(2), kTol);
    ASSERT_EQ(out.curs.Count(), 1);
    const Cur& c = *out.curs[0];
    ASSERT_EQ(c.segs.Count(), 3);
    EXPECT_FALSE(c.IsClosed());
    ExpectEnds(c, V3(-4, 0, 0), V3(0, 4, 0));
    int parabolas = 0;
    for (int j = 0; j < 3; ++j) {
        const Seg& s = *c.segs[j];
        if (s.IsLine()) {
            EXPECT_NEAR((End(s) - Start(s)).Length(), 3.0, 1e-9);
            continue;
        }
        ++parabolas;
        EXPECT_EQ(s.Degree(), 2);
        ASSERT_EQ(s.Count(), 3);
        V3 p;
        s.CalcCP(p, 1);
        ExpectNear(p, V3(0, 0, 0));
        EXPECT_EQ(s.Weight(1), 1.0);
        const V3 a = Start(s), b = End(s);
        EXPECT_NEAR((a - V3(0, 0, 0)).Length(), 1.0, 1e-9);
        EXPECT_NEAR((b - V3(0, 0, 0)).Length(), 1.0, 1e-9);
    }
    EXPECT_EQ(parabolas, 1);
    ExpectPoolInvariant(out);
}

TEST(CursRoundCorn, RadiiBelowTolCopyOrLeaveOut)
{
    for (bool withList : {false, true}) {
        SCOPED_TRACE(withList);
        Curs set;
        set.AddPolyLine(P({V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0)}), false, 1, 1);
        set.AddPolyLine(P({V3(0, 5, 0), V3(4, 5, 0), V3(4, 9, 0)}), false, 1, 1);
        // Missing radii count as none.
        Container<DynamicArray<double>> radii = Radii({{1e-9, 1e-9}});
        Curs out;
        DynamicArray<int> rounded;
        set.RoundCorn(out, withList ? &rounded : nullptr, radii, ec_RoundMode(0), kTol);
        EXPECT_EQ(rounded.m_count, 0);
        if (withList) {
            EXPECT_EQ(out.curs.Count(), 0);
            continue;
        }
        ASSERT_EQ(out.curs.Count(), 2);
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(out.curs[i]->segs.Count(), 2);
            ExpectNear(Start(*out.curs[i]), Start(*set.curs[i]));
            ExpectNear(End(*out.curs[i]), End(*set.curs[i]));
        }
        ExpectPoolInvariant(out);
    }
}

// Radii longer than the legs, a corner on the seam, hairpins: the outline stays one connected curve.
TEST(CursRoundCorn, OddCornersKeepOneCurve)
{
    struct Case {
        const char* name;
        std::initializer_list<V3> pts;
        bool closed;
        std::initializer_list<double> radii;
        int segs;
    };
    const Case cases[] = {
        // Every leg shared by two corners: the arcs meet at the middle of each side.
        {"square", {V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(0, 2, 0)}, true, {5, 5, 5, 5}, 4},
        // Only the corner on the closing joint.
        {"seam", {V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0)}, true, {0, 0, 0, 1}, 5},
        // A short middle leg between two corners and a first leg with a free end.
        {"short leg", {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(5, 1, 0)}, false, {3, 3, 0}, 4},
        // The second corner folds back on its leg and is left sharp.
        {"hairpin", {V3(0, 4, 0), V3(0, 0, 0), V3(4, 0, 0), V3(0, 1e-4, 0)}, false, {0.5, 0.5, 0}, 4},
        {"closed hairpin",
         {V3(0, 0, 0), V3(4, 0, 0), V3(0, 1e-4, 0), V3(-2, 3, 0), V3(-3, -1, 0)},
         true,
         {0.5, 0.5, 0.5, 0.5, 0.5},
         9},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Curs set;
        Pos pts;
        for (const V3& p : k.pts) pts.Add(p, 8);
        set.AddPolyLine(pts, k.closed, 1, 1);
        Container<DynamicArray<double>> radii;
        DynamicArray<double>* r = new DynamicArray<double>();
        for (double x : k.radii) r->Add(x, 8);
        radii.Move(r, 1);
        Curs out;
        set.RoundCorn(out, nullptr, radii, ec_RoundMode(0), kTol);
        ASSERT_EQ(out.curs.Count(), 1);
        const Cur& c = *out.curs[0];
        EXPECT_EQ(c.IsClosed(), k.closed);
        EXPECT_EQ(c.segs.Count(), k.segs);
        if (!k.closed) ExpectEnds(c, pts.m_array[0], pts.m_array[pts.m_count - 1]);
        for (int j = 0; j < c.segs.Count(); ++j) {
            const Seg& s = *c.segs[j];
            EXPECT_TRUE(std::isfinite(s.box.max.x) && std::fabs(s.box.max.x) < 10) << j;
            EXPECT_GT((End(s) - Start(s)).Length(), kTol) << j;
        }
        ExpectPoolInvariant(out);
    }
}

TEST(CursRoundCorn, CurvedCornerIsTangentToBothLegs)
{
    // A line along x, then a quarter circle about (4, 0) leaving the joint straight up: a left
    // turn of 90 degrees whose inside lies outside the circle.
    Curs set;
    const int c = set.AddEmptyCur(1, -1, 1);
    set.AddLineSeg(c, V3(-4, 0, 0), V3(0, 0, 0), 1);
    set.AddArcSeg(c, V3(0, 0, 0), V3(0, 4, 0), V3(4, 4, 0), 1);
    ASSERT_EQ(set.curs[0]->segs.Count(), 2);
    Container<DynamicArray<double>> radii = Radii({{1, 0}});
    Curs out;
    DynamicArray<int> rounded;
    set.RoundCorn(out, &rounded, radii, ec_RoundMode(0), kTol);
    ASSERT_EQ(rounded.m_count, 1);
    ASSERT_EQ(out.curs.Count(), 1);
    const Cur& r = *out.curs[0];
    ASSERT_EQ(r.segs.Count(), 3);
    ExpectEnds(r, V3(-4, 0, 0), V3(4, 4, 0), 1e-7);
    // The fillet: radius 1 inside the turn, its centre 1 above the line and 5 from the arc's
    // centre; it starts on the line and ends on the arc.
    const Seg& fillet = *r.segs[1];
    EXPECT_FALSE(fillet.IsLine());
    V3 a = Start(fillet), b = End(fillet);
    if (std::fabs(a.y) > 1e-7) std::swap(a, b);
    EXPECT_NEAR(a.y, 0.0, 1e-7);
    EXPECT_NEAR(a.x, 4 - std::sqrt(24.0), 1e-5);
    const V3 centre(a.x, 1, 0);
    EXPECT_NEAR((centre - V3(4, 0, 0)).Length(), 5.0, 1e-5);
    EXPECT_NEAR((b - V3(4, 0, 0)).Length(), 4.0, 1e-6);
    ExpectOnCircle(fillet, centre, 1.0, 1e-7);
    ExpectPoolInvariant(out);
}

// ---- trimming ----

struct Crossed : ::testing::Test {
    Curs set;
    void SetUp() override
    {
        set.AddLine(V3(0, 0, 0), V3(10, 0, 0), 6, 1);
        set.AddLine(V3(3, -1, 0), V3(3, 1, 0), 1, 1);
        set.AddLine(V3(7, -1, 0), V3(7, 1, 0), 1, 1);
    }
};

TEST_F(Crossed, TrimLeavesThePiecesAwayFromThePick)
{
    struct Case {
        double t;
        std::initializer_list<double> ends;  // x of each piece's start and end
    };
    // Between the crossings, beyond the last, and on a crossing (both pieces there go).
    const Case cases[] = {{0.5, {0, 3, 7, 10}}, {0.9, {0, 7}}, {0.3, {7, 10}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.t);
        Curs out;
        set.Trim(out, Pick(0, 0, -1, k.t), PAXIS_Z, kTol);
        ASSERT_EQ(out.curs.Count() * 2, static_cast<int>(k.ends.size()));
        const double* x = k.ends.begin();
        for (int i = 0; i < out.curs.Count(); ++i, x += 2) {
            ExpectEnds(*out.curs[i], V3(x[0], 0, 0), V3(x[1], 0, 0));
            EXPECT_EQ(out.curs[i]->colour, 6);
        }
        ExpectPoolInvariant(out);
        // The set is as it was, its cuts discarded.
        ASSERT_EQ(set.curs.Count(), 3);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(set.curs[i]->CutsCount(), 0);
        ExpectNear(End(*set.curs[0]), V3(10, 0, 0));
    }
}

TEST(CursTrim, CircleCutByALineKeepsTheFarSide)
{
    Curs set;
    set.AddCircle(2, 1, 1);
    set.AddLine(V3(-3, 1, 0), V3(3, 1, 0), 1, 1);
    const Seg& top = *set.curs[0]->segs[1];
    ASSERT_GT(Start(top).x, 1.9);  // the quarter from (2, 0) to (0, 2)
    Curs out;
    set.Trim(out, Pick(0, 1, -1, (top.StartT() + top.EndT()) / 2), PAXIS_Z, kTol);
    ASSERT_EQ(out.curs.Count(), 1);
    const Cur& c = *out.curs[0];
    EXPECT_FALSE(c.IsClosed());
    const double r3 = std::sqrt(3.0);
    const V3 s = Start(c), e = End(c);
    EXPECT_NEAR(std::fabs(s.x), r3, 1e-6);
    EXPECT_NEAR(s.y, 1.0, 1e-6);
    EXPECT_NEAR(e.x, -s.x, 1e-6);
    EXPECT_NEAR(e.y, 1.0, 1e-6);
    // The kept side runs through the bottom of the circle.
    bool bottom = false;
    for (int j = 0; j < c.segs.Count(); ++j) bottom = bottom || (End(*c.segs[j]) - V3(0, -2, 0)).Length() < 1e-9;
    EXPECT_TRUE(bottom);
}

// ---- extending ----

struct TowardsCircle : ::testing::Test {
    Curs set;
    Curs out;
    void SetUp() override
    {
        set.AddCircle(1, 1, 1);
        set.TranfsAddCursPoints(V3(5, 0, 0));
        set.AddLine(V3(0, 0, 0), V3(1, 0, 0), 2, 1);
    }
};

TEST_F(TowardsCircle, ExtendMovesTheEndOntoTheNearSide)
{
    ASSERT_TRUE(set.Extend(out, true, Pick(1, 0, 1, 1.0), WorldCSys(), kTol));
    ASSERT_EQ(out.curs.Count(), 1);
    ExpectNear(Start(*out.curs[0]), V3(0, 0, 0));
    ExpectNear(End(*out.curs[0]), V3(4, 0, 0), 1e-6);
    ExpectPoolInvariant(out);
    ExpectNear(End(*set.curs[1]), V3(1, 0, 0));
    for (int i = 0; i < 2; ++i) EXPECT_EQ(set.curs[i]->CutsCount(), 0);
}

TEST_F(TowardsCircle, ExtendAtTheStartRunsBackwards)
{
    set.AddLine(V3(10, 0, 0), V3(12, 0, 0), 2, 1);
    ASSERT_TRUE(set.Extend(out, true, Pick(2, 0, 0, 0.0), WorldCSys(), kTol));
    ASSERT_EQ(out.curs.Count(), 1);
    ExpectNear(Start(*out.curs[0]), V3(6, 0, 0), 1e-6);
    ExpectNear(End(*out.curs[0]), V3(12, 0, 0));
}

TEST_F(TowardsCircle, ExtendWithoutModifyAddsThePieceToTheFarthestCrossing)
{
    ASSERT_TRUE(set.Extend(out, false, Pick(1, 0, 1, 1.0), WorldCSys(), kTol));
    ASSERT_EQ(out.curs.Count(), 1);
    ExpectNear(Start(*out.curs[0]), V3(4, 0, 0), 1e-6);
    ExpectNear(End(*out.curs[0]), V3(6, 0, 0), 1e-6);
}

TEST_F(TowardsCircle, ExtendIntoNothingFails)
{
    EXPECT_FALSE(set.Extend(out, true, Pick(1, 0, 0, 0.0), WorldCSys(), kTol));
    EXPECT_FALSE(set.Extend(out, true, Pick(7, 0, 0, 0.0), WorldCSys(), kTol));
    for (int i = 0; i < 2; ++i) EXPECT_EQ(set.curs[i]->CutsCount(), 0);
}

// Seeded piles of lines, arcs, polylines and circles (lines and polylines in the XY or the XZ
// plane, a quarter of them lifted off it); every end of every curve extended with and without modify (the answer, the output
// curves and the cut counts left behind): hashes that a speed-up of Curs::Extend must leave.
Curs ExtendPile(std::mt19937_64& g, int n, int axis)
{
    using curs_test::Uniform;
    auto at = [&](double lift) {
        const double a = Uniform(g, -6, 6);
        const double b = Uniform(g, -6, 6);
        const double h = Uniform(g, -lift, lift);
        return axis == 1 ? V3(a, h, b) : V3(a, b, h);
    };
    Curs c;
    for (int k = 0; k < n; ++k) {
        const int kind = int(g() % 5);
        const double lift = g() % 4 == 0 ? 0.5 : 0.0;
        if (kind == 0 || kind == 1) {
            const V3 p = at(lift);
            const V3 q = at(lift);
            c.AddLine(p, q, k, n);
        } else if (kind == 2) {
            const V3 p = at(lift);
            const V3 q = at(lift);
            const V3 r = at(lift);
            c.AddArc(p, q, r, k, n);
        } else if (kind == 3) {
            Pos pts;
            const int m = 2 + int(g() % 4);
            for (int j = 0; j < m; ++j) pts.Add(at(lift), m);
            c.AddPolyLine(pts, false, k, n);
        } else {
            c.AddCircle(Uniform(g, 0.2, 2), k, n);
        }
    }
    c.TranfsAddCursPoints(V3(0.25, 0, 0.125));
    return c;
}

// Three seeded piles in each of the xy and xz planes, each with an empty curve, the last one
// spanning so far that its extension's length overflows; f gets the pile, its plane, axis and seed.
template <class F>
void ForEachExtendPile(unsigned seedStep, int curves, F&& f)
{
    for (int axis : {2, 1}) {
        CSys<double> cs = WorldCSys();
        if (axis == 1) cs.K = V3(0, 1, 0);
        for (unsigned seed = 1; seed <= 3; ++seed) {
            std::mt19937_64 g(seed * seedStep + unsigned(axis));
            Curs set = ExtendPile(g, curves + int(seed) * 3, axis);
            set.AddEmptyCur(-1, -1, 1);
            if (seed == 3) set.AddLine(V3(-1e308, 0, 0), V3(1e308, 0, 0), -1, 1);
            f(set, cs, axis, seed);
        }
    }
}

TEST(CursExtendHash, EveryEndOfSeededPilesIsUnchanged)
{
    std::vector<std::pair<std::string, std::uint64_t>> cases;
    int okCount = 0;
    ForEachExtendPile(7919, 5, [&](Curs& set, const CSys<double>& cs, int axis, unsigned seed) {
        curs_test::Hash h;
        for (int i = 0; i < set.curs.Count(); ++i) {
            const Cur& c = *set.curs[i];
            for (int j = 0; j < c.segs.Count(); ++j) {
                const Seg& s = *c.segs[j];
                for (const Pick& p :
                     {Pick(i, j, 0, s.StartT()), Pick(i, j, s.Count() - 1, s.EndT()), Pick(i, j, -1, s.MidT())}) {
                    for (bool modify : {false, true}) {
                        Curs out;
                        const bool ok = set.Extend(out, modify, p, cs, kTol);
                        h.Int(ok);
                        okCount += ok;
                        h.Curves(out);
                        int cuts = 0;
                        for (int k = 0; k < set.curs.Count(); ++k) cuts += set.curs[k]->CutsCount();
                        h.Int(cuts);
                    }
                }
            }
        }
        h.Curves(set);
        cases.emplace_back((axis == 1 ? "xz " : "xy ") + std::to_string(seed), h.h);
    });
    std::printf("extended: %d\n", okCount);
    curs_test::ExpectTotal(curs_test::Report(cases), 0x41d9a18638b47c51ull);
}

// The set's box and its near curves read from a snapshot of the boxes: the same answers, outputs
// and cuts left behind as the pass over the curves, over piles of several blocks, with a curve
// whose box is not valid and with a pile whose extension's length overflows.
TEST(CursExtend, TheBoxesSnapshotAnswersAsThePassOverTheCurves)
{
    int okCount = 0;
    ForEachExtendPile(104729, 17, [&](Curs& set, const CSys<double>& cs, int axis, unsigned seed) {
        if (seed == 2) set.curs[17]->box.set = false;
        CurBoxes boxes;
        ASSERT_TRUE(boxes.Build(set));
        for (int i = 0; i < set.curs.Count(); ++i) {
            const Cur& c = *set.curs[i];
            // The curve's own two ends.
            for (int j = 0; j < c.segs.Count(); j += std::max(1, c.segs.Count() - 1)) {
                const Seg& s = *c.segs[j];
                for (const Pick& p : {Pick(i, j, 0, s.StartT()), Pick(i, j, s.Count() - 1, s.EndT())}) {
                    for (bool modify : {false, true}) {
                        curs_test::Hash ha, hb;
                        Curs a, b;
                        const bool okA = set.Extend(a, modify, p, cs, kTol);
                        ha.Int(okA);
                        ha.Curves(a);
                        const bool okB = set.Extend(b, modify, p, cs, kTol, &boxes);
                        hb.Int(okB);
                        hb.Curves(b);
                        okCount += okA;
                        EXPECT_EQ(ha.h, hb.h) << axis << " " << seed << " " << i << " " << j << " " << modify;
                        for (int k = 0; k < set.curs.Count(); ++k) EXPECT_EQ(set.curs[k]->CutsCount(), 0);
                    }
                }
            }
        }
        EXPECT_TRUE(boxes.Matches(set));
    });
    EXPECT_GT(okCount, 50);
}

}  // namespace
