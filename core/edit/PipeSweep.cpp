// PipeSweep: the path as a curve set or as segments, the rail frames, the sweep (SweepGrid) and the
// UV step.
#include "core/edit/PipeSweep.h"

#include "core/curves/Curs.h"
#include "core/curves/LineSegment.h"
#include "core/curves/NurbsSegment.h"
#include "core/mesh/CRail.h"
#include "core/mesh/Polys.h"
#include "core/mesh/QuadGrid.h"
#include "core/options/Options.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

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

// Room in a fresh mesh's incidence table for the lists of the sweep's grid of frames rows of
// cols points and the quads and caps on it, slots for those polygons, and a map named name (none for null) with room for
// their chains and the nodes' and caps' UVs.
void ReserveOutputs(Polys& mesh, std::unique_ptr<PolysUVMap>& map, const CRail& frames, int cols, const char* name)
{
    const int64_t rows = frames.FrameCount() + (frames.closed ? 1 : 0);
    if (frames.FrameCount() < 2 || cols < 2) return;
    const int64_t quads = (rows - 1) * cols, caps = frames.closed ? 0 : 2, corners = 4 * quads + caps * cols;
    const int64_t points = mesh.pnts.Count() + int64_t(frames.FrameCount()) * cols, nodes = rows * (cols + 1);
    if (points > INT32_MAX || corners > INT32_MAX || nodes + caps * cols > INT32_MAX) return;
    mesh.polTopo.pntPolI.Reserve(int(points), corners);
    mesh.ReservePols(int(quads + caps));
    if (!name) return;
    map.reset(new (std::nothrow) PolysUVMap(DynamicString<char>(name), 0));
    if (!map) return;
    map->polUV.Reserve(int(caps), int(corners));  // the quads' chains are a run, without spans
    map->uv.ReAllocMem(int(nodes + caps * cols));
}

// The grid of a closed profile swept on a mesh that had no polygons: row j of the n frames holds
// the profile's points first + j * cols + k, its last column repeats its first and a closed rail's
// last row its first; the quad of cell (r, k) is polygon r * cols + k, its chain (r, k), then
// (r, k + 1) and (r + 1, k) in the order the profile turns, with (r + 1, k + 1) third; the caps
// follow. IsPlain checks that layout (it holds unless an allocation failed); then the quads'
// incidences and their corners' nodes are known without reading the polygons.
struct SweepGrid {
    const GridArray<int>& grid;
    int first, cols, frames;
    bool closed, acw;

