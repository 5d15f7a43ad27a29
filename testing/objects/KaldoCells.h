// The editable mesh object's four cells from plain lists, as its tests, benchmark, comparison and
// fuzz seeds fill them: points, polygons (corners, material, second value), UV maps (name,
// coordinates, one corner list per polygon) and named materials.
#pragma once

#include <string>
#include <vector>

#include "core/foundation/VEC.h"

class KaldoObj;

struct KaldoPolygon {
    std::vector<int> corners;
    int mat = -1;
    int second = -1;
};

struct KaldoMap {
    std::string name;
    std::vector<Vec2<double>> coords;
    std::vector<std::vector<int>> corners;  // per polygon
};

struct KaldoMesh {
    std::vector<Vec3<double>> points;
    std::vector<KaldoPolygon> polys;
    std::vector<KaldoMap> maps;
    std::vector<std::string> materials;  // each with colour (0.5, 0.5, 0.5)
};

// The cells of obj replaced by the mesh and dirtied.
void SetKaldoCells(KaldoObj& obj, const KaldoMesh& mesh);

// The unit cube [0, 1]^3: 8 points, 6 outward quads with materials 0 and 1 in turn (second value
// 10 + face), one map "1" of the four unit-square corners, materials "Red", "Blue".
KaldoMesh KaldoUnitCube();
// One triangle (0,0,0), (1,0,0), (0,1,0), material -1, with map "1" of three coordinates.
KaldoMesh KaldoTriangle();
// A grid of n x n cells on the XY plane, each cell two triangles (2 n^2), one map "1" with one
// coordinate per point, one material.
KaldoMesh KaldoTriangleGrid(int n);
