// The cylinder's panel description: its own rows between the sections in order, the path of the
// primitive's list, and on a live cylinder the "Offset" row enabled only for a tube; the sphere's
// and the box's rows between the same sections.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/edit/CircTool.h"
#include "core/objects/host/BoxObj.h"
#include "core/objects/host/CylObj.h"
#include "core/objects/host/SphObj.h"
#include "core/objects/panel/ObjectPanels.h"
#include "core/options/Opt.h"
#include "core/scene/Ucs.h"
#include "core/tools/RectTool.h"
#include "core/tools/panel/ToolPanels.h"
#include "testing/host/TestSysIO.h"
#include "testing/panel/PanelFixtures.h"
#include "testing/panel/TestNumPanel.h"

namespace {

// Turns panels into lists of texts and compares them with lists put together from the same section
// builders that the objects' panels share, so a change inside a section alters both sides alike
// and only order and own rows are pinned down. Each text is depth, control key and label, as in "0
// TestIntControl Sides". Two tests compare descriptions this way; live cylinders and spheres then
// have values written into their tags, and the rows are asked at once whether they are enabled.
std::vector<std::string> RowTexts(const HCell& panel)
{
    std::vector<std::string> out;
    for (const PanelRow& r : PanelRows(panel))
        out.push_back(std::to_string(r.depth) + " " + r.control->FullKey() + " " + r.control->Label().Text());
    return out;
}

// The member order matters: the factory guard exists before the tool and object panels are
// installed. The constructor body then sets the host build and swaps in fresh options, and the
// destructor puts back the old options first and the two installations after that, last one first.
class CylPanel : public ::testing::Test {
protected:
    CylPanel() : m_tools(InstallToolPanels()), m_objects(InstallObjectPanels())
    {
        TheTestSysIO().hostBuild = SysIO::HostBuild_Cinema4D;
        // The previous options are kept in m_prev until the destructor hands them back to g_opt.
        m_prev = g_opt.ExcludeObj();
        g_opt.SetObj(new Opt());
    }
    ~CylPanel() override
    {
        g_opt.SetObj(m_prev);
        RestoreObjectPanels(m_objects);
        RestoreToolPanels(m_tools);
        TheTestSysIO().hostBuild = SysIO::HostBuild_LightWave;
    }
    TestPanelFactoryGuard m_factory;
    InstalledToolPanels m_tools;
    InstalledObjectPanels m_objects;
    Opt* m_prev = nullptr;
};

}  // namespace

TEST_F(CylPanel, RowsInOrderAndTheOffsetOnlyForATube)
{
    ObjPanel* tmpl = CylObj_GetNumPanel();
    ASSERT_NE(tmpl, nullptr);
    std::unique_ptr<ObjPanel> sections(ObjPanel::Create());
    Ucs::AddSnapPanel(*sections, true, true);
    BoolObj::AddPanel(*sections);
    // The two sections are laid out alone just to be counted: the cylinder's own rows start at
    // this index, and its own paths at firstPath.
    const size_t first = PanelRows(*sections).size();
    const int firstPath = sections->TagPaths().Count();
    std::unique_ptr<ObjPanel> circ(ObjPanel::Create());
    CircTool::AddCircPanel(*circ, true);
    const std::vector<std::string> circRows = RowTexts(*circ);

    const std::vector<std::string> rows = RowTexts(*tmpl);
    const std::vector<std::string> own = {"0 TestGroupControl Cylinder", "0 TestEnumControl ", "0 TestIntControl Sides",
                                          "0 TestDblControl Offset"};
    // Covers each iterator range taken below, which reaches to the end of the circle tool's rows.
    ASSERT_GE(rows.size(), first + own.size() + circRows.size());
    EXPECT_EQ(std::vector<std::string>(rows.begin() + first, rows.begin() + first + own.size()), own);
    EXPECT_EQ(std::vector<std::string>(rows.begin() + first + own.size(),
                                       rows.begin() + first + own.size() + circRows.size()),
              circRows);
    EXPECT_NE(std::find(rows.begin(), rows.end(), "0 TestGroupControl UV Maps"), rows.end());
    ASSERT_GT(tmpl->TagPaths().Count(), firstPath);
    // rfind with position 0 can only match at the start, so this is a prefix test; the text after
    // the bracket is left open.
    EXPECT_EQ(std::string(tmpl->TagPaths()[firstPath]->m_text.Text()).rfind("CylObj(908ea25129880c54)->Prim(", 0), 0u)
        << tmpl->TagPaths()[firstPath]->m_text.Text();

    CylObj cyl;
    cyl.IniObj();
    ObjPanelControl* offset = nullptr;
    for (const PanelRow& r : PanelRows(*cyl.PanelM()))
        if (std::string(r.control->Label().Text()) == "Offset") offset = r.control;
    ASSERT_NE(offset, nullptr);
    // The condition reads the tag when asked: nothing is refreshed between writing the value and
    // calling IsEnabled. Of 0, 1 and 2, just 2 turns the row on.
    for (int prim : {0, 1, 2}) {
        *cyl.TagValueAt(CylObj::kPrim)->IntM() = prim;
        EXPECT_EQ(offset->IsEnabled(), prim == 2) << prim;
    }
}

