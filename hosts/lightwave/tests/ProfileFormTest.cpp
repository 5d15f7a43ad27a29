// The profile tool's form over the test library: its table, the clamped rows, the shape and
// folder rows against the library, the buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/foundation/Path.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/classic/ProfileTool.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "hosts/lightwave/tests/ProfileLibrary.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"

class ProfileFormTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        // The library is created in the base fixture's home directory, so the base setup has to
        // run first.
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        m_lib = std::make_unique<ProfileLibrary>(m_home.Dir());
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs against
        // a half-written library.
        ASSERT_TRUE(m_lib->Ok());
    }
    st_ProfileData* Record(LwToolRun& run) { return static_cast<st_ProfileData*>(run.Tool().instance); }
    // The two overloads pick the type from the argument: 0 is sent as an int, 0.02 as a double.
    // The form gets a bare pointer, so a distance written as 1 instead of 1.0 would be sent as an
    // int.
    int Set(LwToolRun& run, std::uint32_t id, int v) { return run.Set(id, &v); }
    int Set(LwToolRun& run, std::uint32_t id, double v) { return run.Set(id, &v); }
    LwHost m_host;
    // Held by pointer because it can be built only in SetUp, once the home directory is known.
    std::unique_ptr<ProfileLibrary> m_lib;
};

