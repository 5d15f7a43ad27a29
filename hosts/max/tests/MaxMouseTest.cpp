// The creation call-back, the command mode and its mouse call-back: what the object sees of the
// host's messages, the answers, the node following the object, and the utility's clicks.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/objects/host/WallObj.h"
#include "core/scene/Focus.h"
#include "core/tools/panel/ToolPanels.h"
#include "hosts/max/MaxControlWindows.h"
#include "hosts/max/MaxMouse.h"
#include "hosts/max/tests/MaxMeshTestSupport.h"
#include "hosts/max/tests/MaxObjCheck.h"
#include "hosts/max/tests/MaxObjectSupport.h"
#include "hosts/max/tests/MaxPanelDump.h"
#include "hosts/max/tests/MaxRowValues.h"
#include "standins/max/host/MaxHost.h"
#include "standins/win32/Win32GdiStandIn.h"

namespace {

using max_mesh_test::VolumeOf;

using Seen = std::vector<std::pair<int, int>>;  // message, flags

// A wall that records what reaches its mouse path; with a forced answer it answers that and sets
// mat to forcedMat instead of running the path.
class RecordingWall : public MaxObj_WallObj {
public:
    // The message is recorded before the choice between the forced answer and the real path, so
    // seen holds what arrived in both cases.
    int MouseProc(ViewExp* vpt, int msg, int point, int flags, IPoint2 m, Matrix3& mat) override
    {
        seen.emplace_back(msg, flags);
        if (forced < 0) return MaxObj_WallObj::MouseProc(vpt, msg, point, flags, m, mat);
        mat = forcedMat;
        return forced;
    }
    Seen seen;
    // A negative value means not forced, as the answers used in these tests run from 0 to 3.
    int forced = -1;
    Matrix3 forcedMat;
};

// Row 3 of the matrix is the translation.
Matrix3 Moved(float x, float y, float z)
{
    Matrix3 m;
    m.SetRow(3, Point3(x, y, z));
    return m;
}

class MaxMouseTest : public MaxObjectTest {
protected:
    // Puts the wall on a node, since the command mode's call-back passes no messages to an object
    // without one. The node is kept for the tests that check where it ends up.
    RecordingWall* NewWall(const wchar_t* name)
    {
        RecordingWall* w = CreateHostObject<RecordingWall>();
        node = NodeOf(w, name);
        return w;
    }
    // A top view: world x and y at 50 pixels a meter around the window's centre (320, 240).
    static IPoint2 Pixel(double x, double y) { return IPoint2{int(320 + 50 * x), int(240 - 50 * y)}; }

