// Scene: the focus and its choices, the mouse dispatch, drawing, the wrap lists and the selection.
#include "core/scene/Scene.h"

#include "core/cell/values/ContCellPool.h"
#include "core/foundation/Crc.h"
#include "core/foundation/Language.h"
#include "core/foundation/SysIO.h"
#include "core/mesh/MeshCheck.h"
#include "core/options/Opt.h"
#include "core/options/SnapOpt.h"
#include "core/scene/BEvent.h"
#include "core/scene/Choice.h"
#include "core/scene/EditMesh.h"
#include "core/scene/EventPick.h"
#include "core/scene/GObj.h"
#include "core/scene/SceneTool.h"
#include "core/scene/Ucs.h"

#include <new>

namespace {
// The classes the scene tells apart by key; their headers are in higher layers.
constexpr unsigned long long kCsToolKey = Crc64OfName("CsTool");
// Compared with a focus's inheritance chain: a focus on this class edits the meshes of the
// selected wraps, while one on GObj works on a single object.
constexpr unsigned long long kUtilKey = Crc64OfName("Util");

// A list entry from the record pool; deleted through its base's virtual destructor.
class ListHandle final : public SSlave<Wrap> {
public:
    explicit ListHandle(const SSlave<Wrap>& h) noexcept : SSlave<Wrap>(h) {}
    KALDO_POOLED_RECORD(ListHandle)
};

// Values of SnapOpt::kMode that Draw and Mouse react to. Auto shows the choice's work UCS or the
// one under the cursor; Fix falls back to the UCS kept from an earlier choice.
constexpr int kModeAuto = 1;
constexpr int kModeFix = 2;

const Tag* SnapTag(int position)
{
    // Null when there are no options or the item at kSnapData is not a SnapOpt, so callers need a
    // default for that case.
    const Opt* opt = g_opt.Obj();
    const SnapOpt* s = opt ? dynamic_cast<const SnapOpt*>(opt->Item(Opt::kSnapData)) : nullptr;
    return s ? s->TagValueAt(position) : nullptr;
}

// The fallback serves only when the option has no tag; a stored 0 is returned as 0.
int SnapInt(int position, int fallback)
{
    const Tag* tag = SnapTag(position);
    return tag ? tag->Int() : fallback;
}

// Tests the slot, then the wrap behind the handle, then its validity; each test guards the
// dereference in the next.
bool IsLiveValid(const SSlave<Wrap>* h) { return h && h->Obj() && h->Obj()->IsValid(); }

DynamicString<char>* NewText(const char* text) { return new (std::nothrow) DynamicString<char>(text ? text : ""); }

void AddName(Container<DynamicString<char>>& out, const Wrap* w)
{
    // A handle whose wrap is gone still gets a row, so the handle lists in the statistics keep one
    // row per slot.
    if (!w) {
        out.Move(NewText("empty SL"), 16);
        return;
    }
    const DynamicString<char> name = w->Name();
    out.Move(NewText(name.Text()), 16);
}
}  // namespace

Scene::Scene() = default;

Scene::~Scene()
{
    // The handle lists are emptied while the wraps they name still exist; the wrap lists follow,
    // and the focus goes last.
    m_sel_wraps.Reset();
    m_all_wraps.Reset();
    m_host_wraps.Reset();
    m_obj_wraps.Reset();
    m_hover_ucs.ResetObj();
    m_prev_ucs.ResetObj();
    m_focus.ResetObj();
}

// ---- host ----

void Scene::SyncAll()
{
    // Runs downwards because deleting entry i moves only entries that were already visited.
    for (int i = m_obj_wraps.Count() - 1; i >= 0; --i) {
        const Wrap* w = m_obj_wraps[i];
        if (!w || !w->IsValid()) m_obj_wraps.Delete(i);
    }
    m_host_wraps.Reset();
    // Must follow both deletions above: only then do the handles of the removed wraps read null.
    ShrinkContEmpty(m_all_wraps);
    KALDO_ASSERT_VALID(CheckScene, *this);
}

// Leaves the selection empty and raises the counter on every call, even when nothing was selected
// before.
void Scene::SyncSel()
{
    m_sel_wraps.Reset();
    ++m_sel_count;
}

