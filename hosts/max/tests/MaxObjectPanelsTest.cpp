// The 21 object templates against their row tables, in English and under a language file that
// translates every text; their parameter ids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/cell/requests/MessageCell.h"
#include "core/edit/CircTool.h"
#include "core/gx/panel/PanGroupControl.h"
#include "core/library/host/ElementObj.h"
#include "core/library/host/FenceObj.h"
#include "core/library/host/ShinglesObj.h"
#include "core/library/host/WinDoorObj.h"
#include "core/objects/host/ArcStairObj.h"
#include "core/objects/host/ArcsecObj.h"
#include "core/objects/host/AutoRoofObj.h"
#include "core/objects/host/BoxObj.h"
#include "core/objects/host/CylObj.h"
#include "core/objects/host/ExtendRoofObj.h"
#include "core/objects/host/FloorObj.h"
#include "core/objects/host/KaldoObj.h"
#include "core/objects/host/LineRoofObj.h"
#include "core/objects/host/LineStairObj.h"
#include "core/objects/host/NGonRoofObj.h"
#include "core/objects/host/PipeObj.h"
#include "core/objects/host/RectRoofObj.h"
#include "core/objects/host/RectStairObj.h"
#include "core/objects/host/SphObj.h"
#include "core/objects/host/SpiralStairObj.h"
#include "core/objects/host/WallObj.h"
#include "core/options/Opt.h"
#include "core/scene/Ucs.h"
#include "core/tools/NetTool.h"
#include "core/tools/RectTool.h"
#include "hosts/max/MaxLanguage.h"
#include "hosts/max/MaxNumPanel.h"
#include "hosts/max/MaxTemplatePanels.h"
#include "hosts/max/MaxValueControls.h"
#include "hosts/max/tests/MaxFixture.h"
#include "hosts/max/tests/MaxPanelDump.h"
#include "hosts/max/tests/MaxPanelTables.h"
#include "hosts/max/tests/MaxRowValues.h"

