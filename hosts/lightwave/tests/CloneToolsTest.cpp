// The clone tools in the headless Modeler: copies of a selected cube placed at picked points and
// around a centre, the library blocks, the up callback, and a source deleted under the tool.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/edit/AngleTool.h"
#include "core/edit/ToolTags.h"
#include "core/objects/PipeObjOpt.h"
#include "core/options/OptionCells.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/Messages.h"
#include "hosts/lightwave/classic/CloneHost.h"
#include "hosts/lightwave/classic/CloneToPoint.h"
#include "hosts/lightwave/classic/CloneToRadial.h"
#include "hosts/lightwave/classic/frame/ClassicLibraryRoot.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/tests/ClonePieces.h"
#include "hosts/lightwave/tests/InstanceLibrary.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/scene/MeshChecks.h"

namespace {
using clone_pieces::Centroid;
using clone_pieces::Pieces;
using V3 = Vec3<double>;
constexpr double kPi = 3.14159265358979323846;

}  // namespace

// The fixture places no geometry itself. Most tests call SelectedCube, the deletion test builds
// its cube by hand to keep the polygon handles, and the library test runs on an empty mesh.
class CloneToolsTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
    }
    // A 1 m cube from lo, every face selected.
    void SelectedCube(const LwMeshBuilder::P3& lo = {0, 0, 0})
    {
        LwMeshBuilder b(m_host.polygons);
        for (LwPolygonHandle f : b.Box(lo, {lo[0] + 1, lo[1] + 1, lo[2] + 1})) b.SelectPolygon(f);
    }
    // The point tool's record, valid from a successful Activate until Done.
    static st_CloneToPointData* Point(LwToolRun& run) { return static_cast<st_CloneToPointData*>(run.Tool().instance); }
    LwHost m_host;
};

// Each piece closed, outward and of 1 m3; their centres in creation order.
std::vector<V3> CheckCubes(const LwHost& host)
{
    // The source was built before any copy, so it comes first and the copies follow from index 1.
    // The volume check applies to every piece, so a scene holding another solid needs its own
    // loop, as in the test with the 2 m cube.
    std::vector<V3> centres;
    for (const auto& piece : Pieces(host)) {
        const MeshReport r = CheckMesh(FacesOf(piece));
        EXPECT_TRUE(r.Closed()) << r.Text();
        EXPECT_TRUE(r.Outward()) << r.Text();
        EXPECT_NEAR(r.volume, 1.0, 1e-9) << r.Text();
        centres.push_back(Centroid(piece));
    }
    return centres;
}

void ExpectNear(const V3& a, const V3& b, double tol = 1e-9)
{
    // The tolerance bounds the distance between the two points, not each coordinate separately. On
    // failure the first point, the measured one, is printed.
    EXPECT_LE((a - b).Length(), tol) << a.x << " " << a.y << " " << a.z;
}

TEST_F(CloneToolsTest, PointBuildsNothingUntilPlacedThenOneCopyAtThePick)
{
    SelectedCube();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_CloneToPoint), 0);
    EXPECT_NE(run.Tool().tool->panel, nullptr);
    st_CloneToPointData* d = Point(run);
    // Activation leaves the test flag raised. The build that follows finds no placement, returns
    // null and still lowers the flag, so no further build is asked for until the user places
    // something.
    EXPECT_EQ(d->test, 1);
    EXPECT_EQ(run.Build(), nullptr);
    EXPECT_EQ(d->test, 0);
    EXPECT_EQ(Pieces(m_host).size(), 1u) << "not phased: nothing written";
    run.Down(LwEventBuilder::Top({3, 0, 0}, 0.01));
    run.End(true);
    run.Done();
    const std::vector<V3> c = CheckCubes(m_host);
    ASSERT_EQ(c.size(), 2u);
    // The source stays where it was. Its pivot is (0.5, 0, 0.5), so a pick at (3, 0, 0) shifts the
    // copy by (2.5, 0, -0.5) and moves the centre from (0.5, 0.5, 0.5) to (3, 0.5, 0).
    ExpectNear(c[0], V3(0.5, 0.5, 0.5));
    // The source's pivot (the middle of its bottom) lands on the picked point.
    ExpectNear(c[1], V3(3, 0.5, 0));
}