// The empty handle means that no node was made; CMD_CreateGObj takes it as failure and cancels its
// undo step.
SSlave<Wrap> Scene::CreateGObjNode(const char*, unsigned long long) { return SSlave<Wrap>(); }
SSlave<Wrap> Scene::CreateGObjNodeGrowing(const char* name, unsigned long long key, int)
{
    return CreateGObjNode(name, key);
}
SSlave<Wrap> Scene::CreateKaldoObjNode(const char*, int) { return SSlave<Wrap>(); }
SSlave<Wrap> Scene::CreatePlatfMeshNode(const char*, Elements&, int) { return SSlave<Wrap>(); }
bool Scene::DeleteNode(SSlave<Wrap> w) { return Wrap::DeleteNode(w); }

// ---- focus ----

Choice* Scene::FocusChoice() const
{
    const Focus* f = m_focus.Obj();
    return f ? f->ChoiceP() : nullptr;
}

Wrap* Scene::SuggestWrap() const
{
    const Focus* f = m_focus.Obj();
    return f ? f->SuggestP() : nullptr;
}

bool Scene::IsFocusInherited(unsigned long long key) const
{
    const Focus* f = m_focus.Obj();
    return f && f->IsInherited(key);
}

void Scene::ReAllocFocus(unsigned long long key)
{
    // The old focus is ended first, which also ends its choice and closes an open undo step. If
    // the allocation below fails, the scene is left without a focus.
    if (m_focus) ResetFocus();
    m_focus.SetObj(new (std::nothrow) Focus(key));
    Focus* f = m_focus.Obj();
    if (!f) return;
    if (f->IsInherited(GObj::kShortKey)) {
        // The full sync is skipped when the last focus ended no more than kSyncPause ticks ago.
        // When a live focus is replaced, ResetFocus has stamped the time just above, so the
        // difference covers only the few calls in between. The selection is renewed either way.
        if (SysIO::Ticks() - m_focus_reset_time > kSyncPause) SyncAll();
        SyncSel();
    } else if (f->IsInherited(kUtilKey)) {
        SyncSel();
    }
}

void Scene::CloseOpenStep()
{
    // Does nothing when no step is open, so it may also be called after a normal release has ended
    // the step.
    BUndo* undo = UndoM();
    if (undo && undo->m_open) undo->End(LWMakeString("KALDO tool adjusted"));
}

void Scene::ResetFocus()
{
    // EndChoice reads the focus, its choice and its key, so it has to run before the focus is
    // released below.
    if (Focus* f = m_focus.Obj())
        if (f->ChoiceP()) EndChoice();
    // A focus change in the middle of a drag (a palette, a command, a script) gets no mouse-up.
    CloseOpenStep();
    // Nor does a later Modify belong to that drag's step.
    m_step_modifies = -1;
    m_focus.ResetObj();
    m_focus_reset_time = SysIO::Ticks();
}

bool Scene::BeginChoice(e_FocusMode mode, SSlave<Choice> choice)
{
    // Counted before the checks, so a call that returns false for want of a usable focus counts as
    // well.
    ++m_choice_count;
    // A new use of a choice may tell its error once again, and repeats nothing of an earlier step.
    if (SysIO* io = sys.ObjDefer()) io->ClearMessageLatch();
    m_step_modifies = -1;
    Focus* f = m_focus.Obj();
    if (!f) return false;
    // An object focus goes straight to Refresh. A utility focus first renews the wraps and the
    // selection, then records each selected wrap's present coordinate system as the starting one
    // for its mesh edits. Any other focus is refused.
    if (!f->IsInherited(GObj::kShortKey)) {
        if (!f->IsInherited(kUtilKey)) return false;
        SyncAll();
        SyncSel();
        for (int i = 0; i < m_sel_wraps.Count(); ++i)
            if (IsLiveValid(m_sel_wraps[i])) {
                Wrap* w = m_sel_wraps[i]->Obj();
                w->EditMeshM().SetDownCSys(w->NodeCSys());
            }
    }
    f->Refresh(mode, choice, *this);
    // Read back from the focus, since Refresh was handed the choice and decides what the focus
    // holds. A choice that needs a suggested wrap and has none is marked here, before the first
    // mouse event.
    Choice* c = f->ChoiceP();
    if (c && c->IsSuggestNecessary() && !f->SuggestP()) c->SetSuggestDirt(2);
    return true;
}

