/*
 * Checks MemBlock, a byte store kept as a linked chain of equally sized pieces, together with its
 * writer and reader. Bytes go in through MemBlockWriter and come back through MemBlockReader, and
 * the tests compare them with plain vectors while also looking at how the chain was cut into
 * pieces. Piece size and piece allocator have to be chosen before the first write, because that
 * write opens a piece and fixes both. Later tests cover the length-prefixed import and export
 * form, chains borrowed from the caller, and pieces handed over to a new owner.
 */
#include "core/foundation/MemBlock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Byte i is (31 * i + 7 * seed) mod 256, so seed 1 starts 7, 38, 69. As 31 is odd, 256
// neighbouring bytes all differ and a shifted copy shows up; another seed shifts the sequence,
// which tells one chunk from the next.
std::vector<unsigned char> Pattern(size_t n, unsigned seed = 1)
{
    std::vector<unsigned char> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>((i * 31 + seed * 7) & 0xFF);
    return v;
}

// Reads the content through a reader rather than from the pieces, so it also checks that
// ContentSize and the reader agree on where the data ends. The checks inside do not stop the test;
// the caller still gets a vector of the full size.
std::vector<unsigned char> Content(const MemBlock& b)
{
    std::vector<unsigned char> out(b.ContentSize());
    MemBlockReader r(b);
    EXPECT_TRUE(r.ReadNextRaw(out.data(), out.size()));
    EXPECT_EQ(r.RemainingBytes(), 0u);
    return out;
}

// Only the last piece can be partly used, so a piece with a successor counts as full and Fill()
// applies to the last one. 2500 bytes in pieces of 1024 give 1024, 1024, 452. A block without
// pieces gives an empty list.
std::vector<unsigned long long> PieceFills(const MemBlock& b)
{
    std::vector<unsigned long long> fills;
    for (const Block* p = b.FirstPiece(); p; p = p->next) fills.push_back(p->next ? b.PieceSize() : b.Fill());
    return fills;
}

// The form Import reads: u64 size, then the given bytes (possibly fewer than the size claims).
MemBlock Form(unsigned long long size, const std::vector<unsigned char>& bytes)
{
    MemBlock b;
    MemBlockWriter w(b);
    // The size is written as claimed and not compared with the bytes that follow, which lets the
    // import tests build forms that promise too much.
    w.Add(size);
    w.AddRaw(bytes.data(), bytes.size());
    return b;
}

}  // namespace

TEST(MemBlock, NewBlockHasNoPiece)
{
    MemBlock b;
    EXPECT_EQ(b.PieceSize(), 1024u);
    EXPECT_EQ(b.FirstPiece(), nullptr);
    EXPECT_EQ(b.ContentSize(), 0u);

    MemBlockReader r(b);
    unsigned char byte = 0;
    EXPECT_EQ(r.RemainingBytes(), 0u);
    // Reading nothing succeeds even without a piece; asking for a single byte fails.
    EXPECT_TRUE(r.ReadNextRaw(&byte, 0));
    EXPECT_FALSE(r.ReadNextRaw(&byte, 1));
}

TEST(MemBlock, PieceBoundaries)
{
    // Each case lists the lengths of successive writes and the used bytes expected in each piece.
    // The split depends on the total and not on the cuts: 700 three times is 2100, that is 1024,
    // 1024 and 52.
    struct Case {
        std::vector<size_t> writes;
        std::vector<unsigned long long> fills;
    };
    const Case cases[] = {
        {{0}, {0}},              // an empty write still opens the first piece
        {{1024}, {1024}},        // exactly full: no second piece yet
        {{1024, 1}, {1024, 1}},  // the next byte opens it
        {{1025}, {1024, 1}},
        {{1500}, {1024, 476}},
        {{1000, 24, 0}, {1024}},
        {{2500}, {1024, 1024, 452}},
        {{700, 700, 700}, {1024, 1024, 52}},
    };
    for (const Case& c : cases) {
        MemBlock b;
        MemBlockWriter w(b);
        std::vector<unsigned char> all;
        unsigned seed = 0;
        for (size_t n : c.writes) {
            // A new seed per write gives the chunks different bytes, so a chunk stored in the
            // wrong place or twice would not compare equal.
            const auto chunk = Pattern(n, ++seed);
            EXPECT_EQ(w.Position(), all.size());
            EXPECT_TRUE(w.AddRaw(chunk.data(), n));
            all.insert(all.end(), chunk.begin(), chunk.end());
        }
        SCOPED_TRACE(all.size());
        EXPECT_EQ(PieceFills(b), c.fills);
        EXPECT_EQ(b.PieceCount(), c.fills.size());
        EXPECT_EQ(b.ContentSize(), all.size());
        EXPECT_EQ(w.Position(), all.size());
        EXPECT_EQ(Content(b), all);
    }
}

