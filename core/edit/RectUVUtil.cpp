// RectUVUtil: the rectangle UV utility's tags, tool binding, buttons and its planar mapping MapUV.
#include "core/edit/RectUVUtil.h"

#include "core/cell/model/Tag.h"
#include "core/curves/BMaterial.h"
#include "core/curves/GeomPick.h"
#include "core/foundation/ArrayFunction.h"
#include "core/foundation/Language.h"
#include "core/mesh/PlanarUVCS.h"
#include "core/mesh/Polys.h"
#include "core/mesh/UVMap.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/options/Options.h"
#include "core/scene/EventPick.h"
#include "core/scene/GObj.h"
#include "core/scene/Ucs.h"
#include "core/sort/Compiler.h"
#include "core/tools/RectTool.h"
#include "core/tools/UtilPanelOps.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using V3 = Vec3<double>;
using Outline = VectorArray<Vec3<double>, double>;

constexpr unsigned long long kObjPanelKey = Crc64OfName("ObjPanel");

Tag* OptionOf(int group, int position)
{
    Opt* opt = g_opt.Obj();
    HCell* cell = opt ? dynamic_cast<HCell*>(opt->Item(group)) : nullptr;
    return cell ? cell->TagValueAt(position) : nullptr;
}

double OptDbl(int position, double fallback)
{
    const Tag* t = OptionOf(Opt::kRectUV, position);
    const DblCell* c = t ? dynamic_cast<const DblCell*>(t->Value()) : nullptr;
    return c ? c->Value() : fallback;
}

bool OptBool(int position)
{
    const Tag* t = OptionOf(Opt::kRectUV, position);
    const BoolCell* c = t ? dynamic_cast<const BoolCell*>(t->Value()) : nullptr;
    return c && c->Value();
}

int OptInt(int position)
{
    const Tag* t = OptionOf(Opt::kRectUV, position);
    return t ? t->Int() : 0;
}

// The polygon's corners in world coordinates (points of the mesh turned by w), written to out
// (room for every corner); answers how many.
int WorldOutline(const Polys& mesh, const Pol& pol, const CSys<double>& w, V3* out)
{
    int n = 0;
    const VectorArray<Vec3<double>, double>& pos = mesh.pnts.pos;
    const int* chain = pol.chain.m_array;
    const int count = pol.chain.m_count;
    const V3 o = w.origin, i = w.I, j = w.J, kk = w.K;
    for (int k = 0; k < count; ++k) {
        const int pt = chain[k];
        if (pt < 0 || pt >= pos.m_count) continue;
        // CSys::CalcPntCsToWorld term by term, in its order.
        const V3& p = pos.m_array[pt];
        V3& q = out[n++];
        q.x = o.x + i.x * p.x + j.x * p.y + kk.x * p.z;
        q.y = o.y + i.y * p.x + j.y * p.y + kk.y * p.z;
        q.z = o.z + i.z * p.x + j.z * p.y + kk.z * p.z;
    }
    return n;
}

// Every one of the n points within tol of the plane of cs (through its origin, normal K), by the
// arithmetic of CSys::IsPntsOnPlane, over points in place.
bool PntsOnPlane(const CSys<double>& cs, const V3* pnts, int n, double tol)
{
    // ProjectionPntToLineNorm with the normal's square taken once (a unit normal divides by 1).
    const V3& k = cs.K;
    const double kk = k.Dot(k);
    if (kk == 0) return n == 0 || !(0.0 > tol);
    for (int i = 0; i < n; ++i) {
        const double d = (pnts[i] - cs.origin).Dot(k);
        if (std::fabs(kk == 1 ? d : d / kk) > tol) return false;
    }
    return true;
}

