// The floor's panel description: the automatic-parent section, then the floor options (mode,
// reduce, count, offset, 2D or 3D, thickness while 3D).
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/gx/panel/PanelRows.h"
#include "core/objects/host/FloorObj.h"
#include "core/objects/panel/ObjectPanels.h"
#include "core/options/OptionCells.h"

#include <climits>
#include <limits>

namespace {

// All floor settings lie one level down, in the FloorObjOpt held by the "Floor" tag. This template
// writes that shared first step once, and C is the cell type of the setting the second step names.
template <class C>
struct FloorItem {
    static void Path(TagPath& p, const char* name)
    {
        BuildPanelPath<FloorObj>(p, PanelStep<FloorObj, FloorObjOpt>("Floor"), PanelStep<FloorObjOpt, C>(name));
    }
};

// These plain functions fix the type and the name, because a row and a condition each take a path
// function with the single TagPath argument.
void ModePath(TagPath& p) { FloorItem<ec_FloorMode>::Path(p, "Mode"); }
void ReducePath(TagPath& p) { FloorItem<IntCell>::Path(p, "Reduce"); }
void CountPath(TagPath& p) { FloorItem<IntCell>::Path(p, "Count"); }
void OffsetPath(TagPath& p) { FloorItem<DistCell>::Path(p, "Offset"); }
void Mode2D3DPath(TagPath& p) { FloorItem<IntCell>::Path(p, "Mode2D3D"); }
void ThicknessPath(TagPath& p) { FloorItem<DistCell>::Path(p, "Thickness"); }

}  // namespace

void AddFloorObjRows(ObjPanel& panel)
{
    const ConditionWrapper always;
    DblParamCell length;
    // Offset and thickness share this range, which starts at 0, so neither goes negative.
    length.IniRatio(0.0, 0.0, std::numeric_limits<double>::max());
    IntParamCell counts;
    // The count starts at 1, so there is at least one floor.
    counts.IniRatio(1, 1, INT_MAX);

    panel.AddGroup(TagPath(), false, RowLabel("Auto Parent"), true);
    // The helper adds rows without a title, so it has to run between the "Auto Parent" group and
    // the "Floor" group.
    AddPickAutoParentRows(panel);
    panel.AddGroup(TagPath(), false, RowLabel("Floor"), true);
    panel.AddEnumControl(AddRowPath(panel, &ModePath), e_EnumControlType_List,
                         PanStrItems{RowLabel("Floor"), RowLabel("Ceiling")}, RowLabel(""), always);
    panel.AddBoolControl(AddRowPath(panel, &ReducePath), RowLabel("Reduce"), always);
    panel.AddIntControl(AddRowPath(panel, &CountPath), counts, RowLabel("Count"), always);
    panel.AddDblControl(AddRowPath(panel, &OffsetPath), e_UnitType_Distance, length, RowLabel("Offset"), always);
    // The list works on a plain IntCell, so the item order carries the meaning: "2D" is 0 and "3D"
    // is 1. Reordering the items would break the thickness condition below.
    panel.AddEnumControl(AddRowPath(panel, &Mode2D3DPath), e_EnumControlType_List,
                         PanStrItems{RowLabel("2D"), RowLabel("3D")}, RowLabel(""), always);
    // Thickness is enabled only while the 2D/3D cell equals 1: picking "3D" stores 1 and enables
    // the row, picking "2D" stores 0 and greys it.
    panel.AddDblControl(AddRowPath(panel, &ThicknessPath), e_UnitType_Distance, length, RowLabel("Thickness"),
                        EnabledIf<IntCell, &Mode2D3DPath, &IntEquals<IntCell, 1>>());
}
