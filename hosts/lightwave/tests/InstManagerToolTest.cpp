// The instance manager in the headless Modeler over the test library: quarter turns and mirrors
// of one selected 2 x 1 instance, replacements by shape and type, the selection and empty-folder
// cases, the form's table and clamps, and the buttons after done.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/foundation/Path.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/InstanceType.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/InstManager.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/tests/InstanceLibrary.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"

namespace {
using V3 = Vec3<double>;

// Works the instance manager through its form's buttons and choices, then reads the instances back
// from the mesh to check where they ended up. The fixture writes a small shape library to disk and
// adds one instance polygon whose points and tags carry placement, shape and library type. The
// tool replaces polygons instead of moving them, so results are read afresh after each step and
// old handles are not reused. Pressing a button steps the run by itself, but setting a value
// doesn't. The last test applies the turn and flip rule directly, without a host.
void ExpectNear(const V3& a, const V3& b, const char* what)
{
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], 1e-6) << what << " component " << k;
}
}  // namespace

class InstManagerTool : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        // Built after the base set-up, since the library lives in the directory of m_home.
        library = std::make_unique<InstanceLibrary>(m_home.Dir());
        const std::string furniture = "ShapeLibFurniture", window = "ShapeLibWindow";
        // The shapes differ in one respect each: b.s3d from a.s3d in its third size, p.s3d in
        // having two snap points. A test can then tell which property decided a replacement.
        ASSERT_TRUE(library->AddBox("set", "a.s3d", V3(2, 1, 1), {}, furniture));
        ASSERT_TRUE(library->AddBox("set", "b.s3d", V3(2, 1, 3), {}, furniture));
        ASSERT_TRUE(library->AddBox("set", "p.s3d", V3(2, 1, 1), {V3(0, 0, 0), V3(1, 0, 0)}, furniture));
        // A folder with no shapes in it, for the case where there is nothing to place.
        std::filesystem::create_directories(library->Root() + "/" + furniture + "/empty");
        ASSERT_TRUE(library->AddBox("w", "old.s3d", V3(2, 1, 1), {}, window, 1));
        ASSERT_TRUE(library->AddBox("w", "win.s3d", V3(1, 1, 0.25), {}, window, 0));
    }
    // The instance of a 2 x 1 footprint at O = (1, 0, 1) on the ground: first axis X, second
    // world Z, third (up) world Y; sizes (2, 1, 1).
    LwPolygonHandle Add(bool selected, const char* slib = "9", const char* dir = "set", const char* part = "a.s3d")
    {
        LwMeshBuilder b(m_host.polygons);
        // The first point is the origin and the other three are the ends of the axes: (3, 0, 1) -
        // (1, 0, 1) gives the first axis a length of 2, and the other two have length 1.
        const std::vector<int> ids = b.Points({{1, 0, 1}, {3, 0, 1}, {1, 0, 2}, {1, 1, 1}});
        LwPolygonHandle pol = b.Polygon(kLwTypeSHP3, ids);
        EXPECT_TRUE(m_host.polygons.SetTag(pol, kLwTagSDIR, dir));
        EXPECT_TRUE(m_host.polygons.SetTag(pol, kLwTagPART, part));
        // The tag holds the library's number, not its position in the form's list: "9" shows there
        // as 6 and "3" as 0.
        EXPECT_TRUE(m_host.polygons.SetTag(pol, kLwTagSLIB, slib));
        if (selected) b.SelectPolygon(pol);
        return pol;
    }
    std::vector<ShpInst> Placed()
    {
        std::vector<ShpInst> out;
        for (LwPolygonHandle pol : m_host.polygons.Polygons(kLwTypeSHP3)) {
            ShpInst inst;
            // A failed read is reported but still adds an entry, so the size of the result is
            // always the number of instance polygons.
            EXPECT_TRUE(ReadInstancePolygon(inst, pol, m_host.polygons.Access()));
            out.push_back(inst);
        }
        return out;
    }
    st_InstManagerData* Record(LwToolRun& run) { return static_cast<st_InstManagerData*>(run.Tool().instance); }
    int FileIndex(st_InstManagerData* d, const char* name)
    {
        // The index holds for the folder now loaded and must be looked up again after a change of
        // folder or library. A missing name gives -1, which the form refuses as a shape.
        for (int f = 0; f < d->library->m_files.Count(); ++f)
            if (std::strcmp(d->library->m_files[f]->name, name) == 0) return f;
        return -1;
    }
    int GetInt(LwToolRun& run, std::uint32_t id)
    {
        const int* v = static_cast<const int*>(run.Get(id));
        // -100 marks a null answer and can't be mistaken for an index or for -1.
        return v ? *v : -100;
    }
    // Returns the form's answer and doesn't step the run. The mesh shows the change after the
    // caller's next Step or Press.
    int Set(LwToolRun& run, std::uint32_t id, int v) { return run.Set(id, &v); }
    void Press(LwToolRun& run, std::uint32_t id)
    {
        EXPECT_TRUE(run.Press(id));
        run.Step();
    }

    LwHost m_host;
    std::unique_ptr<InstanceLibrary> library;
};

