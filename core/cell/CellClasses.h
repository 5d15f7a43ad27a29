// The cell module's classes, each named once. X(Class) registers the class with its factory,
// N(Class) with a factory that makes nothing (classes made from other input, such as arguments
// from command-line words). The groups feed AddCellModuleClasses and the tests of each group.
#pragma once

#include "core/cell/args/Arg.h"
#include "core/cell/args/ParameterMap.h"
#include "core/cell/gates/ClipboardGate.h"
#include "core/cell/gates/DragDropGate.h"
#include "core/cell/gates/HddGate.h"
#include "core/cell/model/StdHCell.h"
#include "core/cell/model/TagPath.h"
#include "core/cell/requests/ActionCell.h"
#include "core/cell/requests/Cmd.h"
#include "core/cell/requests/MessageCell.h"
#include "core/cell/requests/ScriptCell.h"
#include "core/cell/values/ContCell.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/FlagsCell.h"
#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"

#define KALDO_CELL_MODEL_CLASSES(X, N) \
    X(Cell)                            \
    X(HCell)                           \
    X(BTag)                            \
    X(Tag)                             \
    X(ExTag)                           \
    X(LegacyTag)                       \
    X(HCell_AddChild_Act)              \
    X(HCell_Replace_Act)               \
    X(TagPathCell)                     \
    X(StdHCell)                        \
    X(StdCell)

#define KALDO_CELL_VALUE_CLASSES(X, N) \
    X(IntCell)                         \
    X(EnumICell)                       \
    X(U64Cell)                         \
    X(FloatCell)                       \
    X(DblCell)                         \
    X(AngleCell)                       \
    X(DistCell)                        \
    X(BoolCell)                        \
    X(StringCell)                      \
    X(UiBox_Title)                     \
    X(PathCell)                        \
    X(Vec2ICell)                       \
    X(Vec2FCell)                       \
    X(Vec2DCell)                       \
    X(Vec3DCell)                       \
    X(Vec4DCell)                       \
    X(RayDCell)                        \
    X(CSysDCell)                       \
    X(IdxCell)                         \
    X(DADCell)                         \
    X(DAV3DCell)                       \
    X(Vec3DIoCell)                     \
    X(UiBox_Visibility)

// Enumeration, flag, parameter and container cells.
#define KALDO_CELL_CHOICE_AND_LIST_CLASSES(X, N) \
    X(ec_AddLibType)                             \
    X(ec_Attach)                                 \
    X(ec_BoxPrim)                                \
    X(ec_CloneAlign)                             \
    X(ec_CloneColl)                              \
    X(ec_CloneLibType)                           \
    X(ec_ClonePriority)                          \
    X(ec_CloneSpacing)                           \
    X(ec_CloneSurCount)                          \
    X(ec_CollType)                               \
    X(ec_CylPrim)                                \
    X(ec_DrillMode)                              \
    X(ec_FloorMode)                              \
    X(ec_NetMode)                                \
    X(ec_OffIdNormTan)                           \
    X(ec_OffIdPos)                               \
    X(ec_OffPntDerAcc)                           \
    X(ec_PipeOffset)                             \
    X(ec_PipePrim)                               \
    X(ec_PipeShape)                              \
    X(ec_PolInst)                                \
    X(ec_PolysType)                              \
    X(ec_RadAngMode)                             \
    X(ec_RandUvMode)                             \
    X(ec_RoofTipEdge)                            \
    X(ec_RoofType)                               \
    X(ec_RoundMode)                              \
    X(ec_SceneLib)                               \
    X(ec_SetSuggest)                             \
    X(ec_Slope)                                  \
    X(ec_StartupToolbar)                         \
    X(ec_Suggest)                                \
    X(ec_SurfGroup)                              \
    X(ec_TAngleMode)                             \
    X(ec_TCirMode)                               \
    X(ec_Top)                                    \
    X(ec_TRectMode)                              \
    X(ec_UtilMode)                               \
    X(ec_ValAdjust)                              \
    X(ec_ValRange)                               \
    X(ec_ValType)                                \
    X(ec_WinDoorType)                            \
    X(ec_UiComboState)                           \
    X(ec_UiSymbol)                               \
    X(FlagsCell)                                 \
    X(fc_DrawZoneFlag)                           \
    X(fc_UiButtMode)                             \
    X(fc_UiEditStyle)                            \
    X(IntParamCell)                              \
    X(FltParamCell)                              \
    X(DblParamCell)                              \
    X(ContCell)                                  \
    X(StringContCell)                            \
    X(StringCellContCell)                        \
    X(ContVec3DCell)                             \
    X(ContVec2DCell)                             \
    X(ContVec2FCell)                             \
    X(ContVec4DCell)                             \
    X(PolysCell)                                 \
    X(UVMapsCell)