void Scene::EndChoice()
{
    // Ends the choice but keeps the focus, so another choice can begin on it. An object focus
    // saves the work UCS, resets the object's own edit mesh and renews the selection; a utility
    // focus resets the choice and the edit meshes of all live selected wraps.
    Focus* f = m_focus.Obj();
    if (!f) return;
    if (Choice* c = f->ChoiceP()) {
        if (f->IsInherited(GObj::kShortKey)) {
            if (c->IsToolCast(kCsToolKey)) {
                // Only a UCS the tool computed is worth keeping for the next tool in mode "Fix".
                const SceneTool* tool = c->Tool();
                const Ucs* work = tool ? tool->WorkUcsC() : nullptr;
                // A clone, so the kept UCS does not depend on the tool. If the tool has no defined
                // UCS, the one kept earlier stays.
                if (work && work->m_defined) m_prev_ucs.SetObj(work->Clone());
            }
            if (const GObj* obj = dynamic_cast<const GObj*>(c))
                if (Wrap* own = obj->m_wrap.Obj()) own->EditMeshM().Reset();
            f->m_choice = static_cast<const Choice*>(nullptr);
            SyncSel();
        } else if (f->IsInherited(kUtilKey)) {
            c->Reset();
            f->m_choice = static_cast<const Choice*>(nullptr);
            for (int i = 0; i < m_sel_wraps.Count(); ++i)
                if (IsLiveValid(m_sel_wraps[i])) m_sel_wraps[i]->Obj()->EditMeshM().Reset();
        }
    }
    // Reached for every focus, also one without a choice, so mode and suggestion are cleared in
    // any case.
    f->m_mode = FOCUS_IDLE;
    f->m_suggest = static_cast<const Wrap*>(nullptr);
}

// ---- the host's input ----

int Scene::Mouse()
{
    // One event passes through in a fixed order: a press opens the undo step and arms the Modify
    // counter, the suggestion state decides whether the choice sees the event, and a release
    // closes the step.
    Focus* f = m_focus.Obj();
    BEvent* ev = m_event;
    if (!f || !ev) return 0;
    const e_MouseEventType t = ev->type;
    BUndo* undo = UndoM();
    SSlave<Choice> choice;
    choice = f->ChoiceP();
    // Opened before the choice sees the press, so that its changes fall into the step. A press
    // that finds a step already open joins it.
    if (t == MOUSE_DOWN && choice.Obj() && undo && !undo->m_open) undo->Begin("Mouse", "FEATURE DISABLED IN RELEASE!");
    if (t == MOUSE_DOWN) {
        // Zero arms the counter: the first Modify of this press has nothing to revert. A value of
        // -1 means that Modify belongs to no press and never reverts.
        m_step_modifies = 0;
        m_step_released = false;
        // A utility's mesh edits start from the meshes as this press finds them, so that the
        // presses of one choice compose; within the press the undo revert keeps that state.
        if (choice.Obj() && f->IsInherited(kUtilKey))
            for (int i = 0; i < m_sel_wraps.Count(); ++i)
                if (IsLiveValid(m_sel_wraps[i])) m_sel_wraps[i]->Obj()->EditMeshM().ReadInputAgain();
    } else if (t == MOUSE_UP) {
        m_step_released = true;
    } else if (t == MOUSE_HOVER) {
        // A hover means no button is held, so a later Modify must not revert the result of the
        // finished drag.
        m_step_modifies = -1;
    }

    int result = 0;
    if (!choice.Obj()) {
        if (t == MOUSE_HOVER) {
            // Dropped on every hover and rebuilt only if the options and the prototype allow it,
            // so switching hovering off leaves no stale UCS to draw.
            m_hover_ucs.ResetObj();
            const Choice* proto = f->PrototypeP();
            if (SnapInt(SnapOpt::kHover, 0) != 0 && SnapInt(SnapOpt::kMode, kModeAuto) == kModeAuto && proto &&
                proto->IsToolCast(kCsToolKey)) {
                m_hover_ucs.SetObj(new (std::nothrow) Ucs());
                if (Ucs* h = m_hover_ucs.Obj()) h->Alloc(*ev, *this, SnapInt(SnapOpt::kCorner, 0));
            }
            f->Refresh(FOCUS_IDLE, SSlave<Choice>(), *this);
        }
    } else {
        Choice& c = *choice.Obj();
        int pending = 0;
        // State 1 is still looking for a suggested wrap: hovering renews the suggestion, a press
        // settles it or warns when a necessary one is missing. In states 2 and 3 the release
        // clears the mark and renews an object's link to its parent. Otherwise a press sets the
        // mark.
        switch (c.SetSuggestValue()) {
            case 1:
                if (t == MOUSE_HOVER) f->RefreshSuggest(2, c, *this);
                else if (t == MOUSE_DOWN) {
                    c.SetSuggestDirt(3);
                    if (c.IsSuggestNecessary() && !f->SuggestP())
                        if (SysIO* io = sys.ObjDefer()) io->MessageWarning(c.SuggestNoteA(), c.SuggestNoteB());
                }
                pending = kMouseParentPick;
                break;
            case 2:
            case 3:
                if (t == MOUSE_UP) {
                    c.SetSuggestDirt(0);
                    if (GObj* obj = dynamic_cast<GObj*>(&c)) obj->RefreshLinkToParent();
                }
                break;
            default:
                if (t == MOUSE_DOWN) c.SetSuggestDirt(2);
                break;
        }
        // Asked again because the switch may have changed the state. Only 0 and 2 let the choice
        // see the event. If the state was 1 before and is still 1, the result is kMouseParentPick;
        // if it was 3 and stays 3, pending was never set and the result is 0.
        const int s = c.SetSuggestValue();
        result = s == 0 || s == 2 ? c.Mouse(*this) : pending;
    }
    // Closed only after the choice has handled the release, so changes made on release still
    // belong to the step.
    if (undo && undo->m_open && t == MOUSE_UP) undo->End(LWMakeString("KALDO tool adjusted"));
    return result;
}

