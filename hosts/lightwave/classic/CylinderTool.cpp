// The Cylinder tool's activation, callbacks and build.
#include "hosts/lightwave/classic/CylinderTool.h"

#include <cmath>

#include "core/cell/values/ValueCells.h"
#include "core/edit/PrimObj.h"
#include "core/options/Opt.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/PrimToolCallbacks.h"
#include "hosts/lightwave/classic/viewportApi.h"

// BuildCylinder puts both back to -1 once its record and options are found, and fills them just
// before WriteLegacy, so -1 after such a build means no cylinder was written.
int cyl_write_mode = -1;
int cyl_write_flat = -1;

// The lookup runs afresh on each call. The dynamic_cast turns an item of another type into null
// too, so callers have a single null case to handle.
Tag* CylOptTag(int position)
{
    Opt* opt = g_opt.Obj();
    CylObjOpt* c = opt ? dynamic_cast<CylObjOpt*>(opt->Item(Opt::kCyl)) : nullptr;
    return c ? c->TagValueAt(position) : nullptr;
}

// Only depth type 1 has a height. A missing depth tag, or one whose cell holds no double, also
// gives 0, which the build then treats as flat.
double CylinderHeight(const CircTool& tool)
{
    if (tool.DepthTypeValue() != 1) return 0.0;
    const Tag* t = tool.DepthTagP();
    const DblCell* c = t ? dynamic_cast<const DblCell*>(t->Value()) : nullptr;
    return c ? c->Value() : 0.0;
}

namespace {
using D = st_CylinderData;
using form_cells::BoolOptTag;

// Activation calls this as well when it fails, so the tool may still be null, which delete
// accepts. The record goes last because DeleteSets still works on it.
void DoneCylinder(void* inst)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    delete d->tool;
    d->tool = nullptr;
    d->autoBool = AutoBool_pol{};
    LwFrame::DeleteSets(*d);
    delete d;
}

void DrawCylinder(void* inst, LwWireDrawAccess* access)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        d->tool->Draw(viewport);
        // The dimension option is read at every draw, so a change in the form shows at the next
        // redraw; without the option it counts as off.
        d->tool->DrawHelpers(viewport, false, LineOptInt(CylOptTag(CylObjOpt::kShowDim), 0) != 0);
    }
    // Cleared even when there was no access or no tool to draw with.
    d->dirty = 0;
}

