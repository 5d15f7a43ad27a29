// The options the UV mapper tools read: a tag of an options-tree group and its value as an int, a
// double or a switch, the active surface to apply ("UtilUV" / "Apply"), and the UV map of a copy
// of the mapped polygons named as the active one.
#pragma once

#include <string>

#include "core/mesh/Polys.h"
#include "core/options/Opt.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/viewportApi.h"

namespace uv_tool {

inline Tag* OptTag(int group, int position)
{
    Opt* opt = g_opt.Obj();
    HCell* cell = opt ? dynamic_cast<HCell*>(opt->Item(group)) : nullptr;
    return cell ? cell->TagValueAt(position) : nullptr;
}
inline int IntOf(int group, int position, int fallback = 0)
{
    const Tag* t = OptTag(group, position);
    return t ? t->Int() : fallback;
}
inline double DblOf(int group, int position, double fallback = 0)
{
    const double* v = form_cells::DblOf(OptTag(group, position));
    return v ? *v : fallback;
}
inline bool BoolOf(int group, int position)
{
    const BoolCell* b = form_cells::BoolOf(OptTag(group, position));
    return b && b->Value();
}

// The active surface's name while "UtilUV" / "Apply" is set; empty otherwise.
inline std::string ApplySurface()
{
    if (!BoolOf(Opt::kUtilUV, UVUtilOpt::kApply)) return std::string();
    const char* name = get_active_surface_name();
    return name ? name : "";
}

// The copy's map named as LightWave's active UV map, or a new one named "1"; its chains emptied,
// one empty UV polygon per polygon. Null when memory is short.
inline PolysUVMap* ActiveMap(Polys& copy)
{
    int at = copy.uvMaps.FindMap(get_active_UVmap_name());
    if (at < 0) at = copy.uvMaps.AddEmptyMap("1", 0);
    PolysUVMap* map = copy.uvMaps.MapAt(at);
    if (map) map->ResetChains(copy);
    return map;
}

// The listed polygons of copy that this build wrote (their element index at or after first, the
// output count before the writes) get the surface through the edit's polygon-surface function.
inline void ApplySurfaceTo(LwElements& out, LwMeshEditOp* op, const Polys& copy, const DynamicArray<int>& list,
                           int first, const std::string& surface)
{
    if (surface.empty() || !op || !op->polSurf) return;
    for (int k = 0; k < list.m_count; ++k) {
        const int p = list.m_array[k];
        const Pol* pol = p >= 0 && p < copy.pols.Count() ? copy.pols[p] : nullptr;
        if (!pol || pol->elemI < first) continue;
        if (LwPolID id = out.OutPolID(pol->elemI)) op->polSurf(op->state, id, surface.c_str());
    }
}

}  // namespace uv_tool
