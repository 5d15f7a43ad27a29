// The edge-to-stair utility's panel (the steps section without platforms or sides per segment,
// then the group "Tool"), reached through its class key and laid out on a new utility's live panel;
// the arc section's rows between the boolean section and the arc tool's.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/objects/EdgToStairUtil.h"
#include "core/objects/StepsOpt.h"
#include "core/objects/host/ArcsecObj.h"
#include "core/objects/panel/ObjectPanels.h"
#include "core/objects/panel/tests/PanelTestSupport.h"
#include "core/tools/panel/ToolPanels.h"
#include "testing/panel/TestNumPanel.h"

using namespace objects_panel_test;

namespace {

std::vector<std::string> Labels(const HCell& panel)
{
    std::vector<std::string> out;
    for (const PanelRow& r : PanelRows(panel)) out.push_back(r.control->Label().Text());
    return out;
}

}  // namespace

TEST(EdgToStairUtilPanel, StepsRowsThenTheToolGroup)
{
    TestPanelFactoryGuard factory;
    const InstalledToolPanels tools = InstallToolPanels();
    const InstalledObjectPanels objects = InstallObjectPanels();
    {
        OptionsReset options;
        std::unique_ptr<ObjPanel> steps(ObjPanel::Create());
        StepsOpt::AddStepsPanel(*steps, false, false);
        std::vector<std::string> want = Labels(*steps);
        want.push_back("Tool");
        ASSERT_EQ(want.size(), 18u);

        ObjPanel* tmpl = EdgToStairUtil_GetNumPanel();
        ASSERT_NE(tmpl, nullptr);
        EXPECT_EQ(Labels(*tmpl), want);
        const std::vector<std::string> texts = RowTexts(*tmpl);
        EXPECT_EQ(texts.back().substr(0, 2), "0 ");

        // A new utility's live panel gets the rows first; its roots' hidden rows follow them.
        EdgToStairUtil util;
        ASSERT_NE(util.PanelM(), nullptr);
        std::vector<std::string> live = Labels(*util.PanelM());
        ASSERT_GE(live.size(), want.size());
        live.resize(want.size());
        EXPECT_EQ(live, want);
    }
    RestoreObjectPanels(objects);
    RestoreToolPanels(tools);
}

TEST(ArcsecObjPanel, SectionRowsBetweenTheBooleanAndTheTool)
{
    TestPanelFactoryGuard factory;
    const InstalledToolPanels tools = InstallToolPanels();
    const InstalledObjectPanels objects = InstallObjectPanels();
    {
        OptionsReset options;
        ObjPanel* tmpl = ArcsecObj_GetNumPanel();
        ASSERT_NE(tmpl, nullptr);
        const std::vector<std::string> labels = Labels(*tmpl);
        const auto at = [&](const char* l) {
            for (size_t i = 0; i < labels.size(); ++i)
                if (labels[i] == l) return int(i);
            return -1;
        };
        const int group = at("Arc Section");
        ASSERT_GE(group, 0);
        EXPECT_EQ(labels[group + 1], "Sides");
        EXPECT_EQ(labels[group + 2], "Inverted Mode");
        EXPECT_EQ(labels[group + 3], "Inverted Radius");
        EXPECT_EQ(labels[group + 4], "Tool");
    }
    RestoreObjectPanels(objects);
    RestoreToolPanels(tools);
}
