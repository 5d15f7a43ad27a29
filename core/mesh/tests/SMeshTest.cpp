// The edge-surface mesh built from edge picks: faces taken in, corners, edges and the rings of
// corners around the mesh vertices.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "core/cell/values/EnumCells.h"
#include "core/curves/CGroups.h"
#include "core/mesh/OPol.h"
#include "core/mesh/tests/SMeshFixtures.h"

namespace {

using smesh_test::CornerAt;
using smesh_test::Cube;
using smesh_test::EdgeAt;
using smesh_test::EdgePick;
using smesh_test::FlatMesh;
using smesh_test::RoundPicked;
using V3 = Vec3<double>;

int SelectedCount(const SMesh& m)
{
    int n = 0;
    for (int i = 0; i < m.sedgs.Count(); ++i) n += m.sedgs[i]->isSelected ? 1 : 0;
    return n;
}

TEST(SMeshBuild, CubeEdgeTakesInEveryFaceAndLinksEachEdgeOnce)
{
    Cube c;
    Container<HndParam> params;
    params.Move(c.Pick(Cube::kTop, 4, 5, 0.25), 4);
    SMesh m(c.polys);
    DynamicArray<int> used;
    m.AllocFromEdges(used, params);

    // The two faces on the edge and their neighbours: the whole cube, in ascending order.
    EXPECT_EQ(mesh_test::Vec(used), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    ASSERT_EQ(m.spols.Count(), 6);
    ASSERT_EQ(m.sedgs.Count(), 12);
    EXPECT_EQ(params[0], nullptr) << "the parameter moved into the edge";
    const SEdg& sel = *m.sedgs[0];
    EXPECT_TRUE(sel.isSelected);
    ASSERT_TRUE(sel.param);
    EXPECT_EQ(sel.param->value, 0.25);
    EXPECT_EQ(SelectedCount(m), 1);

    for (int i = 0; i < m.sedgs.Count(); ++i) {
        const SEdg& e = *m.sedgs[i];
        ASSERT_TRUE(e.startPnt && e.endPnt) << "edge " << i;
        EXPECT_EQ(e.startPnt->edg.Obj(), &e);
        EXPECT_EQ(e.endPnt->edg.Obj(), &e);
        EXPECT_EQ(e.startPnt->edgEnd, END_START);
        EXPECT_EQ(e.endPnt->edgEnd, END_END);
        EXPECT_EQ(e.startPnt->pol.Obj(), e.fwdPol.Obj());
        EXPECT_EQ(e.endPnt->pol.Obj(), e.revPol.Obj());
        EXPECT_NE(e.fwdPol.Obj(), e.revPol.Obj());
        // Each corner sits where its side of the edge starts.
        const BaseSegment<double>& g = *e.segment;
        EXPECT_EQ(e.startPnt->PntI(), g[0]);
        EXPECT_EQ(e.endPnt->PntI(), g[g.Count() - 1]);
        EXPECT_TRUE(e.IsSPnt(END_START) && e.IsSPnt(END_END));
        EXPECT_FALSE(e.IsSPnt(static_cast<e_End>(2)));
        EXPECT_EQ(e.SPntC(g[g.Count() - 1]), e.endPnt.Obj());
        EXPECT_EQ(e.SPntC(g[0]), e.startPnt.Obj());
        EXPECT_EQ(e.SPntP(e.endPnt.Obj()), e.endPnt.Obj());
    }
    // Every corner got its edge; each corner's segment carries its position as tag.
    for (int f = 0; f < m.spols.Count(); ++f) {
        const SPol& p = *m.spols[f];
        ASSERT_EQ(p.loopPnts.Count(), 1);
        ASSERT_EQ(p.loopPnts[0]->Count(), 4);
        for (int j = 0; j < 4; ++j) {
            const SPnt& cp = *(*p.loopPnts[0])[j];
            EXPECT_TRUE(cp.edg);
            EXPECT_EQ(cp.pntI.ih, 0);
            EXPECT_EQ(cp.pntI.pnt, j);
            EXPECT_EQ((*p.loopSegs[0])[j]->id, j);
            EXPECT_NEAR(cp.acwAngle, M_PI / 2, 1e-12) << "square corner";
        }
    }
}

TEST(SMeshBuild, PicksThatAreNotNewEdgesStayWithTheCaller)
{
    Cube c;
    Container<HndParam> params;
    params.Move(c.Pick(Cube::kTop, 4, 5, 1.0), 4);
    params.Move(c.Pick(Cube::kFront, 5, 4, 2.0), 4);           // the same edge, reversed
    params.Move(new HndParam(new CurPick<double>(), 3.0), 4);  // no edge kind
    SurfPick<double>* noEdge = new SurfPick<double>(Cube::kTop, -1, 0.5);
    params.Move(new HndParam(noEdge, 4.0), 4);
    params.Move(new HndParam(), 5.0);  // no pick at all
    params.Move(c.Pick(Cube::kRight, 1, 2, 6.0), 4);

    SMesh m(c.polys);
    DynamicArray<int> used;
    m.AllocFromEdges(used, params);
    EXPECT_EQ(SelectedCount(m), 2);
    EXPECT_EQ(m.sedgs.Count(), 12);
    EXPECT_EQ(params[0], nullptr);
    ASSERT_NE(params[1], nullptr);
    EXPECT_EQ(params[1]->value, 2.0);
    EXPECT_NE(params[2], nullptr);
    EXPECT_NE(params[3], nullptr);
    EXPECT_NE(params[4], nullptr);
    EXPECT_EQ(params[5], nullptr);
    // Selected edges first, in pick order.
    EXPECT_EQ(m.sedgs[0]->Value(), 1.0);
    EXPECT_EQ(m.sedgs[1]->Value(), 6.0);
    EXPECT_EQ(m.sedgs[2]->Value(), 0.0);
}

TEST(SMeshBuild, SurroundedVertexClosesItsRing)
{
    Cube c;
    Container<HndParam> params;
    params.Move(c.Pick(Cube::kTop, 4, 5, 1.0), 4);
    SMesh m(c.polys);
    DynamicArray<int> used;
    m.AllocFromEdges(used, params);

    // Vertex 5 has one corner on each of top, front and right.
    SPnt* top = CornerAt(m, c.polys.surfs[Cube::kTop], 5);
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->IsSPntInner());
    std::set<const SPol*> faces;
    const SPnt* r = top;
    for (int k = 0; k < 3; ++k) {
        faces.insert(r->pol.Obj());
        EXPECT_EQ(r->PntI(), 5);
        ASSERT_TRUE(r->nextAcw);
        EXPECT_EQ(r->nextAcw->prevAcw.Obj(), r);
        r = r->nextAcw.Obj();
    }
    EXPECT_EQ(r, top) << "three corners close the ring";
    EXPECT_EQ(faces.size(), 3u);

    DynamicArray<SEdg*> edges;
    top->ExportInnerEdgsAcw(edges);
    ASSERT_EQ(edges.m_count, 3);
    EXPECT_EQ(edges[0], top->edg.Obj()) << "starts with the corner's own edge";
    EXPECT_EQ(std::set<SEdg*>(edges.m_array, edges.m_array + 3),
              (std::set<SEdg*>{EdgeAt(m, 5, 6), EdgeAt(m, 5, 4), EdgeAt(m, 5, 1)}));
    // Ring order: each edge is the next corner's.
    EXPECT_EQ(edges[1], top->nextAcw->edg.Obj());
    EXPECT_EQ(edges[2], top->nextAcw->nextAcw->edg.Obj());
    // The ring turns the way the faces' corner loops do: from the top face to the right face, then
    // the front face.
    EXPECT_EQ(top->nextAcw->pol->surf, c.polys.surfs[Cube::kRight]);
    EXPECT_EQ(top->prevAcw->pol->surf, c.polys.surfs[Cube::kFront]);
}

// The face of the corner after the one of surface s at mesh point v, around v; -1 without.
int NextFaceAt(const SMesh& m, const Polys& polys, int s, int v)
{
    const SPnt* c = CornerAt(m, polys.surfs[s], v);
    if (!c || !c->nextAcw || !c->nextAcw->pol) return -1;
    for (int k = 0; k < polys.surfs.Count(); ++k)
        if (polys.surfs[k] == c->nextAcw->pol->surf) return k;
    return -1;
}

// A flat face takes its corners against its loop, a NURBS patch in its sides' order; with every
// surface facing outside by its own normal they meet on each shared edge from both sides, one each
// way, and the rings at the vertices turn as on the all-flat cube.
TEST(SMeshBuild, FlatFacesAndAnOutwardPatchLinkEveryEdgeFromBothSides)
{
    Cube flat;
    for (int nurbs : {Cube::kTop, Cube::kFront, Cube::kLeft, Cube::kBottom}) {
        SCOPED_TRACE(nurbs);
        Cube c(nurbs);
        ASSERT_TRUE(c.polys.surfs[nurbs]->IsNSurf());
        V3 n, centre;
        ASSERT_TRUE(c.polys.surfs[nurbs]->CalcNorm(n));
        c.polys.surfs[nurbs]->CalcCenter(centre);
        EXPECT_GT(n.Dot(centre - V3(0.5, 0.5, 0.5)), 0.0) << "the patch faces outside";
        Container<HndParam> params;
        params.Move(EdgePick(nurbs, 0, 0.25), 4);
        SMesh m(c.polys);
        DynamicArray<int> used;
        m.AllocFromEdges(used, params);
        ASSERT_EQ(m.spols.Count(), 6);
        ASSERT_EQ(m.sedgs.Count(), 12);
        int onPatch = 0;
        for (int i = 0; i < m.sedgs.Count(); ++i) {
            const SEdg& e = *m.sedgs[i];
            ASSERT_TRUE(e.startPnt && e.endPnt) << "edge " << i;
            EXPECT_NE(e.fwdPol.Obj(), e.revPol.Obj());
            const BaseSegment<double>& g = *e.segment;
            EXPECT_TRUE(e.startPnt->Seg()->IsEqualFwd(g));
            EXPECT_TRUE(e.endPnt->Seg()->IsEqualRev(g));
            const bool fwd = e.fwdPol->surf->IsNSurf(), rev = e.revPol->surf->IsNSurf();
            EXPECT_FALSE(fwd && rev);
            onPatch += fwd || rev ? 1 : 0;
        }
        EXPECT_EQ(onPatch, 4);
        for (int f = 0; f < m.spols.Count(); ++f) {
            const SPol& p = *m.spols[f];
            const std::vector<int> order =
                p.surf->IsNSurf() ? std::vector<int>{0, 1, 2, 3} : std::vector<int>{3, 2, 1, 0};
            EXPECT_EQ(mesh_test::Vec(*p.loopPntPos[0]), order);
            for (int j = 0; j < 4; ++j) EXPECT_NEAR((*p.loopPnts[0])[j]->acwAngle, M_PI / 2, 1e-12);
        }
        SMesh mf(flat.polys);
        Container<HndParam> flatParams;
        flatParams.Move(flat.Pick(Cube::kTop, 4, 5, 0.25), 4);
        DynamicArray<int> flatUsed;
        mf.AllocFromEdges(flatUsed, flatParams);
        for (int v = 0; v < 8; ++v)
            for (int s = 0; s < 6; ++s) {
                if (!CornerAt(m, c.polys.surfs[s], v)) continue;
                SCOPED_TRACE(testing::Message() << "vertex " << v << " face " << s);
                SPnt* at = CornerAt(m, c.polys.surfs[s], v);
                EXPECT_TRUE(at->IsSPntInner());
                DynamicArray<SEdg*> ring;
                at->ExportInnerEdgsAcw(ring);
                EXPECT_EQ(std::set<SEdg*>(ring.m_array, ring.m_array + ring.m_count).size(), 3u);
                EXPECT_EQ(NextFaceAt(m, c.polys, s, v), NextFaceAt(mf, flat.polys, s, v));
            }
    }
}

// A row of unit squares 0 | 1 | 2 | 3 along x.
struct Row : FlatMesh {
    Row()
    {
        for (int i = 0; i <= 4; ++i) {
            Point(V3(i, 0, 0));
            Point(V3(i, 1, 0));
        }
        for (int i = 0; i < 4; ++i) Face({2 * i, 2 * i + 2, 2 * i + 3, 2 * i + 1});
        Topo();
    }
};

TEST(SMeshBuild, FlatNeighboursAreTakenInButTheSpreadStopsThere)
{
    Row w;
    Container<HndParam> params;
    params.Move(w.Pick(0, 2, 3, 0.1), 4);  // between squares 0 and 1
    SMesh m(w.polys);
    DynamicArray<int> used;
    m.AllocFromEdges(used, params);
    EXPECT_EQ(mesh_test::Vec(used), (std::vector<int>{0, 1, 2}));

    // The edge to the square outside has one corner; the ring at its ends stays open.
    SEdg* out = EdgeAt(m, 6, 7);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(static_cast<int>(static_cast<bool>(out->startPnt)) + static_cast<int>(static_cast<bool>(out->endPnt)), 1);
    SPnt* at6 = CornerAt(m, w.polys.surfs[2], 6);
    SPnt* at7 = CornerAt(m, w.polys.surfs[2], 7);
    ASSERT_TRUE(at6 && at7);
    EXPECT_FALSE(at6->IsSPntInner());
    EXPECT_FALSE(at7->IsSPntInner());
    DynamicArray<SEdg*> none;
    at6->ExportInnerEdgsAcw(none);
    EXPECT_EQ(none.m_count, 0);
    // Open boundary edges of the sheet have one corner each too; inner edges two.
    EXPECT_TRUE(EdgeAt(m, 2, 3)->startPnt && EdgeAt(m, 2, 3)->endPnt);
    EXPECT_TRUE(EdgeAt(m, 4, 5)->startPnt && EdgeAt(m, 4, 5)->endPnt);
    EXPECT_EQ(m.sedgs.Count(), 10);
    // A vertex of the open boundary between two faces: a chain of two corners.
    SPnt* a = CornerAt(m, w.polys.surfs[0], 2);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->IsSPntInner());
    const int linked = (a->nextAcw ? 1 : 0) + (a->prevAcw ? 1 : 0);
    EXPECT_EQ(linked, 1);
}

