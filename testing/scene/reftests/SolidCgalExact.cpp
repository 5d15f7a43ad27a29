#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/triangulate_faces.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/boost/graph/helpers.h>

#include <vector>

#include "testing/scene/SolidCgal.h"

namespace solid_cgal {

namespace {

using EK = CGAL::Exact_predicates_exact_constructions_kernel;
using ExactMesh = CGAL::Surface_mesh<EK::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

bool ToExactMesh(const MeshFaces& m, ExactMesh& out)
{
    out.clear();
    std::vector<ExactMesh::Vertex_index> v(m.points.size(), ExactMesh::null_vertex());
    for (const std::vector<int>& f : m.faces) {
        std::vector<ExactMesh::Vertex_index> c;
        for (int i : f) {
            if (v[size_t(i)] == ExactMesh::null_vertex()) {
                const Vec3<double>& p = m.points[size_t(i)];
                v[size_t(i)] = out.add_vertex(EK::Point_3(p.x, p.y, p.z));
            }
            c.push_back(v[size_t(i)]);
        }
        if (out.add_face(c) == ExactMesh::null_face()) return false;
    }
    return PMP::triangulate_faces(out);
}

}  // namespace

ExactFacts ExactFactsOf(const MeshFaces& m)
{
    ExactFacts f;
    ExactMesh sm;
    f.built = ToExactMesh(m, sm);
    if (!f.built) return f;
    f.closed = CGAL::is_closed(sm);
    if (f.closed) {
        f.boundsVolume = PMP::does_bound_a_volume(sm);
        f.volume = CGAL::to_double(PMP::volume(sm));
    }
    return f;
}

bool ExactCorefinedVolume(const MeshFaces& a, const MeshFaces& b, Boolean op, double& volume)
{
    ExactMesh ma, mb, out;
    if (!ToExactMesh(a, ma) || !ToExactMesh(b, mb)) return false;
    const bool ok = op == Boolean::Difference ? PMP::corefine_and_compute_difference(ma, mb, out)
                                              : PMP::corefine_and_compute_intersection(ma, mb, out);
    if (!ok) return false;
    volume = CGAL::to_double(PMP::volume(out));
    return true;
}

}  // namespace solid_cgal
