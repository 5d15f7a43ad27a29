// The Rectangle tool's activation, callbacks and build.
#include "hosts/lightwave/classic/RectangleTool.h"

#include "core/curves/Cur.h"
#include "core/edit/PrimObj.h"
#include "core/options/Opt.h"
#include "core/tools/CsArea.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/PrimToolCallbacks.h"
#include "hosts/lightwave/classic/frame/ClassicLibraryRoot.h"

// Runs a rectangle drawing tool whose result is a closed outline or a library shape placed in the
// rectangle's frame. Activation fills one record with the element sets, the selected curves, the
// built curves, the shape library and the tool. Each build brings the selection up to date, makes
// its shape in builtCurs and passes it to Output, which writes it plainly or combines it through a
// curve or polygon boolean. builtCurs and the global rect_cuts outlive the build because the draw
// callback reads both for the boolean helpers.
VectorArray<Vec3<double>, double> rect_cuts;
double rect_bool_freeze_err = -1.0;

// A missing tree, a missing item and an item of another type all give null, as the dynamic cast
// passes null through; activation treats a null tag as a failure.
Tag* RectOptTag(int position)
{
    Opt* opt = g_opt.Obj();
    RectObjOpt* r = opt ? dynamic_cast<RectObjOpt*>(opt->Item(Opt::kRect)) : nullptr;
    return r ? r->TagValueAt(position) : nullptr;
}

namespace {
using D = st_RectangleData;

void DoneRectangle(void* inst)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    // The form goes first, while the record's library still exists, because its callbacks sit in
    // slots of that library.
    ReleaseRectangleForm(d);
    delete d->tool;
    d->tool = nullptr;
    delete d->library;
    d->library = nullptr;
    delete d->builtCurs;
    d->builtCurs = nullptr;
    delete d->curs;
    d->curs = nullptr;
    // Replaced by a fresh value before the sets are deleted, since activation initialised it with
    // the tool and the snap.
    d->autoBool = AutoBool_cur{};
    LwFrame::DeleteSets(*d);
    // The array is a module global that outlives the record, so its count is zeroed here and its
    // storage is left in place.
    rect_cuts.m_count = 0;
    delete d;
}

void DrawRectangle(void* inst, LwWireDrawAccess* access)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    if (access) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        if (d->tool) {
            d->tool->Draw(viewport);
            d->tool->DrawHelpers(viewport, false, LineOptInt(RectOptTag(RectObjOpt::kShowDim), 0) != 0);
        }
        if (d->builtCurs) DrawPrimCur_boolean_helpers(rect_cuts, *d->builtCurs, viewport, access);
    }
    d->dirty = 0;
}

// The current preset's curves fitted into the rectangle, appended to built; false when the
// library gives none.
bool PlacePreset(D& d, Curs& built)
{
    if (!d.library || !PrimTool::WrapPreset(*d.library)) return false;
    const Curs* shape = d.library->CurShapeCurs();
    // A shape without curves counts as no preset, so the caller outputs nothing.
    if (!shape || shape->curs.Count() == 0) return false;
    CSys<double> frame;
    // The frame is settled before any curve is added, so a failure leaves built empty.
    if (!d.tool->CalcTransfCS(frame, false)) return false;
    built.AddCurs(*shape);
    // This moves the points of built as a whole, which is why the build empties built before
    // calling here.
    built.TransfPointsCsToWorld(frame);
    return true;
}

void Output(D& d, Curs& built, const CSys<double>& toolCs, bool preset)
{
    const int boolean = LineOptInt(PrimOptTag(PrimOpt::kCurBoolean), 0);
    const int geometry = LineOptInt(PrimOptTag(PrimOpt::kCurPolBoolean), 0);
    const double tol = LwFrame::PickTolerance();
    // Three routes: boolean off writes the curves as they are, curve geometry cuts them against
    // the selected curves, and any other geometry value goes through the polygon boolean.
    if (boolean == AutoBool_cur::kOff) {
        d.elements->WriteCurs(built.curs, built.pnts, "Nurbs Curve", nullptr);
    } else if (geometry == AutoBool_cur::kCurves) {
        // The double remainder keeps the operation within 0 to 4 even for a negative option: 7
        // gives 2 and -1 gives 4, where a single % would leave -1.
        d.gobj->AddCurs(*d.curs, built, e_RTBOOL(((boolean % 5) + 5) % 5), toolCs, OptFreezeErr(), tol, &rect_cuts);
    } else {
        _PrimObj prim(*d.elements);
        prim.m_flat = true;
        if (preset) built.pnts.IniRemap();
        for (int c = 0; c < built.curs.Count(); ++c)
            if (Cur* cur = built.curs[c]) prim.m_curs.AddCurEx(*cur, true, 1);
        const CsArea* area = d.tool->AreaP();
        // A plain rectangle has straight sides that a finer freeze cannot improve, so it passes a
        // fixed 1.0; a preset may be curved and takes the option. The global keeps the value used.
        rect_bool_freeze_err = preset ? OptFreezeErr() : 1.0;
        prim.Draw(true, e_RTBOOL(((boolean % 5) + 5) % 5), rect_bool_freeze_err, 0, d.gobj,
                  PrimTool::WorkPlane(*d.tool), area && area->IsPolVal(), tol, nullptr);
    }
}

