// The offset polygon of a NURBS face beside a rounded edge: its own cut and the cuts its shared edges
// collected divide the patch into sub-patches on shared output points, a corner piece gives way to a
// closed boundary, and the pieces reach the output as NURBS bodies with the source's attributes.
#include <gtest/gtest.h>

#include <vector>

#include "core/curves/LineSegment.h"
#include "core/mesh/ONurb.h"
#include "core/mesh/tests/OPolFixture.h"

namespace {

using offset_test::OffsetMesh;
using V3 = Vec3<double>;

// Flat F = 0 1 2 3 (the unit square) and the patch N over x from 1 to 2 (u along y, v along x),
// sharing the edge 1-2, which is N's edge 0 and runs against F's corner there.
struct ONurbBesideFlat : OffsetMesh {
    int f = -1, n = -1;
    void SetUp() override
    {
        for (const V3& q : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(2, 0, 0), V3(2, 1, 0)}) Pnt(q);
        f = Flat({0, 1, 2, 3}, 5, 6, 7);
        n = Patch({{1, 4}, {2, 5}}, 1, 1, 11, 12, 13);
    }
    // The rounded edge's corners: F moves 0.2 in, N is cut at v = 0.2.
    void Round()
    {
        Build({{f, 1, 0.2}});
        SetFlat(Corner(f, 1, 2), 0.2);
        SetSurfT(Corner(n, 1, 2), 0.2);
        RunStages(1e-6, true, false);
    }
    ONurb* Nurb() const { return dynamic_cast<ONurb*>(Face(n)->opol.Obj()); }
};

TEST_F(ONurbBesideFlat, RoundedEdgeCutsThePatchIntoSubPatches)
{
    Round();
    ONurb* o = Nurb();
    ASSERT_NE(o, nullptr);
    ASSERT_NE(o->cutSurf.Obj(), nullptr);
    ASSERT_EQ(o->cutSurf.Obj()->cutsV.Count(), 1);
    EXPECT_DOUBLE_EQ(o->cutSurf.Obj()->cutsV[0]->value, 0.2);
    EXPECT_EQ(o->cutSurf.Obj()->cutsU.Count(), 0);
    ASSERT_EQ(o->divNSur.nRows, 1);
    ASSERT_EQ(o->divNSur.nCols, 2);
    // The cut reached the patch's open edges at both ends of the iso line.
    EXPECT_EQ(EdgeRecord(1, 4)->cuts.Count(), 1);
    EXPECT_EQ(EdgeRecord(2, 5)->cuts.Count(), 1);
    EXPECT_EQ(EdgeRecord(1, 2)->cuts.Count(), 0);
    const int bottom = Find(V3(1.2, 0, 0)), top = Find(V3(1.2, 1, 0));
    ASSERT_GE(bottom, 0);
    ASSERT_GE(top, 0);
    const NurbsSurface<double>& lo = *o->divNSur.rows[0][0];
    const NurbsSurface<double>& hi = *o->divNSur.rows[0][1];
    const int r = src.pnts.remap[1], s = src.pnts.remap[2], p4 = src.pnts.remap[4], p5 = src.pnts.remap[5];
    // Piece corners 0 to 3 in grid order; the two pieces share the cut line's points.
    EXPECT_EQ((std::vector<int>{*lo.pntIdx.Corn(e_Corn4(0)), *lo.pntIdx.Corn(e_Corn4(1)), *lo.pntIdx.Corn(e_Corn4(2)),
                                *lo.pntIdx.Corn(e_Corn4(3))}),
              (std::vector<int>{r, s, top, bottom}));
    EXPECT_EQ((std::vector<int>{*hi.pntIdx.Corn(e_Corn4(0)), *hi.pntIdx.Corn(e_Corn4(1)), *hi.pntIdx.Corn(e_Corn4(2)),
                                *hi.pntIdx.Corn(e_Corn4(3))}),
              (std::vector<int>{bottom, top, p5, p4}));

    DrawAll();
    ExpectFinite();
    ExpectUniquePoints();
    // F's trimmed face (no strip when rounding), then the two pieces.
    ASSERT_EQ(out.surfs.Count(), 3);
    EXPECT_TRUE(out.surfs[0]->IsFSurf());
    EXPECT_NEAR(Area(LoopPnts(*dynamic_cast<const FSurf*>(out.surfs[0]), 0)), 0.8, 1e-12);
    for (int k = 1; k < 3; ++k) {
        ASSERT_TRUE(out.surfs[k]->IsNSurf());
        EXPECT_EQ(out.surfs[k]->elem, 11);
        EXPECT_EQ(out.surfs[k]->sketch, 12);
        EXPECT_EQ(out.surfs[k]->mat, -1);
        EXPECT_EQ(out.surfs[k]->EdgCount(0), 4);
    }
    EXPECT_EQ(out.surfs[0]->elem, 5);
    EXPECT_EQ(out.surfs[0]->mat, -1);
    EXPECT_EQ(o->divNSur.rows[0][0].Obj(), nullptr);
    EXPECT_EQ(o->divNSur.rows[0][1].Obj(), nullptr);
}