TEST(MemBlock, TypedValuesAreLittleEndianBytesWithoutPadding)
{
    MemBlock b;
    MemBlockWriter w(b);
    w.Add(int32_t(-2));
    w.Add(true);
    w.Add(1.5);
    w.Add(0x0102030405060708ull);
    // The values take 4 + 1 + 8 + 8 = 21 bytes with no gap after the bool. As a double, 1.5 is
    // 0x3FF8000000000000, so its two non-zero bytes come last.
    const std::vector<unsigned char> expect = {
        0xFE, 0xFF, 0xFF, 0xFF,                          // int -2
        0x01,                                            // bool
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F,  // 1.5
        0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,
    };
    EXPECT_EQ(Content(b), expect);

    MemBlockReader r(b);
    int i = 0;
    bool flag = false;
    double d = 0;
    unsigned long long u = 0;
    EXPECT_TRUE(r.ReadNext(i));
    EXPECT_TRUE(r.ReadNext(flag));
    EXPECT_TRUE(r.ReadNext(d));
    EXPECT_TRUE(r.ReadNext(u));
    EXPECT_EQ(i, -2);
    EXPECT_TRUE(flag);
    EXPECT_EQ(d, 1.5);
    EXPECT_EQ(u, 0x0102030405060708ull);
    // The 21 bytes are used up, so a further int has nothing to read.
    EXPECT_FALSE(r.ReadNext(i));
}

TEST(MemBlock, BoolIsReadAsAnyNonZeroByte)
{
    MemBlock b;
    MemBlockWriter w(b);
    const unsigned char bytes[] = {0, 1, 2, 0x80, 0xFF};
    w.AddRaw(bytes, sizeof bytes);
    MemBlockReader r(b);
    for (unsigned char byte : bytes) {
        // Starts as the opposite of the expected answer, so a read that reported success without
        // storing a value would be caught.
        bool v = byte == 0;
        ASSERT_TRUE(r.ReadNext(v));
        EXPECT_EQ(v, byte != 0) << int(byte);
    }
}

