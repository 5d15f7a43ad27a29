#include "core/cell/stream/ChunkFile.h"

#include "core/cell/tests/CellFixtures.h"
#include "core/cell/tests/GateFixtures.h"
#include "core/cell/values/IntCell.h"
#include "core/foundation/ArrayFunction.h"
#include "core/foundation/Crc.h"

#include <gtest/gtest.h>

namespace {

// The chunk file of IntCell 7 as a single cell, field by field.
const char* const kIntCell7File =
    "01000000"          // chunk count
    "0402078daaf795df"  // class key of IntCell
    "feffffff"          // marker -2
    "0000000000000000"  // reserved
    "00000000"          // child count
    "0400000000000000"  // data size
    "182c0dd940fdcdef"  // CRC-64/WE of 07 00 00 00
    "1000000000000000"  // version block size 4 + 2 * 6
    "06000000"
    "3000"
    "2e00"
    "3000"
    "3000"
    "3000"
    "3000"       // "0.0000"
    "07000000";  // data

// Offsets in a one-chunk file.
constexpr size_t kReservedAt = 4 + 8 + 4;
constexpr size_t kChecksumAt = kReservedAt + 8 + 4 + 8;
constexpr size_t kVersionTextAt = kChecksumAt + 8 + 8 + 4;

std::vector<unsigned char> SaveSingle(const Cell& cell)
{
    ChunkList list;
    EXPECT_TRUE(AppendSingleCellChunk(list, cell, false));
    MemGate gate;
    EXPECT_TRUE(gate.SaveChunks(list));
    EXPECT_FALSE(gate.IsOpen());
    return gate.bytes;
}

bool Load(const std::vector<unsigned char>& bytes, ChunkList& list)
{
    MemGate gate;
    gate.bytes = bytes;
    const bool ok = gate.LoadChunks(list);
    EXPECT_FALSE(gate.IsOpen());
    return ok;
}

// A small tree: root HCell with a TestShape (one IntCell-free HCell child of its own) and a
// TestWidget.
HCell* MakeTree()
{
    HCell* root = new HCell();
    TestShape* shape = new TestShape();
    shape->ConnectAdd(new HCell());
    root->ConnectAdd(shape);
    root->ConnectAdd(new TestWidget());
    return root;
}

}  // namespace

TEST(ChunkFile, SingleCellLayoutIsExact)
{
    EXPECT_EQ(CalcCrc64("\x07\x00\x00\x00", 4), 0xefcdfd40d90d2c18ull);
    EXPECT_EQ(SaveSingle(IntCell(7)), HexBytes(kIntCell7File));

    ChunkList list;
    ASSERT_TRUE(Load(HexBytes(kIntCell7File), list));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0]->key, IntCell::kShortKey);
    EXPECT_STREQ(list[0]->version.Text(), "0.0000");
    EXPECT_EQ(list[0]->childCount, 0);
    EXPECT_EQ(BlockBytes(list[0]->data), HexBytes("07000000"));
}

TEST(ChunkFile, TreeChunksInPreOrderWithTheProductVersion)
{
    HCell* root = MakeTree();
    ChunkList list;
    ASSERT_TRUE(root->ExportChunks(list, false));
    ASSERT_EQ(list.Count(), 4);
    const unsigned long long keys[] = {HCell::kShortKey, TestShape::kShortKey, HCell::kShortKey, TestWidget::kShortKey};
    const int children[] = {2, 1, 0, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list[i]->key, keys[i]) << i;
        EXPECT_EQ(list[i]->childCount, children[i]) << i;
        EXPECT_STREQ(list[i]->version.Text(), "5.5100") << i;
        EXPECT_EQ(list[i]->reserved, 0u);
    }

    MemGate gate;
    ASSERT_TRUE(gate.SaveChunks(list));
    EXPECT_FALSE(gate.IsOpen());
    ChunkList back;
    ASSERT_TRUE(gate.LoadChunks(back));
    EXPECT_FALSE(gate.IsOpen());
    ASSERT_EQ(back.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(back[i]->key, list[i]->key);
        EXPECT_EQ(back[i]->childCount, list[i]->childCount);
        EXPECT_STREQ(back[i]->version.Text(), "5.5100");
        EXPECT_EQ(BlockBytes(back[i]->data), BlockBytes(list[i]->data)) << i;
    }
    delete root;
}

