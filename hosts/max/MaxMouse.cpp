// The call-backs, the command mode, and the object's and the utility's mouse paths.
#include "hosts/max/MaxMouse.h"

#include <cmath>
#include <new>

#include "core/scene/Focus.h"
#include "core/scene/GObj.h"
#include "core/scene/SceneTool.h"
#include "core/tools/Util.h"
#include "hosts/max/MaxNumPanel.h"
#include "hosts/max/MaxObject.h"
#include "hosts/max/MaxScene.h"
#include "hosts/max/MaxUtilObj.h"
#include "hosts/max/MaxWrap.h"

namespace {

// Null before MaxMouseLoad, after MaxMouseUnload and where an allocation failed, so users of the
// Get functions test the pointer.
MaxCreateMouseCallBack* s_create = nullptr;
MaxMouseCallBack* s_mouse = nullptr;
MaxCommandMode* s_mode = nullptr;

bool IsPhasedTool(const Choice& c) { return c.IsTool() && c.Tool() && c.Tool()->IsPhased(); }

// A message that can only come with the button up: one arriving while it is down stands for the
// release the host did not deliver.
bool EndsPress(int msg) { return msg == MOUSE_ABORT || msg == MOUSE_FREEMOVE || msg == MOUSE_PROPCLICK; }

SSlave<Choice> ChoiceHandle(Choice& c)
{
    SSlave<Choice> h;
    h = &c;
    return h;
}

// The scene's viewport on vpt and the world ray under m.
Ray ViewRay(MaxScene& scene, ViewExp* vpt, const IPoint2& m)
{
    Ray ray;
    // The viewport is refreshed together with the ray because SendEvent hands scene.MaxViewportM()
    // on without refreshing it; ViewRay therefore has to run first for the same vpt.
    vpt->MapScreenToWorldRay(float(m.x), float(m.y), ray);
    scene.MaxViewportM().Refresh(vpt);
    return ray;
}

void SendEvent(MaxScene& scene, const Ray& ray, const IPoint2& m, e_MouseEventType type, int flags, ViewExp* vpt)
{
    // The scene's event is filled before Mouse(), which takes no arguments and so has to find the
    // message there.
    scene.MaxEventM().RefreshMaxSystem(ray, m, type, flags, scene.MaxViewportM(), vpt);
    scene.Mouse();
}

// The construction plane with unit axes.
CSys<double> PlaneSystem(const Matrix3& plane)
{
    Matrix3 m = plane;
    for (int i = 0; i < 3; ++i) {
        const Point3 a = m.row[i];
        const double len = std::sqrt(double(a.x) * a.x + double(a.y) * a.y + double(a.z) * a.z);
        // A row of length 0 stays as it is, which avoids dividing by zero. A row (0, 0, 2) becomes
        // (0, 0, 1). The loop stops before row 3, so the plane's origin is not scaled.
        if (len > 0) m.row[i] = a * float(1 / len);
    }
    return MaxWrap::ToCSys(m);
}

}  // namespace

// ---- the instances ----
MaxCreateMouseCallBack* MaxCreateMouseCallBack::Get() { return s_create; }
MaxMouseCallBack* MaxMouseCallBack::Get() { return s_mouse; }
MaxCommandMode* MaxCommandMode::Get() { return s_mode; }

void MaxMouseLoad()
{
    // Each instance is made only where there is none, so a second load keeps the existing ones and
    // the handles they hold.
    if (!s_mode) s_mode = new (std::nothrow) MaxCommandMode();
    if (!s_mouse) s_mouse = new (std::nothrow) MaxMouseCallBack();
    if (!s_create) s_create = new (std::nothrow) MaxCreateMouseCallBack();
}

void MaxMouseUnload()
{
    delete s_create;
    delete s_mouse;
    delete s_mode;
    s_create = nullptr;
    s_mouse = nullptr;
    s_mode = nullptr;
}

// ---- the creation call-back ----
namespace {
// The object's creation still waits for a click: the scene creates it, its tool is in a phase and
// it builds nothing yet (an arc before its end, a chain of one point, a stair before its angle).
bool AwaitsClick(MaxObject& o)
{
    MaxScene* scene = MaxScene::Get();
    Focus* f = scene ? scene->FocusP() : nullptr;
    GObj& g = o.GObjM();
    if (!f || f->m_mode != FOCUS_CREATE || f->ChoiceP() != static_cast<Choice*>(&g) || !IsPhasedTool(g)) return false;
    // The object is built first, so that IsEmpty answers for the clicks received so far and not
    // for an older state.
    o.BuildGObj();
    return g.IsEmpty();
}
}  // namespace

