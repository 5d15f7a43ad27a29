// The clone objects' forms and the array clone form: rows, hints, the values shown per state and
// the stores of their sets.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/edit/AngleTool.h"
#include "core/edit/ArrayTool.h"
#include "core/objects/PipeObjOpt.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwShapeLibrary.h"
#include "hosts/lightwave/classic/ArrayClone.h"
#include "hosts/lightwave/classic/CloneForm.h"
#include "hosts/lightwave/classic/CloneToArray.h"
#include "hosts/lightwave/classic/CloneToPoint.h"
#include "hosts/lightwave/classic/CloneToRadial.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/frame/ClassicLibraryRoot.h"
#include "hosts/lightwave/tests/InstanceLibrary.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"

namespace {
using namespace clone_form;
using XS = XPanelSet;

// Follows the cell to its tag and reads the integer there. A null cell or a missing tag gives -99,
// a value none of the expectations here uses, so a wrong position shows up as a failed comparison
// and not as a crash.
int TagInt(HCell* cell, int position)
{
    const Tag* t = cell ? cell->TagValueAt(position) : nullptr;
    return t ? t->Int() : -99;
}
// The double counterpart of TagInt, with -99.0 for a missing value. The tag may be null when it
// reaches DblOf, and the pointer that comes back is tested before it is read.
double TagDbl(HCell* cell, int position)
{
    const double* v = form_cells::DblOf(cell ? cell->TagValueAt(position) : nullptr);
    return v ? *v : -99.0;
}
}  // namespace

// Fixture for the form tests. GoogleTest builds a new one per test, so the host and the two paths
// are never shared between tests. The LwToolRun is a local of the test body and is destroyed
// before m_host, which it refers to.
class CloneFormsTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        // Load, reset, then save: afterwards the options in memory and the saved files agree on
        // the defaults, whatever was stored before. The expected rows and values below assume that
        // starting state.
        LoadOptions(options, g_opt);
        options.Obj()->DefaultOptions();
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
        // Paths of the two option files, the record and the tree, kept for the conformance check.
        // A failure here is fatal, and GoogleTest then skips the test body.
        ASSERT_TRUE(options_file::RecordPath(m_record, true));
        ASSERT_TRUE(options_file::TreePath(m_tree));
    }
    // Compares a live form with its expected table. The flags are passed as pointers into the
    // tool's own instance data, so the check sees them as the form's sets change them. Each
    // difference becomes a separate non-fatal failure, so one run reports the whole list.
    void Conforms(LwHostForm& form, const XPanelTable& table, int* test, int* dirty)
    {
        for (const std::string& diff : XPanelConformance(form, table, {m_record.Text(), m_tree.Text()}, test, dirty))
            ADD_FAILURE() << diff;
    }
    // Passes the address of its own by-value copy, which lives until Set returns. The result is
    // the form's answer: 2 where the tests expect the control to take the value, 0 for an id the
    // form doesn't have.
    static int SetInt(LwToolRun& run, std::uint32_t id, int v) { return run.Set(id, &v); }
    static int SetDbl(LwToolRun& run, std::uint32_t id, double v) { return run.Set(id, &v); }
    // A null from Get means that the row has no value in the present state. The tests use this to
    // tell which rows are active.
    static bool Valued(LwToolRun& run, std::uint32_t id) { return run.Get(id) != nullptr; }
    LwHost m_host;
    Path<char> m_record, m_tree;
};