namespace {

using max_panel_dump::RowOf;

// The 21 class names whose template panels are checked. Translate() hands them to the language
// step, and RowsTakeTheTableIds turns each into a lookup key, so a name has to match its class
// exactly: one changed letter gives another key. A class added here also needs a table in Tables()
// and a maker in BlockValuesComeBackUnderTheSameIds, because those lists are kept by hand and
// nothing ties them to this one.
const char* const kObjects[] = {
    "ElementObj",  "FenceObj",    "FloorObj",    "WallObj",     "WinDoorObj",   "KaldoObj",      "ArcsecObj",
    "BoxObj",      "CylObj",      "PipeObj",     "SphObj",      "AutoRoofObj",  "ExtendRoofObj", "LineRoofObj",
    "NGonRoofObj", "RectRoofObj", "ShinglesObj", "ArcStairObj", "LineStairObj", "RectStairObj",  "SpiralStairObj"};
using namespace max_panel_tables;

// The expected dump lines per object. An entry holds the owner, the text its first row starts
// with, and the rows in panel order, so moving a row matters as much as changing it. FenceObj has
// two entries: one runs from "Fence" to the "Line" header, the other starts at the hidden
// NetTool->Points row further on. Several entries stop at the header of a following group, such as
// "Line" or "UV Maps", without listing what that group holds.
const std::vector<Table>& Tables()

{
    // A row's text carries class, label, value path, limits and cond. Leading spaces give the
    // nesting: one inside a MaxHGroupControl or for a switch's case, two for a row inside a case.
    // Rows with cond=1 are those whose enabling depends on something. In these tables a view path
    // ends in "?" exactly where its MaxLibViewControl has cond=1. The limits of slopes and angles
    // are in radians: 1.57079633 is pi/2 and 6.28318531 is 2 pi.
    static const std::vector<Table> tables = {
        {"WallObj",
         "MaxGroupControl \"Wall\"",
         {
             {R"(MaxGroupControl "Wall"  cond=0)"},
             {R"(MaxBoolControl "Side Surfaces" WallObj->CustSurf cond=0)", kEnglish},
             {R"(MaxEnumControl "Side" NetTool->Side items=[Left,Right,Center] cond=0)", kEnglish},
             {R"(MaxDblControl "Width" NetTool->Width unit=1 min=0 max=max cond=0)", kEnglish},
             {R"(MaxEnumControl "" CsTool->DepthType items=[2D,3D] cond=0)"},
             {R"(MaxDblControl "Height" WallObj->Height unit=1 min=-max max=max cond=1)", kEnglish},
             {R"(MaxGroupControl "Line"  cond=0)"},
         }},
        {"WinDoorObj",
         "MaxGroupControl \"Wall\"",
         {
             {R"(MaxGroupControl "Wall"  cond=0)"},
             {R"(MaxEnumControl "Drill Mode" WinDoorObj->Data->DrillMode items=[Off,Auto,User] cond=0)"},
             {R"(MaxDblControl "Drill Depth" WinDoorObj->Data->DrillDepth unit=1 min=0 max=max cond=1)"},
             {R"(MaxHGroupControl ""  cond=0)"},
             {R"( MaxBtnControl "Change Parent" Choice cond=0)"},
             {R"( MaxComboControl "Auto Parent" AutoParentOpt->Mode items=[manual,selected,picked] cond=0)"},
             {R"(MaxSeparatorControl ""  cond=0)"},
             {R"(MaxHGroupControl ""  cond=0)"},
             {R"( MaxBoolControl "Left Corner" RectTool->Corn->Left cond=1)"},
             {R"( MaxBoolControl "Right Corner" RectTool->Corn->Right cond=1)"},
             {R"(MaxGroupControl "Layer 0"  cond=0)"},
             {R"(MaxGxControl "View0"  cond=0 view=WinDoorObj->Data->View0)", kEnglish},
             {R"(MaxLibViewControl "View0" WinDoorObj->Data->View0 cond=0)", kEnglish},
             {R"(MaxEnumControl "Library" WinDoorObj->Data->View0->OptI items=[Window,Door] cond=0)"},
             {R"(MaxDblControl "Offset" WinDoorObj->Data->Offset0 unit=1 min=-max max=max cond=1)"},
             {R"(MaxBtnControl "Rotate Shape 90" WinDoorObj cond=0)"},
             {R"(MaxGroupControl "Layer 1" WinDoorObj->Data->Enabled1 cond=0)"},
             {R"(MaxBoolControl "Enabled" WinDoorObj->Data->Enabled1 cond=0)"},
             {R"(MaxGxControl "View1"  cond=0 view=WinDoorObj->Data->View1?)", kEnglish},
             {R"(MaxLibViewControl "View1" WinDoorObj->Data->View1 cond=1)", kEnglish},
             {R"(MaxEnumControl "Library" WinDoorObj->Data->View1->OptI items=[Window,Door] cond=1)"},
             {R"(MaxDblControl "Offset" WinDoorObj->Data->Offset1 unit=1 min=-max max=max cond=1)"},
             {R"(MaxBtnControl "Rotate Shape 90" WinDoorObj cond=1)"},
             {R"(MaxGroupControl "Layer 2" WinDoorObj->Data->Enabled2 cond=0)"},
             {R"(MaxBoolControl "Enabled" WinDoorObj->Data->Enabled2 cond=0)"},
             {R"(MaxGxControl "View2"  cond=0 view=WinDoorObj->Data->View2?)", kEnglish},
             {R"(MaxLibViewControl "View2" WinDoorObj->Data->View2 cond=1)", kEnglish},
             {R"(MaxEnumControl "Library" WinDoorObj->Data->View2->OptI items=[Window,Door] cond=1)"},
             {R"(MaxDblControl "Offset" WinDoorObj->Data->Offset2 unit=1 min=-max max=max cond=1)"},
             {R"(MaxBtnControl "Rotate Shape 90" WinDoorObj cond=1)"},
             {R"(MaxGroupControl "UV Maps" GObj cond=0)"},
         }},
        {"FenceObj",
         "MaxGroupControl \"Fence\"",
         {
             {R"(MaxGroupControl "Fence"  cond=0)"},
             {R"(MaxBoolControl "Enabled" FenceObj->Data->EnabledFen cond=0)"},
             {R"(MaxDblControl "Height" FenceObj->Data->HeightFen unit=1 min=0 max=max cond=1)"},
             {R"(MaxGxControl "FenView"  cond=0 view=FenceObj->Data->FenView?)", kEnglish},
             {R"(MaxLibViewControl "FenView" FenceObj->Data->FenView cond=1)", kEnglish},
             {R"(MaxGroupControl "Column"  cond=0)"},
             {R"(MaxBoolControl "Enabled" FenceObj->Data->EnabledCol cond=0)"},
             {R"(MaxDblControl "Height" FenceObj->Data->HeightCol unit=1 min=0 max=max cond=1)"},
             {R"(MaxGxControl "ColView"  cond=0 view=FenceObj->Data->ColView?)", kEnglish},
             {R"(MaxLibViewControl "ColView" FenceObj->Data->ColView cond=1)", kEnglish},
             {R"(MaxGroupControl "Line"  cond=0)"},
         }},
        {"FenceObj",
         "MaxHiddenDataControl \"\" NetTool->Points",
         {
             {R"(MaxHiddenDataControl "" NetTool->Points cond=0)"},
             {R"(MaxSeparatorControl ""  cond=0)"},
             {R"(MaxBoolControl "Last Segment" FenceObj->LastSeg cond=0)"},
             {R"(MaxBoolControl "Project to terrain" FenceObj->Terrain cond=0)"},
         }},
        {"FloorObj",
         "MaxGroupControl",
         {
             {R"(MaxGroupControl "Auto Parent"  cond=0)"},
             {R"(MaxHGroupControl ""  cond=0)"},
             {R"( MaxBtnControl "Change Parent" Choice cond=0)"},
             {R"( MaxComboControl "Auto Parent" AutoParentOpt->Mode items=[manual,selected,picked] cond=0)"},
             {R"(MaxGroupControl "Floor"  cond=0)"},
             {R"(MaxEnumControl "" FloorObj->Floor->Mode items=[Floor,Ceiling] cond=0)"},
             {R"(MaxBoolControl "Reduce" FloorObj->Floor->Reduce cond=0)"},
             {R"(MaxIntControl "Count" FloorObj->Floor->Count min=1 max=2147483647 cond=0)"},
             {R"(MaxDblControl "Offset" FloorObj->Floor->Offset unit=1 min=0 max=max cond=0)"},
             {R"(MaxEnumControl "" FloorObj->Floor->Mode2D3D items=[2D,3D] cond=0)"},
             {R"(MaxDblControl "Thickness" FloorObj->Floor->Thickness unit=1 min=0 max=max cond=1)"},
             {R"(rollout)"},
         }},
        {"ElementObj",
         "MaxGroupControl \"Element\"",
         {
             {R"(MaxGroupControl "Element"  cond=0)"},
             {R"(MaxGxControl "Lib"  cond=0 view=ElementObj->Lib)", kEnglish},
             {R"(MaxLibViewControl "Lib" ElementObj->Lib cond=0)", kEnglish},
             {R"(rollout)"},
         }},
        {"KaldoObj",
         "MaxGroupControl",
         {
             {R"(MaxGroupControl "KALDO Object"  cond=0)"},
             {R"(MaxStaticTextControl ""  cond=0)"},
             {R"(MaxHiddenDataControl "" KaldoObj->Points cond=0)"},
             {R"(MaxHiddenDataControl "" KaldoObj->Polys cond=0)"},
             {R"(MaxHiddenDataControl "" KaldoObj->UVMaps cond=0)"},
             {R"(MaxHiddenDataControl "" KaldoObj->Materials cond=0)"},
             {R"(rollout)"},
         }},
        {"BoxObj",
         "MaxGroupControl \"Box\"",
         {
             {R"(MaxGroupControl "Box"  cond=0)"},
             {R"(MaxEnumControl "" BoxObj->Prim items=[Box,Pyramid] cond=0)"},
             {R"(MaxGroupControl "Tool"  cond=0)"},
         }},
        {"CylObj",
         "MaxGroupControl \"Cylinder\"",
         {
             {R"(MaxGroupControl "Cylinder"  cond=0)"},
             {R"(MaxEnumControl "" CylObj->Prim items=[Cylinder,Cone,Tube] cond=0)"},
             {R"(MaxIntControl "Sides" CylObj->Sides min=1 max=2147483647 cond=0)"},
             {R"(MaxDblControl "Offset" CylObj->Offset unit=1 min=0 max=max cond=1)"},
             {R"(MaxGroupControl "Tool"  cond=0)"},
         }},
        {"SphObj",
         "MaxGroupControl \"Sphere\"",
         {
             {R"(MaxGroupControl "Sphere"  cond=0)"},
             {R"(MaxIntControl "Sides" SphObj->Sides min=1 max=2147483647 cond=0)"},
             {R"(MaxGroupControl "Tool"  cond=0)"},
             {R"(MaxEnumControl "" CircTool->Mode items=[Radius,Diameter,3 points,Elliptic] cond=0)"},
             {R"(MaxDblVec3Control "Center" CircTool->ToolRayCs cond=0)"},
             {R"(MaxDblControl "Radius A" CircTool->Size->RadiusA unit=1 min=0 max=max cond=0)"},
             {R"(MaxDblControl "Radius B" CircTool->Size->RadiusB unit=1 min=0 max=max cond=1)"},
             {R"(MaxDblControl "Depth" CircTool->SizeZ unit=1 min=0 max=max cond=1)"},
             {R"(rollout)"},
         }},
        {"ArcsecObj",
         "MaxGroupControl \"Arc Section\"",
         {
             {R"(MaxGroupControl "Arc Section"  cond=0)"},
             {R"(MaxIntControl "Sides" ArcsecObj->Sides min=1 max=2147483647 cond=0)"},
             {R"(MaxBoolControl "Inverted Mode" ArcsecObj->Invert cond=0)"},
             {R"(MaxDblControl "Inverted Radius" ArcsecObj->InvRad unit=1 min=0 max=max cond=1)"},
             {R"(MaxGroupControl "Tool"  cond=0)"},
         }},
        {"PipeObj",
         "MaxGroupControl \"Primitive\"",
         {
             {R"(MaxGroupControl "Primitive"  cond=0)"},
             {R"(MaxEnumControl "" PipeObj->Pipe->ShapeType items=[Square,Circle] cond=0)"},
             {R"(MaxDblControl "Width" PipeObj->Pipe->Width unit=1 min=0 max=max cond=0)"},
             {R"(MaxIntControl "Sides" PipeObj->Pipe->Sides min=1 max=2147483647 cond=1)"},
             {R"(MaxGroupControl "Tool"  cond=0)"},
             {R"(MaxEnumControl "" PipeObj->Pipe->Mode items=[Line,Curve,Round] cond=0)"},
             {R"(MaxIntControl "Rail Divisions" PipeObj->Pipe->RailDiv min=1 max=2147483647 cond=1)"},
             {R"(MaxEnumControl "Offset Mode" PipeObj->Pipe->OfsMode items=[off,Offset,Handle] cond=0)"},
             {R"(MaxDblControl "Offset" PipeObj->Pipe->Offset unit=1 min=0 max=max cond=1)"},
             {R"(MaxSeparatorControl ""  cond=0)"},
             {R"(MaxBoolControl "Locked" NetTool->Locked cond=1)"},
             {R"(MaxBoolControl "Auto Lock" Opt->AutoLock cond=0)"},
             {R"(MaxBtnControl "Close" PipeObj cond=0)"},
             {R"(MaxBtnControl "Delete last" PipeObj cond=0)"},
             {R"(MaxSeparatorControl ""  cond=0)"},
             {R"(MaxIntControl "Index" NetTool->PointI min=0 max=2147483647 cond=0)"},
             {R"(MaxDblVec3Control "Position" NetTool->Point cond=0)"},
             {R"(MaxSeparatorControl ""  cond=0)"},
             {R"(MaxEnumControl "Adjust Mode" NetTool->SingleAll items=[Point,All] cond=0)"},
             {R"(MaxDblControl "Weight" NetTool->Point->Weight unit=0 min=0 max=max cond=1)"},
             {R"(MaxDblControl "Radius" NetTool->Point->Radius unit=1 min=0 max=max cond=1)"},
             {R"(MaxHiddenDataControl "" NetTool->Points cond=0)"},
             {R"(rollout)"},
         }},
        {"AutoRoofObj",
         "MaxGroupControl",
         {
             {R"(MaxGroupControl "Auto Parent"  cond=0)"},
             {R"(MaxHGroupControl ""  cond=0)"},
             {R"( MaxBtnControl "Change Parent" Choice cond=0)"},
             {R"( MaxComboControl "Auto Parent" AutoParentOpt->Mode items=[manual,selected,picked] cond=0)"},
             {R"(MaxGroupControl "Auto Roof"  cond=0)"},
             {R"(MaxDblControl "Slope" AutoRoofObj->SideSlope unit=2 min=0 max=1.57079633 cond=0)"},
             {R"(MaxIntControl "Max. Cycles" AutoRoofObj->MaxIter min=1 max=2147483647 cond=0)"},
             {R"(rollout)"},
         }},
        {"ExtendRoofObj",
         "MaxGroupControl",
         {
             {R"(MaxGroupControl "Extend Parent"  cond=0)"},
             {R"(MaxHGroupControl ""  cond=0)"},
             {R"( MaxBtnControl "Change Parent" Choice cond=0)"},
             {R"( MaxComboControl "Auto Parent" AutoParentOpt->Mode items=[manual,selected,picked] cond=0)"},
             {R"(MaxGroupControl "Extend Roof"  cond=0)"},
             {R"(MaxDblControl "Extend" ExtendRoofObj->Extend unit=1 min=0 max=max cond=0)"},
             {R"(MaxDblControl "Thickness" ExtendRoofObj->Thickness unit=1 min=0 max=max cond=0)"},
             {R"(MaxBoolControl "Reduce" ExtendRoofObj->Reduce cond=0)"},
             {R"(rollout)"},
         }},
        {"LineRoofObj",
         "MaxGroupControl \"Roof\"",
         {
             {R"(MaxGroupControl "Roof"  cond=0)"},
             {R"(MaxEnumControl "" LineRoofObj->Type items=[Gabled,Hipped,Side] cond=0)"},
             {R"(MaxDblControl "Slope" LineRoofObj->SideSlope unit=2 min=0 max=1.57079633 cond=0)"},
             {R"(MaxBoolControl "Custom Front-Back" LineRoofObj->CustFrontBack cond=1)"},
             {R"(MaxDblControl "Front Slope" LineRoofObj->FrontSlope unit=2 min=0 max=1.57079633 cond=1)"},
             {R"(MaxDblControl "Back Slope" LineRoofObj->BackSlope unit=2 min=0 max=1.57079633 cond=1)"},
             {R"(MaxGroupControl "Tool"  cond=0)"},
             {R"(MaxEnumControl "" NetTool->Side items=[Left,Right,Center] cond=0)"},
             {R"(MaxDblControl "Width" NetTool->Width unit=1 min=0 max=max cond=0)"},
             {R"(MaxSeparatorControl ""  cond=0)"},
             {R"(MaxGroupControl "Line"  cond=0)"},
         }},
        {"NGonRoofObj",
         "MaxGroupControl \"Roof\"",
         {
             {R"(MaxGroupControl "Roof"  cond=0)"},
             {R"(MaxEnumControl "" NGonRoofObj->TipEdge items=[Tip,Edge] cond=0)"},
             {R"(MaxIntControl "Sides" NGonRoofObj->Sides min=3 max=2147483647 cond=0)"},
             {R"(MaxDblControl "Slope" NGonRoofObj->SideSlope unit=2 min=0 max=1.57079633 cond=0)"},
             {R"(MaxGroupControl "Tool"  cond=0)"},
             {R"(MaxEnumControl "" CircTool->Mode items=[Radius,Diameter,3 points,Elliptic] cond=0)"},
             {R"(MaxDblVec3Control "Center" CircTool->ToolRayCs cond=0)"},
             {R"(MaxDblControl "Radius A" CircTool->Size->RadiusA unit=1 min=0 max=max cond=0)"},
             {R"(MaxDblControl "Radius B" CircTool->Size->RadiusB unit=1 min=0 max=max cond=1)"},
             {R"(MaxGroupControl "UV Maps" GObj cond=0)"},
         }},
        {"RectRoofObj",
         "MaxGroupControl \"Roof\"",
         {
             {R"(MaxGroupControl "Roof"  cond=0)"},
             {R"(MaxEnumControl "" RectRoofObj->Type items=[Gabled,Hipped,Side] cond=0)"},
             {R"(MaxDblControl "Slope" RectRoofObj->SideSlope unit=2 min=0 max=1.57079633 cond=0)"},
             {R"(MaxBoolControl "Custom Front-Back" RectRoofObj->CustFrontBack cond=1)"},
             {R"(MaxDblControl "Front Slope" RectRoofObj->FrontSlope unit=2 min=0 max=1.57079633 cond=1)"},
             {R"(MaxDblControl "Back Slope" RectRoofObj->BackSlope unit=2 min=0 max=1.57079633 cond=1)"},
             {R"(MaxGroupControl "Tool"  cond=0)"},
             {R"(MaxEnumControl "" RectTool->Mode items=[Center,Corner,Rotate] cond=0)"},
             {R"(MaxDblControl "Width" RectTool->Size->X unit=1 min=0 max=max cond=0)"},
             {R"(MaxDblControl "Height" RectTool->Size->Y unit=1 min=0 max=max cond=0)"},
             {R"(MaxDblControl "Depth" RectTool->SizeZ unit=1 min=0 max=max cond=0)"},
             {R"(MaxDblVec3Control "Center" RectTool->ToolRayCs cond=0)"},
             {R"(MaxGroupControl "UV Maps" GObj cond=0)"},
         }},
        {"ArcStairObj",
         "MaxGroupControl \"Tool\"",
         {
             {R"(MaxGroupControl "Tool"  cond=0)"},
             {R"(MaxEnumControl "" ArcTool->Mode items=[3 point,Tangent,Angle] cond=0)"},
             {R"(MaxDblVec3Control "Center" ArcTool->ToolRayCs cond=0)"},
             {R"(MaxDblControl "Radius" ArcTool->Size->Radius unit=1 min=0 max=max cond=0)"},
             {R"(MaxDblControl "Angle" ArcTool->Size->Angle unit=2 min=-6.28318531 max=6.28318531 cond=0)"},
             {R"(MaxEnumControl "" CsTool->DepthType items=[2D,3D] cond=0)"},
             {R"(MaxDblControl "Height" ArcStairObj->Height unit=1 min=-max max=max cond=1)"},
             {R"(rollout)"},
         }},
        {"LineStairObj",
         "MaxGroupControl \"Stairs\"",
         {
             {R"(MaxGroupControl "Stairs"  cond=0)"},
             {R"(MaxEnumControl "" NetTool->Side items=[Left,Right,Center] cond=0)"},
             {R"(MaxDblControl "Width" NetTool->Width unit=1 min=0 max=max cond=0)"},
             {R"(MaxEnumControl "" CsTool->DepthType items=[2D,3D] cond=0)"},
             {R"(MaxDblControl "Height" LineStairObj->Height unit=1 min=-max max=max cond=1)"},
             {R"(MaxSeparatorControl ""  cond=0)"},
             {R"(MaxGroupControl "Line"  cond=0)"},
         }},
        {"RectStairObj",
         "MaxGroupControl \"Tool\"",
         {
             {R"(MaxGroupControl "Tool"  cond=0)"},
             {R"(MaxEnumControl "" RectTool->Mode items=[Center,Corner,Rotate] cond=0)"},
             {R"(MaxDblVec3Control "Center" RectTool->ToolRayCs cond=0)"},
             {R"(MaxDblControl "Size X" RectTool->Size->X unit=1 min=0 max=max cond=0)"},
             {R"(MaxDblControl "Size Y" RectTool->Size->Y unit=1 min=0 max=max cond=0)"},
             {R"(MaxEnumControl "" CsTool->DepthType items=[2D,3D] cond=0)"},
             {R"(MaxDblControl "Height" CsTool->Depth unit=1 min=-max max=max cond=1)"},
             {R"(rollout)"},
         }},
        {"SpiralStairObj",
         "MaxGroupControl \"Tool\"",
         {
             {R"(MaxGroupControl "Tool"  cond=0)"},
             {R"(MaxDblControl "Angle" AngleTool->Angle unit=2 min=-max max=max cond=0)"},
             {R"(MaxDblControl "Radius" AngleTool->Radius unit=1 min=0 max=max cond=0)"},
             {R"(MaxEnumControl "" CsTool->DepthType items=[2D,3D] cond=0)"},
             {R"(MaxDblControl "Height" SpiralStairObj->Height unit=1 min=-max max=max cond=1)"},
             {R"(rollout)"},
         }},
        {"ShinglesObj",
         "MaxGroupControl",
         {
             {R"(MaxGroupControl "Auto Parent"  cond=0)"},
             {R"(MaxHGroupControl ""  cond=0)"},
             {R"( MaxBtnControl "Change Parent" Choice cond=0)"},
             {R"( MaxComboControl "Auto Parent" AutoParentOpt->Mode items=[manual,selected,picked] cond=0)"},
             {R"(MaxGroupControl "Preset"  cond=0)"},
             {R"(MaxLibViewControl "Preset" ShinglesObj->PresetLib cond=0)"},
             {R"(MaxBtnControl "New Preset" ShinglesObj cond=0)"},
             {R"(MaxBtnControl "Save Preset" ShinglesObj cond=0)"},
             {R"(MaxBtnControl "Delete Preset" ShinglesObj cond=0)"},
             {R"(MaxBtnControl "New Dir" ShinglesObj cond=0)"},
             {R"(MaxBtnControl "Delete Dir" ShinglesObj cond=0)"},
             {R"(MaxGroupControl "Shingle"  cond=0)"},
             {R"(MaxGxControl "ShingleShapeLib"  cond=0 view=ShinglesObj->ShingleShapeLib?)", kEnglish},
             {R"(MaxBoolControl "Enabled" ShinglesObj->ShingleEnabled cond=0)"},
             {R"(MaxLibViewControl "ShingleShapeLib" ShinglesObj->ShingleShapeLib cond=1)", kEnglish},
             {R"(MaxGroupControl "Left-Right"  cond=0)"},
             {R"(MaxGxControl "LeftShapeLib" ShinglesObj->LeftRightSwitch cond=0 view=ShinglesObj->LeftShapeLib? view=ShinglesObj->RightShapeLib?)",
              kEnglish},
             {R"(MaxEnumControl "" ShinglesObj->LeftRightSwitch items=[Left,Right] cond=0)"},
             {R"(switch ShinglesObj->LeftRightSwitch)"},
             {R"( case 0)"},
             {R"(  MaxBoolControl "Enabled" ShinglesObj->LeftEnabled cond=0)"},
             {R"(  MaxLibViewControl "LeftShapeLib" ShinglesObj->LeftShapeLib cond=1)", kEnglish},
             {R"( case 1)"},
             {R"(  MaxBoolControl "Enabled" ShinglesObj->RightEnabled cond=0)"},
             {R"(  MaxLibViewControl "RightShapeLib" ShinglesObj->RightShapeLib cond=1)", kEnglish},
             {R"(MaxGroupControl "Slope shingles"  cond=0)"},
             {R"(MaxGxControl "SlopeShapeLib" ShinglesObj->SlopeSwitch cond=0 view=ShinglesObj->SlopeShapeLib? view=ShinglesObj->SlopeEndShapeLib?)",
              kEnglish},
             {R"(MaxEnumControl "" ShinglesObj->SlopeSwitch items=[Slope,End] cond=0)"},
             {R"(switch ShinglesObj->SlopeSwitch)"},
             {R"( case 0)"},
             {R"(  MaxBoolControl "Enabled" ShinglesObj->SlopeEnabled cond=0)"},
             {R"(  MaxLibViewControl "SlopeShapeLib" ShinglesObj->SlopeShapeLib cond=1)", kEnglish},
             {R"( case 1)"},
             {R"(  MaxBoolControl "Enabled" ShinglesObj->SlopeEndEnabled cond=0)"},
             {R"(  MaxLibViewControl "SlopeEndShapeLib" ShinglesObj->SlopeEndShapeLib cond=1)", kEnglish},
             {R"(MaxGroupControl "Ridge shingles"  cond=0)"},
             {R"(MaxGxControl "TopShapeLib" ShinglesObj->TopSwitch cond=0 view=ShinglesObj->TopShapeLib? view=ShinglesObj->TopStartShapeLib? view=ShinglesObj->TopEndShapeLib?)",
              kEnglish},
             {R"(MaxEnumControl "" ShinglesObj->TopSwitch items=[Top,Start,End] cond=0)"},
             {R"(switch ShinglesObj->TopSwitch)"},
             {R"( case 0)"},
             {R"(  MaxBoolControl "Enabled" ShinglesObj->TopEnabled cond=0)"},
             {R"(  MaxLibViewControl "TopShapeLib" ShinglesObj->TopShapeLib cond=1)", kEnglish},
             {R"( case 1)"},
             {R"(  MaxBoolControl "Enabled" ShinglesObj->TopStartEnabled cond=0)"},
             {R"(  MaxLibViewControl "TopStartShapeLib" ShinglesObj->TopStartShapeLib cond=1)", kEnglish},
             {R"( case 2)"},
             {R"(  MaxBoolControl "Enabled" ShinglesObj->TopEndEnabled cond=0)"},
             {R"(  MaxLibViewControl "TopEndShapeLib" ShinglesObj->TopEndShapeLib cond=1)", kEnglish},
             {R"(MaxGroupControl "Connector"  cond=0)"},
             {R"(MaxGxControl "$small"  cond=0 view=ShinglesObj->ConnectorShapeLib?)"},
             {R"(MaxComboControl "" ShinglesObj->ConnectorListAct items=[] cond=0)"},
             {R"(MaxBtnControl "Add" ShinglesObj cond=0)"},
             {R"(MaxBtnControl "Delete" ShinglesObj cond=1)"},
             {R"(MaxLibViewControl "ConnectorShapeLib" ShinglesObj->ConnectorShapeLib cond=1)", kEnglish},
             {R"(MaxGroupControl "Settings"  cond=0)"},
             {R"(MaxBoolControl "Allow Shingle Scaling" ShinglesObj->Param->Scaling cond=0)"},
             {R"(MaxBoolControl "Fix Vert Overlay" ShinglesObj->Param->OverlayYFix cond=0)"},
             {R"(MaxDblControl "Horiz Overlay" ShinglesObj->Param->OverlayX unit=1 min=-max max=max cond=0)"},
             {R"(MaxDblControl "Horiz Drift" ShinglesObj->Param->DriftX unit=3 min=0 max=1 cond=0)"},
             {R"(MaxDblControl "Horiz Overhang" ShinglesObj->Param->OverhangX unit=1 min=-max max=max cond=0)"},
             {R"(MaxSeparatorControl ""  cond=0)"},
             {R"(MaxDblControl "Vert Overlay" ShinglesObj->Param->OverlayY unit=1 min=-max max=max cond=0)"},
             {R"(MaxDblControl "Vert Overhang" ShinglesObj->Param->OverhangY unit=1 min=-max max=max cond=0)"},
             {R"(MaxSeparatorControl ""  cond=0)"},
             {R"(MaxDblControl "Top Overlay" ShinglesObj->Param->OverlayTop unit=1 min=-max max=max cond=0)"},
             {R"(MaxDblControl "Top Overhang" ShinglesObj->Param->OverhangTop unit=1 min=-max max=max cond=0)"},
             {R"(MaxDblControl "Top Offset" ShinglesObj->Param->OffsetTop unit=1 min=-max max=max cond=0)"},
             {R"(MaxSeparatorControl ""  cond=0)"},
             {R"(MaxDblControl "Slope Overlay" ShinglesObj->Param->OverlaySlope unit=1 min=-max max=max cond=0)"},
             {R"(MaxDblControl "Slope Offset" ShinglesObj->Param->OffsetSlope unit=1 min=-max max=max cond=0)"},
             {R"(MaxSeparatorControl ""  cond=0)"},
             {R"(MaxDblControl "Barge Overlay" ShinglesObj->Param->OverlayBarge unit=1 min=-max max=max cond=0)"},
             {R"(MaxDblControl "Barge Overhang" ShinglesObj->Param->OverhangBarge unit=1 min=-max max=max cond=0)"},
             {R"(MaxDblControl "Barge Offset" ShinglesObj->Param->OffsetBarge unit=1 min=-max max=max cond=0)"},
             {R"(MaxSeparatorControl ""  cond=0)"},
             {R"(MaxDblControl "Inner Offset" ShinglesObj->Param->InnerOffset unit=1 min=-max max=max cond=0)"},
             {R"(rollout)"},
         }},
    };
    // The static vector is built on the first call and lives to the end of the program, so the
    // reference stays valid and the English and translated passes compare against the same
    // strings.
    return tables;
}

// Adds only this file's object list to the shared table fixture. GoogleTest constructs a new
// fixture object for each TEST_F, so the tests pass nothing to each other through its members.
class MaxObjectPanels : public MaxPanelTablesTest {
protected:
    // Switches all the listed objects in one call. Nothing here switches them back, so whatever
    // has to be seen in English must run before it within the same test.
    void Translate() { TranslateAll(kObjects); }
};

}  // namespace