    // Tests that measure geometry set its scale to 0.02, the inverse of the 50 pixels a meter in
    // Pixel. The point (4, 0) is then pixel (520, 240), 200 pixels from the centre, and 200 * 0.02
    // is 4 again.
    ViewExp view;
    INode* node = nullptr;
};

TEST_F(MaxMouseTest, CreateCallBackAnswersAfterTheObject)
{
    MaxCreateMouseCallBack& cb = *MaxCreateMouseCallBack::Get();
    Matrix3 mat;
    EXPECT_EQ(cb.proc(&view, MOUSE_POINT, 0, MOUSE_LBUTTON, {}, mat), CREATE_STOP);  // nobody attached
    RecordingWall* wall = NewWall(L"w");
    cb.SetObject(*wall->ThisSL());
    // The object's answer, the call-back's answer to the host, and whether a new creation may
    // start. Answers 1 and 2 both stop; they differ only in that 1 clears start_new.
    const struct {
        int object, answer, startNew;
    } rows[] = {{0, CREATE_CONTINUE, 1}, {1, CREATE_STOP, 0}, {2, CREATE_STOP, 1}, {3, CREATE_ABORT, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.object);
        // Set again for each row, because answer 1 clears it and the next row would inherit the 0.
        cb.start_new = 1;
        wall->forced = row.object;
        EXPECT_EQ(cb.proc(&view, MOUSE_MOVE, 0, 0, {}, mat), row.answer);
        EXPECT_EQ(cb.StartNewCreation(), row.startNew);
    }
    // The release the host left out comes before a cancel or a free move while the button is down.
    const struct {
        int msg;
        bool down;
        Seen seen;
    } seq[] = {{MOUSE_PROPCLICK, true, {{MOUSE_POINT, 0}, {MOUSE_PROPCLICK, 2}}},
               {MOUSE_ABORT, true, {{MOUSE_POINT, 0}, {MOUSE_ABORT, 2}}},
               {MOUSE_FREEMOVE, true, {{MOUSE_POINT, 0}, {MOUSE_FREEMOVE, 2}}},
               {MOUSE_PROPCLICK, false, {{MOUSE_PROPCLICK, 2}}},
               {MOUSE_MOVE, true, {{MOUSE_MOVE, 2}}}};
    wall->forced = 0;
    for (const auto& row : seq) {
        SCOPED_TRACE(row.msg);
        // The state is set by hand, since the previous message may have ended with the button up.
        cb.button_down = row.down;
        wall->seen.clear();
        cb.proc(&view, row.msg, 0, 2, {}, mat);
        // The inserted release carries flags 0, while the message itself keeps its own flags, here
        // 2.
        EXPECT_EQ(wall->seen, row.seen);
        // The button counts as up after every message in the table except the move made while it
        // was down.
        EXPECT_EQ(cb.button_down, row.down && row.msg == MOUSE_MOVE);
    }
    cb.ClearObject();
    // Without an object there is nothing to create, whatever the last answer left behind.
    EXPECT_FALSE(cb.StartNewCreation());
}

TEST_F(MaxMouseTest, CommandModeRepairsTheButtonSequenceAndMovesTheNode)
{
    RecordingWall* wall = NewWall(L"w");
    IObjParam ip;
    // Editing with flags 0, not as a creation, attaches the wall and makes the command mode the
    // current one; EndEditParams below undoes both.
    wall->BeginEditParams(&ip, 0, nullptr);
    MaxMouseCallBack& cb = *MaxMouseCallBack::Get();
    EXPECT_EQ(MaxCommandMode::Get()->MouseProc(nullptr), &cb);
    ASSERT_EQ(ip.Mode(), MaxCommandMode::Get());
    // The node's matrix must come out as the wall's answer times ref_tm: (10, 0, 0) followed by
    // (1, 2, 3) puts the node at (11, 2, 3).
    wall->ref_tm = Moved(1, 2, 3);
    wall->forcedMat = Moved(10, 0, 0);
    const int P = MOUSE_POINT, M = MOUSE_MOVE, L = MOUSE_LBUTTON;
    // A row gives the message, the button state before it, what the wall must see, and the state
    // after. A move with the button flag while the button is up gets a press first; a release
    // while it is up gets one too. A double click becomes two full clicks, and its shift and
    // control flags are dropped.
    const struct {
        int msg, flags;
        bool down;
        Seen seen;
        bool downAfter;
    } rows[] = {
        {M, L, false, {{P, L}, {M, L}}, true},
        {M, L | MOUSE_SHIFT, false, {{P, L | MOUSE_SHIFT}, {M, L | MOUSE_SHIFT}}, true},
        {M, L, true, {{M, L}}, true},
        {P, L, false, {{P, L}}, true},
        {P, 0, false, {{P, L}, {P, 0}}, false},
        {P, 0, true, {{P, 0}}, false},
        {MOUSE_DBLCLICK, MOUSE_SHIFT | MOUSE_CTRL, false, {{P, L}, {P, 0}, {P, L}, {P, 0}}, false},
        {MOUSE_FREEMOVE, 0, false, {{MOUSE_FREEMOVE, 0}}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.msg * 100 + row.flags);
        cb.button_down = row.down;
        wall->seen.clear();
        wall->forced = 0;
        EXPECT_EQ(cb.proc(nullptr, row.msg, 0, row.flags, {}), 1);
        EXPECT_EQ(wall->seen, row.seen);
        EXPECT_EQ(cb.button_down, row.downAfter);
        const Matrix3 tm = node->GetNodeTM(0);
        const Matrix3 want = wall->forcedMat * wall->ref_tm;
        for (int r = 0; r < 4; ++r) EXPECT_EQ(tm.row[r], want.row[r]);
    }
    // An ended or refused interaction is not taken.
    for (int r : {0, 1, 2, 3}) {
        wall->forced = r;
        // Answers 0 and 1 count as taken and return 1, while 2 and 3 return 0.
        EXPECT_EQ(cb.proc(nullptr, MOUSE_FREEMOVE, 0, 0, {}), r == 2 || r == 3 ? 0 : 1);
    }
    wall->EndEditParams(&ip, 0, nullptr);
    EXPECT_EQ(ip.Mode(), nullptr);
    EXPECT_EQ(cb.proc(nullptr, MOUSE_FREEMOVE, 0, 0, {}), 0);  // nobody attached
}

TEST_F(MaxMouseTest, AnObjectWithoutANodeIsLeftAlone)
{
    RecordingWall* wall = CreateHostObject<RecordingWall>();
    MaxMouseCallBack& cb = *MaxMouseCallBack::Get();
    // Attached by hand, because no editing session does it here.
    cb.SetObject(*wall->ThisSL());
    EXPECT_EQ(cb.proc(nullptr, MOUSE_POINT, 0, MOUSE_LBUTTON, {}), 0);
    // The call-back must turn back before it calls the object, not merely ignore its answer.
    EXPECT_TRUE(wall->seen.empty());
    cb.ClearObject();
    // No node holds this wall, so the test frees it itself.
    Free(wall);
}

TEST_F(MaxMouseTest, CreationEndsByRightClickOrByAMoveOutsideAPhase)
{
    RecordingWall* wall = NewWall(L"w");
    IObjParam ip;
    wall->BeginEditParams(&ip, BEGIN_EDIT_CREATE, nullptr);
    MaxCreateMouseCallBack& cb = *MaxCreateMouseCallBack::Get();
    // The wall must hand out the one shared call-back, as the test goes on to drive that object
    // directly.
    ASSERT_EQ(wall->GetCreateMouseCallBack(), &cb);
    Matrix3 mat;
    // A move without the button ends the step with nothing to continue.
    EXPECT_EQ(cb.proc(&view, MOUSE_MOVE, 0, 0, Pixel(0, 0), mat), CREATE_STOP);
    EXPECT_FALSE(cb.StartNewCreation());
    EXPECT_EQ(cb.proc(&view, MOUSE_POINT, 0, MOUSE_LBUTTON, Pixel(0, 0), mat), CREATE_CONTINUE);
    // The accepted press clears creating; in the refused case further down it stays true.
    EXPECT_FALSE(wall->creating);
    ASSERT_NE(scene->FocusChoice(), nullptr);
    EXPECT_EQ(scene->FocusP()->m_mode, FOCUS_CREATE);
    // The right click with the button down: the release, then the cancel, which ends the focus.
    wall->seen.clear();
    // The press above left the call-back with the button down, which is why this right click is
    // preceded by a release. The inserted message has to reach the wall first, so that its step is
    // closed before the cancel.
    EXPECT_EQ(cb.proc(&view, MOUSE_PROPCLICK, 0, 0, Pixel(1, 0), mat), CREATE_STOP);
    EXPECT_EQ(wall->seen, (Seen{{MOUSE_POINT, 0}, {MOUSE_PROPCLICK, 0}}));
    // A right click allows the next creation to start, unlike the stray move at the beginning,
    // after which StartNewCreation was false.
    EXPECT_TRUE(cb.StartNewCreation());
    EXPECT_EQ(scene->FocusChoice(), nullptr);
    EXPECT_FALSE(wall->PanelM()->IsEnabledFlag());
    wall->EndEditParams(&ip, 0, nullptr);
    EXPECT_FALSE(cb.StartNewCreation());  // the call-back let go of the wall
}

TEST_F(MaxMouseTest, ARefusedFocusCancelsTheOpenStep)
{
    RecordingWall* wall = NewWall(L"w");
    IObjParam ip;
    wall->ip = &ip;  // editing without the scene's focus for its class
    MaxCreateMouseCallBack& cb = *MaxCreateMouseCallBack::Get();
    cb.SetObject(*wall->ThisSL());
    // A step is opened beforehand so that there is something for the refusal to cancel.
    scene->UndoM()->Begin("Open", "");
    const int cancels = maxsim::HoldCancels();
    Matrix3 mat;
    EXPECT_EQ(cb.proc(&view, MOUSE_POINT, 0, MOUSE_LBUTTON, Pixel(0, 0), mat), CREATE_ABORT);
    // The count is compared with the one taken before, so exactly one host cancel belongs to this
    // press.
    EXPECT_EQ(maxsim::HoldCancels(), cancels + 1);
    EXPECT_FALSE(scene->UndoC()->m_open);
    EXPECT_TRUE(wall->creating);
    cb.ClearObject();
    // ip is a local of this test and the wall outlives it, so the pointer is cleared before it
    // would dangle.
    wall->ip = nullptr;
}

// Adds a utility and its panel to the mouse fixture. The tool panels are installed before the
// utility is created, and TearDown goes the other way: close, delete, restore.
class MaxUtilMouseTest : public MaxMouseTest {
protected:
    void SetUp() override
    {
        MaxMouseTest::SetUp();
        toolPanels = InstallToolPanels();
        util = AsMaxUtilObj(MoveUtil_GetClassDesc()->Create(FALSE));
        ASSERT_NE(util, nullptr);
        utilityPanel = std::make_unique<UtilityPanel>(GetCOREInterface());
    }
    void TearDown() override
    {
        // An open utility is closed first, because the panel still refers to the object that
        // DeleteThis removes.
        if (utilityPanel->Open()) utilityPanel->CloseUtility();
        util->DeleteThis();
        RestoreToolPanels(toolPanels);
        MaxMouseTest::TearDown();
    }
    // Drives the command mode's call-back directly. The window handle goes with the message, and
    // the view is the one registered for it with SetViewExp.
    int Send(int msg, int flags, IPoint2 m) { return MaxMouseCallBack::Get()->proc(hwnd, msg, 0, flags, m); }