    // The sweep makes the quads cell by cell, so with none missing (the count holds, and a quad is
    // only missing when an allocation failed) the quad of cell (r, k) is polygon r * cols + k.
    bool IsPlain(const Polys& mesh) const
    {
        const int rows = frames + (closed ? 1 : 0);
        if (frames < 2 || cols < 2 || grid.nRows != rows || grid.nCols != cols + 1) return false;
        if (int64_t(mesh.pnts.Count()) != first + int64_t(frames) * cols) return false;
        const int quads = (rows - 1) * cols;
        if (mesh.pols.Count() != quads + (closed ? 0 : 2)) return false;
        for (int j = 0; j < rows; ++j) {
            const int row = j < frames ? j : 0;
            for (int k = 0; k <= cols; ++k)
                if (grid(j, k) != first + row * cols + (k < cols ? k : 0)) return false;
        }
        return true;
    }
    // The quads' polygons by cell on a mesh whose polygons are all the sweep's, as the sweep reports
    // them when asked: each cell's quad is the polygon after the last one found if that one starts
    // at the cell's first node (no other cell's quad nor a cap does), else the cell has none (-1).
    void FindCells(GridArray<int>& cells, const Polys& mesh) const
    {
        const int rows = grid.nRows - 1, count = mesh.pols.Count();
        if (rows < 1 || grid.nCols < cols + 1 || !cells.Alloc(rows, cols)) {
            cells.Reset();
            return;
        }
        for (int r = 0, p = 0; r < rows; ++r)
            for (int k = 0; k < cols; ++k) {
                const Pol* pol = p < count ? mesh.pols[p] : nullptr;
                cells(r, k) = pol && pol->chain.m_count > 0 && pol->chain[0] == grid(r, k) ? p++ : -1;
            }
    }
    // The nodes (row, column) of the corners of cell (r, k)'s quad.
    void Corners(int r, int k, int (&nr)[4], int (&nc)[4]) const
    {
        nr[0] = r, nc[0] = k;
        nr[2] = r + 1, nc[2] = k + 1;
        nr[1] = acw ? r : r + 1, nc[1] = acw ? k + 1 : k;
        nr[3] = acw ? r + 1 : r, nc[3] = acw ? k : k + 1;
    }
    // The incidence lists of a fresh mesh in the plain layout, straight from it: point (j, c) lies
    // in the quads of the cells whose upper or lower row is its row (a closed rail's row 0 is also
    // the lower row of the last cell) and whose column or next column is c, each once; in polygon
    // order those come as the cell rows ascend, the cell left of c before c's own (cell 0 before
    // the last for c = 0); the caps' entries, read from their chains, follow. The entries are
    // written point by point into one buffer, as AllocPntPolI would order them, then the lists are
    // made on it by their counts. False (no lists) when the mesh has lists or memory is short.
    bool FillLists(Polys& mesh) const
    {
        PntPolLists& lists = mesh.polTopo.pntPolI;
        const int n = mesh.pnts.Count(), rows = grid.nRows - 1, quads = rows * cols, count = mesh.pols.Count();
        if (lists.Count() != 0 || n <= 0 || first + int64_t(frames) * cols != n) return false;
        if (frames < 2 || rows != frames - 1 + (closed ? 1 : 0)) return false;  // each cell's 4 entries, once
        // The caps' entries by point, each point's in polygon and chain order.
        struct CapEntry {
            int pt;
            PolPntI e;
        };
        DynamicArray<CapEntry> capEntries;
        for (int p = quads; p < count; ++p)
            if (const Pol* pol = mesh.pols[p])
                for (int j = 0; j < pol->chain.m_count; ++j)
                    if (const int e = pol->chain.m_array[j]; e >= 0 && e < n)
                        capEntries.Add(CapEntry{e, PolPntI{p, j}}, 2 * cols + 8);
        std::stable_sort(capEntries.m_array, capEntries.m_array + capEntries.m_count,
                         [](const CapEntry& a, const CapEntry& b) { return a.pt < b.pt; });
        const int64_t total = 4 * int64_t(quads) + capEntries.m_count;
        if (total > INT32_MAX) return false;
        PolPntI* shared = lists.TakeEntries(total);
        if (!shared) return false;
        // A corner's position in its cell's chain: on the upper row, in the cell's own column 0
        // and in the next one 1 or 3; on the lower row 3 or 1 and 2.
        const int own[2] = {0, acw ? 3 : 1}, next[2] = {acw ? 1 : 3, 2};
        // The cells having row j as their upper (lower 0) or lower row (lower 1), ascending.
        const auto cellsOf = [&](int j, int(&cellRow)[3], int(&lower)[3]) {
            int m = 0;
            if (j > 0) cellRow[m] = j - 1, lower[m++] = 1;
            if (j < rows) cellRow[m] = j, lower[m++] = 0;
            if (closed && j == 0) cellRow[m] = rows - 1, lower[m++] = 1;
            return m;
        };
        // The entries, point by point.
        const CapEntry* cap = capEntries.m_array;
        const CapEntry* const capEnd = cap + capEntries.m_count;
        PolPntI* out = shared;
        for (int pt = 0; pt < first; ++pt)
            for (; cap < capEnd && cap->pt == pt; ++cap) *out++ = cap->e;
        for (int j = 0, pt = first; j < frames; ++j) {
            int cellRow[3], lower[3];
            const int m = cellsOf(j, cellRow, lower);
            for (int c = 0; c < cols; ++c, ++pt) {
                for (int i = 0; i < m; ++i) {
                    const int p = cellRow[i] * cols, lo = lower[i];
                    if (c == 0) {
                        out[0] = PolPntI{p, own[lo]};
                        out[1] = PolPntI{p + cols - 1, next[lo]};
                    } else {
                        out[0] = PolPntI{p + c - 1, next[lo]};
                        out[1] = PolPntI{p + c, own[lo]};
                    }
                    out += 2;
                }
                for (; cap < capEnd && cap->pt == pt; ++cap) *out++ = cap->e;
            }
        }
        // Each list's count: twice its row's cells, and its cap entries.
        cap = capEntries.m_array;
        int j = 0, c = 0, rowEntries = 0;
        const auto countOf = [&](int pt) {
            int k = 0;
            if (pt >= first) {
                if (c == 0) {
                    int cellRow[3], lower[3];
                    rowEntries = 2 * cellsOf(j, cellRow, lower);
                }
                k = rowEntries;
                if (++c == cols) c = 0, ++j;
            }
            for (; cap < capEnd && cap->pt == pt; ++cap) ++k;
            return k;
        };
        if (out - shared != total || !lists.AdoptCounted(n, shared, total, countOf)) {
            std::free(static_cast<void*>(shared));
            return false;
        }
        KALDO_ASSERT(lists.IsValid(), "incidence lists outside their shared buffer");
        return true;
    }
    // An empty map given every polygon's chain as the sweep and MapQuadGrid leave them: a quad's
    // corners its nodes' entries of the pool (R x C of them, appended first), a cap's -1. False
    // (nothing done) when the map is not empty or no room for a row of chains can be had.
    bool MapChains(PolysUVMap& map, const Polys& mesh, const st_UV_OPTIONS& opt) const
    {
        DynamicArray<int> row;
        row.ReAlloc(4 * cols);
        if (map.polUV.Count() != 0 || map.uv.m_count != 0 || row.m_count != 4 * cols) return false;
        const int rows = grid.nRows - 1, quads = rows * cols, count = mesh.pols.Count();
        int entries = 4 * quads;
        for (int p = quads; p < count; ++p) entries += mesh.pols[p] ? mesh.pols[p]->chain.m_count : 0;
        map.polUV.Reserve(count - quads, entries);  // the quads' chains join a run, without spans
        // Room in the pool for the nodes and the caps' corners, which MapPlanar adds after them.
        map.uv.ReAllocMem(grid.nRows * grid.nCols + entries - 4 * quads);
        const int base = map.AddGridUVsFromPoints(grid, mesh.pnts.pos, opt);
        const int C = grid.nCols;
        int nr[4], nc[4];
        for (int r = 0; r < rows; ++r) {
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
    GridArray<int> grid, cells;  // the quads' polygons by cell, only asked of a mesh that is not fresh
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
    // On a fresh mesh the lists and the map are had at their final sizes before the polygons, so
    // that the mesh's many small objects come after them (and their blocks, freed with the mesh,
    // lie below its objects instead of at the heap's top); the map joins the mesh after the sweep.
    std::unique_ptr<PolysUVMap> early;
    if (fresh) ReserveOutputs(mesh, early, frames, shape.m_count, uv.Active != 0 ? (name ? name : "1") : nullptr);
    AllocFailWatch watch;
    if (!frames.ExtrudeShapePnts(mesh, grid, caps, shape, true, V2(0.5, 0.5), true, profile == 1,
                                 fresh ? nullptr : &cells)) {
        while (mesh.uvMaps.Count() > maps) mesh.uvMaps.DeleteLast();
        if (fresh) mesh.polTopo.Reset();
        return false;
    }
    const SweepGrid g{grid, firstPnt, shape.m_count, frames.FrameCount(), frames.closed, CalcAcwOrient2D(shape)};
    const bool plain = fresh && !watch.Failed() && g.IsPlain(mesh);
    plainOut = plain;
    if (fresh && !plain && uv.Active != 0) g.FindCells(cells, mesh);
    if (!plain || !g.FillLists(mesh)) mesh.polTopo.AllocPntPolI();
    if (uv.Active != 0 && fresh) {
        if (!early) early.reset(new (std::nothrow) PolysUVMap(DynamicString<char>(name ? name : "1"), 0));
        map = early && mesh.uvMaps.Move(early.release(), PolysUVMaps::kGrow)
                  ? mesh.uvMaps.MapAt(mesh.uvMaps.Count() - 1)
                  : nullptr;
        if (map && !plain) {
            ReserveChains(*map, frames, shape.m_count);
            map->AddEmptyUVPolys(mesh);
        }
    }

    if (uv.Active != 0) {
        uv.StretchMode.SetValue(2);
        if (map && grid.nRows > 0 && grid.nCols > 0 && (!plain || !g.MapChains(*map, mesh, uv))) {
            GridArray<V2> dist;
            CalculateDistancesFromPntGrid(dist, grid, mesh.pnts.pos);
            if (plain) map->AddEmptyUVPolys(mesh);
            map->MapQuadGrid(grid, dist, cells, mesh, uv);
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
