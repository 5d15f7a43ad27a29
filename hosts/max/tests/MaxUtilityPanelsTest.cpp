// The 19 utility templates against their row tables, in English and translated; their rollouts'
// order and flags, ranges and conditions through working panels, parameter ids, and the check of
// all 40 templates against the parameter table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/cell/args/ParameterMap.h"
#include "core/gx/panel/PanGroupControl.h"
#include "core/tools/Util.h"
#include "hosts/max/MaxClassDesc.h"
#include "hosts/max/MaxParameterTable.h"
#include "hosts/max/MaxStructControls.h"
#include "hosts/max/MaxUtilObj.h"
#include "hosts/max/tests/MaxPanelTables.h"
#include "hosts/max/tests/MaxRowValues.h"

namespace {

using max_panel_dump::RowOf;

using namespace max_panel_tables;

// The owner names, spelled as the lookups through Crc64OfName need them. Translate hands this list
// on, and the rollout test demands as many cases as there are names here, 19. A new utility
// therefore needs a name here, a table in UtilityTables and a rollout case. Those lists hold the
// same owners in a different order and are matched by name, not by position.
const char* const kUtilities[] = {"AddToLibUtil",   "ArcCutUtil",  "CircCutUtil",      "KnifeUtil",   "LineCutUtil",
                                  "PointCutUtil",   "RectCutUtil", "HCellVerTestUtil", "ExplodeUtil", "JoinUtil",
                                  "KaldoOptUtil",   "MirrorUtil",  "MoveUtil",         "RotateUtil",  "ScaleUtil",
                                  "EdgToStairUtil", "QuadUVUtil",  "RandUVUtil",       "RectUVUtil"};

// The cut panels' own rows end after "Cutting" or after their tool's rows (no depth rows).
const std::vector<TableRow> kCutting = {
    {R"(MaxGroupControl "Cutting"  cond=0)"},
    {R"(MaxEnumControl "Cut Mode" Opt->Cut->CutMode items=[Slice,Sub,Int] cond=0)"},
    {R"(MaxEnumControl "Slice Mode" Opt->Cut->SlcType items=[2D,3D] cond=1)"},
    {R"(MaxIntControl "Curve Division" Opt->Cut->CurDiv min=1 max=2147483647 cond=1)"},
};

// Appends the rows of b to those of a and keeps the order, which is the order expected in the
// panel. The first list is taken by value, so shared lists such as kCutting or kUvMaps are copied
// and stay unchanged for the next table built from them.
std::vector<TableRow> Joined(std::vector<TableRow> a, const std::vector<TableRow>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The two rows that the Move, Rotate, Scale and Mirror tables begin with. Both are the same for
// each tool, as the edit mode is bound to Opt and not to a tool, so no argument is needed, unlike
// in CloneRows.
std::vector<TableRow> ModifyRows()
{
    return {{R"(MaxGroupControl "Modify"  cond=0)"},
            {R"(MaxEnumControl "Edit Mode" Opt->UtilMode items=[Node,Mesh] cond=0)"}};
}

// The clone rows of Move and Rotate. Cloned and Count are bound below the given tool, VectorTool
// or AngleTool, so their texts are put together here, while Clone Mode is bound to Opt for both.
// The list closes with the "rollout" row that ends each table, so it has to be the last part
// joined.
std::vector<TableRow> CloneRows(const std::string& tool)
{
    static std::vector<std::string> keep;  // the lines' texts outlive the rows
    keep.push_back("MaxBoolControl \"Clone <ShiftKey>\" " + tool + "->Clone->Cloned cond=0");
    keep.push_back("MaxIntControl \"Clone Count\" " + tool + "->Clone->Count min=1 max=2147483647 cond=0");
    // Taken after both pushes, so n - 2 and n - 1 are the two lines of this call. The list keeps
    // growing over calls: the first call uses entries 0 and 1, the second 2 and 3. Clearing it
    // between calls would take the texts away from rows already handed out.
    const std::size_t n = keep.size();
    return {{R"(MaxGroupControl "Clone"  cond=0)"},
            {keep[n - 2].c_str()},
            {keep[n - 1].c_str()},
            {R"(MaxEnumControl "Clone Mode" Opt->ModifySegFull items=[Segment,Full] cond=0)"},
            {"rollout"}};
}

// Shared by the quad and the rect UV tables. The space that opens the last two texts is part of
// the dump line for rows that follow a MaxHGroupControl; without it the text would differ from the
// dump.
const std::vector<TableRow> kUvMaterials = {
    {R"(MaxGroupControl "Materials"  cond=0)"},
    {R"(MaxHGroupControl ""  cond=0)"},
    {R"( MaxBoolControl "Apply" UVUtil->Apply cond=0)"},
    {R"( MaxComboControl "" UVUtil->ApplyMat items=[] cond=1)"},
};
// Kept apart from kUvMaterials because the two UV utilities differ in between. QuadUVUtil has
// UVUtil->Only and UVUtil->OnlyMat there as hidden data rows, while RectUVUtil shows the same two
// cells as a "Prefer" check box and a combo box in a horizontal group.
const std::vector<TableRow> kUvMaps = {
    {R"(MaxBtnControl "Rescan Materials" UVUtil cond=0)"},
    {R"(MaxSeparatorControl ""  cond=0)"},
    {R"(MaxGroupControl "UV Maps"  cond=0)"},
    {R"(MaxComboControl "UV Map" UVUtil->UvMapPointer items=[] cond=0)"},
    {R"(MaxBtnControl "Create UV Map" UVUtil cond=0)"},
    {R"(MaxSeparatorControl ""  cond=0)"},
};

// The expected dump lines of the 19 utilities: owner, the start of the group row at which the
// table begins, then the rows. Where a panel opens with the shared "Snapping" group, the table
// begins at a later group and leaves those rows out; MoveUtil, for example, begins at "Modify".
// KaldoOptUtil does list "Snapping", since that group is its own. An edit to a label, binding,
// item list, unit, range or condition in a template needs the same edit here.
const std::vector<Table>& UtilityTables()
{
    // Built at the first call, which comes from a running test, so the namespace-level lists it
    // joins are already initialized. In the texts, unit=2 rows are shown in degrees and kept in
    // radians, and unit=3 rows are shown in percent and kept as a fraction, as the cases of
    // RangesThroughTheRows bear out. A row with cond=1 can be disabled by a condition: "Size U" of
    // QuadUVUtil goes off with "Stretch U", while "Flip U" with cond=0 stays on.
    static const std::vector<Table> tables = {
        {"MoveUtil", "MaxGroupControl \"Modify\"",
         Joined(Joined(ModifyRows(), {{R"(MaxGroupControl "Move"  cond=0)"},
                                      {R"(MaxDblControl "Distance" VectorTool->Dist unit=1 min=0 max=max cond=0)"}}),
                CloneRows("VectorTool"))},
        {"RotateUtil", "MaxGroupControl \"Modify\"",
         Joined(Joined(ModifyRows(), {{R"(MaxGroupControl "Rotate"  cond=0)"},
                                      {R"(MaxDblControl "Angle" AngleTool->Angle unit=2 min=-max max=max cond=0)"}}),
                CloneRows("AngleTool"))},
        {"ScaleUtil", "MaxGroupControl \"Modify\"",
         Joined(ModifyRows(), {{R"(MaxGroupControl "Scale"  cond=0)"},
                               {R"(MaxEnumControl "Scale Mode" Opt->ScaleType items=[1D,2D,3D] cond=0)"},
                               {R"(MaxDblControl "Factor" VectorTool->Scale unit=3 min=0 max=max cond=0)"},
                               {R"(MaxDblControl "Scale Distance" VectorTool->ScaleDist unit=1 min=0 max=max cond=0)"},
                               {R"(MaxDblControl "Full Distance" VectorTool->Dist unit=1 min=0 max=max cond=0)"},
                               {"rollout"}})},
        {"MirrorUtil", "MaxGroupControl \"Modify\"",
         Joined(ModifyRows(), {{R"(MaxGroupControl "Mirror"  cond=0)"},
                               {R"(MaxBoolControl "Cloned" Opt->MirrorClone cond=0)"},
                               {"rollout"}})},
        {"JoinUtil", "MaxGroupControl \"Join\"", {{R"(MaxGroupControl "Join"  cond=0)"}, {"rollout"}}},
        {"ExplodeUtil", "MaxGroupControl \"Explode\"", {{R"(MaxGroupControl "Explode"  cond=0)"}, {"rollout"}}},
        {"KnifeUtil", "MaxGroupControl \"Cutting\"", Joined(kCutting, {{"rollout"}})},
        {"PointCutUtil", "MaxGroupControl \"Cutting\"", Joined(kCutting, {{"rollout"}})},
        {"ArcCutUtil", "MaxGroupControl \"Cutting\"",
         Joined(kCutting, {{R"(MaxGroupControl "Tool"  cond=0)"},
                           {R"(MaxEnumControl "" ArcTool->Mode items=[3 point,Tangent,Angle] cond=0)"},
                           {R"(MaxDblVec3Control "Center" ArcTool->ToolRayCs cond=0)"},
                           {R"(MaxDblControl "Radius" ArcTool->Size->Radius unit=1 min=0 max=max cond=0)"},
                           {R"(MaxDblControl "Angle" ArcTool->Size->Angle unit=2 min=-max max=max cond=0)"},
                           {"rollout"}})},
        {"CircCutUtil", "MaxGroupControl \"Cutting\"",
         Joined(kCutting, {{R"(MaxGroupControl "Tool"  cond=0)"},
                           {R"(MaxEnumControl "" CircTool->Mode items=[Radius,Diameter,3 points,Elliptic] cond=0)"},
                           {R"(MaxDblVec3Control "Center" CircTool->ToolRayCs cond=0)"},
                           {R"(MaxDblControl "Radius A" CircTool->Size->RadiusA unit=1 min=0 max=max cond=0)"},
                           {R"(MaxDblControl "Radius B" CircTool->Size->RadiusB unit=1 min=0 max=max cond=1)"},
                           {"rollout"}})},
        {"RectCutUtil", "MaxGroupControl \"Cutting\"",
         Joined(kCutting, {{R"(MaxGroupControl "Tool"  cond=0)"},
                           {R"(MaxEnumControl "" RectTool->Mode items=[Center,Corner,Rotate] cond=0)"},
                           {R"(MaxDblVec3Control "Center" RectTool->ToolRayCs cond=0)"},
                           {R"(MaxDblControl "Size X" RectTool->Size->X unit=1 min=0 max=max cond=0)"},
                           {R"(MaxDblControl "Size Y" RectTool->Size->Y unit=1 min=0 max=max cond=0)"},
                           {"rollout"}})},
        {"LineCutUtil", "MaxGroupControl \"Cutting\"",
         Joined(kCutting, {{R"(MaxGroupControl "Line"  cond=0)"},
                           {R"(MaxBoolControl "Locked" NetTool->Locked cond=1)"},
                           {R"(MaxBoolControl "Auto Lock" Opt->AutoLock cond=0)"},
                           {R"(MaxBtnControl "Close" NetTool cond=0)"},
                           {R"(MaxBtnControl "Delete last" NetTool cond=0)"},
                           {R"(MaxSeparatorControl ""  cond=0)"},
                           {R"(MaxIntControl "Index" NetTool->PointI min=0 max=2147483647 cond=0)"},
                           {R"(MaxDblVec3Control "Position" NetTool->Point cond=0)"},
                           {R"(MaxDblControl "Distance" NetTool->Dist unit=1 min=0 max=max cond=1)"},
                           {R"(MaxDblControl "Angle" NetTool->Angle unit=2 min=-3.14159265 max=3.14159265 cond=1)"},
                           {R"(MaxHiddenDataControl "" NetTool->Points cond=0)"},
                           {"rollout"}})},
        {"QuadUVUtil", "MaxGroupControl \"Quad UV mapping\"",
         Joined(Joined(Joined({{R"(MaxGroupControl "Quad UV mapping"  cond=0)"}}, kUvMaterials),
                       Joined({{R"(MaxHiddenDataControl "" UVUtil->Only cond=0)"},
                               {R"(MaxHiddenDataControl "" UVUtil->OnlyMat cond=0)"}},
                              kUvMaps)),
                {{R"(MaxGroupControl "Quad UV"  cond=0)"},
                 {R"(MaxDblControl "Size U" QuadUVUtil->U unit=1 min=-max max=max cond=1)"},
                 {R"(MaxDblControl "Size V" QuadUVUtil->V unit=1 min=-max max=max cond=1)"},
                 {R"(MaxBoolControl "Stretch U" Opt->QuadUV->StretchU cond=0)"},
                 {R"(MaxBoolControl "Stretch V" Opt->QuadUV->StretchV cond=0)"},
                 {R"(MaxSeparatorControl ""  cond=0)"},
                 {R"(MaxEnumControl "Align UV" CsTool->OrientHV items=[Horizontal,Vertical] cond=0)"},
                 {R"(MaxBoolControl "Flip U" Opt->QuadUV->FlipU cond=0)"},
                 {R"(MaxBoolControl "Flip V" Opt->QuadUV->FlipV cond=0)"},
                 {"rollout"}})},
        {"RandUVUtil",
         "MaxGroupControl",
         {{R"(MaxGroupControl "Random UV"  cond=0)"},
          {R"(MaxDblControl "Offset U" RandUVUtil->Data->PosU unit=1 min=-max max=max cond=0)"},
          {R"(MaxDblControl "Offset V" RandUVUtil->Data->PosV unit=1 min=-max max=max cond=0)"},
          {R"(MaxDblControl "Rotate UV" RandUVUtil->Data->Rotate unit=2 min=-3.14159265 max=3.14159265 cond=0)"},
          {R"(MaxDblControl "Scale UV" RandUVUtil->Data->Scale unit=3 min=0 max=max cond=0)"},
          {"rollout"}}},
        {"RectUVUtil", "MaxGroupControl \"Materials\"",
         Joined(Joined(Joined(kUvMaterials, {{R"(MaxHGroupControl ""  cond=0)"},
                                             {R"( MaxBoolControl "Prefer" UVUtil->Only cond=0)"},
                                             {R"( MaxComboControl "" UVUtil->OnlyMat items=[] cond=1)"}}),
                       kUvMaps),
                {{R"(MaxGroupControl "Rect UV"  cond=0)"},
                 {R"(MaxEnumControl "Mapping Type" Opt->RectUV->UvMode items=[Polygon,Plane,Project] cond=0)"},
                 {R"(MaxDblControl "Plane Thresh" Opt->RectUV->DistPerc unit=3 min=0 max=max cond=1)"},
                 {R"(MaxDblControl "Project Angle" Opt->RectUV->Angle unit=2 min=0 max=3.14159265 cond=1)"},
                 {R"(MaxBoolControl "Back Projection" Opt->RectUV->Back cond=1)"},
                 {R"(MaxBoolControl "Align Polygons" Opt->RectUV->Align cond=1)"},
                 {R"(MaxSeparatorControl ""  cond=0)"},
                 {R"(MaxEnumControl "Rect Mode" RectTool->Mode items=[Center,Corner,Rotate] cond=0)"},
                 {R"(MaxDblControl "Size U" RectTool->Size->X unit=1 min=-max max=max cond=0)"},
                 {R"(MaxDblControl "Size V" RectTool->Size->Y unit=1 min=-max max=max cond=0)"},
                 {"rollout"}})},
        {"KaldoOptUtil",
         "MaxGroupControl",
         {{R"(MaxGroupControl "Toolbar"  cond=0)"},
          {R"(MaxComboControl "Open on startup" Opt->Global->StartupToolbar items=[Off,Always] cond=0)"},
          {R"(MaxBtnControl "Open toolbar" Opt cond=0)"},
          {R"(MaxGroupControl "Shape Library"  cond=0)"},
          {R"(MaxHGroupControl ""  cond=0)"},
          {R"( MaxBtnControl "Lib Path" Opt cond=0)"},
          {R"( MaxStringControl "" Opt->Global->PresetPath cond=0)"},
          {R"(MaxGroupControl "Snapping"  cond=0)"},
          {R"(MaxBoolControl "UCS Hover" Opt->SnapData->Hover cond=0)"},
          {R"(MaxIntControl "Snap Size [px]" Opt->SnapData->SnapPix min=1 max=2147483647 cond=0)"},
          {R"(MaxIntControl "Handle Grip Size [px]" Opt->SnapData->GripPix min=1 max=2147483647 cond=0)"},
          {R"(MaxGroupControl "Tool Buttons"  cond=0)"},
          {R"(MaxBoolControl "OGL Buttons" Opt->Global->ButtonsEnabled cond=0)"},
          {R"(MaxIntControl "Button Size [px]" Opt->Global->ButtonSizePix min=1 max=2147483647 cond=1)"},
          {R"(MaxIntVec2Control "Placement" Opt->Global->ButtonCornOffset cond=1)"},
          {R"(MaxIntControl "Button Gap [px]" Opt->Global->ButtonGapPix min=0 max=2147483647 cond=1)"},
          {"rollout"}}},
        {"AddToLibUtil",
         "MaxGroupControl \"Lib Type\"",
         {{R"(MaxGroupControl "Lib Type"  cond=0)"},
          {R"(MaxEnumControl "" AddToLibUtil->Lib->LibI items=[Window,Door,Fence,Column,Shingle,Element] cond=0)"},
          {R"(MaxComboControl "Shape Type" AddToLibUtil->Lib->ShapeTypeI items=[] cond=0)"},
          {R"(MaxGroupControl "Add to Lib"  cond=0)"},
          {R"(MaxSeparatorControl ""  cond=0)"},
          {R"(MaxGxControl "Lib"  cond=0 view=AddToLibUtil->Lib)", kEnglish},
          {R"(MaxLibViewControl "Lib" AddToLibUtil->Lib cond=0)", kEnglish},
          {R"(MaxBtnControl "Save Shape" AddToLibUtil cond=0)"},
          {R"(MaxBtnControl "Delete Shape" AddToLibUtil cond=0)"},
          {R"(MaxBtnControl "New Dir" AddToLibUtil cond=0)"},
          {R"(MaxBtnControl "Delete Dir" AddToLibUtil cond=0)"},
          {"rollout"}}},
        {"HCellVerTestUtil",
         "MaxGroupControl",
         {{R"(MaxGroupControl "Testing"  cond=0)", kEnglish},
          {R"(MaxBtnControl "Test now!" HCellVerTestUtil cond=0)", kEnglish},
          {"rollout"}}},
        {"EdgToStairUtil",
         "MaxGroupControl",
         {{R"(MaxGroupControl "Steps"  cond=0)"},
          {R"(MaxEnumControl "" StepsOpt->Type items=[Box,Slab,Steps] cond=0)"},
          {R"(MaxBoolControl "Reduce" StepsOpt->Reduce cond=0)"},
          {R"(MaxDblControl "Step Depth" StepsOpt->StepDepth unit=1 min=0 max=max cond=0)"},
          {R"(MaxBoolControl "Step Snap" Opt->Stairs->Snap cond=0)"},
          {R"(MaxDblControl "Step Height" StepsOpt->StepHeight unit=1 min=-max max=max cond=0)"},
          {R"(MaxDblControl "Thickness" StepsOpt->Thickness unit=1 min=-max max=max cond=1)"},
          {R"(MaxDblControl "Step Offset" StepsOpt->StepOffset unit=1 min=-max max=max cond=1)"},
          {R"(MaxGroupControl "Railing"  cond=0)"},
          {R"(MaxEnumControl "Railing" StepsOpt->Rail items=[None,Curve,Surface] cond=0)"},
          {R"(MaxDblControl "High" StepsOpt->RailHigh unit=1 min=-max max=max cond=1)"},
          {R"(MaxDblControl "Low" StepsOpt->RailLow unit=1 min=-max max=max cond=1)"},
          {R"(MaxDblControl "Offset" StepsOpt->RailOffset unit=1 min=-max max=max cond=1)"},
          {R"(MaxGroupControl "Beams"  cond=0)"},
          {R"(MaxEnumControl "Beams" StepsOpt->Beam items=[None,Curve,Surface] cond=1)"},
          {R"(MaxIntControl "Count" StepsOpt->BeamCount min=1 max=2147483647 cond=1)"},
          {R"(MaxDblControl "Offset" StepsOpt->BeamOffset unit=1 min=-max max=max cond=1)"},
          {R"(MaxGroupControl "Tool"  cond=0)"},
          {"rollout"}}},
    };
    return tables;
}

// The fixture of all tests in this file; it adds only the translation of the utilities to what its
// base provides.
class MaxUtilityPanels : public MaxPanelTablesTest {
protected:
    // Called by the row test alone, and there after the English pass. The other tests find rows
    // and groups by their English labels, so they would not match after a call to this.
    void Translate() { TranslateAll(kUtilities); }
};

// A group as "label keep open" (its keep-enabled and open flags as 0 or 1).
std::vector<std::string> Groups(const char* owner)
{
    std::vector<std::string> out;
    // The owner must name an existing template, since the result is dereferenced at once. This
    // reads the template panel itself, not the working panel of a created utility, so no object
    // has to be made.
    const MaxNumPanel& t = *MaxTemplatePanelOf(Crc64OfName(owner));
    // Walks the direct children in panel order and skips those that are not a PanGroupControl. The
    // unlabelled MaxHGroupControl rows do not show up in the result: RectUVUtil has two of them
    // under "Materials", yet its expected list goes from "Materials" straight to "UV Maps".
    for (int k = 0; k < t.ChildCount(); ++k)
        if (const PanGroupControl* g = dynamic_cast<const PanGroupControl*>(t.ChildAt(k)))
            out.push_back(std::string(g->Label().Text()) + " " + (g->IsKeepEnabled() ? "1" : "0") + " " +
                          (g->IsOpen() ? "1" : "0"));
    return out;
}

}  // namespace

TEST_F(MaxUtilityPanels, RowsAsTheirTablesInEnglishAndTranslated)
{
    // The English pass has to come first, because Translate changes the labels that it compares.
    // Both passes use the same tables, and the flag tells ExpectTable which of the two states it
    // is looking at.
    for (const Table& t : UtilityTables()) ExpectTable(t, false);
    Translate();
    for (const Table& t : UtilityTables()) ExpectTable(t, true);
}

// The rollouts in order with their flags; each panel starts with a group, so none is implicit.
TEST_F(MaxUtilityPanels, RolloutsInOrderWithTheirFlags)
{
    using G = std::vector<std::string>;
    // KnifeUtil and PointCutUtil have no rollout of their own after "Cutting", so they share this
    // list.
    const G snapCut = {"Snapping 1 1", "Cutting 1 1"};
    const G snapModify = {"Snapping 1 1", "Modify 1 1"};
    // Each text is a label with the two flags from Groups: "Move 0 1" is a group that is open but
    // not kept enabled. All groups here are open; only the first flag varies, and it goes with the
    // panel and not with the label, as "Tool" is 0 for the cut utilities but 1 for EdgToStairUtil.
    const struct {
        const char* owner;
        G groups;
    } cases[] = {
        {"MoveUtil", {"Snapping 1 1", "Modify 1 1", "Move 0 1", "Clone 0 1"}},
        {"RotateUtil", {"Snapping 1 1", "Modify 1 1", "Rotate 0 1", "Clone 0 1"}},
        {"ScaleUtil", {"Snapping 1 1", "Modify 1 1", "Scale 0 1"}},
        {"MirrorUtil", {"Snapping 1 1", "Modify 1 1", "Mirror 0 1"}},
        {"JoinUtil", {"Snapping 1 1", "Join 0 1"}},
        {"ExplodeUtil", {"Snapping 1 1", "Explode 0 1"}},
        {"KnifeUtil", snapCut},
        {"PointCutUtil", snapCut},
        {"ArcCutUtil", {"Snapping 1 1", "Cutting 1 1", "Tool 0 1"}},
        {"CircCutUtil", {"Snapping 1 1", "Cutting 1 1", "Tool 0 1"}},
        {"RectCutUtil", {"Snapping 1 1", "Cutting 1 1", "Tool 0 1"}},
        {"LineCutUtil", {"Snapping 1 1", "Cutting 1 1", "Line 0 1"}},
        {"QuadUVUtil", {"Quad UV mapping 0 1", "Materials 1 1", "UV Maps 1 1", "Quad UV 1 1"}},
        {"RandUVUtil", {"Random UV 0 1"}},
        {"RectUVUtil", {"Snapping 1 1", "Materials 1 1", "UV Maps 1 1", "Rect UV 1 1"}},
        {"KaldoOptUtil", {"Toolbar 1 1", "Shape Library 1 1", "Snapping 1 1", "Tool Buttons 1 1"}},
        {"AddToLibUtil", {"Snapping 1 1", "Lib Type 1 1", "Add to Lib 0 1"}},
        {"HCellVerTestUtil", {"Testing 1 1"}},
        {"EdgToStairUtil", {"Steps 0 1", "Railing 0 1", "Beams 0 1", "Tool 1 1"}},
    };
    // Stops the test when a utility was added to kUtilities without its rollouts here, or the
    // other way round. It compares the counts, and the loop below then compares the groups by
    // owner.
    ASSERT_EQ(std::size(cases), std::size(kUtilities));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owner);
        // Compares the whole list, so a missing, extra or moved group fails as well as a changed
        // flag.
        EXPECT_EQ(Groups(c.owner), c.groups);
        const MaxNumPanel& t = *MaxTemplatePanelOf(Crc64OfName(c.owner));
        // An assertion rather than an expectation, because the next check reads child 0.
        ASSERT_GT(t.ChildCount(), 0);
        // Rows placed before the first group would need a rollout made for them, so the first
        // child has to be a group itself.
        EXPECT_NE(dynamic_cast<const MaxGroupControl*>(t.ChildAt(0)), nullptr);
        // The descriptor holds one map_specs entry for each rollout, for example four for
        // MoveUtil. An implicit rollout would make this count one larger than the number of
        // groups, even if the list of groups above still matched.
        EXPECT_EQ(t.DescP()->map_specs.size(), c.groups.size());
    }
    // The options panel's "Snapping" is its own: none of the shared section's rows.
    const std::vector<std::string> opt = DumpOf("KaldoOptUtil");
    // The label "Snapping" cannot tell the two sections apart, as the shared one has the same
    // title. A row found only in the shared one, "Auto Corner", is looked for in the dump instead.
    for (const std::string& line : opt) EXPECT_EQ(line.find("Auto Corner"), std::string::npos);
}