// The two passes share one test because their order matters: the English comparison has to finish
// before Translate() changes the texts. Both passes walk the same tables, and the flag tells
// ExpectTable which state to expect.
TEST_F(MaxObjectPanels, RowsAsTheirTablesInEnglishAndTranslated)
{
    // The English pass. It goes over all tables before anything is translated, so one translated
    // object cannot mix into another's English check.
    for (const Table& t : Tables()) ExpectTable(t, false);
    Translate();
    // The same tables again, now with the flag set. Only texts may differ from the first pass:
    // classes, paths, limits and conditions are still compared with the same row strings.
    for (const Table& t : Tables()) ExpectTable(t, true);
}

// Rows take the ids of the generated table; none falls to the generator's range.
TEST_F(MaxObjectPanels, RowsTakeTheTableIds)
{
    // A parameter block stores values by id, so an id has to stay with its row or stored values
    // would reach the wrong cell. Ids need to be unique only within one owner: 1353 is "Locked" of
    // FenceObj here, while ALineStairOfTheFirstVersionLoadsItsStoredValues uses 1353 as an
    // obsolete id of LineStairObj.
    const struct {
        const char* owner;
        // The prefix has to be long enough to pick one line. "FloorObj->Floor->Mode " ends in a
        // space so that it does not also fit the Mode2D3D row, and the "Auto Parent" row starts
        // with a space because it sits inside a horizontal group. The "param ..." entries of
        // KaldoObj name parameter lines of the dump rather than control rows.
        const char* row;  // the start of its dump line
        int id;
    } cases[] = {
        {"WallObj", "MaxBoolControl \"Side Surfaces\" WallObj->CustSurf", 1403},
        {"WallObj", "MaxEnumControl \"\" CsTool->DepthType", 1404},
        {"WallObj", "MaxDblControl \"Distance\" NetTool->Dist", 1405},
        {"WallObj", "MaxDblControl \"Angle\" NetTool->Angle", 1406},
        {"WallObj", "MaxHiddenDataControl \"\" NetTool->Points", 1407},
        {"FloorObj", " MaxComboControl \"Auto Parent\" AutoParentOpt->Mode", 1396},
        {"FloorObj", "MaxEnumControl \"\" FloorObj->Floor->Mode ", 1393},
        {"FloorObj", "MaxBoolControl \"Reduce\" FloorObj->Floor->Reduce", 1392},
        {"FloorObj", "MaxIntControl \"Count\" FloorObj->Floor->Count", 1389},
        {"FloorObj", "MaxDblControl \"Offset\" FloorObj->Floor->Offset", 1386},
        {"FloorObj", "MaxEnumControl \"\" FloorObj->Floor->Mode2D3D", 1383},
        {"FloorObj", "MaxDblControl \"Thickness\" FloorObj->Floor->Thickness", 1380},
        {"KaldoObj", "MaxHiddenDataControl \"\" KaldoObj->Points", 1408},
        {"KaldoObj", "MaxHiddenDataControl \"\" KaldoObj->Polys", 1409},
        {"KaldoObj", "MaxHiddenDataControl \"\" KaldoObj->UVMaps", 1410},
        {"KaldoObj", "param 1394 \"names\"", 1394},
        {"KaldoObj", "param 1398 \"rgb\"", 1398},
        {"KaldoObj", "param 1399 \"ref\"", 1399},
        {"FenceObj", "MaxBoolControl \"Locked\" NetTool->Locked", 1353},
        {"FenceObj", "MaxIntControl \"Index\" NetTool->PointI", 1346},
        {"FenceObj", "MaxHiddenDataControl \"\" NetTool->Points", 1402},
        {"LineRoofObj", "MaxBoolControl \"Locked\" NetTool->Locked", 1336},
        {"LineRoofObj", "MaxDblVec3Control \"Position\" NetTool->Point", 1319},
    };
    // Checks the hand-picked rows one by one. The loop after it covers the remaining parameters,
    // but only against an upper bound, so a swap of two ids is noticed just for the rows listed
    // above.
    for (const auto& c : cases) ExpectRowIds(c.owner, c.row, c.id);
    for (const char* owner : kObjects) {
        // The template panel is found by the 64-bit CRC of the class name, without creating an
        // object of that class. Its description is therefore the one shared by the class, not one
        // changed by an instance.
        const MaxNumPanel& t = *MaxTemplatePanelOf(Crc64OfName(owner));
        // Goes through the whole description and not just the visible rows, so parameters that are
        // declared without a control are held to the limit too. The comparison is strict: 1863
        // passes and 1864 fails. The owner is printed because the id alone does not tell which
        // object it came from.
        for (const auto& def : t.DescP()->Params()) EXPECT_LT(def.id, 1864) << owner;
    }
}

