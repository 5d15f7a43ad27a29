// The automatic roof over box and L-shaped parents against CGAL's interior straight skeleton
// (Epick) of the same footprint: its hip and ridge edges lie over the skeleton's bisectors, edge
// for edge, and every roof vertex stands over a skeleton vertex at the base height plus its offset
// time times tan(slope) (1e-9).

#include <gtest/gtest.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_2.h>
#include <CGAL/create_straight_skeleton_2.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/objects/host/AutoRoofObj.h"
#include "core/options/Opt.h"
#include "testing/objects/ObjectBench.h"
#include "testing/objects/PickParents.h"
#include "testing/objects/WallDraw.h"

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;
using K = CGAL::Exact_predicates_inexact_constructions_kernel;

constexpr double kTol = 1e-9;

struct Skeleton {
    std::vector<V3> nodes;                 // plan position, offset time
    std::vector<std::pair<V2, V2>> edges;  // the bisectors of positive length, once each
};

Skeleton SkeletonOf(const std::vector<V2>& outline)
{
    CGAL::Polygon_2<K> poly;
    for (const V2& p : outline) poly.push_back(K::Point_2(p.x, p.y));
    Skeleton out;
    auto ss = CGAL::create_interior_straight_skeleton_2(poly.vertices_begin(), poly.vertices_end());
    if (!ss) return out;
    for (auto v = ss->vertices_begin(); v != ss->vertices_end(); ++v)
        out.nodes.push_back(V3(CGAL::to_double(v->point().x()), CGAL::to_double(v->point().y()), v->time()));
    for (auto h = ss->halfedges_begin(); h != ss->halfedges_end(); ++h) {
        if (!h->is_bisector() || h->id() > h->opposite()->id()) continue;
        const auto& a = h->vertex()->point();
        const auto& b = h->opposite()->vertex()->point();
        const V2 pa(CGAL::to_double(a.x()), CGAL::to_double(a.y())), pb(CGAL::to_double(b.x()), CGAL::to_double(b.y()));
        if ((pa - pb).Length() > kTol) out.edges.push_back({pa, pb});
    }
    return out;
}

bool SameEdge(const std::pair<V2, V2>& a, const std::pair<V2, V2>& b)
{
    return ((a.first - b.first).Length() < kTol && (a.second - b.second).Length() < kTol) ||
           ((a.first - b.second).Length() < kTol && (a.second - b.first).Length() < kTol);
}

// The roof's edges off the base plane z = base, in plan, once each.
std::vector<std::pair<V2, V2>> RoofEdges(const MeshFaces& m, double base)
{
    std::vector<std::pair<V2, V2>> out;
    for (const std::vector<int>& f : m.faces)
        for (size_t k = 0; k < f.size(); ++k) {
            const V3 a = m.points[size_t(f[k])], b = m.points[size_t(f[(k + 1) % f.size()])];
            if (std::fabs(a.z - base) < kTol && std::fabs(b.z - base) < kTol) continue;
            const std::pair<V2, V2> e{V2(a.x, a.y), V2(b.x, b.y)};
            bool seen = false;
            for (const auto& o : out) seen = seen || SameEdge(o, e);
            if (!seen) out.push_back(e);
        }
    return out;
}

struct Case {
    const char* what;
    WallChain chain;  // drawn on its left, width wide
    double width, height;
    std::vector<V2> outline;  // the footprint, anticlockwise
};

}  // namespace

TEST(AutoRoofCgal, EdgesAndHeightsFollowTheSkeleton)
{
    const Case cases[] = {
        {"square", {{V3(0, 0, 0), V3(2, 0, 0)}, false}, 2, 3, {V2(0, 0), V2(2, 0), V2(2, 2), V2(0, 2)}},
        {"rectangle", {{V3(0, 0, 0), V3(5, 0, 0)}, false}, 2, 1, {V2(0, 0), V2(5, 0), V2(5, 2), V2(0, 2)}},
        {"L",
         {{V3(0, 0, 0), V3(4, 0, 0), V3(4, 3, 0)}, false},
         1,
         2.5,
         {V2(0, 0), V2(4, 0), V2(4, 3), V2(3, 3), V2(3, 1), V2(0, 1)}},
    };
    for (const Case& c : cases)
        for (double slope : {0.7853981633974483, 0.5, 1.2}) {
            const std::string what = std::string(c.what) + " at " + std::to_string(slope);
            const Skeleton skeleton = SkeletonOf(c.outline);
            ASSERT_FALSE(skeleton.edges.empty()) << what;
            ObjectBench bench;
            RecWrap* parent = BuildWallParent(bench, c.chain, 0, c.width, c.height);
            ASSERT_NE(parent, nullptr) << what;
            GObj* roof = bench.Make(AutoRoofObj::kShortKey, "roof", parent);
            ASSERT_NE(roof, nullptr) << what;
            ASSERT_TRUE(ObjectBench::SetDouble(*roof, "SideSlope", slope));
            ASSERT_TRUE(bench.Build(*roof)) << what;
            const MeshFaces m = ObjectBench::Mesh(*roof);
            const MeshReport r = CheckMesh(m);
            EXPECT_TRUE(r.Solid()) << what << ": " << r.Text();

            // Every vertex over a skeleton vertex, at the base plus time x tan(slope).
            std::vector<bool> used(m.points.size(), false);
            for (const std::vector<int>& f : m.faces)
                for (int i : f) used[size_t(i)] = true;
            for (size_t i = 0; i < m.points.size(); ++i) {
                if (!used[i]) continue;
                const V3& p = m.points[i];
                const V3* node = nullptr;
                for (const V3& n : skeleton.nodes)
                    if (std::fabs(n.x - p.x) < kTol && std::fabs(n.y - p.y) < kTol) node = &n;
                ASSERT_NE(node, nullptr) << what << ": (" << p.x << ", " << p.y << ", " << p.z << ")";
                EXPECT_NEAR(p.z, c.height + node->z * std::tan(slope), kTol) << what << ": point " << i;
            }
            // The hips and ridges are the bisectors.
            const std::vector<std::pair<V2, V2>> edges = RoofEdges(m, c.height);
            EXPECT_EQ(edges.size(), skeleton.edges.size()) << what;
            for (const auto& e : edges) {
                bool found = false;
                for (const auto& s : skeleton.edges) found = found || SameEdge(e, s);
                EXPECT_TRUE(found) << what << ": (" << e.first.x << ", " << e.first.y << ") - (" << e.second.x << ", "
                                   << e.second.y << ")";
            }
        }
}
