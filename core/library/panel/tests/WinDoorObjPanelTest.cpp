// The window's panel description: its rows in order between the snap rows and the UV rows, the
// rotation buttons' layers, and on a live window the rows its settings enable.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/cell/requests/MessageCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/gx/panel/PanGroupControl.h"
#include "core/library/host/WinDoorObj.h"
#include "core/library/panel/LibraryPanels.h"
#include "core/objects/PipeObjOpt.h"
#include "core/options/GlobalOpt.h"
#include "core/options/Opt.h"
#include "core/scene/Ucs.h"
#include "core/tools/RectTool.h"
#include "testing/library/WindowLibrary.h"
#include "testing/library/panel/TestLibPanel.h"
#include "testing/panel/PanelFixtures.h"
#include "testing/scene/SceneFixtures.h"

namespace {

// "<depth> <control class> <label>" per control, in order.
std::vector<std::string> RowTexts(const std::vector<PanelRow>& rows, size_t from, size_t to)
{
    // The range is half open and is cut at the end of the rows. A panel that is too short gives a
    // shorter list, so the comparison fails instead of reading past the end.
    std::vector<std::string> out;
    for (size_t i = from; i < to && i < rows.size(); ++i)
        out.push_back(std::to_string(rows[i].depth) + " " + rows[i].control->FullKey() + " " +
                      rows[i].control->Label().Text());
    return out;
}

// Counts the rows that one block adds to an empty panel. The row test uses this for blocks
// described by other classes, so a change in their length does not shift its expected positions.
size_t RowsOf(void (*add)(ObjPanel&))
{
    std::unique_ptr<ObjPanel> panel(ObjPanel::Create());
    add(*panel);
    return PanelRows(*panel).size();
}

void SnapRows(ObjPanel& p) { Ucs::AddSnapPanel(p, true, true); }
void AutoParentRows(ObjPanel& p)
{
    // The cast result is used without a check, so the option must hold an AutoParentOpt whenever
    // this runs.
    dynamic_cast<AutoParentOpt*>(g_opt->TagValueAt(Opt::kWinDoorAutoParent)->Value())->AddPanel(p);
}
void UvRows(ObjPanel& p)
{
    // The window lives only for this call, while the rows are counted after it is gone.
    // AddUvPanel() must therefore leave nothing in the panel that counting would read from the
    // window.
    WinDoorObj w;
    w.AddUvPanel(p);
}

// The controls labelled label, in order.
std::vector<ObjPanelControl*> Labelled(const HCell& panel, const char* label)
{
    std::vector<ObjPanelControl*> out;
    for (const PanelRow& r : PanelRows(panel))
        if (std::string(r.control->Label().Text()) == label) out.push_back(r.control);
    return out;
}

// Common start of the paths that lead through the window's data. The tests append the next step
// and compare only the beginning of the path.
const std::string kData = "WinDoorObj(486a9a4767c48227)->Data(f8c02e4255c43df4)";

// The guards are declared before m_installed, so they are active when the panels are installed,
// and the destructor restores the panels before the guards are released.
class WinDoorPanel : public ::testing::Test {
protected:
    WinDoorPanel() : m_installed(InstallLibraryPanels()) {}
    ~WinDoorPanel() override { RestoreLibraryPanels(m_installed); }

    OptionsReset m_options;
    TestLibPanelFactoryGuard m_factory;
    InstalledLibraryPanels m_installed;
};

}  // namespace

