// The chunk-file mutator of the fuzz targets: what each kind of mutation changes, and that the
// files it writes pass the checksums.
#include "core/cell/fuzz/ChunkMutator.h"

#include "core/cell/gates/GCell.h"
#include "core/cell/model/StdHCell.h"
#include "core/cell/stream/ChunkFile.h"
#include "core/cell/tests/GateFixtures.h"
#include "core/cell/values/ValueCells.h"
#include "testing/cells/MemoryGate.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A tree of four cells with values, as a chunk file.
Bytes TreeFile()
{
    GCell root;
    StdHCell* a = new StdHCell();
    StdHCell* b = new StdHCell();
    static_cast<StringCell*>(a->TagValueAt(StdHCell::kName)->Value())->Ini(DynamicString<char>("first"));
    root.ConnectAdd(a);
    root.ConnectAdd(b);
    b->ConnectAdd(new StdHCell());
    ChunkList list;
    EXPECT_TRUE(root.ExportChunks(list, false));
    MemoryGate gate;
    EXPECT_TRUE(gate.SaveChunks(list));
    return gate.bytes;
}

// The mutation of input by kind under seed, with room to grow to twice its size.
Bytes Mutated(const Bytes& input, ChunkMutation kind, unsigned seed)
{
    Bytes out = input;
    const std::size_t max = 2 * input.size();
    out.resize(max);
    const std::size_t n = MutateChunkFile(out.data(), input.size(), max, seed, &FuzzFlipOneByte, kind);
    EXPECT_LE(n, max);
    out.resize(n);
    return out;
}

bool Loads(const Bytes& file, int* chunks = nullptr)
{
    MemoryGate gate;
    gate.SetBytes(file.data(), file.size());
    ChunkList list;
    const bool ok = gate.LoadChunks(list);
    if (chunks) *chunks = list.Count();
    return ok;
}

int Differences(const Bytes& a, const Bytes& b)
{
    int n = int(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) n += a[i] != b[i];
    return n;
}

}  // namespace

TEST_F(GateTest, ChunkMutatorKeepsChecksumsRight)
{
    const Bytes tree = TreeFile();
    int chunks = 0;
    ASSERT_TRUE(Loads(tree, &chunks));
    ASSERT_EQ(chunks, 4);

    for (unsigned seed = 1; seed <= 40; ++seed) {
        // One data byte flipped and that chunk's checksum written again.
        const Bytes data = Mutated(tree, ChunkMutation::kChunkData, seed);
        int n = 0;
        EXPECT_TRUE(Loads(data, &n)) << seed;
        EXPECT_EQ(n, 4) << seed;
        EXPECT_EQ(data.size(), tree.size()) << seed;
        const int changed = Differences(data, tree);
        EXPECT_GE(changed, 2) << seed;
        EXPECT_LE(changed, 9) << seed;

        // Inside one tag record: the record's size follows, the checksum too.
        const Bytes value = Mutated(tree, ChunkMutation::kTagValue, seed);
        EXPECT_TRUE(Loads(value, &n)) << seed;
        EXPECT_EQ(n, 4) << seed;
        EXPECT_NE(value, tree) << seed;

        // A leaf duplicated or removed: the tree still rebuilds, with one cell more or less.
        const Bytes leaf = Mutated(tree, ChunkMutation::kLeaf, seed);
        EXPECT_TRUE(Loads(leaf, &n)) << seed;
        EXPECT_TRUE(n == 3 || n == 5) << seed << ": " << n;
        {
            MemoryGate gate;
            gate.SetBytes(leaf.data(), leaf.size());
            ChunkList list;
            ASSERT_TRUE(gate.LoadChunks(list));
            SObject<GCell> holder;
            holder.SetObj(new GCell());
            EXPECT_TRUE(GCell::Create(holder, list)) << seed;
        }

        // A header field, the chunk count: the file changes, within its limit.
        EXPECT_NE(Mutated(tree, ChunkMutation::kHeaderField, seed), tree) << seed;
        EXPECT_NE(Mutated(tree, ChunkMutation::kChunkCount, seed), tree) << seed;

        // Raw bytes: the byte mutator alone, nothing written again.
        EXPECT_EQ(Differences(Mutated(tree, ChunkMutation::kRawBytes, seed), tree), 1) << seed;
    }

    // Most mutations of any kind still pass the checksums.
    int loaded = 0;
    for (unsigned seed = 1; seed <= 200; ++seed) loaded += Loads(Mutated(tree, ChunkMutation::kAny, seed));
    EXPECT_GE(loaded, 120);

    // Bytes that are no chunk file go to the byte mutator whole.
    const Bytes text{'n', 'o', 't', ' ', 'a', ' ', 'f', 'i', 'l', 'e'};
    EXPECT_EQ(Differences(Mutated(text, ChunkMutation::kChunkData, 1), text), 1);
    Bytes one(1);
    EXPECT_EQ(MutateChunkFile(one.data(), 0, 1, 1, &FuzzFlipOneByte), 1u);
}