    InstalledToolPanels toolPanels;
    MaxUtilObj* util = nullptr;
    std::unique_ptr<UtilityPanel> utilityPanel;
    // An invented handle, not a real window; it serves as the key under which a test registers its
    // view.
    HWND hwnd = reinterpret_cast<HWND>(0x51);
};

TEST_F(MaxUtilMouseTest, TheFirstClickFocusesTheUtilityAndARightClickEndsIt)
{
    maxsim::SetViewExp(hwnd, &view);
    utilityPanel->Open(util);
    // Opening the utility makes the command mode current but takes no focus, and the panel stays
    // disabled until the first press.
    EXPECT_EQ(GetCOREInterface()->Mode(), MaxCommandMode::Get());
    EXPECT_FALSE(util->PanelM()->IsEnabledFlag());
    EXPECT_EQ(scene->FocusChoice(), nullptr);
    // A free move: the arrow, no focus.
    const int begins = maxsim::HoldBegins();
    EXPECT_EQ(Send(MOUSE_FREEMOVE, 0, Pixel(1, 1)), 1);
    EXPECT_EQ(win32_standin::CurrentCursor(), LoadCursor(nullptr, IDC_ARROW));
    // Moving the mouse alone must not open a host undo step.
    EXPECT_EQ(maxsim::HoldBegins(), begins);
    EXPECT_EQ(scene->FocusChoice(), nullptr);
    EXPECT_EQ(Send(MOUSE_POINT, MOUSE_LBUTTON, Pixel(1, 1)), 1);
    EXPECT_TRUE(util->PanelM()->IsEnabledFlag());
    ASSERT_NE(scene->FocusChoice(), nullptr);
    // The cast to Choice matters for the comparison, as a base pointer may have a different
    // address from the whole object.
    EXPECT_EQ(scene->FocusChoice(), static_cast<Choice*>(&util->UtilM()));
    EXPECT_EQ(scene->FocusP()->m_mode, FOCUS_UTIL);
    EXPECT_EQ(Send(MOUSE_POINT, 0, Pixel(1, 1)), 1);
    // With a focus a right click only ends it; without one it closes the utility.
    EXPECT_EQ(Send(MOUSE_PROPCLICK, 0, Pixel(1, 1)), 1);
    EXPECT_EQ(scene->FocusChoice(), nullptr);
    EXPECT_FALSE(util->PanelM()->IsEnabledFlag());
    // The first right click was used up by ending the focus, so the utility is still open here.
    EXPECT_EQ(utilityPanel->Closes(), 0);
    EXPECT_EQ(Send(MOUSE_PROPCLICK, 0, Pixel(1, 1)), 1);
    EXPECT_EQ(utilityPanel->Closes(), 1);
    EXPECT_EQ(utilityPanel->Open(), nullptr);
    EXPECT_EQ(GetCOREInterface()->Mode(), nullptr);
    EXPECT_EQ(Send(MOUSE_POINT, MOUSE_LBUTTON, Pixel(1, 1)), 0);  // the call-back let go
}

TEST_F(MaxUtilMouseTest, AnotherCommandModeClosesTheUtilityOnce)
{
    utilityPanel->Open(util);
    // A command mode that does nothing, standing for whichever mode the host might switch to.
    struct OtherMode : CommandMode {
        int Class() override { return 1; }
        int ID() override { return 2; }
        MouseCallBack* MouseProc(int*) override { return nullptr; }
        ChangeForegroundCallback* ChangeFGProc() override { return nullptr; }
        BOOL ChangeFG(CommandMode*) override { return FALSE; }
        void EnterMode() override {}
        void ExitMode() override {}
    } other;
    GetCOREInterface()->SetCommandMode(&other);
    // The count must be exactly one: leaving the mode closes the utility, and closing it must
    // neither close it again nor take the mode back from the new one.
    EXPECT_EQ(utilityPanel->Closes(), 1);
    EXPECT_EQ(utilityPanel->Open(), nullptr);
    EXPECT_EQ(util->iu, nullptr);
    EXPECT_EQ(GetCOREInterface()->Mode(), &other);
    // The command mode must let go of the utility too, or it would keep pointing at a closed one.
    EXPECT_EQ(MaxCommandMode::Get()->util.Obj(), nullptr);
    // other is a local, so the host has to forget it before the test returns.
    GetCOREInterface()->DeleteMode(&other);
}

TEST_F(MaxUtilMouseTest, AMoveUtilityMovesTheSelectedBoxByTheDrawnVector)
{
    maxsim::SetViewExp(hwnd, &view);
    // One pixel is now 0.02 meters, so distances given through Pixel come back as the same number
    // of meters.
    view.scale = 0.02f;
    MaxObject* box = NewObject(BoxObj::kShortKey);
    INode* nb = NodeOf(box, L"box");
    SizeBox(box, 1, 1, 1);
    box->BuildGObj();
    // The box is selected before the utility opens, since the utility works on the host's
    // selection.
    GetCOREInterface()->SelectNode(nb);
    const Matrix3 before = nb->GetNodeTM(0);
    utilityPanel->Open(util);
    // The first click sets the start at (0, 0), the free move passes a point on the way, and the
    // second click at (2, 1) ends the vector. The point passed on the way must not add to the
    // result, which is (2, 1, 0).
    Send(MOUSE_FREEMOVE, 0, Pixel(0, 0));
    Send(MOUSE_POINT, MOUSE_LBUTTON, Pixel(0, 0));
    Send(MOUSE_POINT, 0, Pixel(0, 0));
    Send(MOUSE_FREEMOVE, 0, Pixel(1, 0.5));
    Send(MOUSE_POINT, MOUSE_LBUTTON, Pixel(2, 1));
    Send(MOUSE_POINT, 0, Pixel(2, 1));
    // The difference of the two translations is taken, so the box's starting place does not
    // matter.
    const Point3 moved = nb->GetNodeTM(0).row[3] - before.row[3];
    EXPECT_NEAR(moved.x, 2, 1e-5);
    EXPECT_NEAR(moved.y, 1, 1e-5);
    EXPECT_NEAR(moved.z, 0, 1e-5);
}

// A new object's block holds the object's values: reading it back (as after a host undo)
// changes no number row.
TEST_F(MaxMouseTest, ANewObjectsBlockHoldsItsValues)
{
    for (unsigned long long key : {WallObj::kShortKey, BoxObj::kShortKey}) {
        SCOPED_TRACE(key);
        MaxObject* obj = NewObject(key);
        ASSERT_NE(obj, nullptr);
        std::vector<ObjPanelControl*> rows;
        NumberRows(*obj->PanelM(), rows);
        ASSERT_FALSE(rows.empty());
        std::vector<double> before;
        for (ObjPanelControl* r : rows) before.push_back(RowValue(*obj->PanelM(), *r));
        // Reading the block back is compared by its undo records as well: it must add none.
        const int held = maxsim::HeldRecords();
        obj->SyncFromParamBlock();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(rows[i]->Label().Text());
            const double after = RowValue(*obj->PanelM(), *rows[i]);
            // A row that gave no number before the sync is left out, since a comparison with NaN
            // would fail in any case.
            if (!std::isnan(before[i])) {
                // The tolerance grows with the value, as the block holds floats: for 2.5 it is
                // 3.5e-6.
                EXPECT_NEAR(after, before[i], 1e-6 * (1 + std::fabs(before[i])));
            }
        }
        EXPECT_EQ(maxsim::HeldRecords(), held);
        Free(obj);
    }
}

