// The main tool in the stand-in host: a wall drawn in a top view under one undo step and undone,
// the steps of its mouse input, the selection check, keys, hover and cursor, the messages, the
// sub-dialog's choice and the auto-parent option of the focus.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/objects/host/WallObj.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/tools/ContNetPnt.h"
#include "core/tools/NetPnt.h"
#include "core/tools/NetTool.h"
#include "hosts/c4d/C4dChoiceTool.h"
#include "hosts/c4d/C4dElements.h"
#include "hosts/c4d/tests/C4dPluginFixture.h"
#include "hosts/c4d/tests/ObjectBridgeTest.h"
#include "hosts/c4d/tests/ToolInputScript.h"

namespace {

constexpr Int32 kWallCommandId = 1038897;
constexpr Int32 kFloorObjId = 1037410;

std::size_t FileSize(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return in ? std::size_t(in.tellg()) : 0;
}

class C4dMainTool : public C4dPluginFixture {
protected:
    void SetUp() override
    {
        C4dPluginFixture::SetUp();
        const C4dHost::Registration* r = m_host.Find(C4dHost::kTool, C4dChoiceTool::kId);
        ASSERT_NE(r, nullptr);
        tool = dynamic_cast<C4dChoiceTool*>(r->object);
        ASSERT_NE(tool, nullptr);
        // A top view of 1280 x 960 pixels: looking down the host's -Y, screen up along +Z, 1 cm per
        // pixel.
        bd.camera = Matrix{{0, 10, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
        bd.projection = CAMERA_TOP;
        bd.frameRight = 1279, bd.frameBottom = 959;
        C4dChoiceTool::s_hoverX = C4dChoiceTool::s_hoverY = -1;
    }

    void SetWallOptions(double width, double height)
    {
        auto* wall = dynamic_cast<WallObjOpt*>(g_opt.Obj()->TagValueAt(Opt::kWall)->Value());
        ASSERT_NE(wall, nullptr);
        static_cast<DblCell*>(wall->TagValueAt(WallObjOpt::kWidth)->Value())->ValueM() = width;
        static_cast<DblCell*>(wall->TagValueAt(WallObjOpt::kHeight)->Value())->ValueM() = height;
        // Walls of that height (3D), not flat bands.
        Tag* depth = g_opt.Obj()->OptionTag("Prim", "DepthType");
        ASSERT_NE(depth, nullptr);
        *depth->IntDirt() = 1;
    }
    std::string OptionsFolder() const { return m_home / "Library/Preferences/Ostrafen/Cinema 4D/ver5.5"; }

    Bool Mouse(Int32 channel, double x = 100, double y = 100, EditorWindow* win = nullptr)
    {
        ToolInputStep s;
        s.channel = channel, s.x = x, s.y = y;
        EditorWindow none;
        return tool->MouseInput(doc, data, &bd, win ? win : &none, s.Container());
    }
    Bool Key(Int32 channel)
    {
        ToolInputStep s;
        s.channel = channel;
        EditorWindow win;
        return tool->KeyboardInput(doc, data, &bd, &win, s.Container());
    }
    // A wall of the plug-in in the document, its core object set up.
    BaseObject* Wall(const char* name = "wall")
    {
        BaseObject* op = Add(kWallObjId, name);
        SetWall(op);
        return op;
    }
    GObj* CoreOf(BaseObject* op) { return C4dWrap::BridgeOf(op) ? C4dWrap::BridgeOf(op)->GObjP() : nullptr; }
    // The focus with op's object begun in mode 2, as a selection of op makes it.
    void Edit(BaseObject* op)
    {
        doc->SetActiveObject(op, SELECTION_NEW);
        ASSERT_TRUE(C4dChoiceTool::SyncDocumentAndScene(doc, *scene));
        ASSERT_EQ(scene->FocusChoice(), CoreOf(op));
    }

    C4dChoiceTool* tool = nullptr;
    BaseDraw bd;
    BaseContainer data;
};

}  // namespace

// The user's road: the wall command, then a press and drag in a top view that the wall's chain
// tool turns into (0, 0) -> (4, 0): one wall under one undo group, its closed cache, undone and
// redone.
TEST_F(C4dMainTool, AWallDrawnInATopViewIsOneUndoStep)
{
    SetWallOptions(0.3, 2.5);
    auto* command = dynamic_cast<CreateGObjCommand*>(m_host.Find(C4dHost::kCommand, kWallCommandId)->object);
    ASSERT_NE(command, nullptr);
    doc->modes.clear();
    ASSERT_TRUE(command->Execute(doc));
    EXPECT_EQ(doc->GetAction(), C4dChoiceTool::kId);
    ASSERT_GE(doc->modes.size(), 2u);
    EXPECT_EQ(std::vector<Int32>(doc->modes.end() - 2, doc->modes.end()), (std::vector<Int32>{1, 11}));
    EXPECT_EQ(command->GetState(doc), 0x7FFFFFFF);
    EXPECT_EQ(doc->GetFirstObject(), nullptr);

    // A hover, a click at (0, 0), hovers along the chain and a click at (4, 0) in the work plane.
    ToolInputScript script(bd);
    script.Cursor({0, 0, 0}).Click({0, 0, 0}).Cursor({2, 0, 0}).Cursor({4, 0, 0}).Click({4, 0, 0});
    EXPECT_EQ(PlayToolInput(*tool, doc, &bd, script.steps), std::vector<bool>(5, true));

    BaseObject* op = doc->GetFirstObject();
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->GetType(), kWallObjId);
    EXPECT_EQ(op->GetNext(), nullptr);
    auto* wall = dynamic_cast<WallObj*>(CoreOf(op));
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(scene->FocusChoice(), wall);
    const ContNetPnt* points = wall->ToolP()->PointsP();
    ASSERT_NE(points, nullptr);
    ASSERT_EQ(points->Count(), 2);
    const Vec3<double> chain[] = {{0, 0, 0}, {4, 0, 0}};
    for (int i = 0; i < 2; ++i) EXPECT_NEAR((points->At(i)->Pos() - chain[i]).Length(), 0.0, 1e-12) << i;

    EXPECT_EQ(doc->UndoGroupCount(), 1);
    ASSERT_FALSE(doc->undoLog.empty());
    EXPECT_EQ(doc->undoLog.front().type, UNDOTYPE_NEW);
    EXPECT_EQ(doc->undoLog.front().group, 0);
    const BUndo& undo = *scene->UndoC();
    EXPECT_FALSE(undo.m_open);
    int created = -1;
    for (int i = 0; i < undo.StepCount(); ++i)
        if (std::string(undo.StepName(i)) == "C4dTool") created = i;
    ASSERT_GE(created, 0);
    EXPECT_STREQ(undo.Step(created)->state.Text(), "E");
    EXPECT_EQ(FileSize(OptionsFolder() + "/options.cfg"), 488u);
    EXPECT_GT(FileSize(OptionsFolder() + "/options.cfgg"), 0u);

    auto* cache = dynamic_cast<PolygonObject*>(m_host.BuildCache(op));
    ASSERT_NE(cache, nullptr);
    double volume = 0;
    ASSERT_TRUE(ClosedWithVolume(*cache, volume));
    EXPECT_NEAR(std::fabs(volume), 3.0, 1e-9);

    ASSERT_TRUE(doc->DoUndo(false));
    EXPECT_EQ(doc->GetFirstObject(), nullptr);
    ASSERT_TRUE(doc->DoRedo());
    EXPECT_EQ(doc->GetFirstObject(), op);
}
