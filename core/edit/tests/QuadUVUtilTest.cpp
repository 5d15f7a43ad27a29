#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/BMaterial.h"
#include "core/edit/QuadUVUtil.h"
#include "core/edit/tests/UtilMeshFixtures.h"
#include "core/mesh/Container2D.h"
#include "core/mesh/PolPick.h"
#include "core/mesh/Polys.h"
#include "core/mesh/QuadElem.h"
#include "core/mesh/QuadPolygon.h"
#include "core/mesh/UVMap.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/scene/EditMesh.h"
#include "core/scene/EventPick.h"
#include "core/scene/GObj.h"
#include "core/scene/Ucs.h"
#include "core/tools/QuadTool.h"
#include "testing/host/TestSysIO.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

static_assert(QuadUVUtil::kShortKey == 0xfebc8bd0609a42ecull);
static_assert(QuadUVUtil::kBaseShortKey == UVUtil::kShortKey);

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;
using QP = QuadPolygon<double>;

class QuadUVUtilTest : public ::testing::Test {
protected:
    QuadUVUtilTest() : build(SysIO::HostBuild_Cinema4D) {}

    static Tag* QuadOpt(int position) { return dynamic_cast<HCell*>(g_opt->Item(Opt::kQuadUV))->TagValueAt(position); }

    // A mesh of rows x cols unit squares (row j spans x in [j, j + 1], column k y in [k, k + 1];
    // polygon j * cols + k) and the tool's grid of them, picked on polygon 0: cell (j, k) has c0
    // at (j, k), c1 (j + 1, k), c2 (j + 1, k + 1), c3 (j, k + 1).
    RecWrap* AddStrip(QuadUVUtil& u, int rows, int cols = 1)
    {
        RecWrap* w = scene.AddMeshNode("strip");
        std::vector<std::vector<int>> at(rows + 1);
        for (int j = 0; j <= rows; ++j)
            for (int k = 0; k <= cols; ++k) at[j].push_back(w->m_mesh.AddPnt(V3(j, k, 0)));
        QuadTool& tool = *u.ToolP();
        EXPECT_TRUE(tool.grid.Alloc(rows, cols));
        for (int j = 0; j < rows; ++j)
            for (int k = 0; k < cols; ++k) {
                const std::vector<int> loop = {at[j][k], at[j + 1][k], at[j + 1][k + 1], at[j][k + 1]};
                w->m_mesh.AddElem({loop[0], loop[1], loop[2], loop[3]}, FakeElements::Face);
                tool.grid.Set(j, k, Cell(j * cols + k, loop, {0, 1, 2, 3}));
            }
        Pick(u, *w);
        return w;
    }

    static QP* Cell(int pol, std::vector<int> loop, std::vector<int> corners)
    {
        QP* q = new QP();
        q->pol = pol;
        for (int k = 0; k < 4; ++k) q->corn[k] = corners[k];
        for (std::size_t i = 0; i < loop.size(); ++i) {
            q->loopPnts.Add(loop[i], int(loop.size()));
            q->loopPolPos.Add(int(i), int(loop.size()));
        }
        return q;
    }

    // Each cell's point list becomes its polygon's chain in the edited object, as the quad tool
    // reads it there (the object numbers its points by first use).
    static void BindCells(QuadUVUtil& u, const GObj& o)
    {
        Container2D<QP>& grid = u.ToolP()->grid;
        for (int j = 0; j < grid.Rows(); ++j)
            for (int k = 0; k < grid.Cols(); ++k)
                if (QP* q = grid(j, k); q && q->pol >= 0 && q->pol < o.m_polys.pols.Count())
                    q->loopPnts = o.m_polys.pols[q->pol]->chain;
    }

    // The UCS picked on polygon 0 of the wrap (the snapping option "Mode" 1: automatic).
    void Pick(QuadUVUtil& u, RecWrap& w)
    {
        *opts.Snap("Mode")->IntM() = 1;
        u.ToolP()->WorkUcsM()->m_pick.SetObj(
            new WrapPick(PolPick<double>(0, -1, -1, PolPick<double>::kNoT), w.Handle()));
    }

