// Conversions between a mesh and curves: edges to joined chains, polylines to cleaned polygons with
// per-vertex ids, closed curves to flat faces.
#include <gtest/gtest.h>

#include <vector>

#include "core/curves/Curs.h"
#include "core/curves/tests/FakeElements.h"
#include "core/mesh/Polys.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/tests/MeshTestUtil.h"

namespace {

using mesh_test::Ints;
using mesh_test::Vec;
using V3 = Vec3<double>;
using Pos = VectorArray<V3, double>;

Pos Pts(std::initializer_list<V3> v)
{
    Pos p;
    for (const V3& q : v) p.Add(q, 8);
    return p;
}

}  // namespace

// A polygon with a hole is stored as one chain, so this checks that the export separates it again
// into the outer loop and the hole loop, each closed on its own.
TEST(PolysConvert, ExportEdgCursGivesTheOuterAndTheHoleLoop)
{
    FakeElements host;
    Polys m(host);
    for (const V3& p :
         {V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0), V3(1, 1, 0), V3(1, 3, 0), V3(3, 3, 0), V3(3, 1, 0)})
        m.pnts.AddPoint(p, 8);
    Container<DynamicArray<int>> loops;
    loops.Move(new DynamicArray<int>(Ints({0, 1, 2, 3})), 2);
    loops.Move(new DynamicArray<int>(Ints({4, 5, 6, 7})), 2);
    // The 8 points give 10 chain entries because the hole is joined to the outer loop by a bridge
    // walked in both directions, which repeats its two end points: 4 + 4 + 2 = 10.
    Pol* p = new Pol(m.pnts, loops, 1e-10);
    ASSERT_EQ(p->chain.m_count, 10);
    m.pols.Move(p, 1);
    Curs out;
    m.ExportEdgCurs(out);
    // Two curves of 4 segments use up the 8 real edges, so neither pass over the bridge may come
    // out as a segment.
    ASSERT_EQ(out.curs.Count(), 2);
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(out.curs[c]->segs.Count(), 4);
        EXPECT_TRUE(out.curs[c]->IsClosed());
    }
}

TEST(PolysConvert, AddPolyLinesCleansAndDropsDegeneratePolygons)
{
    struct Case {
        const char* name;
        Pos pts;
        bool closed;
        int corners;  // -1: no polygon
    };
    const Case cases[] = {
        {"open, 2 segments: a triangle", Pts({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)}), false, 3},
        {"closed, 2 segments: 2 corners, deleted", Pts({V3(0, 0, 0), V3(1, 0, 0)}), true, -1},
        {"closed square", Pts({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}), true, 4},
        {"collinear: no area, deleted", Pts({V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0)}), false, -1},
        {"a repeated point merged", Pts({V3(0, 0, 0), V3(1, 0, 0), V3(1, 0, 0), V3(1, 1, 0)}), false, 3},
    };
    for (const Case& c : cases) {
        FakeElements host;
        Curs curs;
        // Closing a curve of 2 points gives the segment back: the closed pair is made by hand.
        if (c.closed && c.pts.m_count == 2) {
            Cur* cur = curs.AddEmptyCurM(1);
            const int a = curs.pnts.AddPoint(c.pts[0], 1), b = curs.pnts.AddPoint(c.pts[1], 1);
            cur->AddLineSeg(a, b, 2);
            cur->AddLineSeg(b, a, 2);
            // Same value as the colour passed to AddPolyLine below, which the polygon has to carry
            // in sketchColor.
            cur->colour = 6;
        } else {
            ASSERT_GE(curs.AddPolyLine(c.pts, c.closed, 6, 1), 0) << c.name;
        }
        Polys out(host);
        // The map exists before the polygons are added, so AddPolyLines has to keep its polUV list
        // in step with pols, also when a polygon is dropped again.
        PolysUVMap* map = out.uvMaps.MapAt(out.uvMaps.AddEmptyMap("UV", 0));
        // The result is 1 in every case, including those that end without a polygon, so it must
        // not be read as the number of polygons left in the mesh.
        EXPECT_EQ(out.AddPolyLines(curs, 1e-9, nullptr), 1) << c.name;
        if (c.corners < 0) {
            EXPECT_EQ(out.pols.Count(), 0) << c.name;
        } else {
            ASSERT_EQ(out.pols.Count(), 1) << c.name;
            EXPECT_EQ(out.pols[0]->chain.m_count, c.corners) << c.name;
            EXPECT_EQ(out.pols[0]->sketchColor, 6) << c.name;
        }
        EXPECT_EQ(map->polUV.Count(), out.pols.Count()) << c.name;
    }
}

