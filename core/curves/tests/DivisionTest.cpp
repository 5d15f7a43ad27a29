// NURBS segments cut into pieces and restructured: division, cropping, kinks, knot insertion,
// degree elevation, unification and singular segments. Structural operations must keep the
// shape and the parametrisation and carry the pool indices: survivors keep theirs, blended
// control points get -1, a piece boundary at a cut gets the cut's index.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/curves/LineSegment.h"
#include "core/curves/NurbsSegment.h"
#include "core/curves/tests/CurveTestUtil.h"

namespace {

using V3 = Vec3<double>;

template <class T>
class DivisionTest : public ::testing::Test {
};
TYPED_TEST_SUITE(DivisionTest, Precisions);

// A segment whose control point j has pool index 100 + j.
template <class T>
NurbsSegment<T> Seg(const BKnot<T>& U, const VectorArray<Vec4<T>, T>& pw)
{
    DynamicArray<int> idx;
    for (int j = 0; j < pw.m_count; ++j) idx.Add(100 + j, 8);
    return NurbsSegment<T>(pw, U, &idx);
}

// A cut at t linked to the record (none for null), with a stored point when one is given.
template <class T>
void AddCut(Container<DistCut<T>>& cuts, double t, Index* record, const V3* point = nullptr)
{
    DistCut<T>* c =
        point != nullptr ? new DistCut<T>(Vec3<T>(T(point->x), T(point->y), T(point->z)), T(t)) : new DistCut<T>();
    c->t = T(t);
    if (record != nullptr) c->link = record->ThisSL()->Obj();
    cuts.Move(c, 4);
}

const NurbsSegment<double>& N(const BaseSegment<double>* b) { return *static_cast<const NurbsSegment<double>*>(b); }
template <class T>
const NurbsSegment<T>& NT(const BaseSegment<T>* b)
{
    return *static_cast<const NurbsSegment<T>*>(b);
}

// The piece equals the source over the piece's own range.
template <class T>
void ExpectSameShape(const BaseSegment<T>& piece, const BaseSegment<T>& src, double tol)
{
    const double a = piece.StartT(), b = piece.EndT();
    for (int k = 0; k <= 32; ++k) {
        const T t = T(a + (b - a) * k / 32);
        Vec3<T> p, q;
        piece.CalcPnt(p, t);
        src.CalcPnt(q, t);
        ExpectNear3(p, V3(q.x, q.y, q.z), tol);
    }
}

// Every index that is not -1 and not a cut record's (>= 500) names a control point of the
// source at the same place.
template <class T>
void ExpectCarried(const NurbsSegment<T>& piece, const NurbsSegment<T>& src, double tol)
{
    ASSERT_EQ(piece.pnt.m_count, piece.pw.m_count);
    for (int j = 0; j < piece.Count(); ++j) {
        const int i = piece[j];
        if (i == -1 || i >= 500) continue;
        const int k = src.FindPntI(i);
        ASSERT_GE(k, 0) << "index " << i << " is no source index";
        Vec3<T> a, b;
        piece.CalcCP(a, j);
        src.CalcCP(b, k);
        ExpectNear3(a, V3(b.x, b.y, b.z), tol);
    }
}

TEST(Division, ChunkStartsRecordRunsOfExactlyN)
{
    struct Case {
        std::initializer_list<double> values;
        int n;
        std::initializer_list<int> starts;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0, 0, 0}, 4, {0, 4}},              // 2n equal values: two starts
        {{0, 0, 0, 0, 1, 1, 1, 1}, 4, {0, 4}},              // clamped: 0 and the control-point count
        {{0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1}, 3, {0, 3, 6}},  // a kink of a quadratic
        {{0, 0, 0, 0, 0, 1}, 4, {0}},                       // a run of 5 gives one start
        {{0, 0, 1, 1, 1, 2}, 4, {}},                        // shorter runs give none
        {{0, 1, 2}, 1, {0, 1, 2}},
        {{0, 0, 0}, 0, {}},
    };
    for (const Case& c : cases) {
        DynamicArray<int> out;
        ArrayFindChunksSorted(Values<double>(c.values), out, c.n);
        ASSERT_EQ(out.m_count, int(c.starts.size()));
        int k = 0;
        for (int s : c.starts) EXPECT_EQ(out[k++], s);
    }
}

