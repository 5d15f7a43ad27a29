// Rails on NURBS faces: the sub-patch grid beside a rounded edge gives the rail, collapsing the
// cells a farther-reaching neighbour rounding passes over; a rail that misses stretches is padded;
// chamfers span straight stretches flat and curved ones ruled; a circular edge gives closed rails.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/cell/values/EnumCells.h"
#include "core/mesh/ONurb.h"
#include "core/mesh/RoundEdg.h"
#include "core/mesh/tests/OPolFixture.h"

namespace {

using offset_test::OffsetMesh;
using V3 = Vec3<double>;

// An open box corner: the NURBS floor N (u along x, v along y, z = 0), the flat wall W at y = 0 and
// the flat side S at x = 0 (or at x = 1, the corner then at E's far end), all facing outside (a
// patch's normal is Sv x Su), so each shared edge is run once each way. The floor edge E (0-1) is
// rounded by 0.2, the upright edge at the corner by a size of each case's; the floor's other edge
// there is not rounded.
struct FloorCorner : OffsetMesh {
    int n = -1, w = -1, s = -1;
    bool atEnd = false;
    int v = 0;  // the corner's vertex
    void Make(bool end, bool flatFloor = false)
    {
        atEnd = end;
        v = end ? 1 : 0;
        for (const V3& q :
             {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(0, 0, 1), V3(1, 0, 1), V3(end ? 1 : 0, 1, 1)})
            Pnt(q);
        n = flatFloor ? Flat({0, 3, 2, 1}, 11, 12, 13) : Patch({{0, 3}, {1, 2}}, 1, 1, 11, 12, 13);
        w = Flat({0, 1, 5, 4}, 5, 6, 7);
        s = end ? Flat({1, 2, 6, 5}, 8, 9, 10) : Flat({0, 4, 6, 3}, 8, 9, 10);
    }
    int Upright() const { return atEnd ? 5 : 4; }
    // Rounds E by 0.2 and the upright edge by upright; the floor's rail.
    void Round(double upright, std::unique_ptr<RoundEdg>& r);
    void Check(double upright, double railY, int depth, bool collapsed);
};

// A fixture made and set up outside a test body, one per case.
template <class F>
struct Fresh : F {
    Fresh() { F::SetUp(); }
    void TestBody() override {}
};

bool Finite(const NurbsSurface<double>& p)
{
    for (int i = 0; i < p.Pw.nRows; ++i)
        for (int j = 0; j < p.Pw.nCols; ++j) {
            const Vec4<double>& q = p.Pw.rows[i][j];
            if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w)) return false;
        }
    return true;
}

// The floor's rail beside E, by the size of the upright edge's rounding: a neighbour rounding that
// reaches farther along the floor's unrounded side collapses the cells it passes over, so the rail
// ends at its cut point there; one that stops at or before the floor's own cut leaves the rail
// straight.
TEST(FloorCornerRail, FartherNeighbourRoundingCollapsesTheRailEnd)
{
    struct Case {
        double upright;
        double railY;  // where the floor's rail meets the side at the corner
        int depth;     // of the rail's cell in the floor's grid, the cells before it deleted
        bool collapsed;
    };
    const Case cases[] = {{0.4, 0.4, 1, true}, {0.2, 0.2, 1, false}, {0.1, 0.2, 2, false}};
    for (bool atEnd : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (atEnd ? "far end, " : "start, ") << c.upright);
            Fresh<FloorCorner> m;
            m.Make(atEnd);
            m.Check(c.upright, c.railY, c.depth, c.collapsed);
        }
}