const char* BuildRectangle(void* inst, LwMeshEditOp* op)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d || !d->elements || !d->tool) return nullptr;
    // The selected curves are derived from gobj, so they are regrouped just when a reread has
    // replaced its contents.
    if (LwFrame::Reread(*d->elements, *d->snapElements, *d->gobj, *d->snap, op, true))
        LwFrame::RegroupCurves(*d->gobj, *d->curs);
    // Comes after the reread, so that the boolean mode is judged on the current selection.
    d->autoBool.Refresh_curpol_mode(*d->gobj);
    d->autoBool.RefreshButtons();

    VectorArray<Vec3<double>, double> corners;
    CSys<double> toolCs;
    if (d->tool->CalcRectangle(corners) && d->tool->CalcToolCSys(toolCs)) {
        if (Wrap* wrap = lw_wrap.Obj()) d->elements->BuildBegin(*wrap);
        d->tool->Refresh();
        Curs& built = *d->builtCurs;
        EmptyCurs(built);
        rect_cuts.m_count = 0;
        // Primitive 0 draws the corners as a closed polyline, 1 and 2 take a library preset, and
        // any other value leaves made false and outputs nothing. A polyline counts as made when
        // AddPolyLine returns zero or more.
        const int prim = LineOptInt(RectOptTag(RectObjOpt::kPrim), 0);
        bool made = false;
        if (prim == 0) made = built.AddPolyLine(corners, true, LineOptInt(OptItemTag(Opt::kSketchColor), -1), 1) >= 0;
        else if (prim == 1 || prim == 2) made = PlacePreset(*d, built);
        if (made) Output(*d, built, toolCs, prim != 0);
    }
    d->test = kLwTestNothing;
    return nullptr;
}

void EndRectangle(void* inst, int)
{
    if (D* d = PrimTool::Rec<D>(inst)) LwFrame::End(*d);
}

// The form slot stays empty until the rectangle's form is part of the module.
LwToolFuncs g_funcs = {&DoneRectangle,
                       &DrawRectangle,
                       &PrimTool::Help,
                       &PrimTool::Dirty<D>,
                       &PrimTool::Count<D>,
                       &PrimTool::Handle<D>,
                       nullptr,
                       &PrimTool::Adjust<D>,
                       &PrimTool::Down<D>,
                       nullptr,
                       nullptr,
                       &PrimTool::Event<D>,
                       &PanelRectangle};
}  // namespace

int Activate_q_RectangleTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    const char* root = RefreshClassicLibraryRoot();
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &PrimTool::Test<D>, &BuildRectangle, &EndRectangle);
    bool made = LwFrame::CreateSets(*d);
    // The curve sets are constructed on d->elements, so they wait for the element sets to exist.
    if (made) {
        d->curs = new (std::nothrow) Curs(d->elements);
        d->builtCurs = new (std::nothrow) Curs(d->elements);
        d->library = new (std::nothrow) CShapeLibrary();
        d->tool = new (std::nothrow) RectTool();
        made = d->curs && d->builtCurs && d->library && d->tool;
    }
    Tag* geometry = PrimOptTag(PrimOpt::kCurPolBoolean);
    Tag* boolean = PrimOptTag(PrimOpt::kCurBoolean);
    Tag* polygon = PrimOptTag(PrimOpt::kCurUcsPol);
    Tag* mode = RectOptTag(RectObjOpt::kMode);
    Tag* orient = RectOptTag(RectObjOpt::kOrientHV);
    Tag* size = OptItemTag(Opt::kRectSize);
    Tag* fix = OptItemTag(Opt::kFix);
    OPTIONS* o = options.Obj();
    if (!made || !geometry || !boolean || !polygon || !mode || !orient || !size || !fix || !o) {
        // Reached before any tag is dereferenced. The host structure is emptied too, as FillTool
        // has already stored the record in it.
        DoneRectangle(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->library->IniElemRootPathNotify(d->elements, root, SSlave<Cell>());
    // The records go in as 0, 1, 2 before an index is chosen, so the primitive option has its
    // record to select. They are addresses inside the options object, not allocations of this
    // tool.
    for (st_LIB_OPTIONS* rec : {&o->rectangleShape0, &o->rectangleShape1, &o->rectangleShape2})
        d->library->m_records.Add(rec, 1);
    d->library->ChangeLibIndex_LOCK(LineOptInt(RectOptTag(RectObjOpt::kPrim), 0), true);
    d->tool->IniModeSize(*mode, false, *size);
    d->autoBool.Initialize(d->tool, d->snap, *geometry, *boolean, *polygon);
    d->tool->SetOrientHV(*orient);
    // The tool borrows the library while the record owns it; done therefore deletes the tool
    // before the library.
    d->tool->m_library = d->library;
    d->tool->IniDefBut();
    d->tool->IniFix(*fix);
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
