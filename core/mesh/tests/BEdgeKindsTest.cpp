// The curve, surface and polygon edges: their rays, reversal, point remapping and the refinement of
// the neighbours they border.
#include <gtest/gtest.h>

#include <vector>

#include "core/curves/Curs.h"
#include "core/curves/SurfPick.h"
#include "core/curves/tests/FakeElements.h"
#include "core/mesh/BEdge.h"
#include "core/mesh/PolPick.h"
#include "core/mesh/Polys.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/surfaces/NSurf.h"
#include "core/mesh/tests/MeshTestUtil.h"

namespace {

using V3 = Vec3<double>;

// Shared fixture: src holds the mesh the edges are picked from, out receives the remapped points
// and refined copies, and curves keeps a point pool of its own. An index into one pool means
// nothing in another, so points must pass through a remap before out can use them.
struct EdgeKinds : ::testing::Test {
    FakeElements host;
    Polys src{host};
    Polys out{host};
    Curs curves{&host};

    int Pnt(const V3& p) { return src.pnts.AddPoint(p, 16); }

    // rows[i][j]: the point of row i (along u), column j (along v); degree 1 both ways.
    int Bilinear(std::vector<std::vector<int>> idx)
    {
        // The surface is filled through the raw pointer first and handed to src.surfs last, so the
        // returned index is that of the newest surface.
        NSurf* b = new NSurf(src.pnts);
        NurbsSurface<double>& s = *b->surface;
        const int R = int(idx.size()), C = int(idx[0].size());
        EXPECT_TRUE(s.Pw.Alloc(R, C));
        EXPECT_TRUE(s.pntIdx.Alloc(R, C));
        // Each control point is stored twice: as a position with weight 1 and as its index in
        // src.pnts. Surfaces built from the same indices share those points, which is how
        // neighbours come to have a common edge.
        for (int i = 0; i < R; ++i)
            for (int j = 0; j < C; ++j) {
                const int k = idx[size_t(i)][size_t(j)];
                const V3 P = src.pnts.pos[k];
                s.Pw.rows[i][j] = Vec4<double>(P.x, P.y, P.z, 1);
                s.pntIdx.rows[i][j] = k;
            }
        s.knotU.AllocDefKnot(1, KNOT_CLAMPED, R);
        s.knotV.AllocDefKnot(1, KNOT_CLAMPED, C);
        s.AllocEdgSeg();
        s.RefreshBox();
        src.surfs.Move(b, 4);
        return src.surfs.Count() - 1;
    }

    // Call this once every surface is in src, and again after adding another, because the edge
    // records describe the surfaces present at the time. It also starts the point remap over.
    void Topology()
    {
        src.surfTopo.Reset();
        src.surfTopo.AllocPntSurfI();
        src.surfTopo.AllocEdges();
        src.pnts.IniRemap();
    }

