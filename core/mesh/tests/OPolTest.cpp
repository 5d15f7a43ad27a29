// Offset polygons of flat faces and the shared-edge records: the cut rules, the chunks on output
// points, the rebuilt faces and strips sharing their boundary points with the neighbours, the ring of
// a fully moved loop, the corner stitch and the carrying of cuts across NURBS patches.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "core/curves/LineSegment.h"
#include "core/curves/SurfPick.h"
#include "core/curves/tests/FakeElements.h"
#include "core/mesh/ONurb.h"
#include "core/mesh/OPol.h"
#include "core/mesh/Polys.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/surfaces/NSurf.h"
#include "core/mesh/tests/MeshTestUtil.h"
#include "core/mesh/tests/OPolFixture.h"

namespace {

using mesh_test::Slot;
using offset_test::OffsetMesh;
using V3 = Vec3<double>;

TEST(OPolShape, OperationsInSlotOrder)
{
    // Two destructor slots first, then the four stages.
    EXPECT_EQ(Slot(&OPol::CutSharedEdges), 2);
    EXPECT_EQ(Slot(&OPol::Divide), 3);
    EXPECT_EQ(Slot(&OPol::RoundCorner), 4);
    EXPECT_EQ(Slot(&OPol::DrawExclude), 5);
    EXPECT_EQ(Slot(&OPolSrcObj::Clone), 2);
    EXPECT_EQ(Slot(&OPolSrcObj::IsEqual), 3);
}

// Squares A = 0 1 2 3 and B = 1 4 5 2, sharing the edge 1-2.
struct OPolSquarePair : OffsetMesh {
    int a = -1, b = -1;
    void SetUp() override
    {
        for (const V3& q : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(2, 0, 0), V3(2, 1, 0)}) Pnt(q);
        a = Flat({0, 1, 2, 3}, 7, 3, 5);
        b = Flat({1, 4, 5, 2}, 8, 4, 6);
    }
};