TYPED_TEST(DivisionTest, LineDivision)
{
    using T = TypeParam;
    NurbsSegment<T> line = Seg(Knots<T>(1, {0, 0, 1, 1}), Net<T>({{0, 0, 0}, {4, 0, 0}}, {2, 1}));
    line.id = 7;
    Index rec(42);
    {
        // One cut with a stored point, one without: the shared points and the indices.
        Container<DistCut<T>> cuts;
        const V3 stored(1, 1, 0);
        AddCut(cuts, 0.25, &rec, &stored);
        AddCut(cuts, 0.5, nullptr);
        Container<BaseSegment<T>> out;
        line.Divide(out, cuts, e_SegDivType(5));  // a line ignores the type
        ASSERT_EQ(out.Count(), 3);
        const double tol = Tol<T>();
        const NurbsSegment<T>& a = NT(out[0]);
        const NurbsSegment<T>& b = NT(out[1]);
        const NurbsSegment<T>& c = NT(out[2]);
        ExpectValues<T>(a.knot, {0, 0, 0.25, 0.25}, 0);
        ExpectValues<T>(b.knot, {0.25, 0.25, 0.5, 0.5}, 0);
        ExpectValues<T>(c.knot, {0.5, 0.5, 1, 1}, 0);
        EXPECT_EQ(a.Degree(), 1);
        EXPECT_EQ(a.pw[0].w, T(2));  // the outer points keep their weights
        ExpectNear3(a.EndCP(), stored, tol);
        EXPECT_EQ(b.pw[0].w, T(1));
        Vec3<T> half;
        line.CalcPnt(half, T(0.5));
        ExpectNear3(b.EndCP(), V3(half.x, half.y, half.z), tol);  // the line's point at 0.5, weight 1
        EXPECT_EQ(b.pw[1].w, T(1));
        EXPECT_EQ(a[0], 100);
        EXPECT_EQ(a[1], 42);
        EXPECT_EQ(b[0], 42);
        EXPECT_EQ(b[1], -1);
        EXPECT_EQ(c[0], -1);
        EXPECT_EQ(c[1], 101);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(out[i]->id, 7);
            EXPECT_TRUE(out[i]->box.IsValid());
        }
    }
    {
        // Cuts exactly at the ends are skipped: one piece equal to the line.
        Container<DistCut<T>> cuts;
        AddCut(cuts, 0, &rec);
        AddCut(cuts, 1, &rec);
        Container<BaseSegment<T>> out;
        line.Divide(out, cuts, SEGDIV_EXACT);
        ASSERT_EQ(out.Count(), 1);
        EXPECT_TRUE(out[0]->IsEqualFwd(line));
        EXPECT_EQ(NT(out[0]).knot.m_count, 4);
        EXPECT_EQ((*out[0])[1], 101);
    }
    {
        // No cuts: a clone; nothing already in the container is touched.
        Container<DistCut<T>> cuts;
        Container<BaseSegment<T>> out;
        out.Move(new LineSegment<T>(), 1);
        line.Divide(out, cuts, SEGDIV_BEZIER);
        ASSERT_EQ(out.Count(), 2);
        EXPECT_TRUE(out[0]->IsLSEG());
        EXPECT_TRUE(out[1]->IsEqualFwd(line));
    }
}

template <class T>
NurbsSegment<T> Cubic()
{
    return Seg(Knots<T>(3, {0, 0, 0, 0, 1, 1, 1, 1}),
               Net<T>({{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 0}}, {1, 2, 1, 1}));
}

TYPED_TEST(DivisionTest, ExactCurveDivision)
{
    using T = TypeParam;
    NurbsSegment<T> s = Cubic<T>();
    s.id = 3;
    Index rec(77);
    Container<DistCut<T>> cuts;
    AddCut(cuts, 0.5, &rec);
    Container<BaseSegment<T>> out;
    s.Divide(out, cuts, SEGDIV_EXACT);
    ASSERT_EQ(out.Count(), 2);
    const NurbsSegment<T>& a = NT(out[0]);
    const NurbsSegment<T>& b = NT(out[1]);
    ExpectValues<T>(a.knot, {0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5}, 0);
    ExpectValues<T>(b.knot, {0.5, 0.5, 0.5, 0.5, 1, 1, 1, 1}, 0);
    EXPECT_EQ(a.Degree(), 3);
    // The boundary carries the cut's index on both pieces; the blended inner points none.
    EXPECT_EQ(a[0], 100);
    EXPECT_EQ(a[1], -1);
    EXPECT_EQ(a[3], 77);
    EXPECT_EQ(b[0], 77);
    EXPECT_EQ(b[2], -1);
    EXPECT_EQ(b[3], 103);
    EXPECT_EQ(a.id, 3);
    EXPECT_EQ(b.id, 3);
    EXPECT_TRUE(a.box.IsValid());
    ExpectSameShape<T>(a, s, Tol<T>(4));
    ExpectSameShape<T>(b, s, Tol<T>(4));

    // At a kink the segment already has nothing is inserted: one clone of the whole curve.
    Container<BaseSegment<T>> out2;
    NT(out[0]).Divide(out2, cuts, SEGDIV_EXACT);  // 0.5 is its end
    ASSERT_EQ(out2.Count(), 1);
    EXPECT_TRUE(out2[0]->IsEqualFwd(*out[0]));
    // Any other type appends nothing.
    Container<BaseSegment<T>> out3;
    s.Divide(out3, cuts, e_SegDivType(2));
    EXPECT_EQ(out3.Count(), 0);
}

