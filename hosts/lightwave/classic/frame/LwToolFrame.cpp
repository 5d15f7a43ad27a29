// The classic tool frame's common steps.
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

#include "core/curves/CGroups.h"
#include "core/curves/Curs.h"
#include "core/foundation_cells/UnitsData.h"
#include "core/options/GlobalOpt.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "hosts/lightwave/servmain.h"

LwModCommand* localm = nullptr;

namespace LwFrame {

bool Accept(int version, int expected, LwGlobalFunc global)
{
    // The version is judged before anything else changes: a refused activation leaves the
    // snapshots and the loaded options as they were.
    if (!LwAcceptActivation(version, expected, global, true)) return false;
    // A command may edit the mesh (or have Modeler do it) outside any tool's build.
    LwElements::ForgetCurrentSnapshots();
    LoadOptions(options, g_opt);
    return true;
}

void InstallSnap(CSnap* snap)
{
    if (LwScene* scene = lw_scene.Obj()) scene->m_snap = static_cast<const CSnap*>(snap);
}

void ReleaseSnap(CSnap* snap)
{
    LwScene* scene = lw_scene.Obj();
    // Only the handle's own engine is released. If another tool has installed its snap since, the
    // done of the earlier tool must leave that one in place.
    if (scene && snap && scene->m_snap.Obj() == snap) scene->m_snap = static_cast<const CSnap*>(nullptr);
}

void FillTool(LwMeshEditTool* local, void* record, LwToolFuncs* funcs, int (*test)(void*),
              const char* (*build)(void*, LwMeshEditOp*), void (*end)(void*, int))
{
    // Only these slots are written; any other entry of funcs keeps what it held, so the tool has
    // to set its own.
    funcs->start = nullptr;
    local->instance = record;
    local->tool = funcs;
    local->test = test;
    local->build = build;
    local->end = end;
}

void Finish(BTool* tool, int& test)
{
    if (tool) tool->FocusOptTags();
    test = kLwTestUpdate;
}

LwEvent* SceneEvent() { return lw_scene.Obj() ? &lw_scene->m_lwEvent : nullptr; }

void Draw(LwWireDrawAccess* access, CSnap* snap, BTool* tool, int& dirty)
{
    if (access) {
        LwViewport viewport;
        viewport.RefreshDraw(access, snap);
        if (tool) tool->Draw(viewport);
    }
    // Cleared even without an access, so a draw call that could show nothing still counts as the
    // redraw.
    dirty = 0;
}

const char* Help()
{
    msg.DrawMessages();
    return nullptr;
}

int Count(BTool* tool) { return tool ? tool->HndCount() : 0; }

int Handle(BTool* tool, double pos[3], int i)
{
    LwEvent* ev = SceneEvent();
    if (!tool || !ev || !pos) return 0;
    // pos goes in and out: the tool works on a copy it may move, and the copy is written back
    // whatever the answer. Without a tool, a scene event or pos, the answer is 0 and pos is
    // untouched.
    Vec3<double> p(pos[0], pos[1], pos[2]);
    const int answer = tool->Handle(*ev, p, i);
    pos[0] = p.x;
    pos[1] = p.y;
    pos[2] = p.z;
    return answer;
}

int Down(LwToolEvent* event, LwViewport& viewport, BTool* tool, int& test)
{
    LwEvent* ev = SceneEvent();
    // The press is still answered with 1 here, but test keeps its old value and the tool does not
    // hear of it.
    if (!event || !ev) return 1;
    // The event refreshes the viewport itself: one refresh per down keeps the perspective
    // calibration's two slots on two downs.
    ev->Down(event, &viewport);
    if (tool) tool->MouseDown(*ev, *lw_scene.Obj());
    test = (event->flags & kLwToolFlagAltButton) ? kLwTestClone : kLwTestUpdate;
    return 1;
}

int Adjust(LwToolEvent* event, int i, BTool* tool, int& test, int& dirty)
{
    LwEvent* ev = SceneEvent();
    if (event && ev) {
        // The event takes in the drag first, because MouseMove reads the movement from it; Refresh
        // then follows the tool's new state. Test and dirty are set below even when there was no
        // event or tool.
        ev->Adjust(event);
        if (tool) {
            tool->MouseMove(*ev, *lw_scene.Obj());
            tool->Refresh();
        }
    }
    test = kLwTestUpdate;
    dirty = kLwDirtyWireframe | kLwDirtyHelp;
    return i;
}

void Event(int code, BTool* tool, int& test, int& dirty)
{
    if (code != kLwToolEventDrop && code != kLwToolEventReset && code != kLwToolEventActivate) return;
    if (tool) tool->Reset();
    test = kLwTestUpdate;
    dirty = kLwDirtyWireframe | kLwDirtyHelp;
}

double PixelSize()
{
    const LwEvent* ev = SceneEvent();
    // Both the event and its viewport may be absent, for example when a build asks for a tolerance
    // before the scene exists, so the default pixel size stands in and PickTolerance still gets a
    // usable value.
    const Viewport* v = ev ? ev->viewport.Obj() : nullptr;
    return v ? v->m_pixelSize : LwViewport::kDefaultPixel;
}

double PickTolerance() { return 0.01 * PixelSize(); }

UnitsData* UnitsCell()
{
    // Walks the tree one step at a time: the Global tag, its value as a cell with tags, the Units
    // tag in that, its value as UnitsData. A gap or a value of another type at any step ends in
    // null, which UnitsSetting turns into the defaults.
    const Opt* opt = g_opt.Obj();
    const Tag* global = opt ? opt->TagValueAt(Opt::kGlobal) : nullptr;
    const HCell* g = global ? dynamic_cast<const HCell*>(global->Value()) : nullptr;
    const Tag* units = g ? g->TagValueAt(GlobalOpt::kUnits) : nullptr;
    return units ? dynamic_cast<UnitsData*>(units->Value()) : nullptr;
}

void UnitsSetting(int& system, int& digits)
{
    system = UnitsData::kSystemDefault;
    digits = UnitsData::kDigitsDefault;
    if (const UnitsData* u = UnitsCell()) {
        system = u->System();
        digits = u->Digits();
    }
}

bool Reread(LwElements& elements, LwElements& snapElements, GObj& gobj, CSnap& snap, LwMeshEditOp* op, bool curveTool)
{
    // Polygon type 0 takes every type and the first volume flag is on, so curveTool alone decides
    // whether curves are built.
    return Reread(elements, snapElements, gobj, snap, op, 0, true, curveTool);
}

bool Reread(LwElements& out, LwElements& in, GObj& gobj, CSnap& snap, LwMeshEditOp* op, std::uint32_t polygonType,
            bool uv, bool curs)
{
    // A kept table may be a finished edit's: both sets take this build's first.
    out.Bind(op);
    in.Bind(op);
    // Only the snap set is asked, since it is the one that reads unselected elements too. When it
    // finds no change, the geometry, the topology and both sets stay as the last read left them,
    // and the caller can build from them.
    if (!in.CheckDirty()) return false;
    const OPTIONS* o = options.Obj();
    const bool background = o && o->snapOptions.snapBackgroundLayers != 0;
    // The engine works on the snap set and gobj on the selection set, so what they derived from
    // the old elements goes before the sets are read again.
    snap.FreeSnapObj();
    gobj.ResetGeom();
    in.AddLwMesh(LwElements::kReadAll, 0, background ? kLwLayerAll : kLwLayerPrimary, op);
    out.AddLwMesh(LwElements::kReadSelected, polygonType, kLwLayerPrimary, op);
    // Topology and volumes are derived from the elements, so they come after both reads.
    snap.AllocObjectTopo(false);
    gobj.AllocVolumesUV(uv, curs);
    return true;
}

void RunEnd(GObj* gobj, LwElements* in, int& test, int& run)
{
    // The geometry goes before the elements. Either pointer may be null, and the options are saved
    // all the same.
    if (gobj) gobj->ResetGeom();
    if (in) in->Reset(true);
    SaveOptions(options, g_opt);
    test = kLwTestUpdate;
    run = 0;
}

void RegroupCurves(GObj& gobj, Curs& curs)
{
    // The axis comes from the curves themselves, and the tolerance follows the zoom through
    // PixelSize, so the same curves can group differently at another view scale.
    CGroups groups(gobj.m_curs, e_PAxis(gobj.m_curs.CheckAxis()), PickTolerance());
    // Emptied as a read empties it: Curs::RemCurs would remove the host's polygons.
    curs.curs.Reset();
    // The three point arrays are emptied together with the curves; a count left behind would keep
    // points of the previous grouping.
    curs.pnts.pos.m_count = 0;
    curs.pnts.elemI.m_count = 0;
    curs.pnts.remap.m_count = 0;
    for (int g = 0; g < groups.groups.Count(); ++g) {
        const CurGroup* group = groups.groups[g];
        if (!group) continue;
        // An open chain is the group's one curve; a closed group is its outline. The group's inner
        // loops are the regions the outline already bounds: with them every region counted twice.
        curs.AddCurs(group->opens.curs.Count() > 0 ? group->opens : group->outlines);
    }
}

LwXPanel* CreateForm(const LwXPanelControl* ctl, const LwXPanelDataDesc* cdata, void* (*get)(void*, std::uint32_t),
                     int (*set)(void*, std::uint32_t, void*), const LwXPanelHint* hints, void* record,
                     LwXPanelFuncs** funcs)
{
    LwXPanelFuncs* xp = static_cast<LwXPanelFuncs*>(globalm(kLwXPanelName, 0));
    // Handed out before the checks, so the caller's pointer is null when the service is missing
    // and valid when only the form was refused.
    if (funcs) *funcs = xp;
    if (!xp || !xp->create) return nullptr;
    LwXPanel* panel = xp->create(kLwXPanelView, ctl);
    if (!panel) return nullptr;
    // Only create is required of the service; each of the later entries is skipped when the table
    // lacks it, and the form is still returned.
    if (xp->describe) xp->describe(panel, cdata, get, set);
    if (xp->viewInst) xp->viewInst(panel, record);
    if (hints && xp->hint) xp->hint(panel, 0, hints);
    return panel;
}

void* FormData(LwXPanelFuncs* funcs, LwXPanel* panel, std::uint32_t cid)
{
    return funcs && panel && funcs->getData ? funcs->getData(panel, cid) : nullptr;
}

void ClearForm(LwXPanelFuncs*& funcs, LwXPanel*& panel, std::uint32_t cid)
{
    // The control's data is emptied while both pointers are still good. A button callback that
    // later asks FormData then gets null instead of a record that done has deleted.
    if (funcs && panel && funcs->setData) funcs->setData(panel, cid, nullptr);
    funcs = nullptr;
    panel = nullptr;
}

int Accepted(BTool* tool, int& test, int& dirty)
{
    // Saved before the tool refreshes. The plain 1 in dirty is enough, since Dirty answers
    // wireframe and help text for any non-zero value.
    SaveOptions(options, g_opt);
    if (tool) tool->Refresh();
    test = kLwTestUpdate;
    dirty = 1;
    return 2;
}

int BeginCommand(int version, LwGlobalFunc global, void* local, const LwMessageFuncs*& messages)
{
    // Nulled first, so that a caller which looks at messages after a refused version finds null
    // and not an old table.
    messages = nullptr;
    if (!Accept(version, kLwCommandSequenceVersion, global)) return 1;
    localm = static_cast<LwModCommand*>(local);
    messages = static_cast<const LwMessageFuncs*>(globalm(kLwMessageFuncsName, 0));
    // The error function is required here because OneForegroundLayer reports through it. On this
    // path localm keeps the local just given, even though the command does not go on.
    if (!localm || !messages || !messages->error) {
        messages = nullptr;
        return 2;
    }
    return 0;
}

bool OneForegroundLayer(const LwMessageFuncs* messages)
{
    if (isPrimaryLyrOnlySelcted()) return true;
    if (messages && messages->error) messages->error(LWMakeString("Select only one foreground layer!"), nullptr);
    return false;
}

LwMeshEditOp* BeginCommandEdit(LwElements& elements, int selMode)
{
    // Needs the localm that BeginCommand stored; without it there is no way to open an edit and
    // the answer is null.
    if (!localm || !localm->editBegin) return nullptr;
    // A command's edit is not a tool's rebuild: every tool checks the mesh in full afterwards.
    LwElements::ForgetCurrentSnapshots();
    LwMeshEditOp* op = localm->editBegin(0, 0, selMode);
    // After a refusal elements keeps its earlier binding, so a caller must stop on null before it
    // reads through elements.
    if (op) elements.Bind(op);
    return op;
}

void EndCommandEdit(LwMeshEditOp* op, int selFlags)
{
    // A null op is accepted, so a refused edit can take the same way out. The elements bound to op
    // are not unbound here and need another Bind before they read in a later edit.
    if (op && op->done) op->done(op->state, kLwEditOk, selFlags);
}

LwXPanel* CreateCommandForm(const LwXPanelControl* ctl, const LwXPanelDataDesc* cdata, const LwXPanelHint* hints,
                            LwXPanelFuncs*& funcs)
{
    funcs = static_cast<LwXPanelFuncs*>(globalm(kLwXPanelName, 0));
    if (!funcs || !funcs->create) return nullptr;
    LwXPanel* panel = funcs->create(kLwXPanelForm, ctl);
    if (!panel) return nullptr;
    // Null for both callbacks is what leaves the values to the panel's own value functions; there
    // is no record to attach either, unlike in CreateForm.
    if (funcs->describe) funcs->describe(panel, cdata, nullptr, nullptr);
    if (hints && funcs->hint) funcs->hint(panel, 0, hints);
    return panel;
}

}  // namespace LwFrame