void Scene::Draw(Viewport& v)
{
    if (Focus* f = m_focus.Obj()) {
        const int mode = SnapInt(SnapOpt::kMode, kModeAuto);
        const Ucs* work = nullptr;
        Choice* c = f->ChoiceP();
        if ((mode == kModeAuto || mode == kModeFix) && c && c->IsToolCast(kCsToolKey)) {
            const SceneTool* tool = c->Tool();
            work = tool ? tool->WorkUcsC() : nullptr;
            // An undefined work UCS counts as none, which lets the hover UCS or the kept one be
            // drawn in its place.
            if (work && !work->m_defined) work = nullptr;
        }
        if (const BEvent* ev = m_event) {
            if (mode == kModeAuto) {
                if (work) work->Draw(v, *ev, BRUSH_GREEN);
                else if (const Ucs* h = m_hover_ucs.Obj()) h->Draw(v, *ev, BRUSH_DARK_GREEN);
            } else if (mode == kModeFix) {
                if (work) work->Draw(v, *ev, BRUSH_RED);
                else if (const Ucs* p = m_prev_ucs.Obj()) p->Draw(v, *ev, BRUSH_RED);
            }
        }
        f->Draw(v, *this);
        if (const BEvent* ev = m_event) ev->Draw(v);
    }
    // Outside the focus test: the statistics are drawn without a focus too.
    m_stats.Draw(v, *this);
}

bool Scene::Build()
{
    // The cast of a null choice is null, so a missing choice and one that is no object both return
    // false.
    GObj* obj = dynamic_cast<GObj*>(FocusChoice());
    return obj && obj->Build();
}

void Scene::Modify()
{
    Choice* c = FocusChoice();
    if (!c) return;
    // Keeps only the latest result of a drag. The press sets the counter to 0; the first call
    // reverts nothing and makes it 1; the second reverts the first result and makes it 2. Three
    // calls thus leave one change, not three added up. Outside a press the counter stays -1 and
    // nothing is reverted.
    if (m_step_modifies > 0)
        if (BUndo* undo = UndoM()) undo->Revert();
    if (m_step_modifies >= 0) ++m_step_modifies;
    // The call after the release is the step's last.
    if (m_step_released) m_step_modifies = -1;
    c->Modify();
}

