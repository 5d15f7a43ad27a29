// Writes the seed corpus of WindowTitleFuzz when KALDO_FUZZ_CORPUS names the source tree
// (KALDO_FUZZ_CORPUS=$PWD ./build/test/platform/opengl/window/opengl_window_tests
// --gtest_filter='FuzzCorpus.*'); skipped otherwise.
#include "testing/host/FuzzSeeds.h"

#include <gtest/gtest.h>

#include <string>

TEST(FuzzCorpus, WindowTitles)
{
    const char* root = FuzzSeedRoot();
    if (!root) GTEST_SKIP() << "KALDO_FUZZ_CORPUS is not set: the seed corpora are not written";
    const std::string corpus = "platform/opengl/window/fuzz/corpus/WindowTitleFuzz";
    // 600 code points of two bytes each, 1200 bytes in all. ShownTitle gives one "?" for each code
    // point, so this seed meets the 511 limit counted in characters, not in bytes.
    std::string accents;
    for (int i = 0; i < 600; ++i) accents += "\xC3\xA9";
    // The seeds cover plain ASCII, whole sequences of two and four bytes, bytes that belong to no
    // valid sequence, a sequence the end cuts off, and texts past the length limit.
    const struct Seed {
        const char* name;
        std::string text;
    } seeds[] = {
        {"ascii", "Kaldo Setup"},
        {"two-bytes", "Caf\xC3\xA9"},
        {"four-bytes", "\xF0\x9F\x98\x80!"},
        {"malformed",
         "a\xFF"
         "b\xC0\xAF"
         "c"},
        {"cut-off", "x\xE2\x82"},
        {"surrogate", "\xED\xA0\x80"},
        {"long-ascii", std::string(600, 'a')},
        {"long-accents", accents},
    };
    for (const Seed& s : seeds)
        EXPECT_TRUE(WriteFuzzSeed(root, corpus, s.name, SeedBytes(s.text.begin(), s.text.end()))) << s.name;
}
