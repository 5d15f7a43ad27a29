// Objects created as 3ds Max creates them: the descriptor's object in a node, its rows set, the
// creation call-back fed the clicks of its tool in a top view; the host mesh written as OBJ and
// checked by assimp and the tests' Python check (closed, volume).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/cell/requests/MessageCell.h"
#include "core/library/Lib.h"
#include "core/library/LibView.h"
#include "core/library/ObjectViews.h"
#include "core/library/OldLibFile.h"
#include "core/library/Shape3D.h"
#include "core/library/host/ElementObj.h"
#include "core/library/host/FenceObj.h"
#include "core/library/host/ShinglesObj.h"
#include "core/library/host/WinDoorObj.h"
#include "core/objects/LibOpt.h"
#include "core/objects/PipeObjOpt.h"
#include "core/objects/host/ArcStairObj.h"
#include "core/objects/host/ArcsecObj.h"
#include "core/objects/host/AutoRoofObj.h"
#include "core/objects/host/CylObj.h"
#include "core/objects/host/ExtendRoofObj.h"
#include "core/objects/host/FloorObj.h"
#include "core/objects/host/LineRoofObj.h"
#include "core/objects/host/LineStairObj.h"
#include "core/objects/host/NGonRoofObj.h"
#include "core/objects/host/PipeObj.h"
#include "core/objects/host/RectRoofObj.h"
#include "core/objects/host/RectStairObj.h"
#include "core/objects/host/SphObj.h"
#include "core/objects/host/SpiralStairObj.h"
#include "core/objects/host/WallObj.h"
#include "core/options/Opt.h"
#include "core/tools/NetTool.h"
#include "hosts/max/MaxControlWindows.h"
#include "hosts/max/MaxLibViewControl.h"
#include "hosts/max/MaxMouse.h"
#include "hosts/max/MaxNumPanel.h"
#include "hosts/max/tests/MaxObjCheck.h"
#include "hosts/max/tests/MaxObjectSupport.h"
#include "standins/max/MaxHold.h"
#include "standins/max/host/MaxHost.h"
#include "testing/library/shapes/BoxShapes.h"

