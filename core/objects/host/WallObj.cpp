// WallObj: the wall's tags, its set-up, the band builder and its modifier step.
#include "core/objects/host/WallObj.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/foundation/Log.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/mesh/CVolumes.h"
#include "core/objects/UVOpt.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsRecord.h"
#include "core/scene/BEvent.h"
#include "core/scene/Scene.h"
#include "core/scene/Ucs.h"
#include "core/scene/Wrap.h"
#include "core/tools/NetTool.h"

#include <cmath>
#include <cstring>

namespace {

using V3 = Vec3<double>;

constexpr double kPi = 3.141592653589793;
constexpr double kZero = 1e-10;

// The live panel a new wall holds: the installed host's panel class.
struct PanCell {
    static Cell* Create() { return ObjPanel::Create(); }
};

Tag* WallOption(int item)
{
    const Tag* wall = g_opt.Obj() ? g_opt->TagValueAt(Opt::kWall) : nullptr;
    const HCell* cell = wall ? dynamic_cast<const HCell*>(wall->Value()) : nullptr;
    return cell ? cell->TagValueAt(item) : nullptr;
}

int OptionInt(int item)
{
    const Tag* t = WallOption(item);
    return t ? t->Int() : 0;
}

// The XY part of v made unit; zero when shorter than 1e-10.
V3 UnitXY(const V3& v)
{
    const double len = std::hypot(v.x, v.y);
    return len < kZero ? V3(0, 0, 0) : V3(v.x / len, v.y / len, 0.0);
}

double AngleXY(const V3& v) { return std::atan2(v.y, v.x); }

V3 LeftNormal(const V3& dir) { return V3(-dir.y, dir.x, 0.0); }

// The sine of the unsigned angle between two unit XY vectors.
double SinBetween(const V3& a, const V3& b) { return std::fabs(a.x * b.y - a.y * b.x); }

// A corner vector no longer than kMaxCorner.
V3 Capped(const V3& m)
{
    const double len = std::hypot(m.x, m.y);
    if (!(len > WallObj::kMaxCorner)) return m;
    const double s = WallObj::kMaxCorner / len;
    return V3(m.x * s, m.y * s, 0.0);
}

// The mitred corner vector at p between the directions to its neighbours.
V3 CornerVector(const V3& prev, const V3& p, const V3& next)
{
    const V3 dn = UnitXY(next - p);
    const V3 dp = UnitXY(prev - p);
    double a = AngleXY(dp) - AngleXY(dn);
    if (a <= 0.0) a += 2.0 * kPi;
    const double half = std::fabs(a) / 2.0;
    const double c = std::cos(half);
    const double s = std::sin(half);
    V3 m = UnitXY(V3(dn.x * c - dn.y * s, dn.x * s + dn.y * c, 0.0));
    if (s != 0.0) m = V3(m.x / s, m.y / s, 0.0);
    return Capped(m);
}

// An open end: the given end direction stretched by the sine of its angle to the end segment.
V3 EndVector(const V3& end, const V3& segment, double sign)
{
    const V3 e = UnitXY(end);
    const double s = SinBetween(e, UnitXY(segment));
    if (s == 0.0) return Capped(V3(e.x * sign, e.y * sign, 0.0));
    return Capped(V3(e.x * sign / s, e.y * sign / s, 0.0));
}

V3 OffsetPoint(const V3& p, const V3& m, double d) { return V3(p.x + d * m.x, p.y + d * m.y, 0.0); }

}  // namespace

const s_TagDecl WallObj::kTags[] = {
    ValueTag<NetTool>("NetT"),        ValueTag<IntCell, 0>("CustSurf"),          ValueTag<StringCell>("RightSurf"),
    ValueTag<StringCell>("LeftSurf"), ValueTag<DistCell, DblArg(0.0)>("Height"), ValueTag<PanCell>("Pan"),
};

int WallObj::StatTagFind(const char* name)
{
    const int i = FindTagDecl(kTags, kOwnTags, name);
    return i >= 0 ? kBaseTags + i : BoolObj::StatTagFind(name);
}

void WallObj::Refresh()
{
    if (!IsDirty()) return;
    BoolObj::Refresh();
    m_polys.RecyclePols();
    ResetGeom();
    AllocWall();
}