// The turn keeps the footprint; four turns bring the read placement back; the flips move the
// origin by a size and negate an axis; the form follows the first instance.
TEST_F(InstManagerTool, TurnsAndFlipsOfOneInstance)
{
    const LwPolygonHandle original = Add(true);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_InstManager), 0);
    st_InstManagerData* d = Record(run);
    ASSERT_NE(run.Panel(), nullptr);
    EXPECT_EQ(instManager_ref, d);
    // The first Step already rewrites the selected instance, unturned, so the handle from Add is
    // dead from here on.
    run.Step();
    EXPECT_FALSE(m_host.polygons.IsLivePolygon(original)) << "the read instance is replaced";
    // The form shows the instance's library, folder and shape.
    EXPECT_EQ(GetInt(run, kInstLibType), 6);
    const int shapeA = FileIndex(d, "a.s3d");
    ASSERT_GE(shapeA, 0);
    EXPECT_EQ(GetInt(run, kInstShape), shapeA);
    ASSERT_GE(GetInt(run, kInstLibrary), 0);
    EXPECT_STREQ(d->library->m_dirs[GetInt(run, kInstLibrary)]->name, "set");

    std::vector<ShpInst> now = Placed();
    ASSERT_EQ(now.size(), 1u);
    // Taken after the tool's first rewrite, this is the placement that four turns must bring back.
    const ShpInst read = now[0];
    ExpectNear(read.cs.origin, V3(1, 0, 1), "read origin");

    Press(run, kInstRotate90);
    EXPECT_EQ(d->rotation, 1);
    now = Placed();
    ASSERT_EQ(now.size(), 1u);
    // One turn moves the origin along the first axis by its size, (1, 0, 1) + 2 * (1, 0, 0) = (3,
    // 0, 1). The second axis becomes the first, the old first axis is negated, and the two sizes
    // swap.
    ExpectNear(now[0].cs.origin, V3(3, 0, 1), "O + 2X");
    ExpectNear(now[0].cs.I, V3(0, 0, 1), "first axis Y");
    ExpectNear(now[0].cs.J, V3(-1, 0, 0), "second axis -X");
    ExpectNear(now[0].size, V3(1, 2, 1), "size 1 x 2");
    // The same footprint: the far corner O' + X' + 2Y' is O + Y.
    ExpectNear(now[0].cs.origin + now[0].cs.I * now[0].size.x + now[0].cs.J * now[0].size.y, V3(1, 0, 2), "footprint");
    EXPECT_STREQ(now[0].name.Text(), "a.s3d");
    // With the turn above these make four, and the rotation count wraps from 3 to 0.
    for (int k = 0; k < 3; ++k) Press(run, kInstRotate90);
    EXPECT_EQ(d->rotation, 0);
    now = Placed();
    ASSERT_EQ(now.size(), 1u);
    ExpectNear(now[0].cs.origin, read.cs.origin, "back after four turns");
    ExpectNear(now[0].cs.I, read.cs.I, "first axis back");
    ExpectNear(now[0].size, read.size, "size back");

    Press(run, kInstFlipH);
    now = Placed();
    ASSERT_EQ(now.size(), 1u);
    ExpectNear(now[0].cs.origin, V3(3, 0, 1), "moved by the first size");
    ExpectNear(now[0].cs.I, V3(-1, 0, 0), "first axis negated");
    ExpectNear(now[0].cs.J, V3(0, 0, 1), "second axis kept");
    // The second horizontal flip undoes the first, so the vertical flip is checked alone: the
    // origin moves by the second size, from (1, 0, 1) to (1, 0, 2).
    Press(run, kInstFlipH);
    Press(run, kInstFlipV);
    now = Placed();
    ASSERT_EQ(now.size(), 1u);
    ExpectNear(now[0].cs.origin, V3(1, 0, 2), "moved by the second size");
    ExpectNear(now[0].cs.J, V3(0, 0, -1), "second axis negated");
    run.End(true);
    run.Done();
    // Done clears both globals. The button functions depend on that, since they can still be
    // called when no tool is running.
    EXPECT_EQ(instManager_ref, nullptr);
    EXPECT_EQ(glv.lib, nullptr);
}

