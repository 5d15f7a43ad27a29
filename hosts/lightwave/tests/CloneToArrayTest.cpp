// The clone-to-array tool in the headless Modeler: the library blocks, the spacing rules on a
// dragged box, the test answers and the kept copies, and its form's table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/edit/ArrayTool.h"
#include "core/objects/PipeObjOpt.h"
#include "hosts/lightwave/LwShapeLibrary.h"
#include "hosts/lightwave/classic/CloneForm.h"
#include "hosts/lightwave/classic/CloneToArray.h"
#include "hosts/lightwave/classic/frame/ClassicLibraryRoot.h"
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
namespace cf = clone_form;

// Control ids of this tool's own form rows, passed to Set and Get. The library and instance rows
// take their ids from clone_form instead.
enum : std::uint32_t {
    kSizeX = 0x8013,
    kSizeY = 0x8014,
    kSizeZ = 0x8015,
    kSpacing = 0x8020,
    kPriority = 0x8021,
    kScaling = 0x8022,
    kCountX = 0x8023,
    kCountY = 0x8024,
    kCountZ = 0x8025,
    kGapX = 0x8028,
};

// One copy as measured from the finished mesh: box centre, signed volume and box size. A copy
// scaled along X shows in both the volume and extent.x.
struct Piece {
    V3 centre;
    double volume;
    V3 extent;
};
}  // namespace

class CloneToArrayTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, then this test's host is made current. The options go
        // back to their defaults because tests here write to them, for example cloneLibraryType.
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        options.Obj()->DefaultOptions();
    }
    // Takes the host as an argument because the spacing test builds a new Modeler per case. The
    // faces are selected since the selection is what the tool clones.
    static void SelectedCube(LwHost& host)
    {
        LwMeshBuilder b(host.polygons);
        for (LwPolygonHandle f : b.Box({0, 0, 0}, {1, 1, 1})) b.SelectPolygon(f);
    }
    // The tool instance is untyped; the cast holds only after a successful Activate with
    // Activate_CloneToArray.
    static st_CloneToArrayData* Rec(LwToolRun& run) { return static_cast<st_CloneToArrayData*>(run.Tool().instance); }
    // Set takes the address of the value, so the pointed-to type must match the control: int here,
    // double in SetDbl. The tests expect 2 as the answer to an accepted value.
    static int SetInt(LwToolRun& run, std::uint32_t id, int v) { return run.Set(id, &v); }
    static int SetDbl(LwToolRun& run, std::uint32_t id, double v) { return run.Set(id, &v); }
    // A control without a value reads as -1, which no expected size equals, so the check fails
    // without a null pointer being read.
    static double Dbl(LwToolRun& run, std::uint32_t id)
    {
        const void* p = run.Get(id);
        return p ? *static_cast<const double*>(p) : -1.0;
    }
    // The pieces besides the source, in creation order; each closed and outward.
    static std::vector<Piece> Copies(const LwHost& host)
    {
        std::vector<Piece> out;
        const auto pieces = Pieces(host);
        // Starts at 1 because piece 0 is the source cube, whose faces were made before the copies.
        // A mesh without a source would lose its first copy here.
        for (size_t k = 1; k < pieces.size(); ++k) {
            const MeshReport r = CheckMesh(FacesOf(pieces[k]));
            EXPECT_TRUE(r.Closed() && r.Outward()) << r.Text();
            V3 lo = pieces[k][0][0], hi = lo;
            for (const auto& l : pieces[k])
                for (const V3& p : l) {
                    lo = V3(std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z));
                    hi = V3(std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z));
                }
            out.push_back({Centroid(pieces[k]), r.volume, hi - lo});
        }
        // The list returned is ordered by the X of the centres, so the difference between
        // neighbours is the step along the row.
        std::sort(out.begin(), out.end(), [](const Piece& a, const Piece& b) { return a.centre.x < b.centre.x; });
        return out;
    }
    // A run over the selected cube: the box dragged in Top from the origin to (4, 0, 0), then the
    // Y and Z sizes and counts set to 0 and 1.
    void Drag(LwToolRun& run)
    {
        ASSERT_EQ(run.Activate(&Activate_CloneToArray), 0);
        run.Drag(1, {0, 0, 0}, {{4, 0, 0}});
        // Zero Y and Z sizes with counts of 1 reduce the array to a single row along X, so the
        // tests can work with one step and one count.
        ASSERT_EQ(SetDbl(run, kSizeY, 0), 2);
        ASSERT_EQ(SetDbl(run, kSizeZ, 0), 2);
        ASSERT_EQ(SetInt(run, kCountY, 1), 2);
        ASSERT_EQ(SetInt(run, kCountZ, 1), 2);
    }
    LwHost m_host;
};

