// LineStairObj: the chain stair's tags, its commands, its set-up and its build.
#include "core/objects/host/LineStairObj.h"

#include "core/cell/model/Tag.h"
#include "core/cell/requests/MessageCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/gx/viewport/Viewport.h"
#include "core/objects/Stair.h"
#include "core/objects/StepsOpt.h"
#include "core/objects/host/StairObjShared.h"
#include "core/scene/BEvent.h"
#include "core/scene/Scene.h"
#include "core/tools/NetTool.h"

namespace {

using V3 = Vec3<double>;

// A locked chain whose last click fell on its first point carries that point twice.
constexpr double kSamePoint = 1e-10;

struct PanCell {
    static Cell* Create() { return ObjPanel::Create(); }
};

}  // namespace

// The base key is UcsObj's although the class derives through StairObjLayer; the keys macro in the
// header names UcsObj, and this check holds the two together.
static_assert(LineStairObj::kShortKey == 0x96d55c701af44720ull && LineStairObj::kBaseShortKey == UcsObj::kShortKey);

// The index plus kBaseTags is the tag number, so this order and the enum must change together:
// "Steps" has index 1 and becomes 2 + 1 = 3.
const s_TagDecl LineStairObj::kTags[] = {
    ValueTag<NetTool>("NetT"),        ValueTag<StepsOpt>("Steps"),       ValueTag<DistCell, DblArg(0.3)>("ChainWidth"),
    ValueTag<ec_LRC, 2>("ChainSide"), ValueTag<BoolCell>("ForceHeight"), ValueTag<DistCell, DblArg(0.0)>("Height"),
    ValueTag<PanCell>("Pan"),
};

LineStairObj::LineStairObj()
{
    if (StepsOpt* steps = StepsP()) steps->SetTool(ToolP());
}

// Own names are searched first, then GObj's. The fallback also wants a second argument by
// reference; the local passed for it is not used afterwards.
int LineStairObj::StatTagFind(const char* name)
{
    const int i = FindTagDecl(kTags, kOwnTags, name);
    int number = 0;
    return i >= 0 ? kBaseTags + i : GObj::StatTagFind568(name, number);
}

// The build is passed as a member pointer, so the shared stair layer runs the refresh around it
// and AllocLineStair only has to lay out the stair.
void LineStairObj::Refresh() { RefreshStair(&LineStairObj::AllocLineStair); }

// Both commands are recognised by their short key and count as handled even when there is no tool,
// so they never reach HCell.
SSlave<Cell> LineStairObj::Processing(const Cell& message)
{
    NetTool* tool = ToolP();
    if (message.ShortKey() == LineStairObj_DeleteLast::kShortKey) {
        if (tool) tool->DeleteLast();
        return SSlave<Cell>();
    }
    if (message.ShortKey() == LineStairObj_Close::kShortKey) {
        if (tool) tool->Close();
        return SSlave<Cell>();
    }
    return HCell::Processing(message);
}

void LineStairObj::IniObj()
{
    UcsObj::IniObj();
    NetTool* tool = ToolP();
    StepsOpt* steps = StepsP();
    // Everything below either sets up the tool or belongs to a tool-driven stair, so without one
    // not even the step and width options get linked.
    if (!tool) return;
    tool->IniMode(1);
    Tag* type = stair_obj::StairsOption("HeightType");
    // Type and height are needed together, since the tool takes both tags in one call.
    if (Tag* height = TagValueAt(kHeight); type && height) tool->IniDepthType(*type, *height);
    if (steps) {
        stair_obj::IniStepSnap(*tool, *steps);
        if (Tag* platf = steps->TagValueAt(StepsOpt::kPlatf)) tool->SetPlatform(*platf);
    }
    Tag* side = stair_obj::StairsOption("ChainSide");
    Tag* width = stair_obj::StairsOption("ChainWidth");
    if (side && width) tool->IniWidth(*side, *width);
    if (steps) stair_obj::ConnectSteps(*steps);
    // The tool was linked to the same two options above, and the build takes side and width from
    // the tool. These links keep the object's own two tags in step with it.
    if (Tag* own = TagValueAt(kChainWidth); own && width) own->ConnectOptRecur(*width);
    if (Tag* own = TagValueAt(kChainSide); own && side) own->ConnectOptRecur(*side);
    if (Tag* toolSide = tool->TagValueAt(NetTool::kSide)) {
        const char* labels[] = {"left", "right", "cent"};
        // The index b goes with the shared side tag, so left is 0, right is 1 and cent is 2; a new
        // stair's "ChainSide" default of 2 corresponds to cent.
        for (int b = 0; b < 3; ++b)
            tool->AddBToolButton(b + 1, 1, e_ButSize(0), BUTTYPE_CHOICE, b, LWMakeStringOld(labels[b]), *toolSide);
    }
    stair_obj::IniPanel(PanelM(), *this, *tool, steps, LineStairObj_GetNumPanel());
}