TEST_F(OPolSquarePair, CutRulesOnASharedEdge)
{
    Build({{a, 1, 0.0}});
    CreateAll(1e-3);
    SPnt* ca = Corner(a, 1, 2);
    SPnt* cb = Corner(b, 1, 2);
    ASSERT_TRUE(ca && cb);
    ShaEdg* se = ca->edg->shaEdg.Obj();
    ASSERT_NE(se, nullptr);
    EXPECT_EQ(se, cb->edg->shaEdg.Obj());
    // The record runs like the edge's start corner; the other corner runs against it.
    SPnt* up = se->edg->startPnt.Obj();
    SPnt* down = se->edg->endPnt.Obj();
    ASSERT_TRUE((up == ca && down == cb) || (up == cb && down == ca));
    const int s0 = (*se->segment)[0], s1 = Last(*se->segment);
    EXPECT_EQ(s0, up->PntI());
    EXPECT_EQ(se->CheckOrder(up), 0);
    EXPECT_EQ(se->CheckOrder(down), 1);
    EXPECT_EQ(se->CheckOrder(Corner(a, 0, 1)), -1);
    EXPECT_EQ(se->CheckOrder(s0, s1), 0);
    EXPECT_EQ(se->CheckOrder(s1, s0), 1);
    EXPECT_EQ(se->CheckOrder(0, 3), -1);

    const OPolSrcObj sa(Corner(a, 0, 1)), sb(Corner(b, 4, 5));
    struct Row {
        SPnt* corner;
        double t;
        const OPolSrcObj* src;
        bool made;
        int cuts;     // afterwards
        int sources;  // of the first cut afterwards
    };
    const std::vector<Row> rows = {
        {up, 0.0005, &sa, false, 0, 0},    // within tol of the edge's start
        {up, 0.9995, &sa, false, 0, 0},    // within tol of its end
        {down, 0.0005, &sb, false, 0, 0},  // the end, seen from the other corner
        {up, 0.5, &sa, true, 1, 1},
        {down, 0.5004, &sb, true, 1, 2},  // within tol of the first: one cut, two sources
        {down, 0.5, &sb, false, 1, 2},    // the same source again
        {down, 0.25, &sb, true, 2, 2},    // mirrored: position 0.75
    };
    for (size_t r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE(r);
        SSlave<UniCut<double>> h = se->AddUniCutT(rows[r].t, *rows[r].src, rows[r].corner, 1e-3);
        EXPECT_EQ(bool(h), rows[r].made);
        ASSERT_EQ(se->cuts.Count(), rows[r].cuts);
        if (rows[r].cuts > 0) {
            EXPECT_EQ(se->cuts[0]->sources.Count(), rows[r].sources);
        }
    }
    EXPECT_DOUBLE_EQ(se->cuts[0]->value, 0.5);
    EXPECT_DOUBLE_EQ(se->cuts[1]->value, 0.75);
    EXPECT_EQ(se->FindOrientedCutI(sb, s0, s1), 0);
    EXPECT_EQ(se->FindOrientedCutI(sb, s1, s0), 1);
    EXPECT_EQ(se->FindOrientedCutI(OPolSrcObj(up), s0, s1), -1);

    // Split: ascending positions, chunk joints shared, ends on the output copies of the edge's ends.
    src.pnts.IniRemap();
    se->SplitToChunkAndRemapPnts(out.pnts, src.pnts, 1e-3);
    ASSERT_EQ(se->chunks.Count(), 3);
    const int p1 = src.pnts.remap[s0], p2 = src.pnts.remap[s1];
    EXPECT_EQ((*se->chunks[0])[0], p1);
    EXPECT_EQ(Last(*se->chunks[2]), p2);
    for (int k = 1; k < 3; ++k) EXPECT_EQ((*se->chunks[k])[0], Last(*se->chunks[k - 1]));
    for (int k = 0; k < 2; ++k) {
        V3 at;
        se->segment->CalcPnt(at, k == 0 ? 0.5 : 0.75);
        ExpectAt(Last(*se->chunks[k]), at);
    }
    Container<BaseSegment<double>> all;
    se->ExportAllBaseChunks(all, down);
    ASSERT_EQ(all.Count(), 3);
    EXPECT_EQ((*all[0])[0], p2);
    EXPECT_EQ(Last(*all[2]), p1);
    // The cut seen from the other corner: position mirrored onto its segment.
    UniCut<double>* u = se->ExportUniCutOrient(1, down);
    ASSERT_NE(u, nullptr);
    EXPECT_DOUBLE_EQ(u->value, 0.25);
    EXPECT_EQ(u->sources.Count(), 1);
    delete u;
    EXPECT_EQ(se->ExportUniCutOrient(2, down), nullptr);

    // An edge without cuts is one chunk equal to its segment.
    ShaEdg* open = Corner(a, 0, 1)->edg->shaEdg.Obj();
    ASSERT_NE(open, nullptr);
    open->SplitToChunkAndRemapPnts(out.pnts, src.pnts, 1e-3);
    ASSERT_EQ(open->chunks.Count(), 1);
    EXPECT_EQ((*open->chunks[0])[0], src.pnts.remap[(*open->segment)[0]]);
    EXPECT_EQ(Last(*open->chunks[0]), src.pnts.remap[Last(*open->segment)]);
    EXPECT_EQ(std::set<int>({(*open->chunks[0])[0], Last(*open->chunks[0])}),
              std::set<int>({src.pnts.remap[0], src.pnts.remap[1]}));
}

TEST_F(OPolSquarePair, OffsetEdgeSplitsTheNeighbourAtTheSamePoint)
{
    Build({{a, 0, 0.25}});
    SetFlat(Corner(a, 0, 1), 0.25);
    RunStages(1e-6, false);
    ExpectFinite();
    // A's trimmed face, A's strip and B (five corners now).
    ASSERT_EQ(out.surfs.Count(), 3);
    std::vector<std::vector<int>> loops;
    for (int s = 0; s < 3; ++s) {
        const FSurf* f = dynamic_cast<const FSurf*>(out.surfs[s]);
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->loops.Count(), 1);
        loops.push_back(LoopPnts(*f, 0));
    }
    EXPECT_NEAR(Area(loops[0]), 0.75, 1e-12);
    EXPECT_NEAR(Area(loops[1]), 0.25, 1e-12);
    EXPECT_NEAR(Area(loops[2]), 1.0, 1e-12);
    EXPECT_EQ(loops[2].size(), 5u);
    const int cut = Find(V3(1, 0.25, 0));
    ASSERT_GE(cut, 0);
    for (const std::vector<int>& l : loops) EXPECT_EQ(std::count(l.begin(), l.end(), cut), 1);
    EXPECT_EQ(std::count(loops[1].begin(), loops[1].end(), src.pnts.remap[1]), 1);
    EXPECT_EQ(std::count(loops[2].begin(), loops[2].end(), src.pnts.remap[1]), 1);
    EXPECT_EQ(std::count(loops[0].begin(), loops[0].end(), src.pnts.remap[2]), 1);
    EXPECT_EQ(std::count(loops[2].begin(), loops[2].end(), src.pnts.remap[2]), 1);
    ExpectUniquePoints();
    // Every output face keeps its source's element and sketch colour, material -1.
    const std::vector<std::tuple<int, int, int>> attrs = {{7, 3, -1}, {7, 3, -1}, {8, 4, -1}};
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(std::make_tuple(out.surfs[s]->elem, out.surfs[s]->sketch, out.surfs[s]->mat), attrs[size_t(s)]);
}