TEST_F(CloneToArrayTest, LibraryBlocksAndTheSourceChoosesTheCurrentOne)
{
    {
        // The inner block ends this refused run before the next one starts on the same host.
        LwToolRun other(m_host);
        EXPECT_EQ(other.Activate(&Activate_CloneToArray, 5), 1) << "another version makes nothing";
        EXPECT_FALSE(other.IsActive());
    }
    OPTIONS* o = options.Obj();
    // Type 2 is the 3D library. It decides which block source 1 selects below, and leaves source 0
    // unaffected.
    o->cloneLibraryType = 2;
    for (int source : {0, 1}) {
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_CloneToArray), 0);
        st_CloneToArrayData* d = Rec(run);
        EXPECT_EQ(d->test, 1);
        BShapeLibrary* lib = d->clone->LibraryP();
        ASSERT_NE(lib, nullptr);
        // Asserted, not just expected, because the next lines index the array up to 3.
        ASSERT_EQ(lib->m_records.m_count, 4);
        // Addresses are compared: the library must point at the blocks inside the options
        // themselves, so that edits through the form land there. The scene block comes last, at
        // index 3.
        EXPECT_EQ(lib->m_records.m_array[0], &o->cloneLibrary1D);
        EXPECT_EQ(lib->m_records.m_array[1], &o->cloneLibrary2D);
        EXPECT_EQ(lib->m_records.m_array[2], &o->cloneLibrary3D);
        EXPECT_EQ(lib->m_records.m_array[3], &o->cloneLibrary0);
        EXPECT_EQ(lib->m_root, ClassicLibraryRoot());
        ASSERT_EQ(SetInt(run, cf::kSource, source), 2);
        // Source 0 picks the block for scene objects; source 1 picks by cloneLibraryType, here 2,
        // hence the 3D block.
        EXPECT_EQ(lib->m_current, source == 0 ? &o->cloneLibrary0 : &o->cloneLibrary3D);
        if (source == 1) {
            // A full run then done.
            SelectedCube(m_host);
            run.Drag(1, {0, 0, 0}, {{4, 0, 0}});
            run.End(true);
        }
        // Done is called for both sources: after a mere change of source, and after a complete
        // drag and End.
        run.Done();
    }
}

