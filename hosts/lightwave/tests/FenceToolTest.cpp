// The fence tool in the headless Modeler: a two-point fence of library columns and a panel against
// FenceObj's own output, a closed square, instances, the projection onto a terrain below and over
// empty space, the switches, the options bytes the form stores, the buttons, and the form against
// its table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/library/Shape3D.h"
#include "core/library/host/FenceObj.h"
#include "core/objects/PipeObjOpt.h"
#include "core/options/Opt.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/InstanceType.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/q_FenceTool.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "hosts/lightwave/tests/InstanceLibrary.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"
#include "testing/scene/MeshChecks.h"

namespace {
using V3 = Vec3<double>;
using Loop = std::vector<V3>;

// A file that cannot be opened gives an empty string, which IntAt then turns into its fallback
// value.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int IntAt(const std::string& bytes, std::size_t at)
{
    // Returned when the bytes end before at + 4, so a missing or short record fails the comparison
    // and is not read past its end.
    std::int32_t v = -99;
    if (bytes.size() >= at + 4) std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

Loop LoopOf(const LwCorePolygon* p)
{
    Loop loop;
    for (LwPntID id : p->ids) {
        const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
        loop.emplace_back(q->xyz[0], q->xyz[1], q->xyz[2]);
    }
    return loop;
}

// The loops of a mesh's polygons in order.
std::vector<Loop> LoopsOf(const Polys& mesh)
{
    std::vector<Loop> loops;
    for (int p = 0; p < mesh.pols.Count(); ++p) {
        Loop loop;
        const Pol& pol = *mesh.pols[p];
        // The chain holds indices into the mesh's points. The positions are copied out, so the
        // loops outlive the mesh they came from.
        for (int k = 0; k < pol.chain.m_count; ++k) loop.push_back(mesh.pnts.pos[pol.chain[k]]);
        loops.push_back(loop);
    }
    return loops;
}

// The fence's pieces, six faces each in the order written: every one a closed outward box;
// columns are 1.2 high, panel repeats 1.0.
struct Count {
    int columns = 0, panels = 0;
    // The limits start inside out, so the first panel replaces both. Without panels they keep
    // these values and the length stays 0.
    double panelX0 = 1e300, panelX1 = -1e300, panelLength = 0;
};
// Relies on each piece being six consecutive faces; a change in the order of writing would mix two
// pieces in one box and fail the check for a closed solid.
Count Boxes(const std::vector<Loop>& faces)
{
    Count count;
    // The loop below skips an incomplete last group, so a stray face shows up here.
    EXPECT_EQ(faces.size() % 6, 0u);
    for (std::size_t at = 0; at + 6 <= faces.size(); at += 6) {
        const std::vector<Loop> box(faces.begin() + at, faces.begin() + at + 6);
        const MeshReport r = CheckMesh(FacesOf(box));
        EXPECT_TRUE(r.Solid()) << at << ": " << r.Text();
        V3 lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
        for (const Loop& l : box)
            for (const V3& v : l) {
                lo = V3(std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z));
                hi = V3(std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z));
            }
        // Height alone tells the pieces apart. This works because the fixture sets the column
        // depth to 1.2 and the fence depth to 1.0; a test that changes either cannot use this
        // function as it stands.
        if (std::fabs(hi.y - lo.y - 1.2) < 1e-9) {
            ++count.columns;
            // The smaller horizontal extent is the column's thickness.
            EXPECT_NEAR(std::min(hi.x - lo.x, hi.z - lo.z), 0.1, 1e-9);
        } else {
            EXPECT_NEAR(hi.y - lo.y, 1.0, 1e-9);
            ++count.panels;
            count.panelX0 = std::min(count.panelX0, lo.x);
            count.panelX1 = std::max(count.panelX1, hi.x);
            // The longer horizontal side is the panel's run, whether it goes along x or z. For a
            // side at another angle the bounding box would give a wrong length, so the chains here
            // keep to the axes.
            count.panelLength += std::max(hi.x - lo.x, hi.z - lo.z);
        }
    }
    return count;
}
}  // namespace

class FenceToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        LoadOptions(options, g_opt);
        // The library is written below the test's own home, before any test activates the tool and
        // looks for shapes.
        m_library = std::make_unique<InstanceLibrary>(m_home.Dir());
        // The 1 m panel (1 x 1 x 0.05) and the column (0.1 x 1.2 x 0.1), unit boxes of those sizes.
        ASSERT_TRUE(m_library->AddBox("f", "Panel.s3d", V3(1, 1, 0.05), {}, "ShapeLibFence"));
        ASSERT_TRUE(m_library->AddBox("c", "Column.s3d", V3(0.1, 1.2, 0.1), {}, "ShapeLibColumn"));
        OPTIONS* o = options.Obj();
        ASSERT_NE(o, nullptr);
        // Both kinds of piece are on, with depths equal to the heights of the two boxes. Saving
        // them puts the values in the stored record before a tool starts.
        o->fenceUseFence = 1;
        o->fenceUseColumn = 1;
        o->fenceDepth = 1.0;
        o->fenceColumnDepth = 1.2;
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
    }
    st_FenceData* Record(LwToolRun& run) { return static_cast<st_FenceData*>(run.Tool().instance); }
    // The form gets the address of this copy, so a value it corrects and writes back is lost to
    // the caller. Read the option or the tag to see what was kept.
    int SetInt(LwToolRun& run, std::uint32_t id, int v) { return run.Set(id, &v); }
    // Opens the panel and takes one step before any point is placed. A failed assertion returns
    // from this helper only.
    void Start(LwToolRun& run)
    {
        ASSERT_EQ(run.Activate(&Activate_q_FenceTool), 0);
        ASSERT_NE(run.Panel(), nullptr);
        run.Step();
    }
    // Downs in the Top view at the points, a step after each.
    void Chain(LwToolRun& run, const std::vector<LwVec3>& points)
    {
        for (const LwVec3& p : points) {
            run.Down("Top", p);
            run.Step();
        }
    }
    // Leaves out the terrain by pointer and keeps the order of the live mesh, which Boxes and the
    // comparison with Direct both need.
    std::vector<Loop> Faces() const
    {
        std::vector<Loop> faces;
        for (const LwCorePolygon* p : m_host.polygons.Live())
            if (p->type == LwMeshBuilder::kFace && std::find(m_terrain.begin(), m_terrain.end(), p) == m_terrain.end())
                faces.push_back(LoopOf(p));
        return faces;
    }
    // FenceObj's own fence on the tool's chain as the build hands it over.
    std::vector<Loop> Direct(st_FenceData& d, bool withFence = true, bool withColumn = true)
    {
        const OPTIONS& o = *options.Obj();
        NetTool& tool = *d.tool;
        VectorArray<Vec4<double>, double> points;
        SObject<VectorArray<Vec3<double>, double>> ends;
        CSys<double> cs;
        // An empty result stands for any failure in here, so the callers' comparison of sizes
        // fails when the tool has built something.
        if (!tool.ExportChainCS(points, ends) || !tool.CalcToolCSys(cs)) return {};
        if (tool.LockedValue() != 0) {
            // A closed chain is handed over with its first point repeated at the end, so four
            // corners become five points. The point is copied out before the array grows.
            const Vec4<double> first = points.m_array[0];
            points.Add(first, 4);
        }
        // Kept for the closed square, which checks that the repeated point was really added.
        m_lastPointCount = points.m_count;
        LwElements elements;
        FenceObj fence(elements);
        Tag* opt = OptItemTag(Opt::kFence);
        HCell* data = opt ? dynamic_cast<HCell*>(opt->Value()) : nullptr;
        if (!data) return {};
        // A null shape leaves that kind of piece out of the fence, which is how the switches are
        // imitated here.
        Shape3D* column = withColumn ? dynamic_cast<Shape3D*>(d.columnLibrary->ShapeMP()) : nullptr;
        Shape3D* panel = withFence ? dynamic_cast<Shape3D*>(d.fenceLibrary->ShapeMP()) : nullptr;
        fence.AllocFence(
            *data->TagValueAt(FenceObjOpt::kFenceStepDist), *data->TagValueAt(FenceObjOpt::kFenceStepOffset), points,
            ends, column, panel, o.fenceColumnDepth, o.fenceDepth, tool.TagValueAt(NetTool::kStart)->Int() != 0,
            tool.TagValueAt(NetTool::kEnd)->Int() != 0, o.fenceLastSegmentOnly != 0, o.shapeInstances != 0 ? 1 : 0);
        // The fence is built in the tool's own frame. This carries it to world coordinates, where
        // the live faces are.
        fence.m_polys.TransfAuto(cs);
        // The fence's frames mirror the shapes; the Top view's frame mirrors them back.
        m_rightFrame = cs.IsRight();
        if (m_rightFrame) fence.m_polys.Flip();
        return LoopsOf(fence.m_polys);
    }
    void Terrain(double y, double x0, double x1)
    {
        // One flat quad at height y, from -1 to 1 in z. The chains along z = 0 pass over its
        // middle, so x0 and x1 alone decide whether it lies under them.
        LwMeshBuilder b(m_host.polygons);
        m_terrain.push_back(b.PolygonAt(LwMeshBuilder::kFace, {{x0, y, -1}, {x0, y, 1}, {x1, y, 1}, {x1, y, -1}}));
    }

    // The lowest corner of the fence built with projection along (0, 0, 0), (3, 0, 0).
    double ProjectedLowest()
    {
        // Saved before the tool starts. The snap option set by the layer test is stored by the
        // same call.
        options->fenceProjectToTerrain = 1;
        EXPECT_EQ(SaveOptions(options, g_opt), 1);
        LwToolRun run(m_host);
        Start(run);
        Chain(run, {{0, 0, 0}, {3, 0, 0}});
        const std::vector<Loop> faces = Faces();
        // The EXPECT form is needed because the function returns a value and ASSERT would not
        // compile. With no faces it returns 1e300, which the caller's comparison rejects as well.
        EXPECT_FALSE(faces.empty());
        double y0 = 1e300;
        for (const Loop& l : faces)
            for (const V3& v : l) y0 = std::min(y0, v.y);
        // The build is thrown away, so a second call in the same test finds the terrain without an
        // old fence.
        run.End(false);
        run.Done();
        return y0;
    }

    LwHost m_host;
    std::unique_ptr<InstanceLibrary> m_library;
    // Every terrain polygon belongs in here, or Faces would take it for a part of the fence.
    std::vector<const LwCorePolygon*> m_terrain;
    int m_lastPointCount = 0;
    // Set by Direct, so it says something only after that call.
    bool m_rightFrame = true;
};

