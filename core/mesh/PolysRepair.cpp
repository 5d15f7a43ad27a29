// Mesh repair: welding, crack and degenerate repair, duplicate removal and exploding. Every edit of
// a corner list is applied to the UV chains of every map.
#include "core/mesh/Polys.h"

#include "core/foundation/ItemObj.h"
#include "core/foundation/Language.h"
#include "core/mesh/geometry_common.h"
#include "core/sort/Compiler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using V3 = Vec3<double>;
using Box = BBox<double, false>;

// Per axis, not above tol (the merge inside one polygon); the point merges use strictly below.
bool NearNotAbove(const V3& a, const V3& b, double tol)
{
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

// Whether two corners of c (its points in pos) that the merge acts on lie within tol on every axis:
// neighbours (the last and the first too), or corners of two different points (one point met again
// further on, as a bridged chain meets its jumpers' ends, changes nothing); true also when that
// cannot be swept for (a coordinate or tol not finite).
bool HasNearCorners(const V3* pos, const DynamicArray<int>& c, double tol)
{
    if (!(tol >= 0) || !std::isfinite(tol)) return true;
    // Swept along the axis of the widest spread.
    V3 lo = pos[c.m_array[0]], hi = lo;
    for (int k = 0; k < c.m_count; ++k) {
        const V3& q = pos[c.m_array[k]];
        if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z)) return true;
        for (int a = 0; a < 3; ++a) lo[a] = std::min(lo[a], q[a]), hi[a] = std::max(hi[a], q[a]);
    }
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        if (hi[a] - lo[a] > hi[axis] - lo[axis]) axis = a;
    std::vector<std::pair<double, int>> byX;
    byX.reserve(size_t(c.m_count));
    for (int k = 0; k < c.m_count; ++k) byX.emplace_back(pos[c.m_array[k]][axis], k);
    std::sort(byX.begin(), byX.end());
    for (size_t i = 0; i < byX.size(); ++i) {
        const double reach = byX[i].first + tol + (std::fabs(byX[i].first) + tol) * 1e-9;
        const int a = byX[i].second;
        for (size_t j = i + 1; j < byX.size() && byX[j].first <= reach; ++j) {
            const int b = byX[j].second;
            const int gap = a > b ? a - b : b - a;
            if (c.m_array[a] == c.m_array[b] && gap != 1 && gap != c.m_count - 1) continue;
            if (NearNotAbove(pos[c.m_array[a]], pos[c.m_array[b]], tol)) return true;
        }
    }
    return false;
}

bool IsFiniteBox(const Box& b)
{
    for (int a = 0; a < 3; ++a)
        if (!std::isfinite(b.min[a]) || !std::isfinite(b.max[a])) return false;
    return true;
}

bool IsBoxInside(const Box& in, const Box& out)
{
    for (int a = 0; a < 3; ++a)
        if (in.min[a] < out.min[a] || in.max[a] > out.max[a]) return false;
    return true;
}

// Polygon boxes in a uniform grid of cells, for the pair step of Join: every polygon whose box
// overlaps a query box within the query's padding is found (and possibly a few more). Boxes that are
// not finite or cover too many cells are returned by every query.
class BoxGrid {
public:
    BoxGrid(double cell, const V3& origin) : m_cell(cell), m_origin(origin) {}

    void Insert(int i, const Box& b)
    {
        int lo[3], hi[3];
        if (!Range(b, 0, lo, hi)) {
            m_always.push_back(i);
            return;
        }
        for (int x = lo[0]; x <= hi[0]; ++x)
            for (int y = lo[1]; y <= hi[1]; ++y)
                for (int z = lo[2]; z <= hi[2]; ++z) m_cells[Key(x, y, z)].push_back(i);
    }

