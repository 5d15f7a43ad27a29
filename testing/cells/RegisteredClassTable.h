// The registered classes of the LightWave and Cinema 4D plug-ins with their registered bases and
// factory kinds: whatever of it a test executable links must be registered exactly so.
#pragma once

#include "core/cell/model/Cell.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

// Holds the expected class registrations of two plug-ins as rows and compares a test executable
// with them in two directions. One check starts from the rows: it looks each class up in the live
// class table and tests its base and what its factory makes. The other starts from the linked
// modules: it compares the names each one lists with the rows that carry that module's name. Both
// take their rows from PluginClassRows, and both report through googletest expectations, so one
// run shows all mismatches. The first check needs the class table to be filled beforehand; the
// second reads the module lists directly.
struct RegisteredClassRow {
    // Serves three purposes: its key finds the descriptor, it is the expected class of the made
    // object in an "m" row, and it is compared as plain text with the names that a module lists.
    const char* name;
    // The direct base only, not the whole chain: LwScene names Scene here, and Scene has its own
    // row that names GCell. An empty base stands for an expected base key of 0.
    const char* base;  // "" for Cell
    // 'm' makes its own class, 'n' makes nothing, or the class name whose plain object is made
    const char* made;
    // The module whose class list holds it; "" while no module has it yet.
    const char* module;
};