TEST(SMeshBuild, RowOfNurbsPatchesIsTakenInAsFarAsItGoes)
{
    // Four unit patches along x sharing their rows, then a flat square beyond them and one more
    // beyond that.
    FlatMesh w;
    for (int i = 0; i <= 6; ++i) {
        w.Point(V3(i, 0, 0));
        w.Point(V3(i, 1, 0));
    }
    for (int i = 0; i < 4; ++i) w.OutwardPatch(2 * i, 2 * i + 2, 2 * i + 3, 2 * i + 1);
    w.Face({8, 10, 11, 9});
    w.Face({10, 12, 13, 11});
    w.Topo();
    Container<HndParam> params;
    const int e = w.EdgeOf(0, 2, 3) != -1 ? w.EdgeOf(0, 2, 3) : w.EdgeOf(0, 3, 2);
    ASSERT_NE(e, -1);
    params.Move(EdgePick(0, e, 0.1), 4);
    SMesh m(w.polys);
    DynamicArray<int> used;
    m.AllocFromEdges(used, params);
    // Through every patch to the first flat face, which stops the spread.
    EXPECT_EQ(mesh_test::Vec(used), (std::vector<int>{0, 1, 2, 3, 4}));
    for (int f = 0; f < m.spols.Count(); ++f) {
        const SPol& p = *m.spols[f];
        if (!p.surf->IsNSurf()) continue;
        // A patch keeps its loop order: corner k starts side k.
        EXPECT_EQ(mesh_test::Vec(*p.loopPntPos[0]), (std::vector<int>{0, 1, 2, 3}));
    }
    // Patches facing up like the flat squares: their shared edges, and the one between the last
    // patch and the first flat square, link both sides.
    for (int x : {2, 4, 6, 8}) {
        SEdg* shared = EdgeAt(m, x, x + 1);
        ASSERT_NE(shared, nullptr) << x;
        EXPECT_TRUE(shared->startPnt && shared->endPnt) << x;
    }
}

