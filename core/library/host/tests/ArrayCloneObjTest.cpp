// The array clone on its elements: the grid by pivots, by bounds with fixed counts or gaps, the
// row drift, the tool's sizes and depth, the count ranges and the layouts that must stay finite.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/ArrayTool.h"
#include "core/edit/ToolTags.h"
#include "core/library/host/ArrayCloneObj.h"
#include "core/objects/PipeObjOpt.h"
#include "core/scene/Ucs.h"
#include "testing/library/CloneFixtures.h"
#include "testing/objects/ObjectBench.h"
#include "testing/objects/WallDraw.h"

namespace {

using V3 = Vec3<double>;

CSys<double> Ground()
{
    CSys<double> cs = CSys<double>::World();
    cs.J = V3(0, 0, 1);
    cs.K = V3(0, 1, 0);
    return cs;
}

// Writes the cell directly and refreshes nothing itself, so a test has to go through Build, or
// DirtyRecur and Refresh, before it reads a value that Refresh derives.
void SetInt(HCell* h, int position, int v) { *h->TagValueAt(position)->IntM() = v; }
void SetDbl(HCell* h, int position, double v) { SetTagDblAt(*h, position, v, false); }

struct Box {
    V3 min, max;
};

class ArrayCloneTest : public ::testing::Test {
protected:
    void SetUp() override { elems.SetBoxInput(); }
    // An array clone of the unit cube, defaulted and initialised, its tool phased on the ground.
    ArrayCloneObj& Array(double sizeX, double sizeY, double sizeZ = 0)
    {
        // Replaces the clone of any earlier call, so each case of a loop starts from default
        // cells; references and cell pointers taken from the previous clone are dead after this.
        obj = std::make_unique<ArrayCloneObj>(elems, nullptr);
        obj->DefaultTags();
        obj->IniObj();
        SetInt(obj->SrcP(), CloneSrcOpt::kAxis, 1);
        ArrayTool& t = *obj->ToolP();
        Ucs& u = *t.WorkUcsM();
        u.m_csys = Ground();
        u.m_defined = true;
        *t.TagValueAt(CsTool::kPhase)->IntM() = 1;
        t.Refresh();
        Size(sizeX, sizeY, sizeZ);
        return *obj;
    }
    void Size(double x, double y, double z)
    {
        SetTagDblAt(*obj->ToolP(), ArrayTool::kSizeX, x, false);
        SetTagDblAt(*obj->ToolP(), ArrayTool::kSizeY, y, false);
        SetTagDblAt(*obj->ToolP(), ArrayTool::kSizeZ, z, false);
    }
    HCell* Data() { return obj->DataP(); }
    void Build()
    {
        // The cells are marked dirty first so that Refresh picks up what the setters wrote, and
        // the old geometry is dropped before AllocClone adds new copies. The reference points are
        // then moved to world; Boxes undoes that move with the same system.
        obj->DirtyRecur();
        obj->ResetGeom();
        obj->Refresh();
        obj->AllocClone(nullptr, 1e-9);
        CSys<double> cs;
        if (obj->CalcObjCSys(cs)) obj->m_refs.TransfCStoWORLD(cs);
    }
    // The boxes of the batches in the object's system, in laying order.
    std::vector<Box> Boxes()
    {
        CSys<double> cs;
        EXPECT_TRUE(obj->CalcObjCSys(cs));
        std::vector<Box> out;
        const VectorArray<V3, double>& p = obj->m_refs.m_pnts;
        // Eight points make one copy, in the order the copies were laid. A remainder of fewer than
        // eight would be left out, so the repeat test checks m_count itself.
        for (int b = 0; b + 8 <= p.m_count; b += 8) {
            Box box;
            for (int k = b; k < b + 8; ++k) {
                V3 q;
                cs.CalcPntWorldToCs(q, p.m_array[k]);
                // The sum is finite only if all three coordinates are. The check is needed because
                // fmin and fmax skip a NaN, which would otherwise vanish from the box.
                EXPECT_TRUE(std::isfinite(q.x + q.y + q.z));
                if (k == b) box.min = box.max = q;
                box.min = V3(std::fmin(box.min.x, q.x), std::fmin(box.min.y, q.y), std::fmin(box.min.z, q.z));
                box.max = V3(std::fmax(box.max.x, q.x), std::fmax(box.max.y, q.y), std::fmax(box.max.z, q.z));
            }
            out.push_back(box);
        }
        return out;
    }

