// The Rectangle Roof tool's form: its rows, hints and set cases through the conformance table;
// the roof rows that show no value by roof type, the UV rows while no map is made, the value
// handed in for a negative size, and one view refresh of the form's own for every handled set.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/foundation/Path.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/RoofRectangleTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"

namespace {
constexpr double kHalfPi = 1.5707963267948966;

enum : std::uint32_t {
    kSketch = 0x8400,
    kSurface = 0x8402,
    kType = 0x8652,
    kSide = 0x8653,
    kCustom = 0x8654,
    kFront = 0x8655,
    kBack = 0x8656,
    kBase = 0x8011,
    kWidth = 0x8013,
    kHeight = 0x8014,
    kUV = 0x8410,
    kReal = 0x8411,
    kU = 0x8412,
    kV = 0x8413,
    kShowDim = 0x8017,
};
}  // namespace

class RoofRectangleFormTest : public LwModuleTest {
protected:
    // The defaults replace whatever LoadOptions read and are saved at once, so the options in
    // memory and on disk agree before a test changes a row.
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        LoadOptions(options, g_opt);
        options.Obj()->DefaultOptions();
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
        LwMeshBuilder m(m_host.polygons);
        // The two faces are here for their surface names. "Red" comes second, so index 1 in the
        // Surface list selects it.
        m.WithSurface("Blue").PolygonAt(kLwTypeFACE, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}});
        m.WithSurface("Red").PolygonAt(kLwTypeFACE, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}});
    }
    // The instance pointer is untyped, so this cast holds only after the run has activated the
    // rectangle roof tool.
    static st_RoofRectangleData* Rec(LwToolRun& run) { return static_cast<st_RoofRectangleData*>(run.Tool().instance); }
    LwHost m_host;
};

