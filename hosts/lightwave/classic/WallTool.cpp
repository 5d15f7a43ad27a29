// The Wall tool's activation, callbacks and build.
#include "hosts/lightwave/classic/WallTool.h"

#include "core/cell/values/ValueCells.h"
#include "core/edit/PrimObj.h"
#include "core/foundation/Language.h"
#include "core/mesh/CVolumes.h"
#include "core/objects/BoolObjOpt.h"
#include "core/objects/Wall.h"
#include "core/options/Opt.h"
#include "core/scene/Ucs.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"

// Null when there is no options tree or its wall item is of another type, so callers have to test
// the result.
Tag* WallOptTag(int position)
{
    Opt* opt = g_opt.Obj();
    WallObjOpt* w = opt ? dynamic_cast<WallObjOpt*>(opt->Item(Opt::kWall)) : nullptr;
    return w ? w->TagValueAt(position) : nullptr;
}

// The boolean mode lives in the tree's separate boolean group and not among the wall options,
// hence its own lookup.
Tag* WallBoolModeTag()
{
    Opt* opt = g_opt.Obj();
    BoolObjOpt* b = opt ? dynamic_cast<BoolObjOpt*>(opt->Item(Opt::kBoolOpt)) : nullptr;
    return b ? b->TagValueAt(BoolObjOpt::kBoolMode) : nullptr;
}

namespace {
// The live record: the form's buttons reach it through the form, done clears it.
st_WallPanData* wall = nullptr;

// Passes 0 as the fallback, so the switches read through it count as off when their option is
// missing.
int WallInt(int position) { return LineOptInt(WallOptTag(position), 0); }

bool CustSurf() { return WallInt(WallObjOpt::kCustSurf) != 0; }

// The wall's height: the value bound to the tool's depth in 3D, 0 in 2D.
double WallHeight(const NetTool& tool)
{
    // Depth type 1 is the 3D case; any other value gives a flat wall. In 3D a depth tag without a
    // double value also ends in 0.
    if (tool.DepthTypeValue() != 1) return 0.0;
    const Tag* t = tool.DepthTagP();
    const DblCell* c = t ? dynamic_cast<const DblCell*>(t->Value()) : nullptr;
    return c ? c->Value() : 0.0;
}

// The side surfaces' own colours as they stand before a build or a draw writes the wall's
// materials, put back after it: only the build that creates a surface colours it, a colour the
// user gave stays.
class KeptColours {
public:
    // Keeps the pointers that getFlt returns beside the three colour values, because the
    // destructor writes back through them. Has to be constructed before the materials are written.
    KeptColours()
    {
        Opt* opt = g_opt.Obj();
        const WallObjOpt* w = opt ? dynamic_cast<const WallObjOpt*>(opt->Item(Opt::kWall)) : nullptr;
        const auto* sf = static_cast<const LwSurfaceFuncs*>(globalm(kLwSurfaceFuncsName, 0));
        if (!w || !sf || !sf->byName || !sf->getFlt) return;
        // This is the pointer returned when no surface is given. A surface that returns the same
        // one has no colour storage of its own, and restoring through it would write to the shared
        // values, so it is skipped below.
        const double* shared = sf->getFlt(nullptr, "BaseColor");
        DynamicString<char> names[2];
        w->CalcLeftSurf(names[0]);
        w->CalcRightSurf(names[1]);
        for (int k = 0; k < 2; ++k) {
            // A surface that does not exist yet gives null and is not kept, so the colour it
            // receives when it is created stays.
            void* surface = sf->byName(names[k].Text(), nullptr);
            double* c = surface ? sf->getFlt(surface, "BaseColor") : nullptr;
            if (!c || c == shared) continue;
            m_kept[k] = c;
            for (int i = 0; i < 3; ++i) m_colour[k][i] = c[i];
        }
    }
    // Runs at the end of the enclosing block, so whatever writes the materials must stand in that
    // same block.
    ~KeptColours()
    {
        for (int k = 0; k < 2; ++k)
            if (m_kept[k])
                for (int i = 0; i < 3; ++i) m_kept[k][i] = m_colour[k][i];
    }
    // A copy would restore the same colours a second time, at the end of its own life.
    KeptColours(const KeptColours&) = delete;
    KeptColours& operator=(const KeptColours&) = delete;

private:
    double* m_kept[2] = {nullptr, nullptr};
    double m_colour[2][3] = {};
};

void DoneWall(void* inst)
{
    st_WallPanData* d = static_cast<st_WallPanData*>(inst);
    if (!d) return;
    // Cleared only if it still points to this record; when another activation has replaced it
    // meanwhile, the newer record stays reachable for the form. The activation's failure path gets
    // here before wall is set, so it leaves an earlier record alone.
    if (wall == d) wall = nullptr;
    ReleaseWallForm();
    LwFrame::DeleteRecord(d);
}

void DrawWall(void* inst, LwWireDrawAccess* access)
{
    st_WallPanData* d = static_cast<st_WallPanData*>(inst);
    if (!d) return;
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        d->tool->Draw(viewport);
        const LwEvent* ev = LwFrame::SceneEvent();
        // Before there is a scene event, shift counts as not pressed.
        const bool shift = ev && (ev->keys & BEvent::kKeyShift) != 0;
        d->tool->DrawHelpers(viewport, shift, WallInt(WallObjOpt::kShowDist) != 0, WallInt(WallObjOpt::kShowAng) != 0,
                             false, WallInt(WallObjOpt::kShowId) != 0, true);
    }
    // The side surfaces exist while the user draws; existing ones keep their colour.
    if (d->tool && d->out && d->tool->IsPhased() && CustSurf())
        if (Wrap* wrap = lw_wrap.Obj()) {
            // Lives to the end of this block, so the colours are put back right after WriteMat.
            KeptColours kept;
            d->out->WriteMat(*wrap);
        }
    d->dirty = 0;
}

