// The Arc Section tool's activation, callbacks and build.
#include "hosts/lightwave/classic/ArcSectionTool.h"

#include <cmath>

#include "core/edit/PrimObj.h"
#include "core/options/Opt.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/PrimToolCallbacks.h"
#include "hosts/lightwave/classic/viewportApi.h"

// Builds a disc sector from an interactively laid out arc and writes it flat or raised, as
// polygons or NURBS. Activation fills a record with the tool and element sets and ties the tool to
// the option tags, so form and handles work on the same values. BuildArcSection rereads the mesh,
// allocates the section in the tool's frame, carries it into the host's frame, turns its faces
// outward and hands it to the primitive's Draw with the boolean mode. The facing test must follow
// the transform, since the transform itself can reverse the faces.
Tag* ArcsecOptTag(int position)
{
    Opt* opt = g_opt.Obj();
    ArcsecObjOpt* a = opt ? dynamic_cast<ArcsecObjOpt*>(opt->Item(Opt::kArcsec)) : nullptr;
    return a ? a->TagValueAt(position) : nullptr;
}

bool ArcSectionOutward(Polys& section, bool flat, const Vec3<double>& workZ)
{
    // Six times the enclosed volume, and the summed area vector (Newell) of the faces.
    double volume6 = 0;
    Vec3<double> area(0, 0, 0);
    bool any = false;
    for (int p = 0; p < section.pols.Count(); ++p) {
        const Pol* pol = section.pols[p];
        // Polygons without points or with fewer than three corners span no area and are skipped.
        // If none is left, as with a pure NURBS section, the function returns without flipping.
        if (!pol || !pol->pnts || pol->chain.Count() < 3) continue;
        const Vec3<double>* pos = pol->pnts->pos.m_array;
        const Vec3<double>& a = pos[pol->chain[0]];
        // Each polygon is split into a fan from its first corner: a chain of four gives the
        // triangles 0,1,2 and 0,2,3.
        for (int k = 1; k + 1 < pol->chain.Count(); ++k) {
            const Vec3<double>& b = pos[pol->chain[k]];
            const Vec3<double>& c = pos[pol->chain[k + 1]];
            // Each term is the signed volume, times six, of the tetrahedron from the origin to the
            // triangle. Over a closed solid the parts outside it cancel, so the sign does not
            // depend on where the solid lies.
            volume6 += a.Dot(b.Cross(c));
            // Adds twice the triangle's area along its normal. A unit square wound anticlockwise
            // in XY sums to (0, 0, 2): it is kept for a workZ of +Z and flipped for -Z.
            area += (b - a).Cross(c - a);
        }
        any = true;
    }
    if (!any) return false;
    // A flat section encloses no volume, so its facing is judged against the work plane instead. A
    // sum of exactly zero counts as outward and leaves the faces alone.
    const bool inward = flat ? area.Dot(workZ) < 0 : volume6 < 0;
    if (inward) section.Flip();
    return inward;
}

namespace {
using D = st_ArcSectionData;
using form_cells::BoolOptTag;
using form_cells::DblOf;

double DblValue(Tag* t, double fallback)
{
    // Infinite and NaN values take the fallback as well as missing ones, so they do not reach the
    // section's geometry.
    const double* v = DblOf(t);
    return v && std::isfinite(*v) ? *v : fallback;
}

// Runs both when the host ends the tool and when activation fails part way, so it must accept a
// record without a tool.
void DoneArcSection(void* inst)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    delete d->tool;
    d->tool = nullptr;
    d->autoBool = AutoBool_pol{};
    LwFrame::DeleteSets(*d);
    delete d;
}

void DrawArcSection(void* inst, LwWireDrawAccess* access)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        d->tool->Draw(viewport);
        d->tool->DrawHelpers(viewport, false, LineOptInt(ArcsecOptTag(ArcsecObjOpt::kShowDim), 0) != 0,
                             LineOptInt(ArcsecOptTag(ArcsecObjOpt::kShowAng), 0) != 0);
    }
    d->dirty = 0;
}

