// The rectangle, line, n-gon, extended and automatic roof panels through their factories, against
// row lists written from their tables: kinds, labels, paths, items, limits and steps, flags,
// conditions and registered paths; the same under a look-up that marks every text it translates;
// the roofs' tag look-ups.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/edit/CircTool.h"
#include "core/foundation/Language.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/gx/panel/PanDblVec3Control.h"
#include "core/objects/host/AutoRoofObj.h"
#include "core/objects/host/ExtendRoofObj.h"
#include "core/objects/host/LineRoofObj.h"
#include "core/objects/host/NGonRoofObj.h"
#include "core/objects/host/RectRoofObj.h"
#include "core/objects/host/WallObj.h"
#include "core/scene/Choice.h"
#include "hosts/c4d/tests/C4dPluginFixture.h"
#include "hosts/c4d/tests/PanelDumpLines.h"
#include "hosts/c4d/tests/RoofPathTexts.h"
#include "testing/c4d/C4dPanelDump.h"

// Dumps the panel templates of five roof objects to text lines and compares them with expected
// lines assembled here. Helpers build the rows of one section each, Concat joins them in panel
// order, and parallel lists hold the paths those rows register. The first two tests compare rows
// and paths in full, the third checks the labels under a marking look-up, and the last checks
// template identity and tag numbers. The asserts pin the keys at compile time because the row
// lists spell the same keys as hex text, so a changed key stops the build instead of showing up as
// scattered text mismatches.
static_assert(RectRoofObj::kShortKey == 0x135fcf577089354bULL);
static_assert(LineRoofObj::kShortKey == 0x6e369526d033835eULL);
static_assert(NGonRoofObj::kShortKey == 0xdbb55dcb169c7f01ULL);
static_assert(ExtendRoofObj::kShortKey == 0x642ae32b0008a5cULL);
static_assert(AutoRoofObj::kShortKey == 0xb161a9c9f02138b4ULL);

