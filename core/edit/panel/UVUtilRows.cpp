// The UV utilities' shared panel section: the material rows and the UV map rows.
#include "core/edit/panel/UVUtilRows.h"

#include "core/cell/requests/MessageCell.h"
#include "core/cell/requests/ScriptCell.h"
#include "core/cell/values/ContCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/MaterialsCell.h"
#include "core/edit/UVUtil.h"
#include "core/gx/panel/PanelRows.h"

namespace {

// Builds the material and UV map section that the rectangle and quad UV panels share, on cells of
// UVUtil. A material choice is a switch with a combo beside it, and the combo takes its entries
// from the "Materials" list and is enabled by the switch. The map combo works on its own list, and
// the two buttons run commands obtained from UVUtil. The order of the calls is the order of the
// rows and of the recorded paths.
void ApplyPath(TagPath& p) { BuildPanelPath<UVUtil>(p, PanelStep<UVUtil, BoolCell>("Apply")); }
void OnlyPath(TagPath& p) { BuildPanelPath<UVUtil>(p, PanelStep<UVUtil, BoolCell>("Only")); }
void ApplyMatPath(TagPath& p) { BuildPanelPath<UVUtil>(p, PanelStep<UVUtil, BMaterial>("ApplyMat")); }
void OnlyMatPath(TagPath& p) { BuildPanelPath<UVUtil>(p, PanelStep<UVUtil, BMaterial>("OnlyMat")); }
void MaterialsPath(TagPath& p) { BuildPanelPath<UVUtil>(p, PanelStep<UVUtil, MaterialsCell>("Materials")); }
void UvMapPointerPath(TagPath& p) { BuildPanelPath<UVUtil>(p, PanelStep<UVUtil, StringCell>("UvMapPointer")); }
void UvMapsPath(TagPath& p) { BuildPanelPath<UVUtil>(p, PanelStep<UVUtil, StringContCell>("UvMaps")); }

bool IsOn(const BoolCell& cell) { return cell.Value(); }

// A combo of the names of the list at items: its own path recorded for two paths, then the items.
void AddListCombo(ObjPanel& panel, void (*path)(TagPath&), void (*items)(TagPath&), const char* label,
                  const ConditionWrapper& condition)
{
    // The two paths are taken in separate statements to fix their order. As arguments of one call
    // they could be evaluated in either order, and the list's path might be recorded before the
    // combo's own.
    const TagPath own = AddRowPath(panel, path, 2);
    const TagPath list = AddRowPath(panel, items, 1);
    panel.AddComboControl(own, list, label, condition);
}

void AddCommandButton(ObjPanel& panel, const Cell& command, const char* label)
{
    const ScriptCell script(command);
    // A button edits no cell, so its path is just the UVUtil root; the work lies in the script
    // made from the command.
    panel.AddBtnControl(AddRowPath(panel, &BuildRootPath<UVUtil>), script, label, ConditionWrapper());
}

}  // namespace

void AddUvMatPanel(ObjPanel& panel, bool withOnly)
{
    const ConditionWrapper always;
    panel.AddGroup(TagPath(), true, RowLabel("Materials"), true);
    // The switch and its combo share one horizontal group, so the combo has an empty label and
    // relies on the switch's text. Keep the begin and end calls paired.
    panel.BeginHGroup();
    panel.AddBoolControl(AddRowPath(panel, &ApplyPath), RowLabel("Apply"), always);
    // The condition reads the same "Apply" cell that the switch before it edits.
    AddListCombo(panel, &ApplyMatPath, &MaterialsPath, "", EnabledIf<BoolCell, &ApplyPath, &IsOn>());
    panel.EndHGroup();
    if (withOnly) {
        panel.BeginHGroup();
        panel.AddBoolControl(AddRowPath(panel, &OnlyPath), RowLabel("Prefer"), always);
        AddListCombo(panel, &OnlyMatPath, &MaterialsPath, "", EnabledIf<BoolCell, &OnlyPath, &IsOn>());
        panel.EndHGroup();
    } else {
        // Without the visible rows, the flag and its material are still recorded as data of the
        // panel. No second "Materials" path is recorded here, as there is no combo to fill.
        panel.AddHiddenDataControl(AddRowPath(panel, &OnlyPath));
        panel.AddHiddenDataControl(AddRowPath(panel, &OnlyMatPath));
    }
    AddCommandButton(panel, UVUtil_RescanMaterials(), RowLabel("Rescan Materials"));
    panel.AddSeparator();
    panel.AddGroup(TagPath(), true, RowLabel("UV Maps"), true);
    // An empty condition is passed here, so the map choice does not depend on the material
    // switches.
    AddListCombo(panel, &UvMapPointerPath, &UvMapsPath, RowLabel("UV Map"), always);
    AddCommandButton(panel, UVUtil_NewUvMap(), RowLabel("Create UV Map"));
    panel.AddSeparator();
}