TEST(MemBlock, FailedReadCopiesWhatIsThereAndStaysAtTheEnd)
{
    MemBlock b;
    MemBlockWriter w(b);
    const auto data = Pattern(10);
    w.AddRaw(data.data(), 10);

    MemBlockReader r(b);
    unsigned char buf[8] = {};
    EXPECT_TRUE(r.ReadNextRaw(buf, 8));
    unsigned char rest[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    // Two of the ten bytes are left: they are copied into rest, its other two bytes keep 0xAA, and
    // the reader moves to the end instead of staying at 8.
    EXPECT_FALSE(r.ReadNextRaw(rest, 4));
    EXPECT_EQ(rest[0], data[8]);
    EXPECT_EQ(rest[1], data[9]);
    EXPECT_EQ(rest[2], 0xAA);
    EXPECT_EQ(r.RemainingBytes(), 0u);
    EXPECT_EQ(r.Position(), 10u);
    EXPECT_FALSE(r.ReadNextRaw(rest, 1));
}

TEST(MemBlock, RemainingBytesAcrossPieces)
{
    MemBlock b;
    MemBlockWriter w(b);
    const auto data = Pattern(2048);
    w.AddRaw(data.data(), data.size());

    MemBlockReader r(b);
    EXPECT_EQ(r.RemainingBytes(), 2048u);
    std::vector<unsigned char> buf(1030);
    // This read stops exactly at the end of the first piece, where the reader must still count the
    // 1024 bytes of the second. The next six bytes then come from that second piece.
    EXPECT_TRUE(r.ReadNextRaw(buf.data(), 1024));
    EXPECT_EQ(r.RemainingBytes(), 1024u);
    EXPECT_TRUE(r.ReadNextRaw(buf.data() + 1024, 6));
    EXPECT_EQ(r.RemainingBytes(), 1018u);
    EXPECT_EQ(r.Position(), 1030u);
    EXPECT_TRUE(std::equal(buf.begin(), buf.end(), data.begin()));
}

TEST(MemBlock, SetAcrossAPieceBoundary)
{
    const unsigned long long value = 0x8877665544332211ull;
    {
        MemBlock b;
        MemBlockWriter w(b);
        const auto data = Pattern(1100);
        w.AddRaw(data.data(), data.size());
        EXPECT_TRUE(w.Set(value, 1020));
        auto expect = data;
        // In little-endian order the value's bytes are 0x11, 0x22 up to 0x88. Offsets 1020 to 1023
        // end the first piece and 1024 to 1027 begin the second.
        for (int i = 0; i < 8; ++i) expect[1020 + i] = static_cast<unsigned char>(0x11 * (i + 1));
        EXPECT_EQ(Content(b), expect);
        EXPECT_EQ(b.ContentSize(), 1100u);  // Set never extends the content
    }
    {
        MemBlock b;
        MemBlockWriter w(b);
        // Exactly 1024 bytes leave the chain with one full piece, so the value's upper four bytes
        // have nowhere to go.
        const auto data = Pattern(1024);
        w.AddRaw(data.data(), data.size());
        EXPECT_FALSE(w.Set(value, 1020));  // no second piece: only the first half lands
        auto expect = data;
        for (int i = 0; i < 4; ++i) expect[1020 + i] = static_cast<unsigned char>(0x11 * (i + 1));
        EXPECT_EQ(Content(b), expect);
        EXPECT_FALSE(w.Set(value, 1024 * 5));  // beyond the chain: nothing written
        EXPECT_EQ(Content(b), expect);
    }
}

TEST(MemBlock, LengthPlaceholderPattern)
{
    MemBlock b;
    MemBlockWriter w(b);
    // 1019 bytes put the eight-byte length field at 1019 to 1026, across the piece boundary at
    // 1024.
    const auto head = Pattern(1019);
    w.AddRaw(head.data(), head.size());
    const unsigned long long at = w.Position();
    w.Add(0ull);
    const auto body = Pattern(300, 3);
    w.AddRaw(body.data(), body.size());
    // The length is known only after the body is written. The position is then 1327, and 1327 -
    // 1019 - 8 gives the 300 bytes of the body without the field itself.
    EXPECT_TRUE(w.Set(w.Position() - at - 8, at));

    MemBlockReader r(b);
    EXPECT_TRUE(r.Skip(at));
    unsigned long long len = 0;
    EXPECT_TRUE(r.ReadNext(len));
    EXPECT_EQ(len, 300u);
    EXPECT_EQ(r.RemainingBytes(), 300u);
}

TEST(MemBlock, WriterOnAFilledBlockAppends)
{
    MemBlock b;
    const auto a = Pattern(1500, 1);
    const auto c = Pattern(700, 2);
    MemBlockWriter(b).AddRaw(a.data(), a.size());
    // A new writer starts at the end of the existing content, so it first fills the 548 bytes left
    // in the second piece. The total of 2200 bytes then ends with 152 in a third.
    MemBlockWriter second(b);
    EXPECT_EQ(second.Position(), 1500u);
    second.AddRaw(c.data(), c.size());
    auto all = a;
    all.insert(all.end(), c.begin(), c.end());
    EXPECT_EQ(Content(b), all);
    EXPECT_EQ(PieceFills(b), (std::vector<unsigned long long>{1024, 1024, 152}));
}

TEST(MemBlock, ReaderPositionCanBeSet)
{
    MemBlock b;
    MemBlockWriter w(b);
    const auto data = Pattern(2500);
    w.AddRaw(data.data(), data.size());
    const Block* second = b.FirstPiece()->next;

    MemBlockReader r(b);
    unsigned char byte = 0;
    EXPECT_TRUE(r.SetPosition(second, 10));
    // The first piece holds 1024 bytes, so offset 10 in the second is position 1034 of the
    // content.
    EXPECT_EQ(r.Position(), 1034u);
    EXPECT_EQ(r.RemainingBytes(), 2500u - 1034u);
    EXPECT_TRUE(r.ReadNext(byte));
    EXPECT_EQ(byte, data[1034]);

    // Back to an earlier place, as a fresh reader would stand there.
    EXPECT_TRUE(r.SetPosition(b.FirstPiece(), 0));
    EXPECT_TRUE(r.ReadNext(byte));
    EXPECT_EQ(byte, data[0]);

    // Offsets past a piece's used bytes and foreign pieces are refused.
    const Block* last = second->next;
    EXPECT_FALSE(r.SetPosition(last, 453));
    // The last piece uses 452 bytes. Offset 452 is the end of the content and a valid place to
    // stand, while 453 lies beyond it.
    EXPECT_TRUE(r.SetPosition(last, 452));
    EXPECT_EQ(r.RemainingBytes(), 0u);
    // The copy has equal bytes but pieces of its own, so its first piece is foreign to this
    // reader. The refusal leaves the position at 2500.
    MemBlock other(b);
    EXPECT_FALSE(r.SetPosition(other.FirstPiece(), 0));
    EXPECT_EQ(r.Position(), 2500u);

    // These offsets lie on and next to the piece boundaries at 1024 and 2048, where a wrong
    // comparison would pick the neighbouring piece.
    for (unsigned long long at : {0ull, 1ull, 1023ull, 1024ull, 1025ull, 2048ull, 2499ull}) {
        ASSERT_TRUE(r.Seek(at));
        EXPECT_EQ(r.Position(), at);
        EXPECT_TRUE(r.ReadNext(byte));
        EXPECT_EQ(byte, data[at]) << at;
    }
    EXPECT_TRUE(r.Seek(2500));
    EXPECT_FALSE(r.ReadNext(byte));
    EXPECT_FALSE(r.Seek(2501));
    EXPECT_TRUE(r.Seek(100));
    // From 100, a skip of 2401 would reach 2501, one past the end. It is refused and the reader
    // stays at 100, unlike a failed raw read, which moves to the end.
    EXPECT_FALSE(r.Skip(2401));
    EXPECT_EQ(r.Position(), 100u);
    EXPECT_TRUE(r.Skip(2400));
    EXPECT_EQ(r.RemainingBytes(), 0u);
}

TEST(MemBlock, CopySharesNoPiece)
{
    MemBlock b;
    ASSERT_TRUE(b.SetPieceSize(100));
    const auto data = Pattern(250);
    MemBlockWriter(b).AddRaw(data.data(), data.size());

    MemBlock copy(b);
    EXPECT_EQ(copy.PieceSize(), 100u);
    EXPECT_EQ(copy.PieceCount(), 3u);
    EXPECT_EQ(Content(copy), data);
    // Walks both chains in step, which relies on the equal piece counts checked above. Both the
    // links and the data they point to must differ.
    for (const Block *p = b.FirstPiece(), *q = copy.FirstPiece(); p; p = p->next, q = q->next) {
        EXPECT_NE(p, q);
        EXPECT_NE(p->data, q->data);
    }
    // The type sets the width: an unsigned char makes Set write one byte. The pattern starts with
    // 7, so writing 0 really changes the copy, and b must not follow.
    const unsigned char x = 0;
    MemBlockWriter(copy).Set(x, 0);
    EXPECT_EQ(Content(b), data);
}

TEST(MemBlock, PieceSizeIsClampedAndFixedOnceWritten)
{
    struct Case {
        unsigned long long asked, got;
    };
    // Zero selects the default of 1024 and sizes above 1048576 are cut down to it. Both still
    // return true, so a caller who needs the real size has to ask PieceSize.
    for (Case c : {Case{0, 1024}, Case{1, 1}, Case{5000, 5000}, Case{1048576, 1048576}, Case{1048577, 1048576},
                   Case{~0ull, 1048576}}) {
        MemBlock b;
        EXPECT_TRUE(b.SetPieceSize(c.asked));
        EXPECT_EQ(b.PieceSize(), c.got) << c.asked;
    }

    MemBlock b;
    MemBlockWriter(b).AddRaw("x", 1);
    EXPECT_FALSE(b.SetPieceSize(16));
    EXPECT_EQ(b.PieceSize(), 1024u);
}

TEST(MemBlock, TinyPiecesStillCarryEveryValue)
{
    MemBlock b;
    ASSERT_TRUE(b.SetPieceSize(3));
    MemBlockWriter w(b);
    w.Add(0x1122334455667788ull);
    w.Add(7);
    // 8 + 4 = 12 bytes fill four pieces of three bytes exactly.
    EXPECT_EQ(b.PieceCount(), 4u);
    // Replaces bytes 2 to 9: the last six bytes of the first value and the first two of the int 7,
    // which are 7 and 0. What remains around it is 0x88, 0x77 in front and the int's two zero high
    // bytes behind.
    EXPECT_TRUE(w.Set(0xAABBCCDDEEFF0011ull, 2));  // spans three pieces

    MemBlockReader r(b);
    unsigned char first[2];
    unsigned long long u = 0;
    unsigned char last[2];
    EXPECT_TRUE(r.ReadNextRaw(first, 2));
    EXPECT_TRUE(r.ReadNext(u));
    EXPECT_TRUE(r.ReadNextRaw(last, 2));
    EXPECT_EQ(r.RemainingBytes(), 0u);
    EXPECT_EQ(first[0], 0x88);
    EXPECT_EQ(first[1], 0x77);
    EXPECT_EQ(u, 0xAABBCCDDEEFF0011ull);
    EXPECT_EQ(last[0], 0);  // the int 7 lost its low bytes to the Set
    EXPECT_EQ(last[1], 0);
}

TEST(MemBlock, ImportTheMemoryBlockForm)
{
    {
        MemBlock src = Form(0, {});
        MemBlockReader r(src);
        MemBlock b;
        EXPECT_TRUE(b.Import(r));
        // A size of zero still opens a piece, as an empty write does, so HasPieces tells an
        // imported empty block from an untouched one.
        EXPECT_EQ(b.PieceCount(), 1u);  // one empty piece
        EXPECT_EQ(b.ContentSize(), 0u);
    }
    {
        const auto data = Pattern(2048);
        MemBlock src = Form(2048, data);
        MemBlockReader r(src);
        MemBlock b;
        EXPECT_TRUE(b.Import(r));
        EXPECT_EQ(PieceFills(b), (std::vector<unsigned long long>{1024, 1024}));
        EXPECT_EQ(Content(b), data);
        EXPECT_EQ(r.RemainingBytes(), 0u);
    }
    {
        // The gates give a block the data's length as its piece size.
        const auto data = Pattern(5000);
        MemBlock src = Form(5000, data);
        MemBlockReader r(src);
        MemBlock b;
        // The piece size has to be set before Import, which opens the pieces. With 5000 the data
        // lies in one run; with the default it would be split into five pieces.
        b.SetPieceSize(5000);
        EXPECT_TRUE(b.Import(r));
        EXPECT_EQ(PieceFills(b), (std::vector<unsigned long long>{5000}));
        EXPECT_EQ(Content(b), data);
    }
}

TEST(MemBlock, ImportOfBadFormsFailsWithoutAllocating)
{
    // A form fails when its size field is incomplete or claims more bytes than follow it. The
    // block must then be left without a piece, so an absurd size such as 1 << 40 must not lead to
    // memory being kept.
    struct Case {
        const char* what;
        MemBlock form;
    };
    Case cases[] = {
        {"truncated size", MemBlock()},
        {"one byte short", Form(2048, Pattern(2047))},
        {"size of every byte", Form(~0ull, Pattern(16))},
        {"terabytes", Form(1ull << 40, {})},
    };
    // A seven-byte size field.
    MemBlockWriter(cases[0].form).AddRaw("\x01\x02\x03\x04\x05\x06\x07", 7);
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemBlockReader r(c.form);
        MemBlock b;
        EXPECT_FALSE(b.Import(r));
        EXPECT_EQ(b.FirstPiece(), nullptr);
    }

    // A block that already holds content is not overwritten.
    MemBlock src = Form(3, {1, 2, 3});
    MemBlockReader r(src);
    MemBlock b;
    MemBlockWriter(b).AddRaw("ab", 2);
    EXPECT_FALSE(b.Import(r));
    EXPECT_EQ(b.ContentSize(), 2u);
}