// Another shape with as many snap points replaces the instance; one with other snap points only
// turns it; a window of kind 0 takes its third reference size.
TEST_F(InstManagerTool, ReplacementsBySnapPointsAndType)
{
    Add(true);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_InstManager), 0);
    st_InstManagerData* d = Record(run);
    ASSERT_NE(run.Panel(), nullptr);
    run.Step();
    EXPECT_EQ(Set(run, kInstShape, FileIndex(d, "b.s3d")), 2);
    run.Step();
    std::vector<ShpInst> now = Placed();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_STREQ(now[0].name.Text(), "b.s3d");
    EXPECT_STREQ(now[0].folder.Text(), "set");
    EXPECT_EQ(now[0].type, LIB_FURNITURE);
    // b.s3d is 3 in its third size, so a 1 here shows that the size came from the instance and not
    // from the shape.
    ExpectNear(now[0].size, V3(2, 1, 1), "furniture keeps the instance's size");

    // The choice itself is accepted with 2, even though the shape can't replace the instance:
    // p.s3d has two snap points and a.s3d none. The mismatch shows in the mesh, not in the answer.
    EXPECT_EQ(Set(run, kInstShape, FileIndex(d, "p.s3d")), 2);
    Press(run, kInstRotate90);
    now = Placed();
    ASSERT_EQ(now.size(), 1u);
    // The name is a.s3d again, not the b.s3d placed a moment ago, because each change starts from
    // the instance as it was first read.
    EXPECT_STREQ(now[0].name.Text(), "a.s3d") << "other snap points: turned only";
    ExpectNear(now[0].cs.origin, V3(3, 0, 1), "turned");
    // A shape index outside the folder is not stored.
    const int before = GetInt(run, kInstShape);
    EXPECT_EQ(Set(run, kInstShape, 99), 0);
    EXPECT_EQ(Set(run, kInstShape, -1), 0);
    EXPECT_EQ(GetInt(run, kInstShape), before);
    run.End(true);
    run.Done();

    // A window of kind 0 over a window instance.
    m_host.polygons.Clear();
    Add(true, "3", "w", "old.s3d");
    LwToolRun win(m_host);
    ASSERT_EQ(win.Activate(&Activate_InstManager), 0);
    d = Record(win);
    ASSERT_NE(win.Panel(), nullptr);
    win.Step();
    EXPECT_EQ(GetInt(win, kInstLibType), 0);
    EXPECT_EQ(Set(win, kInstShape, FileIndex(d, "win.s3d")), 2);
    win.Step();
    now = Placed();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_STREQ(now[0].name.Text(), "win.s3d");
    // The first two sizes stay the instance's 2 and 1, where the shape has 1 and 1. The third is
    // the shape's 0.25 instead of the instance's 1.
    ExpectNear(now[0].size, V3(2, 1, 0.25), "the third size from the shape");
    win.End(true);
    win.Done();
}