TEST_F(FenceToolTest, ActivationLibrariesAndDone)
{
    {
        LwToolRun run(m_host);
        // This activation must be refused with 1. The block ends the refused run before the real
        // one starts.
        EXPECT_EQ(run.Activate(&Activate_q_FenceTool, 3), 1);
    }
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_FenceTool), 0);
    st_FenceData* d = Record(run);
    OPTIONS* o = options.Obj();
    ASSERT_TRUE(d && o && d->tool && d->fenceLibrary && d->columnLibrary);
    EXPECT_EQ(d->test, 1);
    EXPECT_EQ(d->tool->ModeValue(), 1);
    // The libraries work on the records inside the options, not on copies, so a shape chosen in
    // the form is an option changed.
    EXPECT_EQ(d->fenceLibrary->m_current, &o->fenceShapeLibrary);
    EXPECT_EQ(d->columnLibrary->m_current, &o->fenceColumnLibrary);
    EXPECT_EQ(d->fenceLibrary->m_elements, d->in);
    EXPECT_EQ(d->fenceLibrary->PresetCount(), 1);
    EXPECT_EQ(d->columnLibrary->PresetCount(), 1);
    ASSERT_NE(run.Panel(), nullptr);
    // The shared pointers to the two libraries are checked once the panel is open. Done has to set
    // them back to null, so nothing keeps pointing at the libraries of a finished tool.
    EXPECT_EQ(glv.lib, d->fenceLibrary);
    EXPECT_EQ(glv.lib2, d->columnLibrary);
    EXPECT_EQ(glv.presetLib, nullptr);
    run.Done();
    EXPECT_EQ(glv.lib, nullptr);
    EXPECT_EQ(glv.lib2, nullptr);
}