    // MapGrid on a copy of the edited object's polygons: per polygon its UVs in chain order; the
    // object keeps no map "UV".
    static std::vector<std::vector<V2>> MapAndRead(QuadUVUtil& u, RecWrap& w, std::vector<int>* list = nullptr)
    {
        std::vector<std::vector<V2>> out;
        SSlave<GObj> obj = w.EditMeshM().Begin(ObjAllocFlag(QuadUVUtil::kFlagPolysUv));
        if (GObj* o = obj.Obj()) {
            BindCells(u, *o);
            Polys copy(o->m_polys);
            DynamicArray<int> pols;
            int applyI = 0;
            EXPECT_TRUE(u.MapGrid(*o, w, "UV", copy, pols, applyI));
            EXPECT_EQ(applyI, -1);
            EXPECT_EQ(o->m_polys.uvMaps.FindMap("UV"), -1);
            if (list) *list = std::vector<int>(pols.m_array, pols.m_array + pols.m_count);
            const PolysUVMap* m = copy.uvMaps.MapAt(copy.uvMaps.FindMap("UV"));
            for (int p = 0; m && p < m->polUV.Count(); ++p) {
                out.emplace_back();
                const UVChainC c = m->Chain(p);
                for (int k = 0; c && k < c.m_count; ++k) out.back().push_back(c[k] >= 0 ? m->uv[c[k]] : V2(-99, -99));
            }
        }
        w.EditMeshM().End();
        return out;
    }

    static void ExpectUVs(const std::vector<std::vector<V2>>& got, const std::vector<std::vector<V2>>& want)
    {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t p = 0; p < got.size(); ++p) {
            ASSERT_EQ(got[p].size(), want[p].size()) << p;
            for (std::size_t k = 0; k < got[p].size(); ++k) {
                EXPECT_NEAR(got[p][k].x, want[p][k].x, 1e-12) << p << " " << k;
                EXPECT_NEAR(got[p][k].y, want[p][k].y, 1e-12) << p << " " << k;
            }
        }
    }

    TestHostReset sysReset;
    MaterialHost host;
    OptionsReset opts;
    UtilHostBuildGuard build;
    RecScene scene;
};

TEST_F(QuadUVUtilTest, TagsToolAndHint)
{
    QuadUVUtil u;
    ASSERT_EQ(u.TagCount(), 12);
    const char* names[] = {"QuadT", "U", "V", "Pan"};
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(u.TagValueAt(QuadUVUtil::kQuadT + i)->Name().Text(), names[i]);
    ASSERT_NE(u.ToolP(), nullptr);
    EXPECT_TRUE(u.IsTool());
    EXPECT_EQ(u.ModifyFlag(), 20);
    EXPECT_STREQ(u.StartNote(), "Quad UV");
    // The tile sizes follow "UvSize": 1 m each.
    EXPECT_EQ(dynamic_cast<const DistCell*>(u.TagValueAt(QuadUVUtil::kU)->Value())->Value(), 1.0);
    EXPECT_EQ(dynamic_cast<const DistCell*>(u.TagValueAt(QuadUVUtil::kV)->Value())->Value(), 1.0);
    ASSERT_NE(u.m_flipUBut.Obj(), nullptr);
    ASSERT_NE(u.m_flipVBut.Obj(), nullptr);
    EXPECT_EQ((std::vector<int>{QuadUVUtil::StretchMode(false, false), QuadUVUtil::StretchMode(true, false),
                                QuadUVUtil::StretchMode(false, true), QuadUVUtil::StretchMode(true, true)}),
              (std::vector<int>{0, 3, 4, 5}));
    const std::unique_ptr<::Cell> made(::Cell::CreateByKey(QuadUVUtil::kShortKey));
    EXPECT_NE(dynamic_cast<QuadUVUtil*>(made.get()), nullptr);
}

