// PipeSweep: the path as a curve set or as segments, the rail frames, the sweep and the UV step.
#include "core/edit/PipeSweep.h"

#include "core/curves/Curs.h"
#include "core/curves/LineSegment.h"
#include "core/curves/NurbsSegment.h"
#include "core/mesh/CRail.h"
#include "core/mesh/Polys.h"
#include "core/mesh/QuadGrid.h"
#include "core/options/Options.h"

#include <cmath>

namespace {
using V2 = PipeSweep::V2;
using V3 = PipeSweep::V3;
using Pos = PipeSweep::Pos;
using Segs = Container<BaseSegment<double>>;

// An upper bound of the rings a frozen curve gets: every iso interval of every segment in div
// pieces, a polyline as it stands.
int64_t RingBound(const Cur& c, int div)
{
    const int64_t segs = c.segs.Count();
    if (c.IsPolyLine()) return segs + 1;
    int64_t rings = 1;
    DynamicArray<double> ts;
    for (int s = 0; s < segs; ++s) {
        if (!c.segs[s]) continue;
        ts.m_count = 0;
        c.segs[s]->CalcIsoT(ts, false);
        rings += int64_t(ts.m_count > 1 ? ts.m_count - 1 : 1) * (div < 1 ? 1 : div);
    }
    return rings;
}

// The path of the polygon sweep in path (bound to the mesh's host).
void BuildPath(Curs& path, int kind, Pos& points, DynamicArray<double>& values, bool closed, double thresh)
{
    switch (kind) {
        case 0:
            path.AddPolyLine(points, closed, -1, 1);
            break;
        case 1:
            path.AddNCur2(points, &values, 3, closed, -1, 1);
            break;
        case 2: {
            Curs line(path.elements);
            const int c = line.AddPolyLine(points, false, -1, 1);
            if (closed && c >= 0 && c < line.curs.Count() && line.curs[c]) line.curs[c]->CloseCurve();
            // Radius i belongs to the corner at point i + 1; a closed chain's first radius to the
            // closing corner.
            DynamicArray<double>* radii = new (std::nothrow) DynamicArray<double>();
            if (!radii) return;
            for (int i = 0; i < values.m_count; ++i) radii->Add(values[i], values.m_count + 1);
            if (closed && values.m_count > 0) radii->Add(values[0], 1);
            if (radii->m_count > 0) radii->DeleteFirst();
            Container<DynamicArray<double>> list;
            list.Move(radii, 1);
            line.RoundCorn(path, nullptr, list, ec_RoundMode(0), thresh);
            break;
        }
        default:
            break;
    }
}

// Room in the map's chain pool for the chains the sweep adds: a quad per grid cell and the two
// caps.
void ReserveChains(PolysUVMap& map, const CRail& frames, int cols)
{
    const int64_t rows = frames.FrameCount() + (frames.closed ? 1 : 0);
    const int64_t quads = frames.FrameCount() > 1 ? (rows - 1) * cols : 0;
    const int64_t chains = map.polUV.Count() + quads + 2;
    const int64_t entries = map.polUV.RoomEntries() + map.polUV.DeadEntries() + 4 * quads + 2 * cols;
    if (chains <= INT32_MAX && entries <= INT32_MAX) map.polUV.Reserve(int(chains), int(entries));
}

// The grid of a closed profile swept on a mesh that had no polygons: row j of the n frames holds
// the profile's points first + j * cols + k, its last column repeats its first and a closed rail's
// last row its first; the quad of cell (r, k) is polygon r * cols + k, its chain (r, k), then
// (r, k + 1) and (r + 1, k) in the order the profile turns, with (r + 1, k + 1) third; the caps
// follow. IsPlain checks that layout (it holds unless an allocation failed); then the quads'
// chains and their corners' nodes are known without reading the polygons.
struct SweepGrid {
    const GridArray<int>& grid;
    const GridArray<int>& cells;
    int first, cols, frames;
    bool closed, acw;

