// SpiralStairObj: the spiral stair's tags, its set-up and its build.
#include "core/objects/host/SpiralStairObj.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/AngleTool.h"
#include "core/foundation/Language.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/gx/viewport/Viewport.h"
#include "core/objects/Stair.h"
#include "core/objects/StepsOpt.h"
#include "core/objects/host/StairObjShared.h"

namespace {

// Builds a spiral stair from an angle tool, whose radius, scale and signed angle give the plan,
// while the object's own tags give the steps and the height. IniObj puts the tool in scale mode
// and connects it with the height tag and the step options. A refresh goes through the shared
// stair layer to AllocSpiralStair, which lays out the spiral with a Stair on m_elem, builds it and
// finishes it. Draw then shows the resulting curves in the tool's system.
struct PanCell {
    static Cell* Create() { return ObjPanel::Create(); }
};

}  // namespace

static_assert(SpiralStairObj::kShortKey == 0xb1c1c72269112a3full && SpiralStairObj::kBaseShortKey == UcsObj::kShortKey);

// The table index is added to kBaseTags to give the tag number, so a new entry must take the same
// place here as in the enumeration.
const s_TagDecl SpiralStairObj::kTags[] = {
    ValueTag<AngleTool>("AngT"),       ValueTag<StepsOpt>("Steps"),
    ValueTag<BoolCell>("ForceHeight"), ValueTag<DistCell, DblArg(0.0)>("Height"),
    ValueTag<PanCell>("Pan"),
};

int SpiralStairObj::StatTagFind(const char* name)
{
    const int i = FindTagDecl(kTags, kOwnTags, name);
    int number = 0;
    return i >= 0 ? kBaseTags + i : GObj::StatTagFind568(name, number);
}

// Only the build differs from that of the straight stair; the steps of the refresh around it are
// shared.
void SpiralStairObj::Refresh() { RefreshStair(&SpiralStairObj::AllocSpiralStair); }

void SpiralStairObj::IniObj()
{
    UcsObj::IniObj();
    AngleTool* tool = ToolP();
    StepsOpt* steps = StepsP();
    if (!tool) return;
    // Written straight into the tool's tag instead of being linked to an option. The build relies
    // on this mode, as it takes the second radius from the tool's scale.
    if (Tag* mode = tool->TagValueAt(AngleTool::kMode)) *mode->IntM() = AngleTool::kModeScale;
    Tag* type = stair_obj::StairsOption("HeightType");
    if (Tag* height = TagValueAt(kHeight); type && height) tool->IniDepthType(*type, *height);
    if (steps) {
        stair_obj::IniStepSnap(*tool, *steps);
        stair_obj::ConnectSteps(*steps);
        steps->SetTool(tool);
    }
    stair_obj::IniPanel(PanelM(), *this, *tool, steps, SpiralStairObj_GetNumPanel());
}

void SpiralStairObj::Draw(Viewport& v, Scene& scene)
{
    GObj::Draw(v, scene);
    AngleTool* tool = ToolP();
    if (!tool) return;
    tool->DrawHelpers(v, false, false);
    CSys<double> cs;
    // Ends only the drawing of the curves, which need the tool's system; the object and the guides
    // are already drawn.
    if (!tool->CalcToolCSys(cs)) return;
    for (int i = 0; i < m_curs.curs.Count(); ++i)
        if (const Cur* c = m_curs.curs[i]) v.DRAW_CUR(*c, cs, e_Brush(1));
}

const char* SpiralStairObj::StartNote() const { return LWMakeString("Create Stairs"); }
const SceneTool* SpiralStairObj::Tool() const { return ToolP(); }
SceneTool* SpiralStairObj::ToolM() { return ToolP(); }
ObjPanel* SpiralStairObj::PanelM()
{
    const Tag* t = TagValueAt(kPan);
    return t ? dynamic_cast<ObjPanel*>(t->Value()) : nullptr;
}
void SpiralStairObj::Write() { WriteOwnGeometry(); }

AngleTool* SpiralStairObj::ToolP() const
{
    const Tag* t = TagValueAt(kAngT);
    return t ? dynamic_cast<AngleTool*>(t->Value()) : nullptr;
}

StepsOpt* SpiralStairObj::StepsP() const { return stair_obj::StepsAt(*this, kSteps); }

BoolCell* SpiralStairObj::ForceCell() const
{
    const Tag* t = TagValueAt(kForceHeight);
    return t ? dynamic_cast<BoolCell*>(t->Value()) : nullptr;
}

bool SpiralStairObj::AllocSpiralStair()
{
    // Comes before the checks, so the flag is set even if the tool is not placed yet.
    m_ini = true;
    AngleTool* tool = ToolP();
    Tag* steps = TagValueAt(kSteps);
    Tag* height = TagValueAt(kHeight);
    const StepsOpt* opt = StepsP();
    if (!tool || !steps || !height || !opt || !tool->IsPhased()) return false;
    const double angle = tool->AngleValue();
    // An angle of exactly 0 has no turning direction and sweeps no plan, so it is refused before a
    // Stair is made.
    if (angle == 0) return false;
    const double t = tool->CalcThresh(), r = tool->RadiusValue();
    Stair stair(m_elem, *steps);
    // The second radius is a share of the first: a radius of 2 with a scale of 0.25 gives 2 and
    // 0.5. The cast relies on "Height" being declared with a DistCell in the table.
    stair.AllocSpiral(r, tool->ScaleValue() * r, angle, static_cast<const DistCell*>(height->Value())->Value(), nullptr,
                      t);
    const BoolCell* force = ForceCell();
    // The sign of the angle sets the orientation: 1.5 gives ORIENT_CW and -1.5 gives ORIENT_ACW.
    // The height tag is passed whole because the build rewrites it when "Height" was not the value
    // edited.
    stair.BuildStair(force && force->Value(), *height, angle > 0 ? ORIENT_CW : ORIENT_ACW, t);
    return stair_obj::Finish(stair, *this, *opt, t, true);
}

ObjPanel* SpiralStairObj_GetNumPanel() { return Choice::GetNumPanel(SpiralStairObj::kShortKey); }
