// Fuzz target: the classic forms as a careless or hostile user drives them: sets of any control
// id with any int, NaN, infinities and huge doubles, button presses and builds, over the forms of
// the registry below (the frame's test form first; each classic form adds its line; a command's
// modal form runs as the user's typing and presses through one post). Every
// stored choice stays within its list (but for a form that stores choices as given) and nothing the forms do is undefined.
//
// Input: byte 0's bits 0 to 5 pick the form (modulo the registry, so a seed keeps its form as
// forms are added; 63 takes the form 63 + byte 1, and the steps start after it), bit 6 cancels a
// command's modal form, bit 7 ends a tool run with its flag; then steps of 10 bytes: byte 0 the action
// (bits 0 and 1: 0 set, 1 press, 2 build, 3 get; bits 2 to 4 the value of a set: 0 the bytes as
// they are, 1 NaN, 2 +infinity, 3 -infinity, 4 1e308, 5 -1e308, 6 the lowest int, 7 the highest
// int), byte 1 the control (modulo the form's controls; 0xFF an id the form lacks), bytes 2 to 9
// the value (an int from the first four bytes for an "integer" control, else one or three doubles
// repeating the eight bytes). At most 64 steps.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/options/Options.h"
#include "hosts/lightwave/classic/ArcSectionTool.h"
#include "hosts/lightwave/classic/ArcStairTool.h"
#include "hosts/lightwave/classic/ArrayClone.h"
#include "hosts/lightwave/classic/AutoRoof.h"
#include "hosts/lightwave/classic/BoolTool.h"
#include "hosts/lightwave/classic/BoxTool.h"
#include "hosts/lightwave/classic/CircleLwTool.h"
#include "hosts/lightwave/classic/CloneToArray.h"
#include "hosts/lightwave/classic/CloneToLine.h"
#include "hosts/lightwave/classic/CloneToPoint.h"
#include "hosts/lightwave/classic/CloneToRadial.h"
#include "hosts/lightwave/classic/CloneToSurface.h"
#include "hosts/lightwave/classic/CurveConvert.h"
#include "hosts/lightwave/classic/CylinderTool.h"
#include "hosts/lightwave/classic/Divide.h"
#include "hosts/lightwave/classic/EdgToStair.h"
#include "hosts/lightwave/classic/ExtendRoof.h"
#include "hosts/lightwave/classic/Extrude.h"
#include "hosts/lightwave/classic/ExtrudeTool.h"
#include "hosts/lightwave/classic/FloorTool.h"
#include "hosts/lightwave/classic/FreezeNurbs.h"
#include "hosts/lightwave/classic/FurnitureTool.h"
#include "hosts/lightwave/classic/Info.h"
#include "hosts/lightwave/classic/InstManager.h"
#include "hosts/lightwave/classic/LineStairTool.h"
#include "hosts/lightwave/classic/Loft.h"
#include "hosts/lightwave/classic/MirrorTool.h"
#include "hosts/lightwave/classic/PipeTool.h"
#include "hosts/lightwave/classic/PointLwTool.h"
#include "hosts/lightwave/classic/PolygonTool.h"
#include "hosts/lightwave/classic/ProfileTool.h"
#include "hosts/lightwave/classic/QuadNurbsTool.h"
#include "hosts/lightwave/classic/QuadUVTool.h"
#include "hosts/lightwave/classic/RadialClone.h"
#include "hosts/lightwave/classic/RectangleStairTool.h"
#include "hosts/lightwave/classic/RectangleTool.h"
#include "hosts/lightwave/classic/RectangleUVTool.h"
#include "hosts/lightwave/classic/Reduce.h"
#include "hosts/lightwave/classic/RoadLines.h"
#include "hosts/lightwave/classic/RoofCircleTool.h"
#include "hosts/lightwave/classic/RoofLineTool.h"
#include "hosts/lightwave/classic/RoofRectangleTool.h"
#include "hosts/lightwave/classic/ShinglesTool.h"
#include "hosts/lightwave/classic/SphereTool.h"
#include "hosts/lightwave/classic/SpiralStairTool.h"
#include "hosts/lightwave/classic/UvRandom.h"
#include "hosts/lightwave/classic/VectorClone.h"
#include "hosts/lightwave/classic/WallTool.h"
#include "hosts/lightwave/classic/lib2d.h"
#include "hosts/lightwave/classic/q_AnalyzeTool.h"
#include "hosts/lightwave/classic/q_AngleTool.h"
#include "hosts/lightwave/classic/q_AreaTool.h"
#include "hosts/lightwave/classic/q_Boolean2DTool.h"
#include "hosts/lightwave/classic/q_CapHoleTool.h"
#include "hosts/lightwave/classic/q_CrossWalk.h"
#include "hosts/lightwave/classic/q_CursToSurfTool.h"
#include "hosts/lightwave/classic/q_DistanceTool.h"
#include "hosts/lightwave/classic/q_DragTool.h"
#include "hosts/lightwave/classic/q_ElementTool.h"
#include "hosts/lightwave/classic/q_EngraverTool.h"
#include "hosts/lightwave/classic/q_ExtendTool.h"
#include "hosts/lightwave/classic/q_FenceTool.h"
#include "hosts/lightwave/classic/q_KnifeTool.h"
#include "hosts/lightwave/classic/q_LineMagnet.h"
#include "hosts/lightwave/classic/q_MoveTool.h"
#include "hosts/lightwave/classic/q_OffsetTool.h"
#include "hosts/lightwave/classic/q_PatchTool.h"
#include "hosts/lightwave/classic/q_RotTool.h"
#include "hosts/lightwave/classic/q_RoundTool.h"
#include "hosts/lightwave/classic/q_ScaleTool.h"
#include "hosts/lightwave/classic/q_TrimTool.h"
#include "hosts/lightwave/classic/q_UCSMagnet.h"
#include "hosts/lightwave/classic/q_VolumeTool.h"
#include "hosts/lightwave/classic/q_WinDoorTool.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/startup.h"
#include "hosts/lightwave/tests/FormTestTools.h"
#include "hosts/lightwave/tests/FrameIITestTool.h"
#include "hosts/lightwave/tests/LibraryFormsTestTool.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwToolRun.h"