TEST_F(FenceToolTest, TwoColumnsAndOnePanelAsFenceObjBuildsThem)
{
    LwToolRun run(m_host);
    Start(run);
    Chain(run, {{0, 0, 0}, {3, 0, 0}});
    const std::vector<Loop> faces = Faces();
    const Count count = Boxes(faces);
    // One column at each end of the open chain.
    EXPECT_EQ(count.columns, 2);
    // The panel: its 1 m shape repeated along the 2.9 m between the columns.
    EXPECT_GE(count.panels, 1);
    // A column is 0.1 wide and centred on its point, so the panel starts at 0 + 0.05 and ends at 3
    // - 0.05.
    EXPECT_NEAR(count.panelX0, 0.05, 1e-9);
    EXPECT_NEAR(count.panelX1, 2.95, 1e-9);
    // Called before End and Done, because it reads the chain and the libraries from the running
    // tool.
    const std::vector<Loop> direct = Direct(*Record(run));
    // In the Top view the frame is not a right-handed one, so Direct leaves the faces as they
    // come, without the flip.
    EXPECT_FALSE(m_rightFrame);
    ASSERT_EQ(direct.size(), faces.size());
    for (std::size_t p = 0; p < faces.size(); ++p) {
        ASSERT_EQ(direct[p].size(), faces[p].size()) << p;
        // Corner by corner, so the order of the faces and the first corner of each must agree too,
        // not just the shape.
        for (std::size_t k = 0; k < faces[p].size(); ++k) EXPECT_LT((direct[p][k] - faces[p][k]).Length(), 1e-12);
    }
    run.End(true);
    run.Done();
}

TEST_F(FenceToolTest, ALockedSquareBuildsFourPanelsAndFourColumns)
{
    LwToolRun run(m_host);
    Start(run);
    Chain(run, {{0, 0, 0}, {3, 0, 0}, {3, 0, 3}, {0, 0, 3}});
    // The button only closes the chain; the step after it brings the mesh up to date.
    EXPECT_TRUE(run.Press(kFenClose));
    run.Step();
    st_FenceData* d = Record(run);
    EXPECT_EQ(d->tool->LockedValue(), 1);
    const std::vector<Loop> faces = Faces();
    const Count count = Boxes(faces);
    // The closing point falls on the first one and must not bring a fifth column.
    EXPECT_EQ(count.columns, 4);
    // Four sides of 3 m, each 2.9 m of panel between its columns.
    EXPECT_NEAR(count.panelLength, 4 * 2.9, 1e-9);
    EXPECT_EQ(Direct(*d).size(), faces.size());
    // The four corners and the first one repeated.
    EXPECT_EQ(m_lastPointCount, 5);
    // "Delete last" opens the closed chain, then takes its last point.
    EXPECT_TRUE(run.Press(kFenDeleteLast));
    EXPECT_EQ(d->tool->LockedValue(), 0);
    // The first press changes the lock alone and all four points remain. It takes the second press
    // to bring the count to 3.
    EXPECT_EQ(d->tool->PointCount(), 4);
    EXPECT_TRUE(run.Press(kFenDeleteLast));
    EXPECT_EQ(d->tool->PointCount(), 3);
    run.End(false);
    run.Done();
}