int MaxCreateMouseCallBack::proc(ViewExp* vpt, int msg, int point, int flags, IPoint2 m, Matrix3& mat)
{
    if (!obj) return CREATE_STOP;
    // The inner call carries flags 0, which clears button_down, so this recurses just once. For a
    // MOUSE_ABORT during a press the object sees the release first, then the abort; the release's
    // own answer is dropped.
    if (EndsPress(msg) && button_down) proc(vpt, MOUSE_POINT, point, 0, m, mat);
    else if (msg == MOUSE_POINT) button_down = (flags & MOUSE_LBUTTON) != 0;
    // Read after the replayed release, so a handle that went null during it is noticed here.
    MaxObject* o = obj.Obj();
    if (!o) return CREATE_STOP;
    // Between the clicks of a creation the host moves the mouse with the button up: a hover
    // while the object waits for its next click.
    const bool between = msg == MOUSE_MOVE && !(flags & MOUSE_LBUTTON) && AwaitsClick(*o);
    // Passed on as MOUSE_MOVE, a move with the button up would be answered MAX_MOUSE_DONE and end
    // the creation between two clicks. As MOUSE_FREEMOVE it becomes a hover and is answered
    // MAX_MOUSE_CONTINUE.
    const int r = o->MouseProc(vpt, between ? MOUSE_FREEMOVE : msg, point, flags, m, mat);
    // A release that leaves the object waiting for a click goes on with the creation.
    const bool release = msg == MOUSE_POINT && !(flags & MOUSE_LBUTTON);
    // The handle is compared with o before o is used again, because the object may have gone
    // during MouseProc.
    if (r == MAX_MOUSE_DONE && release && obj.Obj() == o && AwaitsClick(*o)) return CREATE_CONTINUE;
    switch (r) {
        case MAX_MOUSE_CONTINUE:
            return CREATE_CONTINUE;
        case MAX_MOUSE_DONE:
            // A finished object leaves start_new at 0 and a cancelled one sets it to 1;
            // StartNewCreation reports this to the host. A refused press falls to the default
            // branch, which leaves start_new alone.
            start_new = 0;
            return CREATE_STOP;
        case MAX_MOUSE_ENDED:
            start_new = 1;
            return CREATE_STOP;
        default:
            return CREATE_ABORT;
    }
}

BOOL MaxCreateMouseCallBack::StartNewCreation() { return obj && start_new ? TRUE : FALSE; }

// ---- the command mode's call-back ----
void MaxMouseCallBack::SetObject(SSlave<MaxObject> object)
{
    obj = object;
    MaxObject* o = obj.Obj();
    INode* node = o ? o->FindNode() : nullptr;
    // ref_tm is the base that proc measures the node's movement from. As long as the node stays
    // where it is, the matrix computed there is the identity.
    if (node && o->ip) o->ref_tm = node->GetNodeTM(o->ip->GetTime());
}