    // Candidates for q widened by pad, ascending, each once; false when q itself is too large or not
    // finite (the caller scans every polygon).
    bool Query(const Box& q, double pad, std::vector<int>& out, std::vector<unsigned>& stamp, unsigned mark) const
    {
        out.clear();
        int lo[3], hi[3];
        if (!Range(q, pad, lo, hi)) return false;
        auto take = [&](int i) {
            if (stamp[size_t(i)] == mark) return;
            stamp[size_t(i)] = mark;
            out.push_back(i);
        };
        for (int i : m_always) take(i);
        for (int x = lo[0]; x <= hi[0]; ++x)
            for (int y = lo[1]; y <= hi[1]; ++y)
                for (int z = lo[2]; z <= hi[2]; ++z) {
                    const auto it = m_cells.find(Key(x, y, z));
                    if (it == m_cells.end()) continue;
                    for (int i : it->second) take(i);
                }
        std::sort(out.begin(), out.end());
        return true;
    }

private:
    static constexpr int kMaxCells = 512;
    static constexpr double kMaxCoord = 1 << 20;

    double m_cell;
    V3 m_origin;
    std::unordered_map<std::uint64_t, std::vector<int>> m_cells;
    std::vector<int> m_always;

    static std::uint64_t Key(int x, int y, int z)
    {
        const auto u = [](int v) { return std::uint64_t(std::uint32_t(v + (1 << 21)) & 0x3FFFFF); };
        return u(x) | (u(y) << 22) | (u(z) << 44);
    }
    bool Range(const Box& b, double pad, int* lo, int* hi) const
    {
        if (!IsFiniteBox(b)) return false;
        long long cells = 1;
        for (int a = 0; a < 3; ++a) {
            const double l = std::floor((b.min[a] - pad - m_origin[a]) / m_cell);
            const double h = std::floor((b.max[a] + pad - m_origin[a]) / m_cell);
            if (!(l >= -kMaxCoord && h <= kMaxCoord) || h < l) return false;
            lo[a] = int(l);
            hi[a] = int(h);
            cells *= (hi[a] - lo[a] + 1);
            if (cells > kMaxCells) return false;
        }
        return true;
    }
};

}  // namespace

// ---- common rules ----------------------------------------------------------------------------

int Polys::st_FIXPOLYS::Total() const
{
    return zeroPointPolys + onePointPolys + twoPointPolys + mergedPointPolys + crackPolys + degenerateFixedPolys +
           degenerateDeletedPolys;
}

void Polys::RemovePolUV(int p)
{
    if (p < 0 || p >= pols.Count() || !pols[p]) return;
    uvMaps.SetPolNull(p);
    SetNullInCont(pols.m_array, pols.m_count, p);
}

void Polys::DiscardPolTopo()
{
    if (IsTopoCurrent()) polTopo.Reset();
}

bool Polys::IsChainValid(int p) const
{
    if (p < 0 || p >= pols.Count() || !pols[p]) return false;
    const DynamicArray<int>& c = pols[p]->chain;
    for (int k = 0; k < c.m_count; ++k)
        if (c.m_array[k] < 0 || c.m_array[k] >= pnts.Count()) return false;
    return true;
}

// ---- single polygons -------------------------------------------------------------------------

int Polys::MergePolyPointsUV(int pol, double tol, bool* reindexedOut)
{
    if (reindexedOut) *reindexedOut = false;
    if (!IsChainValid(pol)) return 0;
    Pol& p = *pols[pol];
    DynamicArray<int>& c = p.chain;
    if (c.m_count < 2) return 0;
    const V3* pos = pnts.pos.m_array;
    // Nothing changes unless two corners lie within tol: a long chain is first swept for such a pair.
    if (c.m_count > 32 && !HasNearCorners(pos, c, tol)) return 0;
    DynamicArray<int> removed;
    bool reindexed = false;
    for (int j = 0; j < c.m_count; ++j)
        for (int k = j + 1; k < c.m_count;) {
            if (!NearNotAbove(pos[c.m_array[j]], pos[c.m_array[k]], tol)) {
                ++k;
                continue;
            }
            if (k - j < 2) {
                c.m_array = DeleteItemInArray(c.m_array, c.m_count, k);
                removed.Add(k, 4);
                continue;  // the next corner now sits at k
            }
            if (c.m_array[k] != c.m_array[j]) {
                c.m_array[k] = c.m_array[j];
                reindexed = true;
            }
            ++k;
        }
    if (c.m_count > 1 && c.m_array[0] == c.m_array[c.m_count - 1]) {
        removed.Add(c.m_count - 1, 4);
        --c.m_count;
    }
    // A re-indexed corner changes the polygon's incidences as much as a removed one.
    if (removed.m_count > 0 || reindexed) {
        DiscardPolTopo();
        p.pol2D.ResetObj();
    }
    if (removed.m_count > 0) uvMaps.DeletePolPntIUV(pol, removed);
    if (reindexedOut) *reindexedOut = reindexed;
    return removed.m_count;
}