// The wall, corner and layer rows are spelled out, 3 + 4 + 20 of them. The snap, auto-parent and
// UV blocks are only measured, and their counts place the spelled-out rows.
TEST_F(WinDoorPanel, ThirtyOneRowsInOrder)
{
    ASSERT_TRUE(m_installed.installed);
    ObjPanel* panel = WinDoorObj_GetNumPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(WinDoorObj_GetNumPanel(), panel);
    const std::vector<PanelRow> rows = PanelRows(*panel);
    const size_t snap = RowsOf(&SnapRows), autoParent = RowsOf(&AutoParentRows), uv = RowsOf(&UvRows);
    // A block that added no rows would drop out of the sum and the offsets unnoticed, so each must
    // have at least one.
    ASSERT_GT(snap, 0u);
    ASSERT_GT(autoParent, 0u);
    ASSERT_GT(uv, 0u);

    const std::vector<std::string> wall = {"0 TestGroupControl Wall", "0 TestEnumControl Drill Mode",
                                           "0 TestDblControl Drill Depth"};
    const std::vector<std::string> corners = {"0 TestSeparatorControl ", "0 TestHGroupControl ",
                                              "1 TestBoolControl Left Corner", "1 TestBoolControl Right Corner"};
    // Layer 0 has no "Enabled" row, so it gives 6 rows and layers 1 and 2 give 7 each, 20 in all.
    std::vector<std::string> layers;
    for (int l = 0; l < 3; ++l) {
        const std::string n = std::to_string(l);
        layers.push_back("0 TestGroupControl Layer " + n);
        if (l > 0) layers.push_back("0 TestBoolControl Enabled");
        for (const std::string& r : {std::string("0 TestGxControl "), "0 TestLibViewControl View" + n,
                                     std::string("0 TestEnumControl Library"), std::string("0 TestDblControl Offset"),
                                     std::string("0 TestBtnControl Rotate Shape 90")})
            layers.push_back(r);
    }
    ASSERT_EQ(rows.size(), snap + wall.size() + autoParent + corners.size() + layers.size() + uv);
    // The position moves block by block: past the snap rows, past the 3 wall rows and the
    // auto-parent rows together, then past the 4 corner rows to the layers.
    size_t at = snap;
    EXPECT_EQ(RowTexts(rows, at, at + wall.size()), wall);
    at += wall.size() + autoParent;
    EXPECT_EQ(RowTexts(rows, at, at + corners.size()), corners);
    at += corners.size();
    EXPECT_EQ(RowTexts(rows, at, at + layers.size()), layers);
    // "V Size" as the very last row shows that the UV block closes the panel.
    EXPECT_EQ(RowTexts(rows, rows.size() - 1, rows.size()).front(), "0 TestDblControl V Size");

    // The groups: the wall and layer 0 open, layers 1 and 2 closed on their "Enabled" items.
    const char* const groups[] = {"Wall", "Layer 0", "Layer 1", "Layer 2"};
    const bool open[] = {true, true, false, false};
    const char* const groupPaths[] = {"", "", "->Enabled1(", "->Enabled2("};
    for (int g = 0; g < 4; ++g) {
        const std::vector<ObjPanelControl*> c = Labelled(*panel, groups[g]);
        ASSERT_EQ(c.size(), 1u) << groups[g];
        const auto* group = dynamic_cast<const PanGroupControl*>(c[0]);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->IsOpen(), open[g]) << groups[g];
        // The wall and layer 0 groups have no path, as no item switches them. For the other two,
        // rfind with position 0 tests only how the path begins, so the key after the opening
        // bracket is left out of the comparison.
        const std::string path = c[0]->Path().m_text.Text();
        if (*groupPaths[g]) EXPECT_EQ(path.rfind(kData + groupPaths[g], 0), 0u) << path;
        else EXPECT_EQ(path, "") << groups[g];
    }

    // Each "Rotate Shape 90" sends the rotation request with its own layer.
    const std::vector<ObjPanelControl*> rotate = Labelled(*panel, "Rotate Shape 90");
    ASSERT_EQ(rotate.size(), 3u);
    for (int l = 0; l < 3; ++l) {
        const auto* button = dynamic_cast<const PanBtnControl*>(rotate[size_t(l)]);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(std::string(button->Path().m_text.Text()), "WinDoorObj(486a9a4767c48227)");
        // The button is not pressed: its script yields the message it would send, and the test
        // reads the layer from it. The holder must outlive rot, which points into it.
        SObject<Cell> sent = button->Script().ExeSM();
        const auto* rot = dynamic_cast<const WinDoorObj_Rot90*>(sent.Obj());
        ASSERT_NE(rot, nullptr);
        // The buttons are listed in row order, so the index of a button is also the layer it must
        // carry.
        EXPECT_EQ(rot->Layer(), l);
    }
    const std::vector<ObjPanelControl*> library = Labelled(*panel, "Library");
    ASSERT_EQ(library.size(), 3u);
    EXPECT_EQ(std::string(library[1]->Path().m_text.Text()).rfind(kData + "->View1(c61d0d1908407adf)->OptI(", 0), 0u);
}