TEST(ChunkFile, EmptyListAndEmptyData)
{
    ChunkList empty;
    MemGate gate;
    ASSERT_TRUE(gate.SaveChunks(empty));
    EXPECT_EQ(gate.bytes, HexBytes("00000000"));
    ChunkList back;
    ASSERT_TRUE(gate.LoadChunks(back));
    EXPECT_EQ(back.Count(), 0);

    // A plain Cell exports nothing: size 0, checksum 0, the next chunk right after its version.
    ChunkList list;
    ASSERT_TRUE(AppendSingleCellChunk(list, Cell(), false));
    ASSERT_TRUE(AppendSingleCellChunk(list, IntCell(7), false));
    ASSERT_TRUE(gate.SaveChunks(list));
    const std::vector<unsigned char> expected = HexBytes(
        "02000000"
        "c72fe09cb2312500"
        "feffffff"
        "0000000000000000"
        "00000000"
        "0000000000000000"
        "0000000000000000"
        "1000000000000000"
        "06000000"
        "30002e0030003000300030 00"
        "0402078daaf795df"
        "feffffff"
        "0000000000000000"
        "00000000"
        "0400000000000000"
        "182c0dd940fdcdef"
        "1000000000000000"
        "06000000"
        "30002e0030003000300030 00"
        "07000000");
    EXPECT_EQ(gate.bytes, expected);
    ASSERT_TRUE(gate.LoadChunks(back));
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back[0]->data.ContentSize(), 0u);
    EXPECT_EQ(BlockBytes(back[1]->data), HexBytes("07000000"));
}

// Only the data is covered by the checksum.
TEST(ChunkFile, ChecksumCoversTheDataOnly)
{
    const std::vector<unsigned char> good = HexBytes(kIntCell7File);
    ChunkList list;

    std::vector<unsigned char> bytes = good;
    bytes.back() ^= 0x01;
    EXPECT_FALSE(Load(bytes, list));

    bytes = good;
    bytes[kReservedAt] = 0x5A;
    list.Reset();
    ASSERT_TRUE(Load(bytes, list));
    EXPECT_EQ(list[0]->reserved, 0x5Au);

    bytes = good;
    bytes[kVersionTextAt] = '1';  // "1.0000"
    list.Reset();
    ASSERT_TRUE(Load(bytes, list));
    EXPECT_STREQ(list[0]->version.Text(), "1.0000");

    // A stored checksum of 0 is never compared.
    bytes = good;
    for (size_t i = 0; i < 8; ++i) bytes[kChecksumAt + i] = 0;
    bytes[bytes.size() - 4] = 0x63;
    list.Reset();
    ASSERT_TRUE(Load(bytes, list));
    EXPECT_EQ(BlockBytes(list[0]->data), HexBytes("63000000"));
}

TEST(ChunkFile, OlderMarkers)
{
    // Marker -1: the version block is there and read, the text still becomes 5.2036.
    std::vector<unsigned char> bytes = HexBytes(kIntCell7File);
    bytes[12] = 0xFF;
    ChunkList list;
    ASSERT_TRUE(Load(bytes, list));
    EXPECT_STREQ(list[0]->version.Text(), "5.2036");
    EXPECT_EQ(BlockBytes(list[0]->data), HexBytes("07000000"));

    // Any smaller marker: no version block, the data follows the checksum.
    for (uint32_t marker : {0u, 1u, 0x7FFFFFFFu, 0xFFFFFFFDu}) {
        std::vector<unsigned char> old;
        PutLE<uint32_t>(old, 2);
        for (int c = 0; c < 2; ++c) {
            PutLE<uint64_t>(old, IntCell::kShortKey);
            PutLE<uint32_t>(old, marker);
            PutLE<uint64_t>(old, 0);
            PutLE<int32_t>(old, 0);
            PutLE<uint64_t>(old, 4);
            PutLE<uint64_t>(old, 0xefcdfd40d90d2c18ull);
            PutLE<int32_t>(old, 7);
        }
        list.Reset();
        ASSERT_TRUE(Load(old, list)) << marker;
        ASSERT_EQ(list.Count(), 2);
        EXPECT_STREQ(list[1]->version.Text(), "5.2036");
        EXPECT_EQ(BlockBytes(list[1]->data), HexBytes("07000000"));
    }
}

TEST(ChunkFile, CountsAndDamage)
{
    const std::vector<unsigned char> good = HexBytes(kIntCell7File);
    ChunkList list;

    std::vector<unsigned char> bytes = good;
    bytes[0] = 2;  // one chunk more than present
    EXPECT_FALSE(Load(bytes, list));
    EXPECT_EQ(list.Count(), 1);  // what was read stays for the caller to delete

    ChunkList two;
    ASSERT_TRUE(AppendSingleCellChunk(two, IntCell(7), false));
    ASSERT_TRUE(AppendSingleCellChunk(two, IntCell(8), false));
    MemGate gate;
    ASSERT_TRUE(gate.SaveChunks(two));
    gate.bytes[0] = 1;  // a smaller count leaves the rest unread
    list.Reset();
    ASSERT_TRUE(gate.LoadChunks(list));
    EXPECT_EQ(list.Count(), 1);

    // An unregistered class anywhere fails the load.
    bytes = good;
    bytes[4] ^= 0x10;
    list.Reset();
    EXPECT_FALSE(Load(bytes, list));

    // An undecodable version block (negative length, block too short for its text).
    bytes = good;
    bytes[kVersionTextAt - 1] = 0x80;
    list.Reset();
    EXPECT_FALSE(Load(bytes, list));
    bytes = good;
    bytes[kVersionTextAt - 12] = 0x08;  // block size 8 < 4 + 2 * 6
    list.Reset();
    EXPECT_FALSE(Load(bytes, list));
}

