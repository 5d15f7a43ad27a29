// The volume, line magnet and cross walk forms on their tools: the tables and hints, the values
// as they land in options.cfg, the rows each marking style shows, and the crossing's length.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/foundation/Language.h"
#include "core/foundation/Path.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_CrossWalk.h"
#include "hosts/lightwave/classic/q_LineMagnet.h"
#include "hosts/lightwave/classic/q_VolumeTool.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"

namespace {
using S = XPanelSet;

// The record's path comes first and the tree's second. RecordBytes takes index 0, so this order
// must hold.
std::vector<std::string> Files()
{
    Path<char> record, tree;
    EXPECT_TRUE(options_file::RecordPath(record, true));
    EXPECT_TRUE(options_file::TreePath(tree));
    return {record.Text(), tree.Text()};
}
// Reads options.cfg afresh at each call, so it sees what is on disk and not the options in memory.
// A file that can't be opened gives an empty vector.
std::vector<unsigned char> RecordBytes()
{
    std::ifstream in(Files()[0], std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}
// Copies the value out with memcpy because an offset need not be aligned for T. A value that
// doesn't lie wholly inside the bytes comes back as zero instead of being read past the end.
template <class T>
T At(const std::vector<unsigned char>& bytes, size_t offset)
{
    T v{};
    if (offset + sizeof v <= bytes.size()) std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

// The data tables the host's describe is handed, recorded by name, then passed on.
using DescribeFn = void (*)(LwXPanel*, const LwXPanelDataDesc*, void* (*)(void*, std::uint32_t),
                            int (*)(void*, std::uint32_t, void*));
// The host's own describe, kept here while RecordDescribe stands in its place. It must be set
// before the swap, since RecordDescribe ends by calling through it.
DescribeFn g_describe = nullptr;
// One list of names for each describe call, in call order.
std::vector<std::vector<std::string>> g_dataNames;
// Walks the table up to the entry whose vid is 0. A null name is kept as an empty string, so
// positions still match the table, and a null table gives an empty list. The arguments are passed
// on unchanged, so the panel is built as it would be without the recording.
void RecordDescribe(LwXPanel* panel, const LwXPanelDataDesc* data, void* (*get)(void*, std::uint32_t),
                    int (*set)(void*, std::uint32_t, void*))
{
    g_dataNames.emplace_back();
    for (const LwXPanelDataDesc* d = data; d && d->vid; ++d) g_dataNames.back().push_back(d->name ? d->name : "");
    g_describe(panel, data, get, set);
}

class MeasureMagnetCrossWalkForms : public LwModuleTest {
protected:
    // The base fixture is set up first and m_host is made current last, so it is the current host
    // when the test body starts.
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
    }
    // The cast is unchecked: D must be the data type of the tool that was activated on this run,
    // and Activate must have succeeded first.
    template <class D>
    D* Rec(LwToolRun& run)
    {
        return static_cast<D*>(run.Tool().instance);
    }
    // gtest builds a new fixture object for each test, so each test starts with its own host. Runs
    // within one test share it.
    LwHost m_host;
};
}  // namespace

TEST_F(MeasureMagnetCrossWalkForms, VolumeFormTableBytesAndUnits)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_VolumeTool), 0);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    st_VolumeData* d = Rec<st_VolumeData>(run);
    // Puts the options on disk before the conformance run is handed the file paths.
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    // In a value row the number after the input is what Set returns, 2 for a value taken and 0 for
    // one refused; the value read back follows. Two modes make 2 out of range, and thirteen
    // colours make 13 out of range, yet colour -1 is taken as it is and unit -1 reads back as 12.
    // The order matters: the colour rows need the mode set to 0 before them.
    const XPanelTable table{
        "volume",
        {{kVolumeColorMode, "sketch color mode", "iChoice", "integer"},
         {kVolumeSketchColor, "Sketch Color", "iPopChoice", "integer"},
         {kVolumeUnit, "dimension unit", "iChoice", "integer"},
         {kVolumePermanent, "permanent dimension", "iBoolean", "integer"}},
        {kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpDivider},
        {kVolumeSketchColor},
        {
            // "random" by default: the colour has a value once the mode is "user".
            {kVolumeColorMode, S::Int, {0}, 2, {0}, true, 1, 1},
            {kVolumeSketchColor, S::Int, {7}, 2, {7}, true, 1, 1},
            {kVolumeSketchColor, S::Int, {-1}, 2, {-1}, true, 1, 1},
            {kVolumeSketchColor, S::Int, {13}, 0, {0}, false},
            {kVolumeUnit, S::Int, {1}, 2, {1}, true, 1, 1},
            {kVolumeUnit, S::Int, {-1}, 2, {12}, true, 1, 1},
            {kVolumeUnit, S::Int, {0}, 2, {0}, true, 1, 1},
            {kVolumePermanent, S::Int, {0}, 2, {0}, true, 1, 1},
            {kVolumeColorMode, S::Int, {2}, 0, {0}, false},
            {0x8004, S::Int, {1}, 0, {0}, false},
            {0x8000, S::Int, {1}, 0, {0}, false},
        },
    };
    // Each difference becomes a non-fatal failure of its own, so one run lists them all.
    for (const std::string& diff : XPanelConformance(*form, table, Files(), &d->test, &d->dirty)) ADD_FAILURE() << diff;
    // The position in the list is the stored integer: 0 is "user" and 1 is "random", which the
    // steps below rely on.
    EXPECT_EQ(form->StringList(kVolumeColorMode), (std::vector<std::string>{"user", "random"}));
    EXPECT_EQ(form->StringList(kVolumeUnit), (std::vector<std::string>{"SI", "English"}));
    // Thirteen entries make 12 the last index, which is why the table expects 13 to be refused.
    EXPECT_EQ(form->StringList(kVolumeSketchColor).size(), 13u);
    const LwHostForm::Hint& divider = form->hints.back();
    // The divider's words are the ids it applies to, closed by a 0.
    EXPECT_EQ(divider.words, (std::vector<LwXPanelHint>{kVolumeSketchColor, 0}));
    // "random" leaves "Sketch Color" without a value.
    int v = 1;
    ASSERT_EQ(form->Set(kVolumeColorMode, &v), 2);
    EXPECT_EQ(form->Get(kVolumeSketchColor), nullptr);
    // The three fields at their bytes of options.cfg.
    v = 0;
    // Back to "user" first, so that the colour has a value again when 9 is set.
    ASSERT_EQ(form->Set(kVolumeColorMode, &v), 2);
    v = 9;
    ASSERT_EQ(form->Set(kVolumeSketchColor, &v), 2);
    v = 1;
    // Hides the colour again after it was set. The record must still hold 9 at its offset: the
    // mode decides whether the form shows the colour and doesn't erase it.
    ASSERT_EQ(form->Set(kVolumeColorMode, &v), 2);
    ASSERT_EQ(form->Set(kVolumePermanent, &v), 2);
    // No SaveOptions call comes between the sets and this read, so the sets themselves must have
    // written the file.
    const std::vector<unsigned char> bytes = RecordBytes();
    EXPECT_EQ(At<std::int32_t>(bytes, 3240), 1);
    EXPECT_EQ(At<std::int32_t>(bytes, 704), 9);
    EXPECT_EQ(At<std::int32_t>(bytes, 3244), 1);
    // A second form over the same tables.
    run.End(true);
    run.Done();
    LwToolRun again(m_host);
    ASSERT_EQ(again.Activate(&Activate_q_VolumeTool), 0);
    ASSERT_NE(again.Panel(), nullptr);
    // Four controls again: building the form a second time must neither add to the tables nor use
    // them up.
    EXPECT_EQ(again.Panel()->controls.size(), 4u);
    EXPECT_EQ(again.Panel()->controls[3].label, "permanent dimension");
}