// On a live window: "Drill Depth" only for "User", the corner switches once a corner was found,
// "Offset" only for a "Front Wall" shape of an enabled layer, layers 1 and 2 only while enabled.
TEST_F(WinDoorPanel, ALiveWindowEnablesItsRows)
{
    // The library gets one shape of each kind, equal in size, so the wall kind is what makes the
    // "Offset" row behave differently between them.
    WindowLibrary library;
    ASSERT_TRUE(library.AddWindow("front.s3d", WindowLibrary::kFrontWall, Vec3<double>(1, 1.2, 0.1)));
    ASSERT_TRUE(library.AddWindow("through.s3d", WindowLibrary::kFrontBackWall, Vec3<double>(1, 1.2, 0.1)));
    WinDoorObj w;
    w.IniObj();
    ObjPanel& panel = *w.PanelM();
    HCell& data = *w.DataP();

    ObjPanelControl* depth = Labelled(panel, "Drill Depth").at(0);
    // Modes 0 and 1 must leave the depth off and mode 2 must turn it on. The same control is asked
    // each time without a refresh, so the condition has to read the current mode.
    for (int mode : {0, 1, 2}) {
        *data.TagValueAt(WinDoorObjOpt::kDrillMode)->IntM() = mode;
        EXPECT_EQ(depth->IsEnabled(), mode == 2) << mode;
    }

    RectCorn& corn = *w.ToolP()->CornP();
    ObjPanelControl* left = Labelled(panel, "Left Corner").at(0);
    ObjPanelControl* right = Labelled(panel, "Right Corner").at(0);
    EXPECT_FALSE(left->IsEnabled());
    // The found flag is set directly on the window tool's corner, so no wall is needed. Each side
    // has its own flag: the right switch stays off when only the left corner was found.
    corn.m_foundLeft = true;
    EXPECT_TRUE(left->IsEnabled());
    EXPECT_FALSE(right->IsEnabled());
    *corn.TagValueAt(RectCorn::kEnabled)->IntM() = 0;
    // The left corner still counts as found, but the corner setting is now 0. Both are needed for
    // the row to be enabled.
    EXPECT_FALSE(left->IsEnabled());

    // The three rows come in layer order, so offset[l] and library1[l] belong to layer l.
    const std::vector<ObjPanelControl*> offset = Labelled(panel, "Offset");
    const std::vector<ObjPanelControl*> library1 = Labelled(panel, "Library");
    ASSERT_EQ(offset.size(), 3u);
    EXPECT_FALSE(offset[0]->IsEnabled()) << "no shape";
    library.Choose(*w.ViewP(0), "through.s3d");
    EXPECT_FALSE(offset[0]->IsEnabled()) << "a Front-Back Wall shape spans the wall";
    // IsOffsetLib0() must give the same answer as the row, here and after the shape is changed.
    EXPECT_FALSE(w.IsOffsetLib0());
    library.Choose(*w.ViewP(0), "front.s3d");
    EXPECT_TRUE(offset[0]->IsEnabled());
    EXPECT_TRUE(w.IsOffsetLib0());
    // The panel shows no "Enabled" row for layer 0, but its data has the value, and turning it off
    // still disables the offset.
    dynamic_cast<BoolCell*>(data.TagValueAt(WinDoorObjOpt::kEnabled0)->Value())->ValueM() = false;
    EXPECT_FALSE(offset[0]->IsEnabled());

    // The shape is chosen while layer 1 is off, so the rows that stay disabled show that a
    // suitable shape alone is not enough.
    library.Choose(*w.ViewP(1), "front.s3d");
    EXPECT_FALSE(library1[1]->IsEnabled());
    EXPECT_FALSE(offset[1]->IsEnabled());
    dynamic_cast<BoolCell*>(data.TagValueAt(WinDoorObjOpt::kEnabled1)->Value())->ValueM() = true;
    EXPECT_TRUE(library1[1]->IsEnabled());
    EXPECT_TRUE(offset[1]->IsEnabled());
    EXPECT_TRUE(w.IsOffsetLib1());
    // Enabling layer 1 must not carry over to layer 2.
    EXPECT_FALSE(library1[2]->IsEnabled());
    // Layer 0 was switched off above, yet its library row stays enabled: only its offset depends
    // on that value.
    EXPECT_TRUE(library1[0]->IsEnabled());
}
