// The LightWave panels of the spiral stair, the n-gon roof and the window: their rows in order (on a panel that
// records them), the conditions on live cells, the rotation button, what they leave on the
// build's own panel, and when the panels are made and released.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "core/cell/requests/MessageCell.h"
#include "core/cell/requests/ScriptCell.h"
#include "core/cell/stream/CellStream.h"
#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/AngleTool.h"
#include "core/edit/CircTool.h"
#include "core/foundation/MemBlock.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/library/host/WinDoorObj.h"
#include "core/objects/PipeObjOpt.h"
#include "core/objects/StepsOpt.h"
#include "core/objects/host/BoolObj.h"
#include "core/objects/host/NGonRoofObj.h"
#include "core/objects/host/SpiralStairObj.h"
#include "core/options/GlobalOpt.h"
#include "core/options/Opt.h"
#include "core/scene/Ucs.h"
#include "core/tools/RectTool.h"
#include "hosts/lightwave/LwObjectPanels.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "hosts/lightwave/tests/LwRecPanel.h"

using namespace lwrec;

namespace {

// Counts the rows a shared part adds by running it on a fresh recorder. The tests use these counts
// as offsets, so a row added to a shared part moves the expected positions along instead of
// breaking fixed numbers.
size_t RowsOf(void (*add)(ObjPanel&))
{
    RecPanel p;
    add(p);
    return p.rows.size();
}
// The wrappers below give calls with extra arguments the plain void(ObjPanel&) shape that RowsOf
// takes. The stair's snap part passes false as its first flag where this one passes true, so the
// two must not be swapped when building expected rows.
void SnapRows(ObjPanel& p) { Ucs::AddSnapPanel(p, true, true); }
void StairSnapRows(ObjPanel& p) { Ucs::AddSnapPanel(p, false, true); }
void StepsRows(ObjPanel& p) { StepsOpt::AddStepsPanel(p, false, true); }
void BoolRows(ObjPanel& p) { BoolObj::AddPanel(p); }
void RoofUvRows(ObjPanel& p) { NGonRoofObj().AddUvPanel(p); }
void WinUvRows(ObjPanel& p) { WinDoorObj().AddUvPanel(p); }
void AutoParentRows(ObjPanel& p)
{
    // Goes through g_opt, so it can run only once the options exist, inside a test body and not in
    // a static initialiser.
    dynamic_cast<AutoParentOpt*>(g_opt->TagValueAt(Opt::kWinDoorAutoParent)->Value())->AddPanel(p);
}

// Built with std::to_string because lwrec::Range formats the limits the same way. Both sides then
// round alike, to 1.570796 here, and the texts can be compared as strings.
const std::string kHalfPi = std::to_string(1.5707963267948966);
const std::string kIntMax = std::to_string(INT_MAX);
const std::string kDblMax = std::to_string(DBL_MAX);
const std::string kDblLow = std::to_string(-DBL_MAX);

using LwObjectPanelsTest = LwModuleTest;

}  // namespace

TEST_F(LwObjectPanelsTest, SpiralStairRowsAndHeight)
{
    RecPanel p;
    AddLwSpiralStairObjRows(p);
    RecPanel snap, steps;
    StairSnapRows(snap);
    StepsRows(steps);
    ASSERT_GT(snap.rows.size(), 0u);
    ASSERT_GT(steps.rows.size(), 0u);
    // The shared rows are taken from recordings and the stair's own rows are spelled out after
    // them. The comparison covers the whole panel, so an extra, missing or moved row fails it.
    std::vector<std::string> expected = snap.Texts(0, snap.rows.size());
    for (const std::string& t : steps.Texts(0, steps.rows.size())) expected.push_back(t);
    for (const std::string& t : std::vector<std::string>{
             "group Tool open",
             "dbl Angle unit 2 [" + kDblLow + ", " + kDblMax + "] @AngleTool->Angle",
             "dbl Radius unit 1 [0.000000, " + kDblMax + "] @AngleTool->Radius",
             "enum  {2D|3D} @CsTool->DepthType",
             "dbl Height unit 1 [" + kDblLow + ", " + kDblMax + "] @SpiralStairObj->Height",
         })
        expected.push_back(t);
    EXPECT_EQ(p.Texts(0, p.rows.size()), expected);

    SpiralStairObj stair;
    stair.IniObj();
    ASSERT_NE(stair.ToolP(), nullptr);
    // Conditions are evaluated against the roots of the panel, so the object and its tool must
    // both be added before Enabled is asked. The stair's paths start at either one.
    p.AddTagsRootPath(stair, false);
    p.AddTagsRootPath(*stair.ToolP(), false);
    const size_t height = p.Find("dbl Height");
    // The values follow the order of the items {2D|3D}: 0 is 2D and switches Height off, 1 is 3D
    // and switches it on. Radius must stay enabled in both.
    for (int type : {0, 1}) {
        *stair.ToolP()->TagValueAt(CsTool::kDepthType)->IntM() = type;
        EXPECT_EQ(p.Enabled(height), type == 1) << type;
        EXPECT_TRUE(p.Enabled(p.Find("dbl Radius")));
    }
}

