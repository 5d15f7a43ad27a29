// KaldoObj: its tags, the cells into the mesh and back, the write and the object's frame.
#include "core/objects/host/KaldoObj.h"

#include "core/cell/model/Tag.h"
#include "core/foundation/Log.h"
#include "core/foundation/SysIO.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/options/Opt.h"
#include "core/scene/Wrap.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// The live panel a new object holds: the installed host's panel class.
struct PanCell {
    static Cell* Create() { return ObjPanel::Create(); }
};

template <class C>
const C* ValueOf(const HCell& cell, int position)
{
    const Tag* t = cell.TagValueAt(position);
    return t ? dynamic_cast<const C*>(t->Value()) : nullptr;
}

// The record's corners when every one of at least three is a point of a mesh of pointCount points.
bool IsValidChain(const PolygonRawData* rec, int pointCount)
{
    if (!rec || rec->m_points.m_count < 3) return false;
    for (int k = 0; k < rec->m_points.m_count; ++k) {
        const int i = rec->m_points.m_array[k];
        if (i < 0 || i >= pointCount) return false;
    }
    return true;
}

// Corner list src fitted to a polygon of corners corners over a pool of coordCount coordinates:
// a list of that length keeps its indices (a bad one -1), any other gives -1 per corner.
void FitCorners(DynamicArray<int>& out, const DynamicArray<int>* src, int corners, int coordCount)
{
    out.ReAlloc(corners);
    if (out.m_count != corners) {
        out.m_count = 0;  // not grown: an empty chain is still a valid one
        return;
    }
    const bool same = src && src->m_count == corners;
    for (int k = 0; k < corners; ++k) {
        const int i = same ? src->m_array[k] : -1;
        out.m_array[k] = i >= 0 && i < coordCount ? i : -1;
    }
}

// The map's chains as the stored form holds them, one array per polygon (null where the map has
// no chain, or where one could not be had).
void ExportChains(Container<DynamicArray<int>>& out, const UVChains& chains)
{
    out.Reset();
    const int n = chains.Count();
    if (n > 0) out.ReAllocMem(n);
    for (int p = 0; p < n; ++p) {
        const UVChainC c = chains.At(p);
        DynamicArray<int>* a = c ? new (std::nothrow) DynamicArray<int>() : nullptr;
        if (a) {
            a->ReAlloc(c.m_count);
            if (a->m_count == c.m_count)
                for (int k = 0; k < c.m_count; ++k) a->m_array[k] = c[k];
            else a->m_count = 0;
        }
        out.Move(a, n);
    }
}

}  // namespace

const s_TagDecl KaldoObj::kTags[] = {
    ValueTag<DAV3DCell>("Points"),        ValueTag<PolysCell>("Polys"), ValueTag<UVMapsCell>("UVMaps"),
    ValueTag<MaterialsCell>("Materials"), ValueTag<PanCell>("Pan"),
};

int KaldoObj::StatTagFind(const char* name)
{
    if (name)
        for (int i = kOwnTags - 1; i >= 0; --i)
            if (std::strcmp(kTags[i].name, name) == 0) return kBaseTags + i;
    int number = 0;
    return GObj::StatTagFind568(name, number);
}

void KaldoObj::Refresh()
{
    if (!IsDirty()) return;
    GObj::Refresh();
    ResetInElem();
    ResetGeom();
    AllocGeom();
}

void KaldoObj::IniObj()
{
    GObj::IniObj();
    ObjPanel* panel = PanelM();
    if (!panel) return;
    panel->AddTagsRootPath(*this, true);
    if (g_opt.Obj()) panel->AddTagsRootPath(*g_opt.Obj(), false);
    if (ObjPanel* source = KaldoObj_GetNumPanel()) panel->Ini(*source);
}

ObjPanel* KaldoObj::PanelM()
{
    const Tag* t = TagValueAt(kPan);
    return t ? dynamic_cast<ObjPanel*>(t->Value()) : nullptr;
}

