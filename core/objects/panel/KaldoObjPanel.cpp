// The editable mesh object's panel description: the group "KALDO Object", an empty static text
// and the four mesh cells as hidden data.
#include "core/gx/panel/PanelRows.h"
#include "core/objects/host/KaldoObj.h"
#include "core/objects/panel/ObjectPanels.h"

namespace {

void PointsPath(TagPath& p) { BuildPanelPath<KaldoObj>(p, PanelStep<KaldoObj, DAV3DCell>("Points")); }
void PolysPath(TagPath& p) { BuildPanelPath<KaldoObj>(p, PanelStep<KaldoObj, PolysCell>("Polys")); }
void UVMapsPath(TagPath& p) { BuildPanelPath<KaldoObj>(p, PanelStep<KaldoObj, UVMapsCell>("UVMaps")); }
void MaterialsPath(TagPath& p) { BuildPanelPath<KaldoObj>(p, PanelStep<KaldoObj, MaterialsCell>("Materials")); }

}  // namespace

void AddKaldoObjRows(ObjPanel& panel)
{
    const ConditionWrapper always;
    panel.AddGroup(TagPath(), false, RowLabel("KALDO Object"), true);
    panel.AddStaticTextControl(RowLabel(""), always);
    for (void (*path)(TagPath&) : {&PointsPath, &PolysPath, &UVMapsPath, &MaterialsPath})
        panel.AddHiddenDataControl(AddRowPath(panel, path));
}