#define KALDO_CELL_GATE_CLASSES(X, N) \
    X(GateKey)                        \
    X(HddGateKey)                     \
    X(VirtualGate)                    \
    X(VirtualGate_Get_GateMode_Msg)   \
    X(GCell)                          \
    X(HddGate)                        \
    X(ClipboardGateKey)               \
    X(ClipboardGate)                  \
    X(DragDropGateKey)                \
    X(DragDropGate)

// The widget and tool messages: plain cells that carry nothing.
#define KALDO_CELL_MESSAGE_CLASSES(X, N)    \
    X(UiBox_SplitTo2_Msg)                   \
    X(UiBox_SplitTo3_Msg)                   \
    X(UiBox_DeleteAllChildren_Msg)          \
    X(UiBox_Delete_Msg)                     \
    X(UiBox_Set_ChildLayout_Horizontal_Msg) \
    X(UiBox_Set_ChildLayout_Vertical_Msg)   \
    X(UiBox_Generate_CellsList_Msg)         \
    X(UiScrollView_ScrollUp_Msg)            \
    X(UiScrollView_ScrollDown_Msg)          \
    X(WndGx_CreateNew_Msg)                  \
    X(NetTool_Close)                        \
    X(NetTool_DeleteLast)                   \
    X(PipeObj_Close)                        \
    X(PipeObj_DeleteLast)                   \
    X(LineStairObj_Close)                   \
    X(LineStairObj_DeleteLast)              \
    X(ShinglesObj_NewPreset)                \
    X(ShinglesObj_SavePreset)               \
    X(ShinglesObj_DeletePreset)             \
    X(ShinglesObj_NewLib)                   \
    X(ShinglesObj_DeleteLib)                \
    X(ShinglesObj_AddConnector)             \
    X(ShinglesObj_DeleteConnector)          \
    X(AddToLibUtil_AddDir)                  \
    X(AddToLibUtil_DelDir)                  \
    X(AddToLibUtil_DelShape)                \
    X(AddToLibUtil_SaveShape)               \
    X(UVUtil_NewUvMap)                      \
    X(UVUtil_RescanMaterials)               \
    X(Choice_SetSuggest)                    \
    X(PanGxControl_RefreshMesh)             \
    X(Opt_SetDefaultOpt)                    \
    X(Opt_SetLibPath)                       \
    X(Opt_OpenToolbar)                      \
    X(Opt_OpenLibPan)

#define KALDO_CELL_REQUEST_CLASSES(X, N) \
    X(ScriptCell)                        \
    KALDO_CELL_MESSAGE_CLASSES(X, N)     \
    X(UiEnum_Button_State_Act)           \
    X(UiEnum_Button_Visibility_Act)      \
    X(UiScrollView_Button_Vis_Act)       \
    X(WinDoorObj_Rot90)                  \
    X(UiBox_Process_TimeDelta_Act)       \
    X(BShapeLibrary_ShapeLoaded)         \
    X(Cmd)                               \
    X(ScnCmd)

#define KALDO_CELL_ARG_CLASSES(X, N) \
    N(Arg)                           \
    N(AdminServiceArg)               \
    N(CellListArg)                   \
    N(DebugArg)                      \
    N(DropArg)                       \
    N(KaldoVerArg)                   \
    N(PlatfArg)                      \
    N(WindowPosArg)                  \
    N(PathArg)                       \
    N(ConfigPathArg)                 \
    N(ScenePathArg)                  \
    X(ec_ParamMapItemType)           \
    X(ParameterMapItem)              \
    X(ParameterMapItemContCell)      \
    X(ParameterMap)

#define KALDO_CELL_CLASSES(X, N)             \
    KALDO_CELL_MODEL_CLASSES(X, N)           \
    KALDO_CELL_VALUE_CLASSES(X, N)           \
    KALDO_CELL_CHOICE_AND_LIST_CLASSES(X, N) \
    KALDO_CELL_GATE_CLASSES(X, N)            \
    KALDO_CELL_REQUEST_CLASSES(X, N)         \
    KALDO_CELL_ARG_CLASSES(X, N)