void FloorCorner::Round(double upright, std::unique_ptr<RoundEdg>& r)
{
    Build({{w, 0, 0.2}, {w, atEnd ? 1 : 3, upright}});
    if (src.surfs[n]->IsFSurf()) SetFlat(Corner(n, 0, 1), 0.2);
    else SetSurfT(Corner(n, 0, 1), 0.2);
    SetFlat(Corner(w, 0, 1), 0.2);
    SetFlat(Corner(w, v, Upright()), upright);
    SetFlat(Corner(s, v, Upright()), upright);
    RunStages(1e-6, true, false);
    SEdg* e = EdgeRecord(0, 1)->edg;
    ASSERT_EQ(e->startPnt->pol->surf, src.surfs[n]);
    r = std::make_unique<RoundEdg>(*e, out.pnts, ec_RoundMode(0), 1e-6, 0);
}

// On a flat floor the offset pieces between the two cuts are dropped instead: the rail reaches the
// neighbour's cut point at either end alike.
TEST(FloorCornerRail, FlatFloorRailReachesTheFartherCutAtEitherEnd)
{
    for (bool atEnd : {false, true}) {
        SCOPED_TRACE(atEnd ? "far end" : "start");
        Fresh<FloorCorner> m;
        m.Make(atEnd, true);
        std::unique_ptr<RoundEdg> r;
        m.Round(0.4, r);
        ASSERT_TRUE(r);
        ASSERT_EQ(r->railFirst.Count(), 1);
        const BaseSegment<double>& rail = *r->railFirst[0];
        const V3 here(m.v, 0.4, 0), there(1 - m.v, 0.2, 0);
        EXPECT_EQ(rail[atEnd ? rail.Count() - 1 : 0], m.Find(here));
        EXPECT_EQ(rail[atEnd ? 0 : rail.Count() - 1], m.Find(there));
        EXPECT_GE(m.Find(here), 0);
    }
}

void FloorCorner::Check(double upright, double railY, int depth, bool collapsed)
{
    std::unique_ptr<RoundEdg> rp;
    Round(upright, rp);
    ASSERT_TRUE(rp);
    RoundEdg& r = *rp;
    ASSERT_EQ(r.railFirst.Count(), 1);
    ASSERT_EQ(r.railSecond.Count(), 1);
    const BaseSegment<double>& rail = *r.railFirst[0];
    const V3 here(v, railY, 0), there(1 - v, 0.2, 0);
    const int corner = Find(here);
    ASSERT_GE(corner, 0);
    EXPECT_EQ(rail[atEnd ? rail.Count() - 1 : 0], corner);
    EXPECT_EQ(rail[atEnd ? 0 : rail.Count() - 1], Find(there));
    const Container<EdgSpot<double>>& spots = *r.spotsFirst[0];
    EXPECT_NEAR((spots[atEnd ? spots.Count() - 1 : 0]->pos - here).Length(), 0, 1e-12);

    // The cell beside the corner between the two cuts: its outer side is one point.
    const ONurb* o = dynamic_cast<const ONurb*>(Face(n)->opol.Obj());
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(o->divNSur.nRows, 1);
    ASSERT_GT(o->divNSur.nCols, depth);
    for (int d = 0; d < depth; ++d) EXPECT_EQ(o->divNSur.rows[0][d].Obj(), nullptr);
    const NurbsSurface<double>* cell = o->divNSur.rows[0][depth].Obj();
    ASSERT_NE(cell, nullptr);
    // The cell's side on the floor's side edge: side 1 at x = 1 from the rail outwards, side 3 at
    // x = 0 towards the rail.
    const e_Edg4 side = atEnd ? EDG4_1 : EDG4_3;
    const int len = cell->pntIdx.EdgLength(side);
    const int onRail = cell->pntIdx.EdgPnt(side, atEnd ? 0 : len - 1);
    const int outer = cell->pntIdx.EdgPnt(side, atEnd ? len - 1 : 0);
    EXPECT_EQ(onRail, corner);
    EXPECT_EQ(onRail == outer, collapsed);
    if (collapsed) {
        EXPECT_NEAR((cell->Pw.EdgPnt(side, 0).Cartesian() - here).Length(), 0, 1e-12);
        // The cell beyond the neighbour's cut keeps its side.
        ASSERT_GT(o->divNSur.nCols, depth + 1);
        const NurbsSurface<double>* far = o->divNSur.rows[0][depth + 1].Obj();
        ASSERT_NE(far, nullptr);
        EXPECT_NE(far->pntIdx.EdgPnt(side, 0), far->pntIdx.EdgPnt(side, 1));
    }
    EXPECT_EQ(r.patches.Count(), 1);
    ExpectFinite();
}