void WallObj::IniObj()
{
    BoolObj::IniObj();
    const Tag* wallUV = g_opt.Obj() ? g_opt->TagValueAt(Opt::kWallUV) : nullptr;
    HCell* uvOption = wallUV ? dynamic_cast<HCell*>(wallUV->Value()) : nullptr;
    if (HCell* uv = UVCell(); uv && uvOption) uv->ConnectTagsOpt(*uvOption);
    const struct {
        int own;
        int option;
    } links[] = {{kHeight, WallObjOpt::kHeight},
                 {kCustSurf, WallObjOpt::kCustSurf},
                 {kRightSurf, WallObjOpt::kRightSurf},
                 {kLeftSurf, WallObjOpt::kLeftSurf}};
    for (const auto& l : links) {
        Tag* own = TagValueAt(l.own);
        if (Tag* option = WallOption(l.option); own && option) own->ConnectOptRecur(*option);
    }
    NetTool* tool = ToolP();
    if (!tool) return;
    tool->IniMode(1);
    Tag* depthType = g_opt.Obj() ? g_opt->OptionTag("Prim", "DepthType") : nullptr;
    if (Tag* height = TagValueAt(kHeight); depthType && height) tool->IniDepthType(*depthType, *height);
    Tag* side = WallOption(WallObjOpt::kSide);
    if (Tag* width = WallOption(WallObjOpt::kWidth); side && width) tool->IniWidth(*side, *width);
    if (Tag* toolSide = tool->TagValueAt(NetTool::kSide)) tool->IniLeftCentRight(*toolSide);
    tool->IniTangent();

    if (ObjPanel* panel = PanelM()) IniPanelRoots(panel, *tool, false, WallObj_GetNumPanel());
}

void WallObj::Draw(Viewport& v, Scene& scene)
{
    GObj::Draw(v, scene);
    const BEvent* ev = scene.EventM();
    if (NetTool* tool = ToolP())
        tool->DrawHelpers(v, ev && (ev->keys & 1u) != 0, OptionInt(WallObjOpt::kShowDist) != 0,
                          OptionInt(WallObjOpt::kShowAng) != 0, false, OptionInt(WallObjOpt::kShowId) != 0, true);
}

const char* WallObj::StartNote() const { return LWMakeString("Create Wall"); }
const SceneTool* WallObj::Tool() const { return ToolP(); }
SceneTool* WallObj::ToolM() { return ToolP(); }

ObjPanel* WallObj::PanelM() { return PanelAt(kPan); }

void WallObj::Write() { WriteOwnGeometry(); }

bool WallObj::WriteModifier(Wrap& target, double tol)
{
    GObj* obj = TargetObject(target);
    const NetTool* tool = ToolP();
    if (!obj || !tool) return true;
    CSys<double> targetCs;
    CSys<double> toolCs;
    if (!obj->CalcObjCSys(targetCs) || !tool->CalcToolCSys(toolCs)) return true;
    // A flat band bounds no volume: it would change nothing but the parent's polygon layout.
    if (BuildHeight() == 0.0) return true;
    return CombineInto(*obj, toolCs, targetCs, 1, WorkCSys(), false, tol, options_record::WallUV());
}

NetTool* WallObj::ToolP() const { return NetToolAt(kNetT); }

double WallObj::BuildHeight() const
{
    const NetTool* tool = ToolP();
    if (!tool || tool->DepthTypeValue() != 1) return 0.0;
    const Tag* depth = tool->DepthTagP();
    if (!depth) depth = TagValueAt(kHeight);
    const DblCell* h = depth ? dynamic_cast<const DblCell*>(depth->Value()) : nullptr;
    return h ? h->Value() : 0.0;
}

int WallObj::CustSurfValue() const
{
    const Tag* t = TagValueAt(kCustSurf);
    return t ? t->Int() : 0;
}