// A wall created with the create call-back in a top view, its rows set in its block as the host
// sets them, no build between the messages: (0, 0) to (4, 0), 0.3 wide, centred, 2.5 high.
TEST_F(MaxMouseTest, AWallDrawnInTheTopViewIsAClosedSolid)
{
    MaxObject* wall = NewObject(WallObj::kShortKey);
    node = NodeOf(wall, L"W");
    view.scale = 0.02f;
    IObjParam ip;
    wall->BeginEditParams(&ip, BEGIN_EDIT_CREATE, nullptr);
    // The rows' ids: "Width" 1352, "Height" 1349, the depth type 1404 (3D: 1), "Side" 1355 ("Center": 2).
    wall->pblock->SetValue(ParamID(1352), 0, 0.3f);
    wall->pblock->SetValue(ParamID(1349), 0, 2.5f);
    wall->pblock->SetValue(ParamID(1404), 0, 1);
    wall->pblock->SetValue(ParamID(1355), 0, 2);
    // The values were written to the block alone; this call carries them into the wall before the
    // first press.
    wall->SyncFromParamBlock();
    MaxCreateMouseCallBack& cb = *MaxCreateMouseCallBack::Get();
    Matrix3 mat;
    // A press and release at 0, a free move through 2, a press and release at 4, and a right click
    // to end. The point number goes up with the first release and again with the second.
    const struct {
        int msg, point, flags;
        double x;
    } steps[] = {{MOUSE_POINT, 0, MOUSE_LBUTTON, 0}, {MOUSE_POINT, 1, 0, 0}, {MOUSE_FREEMOVE, 1, 0, 2},
                 {MOUSE_POINT, 1, MOUSE_LBUTTON, 4}, {MOUSE_POINT, 2, 0, 4}, {MOUSE_PROPCLICK, 2, 0, 4}};
    // The same matrix is passed to every step, so what one message leaves in it is there for the
    // next.
    for (const auto& s : steps) cb.proc(&view, s.msg, s.point, s.flags, Pixel(s.x, 0), mat);
    EXPECT_TRUE(cb.StartNewCreation());
    wall->EndEditParams(&ip, 0, nullptr);
    wall->BuildGObj();
    const Mesh& mesh = wall->MeshM();
    // A plain box: eight shared corners, and six sides of two triangles each, which makes 12
    // faces.
    EXPECT_EQ(mesh.getNumVerts(), 8);
    ASSERT_EQ(mesh.getNumFaces(), 12);

    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kaldo_max_drawn_wall";
    std::filesystem::create_directories(dir);
    const std::string obj = (dir / "wall.obj").string();
    // The unnamed stream is closed at the end of this statement, so the file is complete before it
    // is read below.
    std::ofstream(obj) << MaxHost::MeshObj(mesh);
    EXPECT_EQ(AssimpFaces(obj), 12);
    // The host's vertices are floats: 0.15 is 0.15000000596, the volume 3 within a few 1e-7.
    EXPECT_EQ(ClosedVolumeCheck(dir, obj, 3.0, 1e-6), "closed volume-ok\n");
    std::filesystem::remove_all(dir);
}