TEST_F(CloneFormsTest, CloneToArrayFormConformsToItsTable)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_CloneToArray), 0);
    // The cast is unchecked: the data type has to be the one belonging to the Activate function
    // used just above.
    st_CloneToArrayData* d = static_cast<st_CloneToArrayData*>(run.Tool().instance);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    // Lists the controls, the hints, the ids without a value at the defaults, and the sets. A set
    // row gives the id, the value sent, the answer and the value read back. Choices wrap by their
    // entry count: "Source" has two, so 3 reads back 1 and -2 reads back 0. The order of the sets
    // matters: 0x8020 and 0x8021 are left at 1 before "Gap Y" is set, because the gaps have a
    // value only with bound spacing and spacing priority; likewise "Random" precedes "Pos".
    const XPanelTable table{"clone to array",
                            {{kSource, "Source", "iChoice", "integer"},
                             {kSourceViewport, "Source Viewport", "iPopChoice", "integer"},
                             {kPivotX, "Pivot X", "percent", "percent"},
                             {kPivotY, "Pivot Y", "percent", "percent"},
                             {kPivotZ, "Pivot Z", "percent", "percent"},
                             {kScale, "Scale", "percent", "percent"},
                             {kLibType, "Lib Type", "iChoice", "integer"},
                             {kInstances, "Instances", "iBoolean", "integer"},
                             {kThumbnail, "dThumbnail", "dThumbnail", "dThumbnail"},
                             {kShape, "Shape", "iPopChoice", "integer"},
                             {kLibrary, "Library", "iPopChoice", "integer"},
                             {kPreviewRows, "preview rows", "integer", "integer"},
                             {0x8013, "Size X", "distance", "distance"},
                             {0x8014, "Size Y", "distance", "distance"},
                             {0x8015, "Size Z", "distance", "distance"},
                             {0x8020, "Spacing", "iChoice", "integer"},
                             {0x8021, "Priority", "iChoice", "integer"},
                             {0x8022, "Clone Scaling", "iBoolean", "integer"},
                             {0x8023, "Count X", "integer", "integer"},
                             {0x8024, "Count Y", "integer", "integer"},
                             {0x8025, "Count Z", "integer", "integer"},
                             {0x8028, "Gap X", "distance", "distance"},
                             {0x8029, "Gap Y", "distance", "distance"},
                             {0x802A, "Gap Z", "distance", "distance"},
                             {0x802B, "Drift X", "percent", "percent"},
                             {0x802C, "Zipper", "iBoolean", "integer"},
                             {kRandom, "Random", "iBoolean", "integer"},
                             {kRandPos, "Pos", "distance3", "distance3"},
                             {kRandRot, "Rotate", "angle", "angle"},
                             {kRandScale, "Scale", "percent", "percent"},
                             {kCollision, "Collision", "iChoice", "integer"},
                             {kRatio, "Ratio", "percent", "percent"},
                             {kSelf, "Self", "iChoice", "integer"},
                             {kScene, "Scene", "iChoice", "integer"}},
                            {kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpDrawFunc, kLwXpZoomFunc,
                             kLwXpDrawnStyle, kLwXpPopFuncs, kLwXpPopFuncs, kLwXpStringList, kLwXpStringList,
                             kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpDivider},
                            // The defaults: the scene as source, pivot spacing, random and instancing off.
                            {kLibType, kInstances, kThumbnail, kShape, kLibrary, kPreviewRows, 0x8021, 0x8022, 0x8028,
                             0x8029, 0x802A, kRandPos, kRandRot, kRandScale, kCollision, kRatio, kSelf, kScene, 0x9999},
                            {
                                {kSource, XS::Int, {3}, 2, {1}, true, 1, 1},
                                {kSource, XS::Int, {-2}, 2, {0}, true, 1, 1},
                                {kSourceViewport, XS::Int, {7}, 2, {1}, true, 1, 1},
                                {kPivotX, XS::Double, {0.25}, 2, {0.25}, true, 1, 1},
                                {0x8020, XS::Int, {2}, 2, {0}, true, 1, 1},
                                {0x8020, XS::Int, {-1}, 2, {1}, true, 1, 1},
                                {0x8021, XS::Int, {-1}, 2, {1}, true, 1, 1},
                                {0x8029, XS::Double, {0.25}, 2, {0.25}, true, 1, 1},
                                {0x8013, XS::Double, {4}, 2, {4}, true, 1, 1},
                                {kRandom, XS::Int, {1}, 2, {1}, true, 1, 1},
                                {kRandPos, XS::Double3, {0.1, 0.2, 0.3}, 2, {0.1, 0.2, 0.3}, true, 1, 1},
                                {0x9999, XS::Int, {1}, 0, {}, false, 0, 0},
                            }};
    Conforms(*form, table, &d->test, &d->dirty);
    using Texts = std::vector<std::string>;
    // The list lengths are also the moduli of the wrapped choices: a list that gains or loses an
    // entry changes the stored results expected in this test and the next.
    EXPECT_EQ(form->StringList(kSource), (Texts{"Scene", "Lib"}));
    EXPECT_EQ(form->StringList(kLibType), (Texts{"1D", "2D", "3D"}));
    EXPECT_EQ(form->StringList(kCollision), (Texts{"Off", "Bubb", "Box", "Cyl"}));
    EXPECT_EQ(form->StringList(kSelf), (Texts{"None", "Del"}));
    EXPECT_EQ(form->StringList(0x8020), (Texts{"Pivot", "Bound"}));
    EXPECT_EQ(form->StringList(0x8021), (Texts{"Count", "Spacing"}));
    run.Done();
}