int Polys::FixPolygonCracksUV(int pol)
{
    if (!IsChainValid(pol)) return 0;
    DynamicArray<int> removed;
    FixPolygonCrack<int>(&removed, pols[pol]->chain);
    if (removed.m_count == 0) return 0;
    DiscardPolTopo();
    pols[pol]->pol2D.ResetObj();
    uvMaps.DeletePolPntIUV(pol, removed);
    return removed.m_count;
}

int Polys::FixPolygonCracksUV_angle(int pol, double angle)
{
    if (!IsChainValid(pol)) return 0;
    DynamicArray<int> removed;
    FixPolygonCrack_angle<int>(removed, pnts.pos, pols[pol]->chain, angle);
    if (removed.m_count == 0) return 0;
    DiscardPolTopo();
    pols[pol]->pol2D.ResetObj();
    uvMaps.DeletePolPntIUV(pol, removed);
    return removed.m_count;
}

bool Polys::FixDegeneratePolyUV(int pol, bool& remove)
{
    remove = false;
    if (!IsChainValid(pol)) return false;
    Pol& p = *pols[pol];
    DynamicArray<int>& c = p.chain;
    const int n = c.m_count;
    if (n <= 2) return false;
    V3 nrm;
    int shift = 0;
    while (!CalculatePolNormTempl(pnts.pos, c, nrm)) {
        if (++shift > n) {
            remove = true;
            return false;
        }
        p.pol2D.ResetObj();
        ShiftArray(c.m_array, n, -1);  // the first corner goes to the end
    }
    if (shift == 0) return false;
    DiscardPolTopo();
    p.pol2D.ResetObj();
    uvMaps.ShiftPolygonUV(pol, -shift);
    return true;
}

// ---- the polygon-fixing tool -----------------------------------------------------------------

int Polys::FixPolysUV(DynamicArray<int>& toDelete, DynamicArray<int>& repaired, st_FIXPOLYS& counters, double tol)
{
    toDelete.m_count = 0;
    repaired.m_count = 0;
    counters = st_FIXPOLYS{};
    for (int i = 0; i < pols.Count(); ++i) {
        const Pol* p = pols[i];
        if (!p) continue;
        bool changed = false, drop = false, remove = false;
        // A corner given an earlier corner's point changes the polygon as much as a removed one.
        bool reindexed = false;
        if (MergePolyPointsUV(i, tol, &reindexed) != 0 || reindexed) {
            ++counters.mergedPointPolys;
            changed = true;
        }
        if (FixPolygonCracksUV(i) != 0) {
            ++counters.crackPolys;
            changed = true;
        }
        if (FixDegeneratePolyUV(i, remove)) {
            ++counters.degenerateFixedPolys;
            changed = true;
        } else if (remove) {
            ++counters.degenerateDeletedPolys;
            drop = true;
        }
        const int n = p->chain.m_count;
        if (n == 2) ++counters.twoPointPolys;
        else if (n == 1) ++counters.onePointPolys;
        else if (n == 0) ++counters.zeroPointPolys;
        if (n <= 2 || drop) toDelete.Add(i, 8);
        else if (changed) repaired.Add(i, 8);
    }
    return 0;
}

void Polys::FixPolysReport(DynamicString<char>& out, const st_FIXPOLYS& c)
{
    static const char kStops[] = ".............................................";
    static_assert(sizeof kStops == 46);
    const struct {
        const char* label;
        int value;
    } lines[] = {
        {"Remove 0 point polygon:", c.zeroPointPolys},
        {"Remove 1 point polygon:", c.onePointPolys},
        {"Remove 2 point polygon:", c.twoPointPolys},
        {"Delete redundant points:", c.mergedPointPolys},
        {"Fix scratch polygon:", c.crackPolys},
        {"Fix degenerate polygon:", c.degenerateFixedPolys},
        {"Delete degenerate polygon:", c.degenerateDeletedPolys},
    };
    char row[512];
    std::snprintf(row, sizeof row, "%s %d %s\n%s\n", LWMakeString("Total result:"), c.Total(),
                  LWMakeString("problem(s) fixed"), kStops);
    out.SetString(row);
    const int last = int(sizeof lines / sizeof lines[0]) - 1;
    for (int k = 0; k <= last; ++k) {
        if (k < last) std::snprintf(row, sizeof row, "%s %d \n", LWMakeString(lines[k].label), lines[k].value);
        else std::snprintf(row, sizeof row, "%s %d \n%s", LWMakeString(lines[k].label), lines[k].value, kStops);
        out.AddString(row);
    }
}