void KaldoObj::ForceWriteToParamMap()
{
    if (ObjPanel* panel = PanelM()) panel->ForceWriteToParamMap();
}

bool KaldoObj::CalcObjCSys(CSys<double>& cs)
{
    if (const Wrap* w = m_wrap.Obj()) {
        cs = w->NodeCSys();
        return true;
    }
    cs = CSys<double>::World();
    const SysIO* s = sys.ObjDefer();
    if (!s || s->HostBuild() == SysIO::HostBuild_LightWave) {
        cs.J = Vec3<double>(0, 0, 1);
        cs.K = Vec3<double>(0, 1, 0);
    }
    return false;
}

void KaldoObj::Write()
{
    WriteOwnGeometry();
    DynamicArray<int>& hostI = m_polys.pnts.elemI;
    for (int i = 0; i < hostI.m_count; ++i) hostI.m_array[i] = -1;
}

namespace {
bool Finite(double v) { return std::isfinite(v); }

// Every point and every UV coordinate of the cells finite.
bool ValuesFinite(const DAV3DCell* points, const UVMapsCell* maps)
{
    if (points)
        for (int i = 0; i < points->Value().m_count; ++i) {
            const Vec3<double>& p = points->Value().m_array[i];
            if (!Finite(p.x) || !Finite(p.y) || !Finite(p.z)) return false;
        }
    for (int m = 0; maps && m < maps->m_cont.m_count; ++m) {
        const UVMapRawData* rec = maps->m_cont.m_array[m];
        for (int k = 0; rec && k < rec->m_coords.m_count; ++k)
            if (!Finite(rec->m_coords.m_array[k].x) || !Finite(rec->m_coords.m_array[k].y)) return false;
    }
    return true;
}
}  // namespace

void KaldoObj::AllocGeom()
{
    if (!ValuesFinite(PointsC(), UVMapsC())) {
        LogTimePrintf(nullptr, "Mesh object not built: a point or a UV coordinate is not finite.");
        return;
    }
    const MaterialsCell* mats = MaterialsC();
    m_elem.mats.Reset();
    if (mats) m_elem.mats = mats->m_cont;
    const int matCount = m_elem.mats.Count();

    if (const DAV3DCell* points = PointsC()) m_polys.pnts.AddPntPos(points->Value());
    const int pointCount = m_polys.pnts.Count();

    const PolysCell* polys = PolysC();
    const int polCount = polys ? polys->m_cont.m_count : 0;
    if (polCount > 0) m_polys.pols.ReAllocMem(polCount);
    // The corner count of each polygon made, kept so that the maps need not visit the polygons
    // again (on a large mesh each visit is a cache miss); without room for it they do.
    DynamicArray<int> corners;
    corners.ReAlloc(polCount);
    const bool counted = corners.m_count == polCount;
    int64_t cornerSum = 0;
    for (int p = 0; p < polCount; ++p) {
        Pol* pol = new (std::nothrow) Pol(m_polys.pnts);
        if (!pol) return;
        const PolygonRawData* rec = polys->m_cont.m_array[p];
        if (IsValidChain(rec, pointCount)) {
            pol->chain = rec->m_points;
            const int mat = rec->m_attr3;
            pol->matI = mat >= 0 && mat < matCount ? mat : -1;
            pol->polGroup = rec->m_attr4;
            pol->box.Set(m_polys.pnts.pos, pol->chain);
            pol->bubble.SetBoxPersp(pol->box);
        }
        pol->elemI = -1;
        const int n = pol->Count();
        if (!m_polys.pols.Move(pol, polCount)) break;
        if (counted) corners.m_array[p] = n;
        cornerSum += n;
    }
    // A polygon the loop could not make ends the mesh there; the maps follow the polygons made.
    const int made = m_polys.pols.Count();
    const auto cornersOf = [&](int p) { return counted ? corners.m_array[p] : m_polys.pols[p]->Count(); };

    const UVMapsCell* maps = UVMapsC();
    const int mapCount = maps ? maps->m_cont.m_count : 0;
    for (int m = 0; m < mapCount; ++m) {
        const UVMapRawData* rec = maps->m_cont.m_array[m];
        if (!rec) continue;  // nothing refers to a map by its number
        PolysUVMap* map = new (std::nothrow) PolysUVMap();
        if (!map) return;
        map->name = rec->m_name;
        map->uv.m_array = AddArrayToArray(map->uv.m_array, map->uv.m_count, map->uv.m_capacity, rec->m_coords.m_array,
                                          rec->m_coords.m_count);
        const int coordCount = map->uv.m_count;
        if (made > 0) map->polUV.Reserve(made, int(std::min<int64_t>(cornerSum, INT_MAX)));
        DynamicArray<int> chain;
        for (int p = 0; p < made; ++p) {
            const DynamicArray<int>* src = p < rec->m_indices.m_count ? rec->m_indices.m_array[p] : nullptr;
            FitCorners(chain, src, cornersOf(p), coordCount);
            map->polUV.AddArray(chain, made);
        }
        m_polys.uvMaps.Move(map, mapCount);
    }
}

