// The Shingles tool's activation, callbacks and build.
#include "hosts/lightwave/classic/ShinglesTool.h"

#include <new>

#include "core/edit/AdjustTool.h"
#include "core/foundation/Language.h"
#include "core/foundation/SysIO.h"
#include "core/library/ShingleRoof.h"
#include "core/mesh/CutEdg.h"
#include "core/mesh/Polys.h"
#include "core/options/Options.h"
#include "core/scene/CSnap.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwShapeLibrary.h"
#include "hosts/lightwave/classic/frame/ClassicLibraryRoot.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"

// Covers the mesh's faces with shingles generated from a library preset. Activation creates the
// element set, tool, snap, two libraries and the roof that uses them. A mouse down asks for a
// build, which rereads the faces only when the mesh has changed, keeps them as the roof's volumes
// and writes the shingle polygons. The read also stores a wrap of scene and roof in the global
// roof_node, through which the draw writes materials. That wrap must be dropped before the roof it
// names is deleted.
SObject<LwWrap> roof_node;

void ReleaseShinglesRoofNode() { roof_node.ResetObj(); }

namespace {
using D = st_ShinglesData;
D* Rec(void* inst) { return static_cast<D*>(inst); }

// The preset library's current item, wrapped into its folder and stored back, when the folder
// has items and that item loads.
bool CurrentPresetValid(CShapeLibrary& library)
{
    const int n = library.PresetCount();
    if (n <= 0) return false;
    const int v = library.CurPreset();
    // Wraps an index of either sign into 0 to n - 1: with 5 presets, 7 gives 2 and -1 gives 4. The
    // test for an empty folder above keeps n from being zero in the division.
    const int j = ((v % n) + n) % n;
    if (j != v) library.SetCurPreset(j);
    return library.IsPresetValid(j);
}

// Adds up the polygons of the roof's volumes for the build's limit. A roof without volumes counts
// as 0, and null entries are skipped.
int RoofPolygons(const ShingleRoof& roof)
{
    const CVolumes* volumes = roof.m_volumes;
    if (!volumes) return 0;
    int n = 0;
    for (int k = 0; k < volumes->objs.Count(); ++k)
        if (const CutEdg* v = volumes->objs[k]) n += v->pols.Count();
    return n;
}

// In reverse creation order: the objects over out before it, the scene's engine handle before snap.
void Doneshingle(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    // Goes before the deletes, because the library forms' record points at the libraries and the
    // roof freed below.
    ReleaseShinglePanel(d);
    // The wrap names the roof.
    ReleaseShinglesRoofNode();
    // Activation also comes here with a half-built record. Members it did not reach are null, and
    // deleting null does nothing.
    delete d->roof;
    delete d->shapeLibrary;
    delete d->presetLibrary;
    LwFrame::ReleaseSnap(d->snap);
    delete d->snap;
    delete d->tool;
    delete d->out;
    delete d;
}

const char* Helpshingle(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }

void Drawshingle(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    if (access) {
        LwViewport viewport;
        viewport.RefreshDraw(access, nullptr);
        if (d->tool) d->tool->Draw(viewport);
    }
    // Materials need the wrap made by a read and a preset that loads. Before the first read
    // roof_node is empty and this step is skipped.
    if (d->presetLibrary && d->out && roof_node.Obj() && CurrentPresetValid(*d->presetLibrary))
        d->out->WriteMat(*roof_node.Obj());
    d->dirty = 0;
}

int Dirtyshingle(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }

// Every down asks for a rebuild, whatever the button.
int Downshingle(void* inst, LwToolEvent* event)
{
    // Static, so one viewport object is kept from one down to the next, unlike the draw, which
    // makes its own each time.
    static LwViewport viewport;
    D* d = Rec(inst);
    if (!d) return 1;
    // Only receives the answer of LwFrame::Down, which is then ignored: the record is set to
    // update in any case.
    int test = 0;
    LwFrame::Down(event, viewport, d->tool, test);
    d->test = kLwTestUpdate;
    d->dirty = 1;
    return 1;
}

const char* Buildshingle(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    OPTIONS* o = options.Obj();
    LwScene* scene = lw_scene.Obj();
    if (!d || !d->out || !d->roof || !d->tool || !d->presetLibrary || !o || !scene) return nullptr;
    LwElements& out = *d->out;
    ShingleRoof& roof = *d->roof;
    out.Bind(op);
    // An unchanged mesh keeps the volumes and the wrap of the last read, so a change of preset
    // alone rebuilds the shingles without reading the faces again.
    if (out.CheckDirty()) {
        const bool background = o->snapOptions.snapBackgroundLayers != 0;
        // The roof was made over out, so its old geometry is dropped before out is filled again.
        roof.ResetGeom();
        out.AddLwMesh(LwElements::kReadAll, kLwTypeFACE, background ? kLwLayerAll : kLwLayerPrimary, op);
        roof.AllocVolumesUV(true, false);
        roof_node.SetObj(new (std::nothrow) LwWrap(*scene, roof));
    }
    // Set ahead of the early returns, so a build that stops at one of them is not requested over
    // and over.
    d->test = kLwTestNothing;
    if (roof.IsEmpty() || !d->tool->IsStarted() || !CurrentPresetValid(*d->presetLibrary)) return nullptr;
    // The limit itself is allowed: 1024 polygons still build, 1025 bring up the message and write
    // nothing.
    if (RoofPolygons(roof) > kShinglesMaxRoofPolygons) {
        if (SysIO* io = sys.ObjDefer())
            io->MessageError(LWMakeString("Roof Error!"), LWMakeString("Too many roof polygons!"));
        return nullptr;
    }
    LwEvent* ev = LwFrame::SceneEvent();
    // The shingles are built with the view of the scene event's viewport, so without an event or a
    // viewport there is nothing to build from.
    const Viewport* viewport = ev ? ev->viewport.Obj() : nullptr;
    ShinglesPreset* preset = roof.Preset();
    if (!viewport || !preset) return nullptr;
    Polys polys(out);
    if (Wrap* wrap = lw_wrap.Obj()) out.BuildBegin(*wrap);
    RoofShapes shapes(&roof);
    roof.BuildShingles(polys, viewport->m_view, *preset, shapes, 1.5873015873015873e-6, nullptr);
    out.WritePolys(polys.pols, polys.uvMaps, nullptr);
    return nullptr;
}

int Testshingle(void* inst) { return inst ? Rec(inst)->test : 0; }

// The next build starts again at a click; no options saved, the engine kept.
void Endshingle(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    // The roof is emptied before the elements it was made over. The record, libraries and tool
    // stay for the next round.
    if (d->roof) d->roof->ResetGeom();
    if (d->out) d->out->Reset(true);
    if (d->tool) d->tool->Reset();
    d->test = kLwTestUpdate;
}

// The slots go by position, so entries must keep their places. Count, handle, adjust and event,
// which the other tools here fill, are null, leaving the down as the only mouse callback.
LwToolFuncs g_funcs = {&Doneshingle, &Drawshingle, &Helpshingle, &Dirtyshingle, nullptr, nullptr,      nullptr,
                       nullptr,      &Downshingle, nullptr,      nullptr,       nullptr, &PanelShingle};

// A library over out at the root with one option record.
CShapeLibrary* NewLibrary(LwElements* out, const char* root, st_LIB_OPTIONS& record)
{
    CShapeLibrary* library = new (std::nothrow) CShapeLibrary();
    if (!library) return nullptr;
    // The root and the option record go in before the index is switched to 0, the place of the
    // library's only record.
    library->IniElemRootPathNotify(out, root, SSlave<Cell>());
    library->m_records.Add(&record, 16);
    library->ChangeLibIndex_LOCK(0, true);
    return library;
}
}  // namespace

int Activate_q_ShinglesTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &Testshingle, &Buildshingle, &Endshingle);
    // Each object is created only if the one before it exists, so the single test of d->roof below
    // catches a failure at any step.
    d->out = new (std::nothrow) LwElements();
    if (d->out) d->tool = new (std::nothrow) AdjustTool();
    if (d->tool) d->snap = new (std::nothrow) CSnap(*d->out, o->snapOptions);
    if (d->snap) LwFrame::InstallSnap(d->snap);
    const char* root = d->snap ? RefreshClassicLibraryRoot() : nullptr;
    if (d->snap) d->presetLibrary = NewLibrary(d->out, root, o->shingleRoofPresets);
    if (d->presetLibrary) d->shapeLibrary = NewLibrary(d->out, root, o->shingleLibrary);
    if (d->shapeLibrary) d->roof = new (std::nothrow) ShingleRoof(*d->out, d->presetLibrary, d->shapeLibrary, d->tool);
    if (!d->roof) {
        // Frees whatever was created. The host's struct still refers to the deleted record and is
        // therefore blanked next.
        Doneshingle(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->roof->ImportPreset();
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
