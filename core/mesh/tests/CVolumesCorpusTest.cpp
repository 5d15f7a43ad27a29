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
#include "core/mesh/tests/SceneBytes.h"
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
        const Verdict v = JudgeRun(o.refused, r, c.volume, c.slack, kVolumeRel, c.manifold);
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

// Scenes the fuzz target found broken (the first two only with triangle faces in a turned frame):
// each result is right or its step refused, never open, crossed, NaN or with a shell turned
// inside out.
TEST(CVolumesCorpus, FuzzFoundScenesAreRightOrRefused)
{
    struct Row {
        const char* what;
        BoxScene scene;
        SceneVariant variant;
        int shells = -1;  // when set, the rules' answer in that many shells is required, not a refusal
    };
    std::vector<Row> rows;
    // A scene read from the bytes the fuzz target was given.
    const auto add = [&rows](const char* what, const std::uint8_t* bytes, std::size_t size, int shells = -1) {
        Row r{what, {}, {}, shells};
        ASSERT_TRUE(DecodeScene(bytes, size, r.scene, r.variant)) << what;
        rows.push_back(r);
    };
    {
        // An intersection leaving a sliver 1.25 tol wide wrote four faces whose welded points
        // 1.25 tol apart closed them: about the origin a shell of volume -6.9e-4. Its points lie
        // within tol of one plane: merged, it is nothing, and so is the result.
        const double t = 1e-6;
        BoxScene s;
        const auto box = [&s](V3 lo, V3 hi) {
            s.boxes.push_back({lo, hi, 0});
            return int(s.boxes.size()) - 1;
        };
        s.existing.push_back(box({-147.83, -163.82, -163.12}, {0, -11.14, 0}));
        s.steps.push_back(
            {{box({-147.83 - t, -163.82 - t, -163.12 - t}, {-t, -143.38, -163.11 - t})}, RTBOOL_ADD, false});
        s.steps.push_back(
            {{box({-1.25 * t, -163.82 - t, -163.12 - t}, {77.44, -143.38 - t, -163.11 - t})}, RTBOOL_INT, false});
        SceneVariant v;
        v.triangles = v.turnFrame = true;
        v.frameSeed = 9;
        v.diagonals = 0x9E3779B97F4A7C15ull;
        rows.push_back({"sliver intersection", s, v, 0});
    }
    {
        // A near-tol intersection with a tool turned by -1e-4 rad: volume -3.7e-7 about the origin.
        const std::uint8_t bytes[] = {
            0x33, 0x40, 0x0c, 0x00, 0x00, 0x00, 0xc2, 0x00, 0x41, 0xc8, 0x40, 0x5d, 0xb7, 0x64, 0x40, 0x00,
            0x2b, 0x40, 0xf8, 0xf8, 0x00, 0x00, 0x00, 0x00, 0xf8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
            0x10, 0xf8, 0xf8, 0x17, 0x06, 0x12, 0x40, 0x00, 0x3f, 0xf8, 0xf8, 0xf8, 0xf8, 0xf8, 0x26, 0x00,
            0x00, 0x00, 0xf8, 0xf8, 0xf8, 0xf8, 0xf8, 0xf8, 0xf8, 0xf8, 0xf8, 0xf8, 0x00, 0x40, 0xf8, 0xf8,
            0xf8, 0xf8, 0xf8, 0xf8, 0xf8, 0xf8, 0xf8, 0xf8, 0xf8, 0xf8, 0xf8, 0x00, 0x40, 0x00, 0x41,
        };
        add("turned near-tol intersection", bytes, sizeof bytes);
    }
    {
        // A union with a tool turned by 0.02 rad whose end swings about a corner staying 2e-7 from
        // the face the unturned end lay on: the solids meet along that corner's edge, which the
        // result uses twice each way; right, though the scene was taken as meeting in a face.
        const std::uint8_t bytes[] = {
            0x33, 0xff, 0xff, 0xff, 0xff, 0x05, 0x0c, 0x40, 0x00, 0x40, 0x00, 0x40, 0x00, 0x41, 0x90, 0x40, 0x19, 0x41,
            0x2c, 0x00, 0x40, 0x32, 0x40, 0x00, 0x40, 0x64, 0x40, 0x64, 0x40, 0x19, 0x40, 0xc8, 0x00, 0x40, 0x64, 0x40,
            0x00, 0x40, 0x64, 0x40, 0x96, 0x40, 0x19, 0x40, 0xaf, 0x00, 0x40, 0xc8, 0xc0, 0xfd, 0x40, 0x64, 0x40, 0xfa,
            0x40, 0x19, 0x40, 0x40, 0x00, 0x41, 0x2c, 0x00, 0x40, 0x40, 0x40, 0x19, 0x40, 0xc8, 0x19, 0x40, 0xc8,
        };
        add("union turned about a corner", bytes, sizeof bytes);
    }
    {
        // An intersection whose tool overlapped a box by 4 tol along one edge and touched its face
        // wrote a strip 64 long whose faces lie within 1e-8 of each other: merged, it has no
        // volume, yet it stood beside the result as a shell of its own (2e-12, summed about the origin
        // -1.6e-11).
        const std::uint8_t bytes[] = {
            0x33, 0x04, 0x0c, 0x1b, 0x00, 0x40, 0x00, 0x40, 0x00, 0x41, 0x90, 0x40, 0x19, 0x04, 0x0c, 0x1b, 0x00, 0x40,
            0x00, 0x40, 0x00, 0x41, 0x90, 0x40, 0x19, 0x41, 0x2c, 0x34, 0x40, 0x00, 0x40, 0x64, 0x40, 0x64, 0xc0, 0x19,
            0x40, 0xc8, 0x00, 0x40, 0x64, 0x7d, 0x00, 0x40, 0x64, 0x40, 0x96, 0x40, 0x19, 0x40, 0x64, 0xc0, 0x19, 0x40,
            0xc8, 0x00, 0x00, 0x00, 0x0e, 0x00, 0x00, 0x00, 0x40, 0x64, 0x40, 0x96, 0x40, 0x19, 0x40, 0xaf, 0x41, 0x2c,
            0x34, 0x40, 0x00, 0x40, 0x64, 0x40, 0x64, 0xc0, 0x19, 0x40, 0xc8, 0x00, 0x40, 0x64, 0x7d, 0x00, 0x40, 0x64,
            0x40, 0x96, 0x40, 0x19, 0x40, 0x64, 0xc0, 0x19, 0x40, 0xc8, 0x00, 0x00, 0x00, 0x0e, 0x00, 0x00, 0x00, 0x40,
            0x64, 0x40, 0x96, 0x40, 0x19, 0x40, 0xaf, 0x00, 0x40, 0xc8, 0x41, 0x5e, 0x40, 0x19, 0x40, 0xc8,
        };
        add("intersection leaving a flat strip", bytes, sizeof bytes, 1);
    }
    {
        // A union leaving, beside the result, a cube 2 tol wide 149 from the origin (volume about
        // 8e-18): summed about the origin it read -1.2e-12, the rounding of terms near 149^3.
        const std::uint8_t bytes[] = {
            0x33, 0x04, 0x0c, 0x7a, 0x40, 0x00, 0x40, 0x02, 0xad, 0xad, 0xad, 0xad, 0xad, 0xad, 0xad, 0xad, 0xad,
            0xad, 0xad, 0xad, 0xad, 0xad, 0xad, 0xad, 0xad, 0xad, 0xad, 0xad, 0xad, 0xad, 0x00, 0xad, 0xad, 0xad,
            0xad, 0xad, 0xad, 0xad, 0x00, 0x40, 0xad, 0xad, 0x41, 0x90, 0x40, 0x19, 0x41, 0x2c, 0x00, 0x40, 0x32,
            0x40, 0x00, 0x40, 0xc8, 0x40, 0x5d, 0x40, 0x32, 0x40, 0xfa, 0x40, 0x19, 0x40, 0x19, 0x40, 0xc8,
        };
        add("tiny cube far out", bytes, sizeof bytes);
    }
    {
        // Five differences on a box of triangles, the first a bar 113 long, 0.01 across, 4 tol inside
        // two faces and 4 tol beyond a third: its side faces' diagonals crossed that face within tol
        // of its long edges, and the cut met each corner as two points, the line broken. The bar was
        // not cut, and a later tool turned 1e-4 rad met the box's edge where the bar should have been:
        // an edge used twice each way.
        const std::uint8_t bytes[] = {
            0x41, 0x34, 0x40, 0x00, 0x40, 0x00, 0x40, 0x00, 0x41, 0x2c, 0x40, 0x96, 0xff, 0xff, 0xff, 0xff, 0xff, 0xae,
            0xae, 0xae, 0xae, 0xae, 0xae, 0xae, 0xae, 0xae, 0xae, 0xae, 0xae, 0xae, 0xae, 0xae, 0xae, 0xae, 0xae, 0xae,
            0xae, 0xae, 0xae, 0xae, 0xae, 0xae, 0xae, 0xae, 0xae, 0xae, 0xae, 0xae, 0xae, 0xae, 0xae, 0xae, 0x01, 0x00,
            0x00, 0x00, 0x00, 0x00, 0x00, 0x49, 0xae, 0xae, 0xae, 0xae, 0xae, 0xae, 0xae, 0xae, 0xae, 0xae, 0xae, 0xae,
            0xae, 0xae, 0xae, 0xae, 0xae, 0xae, 0xae, 0xae, 0x40, 0x00, 0x40, 0x00, 0x41, 0x40, 0x40,
        };
        add("bar through a face near its end", bytes, sizeof bytes, 1);
    }
    {
        // Three unions and a difference of triangles in a turned frame (81 faces): crossings of
        // diagonals within tol of each other met as two points left the cut line broken, and the
        // result had 2 crossing triangles (volume 12694.8133 for 12694.8168).
        const std::uint8_t bytes[] = {
            0x33, 0x0b, 0x00, 0x40, 0x2c, 0x40, 0x00, 0x00, 0x00, 0x00, 0x0b, 0x40, 0x00, 0x41, 0x90, 0x40, 0x19,
            0x41, 0x2c, 0x00, 0x40, 0x72, 0x40, 0x00, 0x40, 0x64, 0x40, 0x90, 0x40, 0x19, 0x41, 0x2c, 0x00, 0x40,
            0x64, 0x40, 0x00, 0x64, 0x40, 0x40, 0x19, 0x2e, 0x40, 0x96, 0xc8, 0x40, 0xc0, 0x40, 0x00, 0xaf, 0x5d,
            0x1e, 0x00, 0x00, 0x00, 0x40, 0x2a, 0x40, 0x00, 0x19, 0x41, 0x2c, 0x00, 0x40, 0x72, 0x40, 0x00, 0x40,
            0x64, 0x40, 0x90, 0x40, 0x19, 0x41, 0x2c, 0x00, 0x40, 0x64, 0x40, 0x00, 0x64, 0x40, 0x40, 0x19, 0x2e,
            0x40, 0x96, 0xc8, 0x40, 0xc0, 0x40, 0x00, 0xaf, 0x5d, 0x1e, 0x00, 0x00, 0x00, 0x40, 0x2a, 0x40, 0x00,
            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xc8, 0x00, 0x41, 0x34, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
            0x00, 0xc8, 0x00, 0x41, 0x34, 0x40, 0x00, 0x40, 0x00, 0x00, 0x00, 0x19, 0x40, 0xc8,
        };
        add("unions then a difference, crossing", bytes, sizeof bytes, 1);
    }
    {
        // Three differences of triangles leaving walls 2 and 4 tol thick: the first tool's end,
        // flush with a face, has a corner 1.4 tol off that face's diagonal though within tol of it
        // on every axis; the snap moved the corner onto the diagonal, tilting the tool's faces by
        // tol, and the last tool's face then merged with a part of one of them: an edge used twice
        // each way.
        const std::uint8_t bytes[] = {
            0x23, 0x34, 0x08, 0x04, 0x18, 0x62, 0x62, 0x62, 0x62, 0x3f, 0x3c, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
            0x00, 0xf1, 0xf1, 0xf1, 0x29, 0xf1, 0x00, 0x49, 0x00, 0x1f, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x39, 0xf1, 0xf1, 0xf1, 0xf1, 0xf1, 0xf1, 0xf1, 0xf1,
            0xf1, 0xf1, 0xf1, 0xf1, 0xf1, 0xf1, 0xc3, 0x40, 0xc0, 0xc8, 0x00, 0x64, 0x00, 0x00, 0x00, 0x00, 0x00,
            0x00, 0x00, 0x39, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf1, 0x40, 0xf1, 0x64, 0xf1,
            0xf1, 0xf1, 0xf1, 0xf1, 0xf1, 0xf1, 0xf1, 0xf1, 0xf1, 0xf1, 0xf1, 0xf9, 0xf1, 0xf1,
        };
        add("corner snapped onto a diagonal", bytes, sizeof bytes);
    }
    for (const Row& row : rows) {
        const Case c = SceneCase(row.scene, row.variant, row.what, "fuzz");
        const Outcome o = RunCase(c);
        const SolidReport r = CheckSolid(o.faces, c.tol);
        const Verdict v = JudgeRun(o.refused, r, c.volume, c.slack, kVolumeRel, c.manifold);
        const bool broken = v.fail[kFailNaN] || v.fail[kFailOpen] || v.fail[kFailCrossing] || v.fail[kFailNegative];
        EXPECT_TRUE(!broken && ((o.refused && row.shells < 0) || v.Ok()))
            << row.what << ": " << v.Kinds() << "; " << r.Text() << ", expected volume " << c.volume;
        if (row.shells >= 0) {
            EXPECT_EQ(r.shells, row.shells) << row.what;
        }
    }
}