// The switch's data label differs from its control's; a second form is described with the same table.
TEST_F(MeasureMagnetCrossWalkForms, VolumeDataTableNamesTheSwitchShowVolume)
{
    // The list is a global and outlives the test, so a repeated run in one process would otherwise
    // start with old entries.
    g_dataNames.clear();
    for (int k = 0; k < 2; ++k) {
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_VolumeTool), 0);
        LwXPanelFuncs* xp = static_cast<LwXPanelFuncs*>(globalm(kLwXPanelName, 0));
        ASSERT_NE(xp, nullptr);
        g_describe = xp->describe;
        // The swap has to be in place before Panel() builds the form, because that is when
        // describe is called. It is undone straight after, ahead of the assertion that may leave
        // the test. If it stayed, the next pass could save RecordDescribe as g_describe, and it
        // would then call itself without end.
        xp->describe = &RecordDescribe;
        LwHostForm* form = run.Panel();
        xp->describe = g_describe;
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->Find(kVolumePermanent)->label, "permanent dimension");
        // The module must hold the very table that was patched here, or the recording would say
        // nothing about its calls.
        EXPECT_EQ(xpanfVolume, xp);
        run.End(true);
        run.Done();
    }
    const std::vector<std::string> want{"sketch color mode", "Sketch Color", "dimension unit", "show volume"};
    // One describe call for each of the two forms. The check is fatal because both entries are
    // indexed next.
    ASSERT_EQ(g_dataNames.size(), 2u);
    EXPECT_EQ(g_dataNames[0], want);
    EXPECT_EQ(g_dataNames[1], want);
}