const char* BuildCylinder(void* inst, LwMeshEditOp* op)
{
    D* d = PrimTool::Rec<D>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->elements || !d->tool || !o) return nullptr;
    // The meshes are reread first because RefreshButtons and WriteLegacy below both work from
    // gobj.
    LwFrame::Reread(*d->elements, *d->snapElements, *d->gobj, *d->snap, op, false);
    const int type = LineOptInt(OptItemTag(Opt::kPolygonsNurbs), 0);
    d->autoBool.RefreshButtons(d->gobj, type == 0);
    CircTool& tool = *d->tool;
    cyl_write_mode = -1;
    cyl_write_flat = -1;
    CSys<double> toolCs;
    const double a = tool.RadiusAValue();
    const double b = tool.RadiusBValue();
    // Already 0 for every depth type but 1, so the builder needs no separate flag for a flat
    // shape.
    const double h = CylinderHeight(tool);
    const Tag* offsetTag = CylOptTag(CylObjOpt::kOffset);
    const DblCell* offsetCell = offsetTag ? dynamic_cast<const DblCell*>(offsetTag->Value()) : nullptr;
    const double offset = offsetCell ? offsetCell->Value() : 0.0;
    // A radius, height or offset that is not a number builds nothing.
    const bool finite = std::isfinite(a) && std::isfinite(b) && std::isfinite(h) && std::isfinite(offset);
    // The order of the tests matters: a tool that is not fully laid out, or has a value that is
    // not finite, never reaches CalcToolCSys.
    if (finite && tool.IsPhased() && tool.CalcToolCSys(toolCs)) {
        _PrimObj prim(*d->elements);
        if (Wrap* wrap = lw_wrap.Obj()) d->elements->BuildBegin(*wrap);
        // The value b serves only the finite test above; the builder takes the second radius
        // through this pointer.
        const double* radiusB = tool.RadiusB_MP();
        prim.AllocCylinder(type, LineOptInt(CylOptTag(CylObjOpt::kPrim), 0), tool.ModeValue(), a, radiusB, h, offset,
                           LineOptInt(CylOptTag(CylObjOpt::kSides), 1), LineOptInt(OptItemTag(Opt::kSketchColor), -1),
                           get_active_UVmap_name(), o->primitiveUV);
        CSys<double> placed;
        if (tool.CalcToolCSys(placed)) {
            // The K axis is reversed on this local copy alone: K (0, 1, 0) becomes (0, -1, 0) for
            // the transform, while the tool keeps its own direction.
            placed.K = placed.K * -1.0;
            prim.m_polys.TransfAuto(placed);
        }
        const int boolMode = LineOptInt(BoolOptTag(BoolObjOpt::kBoolMode), 0);
        // A negative height still counts as solid; only exactly 0, or a depth type other than 1,
        // makes the body flat.
        const bool solid = tool.DepthTypeValue() == 1 && h != 0.0;
        // The double remainder brings any stored value into 0 to 4 before the cast to e_RTBOOL: 7
        // gives 2, and -1 gives -1, then 4, then 4.
        cyl_write_mode = ((boolMode % 5) + 5) % 5;
        cyl_write_flat = solid ? 0 : 1;
        prim.WriteLegacy(e_RTBOOL(cyl_write_mode), !solid, 1.0, LineOptInt(BoolOptTag(BoolObjOpt::kReduce), 0), d->gobj,
                         PrimTool::WorkPlane(tool), false, LwFrame::PickTolerance(), &o->primitiveUV);
    }
    // Set also when nothing was built, so an unfinished layout does not ask for the same build
    // again.
    d->test = kLwTestNothing;
    return nullptr;
}

// The host's end code is ignored: the tool ends the same way for each code, and the record lives
// on until DoneCylinder.
void EndCylinder(void* inst, int)
{
    if (D* d = PrimTool::Rec<D>(inst)) LwFrame::End(*d);
}

// The entries are matched by position; the null ones are start, move and up, which this tool does
// not supply.
LwToolFuncs g_funcs = {&DoneCylinder,
                       &DrawCylinder,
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
                       &PanelCylinder};
}  // namespace

int Activate_q_CylinderTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    // From here the host structure refers to d, so a later failure has to empty it as well as free
    // the record.
    LwFrame::FillTool(host, d, &g_funcs, &PrimTool::Test<D>, &BuildCylinder, &EndCylinder);
    bool made = LwFrame::CreateSets(*d);
    if (made) {
        d->tool = new (std::nothrow) CircTool();
        made = d->tool != nullptr;
    }
    Tag* mode = CylOptTag(CylObjOpt::kMode);
    Tag* depthType = PrimOptTag(PrimOpt::kDepthType);
    Tag* depth = PrimOptTag(PrimOpt::kDepth);
    Tag* boolMode = BoolOptTag(BoolObjOpt::kBoolMode);
    // One test covers the sets, the tool and the four option tags, so the dereferences below need
    // no checks of their own.
    if (!made || !mode || !depthType || !depth || !boolMode) {
        DoneCylinder(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->tool->IniMode(*mode, false);
    d->tool->IniDepthType(*depthType, *depth);
    // Taken after IniDepthType, which gives the tool its depth tag; the link stays empty when the
    // tool has none.
    SSlave<Tag> depthLink;
    if (Tag* t = d->tool->DepthTagP()) depthLink = t;
    d->autoBool._Initialize(d->tool, *boolMode, depthLink);
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