// An orthonormal system: directions keep their angles in its coordinates.
bool IsRigid(const CSys<double>& cs)
{
    constexpr double e = 1e-12;
    auto near = [](double a, double b) { return std::fabs(a - b) <= e; };
    return near(cs.I.Dot(cs.I), 1) && near(cs.J.Dot(cs.J), 1) && near(cs.K.Dot(cs.K), 1) && near(cs.I.Dot(cs.J), 0) &&
           near(cs.J.Dot(cs.K), 0) && near(cs.K.Dot(cs.I), 0);
}

// The cosine between dir and the normal Pol::CalcPolNorm gives, both in the polygon's coordinates,
// when its first corner decides that normal clearly (the corner's angle away from the limits of
// CalculatePolNormTempl); false when the exact computation must decide.
bool QuickNormalCosine(const Pol& pol, const V3& dir, double dir2, double& cosine)
{
    constexpr double kCornerCos = 0.99999950000004167;  // cos(0.001), rounded down
    constexpr double kMargin = 1e-9;
    const int c = pol.chain.m_count;
    if (c < 3 || !pol.pnts) return false;
    const VectorArray<Vec3<double>, double>& pos = pol.pnts->pos;
    for (int k = 0; k < c; ++k)
        if (pol.chain[k] < 0 || pol.chain[k] >= pos.m_count) return false;
    const V3& o = pos[pol.chain[0]];
    const V3 e1 = pos[pol.chain[1]] - o;
    const V3 e2 = pos[pol.chain[c - 1]] - o;
    // The corner's |cosine| below the bound, compared in squares (no root): rounding moves the
    // bound by far less than the margin, and a failed test only sends the polygon the exact way.
    constexpr double kBound2 = (kCornerCos - kMargin) * (kCornerCos - kMargin);
    const double l = e1.Dot(e1) * e2.Dot(e2);
    const double d = e1.Dot(e2);
    if (!(l > 0) || !(d * d < kBound2 * l)) return false;
    const V3 m = e1.Cross(e2);
    const double mm = m.Dot(m) * dir2;
    if (!(mm > 0)) return false;
    cosine = dir.Dot(m) / std::sqrt(mm);
    return std::isfinite(cosine);
}

// The length of the diagonal of the polygon's box (its own points).
double BoxDiagonal(const Pol& pol)
{
    if (!pol.pnts || pol.chain.m_count == 0) return 0;
    const VectorArray<Vec3<double>, double>& pos = pol.pnts->pos;
    bool any = false;
    V3 lo, hi;
    for (int k = 0; k < pol.chain.m_count; ++k) {
        const int pt = pol.chain[k];
        if (pt < 0 || pt >= pos.m_count) continue;
        const V3& p = pos[pt];
        if (!any) lo = hi = p;
        lo = V3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = V3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
        any = true;
    }
    return any ? (hi - lo).Length() : 0;
}

}  // namespace

RectUVUtil::RectUVUtil()
{
    AllocTags();
    RectTool* tool = ToolP();
    Tag* rectMode = OptionOf(Opt::kRectUV, RectUVOpt::kRectMode);
    Tag* uvSize = OptionOf(Opt::kUtilUV, UVUtilOpt::kUvSize);
    if (tool && rectMode && uvSize) tool->IniModeSize(*rectMode, true, *uvSize);
    if (Tag* fix = OptionOf(Opt::kRectUV, RectUVOpt::kFix); tool && fix) tool->IniFix(*fix);
    if (Tag* hv = OptionOf(Opt::kRectUV, RectUVOpt::kOrientHV); tool && hv) tool->SetOrientHV(*hv);
    IniPanel();
    Tag* uvMode = OptionOf(Opt::kRectUV, RectUVOpt::kUvMode);
    ButGroup* group = tool ? tool->m_buttons.m_cornGroup.Obj() : nullptr;
    if (!uvMode || !group) return;
    struct {
        const char* label;
        int value;
        int column;
        SSlave<But>* handle;
    } const buttons[] = {{"Pol", kModePolygon, 1, &m_polBut},
                         {"Plane", kModePlane, 2, &m_planeBut},
                         {"Proj", kModeProject, 3, &m_projBut}};
    for (const auto& b : buttons) {
        But* but = NewNoted<ChoiceBut>(LWMakeString(b.label), *uvMode, b.value, Vec2<int>(b.column, 0));
        // A group that could not store the button has deleted it.
        But* stored = but ? group->AddBut(but) : nullptr;
        if (stored) *b.handle = SSlave<But>(stored->m_self);
    }
}