// Two NURBS faces meeting at the edge E along x: the wall B over E (v up) and the floor A (v from
// y = 1 towards E). E is B's side 0 and A's side 2, run in opposite directions. With bend, E is a
// quadratic arc bulging towards -y, else a straight line.
struct NurbsL : OffsetMesh {
    int a = -1, b = -1;
    std::vector<int> base;  // E's control points
    void Make(bool bend)
    {
        std::vector<V3> e = bend ? std::vector<V3>{V3(0, 0, 0), V3(0.5, -0.3, 0), V3(1, 0, 0)}
                                 : std::vector<V3>{V3(0, 0, 0), V3(1, 0, 0)};
        std::vector<std::vector<int>> wall, floor;
        for (const V3& p : e) {
            const int i = Pnt(p);
            base.push_back(i);
            wall.push_back({i, Pnt(p + V3(0, 0, 1))});
            floor.push_back({Pnt(p + V3(0, 1, 0)), i});
        }
        const int deg = bend ? 2 : 1;
        b = Patch(wall, deg, 1, 11, 12, 13);
        a = Patch(floor, deg, 1, 21, 22, 23);
    }
    int Start() const { return base.front(); }
    int End() const { return base.back(); }
    // E picked on the wall and both rails 0.2 away from it; B's upright side at E's start moved by
    // startCut along u when positive.
    void Rails(double startCut)
    {
        Build({{b, 0, 0.2}});
        SetSurfT(Corner(b, Start(), End()), 0.2);
        SetSurfT(Corner(a, Start(), End()), 0.8);
        if (startCut > 0) SetSurfT(Corner(b, Start(), Start() + 1), startCut);
        RunStages(1e-6, true, false);
    }
    SEdg* Edge() const { return EdgeRecord(Start(), End())->edg; }
    void Chamfer(bool bend);
};

using NurbsLTest = NurbsL;

// A cut that the neighbour at E's start makes on the wall only: the wall's rail misses the stretch
// before it and gets a filler collapsed onto its first point, so both rails match and every stretch
// gets a patch.
TEST_F(NurbsLTest, OneSidedNeighbourCutPadsTheOtherRail)
{
    Make(false);
    Rails(0.3);
    SEdg* e = Edge();
    ASSERT_EQ(e->startPnt->pol->surf, src.surfs[b]);
    ASSERT_EQ(EdgeRecord(Start(), End())->cuts.Count(), 1);
    RoundEdg r(*e, out.pnts, ec_RoundMode(0), 1e-6, 0);
    ASSERT_EQ(r.railSecond.Count(), 2);
    ASSERT_EQ(r.railFirst.Count(), 2);
    ASSERT_EQ(r.spotsFirst.Count(), 2);
    // The floor's rail runs from E's start through the cut.
    const int cutOnFloor = Find(V3(0.3, 0.8, 0));
    EXPECT_EQ((*r.railSecond[0])[0], Find(V3(0, 0.8, 0)));
    EXPECT_EQ((*r.railSecond[1])[0], cutOnFloor);
    // The filler: a copy of the floor's first stretch, every point on the wall rail's start.
    const BaseSegment<double>& filler = *r.railFirst[0];
    const int wallStart = (*r.railFirst[1])[0];
    EXPECT_EQ(wallStart, Find(V3(0.3, 0, 0.2)));
    ASSERT_EQ(filler.Count(), r.railSecond[0]->Count());
    for (int k = 0; k < filler.Count(); ++k) {
        EXPECT_EQ(filler[k], wallStart);
        V3 p;
        filler.CalcCP(p, k);
        EXPECT_NEAR((p - V3(0.3, 0, 0.2)).Length(), 0, 1e-12);
    }
    ASSERT_EQ(r.spotsFirst[0]->Count(), r.spotsSecond[0]->Count());
    for (int k = 0; k < r.spotsFirst[0]->Count(); ++k)
        EXPECT_NEAR(((*r.spotsFirst[0])[k]->pos - V3(0.3, 0, 0.2)).Length(), 0, 1e-12);
    EXPECT_EQ(r.patches.Count(), 2);
    for (int k = 0; k < r.patches.Count(); ++k) EXPECT_TRUE(Finite(*r.patches[k]));
    ExpectFinite();
}

