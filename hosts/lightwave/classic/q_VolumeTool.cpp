// The volume tool: the part connected to the clicked face, when it closes a volume, cut into
// triangles and added as one 'WDIM' polygon tagged 'WVOL', with the sketch colour and the units.
#include "hosts/lightwave/classic/q_VolumeTool.h"

#include "core/mesh/FetchAhead.h"
#include "core/mesh/Polys.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_AreaTool.h"

namespace {
using D = st_VolumeData;
D* Rec(void* inst) { return static_cast<D*>(inst); }

// When every present polygon of the mesh is a triangle and its incidences are current: the chains,
// three entries per polygon, and the input indices, read in one pass in the polygons' own order,
// so that the search, the check and the ids later read these compact lists instead of the
// polygons; present counts the polygons read (the chains of missing ones are not set). False
// otherwise.
bool ReadTriangles(const Polys& mesh, DynamicArray<int>& chains, DynamicArray<int>& elems, int& present)
{
    const int n = mesh.pols.Count();
    present = 0;
    if (n == 0 || mesh.pnts.Count() == 0 || mesh.polTopo.pntPolI.Count() != mesh.pnts.Count()) return false;
    chains.ReAlloc(3 * n);
    elems.ReAlloc(n);
    if (chains.m_count != 3 * n || elems.m_count != n) return false;
    for (int k = 0; k < n; ++k) {
        FetchPolAhead(k, n, [&](int i) { return mesh.pols[i]; });
        const Pol* p = mesh.pols[k];
        if (!p) continue;
        if (p->chain.m_count != 3) return false;
        for (int i = 0; i < 3; ++i) chains.m_array[3 * k + i] = p->chain.m_array[i];
        elems.m_array[k] = p->elemI;
        ++present;
    }
    return true;
}

void Click(D& d, LwMeshEditOp* op)
{
    LwEvent* ev = LwFrame::SceneEvent();
    if (!ev || !d.snap->PickPolygon(*ev)) return;
    const SnapPnt* current = d.snap->SnapResult().Current();
    const int picked = current && current->pick ? current->pick->ItemI() : -1;
    const Polys& mesh = d.snap->m_polys;
    if (picked < 0 || picked >= mesh.pols.Count()) return;
    DynamicArray<int> faces, chains, elems, inputs;
    // Room for every face at once: the search adds in small steps.
    faces.EnlargeMem(mesh.pols.Count() - 1, 0);
    // The faces (each polygon at most once, as the search gives them) are the whole mesh when they
    // are every present polygon.
    int present = 0;
    const bool read = ReadTriangles(mesh, chains, elems, present);
    const bool triangles = read && present == mesh.pols.Count();
    if (triangles) mesh.CalculateConnectedTriangles(faces, picked, chains);
    else mesh.CalculateConnected_slow(faces, nullptr, picked);
    bool whole = read && faces.m_count == present;
    if (whole) {
        inputs.ReAlloc(faces.m_count);
        whole = inputs.m_count == faces.m_count;
    }
    if (whole) {
        for (int k = 0; k < faces.m_count; ++k) inputs.m_array[k] = elems.m_array[faces.m_array[k]];
    } else {
        inputs.m_count = 0;
        mesh.ExportElemPolys(inputs, faces);
    }
    // The guard's own scan is needed only when the read met a dimension on the layer or this run
    // wrote one since.
    const bool dimensions = d.written || d.in->DimensionsScanned() > 0 || d.in->LayerChoice() != kLwLayerPrimary;
    if (dimensions && DimensionAssigned(*d.in, inputs, op, kLwTagWVOL)) {
        msg.AddMessageToQueue(Messages::kWarning, LWMakeString("Volume dimension is already assigned!"));
        return;
    }
    const OPTIONS* o = options.Obj();
    const int colourMode = o ? o->volumeSketchColorMode : 0;
    if (whole) {
        // The mesh is the triangles themselves: checked in place, written in search order.
        if (!(triangles ? mesh.IsTriangleVolumeObj(chains) : mesh.IsPolVolumeObj())) {
            msg.AddMessageToQueue(Messages::kError, LWMakeString("NOT valid volume object!"));
            return;
        }
        DynamicArray<LwPntID> ids;
        ids.ReAlloc(3 * faces.m_count);
        const DynamicArray<int>& host = mesh.pnts.elemI;
        for (int k = 0; k < faces.m_count && ids.m_count == 3 * faces.m_count; ++k)
            for (int i = 0; i < 3; ++i) {
                const int pnt = chains.m_array[3 * faces.m_array[k] + i];
                ids.m_array[3 * k + i] = d.in->InPntID(pnt >= 0 && pnt < host.m_count ? host.m_array[pnt] : -1);
            }
        // Short of memory for the ids, the dimension is not written.
        if (ids.m_count != 3 * faces.m_count || !WriteDimensionIds(ids, op, kLwTagWVOL, colourMode))
            msg.AddMessageToQueue(Messages::kError, LWMakeString("Unknown error!"));
        else d.written = 1;
        return;
    }
    Polys local(*d.in);
    TriangulateFaces(mesh, faces, local);
    // The incidences again over the triangles alone.
    local.polTopo.Reset();
    local.polTopo.AllocPntPolI();
    if (local.pols.Count() == 0 || !local.IsPolVolumeObj()) {
        msg.AddMessageToQueue(Messages::kError, LWMakeString("NOT valid volume object!"));
        return;
    }
    if (!WriteDimension(*d.in, local, op, kLwTagWVOL, colourMode))
        msg.AddMessageToQueue(Messages::kError, LWMakeString("Unknown error!"));
    else d.written = 1;
}

void DoneVolume(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    // The snap object reads in: it goes first.
    delete d->snap;
    delete d->in;
    delete d;
}

void DrawVolume(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    if (access) {
        LwViewport viewport;
        viewport.RefreshDraw(access, nullptr);
    }
    d->dirty = 0;
}

const char* HelpVolume(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }
int DirtyVolume(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }
void EventVolume(void* inst, int code)
{
    D* d = Rec(inst);
    if (!d || code < 0 || code > 2) return;
    d->test = kLwTestUpdate;
    d->dirty = 3;
}
int DownVolume(void* inst, LwToolEvent* event)
{
    static LwViewport viewport;
    D* d = Rec(inst);
    if (!d) return 0;
    LwFrame::Down(event, viewport, nullptr, d->test);
    d->clicked = 1;
    // Every click ends in a build.
    d->test = kLwTestClone;
    return 1;
}
int TestVolume(void* inst) { return inst ? Rec(inst)->test : 0; }

const char* BuildVolume(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    if (!d || !d->in || !d->snap) return nullptr;
    d->in->Bind(op);
    if (d->in->CheckDirty()) {
        d->snap->FreeSnapObj();
        d->snap->ResetGeom();
        d->in->AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
        d->written = 0;
        d->snap->AllocObjectTopo(false);
    }
    if (d->clicked) Click(*d, op);
    d->clicked = 0;
    d->test = kLwTestNothing;
    return nullptr;
}

void EndVolume(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    if (d->snap) {
        d->snap->FreeSnapObj();
        d->snap->ResetGeom();
    }
    if (d->in) d->in->Reset(true);
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
}

// The panel slot stays empty until the volume form exists.
LwToolFuncs g_funcs = {&DoneVolume, &DrawVolume, &HelpVolume, &DirtyVolume, nullptr,      nullptr,     nullptr,
                       nullptr,     &DownVolume, nullptr,     nullptr,      &EventVolume, &PanelVolume};
}  // namespace

int Activate_q_VolumeTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestVolume, &BuildVolume, &EndVolume);
    d->in = new (std::nothrow) LwElements();
    if (d->in) {
        // The mesh builds its own point-to-polygon table, and the dimension takes no colour of
        // the faces.
        d->in->SetPointPolygonLists(false);
        d->in->SetSketchColours(false);
        d->snap = new (std::nothrow) CSnap(*d->in, o->snapOptions);
    }
    if (!d->snap) {
        DoneVolume(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->test = kLwTestUpdate;
    return 0;
}