// Rows are grouped by base and sorted by name within a group, which helps a reader; the checks
// don't depend on the order. Base, factory kind and module are independent facts that a name does
// not give away: ec_UtilMode has base EnumICell, while ec_UiTextType has base Cell and belongs to
// gx. A class that is added, moved to another module or given another base needs its row changed
// too, or the checks fail in the executables that link it. Being inline, the array is one object
// shared by all sources that include the header.
inline const RegisteredClassRow kLightWaveClasses[] = {
    {"Cell", "", "m", "cell"},
    {"AddToLibUtil_AddDir", "Cell", "m", "cell"},
    {"AddToLibUtil_DelDir", "Cell", "m", "cell"},
    {"AddToLibUtil_DelShape", "Cell", "m", "cell"},
    {"AddToLibUtil_SaveShape", "Cell", "m", "cell"},
    {"Arg", "Cell", "n", "cell"},
    {"BTag", "Cell", "n", "cell"},
    {"BoolCell", "Cell", "m", "cell"},
    {"CSysDCell", "Cell", "m", "cell"},
    {"Choice_SetSuggest", "Cell", "m", "cell"},
    {"Cmd", "Cell", "n", "cell"},
    {"Constr", "Cell", "Cell", "scene"},
    {"ContCell", "Cell", "n", "cell"},
    {"ContNetPnt", "Cell", "m", "tools"},
    {"ContVec2DCell", "Cell", "m", "cell"},
    {"ContVec2FCell", "Cell", "m", "cell"},
    {"ContVec3DCell", "Cell", "m", "cell"},
    {"ContVec4DCell", "Cell", "m", "cell"},
    {"DADCell", "Cell", "m", "cell"},
    {"DAV3DCell", "Cell", "m", "cell"},
    {"DblBox", "Cell", "m", "foundation_cells"},
    {"DblBox2", "Cell", "m", "foundation_cells"},
    {"DblCell", "Cell", "m", "cell"},
    {"EnumICell", "Cell", "n", "cell"},
    {"FlagsCell", "Cell", "n", "cell"},
    {"FloatCell", "Cell", "m", "cell"},
    {"FltBox", "Cell", "m", "foundation_cells"},
    {"FltBox2", "Cell", "m", "foundation_cells"},
    {"GateKey", "Cell", "n", "cell"},
    {"HCell", "Cell", "m", "cell"},
    {"HCellVerTestUtil_ExecuteTest", "Cell", "m", "tools"},
    {"IdxCell", "Cell", "m", "cell"},
    {"IntBox", "Cell", "m", "foundation_cells"},
    {"IntBox2", "Cell", "m", "foundation_cells"},
    {"IntCell", "Cell", "m", "cell"},
    {"LineStairObj_Close", "Cell", "m", "cell"},
    {"LineStairObj_DeleteLast", "Cell", "m", "cell"},
    {"NetTool_Close", "Cell", "m", "cell"},
    {"NetTool_DeleteLast", "Cell", "m", "cell"},
    {"Opt_OpenLibPan", "Cell", "m", "cell"},
    {"Opt_OpenToolbar", "Cell", "m", "cell"},
    {"Opt_SetDefaultOpt", "Cell", "m", "cell"},
    {"Opt_SetLibPath", "Cell", "m", "cell"},
    {"PFileContCell", "Cell", "m", ""},
    {"PanGxControl_RefreshMesh", "Cell", "m", "cell"},
    {"ParameterMapItemContCell", "Cell", "m", "cell"},
    {"PathCell", "Cell", "m", "cell"},
    {"PipeObj_Close", "Cell", "m", "cell"},
    {"PipeObj_DeleteLast", "Cell", "m", "cell"},
    {"PolysCell", "Cell", "m", "cell"},
    {"RayDCell", "Cell", "m", "cell"},
    {"ScriptCell", "Cell", "m", "cell"},
    {"ShinglesObj_AddConnector", "Cell", "m", "cell"},
    {"ShinglesObj_DeleteConnector", "Cell", "m", "cell"},
    {"ShinglesObj_DeleteLib", "Cell", "m", "cell"},
    {"ShinglesObj_DeletePreset", "Cell", "m", "cell"},
    {"ShinglesObj_NewLib", "Cell", "m", "cell"},
    {"ShinglesObj_NewPreset", "Cell", "m", "cell"},
    {"ShinglesObj_SavePreset", "Cell", "m", "cell"},
    {"StdCell", "Cell", "m", "cell"},
    {"StringCell", "Cell", "m", "cell"},
    {"TagPathCell", "Cell", "m", "cell"},
    {"U64Cell", "Cell", "m", "cell"},
    {"UVMapsCell", "Cell", "m", "cell"},
    {"UVUtil_NewUvMap", "Cell", "m", "cell"},
    {"UVUtil_RescanMaterials", "Cell", "m", "cell"},
    {"UiBox_DeleteAllChildren_Msg", "Cell", "m", "cell"},
    {"UiBox_Delete_Msg", "Cell", "m", "cell"},
    {"UiBox_Generate_CellsList_Msg", "Cell", "m", "cell"},
    {"UiBox_Set_ChildLayout_Horizontal_Msg", "Cell", "m", "cell"},
    {"UiBox_Set_ChildLayout_Vertical_Msg", "Cell", "m", "cell"},
    {"UiBox_SplitTo2_Msg", "Cell", "m", "cell"},
    {"UiBox_SplitTo3_Msg", "Cell", "m", "cell"},
    {"UiBox_Visibility", "Cell", "m", "cell"},
    {"UiScrollView_ScrollDown_Msg", "Cell", "m", "cell"},
    {"UiScrollView_ScrollUp_Msg", "Cell", "m", "cell"},
    {"Vec2DCell", "Cell", "m", "cell"},
    {"Vec2FCell", "Cell", "m", "cell"},
    {"Vec2ICell", "Cell", "m", "cell"},
    {"Vec3DCell", "Cell", "m", "cell"},
    {"Vec4DCell", "Cell", "m", "cell"},
    {"VirtualGate_Get_GateMode_Msg", "Cell", "m", "cell"},
    {"WinDoorObj_Rot90", "Cell", "m", "cell"},
    {"WndGx_CreateNew_Msg", "Cell", "m", "cell"},
    {"ec_Cage9", "Cell", "m", "foundation_cells"},
    {"ec_LayHV", "Cell", "m", "foundation_cells"},
    {"ec_ParamMapItemType", "Cell", "m", "cell"},
    {"ec_UiBoxVisibility", "Cell", "m", "gx"},
    {"ec_UiComboState", "Cell", "m", "cell"},
    {"ec_UiSymbol", "Cell", "m", "cell"},
    {"ec_UiTextType", "Cell", "m", "gx"},
    {"AdminServiceArg", "Arg", "n", "cell"},
    {"CellListArg", "Arg", "n", "cell"},
    {"DebugArg", "Arg", "n", "cell"},
    {"DropArg", "Arg", "n", "cell"},
    {"KaldoVerArg", "Arg", "n", "cell"},
    {"PathArg", "Arg", "n", "cell"},
    {"PlatfArg", "Arg", "n", "cell"},
    {"WindowPosArg", "Arg", "n", "cell"},
    {"ExTag", "BTag", "n", "cell"},
    {"Tag", "BTag", "n", "cell"},
    {"CsTool", "BTool", "HCell", "tools"},
    {"DragTool", "BTool", "HCell", "tools"},
    {"EditTool", "BTool", "HCell", "tools"},
    {"PointTool", "BTool", "m", "tools"},
    {"UiEnum_Button_State_Act", "BoolCell", "m", "cell"},
    {"UiEnum_Button_Visibility_Act", "BoolCell", "m", "cell"},
    {"UiScrollView_Button_Vis_Act", "BoolCell", "m", "cell"},
    {"ArcsecObj", "BoolObj", "m", "objects_host"},
    {"BoxObj", "BoolObj", "m", "objects_host"},
    {"CylObj", "BoolObj", "m", "objects_host"},
    {"LineRoofObj", "BoolObj", "m", "objects_host"},
    {"NGonRoofObj", "BoolObj", "m", "objects_host"},
    {"PipeObj", "BoolObj", "m", "objects_host"},
    {"RectRoofObj", "BoolObj", "m", "objects_host"},
    {"SphObj", "BoolObj", "m", "objects_host"},
    {"WallObj", "BoolObj", "m", "objects_host"},
    {"GObj", "Choice", "n", "scene"},
    {"Util", "Choice", "n", "tools"},
    {"ArrayCloneObj", "CloneObj", "n", "library_host"},
    {"LineCloneObj", "CloneObj", "n", "library_host"},
    {"PointCloneObj", "CloneObj", "n", "library_host"},
    {"RadialCloneObj", "CloneObj", "n", "library_host"},
    {"SurfaceCloneObj", "CloneObj", "n", "library_host"},
    {"AutoUcsCmd", "Cmd", "m", "scene"},
    {"BetaTestCmd", "Cmd", "m", "scene"},
    {"FixUcsCmd", "Cmd", "m", "scene"},
    {"GridCmd", "Cmd", "m", "scene"},
    {"ScnCmd", "Cmd", "n", "cell"},
    {"ChainConstr", "Constr", "Cell", "scene"},
    {"CornUcsConstr", "Constr", "Cell", "scene"},
    {"RayUcsConstr", "Constr", "Cell", "scene"},
    {"UcsConstr", "Constr", "Cell", "scene"},
    {"LibOptContCell", "ContCell", "m", "objects"},
    {"MaterialsCell", "ContCell", "m", "curves"},
    {"StringCellContCell", "ContCell", "m", "cell"},
    {"StringContCell", "ContCell", "m", "cell"},
    {"AddLibTool", "CsTool", "m", "library"},
    {"AdjustTool", "CsTool", "m", "edit"},
    {"AngleTool", "CsTool", "m", "edit"},
    {"ArcTool", "CsTool", "m", "tools"},
    {"ArrayTool", "CsTool", "m", "edit"},
    {"CircTool", "CsTool", "m", "edit"},
    {"NetTool", "CsTool", "m", "tools"},
    {"PointCsTool", "CsTool", "m", "tools"},
    {"QuadTool", "CsTool", "m", "tools"},
    {"RectTool", "CsTool", "m", "tools"},
    {"VectorTool", "CsTool", "m", "edit"},
    {"ArcCutUtil", "CutUtil", "m", "edit"},
    {"CircCutUtil", "CutUtil", "m", "edit"},
    {"KnifeUtil", "CutUtil", "m", "edit"},
    {"LineCutUtil", "CutUtil", "m", "edit"},
    {"PointCutUtil", "CutUtil", "m", "edit"},
    {"RectCutUtil", "CutUtil", "m", "edit"},
    {"AngleCell", "DblCell", "m", "cell"},
    {"DblParamCell", "DblCell", "m", "cell"},
    {"DistCell", "DblCell", "m", "cell"},
    {"LoftTool", "EditTool", "n", "edit"},
    {"PatchTool", "EditTool", "m", "tools"},
    {"ProfileTool", "EditTool", "m", "tools"},
    {"RoundTool", "EditTool", "m", "tools"},
    {"SegTool", "EditTool", "m", "tools"},
    {"SurfTool", "EditTool", "m", "tools"},
    {"ec_2D3D", "EnumICell", "m", "foundation_cells"},
    {"ec_AddLibType", "EnumICell", "m", "cell"},
    {"ec_Attach", "EnumICell", "m", "cell"},
    {"ec_BoolMode", "EnumICell", "m", "objects"},
    {"ec_BoxPrim", "EnumICell", "m", "cell"},
    {"ec_CloneAlign", "EnumICell", "m", "cell"},
    {"ec_CloneColl", "EnumICell", "m", "cell"},
    {"ec_CloneLibType", "EnumICell", "m", "cell"},
    {"ec_ClonePriority", "EnumICell", "m", "cell"},
    {"ec_CloneSpacing", "EnumICell", "m", "cell"},
    {"ec_CloneSurCount", "EnumICell", "m", "cell"},
    {"ec_CollType", "EnumICell", "m", "cell"},
    {"ec_Corn4", "EnumICell", "m", "foundation_cells"},
    {"ec_CutMode", "EnumICell", "m", "options"},
    {"ec_CylPrim", "EnumICell", "m", "cell"},
    {"ec_DUC", "EnumICell", "m", "foundation_cells"},
    {"ec_DistUnits", "EnumICell", "m", "foundation_cells"},
    {"ec_DrillMode", "EnumICell", "m", "cell"},
    {"ec_Edg4", "EnumICell", "m", "foundation_cells"},
    {"ec_FloorMode", "EnumICell", "m", "cell"},
    {"ec_HV", "EnumICell", "m", "foundation_cells"},
    {"ec_LRC", "EnumICell", "m", "foundation_cells"},
    {"ec_LibType", "EnumICell", "m", "objects"},
    {"ec_LineType", "EnumICell", "m", "options"},
    {"ec_NetMode", "EnumICell", "m", "cell"},
    {"ec_OffIdNormTan", "EnumICell", "m", "cell"},
    {"ec_OffIdPos", "EnumICell", "m", "cell"},
    {"ec_OffPntDerAcc", "EnumICell", "m", "cell"},
    {"ec_PipeOffset", "EnumICell", "m", "cell"},
    {"ec_PipePrim", "EnumICell", "m", "cell"},
    {"ec_PipeShape", "EnumICell", "m", "cell"},
    {"ec_PolInst", "EnumICell", "m", "cell"},
    {"ec_PolysType", "EnumICell", "m", "cell"},
    {"ec_RadAngMode", "EnumICell", "m", "cell"},
    {"ec_RandUvMode", "EnumICell", "m", "cell"},
    {"ec_RoofTipEdge", "EnumICell", "m", "cell"},
    {"ec_RoofType", "EnumICell", "m", "cell"},
    {"ec_RoundMode", "EnumICell", "m", "cell"},
    {"ec_ScaleType", "EnumICell", "m", "foundation_cells"},
    {"ec_SceneLib", "EnumICell", "m", "cell"},
    {"ec_SegFull", "EnumICell", "m", "foundation_cells"},
    {"ec_SetSuggest", "EnumICell", "m", "cell"},
    {"ec_SingleAll", "EnumICell", "m", "foundation_cells"},
    {"ec_Slope", "EnumICell", "m", "cell"},
    {"ec_SnapAngle", "EnumICell", "m", "options"},
    {"ec_StairBeam", "EnumICell", "m", "objects"},
    {"ec_StairPlatf", "EnumICell", "m", "objects"},
    {"ec_StairRail", "EnumICell", "m", "objects"},
    {"ec_StartupToolbar", "EnumICell", "m", "cell"},
    {"ec_StepsType", "EnumICell", "m", "objects"},
    {"ec_Suggest", "EnumICell", "m", "cell"},
    {"ec_SurfGroup", "EnumICell", "m", "cell"},
    {"ec_TAngleMode", "EnumICell", "m", "cell"},
    {"ec_TArcMode", "EnumICell", "m", "options"},
    {"ec_TCirMode", "EnumICell", "m", "cell"},
    {"ec_TQuadMode", "EnumICell", "m", "options"},
    {"ec_TRectMode", "EnumICell", "m", "cell"},
    {"ec_TVecMode", "EnumICell", "m", "edit"},
    {"ec_Top", "EnumICell", "m", "cell"},
    {"ec_UVRectMode", "EnumICell", "m", "options"},
    {"ec_UVStretchMode", "EnumICell", "m", "foundation_cells"},
    {"ec_UcsMode", "EnumICell", "m", "options"},
    {"ec_UtilMode", "EnumICell", "m", "cell"},
    {"ec_ValAdjust", "EnumICell", "m", "cell"},
    {"ec_ValRange", "EnumICell", "m", "cell"},
    {"ec_ValType", "EnumICell", "m", "cell"},
    {"ec_WinDoorType", "EnumICell", "m", "cell"},
    {"fc_DrawZoneFlag", "FlagsCell", "m", "cell"},
    {"fc_UiButtMode", "FlagsCell", "m", "cell"},
    {"fc_UiEditStyle", "FlagsCell", "m", "cell"},
    {"FltParamCell", "FloatCell", "m", "cell"},
    {"UiBox_Process_TimeDelta_Act", "FloatCell", "m", "cell"},
    {"Opt", "GCell", "GCell", "options"},
    {"Scene", "GCell", "GCell", "scene"},
    {"WndGx", "GCell", "n", "gx"},  // the window factory makes nothing without a toolkit backend
    {"CloneObj", "GObj", "n", "library_host"},
    {"DocObj", "GObj", "n", "scene"},
    {"KaldoObj", "GObj", "m", "objects_host"},
    {"PickObj", "GObj", "n", "objects_host"},
    {"Stair", "GObj", "n", "objects"},
    {"UcsObj", "GObj", "n", "tools_host"},
    {"ClipboardGateKey", "GateKey", "m", "cell"},
    {"DragDropGateKey", "GateKey", "m", "cell"},
    {"HddGateKey", "GateKey", "m", "cell"},
    {"ArcObjOpt", "HCell", "m", "options"},
    {"ArcToolSize", "HCell", "m", "tools"},
    {"ArcsecObjOpt", "HCell", "m", "options"},
    {"ArrayCloneOpt", "HCell", "m", "objects"},
    {"AutoParentOpt", "HCell", "m", "options"},
    {"BShapeLibrary", "HCell", "m", "library"},
    {"BTool", "HCell", "HCell", "tools"},
    {"BoolObjOpt", "HCell", "m", "objects"},
    {"BoxObjOpt", "HCell", "m", "options"},
    {"Choice", "HCell", "HCell", "scene"},
    {"CircObjOpt", "HCell", "m", "options"},
    {"CircToolSize", "HCell", "m", "options"},
    {"CloneCollOpt", "HCell", "m", "objects"},
    {"CloneRailOpt", "HCell", "m", "objects"},
    {"CloneRandOpt", "HCell", "m", "objects"},
    {"CloneSrcOpt", "HCell", "m", "objects"},
    {"CsArea", "HCell", "m", "tools"},
    {"CsCloned", "HCell", "m", "tools"},
    {"CutUtilOpt", "HCell", "m", "options"},
    {"CylObjOpt", "HCell", "m", "options"},
    {"DocObjData", "HCell", "m", "options"},
    {"ExtrudeOpt", "HCell", "m", "options"},
    {"FenceObjOpt", "HCell", "m", "objects"},
    {"FloorObjOpt", "HCell", "m", "options"},
    {"GCell", "HCell", "m", "cell"},
    {"GlobalOpt", "HCell", "m", "options"},
    {"HCell_AddChild_Act", "HCell", "m", "cell"},
    {"HCell_Replace_Act", "HCell", "m", "cell"},
    {"HPick", "HCell", "HCell", "tools"},
    {"InfoOpt", "HCell", "m", "options"},
    {"Lib", "HCell", "m", "library"},
    {"LibItem", "HCell", "HCell", "library"},
    {"LibOpt", "HCell", "m", "objects"},
    {"LibView", "HCell", "n", "library"},
    {"LineCloneOpt", "HCell", "m", "options"},
    {"LineObjOpt", "HCell", "m", "options"},
    {"ObjPanel", "HCell", "m", "panel"},
    {"ObjPanelCase", "HCell", "m", "panel"},
    {"ObjPanelControl", "HCell", "n", "panel"},
    {"ObjPanelSwitch", "HCell", "m", "panel"},
    {"ParameterMap", "HCell", "m", "cell"},      // its own factory: a clone keeps its class and items
    {"ParameterMapItem", "HCell", "m", "cell"},  // its own factory: a clone keeps its class and items
    {"PipeObjOpt", "HCell", "m", "objects"},
    {"PointCloneOpt", "HCell", "m", "options"},
    {"PolObjOpt", "HCell", "m", "options"},
    {"PrimOpt", "HCell", "m", "options"},
    {"ProfileObjOpt", "HCell", "m", "options"},
    {"QuadUVOpt", "HCell", "m", "options"},
    {"RadialCloneOpt", "HCell", "m", "objects"},
    {"RandUVOpt", "HCell", "m", "edit"},
    {"RectCorn", "HCell", "m", "tools"},
    {"RectObjOpt", "HCell", "m", "options"},
    {"RectToolSize", "HCell", "m", "tools"},
    {"RectUVOpt", "HCell", "m", "options"},
    {"RoofOpt", "HCell", "m", "options"},
    {"RoundObjOpt", "HCell", "m", "tools"},
    {"ShinglesPresetCell", "HCell", "m", "library"},
    {"SnapOpt", "HCell", "m", "options"},
    {"SphObjOpt", "HCell", "m", "options"},
    {"StairsOpt", "HCell", "m", "options"},
    {"StdHCell", "HCell", "m", "cell"},
    {"StepsOpt", "HCell", "m", "objects"},
    {"SurfaceCloneOpt", "HCell", "m", "objects"},
    {"UVOpt", "HCell", "m", "objects"},
    {"UVUtilOpt", "HCell", "m", "options"},
    {"Ucs", "HCell", "m", "scene"},
    {"UiBox", "HCell", "m", "gx"},
    {"UnitsData", "HCell", "m", "foundation_cells"},
    {"ValType", "HCell", "m", "scene"},
    {"Vec3DIoCell", "HCell", "m", "cell"},
    {"VirtualGate", "HCell", "n", "cell"},
    {"WallObjOpt", "HCell", "m", "options"},
    {"WinDoorObjOpt", "HCell", "m", "objects"},
    {"Zone", "HCell", "HCell", "tools"},
    {"ChainHPick", "HPick", "HCell", "tools"},
    {"PosHPick", "HPick", "HCell", "tools"},
    {"BShapeLibrary_ShapeLoaded", "IdxCell", "m", "cell"},
    {"IntParamCell", "IntCell", "m", "cell"},
    {"LibDir", "LibItem", "HCell", "library"},
    {"LibFile", "LibItem", "HCell", "library"},
    {"AddLibView", "LibView", "m", "library"},
    {"LibTypeView", "LibView", "m", "library"},
    {"WinDoorView", "LibView", "m", "library"},
    {"LwControl", "ObjPanelControl", "n", "lightwave"},
    {"PanBoolControl", "ObjPanelControl", "n", "panel"},
    {"PanBtnControl", "ObjPanelControl", "n", "panel"},
    {"PanComboControl", "ObjPanelControl", "n", "panel"},
    {"PanDblControl", "ObjPanelControl", "n", "panel"},
    {"PanDblVec3Control", "ObjPanelControl", "n", "panel"},
    {"PanDblVec4Control", "ObjPanelControl", "n", "panel"},
    {"PanEnumControl", "ObjPanelControl", "n", "panel"},
    {"PanGroupControl", "ObjPanelControl", "n", "panel"},
    {"PanGxControl", "ObjPanelControl", "n", "library_panel"},
    {"PanHGroupControl", "ObjPanelControl", "n", "panel"},
    {"PanHiddenDataControl", "ObjPanelControl", "n", "panel"},
    {"PanIntControl", "ObjPanelControl", "n", "panel"},
    {"PanIntVec2Control", "ObjPanelControl", "n", "panel"},
    {"PanLibViewControl", "ObjPanelControl", "n", "panel"},
    {"PanSeparatorControl", "ObjPanelControl", "n", "panel"},
    {"PanStaticTextControl", "ObjPanelControl", "n", "panel"},
    {"PanStringControl", "ObjPanelControl", "n", "panel"},
    {"ConfigPathArg", "PathArg", "n", "cell"},
    {"ScenePathArg", "PathArg", "n", "cell"},
    {"AutoRoofObj", "PickObj", "m", "objects_host"},
    {"ExtendRoofObj", "PickObj", "m", "objects_host"},
    {"FloorObj", "PickObj", "m", "objects_host"},
    {"ShinglesObj", "PickObj", "m", "library_host"},
    {"ProfileHPick", "PosHPick", "HCell", "tools"},
    {"LwScene", "Scene", "GCell", "lightwave"},
    {"CleanupCmd", "ScnCmd", "m", "scene"},
    {"CollapseCmd", "ScnCmd", "m", "scene"},
    {"ConvertCmd", "ScnCmd", "m", "scene"},
    {"SegValZone", "SegZone", "HCell", "tools"},
    {"BMaterial", "StringCell", "n", "curves"},
    {"UiBox_Title", "StringCell", "m", "cell"},
    {"LegacyTag", "Tag", "n", "cell"},
    {"QuadUVUtil", "UVUtil", "m", "edit"},
    {"RandUVUtil", "UVUtil", "m", "edit"},
    {"RectUVUtil", "UVUtil", "m", "edit"},
    {"ArcStairObj", "UcsObj", "m", "objects_host"},
    {"BoolObj", "UcsObj", "n", "objects_host"},
    {"ElementObj", "UcsObj", "m", "library_host"},
    {"FenceObj", "UcsObj", "m", "library_host"},
    {"LineStairObj", "UcsObj", "m", "objects_host"},
    {"RectStairObj", "UcsObj", "m", "objects_host"},
    {"SpiralStairObj", "UcsObj", "m", "objects_host"},
    {"WinDoorObj", "UcsObj", "m", "library_host"},
    {"UiButton", "UiBox", "m", "gx"},
    {"UiCombo", "UiBox", "m", "gx"},
    {"UiEdit", "UiBox", "m", "gx"},
    {"UiEnum", "UiBox", "m", "gx"},
    {"UiGrid", "UiBox", "m", "gx"},
    {"UiImage", "UiBox", "m", "gx"},
    {"UiMasterCell", "UiBox", "m", "gx"},
    {"UiPanel", "UiBox", "m", "gx"},
    {"UiRoot", "UiBox", "m", "gx"},
    {"UiSKey", "UiBox", "m", "gx"},
    {"UiScroll", "UiBox", "m", "gx"},
    {"UiScrollView", "UiBox", "m", "gx"},
    {"UiSlaveCell", "UiBox", "m", "gx"},
    {"UiSplitter", "UiBox", "m", "gx"},
    {"UiText", "UiBox", "m", "gx"},
    {"UiViewport", "UiBox", "m", "gx"},
    {"AddToLibUtil", "Util", "m", "library"},
    {"CutUtil", "Util", "n", "edit"},
    {"EdgToStairUtil", "Util", "m", "objects"},
    {"ExplodeUtil", "Util", "m", "edit"},
    {"HCellVerTestUtil", "Util", "m", "tools"},
    {"JoinUtil", "Util", "m", "edit"},
    {"KaldoOptUtil", "Util", "m", "tools"},
    {"MirrorUtil", "Util", "m", "edit"},
    {"MoveUtil", "Util", "m", "edit"},
    {"RotateUtil", "Util", "m", "edit"},
    {"ScaleUtil", "Util", "m", "edit"},
    {"UVUtil", "Util", "n", "edit"},
    {"NetPnt", "Vec3DIoCell", "m", "tools"},
    {"ClipboardGate", "VirtualGate", "m", "cell"},
    {"DragDropGate", "VirtualGate", "m", "cell"},
    {"HddGate", "VirtualGate", "m", "cell"},
    {"EdgZone", "Zone", "HCell", "tools"},
    {"PatchZone", "Zone", "HCell", "tools"},
    {"ProfileZone", "Zone", "HCell", "tools"},
    {"RoundZone", "Zone", "HCell", "tools"},
    {"SegZone", "Zone", "HCell", "tools"},
    {"SurfZone", "Zone", "HCell", "tools"},
};