    ObjectBench bench{ToolBranch::LightWave};
    CloneElements elems;
    std::unique_ptr<ArrayCloneObj> obj;
};

TEST_F(ArrayCloneTest, TagsAndNames)
{
    ArrayCloneObj& a = Array(4, 2);
    EXPECT_EQ(ArrayCloneObj::StatTagFind("ArrT"), 7);
    EXPECT_EQ(ArrayCloneObj::StatTagFind("Data"), 8);
    EXPECT_EQ(ArrayCloneObj::StatTagFind("Pan"), 9);
    EXPECT_EQ(ArrayCloneObj::StatTagFind("Rail"), 3);
    EXPECT_EQ(a.TagCount(), 10);
    EXPECT_TRUE(a.IsTool());
    EXPECT_EQ(Cell::CreateByKey(ArrayCloneObj::kShortKey), nullptr);
    EXPECT_FALSE(a.IsBoundX());
    SetInt(Data(), ArrayCloneOpt::kSpacing, 1);
    EXPECT_TRUE(a.IsBoundX() && a.IsBoundY() && a.IsBoundZ());
}

// Three pivots span each size: 4 / 2 gives an X step of 2, and 2 / 2 a Y step of 1. The cubes are
// centred on the grid in X and Y but start at 0 in Z. Box 5 is i = 1, j = 2, centred at (2, 2).
TEST_F(ArrayCloneTest, DefaultGridOfNineCubesWritten)
{
    Array(4, 2);
    Build();
    const std::vector<Box> b = Boxes();
    ASSERT_EQ(b.size(), 9u);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const Box& box = b[3 * i + j];  // X outermost
            EXPECT_NEAR((box.min.x + box.max.x) / 2, 2.0 * i, 1e-12);
            EXPECT_NEAR((box.min.y + box.max.y) / 2, 1.0 * j, 1e-12);
            EXPECT_NEAR(box.min.z, 0.0, 1e-12);
        }
    obj->Write();
    // Nine cubes of six faces. Each cube is then checked alone: the mesh gets all the written
    // points but just the faces 6c to 6c + 5, since the faces index the shared point list.
    ASSERT_EQ(elems.drawnElems.size(), 54u);
    for (int c = 0; c < 9; ++c) {
        MeshFaces mesh;
        mesh.points = elems.drawnPnts;
        for (int e = 6 * c; e < 6 * c + 6; ++e) mesh.faces.push_back(elems.drawnElems[e].pnts);
        const MeshReport r = CheckMesh(mesh);
        EXPECT_TRUE(r.Closed()) << r.Text();
        EXPECT_TRUE(r.Outward()) << r.Text();
        EXPECT_NEAR(r.volume, 1.0, 1e-12);
    }

    // No depth: one layer whatever "CountZ" says.
    SetInt(Data(), ArrayCloneOpt::kCountZ, 4);
    Build();
    EXPECT_EQ(Boxes().size(), 9u);
}

TEST_F(ArrayCloneTest, FirstClickFillsZeroSizes)
{
    Array(0, 2, 0);
    SetInt(Data(), ArrayCloneOpt::kCountZ, 2);
    ArrayTool& t = *obj->ToolP();
    // Refreshed first, so that the dirty state checked below comes from FillZeroSizes and not from
    // the write in Array.
    t.TagValueAt(ArrayTool::kSizeX)->Refresh();
    obj->FillZeroSizes();
    // Three unit cubes side by side need 3, and two layers need 2; the Y size of 2 is not zero and
    // stays.
    EXPECT_EQ(t.SizeXValue(), 3.0);
    EXPECT_TRUE(t.TagValueAt(ArrayTool::kSizeX)->IsDirty());
    EXPECT_EQ(t.SizeYValue(), 2.0);
    EXPECT_EQ(t.SizeZValue(), 2.0);
}