RectUVUtil::~RectUVUtil() = default;

void RectUVUtil::AllocTags()
{
    if (TagCount() >= kRectUVTags) return;
    if (TagCount() < kUVUtilTags) UVUtil::AllocTags();
    if (TagCount() == kRecT) {
        Cell* tool = RectTool::Create();
        AddValueTag("RecT", tool ? tool : HCell::Create());
    }
    if (TagCount() == kPan) {
        Cell* pan = Cell::CreateByKey(kObjPanelKey);
        AddValueTag("Pan", pan ? pan : HCell::Create());
    }
}

void RectUVUtil::DefaultTags()
{
    if (HCell* pan = PanCell()) pan->DefaultTags();
    if (RectTool* tool = ToolP()) tool->DefaultTags();
    UVUtil::DefaultTags();
}

RectTool* RectUVUtil::ToolP() const
{
    const Tag* t = TagValueAt(kRecT);
    return t ? dynamic_cast<RectTool*>(t->Value()) : nullptr;
}

HCell* RectUVUtil::PanCell() const
{
    const Tag* t = TagValueAt(kPan);
    return t ? dynamic_cast<HCell*>(t->Value()) : nullptr;
}

const SceneTool* RectUVUtil::Tool() const { return ToolP(); }
SceneTool* RectUVUtil::ToolM() { return ToolP(); }
ObjPanel* RectUVUtil::PanelM() { return UtilPanelOf(PanCell()); }
const char* RectUVUtil::StartNote() const { return LWMakeString("Rect UV"); }

void RectUVUtil::IniPanel()
{
    RectTool* tool = ToolP();
    const Tag* ucs = tool ? tool->TagValueAt(CsTool::kWorkUcs) : nullptr;
    const s_UtilPanelRoot roots[] = {
        {this, true}, {g_opt.Obj(), false}, {tool, true}, {ucs ? dynamic_cast<HCell*>(ucs->Value()) : nullptr, true}};
    IniUtilPanel(PanCell(), ShortKey(), roots, 4);
}

void RectUVUtil::Refresh()
{
    if (!IsDirty()) return;
    const bool shown = IsUcsPol();
    for (SSlave<But>* b : {&m_polBut, &m_planeBut, &m_projBut})
        if (But* but = b->Obj()) but->m_shown = shown;
    UVUtil::Refresh();
}

void RectUVUtil::Draw(Viewport& v, Scene& scene)
{
    UVUtil::Draw(v, scene);
    if (RectTool* tool = ToolP()) tool->DrawHelpers(v, true, false);
}

void RectUVUtil::ModifyUV(SSlave<GObj> handle, Wrap& wrap, const char* mapName)
{
    GObj* obj = handle.Obj();
    Mapped mapped;
    if (obj && MapUV(*obj, wrap, mapName, mapped)) WriteMapped(*obj, mapped);
}

