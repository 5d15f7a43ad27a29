// The roof builder against CGAL's interior straight skeleton (Epick) of the same footprint, where
// equal slopes make the two one roof: hipped rectangles, n-gons with their sides on the circle
// ("Edge"), and closed line roofs over a square and a regular 12-gon (the band as a polygon with
// a hole). Every roof vertex is a contour or skeleton vertex whose offset time times tan(slope) is
// its height, and every slope stands over one skeleton face, vertex for vertex (1e-9).

#include <gtest/gtest.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_with_holes_2.h>
#include <CGAL/create_straight_skeleton_2.h>
#include <CGAL/create_straight_skeleton_from_polygon_with_holes_2.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/curves/tests/FakeElements.h"
#include "core/mesh/Polys.h"
#include "core/objects/Roof.h"
#include "core/options/Options.h"

namespace {

using V3 = Vec3<double>;
using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Polygon = CGAL::Polygon_2<K>;

constexpr double kTol = 1e-9;

// The skeleton's faces as cycles of points at height time × tan(slope).
std::vector<std::vector<V3>> SkeletonFaces(const Polygon& outer, const std::vector<Polygon>& holes, double slope)
{
    CGAL::Polygon_with_holes_2<K> shape(outer);
    for (const Polygon& h : holes) shape.add_hole(h);
    auto ss = CGAL::create_interior_straight_skeleton_2(shape);
    std::vector<std::vector<V3>> out;
    if (!ss) return out;
    const double t = std::tan(slope);
    for (auto f = ss->faces_begin(); f != ss->faces_end(); ++f) {
        std::vector<V3> face;
        auto h = f->halfedge();
        const auto start = h;
        do {
            const auto v = h->vertex();
            face.push_back(V3(CGAL::to_double(v->point().x()), CGAL::to_double(v->point().y()), v->time() * t));
            h = h->next();
        } while (h != start);
        out.push_back(face);
    }
    return out;
}

// The points of a cycle without repeats (coincident skeleton nodes count once).
std::vector<V3> Distinct(const std::vector<V3>& pts)
{
    std::vector<V3> out;
    for (const V3& p : pts) {
        bool seen = false;
        for (const V3& q : out) seen = seen || (p - q).Length() < kTol;
        if (!seen) out.push_back(p);
    }
    return out;
}

bool SameSet(const std::vector<V3>& a, const std::vector<V3>& b)
{
    if (a.size() != b.size()) return false;
    for (const V3& p : a) {
        bool found = false;
        for (const V3& q : b) found = found || (p - q).Length() < kTol;
        if (!found) return false;
    }
    return true;
}

// Every point a face uses is a skeleton vertex at its height; every face but the base (the one in
// z = 0) has the vertices of one skeleton face.
void ExpectSkeletonRoof(const Polys& m, const std::vector<std::vector<V3>>& skeleton, const std::string& what)
{
    ASSERT_FALSE(skeleton.empty()) << what;
    std::vector<V3> nodes;
    for (const auto& f : skeleton) nodes.insert(nodes.end(), f.begin(), f.end());
    int slopes = 0;
    for (int p = 0; p < m.pols.Count(); ++p) {
        const Pol* pol = m.pols[p];
        if (!pol) continue;
        std::vector<V3> corners;
        bool flat = true;
        for (int k = 0; k < pol->Count(); ++k) {
            const V3 c = m.pnts.pos[pol->chain[k]];
            corners.push_back(c);
            flat = flat && std::fabs(c.z) < kTol;
            bool onSkeleton = false;
            for (const V3& n : nodes) onSkeleton = onSkeleton || (c - n).Length() < kTol;
            EXPECT_TRUE(onSkeleton) << what << ": polygon " << p << " corner " << k << " (" << c.x << ", " << c.y
                                    << ", " << c.z << ")";
        }
        if (flat) continue;
        ++slopes;
        const std::vector<V3> mine = Distinct(corners);
        int matches = 0;
        for (const auto& f : skeleton) matches += SameSet(mine, Distinct(f)) ? 1 : 0;
        EXPECT_EQ(matches, 1) << what << ": slope " << p;
    }
    EXPECT_EQ(slopes, int(skeleton.size())) << what;
}

Polygon Rectangle(double x, double y)
{
    Polygon p;
    for (const V3& c : {V3(-x / 2, -y / 2, 0), V3(x / 2, -y / 2, 0), V3(x / 2, y / 2, 0), V3(-x / 2, y / 2, 0)})
        p.push_back(K::Point_2(c.x, c.y));
    return p;
}

// The roof's base corners in z = 0, anticlockwise about +z (the base itself runs the other way).
Polygon BaseLoop(const Polys& m, const std::vector<int>& points)
{
    Polygon p;
    for (int i : points) p.push_back(K::Point_2(m.pnts.pos[i].x, m.pnts.pos[i].y));
    if (p.is_clockwise_oriented()) p.reverse_orientation();
    return p;
}

}  // namespace

