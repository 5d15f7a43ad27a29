#include "core/cell/MessageCell.h"

static_assert(NetTool_Close::kShortKey == 0xcd164d41d8cbbdfcull);

void AddWidgetMessageClasses(CellClassList& list)
{
    AddCellClass<UiBox_SplitTo2_Msg>(list);
    AddCellClass<UiBox_SplitTo3_Msg>(list);
    AddCellClass<UiBox_DeleteAllChildren_Msg>(list);
    AddCellClass<UiBox_Delete_Msg>(list);
    AddCellClass<UiBox_Set_ChildLayout_Horizontal_Msg>(list);
    AddCellClass<UiBox_Set_ChildLayout_Vertical_Msg>(list);
    AddCellClass<UiBox_Generate_CellsList_Msg>(list);
    AddCellClass<UiScrollView_ScrollUp_Msg>(list);
    AddCellClass<UiScrollView_ScrollDown_Msg>(list);
    AddCellClass<WndGx_CreateNew_Msg>(list);
}

void AddToolMessageClasses(CellClassList& list)
{
    AddCellClass<NetTool_Close>(list);
    AddCellClass<NetTool_DeleteLast>(list);
    AddCellClass<PipeObj_Close>(list);
    AddCellClass<PipeObj_DeleteLast>(list);
    AddCellClass<LineStairObj_Close>(list);
    AddCellClass<LineStairObj_DeleteLast>(list);
    AddCellClass<ShinglesObj_NewPreset>(list);
    AddCellClass<ShinglesObj_SavePreset>(list);
    AddCellClass<ShinglesObj_DeletePreset>(list);
    AddCellClass<ShinglesObj_NewLib>(list);
    AddCellClass<ShinglesObj_DeleteLib>(list);
    AddCellClass<ShinglesObj_AddConnector>(list);
    AddCellClass<ShinglesObj_DeleteConnector>(list);
    AddCellClass<AddToLibUtil_AddDir>(list);
    AddCellClass<AddToLibUtil_DelDir>(list);
    AddCellClass<AddToLibUtil_DelShape>(list);
    AddCellClass<AddToLibUtil_SaveShape>(list);
    AddCellClass<UVUtil_NewUvMap>(list);
    AddCellClass<UVUtil_RescanMaterials>(list);
    AddCellClass<Choice_SetSuggest>(list);
    AddCellClass<PanGxControl_RefreshMesh>(list);
    AddCellClass<Opt_SetDefaultOpt>(list);
    AddCellClass<Opt_SetLibPath>(list);
    AddCellClass<Opt_OpenToolbar>(list);
    AddCellClass<Opt_OpenLibPan>(list);
}
