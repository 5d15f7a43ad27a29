// Utilities driven as a user drives them: opened in the utility panel, their rows set through their
// parameters, clicks and drags in the top view on a scene of boxes; the host's nodes and meshes
// checked (closed, by volume, with the outside check).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "core/edit/RectUVUtil.h"
#include "core/library/AddLibTool.h"
#include "core/library/AddToLibUtil.h"
#include "core/library/Lib.h"
#include "core/library/Shape3D.h"
#include "core/options/Opt.h"
#include "core/tools/RectTool.h"
#include "hosts/max/MaxClassDesc.h"
#include "hosts/max/MaxElements.h"
#include "hosts/max/MaxMouse.h"
#include "hosts/max/MaxStructControls.h"
#include "hosts/max/MaxToolbar.h"
#include "hosts/max/MaxUtilObj.h"
#include "hosts/max/tests/MaxObjCheck.h"
#include "hosts/max/tests/MaxObjectSupport.h"
#include "hosts/max/tests/MaxPanelTables.h"
#include "standins/max/host/MaxHost.h"
#include "standins/win32/Win32DialogsStandIn.h"
#include "testing/max/MaxTestMain.h"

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
    // The node's mesh (in its object's coordinates): a plug-in object's built mesh, else the
    // editable mesh's.
    static const Mesh* MeshOfNode(INode* node)
    {
        if (auto* obj = dynamic_cast<MaxObject*>(node->GetObjectRef())) {
            obj->BuildGObj();
            return &obj->MeshM();
        }
        auto* tri = dynamic_cast<TriObject*>(node->GetObjectRef());
        return tri ? &tri->GetMesh() : nullptr;
    }
    // The outside check of the node's mesh.
    static std::string Check(INode* node, double volume)
    {
        const Mesh* mesh = MeshOfNode(node);
        if (!mesh) return "no mesh";
        // One folder per process: the tests run side by side.
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("kaldo_max_utility_drive_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        const std::string file = (dir / "mesh.obj").string();
        std::ofstream(file) << MaxHost::MeshObj(*mesh);
        const std::string answer = ClosedVolumeCheck(dir, file, volume);
        std::filesystem::remove_all(dir);
        return answer;
    }
    // A 2 x 2 x 2 editable mesh about the origin, its faces quads of two triangles (the diagonals
    // hidden in both).
    static INode* EditableCube(const wchar_t* name)
    {
        Mesh m = Cube();
        for (int i = 0; i < 8; ++i) {
            const Point3 p = m.getVert(i);
            m.setVert(i, 2 * p.x - 1, 2 * p.y - 1, 2 * p.z - 1);
        }
        for (int f = 0; f < 12; f += 2) {
            m.face(f).setEdgeVisFlags(1, 1, 0);
            m.face(f + 1).setEdgeVisFlags(0, 1, 1);
        }
        return MeshNode(name, m);
    }
    // The volumes the faces on either side of the plane y = h enclose with that plane (the
    // tetrahedra taken from a point of it): {below, above}. A face touching both sides counts in
    // neither.
    static std::pair<double, double> SideVolumes(const Mesh& m, float h)
    {
        double below = 0, above = 0;
        for (int f = 0; f < m.getNumFaces(); ++f) {
            Point3 p[3];
            bool low = true, high = true;
            for (int k = 0; k < 3; ++k) {
                p[k] = m.getVert(int(m.face(f).v[k]));
                p[k].y -= h;
                low = low && p[k].y <= 1e-6f;
                high = high && p[k].y >= -1e-6f;
            }
            const double v = (double(p[0].x) * (double(p[1].y) * p[2].z - double(p[1].z) * p[2].y) -
                              double(p[0].y) * (double(p[1].x) * p[2].z - double(p[1].z) * p[2].x) +
                              double(p[0].z) * (double(p[1].x) * p[2].y - double(p[1].y) * p[2].x)) /
                             6;
            if (low && !high) below += v;
            if (high && !low) above += v;
        }
        return {std::fabs(below), std::fabs(above)};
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

// In Mesh mode a 3D scale by 2 (the handle dragged to twice the vector) makes the editable mesh
// eight times its volume: every press reads the node's mesh once, over the last read.
TEST_F(MaxUtilityDrive, TheScaleUtilityInMeshModeScalesTheVolumeByEight)
{
    INode* cube = EditableCube(L"cube");
    GetCOREInterface()->SelectNode(cube);
    Open(ScaleUtil_GetClassDesc());
    SetRow("\"Edit Mode\"", 1);
    SetRow("\"Scale Mode\"", 2);
    Click(0, 0);
    Click(2, 0);
    Click(4, 0);
    const Mesh& mesh = *MeshOfNode(cube);
    EXPECT_EQ(mesh.getNumFaces(), 12);
    EXPECT_EQ(mesh.getNumVerts(), 8);
    EXPECT_EQ(Check(cube, 64), "closed volume-ok\n");
    // The corners about the pivot at the origin: every coordinate -2 or 2.
    for (int i = 0; i < mesh.getNumVerts(); ++i) {
        const Point3& p = mesh.getVert(i);
        for (float c : {p.x, p.y, p.z}) EXPECT_NEAR(std::fabs(c), 2, 1e-5) << i;
    }
}

// The host's own cube, each triangle hiding a side its neighbour shows: a Mesh-mode scale by 1 (the
// handle dragged back onto the vector's end) keeps every vertex and face, closed, of volume 1.
TEST_F(MaxUtilityDrive, TheScaleUtilityByOneKeepsACubeWithDisagreeingEdgeFlags)
{
    INode* cube = MeshNode(L"cube", Cube());
    GetCOREInterface()->SelectNode(cube);
    Open(ScaleUtil_GetClassDesc());
    SetRow("\"Edit Mode\"", 1);
    SetRow("\"Scale Mode\"", 2);
    Click(0, 0);
    Click(2, 0);
    Click(2, 0);
    const Mesh& mesh = *MeshOfNode(cube);
    EXPECT_EQ(mesh.getNumVerts(), 8);
    EXPECT_EQ(mesh.getNumFaces(), 12);
    EXPECT_EQ(Check(cube, 1), "closed volume-ok\n");
    const Mesh before = Cube();
    for (int i = 0; i < before.getNumVerts(); ++i) {
        bool found = false;
        for (int j = 0; j < mesh.getNumVerts() && !found; ++j) {
            const Point3 d = mesh.getVert(j) - before.getVert(i);
            found = std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z) < 1e-5f;
        }
        EXPECT_TRUE(found) << i;
    }
}

// The knife drawn across the 2 x 2 x 2 editable mesh at y = 0.5 (the pivot, then the direction)
// splits the four faces it crosses: 10 quads, closed, of volume 8; the faces on either side enclose
// 6 and 2 with the cut plane.
TEST_F(MaxUtilityDrive, TheKnifeCutsTheEditableMeshInTwoPieces)
{
    INode* cube = EditableCube(L"cube");
    GetCOREInterface()->SelectNode(cube);
    Open(KnifeUtil_GetClassDesc());
    Click(-2, 0.5);
    Click(2, 0.5);
    const Mesh& mesh = *MeshOfNode(cube);
    EXPECT_EQ(mesh.getNumFaces(), 20);
    EXPECT_EQ(mesh.getNumVerts(), 12);
    EXPECT_EQ(Check(cube, 8), "closed volume-ok\n");
    const std::pair<double, double> sides = SideVolumes(mesh, 0.5f);
    EXPECT_NEAR(sides.first, 6, 1e-5);
    EXPECT_NEAR(sides.second, 2, 1e-5);
}

// The add-to-library utility on a selected box: the tool takes its frame from a click and the box's
// mesh is collected in the host's element set (made by the library's factory).
TEST_F(MaxUtilityDrive, TheAddToLibraryUtilityCollectsTheSelectedBox)
{
    INode* box = Box(L"box", 1, Point3(0, 0, 0));
    GetCOREInterface()->SelectNode(box);
    Open(AddToLibUtil_GetClassDesc());
    auto* lib = dynamic_cast<AddToLibUtil*>(util->UtilP());
    ASSERT_NE(lib, nullptr);
    ASSERT_NE(dynamic_cast<MaxElements*>(lib->ElementsP()), nullptr);
    Click(0, 0);
    EXPECT_TRUE(lib->ToolP()->IsPhased());
    const GObj* geometry = lib->GeometryP();
    ASSERT_NE(geometry, nullptr);
    EXPECT_EQ(geometry->m_polys.pnts.Count(), 8);
    EXPECT_EQ(geometry->m_polys.pols.Count(), 6);
}

// In "Polygon" mapping a perspective click on the cube's top face lays the work UCS on that face
// (an orthographic view lays it on the view plane, standing on nothing), and the pick holds over
// the next press, which reads the mesh afresh. The rectangle drawn from the face's centre is one
// UV tile (0.9 m a side: the second point snaps to the construction plane z = 0) written to
// channel 1 of the face's two triangles alone: UVs (0, 0) at the centre, one tile per 0.9 m.
TEST_F(MaxUtilityDrive, TheRectangleUVUtilMapsTheClickedFace)
{
    INode* cube = EditableCube(L"cube");
    GetCOREInterface()->SelectNode(cube);
    // Looking straight down from 10 m above the origin: 50 pixels a meter on the ground.
    view.perspective = true;
    view.viewType = VIEW_PERSP_USER;
    view.scale = 0.002f;
    view.affine.SetRow(3, Point3(0, 0, -10));
    Open(RectUVUtil_GetClassDesc());
    SetRow("Opt->SnapData->Mode ", 1);
    SetRow("\"Mapping Type\"", 0);
    SetRow("\"Rect Mode\"", 1);
    auto* rect = dynamic_cast<RectUVUtil*>(util->UtilP());
    ASSERT_NE(rect, nullptr);
    Click(0, 0);
    ASSERT_TRUE(rect->IsUcsPol());
    Click(0.9, 0.9);
    ASSERT_TRUE(rect->IsUcsPol());
    EXPECT_NEAR(rect->ToolP()->SizeXValue(), 0.9, 1e-5);
    EXPECT_NEAR(rect->ToolP()->SizeYValue(), 0.9, 1e-5);
    const Mesh& mesh = *MeshOfNode(cube);
    ASSERT_EQ(mesh.getNumFaces(), 12);
    ASSERT_EQ(mesh.getNumVerts(), 8);
    ASSERT_NE(mesh.mapVerts(1), nullptr);
    ASSERT_NE(mesh.mapFaces(1), nullptr);
    int top = 0;
    std::vector<std::pair<float, float>> corners;
    for (int f = 0; f < mesh.getNumFaces(); ++f) {
        bool onTop = true;
        for (int k = 0; k < 3; ++k) onTop = onTop && mesh.getVert(int(mesh.face(f).v[k])).z > 0.5f;
        top += onTop;
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(testing::Message() << "face " << f << " corner " << k);
            const Point3 p = mesh.getVert(int(mesh.face(f).v[k]));
            const Point3 uv = mesh.mapVerts(1)[mesh.mapFaces(1)[f].t[k]];
            if (!onTop) {
                EXPECT_EQ(uv.x, 0);
                EXPECT_EQ(uv.y, 0);
                continue;
            }
            EXPECT_NEAR(std::fabs(uv.x), std::fabs(p.x) / 0.9, 1e-5);
            EXPECT_NEAR(std::fabs(uv.y), std::fabs(p.y) / 0.9, 1e-5);
            corners.emplace_back(uv.x, uv.y);
        }
    }
    EXPECT_EQ(top, 2);
    // The four corners of the face take four distinct UVs, the diagonal's two shared.
    std::sort(corners.begin(), corners.end());
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    EXPECT_EQ(corners.size(), 4u);
}