void Scene::RefreshAfterUndo()
{
    SyncAll();
    SyncSel();
}

// ---- wraps and the selection ----

SSlave<Wrap> Scene::MoveWrap(Wrap* w, int step)
{
    // Takes ownership of w. On an empty result w has been deleted, whichever list failed, and the
    // caller must not use it again.
    if (!w) return SSlave<Wrap>();
    // Kinds 3 and 4 are listed with the scene's own objects, which SyncAll keeps while they are
    // valid; the others go to the host list, which SyncAll empties.
    Container<Wrap>& list = w->m_kind == 3 || w->m_kind == 4 ? m_obj_wraps : m_host_wraps;
    const int before = list.Count();
    list.Move(w, step);
    // A list that could not grow deleted w.
    if (list.Count() == before) return SSlave<Wrap>();
    SSlave<Wrap> handle = w->Handle();
    const int listed = m_all_wraps.Count();
    SSlave<Wrap>* entry = NewListHandle(handle);
    if (entry) m_all_wraps.Move(entry, step);
    // The unchanged count covers both failures: no memory for the entry, and a list that could not
    // take it. The wrap was added last, so the last index removes exactly this one.
    if (m_all_wraps.Count() == listed) {
        // A wrap no handle names would be missed by every walk: it goes again.
        list.Delete(list.Count() - 1);
        return SSlave<Wrap>();
    }
    KALDO_ASSERT_VALID(CheckScene, *this);
    return handle;
}

SSlave<Wrap>* Scene::NewListHandle(const SSlave<Wrap>& h) { return new (std::nothrow) ListHandle(h); }

void Scene::ShrinkSelWrapsM()
{
    for (int i = m_sel_wraps.Count() - 1; i >= 0; --i)
        if (!IsLiveValid(m_sel_wraps[i])) m_sel_wraps.Delete(i);
}

SSlave<Wrap> Scene::CalcSelObj()
{
    // Dead and invalid entries are removed from the selection itself, so slot 0 below is the first
    // usable wrap.
    ShrinkSelWrapsM();
    return m_sel_wraps.Count() > 0 ? *m_sel_wraps[0] : SSlave<Wrap>();
}

SSlave<Wrap> Scene::CalcPickObj()
{
    SObject<EventPick> pick;
    if (!CalcPolPick(pick) || !pick || !pick->wrapPick) return SSlave<Wrap>();
    // The handle is returned by value, since the pick that holds it ends with this function.
    return pick->wrapPick->m_wrap;
}

void Scene::CalcStatsTexts(Container<DynamicString<char>>& names, Container<DynamicString<char>>& hostNames,
                           Container<DynamicString<char>>& allNames, Container<DynamicString<char>>& selNames) const
{
    // The wrap lists leave out invalid wraps, whereas the two handle lists below write every slot,
    // so their row counts can differ.
    for (int i = 0; i < m_obj_wraps.Count(); ++i)
        if (const Wrap* w = m_obj_wraps[i]; w && w->IsValid()) AddName(names, w);
    for (int i = 0; i < m_host_wraps.Count(); ++i)
        if (const Wrap* w = m_host_wraps[i]; w && w->IsValid()) AddName(hostNames, w);
    for (int i = 0; i < m_all_wraps.Count(); ++i) AddName(allNames, m_all_wraps[i] ? m_all_wraps[i]->Obj() : nullptr);
    for (int i = 0; i < m_sel_wraps.Count(); ++i) AddName(selNames, m_sel_wraps[i] ? m_sel_wraps[i]->Obj() : nullptr);
}

void Scene::SelectAll()
{
    SyncAll();
    for (int i = 0; i < m_all_wraps.Count(); ++i)
        if (IsLiveValid(m_all_wraps[i])) m_all_wraps[i]->Obj()->SelectNodeInScene();
    SyncSel();
}

void Scene::CMD_SelectAll(Scene& scene) { scene.SelectAll(); }

