// The editable mesh object's cells from plain lists.
#include "testing/objects/KaldoCells.h"

#include "core/cell/model/Tag.h"
#include "core/objects/host/KaldoObj.h"

// Each cell is emptied before it is filled, so nothing of an earlier mesh stays. The indices are
// copied as they stand, without a range check, which lets a caller build broken meshes too.
void SetKaldoCells(KaldoObj& obj, const KaldoMesh& mesh)
{
    VectorArray3D& points = obj.PointsDirtSynap()->ValueM();
    points.m_count = 0;
    for (const Vec3<double>& p : mesh.points) points.Add(p, int(mesh.points.size()));

    Container<PolygonRawData>& polys = obj.PolysDirtSynap()->m_cont;
    polys.Reset();
    for (const KaldoPolygon& p : mesh.polys) {
        PolygonRawData* rec = new PolygonRawData();
        for (int c : p.corners) rec->m_points.Add(c, int(p.corners.size()));
        rec->m_attr3 = p.mat;
        rec->m_attr4 = p.second;
        // The record is handed over to the container and not deleted here; the same holds for the
        // corner lists, maps and materials below.
        polys.Move(rec, int(mesh.polys.size()));
    }

    Container<UVMapRawData>& maps = obj.UVMapsDirtSynap()->m_cont;
    maps.Reset();
    for (const KaldoMap& m : mesh.maps) {
        UVMapRawData* rec = new UVMapRawData();
        rec->m_name = DynamicString<char>(m.name.c_str());
        for (const Vec2<double>& uv : m.coords) rec->m_coords.Add(uv, int(m.coords.size()));
        for (const std::vector<int>& list : m.corners) {
            DynamicArray<int>* c = new DynamicArray<int>();
            for (int i : list) c->Add(i, int(list.size()));
            rec->m_indices.Move(c, int(m.corners.size()));
        }
        maps.Move(rec, int(mesh.maps.size()));
    }

    Container<BMaterial>& mats = obj.MaterialsDirtSynap()->m_cont;
    mats.Reset();
    for (const std::string& name : mesh.materials)
        mats.Move(new BMaterial(name.c_str(), Vec3<double>(0.5, 0.5, 0.5)), int(mesh.materials.size()));
    // The object is dirtied last, when all four cells agree with one another.
    obj.Dirty();
}

KaldoMesh KaldoUnitCube()
{
    KaldoMesh m;
    // The bits of i are the coordinates, x lowest: point 5 (binary 101) is (1, 0, 1). The face
    // table below relies on this numbering.
    for (int i = 0; i < 8; ++i) m.points.push_back(Vec3<double>(i & 1, (i >> 1) & 1, (i >> 2) & 1));
    // Anticlockwise seen from outside.
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    // The six faces share these four coordinates, so each face covers the whole unit square.
    KaldoMap map{"1", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {}};
    for (int f = 0; f < 6; ++f) {
        // Face 3, for example, has corners 2, 6, 7, 3 (the side y = 1), material 3 % 2 = 1 and
        // second value 13.
        m.polys.push_back({{faces[f][0], faces[f][1], faces[f][2], faces[f][3]}, f % 2, 10 + f});
        map.corners.push_back({0, 1, 2, 3});
    }
    m.maps.push_back(map);
    m.materials = {"Red", "Blue"};
    return m;
}

KaldoMesh KaldoTriangle()
{
    KaldoMesh m;
    m.points = {Vec3<double>(0, 0, 0), Vec3<double>(1, 0, 0), Vec3<double>(0, 1, 0)};
    m.polys.push_back({{0, 1, 2}, -1, -1});
    m.maps.push_back({"1", {{0, 0}, {1, 0}, {0, 1}}, {{0, 1, 2}}});
    return m;
}

KaldoMesh KaldoTriangleGrid(int n)
{
    KaldoMesh m;
    // n cells in a row need n + 1 points: n = 2 gives 9 points and 8 triangles.
    const int side = n + 1;
    m.points.reserve(size_t(side) * side);
    KaldoMap map{"1", {}, {}};
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            m.points.push_back(Vec3<double>(x, y, 0));
            // Coordinates are added in step with the points, so a point's index is also its
            // coordinate's index. n must be at least 1, as it is the divisor that brings them into
            // 0 to 1.
            map.coords.push_back(Vec2<double>(double(x) / n, double(y) / n));
        }
    m.polys.reserve(size_t(2) * n * n);
    map.corners.reserve(size_t(2) * n * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // The cell's corners run anticlockwise from its lower left. For n = 2, the cell x = 1,
            // y = 1 has a = 4, b = 5, c = 8, d = 7, giving triangles 4, 5, 8 and 4, 8, 7 that
            // share the diagonal from a to c.
            const int a = y * side + x, b = a + 1, c = a + side + 1, d = a + side;
            m.polys.push_back({{a, b, c}, 0, -1});
            m.polys.push_back({{a, c, d}, 0, -1});
            map.corners.push_back({a, b, c});
            map.corners.push_back({a, c, d});
        }
    m.maps.push_back(std::move(map));
    m.materials = {"Grid"};
    return m;
}