const char* HelpWall(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }

int DirtyWall(void* inst)
{
    st_WallPanData* d = static_cast<st_WallPanData*>(inst);
    return d ? LwFrame::Dirty(d->dirty) : 0;
}

int CountWall(void* inst, LwToolEvent*)
{
    st_WallPanData* d = static_cast<st_WallPanData*>(inst);
    return d ? LwFrame::Count(d->tool) : 0;
}

int HandleWall(void* inst, LwToolEvent*, int i, double pos[3])
{
    st_WallPanData* d = static_cast<st_WallPanData*>(inst);
    return d ? LwFrame::Handle(d->tool, pos, i) : 0;
}

// The frame's adjust without its refresh of the tool: the build refreshes it.
int AdjustWall(void* inst, LwToolEvent* event, int i)
{
    st_WallPanData* d = static_cast<st_WallPanData*>(inst);
    if (!d || !d->tool) return i;
    // With no scene event or host event the tool does not move, but a build and a redraw are still
    // requested.
    LwEvent* ev = LwFrame::SceneEvent();
    if (ev && event) {
        ev->Adjust(event);
        d->tool->MouseMove(*ev, *lw_scene.Obj());
    }
    d->test = kLwTestUpdate;
    d->dirty = kLwDirtyWireframe | kLwDirtyHelp;
    return i;
}

int DownWall(void* inst, LwToolEvent* event)
{
    st_WallPanData* d = static_cast<st_WallPanData*>(inst);
    // Static, so one viewport serves every down, unlike the one made afresh for each draw.
    static LwViewport viewport;
    return d ? LwFrame::Down(event, viewport, d->tool, d->test) : 0;
}

void EventWall(void* inst, int code)
{
    st_WallPanData* d = static_cast<st_WallPanData*>(inst);
    if (d) LwFrame::Event(code, d->tool, d->test, d->dirty);
}

int TestWall(void* inst)
{
    st_WallPanData* d = static_cast<st_WallPanData*>(inst);
    return d ? d->test : 0;
}

// Rereads the mesh, refreshes the tool, exports its chain of points and lets the wall builder turn
// that into geometry. Each way out returns null, so no error text reaches the host.
const char* BuildWall(void* inst, LwMeshEditOp* op)
{
    st_WallPanData* d = static_cast<st_WallPanData*>(inst);
    if (!d || !d->out || !d->tool) return nullptr;
    // The reading comes before the refresh, so the tool is recomputed against the mesh as it
    // stands now.
    LwFrame::Reread(*d->out, *d->in, *d->gobj, *d->snap, op, 0, true, false);
    d->tool->Refresh();

    VectorArray<Vec3<double>, double> points;
    VectorArray<Vec3<double>, double> ends;
    Wrap* wrap = lw_wrap.Obj();
    // Nothing is written without a wrap, without an exported chain or with a width of exactly 0;
    // test is still set to nothing below, so the host is not asked to try again.
    if (wrap && d->tool->ExportChain(points, nullptr, nullptr, &ends) && d->tool->WidthValue() != 0.0) {
        Wall builder(*d->out);
        // A locked chain is closed by repeating its first point: A, B, C, D becomes A, B, C, D, A,
        // which gives the wall its fourth side.
        if (d->tool->LockedValue() != 0 && points.m_count > 0) {
            // Taken by value, since Add may move the array and a reference into it would then
            // dangle.
            const Vec3<double> first = points.m_array[0];
            points.Add(first, 1);
        }
        // Declared outside the branch because leftName and rightName point into these strings
        // until AllocWallUV has used them. With custom surfaces off, both names stay null.
        DynamicString<char> left, right;
        const char* leftName = nullptr;
        const char* rightName = nullptr;
        Opt* opt = g_opt.Obj();
        const WallObjOpt* w = opt ? dynamic_cast<const WallObjOpt*>(opt->Item(Opt::kWall)) : nullptr;
        if (w && CustSurf()) {
            w->CalcLeftSurf(left);
            w->CalcRightSurf(right);
            leftName = left.Text();
            rightName = right.Text();
        }
        // Taken before the build adds its faces: the surfaces it makes take the wall's colours.
        KeptColours kept;
        d->out->BuildBegin(*wrap);
        const Ucs* ucs = d->tool->WorkUcsC();
        // The wall is laid out in the tool's work system, or in the ground system when it has
        // none.
        const CSys<double> plane = ucs ? ucs->CSysC() : Ucs::GroundCSys();
        const double tol = LwFrame::PickTolerance();
        OPTIONS* o = options.Obj();
        // Stands in for the wall's UV options when there is no options object.
        st_UV_OPTIONS noUV;
        builder.AllocWallUV(points, ends, d->tool->SideValue(), d->tool->WidthValue(), WallHeight(*d->tool),
                            LineOptInt(OptItemTag(Opt::kSketchColor), 0), leftName, rightName, plane, tol,
                            get_active_UVmap_name(), o ? o->wallUV : noUV);
        // Wraps the stored number into 0 to 4: 5 becomes 0, and -1 becomes 4. The added 5 is there
        // because % keeps the sign in C++, and it covers values down to -5.
        const int mode = (LineOptInt(WallBoolModeTag(), 0) + 5) % 5;
        // The faces are made here from what AllocWallUV prepared, with gobj, reread at the start
        // of the build, as the object for the boolean mode.
        builder.Draw(true, e_RTBOOL(mode), 1.0, 1, d->gobj, plane, false, tol, nullptr);
        // Must come while kept is still alive: the materials are written first, and leaving the
        // block then restores the colours of surfaces that existed before.
        d->out->WriteMat(*wrap);
    }
    d->test = kLwTestNothing;
    return nullptr;
}