// Two rows of one unit square: U runs along the rows by the grid lines' lengths, V across.
TEST_F(QuadUVUtilTest, StripOfTwoSquares)
{
    struct Case {
        const char* name;
        double sizeU;
        int stretchU, flipU, orientHV;
        std::vector<std::vector<V2>> uvs;  // per polygon, corners (j, 0), (j + 1, 0), (j + 1, 1), (j, 1)
        int flipV = 0;
    } cases[] = {
        {"tiles of 1", 1, 0, 0, 0, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 0}, {2, 0}, {2, 1}, {1, 1}}}},
        {"StretchU", 1, 1, 0, 0, {{{0, 0}, {0.5, 0}, {0.5, 1}, {0, 1}}, {{0.5, 0}, {1, 0}, {1, 1}, {0.5, 1}}}},
        {"tiles of 0.5", 0.5, 0, 0, 0, {{{0, 0}, {2, 0}, {2, 1}, {0, 1}}, {{2, 0}, {4, 0}, {4, 1}, {2, 1}}}},
        {"a size at the threshold scales by 1",
         9.999999747378752e-06,
         0,
         0,
         0,
         {{{0, 0}, {0.5, 0}, {0.5, 1}, {0, 1}}, {{0.5, 0}, {1, 0}, {1, 1}, {0.5, 1}}}},
        {"FlipU: the last row at U 0",
         1,
         0,
         1,
         0,
         {{{2, 0}, {1, 0}, {1, 1}, {2, 1}}, {{1, 0}, {0, 0}, {0, 1}, {1, 1}}}},
        // Turned: U along the former column (y), V along the former rows from the far end (2 - x).
        {"Vertical", 1, 0, 0, 1, {{{0, 2}, {0, 1}, {1, 1}, {1, 2}}, {{0, 1}, {0, 0}, {1, 0}, {1, 1}}}},
        {"FlipV: the far column at V 0",
         1,
         0,
         0,
         0,
         {{{0, 1}, {1, 1}, {1, 0}, {0, 0}}, {{1, 1}, {2, 1}, {2, 0}, {1, 0}}},
         1},
        {"Vertical, FlipU and FlipV",
         1,
         0,
         1,
         1,
         {{{1, 0}, {1, 1}, {0, 1}, {0, 0}}, {{1, 1}, {1, 2}, {0, 2}, {0, 1}}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *QuadOpt(QuadUVOpt::kStretchU)->IntM() = c.stretchU;
        *QuadOpt(QuadUVOpt::kFlipU)->IntM() = c.flipU;
        *QuadOpt(QuadUVOpt::kOrientHV)->IntM() = c.orientHV;
        *QuadOpt(QuadUVOpt::kFlipV)->IntM() = c.flipV;
        QuadUVUtil u;
        dynamic_cast<DistCell*>(u.TagValueAt(QuadUVUtil::kU)->Value())->ValueM() = c.sizeU;
        RecWrap* w = AddStrip(u, 2);
        std::vector<int> list;
        ExpectUVs(MapAndRead(u, *w, &list), c.uvs);
        // Row by row of the turned and flipped copy.
        const bool reversed = c.orientHV ? !c.flipV : c.flipU;
        EXPECT_EQ(list, (reversed ? std::vector<int>{1, 0} : std::vector<int>{0, 1}));
        // The tool's grid is as it was.
        ASSERT_EQ(u.ToolP()->grid.Rows(), 2);
        ASSERT_EQ(u.ToolP()->grid.Cols(), 1);
        EXPECT_EQ(u.ToolP()->grid(0, 0)->pol, 0);
        EXPECT_EQ(u.ToolP()->grid(0, 0)->corn[0], 0);
    }
}

// "Align UV" Vertical maps 2 x 3 cells as 3 x 2: U along the former columns (y), V along the
// former rows from the far end (2 - x); the polygons listed row by row of the turned grid.
TEST_F(QuadUVUtilTest, VerticalTurnsTwoByThreeIntoThreeByTwo)
{
    *QuadOpt(QuadUVOpt::kOrientHV)->IntM() = 1;
    QuadUVUtil u;
    RecWrap* w = AddStrip(u, 2, 3);
    std::vector<int> list;
    const std::vector<std::vector<V2>> uvs = MapAndRead(u, *w, &list);
    std::vector<std::vector<V2>> want;
    for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 3; ++k) {
            want.emplace_back();
            for (const V2& xy : {V2(j, k), V2(j + 1, k), V2(j + 1, k + 1), V2(j, k + 1)})
                want.back().push_back(V2(xy.y, 2 - xy.x));
        }
    ExpectUVs(uvs, want);
    EXPECT_EQ(list, (std::vector<int>{3, 0, 4, 1, 5, 2}));
    EXPECT_EQ(u.ToolP()->grid.Rows(), 2);
    EXPECT_EQ(u.ToolP()->grid.Cols(), 3);
}

