// NGonRoofObj: the n-gon roof's tags, its set-up and its build.
#include "core/objects/host/NGonRoofObj.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/CircTool.h"
#include "core/foundation/Language.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/objects/Roof.h"
#include "core/objects/UVOpt.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"

#include <cstring>

namespace {

// 45 degrees in radians, used both as the "SideSlope" default and as the build's fallback when
// that tag is missing.
constexpr double kQuarterPi = 0.7853981633974483;

struct PanCell {
    static Cell* Create() { return ObjPanel::Create(); }
};

}  // namespace

static_assert(NGonRoofObj::kShortKey == 0xdbb55dcb169c7f01ull && NGonRoofObj::kBaseShortKey == BoolObj::kShortKey);

// The entries follow the enum from kCirT on, as the index plus kBaseTags is the tag number:
// "Sides" has index 2, giving 3 + 2 = 5.
const s_TagDecl NGonRoofObj::kTags[] = {
    ValueTag<CircTool>("CirT"),    ValueTag<ec_RoofTipEdge, 0>("TipEdge"),
    ValueTag<IntCell, 8>("Sides"), ValueTag<DblCell, DblArg(kQuarterPi)>("SideSlope"),
    ValueTag<PanCell>("Pan"),
};

int NGonRoofObj::StatTagFind(const char* name)
{
    const int i = FindTagDecl(kTags, kOwnTags, name);
    return i >= 0 ? kBaseTags + i : BoolObj::StatTagFind(name);
}

// The old geometry goes before the build is tried, so a circle still being placed, or one with
// refused input, shows no leftover roof.
bool NGonRoofObj::RefreshBuilt()
{
    if (!IsDirty()) return false;
    BoolObj::Refresh();
    ResetGeom();
    return AllocNGonRoof();
}

void NGonRoofObj::IniObj()
{
    BoolObj::IniObj();
    CircTool* tool = ToolP();
    Opt* opt = g_opt.Obj();
    if (tool && opt)
        if (Tag* mode = opt->TagValueAt(Opt::kRoofCircMode)) tool->IniMode(*mode, true);
    // Pairs each own tag with the option it follows. "SideSlope" is not in the table because
    // Roof::ConnectRoofOption links it below.
    const struct {
        int own;
        int option;
    } links[] = {{kTipEdge, Opt::kRoofCircTipEdge}, {kSides, Opt::kRoofCircSides}};
    for (const auto& l : links) {
        Tag* own = TagValueAt(l.own);
        // Without the options tree or the option, the tag stays unlinked and keeps its declared
        // default, such as 8 for "Sides".
        if (Tag* option = opt ? opt->TagValueAt(l.option) : nullptr; own && option) own->ConnectOptRecur(*option);
    }
    Roof::ConnectRoofOption(TagValueAt(kSideSlope));
    Roof::ConnectRoofUV(UVCell());
    if (!tool) return;
    // The button works directly on the option's tag, since the roof has no "Unify" tag of its own.
    if (Tag* unify = opt ? opt->OptionTag("Roof", "Unify") : nullptr)
        tool->AddBToolButton(0, 0, e_ButSize(0), e_ButType(0), 0, LWMakeStringOld("add"), *unify);
    IniPanelRoots(PanelM(), *tool, true, NGonRoofObj_GetNumPanel());
}

void NGonRoofObj::Draw(Viewport& v, Scene& scene) { GObj::Draw(v, scene); }

const char* NGonRoofObj::StartNote() const { return LWMakeString("Create Roof"); }
const SceneTool* NGonRoofObj::Tool() const { return ToolP(); }
SceneTool* NGonRoofObj::ToolM() { return ToolP(); }
ObjPanel* NGonRoofObj::PanelM() { return PanelAt(kPan); }
void NGonRoofObj::Write() { WriteOwnGeometry(); }

CircTool* NGonRoofObj::ToolP() const
{
    const Tag* t = TagValueAt(kCirT);
    return t ? dynamic_cast<CircTool*>(t->Value()) : nullptr;
}

// A missing tag gives 0, which is below the three sides a roof needs, so the build refuses it.
int NGonRoofObj::SidesValue() const
{
    const Tag* t = TagValueAt(kSides);
    return t ? t->Int() : 0;
}

bool NGonRoofObj::AllocNGonRoof()
{
    const CircTool* tool = ToolP();
    // Until the tool is phased its radii are not used, and the roof stays empty.
    if (!tool || !tool->IsPhased()) return false;
    st_UV_OPTIONS uv = UVOpt::RecordOf(UVCell());
    const Tag* tipEdge = TagValueAt(kTipEdge);
    // The overload takes radius B by address, so the value needs a local that lives until the call
    // returns.
    const double radiusB = tool->RadiusBValue();
    return AllocNGonRoof(tool->ModeValue(), tipEdge ? tipEdge->Int() : 0, tool->RadiusAValue(), &radiusB, SidesValue(),
                         -1, nullptr, uv);
}

// Everything but the slope comes from the arguments; the slope is read from this object's tag, so
// a caller with other values must set "SideSlope" first.
bool NGonRoofObj::AllocNGonRoof(int circMode, int tipEdge, double radiusA, const double* radiusB, int sides,
                                int sketchColor, const char* uvName, st_UV_OPTIONS& uv)
{
    return Roof::BuildCirc(m_polys, Roof::DoubleOf(TagValueAt(kSideSlope), kQuarterPi), circMode, tipEdge, radiusA,
                           radiusB, sides, sketchColor, uvName, uv);
}

ObjPanel* NGonRoofObj_GetNumPanel() { return Choice::GetNumPanel(NGonRoofObj::kShortKey); }
