/*
 * Checks how a geometry object lists, resolves, moves and compares picks of curve segments,
 * surface edges and points. The fixture links three curves and three faces to host elements, and
 * the selection is made on those elements, so the listing tests go from selected element to item
 * to one pick per segment or edge. The other tests build picks by hand, many with indices out of
 * range, and ask the object for the segment, point index or position behind them. Surface cases
 * lean on the edge topology built during setup, because two of the faces share an edge.
 */
#include "core/curves/NurbsCurve.h"
#include "core/curves/SurfPick.h"
#include "core/curves/tests/FakeElements.h"
#include "core/mesh/PolPick.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/tests/MeshTestUtil.h"
#include "core/scene/GObj.h"
#include "core/scene/PntPick.h"
#include "core/scene/tests/GObjEditHost.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

using V3 = Vec3<double>;
using mesh_test::Ints;
// Marks a pick without a parameter; it is compared exactly, as a stored constant.
constexpr double kNoT = GeomPick<double>::kNoT;

// With the defaults the pick means the whole segment: no end point and no parameter.
CurPick<double> Cp(int cur, int seg, int pnt = -1, double t = kNoT) { return CurPick<double>(cur, seg, pnt, t); }

// The constructor used here takes surface, edge and parameter, so the loop and the edge point are
// set afterwards.
SurfPick<double> Sp(int s, int ih, int e, int edgPnt = -1, double t = kNoT)
{
    SurfPick<double> p(s, e, t);
    p.m_ih = ih;
    p.m_edgPnt = edgPnt;
    return p;
}

// Point picks of the curve and the surface point lists.
struct CurPntPick : PntPick<double> {
    using PntPick<double>::PntPick;
    // This answer decides which list the item index is looked up in: PickPntPos reads the curve
    // points for this type and the mesh points for the next. A plain PntPick names neither list
    // and resolves to no position.
    bool IsPntCurPick() const override { return true; }
};
struct SurfPntPick : PntPick<double> {
    using PntPick<double>::PntPick;
    bool IsPntSurfPick() const override { return true; }
};

// Three open polyline curves (2, 1 and 3 segments) on host elements 0 to 2, and three unit quad
// faces on elements 3 to 5: A {0, 1, 4, 3}, B {1, 2, 5, 4} sharing A's edge 1 (B's edge 3), and C
// {6, 7, 8, 9} apart.
struct Picks : ::testing::Test {
    // Declared before obj, which is constructed from it and is destroyed first.
    FakeElements host;
    GObj obj{host};

    void SetUp() override
    {
        host.AddPnt(V3(0, 0, 0));
        // The order of these calls gives the element numbers: 0 to 2 are curves, 3 to 5 faces.
        for (int e = 0; e < 6; ++e) host.AddElem({0}, e < 3 ? FakeElements::NurbsCurve : FakeElements::Face);
        gobj_test::AddOpen(obj.m_curs, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)});
        gobj_test::AddOpen(obj.m_curs, {V3(0, 2, 0), V3(1, 2, 0)});
        gobj_test::AddOpen(obj.m_curs, {V3(0, 3, 0), V3(1, 3, 0), V3(2, 3, 0), V3(3, 3, 0)});
        // The link to the host element is what makes a curve selectable; with -1 it is never found
        // selected.
        for (int i = 0; i < 3; ++i) obj.m_curs.curs[i]->elemI = i;

        Polys& m = obj.m_polys;
        for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(0, 1, 0), V3(1, 1, 0), V3(2, 1, 0), V3(5, 0, 0),
                            V3(6, 0, 0), V3(6, 1, 0), V3(5, 1, 0)})
            m.pnts.AddPoint(p, 8);
        int elem = 3;
        for (DynamicArray<int> c : {Ints({0, 1, 4, 3}), Ints({1, 2, 5, 4}), Ints({6, 7, 8, 9})}) {
            FSurf* s = new FSurf(m.pnts);
            s->AllocPolygon(c);
            s->elem = elem++;
            m.surfs.Move(s, 4);
        }
        // Built after all the surfaces are in, since it describes them as they are now. Without
        // the edges, A's edge 1 and B's edge 3 could not be recognised as one.
        m.surfTopo.AllocPntSurfI();
        m.surfTopo.AllocEdges();
    }
    void Select(std::initializer_list<int> elems)
    {
        // Starts from an empty list, so each call replaces the previous selection.
        host.selected.m_count = 0;
        for (int e : elems) host.selected.Add(e, 8);
    }
    // (surface pick?, item, loop, edge, edge point, unset parameter?) of every pick, in order.
    using Row = std::tuple<bool, int, int, int, int, bool>;
    // Flattens the picks into tuples that can be compared as one list. The loop is asked of
    // surface picks alone; curve picks get -1 there.
    static std::vector<Row> Rows(const Container<GeomPick<double>>& picks)
    {
        std::vector<Row> out;
        for (int k = 0; k < picks.Count(); ++k) {
            const GeomPick<double>& p = *picks[k];
            out.emplace_back(p.IsSurfPick(), p.ItemI(), p.IsSurfPick() ? p.Ih() : -1, p.EdgI(), p.EdgPntI(),
                             p.EdgT() == kNoT);
        }
        return out;
    }
};

}  // namespace