TEST_F(CloneFormsTest, CloneToArrayStoresAndTheLibraryRows)
{
    InstanceLibrary shapes(m_home.Dir());
    // A library folder with no presets in it, made before the tool is activated and used at the
    // end of this test.
    std::filesystem::create_directories(shapes.Root() + "/ShapeLib3D/Empty");
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_CloneToArray), 0);
    st_CloneToArrayData* d = static_cast<st_CloneToArrayData*>(run.Tool().instance);
    ArrayCloneObj& c = *d->clone;
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    // One set and where it must land: the id and value sent, then the cell, the position in it and
    // the integer expected there. "Collision" has four entries, so 5 is stored as 1; "Self" has
    // two, so 2 is stored as 0 and -1 as 1.
    struct Store {
        std::uint32_t id;
        int value;
        HCell* cell;
        int position;
        int stored;
    } stores[] = {
        {kCollision, 5, c.CollP(), CloneCollOpt::kType, 1}, {kSelf, 2, c.CollP(), CloneCollOpt::kSelf, 0},
        {kSelf, -1, c.CollP(), CloneCollOpt::kSelf, 1},     {kScene, 2, c.CollP(), CloneCollOpt::kScene, 0},
        {kScene, -1, c.CollP(), CloneCollOpt::kScene, 1},   {0x8021, 2, c.DataP(), ArrayCloneOpt::kPriority, 0},
        {kSource, 3, c.SrcP(), CloneSrcOpt::kType, 1},
    };
    // The results are read from the cells and not through the form, since rows such as "Collision"
    // and "Self" take a set while showing no value. The "Source" entry has to stay last: its 3
    // wraps to 1, the library, which the steps below rely on.
    for (const Store& s : stores) {
        EXPECT_EQ(SetInt(run, s.id, s.value), 2) << std::hex << s.id;
        EXPECT_EQ(TagInt(s.cell, s.position), s.stored) << std::hex << s.id << " " << s.value;
    }
    // The source is the library now: its rows show.
    OPTIONS* o = options.Obj();
    BShapeLibrary* lib = c.LibraryP();
    // Taken as a baseline because the sets above have already refreshed the form; the check below
    // is on the difference.
    const int refreshes = form->refreshes;
    EXPECT_EQ(SetInt(run, kLibType, 1), 2);
    EXPECT_EQ(o->cloneLibraryType, 1);
    // Compares addresses: the library works directly on the 2D record inside the options, not on a
    // copy.
    EXPECT_EQ(lib->m_current, &o->cloneLibrary2D);
    EXPECT_EQ(form->refreshes - refreshes, 2) << "the view refresh, then the form's own for the answer 2";
    EXPECT_EQ(SetInt(run, kLibType, 2), 2);
    // The row count has a floor of 1, so 0 and -3 both end up as 1.
    for (int rows : {0, -3}) {
        EXPECT_EQ(SetInt(run, kPreviewRows, rows), 2);
        EXPECT_EQ(lib->m_current->rows, 1) << rows;
    }
    // The thumbnail accepts a set with the usual answer but never gives a value back.
    EXPECT_EQ(SetInt(run, kThumbnail, 7), 2);
    EXPECT_EQ(run.Get(kThumbnail), nullptr);
    // An empty folder: "Shape" keeps the record's item and sets the file index.
    RefreshClassicLibraryRoot();
    // Picks a folder of the 3D library, the type set above. The assertion after it makes sure that
    // this index really is a folder without presets.
    lib->ChangeLibIndex_LOCK(2, true);
    ASSERT_EQ(lib->PresetCount(), 0);
    // Remembered before the set, to show that the two stores differ: the record keeps its file
    // while the library's own file index takes the 5 unchanged.
    const int file = lib->m_current->file;
    EXPECT_EQ(SetInt(run, kShape, 5), 2);
    EXPECT_EQ(lib->m_current->file, file);
    EXPECT_EQ(TagInt(lib, BShapeLibrary::kFileIndex), 5);
    run.Done();
}

