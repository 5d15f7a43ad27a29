// The stair objects' panel descriptions: after the snap rows and the steps section (by the
// Parts' flags), each stair's own rows in order, the line stair's chain section after them; on a
// live stair "Height" follows the depth type.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/objects/StepsOpt.h"
#include "core/objects/host/ArcStairObj.h"
#include "core/objects/host/LineStairObj.h"
#include "core/objects/host/RectStairObj.h"
#include "core/objects/host/SpiralStairObj.h"
#include "core/objects/panel/ObjectPanels.h"
#include "core/objects/panel/tests/PanelTestSupport.h"
#include "core/scene/Ucs.h"
#include "core/tools/CsTool.h"
#include "core/tools/NetTool.h"
#include "core/tools/RectTool.h"
#include "core/tools/panel/ToolPanels.h"
#include "testing/panel/PanelFixtures.h"
#include "testing/panel/TestNumPanel.h"

namespace {

using objects_panel_test::HostBuildGuard;
using objects_panel_test::OptionsReset;
using objects_panel_test::RowTexts;

// Sets up the tool panels as well as the object panels, since the stair panels are compared with
// sections that the tools build.
class StairPanel : public ::testing::Test {
protected:
    // Initialisation follows the declaration order below: options, factory and host build first,
    // then the tool panels, then the object panels.
    StairPanel() : m_host(SysIO::HostBuild_LightWave), m_tools(InstallToolPanels()), m_objects(InstallObjectPanels()) {}
    // Undoes the two installations in reverse order, while the guards, which are destroyed after
    // this body, are still in force.
    ~StairPanel() override
    {
        RestoreObjectPanels(m_objects);
        RestoreToolPanels(m_tools);
    }

    OptionsReset m_options;
    TestPanelFactoryGuard m_factory;
    HostBuildGuard m_host;
    InstalledToolPanels m_tools;
    InstalledObjectPanels m_objects;
};

// Builds the rows expected at the head of a stair panel by calling the same section builders on an
// empty panel. The head is thus compared with what those builders produce now, not with a list of
// texts that would have to be kept up to date here.
std::vector<std::string> Sections(bool snapOpen, bool platform, bool sides)
{
    std::unique_ptr<ObjPanel> p(ObjPanel::Create());
    Ucs::AddSnapPanel(*p, snapOpen, true);
    StepsOpt::AddStepsPanel(*p, platform, sides);
    return RowTexts(*p);
}

// Returns the rows from the given index on. An index equal to the size gives an empty list, and so
// does one beyond it, so a panel that is too short fails the comparison instead of forming an
// invalid iterator.
std::vector<std::string> Tail(const std::vector<std::string>& rows, size_t from)
{
    return from <= rows.size() ? std::vector<std::string>(rows.begin() + long(from), rows.end())
                               : std::vector<std::string>();
}

// Matches the whole label, so looking for "Height" passes over the "Step Height" row that comes
// earlier in the steps section. Returns null when no row matches.
ObjPanelControl* Labelled(const HCell& panel, const char* label)
{
    for (const PanelRow& r : PanelRows(panel))
        if (std::string(r.control->Label().Text()) == label) return r.control;
    return nullptr;
}

}  // namespace

