// The window and door, pipe and fence templates against row lists written from their tables:
// kinds, labels, paths, items, limits, flags, conditions and registered paths from each panel's own
// rows on; the same under a look-up translating every key, the previews' and browsers' labels
// kept; the tag look-ups the rows' paths are made of.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/cell/requests/MessageCell.h"
#include "core/foundation/Language.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/gx/panel/PanelRows.h"
#include "core/library/ObjectViews.h"
#include "core/library/host/FenceObj.h"
#include "core/library/host/WinDoorObj.h"
#include "core/objects/PipeObjOpt.h"
#include "core/objects/host/PipeObj.h"
#include "core/scene/Choice.h"
#include "core/tools/RectTool.h"
#include "hosts/c4d/tests/C4dPluginFixture.h"
#include "testing/c4d/C4dPanelDump.h"

// Compares text dumps of three panel templates, line by line, with expected lists put together
// here. C4dPanelDump gives row lines and "path " lines in one list; C4dDumpRowsFrom and Kind pick
// out rows, and PathsFrom picks out the registrations. The expected rows come from small builders
// and constants that share the path macros, and the same rows serve twice: as they stand, and
// passed through Marked for the translated panels. Ids appear as "*" or as a group's running
// number, so the order of groups matters while the actual numbers do not.
static_assert(WinDoorObj::kShortKey == 0x486a9a4767c48227ULL);
// These keys are the same numbers that stand in parentheses in the path macros further down. If a
// class key changes, the build stops here instead of leaving many string mismatches to sort out.
static_assert(PipeObj::kShortKey == 0xf8bb1ef28d616edfULL);
static_assert(FenceObj::kShortKey == 0x3d8f45c36a4d401bULL);
static_assert(PipeObj_Close::kShortKey == 0x61d319477cdd8947ULL);
static_assert(PipeObj_DeleteLast::kShortKey == 0xcb869e74bb205852ULL);