// A bar of triangles through a box's face near its end, 4 or 100 tol beyond it: its side faces'
// diagonals cross that face within tol of the bar's long edges (the offset is the overhang times
// the width over the length), where the cut met each corner as two points and left the bar uncut
// (a wrong volume) or refused the step. Every diagonal choice gives the difference exactly.
TEST(CVolumesCorpus, BarOfTrianglesThroughAFaceNearItsEnd)
{
    struct Row {
        double length, overhang, width;  // overhang in tol
    };
    const Row rows[] = {{1, 4, 0.01},   {1, 4, 0.1},  {8, 4, 0.01},  {8, 4, 0.1},
                        {8, 100, 0.01}, {50, 4, 0.1}, {50, 100, 0.1}};
    const double t = 1e-6;
    for (const Row& row : rows)
        for (std::uint64_t d = 0; d < 4; ++d) {
            BoxScene s;
            s.boxes.push_back({{0, 0, 0}, {10, 10, 10}, 0});
            s.existing.push_back(0);
            s.boxes.push_back({{10 - row.length, 2, 2}, {10 + row.overhang * t, 2 + row.width, 2 + row.width}, 0});
            s.steps.push_back({{1}, RTBOOL_SUB, false});
            SceneVariant v;
            v.triangles = true;
            v.diagonals = 0x9E3779B97F4A7C15ull * (d * 7 + 1);
            const Case c = SceneCase(s, v, "bar", "bar");
            const Outcome o = RunCase(c);
            const SolidReport r = CheckSolid(o.faces, c.tol);
            const Verdict verdict = JudgeRun(o.refused, r, c.volume, c.slack, kVolumeRel, c.manifold);
            const double inside = std::fmin(row.length, 10.0) * row.width * row.width;
            EXPECT_NEAR(c.volume, 1000 - inside, 1e-9);
            EXPECT_TRUE(verdict.Ok()) << row.length << " " << row.overhang << " " << row.width << " diagonals " << d
                                      << ": " << verdict.Kinds() << "; " << r.Text();
        }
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

// A wall 0.2 m thick with three openings as a quad host reads it back, each face one chain: the
// front face's holes bridged along their lintels and, from the last, to the wall's far top corner.
// That bridge passes 1.96947e-4 (length 1021 m) or 1.96996e-4 (1020.75 m) above the corner of an
// opening cut next to them, with a tolerance of 1.96977e-4. Within it, the cut met that corner as
// two points of the front face, the end of the opening's side on the bridge and the start of its
// top inside the face, with no edge between them: the outline was left open and the cut refused.
TEST(CVolumesCorpus, AnOpeningWhoseCornerLiesWithinTolOfABridge)
{
    for (const double L : {1020.75, 1021.0}) {
        Solid wall = {{{0, 0, 0}, {0, 0, 2.2}, {0, 0.2, 2.2}, {0, 0.2, 0}},
                      {{0, 0.2, 0}, {L, 0.2, 0}, {L, 0, 0}, {0, 0, 0}},
                      {{L, 0.2, 0}, {L, 0.2, 2.2}, {L, 0, 2.2}, {L, 0, 0}},
                      {{L, 0, 2.2}, {L, 0.2, 2.2}, {0, 0.2, 2.2}, {0, 0, 2.2}}};
        Loop front = {{L, 0, 0}, {L, 0, 2.2}}, back = {{0, 0.2, 0}, {0, 0.2, 2.2}};
        for (int i = 0; i < 3; ++i) {
            const double x0 = 2.0 * i + 0.5, x1 = x0 + 1, f0 = 4.5 - 2.0 * i, f1 = f0 + 1;
            wall.push_back({{x1, 0, 0.8}, {x1, 0.2, 0.8}, {x0, 0.2, 0.8}, {x0, 0, 0.8}});
            wall.push_back({{x0, 0.2, 2}, {x0, 0, 2}, {x0, 0, 0.8}, {x0, 0.2, 0.8}});
            wall.push_back({{x1, 0, 2}, {x1, 0.2, 2}, {x1, 0.2, 0.8}, {x1, 0, 0.8}});
            wall.push_back({{x0, 0, 2}, {x0, 0.2, 2}, {x1, 0.2, 2}, {x1, 0, 2}});
            front.insert(front.end(), {{f1, 0, 2}, {f1, 0, 0.8}, {f0, 0, 0.8}, {f0, 0, 2}});
            back.insert(back.end(), {{x0, 0.2, 2}, {x0, 0.2, 0.8}, {x1, 0.2, 0.8}, {x1, 0.2, 2}});
        }
        front.insert(
            front.end(),
            {{1.5, 0, 2}, {2.5, 0, 2}, {3.5, 0, 2}, {4.5, 0, 2}, {5.5, 0, 2}, {L, 0, 2.2}, {0, 0, 2.2}, {0, 0, 0}});
        back.insert(back.end(), {{4.5, 0.2, 2},
                                 {3.5, 0.2, 2},
                                 {2.5, 0.2, 2},
                                 {1.5, 0.2, 2},
                                 {0.5, 0.2, 2},
                                 {0, 0.2, 2.2},
                                 {L, 0.2, 2.2},
                                 {L, 0.2, 0}});
        wall.push_back(front);
        wall.push_back(back);
        Case c;
        c.name = "bridge";
        c.tol = std::sqrt(1 + 1.44 + 1.44) / 10000;
        c.existing = {wall};
        ASSERT_EQ(Check(wall, c.tol).openEdges, 0);
        c.steps.push_back({BoxFaces({6.5, -0.5, 0.8}, {7.5, 0.7, 2.0}), RTBOOL_SUB});
        const Outcome o = RunCase(c);
        const Report r = Check(o.faces, c.tol);
        EXPECT_FALSE(o.refused) << L;
        EXPECT_EQ(r.openEdges, 0) << L;
        EXPECT_NEAR(r.volume, L * 0.2 * 2.2 - 4 * 0.24, 1e-9) << L;
    }
}
