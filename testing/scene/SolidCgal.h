// A built mesh as CGAL sees it: the faces into a Surface_mesh (triangulated), then the facts that
// CGAL's Polygon_mesh_processing gives of it, to set beside testing/scene's mesh checks.
#pragma once

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Polygon_mesh_processing/triangulate_faces.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/boost/graph/helpers.h>

#include <vector>

#include "testing/scene/MeshChecks.h"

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

struct Facts {
    bool built = false;  // every face went in
    bool closed = false;
    bool outward = false;     // asked only of a closed mesh
    bool intersects = false;  // self-intersection
    double volume = 0;        // of a closed mesh
};

inline Facts FactsOf(const MeshFaces& m)
{
    Facts f;
    SurfaceMesh sm;
    f.built = ToSurfaceMesh(m, sm);
    if (!f.built) return f;
    f.closed = CGAL::is_closed(sm);
    f.intersects = PMP::does_self_intersect(sm);
    if (f.closed) {
        f.outward = PMP::is_outward_oriented(sm);
        f.volume = PMP::volume(sm);
    }
    return f;
}

}  // namespace solid_cgal
