// The picked objects' panel descriptions: the extended roof's and the floor's rows in order with
// their paths (no snapping or UV rows), the floor's thickness enabled in 3D only on a live floor,
// the panel roots of a live object, and the floor's parameter records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/objects/host/ExtendRoofObj.h"
#include "core/objects/host/FloorObj.h"
#include "core/objects/panel/ObjectPanels.h"
#include "core/objects/panel/tests/PanelTestSupport.h"
#include "core/options/GlobalOpt.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "testing/host/TestSysIO.h"
#include "testing/panel/PanelFixtures.h"

namespace {

using objects_panel_test::HostBuildGuard;
using objects_panel_test::OptionsReset;
using objects_panel_test::RowTexts;

// Returns the text of each path registered on the panel, in registration order. The tests below
// count from the end of this list, so the order matters as much as the content.
std::vector<std::string> Paths(const ObjPanel& panel)
{
    std::vector<std::string> out;
    for (int i = 0; i < panel.TagPaths().Count(); ++i) out.push_back(panel.TagPaths()[i]->m_text.Text());
    return out;
}

// Returns the first row whose whole label equals the given text, or null if there is none, so
// callers assert on the result before using it.
ObjPanelControl* Labelled(const HCell& panel, const char* label)
{
    for (const PanelRow& r : PanelRows(panel))
        if (std::string(r.control->Label().Text()) == label) return r.control;
    return nullptr;
}

class PickPanel : public ::testing::Test {
protected:
    // The members are built in the order they are declared, whatever the order here: fresh
    // options, the test control factory, the host build, and only then the object panels, so the
    // panels are installed with the other three already in place.
    PickPanel() : m_host(SysIO::HostBuild_Cinema4D), m_objects(InstallObjectPanels()) {}
    // The body runs before any member is destroyed, so the panels are restored while the test
    // factory, the host build and the fresh options still hold.
    ~PickPanel() override { RestoreObjectPanels(m_objects); }

    OptionsReset m_options;
    TestPanelFactoryGuard m_factory;
    HostBuildGuard m_host;
    InstalledObjectPanels m_objects;
};

// Rows both panels share: a horizontal group at depth 0 with a button and a combo inside it at
// depth 1. The group's label is empty, and since RowTexts puts a space before the label, its text
// ends in a space that has to stay.
const std::vector<std::string> kAutoParent = {"0 TestHGroupControl ", "1 TestBtnControl Change Parent",
                                              "1 TestComboControl Auto Parent"};

}  // namespace