TEST(MemBlock, ExportWritesTheImportForm)
{
    MemBlock b;
    const auto data = Pattern(1300);
    MemBlockWriter(b).AddRaw(data.data(), data.size());

    MemBlock out;
    MemBlockWriter w(out);
    EXPECT_TRUE(b.Export(w));
    // The export is the eight-byte content size followed by the bytes; how the source was cut into
    // pieces is not stored.
    EXPECT_EQ(out.ContentSize(), 8u + 1300u);

    MemBlockReader r(out);
    MemBlock back;
    EXPECT_TRUE(back.Import(r));
    EXPECT_EQ(Content(back), data);

    MemBlock none, out2;
    MemBlockWriter w2(out2);
    EXPECT_TRUE(none.Export(w2));
    // A block without pieces exports as a size of zero. Importing that form gives one empty piece,
    // so the content survives the round trip but the piece count does not.
    EXPECT_EQ(Content(out2), std::vector<unsigned char>(8, 0));
}

// Sets and seeks in any order (the writer and the reader walk on from where they were when they
// can) land where a walk from the first piece lands.
TEST(MemBlock, SetsAndSeeksInAnyOrder)
{
    MemBlock block;
    ASSERT_TRUE(block.SetPieceSize(4));
    // The plain vector takes the same changes as the block, which gives the expected bytes without
    // any piece logic. 40 bytes make ten pieces of four.
    std::vector<unsigned char> model(40);
    MemBlockWriter writer(block);
    for (int i = 0; i < 40; ++i) {
        model[size_t(i)] = (unsigned char)i;
        ASSERT_TRUE(writer.Add((unsigned char)i));
    }
    // The order goes forward, back and to the same place twice. Offsets 31 and 35 cross a piece
    // boundary, and both also overwrite a byte set by an earlier entry.
    const unsigned long long sets[] = {30, 2, 31, 8, 8, 36, 0, 35, 12};
    unsigned char v = 100;
    for (unsigned long long at : sets) {
        // The low byte is stored first, so v lands at the offset and v + 1 after it: 100 gives
        // 0x6564, stored as 0x64, 0x65. Nine rounds bring v to 118, well within a byte.
        const uint16_t value = uint16_t(v | (v + 1) << 8);
        ASSERT_TRUE(writer.Set(value, at)) << at;
        model[size_t(at)] = v;
        model[size_t(at) + 1] = (unsigned char)(v + 1);
        v += 2;
    }
    EXPECT_FALSE(writer.Set(uint16_t(0), 39)) << "runs past the last piece";
    model[39] = 0;  // the part that fitted is written
    MemBlockReader reader(block);
    // Reading a byte after each seek leaves the reader one further on, so the second 16 is a step
    // back by one, and the seek after 39 starts from the end of the content.
    const unsigned long long seeks[] = {5, 17, 3, 16, 16, 39, 0, 8, 24, 4};
    for (unsigned long long at : seeks) {
        ASSERT_TRUE(reader.Seek(at)) << at;
        EXPECT_EQ(reader.Position(), at);
        unsigned char byte = 0;
        ASSERT_TRUE(reader.ReadNext(byte)) << at;
        EXPECT_EQ(byte, model[size_t(at)]) << at;
    }
    EXPECT_TRUE(reader.Seek(40));
    EXPECT_EQ(reader.RemainingBytes(), 0u);
    EXPECT_FALSE(reader.Seek(41));
}