TEST_F(CloneFormsTest, CloneToArrayValuesShownPerState)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_CloneToArray), 0);
    // Four settings with the rows that must and must not have a value. Pivots go with pivot
    // spacing (0), and 0x8021 with bound spacing (1). Counts need pivot spacing or count priority,
    // gaps need bound spacing and spacing priority. So 0, 1, 0, 0 shows the counts but neither
    // gaps nor pivots.
    struct State {
        int source, spacing, priority, random;
        std::vector<std::uint32_t> shown, none;
    } states[] = {
        {0,
         0,
         0,
         0,
         {kPivotX, kPivotY, kPivotZ, 0x8023, 0x8024, 0x8025, kSourceViewport},
         {0x8021, 0x8022, 0x8028, 0x8029, 0x802A, kLibType, kShape, kLibrary, kPreviewRows, kInstances, kCollision,
          kRatio, kSelf, kScene, kRandPos}},
        {0,
         1,
         1,
         1,
         {0x8021, 0x8022, 0x8028, 0x8029, 0x802A, kRandPos, kRandRot, kRandScale},
         {0x8023, 0x8024, 0x8025, kPivotX, kPivotY, kPivotZ}},
        {0, 1, 0, 0, {0x8021, 0x8023, 0x8024, 0x8025}, {0x8022, 0x8028, kPivotX}},
        {1, 0, 0, 0, {kLibType, kShape, kLibrary, kPreviewRows}, {kSourceViewport, kInstances, kCollision}},
    };
    // All four settings are written for every state, so a state doesn't depend on what the one
    // before it left behind.
    for (const State& s : states) {
        SetInt(run, kSource, s.source);
        SetInt(run, 0x8020, s.spacing);
        SetInt(run, 0x8021, s.priority);
        SetInt(run, kRandom, s.random);
        for (std::uint32_t id : s.shown) EXPECT_TRUE(Valued(run, id)) << std::hex << id << " in " << s.source;
        for (std::uint32_t id : s.none) EXPECT_FALSE(Valued(run, id)) << std::hex << id << " in " << s.source;
        // Rows that keep their value in every state. The casts are needed because a braced list in
        // a range-for must have a single element type.
        for (std::uint32_t id : {std::uint32_t(kSource), std::uint32_t(kScale), 0x8013u, 0x8014u, 0x8015u, 0x8020u,
                                 0x802Bu, 0x802Cu, std::uint32_t(kRandom)})
            EXPECT_TRUE(Valued(run, id)) << std::hex << id;
    }
    run.Done();
}

TEST_F(CloneFormsTest, RadialForm)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_CloneToRadial), 0);
    st_CloneToRadialData* d = static_cast<st_CloneToRadialData*>(run.Tool().instance);
    ASSERT_NE(run.Panel(), nullptr);
    EXPECT_EQ(run.Panel()->controls.size(), 34u);
    // Ids from 0x8013 up are reused between forms: 0x8025 is "Count Z" in the array form but
    // stores the rail's alignment here. The 3 sent is stored as 1.
    EXPECT_EQ(SetInt(run, 0x8025, 3), 2);
    EXPECT_EQ(TagInt(d->clone->RailP(), CloneRailOpt::kAlign), 1);
    // 0x801A switches the two rows after it; it is tried off and then on, so the result doesn't
    // hang on its default.
    EXPECT_EQ(SetInt(run, 0x801A, 0), 2);
    EXPECT_FALSE(Valued(run, 0x801B));
    EXPECT_FALSE(Valued(run, 0x801C));
    EXPECT_EQ(SetInt(run, 0x801A, 1), 2);
    EXPECT_TRUE(Valued(run, 0x801B));
    EXPECT_TRUE(Valued(run, 0x801C));
    int n = 0;
    // Row 0x8016 has no value without a segment count above 1. The count is read only if the call
    // delivered one, and with more segments nothing is checked.
    if (!d->clone->ToolP()->SegCountValue(n) || n <= 1) {
        EXPECT_FALSE(Valued(run, 0x8016));
    }
    // Bound spacing takes away just the X pivot here, whereas in the array form it takes away all
    // three.
    EXPECT_EQ(SetInt(run, 0x8020, 1), 2);
    EXPECT_FALSE(Valued(run, kPivotX)) << "bound along the rail";
    EXPECT_TRUE(Valued(run, kPivotY));
    EXPECT_TRUE(Valued(run, kPivotZ));
    // 2.0 is exact in binary and is stored without conversion, so plain equality is enough.
    EXPECT_EQ(SetDbl(run, 0x8014, 2.0), 2);
    EXPECT_EQ(TagDbl(d->clone->ToolP(), AngleTool::kRadius), 2.0);
    EXPECT_EQ(SetInt(run, 0x8017, -1), 2);
    EXPECT_EQ(TagInt(d->clone->ToolP(), CsTool::kDepthType), 1);
    run.Done();
}

