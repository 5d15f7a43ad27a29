// Curve sets: joining, connecting, open ends, cutting, exploding, equal and short curves, the
// rest of picked curves and where a pick lies on its curve.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <random>
#include <vector>

#include "core/curves/Curs.h"
#include "core/curves/tests/CursTestUtil.h"

namespace {

using V3 = Vec3<double>;
using Pos = VectorArray<V3, double>;
using Pick = CurPick<double>;
using curs_test::ExpectPoolInvariant;

Pos P(std::initializer_list<V3> v)
{
    Pos out;
    for (const V3& p : v) out.Add(p, 8);
    return out;
}

int First(const Cur& c) { return (*c.segs[0])[0]; }
int Last(const Cur& c) { return (*c.segs[c.segs.Count() - 1])[c.segs[c.segs.Count() - 1]->Count() - 1]; }

TEST(CursJoin, ChainOfTwoLines)
{
    Curs s;
    s.AddLine(V3(0, 0, 0), V3(1, 0, 0), -1, 1);
    s.AddLine(V3(1 + 1e-4, 0, 0), V3(2, 1, 0), -1, 1);
    EXPECT_EQ(s.Join(1e-3), 2);
    ASSERT_EQ(s.curs.Count(), 1);
    ASSERT_EQ(s.curs[0]->segs.Count(), 2);
    EXPECT_FALSE(s.curs[0]->IsClosed());
    ExpectPoolInvariant(s);
    EXPECT_EQ(s.Join(1e-3), 0);
}

TEST(CursJoin, IdenticalCurvesLeaveOne)
{
    Curs s;
    s.AddLine(V3(0, 0, 0), V3(1, 0, 0), -1, 1);
    s.AddLine(V3(1, 0, 0), V3(0, 0, 0), -1, 1);
    s.Join(1e-6);
    ASSERT_EQ(s.curs.Count(), 1);
    EXPECT_EQ(s.curs[0]->segs.Count(), 1);
    ExpectPoolInvariant(s);
}

TEST(CursJoin, OwnPointsOnlyCountsOne)
{
    Curs s;
    s.AddPolyLine(P({V3(0, 0, 0), V3(1, 0, 0), V3(1, 0, 0), V3(2, 1, 0)}), false, -1, 1);
    s.AddLine(V3(5, 5, 0), V3(6, 5, 0), -1, 1);
    EXPECT_EQ(s.Join(1e-6), 1);
    ASSERT_EQ(s.curs.Count(), 2);
    ExpectPoolInvariant(s);
}

TEST(CursJoin, NeverAtBranchPoints)
{
    Curs s;
    s.AddPolyLine(P({V3(-1, 0, 0), V3(0, 0, 0), V3(1, 0, 0)}), false, -1, 1);
    s.AddLine(V3(0, 0, 0), V3(0, 1, 0), -1, 1);
    s.Join(1e-6);
    // The polyline splits at the branch; nothing is joined there.
    ASSERT_EQ(s.curs.Count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.curs[i]->segs.Count(), 1);
    ExpectPoolInvariant(s);
}

// A chain of many short lines with one long line far larger than the rest (looked up by every
// curve), the ends a little apart within tol: one open chain of them all, in any order of input.
TEST(CursJoin, LongAndShortLinesChainWhateverTheirOrder)
{
    for (bool longFirst : {true, false}) {
        Curs s;
        const int n = 300;
        auto shortLines = [&] {
            for (int k = 0; k < n; ++k)
                s.AddLine(V3(k * 0.01 + (k % 2 ? 2e-7 : 0), 0, 0), V3((k + 1) * 0.01, 0, 0), -1, 1);
        };
        if (!longFirst) shortLines();
        s.AddLine(V3(n * 0.01 - 3e-7, 0, 0), V3(1000, 0, 0), -1, 1);
        if (longFirst) shortLines();
        s.Join(1e-6);
        ASSERT_EQ(s.curs.Count(), 1) << longFirst;
        EXPECT_EQ(s.curs[0]->segs.Count(), n + 1);
        EXPECT_FALSE(s.curs[0]->IsClosed());
        ExpectPoolInvariant(s);
    }
}

// Repeated one-segment curves: each one left takes out the next equal one (either way round), so
// of three or four equal lines two remain, which then join into one closed curve.
TEST(CursJoin, RepeatedLinesPairOff)
{
    struct Row {
        int copies;
        int curves, segs;
    };
    for (const Row& row : {Row{2, 1, 1}, Row{3, 1, 2}, Row{4, 1, 2}}) {
        Curs s;
        for (int k = 0; k < row.copies; ++k)
            if (k % 2) s.AddLine(V3(1, 0, 0), V3(0, 0, 0), -1, 1);
            else s.AddLine(V3(0, 0, 0), V3(1, 0, 0), -1, 1);
        s.Join(1e-6);
        ASSERT_EQ(s.curs.Count(), row.curves) << row.copies;
        EXPECT_EQ(s.curs[0]->segs.Count(), row.segs) << row.copies;
        ExpectPoolInvariant(s);
    }
}

TEST(CursJoin, NoOpsExist)
{
    Curs s;
    s.AddLine(V3(0, 0, 0), V3(1, 0, 0), -1, 1);
    DynamicArray<int> sel;
    s.Join(sel, 1);
    s.RemoveCurveSegment(0, 0, 1);
    EXPECT_FALSE(s.FixNumErrCurs(1, 1));
    EXPECT_EQ(s.curs.Count(), 1);
    Curs empty;
    EXPECT_EQ(empty.Join(1), 0);
}

TEST(CursConnect, TwoOpenCurvesGetTwoLines)
{
    Curs s;
    s.AddPolyLine(P({V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0)}), false, -1, 1);
    s.AddPolyLine(P({V3(0, 1, 0), V3(1, 1, 0), V3(2, 1, 0)}), false, -1, 1);
    s.Connect2Curs(0, 1, 4, PAXIS_Z);
    ASSERT_EQ(s.curs.Count(), 4);
    EXPECT_EQ(s.curs[2]->colour, 4);
    EXPECT_EQ(s.curs[0]->segs.Count(), 2);
    EXPECT_EQ(s.curs[2]->segs[0]->StartCP().x, 2);
    EXPECT_EQ(s.curs[3]->segs[0]->EndCP().y, 1);
    s.Connect2Curs(0, 9, 4, PAXIS_Z);
    EXPECT_EQ(s.curs.Count(), 4);
    ExpectPoolInvariant(s);
}

