// RectRoofObj: the rectangle roof's tags, its set-up and its build.
#include "core/objects/host/RectRoofObj.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/objects/Roof.h"
#include "core/objects/UVOpt.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/tools/RectTool.h"

#include <cstring>

namespace {

// Turns a rectangle drawn with a tool into a roof mesh and rebuilds it when the object is dirty.
// IniObj ties the tool and the roof tags to the program options. A refresh then empties the mesh
// and runs the build, which takes mode, size and signs from the tool, brings the end slopes into
// line with the side slope unless they are custom, gathers the tags in a RoofShape and has the
// roof builder fill m_polys. Tags are reached by position, so the table and the enumeration must
// keep the same order.
constexpr double kQuarterPi = 0.7853981633974483;

struct PanCell {
    static Cell* Create() { return ObjPanel::Create(); }
};

}  // namespace

static_assert(RectRoofObj::kShortKey == 0x135fcf577089354bull && RectRoofObj::kBaseShortKey == BoolObj::kShortKey);
static_assert(ec_RoofType::kShortKey == 0xf82a4af6b365889full);

// Entry i is tag kBaseTags + i: "OrientHV" is entry 1, so tag 3 + 1 = 4, which is kOrientHV. The
// slopes start at a quarter pi, 45 degrees, a rise of 1 for a run of 1.
const s_TagDecl RectRoofObj::kTags[] = {
    ValueTag<RectTool>("RecT"),
    ValueTag<ec_HV, 0>("OrientHV"),
    ValueTag<ec_RoofType, 0>("Type"),
    ValueTag<DblCell, DblArg(kQuarterPi)>("SideSlope"),
    ValueTag<IntCell, 0>("CustFrontBack"),
    ValueTag<DblCell, DblArg(kQuarterPi)>("FrontSlope"),
    ValueTag<DblCell, DblArg(kQuarterPi)>("BackSlope"),
    ValueTag<PanCell>("Pan"),
};

int RectRoofObj::StatTagFind(const char* name)
{
    const int i = FindTagDecl(kTags, kOwnTags, name);
    return i >= 0 ? kBaseTags + i : BoolObj::StatTagFind(name);
}

// False means either that the object was not dirty or that the build was refused. The mesh is
// emptied first, so a refused build leaves no roof rather than the previous one.
bool RectRoofObj::RefreshBuilt()
{
    if (!IsDirty()) return false;
    BoolObj::Refresh();
    ResetGeom();
    return AllocRectRoof();
}

void RectRoofObj::IniObj()
{
    BoolObj::IniObj();
    RectTool* tool = ToolP();
    if (tool && g_opt.Obj()) {
        Tag* mode = g_opt->OptionTag("Rect", "Mode");
        Tag* size = g_opt->TagValueAt(Opt::kRectSize);
        if (mode && size) tool->IniModeSize(*mode, true, *size);
        if (Tag* fix = g_opt->TagValueAt(Opt::kFix)) tool->IniFix(*fix);
    }
    // Kept outside the options test, so the toggle drives the object's own tag even without
    // options.
    if (Tag* orient = TagValueAt(kOrientHV); tool && orient) tool->SetOrientHV(*orient);
    for (int t : {kOrientHV, kType, kSideSlope, kCustFrontBack, kFrontSlope, kBackSlope})
        Roof::ConnectRoofOption(TagValueAt(t));
    Roof::ConnectRoofUV(UVCell());

    if (tool) IniPanelRoots(PanelM(), *tool, false, RectRoofObj_GetNumPanel());
}

void RectRoofObj::Draw(Viewport& v, Scene& scene) { GObj::Draw(v, scene); }

const char* RectRoofObj::StartNote() const { return LWMakeString("Create Roof"); }
const SceneTool* RectRoofObj::Tool() const { return ToolP(); }
SceneTool* RectRoofObj::ToolM() { return ToolP(); }
ObjPanel* RectRoofObj::PanelM() { return PanelAt(kPan); }
void RectRoofObj::Write() { WriteOwnGeometry(); }

RectTool* RectRoofObj::ToolP() const
{
    const Tag* t = TagValueAt(kRecT);
    return t ? dynamic_cast<RectTool*>(t->Value()) : nullptr;
}

bool RectRoofObj::AllocRectRoof()
{
    RectTool* tool = ToolP();
    if (!tool) return false;
    const double thresh = tool->CalcThresh();
    const double x = tool->SizeXValue(), y = tool->SizeYValue();
    // The sizes are tested before the signs are applied, or a rectangle drawn backwards would
    // fail. A side equal to the threshold is refused, and the negated comparisons refuse a NaN
    // too. A size of 4 with sign -1 goes on to the builder as -4.
    if (!(x > thresh) || !(y > thresh) || !tool->IsPhased()) return false;
    st_UV_OPTIONS uv = UVOpt::RecordOf(UVCell());
    AllocRectRoof(tool->ModeValue(), x * tool->SignXValue(), y * tool->SignYValue(), -1, nullptr, uv);
    return true;
}

void RectRoofObj::AllocRectRoof(int mode, double sizeX, double sizeY, int sketchColor, const char* uvName,
                                st_UV_OPTIONS& uv)
{
    const Tag* side = TagValueAt(kSideSlope);
    const Tag* cust = TagValueAt(kCustFrontBack);
    // Must run before the slopes are read below. With custom ends off, a side slope of 0.6 and a
    // front slope of 0.785, the front tag becomes 0.6 here and the shape then picks up 0.6.
    if (side && cust && cust->Int() == 0)
        Roof::FollowSideSlope(*side, TagValueAt(kFrontSlope), TagValueAt(kBackSlope), true);
    RoofShape s;
    const auto intOf = [this](int t) {
        const Tag* tag = TagValueAt(t);
        return tag ? tag->Int() : 0;
    };
    s.type = intOf(kType);
    s.orientHV = intOf(kOrientHV);
    s.custFrontBack = intOf(kCustFrontBack);
    s.sideSlope = Roof::DoubleOf(side, s.sideSlope);
    s.frontSlope = Roof::DoubleOf(TagValueAt(kFrontSlope), s.frontSlope);
    s.backSlope = Roof::DoubleOf(TagValueAt(kBackSlope), s.backSlope);
    Roof::BuildRect(m_polys, s, mode, sizeX, sizeY, sketchColor, uvName, uv, true);
}

ObjPanel* RectRoofObj_GetNumPanel() { return Choice::GetNumPanel(RectRoofObj::kShortKey); }