TEST_F(MeasureMagnetCrossWalkForms, LineMagnetThresholdIsSavedAtOnce)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_LineMagnetTool), 0);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    st_LineMagnetData* d = Rec<st_LineMagnetData>(run);
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    // An exact comparison works here because the default is expected to be the same double as the
    // literal 0.1, with no arithmetic in between.
    EXPECT_EQ(*static_cast<const double*>(form->Get(kLineMagnetThreshold)), 0.1) << "the default";
    // The only value taken is 0.25. NaN and the unknown id are refused with 0, so 0.25 is still
    // the threshold when the file is read below.
    const XPanelTable table{
        "line magnet",
        {{kLineMagnetThreshold, "Threshold", "distance", "distance"}},
        {},
        {0x8001},
        {
            {kLineMagnetThreshold, S::Double, {0.25}, 2, {0.25}, true, 1, 1},
            {kLineMagnetThreshold, S::Double, {NAN}, 0, {0}, false},
            {0x8001, S::Double, {1}, 0, {0}, false},
        },
    };
    for (const std::string& diff : XPanelConformance(*form, table, Files(), &d->test, &d->dirty)) ADD_FAILURE() << diff;
    EXPECT_TRUE(form->hints.empty()) << "only the end mark";
    const std::vector<unsigned char> bytes = RecordBytes();
    // The double starts at byte 576 and takes 8 bytes, so the file needs at least 584 before
    // memcmp may read it.
    ASSERT_GE(bytes.size(), 584u);
    // Compared as raw bytes, so the stored layout of 0.25 is pinned as well as its value.
    const unsigned char want[8] = {0, 0, 0, 0, 0, 0, 0xd0, 0x3f};
    EXPECT_EQ(std::memcmp(bytes.data() + 576, want, 8), 0);
}