// Goes through the cell layer's own conversion from full name to short key, so the table can hold
// readable names while the checks compare the numbers that descriptors and objects report. A
// misspelled row name is not caught here: it gives a key that most likely finds no descriptor, and
// the row is then passed over.
inline unsigned long long KeyOfName(const char* name) { return Cell::FullKeyToShortKey(DynamicString<char>(name)); }

// Checks every listed class the executable has registered; gives how many were found.
// The Cinema 4D plug-in's table is the LightWave one without its adapter's classes, plus these.
inline const RegisteredClassRow kC4dOnlyClasses[] = {
    {"C4dControl", "ObjPanelControl", "n", "c4d"},
    {"C4dBoolControl", "PanBoolControl", "m", "c4d"},
    {"C4dBtnControl", "PanBtnControl", "m", "c4d"},
    {"C4dComboControl", "PanComboControl", "m", "c4d"},
    {"C4dDblControl", "PanDblControl", "m", "c4d"},
    {"C4dDblVec3Control", "PanDblVec3Control", "m", "c4d"},
    {"C4dDblVec4Control", "PanDblVec4Control", "m", "c4d"},
    {"C4dEnumControl", "PanEnumControl", "m", "c4d"},
    {"C4dGroupControl", "PanGroupControl", "m", "c4d"},
    {"C4dGxControl", "PanGxControl", "m", "c4d"},
    {"C4dHGroupControl", "PanHGroupControl", "m", "c4d"},
    {"C4dHiddenDataControl", "PanHiddenDataControl", "m", "c4d"},
    {"C4dIntControl", "PanIntControl", "m", "c4d"},
    {"C4dIntVec2Control", "PanIntVec2Control", "m", "c4d"},
    {"C4dLibViewControl", "PanLibViewControl", "m", "c4d"},
    {"C4dSeparatorControl", "PanSeparatorControl", "m", "c4d"},
    {"C4dStaticTextControl", "PanStaticTextControl", "m", "c4d"},
    {"C4dStringControl", "PanStringControl", "m", "c4d"},
    {"G_C4dChoiceTool", "HCell", "HCell", "c4d"},
    {"G_C4dChoiceTool_Edit", "Cell", "m", "c4d"},
    {"ResetOptCmd", "Cmd", "m", "options_commands"},
    {"WebForumCmd", "Cmd", "m", "options_commands"},
    {"WebSupportCmd", "Cmd", "m", "options_commands"},
};

