// The wall against CGAL: the two outlines of a "Center" ring are CGAL's mitred offsets of the
// chain by half the width each way (the straight skeleton's offsets, inward and outward), and the
// extruded ring is a closed, outward solid without self-intersection whose volume is the band's
// area times the height, as CGAL's Polygon_mesh_processing measures it. A wall cutting another
// through the boolean writer leaves the volume of CGAL's corefined difference of the two.

#include <gtest/gtest.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_2.h>
#include <CGAL/create_offset_polygons_2.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/mesh/tests/VolumeFixtures.h"
#include "core/objects/host/WallObj.h"
#include "core/objects/reftests/cgal/SolidCgal.h"
#include "core/scene/tests/GObjEditHost.h"
#include "testing/objects/WallDraw.h"

namespace {

using V3 = Vec3<double>;
using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Polygon = CGAL::Polygon_2<K>;

constexpr int kCenter = 2;

Polygon ToPolygon(const std::vector<V3>& pts)
{
    Polygon p;
    for (const V3& v : pts) p.push_back(K::Point_2(v.x, v.y));
    return p;
}

// CGAL's offsets of the outline by d: inward and outward (the exterior call also gives a frame
// around everything, the polygon of largest area, which is dropped).
void Offsets(const Polygon& outline, double d, Polygon& inner, Polygon& outer)
{
    const auto in = CGAL::create_interior_skeleton_and_offset_polygons_2(d, outline);
    ASSERT_EQ(in.size(), 1u);
    inner = *in[0];
    const auto out = CGAL::create_exterior_skeleton_and_offset_polygons_2(d, outline);
    ASSERT_EQ(out.size(), 2u);
    const bool firstIsFrame = std::fabs(CGAL::to_double(out[0]->area())) > std::fabs(CGAL::to_double(out[1]->area()));
    outer = *out[firstIsFrame ? 1 : 0];
}

// Every point of ring lies within tol of a vertex of p, and each vertex of p has one of them.
bool SameVertices(const std::vector<V3>& ring, const Polygon& p, double tol)
{
    if (ring.size() != p.size()) return false;
    for (const V3& v : ring) {
        bool hit = false;
        for (auto it = p.vertices_begin(); it != p.vertices_end() && !hit; ++it)
            hit = std::fabs(CGAL::to_double(it->x()) - v.x) <= tol &&
                  std::fabs(CGAL::to_double(it->y()) - v.y) <= tol && std::fabs(v.z) <= tol;
        if (!hit) return false;
    }
    return true;
}

std::vector<V3> RegularGon(int n, double r)
{
    std::vector<V3> p;
    for (int k = 0; k < n; ++k) p.push_back(V3(r * std::cos(2 * VEC_PI * k / n), r * std::sin(2 * VEC_PI * k / n), 0));
    return p;
}

}  // namespace