TEST(PolysConvert, AddPolyLinesOrsSegmentIdsIntoVertices)
{
    FakeElements host;
    Curs curs;
    ASSERT_GE(curs.AddPolyLine(Pts({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 2, 0)}), false, -1, 1), 0);
    ASSERT_EQ(curs.curs[0]->segs.Count(), 3);
    curs.curs[0]->segs[0]->id = 2;
    // An id of -1 has to be skipped, not combined: all its bits are set, so 2 | -1 would give -1.
    // Vertex 1 therefore keeps 2 from its first segment and vertex 2 takes 8 from its last.
    curs.curs[0]->segs[1]->id = -1;
    curs.curs[0]->segs[2]->id = 8;
    ASSERT_GE(curs.AddPolyLine(Pts({V3(5, 0, 0), V3(6, 0, 0), V3(6, 1, 0)}), true, -1, 1), 0);
    // The ids 1, 2 and 4 are separate bits, so each combined value shows which two segments meet
    // at the vertex. Vertex 0 gets 1 | 4 = 5 from the first and the closing segment.
    for (int k = 0; k < 3; ++k) curs.curs[1]->segs[k]->id = 1 << k;
    Polys out(host);
    DynamicArray<int> ids = Ints({99});
    EXPECT_EQ(out.AddPolyLines(curs, 1e-9, &ids), 2);
    // Kept entries, then 4 for the open curve and 3 for the closed one (wrapping to vertex 0).
    EXPECT_EQ(Vec(ids), (std::vector<int>{99, 2, 2, 8, 8, 1 | 4, 1 | 2, 2 | 4}));
    EXPECT_EQ(out.pols.Count(), 2);
}

TEST(PolysConvert, AddCursNurbsMakesFacesOfClosedCurvesOnly)
{
    FakeElements host;
    Curs curs;
    ASSERT_GE(curs.AddPolyLine(Pts({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)}), false, 4, 1), 0);
    const Pos sq = Pts({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)});
    ASSERT_GE(curs.AddPolyLine(sq, true, 5, 1), 0);
    Polys out(host);
    // Occupies index 0, so the points of the new face must start at 1. A face that kept the
    // indices of the source curves would refer to this point.
    out.pnts.AddPoint(V3(9, 9, 9), 1);
    // The result matches the two curves passed in, not the single surface made from them.
    EXPECT_EQ(out.AddCursNurbs(curs), 2);
    ASSERT_EQ(out.surfs.Count(), 1);
    const FSurf& f = static_cast<const FSurf&>(*out.surfs[0]);
    // The open curve was given 4 and the closed one 5, so this also shows which of them became the
    // face.
    EXPECT_EQ(f.sketch, 5);
    EXPECT_EQ(f.elem, -1);
    EXPECT_EQ(f.mat, -1);
    ASSERT_EQ(f.loops.Count(), 1);
    EXPECT_EQ(f.loops[0]->segs.Count(), 4);
    EXPECT_TRUE(f.loops[0]->IsClosed());
    EXPECT_EQ(out.pnts.Count(), 1 + 4);  // the square's points, each once
    DynamicArray<int> pts;
    f.ExportPnt(pts, 0);
    for (int k = 0; k < pts.m_count; ++k) EXPECT_GE(pts[k], 1);
}