TEST_F(Picks, SelectedCurvesGiveOnePickPerSegmentUnlessNoneOrAll)
{
    struct Case {
        std::initializer_list<int> sel;
        std::vector<Row> want;
    };
    // "All" means all curves: {0, 1, 2} gives nothing although the host's three faces are not
    // selected. The picks follow the order of the curves, not of the selection, so {1, 0} still
    // lists curve 0 first.
    const Case cases[] = {
        {{}, {}},
        {{2}, {{false, 2, -1, 0, -1, true}, {false, 2, -1, 1, -1, true}, {false, 2, -1, 2, -1, true}}},
        {{1, 0}, {{false, 0, -1, 0, -1, true}, {false, 0, -1, 1, -1, true}, {false, 1, -1, 0, -1, true}}},
        {{0, 1, 2}, {}},
    };
    for (const Case& c : cases) {
        Select(c.sel);
        Container<GeomPick<double>> out;
        obj.CalcSelCurSegPics(out);
        EXPECT_EQ(Rows(out), c.want) << "selected " << c.sel.size();
        for (int k = 0; k < out.Count(); ++k) EXPECT_TRUE(out[k]->IsCurSegI());
    }
    // A curve the host does not hold is never selected.
    obj.m_curs.curs[2]->elemI = -1;
    Select({2});
    Container<GeomPick<double>> out;
    obj.CalcSelCurSegPics(out);
    EXPECT_EQ(out.Count(), 0);
}

TEST_F(Picks, ASharedSurfaceEdgeIsListedOnceUnderTheFirstSurface)
{
    Select({3, 4});
    Container<GeomPick<double>> out;
    obj.CalcSelSurfEdgPics(out);
    // A has four edges and B adds three. B's edge 3 runs from point 4 to point 1, which is A's
    // edge 1 in the other direction, so it is not listed again.
    EXPECT_EQ(Rows(out), (std::vector<Row>{{true, 0, 0, 0, -1, true},
                                           {true, 0, 0, 1, -1, true},
                                           {true, 0, 0, 2, -1, true},
                                           {true, 0, 0, 3, -1, true},
                                           {true, 1, 0, 0, -1, true},
                                           {true, 1, 0, 1, -1, true},
                                           {true, 1, 0, 2, -1, true}}));
    // All selected: nothing.
    Select({3, 4, 5});
    Container<GeomPick<double>> none;
    obj.CalcSelSurfEdgPics(none);
    EXPECT_EQ(none.Count(), 0);
}