// The working panel's row of the path ("NetTool->Width"); null without one.
MaxControl* RowOf(HCell& cell, const std::string& path)
{
    // Searches depth first: a child is tested itself before its own children, and the first match
    // wins. Null children are skipped.
    for (int i = 0; i < cell.ChildCount(); ++i) {
        HCell* child = cell.ChildAt(i);
        if (auto* row = dynamic_cast<MaxControl*>(child); row && max_panel_dump::PathNames(row->Path()) == path)
            return row;
        if (MaxControl* found = child ? RowOf(*child, path) : nullptr) return found;
    }
    return nullptr;
}

// What a user does on the open rollouts: a number row's spinner set and its change message (0x658),
// a choice row's button i clicked.
void Spin(MaxObject& obj, const std::string& path, float value)
{
    // The assertions return from this helper alone, so the calling test goes on after a failure
    // here.
    MaxControl* row = RowOf(*obj.PanelM(), path);
    ASSERT_NE(row, nullptr) << path;
    HWND page = row->DialogWindow();
    ASSERT_NE(page, nullptr) << path;
    // A number row's spinner has the id after the row's own.
    SpinnerOf spin(page, row->ItemId() + 1);
    ASSERT_TRUE(spin) << path;
    // FALSE sets the value without notifying, so the change message is sent by hand below; without
    // it the row would not learn of the new value.
    spin->SetValue(value, FALSE);
    EXPECT_EQ(SendMessageW(page, 0x658, WPARAM(row->ItemId() + 1), 0), 1);
}
void Choose(MaxObject& obj, const std::string& path, int i)
{
    MaxControl* row = RowOf(*obj.PanelM(), path);
    ASSERT_NE(row, nullptr) << path;
    ASSERT_NE(row->DialogWindow(), nullptr) << path;
    // The high word of the parameter is 0, which is a button click, and the low word is the
    // button's id. Choosing 2 clicks the row's third button.
    SendMessageW(row->DialogWindow(), WM_COMMAND, WPARAM(row->ItemId() + i), 0);
}