namespace {
// Calls abort rather than assert, so a broken rule still stops the run in a build with NDEBUG
// defined, and libFuzzer reports the input as a crash.
void Check(bool condition)
{
    if (!condition) std::abort();
}

// The registered forms: a tool's activation whose panel slot makes the form, or a command whose
// modal form takes the steps as the user's sets and presses (its control ids listed).
struct FormEntry {
    // CheckRows finds a form's extra rules by comparing this text. Renaming an entry here without
    // renaming it there drops those rules with no error.
    const char* name;
    // Handed to LwToolRun::Activate when commandIds is empty, and to LwToolRun::Command when it is
    // not.
    LwActivateFunc activate;
    // Empty for a tool. A non-empty list sends the form through RunCommandForm, which picks an id
    // by position, so reordering the list changes which control a saved input drives.
    std::vector<std::uint32_t> commandIds;
    // A form whose choices store any int as given (the tool reads what it knows).
    bool choicesAsGiven = false;
};
// The position in this table is part of the input format: an entry inserted or moved in the middle
// makes saved inputs drive other forms, while one added at the end leaves the positions before it
// alone. Numbering starts at 0, so "options" is 1 and "cap hole" is 82.
const FormEntry kForms[] = {
    {"frame II test", &Activate_q_FrameIITest, {}},
    {"options",
     &Activate_q_KALDOOptions,
     {0x8000, 0x8001, 0x8002, 0x8007, 0x8009, 0x8010, 0x8011, 0x8012, 0x8013, 0x8014}},
    {"wall", &Activate_q_WallTool, {}},
    {"cylinder", &Activate_q_CylinderTool, {}},
    {"spiral stair", &Activate_q_SpiralStairTool, {}},
    {"road lines", &Activate_q_RoadLines, {}},
    {"analyze", &Activate_q_AnalyzeTool, {}, true},
    {"auto roof", &Activate_q_AutoRoof, {}},
    {"floor", &Activate_q_FloorTool, {}},
    {"boolean 2D", &Activate_q_Boolean2DFormTest, {}},
    {"n-gon roof", &Activate_q_RoofCircleTool, {}},
    {"bool", &Activate_q_BoolTool, {}},
    {"profile", &Activate_q_ProfileTool, {}},
    {"line roof", &Activate_q_RoofLineTool, {}},
    {"polygon", &Activate_q_PolygonTool, {}},
    {"instance manager", &Activate_InstManager, {}},
    {"rectangle stair", &Activate_q_RectangleStairTool, {}},
    {"edge to stair", &Activate_q_EdgToStairTool, {}},
    {"line stair", &Activate_q_LineStairTool, {}},
    {"window and door", &Activate_q_WinDoorTool, {}},
    {"radial clone", &Activate_RadialClone, {}},
    {"vector clone", &Activate_VectorClone, {}},
    {"move", &Activate_q_MoveTool, {}},
    {"extrude", &Activate_q_Extrude, {}, true},
    {"curve conversion", &Activate_q_CurveConvert, {}, true},
    {"extend", &Activate_q_ExtendTool, {}},
    {"freeze nurbs", &Activate_q_FreezeNurbsTool, {}},
    {"reduce", &Activate_q_Reduce, {}},
    {"curves to surface", &Activate_q_CursToSurfTool, {}},
    // 40 to 43
    {"clone to array", &Activate_CloneToArray, {}},
    {"clone to radial", &Activate_CloneToRadial, {}},
    {"clone to point", &Activate_CloneToPoint, {}},
    {"array clone", &Activate_ArrayClone, {}},
    {"select random", &Activate_q_SelectRandom, {0x8000, 0x8001, 0x8002}},
    {"surface random",
     &Activate_q_SurfaceRandom,
     {0x8001, 0x8002, 0x8000, 0x8010, 0x8013, 0x8012, 0x8020, 0x8023, 0x8022, 0x8030, 0x8033, 0x8032, 0x8040, 0x8043,
      0x8042, 0x8050, 0x8053, 0x8052}},
    {"fence", &Activate_q_FenceTool, {}},
    {"extend roof", &Activate_q_ExtendRoof, {}},
    {"roof rectangle", &Activate_q_RoofRectangleTool, {}},
    {"UCS face", &Activate_q_UCSface, {}},
    {"angle", &Activate_q_AngleTool, {}},
    {"rotate", &Activate_q_RotTool, {}},
    {"sphere", &Activate_q_SphereTool, {}},
    {"point", &Activate_q_PointTool, {}},
    {"patch", &Activate_q_PatchTool, {}},
    {"quad to nurbs", &Activate_q_QuadNurbsTool, {}},
    {"extrude tool", &Activate_q_ExtrudeTool, {}},
    {"offset", &Activate_q_OffsetTool, {}},
    {"area", &Activate_q_AreaTool, {}, true},
    {"scale", &Activate_q_ScaleTool, {}},
    {"rectangle", &Activate_q_RectangleTool, {}},
    {"box", &Activate_q_BoxTool, {}},
    {"engraver", &Activate_q_EngraverTool, {}},
    {"mirror", &Activate_q_MirrorTool, {}},
    {"UCS magnet", &Activate_q_UCSMagnetTool, {}},
    {"clone to line", &Activate_CloneToLine, {}},
    {"architectural library", &Activate_q_ArchLibFormTest, {}},
    {"uv random", &Activate_UvRandom, {}},
    {"quad mapper", &Activate_q_QuadUVTool, {}},
    {"round", &Activate_q_RoundTool, {}},
    {"circle", &Activate_q_CircleTool, {}},
    {"clone to surface", &Activate_CloneToSurface, {}},
    {"arc stair", &Activate_q_ArcStairTool, {}},
    {"arc section", &Activate_q_ArcSectionTool, {}},
    {"rectangle UV", &Activate_q_RectangleUVTool, {}},
    {"shingles", &Activate_q_ShinglesTool, {}},
    {"volume", &Activate_q_VolumeTool, {}, true},
    {"line magnet", &Activate_q_LineMagnetTool, {}},
    {"cross walk", &Activate_q_CrossWalk, {}, true},
    {"distance", &Activate_q_DistanceTool, {}, true},
    {"mesh info", &Activate_q_Info, {}},
    // 70 to 82
    {"element", &Activate_q_ElementTool, {}},
    {"2D library", &Activate_q_lib2d, {}},
    {"pipe", &Activate_q_PipeTool, {}},
    {"knife", &Activate_q_KnifeTool, {}},
    {"drag", &Activate_q_DragTool, {}},
    {"curve divide", &Activate_q_CurDivide, {}},
    {"loft", &Activate_q_LoftTool, {}},
    {"trim", &Activate_q_TrimTool, {}},
    {"3D library", &Activate_q_lib3d, {}},
    {"1D library", &Activate_q_lib1d, {}},
    {"furniture", &Activate_q_FurnitureTool, {}},
    {"DudiVaz library", &Activate_q_ArchLib, {}},
    {"cap hole", &Activate_q_CapHoleTool, {}},
};
// 83 entries at present, more than the six bits of byte 0 can number, which is why the value 63
// borrows a second byte.
constexpr int kFormCount = int(sizeof kForms / sizeof kForms[0]);

// Compares the stored index of each pop-up with the length of the list the form shows for it at
// that moment. It runs after activation and again after each step, so a list that shrinks under a
// stored index is caught as well as a bad set.
void CheckChoices(LwHostForm& form, const FormEntry& entry)
{
    // For these forms a stored int outside the list is accepted behaviour. CheckRows still runs
    // for them and holds the narrower rules, such as those for "area" and "volume".
    if (entry.choicesAsGiven) return;
    for (const LwHostForm::Control& c : form.controls) {
        if (c.ctrlClass != "iChoice") continue;
        const int n = int(form.StringList(c.id).size());
        const int* v = static_cast<const int*>(form.Get(c.id));
        // An empty list has no valid index and a null value has nothing to compare, so both are
        // passed over. With a list of 3, the values 0, 1 and 2 pass, while -1 and 3 abort.
        if (n > 0 && v) Check(*v >= 0 && *v < n);
    }
}
// The rows whose ranges the choice lists do not give: each shown value within its row's bounds.
void CheckRows(LwHostForm& form, const FormEntry& entry)
{
    // A std::string, so that each == below compares the characters; two const char pointers would
    // compare addresses.
    const std::string name = entry.name;
    // The cast trusts the caller to know the control's type: an id read through the wrong one of
    // these two helpers would reinterpret the stored bytes. Null comes back for an id the form
    // does not have, hence the null tests below.
    const auto integer = [&form](std::uint32_t id) { return static_cast<const int*>(form.Get(id)); };
    const auto real = [&form](std::uint32_t id) { return static_cast<const double*>(form.Get(id)); };
    if (name == "instance manager") {
        const int* rows = integer(kInstPreviewRows);
        Check(!rows || *rows >= 1);
    }
    if (name == "edge to stair") {
        const int* sides = integer(0x8405);
        Check(!sides || (*sides >= 2 && *sides <= 1024));
    } else if (name == "auto roof") {
        const int* plane = integer(kAutoRoofViewport);
        const double* slope = real(kAutoRoofSlope);
        const int* cycles = integer(kAutoRoofMaxCycles);
        Check(!plane || (*plane >= 0 && *plane <= 6));
        // The upper bound is pi/2, so the slope is an angle in radians from flat to upright. NaN
        // fails as well, since its comparisons are false, and so do both infinities.
        Check(!slope || (*slope >= 0.0 && *slope <= 1.5707963267948966));
        Check(!cycles || *cycles >= 1);
    } else if (name == "extend roof") {
        const int* axis = integer(kExtendRoofViewport);
        const int* reduce = integer(kExtendRoofReduce);
        Check(!axis || (*axis >= 0 && *axis <= 6));
        Check(!reduce || *reduce == 0 || *reduce == 1);
    } else if (name == "roof rectangle") {
        for (std::uint32_t id : {0x8653u, 0x8655u, 0x8656u})
            if (const double* slope = real(id)) Check(*slope >= 0.0 && *slope <= 1.5707963267948966);
        // A lower bound alone turns away negatives, NaN and minus infinity, but lets 1e308 and
        // plus infinity through. The same holds for the other size rows below that test only for
        // zero or more.
        for (std::uint32_t id : {0x8412u, 0x8413u})
            if (const double* size = real(id)) Check(*size >= 0.0);
    } else if (name == "floor") {
        const int* axis = integer(kFloorViewport);
        const int* count = integer(kFloorCount);
        const double* offsetTol = real(kFloorOffsetTol);
        const double* freezeTol = real(kFloorFreezeTol);
        Check(!axis || (*axis >= 0 && *axis <= 6));
        Check(!count || *count >= 1);
        Check(!offsetTol || *offsetTol >= kFloorMinTolerance);
        Check(!freezeTol || *freezeTol >= kFloorMinTolerance);
        for (std::uint32_t id : {kFloorUVSizeU, kFloorUVSizeV})
            if (const double* size = real(id)) Check(*size >= 0.0);
    } else if (name == "boolean 2D") {
        const double* threshold = real(kBoolean2DThreshold);
        // The factor just under 1 gives the bound a relative slack of 1e-12, so a value clamped to
        // the minimum and then rounded slightly lower by a conversion still passes. The minimum
        // itself is about 1.59e-6.
        Check(!threshold || *threshold >= 0.01 / 6300.0 * (1 - 1e-12));
    } else if (name == "profile") {
        const OPTIONS* o = options.Obj();
        // Read from the global options record, not through the form, so the rule covers what is
        // stored even when no control shows it.
        Check(o && o->railDivisions >= 1 && o->railDivisions <= kProfMaxRailDivisions);
        const double* freeze = real(kProfFreezeError);
        const int* rows = integer(kProfPreviewRows);
        Check(!freeze || *freeze > 0.0);
        Check(!rows || *rows >= 1);
        for (std::uint32_t id : {kProfUVSizeU, kProfUVSizeV})
            if (const double* v = real(id)) Check(*v >= 0.0);
    } else if (name == "window and door") {
        const OPTIONS* o = options.Obj();
        // Layer 0 has to stay active whatever is pressed or set.
        Check(o && o->winDoorLayerActive[0] == 1);
        // The current layer must be a valid index below kWinDoorLayers, the same range the loop
        // after it uses on the options arrays.
        Check(WinDoorLayer() >= 0 && WinDoorLayer() < kWinDoorLayers);
        // Each layer is tested, not just the current one, so a set that writes to the wrong layer
        // is noticed too. The stored values are 0 to 3; a 4 or a -1 kept as given aborts.
        for (int j = 0; j < kWinDoorLayers; ++j) Check(o->winDoorRotate90[j] >= 0 && o->winDoorRotate90[j] < 4);
        const int* rows = integer(kWdPreviewRows);
        Check(!rows || *rows >= 1);
        for (std::uint32_t id : {kWdUVSizeU, kWdUVSizeV})
            if (const double* v = real(id)) Check(*v >= 0.0);
    } else if (name == "fence") {
        for (std::uint32_t id : {kFenFenceRows, kFenColumnRows})
            if (const int* rows = integer(id)) Check(*rows >= 1);
        const OPTIONS* o = options.Obj();
        Check(o && (o->shapeInstances == 0 || o->shapeInstances == 1));
    } else if (name == "n-gon roof") {
        const int* sides = integer(kRoofCircSides);
        const double* slope = real(kRoofCircSlope);
        // Here the control must exist: a null pointer fails the check. Rows written as "!p || ..."
        // may be absent, so changing one style into the other changes what the form is required to
        // show.
        Check(sides && *sides >= 3);
        Check(slope && *slope >= 0.0 && *slope <= 1.5707963267948966);
        for (std::uint32_t id : {kRoofCircUVSizeU, kRoofCircUVSizeV})
            if (const double* v = real(id)) Check(*v >= 0.0);
    } else if (name == "line roof") {
        for (std::uint32_t id : {kRoofLineSideSlope, kRoofLineFrontSlope, kRoofLineBackSlope})
            if (const double* v = real(id)) Check(*v >= 0.0 && *v <= 1.5707963267948966);
        for (std::uint32_t id : {kRoofLineWidth, kRoofLineUVSizeU, kRoofLineUVSizeV})
            if (const double* v = real(id)) Check(*v >= 0.0);
        const int* colour = integer(kRoofLineSketchColor);
        // Indexes one of the thirteen sketch colours, 0 to 12. The forms that also accept -1 have
        // their own, wider test, so the two ranges must not be merged.
        Check(colour && *colour >= 0 && *colour <= 12);
    } else if (name == "area") {
        // The unit list names two of the thirteen systems the row stores.
        const int* unit = integer(kAreaUnit);
        const int* colour = integer(kAreaSketchColor);
        // CheckChoices skips this form because its list is shorter than the range stored here,
        // which leaves this line as the only bound on the unit.
        Check(unit && *unit >= 0 && *unit < 13);
        Check(!colour || (*colour >= -1 && *colour <= 12));
        for (std::uint32_t id : {kAreaColorMode, kAreaMode})
            if (const int* v = integer(id)) Check(*v == 0 || *v == 1);
    } else if (name == "rectangle" || name == "box") {
        // One branch serves two forms with different row ids. The casts give both sides of the
        // conditional the same plain integer type.
        const int* rows = integer(name == "box" ? std::uint32_t(kBoxPreviewRows) : std::uint32_t(kRectPreviewRows));
        Check(!rows || *rows >= 1);
        // For "rectangle" the pointer is null and the loop checks nothing; the size rows are
        // tested for "box" only.
        for (std::uint32_t id : {kBoxSizeU, kBoxSizeV})
            if (const double* v = name == "box" ? real(id) : nullptr) Check(*v >= 0.0);
    } else if (name == "extrude tool") {
        for (std::uint32_t id : {kExtrudeToolSizeU, kExtrudeToolSizeV})
            if (const double* v = real(id)) Check(*v >= 0.0);
        const double* freeze = real(kExtrudeToolFreezeErr);
        // The same slack as for the 2D boolean threshold, around a minimum ten times larger, about
        // 1.59e-5.
        Check(!freeze || *freeze >= 0.1 / 6300.0 * (1 - 1e-12));
    } else if (name == "offset") {
        const double* tolerance = real(kOffsetTolerance);
        Check(!tolerance || *tolerance >= 0.1 / 6300.0 * (1 - 1e-12));
    } else if (name == "round") {
        const int* divisions = integer(kFilletDivisions);
        Check(!divisions || (*divisions >= 2 && *divisions <= 1024));
        const double* angle = real(kFilletAngle);
        Check(!angle || *angle >= 0.0);
    } else if (name == "polygon") {
        const int* colour = integer(kPolygonSketchColor);
        Check(colour && *colour >= 0 && *colour <= 12);
    } else if (name == "mirror") {
        const int* cloned = integer(kMirrorCloned);
        Check(cloned && (*cloned == 0 || *cloned == 1));
    } else if (name == "UCS magnet") {
        const double* t = real(kUCSMagnetThreshold);
        // Only NaN and the infinities are ruled out. A negative threshold or 1e308 passes, so code
        // that uses the value cannot count on a sensible size.
        Check(t && std::isfinite(*t));
    } else if (name == "arc stair") {
        const int* sides = integer(0x8405);
        const int* count = integer(0x8018);
        Check(!sides || (*sides >= 2 && *sides <= 1024));
        Check(!count || *count >= 1);
        if (const double* depth = real(0x8008)) Check(*depth >= 0.0);
    } else if (name == "shingles") {
        const int* rows = integer(kShinPreviewRows);
        const double* drift = real(kShinDriftX);
        // Rows have an upper limit here, unlike the preview rows of the other forms, which are
        // only required to be at least 1.
        Check(!rows || (*rows >= 1 && *rows <= 64));
        Check(!drift || (*drift >= 0.0 && *drift <= 1.0));
    } else if (name == "arc section") {
        const int* sides = integer(kArcSecSides);
        // The minimum is 1, where the stair forms require 2.
        Check(!sides || (*sides >= 1 && *sides <= 1024));
        for (std::uint32_t id : {kArcSecInvRadius, kArcSecSizeU, kArcSecSizeV})
            if (const double* v = real(id)) Check(*v >= 0.0);
    } else if (name == "volume") {
        // The unit list names two of the thirteen systems the row stores.
        const int* unit = integer(kVolumeUnit);
        const int* colour = integer(kVolumeSketchColor);
        const int* mode = integer(kVolumeColorMode);
        Check(unit && *unit >= 0 && *unit < 13);
        Check(!colour || (*colour >= -1 && *colour <= 12));
        Check(mode && (*mode == 0 || *mode == 1));
    } else if (name == "element" || name == "2D library") {
        const OPTIONS* o = options.Obj();
        const std::uint32_t rowsId = name == "element" ? std::uint32_t(kElemPreviewRows) : kLib2dPreviewRows;
        const int* rows = integer(rowsId);
        Check(!rows || *rows >= 1);
        Check(o && (o->shapeInstances == 0 || o->shapeInstances == 1));
        // Both forms of this branch are held to the same shared library2D record, so a value one
        // of them writes has to suit the other.
        Check(o && (o->library2D.shapeType == 0 || o->library2D.shapeType == 1));
    } else if (name == "line magnet") {
        const double* t = real(kLineMagnetThreshold);
        Check(t && std::isfinite(*t));
    } else if (name == "cross walk") {
        const int* colour = integer(kCrossWalkSketchColor);
        Check(colour && *colour >= -1 && *colour <= 12);
        // These measures have to be finite but may be zero or negative.
        for (std::uint32_t id :
             {kCrossWalkLength, kCrossWalkWidth, kCrossWalkLineWidth, kCrossWalkLineSpace, kCrossWalkZebraOffset,
              kCrossWalkSideLineLength, kCrossWalkSideLineWidth, kCrossWalkSideLineSpace})
            if (const double* v = real(id)) Check(std::isfinite(*v));
    } else if (name == "pipe") {
        const OPTIONS* o = options.Obj();
        Check(o && o->railDivisions >= 1 && o->railDivisions <= 1024);
        const int* colour = integer(kPipeSketchColor);
        const int* sides = integer(kPipeSides);
        const double* weight = real(kPipeWeight);
        Check(colour && *colour >= -1 && *colour <= 12);
        Check(!sides || (*sides >= 1 && *sides <= 1024));
        // Strictly above zero, unlike the widths and offsets below, which may be 0 but must also
        // be finite.
        Check(!weight || *weight > 0.0);
        for (std::uint32_t id : {kPipeWidth, kPipeOffset, kPipeUVSizeU, kPipeUVSizeV})
            if (const double* v = real(id)) Check(std::isfinite(*v) && *v >= 0.0);
        // No sign is required of the radius: a negative one passes, and only NaN and the
        // infinities abort.
        if (const double* radius = real(kPipeRadius)) Check(std::isfinite(*radius));
    } else if (name == "curve divide") {
        const int* count = integer(kCurDivideCount);
        Check(count && *count >= 2 && *count <= 1024);
    }
}
// A command form: each step a set (an int, a double or, for the path, a text of the value's
// bytes, 300 characters for the value 4), a press, or nothing; confirmed unless bit 6 of byte 0
// is set. Every stored value within its bounds afterwards.
void RunCommandForm(LwHost& host, const FormEntry& entry, const std::uint8_t* data, std::size_t size, std::size_t head)
{
    constexpr std::size_t kStep = 10, kMaxSteps = 64;
    // The second member is the user's closing answer, 1 to confirm and 0 to cancel. The sets are
    // queued in either case, so a cancelled form has also been typed into.
    LwHost::ModalAnswer answer{{}, (data[0] & 0x40) ? 0 : 1};
    // The caller guarantees that head is not above size, so the subtraction cannot wrap. The
    // division drops an incomplete last step: 36 bytes with a head of 1 leave 35, which gives 3
    // steps and 5 unused bytes.
    std::size_t steps = (size - head) / kStep;
    if (steps > kMaxSteps) steps = kMaxSteps;
    const int count = int(entry.commandIds.size());
    for (std::size_t s = 0; s < steps; ++s) {
        const std::uint8_t* p = data + head + s * kStep;
        // The modulo needs a non-empty list, which the caller has tested. For "select random" with
        // its three ids, a byte of 4 gives 4 % 3 = 1, the id 0x8001.
        const std::uint32_t id = p[1] == 0xFF ? 0x8FFE : entry.commandIds[p[1] % count];
        const int kind = (p[0] >> 2) & 7;
        if ((p[0] & 3) == 1) {
            // The final true marks a press, so the value and the text stay empty. Actions 2 and 3
            // queue nothing, as a modal form has no build or get step here.
            answer.sets.push_back({id, {0, 0, 0}, {}, true});
        } else if ((p[0] & 3) == 0) {
            std::int32_t i = 0;
            // Copied with memcpy because p + 2 need not be aligned for an int.
            std::memcpy(&i, p + 2, sizeof i);
            if (kind == 6) i = std::numeric_limits<std::int32_t>::min();
            if (kind == 7) i = std::numeric_limits<std::int32_t>::max();
            // A set carries both a number and a text made from the same bytes, since the control's
            // type is not looked up here. The text ends at the first zero byte, or keeps all 8
            // when there is none, because substr accepts npos as a length.
            std::string text(reinterpret_cast<const char*>(p + 2), 8);
            text = text.substr(0, text.find('\0'));
            // Longer than the 260 bytes allowed for the library folder below, so this case tries
            // the limit on the path.
            if (kind == 4) text.assign(300, 'x');
            answer.sets.push_back({id, {double(i), 0, 0}, text});
        }
    }
    // Queued before the command runs: the modal form opens and closes inside Command, so there is
    // no later moment to feed it steps.
    host.modalAnswers.push_back(answer);
    {
        LwToolRun run(host);
        run.Command(entry.activate);
    }
    // Read after the run object is gone, so whatever its destructor does is covered too. The rules
    // are about the shared options, not one form, and are tested whichever command ran and also
    // after a cancel.
    const OPTIONS* o = options.Obj();
    Check(o != nullptr);
    Check(o->snapOptions.snapThresholdPix >= 1 && o->snapOptions.snapThresholdPix <= 30);
    Check(o->nurbsDivisions >= 1);
    // A null text counts as empty, because strlen on null is undefined. Staying below 260 leaves
    // room for the terminating zero in a buffer of 260.
    Check(std::strlen(o->LibraryFolder().Text() ? o->LibraryFolder().Text() : "") < 260);
    Check(o->randomSeed >= 0);
    // Written as two comparisons, so a ratio of NaN aborts as well.
    Check(o->selectRandomRatio >= 0 && o->selectRandomRatio <= 1);
    Check(o->surfaceRandomCount >= 2 && o->surfaceRandomCount <= 5);
    Check(o->surfaceRandomMode >= 0 && o->surfaceRandomMode <= 1);
}
}  // namespace

