// The geometry object's conversions: a holed polygon to two curve chains, polylines to polygons
// with vertex ids, planar curve groups to a polygon with a hole and to a holed flat face.
#include <gtest/gtest.h>

#include <vector>

#include "core/curves/tests/FakeElements.h"
#include "core/mesh/BBtree.h"
#include "core/mesh/CutEdg.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/scene/GObj.h"

namespace {

using V3 = Vec3<double>;
using Pos = VectorArray<V3, double>;

// The corners run counter-clockwise seen from +Z, in the plane z = 0: Square(0, 4) gives (0,0),
// (4,0), (4,4), (0,4). The tests rely on this order when they need a hole to run against its outer
// loop.
Pos Square(double lo, double hi)
{
    Pos p;
    for (const V3& q : {V3(lo, lo, 0), V3(hi, lo, 0), V3(hi, hi, 0), V3(lo, hi, 0)}) p.Add(q, 4);
    return p;
}

// A 4 x 4 square with a 2 x 2 square inside it and, apart, an open polyline.
void HoledCurves(GObj& o)
{
    // The third argument differs per curve (1, 2, 3), so a result can be traced to its source. A
    // failed ASSERT leaves only this helper, not the test that called it, so the caller checks the
    // group count itself.
    ASSERT_GE(o.m_curs.AddPolyLine(Square(0, 4), true, 1, 4), 0);
    ASSERT_GE(o.m_curs.AddPolyLine(Square(1, 3), true, 2, 4), 0);
    Pos open;
    for (const V3& q : {V3(10, 0, 0), V3(11, 0, 0), V3(11, 1, 0)}) open.Add(q, 4);
    ASSERT_GE(o.m_curs.AddPolyLine(open, false, 3, 4), 0);
    o.m_groups.Alloc(static_cast<e_PAxis>(2), 1e-9);
}

}  // namespace

TEST(GObjConvert, PolysToCursOfAHoledPolygonGivesTwoChains)
{
    FakeElements host;
    GObj o(host);
    Points<double>& p = o.m_polys.pnts;
    const Pos outer = Square(0, 4), inner = Square(1, 3);
    for (int k = 0; k < 4; ++k) p.AddPoint(outer[k], 8);
    // Added backwards, so points 4..7 are (1,3), (3,3), (3,1), (1,1) and the hole runs clockwise
    // inside the counter-clockwise outer loop.
    for (int k = 3; k >= 0; --k) p.AddPoint(inner[k], 8);
    Container<DynamicArray<int>> loops;
    DynamicArray<int>* a = new DynamicArray<int>();
    DynamicArray<int>* b = new DynamicArray<int>();
    for (int k = 0; k < 4; ++k) {
        a->Add(k, 4);
        b->Add(4 + k, 4);
    }
    loops.Move(a, 2);
    loops.Move(b, 2);
    o.m_polys.pols.Move(new Pol(p, loops, 1e-10), 1);
    Curs out;
    GObj::CONVERT_Polys_Curs(out, o.m_polys);
    ASSERT_EQ(out.curs.Count(), 2);
    EXPECT_TRUE(out.curs[0]->IsClosed());
    EXPECT_TRUE(out.curs[1]->IsClosed());
    // Four sides per square; edges bridging the outer loop to the hole would push the sum above 8.
    EXPECT_EQ(out.curs[0]->segs.Count() + out.curs[1]->segs.Count(), 8);
}

TEST(GObjConvert, PolyLinesToPolysKeepsIdsOfOpenCurves)
{
    FakeElements host;
    Curs curs;
    Pos p;
    for (const V3& q : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}) p.Add(q, 4);
    ASSERT_GE(curs.AddPolyLine(p, false, 1, 1), 0);
    // Set after the curve was added with 1, so the ids expected below are 2, one for each vertex.
    curs.SetId(2);
    Polys out(host);
    DynamicArray<int> ids;
    EXPECT_EQ(GObj::CONVERT_PolyLines_Polys(out, curs, 1e-9, &ids), 1);
    ASSERT_EQ(ids.m_count, 4);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(ids[k], 2);
    ASSERT_EQ(out.pols.Count(), 1);
    EXPECT_EQ(out.pols[0]->chain.m_count, 4);
}