// Selects which rows count as expected. The check functions default to LightWave, so an executable
// that links the Cinema 4D modules has to pass Cinema4D, or the classes of module c4d are reported
// as unknown to the table.
enum class e_PluginTable { LightWave, Cinema4D };

// The rows of a plug-in's table.
inline std::vector<RegisteredClassRow> PluginClassRows(e_PluginTable table)
{
    // Each call builds a new vector. Copying a row copies four pointers to string literals, which
    // live as long as the program, so rows taken from the result stay valid after the vector is
    // gone.
    std::vector<RegisteredClassRow> rows;
    // LightWave takes all the rows. For Cinema4D the rows of module "lightwave" are dropped, which
    // are LwControl and LwScene; no remaining row names either of them as its base, so the rest of
    // the table still holds together.
    for (const RegisteredClassRow& row : kLightWaveClasses)
        if (table == e_PluginTable::LightWave || std::strcmp(row.module, "lightwave") != 0) rows.push_back(row);
    // The added rows build on the shared ones: C4dBoolControl has base PanBoolControl, whose row
    // comes from the first table. Three of them belong to options_commands and not to c4d, so that
    // module too has expected classes only in the Cinema4D selection.
    if (table == e_PluginTable::Cinema4D)
        for (const RegisteredClassRow& row : kC4dOnlyClasses) rows.push_back(row);
    return rows;
}

