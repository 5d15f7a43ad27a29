// CGAL's mean-value parameterisation of a flat, axis-aligned patch of quads, the reference of the
// quad UV comparison test and benchmark: the point (xs[j], ys[k]) is grid point j * ys.size() + k,
// each quad split in two triangles, the border mapped by arc length onto the unit square with the
// patch's corners (xs[0], ys[0]), (xs.back(), ys[0]), (xs.back(), ys.back()), (xs[0], ys.back())
// at (0, 0), (1, 0), (1, 1), (0, 1).
#pragma once

#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/Surface_mesh_parameterization/Mean_value_coordinates_parameterizer_3.h>
#include <CGAL/Surface_mesh_parameterization/Square_border_parameterizer_3.h>
#include <CGAL/Surface_mesh_parameterization/parameterize.h>

#include <cstddef>
#include <utility>
#include <vector>

namespace quad_patch_cgal {

using Kernel = CGAL::Simple_cartesian<double>;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;
using VertexI = Mesh::Vertex_index;

// The patch's triangle mesh, its vertices in grid point order.
inline std::vector<VertexI> MakePatch(Mesh& mesh, const std::vector<double>& xs, const std::vector<double>& ys)
{
    const std::size_t nk = ys.size();
    std::vector<VertexI> v;
    v.reserve(xs.size() * nk);
    for (double x : xs)
        for (double y : ys) v.push_back(mesh.add_vertex(Kernel::Point_3(x, y, 0)));
    // Faces clockwise seen from +Z, so that the border runs anticlockwise from (xs[0], ys[0]).
    for (std::size_t j = 0; j + 1 < xs.size(); ++j)
        for (std::size_t k = 0; k + 1 < nk; ++k) {
            const VertexI a = v[j * nk + k], b = v[(j + 1) * nk + k], c = v[(j + 1) * nk + k + 1],
                          d = v[j * nk + k + 1];
            mesh.add_face(a, d, c);
            mesh.add_face(a, c, b);
        }
    return v;
}

// The UV of each grid point; empty when CGAL reports an error.
inline std::vector<std::pair<double, double>> MeanValueUVs(const std::vector<double>& xs, const std::vector<double>& ys)
{
    namespace SMP = CGAL::Surface_mesh_parameterization;
    Mesh mesh;
    const std::vector<VertexI> v = MakePatch(mesh, xs, ys);
    const std::size_t nk = ys.size();
    const std::size_t last = xs.size() - 1;
    using Border = SMP::Square_border_arc_length_parameterizer_3<Mesh>;
    using Parameterizer = SMP::Mean_value_coordinates_parameterizer_3<Mesh, Border>;
    Parameterizer param(Border(v[0], v[last * nk], v[last * nk + nk - 1], v[nk - 1]));
    Mesh::Halfedge_index bhd;
    for (Mesh::Halfedge_index h : mesh.halfedges())
        if (mesh.is_border(h)) {
            bhd = h;
            break;
        }
    auto uvmap = mesh.add_property_map<VertexI, Kernel::Point_2>("v:uv").first;
    std::vector<std::pair<double, double>> out;
    if (SMP::parameterize(mesh, param, bhd, uvmap) != SMP::OK) return out;
    out.reserve(v.size());
    for (VertexI i : v) out.emplace_back(uvmap[i].x(), uvmap[i].y());
    return out;
}

}  // namespace quad_patch_cgal