TEST_F(ONurbBesideFlat, CornerPieceGivesWayToAClosedBoundary)
{
    Round();
    ONurb* o = Nurb();
    ASSERT_NE(o, nullptr);
    // From the piece's corner 3 (the cut point on the bottom edge) to its corner 1 (source point 2).
    const int c = Find(V3(1.2, 0, 0)), e = src.pnts.remap[2];
    LineSegment<double> rounding(out.pnts.pos, c, e);
    Container<NurbsCurve<double>> curves;
    // Source point 0 is no corner of the patch; 4 is, but the rounding does not end at its piece's
    // cut points.
    EXPECT_FALSE(o->RoundCorner(curves, 0, rounding));
    EXPECT_FALSE(o->RoundCorner(curves, 4, rounding));
    EXPECT_EQ(curves.Count(), 0);
    ASSERT_NE(o->divNSur.rows[0][0].Obj(), nullptr);
    // At source point 1 (patch corner 0).
    EXPECT_TRUE(o->RoundCorner(curves, 1, rounding));
    ASSERT_EQ(curves.Count(), 1);
    const NurbsCurve<double>& b = *curves[0];
    ASSERT_EQ(b.segs.Count(), 3);
    EXPECT_TRUE(b.IsClosed());
    EXPECT_EQ((*b.segs[0])[0], c);
    EXPECT_EQ((*b.segs[1])[0], e);
    EXPECT_EQ(o->divNSur.rows[0][0].Obj(), nullptr);
    // The reversed rounding at the same corner no longer finds its piece.
    LineSegment<double> back(out.pnts.pos, e, c);
    EXPECT_FALSE(o->RoundCorner(curves, 1, back));
    DrawAll();
    ASSERT_EQ(out.surfs.Count(), 2);
    EXPECT_TRUE(out.surfs[1]->IsNSurf());
}

TEST_F(ONurbBesideFlat, ReversedRoundingTakesTheFarEdgesReversed)
{
    Round();
    ONurb* o = Nurb();
    ASSERT_NE(o, nullptr);
    const int c = Find(V3(1.2, 0, 0)), e = src.pnts.remap[2];
    LineSegment<double> rounding(out.pnts.pos, e, c);
    Container<NurbsCurve<double>> curves;
    ASSERT_TRUE(o->RoundCorner(curves, 1, rounding));
    const NurbsCurve<double>& b = *curves[0];
    ASSERT_EQ(b.segs.Count(), 3);
    EXPECT_TRUE(b.IsClosed());
    EXPECT_EQ((*b.segs[0])[0], e);
    EXPECT_EQ((*b.segs[1])[0], c);
}

TEST_F(ONurbBesideFlat, CreateGivesTheKindOfTheFace)
{
    Build({{f, 1, 0.2}});
    CreateAll(1e-6);
    EXPECT_NE(dynamic_cast<OFlat*>(Face(f)->opol.Obj()), nullptr);
    EXPECT_NE(dynamic_cast<ONurb*>(Face(n)->opol.Obj()), nullptr);
    // Without offset parameters the patch files no cut and stays whole.
    ONurb* o = Nurb();
    EXPECT_EQ(o->cutSurf.Obj()->cutsU.Count() + o->cutSurf.Obj()->cutsV.Count(), 0);
}

}  // namespace