bool WallObj::AllocWall()
{
    m_marks.m_count = 0;
    const NetTool* tool = ToolP();
    if (!tool) return false;
    VectorArray<V3, double> p;
    VectorArray<V3, double> ends;
    if (!tool->ExportChainCS(p, nullptr, nullptr, &ends)) return false;
    const double w = tool->WidthValue();
    const int side = tool->SideValue();
    const bool closed = tool->LockedValue() != 0;
    const double h = BuildHeight();
    // Clicks within kZero of the one before are one corner: the mitre of a near-zero segment
    // turns the band over.
    const auto same = [](const V3& a, const V3& b) { return std::hypot(b.x - a.x, b.y - a.y) < kZero; };
    int n = 0;
    for (int k = 0; k < p.m_count; ++k)
        if (n == 0 || !same(p[n - 1], p[k])) p[n++] = p[k];
    p.m_count = n;
    // A chain closed by clicking its first point again carries that point twice.
    if (closed && n > 1 && same(p[n - 1], p[0])) --n;
    if (w == 0.0 || n < 2 || (closed && n <= 2)) return false;

    // Corner vectors, taken in line; the open ends from the tool's end directions or the end
    // segments' normals.
    const auto corner = [&](int j) {
        if (!closed && j == 0)
            return ends.m_count == 2 ? EndVector(ends[0], p[1] - p[0], 1.0) : LeftNormal(UnitXY(p[1] - p[0]));
        if (!closed && j == n - 1)
            return ends.m_count == 2 ? EndVector(ends[1], p[n - 1] - p[n - 2], -1.0)
                                     : LeftNormal(UnitXY(p[n - 1] - p[n - 2]));
        return CornerVector(p[j == 0 ? n - 1 : j - 1], p[j], p[j + 1 == n ? 0 : j + 1]);
    };

    // Two points per chain point, then one quadrangle per segment; the room the extrusion fills
    // (a copy of each point, the top and two walls per segment, the ends of an open band) taken
    // at once.
    const int segments = closed ? n : n - 1;
    Points<double>& pnts = m_polys.pnts;
    const int pntRoom = h != 0.0 ? 4 * n : 2 * n, polRoom = h != 0.0 ? 4 * segments + 2 : segments;
    pnts.pos.ReAllocMem(pntRoom);
    pnts.elemI.ReAllocMem(pntRoom);
    m_polys.pols.ReAllocMem(polRoom);
    for (int j = 0; j < n; ++j) {
        const V3 m = corner(j);
        const V3 a = side == 0 ? p[j] : side == 1 ? OffsetPoint(p[j], m, -w) : OffsetPoint(p[j], m, -w / 2);
        const V3 b = side == 0 ? OffsetPoint(p[j], m, w) : side == 1 ? p[j] : OffsetPoint(p[j], m, w / 2);
        pnts.AddPoint(a, 2 * n);
        pnts.AddPoint(b, 2 * n);
        m_marks.Add(kFirstMark, 2 * n);
        m_marks.Add(kSecondMark, 2 * n);
    }
    if (pnts.Count() != 2 * n || m_marks.m_count != 2 * n) {
        ResetGeom();
        m_marks.m_count = 0;
        return false;
    }
    for (int k = 0; k < segments; ++k) {
        const int next = (k + 1) % n;
        const int quad[4] = {2 * k, 2 * k + 1, 2 * next + 1, 2 * next};
        m_polys.AddPol(quad, 4, segments);
    }

    if (h != 0.0) {
        st_UV_OPTIONS uv = UVOpt::RecordOf(UVCell());
        if (uv.Active) m_polys.uvMaps.AddEmptyMap("1", m_polys.pols.Count());
        ExtrudeUV(nullptr, V3(0, 0, h), 0, kZero, &uv);
        // A band that crossed itself extrudes open: such a wall is no answer.
        if (!IsClosedSolid(m_polys, kZero)) {
            ResetGeom();
            m_marks.m_count = 0;
            LogTimePrintf(nullptr, "Wall not built: the result would not be a closed solid; nothing was written.");
            return false;
        }
    }

    if (CustSurfValue() != 0) {
        const struct {
            const char* name;
            V3 colour;
        } surfaces[] = {{"Wall Left", V3(1, 0, 0)}, {"Wall Right", V3(0, 1, 0)}, {"Wall Mid", V3(0.4, 0.4, 0.4)}};
        int mats[3];
        for (int s = 0; s < 3; ++s)
            mats[s] = m_elem.AddMatRGB(DynamicString<char>(surfaces[s].name), surfaces[s].colour, 3);
        for (int i = 0; i < m_polys.pols.Count(); ++i) {
            Pol* pol = m_polys.pols[i];
            if (!pol) continue;
            int marks = 0;
            for (int c = 0; c < pol->Count(); ++c) {
                const int pi = pol->chain[c];
                if (pi >= 0 && pi < m_marks.m_count) marks |= m_marks[pi];
            }
            const int s = marks == kSecondMark ? 0 : marks == kFirstMark ? 1 : 2;
            if (mats[s] >= 0) pol->matI = mats[s];
        }
    }
    return true;
}

ObjPanel* WallObj_GetNumPanel() { return Choice::GetNumPanel(WallObj::kShortKey); }