namespace {

// Creates an initialised object of one class behind the common base type. All instantiations have
// the same signature, so a case table can hold &Made<FenceObj> as a plain function pointer and
// create the object only when its case runs. The caller owns the result, and each call gives a new
// one.
template <class T>
std::unique_ptr<GObj> Made()
{
    // The unique_ptr takes the new object at once, so it is freed even if the initialisation that
    // follows throws.
    std::unique_ptr<GObj> obj(new T());
    // Runs after the constructor has finished and before any caller asks for the panel or tool, so
    // the tests work with an initialised object throughout.
    obj->IniObj();
    return obj;
}

}  // namespace

// Each case: the row that sets a value, the row asked, and for each value whether it is enabled.
TEST_F(MaxObjectPanels, ConditionsThroughTheWorkingPanels)
{
    // One case checks one dependency between two rows of a live panel. Most cases have the setter
    // differ from the asked row. Where both are the same "Enabled" row, the case makes sure that
    // switching a group off does not disable the switch itself, which would leave no way to turn
    // it on again.
    const struct {
        std::unique_ptr<GObj> (*make)();
        // Part of the setter's dump line, not its beginning as in RowsTakeTheTableIds, so label
        // and path are enough without the control's class.
        const char* setter;
        // Also part of a dump line, and it must single out the intended row. "Rotate Shape 90"
        // labels three buttons of WinDoorObj; adding "cond=1" rules out the one of layer 0, whose
        // line has cond=0. For the same reason the "Enabled", "Height" and layer "Offset" rows are
        // asked with their full paths.
        const char* asked;
        // Each value is the index of an item in the setter's table row. "Drill Mode" has items
        // Off, Auto, User, so {0, false}, {1, false}, {2, true} says that "Drill Depth" is open
        // for User alone. For CircTool->Mode, 0 is Radius and 3 is Elliptic, the mode that opens
        // "Radius B"; modes 1 and 2 are not asked there.
        std::vector<std::pair<int, bool>> values;
        // Needed where a row depends on two values. "Front Slope" of RectRoofObj is asked with
        // Type first set to 1 (Hipped), and then CustFrontBack decides it. "Back Slope" of
        // LineRoofObj is asked with Type 0 (Gabled), where it stays off even with CustFrontBack at
        // 1. Cases without such a need leave the list empty.
        std::vector<std::pair<const char*, int>> before = {};  // rows set first
    } cases[] = {
        {&Made<FenceObj>,
         "\"Enabled\" FenceObj->Data->EnabledFen",
         "\"Height\" FenceObj->Data->HeightFen",
         {{0, false}, {1, true}}},
        {&Made<FenceObj>,
         "\"Enabled\" FenceObj->Data->EnabledFen",
         "\"FenView\" FenceObj->Data->FenView",
         {{0, false}, {1, true}}},
        {&Made<FenceObj>,
         "\"Enabled\" FenceObj->Data->EnabledFen",
         "\"Enabled\" FenceObj->Data->EnabledFen",
         {{0, true}, {1, true}}},
        {&Made<FenceObj>,
         "\"Enabled\" FenceObj->Data->EnabledCol",
         "\"Height\" FenceObj->Data->HeightCol",
         {{0, false}, {1, true}}},
        {&Made<FloorObj>, "FloorObj->Floor->Mode2D3D", "\"Thickness\"", {{0, false}, {1, true}}},
        {&Made<WallObj>, "CsTool->DepthType", "\"Height\" WallObj->Height", {{0, false}, {1, true}}},
        {&Made<WinDoorObj>, "\"Drill Mode\"", "\"Drill Depth\"", {{0, false}, {1, false}, {2, true}}},
        {&Made<WinDoorObj>,
         "\"Enabled\" WinDoorObj->Data->Enabled1",
         "\"Library\" WinDoorObj->Data->View1",
         {{0, false}, {1, true}}},
        {&Made<WinDoorObj>,
         "\"Enabled\" WinDoorObj->Data->Enabled1",
         "\"Enabled\" WinDoorObj->Data->Enabled1",
         {{0, true}, {1, true}}},
        {&Made<WinDoorObj>,
         "\"Enabled\" WinDoorObj->Data->Enabled1",
         "\"Rotate Shape 90\" WinDoorObj cond=1",
         {{0, false}, {1, true}}},
        {&Made<CylObj>, "CylObj->Prim", "\"Offset\" CylObj->Offset", {{0, false}, {1, false}, {2, true}}},
        {&Made<SphObj>, "CircTool->Mode", "\"Radius B\"", {{0, false}, {3, true}}},
        {&Made<ArcsecObj>, "ArcsecObj->Invert", "\"Inverted Radius\"", {{0, false}, {1, true}}},
        {&Made<PipeObj>, "PipeObj->Pipe->ShapeType", "\"Sides\"", {{0, false}, {1, true}}},
        {&Made<PipeObj>, "PipeObj->Pipe->Mode ", "\"Rail Divisions\"", {{0, false}, {1, true}, {2, true}}},
        {&Made<PipeObj>, "PipeObj->Pipe->Mode ", "\"Weight\"", {{0, false}, {1, true}, {2, false}}},
        {&Made<PipeObj>, "PipeObj->Pipe->Mode ", "\"Radius\"", {{0, false}, {1, false}, {2, true}}},
        {&Made<PipeObj>, "PipeObj->Pipe->OfsMode", "\"Offset\"", {{0, false}, {1, true}, {2, true}}},
        {&Made<LineRoofObj>, "LineRoofObj->Type", "\"Custom Front-Back\"", {{0, false}, {1, true}, {2, true}}},
        {&Made<RectRoofObj>, "RectRoofObj->Type", "\"Custom Front-Back\"", {{0, false}, {1, true}}},
        {&Made<RectRoofObj>,
         "RectRoofObj->CustFrontBack",
         "\"Front Slope\"",
         {{0, false}, {1, true}},
         {{"RectRoofObj->Type", 1}}},
        {&Made<LineRoofObj>,
         "LineRoofObj->CustFrontBack",
         "\"Back Slope\"",
         {{0, false}, {1, false}},
         {{"LineRoofObj->Type", 0}}},
        {&Made<ShinglesObj>,
         "ShinglesObj->ShingleEnabled",
         "MaxLibViewControl \"ShingleShapeLib\"",
         {{0, false}, {1, true}}},
        {&Made<ShinglesObj>, "ShinglesObj->LeftEnabled", "MaxLibViewControl \"LeftShapeLib\"", {{0, false}, {1, true}}},
        {&Made<ShinglesObj>, "ShinglesObj->ShingleEnabled", "\"Enabled\" ShinglesObj->ShingleEnabled", {{0, true}}},
        // An open chain of no points is not lockable: "Locked" only while it is on.
        {&Made<WallObj>, "NetTool->Locked", "\"Locked\" NetTool->Locked", {{0, false}, {1, true}}},
        {&Made<PipeObj>, "NetTool->Locked", "\"Locked\" NetTool->Locked", {{0, false}, {1, true}}},
        {&Made<NGonRoofObj>, "CircTool->Mode", "\"Radius B\"", {{0, false}, {3, true}}},
        {&Made<LineStairObj>, "CsTool->DepthType", "\"Height\" LineStairObj->Height", {{0, false}, {1, true}}},
        {&Made<ArcStairObj>, "CsTool->DepthType", "\"Height\" ArcStairObj->Height", {{0, false}, {1, true}}},
        {&Made<RectStairObj>, "CsTool->DepthType", "\"Height\" CsTool->Depth", {{0, false}, {1, true}}},
        {&Made<SpiralStairObj>, "CsTool->DepthType", "\"Height\" SpiralStairObj->Height", {{0, false}, {1, true}}},
        {&Made<FenceObj>,
         "\"Enabled\" FenceObj->Data->EnabledCol",
         "\"ColView\" FenceObj->Data->ColView",
         {{0, false}, {1, true}}},
        {&Made<FenceObj>,
         "\"Enabled\" FenceObj->Data->EnabledCol",
         "\"Enabled\" FenceObj->Data->EnabledCol",
         {{0, true}, {1, true}}},
        // An empty connector list: its preview, "Delete" and view off, "Add" on.
        {&Made<ShinglesObj>, "ShinglesObj->ConnectorListAct", "\"Delete\" ShinglesObj", {{0, false}}},
        {&Made<ShinglesObj>,
         "ShinglesObj->ConnectorListAct",
         "\"ConnectorShapeLib\" ShinglesObj->ConnectorShapeLib",
         {{0, false}}},
        {&Made<ShinglesObj>, "ShinglesObj->ConnectorListAct", "\"Add\" ShinglesObj", {{0, true}}},
        // A corner not found: off whatever its value; a layer without a front shape: "Offset" off.
        {&Made<WinDoorObj>, "RectTool->Corn->Left", "\"Left Corner\"", {{0, false}, {1, false}}},
        {&Made<WinDoorObj>, "RectTool->Corn->Right", "\"Right Corner\"", {{0, false}, {1, false}}},
        {&Made<WinDoorObj>,
         "\"Enabled\" WinDoorObj->Data->Enabled1",
         "\"Offset\" WinDoorObj->Data->Offset1",
         {{0, false}, {1, false}}},
        {&Made<WinDoorObj>,
         "WinDoorObj->Data->View0->OptI",
         "\"Offset\" WinDoorObj->Data->Offset0",
         {{0, false}, {1, false}}},
    };
    // The cases are independent of each other: each gets a new object, so a value set by one
    // cannot decide the enabling seen by the next.
    for (const auto& c : cases) {
        // The object stays in this scope to the end of the iteration because the panel and rows
        // below are plain pointers obtained through it.
        std::unique_ptr<GObj> obj = c.make();
        // Many cases share an object and differ only in the row asked, so the trace names the
        // object and both rows for whatever check fails beneath it.
        SCOPED_TRACE(std::string(obj->FullKey()) + ": " + c.setter + " -> " + c.asked);
        ObjPanel* panel = obj->PanelM();
        // A fatal check returns from the whole test, so a missing panel also ends the cases after
        // this one.
        ASSERT_NE(panel, nullptr);
        // The preconditions are set in list order and before the setter's own values, so that the
        // asked row is judged with them already in place.
        for (const auto& [row, v] : c.before) {
            ObjPanelControl* first = RowOf(*panel, row);
            // The lookup and the setting are joined: a row that is not found short-circuits before
            // it is dereferenced. If a precondition cannot be set, the test stops, since the
            // expected enabling would then have no meaning.
            ASSERT_TRUE(first && SetRowValue(*panel, *first, v)) << row;
        }
        // Hands over the setter, the asked row and the value list; the expected flag is checked
        // for each value on the same panel, so the values of one case do follow each other on one
        // object.
        ExpectEnabling(*panel, c.setter, c.asked, c.values);
    }
}