TEST(RoofBuilderCgal, HippedRectangles)
{
    struct Case {
        double x, y, slope;
    } const cases[] = {{4, 2, VEC_PI / 4}, {2, 2, VEC_PI / 4}, {7, 3, VEC_PI / 6}};
    for (const Case& c : cases) {
        FakeElements host;
        Polys m(host);
        RoofShape s;
        s.type = Roof::kHipped;
        s.sideSlope = s.frontSlope = s.backSlope = c.slope;
        st_UV_OPTIONS uv;
        Roof::BuildRect(m, s, 0, c.x, c.y, -1, nullptr, uv, false);
        ExpectSkeletonRoof(m, SkeletonFaces(Rectangle(c.x, c.y), {}, c.slope),
                           "hipped " + std::to_string(c.x) + " x " + std::to_string(c.y));
    }
}

TEST(RoofBuilderCgal, EdgeNGons)
{
    for (int sides : {4, 8, 64}) {
        FakeElements host;
        Polys m(host);
        st_UV_OPTIONS uv;
        ASSERT_TRUE(Roof::BuildCirc(m, VEC_PI / 4, 0, 1, 1.5, nullptr, sides, -1, nullptr, uv));
        std::vector<int> base;
        for (int i = 0; i < sides; ++i) base.push_back(i);
        ExpectSkeletonRoof(m, SkeletonFaces(BaseLoop(m, base), {}, VEC_PI / 4), std::to_string(sides) + "-gon");
    }
}

// The band of a closed centre-line roof: its left and right eaves, the outer one the contour.
TEST(RoofBuilderCgal, ClosedLineRoofs)
{
    std::vector<std::vector<V3>> chains;
    chains.push_back({V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0)});
    std::vector<V3> dodecagon;
    for (int k = 0; k < 12; ++k) dodecagon.push_back(V3(4 * std::cos(k * VEC_PI / 6), 4 * std::sin(k * VEC_PI / 6), 0));
    chains.push_back(dodecagon);
    for (const auto& chain : chains) {
        VectorArray<V3, double> line;
        for (const V3& p : chain) line.Add(p, 13);
        line.Add(chain[0], 1);
        FakeElements host;
        Polys m(host);
        RoofShape s;
        s.type = Roof::kHipped;
        st_UV_OPTIONS uv;
        ASSERT_TRUE(Roof::BuildLine(m, s, line, 2, 1.0, -1, CSys<double>::World(), nullptr, uv));
        const int n = int(chain.size());
        std::vector<int> left, right;
        for (int i = 0; i < n; ++i) {
            left.push_back(i);
            right.push_back(n + i);
        }
        // Anticlockwise chains: the left eaves are the inner loop.
        Polygon outer = BaseLoop(m, right), hole = BaseLoop(m, left);
        hole.reverse_orientation();
        ExpectSkeletonRoof(m, SkeletonFaces(outer, {hole}, VEC_PI / 4), "ring of " + std::to_string(n));
    }
}