TEST_F(ArrayCloneTest, BoundLayouts)
{
    // Count priority shares out the spare room: (5 - 3) / 2 = 1 between copies. Gap priority fits
    // copies at a pitch of 1.5. Without scaling, three of them take 3 + 2 x 0.5 = 4, and the
    // tool's size shrinks from 4.6 to that. With scaling they are stretched to (4.6 - 1) / 3 = 1.2
    // and the size stays.
    struct Case {
        const char* what;
        int priority, scaling;
        double gap, sizeX;
        std::vector<double> starts;
        double length;  // each copy's extent along X
        double newSizeX;
    } cases[] = {
        {"count priority", 0, 1, 0.0, 5.0, {0, 2, 4}, 1.0, 5.0},
        {"gap priority, no scaling", 1, 0, 0.5, 4.6, {0, 1.5, 3}, 1.0, 4.0},
        {"gap priority, scaling", 1, 1, 0.5, 4.6, {0, 1.7, 3.4}, 1.2, 4.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Array(c.sizeX, 0);
        SetInt(Data(), ArrayCloneOpt::kSpacing, 1);
        SetInt(Data(), ArrayCloneOpt::kPriority, c.priority);
        SetInt(Data(), ArrayCloneOpt::kScaling, c.scaling);
        SetDbl(Data(), ArrayCloneOpt::kGapX, c.gap);
        Build();
        const std::vector<Box> b = Boxes();
        ASSERT_EQ(b.size(), c.starts.size());
        for (size_t i = 0; i < b.size(); ++i) {
            EXPECT_NEAR(b[i].min.x, c.starts[i], 1e-12) << i;
            EXPECT_NEAR(b[i].max.x - b[i].min.x, c.length, 1e-12) << i;
            EXPECT_NEAR(b[i].min.y, 0.0, 1e-12) << i;
        }
        const Tag* sizeX = obj->ToolP()->TagValueAt(ArrayTool::kSizeX);
        EXPECT_NEAR(obj->ToolP()->SizeXValue(), c.newSizeX, 1e-12);
        if (c.priority == 1 && c.scaling == 0) {
            EXPECT_TRUE(sizeX->IsDirty());
        }
    }
}

TEST_F(ArrayCloneTest, RowDrift)
{
    for (const int zipper : {1, 0}) {
        SCOPED_TRACE(zipper);
        Array(4, 3);
        SetInt(Data(), ArrayCloneOpt::kCountY, 4);
        SetDbl(Data(), ArrayCloneOpt::kDriftX, 0.5);
        SetInt(Data(), ArrayCloneOpt::kZipper, zipper);
        Build();
        const std::vector<Box> b = Boxes();
        ASSERT_EQ(b.size(), 12u);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 4; ++j) {
                // The shift is half the X step: 0.5 x 2 = 1. With the zipper the odd rows alone
                // move, so row 3 is shifted by 1; without it the drift adds up, and row 3 is
                // shifted by 3.
                const double rows = zipper ? j % 2 : j;
                EXPECT_NEAR((b[4 * i + j].min.x + b[4 * i + j].max.x) / 2, 2.0 * i + rows * 1.0, 1e-12) << i << j;
            }
    }
}

TEST_F(ArrayCloneTest, RefreshSetsDepthAndRaisesCounts)
{
    ArrayCloneObj& a = Array(4, 2);
    const Tag* type = a.ToolP()->TagValueAt(CsTool::kDepthType);
    for (const int countZ : {2, 1}) {
        SetInt(Data(), ArrayCloneOpt::kCountZ, countZ);
        a.DirtyRecur();
        a.Refresh();
        EXPECT_EQ(a.ToolP()->DepthTypeValue(), countZ >= 2 ? 1 : 0);
        ASSERT_NE(type, nullptr);
    }
    SetInt(Data(), ArrayCloneOpt::kCountX, 0);
    SetInt(Data(), ArrayCloneOpt::kCountY, -4);
    a.DirtyRecur();
    a.Refresh();
    EXPECT_EQ(*Data()->TagValueAt(ArrayCloneOpt::kCountX)->IntM(), 1);
    EXPECT_EQ(*Data()->TagValueAt(ArrayCloneOpt::kCountY)->IntM(), 1);
    // The tool's depth is its "SizeZ".
    EXPECT_EQ(a.ToolP()->DepthTagP(), a.ToolP()->TagValueAt(ArrayTool::kSizeZ));
}

