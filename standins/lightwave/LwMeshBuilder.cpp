// LwMeshBuilder: points, polygons, grids, boxes and selections made in the stand-in's mesh.
#include "standins/lightwave/LwMeshBuilder.h"

// Each builder call ends in the mesh's own add and set calls; the builder itself keeps just the
// layer and surface given to new elements. Grid and Box first make their points, then join the
// returned or computed indices into quads through Polygon, so points must exist before any polygon
// that names them.
std::vector<int> LwMeshBuilder::Points(const std::vector<P3>& ps)
{
    std::vector<int> out;
    out.reserve(ps.size());
    for (const P3& p : ps) out.push_back(Point(p));
    return out;
}

LwPolygonHandle LwMeshBuilder::Polygon(std::uint32_t type, const std::vector<int>& points)
{
    LwPolygonHandle p = m_mesh.AddPolygon(type, points);
    // A refused polygon is passed on as null, so Grid and Box may hold null entries at that quad's
    // place.
    if (!p) return nullptr;
    m_mesh.SetPolygonLayer(p, m_layer);
    m_mesh.SetPolygonSurface(p, m_surface);
    return p;
}

std::vector<LwPolygonHandle> LwMeshBuilder::Grid(int nx, int ny, double size)
{
    std::vector<LwPolygonHandle> out;
    if (nx < 1 || ny < 1) return out;
    const int first = m_mesh.PointCount();
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) Point({i * size, j * size, 0.0});
    // Points lie row by row, nx + 1 to a row: with nx = 2 and first = 10, at(1, 1) is 10 + 3 + 1 =
    // 14. This relies on new points taking consecutive indices from the old count.
    const auto at = [&](int i, int j) { return first + j * (nx + 1) + i; };
    out.reserve(std::size_t(nx) * std::size_t(ny));
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            out.push_back(Polygon(kFace, {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)}));
    return out;
}

std::vector<LwPolygonHandle> LwMeshBuilder::Box(const P3& lo, const P3& hi, bool inward)
{
    std::vector<int> c;
    for (int k = 0; k < 8; ++k)
        c.push_back(Point({k & 1 ? hi[0] : lo[0], k & 2 ? hi[1] : lo[1], k & 4 ? hi[2] : lo[2]}));
    // Corner k has x from bit 0, y from bit 1, z from bit 2; each face runs counter-clockwise seen
    // from outside.
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    std::vector<LwPolygonHandle> out;
    // Reversing the corner order turns the quad's facing round while keeping its corners. The
    // order assumes lo is below hi on each axis; swapping one axis mirrors the box and flips its
    // faces.
    for (const auto& f : faces)
        out.push_back(inward ? Polygon(kFace, {c[f[3]], c[f[2]], c[f[1]], c[f[0]]})
                             : Polygon(kFace, {c[f[0]], c[f[1]], c[f[2]], c[f[3]]}));
    return out;
}

void LwMeshBuilder::SelectPoint(int index, bool on)
{
    if (LwCorePoint* p = m_mesh.Point(index))
        m_mesh.SetPointFlags(index, on ? (p->flags | kLwFlagSelected) : (p->flags & ~kLwFlagSelected));
}

void LwMeshBuilder::SelectPolygon(LwPolygonHandle polygon, bool on)
{
    if (polygon)
        m_mesh.SetPolygonFlags(polygon, on ? (polygon->flags | kLwFlagSelected) : (polygon->flags & ~kLwFlagSelected));
}

void LwMeshBuilder::SelectAllPoints(bool on)
{
    for (int i = 0; i < m_mesh.PointCount(); ++i) SelectPoint(i, on);
}