TEST_F(LwObjectPanelsTest, NGonRoofRowsAndRadiusB)
{
    RecPanel p;
    AddLwNGonRoofObjRows(p);
    // The panel's order is snap, boolean, the roof's own rows, then UV. The own rows therefore
    // start at snap + boolean.
    const size_t snap = RowsOf(&SnapRows), boolean = RowsOf(&BoolRows), uv = RowsOf(&RoofUvRows);
    ASSERT_GT(snap, 0u);
    ASSERT_GT(uv, 0u);
    const std::vector<std::string> own = {
        "group Roof open",
        "enum  {Tip|Edge} @NGonRoofObj->TipEdge",
        "int Sides [3, " + kIntMax + "] @NGonRoofObj->Sides",
        "dbl Slope unit 2 [0.000000, " + kHalfPi + "] @NGonRoofObj->SideSlope",
        "group Tool open",
        "enum  {Radius|Diameter|3 points|Elliptic} @CircTool->Mode",
        "vec Center @CircTool->ToolRayCs",
        "dbl Radius A unit 1 [0.000000, " + kDblMax + "] @CircTool->Size->RadiusA",
        "dbl Radius B unit 1 [0.000000, " + kDblMax + "] @CircTool->Size->RadiusB",
    };
    // The size is asserted first because Texts cuts a range off at the last row. With the total
    // known, the slice below is complete and what remains after it has the length of the UV part.
    ASSERT_EQ(p.rows.size(), snap + boolean + own.size() + uv);
    EXPECT_EQ(p.Texts(snap + boolean, snap + boolean + own.size()), own);

    CircTool tool;
    p.AddTagsRootPath(tool, false);
    const size_t radiusB = p.Find("dbl Radius B");
    // Mode 3 is Elliptic, the fourth item and the one mode with a second radius. Radius A is
    // checked in every pass to show that the condition sits on Radius B alone.
    for (int mode : {0, 1, 2, 3}) {
        *tool.TagValueAt(CircTool::kMode)->IntM() = mode;
        EXPECT_EQ(p.Enabled(radiusB), mode == 3) << mode;
        EXPECT_TRUE(p.Enabled(p.Find("dbl Radius A")));
    }
}

