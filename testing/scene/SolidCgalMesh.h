// CGAL's mesh of a built mesh: the faces into a Surface_mesh (triangulated), for the comparison
// tests that call CGAL themselves.
#pragma once

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/triangulate_faces.h>
#include <CGAL/Surface_mesh.h>

#include <vector>

#include "testing/scene/SolidCgal.h"

namespace solid_cgal {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<K::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

// The faces as a Surface_mesh over the points they use, each face triangulated; false when a face
// could not be added (an edge used twice the same way).
inline bool ToSurfaceMesh(const MeshFaces& m, SurfaceMesh& out)
{
    out.clear();
    std::vector<SurfaceMesh::Vertex_index> v(m.points.size(), SurfaceMesh::null_vertex());
    bool ok = true;
    for (const std::vector<int>& f : m.faces) {
        std::vector<SurfaceMesh::Vertex_index> c;
        for (int i : f) {
            if (v[size_t(i)] == SurfaceMesh::null_vertex()) {
                const Vec3<double>& p = m.points[size_t(i)];
                v[size_t(i)] = out.add_vertex(K::Point_3(p.x, p.y, p.z));
            }
            c.push_back(v[size_t(i)]);
        }
        if (out.add_face(c) == SurfaceMesh::null_face()) ok = false;
    }
    if (ok) ok = PMP::triangulate_faces(out);
    return ok;
}

}  // namespace solid_cgal
