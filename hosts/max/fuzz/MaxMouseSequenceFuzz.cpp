// Fuzz target: runs of host mouse messages, flags and points to the call-backs during a
// creation, an edit and a utility. Every press the object sees is followed by its release or a
// cancel once the host ends the interaction, every undo step opened is closed, and with no editing
// interface nothing runs (no step is opened, no node moves).
//
// Input: a phase byte (modulo 4: 0 creation, 1 edit, 2 utility, 3 an object without interface),
// then per message: a message byte (modulo 10), a flags byte and the point's x and y (u16 each).
// Missing bytes read as 0.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "core/edit/MoveUtil.h"
#include "core/objects/host/WallObj.h"
#include "core/tools/panel/ToolPanels.h"
#include "hosts/max/MaxMain.h"
#include "hosts/max/MaxMouse.h"
#include "hosts/max/MaxPluginDesc.h"
#include "hosts/max/MaxPluginObjects.h"
#include "hosts/max/MaxScene.h"
#include "hosts/max/fuzz/MaxFuzzInput.h"
#include "standins/max/MaxCustCtrl.h"
#include "standins/max/MaxHold.h"
#include "standins/max/MaxSim.h"
#include "standins/win32/Win32StandIn.h"

namespace {

using max_fuzz::Check;
using max_fuzz::Reader;

// A wall that keeps whether a press it saw is still waiting for its release or a cancel.
class TrackedWall : public MaxObj_WallObj {
public:
    int MouseProc(ViewExp* vpt, int msg, int point, int flags, IPoint2 m, Matrix3& mat) override
    {
        if (msg == MOUSE_POINT) pressed = (flags & MOUSE_LBUTTON) != 0;
        if (msg == MOUSE_ABORT || msg == MOUSE_PROPCLICK) pressed = false;
        return MaxObj_WallObj::MouseProc(vpt, msg, point, flags, m, mat);
    }
    bool pressed = false;
};

const int kMessages[10] = {MOUSE_ABORT, MOUSE_POINT, MOUSE_MOVE, MOUSE_DBLCLICK, MOUSE_FREEMOVE, MOUSE_PROPCLICK,
                           MOUSE_POINT, MOUSE_MOVE,  4,          MOUSE_POINT};

IRollupWindow s_rollup;
ViewExp s_view;
HWND const kView = reinterpret_cast<HWND>(0x77);

void Setup()
{
    const std::string root = (std::filesystem::temp_directory_path() / "kaldo_max_mouse_fuzz").string();
    win32_standin::SetSandbox(root.c_str());
    MaxLoad();
    Check(LibInitialize() == 1);
    MaxPluginDescTable::Get().Init();
    InstallCustomControls();
    InstallToolPanels();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool once = false;
    if (!once) {
        once = true;
        Setup();
    }
    maxsim::Reset();
    maxsim::SetCommandPanelRollup(&s_rollup);
    maxsim::SetViewExp(kView, &s_view);
    maxsim::SetClassDirectory(&LibNumberClasses, &LibClassDesc);
    MaxScene* scene = MaxScene::Get();
    Check(scene != nullptr);
    Reader r{data, size};
    const unsigned phase = r.U8() % 4;
    IObjParam* core = static_cast<IObjParam*>(GetCOREInterface());
    TrackedWall* wall = phase == 2 ? nullptr : CreateHostObject<TrackedWall>();
    INode* node = wall ? core->CreateObjectNode(wall) : nullptr;
    MaxUtilObj* util = phase == 2 ? AsMaxUtilObj(MoveUtil_GetClassDesc()->Create(FALSE)) : nullptr;
    UtilityPanel panel(core);
    if (phase == 0) wall->BeginEditParams(core, BEGIN_EDIT_CREATE, nullptr);
    if (phase == 1) wall->BeginEditParams(core, 0, nullptr);
    if (phase == 2) panel.Open(util);
    if (phase == 3) MaxCreateMouseCallBack::Get()->SetObject(*wall->ThisSL());
    const int begins = maxsim::HoldBegins();
    const Matrix3 start = node ? node->GetNodeTM(0) : Matrix3();
    CreateMouseCallBack* create = wall && (phase == 0 || phase == 3) ? wall->GetCreateMouseCallBack() : nullptr;
    for (int n = 0; n < 64 && !r.End(); ++n) {
        const int msg = kMessages[r.U8() % 10];
        const int flags = int(r.U8());
        const IPoint2 m{int(r.U16() % 2000) - 500, int(r.U16() % 2000) - 500};
        if (create) {
            Matrix3 mat = node->GetNodeTM(0);
            const int answer = create->proc(&s_view, msg, 0, flags, m, mat);
            Check(answer == CREATE_CONTINUE || answer == CREATE_STOP || answer == CREATE_ABORT);
            if (phase == 0) node->SetNodeTM(0, mat);
            if (answer == CREATE_ABORT) break;
        } else {
            const int answer = MaxMouseCallBack::Get()->proc(kView, msg, 0, flags, m);
            Check(answer == 0 || answer == 1);
        }
        if (phase == 3) Check(maxsim::HoldBegins() == begins);
    }
    // The host ends the interaction.
    if (create) {
        Matrix3 mat;
        create->proc(&s_view, MOUSE_ABORT, 0, 0, IPoint2{0, 0}, mat);
    } else if (MaxMouseCallBack::Get()->obj || MaxMouseCallBack::Get()->util) {
        MaxMouseCallBack::Get()->proc(kView, MOUSE_ABORT, 0, 0, IPoint2{0, 0});
    }
    if (wall) Check(!wall->pressed || phase == 3);
    Check(!scene->UndoC()->m_open);
    if (phase == 3) {
        Check(maxsim::HoldBegins() == begins);
        const Matrix3 now = node->GetNodeTM(0);
        for (int i = 0; i < 4; ++i) Check(now.row[i] == start.row[i]);
        MaxCreateMouseCallBack::Get()->ClearObject();
    }
    if (phase == 0 || phase == 1) wall->EndEditParams(core, 0, nullptr);
    if (phase == 2) {
        if (panel.Open()) panel.CloseUtility();
        util->DeleteThis();
    }
    Check(!scene->UndoC()->m_open);
    Check(!theHold.Holding());
    maxsim::Reset();
    return 0;
}
