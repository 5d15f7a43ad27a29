// stair_obj: the stair objects' shared links and the end of their builds.
#include "core/objects/host/StairObjShared.h"

#include "core/cell/model/Tag.h"
#include "core/curves/Curs.h"
#include "core/foundation/ArrayFunction.h"
#include "core/foundation/VEC.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/mesh/Polys.h"
#include "core/mesh/geometry_common.h"
#include "core/objects/Stair.h"
#include "core/objects/StepsOpt.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/scene/GObj.h"
#include "core/tools/CsTool.h"

#include <cstdint>
#include <unordered_map>

namespace {

using V3 = Vec3<double>;

// The reduction aligns a merged outline by the normal at its first corner, which turns a concave
// outline (a stair's side) against its neighbours when that corner is a reflex one. Such a polygon
// runs more of its edges the same way as a neighbour than against: it is turned back.
void TurnBackMergedOutlines(Polys& p)
{
    auto key = [](int a, int b) { return (uint64_t(uint32_t(a)) << 32) | uint32_t(b); };
    std::unordered_map<uint64_t, int> directed;
    for (int i = 0; i < p.pols.Count(); ++i) {
        const Pol* pol = p.pols[i];
        if (!pol) continue;
        const int n = pol->chain.m_count;
        for (int k = 0; k < n; ++k) ++directed[key(pol->chain[k], pol->chain[(k + 1) % n])];
    }
    for (int i = 0; i < p.pols.Count(); ++i) {
        const Pol* pol = p.pols[i];
        if (!pol) continue;
        const int n = pol->chain.m_count;
        int same = 0, against = 0;
        for (int k = 0; k < n; ++k) {
            const int a = pol->chain[k], b = pol->chain[(k + 1) % n];
            if (directed[key(a, b)] > 1) ++same;
            if (directed.count(key(b, a)) > 0) ++against;
        }
        if (same > against) p.FlipPolygonUV(i);
    }
}

// The host's triangulation and projection read a polygon's facing at its first corner as well: a
// concave outline starts at a corner that turns with the whole outline (Newell's normal).
void StartAtConvexCorners(Polys& p)
{
    const VectorArray<V3, double>& pos = p.pnts.pos;
    for (int i = 0; i < p.pols.Count(); ++i) {
        Pol* pol = p.pols.ArrayM()[i];
        if (!pol || pol->chain.m_count < 4) continue;
        DynamicArray<int>& c = pol->chain;
        const int n = c.m_count;
        const V3 whole = CalcNewellSum(pos.m_array, c.m_array, n);
        auto turns = [&]() {
            const V3 &o = pos[c[0]], &a = pos[c[1]], &b = pos[c[n - 1]];
            return (a - o).Cross(b - o).Dot(whole) > 0;
        };
        int shift = 0;
        while (shift < n && !turns()) {
            ShiftArray(c.m_array, n, 1);
            ++shift;
        }
        if (shift > 0 && shift < n) {
            p.uvMaps.ShiftPolygonUV(i, shift);
            pol->pol2D.ResetObj();
        }
    }
}

}  // namespace

namespace stair_obj {

StepsOpt* StepsAt(const HCell& obj, int position)
{
    const Tag* t = obj.TagValueAt(position);
    return t ? dynamic_cast<StepsOpt*>(t->Value()) : nullptr;
}

Tag* StairsOption(const char* name) { return g_opt.Obj() ? g_opt->OptionTag("Stairs", name) : nullptr; }

void IniStepSnap(CsTool& tool, StepsOpt& steps)
{
    Tag* snap = StairsOption("Snap");
    Tag* depth = steps.TagValueAt(StepsOpt::kStepDepth);
    if (snap && depth) tool.SetStepSnap(*snap, *depth, Vec2<int>(1, 0));
}

void ConnectSteps(StepsOpt& steps)
{
    const Tag* t = g_opt.Obj() ? g_opt->TagValueAt(Opt::kSteps) : nullptr;
    if (HCell* option = t ? dynamic_cast<HCell*>(t->Value()) : nullptr) steps.ConnectTagsOpt(*option);
}

void IniPanel(ObjPanel* panel, HCell& obj, HCell& tool, StepsOpt* steps, ObjPanel* source)
{
    if (!panel) return;
    panel->AddTagsRootPath(obj, true);
    panel->AddTagsRootPath(tool, true);
    const Tag* ucs = tool.TagValueAt(CsTool::kWorkUcs);
    if (HCell* u = ucs ? dynamic_cast<HCell*>(ucs->Value()) : nullptr) panel->AddTagsRootPath(*u, true);
    if (steps) panel->AddTagsRootPath(*steps, true);
    if (g_opt.Obj()) panel->AddTagsRootPath(*g_opt.Obj(), false);
    if (source) panel->Ini(*source);
}

bool Finish(Stair& stair, GObj& obj, const StepsOpt& opt, double tol, bool freeze)
{
    Polys& p = stair.PolysM();
    p.NSurfToFSurf(tol);
    p.FSurfToPolys();
    if (freeze) {
        p.ReAllocEdgSeg();
        p.surfTopo.AllocPntSurfI();
        p.surfTopo.AllocEdges();
        p.SurfToPolys(opt.IntAt(StepsOpt::kSidesPerSeg));
        p.surfs.Reset();
        p.surfTopo.Reset();
    }
    if (opt.IntAt(StepsOpt::kReduce) != 0) {
        p.ReducePolysUV(true, true, 0.001);
        TurnBackMergedOutlines(p);
        StartAtConvexCorners(p);
    }
    obj.m_curs.AddCurs(stair.CursM());
    obj.m_polys.AddPolysNurbsUV(p, true, false, false);
    return stair.Steps().Count() > 0;
}

}  // namespace stair_obj