TEST_F(RoofRectangleFormTest, FormConformsToItsTable)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_RoofRectangleTool), 0);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    st_RoofRectangleData* d = Rec(run);
    *RoofOptTag(RoofOpt::kType)->IntM() = 0;
    // Roof type 0 and no UV map are what hide the six rows listed in the table below. Another
    // starting value would show some of them and fail the comparison.
    options.Obj()->roofUV.Active = 0;
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    using S = XPanelSet;
    // The set cases build on each other, so their order matters. kReal, kU and kV are answered 0
    // at first because the UV map is off, and they take values once kUV and then kReal have been
    // set to 1. The roof type wraps round its three entries, -1 to 2 and 3 to 0, while slopes
    // clamp, 2.0 to kHalfPi and -0.1 to 0. NaN, a sketch color equal to the count and the id
    // 0x8009, which has no row, are refused with 0 instead of being clamped.
    const XPanelTable table{
        "roof rectangle",
        {{kSketch, "Sketch Color", "iPopChoice", "integer"},
         {kSurface, "Surface", "iPopChoice", "integer"},
         {kType, "Roof Type", "iChoice", "integer"},
         {kSide, "Side Slope", "angle", "angle"},
         {kCustom, "Custom Front-Back", "iBoolean", "integer"},
         {kFront, "Front Slope", "angle", "angle"},
         {kBack, "Back Slope", "angle", "angle"},
         {kBase, "Base Mode", "iChoice", "integer"},
         {kWidth, "Width", "distance", "distance"},
         {kHeight, "Height", "distance", "distance"},
         {kUV, "Make UV Map", "iBoolean", "integer"},
         {kReal, "Real-World Size", "iBoolean", "integer"},
         {kU, "U Size", "distance", "distance"},
         {kV, "V Size", "distance", "distance"},
         {kShowDim, "Show Dimension", "iBoolean", "integer"}},
        {kLwXpPopFuncs, kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpMin, kLwXpMin, kLwXpDivider},
        // Gabled and no UV map: no custom slopes and no UV sizes.
        {kCustom, kFront, kBack, kReal, kU, kV},
        {
            {kReal, S::Int, {1}, 0, {0}, false},
            {kU, S::Double, {2}, 0, {0}, false},
            {kV, S::Double, {2}, 0, {0}, false},
            {kType, S::Int, {-1}, 2, {2}, true, 1, 1},
            {kType, S::Int, {3}, 2, {0}, true, 1, 1},
            {kSide, S::Double, {2.0}, 2, {kHalfPi}, true, 1, 1},
            {kSide, S::Double, {-0.1}, 2, {0}, true, 1, 1},
            {kSide, S::Double, {std::nan("")}, 0, {0}, false},
            {kSketch, S::Int, {3}, 2, {3}, true, 1, 1},
            {kSketch, S::Int, {kSketchColorCount}, 0, {0}, false},
            {kSurface, S::Int, {1}, 2, {1}, true, 1, 1},
            {kBase, S::Int, {1}, 2, {1}, true, 1, 1},
            {kWidth, S::Double, {3.5}, 2, {3.5}, true, 1, 1},
            {kHeight, S::Double, {2.5}, 2, {2.5}, true, 1, 1},
            {kUV, S::Int, {1}, 2, {1}, true, 1, 1},
            {kReal, S::Int, {1}, 2, {1}, true, 1, 1},
            {kU, S::Double, {-1}, 2, {0}, true, 1, 1},
            {kV, S::Double, {1.25}, 2, {1.25}, true, 1, 1},
            {kShowDim, S::Int, {1}, 2, {1}, true, 1, 1},
            {0x8009, S::Int, {1}, 0, {0}, false},
        },
    };
    // Each returned string is one mismatch. ADD_FAILURE lets the loop go on, so a single run
    // reports them all.
    for (const std::string& diff : XPanelConformance(*form, table, {record.Text(), tree.Text()}, &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    EXPECT_EQ(form->StringList(kType), (std::vector<std::string>{"gabled", "hipped", "side"}));
    EXPECT_EQ(form->StringList(kBase), (std::vector<std::string>{"Center", "Corner", "Rotate"}));
    // The table's Surface case set index 1, and its effect must outlast the conformance run.
    EXPECT_STREQ(get_active_surface_name(), "Red");
    using W = std::vector<LwXPanelHint>;
    // This has to be an ASSERT, since the lines below index the hints up to 6.
    ASSERT_EQ(form->hints.size(), 7u);
    EXPECT_EQ(form->hints[0].words, (W{kSurface, LwFrame::HintWord(&get_surfcount), LwFrame::HintWord(&get_surfname)}));
    EXPECT_EQ(form->hints[1].words.front(), kSketch);
    EXPECT_EQ(form->hints[2].words.front(), kType);
    EXPECT_EQ(form->hints[3].words.front(), kBase);
    EXPECT_EQ(form->hints[4].words, (W{kWidth, 0}));
    EXPECT_EQ(form->hints[5].words, (W{kHeight, 0}));
    // The divider hint names the rows it belongs to and ends with a 0 word.
    EXPECT_EQ(form->hints[6].words, (W{kSurface, kBack, kHeight, kV, 0}));
    // The U size at its place in the options record.
    const OPTIONS* o = options.Obj();
    double u = -1;
    // Reading by byte offset pins the place of the U size in OPTIONS, so a field added or resized
    // before it makes this test fail. The start value -1 shows that the 0 was really copied from
    // the record, where the table's case of -1 left it.
    std::memcpy(&u, reinterpret_cast<const char*>(o) + 2216, sizeof u);
    EXPECT_EQ(u, 0.0);
    // Mode 1 comes from the table's Base Mode case, which must reach the tool as well as the
    // options.
    EXPECT_EQ(d->tool->ModeValue(), 1);
    run.End(false);
    run.Done();
}

TEST_F(RoofRectangleFormTest, RoofRowsByTypeAndTheValueHandedIn)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_RoofRectangleTool), 0);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    // A gabled roof hides all three rows even with custom slopes on. The hipped case shows the
    // switch with it off, and the slopes appear once it is on.
    struct Case {
        int type, custom;
        bool customShown, slopesShown;
    } const cases[] = {{0, 1, false, false}, {1, 0, true, false}, {1, 1, true, true}, {2, 1, true, true}};
    // The options are written directly, with no set through the form in between, so Get has to
    // work out visibility from the current values. The trace number joins both inputs: 21 is type
    // 2 with custom 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 10 + c.custom);
        *RoofOptTag(RoofOpt::kType)->IntM() = c.type;
        *RoofOptTag(RoofOpt::kCustFrontBack)->IntM() = c.custom;
        EXPECT_EQ(form->Get(kCustom) != nullptr, c.customShown);
        EXPECT_EQ(form->Get(kFront) != nullptr, c.slopesShown);
        EXPECT_EQ(form->Get(kBack) != nullptr, c.slopesShown);
    }
    // A slope past the bounds is clamped in the value handed in too.
    double front = 3.0;
    // This works because the loop's last case, type 2 with custom 1, leaves the Front Slope row
    // shown.
    ASSERT_EQ(form->Set(kFront, &front), 2);
    EXPECT_EQ(front, kHalfPi);

    OPTIONS* o = options.Obj();
    // Both switches go on first, because the size rows refuse a value while no UV map is made.
    o->roofUV.Active = 1;
    o->roofUV.RealWorld = 1;
    double u = -1;
    const int before = form->refreshes;
    ASSERT_EQ(form->Set(kU, &u), 2);
    EXPECT_EQ(u, 0.0) << "the value handed in";
    EXPECT_EQ(o->roofUV.SizeU, 0.0);
    EXPECT_EQ(form->refreshes, before + 2) << "the form's own view refresh and the host's after the answer 2";
    int unknown = 1;
    EXPECT_EQ(form->Set(0x8009, &unknown), 0);
    // A refused id must not refresh anything, so the count stays where the accepted set left it.
    EXPECT_EQ(form->refreshes, before + 2);
    run.End(false);
    run.Done();
}
