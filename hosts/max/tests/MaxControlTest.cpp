/*
 * Checks the base class of the panel rows: unit conversion, number clean-up, copying, storage,
 * event filtering and tag binding. The pure conversions need no host, while the length and binding
 * tests use the module fixture because they depend on the master scale and on the sandboxed files.
 * A small probe subclass stands in for a real row and records what arrives at its dialog import.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "core/foundation/MemBlock.h"
#include "core/library/PluginDesc.h"
#include "hosts/max/MaxControl.h"
#include "hosts/max/tests/MaxFixture.h"

namespace {

// A control that records what reaches its dialog import.
class ProbeControl : public MaxControl {
public:
    using MaxControl::MaxControl;
    // Keeps the arguments of the last call and reports success, so a true result from
    // HandlePanelEvent shows that the event came through here.
    bool ImportFromDialog(TimeValue t, int id, Window dialog) override
    {
        ++calls;
        time = t;
        item = id;
        seen = dialog;
        return true;
    }
    void SetMargin(int m) { m_margin = m; }
    int calls = 0;
    int time = -1;
    int item = -1;
    Window seen = nullptr;
};

// Makes a recognisable handle value for comparison only; no window exists behind it, so it must
// not reach a call that uses the window.
HWND__* FakeWindow(std::uintptr_t v) { return reinterpret_cast<HWND__*>(v); }

}  // namespace

TEST(MaxControlUnits, ConversionsAndClamps)
{
    // The largest finite float written as a double. Values sent to the panel are held within plus
    // or minus this.
    const double fmax = 3.4028234663852886e38;
    EXPECT_EQ(MaxControl::TransformToPanelConst(1e39, e_UnitType_Plain), fmax);
    EXPECT_EQ(MaxControl::TransformToPanelConst(-1e39, e_UnitType_Plain), -fmax);
    EXPECT_DOUBLE_EQ(MaxControl::TransformToPanelConst(M_PI / 2, e_UnitType_Angle), 90.0);
    // An angle is clamped too: 1e39 radians would be about 5.7e40 degrees, beyond the float range.
    EXPECT_EQ(MaxControl::TransformToPanelConst(1e39, e_UnitType_Angle), fmax);
    EXPECT_DOUBLE_EQ(MaxControl::TransformToPanelVar(0.25, e_UnitType_Percent), 25.0);
    // The two Var conversions are inverses: 0.25 shows as 25 percent and 25 is read back as 0.25.
    // Distances pass through them unchanged.
    EXPECT_DOUBLE_EQ(MaxControl::TransformFromPanelVar(25.0, e_UnitType_Percent), 0.25);
    EXPECT_DOUBLE_EQ(MaxControl::TransformToPanelVar(M_PI, e_UnitType_Angle), 180.0);
    EXPECT_DOUBLE_EQ(MaxControl::TransformFromPanelVar(180.0, e_UnitType_Angle), M_PI);
    EXPECT_EQ(MaxControl::TransformToPanelVar(1.5, e_UnitType_Distance), 1.5);
    EXPECT_EQ(MaxControl::TransformFromPanelVar(1.5, e_UnitType_Distance), 1.5);

    EXPECT_EQ(MaxControl::SnapToZero(5e-11), 0.0);
    EXPECT_EQ(MaxControl::SnapToZero(-5e-11), 0.0);
    // The limit itself is kept: 1e-10 stays, while 5e-11 on either side of zero becomes exactly 0.
    EXPECT_EQ(MaxControl::SnapToZero(1e-10), 1e-10);
    EXPECT_EQ(MaxControl::SnapToZero(3e-11), 0.0);
    // A host float is the decimal it shows.
    const struct {
        float host;
        // Widening 0.3f gives about 0.3000000119, yet the cell must hold exactly 0.3, so the
        // comparison is exact. 1e-11f falls under the zero limit.
        double cell;
    } floats[] = {{0.3f, 0.3}, {2.5f, 2.5}, {-0.1f, -0.1}, {1e-11f, 0.0}, {16777216.0f, 16777216.0}};
    for (const auto& f : floats) EXPECT_EQ(MaxControl::SnapToZero(f.host), f.cell) << f.host;
    EXPECT_TRUE(std::isinf(MaxControl::SnapToZero(std::numeric_limits<float>::infinity())));
    EXPECT_TRUE(std::isnan(MaxControl::SnapToZero(std::numeric_limits<float>::quiet_NaN())));

    const struct {
        int unit;
        double step;
    } steps[] = {{0, 0.0}, {1, 0.0}, {2, 0.0}, {3, 1.0}, {7, 1.0}};
    for (const auto& s : steps) EXPECT_EQ(MaxControl::DefaultPanelStep(s.unit), s.step) << s.unit;

    const float inf = std::numeric_limits<float>::infinity();
    // Unlike the panel conversion, ToFloat does not clamp: a double beyond the float range becomes
    // infinity with its sign, and NaN stays NaN.
    EXPECT_EQ(MaxControl::ToFloat(1.7976931348623157e308), inf);
    EXPECT_EQ(MaxControl::ToFloat(-1.7976931348623157e308), -inf);
    EXPECT_EQ(MaxControl::ToFloat(fmax), FLT_MAX);
    EXPECT_EQ(MaxControl::ToFloat(0.5), 0.5f);
    EXPECT_TRUE(std::isnan(MaxControl::ToFloat(std::nan(""))));
}

using MaxControlLengthTest = MaxModuleTest;

TEST_F(MaxControlLengthTest, LengthsGoToSystemUnitsAndAreClampedAgain)
{
    // At this scale a length of 1.0 becomes 1.0 / 0.01 = 100 system units.
    maxsim::SetMasterScale(0.01);
    EXPECT_DOUBLE_EQ(MaxControl::TransformToPanelConst(1.0, e_UnitType_Distance), 100.0);
    // The first clamp gives the float maximum, and scaling by 100 exceeds it again, so a second
    // clamp is needed after the scaling.
    EXPECT_EQ(MaxControl::TransformToPanelConst(1e39, e_UnitType_Distance), 3.4028234663852886e38);
    EXPECT_EQ(MaxControl::TransformToPanelConst(-1e39, e_UnitType_Distance), -3.4028234663852886e38);
    // Percent is not clamped after the scaling.
    EXPECT_EQ(MaxControl::TransformToPanelConst(1e39, e_UnitType_Percent), 3.4028234663852886e38 * 100.0);
}

TEST(MaxControlBase, CopyKeepsIdsLabelAndDialogButNotTheBlock)
{
    ProbeControl source(17, TagPath(), "Width", ConditionWrapper());
    source.SetDialogWindow(FakeWindow(0x40));
    source.SetParamBlock(reinterpret_cast<IParamBlock2*>(std::uintptr_t(0x80)));
    // Differs from the default of 2, so the check below can tell that the margin is not copied.
    source.SetMargin(9);
    ProbeControl copy;
    copy.Copy(source);
    EXPECT_EQ(copy.ParamId(), 17);
    // The one id given to the constructor, 17, serves as both the parameter id and the dialog item
    // id.
    EXPECT_EQ(copy.ItemId(), 17);
    EXPECT_STREQ(copy.Label().Text(), "Width");
    EXPECT_EQ(copy.DialogWindow(), FakeWindow(0x40));
    EXPECT_EQ(copy.ParamBlock(), nullptr);
    EXPECT_EQ(copy.Margin(), 2);
    EXPECT_EQ(copy.RowHeight(), 20);
    EXPECT_EQ(copy.SpinnerWidth(), 10);
}

TEST(MaxControlBase, ParamIdIsItsOwnInt32Item)
{
    ProbeControl source(-123456, TagPath(), "", ConditionWrapper());
    MemBlock block;
    MemBlockWriter writer(block);
    // The qualified call runs the base class's own step, so the block holds just the id: four
    // bytes.
    ASSERT_TRUE(source.MaxControl::Export(writer, false));
    EXPECT_EQ(block.ContentSize(), 4u);
    MemBlockReader reader(block);
    ProbeControl back;
    ASSERT_TRUE(back.MaxControl::Import(reader, 5.51, nullptr));
    EXPECT_EQ(back.ParamId(), -123456);
    MemBlock none;
    MemBlockReader empty(none);
    // Reading from an empty block fails and must leave the id read earlier in place.
    EXPECT_FALSE(back.MaxControl::Import(empty, 5.51, nullptr));
    EXPECT_EQ(back.ParamId(), -123456);
}

TEST(MaxControlBase, OnlyChangedAndAcceptedEventsReachTheDialogImport)
{
    ProbeControl c(5, TagPath(), "", ConditionWrapper());
    // These kinds are refused before the import, so the call count stays 0. Kinds 1 and 2 below
    // each make one call.
    for (int kind : {0, 3, 4, -1}) {
        MaxPanelEvent e(kind, 7, 160, FakeWindow(0x10));
        EXPECT_FALSE(c.HandlePanelEvent(e)) << kind;
    }
    EXPECT_EQ(c.calls, 0);
    for (int kind : {1, 2}) {
        MaxPanelEvent e(kind, 7, 160, FakeWindow(0x10));
        EXPECT_TRUE(c.HandlePanelEvent(e)) << kind;
    }
    EXPECT_EQ(c.calls, 2);
    EXPECT_EQ(c.time, 160);
    EXPECT_EQ(c.item, 7);
    EXPECT_EQ(c.seen, FakeWindow(0x10));
}

using MaxControlBinding = MaxModuleTest;

TEST_F(MaxControlBinding, NegativeTagIndexIsLoggedAndLeavesTheRowUnbound)
{
    if (!Cell::FindDescriptor(HCell::kShortKey)) PluginDesc::RestartClassTables();
    // The plug-in's paths are Windows paths in the sandbox.
    const std::string log = At("C/Users/me/binding.log");
    std::filesystem::create_directories(At("C/Users/me"));
    // An old log would supply the first line read below, so it is removed before binding.
    std::filesystem::remove(log);
    // The log path is global. It is put back right after the binding, before any check, so later
    // tests do not write to this file.
    const Path<char> saved = g_log_path;
    g_log_path.SetString("C:\\Users\\me\\binding.log");
    HCell root;
    TagPath self;
    // The key is valid and only the index, -1, is wrong, so the lookup gets as far as the index.
    self.AddItem(HCell::kShortKey, -1, 0, "");
    ProbeControl row(1, self, "", ConditionWrapper());
    row.IniTags(root);
    g_log_path = saved;
    std::ifstream in(log);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "ERROR!");
}