// Conditions on the tools' state: a window's corner rows once its build found the corner (and
// the corner cell is enabled), the sphere's "Depth" for "DepthType" 1 with a linked depth not 0;
// the three "Rotate Shape 90" buttons send their layers 0, 1, 2.
TEST_F(MaxObjectPanels, ConditionsOnTheToolsStateAndTheRotateButtons)
{
    // This object serves both the corner rows and the rotate buttons further down, so its panel
    // pointer is used until the walk is done.
    std::unique_ptr<GObj> window = Made<WinDoorObj>();
    ObjPanel* panel = window->PanelM();
    // The tool is reached through the concrete class, which Made() has hidden behind GObj. The
    // cast is unchecked and rests on the object having been made as WinDoorObj one step earlier.
    RectCorn* corn = static_cast<WinDoorObj&>(*window).ToolP()->CornP();
    ASSERT_TRUE(panel && corn);
    // Both rows are looked up once and then asked again for each combination. The pointers stay
    // usable because the loop changes only the state behind the conditions and does not rebuild
    // the panel.
    ObjPanelControl* left = RowOf(*panel, "\"Left Corner\"");
    ObjPanelControl* right = RowOf(*panel, "\"Right Corner\"");
    ASSERT_TRUE(left && right);
    // Each side follows its own found flag, and both need the corner cell enabled: left = enabled
    // and foundLeft, right = enabled and foundRight. Row {1, true, false, true, false} shows that
    // one found corner opens only its own row, and {0, true, true, false, false} that disabling
    // wins even with both corners found.
    const struct {
        int enabled;
        bool foundLeft, foundRight, left, right;
    } corners[] = {{1, false, false, false, false},
                   {1, true, false, true, false},
                   {1, false, true, false, true},
                   {0, true, true, false, false},
                   {1, true, true, true, true}};
    for (const auto& c : corners) {
        SCOPED_TRACE(std::to_string(c.enabled) + " " + std::to_string(c.foundLeft) + std::to_string(c.foundRight));
        // The enabled value can be reached in two ways: IntM() gives a pointer when the cell hands
        // out an int, otherwise the cell is tried as a BoolCell. The test writes through whichever
        // applies, so it does not depend on how the cell stores the value.
        if (int* e = corn->TagValueAt(RectCorn::kEnabled)->IntM()) *e = c.enabled;
        else if (auto* b = dynamic_cast<BoolCell*>(corn->TagValueAt(RectCorn::kEnabled)->Value()))
            b->ValueM() = c.enabled;
        // The found flags are set directly instead of building a window in a wall, which lets the
        // test reach all combinations, including a disabled cell with both corners found.
        corn->m_foundLeft = c.foundLeft;
        corn->m_foundRight = c.foundRight;
        // No refresh comes between the writes and these calls, so the condition has to be worked
        // out when IsEnabled() is called; a result remembered from the previous combination would
        // fail here.
        EXPECT_EQ(left->IsEnabled(), c.left);
        EXPECT_EQ(right->IsEnabled(), c.right);
    }
    // The buttons share label and script owner, so text cannot tell them apart. They are gathered
    // in panel order, and the position in this vector then stands for the layer.
    std::vector<const PanBtnControl*> rotate;
    // A std::function rather than a plain lambda, because the body calls itself by the captured
    // name. It visits a cell before its children and the children by index, so the buttons are
    // collected in the order of the panel: layer 0, 1, 2.
    const std::function<void(const HCell&)> walk = [&](const HCell& cell) {
        for (int i = 0; i < cell.ChildCount(); ++i) {
            // A dynamic_cast of a null child gives null, so empty child slots pass through here
            // and are skipped by the test on b.
            const auto* b = dynamic_cast<const PanBtnControl*>(cell.ChildAt(i));
            // Compares with the English label, so the walk relies on the panel not being
            // translated in this test.
            if (b && std::string(b->Label().Text()) == "Rotate Shape 90") rotate.push_back(b);
            // The descent happens for buttons as well as for groups, and only where a child
            // exists, because the recursion takes a reference.
            if (cell.ChildAt(i)) walk(*cell.ChildAt(i));
        }
    };
    walk(*panel);
    // Fatal on purpose: the loop below indexes 0 to 2 and would read past the end of a shorter
    // vector. A fourth button would also shift the match between position and layer.
    ASSERT_EQ(rotate.size(), 3u);
    for (int l = 0; l < 3; ++l) {
        // Running the script returns the command the button sends. The holder stays alive for the
        // whole iteration because rot only points into it.
        SObject<Cell> sent = rotate[std::size_t(l)]->Script().ExeSM();
        // Checks the type of the command before reading its layer, so a button wired to some other
        // command fails here and not with a meaningless number.
        const auto* rot = dynamic_cast<const WinDoorObj_Rot90*>(sent.Obj());
        ASSERT_NE(rot, nullptr) << l;
        // The position in the panel has to equal the layer sent: the second button found, l = 1,
        // must rotate layer 1. Three buttons all sending layer 0 would pass the first round and
        // fail the second.
        EXPECT_EQ(rot->Layer(), l);
    }

    // A wall's chain: "Locked" off while open, on once the phased chain of three points comes
    // back onto its first point, and on while locked.
    std::unique_ptr<GObj> wall = Made<WallObj>();
    // The points go to the wall's own tool, so the "Locked" row is asked about a chain that the
    // test builds step by step.
    NetTool* chain = static_cast<WallObj&>(*wall).ToolP();
    ObjPanelControl* locked = RowOf(*wall->PanelM(), "\"Locked\" NetTool->Locked");
    // The options record is needed because its AutoLock value is set to 0 next. The chain has to
    // be still unlocked after it closes: the first enabled state is meant to come from being
    // lockable alone, and the later LockUnLock() call is expected to lock, not to unlock.
    ASSERT_TRUE(chain && locked && g_opt.Obj());
    *g_opt->TagValueAt(Opt::kAutoLock)->IntM() = 0;
    // Gives the chain a defined working system equal to the world axes before the first point is
    // added, so the coordinates below can be read as world coordinates.
    Ucs& ucs = *chain->WorkUcsM();
    ucs.m_csys = CSys<double>::World();
    ucs.m_defined = true;
    *chain->TagValueAt(CsTool::kPhase)->IntM() = 1;
    // The chain is refreshed after each change of phase, points or lock and before its state is
    // asked. Keep that pairing when adding steps.
    chain->Refresh();
    using P = Vec3<double>;
    // Three corners of a right triangle with sides 4 and 3. The chain ends at (4, 3, 0), away from
    // its start, so it is open and "Locked" has to stay off.
    for (const P& p : {P(0, 0, 0), P(4, 0, 0), P(4, 3, 0)}) chain->Add(p, true);
    chain->Refresh();
    EXPECT_FALSE(locked->IsEnabled());
    // The fourth point repeats the first exactly, which brings the chain back to its start and
    // makes it lockable.
    chain->Add(P(0, 0, 0), true);
    chain->Refresh();
    // Separates the two possible failures: if the chain is not lockable, the fault lies in the
    // tool and the question about the row would say nothing.
    ASSERT_TRUE(chain->IsLockable());
    EXPECT_TRUE(locked->IsEnabled());
    // This call toggles, so it locks only because the chain is unlocked at this point.
    // LockedValue() is checked afterwards to prove which way it went.
    chain->LockUnLock();
    chain->Refresh();
    ASSERT_EQ(chain->LockedValue(), 1);
    // The row has to remain enabled while locked, otherwise the user could not unlock the chain
    // from the panel.
    EXPECT_TRUE(locked->IsEnabled());

    // The sphere's "Depth" row depends on two things of its tool: DepthType, and the value of the
    // cell that is linked as depth. The test starts without a link and then adds one.
    std::unique_ptr<GObj> sphere = Made<SphObj>();
    CircTool* tool = static_cast<SphObj&>(*sphere).ToolP();
    ObjPanelControl* depth = RowOf(*sphere->PanelM(), "\"Depth\" CircTool->SizeZ");
    ASSERT_TRUE(tool && depth);
    Tag* type = tool->TagValueAt(CsTool::kDepthType);
    ASSERT_NE(type, nullptr);
    // The loops below write through this pointer without asking again, so the type has to hand out
    // an int.
    ASSERT_NE(type->IntM(), nullptr);
    // Unlinked, the depth counts as 0.
    ASSERT_EQ(tool->DepthTagP(), nullptr);
    // Without a link both types leave the row off, so type 1 alone is not enough to open it.
    for (int t : {0, 1}) {
        *type->IntM() = t;
        EXPECT_FALSE(depth->IsEnabled()) << t;
    }
    // The tool's own SizeZ cell becomes the linked depth, and that is also the cell the "Depth"
    // row edits. From here on, writing that cell changes the condition.
    Tag* z = tool->TagValueAt(CircTool::kSizeZ);
    ASSERT_NE(z, nullptr);
    tool->SetDepth(*z);
    // Fetches the double cell behind the tag so that the depth can be written directly, past the
    // row and its limits.
    auto* d = dynamic_cast<DblCell*>(z->Value());
    ASSERT_NE(d, nullptr);
    // The row is on for type 1 with a depth other than 0 and off otherwise. {1, 1.5, true} is the
    // one open case; {0, 1.5, false} changes only the type and {1, 0, false} only the depth, so
    // each part of the condition is shown to count.
    const struct {
        int type;
        double depth;
        bool on;
    } depths[] = {{0, 1.5, false}, {1, 1.5, true}, {1, 0, false}, {0, 0, false}};
    for (const auto& c : depths) {
        *type->IntM() = c.type;
        // Type and depth are both written before the row is asked, and the same row pointer is
        // used throughout, so the result has to follow the cells without the panel being rebuilt.
        d->ValueM() = c.depth;
        EXPECT_EQ(depth->IsEnabled(), c.on) << c.type << " " << c.depth;
    }
}