namespace {

struct Click {
    int msg;
    int flags;
    double x, y;
};
struct RowSet {
    int id;
    double value;
};

class MaxCreateClicks : public MaxObjectTest {
protected:
    void SetUp() override
    {
        MaxObjectTest::SetUp();
        view.scale = 0.02f;  // 50 pixels a metre about the window's centre (320, 240)
        // One folder a test: the tests run side by side.
        dir =
            std::filesystem::temp_directory_path() /
            ("kaldo_max_create_clicks_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        MaxObjectTest::TearDown();
    }
    static IPoint2 Pixel(double x, double y)
    {
        return IPoint2{int(std::lround(320 + 50 * x)), int(std::lround(240 - 50 * y))};
    }

    // Each row of the block id given its value as the host's parameter map writes it, and the row
    // reading it back into its cell.
    static void SetRows(MaxObject* obj, const std::vector<RowSet>& values)
    {
        MaxNumPanel* panel = obj->PanelM();
        for (const RowSet& v : values) {
            const ParamBlockDesc2::ParamDef* def = panel->DescUsedP()->Find(ParamID(v.id));
            ASSERT_NE(def, nullptr) << v.id;
            if (def->Type() == TYPE_FLOAT) obj->pblock->SetValue(ParamID(v.id), 0, float(v.value));
            else obj->pblock->SetValue(ParamID(v.id), 0, int(v.value));
            bool found = false;
            const std::function<void(HCell&)> walk = [&](HCell& cell) {
                for (int i = 0; i < cell.ChildCount(); ++i) {
                    HCell* child = cell.ChildAt(i);
                    if (auto* c = dynamic_cast<MaxControl*>(child); c && c->ParamId() == v.id) {
                        c->ImportFromParamBlock(0);
                        found = true;
                    }
                    if (child) walk(*child);
                }
            };
            walk(*panel);
            EXPECT_TRUE(found) << v.id;
        }
    }

    // The object of the class created by the clicks; its node's mesh as OBJ in dir/name.obj.
    // chosen runs on the object with its rows set, before the clicks (a shape chosen in its rollout).
    std::string Create(unsigned long long key, const std::vector<RowSet>& values, const std::vector<Click>& clicks,
                       const char* name, std::vector<int>* answers = nullptr,
                       const std::function<void(MaxObject&)>& chosen = nullptr)
    {
        MaxObject* obj = NewObject(key);
        EXPECT_NE(obj, nullptr);
        if (!obj) return {};
        INode* node = NodeOf(obj, L"created");
        obj->BeginEditParams(&ip, BEGIN_EDIT_CREATE, nullptr);
        SetRows(obj, values);
        if (chosen) chosen(*obj);
        CreateMouseCallBack* cb = obj->GetCreateMouseCallBack();
        EXPECT_NE(cb, nullptr);
        int point = 0;
        for (const Click& c : clicks) {
            Matrix3 mat;
            const int r = cb->proc(&view, c.msg, point, c.flags, Pixel(c.x, c.y), mat);
            if (answers) answers->push_back(r);
            if (c.msg == MOUSE_POINT) ++point;
        }
        obj->EndEditParams(&ip, 0, nullptr);
        obj->BuildGObj();
        const std::string path = (dir / (std::string(name) + ".obj")).string();
        std::ofstream(path) << MaxHost::NodeObj(node);
        last = obj;
        return path;
    }

    // The last object's node mesh, rebuilt, as OBJ in dir/name.
    std::string MeshNow(const std::string& name)
    {
        last->BuildGObj();
        const std::string path = (dir / name).string();
        std::ofstream(path) << MaxHost::NodeObj(last->FindNode());
        return path;
    }

    // The last object's row of the parameter id; null without one.
    MaxControl* RowOf(int id) const
    {
        MaxControl* row = nullptr;
        const std::function<void(HCell&)> walk = [&](HCell& cell) {
            for (int i = 0; i < cell.ChildCount() && !row; ++i) {
                HCell* child = cell.ChildAt(i);
                if (auto* c = dynamic_cast<MaxControl*>(child); c && c->ParamId() == id) row = c;
                else if (child) walk(*child);
            }
        };
        walk(*last->PanelM());
        return row;
    }

    // What a user does on the last object's open rollout: the number row of the parameter id
    // given its value in the spinner, then the edit's enter message, which makes one undo step.
    void TypeInRollout(int id, float value)
    {
        MaxControl* row = RowOf(id);
        ASSERT_NE(row, nullptr) << id;
        HWND page = row->DialogWindow();
        ASSERT_NE(page, nullptr) << id;  // the rollout was laid out
        {
            SpinnerOf spin(page, row->ItemId() + 1);
            ASSERT_TRUE(spin) << id;
            spin->SetValue(value, FALSE);
        }
        constexpr UINT kEditEnter = 0x0400 + 685;
        const int before = maxsim::UndoSteps();
        SendMessageW(page, kEditEnter, WPARAM(row->ItemId()), 0);
        ASSERT_EQ(maxsim::UndoSteps(), before + 1) << id;
        EXPECT_EQ(std::wstring(maxsim::UndoStepName(before).data()), L"Parameter changed");
    }

    // What a user does in the object's open rollout: in the library row of view, the folder picked
    // from its folder list, then the file from its file list, each pick sent as the list's change
    // (CBN_SELCHANGE).
    static void ChooseInRollout(MaxObject& obj, LibView& view, const std::string& folder, const std::string& name)
    {
        MaxLibViewControl* row = nullptr;
        const std::function<void(HCell&)> walk = [&](HCell& cell) {
            for (int i = 0; i < cell.ChildCount() && !row; ++i) {
                HCell* child = cell.ChildAt(i);
                if (auto* c = dynamic_cast<MaxLibViewControl*>(child); c && c->ConnectorC().ValueP() == &view) row = c;
                else if (child) walk(*child);
            }
        };
        walk(*obj.PanelM());
        ASSERT_NE(row, nullptr);
        // The view bound to the library's folders, as its first refresh binds it, and the row's
        // lists filled from it when the panel refreshes.
        if (Lib* lib = g_lib.Obj()) lib->RefreshLibView(view, true, false);
        row->Dirty();
        obj.PanelM()->Refresh();
        HWND page = row->DialogWindow();
        ASSERT_NE(page, nullptr);  // the rollout was laid out
        constexpr WPARAM kSelChange = 1;
        for (const auto& [id, text] : {std::pair{row->ItemId(), folder}, {row->ItemId() + 1, name}}) {
            HWND list = GetDlgItem(page, id);
            std::vector<std::string> items;
            int selected = -1;
            ASSERT_TRUE(win32_standin::ComboItems(list, items, selected)) << text;
            const auto at = std::find(items.begin(), items.end(), text);
            ASSERT_NE(at, items.end()) << text;
            SendMessageW(list, CB_SETCURSEL, WPARAM(at - items.begin()), 0);
            SendMessageW(page, WM_COMMAND, WPARAM(id) | kSelChange << 16, LPARAM(list));
        }
        ASSERT_NE(view.OptP(), nullptr);
        EXPECT_STREQ(view.OptP()->FileName(), name.c_str());
    }

    // The volume the OBJ's triangles enclose, from its (float) vertices in double arithmetic.
    static double ObjVolume(const std::string& path)
    {
        std::ifstream in(path);
        std::vector<std::array<double, 3>> v;
        double vol = 0;
        for (std::string kind; in >> kind;) {
            if (kind == "v") {
                std::array<double, 3> p;
                in >> p[0] >> p[1] >> p[2];
                v.push_back(p);
            } else if (kind == "f") {
                int k[3];
                for (int& i : k) {
                    std::string t;
                    in >> t;
                    i = std::stoi(t) - 1;
                }
                const auto &a = v[std::size_t(k[0])], &b = v[std::size_t(k[1])], &c = v[std::size_t(k[2])];
                vol += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                        a[2] * (b[0] * c[1] - b[1] * c[0])) /
                       6;
            }
            std::getline(in, kind);
        }
        return std::fabs(vol);
    }

    // The plug-in's library moved to a folder of the sandbox as a user moves it: the options'
    // "Set Library Path" with that folder chosen; the library then browses it.
    void UseLibraryFolder()
    {
        maxsim::SetFolderAnswer(L"C:\\Users\\me\\KaldoLib");
        ASSERT_NE(g_opt.Obj(), nullptr);
        g_opt->Processing(Opt_SetLibPath());
        ASSERT_STREQ(g_opt->PresetPath(), "C:\\Users\\me\\KaldoLib");
        ASSERT_NE(g_lib.Obj(), nullptr);
        g_lib->Refresh();
        ASSERT_STREQ(g_lib->m_root.Text(), "C:\\Users\\me\\KaldoLib");
    }
    // A shape made by make saved as folder/name below its type's folder of the library, through
    // the shape writer over an element set of the plug-in's.
    static void SaveShape(e_LibType type, const char* folder, const char* name,
                          const std::function<void(Shape3D&)>& make)
    {
        std::unique_ptr<Elements> elements(MakeLibElements());
        ASSERT_NE(elements, nullptr);
        Shape3D s(*elements, type);
        make(s);
        Path<char> path(g_lib->m_root);
        path.JoinPath(libDesc[type].folder);
        path.JoinPath(folder);
        ASSERT_TRUE(SysIO::MakeDir(path.Text()) || SysIO::IsDir(path.Text())) << path.Text();
        path.JoinPath(name);
        ASSERT_TRUE(s.SaveFile(path.Text())) << path.Text();
    }