    // A degree-2 side over the target from the target copy of a to that of b, bulging to mid.
    NurbsSegment<double>* Arc(int a, int b, const V3& mid)
    {
        FitRemapTable(src.pnts.remap, src.pnts.Count());
        DynamicArray<int> ends = mesh_test::Ints({a, b});
        // Rewrites ends in place, from indices in src.pnts to indices in out.pnts. The segment
        // below reads out.pnts.pos, so building it from a and b directly would pick unrelated
        // points.
        src.pnts.RemapOldPnt(ends, out.pnts);
        const int m = out.pnts.AddPoint(mid, 16);
        return new NurbsSegment<double>(out.pnts.pos, mesh_test::Ints({ends[0], m, ends[1]}), DynamicArray<double>(), 2,
                                        false);
    }
};

TEST_F(EdgeKinds, RaysReversalAndRemapping)
{
    // The anticlockwise unit square as a polygon.
    const int p0 = Pnt(V3(0, 0, 0)), p1 = Pnt(V3(1, 0, 0)), p2 = Pnt(V3(1, 1, 0)), p3 = Pnt(V3(0, 1, 0));
    ASSERT_TRUE(src.AddPol(mesh_test::Ints({p0, p1, p2, p3}), 4));
    FSurf* f = new FSurf(src.pnts);
    DynamicArray<int> loop = mesh_test::Ints({p0, p1, p2, p3});
    f->AllocPolygon(loop);
    src.surfs.Move(f, 4);
    const int c = curves.AddLine(V3(0, 0, 0), V3(2, 0, 0), 1, 4);
    ASSERT_GE(c, 0);

    SObject<PolEdge> pe(PolEdge::Make(out, src, PolPick<double>(0, 0, -1, GeomPick<double>::kNoT)));
    ASSERT_TRUE(pe);
    SurfPick<double> sp(0, 0, GeomPick<double>::kNoT);
    sp.m_ih = 0;
    SObject<SurfEdge> se(SurfEdge::Make(out, src, sp));
    ASSERT_TRUE(se);
    SObject<CurEdge> ce(CurEdge::Make(curves, CurPick<double>(c, 0, -1, GeomPick<double>::kNoT)));
    ASSERT_TRUE(ce);

    BRay<double> r;
    // A polygon edge ignores the parameter: 0.7 still gives the midpoint (0.5, 0, 0) of p0-p1. The
    // direction +y points from that edge into the square.
    pe->CalculateEdgOutRay(r, 0.7);
    EXPECT_EQ(r.origin, V3(0.5, 0, 0));
    EXPECT_EQ(r.direction, V3(0, 1, 0));

    // The surface edge does use its parameter, so the expected ray is computed by the surface
    // itself at the same 0.25 and with its own orientation.
    BRay<double> want, got;
    src.surfs[0]->CalcEdgPerpOut(want, src.surfs[0]->CalcOrient(0), IhEdgT<double>{0, 0, 0.25});
    se->CalculateEdgOutRay(got, 0.25);
    EXPECT_EQ(got.origin, want.origin);
    EXPECT_EQ(got.direction, want.direction);

    // A curve edge has no face to take a direction from and leaves the ray as it was. The odd
    // preset values make any write to it show up.
    BRay<double> kept;
    kept.origin = V3(7, 8, 9);
    kept.direction = V3(0, 0, -1);
    ce->CalculateEdgOutRay(kept, 0.5);
    EXPECT_EQ(kept.origin, V3(7, 8, 9));
    EXPECT_EQ(kept.direction, V3(0, 0, -1));

    // Reversal: a curve pick at its end point, a surface record running against, never a polygon.
    struct Case {
        const char* what;
        bool rev;
        bool cur;
        bool got;
    };
    // The third pick argument is 1 here and -1 for ce, and only this pick counts as reversed.
    SObject<CurEdge> ceRev(CurEdge::Make(curves, CurPick<double>(c, 0, 1, GeomPick<double>::kNoT)));
    SObject<SurfEdge> seRev(SurfEdge::Make(out, src, SurfEdgI{0, 0, 1, ORDER_REV}));
    SObject<SurfEdge> seFwd(SurfEdge::Make(out, src, SurfEdgI{0, 0, 1, ORDER_FWD}));
    ASSERT_TRUE(ceRev && seRev && seFwd);
    for (const Case& k :
         {Case{"curve", false, true, ce->IsRevPick()}, Case{"curve at end", true, true, ceRev->IsRevPick()},
          Case{"surface fwd", false, false, seFwd->IsRevPick()}, Case{"surface rev", true, false, seRev->IsRevPick()},
          Case{"polygon", false, false, pe->IsRevPick()}})
        EXPECT_EQ(k.got, k.rev) << k.what;
    EXPECT_TRUE(ce->IsCurEdge());
    EXPECT_FALSE(se->IsCurEdge());
    EXPECT_FALSE(pe->IsCurEdge());

    // Picks that name nothing make no edge.
    EXPECT_FALSE(SObject<CurEdge>(CurEdge::Make(curves, CurPick<double>(c, 3, -1, 0.0))));
    // src has one surface, so index 5 is out of range.
    EXPECT_FALSE(SObject<SurfEdge>(SurfEdge::Make(out, src, SurfEdgI{5, 0, 0, ORDER_FWD})));
    // The square's edges are 0 to 3, so 4 is the first invalid one.
    EXPECT_FALSE(SObject<PolEdge>(PolEdge::Make(out, src, PolPick<double>(0, 4, -1, 0.0))));

    // Two edges sharing the point p1 map it once.
    src.pnts.IniRemap();
    SObject<PolEdge> pe1(PolEdge::Make(out, src, PolPick<double>(0, 1, -1, GeomPick<double>::kNoT)));
    // Remapping overwrites the indices of the segment it is given, so clones are used and the
    // edges keep their source indices.
    SObject<BaseSegment<double>> a(pe->EdgSeg().Clone()), b(pe1->EdgSeg().Clone());
    pe->RemapNewSegOldPnt(*a, out.pnts);
    pe1->RemapNewSegOldPnt(*b, out.pnts);
    // p0-p1 and p1-p2 have four ends but three distinct points; a second copy of p1 would make
    // this 4.
    EXPECT_EQ(out.pnts.Count(), 3);
    EXPECT_EQ((*a)[1], (*b)[0]);
    EXPECT_EQ(out.pnts.pos[(*a)[1]], V3(1, 0, 0));
    EXPECT_EQ(out.pnts.elemI.m_count, 3);
}

TEST_F(EdgeKinds, SidesFromCurvesAndTheMeshMeetAtTheirHostVertices)
{
    // The curve and the mesh hold their own copies of host vertices 5 and 6.
    const int m0 = src.pnts.AddPoint(V3(0, 0, 0), 5, 4), m1 = src.pnts.AddPoint(V3(1, 0, 0), 6, 4);
    const int m2 = src.pnts.AddPoint(V3(1, 1, 0), -1, 4);
    FSurf* f = new FSurf(src.pnts);
    DynamicArray<int> loop = mesh_test::Ints({m0, m1, m2});
    f->AllocPolygon(loop);
    src.surfs.Move(f, 4);
    Cur* cur = new Cur(curves.pnts, -1, -1);
    curves.curs.Move(cur, 2);
    // The curve's start and m1 lie in different pools under unrelated indices, so an index map for
    // one pool cannot join them. What they have in common is host vertex 6.
    cur->AddLineSeg(curves.pnts.AddPoint(V3(1, 0, 0), 6, 4), curves.pnts.AddPoint(V3(1, -1, 0), -1, 4), 4);
    src.pnts.IniRemap();
    curves.pnts.IniRemap();
    SObject<SurfEdge> se(SurfEdge::Make(out, src, SurfEdgI{0, 0, 0, ORDER_FWD}));
    SObject<CurEdge> ce(CurEdge::Make(curves, CurPick<double>(0, 0, -1, GeomPick<double>::kNoT)));
    ASSERT_TRUE(se && ce);
    SObject<BaseSegment<double>> a(se->EdgSeg().Clone()), b(ce->EdgSeg().Clone());
    se->RemapNewSegOldPnt(*a, out.pnts);
    ce->RemapNewSegOldPnt(*b, out.pnts);
    EXPECT_EQ((*a)[a->Count() - 1], (*b)[0]);
    // The points are m0, the shared vertex 6 and the curve's free end.
    EXPECT_EQ(out.pnts.Count(), 3);
}

// A strip of two degree-1 surfaces across the patch boundary: A's edge 0 is the patch side, B shares
// A's opposite edge.
struct Strip : EdgeKinds {
    int a = -1, b = -1;
    int q[6] = {};
    void SetUp() override
    {
        q[0] = Pnt(V3(0, 0, 0));
        q[1] = Pnt(V3(1, 0, 0));
        q[2] = Pnt(V3(0, 1, 0));
        q[3] = Pnt(V3(1, 1, 0));
        q[4] = Pnt(V3(0, 2, 0));
        q[5] = Pnt(V3(1, 2, 0));
        // Rows run along x and columns along y, so A covers y from 0 to 1 and its column 0 is
        // q[0], q[1], the patch side. B starts at q[2], q[3], where A ends.
        a = Bilinear({{q[0], q[2]}, {q[1], q[3]}});
        b = Bilinear({{q[2], q[4]}, {q[3], q[5]}});
        Topology();
    }
    // Returns an owning raw pointer; the tests check it and then move it into their edge
    // container.
    SurfEdge* Side(int surf, int edge)
    {
        SurfPick<double> p(surf, edge, GeomPick<double>::kNoT);
        p.m_ih = 0;
        return SurfEdge::Make(out, src, p);
    }
};

TEST_F(Strip, ADegreeTwoSideSpreadsAlongTheStrip)
{
    Container<BEdge> edges;
    SurfEdge* e = Side(a, 0);
    ASSERT_TRUE(e);
    e->seg.SetObj(Arc(q[0], q[1], V3(0.5, -0.5, 0)));
    // A copy taken before refinement, so the comparison below does not depend on what happens to
    // the edge's own segment.
    const NurbsSegment<double> side(*static_cast<NurbsSegment<double>*>(e->seg.Obj()), false);
    edges.Move(e, 4);
    RefPolSurfI ref;
    // Refining can append edges to the container being walked, so Count() is read again on each
    // pass. A's refinement adds the edge towards B, and visiting that one refines B.
    for (int k = 0; k < edges.Count(); ++k) edges[k]->RefinePolSurf(edges, ref);

    ASSERT_TRUE(ref.IsValid());
    EXPECT_EQ(ref.pols.m_count, 0);
    ASSERT_EQ(ref.surfs.m_count, 2);
    EXPECT_EQ(ref.surfs[0], a);
    EXPECT_EQ(ref.surfs[1], b);
    // The spread stops at B, since its far edge q[4]-q[5] borders no other surface.
    EXPECT_EQ(edges.Count(), 2);
    // surfCopies runs parallel to surfs: entry i is the index in out.surfs of the copy of source
    // surfs[i].
    const NSurf* ca = dynamic_cast<const NSurf*>(out.surfs[ref.surfCopies[0]]);
    const NSurf* cb = dynamic_cast<const NSurf*>(out.surfs[ref.surfCopies[1]]);
    ASSERT_TRUE(ca && cb);
    EXPECT_EQ(ca->surface->knotU.degree, 2);
    // The arc has three control points, so A's two rows must have become three.
    ASSERT_EQ(ca->surface->pntIdx.nRows, side.Count());
    // Point indices are compared, not positions: the copy has to use the side's own target points
    // along the boundary, not duplicates at the same place.
    for (int i = 0; i < side.Count(); ++i) EXPECT_EQ(ca->surface->pntIdx.rows[i][0], side[i]) << i;
    // B's edge 0 runs against A's edge 2; B's knots along it are the copy's.
    const BKnot<double>& ka = ca->surface->knotU;
    const BKnot<double>& kb = cb->surface->knotU;
    ASSERT_EQ(ka.m_count, kb.m_count);
    for (int i = 0; i < ka.m_count; ++i) EXPECT_EQ(ka[i], kb[i]) << i;
    EXPECT_EQ(kb.degree, 2);
}

TEST_F(Strip, ASecondSideRefinesTheSameCopy)
{
    RefPolSurfI ref;
    Container<BEdge> edges;
    // ref and edges outlive the rounds, so the second arc, with a bulge of -0.25 in place of -0.5,
    // meets the copies made for the first.
    for (int round = 0; round < 2; ++round) {
        SurfEdge* e = Side(a, 0);
        ASSERT_TRUE(e);
        e->seg.SetObj(Arc(q[0], q[1], V3(0.5, round ? -0.25 : -0.5, 0)));
        edges.Move(e, 4);
        // Starts at the edge just added, so earlier edges are not refined again, yet still reaches
        // those appended on the way.
        for (int k = edges.Count() - 1; k < edges.Count(); ++k) edges[k]->RefinePolSurf(edges, ref);
    }
    ASSERT_TRUE(ref.IsValid());
    // One copy of each source, however many sides touch it.
    EXPECT_EQ(ref.surfs.m_count, 2);
    EXPECT_EQ(out.surfs.Count(), 2);
}

TEST_F(Strip, ARingOfSurfacesEnds)
{
    // Close the strip into a ring: a third surface joins B's far edge to A's edge 0.
    Bilinear({{q[4], q[0]}, {q[5], q[1]}});
    // SetUp built the topology for two surfaces; without a rebuild the third would not be linked
    // to its neighbours.
    Topology();
    Container<BEdge> edges;
    SurfEdge* e = Side(a, 0);
    ASSERT_TRUE(e);
    e->seg.SetObj(Arc(q[0], q[1], V3(0.5, -0.5, 0)));
    edges.Move(e, 4);
    RefPolSurfI ref;
    // The cap turns endless spreading around the ring into a failed check below instead of a hang.
    for (int k = 0; k < edges.Count() && k < 100; ++k) edges[k]->RefinePolSurf(edges, ref);
    EXPECT_LT(edges.Count(), 100);
    EXPECT_TRUE(ref.IsValid());
    EXPECT_LE(ref.surfs.m_count, 3);
}

TEST_F(EdgeKinds, APolygonEdgeRefinesAFlatCopyOnce)
{
    const int p0 = Pnt(V3(0, 0, 0)), p1 = Pnt(V3(1, 0, 0)), p2 = Pnt(V3(1, 1, 0)), p3 = Pnt(V3(0, 1, 0));
    ASSERT_TRUE(src.AddPol(mesh_test::Ints({p0, p1, p2, p3}), 4));
    src.pols[0]->SetElemSketchMat(7, 3, 2, -1);
    src.pnts.IniRemap();
    RefPolSurfI ref;
    Container<BEdge> edges;
    // Edges 0 and 1 meet at p1, so the second must find both the polygon's copy and the mapped
    // point already there.
    for (int k : {0, 1}) {
        PolEdge* e = PolEdge::Make(out, src, PolPick<double>(0, k, -1, GeomPick<double>::kNoT));
        ASSERT_TRUE(e);
        SObject<BaseSegment<double>> s(e->EdgSeg().Clone());
        e->RemapNewSegOldPnt(*s, out.pnts);
        // ExcludeObj makes s give up the clone, leaving e->seg as its single owner. The remap has
        // to come first, so that refinement sees target indices.
        e->seg.SetObj(s.ExcludeObj());
        edges.Move(e, 4);
        edges[edges.Count() - 1]->RefinePolSurf(edges, ref);
    }
    ASSERT_TRUE(ref.IsValid());
    ASSERT_EQ(ref.pols.m_count, 1);
    EXPECT_EQ(ref.surfs.m_count, 0);
    // The source is recorded under ref.pols, but its copy is a surface in out.surfs, carrying over
    // the 7, 3 and 2 set on the polygon.
    ASSERT_EQ(out.surfs.Count(), 1);
    EXPECT_EQ(out.surfs[0]->elem, 7);
    EXPECT_EQ(out.surfs[0]->sketch, 3);
    EXPECT_EQ(out.surfs[0]->mat, 2);
    // The two sides bring in p0, p1 and p2; the fourth point is the remaining corner p3, and none
    // is duplicated.
    EXPECT_EQ(out.pnts.Count(), 4);
    EXPECT_EQ(out.surfs[0]->EdgCount(0), 4);
}

}  // namespace