void KaldoObj::RefreshTagsFromGeom()
{
    if (MaterialsCell* mats = MaterialsDirtSynap()) mats->m_cont = m_elem.mats;

    if (DAV3DCell* points = PointsDirtSynap()) points->ValueM() = m_polys.pnts.pos;

    if (PolysCell* polys = PolysDirtSynap()) {
        Container<PolygonRawData>& out = polys->m_cont;
        out.Reset();
        const int n = m_polys.pols.Count();
        if (n > 0) out.ReAllocMem(n);
        for (int p = 0; p < n; ++p) {
            PolygonRawData* rec = new (std::nothrow) PolygonRawData();
            if (rec)
                if (const Pol* pol = m_polys.pols[p]) {
                    rec->m_points = pol->chain;
                    rec->m_attr3 = pol->matI;
                    rec->m_attr4 = pol->polGroup;
                }
            out.Move(rec, n);
        }
    }

    if (UVMapsCell* maps = UVMapsDirtSynap()) {
        Container<UVMapRawData>& out = maps->m_cont;
        out.Reset();
        const int n = m_polys.uvMaps.Count();
        if (n > 0) out.ReAllocMem(n);
        for (int m = 0; m < n; ++m) {
            UVMapRawData* rec = new (std::nothrow) UVMapRawData();
            if (rec)
                if (const PolysUVMap* map = m_polys.uvMaps[m]) {
                    rec->m_name = map->name;
                    rec->m_coords.m_array = AddArrayToArray(rec->m_coords.m_array, rec->m_coords.m_count,
                                                            rec->m_coords.m_capacity, map->uv.m_array, map->uv.m_count);
                    ExportChains(rec->m_indices, map->polUV);
                }
            out.Move(rec, n);
        }
    }
}

const DAV3DCell* KaldoObj::PointsC() const { return ValueOf<DAV3DCell>(*this, kPoints); }
const PolysCell* KaldoObj::PolysC() const { return ValueOf<PolysCell>(*this, kPolys); }
const UVMapsCell* KaldoObj::UVMapsC() const { return ValueOf<UVMapsCell>(*this, kUVMaps); }
const MaterialsCell* KaldoObj::MaterialsC() const { return ValueOf<MaterialsCell>(*this, kMaterials); }
DAV3DCell* KaldoObj::PointsDirtSynap() { return dynamic_cast<DAV3DCell*>(DirtSynap(kPoints)); }
PolysCell* KaldoObj::PolysDirtSynap() { return dynamic_cast<PolysCell*>(DirtSynap(kPolys)); }
UVMapsCell* KaldoObj::UVMapsDirtSynap() { return dynamic_cast<UVMapsCell*>(DirtSynap(kUVMaps)); }
MaterialsCell* KaldoObj::MaterialsDirtSynap() { return dynamic_cast<MaterialsCell*>(DirtSynap(kMaterials)); }

ObjPanel* KaldoObj_GetNumPanel() { return Choice::GetNumPanel(KaldoObj::kShortKey); }
