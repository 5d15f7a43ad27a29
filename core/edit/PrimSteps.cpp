// The primitive generators' shared steps: polygons with reversals, the UV step, rings and keyholes.
#include "core/edit/PrimSteps.h"

#include "core/mesh/Polys.h"
#include "core/mesh/QuadGrid.h"
#include "core/options/Options.h"

#include <algorithm>
#include <cmath>

namespace prim {

bool Finite(std::initializer_list<double> sizes)
{
    for (double s : sizes)
        if (!std::isfinite(s)) return false;
    return true;
}

// Keeping the first vertex preserves the chain's starting corner: 0 1 2 3 becomes 0 3 2 1, and a
// second call restores it.
void Reverse(DynamicArray<int>& chain)
{
    if (chain.m_count >= 3) std::reverse(chain.m_array + 1, chain.m_array + chain.m_count);
}

UVPlan::~UVPlan()
{
    for (int i = 0; i < grids.m_count; ++i) delete grids[i];
    for (int i = 0; i < cells.m_count; ++i) delete cells[i];
}

GridArray<int>* UVPlan::AddGrid(int rows, int cols)
{
    GridArray<int>* g = new (std::nothrow) GridArray<int>();
    if (!g) return nullptr;
    if (!g->Alloc(rows, cols)) {
        delete g;
        return nullptr;
    }
    // Whether Add stored the pointer is read from the count. A grid that was not stored is freed
    // here, since the destructor deletes only what the lists hold.
    const int before = grids.m_count;
    grids.Add(g, 4);
    if (grids.m_count == before) {
        delete g;
        return nullptr;
    }
    // Pads the cell list with nulls up to the grid list's length, so one index serves both;
    // CellsOf fills an entry on first request.
    while (cells.m_count < grids.m_count) {
        const int had = cells.m_count;
        cells.Add(nullptr, 4);
        if (cells.m_count == had) break;  // the grid keeps no cells
    }
    return g;
}

GridArray<int>* UVPlan::CellsOf(int g)
{
    if (g < 0 || g >= grids.m_count || g >= cells.m_count || !grids[g]) return nullptr;
    if (cells[g]) return cells[g];
    // Cells lie between nodes, so a grid of 9 x 5 nodes has 8 x 4 cells.
    const int rows = grids[g]->nRows - 1, cols = grids[g]->nCols - 1;
    if (rows < 1 || cols < 1) return nullptr;
    GridArray<int>* c = new (std::nothrow) GridArray<int>();
    if (!c || !c->Alloc(rows, cols)) {
        delete c;
        return nullptr;
    }
    for (int j = 0; j < rows; ++j)
        for (int k = 0; k < cols; ++k) (*c)(j, k) = -1;
    cells[g] = c;
    return c;
}

void UVPlan::AddPlanar(const V3& origin, const V3& u, const V3& v, int pol)
{
    PlanarUVCS<double> f;
    f.origin = origin;
    f.uPnt = u;
    f.vPnt = v;
    f.pol = pol;
    planars.Add(f, 4);
}

// The chain is taken by value, so reversals never reach the caller's list, which can be reused.
// Two true flags cancel each other out.
int AddPol(Polys& mesh, DynamicArray<int> chain, std::initializer_list<bool> reversals, int mark)
{
    if (chain.m_count < 2) return -1;
    for (bool r : reversals)
        if (r) Reverse(chain);
    if (!mesh.AddPol(chain, 16)) return -1;
    const int p = mesh.pols.Count() - 1;
    if (mark != -1) mesh.pols[p]->polGroup = mark;
    return p;
}

void UVStep(Polys& mesh, UVPlan& plan, const char* name, st_UV_OPTIONS& uv, int stretch)
{
    // Stands before the test of Active because the topology is built without UVs too. It covers
    // the polygons present now, so call this step after the last one is added.
    mesh.polTopo.AllocPntPolI();
    if (uv.Active == 0) return;
    PolysUVMap* map = mesh.uvMaps.MapAt(mesh.uvMaps.AddEmptyMap(name ? name : "1", 0));
    if (!map) return;
    map->AddEmptyUVPolys(mesh);
    // Written into the caller's options, where it remains after the return.
    uv.StretchMode.SetValue(stretch);
    const auto planars = [&] {
        for (int i = 0; i < plan.planars.m_count; ++i) map->MapPlanar(plan.planars[i], mesh, uv);
    };
    if (plan.planarsFirst) planars();
    for (int i = 0; i < plan.grids.m_count; ++i) {
        const GridArray<int>& g = *plan.grids[i];
        if (g.nRows < 2 || g.nCols < 2) continue;
        GridArray<Vec2<double>> dist;
        CalculateDistancesFromPntGrid(dist, g, mesh.pnts.pos);
        // The cell list can be shorter than the grid list when its padding failed; such a grid is
        // mapped without cells.
        const GridArray<int>* cells = i < plan.cells.m_count ? plan.cells[i] : nullptr;
        if (cells) map->MapQuadGrid(g, dist, *cells, mesh, uv);
        else map->MapQuadGrid(g, dist, nullptr, mesh, uv);
    }
    if (!plan.planarsFirst) planars();
}

int AddRing(Polys& mesh, double a, double b, double z, int sides)
{
    const int64_t n = 4 * int64_t(sides);
    if (sides < 1 || n + mesh.pnts.Count() > kMaxPoints) return -1;
    const int first = mesh.pnts.Count();
    // The step is a quarter turn divided by sides: for sides = 2 it is 45 degrees, and the 8
    // points end at 315, without repeating the first.
    const double theta = M_PI / (2.0 * sides);
    for (int64_t k = 0; k < n; ++k) {
        const double t = double(k) * theta;
        mesh.pnts.AddPoint(V3(a * std::cos(t), b * std::sin(t), z), int(n));
    }
    return mesh.pnts.Count() == first + n ? first : -1;
}

// Joins two loops into one chain by a bridge walked both ways. For m = 3 it gives P0 P1 P2 P0 Q0
// Q2 Q1 Q0, which is 2 * m + 2 = 8 entries; the closing edge from Q0 to P0 is the way back. Lists
// running the same way round are expected, as the inner one is reversed here.
DynamicArray<int> Keyhole(const DynamicArray<int>& outer, const DynamicArray<int>& inner)
{
    DynamicArray<int> out;
    const int m = outer.m_count;
    // Empty or unequal lists give an empty chain, which AddPol turns down with -1.
    if (m == 0 || inner.m_count != m) return out;
    for (int i = 0; i < m; ++i) out.Add(outer[i], 2 * m + 2);
    out.Add(outer[0], 2 * m + 2);
    out.Add(inner[0], 2 * m + 2);
    for (int i = m - 1; i >= 0; --i) out.Add(inner[i], 2 * m + 2);
    return out;
}

}  // namespace prim