TEST_F(CloneToArrayTest, SpacingRulesOnTheDraggedBox)
{
    // The unit cube is cloned along X in four ways. Spacing 0 sets the pivots over the size, 1
    // fits the copies' bounds into it; priority 1 works from the gap, and scaling 1 stretches the
    // copies to fit.
    struct Case {
        int spacing, priority, scaling, countX;
        // With priority 1 the typed size of 5 and gap of 0.5 decide the number: 4 copies come out
        // although countX is 3.
        double gapX, sizeX;
        // Expected number of copies, the source not counted. Rows one and two keep the typed 3.
        int copies;
        // Row one: 4 / (3 - 1) = 2. Row two: (4 - 1) / (3 - 1) = 1.5. Row three: 1 + 0.5 = 1.5,
        // and the size grows to 4 * 1 + 3 * 0.5 = 5.5. Row four: the length becomes (5 - 3 * 0.5)
        // / 4 = 0.875, the step 0.875 + 0.5 = 1.375, and the size stays 5.
        double step, length, readSizeX;
    } cases[] = {
        {0, 0, 0, 3, 0.0, 4.0, 3, 2.0, 1.0, 4.0},
        {1, 0, 0, 3, 0.0, 4.0, 3, 1.5, 1.0, 4.0},
        {1, 1, 0, 3, 0.5, 5.0, 4, 1.5, 1.0, 5.5},
        {1, 1, 1, 3, 0.5, 5.0, 4, 1.375, 0.875, 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spacing << c.priority << c.scaling);
        // A new Modeler per case, so copies kept by one case are not counted in the next.
        LwHost host;
        host.MakeCurrent();
        SelectedCube(host);
        LwToolRun run(host);
        Drag(run);
        ASSERT_EQ(SetInt(run, kSpacing, c.spacing), 2);
        ASSERT_EQ(SetInt(run, kPriority, c.priority), 2);
        ASSERT_EQ(SetInt(run, kScaling, c.scaling), 2);
        ASSERT_EQ(SetInt(run, kCountX, c.countX), 2);
        ASSERT_EQ(SetDbl(run, kGapX, c.gapX), 2);
        // The size is typed after the drag, replacing the 4 that the drag gave; cases three and
        // four need 5.
        ASSERT_EQ(SetDbl(run, kSizeX, c.sizeX), 2);
        run.Build();
        // Read after Build, because the build can correct the size: in the third case the typed 5
        // reads back as 5.5.
        EXPECT_NEAR(Dbl(run, kSizeX), c.readSizeX, 1e-9);
        // End(true) keeps the result, so the copies can still be measured in the host after Done.
        run.End(true);
        run.Done();
        const std::vector<Piece> copies = Copies(host);
        ASSERT_EQ(int(copies.size()), c.copies);
        for (size_t k = 0; k < copies.size(); ++k) {
            // The cross-section stays 1 by 1, so the volume equals the length along X. A copy
            // scaled in Y or Z too would fail here.
            EXPECT_NEAR(copies[k].volume, c.length, 1e-9) << k;
            EXPECT_NEAR(copies[k].extent.x, c.length, 1e-9) << k;
            if (k) {
                EXPECT_NEAR(copies[k].centre.x - copies[k - 1].centre.x, c.step, 1e-9) << k;
            }
            // An equal Z shows that the row runs straight along X.
            EXPECT_NEAR(copies[k].centre.z, copies[0].centre.z, 1e-9) << k;
        }
    }
}

