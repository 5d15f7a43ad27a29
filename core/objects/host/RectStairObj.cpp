// RectStairObj: the straight stair's tags, its set-up and its build.
#include "core/objects/host/RectStairObj.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/gx/viewport/Viewport.h"
#include "core/objects/Stair.h"
#include "core/objects/StepsOpt.h"
#include "core/objects/host/StairObjShared.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/tools/RectTool.h"

namespace {

// Builds a straight stair in a drawn rectangle and shows its curves in the tool's coordinate
// system. IniObj binds the rectangle tool to the object's orientation and height tags, to the step
// options and to the program options. On a refresh the shared stair layer calls AllocRectStair,
// which lays out the flight with a Stair working on m_elem, has it divide or recompute the height,
// and finishes it through the shared helper. The tool must be fully placed before anything is
// built.
struct PanCell {
    static Cell* Create() { return ObjPanel::Create(); }
};

}  // namespace

static_assert(RectStairObj::kShortKey == 0x1668ede14021feccull && RectStairObj::kBaseShortKey == UcsObj::kShortKey);
static_assert(UcsObj::kShortKey == 0x86c8da3802f4ec93ull);

// The order follows the enumeration, because lookups add the index to kBaseTags: "Height" is entry
// 4, so tag 2 + 4 = 6, which is kHeight. AllocRectStair casts the value of "Height" to DistCell
// without a check, so the cell type declared here must stay in step with that cast.
const s_TagDecl RectStairObj::kTags[] = {
    ValueTag<RectTool>("RecT"),
    ValueTag<ec_HV, 0>("OrientHV"),
    ValueTag<StepsOpt>("Steps"),
    ValueTag<BoolCell>("ForceHeight"),
    ValueTag<DistCell, DblArg(0.0)>("Height"),
    ValueTag<PanCell>("Pan"),
};

// Own names win over inherited ones. The base lookup also wants a number to write to, which is of
// no use here and is dropped.
int RectStairObj::StatTagFind(const char* name)
{
    const int i = FindTagDecl(kTags, kOwnTags, name);
    int number = 0;
    return i >= 0 ? kBaseTags + i : GObj::StatTagFind568(name, number);
}

// The shared layer owns the order of the refresh and only needs to know which build to call. It
// has to record whether "Height" is dirty before the build, since the build reads that answer from
// "ForceHeight".
void RectStairObj::Refresh() { RefreshStair(&RectStairObj::AllocRectStair); }

void RectStairObj::IniObj()
{
    UcsObj::IniObj();
    RectTool* tool = ToolP();
    StepsOpt* steps = StepsP();
    // Without a tool nothing below can be bound, so the steps and the panel are left unset as
    // well.
    if (!tool) return;
    if (g_opt.Obj()) {
        Tag* mode = stair_obj::StairsOption("RectMode");
        Tag* size = g_opt->TagValueAt(Opt::kRectSize);
        if (mode && size) tool->IniModeSize(*mode, true, *size);
    }
    if (Tag* orient = TagValueAt(kOrientHV)) {
        tool->SetOrientHV(*orient);
        if (Tag* option = stair_obj::StairsOption("OrientHV")) orient->ConnectOptRecur(*option);
    }
    if (steps) stair_obj::IniStepSnap(*tool, *steps);
    Tag* type = stair_obj::StairsOption("HeightType");
    if (Tag* height = TagValueAt(kHeight); type && height) tool->IniDepthType(*type, *height);
    // The options are tested again because this line stands outside the guarded block above, and
    // g_opt may be used only when it holds an object.
    if (Tag* fix = g_opt.Obj() ? g_opt->TagValueAt(Opt::kFix) : nullptr) tool->IniFix(*fix);
    if (steps) {
        stair_obj::ConnectSteps(*steps);
        steps->SetTool(tool);
    }
    stair_obj::IniPanel(PanelM(), *this, *tool, steps, RectStairObj_GetNumPanel());
}

void RectStairObj::Draw(Viewport& v, Scene& scene)
{
    GObj::Draw(v, scene);
    RectTool* tool = ToolP();
    if (!tool) return;
    tool->DrawHelpers(v, true, false);
    CSys<double> cs;
    // The curves are stored in the tool's system, so without one they cannot be placed. The guides
    // have been drawn by then and stay visible.
    if (!tool->CalcToolCSys(cs)) return;
    for (int i = 0; i < m_curs.curs.Count(); ++i)
        if (const Cur* c = m_curs.curs[i]) v.DRAW_CUR(*c, cs, e_Brush(1));
}

const char* RectStairObj::StartNote() const { return LWMakeString("Create Stairs"); }
const SceneTool* RectStairObj::Tool() const { return ToolP(); }
SceneTool* RectStairObj::ToolM() { return ToolP(); }
ObjPanel* RectStairObj::PanelM()
{
    const Tag* t = TagValueAt(kPan);
    return t ? dynamic_cast<ObjPanel*>(t->Value()) : nullptr;
}
void RectStairObj::Write() { WriteOwnGeometry(); }

RectTool* RectStairObj::ToolP() const
{
    const Tag* t = TagValueAt(kRecT);
    return t ? dynamic_cast<RectTool*>(t->Value()) : nullptr;
}

StepsOpt* RectStairObj::StepsP() const { return stair_obj::StepsAt(*this, kSteps); }

BoolCell* RectStairObj::ForceCell() const
{
    const Tag* t = TagValueAt(kForceHeight);
    return t ? dynamic_cast<BoolCell*>(t->Value()) : nullptr;
}

bool RectStairObj::AllocRectStair()
{
    // Set before any of the exits below, so it holds even when no stair is built.
    m_ini = true;
    RectTool* tool = ToolP();
    Tag* steps = TagValueAt(kSteps);
    Tag* height = TagValueAt(kHeight);
    const StepsOpt* opt = StepsP();
    if (!tool || !steps || !height || !opt) return false;
    const double t = tool->CalcThresh();
    const double x = tool->SizeXValue(), y = tool->SizeYValue();
    if (!(x > t) || !(y > t) || !tool->IsPhased()) return false;
    Stair stair(m_elem, *steps);
    const Tag* orient = TagValueAt(kOrientHV);
    const double h = static_cast<const DistCell*>(height->Value())->Value();
    stair.AllocRectangle(tool->ModeValue(), orient ? orient->Int() : 0, x * tool->SignXValue(), y * tool->SignYValue(),
                         h, nullptr);
    const BoolCell* force = ForceCell();
    // The height tag itself is handed over, not just its number, because the build may have to
    // write it. If "Height" was edited, a rise of 3 over 15 steps gives 0.2 each; otherwise the
    // step height is kept and "Height" is recomputed from it.
    stair.BuildStair(force && force->Value(), *height, ORIENT_CW, t);
    return stair_obj::Finish(stair, *this, *opt, t, false);
}

ObjPanel* RectStairObj_GetNumPanel() { return Choice::GetNumPanel(RectStairObj::kShortKey); }
