// Exact offsets of a part of a free-form segment: the segment is divided exactly at the part's
// ends and the piece that spans it is offset.
#include <gtest/gtest.h>

#include <cmath>

#include "core/curves/OffsetSeg.h"
#include "core/curves/tests/CurveTestUtil.h"

namespace {

using Piece = OffsetSegCS<double>;

// y = x² for x in [-1, 1] as a cubic; offset by 1 towards its inside it folds around the vertex.
NurbsSegment<double> Parabola()
{
    return NurbsSegment<double>(Net<double>({{-1, 1, 0}, {-1.0 / 3, -1.0 / 3, 0}, {1.0 / 3, -1.0 / 3, 0}, {1, 1, 0}}),
                                Knots<double>(3, {0, 0, 0, 0, 1, 1, 1, 1}), nullptr);
}

NOffsetParam<double> Param(double dist)
{
    NOffsetParam<double> p;
    p.dist = dist;
    p.orient = ORIENT_ACW;
    return p;
}

TEST(OffsetSubRangeTest, ExactFoldGivesTwoPiecesEndingAtTheirRuns)
{
    const NurbsSegment<double> s = Parabola();
    Container<Piece> out;
    Piece::OffsetCurSegCS(out, s, Param(1), nullptr, 1e-10, 4);
    ASSERT_EQ(out.Count(), 2);
    const double fold = std::sqrt((std::cbrt(4.0) - 1) / 4);
    const double ends[2][2] = {{0, 0.5 - fold / 2}, {0.5 + fold / 2, 1}};
    for (int k = 0; k < 2; ++k) {
        const Piece& p = *out[k];
        ASSERT_GE(p.Count(), 2);
        EXPECT_EQ(p.kind, Piece::KIND_OFFSET);
        const double a = p.baseT[0], b = p.baseT[p.baseT.Count() - 1];
        EXPECT_NEAR(a, ends[k][0], 1e-10);
        EXPECT_NEAR(b, ends[k][1], 1e-10);
        // The piece starts and ends on the offset points of its run's ends.
        BRay<double> r0, r1;
        s.CalcPerpOffsetCS(r0, a, 1, ORIENT_ACW, nullptr);
        s.CalcPerpOffsetCS(r1, b, 1, ORIENT_ACW, nullptr);
        Vec3<double> q0, q1;
        p.CalcPnt(q0, p.StartT());
        p.CalcPnt(q1, p.EndT());
        ExpectNear3(q0, r0.origin, 1e-9);
        ExpectNear3(q1, r1.origin, 1e-9);
    }
}

TEST(OffsetSubRangeTest, RangeOfAPartOffsetsThatPartOnly)
{
    const NurbsSegment<double> s = Parabola();
    Piece p(s, Param(0.1));
    DynamicArray<double> scratch;
    SObject<DynamicArray<double>> range;
    range.SetObj(new DynamicArray<double>(Values<double>({0.25, 0.5, 0.75})));
    p.AllocOffsetSegIsoCS(scratch, range, nullptr, 1e-10);
    ASSERT_GE(p.Count(), 2);
    ExpectValues<double>(p.baseT, {0.25, 0.5, 0.75}, 0);
    BRay<double> r0, r1;
    s.CalcPerpOffsetCS(r0, 0.25, 0.1, ORIENT_ACW, nullptr);
    s.CalcPerpOffsetCS(r1, 0.75, 0.1, ORIENT_ACW, nullptr);
    Vec3<double> q0, q1;
    p.CalcPnt(q0, p.StartT());
    p.CalcPnt(q1, p.EndT());
    ExpectNear3(q0, r0.origin, 1e-9);
    ExpectNear3(q1, r1.origin, 1e-9);

    // A range end within eps of the segment's start matches no piece: nothing is made.
    Piece e(s, Param(0.1));
    range.SetObj(new DynamicArray<double>(Values<double>({1e-14, 0.5})));
    e.AllocOffsetSegIsoCS(scratch, range, nullptr, 1e-6);
    EXPECT_EQ(e.Count(), 0);
}

}  // namespace
