// The edge-to-stair utility's panel description: the steps section, then the tool's group.
#include "core/gx/panel/PanelRows.h"
#include "core/objects/EdgToStairUtil.h"
#include "core/objects/StepsOpt.h"
#include "core/objects/panel/ObjectPanels.h"

void AddEdgToStairUtilRows(ObjPanel& panel)
{
    StepsOpt::AddStepsPanel(panel, false, false);
    panel.AddGroup(TagPath(), false, RowLabel("Tool"), true);
}