TEST(ChunkFile, VersionCharactersAreSignExtended)
{
    ChunkList list;
    ASSERT_TRUE(AppendSingleCellChunk(list, IntCell(7), false));
    list[0]->version.SetString("\xC3\xA9");
    MemGate gate;
    ASSERT_TRUE(gate.SaveChunks(list));
    const std::vector<unsigned char> tail(gate.bytes.begin() + long(kVersionTextAt - 12), gate.bytes.end() - 4);
    EXPECT_EQ(tail, HexBytes("0800000000000000"
                             "02000000"
                             "c3ff"
                             "a9ff"));
    ChunkList back;
    ASSERT_TRUE(gate.LoadChunks(back));
    EXPECT_STREQ(back[0]->version.Text(), "\xC3\xA9");
}

TEST(ChunkFile, WriteFailuresCloseTheGate)
{
    HCell* root = MakeTree();
    ChunkList list;
    ASSERT_TRUE(root->ExportChunks(list, false));
    delete root;

    MemGate full;
    ASSERT_TRUE(full.SaveChunks(list));
    for (long long limit : {0ll, 3ll, 20ll, 60ll, (long long)full.bytes.size() - 1}) {
        MemGate gate;
        gate.writeLimit = limit;
        EXPECT_FALSE(gate.SaveChunks(list)) << limit;
        EXPECT_FALSE(gate.IsOpen()) << limit;
    }

    MemGate refuses;
    refuses.failOpen = true;
    EXPECT_FALSE(refuses.SaveChunks(list));
    EXPECT_FALSE(refuses.LoadChunks(list));

    // A close that fails is the save's result.
    MemGate badClose;
    badClose.failClose = true;
    EXPECT_FALSE(badClose.SaveChunks(list));
}

// A gate opened by its user stays in that mode for the chunk file and ends closed.
TEST(ChunkFile, UsesAGateOpenedByItsCaller)
{
    MemGate gate;
    gate.bytes = HexBytes(kIntCell7File);
    ASSERT_TRUE(gate.Open(e_RW_Read));
    ChunkList list;
    ASSERT_TRUE(gate.LoadChunks(list));
    EXPECT_EQ(gate.opens, 1);
    EXPECT_FALSE(gate.IsOpen());
}

// A data size far beyond the input costs at most one read piece, not the stated size.
TEST(ChunkFile, HostileSizesFailWithoutLargeAllocations)
{
    std::vector<unsigned char> bytes = HexBytes(kIntCell7File);
    for (size_t i = 0; i < 8; ++i) bytes[kChecksumAt - 8 + i] = 0xFF;  // data size 2^64 - 1
    ChunkList list;
    EXPECT_FALSE(Load(bytes, list));

    bytes = HexBytes(kIntCell7File);
    for (size_t i = 0; i < 7; ++i) bytes[kChecksumAt + 8 + i] = 0xFF;  // version block size
    list.Reset();
    EXPECT_FALSE(Load(bytes, list));

    bytes = HexBytes("ffffffff");  // four billion chunks announced, none there
    list.Reset();
    EXPECT_FALSE(Load(bytes, list));
}

// A failed allocation anywhere in reading a file of more chunks than one growth of the list holds
// fails the load (the chunk the list could not take is never written into after it was deleted).
TEST(ChunkFile, EveryFailedAllocationWhileLoadingFailsTheLoad)
{
    ChunkList list;
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(AppendSingleCellChunk(list, IntCell(i), false));
    MemGate saved;
    ASSERT_TRUE(saved.SaveChunks(list));
    bool loadedWhole = false;
    for (int n = 0; n < 2000 && !loadedWhole; ++n) {
        MemGate gate;
        gate.bytes = saved.bytes;
        ChunkList back;
        const unsigned failures = ArrayAllocFailures();
        SetAllocFailAfter(n);
        const bool ok = gate.LoadChunks(back);
        SetAllocFailAfter(-1);
        EXPECT_FALSE(gate.IsOpen());
        if (ArrayAllocFailures() == failures) {
            loadedWhole = ok && back.Count() == 40;
        } else {
            EXPECT_FALSE(ok) << "failure after " << n << " allocations";
        }
    }
    EXPECT_TRUE(loadedWhole);
}