TEST(WallCgal, CenterRingsAreTheMitredOffsetsOfTheChain)
{
    const struct {
        const char* what;
        std::vector<V3> chain;
    } rings[] = {
        {"4 m square", {V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0)}},
        {"regular 12-gon", RegularGon(12, 2.0)},
    };
    for (const auto& r : rings)
        for (double w : {0.2, 0.5}) {
            SCOPED_TRACE(r.what);
            SCOPED_TRACE(w);
            Polygon inner, outer;
            ASSERT_NO_FATAL_FAILURE(Offsets(ToPolygon(r.chain), w / 2, inner, outer));

            WallObj flat;
            DrawWall(flat, {r.chain, true}, kCenter, w, false, 2.2);
            ASSERT_TRUE(flat.AllocWall());
            std::vector<V3> first, second;
            const Polys& m = flat.m_polys;
            ASSERT_EQ(m.pnts.pos.m_count, 2 * int(r.chain.size()));
            for (int j = 0; j < int(r.chain.size()); ++j) {
                first.push_back(m.pnts.pos[2 * j]);
                second.push_back(m.pnts.pos[2 * j + 1]);
            }
            EXPECT_TRUE((SameVertices(first, inner, 1e-9) && SameVertices(second, outer, 1e-9)) ||
                        (SameVertices(first, outer, 1e-9) && SameVertices(second, inner, 1e-9)));

            WallObj solid;
            DrawWall(solid, {r.chain, true}, kCenter, w, true, 2.2);
            ASSERT_TRUE(solid.AllocWall());
            const MeshFaces faces = FacesOf(solid.m_polys);
            const MeshReport ours = CheckMesh(faces);
            const solid_cgal::Facts cgal = solid_cgal::FactsOf(faces);
            ASSERT_TRUE(cgal.built);
            EXPECT_TRUE(ours.Solid()) << ours.Text();
            EXPECT_EQ(ours.genus, 1);
            EXPECT_TRUE(cgal.closed);
            EXPECT_TRUE(cgal.outward);
            EXPECT_FALSE(cgal.intersects);
            const double band = std::fabs(CGAL::to_double(outer.area())) - std::fabs(CGAL::to_double(inner.area()));
            EXPECT_NEAR(cgal.volume, band * 2.2, 1e-9);
            EXPECT_NEAR(ours.volume, cgal.volume, 1e-9);
        }
}

// The cut a "Sub" wall makes in its parent, through the writer the modifier step uses
// (GObj::WriteLegacy, reduced), the child's faces cutting the parent's as host faces: the parent wall (0, 0) to
// (2, 0), "Left", 2 wide and 2 high, less the child along y = 1 from x = -1 to 3, 0.2 wide, 1 high,
// 0.5 up, is CGAL's corefined difference of the two solids.
TEST(WallCgal, ACutWallLeavesTheCorefinedDifference)
{
    WallObj parent, child;
    DrawWall(parent, {{V3(0, 0, 0), V3(2, 0, 0)}, false}, 0, 2.0, true, 2.0);
    DrawWall(child, {{V3(-1, 1, 0), V3(3, 1, 0)}, false}, kCenter, 0.2, true, 1.0);
    ASSERT_TRUE(parent.AllocWall());
    ASSERT_TRUE(child.AllocWall());
    for (int i = 0; i < child.m_polys.pnts.pos.m_count; ++i) child.m_polys.pnts.pos.m_array[i].z += 0.5;

    std::vector<volume_test::Loop> parentLoops;
    volume_test::CollectLoops(parentLoops, parent.m_polys);
    gobj_test::RecElements host;
    volume_test::AddHostFaces(host, parentLoops);
    GObj target(host);
    ASSERT_TRUE(target.AllocVolumesUV(false, false));
    std::vector<volume_test::Loop> childLoops;
    volume_test::CollectLoops(childLoops, child.m_polys);
    FakeElements own;
    GObj cutter(own);
    volume_test::AddMeshFaces(cutter.m_polys, childLoops);
    cutter.WriteLegacy(RTBOOL_SUB, false, 0.01, 1, &target, CSys<double>::World(), false, 1e-6, nullptr);
    ASSERT_FALSE(host.Removed().empty());
    std::vector<volume_test::Loop> result;
    volume_test::CollectHostLoops(result, host, host.removed);
    for (const std::vector<V3>& c : host.polCorners) result.push_back(c);
    const MeshReport ours = CheckMesh(FacesOf(result), 1e-9);
    EXPECT_TRUE(ours.Solid()) << ours.Text();
    EXPECT_EQ(ours.genus, 1);

    double want = 0;
    ASSERT_TRUE(solid_cgal::CorefinedVolume(FacesOf(parent.m_polys), FacesOf(child.m_polys),
                                            solid_cgal::Boolean::Difference, want));
    EXPECT_NEAR(want, 7.6, 1e-9);
    EXPECT_NEAR(ours.volume, want, 1e-9);
}