TEST_F(ProfileFormTest, FormConformsToItsTable)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_ProfileTool), 0);
    st_ProfileData* d = Record(run);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    // These three sets give the form a known start, and they come before the save so that the
    // saved options agree with it.
    Set(run, kProfGeometry, 0);
    Set(run, kProfUVActive, 0);
    Set(run, kProfShowHandles, 1);
    ASSERT_EQ(SaveOptions(options, g_opt), 1);
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    using S = XPanelSet;
    // The order of the set rows matters: the UV rows are refused with 0 until Make UV Map is
    // switched on, then the same sets return 2. Choices wrap, so Mode -1 becomes 1 and 2 becomes
    // 0. Numbers are clamped: Rail Divisions 0 becomes 1 and 5000 becomes 1024, and a U Size of -2
    // becomes 0.
    const XPanelTable table{
        "profile",
        {{kProfSurface, "Surface", "iPopChoice", "integer"},
         {kProfMode, "Mode", "iChoice", "integer"},
         {kProfDiameter, "Diameter <shift>", "distance", "distance"},
         {kProfAngle, "Angle <shift>", "angle", "angle"},
         {kProfRot90, "Rotate 90", "vButton", "vButton"},
         {kProfGeometry, "Geometry Type", "iChoice", "integer"},
         {kProfRailDivisions, "Rail Divisions", "integer", "integer"},
         {kProfFreezeError, "shape freeze error", "distance", "distance"},
         {kProfKeepCurves, "Keep Curves", "iBoolean", "integer"},
         {kProfPivotX, "Pivot X", "percent", "percent"},
         {kProfPivotY, "Pivot Y", "percent", "percent"},
         {kProfFlipH, "Flip Horizontal", "vButton", "vButton"},
         {kProfFlipV, "Flip Vertical", "vButton", "vButton"},
         {kProfLibType, "Lib Type", "iChoice", "integer"},
         {kProfThumbnail, "dThumbnail", "dThumbnail", "dThumbnail"},
         {kProfShape, "Shape", "iPopChoice", "integer"},
         {kProfLibrary, "Library", "iPopChoice", "integer"},
         {kProfPreviewRows, "preview rows", "integer", "integer"},
         {kProfUVActive, "Make UV Map", "iBoolean", "integer"},
         {kProfUVRealWorld, "Real-World Size", "iBoolean", "integer"},
         {kProfUVSizeU, "U Size", "distance", "distance"},
         {kProfUVSizeV, "V Size", "distance", "distance"},
         {kProfShowHandles, "Show Handles", "iBoolean", "integer"},
         {kProfShowDim, "Show Dimensions", "iBoolean", "integer"}},
        // The handle-mode list names no control: the host skips it (checked in its log below).
        {kLwXpPopFuncs, kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpButton, kLwXpButton, kLwXpButton,
         kLwXpDrawFunc, kLwXpZoomFunc, kLwXpDrawnStyle, kLwXpPopFuncs, kLwXpPopFuncs, kLwXpDivider},
        // No handle picked, no view yet, no UV map.
        {kProfDiameter, kProfAngle, kProfFreezeError, kProfUVRealWorld, kProfUVSizeU, kProfUVSizeV},
        {
            {kProfMode, S::Int, {-1}, 2, {1}, true, 1, 1},
            {kProfMode, S::Int, {2}, 2, {0}, true, 1, 1},
            {kProfGeometry, S::Int, {-1}, 2, {1}, true, 1, 1},
            {kProfGeometry, S::Int, {0}, 2, {0}, true, 1, 1},
            {kProfRailDivisions, S::Int, {0}, 2, {1}, true, 1, 1},
            {kProfRailDivisions, S::Int, {5000}, 2, {1024}, true, 1, 1},
            {kProfRailDivisions, S::Int, {12}, 2, {12}, true, 1, 1},
            {kProfKeepCurves, S::Int, {3}, 2, {1}, true, 1, 1},
            {kProfPivotX, S::Double, {0.25}, 2, {0.25}, true, 1, 1},
            {kProfPivotY, S::Double, {0.75}, 2, {0.75}, true, 1, 1},
            {kProfUVRealWorld, S::Int, {1}, 0, {}, false, 0, 0},
            {kProfUVSizeU, S::Double, {-2}, 0, {}, false, 0, 0},
            {kProfUVActive, S::Int, {1}, 2, {1}, true, 1, 1},
            {kProfUVRealWorld, S::Int, {1}, 2, {1}, true, 1, 1},
            {kProfUVSizeU, S::Double, {-2}, 2, {0.0}, true, 1, 1},
            {kProfUVSizeV, S::Double, {1.5}, 2, {1.5}, true, 1, 1},
            {kProfShowDim, S::Int, {0}, 2, {0}, true, 1, 1},
            {kProfPreviewRows, S::Int, {-3}, 2, {1}, true, 1, 1},
            {0x8FFE, S::Int, {1}, 0, {}, false, 0, 0},
        },
    };
    const std::vector<std::string> diffs =
        XPanelConformance(*form, table, {record.Text(), tree.Text()}, &d->test, &d->dirty);
    for (const std::string& diff : diffs) ADD_FAILURE() << diff;
    // The string lists, the absent handle-mode id's included, and the thumbnail's style words.
    EXPECT_NE(std::find(m_host.formLog.begin(), m_host.formLog.end(), "hint: 0x3D014503 names no control, skipped"),
              m_host.formLog.end());
    // The drawn style's words as given: 0 and the sign-extended 0x80000008.
    bool style = false;
    // Each drawn-style hint overwrites the flag, so the last one decides; the table above expects
    // a single one.
    for (const LwHostForm::Hint& h : form->hints)
        if (h.tag == kLwXpDrawnStyle)
            style = h.words == std::vector<LwXPanelHint>{kProfThumbnail, 0, 0xFFFFFFFF80000008ull};
    EXPECT_TRUE(style);
    // The thumbnail takes any set and shows nothing.
    EXPECT_EQ(Set(run, kProfThumbnail, 0), 2);
    EXPECT_EQ(form->StringList(kProfMode), (std::vector<std::string>{"Diameter", "Angle"}));
    EXPECT_EQ(form->StringList(kProfLibType), (std::vector<std::string>{"LIB1D", "LIB2D"}));
    // The form has no such control, which agrees with the skipped hint found in the host's log.
    EXPECT_EQ(form->Find(kProfHandleMode), nullptr);
    run.Done();
}