// An outer loop keeps the surface's order only when it reads anticlockwise in the face's own
// projection frame. A square anticlockwise about its normal reads clockwise there, and a loop
// without orientation is reversed too.
TEST(SMeshBuild, CornerOrderFollowsTheLoopOrientation)
{
    struct Case {
        std::vector<V3> pts;
        e_Orient orient;
        std::vector<int> pos;  // corner position per surface edge
    };
    const Case cases[] = {
        {{V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}, ORIENT_CW, {3, 2, 1, 0}},
        // Collinear corners: no orientation.
        {{V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(3, 0, 0)}, ORIENT_NONE, {3, 2, 1, 0}},
    };
    for (const Case& k : cases) {
        FlatMesh f;
        for (const V3& q : k.pts) f.Point(q);
        const int s = f.Face({0, 1, 2, 3});
        f.Topo();
        ASSERT_EQ(f.polys.surfs[s]->CalcOrient(0), k.orient);
        Container<HndParam> params;
        params.Move(f.Pick(s, 0, 1, 0.1), 4);
        SMesh m(f.polys);
        DynamicArray<int> used;
        m.AllocFromEdges(used, params);
        ASSERT_EQ(m.spols.Count(), 1);
        const SPol& p = *m.spols[0];
        EXPECT_EQ(mesh_test::Vec(*p.loopPntPos[0]), k.pos);
        // Corner 0 starts the last surface edge, reversed, and carries its position.
        const BaseSegment<double>& g = *(*p.loopSegs[0])[0];
        EXPECT_EQ(g[0], 0);
        EXPECT_EQ(g[g.Count() - 1], 3);
        EXPECT_EQ(g.id, 0);
        EXPECT_EQ((*p.loopPnts[0])[0]->PntI(), 0);
    }
}