// Walks the rows and tests those whose class is registered in this executable. For LwScene, with
// base Scene and made GCell, the descriptor must report the key of Scene as its base key, and the
// object from its factory must report the key of GCell. A registered class that has no row is not
// noticed here, since the walk starts from the table; CheckLinkedModulesAgainstTable covers that
// direction for the linked modules. The class table must be filled before the call, otherwise
// there is nothing to find and the result is 0 without a failed expectation.
inline int CheckRegisteredClassesAgainstTable(e_PluginTable table = e_PluginTable::LightWave)
{
    int found = 0;
    for (const RegisteredClassRow& row : PluginClassRows(table)) {
        // Looks in the process-wide class table as it is at this moment, so a test that has
        // emptied it, for example under a ClassTableGuard, gets no descriptors here.
        const s_CellDescriptor* d = Cell::FindDescriptor(KeyOfName(row.name));
        // An absent class is no failure, because a test executable links only some of the modules.
        // The consequence is that a class whose registration got lost is skipped silently as well;
        // a caller that expects a certain number has to compare the returned count.
        if (d == nullptr) continue;
        ++found;
        // The conditional keeps an empty base out of KeyOfName: the row of Cell expects exactly 0,
        // and a row such as IntParamCell expects the key of IntCell. The row name is added to the
        // message because the keys alone are bare numbers.
        EXPECT_EQ(d->BaseShortKeyStat(), *row.base ? KeyOfName(row.base) : 0ull) << row.name;
        // A descriptor may have no factory at all, so the pointer is tested before the call. The
        // holder keeps the made object for the checks below and is gone at the end of this pass,
        // before the next class is made.
        SObject<Cell> made(d->Create ? d->Create() : nullptr);
        if (std::strcmp(row.made, "n") == 0) {
            // Two cases pass as "makes nothing": a descriptor without a factory, and a factory
            // that is there but returns null, as the row of WndGx describes. The check does not
            // tell them apart.
            EXPECT_EQ(made.Obj(), nullptr) << row.name;
        } else {
            // Settles which class the object must report. "m" means the row's own name, so ArcTool
            // must make an ArcTool; other text is itself the class name, so ChainHPick, with made
            // HCell, must give an object that reports HCell.
            const char* cls = std::strcmp(row.made, "m") == 0 ? row.name : row.made;
            // A non-fatal expectation: a factory that wrongly gives null is reported, and the walk
            // goes on with the remaining rows.
            EXPECT_NE(made.Obj(), nullptr) << row.name;
            // Needed because the expectation above does not stop the function; without this test a
            // null object would be dereferenced on the next line and end the whole run.
            if (made.Obj() != nullptr) {
                // Asks the object itself, not the descriptor, so a factory that is wired to
                // another class shows up even when the descriptor's base key is right.
                EXPECT_EQ(made->ShortKey(), KeyOfName(cls)) << row.name;
            }
        }
    }
    // Counts the rows that had a descriptor, including those whose expectations failed, so the
    // number tells how much was covered and not how much was correct.
    return found;
}

