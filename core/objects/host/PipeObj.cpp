// PipeObj: the pipe's tags, its set-up from the options, its commands and its build.
#include "core/objects/host/PipeObj.h"

#include "core/cell/model/Tag.h"
#include "core/cell/requests/MessageCell.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/PipeSweep.h"
#include "core/foundation/Language.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/objects/PipeObjOpt.h"
#include "core/objects/UVOpt.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/scene/BEvent.h"
#include "core/scene/Scene.h"
#include "core/scene/ValType.h"
#include "core/tools/NetTool.h"

#include <cstring>

namespace {

using V3 = Vec3<double>;

// The live panel a new pipe holds: the installed host's panel class.
struct PanCell {
    static Cell* Create() { return ObjPanel::Create(); }
};

// Reads the pipe settings in the options tree, which Draw uses for its display switches. The build
// goes through OptP, the settings held by this object.
const HCell* OptionPipe()
{
    const Tag* t = g_opt.Obj() ? g_opt->TagValueAt(Opt::kPipe) : nullptr;
    return t ? dynamic_cast<const HCell*>(t->Value()) : nullptr;
}

// A null cell or a missing tag both give 0, so callers can pass on a failed lookup without
// checking it.
int IntOf(const HCell* h, int item)
{
    const Tag* t = h ? h->TagValueAt(item) : nullptr;
    return t ? t->Int() : 0;
}

}  // namespace

// The path of the panel's profile row is keyed by these.
static_assert(PipeObj::kShortKey == 0xf8bb1ef28d616edfull && BoolObj::kShortKey == 0xeec31021eed7862eull);

// The entries must stay in enum order, because StatTagFind returns kBaseTags plus the index found
// here.
const s_TagDecl PipeObj::kTags[] = {
    ValueTag<NetTool>("NetT"),
    ValueTag<ec_PolysType, 0>("PolygonsNurbs"),
    ValueTag<PipeObjOpt>("Pipe"),
    ValueTag<PanCell>("Pan"),
};

int PipeObj::StatTagFind(const char* name)
{
    const int i = FindTagDecl(kTags, kOwnTags, name);
    return i >= 0 ? kBaseTags + i : BoolObj::StatTagFind(name);
}

// A changed mode is passed to the tool's value type before the build, because AllocPipe exports
// its per-point values from that tool. The geometry is then emptied and built again; if the build
// fails, the pipe stays empty.
void PipeObj::Refresh()
{
    if (!IsDirty()) return;
    const HCell* opt = OptP();
    if (Tag* mode = opt ? opt->TagValueAt(PipeObjOpt::kMode) : nullptr; mode && mode->IsDirty()) {
        // Refreshed by hand so that Int below gives the current mode.
        mode->Refresh();
        const NetTool* tool = ToolP();
        if (ValType* v = tool ? tool->ValTypeP() : nullptr) {
            const int m = mode->Int();
            // Mode 1 turns to weights and mode 2 to radii, matching the "Cur" and "Rnd" buttons;
            // any other mode, such as 0 for "Line", resets the choice.
            if (m == 1) v->SetWeightDirt(ec_ValAdjust(1));
            else if (m == 2) v->SetRadiusDirt(ec_ValAdjust(1));
            else v->ResetDirt();
        }
    }
    BoolObj::Refresh();
    ResetGeom();
    AllocPipe();
}

// The pipe's two commands go to the chain tool and end here with an empty answer, even without a
// tool; any other message is left to HCell.
SSlave<Cell> PipeObj::Processing(const Cell& message)
{
    NetTool* tool = ToolP();
    if (message.ShortKey() == PipeObj_DeleteLast::kShortKey) {
        if (tool) tool->DeleteLast();
        return SSlave<Cell>();
    }
    if (message.ShortKey() == PipeObj_Close::kShortKey) {
        if (tool) tool->Close();
        return SSlave<Cell>();
    }
    return HCell::Processing(message);
}

void PipeObj::IniObj()
{
    BoolObj::IniObj();
    NetTool* tool = ToolP();
    const Tag* kind = g_opt.Obj() ? g_opt->TagValueAt(Opt::kPolygonsNurbs) : nullptr;
    // ConnectOptRecur needs a tag it may change, while kind is held as a pointer to const, hence
    // the cast.
    if (Tag* own = TagValueAt(kPolygonsNurbs); own && kind) own->ConnectOptRecur(*const_cast<Tag*>(kind));
    if (tool) tool->IniMode(0);
    const Tag* pipe = g_opt.Obj() ? g_opt->TagValueAt(Opt::kPipe) : nullptr;
    if (Tag* own = TagValueAt(kPipe); own && pipe) own->ConnectOptRecur(*const_cast<Tag*>(pipe));
    const Tag* primUV = g_opt.Obj() ? g_opt->TagValueAt(Opt::kPrimUV) : nullptr;
    HCell* uvOption = primUV ? dynamic_cast<HCell*>(primUV->Value()) : nullptr;
    // The UV cell is linked through its tags as a whole, with the options' kPrimUV cell as the
    // source.
    if (HCell* uv = UVCell(); uv && uvOption) uv->ConnectTagsOpt(*uvOption);
    // The option links above are made even without a tool; the buttons and the panel roots need
    // one.
    if (!tool) return;

    const HCell* opt = OptP();
    if (Tag* mode = opt ? opt->TagValueAt(PipeObjOpt::kMode) : nullptr) {
        const char* labels[] = {"Line", "Cur", "Rnd"};
        // The buttons share this pipe's own mode tag, with b as the value: 0 for Line, 1 for Cur,
        // 2 for Rnd. Refresh tests for the same numbers, so the labels can't be reordered alone.
        for (int b = 0; b < 3; ++b)
            tool->AddBToolButton(2, b, e_ButSize(0), BUTTYPE_CHOICE, b, LWMakeStringOld(labels[b]), *mode);
    }

    if (ObjPanel* panel = PanelM()) IniPanelRoots(panel, *tool, false, PipeObj_GetNumPanel());
}

