#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/options/Opt.h"
#include "core/scene/Ucs.h"
#include "core/tools/CsTool.h"
#include "core/tools/host/UcsObj.h"
#include "testing/cells/RegisteredClassTable.h"
#include "testing/host/TestSysIO.h"
#include "testing/scene/RecScene.h"
#include "testing/scene/SceneFixtures.h"

static_assert(UcsObj::kShortKey == Crc64OfName("UcsObj"));
static_assert(UcsObj::kBaseShortKey == GObj::kShortKey);

namespace {

using V3 = Vec3<double>;

class PlacingTool : public CsTool {
public:
    bool IsPivot() const override { return false; }
    Hnd* PivotHnd() const override { return nullptr; }
};

// A UCS-placed object holding its construction tool in a tag, as the objects do.
class PlacedObj : public UcsObj {
public:
    PlacedObj() { m_toolTag = AddValueTag("Tool", new PlacingTool()); }
    const SceneTool* Tool() const override { return ToolP(); }
    SceneTool* ToolM() override { return ToolP(); }
    PlacingTool* ToolP() const { return m_toolTag ? static_cast<PlacingTool*>(m_toolTag->Value()) : nullptr; }

    Tag* m_toolTag = nullptr;
};

// An object without a tool.
class BareObj : public UcsObj {};

struct HostBuildGuard {
    ~HostBuildGuard() { TheTestSysIO().hostBuild = SysIO::HostBuild_LightWave; }
};

// The tool's work UCS: the world's XY plane moved to origin, valid.
void PlaceUcs(PlacingTool& tool, const V3& origin)
{
    Ucs* u = tool.WorkUcsM();
    u->m_csys = CSys<double>::World();
    u->m_csys.origin = origin;
    u->m_defined = true;
}

TEST(UcsObj, ForwardsItsSystemToItsTool)
{
    HostBuildGuard guard;
    PlacedObj obj;
    EXPECT_TRUE(obj.IsTool());
    EXPECT_EQ(obj.CSysOwner(), 0);
    ASSERT_EQ(obj.CsToolC(), obj.ToolP());
    EXPECT_EQ(obj.CsToolM(), obj.ToolP());

    // A fresh tool: no frame, the ground frame handed on.
    CSys<double> cs = CSys<double>::World();
    EXPECT_FALSE(obj.CalcObjCSys(cs));
    EXPECT_TRUE(cs == Ucs::GroundCSys());
    PlaceUcs(*obj.ToolP(), V3(1, 2, 3));
    ASSERT_TRUE(obj.CalcObjCSys(cs));
    EXPECT_EQ(cs.origin, V3(1, 2, 3));
    EXPECT_EQ(cs.J, V3(0, -1, 0));

    // The node's system reaches the tool's work UCS (Cinema 4D: an invalid UCS takes it in mode
    // 2); LightWave keeps them apart.
    obj.ToolP()->WorkUcsM()->m_defined = false;
    CSys<double> node = CSys<double>::World();
    node.origin = V3(4, 5, 6);
    EXPECT_FALSE(obj.SyncPlatfCSys(node, 2));
    EXPECT_FALSE(obj.ToolP()->WorkUcsC()->m_defined);
    TheTestSysIO().hostBuild = SysIO::HostBuild_Cinema4D;
    EXPECT_TRUE(obj.SyncPlatfCSys(node, 2));
    EXPECT_TRUE(obj.ToolP()->WorkUcsC()->m_defined);
    EXPECT_EQ(obj.ToolP()->WorkUcsC()->CSysC().origin, V3(4, 5, 6));

    // Without a construction tool there is nothing to forward to.
    BareObj bare;
    EXPECT_TRUE(bare.IsTool());
    EXPECT_EQ(bare.CsToolC(), nullptr);
    EXPECT_FALSE(bare.CalcObjCSys(cs));
    EXPECT_FALSE(bare.SyncPlatfCSys(node, 2));
    bare.IniObj();
    EXPECT_TRUE(bare.IsIni());
}

TEST(UcsObj, InitialisedItsToolsCornerFollowsTheSnappingOption)
{
    OptionsReset opts;
    Tag* option = opts.Snap("Corner");
    ASSERT_NE(option, nullptr);
    *option->IntM() = 2;
    PlacedObj obj;
    Tag* corner = obj.ToolP()->WorkUcsM()->TagValueAt(Ucs::kCorner);
    EXPECT_EQ(corner->Int(), 0);
    obj.IniObj();
    EXPECT_TRUE(obj.IsIni());
    EXPECT_EQ(corner->Int(), 2);
    ASSERT_EQ(corner->LinkCount(), 1);
    EXPECT_EQ(corner->Links()->Target(0), option);
    // The option follows the focused tool's corner back.
    obj.FocusOptTags();
    obj.ToolP()->FocusOptTags();
    obj.ToolP()->WorkUcsM()->FocusOptTags();
    *corner->IntM() = 3;
    option->Dirty();
    option->Refresh();
    EXPECT_EQ(option->Int(), 3);
}

TEST(UcsObj, AFocusedDirtyOneGivesItsNodeTheToolsFrame)
{
    HostBuildGuard guard;
    TheTestSysIO().hostBuild = SysIO::HostBuild_Cinema4D;
    std::vector<std::string> log;
    RecScene scene;
    PlacedObj* obj = new PlacedObj();
    RecWrap* node = scene.AddObjNode("obj", obj);
    node->m_log = &log;
    scene.SetFocus(obj, nullptr);
    obj->Dirty();
    obj->Refresh();
    EXPECT_TRUE(log.empty());  // no work UCS yet, so no frame
    PlaceUcs(*obj->ToolP(), V3(1, 2, 3));
    obj->Dirty();
    obj->Refresh();
    EXPECT_EQ(log, (std::vector<std::string>{"obj SetNodeCSys 0"}));
    EXPECT_EQ(node->m_set_cs.origin, V3(1, 2, 3));
    EXPECT_EQ(node->m_set_cs.K, V3(0, 0, 1));
    // A clean one leaves its node.
    obj->Refresh();
    EXPECT_EQ(log.size(), 1u);
}

TEST(RegisteredClasses, EveryLinkedModuleListIsThePluginsRowsExactly)
{
    // cell, foundation_cells, options, gx, curves, scene, tools and tools_host, with their bases and
    // factories.
    EXPECT_EQ(CheckLinkedModulesAgainstTable(), 8);
    EXPECT_EQ(CheckRegisteredClassesAgainstTable(), LinkedClassCount());
}

}  // namespace
