// SurfaceCloneObj: the cache of frozen picked surfaces, the count, the copies on the triangles.
#include "core/library/host/SurfaceCloneObj.h"

#include <cmath>
#include <new>

#include "core/cell/model/Tag.h"
#include "core/cell/values/EnumICell.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/RandDraw.h"
#include "core/edit/ToolTags.h"
#include "core/foundation_cells/UnitsData.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/mesh/Pol.h"
#include "core/mesh/surfaces/Surf.h"
#include "core/objects/PipeObjOpt.h"
#include "core/options/GlobalOpt.h"
#include "core/options/Opt.h"
#include "core/tools/SurfTool.h"

namespace {

using V3 = Vec3<double>;
constexpr double kPi = 3.14159265358979323846;

struct PanCell {
    static Cell* Create() { return ObjPanel::Create(); }
};

// A null holder gives a null tag, so the result of DataP can be passed in untested.
Tag* ItemOf(const HCell* h, int position) { return h ? h->TagValueAt(position) : nullptr; }

// Reads enum and integer cells alike. A missing tag or a cell of another type gives 0, which
// AllocClone takes as the absolute count mode, as no random turn, or as no copies, depending on
// the tag asked for.
int IntOf(const HCell* h, int position)
{
    const Tag* t = ItemOf(h, position);
    const Cell* c = t ? t->Value() : nullptr;
    if (const EnumICell* e = dynamic_cast<const EnumICell*>(c)) return e->Int();
    if (const IntCell* i = dynamic_cast<const IntCell*>(c)) return i->Int();
    return 0;
}

double DblOf(const HCell* h, int position) { return h ? TagDblAt(*h, position) : 0.0; }

// The global unit system of the options tree; -1 without one.
int UnitSystem()
{
    // Any link of this chain may be absent. The caller only tests for system 1, so the -1 then
    // leads to square metres.
    const Opt* opt = g_opt.Obj();
    const Tag* global = opt ? opt->TagValueAt(Opt::kGlobal) : nullptr;
    const HCell* g = global ? dynamic_cast<const HCell*>(global->Value()) : nullptr;
    const Tag* units = g ? g->TagValueAt(GlobalOpt::kUnits) : nullptr;
    const UnitsData* u = units ? dynamic_cast<const UnitsData*>(units->Value()) : nullptr;
    return u ? u->System() : -1;
}

}  // namespace

// An entry's index plus kBaseTags is its tag position, so the order here must stay that of kExtrT,
// kData and kPan.
const s_TagDecl SurfaceCloneObj::kTags[] = {
    ValueTag<SurfTool>("ExtrT"),
    ValueTag<SurfaceCloneOpt>("Data"),
    ValueTag<PanCell>("Pan"),
};

SurfaceCloneObj::SurfaceCloneObj(Elements& elem, BShapeLibrary* lib) : DeclaredHCell(elem) { SetLibrary(lib); }

// Own names win over equal ones of the clone object. "Data" is entry 1, so with seven base tags it
// gives 8.
int SurfaceCloneObj::StatTagFind(const char* name)
{
    const int i = FindTagDecl(kTags, kOwnTags, name);
    if (i >= 0) return kBaseTags + i;
    return CloneObj::StatTagFind(name);
}

SurfTool* SurfaceCloneObj::ToolP() const
{
    const Tag* t = TagValueAt(kExtrT);
    return t ? dynamic_cast<SurfTool*>(t->Value()) : nullptr;
}

HCell* SurfaceCloneObj::DataP() const { return CellAt(kData); }

const SceneTool* SurfaceCloneObj::Tool() const { return ToolP(); }
SceneTool* SurfaceCloneObj::ToolM() { return ToolP(); }

ObjPanel* SurfaceCloneObj::PanelM()
{
    const Tag* t = TagValueAt(kPan);
    return t ? dynamic_cast<ObjPanel*>(t->Value()) : nullptr;
}

bool SurfaceCloneObj::CalcObjCSys(CSys<double>& cs)
{
    cs = ParentCSys();
    return true;
}

void SurfaceCloneObj::IniObj()
{
    CloneObj::IniObj();
    // The link is made only when the options tree, the own tag and the option all exist.
    if (Opt* opt = g_opt.Obj())
        if (Tag* data = TagValueAt(kData), *option = opt->TagValueAt(Opt::kSurfaceClone); data && option)
            data->ConnectOptRecur(*option);
}