// One-cell grids: a cell with a fifth point on its side c2-c3 gets the corners from the grid and
// the fifth point interpolated inside the triangle (c0, c3, c2); a trapezoid whose long sides are
// 4 and 2 spans U 0 to 4 on both (the longest side in tiles of 1), V 0 to its sides' length.
TEST_F(QuadUVUtilTest, OneCellGrids)
{
    const double r2 = std::sqrt(2.0);
    struct Case {
        const char* name;
        std::vector<V3> pnts;
        std::vector<int> corners;
        std::vector<V2> uvs;
    } cases[] = {
        {"pentagon",
         {V3(0, 0, 0), V3(2, 0, 0), V3(2, 1, 0), V3(1, 1, 0), V3(0, 1, 0)},
         {0, 1, 2, 4},
         {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}}},
        {"trapezoid",
         {V3(0, 0, 0), V3(4, 0, 0), V3(3, 1, 0), V3(1, 1, 0)},
         {0, 1, 2, 3},
         {{0, 0}, {4, 0}, {4, r2}, {0, r2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuadUVUtil u;
        RecWrap* w = scene.AddMeshNode(c.name);
        std::vector<int> p;
        for (const V3& a : c.pnts) p.push_back(w->m_mesh.AddPnt(a));
        if (p.size() == 5) w->m_mesh.AddElem({p[0], p[1], p[2], p[3], p[4]}, FakeElements::Face);
        else w->m_mesh.AddElem({p[0], p[1], p[2], p[3]}, FakeElements::Face);
        ASSERT_TRUE(u.ToolP()->grid.Alloc(1, 1));
        u.ToolP()->grid.Set(0, 0, Cell(0, p, c.corners));
        Pick(u, *w);
        ExpectUVs(MapAndRead(u, *w), {c.uvs});
    }
}

// Without a pick on the wrap, or with an empty grid, nothing is mapped or written.
TEST_F(QuadUVUtilTest, NothingWithoutAPickOrAGrid)
{
    QuadUVUtil u;
    RecWrap* w = AddStrip(u, 1);
    RecWrap* other = scene.AddMeshNode("other");
    for (RecWrap* target : {other, w}) {
        if (target == w) u.ToolP()->grid.Reset();
        SSlave<GObj> obj = target->EditMeshM().Begin(ObjAllocFlag(QuadUVUtil::kFlagPolysUv));
        GObj* o = obj.Obj();
        ASSERT_NE(o, nullptr);
        Polys copy(o->m_polys);
        DynamicArray<int> list;
        int applyI = 0;
        EXPECT_FALSE(u.MapGrid(*o, *target, "UV", copy, list, applyI));
        EXPECT_EQ(list.m_count, 0);
        target->EditMeshM().End();
    }
}

// ModifyUV writes the grid's polygons back (two triangles each) with "Apply"'s material, on a
// copy: the object's own polygons keep their material and get no map. A polygon outside the grid
// is not written.
TEST_F(QuadUVUtilTest, ApplyWritesTheGridPolygonsOnly)
{
    QuadUVUtil u;
    RecWrap* w = AddStrip(u, 2);
    const int far[] = {w->m_mesh.AddPnt(V3(5, 0, 0)), w->m_mesh.AddPnt(V3(6, 0, 0)), w->m_mesh.AddPnt(V3(6, 1, 0))};
    w->m_mesh.AddElem({far[0], far[1], far[2]}, FakeElements::Face);
    u.ApplyCell()->ValueM() = true;
    u.ApplyMat()->Copy(BMaterial("Wood", V3(0, 1, 0)));
    SSlave<GObj> obj = w->EditMeshM().Begin(ObjAllocFlag(QuadUVUtil::kFlagPolysUv));
    GObj* o = obj.Obj();
    ASSERT_NE(o, nullptr);
    BindCells(u, *o);
    u.ModifyUV(obj, *w, "UV");
    const QuadElem* out = dynamic_cast<const QuadElem*>(&o->m_elem);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->outQuads.m_count, 4);
    const int wood = o->m_elem.FindMat(BMaterial("Wood", V3(0, 1, 0)));
    ASSERT_GE(wood, 0);
    for (int f = 0; f < 4; ++f) EXPECT_EQ(out->outQuads[f].matI, wood) << f;
    // Read in place: no material, projection or incidence table is left on the object's polygons.
    for (int p = 0; p < o->m_polys.pols.Count(); ++p) {
        EXPECT_EQ(o->m_polys.pols[p]->matI, -1) << p;
        EXPECT_FALSE(o->m_polys.pols[p]->pol2D) << p;
    }
    EXPECT_EQ(o->m_polys.polTopo.pntPolI.Count(), 0);
    EXPECT_EQ(o->m_polys.uvMaps.FindMap("UV"), -1);
    w->EditMeshM().End();
}

}  // namespace