TEST_F(ProfileFormTest, FreezeErrorIsRaisedToATenthOfAPixel)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_ProfileTool), 0);
    ASSERT_NE(run.Panel(), nullptr);
    EXPECT_EQ(Set(run, kProfGeometry, 0), 2);
    EXPECT_EQ(Set(run, kProfFreezeError, 1e-9), 2);
    // A least error applies even before there is a view: 1e-9 is raised to about 1.59e-5, while
    // the 0.02 typed next lies above it and is stored as given.
    EXPECT_EQ(options->profileShapeFreezeError, 1.5873015873015872e-5);
    EXPECT_EQ(Set(run, kProfFreezeError, 0.02), 2);
    EXPECT_EQ(options->profileShapeFreezeError, 0.02);
    // NaN is refused with 0 instead of being raised to the least error.
    EXPECT_EQ(Set(run, kProfFreezeError, std::nan("")), 0);
    // The row accepts sets while it shows nothing, so a null here does not mean that the option is
    // unset.
    EXPECT_EQ(run.Get(kProfFreezeError), nullptr) << "no view: the row is hidden";
    // With a view of pixel 0.02 the least error is 0.002.
    run.Down("Top", {0, 0, 0}, 0, 0.02);
    EXPECT_EQ(Set(run, kProfFreezeError, 1e-9), 2);
    // The comparison is exact, so the expected value is written as a product instead of a rounded
    // 0.002.
    EXPECT_EQ(options->profileShapeFreezeError, 0.1 * 0.02);
    // Well above the least error of 0.002, so it is stored unchanged.
    EXPECT_EQ(Set(run, kProfFreezeError, 0.5), 2);
    EXPECT_EQ(options->profileShapeFreezeError, 0.5);
    const double* shown = static_cast<const double*>(run.Get(kProfFreezeError));
    // Now that a view is known the row shows its value; the pointer is checked before it is read.
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(*shown, 0.5);
    run.Done();
}

TEST_F(ProfileFormTest, ShapeAndLibraryRowsFollowTheLibrary)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_ProfileTool), 0);
    st_ProfileData* d = Record(run);
    ASSERT_NE(run.Panel(), nullptr);
    EXPECT_EQ(Set(run, kProfLibType, 1), 2);
    // Three presets make 0 to 2 the valid shape numbers: the 2 set next is the last of them, and
    // the later 7 lies outside.
    ASSERT_EQ(d->library->PresetCount(), 3);
    EXPECT_EQ(Set(run, kProfShape, 2), 2);
    const int* shape = static_cast<const int*>(run.Get(kProfShape));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(*shape, 2);
    // Past the preset count: the view keeps its shape, the library's file index takes it.
    EXPECT_EQ(Set(run, kProfShape, 7), 2);
    // Fetched again after the set instead of reusing the earlier pointer, so the check reads what
    // the form shows now.
    shape = static_cast<const int*>(run.Get(kProfShape));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(*shape, 2);
    // The file index takes 7 without clamping although the folder has three presets. After such a
    // set it no longer agrees with the shape shown, so code reading this index cannot assume it is
    // in range.
    EXPECT_EQ(*d->library->TagValueAt(BShapeLibrary::kFileIndex)->IntM(), 7);
    EXPECT_EQ(Set(run, kProfLibrary, 0), 2);
    EXPECT_EQ(*d->library->TagValueAt(BShapeLibrary::kDirIndex)->IntM(), 0);
    // "Lib Type" -1 wraps to 1D and switches the library.
    EXPECT_EQ(Set(run, kProfLibType, -1), 2);
    // There are two library types, so one step below 0 lands on 1, and the 2 set next lands on 0.
    EXPECT_EQ(options->profileLibraryType, 1);
    EXPECT_EQ(Set(run, kProfLibType, 2), 2);
    EXPECT_EQ(options->profileLibraryType, 0);
    // The library object must follow the option; a change that stored just the option would pass
    // the line above and fail here.
    EXPECT_EQ(d->library->CurLibType(), 0);
    run.Done();
}

TEST_F(ProfileFormTest, ButtonsFlipAndTurn)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_ProfileTool), 0);
    st_ProfileData* d = Record(run);
    ASSERT_NE(run.Panel(), nullptr);
    // Both flags must start at 0, because the presses below are checked as toggles from that
    // state.
    EXPECT_EQ(d->flipH, 0);
    EXPECT_EQ(d->flipV, 0);
    EXPECT_TRUE(run.Press(kProfFlipH));
    EXPECT_EQ(d->flipH, 1);
    EXPECT_TRUE(run.Press(kProfFlipH));
    // A second press undoes the first: 0, 1, 0.
    EXPECT_EQ(d->flipH, 0);
    EXPECT_TRUE(run.Press(kProfFlipV));
    EXPECT_EQ(d->flipV, 1);
    // Mode is put at 0 first, so the angle mode found below is the work of the button.
    EXPECT_EQ(Set(run, kProfMode, 0), 2);
    EXPECT_TRUE(run.Press(kProfRot90));
    // Rotate 90 also switches the tool to angle mode; the angle itself is not checked here.
    EXPECT_EQ(d->tool->Mode(), ProfileTool::kModeAngle);
    run.Done();
}
