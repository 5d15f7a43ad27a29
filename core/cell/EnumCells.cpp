#include "core/cell/EnumCells.h"

void AddEnumCellClasses(CellClassList& list)
{
    AddCellClass<ec_AddLibType>(list);
    AddCellClass<ec_Attach>(list);
    AddCellClass<ec_BoxPrim>(list);
    AddCellClass<ec_CloneAlign>(list);
    AddCellClass<ec_CloneColl>(list);
    AddCellClass<ec_CloneLibType>(list);
    AddCellClass<ec_ClonePriority>(list);
    AddCellClass<ec_CloneSpacing>(list);
    AddCellClass<ec_CloneSurCount>(list);
    AddCellClass<ec_CollType>(list);
    AddCellClass<ec_CylPrim>(list);
    AddCellClass<ec_DrillMode>(list);
    AddCellClass<ec_FloorMode>(list);
    AddCellClass<ec_NetMode>(list);
    AddCellClass<ec_OffIdNormTan>(list);
    AddCellClass<ec_OffIdPos>(list);
    AddCellClass<ec_OffPntDerAcc>(list);
    AddCellClass<ec_PipePrim>(list);
    AddCellClass<ec_PipeShape>(list);
    AddCellClass<ec_PolInst>(list);
    AddCellClass<ec_PolysType>(list);
    AddCellClass<ec_RadAngMode>(list);
    AddCellClass<ec_RandUvMode>(list);
    AddCellClass<ec_RoofTipEdge>(list);
    AddCellClass<ec_RoofType>(list);
    AddCellClass<ec_RoundMode>(list);
    AddCellClass<ec_SceneLib>(list);
    AddCellClass<ec_SetSuggest>(list);
    AddCellClass<ec_Slope>(list);
    AddCellClass<ec_StartupToolbar>(list);
    AddCellClass<ec_Suggest>(list);
    AddCellClass<ec_SurfGroup>(list);
    AddCellClass<ec_TAngleMode>(list);
    AddCellClass<ec_TCirMode>(list);
    AddCellClass<ec_Top>(list);
    AddCellClass<ec_TRectMode>(list);
    AddCellClass<ec_UtilMode>(list);
    AddCellClass<ec_ValAdjust>(list);
    AddCellClass<ec_ValType>(list);
    AddCellClass<ec_WinDoorType>(list);
    AddCellClass<ec_UiComboState>(list);
    AddCellClass<ec_UiSymbol>(list);
}

#include "core/cell/ContCell.h"
#include "core/cell/FlagsCell.h"
#include "core/cell/ParamCell.h"

void AddChoiceAndListCellClasses(CellClassList& list)
{
    AddEnumCellClasses(list);
    AddFlagsCellClasses(list);
    AddParamCellClasses(list);
    AddContCellClasses(list);
}