    bool IsPlain(const Polys& mesh) const
    {
        const int rows = frames + (closed ? 1 : 0);
        if (frames < 2 || cols < 2 || grid.nRows != rows || grid.nCols != cols + 1) return false;
        if (cells.nRows != rows - 1 || cells.nCols != cols) return false;
        if (int64_t(mesh.pnts.Count()) != first + int64_t(frames) * cols) return false;
        const int quads = (rows - 1) * cols;
        if (mesh.pols.Count() != quads + (closed ? 0 : 2)) return false;
        for (int j = 0; j < rows; ++j) {
            const int row = j < frames ? j : 0;
            for (int k = 0; k <= cols; ++k)
                if (grid(j, k) != first + row * cols + (k < cols ? k : 0)) return false;
        }
        for (int r = 0; r + 1 < rows; ++r)
            for (int k = 0; k < cols; ++k)
                if (cells(r, k) != r * cols + k) return false;
        return true;
    }
    // The nodes (row, column) of the corners of cell (r, k)'s quad.
    void Corners(int r, int k, int (&nr)[4], int (&nc)[4]) const
    {
        nr[0] = r, nc[0] = k;
        nr[2] = r + 1, nc[2] = k + 1;
        nr[1] = acw ? r : r + 1, nc[1] = acw ? k + 1 : k;
        nr[3] = acw ? r + 1 : r, nc[3] = acw ? k : k + 1;
    }
    // Polygon p's chain: a quad's from the grid, a cap's its own. Asked in order, the cell steps on.
    const int* Chain(const Polys& mesh, int p, int& n) const
    {
        if (p >= cells.nRows * cols) {
            const Pol* pol = mesh.pols[p];
            n = pol ? pol->chain.m_count : 0;
            return pol ? pol->chain.m_array : nullptr;
        }
        if (p != m_next) m_r = p / cols, m_k = p % cols;
        // The corners of Corners(m_r, m_k).
        const int *a = grid.rows[m_r], *b = grid.rows[m_r + 1], k = m_k;
        m_quad[0] = a[k];
        m_quad[1] = acw ? a[k + 1] : b[k];
        m_quad[2] = b[k + 1];
        m_quad[3] = acw ? b[k] : a[k + 1];
        m_next = p + 1;
        if (++m_k == cols) m_k = 0, ++m_r;
        n = 4;
        return m_quad;
    }
    // An empty map given every polygon's chain as the sweep and MapQuadGrid leave them: a quad's
    // corners its nodes' entries of the pool (R x C of them, appended first), a cap's -1. False
    // (nothing done) when the map is not empty or no room for a row of chains can be had.
    bool MapChains(PolysUVMap& map, const GridArray<V2>& dist, const Polys& mesh, const st_UV_OPTIONS& opt) const
    {
        DynamicArray<int> row;
        row.ReAlloc(4 * cols);
        if (map.polUV.Count() != 0 || map.uv.m_count != 0 || row.m_count != 4 * cols) return false;
        const int quads = cells.nRows * cols, count = mesh.pols.Count();
        int entries = 4 * quads;
        for (int p = quads; p < count; ++p) entries += mesh.pols[p] ? mesh.pols[p]->chain.m_count : 0;
        map.polUV.Reserve(count, entries);
        // Room in the pool for the nodes and the caps' corners, which MapPlanar adds after them.
        map.uv.ReAllocMem(grid.nRows * grid.nCols + entries - 4 * quads);
        const int base = map.AddGridUVs(grid, dist, opt);
        const int C = grid.nCols;
        int nr[4], nc[4];
        for (int r = 0; r < cells.nRows; ++r) {
            for (int k = 0; k < cols; ++k) {
                Corners(r, k, nr, nc);
                for (int i = 0; i < 4; ++i) row[4 * k + i] = base < 0 ? -1 : base + nr[i] * C + nc[i];
            }
            if (!map.polUV.AddRun(row.m_array, cols, 4, count))
                for (int k = 0; k < cols; ++k) map.polUV.AddCopy(UVChainC{row.m_array + 4 * k, 4, true}, count);
        }
        for (int p = quads; p < count; ++p) map.AddEmptyUVPol(mesh.pols[p] ? mesh.pols[p]->chain.m_count : 0, count);
        return true;
    }