TEST_F(LwObjectPanelsTest, WinDoorRowsConditionsAndRotation)
{
    RecPanel p;
    AddLwWinDoorObjRows(p);
    const size_t snap = RowsOf(&SnapRows), uv = RowsOf(&WinUvRows), autoParent = RowsOf(&AutoParentRows);
    ASSERT_GT(autoParent, 0u);
    const std::string data = "@WinDoorObj->Data->";
    const std::vector<std::string> wall = {
        "group Wall open",
        "enum Drill Mode {Off|Auto|User} " + data + "DrillMode",
        "dbl Drill Depth unit 1 [0.000000, " + kDblMax + "] " + data + "DrillDepth",
    };
    std::vector<std::string> own = {
        "separator", "begin", "bool Left Corner @RectTool->Corn->Left", "bool Right Corner @RectTool->Corn->Right",
        "end",
    };
    // Layer 0 cannot be switched off: its group is open, carries no path and has no check box,
    // which makes six rows. Layers 1 and 2 start closed and have seven rows. With the five corner
    // rows this gives 5 + 6 + 7 + 7 = 25.
    for (int l = 0; l < 3; ++l) {
        const std::string n = std::to_string(l);
        if (l == 0) own.push_back("group Layer 0 open");
        else {
            own.push_back("group Layer " + n + " closed " + data + "Enabled" + n);
            own.push_back("bool Enabled " + data + "Enabled" + n);
        }
        own.push_back("preview View" + n + " " + data + "View" + n);
        own.push_back("libview View" + n + " " + data + "View" + n);
        own.push_back("enum Library {Window|Door} " + data + "View" + n + "->OptI");
        own.push_back("dbl Offset unit 1 [" + kDblLow + ", " + kDblMax + "] " + data + "Offset" + n);
        own.push_back("button Rotate Shape 90 @WinDoorObj");
    }
    ASSERT_EQ(p.rows.size(), snap + wall.size() + autoParent + own.size() + uv);
    EXPECT_EQ(p.Texts(snap, snap + wall.size()), wall);
    // Skips the snap, wall and auto-parent parts. The auto-parent rows are checked by their count,
    // not by their texts.
    const size_t at = snap + wall.size() + autoParent;
    EXPECT_EQ(p.Texts(at, at + own.size()), own);

    WinDoorObj w;
    w.IniObj();
    ASSERT_NE(w.ToolP(), nullptr);
    p.AddTagsRootPath(w, false);
    p.AddTagsRootPath(*w.ToolP(), false);
    HCell& d = *w.DataP();

    const size_t depth = p.Find("dbl Drill Depth");
    // Drill Mode is {Off|Auto|User}, so the depth can be edited at 2 (User) and is off at 0 and 1.
    for (int mode : {0, 1, 2}) {
        *d.TagValueAt(WinDoorObjOpt::kDrillMode)->IntM() = mode;
        EXPECT_EQ(p.Enabled(depth), mode == 2) << mode;
    }

    // Layer 1: every row but its check box (and the group) follows "Enabled1".
    auto& enabled1 = dynamic_cast<BoolCell&>(*d.TagValueAt(WinDoorObjOpt::kEnabled1)->Value());
    // Find counts matches from 0 and every layer has one rotate button, so 1 picks the button of
    // Layer 1, which is also that layer's last row.
    const size_t first = p.Find("group Layer 1"), last = p.Find("button Rotate Shape 90", 1);
    for (bool on : {false, true}) {
        enabled1.ValueM() = on;
        // Starts at first + 2 to pass over the group and the check box. The five rows left are
        // preview, libview, Library, Offset and the button.
        for (size_t i = first + 2; i <= last; ++i) {
            // The Offset row is the exception: here it stays disabled even when the layer is on,
            // so false is expected in both passes.
            const bool offset = p.rows[i].text.rfind("dbl Offset", 0) == 0;
            EXPECT_EQ(p.Enabled(i), on && !offset) << p.rows[i].text << " " << on;
        }
        // The check box must not depend on the value it edits, or a layer switched off could not
        // be switched on again.
        EXPECT_TRUE(p.Enabled(first + 1)) << "the check box";
        EXPECT_TRUE(p.Enabled(p.Find("preview View0")));
    }

    // The corner switches: the corner cell's switch and the corner found, both.
    RectCorn& corn = *w.ToolP()->CornP();
    const size_t left = p.Find("bool Left Corner"), right = p.Find("bool Right Corner");
    for (int enabled : {0, 1})
        for (bool found : {false, true}) {
            *corn.TagValueAt(RectCorn::kEnabled)->IntM() = enabled;
            // The two flags are set opposite to each other, so a row that read the other corner's
            // flag would fail. With the switch at 1 and found true, Left is enabled and Right is
            // not.
            corn.m_foundLeft = found;
            corn.m_foundRight = !found;
            EXPECT_EQ(p.Enabled(left), enabled == 1 && found) << enabled << found;
            EXPECT_EQ(p.Enabled(right), enabled == 1 && !found) << enabled << found;
        }

    // Layer 2's button pressed four times turns its shape back.
    const RecPanel::Row& button = p.rows[p.Find("button Rotate Shape 90", 2)];
    // The recorder keeps the button's script cell, and the test hands that same request to the
    // window, as a press would.
    const auto* rot = dynamic_cast<const WinDoorObj_Rot90*>(button.script.get());
    ASSERT_NE(rot, nullptr);
    EXPECT_EQ(rot->Layer(), 2);
    Tag* rot2 = d.TagValueAt(WinDoorObjOpt::RotOf(2));
    const int before = rot2->Int();
    for (int k = 1; k <= 4; ++k) {
        w.Processing(*rot);
        // The turn count wraps at four: from 0 it runs 1, 2, 3, 0.
        EXPECT_EQ(rot2->Int(), (before + k) % 4) << k;
    }
    // The request comes back from a stream only with a layer the window has.
    for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{1, 0, 0}, std::vector<uint8_t>{3, 0, 0, 0}}) {
        WinDoorObj_Rot90 read(0);
        MemBlock block;
        MemBlockWriter out(block);
        ASSERT_TRUE(out.AddRaw(bytes.data(), bytes.size()));
        MemBlockReader in(block);
        EXPECT_FALSE(read.Import(in, kCellProductVersion, nullptr)) << bytes.size();
        EXPECT_EQ(read.Layer(), 0);
    }
}

