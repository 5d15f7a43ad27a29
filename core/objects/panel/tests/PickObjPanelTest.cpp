// The picked objects' panel descriptions: the extended roof's and the floor's rows in order with
// their paths (no snapping or UV rows), the floor's thickness enabled in 3D only on a live floor,
// the panel roots of a live object, and the floor's parameter records.
#include <gtest/gtest.h>

#include <memory>
#include <set>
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

std::vector<std::string> Paths(const ObjPanel& panel)
{
    std::vector<std::string> out;
    for (int i = 0; i < panel.TagPaths().Count(); ++i) out.push_back(panel.TagPaths()[i]->m_text.Text());
    return out;
}

ObjPanelControl* Labelled(const HCell& panel, const char* label)
{
    for (const PanelRow& r : PanelRows(panel))
        if (std::string(r.control->Label().Text()) == label) return r.control;
    return nullptr;
}

class PickPanel : public ::testing::Test {
protected:
    PickPanel() : m_host(SysIO::HostBuild_Cinema4D), m_objects(InstallObjectPanels()) {}
    ~PickPanel() override { RestoreObjectPanels(m_objects); }

    OptionsReset m_options;
    TestPanelFactoryGuard m_factory;
    HostBuildGuard m_host;
    InstalledObjectPanels m_objects;
};

const std::vector<std::string> kAutoParent = {"0 TestHGroupControl ", "1 TestBtnControl Change Parent",
                                              "1 TestComboControl Auto Parent"};

}  // namespace

TEST_F(PickPanel, RowsInOrder)
{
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
    ASSERT_GE(roofPaths.size(), 3u);
    const std::vector<std::string> roofOwn(roofPaths.end() - 3, roofPaths.end());
    EXPECT_EQ(roofOwn, (std::vector<std::string>{"ExtendRoofObj(642ae32b0008a5c)->Extend(c192119123276a27)",
                                                 "ExtendRoofObj(642ae32b0008a5c)->Thickness(c192119123276a27)",
                                                 "ExtendRoofObj(642ae32b0008a5c)->Reduce(df95f7aa8d070204)"}));
    // The floor's rows are the first six parameter records, in order.
    const std::vector<std::string> floorPaths = Paths(*floorPanel);
    ASSERT_GE(floorPaths.size(), 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(floorPaths[floorPaths.size() - 6 + i], kFloorObjParamRecords[i].tag_path) << i;
    EXPECT_EQ(floorPaths.size() - 6, roofPaths.size() - 3) << "the same automatic-parent rows";
}

TEST_F(PickPanel, ALiveFloorEnablesThicknessIn3DOnly)
{
    FloorObj floor;
    floor.DefaultTags();
    floor.IniObj();
    ObjPanel& panel = *floor.PanelM();
    ASSERT_GE(panel.RootCount(), 3);
    EXPECT_EQ(panel.RootAt(0)->m_cell.Obj(), &floor);
    EXPECT_TRUE(panel.RootAt(0)->m_hidden_tags);
    EXPECT_EQ(panel.RootAt(1)->m_cell.Obj(), g_opt->TagValueAt(Opt::kPickAutoParent)->Value());
    EXPECT_TRUE(panel.RootAt(1)->m_hidden_tags);
    EXPECT_EQ(panel.RootAt(2)->m_cell.Obj(), g_opt.Obj());
    EXPECT_FALSE(panel.RootAt(2)->m_hidden_tags);
    ObjPanelControl* thickness = Labelled(panel, "Thickness");
    ASSERT_NE(thickness, nullptr);
    for (int threeD : {1, 0, 1}) {
        *floor.FloorItem(FloorObjOpt::kMode2D3D)->IntM() = threeD;
        EXPECT_EQ(thickness->IsEnabled(), threeD == 1);
    }
}

// The exact ids, counts, types and versions; no two ranges of the owner overlap (other owners'
// ranges may: the editable mesh object's materials hold 2004 to 2006).
TEST(FloorParameterRecords, IdsUniqueWithinTheOwner)
{
    struct Row {
        int id, count, type;
        double version;
        const char* item;
    } const rows[] = {
        {2005, 3, 2, 5.2036, "Mode"},    {2008, 1, 1, 5.2036, "Reduce"},    {2009, 1, 2, 5.2036, "Count"},
        {2010, 1, 5, 5.2036, "Offset"},  {2011, 3, 2, 5.2036, "Mode2D3D"},  {2014, 1, 5, 5.2036, "Thickness"},
        {4169, 1, 2, 5.2507, "ShowDim"}, {4170, 1, 5, 5.2507, "FreezeErr"},
    };
    ASSERT_EQ(kFloorObjParamRecordCount, int(sizeof rows / sizeof rows[0]));
    std::set<int> taken;
    for (int i = 0; i < kFloorObjParamRecordCount; ++i) {
        const s_ParameterMapRecord& r = kFloorObjParamRecords[i];
        EXPECT_EQ(r.owner, FloorObj::kShortKey) << i;
        EXPECT_EQ(r.id, rows[i].id) << i;
        EXPECT_EQ(r.id_count, rows[i].count) << i;
        EXPECT_EQ(r.type, rows[i].type) << i;
        EXPECT_EQ(r.table_count, 0) << i;
        EXPECT_FALSE(r.obsolete) << i;
        EXPECT_EQ(r.version, rows[i].version) << i;
        const std::string path = r.tag_path;
        EXPECT_NE(path.find(std::string("->") + rows[i].item + "("), std::string::npos) << path;
        EXPECT_EQ(path.rfind("FloorObj(272215b8bb8cfe5c)->", 0), 0u) << path;
        for (int id = r.id; id < r.id + r.id_count; ++id) EXPECT_TRUE(taken.insert(id).second) << id;
    }
    EXPECT_STREQ(kFloorObjParamRecords[7].tag_path, "FloorObj(272215b8bb8cfe5c)->FreezeErr(c192119123276a27)");
}