void EndWall(void* inst, int)
{
    st_WallPanData* d = static_cast<st_WallPanData*>(inst);
    if (d) LwFrame::End(*d);
}

// Positional, in the field order of LwToolFuncs; a null entry is a callback the tool does not
// supply.
LwToolFuncs g_funcs = {&DoneWall,   &DrawWall, &HelpWall, &DirtyWall, &CountWall, &HandleWall, nullptr,
                       &AdjustWall, &DownWall, nullptr,   nullptr,    &EventWall, &PanelWall};
}  // namespace

// Returns 0 with the tool ready, or 1 on failure. The version is checked before local is touched,
// since the cast below relies on the host passing the expected struct.
int Activate_q_WallTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    st_WallPanData* d = LwFrame::NewRecord<st_WallPanData>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestWall, &BuildWall, &EndWall);
    // The tool is made only after the element sets, and made is true only if both exist.
    bool made = LwFrame::CreateSets(*d);
    if (made) {
        d->tool = new (std::nothrow) NetTool();
        made = d->tool != nullptr;
    }
    Tag* depthType = PrimOptTag(PrimOpt::kDepthType);
    Tag* height = WallOptTag(WallObjOpt::kHeight);
    Tag* side = WallOptTag(WallObjOpt::kSide);
    Tag* width = WallOptTag(WallObjOpt::kWidth);
    Tag* boolMode = WallBoolModeTag();
    // The one optional tag: without it the tool still starts, only without the three side buttons.
    Tag* toolSide = made ? d->tool->TagValueAt(NetTool::kSide) : nullptr;
    // These options are dereferenced for the Ini calls and the bool button, so a single missing
    // one ends the activation. The record is freed and the host's struct blanked, so it keeps no
    // pointer to it.
    if (!made || !depthType || !height || !side || !width || !boolMode) {
        DoneWall(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    // Set only after the last point of failure, so the form's buttons never reach a half-made
    // record.
    wall = d;
    d->tool->IniMode(1);
    // Binds the tool's depth to the wall's height option; WallHeight later reads the height back
    // through the tool's depth tag.
    d->tool->IniDepthType(*depthType, *height);
    d->tool->IniWidth(*side, *width);
    if (toolSide) {
        // The three choices share the side tag and stand for its values 0 left, 1 right and 2
        // centre.
        d->tool->AddBToolButton(1, 1, BUTSIZE_25, BUTTYPE_CHOICE, 0, LWMakeStringOld("left"), *toolSide);
        d->tool->AddBToolButton(1, 2, BUTSIZE_25, BUTTYPE_CHOICE, 1, LWMakeStringOld("right"), *toolSide);
        d->tool->AddBToolButton(1, 3, BUTSIZE_25, BUTTYPE_CHOICE, 2, LWMakeStringOld("cent"), *toolSide);
    }
    // Works directly on the boolean mode in the options tree, the same value BuildWall reads.
    d->tool->AddBToolButton(2, 3, BUTSIZE_25, BUTTYPE_TOGGLE, 1, LWMakeStringOld("bool"), *boolMode);
    d->tool->IniTangent();
    // Comes last, once the mode, the bindings and the buttons are in place.
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
