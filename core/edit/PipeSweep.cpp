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
    mesh.polTopo.AllocPntPolI();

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
