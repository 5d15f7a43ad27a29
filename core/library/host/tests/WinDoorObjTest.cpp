// The window on the object bench: its tags, defaults and options, the rotation request, the build's
// answers, its node's name, the instance mode; and, in Cinema 4D, a window drilling the wall it is
// linked under, end to end.
#include <gtest/gtest.h>

#include <string>

#include "core/cell/requests/MessageCell.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/ValueCells.h"
#include "core/library/LibView.h"
#include "core/library/ObjectViews.h"
#include "core/library/host/WinDoorObj.h"
#include "core/library/host/tests/WindowOnWall.h"
#include "core/objects/LibOpt.h"
#include "core/objects/PipeObjOpt.h"
#include "core/objects/host/WallObj.h"
#include "core/options/Opt.h"
#include "core/scene/Ucs.h"
#include "core/tools/RectTool.h"
#include "testing/cells/RegisteredClassTable.h"
#include "testing/library/WindowLibrary.h"
#include "testing/objects/ObjectBench.h"
#include "testing/tools/ToolDrive.h"

namespace {

using V3 = Vec3<double>;

int Item(WinDoorObj& w, int position) { return w.DataInt(position); }
bool On(WinDoorObj& w, int position) { return w.DataBool(position); }
void Switch(WinDoorObj& w, int position, bool on)
{
    dynamic_cast<BoolCell*>(w.DataP()->TagValueAt(position)->Value())->ValueM() = on;
    w.DataP()->TagValueAt(position)->Dirty();
}

}  // namespace

