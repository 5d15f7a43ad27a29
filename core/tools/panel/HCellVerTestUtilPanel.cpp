// The cell version test utility's panel description: its own tag root and the "Test now!" button.
#include "core/cell/requests/ScriptCell.h"
#include "core/foundation/Language.h"
#include "core/foundation/SysIO.h"
#include "core/tools/HCellVerTestUtil.h"
#include "core/tools/panel/ToolPanels.h"

void AddHCellVerTestUtilRows(ObjPanel& panel)
{
    // The utility itself: one item, its class key at index -1.
    TagPath root;
    root.Reset();
    root.m_by_name = false;
    root.m_name = "";
    root.AddItem(HCellVerTestUtil::kShortKey, -1, 0, "");
    root.SetStringPath("HCellVerTestUtil", HCellVerTestUtil::kShortKey);
    const ScriptCell script{HCellVerTestUtil_ExecuteTest()};
    // The 3ds Max rollout "Testing"; its texts stay English there.
    const SysIO* io = sys.ObjDefer();
    const bool max = io && io->HostBuild() == SysIO::HostBuild_Max;
    if (max) panel.AddGroup(TagPath(), true, "Testing", true);
    panel.AddTagPath(root, 4);
    panel.AddBtnControl(root, script, max ? "Test now!" : LWMakeString("Test now!"), ConditionWrapper());
}
