// The real-time boolean against CGAL's corefinement (exact kernel) on the corpus of the robustness
// test: the same solids, the same steps, the volumes compared (relative kVolumeRel, plus what faces
// within tol of each other allow), and for walls intersected with a tool of many boxes the number
// of shells too. Results with a
// non-manifold edge, which corefinement refuses, are compared with the analytic volume by the
// robustness test only and listed here.

#include <gtest/gtest.h>

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/connected_components.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Surface_mesh.h>

#include <cstdio>
#include <map>
#include <tuple>

#include "core/mesh/tests/BooleanCorpus.h"
#include "core/mesh/tests/CgalFanMesh.h"
#include "core/mesh/tests/SolidCheck.h"

namespace {

using namespace volume_test;
using K = CGAL::Exact_predicates_exact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<K::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

// The faces (convex) as fans of triangles, vertices shared by position.
Mesh ToMesh(const Solid& s) { return CgalFanMesh<Mesh>(s); }

// The exact volume rounded to the nearest double.
double Volume(const Mesh& m)
{
    const K::FT v = PMP::volume(m);
    const std::pair<double, double> iv = CGAL::to_interval(CGAL::exact(v));
    return 0.5 * (iv.first + iv.second);
}

TEST(BooleanCgal, CorpusVolumesAgreeWithCorefinement)
{
    for (const Case& c : Corpus()) {
        if (!c.cgalManifold || c.existing.size() != 1) {
            std::printf("compared with the analytic volume only: %s\n", c.name.c_str());
            continue;
        }
        Mesh a = ToMesh(c.existing[0]);
        bool done = true;
        for (const Step& st : c.steps) {
            Mesh b = ToMesh(st.b), out;
            bool ok = false;
            if (st.mode == RTBOOL_ADD) ok = PMP::corefine_and_compute_union(a, b, out);
            else if (st.mode == RTBOOL_SUB) ok = PMP::corefine_and_compute_difference(a, b, out);
            else if (st.mode == RTBOOL_INT) ok = PMP::corefine_and_compute_intersection(a, b, out);
            if (!ok) {
                done = false;
                break;
            }
            a = out;
        }
        ASSERT_TRUE(done) << c.name << ": corefinement refused the case";
        const double ref = Volume(a);
        const Outcome o = RunCase(c);
        const Report r = Check(o.faces, c.tol);
        const double dv = std::fmax(0.0, std::fabs(r.volume - ref) - c.slack);
        EXPECT_NEAR(ref, c.volume, 1e-12 * std::fmax(1.0, c.volume) + c.slack)
            << c.name << ": reference against analytic";
        if (KnownCases().count(c.name)) {
            std::printf("known case %s: ours %.12g%s, CGAL %.12g\n", c.name.c_str(), r.volume,
                        o.refused ? " (refused)" : "", ref);
            continue;
        }
        EXPECT_FALSE(o.refused) << c.name << ": refused";
        EXPECT_LE(dv, kVolumeRel * std::fabs(ref)) << c.name << ": ours " << r.volume << ", CGAL " << ref;
        if (c.family == "multibox") {
            // The pieces of the wall the tool's boxes leave: as many shells as corefinement's.
            std::map<Mesh::Face_index, std::size_t> ids;
            const std::size_t parts = PMP::connected_components(a, boost::make_assoc_property_map(ids));
            EXPECT_EQ(std::size_t(CheckSolid(o.faces, c.tol).shells), parts) << c.name << ": shells";
        }
    }
}

}  // namespace