TEST_F(CylPanel, SphereAndBoxOwnRowsBetweenTheSections)
{
    std::unique_ptr<ObjPanel> sections(ObjPanel::Create());
    Ucs::AddSnapPanel(*sections, true, true);
    BoolObj::AddPanel(*sections);
    const std::vector<std::string> head = RowTexts(*sections);
    std::unique_ptr<ObjPanel> circ(ObjPanel::Create()), rect(ObjPanel::Create());
    CircTool::AddCircPanel(*circ, false);
    RectTool::AddRectPanel(*rect, true);

    struct Case {
        ObjPanel* tmpl;
        std::vector<std::string> own, tool, tail;
    };
    const Case cases[] = {
        {SphObj_GetNumPanel(),
         {"0 TestGroupControl Sphere", "0 TestIntControl Sides"},
         RowTexts(*circ),
         {"0 TestDblControl Depth"}},
        {BoxObj_GetNumPanel(), {"0 TestGroupControl Box", "0 TestEnumControl "}, RowTexts(*rect), {}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.tmpl, nullptr);
        // The expected list grows in panel order: sections, own rows, tool rows, tail. For the
        // sphere that puts "Depth" after the circle tool's rows. Rows beyond the list are not
        // compared.
        std::vector<std::string> want = head;
        for (const auto* part : {&c.own, &c.tool, &c.tail}) want.insert(want.end(), part->begin(), part->end());
        const std::vector<std::string> rows = RowTexts(*c.tmpl);
        ASSERT_GE(rows.size(), want.size());
        EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + long(want.size())), want);
        // The box ends with the UV rows.
        if (c.tail.empty()) {
            // An empty tail is what tells the box from the sphere in this loop.
            EXPECT_NE(std::find(rows.begin(), rows.end(), "0 TestGroupControl UV Maps"), rows.end());
        }
    }
}

// The sphere's "Depth" only in 3D with the tool's depth linked to a value other than 0.
TEST_F(CylPanel, ALiveSphereEnablesItsDepthByTheToolsDepth)
{
    SphObj sph;
    sph.IniObj();
    CircTool& tool = *sph.ToolP();
    ObjPanelControl* depth = nullptr;
    for (const PanelRow& r : PanelRows(*sph.PanelM()))
        if (std::string(r.control->Label().Text()) == "Depth") depth = r.control;
    ASSERT_NE(depth, nullptr);
    Tag& sizeZ = *tool.TagValueAt(CircTool::kSizeZ);
    struct Case {
        int depthType;
        bool linked;
        double value;
        bool on;
    } const cases[] = {
        {-1, false, 0.5, false},  // as the sphere leaves its tool
        {1, false, 0.5, false},   // 3D, but no depth linked
        {1, true, 0.0, false},   {1, true, 0.5, true}, {0, true, 0.5, false}, {1, true, -2.0, true},
    };
    // The order of the cases matters: nothing undoes SetDepth, so the two unlinked cases must come
    // before the first linked one. With type 1 and a link, 0.0 keeps the row off, while 0.5 and
    // -2.0 both turn it on, so the sign plays no part.
    for (const Case& c : cases) {
        if (c.linked) tool.SetDepth(sizeZ);
        *tool.TagValueAt(CsTool::kDepthType)->IntM() = c.depthType;
        dynamic_cast<DblCell*>(sizeZ.Value())->ValueM() = c.value;
        EXPECT_EQ(depth->IsEnabled(), c.on) << c.depthType << " " << c.linked << " " << c.value;
    }
}