TEST_F(FenceToolTest, InstancesNameTheLibraryShapes)
{
    LwToolRun run(m_host);
    Start(run);
    // Switched on before the first point, so the fence is made of instances from the start.
    EXPECT_EQ(SetInt(run, kFenShapeInstances, 1), 2);
    Chain(run, {{0, 0, 0}, {3, 0, 0}});
    // A multiset, because the two columns have the same name: a plain set would not notice if one
    // were absent.
    std::multiset<std::string> names;
    for (LwCorePolygon* p : m_host.polygons.Live())
        if (p->type == kLwTypeSHP3) {
            ShpInst inst;
            ASSERT_TRUE(ReadInstancePolygon(inst, p, m_host.polygons.Access()));
            names.insert(std::string(inst.folder.Text()) + "/" + inst.name.Text());
        }
    EXPECT_EQ(names, (std::multiset<std::string>{"c/Column.s3d", "c/Column.s3d", "f/Panel.s3d"}));
    // The shapes must not be written as polygons beside their instances.
    EXPECT_TRUE(Faces().empty());
    run.End(true);
    run.Done();
}

// In the Top view the tool's Z is +Y: the chain at y 0 over a terrain at y -1 lands on it (the hit's
// parameter is -1 on the whole line); over empty space it stays.
TEST_F(FenceToolTest, ProjectionLandsOnTheTerrain)
{
    // The terrain reaches from x = -1 to 4, past both ends of the chain from 0 to 3, so every
    // point has ground under it. The lowest corner is then the foot of the pieces at -1.
    Terrain(-1, -1, 4);
    EXPECT_NEAR(ProjectedLowest(), -1.0, 1e-9);
}

TEST_F(FenceToolTest, ProjectionOverEmptySpaceLeavesThePoints)
{
    // This terrain begins at x = 10, well beyond the chain's end at 3. The projection finds
    // nothing and the fence stays at 0.
    Terrain(-1, 10, 11);
    EXPECT_NEAR(ProjectedLowest(), 0.0, 1e-9);
}

TEST_F(FenceToolTest, SwitchesHideRowsAndDropShapes)
{
    LwToolRun run(m_host);
    Start(run);
    EXPECT_EQ(SetInt(run, kFenFence, 0), 2);
    // With the fence off, its four rows lose their values, while the column's depth keeps its own.
    for (std::uint32_t id : {kFenFenceDepth, kFenFenceShape, kFenFenceLibrary, kFenFenceRows})
        EXPECT_EQ(run.Get(id), nullptr) << std::hex << id;
    EXPECT_NE(run.Get(kFenColumnDepth), nullptr);
    Chain(run, {{0, 0, 0}, {3, 0, 0}});
    const Count count = Boxes(Faces());
    EXPECT_EQ(count.columns, 2);
    EXPECT_EQ(count.panels, 0);
    // The reference is built without a panel shape, so equal sizes show that the switch has the
    // effect of a missing shape.
    EXPECT_EQ(Direct(*Record(run), false, true).size(), Faces().size());
    run.End(false);
    // The fence is still off from above, so with the column off as well there is nothing left to
    // build.
    EXPECT_EQ(SetInt(run, kFenColumn, 0), 2);
    Chain(run, {{0, 0, 0}, {3, 0, 0}});
    EXPECT_TRUE(Faces().empty());
    run.End(false);
    run.Done();
}

TEST_F(FenceToolTest, OptionsBytesAndShapeIndex)
{
    // Added before the tool starts, so that its library finds three shapes: indices 0, 1 and 2.
    ASSERT_TRUE(m_library->AddBox("f", "Panel2.s3d", V3(2, 1, 0.05), {}, "ShapeLibFence"));
    ASSERT_TRUE(m_library->AddBox("f", "Panel3.s3d", V3(3, 1, 0.05), {}, "ShapeLibFence"));
    LwToolRun run(m_host);
    Start(run);
    st_FenceData* d = Record(run);
    Path<char> record;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    EXPECT_EQ(SetInt(run, kFenFenceRows, 0), 2);
    // A row count of 0 is stored as 1. It is read from the file on disk, which shows that the set
    // was saved and where the value lies in the record.
    EXPECT_EQ(IntAt(ReadBytes(record.Text()), 2648), 1);
    ASSERT_EQ(d->fenceLibrary->PresetCount(), 3);
    EXPECT_EQ(SetInt(run, kFenFenceShape, 2), 2);
    EXPECT_EQ(options->fenceShapeLibrary.file, 2);
    EXPECT_EQ(SetInt(run, kFenFenceShape, 9), 2);
    // 9 lies beyond the three shapes. The set is still answered with 2, but the option keeps the
    // last good index while the library's own tag holds the 9.
    EXPECT_EQ(options->fenceShapeLibrary.file, 2);
    EXPECT_EQ(d->fenceLibrary->TagValueAt(BShapeLibrary::kFileIndex)->Int(), 9);
    run.Done();
}

