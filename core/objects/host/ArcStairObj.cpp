// ArcStairObj: the winding stair's tags, its set-up and its build.
#include "core/objects/host/ArcStairObj.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/gx/viewport/Viewport.h"
#include "core/objects/Stair.h"
#include "core/objects/StepsOpt.h"
#include "core/objects/host/StairObjShared.h"
#include "core/tools/ArcTool.h"

#include <cmath>

namespace {

// Stands for ObjPanel in the tag table: it only forwards Create, so the value made for "Pan" is an
// ObjPanel, which PanelM finds again with its dynamic_cast.
struct PanCell {
    static Cell* Create() { return ObjPanel::Create(); }
};

}  // namespace

// The build stops if the key or the base's key changes; ArcStairObj_GetNumPanel looks the panel
// description up by this key.
static_assert(ArcStairObj::kShortKey == 0x1345dc7006da498full && ArcStairObj::kBaseShortKey == UcsObj::kShortKey);

// The order must match the enum in the header: entry i becomes tag kBaseTags + i, and every
// accessor here goes by that number.
const s_TagDecl ArcStairObj::kTags[] = {
    ValueTag<ArcTool>("ArcT"),         ValueTag<StepsOpt>("Steps"),
    ValueTag<BoolCell>("ForceHeight"), ValueTag<DistCell, DblArg(0.0)>("Height"),
    ValueTag<PanCell>("Pan"),
};

int ArcStairObj::StatTagFind(const char* name)
{
    // "Height" is entry 3 of the table, so it answers 2 + 3 = 5. A name the table lacks goes on to
    // GObj's lookup, whose second result, number, is not used here.
    const int i = FindTagDecl(kTags, kOwnTags, name);
    int number = 0;
    return i >= 0 ? kBaseTags + i : GObj::StatTagFind568(name, number);
}

void ArcStairObj::Refresh() { RefreshStair(&ArcStairObj::AllocArcStair); }

void ArcStairObj::IniObj()
{
    UcsObj::IniObj();
    ArcTool* tool = ToolP();
    StepsOpt* steps = StepsP();
    // Everything below hangs on the arc tool, the panel's roots and rows too, so without a tool
    // only UcsObj's set-up is done.
    if (!tool) return;
    if (Tag* mode = stair_obj::StairsOption("ArcMode")) tool->IniMode(*mode, true);
    Tag* type = stair_obj::StairsOption("HeightType");
    if (Tag* height = TagValueAt(kHeight); type && height) tool->IniDepthType(*type, *height);
    // A missing "Steps" cell skips only the snapping and the links; the panel is still set up,
    // with steps null.
    if (steps) {
        stair_obj::IniStepSnap(*tool, *steps);
        stair_obj::ConnectSteps(*steps);
        steps->SetTool(tool);
    }
    stair_obj::IniPanel(PanelM(), *this, *tool, steps, ArcStairObj_GetNumPanel());
}

void ArcStairObj::Draw(Viewport& v, Scene& scene)
{
    GObj::Draw(v, scene);
    ArcTool* tool = ToolP();
    if (!tool) return;
    tool->DrawHelpers(v, true, false, false);
    CSys<double> cs;
    // The curves are stored in the tool's system, so nothing can be placed until the tool can give
    // one.
    if (!tool->CalcToolCSys(cs)) return;
    for (int i = 0; i < m_curs.curs.Count(); ++i)
        if (const Cur* c = m_curs.curs[i]) v.DRAW_CUR(*c, cs, e_Brush(1));
}

const char* ArcStairObj::StartNote() const { return LWMakeString("Create Stairs"); }
const SceneTool* ArcStairObj::Tool() const { return ToolP(); }
SceneTool* ArcStairObj::ToolM() { return ToolP(); }
ObjPanel* ArcStairObj::PanelM()
{
    const Tag* t = TagValueAt(kPan);
    return t ? dynamic_cast<ObjPanel*>(t->Value()) : nullptr;
}
void ArcStairObj::Write() { WriteOwnGeometry(); }

// Looked up from the tag on each call, so no pointer is kept that a replaced cell would leave
// stale. Null when the tag is missing or holds another type, which callers must test.
ArcTool* ArcStairObj::ToolP() const
{
    const Tag* t = TagValueAt(kArcT);
    return t ? dynamic_cast<ArcTool*>(t->Value()) : nullptr;
}

StepsOpt* ArcStairObj::StepsP() const { return stair_obj::StepsAt(*this, kSteps); }

BoolCell* ArcStairObj::ForceCell() const
{
    const Tag* t = TagValueAt(kForceHeight);
    return t ? dynamic_cast<BoolCell*>(t->Value()) : nullptr;
}

bool ArcStairObj::AllocArcStair()
{
    // Set before the checks, so it holds even when the build below is refused.
    m_ini = true;
    ArcTool* tool = ToolP();
    Tag* steps = TagValueAt(kSteps);
    Tag* height = TagValueAt(kHeight);
    const StepsOpt* opt = StepsP();
    if (!tool || !steps || !height || !opt || !tool->IsValidArc()) return false;
    const double angle = tool->AngleValue(), a = std::fabs(angle);
    // Written as a negated range so that a NaN angle, for which both comparisons are false, is
    // refused too. The limits themselves are excluded.
    if (!(a > kMinAngle && a < kMaxAngle)) return false;
    const double t = tool->CalcThresh();
    Stair stair(m_elem, *steps);
    stair.AllocArc(tool->RadiusValue(), angle, static_cast<const DistCell*>(height->Value())->Value(), nullptr, t);
    const BoolCell* force = ForceCell();
    // The range test used the size of the angle; its sign picks the orientation here. An angle of
    // -1.5 passes as 1.5 and builds with ORIENT_ACW. A missing "ForceHeight" cell counts as off.
    stair.BuildStair(force && force->Value(), *height, angle > 0 ? ORIENT_CW : ORIENT_ACW, t);
    return stair_obj::Finish(stair, *this, *opt, t, true);
}

ObjPanel* ArcStairObj_GetNumPanel() { return Choice::GetNumPanel(ArcStairObj::kShortKey); }