// A borrowed chain reads as the block's content where it lies, refuses writers and stays the
// caller's; a copy owns pieces of its own.
TEST(MemBlock, BorrowedChainIsReadInPlace)
{
    std::vector<unsigned char> bytes = Pattern(10);
    Block links[3];
    // The links point into the vector at offsets 0, 4 and 8. The vector and the links are declared
    // before the block and so outlive it, which a borrowed chain needs because nothing is copied.
    for (int k = 0; k < 3; ++k) {
        links[k].data = bytes.data() + 4 * k;
        links[k].next = k < 2 ? &links[k + 1] : nullptr;
    }
    MemBlock block;
    // Takes the first link, the piece size and the fill of the last piece: two full pieces of 4
    // plus 2 give the 10 bytes.
    ASSERT_TRUE(block.Borrow(&links[0], 4, 2));
    EXPECT_TRUE(block.IsBorrowed());
    EXPECT_EQ(block.PieceCount(), 3u);
    EXPECT_EQ(block.ContentSize(), 10u);
    EXPECT_EQ(Content(block), bytes);

    MemBlockReader r(block);
    // Offset 6 is in the middle of the second link, so the four bytes read come half from it and
    // half from the third.
    ASSERT_TRUE(r.Seek(6));
    unsigned char tail[4] = {};
    EXPECT_TRUE(r.ReadNextRaw(tail, 4));
    EXPECT_EQ(std::vector<unsigned char>(tail, tail + 4), std::vector<unsigned char>(bytes.begin() + 6, bytes.end()));

    const std::vector<unsigned char> before = bytes;
    MemBlockWriter w(block);
    EXPECT_FALSE(w.Add(uint8_t(1)));
    EXPECT_FALSE(w.Set(uint16_t(0xFFFF), 0));
    EXPECT_EQ(bytes, before);
    EXPECT_EQ(block.ContentSize(), 10u);

    const MemBlock copy(block);
    EXPECT_FALSE(copy.IsBorrowed());
    EXPECT_NE(copy.FirstPiece(), &links[0]);
    EXPECT_EQ(Content(copy), bytes);
}