void Polys::FixPOlygons()
{
    bool any = false;
    for (int i = 0; i < pols.Count(); ++i)
        if (pols[i] && pols[i]->chain.m_count <= 2) {
            RemovePolUV(i);
            any = true;
        }
    if (!any) return;
    // Compaction renumbers the polygons the incidence lists name.
    DiscardPolTopo();
    ShrinkPolNull();
    ShrinkContNull(surfs.m_array, surfs.m_count);
}

// ---- duplicates --------------------------------------------------------------------------------

void Polys::CalculateRedundantPol(DynamicArray<int>& out, int pol) const
{
    KALDO_ASSERT(IsTopoCurrent(), "CalculateRedundantPol needs current incidence tables");
    if (pol < 0 || pol >= pols.Count() || !pols[pol]) return;
    const Pol& a = *pols[pol];
    DynamicArray<PolPntI> others;
    CalculateConnectedPol(others, pol);
    for (int k = 0; k < others.m_count; ++k) {
        const PolPntI& o = others.m_array[k];
        if (o.pol < 0 || o.pol >= pols.Count() || !pols[o.pol]) continue;
        const Pol& b = *pols[o.pol];
        if (o.pos < 0 || o.pos >= b.chain.m_count) continue;
        const PolPntI* at = polTopo.FindPntPolI(b.chain.m_array[o.pos], pol);
        if (at && a.IsEqual(b, *at, o)) out.Add(o.pol, 4);
    }
}

// ---- welding -----------------------------------------------------------------------------------

// What Join changed: a flag per polygon and per surface.
struct Polys::JoinMarks {
    DynamicArray<unsigned char> pol, surf;
    bool polsChanged = false, surfsChanged = false;

    // Both rows of flags cleared; false when memory is short.
    bool Alloc(int np, int ns)
    {
        if (np > 0) {
            pol.ReAlloc(np);
            if (pol.m_count != np) return false;
            for (int i = 0; i < np; ++i) pol[i] = 0;
        }
        if (ns > 0) {
            surf.ReAlloc(ns);
            if (surf.m_count != ns) return false;
            for (int i = 0; i < ns; ++i) surf[i] = 0;
        }
        return true;
    }
    void MarkPol(int i)
    {
        pol[i] = 1;
        polsChanged = true;
    }
    void MarkSurf(int i)
    {
        surf[i] = 1;
        surfsChanged = true;
    }
    unsigned Count() const
    {
        unsigned count = 0;
        for (int i = 0; i < pol.m_count; ++i) count += pol[i] ? 1u : 0u;
        for (int s = 0; s < surf.m_count; ++s) count += surf[s] ? 1u : 0u;
        return count;
    }
};

// Coincident corners inside each polygon and surface.
void Polys::WeldWithinItems(JoinMarks& marks, double tol)
{
    const int np = pols.Count(), ns = surfs.Count();
    for (int i = 0; i < np; ++i)
        if (IsChainValid(i) && pnts.MergeArr(pols[i]->chain, tol)) {
            pols[i]->pol2D.ResetObj();
            marks.MarkPol(i);
        }
    for (int s = 0; s < ns; ++s)
        if (surfs[s] && surfs[s]->MergeSurfPoints(tol)) marks.MarkSurf(s);
}

