// The shingle roof in the two handednesses: the 9.5 x 6 m gable wound outward under the identity
// frame (Cinema 4D) and wound the other way under LightWave's frame (X along -x) give the same
// shingles, each wound as its roof; the outward roof under LightWave's frame is refused as the
// host would never hand it in (no slope faces up).
#include <gtest/gtest.h>

#include <cmath>

#include "core/library/ShingleRoof.h"
#include "core/mesh/Polys.h"
#include "testing/host/TestSysIO.h"
#include "testing/library/ShingleFixtures.h"
#include "testing/scene/MeshChecks.h"

namespace {

using V = Vec3<double>;

struct Built {
    double volume = 0;
    int polygons = 0;
    bool closed = false;
};

// The gable with a regular and a ridge shingle, in host under frame, wound outward or not.
Built Build(SysIO::e_HostBuild host, const CSys<double>& frame, bool outward)
{
    ShingleRoofBench b;
    TheTestSysIO().hostBuild = host;  // the bench puts its host back
    b.SetRoof([outward](Polys& m) {
        MakeGableRoof(m, 9.5, 6, 2);
        if (!outward) m.FlipPolysUV();
    });
    b.shapes.Add(0, V(1, 0.5, 0.02));
    b.shapes.Add(3, V(0.4, 0.5, 0.1));
    b.preset.m_values[ShinglesPreset::OverlayX] = 0.1;
    b.preset.m_values[ShinglesPreset::OverlayY] = 0.2;
    b.preset.m_values[ShinglesPreset::OverlayTop] = 0.1;
    Polys out(b.elements);
    b.roof.BuildShingles(out, frame, b.preset, b.shapes.set, ShingleRoof::kTolerance, nullptr);
    const MeshReport r = CheckMesh(FacesOf(out));
    return Built{r.volume, out.pols.Count(), r.Closed()};
}

}  // namespace

TEST(ShingleRoof, EachHostsRoofGivesTheSameShinglesWoundAsItsRoof)
{
    CSys<double> lightWave;
    lightWave.AllocPAxisLeft(2);
    const Built c4d = Build(SysIO::HostBuild_Cinema4D, CSys<double>::World(), true);
    const Built lw = Build(SysIO::HostBuild_LightWave, lightWave, false);
    EXPECT_TRUE(c4d.closed);
    EXPECT_TRUE(lw.closed);
    EXPECT_GT(c4d.volume, 2.0);
    EXPECT_EQ(lw.polygons, c4d.polygons);
    EXPECT_NEAR(lw.volume, -c4d.volume, 1e-9);
    // An outward roof is not what LightWave hands in: its slopes face down in that frame.
    EXPECT_EQ(Build(SysIO::HostBuild_LightWave, lightWave, true).polygons, 0);
}