TEST_F(CloneToolsTest, PointTwoPlacementsAndTheSourceKeptOverASelectionChange)
{
    SelectedCube();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_CloneToPoint), 0);
    run.Down(LwEventBuilder::Top({3, 0, 0}, 0.01));
    // The alternate button keeps the copy built so far and builds the next one.
    LwToolEvent alt = LwEventBuilder::Top({6, 0, 0}, 0.01);
    alt.flags = kLwToolFlagAltButton;
    EXPECT_EQ(run.Down(alt), 1);
    EXPECT_EQ(run.commits, 1) << "the first copy is kept";
    run.End(true);
    // Another selection while the tool stays active: the copies are still of the cube.
    {
        // The cube is deselected and a 2 m box selected instead. Had the tool read the selection
        // again, the next copy would have volume 8, the loop below would skip it, and three
        // centres would be left instead of four.
        LwMeshBuilder b(m_host.polygons);
        for (LwCorePolygon* p : m_host.polygons.Live()) b.SelectPolygon(p, false);
        for (LwPolygonHandle f : b.Box({0, 0, 10}, {2, 2, 12})) b.SelectPolygon(f);
    }
    run.Down(LwEventBuilder::Top({9, 0, 0}, 0.01));
    run.End(true);
    run.Done();
    std::vector<V3> centres;
    for (const auto& piece : Pieces(m_host)) {
        const MeshReport r = CheckMesh(FacesOf(piece));
        EXPECT_TRUE(r.Closed() && r.Outward()) << r.Text();
        // The box has volume 2 x 2 x 2 = 8, which tells it apart from the unit cubes.
        if (std::fabs(r.volume - 8.0) < 1e-9) continue;  // the other selection
        EXPECT_NEAR(r.volume, 1.0, 1e-9) << r.Text();
        centres.push_back(Centroid(piece));
    }
    // The source comes first, then the copies picked at x = 3, 6 and 9.
    ASSERT_EQ(centres.size(), 4u);
    ExpectNear(centres[1], V3(3, 0.5, 0));
    // The second down continues the kept placement's tool: the copy goes to the pick's column.
    EXPECT_NEAR(centres[2].x, 6, 1e-9);
    EXPECT_NEAR(centres[2].z, 0, 1e-9);
    ExpectNear(centres[3], V3(9, 0.5, 0));
}

TEST_F(CloneToolsTest, PointSourceDeletedBuildsNothingAndWarns)
{
    LwMeshBuilder b(m_host.polygons);
    const std::vector<LwPolygonHandle> cube = b.Box({0, 0, 0}, {1, 1, 1});
    for (LwPolygonHandle f : cube) b.SelectPolygon(f);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_CloneToPoint), 0);
    run.Down(LwEventBuilder::Top({3, 0, 0}, 0.01));
    run.End(true);
    ASSERT_EQ(Pieces(m_host).size(), 2u);
    // The handles kept from the build remove exactly the source's faces; the copy made before
    // stays in the mesh.
    for (LwPolygonHandle f : cube) m_host.polygons.RemovePolygon(f);
    // The queue is emptied first, so the warning checked below can come just from the next down.
    while (msg.GetMessage()) {}
    run.Down(LwEventBuilder::Top({6, 0, 0}, 0.01));
    EXPECT_EQ(Point(run)->test, 0);
    run.End(true);
    // The source is gone and the second down wrote nothing, so one piece is left where there were
    // two.
    EXPECT_EQ(Pieces(m_host).size(), 1u) << "only the first copy";
    EXPECT_EQ(msg.GetMessageType(), Messages::kWarning);
    // The queued type is read before this call, which passes the text on to the host, where the
    // next checks look for it.
    msg.DrawMessages();
    ASSERT_FALSE(m_host.Messages().empty());
    EXPECT_EQ(m_host.Messages().back().text, "Clone source changed: select it again");
    run.Done();
}

TEST_F(CloneToolsTest, PointUpFillsAnUpEvent)
{
    SelectedCube();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_CloneToPoint), 0);
    st_CloneToPointData* d = Point(run);
    // Activation raises the test flag, so both flags are lowered here to show that the up callback
    // sets them itself.
    d->test = 0;
    d->dirty = 0;
    LwToolEvent up = LwEventBuilder::Top({3, 0, 0}, 0.01);
    ASSERT_NE(run.Tool().tool->up, nullptr);
    run.Tool().tool->up(run.Tool().instance, &up);
    EXPECT_EQ(d->test, 1);
    EXPECT_EQ(d->dirty, 3);
    ASSERT_NE(LwFrame::SceneEvent(), nullptr);
    EXPECT_EQ(LwFrame::SceneEvent()->type, MOUSE_UP);
    run.End(false);
    run.Done();
}