    ViewExp view;
    IObjParam ip;
    std::filesystem::path dir;
    MaxObject* last = nullptr;
};

// Press, drag and release: the tool's first two points.
std::vector<Click> Drag(double x0, double y0, double x1, double y1)
{
    return {{MOUSE_FREEMOVE, 0, x0, y0},
            {MOUSE_POINT, MOUSE_LBUTTON, x0, y0},
            {MOUSE_MOVE, MOUSE_LBUTTON, (x0 + x1) / 2, (y0 + y1) / 2},
            {MOUSE_MOVE, MOUSE_LBUTTON, x1, y1},
            {MOUSE_POINT, 0, x1, y1}};
}

// A box from corner (0, 0) to (2, 3), 4 high: 24 m³; its depth row changed to 5 after the
// creation rebuilds it to 30 m³.
TEST_F(MaxCreateClicks, ABoxOfTwoByThreeByFour)
{
    // RectTool "Mode" 1352 Corner, "DepthType" 1415 3D, "Height" 1416.
    const std::string obj = Create(BoxObj::kShortKey, {{1352, 1}, {1415, 1}, {1416, 4}}, Drag(0, 0, 2, 3), "box");
    ASSERT_FALSE(obj.empty());
    EXPECT_EQ(AssimpFaces(obj), 12);
    EXPECT_EQ(ClosedVolumeCheck(dir, obj, 24), "closed volume-ok\n");
    // The height row changed and the box rebuilt in one host hold, as the host's parameter map
    // writes it: 30 m³; one host undo puts 4 back (the block's records, then the rows from the
    // block), one redo 5 again.
    theHold.Begin();
    SetRows(last, {{1416, 5}});
    const std::string changed = MeshNow("box5.obj");
    theHold.Accept(L"Parameter changed");
    EXPECT_EQ(ClosedVolumeCheck(dir, changed, 30), "closed volume-ok\n");
    struct Step {
        bool (*step)();
        float height;
        double volume;
    };
    const auto steps = [&](const std::vector<Step>& list) {
        for (const Step& s : list) {
            ASSERT_TRUE(s.step());
            float stored = 0;
            ASSERT_TRUE(last->pblock->GetValue(ParamID(1416), 0, stored, FOREVER));
            EXPECT_EQ(stored, s.height);
            EXPECT_EQ(ClosedVolumeCheck(dir, MeshNow("box_step.obj"), s.volume), "closed volume-ok\n") << s.height;
        }
    };
    steps({{&maxsim::HostUndo, 4, 24}, {&maxsim::HostRedo, 5, 30}});

    // Edited: the height typed into its rollout opens and ends one undo step and rebuilds the box
    // to 36 m³; the block's write belongs to that step: one host undo gives back 5 (30 m³), one
    // redo 6 (36 m³).
    last->BeginEditParams(&ip, 0, nullptr);
    TypeInRollout(1416, 6);
    EXPECT_EQ(ClosedVolumeCheck(dir, MeshNow("box6.obj"), 36), "closed volume-ok\n");
    steps({{&maxsim::HostUndo, 5, 30}, {&maxsim::HostRedo, 6, 36}});
    last->EndEditParams(&ip, 0, nullptr);
}

// The box's hidden row of its tool's "SizeZ" holds the cell its visible "Height" edits: read
// back from the block (as after a host undo), the visible row's value stands.
TEST_F(MaxCreateClicks, TheVisibleHeightStandsOverTheHiddenRowOfItsCell)
{
    const std::string obj = Create(BoxObj::kShortKey, {{1352, 1}, {1415, 1}, {1416, 4}}, Drag(0, 0, 2, 3), "box");
    ASSERT_EQ(ClosedVolumeCheck(dir, obj, 24), "closed volume-ok\n");
    // As the host's parameter map writes a spinner tied to its parameter: the visible row's
    // parameter alone.
    last->pblock->SetValue(ParamID(1416), 0, 7.f);
    last->SyncFromParamBlock();
    last->BuildGObj();
    const std::string seven = (dir / "box7.obj").string();
    std::ofstream(seven) << MaxHost::NodeObj(last->FindNode());
    EXPECT_EQ(ClosedVolumeCheck(dir, seven, 42), "closed volume-ok\n");
}

// A cylinder about the origin of radius 1 (centre, then a point on the circle), 2 high, "Sides"
// 4 a quarter: a 16-gon prism of 16/2 sin(2 pi/16) 2 m³.
TEST_F(MaxCreateClicks, ACylinderOfRadiusOneHeightTwoAndFourSidesAQuarter)
{
    const double a = 16.0 / 2 * std::sin(2 * M_PI / 16);
    EXPECT_NEAR(a * 2, 6.1229349178414365, 1e-15);
    // "Prim" 1355 cylinder, "Sides" 1352, CircTool "Mode" 1344 radius, "DepthType" 1419, "Depth" 1420.
    const std::string obj = Create(CylObj::kShortKey, {{1355, 0}, {1352, 4}, {1344, 0}, {1419, 1}, {1420, 2}},
                                   Drag(0, 0, 1, 0), "cylinder");
    ASSERT_FALSE(obj.empty());
    EXPECT_EQ(AssimpFaces(obj), 16 * 2 + 2 * 14);
    // The host mesh holds floats: the Python check against the volume of those vertices, and that
    // volume against the exact one within a float's precision.
    const double v = ObjVolume(obj);
    EXPECT_EQ(ClosedVolumeCheck(dir, obj, v), "closed volume-ok\n");
    EXPECT_NEAR(v, a * 2, 1e-6);
}

// Others drawn by a drag: closed, with the volume their vertices enclose.
TEST_F(MaxCreateClicks, OthersDrawnByADragAreClosed)
{
    const struct {
        const char* name;
        unsigned long long key;
        std::vector<RowSet> rows;
        std::vector<Click> clicks;
    } cases[] = {
        // CircTool "Mode" 1351 radius, "Sides" 1356.
        {"sphere", SphObj::kShortKey, {{1351, 0}, {1356, 8}}, Drag(0, 0, 1, 0)},
        // RectTool "Mode" 1341 corner.
        {"rect_roof", RectRoofObj::kShortKey, {{1341, 1}}, Drag(0, 0, 4, 3)},
        // CircTool "Mode" 1345 radius, "Sides" 1353.
        {"ngon_roof", NGonRoofObj::kShortKey, {{1345, 0}, {1353, 6}}, Drag(0, 0, 2, 0)},
        // RectTool "Mode" 1339 corner, "DepthType" 1509 3D, "Height" 1510.
        {"rect_stair", RectStairObj::kShortKey, {{1339, 1}, {1509, 1}, {1510, 1.5}}, Drag(0, 0, 1, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string obj = Create(c.key, c.rows, c.clicks, c.name);
        ASSERT_FALSE(obj.empty());
        EXPECT_GT(AssimpFaces(obj), 0);
        const double v = ObjVolume(obj);
        EXPECT_GT(v, 0);
        EXPECT_EQ(ClosedVolumeCheck(dir, obj, v), "closed volume-ok\n");
    }
}

// The clicks of a chain of points: for each a move with the button up (the host's moves between
// the clicks of a creation), a press and a release.
std::vector<Click> Chain(const std::vector<std::array<double, 2>>& points)
{
    std::vector<Click> clicks{{MOUSE_FREEMOVE, 0, points.at(0)[0], points.at(0)[1]}};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto [x, y] = points[i];
        if (i > 0) clicks.push_back({MOUSE_MOVE, 0, (points[i - 1][0] + x) / 2, (points[i - 1][1] + y) / 2});
        clicks.push_back({MOUSE_POINT, MOUSE_LBUTTON, x, y});
        clicks.push_back({MOUSE_POINT, 0, x, y});
    }
    return clicks;
}

// An arc drawn by press, drag and release, then a click for its end; a spiral stair by three
// clicks (centre, radius, angle). Their creations go on through the releases and moves that
// leave them nothing to build and end at the click that completes them.
TEST_F(MaxCreateClicks, ArcsAndSpiralsTakeTheClicksThatCompleteThem)
{
    std::vector<Click> arc = Drag(0, 0, 2, 0);  // centre at the origin, radius 2 along +x
    arc.push_back({MOUSE_MOVE, 0, 1, 1});
    arc.push_back({MOUSE_POINT, MOUSE_LBUTTON, 0, 2});  // the end a quarter turn on
    arc.push_back({MOUSE_POINT, 0, 0, 2});
    const struct {
        const char* name;
        unsigned long long key;
        std::vector<RowSet> rows;
        std::vector<Click> clicks;
        double volume;  // 0: only the one its vertices enclose
    } cases[] = {
        // ArcTool "Mode" 1348 angle, "DepthType" 1413 3D, "Depth" 1414, "Sides" 1356: the
        // 4-segment pie of radius 2 over a quarter turn, 2 sin(pi/8) 2^2 m² by 1 m.
        {"arc_section", ArcsecObj::kShortKey, {{1348, 2}, {1413, 1}, {1414, 1}, {1356, 4}}, arc, 3.0614674589207183},
        // ArcTool "Mode" 1336 angle, "DepthType" 1472 3D, "Height" 1317.
        {"arc_stair", ArcStairObj::kShortKey, {{1336, 2}, {1472, 1}, {1317, 1.5}}, arc, 0},
        // "DepthType" 1526 3D, "Height" 1328.
        {"spiral_stair", SpiralStairObj::kShortKey, {{1526, 1}, {1328, 1.5}}, Chain({{0, 0}, {2, 0}, {0, 2}}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> answers;
        const std::string obj = Create(c.key, c.rows, c.clicks, c.name, &answers);
        ASSERT_FALSE(obj.empty());
        std::vector<int> want(c.clicks.size() - 1, CREATE_CONTINUE);
        want.push_back(CREATE_STOP);
        EXPECT_EQ(answers, want);
        EXPECT_FALSE(MaxCreateMouseCallBack::Get()->StartNewCreation());
        EXPECT_GT(AssimpFaces(obj), 0);
        const double v = ObjVolume(obj);
        EXPECT_GT(v, 0);
        EXPECT_EQ(ClosedVolumeCheck(dir, obj, v), "closed volume-ok\n");
        // The host mesh holds floats.
        if (c.volume > 0) {
            EXPECT_NEAR(v, c.volume, 1e-6);
        }
    }
}

// A right click while the arc waits for its end ends the creation, ready for a new one; the arc
// builds nothing.
TEST_F(MaxCreateClicks, ARightClickBeforeTheArcsEndEndsItsCreation)
{
    std::vector<Click> clicks = Drag(0, 0, 2, 0);
    clicks.push_back({MOUSE_MOVE, 0, 1, 1});
    clicks.push_back({MOUSE_PROPCLICK, 0, 1, 1});
    std::vector<int> answers;
    const std::string obj =
        Create(ArcsecObj::kShortKey, {{1348, 2}, {1413, 1}, {1414, 1}, {1356, 4}}, clicks, "arc_cancelled", &answers);
    ASSERT_FALSE(obj.empty());
    std::vector<int> want(clicks.size() - 1, CREATE_CONTINUE);
    want.push_back(CREATE_STOP);
    EXPECT_EQ(answers, want);
    EXPECT_EQ(scene->FocusChoice(), nullptr);
    EXPECT_TRUE(last->GObjM().IsEmpty());
}

// Chains of two points from their clicks: the first release leaves one point and the creation
// goes on, the second ends it; each closed with its volume.
TEST_F(MaxCreateClicks, ChainsOfTwoPointsFromTheirClicks)
{
    const struct {
        const char* name;
        unsigned long long key;
        std::vector<RowSet> rows;
        double length;
        double volume;  // 0: only the one its vertices enclose
    } cases[] = {
        // "Width" 1352, "Height" 1349, "DepthType" 1404 3D, "Side" 1355 Center: 4 x 0.3 x 2.5.
        {"wall", WallObj::kShortKey, {{1352, 0.3}, {1349, 2.5}, {1404, 1}, {1355, 2}}, 4, 3.0},
        // "ShapeType" 1356 Square, "Width" 1353, "Mode" 1346 Line: 0.2 x 0.2 by 4.
        {"pipe", PipeObj::kShortKey, {{1356, 0}, {1353, 0.2}, {1346, 0}}, 4, 0.16},
        // "Type" 1355 Gabled, "Slope" 1352 45 degrees on screen, "Side" 1341 Center, "Width"
        // 1338: a ridge 1 high over 2, 4 long.
        {"line_roof", LineRoofObj::kShortKey, {{1355, 0}, {1352, 45}, {1341, 2}, {1338, 2}}, 4, 4.0},
        // "DepthType" 1488 3D, "Height" 1326.
        {"line_stair", LineStairObj::kShortKey, {{1488, 1}, {1326, 1.5}}, 3, 0},
    };
    // One row of each typed into its rollout: the object rebuilt, one host undo gives the old
    // mesh back, one redo the new.
    const struct {
        int id;
        float value;
        double volume;  // 0: only another one than before
    } typed[] = {{1349, 3, 3.6}, {1353, 0.3f, 0.36}, {1338, 4, 16}, {1326, 3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> answers;
        const std::string obj = Create(c.key, c.rows, Chain({{0, 0}, {c.length, 0}}), c.name, &answers);
        ASSERT_FALSE(obj.empty());
        EXPECT_EQ(answers, (std::vector<int>{CREATE_CONTINUE, CREATE_CONTINUE, CREATE_CONTINUE, CREATE_CONTINUE,
                                             CREATE_CONTINUE, CREATE_STOP}));
        EXPECT_FALSE(MaxCreateMouseCallBack::Get()->StartNewCreation());
        EXPECT_GT(AssimpFaces(obj), 0);
        const double v = ObjVolume(obj);
        EXPECT_GT(v, 0);
        EXPECT_EQ(ClosedVolumeCheck(dir, obj, v), "closed volume-ok\n");
        if (c.volume > 0) {
            EXPECT_NEAR(v, c.volume, 1e-6);
        }

        const auto& t = typed[&c - cases];
        last->BeginEditParams(&ip, 0, nullptr);
        TypeInRollout(t.id, t.value);
        const std::string edited = MeshNow(std::string(c.name) + "_typed.obj");
        const double w = ObjVolume(edited);
        EXPECT_EQ(ClosedVolumeCheck(dir, edited, w), "closed volume-ok\n");
        if (t.volume > 0) {
            EXPECT_NEAR(w, t.volume, 1e-6);
        } else {
            EXPECT_GT(std::fabs(w - v), 1e-3);
        }
        for (const auto& [step, want] : {std::pair{&maxsim::HostUndo, v}, {&maxsim::HostRedo, w}}) {
            ASSERT_TRUE(step());
            EXPECT_NEAR(ObjVolume(MeshNow(std::string(c.name) + "_step.obj")), want, 1e-9);
        }
        last->EndEditParams(&ip, 0, nullptr);
    }
}

// A line stair along (0, 0) -> (3, 0) of height 1.5 from its clicks; edited, a click at (3, 2)
// through the command mode's call-back adds a third point, a right click ends the chain.
TEST_F(MaxCreateClicks, ALineStairAlongThreeMetresGoesOnInTheCommandMode)
{
    // "DepthType" 1488 3D, "Height" 1326.
    const std::string first =
        Create(LineStairObj::kShortKey, {{1488, 1}, {1326, 1.5}}, Chain({{0, 0}, {3, 0}}), "line_stair");
    ASSERT_FALSE(first.empty());
    const double before = ObjVolume(first);
    EXPECT_EQ(ClosedVolumeCheck(dir, first, before), "closed volume-ok\n");
    HWND hwnd = reinterpret_cast<HWND>(0x51);
    maxsim::SetViewExp(hwnd, &view);
    last->BeginEditParams(&ip, 0, nullptr);
    MaxMouseCallBack* cb = MaxMouseCallBack::Get();
    auto& stair = static_cast<LineStairObj&>(last->GObjM());
    ASSERT_NE(stair.ToolP(), nullptr);
    EXPECT_EQ(stair.ToolP()->PointCount(), 2);
    std::vector<int> answers;
    // In a command mode the host moves the mouse between clicks as free moves.
    const Click more[] = {{MOUSE_FREEMOVE, 0, 3, 1}, {MOUSE_POINT, MOUSE_LBUTTON, 3, 2}, {MOUSE_POINT, 0, 3, 2}};
    for (const Click& c : more) answers.push_back(cb->proc(hwnd, c.msg, 0, c.flags, Pixel(c.x, c.y)));
    EXPECT_EQ(answers, (std::vector<int>{1, 1, 1}));  // taken
    EXPECT_EQ(stair.ToolP()->PointCount(), 3);
    last->BuildGObj();
    const std::string obj = (dir / "line_stair3.obj").string();
    std::ofstream(obj) << MaxHost::NodeObj(last->FindNode());
    EXPECT_EQ(cb->proc(hwnd, MOUSE_PROPCLICK, 0, 0, Pixel(3, 2)), 0);
    last->EndEditParams(&ip, 0, nullptr);
    const double v = ObjVolume(obj);
    EXPECT_GT(v, before);
    EXPECT_EQ(ClosedVolumeCheck(dir, obj, v), "closed volume-ok\n");
}

// A floor under the wall drawn from (0, 0) to (4, 0) (0.3 wide, centred, 2.5 high), the wall
// selected: a click makes the wall its parent and the floor builds a 3D slab 0.2 thick under it,
// closed, 0.24 m³; "Count" 2 gives twice the slabs.
TEST_F(MaxCreateClicks, AFloorUnderTheDrawnWall)
{
    const std::string wall =
        Create(WallObj::kShortKey, {{1352, 0.3}, {1349, 2.5}, {1404, 1}, {1355, 2}}, Chain({{0, 0}, {4, 0}}), "wall");
    ASSERT_FALSE(wall.empty());
    INode* wallNode = last->FindNode();
    Wrap* wallWrap = last->GObjM().m_wrap.Obj();
    ASSERT_NE(wallWrap, nullptr);
    GetCOREInterface()->SelectNode(wallNode);
    const struct {
        int count;
        int faces;
        double volume;
    } cases[] = {{1, 12, 0.24}, {2, 24, 0.48}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // "AutoParentOpt" "Mode" 1396 selected, "Count" 1389, "Mode2D3D" 1383 3D, "Thickness" 1380.
        std::vector<int> answers;
        const std::string obj =
            Create(FloorObj::kShortKey, {{1396, 1}, {1389, double(c.count)}, {1383, 1}, {1380, 0.2}}, Chain({{2, 0}}),
                   "floor", &answers);
        ASSERT_FALSE(obj.empty());
        EXPECT_EQ(answers, (std::vector<int>{CREATE_CONTINUE, CREATE_CONTINUE, CREATE_STOP}));
        // Both ways through the wraps: the floor's parent is the wall's wrap, the wall's children
        // hold the floor's.
        EXPECT_EQ(last->FindNode()->GetParentNode(), wallNode);
        Wrap* floorWrap = last->GObjM().m_wrap.Obj();
        ASSERT_NE(floorWrap, nullptr);
        EXPECT_EQ(floorWrap->ParentSL().Obj(), wallWrap);
        Container<SSlave<Wrap>> children;
        wallWrap->ChildrenSL(children);
        bool listed = false;
        for (int i = 0; i < children.Count(); ++i) listed = listed || (children[i] && children[i]->Obj() == floorWrap);
        EXPECT_TRUE(listed);
        EXPECT_EQ(AssimpFaces(obj), c.faces);
        const double v = ObjVolume(obj);
        EXPECT_EQ(ClosedVolumeCheck(dir, obj, v), "closed volume-ok\n");
        EXPECT_NEAR(v, c.volume, 1e-6);
    }
}

// A window of the library under the wall drawn from (0, 0) to (4, 0) ("Left": y from 0 to 0.3,
// 2.5 high): the wall selected, its rectangle dragged from (1.5, 0.5) to (2.5, 1.7) in a front
// view whose plane lies on the wall's face y = 0; drilled "Auto" through the 0.3 m, the wall stays
// closed at 3.0 - 1 x 1.2 x 0.3 = 2.64 m³ and the window's box shape fills the opening.
TEST_F(MaxCreateClicks, AWindowOfTheLibraryUnderTheDrawnWall)
{
    UseLibraryFolder();
    for (const auto& [name, variant] : {std::pair{"front.s3d", kFrontWall}, {"frontback.s3d", kFrontBackWall}})
        SaveShape(LIB_WINDOW, "w", name,
                  [v = variant](Shape3D& s) { MakeWindowShape(s, v, Vec3<double>(1, 1.2, 0.06)); });
    // "Width" 1352, "Height" 1349, "DepthType" 1404 3D, "Side" 1355 Left.
    const std::string wall =
        Create(WallObj::kShortKey, {{1352, 0.3}, {1349, 2.5}, {1404, 1}, {1355, 0}}, Chain({{0, 0}, {4, 0}}), "wall");
    ASSERT_FALSE(wall.empty());
    EXPECT_NEAR(ObjVolume(wall), 3.0, 1e-6);
    MaxObject* wallObj = last;
    INode* wallNode = last->FindNode();
    GetCOREInterface()->SelectNode(wallNode);

    // The front view: x to the right, z up, looking along +y; its plane through the origin.
    Matrix3 inv;
    inv.row[0] = Point3(1, 0, 0);
    inv.row[1] = Point3(0, 0, 1);
    inv.row[2] = Point3(0, -1, 0);
    inv.row[3] = Point3(0, 0, 0);
    view.affine = inv.Inverse();
    view.viewType = VIEW_FRONT;
    view.construction = inv;
    view.construction.row[3] = Point3(0, 0, 0);

    // "AutoParentOpt" "Mode" 1358 selected, "Drill Mode" 1364 Auto; layer 0 shows the shape.
    const std::string window = Create(WinDoorObj::kShortKey, {{1358, 1}, {1364, 1}}, Drag(1.5, 0.5, 2.5, 1.7), "window",
                                      nullptr, [](MaxObject& o) {
                                          auto& w = static_cast<WinDoorObj&>(o.GObjM());
                                          ASSERT_NE(w.ViewP(0), nullptr);
                                          ChooseInRollout(o, *w.ViewP(0), "w", "front.s3d");
                                      });
    ASSERT_FALSE(window.empty());
    EXPECT_NE(static_cast<WinDoorObj&>(last->GObjM()).LayerShape(0), nullptr);
    EXPECT_EQ(last->FindNode()->GetParentNode(), wallNode);
    EXPECT_EQ(std::wstring(last->FindNode()->GetName()), L"front");  // the file's stem
    EXPECT_EQ(AssimpFaces(window), 12);
    EXPECT_NEAR(ObjVolume(window), 1 * 1.2 * 0.06, 1e-6);

    // A layer's "Offset" (layer 0: 1347, layer 1: 1336) is on only while the layer is on and shows
    // a front shape; layer 1's "Enabled" is 1345.
    auto& w = static_cast<WinDoorObj&>(last->GObjM());
    MaxObject* windowObj = last;
    const struct {
        int layer;
        bool enabled;
        const char* shape;
        bool offset;
    } layers[] = {{0, true, "front.s3d", true}, {0, true, "frontback.s3d", false}, {1, false, "front.s3d", false},
                  {1, true, "front.s3d", true}, {1, true, "frontback.s3d", false}, {0, true, "front.s3d", true}};
    for (const auto& c : layers) {
        SCOPED_TRACE(std::to_string(c.layer) + " " + c.shape + (c.enabled ? " on" : " off"));
        if (c.layer == 1) SetRows(windowObj, {{1345, c.enabled ? 1.0 : 0.0}});
        ChooseLibFile(*w.ViewP(c.layer), "w", c.shape);
        EXPECT_EQ(w.IsOffsetLib(c.layer), c.offset);
        MaxControl* offset = RowOf(c.layer == 0 ? 1347 : 1336);
        ASSERT_NE(offset, nullptr);
        EXPECT_EQ(offset->IsEnabled(), c.offset);
    }
    SetRows(windowObj, {{1345, 0}});
    windowObj->BuildGObj();
    last = wallObj;
    const std::string drilled = MeshNow("wall_drilled.obj");
    const double v = ObjVolume(drilled);
    EXPECT_EQ(ClosedVolumeCheck(dir, drilled, v), "closed volume-ok\n");
    EXPECT_NEAR(v, 2.64, 1e-6);
}

// A fence of the library along (0, 0) -> (3, 0): a column 0.1 x 1.2 x 0.1 at each end and one
// panel of the 1 x 1 x 0.05 fence shape between them, 3 - 0.1 long: three closed boxes,
// 2 x 0.012 + 2.9 x 0.05 m³.
TEST_F(MaxCreateClicks, AFenceOfTheLibraryAlongTwoPoints)
{
    UseLibraryFolder();
    SaveShape(LIB_COLUMN, "c", "post.s3d", [](Shape3D& s) { MakeBoxShape(s, Vec3<double>(0.1, 1.2, 0.1)); });
    SaveShape(LIB_FENCE, "f", "panel.s3d", [](Shape3D& s) { MakeBoxShape(s, Vec3<double>(1, 1, 0.05), 0.1, 0.9); });
    // "Enabled" 1367 and "Height" 1364 of the fence, "Enabled" 1360 and "Height" 1357 of the column.
    const std::string fence =
        Create(FenceObj::kShortKey, {{1367, 1}, {1364, 1}, {1360, 1}, {1357, 1.2}}, Chain({{0, 0}, {3, 0}}), "fence",
               nullptr, [](MaxObject& o) {
                   HCell* data = static_cast<FenceObj&>(o.GObjM()).DataP();
                   ASSERT_NE(data, nullptr);
                   for (const auto& [at, folder, name] : {std::tuple{FenceObjOpt::kFenView, "f", "panel.s3d"},
                                                          std::tuple{FenceObjOpt::kColView, "c", "post.s3d"}}) {
                       auto* view = dynamic_cast<LibView*>(data->TagValueAt(at)->Value());
                       ASSERT_NE(view, nullptr);
                       ChooseInRollout(o, *view, folder, name);
                   }
               });
    ASSERT_FALSE(fence.empty());
    EXPECT_EQ(AssimpFaces(fence), 3 * 12);
    const double v = ObjVolume(fence);
    EXPECT_EQ(ClosedVolumeCheck(dir, fence, v), "closed volume-ok\n");
    EXPECT_NEAR(v, 2 * 0.1 * 1.2 * 0.1 + 2.9 * 1 * 0.05, 1e-6);
}

// An element of the library placed by one click at (1, 1): the 1 x 2 x 0.5 box keeps its size,
// closed, 1 m³; the node takes the file's name, its extension kept.
TEST_F(MaxCreateClicks, AnElementOfTheLibraryAtOneClick)
{
    UseLibraryFolder();
    SaveShape(LIB_ELEMENT, "e", "crate.s3d", [](Shape3D& s) { MakeBoxShape(s, Vec3<double>(1, 2, 0.5)); });
    std::vector<int> answers;
    const std::string element =
        Create(ElementObj::kShortKey, {}, Chain({{1, 1}}), "element", &answers, [](MaxObject& o) {
            LibView* view = static_cast<ElementObj&>(o.GObjM()).ViewP();
            ASSERT_NE(view, nullptr);
            ChooseInRollout(o, *view, "e", "crate.s3d");
        });
    ASSERT_FALSE(element.empty());
    EXPECT_EQ(answers, (std::vector<int>{CREATE_CONTINUE, CREATE_CONTINUE, CREATE_STOP}));
    EXPECT_EQ(AssimpFaces(element), 12);
    const double v = ObjVolume(element);
    EXPECT_EQ(ClosedVolumeCheck(dir, element, v), "closed volume-ok\n");
    EXPECT_NEAR(v, 1.0, 1e-6);
    EXPECT_EQ(std::wstring(last->FindNode()->GetName()), L"crate.s3d");
}

// Shingles of the library on the line roof drawn from (0, 0) to (4, 0) (gabled, 45 degrees, 2
// wide), the roof selected, one click: the regular shingle covers both slopes, whole closed boxes.
// The roof's node turns the other way (as every drawn object's does), the shingles' does not: the
// roof's volumes are turned over on their way, so that its slopes still look up.
TEST_F(MaxCreateClicks, ShinglesOfTheLibraryOnTheDrawnRoof)
{
    UseLibraryFolder();
    SaveShape(LIB_SHINGLE, "a", "regular.s3d",
              [](Shape3D& s) { MakeShingleShape(s, 0, Vec3<double>(0.5, 0.4, 0.02)); });
    // "Type" 1355 Gabled, "Slope" 1352 45 degrees, "Side" 1341 Center, "Width" 1338.
    const std::string roof =
        Create(LineRoofObj::kShortKey, {{1355, 0}, {1352, 45}, {1341, 2}, {1338, 2}}, Chain({{0, 0}, {4, 0}}), "roof");
    ASSERT_FALSE(roof.empty());
    EXPECT_NEAR(ObjVolume(roof), 4.0, 1e-6);
    INode* roofNode = last->FindNode();
    GetCOREInterface()->SelectNode(roofNode);
    // "AutoParentOpt" "Mode" 1396 selected, the shingle's "Enabled" 1387.
    std::vector<int> answers;
    const std::string shingles =
        Create(ShinglesObj::kShortKey, {{1396, 1}, {1387, 1}}, Chain({{2, 0}}), "shingles", &answers, [](MaxObject& o) {
            LibView* view = static_cast<ShinglesObj&>(o.GObjM()).ViewP(ShinglesObj::kShingleShapeLib);
            ASSERT_NE(view, nullptr);
            ChooseInRollout(o, *view, "a", "regular.s3d");
        });
    ASSERT_FALSE(shingles.empty());
    EXPECT_NE(static_cast<ShinglesObj&>(last->GObjM()).ViewP(ShinglesObj::kShingleShapeLib)->ShapeDeferMP(), nullptr);
    EXPECT_EQ(answers, (std::vector<int>{CREATE_CONTINUE, CREATE_CONTINUE, CREATE_STOP}));
    EXPECT_EQ(last->FindNode()->GetParentNode(), roofNode);
    const int faces = AssimpFaces(shingles);
    EXPECT_GT(faces, 0);
    EXPECT_EQ(faces % 12, 0);  // whole boxes
    const double v = ObjVolume(shingles);
    EXPECT_GT(v, 0);
    EXPECT_EQ(ClosedVolumeCheck(dir, shingles, v), "closed volume-ok\n");
    // Every shingle on or above the slopes z = 1 - |y|, within the roof's 4 m.
    std::ifstream in(shingles);
    int points = 0;
    for (std::string kind; in >> kind; std::getline(in, kind)) {
        if (kind != "v") continue;
        double x = 0, y = 0, z = 0;
        in >> x >> y >> z;
        ++points;
        EXPECT_GE(z, 1 - std::fabs(y) - 1e-6) << x << " " << y;
        EXPECT_TRUE(x > -1e-6 && x < 4 + 1e-6) << x;
    }
    EXPECT_GT(points, 0);
}

// Roofs built on a box drawn from (0, 0) to (4, 3), 2 high, each on the one before, one click each: the
// automatic roof hips the box's top outline at 45 degrees, 1.5 high, closed, (4 - 3) x 3 x 1.5 / 2
// + 3 x 3 x 1.5 / 3 = 6.75 m³.
TEST_F(MaxCreateClicks, RoofsOnTheDrawnBox)
{
    const std::string box = Create(BoxObj::kShortKey, {{1352, 1}, {1415, 1}, {1416, 2}}, Drag(0, 0, 4, 3), "box");
    ASSERT_EQ(ClosedVolumeCheck(dir, box, 24), "closed volume-ok\n");
    INode* boxNode = last->FindNode();
    GetCOREInterface()->SelectNode(boxNode);
    std::vector<int> answers;
    const std::string roof = Create(AutoRoofObj::kShortKey, {}, Chain({{2, 1}}), "auto_roof", &answers);
    ASSERT_FALSE(roof.empty());
    EXPECT_EQ(answers, (std::vector<int>{CREATE_CONTINUE, CREATE_CONTINUE, CREATE_STOP}));
    EXPECT_EQ(last->FindNode()->GetParentNode(), boxNode);
    const double v = ObjVolume(roof);
    EXPECT_EQ(ClosedVolumeCheck(dir, roof, v), "closed volume-ok\n");
    EXPECT_NEAR(v, 6.75, 1e-6);

    // The extended roof on the automatic one: its four slopes given a thickness and an overhang,
    // closed.
    INode* roofNode = last->FindNode();
    GetCOREInterface()->SelectNode(roofNode);
    answers.clear();
    const std::string extended = Create(ExtendRoofObj::kShortKey, {}, Chain({{2, 1}}), "extend_roof", &answers);
    ASSERT_FALSE(extended.empty());
    EXPECT_EQ(answers, (std::vector<int>{CREATE_CONTINUE, CREATE_CONTINUE, CREATE_STOP}));
    EXPECT_EQ(last->FindNode()->GetParentNode(), roofNode);
    EXPECT_GT(AssimpFaces(extended), 0);
    const double w = ObjVolume(extended);
    EXPECT_GT(w, 0);
    EXPECT_EQ(ClosedVolumeCheck(dir, extended, w), "closed volume-ok\n");
}

// Shingles of the library on the automatic roof of a box drawn from (0, 0) to (4, 3), 2 high, one
// click each with the object below selected: the regular 0.5 x 0.4 x 0.02 shingle covers the four
// slopes, the shingles closed.
TEST_F(MaxCreateClicks, ShinglesOfTheLibraryOnARoof)
{
    UseLibraryFolder();
    SaveShape(LIB_SHINGLE, "a", "regular.s3d",
              [](Shape3D& s) { MakeShingleShape(s, 0, Vec3<double>(0.5, 0.4, 0.02)); });
    ASSERT_FALSE(Create(BoxObj::kShortKey, {{1352, 1}, {1415, 1}, {1416, 2}}, Drag(0, 0, 4, 3), "box").empty());
    GetCOREInterface()->SelectNode(last->FindNode());
    ASSERT_FALSE(Create(AutoRoofObj::kShortKey, {}, Chain({{2, 1}}), "auto_roof").empty());
    INode* roofNode = last->FindNode();
    GetCOREInterface()->SelectNode(roofNode);
    std::vector<int> answers;
    // "AutoParentOpt" "Mode" 1396 selected, the shingle's "Enabled" 1387.
    const std::string shingles =
        Create(ShinglesObj::kShortKey, {{1396, 1}, {1387, 1}}, Chain({{2, 1}}), "shingles", &answers, [](MaxObject& o) {
            LibView* view = static_cast<ShinglesObj&>(o.GObjM()).ViewP(ShinglesObj::kShingleShapeLib);
            ASSERT_NE(view, nullptr);
            ChooseInRollout(o, *view, "a", "regular.s3d");
        });
    ASSERT_FALSE(shingles.empty());
    EXPECT_EQ(answers, (std::vector<int>{CREATE_CONTINUE, CREATE_CONTINUE, CREATE_STOP}));
    EXPECT_EQ(last->FindNode()->GetParentNode(), roofNode);
    EXPECT_GT(AssimpFaces(shingles), 0);
    const double v = ObjVolume(shingles);
    EXPECT_GT(v, 0);
    EXPECT_EQ(ClosedVolumeCheck(dir, shingles, v), "closed volume-ok\n");
}

}  // namespace
