// The angle tool's activation, callbacks and build: the measured angle kept, with the permanent
// dimension switch, as a 3-point 'WDIM' polygon over three new points.
#include "hosts/lightwave/classic/q_AngleTool.h"

#include <cmath>

#include "core/gx/viewport/BMaterial.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/ModifyTools.h"

// Goes up by one for each build in which WriteAngle returned true; neither activation nor EndAngle
// sets it back, so it runs on across uses of the tool.
int angleToolDimensions = 0;

namespace {
using D = st_AngleData;
D* Rec(void* inst) { return static_cast<D*>(inst); }

// A missing options object reads as switched off: BuildAngle then writes nothing, and DrawAngle
// passes true as the last argument of DrawHelpers.
bool Permanent()
{
    const OPTIONS* o = options.Obj();
    return o && o->anglePermanentDimension != 0;
}

// Also the clean-up of a failed activation, so the tool, the snap object or the elements may still
// be null. The snap object is released from the frame before it is deleted, and the elements it
// was constructed on go after it.
void DoneAngle(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    delete d->tool;
    LwFrame::ReleaseSnap(d->snap);
    delete d->snap;
    delete d->elements;
    delete d;
}
void DrawAngle(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        d->tool->Draw(viewport);
        d->tool->DrawHelpers(viewport, false, !Permanent());
    }
    d->dirty = 0;
}
const char* HelpAngle(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }
int DirtyAngle(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }
int CountAngle(void* inst, LwToolEvent*) { return inst ? LwFrame::Count(Rec(inst)->tool) : 0; }
int HandleAngle(void* inst, LwToolEvent*, int i, double pos[3])
{
    return inst ? LwFrame::Handle(Rec(inst)->tool, pos, i) : 0;
}
// Without a record the handle index comes back unchanged, where the other callbacks answer 0 or
// null.
int AdjustAngle(void* inst, LwToolEvent* event, int i)
{
    D* d = Rec(inst);
    return d ? ModifyTool::Adjust(event, i, d->tool, d->test, d->dirty) : i;
}
int DownAngle(void* inst, LwToolEvent* event)
{
    static LwViewport viewport;
    D* d = Rec(inst);
    return d ? LwFrame::Down(event, viewport, d->tool, d->test) : 0;
}
void EventAngle(void* inst, int code)
{
    if (D* d = Rec(inst)) LwFrame::Event(code, d->tool, d->test, d->dirty);
}
int TestAngle(void* inst) { return inst ? Rec(inst)->test : 0; }

// The dimension over the arm ends and the vertex: nothing when a handle is missing or not
// finite; the sketch colour only for an index of the table.
bool WriteAngle(const AngleTool& tool, LwMeshEditOp* op)
{
    // The vertex stands in the middle, so the polygon runs from one arm end through the vertex to
    // the other arm end.
    const Hnd* h[3] = {tool.m_radiusHnd.Obj(), tool.m_centreHnd.Obj(), tool.m_angleHnd.Obj()};
    double xyz[3][3];
    for (int i = 0; i < 3; ++i) {
        if (!h[i]) return false;
        xyz[i][0] = h[i]->m_pos.x;
        xyz[i][1] = h[i]->m_pos.y;
        xyz[i][2] = h[i]->m_pos.z;
        // All three positions are checked before the first addPoint, so a missing or non-finite
        // handle leaves the mesh untouched.
        if (!LwFrame::Storable3(xyz[i])) return false;
    }
    if (!op || !op->addPoint || !op->addPoly) return false;
    LwPntID ids[3];
    for (int i = 0; i < 3; ++i)
        if (!(ids[i] = op->addPoint(op->state, xyz[i]))) return false;
    LwPolID polygon = op->addPoly(op->state, kLwTypeWDIM, nullptr, "Dimension", 3, ids);
    if (!polygon) return false;
    const OPTIONS* o = options.Obj();
    // Without options the colour is -1, which fails the range test below: the polygon is kept
    // without a colour tag and the result is still true.
    const int colour = o ? o->measureSketchColor : -1;
    if (op->polSetTag && colour >= 0 && colour < kSketchColorCount)
        op->polSetTag(op->state, polygon, kLwTagCOLR, sketchCOLOR[colour]);
    return true;
}

const char* BuildAngle(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    if (!d || !d->tool || !d->elements || !d->snap) return nullptr;
    d->elements->Bind(op);
    if (d->elements->CheckDirty()) {
        const OPTIONS* o = options.Obj();
        const bool background = o && o->snapOptions.snapBackgroundLayers != 0;
        // The snap topology is built over the elements, so it is freed before they are read again
        // and allocated only once they are filled.
        d->snap->FreeSnapObj();
        d->elements->AddLwMesh(LwElements::kReadAll, 0, background ? kLwLayerAll : kLwLayerPrimary, op);
        d->snap->AllocObjectTopo(false);
    }
    const AngleTool& tool = *d->tool;
    // The tests run left to right and WriteAngle comes last, so the mesh is changed only with the
    // switch on, a phased tool and an angle that is not exactly 0.0.
    if (Permanent() && tool.IsPhased() && tool.AngleValue() != 0.0 && WriteAngle(tool, op)) ++angleToolDimensions;
    d->test = kLwTestNothing;
    return nullptr;
}

// Empties the record but keeps its objects, which only DoneAngle deletes; the callbacks can go on
// using the same record.
void EndAngle(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    if (d->snap) d->snap->FreeSnapObj();
    if (d->elements) d->elements->Reset(true);
    if (d->tool) d->tool->Reset();
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
}

// The slots go by position, so each null holds the place of a callback this tool does not supply.
LwToolFuncs g_funcs = {&DoneAngle,   &DrawAngle, &HelpAngle, &DirtyAngle, &CountAngle, &HandleAngle, nullptr,
                       &AdjustAngle, &DownAngle, nullptr,    nullptr,     &EventAngle, &PanelAngle};
}  // namespace

int Activate_q_AngleTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestAngle, &BuildAngle, &EndAngle);
    d->elements = new (std::nothrow) LwElements();
    // When the elements could not be allocated this is skipped, and the tests below rely on the
    // null pointers of a new record.
    if (d->elements) d->snap = new (std::nothrow) CSnap(*d->elements, o->snapOptions);
    if (d->snap) {
        LwFrame::InstallSnap(d->snap);
        d->tool = new (std::nothrow) AngleTool();
    }
    if (!d->tool || !form_cells::StoreDirt(d->tool->TagValueAt(AngleTool::kMode), 0)) {
        // FillTool has already given the host this record, so once it is deleted the host's
        // structure is blanked to leave no pointer to it.
        DoneAngle(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
