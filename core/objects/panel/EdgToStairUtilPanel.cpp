// The edge-to-stair utility's panel description: the steps section, then the tool's group.
#include "core/foundation/SysIO.h"
#include "core/gx/panel/PanelRows.h"
#include "core/objects/EdgToStairUtil.h"
#include "core/objects/StepsOpt.h"
#include "core/objects/panel/ObjectPanels.h"

void AddEdgToStairUtilRows(ObjPanel& panel)
{
    StepsOpt::AddStepsPanel(panel, false, false);
    // The 3ds Max rollout and the Cinema 4D group keep their title enabled.
    const SysIO* io = sys.ObjDefer();
    const bool keep = io && (io->HostBuild() == SysIO::HostBuild_Max || io->HostBuild() == SysIO::HostBuild_Cinema4D);
    panel.AddGroup(TagPath(), keep, RowLabel("Tool"), true);
}