TEST(CursConnect, ClosesNextToAClosedCurve)
{
    Curs s;
    s.AddCircle(1, -1, 1);
    // Tangent lines meet ahead of both ends at (0, 2).
    const int c = s.AddPolyLine(P({V3(0, 1, 0), V3(0, 0, 0), V3(2, 0, 0), V3(1, 1, 0)}), false, -1, 1);
    s.Connect2Curs(0, c, -1, PAXIS_Z);
    EXPECT_TRUE(s.curs[c]->IsClosed());
    const V3 at = s.pnts.pos.m_array[First(*s.curs[c])];
    EXPECT_NEAR(at.x, 0, 1e-12);
    EXPECT_NEAR(at.y, 2, 1e-12);
    ExpectPoolInvariant(s);

    // An L's tangent lines meet behind its ends: it stays open.
    const int l = s.AddPolyLine(P({V3(0, 1, 0), V3(0, 0, 0), V3(1, 0, 0)}), false, -1, 1);
    const int before = s.pnts.Count();
    s.Connect2Curs(0, l, -1, PAXIS_Z);
    EXPECT_FALSE(s.curs[l]->IsClosed());
    EXPECT_EQ(s.pnts.Count(), before);
}

TEST(CursConnect, SnapsOrBridgesEnds)
{
    for (double tol : {1.0, 0.1}) {
        Curs s;
        // Open ends 0.5 apart, on different segments of one curve.
        s.AddPolyLine(P({V3(0, 0, 0), V3(0, 5, 0), V3(5, 5, 0), V3(0.5, 0, 0)}), false, -1, 1);
        DynamicArray<int> made;
        s.ConnectCurs(made, 2, tol);
        if (tol == 1.0) {
            EXPECT_EQ(made.m_count, 0);
            EXPECT_EQ(s.curs.Count(), 1);
            EXPECT_TRUE(s.curs[0]->IsClosed());
        } else {
            ASSERT_EQ(made.m_count, 1);
            EXPECT_EQ(made.m_array[0], 1);
            EXPECT_EQ(s.curs.Count(), 2);
            EXPECT_FALSE(s.curs[0]->IsClosed());
        }
        ExpectPoolInvariant(s);
    }
}