TEST_F(MeasureMagnetCrossWalkForms, CrossWalkRowsByStyleDefaultsAndLength)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_CrossWalk), 0);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    st_CrossWalkData* d = Rec<st_CrossWalkData>(run);
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    // The defaults as a fresh options.cfg holds them.
    {
        // Read before any Set call, since the conformance rows below change several of these
        // fields.
        const std::vector<unsigned char> b = RecordBytes();
        EXPECT_EQ(At<std::int32_t>(b, 3048), 0);
        EXPECT_EQ(At<std::int32_t>(b, 3052), 1);
        EXPECT_EQ(At<std::int32_t>(b, 3056), 0);
        EXPECT_EQ(At<std::int32_t>(b, 3060), 2);
        const double doubles[] = {4.0, 0.5, 0.5, 1.0, 0.13, 0.3, 0.3};
        // Seven doubles lie back to back from 3064: the last starts at 3064 + 8 * 6 = 3112 and
        // ends at 3120, where the next integer begins.
        for (int k = 0; k < 7; ++k) EXPECT_EQ(At<double>(b, 3064 + 8 * size_t(k)), doubles[k]) << k;
        EXPECT_EQ(At<std::int32_t>(b, 3120), 1);
    }
    // A width of -1 is taken and read back unchanged, while NaN is refused. Colour 3 is taken and
    // 13 is refused, as on the volume form.
    const XPanelTable table{
        "cross walk",
        {{kCrossWalkSketchColor, "Sketch Color", "iPopChoice", "integer"},
         {kCrossWalkGeometryType, "Geometry Type", "iChoice", "integer"},
         {kCrossWalkMode, "Mode", "iChoice", "integer"},
         {kCrossWalkFitToLength, "Fit to Length", "iBoolean", "integer"},
         {kCrossWalkAlign, "Align To Sidewalk", "iBoolean", "integer"},
         {kCrossWalkLength, "Length", "distance", "distance"},
         {kCrossWalkWidth, "Width", "distance", "distance"},
         {kCrossWalkLineWidth, "Cross Line Width", "distance", "distance"},
         {kCrossWalkLineSpace, "Cross Line Space", "distance", "distance"},
         {kCrossWalkZebraOffset, "Zebra Offset", "distance", "distance"},
         {kCrossWalkSideLineLength, "Side Line Length", "distance", "distance"},
         {kCrossWalkSideLineWidth, "Side Line Width", "distance", "distance"},
         {kCrossWalkSideLineSpace, "Side Line Space", "distance", "distance"},
         {kCrossWalkShowDimensions, "Show Dimensions", "iBoolean", "integer"}},
        {kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpValue, kLwXpDivider},
        {0x800A, 0x800B, 0x800C, 0x800D, 0x800E, 0x800F, kCrossWalkZebraOffset, kCrossWalkSideLineLength},
        {
            {kCrossWalkWidth, S::Double, {-1}, 2, {-1}, true, 1, 1},
            {kCrossWalkWidth, S::Double, {NAN}, 0, {0}, false},
            {kCrossWalkLineWidth, S::Double, {0.75}, 2, {0.75}, true, 1, 1},
            {kCrossWalkSketchColor, S::Int, {3}, 2, {3}, true, 1, 1},
            {kCrossWalkSketchColor, S::Int, {13}, 0, {0}, false},
            {kCrossWalkFitToLength, S::Int, {0}, 2, {0}, true, 1, 1},
            {kCrossWalkGeometryType, S::Int, {1}, 2, {1}, true, 1, 1},
            {0x800A, S::Double, {1}, 0, {0}, false},
        },
    };
    for (const std::string& diff : XPanelConformance(*form, table, Files(), &d->test, &d->dirty)) ADD_FAILURE() << diff;
    // The order fixes the mode numbers, from 0 for "solid" to 5 for "ladder". The sets in shown
    // are indexed by the same numbers, so a new or moved style needs both changed together.
    EXPECT_EQ(form->StringList(kCrossWalkMode),
              (std::vector<std::string>{"solid", "standard", "continental", "dashed", "zebra", "ladder"}));
    EXPECT_EQ(form->StringList(kCrossWalkGeometryType), (std::vector<std::string>{"curves", "polygons"}));
    const std::vector<LwHostForm::Hint>& hints = form->hints;
    // Fatal because entries 3 and 4 are indexed next. They follow the three string lists, in the
    // order the table gives.
    ASSERT_EQ(hints.size(), 5u);
    EXPECT_EQ(hints[3].words, (std::vector<LwXPanelHint>{kCrossWalkMode, 1}));
    EXPECT_EQ(hints[4].words, (std::vector<LwXPanelHint>{kCrossWalkGeometryType, kCrossWalkMode, kCrossWalkWidth,
                                                         kCrossWalkZebraOffset, kCrossWalkSideLineSpace, 0}));

    // The styled rows with a value, by "Mode"; a change of mode refreshes the form at once.
    const std::uint32_t styled[] = {kCrossWalkAlign,        kCrossWalkLineWidth,      kCrossWalkLineSpace,
                                    kCrossWalkZebraOffset,  kCrossWalkSideLineLength, kCrossWalkSideLineWidth,
                                    kCrossWalkSideLineSpace};
    // One set for each mode, in list order. Mode 4, "zebra", is the only one without the align row
    // and the only one with the zebra offset.
    const std::set<std::uint32_t> shown[] = {
        {kCrossWalkAlign},
        {kCrossWalkAlign, kCrossWalkSideLineWidth},
        {kCrossWalkAlign, kCrossWalkLineWidth, kCrossWalkLineSpace},
        {kCrossWalkAlign, kCrossWalkSideLineLength, kCrossWalkSideLineWidth, kCrossWalkSideLineSpace},
        {kCrossWalkLineWidth, kCrossWalkLineSpace, kCrossWalkZebraOffset, kCrossWalkSideLineWidth},
        {kCrossWalkAlign, kCrossWalkLineWidth, kCrossWalkLineSpace, kCrossWalkSideLineWidth},
    };
    for (int mode = 0; mode < 6; ++mode) {
        SCOPED_TRACE(mode);
        const int refreshes = xpanfCrossWalk && panelCrossWalk ? form->refreshes : -1;
        ASSERT_EQ(form->Set(kCrossWalkMode, &mode), 2);
        EXPECT_GE(form->refreshes, refreshes + 2) << "the module's refresh and the host's";
        // Checks both directions: a row in the set must have a value and a row outside it must
        // give null. For mode 0 only the align row may have one, and the other six must not.
        for (std::uint32_t id : styled) EXPECT_EQ(form->Get(id) != nullptr, shown[mode].count(id) == 1) << id;
    }
    // A new baseline after the loop, so the count below covers the width change alone. It is
    // matched exactly, unlike the mode's, so an extra refresh from the module would fail here.
    const int refreshes = form->refreshes;
    double width = 2;
    ASSERT_EQ(form->Set(kCrossWalkWidth, &width), 2);
    EXPECT_EQ(form->refreshes, refreshes + 1) << "the host's refresh only";

    // "Length" is the vector's: two clicks, then a typed length.
    run.Down(LwEventBuilder::Top({0, 0, 0}, 0.01));
    // The clicks are at x 0 and x 1 on one line, so the vector's length is 1.
    run.Down(LwEventBuilder::Top({1, 0, 0}, 0.01));
    // Fatal because the next line dereferences the pointer.
    ASSERT_NE(form->Get(kCrossWalkLength), nullptr);
    EXPECT_NEAR(*static_cast<const double*>(form->Get(kCrossWalkLength)), 1.0, 1e-9);
    double length = 3;
    ASSERT_EQ(form->Set(kCrossWalkLength, &length), 2);
    // The typed length must reach the tool as well as the form: the tool's distance is read first,
    // then the form's value, while the run is still open.
    EXPECT_NEAR(d->tool->DistValue(), 3.0, 1e-9);
    EXPECT_NEAR(*static_cast<const double*>(form->Get(kCrossWalkLength)), 3.0, 1e-9);
    run.End(true);
    run.Done();
    EXPECT_EQ(panelCrossWalk, nullptr) << "cleared by the tool's done";
}