// The boxes of the output surfaces, as (min, max) corner pairs, rounded to 1 / scale.
std::multiset<std::vector<double>> Boxes(Polys& out, double scale = 1e9)
{
    std::multiset<std::vector<double>> b;
    for (int i = 0; i < out.surfs.Count(); ++i) {
        if (!out.surfs[i]) continue;
        const BBox<double, false>& x = out.surfs[i]->BoxDEFER();
        std::vector<double> v{x.min.x, x.min.y, x.min.z, x.max.x, x.max.y, x.max.z};
        for (double& d : v) d = std::round(d * scale) / scale;
        b.insert(v);
    }
    return b;
}

TEST(SMeshOffset, OneEdgeInSingleModeGivesTheTrimmedFaceAndAStrip)
{
    Cube c;
    Container<HndParam> params;
    params.Move(c.Pick(Cube::kTop, 4, 5, 0.25), 4);
    SMesh m(c.polys);
    DynamicArray<int> used;
    m.AllocFromEdges(used, params);
    FakeElements host;
    Polys out(host);
    m.Offset(out, OFFSET_SIGNED, 0.0, 1e-6);

    // The edge's first face (the front) moves: its trimmed face and the strip of width 0.25; the
    // other five faces stay whole on shared points, with the two new corners on their edges.
    const std::multiset<std::vector<double>> expected{
        {0, 0, 0, 1, 0, 0.75}, {0, 0, 0.75, 1, 0, 1}, {0, 0, 0, 1, 1, 0}, {0, 0, 1, 1, 1, 1},
        {0, 1, 0, 1, 1, 1},    {0, 0, 0, 0, 1, 1},    {1, 0, 0, 1, 1, 1},
    };
    EXPECT_EQ(Boxes(out), expected);
    EXPECT_EQ(out.pnts.Count(), 10);
    EXPECT_GE(out.pnts.FindPntPos(V3(0, 0, 0.75), 1e-9), 0);
    EXPECT_GE(out.pnts.FindPntPos(V3(1, 0, 0.75), 1e-9), 0);
    // Every edge of the structure got its shared-edge record.
    for (int i = 0; i < m.sedgs.Count(); ++i) EXPECT_TRUE(m.sedgs[i]->shaEdg) << "edge " << i;
}

