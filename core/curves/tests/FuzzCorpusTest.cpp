// Writes the seed corpus of the material stream's fuzz target when KALDO_FUZZ_CORPUS names the
// source tree (KALDO_FUZZ_CORPUS=$PWD ./build/test/core/curves/curves_tests
// --gtest_filter='FuzzCorpus.*'); skipped otherwise.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/curves/BMaterial.h"
#include "core/curves/MaterialsCell.h"
#include "testing/host/BlockBytes.h"
#include "testing/host/FuzzSeeds.h"

namespace {

// Builds serialized material streams in memory and writes them as files into one corpus directory,
// so the names must differ between single materials and lists. Well-formed streams come from
// Export through a MemBlockWriter and go out through WriteFuzzSeedWithDamage; streams that are
// written as hex go out as they stand through WriteFuzzSeed. A failed Export ends the test, while
// a failed write is only recorded and the remaining seeds are still attempted.
TEST(FuzzCorpus, BMaterialFuzz)
{
    // Null means there is no target directory. GTEST_SKIP returns from the test body, so root is
    // non-null in every write below.
    const char* root = FuzzSeedRoot();
    if (!root) GTEST_SKIP() << "KALDO_FUZZ_CORPUS is not set: the seed corpus is not written";
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The seed table keeps only the c_str() pointer, so this string has to outlive the loop.
    const std::string longName(300, 'w');
    struct Seed {
        const char* file;
        const char* name;
        Vec3<double> colour;
    } seeds[] = {
        {"red", "Red", Vec3<double>(1, 0, 0)},
        {"empty-name", "", Vec3<double>(0.5, 0.5, 0.5)},
        {"accent", "\xC3\xA9t\xC3\xA9", Vec3<double>(-1, -1, -1)},
        {"long-name", longName.c_str(), Vec3<double>(0.1, 0.2, 0.3)},
        {"nan-colour", "n", Vec3<double>(nan, 0, 1)},
    };
    for (const Seed& s : seeds) {
        // A fresh block per seed keeps each file to exactly one material.
        MemBlock block;
        MemBlockWriter writer(block);
        ASSERT_TRUE(BMaterial(s.name, s.colour).Export(writer, false));
        EXPECT_TRUE(WriteFuzzSeedWithDamage(root, "core/curves/fuzz/corpus/BMaterialFuzz", s.file, BlockBytes(block)))
            << s.file;
    }
    // A count past the end and a negative count.
    EXPECT_TRUE(WriteFuzzSeed(root, "core/curves/fuzz/corpus/BMaterialFuzz", "count-past-end",
                              HexBytes("FF FF FF 7F 52 00 65 00")));
    EXPECT_TRUE(
        WriteFuzzSeed(root, "core/curves/fuzz/corpus/BMaterialFuzz", "count-negative", HexBytes("FF FF FF FF")));

    // Material lists: an absent middle entry, an empty list, and the refused counts.
    MaterialsCell list;
    list.m_cont.Move(new BMaterial("Wood", Vec3<double>(1, 0, 0)), 1);
    // The order of the three Moves puts the null between two real materials, so a reader has to
    // get past the gap to reach "Ash".
    list.m_cont.Move(nullptr, 1);
    list.m_cont.Move(new BMaterial("Ash", Vec3<double>(0, 1, 0)), 1);
    MemBlock block;
    MemBlockWriter writer(block);
    ASSERT_TRUE(list.Export(writer, false));
    EXPECT_TRUE(WriteFuzzSeedWithDamage(root, "core/curves/fuzz/corpus/BMaterialFuzz", "list-absent-middle",
                                        BlockBytes(block)));
    EXPECT_TRUE(WriteFuzzSeed(root, "core/curves/fuzz/corpus/BMaterialFuzz", "list-empty", HexBytes("00 00 00 00")));
    EXPECT_TRUE(WriteFuzzSeed(root, "core/curves/fuzz/corpus/BMaterialFuzz", "list-count-past-end",
                              HexBytes("05 00 00 00 00 00 00 00")));
    EXPECT_TRUE(WriteFuzzSeed(root, "core/curves/fuzz/corpus/BMaterialFuzz", "list-count-negative",
                              HexBytes("FF FF FF FF 01")));
}

}  // namespace