void LineStairObj::Draw(Viewport& v, Scene& scene)
{
    GObj::Draw(v, scene);
    NetTool* tool = ToolP();
    if (!tool) return;
    const BEvent* ev = scene.EventM();
    tool->DrawHelpers(v, ev && (ev->keys & 1u) != 0, false, false, false, false, true);
    CSys<double> cs;
    // The curves are drawn through the tool's system, so without one they are left out. The
    // helpers have already been drawn by then.
    if (!tool->CalcToolCSys(cs)) return;
    for (int i = 0; i < m_curs.curs.Count(); ++i)
        if (const Cur* c = m_curs.curs[i]) v.DRAW_CUR(*c, cs, e_Brush(1));
}

const char* LineStairObj::StartNote() const { return LWMakeString("Create Stairs"); }
const SceneTool* LineStairObj::Tool() const { return ToolP(); }
SceneTool* LineStairObj::ToolM() { return ToolP(); }
ObjPanel* LineStairObj::PanelM()
{
    const Tag* t = TagValueAt(kPan);
    return t ? dynamic_cast<ObjPanel*>(t->Value()) : nullptr;
}
void LineStairObj::Write() { WriteOwnGeometry(); }

NetTool* LineStairObj::ToolP() const
{
    const Tag* t = TagValueAt(kNetT);
    return t ? dynamic_cast<NetTool*>(t->Value()) : nullptr;
}

StepsOpt* LineStairObj::StepsP() const { return stair_obj::StepsAt(*this, kSteps); }

BoolCell* LineStairObj::ForceCell() const
{
    const Tag* t = TagValueAt(kForceHeight);
    return t ? dynamic_cast<BoolCell*>(t->Value()) : nullptr;
}

// Collects tool, steps and height first and gives up before touching the geometry if one is
// missing. The chain is then exported and closed if locked, laid out by AllocChain, turned into
// steps by BuildStair and completed by Finish, whose answer is returned.
bool LineStairObj::AllocLineStair()
{
    // Set ahead of the checks, so it is also true after an attempt that built nothing.
    m_ini = true;
    NetTool* tool = ToolP();
    Tag* steps = TagValueAt(kSteps);
    Tag* height = TagValueAt(kHeight);
    const StepsOpt* opt = StepsP();
    if (!tool || !steps || !height || !opt || !tool->IsPhased()) return false;
    // One threshold from the tool serves the layout, the build and the finish, so that all three
    // judge lengths alike.
    const double t = tool->CalcThresh();
    VectorArray<V3, double> chain;
    if (!tool->ExportChainCS(chain, nullptr, nullptr, nullptr)) return false;
    // Clicks A, B, C, A lose the repeated last point and get A added again, which leaves four
    // points and three flights. A, B, C without the repeat ends up the same. A single point is not
    // closed.
    if (tool->LockedValue() != 0 && chain.m_count > 1) {
        if ((chain[chain.m_count - 1] - chain[0]).Length() < kSamePoint) --chain.m_count;
        chain.Add(chain[0], 1);
    }
    Stair stair(m_elem, *steps);
    // The cast is unchecked and relies on kTags declaring "Height" with DistCell; a different cell
    // type there needs a change here too.
    const double h = static_cast<const DistCell*>(height->Value())->Value();
    if (!stair.AllocChain(chain, tool->SideValue(), tool->WidthValue(), h, nullptr, t)) return false;
    const BoolCell* force = ForceCell();
    // A missing "ForceHeight" cell counts as false.
    stair.BuildStair(force && force->Value(), *height, ORIENT_CW, t);
    return stair_obj::Finish(stair, *this, *opt, t, false);
}

ObjPanel* LineStairObj_GetNumPanel() { return Choice::GetNumPanel(LineStairObj::kShortKey); }
