// The cell version test utility's panel description: its own tag root and the "Test now!" button.
#include "core/cell/requests/ScriptCell.h"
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
    // The 3ds Max rollout and the Cinema 4D group "Testing"; a developer tool's texts stay English.
    const SysIO* io = sys.ObjDefer();
    if (io && (io->HostBuild() == SysIO::HostBuild_Max || io->HostBuild() == SysIO::HostBuild_Cinema4D))
        panel.AddGroup(TagPath(), true, "Testing", true);
    panel.AddTagPath(root, 1);
    panel.AddBtnControl(root, script, "Test now!", ConditionWrapper());
}