TEST(CursConnect, OneSegmentNeverConnectsToItself)
{
    Curs s;
    s.AddLine(V3(0, 0, 0), V3(0.5, 0, 0), -1, 1);
    DynamicArray<int> made;
    s.ConnectCurs(made, -1, 1.0);
    EXPECT_EQ(made.m_count, 0);
    EXPECT_FALSE(s.curs[0]->IsClosed());

    // A curve of several segments closes onto itself, by index.
    Curs u;
    u.AddPolyLine(P({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0.2, 0.1, 0)}), false, -1, 1);
    u.ConnectCurs(made, -1, 0.5);
    EXPECT_EQ(made.m_count, 0);
    EXPECT_TRUE(u.curs[0]->IsClosed());
    ExpectPoolInvariant(u);
}

TEST(CursConnect, OpenEndsPointIntoTheCurve)
{
    Curs s;
    s.AddLine(V3(0, 0, 0), V3(2, 0, 0), -1, 1);
    s.AddCircle(1, -1, 1);
    std::vector<CurEnd> ends;
    s.CalculateUnconnectedEnds(ends, 1e-6);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_NEAR(ends[0].ray.direction.x, 1, 1e-12);
    EXPECT_NEAR(ends[1].ray.direction.x, -1, 1e-12);
    EXPECT_EQ(ends[1].pick.EdgPntI(), 1);
    EXPECT_EQ(ends[0].pick.ItemI(), 0);
}

// Ends that are not finite are never met and still marked; the rays go after what the list
// held; a tip met only by a curve far on in the set's order is met.
TEST(CursConnect, UnconnectedEndsOfFarAndNonFiniteTips)
{
    Curs s;
    s.AddLine(V3(0, 0, 0), V3(1, 0, 0), -1, 1);
    s.AddLine(V3(1, 0, 0), V3(2, 0, 0), -1, 1);
    for (int k = 0; k < 12; ++k) s.AddLine(V3(10 + k, 5, 0), V3(10 + k, 6, 0), -1, 1);
    s.AddLine(V3(2, 0, 0), V3(3, 1, 0), -1, 1);
    s.AddLine(V3(9, 9, 9), V3(9, 8, 9), -1, 1);
    s.curs[15]->segs[0]->SetCp(1, V3(std::numeric_limits<double>::infinity(), 8, 9));
    std::vector<CurEnd> ends(1);
    ends[0].pick = Pick(-7, -7, -7, 0.25);
    s.CalculateUnconnectedEnds(ends, 1e-3);
    std::vector<std::array<int, 3>> got;
    for (size_t e = 1; e < ends.size(); ++e)
        got.push_back({ends[e].pick.ItemI(), ends[e].pick.EdgI(), ends[e].pick.EdgPntI()});
    std::vector<std::array<int, 3>> want = {{0, 0, 0}};
    for (int k = 2; k < 14; ++k) {
        want.push_back({k, 0, 0});
        want.push_back({k, 0, 1});
    }
    want.push_back({14, 0, 1});
    want.push_back({15, 0, 0});
    want.push_back({15, 0, 1});
    EXPECT_EQ(got, want);
    EXPECT_EQ(ends[0].pick.ItemI(), -7);
    EXPECT_EQ(ends[0].pick.EdgT(), 0.25);
    EXPECT_FALSE(std::isfinite(ends.back().ray.origin.x));
}

// The open ends as the pairwise loop finds them: (curve, segment, point) of each, starts first.
std::vector<std::array<int, 3>> PairwiseEnds(const Curs& s, double tol)
{
    std::vector<std::array<int, 3>> out;
    for (int i = 0; i < s.curs.Count(); ++i) {
        const Cur* c = s.curs[i];
        if (c == nullptr || c->segs.Count() == 0 || c->IsClosed()) continue;
        int bits = 0;
        for (int k = 0; k < s.curs.Count(); ++k)
            if (k != i && s.curs[k] != nullptr) bits |= c->IsCurEndsConnectBB(*s.curs[k], tol);
        const int n = c->segs.Count();
        if ((bits & 1) == 0) out.push_back({i, 0, 0});
        if ((bits & 2) == 0) out.push_back({i, n - 1, c->segs[n - 1]->Count() - 1});
    }
    return out;
}