TEST_F(CloneFormsTest, PointForm)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_CloneToPoint), 0);
    st_CloneToPointData* d = static_cast<st_CloneToPointData*>(run.Tool().instance);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    // Fatal on purpose: the next line indexes control 13, which must exist.
    ASSERT_EQ(form->controls.size(), 18u);
    EXPECT_EQ(form->controls[13].label, "Rand Rotate");
    // The random rows keep their value whatever the collision setting is; this form has no
    // "Random" switch to govern them.
    for (int coll : {0, 1}) {
        SetInt(run, kCollision, coll);
        EXPECT_TRUE(Valued(run, kRandRot));
        EXPECT_TRUE(Valued(run, kRandScale));
    }
    EXPECT_EQ(SetDbl(run, kRandScale, 0.25), 2);
    EXPECT_EQ(TagDbl(d->clone->DataP(), PointCloneOpt::kRandScale), 0.25);
    for (std::uint32_t id : {kPivotX, kPivotY, kPivotZ}) EXPECT_TRUE(Valued(run, id));
    EXPECT_FALSE(Valued(run, kInstances)) << "the scene as source";
    // Still without a value although the loop above left it set to 1: the scene as source decides.
    EXPECT_FALSE(Valued(run, kCollision));
    // Ids this form doesn't carry answer 0, including "Random" and "Self", which the array form
    // does have.
    EXPECT_EQ(SetInt(run, 0x8101, 1), 0);
    EXPECT_EQ(SetInt(run, kRandom, 1), 0);
    EXPECT_EQ(SetInt(run, kSelf, 1), 0);
    EXPECT_EQ(run.Get(kSelf), nullptr);
    run.Done();
}

TEST_F(CloneFormsTest, ArrayCloneForm)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_ArrayClone), 0);
    st_ArrayCloneData* d = static_cast<st_ArrayCloneData*>(run.Tool().instance);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    // The count has a floor of 0, so -2 reads back 0, while the two-entry clone mode wraps: 2
    // gives 0 and -1 gives 1. The unknown id 0x8100 has no value and its set answers 0.
    const XPanelTable table{"array clone",
                            {{0x8013, "Offset X", "distance", "distance"},
                             {0x8014, "Offset Y", "distance", "distance"},
                             {0x8015, "Offset Z", "distance", "distance"},
                             {0x8026, "Clone Mode", "iChoice", "integer"},
                             {0x8023, "Clone Count X", "integer", "integer"},
                             {0x8024, "Clone Count Y", "integer", "integer"},
                             {0x8025, "Clone Count Z", "integer", "integer"},
                             {0x8030, "Show Distance", "iBoolean", "integer"}},
                            {kLwXpStringList, kLwXpDivider},
                            {0x8100, 0x8027},
                            {
                                {0x8024, XS::Int, {-2}, 2, {0}, true, 1, 1},
                                {0x8026, XS::Int, {2}, 2, {0}, true, 1, 1},
                                {0x8026, XS::Int, {-1}, 2, {1}, true, 1, 1},
                                {0x8013, XS::Double, {2.5}, 2, {2.5}, true, 1, 1},
                                {0x8030, XS::Int, {1}, 2, {1}, true, 1, 1},
                                {0x8100, XS::Int, {1}, 0, {}, false, 0, 0},
                            }};
    Conforms(*form, table, &d->test, &d->dirty);
    // Unlike the clone to array form, no row here is without a value after the sets above.
    for (const auto& c : form->controls) EXPECT_NE(form->Get(c.id), nullptr) << std::hex << c.id;
    // The set leaves the tool unrefreshed: its size stays dirty.
    EXPECT_TRUE(d->tool->TagValueAt(ArrayTool::kSizeX)->IsDirty());
    run.Done();
}