TEST(Division, ExactDivisionWithEqualCutsAndAnEarlierKink)
{
    // A kink at 1 the segment had, and two cuts at 0.5: three pieces, the kink boundary keeps
    // its own index, the cut boundary gets the (first equal) cut's.
    NurbsSegment<double> s =
        Seg(Knots<double>(2, {0, 0, 0, 1, 1, 1, 2, 2, 2}),
            Net<double>({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {2, 0, 0}, {3, 1, 1}, {4, 0, 0}}, {1, 3, 1, 1, 0.5, 1}));
    Index r1(501), r2(502);
    Container<DistCut<double>> cuts;
    AddCut(cuts, 0.5, &r1);
    AddCut(cuts, 0.5, &r2);
    AddCut(cuts, 1.5, nullptr);
    Container<BaseSegment<double>> out;
    s.Divide(out, cuts, SEGDIV_EXACT);
    ASSERT_EQ(out.Count(), 4);
    EXPECT_EQ(N(out[0]).EndT(), 0.5);
    EXPECT_EQ(N(out[1]).EndT(), 1);
    EXPECT_EQ(N(out[2]).EndT(), 1.5);
    EXPECT_EQ(N(out[0]).pnt[2], 501);
    EXPECT_EQ(N(out[1]).pnt[0], 501);
    EXPECT_EQ(N(out[1]).pnt[2], 102);
    EXPECT_EQ(N(out[2]).pnt[0], 103);
    EXPECT_EQ(N(out[2]).pnt[2], -1);
    EXPECT_EQ(N(out[3]).pnt[0], -1);
    for (int i = 0; i < 4; ++i) ExpectSameShape(*out[i], s, 1e-12);
}

TYPED_TEST(DivisionTest, ApproximateDivisionGivesCubicBeziers)
{
    using T = TypeParam;
    NurbsSegment<T> s = Seg(Knots<T>(2, {0, 0, 0, 1, 2, 2, 2}), Net<T>({{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}}));
    s.id = 9;
    Index r1(61), r2(62);
    Container<DistCut<T>> cuts;
    AddCut(cuts, 0.5, &r1);
    AddCut(cuts, 1.25, &r2);
    Container<BaseSegment<T>> out;
    s.Divide(out, cuts, SEGDIV_BEZIER);
    ASSERT_EQ(out.Count(), 3);
    const double ts[4] = {0, 0.5, 1.25, 2};
    for (int i = 0; i < 3; ++i) {
        const NurbsSegment<T>& b = NT(out[i]);
        EXPECT_EQ(b.Degree(), 3);
        ExpectValues<T>(b.knot, {0, 0, 0, 0, 1, 1, 1, 1}, 0);
        EXPECT_EQ(b.id, 9);
        // Its ends are the segment's points at the interval's ends.
        Vec3<T> p, q;
        s.CalcPnt(p, T(ts[i]));
        s.CalcPnt(q, T(ts[i + 1]));
        ExpectNear3(b.StartCP(), V3(p.x, p.y, p.z), Tol<T>(4));
        ExpectNear3(b.EndCP(), V3(q.x, q.y, q.z), Tol<T>(4));
        // The inner control points lie on the end tangents.
        BRay<T> r;
        s.CalcTan(r, T(ts[i]));
        Vec3<T> c1;
        b.CalcCP(c1, 1);
        const Vec3<T> d = c1 - b.StartCP();
        EXPECT_NEAR(double(d.Cross(r.direction).Length()), 0, 1e-4);
    }
    // Boundary k carries cut k's index on both pieces; the clamped ends the segment's own.
    EXPECT_EQ(NT(out[0])[0], 100);
    EXPECT_EQ(NT(out[0])[3], 61);
    EXPECT_EQ(NT(out[1])[0], 61);
    EXPECT_EQ(NT(out[1])[1], -1);
    EXPECT_EQ(NT(out[1])[3], 62);
    EXPECT_EQ(NT(out[2])[0], 62);
    EXPECT_EQ(NT(out[2])[3], 103);

    // A cut at StartT gives a first piece of zero length.
    Container<DistCut<T>> atStart;
    AddCut(atStart, 0, &r1);
    Container<BaseSegment<T>> out2;
    s.Divide(out2, atStart, SEGDIV_BEZIER);
    ASSERT_EQ(out2.Count(), 2);
    EXPECT_TRUE(out2[0]->IsSingularP(T(1e-6)));
    EXPECT_FALSE(out2[0]->IsNaN());
}

TYPED_TEST(DivisionTest, CropNullCasesAndLimits)
{
    using T = TypeParam;
    NurbsSegment<T> s = Cubic<T>();
    NurbsSegment<T> line = Seg(Knots<T>(1, {0, 0, 1, 1}), Net<T>({{0, 0, 0}, {1, 0, 0}}));
    EXPECT_EQ(line.Crop(T(0.2), T(0.5)), nullptr);
    EXPECT_EQ(s.Crop(T(0), T(1)), nullptr);
    EXPECT_EQ(s.Crop(T(-1), T(2)), nullptr);
    EXPECT_EQ(s.Crop(T(0.6), T(0.4)), nullptr);
    EXPECT_EQ(s.Crop(T(0.4), T(0.4)), nullptr);  // an empty interval
    EXPECT_EQ(s.Crop(T(1.5), T(2)), nullptr);    // beyond the end
    EXPECT_EQ(s.Crop(T(NAN), T(0.5)), nullptr);

    // t0 below StartT behaves as StartT: the first point and its index stay.
    std::unique_ptr<BaseSegment<T>> c(s.Crop(T(-3), T(0.5)));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->StartT(), T(0));
    EXPECT_EQ(c->EndT(), T(0.5));
    EXPECT_EQ((*c)[0], 100);
    EXPECT_EQ((*c)[3], -1);
    EXPECT_TRUE(c->box.IsValid());
    ExpectSameShape<T>(*c, s, Tol<T>(4));
}

