// PipeSweep: the path as a curve set or as segments, the rail frames, the sweep and the UV step.
#include "core/edit/PipeSweep.h"

#include "core/curves/Curs.h"
#include "core/curves/LineSegment.h"
#include "core/curves/NurbsSegment.h"
#include "core/mesh/CRail.h"
#include "core/mesh/Polys.h"
#include "core/mesh/QuadGrid.h"
#include "core/mesh/geometry_common.h"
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

// The incidence lists of a mesh that held no polygons before the sweep, straight from the grid: the
// quads in cell order (their corners joined as ExtrudeShapePnts joins them, checked on the first
// and last quad), then the caps' chains as they stand; the same lists AllocPntPolI makes, without
// a pass over every polygon. False (every list left empty) where the mesh does not look like that.
bool FillPntPolFromGrid(Polys& mesh, const GridArray<int>& grid, const GridArray<int>& cells, bool acw)
{
    PntPolLists& lists = mesh.polTopo.pntPolI;
    const int n = mesh.pnts.Count(), count = mesh.pols.Count();
    if (n <= 0 || cells.nRows != grid.nRows - 1 || cells.nCols != grid.nCols - 1) return false;
    for (int i = 0; i < lists.Count(); ++i)
        if (lists[i]->m_count > 0) return false;
    const auto corners = [&](int r, int k, int q[4]) {
        const int* a = grid.rows[r];
        const int* b = grid.rows[r + 1];
        q[0] = a[k];
        q[1] = acw ? a[k + 1] : b[k];
        q[2] = b[k + 1];
        q[3] = acw ? b[k] : a[k + 1];
    };
    const auto same = [&](int r, int k, int p) {
        int q[4];
        corners(r, k, q);
        const Pol* pol = mesh.pols[p];
        if (!pol || pol->chain.m_count != 4) return false;
        for (int j = 0; j < 4; ++j)
            if (q[j] != pol->chain.m_array[j] || q[j] < 0 || q[j] >= n) return false;
        return true;
    };
    // The quads hold polygons 0, 1, ... in cell order; the rest are the caps.
    int quads = 0, lastR = -1, lastK = -1;
    for (int r = 0; r < cells.nRows; ++r)
        for (int k = 0; k < cells.nCols; ++k) {
            const int c = cells.rows[r][k];
            if (c < 0) continue;
            if (c != quads || (c == 0 && !same(r, k, c))) return false;
            lastR = r;
            lastK = k;
            ++quads;
        }
    if (quads > count || (quads > 0 && !same(lastR, lastK, quads - 1))) return false;
    for (int p = quads; p < count; ++p)
        if (!mesh.pols[p]) return false;
    if (!lists.Resize(n)) return false;

    // A quad's four corners are four points: each of their lists gets one entry of it.
    int64_t total = 0;
    for (int r = 0; r < cells.nRows; ++r) {
        const int *a = grid.rows[r], *b = grid.rows[r + 1], *c = cells.rows[r];
        for (int k = 0; k < cells.nCols; ++k) {
            if (c[k] < 0) continue;
            lists.Count(a[k]);
            lists.Count(a[k + 1]);
            lists.Count(b[k]);
            lists.Count(b[k + 1]);
            total += 4;
        }
    }
    for (int p = quads; p < count; ++p) {
        const DynamicArray<int>& c = mesh.pols[p]->chain;
        for (int j = 0; j < c.m_count; ++j)
            if (c.m_array[j] >= 0 && c.m_array[j] < n) {
                lists.Count(c.m_array[j]);
                ++total;
            }
    }
    if (!lists.Share(total)) return false;
    // Chain positions of a[k + 1] and b[k] (a[k] is at 0, b[k + 1] at 2).
    const int atA1 = acw ? 1 : 3, atB0 = acw ? 3 : 1;
    for (int r = 0; r < cells.nRows; ++r) {
        const int *a = grid.rows[r], *b = grid.rows[r + 1], *c = cells.rows[r];
        for (int k = 0; k < cells.nCols; ++k) {
            const int p = c[k];
            if (p < 0) continue;
            lists.Put(a[k], PolPntI{p, 0});
            lists.Put(a[k + 1], PolPntI{p, atA1});
            lists.Put(b[k], PolPntI{p, atB0});
            lists.Put(b[k + 1], PolPntI{p, 2});
        }
    }
    for (int p = quads; p < count; ++p) {
        const DynamicArray<int>& c = mesh.pols[p]->chain;
        for (int j = 0; j < c.m_count; ++j)
            if (c.m_array[j] >= 0 && c.m_array[j] < n) lists.Put(c.m_array[j], PolPntI{p, j});
    }
    return true;
}

bool AllocPipePolys(Polys& mesh, int profile, double width, int sides, int kind, int railDiv, Pos& points,
                    DynamicArray<double>& values, bool closed, const char* name, st_UV_OPTIONS& uv, double thresh)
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
    const int pols = mesh.pols.Count();
    // The map is made first, so that the sweep gives each new polygon its empty chain.
    const int maps = mesh.uvMaps.Count();
    PolysUVMap* map = nullptr;
    if (uv.Active != 0) {
        map = mesh.uvMaps.MapAt(mesh.uvMaps.AddEmptyMap(name ? name : "1", 0));
        if (map) {
            map->AddEmptyUVPolys(mesh);
            // Room for the chains the sweep adds: a quad per grid cell and the two caps.
            const int64_t rows = frames.FrameCount() + (frames.closed ? 1 : 0), cols = shape.m_count;
            const int64_t quads = frames.FrameCount() > 1 ? (rows - 1) * cols : 0;
            const int64_t chains = map->polUV.Count() + quads + 2;
            const int64_t entries = map->polUV.RoomEntries() + map->polUV.DeadEntries() + 4 * quads + 2 * cols;
            if (chains <= INT32_MAX && entries <= INT32_MAX) map->polUV.Reserve(int(chains), int(entries));
        }
    }
    if (!frames.ExtrudeShapePnts(mesh, grid, caps, shape, true, V2(0.5, 0.5), true, profile == 1, &cells)) {
        while (mesh.uvMaps.Count() > maps) mesh.uvMaps.DeleteLast();
        return false;
    }
    if (pols != 0 || !FillPntPolFromGrid(mesh, grid, cells, CalcAcwOrient2D(shape))) mesh.polTopo.AllocPntPolI();

    if (uv.Active != 0) {
        uv.StretchMode.SetValue(2);
        if (map && grid.nRows > 0 && grid.nCols > 0) {
            GridArray<V2> dist;
            CalculateDistancesFromPntGrid(dist, grid, mesh.pnts.pos);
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
    bool built = false;
    if (kind == 1) built = AllocPipeNurbs(mesh, profile, width, path, railDiv, points, values, normal, closed, thresh);
    else if (kind == 0)
        built = AllocPipePolys(mesh, profile, width, sides, path, railDiv, points, values, closed, name, uv, thresh);
    if (built) mesh.SetSketchColor(colour);
    return built;
}