TEST(SMeshOffset, EdgeToAnOutsideFaceGetsASharedEdgeRecord)
{
    Row w;
    Container<HndParam> params;
    params.Move(w.Pick(0, 2, 3, 0.1), 4);
    SMesh m(w.polys);
    DynamicArray<int> used;
    m.AllocFromEdges(used, params);
    FakeElements host;
    Polys out(host);
    m.Offset(out, OFFSET_BOTH, 0.0, 1e-6);
    SEdg* e = EdgeAt(m, 6, 7);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->shaEdg);
    // Both sides of the edge move in double mode: two trimmed faces, two strips, the third face.
    EXPECT_EQ(out.surfs.Count(), 5);
}

TEST(SMeshRound, FlatFacesAreTrimmedAndTheirStripsDropped)
{
    Cube c;
    Container<HndParam> params;
    params.Move(c.Pick(Cube::kTop, 4, 5, 0.25), 4);
    SMesh m(c.polys);
    DynamicArray<int> used;
    m.AllocFromEdges(used, params);
    FakeElements host;
    Polys out(host);
    Container<NurbsSegment<double>> segs;
    segs.Move(new NurbsSegment<double>(), 1);
    m.Round(out, ec_RoundMode(1), segs, 1e-6);
    EXPECT_EQ(segs.Count(), 0);
    // A chamfer of 0.25 at 90 degrees cuts both faces back by 0.25 / (2 sin(pi/4)).
    const double d = 0.125 / std::sin(M_PI / 4);
    const double k = std::round((1 - d) * 1e9) / 1e9;
    const std::multiset<std::vector<double>> expected{
        {0, 0, 0, 1, 0, k}, {0, 0, 0, 1, 1, 0}, {0, std::round(d * 1e9) / 1e9, 1, 1, 1, 1}, {0, 1, 0, 1, 1, 1},
        {0, 0, 0, 0, 1, 1}, {1, 0, 0, 1, 1, 1}, {0, 0, k, 1, std::round(d * 1e9) / 1e9, 1},
    };
    EXPECT_EQ(Boxes(out), expected);
}