TEST(Division, CropAcrossAKinkKeepsOnlyTheInterval)
{
    // Kinks at 1 and 2; cropping [0.5, 1.5] keeps the chunks from 0.5 to 1.5 with the kink at 1.
    NurbsSegment<double> s = Seg(
        Knots<double>(2, {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3}),
        Net<double>({{0, 0, 0}, {1, 2, 0}, {2, 0, 0}, {2, 0, 0}, {3, 2, 0}, {4, 0, 1}, {4, 0, 1}, {5, 1, 0}, {6, 0, 0}},
                    {1, 2, 1, 1, 0.5, 1, 1, 3, 1}));
    s.id = 4;
    std::unique_ptr<BaseSegment<double>> c(s.Crop(0.5, 1.5));
    ASSERT_NE(c, nullptr);
    const NurbsSegment<double>& n = N(c.get());
    ExpectValues<double>(n.knot, {0.5, 0.5, 0.5, 1, 1, 1, 1.5, 1.5, 1.5}, 0);
    EXPECT_EQ(n.Count(), 6);
    EXPECT_EQ(n.pnt[2], 102);  // the kink points survive
    EXPECT_EQ(n.pnt[3], 103);
    EXPECT_EQ(n.id, 4);
    ExpectSameShape(n, s, 1e-12);
    ExpectCarried(n, s, 1e-12);

    // Between two kinks the segment had: a copy cut down to the chunk.
    std::unique_ptr<BaseSegment<double>> k(s.Crop(1, 2));
    ASSERT_NE(k, nullptr);
    ExpectValues<double>(N(k.get()).knot, {1, 1, 1, 2, 2, 2}, 0);
    EXPECT_EQ(N(k.get()).pnt[0], 103);
    EXPECT_EQ(N(k.get()).pnt[2], 105);
    EXPECT_FALSE(k->closed);
}

TEST(Division, ExplodeKinksAndClosedSegments)
{
    NurbsSegment<double> s = Seg(Knots<double>(2, {0, 0, 0, 1, 1, 1, 2, 2, 2}),
                                 Net<double>({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {2, 0, 0}, {3, 1, 1}, {4, 0, 0}}));
    s.id = 2;
    Container<BaseSegment<double>> out;
    s.ExplodeKinks(out);
    ASSERT_EQ(out.Count(), 2);
    EXPECT_EQ(N(out[0]).pnt[2], 102);
    EXPECT_EQ(N(out[1]).pnt[0], 103);
    EXPECT_EQ(out[1]->id, 2);
    ExpectValues<double>(N(out[1]).knot, {1, 1, 1, 2, 2, 2}, 0);

    // A closed (periodic) segment: the kinks clone is clamped and runs over the range.
    Points<double> pool;
    for (int j = 0; j < 5; ++j) pool.AddPoint(V3(std::cos(j * 1.2566), std::sin(j * 1.2566), 0.1 * j), j, 8);
    NurbsSegment<double> ring(pool.pos, Values<int>({0, 1, 2, 3, 4}), DynamicArray<double>(), 3, true);
    ASSERT_TRUE(ring.IsClosed());
    std::unique_ptr<NurbsSegment<double>> c(ring.InsertKinksClone(Values<double>({2.5})));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->StartT(), ring.StartT());
    EXPECT_EQ(c->EndT(), ring.EndT());
    EXPECT_TRUE(c->knot.IsClamped());
    ExpectSameShape(*c, ring, 1e-12);
    Container<BaseSegment<double>> pieces;
    c->ExplodeKinks(pieces);
    ASSERT_EQ(pieces.Count(), 2);
    EXPECT_EQ(pieces[0]->EndT(), 2.5);
    for (int i = 0; i < 2; ++i) ExpectSameShape(*pieces[i], ring, 1e-12);
    // Parameters outside the range, or NaN, are not inserted.
    EXPECT_EQ(Cubic<double>().InsertKinksClone(Values<double>({-1, 2, NAN})), nullptr);
    EXPECT_EQ(Cubic<double>().InsertKinksClone(DynamicArray<double>()), nullptr);
}

TYPED_TEST(DivisionTest, DegreeElevationRules)
{
    using T = TypeParam;
    NurbsSegment<T> s = Cubic<T>();
    EXPECT_FALSE(s.DegreeElevate(2));
    EXPECT_FALSE(s.DegreeElevate(3));
    EXPECT_EQ(s.Degree(), 3);
    EXPECT_EQ(s.Count(), 4);
    EXPECT_EQ(s.DegreeElevateClone(3, false), nullptr);

    NurbsSegment<T> q =
        Seg(Knots<T>(2, {0, 0, 0, 0.5, 1, 1, 1}), Net<T>({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}}, {1, 2, 1, 1}));
    q.id = 5;
    q.RefreshBox();
    std::unique_ptr<NurbsSegment<T>> e(q.DegreeElevateClone(3, false));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Degree(), 3);
    ExpectValues<T>(e->knot, {0, 0, 0, 0, 0.5, 0.5, 1, 1, 1, 1}, 0);
    ASSERT_EQ(e->Count(), 6);
    EXPECT_EQ((*e)[0], 100);
    for (int j = 1; j < 5; ++j) EXPECT_EQ((*e)[j], -1);
    EXPECT_EQ((*e)[5], 103);
    EXPECT_EQ(e->id, 5);
    EXPECT_TRUE(e->box.IsValid());
    ExpectSameShape<T>(*e, q, Tol<T>(4));
    std::unique_ptr<NurbsSegment<T>> bare(q.DegreeElevateClone(3, true));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->id, -1);
    EXPECT_FALSE(bare->box.IsValid());

    // In place: the arrays change, id, box and closed stay.
    const Vec3<T> boxMin = q.box.min;
    EXPECT_TRUE(q.DegreeElevate(3));
    EXPECT_EQ(q.Degree(), 3);
    EXPECT_EQ(q.Count(), 6);
    EXPECT_EQ(q.id, 5);
    EXPECT_TRUE(q.box.min == boxMin);
    EXPECT_EQ(q[5], 103);

    // A periodic segment is not raised.
    Points<T> pool;
    for (int j = 0; j < 4; ++j) pool.AddPoint(Vec3<T>(T(j % 2), T(j / 2), T(0)), j, 8);
    NurbsSegment<T> ring(pool.pos, Values<int>({0, 1, 3, 2}), DynamicArray<T>(), 2, true);
    ASSERT_TRUE(ring.IsClosed());
    EXPECT_EQ(ring.DegreeElevateClone(3, false), nullptr);
    EXPECT_FALSE(ring.DegreeElevate(3));
    EXPECT_EQ(ring.Degree(), 2);
}

