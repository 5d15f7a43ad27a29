// The Pipe tool's activation, callbacks and build.
#include "hosts/lightwave/classic/PipeTool.h"

#include <cmath>
#include <memory>

#include "core/cell/values/EnumCells.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/PrimObj.h"
#include "core/foundation/Language.h"
#include "core/objects/PipeObjOpt.h"
#include "core/options/Opt.h"
#include "core/scene/Ucs.h"
#include "core/scene/ValType.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/PrimToolCallbacks.h"
#include "hosts/lightwave/classic/viewportApi.h"

// Draws a pipe along a chain of points and combines it with the mesh by the chosen boolean mode.
// Settings live in the options tree and are read afresh by each draw and build, through the tag
// lookup here, which gives null when the tree or the pipe item is absent. The build rereads a
// changed mesh, renews the scene nodes over it, exports the chain from the net tool and passes it
// to a primitive that writes to the out set. The nodes are shared by the whole module, so Done and
// End both release them before the geometry they refer to.
Tag* PipeOptTag(int position)
{
    Opt* opt = g_opt.Obj();
    PipeObjOpt* p = opt ? dynamic_cast<PipeObjOpt*>(opt->Item(Opt::kPipe)) : nullptr;
    return p ? p->TagValueAt(position) : nullptr;
}

namespace {
using D = st_PipeData;
using form_cells::BoolOptTag;

// The scene nodes over gobj and snap, renewed after each read; they hold shares of both, so they
// go before either.
std::unique_ptr<LwWrap> pipe_node;
std::unique_ptr<LwWrap> pipe_node_snap;

// Calling this with no nodes held is harmless, so Done, End and the build need no check first.
void ReleaseNodes()
{
    pipe_node.reset();
    pipe_node_snap.reset();
}

int PipeInt(int position) { return LineOptInt(PipeOptTag(position), 0); }

// Gives 0.0 when the option is missing or its cell does not hold a double.
double PipeDbl(int position)
{
    const Tag* t = PipeOptTag(position);
    const DblCell* c = t ? dynamic_cast<const DblCell*>(t->Value()) : nullptr;
    return c ? c->Value() : 0.0;
}

// Order matters: the nodes share gobj and snap, and autoBool was initialised with the tool, so
// both let go before those objects are deleted. A failed activation comes through here too, with
// tool possibly null.
void DonePipe(void* inst)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    ReleaseNodes();
    ReleasePipeForm();
    d->autoBool = AutoBool_pol{};
    delete d->tool;
    d->tool = nullptr;
    LwFrame::DeleteSets(*d);
    delete d;
}

void DrawPipe(void* inst, LwWireDrawAccess* access)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        d->tool->Draw(viewport);
        const LwEvent* ev = LwFrame::SceneEvent();
        const bool shift = ev && (ev->keys & BEvent::kKeyShift) != 0;
        // The rail mode picks which switch governs the value labels: 1 uses the weight switch, 2
        // the radius switch, and any other mode shows none.
        const int rail = PipeInt(PipeObjOpt::kMode);
        const bool values = rail == 1   ? PipeInt(PipeObjOpt::kShowWght) != 0
                            : rail == 2 ? PipeInt(PipeObjOpt::kShowRad) != 0
                                        : false;
        d->tool->DrawHelpers(viewport, shift, PipeInt(PipeObjOpt::kShowDist) != 0, PipeInt(PipeObjOpt::kShowAng) != 0,
                             values, PipeInt(PipeObjOpt::kShowId) != 0, true);
    }
    d->dirty = 0;
}

