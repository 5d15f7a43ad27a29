// The mirror utility's panel description: the snap rows, the utility mode and the mirrored copy.
#include "core/edit/panel/TransformUtilRows.h"
#include "core/edit/panel/UtilPanels.h"
#include "core/gx/panel/PanelRows.h"
#include "core/scene/Ucs.h"

void AddMirrorUtilRows(ObjPanel& panel)
{
    Ucs::AddSnapPanel(panel, true, true);
    AddUtilModeRows(panel);
    panel.AddGroup(TagPath(), false, RowLabel("Mirror"), true);
    panel.AddBoolControl(AddRowPath(panel, &MirrorClonePath), RowLabel("Cloned"), ConditionWrapper());
}