TYPED_TEST(DivisionTest, KnotInsertionClonesAndInPlace)
{
    using T = TypeParam;
    NurbsSegment<T> s = Cubic<T>();
    s.id = 8;
    s.closed = false;
    KnotInsert<T> none;
    EXPECT_EQ(s.InsertKnotsClone(none, false), nullptr);
    EXPECT_FALSE(s.InsertKnots(none));
    KnotInsert<T> ins;
    ins.Add(T(0.25), 2);
    ins.Add(T(0.75), 2);
    std::unique_ptr<NurbsSegment<T>> c(s.InsertKnotsClone(ins, false));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Count(), 6);
    EXPECT_EQ(c->id, 8);
    EXPECT_EQ((*c)[0], 100);
    EXPECT_EQ((*c)[5], 103);
    ExpectSameShape<T>(*c, s, Tol<T>(4));
    KnotInsert<T> outside;
    outside.Add(T(1.5), 2);
    EXPECT_EQ(s.InsertKnotsClone(outside, false), nullptr);
    KnotInsert<T> atEnd;  // the clamped end is already a full kink
    atEnd.Add(T(1), 2);
    EXPECT_EQ(s.InsertKnotsClone(atEnd, false), nullptr);
    KnotInsert<T> fiveFold;
    for (int j = 0; j < 5; ++j) fiveFold.Add(T(0.5), 5);
    EXPECT_EQ(s.InsertKnotsClone(fiveFold, false), nullptr);
    fiveFold.m_count = 4;
    EXPECT_NE(std::unique_ptr<NurbsSegment<T>>(s.InsertKnotsClone(fiveFold, false)), nullptr);
    EXPECT_TRUE(s.InsertKnots(ins));
    EXPECT_EQ(s.id, 8);
    ASSERT_EQ(s.Count(), 6);
    for (int j = 0; j < 6; ++j) EXPECT_EQ(s[j], (*c)[j]);
    ExpectValues<T>(s.knot, {0, 0, 0, 0, 0.25, 0.75, 1, 1, 1, 1}, 0);
}

TYPED_TEST(DivisionTest, SwapAndSingularSegments)
{
    using T = TypeParam;
    NurbsSegment<T> a = Cubic<T>();
    NurbsSegment<T> b = Seg(Knots<T>(1, {0, 0, 1, 1}), Net<T>({{5, 5, 5}, {6, 6, 6}}));
    a.id = 1;
    b.id = 2;
    a.SwapPntPwU(b);
    EXPECT_EQ(a.Count(), 2);
    EXPECT_EQ(a.Degree(), 1);
    EXPECT_EQ(b.Degree(), 3);
    EXPECT_EQ(b.knot.m_count, 8);
    EXPECT_EQ(b[3], 103);
    EXPECT_EQ(a.id, 1);

    Points<T> pool;
    pool.AddPoint(Vec3<T>(T(0), T(0), T(0)), 0, 4);
    pool.AddPoint(Vec3<T>(T(1), T(2), T(3)), 1, 4);
    b.id = 6;
    std::unique_ptr<BaseSegment<T>> s(b.CloneSingular(pool.pos, 1));
    ASSERT_NE(s, nullptr);
    const NurbsSegment<T>& n = NT(s.get());
    EXPECT_EQ(n.Count(), 4);
    EXPECT_TRUE(n.IsSingularPnt(1));
    EXPECT_EQ(n.id, 6);
    EXPECT_EQ(n.knot.m_count, 8);
    EXPECT_EQ(n.pw[2].w, T(1));
    ExpectNear3(n.box.max, V3(1, 2, 3), 0);
    ExpectNear3(n.box.min, V3(1, 2, 3), 0);
    EXPECT_TRUE(n.box.IsValid());
    EXPECT_EQ(b.CloneSingular(pool.pos, 2), nullptr);  // no such point
    EXPECT_EQ(b.CloneSingular(pool.pos, -1), nullptr);
}

