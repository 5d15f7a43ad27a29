// The jitter tool's activation, callbacks and build.
#include "hosts/lightwave/classic/q_JitterTool.h"

#include "hosts/lightwave/classic/CloneHost.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

// Moves the selection at random through a gizmo, with host callbacks sharing one record. Mouse
// callbacks change the tool and raise the test and dirty fields; BuildJitter rereads changed
// geometry and hands the options and the tool's frame to GObj::Jitter. That call gets this
// module-wide array for the pivots, DrawJitter shows them and EndJitter empties it. All instances
// of the tool therefore share one pivot list.
VectorArray<Vec3<double>, double> pivot_pnts;
int jitterToolRefreshes = 0;

namespace {
using D = st_JitterData;
D* Rec(void* inst) { return static_cast<D*>(inst); }

void DoneJitter(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    // The tool goes first, then the sets, and the record that holds their pointers last.
    delete d->tool;
    d->tool = nullptr;
    LwFrame::DeleteSets(*d);
    // The host may call the button after done: the form's user data goes with the record.
    ReleaseJitterForm();
    delete d;
}

void DrawJitter(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, nullptr);
        d->tool->Draw(viewport);
        d->tool->DrawHelpers(viewport, false);
        const OPTIONS* o = options.Obj();
        // Pivots are shown only in geometry mode 1 and with the option on; in other modes the list
        // is ignored even if it has entries.
        if (o && o->jitterGeometryMode == 1 && o->jitterShowPivot != 0)
            for (int k = 0; k < pivot_pnts.m_count; ++k)
                viewport.DRAW_PNT(pivot_pnts.m_array[k], BRUSHSIZE_2, e_Brush(1));
    }
    d->dirty = 0;
}

const char* HelpJitter(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }
int DirtyJitter(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }
int CountJitter(void* inst, LwToolEvent*) { return inst ? LwFrame::Count(Rec(inst)->tool) : 0; }
int HandleJitter(void* inst, LwToolEvent*, int i, double pos[3])
{
    return inst ? LwFrame::Handle(Rec(inst)->tool, pos, i) : 0;
}
int AdjustJitter(void* inst, LwToolEvent* event, int i)
{
    D* d = Rec(inst);
    if (!d) return i;
    // Counted before the frame handles the event, so the count rises for each adjust with a
    // record, whether or not the tool changes.
    ++jitterToolRefreshes;
    return LwFrame::Adjust(event, i, d->tool, d->test, d->dirty);
}
int DownJitter(void* inst, LwToolEvent* event)
{
    // Kept between clicks and shared by every instance of the tool.
    static LwViewport viewport;
    D* d = Rec(inst);
    return d ? LwFrame::Down(event, viewport, d->tool, d->test) : 0;
}
void EventJitter(void* inst, int code)
{
    if (D* d = Rec(inst)) LwFrame::Event(code, d->tool, d->test, d->dirty);
}
int TestJitter(void* inst) { return inst ? Rec(inst)->test : 0; }

const char* BuildJitter(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    if (!d || !d->elements || !d->tool) return nullptr;
    // Bound on every build, also when nothing is reread, because the edit belongs to the current
    // call.
    d->elements->Bind(op);
    d->snapElements->Bind(op);
    OPTIONS* o = options.Obj();
    if (d->snapElements->CheckDirty()) {
        const bool background = o && o->snapOptions.snapBackgroundLayers != 0;
        // Snap objects and geometry derived from the old read are dropped before the sets are
        // filled again, then rebuilt from the new contents.
        d->snap->FreeSnapObj();
        d->gobj->ResetGeom();
        d->snapElements->AddLwMesh(LwElements::kReadAll, 0, background ? kLwLayerAll : kLwLayerPrimary, op);
        d->elements->AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
        d->snap->AllocObjectTopo(false);
        d->gobj->AllocVolumesUV(false, false);
    }
    CSys<double> cs;
    // Before the gizmo is phased, or without a valid frame, the geometry is read but not jittered.
    if (o && d->tool->IsPhased() && d->tool->CalcToolCSys(cs)) {
        d->tool->Refresh();
        ++jitterToolRefreshes;
        Vec3<double> moveMax(o->jitterMoveMax[0], o->jitterMoveMax[1], o->jitterMoveMax[2]);
        Vec3<double> moveMin(o->jitterMoveMin[0], o->jitterMoveMin[1], o->jitterMoveMin[2]);
        Vec3<double> rotMax(o->jitterRotateMax[0], o->jitterRotateMax[1], o->jitterRotateMax[2]);
        Vec3<double> rotMin(o->jitterRotateMin[0], o->jitterRotateMin[1], o->jitterRotateMin[2]);
        // Emptied before the call so that pivots of the previous build do not pile up: after two
        // builds with 5 pieces each, the list should stand for the last 5 and not for 10.
        pivot_pnts.m_count = 0;
        d->gobj->Jitter(o->jitterGeometryMode, o->jitterRandomMode, moveMax, moveMin, rotMax, rotMin, o->jitterScaleMax,
                        o->jitterScaleMin, o->jitterPivot, o->jitterScaleRestrict, o->jitterAxis, o->randomSeed, cs,
                        pivot_pnts);
    }
    // Reached with or without a jitter, so the request is settled either way.
    d->test = kLwTestNothing;
    return nullptr;
}

void EndJitter(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    LwFrame::End(*d);
    // The list outlives the record, so it is emptied here and later draws find no old pivots.
    pivot_pnts.m_count = 0;
}

LwToolFuncs g_funcs = {&DoneJitter,   &DrawJitter, &HelpJitter, &DirtyJitter, &CountJitter, &HandleJitter, nullptr,
                       &AdjustJitter, &DownJitter, nullptr,     nullptr,      &EventJitter, &PanelJitter};
}  // namespace

int Activate_q_JitterTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestJitter, &BuildJitter, &EndJitter);
    bool made = LwFrame::CreateSets(*d);
    if (made) {
        d->tool = new (std::nothrow) ArrayTool();
        made = d->tool != nullptr;
    }
    // One exit for a failed set or tool: the record is released and the host's structure cleared,
    // leaving no pointers to freed memory.
    if (!made) {
        DoneJitter(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    // The size handle is switched off before Finish completes the setup.
    CloneHost::SetSwitch(*d->tool, ArrayTool::kSizeHnd, false);
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
