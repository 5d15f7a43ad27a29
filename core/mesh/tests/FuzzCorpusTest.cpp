// Writes the seed corpus of the boolean's fuzz target from the corpus families when
// KALDO_FUZZ_CORPUS names the source tree (KALDO_FUZZ_CORPUS=$PWD ./build/test/core/mesh/mesh_tests
// --gtest_filter='FuzzCorpus.*'); skipped otherwise.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/mesh/tests/BooleanFamilies.h"
#include "core/mesh/tests/SceneBytes.h"
#include "testing/host/FuzzSeeds.h"

namespace {

using namespace volume_test;

TEST(FuzzCorpus, BooleanFuzz)
{
    const char* root = FuzzSeedRoot();
    if (!root) GTEST_SKIP() << "KALDO_FUZZ_CORPUS is not set: the seed corpus is not written";
    // One scene of each hard family (with triangles in a turned frame for some), and the form's
    // edge cases: the shortest scene, two objects, a swapped last step.
    const std::set<std::string> pick = {
        "touch_reported_sub",      "touch_sill_sub_s1",        "planes_flush_door_sub_s1", "flush_frame_flush_int_s1",
        "overhang_front12_add_s1", "door_bottom6_sub_s1",      "angle_between0_sub_s1",    "angle_between1_int_s1",
        "contain_inside_int_s1",   "contain_two_cross_int_s1", "contain_encloses_sub_s1",  "planes_through_add_s1",
    };
    int written = 0, k = 0;
    for (const FamilyScene& f : FamilyScenes()) {
        if (!pick.count(f.name)) continue;
        BoxScene s = f.scene;
        const bool odd = ++k % 2 == 0;
        if (f.swappable && odd) s.steps.back().swap = true;
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(EncodeScene(s, std::uint8_t(k), std::uint8_t(3 * k), odd, odd, bytes)) << f.name;
        EXPECT_TRUE(WriteFuzzSeedWithDamage(root, "core/mesh/fuzz/corpus/BooleanFuzz", f.name, bytes, 3)) << f.name;
        ++written;
    }
    EXPECT_EQ(written, int(pick.size()));
}

}  // namespace