const char* BuildArcSection(void* inst, LwMeshEditOp* op)
{
    D* d = PrimTool::Rec<D>(inst);
    OPTIONS* o = options.Obj();
    // This early return leaves d->test as it was; past it, the request is cleared at the end even
    // if the arc was not valid.
    if (!d || !d->out || !d->tool || !o) return nullptr;
    LwFrame::Reread(*d->out, *d->in, *d->gobj, *d->snap, op, 0, true, false);
    const int type = LineOptInt(OptItemTag(Opt::kPolygonsNurbs), 0);
    d->autoBool.RefreshButtons(d->gobj, type == 0);
    ArcTool& tool = *d->tool;
    CSys<double> cs;
    const double r = tool.RadiusValue();
    const double angle = tool.AngleValue();
    // With the invert switch off the stored inverted radius is ignored and 0 is passed, so the
    // sector reaches the centre.
    const double inverted =
        LineOptInt(ArcsecOptTag(ArcsecObjOpt::kInvert), 0) != 0 ? DblValue(ArcsecOptTag(ArcsecObjOpt::kInvRad), 0) : 0;
    const double depth = tool.DepthTypeValue() == 1 ? DblValue(tool.DepthTagP(), 0) : 0;
    if (tool.IsValidArc() && tool.CalcToolCSys(cs)) {
        _PrimObj prim(*d->out);
        prim.m_flat = true;
        if (Wrap* wrap = lw_wrap.Obj()) d->out->BuildBegin(*wrap);
        prim.AllocArcSection(type, r, angle, inverted, depth, LineOptInt(ArcsecOptTag(ArcsecObjOpt::kSides), 1),
                             LineOptInt(OptItemTag(Opt::kSketchColor), -1), get_active_UVmap_name(), o->primitiveUV);
        // The section was allocated from radius, angle and depth alone; this step places it at the
        // arc the user drew.
        prim.m_polys.TransfRightCStoPlatfCS(cs);
        // The transform already turns the faces for the host's handedness: they are reversed only
        // when the section still looks inward.
        const CSys<double> work = PrimTool::WorkPlane(tool);
        ArcSectionOutward(prim.m_polys, prim.m_flat, work.K);
        // NURBS are offered no boolean (their buttons are hidden): the section is written as it is.
        const int boolMode = type == 0 ? LineOptInt(BoolOptTag(BoolObjOpt::kBoolMode), 0) : 0;
        // The mode is wrapped into 0 to 4, so a stored 6 acts as 1 and -2 as 3.
        prim.Draw(true, e_RTBOOL(((boolMode % 5) + 5) % 5), OptFreezeErr(),
                  LineOptInt(BoolOptTag(BoolObjOpt::kReduce), 0), d->gobj, work, false, LwFrame::PickTolerance(),
                  &o->primitiveUV);
    }
    d->test = kLwTestNothing;
    return nullptr;
}

void EndArcSection(void* inst, int)
{
    if (D* d = PrimTool::Rec<D>(inst)) LwFrame::End(*d);
}

// Entries are positional, so a null entry keeps its place in the host's table and the form stays
// last.
LwToolFuncs g_funcs = {&DoneArcSection,
                       &DrawArcSection,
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
                       &PanelArcSection};
}  // namespace

int Activate_q_ArcSectionTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &PrimTool::Test<D>, &BuildArcSection, &EndArcSection);
    bool made = LwFrame::CreateSets(*d);
    if (made) {
        d->gobj->IniObj();
        d->tool = new (std::nothrow) ArcTool();
        made = d->tool != nullptr;
    }
    Tag* mode = ArcsecOptTag(ArcsecObjOpt::kMode);
    // Depth and its type come from the options shared by the primitives, unlike the mode, which is
    // the arc section's own.
    Tag* depthType = PrimOptTag(PrimOpt::kDepthType);
    Tag* depth = PrimOptTag(PrimOpt::kDepth);
    Tag* boolMode = BoolOptTag(BoolObjOpt::kBoolMode);
    // Everything dereferenced below is tested here. The record goes first, then the host's
    // structure is blanked, because FillTool had already stored the record in it.
    if (!made || !mode || !depthType || !depth || !boolMode) {
        DoneArcSection(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->tool->IniMode(*mode, false);
    d->tool->IniDepthType(*depthType, *depth);
    // The link stays unset if the tool has no depth tag. It is read back from the tool, so
    // IniDepthType has to run before this.
    SSlave<Tag> depthLink;
    if (Tag* t = d->tool->DepthTagP()) depthLink = t;
    d->autoBool._Initialize(d->tool, *boolMode, depthLink);
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