TEST_F(OPolSquarePair, TrimmedFaceLookupAndCornerStitch)
{
    Build({{a, 0, 0.25}});
    SetFlat(Corner(a, 0, 1), 0.25);
    RunStages(1e-6, false, false);
    OFlat* fa = dynamic_cast<OFlat*>(Face(a)->opol.Obj());
    ASSERT_NE(fa, nullptr);
    EXPECT_EQ(dynamic_cast<ONurb*>(Face(b)->opol.Obj()), nullptr);
    ASSERT_EQ(fa->faceLoops.Count(), 1);
    ASSERT_EQ(fa->sideFaces.Count(), 1);
    const IhPntI c0 = Corner(a, 0, 1)->pntI, c2 = Corner(a, 2, 3)->pntI;
    const Pair<int, int> moved = fa->LocateFSurSegI(kOSegMoved, c0);
    EXPECT_EQ(moved.first, 0);
    EXPECT_GE(moved.second, 0);
    const Pair<int, int> chunk = fa->LocateFSurSegI(kOSegCopy, c2);
    EXPECT_EQ(chunk.first, 0);
    for (const Pair<int, int>& none : {fa->LocateFSurSegI(kOSegMoved, c2), fa->LocateFSurSegI(7, c0)}) {
        EXPECT_EQ(none.first, -1);
        EXPECT_EQ(none.second, -1);
    }
    // The two segments meeting at source point 2 give way to one from the cut point to point 3.
    NurbsCurve<double>& loop = *fa->faceLoops[0];
    const int before = loop.segs.Count();
    const int p = Find(V3(1, 0.25, 0)), q = src.pnts.remap[3];
    LineSegment<double> bridge(out.pnts.pos, p, q);
    Container<NurbsCurve<double>> unused;
    EXPECT_FALSE(fa->RoundCorner(unused, 4, bridge));  // not on the trimmed face
    EXPECT_TRUE(fa->RoundCorner(unused, 2, bridge));
    EXPECT_EQ(loop.segs.Count(), before - 1);
    EXPECT_TRUE(loop.IsClosed());
    EXPECT_EQ(unused.Count(), 0);
    // The bridge joins the chain, turned to run the loop's way.
    bool found = false;
    for (int k = 0; k < loop.segs.Count(); ++k) {
        const BaseSegment<double>& g = *loop.segs[k];
        found |= (g[0] == p && Last(g) == q) || (g[0] == q && Last(g) == p);
        EXPECT_EQ(Last(g), (*loop.segs[(k + 1) % loop.segs.Count()])[0]);
    }
    EXPECT_TRUE(found);
    // Reversed, at the other end of the moved edge (source point 1 is not on the trimmed face).
    EXPECT_FALSE(fa->RoundCorner(unused, 1, bridge));
}

// A unit square whose four edges all move: a trimmed square and one ring.
struct OPolOneSquare : OffsetMesh {
    int s = -1;
    void SetUp() override
    {
        for (const V3& q : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}) Pnt(q);
        s = Flat({0, 1, 2, 3}, 2, 9, 1);
    }
};

