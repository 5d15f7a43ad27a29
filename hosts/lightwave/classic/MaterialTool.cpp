// The Material picker's activation, callbacks and build.
#include "hosts/lightwave/classic/MaterialTool.h"

#include <cstdio>

#include "core/mesh/surfaces/Surf.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

namespace {
using D = st_MaterialData;
// Runs a tool that copies a surface from one polygon to others. Activation hands the host the
// function table and builds the element set, the snap over it and the surface tool over that. A
// mouse press records how many distinct surfaces lie under the cursor and passes the event to the
// tool. The build then rereads a changed mesh and turns the tool's zones back into host polygons,
// either storing one surface name or assigning the stored one. The callbacks talk through the
// record's test and dirty fields, which the host polls.
D* Rec(void* inst) { return static_cast<D*>(inst); }

// Also the clean-up of a failed activation, so tool, snap and elements may each still be null. The
// order runs from user to used: the tool was built on the snap and the snap on the elements.
void DoneMaterial(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    delete d->tool;
    d->tool = nullptr;
    // The counterpart of InstallSnap in the activation; it has to come while the snap still
    // exists.
    LwFrame::ReleaseSnap(d->snap);
    delete d->snap;
    delete d->elements;
    ReleaseMaterialForm();
    delete d;
}

void DrawMaterial(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, nullptr);
        // The label needs a stored name and at least one zone, since its position comes from the
        // box around the zones.
        if (d->names.size() == 1 && d->tool->m_zones.Count() > 0) {
            const BBox<double, false>& box = d->tool->ZonesBoxDefer();
            if (box.IsValid()) {
                char text[2 * Messages::kMaxText + 8];
                const int n = std::snprintf(text, sizeof text, "%s: ", LWMakeString(d->mode ? "Apply" : "Picked"));
                // snprintf returns a negative value on failure and the untruncated length
                // otherwise, so both are ruled out before n serves as an offset. With "Picked: " n
                // is 8 and the name starts at text + 8; an overlong name is cut at the end of the
                // buffer.
                if (n > 0 && std::size_t(n) < sizeof text)
                    std::snprintf(text + n, sizeof text - std::size_t(n), "%s", d->names[0].c_str());
                // The text sits at the centre of the box: corners (0,0,0) and (2,4,0) put it at
                // (1,2,0).
                viewport.DRAW_TEXT((box.min + box.max) * 0.5, text, e_Brush(1));
            }
        }
        d->tool->Draw(viewport, false);
    }
    d->dirty = 0;
}

const char* HelpMaterial(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }
int DirtyMaterial(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }
int CountMaterial(void* inst, LwToolEvent*) { return inst ? LwFrame::Count(Rec(inst)->tool) : 0; }
int HandleMaterial(void* inst, LwToolEvent*, int i, double pos[3])
{
    return inst ? LwFrame::Handle(Rec(inst)->tool, pos, i) : 0;
}
int AdjustMaterial(void* inst, LwToolEvent* event, int i)
{
    D* d = Rec(inst);
    // With Alt held the drag is not passed on and the handle index returns unchanged, in step with
    // the press, which keeps Alt from the tool as well.
    if (!d || (event && (event->flags & kLwToolFlagAltButton))) return i;
    return LwFrame::Adjust(event, i, d->tool, d->test, d->dirty);
}
// The distinct surfaces the tool's pick finds under the cursor: the surface tool in Pick mode
// keeps only the last of them, so the click alone tells whether the pick was unique.
int SurfacesUnderCursor(D& d, BEvent& ev)
{
    Container<GeomPick<double>> picks;
    d.snap->PickGeom(picks, d.tool->PickMask(), ev);
    DynamicArray<int> seen;
    for (int k = 0; k < picks.Count(); ++k) {
        const GeomPick<double>* p = picks[k];
        // Null entries and picks that are not surfaces do not count.
        if (!p || !p->IsSurfPick()) continue;
        bool known = false;
        // A linear search over the items seen so far: picks on items 5, 5 and 9 give a count of 2.
        for (int j = 0; j < seen.m_count && !known; ++j) known = seen.m_array[j] == p->ItemI();
        if (!known) seen.Add(p->ItemI(), 4);
    }
    return seen.m_count;
}

int DownMaterial(void* inst, LwToolEvent* event)
{
    // Static, so the pointer given to the event still refers to a live viewport after this call
    // returns.
    static LwViewport viewport;
    D* d = Rec(inst);
    LwEvent* ev = LwFrame::SceneEvent();
    if (!d || !event || !ev) return 1;
    ev->Down(event, &viewport);
    if (event->flags & kLwToolFlagAltButton) {
        // An Alt press asks the host for a clone through the test value and leaves the zones and
        // the surface count as they were.
        d->test = kLwTestClone;
        return 1;
    }
    // Counted before MouseDown changes the tool's zones. Apply mode leaves the old count in place,
    // which does no harm because the build reads it in Pick mode only.
    if (d->mode == 0 && d->snap && d->tool) d->underCursor = SurfacesUnderCursor(*d, *ev);
    if (d->tool) d->tool->MouseDown(*ev, *lw_scene.Obj());
    d->test = kLwTestUpdate;
    return 1;
}
void UpMaterial(void* inst, LwToolEvent*)
{
    D* d = Rec(inst);
    LwEvent* ev = LwFrame::SceneEvent();
    if (!d) return;
    if (d->tool && ev) d->tool->MouseUp(*ev, *lw_scene.Obj());
    d->test = kLwTestUpdate;
    d->dirty = kLwDirtyWireframe | kLwDirtyHelp;
}
void EventMaterial(void* inst, int code)
{
    if (D* d = Rec(inst)) LwFrame::Event(code, d->tool, d->test, d->dirty);
}
int TestMaterial(void* inst) { return inst ? Rec(inst)->test : 0; }