// Rows take the ids of the table.
TEST_F(MaxUtilityPanels, RowsTakeTheTableIds)
{
    // The ids are fixed numbers from the parameter table and do not follow from a row's position:
    // down the panel they fall in MoveUtil (1365, 1362, 1361) but rise in QuadUVUtil (1796, 1797,
    // 1805). "Placement" is the one row here with a count of 2, having two components.
    const struct {
        const char* owner;
        const char* row;  // the start of its dump line
        int id, count;
    } cases[] = {
        {"MoveUtil", "MaxEnumControl \"Edit Mode\"", 1365, 1},
        {"MoveUtil", "MaxDblControl \"Distance\"", 1362, 1},
        {"MoveUtil", "MaxBoolControl \"Clone <ShiftKey>\"", 1361, 1},
        {"MoveUtil", "MaxIntControl \"Clone Count\"", 1358, 1},
        {"MoveUtil", "MaxEnumControl \"Clone Mode\"", 1355, 1},
        {"ScaleUtil", "MaxDblControl \"Full Distance\"", 1352, 1},
        {"MirrorUtil", "MaxBoolControl \"Cloned\"", 1364, 1},
        {"KaldoOptUtil", "MaxComboControl \"Open on startup\"", 1397, 1},
        {"KaldoOptUtil", " MaxStringControl \"\" Opt->Global->PresetPath", 1393, 1},
        {"KaldoOptUtil", "MaxBoolControl \"UCS Hover\"", 1392, 1},
        {"KaldoOptUtil", "MaxIntControl \"Snap Size [px]\"", 1389, 1},
        {"KaldoOptUtil", "MaxIntControl \"Handle Grip Size [px]\"", 1386, 1},
        {"KaldoOptUtil", "MaxBoolControl \"OGL Buttons\"", 1385, 1},
        {"KaldoOptUtil", "MaxIntControl \"Button Size [px]\"", 1382, 1},
        {"KaldoOptUtil", "MaxIntVec2Control \"Placement\"", 1375, 2},
        {"KaldoOptUtil", "MaxIntControl \"Button Gap [px]\"", 1372, 1},
        {"QuadUVUtil", "MaxHiddenDataControl \"\" UVUtil->Only ", 1796, 1},
        {"QuadUVUtil", "MaxHiddenDataControl \"\" UVUtil->OnlyMat", 1797, 1},
        {"QuadUVUtil", "MaxBoolControl \"Flip V\"", 1805, 1},
    };
    // Because c.row is matched as the start of a dump line, its spaces matter. "UVUtil->Only "
    // ends in a space so that it cannot also match the row of UVUtil->OnlyMat, and the "Lib Path"
    // string row begins with the space that its dump line has inside the horizontal group.
    for (const auto& c : cases) ExpectRowIds(c.owner, c.row, c.id, c.count);
    // The quad UV utility's hidden rows keep their own parameters: a bool and a string.
    const MaxNumPanel& quad = *MaxTemplatePanelOf(Crc64OfName("QuadUVUtil"));
    // Pairs of parameter id and type number, in the order of the comment above: 4 for the bool, 8
    // for the string.
    for (const auto& [id, type] : {std::pair{1796, 4}, std::pair{1797, 8}}) {
        // Stays false when no parameter has the id, so a lost parameter fails in the same way as
        // one with a wrong type.
        bool found = false;
        // The type is the second argument of a parameter's definition. The size is tested first,
        // so a definition with fewer arguments counts as a mismatch and is not read past its end.
        for (const auto& def : quad.DescP()->Params())
            if (def.id == id) found = def.args.size() > 1 && def.args[1] == PBArg::Int(type);
        EXPECT_TRUE(found) << id;
    }
    // Ranges of whole templates: every parameter in the range the table gives the owner.
    const struct {
        const char* owner;
        int first, last;
    } ranges[] = {{"HCellVerTestUtil", 1714, 1721}, {"KnifeUtil", 1591, 1618}};
    // Compares the ids of a whole template with an unbroken run, both ends included: 1714 to 1721
    // gives 8 ids and 1591 to 1618 gives 28. This also covers parameters that have no line in the
    // row tables, such as those of the shared rollouts.
    for (const auto& r : ranges) {
        SCOPED_TRACE(r.owner);
        const MaxNumPanel& t = *MaxTemplatePanelOf(Crc64OfName(r.owner));
        std::vector<int> ids;
        for (const auto& def : t.DescP()->Params()) ids.push_back(def.id);
        std::vector<int> want;
        for (int id = r.first; id <= r.last; ++id) want.push_back(id);
        // The parameters come in the order of the descriptor, which need not be that of the ids,
        // so they are sorted before the comparison. As both lists are compared whole, a gap, a
        // duplicate or an id outside the range fails.
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, want);
    }
}