TEST_F(LwObjectPanelsTest, OnTheBuildsPanelRowsLeaveOnlyTheirPaths)
{
    // The same row functions run on the recorder and on a plain LwNumPanel. Separators and group
    // brackets have no path and drop out of the expected list. Repeats count: the preview and
    // libview rows of a layer share one path, and both entries must be there.
    for (void (*add)(ObjPanel&) : {&AddLwSpiralStairObjRows, &AddLwNGonRoofObjRows, &AddLwWinDoorObjRows}) {
        RecPanel rec;
        add(rec);
        std::vector<std::string> expected;
        for (const RecPanel::Row& r : rec.rows)
            if (!r.path.empty()) expected.push_back(r.path);
        LwNumPanel plain;
        add(plain);
        EXPECT_EQ(plain.ChildCount(), 0);
        std::vector<std::string> paths;
        for (int i = 0; i < plain.TagPaths().Count(); ++i) paths.push_back(Names(*plain.TagPaths()[i]));
        EXPECT_EQ(paths, expected);
    }
}

TEST_F(LwObjectPanelsTest, MadeOnFirstCallReleasedAtShutdown)
{
    // LwObjectPanelMade reports a panel without making one, so these checks do not disturb the
    // first-call checks that follow.
    EXPECT_EQ(LwObjectPanelMade(SpiralStairObj::kShortKey), nullptr);
    EXPECT_EQ(LwObjectPanelMade(NGonRoofObj::kShortKey), nullptr);
    EXPECT_EQ(LwObjectPanelMade(WinDoorObj::kShortKey), nullptr);
    ObjPanel* stair = SpiralStairObj_GetNumPanel();
    EXPECT_NE(dynamic_cast<LightWavePanel_SpiralStairObj*>(stair), nullptr);
    EXPECT_EQ(SpiralStairObj_GetNumPanel(), stair);
    ObjPanel* roof = NGonRoofObj_GetNumPanel();
    ASSERT_NE(roof, nullptr);
    EXPECT_NE(dynamic_cast<LightWavePanel_NGonRoofObj*>(roof), nullptr);
    EXPECT_EQ(NGonRoofObj_GetNumPanel(), roof);
    // Making the stair and roof panels must not have made the window's.
    EXPECT_EQ(LwObjectPanelMade(WinDoorObj::kShortKey), nullptr);
    ObjPanel* win = WinDoorObj_GetNumPanel();
    EXPECT_NE(dynamic_cast<LightWavePanel_WinDoorObj*>(win), nullptr);
    EXPECT_GT(win->TagPaths().Count(), 0);
    // Other classes go on to the hook this one replaced.
    EXPECT_EQ(Choice::GetNumPanel(CircTool::kShortKey), nullptr);
    // The panels are released here, so stair, roof and win dangle from this point and must not be
    // used again.
    Shutdown(m_value);
    EXPECT_EQ(LwObjectPanelMade(SpiralStairObj::kShortKey), nullptr);
    EXPECT_EQ(LwObjectPanelMade(NGonRoofObj::kShortKey), nullptr);
    EXPECT_EQ(LwObjectPanelMade(WinDoorObj::kShortKey), nullptr);
    EXPECT_EQ(Choice::GetNumPanel(NGonRoofObj::kShortKey), nullptr);
    // Starts the module again and stores the new value in the fixture's m_value, replacing the one
    // already shut down. The last check shows that a panel can be made anew after a restart.
    m_value = Startup();
    EXPECT_NE(WinDoorObj_GetNumPanel(), nullptr);
}
