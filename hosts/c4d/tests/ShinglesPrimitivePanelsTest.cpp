// The shingles, sphere, cylinder and arc-section templates against row lists written from their
// tables: kinds, labels, paths, items, ranges, flags, conditions and registered paths; labels under
// a marking look-up (path names, empty labels and "$small" as they stand); the tag look-ups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/cell/model/TagPath.h"
#include "core/foundation/Language.h"
#include "core/gx/panel/ObjPanelSwitchCase.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/gx/panel/PanelRows.h"
#include "core/library/ShinglesPresetCell.h"
#include "core/library/host/ShinglesObj.h"
#include "core/library/panel/PanGxControl.h"
#include "core/objects/host/ArcsecObj.h"
#include "core/objects/host/CylObj.h"
#include "core/objects/host/SphObj.h"
#include "core/scene/Choice.h"
#include "hosts/c4d/C4dPluginClasses.h"
#include "hosts/c4d/C4dWrap.h"
#include "hosts/c4d/tests/C4dPluginFixture.h"
#include "testing/c4d/C4dPanelDump.h"

// These keys are spelled out again as text in SH and PARAM below. A changed key stops the build
// here instead of showing up as dozens of differing rows.
static_assert(ShinglesObj::kShortKey == 0xd80d4c2c85d0f1faULL);
static_assert(ShinglesPresetCell::kShortKey == 0xbf89f0a188b04baaULL);