int MaxMouseCallBack::proc(HWND hwnd, int msg, int point, int flags, IPoint2 m)
{
    // The missing release first, so the press's undo step closes (as in the creation call-back).
    if (EndsPress(msg) && button_down) {
        proc(hwnd, MOUSE_POINT, point, 0, m);
    } else if (msg == MOUSE_MOVE && !button_down) {
        // The press is sent from the move's own position and sets button_down in the inner call,
        // so the following moves go straight through.
        proc(hwnd, MOUSE_POINT, point, flags | MOUSE_LBUTTON, m);
        button_down = true;
    } else if (msg == MOUSE_POINT && (flags & MOUSE_LBUTTON)) {
        button_down = true;
    } else if (msg == MOUSE_POINT) {
        if (!button_down) proc(hwnd, MOUSE_POINT, point, flags | MOUSE_LBUTTON, m);
        button_down = false;
    }
    if (msg == MOUSE_DBLCLICK) {
        // Each of the four calls is a complete pass, node update included. button_down goes true,
        // false, true, false, so no extra press or release is inserted, and the last release gives
        // the answer.
        proc(hwnd, MOUSE_POINT, point, MOUSE_LBUTTON, m);
        proc(hwnd, MOUSE_POINT, point, 0, m);
        proc(hwnd, MOUSE_POINT, point, MOUSE_LBUTTON, m);
        return proc(hwnd, MOUSE_POINT, point, 0, m);
    }
    Interface7* core = GetCOREInterface7();
    if (!core) return 0;
    ViewExp* vpt = &core->GetViewExp(hwnd);
    if (MaxObject* o = obj.Obj()) {
        const TimeValue t = core->GetTime();
        INode* node = o->FindNode();
        // Nothing to move along with the object: the message is not taken.
        if (!node) return 0;
        // The movement of the node relative to ref_tm. With ref_tm a shift of 10 along x and the
        // node at 15, mat is a shift of 5, and mat * ref_tm below puts the node back at 15 unless
        // MouseProc changed either of them.
        Matrix3 mat = node->GetNodeTM(t) * o->ref_tm.Inverse();
        const int r = o->MouseProc(vpt, msg, point, flags, m, mat);
        // The handle is read again because MouseProc clears it when an edit is cancelled; the node
        // is then left alone. ref_tm is read again too, as the first press of a creation replaces
        // it.
        if (MaxObject* still = obj.Obj())
            if (INode* n = still->FindNode()) {
                Matrix3 tm = mat * still->ref_tm;
                n->SetNodeTM(t, tm);
            }
        return r == MAX_MOUSE_ENDED || r == MAX_MOUSE_REFUSED ? 0 : 1;
    }
    if (MaxUtilObj* u = util.Obj()) {
        // Reached only when no object is set. The utility's own answer is dropped, so the host
        // sees the message as taken even after a cancel.
        u->MouseProc(vpt, msg, point, flags, m);
        return 1;
    }
    return 0;
}

// ---- the command mode ----
MouseCallBack* MaxCommandMode::MouseProc(int* numPoints)
{
    if (numPoints) *numPoints = 1;
    return MaxMouseCallBack::Get();
}

void MaxCommandMode::ExitMode()
{
    // Both handles may be null, and each side is ended only if it is still there.
    if (MaxObject* o = obj.Obj()) o->EndMouseMode();
    if (MaxUtilObj* u = util.Obj()) u->EndCommandMode();
}

// ---- the object's mouse path ----
int MaxObject::MouseProc(ViewExp* vpt, int msg, int, int flags, IPoint2 m, Matrix3& mat)
{
    MaxScene* scene = MaxScene::Get();
    // Without the interface, a viewport or the scene nothing is sent and mat stays as it came.
    if (!ip || !vpt || !scene) return MAX_MOUSE_ENDED;
    const TimeValue t = ip->GetTime();
    const Ray ray = ViewRay(*scene, vpt, m);
    if (msg == MOUSE_POINT || msg == MOUSE_MOVE) TouchRefresh();
    GObj& obj = GObjM();
    MaxNumPanel* panel = PanelM();
    auto editedNow = [&] {
        Focus* f = scene->FocusP();
        return f && f->m_mode == FOCUS_EDIT && f->ChoiceP() == static_cast<Choice*>(&obj);
    };
    switch (msg) {
        case MOUSE_ABORT:
        case MOUSE_PROPCLICK:
            if (Focus* f = scene->FocusP()) {
                // Only an edit has the command mode to remove. A cancelled creation just ends the
                // scene's choice. Clearing the call-back's object also keeps its proc from writing
                // the node after this returns.
                if (f->m_mode == FOCUS_EDIT) {
                    if (MaxCommandMode* mode = MaxCommandMode::Get()) ip->DeleteMode(mode);
                    if (MaxMouseCallBack* cb = MaxMouseCallBack::Get()) cb->ClearObject();
                }
                scene->EndChoice();
                SetCreationMatrix(mat, ref_tm, t);
            }
            if (panel) panel->Enable(false);
            ip->RedrawViews(t, REDRAW_NORMAL);
            return MAX_MOUSE_ENDED;
        case MOUSE_POINT: {
            INode* node = FindNode();
            if (!node) return MAX_MOUSE_DONE;
            if (panel) panel->SetNodeMatrix(node->GetNodeTM(t), t);
            if (!(flags & MOUSE_LBUTTON)) {
                SendEvent(*scene, ray, m, MOUSE_UP, flags, vpt);
                SetCreationMatrix(mat, ref_tm, t);
                return MAX_MOUSE_DONE;
            }
            // Only the first press of a creation comes through here. It has to begin the scene's
            // choice and set the object's system before the press is sent below; later clicks of
            // the same creation find creating false.
            if (creating) {
                RefreshWrap(node, 16);
                if (!scene->BeginChoice(FOCUS_CREATE, ChoiceHandle(obj))) {
                    // creating stays true after a refusal, so the next press tries again.
                    if (BUndo* undo = scene->UndoM()) undo->Cancel();
                    return MAX_MOUSE_REFUSED;
                }
                vpt->GetConstructionTM(ref_tm);
                // ref_tm keeps the construction plane as the host gave it, while the object gets
                // the plane with unit axes.
                obj.SyncPlatfCSys(PlaneSystem(ref_tm), 2);
                creating = false;
            }
            SendEvent(*scene, ray, m, MOUSE_DOWN, flags, vpt);
            SetCreationMatrix(mat, ref_tm, t);
            if (editedNow()) {
                if (panel) panel->TouchRefreshParam();
                ip->RedrawViews(t, REDRAW_NORMAL);
            }
            return MAX_MOUSE_CONTINUE;
        }
        case MOUSE_MOVE:
            // A drag reaches the scene only for a phased tool; otherwise a move just brings mat up
            // to date.
            if ((flags & MOUSE_LBUTTON) && IsPhasedTool(obj)) {
                SendEvent(*scene, ray, m, MOUSE_DRAG, flags, vpt);
                if (editedNow()) {
                    if (panel) panel->TouchRefreshParam();
                    ip->RedrawViews(t, REDRAW_NORMAL);
                }
                return MAX_MOUSE_CONTINUE;
            }
            SetCreationMatrix(mat, ref_tm, t);
            return MAX_MOUSE_DONE;
        case MOUSE_FREEMOVE:
            SendEvent(*scene, ray, m, MOUSE_HOVER, flags, vpt);
            ip->RedrawViews(t, REDRAW_NORMAL);
            return MAX_MOUSE_CONTINUE;
        default:
            return MAX_MOUSE_CONTINUE;
    }
}

