// LineRoofObj: the line roof's tags, its set-up and its build.
#include "core/objects/host/LineRoofObj.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/CSys.h"
#include "core/foundation/Language.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/objects/Roof.h"
#include "core/objects/UVOpt.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/scene/BEvent.h"
#include "core/scene/Scene.h"
#include "core/tools/NetTool.h"

#include <cmath>
#include <cstring>

namespace {

using V3 = Vec3<double>;

// Slopes are kept in radians, so a new roof starts at 45 degrees on its sides and at both ends.
constexpr double kQuarterPi = 0.7853981633974483;
// A locked chain whose last click fell on its first point carries that point twice.
constexpr double kSamePoint = 1e-10;

struct PanCell {
    static Cell* Create() { return ObjPanel::Create(); }
};

}  // namespace

// LineRoofObj_GetNumPanel finds the panel description by this key, so a changed key stops the
// build here instead of failing to match at run time.
static_assert(LineRoofObj::kShortKey == 0x6e369526d033835eull && LineRoofObj::kBaseShortKey == BoolObj::kShortKey);

// The order must match the enum that starts at kNetT, because a tag's number is kBaseTags plus its
// index here. "BackSlope" has index 5, which gives 3 + 5 = 8, the value of kBackSlope.
const s_TagDecl LineRoofObj::kTags[] = {
    ValueTag<NetTool>("NetT"),
    ValueTag<ec_RoofType, 0>("Type"),
    ValueTag<DblCell, DblArg(kQuarterPi)>("SideSlope"),
    ValueTag<IntCell, 0>("CustFrontBack"),
    ValueTag<DblCell, DblArg(kQuarterPi)>("FrontSlope"),
    ValueTag<DblCell, DblArg(kQuarterPi)>("BackSlope"),
    ValueTag<PanCell>("Pan"),
};

int LineRoofObj::StatTagFind(const char* name)
{
    const int i = FindTagDecl(kTags, kOwnTags, name);
    return i >= 0 ? kBaseTags + i : BoolObj::StatTagFind(name);
}

// ResetGeom runs before the build, so a chain that can't be built leaves the object empty rather
// than showing the previous roof.
bool LineRoofObj::RefreshBuilt()
{
    if (!IsDirty()) return false;
    BoolObj::Refresh();
    ResetGeom();
    return AllocLineRoof();
}

void LineRoofObj::IniObj()
{
    BoolObj::IniObj();
    NetTool* tool = ToolP();
    if (tool) {
        tool->IniMode(1);
        Tag* side = g_opt.Obj() ? g_opt->TagValueAt(Opt::kRoofLineSide) : nullptr;
        Tag* width = g_opt.Obj() ? g_opt->TagValueAt(Opt::kRoofLineWidth) : nullptr;
        // Side and width are linked as a pair: if either option is missing, the tool gets neither
        // link.
        if (side && width) tool->IniWidth(*side, *width);
    }
    for (int t : {kType, kSideSlope, kCustFrontBack, kFrontSlope, kBackSlope}) Roof::ConnectRoofOption(TagValueAt(t));
    Roof::ConnectRoofUV(UVCell());
    // The links above work on the roof's own tags and need no tool. The buttons and the panel
    // roots do, so without a tool the panel is left as it was.
    if (!tool) return;
    if (Tag* side = tool->TagValueAt(NetTool::kSide)) {
        const char* labels[] = {"left", "right", "cent"};
        // All three buttons share the tool's side tag and differ by the index passed along: 0 for
        // left, 1 for right, 2 for cent. The label order therefore has to follow the values of
        // that tag.
        for (int b = 0; b < 3; ++b)
            tool->AddBToolButton(b + 1, 1, e_ButSize(0), BUTTYPE_CHOICE, b, LWMakeStringOld(labels[b]), *side);
    }
    IniPanelRoots(PanelM(), *tool, false, LineRoofObj_GetNumPanel());
}

void LineRoofObj::Draw(Viewport& v, Scene& scene)
{
    GObj::Draw(v, scene);
    const BEvent* ev = scene.EventM();
    if (NetTool* tool = ToolP()) tool->DrawHelpers(v, ev && (ev->keys & 1u) != 0, false, false, false, false, true);
}

const char* LineRoofObj::StartNote() const { return LWMakeString("Create Roof"); }
const SceneTool* LineRoofObj::Tool() const { return ToolP(); }
SceneTool* LineRoofObj::ToolM() { return ToolP(); }
ObjPanel* LineRoofObj::PanelM() { return PanelAt(kPan); }
void LineRoofObj::Write() { WriteOwnGeometry(); }

NetTool* LineRoofObj::ToolP() const { return NetToolAt(kNetT); }

bool LineRoofObj::AllocLineRoof()
{
    const NetTool* tool = ToolP();
    if (!tool) return false;
    VectorArray<V3, double> chain;
    if (!tool->ExportChainCS(chain, nullptr, nullptr, nullptr) || chain.m_count < 2) return false;
    if (tool->LockedValue() != 0) {
        // Clicks A, B, C, D, A give five points; the repeat is dropped, so n is 4, and the Add
        // below closes the ring with A again. A, B, A leaves n at 2 and is refused.
        int n = chain.m_count;
        if (n > 1 && (chain[n - 1] - chain[0]).Length() < kSamePoint) chain.m_count = --n;
        // A ring needs three corners; two would fold back on themselves.
        if (n < 3) return false;
        chain.Add(chain[0], 1);
        // The count tells whether the closing point really went in; without it the roof would be
        // built along an open chain.
        if (chain.m_count != n + 1) return false;
    }
    st_UV_OPTIONS uv = UVOpt::RecordOf(UVCell());
    return AllocLineRoof(chain, tool->SideValue(), tool->WidthValue(), -1, nullptr, uv);
}

bool LineRoofObj::AllocLineRoof(VectorArray<V3, double>& line, int side, double width, int sketchColor,
                                const char* uvName, st_UV_OPTIONS& uv)
{
    // This overload is public and can be called with any chain, so it checks the count again for
    // itself.
    if (line.m_count < 2) return false;
    const Tag* slope = TagValueAt(kSideSlope);
    const Tag* cust = TagValueAt(kCustFrontBack);
    // This has to come before the slopes are read below. With "SideSlope" 0.6, "FrontSlope" 0.785
    // and custom ends off, the front tag is first set to 0.6 and s.frontSlope then picks up 0.6.
    if (slope && cust && cust->Int() == 0)
        Roof::FollowSideSlope(*slope, TagValueAt(kFrontSlope), TagValueAt(kBackSlope), true);
    RoofShape s;
    const Tag* type = TagValueAt(kType);
    s.type = type ? type->Int() : 0;
    s.custFrontBack = cust ? cust->Int() : 0;
    // The second argument is the shape's own starting value, so a missing slope tag leaves the
    // RoofShape default in place.
    s.sideSlope = Roof::DoubleOf(slope, s.sideSlope);
    s.frontSlope = Roof::DoubleOf(TagValueAt(kFrontSlope), s.frontSlope);
    s.backSlope = Roof::DoubleOf(TagValueAt(kBackSlope), s.backSlope);
    // The chain's own frame: its Z the normal of the plane the tool draws in.
    return Roof::BuildLine(m_polys, s, line, side, width, sketchColor, CSys<double>::World(), uvName, uv);
}

ObjPanel* LineRoofObj_GetNumPanel() { return Choice::GetNumPanel(LineRoofObj::kShortKey); }