// Seeded sets of lines and polylines, open and closed, whose ends land on other curves' ends
// (and inner joints) at 0, 0.5, 0.999, 1 and 1.001 times tol along one or all axes.
void RandomCurves(Curs& s, std::mt19937& rng, int n, double tol, double spread)
{
    std::uniform_real_distribution<double> u(-spread, spread);
    std::uniform_int_distribution<int> kind(0, 9);
    const double factors[] = {0, 0.5, 0.999, 1, 1.001, 2};
    std::vector<V3> joints;
    auto near = [&](const V3& p) {
        const double f = factors[rng() % 6] * tol;
        const int axes = int(rng() % 4);
        V3 q = p;
        for (int a = 0; a < 3; ++a)
            if (axes == 3 || axes == a) q[a] += (rng() % 2 ? f : -f);
        return q;
    };
    auto pick = [&]() {
        if (joints.empty() || rng() % 3 == 0) {
            const double x = u(rng), y = u(rng), z = u(rng);  // in this order under every compiler
            return V3(x, y, z);
        }
        return near(joints[rng() % joints.size()]);
    };
    for (int i = 0; i < n; ++i) {
        const int k = kind(rng);
        if (k < 6) {
            const V3 a = pick(), b = pick();
            s.AddLine(a, b, -1, 64);
            joints.push_back(a);
            joints.push_back(b);
        } else {
            Pos pts;
            const int m = 2 + int(rng() % 4);
            for (int j = 0; j < m; ++j) {
                const V3 p = pick();
                pts.Add(p, 8);
                joints.push_back(p);
            }
            s.AddPolyLine(pts, k == 9, -1, 64);
        }
    }
}

TEST(CursConnect, UnconnectedEndsAgreeWithThePairwiseLoop)
{
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&](std::uint64_t v) {
        for (int b = 0; b < 8; ++b) hash = (hash ^ ((v >> (8 * b)) & 0xff)) * 1099511628211ull;
    };
    const struct {
        double tol, spread;
        int n;
    } sets[] = {{1e-3, 1, 300}, {0.05, 2, 400}, {1e-6, 1e3, 200}, {0, 1, 150}, {0.5, 1, 100}, {1e-9, 1e6, 100}};
    for (unsigned seed = 1; seed <= 6; ++seed)
        for (const auto& t : sets) {
            std::mt19937 rng(seed);
            Curs s;
            RandomCurves(s, rng, t.n, t.tol, t.spread);
            std::vector<CurEnd> ends;
            s.CalculateUnconnectedEnds(ends, t.tol);
            const std::vector<std::array<int, 3>> want = PairwiseEnds(s, t.tol);
            ASSERT_EQ(ends.size(), want.size()) << "seed " << seed << " tol " << t.tol;
            int open = 0;
            for (int i = 0; i < s.curs.Count(); ++i) open += s.curs[i]->IsClosed() ? 0 : 2;
            // Both kinds of ends occur: the sets test the predicate, not only the loop.
            EXPECT_GT(ends.size(), 0u);
            EXPECT_LT(int(ends.size()), open);
            for (size_t e = 0; e < ends.size(); ++e) {
                const Pick& p = ends[e].pick;
                const BRay<double>& r = ends[e].ray;
                EXPECT_EQ((std::array<int, 3>{p.ItemI(), p.EdgI(), p.EdgPntI()}), want[e]);
                mix(std::uint64_t(p.ItemI()) << 40 | std::uint64_t(p.EdgI()) << 20 | std::uint64_t(p.EdgPntI()));
                for (double v :
                     {p.EdgT(), r.origin.x, r.origin.y, r.origin.z, r.direction.x, r.direction.y, r.direction.z}) {
                    std::uint64_t bits;
                    std::memcpy(&bits, &v, sizeof bits);
                    mix(bits);
                }
            }
            mix(0xffffffffull);
        }
    std::printf("unconnected ends hash %016llx\n", static_cast<unsigned long long>(hash));
}