// ---- the utility's mouse path ----
bool MaxUtilObj::MouseProc(ViewExp* vpt, int msg, int, int flags, IPoint2 m)
{
    MaxScene* scene = MaxScene::Get();
    if (!ip || !vpt || !scene) return false;
    const TimeValue t = ip->GetTime();
    const Ray ray = ViewRay(*scene, vpt, m);
    Util& util = UtilM();
    MaxNumPanel* panel = PanelM();
    switch (msg) {
        case MOUSE_ABORT:
        case MOUSE_PROPCLICK:
            // Cancelling goes in two steps: the first ends the focused choice, and only a cancel
            // with no choice in focus closes the utility.
            if (scene->FocusChoice()) {
                scene->EndChoice();
                if (panel) panel->Enable(false);
            } else if (iu) {
                iu->CloseUtility();
            }
            ip->RedrawViews(t, REDRAW_NORMAL);
            return false;
        case MOUSE_POINT:
            if (flags & MOUSE_LBUTTON) {
                // Later presses find the utility already in focus and continue the same choice
                // instead of beginning a new one.
                if (scene->FocusChoice() != static_cast<Choice*>(&util)) {
                    if (panel) panel->Enable(true);
                    scene->BeginChoice(FOCUS_UTIL, ChoiceHandle(util));
                }
                SendEvent(*scene, ray, m, MOUSE_DOWN, flags, vpt);
                scene->Modify();
                ip->RedrawViews(t, REDRAW_NORMAL);
                return true;
            }
            SendEvent(*scene, ray, m, MOUSE_UP, flags, vpt);
            scene->Modify();
            return true;
        case MOUSE_MOVE:
            if ((flags & MOUSE_LBUTTON) && IsPhasedTool(util)) {
                // Press, release and drag are followed by Modify(); a hover is not, since it only
                // redraws.
                SendEvent(*scene, ray, m, MOUSE_DRAG, flags, vpt);
                scene->Modify();
                ip->RedrawViews(t, REDRAW_NORMAL);
            }
            return true;
        case MOUSE_FREEMOVE:
            SendEvent(*scene, ray, m, MOUSE_HOVER, flags, vpt);
            ip->RedrawViews(t, REDRAW_NORMAL);
            SetCursor(LoadCursor(nullptr, IDC_ARROW));
            return true;
        default:
            return false;
    }
}
