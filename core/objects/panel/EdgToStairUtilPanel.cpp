// The edge-to-stair utility's panel description: the steps section, then the tool's group.
#include "core/foundation/SysIO.h"
#include "core/gx/panel/PanelRows.h"
#include "core/objects/EdgToStairUtil.h"
#include "core/objects/StepsOpt.h"
#include "core/objects/panel/ObjectPanels.h"

void AddEdgToStairUtilRows(ObjPanel& panel)
{
    StepsOpt::AddStepsPanel(panel, false, false);
    // The 3ds Max rollout keeps its title enabled.
    const SysIO* io = sys.ObjDefer();
    panel.AddGroup(TagPath(), io && io->HostBuild() == SysIO::HostBuild_Max, RowLabel("Tool"), true);
}