TEST(Division, UnifyLinesAndCurves)
{
    {
        // Lines only: unchanged.
        Container<BaseSegment<double>> segs;
        segs.Move(new LineSegment<double>(V3(0, 0, 0), V3(1, 0, 0), 3, 4, 1), 2);
        segs.Move(new LineSegment<double>(V3(1, 0, 0), V3(1, 1, 0), 4, 5, 2), 2);
        const BaseSegment<double>* before = segs[0];
        NurbsSegment<double>::Unify(segs);
        EXPECT_EQ(segs[0], before);
        EXPECT_TRUE(segs[1]->IsLSEG());
    }
    // One cubic among lines: every line becomes a cubic with the cubic's knots, indices -1.
    Container<BaseSegment<double>> segs;
    segs.Move(new LineSegment<double>(V3(0, 0, 0), V3(2, 0, 0), 3, 4, 1), 3);
    NurbsSegment<double>* cubic =
        new NurbsSegment<double>(Seg(Knots<double>(3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}),
                                     Net<double>({{2, 0, 0}, {3, 1, 0}, {3, 2, 0}, {2, 3, 0}, {1, 3, 1}})),
                                 false);
    segs.Move(cubic, 3);
    segs.Move(new LineSegment<double>(V3(1, 3, 1), V3(0, 5, 0), 5, 6, 3), 3);
    NurbsSegment<double>::Unify(segs);
    ASSERT_EQ(segs.Count(), 3);
    EXPECT_EQ(segs[1], cubic);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(segs[i]->IsNSEG() && !segs[i]->IsLSEG());
        const NurbsSegment<double>& n = N(segs[i]);
        EXPECT_EQ(n.Degree(), 3);
        ExpectValues<double>(n.knot, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}, 0);
        EXPECT_EQ(n.Count(), 5);
    }
    for (int j = 0; j < 5; ++j) EXPECT_EQ(N(segs[0]).pnt[j], -1);
    EXPECT_EQ(N(segs[1]).pnt[0], 100);
    Vec3<double> p;
    segs[0]->CalcPnt(p, 0.3);
    ExpectNear3(p, V3(0.6, 0, 0), 1e-12);
    segs[2]->CalcPnt(p, 0.5);
    ExpectNear3(p, V3(0.5, 4, 0.5), 1e-12);
}

TEST(Division, UnifyKnotsInsertsWhatTheOthersLack)
{
    Container<NurbsSegment<double>> segs;
    const auto net = Net<double>({{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}});
    segs.Move(new NurbsSegment<double>(Seg(Knots<double>(3, {0, 0, 0, 0, 1, 1, 1, 1}), net), false), 2);
    segs.Move(new NurbsSegment<double>(Seg(Knots<double>(3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}),
                                           Net<double>({{0, 2, 0}, {1, 3, 0}, {2, 3, 1}, {3, 3, 0}, {4, 2, 0}})),
                                       false),
              2);
    NurbsSegment<double> first(*segs[0], false), second(*segs[1], false);
    bool unchanged = true;
    NurbsSegment<double>::UnifyKnots(segs, unchanged);
    EXPECT_FALSE(unchanged);
    ExpectValues<double>(segs[0]->knot, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}, 0);
    EXPECT_TRUE(segs[1]->IsEqualFwd(second));
    ExpectSameShape(*segs[1], second, 0);
    ExpectValues<double>(segs[1]->knot, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}, 0);
    ExpectSameShape(*segs[0], first, 1e-12);
    // Already unified: unchanged keeps the caller's value.
    unchanged = true;
    NurbsSegment<double>::UnifyKnots(segs, unchanged);
    EXPECT_TRUE(unchanged);

    // A quadratic on [2, 5] after a cubic: raised, mapped onto [0, 1] and refined to match.
    Container<NurbsSegment<double>> mixed;
    mixed.Move(new NurbsSegment<double>(Seg(Knots<double>(3, {0, 0, 0, 0, 0.25, 1, 1, 1, 1}),
                                            Net<double>({{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {4, 0, 0}})),
                                        false),
               2);
    mixed.Move(new NurbsSegment<double>(Seg(Knots<double>(2, {2, 2, 2, 3.5, 5, 5, 5}),
                                            Net<double>({{0, 2, 0}, {1, 3, 0}, {2, 3, 1}, {3, 3, 0}}, {1, 2, 1, 1})),
                                        false),
               2);
    NurbsSegment<double> q(*mixed[1], false);
    unchanged = true;
    NurbsSegment<double>::UnifyKnots(mixed, unchanged);
    EXPECT_FALSE(unchanged);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(mixed[i]->Degree(), 3);
        ExpectValues<double>(mixed[i]->knot, {0, 0, 0, 0, 0.25, 0.5, 0.5, 1, 1, 1, 1}, 1e-15);
    }
    for (int k = 0; k <= 20; ++k) {
        Vec3<double> a, b;
        mixed[1]->CalcPnt(a, k / 20.0);
        q.CalcPnt(b, 2 + 3 * k / 20.0);
        ExpectNear3(a, b, 1e-12);
    }

    // A kinked quadratic is raised piece by piece; the cubic takes the kink.
    Container<NurbsSegment<double>> kinked;
    kinked.Move(new NurbsSegment<double>(Cubic<double>(), false), 2);
    kinked.Move(
        new NurbsSegment<double>(
            Seg(Knots<double>(2, {0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1}),
                Net<double>({{0, 2, 0}, {1, 3, 0}, {2, 3, 1}, {2, 3, 1}, {3, 3, 0}, {4, 2, 0}}, {1, 2, 1, 1, 3, 1})),
            false),
        2);
    NurbsSegment<double> c0(*kinked[0], false), k1(*kinked[1], false);
    NurbsSegment<double>::UnifyKnots(kinked, unchanged);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(kinked[i]->Degree(), 3);
        ExpectValues<double>(kinked[i]->knot, {0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5, 1, 1, 1, 1}, 0);
    }
    ExpectSameShape(*kinked[0], c0, 1e-12);
    ExpectSameShape(*kinked[1], k1, 1e-12);
    EXPECT_EQ(kinked[1]->pnt[3], 102);  // the kink's points keep their indices
    EXPECT_EQ(kinked[1]->pnt[4], 103);

    // A periodic segment keeps its degree and unchanged turns false.
    Points<double> pool;
    for (int j = 0; j < 4; ++j) pool.AddPoint(V3(j % 2, j / 2, 0), j, 8);
    Container<NurbsSegment<double>> withRing;
    withRing.Move(new NurbsSegment<double>(Cubic<double>(), false), 2);
    withRing.Move(new NurbsSegment<double>(pool.pos, Values<int>({0, 1, 3, 2}), DynamicArray<double>(), 2, true), 2);
    NurbsSegment<double> ring(*withRing[1], false);
    unchanged = true;
    NurbsSegment<double>::UnifyKnots(withRing, unchanged);
    EXPECT_FALSE(unchanged);
    EXPECT_EQ(withRing[1]->Degree(), 2);
    for (int k = 0; k <= 20; ++k) {
        Vec3<double> a, b;
        withRing[1]->CalcPnt(a, k / 20.0);
        ring.CalcPnt(b, ring.StartT() + (ring.EndT() - ring.StartT()) * k / 20.0);
        ExpectNear3(a, b, 1e-12);
    }
}

