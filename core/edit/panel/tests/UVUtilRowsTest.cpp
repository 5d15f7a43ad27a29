/*
 * Checks the rows of the UV utilities: the shared section for materials and maps, then the lists
 * of the rectangle, random and quad utilities. Rows are compared as the text that RowLogPanel
 * logs; for the conditions, a test binds live objects as roots, writes to their cells and asks the
 * kept conditions again. Where a list contains sections checked elsewhere, a second panel is
 * filled with those alone, and its row and condition counts serve as offsets into the full one.
 */
#include "core/cell/model/Tag.h"
#include "core/cell/requests/MessageCell.h"
#include "core/cell/requests/ScriptCell.h"
#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/QuadUVUtil.h"
#include "core/edit/RandUVUtil.h"
#include "core/edit/RectUVUtil.h"
#include "core/edit/UVUtil.h"
#include "core/edit/panel/UVUtilRows.h"
#include "core/edit/panel/tests/RowLogPanel.h"
#include "core/gx/panel/ObjPanelControl.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/scene/Ucs.h"
#include "core/tools/QuadTool.h"
#include "core/tools/RectTool.h"
#include "testing/panel/TestNumPanel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// The least a UVUtil needs to be constructed: the tests use only its Apply and Only switches, so
// setting up a panel and modifying UVs do nothing.
class TestUVUtil : public UVUtil {
public:
    void IniPanel() override {}
    int ModifyFlag() override { return kFlagPolysUv; }
    void ModifyUV(SSlave<GObj>, Wrap&, const char*) override {}
};

class UVUtilRowsTest : public ::testing::Test {
protected:
    // A new Opt for each test, because the condition tests write option values in place.
    void SetUp() override { g_opt.SetObj(new Opt()); }
    void TearDown() override { g_opt.ResetObj(); }
};