namespace {

using namespace panel_dump;

// These are macros, not constants, so that the compiler can join them with the neighbouring string
// literals into one expected line.
#define LARGEST "1.7976931348623157e+308"
// The slope is in radians: the maximum is pi/2, and the step 0.01745... is pi/180, one degree.
#define SLOPE "unit=2 min=0 max=1.5707963267948966 step=0.017453292519943295"
// Differs from ANY_LENGTH only in the lower limit: sizes of the roof and its tool stop at 0, while
// the UV sizes may go negative.
#define POS_LENGTH "unit=1 min=0 max=" LARGEST " step=1"
#define ANY_LENGTH "unit=1 min=-" LARGEST " max=" LARGEST " step=1"

// The boolean section (group 2) of an object of that key, with the boolean objects' auto-parent rows.
Lines BooleanRows(const std::string& key)
{
    // The key appears only in the "Change Parent" row, because that button belongs to the object's
    // own Choice. The other rows point at BoolObj and Opt paths that are the same for each drawn
    // roof. "Reduce" is the only row here with a condition (cond=1).
    return {
        R"(C4dGroupControl "Boolean"  flags=0,1 cond=0 id=G2 parent=802 ids=3)",
        R"(C4dHGroupControl ""  cond=0 id=* parent=G2 ids=2)",
        R"(C4dEnumControl "Boolean Mode" BoolObj(eec31021eed7862e)->BoolOpt(b132622c912f5f54)->BoolMode(ac193ca9147a4c53) items=[Off|Add|Sub|Int] cond=0 id=* parent=* ids=5)",
        R"(C4dBoolControl "Reduce" BoolObj(eec31021eed7862e)->BoolOpt(b132622c912f5f54)->Reduce)" INTC
        R"( cond=1 id=* parent=* ids=1)",
        R"(C4dHGroupControl ""  cond=0 id=* parent=G2 ids=2)",
        "C4dBtnControl \"Change Parent\" Choice(" + key + ") cond=0 id=* parent=* ids=1",
        R"(C4dComboControl "Auto Parent" Opt(b6b7589b51233f08)->BoolAutoParent(60d3f20fce943fab)->Mode(bddab4ec934467d9) items=[manual|selected|picked] cond=0 id=* parent=* ids=1)",
    };
}

// The UV section as group g.
Lines UvRows(int g)
{
    // The group number is a parameter because the UV section comes last and its number depends on
    // what precedes it: 5 for the rectangle and n-gon roofs, 6 for the line roof, whose chain
    // section takes 5.
    const std::string G = "G" + std::to_string(g);
    return {
        "C4dGroupControl \"UV Maps\" GObj(e5c5a9c57e4526ba) flags=0,1 cond=0 id=" + G + " parent=802 ids=3",
        "C4dBoolControl \"Make UV Map\" GObj(e5c5a9c57e4526ba)->UV(9024a2d9309f72af)->Active" INTC
        " cond=0 id=* parent=" +
            G + " ids=1",
        "C4dBoolControl \"Real-World Size\" GObj(e5c5a9c57e4526ba)->UV(9024a2d9309f72af)->RealWorld" INTC
        " cond=1 id=* parent=" +
            G + " ids=1",
        "C4dDblControl \"U Size\" GObj(e5c5a9c57e4526ba)->UV(9024a2d9309f72af)->SizeU" DIST " " ANY_LENGTH
        " cond=1 id=* parent=" +
            G + " ids=1",
        "C4dDblControl \"V Size\" GObj(e5c5a9c57e4526ba)->UV(9024a2d9309f72af)->SizeV" DIST " " ANY_LENGTH
        " cond=1 id=* parent=" +
            G + " ids=1",
    };
}

// The "Roof" group (group 3) of the rectangle and line roofs of that root.
Lines SlopeRows(const std::string& root)
{
    // Only the root differs between the two roofs, so one list serves both. The last three rows
    // carry cond=1, while the kind and the side slope carry cond=0.
    return {
        R"(C4dGroupControl "Roof"  flags=0,1 cond=0 id=G3 parent=802 ids=3)",
        "C4dEnumControl \"\" " + root +
            "->Type(f82a4af6b365889f) items=[Gabled|Hipped|Side] cond=0 id=* parent=G3 ids=4",
        "C4dDblControl \"Slope\" " + root + "->SideSlope" DBL " " SLOPE " cond=0 id=* parent=G3 ids=1",
        "C4dBoolControl \"Custom Front-Back\" " + root + "->CustFrontBack" INTC " cond=1 id=* parent=G3 ids=1",
        "C4dDblControl \"Front Slope\" " + root + "->FrontSlope" DBL " " SLOPE " cond=1 id=* parent=G3 ids=1",
        "C4dDblControl \"Back Slope\" " + root + "->BackSlope" DBL " " SLOPE " cond=1 id=* parent=G3 ids=1",
    };
}
Lines SlopePaths(const std::string& root)
{
    // Same order as the value rows of SlopeRows. The group heading has no path, so six rows give
    // five paths. The order matters because HoldsRun compares these as one unbroken sequence.
    return {root + "->Type(f82a4af6b365889f) grow=1", root + "->SideSlope" DBL " grow=1",
            root + "->CustFrontBack" INTC " grow=1", root + "->FrontSlope" DBL " grow=1",
            root + "->BackSlope" DBL " grow=1"};
}

// Raw literals are used where the text contains quotes, and they are closed before each macro,
// since a macro name inside a literal would stay plain text. "Center" is a single row with ids=3
// and shows no range, unlike the three lengths above it.
const Lines kRectToolRows = {
    R"(C4dGroupControl "Tool"  flags=0,1 cond=0 id=G4 parent=802 ids=3)",
    R"(C4dEnumControl "" )" RECT_TOOL
    R"(->Mode(64f16b900d28cd3c) items=[Center|Corner|Rotate] cond=0 id=* parent=G4 ids=4)",
    R"(C4dDblControl "Width" )" RECT_TOOL "->Size(e51a343c738fc65f)->X" DIST " " POS_LENGTH
    " cond=0 id=* parent=G4 ids=1",
    R"(C4dDblControl "Height" )" RECT_TOOL "->Size(e51a343c738fc65f)->Y" DIST " " POS_LENGTH
    " cond=0 id=* parent=G4 ids=1",
    R"(C4dDblControl "Depth" )" RECT_TOOL "->SizeZ" DIST " " POS_LENGTH " cond=0 id=* parent=G4 ids=1",
    R"(C4dDblVec3Control "Center" )" RECT_TOOL R"(->ToolRayCs(f986b6428afe2ff8) cond=0 id=* parent=G4 ids=3)",
};
// One path for each of the five value rows above, in row order; the "Tool" heading adds none.
const Lines kRectToolPaths = {RECT_TOOL "->Mode(64f16b900d28cd3c) grow=1",
                              RECT_TOOL "->Size(e51a343c738fc65f)->X" DIST " grow=1",
                              RECT_TOOL "->Size(e51a343c738fc65f)->Y" DIST " grow=1",
                              RECT_TOOL "->SizeZ" DIST " grow=1", RECT_TOOL "->ToolRayCs(f986b6428afe2ff8) grow=1"};

// The line roof's "Tool" group up to the chain section.
const Lines kLineToolRows = {
    R"(C4dGroupControl "Tool"  flags=0,1 cond=0 id=G4 parent=802 ids=3)",
    R"(C4dEnumControl "" )" NET_TOOL
    R"(->Side(8c996939f313b6db) items=[Left|Right|Center] cond=0 id=* parent=G4 ids=4)",
    R"(C4dDblControl "Width" )" NET_TOOL "->Width" DIST " " POS_LENGTH " cond=0 id=* parent=G4 ids=1",
    R"(C4dSeparatorControl ""  cond=0 id=* parent=G4 ids=1)",
};
// Two paths for four rows, as neither the heading nor the separator registers one.
const Lines kLineToolPaths = {NET_TOOL "->Side(8c996939f313b6db) grow=1", NET_TOOL "->Width" DIST " grow=1"};

// The n-gon's own groups: "Roof", then the circle tool's without its depth.
const Lines kNGonOwnRows = {
    R"(C4dGroupControl "Roof"  flags=0,1 cond=0 id=G3 parent=802 ids=3)",
    R"(C4dEnumControl "" )" NGON R"(->TipEdge(11ae455377274ba0) items=[Tip|Edge] cond=0 id=* parent=G3 ids=3)",
    R"(C4dIntControl "Sides" )" NGON "->Sides" INTC " min=3 max=2147483647 step=3 cond=0 id=* parent=G3 ids=1",
    R"(C4dDblControl "Slope" )" NGON "->SideSlope" DBL " " SLOPE " cond=0 id=* parent=G3 ids=1",
    R"(C4dGroupControl "Tool"  flags=0,1 cond=0 id=G4 parent=802 ids=3)",
    R"(C4dEnumControl "" )" CIRC_TOOL
    R"(->Mode(c8c194bbfbf7aeb6) items=[Radius|Diameter|3 points|Elliptic] cond=0 id=* parent=G4 ids=5)",
    R"(C4dDblVec3Control "Center" )" CIRC_TOOL R"(->ToolRayCs(f986b6428afe2ff8) cond=0 id=* parent=G4 ids=3)",
    R"(C4dDblControl "Radius A" )" CIRC_TOOL "->Size(349eed6e7eb7f77)->RadiusA" DIST " " POS_LENGTH
    " cond=0 id=* parent=G4 ids=1",
    R"(C4dDblControl "Radius B" )" CIRC_TOOL "->Size(349eed6e7eb7f77)->RadiusB" DIST " " POS_LENGTH
    " cond=1 id=* parent=G4 ids=1",
};
// Seven paths for nine rows, the two headings having none. They run across both groups without a
// gap, so the "Roof" paths must be followed directly by those of the tool.
const Lines kNGonOwnPaths = {
    NGON "->TipEdge(11ae455377274ba0) grow=1",
    NGON "->Sides" INTC " grow=1",
    NGON "->SideSlope" DBL " grow=1",
    CIRC_TOOL "->Mode(c8c194bbfbf7aeb6) grow=1",
    CIRC_TOOL "->ToolRayCs(f986b6428afe2ff8) grow=1",
    CIRC_TOOL "->Size(349eed6e7eb7f77)->RadiusA" DIST " grow=1",
    CIRC_TOOL "->Size(349eed6e7eb7f77)->RadiusB" DIST " grow=1",
};

// The picked roofs' auto-parent group (group 1) under its label, for an object of that key.
Lines PickParentRows(const std::string& label, const std::string& key)
{
    // The label is a parameter because each picked roof titles this group differently ("Extend
    // Parent", "Auto Parent"). The combo row below keeps the label "Auto Parent" in both, and its
    // path is the same for both roofs.
    return {
        "C4dGroupControl \"" + label + "\"  flags=0,1 cond=0 id=G1 parent=802 ids=3",
        R"(C4dHGroupControl ""  cond=0 id=* parent=G1 ids=2)",
        "C4dBtnControl \"Change Parent\" Choice(" + key + ") cond=0 id=* parent=* ids=1",
        R"(C4dComboControl "Auto Parent" Opt(b6b7589b51233f08)->PickAutoParent(60d3f20fce943fab)->Mode(bddab4ec934467d9) items=[manual|selected|picked] cond=0 id=* parent=* ids=1)",
    };
}
Lines PickParentPaths(const std::string& key)
{
    // The choice tool's path comes first although none of the rows above shows it. The button and
    // the combo box follow with grow=4, where the roofs' own value rows have grow=1.
    return {"G_C4dChoiceTool(9fbe7208e5b44f25) grow=1", "Choice(" + key + ") grow=4",
            "Opt(b6b7589b51233f08)->PickAutoParent(60d3f20fce943fab)->Mode(bddab4ec934467d9) grow=4"};
}

Lines Concat(std::initializer_list<Lines> parts)
{
    // Copies the parts in the order given without separators or removal of duplicates, so the
    // argument order is the expected panel order. An empty part adds nothing.
    Lines out;
    for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Whether the registered paths hold want as one run.
bool HoldsRun(const Lines& paths, const Lines& want)
{
    // The run must be contiguous: a foreign path between two wanted ones, or two wanted ones
    // swapped, makes the search fail. Paths before and after the run are ignored. An empty want
    // counts as found whenever paths is not empty.
    return std::search(paths.begin(), paths.end(), want.begin(), want.end()) != paths.end();
}

// The lines from the group labelled from up to (not with) the group labelled to, their group
// ids Gf read Gt.
Lines Between(const Lines& dump, const std::string& from, const std::string& to)
{
    // Stays empty if the from group yields no lines, so callers should check the size before
    // relying on the result.
    Lines out;
    for (const std::string& l : From(dump, "C4dGroupControl \"" + from + "\"")) {
        // The test on out keeps the heading of from itself from ending the loop on the first pass.
        // rfind with position 0 is a prefix test, and the closing quote makes it match the whole
        // label only. If to never appears, the lines run to the end.
        if (!out.empty() && l.rfind("C4dGroupControl \"" + to + "\"", 0) == 0) break;
        out.push_back(l);
    }
    return out;
}
Lines Renumbered(Lines lines, int from, int to)
{
    // Works on the by-value copy, so the caller's list stays as it was.
    for (std::string& l : lines)
        for (const char* key : {" id=G", " parent=G"}) {
            // The trailing blank keeps group 4 from matching 40 or 41. With from 4 and to 5, "
            // parent=G4 " becomes " parent=G5 ", and lines that carry neither text pass through
            // unchanged.
            const std::string was = key + std::to_string(from) + " ", now = key + std::to_string(to) + " ";
            // Replaces the first match for each key, which is enough because a row has one id and
            // one parent. The search result is tested first since replace throws on npos.
            if (const std::size_t at = l.find(was); at != std::string::npos) l.replace(at, was.size(), now);
        }
    return lines;
}

using C4dRoofPanels = C4dPluginFixture;

}  // namespace

// The three drawn roofs share their opening and the boolean section, then differ in their own
// groups. Each is dumped from its factory's template, so no roof object is created here.
TEST_F(C4dRoofPanels, DrawnRoofTemplatesHoldTheirTablesRows)
{
    const Lines rect = C4dPanelDump(*RectRoofObj_GetNumPanel());
    EXPECT_EQ(Opening(rect), SnappingOpening());
    // Compares the whole remaining list, so an extra, missing or moved row fails, not just a
    // changed one.
    EXPECT_EQ(From(rect, R"(C4dGroupControl "Boolean")"),
              Concat({BooleanRows("135fcf577089354b"), SlopeRows(RECT), kRectToolRows, UvRows(5)}));
    const Lines rectPaths = Paths(rect);
    EXPECT_EQ(rectPaths.front(), "G_C4dChoiceTool(9fbe7208e5b44f25) grow=1");
    // A run is enough here because the drawn roofs register other paths before their own, the
    // choice tool's being the first.
    EXPECT_TRUE(HoldsRun(rectPaths, Concat({SlopePaths(RECT), kRectToolPaths}))) << "each own row once, in order";

    // The line roof: the same sections, its tool's side and width, a separator, the chain section
    // (the wall's, group for group) and the UV section.
    const Lines line = C4dPanelDump(*LineRoofObj_GetNumPanel());
    EXPECT_EQ(Opening(line), SnappingOpening());
    // The wall's panel serves as the reference for the chain section, so a change to the shared
    // section needs no edit here as long as both panels follow it.
    const Lines wall = C4dPanelDump(*WallObj_GetNumPanel());
    // The section is group 4 in the wall but group 5 in the line roof, where "Tool" already takes
    // 4. Without renumbering, the heading and its direct rows would differ in their ids alone.
    const Lines chain = Renumbered(Between(wall, "Line", "UV Maps"), 4, 5);
    // Rules out an empty or nearly empty cut, for example after the wall's "Line" group is
    // renamed. It is an ASSERT because the comparison below would otherwise blame the line roof.
    ASSERT_GT(chain.size(), 3u);
    // The UV section moves to group 6 behind the chain section.
    EXPECT_EQ(From(line, R"(C4dGroupControl "Boolean")"),
              Concat({BooleanRows("6e369526d033835e"), SlopeRows(LINE), kLineToolRows, chain, UvRows(6)}));
    EXPECT_TRUE(HoldsRun(Paths(line), Concat({SlopePaths(LINE), kLineToolPaths})));

    const Lines ngon = C4dPanelDump(*NGonRoofObj_GetNumPanel());
    EXPECT_EQ(Opening(ngon), SnappingOpening());
    EXPECT_EQ(From(ngon, R"(C4dGroupControl "Boolean")"),
              Concat({BooleanRows("dbb55dcb169c7f01"), kNGonOwnRows, UvRows(5)}));
    EXPECT_TRUE(HoldsRun(Paths(ngon), kNGonOwnPaths));

    // Both "Center" rows carry the key of Cell: no carrier class of their own.
    for (ObjPanel* panel : {RectRoofObj_GetNumPanel(), NGonRoofObj_GetNumPanel()}) {
        int centres = 0;
        // Looks at direct children only; the "Center" rows hang there, not inside a nested group.
        for (int i = 0; i < panel->ChildCount(); ++i)
            if (const auto* v = dynamic_cast<const PanDblVec3Control*>(panel->ChildAt(i))) {
                EXPECT_EQ(v->CarrierKey(), 0x2531b29ce02fc7ULL);
                ++centres;
            }
        // Without this count the loop would pass even if no child were a PanDblVec3Control. On
        // failure the owner's key tells which of the two panels it was.
        EXPECT_EQ(centres, 1) << panel->OwnerKey();
    }
}

// These two panels have no boolean, tool or UV section: the edit rows come first, then the parent
// group, then one group of their own.
TEST_F(C4dRoofPanels, PickedRoofTemplatesHoldTheirTablesRows)
{
    const Lines extendRows = Concat(
        {kEditRows,
         PickParentRows("Extend Parent", "642ae32b0008a5c"),
         {
             R"(C4dGroupControl "Extend Roof"  flags=0,1 cond=0 id=G2 parent=802 ids=3)",
             R"(C4dDblControl "Extend" )" EXTEND "->Extend" DIST " " POS_LENGTH " cond=0 id=* parent=G2 ids=1",
             R"(C4dDblControl "Thickness" )" EXTEND "->Thickness" DIST " " POS_LENGTH " cond=0 id=* parent=G2 ids=1",
             R"(C4dBoolControl "Reduce" )" EXTEND "->Reduce" INTC " cond=0 id=* parent=G2 ids=1",
         }});
    const Lines extendPaths = Concat(
        {PickParentPaths("642ae32b0008a5c"),
         {EXTEND "->Extend" DIST " grow=1", EXTEND "->Thickness" DIST " grow=1", EXTEND "->Reduce" INTC " grow=1"}});
    // "Max. Cycles" starts at 1, unlike the n-gon's "Sides", which starts at 3 and steps by 3.
    const Lines autoRows =
        Concat({kEditRows,
                PickParentRows("Auto Parent", "b161a9c9f02138b4"),
                {
                    R"(C4dGroupControl "Auto Roof"  flags=0,1 cond=0 id=G2 parent=802 ids=3)",
                    R"(C4dDblControl "Slope" )" AUTO "->SideSlope" DBL " " SLOPE " cond=0 id=* parent=G2 ids=1",
                    R"(C4dIntControl "Max. Cycles" )" AUTO "->MaxIter" INTC
                    " min=1 max=2147483647 step=1 cond=0 id=* parent=G2 ids=1",
                }});
    const Lines autoPaths = Concat(
        {PickParentPaths("b161a9c9f02138b4"), {AUTO "->SideSlope" DBL " grow=1", AUTO "->MaxIter" INTC " grow=1"}});

    const Lines extend = C4dPanelDump(*ExtendRoofObj_GetNumPanel());
    EXPECT_EQ(From(extend, ""), extendRows);
    // The complete path list is compared, not a run inside it as for the drawn roofs, so a stray
    // registration anywhere fails.
    EXPECT_EQ(Paths(extend), extendPaths);
    const Lines automatic = C4dPanelDump(*AutoRoofObj_GetNumPanel());
    EXPECT_EQ(From(automatic, ""), autoRows);
    EXPECT_EQ(Paths(automatic), autoPaths);
}

// Every label and item text is expected with a single leading "~". A second "~" would mean a text
// went through the look-up twice, and a missing one that it was skipped.
TEST_F(C4dRoofPanels, LabelsAreTranslatedOnceButTheChoiceRowsAreUnlabelled)
{
    // The look-up must be swapped before the factories run, because a panel keeps the texts it was
    // built with, as the last check of this test shows.
    const LabelLookupFn previous = C4dTranslateEveryKey();
    const Lines rect = C4dPanelDump(*RectRoofObj_GetNumPanel());
    const Lines line = C4dPanelDump(*LineRoofObj_GetNumPanel());
    const Lines ngon = C4dPanelDump(*NGonRoofObj_GetNumPanel());
    const Lines extend = C4dPanelDump(*ExtendRoofObj_GetNumPanel());
    const Lines automatic = C4dPanelDump(*AutoRoofObj_GetNumPanel());
    // Restored before the first ASSERT, since a failing ASSERT leaves the test at once and would
    // carry the marking look-up over into later tests.
    SetLabelLookupHook(previous);

    const Lines rectOwn = From(rect, R"(C4dGroupControl "~Roof")");
    // Six "Roof" rows (0 to 5) plus six "Tool" rows (6 to 11) make 12. The check keeps the fixed
    // indices below in range.
    ASSERT_GE(rectOwn.size(), 12u);
    EXPECT_EQ(rectOwn[0], R"(C4dGroupControl "~Roof"  flags=0,1 cond=0 id=G3 parent=802 ids=3)");
    // The label stays an empty string and does not become "~", while each item is marked
    // separately.
    EXPECT_EQ(rectOwn[1], R"(C4dEnumControl "" )" RECT
                          R"(->Type(f82a4af6b365889f) items=[~Gabled|~Hipped|~Side] cond=0 id=* parent=G3 ids=4)");
    EXPECT_EQ(rectOwn[2], R"(C4dDblControl "~Slope" )" RECT "->SideSlope" DBL " " SLOPE " cond=0 id=* parent=G3 ids=1");
    // From here only type and label are compared; paths, ranges and conditions are covered by the
    // first test.
    EXPECT_EQ(rectOwn[3].rfind(R"(C4dBoolControl "~Custom Front-Back" )", 0), 0u);
    EXPECT_EQ(rectOwn[4].rfind(R"(C4dDblControl "~Front Slope" )", 0), 0u);
    EXPECT_EQ(rectOwn[5].rfind(R"(C4dDblControl "~Back Slope" )", 0), 0u);
    EXPECT_EQ(rectOwn[6], R"(C4dGroupControl "~Tool"  flags=0,1 cond=0 id=G4 parent=802 ids=3)");
    EXPECT_EQ(rectOwn[7], R"(C4dEnumControl "" )" RECT_TOOL
                          R"(->Mode(64f16b900d28cd3c) items=[~Center|~Corner|~Rotate] cond=0 id=* parent=G4 ids=4)");
    const char* rectTool[] = {"~Width", "~Height", "~Depth", "~Center"};
    // The four rows after the tool's heading (6) and mode (7) are 8 to 11, so i = 3 checks
    // "~Center" in row 11. The surrounding quotes and blanks make the search match the whole
    // label.
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(rectOwn[8 + i].find(std::string(" \"") + rectTool[i] + "\" "), std::string::npos) << i;

    const Lines lineOwn = From(line, R"(C4dGroupControl "~Tool")");
    ASSERT_GE(lineOwn.size(), 4u);
    EXPECT_EQ(lineOwn[1], R"(C4dEnumControl "" )" NET_TOOL
                          R"(->Side(8c996939f313b6db) items=[~Left|~Right|~Center] cond=0 id=* parent=G4 ids=4)");
    EXPECT_EQ(lineOwn[2].rfind(R"(C4dDblControl "~Width" )", 0), 0u);
    EXPECT_EQ(lineOwn[3], R"(C4dSeparatorControl ""  cond=0 id=* parent=G4 ids=1)");

    const Lines ngonOwn = From(ngon, R"(C4dGroupControl "~Roof")");
    // Four "Roof" rows (0 to 3) and five "Tool" rows (4 to 8).
    ASSERT_GE(ngonOwn.size(), 9u);
    EXPECT_EQ(ngonOwn[1], R"(C4dEnumControl "" )" NGON
                          R"(->TipEdge(11ae455377274ba0) items=[~Tip|~Edge] cond=0 id=* parent=G3 ids=3)");
    EXPECT_EQ(ngonOwn[2].rfind(R"(C4dIntControl "~Sides" )", 0), 0u);
    EXPECT_EQ(ngonOwn[3].rfind(R"(C4dDblControl "~Slope" )", 0), 0u);
    EXPECT_EQ(ngonOwn[4].rfind(R"(C4dGroupControl "~Tool" )", 0), 0u);
    EXPECT_EQ(ngonOwn[5],
              R"(C4dEnumControl "" )" CIRC_TOOL
              R"(->Mode(c8c194bbfbf7aeb6) items=[~Radius|~Diameter|~3 points|~Elliptic] cond=0 id=* parent=G4 ids=5)");
    EXPECT_EQ(ngonOwn[6].rfind(R"(C4dDblVec3Control "~Center" )", 0), 0u);
    EXPECT_EQ(ngonOwn[7].rfind(R"(C4dDblControl "~Radius A" )", 0), 0u);
    EXPECT_EQ(ngonOwn[8].rfind(R"(C4dDblControl "~Radius B" )", 0), 0u);

    // One entry per picked roof. Both panels share the layout up to row 6, so only the two group
    // labels and the own rows vary.
    const struct {
        const Lines* dump;
        const char* group1;
        const char* group2;
        std::vector<const char*> rows;
    } picked[] = {{&extend, "~Extend Parent", "~Extend Roof", {"~Extend", "~Thickness", "~Reduce"}},
                  {&automatic, "~Auto Parent", "~Auto Roof", {"~Slope", "~Max. Cycles"}}};
    for (const auto& p : picked) {
        const Lines all = From(*p.dump, "");
        // Two edit rows, four rows of the parent group and the second heading make 7. The extended
        // roof adds 3 for a total of 10, the automatic one 2 for 9. The exact size also protects
        // the indices below.
        ASSERT_EQ(all.size(), 7 + p.rows.size()) << p.group1;
        EXPECT_EQ(all[2].rfind(std::string("C4dGroupControl \"") + p.group1 + "\"  flags=0,1", 0), 0u) << p.group1;
        EXPECT_EQ(all[4].rfind(R"(C4dBtnControl "~Change Parent" )", 0), 0u) << p.group1;
        EXPECT_EQ(all[5].rfind(R"(C4dComboControl "~Auto Parent" )", 0), 0u) << p.group1;
        // The item texts go through the look-up as well, each one on its own.
        EXPECT_NE(all[5].find("items=[~manual|~selected|~picked]"), std::string::npos) << all[5];
        EXPECT_EQ(all[6].rfind(std::string("C4dGroupControl \"") + p.group2 + "\"  flags=0,1", 0), 0u) << p.group2;
        // The own rows start right behind the second heading at index 6, hence 7 + i.
        for (std::size_t i = 0; i < p.rows.size(); ++i)
            EXPECT_NE(all[7 + i].find(std::string(" \"") + p.rows[i] + "\" "), std::string::npos) << all[7 + i];
    }
    // Kept once built: the same texts after the look-up is back.
    EXPECT_EQ(C4dPanelDump(*NGonRoofObj_GetNumPanel()), ngon);
}

// Callers compare and look up templates by address, number and key, so this test fixes identities
// rather than texts.
TEST_F(C4dRoofPanels, OneTemplatePerFactoryAndTheRoofsTagLookUps)
{
    const struct {
        ObjPanel* (*factory)();
        unsigned long long key;
    } factories[] = {{&RectRoofObj_GetNumPanel, 0x135fcf577089354bULL},
                     {&LineRoofObj_GetNumPanel, 0x6e369526d033835eULL},
                     {&NGonRoofObj_GetNumPanel, 0xdbb55dcb169c7f01ULL},
                     {&ExtendRoofObj_GetNumPanel, 0x642ae32b0008a5cULL},
                     {&AutoRoofObj_GetNumPanel, 0xb161a9c9f02138b4ULL}};
    for (const auto& f : factories) {
        ObjPanel* first = f.factory();
        ASSERT_NE(first, nullptr);
        // A second call must return the same object, not an equal copy.
        EXPECT_EQ(f.factory(), first);
        // The look-up by key has to lead to the very template the factory returns, which ties each
        // class key to its panel.
        EXPECT_EQ(Choice::GetNumPanel(f.key), first);
        EXPECT_EQ(first->OwnerKey(), f.key);
        // Tests each pair of factories; the first condition skips the comparison of a factory with
        // itself, so two roofs sharing one template would fail.
        for (const auto& g : factories) EXPECT_TRUE(g.key == f.key || g.factory() != first) << g.key;
    }

    // The position in each list is the expected tag number, so the order is part of the check.
    // "Pan" is 10 for the rectangle roof but 9 for the line roof, which has no "OrientHV".
    const struct {
        int (*find)(const char*);
        std::vector<const char*> tags;
    } tables[] = {
        {&RectRoofObj::StatTagFind,
         {"SetSuggest", "UV", "BoolOpt", "RecT", "OrientHV", "Type", "SideSlope", "CustFrontBack", "FrontSlope",
          "BackSlope", "Pan"}},
        {&LineRoofObj::StatTagFind,
         {"SetSuggest", "UV", "BoolOpt", "NetT", "Type", "SideSlope", "CustFrontBack", "FrontSlope", "BackSlope",
          "Pan"}},
        {&NGonRoofObj::StatTagFind, {"SetSuggest", "UV", "BoolOpt", "CirT", "TipEdge", "Sides", "SideSlope", "Pan"}},
        {&ExtendRoofObj::StatTagFind, {"SetSuggest", "UV", "Extend", "Thickness", "Reduce", "Pan"}},
        {&AutoRoofObj::StatTagFind, {"SetSuggest", "UV", "SideSlope", "MaxIter", "Pan"}},
    };
    for (const auto& t : tables) {
        for (int i = 0; i < int(t.tags.size()); ++i) EXPECT_EQ(t.find(t.tags[i]), i) << t.tags[i];
        // Names must match exactly and in case: "type" and "OrientHv" differ from real tags only
        // by case, "Height" is a panel label and not a tag. Each must give -1, as must the empty
        // name.
        for (const char* other : {"type", "pan", "", "Height", "OrientHv"}) EXPECT_EQ(t.find(other), -1) << other;
    }
    EXPECT_EQ(LineRoofObj::StatTagFind("OrientHV"), -1);
    // The circle tool: the construction tools' tags, then its own three.
    const char* circ[] = {"Fix", "Phase", "ToolRayCs", "ToolRayBuff", "Def", "DepthType", "DepthButt", "WorkUcs"};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(CircTool::StatTagFind(circ[i]), i) << circ[i];
    // Looked up instead of written as a number, so the three checks below stay relative and hold
    // if the construction tools gain a tag before "OrientHV".
    const int last = CircTool::StatTagFind("OrientHV");
    // Also catches a failed look-up: with -1 the checks below would expect "Mode" at 0.
    EXPECT_GT(last, 8);
    EXPECT_EQ(CircTool::StatTagFind("Mode"), last + 1);
    EXPECT_EQ(CircTool::StatTagFind("Size"), last + 2);
    EXPECT_EQ(CircTool::StatTagFind("SizeZ"), last + 3);
}