// ---- property tables on random segments ----

struct Rng {
    std::uint64_t s;
    double U()
    {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(s >> 11) * (1.0 / 9007199254740992.0);
    }
    int I(int n) { return int(U() * n); }
};

enum Kind { kClamped, kKinked, kUnclamped };

// Degree 1 to 3, rational, on a shifted and scaled range; kinked ones hold an interior knot of
// full multiplicity, clamped ones may hold double knots.
NurbsSegment<double> RandomSeg(Rng& r, Kind kind)
{
    const int p = 1 + r.I(3);
    BKnot<double> U;
    U.degree = p;
    const double o = r.U() * 4 - 2, sc = 0.5 + r.U() * 3;
    if (kind == kUnclamped) {
        U.AllocDefKnot(p, KNOT_UNCLAMPED, p + 2 + r.I(5));
        for (int j = 0; j < U.m_count; ++j) U[j] = o + sc * U[j];
    } else {
        for (int j = 0; j <= p; ++j) U.Add(o, 16);
        const int d = (kind == kKinked ? 1 : 0) + r.I(3);
        double v = 0;
        for (int i = 0; i < d; ++i) {
            v += (1 - v) * (0.2 + 0.6 * r.U());
            int mult = r.U() < 0.3 ? 2 : 1;
            if (mult > p) mult = p;
            if (kind == kKinked && i == 0) mult = p + 1;
            for (int m = 0; m < mult; ++m) U.Add(o + sc * v, 16);
        }
        for (int j = 0; j <= p; ++j) U.Add(o + sc, 16);
    }
    const int n = U.m_count - p - 1;
    VectorArray<Vec4<double>, double> pw;
    for (int j = 0; j < n; ++j) {
        const double w = 0.5 + 1.5 * r.U();
        pw.Add(Vec4<double>{(4 * r.U() - 2) * w, (4 * r.U() - 2) * w, (4 * r.U() - 2) * w, w}, 16);
    }
    // The curve runs on through a kink: the control points on both sides of it coincide.
    DynamicArray<int> starts;
    ArrayFindChunksSorted(U, starts, p + 1);
    for (int i = 1; i + 1 < starts.m_count; ++i) pw[starts[i]] = pw[starts[i] - 1];
    return Seg(U, pw);
}

double Param(const NurbsSegment<double>& s, double f) { return s.StartT() + (s.EndT() - s.StartT()) * f; }

