// Utilities driven as a user drives them: opened in the utility panel, their rows set through their
// parameters, clicks and drags in the top view on a scene of boxes; the host's nodes and meshes
// checked (closed, by volume, with the outside check).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/options/Opt.h"
#include "hosts/max/MaxClassDesc.h"
#include "hosts/max/MaxMouse.h"
#include "hosts/max/MaxStructControls.h"
#include "hosts/max/MaxToolbar.h"
#include "hosts/max/MaxUtilObj.h"
#include "hosts/max/tests/MaxObjCheck.h"
#include "hosts/max/tests/MaxObjectSupport.h"
#include "hosts/max/tests/MaxPanelTables.h"
#include "standins/max/host/MaxHost.h"

namespace {

using max_panel_dump::RowOf;
using max_panel_tables::TypeIntoRow;

class MaxUtilityDrive : public MaxObjectTest {
protected:
    void SetUp() override
    {
        MaxObjectTest::SetUp();
        maxsim::SetViewExp(hwnd, &view);
        view.scale = 0.02f;
        utilityPanel = std::make_unique<UtilityPanel>(GetCOREInterface());
    }
    void TearDown() override
    {
        if (utilityPanel->Open()) utilityPanel->CloseUtility();
        if (util) util->DeleteThis();
        MaxObjectTest::TearDown();
    }
    // A top view: world x and y at 50 pixels a meter around the window's centre (320, 240).
    static IPoint2 Pixel(double x, double y) { return IPoint2{int(320 + 50 * x), int(240 - 50 * y)}; }
    int Send(int msg, int flags, IPoint2 m) { return MaxMouseCallBack::Get()->proc(hwnd, msg, 0, flags, m); }
    // A click: the move there, the press and the release.
    void Click(double x, double y, int flags = 0)
    {
        Send(MOUSE_FREEMOVE, flags, Pixel(x, y));
        Send(MOUSE_POINT, MOUSE_LBUTTON | flags, Pixel(x, y));
        Send(MOUSE_POINT, flags, Pixel(x, y));
    }
    void Open(ClassDesc2* desc)
    {
        util = AsMaxUtilObj(desc->Create(FALSE));
        ASSERT_NE(util, nullptr);
        utilityPanel->Open(util);
        ASSERT_NE(util->PanelM(), nullptr);
    }
    // The row of the open utility's panel whose dump line holds row, set through its parameter as
    // the rollout's spinner sets it.
    void SetRow(const std::string& row, double value) { TypeIntoRow(*util->PanelM(), row, value); }
    INode* Box(const wchar_t* name, float size, Point3 at)
    {
        MaxObject* box = NewObject(BoxObj::kShortKey);
        INode* node = NodeOf(box, name);
        Matrix3 m;
        m.SetRow(3, at);
        node->SetNodeTM(0, m);
        SizeBox(box, size, size, size);
        box->BuildGObj();
        return node;
    }
    static std::vector<INode*> Nodes()
    {
        std::vector<INode*> out;
        INode* root = GetCOREInterface()->GetRootNode();
        for (int i = 0; i < root->NumberOfChildren(); ++i) out.push_back(root->GetChildNode(i));
        return out;
    }
    // The outside check of the node's mesh (in its object's coordinates).
    static std::string Check(INode* node, double volume)
    {
        auto* obj = dynamic_cast<MaxObject*>(node->GetObjectRef());
        if (!obj) return "no plug-in object";
        obj->BuildGObj();
        // One folder per process: the tests run side by side.
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("kaldo_max_utility_drive_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        const std::string file = (dir / "mesh.obj").string();
        std::ofstream(file) << MaxHost::MeshObj(obj->MeshM());
        const std::string answer = ClosedVolumeCheck(dir, file, volume);
        std::filesystem::remove_all(dir);
        return answer;
    }

    ViewExp view;
    HWND hwnd = reinterpret_cast<HWND>(0x52);
    MaxUtilObj* util = nullptr;
    std::unique_ptr<UtilityPanel> utilityPanel;
};

// "Clone Count" 2 and Shift: the box stays and two copies lie one and two drawn vectors away.
TEST_F(MaxUtilityDrive, TheMoveUtilityClonesTheBoxWithShift)
{
    INode* box = Box(L"box", 1, Point3(0, 0, 0));
    GetCOREInterface()->SelectNode(box);
    Open(MoveUtil_GetClassDesc());
    SetRow("\"Clone Count\"", 2);
    SetRow("\"Clone <ShiftKey>\"", 1);
    Click(0, 0);
    Click(2, 0, MOUSE_SHIFT);
    const std::vector<INode*> nodes = Nodes();
    ASSERT_EQ(nodes.size(), 3u);
    std::vector<float> xs;
    for (INode* n : nodes) {
        const Point3 at = n->GetNodeTM(0).row[3];
        xs.push_back(at.x);
        EXPECT_NEAR(at.y, 0, 1e-5);
        EXPECT_NEAR(at.z, 0, 1e-5);
        EXPECT_EQ(Check(n, 1), "closed volume-ok\n");
    }
    std::sort(xs.begin(), xs.end());
    EXPECT_NEAR(xs[0], 0, 1e-5);
    EXPECT_NEAR(xs[1], 2, 1e-5);
    EXPECT_NEAR(xs[2], 4, 1e-5);
}

// Three presses draw the angle: the centre, the start arm, the end arm; a box turned a quarter
// about the origin keeps its closed mesh of the same volume.
TEST_F(MaxUtilityDrive, TheRotateUtilityTurnsTheBoxAboutTheCentre)
{
    INode* box = Box(L"box", 1, Point3(2, 0, 0));
    GetCOREInterface()->SelectNode(box);
    Open(RotateUtil_GetClassDesc());
    Click(0, 0);
    Click(1, 0);
    Click(0, 1);
    const std::vector<INode*> nodes = Nodes();
    ASSERT_EQ(nodes.size(), 1u);
    const Point3 at = nodes[0]->GetNodeTM(0).row[3];
    EXPECT_NEAR(at.x, 0, 1e-4);
    EXPECT_NEAR(at.y, 2, 1e-4);
    EXPECT_NEAR(at.z, 0, 1e-4);
    EXPECT_EQ(Check(nodes[0], 1), "closed volume-ok\n");
}

// Two presses draw the mirror line (the pivot, then the direction): across the y axis the box
// goes to the other side, its mesh closed and of the same volume.
TEST_F(MaxUtilityDrive, TheMirrorUtilityReflectsTheBoxAcrossTheDrawnLine)
{
    INode* box = Box(L"box", 1, Point3(2, 0, 0));
    GetCOREInterface()->SelectNode(box);
    Open(MirrorUtil_GetClassDesc());
    const struct {
        int cloned;
        std::vector<float> xs;  // the nodes' x, sorted
    } cases[] = {{0, {-2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cloned);
        SetRow("\"Cloned\" Opt->MirrorClone", c.cloned);
        Click(0, 0);
        Click(0, 1);
        std::vector<float> xs;
        for (INode* n : Nodes()) {
            const Point3 at = n->GetNodeTM(0).row[3];
            xs.push_back(at.x);
            EXPECT_NEAR(at.y, 0, 1e-4);
            EXPECT_EQ(Check(n, 1), "closed volume-ok\n");
        }
        std::sort(xs.begin(), xs.end());
        ASSERT_EQ(xs.size(), c.xs.size());
        for (std::size_t k = 0; k < xs.size(); ++k) EXPECT_NEAR(xs[k], c.xs[k], 1e-4);
    }
}

// Three presses: the pivot, the vector, the scale handle dragged to twice its length. In Node mode
// the box's node origin doubles its distance from the pivot; its mesh stays closed.
TEST_F(MaxUtilityDrive, TheScaleUtilityScalesByTheDraggedHandle)
{
    INode* box = Box(L"box", 1, Point3(1, 0, 0));
    GetCOREInterface()->SelectNode(box);
    Open(ScaleUtil_GetClassDesc());
    Click(0, 0);
    Click(2, 0);
    Click(4, 0);
    EXPECT_NEAR(box->GetNodeTM(0).row[3].x, 2, 1e-4);
    EXPECT_EQ(Check(box, 1), "closed volume-ok\n");
}

// The options utility's rows write the options tree; its "Open toolbar" opens the toolbar.
TEST_F(MaxUtilityDrive, TheOptionsUtilityEditsTheOptionsAndOpensTheToolbar)
{
    InstallCustToolbar();
    Open(KaldoOptUtil_GetClassDesc());
    const struct {
        const char* row;
        const char* group;
        const char* name;
        int value, stored;
    } rows[] = {{"\"Snap Size [px]\"", "SnapData", "SnapPix", 7, 7},
                {"\"Handle Grip Size [px]\"", "SnapData", "GripPix", 0, 1},
                {"\"Button Gap [px]\"", "Global", "ButtonGapPix", 3, 3},
                {"\"OGL Buttons\"", "Global", "ButtonsEnabled", 0, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        SetRow(r.row, r.value);
        Tag* tag = g_opt->OptionTag(r.group, r.name);
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(tag->Int(), r.stored);
    }
    KALDOToolbar& toolbar = *KALDOToolbar::Get();
    ASSERT_EQ(toolbar.m_tool_bar, nullptr);
    auto* button = dynamic_cast<MaxBtnControl*>(RowOf(*util->PanelM(), "\"Open toolbar\""));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->ImportFromDialog(0, button->ItemId(), nullptr));
    ASSERT_NE(toolbar.m_tool_bar, nullptr);
    EXPECT_TRUE(toolbar.m_tool_bar->isVisible());
}

// "Test now!" runs the cell version test: it tells its outcome in a message box.
TEST_F(MaxUtilityDrive, TestNowRunsTheCellVersionTest)
{
    Open(HCellVerTestUtil_GetClassDesc());
    auto* button = dynamic_cast<MaxBtnControl*>(RowOf(*util->PanelM(), "\"Test now!\""));
    ASSERT_NE(button, nullptr);
    int before = 0;
    win32_standin::MessageBoxes(before);
    EXPECT_TRUE(button->ImportFromDialog(0, button->ItemId(), nullptr));
    int count = 0;
    const win32_standin::MessageBoxCall* calls = win32_standin::MessageBoxes(count);
    ASSERT_EQ(count, before + 1);
    EXPECT_EQ(calls[count - 1].text, "All cell successfully loaded!\n");
}

}  // namespace