// The tool supplies the path, its values, the locked state and the threshold, while the pipe's
// settings supply the section. Nothing reaches m_polys unless the export succeeds.
bool PipeObj::AllocPipe()
{
    const NetTool* tool = ToolP();
    if (!tool) return false;
    const int ofsMode = OptInt(PipeObjOpt::kOfsMode);
    // With mode 0 a stored offset is ignored: an offset of 0.2 is passed as 0.0. Mode 1 passes 0.2
    // with the last export flag false, and mode 2 passes 0.2 with it true.
    const double offset = ofsMode != 0 ? OptDouble(PipeObjOpt::kOffset) : 0.0;
    VectorArray<V3, double> points;
    VectorArray<V3, double> normals;
    DynamicArray<double> values;
    if (!tool->ExportChainOffsetCS(points, values, normals, offset, ofsMode == 2)) return false;
    st_UV_OPTIONS uv = UVOpt::RecordOf(UVCell());
    // The chain is in the tool's system, whose XY plane is the work plane.
    return PipeSweep::AllocPipe(m_polys, PolygonsNurbsValue(), OptInt(PipeObjOpt::kShapeType),
                                OptDouble(PipeObjOpt::kWidth), OptInt(PipeObjOpt::kSides), OptInt(PipeObjOpt::kMode),
                                OptInt(PipeObjOpt::kRailDiv), points, values, V3(0, 0, 1), tool->LockedValue() != 0, -1,
                                nullptr, uv, tool->CalcThresh());
}

void PipeObj::Draw(Viewport& v, Scene& scene)
{
    GObj::Draw(v, scene);
    const BEvent* ev = scene.EventM();
    const HCell* opt = OptionPipe();
    const int mode = IntOf(opt, PipeObjOpt::kMode);
    // The values are drawn only if the switch belonging to the current mode is on. In mode 2 that
    // is kShowRad, whatever kShowWght says; in mode 0 neither counts.
    const bool values = mode == 2   ? IntOf(opt, PipeObjOpt::kShowRad) != 0
                        : mode == 1 ? IntOf(opt, PipeObjOpt::kShowWght) != 0
                                    : false;
    // The helpers follow the options tree, so changing a display switch there needs no rebuild of
    // the pipe.
    if (NetTool* tool = ToolP())
        tool->DrawHelpers(v, ev && (ev->keys & 1u) != 0, IntOf(opt, PipeObjOpt::kShowDist) != 0,
                          IntOf(opt, PipeObjOpt::kShowAng) != 0, values, IntOf(opt, PipeObjOpt::kShowId) != 0, true);
}

const char* PipeObj::StartNote() const { return LWMakeString("Create Pipe"); }
const SceneTool* PipeObj::Tool() const { return ToolP(); }
SceneTool* PipeObj::ToolM() { return ToolP(); }

ObjPanel* PipeObj::PanelM() { return PanelAt(kPan); }

void PipeObj::Write() { WriteOwnGeometry(); }

NetTool* PipeObj::ToolP() const { return NetToolAt(kNetT); }

// Gives the settings cell held in this object's own tag, or null if the tag is missing or holds
// another type; OptInt and OptDouble turn that null into 0.
PipeObjOpt* PipeObj::OptP() const
{
    const Tag* t = TagValueAt(kPipe);
    return t ? dynamic_cast<PipeObjOpt*>(t->Value()) : nullptr;
}

int PipeObj::OptInt(int item) const { return IntOf(OptP(), item); }

// Only a DblCell is read as a number here; a whole-number setting has to be read with OptInt, as
// this would give 0.0 for a cell of another type.
double PipeObj::OptDouble(int item) const
{
    const HCell* opt = OptP();
    const Tag* t = opt ? opt->TagValueAt(item) : nullptr;
    const DblCell* c = t ? dynamic_cast<const DblCell*>(t->Value()) : nullptr;
    return c ? c->Value() : 0.0;
}

// Without the tag the build gets 0, the same value as the tag's declared default.
int PipeObj::PolygonsNurbsValue() const
{
    const Tag* t = TagValueAt(kPolygonsNurbs);
    return t ? t->Int() : 0;
}

ObjPanel* PipeObj_GetNumPanel() { return Choice::GetNumPanel(PipeObj::kShortKey); }
