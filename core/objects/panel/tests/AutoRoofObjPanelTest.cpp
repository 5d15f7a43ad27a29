// The automatic roof's panel description: the automatic-parent section, then the slope (an angle
// from 0 to pi/2) and the passes (1 to INT_MAX) with their paths; the roots and rows of a live
// object.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/gx/panel/PanIntControl.h"
#include "core/gx/panel/PanelRows.h"
#include "core/objects/host/AutoRoofObj.h"
#include "core/objects/panel/ObjectPanels.h"
#include "core/objects/panel/tests/PanelTestSupport.h"
#include "core/options/GlobalOpt.h"
#include "core/options/Opt.h"
#include "testing/host/TestSysIO.h"
#include "testing/panel/PanelFixtures.h"

namespace {

using objects_panel_test::HostBuildGuard;
using objects_panel_test::OptionsReset;
using objects_panel_test::RowTexts;

// Checks the automatic roof's panel in two forms: the description that AutoRoofObj_GetNumPanel
// returns, and the panel of a live roof, whose first rows must equal that description. The fixture
// builds its members in declaration order, so the options, the control factory and the host build
// are in place before InstallObjectPanels runs. Its destructor body restores the object panels
// while those members still exist. A new member that the installation depends on must therefore
// stand above m_objects.
class AutoRoofPanel : public ::testing::Test {
protected:
    AutoRoofPanel() : m_host(SysIO::HostBuild_Cinema4D), m_objects(InstallObjectPanels()) {}
    ~AutoRoofPanel() override { RestoreObjectPanels(m_objects); }

    OptionsReset m_options;
    TestPanelFactoryGuard m_factory;
    HostBuildGuard m_host;
    InstalledObjectPanels m_objects;
};

}  // namespace

TEST_F(AutoRoofPanel, RowsRangesAndPaths)
{
    ObjPanel* panel = AutoRoofObj_GetNumPanel();
    ASSERT_NE(panel, nullptr);
    // The expected texts read as depth, control key and label joined by spaces, so a row without a
    // label ends in a space.
    EXPECT_EQ(RowTexts(*panel),
              (std::vector<std::string>{"0 TestGroupControl Auto Parent", "0 TestHGroupControl ",
                                        "1 TestBtnControl Change Parent", "1 TestComboControl Auto Parent",
                                        "0 TestGroupControl Auto Roof", "0 TestDblControl Slope",
                                        "0 TestIntControl Max. Cycles"}));
    std::vector<ObjPanelControl*> rows;
    for (const PanelRow& r : PanelRows(*panel)) rows.push_back(r.control);
    // The exact count makes the fixed indexes 5 and 6 below valid; a row added ahead of the slope
    // would shift both.
    ASSERT_EQ(rows.size(), 7u);
    const PanDblControl* slope = dynamic_cast<const PanDblControl*>(rows[5]);
    const PanIntControl* cycles = dynamic_cast<const PanIntControl*>(rows[6]);
    // A null here means that the row exists but is a control of another kind.
    ASSERT_TRUE(slope && cycles);
    EXPECT_EQ(slope->Unit(), e_UnitType_Angle);
    EXPECT_EQ(slope->Minimum(), 0.0);
    EXPECT_EQ(slope->Maximum(), 1.5707963267948966);
    EXPECT_EQ(cycles->Minimum(), 1);
    EXPECT_EQ(cycles->Maximum(), INT_MAX);

    std::vector<std::string> paths;
    for (int i = 0; i < panel->TagPaths().Count(); ++i) paths.push_back(panel->TagPaths()[i]->m_text.Text());
    ASSERT_GE(paths.size(), 2u);
    // Sections laid out earlier may add paths of their own, so only the last two are compared, in
    // row order.
    EXPECT_EQ(std::vector<std::string>(paths.end() - 2, paths.end()),
              (std::vector<std::string>{"AutoRoofObj(b161a9c9f02138b4)->SideSlope(8a5ac86916b5e1e4)",
                                        "AutoRoofObj(b161a9c9f02138b4)->MaxIter(df95f7aa8d070204)"}));
}

TEST_F(AutoRoofPanel, ALiveRoofsRoots)
{
    AutoRoofObj roof;
    roof.DefaultTags();
    roof.IniObj();
    ObjPanel* panel = roof.PanelM();
    ASSERT_NE(panel, nullptr);
    ASSERT_GE(panel->RootCount(), 3);
    EXPECT_EQ(panel->RootAt(0)->m_cell.Obj(), &roof);
    EXPECT_TRUE(panel->RootAt(0)->m_hidden_tags);
    EXPECT_EQ(panel->RootAt(1)->m_cell.Obj(), g_opt->TagValueAt(Opt::kPickAutoParent)->Value());
    EXPECT_TRUE(panel->RootAt(1)->m_hidden_tags);
    EXPECT_EQ(panel->RootAt(2)->m_cell.Obj(), g_opt.Obj());
    EXPECT_FALSE(panel->RootAt(2)->m_hidden_tags);
    // The description's rows come first, then the hidden rows of the roots' tags.
    const std::vector<std::string> rows = RowTexts(*panel), own = RowTexts(*AutoRoofObj_GetNumPanel());
    // Without this check, a panel shorter than the description would send the iterator below past
    // the end.
    ASSERT_GE(rows.size(), own.size());
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + long(own.size())), own);
}