namespace {

using Lines = std::vector<std::string>;

// The registered paths from the first one equal to head on.
Lines PathsFrom(const Lines& dump, const std::string& head)
{
    Lines out;
    // A non-empty result works as the switch: nothing is taken until a path equals head, and from
    // then on each path line is. "path " has five characters, hence substr(5). If head never
    // occurs the result is empty, which then differs from any expected list.
    for (const std::string& l : dump)
        if (l.rfind("path ", 0) == 0 && (!out.empty() || l.substr(5) == head)) out.push_back(l.substr(5));
    return out;
}

// The row lines starting with kind.
Lines Kind(const Lines& dump, const std::string& kind)
{
    Lines out;
    // The added space makes the kind match as a whole word at the start of the line, not as the
    // beginning of a longer name. Ids are masked so that the lines can be compared with fixed
    // text.
    for (const std::string& l : dump)
        if (l.rfind(kind + " ", 0) == 0) out.push_back(C4dMaskRowIds(l));
    return out;
}

// The largest finite double as the dump prints it. It stands for "no limit" in the ranges built
// from it below.
#define LARGEST "1.7976931348623157e+308"
// Neighbouring string literals are joined by the compiler, so these macros can be placed inside a
// longer literal. This one lets the value run in both directions.
#define ANY_LENGTH "unit=1 min=-" LARGEST " max=" LARGEST " step=1"
// Differs from the range above only in its lower end, 0, so a row that swaps the two is caught by
// its min text.
#define POS_LENGTH "unit=1 min=0 max=" LARGEST " step=1"
// This and the next two hold a key in parentheses to be put straight after a member's name:
// "->Offset0" DIST gives "->Offset0(c192119123276a27)".
#define DIST "(c192119123276a27)"
#define BOOLC "(17d0ca2cda205bee)"
#define INTC "(df95f7aa8d070204)"
#define WIN "WinDoorObj(486a9a4767c48227)"
// Builds on the macro before it, so the class key is written once and each longer path follows
// from it.
#define WDATA WIN "->Data(f8c02e4255c43df4)"
#define CORN "RectTool(2b792b227ece4418)->Corn(96135648d53f26f9)"
// The key in the window's view paths. The fence's view paths use a different one, LIBV, so the two
// cannot be exchanged.
#define VIEW "(c61d0d1908407adf)"
#define PIPE "PipeObj(f8bb1ef28d616edf)"
#define PDATA PIPE "->Pipe(eae7c006f5427cd)"
#define NETT "NetTool(ee7a389c9cc9edae)"
#define FENCE "FenceObj(3d8f45c36a4d401b)"
#define FDATA FENCE "->Data(9345e1f531eca9d6)"
#define LIBV "(9f7d0e96324b3c38)"

// A layer's rows after its "Enabled" (layers 1 and 2) or its group (layer 0). A preview's
// condition travels with its one view, so the preview row itself shows none.
Lines LayerRows(int layer, const std::string& group)
{
    const std::string n = std::to_string(layer);
    // Layer 0 has no "Enabled" switch, so its rows carry no condition, with the exception of
    // "Offset", which has one in all three layers.
    const std::string c = layer == 0 ? "0" : "1";
    // The preview and the browser show the same view, so one path serves both rows: for layer 1 it
    // ends in "->View1" and the key.
    const std::string view = WDATA "->View" + n + VIEW;
    // The order is the panel's own and is compared as such. For layer 1 in group G4, the browser
    // row reads cond=1, parent=G4 and ids=4, and the "Rotate Shape 90" button carries just the
    // object's path, without a member.
    return {
        "C4dGxControl \"View" + n + "\"  views=[" + view + "] cond=0 id=* parent=" + group + " ids=1",
        "C4dLibViewControl \"View" + n + "\" " + view + " cond=" + c + " id=* parent=" + group + " ids=4",
        "C4dEnumControl \"Library\" " + view + "->OptI" INTC " items=[Window|Door] cond=" + c +
            " id=* parent=" + group + " ids=3",
        "C4dDblControl \"Offset\" " WDATA "->Offset" + n + DIST " " ANY_LENGTH " cond=1 id=* parent=" + group +
            " ids=1",
        "C4dBtnControl \"Rotate Shape 90\" " WIN " cond=" + c + " id=* parent=" + group + " ids=1",
    };
}

// From the group "Wall" to the end: the wall's drilling with the auto-parent section, the corner
// switches side by side, the three layers (1 and 2 closed on their switches), the UV section.
Lines WindowOwnRows()
{
    // Groups are numbered as they appear: the edit group is G0 and snapping G1, so "Wall" starts
    // at G2. Side-by-side groups get no such number; the rows inside them therefore show parent=*
    // while the group row itself shows parent=G2.
    Lines rows = {
        R"(C4dGroupControl "Wall"  flags=0,1 cond=0 id=G2 parent=802 ids=3)",
        R"(C4dEnumControl "Drill Mode" )" WDATA
        R"(->DrillMode(a74451f17e7e9a4d) items=[Off|Auto|User] cond=0 id=* parent=G2 ids=4)",
        R"(C4dDblControl "Drill Depth" )" WDATA "->DrillDepth" DIST " " POS_LENGTH " cond=1 id=* parent=G2 ids=1",
        R"(C4dHGroupControl ""  cond=0 id=* parent=G2 ids=2)",
        R"(C4dBtnControl "Change Parent" Choice(486a9a4767c48227) cond=0 id=* parent=* ids=1)",
        R"(C4dComboControl "Auto Parent" Opt(b6b7589b51233f08)->WinDoorAutoParent(60d3f20fce943fab)->Mode(bddab4ec934467d9) items=[manual|selected|picked] cond=0 id=* parent=* ids=1)",
        R"(C4dSeparatorControl ""  cond=0 id=* parent=G2 ids=1)",
        R"(C4dHGroupControl ""  cond=0 id=* parent=G2 ids=2)",
        R"(C4dBoolControl "Left Corner" )" CORN "->Left" INTC " cond=1 id=* parent=* ids=1",
        R"(C4dBoolControl "Right Corner" )" CORN "->Right" INTC " cond=1 id=* parent=* ids=1",
        R"(C4dGroupControl "Layer 0"  flags=0,1 cond=0 id=G3 parent=802 ids=3)",
    };
    const Lines l0 = LayerRows(0, "G3");
    rows.insert(rows.end(), l0.begin(), l0.end());
    for (int layer : {1, 2}) {
        // Layer 0 is G3, so a layer's group number is the layer plus 3: layer 1 gives G4 and layer
        // 2 gives G5.
        const std::string n = std::to_string(layer), g = "G" + std::to_string(layer + 3);
        const std::string sw = WDATA "->Enabled" + n + BOOLC;
        // The switch's path appears both on the group row and on the "Enabled" row below it. The
        // flags are 0,0 here, against 0,1 for the wall and layer 0.
        rows.push_back("C4dGroupControl \"Layer " + n + "\" " + sw + " flags=0,0 cond=0 id=" + g + " parent=802 ids=3");
        rows.push_back("C4dBoolControl \"Enabled\" " + sw + " cond=0 id=* parent=" + g + " ids=1");
        const Lines l = LayerRows(layer, g);
        rows.insert(rows.end(), l.begin(), l.end());
    }
    // G6 follows the last layer's G5, so another group added before this one would shift the
    // number in all five lines.
    const Lines uv = {
        R"(C4dGroupControl "UV Maps" GObj(e5c5a9c57e4526ba) flags=0,1 cond=0 id=G6 parent=802 ids=3)",
        R"(C4dBoolControl "Make UV Map" GObj(e5c5a9c57e4526ba)->UV(9024a2d9309f72af)->Active)" INTC
        " cond=0 id=* parent=G6 ids=1",
        R"(C4dBoolControl "Real-World Size" GObj(e5c5a9c57e4526ba)->UV(9024a2d9309f72af)->RealWorld)" INTC
        " cond=1 id=* parent=G6 ids=1",
        R"(C4dDblControl "U Size" GObj(e5c5a9c57e4526ba)->UV(9024a2d9309f72af)->SizeU)" DIST " " ANY_LENGTH
        " cond=1 id=* parent=G6 ids=1",
        R"(C4dDblControl "V Size" GObj(e5c5a9c57e4526ba)->UV(9024a2d9309f72af)->SizeV)" DIST " " ANY_LENGTH
        " cond=1 id=* parent=G6 ids=1",
    };
    rows.insert(rows.end(), uv.begin(), uv.end());
    return rows;
}

// Every own row's path registered once before it (the preview and the browser each once), the
// auto-parent section's two growing by 4.
Lines WindowOwnPaths()
{
    // Rows without a path, such as separators and side-by-side groups, add nothing here, so this
    // list is shorter than the row list and has to be kept in step with it by hand.
    Lines paths = {
        WDATA "->DrillMode(a74451f17e7e9a4d) grow=1",
        WDATA "->DrillDepth" DIST " grow=1",
        "Choice(486a9a4767c48227) grow=4",
        "Opt(b6b7589b51233f08)->WinDoorAutoParent(60d3f20fce943fab)->Mode(bddab4ec934467d9) grow=4",
        CORN "->Left" INTC " grow=1",
        CORN "->Right" INTC " grow=1",
    };
    for (int layer : {0, 1, 2}) {
        const std::string n = std::to_string(layer);
        if (layer > 0) {
            // Pushed twice because two rows carry this path: the layer's group and its checkbox.
            paths.push_back(WDATA "->Enabled" + n + BOOLC " grow=1");
            paths.push_back(WDATA "->Enabled" + n + BOOLC " grow=1");
        }
        paths.push_back(WDATA "->View" + n + VIEW " grow=1");
        paths.push_back(WDATA "->View" + n + VIEW " grow=1");
        paths.push_back(WDATA "->View" + n + VIEW "->OptI" INTC " grow=1");
        paths.push_back(WDATA "->Offset" + n + DIST " grow=1");
        // The rotate button's registration, which is the bare object path and so reads the same
        // for each layer.
        paths.push_back(WIN " grow=1");
    }
    // The empty string stands for the group row, whose path is the object itself. With the six
    // wall paths, five for layer 0 and seven for each of layers 1 and 2, these five bring the
    // total to 30.
    for (const char* uv : {"", "->UV(9024a2d9309f72af)->Active" INTC, "->UV(9024a2d9309f72af)->RealWorld" INTC,
                           "->UV(9024a2d9309f72af)->SizeU" DIST, "->UV(9024a2d9309f72af)->SizeV" DIST})
        paths.push_back(std::string("GObj(e5c5a9c57e4526ba)") + uv + " grow=1");
    return paths;
}

// From the group "Primitive" to the end.
const Lines kPipeOwnRows = {
    R"(C4dGroupControl "Primitive"  flags=0,1 cond=0 id=G3 parent=802 ids=3)",
    R"(C4dEnumControl "" )" PDATA R"(->ShapeType(40cb0a76b303ba1f) items=[Square|Circle] cond=0 id=* parent=G3 ids=3)",
    R"(C4dDblControl "Width" )" PDATA "->Width" DIST " " POS_LENGTH " cond=0 id=* parent=G3 ids=1",
    R"(C4dIntControl "Sides" )" PDATA "->Sides" INTC " min=1 max=2147483647 step=1 cond=1 id=* parent=G3 ids=1",
    R"(C4dGroupControl "Tool"  flags=0,1 cond=0 id=G4 parent=802 ids=3)",
    R"(C4dEnumControl "" )" PDATA R"(->Mode(52147c058ff45565) items=[Line|Curve|Round] cond=0 id=* parent=G4 ids=4)",
    R"(C4dIntControl "Rail Divisions" )" PDATA "->RailDiv" INTC
    " min=1 max=2147483647 step=1 cond=1 id=* parent=G4 ids=1",
    R"(C4dEnumControl "Offset Mode" )" PDATA
    R"(->OfsMode(819a037de7b4fad5) items=[off|Offset|Handle] cond=0 id=* parent=G4 ids=4)",
    R"(C4dDblControl "Offset" )" PDATA "->Offset(8a5ac86916b5e1e4) " POS_LENGTH " cond=1 id=* parent=G4 ids=1",
    R"(C4dSeparatorControl ""  cond=0 id=* parent=G4 ids=1)",
    R"(C4dBoolControl "Locked" )" NETT "->Locked" INTC " cond=1 id=* parent=G4 ids=1",
    R"(C4dBoolControl "Auto Lock" Opt(b6b7589b51233f08)->AutoLock)" INTC " cond=0 id=* parent=G4 ids=1",
    R"(C4dBtnControl "Close" )" PIPE " cond=0 id=* parent=G4 ids=1",
    R"(C4dBtnControl "Delete last" )" PIPE " cond=0 id=* parent=G4 ids=1",
    R"(C4dSeparatorControl ""  cond=0 id=* parent=G4 ids=1)",
    R"(C4dIntControl "Index" )" NETT "->PointI" INTC " min=0 max=2147483647 step=1 cond=0 id=* parent=G4 ids=1",
    R"(C4dDblVec3Control "Position" )" NETT "->Point(98ee43d227981640) cond=0 id=* parent=G4 ids=3",
    R"(C4dSeparatorControl ""  cond=0 id=* parent=G4 ids=1)",
    R"(C4dEnumControl "Adjust Mode" )" NETT
    R"(->SingleAll(c220fbfc54efb50f) items=[Point|All] cond=0 id=* parent=G4 ids=3)",
    R"(C4dDblControl "Weight" )" NETT "->Point(98ee43d227981640)->Weight(8a5ac86916b5e1e4) unit=0 min=0 max=" LARGEST
    " step=1 cond=1 id=* parent=G4 ids=1",
    R"(C4dDblControl "Radius" )" NETT "->Point(98ee43d227981640)->Radius" DIST " " POS_LENGTH
    " cond=1 id=* parent=G4 ids=1",
    R"(C4dHiddenDataControl "" )" NETT "->Points(46b34cdc95fb0ba1) cond=0 id=* parent=G4 ids=1",
};
// From the boolean section's first path to the end.
const Lines kPipePaths = {
    "BoolObj(eec31021eed7862e)->BoolOpt(b132622c912f5f54)->BoolMode(ac193ca9147a4c53) grow=1",
    "BoolObj(eec31021eed7862e)->BoolOpt(b132622c912f5f54)->Reduce" INTC " grow=1",
    "Choice(f8bb1ef28d616edf) grow=4",
    "Opt(b6b7589b51233f08)->BoolAutoParent(60d3f20fce943fab)->Mode(bddab4ec934467d9) grow=4",
    PDATA "->ShapeType(40cb0a76b303ba1f) grow=1",
    PDATA "->Width" DIST " grow=1",
    PDATA "->Sides" INTC " grow=1",
    PDATA "->Mode(52147c058ff45565) grow=1",
    PDATA "->RailDiv" INTC " grow=1",
    PDATA "->OfsMode(819a037de7b4fad5) grow=1",
    PDATA "->Offset(8a5ac86916b5e1e4) grow=1",
    NETT "->Locked" INTC " grow=1",
    "Opt(b6b7589b51233f08)->AutoLock" INTC " grow=1",
    PIPE " grow=1",
    PIPE " grow=1",
    NETT "->PointI" INTC " grow=1",
    NETT "->Point(98ee43d227981640) grow=1",
    NETT "->SingleAll(c220fbfc54efb50f) grow=1",
    NETT "->Point(98ee43d227981640)->Weight(8a5ac86916b5e1e4) grow=1",
    NETT "->Point(98ee43d227981640)->Radius" DIST " grow=1",
    NETT "->Points(46b34cdc95fb0ba1) grow=1",
};

// A fence group: its switch, then the height, the preview and the browser on it.
Lines FenceGroup(const char* label, const char* sw, const char* height, const char* view, const char* g)
{
    // Joins the view's member name with its key once, because the preview lists the path in
    // brackets and the browser shows it plain.
    const std::string v = std::string(FDATA "->") + view + LIBV;
    const std::string group = g;
    // The "Enabled" row and the preview have cond=0, while height and browser have cond=1. With sw
    // "EnabledFen" the second line's path ends in "->EnabledFen" and the key, and the view's name
    // doubles as the label of the last two rows.
    return {
        std::string("C4dGroupControl \"") + label + "\"  flags=0,1 cond=0 id=" + group + " parent=802 ids=3",
        std::string("C4dBoolControl \"Enabled\" " FDATA "->") + sw + BOOLC " cond=0 id=* parent=" + group + " ids=1",
        std::string("C4dDblControl \"Height\" " FDATA "->") + height +
            DIST " " POS_LENGTH " cond=1 id=* parent=" + group + " ids=1",
        std::string("C4dGxControl \"") + view + "\"  views=[" + v + "] cond=0 id=* parent=" + group + " ids=1",
        std::string("C4dLibViewControl \"") + view + "\" " + v + " cond=1 id=* parent=" + group + " ids=4",
    };
}

// From the group "Fence" to the end: the two groups, the chain section, the fence's switches in
// the chain's group.
Lines FenceOwnRows()
{
    // The first of the fence's own groups is G2, straight after the edit and snapping groups;
    // column and line follow as G3 and G4.
    Lines rows = FenceGroup("Fence", "EnabledFen", "HeightFen", "FenView", "G2");
    const Lines col = FenceGroup("Column", "EnabledCol", "HeightCol", "ColView", "G3");
    rows.insert(rows.end(), col.begin(), col.end());
    rows.push_back(R"(C4dGroupControl "Line"  flags=0,1 cond=0 id=G4 parent=802 ids=3)");
    rows.push_back("C4dBoolControl \"Locked\" " NETT "->Locked" INTC " cond=1 id=* parent=G4 ids=1");
    // The "Close" and "Delete last" buttons carry the chain tool's path here, whereas in the
    // pipe's rows they carry the pipe's own. The angle runs from minus pi to pi, and its step,
    // 0.017453292519943295, is pi / 180, one degree in radians.
    for (const std::string& r : {
             std::string("C4dBoolControl \"Auto Lock\" Opt(b6b7589b51233f08)->AutoLock" INTC
                         " cond=0 id=* parent=G4 ids=1"),
             std::string("C4dBtnControl \"Close\" " NETT " cond=0 id=* parent=G4 ids=1"),
             std::string("C4dBtnControl \"Delete last\" " NETT " cond=0 id=* parent=G4 ids=1"),
             std::string(R"(C4dSeparatorControl ""  cond=0 id=* parent=G4 ids=1)"),
             std::string("C4dIntControl \"Index\" " NETT "->PointI" INTC " min=0 max=2147483647 step=1 cond=0 id=* "
                         "parent=G4 ids=1"),
             std::string("C4dDblVec3Control \"Position\" " NETT
                         "->Point(98ee43d227981640) cond=0 id=* parent=G4 ids=3"),
             std::string("C4dDblControl \"Distance\" " NETT "->Dist" DIST " " POS_LENGTH
                         " cond=1 id=* parent=G4 ids=1"),
             std::string("C4dDblControl \"Angle\" " NETT "->Angle(8a5ac86916b5e1e4) unit=2 min=-3.1415926535897931 "
                         "max=3.1415926535897931 step=0.017453292519943295 cond=1 id=* parent=G4 ids=1"),
             std::string("C4dHiddenDataControl \"\" " NETT "->Points(46b34cdc95fb0ba1) cond=0 id=* parent=G4 ids=1"),
             std::string(R"(C4dSeparatorControl ""  cond=0 id=* parent=G4 ids=1)"),
             std::string("C4dBoolControl \"Last Segment\" " FENCE "->LastSeg" BOOLC " cond=0 id=* parent=G4 ids=1"),
             std::string("C4dBoolControl \"Project to terrain\" " FENCE "->Terrain" BOOLC
                         " cond=0 id=* parent=G4 ids=1"),
         })
        rows.push_back(r);
    return rows;
}

// The fence's ten own registrations, the chain section's between the groups' and the last two.
const Lines kFencePaths = {
    FDATA "->EnabledFen" BOOLC " grow=1",
    FDATA "->HeightFen" DIST " grow=1",
    FDATA "->FenView" LIBV " grow=1",
    FDATA "->FenView" LIBV " grow=1",
    FDATA "->EnabledCol" BOOLC " grow=1",
    FDATA "->HeightCol" DIST " grow=1",
    FDATA "->ColView" LIBV " grow=1",
    FDATA "->ColView" LIBV " grow=1",
    NETT "->Locked" INTC " grow=1",
    "Opt(b6b7589b51233f08)->AutoLock" INTC " grow=1",
    NETT " grow=1",
    NETT " grow=1",
    NETT "->PointI" INTC " grow=1",
    NETT "->Point(98ee43d227981640) grow=1",
    NETT "->Dist" DIST " grow=1",
    NETT "->Angle(8a5ac86916b5e1e4) grow=1",
    NETT "->Points(46b34cdc95fb0ba1) grow=1",
    FENCE "->LastSeg" BOOLC " grow=1",
    FENCE "->Terrain" BOOLC " grow=1",
};

// Each panel opens with the edit section and the snapping group, its first registered path the
// edit button's; then comes the group named third.
void ExpectOpening(const Lines& dump, const std::string& third)
{
    // The fatal checks leave only this helper; the calling test goes on with its own comparisons.
    // They come first because the lines below index into the dump.
    ASSERT_GE(dump.size(), 3u);
    EXPECT_EQ(C4dMaskRowIds(dump[0]), R"(C4dGroupControl ""  flags=0,1 cond=0 id=G0 parent=802 ids=3)");
    EXPECT_EQ(C4dMaskRowIds(dump[1]),
              R"(C4dBtnControl "Edit" G_C4dChoiceTool(9fbe7208e5b44f25) cond=1 id=* parent=G0 ids=1)");
    EXPECT_EQ(C4dMaskRowIds(dump[2]), R"(C4dGroupControl "Snapping"  flags=1,1 cond=0 id=G1 parent=802 ids=3)");
    // Group rows only, in dump order, so index 2 is the third group however many rows the snapping
    // group holds.
    const Lines groups = Kind(dump, "C4dGroupControl");
    ASSERT_GE(groups.size(), 3u);
    EXPECT_EQ(groups[2].rfind("C4dGroupControl \"" + third + "\" ", 0), 0u) << groups[2];
    // PathsFrom drops whatever comes before the head. Its count equals the number of all path
    // lines only if the edit button's path is the very first one, so comparing the two sizes
    // proves the position without listing the snapping paths.
    const Lines all = PathsFrom(dump, "G_C4dChoiceTool(9fbe7208e5b44f25) grow=1");
    EXPECT_EQ(all.size(), std::size_t(std::count_if(dump.begin(), dump.end(),
                                                    [](const std::string& l) { return l.rfind("path ", 0) == 0; })));
}

// Labels translated by a look-up: "~" and the key.
std::string Marked(const std::string& line)
{
    // A row line has its label in the first pair of quotes, even when the label is empty.
    const std::size_t a = line.find('"'), b = line.find('"', a + 1);
    const std::string label = line.substr(a + 1, b - a - 1);
    std::string out = line;
    // An empty label stays empty: separators, side-by-side groups and unnamed rows get no mark.
    if (!label.empty()) out.replace(a + 1, label.size(), "~" + label);
    // The search runs on the changed text, not on the input, since the mark inserted into the
    // label has moved everything after it by one character.
    const std::size_t items = out.find(" items=[");
    if (items != std::string::npos) {
        const std::size_t end = out.find(']', items);
        std::string list = out.substr(items + 8, end - items - 8), marked = "~";
        // Each item gets its own mark: the first from the initial value, the others after each
        // bar. "Window|Door" becomes "~Window|~Door". The 8 used as an offset is the length of "
        // items=[".
        for (char ch : list) marked += ch == '|' ? std::string("|~") : std::string(1, ch);
        out.replace(items + 8, end - items - 8, marked);
    }
    return out;
}

using C4dWinDoorPipeFencePanels = C4dPluginFixture;

}  // namespace