TEST_F(UVUtilRowsTest, RowsWithAndWithoutTheOnlyChoice)
{
    const std::vector<std::string> head = {"group Materials keep open", "begin", "bool Apply Apply",
                                           "combo '' ApplyMat of Materials if#0", "end"};
    // These rows have no condition, so their text is the same whether the middle part uses up
    // "if#1" or not.
    const std::vector<std::string> tail = {"button Rescan Materials root rescan",
                                           "separator",
                                           "group UV Maps keep open",
                                           "combo 'UV Map' UvMapPointer of UvMaps",
                                           "button Create UV Map root new map",
                                           "separator"};
    // Only the middle part differs between the two forms; the rows before and after it are shared.
    struct Case {
        bool withOnly;
        std::vector<std::string> middle;
        // With the "Only" rows there are ten paths, as the second combo records "Materials" again.
        // Without them there are nine: the hidden rows still record their two cells but no list.
        std::vector<std::string> paths;  // recorded, in order
    } cases[] = {
        {true,
         {"begin", "bool Prefer Only", "combo '' OnlyMat of Materials if#1", "end"},
         {"Apply", "ApplyMat", "Materials", "Only", "OnlyMat", "Materials", "root", "UvMapPointer", "UvMaps", "root"}},
        {false,
         {"hidden Only", "hidden OnlyMat"},
         {"Apply", "ApplyMat", "Materials", "Only", "OnlyMat", "root", "UvMapPointer", "UvMaps", "root"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withOnly ? "with Only" : "without Only");
        RowLogPanel panel;
        AddUvMatPanel(panel, c.withOnly);
        std::vector<std::string> expected = head;
        expected.insert(expected.end(), c.middle.begin(), c.middle.end());
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(panel.log, expected);
        std::vector<std::string> paths;
        for (int i = 0; i < panel.TagPaths().Count(); ++i) paths.push_back(RowLogPanel::PathName(*panel.TagPaths()[i]));
        EXPECT_EQ(paths, c.paths);
    }
}

// Each combo of a material is enabled by its switch, read on the utility the panel is bound to.
TEST_F(UVUtilRowsTest, MaterialCombosEnabledByTheirSwitches)
{
    TestUVUtil util;
    RowLogPanel panel;
    // The conditions find the switches through this root; without it there would be no utility to
    // read them from.
    panel.AddTagsRootPath(util, true);
    AddUvMatPanel(panel, true);
    ASSERT_EQ(panel.conditions.size(), 2u);
    EXPECT_FALSE(panel.conditions[0]->Condition(panel));
    EXPECT_FALSE(panel.conditions[1]->Condition(panel));
    // One switch is turned on at a time, so a combo tied to the other's switch would show. Apply
    // stays on while Only is tested.
    util.ApplyCell()->ValueM() = true;
    EXPECT_TRUE(panel.conditions[0]->Condition(panel));
    EXPECT_FALSE(panel.conditions[1]->Condition(panel));
    util.OnlyCell()->ValueM() = true;
    EXPECT_TRUE(panel.conditions[1]->Condition(panel));
}

// After the snap rows and the shared section with the "Only" rows: the rectangle's rows, the
// thresholds enabled by the mapping type ("Align Polygons" off in "Project").
TEST_F(UVUtilRowsTest, RectUVUtilRows)
{
    // What comes first: the snap rows, then the section.
    RowLogPanel first;
    Ucs::AddSnapPanel(first, true, true);
    AddUvMatPanel(first, true);

    RectUVUtil util;
    RowLogPanel panel;
    panel.AddTagsRootPath(util, true);
    panel.AddTagsRootPath(*g_opt, false);
    panel.AddTagsRootPath(*util.ToolP(), true);
    AddRectUVUtilRows(panel);
    const size_t head = first.log.size();
    // Keeps the iterators below within the log if rows are missing.
    ASSERT_GE(panel.log.size(), head);
    EXPECT_EQ(std::vector<std::string>(panel.log.begin(), panel.log.begin() + head), first.log);
    const std::vector<std::string> rows(panel.log.begin() + head, panel.log.end());
    // The conditions of the leading sections are numbered first. If they kept 5, "Plane Thresh"
    // would show "if#5" and "Align Polygons" "if#8".
    const size_t c = first.conditions.size();
    auto cond = [c](size_t k) { return " if#" + std::to_string(c + k); };
    const std::vector<std::string> expected = {
        "group Rect UV keep open",
        "enum0 Mapping Type UvMode Polygon Plane Project",
        "double Plane Thresh DistPerc unit3 [0, 1.79769e+308]" + cond(0),
        "double Project Angle Angle unit2 [0, 3.14159]" + cond(1),
        "bool Back Projection Back" + cond(2),
        "bool Align Polygons Align" + cond(3),
        "separator",
        "enum0 Rect Mode Mode Center Corner Rotate",
        "double Size U X unit1 [-1.79769e+308, 1.79769e+308]",
        "double Size V Y unit1 [-1.79769e+308, 1.79769e+308]",
    };
    EXPECT_EQ(rows, expected);

    // Enabled by "UvMode": Plane Thresh in 1, the projection rows in 2, Align outside 2.
    ASSERT_EQ(panel.conditions.size(), c + 4);
    // The rectangle's options are a cell of their own inside Opt. The cast is not checked for
    // null, so the item at kRectUV has to be an HCell.
    Tag* mode = dynamic_cast<HCell*>(g_opt->Item(Opt::kRectUV))->TagValueAt(RectUVOpt::kUvMode);
    // One line for each mode (Polygon, Plane, Project), one column for each conditioned row in log
    // order. In mode 2 the project angle and the back projection are on, the threshold and the
    // alignment off.
    const bool enabled[3][4] = {{false, false, false, true}, {true, false, false, true}, {false, true, true, false}};
    // The rows are added once; changing the option is enough to change the answers, as the
    // conditions read it when asked.
    for (int m = 0; m < 3; ++m) {
        *mode->IntM() = m;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(panel.conditions[c + k]->Condition(panel), enabled[m][k]) << m << " " << k;
    }
}

// Only the group of the ranges: no snap rows and no material or map section; each row records its
// path once.
TEST_F(UVUtilRowsTest, RandUVUtilRows)
{
    RandUVUtil util;
    // Two roots are bound here, the utility and the options, with no tool as in the rectangle and
    // quad tests.
    RowLogPanel panel;
    panel.AddTagsRootPath(util, true);
    panel.AddTagsRootPath(*g_opt, false);
    AddRandUVUtilRows(panel);
    // The whole log is compared, with no offset for leading sections. No line ends in "if#", so
    // these rows carry no condition, and the group is logged without "keep".
    const std::vector<std::string> expected = {
        "group Random UV open",
        "double Offset U PosU unit1 [-1.79769e+308, 1.79769e+308]",
        "double Offset V PosV unit1 [-1.79769e+308, 1.79769e+308]",
        "double Rotate UV Rotate unit2 [-3.14159, 3.14159]",
        "double Scale UV Scale unit3 [0, 1.79769e+308]",
    };
    EXPECT_EQ(panel.log, expected);
}

TEST_F(UVUtilRowsTest, QuadUVUtilRows)
{
    // The section without "Only" follows the first group.
    RowLogPanel section;
    // With the "Only" rows hidden this section keeps a single condition, so c is 1 below and the
    // two sizes show "if#1" and "if#2".
    AddUvMatPanel(section, false);

    QuadUVUtil util;
    RowLogPanel panel;
    panel.AddTagsRootPath(util, true);
    panel.AddTagsRootPath(*g_opt, false);
    panel.AddTagsRootPath(*util.ToolP(), true);
    AddQuadUVUtilRows(panel);
    // The extra 1 is the group line that comes before the section.
    ASSERT_GE(panel.log.size(), section.log.size() + 1);
    EXPECT_EQ(panel.log[0], "group Quad UV mapping open");
    // The lines match to the letter, condition numbers included, because the group before the
    // section keeps no condition.
    EXPECT_EQ(std::vector<std::string>(panel.log.begin() + 1, panel.log.begin() + 1 + section.log.size()), section.log);
    const std::vector<std::string> rows(panel.log.begin() + 1 + section.log.size(), panel.log.end());
    const size_t c = section.conditions.size();
    const std::vector<std::string> expected = {
        "group Quad UV keep open",
        "double Size U U unit1 [-1.79769e+308, 1.79769e+308] if#" + std::to_string(c),
        "double Size V V unit1 [-1.79769e+308, 1.79769e+308] if#" + std::to_string(c + 1),
        "bool Stretch U StretchU",
        "bool Stretch V StretchV",
        "separator",
        "enum0 Align UV OrientHV Horizontal Vertical",
        "bool Flip U FlipU",
        "bool Flip V FlipV",
    };
    EXPECT_EQ(rows, expected);

    // The sizes are enabled while their direction is not stretched.
    ASSERT_EQ(panel.conditions.size(), c + 2);
    HCell* quad = dynamic_cast<HCell*>(g_opt->Item(Opt::kQuadUV));
    // The two directions get opposite values, so a size tied to the wrong switch would fail. With
    // stretch 0, U is 0 and V is 1: "Size U" is enabled and "Size V" is not.
    for (int stretch : {0, 1}) {
        *quad->TagValueAt(QuadUVOpt::kStretchU)->IntM() = stretch;
        *quad->TagValueAt(QuadUVOpt::kStretchV)->IntM() = 1 - stretch;
        EXPECT_EQ(panel.conditions[c]->Condition(panel), stretch == 0);
        EXPECT_EQ(panel.conditions[c + 1]->Condition(panel), stretch == 1);
    }
}

}  // namespace
