// The fence on the object bench: its layout of columns and panels, the step values it feeds
// back, and the switch of the tool's first and last column.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/cell/values/ValueCells.h"
#include "core/library/host/FenceObj.h"
#include "core/objects/PipeObjOpt.h"
#include "core/tools/NetTool.h"
#include "testing/cells/RegisteredClassTable.h"
#include "testing/library/LibraryFixtures.h"
#include "testing/objects/ObjectBench.h"

namespace {

using V3 = Vec3<double>;

// Lays fences along short hand-made paths and checks the mesh against sums worked out from two box
// shapes, a column and a panel. The fixture makes the object and both shapes. Its Run turns a case
// into the arguments of AllocFence and returns the resulting mesh, while the step values come back
// through two tags of the object's data. Most tests go through Run; the others look at tag
// positions, at a refresh of the tool, or at a second fence built on its own elements.
constexpr double kH = 1.0, kD = 0.05;

// One layout, inputs first and expected results after. The tables fill it by position, so fields
// of the same type that trade places still compile and silently change every row.
struct FenceCase {
    const char* what;
    std::vector<V3> path;
    std::vector<V3> tangents;  // exactly two turn the end columns
    // Run turns the first two flags into a shape pointer or null; the other three go to AllocFence
    // as they are.
    bool columns, fences, first, last, lastOnly;
    int columnCount, panelCount;
    double stepDist, stepOffset;
    // Lengths along the path after the columns took their share; only their sum is compared,
    // through the volume.
    std::vector<double> panelLengths;
};

class FenceObjTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The cast gives null for an object of another class, and the assertion then keeps the
        // test body from running.
        obj = dynamic_cast<FenceObj*>(bench.Make(FenceObj::kShortKey, "fence"));
        ASSERT_NE(obj, nullptr);
        // The column's volume is 0.1 * 1.2 * 0.1 = 0.012, the figure used in the volume checks.
        MakeBoxShape(column, V3(0.1, 1.2, 0.1));
        MakeBoxShape(fence, V3(1, kH, kD), 0.1, 0.9);
    }
    Tag& Item(int position) { return *obj->DataP()->TagValueAt(position); }
    // The cast is not checked, so position must be that of a tag holding a double.
    double Value(int position) { return dynamic_cast<DblCell*>(Item(position).Value())->Value(); }

    // The fence along path; the mesh's pieces by their polygon count: 6 per box.
    MeshFaces Run(const FenceCase& c)
    {
        // One object lays out all rows of a table, so the last row's polygons go first and the
        // face count speaks of this row alone.
        obj->m_polys.Reset();
        VectorArray<Vec4<double>, double> path;
        for (const V3& p : c.path) path.Add(Vec4<double>(p.x, p.y, p.z, 0), 4);
        // Stays without an object when the case has no tangents, which differs from handing over
        // an empty array.
        SObject<VectorArray<Vec3<double>, double>> tangents;
        if (!c.tangents.empty()) {
            tangents.SetObj(new VectorArray<Vec3<double>, double>());
            for (const V3& t : c.tangents) tangents->Add(t, 4);
        }
        obj->AllocFence(Item(FenceObjOpt::kFenceStepDist), Item(FenceObjOpt::kFenceStepOffset), path, tangents,
                        c.columns ? &column : nullptr, c.fences ? &fence : nullptr, 1.2, kH, c.first, c.last,
                        c.lastOnly, 0);
        return ObjectBench::Mesh(*obj);
    }

    ObjectBench bench;
    // Declared before the two shapes, which are constructed on it; members are initialised in this
    // order.
    TestLibElements shapes;
    Shape3D column{shapes, LIB_COLUMN};
    Shape3D fence{shapes, LIB_FENCE};
    FenceObj* obj = nullptr;
};

TEST_F(FenceObjTest, KeysTagsAndNames)
{
    // Positions are pinned by name, so a tag inserted ahead of one of these shows up here.
    EXPECT_EQ(FenceObj::StatTagFind("NetT"), 2);
    EXPECT_EQ(FenceObj::StatTagFind("Pan"), 7);
    EXPECT_EQ(FenceObj::StatTagFind("Data"), 4);
    EXPECT_EQ(FenceObj::StatTagFind("UV"), 1);
    EXPECT_STREQ(obj->StartNote(), "Create Fence");
    EXPECT_TRUE(obj->IsBuild());
    EXPECT_FALSE(obj->IsModify());
    EXPECT_FALSE(obj->IsLinkMe());
    EXPECT_EQ(CheckRegisteredClassesAgainstTable(), LinkedClassCount());
}