TEST_F(C4dWinDoorPipeFencePanels, TemplatesHoldTheirTablesRows)
{
    const Lines window = C4dPanelDump(*WinDoorObj_GetNumPanel());
    // Checks the shared opening separately, so that the expected lists can start at the first
    // group belonging to the object.
    ExpectOpening(window, "Wall");
    EXPECT_EQ(C4dDumpRowsFrom(window, R"(C4dGroupControl "Wall")"), WindowOwnRows());
    EXPECT_EQ(PathsFrom(window, WDATA "->DrillMode(a74451f17e7e9a4d) grow=1"), WindowOwnPaths());
    // Two opening groups, one for the wall, three layers and one for UV maps make seven. The count
    // covers the whole dump, including the part before "Wall".
    EXPECT_EQ(Kind(window, "C4dGroupControl").size(), 7u) << "edit, snapping, wall, three layers, UV maps";

    const Lines pipe = C4dPanelDump(*PipeObj_GetNumPanel());
    ExpectOpening(pipe, "Boolean");
    // The boolean group takes G2 in this panel, so "Primitive" is G3. Its rows are not in this
    // list, but its paths are covered by the next check, which starts one group earlier.
    EXPECT_EQ(C4dDumpRowsFrom(pipe, R"(C4dGroupControl "Primitive")"), kPipeOwnRows);
    EXPECT_EQ(PathsFrom(pipe, kPipePaths.front()), kPipePaths);
    // The quotes are part of the search text, so only a complete label matches. These two rows
    // belong to the fence's chain section and must not turn up in the pipe's.
    for (const char* absent : {"\"Distance\"", "\"Angle\""})
        for (const std::string& l : pipe) EXPECT_EQ(l.find(absent), std::string::npos) << l;

    const Lines fence = C4dPanelDump(*FenceObj_GetNumPanel());
    ExpectOpening(fence, "Fence");
    EXPECT_EQ(C4dDumpRowsFrom(fence, R"(C4dGroupControl "Fence")"), FenceOwnRows());
    EXPECT_EQ(PathsFrom(fence, kFencePaths.front()), kFencePaths);
}

