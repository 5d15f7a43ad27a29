// The Line Roof tool's activation, callbacks and build.
#include "hosts/lightwave/classic/RoofLineTool.h"

#include <cmath>

#include "core/foundation/Language.h"
#include "core/objects/Roof.h"
#include "core/options/Opt.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/PrimToolCallbacks.h"
#include "hosts/lightwave/classic/RoofRectangleTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"

namespace {
using D = st_RoofLineData;

// The form is released while the record still exists, then the record is deleted. A failed
// activation ends here too.
void DoneRoofLine(void* inst)
{
    D* d = static_cast<D*>(inst);
    if (!d) return;
    ReleaseRoofLineForm();
    LwFrame::DeleteRecord(d);
}

// Draws the chain, then its helpers as the show options ask. Without options the chain still
// appears, just without helpers.
void DrawRoofLine(void* inst, LwWireDrawAccess* access)
{
    D* d = static_cast<D*>(inst);
    if (!d) return;
    const OPTIONS* o = options.Obj();
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        d->tool->Draw(viewport);
        const LwEvent* ev = LwFrame::SceneEvent();
        // No event counts as Shift not held.
        const bool shift = ev && (ev->keys & BEvent::kKeyShift) != 0;
        if (o)
            d->tool->DrawHelpers(viewport, shift, o->roofLineShowDistance != 0, o->roofLineShowAngle != 0,
                                 o->roofLineShowGuides != 0, o->roofLineShowPointIndex != 0, true);
    }
    d->dirty = 0;
}

const char* HelpRoofLine(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }

// Turns the handle chain into a roof of the set width. Too few points or too little width write
// nothing, and the build still counts as done.
const char* BuildRoofLine(void* inst, LwMeshEditOp* op)
{
    D* d = static_cast<D*>(inst);
    OPTIONS* o = options.Obj();
    RoofOpt* roofOpt = RoofOptP();
    if (!d || !d->out || !d->tool || !o || !roofOpt) return nullptr;
    // The out set holds the selected faces again and receives the roof; the in set is read along
    // with it.
    LwFrame::Reread(*d->out, *d->in, *d->gobj, *d->snap, op, kLwTypeFACE, true, false);

    VectorArray<Vec3<double>, double> points;
    Wrap* wrap = lw_wrap.Obj();
    const double t = LwFrame::PickTolerance();
    // The chain's points follow its handles only after a refresh: without one, a build after a
    // form edit exports the first point alone.
    d->tool->Refresh();
    // May be negative, so its size is compared without the sign: at a tolerance of 0.001, -0.5
    // builds and 0.0005 does not.
    const double width = d->tool->WidthValue();
    // A roof of no width would be faces of no area.
    if (wrap && d->tool->ExportChain(points, nullptr, nullptr, nullptr) && points.m_count >= 2 &&
        std::fabs(width) > t) {
        Roof roof(*d->out);
        // A locked chain is closed by repeating its first point: 4 handles give 5 points and so 4
        // sides.
        if (d->tool->LockedValue() != 0) {
            // Copied first, because Add may move the array and a reference into it would then be
            // stale.
            const Vec3<double> first = points.m_array[0];
            points.Add(first, 1);
        }
        d->out->BuildBegin(*wrap);
        // The work plane of the tool serves both the roof's construction and its drawing, so the
        // two agree on orientation.
        CSys<double> plane = PrimTool::WorkPlane(*d->tool);
        roof.AllocLineRoofUV(*roofOpt, points, d->tool->SideValue(), width,
                             LineOptInt(OptItemTag(Opt::kSketchColor), 0), plane, get_active_UVmap_name(), o->roofUV);
        // With the option on, the roof is combined with the volumes of the selected faces in gobj;
        // otherwise it is written by itself.
        const bool unify = LineOptInt(RoofOptTag(RoofOpt::kUnify), 0) != 0;
        roof.Draw(true, unify ? RTBOOL_ADD : RTBOOL_OFF, 1.0, 1, d->gobj, plane, false, t, nullptr);
    }
    d->test = kLwTestNothing;
    return nullptr;
}

void EndRoofLine(void* inst, int)
{
    D* d = static_cast<D*>(inst);
    if (d) LwFrame::End(*d);
}

// Slots are found by position; the handle, mouse and event slots use the shared primitive
// callbacks on this record type.
LwToolFuncs g_funcs = {&DoneRoofLine,
                       &DrawRoofLine,
                       &HelpRoofLine,
                       &PrimTool::Dirty<D>,
                       &PrimTool::Count<D>,
                       &PrimTool::Handle<D>,
                       nullptr,
                       &PrimTool::Adjust<D>,
                       &PrimTool::Down<D>,
                       nullptr,
                       nullptr,
                       &PrimTool::Event<D>,
                       &PanelRoofLine};
}  // namespace

// Returns nonzero if the tool cannot start. The host's struct is filled early, so a failure
// further down must free the record and blank the struct.
int Activate_q_RoofLineTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    st_RoofLineData* d = LwFrame::NewRecord<st_RoofLineData>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &PrimTool::Test<D>, &BuildRoofLine, &EndRoofLine);
    bool made = LwFrame::CreateSets(*d);
    if (made) {
        d->tool = new (std::nothrow) NetTool();
        made = d->tool != nullptr;
    }
    Tag* side = OptItemTag(Opt::kRoofLineSide);
    Tag* width = OptItemTag(Opt::kRoofLineWidth);
    Tag* type = RoofOptTag(RoofOpt::kType);
    Tag* unify = RoofOptTag(RoofOpt::kUnify);
    // Asked for only when the tool exists; this runs before the failure check, when the tool
    // pointer may still be null.
    Tag* toolSide = made ? d->tool->TagValueAt(NetTool::kSide) : nullptr;
    // All cells are checked together because the setup below dereferences each of them.
    if (!made || !side || !width || !type || !unify || !toolSide) {
        DoneRoofLine(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    NetTool& tool = *d->tool;
    tool.IniMode(1);
    tool.IniWidth(*side, *width);
    // The three choice buttons share the roof type cell and stand for its values 0, 1 and 2, so
    // picking one replaces another. The toggle after them has its own cell.
    tool.AddBToolButton(1, 1, BUTSIZE_25, BUTTYPE_CHOICE, 0, LWMakeStringOld("gab"), *type);
    tool.AddBToolButton(1, 2, BUTSIZE_25, BUTTYPE_CHOICE, 1, LWMakeStringOld("hip"), *type);
    tool.AddBToolButton(1, 3, BUTSIZE_25, BUTTYPE_CHOICE, 2, LWMakeStringOld("side"), *type);
    tool.AddBToolButton(1, 4, BUTSIZE_25, BUTTYPE_TOGGLE, 1, LWMakeStringOld("add"), *unify);
    // These act on the tool's own side cell, not on the option cell passed to IniWidth; the build
    // reads the side from the tool.
    tool.AddBToolButton(2, 1, BUTSIZE_25, BUTTYPE_CHOICE, 0, LWMakeStringOld("left"), *toolSide);
    tool.AddBToolButton(2, 2, BUTSIZE_25, BUTTYPE_CHOICE, 1, LWMakeStringOld("right"), *toolSide);
    tool.AddBToolButton(2, 3, BUTSIZE_25, BUTTYPE_CHOICE, 2, LWMakeStringOld("cent"), *toolSide);
    // Comes last, once the mode, width and buttons are in place.
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