TEST_F(CloneToArrayTest, TestAnswersAndTheKeptCopies)
{
    SelectedCube(m_host);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_CloneToArray), 0);
    st_CloneToArrayData* d = Rec(run);
    // Not placed yet: the build writes nothing.
    EXPECT_EQ(run.Build(), nullptr);
    // Activation leaves test at 1, and the build brings it down to 0 even when there is nothing to
    // write.
    EXPECT_EQ(d->test, 0);
    EXPECT_EQ(Pieces(m_host).size(), 1u);
    LwToolEvent up = LwToolRun::ViewEvent(1, {4, 0, 0}, 0.01);
    // Both fields are cleared so that the checks below can pass only if the up handler sets them.
    d->test = 0;
    d->dirty = 0;
    // The handler is called through the tool's own table, so test can be read as the handler left
    // it, before any further step of the run.
    run.Tool().tool->up(run.Tool().instance, &up);
    EXPECT_EQ(d->test, 1);
    EXPECT_NE(d->dirty, 0);
    // End(false) drops this run, so the next one starts from the source cube alone.
    run.End(false);
    run.Done();

    // A left-button box of 3 copies, kept by a right-button down, then a second box.
    LwToolRun second(m_host);
    ASSERT_EQ(second.Activate(&Activate_CloneToArray), 0);
    d = Rec(second);
    second.Drag(1, {0, 0, 0}, {{4, 0, 0}});
    ASSERT_EQ(SetDbl(second, kSizeY, 0), 2);
    ASSERT_EQ(SetDbl(second, kSizeZ, 0), 2);
    ASSERT_EQ(SetInt(second, kCountY, 1), 2);
    ASSERT_EQ(SetInt(second, kCountZ, 1), 2);
    ASSERT_EQ(SetInt(second, kSpacing, 0), 2);
    ASSERT_EQ(SetInt(second, kCountX, 3), 2);
    ASSERT_EQ(SetDbl(second, kSizeX, 4), 2);
    second.Build();
    // Pivot spacing over a size of 4 with a count of 3 puts the copies 2 apart. This number is the
    // baseline for the check after the commit.
    ASSERT_EQ(Copies(m_host).size(), 3u);
    LwToolEvent alt = LwToolRun::ViewEvent(1, {0, 0, 10}, 0.01);
    // The flag alone makes this a right-button down; the view, position and scale match the plain
    // event used further on.
    alt.flags = kLwToolFlagAltButton;
    EXPECT_EQ(second.Tool().tool->down(second.Tool().instance, &alt), 1);
    // Test 4 is the answer that has the kept copies committed; the Step below acts on it, and the
    // commit count goes to 1.
    EXPECT_EQ(d->test, 4);
    second.Step();
    EXPECT_EQ(second.commits, 1);
    const std::vector<Piece> kept = Copies(m_host);
    ASSERT_EQ(kept.size(), 3u) << "the kept copies stay, none twice";
    LwToolEvent left = LwToolRun::ViewEvent(1, {0, 0, 10}, 0.01);
    // The same position without the flag starts a new box, so test returns to 1, the answer for a
    // rebuild.
    EXPECT_EQ(second.Tool().tool->down(second.Tool().instance, &left), 1);
    EXPECT_EQ(d->test, 1);
    // The next array adds its copies to the kept ones.
    second.Adjust(LwToolRun::ViewEvent(1, {2, 0, 10}, 0.01), 0);
    // The second box runs from (0, 0, 10) to (2, 0, 10), away in Z from the kept row, so its
    // copies cannot fall on the old ones by position.
    second.Up(LwToolRun::ViewEvent(1, {2, 0, 10}, 0.01));
    second.End(true);
    second.Done();
    const std::vector<Piece> all = Copies(m_host);
    // Only growth is checked, since the exact number would depend on the settings carried over
    // from the first box.
    EXPECT_GT(all.size(), 3u);
    // Each pair of centres is compared once. A kept copy written again by the second array would
    // lie on its twin, at a distance near 0.
    for (size_t a = 0; a < all.size(); ++a)
        for (size_t b = a + 1; b < all.size(); ++b)
            EXPECT_GT((all[a].centre - all[b].centre).Length(), 1e-6) << "a copy twice at " << all[a].centre.x;
}