TEST(MemBlock, BorrowRefusesBadChains)
{
    unsigned char data[8] = {};
    Block one;
    one.data = data;
    // In order: no chain, a piece size of zero, an empty last piece, a last piece fuller than its
    // size allows, and a piece size above the maximum. A refused chain leaves the block without
    // pieces.
    const struct {
        Block* first;
        unsigned long long size, fill;
    } cases[] = {
        {nullptr, 8, 8}, {&one, 0, 0}, {&one, 8, 0}, {&one, 8, 9}, {&one, MemBlock::kMaxPieceSize + 1, 8},
    };
    for (const auto& c : cases) {
        MemBlock block;
        EXPECT_FALSE(block.Borrow(c.first, c.size, c.fill));
        EXPECT_FALSE(block.HasPieces());
    }
    MemBlock filled;
    MemBlockWriter(filled).Add(uint8_t(3));
    // The chain is a valid one here; the refusal comes from the block's own content, which must
    // stay.
    EXPECT_FALSE(filled.Borrow(&one, 8, 8));
    EXPECT_EQ(Content(filled), std::vector<unsigned char>{3});
}

namespace {

// An allocator that counts what it gives out and gets back, and can run dry.
struct CountingBytes {
    static inline int taken = 0, given = 0, left = 1 << 30;
    static inline std::vector<unsigned long long> sizes;
    static unsigned char* Take(unsigned long long n)
    {
        // left is the number of requests still granted. With a budget of 2 the third call returns
        // null, and a refused request is neither counted in taken nor listed in sizes.
        if (left-- <= 0) return nullptr;
        ++taken;
        sizes.push_back(n);
        return new unsigned char[n];
    }
    static void Give(unsigned char* p)
    {
        ++given;
        delete[] p;
    }
    static void Reset(int budget = 1 << 30)
    {
        taken = given = 0;
        left = budget;
        sizes.clear();
    }
};
const PieceBytes kCounting{&CountingBytes::Take, &CountingBytes::Give};

}  // namespace