    // Chain's answer for a quad and the cell it asks next.
    mutable int m_quad[4] = {};
    mutable int m_next = 0, m_r = 0, m_k = 0;
};

// plain: set when the mesh's polygons are all the sweep's, made in the plain layout (so none has
// a sketch colour yet).
bool AllocPipePolys(Polys& mesh, int profile, double width, int sides, int kind, int railDiv, Pos& points,
                    DynamicArray<double>& values, bool closed, const char* name, st_UV_OPTIONS& uv, double thresh,
                    bool& plainOut)
{
    if (profile == 1 && sides < 1) return false;
    Curs path(mesh.elem);
    BuildPath(path, kind, points, values, closed, thresh);
    if (path.curs.Count() == 0 || !path.curs[0]) return false;
    // Counted before anything is made: rings times the profile's points.
    const int64_t ringPoints = profile == 1 ? 4 * int64_t(sides) : 4;
    if (RingBound(*path.curs[0], railDiv) * ringPoints > PipeSweep::kMaxPoints - mesh.pnts.Count()) return false;
    VectorArray<V2, double> shape;
    if (!PipeSweep::ProfilePolys(shape, profile, sides)) return false;
    path.FreezeCurs(railDiv);
    Cur* rail = path.curs[0];
    if (!rail) return false;

    CRail frames;
    frames.AllocCoordSys(*rail, -1);
    if (int64_t(frames.FrameCount()) * shape.m_count + mesh.pnts.Count() > PipeSweep::kMaxPoints) return false;
    frames.SetDimAll(V2(width, width));
    GridArray<int> grid, cells;
    DynamicArray<PlanarUVCS<double>> caps;
    const int pols = mesh.pols.Count(), firstPnt = mesh.pnts.Count();
    // On a mesh without polygons, lists or maps the map is made after the sweep, with the chains
    // the sweep would have given it.
    const bool fresh = pols == 0 && mesh.polTopo.pntPolI.Count() == 0 && mesh.uvMaps.Count() == 0;
    // The map is made first, so that the sweep gives each new polygon its empty chain.
    const int maps = mesh.uvMaps.Count();
    PolysUVMap* map = nullptr;
    if (uv.Active != 0 && !fresh) {
        map = mesh.uvMaps.MapAt(mesh.uvMaps.AddEmptyMap(name ? name : "1", 0));
        if (map) {
            map->AddEmptyUVPolys(mesh);
            ReserveChains(*map, frames, shape.m_count);
        }
    }
    AllocFailWatch watch;
    if (!frames.ExtrudeShapePnts(mesh, grid, caps, shape, true, V2(0.5, 0.5), true, profile == 1, &cells)) {
        while (mesh.uvMaps.Count() > maps) mesh.uvMaps.DeleteLast();
        return false;
    }
    const SweepGrid g{grid, cells, firstPnt, shape.m_count, frames.FrameCount(), frames.closed, CalcAcwOrient2D(shape)};
    const bool plain = fresh && !watch.Failed() && g.IsPlain(mesh);
    plainOut = plain;
    if (!plain || !mesh.polTopo.AllocPntPolIFrom([&](int p, int& n) { return g.Chain(mesh, p, n); }))
        mesh.polTopo.AllocPntPolI();
    if (uv.Active != 0 && fresh) {
        map = mesh.uvMaps.MapAt(mesh.uvMaps.AddEmptyMap(name ? name : "1", 0));
        if (map && !plain) {
            ReserveChains(*map, frames, shape.m_count);
            map->AddEmptyUVPolys(mesh);
        }
    }

    if (uv.Active != 0) {
        uv.StretchMode.SetValue(2);
        if (map && grid.nRows > 0 && grid.nCols > 0) {
            GridArray<V2> dist;
            CalculateDistancesFromPntGrid(dist, grid, mesh.pnts.pos);
            if (!plain || !g.MapChains(*map, dist, mesh, uv)) {
                if (plain) map->AddEmptyUVPolys(mesh);
                map->MapQuadGrid(grid, dist, cells, mesh, uv);
            }
        }
        if (map)
            for (int i = 0; i < caps.m_count; ++i) map->MapPlanar(caps[i], mesh, uv);
    }
    return mesh.pols.Count() > pols;
}

bool AllocPipeNurbs(Polys& mesh, int profile, double width, int kind, int railDiv, Pos& points,
                    DynamicArray<double>& values, const V3& normal, bool closed, double thresh)
{
    Segs shape;
    if (profile == 0) LineSegment<double>::RectCS(shape, width);
    else if (profile == 1) NurbsSegment<double>::CircleCS(shape, width * 0.5);
    Segs path;
    switch (kind) {
        case 0:
            LineSegment<double>::PolyLine(path, points, closed);
            break;
        case 1:
            NurbsSegment<double>::Curve(path, points, values, 3, closed);
            break;
        case 2:
            NurbsSegment<double>::Pipe(path, points, values, closed, thresh);
            break;
        default:
            break;
    }
    if (shape.Count() == 0 || path.Count() == 0) return false;
    // Each curved segment's frames come in railDiv steps per iso interval.
    int64_t frames = 1;
    DynamicArray<double> ts;
    for (int s = 0; s < path.Count(); ++s) {
        if (!path[s]) continue;
        ts.m_count = 0;
        path[s]->CalcIsoT(ts, false);
        frames += int64_t(ts.m_count > 1 ? ts.m_count : 2) * (path[s]->IsLine() || railDiv < 1 ? 1 : railDiv);
    }
    if (frames * 9 * shape.Count() > PipeSweep::kMaxPoints) return false;
    Container<DynamicArray<CSys<double>>> rail;
    NurbsSegment<double>::CreateRail(rail, path, railDiv, &normal, closed, thresh);
    const int surfs = mesh.surfs.Count();
    const VectorArray<V2, double> noScale;
    Surf::CreateRailLoft(mesh.surfs, mesh.pnts, rail, noScale, closed, shape, true, 1.0, V2(0.5, 0.5));
    return mesh.surfs.Count() > surfs;
}

}  // namespace