// The wall set up on its creation rollouts (0.3 wide, "Center", 3D, 2.5 high), drawn from (0, 0)
// to (6, 0), then edited on its rollouts to 0.5 wide.
TEST_F(MaxMouseTest, AWallSetOnItsRolloutsAndEditedThere)
{
    MaxObject* wall = NewObject(WallObj::kShortKey);
    node = NodeOf(wall, L"W");
    view.scale = 0.02f;
    IObjParam ip;
    wall->BeginEditParams(&ip, BEGIN_EDIT_CREATE, nullptr);
    Spin(*wall, "NetTool->Width", 0.3f);
    Choose(*wall, "NetTool->Side", 2);
    Choose(*wall, "CsTool->DepthType", 1);
    Spin(*wall, "WallObj->Height", 2.5f);
    MaxCreateMouseCallBack& cb = *MaxCreateMouseCallBack::Get();
    Matrix3 mat;
    // The point number is 0 throughout, unlike in the test above, so the drawing must not depend
    // on the host counting it.
    for (const auto& [msg, flags, x] : {std::tuple{MOUSE_POINT, MOUSE_LBUTTON, 0},
                                        {MOUSE_POINT, 0, 0},
                                        {MOUSE_FREEMOVE, 0, 3},
                                        {MOUSE_POINT, MOUSE_LBUTTON, 6},
                                        {MOUSE_POINT, 0, 6},
                                        {MOUSE_PROPCLICK, 0, 6}})
        cb.proc(&view, msg, 0, flags, Pixel(x, 0), mat);
    wall->EndEditParams(&ip, 0, nullptr);
    wall->BuildGObj();
    ASSERT_EQ(wall->MeshM().getNumFaces(), 12);
    // 6 long, 0.3 wide and 2.5 high give 4.5.
    EXPECT_NEAR(VolumeOf(wall->MeshM()), 4.5, 1e-6);  // float vertices: 0.15 is 0.15000000596

    // Flags 0 open the rollouts for editing instead of creation, so the drawn line stays and the
    // width alone changes.
    wall->BeginEditParams(&ip, 0, nullptr);
    Spin(*wall, "NetTool->Width", 0.5f);
    wall->EndEditParams(&ip, 0, nullptr);
    wall->BuildGObj();
    ASSERT_EQ(wall->MeshM().getNumFaces(), 12);
    // 6 * 0.5 * 2.5 is 7.5. Half the width, 0.25, is exact in float, so the tolerance can be far
    // tighter than for 0.3.
    EXPECT_NEAR(VolumeOf(wall->MeshM()), 7.5, 1e-9);
}

}  // namespace