// Between polygons: for each j, every i < j in ascending order, as the plain all-pairs loop does
// (when j is reached, no polygon before it changes any more). Candidates come from a grid of
// boxes; a polygon whose box wanders beyond the queried region while merging is redone against
// every earlier polygon.
void Polys::WeldBetweenPolys(JoinMarks& marks, double tol)
{
    const int np = pols.Count();
    if (np <= 1) return;
    Box all;
    all.set = true;
    all.SetInverted();
    double extent = 0;
    int counted = 0;
    for (int i = 0; i < np; ++i) {
        if (!pols[i] || !IsFiniteBox(pols[i]->box)) continue;
        all.AddBox(pols[i]->box);
        const V3 d = pols[i]->box.max - pols[i]->box.min;
        extent += std::max(d.x, std::max(d.y, d.z));
        ++counted;
    }
    double cell = counted > 0 ? extent / counted : 0;
    cell = std::max(cell, 4 * tol);
    if (!(cell > 0) || !std::isfinite(cell)) cell = 1;
    BoxGrid grid(cell, counted > 0 ? all.min : V3(0, 0, 0));
    std::vector<int> cand;
    std::vector<unsigned> stamp(size_t(np), 0u);
    unsigned mark = 0;
    DynamicArray<int> savedChain;
    for (int j = 0; j < np; ++j) {
        Pol* pj = pols[j];
        if (!pj) continue;
        Box q = pj->box;
        for (int a = 0; a < 3; ++a) {
            q.min[a] -= tol;
            q.max[a] += tol;
        }
        bool scanAll = !grid.Query(q, tol, cand, stamp, ++mark);
        if (!scanAll) {
            savedChain = pj->chain;
            const Box savedBox = pj->box;
            bool changed = false;
            for (int i : cand) {
                if (!pols[i] || !pj->MergePolPointsBB(pols[i]->box, pols[i]->chain, tol)) continue;
                changed = true;
                if (!IsBoxInside(pj->box, q)) {
                    scanAll = true;
                    break;
                }
            }
            if (scanAll) {
                pj->chain = savedChain;
                pj->box = savedBox;
            } else if (changed) {
                marks.MarkPol(j);
            }
        }
        if (scanAll) {
            for (int i = 0; i < j; ++i)
                if (pols[i] && pj->MergePolPointsBB(pols[i]->box, pols[i]->chain, tol)) marks.MarkPol(j);
        }
        grid.Insert(j, pj->box);
    }
}

// Surfaces onto earlier surfaces, then onto every polygon.
void Polys::WeldBetweenSurfs(JoinMarks& marks, double tol)
{
    const int np = pols.Count(), ns = surfs.Count();
    for (int i = 0; i < ns; ++i)
        for (int j = i + 1; j < ns; ++j)
            if (surfs[i] && surfs[j] && surfs[j]->MergeSurfPointsBB(*surfs[i], tol)) marks.MarkSurf(j);
    if (ns > 0)
        for (int i = 0; i < np; ++i)
            for (int s = 0; s < ns; ++s)
                if (pols[i] && surfs[s] && surfs[s]->MergeSurfPointsBB(pols[i]->box, pols[i]->chain, tol))
                    marks.MarkSurf(s);
}

// Cracks, degenerate starts, polygons too small.
void Polys::RepairWelded(JoinMarks& marks)
{
    const int np = pols.Count(), ns = surfs.Count();
    for (int i = 0; i < np; ++i) {
        if (!pols[i]) continue;
        if (FixPolygonCracksUV(i) != 0) marks.MarkPol(i);
        bool remove = false;
        if (FixDegeneratePolyUV(i, remove)) marks.MarkPol(i);
        if (remove || pols[i]->chain.m_count <= 2) {
            RemovePolUV(i);
            marks.MarkPol(i);
        }
    }
    for (int s = 0; s < ns; ++s) {
        if (!surfs[s]) continue;
        bool remove = false;
        bool ch = surfs[s]->FixSingular(remove);
        if (!(ch && remove)) {
            const bool ch2 = surfs[s]->FixDegeneratedNorm(remove);
            if (ch2) ch = true;
            else remove = false;
        }
        if (ch) marks.MarkSurf(s);
        if (ch && remove) SetNullInCont(surfs.m_array, surfs.m_count, s);
    }
}