// No selection: nothing removed or written; a folder without shapes leaves the instances.
TEST_F(InstManagerTool, NothingSelectedOrNoShapesLeavesTheMesh)
{
    const LwPolygonHandle unselected = Add(false);
    {
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_InstManager), 0);
        ASSERT_NE(run.Panel(), nullptr);
        run.Step();
        Press(run, kInstRotate90);
        // The handle from Add is still live, unlike in the selected case, so the polygon was not
        // even rewritten in place. That also lets the second half of the test use it again.
        EXPECT_TRUE(m_host.polygons.IsLivePolygon(unselected));
        EXPECT_EQ(Placed().size(), 1u);
        run.End(true);
        run.Done();
    }
    // Flag 1 selects the same polygon, so the run below does have an instance to work on.
    m_host.polygons.SetPolygonFlags(unselected, 1);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_InstManager), 0);
    st_InstManagerData* d = Record(run);
    ASSERT_NE(run.Panel(), nullptr);
    run.Step();
    int empty = -1;
    // The position of a folder in the list isn't assumed, so the empty one is found by name.
    for (int k = 0; k < d->library->m_dirs.Count(); ++k)
        if (std::strcmp(d->library->m_dirs[k]->name, "empty") == 0) empty = k;
    ASSERT_GE(empty, 0);
    // Read after the first Step, which rewrites the instance. The comparison is then between two
    // states that the tool itself left.
    const std::vector<ShpInst> before = Placed();
    EXPECT_EQ(Set(run, kInstLibrary, empty), 2);
    EXPECT_EQ(d->library->PresetCount(), 0);
    Press(run, kInstRotate90);
    const std::vector<ShpInst> after = Placed();
    ASSERT_EQ(after.size(), 1u);
    ExpectNear(after[0].cs.origin, before[0].cs.origin, "the instance stays");
    run.End(true);
    run.Done();
}

