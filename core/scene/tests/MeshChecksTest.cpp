// The shared checks of a built mesh (testing/scene) on solids whose facts are known.
#include "core/mesh/tests/VolumeFixtures.h"
#include "testing/scene/MeshChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using V3 = Vec3<double>;
using volume_test::BoxFaces;
using volume_test::Loop;

// A ring of n quads around the Z axis between radii r and R, z from 0 to h, outward.
std::vector<Loop> RingFaces(double r, double R, double h, int n)
{
    std::vector<Loop> out;
    auto at = [&](int k, double rad, double z) {
        // The remainder brings the last corner back to k = 0, so it gets exactly the coordinates
        // of the first. The sine of a full turn is not exactly 0 in floating point, and the ring
        // would be left with a tiny gap.
        const double a = 2 * 3.141592653589793 * (k % n) / n;
        return V3(rad * std::cos(a), rad * std::sin(a), z);
    };
    for (int k = 0; k < n; ++k) {
        out.push_back({at(k, r, h), at(k, R, h), at(k + 1, R, h), at(k + 1, r, h)});  // top
        out.push_back({at(k, r, 0), at(k + 1, r, 0), at(k + 1, R, 0), at(k, R, 0)});  // bottom
        out.push_back({at(k, R, 0), at(k + 1, R, 0), at(k + 1, R, h), at(k, R, h)});  // outer
        out.push_back({at(k, r, 0), at(k, r, h), at(k + 1, r, h), at(k + 1, r, 0)});  // inner
    }
    return out;
}

std::vector<Loop> Join(std::vector<Loop> a, const std::vector<Loop>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<Loop> Reversed(std::vector<Loop> faces)
{
    // Reversing the corner order turns every normal around, which changes the sign of the volume
    // and keeps the mesh closed.
    for (Loop& l : faces) std::reverse(l.begin(), l.end());
    return faces;
}

}  // namespace

TEST(MeshChecks, KnownSolids)
{
    std::vector<Loop> open = BoxFaces(V3(0, 0, 0), V3(1, 1, 1));
    // Removing one square leaves 4 edges with a single face each, the 4 bad edges of the table.
    open.pop_back();
    std::vector<Loop> twisted = BoxFaces(V3(0, 0, 0), V3(1, 1, 1));
    // The turned face runs along its 4 edges in the same direction as its neighbours, so these
    // edges are bad although no face is missing.
    std::reverse(twisted[0].begin(), twisted[0].end());
    // The square ring (4 quads about the axis, radii 1 and 2) has 16 points, 32 edges, 16 faces.
    const double ringVolume = 2 * (4 - 1) * 1.0;
    // A volume of NaN means that neither the volume nor the outward flag is checked. The genus
    // follows from points - edges + faces = 2 * (shells - genus): the ring gives 16 - 32 + 16 = 0,
    // hence 1 shell and genus 1. The crossing cubes have volume 2, so their overlap counts twice.
    struct Case {
        const char* what;
        std::vector<Loop> faces;
        int points, faces_, edges, badEdges, shells, genus;
        bool closed, outward, crossing, finite;
        double volume;
    } cases[] = {
        {"unit cube", BoxFaces(V3(0, 0, 0), V3(1, 1, 1)), 8, 6, 12, 0, 1, 0, true, true, false, true, 1},
        {"inside out", Reversed(BoxFaces(V3(0, 0, 0), V3(1, 1, 1))), 8, 6, 12, 0, 1, 0, true, false, false, true, -1},
        {"open box", open, 8, 5, 12, 4, 1, 0, false, true, false, true, std::nan("")},
        {"a face turned", twisted, 8, 6, 12, 4, 1, 0, false, true, false, true, std::nan("")},
        {"ring", RingFaces(1, 2, 1, 4), 16, 16, 32, 0, 1, 1, true, true, false, true, ringVolume},
        {"two cubes apart", Join(BoxFaces(V3(0, 0, 0), V3(1, 1, 1)), BoxFaces(V3(3, 0, 0), V3(4, 2, 1))), 16, 12, 24, 0,
         2, 0, true, true, false, true, 3},
        {"two cubes crossing", Join(BoxFaces(V3(0, 0, 0), V3(1, 1, 1)), BoxFaces(V3(0.5, 0.3, 0.6), V3(1.5, 1.3, 1.6))),
         16, 12, 24, 0, 2, 0, true, true, true, true, 2},
    };
    for (const Case& c : cases) {
        const MeshReport r = CheckMesh(FacesOf(c.faces));
        EXPECT_EQ(r.points, c.points) << c.what;
        EXPECT_EQ(r.faces, c.faces_) << c.what;
        EXPECT_EQ(r.edges, c.edges) << c.what;
        EXPECT_EQ(r.badEdges, c.badEdges) << c.what;
        EXPECT_EQ(r.shells, c.shells) << c.what;
        // A genus is only meaningful for a closed mesh, so the column is ignored in the open
        // cases.
        if (c.closed) {
            EXPECT_EQ(r.genus, c.genus) << c.what;
        }
        EXPECT_EQ(r.Closed(), c.closed) << c.what;
        EXPECT_EQ(r.crossings > 0, c.crossing) << c.what;
        EXPECT_EQ(r.finite, c.finite) << c.what;
        if (!std::isnan(c.volume)) {
            EXPECT_NEAR(r.volume, c.volume, 1e-12) << c.what;
            EXPECT_EQ(r.Outward(), c.outward) << c.what;
        }
        EXPECT_EQ(r.Solid(), c.closed && c.outward && !c.crossing && c.finite) << c.what << ": " << r.Text();
    }
}

TEST(MeshChecks, HostFacesSkipRemovedAndOtherKinds)
{
    FakeElements host;
    volume_test::AddHostFaces(host, BoxFaces(V3(0, 0, 0), V3(1, 2, 3)));
    host.AddElem({0, 1}, FakeElements::NurbsCurve);
    // A loose triangle that would leave the mesh open, add a seventh face and stretch the box to
    // (6, 6, 5) if it were counted. Its index is kept so that it can be marked as removed.
    const int extra = volume_test::AddHostFaces(host, {{V3(5, 5, 5), V3(6, 5, 5), V3(6, 6, 5)}});
    host.removed.Add(extra, 4);
    const MeshReport r = CheckMesh(FacesOf(host));
    EXPECT_TRUE(r.Solid()) << r.Text();
    EXPECT_EQ(r.faces, 6);
    EXPECT_NEAR(r.volume, 6, 1e-12);
    EXPECT_NEAR(SignedVolume(host, 4), 6, 1e-12);
    EXPECT_EQ(SignedVolume(host, 3), 0);
    V3 lo, hi;
    FacePointBox(host, lo, hi);
    EXPECT_EQ(lo, V3(0, 0, 0));
    EXPECT_EQ(hi, V3(1, 2, 3));
}

TEST(MeshChecks, APointNotFiniteFailsWithoutWelding)
{
    MeshFaces m = FacesOf(BoxFaces(V3(0, 0, 0), V3(1, 1, 1)));
    // Spoiled after the faces are built. They still share this corner, so the mesh counts as
    // closed, and the bad coordinate alone makes it fail as a solid.
    m.points[3].z = std::numeric_limits<double>::quiet_NaN();
    const MeshReport r = CheckMesh(m);
    EXPECT_FALSE(r.finite);
    EXPECT_TRUE(r.Closed());
    EXPECT_FALSE(r.Solid());
}
