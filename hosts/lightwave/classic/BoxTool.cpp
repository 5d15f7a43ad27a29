// The Box tool's activation, callbacks and build.
#include "hosts/lightwave/classic/BoxTool.h"
#include "hosts/lightwave/classic/FormCells.h"

#include "core/cell/values/ValueCells.h"
#include "core/curves/CGroups.h"
#include "core/edit/PrimObj.h"
#include "core/objects/BoolObjOpt.h"
#include "core/options/Opt.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/PrimToolCallbacks.h"
#include "hosts/lightwave/classic/frame/ClassicLibraryRoot.h"
#include "hosts/lightwave/classic/viewportApi.h"

// These two hold the boolean mode and the flat flag (1 without depth) that the last build passed
// to WriteLegacy. They are -1 until a box has been written and are shared by every instance of the
// tool.
int box_write_mode = -1;
int box_write_flat = -1;

Tag* BoxOptTag(int position)
{
    Opt* opt = g_opt.Obj();
    BoxObjOpt* b = opt ? dynamic_cast<BoxObjOpt*>(opt->Item(Opt::kBox)) : nullptr;
    return b ? b->TagValueAt(position) : nullptr;
}

namespace {
using D = st_BoxData;

using form_cells::BoolOptTag;

// The depth counts only for depth type 1. Any other type, a missing tag or a cell that is not a
// double gives 0, which the build treats as a flat box.
double DepthOf(const RectTool& tool)
{
    if (tool.DepthTypeValue() != 1) return 0.0;
    const Tag* t = tool.DepthTagP();
    const DblCell* c = t ? dynamic_cast<const DblCell*>(t->Value()) : nullptr;
    return c ? c->Value() : 0.0;
}

void DoneBox(void* inst)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    // The order of teardown matters. The form is released while the record is intact, the tool
    // goes before the library it points to through m_library, and the element sets go last because
    // the library was set up with d->elements. Null parts are accepted, so a failed activation
    // ends here too.
    ReleaseBoxForm(d);
    delete d->tool;
    d->tool = nullptr;
    delete d->library;
    d->library = nullptr;
    d->autoBool = AutoBool_pol{};
    LwFrame::DeleteSets(*d);
    delete d;
}

void DrawBox(void* inst, LwWireDrawAccess* access)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    if (access) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        // The viewport is refreshed with the snap engine first, and the tool then draws into it.
        // The dimension helpers follow the option kShowDim, which counts as off when its tag is
        // missing.
        if (d->tool) {
            d->tool->Draw(viewport);
            d->tool->DrawHelpers(viewport, false, LineOptInt(BoxOptTag(BoxObjOpt::kShowDim), 0) != 0);
        }
    }
    // The preset's materials go to the host's surfaces (only those with their own colour change).
    if (d->library && d->elements && PrimTool::WrapPreset(*d->library))
        if (Scene* scene = lw_scene.Obj()) {
            LwWrap wrap(*scene);
            d->elements->WriteMat(wrap);
        }
    d->dirty = 0;
}

// The 2D preset's outlines as faces of prim in the shape system, extruded along its z when the
// box has a depth; false without a preset.
bool Preset2D(D& d, _PrimObj& prim, const CSys<double>& shapeCs, bool extrude, double tol)
{
    // The preset's curves are grouped along z and given the normal (0, 0, 1), so they are handled
    // in their own xy plane. They are put into the box's place only after the conversion to faces.
    const Curs* shape = d.library->CurShapeCurs();
    if (!shape) return false;
    Curs curves(d.elements);
    curves.AddCurs(*shape);
    CGroups groups(curves, PAXIS_Z, tol);
    const Vec3<double> normal(0, 0, 1);
    // A value other than 0 gives NURBS surfaces. Otherwise the curves are frozen to polygons, and
    // the freeze error sets how closely they follow the outline.
    if (LineOptInt(OptItemTag(Opt::kPolygonsNurbs), 0) != 0)
        GObj::CONVERT_Groups_Nurbs(prim.m_polys, groups, true, normal, tol);
    else GObj::CONVERT_Groups_Polys(prim.m_polys, groups, OptFreezeErr(), true, normal, tol, nullptr);
    prim.m_polys.TransfRightCStoPlatfCS(shapeCs);
    if (extrude) {
        // Point and edge topology is made for the faces at their final place, after the transform
        // and before the extrusion. No depth is passed separately: the extrusion vector is K as
        // CalcTransfCSysXY left it.
        prim.m_polys.polTopo.AllocPntPolI();
        prim.m_polys.surfTopo.AllocPntSurfI();
        prim.m_polys.surfTopo.AllocEdges();
        prim.ExtrudeUV(nullptr, shapeCs.K, 0, tol, nullptr);
    }
    return true;
}