// The entry point libFuzzer calls for each input, with C linkage so that it is found under this
// exact name. It chooses a form, runs it in one of two ways, and returns 0 even for inputs that
// are too short or refused.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kStep = 10, kMaxSteps = 64;
    if (size < 1) return 0;
    // A function-local static, so Startup runs once per process while the host below is made anew
    // for each input. Nothing here resets the global options in between, so a failure may depend
    // on inputs run earlier.
    static void* started = Startup();
    Check(started != nullptr || options.Obj() != nullptr);

    LwHost host;
    // Comes before the activation, so that the form is made against this input's host and not an
    // earlier one.
    host.MakeCurrent();
    int pick = data[0] & 0x3f;
    std::size_t head = 1;
    // With 83 forms, a second byte of 0 to 19 reaches forms 63 to 82, and 20 wraps round to form 0
    // (63 + 20 = 83). A lone byte with the value 63 keeps head at 1 and opens form 63 with no
    // steps.
    if (pick == 63 && size >= 2) {
        pick += data[1];
        head = 2;
    }
    const FormEntry& entry = kForms[pick % kFormCount];
    if (!entry.commandIds.empty()) {
        RunCommandForm(host, entry, data, size, head);
        return 0;
    }
    {
        // Declared in an inner scope after host, so the run is destroyed while the host it refers
        // to still exists.
        LwToolRun run(host);
        // A refused activation ends the input without counting as a failure; once it succeeds, the
        // panel must exist.
        if (run.Activate(entry.activate, kLwMeshEditToolVersion) != 0) return 0;
        LwHostForm* form = run.Panel();
        Check(form != nullptr);
        // Tested before the first step too, so the values a form opens with must already obey the
        // rules.
        CheckChoices(*form, entry);
        CheckRows(*form, entry);
        std::size_t steps = (size - head) / kStep;
        if (steps > kMaxSteps) steps = kMaxSteps;
        for (std::size_t s = 0; s < steps; ++s) {
            const std::uint8_t* p = data + head + s * kStep;
            // Counted again at each step, so the modulo below follows the form if its controls
            // change. A form without controls uses the unknown id, which avoids a modulo by zero.
            const int count = int(form->controls.size());
            const std::uint32_t id = p[1] == 0xFF || count == 0 ? 0x8FFE : form->controls[p[1] % count].id;
            // Null for an id the form lacks. The steps below use that to demand that such an id is
            // refused by a set and gives nothing on a get.
            const LwHostForm::Control* c = form->Find(id);
            switch (p[0] & 3) {
                case 0: {
                    std::int32_t i = 0;
                    double d = 0.0;
                    // Both values are taken from the same bytes, and the control's type later
                    // decides which one is sent. The copies avoid unaligned reads.
                    std::memcpy(&i, p + 2, sizeof i);
                    std::memcpy(&d, p + 2, sizeof d);
                    // Cases 1 to 5 change only the double and 6 and 7 only the int, so a special
                    // value for the other type leaves the raw bytes in use. An action byte of 0x18
                    // is a set (0x18 & 3 = 0) of kind 6, the lowest int; 0x04 is a set of kind 1,
                    // NaN.
                    switch ((p[0] >> 2) & 7) {
                        case 1:
                            d = std::numeric_limits<double>::quiet_NaN();
                            break;
                        case 2:
                            d = std::numeric_limits<double>::infinity();
                            break;
                        case 3:
                            d = -std::numeric_limits<double>::infinity();
                            break;
                        case 4:
                            d = 1e308;
                            break;
                        case 5:
                            d = -1e308;
                            break;
                        case 6:
                            i = std::numeric_limits<std::int32_t>::min();
                            break;
                        case 7:
                            i = std::numeric_limits<std::int32_t>::max();
                            break;
                        default:
                            break;
                    }
                    // Three equal doubles, because a control may read a vector from the pointer;
                    // with a single double it would read past the end. A scalar control takes the
                    // first.
                    double three[3] = {d, d, d};
                    const bool integer = c && c->dataType == "integer";
                    const int answer = run.Set(id, integer ? static_cast<void*>(&i) : static_cast<void*>(three));
                    // A set may answer only 0 or 2, and the next line narrows that to 0 for an id
                    // without a control.
                    Check(answer == 0 || answer == 2);
                    if (!c) Check(answer == 0);
                    break;
                }
                case 1:
                    run.Press(id);
                    break;
                case 2:
                    run.Build();
                    break;
                default:
                    // Only the unknown id is tested here; controls that exist are already read by
                    // the checks after each step.
                    if (!c) Check(form->Get(id) == nullptr);
                    break;
            }
            // Repeated after each step, whatever its action, so a failure stops at the step that
            // broke the rule and not at the end of the input.
            CheckChoices(*form, entry);
            CheckRows(*form, entry);
        }
        // The tool run is ended before Done, and both happen while the run object is alive. The
        // flag from bit 7 lets the inputs cover both ways of ending.
        run.End((data[0] & 0x80) != 0);
        run.Done();
    }
    return 0;
}