// Pieces from a PieceBytes: written and read as any others, handed over in order with their used
// sizes (the link's room after each piece's bytes), and every run given back exactly once.
TEST(MemBlock, PiecesFromPieceBytesAreHandedOverOrGivenBack)
{
    const std::vector<unsigned char> bytes = Pattern(2500);
    CountingBytes::Reset();
    {
        MemBlock block;
        ASSERT_TRUE(block.SetPieceSize(1024));
        ASSERT_TRUE(block.SetPieceBytes(&kCounting));
        MemBlockWriter w(block);
        ASSERT_TRUE(w.AddRaw(bytes.data(), bytes.size()));
        EXPECT_FALSE(block.SetPieceBytes(nullptr));  // fixed once written
        EXPECT_EQ(PieceFills(block), (std::vector<unsigned long long>{1024, 1024, 452}));
        EXPECT_EQ(Content(block), bytes);
        // Each request is for the whole piece plus the room for its link, also for the last piece,
        // which uses just 452 bytes.
        EXPECT_EQ(CountingBytes::sizes, std::vector<unsigned long long>(3, 1024 + sizeof(Block)));
        const MemBlock copy(block);  // its own pieces, from new[]
        EXPECT_EQ(CountingBytes::taken, 3);
        EXPECT_EQ(Content(copy), bytes);

        std::vector<unsigned char> joined;
        std::vector<unsigned long long> used;
        std::vector<unsigned char*> kept;
        // HandOver passes each run to the callback, which from then on has to give it back; here
        // the pointers are kept and returned through Give below. The block ends up without pieces.
        block.HandOver([&](unsigned char* data, unsigned long long n) {
            joined.insert(joined.end(), data, data + n);
            used.push_back(n);
            kept.push_back(data);
        });
        EXPECT_EQ(joined, bytes);
        EXPECT_EQ(used, (std::vector<unsigned long long>{1024, 1024, 452}));
        EXPECT_FALSE(block.HasPieces());
        EXPECT_EQ(block.ContentSize(), 0u);
        EXPECT_EQ(CountingBytes::given, 0);
        for (unsigned char* p : kept) CountingBytes::Give(p);
    }
    // Still three after the block is gone, so its destructor did not give back the runs it had
    // handed over.
    EXPECT_EQ(CountingBytes::given, 3);

    // Not handed over: the block gives every piece back when it goes, an empty piece included.
    CountingBytes::Reset();
    {
        MemBlock block;
        block.SetPieceBytes(&kCounting);
        MemBlockWriter(block).AddRaw(bytes.data(), 0);  // one piece, nothing in it
        EXPECT_EQ(block.PieceCount(), 1u);
        int handed = 0;
        // An empty piece is not offered to the callback. It is given back at once, so given is 1
        // while the block still lives, and the block can then be written again with the same
        // allocator.
        block.HandOver([&](unsigned char*, unsigned long long) { ++handed; });
        EXPECT_EQ(handed, 0);
        EXPECT_EQ(CountingBytes::given, 1);
        MemBlockWriter(block).AddRaw(bytes.data(), 10);
        EXPECT_EQ(Content(block), std::vector<unsigned char>(bytes.begin(), bytes.begin() + 10));
    }
    // One run was for the empty piece and one for the ten bytes written after the hand-over.
    EXPECT_EQ(CountingBytes::taken, 2);
    EXPECT_EQ(CountingBytes::given, 2);

    // The memory running out: the write fails, the import fails, and what was taken goes back.
    CountingBytes::Reset(2);
    {
        MemBlock block;
        block.SetPieceSize(1024);
        block.SetPieceBytes(&kCounting);
        // 2500 bytes need three pieces and the budget grants two, so the write fails partway. The
        // two runs taken go back when the block ends.
        EXPECT_FALSE(MemBlockWriter(block).AddRaw(bytes.data(), bytes.size()));
    }
    EXPECT_EQ(CountingBytes::given, 2);
    CountingBytes::Reset(1);
    {
        // The form's own pieces do not come from the counting allocator, so the budget of one is
        // left for the import.
        MemBlock form = Form(bytes.size(), bytes);
        MemBlockReader r(form);
        MemBlock block;
        block.SetPieceSize(1024);
        block.SetPieceBytes(&kCounting);
        EXPECT_FALSE(block.Import(r));
        // A failed import drops its pieces itself rather than leaving them to the destructor, so
        // the block is empty again at this point.
        EXPECT_FALSE(block.HasPieces());
    }
    EXPECT_EQ(CountingBytes::given, CountingBytes::taken);

    // A block without PieceBytes hands nothing over.
    MemBlock plain;
    MemBlockWriter(plain).AddRaw(bytes.data(), 100);
    int handed = 0;
    // The call does nothing here: the callback is not run and the block keeps its content, whereas
    // a block with PieceBytes is emptied.
    plain.HandOver([&](unsigned char*, unsigned long long) { ++handed; });
    EXPECT_EQ(handed, 0);
    EXPECT_EQ(Content(plain), std::vector<unsigned char>(bytes.begin(), bytes.begin() + 100));
}