bool Scene::CMD_CreateGObj(Scene& scene, const char* name, const char* className)
{
    BUndo* undo = scene.UndoM();
    // Begun before the node is made, so that creation falls into the step; every failure below
    // cancels it.
    if (undo) undo->Begin("CMD_CreateGObj", className ? className : "");
    // The class name comes from scripts: only a registered object class with a factory is made.
    const unsigned long long key = className ? Crc64OfName(className) : 0;
    const s_CellDescriptor* d = key ? Cell::FindDescriptor(key) : nullptr;
    const bool made = d && d->Create && d->Create != &CellFactoryMakingNothing &&
                      (key == GObj::kShortKey || Cell::IsInherited(key, GObj::kShortKey));
    SSlave<Wrap> node = made ? scene.CreateGObjNodeGrowing(name ? name : "", key, 1) : SSlave<Wrap>();
    Wrap* w = node.Obj();
    GObj* obj = w ? w->GObjM() : nullptr;
    // One test for all failures: a refused class name, a node that was not created, and a wrap
    // that carries no object.
    if (!obj) {
        if (undo) undo->Cancel();
        return false;
    }
    obj->SyncPlatfCSys(w->NodeCSys(), 2);
    if (undo) undo->End(LWMakeString("Object created"));
    return true;
}

// ---- validator ----

bool Scene::CheckScene(const Scene& scene, const char** why)
{
    // Stores the reason only if the caller asked for one; the text is a literal and needs no
    // release.
    auto fail = [why](const char* text) {
        if (why) *why = text;
        return false;
    };
    // Checks both directions: each held wrap has exactly one handle, where 0 would hide it from
    // the walks and 2 would visit it twice, and each live handle names a held wrap.
    const Container<Wrap>* lists[2] = {&scene.m_obj_wraps, &scene.m_host_wraps};
    for (const Container<Wrap>* list : lists)
        for (int i = 0; i < list->Count(); ++i) {
            const Wrap* w = (*list)[i];
            if (!w) return fail("a wrap list holds an empty slot");
            int named = 0;
            for (int k = 0; k < scene.m_all_wraps.Count(); ++k)
                if (scene.m_all_wraps[k] && scene.m_all_wraps[k]->Obj() == w) ++named;
            if (named != 1) return fail("a wrap is not named by exactly one all-wraps handle");
        }
    for (int k = 0; k < scene.m_all_wraps.Count(); ++k) {
        const SSlave<Wrap>* h = scene.m_all_wraps[k];
        if (!h) return fail("the all-wraps list holds an empty slot");
        const Wrap* w = h->Obj();
        // A handle may outlive its wrap until the next clean-up, so reading null is allowed here;
        // an empty slot is not.
        if (!w) continue;
        bool held = false;
        for (const Container<Wrap>* list : lists)
            for (int i = 0; i < list->Count() && !held; ++i) held = (*list)[i] == w;
        if (!held) return fail("an all-wraps handle reads a wrap the scene does not hold");
    }
    for (int k = 0; k < scene.m_sel_wraps.Count(); ++k)
        if (!scene.m_sel_wraps[k]) return fail("the selection holds an empty slot");
    const BUndo* undo = scene.UndoC();
    if (undo && undo->StepCount() > BUndo::kMaxSteps) return fail("the undo keeps more than 10 steps");
    return true;
}

// ---- user coordinate systems ----

Ucs* Scene::PrevUcsDefer() { return m_prev_ucs.ObjDefer(); }

// ---- snapping against the scene ----