namespace {

using Lines = std::vector<std::string>;

// Ids and parents that are rows read "*" (groups keep Gk, the top level 802).
std::string Masked(std::string line)
{
    // The leading space and the equals sign keep " id=" from matching " ids=". Only a run of
    // digits is replaced: " id=1203 parent=G4" becomes " id=* parent=G4", while "G4", "802" and a
    // negative id such as -1 stay readable and are still compared.
    for (const char* key : {" id=", " parent="}) {
        const std::size_t at = line.find(key);
        if (at == std::string::npos) continue;
        const std::size_t from = at + std::strlen(key);
        std::size_t to = from;
        while (to < line.size() && std::isdigit(static_cast<unsigned char>(line[to]))) ++to;
        if (to > from && line.compare(from, to - from, "802") != 0) line.replace(from, to - from, "*");
    }
    return line;
}

// The rows from the first one starting with head up to the registered paths (or the hidden rows).
Lines From(const Lines& dump, const std::string& head)
{
    Lines out;
    bool in = false;
    for (const std::string& l : dump) {
        // The stop is tested before the start, so a head that does not occur above the registered
        // paths gives an empty list, and the comparison with the expected rows fails.
        if (l.rfind("path ", 0) == 0 || l.rfind("C4dHiddenDataControl ", 0) == 0) break;
        in = in || l.rfind(head, 0) == 0;
        if (in) out.push_back(Masked(l));
    }
    return out;
}

Lines Paths(const Lines& dump)
{
    Lines out;
    // Order and repeats are kept, since a path registered twice is expected twice. The five
    // characters cut off are "path ".
    for (const std::string& l : dump)
        if (l.rfind("path ", 0) == 0) out.push_back(l.substr(5));
    return out;
}

Lines Groups(const Lines& dump)
{
    Lines out;
    // The space after the class name is part of the match, and horizontal groups begin with
    // another name, so neither they nor other rows slip in. Cutting at " cond=" leaves class,
    // label, path and flags.
    for (const std::string& l : dump)
        if (l.rfind("C4dGroupControl ", 0) == 0) out.push_back(l.substr(0, l.find(" cond=")));
    return out;
}

// These macros are bare string literals that the compiler joins with their neighbours, so SH
// "->PresetLib" VIEW is one text, "ShinglesObj(d80d4c2c85d0f1fa)->PresetLib(9f7d0e96324b3c38)".
// They have to stay literals, as a std::string would not join this way.
#define SH "ShinglesObj(d80d4c2c85d0f1fa)"
#define VIEW "(9f7d0e96324b3c38)"
#define BOOLC "(17d0ca2cda205bee)"
#define INTC "(df95f7aa8d070204)"
#define DIST "(c192119123276a27)"
#define PARAM SH "->Param(bf89f0a188b04baa)"
// This is the largest finite double as the dump prints it, so a range that uses it is in effect
// open on that side: ANY_LENGTH on both sides, POS_LENGTH upwards from 0.
#define LARGEST "1.7976931348623157e+308"
#define ANY_LENGTH "unit=1 min=-" LARGEST " max=" LARGEST " step=1"
#define POS_LENGTH "unit=1 min=0 max=" LARGEST " step=1"

// The plain length rows of the "Settings" group differ in label and tag alone. The parent G8 is
// fixed in the text, so a group added or removed before "Settings" means changing the number here
// too.
#define SETTING(label, tag) \
    "C4dDblControl \"" label "\" " PARAM "->" tag DIST " " ANY_LENGTH " cond=0 id=* parent=G8 ids=1"

// The shingles template from "Auto Parent" on; the switches' cases are no rows of their own.
const Lines kShinglesRows = {
    R"(C4dGroupControl "Auto Parent"  flags=0,1 cond=0 id=G1 parent=802 ids=3)",
    R"(C4dHGroupControl ""  cond=0 id=* parent=G1 ids=2)",
    R"(C4dBtnControl "Change Parent" Choice(d80d4c2c85d0f1fa) cond=0 id=* parent=* ids=1)",
    R"(C4dComboControl "Auto Parent" Opt(b6b7589b51233f08)->PickAutoParent(60d3f20fce943fab)->Mode(bddab4ec934467d9) items=[manual|selected|picked] cond=0 id=* parent=* ids=1)",
    R"(C4dGroupControl "Preset"  flags=0,1 cond=0 id=G2 parent=802 ids=3)",
    R"(C4dLibViewControl "Preset" )" SH "->PresetLib" VIEW R"( cond=0 id=* parent=G2 ids=4)",
    R"(C4dBtnControl "New Preset" )" SH R"( cond=0 id=* parent=G2 ids=1)",
    R"(C4dBtnControl "Save Preset" )" SH R"( cond=0 id=* parent=G2 ids=1)",
    R"(C4dBtnControl "Delete Preset" )" SH R"( cond=0 id=* parent=G2 ids=1)",
    R"(C4dBtnControl "New Dir" )" SH R"( cond=0 id=* parent=G2 ids=1)",
    R"(C4dBtnControl "Delete Dir" )" SH R"( cond=0 id=* parent=G2 ids=1)",
    R"(C4dGroupControl "Shingle"  flags=0,1 cond=0 id=G3 parent=802 ids=3)",
    R"(C4dGxControl "ShingleShapeLib"  views=[)" SH "->ShingleShapeLib" VIEW R"(] cond=0 id=* parent=G3 ids=1)",
    R"(C4dBoolControl "Enabled" )" SH "->ShingleEnabled" BOOLC R"( cond=0 id=* parent=G3 ids=1)",
    R"(C4dLibViewControl "ShingleShapeLib" )" SH "->ShingleShapeLib" VIEW R"( cond=1 id=* parent=G3 ids=4)",
    R"(C4dGroupControl "Left-Right"  flags=0,1 cond=0 id=G4 parent=802 ids=3)",
    R"(C4dGxControl "LeftShapeLib" )" SH "->LeftRightSwitch" INTC " views=[" SH "->LeftShapeLib" VIEW "|" SH
    "->RightShapeLib" VIEW R"(] cond=0 id=* parent=G4 ids=1)",
    R"(C4dEnumControl "" )" SH "->LeftRightSwitch" INTC R"( items=[Left|Right] cond=0 id=* parent=G4 ids=3)",
    R"(C4dGroupControl "Slope shingles"  flags=0,1 cond=0 id=G5 parent=802 ids=3)",
    R"(C4dGxControl "SlopeShapeLib" )" SH "->SlopeSwitch" INTC " views=[" SH "->SlopeShapeLib" VIEW "|" SH
    "->SlopeEndShapeLib" VIEW R"(] cond=0 id=* parent=G5 ids=1)",
    R"(C4dEnumControl "" )" SH "->SlopeSwitch" INTC R"( items=[Slope|End] cond=0 id=* parent=G5 ids=3)",
    R"(C4dGroupControl "Ridge shingles"  flags=0,1 cond=0 id=G6 parent=802 ids=3)",
    R"(C4dGxControl "TopShapeLib" )" SH "->TopSwitch" INTC " views=[" SH "->TopShapeLib" VIEW "|" SH
    "->TopStartShapeLib" VIEW "|" SH "->TopEndShapeLib" VIEW R"(] cond=0 id=* parent=G6 ids=1)",
    R"(C4dEnumControl "" )" SH "->TopSwitch" INTC R"( items=[Top|Start|End] cond=0 id=* parent=G6 ids=4)",
    R"(C4dGroupControl "Connector"  flags=0,1 cond=0 id=G7 parent=802 ids=3)",
    R"(C4dGxControl "$small"  views=[)" SH "->ConnectorShapeLib" VIEW R"(] cond=0 id=* parent=G7 ids=1)",
    R"(C4dComboControl "" )" SH "->ConnectorListAct" INTC R"( items=[] cond=0 id=* parent=G7 ids=1)",
    R"(C4dBtnControl "Add" )" SH R"( cond=0 id=* parent=G7 ids=1)",
    R"(C4dBtnControl "Delete" )" SH R"( cond=1 id=* parent=G7 ids=1)",
    R"(C4dLibViewControl "ConnectorShapeLib" )" SH "->ConnectorShapeLib" VIEW R"( cond=1 id=* parent=G7 ids=4)",
    R"(C4dGroupControl "Settings"  flags=0,1 cond=0 id=G8 parent=802 ids=3)",
    R"(C4dBoolControl "Allow Shingle Scaling" )" PARAM "->Scaling" BOOLC R"( cond=0 id=* parent=G8 ids=1)",
    R"(C4dBoolControl "Fix Vert Overlay" )" PARAM "->OverlayYFix" BOOLC R"( cond=0 id=* parent=G8 ids=1)",
    SETTING("Horiz Overlay", "OverlayX"),
    R"(C4dDblControl "Horiz Drift" )" PARAM
    R"(->DriftX(8a5ac86916b5e1e4) unit=3 min=0 max=1 step=0.01 cond=0 id=* parent=G8 ids=1)",
    SETTING("Horiz Overhang", "OverhangX"),
    R"(C4dSeparatorControl ""  cond=0 id=* parent=G8 ids=1)",
    SETTING("Vert Overlay", "OverlayY"),
    SETTING("Vert Overhang", "OverhangY"),
    R"(C4dSeparatorControl ""  cond=0 id=* parent=G8 ids=1)",
    SETTING("Top Overlay", "OverlayTop"),
    SETTING("Top Overhang", "OverhangTop"),
    SETTING("Top Offset", "OffsetTop"),
    R"(C4dSeparatorControl ""  cond=0 id=* parent=G8 ids=1)",
    SETTING("Slope Overlay", "OverlaySlope"),
    SETTING("Slope Offset", "OffsetSlope"),
    R"(C4dSeparatorControl ""  cond=0 id=* parent=G8 ids=1)",
    SETTING("Barge Overlay", "OverlayBarge"),
    SETTING("Barge Overhang", "OverhangBarge"),
    SETTING("Barge Offset", "OffsetBarge"),
    R"(C4dSeparatorControl ""  cond=0 id=* parent=G8 ids=1)",
    SETTING("Inner Offset", "InnerOffset"),
};

// Growth 1 is the plain case of one row binding one path. A preview driven by a switch tag is
// listed with growth 1 plus its number of views, followed by the views' own paths: 3 for the two
// views of "Left-Right", 4 for the three of "Ridge shingles".
#define OWN(tag, cls) SH "->" tag cls " grow=1"
#define SET(tag, cls) PARAM "->" tag cls " grow=1"
// This expands to two list entries, the paths of the two rows a switch case holds, and so fits
// only inside a braced list. SLOT("Left", "Left") gives the paths of LeftEnabled and LeftShapeLib.
#define SLOT(a, b) OWN(a "Enabled", BOOLC), OWN(b "ShapeLib", VIEW)

// Every registered path: the edit section's, the auto-parent section's two, then the 61 own.
const Lines kShinglesPaths = {
    "G_C4dChoiceTool(9fbe7208e5b44f25) grow=1",
    "Choice(d80d4c2c85d0f1fa) grow=4",
    "Opt(b6b7589b51233f08)->PickAutoParent(60d3f20fce943fab)->Mode(bddab4ec934467d9) grow=4",
    // "Preset"
    OWN("PresetLib", VIEW),
    SH " grow=1",
    SH " grow=1",
    SH " grow=1",
    SH " grow=1",
    SH " grow=1",
    // "Shingle"
    OWN("ShingleShapeLib", VIEW),
    OWN("ShingleEnabled", BOOLC),
    OWN("ShingleShapeLib", VIEW),
    // "Left-Right"
    SH "->LeftRightSwitch" INTC " grow=3",
    OWN("LeftShapeLib", VIEW),
    OWN("RightShapeLib", VIEW),
    OWN("LeftRightSwitch", INTC),
    OWN("LeftRightSwitch", INTC),
    SLOT("Left", "Left"),
    SLOT("Right", "Right"),
    // "Slope shingles"
    SH "->SlopeSwitch" INTC " grow=3",
    OWN("SlopeShapeLib", VIEW),
    OWN("SlopeEndShapeLib", VIEW),
    OWN("SlopeSwitch", INTC),
    OWN("SlopeSwitch", INTC),
    SLOT("Slope", "Slope"),
    SLOT("SlopeEnd", "SlopeEnd"),
    // "Ridge shingles"
    SH "->TopSwitch" INTC " grow=4",
    OWN("TopShapeLib", VIEW),
    OWN("TopStartShapeLib", VIEW),
    OWN("TopEndShapeLib", VIEW),
    OWN("TopSwitch", INTC),
    OWN("TopSwitch", INTC),
    SLOT("Top", "Top"),
    SLOT("TopStart", "TopStart"),
    SLOT("TopEnd", "TopEnd"),
    // "Connector"
    OWN("ConnectorShapeLib", VIEW),
    SH "->ConnectorListAct" INTC " grow=2",
    OWN("ConnectorList", "(dea56b94508d52d1)"),
    SH " grow=1",
    SH " grow=1",
    OWN("ConnectorShapeLib", VIEW),
    // "Settings"
    SET("Scaling", BOOLC),
    SET("OverlayYFix", BOOLC),
    SET("OverlayX", DIST),
    SET("DriftX", "(8a5ac86916b5e1e4)"),
    SET("OverhangX", DIST),
    SET("OverlayY", DIST),
    SET("OverhangY", DIST),
    SET("OverlayTop", DIST),
    SET("OverhangTop", DIST),
    SET("OffsetTop", DIST),
    SET("OverlaySlope", DIST),
    SET("OffsetSlope", DIST),
    SET("OverlayBarge", DIST),
    SET("OverhangBarge", DIST),
    SET("OffsetBarge", DIST),
    SET("InnerOffset", DIST),
};

#define SPH "SphObj(95664c097e842c9c)"
#define CYL "CylObj(908ea25129880c54)"
#define ARCSEC "ArcsecObj(a57520ea283fe008)"
#define CIRC "CircTool(162b9400784276bc)"
#define CIRC_SIZE CIRC "->Size(349eed6e7eb7f77)"
#define ARCT "ArcTool(2211fb2c6da7b762)"
#define DEPTH_TYPE "CsTool(b7ac79c6e1e21463)->DepthType(9296da6965713ad5)"
// The parent is G3 because the object's own group is the fourth one, after the edit, "Snapping"
// and "Boolean" groups G0 to G2. The smallest count accepted is 1 and the largest is that of a
// 32-bit int.
#define SIDES(root) \
    "C4dIntControl \"Sides\" " root "->Sides" INTC " min=1 max=2147483647 step=1 cond=0 id=* parent=G3 ids=1"

// Sphere and cylinder share these rows, and their lists below copy them during start-up. Constants
// in one source file are initialised from top to bottom, so this one has to stay above its users
// or they would read a vector not yet built. An enumeration takes one id more than its items, here
// 5 for four modes, and the vector row takes 3.
const Lines kCircRows = {
    R"(C4dGroupControl "Tool"  flags=0,1 cond=0 id=G4 parent=802 ids=3)",
    R"(C4dEnumControl "" )" CIRC
    R"(->Mode(c8c194bbfbf7aeb6) items=[Radius|Diameter|3 points|Elliptic] cond=0 id=* parent=G4 ids=5)",
    R"(C4dDblVec3Control "Center" )" CIRC R"(->ToolRayCs(f986b6428afe2ff8) cond=0 id=* parent=G4 ids=3)",
    R"(C4dDblControl "Radius A" )" CIRC_SIZE "->RadiusA" DIST " " POS_LENGTH " cond=0 id=* parent=G4 ids=1",
    R"(C4dDblControl "Radius B" )" CIRC_SIZE "->RadiusB" DIST " " POS_LENGTH " cond=1 id=* parent=G4 ids=1",
};

// Like the circle rows, this list must be defined before the lists that join it. G5 holds for both
// users because each has exactly one "Tool" group, G4, between its own group and this one.
const Lines kUvRows = {
    R"(C4dGroupControl "UV Maps" GObj(e5c5a9c57e4526ba) flags=0,1 cond=0 id=G5 parent=802 ids=3)",
    R"(C4dBoolControl "Make UV Map" GObj(e5c5a9c57e4526ba)->UV(9024a2d9309f72af)->Active(df95f7aa8d070204) cond=0 id=* parent=G5 ids=1)",
    R"(C4dBoolControl "Real-World Size" GObj(e5c5a9c57e4526ba)->UV(9024a2d9309f72af)->RealWorld(df95f7aa8d070204) cond=1 id=* parent=G5 ids=1)",
    R"(C4dDblControl "U Size" GObj(e5c5a9c57e4526ba)->UV(9024a2d9309f72af)->SizeU)" DIST " " ANY_LENGTH
    " cond=1 id=* parent=G5 ids=1",
    R"(C4dDblControl "V Size" GObj(e5c5a9c57e4526ba)->UV(9024a2d9309f72af)->SizeV)" DIST " " ANY_LENGTH
    " cond=1 id=* parent=G5 ids=1",
};

// The parts are appended in the order given, and that order matters: rows compare by position, and
// rows that continue a group must follow the part that opened it.
Lines Joined(std::initializer_list<Lines> parts)
{
    Lines out;
    for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// From the group "Sphere" on: its own "Tool" with "Depth" on the tool's "SizeZ", no 2D/3D, no UV.
const Lines kSphereRows = Joined({
    {R"(C4dGroupControl "Sphere"  flags=0,1 cond=0 id=G3 parent=802 ids=3)", SIDES(SPH)},
    kCircRows,
    {R"(C4dDblControl "Depth" )" CIRC "->SizeZ" DIST " " POS_LENGTH " cond=1 id=* parent=G4 ids=1"},
});

// The two depth rows after the shared circle rows still belong to "Tool", hence their parent G4.
// Unlike the depths of sphere and arc section, this one belongs to CsTool and may be negative.
const Lines kCylinderRows = Joined({
    {R"(C4dGroupControl "Cylinder"  flags=0,1 cond=0 id=G3 parent=802 ids=3)",
     R"(C4dEnumControl "" )" CYL R"(->Prim(9f07a31c18dca810) items=[Cylinder|Cone|Tube] cond=0 id=* parent=G3 ids=4)",
     SIDES(CYL), R"(C4dDblControl "Offset" )" CYL "->Offset" DIST " " POS_LENGTH " cond=1 id=* parent=G3 ids=1"},
    kCircRows,
    {R"(C4dEnumControl "" )" DEPTH_TYPE R"( items=[2D|3D] cond=0 id=* parent=G4 ids=3)",
     R"(C4dDblControl "Depth" CsTool(b7ac79c6e1e21463)->Depth)" DIST " " ANY_LENGTH " cond=1 id=* parent=G4 ids=1"},
    kUvRows,
});

// The tool here is ArcTool, so the "Tool" group is written out and not taken from the circle rows.
// The angle's range is open on both sides and its step equals pi/180.
const Lines kArcsecRows = Joined({
    {R"(C4dGroupControl "Arc Section"  flags=0,1 cond=0 id=G3 parent=802 ids=3)", SIDES(ARCSEC),
     R"(C4dBoolControl "Inverted Mode" )" ARCSEC "->Invert" INTC R"( cond=0 id=* parent=G3 ids=1)",
     R"(C4dDblControl "Inverted Radius" )" ARCSEC "->InvRad" DIST " " POS_LENGTH " cond=1 id=* parent=G3 ids=1",
     R"(C4dGroupControl "Tool"  flags=0,1 cond=0 id=G4 parent=802 ids=3)",
     R"(C4dEnumControl "" )" ARCT
     R"(->Mode(a06e509ce2742276) items=[3 point|Tangent|Angle] cond=0 id=* parent=G4 ids=4)",
     R"(C4dDblVec3Control "Center" )" ARCT R"(->ToolRayCs(f986b6428afe2ff8) cond=0 id=* parent=G4 ids=3)",
     R"(C4dDblControl "Radius" )" ARCT "->Size(e03705ad3574711c)->Radius" DIST " " POS_LENGTH
     " cond=0 id=* parent=G4 ids=1",
     R"(C4dDblControl "Angle" )" ARCT "->Size(e03705ad3574711c)->Angle(8a5ac86916b5e1e4) unit=2 min=-" LARGEST
     " max=" LARGEST " step=0.017453292519943295 cond=0 id=* parent=G4 ids=1",
     R"(C4dEnumControl "" )" DEPTH_TYPE R"( items=[2D|3D] cond=0 id=* parent=G4 ids=3)",
     R"(C4dDblControl "Depth" )" ARCT "->Depth" DIST " " POS_LENGTH " cond=1 id=* parent=G4 ids=1"},
    kUvRows,
});

// The edit section, the snapping and the boolean sections, then the object's own groups.
Lines PrimitiveGroups(const char* own, bool uv)
{
    // The order fixes the numbers used in the row lists: "" is G0, "Snapping" G1, "Boolean" G2,
    // the object's own group G3, "Tool" G4 and "UV Maps" G5. "Snapping" is the one group whose
    // first flag is 1.
    Lines out = {R"(C4dGroupControl ""  flags=0,1)", R"(C4dGroupControl "Snapping"  flags=1,1)",
                 R"(C4dGroupControl "Boolean"  flags=0,1)", std::string("C4dGroupControl \"") + own + "\"  flags=0,1",
                 R"(C4dGroupControl "Tool"  flags=0,1)"};
    if (uv) out.push_back(R"(C4dGroupControl "UV Maps" GObj(e5c5a9c57e4526ba) flags=0,1)");
    return out;
}

// The registrations of the rows of the first group: each row's path once with growth 1, in row order.
Lines OwnPaths(const Lines& rows)
{
    Lines out;
    for (const std::string& row : rows) {
        if (row.rfind("C4dGroupControl", 0) == 0) {
            // The group's own heading comes first and is skipped; the next heading ends the walk.
            // Comparing addresses works because the loop variable is a reference into rows, and a
            // copy would make the first heading end the loop at once.
            if (&row == &rows.front()) continue;
            break;
        }
        // A quote followed by a space marks the end of the label, even for an empty one, and the
        // path runs from there to the next space. The "Sides" row of the sphere gives
        // "SphObj(95664c097e842c9c)->Sides(df95f7aa8d070204) grow=1". A row without a path would
        // give an empty name, so the first group has to consist of bound rows.
        const std::size_t at = row.find("\" ");
        out.push_back(row.substr(at + 2, row.find(' ', at + 2) - at - 2) + " grow=1");
    }
    return out;
}

bool HoldsRun(const Lines& paths, const Lines& want)
{
    // The wanted paths must stand side by side and in order, with anything before or after them.
    // An empty want is found in any non-empty list, so a caller has to pass at least one path for
    // the check to mean something.
    return std::search(paths.begin(), paths.end(), want.begin(), want.end()) != paths.end();
}

// The English row list as the marking look-up shows it: every label and item marked but the
// labels the tables pass as they stand.
Lines Translated(const Lines& rows, const std::vector<std::string>& kept)
{
    Lines out;
    // Each row is taken by value because the marks are inserted into it, while the shared row
    // lists must stay as they are for the other tests.
    for (std::string row : rows) {
        const std::size_t a = row.find('"'), b = row.find('"', a + 1);
        const std::string label = row.substr(a + 1, b - a - 1);
        if (!label.empty() && std::find(kept.begin(), kept.end(), label) == kept.end()) row.insert(a + 1, "~");
        // The search comes after the label is marked, since that insertion shifts the rest of the
        // row by one. An empty list, "items=[]", gets no mark. The bars between a preview's views
        // are left alone because only the text after " items=[" is walked.
        const std::size_t items = row.find(" items=[");
        if (items != std::string::npos && row[items + 8] != ']') {
            // The first item is marked here and each later one just after its bar, so
            // "[Left|Right]" becomes "[~Left|~Right]". The closing bracket is looked up anew on
            // every turn, as each mark pushes it one place further.
            std::size_t at = items + 8;
            row.insert(at, "~");
            while ((at = row.find('|', at)) != std::string::npos && at < row.find(']', items)) row.insert(++at, "~");
        }
        out.push_back(row);
    }
    return out;
}

using C4dShinglesPrimitivePanels = C4dPluginFixture;

}  // namespace

TEST_F(C4dShinglesPrimitivePanels, TheShinglesTemplateHoldsItsTablesRowsAndRegistrations)
{
    const Lines dump = C4dPanelDump(*ShinglesObj_GetNumPanel());
    // The next two checks index the dump directly, so a shorter one has to end the test here.
    ASSERT_GE(dump.size(), 2u);
    EXPECT_EQ(Masked(dump[0]), R"(C4dGroupControl ""  flags=0,1 cond=0 id=G0 parent=802 ids=3)");
    EXPECT_EQ(Masked(dump[1]), R"(C4dBtnControl "Edit" G_C4dChoiceTool(9fbe7208e5b44f25) cond=1 id=* parent=G0 ids=1)");
    EXPECT_EQ(From(dump, R"(C4dGroupControl "Auto Parent")"), kShinglesRows);
    const Lines paths = Paths(dump);
    EXPECT_EQ(paths, kShinglesPaths);
    // The sizes are checked apart from the contents, so an entry dropped from both the table and
    // the list above still shows.
    EXPECT_EQ(paths.size(), 3u + 61u);
    // Eight groups of its own after the edit section's, five separators.
    const Lines groups = Groups(dump);
    EXPECT_EQ(groups.size(), 9u);
    EXPECT_EQ(std::count_if(dump.begin(), dump.end(),
                            [](const std::string& l) { return l.rfind("C4dSeparatorControl ", 0) == 0; }),
              5);

    // Three switches of 2, 2 and 3 cases, each right after its group's enumeration; the cases'
    // rows keep id -1.
    const ObjPanel& panel = *ShinglesObj_GetNumPanel();
    // Switches are no rows and do not appear in the dump, so they are examined on the panel
    // itself.
    std::vector<int> cases;
    for (int i = 0; i < panel.ChildCount(); ++i) {
        const auto* sw = dynamic_cast<const ObjPanelSwitch*>(panel.ChildAt(i));
        if (!sw) continue;
        cases.push_back(sw->CaseCount());
        // This guards ChildAt(i - 1) below: a switch as first child would have no enumeration
        // before it.
        ASSERT_GT(i, 0);
        EXPECT_NE(dynamic_cast<const PanEnumControl*>(panel.ChildAt(i - 1)), nullptr) << i;
        EXPECT_EQ(sw->PanelChildI(), -1);
        for (int c = 0; c < sw->CaseCount(); ++c) {
            // Case values run from 0 in the order of the cases, matching the order of the
            // enumeration's items, such as Left 0 and Right 1.
            EXPECT_EQ(sw->CaseAt(c)->Value(), c);
            int rows = 0;
            // ControlAt gives null past the last row, which ends the loop and leaves the number of
            // rows in the counter. The two expected are the "Enabled" box and the library view,
            // the pair that SLOT lists as paths.
            for (const ObjPanelControl* row; (row = sw->CaseAt(c)->ControlAt(rows)) != nullptr; ++rows)
                EXPECT_EQ(row->ItemId(), -1) << row->Path().m_text.Text();
            EXPECT_EQ(rows, 2);
        }
    }
    EXPECT_EQ(cases, (std::vector<int>{2, 2, 3}));
    // Nineteen conditions: the rows' own (the cases' included) and the previews' one per view.
    int conditions = 0;
    // A preview keeps conditions on its views as well as possibly one on the row, so both places
    // are counted. A null condition adds 0.
    const auto count = [&](const ObjPanelControl& row) {
        conditions += row.ConditionC() != nullptr;
        if (const auto* gx = dynamic_cast<const PanGxControl*>(&row))
            for (int j = 0; j < gx->ViewCount(); ++j) conditions += gx->ViewC(j)->m_condition.Obj() != nullptr;
    };
    // Rows inside the cases are not children of the panel, so they have to be reached through each
    // switch; a walk over the children alone would miss their conditions.
    for (int i = 0; i < panel.ChildCount(); ++i) {
        if (const auto* row = dynamic_cast<const ObjPanelControl*>(panel.ChildAt(i))) count(*row);
        if (const auto* sw = dynamic_cast<const ObjPanelSwitch*>(panel.ChildAt(i)))
            for (int c = 0; c < sw->CaseCount(); ++c)
                for (int k = 0; const ObjPanelControl* row = sw->CaseAt(c)->ControlAt(k); ++k) count(*row);
    }
    // The table's 19 are 3 on rows outside the switches (the single shape view, "Delete" and the
    // connector view), 7 on the library views of the 2 + 2 + 3 cases, and 9 on preview views (1 +
    // 2 + 2 + 3 + 1).
    EXPECT_EQ(conditions, 1 + 19) << "the edit section's \"Edit\" and the table's";
}

// A template keeps its cases apart from its rows, while an object's own panel shows the rows of
// the case in force. The expected list is therefore the template's with two rows added per switch,
// six in all.
TEST_F(C4dShinglesPrimitivePanels, AShinglesInstanceShowsEachSwitchsFirstCaseAsRowsOfItsGroup)
{
    BaseObject* op = Add(1038921, "shingles");
    C4dObject* bridge = C4dWrap::BridgeOf(op);
    ASSERT_NE(bridge, nullptr);
    bridge->InitGObj(op);
    ASSERT_NE(bridge->PanelM(), nullptr);
    // The template's rows with the live rows of case 0 after each switch's enumeration.
    Lines want;
    // Each entry finds its enumeration by the item list, which occurs in one row of the template.
    // The group is given because the added rows hang under the same group as that enumeration.
    const struct {
        const char* after;
        const char* kind;
        const char* group;
    } live[] = {{"items=[Left|Right]", "Left", "G4"},
                {"items=[Slope|End]", "Slope", "G5"},
                {"items=[Top|Start|End]", "Top", "G6"}};
    for (const std::string& row : kShinglesRows) {
        want.push_back(row);
        for (const auto& l : live) {
            if (row.find(l.after) == std::string::npos) continue;
            // At least one side of each + below has to be a std::string, as two character pointers
            // cannot be added.
            const std::string kind = l.kind, group = l.group;
            // The masked id says more than it seems: Masked leaves -1 alone, so these rows match
            // only if they have been given real numbers, unlike the same rows in the template.
            want.push_back("C4dBoolControl \"Enabled\" " SH "->" + kind +
                           "Enabled" BOOLC " cond=0 id=* parent=" + group + " ids=1");
            want.push_back("C4dLibViewControl \"" + kind + "ShapeLib\" " SH "->" + kind +
                           "ShapeLib" VIEW " cond=1 id=* parent=" + group + " ids=4");
        }
    }
    const Lines dump = C4dPanelDump(*bridge->PanelM());
    EXPECT_EQ(From(dump, R"(C4dGroupControl "Auto Parent")"), want);
    // The six added rows bring no new paths, because the template already registers the paths of
    // every case, shown or not.
    EXPECT_EQ(Paths(dump), kShinglesPaths) << "an instance registers what its template did";
}

TEST_F(C4dShinglesPrimitivePanels, ThePrimitiveTemplatesHoldTheirTablesRows)
{
    // The uv flag also stands for the 2D/3D row: cylinder and arc section have both, the sphere
    // has neither.
    const struct {
        ObjPanel* (*factory)();
        unsigned long long key;
        const char* own;
        const Lines* rows;
        bool uv;
    } cases[] = {{&SphObj_GetNumPanel, 0x95664c097e842c9cULL, "Sphere", &kSphereRows, false},
                 {&CylObj_GetNumPanel, 0x908ea25129880c54ULL, "Cylinder", &kCylinderRows, true},
                 {&ArcsecObj_GetNumPanel, 0xa57520ea283fe008ULL, "Arc Section", &kArcsecRows, true}};
    for (const auto& c : cases) {
        ObjPanel* panel = c.factory();
        ASSERT_NE(panel, nullptr) << c.own;
        // A second call must return the same panel, and the look-up by key must lead to it too, so
        // there is one template per class.
        EXPECT_EQ(c.factory(), panel);
        EXPECT_EQ(Choice::GetNumPanel(c.key), panel);
        EXPECT_EQ(panel->OwnerKey(), c.key);
        const Lines dump = C4dPanelDump(*panel);
        EXPECT_EQ(Groups(dump), PrimitiveGroups(c.own, c.uv)) << c.own;
        EXPECT_EQ(From(dump, std::string("C4dGroupControl \"") + c.own + "\""), *c.rows) << c.own;
        // The object's paths come after those of the sections before it, so they are sought as an
        // unbroken run and not compared with the whole list.
        EXPECT_TRUE(HoldsRun(Paths(dump), OwnPaths(*c.rows))) << c.own;
        // The boolean section's auto-parent rows bind the object's own key.
        char choice[64];
        // The key is printed without leading zeros, as the dump does it: the key after "->Size" in
        // CIRC_SIZE has 15 digits. The longest text is 31 characters, well within the buffer.
        std::snprintf(choice, sizeof choice, "Choice(%llx) grow=4", c.key);
        EXPECT_TRUE(HoldsRun(Paths(dump), {choice})) << c.own;
        // The word " items" limits the match to the row itself, because a registered path with the
        // same name is followed by " grow=" instead.
        const bool has2D = std::any_of(dump.begin(), dump.end(), [](const std::string& l) {
            return l.find(DEPTH_TYPE " items") != std::string::npos;
        });
        EXPECT_EQ(has2D, c.uv) << c.own << ": the 2D/3D row";
    }

    // The numbers are places in each class's tag table, so inserting or moving a tag shows up
    // here. Names are matched with their case: "Offset" is 7 in the cylinder but "offset" gives
    // -1, the answer for an unknown name.
    const struct {
        int (*find)(const char*);
        const char* name;
        int index;
    } tags[] = {{&CylObj::StatTagFind, "CirT", 3},
                {&CylObj::StatTagFind, "Prim", 5},
                {&CylObj::StatTagFind, "Sides", 6},
                {&CylObj::StatTagFind, "Offset", 7},
                {&CylObj::StatTagFind, "Pan", 8},
                {&CylObj::StatTagFind, "offset", -1},
                {&ArcsecObj::StatTagFind, "ArcT", 3},
                {&ArcsecObj::StatTagFind, "PrimDepth", 5},
                {&ArcsecObj::StatTagFind, "Sides", 6},
                {&ArcsecObj::StatTagFind, "Invert", 7},
                {&ArcsecObj::StatTagFind, "InvRad", 8},
                {&ArcsecObj::StatTagFind, "invert", -1},
                {&SphObj::StatTagFind, "CirT", 3},
                {&SphObj::StatTagFind, "Sides", 5},
                {&SphObj::StatTagFind, "Pan", 6},
                {&SphObj::StatTagFind, "sides", -1},
                {&ShinglesObj::StatTagFind, "SetSuggest", 0},
                {&ShinglesObj::StatTagFind, "ConnectorListAct", 24},
                {&ShinglesObj::StatTagFind, "Param", 25},
                {&ShinglesObj::StatTagFind, "param", -1},
                {&ShinglesPresetCell::StatTagFind, "Scaling", 0},
                {&ShinglesPresetCell::StatTagFind, "InnerOffset", 15},
                {&ShinglesPresetCell::StatTagFind, "inneroffset", -1}};
    for (const auto& t : tags) EXPECT_EQ(t.find(t.name), t.index) << t.name;

    // The text names three things but the path has two steps, one per arrow. Each step holds the
    // class it starts from, the tag's index there and the class it arrives at, so the first step's
    // value key equals the second one's owner key. The indexes 25 and 3 are those of "Param" and
    // "DriftX" in their tag tables.
    TagPath drift;
    BuildPanelPath<ShinglesObj>(drift, PanelStep<ShinglesObj, ShinglesPresetCell>("Param"),
                                PanelStep<ShinglesPresetCell, DblCell>("DriftX"));
    EXPECT_STREQ(drift.m_text.Text(),
                 "ShinglesObj(d80d4c2c85d0f1fa)->Param(bf89f0a188b04baa)->DriftX(8a5ac86916b5e1e4)");
    // The steps are read by index below, so a wrong count must stop the test first.
    ASSERT_EQ(drift.Count(), 2);
    EXPECT_EQ(drift[0]->m_owner_key, ShinglesObj::kShortKey);
    EXPECT_EQ(drift[0]->m_index.m_value, 25);
    EXPECT_EQ(drift[0]->m_value_key, ShinglesPresetCell::kShortKey);
    EXPECT_EQ(drift[1]->m_owner_key, ShinglesPresetCell::kShortKey);
    EXPECT_EQ(drift[1]->m_index.m_value, 3);
}

TEST_F(C4dShinglesPrimitivePanels, LabelsAreTranslatedOnceButPathNamesEmptyLabelsAndSmallAsTheyStand)
{
    // The marking look-up has to be in place before the first factory call, since a template takes
    // its labels while being built and keeps them. One built earlier would still show plain
    // labels. The call returns the look-up that was set before, for putting back.
    const LabelLookupFn previous = C4dTranslateEveryKey();
    const Lines shingles = C4dPanelDump(*ShinglesObj_GetNumPanel());
    const Lines sphere = C4dPanelDump(*SphObj_GetNumPanel());
    const Lines cylinder = C4dPanelDump(*CylObj_GetNumPanel());
    const Lines arcsec = C4dPanelDump(*ArcsecObj_GetNumPanel());
    // The old look-up returns only after all four templates are built and dumped; restoring it
    // earlier would leave the remaining ones unmarked. The dumps are plain copies of the texts and
    // are compared afterwards.
    SetLabelLookupHook(previous);
    // These are the labels of the shingles rows that appear unmarked: the previews' and library
    // views' path names and "$small". Views found only inside a switch, such as RightShapeLib, are
    // no template rows and need no entry. An empty list, as for the primitives below, means that
    // every non-empty label is marked.
    const std::vector<std::string> kept = {"$small",        "ShingleShapeLib", "LeftShapeLib",
                                           "SlopeShapeLib", "TopShapeLib",     "ConnectorShapeLib"};
    // The head carries the mark as well, because From compares it with the dumped text; without it
    // no row would match and the result would be empty.
    EXPECT_EQ(From(shingles, R"(C4dGroupControl "~Auto Parent")"), Translated(kShinglesRows, kept));
    EXPECT_EQ(From(sphere, R"(C4dGroupControl "~Sphere")"), Translated(kSphereRows, {}));
    EXPECT_EQ(From(cylinder, R"(C4dGroupControl "~Cylinder")"), Translated(kCylinderRows, {}));
    EXPECT_EQ(From(arcsec, R"(C4dGroupControl "~Arc Section")"), Translated(kArcsecRows, {}));
    // Kept once built: the same texts after the look-up is back.
    EXPECT_EQ(C4dPanelDump(*ShinglesObj_GetNumPanel()), shingles);
}
