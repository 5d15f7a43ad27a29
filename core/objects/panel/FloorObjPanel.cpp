// The floor's panel description: the automatic-parent section, then the floor options (mode,
// reduce, count, offset, 2D or 3D, thickness while 3D); and its records of the generated parameter
// table.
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

template <class C>
struct FloorItem {
    static void Path(TagPath& p, const char* name)
    {
        BuildPanelPath<FloorObj>(p, PanelStep<FloorObj, FloorObjOpt>("Floor"), PanelStep<FloorObjOpt, C>(name));
    }
};

void ModePath(TagPath& p) { FloorItem<ec_FloorMode>::Path(p, "Mode"); }
void ReducePath(TagPath& p) { FloorItem<IntCell>::Path(p, "Reduce"); }
void CountPath(TagPath& p) { FloorItem<IntCell>::Path(p, "Count"); }
void OffsetPath(TagPath& p) { FloorItem<DistCell>::Path(p, "Offset"); }
void Mode2D3DPath(TagPath& p) { FloorItem<IntCell>::Path(p, "Mode2D3D"); }
void ThicknessPath(TagPath& p) { FloorItem<DistCell>::Path(p, "Thickness"); }

constexpr double kFirstVersion = 5.2036;
constexpr double kLaterVersion = 5.2507;

}  // namespace

void AddFloorObjRows(ObjPanel& panel)
{
    const ConditionWrapper always;
    DblParamCell length;
    length.IniRatio(0.0, 0.0, std::numeric_limits<double>::max());
    IntParamCell counts;
    counts.IniRatio(1, 1, INT_MAX);

    panel.AddGroup(TagPath(), false, RowLabel("Auto Parent"), true);
    AddPickAutoParentRows(panel);
    panel.AddGroup(TagPath(), false, RowLabel("Floor"), true);
    panel.AddEnumControl(AddRowPath(panel, &ModePath), e_EnumControlType_List,
                         PanStrItems{RowLabel("Floor"), RowLabel("Ceiling")}, RowLabel(""), always);
    panel.AddBoolControl(AddRowPath(panel, &ReducePath), RowLabel("Reduce"), always);
    panel.AddIntControl(AddRowPath(panel, &CountPath), counts, RowLabel("Count"), always);
    panel.AddDblControl(AddRowPath(panel, &OffsetPath), e_UnitType_Distance, length, RowLabel("Offset"), always);
    panel.AddEnumControl(AddRowPath(panel, &Mode2D3DPath), e_EnumControlType_List,
                         PanStrItems{RowLabel("2D"), RowLabel("3D")}, RowLabel(""), always);
    panel.AddDblControl(AddRowPath(panel, &ThicknessPath), e_UnitType_Distance, length, RowLabel("Thickness"),
                        EnabledIf<IntCell, &Mode2D3DPath, &IntEquals<IntCell, 1>>());
}

const s_ParameterMapRecord kFloorObjParamRecords[kFloorObjParamRecordCount] = {
    {FloorObj::kShortKey, 2005, 3, 2, 0, false, kFirstVersion,
     "FloorObj(272215b8bb8cfe5c)->Floor(2d367f4d828be8c3)->Mode(ac21933b443f24e3)"},
    {FloorObj::kShortKey, 2008, 1, 1, 0, false, kFirstVersion,
     "FloorObj(272215b8bb8cfe5c)->Floor(2d367f4d828be8c3)->Reduce(df95f7aa8d070204)"},
    {FloorObj::kShortKey, 2009, 1, 2, 0, false, kFirstVersion,
     "FloorObj(272215b8bb8cfe5c)->Floor(2d367f4d828be8c3)->Count(df95f7aa8d070204)"},
    {FloorObj::kShortKey, 2010, 1, 5, 0, false, kFirstVersion,
     "FloorObj(272215b8bb8cfe5c)->Floor(2d367f4d828be8c3)->Offset(c192119123276a27)"},
    {FloorObj::kShortKey, 2011, 3, 2, 0, false, kFirstVersion,
     "FloorObj(272215b8bb8cfe5c)->Floor(2d367f4d828be8c3)->Mode2D3D(df95f7aa8d070204)"},
    {FloorObj::kShortKey, 2014, 1, 5, 0, false, kFirstVersion,
     "FloorObj(272215b8bb8cfe5c)->Floor(2d367f4d828be8c3)->Thickness(c192119123276a27)"},
    {FloorObj::kShortKey, 4169, 1, 2, 0, false, kLaterVersion,
     "FloorObj(272215b8bb8cfe5c)->Floor(2d367f4d828be8c3)->ShowDim(df95f7aa8d070204)"},
    {FloorObj::kShortKey, 4170, 1, 5, 0, false, kLaterVersion,
     "FloorObj(272215b8bb8cfe5c)->FreezeErr(c192119123276a27)"},
};
