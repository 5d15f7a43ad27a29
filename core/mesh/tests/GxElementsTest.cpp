// The preview's elements: written polygons and curves as triangle and edge vertices, their
// colours from the materials and sketch colours, and the gathering into the Gx arrays.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/curves/Cur.h"
#include "core/curves/tests/TestHostMaterial.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/mesh/GxElements.h"
#include "core/mesh/Pol.h"
#include "core/mesh/Polys.h"

namespace {

using V3 = Vec3<double>;

DynamicArray<int> Loop(std::initializer_list<int> idx)
{
    DynamicArray<int> a;
    for (int i : idx) a.Add(i, 4);
    return a;
}

// A 4 by 4 square in z = 1 with a 2 by 2 hole in its middle: points 0-3 outline, 4-7 hole.
struct HoledSquare {
    Points<double> pnts;
    Container<Pol> pols;
    HoledSquare(int mat, int sketch, bool clockwise = false)
    {
        for (V3 p :
             {V3(0, 0, 1), V3(4, 0, 1), V3(4, 4, 1), V3(0, 4, 1), V3(1, 1, 1), V3(1, 3, 1), V3(3, 3, 1), V3(3, 1, 1)})
            pnts.AddPoint(p, 8);
        Container<DynamicArray<int>> loops;
        loops.Move(new DynamicArray<int>(clockwise ? Loop({0, 3, 2, 1}) : Loop({0, 1, 2, 3})), 2);
        loops.Move(new DynamicArray<int>(clockwise ? Loop({4, 7, 6, 5}) : Loop({4, 5, 6, 7})), 2);
        Pol* p = new Pol(pnts, loops, 1e-9);
        p->matI = mat;
        p->sketchColor = sketch;
        pols.Move(p, 1);
    }
};

double TriangleArea(const s_GxVert_PosNormCol* v, V3& normal)
{
    const V3 a(v[0].x, v[0].y, v[0].z), b(v[1].x, v[1].y, v[1].z), c(v[2].x, v[2].y, v[2].z);
    const V3 e1 = b - a, e2 = c - a;
    normal = V3(e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x);
    return 0.5 * std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
}

}  // namespace

// The region between the outline and the hole, facing the polygon's normal; 8 closed edges.
TEST(GxElements, PolygonWithAHoleGivesItsRegionAndBothLoops)
{
    for (bool clockwise : {false, true}) {
        SCOPED_TRACE(clockwise);
        GxElements gx;
        gx.mats.Move(new TestHostMaterial("Orange", V3(1, 0.5, 0)), 1);
        HoledSquare sq(0, 9, clockwise);
        gx.WritePolys(sq.pols, Elements::MeshUVMaps(), nullptr);
        ASSERT_EQ(gx.m_elems.Count(), 1);
        ASSERT_TRUE(gx.RenderMesh());

        EXPECT_EQ(gx.m_edgeVerts.m_count, 16);
        ASSERT_GT(gx.m_triVerts.m_count, 0);
        ASSERT_EQ(gx.m_triVerts.m_count % 3, 0);
        double area = 0;
        for (int t = 0; t < gx.m_triVerts.m_count; t += 3) {
            const s_GxVert_PosNormCol* v = gx.m_triVerts.m_array + t;
            V3 wound;
            area += TriangleArea(v, wound);
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(v[k].color, 0xFFFF7F00u);
                EXPECT_EQ(v[k].z, 1.0f);
            }
            // Every triangle is wound about the normal it carries.
            EXPECT_GT(wound.x * v[0].nx + wound.y * v[0].ny + wound.z * v[0].nz, 0) << t;
            EXPECT_EQ(v[0].nz, clockwise ? -1.0f : 1.0f);
        }
        EXPECT_NEAR(area, 16 - 4, 1e-9);
        for (int e = 0; e < gx.m_edgeVerts.m_count; ++e) EXPECT_EQ(gx.m_edgeVerts[e].color, SketchColorARGB(9));
        // Each hole corner starts one edge and ends another.
        int atHoleCorner = 0;
        for (int e = 0; e < gx.m_edgeVerts.m_count; ++e)
            if (gx.m_edgeVerts[e].x == 1.0f && gx.m_edgeVerts[e].y == 1.0f) ++atHoleCorner;
        EXPECT_EQ(atHoleCorner, 2);
    }
}