// A pile of n curves on a lattice of cells two units wide: lines, open and closed polylines,
// arcs and quadratic NURBS curves. An end lands, two times in three, on one of the last joints
// made, at 0, 0.5, 0.999, 1, 1.001 or 2 times tol along one axis or all; one draw a statement.
void SeededPile(Curs& s, std::mt19937_64& g, int n, double tol, const V3& origin)
{
    using curs_test::Uniform;
    const double factors[] = {0, 0.5, 0.999, 1, 1.001, 2};
    const int side = int(std::sqrt(double(n))) + 1;
    std::vector<V3> joints;
    auto fresh = [&](int i) {
        const double x = Uniform(g, 0, 2);
        const double y = Uniform(g, 0, 2);
        const double z = Uniform(g, -0.5, 0.5);
        return V3(origin.x + 2.0 * (i % side) + x, origin.y + 2.0 * (i / side) + y, origin.z + z);
    };
    auto near = [&](V3 p) {
        const double f = factors[g() % 6] * tol;
        const int axes = int(g() % 4);
        for (int a = 0; a < 3; ++a) {
            const bool minus = g() % 2 == 1;
            if (axes == 3 || axes == a) p[a] += minus ? -f : f;
        }
        return p;
    };
    auto pick = [&](int i) {
        if (joints.empty() || g() % 3 == 0) return fresh(i);
        const size_t back = size_t(g() % std::min<size_t>(joints.size(), 24));
        return near(joints[joints.size() - 1 - back]);
    };
    for (int i = 0; i < n; ++i) {
        const int kind = int(g() % 10);
        if (kind < 4) {
            const V3 a = pick(i);
            const V3 b = pick(i);
            s.AddLine(a, b, -1, n);
            joints.push_back(a);
            joints.push_back(b);
        } else if (kind < 7) {
            Pos pts;
            const int m = 2 + int(g() % 4);
            for (int j = 0; j < m; ++j) {
                const V3 p = pick(i);
                pts.Add(p, 8);
                joints.push_back(p);
            }
            s.AddPolyLine(pts, kind == 6, -1, n);
        } else {
            const V3 a = pick(i);
            const V3 m = fresh(i);
            const V3 b = pick(i);
            if (kind < 9) s.AddArc(a, m, b, -1, n);
            else s.AddNCur2(P({a, m, b}), nullptr, 2, false, -1, n);
            joints.push_back(a);
            joints.push_back(b);
        }
    }
}

// The open ends of seeded piles at the analyze benchmark's sizes: which ends, in which order,
// with which rays and parameters, hashed.
TEST(CursConnect, UnconnectedEndsOfSeededPilesHashAsBefore)
{
    const struct {
        int n;
        double tol;
        V3 origin;
        int ends;
        unsigned long long hash;
    } piles[] = {
        {10000, 1e-3, V3(0, 0, 0), 7252, 0x4c0f49f14975a29full},
        {100000, 1e-3, V3(-300, 50, 0), 70267, 0xd728c4d592cf3eb9ull},
        {10000, 0, V3(0, 0, 0), 3379, 0xe5f892c96ad8c4f2ull},
        {10000, 1e-9, V3(1e6, -2e6, 5e5), 6367, 0x4e2a294d07433406ull},
        {10000, 0.3, V3(0, 0, 0), 6394, 0x2b69ebbde9958060ull},
    };
    unsigned seed = 11;
    for (const auto& t : piles) {
        std::mt19937_64 g(seed++);
        Curs s;
        SeededPile(s, g, t.n, t.tol, t.origin);
        std::vector<CurEnd> ends;
        s.CalculateUnconnectedEnds(ends, t.tol);
        curs_test::Hash h;
        h.Int(s.curs.Count());
        h.Int(int(ends.size()));
        for (const CurEnd& e : ends) {
            const Pick& p = e.pick;
            const BRay<double>& r = e.ray;
            h.Int(p.ItemI());
            h.Int(p.EdgI());
            h.Int(p.EdgPntI());
            h.Real(p.EdgT());
            h.Point(r.origin);
            h.Point(r.direction);
        }
        std::printf("pile %d tol %g: %d curves, %d ends, hash %016llx\n", t.n, t.tol, s.curs.Count(), int(ends.size()),
                    static_cast<unsigned long long>(h.h));
        EXPECT_EQ(int(ends.size()), t.ends) << t.n << " " << t.tol;
        EXPECT_EQ(h.h, t.hash) << t.n << " " << t.tol;
    }
}