const char* BuildPipe(void* inst, LwMeshEditOp* op)
{
    D* d = PrimTool::Rec<D>(inst);
    OPTIONS* o = options.Obj();
    // The options are required up front because the rail divisions and the UV setting are read
    // from them further down.
    if (!d || !d->out || !d->tool || !o) return nullptr;
    if (LwFrame::Reread(*d->out, *d->in, *d->gobj, *d->snap, op, false)) {
        // The nodes are renewed only after a reread; otherwise the existing ones still match gobj
        // and snap.
        ReleaseNodes();
        if (LwScene* scene = lw_scene.Obj()) {
            pipe_node.reset(new (std::nothrow) LwWrap(*scene, *d->gobj));
            pipe_node_snap.reset(new (std::nothrow) LwWrap(*scene, *d->snap));
        }
    }
    const int type = LineOptInt(OptItemTag(Opt::kPolygonsNurbs), 0);
    d->autoBool.RefreshButtons(d->gobj, type == 0);
    NetTool& tool = *d->tool;
    const int rail = PipeInt(PipeObjOpt::kMode);
    // The kind of value kept on the points follows the rail mode: weights for 1, radii for 2, and
    // a reset otherwise. It is set before the refresh, so the exported chain agrees with the mode.
    if (ValType* values = tool.ValTypeP()) {
        if (rail == 1) values->SetWeightDirt(ec_ValAdjust(1));
        else if (rail == 2) values->SetRadiusDirt(ec_ValAdjust(1));
        else values->ResetDirt();
    }
    tool.Refresh();
    // Cleared ahead of the early returns below, so a chain or width that builds nothing does not
    // keep the host asking for a build.
    d->test = kLwTestNothing;
    const int shape = PipeInt(PipeObjOpt::kShapeType);
    const double width = PipeDbl(PipeObjOpt::kWidth);
    // The offset counts only while its mode is on; a stored 0.5 with the mode off still builds at
    // 0.0.
    const double offset = PipeInt(PipeObjOpt::kOfsMode) != 0 ? PipeDbl(PipeObjOpt::kOffset) : 0.0;
    // Only the two cross-sections; a width or offset that is not a number builds nothing.
    if ((shape != 0 && shape != 1) || !std::isfinite(width) || !std::isfinite(offset)) return nullptr;
    VectorArray<Vec3<double>, double> points, normals;
    DynamicArray<double> railValues;
    // A pipe needs at least one segment, hence two points. The rail values are asked for with the
    // radius flag only in mode 2.
    if (!tool.ExportChainOffset(points, railValues, normals, offset, rail == 2) || points.m_count < 2) return nullptr;
    _PrimObj prim(*d->out);
    prim.m_flat = true;
    // Comes after all the refusals, so a build that ends early never begins a write on the out
    // set.
    if (Wrap* wrap = lw_wrap.Obj()) d->out->BuildBegin(*wrap);
    // The same work plane gives the pipe its K direction and is passed on to the drawing step.
    const CSys<double> work = PrimTool::WorkPlane(tool);
    const double tol = LwFrame::PickTolerance();
    prim.AllocPipe(type, shape, width, PipeInt(PipeObjOpt::kSides), rail, o->railDivisions, points, railValues, work.K,
                   tool.LockedValue() != 0, LineOptInt(OptItemTag(Opt::kSketchColor), -1), get_active_UVmap_name(),
                   o->primitiveUV, tol);
    // The double remainder keeps the mode within 0 to 3 for negative values too: 5 gives 1, while
    // -1 gives -1, then 3, then 3.
    const int boolMode = ((LineOptInt(BoolOptTag(BoolObjOpt::kBoolMode), 0) % 4) + 4) % 4;
    prim.Draw(true, e_RTBOOL(boolMode), 1.0, LineOptInt(BoolOptTag(BoolObjOpt::kReduce), 0), d->gobj, work, false, tol,
              nullptr);
    return nullptr;
}

// The nodes go first because they hold shares of the objects that LwFrame::End works on; the
// record itself stays until Done.
void EndPipe(void* inst, int)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    ReleaseNodes();
    LwFrame::End(*d);
}

// Positional, like the struct it fills. Apart from draw, done and the panel, the entries are the
// shared primitive callbacks instantiated for this record.
LwToolFuncs g_funcs = {&DonePipe,
                       &DrawPipe,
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
                       &PanelPipe};
}  // namespace

// True while either node exists, so it turns false only after both have been released.
bool PipeNodesHeld() { return pipe_node != nullptr || pipe_node_snap != nullptr; }

int Activate_q_PipeTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &PrimTool::Test<D>, &BuildPipe, &EndPipe);
    bool made = LwFrame::CreateSets(*d);
    if (made) {
        d->tool = new (std::nothrow) NetTool();
        made = d->tool != nullptr;
    }
    // The tags are looked up before the check, so one failure branch covers both allocation and
    // options. The code after it dereferences them and must not run with a null.
    Tag* mode = PipeOptTag(PipeObjOpt::kMode);
    Tag* offset = PipeOptTag(PipeObjOpt::kOffset);
    Tag* boolMode = BoolOptTag(BoolObjOpt::kBoolMode);
    if (!made || !mode || !offset || !boolMode) {
        DonePipe(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->tool->IniMode(0);
    SSlave<Tag> depth;
    // The pipe's own offset tag serves as the depth that the boolean helper works with.
    depth = offset;
    d->autoBool._Initialize(d->tool, *boolMode, depth);
    // The three buttons share one mode tag and store 0, 1 and 2, the numbers the draw and build
    // callbacks compare the rail mode with. Changing a value here means changing those comparisons
    // as well.
    d->tool->AddBToolButton(2, 1, BUTSIZE_25, BUTTYPE_CHOICE, 0, LWMakeStringOld("Line"), *mode);
    d->tool->AddBToolButton(2, 2, BUTSIZE_25, BUTTYPE_CHOICE, 1, LWMakeStringOld("Cur"), *mode);
    d->tool->AddBToolButton(2, 3, BUTSIZE_25, BUTTYPE_CHOICE, 2, LWMakeStringOld("Rnd"), *mode);
    // Left to the end, when the tool has its mode, boolean helper and buttons.
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