TEST_F(NurbsLTest, WithoutTheNeighbourCutNothingIsPadded)
{
    Make(false);
    Rails(0);
    RoundEdg r(*Edge(), out.pnts, ec_RoundMode(0), 1e-6, 0);
    ASSERT_EQ(r.railFirst.Count(), 1);
    ASSERT_EQ(r.railSecond.Count(), 1);
    EXPECT_NE((*r.railFirst[0])[0], (*r.railFirst[0])[r.railFirst[0]->Count() - 1]);
    EXPECT_EQ(r.patches.Count(), 1);
}

// A chamfer spans a straight stretch with a flat four-sided face, a curved one with a ruled patch
// between the two rails.
TEST(NurbsLRail, ChamferIsFlatWhenStraightAndRuledWhenCurved)
{
    for (bool bend : {false, true}) {
        SCOPED_TRACE(bend);
        Fresh<NurbsL> m;
        m.Chamfer(bend);
    }
}

void NurbsL::Chamfer(bool bend)
{
    Make(bend);
    Rails(0);
    RoundEdg r(*Edge(), out.pnts, ec_RoundMode(1), 1e-6, 0);
    ASSERT_EQ(r.railFirst.Count(), 1);
    ASSERT_EQ(r.railSecond.Count(), 1);
    const BaseSegment<double>& s0 = *r.railSecond[0];
    const BaseSegment<double>& s2 = *r.railFirst[0];
    if (!bend) {
        EXPECT_EQ(r.patches.Count(), 0);
        ASSERT_EQ(r.flatFaces.Count(), 1);
        const NurbsCurve<double>& f = *r.flatFaces[0];
        ASSERT_EQ(f.segs.Count(), 4);
        EXPECT_TRUE(f.IsClosed());
        const int want[4] = {s0[0], s2[0], s2[s2.Count() - 1], s0[s0.Count() - 1]};
        for (int k = 0; k < 4; ++k) EXPECT_EQ((*f.segs[k])[0], want[k]) << k;
    } else {
        EXPECT_EQ(r.flatFaces.Count(), 0);
        ASSERT_EQ(r.patches.Count(), 1);
        const NurbsSurface<double>& p = *r.patches[0];
        // Ruled: the rails' three control points along, a straight line across.
        ASSERT_EQ(p.Pw.nRows, 3);
        ASSERT_EQ(p.Pw.nCols, 2);
        EXPECT_EQ(p.knotV.degree, 1);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(p.pntIdx.rows[i][0], s0[i]);
            EXPECT_EQ(p.pntIdx.rows[i][1], s2[i]);
        }
        EXPECT_EQ(p.edges.Count(), 4);
        EXPECT_TRUE(Finite(p));
    }
}