TEST(DivisionProperty, RefinementAndElevationKeepShapeAndIndices)
{
    Rng r{11};
    for (int round = 0; round < 300; ++round) {
        const Kind kind = Kind(round % 3);
        const NurbsSegment<double> s = RandomSeg(r, kind);
        SCOPED_TRACE(round);
        ASSERT_TRUE(s.IsValid());
        KnotInsert<double> ins;
        const int k = 1 + r.I(3);
        std::vector<double> x;
        for (int j = 0; j < k; ++j) x.push_back(Param(s, r.U()));
        // Sometimes an interior knot the segment has, once.
        const double old = s.knot[s.Degree() + 1];
        if (r.U() < 0.3 && old < s.EndT() && s.knot.CalcKinkTOrder(old) < s.Degree()) x[0] = old;
        std::sort(x.begin(), x.end());
        for (double v : x) ins.Add(std::min(v, s.EndT()), 4);
        std::unique_ptr<NurbsSegment<double>> c(s.InsertKnotsClone(ins, false));
        ASSERT_NE(c, nullptr) << round;
        EXPECT_EQ(c->Count(), s.Count() + k);
        EXPECT_EQ(c->StartT(), s.StartT());
        EXPECT_EQ(c->EndT(), s.EndT());
        ExpectSameShape(*c, s, 1e-12);
        ExpectCarried(*c, s, 0);
        if (kind != kUnclamped) {
            EXPECT_EQ((*c)[0], s[0]);
            EXPECT_EQ((*c)[c->Count() - 1], s[s.Count() - 1]);
        }

        std::unique_ptr<NurbsSegment<double>> e(s.DegreeElevateClone(3, false));
        if (kind == kUnclamped || s.Degree() == 3) {
            EXPECT_EQ(e, nullptr);
        } else {
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->Degree(), 3);
            EXPECT_EQ(e->StartT(), s.StartT());
            EXPECT_EQ(e->EndT(), s.EndT());
            ExpectSameShape(*e, s, 1e-12);
            ExpectCarried(*e, s, 1e-12);
            EXPECT_EQ((*e)[0], s[0]);
            EXPECT_EQ((*e)[e->Count() - 1], s[s.Count() - 1]);
            // Inner points are -1 but at the kinks (the pieces' ends).
            DynamicArray<int> starts;
            ArrayFindChunksSorted(e->knot, starts, 4);
            for (int j = 1; j + 1 < e->Count(); ++j) {
                bool atKink = false;
                for (int i = 1; i + 1 < starts.m_count; ++i) atKink |= j == starts[i] || j == starts[i] - 1;
                if (!atKink) EXPECT_EQ((*e)[j], -1);
                else EXPECT_NE((*e)[j], -1);
            }
        }
    }
}

TEST(DivisionProperty, ExactDivisionCropAndExplodeKeepShapeAndIndices)
{
    Rng r{29};
    for (int round = 0; round < 300; ++round) {
        const Kind kind = Kind(round % 3);
        const NurbsSegment<double> s = RandomSeg(r, kind);
        SCOPED_TRACE(round);
        if (!s.IsCurve()) continue;
        // Exact division at 1 to 3 interior cuts, each with its own record.
        const int k = 1 + r.I(3);
        std::vector<double> ts;
        for (int j = 0; j < k; ++j) ts.push_back(Param(s, 0.05 + 0.9 * r.U()));
        std::sort(ts.begin(), ts.end());
        std::vector<std::unique_ptr<Index>> recs;
        Container<DistCut<double>> cuts;
        for (int j = 0; j < k; ++j) {
            recs.push_back(std::make_unique<Index>(500 + j));
            AddCut(cuts, ts[j], recs.back().get());
        }
        Container<BaseSegment<double>> out;
        s.Divide(out, cuts, SEGDIV_EXACT);
        ASSERT_GE(out.Count(), k + 1) << round;
        EXPECT_EQ(out[0]->StartT(), s.StartT());
        EXPECT_EQ(out[out.Count() - 1]->EndT(), s.EndT());
        int found = 0;
        for (int i = 0; i < out.Count(); ++i) {
            const NurbsSegment<double>& piece = N(out[i]);
            EXPECT_EQ(piece.Degree(), s.Degree());
            ExpectSameShape(piece, s, 1e-12);
            ExpectCarried(piece, s, 1e-12);
            if (i + 1 < out.Count()) {
                EXPECT_EQ(piece.EndT(), out[i + 1]->StartT());
                for (int j = 0; j < k; ++j)
                    if (piece.EndT() == ts[j]) {
                        EXPECT_EQ(piece.pnt[piece.Count() - 1], 500 + j);
                        EXPECT_EQ(N(out[i + 1]).pnt[0], 500 + j);
                        ++found;
                        break;
                    }
            }
        }
        EXPECT_EQ(found, k) << round;
        if (kind != kUnclamped) {
            EXPECT_EQ(N(out[0]).pnt[0], s[0]);
            EXPECT_EQ(N(out[out.Count() - 1]).pnt[N(out[out.Count() - 1]).Count() - 1], s[s.Count() - 1]);
        }

        // Crop of a random interval (across the kink of a kinked segment).
        double t0 = Param(s, 0.45 * r.U()), t1 = Param(s, 0.55 + 0.45 * r.U());
        if (kind == kKinked && r.U() < 0.5) t0 = s.StartT() - 1;
        std::unique_ptr<BaseSegment<double>> c(s.Crop(t0, t1));
        ASSERT_NE(c, nullptr) << round;
        EXPECT_EQ(c->StartT(), std::max(t0, s.StartT()));
        EXPECT_EQ(c->EndT(), t1);
        ExpectSameShape(*c, s, 1e-12);
        ExpectCarried(N(c.get()), s, 1e-12);
        EXPECT_TRUE(N(c.get()).knot.IsClamped());

        // Exploding the kinks gives exact copies of the spans between them.
        if (kind == kKinked) {
            Container<BaseSegment<double>> pieces;
            s.ExplodeKinks(pieces);
            ASSERT_GE(pieces.Count(), 2);
            for (int i = 0; i < pieces.Count(); ++i) {
                ExpectSameShape(*pieces[i], s, 1e-12);
                ExpectCarried(N(pieces[i]), s, 0);
                for (int j = 0; j < pieces[i]->Count(); ++j) EXPECT_GE((*pieces[i])[j], 100);
            }
        }
    }
}

}  // namespace