// Values typed into a row (its parameter as the panel shows it, then imported) end in its range.
TEST_F(MaxObjectPanels, RangesThroughTheRows)
{
    // Used for the angle limits, so that the expected values are the exact bounds and not the
    // rounded 1.57079633 of the row tables.
    const double pi = 3.14159265358979323846;
    // Three kinds of case: below the minimum, above the maximum, and a value that must pass
    // unchanged. "Count" has min=1, so 0 becomes 1 while 2 stays 2. "Height" has min=-max, so -2.5
    // stays, which shows that a negative number is not rejected as such. "Sides" of NGonRoofObj
    // has min=3 and raises 2 to 3.
    const struct {
        std::unique_ptr<GObj> (*make)();
        const char* row;
        double shown;  // in the block, as the panel shows it
        // The expected value is in the cell's own unit, which can differ from the shown one. The
        // "Angle" case is typed as -7 radians written in degrees, about -401.07, and has to end at
        // the lower limit of -2 pi radians, about -6.2832.
        double cell;
    } cases[] = {
        {&Made<FloorObj>, "\"Count\" FloorObj->Floor->Count", 0, 1},
        {&Made<FloorObj>, "\"Count\" FloorObj->Floor->Count", 2, 2},
        {&Made<FloorObj>, "\"Offset\" FloorObj->Floor->Offset", -1, 0},
        {&Made<FloorObj>, "\"Thickness\" FloorObj->Floor->Thickness", -1, 0},
        {&Made<WallObj>, "\"Height\" WallObj->Height", -2.5, -2.5},
        {&Made<WallObj>, "\"Width\" NetTool->Width", -1, 0},
        {&Made<LineStairObj>, "\"Height\" LineStairObj->Height", -2.5, -2.5},
        {&Made<PipeObj>, "\"Sides\" PipeObj->Pipe->Sides", 0, 1},
        {&Made<PipeObj>, "\"Rail Divisions\" PipeObj->Pipe->RailDiv", -3, 1},
        {&Made<CylObj>, "\"Sides\" CylObj->Sides", 0, 1},
        {&Made<NGonRoofObj>, "\"Sides\" NGonRoofObj->Sides", 2, 3},
        {&Made<AutoRoofObj>, "\"Max. Cycles\" AutoRoofObj->MaxIter", 0, 1},
        {&Made<LineRoofObj>, "\"Slope\" LineRoofObj->SideSlope", 100, pi / 2},
        {&Made<RectRoofObj>, "\"Front Slope\" RectRoofObj->FrontSlope", -5, 0},
        {&Made<ShinglesObj>, "\"Horiz Drift\" ShinglesObj->Param->DriftX", 150, 1},
        {&Made<ShinglesObj>, "\"Horiz Drift\" ShinglesObj->Param->DriftX", -10, 0},
        {&Made<ShinglesObj>, "\"Horiz Overlay\" ShinglesObj->Param->OverlayX", -4, -4},
        {&Made<ArcStairObj>, "\"Angle\" ArcTool->Size->Angle", -7 * 180 / pi, -2 * pi},
    };
    for (const auto& c : cases) {
        // A new object per case, so the two "Count" and the two "Horiz Drift" cases start from the
        // defaults and not from the value typed before.
        std::unique_ptr<GObj> obj = c.make();
        SCOPED_TRACE(std::string(obj->FullKey()) + " " + c.row + " " + std::to_string(c.shown));
        // The cast is needed because typing goes through the parameter block, which belongs to
        // MaxNumPanel and not to the general ObjPanel that PanelM() returns.
        MaxNumPanel* panel = dynamic_cast<MaxNumPanel*>(obj->PanelM());
        ASSERT_NE(panel, nullptr);
        // The tolerance leaves room for the value having passed through the block as a float,
        // while still being far smaller than any step between a limit and a value beyond it.
        EXPECT_NEAR(TypedValue(*panel, c.row, c.shown), c.cell, 1e-6);
    }
}