// With every template built, the generator still stands where the table ends, and each record of the
// table is claimed by a row or obsolete in the table itself: nothing unclaimed became obsolete.
TEST_F(MaxUtilityPanels, AllFortyTemplatesClaimTheTable)
{
    // A row that found no record in the table and took a fresh id would have moved the generator
    // off this value. The number has to change together with the table when records are added at
    // its end.
    EXPECT_EQ(ParameterMap::IdGenerator(), 1864);
    int claimed = 0, obsolete = 0;
    // Goes from the table to the maps, the opposite direction to the row tests: it finds records
    // that no row asks for, which a test starting from the rows cannot see. The trace names the
    // record by its tag path.
    for (int i = 0; i < kMaxParameterRecordCount; ++i) {
        const s_ParameterMapRecord& r = g_parameter_item_map[i];
        SCOPED_TRACE(r.tag_path);
        SSlave<ParameterMap> map = ParameterMap::FindParameterMap(r.owner);
        // The map is found by the record's owner and has to exist before its items are read. A
        // missing one ends the test at this record, with the path in the trace.
        ASSERT_TRUE(map.Obj());
        const ParameterMapItem* item = nullptr;
        // Id and type must both agree, so a parameter that kept its number but changed its type is
        // reported as not found. The loop ends at the first match through the test of item.
        for (int k = 0; k < map->Items().Count() && !item; ++k)
            if (map->Items()[k]->Id() == r.id && map->Items()[k]->Type() == r.type) item = map->Items()[k];
        ASSERT_NE(item, nullptr);
        // Together with the next check this allows two states only. A live record is handed out
        // and not obsolete; an obsolete record is not handed out and is marked obsolete in the map
        // too. A live record whose row was dropped or renamed fails here, since nothing asked for
        // it.
        EXPECT_EQ(item->m_handed_out, !r.obsolete);
        EXPECT_EQ(item->IsObsolete(), bool(r.obsolete));
        (r.obsolete ? obsolete : claimed) += 1;
    }
    // Each record that gets here adds one to exactly one of the two counters, so the sum is the
    // number of records in the table. How they split into claimed and obsolete is left open, so
    // marking a record obsolete does not change this number, while adding one does.
    EXPECT_EQ(claimed + obsolete, 1344);
}