TEST_F(PickPanel, RowsInOrder)
{
    // The expected roof rows are one parent group, the three shared rows and four of its own, 8 in
    // all; the floor below has 1 + 3 + 7 = 11.
    std::vector<std::string> roof = {"0 TestGroupControl Extend Parent"};
    roof.insert(roof.end(), kAutoParent.begin(), kAutoParent.end());
    for (const char* r : {"0 TestGroupControl Extend Roof", "0 TestDblControl Extend", "0 TestDblControl Thickness",
                          "0 TestBoolControl Reduce"})
        roof.push_back(r);
    std::vector<std::string> floor = {"0 TestGroupControl Auto Parent"};
    floor.insert(floor.end(), kAutoParent.begin(), kAutoParent.end());
    for (const char* r :
         {"0 TestGroupControl Floor", "0 TestEnumControl ", "0 TestBoolControl Reduce", "0 TestIntControl Count",
          "0 TestDblControl Offset", "0 TestEnumControl ", "0 TestDblControl Thickness"})
        floor.push_back(r);
    ObjPanel* roofPanel = ExtendRoofObj_GetNumPanel();
    ObjPanel* floorPanel = FloorObj_GetNumPanel();
    ASSERT_TRUE(roofPanel && floorPanel);
    EXPECT_EQ(RowTexts(*roofPanel), roof);
    EXPECT_EQ(RowTexts(*floorPanel), floor);

    // Each row's path after the automatic-parent rows' (the button's and the combo's).
    const std::vector<std::string> roofPaths = Paths(*roofPanel);
    // Guards the iterator arithmetic below: end() - 3 on a shorter list would be undefined. The
    // roof's four own rows give three paths because the group heading has none.
    ASSERT_GE(roofPaths.size(), 3u);
    const std::vector<std::string> roofOwn(roofPaths.end() - 3, roofPaths.end());
    EXPECT_EQ(roofOwn, (std::vector<std::string>{"ExtendRoofObj(642ae32b0008a5c)->Extend(c192119123276a27)",
                                                 "ExtendRoofObj(642ae32b0008a5c)->Thickness(c192119123276a27)",
                                                 "ExtendRoofObj(642ae32b0008a5c)->Reduce(df95f7aa8d070204)"}));
    // The floor's own rows, in order.
    const std::vector<std::string> floorPaths = Paths(*floorPanel);
    // As for the roof, the floor's seven own rows less their group heading leave six paths.
    ASSERT_GE(floorPaths.size(), 6u);
    const std::vector<std::string> floorOwn(floorPaths.end() - 6, floorPaths.end());
    EXPECT_EQ(floorOwn, (std::vector<std::string>{
                            "FloorObj(272215b8bb8cfe5c)->Floor(2d367f4d828be8c3)->Mode(ac21933b443f24e3)",
                            "FloorObj(272215b8bb8cfe5c)->Floor(2d367f4d828be8c3)->Reduce(df95f7aa8d070204)",
                            "FloorObj(272215b8bb8cfe5c)->Floor(2d367f4d828be8c3)->Count(df95f7aa8d070204)",
                            "FloorObj(272215b8bb8cfe5c)->Floor(2d367f4d828be8c3)->Offset(c192119123276a27)",
                            "FloorObj(272215b8bb8cfe5c)->Floor(2d367f4d828be8c3)->Mode2D3D(df95f7aa8d070204)",
                            "FloorObj(272215b8bb8cfe5c)->Floor(2d367f4d828be8c3)->Thickness(c192119123276a27)"}));
    // Compares how many paths come before the own ones, not their texts. The two size assertions
    // above keep these unsigned subtractions from wrapping.
    EXPECT_EQ(floorPaths.size() - 6, roofPaths.size() - 3) << "the same automatic-parent rows";
}

TEST_F(PickPanel, ALiveFloorEnablesThicknessIn3DOnly)
{
    // Unlike the panels in the test above, this one belongs to an actual floor, which is given its
    // default tags and initialised before its panel is asked for.
    FloorObj floor;
    floor.DefaultTags();
    floor.IniObj();
    ObjPanel& panel = *floor.PanelM();
    // Roots 0 to 2 are read by index below, so fewer than three must stop the test here.
    ASSERT_GE(panel.RootCount(), 3);
    // The roots are compared by address: they must be this floor, the automatic-parent value
    // inside the current options tree, and that tree itself, not equal copies. Only the first two
    // are flagged as hiding their tags.
    EXPECT_EQ(panel.RootAt(0)->m_cell.Obj(), &floor);
    EXPECT_TRUE(panel.RootAt(0)->m_hidden_tags);
    EXPECT_EQ(panel.RootAt(1)->m_cell.Obj(), g_opt->TagValueAt(Opt::kPickAutoParent)->Value());
    EXPECT_TRUE(panel.RootAt(1)->m_hidden_tags);
    EXPECT_EQ(panel.RootAt(2)->m_cell.Obj(), g_opt.Obj());
    EXPECT_FALSE(panel.RootAt(2)->m_hidden_tags);
    ObjPanelControl* thickness = Labelled(panel, "Thickness");
    ASSERT_NE(thickness, nullptr);
    // Starting at 1, then 0, then 1 again shows that the row switches off and also comes back on.
    for (int threeD : {1, 0, 1}) {
        *floor.FloorItem(FloorObjOpt::kMode2D3D)->IntM() = threeD;
        // The value is written straight into the floor's cell and nothing refreshes the panel in
        // between, so the control fetched before the loop has to reflect the cell's current value.
        EXPECT_EQ(thickness->IsEnabled(), threeD == 1);
    }
}