TEST(CursExplode, ClosedFourSegments)
{
    Curs s;
    s.AddPolyLine(P({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}), true, 6, 1);
    const int before = s.pnts.Count();
    EXPECT_EQ(s.ExplodeCurs(false), 1);
    ASSERT_EQ(s.curs.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.curs[i]->segs.Count(), 1);
        EXPECT_EQ(s.curs[i]->colour, 6);
    }
    EXPECT_EQ(s.pnts.Count(), before + 6);
    EXPECT_NE(First(*s.curs[2]), Last(*s.curs[1]));
    ExpectPoolInvariant(s);

    Curs out;
    EXPECT_EQ(s.ExplodeCurve(out, 0), 1);
    EXPECT_EQ(out.pnts.Count(), 2);
    ExpectPoolInvariant(out);
}

TEST(CursShort, DeletesOnlyCollapsedCurves)
{
    Curs s;
    s.AddNCur2(P({V3(0, 0, 0), V3(0, 0, 0), V3(2, 0, 0)}), nullptr, 2, false, -1, 1);     // doubled start: kept
    s.AddArc(V3(0, 0, 0), V3(1, 1, 0), V3(2, 0, 0), -1, 1);                               // kept
    s.AddNCur2(P({V3(3, 3, 0), V3(3, 3, 0), V3(3, 3, 1e-9)}), nullptr, 2, false, -1, 1);  // collapsed
    s.AddPolyLine(P({V3(0, 0, 0), V3(0, 0, 0), V3(0, 0, 0)}), false, -1, 1);              // two segments
    s.DeleteShortCurs(1e-6);
    ASSERT_EQ(s.curs.Count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_NE(s.curs[i]->segs.Count(), 0);
    EXPECT_EQ(s.curs[2]->segs.Count(), 2);
}

TEST(CursEqual, MovesSharedCurves)
{
    Curs a, b, dst;
    a.AddLine(V3(0, 0, 0), V3(1, 0, 0), -1, 1);
    a.AddLine(V3(0, 1, 0), V3(1, 1, 0), -1, 1);
    b.AddLine(V3(1, 0, 0), V3(0, 0, 0), -1, 1);
    b.AddLine(V3(5, 5, 0), V3(6, 6, 0), -1, 1);
    a.ExludeEqualCurs(dst, b, 1e-6);
    EXPECT_EQ(a.curs.Count(), 1);
    EXPECT_EQ(b.curs.Count(), 1);
    ASSERT_EQ(dst.curs.Count(), 1);
    ExpectPoolInvariant(dst);
}

TEST(CursCut, CrossingLinesAndSubdivision)
{
    Curs s;
    s.AddLine(V3(0, 0, 0), V3(2, 2, 0), -1, 1);
    s.AddLine(V3(0, 2, 0), V3(2, 0, 0), -1, 1);
    Container<Index> cuts;
    s.CutCurs(cuts, 1e-6, PAXIS_Z);
    EXPECT_EQ(s.curs[0]->CutsCount(), 1);
    EXPECT_EQ(s.curs[1]->CutsCount(), 1);
    Curs out;
    s.DivideCutCurs(out, true, true, 1e-6);
    EXPECT_EQ(out.curs.Count(), 4);
    EXPECT_EQ(s.curs[0]->CutsCount(), 0);

    Curs arc;
    arc.AddArc(1, 1.5, -1, 1);
    arc.CutSubdivide(3, false);
    EXPECT_EQ(arc.curs[0]->CutsCount(), 2);
}

// Random sets of lines, arcs, circles and polylines cut at a coarse tolerance, where a segment's
// two cuts can fall together into one: the pieces keep the pool's invariant and nothing leaks.
TEST(CursCut, RandomSetsAtACoarseTolerance)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> u(0, 2);
        // The draws one at a time, so that every compiler makes the same sets.
        auto flat = [&] {
            const double x = u(rng), y = u(rng);
            return V3(x, y, 0);
        };
        Curs s;
        const int n = 3 + int(rng() % 5);
        for (int i = 0; i < n; ++i) {
            switch (rng() % 4) {
                case 0: {
                    const V3 a = flat(), b = flat();
                    s.AddLine(a, b, -1, 4);
                    break;
                }
                case 1: {
                    const V3 a = flat(), b = flat(), c = flat();
                    s.AddArc(a, b, c, -1, 4);
                    break;
                }
                case 2:
                    s.AddCircle(0.2 + u(rng), -1, 4);
                    break;
                default: {
                    Pos p;
                    for (int k = 0; k < 5; ++k) p.Add(flat(), 8);
                    s.AddPolyLine(p, rng() % 2, -1, 4);
                }
            }
        }
        Container<Index> cuts;
        s.CutCurs(cuts, 1e-2, PAXIS_Z);
        Curs out;
        s.DivideCutCurs(out, true, true, 1e-2);
        ExpectPoolInvariant(out);
    }
}