namespace {

// A utility as the host makes it, its working panel filled.
struct Made {
    // Creates the object through its class descriptor, with FALSE for an object that is new and
    // not being loaded from a scene. The result can be null, so the tests assert on obj before
    // they use it.
    explicit Made(ClassDesc2* desc) : obj(AsMaxUtilObj(desc->Create(FALSE)))
    {
        // A utility may already have its panel after creation; IniPanel runs only where there is
        // none, so an existing panel is not set up a second time.
        if (obj && !obj->PanelM()) obj->UtilM().IniPanel();
    }
    // The holder owns the object and gives it back at the end of its scope, also when an assertion
    // leaves the test early. Panels and rows taken from the object must not be used after that.
    ~Made()
    {
        // Plugin objects are released through DeleteThis, so that the class that allocated them
        // also frees them, and not with delete.
        if (obj) obj->DeleteThis();
    }
    // Null when the descriptor did not yield a utility object.
    MaxUtilObj* obj;
};

}  // namespace

// Each case: the row that sets a value, the row asked, and for each value whether it is enabled.
TEST_F(MaxUtilityPanels, ConditionsThroughTheWorkingPanels)
{
    // The values are set in the order listed. For "Plane Thresh" the mapping types 0, 1 and 2
    // (Polygon, Plane, Project) must give off, on, off, so the row has to go on and off again.
    // Some cases guard against too wide a condition: "Stretch U" must not disable itself or "Flip
    // U", and "Snap Size [px]" must stay enabled whatever "OGL Buttons" says.
    const struct {
        ClassDesc2* (*desc)();
        const char* setter;
        const char* asked;
        std::vector<std::pair<int, bool>> values;
    } cases[] = {
        {&QuadUVUtil_GetClassDesc, "\"Stretch U\"", "\"Size U\"", {{1, false}, {0, true}}},
        {&QuadUVUtil_GetClassDesc, "\"Stretch V\"", "\"Size V\"", {{1, false}, {0, true}}},
        {&QuadUVUtil_GetClassDesc, "\"Stretch U\"", "\"Stretch U\"", {{1, true}, {0, true}}},
        {&QuadUVUtil_GetClassDesc, "\"Stretch U\"", "\"Flip U\"", {{1, true}, {0, true}}},
        {&RectUVUtil_GetClassDesc, "\"Mapping Type\"", "\"Plane Thresh\"", {{0, false}, {1, true}, {2, false}}},
        {&RectUVUtil_GetClassDesc, "\"Mapping Type\"", "\"Project Angle\"", {{0, false}, {1, false}, {2, true}}},
        {&RectUVUtil_GetClassDesc, "\"Mapping Type\"", "\"Back Projection\"", {{0, false}, {1, false}, {2, true}}},
        {&RectUVUtil_GetClassDesc, "\"Mapping Type\"", "\"Align Polygons\"", {{0, true}, {1, true}, {2, false}}},
        {&KaldoOptUtil_GetClassDesc, "\"OGL Buttons\"", "\"Button Size [px]\"", {{0, false}, {1, true}}},
        {&KaldoOptUtil_GetClassDesc, "\"OGL Buttons\"", "\"Placement\"", {{0, false}, {1, true}}},
        {&KaldoOptUtil_GetClassDesc, "\"OGL Buttons\"", "\"Button Gap [px]\"", {{0, false}, {1, true}}},
        {&KaldoOptUtil_GetClassDesc, "\"OGL Buttons\"", "\"Snap Size [px]\"", {{0, true}, {1, true}}},
    };
    for (const auto& c : cases) {
        // A new utility for each case, so that no value set by an earlier case decides whether a
        // row is enabled.
        Made util(c.desc());
        ASSERT_NE(util.obj, nullptr);
        // Built only after the null check above, since the text reads the key from the object.
        SCOPED_TRACE(std::string(util.obj->UtilM().FullKey()) + ": " + c.setter + " -> " + c.asked);
        ObjPanel* panel = util.obj->PanelM();
        ASSERT_NE(panel, nullptr);
        ExpectEnabling(*panel, c.setter, c.asked, c.values);
    }
}