TEST_F(C4dWinDoorPipeFencePanels, OneTemplatePerFactoryKeyedByItsClass)
{
    // Each factory is paired with its class key as a literal, so the registry is asked with a
    // number that does not come from the panel under test.
    const struct {
        ObjPanel* (*factory)();
        unsigned long long key;
    } cases[] = {{&WinDoorObj_GetNumPanel, 0x486a9a4767c48227ULL},
                 {&PipeObj_GetNumPanel, 0xf8bb1ef28d616edfULL},
                 {&FenceObj_GetNumPanel, 0x3d8f45c36a4d401bULL}};
    for (const auto& c : cases) {
        ObjPanel* first = c.factory();
        ASSERT_NE(first, nullptr);
        // A second call must give the same address: the factory hands out one shared template and
        // does not build another.
        EXPECT_EQ(c.factory(), first);
        // The registry lookup by key has to end at the very same object, so changes made through
        // one route are seen through the other.
        EXPECT_EQ(Choice::GetNumPanel(c.key), first);
        EXPECT_EQ(first->OwnerKey(), c.key);
    }
}

TEST_F(C4dWinDoorPipeFencePanels, LabelsAreTranslatedButTheViewsNames)
{
    // Installs the marking look-up and keeps the one that was there, which has to be put back or
    // later tests would see marked labels.
    const LabelLookupFn previous = C4dTranslateEveryKey();
    const Lines window = C4dPanelDump(*WinDoorObj_GetNumPanel());
    const Lines pipe = C4dPanelDump(*PipeObj_GetNumPanel());
    const Lines fence = C4dPanelDump(*FenceObj_GetNumPanel());
    // Restored before the first comparison. The three dumps are already plain strings by now, so
    // the checks below do not depend on the hook.
    SetLabelLookupHook(previous);
    // Every own row's label and items marked, but the previews' and browsers' names.
    auto translated = [](const Lines& rows) {
        Lines out;
        for (const std::string& r : rows) {
            // Previews and browsers show a view's name as their label, and this is not translated,
            // so their lines are expected unchanged.
            const bool named = r.rfind("C4dGxControl ", 0) == 0 || r.rfind("C4dLibViewControl ", 0) == 0;
            out.push_back(named ? r : Marked(r));
        }
        return out;
    };
    // The heading to start from is itself translated, so the search text needs the mark too.
    // Without it the rows would not be found.
    EXPECT_EQ(C4dDumpRowsFrom(window, R"(C4dGroupControl "~Wall")"), translated(WindowOwnRows()));
    EXPECT_EQ(C4dDumpRowsFrom(pipe, R"(C4dGroupControl "~Primitive")"), translated(kPipeOwnRows));
    EXPECT_EQ(C4dDumpRowsFrom(fence, R"(C4dGroupControl "~Fence")"), translated(FenceOwnRows()));
    // Looks at each preview in the window's panel, including any outside the compared part, for a
    // label that begins with the mark.
    for (const std::string& l : Kind(window, "C4dGxControl")) EXPECT_EQ(l.find("\"~"), std::string::npos) << l;
    // Kept once built.
    EXPECT_EQ(C4dPanelDump(*FenceObj_GetNumPanel()), fence);
}