TEST(GObjConvert, GroupsToPolysAndToNurbs)
{
    FakeElements host;
    GObj o(host);
    HoledCurves(o);
    ASSERT_EQ(o.m_groups.groups.Count(), 3);

    Polys pols(host);
    GObj::CONVERT_Groups_Polys(pols, o.m_groups, 0.01, true, V3(0, 0, 1), 1e-9, nullptr);
    // The inner face is inside the outer's hole and goes; the open polyline is only a hole candidate.
    ASSERT_EQ(pols.pols.Count(), 1);
    const Pol& holed = *pols.pols[0];
    // Outer and inner corners, plus two repeated vertices where a bridge goes to the hole and
    // back.
    EXPECT_EQ(holed.chain.m_count, 4 + 4 + 2);
    V3 n;
    ASSERT_TRUE(holed.CalcPolNorm(n));
    EXPECT_GT(n.z, 0.99);
    EXPECT_EQ(holed.sketchColor, 1);

    Polys faces(host);
    // The opposite normal to the polygon case above, so the face must turn over rather than keep
    // the curves' own direction.
    GObj::CONVERT_Groups_Nurbs(faces, o.m_groups, true, V3(0, 0, -1), 1e-9);
    ASSERT_EQ(faces.surfs.Count(), 1);
    const FSurf& f = static_cast<const FSurf&>(*faces.surfs[0]);
    ASSERT_EQ(f.loops.Count(), 2);
    // Loop 1 is the hole: its box starts at x = 1, the outer square's at 0.
    EXPECT_DOUBLE_EQ(f.loops[1]->box.min.x, 1);
    ASSERT_TRUE(f.CalcNorm(n));
    EXPECT_LT(n.z, -0.99);
    EXPECT_NE(f.CalcOrient(1), f.CalcOrient(0));  // the hole runs the other way

    Polys closed(host);
    // Without groups the inner square is no hole but a surface of its own. The returned 3 is
    // therefore not the number of surfaces, which is 2.
    EXPECT_EQ(GObj::CONVERT_Curs_Nurbs(closed, o.m_curs, 123), 3);
    EXPECT_EQ(closed.surfs.Count(), 2);
}

TEST(GObjConvert, CutPolysPolyLinesNeedsBothEndsOnThePlane)
{
    const double tol = 1e-6;
    struct Case {
        double zEnd;
        bool cut;
    };
    // The bound is strict and holds on both sides of the plane: an end 5e-7 off still cuts, one
    // exactly 1e-6 off does not.
    for (const Case& c : {Case{0, true}, Case{tol / 2, true}, Case{tol, false}, Case{-2 * tol, false}}) {
        FakeElements host;
        Polys mesh(host);
        const Pos sq = Square(0, 4);
        for (int k = 0; k < 4; ++k) mesh.pnts.AddPoint(sq[k], 4);
        DynamicArray<int> chain;
        for (int k = 0; k < 4; ++k) chain.Add(k, 4);
        mesh.AddPol(chain, 1);
        mesh.RefreshBB();
        CutEdg edg(mesh, false, nullptr);
        BBtree<Pol> tree(edg.pols);
        Curs curs;
        Pos line;
        line.Add(V3(-1, 2, 0), 2);
        // The line passes right over the square at y = 2, with both ends outside it. The first end
        // stays at z = 0, so zEnd alone decides the case.
        line.Add(V3(5, 2, c.zEnd), 2);
        ASSERT_GE(curs.AddPolyLine(line, false, -1, 1), 0);
        GObj o(host);
        o.CUT_Polys_PolyLines(edg, tree, curs, tol);
        EXPECT_EQ(edg.EdgCount() > 0, c.cut) << c.zEnd;
        // The count is tested first so that polCut[0] is not read from an empty array when nothing
        // was cut.
        EXPECT_EQ(edg.polCut.m_count > 0 && edg.polCut[0], c.cut) << c.zEnd;
    }
}