bool RectUVUtil::MapUV(GObj& object, Wrap& wrap, const char* mapName, Mapped& out)
{
    // 1. A drawn rectangle with both sides, and polygons to map.
    GObj* obj = &object;
    out.pols.m_count = 0;
    out.applyI = -1;
    RectTool* tool = ToolP();
    if (!tool) return false;
    const double sizeU = tool->SizeXValue();
    const double sizeV = tool->SizeYValue();
    Polys& mesh = obj->m_polys;
    if (!(sizeU > kMinSize) || !(sizeV > kMinSize) || !tool->IsPhased() || mesh.pols.Count() == 0) return false;
    const Ucs* ucs = tool->WorkUcsC();
    if (!ucs) return false;

    // 2. The wrap's system and the UCS normal in it.
    const CSys<double> w = wrap.CalcWrapCSys();
    const CSys<double>& ucsCs = ucs->CSysC();
    const V3 n = ucsCs.K;
    const V3 nLocal(n.Dot(w.I), n.Dot(w.J), n.Dot(w.K));

    // 3. The pick and the tolerances.
    int picked = -1;
    bool pickHere = false;
    double tol = kMinSize;
    if (IsUcsPol()) {
        picked = ucs->m_pick->m_pick->m_item;
        pickHere = ucs->m_pick->IsEqualWrap(wrap.Handle());
        tol = OptDbl(RectUVOpt::kDistPerc, 0.01) * BoxDiagonal(ucs->PickPolC());
    }
    const double limit = OptDbl(RectUVOpt::kAngle, std::numbers::pi / 180);
    const int mode = OptInt(RectUVOpt::kUvMode);
    const bool align = OptBool(RectUVOpt::kAlign);
    const bool back = OptBool(RectUVOpt::kBack);

    // 4. The map, emptied, with an empty UV polygon per polygon; in the modes that pass over every
    // polygon each chain is emptied in that pass, just before its polygon is tested.
    PolysUVMap* map = mesh.uvMaps.AddEmptyMapDefer(mapName, 0);
    if (!map) return false;
    if (mode == kModePolygon) {
        map->ResetChains(mesh);
    } else {
        // Room for a UV per corner up front (a pool grown step by step is copied over and over),
        // as the chains count them: no pass over the polygons of its own.
        map->uv.ReAllocMem(map->StartReset(mesh));
    }

    // 5. The material choices.
    int& applyI = out.applyI;
    int onlyI = -1;
    const BoolCell* apply = ApplyCell();
    const BoolCell* only = OnlyCell();
    if (apply && apply->Value() && ApplyMat() && *ApplyMat()->NameP()) applyI = obj->m_elem.AddMatUniq(*ApplyMat(), 4);
    if (only && only->Value() && OnlyMat() && *OnlyMat()->NameP()) onlyI = obj->m_elem.FindMat(*OnlyMat());

    // 6. The planar frame in the wrap's coordinates.
    st_UV_OPTIONS options;
    options.Active = 1;
    options.RealWorld = 0;
    options.StretchMode.SetValue(1);
    options.SizeU = sizeU;
    options.SizeV = sizeV;
    PlanarUVCS<double> frame;
    tool->CalcUvCSys(frame, options, &w);

    // 7. and 8. The polygons by mapping type, each mapped on its own. A polygon's outline is
    // written in place after the kept ones and kept when the polygon is mapped.
    DynamicArray<int>& mapped = out.pols;
    Outline spare;  // the outline's room when the list cannot grow
    auto outlineRoom = [&](const Pol& pol) {
        if (V3* room = m_outlines.Open(pol.chain.m_count)) return room;
        spare.ReAlloc(pol.chain.m_count);
        return spare.m_count == pol.chain.m_count ? spare.m_array : nullptr;
    };
    // corners: the polygon's outline is already in place (the plane test's), -1 not.
    auto mapOne = [&](int j, bool alignIt, int corners) {
        Pol* pol = mesh.pols[j];
        if (alignIt) pol->AlignPol(nLocal);
        frame.pol = j;
        map->MapPlanar(frame, mesh, options);
        // Both lists grow by their length: a fixed step would copy them over and over on large meshes.
        mapped.Add(j, std::max(16, mapped.m_count));
        if (alignIt || corners < 0) {
            V3* room = outlineRoom(*pol);
            corners = room ? WorldOutline(mesh, *pol, w, room) : 0;
        }
        m_outlines.Close(corners);
    };
    if (mode == kModePolygon) {
        Pol* pol = pickHere && picked >= 0 && picked < mesh.pols.Count() ? mesh.pols[picked] : nullptr;
        if (!pol || (onlyI != -1 && pol->matI != onlyI)) return false;
        mapOne(picked, align, -1);
    } else {
        const double nLength = n.Length();
        // Away from the limit the cosine decides alone; near it the angle is compared as it stands.
        const bool cosineTest = limit > 0 && limit < std::numbers::pi / 2;
        const double cosLimit = std::cos(limit);
        constexpr double kBand = 1e-9;
        // In a rigid wrap system the normal's cosine is taken in the wrap's coordinates first.
        const bool quick = cosineTest && IsRigid(w) && nLength > 0;
        const double nLocal2 = nLocal.Dot(nLocal);
        auto clearOfLimit = [&](double c) {
            return std::fabs(c - cosLimit) > 2 * kBand && std::fabs(c + cosLimit) > 2 * kBand;
        };
        const int count = mesh.pols.Count();
        constexpr int kAhead = 8;
        for (int j = 0; j < count; ++j) {
            // The polygons lie apart on the heap: each is fetched some steps ahead, its chain
            // half as far ahead.
            if (j + kAhead < count) KALDO_PREFETCH(mesh.pols[j + kAhead]);
            if (j + kAhead / 2 < count)
                if (const Pol* ahead = mesh.pols[j + kAhead / 2]) KALDO_PREFETCH(ahead->chain.m_array);
            map->ResetChain(mesh, j);
            const Pol* pol = mesh.pols[j];
            if (!pol || (onlyI != -1 && pol->matI != onlyI)) continue;
            bool take = pickHere && j == picked;
            int corners = -1;
            if (!take && mode == kModePlane) {
                V3* room = outlineRoom(*pol);
                corners = room ? WorldOutline(mesh, *pol, w, room) : 0;
                take = PntsOnPlane(ucsCs, room, corners, tol);
            }
            double quickCos = 0;
            if (!take && mode == kModeProject && quick && QuickNormalCosine(*pol, nLocal, nLocal2, quickCos) &&
                clearOfLimit(quickCos)) {
                take = quickCos > cosLimit || (back && quickCos < -cosLimit);
                if (take) mapOne(j, false, -1);
                continue;
            }
            V3 local;
            if (!take && mode == kModeProject && nLength > 0 && pol->CalcPolNorm(local)) {
                const V3 normal = w.I * local.x + w.J * local.y + w.K * local.z;
                const double len = normal.Length();
                // A normal at the limit of the range must not give NaN (exactly parallel faces).
                const double c = len > 0 ? std::clamp(n.Dot(normal) / (nLength * len), -1.0, 1.0) : 0.0;
                if (!(len > 0)) take = false;
                else if (cosineTest && std::fabs(c - cosLimit) > kBand && std::fabs(c + cosLimit) > kBand)
                    take = c > cosLimit || (back && c < -cosLimit);
                else {
                    const double angle = std::acos(c);
                    take = angle < limit || (back && angle > std::numbers::pi - limit);
                }
            }
            if (take) mapOne(j, mode != kModeProject && align, corners);
        }
    }
    KALDO_ASSERT(AllocFailedInOperation() || map->IsValid(mesh), "UV chains do not match the polygons");
    return true;
}

void RectUVUtil::WriteMapped(GObj& obj, Mapped& mapped)
{
    // 9. Writing back only the mapped polygons.
    Polys& mesh = obj.m_polys;
    mesh.RemPolys(mapped.pols);
    if (mapped.applyI != -1)
        for (int i = 0; i < mapped.pols.m_count; ++i) {
            Pol* pol = mesh.pols[mapped.pols[i]];
            pol->elemI = -1;
            pol->matI = mapped.applyI;
        }
    obj.m_elem.WritePolys(mesh.pols, mesh.uvMaps, &mapped.pols);
}

ObjPanel* RectUVUtil_GetNumPanel() { return Choice::GetNumPanel(RectUVUtil::kShortKey); }