// Columns and panels: count, lengths, the pieces closed and outward, the step values.
TEST_F(FenceObjTest, LayoutOfColumnsAndPanels)
{
    const V3 a(0, 0, 0), b(3, 0, 0);
    const std::vector<V3> five = {V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(2, 1, 0), V3(3, 1, 0)};
    // The last point repeats the first, so four points give three columns and three panels.
    const std::vector<V3> closed = {V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(0, 0, 0)};
    // A panel loses half a column at each end: 3 - 0.1 = 2.9, and 3.0 without columns. The 0.05 m
    // segment is shorter than that 0.1, so it keeps its columns and gets no panel. Leaving out the
    // first column does not lengthen the panel. The expected offset 0.3 is 0.2 with panels alone
    // plus 0.1 with columns alone.
    const FenceCase cases[] = {
        {"both", {a, b}, {}, true, true, true, true, false, 2, 1, 0.8, 0.3, {2.9}},
        {"no columns", {a, b}, {}, false, true, true, true, false, 0, 1, 0.8, 0.2, {3.0}},
        {"no fences", {a, b}, {}, true, false, true, true, false, 2, 0, 0.0, 0.1, {}},
        {"last segment of five", five, {}, true, true, true, true, true, 2, 1, 0.8, 0.3, {0.9}},
        {"closed", closed, {}, true, true, true, true, false, 3, 3, 0.8, 0.3, {1.9, 1.9, std::sqrt(8.0) - 0.1}},
        {"a 0.05 m segment", {a, V3(0.05, 0, 0)}, {}, true, true, true, true, false, 2, 0, 0.8, 0.3, {}},
        {"no first column", {a, b}, {}, true, true, false, true, false, 1, 1, 0.8, 0.3, {2.9}},
    };
    for (const FenceCase& c : cases) {
        SCOPED_TRACE(c.what);
        const MeshFaces mesh = Run(c);
        EXPECT_EQ(int(mesh.faces.size()), 6 * (c.columnCount + c.panelCount));
        EXPECT_NEAR(Value(FenceObjOpt::kFenceStepDist), c.stepDist, 1e-12);
        EXPECT_NEAR(Value(FenceObjOpt::kFenceStepOffset), c.stepOffset, 1e-12);
        const MeshReport r = CheckMesh(mesh);
        // The face count check does not stop the row, so a layout that came out empty leaves here
        // instead of failing each mesh check too.
        if (mesh.faces.empty()) continue;
        EXPECT_TRUE(r.Closed()) << r.Text();
        EXPECT_TRUE(r.Outward()) << r.Text();
        EXPECT_EQ(r.shells, c.columnCount + c.panelCount) << r.Text();
        double panels = 0;
        for (double l : c.panelLengths) panels += l;
        // For the first row: 2 * 0.012 + 2.9 * 1.0 * 0.05 = 0.169. Overlapping columns count in
        // full, as each piece is a shell of its own.
        EXPECT_NEAR(r.volume, c.columnCount * 0.012 + panels * kH * kD, 1e-9) << r.Text();
    }
}

TEST_F(FenceObjTest, TheFirstPanelStartsHalfAColumnAfterThePoint)
{
    // Run reads only the path, the tangents and the flags, so the expected values in this row are
    // not compared.
    const FenceCase c{"both", {V3(0, 0, 0), V3(3, 0, 0)}, {}, true, true, true, true, false, 2, 1, 0.8, 0.3, {}};
    Run(c);
    // The panel is the last box placed before the end column: its six faces after the first column's.
    V3 lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
    for (int p = 6; p < 12; ++p)
        for (int k = 0; k < obj->m_polys.pols[p]->chain.m_count; ++k) {
            // A polygon's chain holds indices into the shared point array, not positions.
            const V3& q = obj->m_polys.pnts.pos.m_array[obj->m_polys.pols[p]->chain.m_array[k]];
            lo = V3(std::fmin(lo.x, q.x), std::fmin(lo.y, q.y), std::fmin(lo.z, q.z));
            hi = V3(std::fmax(hi.x, q.x), std::fmax(hi.y, q.y), std::fmax(hi.z, q.z));
        }
    // Half of the 0.1 column: 0 + 0.05 here and 3 - 0.05 = 2.95 at the far end.
    EXPECT_NEAR(lo.x, 0.05, 1e-12);
    EXPECT_NEAR(hi.x, 2.95, 1e-12);
    EXPECT_NEAR(hi.z - lo.z, kH, 1e-12);  // the shape's y is up
}