TEST_F(OPolOneSquare, FullyMovedLoopGivesARingWithTheOldBoundaryFirst)
{
    Build({{s, 0, 0.1}, {s, 1, 0.1}, {s, 2, 0.1}, {s, 3, 0.1}});
    for (int k = 0; k < 4; ++k) SetFlat(Corner(s, k, (k + 1) % 4), 0.1);
    RunStages(1e-6, false);
    ExpectFinite();
    ASSERT_EQ(out.surfs.Count(), 2);
    const FSurf* trimmed = dynamic_cast<const FSurf*>(out.surfs[0]);
    const FSurf* ring = dynamic_cast<const FSurf*>(out.surfs[1]);
    ASSERT_TRUE(trimmed && ring);
    ASSERT_EQ(trimmed->loops.Count(), 1);
    EXPECT_NEAR(std::fabs(Area(LoopPnts(*trimmed, 0))), 0.64, 1e-12);
    ASSERT_EQ(ring->loops.Count(), 2);
    const std::vector<int> outer = LoopPnts(*ring, 0), inner = LoopPnts(*ring, 1);
    EXPECT_EQ(std::set<int>(outer.begin(), outer.end()),
              std::set<int>({src.pnts.remap[0], src.pnts.remap[1], src.pnts.remap[2], src.pnts.remap[3]}));
    EXPECT_NEAR(std::fabs(Area(outer)), 1.0, 1e-12);
    EXPECT_NEAR(std::fabs(Area(inner)), 0.64, 1e-12);
    // The ring's inner boundary is the trimmed face's, on the same points, run the other way.
    const std::vector<int> t = LoopPnts(*trimmed, 0);
    EXPECT_EQ(std::set<int>(inner.begin(), inner.end()), std::set<int>(t.begin(), t.end()));
    EXPECT_LT(Area(inner) * Area(t), 0.0);
    ExpectUniquePoints();
}

// A 3 by 3 square with a unit hole in the middle whose four edges move out into the face.
struct OPolHoledFace : OffsetMesh {
    int s = -1;
    void SetUp() override
    {
        for (const V3& q :
             {V3(0, 0, 0), V3(3, 0, 0), V3(3, 3, 0), V3(0, 3, 0), V3(1, 1, 0), V3(2, 1, 0), V3(2, 2, 0), V3(1, 2, 0)})
            Pnt(q);
        s = FlatLoops({{0, 1, 2, 3}, {4, 7, 6, 5}}, 1, 2, 3);
    }
};

TEST_F(OPolHoledFace, MovedHoleGivesARingWithTheMovedBoundaryFirst)
{
    BuildLoops({{s, 1, 0, 0.25}, {s, 1, 1, 0.25}, {s, 1, 2, 0.25}, {s, 1, 3, 0.25}});
    for (const auto& e : std::vector<std::pair<int, int>>{{4, 5}, {5, 6}, {6, 7}, {7, 4}})
        SetFlat(Corner(s, e.first, e.second), 0.25);
    RunStages(1e-6, false);
    ExpectFinite();
    ASSERT_EQ(out.surfs.Count(), 2);
    const FSurf* trimmed = dynamic_cast<const FSurf*>(out.surfs[0]);
    const FSurf* ring = dynamic_cast<const FSurf*>(out.surfs[1]);
    ASSERT_TRUE(trimmed && ring);
    ASSERT_EQ(trimmed->loops.Count(), 2);
    EXPECT_NEAR(std::fabs(Area(LoopPnts(*trimmed, 0))), 9.0, 1e-12);
    EXPECT_NEAR(std::fabs(Area(LoopPnts(*trimmed, 1))), 2.25, 1e-12);
    ASSERT_EQ(ring->loops.Count(), 2);
    EXPECT_NEAR(std::fabs(Area(LoopPnts(*ring, 0))), 2.25, 1e-12);
    const std::vector<int> old = LoopPnts(*ring, 1);
    EXPECT_EQ(std::set<int>(old.begin(), old.end()),
              std::set<int>({src.pnts.remap[4], src.pnts.remap[5], src.pnts.remap[6], src.pnts.remap[7]}));
    ExpectUniquePoints();
}

// Flat F | NURBS N1 | NURBS N2 | flat G along x, each one unit wide. The structure runs a flat
// face's corners against its loop when the loop reads clockwise in the face's own frame, so the
// patches are laid with their normal down to meet the flat faces' corners the other way.
struct OPolPatchRow : OffsetMesh {
    int f = -1, n1 = -1, n2 = -1, g = -1;
    void SetUp() override
    {
        for (int x = 0; x <= 4; ++x) {
            Pnt(V3(x, 0, 0));
            Pnt(V3(x, 1, 0));
        }
        // Point 2x is (x, 0), 2x + 1 is (x, 1).
        f = Flat({0, 2, 3, 1}, 1, 1, 1);
        // Rows along y, columns along x: the patches run their shared edges against the flat faces.
        n1 = Patch({{2, 4}, {3, 5}}, 1, 1, 2, 2, 2);
        n2 = Patch({{4, 6}, {5, 7}}, 1, 1, 3, 3, 3);
        g = Flat({6, 8, 9, 7}, 4, 4, 4);
    }
};