TEST_F(StairPanel, OwnRowsAfterTheStepsSection)
{
    // Each case pairs a panel getter with the flags that reproduce its head and the rows that must
    // follow. Both stairs here use closed snap rows and "Sides per Segment" without "Platform".
    struct Case {
        ObjPanel* (*get)();
        bool snapOpen, platform, sides;
        std::vector<std::string> own;
    } const cases[] = {
        {&ArcStairObj_GetNumPanel,
         false,
         false,
         true,
         {"0 TestGroupControl Tool", "0 TestEnumControl ", "0 TestDblVec3Control Center", "0 TestDblControl Radius",
          "0 TestDblControl Angle", "0 TestEnumControl ", "0 TestDblControl Height"}},
        {&SpiralStairObj_GetNumPanel,
         false,
         false,
         true,
         {"0 TestGroupControl Tool", "0 TestDblControl Angle", "0 TestDblControl Radius", "0 TestEnumControl ",
          "0 TestDblControl Height"}},
    };
    for (const Case& c : cases) {
        ObjPanel* tmpl = c.get();
        ASSERT_NE(tmpl, nullptr);
        const std::vector<std::string> head = Sections(c.snapOpen, c.platform, c.sides);
        const std::vector<std::string> rows = RowTexts(*tmpl);
        // Makes the range taken from the front of the rows valid before it is compared with the
        // head.
        ASSERT_GE(rows.size(), head.size());
        EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + long(head.size())), head);
        // Compares everything after the head, so an extra row at the end fails as surely as a
        // missing one.
        EXPECT_EQ(Tail(rows, head.size()), c.own);
    }
    // The steps section: 18 rows with "Sides per Segment" (arc, spiral), 18 with "Platform" (line),
    // 17 without either (rectangle).
    EXPECT_EQ(Sections(false, false, true).size() - Sections(false, false, false).size(), 1u);

    // The line stair: its five rows, then a separator and the chain section.
    const std::vector<std::string> lineHead = Sections(true, true, false);
    // Here only the length of the expected head is used, to find where the stair's own rows start.
    const std::vector<std::string> line = RowTexts(*LineStairObj_GetNumPanel());
    const std::vector<std::string> lineOwn = {"0 TestGroupControl Stairs", "0 TestEnumControl ",
                                              "0 TestDblControl Width", "0 TestEnumControl ",
                                              "0 TestDblControl Height"};
    // The extra 1 demands at least one row after the five own rows, so the tail compared below
    // can't be empty.
    ASSERT_GE(line.size(), lineHead.size() + lineOwn.size() + 1);
    EXPECT_EQ(std::vector<std::string>(line.begin() + long(lineHead.size()),
                                       line.begin() + long(lineHead.size() + lineOwn.size())),
              lineOwn);
    // The separator is added first because the tail of the line stair's panel starts with it.
    std::unique_ptr<ObjPanel> chain(ObjPanel::Create());
    chain->AddSeparator();
    NetTool::AddChainPanel(*chain);
    EXPECT_EQ(Tail(line, lineHead.size() + lineOwn.size()), RowTexts(*chain));

    // The rectangle stair: the rectangle tool's section with its depth rows.
    std::unique_ptr<ObjPanel> rect(ObjPanel::Create());
    // The expected rows come from the tool's own builder, so the stair must add nothing before or
    // after them once its snap and steps rows are skipped.
    RectTool::AddRectPanel(*rect, true);
    EXPECT_EQ(Tail(RowTexts(*RectStairObj_GetNumPanel()), Sections(true, false, false).size()), RowTexts(*rect));
}

TEST_F(StairPanel, HeightFollowsTheDepthType)
{
    // Each stair is initialised before its panel and tool are requested in the loop.
    ArcStairObj arc;
    arc.IniObj();
    SpiralStairObj spiral;
    spiral.IniObj();
    LineStairObj line;
    line.IniObj();
    // The casts give the braced list one element type; pointers to three different classes would
    // not let the loop deduce it.
    for (GObj* obj : {static_cast<GObj*>(&arc), static_cast<GObj*>(&spiral), static_cast<GObj*>(&line)}) {
        ObjPanel* panel = obj->PanelM();
        ASSERT_NE(panel, nullptr);
        ObjPanelControl* height = Labelled(*panel, "Height");
        ASSERT_NE(height, nullptr);
        // The depth type is a value of CsTool, so a stair whose tool is of another class must stop
        // here, before the write through this pointer.
        CsTool* tool = dynamic_cast<CsTool*>(obj->ToolM());
        ASSERT_NE(tool, nullptr);
        // Both values are written explicitly, so the check doesn't depend on the stair's default:
        // type 0 must disable "Height" and type 1 must enable it, read from the same control right
        // after each write.
        for (const int type : {0, 1}) {
            *tool->TagValueAt(CsTool::kDepthType)->IntM() = type;
            EXPECT_EQ(height->IsEnabled(), type == 1) << obj->FullKey() << " " << type;
        }
    }
}
