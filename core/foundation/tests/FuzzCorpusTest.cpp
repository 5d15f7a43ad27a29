// Writes the seed corpora of the foundation's fuzz targets when KALDO_FUZZ_CORPUS names the
// source tree (KALDO_FUZZ_CORPUS=$PWD ./build/test/core/foundation/foundation_tests
// --gtest_filter='FuzzCorpus.*'); skipped otherwise.
#include "core/foundation/ChunkString.h"
#include "core/foundation/MemBlock.h"
#include "core/foundation/SObject.h"
#include "testing/host/BlockBytes.h"
#include "testing/host/FuzzSeeds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

using Bytes = SeedBytes;

class FuzzCorpus : public FuzzCorpusFixture<> {
protected:
    FuzzCorpus() : FuzzCorpusFixture("core/foundation/fuzz/corpus/") {}
};

Bytes HolderForm(const SObject<MemBlock>& holder)
{
    MemBlock block;
    MemBlockWriter writer(block);
    EXPECT_TRUE(holder.Export(writer));
    return BlockBytes(block);
}

}  // namespace

TEST_F(FuzzCorpus, MemBlock)
{
    SObject<MemBlock> empty;
    SObject<MemBlock> holder(new MemBlock);
    MemBlockWriter fill(*holder);
    for (int i = 0; i < 40; ++i) fill.Add(int32_t(i * 7919));
    fill.Add(3.25);
    const Bytes full = HolderForm(holder);
    for (unsigned char piece : {0, 3, 6}) {
        Bytes seed(full.size() + 1);  // sized first: g++ 12 sees an overflow in growing a one-byte vector
        seed[0] = piece;
        std::copy(full.begin(), full.end(), seed.begin() + 1);
        Write("MemBlockFuzz", "holder-piece" + std::to_string(piece), seed);
    }
    Write("MemBlockFuzz", "empty-holder", Bytes{4, 0});
    Bytes cut(21);
    cut[0] = 1;
    std::copy(full.begin(), full.begin() + 20, cut.begin() + 1);
    Write("MemBlockFuzz", "short-content", cut);
    // A size far beyond the content.
    Bytes huge{2, 1};
    for (int i = 0; i < 8; ++i) huge.push_back(0xFF);
    huge.push_back(1);
    Write("MemBlockFuzz", "huge-size", huge);
    // Primitive reads: each operation byte followed by its operand.
    MemBlock ops;
    MemBlockWriter w(ops);
    w.Add(uint8_t(0)), w.Add(int32_t(-5));
    w.Add(uint8_t(1)), w.Add(2.5);
    w.Add(uint8_t(7)), w.Add(int32_t(3)), w.AddRaw("abc", 3);
    w.Add(uint8_t(5 + 10 * 2)), w.AddRaw("xy", 2);
    w.Add(uint8_t(9)), w.Add(1.5f);
    Bytes seed{5, 0};  // an empty holder first, then the operations
    const Bytes body = BlockBytes(ops);
    seed.insert(seed.end(), body.begin(), body.end());
    Write("MemBlockFuzz", "primitive-reads", seed);
}

TEST_F(FuzzCorpus, ChunkString)
{
    ChunkString<char> ints, doubles, mixed;
    for (int v : {0, 63, 64, -1, 1000000, std::numeric_limits<int>::min()}) ints.ChunkWriteInt(v);
    for (double x : {0.0, 31.0, -0.0, 0.5, 1e300, -2.75}) doubles.ChunkWriteDouble(x);
    mixed.ChunkWriteInt(5), mixed.ChunkWriteDouble(3.5), mixed.ChunkWriteInt(-70), mixed.ChunkWriteDouble(7.0);
    auto form = [](unsigned char order, const ChunkString<char>& text) {
        Bytes b{order};
        b.insert(b.end(), text.Text(), text.Text() + text.Count());
        return b;
    };
    Write("ChunkStringFuzz", "ints", form(0x00, ints));
    Write("ChunkStringFuzz", "doubles", form(0xFF, doubles));
    Write("ChunkStringFuzz", "mixed", form(0xAA, mixed));
    Bytes cut = form(0xFF, doubles);
    cut.resize(8);
    Write("ChunkStringFuzz", "cut-double", cut);
}

TEST_F(FuzzCorpus, Utf16Text)
{
    // UTF-8 texts (and, read in pairs, UTF-16 units): plain, two-byte, beyond the first plane,
    // an encoded surrogate, a cut sequence; and units with a pair and a lone surrogate.
    Write("Utf16TextFuzz", "ascii", Bytes{'C', ':', '\\', 'a', 'b'});
    Write("Utf16TextFuzz", "latin", Bytes{0xC3, 0xA9, 'x', 0xC3, 0xBC});
    Write("Utf16TextFuzz", "beyond-plane", Bytes{'a', 0xF0, 0x9F, 0x98, 0x80, 'b'});
    Write("Utf16TextFuzz", "encoded-surrogate", Bytes{0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80});
    Write("Utf16TextFuzz", "cut", Bytes{'a', 0xF0, 0x9F, 0x98});
    Write("Utf16TextFuzz", "units-pair", Bytes{'a', 0, 0x3D, 0xD8, 0x00, 0xDE, 'b', 0});
    Write("Utf16TextFuzz", "units-lone", Bytes{'a', 0, 0x00, 0xDE, 'b', 0});
}