// The form's table, hints and clamps; buttons after done find no record and the host logs them.
TEST_F(InstManagerTool, FormTableClampsAndButtonsAfterDone)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_InstManager), 0);
    st_InstManagerData* d = Record(run);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(d->form != nullptr, true);
    // No mouse callbacks are set: this tool is worked from its form alone.
    EXPECT_EQ(run.Tool().tool->down, nullptr);
    EXPECT_EQ(run.Tool().tool->adjust, nullptr);
    EXPECT_EQ(run.Tool().tool->count, nullptr);
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    using S = XPanelSet;
    // Out-of-range numbers are pulled to the nearest limit and still answer 2: library type 9
    // becomes 6 and -1 becomes 0, preview rows -3 become 1. A shape index is refused instead, with
    // 0. The third row sets the type back to 6, the value the saved option is checked for
    // afterwards.
    const XPanelTable table{
        "instance manager",
        {{kInstRotate90, "Rotate 90", "vButton", "vButton"},
         {kInstFlipH, "Flip Horizontal", "vButton", "vButton"},
         {kInstFlipV, "Flip Vertical", "vButton", "vButton"},
         {kInstLibType, "Lib Type", "iChoice", "integer"},
         {kInstThumbnail, "dThumbnail", "dThumbnail", "dThumbnail"},
         {kInstShape, "Shape", "iPopChoice", "integer"},
         {kInstLibrary, "Library", "iPopChoice", "integer"},
         {kInstPreviewRows, "preview rows", "integer", "integer"}},
        {kLwXpButton, kLwXpButton, kLwXpButton, kLwXpDrawFunc, kLwXpZoomFunc, kLwXpDrawnStyle, kLwXpPopFuncs,
         kLwXpPopFuncs, kLwXpDivider, kLwXpValue, kLwXpStringList, kLwXpDivider},
        {kInstThumbnail},
        {
            {kInstLibType, S::Int, {9}, 2, {6}, true, 1, 1},
            {kInstLibType, S::Int, {-1}, 2, {0}, true, 1, 1},
            {kInstLibType, S::Int, {6}, 2, {6}, true, 1, 1},
            {kInstPreviewRows, S::Int, {-3}, 2, {1}, true, 1, 1},
            {kInstPreviewRows, S::Int, {4}, 2, {4}, true, 1, 1},
            {kInstShape, S::Int, {50}, 0, {}, false, 0, 0},
            {0x8FFE, S::Int, {1}, 0, {}, false, 0, 0},
        },
    };
    const std::vector<std::string> diffs =
        XPanelConformance(*form, table, {record.Text(), tree.Text()}, &d->test, &d->dirty);
    for (const std::string& diff : diffs) ADD_FAILURE() << diff;
    // The order matters, as the stored type is an index into this list: 0 is Window and 6 is
    // Furniture.
    EXPECT_EQ(form->StringList(kInstLibType),
              (std::vector<std::string>{"Window", "Door", "Fence", "Column", "Shingle", "Element", "Furniture"}));
    EXPECT_EQ(options->archLibraryType, 6);
    run.End(true);
    run.Done();
    EXPECT_EQ(instManager_ref, nullptr);
    const std::size_t logged = m_host.formLog.size();
    // The form is pressed after done on purpose. The press must fail and leave a line in the
    // host's log.
    EXPECT_FALSE(form->Press(kInstRotate90));
    EXPECT_GT(m_host.formLog.size(), logged) << "the host logs the press on the destroyed form";
    // Called directly with null data and no current record, the three functions must simply
    // return. Reaching the end of the test is the check.
    Btn_Rotat90_InstanceManager(nullptr, kInstRotate90);
    Btn_FlipH_InstanceManager(nullptr, kInstFlipH);
    Btn_FlipV_InstanceManager(nullptr, kInstFlipV);
}

// The turn rule on its own: four turns are the identity, and a turn keeps the handedness.
TEST(InstManagerTransform, FourTurnsAreTheIdentity)
{
    ShpInst inst;
    inst.cs = CSys<double>::World();
    inst.cs.origin = V3(1, 2, 3);
    // Three different sizes, so that a swap of the wrong pair would show.
    inst.size = V3(2, 1, 5);
    const ShpInst once = TransformedInstance(inst, 1, 0, 0);
    // The triple product is compared with that of the start and not with 1, so the check holds
    // whichever handedness the world axes have.
    EXPECT_NEAR(once.cs.I.Dot(once.cs.J.Cross(once.cs.K)), inst.cs.I.Dot(inst.cs.J.Cross(inst.cs.K)), 1e-12);
    ShpInst t = inst;
    for (int k = 0; k < 4; ++k) t = TransformedInstance(t, 1, 0, 0);
    ExpectNear(t.cs.origin, inst.cs.origin, "origin");
    ExpectNear(t.cs.I, inst.cs.I, "first");
    ExpectNear(t.cs.J, inst.cs.J, "second");
    ExpectNear(t.size, inst.size, "size");
    const ShpInst both = TransformedInstance(inst, 0, 1, 1);
    // Each flip moves the origin by its own size: (1, 2, 3) + (2, 0, 0) + (0, 1, 0) = (3, 3, 3).
    // The third size, 5, plays no part.
    ExpectNear(both.cs.origin, V3(3, 3, 3), "both flips");
}