// A window shape saved into a sandbox library as a user saves one: the library path set (the
// plug-in reads it when it starts), the selected box framed with a click, its base marked with one
// click and its hole with two, "Save Shape" named in the name dialog. The file written into the
// library's only window folder loads back with the box's mesh, sized by the hole, whose closed
// outline it keeps.
TEST_F(MaxUtilityDrive, TheAddToLibraryUtilitySavesAWindowShape)
{
    const std::filesystem::path root = std::filesystem::path(MaxTestSandbox()) / "C" / "KaldoLib";
    std::filesystem::create_directories(root / "ShapeLibWindow" / "w");
    g_opt->SetPresetPath("C:\\KaldoLib");
    ASSERT_NE(g_lib.Obj(), nullptr);
    g_lib->Refresh();
    INode* box = Box(L"box", 1, Point3(0, 0, 0));
    GetCOREInterface()->SelectNode(box);
    Open(AddToLibUtil_GetClassDesc());
    auto* lib = dynamic_cast<AddToLibUtil*>(util->UtilP());
    ASSERT_NE(lib, nullptr);
    AddLibTool& tool = *lib->ToolP();
    Click(0, 0);
    ASSERT_TRUE(tool.IsPhased());
    // The base: the toggle of its viewport button, then one point.
    tool.SetTagInt(AddLibTool::kBaseBool, 1);
    Click(0, 0);
    EXPECT_TRUE(tool.m_settings.baseGiven);
    EXPECT_EQ(tool.TagInt(AddLibTool::kBaseBool), 0);
    // The hole: a rectangle of two points.
    tool.SetTagInt(AddLibTool::kHoleBool, 1);
    tool.SetTagInt(AddLibTool::kHoleRectLine, 0);
    Click(-0.25, -0.25);
    Click(0.25, 0.25);
    EXPECT_GE(tool.m_settings.openingOutline.m_count, 4);

    auto* button = dynamic_cast<MaxBtnControl*>(RowOf(*util->PanelM(), "\"Save Shape\""));
    ASSERT_NE(button, nullptr);
    maxsim::SetMainWindow(reinterpret_cast<HWND>(std::uintptr_t(0x4242)));
    win32_standin::ScriptDialog(IDOK);
    maxsim::SetCustEditText(L"win1");
    EXPECT_TRUE(button->ImportFromDialog(0, button->ItemId(), nullptr));
    ASSERT_TRUE(std::filesystem::is_regular_file(root / "ShapeLibWindow" / "w" / "win1.s3d"));

    Shape3D back(*lib->ElementsP(), LIB_WINDOW);
    ASSERT_TRUE(back.LoadFile("C:\\KaldoLib", "w", "win1.s3d"));
    // The hole is the window's opening: the shape's size, and its outline the unit square.
    EXPECT_NEAR(back.m_size.x, 0.5, 1e-6);
    EXPECT_NEAR(back.m_size.y, 0.5, 1e-6);
    EXPECT_NEAR(back.m_size.z, 1, 1e-6);
    const Vec3<double> square[] = {{0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    ASSERT_EQ(back.m_outline.m_count, 5);
    for (int i = 0; i < 5; ++i)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(back.m_outline[i][k], square[i][k], 1e-6) << i;
    EXPECT_EQ(back.m_mesh.pnts.Count(), 8);
    EXPECT_EQ(back.m_mesh.pols.Count(), 6);
    std::filesystem::remove_all(root);
}

// The edge-to-stair utility raises no stair itself (only LightWave's classic tool turns picked
// edges into one): clicks on the selected editable mesh's edges in the top view leave the scene's
// one node and its closed mesh as they were.
TEST_F(MaxUtilityDrive, TheEdgeToStairUtilityLeavesTheMeshAsItWas)
{
    INode* cube = EditableCube(L"cube");
    GetCOREInterface()->SelectNode(cube);
    Open(EdgToStairUtil_GetClassDesc());
    Click(1, 0);
    Click(-1, 0);
    ASSERT_EQ(Nodes().size(), 1u);
    const Mesh& mesh = *MeshOfNode(cube);
    EXPECT_EQ(mesh.getNumVerts(), 8);
    EXPECT_EQ(mesh.getNumFaces(), 12);
    EXPECT_EQ(Check(cube, 8), "closed volume-ok\n");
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