void Scene::CalcBB(Container<SSlave<Wrap>>& out, double tol)
{
    // Collects the wraps whose world box passes near the cursor. It also removes dead handles on
    // the way, so the list may shrink, and candidates come out in reverse list order.
    const BEvent* ev = m_event;
    if (!ev) return;
    const GObj* edited = dynamic_cast<const GObj*>(FocusChoice());
    const int axis = int(ev->NewPAxis());
    for (int i = m_all_wraps.Count() - 1; i >= 0; --i) {
        const SSlave<Wrap>* h = m_all_wraps[i];
        const Wrap* w = h ? h->Obj() : nullptr;
        if (!w) {
            m_all_wraps.DeleteFast(i);
            continue;
        }
        // An invalid wrap keeps its handle until SyncAll drops the wrap: every wrap the scene
        // owns stays listed.
        if (!w->IsValid() || w->m_kind == Wrap::kKindNone) continue;
        // The object being edited must not offer its own geometry to its own handles.
        if (w->IsObjWrap() && edited && w->GObjC() == edited) continue;
        const CSys<double> cs = w->CalcWrapCSys();
        const BBox<double, false> box = w->BoxWorld(&cs);
        // A node without geometry has no box to pass (its inverted one would make an endless
        // bubble).
        if (!box.IsValid()) continue;
        // Stays false for a view axis outside the known ones, so such a view yields no candidates.
        bool kept = false;
        if (axis == Viewport::kPerspective) {
            BBubble<double> b;
            b.Set2PntPersp(box.min, box.max);
            // The sphere test takes the squared tolerance, the box test below the plain one.
            kept = ev->IsIntersectBubble(b, tol * tol);
        } else if (axis >= 0 && axis < Viewport::kPerspective) {
            kept = ev->IsIntersectBox(box, tol);
        }
        if (!kept) continue;
        if (SSlave<Wrap>* copy = new (std::nothrow) SSlave<Wrap>(*h)) out.Move(copy, 16);
    }
}

void Scene::CalcSceneSnap(const Ucs& ucs, const SSlave<Hnd>& hnd)
{
    BEvent* ev = m_event;
    if (!ev) return;
    // Old candidates go first; constraint, geometry, edge and UCS candidates are then gathered,
    // and RefreshSnapOut comes last because it needs them all.
    ev->ResetSnap();
    ev->SnapConstrain(hnd, ucs);
    const Viewport* v = ev->viewport.Obj();
    const double pix = v ? v->m_pixelSize : 1.0 / 6300.0;
    // The option counts pixels, so the reach on screen stays equal at every zoom: 10 pixels of
    // size 0.02 give a tolerance of 0.2.
    const double tol = double(SnapInt(SnapOpt::kSnapPix, 10)) * pix;
    const Opt* opt = g_opt.Obj();
    const SnapOpt* so = opt ? dynamic_cast<const SnapOpt*>(opt->Item(Opt::kSnapData)) : nullptr;
    // Without snap options the mask is 0, and the meshes and polygons return at once without
    // offering anything.
    const f_PickMask mask = so ? so->CalcSnapMask() : 0;
    Container<SSlave<Wrap>> candidates;
    CalcBB(candidates, tol);
    for (int i = 0; i < candidates.Count(); ++i) {
        Wrap* w = candidates[i] ? candidates[i]->Obj() : nullptr;
        if (!w) continue;
        SSlave<GObj> snapObj = w->EditMeshM().SnapObjDefer();
        if (const GObj* g = snapObj.Obj()) g->CalcNearSnap(*ev, hnd, *candidates[i], mask);
    }
    ev->SnapGeomEdg(hnd, ucs);
    ev->SnapUcs(hnd, ucs);
    ev->RefreshSnapOut();
}

bool Scene::CalcPolPick(SObject<EventPick>& out)
{
    // Uses the event's snap list as working space, so candidates gathered there before do not
    // survive the call.
    out.ResetObj();
    BEvent* ev = m_event;
    if (!ev) return false;
    Container<SSlave<Wrap>> candidates;
    // Practically no reach beyond the box: only a face under the cursor counts here, not one
    // nearby.
    CalcBB(candidates, 1e-10);
    for (int i = 0; i < candidates.Count(); ++i) {
        Wrap* w = candidates[i] ? candidates[i]->Obj() : nullptr;
        if (!w) continue;
        SSlave<GObj> snapObj = w->EditMeshM().SnapObjDefer();
        // With PICK_POL alone no corner or edge is listed, so a polygon goes on to its face test.
        // The empty handle marks candidates that belong to no tool handle.
        if (const GObj* g = snapObj.Obj()) g->CalcNearSnap(*ev, SSlave<Hnd>(), *candidates[i], PICK_POL);
    }
    // Cloned before ResetSnap below, because the best pick belongs to the event. A pick without a
    // wrap is no hit, and out then stays empty.
    if (const EventPick* best = ev->CalcBestEPick(); best && best->wrapPick) out.SetObj(best->Clone());
    ev->ResetSnap();
    return out.Obj() != nullptr;
}