// Values typed into a row (its parameter as the panel shows it, then imported) end in its range.
TEST_F(MaxUtilityPanels, RangesThroughTheRows)
{
    const double pi = 3.14159265358979323846;
    // Each case gives the number typed and the number that must be stored, after the change of
    // unit and the limit to the range. For "Rotate UV", 270 degrees is 1.5 pi and ends at the
    // upper limit pi; for "Scale UV", 150 percent is stored as 1.5. "Angle" of RotateUtil has no
    // such limit, so -720 degrees stays -4 pi and is not wrapped to one turn. Negative offsets and
    // UV sizes pass unchanged.
    const struct {
        ClassDesc2* (*desc)();
        // Part of the row's dump line. The quotes on both sides make the label match as a whole:
        // "Distance" in quotes does not match "Scale Distance".
        const char* row;
        double shown;  // in the block, as the panel shows it
        // In the stored unit: radians for angles, a fraction for percentages.
        double cell;
    } cases[] = {
        {&MoveUtil_GetClassDesc, "\"Clone Count\"", 0, 1},
        {&MoveUtil_GetClassDesc, "\"Clone Count\"", 3, 3},
        {&MoveUtil_GetClassDesc, "\"Distance\"", -2, 0},
        {&RotateUtil_GetClassDesc, "\"Clone Count\"", -4, 1},
        {&RotateUtil_GetClassDesc, "\"Angle\"", -720, -4 * pi},
        {&ScaleUtil_GetClassDesc, "\"Factor\"", -50, 0},
        {&ScaleUtil_GetClassDesc, "\"Scale Distance\"", -1, 0},
        {&ScaleUtil_GetClassDesc, "\"Full Distance\"", -1, 0},
        {&RandUVUtil_GetClassDesc, "\"Rotate UV\"", 270, pi},
        {&RandUVUtil_GetClassDesc, "\"Rotate UV\"", -270, -pi},
        {&RandUVUtil_GetClassDesc, "\"Scale UV\"", -10, 0},
        {&RandUVUtil_GetClassDesc, "\"Scale UV\"", 150, 1.5},
        {&RandUVUtil_GetClassDesc, "\"Offset U\"", -3, -3},
        {&QuadUVUtil_GetClassDesc, "\"Size U\"", -2, -2},
        {&QuadUVUtil_GetClassDesc, "\"Size V\"", 3, 3},
        {&RectUVUtil_GetClassDesc, "\"Project Angle\"", -10, 0},
        {&RectUVUtil_GetClassDesc, "\"Project Angle\"", 200, pi},
        {&RectUVUtil_GetClassDesc, "\"Plane Thresh\"", -10, 0},
        {&RectUVUtil_GetClassDesc, "\"Size U\" RectTool", -2, -2},
        {&KaldoOptUtil_GetClassDesc, "\"Snap Size [px]\"", 0, 1},
        {&KaldoOptUtil_GetClassDesc, "\"Handle Grip Size [px]\"", -3, 1},
        {&KaldoOptUtil_GetClassDesc, "\"Button Size [px]\"", 0, 1},
        {&KaldoOptUtil_GetClassDesc, "\"Button Gap [px]\"", -1, 0},
        {&KaldoOptUtil_GetClassDesc, "\"Button Gap [px]\"", 0, 0},
    };
    for (const auto& c : cases) {
        // Made anew for each case, so a value typed for one case is not the starting value of the
        // next, even where several cases use the same row.
        Made util(c.desc());
        ASSERT_NE(util.obj, nullptr);
        SCOPED_TRACE(std::string(util.obj->UtilM().FullKey()) + " " + c.row + " " + std::to_string(c.shown));
        MaxNumPanel* panel = util.obj->PanelM();
        ASSERT_NE(panel, nullptr);
        // The tolerance takes in rounding in the change of units, such as degrees to radians.
        EXPECT_NEAR(TypedValue(*panel, c.row, c.shown), c.cell, 1e-6);
    }
    // The count rows start at their minimum.
    for (const char* row : {"\"Snap Size [px]\"", "\"Handle Grip Size [px]\"", "\"Button Size [px]\""}) {
        // Reads the limit from the template's control, with no object made. The cast gives null
        // both when the row is not found and when it is not an integer control, and the assertion
        // below covers both.
        const PanIntControl* c =
            dynamic_cast<const PanIntControl*>(RowOf(*MaxTemplatePanelOf(Crc64OfName("KaldoOptUtil")), row));
        ASSERT_NE(c, nullptr) << row;
        EXPECT_EQ(c->Minimum(), 1) << row;
    }
    // Here nothing is typed: the value comes from a newly made utility, so it shows that the clone
    // count begins at 1 and not at 0, which lies below the row's range. The holder has to live to
    // the end of the test, as count points into its panel.
    Made move(MoveUtil_GetClassDesc());
    ASSERT_NE(move.obj, nullptr);
    const ObjPanelControl* count = RowOf(*move.obj->PanelM(), "\"Clone Count\"");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(RowValue(*move.obj->PanelM(), *count), 1);
}