TEST(WinDoorObj, KeysTagsAndANewWindowsSettings)
{
    ObjectBench bench;
    // The user's last settings: the options' "WinDoor" drill depth reaches a new window.
    ASSERT_TRUE(ObjectBench::SetDouble(*g_opt.Obj(), "WinDoor/DrillDepth", 0.25));
    WinDoorObj* w = dynamic_cast<WinDoorObj*>(bench.Make(WinDoorObj::kShortKey, "window"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(CheckRegisteredClassesAgainstTable(), LinkedClassCount());
    const struct {
        const char* name;
        int index;
    } names[] = {{"SetSuggest", 0}, {"UV", 1}, {"RecT", 2}, {"Data", 3}, {"ShapeInstances", 4}, {"Pan", 5}};
    for (const auto& n : names) EXPECT_EQ(WinDoorObj::StatTagFind(n.name), n.index) << n.name;
    EXPECT_EQ(w->TagCount(), 6);
    EXPECT_EQ(w->DataP()->TagCount(), 16);
    EXPECT_STREQ(w->StartNote(), "Create WinDoor");
    EXPECT_TRUE(w->IsBuild());
    EXPECT_TRUE(w->IsModify());
    EXPECT_TRUE(w->IsLinkMe());
    EXPECT_EQ(w->CalcSuggestSelMethod(), ObjectBench::TagAt(*g_opt.Obj(), "WinDoorAutoParent/Mode")->Int());
    SSlave<Wrap> none;
    EXPECT_TRUE(w->IsSuggestValid(none));

    // Layer 0 on, layers 1 and 2 off, drilling "Auto", the rectangle in corner mode, the corners
    // looked for.
    EXPECT_TRUE(On(*w, WinDoorObjOpt::kEnabled0));
    EXPECT_FALSE(On(*w, WinDoorObjOpt::kEnabled1));
    EXPECT_FALSE(On(*w, WinDoorObjOpt::kEnabled2));
    EXPECT_EQ(Item(*w, WinDoorObjOpt::kDrillMode), 1);
    EXPECT_EQ(Item(*w, WinDoorObjOpt::kMode), RectTool::kModeCorner);
    EXPECT_EQ(w->ToolP()->ModeValue(), RectTool::kModeCorner);
    EXPECT_EQ(w->ToolP()->CornP()->EnabledValue(), 1);
    EXPECT_DOUBLE_EQ(w->DataDouble(WinDoorObjOpt::kDrillDepth), 0.25);
    EXPECT_EQ(w->m_drill.Obj(), nullptr);
    EXPECT_EQ(static_cast<Cell*>(w->ViewP(0)->OptP()), w->ViewP(0)->TagValueAt(WinDoorView::kWinOpt)->Value());
}

// The panel's buttons send the rotation with their layer: 0, 1, 2, 3, 0; other layers nothing. An
// instance mode sent in goes to "ShapeInstances".
TEST(WinDoorObj, RotateShape90CyclesTheLayersTurns)
{
    ObjectBench bench;
    WinDoorObj* w = dynamic_cast<WinDoorObj*>(bench.Make(WinDoorObj::kShortKey, "window"));
    ASSERT_NE(w, nullptr);
    for (int layer = 0; layer < 3; ++layer) {
        SCOPED_TRACE(layer);
        const int rot = WinDoorObjOpt::RotOf(layer);
        for (int want : {1, 2, 3, 0, 1}) {
            w->Processing(WinDoorObj_Rot90(layer));
            EXPECT_EQ(Item(*w, rot), want);
        }
        EXPECT_TRUE(w->DataP()->TagValueAt(rot)->IsDirty());
    }
    // A stored turn out of range steps from its reduced value.
    *w->DataP()->TagValueAt(WinDoorObjOpt::kRot0)->IntM() = -2;
    w->Rotate90(0);
    EXPECT_EQ(Item(*w, WinDoorObjOpt::kRot0), 3);
    for (int layer : {-1, 3}) w->Rotate90(layer);
    EXPECT_EQ(Item(*w, WinDoorObjOpt::kRot1), 1);
    EXPECT_EQ(Item(*w, WinDoorObjOpt::kRot2), 1);

    ec_PolInst instances;
    instances.IntM() = 1;
    w->Processing(instances);
    EXPECT_EQ(w->TagValueAt(WinDoorObj::kShapeInstances)->Int(), 1);
}

// What a build answers and leaves: nothing for an unfinished or too small rectangle (the earlier
// drill kept), false and nothing placed without a shape, the node named after layer 0's file.
TEST(WinDoorObj, TheBuildsAnswersAndTheNodesName)
{
    WindowOnWall scene;
    ASSERT_TRUE(scene.library.AddWindow("Win 1.s3d", WindowLibrary::kFrontWall, V3(1, 1.2, 0.1)));
    ASSERT_TRUE(scene.MakeWall());
    WinDoorObj* w = scene.MakeWindow("Win 1.s3d", 1.0, 1.2);
    ASSERT_NE(w, nullptr);
    RecWrap& node = *dynamic_cast<RecWrap*>(w->m_wrap.Obj());
    ASSERT_TRUE(w->AllocWindoor(node));
    EXPECT_EQ(node.m_name, "Win 1");
    ASSERT_NE(w->m_drill.Obj(), nullptr);
    const Polys* drill = w->m_drill.Obj();
    EXPECT_FALSE(w->IsEmpty());

    // Too small, then unfinished: nothing built, the drill stays.
    w->ToolP()->SetSizeXDirt(0);
    w->m_polys.Reset();
    EXPECT_FALSE(w->AllocWindoor(node));
    EXPECT_EQ(w->m_drill.Obj(), drill);
    w->ToolP()->SetSizeXDirt(1.0);
    SetTagInt(*w->ToolP(), CsTool::kPhase, 0);
    EXPECT_FALSE(w->AllocWindoor(node));
    EXPECT_EQ(w->m_drill.Obj(), drill);
    SetTagInt(*w->ToolP(), CsTool::kPhase, 1);

    // Layer 0 off: no shape, nothing placed or drilled, and the node keeps its name.
    node.m_name = "kept";
    Switch(*w, WinDoorObjOpt::kEnabled0, false);
    EXPECT_FALSE(w->AllocWindoor(node));
    EXPECT_EQ(node.m_name, "kept");
    EXPECT_EQ(w->m_drill.Obj(), nullptr);
    EXPECT_TRUE(w->IsEmpty());

    // The same shape on layer 1 places it; the name still follows layer 0 only.
    Switch(*w, WinDoorObjOpt::kEnabled1, true);
    scene.library.Choose(*w->ViewP(1), "Win 1.s3d");
    EXPECT_TRUE(w->AllocWindoor(node));
    EXPECT_EQ(node.m_name, "kept");
    EXPECT_FALSE(w->IsEmpty());
}

// "ShapeInstances" 1: the layers are placed as shape instances, not polygons.
TEST(WinDoorObj, ShapeInstancesPlacesInstances)
{
    WindowOnWall scene;
    ASSERT_TRUE(scene.library.AddWindow("Win.s3d", WindowLibrary::kFrontWall, V3(1, 1.2, 0.1)));
    ASSERT_TRUE(scene.MakeWall());
    WinDoorObj* w = scene.MakeWindow("Win.s3d", 1.0, 1.2);
    ASSERT_NE(w, nullptr);
    Wrap& node = *w->m_wrap.Obj();
    for (int mode : {0, 1, 3, -1}) {
        SCOPED_TRACE(mode);
        *w->TagValueAt(WinDoorObj::kShapeInstances)->IntM() = mode;
        ASSERT_TRUE(w->AllocWindoor(node));
        const bool instances = ((mode % 2) + 2) % 2 == 1;
        EXPECT_EQ(w->m_polys.insts.Count(), instances ? 1 : 0);
        EXPECT_EQ(w->m_polys.pols.Count(), instances ? 0 : 6);
    }
}

// Cinema 4D: a 4 m wall, "Left", 0.3 wide and 2.5 high, drilled by a 1 x 1.2 m window made on its
// y = 0 face. The wall closes around its opening; the window's own mesh is the fitted shape.
TEST(WinDoorObj, InCinema4DAWindowDrillsItsWall)
{
    WindowOnWall scene;
    ASSERT_TRUE(scene.library.AddWindow("Window A.s3d", WindowLibrary::kFrontWall, V3(1, 1.2, 0.1)));
    ASSERT_TRUE(scene.MakeWall());
    WinDoorObj* w = scene.MakeWindow("Window A.s3d", 1.0, 1.2);
    ASSERT_NE(w, nullptr);
    w->Refresh();
    ASSERT_NE(w->m_drill.Obj(), nullptr);
    EXPECT_EQ(dynamic_cast<RecWrap*>(w->m_wrap.Obj())->m_name, "Window A");

    const MeshReport own = CheckMesh(ObjectBench::Mesh(*w));
    EXPECT_TRUE(own.Solid()) << own.Text();
    EXPECT_EQ(own.faces, 6);
    EXPECT_NEAR(own.volume, 1.0 * 1.2 * 0.1, 1e-9);
    const MeshReport drill = CheckMesh(FacesOf(*w->m_drill));
    EXPECT_TRUE(drill.Solid()) << drill.Text();
    EXPECT_NEAR(drill.volume, 1.0 * 1.2 * 0.3, 1e-9);

    ASSERT_TRUE(scene.BuildWall());
    const MeshReport r = CheckMesh(ObjectBench::Output(*scene.wall));
    EXPECT_TRUE(r.Solid()) << r.Text();
    EXPECT_EQ(r.genus, 1);
    EXPECT_NEAR(r.volume, 3.0 - 0.36, 1e-9);
}

// "Off": the wall keeps its faces, the window still shows its shape.
TEST(WinDoorObj, DrillModeOffLeavesTheWall)
{
    WindowOnWall scene;
    ASSERT_TRUE(scene.library.AddWindow("Win.s3d", WindowLibrary::kFrontWall, V3(1, 1.2, 0.1)));
    ASSERT_TRUE(scene.MakeWall());
    WinDoorObj* w = scene.MakeWindow("Win.s3d", 1.0, 1.2);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(ObjectBench::SetInt(*w, "Data/DrillMode", 0));
    w->Refresh();
    EXPECT_FALSE(w->IsEmpty());
    ASSERT_TRUE(scene.BuildWall());
    const MeshReport r = CheckMesh(ObjectBench::Output(*scene.wall));
    EXPECT_TRUE(r.Solid()) << r.Text();
    EXPECT_EQ(r.genus, 0);
    EXPECT_NEAR(r.volume, 3.0, 1e-9);
}