TEST_F(CloneToolsTest, RadialCountFourOverAFullTurnRefreshingOnce)
{
    SelectedCube();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_CloneToRadial), 0);
    st_CloneToRadialData* d = static_cast<st_CloneToRadialData*>(run.Tool().instance);
    ASSERT_NE(run.Tool().tool->up, nullptr);
    // The centre, then the radius.
    run.Down(LwEventBuilder::Top({5, 0, 0}, 0.01));
    run.Down(LwEventBuilder::Top({8, 0, 0}, 0.01));
    AngleTool* t = d->clone->ToolP();
    ASSERT_TRUE(t->IsPhased());
    SetTagDblAt(*t, AngleTool::kAngle, 2 * kPi, true);
    *d->clone->RailP()->TagValueAt(CloneRailOpt::kCount)->IntDirt() = 4;
    // The angle and the count were written straight into the cells, past the panel, so the update
    // has to be requested by hand for Step to build.
    d->test = kLwTestUpdate;
    CloneHost::buildRefreshes = 0;
    const int builds = run.builds;
    run.Step();
    EXPECT_EQ(run.builds, builds + 1);
    EXPECT_EQ(CloneHost::buildRefreshes, 1) << "reset, then one refresh";
    run.End(true);
    run.Done();
    const std::vector<V3> c = CheckCubes(m_host);
    // Five pieces are the source and four copies.
    ASSERT_EQ(c.size(), 5u);
    for (int k = 1; k <= 4; ++k) {
        // The copies' centres lie half a cube above the picked plane, so the offset is measured
        // from (5, 0.5, 0) and stays horizontal.
        const V3 r = c[size_t(k)] - V3(5, 0.5, 0);
        EXPECT_NEAR(r.Length(), 3, 1e-9) << k;
        // The index runs round the ring: 1 to 2, 2 to 3, 3 to 4, and 4 back to 1.
        const V3 next = c[size_t(k % 4 + 1)] - V3(5, 0.5, 0);
        EXPECT_NEAR(r.Dot(next), 0, 1e-9) << "a quarter turn to the next, " << k;
        // For two offsets of length 3 at a right angle this product is 9 or -9, depending on the
        // sense of rotation. Either sense is accepted, but the sign comes from the second copy
        // alone, so all four steps must turn the same way.
        EXPECT_NEAR(r.x * next.z - r.z * next.x, c[2].z < 0 ? -9 : 9, 1e-9) << "one way round, " << k;
    }
}

TEST_F(CloneToolsTest, PointBuildRefreshesBeforeAndAfterTheReset)
{
    SelectedCube();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_CloneToPoint), 0);
    // The counter is cleared after activation, so the 2 belongs to the single down: one refresh on
    // each side of the reset. The radial tool's build above counts 1.
    CloneHost::buildRefreshes = 0;
    run.Down(LwEventBuilder::Top({3, 0, 0}, 0.01));
    EXPECT_EQ(CloneHost::buildRefreshes, 2);
    run.End(false);
    run.Done();
}

TEST_F(CloneToolsTest, LibraryBlocksAndTheWrappedShapeIndex)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_CloneToPoint), 0);
    st_CloneToPointData* d = Point(run);
    BShapeLibrary* lib = d->clone->LibraryP();
    ASSERT_NE(lib, nullptr);
    OPTIONS* o = options.Obj();
    // The records are in the order 1D, 2D, 3D and last the block without folder, so a library type
    // can serve as an index into them.
    ASSERT_EQ(lib->m_records.m_count, 4);
    EXPECT_EQ(lib->m_records.m_array[0], &o->cloneLibrary1D);
    EXPECT_EQ(lib->m_records.m_array[1], &o->cloneLibrary2D);
    EXPECT_EQ(lib->m_records.m_array[2], &o->cloneLibrary3D);
    EXPECT_EQ(lib->m_records.m_array[3], &o->cloneLibrary0);
    EXPECT_EQ(lib->m_current, &o->cloneLibrary0) << "Src.Type 0: the block without folder";
    EXPECT_EQ(lib->m_root, ClassicLibraryRoot());

    // Three shapes in a 3D folder; a current index of 7 draws shape 1 and stores it.
    InstanceLibrary shapes(m_home.Dir());
    for (const char* name : {"a.s3d", "b.s3d", "c.s3d"})
        ASSERT_TRUE(shapes.AddShape("F", name, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
    // The shape files are added first, then the root is refreshed, and after that block 2, the 3D
    // one, is made current; the preset count of 3 confirms that the new folder was read.
    RefreshClassicLibraryRoot();
    lib->ChangeLibIndex_LOCK(2, true);
    ASSERT_EQ(lib->PresetCount(), 3);
    // The stored index is taken as given and brought into range while drawing: 7 % 3 = 1.
    lib->SetCurPreset(7);
    LwRecWireDraw draw;
    draw.access.axis = kLwAxisTop;
    draw.access.pxScale = 0.01;
    run.Draw(draw);
    EXPECT_EQ(lib->CurPreset(), 1);
    // In C++ the remainder keeps the sign of the dividend, so -7 % 3 is -1. Adding 3 and taking
    // the remainder again gives 2, a valid index.
    lib->SetCurPreset(-7);
    run.Draw(draw);
    EXPECT_EQ(lib->CurPreset(), 2) << "((-7 % 3) + 3) % 3";
    run.End(false);
    run.Done();
}