TEST_F(FenceToolTest, FormConformsToItsTable)
{
    LwToolRun run(m_host);
    Start(run);
    st_FenceData* d = Record(run);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    using S = XPanelSet;
    // The sets include values out of range that come back corrected: instances 3 as 1, preview
    // rows -3 as 1, and "Last segment only" 4 as 1. Setting the "Close" button or an unknown id is
    // answered with 0 and changes nothing.
    const XPanelTable table{
        "fence",
        {{kFenShapeInstances, "Shape Instances", "iChoice", "integer"},
         {kFenFence, "Fence", "iBoolean", "integer"},
         {kFenFenceDepth, "Depth", "distance", "distance"},
         {kFenFenceThumbnail, "dThumbnail", "dThumbnail", "dThumbnail"},
         {kFenFenceShape, "Shape", "iPopChoice", "integer"},
         {kFenFenceLibrary, "Library", "iPopChoice", "integer"},
         {kFenFenceRows, "preview rows", "integer", "integer"},
         {kFenColumn, "Column", "iBoolean", "integer"},
         {kFenColumnDepth, "Depth", "distance", "distance"},
         {kFenColumnThumbnail, "dThumbnail", "dThumbnail", "dThumbnail"},
         {kFenColumnShape, "Shape", "iPopChoice", "integer"},
         {kFenColumnLibrary, "Library", "iPopChoice", "integer"},
         {kFenColumnRows, "preview rows", "integer", "integer"},
         {kFenLocked, "Locked", "iBoolean", "integer"},
         {kFenAutoLock, "Auto Lock", "iBoolean", "integer"},
         {kFenClose, "Close", "vButton", "vButton"},
         {kFenDeleteLast, "Delete last", "vButton", "vButton"},
         {kFenPointIndex, "Point Index", "integer", "integer"},
         {kFenPosition, "Position", "distance3", "distance3"},
         {kFenDistance, "Distance", "distance", "distance"},
         {kFenAngle, "Angle", "angle", "angle"},
         {kFenLastSegment, "Last segment only", "iBoolean", "integer"},
         {kFenProject, "Project to terrain", "iBoolean", "integer"},
         {kFenShowDistance, "Show Distance", "iBoolean", "integer"},
         {kFenShowAngle, "Show Angle", "iBoolean", "integer"}},
        {kLwXpStringList, kLwXpDrawFunc, kLwXpZoomFunc, kLwXpPopFuncs, kLwXpPopFuncs, kLwXpDrawFunc, kLwXpZoomFunc,
         kLwXpPopFuncs, kLwXpPopFuncs, kLwXpDrawnStyle, kLwXpDrawnStyle, kLwXpButton, kLwXpButton, kLwXpDivider},
        // No chain yet: no active handle, no distance or angle.
        {kFenFenceThumbnail, kFenColumnThumbnail, kFenClose, kFenDeleteLast, kFenPosition, 0x8FFE},
        {
            {kFenShapeInstances, S::Int, {3}, 2, {1}, true, 1, 1},
            {kFenFenceDepth, S::Double, {0.8}, 2, {0.8}, true, 1, 1},
            {kFenColumnDepth, S::Double, {1.5}, 2, {1.5}, true, 1, 1},
            {kFenColumnRows, S::Int, {-3}, 2, {1}, true, 1, 1},
            {kFenLastSegment, S::Int, {4}, 2, {1}, true, 1, 1},
            {kFenProject, S::Int, {1}, 2, {1}, true, 1, 1},
            {kFenShowDistance, S::Int, {1}, 2, {1}, true, 1, 1},
            {kFenShowAngle, S::Int, {1}, 2, {1}, true, 1, 1},
            {kFenAutoLock, S::Int, {1}, 2, {1}, true, 1, 1},
            {kFenClose, S::Int, {1}, 0, {}, false, 0, 0},
            {0x8FFE, S::Int, {1}, 0, {}, false, 0, 0},
        },
    };
    for (const std::string& diff : XPanelConformance(*form, table, {record.Text(), tree.Text()}, &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    // The button hands its callback the tool's own record, so a press acts on this run.
    EXPECT_EQ(form->GetData(kFenDeleteLast), d);
    run.Done();
}

// The end-to-end script's HOME: the fence and column library and the options (both kinds of
// fence piece on, the crossing as polygons, mode 2, width 4) copied below KALDO_FENCE_E2E_HOME.
TEST_F(FenceToolTest, WritesTheLibraryForLwhost)
{
    const char* target = std::getenv("KALDO_FENCE_E2E_HOME");
    // An unset or empty variable falls back to a folder in the test's home, so the test also runs
    // without the script.
    const std::string home = target && *target ? std::string(target) : m_home / "e2e";
    InstanceLibrary library(home);
    ASSERT_TRUE(library.AddBox("f", "Panel.s3d", V3(1, 1, 0.05), {}, "ShapeLibFence"));
    ASSERT_TRUE(library.AddBox("c", "Column.s3d", V3(0.1, 1.2, 0.1), {}, "ShapeLibColumn"));
    OPTIONS* o = options.Obj();
    o->crossWalkGeometryType = 1;
    o->crossWalkMode = 2;
    o->crossWalkWidth = 4;
    o->crossWalkLineWidth = 0.5;
    o->crossWalkLineSpace = 0.5;
    // Brings the files on disk up to date before they are copied below.
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    for (const char* path : {record.Text(), tree.Text()}) {
        const std::string from = path;
        // A search that may match at position 0 only, so this is a test for a prefix. The next
        // line cuts that prefix off, which makes sense only if the path lies below the test's
        // home.
        ASSERT_EQ(from.rfind(m_home.Dir(), 0), 0u) << from;
        const std::filesystem::path to = home + from.substr(m_home.Dir().size());
        // The folders come first, because copy_file does not create them. Overwriting lets the
        // script use the same target folder again.
        std::filesystem::create_directories(to.parent_path());
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
        EXPECT_EQ(ReadBytes(to.string()), ReadBytes(from));
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(home + "/presets/ShapeLibFence/f/Panel.s3d"));
    EXPECT_TRUE(std::filesystem::is_regular_file(home + "/presets/ShapeLibColumn/c/Column.s3d"));
}

// With "BG LAYERS SNAP" the projection sees the terrain on layer 2; without it the chain stays.
TEST_F(FenceToolTest, BackgroundLayersCarryTheTerrain)
{
    LwMeshBuilder b(m_host.polygons);
    // The same ground as in the projection test, but on layer 2, and listed as terrain so that it
    // is not counted with the fence.
    m_terrain.push_back(
        b.OnLayer(2).PolygonAt(LwMeshBuilder::kFace, {{-1, -1, -1}, {-1, -1, 1}, {4, -1, 1}, {4, -1, -1}}));
    m_host.layerListScripted = true;
    m_host.layerListText = "1 2";
    for (const int background : {1, 0}) {
        SCOPED_TRACE(background);
        // Set in memory only; ProjectedLowest saves it before it starts the tool. That call also
        // drops its fence at the end, so the second round starts from the bare terrain.
        options->snapOptions.snapBackgroundLayers = background;
        EXPECT_NEAR(ProjectedLowest(), background ? -1.0 : 0.0, 1e-9);
    }
}
