// RandUVUtil: the random UV utility's tags, its link with the options and its per-part moves.
#include "core/edit/RandUVUtil.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/RandDraw.h"
#include "core/edit/RandUVOpt.h"
#include "core/foundation/Language.h"
#include "core/mesh/CVolumes.h"
#include "core/mesh/Polys.h"
#include "core/mesh/UVMap.h"
#include "core/options/Opt.h"
#include "core/scene/GObj.h"
#include "core/sort/Compiler.h"
#include "core/tools/UtilPanelOps.h"

#include <cmath>
#include <cstring>

namespace {

constexpr unsigned long long kObjPanelKey = Crc64OfName("ObjPanel");

double DblAt(const HCell* cell, int position)
{
    const Tag* t = cell ? cell->TagValueAt(position) : nullptr;
    const DblCell* d = t ? dynamic_cast<const DblCell*>(t->Value()) : nullptr;
    return d ? d->Value() : 0.0;
}

}  // namespace

RandUVUtil::RandUVUtil()
{
    AllocTags();
    Opt* opt = g_opt.Obj();
    Tag* option = opt ? opt->TagValueAt(Opt::kRandUV) : nullptr;
    if (Tag* data = TagValueAt(kData); data && option) data->ConnectOptRecur(*option);
    IniPanel();
}

RandUVUtil::~RandUVUtil() = default;

void RandUVUtil::AllocTags()
{
    if (TagCount() >= kRandUVTags) return;
    if (TagCount() < kUVUtilTags) UVUtil::AllocTags();
    if (TagCount() == kData) AddValueTag("Data", RandUVOpt::Create());
    if (TagCount() == kPan) {
        Cell* pan = Cell::CreateByKey(kObjPanelKey);
        AddValueTag("Pan", pan ? pan : HCell::Create());
    }
}

void RandUVUtil::DefaultTags()
{
    if (HCell* pan = PanCell()) pan->DefaultTags();
    if (RandUVOpt* data = Data()) data->DefaultTags();
    UVUtil::DefaultTags();
}

int RandUVUtil::StatTagFind(const char* name)
{
    if (!name) return -1;
    if (std::strcmp(name, "Data") == 0) return kData;
    if (std::strcmp(name, "Pan") == 0) return kPan;
    return UVUtil::StatTagFind(name);
}

RandUVOpt* RandUVUtil::Data() const
{
    const Tag* t = TagValueAt(kData);
    return t ? dynamic_cast<RandUVOpt*>(t->Value()) : nullptr;
}

HCell* RandUVUtil::PanCell() const
{
    const Tag* t = TagValueAt(kPan);
    return t ? dynamic_cast<HCell*>(t->Value()) : nullptr;
}

ObjPanel* RandUVUtil::PanelM() { return UtilPanelOf(PanCell()); }
const char* RandUVUtil::StartNote() const { return LWMakeString("Random UV"); }

void RandUVUtil::IniPanel()
{
    const s_UtilPanelRoot roots[] = {{this, true}, {g_opt.Obj(), false}};
    IniUtilPanel(PanCell(), ShortKey(), roots, 2);
}

RandUVUtil::Ranges RandUVUtil::RangesOf() const
{
    const RandUVOpt* d = Data();
    Ranges r;
    r.posU = DblAt(d, RandUVOpt::kPosU);
    r.posV = DblAt(d, RandUVOpt::kPosV);
    r.rotate = DblAt(d, RandUVOpt::kRotate);
    r.scale = DblAt(d, RandUVOpt::kScale);
    return r;
}

RandUVUtil::Move RandUVUtil::MoveOf(const Ranges& r, double t1, double t2, double t3, double t4)
{
    Move m;
    m.du = t1 * 2 * r.posU - r.posU;
    m.dv = t2 * 2 * r.posV - r.posV;
    m.a = t3 * 2 * r.rotate - r.rotate;
    m.s = t4 * 2 * r.scale - r.scale + 1;
    // Not below kMinScale (NaN included): a part never collapses onto the UV origin.
    if (!(m.s >= kMinScale)) m.s = kMinScale;
    return m;
}

Vec2<double> RandUVUtil::Move::Apply(const Vec2<double>& uv) const { return Apply(uv, std::cos(a), std::sin(a)); }

void RandUVUtil::ModifyUV(SSlave<GObj> handle, Wrap&, const char* mapName)
{
    GObj* obj = handle.Obj();
    if (!obj || !obj->m_volumes || !mapName) return;
    const Ranges ranges = RangesOf();
    Container<CutEdg>& volumes = obj->m_volumes->objs;
    // Kept from volume to volume: the polygon list 0, 1, ... (as long as the largest volume's), the
    // used UVs and the seen-set (all false again after each volume).
    DynamicArray<int> pols, used;
    DynamicArray<bool> marks;
    for (int v = 0; v < volumes.Count(); ++v) {
        CutEdg* vol = volumes[v];
        if (!vol) continue;
        // 1. and 2. All the volume's polygons; the map, made with an empty chain per polygon when
        // the volume has none (a map without chains would not match its polygons).
        const int n = vol->pols.Count();
        for (int j = pols.m_count; j < n; ++j) pols.Add(j, n);
        if (pols.m_count > n) pols.m_count = n;
        int at = vol->uvMaps.FindMap(mapName);
        if (at < 0) at = vol->uvMaps.AddEmptyMap(mapName, n);
        PolysUVMap* map = vol->uvMaps.MapAt(at);
        // 3. The UVs the polygons use, each once.
        used.m_count = 0;
        if (map) map->CalcObjUv(used, marks, pols);
        // 4. Four draws in order: one move for the whole part.
        const double t1 = DrawRand().Unit();
        const double t2 = DrawRand().Unit();
        const double t3 = DrawRand().Unit();
        const double t4 = DrawRand().Unit();
        const Move move = MoveOf(ranges, t1, t2, t3, t4);
        const double c = std::cos(move.a), sn = std::sin(move.a);
        for (int i = 0; map && i < used.m_count; ++i) {
            Vec2<double>& uv = map->uv[used[i]];
            uv = move.Apply(uv, c, sn);
            marks[used[i]] = false;
        }
        KALDO_ASSERT(!map || AllocFailedInOperation() || map->IsValid(*vol), "UV chains do not match the polygons");
        // 5. Every polygon written back.
        vol->RemPolys();
        obj->m_elem.WritePolys(vol->pols, vol->uvMaps, nullptr);
    }
}

ObjPanel* RandUVUtil_GetNumPanel() { return Choice::GetNumPanel(RandUVUtil::kShortKey); }