TEST_F(CloneToArrayTest, LibraryCubeAsInstances)
{
    InstanceLibrary shapes(m_home.Dir());
    ASSERT_TRUE(shapes.AddCube("Cubes", "cube.s3d", "CubeSurf"));
    // A second, empty folder stands beside "Cubes", so the folder must be found by name and its
    // index cannot be taken for granted.
    std::filesystem::create_directories(shapes.Root() + "/ShapeLib3D/Empty");
    // The folders were made after the fixture's setup, so the root is read again before the tool
    // is activated and lists them.
    RefreshClassicLibraryRoot();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_CloneToArray), 0);
    st_CloneToArrayData* d = Rec(run);
    // Source 1 switches to the library and type 2 to the 3D block. Both come before the folder
    // list is asked for, as they decide which library it belongs to.
    ASSERT_EQ(SetInt(run, cf::kSource, 1), 2);
    ASSERT_EQ(SetInt(run, cf::kLibType, 2), 2);
    BShapeLibrary* lib = d->clone->LibraryP();
    std::vector<std::string> folders;
    ASSERT_TRUE(run.Panel()->PopupItems(cf::kLibrary, folders));
    const auto at = std::find(folders.begin(), folders.end(), "Cubes");
    ASSERT_NE(at, folders.end());
    ASSERT_EQ(SetInt(run, cf::kLibrary, int(at - folders.begin())), 2);
    ASSERT_EQ(SetInt(run, cf::kShape, 0), 2);
    // The folder holds the one cube, so index 0 is its sole valid preset; the Instances row below
    // builds on that choice.
    ASSERT_EQ(lib->PresetCount(), 1);
    ASSERT_TRUE(lib->IsPresetValid(0));
    // A draw alone brings the item's surface into the object.
    EXPECT_EQ(m_host.polygons.FindSurface("CubeSurf"), nullptr);
    LwRecWireDraw draw;
    draw.access.axis = kLwAxisTop;
    draw.access.pxScale = 0.01;
    run.Draw(draw);
    const LwSurface* surface = m_host.polygons.FindSurface("CubeSurf");
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->listed);
    ASSERT_EQ(SetInt(run, cf::kInstances, 1), 2);
    EXPECT_TRUE(d->clone->IsInst());
    // Instancing on: the collision choice shows; its settings with a collision type only.
    EXPECT_NE(run.Get(cf::kInstances), nullptr);
    EXPECT_NE(run.Get(cf::kCollision), nullptr);
    // A null answer from Get is how the form reports a row that is not available in the present
    // state.
    for (std::uint32_t id : {cf::kRatio, cf::kSelf, cf::kScene}) EXPECT_EQ(run.Get(id), nullptr) << std::hex << id;
    ASSERT_EQ(SetInt(run, cf::kCollision, 1), 2);
    for (std::uint32_t id : {cf::kRatio, cf::kSelf, cf::kScene}) EXPECT_NE(run.Get(id), nullptr) << std::hex << id;
    // Collision goes back to off before the drag, so the count of three further down is taken
    // without it.
    ASSERT_EQ(SetInt(run, cf::kCollision, 0), 2);
    run.Drag(1, {0, 0, 0}, {{4, 0, 0}});
    for (std::uint32_t id : {kSizeY, kSizeZ}) ASSERT_EQ(SetDbl(run, id, 0), 2);
    ASSERT_EQ(SetInt(run, kCountY, 1), 2);
    ASSERT_EQ(SetInt(run, kCountZ, 1), 2);
    ASSERT_EQ(SetInt(run, kSpacing, 0), 2);
    ASSERT_EQ(SetInt(run, kCountX, 3), 2);
    ASSERT_EQ(SetDbl(run, kSizeX, 4), 2);
    run.Build();
    run.End(true);
    run.Done();
    // The frames' origins (point 0 of each 'SHP3') 2 apart along X.
    std::vector<double> origins;
    int faces = 0;
    for (const LwCorePolygon* p : m_host.polygons.Live()) {
        // The type is the four characters S, H, P and 3 in one number. The check for empty ids
        // comes before ids[0] is read.
        if (p->type == 0x53485033 && !p->ids.empty())
            origins.push_back(static_cast<const LwCorePoint*>(p->ids[0])->xyz[0]);
        faces += p->type == LwMeshBuilder::kFace;
    }
    // No face may exist at all: nothing was modelled in this host, so a face would mean a copy was
    // written as geometry and not as an instance.
    EXPECT_EQ(faces, 0);
    ASSERT_EQ(origins.size(), 3u);
    std::sort(origins.begin(), origins.end());
    // Three instances over a size of 4 with pivot spacing: 4 / (3 - 1) = 2. Sorting first makes
    // neighbours in the list neighbours in the row.
    EXPECT_NEAR(origins[1] - origins[0], 2.0, 1e-6);
    EXPECT_NEAR(origins[2] - origins[1], 2.0, 1e-6);
}