// The host id of the polygon a face-surface pick came from; null for a stale pick.
LwPolID SourcePolygon(const D& d, const GeomPick<double>& pick)
{
    // The pick's item is an index into the snap's face surfaces. It is range checked because a
    // pick can outlast the geometry it was made on.
    const int s = pick.ItemI();
    const Container<Surf>& surfs = d.snap->m_polys.surfs;
    const Surf* surf = s >= 0 && s < surfs.Count() ? surfs[s] : nullptr;
    return surf ? d.elements->InPolID(surf->elem) : nullptr;
}

const char* BuildMaterial(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    if (!d || !d->elements || !d->snap || !d->tool) return nullptr;
    // The set is bound to this build's operation before CheckDirty and before host ids are looked
    // up.
    d->elements->Bind(op);
    if (d->elements->CheckDirty()) {
        // The old snap objects and geometry go before the mesh is read again, and PolysToFSurf
        // comes last because it works on the polygons just allocated. An unchanged mesh skips all
        // this, so the indices held by the picks keep their meaning.
        d->snap->FreeSnapObj();
        d->snap->ResetGeom();
        d->elements->AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, op);
        d->snap->Alloc(false, false, true, false, false, false);
        d->snap->m_polys.PolysToFSurf(nullptr);
    }
    Container<Zone>& zones = d->tool->m_zones;
    if (d->mode == 0) {
        // Cleared before the tests below, so an ambiguous or empty pick leaves no name behind from
        // an earlier click.
        d->names.clear();
        Container<GeomPick<double>> picks;
        if (d->underCursor <= 1 && zones.Count() == 1 && zones[0] && zones[0]->ExportPicks(picks) &&
            picks.Count() == 1 && picks[0]) {
            const LwPolID pol = SourcePolygon(*d, *picks[0]);
            // Stays null without a polygon, an operation or the host's polyInfo function, and then
            // no name is stored.
            const LwPolygonInfo* info = pol && op && op->polyInfo ? op->polyInfo(op->state, pol) : nullptr;
            // The host's record is transient: the name is copied at once.
            if (info && info->surface) d->names.emplace_back(info->surface);
        }
    } else if (d->names.size() == 1 && op && op->polSurf) {
        // Unlike Pick mode, this gathers the picks of every zone into one list. A pick whose
        // polygon cannot be found is skipped and the rest still get the surface.
        Container<GeomPick<double>> picks;
        for (int z = 0; z < zones.Count(); ++z)
            if (zones[z]) zones[z]->ExportPicks(picks);
        for (int k = 0; k < picks.Count(); ++k)
            if (const LwPolID pol = picks[k] ? SourcePolygon(*d, *picks[k]) : nullptr)
                op->polSurf(op->state, pol, d->names[0].c_str());
    }
    d->test = kLwTestNothing;
    return nullptr;
}

// Ends one use of the tool without freeing the record: geometry, elements and zones are emptied,
// the options saved, and the stored name stays for a later build.
void EndMaterial(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    if (d->snap) d->snap->ResetGeom();
    if (d->elements) d->elements->Reset(true);
    if (d->tool) d->tool->Reset();
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
}

// Filled by position, so the order must match the members of LwToolFuncs; a null marks a callback
// this tool does not supply.
LwToolFuncs g_funcs = {&DoneMaterial,   &DrawMaterial,  &HelpMaterial,   &DirtyMaterial, &CountMaterial,
                       &HandleMaterial, nullptr,        &AdjustMaterial, &DownMaterial,  nullptr,
                       &UpMaterial,     &EventMaterial, &PanelMaterial};
}  // namespace

int Activate_q_Material(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestMaterial, &BuildMaterial, &EndMaterial);
    d->elements = new (std::nothrow) LwElements();
    // Each object is made only when the one it depends on exists, so the single test of d->tool
    // below covers all three allocations. This relies on NewRecord handing out null pointers.
    if (d->elements) d->snap = new (std::nothrow) CSnap(*d->elements, o->snapOptions);
    if (d->snap) {
        LwFrame::InstallSnap(d->snap);
        d->tool = new (std::nothrow) SurfTool(*d->snap, -1);
    }
    if (!d->tool) {
        // Frees whatever was made; the host's struct is then blanked so that it keeps no pointer
        // to the deleted record.
        DoneMaterial(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->mode = 0;
    if (Tag* t = d->tool->TagValueAt(SurfTool::kPickMode))
        if (int* cell = t->IntDirt()) *cell = 1;
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