// Duplicates of polygons and surfaces, found through the incidence tables (built when stale).
void Polys::RemoveDuplicates(JoinMarks& marks)
{
    const int np = pols.Count(), ns = surfs.Count();
    if (marks.polsChanged || !IsTopoCurrent()) {
        polTopo.Reset();
        polTopo.AllocPntPolI();
    }
    if (marks.surfsChanged || surfTopo.pntSurfI.Count() != pnts.Count()) {
        ReAllocEdgSeg();
        surfTopo.Reset();
        surfTopo.AllocPntSurfI();
    }
    // Short of memory no duplicate can be told: none is removed.
    if (!IsTopoCurrent() || surfTopo.pntSurfI.Count() != pnts.Count()) return;
    DynamicArray<int> dup;
    for (int i = 0; i < np; ++i) {
        dup.m_count = 0;
        CalculateRedundantPol(dup, i);
        for (int k = 0; k < dup.m_count; ++k)
            if (pols[dup[k]]) {
                RemovePolUV(dup[k]);
                marks.MarkPol(dup[k]);
            }
    }
    for (int s = 0; s < ns; ++s) {
        if (!surfs[s]) continue;
        dup.m_count = 0;
        CalculateRedundantSurf(dup, s);
        for (int k = 0; k < dup.m_count; ++k)
            if (dup[k] >= 0 && dup[k] < ns && surfs[dup[k]]) {
                SetNullInCont(surfs.m_array, surfs.m_count, dup[k]);
                marks.MarkSurf(dup[k]);
            }
    }
}

unsigned Polys::Join(double tol)
{
    JoinMarks marks;
    if (!marks.Alloc(pols.Count(), surfs.Count())) return 0;
    WeldWithinItems(marks, tol);
    WeldBetweenPolys(marks, tol);
    WeldBetweenSurfs(marks, tol);
    RepairWelded(marks);
    RemoveDuplicates(marks);
    if (!marks.polsChanged && !marks.surfsChanged) return 0;
    const bool polsShrunk = ShrinkPolNull();
    const bool surfsShrunk = ShrinkContNull(surfs.m_array, surfs.m_count);
    // The tables name polygons and surfaces by index: rebuilt after compaction.
    if (polsShrunk) {
        polTopo.Reset();
        polTopo.AllocPntPolI();
    }
    if (surfsShrunk) {
        surfTopo.Reset();
        surfTopo.AllocPntSurfI();
    }
    return marks.Count();
}

// ---- exploding ---------------------------------------------------------------------------------

int Polys::Explode(Polys& out, DynamicArray<int>& outPols, DynamicArray<int>& outSurfs)
{
    if (&out == this) return 0;
    if (!IsTopoCurrent()) {
        polTopo.Reset();
        polTopo.AllocPntPolI();
    }
    if (surfs.Count() > 0 && surfTopo.pntSurfI.Count() != pnts.Count()) {
        surfTopo.Reset();
        surfTopo.AllocPntSurfI();
    }
    pnts.IniRemap();
    out.uvMaps.Unify(uvMaps, 0);
    int listed = 0;
    for (int i = 0; i < pols.Count(); ++i) {
        if (!IsChainValid(i) || !polTopo.IsPolConnected(i)) continue;
        Pol* c = new (std::nothrow) Pol(out.pnts, *pols[i]);
        if (!c) continue;
        pnts.RemapOldPnt(c->chain, out.pnts);
        // The next polygon gets copies of its own.
        for (int k = 0; k < pols[i]->chain.m_count; ++k) pnts.remap.m_array[pols[i]->chain.m_array[k]] = -1;
        c->pol2D.ResetObj();
        const int before = out.pols.Count();
        out.pols.Move(c, pols.Count());
        if (out.pols.Count() == before) continue;
        out.uvMaps.AddUVPol_pntext(i, pols.Count(), uvMaps);
        outPols.Add(i, 8);
        ++listed;
    }
    for (int s = 0; s < surfs.Count(); ++s) {
        if (!surfs[s] || !surfTopo.IsSurfConnected(s)) continue;
        Surf* c = surfs[s]->CloneNewPnt(out.pnts);
        if (!c) continue;
        c->RefreshNewPnt();
        const int before = out.surfs.Count();
        out.surfs.Move(c, surfs.Count());
        if (out.surfs.Count() == before) continue;
        outSurfs.Add(s, 8);
        ++listed;
    }
    for (int k = 0; k < out.pnts.elemI.m_count; ++k) out.pnts.elemI.m_array[k] = -1;
    return listed;
}