const char* BuildBox(void* inst, LwMeshEditOp* op)
{
    D* d = PrimTool::Rec<D>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->elements || !d->tool || !o) return nullptr;
    // snapElements, gobj and snap are dereferenced without a test. They come from CreateSets
    // together with elements, and activation fails unless that succeeded.
    LwFrame::Reread(*d->elements, *d->snapElements, *d->gobj, *d->snap, op, false);
    // Done on every build, right after the read, so the buttons match the current selection and
    // output type even when no box is written below.
    d->autoBool.RefreshButtons(d->gobj, LineOptInt(OptItemTag(Opt::kPolygonsNurbs), 0) == 0);
    RectTool& tool = *d->tool;
    const double tol = LwFrame::PickTolerance();
    CSys<double> toolCs;
    // A box needs both sides larger than the pick tolerance. A bare click or a drag along one axis
    // therefore writes nothing, though the read and the buttons above are still up to date.
    if (tool.IsPhased() && tool.SizeXValue() > tol && tool.SizeYValue() > tol && tool.CalcToolCSys(toolCs)) {
        _PrimObj prim(*d->elements);
        const int kind = LineOptInt(BoxOptTag(BoxObjOpt::kPrim), 0);
        const double depth = DepthOf(tool);
        // A depth of exactly 0 counts as flat even with depth type 1. This flag decides the
        // extrusion of a 2D preset as well as the flat argument of the write.
        const bool extruded = tool.DepthTypeValue() == 1 && depth != 0.0;
        Wrap* wrap = lw_wrap.Obj();
        // Kinds 0 and 1 are computed by AllocBox from the sizes. Kinds 2 and 3 take a preset from
        // the library, 2 its curves and 3 its mesh, and need a preset that WrapPreset accepts.
        if (kind == 0 || kind == 1) {
            if (wrap) d->elements->BuildBegin(*wrap);
            prim.AllocBox(LineOptInt(OptItemTag(Opt::kPolygonsNurbs), 0), kind, tool.SizeXValue(), tool.SizeYValue(),
                          depth, LineOptInt(OptItemTag(Opt::kSketchColor), -1), get_active_UVmap_name(),
                          o->primitiveUV);
        } else if ((kind == 2 || kind == 3) && d->library && PrimTool::WrapPreset(*d->library)) {
            if (wrap) d->elements->BuildBegin(*wrap);
            CSys<double> shapeCs;
            tool.CalcTransfCSysXY(shapeCs);
            if (kind == 2) {
                Preset2D(*d, prim, shapeCs, extruded, tol);
            } else if (const Polys* mesh = d->library->CurShapeMesh()) {
                // The mesh preset is brought in whole and is not extruded. Its depth can come only
                // from the shape system, unlike the curves of kind 2.
                prim.m_polys.AddPolysNurbsUV(*mesh, true, false, false);
                prim.m_polys.TransfRightCStoPlatfCS(shapeCs);
            }
        }
        CSys<double> placed;
        if (tool.CalcToolCSys(placed)) {
            // Turning K around mirrors the frame along its third axis, so a point at depth 2 in
            // the tool's system ends up at -2 along the original K. It is applied to whatever kind
            // was built above.
            placed.K = placed.K * -1.0;
            prim.m_polys.TransfAuto(placed);
        }
        const int boolMode = LineOptInt(BoolOptTag(BoolObjOpt::kBoolMode), 0);
        // The double modulo keeps a stored mode within 0 to 4 even when it is negative: 3 stays 3,
        // 7 gives 2, and -1 gives -1 + 5 = 4. A plain % would leave -1 as it is.
        box_write_mode = ((boolMode % 5) + 5) % 5;
        box_write_flat = extruded ? 0 : 1;
        // gobj supplies the selected geometry that the boolean works against, so it must still
        // hold this build's read. The work plane comes from the tool.
        prim.WriteLegacy(e_RTBOOL(box_write_mode), !extruded, OptFreezeErr(),
                         LineOptInt(BoolOptTag(BoolObjOpt::kReduce), 0), d->gobj, PrimTool::WorkPlane(tool), false, tol,
                         &o->primitiveUV);
    }
    // Set also when the box was too small to write, so the host waits for the next change instead
    // of building again.
    d->test = kLwTestNothing;
    return nullptr;
}