bool PipeSweep::ProfilePolys(VectorArray<V2, double>& out, int profile, int sides)
{
    out.m_count = 0;
    if (profile == 0) {
        const V2 square[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (const V2& p : square) out.Add(p, 4);
        return out.m_count == 4;
    }
    if (profile != 1 || sides < 1 || 4 * int64_t(sides) > kMaxPoints) return false;
    const int n = 4 * sides;
    out.ReAlloc(n);
    if (out.m_count != n) return (out.m_count = 0), false;
    const double step = M_PI / (2.0 * sides);
    for (int j = 0; j < n; ++j) out[j] = V2(0.5 + 0.5 * std::cos(j * step), 0.5 + 0.5 * std::sin(j * step));
    return true;
}

bool PipeSweep::AllocPipe(Polys& mesh, int kind, int profile, double width, int sides, int path, int railDiv,
                          Pos& points, DynamicArray<double>& values, const V3& normal, bool closed, int colour,
                          const char* name, st_UV_OPTIONS& uv, double thresh)
{
    if (!(width >= kMinWidth) || points.m_count < 2) return false;
    bool built = false, plain = false;
    if (kind == 1) built = AllocPipeNurbs(mesh, profile, width, path, railDiv, points, values, normal, closed, thresh);
    else if (kind == 0)
        built =
            AllocPipePolys(mesh, profile, width, sides, path, railDiv, points, values, closed, name, uv, thresh, plain);
    if (!built) return false;
    // New polygons have no sketch colour: "none" need not be written to each of them.
    if (plain && colour == -1)
        for (int i = 0; i < mesh.surfs.Count(); ++i) {
            if (mesh.surfs[i]) mesh.surfs[i]->sketch = colour;
        }
    else mesh.SetSketchColor(colour);
    return true;
}