// With two tangents the end columns face along up x tangent, made unit: a tangent not
// perpendicular to up leaves the column its width.
TEST_F(FenceObjTest, TwoTangentsTurnTheEndColumns)
{
    // The second tangent gives up x (0, -2, 1) = (2, 0, 0), along +x. Both products have length 2,
    // so a direction left at that length would make the columns 0.2 wide and put the low corner at
    // -0.1.
    const FenceCase c{"tangents",
                      {V3(0, 0, 0), V3(3, 0, 0)},
                      {V3(0, 2, 1), V3(0, -2, 1)},
                      true,
                      false,
                      true,
                      true,
                      false,
                      2,
                      0,
                      0,
                      0.1,
                      {}};
    const MeshFaces mesh = Run(c);
    ASSERT_EQ(mesh.faces.size(), 12u);
    V3 lo, hi;
    FacePointBox(mesh, lo, hi);
    // up x (0, 2, 1) runs along -x: both columns are 0.1 wide along x, centred on their points.
    EXPECT_NEAR(lo.x, -0.05, 1e-12);
    EXPECT_NEAR(hi.x, 3.05, 1e-12);
    EXPECT_NEAR(CheckMesh(mesh).volume, 2 * 0.012, 1e-12);
}

TEST_F(FenceObjTest, FewerThanTwoPointsLeaveTheStepValues)
{
    // A value that none of the layouts above yields, so finding it again shows that the step was
    // not written. The comparison can be exact because nothing is computed.
    dynamic_cast<DblCell*>(Item(FenceObjOpt::kFenceStepDist).Value())->ValueM() = 7;
    const FenceCase c{"one", {V3(1, 1, 0)}, {}, true, true, true, true, false, 0, 0, 7, 0, {}};
    EXPECT_TRUE(Run(c).faces.empty());
    EXPECT_EQ(Value(FenceObjOpt::kFenceStepDist), 7);
}

TEST_F(FenceObjTest, EnabledColSwitchesTheToolsFirstAndLastColumn)
{
    NetTool* tool = obj->ToolP();
    ASSERT_NE(tool, nullptr);
    // Going through both values makes at least one pass a real change, whatever the switch starts
    // at.
    for (int on : {0, 1}) {
        dynamic_cast<BoolCell*>(Item(FenceObjOpt::kEnabledCol).Value())->ValueM() = on != 0;
        // The value was written straight into the cell, so the tag and the object are marked dirty
        // before the refresh that carries it to the tool.
        Item(FenceObjOpt::kEnabledCol).Dirty();
        obj->Dirty();
        obj->Refresh();
        EXPECT_EQ(tool->TagValueAt(NetTool::kStart)->Int(), on);
        EXPECT_EQ(tool->TagValueAt(NetTool::kEnd)->Int(), on);
    }
}

}  // namespace

// A fence on the caller's elements: bound to them, with the object's tags, laying out the same
// pieces as the object the scene makes.
TEST_F(FenceObjTest, OnTheCallersElements)
{
    // Declared before the fence that refers to it, so it outlives the fence.
    TestLibElements elements;
    FenceObj local(elements);
    EXPECT_EQ(&local.m_elem, static_cast<Elements*>(&elements));
    ASSERT_NE(local.ToolP(), nullptr);
    ASSERT_NE(local.DataP(), nullptr);
    VectorArray<Vec4<double>, double> path;
    path.Add(Vec4<double>(0, 0, 0, 0), 4);
    path.Add(Vec4<double>(3, 0, 0, 0), 4);
    SObject<VectorArray<Vec3<double>, double>> tangents;
    // The shapes come from the fixture's elements, not from those the fence is bound to.
    local.AllocFence(*local.DataP()->TagValueAt(FenceObjOpt::kFenceStepDist),
                     *local.DataP()->TagValueAt(FenceObjOpt::kFenceStepOffset), path, tangents, &column, &fence, 1.2,
                     kH, true, true, false, 0);
    // Value-initialised, so lastOnly stays false and matches the direct call above.
    FenceCase c{};
    c.path = {V3(0, 0, 0), V3(3, 0, 0)};
    c.columns = c.fences = c.first = c.last = true;
    Run(c);
    // Keeps two empty layouts from passing as equal.
    EXPECT_GT(local.m_polys.pols.Count(), 0);
    ASSERT_EQ(local.m_polys.pols.Count(), obj->m_polys.pols.Count());
    for (int p = 0; p < local.m_polys.pols.Count(); ++p) {
        const Pol& a = *local.m_polys.pols[p];
        const Pol& b = *obj->m_polys.pols[p];
        // Stops before the loop below could index past the shorter chain; points are then compared
        // exactly, in order.
        ASSERT_EQ(a.chain.m_count, b.chain.m_count);
        for (int k = 0; k < a.chain.m_count; ++k)
            EXPECT_EQ(local.m_polys.pnts.pos[a.chain[k]], obj->m_polys.pnts.pos[b.chain[k]]);
    }
}