// Lengths are in system units and the rows show them unchanged: at 0.01 m per unit the wall's
// default "Width" of 0.2 m (the options record's) holds and shows 20, and a width of 0.3 m holds
// and shows 30, in its spinner and in its block.
TEST_F(MaxObjectPanels, AtACentimetrePerUnitTheWallsWidthShowsSystemUnits)
{
    // The library has to be down before the user folder is removed and the scale changed. It is
    // then started again, so that the objects made below come from a start under the new scale and
    // with default options.
    ASSERT_EQ(LibShutdown(), 1);
    // The record's defaults, not the options an earlier test saved.
    RemoveUserFolder();
    // Set between shutdown and initialisation, so no object of this test exists under the earlier
    // scale. One unit is now 0.01 m, hence 0.2 m is 0.2 / 0.01 = 20 units.
    maxsim::SetMasterScale(0.01);
    MaxUnload();
    MaxLoad();
    // Completes the restart: the host side is unloaded and loaded before the library itself comes
    // up. Without a successful start the wall below could not be made, so the check is fatal.
    ASSERT_EQ(LibInitialize(), 1);
    std::unique_ptr<GObj> wall = Made<WallObj>();
    MaxNumPanel* panel = dynamic_cast<MaxNumPanel*>(wall->PanelM());
    ASSERT_NE(panel, nullptr);
    // The concrete control type is needed for PanelValue(), ParamId() and the block calls. A row
    // that is not found gives a null pointer, which the cast passes on to the check.
    auto* width = dynamic_cast<MaxDblControl*>(RowOf(*panel, "\"Width\" NetTool->Width"));
    ASSERT_NE(width, nullptr);
    // This pair separates holding from showing: first the value of the cell, then the value of the
    // spinner. Both have to be 20, so no conversion to metres or centimetres may sit between them.
    EXPECT_NEAR(RowValue(*panel, *width), 20.0, 1e-9);
    EXPECT_NEAR(width->PanelValue(), 20.0, 1e-9);
    // The width is next changed in the cell itself and not through the row, so the test needs the
    // tag that the row's path leads to.
    Tag* tag = TagOfRow(*panel, *width);
    // The tag may be null when the path leads nowhere, so it is tested before its value is read;
    // both failures then end in the one check on cell.
    auto* cell = tag ? dynamic_cast<DblCell*>(tag->Value()) : nullptr;
    ASSERT_NE(cell, nullptr);
    // 0.3 m at 0.01 m per unit is 30 units. The cell is given system units directly, and the
    // spinner has to show the same number.
    cell->ValueM() = 0.3 / 0.01;
    EXPECT_NEAR(width->PanelValue(), 30.0, 1e-9);
    // The block is a local built from the description this panel uses, so it knows the same ids.
    // It is declared after the wall and is destroyed before it, which is why the panel has to let
    // go of it at the end of the test.
    IParamBlock2 block(*panel->DescUsedP());
    panel->SetParamBlock(&block);
    // The cell was written behind the row's back, so the row is marked as changed first; the
    // refresh then carries the 30 into the block.
    width->Dirty();
    width->Refresh();
    // A float because the block keeps this parameter in single precision; the comparison below
    // therefore allows for float rounding only.
    float shown = 0;
    ASSERT_TRUE(block.GetValue(ParamID(width->ParamId()), 0, shown, FOREVER));
    EXPECT_FLOAT_EQ(shown, 30.f);
    // 45 typed comes back as 45 units (0.45 m).
    block.SetValue(ParamID(width->ParamId()), 0, 45.f);
    // The opposite direction: the number is already in the block, as if typed by the user, and the
    // row takes it into the cell. 45 must stay 45, without another factor of 0.01 or 100.
    width->ImportFromParamBlock(0);
    EXPECT_NEAR(RowValue(*panel, *width), 45.0, 1e-6);
    // Detaches the block while it still exists. Otherwise the panel would keep a pointer to a
    // local that is destroyed before the wall.
    panel->SetParamBlock(nullptr);
}