// Triangles carry the polygon's area normal, also where the first corner is reflex (its own normal
// points down) or straight (it has none).
TEST(GxElements, TrianglesFaceTheAreaNormalWhateverTheFirstCorner)
{
    const struct {
        const char* name;
        std::vector<V3> corners;
    } kCases[] = {
        {"L from its inner corner", {V3(1, 1, 0), V3(1, 2, 0), V3(0, 2, 0), V3(0, 0, 0), V3(2, 0, 0), V3(2, 1, 0)}},
        {"square from a side's middle", {V3(1, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(0, 2, 0), V3(0, 0, 0)}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Points<double> pnts;
        DynamicArray<int> chain;
        for (const V3& p : c.corners) chain.Add(pnts.AddPoint(p, 8), 8);
        Container<DynamicArray<int>> loops;
        loops.Move(new DynamicArray<int>(chain), 1);
        Container<Pol> pols;
        pols.Move(new Pol(pnts, loops, 1e-9), 1);
        GxElements gx;
        gx.WritePolys(pols, Elements::MeshUVMaps(), nullptr);
        ASSERT_TRUE(gx.RenderMesh());
        ASSERT_GT(gx.m_triVerts.m_count, 0);
        for (int t = 0; t < gx.m_triVerts.m_count; ++t) {
            EXPECT_EQ(gx.m_triVerts[t].nx, 0.0f);
            EXPECT_EQ(gx.m_triVerts[t].ny, 0.0f);
            EXPECT_EQ(gx.m_triVerts[t].nz, 1.0f) << t;
        }
    }
}

// A material index that names none, or a material without a colour, is grey; so is a sketch colour
// past the table.
TEST(GxElements, MissingColoursAreGrey)
{
    struct Case {
        int mat, sketch;
        V3 colour;
        uint32_t tri, edge;
    } cases[] = {
        {-1, 13, V3(1, 0, 0), kGxMissingColour, kGxMissingColour},
        {1, -1, V3(1, 0, 0), kGxMissingColour, kGxMissingColour},
        {0, 0, V3(-1, -1, -1), kGxMissingColour, SketchColorARGB(0)},
        {0, 12, V3(0, 0, 1), 0xFF0000FFu, SketchColorARGB(12)},
    };
    EXPECT_EQ(kGxMissingColour, 0xFF777777u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mat * 100 + c.sketch);
        GxElements gx;
        gx.mats.Move(new TestHostMaterial("m", c.colour), 1);
        HoledSquare sq(c.mat, c.sketch);
        gx.WritePolys(sq.pols, Elements::MeshUVMaps(), nullptr);
        ASSERT_TRUE(gx.RenderMesh());
        ASSERT_GT(gx.m_triVerts.m_count, 0);
        ASSERT_GT(gx.m_edgeVerts.m_count, 0);
        EXPECT_EQ(gx.m_triVerts[0].color, c.tri);
        EXPECT_EQ(gx.m_edgeVerts[0].color, c.edge);
    }
}

// A polyline of 33 segments is sampled into 33 points (each segment's end is left out): 32 lines.
TEST(GxElements, CurveGivesLinesBetweenItsSamplesAndNoTriangles)
{
    Points<double> pnts;
    for (int i = 0; i <= 33; ++i) pnts.AddPoint(V3(i, i % 2, 0), 40);
    Container<Cur> curs;
    Cur* c = new Cur(pnts, 3, -1);
    for (int i = 0; i < 33; ++i) c->AddLineSeg(i, i + 1, 40);
    curs.Move(c, 1);
    GxElements gx;
    gx.WriteCurs(curs, pnts, "Nurbs Curve", nullptr);
    ASSERT_TRUE(gx.RenderMesh());
    EXPECT_EQ(gx.m_edgeVerts.m_count, 2 * 32);
    EXPECT_EQ(gx.m_triVerts.m_count, 0);
    EXPECT_EQ(gx.m_edgeVerts[0].color, SketchColorARGB(3));
    EXPECT_EQ(gx.m_edgeVerts[63].x, 32.0f);
}

// Without records both outputs count 0; a reset keeps the storage, and a later empty build leaves
// the emptied outputs as they were.
TEST(GxElements, GatheringAndResets)
{
    GxElements gx;
    ASSERT_TRUE(gx.RenderMesh());
    EXPECT_EQ(gx.m_triVerts.m_count, 0);
    EXPECT_EQ(gx.m_edgeVerts.m_count, 0);

    HoledSquare a(-1, 1), b(-1, 2);
    gx.WritePolys(a.pols, Elements::MeshUVMaps(), nullptr);
    gx.WritePolys(b.pols, Elements::MeshUVMaps(), nullptr);
    ASSERT_TRUE(gx.RenderMesh());
    EXPECT_EQ(gx.m_edgeVerts.m_count, 32);
    EXPECT_EQ(gx.m_edgeVerts[0].color, SketchColorARGB(1));
    EXPECT_EQ(gx.m_edgeVerts[16].color, SketchColorARGB(2));
    const int capacity = gx.m_edgeVerts.m_capacity;
    gx.ResetIn();
    gx.ResetOut();
    EXPECT_EQ(gx.m_elems.Count(), 0);
    EXPECT_EQ(gx.m_edgeVerts.m_count, 0);
    EXPECT_EQ(gx.m_edgeVerts.m_capacity, capacity);
    ASSERT_TRUE(gx.RenderMesh());
    EXPECT_EQ(gx.m_triVerts.m_count, 0);
    EXPECT_EQ(gx.m_edgeVerts.m_count, 0);
}