// Curves that pass within the tolerance without crossing: a cut on each at the nearest points
// (away from the circles' joints), none beyond the tolerance or along a stretch at one distance.
struct NearCase {
    const char* name;
    double radius;  // of the second circle; 0: a line tangent to the first one
    double gap;     // between the curves at their nearest points
    double tol;
    bool cut;
};
class CursNearMiss : public ::testing::TestWithParam<NearCase> {};

TEST_P(CursNearMiss, CutsAtTheNearestPoints)
{
    const NearCase& c = GetParam();
    const V3 dir(std::cos(0.3), std::sin(0.3), 0);
    Curs s;
    s.AddCircle(1, -1, 4);
    CSys<double> cs = CSys<double>::World();
    if (c.radius == 0) {
        const V3 at = dir * (1 + c.gap), along(-dir.y, dir.x, 0);
        s.AddLine(at - along, at + along, -1, 4);
    } else {
        s.AddCircle(c.radius, -1, 4);
        // Outside the first circle, or about its centre when the radii differ.
        cs.origin = c.radius == 1 ? dir * (2 + c.gap) : V3(0, 0, 0);
        s.TransfCurve(cs, 1);
    }
    Container<Index> cuts;
    s.CutCurs(cuts, c.tol, PAXIS_Z);
    EXPECT_EQ(s.curs[0]->CutsCount(), c.cut ? 1 : 0) << c.name;
    EXPECT_EQ(s.curs[1]->CutsCount(), c.cut ? 1 : 0) << c.name;
    Curs out;
    s.DivideCutCurs(out, false, true, c.tol);
    const bool line = c.radius == 0;
    ASSERT_EQ(out.curs.Count(), c.cut && line ? 3 : 2) << c.name;
    ExpectPoolInvariant(out);
    if (!c.cut) return;
    // The circles now run from their nearest points round to them again; the straight pieces
    // take the cut's shared point, the first circle's.
    auto expectAt = [&](const V3& p, const V3& want, int k) {
        EXPECT_NEAR(p.x, want.x, 1e-7) << c.name << " curve " << k;
        EXPECT_NEAR(p.y, want.y, 1e-7) << c.name << " curve " << k;
    };
    for (int k = 0; k < out.curs.Count(); ++k) {
        const Cur& cur = *out.curs[k];
        const BaseSegment<double>& last = *cur.segs[cur.segs.Count() - 1];
        V3 start, end;
        cur.segs[0]->CalcPnt(start, cur.segs[0]->StartT());
        last.CalcPnt(end, last.EndT());
        const V3 want = k == 0 || line ? dir : dir * (1 + c.gap);
        if (!line || k == 0 || k == 2) expectAt(start, want, k);
        if (!line || k < 2) expectAt(end, want, k);
    }
}
const NearCase kNearCases[] = {
    {"circles 1e-4 apart, tol 1e-3", 1, 1e-4, 1e-3, true},
    {"circles touching, tol 1e-6", 1, 0, 1e-6, true},
    {"circles 1e-4 apart, tol 1e-6", 1, 1e-4, 1e-6, false},
    {"circles 2e-3 apart, tol 1e-3", 1, 2e-3, 1e-3, false},
    {"a tangent 1e-4 off, tol 1e-3", 0, 1e-4, 1e-3, true},
    {"a tangent 2e-3 off, tol 1e-3", 0, 2e-3, 1e-3, false},
    {"concentric, 1e-4 apart, tol 1e-3", 1.0001, 1e-4, 1e-3, false},
};
INSTANTIATE_TEST_SUITE_P(Table, CursNearMiss, ::testing::ValuesIn(kNearCases));