TEST_F(C4dWinDoorPipeFencePanels, TheRowsPathsStepsAreTheTagLookups)
{
    // One table serves the static members and the PanelTagIndex instances, since both have the
    // same signature. Names must match in full and in case: "Data" is 3 while "data" is -1, and
    // the empty name is -1 as well.
    const struct {
        int (*find)(const char*);
        const char* name;
        int index;
    } tags[] = {
        {&WinDoorObj::StatTagFind, "SetSuggest", 0},
        {&WinDoorObj::StatTagFind, "UV", 1},
        {&WinDoorObj::StatTagFind, "RecT", 2},
        {&WinDoorObj::StatTagFind, "Data", 3},
        {&WinDoorObj::StatTagFind, "ShapeInstances", 4},
        {&WinDoorObj::StatTagFind, "Pan", 5},
        {&WinDoorObj::StatTagFind, "data", -1},
        {&RectTool::StatTagFind, "WorkUcs", 7},
        {&RectCorn::StatTagFind, "Enabled", 0},
        {&RectCorn::StatTagFind, "Left", 1},
        {&RectCorn::StatTagFind, "Right", 2},
        {&WinDoorView::StatTagFind, "OptI", 4},
        {&WinDoorView::StatTagFind, "SubType", 1},
        {&WinDoorView::StatTagFind, "DoorOpt", 6},
        {&PipeObj::StatTagFind, "BoolOpt", 2},
        {&PipeObj::StatTagFind, "NetT", 3},
        {&PipeObj::StatTagFind, "Pipe", 5},
        {&PipeObj::StatTagFind, "Pan", 6},
        {&PipeObj::StatTagFind, "", -1},
        {&FenceObj::StatTagFind, "NetT", 2},
        {&FenceObj::StatTagFind, "Data", 4},
        {&FenceObj::StatTagFind, "LastSeg", 5},
        {&FenceObj::StatTagFind, "Terrain", 6},
        {&FenceObj::StatTagFind, "Pan", 7},
        // The option cells' look-ups, as the path builder asks them.
        {&PanelTagIndex<WinDoorObjOpt>, "DrillMode", 2},
        {&PanelTagIndex<WinDoorObjOpt>, "DrillDepth", 3},
        {&PanelTagIndex<WinDoorObjOpt>, "Enabled0", 4},
        {&PanelTagIndex<WinDoorObjOpt>, "View0", 5},
        {&PanelTagIndex<WinDoorObjOpt>, "Offset1", 10},
        {&PanelTagIndex<WinDoorObjOpt>, "Rot2", 15},
        {&PanelTagIndex<WinDoorObjOpt>, "Rot3", -1},
        {&PanelTagIndex<PipeObjOpt>, "Mode", 0},
        {&PanelTagIndex<PipeObjOpt>, "ShapeType", 2},
        {&PanelTagIndex<PipeObjOpt>, "Width", 4},
        {&PanelTagIndex<PipeObjOpt>, "Offset", 6},
        {&PanelTagIndex<PipeObjOpt>, "ShowRad", 11},
        {&PanelTagIndex<FenceObjOpt>, "EnabledFen", 3},
        {&PanelTagIndex<FenceObjOpt>, "HeightFen", 4},
        {&PanelTagIndex<FenceObjOpt>, "FenView", 5},
        {&PanelTagIndex<FenceObjOpt>, "EnabledCol", 6},
        {&PanelTagIndex<FenceObjOpt>, "ColView", 8},
    };
    // The expected numbers are positions, so inserting or moving a tag in a class shifts them. The
    // window's values fit four tags per layer starting at 4: "Offset1" is 4 + 4 + 2 = 10 and
    // "Rot2" is 4 + 8 + 3 = 15, while "Rot3" has no layer and gives -1.
    for (const auto& t : tags) EXPECT_EQ(t.find(t.name), t.index) << t.name;
}
