// The real-time boolean over a generated, seeded corpus, run as the tools run it: every result (the
// host's remaining polygons and the written ones) must be closed after welding within tol (each
// edge used once each way where the result is manifold), with positive shells whose volume equals
// the analytic one, without crossing triangles and without NaN. Cases the method cannot do are
// listed in KnownCases(), printed with their reason and report, never skipped silently.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>

#include "core/mesh/tests/BooleanCorpus.h"
#include "core/mesh/tests/SolidCheck.h"

namespace {

using namespace volume_test;

TEST(CVolumesCorpus, EveryResultIsAClosedSolidOfTheRightVolume)
{
    // Per family: cases, failing cases, then the failures of each kind.
    std::map<std::string, std::array<int, kFailKinds + 2>> table;
    int failed = 0;
    for (const Case& c : Corpus()) {
        const Outcome o = RunCase(c);
        const SolidReport r = CheckSolid(o.faces, c.tol);
        const Verdict v = JudgeRun(o.refused, r, c.volume, c.slack, c.axisAligned ? 1e-9 : 1e-6, c.manifold);
        std::array<int, kFailKinds + 2>& row = table[c.family];
        ++row[0];
        row[1] += !v.Ok();
        for (int k = 0; k < kFailKinds; ++k) row[size_t(k) + 2] += v.fail[k];
        const auto known = KnownCases().find(c.name);
        if (known != KnownCases().end()) {
            std::printf("known case %s (%s): %s; %s (expected volume %.12g)%s\n", c.name.c_str(), known->second.c_str(),
                        v.Kinds().c_str(), r.Text().c_str(), c.volume, v.Ok() ? " now holds" : "");
            continue;
        }
        if (!v.Ok()) ++failed;
        EXPECT_TRUE(v.Ok()) << c.name << ": " << v.Kinds() << "; " << r.Text() << ", expected volume " << c.volume
                            << ", relative error " << v.error;
    }
    std::printf("%-10s %6s %6s", "family", "cases", "failed");
    for (int k = 0; k < kFailKinds; ++k) std::printf(" %8.8s", FailKindName(k));
    std::printf("\n");
    for (const auto& f : table) {
        std::printf("%-10s %6d %6d", f.first.c_str(), f.second[0], f.second[1]);
        for (int k = 0; k < kFailKinds; ++k) std::printf(" %8d", f.second[size_t(k) + 2]);
        std::printf("\n");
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