// The triangles hold indices into the points and the area sums run parallel to the triangles, so
// the arrays must be emptied together. A point count of zero is also what makes AllocClone build
// the cache again.
void SurfaceCloneObj::EmptyCache()
{
    m_cachePnts.pos.m_count = 0;
    m_cachePnts.elemI.m_count = 0;
    m_cachePnts.remap.m_count = 0;
    m_tris.m_count = 0;
    m_cumAreas.m_count = 0;
}

void SurfaceCloneObj::Refresh()
{
    if (IsDirty()) {
        // The triangles depend on the picks, so a dirty tool empties the cache, while a new count
        // or scale goes on using it.
        if (Tag* tool = TagValueAt(kExtrT); tool && tool->IsDirty()) {
            tool->Refresh();
            EmptyCache();
        }
        HCell* data = DataP();
        if (Tag* count = ItemOf(data, SurfaceCloneOpt::kCount); count && count->IsDirty()) {
            count->Refresh();
            if (int* v = count->IntM(); v && *v < 1) *v = 1;
        }
        if (Tag* scale = ItemOf(data, SurfaceCloneOpt::kRandScale); scale && scale->IsDirty()) {
            scale->Refresh();
            // Zero is the value AllocClone reads as "no random scale".
            if (DblOf(data, SurfaceCloneOpt::kRandScale) < 0)
                SetTagDblAt(*data, SurfaceCloneOpt::kRandScale, 0.0, false);
        }
    }
    // Called whether or not the object is dirty, and after the values above are brought into
    // range.
    CloneObj::Refresh();
}

// Collects the picks of all zones, freezes the picked surfaces over a copy of the target's points
// and cuts the polygons into triangles. When the picks hold no usable surface the points stay but
// there are no areas; AllocClone then lays nothing and does not repeat the work until the cache is
// emptied.
void SurfaceCloneObj::BuildCache(const GObj& target)
{
    EmptyCache();
    const SurfTool* tool = ToolP();
    if (!tool) return;
    Container<GeomPick<double>> picks;
    for (int z = 0; z < tool->m_zones.Count(); ++z)
        if (const Zone* zone = tool->m_zones[z]) zone->ExportPicks(picks);
    if (picks.Count() == 0) return;
    const Polys& mesh = target.m_polys;
    const int n = mesh.pnts.Count();
    // The points keep the mesh's order, so the surfaces' point indices hold for the copy too. A
    // point without a host index gets -1.
    for (int k = 0; k < n; ++k)
        m_cachePnts.AddPoint(mesh.pnts.pos.m_array[k], k < mesh.pnts.elemI.m_count ? mesh.pnts.elemI.m_array[k] : -1,
                             n);
    // With a point missing the indices would no longer match, so a partial copy is dropped.
    if (m_cachePnts.Count() != n) {
        EmptyCache();
        return;
    }
    // Freezing reads shared edges through the target's topology; one that does not fit its points
    // is built anew over the cached copy.
    const bool fits = mesh.surfTopo.pntSurfI.Count() == n && mesh.surfTopo.pntEdgI.Count() == n;
    SurfTopoD own(mesh.surfs, m_cachePnts);
    if (!fits) {
        own.AllocPntSurfI();
        own.AllocEdges();
    }
    const SurfTopoD& topo = fits ? mesh.surfTopo : own;
    // One list per edge of the chosen topology, kept across all Freeze calls because an edge can
    // belong to more than one surface.
    Container<DynamicArray<int>> edgePnts;
    for (int k = 0; k < topo.EdgCount(); ++k) edgePnts.Move(new (std::nothrow) DynamicArray<int>(), topo.EdgCount());
    const int div = IntOf(SrcP(), CloneSrcOpt::kNurbsDiv);
    Container<Pol> frozen;
    for (int p = 0; p < picks.Count(); ++p) {
        const GeomPick<double>* pick = picks[p];
        if (!pick || !pick->IsSurf()) continue;
        // Picks that are not surfaces, or whose index no longer names a surface of this mesh, are
        // passed over.
        const int s = pick->ItemI();
        if (s < 0 || s >= mesh.surfs.Count() || !mesh.surfs[s]) continue;
        mesh.surfs[s]->Freeze(frozen, m_cachePnts, edgePnts, topo, div);
    }
    for (int p = 0; p < frozen.Count(); ++p) {
        Pol* pol = frozen[p];
        if (!pol) continue;
        // The polygon must refer to the cached points before it is cut, since the indices in
        // m_tris are used with those points after the frozen polygons are gone.
        pol->pnts = &m_cachePnts;
        pol->CalcTriple(&m_tris, nullptr);
    }
    double sum = 0;
    for (int t = 0; t < m_tris.m_count; ++t) {
        // Each entry is the total up to its triangle: areas 2, 1 and 3 give 2, 3 and 6. The last
        // entry is therefore the whole picked area.
        sum += AreaTriangle(m_cachePnts.pos.m_array, m_tris.m_array[t]);
        m_cumAreas.Add(sum, m_tris.m_count);
    }
}

