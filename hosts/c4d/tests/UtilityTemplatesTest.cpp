// The join, explode, six cut, quad UV, edge-to-stair, rectangle UV, random UV and cell version test
// templates against row lists written from their tables: kinds, labels, paths, items, flags,
// conditions, ids and registered paths, with English and under a marking look-up; the tag look-ups
// behind the paths; one template per class.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/edit/CutShapes.h"
#include "core/edit/ExplodeUtil.h"
#include "core/edit/JoinUtil.h"
#include "core/edit/QuadUVUtil.h"
#include "core/edit/RandUVOpt.h"
#include "core/edit/RandUVUtil.h"
#include "core/edit/RectUVUtil.h"
#include "core/foundation/Language.h"
#include "core/objects/EdgToStairUtil.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/scene/Choice.h"
#include "core/tools/CsTool.h"
#include "core/tools/HCellVerTestUtil.h"
#include "hosts/c4d/C4dControl.h"
#include "hosts/c4d/tests/C4dPluginFixture.h"
#include "hosts/c4d/tests/PanelDumpLines.h"
#include "testing/c4d/C4dPanelDump.h"

// Holds the dumped text of thirteen utility panel templates against tables written by hand. Nine
// of them begin with the same snapping section, so they run through one list, SnapPanels, which
// pairs each factory with its own rows and registrations; the other four are compared whole. The
// helpers cut a dump into the snapping part and the rest, and mask the numeric ids that depend on
// the section in front. Further tests repeat the comparison under a marking look-up, check that
// each class has a single template found by its key, and look up the tag indexes that the paths
// are made of.
static_assert(JoinUtil::kShortKey == 0x20a45bac619fb1d4ULL);
static_assert(ExplodeUtil::kShortKey == 0x74f68345fb5b226bULL);
static_assert(ArcCutUtil::kShortKey == 0xf08ceca5ceb5f2b6ULL);
static_assert(RectCutUtil::kShortKey == 0x6cc253a3af0c1dc5ULL);
static_assert(PointCutUtil::kShortKey == 0xf127c6655a641d67ULL);
// This key has fifteen hex digits because its leading zero is not written. The same holds for
// RandUVUtil, and the dump prints such keys without padding as well, so the table text must not be
// filled up to sixteen.
static_assert(KnifeUtil::kShortKey == 0xc035c668a4b0dc7ULL);
static_assert(CircCutUtil::kShortKey == 0xd364f99d76bc90e8ULL);
static_assert(LineCutUtil::kShortKey == 0x11ab09d20fb6abd0ULL);
static_assert(QuadUVUtil::kShortKey == 0xfebc8bd0609a42ecULL);
static_assert(EdgToStairUtil::kShortKey == 0x9e11eb1a2853dda1ULL);
static_assert(RectUVUtil::kShortKey == 0x9a1649294ec9b37aULL);
static_assert(RandUVUtil::kShortKey == 0xaac1305bc1c11cdULL);
static_assert(HCellVerTestUtil::kShortKey == 0xf3731c44d43fbc12ULL);