// Each pick is resolved in three ways: to its segment, its point index and its position. An index
// out of range must give null or -1, and the queries fail separately: a bad end point still leaves
// a valid segment.
TEST_F(Picks, ResolvingChecksEveryIndex)
{
    const Curs& c = obj.m_curs;
    const Container<BaseSegment<double>>& loopB = (*obj.m_polys.surfs[1])[0];
    struct Case {
        const char* name;
        GeomPick<double> const* pick;
        const BaseSegment<double>* seg;
        int pnt;
        const V3* pos;
    };
    // Curve 2 has segments 0 to 2, so segment 5 is out of range, and so is curve 3 of a set of
    // three. A polyline segment has the points 0 and 1, so point 2 is one too far.
    const CurPick<double> seg21 = Cp(2, 1), end21 = Cp(2, 1, 1), far21 = Cp(2, 1, 2), cur3 = Cp(3, 0), seg5 = Cp(2, 5),
                          curOnly = Cp(2, -1);
    // Edge 1 of A runs from point 1 to point 4, so its edge point 1 has to resolve to mesh point
    // 4.
    const SurfPick<double> edgB2 = Sp(1, 0, 2), cpA1 = Sp(0, 0, 1, 1), noLoop = Sp(1, -1, 2), loop1 = Sp(1, 1, 2),
                           edg9 = Sp(1, 0, 9), surf7 = Sp(7, 0, 0, 0), cpFar = Sp(0, 0, 1, 5);
    // The mesh has ten points: 9 is the last valid index and 10 the first one past the list.
    const CurPntPick curPnt(4), curPntFar(40);
    const SurfPntPick surfPnt(9), surfPntFar(10);
    const PntPick<double> plain(1);
    const PolPick<double> pol(0, 1, 0, kNoT);
    // The segment holds indices into the curves' common point list, so this is what PickPnt should
    // return, not the local end number 1.
    const int p21 = (*c.curs[2]->segs[1])[1];
    const Case cases[] = {
        {"curve segment", &seg21, c.curs[2]->segs[1], -1, nullptr},
        {"curve segment end", &end21, c.curs[2]->segs[1], p21, &c.pnts.pos[p21]},
        {"curve point past the segment", &far21, c.curs[2]->segs[1], -1, nullptr},
        {"curve past the set", &cur3, nullptr, -1, nullptr},
        {"segment past the curve", &seg5, nullptr, -1, nullptr},
        {"curve without segment", &curOnly, nullptr, -1, nullptr},
        {"surface edge", &edgB2, loopB[2], -1, nullptr},
        {"surface corner", &cpA1, (*obj.m_polys.surfs[0])[0][1], 4, &obj.m_polys.pnts.pos[4]},
        {"edge without loop", &noLoop, nullptr, -1, nullptr},
        {"loop past the surface", &loop1, nullptr, -1, nullptr},
        {"edge past the loop", &edg9, nullptr, -1, nullptr},
        {"surface past the mesh", &surf7, nullptr, -1, nullptr},
        {"corner past the edge", &cpFar, (*obj.m_polys.surfs[0])[0][1], -1, nullptr},
        {"curve point", &curPnt, nullptr, -1, &c.pnts.pos[4]},
        {"curve point past the list", &curPntFar, nullptr, -1, nullptr},
        {"surface point", &surfPnt, nullptr, -1, &obj.m_polys.pnts.pos[9]},
        {"surface point past the list", &surfPntFar, nullptr, -1, nullptr},
        {"point", &plain, nullptr, -1, nullptr},
        {"polygon", &pol, nullptr, -1, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(obj.PickSeg(*k.pick), k.seg);
        EXPECT_EQ(obj.PickPnt(*k.pick), k.pnt);
        EXPECT_EQ(obj.PickPntPos(*k.pick), k.pos);
    }
}

// Both operations change the pick in place, so each case needs its own pick object and these are
// not const.
TEST_F(Picks, EndMovesOfCurveAndSurfacePicks)
{
    // Flip: 0 to the last point, any other to 0 (curves); the ends swap (surfaces).
    struct Flip {
        GeomPick<double>* pick;
        int want;
    };
    CurPick<double> c0 = Cp(2, 1, 0), c1 = Cp(2, 1, 1), cSeg = Cp(2, 1);
    SurfPick<double> s0 = Sp(0, 0, 1, 0), s1 = Sp(0, 0, 1, 1);
    PntPick<double> p(3);
    // A pick without an end point and a point pick have nothing to flip and stay at -1.
    const Flip flips[] = {{&c0, 1}, {&c1, 0}, {&cSeg, -1}, {&s0, 1}, {&s1, 0}, {&p, -1}};
    for (const Flip& f : flips) {
        obj.FlipEndSegPntI(*f.pick);
        EXPECT_EQ(f.pick->EdgPntI(), f.want);
    }

    // Align: from the middle parameter on the last point, before it the first, none the first.
    const double mid = obj.m_curs.curs[2]->segs[1]->MidT();
    struct Align {
        double t;
        int want;
    };
    // nextafter gives the largest number below mid, which shows that mid itself belongs to the
    // last point. The same values serve the surface pick below, so both kinds must switch at the
    // same parameter.
    for (const Align& a : {Align{mid, 1}, Align{std::nextafter(mid, 0.0), 0}, Align{0.9, 1}, Align{kNoT, 0}}) {
        CurPick<double> cp = Cp(2, 1, -1, a.t);
        obj.AlignToEndSegPntI(cp);
        EXPECT_EQ(cp.EdgPntI(), a.want) << a.t;
        SurfPick<double> sp = Sp(1, 0, 2, -1, a.t);
        obj.AlignToEndSegPntI(sp);
        EXPECT_EQ(sp.EdgPntI(), a.want) << a.t;
    }
    // Curve 3 does not exist, so there is no segment to measure against and the pick is left
    // without an end point.
    CurPick<double> beyond = Cp(3, 0, -1, mid);
    obj.AlignToEndSegPntI(beyond);
    EXPECT_EQ(beyond.EdgPntI(), -1);
}

// IsEqualPick also compares the end point, while IsEqualPickEdg asks just for the same edge.
// Neither looks at the parameter: c21b carries 0.3 and still equals c21.
TEST_F(Picks, EqualPicksAndEqualEdges)
{
    struct Case {
        const char* name;
        GeomPick<double> const* a;
        GeomPick<double> const* b;
        bool pick, edg;
    };
    const PntPick<double> p1(1), p1b(1);
    const CurPick<double> c21 = Cp(2, 1), c21p = Cp(2, 1, 0), c21b = Cp(2, 1, -1, 0.3), c22 = Cp(2, 2), c11 = Cp(1, 1);
    const SurfPick<double> a1 = Sp(0, 0, 1), a1p = Sp(0, 0, 1, 0), a1l = Sp(0, 1, 1), b3 = Sp(1, 0, 3),
                           b0 = Sp(1, 0, 0), a0 = Sp(0, 0, 0);
    const PolPick<double> q1(0, 1, -1, 0.25), q1b(0, 1, -1, 0.75), q2(0, 2, -1, 0.25);
    // Two cases go against intuition. Point picks are not equal here even on the same point, and
    // two picks of one polygon edge are equal as picks but not as edges. The surfaces' shared edge
    // is equal from both sides although surface and edge numbers differ.
    const Case cases[] = {
        {"two points on one point", &p1, &p1b, false, false},
        {"one curve segment", &c21, &c21b, true, true},
        {"segment and its start", &c21, &c21p, false, true},
        {"two segments", &c21, &c22, false, false},
        {"two curves", &c21, &c11, false, false},
        {"one surface edge", &a1, &a1, true, true},
        {"edge and its start", &a1, &a1p, false, true},
        {"edge of another loop", &a1, &a1l, false, false},
        {"the shared edge from both sides", &a1, &b3, true, true},
        {"edges of two surfaces", &a0, &b0, false, false},
        {"one polygon edge", &q1, &q1b, true, false},
        {"two polygon edges", &q1, &q2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(obj.IsEqualPick(*c.a, *c.b), c.pick);
        EXPECT_EQ(obj.IsEqualPickEdg(*c.a, *c.b), c.edg);
    }
}