void SurfaceCloneObj::AllocClone(const GObj* target, double tol)
{
    CloneObj::AllocClone(target, tol);
    SrcCloneDat dat;
    if (!target || !CalcSrcCloneDat(dat)) return;
    if (m_cachePnts.Count() == 0) BuildCache(*target);
    if (m_cumAreas.m_count == 0) return;
    const HCell* data = DataP();
    // Held as a double so that the product in mode 1 cannot overflow before it is compared with
    // the limit.
    const double count = IntOf(data, SurfaceCloneOpt::kCount);
    double n = 0;
    switch (IntOf(data, SurfaceCloneOpt::kCountMode)) {
        case 0:
            n = count;
            break;
        case 1: {
            const double unit = UnitSystem() == 1 ? kSquareFoot : 1.0;
            // Only whole units count: 7.8 square metres with a count of 3 give 7 * 3 = 21 copies,
            // and an area below one unit gives none.
            n = std::trunc(m_cumAreas.m_array[m_cumAreas.m_count - 1] / unit) * count;
            break;
        }
        default:
            return;
    }
    // The negated test also turns away a NaN, and the limit keeps the cast to int in range.
    if (!(n >= 1) || n > kMaxCopies) return;
    const int copies = int(n);
    const bool turn = IntOf(data, SurfaceCloneOpt::kRandRot) != 0;
    const double spread = DblOf(data, SurfaceCloneOpt::kRandScale);
    const V3* pts = m_cachePnts.pos.m_array;
    for (int c = 0; c < copies; ++c) {
        // Every path through the loop body must reach an EndDraws, the skipped copy's included.
        BeginDraws();
        const int t = BRand<double>::RandTriIndex(m_cumAreas);
        if (t < 0 || t >= m_tris.m_count) {
            EndDraws();
            continue;
        }
        Vec3<int>& tri = m_tris.m_array[t];
        V3 at;
        BRand<double>::RandTrianglePnt(at, pts, tri);
        CSys<double> frame;
        frame.AllocPol(pts[tri.x], pts[tri.y], pts[tri.z]);
        // AllocPol sets the frame from the triangle's corners; the drawn point then replaces its
        // origin.
        frame.origin = at;
        // A draw of 0.25 turns the copy by minus a quarter circle.
        if (turn) frame._RotateCSys(-2.0 * kPi * DrawRand().UnitOpen());
        V3 scale(1, 1, 1);
        if (spread != 0) {
            // The factor lies between 1 - spread and 1 + spread: a spread of 0.2 and a draw of
            // 0.75 give 0.8 + 0.3 = 1.1. It is the same along all three axes, so the copy keeps
            // its proportions.
            const double k = (1.0 - spread) + 2.0 * spread * DrawRand().Unit();
            scale = V3(k, k, k);
        }
        EndDraws();
        AddClone(&frame, spread != 0 ? &scale : nullptr, dat, nullptr, tol, copies);
    }
}

void SurfaceCloneObj::Draw(Viewport& v, Scene& scene)
{
    CloneObj::Draw(v, scene);
    // The qualified call picks EditTool's drawing, whatever the surface tool overrides.
    if (SurfTool* tool = ToolP()) tool->EditTool::Draw(v, false);
}