// Test support modules list test-only classes, which the plug-in does not have.
inline bool IsTestSupport(const char* module) { return std::strncmp(module, "testing_", 8) == 0; }

// Compares the class list of every module the executable links with the rows that module owns:
// the same names, none missing and none more. Gives the number of modules compared (test support
// modules left out).
inline int CheckLinkedModulesAgainstTable(e_PluginTable table = e_PluginTable::LightWave)
{
    // Set by LinkedCellModules through its parameter; the 0 here is only a start value. This
    // function works on the lists that modules offer for registration and never looks into the
    // class table, so its result is the same whether the table is full or empty.
    int count = 0;
    int compared = 0;
    const LinkedCellModule* modules = LinkedCellModules(count);
    for (int m = 0; m < count; ++m) {
        // The name test compares the first 8 characters, the length of "testing_", so the
        // underscore counts: a module named "testing" would still be compared. Skipped modules are
        // left out of the returned number as well.
        if (IsTestSupport(modules[m].name)) continue;
        ++compared;
        // A new list for each module. With one shared list, the second module would appear to list
        // the classes of the first one too, and each of those would be reported as not belonging
        // to it.
        CellClassList list;
        modules[m].add(list);
        // Sets drop repeated names, so a class that a module lists twice passes this comparison,
        // while LinkedClassCount counts it twice. They also give the failure messages in sorted
        // order.
        std::set<std::string> listed, owned;
        for (int i = 0; i < list.Count(); ++i) listed.insert(list[i].name);
        // Collects the rows of this module by exact name. A module that no row mentions gets an
        // empty set, so everything it lists is reported. PFileContCell has an empty module name
        // and so is expected of none of the named modules. The temporary vector lives until the
        // loop ends.
        for (const RegisteredClassRow& row : PluginClassRows(table))
            if (std::strcmp(row.module, modules[m].name) == 0) owned.insert(row.name);
        // First direction: names in the list but not in the rows. With the LightWave selection and
        // module c4d linked, owned is empty, and each class that the module lists fails here with
        // its name.
        for (const std::string& n : listed)
            EXPECT_TRUE(owned.count(n)) << modules[m].name << " lists " << n << ", which the table does not give it";
        // Second direction: names in the rows but not in the list. This catches a class dropped
        // from its module's list, which the check against the class table would pass over as
        // absent. If a class moves from module edit to tools without a change to its row, edit
        // fails here and tools fails in the loop above.
        for (const std::string& n : owned) EXPECT_TRUE(listed.count(n)) << modules[m].name << " does not list " << n;
    }
    // Modules with mismatches are counted too. A result of 0 means that nothing was compared,
    // which by itself fails no expectation, so a caller has to test the number to be sure that
    // modules were linked.
    return compared;
}

// The number of classes the linked modules list.
inline int LinkedClassCount()
{
    // Adds up what the modules offer and does not consult the rows or the class table, so it needs
    // no plug-in selection and can be called before registration.
    int count = 0, total = 0;
    const LinkedCellModule* modules = LinkedCellModules(count);
    for (int m = 0; m < count; ++m) {
        // The same filter as in CheckLinkedModulesAgainstTable, so both functions speak of the
        // same modules.
        if (IsTestSupport(modules[m].name)) continue;
        CellClassList list;
        modules[m].add(list);
        // Adds list entries and not distinct names: modules with 3 and 5 entries give 8, even if
        // one class stands in both lists.
        total += list.Count();
    }
    return total;
}