// A cylinder wall (a NURBS patch closed around, through a closed circle at z = 0 and one at z = 1)
// on a flat disc bounded by the bottom circle alone, which runs against the wall's bottom side. The
// circular edge is rounded by 0.2.
struct Cylinder : OffsetMesh {
    int disc = -1, wall = -1;
    NurbsSegment<double>* Circle(double z)
    {
        VectorArray<V3, double> q;
        DynamicArray<int> idx;
        for (int k = 0; k < 8; ++k) {
            const double a = k * 0.7853981633974483;
            q.Add(V3(std::cos(a), std::sin(a), z), 8);
            idx.Add(Pnt(V3(0, 0, z)), 8);
        }
        return new NurbsSegment<double>(src.pnts.pos, idx, q, 3, true, false);
    }
    void SetUp() override
    {
        NurbsSegment<double>* bottom = Circle(0);
        NurbsSegment<double>* top = Circle(1);
        NSurf* b = new NSurf(src.pnts);
        b->surface->Add2SegU(*bottom, *top, true);
        b->surface->AllocEdgSeg();
        b->SetElemSketchMat(11, 12, 13);
        src.surfs.Move(b, 4);
        wall = src.surfs.Count() - 1;
        delete top;
        FSurf* f = new FSurf(src.pnts);
        f->loops.Move(new NurbsCurve<double>(src.pnts, bottom), 1);
        f->SetElemSketchMat(5, 6, 7);
        src.surfs.Move(f, 4);
        disc = src.surfs.Count() - 1;
    }
};

TEST_F(Cylinder, CircularEdgeGivesOneClosedRailPerFace)
{
    ASSERT_TRUE(static_cast<const NSurf*>(src.surfs[wall])->surface->IsClosedU());
    Build({{disc, 0, 0.2}});
    ASSERT_GE(mesh->sedgs.Count(), 1);
    SEdg* e = mesh->sedgs[0];
    ASSERT_TRUE(e->startPnt && e->endPnt);
    const bool discFirst = e->startPnt->pol->surf == src.surfs[disc];
    SPnt* onDisc = discFirst ? e->startPnt.Obj() : e->endPnt.Obj();
    SPnt* onWall = discFirst ? e->endPnt.Obj() : e->startPnt.Obj();
    ASSERT_EQ(onWall->pol->surf, src.surfs[wall]);
    SetFlat(onDisc, 0.2);
    SetSurfT(onWall, 0.2);
    RunStages(1e-6, true, false);
    ASSERT_EQ(EdgeRecord((*e->segment)[0], (*e->segment)[e->segment->Count() - 1])->cuts.Count(), 0);
    RoundEdg r(*e, out.pnts, ec_RoundMode(0), 1e-6, 0);
    const Container<BaseSegment<double>>& railDisc = discFirst ? r.railFirst : r.railSecond;
    const Container<BaseSegment<double>>& railWall = discFirst ? r.railSecond : r.railFirst;
    const Container<Container<EdgSpot<double>>>& spotsDisc = discFirst ? r.spotsFirst : r.spotsSecond;
    const Container<Container<EdgSpot<double>>>& spotsWall = discFirst ? r.spotsSecond : r.spotsFirst;
    ASSERT_EQ(railDisc.Count(), 1);
    ASSERT_EQ(railWall.Count(), 1);
    EXPECT_TRUE(railDisc[0]->IsClosed());
    EXPECT_TRUE(railWall[0]->IsClosed());
    ASSERT_EQ(spotsDisc.Count(), 1);
    ASSERT_EQ(spotsWall.Count(), 1);
    ASSERT_GT(spotsDisc[0]->Count(), 0);
    ASSERT_GT(spotsWall[0]->Count(), 0);
    // The disc's rail lies 0.2 inside its circle, the wall's 0.2 up the wall.
    for (int k = 0; k < spotsDisc[0]->Count(); ++k) {
        const V3 p = (*spotsDisc[0])[k]->pos;
        EXPECT_NEAR(p.z, 0, 1e-12);
        EXPECT_NEAR(std::hypot(p.x, p.y), 0.8, 0.02);
    }
    for (int k = 0; k < spotsWall[0]->Count(); ++k) {
        const V3 p = (*spotsWall[0])[k]->pos;
        EXPECT_NEAR(p.z, 0.2, 1e-12);
        EXPECT_NEAR(std::hypot(p.x, p.y), 1, 0.02);
    }
}

}  // namespace