// Zero extents, zero gaps and a zero source scale lay finite copies or none; more than a million
// copies lay none; two builds from the same cells are equal.
TEST_F(ArrayCloneTest, FaultRowsStayFiniteAndBuildsRepeat)
{
    // No extent and no gap make a pitch of 0, which could never fill the size, so no copy is laid.
    // With a gap of 0.5 the flat source fits (4 + 0.5) / 0.5 = 9 times along X; along Y, (2 + 0.5)
    // / 1.5 = 1.67 comes out as 2. With count priority, a source scaled to 0 still gets its three
    // copies.
    struct Case {
        const char* what;
        V3 source;
        int spacing, priority, scaling;
        double gap, srcScale;
        int countX;
        size_t copies;
    } cases[] = {
        {"flat source, gap 0, gap priority", V3(0, 1, 1), 1, 1, 1, 0.0, 1.0, 3, 0},
        {"flat source, gap, scaling", V3(0, 1, 1), 1, 1, 1, 0.5, 1.0, 3, 18},  // 9 along X by 2 along Y
        {"source scale 0, gap 0", V3(1, 1, 1), 1, 1, 1, 0.0, 0.0, 3, 0},
        {"source scale 0, count priority", V3(1, 1, 1), 1, 0, 1, 0.0, 0.0, 3, 3},
        {"one copy, count priority", V3(1, 1, 1), 1, 0, 1, 0.0, 1.0, 1, 1},
        {"more than a million", V3(1, 1, 1), 0, 0, 1, 0.0, 1.0, 1000001, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        elems.SetBoxInput(c.source);
        Array(4, c.copies == 18 ? 2 : 0);
        SetInt(Data(), ArrayCloneOpt::kSpacing, c.spacing);
        SetInt(Data(), ArrayCloneOpt::kPriority, c.priority);
        SetInt(Data(), ArrayCloneOpt::kScaling, c.scaling);
        SetInt(Data(), ArrayCloneOpt::kCountX, c.countX);
        SetDbl(Data(), ArrayCloneOpt::kGapX, c.gap);
        SetDbl(Data(), ArrayCloneOpt::kGapY, c.gap);
        SetDbl(obj->SrcP(), CloneSrcOpt::kScale, c.srcScale);
        Build();
        EXPECT_EQ(Boxes().size(), c.copies);
    }

    elems.SetBoxInput();
    Array(4, 2, 1);
    SetInt(Data(), ArrayCloneOpt::kCountZ, 2);
    HCell* rand = obj->RandP();
    SetInt(rand, CloneRandOpt::kEnabled, 1);
    dynamic_cast<Vec3DCell*>(rand->TagValueAt(CloneRandOpt::kPos)->Value())->ValueM() = V3(0.3, 0.2, 0.1);
    SetDbl(rand, CloneRandOpt::kRot, 0.5);
    SetDbl(rand, CloneRandOpt::kScale, 0.2);
    Build();
    const VectorArray<V3, double>& p = obj->m_refs.m_pnts;
    ASSERT_EQ(p.m_count, 18 * 8);
    // p refers to the clone's own array, which the second build refills, so the first result has
    // to be copied out. The comparison is exact: equal cells must give equal points, not just
    // close ones.
    const std::vector<V3> first(p.m_array, p.m_array + p.m_count);
    Build();
    ASSERT_EQ(p.m_count, 18 * 8);
    for (int k = 0; k < p.m_count; ++k) EXPECT_EQ(p.m_array[k], first[k]) << k;
}

}  // namespace