// A line stair's block as a scene of its first version holds it: its rows' ids of then, and the
// obsolete ids the description still declares. Loading reads the stored values into the cells and
// accepts the obsolete ones.
TEST_F(MaxObjectPanels, ALineStairOfTheFirstVersionLoadsItsStoredValues)
{
    // The newly made stair stands for the object being loaded: its cells hold defaults until the
    // block is read.
    std::unique_ptr<GObj> stair = Made<LineStairObj>();
    MaxNumPanel* panel = dynamic_cast<MaxNumPanel*>(stair->PanelM());
    ASSERT_NE(panel, nullptr);
    // Built from the current description, so it accepts just the ids that are declared today. That
    // is what makes the obsolete ids below a real check.
    IParamBlock2 block(*panel->DescUsedP());
    // The four rows that still exist, under the ids they had in the first version. Two are stored
    // as integers and two as floats, so both ways of storing are covered; -2.5 also shows that a
    // negative height survives loading.
    const struct {
        const char* row;
        int id;
        // Chooses the SetValue overload. An enum and a switch are kept as int, the lengths as
        // float, and the stored type has to match the declared one.
        bool integer;
        double stored;
    } current[] = {
        {"MaxEnumControl \"\" NetTool->Side", 1332, true, 2},
        {"MaxDblControl \"Width\" NetTool->Width", 1329, false, 1.25},
        {"MaxDblControl \"Height\" LineStairObj->Height", 1326, false, -2.5},
        {"MaxBoolControl \"Locked\" NetTool->Locked", 1324, true, 1},
    };
    // First pass: confirm each row still has its old id and fill the block. The block is not
    // attached yet, so nothing written here can reach a cell early.
    for (const auto& c : current) {
        SCOPED_TRACE(c.row);
        ObjPanelControl* row = RowOf(*panel, c.row);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(dynamic_cast<MaxControl*>(row)->ParamId(), c.id);
        // The explicit conversions pick the overload: 2 goes in as an int for "Side", 1.25 as a
        // float for "Width". Both floats used here, 1.25 and -2.5, are exact in single precision.
        if (c.integer) block.SetValue(ParamID(c.id), 0, int(c.stored));
        else block.SetValue(ParamID(c.id), 0, float(c.stored));
    }
    // The first version's steps, platforms and point rows, now obsolete.
    for (int id : {1364, 1363, 1361, 1356, 1343, 1342, 1318}) EXPECT_TRUE(block.SetValue(ParamID(id), 0, 1)) << id;
    // The float ones of the obsolete ids. SetValue() returning true shows that the description
    // still declares the id; dropping one would make this fail. 1336 and 1353 are obsolete here
    // although LineRoofObj and FenceObj use the same numbers for "Locked", since ids count per
    // object.
    for (int id : {1353, 1350, 1347, 1344, 1339, 1336}) EXPECT_TRUE(block.SetValue(ParamID(id), 0, 0.5f)) << id;
    // Attached only after it is full, in the way a loaded scene presents a finished block.
    // ResetControls() then takes the stored values into the cells.
    panel->SetParamBlock(&block);
    panel->ResetControls();
    // Second pass, reading the cells after loading. It is separate because ResetControls() has to
    // see the complete block, obsolete values included, before any row is judged.
    for (const auto& c : current) {
        SCOPED_TRACE(c.row);
        EXPECT_NEAR(RowValue(*panel, *RowOf(*panel, c.row)), c.stored, 1e-6);
    }
    // The local block goes out of scope before the stair does, so the panel's pointer to it is
    // cleared first.
    panel->SetParamBlock(nullptr);
}

// Every number row of the 21 objects: a value set through one object's block, copied by id into a
// second object's block as a scene keeps it, comes back into the second object's cell.
TEST_F(MaxObjectPanels, BlockValuesComeBackUnderTheSameIds)
{
    // The same 21 classes as kObjects, but as functions, since this test needs working objects and
    // not only the shared template panels. The array holds pointers to the Made<> instantiations
    // and creates nothing by itself.
    std::unique_ptr<GObj> (*const makers[])() = {
        &Made<ElementObj>,    &Made<FenceObj>,    &Made<FloorObj>,      &Made<WallObj>,      &Made<WinDoorObj>,
        &Made<KaldoObj>,      &Made<ArcsecObj>,   &Made<BoxObj>,        &Made<CylObj>,       &Made<PipeObj>,
        &Made<SphObj>,        &Made<AutoRoofObj>, &Made<ExtendRoofObj>, &Made<LineRoofObj>,  &Made<NGonRoofObj>,
        &Made<RectRoofObj>,   &Made<ShinglesObj>, &Made<ArcStairObj>,   &Made<LineStairObj>, &Made<RectStairObj>,
        &Made<SpiralStairObj>};
    for (auto make : makers) {
        // Two separate objects of one class: saved receives the values, loaded has to end up with
        // them. They share no cell, so equal values at the end can only have come through the
        // blocks.
        std::unique_ptr<GObj> saved = make(), loaded = make();
        SCOPED_TRACE(saved->FullKey());
        MaxNumPanel* from = dynamic_cast<MaxNumPanel*>(saved->PanelM());
        MaxNumPanel* to = dynamic_cast<MaxNumPanel*>(loaded->PanelM());
        ASSERT_TRUE(from && to);
        // Rows are paired by position below, which works because both panels come from the same
        // class and are walked by the same function. The equal sizes are checked before any index
        // is used.
        std::vector<ObjPanelControl*> fromRows, toRows;
        NumberRows(*from, fromRows);
        NumberRows(*to, toRows);
        ASSERT_EQ(fromRows.size(), toRows.size());
        // Each panel has its own block, so the copy by id further down is the only link between
        // the two objects.
        IParamBlock2 a(*from->DescUsedP()), b(*to->DescUsedP());
        from->SetParamBlock(&a);
        to->SetParamBlock(&b);
        // Collects the ids of this object only. insert() reports false for an id already present,
        // which exposes two number rows sharing one parameter: the later value would overwrite the
        // earlier.
        std::set<int> ids;
        for (std::size_t k = 0; k < fromRows.size(); ++k) {
            MaxControl* row = dynamic_cast<MaxControl*>(fromRows[k]);
            ASSERT_NE(row, nullptr);
            EXPECT_TRUE(ids.insert(row->ParamId()).second) << fromRows[k]->Label().Text();
            const ParamID id = ParamID(row->ParamId());
            if (const PanIntControl* i = dynamic_cast<const PanIntControl*>(fromRows[k])) {
                // Takes the value just above the minimum, such as 2 for a "Sides" row with min=1.
                // The addition happens only when the minimum is below the maximum, so the result
                // stays in range and cannot overflow.
                const int v = i->Minimum() < i->Maximum() ? i->Minimum() + 1 : i->Minimum();
                a.SetValue(id, 0, v);
                // Brings the typed number into the first object's cell, which the final comparison
                // reads. Without it the cell would keep its default and the comparison would say
                // nothing about the value set here.
                row->ImportFromParamBlock(0);
                int stored = 0;
                // The number is read back from the first block after the import, so what is copied
                // is what that block really holds and not the v the test chose.
                ASSERT_TRUE(a.GetValue(id, 0, stored, FOREVER));
                b.SetValue(id, 0, stored);
            } else {
                // A number row that is not an integer row is taken to be a double row; its limits
                // are needed to choose a value that will not be clamped.
                const PanDblControl* d = dynamic_cast<const PanDblControl*>(fromRows[k]);
                // 0.75 is exact as a float and lies inside the ranges 0 to 1, 0 to pi/2 and the
                // unbounded ones, so nearly the same value serves different rows. A row whose
                // range excludes it gets its minimum instead.
                const float v = d->Minimum() <= 0.75 && 0.75 <= d->Maximum() ? 0.75f : float(d->Minimum());
                a.SetValue(id, 0, v);
                row->ImportFromParamBlock(0);
                float stored = 0;
                ASSERT_TRUE(a.GetValue(id, 0, stored, FOREVER));
                b.SetValue(id, 0, stored);
            }
        }
        // Loads the whole second block in one go, after all ids have been copied, as a scene
        // would. Rows whose enabling or path depends on other rows therefore see the complete set
        // of values.
        to->ResetControls();
        for (std::size_t k = 0; k < fromRows.size(); ++k) {
            // Compares cell with cell and not with the number typed, because a cell may hold
            // another unit than the panel shows, as the angle case of RangesThroughTheRows does.
            const double was = RowValue(*from, *fromRows[k]);
            // NaN has to be skipped explicitly: it is not near anything, itself included, so
            // EXPECT_NEAR would fail even with two equal objects.
            if (std::isnan(was)) continue;  // a row whose path reaches nothing without a tool
            EXPECT_NEAR(RowValue(*to, *toRows[k]), was, 1e-6) << fromRows[k]->Label().Text();
        }
        // Both blocks are locals of this iteration and are destroyed before the objects, so both
        // panels are detached from them first.
        from->SetParamBlock(nullptr);
        to->SetParamBlock(nullptr);
    }
}