namespace {

using panel_dump::Lines;
using panel_dump::Marked;
using panel_dump::Masked;
using panel_dump::Paths;
using panel_dump::Rows;

// The rows after the snapping section (the top-level group G1 on), masked.
Lines AfterSnapping(const Lines& dump)
{
    // Works as a latch: the first row that is top-level group G1 switches it on, and it stays on
    // to the end of the dump. The spaces in the searched text make it match the whole id, so G10
    // would not do. A panel without a second group gives an empty list, which then fails against
    // its table.
    Lines out;
    bool in = false;
    for (const std::string& l : Rows(dump)) {
        in = in || (l.find(" id=G1 parent=802 ") != std::string::npos);
        // Masked because the first free id after the snapping section depends on how many ids that
        // section has taken. Group ids such as G1 stay readable, so the nesting under the groups
        // is still compared.
        if (in) out.push_back(Masked(l));
    }
    return out;
}

// The labels of the snapping group's rows, horizontal groups left out.
Lines SnapLabels(const Lines& dump)
{
    // Reads the section from the top and stops at the next top-level group. Group G0 is top-level
    // too but must not end the loop, so it is excepted here and then skipped as a group.
    Lines out;
    for (const std::string& l : Rows(dump)) {
        if (l.find(" parent=802 ") != std::string::npos && l.find(" id=G0 ") == std::string::npos) break;
        if (l.rfind("C4dGroupControl ", 0) == 0 || l.rfind("C4dHGroupControl", 0) == 0) continue;
        // The label is the text between the first two quotes of the line. An empty label has its
        // quotes side by side, which gives length 0 and so an empty entry that keeps its place in
        // the list.
        const std::size_t a = l.find('"'), b = l.find('"', a + 1);
        out.push_back(l.substr(a + 1, b - a - 1));
    }
    return out;
}

// The macros build on one another by joining literals: CUT expands to the options root followed by
// the step to the cut cell, and the rows append the last step. The dump is compared as text, so
// the hex digit groups have to match exactly.
#define OPT "Opt(b6b7589b51233f08)"
#define CUT OPT "->Cut(2f9714cf7a2b60d5)"
// Numbers are compared in their printed form. This is the largest finite double, standing for a
// range without an upper limit, and with a minus sign in front for one without a lower limit.
#define LARGEST "1.7976931348623157e+308"
#define PI "3.1415926535897931"
// One degree in radians, pi divided by 180. Angles are held in radians, so a step of one degree in
// a row reads as this number.
#define DEG "0.017453292519943295"
// The rows for materials and UV maps are rooted here and not at the utility that shows them, so
// the quad and the rectangle UV tables use the same path texts for them.
#define UVU "UVUtil(42bfe55d202805d1)"
#define QUAD OPT "->QuadUV(54fd6d362d46dc51)"
#define RECTUV OPT "->RectUV(e34b58dc6d50e3ed)"
// Shared by two tables, the rectangle cut and the rectangle UV panel. Both bind the same tool
// sizes but with different limits: the cut rows have min=0, while the UV rows go down to the
// negative of the largest double.
#define RECT "RectTool(2b792b227ece4418)"
#define STEPS "StepsOpt(eb3bf67742e92741)"
// The random UV settings lie one cell deeper than the utility, under its "Data" tag, so each of
// these paths takes two steps from the root.
#define RAND "RandUVUtil(aac1305bc1c11cd)->Data(a916608b09070bda)"

// Seventeen rows, three of them without a label. The empty entries must stay, since the list is
// compared position by position. The names are the English ones; the test with the marking look-up
// compares the section's title but not this list.
const Lines kSnapLabels = {"Ucs", "Auto Corner", "Grid", "",    "Angle <ctrl>", "",     "",    "Surf",     "Edg",
                           "Pnt", "Perp",        "Tan",  "Int", "Pivot",        "Cent", "Rul", "Rul Count"};

// Shared by the six cut panels; for the point cut and the knife it is the whole list. The
// enumerations take one id more than they have items, so three modes give ids=4 and two give
// ids=3. The number of rows, four, is also used as an index in the test on how the cuts differ, so
// a row added here has to be counted there.
const Lines kCuttingRows = {
    R"(C4dGroupControl "Cutting"  flags=1,1 cond=0 id=G1 parent=802 ids=3)",
    R"(C4dEnumControl "Cut Mode" )" CUT
    R"(->CutMode(b7d03d64e6a2ac0) items=[Slice|Sub|Int] cond=0 id=* parent=G1 ids=4)",
    R"(C4dEnumControl "Slice Mode" )" CUT R"(->SlcType(9296da6965713ad5) items=[2D|3D] cond=1 id=* parent=G1 ids=3)",
    R"(C4dIntControl "Curve Division" )" CUT
    R"(->CurDiv(df95f7aa8d070204) min=1 max=2147483647 step=1 cond=1 id=* parent=G1 ids=1)",
};
// One registration for each row except the group, in row order. The tools' own registrations are
// appended to this list by Joined, so it must not hold anything that belongs to a single tool.
const Lines kCuttingPaths = {
    CUT "->CutMode(b7d03d64e6a2ac0) grow=1",
    CUT "->SlcType(9296da6965713ad5) grow=1",
    CUT "->CurDiv(df95f7aa8d070204) grow=1",
};

// The radius may not go below 0, while the angle has no limit on either side. The angle of the
// line cut differs in this: it is held between minus pi and pi.
const Lines kArcRows = {
    R"(C4dGroupControl "Tool"  flags=0,1 cond=0 id=G2 parent=802 ids=3)",
    R"(C4dEnumControl "" ArcTool(2211fb2c6da7b762)->Mode(a06e509ce2742276) items=[3 point|Tangent|Angle] cond=0 id=* parent=G2 ids=4)",
    R"(C4dDblVec3Control "Center" ArcTool(2211fb2c6da7b762)->ToolRayCs(f986b6428afe2ff8) cond=0 id=* parent=G2 ids=3)",
    R"(C4dDblControl "Radius" ArcTool(2211fb2c6da7b762)->Size(e03705ad3574711c)->Radius(c192119123276a27) unit=1 min=0 max=)" LARGEST
    R"( step=1 cond=0 id=* parent=G2 ids=1)",
    R"(C4dDblControl "Angle" ArcTool(2211fb2c6da7b762)->Size(e03705ad3574711c)->Angle(8a5ac86916b5e1e4) unit=2 min=-)" LARGEST
    " max=" LARGEST " step=" DEG R"( cond=0 id=* parent=G2 ids=1)",
};
// The mode row has an empty label, so a look-up in the marking language has to leave it alone.
const Lines kRectRows = {
    R"(C4dGroupControl "Tool"  flags=0,1 cond=0 id=G2 parent=802 ids=3)",
    R"(C4dEnumControl "" )" RECT R"(->Mode(64f16b900d28cd3c) items=[Center|Corner|Rotate] cond=0 id=* parent=G2 ids=4)",
    R"(C4dDblVec3Control "Center" )" RECT R"(->ToolRayCs(f986b6428afe2ff8) cond=0 id=* parent=G2 ids=3)",
    R"(C4dDblControl "Size X" )" RECT R"(->Size(e51a343c738fc65f)->X(c192119123276a27) unit=1 min=0 max=)" LARGEST
    R"( step=1 cond=0 id=* parent=G2 ids=1)",
    R"(C4dDblControl "Size Y" )" RECT R"(->Size(e51a343c738fc65f)->Y(c192119123276a27) unit=1 min=0 max=)" LARGEST
    R"( step=1 cond=0 id=* parent=G2 ids=1)",
};
#define CIRC "CircTool(162b9400784276bc)"
// The second radius carries cond=1 and the first cond=0, so just the second depends on a
// condition. Four modes make the enumeration take five ids.
const Lines kCircRows = {
    R"(C4dGroupControl "Tool"  flags=0,1 cond=0 id=G2 parent=802 ids=3)",
    R"(C4dEnumControl "" )" CIRC
    R"(->Mode(c8c194bbfbf7aeb6) items=[Radius|Diameter|3 points|Elliptic] cond=0 id=* parent=G2 ids=5)",
    R"(C4dDblVec3Control "Center" )" CIRC R"(->ToolRayCs(f986b6428afe2ff8) cond=0 id=* parent=G2 ids=3)",
    R"(C4dDblControl "Radius A" )" CIRC
    R"(->Size(349eed6e7eb7f77)->RadiusA(c192119123276a27) unit=1 min=0 max=)" LARGEST
    R"( step=1 cond=0 id=* parent=G2 ids=1)",
    R"(C4dDblControl "Radius B" )" CIRC
    R"(->Size(349eed6e7eb7f77)->RadiusB(c192119123276a27) unit=1 min=0 max=)" LARGEST
    R"( step=1 cond=1 id=* parent=G2 ids=1)",
};
#define NET "NetTool(ee7a389c9cc9edae)"
// "Auto Lock" is the one row here that is bound to the shared options and not to the tool. The
// hidden row at the end shows nothing but still registers its path. So eleven rows, less the group
// and the separator, give the nine registrations listed for the line cut.
const Lines kChainRows = {
    R"(C4dGroupControl "Line"  flags=0,1 cond=0 id=G2 parent=802 ids=3)",
    R"(C4dBoolControl "Locked" )" NET R"(->Locked(df95f7aa8d070204) cond=1 id=* parent=G2 ids=1)",
    R"(C4dBoolControl "Auto Lock" )" OPT R"(->AutoLock(df95f7aa8d070204) cond=0 id=* parent=G2 ids=1)",
    R"(C4dBtnControl "Close" )" NET R"( cond=0 id=* parent=G2 ids=1)",
    R"(C4dBtnControl "Delete last" )" NET R"( cond=0 id=* parent=G2 ids=1)",
    R"(C4dSeparatorControl ""  cond=0 id=* parent=G2 ids=1)",
    R"(C4dIntControl "Index" )" NET
    R"(->PointI(df95f7aa8d070204) min=0 max=2147483647 step=1 cond=0 id=* parent=G2 ids=1)",
    R"(C4dDblVec3Control "Position" )" NET R"(->Point(98ee43d227981640) cond=0 id=* parent=G2 ids=3)",
    R"(C4dDblControl "Distance" )" NET R"(->Dist(c192119123276a27) unit=1 min=0 max=)" LARGEST
    R"( step=1 cond=1 id=* parent=G2 ids=1)",
    R"(C4dDblControl "Angle" )" NET R"(->Angle(8a5ac86916b5e1e4) unit=2 min=-)" PI " max=" PI " step=" DEG
    R"( cond=1 id=* parent=G2 ids=1)",
    R"(C4dHiddenDataControl "" )" NET R"(->Points(46b34cdc95fb0ba1) cond=0 id=* parent=G2 ids=1)",
};

// The whole quad UV panel: ids from 450000 in row order.
const Lines kQuadRows = {
    R"(C4dGroupControl "Quad UV mapping"  flags=0,1 cond=0 id=G0 parent=802 ids=3)",
    R"(C4dGroupControl "Materials"  flags=1,1 cond=0 id=G1 parent=802 ids=3)",
    R"(C4dHGroupControl ""  cond=0 id=450000 parent=G1 ids=2)",
    R"(C4dBoolControl "Apply" )" UVU R"(->Apply(17d0ca2cda205bee) cond=0 id=450002 parent=450000 ids=1)",
    R"(C4dComboControl "" )" UVU R"(->ApplyMat(caf88faa033dc926) items=[] cond=1 id=450003 parent=450000 ids=1)",
    R"(C4dHiddenDataControl "" )" UVU R"(->Only(17d0ca2cda205bee) cond=0 id=450004 parent=G1 ids=1)",
    R"(C4dHiddenDataControl "" )" UVU R"(->OnlyMat(caf88faa033dc926) cond=0 id=450005 parent=G1 ids=1)",
    R"(C4dBtnControl "Rescan Materials" )" UVU R"( cond=0 id=450006 parent=G1 ids=1)",
    R"(C4dSeparatorControl ""  cond=0 id=450007 parent=G1 ids=1)",
    R"(C4dGroupControl "UV Maps"  flags=1,1 cond=0 id=G2 parent=802 ids=3)",
    R"(C4dComboControl "UV Map" )" UVU R"(->UvMapPointer(4040a6c228bddfb5) items=[] cond=0 id=450008 parent=G2 ids=1)",
    R"(C4dBtnControl "Create UV Map" )" UVU R"( cond=0 id=450009 parent=G2 ids=1)",
    R"(C4dSeparatorControl ""  cond=0 id=450010 parent=G2 ids=1)",
    R"(C4dGroupControl "Quad UV"  flags=1,1 cond=0 id=G3 parent=802 ids=3)",
    R"(C4dDblControl "Size U" QuadUVUtil(febc8bd0609a42ec)->U(c192119123276a27) unit=1 min=-)" LARGEST " max=" LARGEST
    R"( step=1 cond=1 id=450011 parent=G3 ids=1)",
    R"(C4dDblControl "Size V" QuadUVUtil(febc8bd0609a42ec)->V(c192119123276a27) unit=1 min=-)" LARGEST " max=" LARGEST
    R"( step=1 cond=1 id=450012 parent=G3 ids=1)",
    R"(C4dBoolControl "Stretch U" )" QUAD R"(->StretchU(df95f7aa8d070204) cond=0 id=450013 parent=G3 ids=1)",
    R"(C4dBoolControl "Stretch V" )" QUAD R"(->StretchV(df95f7aa8d070204) cond=0 id=450014 parent=G3 ids=1)",
    R"(C4dSeparatorControl ""  cond=0 id=450015 parent=G3 ids=1)",
    R"(C4dEnumControl "Align UV" CsTool(b7ac79c6e1e21463)->OrientHV(87c5e7ba895239c8) items=[Horizontal|Vertical] cond=0 id=450016 parent=G3 ids=3)",
    R"(C4dBoolControl "Flip U" )" QUAD R"(->FlipU(df95f7aa8d070204) cond=0 id=450019 parent=G3 ids=1)",
    R"(C4dBoolControl "Flip V" )" QUAD R"(->FlipV(df95f7aa8d070204) cond=0 id=450020 parent=G3 ids=1)",
};
// The section's registrations (each combo's value with growth 2, its list with 1), then the own rows'.
const Lines kQuadPaths = {
    UVU "->Apply(17d0ca2cda205bee) grow=1",
    UVU "->ApplyMat(caf88faa033dc926) grow=2",
    UVU "->Materials(f4112ff31a30d704) grow=1",
    UVU "->Only(17d0ca2cda205bee) grow=1",
    UVU "->OnlyMat(caf88faa033dc926) grow=1",
    UVU " grow=1",
    UVU "->UvMapPointer(4040a6c228bddfb5) grow=2",
    UVU "->UvMaps(f9bd38de375c5bbd) grow=1",
    UVU " grow=1",
    "QuadUVUtil(febc8bd0609a42ec)->U(c192119123276a27) grow=1",
    "QuadUVUtil(febc8bd0609a42ec)->V(c192119123276a27) grow=1",
    QUAD "->StretchU(df95f7aa8d070204) grow=1",
    QUAD "->StretchV(df95f7aa8d070204) grow=1",
    "CsTool(b7ac79c6e1e21463)->OrientHV(87c5e7ba895239c8) grow=1",
    QUAD "->FlipU(df95f7aa8d070204) grow=1",
    QUAD "->FlipV(df95f7aa8d070204) grow=1",
};

// The whole edge-to-stair panel: the steps section without "Sides per Segment" and "Platform",
// then the empty "Tool" kept enabled.
#define S_LEN(name, key, cond, id, parent)                                                                 \
    "C4dDblControl \"" name "\" " STEPS "->" key "(c192119123276a27) unit=1 min=-" LARGEST " max=" LARGEST \
    " step=1 cond=" cond " id=" id " parent=" parent " ids=1"
// Unmasked, because no snapping section stands in front and the ids begin at 450000. An
// enumeration of three items takes four ids: the step type begins at 450000, so "Reduce" follows
// at 450004, and the railing at 450010 is followed by 450014. The step depth is written out in
// full because its minimum is 0, where S_LEN writes the negative of the largest double.
const Lines kEdgToStairRows = {
    R"(C4dGroupControl "Steps"  flags=0,1 cond=0 id=G0 parent=802 ids=3)",
    R"(C4dEnumControl "" )" STEPS R"(->Type(e2ef67ad6af52557) items=[Box|Slab|Steps] cond=0 id=450000 parent=G0 ids=4)",
    R"(C4dBoolControl "Reduce" )" STEPS R"(->Reduce(df95f7aa8d070204) cond=0 id=450004 parent=G0 ids=1)",
    R"(C4dDblControl "Step Depth" )" STEPS R"(->StepDepth(c192119123276a27) unit=1 min=0 max=)" LARGEST
    R"( step=1 cond=0 id=450005 parent=G0 ids=1)",
    R"(C4dBoolControl "Step Snap" )" OPT
    R"(->Stairs(fe2045fafc926176)->Snap(df95f7aa8d070204) cond=0 id=450006 parent=G0 ids=1)",
    S_LEN("Step Height", "StepHeight", "0", "450007", "G0"),
    S_LEN("Thickness", "Thickness", "1", "450008", "G0"),
    S_LEN("Step Offset", "StepOffset", "1", "450009", "G0"),
    R"(C4dGroupControl "Railing"  flags=0,1 cond=0 id=G1 parent=802 ids=3)",
    R"(C4dEnumControl "Railing" )" STEPS
    R"(->Rail(1ee355dd41a8b101) items=[None|Curve|Surface] cond=0 id=450010 parent=G1 ids=4)",
    S_LEN("High", "RailHigh", "1", "450014", "G1"),
    S_LEN("Low", "RailLow", "1", "450015", "G1"),
    S_LEN("Offset", "RailOffset", "1", "450016", "G1"),
    R"(C4dGroupControl "Beams"  flags=0,1 cond=0 id=G2 parent=802 ids=3)",
    R"(C4dEnumControl "Beams" )" STEPS
    R"(->Beam(a7321836b78ae87d) items=[None|Curve|Surface] cond=1 id=450017 parent=G2 ids=4)",
    R"(C4dIntControl "Count" )" STEPS
    R"(->BeamCount(df95f7aa8d070204) min=1 max=2147483647 step=1 cond=1 id=450021 parent=G2 ids=1)",
    S_LEN("Offset", "BeamOffset", "1", "450022", "G2"),
    R"(C4dGroupControl "Tool"  flags=1,1 cond=0 id=G3 parent=802 ids=3)",
};
#undef S_LEN

// From the materials group on (the snapping section is group 0).
const Lines kRectUVRows = {
    R"(C4dGroupControl "Materials"  flags=1,1 cond=0 id=G1 parent=802 ids=3)",
    R"(C4dHGroupControl ""  cond=0 id=* parent=G1 ids=2)",
    R"(C4dBoolControl "Apply" )" UVU R"(->Apply(17d0ca2cda205bee) cond=0 id=* parent=* ids=1)",
    R"(C4dComboControl "" )" UVU R"(->ApplyMat(caf88faa033dc926) items=[] cond=1 id=* parent=* ids=1)",
    R"(C4dHGroupControl ""  cond=0 id=* parent=G1 ids=2)",
    R"(C4dBoolControl "Prefer" )" UVU R"(->Only(17d0ca2cda205bee) cond=0 id=* parent=* ids=1)",
    R"(C4dComboControl "" )" UVU R"(->OnlyMat(caf88faa033dc926) items=[] cond=1 id=* parent=* ids=1)",
    R"(C4dBtnControl "Rescan Materials" )" UVU R"( cond=0 id=* parent=G1 ids=1)",
    R"(C4dSeparatorControl ""  cond=0 id=* parent=G1 ids=1)",
    R"(C4dGroupControl "UV Maps"  flags=1,1 cond=0 id=G2 parent=802 ids=3)",
    R"(C4dComboControl "UV Map" )" UVU R"(->UvMapPointer(4040a6c228bddfb5) items=[] cond=0 id=* parent=G2 ids=1)",
    R"(C4dBtnControl "Create UV Map" )" UVU R"( cond=0 id=* parent=G2 ids=1)",
    R"(C4dSeparatorControl ""  cond=0 id=* parent=G2 ids=1)",
    R"(C4dGroupControl "Rect UV"  flags=1,1 cond=0 id=G3 parent=802 ids=3)",
    R"(C4dEnumControl "Mapping Type" )" RECTUV
    R"(->UvMode(a95fe6d90ea33d87) items=[Polygon|Plane|Project] cond=0 id=* parent=G3 ids=4)",
    R"(C4dDblControl "Plane Thresh" )" RECTUV R"(->DistPerc(8a5ac86916b5e1e4) unit=3 min=0 max=)" LARGEST
    R"( step=0.01 cond=1 id=* parent=G3 ids=1)",
    R"(C4dDblControl "Project Angle" )" RECTUV R"(->Angle(9af290b1c96b460c) unit=2 min=0 max=)" PI " step=" DEG
    R"( cond=1 id=* parent=G3 ids=1)",
    R"(C4dBoolControl "Back Projection" )" RECTUV R"(->Back(17d0ca2cda205bee) cond=1 id=* parent=G3 ids=1)",
    R"(C4dBoolControl "Align Polygons" )" RECTUV R"(->Align(17d0ca2cda205bee) cond=1 id=* parent=G3 ids=1)",
    R"(C4dSeparatorControl ""  cond=0 id=* parent=G3 ids=1)",
    R"(C4dEnumControl "Rect Mode" )" RECT
    R"(->Mode(64f16b900d28cd3c) items=[Center|Corner|Rotate] cond=0 id=* parent=G3 ids=4)",
    R"(C4dDblControl "Size U" )" RECT R"(->Size(e51a343c738fc65f)->X(c192119123276a27) unit=1 min=-)" LARGEST
    " max=" LARGEST R"( step=1 cond=0 id=* parent=G3 ids=1)",
    R"(C4dDblControl "Size V" )" RECT R"(->Size(e51a343c738fc65f)->Y(c192119123276a27) unit=1 min=-)" LARGEST
    " max=" LARGEST R"( step=1 cond=0 id=* parent=G3 ids=1)",
};
// The last eight registrations: one per own row, growth 1.
const Lines kRectUVOwnPaths = {
    RECTUV "->UvMode(a95fe6d90ea33d87) grow=1",
    RECTUV "->DistPerc(8a5ac86916b5e1e4) grow=1",
    RECTUV "->Angle(9af290b1c96b460c) grow=1",
    RECTUV "->Back(17d0ca2cda205bee) grow=1",
    RECTUV "->Align(17d0ca2cda205bee) grow=1",
    RECT "->Mode(64f16b900d28cd3c) grow=1",
    RECT "->Size(e51a343c738fc65f)->X(c192119123276a27) grow=1",
    RECT "->Size(e51a343c738fc65f)->Y(c192119123276a27) grow=1",
};

// The whole random UV panel.
const Lines kRandUVDump = {
    R"(C4dGroupControl "Random UV"  flags=0,1 cond=0 id=G0 parent=802 ids=3)",
    R"(C4dDblControl "Offset U" )" RAND R"(->PosU(8a5ac86916b5e1e4) unit=1 min=-)" LARGEST " max=" LARGEST
    R"( step=1 cond=0 id=450000 parent=G0 ids=1)",
    R"(C4dDblControl "Offset V" )" RAND R"(->PosV(8a5ac86916b5e1e4) unit=1 min=-)" LARGEST " max=" LARGEST
    R"( step=1 cond=0 id=450001 parent=G0 ids=1)",
    R"(C4dDblControl "Rotate UV" )" RAND R"(->Rotate(8a5ac86916b5e1e4) unit=2 min=-)" PI " max=" PI " step=" DEG
    R"( cond=0 id=450002 parent=G0 ids=1)",
    R"(C4dDblControl "Scale UV" )" RAND R"(->Scale(8a5ac86916b5e1e4) unit=3 min=0 max=)" LARGEST
    R"( step=0.01 cond=0 id=450003 parent=G0 ids=1)",
    "path " RAND "->PosU(8a5ac86916b5e1e4) grow=1",
    "path " RAND "->PosV(8a5ac86916b5e1e4) grow=1",
    "path " RAND "->Rotate(8a5ac86916b5e1e4) grow=1",
    "path " RAND "->Scale(8a5ac86916b5e1e4) grow=1",
};

// The whole cell version test panel: the root-only path registered once.
const Lines kVerTestDump = {
    R"(C4dGroupControl "Testing"  flags=1,1 cond=0 id=G0 parent=802 ids=3)",
    R"(C4dBtnControl "Test now!" HCellVerTestUtil(f3731c44d43fbc12) cond=0 id=450000 parent=G0 ids=1)",
    "path HCellVerTestUtil(f3731c44d43fbc12) grow=1",
};

// Takes the first list by value and appends to that copy, so the shared tables stay as they are.
Lines Joined(Lines a, const Lines& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The panels that begin with the snapping section: the rows after it and the own registrations
// (the last ones).
struct SnapPanel {
    // Not just for messages: the expected owner key is computed from this text, so it has to be
    // the exact class name.
    const char* name;
    // Kept as a pointer, so building the list does not yet build a template. The translation test
    // needs this, as it calls the factories while its look-up is set.
    ObjPanel* (*factory)();
    // Starts with the row of group G1, with numeric ids masked, in the form that AfterSnapping
    // returns.
    Lines rows;
    // What the panel registers after the snapping section. For the rectangle UV panel it is just
    // the last part of that, since the materials and maps rows register theirs in between.
    Lines ownPaths;
};

std::vector<SnapPanel> SnapPanels()
{
    // The join and explode panels have a single empty group after the snapping section and
    // register nothing of their own. In the arc and rectangle lists the entry that begins with a
    // blank is a registration whose path is empty; it stands between the cutting rows and the
    // tool's, and the circle list has none. The order of the panels is the same on each call,
    // which the translation test relies on.
    return {
        {"JoinUtil", &JoinUtil_GetNumPanel, {R"(C4dGroupControl "Join"  flags=0,1 cond=0 id=G1 parent=802 ids=3)"}, {}},
        {"ExplodeUtil",
         &ExplodeUtil_GetNumPanel,
         {R"(C4dGroupControl "Explode"  flags=0,1 cond=0 id=G1 parent=802 ids=3)"},
         {}},
        {"ArcCutUtil", &ArcCutUtil_GetNumPanel, Joined(kCuttingRows, kArcRows),
         Joined(kCuttingPaths, {" grow=1", "ArcTool(2211fb2c6da7b762)->Mode(a06e509ce2742276) grow=1",
                                "ArcTool(2211fb2c6da7b762)->ToolRayCs(f986b6428afe2ff8) grow=1",
                                "ArcTool(2211fb2c6da7b762)->Size(e03705ad3574711c)->Radius(c192119123276a27) grow=1",
                                "ArcTool(2211fb2c6da7b762)->Size(e03705ad3574711c)->Angle(8a5ac86916b5e1e4) grow=1"})},
        {"RectCutUtil", &RectCutUtil_GetNumPanel, Joined(kCuttingRows, kRectRows),
         Joined(kCuttingPaths,
                {" grow=1", RECT "->Mode(64f16b900d28cd3c) grow=1", RECT "->ToolRayCs(f986b6428afe2ff8) grow=1",
                 RECT "->Size(e51a343c738fc65f)->X(c192119123276a27) grow=1",
                 RECT "->Size(e51a343c738fc65f)->Y(c192119123276a27) grow=1"})},
        {"PointCutUtil", &PointCutUtil_GetNumPanel, kCuttingRows, kCuttingPaths},
        {"KnifeUtil", &KnifeUtil_GetNumPanel, kCuttingRows, kCuttingPaths},
        {"CircCutUtil", &CircCutUtil_GetNumPanel, Joined(kCuttingRows, kCircRows),
         Joined(kCuttingPaths, {CIRC "->Mode(c8c194bbfbf7aeb6) grow=1", CIRC "->ToolRayCs(f986b6428afe2ff8) grow=1",
                                CIRC "->Size(349eed6e7eb7f77)->RadiusA(c192119123276a27) grow=1",
                                CIRC "->Size(349eed6e7eb7f77)->RadiusB(c192119123276a27) grow=1"})},
        {"LineCutUtil", &LineCutUtil_GetNumPanel, Joined(kCuttingRows, kChainRows),
         Joined(kCuttingPaths, {NET "->Locked(df95f7aa8d070204) grow=1", OPT "->AutoLock(df95f7aa8d070204) grow=1",
                                NET " grow=1", NET " grow=1", NET "->PointI(df95f7aa8d070204) grow=1",
                                NET "->Point(98ee43d227981640) grow=1", NET "->Dist(c192119123276a27) grow=1",
                                NET "->Angle(8a5ac86916b5e1e4) grow=1", NET "->Points(46b34cdc95fb0ba1) grow=1"})},
        {"RectUVUtil", &RectUVUtil_GetNumPanel, kRectUVRows, kRectUVOwnPaths},
    };
}

// The registrations of the snapping section alone (the join panel registers no path of its own).
Lines SnapPaths() { return Paths(C4dPanelDump(*JoinUtil_GetNumPanel())); }

// The last n lines of lines.
Lines Last(const Lines& lines, std::size_t n)
{
    // When the list is shorter than n it is returned whole. The comparison then fails and shows
    // what there was, instead of an iterator going before the beginning.
    return n <= lines.size() ? Lines(lines.end() - long(n), lines.end()) : lines;
}

// The rows labelled label anywhere under parent.
int CountLabelled(const HCell& parent, const char* label)
{
    // Goes on below a row that matched and counts at each depth, so a result of 0 means that no
    // panel control reachable through other panel controls has this label.
    int n = 0;
    for (int i = 0; i < parent.ChildCount(); ++i) {
        const auto* row = dynamic_cast<const ObjPanelControl*>(parent.ChildAt(i));
        if (!row) continue;
        if (!std::strcmp(row->Label().Text(), label)) ++n;
        n += CountLabelled(*row, label);
    }
    return n;
}

// The first row labelled label, depth first.
const ObjPanelControl* FindRow(const HCell& parent, const char* label)
{
    // Tests a row before its children, so the first in panel order is returned. The callers use
    // labels that occur once in the quad UV panel. Null means not found and has to be checked
    // before use.
    for (int i = 0; i < parent.ChildCount(); ++i) {
        const auto* row = dynamic_cast<const ObjPanelControl*>(parent.ChildAt(i));
        if (!row) continue;
        if (!std::strcmp(row->Label().Text(), label)) return row;
        if (const ObjPanelControl* in = FindRow(*row, label)) return in;
    }
    return nullptr;
}

using C4dUtilityTemplates = C4dPluginFixture;

}  // namespace

TEST_F(C4dUtilityTemplates, SnappingPanelsHoldTheirTablesRows)
{
    // The join panel serves as the measure for the section, since it has no registrations of its
    // own. The other panels then have to begin with exactly the same ones.
    const Lines snapPaths = SnapPaths();
    ASSERT_FALSE(snapPaths.empty());
    for (const SnapPanel& p : SnapPanels()) {
        SCOPED_TRACE(p.name);
        ObjPanel* t = p.factory();
        ASSERT_NE(t, nullptr);
        // The key computed from the class name at run time has to be the one the template carries.
        // The constants asserted at the top pin the same keys at compile time.
        EXPECT_EQ(t->OwnerKey(), Crc64OfName(p.name));
        const Lines dump = C4dPanelDump(*t);
        ASSERT_FALSE(dump.empty());
        // Compared unmasked, as this line holds group ids and no numbers that depend on other
        // rows.
        EXPECT_EQ(dump[0], R"(C4dGroupControl "Snapping"  flags=1,1 cond=0 id=G0 parent=802 ids=3)");
        EXPECT_EQ(SnapLabels(dump), kSnapLabels);
        EXPECT_EQ(AfterSnapping(dump), p.rows);
        // The snapping section's registrations first, then only the panel's own.
        const Lines paths = Paths(dump);
        ASSERT_GE(paths.size(), snapPaths.size());
        // First the head of the list against the section, then the whole remainder against the
        // table. Comparing the full remainder also catches a registration too many, which a search
        // for the expected ones would miss.
        EXPECT_EQ(Lines(paths.begin(), paths.begin() + long(snapPaths.size())), snapPaths);
        // The name is turned into a std::string so that the texts are compared and not the
        // pointers.
        if (p.name != std::string("RectUVUtil")) {
            EXPECT_EQ(Lines(paths.begin() + long(snapPaths.size()), paths.end()), p.ownPaths);
        } else {
            // Here the own registrations follow those of the materials and maps rows, so the last
            // eight are compared and the ones in the middle are left out.
            EXPECT_EQ(Last(paths, p.ownPaths.size()), p.ownPaths);
        }
    }
}

TEST_F(C4dUtilityTemplates, PanelsWithoutSnappingHoldTheirTablesRows)
{
    const Lines quad = C4dPanelDump(*QuadUVUtil_GetNumPanel());
    EXPECT_EQ(Rows(quad), kQuadRows);
    EXPECT_EQ(Paths(quad), kQuadPaths);

    const Lines stair = C4dPanelDump(*EdgToStairUtil_GetNumPanel());
    EXPECT_EQ(Rows(stair), kEdgToStairRows);
    const Lines stairPaths = Paths(stair);
    // Of the rows in the table the four groups register nothing. The steps give seven
    // registrations, the railing four and the beams three, which makes 14.
    EXPECT_EQ(stairPaths.size(), 14u) << "one per row, the groups none";
    // The two rows this panel must leave out of the steps section. They are searched for at any
    // depth, so moving one into another group would be found too.
    for (const char* label : {"Platform", "Sides per Segment"})
        EXPECT_EQ(CountLabelled(*EdgToStairUtil_GetNumPanel(), label), 0) << label;

    // These two dumps are compared as they come, control lines and path lines together, so the
    // order of the two kinds is checked as well.
    EXPECT_EQ(C4dPanelDump(*RandUVUtil_GetNumPanel()), kRandUVDump);
    EXPECT_EQ(C4dPanelDump(*HCellVerTestUtil_GetNumPanel()), kVerTestDump);
}

TEST_F(C4dUtilityTemplates, TheCutsDifferWhereTheirTablesSay)
{
    // Point cut and knife: the same rows and paths, their own templates and owner keys.
    ObjPanel* point = PointCutUtil_GetNumPanel();
    ObjPanel* knife = KnifeUtil_GetNumPanel();
    // Equal dumps alone would also come from one shared object. The pointers have to differ,
    // because each template carries the key of its own class.
    ASSERT_NE(point, knife);
    EXPECT_EQ(C4dPanelDump(*point), C4dPanelDump(*knife));
    EXPECT_EQ(knife->OwnerKey(), 0xc035c668a4b0dc7ULL);
    EXPECT_EQ(point->OwnerKey(), 0xf127c6655a641d67ULL);

    // The arc cut: the cutting rows before the arc's, no depth. The rectangle cut: no height.
    // The circle cut: no depth and no 2D/3D choice of the tool.
    const Lines arc = AfterSnapping(C4dPanelDump(*ArcCutUtil_GetNumPanel()));
    // Five rows are needed because index 4 is read below. The four cutting rows take the indexes 0
    // to 3, so the tool's group has to be at 4.
    ASSERT_GE(arc.size(), 5u);
    // Searching backwards from position 0 can match just at the beginning, so a result of 0 means
    // that the line starts with this text.
    EXPECT_EQ(arc[0].rfind(R"(C4dGroupControl "Cutting")", 0), 0u);
    EXPECT_EQ(arc[4].rfind(R"(C4dGroupControl "Tool")", 0), 0u);
    const struct {
        ObjPanel* (*factory)();
        const char* missing;
    } cases[] = {
        {&ArcCutUtil_GetNumPanel, "Depth"}, {&RectCutUtil_GetNumPanel, "Height"}, {&CircCutUtil_GetNumPanel, "Depth"}};
    for (const auto& c : cases) {
        EXPECT_EQ(CountLabelled(*c.factory(), c.missing), 0) << c.missing;
        // Goes through the whole dump, paths included, so a depth choice that was registered
        // without a visible row would be found too.
        for (const std::string& l : C4dPanelDump(*c.factory())) EXPECT_EQ(l.find("DepthType"), std::string::npos) << l;
    }
    // The circle and line cuts bind the same cut options: their cutting rows are the same.
    const Lines circ = AfterSnapping(C4dPanelDump(*CircCutUtil_GetNumPanel()));
    const Lines line = AfterSnapping(C4dPanelDump(*LineCutUtil_GetNumPanel()));
    ASSERT_GE(circ.size(), 4u);
    ASSERT_GE(line.size(), 4u);
    // The first four lines are the cutting group and its three rows. Both panels bind the shared
    // options and not a tool's own copy, so even the paths have to be equal.
    EXPECT_EQ(Lines(circ.begin(), circ.begin() + 4), Lines(line.begin(), line.begin() + 4));
}

TEST_F(C4dUtilityTemplates, EveryKeyTranslatedButTheEmptyLabelsAndTheTestsTexts)
{
    const LabelLookupFn previous = C4dTranslateEveryKey();
    std::vector<Lines> snap;
    // The dumps are gathered in the order of SnapPanels and matched by index with a second call
    // further down.
    for (const SnapPanel& p : SnapPanels()) snap.push_back(C4dPanelDump(*p.factory()));
    const Lines quad = C4dPanelDump(*QuadUVUtil_GetNumPanel());
    const Lines stair = C4dPanelDump(*EdgToStairUtil_GetNumPanel());
    const Lines rand = C4dPanelDump(*RandUVUtil_GetNumPanel());
    const Lines test = C4dPanelDump(*HCellVerTestUtil_GetNumPanel());
    // Put back before anything is compared, so the comparisons and the tests after this one run
    // with the look-up that was set before.
    SetLabelLookupHook(previous);

    const std::vector<SnapPanel> panels = SnapPanels();
    for (std::size_t i = 0; i < panels.size(); ++i) {
        SCOPED_TRACE(panels[i].name);
        ASSERT_FALSE(snap[i].empty());
        // A tilde marks a label that went through the look-up. The section's title is compared
        // here because AfterSnapping drops it from the lines compared next.
        EXPECT_EQ(snap[i][0], R"(C4dGroupControl "~Snapping"  flags=1,1 cond=0 id=G0 parent=802 ids=3)");
        EXPECT_EQ(AfterSnapping(snap[i]), Marked(panels[i].rows, {""}));
    }
    EXPECT_EQ(Rows(quad), Marked(kQuadRows, {""}));
    EXPECT_EQ(Rows(stair), Marked(kEdgToStairRows, {""}));
    EXPECT_EQ(Rows(rand), Marked(Rows(kRandUVDump), {""}));
    // Compared with the unmarked table: these two texts are shown as written and never go through
    // the look-up.
    EXPECT_EQ(test, kVerTestDump) << "\"Testing\" and \"Test now!\" in every language";
}

TEST_F(C4dUtilityTemplates, OneTemplatePerClassTheSameOnEveryCall)
{
    const struct {
        const char* name;
        ObjPanel* (*factory)();
    } cases[] = {
        {"JoinUtil", &JoinUtil_GetNumPanel},
        {"ExplodeUtil", &ExplodeUtil_GetNumPanel},
        {"ArcCutUtil", &ArcCutUtil_GetNumPanel},
        {"RectCutUtil", &RectCutUtil_GetNumPanel},
        {"PointCutUtil", &PointCutUtil_GetNumPanel},
        {"KnifeUtil", &KnifeUtil_GetNumPanel},
        {"CircCutUtil", &CircCutUtil_GetNumPanel},
        {"LineCutUtil", &LineCutUtil_GetNumPanel},
        {"QuadUVUtil", &QuadUVUtil_GetNumPanel},
        {"EdgToStairUtil", &EdgToStairUtil_GetNumPanel},
        {"RectUVUtil", &RectUVUtil_GetNumPanel},
        {"RandUVUtil", &RandUVUtil_GetNumPanel},
        {"HCellVerTestUtil", &HCellVerTestUtil_GetNumPanel},
    };
    // Collects the templates of the classes already visited. Inserting reports whether the pointer
    // was new, so two classes that share one template are caught at the second of them.
    std::set<const ObjPanel*> seen;
    for (const auto& c : cases) {
        ObjPanel* t = c.factory();
        ASSERT_NE(t, nullptr) << c.name;
        // Counted before the template is asked for again. If a later call laid the panel out a
        // second time, the rows would be added to the same object and the count would grow.
        const int rows = t->ChildCount();
        EXPECT_EQ(c.factory(), t) << c.name;
        // The general look-up by key has to lead to the same object as the class's own factory,
        // and not to a copy.
        EXPECT_EQ(Choice::GetNumPanel(Crc64OfName(c.name)), t) << c.name;
        EXPECT_EQ(t->ChildCount(), rows) << c.name << " laid out once";
        EXPECT_EQ(t->OwnerKey(), Crc64OfName(c.name)) << c.name;
        EXPECT_TRUE(seen.insert(t).second) << c.name;
    }
}

namespace {
// Gives the position of a tag among those of the options root. The expected paths below use it in
// place of a number, so they still hold when a tag is added to the options ahead of "QuadUV".
int OptIndex(const char* name)
{
    int scratch = 1;
    return Opt::StatTagFind(name, scratch);
}
}  // namespace

// The look-ups the paths are built with, and the indexes the quad UV rows carry.
TEST_F(C4dUtilityTemplates, TagLookupsBehindThePaths)
{
    int scratch = 0;
    // Each name is looked up in both option cells, with -1 where the cell has no such tag. The
    // same name may have different positions: "OrientHV" is 2 in the quad options and 6 in the
    // rectangle options. The last three entries are in neither: "stretchV" shows that case
    // matters, and the empty name matches nothing.
    const struct {
        const char* name;
        int quad, rect;
    } options[] = {{"UvMode", -1, 0},  {"DistPerc", -1, 1}, {"Align", -1, 2},    {"Angle", -1, 3},
                   {"Back", -1, 4},    {"RectMode", -1, 5}, {"OrientHV", 2, 6},  {"Fix", -1, 7},
                   {"ShowDim", -1, 8}, {"Mode", 0, -1},     {"QuadTri", 1, -1},  {"FlipU", 3, -1},
                   {"FlipV", 4, -1},   {"StretchU", 5, -1}, {"StretchV", 6, -1}, {"stretchV", -1, -1},
                   {"", -1, -1},       {"Pan", -1, -1}};
    for (const auto& o : options) {
        EXPECT_EQ(QuadUVOpt::StatTagFind(o.name, scratch), o.quad) << o.name;
        EXPECT_EQ(RectUVOpt::StatTagFind(o.name, scratch), o.rect) << o.name;
    }
    // The order of this list is the expectation, since each name has to be found at its own
    // position. "Data" is at 8, after the eight tags before it.
    const char* randTags[] = {"SetSuggest", "UvMapPointer", "UvMaps",    "Apply", "Only",
                              "ApplyMat",   "OnlyMat",      "Materials", "Data"};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(RandUVUtil::StatTagFind(randTags[i]), i) << randTags[i];
    // A look-up covers one cell and does not go into nested ones. "PosU" belongs to the cell under
    // "Data", so the utility itself does not find it, and in turn that cell does not know "Data".
    EXPECT_EQ(RandUVUtil::StatTagFind("PosU"), -1);
    const char* randOpt[] = {"PosU", "PosV", "Rotate", "Scale"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(RandUVOpt::StatTagFind(randOpt[i], scratch), i) << randOpt[i];
    EXPECT_EQ(RandUVOpt::StatTagFind("Data", scratch), -1);

    // The quad UV rows' steps: U 9 and V 10 of the utility, the tool's OrientHV (14: the core's
    // construction tools keep no "LibEx" tag before it), the options' by their look-ups.
    const struct {
        const char* label;
        // One index for each step after the root. The dumped path of "Size U" names the utility
        // and then U, yet it has the single index 9. "Stretch U" starts at the options and needs
        // two: the position of "QuadUV" there, then 5 for the tag within that cell, as in the
        // table above.
        std::vector<int> indexes;
    } rows[] = {
        {"Size U", {9}},
        {"Size V", {10}},
        {"Align UV", {14}},
        {"Stretch U", {OptIndex("QuadUV"), 5}},
        {"Stretch V", {OptIndex("QuadUV"), 6}},
        {"Flip U", {OptIndex("QuadUV"), 3}},
        {"Flip V", {OptIndex("QuadUV"), 4}},
    };
    const ObjPanel& quad = *QuadUVUtil_GetNumPanel();
    for (const auto& r : rows) {
        const ObjPanelControl* row = FindRow(quad, r.label);
        // Stops the test at a missing row, because its path is read next.
        ASSERT_NE(row, nullptr) << r.label;
        const TagPath& p = row->Path();
        std::vector<int> indexes;
        // Copies the steps into a plain vector, so that a failing comparison prints both lists of
        // numbers.
        for (int i = 0; i < p.Count(); ++i) indexes.push_back(p[i]->m_index.m_value);
        EXPECT_EQ(indexes, r.indexes) << r.label;
    }
    EXPECT_EQ(QuadUVUtil::StatTagFind("U"), 9);
    EXPECT_EQ(QuadUVUtil::StatTagFind("V"), 10);
    // The constant has to agree with the look-up by name, as code that uses the one and paths
    // built with the other must reach the same tag.
    EXPECT_EQ(CsTool::StatTagFind("OrientHV"), CsTool::kOrientHV);
    EXPECT_EQ(CsTool::kOrientHV, 14);
}
