// Convex faces as CGAL surface meshes (fans of triangles, vertices shared by position), for the
// comparisons and benchmarks against CGAL; the including source brings in CGAL's Surface_mesh.
#pragma once

#include <map>
#include <tuple>

#include "core/mesh/tests/VolumeFixtures.h"

namespace volume_test {

template <class Mesh, class Faces>
Mesh CgalFanMesh(const Faces& faces)
{
    using Point = typename Mesh::Point;
    Mesh m;
    std::map<std::tuple<double, double, double>, typename Mesh::Vertex_index> index;
    auto vertex = [&](const V3& p) {
        auto key = std::make_tuple(p.x, p.y, p.z);
        auto it = index.find(key);
        if (it == index.end()) it = index.emplace(key, m.add_vertex(Point(p.x, p.y, p.z))).first;
        return it->second;
    };
    for (const Loop& l : faces)
        for (size_t k = 1; k + 1 < l.size(); ++k) m.add_face(vertex(l[0]), vertex(l[k]), vertex(l[k + 1]));
    return m;
}

}  // namespace volume_test
