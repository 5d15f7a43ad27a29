// The window drill against CGAL's corefinement (exact kernel): the wall of the builder's bench
// minus the drill built on it, as CGAL computes it, keeps the volume the drill leaves.
#include <gtest/gtest.h>

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Surface_mesh.h>

#include <vector>

#include "core/mesh/CVolumes.h"
#include "core/mesh/CutEdg.h"
#include "testing/library/WallOpening.h"
#include "testing/scene/MeshChecks.h"

namespace {

using K = CGAL::Exact_predicates_exact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<K::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

// Convex faces as triangle fans over the points they use.
Mesh ToCgal(const MeshFaces& m)
{
    Mesh out;
    std::vector<Mesh::Vertex_index> at(m.points.size(), Mesh::null_vertex());
    auto vertex = [&](int i) {
        if (at[i] == Mesh::null_vertex())
            at[i] = out.add_vertex(K::Point_3(m.points[i].x, m.points[i].y, m.points[i].z));
        return at[i];
    };
    for (const std::vector<int>& f : m.faces)
        for (size_t k = 1; k + 1 < f.size(); ++k) out.add_face(vertex(f[0]), vertex(f[k]), vertex(f[k + 1]));
    return out;
}

double Volume(const Mesh& m) { return CGAL::to_double(PMP::volume(m)); }

}  // namespace

// The 4 x 0.3 x 2.5 wall with a 1 x 1.2 opening drilled through: straight in one stage and in two,
// and mitred along the bisector of the wall's end corner (the section narrows from 1 to 0.7).
TEST(WinDoorCgal, WallMinusDrill)
{
    OpeningWall w;
    ASSERT_TRUE(w.Ready()) << w.Why();
    Mesh wall = ToCgal(FacesOf(*w.volumes.m_volumes->objs[0]));
    ASSERT_TRUE(CGAL::is_closed(wall));
    ASSERT_TRUE(PMP::does_bound_a_volume(wall));
    EXPECT_NEAR(Volume(wall), 3.0, 1e-9);
    struct Case {
        const char* name;
        double left0;
        double offset;
        int left;
        double drill;
    };
    const double mitred = 1.2 * 0.3 * (1.0 + 0.7) / 2;
    const Case cases[] = {
        {"one stage", 2.5, 0.0, 0, 0.36},
        {"two stages", 2.5, -0.05, 0, 0.36},
        {"mitred at the end corner", 4.0, -0.05, 1, mitred},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpeningBuilder o(&w.volumes, {{kFrontWall, c.offset, 0}});
        o.Corners(1, c.left, 0);
        ASSERT_TRUE(o.Create(FaceRect(c.left0)));
        ASSERT_NE(o.drill.Obj(), nullptr);
        Mesh drill = ToCgal(FacesOf(*o.drill.Obj()));
        ASSERT_TRUE(CGAL::is_closed(drill));
        ASSERT_TRUE(PMP::does_bound_a_volume(drill));
        EXPECT_NEAR(Volume(drill), c.drill, 1e-9);
        Mesh a = wall, b = drill, out;
        ASSERT_TRUE(PMP::corefine_and_compute_difference(a, b, out));
        EXPECT_NEAR(Volume(out), 3.0 - c.drill, 1e-9);
    }
}