// The frame's end, but the selection set keeps its materials.
void EndBox(void* inst, int)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    // The geometry is dropped before the element sets it was read through. The record and its tool
    // survive for another run and are freed in DoneBox.
    if (d->gobj) d->gobj->ResetGeom();
    if (d->snap) d->snap->FreeSnapObj();
    if (d->snapElements) d->snapElements->Reset(true);
    if (d->elements) d->elements->Reset(false);
    if (d->tool) d->tool->Reset();
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
}

// The form slot stays empty until the box's form is part of the module.
LwToolFuncs g_funcs = {&DoneBox,
                       &DrawBox,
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
                       &PanelBox};
}  // namespace

int Activate_q_BoxTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    // The library root is refreshed at each activation and handed to the library further down.
    const char* root = RefreshClassicLibraryRoot();
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &PrimTool::Test<D>, &BuildBox, &EndBox);
    // The tool and library are created only if the sets exist. Their success is gathered in made
    // and tested once below, together with the option tags.
    bool made = LwFrame::CreateSets(*d);
    if (made) {
        d->tool = new (std::nothrow) RectTool();
        d->library = new (std::nothrow) CShapeLibrary();
        made = d->tool && d->library;
    }
    // All tags are looked up before any is used, because the setup below takes them by reference.
    // One missing tag makes the whole activation fail with nothing left behind.
    Tag* mode = BoxOptTag(BoxObjOpt::kMode);
    Tag* orient = BoxOptTag(BoxObjOpt::kOrientHV);
    Tag* size = OptItemTag(Opt::kRectSize);
    Tag* fix = OptItemTag(Opt::kFix);
    Tag* depthType = PrimOptTag(PrimOpt::kDepthType);
    Tag* depth = PrimOptTag(PrimOpt::kDepth);
    Tag* boolMode = BoolOptTag(BoolObjOpt::kBoolMode);
    OPTIONS* o = options.Obj();
    if (!made || !mode || !orient || !size || !fix || !depthType || !depth || !boolMode || !o) {
        DoneBox(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->tool->IniModeSize(*mode, false, *size);
    d->tool->IniDepthType(*depthType, *depth);
    d->library->IniElemRootPathNotify(d->elements, root, SSlave<Cell>());
    // The records are added in the order of the kinds 0 to 3, because the kind is then used as the
    // index: kind 2 selects boxShape2. They must be in place before the index is changed.
    for (st_LIB_OPTIONS* rec : {&o->boxShape0, &o->boxShape1, &o->boxShape2, &o->boxShape3})
        d->library->m_records.Add(rec, 1);
    d->library->ChangeLibIndex_LOCK(LineOptInt(BoxOptTag(BoxObjOpt::kPrim), 0), true);
    SSlave<Tag> depthLink;
    // The depth tag is asked of the tool after IniDepthType has linked it. Without one the link
    // stays empty, and the buttons then treat the box as having depth.
    if (Tag* t = d->tool->DepthTagP()) depthLink = t;
    d->autoBool._Initialize(d->tool, *boolMode, depthLink);
    d->tool->SetOrientHV(*orient);
    // The tool borrows the library, which the record owns and deletes after the tool.
    d->tool->m_library = d->library;
    d->tool->IniDefBut();
    d->tool->IniFix(*fix);
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
