/*
 * Draws a triangle through a recording viewport and compares the recorded lines, in order and
 * direction, with the expected edges, first in mesh coordinates, then carried through a coordinate
 * system.
 */
#include "core/mesh/Pol.h"
#include "testing/viewport/RecViewport.h"

#include <gtest/gtest.h>

namespace {
using V3 = Vec3<double>;

struct Edge {
    V3 a, b;
};

void ExpectLines(const RecViewport& v, const std::vector<Edge>& want, e_Brush brush, const char* what)
{
    SCOPED_TRACE(what);
    const std::vector<RecCall> lines = v.Of(RecCall::Line);
    // A mismatch returns from this helper here, so the loop below cannot index past the end of
    // lines.
    ASSERT_EQ(lines.size(), want.size());
    // Equal totals mean that no call of another kind was recorded.
    EXPECT_EQ(v.m_calls.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) {
        EXPECT_EQ(lines[k].brush, brush) << k;
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(lines[k].a[c], want[k].a[c]) << k;
            EXPECT_EQ(lines[k].b[c], want[k].b[c]) << k;
        }
    }
}
}  // namespace

TEST(ViewportPolygon, OneLinePerEdgeInMeshOrCarriedCoordinates)
{
    Points<double> pnts;
    VectorArray<V3, double> pos;
    pos.Add(V3(0, 0, 0), 4);
    pos.Add(V3(2, 0, 0), 4);
    pos.Add(V3(2, 1, 0), 4);
    Pol tri(pnts, pos);

    RecViewport v;
    v.DRAW_POLYGON(tri, BRUSH_RED);
    ExpectLines(v, {{V3(0, 0, 0), V3(2, 0, 0)}, {V3(2, 0, 0), V3(2, 1, 0)}, {V3(2, 1, 0), V3(0, 0, 0)}}, BRUSH_RED,
                "mesh coordinates");

    CSys<double> cs;
    cs.I = V3(0, 1, 0);
    cs.J = V3(-1, 0, 0);
    cs.K = V3(0, 0, 1);
    cs.origin = V3(10, 0, 5);
    v.m_calls.clear();
    v.DRAW_POLYGON(tri, cs, BRUSH_WHITE);
    // A point maps to origin + x*I + y*J + z*K, so (2, 1, 0) gives (10, 0, 5) + (0, 2, 0) + (-1,
    // 0, 0) = (9, 2, 5).
    ExpectLines(v, {{V3(10, 0, 5), V3(10, 2, 5)}, {V3(10, 2, 5), V3(9, 2, 5)}, {V3(9, 2, 5), V3(10, 0, 5)}},
                BRUSH_WHITE, "through the system");

    // A chain entry outside the mesh's points skips its two edges; an empty polygon draws nothing.
    tri.chain.m_array[2] = 7;
    v.m_calls.clear();
    v.DRAW_POLYGON(tri, BRUSH_RED);
    // Entry 2 ends edge 1-2 and starts edge 2-0, so only 0-1 remains.
    ExpectLines(v, {{V3(0, 0, 0), V3(2, 0, 0)}}, BRUSH_RED, "a bad index");
    Pol empty(pnts);
    v.m_calls.clear();
    v.DRAW_POLYGON(empty, cs, BRUSH_RED);
    EXPECT_TRUE(v.m_calls.empty());
}
