// CGAL's mesh of a built mesh: the faces into a Surface_mesh (triangulated) in either kernel, and
// the volume of a corefined boolean of two, for the comparison code that calls CGAL itself.
#pragma once

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/triangulate_faces.h>
#include <CGAL/Surface_mesh.h>

#include <vector>

#include "testing/scene/SolidCgal.h"

namespace solid_cgal {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<K::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

// The faces as a CGAL Surface_mesh over the points they use, each face triangulated; false when a
// face could not be added (an edge used twice the same way).
template <class Mesh>
bool ToCgalMesh(const MeshFaces& m, Mesh& out)
{
    using Point = typename Mesh::Point;
    out.clear();
    std::vector<typename Mesh::Vertex_index> v(m.points.size(), Mesh::null_vertex());
    bool ok = true;
    for (const std::vector<int>& f : m.faces) {
        std::vector<typename Mesh::Vertex_index> c;
        for (int i : f) {
            if (v[size_t(i)] == Mesh::null_vertex()) {
                const Vec3<double>& p = m.points[size_t(i)];
                v[size_t(i)] = out.add_vertex(Point(p.x, p.y, p.z));
            }
            c.push_back(v[size_t(i)]);
        }
        if (out.add_face(c) == Mesh::null_face()) ok = false;
    }
    if (ok) ok = PMP::triangulate_faces(out);
    return ok;
}

inline bool ToSurfaceMesh(const MeshFaces& m, SurfaceMesh& out) { return ToCgalMesh(m, out); }

// The volume of CGAL's corefined a − b or a ∩ b as Mesh; false when a side could not be built or
// the corefinement failed.
template <class Mesh>
bool CorefinedVolumeAs(const MeshFaces& a, const MeshFaces& b, Boolean op, double& volume)
{
    Mesh ma, mb, out;
    if (!ToCgalMesh(a, ma) || !ToCgalMesh(b, mb)) return false;
    const bool ok = op == Boolean::Difference ? PMP::corefine_and_compute_difference(ma, mb, out)
                                              : PMP::corefine_and_compute_intersection(ma, mb, out);
    if (!ok) return false;
    volume = CGAL::to_double(PMP::volume(out));
    return true;
}

}  // namespace solid_cgal