TEST_F(OPolPatchRow, CutCrossesEveryPatchAtTheSameRelativePosition)
{
    Build({{f, 0, 0.25}});
    SetFlat(Corner(f, 0, 2), 0.25);
    RunStages(1e-6, false, false);
    for (int x = 1; x <= 3; ++x) {
        SCOPED_TRACE(x);
        const ShaEdg* se = EdgeRecord(2 * x, 2 * x + 1);
        ASSERT_NE(se, nullptr);
        ASSERT_EQ(se->cuts.Count(), 1);
        V3 p;
        se->segment->CalcPnt(
            p, se->segment->StartT() + se->cuts[0]->value * (se->segment->EndT() - se->segment->StartT()));
        EXPECT_NEAR(p.x, x, 1e-12);
        EXPECT_NEAR(p.y, 0.25, 1e-12);
    }
    EXPECT_EQ(EdgeRecord(8, 9)->cuts.Count(), 0);
    for (int s : {n1, n2}) {
        const ONurb* o = dynamic_cast<const ONurb*>(Face(s)->opol.Obj());
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->divNSur.nRows * o->divNSur.nCols, 2);
    }
    DrawAll();
    ExpectFinite();
    // F's face and strip, two pieces of each patch, G with five corners; the cut points shared.
    int flats = 0, patches = 0;
    for (int s = 0; s < out.surfs.Count(); ++s) (out.surfs[s]->IsNSurf() ? patches : flats)++;
    EXPECT_EQ(flats, 3);
    EXPECT_EQ(patches, 4);
    for (int x = 1; x <= 3; ++x) {
        SCOPED_TRACE(x);
        const int c = Find(V3(x, 0.25, 0));
        ASSERT_GE(c, 0);
        // On the faces both sides of the line x: two faces (or face and strip) and two pieces.
        EXPECT_EQ(SurfsUsing(c), x < 3 ? 4 : 3);
    }
    ExpectUniquePoints();
}

// Four patches round a square tube, u round the tube and v up: each shares its u ends with its
// neighbours.
struct OPolTube : OffsetMesh {
    int p[4] = {-1, -1, -1, -1};
    void SetUp() override
    {
        const V3 ring[4] = {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)};
        for (const V3& q : ring) {
            Pnt(q);
            Pnt(q + V3(0, 0, 1));
        }
        // Bottom 2k, top 2k + 1.
        for (int k = 0; k < 4; ++k) {
            const int j = (k + 1) % 4;
            p[k] = Patch({{2 * k, 2 * k + 1}, {2 * j, 2 * j + 1}}, 1, 1, -1, -1, -1);
        }
    }
};

TEST_F(OPolTube, CarryingRoundAClosedRowEndsAtTheStart)
{
    Build({{p[0], 1, 0.0}});
    ASSERT_EQ(mesh->spols.Count(), 4);
    CreateAll(1e-6);
    SPnt* start = Corner(p[0], 2, 3);  // patch 0's edge 1, bottom to top at x = 1
    ASSERT_NE(start, nullptr);
    const OPolSrcObj src0(start);
    const double t = start->Seg()->StartT() + 0.3 * (start->Seg()->EndT() - start->Seg()->StartT());
    SSlave<UniCut<double>> h = OPol::AddShaEdgUCut(t, src0, start, 1e-6);
    ASSERT_TRUE(bool(h));
    EXPECT_DOUBLE_EQ(h->value, 0.3);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const ShaEdg* se = EdgeRecord(2 * k, 2 * k + 1);
        ASSERT_NE(se, nullptr);
        ASSERT_EQ(se->cuts.Count(), 1);
        V3 q;
        se->segment->CalcPnt(
            q, se->segment->StartT() + se->cuts[0]->value * (se->segment->EndT() - se->segment->StartT()));
        EXPECT_NEAR(q.z, 0.3, 1e-12);
    }
    // A second request from the same source makes nothing new anywhere.
    EXPECT_FALSE(bool(OPol::AddShaEdgUCut(t, src0, start, 1e-6)));
    for (int k = 0; k < 4; ++k) EXPECT_EQ(EdgeRecord(2 * k, 2 * k + 1)->cuts.Count(), 1);
}

}  // namespace
