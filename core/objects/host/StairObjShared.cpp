// stair_obj: the stair objects' shared links and the end of their builds.
#include "core/objects/host/StairObjShared.h"

#include "core/cell/model/Tag.h"
#include "core/curves/Curs.h"
#include "core/foundation/VEC.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/mesh/Polys.h"
#include "core/objects/Stair.h"
#include "core/objects/StepsOpt.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/scene/GObj.h"
#include "core/tools/CsTool.h"

namespace stair_obj {

namespace {

// What AddPolysNurbsUV(src, true, false, false) makes of an empty mesh, the polygons handed over
// instead of copied (src keeps null slots); false, nothing done, where either mesh holds more than
// points and non-empty polygons.
bool HandOver(Polys& dst, Polys& src)
{
    if (dst.pnts.Count() != 0 || dst.pols.Count() != 0 || dst.surfs.Count() != 0 || dst.insts.Count() != 0 ||
        dst.uvMaps.Count() != 0 || src.uvMaps.Count() != 0)
        return false;
    const int n = src.pols.Count();
    for (int i = 0; i < n; ++i)
        if (src.pols[i] && src.pols[i]->chain.m_count == 0) return false;
    dst.pols.ReAllocMem(n);
    if (dst.pols.Capacity() < n) return false;
    dst.pnts.AddPnts(src.pnts, false);
    for (int i = 0; i < n; ++i) {
        Pol* p = src.pols.m_array[i];
        if (!p) continue;
        p->pnts = &dst.pnts;
        src.pols.m_array[i] = nullptr;
        dst.pols.Move(p, n);
    }
    return true;
}

}  // namespace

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
    const bool reduce = opt.IntAt(StepsOpt::kReduce) != 0;
    if (freeze) {
        p.ReAllocEdgSeg();
        // Frozen and reduced in one: the cells that merge are never made polygons. That freeze reads
        // the topology's unique edges alone.
        if (!reduce) p.surfTopo.AllocPntSurfI();
        p.surfTopo.AllocEdges();
        if (reduce) p.SurfToReducedPolysUV(opt.IntAt(StepsOpt::kSidesPerSeg), 0.001);
        else p.SurfToPolys(opt.IntAt(StepsOpt::kSidesPerSeg));
        p.surfs.Reset();
        p.surfTopo.Reset();
    } else if (reduce) {
        p.ReducePolysUV(true, true, 0.001);
    }
    obj.m_curs.AddCurs(stair.CursM());
    if (!HandOver(obj.m_polys, p)) obj.m_polys.AddPolysNurbsUV(p, true, false, false);
    return stair.Steps().Count() > 0;
}

}  // namespace stair_obj
