// The real-time boolean over a generated, seeded corpus, run as the tools run it: every result (the
// host's remaining polygons and the written ones) must be closed after welding within tol, with a
// positive volume equal to the analytic one, without crossing triangles and without NaN. Cases
// the method cannot do are listed below, printed with their report, never skipped silently.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/mesh/tests/BooleanCorpus.h"

namespace {

using namespace volume_test;

TEST(CVolumesCorpus, EveryResultIsAClosedSolidOfTheRightVolume)
{
    int failed = 0;
    for (const Case& c : Corpus()) {
        const Outcome o = RunCase(c);
        const Report r = Check(o.faces, c.tol);
        const double rel = c.axisAligned ? 1e-9 : 1e-6;
        const double dv = std::fmax(0.0, std::fabs(r.volume - c.volume) - c.slack);
        const double err = dv / std::fmax(std::fabs(c.volume), 1e-300);
        const bool ok = r.finite && r.openEdges == 0 && r.crossings == 0 && r.volume > 0 && err <= rel;
        if (KnownCases().count(c.name)) {
            std::printf("known case %s: %s (expected volume %.12g)%s\n", c.name.c_str(), r.Text().c_str(), c.volume,
                        ok ? " now holds" : "");
            continue;
        }
        if (!ok) ++failed;
        EXPECT_TRUE(ok) << c.name << ": " << r.Text() << ", expected volume " << c.volume << ", relative error " << err;
    }
    EXPECT_EQ(failed, 0);
}

// Mode 4 removes exactly the host polygons that the new geometry cuts and adds nothing.
TEST(CVolumesCorpus, CutModeRemovesExactlyTheCutPolygons)
{
    struct Row {
        V3 lo, hi;
        std::vector<int> removed;  // host faces: z 0, z 1, x 0, x 1, y 0, y 1
    };
    const Row rows[] = {
        {{0.5, 0.2, 0.2}, {1.5, 0.8, 0.8}, {3}},
        {{0.5, 0.2, 0.5}, {1.5, 0.8, 1.5}, {1, 3}},
        {{-0.5, 0.2, 0.2}, {1.5, 0.8, 0.8}, {2, 3}},
        {{0.2, 0.2, 0.2}, {0.8, 0.8, 0.8}, {}},
    };
    for (const Row& row : rows) {
        FakeElements host;
        AddHostFaces(host, BoxFaces({0, 0, 0}, {1, 1, 1}));
        CVolumes vol(host, true, false);
        FakeElements tool;
        Polys b(tool);
        AddMeshFaces(b, BoxFaces(row.lo, row.hi));
        Polys out(host);
        DynamicArray<int> removed;
        vol.BooleanRT_UV(out, &removed, b, nullptr, RTBOOL_CUT, 1e-6);
        std::vector<int> got(removed.m_array, removed.m_array + removed.m_count);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, row.removed) << row.lo.x << " " << row.lo.z;
        EXPECT_EQ(out.pols.Count(), 0);
    }
}

}  // namespace
