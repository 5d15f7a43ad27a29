// Shingles clipped to their roof polygon's slab against CGAL's corefinement (exact kernel): each
// clipped shingle keeps the volume of the intersection of the whole shingle with the slab, and is
// closed, outward and finite; a shingle inside is kept whole and one outside is dropped.
#include <gtest/gtest.h>

#include <vector>

#include "core/library/RoofPolygon.h"
#include "core/mesh/CVolumes.h"
#include "core/mesh/CutEdg.h"
#include "testing/library/ShingleFixtures.h"
#include "testing/scene/MeshChecks.h"
#include "testing/scene/SolidCgal.h"

// Each roof slope is made into a slab, and one shingle is placed at six positions on it.
// ClipToSlab() works on the mesh, CGAL computes the same intersection exactly, and the two volumes
// are compared.
TEST(ShingleCgal, ClippedShingleIsTheIntersection)
{
    ShingleRoofBench b;
    b.SetRoof([](Polys& m) { MakeGableRoof(m, 9.5, 6, 2); });
    b.shapes.Add(0, Vec3<double>(1, 0.5, 0.02));
    b.preset.m_values[ShinglesPreset::OverhangX] = 0.2;
    b.preset.m_values[ShinglesPreset::OverhangY] = 0.3;
    Polys& mesh = *b.roof.m_volumes->objs[0];
    DynamicArray<int> list;
    // The direction is straight up and the angle is 0.001 short of a right angle. The gable roof
    // must yield exactly its two slopes.
    mesh.ExportOrientedPoly(list, Vec3<double>(0, 0, 1), 1.5697963267948967, 0.001);
    ASSERT_EQ(list.m_count, 2);
    const double tol = ShingleRoof::kTolerance;
    for (int r = 0; r < list.m_count; ++r) {
        RoofPolygon R(mesh, list, list[r], CSys<double>::World(), tol);
        CVolumes volumes(b.elements, false, false);
        ASSERT_TRUE(R.CreateRoofVolume(volumes, b.preset, b.shapes.set, tol));
        const MeshFaces slabFaces = FacesOf(*volumes.objs[0]);
        // The slab is the reference for everything below, so it must be a proper solid, also by
        // the exact kernel, before any shingle is compared with it.
        ASSERT_TRUE(CheckMesh(slabFaces).Solid());
        ASSERT_TRUE(solid_cgal::ExactFactsOf(slabFaces).boundsVolume);
        struct Case {
            const char* what;
            double x, y;
            int kind;  // 0 clipped, 1 kept whole, 2 dropped
        };
        // The right, top and outside cases are placed from the box size, so they follow the
        // overhangs set above. The right one runs from W - 0.4 to W + 0.6 and so crosses the edge.
        const double W = R.boxWidth, H = R.boxHeight;
        const Case cases[] = {
            {"lower left corner", -0.5, -0.25, 0},
            {"eave", 4.1, -0.3, 0},
            {"right side", W - 0.4, 1.3, 0},
            {"top", 3.3, H - 0.2, 0},
            {"inside", 4, 1, 1},
            {"outside", W + 2, 1, 2},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            CSys<double> cs;
            R.frame.CalcPntCsToWorld(cs.origin, c.x, c.y, 0);
            cs.I = R.frame.I;
            cs.J = R.frame.J * 0.5;
            cs.K = R.frame.K * 0.02;
            Polys shingle(b.shapes.set.regular->m_mesh, true, nullptr);
            shingle.TransfRightCStoPlatfCS(cs);
            Polys result(b.elements);
            bool cut = false;
            ASSERT_TRUE(RoofPolygon::ClipToSlab(result, cut, volumes, shingle, tol));
            // The flag is set only when the slab really cuts the shingle. Keeping it whole and
            // dropping it both leave the flag false.
            EXPECT_EQ(cut, c.kind == 0);
            double inter = 0;
            ASSERT_TRUE(solid_cgal::ExactCorefinedVolume(FacesOf(shingle), slabFaces, solid_cgal::Boolean::Intersection,
                                                         inter));
            if (c.kind == 0) {
                const MeshReport rep = CheckMesh(FacesOf(result));
                EXPECT_TRUE(rep.Closed() && rep.Outward() && rep.finite) << rep.Text();
                EXPECT_NEAR(rep.volume, inter, 1e-9);
                // The piece must be smaller than the whole 0.01 by more than 1e-6, so a shingle
                // returned uncut cannot pass as clipped.
                EXPECT_LT(rep.volume, 0.5 * 0.02 - 1e-6);
            } else {
                // An uncut shingle lies wholly on one side, so the middle of its base decides for
                // all of it. The exact intersection must then be the full 0.01 or nothing.
                const bool inside = volumes.CalcPointInside(0, cs.origin + cs.I * 0.5 + cs.J * 0.5, 1e-10);
                EXPECT_EQ(inside, c.kind == 1);
                EXPECT_NEAR(inter, c.kind == 1 ? 0.01 : 0.0, 1e-9);
            }
        }
    }
}