// The top face an outward-facing patch: rounding its edge with the front face cuts the patch into
// pieces, drops the one along the edge and fills the strip with the fillet patch (or the chamfer
// face), which faces outside too and meets both faces on shared points.
TEST(SMeshRound, PatchBesideARoundedEdgeIsCutAndMeetsTheRounding)
{
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        Cube c(Cube::kTop);
        Container<HndParam> params;
        params.Move(c.Pick(Cube::kFront, 5, 4, 0.25), 4);
        SMesh m(c.polys);
        FakeElements host;
        Polys out(host);
        RoundPicked(m, out, params, mode);
        // The chamfer across the patch comes from an iso search to the tolerance: compared to 1e-6.
        const double d = mode == 0 ? 0.25 : 0.125 / std::sin(M_PI / 4);
        const double k = std::round(d * 1e6) / 1e6, l = std::round((1 - d) * 1e6) / 1e6;
        const std::multiset<std::vector<double>> expected{
            {0, k, 1, 1, 1, 1}, {0, 0, 0, 1, 0, l}, {0, 0, l, 1, k, 1}, {0, 0, 0, 1, 1, 0},
            {0, 1, 0, 1, 1, 1}, {0, 0, 0, 0, 1, 1}, {1, 0, 0, 1, 1, 1},
        };
        EXPECT_EQ(Boxes(out, 1e6), expected);
        int patches = 0;
        for (int i = 0; i < out.surfs.Count(); ++i) {
            const Surf& sf = *out.surfs[i];
            patches += sf.IsNSurf() ? 1 : 0;
            V3 n, centre;
            ASSERT_TRUE(sf.CalcNorm(n));
            sf.CalcCenter(centre);
            EXPECT_GT(n.Dot(centre - V3(0.5, 0.5, 0.5)), 0.0) << "surface " << i << " faces outside";
        }
        EXPECT_EQ(patches, mode == 0 ? 2 : 1);
        // The rounding's long sides end on the trimmed faces' corners.
        for (const V3& p : {V3(0, d, 1), V3(1, d, 1), V3(0, 0, 1 - d), V3(1, 0, 1 - d)})
            EXPECT_GE(out.pnts.FindPntPos(p, 1e-6), 0);
        // The cube's eight corners, the four new ones, and a fillet's four inner control points.
        EXPECT_EQ(out.pnts.Count(), mode == 0 ? 16 : 12);
    }
}

