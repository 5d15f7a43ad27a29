// The outline of an element read back from host faces: whatever shape the group has (two
// triangles of a quad, either way round, or anything else), the element's chain is the outline
// merge of its faces, run against its first face (the faces wind the host's way).
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/mesh/FaceQuadElem.h"
#include "core/mesh/QuadElem.h"
#include "core/mesh/geometry_common.h"

namespace {

struct Face {
    std::vector<int> pnt;
    std::vector<int> hidden;  // sides inside the element
};

struct OutlineCase {
    const char* what;
    std::vector<Face> faces;
};

std::vector<int> RowOf(const TopoRows& rows, int r)
{
    const int* row = rows.Row(r);
    return row ? std::vector<int>(row, row + rows.Count(r)) : std::vector<int>();
}

// The unit square 0 .. 3 anticlockwise in z = 0, 4 left of it, 5 above it, and a far point 6.
void AddPoints(QuadElem& q)
{
    for (const Vec3<double>& p :
         {Vec3<double>(0, 0, 0), Vec3<double>(1, 0, 0), Vec3<double>(1, 1, 0), Vec3<double>(0, 1, 0),
          Vec3<double>(-1, 0.5, 0), Vec3<double>(0.5, 2, 0), Vec3<double>(9, 9, 0)})
        q.inPnts.Add(p, 8);
}

void AddFace(QuadElem& q, const Face& f)
{
    Quad quad;
    quad.n = int(f.pnt.size());
    for (int k = 0; k < quad.n; ++k) {
        quad.pnt[k] = f.pnt[k];
        quad.edgVis[k] = 1;
    }
    for (int h : f.hidden) quad.edgVis[h] = 0;
    q.inQuads.Add(quad, 8);
}

const OutlineCase kCases[] = {
    {"two triangles over the diagonal 0-2", {{{0, 1, 2}, {2}}, {{0, 2, 3}, {0}}}},
    {"the first triangle turned once", {{{1, 2, 0}, {1}}, {{0, 2, 3}, {0}}}},
    {"the first triangle turned twice", {{{2, 0, 1}, {0}}, {{2, 3, 0}, {2}}}},
    {"the second triangle running the other way", {{{0, 1, 2}, {2}}, {{0, 3, 2}, {2}}}},
    {"both triangles clockwise", {{{0, 2, 1}, {0}}, {{0, 3, 2}, {2}}}},
    {"over the diagonal 1-3", {{{3, 0, 1}, {2}}, {{1, 2, 3}, {2}}}},
    {"the second face listed first", {{{2, 3, 0}, {2}}, {{0, 1, 2}, {2}}}},
    {"a quad with a triangle on its side", {{{0, 1, 2, 3}, {3}}, {{0, 3, 4}, {0}}}},
    {"three triangles", {{{0, 1, 2}, {2}}, {{0, 2, 3}, {0, 1}}, {{3, 2, 5}, {0}}}},
};

TEST(QuadElemOutline, ElementChainIsTheOutlineMerge)
{
    for (const OutlineCase& c : kCases)
        for (bool later : {false, true}) {  // the faces in a first batch, then after another face
            SCOPED_TRACE(std::string(c.what) + (later ? ", second batch" : ""));
            FaceQuadElem q;
            AddPoints(q);
            if (later) {
                AddFace(q, Face{{0, 1, 6}, {}});
                q.AddMeshPlatf_GroupQuads_Step3(0, 1, 0, int(q.inPnts.m_count));
            }
            const int firstQuad = q.inQuads.m_count, firstElem = q.elemPnts.Rows();
            for (const Face& f : c.faces) AddFace(q, f);
            q.AddMeshPlatf_GroupQuads_Step3(firstQuad, int(c.faces.size()), later ? q.inPnts.m_count : 0,
                                            later ? 0 : q.inPnts.m_count);
            ASSERT_EQ(q.elemPnts.Rows(), firstElem + 1) << "one element";
            std::vector<int> faces = RowOf(q.elemQuads, firstElem);
            ASSERT_EQ(faces.size(), c.faces.size());
            DynamicArray<int> list, merged;
            for (int f : faces) list.Add(f, 4);
            q.topo.UnifyPolys(merged, list, nullptr);
            FlipPolNorm(merged);
            EXPECT_EQ(RowOf(q.elemPnts, firstElem), std::vector<int>(merged.m_array, merged.m_array + merged.m_count));
        }
}

TEST(QuadElemOutline, SquareFromTwoTriangles)
{
    // The first triangle's chain from the corner before its off-diagonal corner, then the second's
    // far corner; run backwards from that start, against the faces.
    FaceQuadElem q;
    AddPoints(q);
    AddFace(q, Face{{1, 2, 0}, {1}});
    AddFace(q, Face{{0, 2, 3}, {0}});
    q.AddMeshPlatf_GroupQuads_Step3(0, 2, 0, q.inPnts.m_count);
    ASSERT_EQ(q.elemPnts.Rows(), 1);
    EXPECT_EQ(RowOf(q.elemPnts, 0), (std::vector<int>{0, 3, 2, 1}));
    EXPECT_EQ(RowOf(q.elemQuads, 0), (std::vector<int>{0, 1}));
}

}  // namespace
