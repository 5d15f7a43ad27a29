// The join and explode utilities' panel descriptions: the snap rows and one empty group each.
#include "core/edit/panel/UtilPanels.h"
#include "core/gx/panel/PanelRows.h"
#include "core/scene/Ucs.h"

namespace {
void SnapRowsAndGroup(ObjPanel& panel, const char* group)
{
    Ucs::AddSnapPanel(panel, true, true);
    panel.AddGroup(TagPath(), false, RowLabel(group), true);
}
}  // namespace

void AddJoinUtilRows(ObjPanel& panel) { SnapRowsAndGroup(panel, "Join"); }

void AddExplodeUtilRows(ObjPanel& panel) { SnapRowsAndGroup(panel, "Explode"); }