TEST(CursPicks, RestOfPickedCurves)
{
    Curs s;
    s.AddPolyLine(P({V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(3, 0, 0)}), false, -1, 1);
    s.AddLine(V3(0, 5, 0), V3(1, 5, 0), -1, 1);
    Container<GeomPick<double>> picks;
    picks.Move(new Pick(0, 1, -1, 0.5), 1);
    Curs rest;
    DynamicArray<int> touched;
    s.RemoveUsedPicks(rest, touched, picks);
    ASSERT_EQ(touched.m_count, 1);
    EXPECT_EQ(touched.m_array[0], 0);
    EXPECT_EQ(rest.curs.Count(), 2);
    EXPECT_EQ(rest.pnts.Count(), 4);
    ExpectPoolInvariant(rest);
}

TEST(CursPicks, WherePicksLie)
{
    Curs s;
    s.AddPolyLine(P({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}), true, -1, 1);
    const Pick start(0, 0, 0, 0.1);
    Pick before, after;
    s.CalcCornPicks(before, after, start);
    EXPECT_EQ(before.EdgI(), 3);
    EXPECT_EQ(before.EdgPntI(), 1);
    EXPECT_EQ(after.EdgI(), 0);
    EXPECT_EQ(after.EdgPntI(), 0);
    const Pick end(0, 3, -1, 0.9);
    s.CalcCornPicks(before, after, end);
    EXPECT_EQ(before.EdgI(), 3);
    EXPECT_EQ(after.EdgI(), 0);
    EXPECT_TRUE(s.IsCornPick(start));
    EXPECT_FALSE(s.IsOpenCurPick(start));
    EXPECT_EQ(s.CalcNearestEndSegPntI(Pick(0, 1, -1, 0.2)), 0);
    EXPECT_EQ(s.CalcNearestEndSegPntI(Pick(0, 1, -1, 0.8)), 1);
    V3 tan;
    ASSERT_TRUE(s.PickSegTanEnd(tan, Pick(0, 1, -1, 0.5)));
    EXPECT_NEAR(tan.y, 1, 1e-12);
    EXPECT_FALSE(s.PickSegTanStart(tan, Pick(0, 9, -1, 0.5)));

    Curs o;
    o.AddNCur2(P({V3(0, 0, 0), V3(1, 1, 0), V3(2, 0, 0)}), nullptr, 2, false, -1, 1);
    DynamicArray<int> idx;
    EXPECT_FALSE(o.PickEdgPnt(idx, Pick(0, 0, 1, 0.5)));
    ASSERT_EQ(idx.m_count, 3);
    EXPECT_EQ(idx.m_array[0], 0);
    EXPECT_TRUE(o.PickEdgPnt(idx, Pick(0, 0, 2, 1)));
    EXPECT_EQ(idx.m_array[0], 2);
    EXPECT_TRUE(o.IsOpenCurPick(Pick(0, 0, 0, 0)));
    EXPECT_FALSE(o.IsCornPick(Pick(0, 0, 2, 1)));
}

TEST(CursInside, CountsLoops)
{
    Curs s, loops;
    s.AddLine(V3(0.2, 0.2, 0), V3(0.4, 0.4, 0), -1, 1);
    s.AddLine(V3(5, 5, 0), V3(6, 6, 0), -1, 1);
    loops.AddCircle(1, -1, 1);
    loops.AddCircle(2, -1, 1);
    DynamicArray<int> count;
    s.CalculateInsideLoopCurs(count, loops, 1e-6, PAXIS_Z);
    ASSERT_EQ(count.m_count, 2);
    EXPECT_EQ(count.m_array[0], 2);
    EXPECT_EQ(count.m_array[1], 0);
}

}  // namespace