// What rounding writes is a mesh of its own kind: the trimmed faces and the fillet patch, which
// faces outside, taken in again link every shared edge from both sides.
TEST(SMeshRound, RoundedCubeTakenInAgainLinksEveryEdgeFromBothSides)
{
    Cube c;
    Container<HndParam> params;
    params.Move(c.Pick(Cube::kFront, 5, 4, 0.25), 4);
    SMesh m(c.polys);
    FakeElements host;
    Polys out(host);
    RoundPicked(m, out, params, 0);
    int fillet = -1;
    for (int i = 0; i < out.surfs.Count(); ++i)
        if (out.surfs[i]->IsNSurf()) fillet = i;
    ASSERT_GE(fillet, 0);
    out.surfTopo.surfs = &out.surfs;
    out.surfTopo.pnts = &out.pnts;
    out.surfTopo.Reset();
    out.surfTopo.AllocPntSurfI();
    out.surfTopo.AllocEdges();
    Container<HndParam> again;
    again.Move(EdgePick(fillet, 0, 0.1), 4);
    SMesh m2(out);
    DynamicArray<int> used2;
    m2.AllocFromEdges(used2, again);
    // The spread stops at the flat faces: one face stays outside, and only its four edges have one
    // corner each.
    ASSERT_EQ(used2.m_count, out.surfs.Count() - 1);
    int outside = 0;
    while (outside < used2.m_count && used2[outside] == outside) ++outside;
    const Surf& far = *out.surfs[outside];
    int onPatch = 0, open = 0;
    for (int i = 0; i < m2.sedgs.Count(); ++i) {
        const SEdg& e = *m2.sedgs[i];
        if (!e.startPnt || !e.endPnt) {
            ++open;
            bool onFar = false;
            for (int k = 0; k < far.EdgCount(0); ++k) onFar = onFar || (far[0][k] && e.IsEdgPnt(*far[0][k]));
            EXPECT_TRUE(onFar) << "edge " << i;
            continue;
        }
        onPatch += e.fwdPol->surf->IsNSurf() || e.revPol->surf->IsNSurf() ? 1 : 0;
    }
    EXPECT_EQ(open, 4);
    EXPECT_EQ(onPatch, 4);
}

// An L-shaped prism whose top and bottom loops start at the reflex corner (points 3 and 9): its
// faces all face outside, so each edge is shared by two faces running it opposite ways.
TEST(SMeshBuild, PrismWhoseCapsStartAtTheReflexCornerLinksEveryEdgeFromBothSides)
{
    FlatMesh f;
    const double xy[6][2] = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    for (int z = 0; z < 2; ++z)
        for (const auto& q : xy) f.Point(V3(q[0], q[1], z));
    const int top = f.Face({9, 10, 11, 6, 7, 8});
    f.Face({3, 2, 1, 0, 5, 4});
    for (int i = 0; i < 6; ++i) f.Face({i, (i + 1) % 6, (i + 1) % 6 + 6, i + 6});
    f.Topo();
    Container<HndParam> params;
    for (int i = 0; i < 6; ++i) params.Move(f.Pick(top, i + 6, (i + 1) % 6 + 6, 0.1), 8);
    SMesh m(f.polys);
    DynamicArray<int> used;
    m.AllocFromEdges(used, params);
    ASSERT_EQ(m.spols.Count(), 8);
    ASSERT_EQ(m.sedgs.Count(), 18);
    for (int i = 0; i < m.sedgs.Count(); ++i) {
        const SEdg& e = *m.sedgs[i];
        ASSERT_TRUE(e.startPnt && e.endPnt) << "edge " << i;
        EXPECT_NE(e.fwdPol.Obj(), e.revPol.Obj()) << "edge " << i;
        const BaseSegment<double>& g = *e.segment;
        EXPECT_TRUE(e.startPnt->Seg()->IsEqualFwd(g)) << "edge " << i;
        EXPECT_TRUE(e.endPnt->Seg()->IsEqualRev(g)) << "edge " << i;
    }
}

}  // namespace
