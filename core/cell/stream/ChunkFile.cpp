// ChunkFile: chunk lists of trees and single cells, saved and loaded through a gate with checksums.
#include "core/cell/stream/ChunkFile.h"

#include "core/foundation/Crc.h"
#include "core/foundation/NumberText.h"

#include <new>

namespace {

constexpr int kChunkListStep = 16;

template <class T>
bool WriteLE(VirtualGate& gate, T value)
{
    static_assert(std::is_integral_v<T>);
    using U = std::make_unsigned_t<T>;
    U u = U(value);
    unsigned char bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i) {
        bytes[i] = (unsigned char)(u & 0xFF);
        u = U(u >> 8);
    }
    return gate.Write(bytes, sizeof(T));
}

template <class T>
bool ReadLE(VirtualGate& gate, T& value)
{
    static_assert(std::is_integral_v<T>);
    using U = std::make_unsigned_t<T>;
    unsigned char bytes[sizeof(T)];
    if (!gate.Read(bytes, sizeof(T))) return false;
    U u = 0;
    for (size_t i = sizeof(T); i-- > 0;) u = U((u << 8) | bytes[i]);
    value = T(u);
    return true;
}

// Visits the filled bytes of a block, piece by piece.
template <class F>
bool ForEachPiece(const MemBlock& block, F&& visit)
{
    const unsigned long long pieces = block.PieceCount();
    unsigned long long index = 0;
    for (const Block* piece = block.FirstPiece(); piece && index < pieces; piece = piece->next, ++index) {
        const unsigned long long n = index + 1 == pieces ? block.Fill() : block.PieceSize();
        if (n && !visit(piece->data, n)) return false;
    }
    return true;
}

unsigned long long BlockCrc64(const MemBlock& block)
{
    uint64_t reg = Crc64Start();
    ForEachPiece(block, [&reg](const unsigned char* data, unsigned long long n) {
        reg = Crc64Run(reg, data, size_t(n));
        return true;
    });
    return Crc64Finish(reg);
}

}  // namespace

void ChunkVersionText(DynamicString<char>& text, double version)
{
    char buf[400];  // room for any double
    FormatFixed(buf, sizeof buf, version, 4);
    text.SetString(buf);
}

bool AppendSingleCellChunk(ChunkList& list, const Cell& cell, bool flag)
{
    Chunk* chunk = new (std::nothrow) Chunk();
    if (!chunk) return false;
    chunk->key = cell.ShortKey();
    ChunkVersionText(chunk->version, kChunkCellVersion);
    MemBlockWriter writer(chunk->data);
    if (!cell.Export(writer, flag)) {
        delete chunk;
        return false;
    }
    list.Move(chunk, kChunkListStep);
    return true;
}

bool HCell::ExportChunks(Container<Chunk>& list, bool flag) const
{
    Chunk* chunk = new (std::nothrow) Chunk();
    if (!chunk) return false;
    chunk->key = ShortKey();
    ChunkVersionText(chunk->version, kChunkTreeVersion);
    chunk->childCount = ChildCount();
    MemBlockWriter writer(chunk->data);
    if (!Export(writer, flag)) {
        delete chunk;
        return false;
    }
    list.Move(chunk, kChunkListStep);
    for (int i = 0; i < ChildCount(); ++i) {
        const HCell* child = ChildAt(i);
        // An empty child slot would leave the parent's count without a chunk behind it.
        if (!child || !child->ExportChunks(list, flag)) return false;
    }
    return true;
}

bool VirtualGate::WriteMemBlock(const MemBlock& block)
{
    if (!block.HasPieces() || block.ContentSize() == 0) return true;
    const bool ok =
        ForEachPiece(block, [this](const unsigned char* data, unsigned long long n) { return Write(data, n); });
    if (!ok) {
        Abort();
        return false;
    }
    return true;
}

bool VirtualGate::ReadMemBlock(MemBlock& block, unsigned long long size, unsigned long long checksum)
{
    if (size == 0) return true;
    const unsigned long long piece = size < kChunkReadPiece ? size : kChunkReadPiece;
    if (!block.SetPieceSize(piece)) return false;
    unsigned char* buffer = new (std::nothrow) unsigned char[piece];
    if (!buffer) return false;
    MemBlockWriter writer(block);
    bool ok = true;
    // The size comes from the input: memory grows only with bytes actually read.
    for (unsigned long long due = size; ok && due > 0;) {
        const unsigned long long n = due < piece ? due : piece;
        ok = Read(buffer, n) && writer.AddRaw(buffer, n);
        due -= n;
    }
    delete[] buffer;
    if (!ok) return false;
    return checksum == 0 || BlockCrc64(block) == checksum;
}

bool VirtualGate::SaveChunks(Container<Chunk>& list)
{
    if (!IsOpen() && !Open(e_RW_Write)) return false;
    auto fail = [this]() {
        Abort();
        return false;
    };
    const int count = list.Count();
    if (!WriteLE<uint32_t>(*this, uint32_t(count < 0 ? 0 : count))) return fail();
    for (int i = 0; i < count; ++i) {
        const Chunk* chunk = list[i];
        if (!chunk) return fail();
        const unsigned long long size = chunk->data.ContentSize();
        const unsigned long long checksum = size ? BlockCrc64(chunk->data) : 0;
        if (!WriteLE<uint64_t>(*this, chunk->key) || !WriteLE<int32_t>(*this, kChunkMarker) ||
            !WriteLE<uint64_t>(*this, chunk->reserved) || !WriteLE<int32_t>(*this, chunk->childCount) ||
            !WriteLE<uint64_t>(*this, size) || !WriteLE<uint64_t>(*this, checksum))
            return fail();
        MemBlock versionBlock;
        MemBlockWriter versionWriter(versionBlock);
        if (!chunk->version.Export(versionWriter)) return fail();
        if (!WriteLE<uint64_t>(*this, versionBlock.ContentSize())) return fail();
        // WriteMemBlock ends the save itself when it fails.
        if (!WriteMemBlock(versionBlock) || !WriteMemBlock(chunk->data)) return false;
    }
    return Close();
}

bool VirtualGate::LoadChunks(Container<Chunk>& list, UnregisteredChunk* refused)
{
    if (!IsOpen() && !Open(e_RW_Read)) return false;
    auto fail = [this]() {
        Close();
        return false;
    };
    uint32_t count = 0;
    if (!ReadLE(*this, count)) return fail();
    for (uint32_t i = 0; i < count; ++i) {
        unsigned long long key = 0, reserved = 0, size = 0, checksum = 0;
        uint32_t marker = 0;
        int32_t children = 0;
        if (!ReadLE(*this, key)) return fail();
        if (!FindDescriptor(key)) {
            if (refused) *refused = UnregisteredChunk{key, count};
            return fail();
        }
        if (!ReadLE(*this, marker) || !ReadLE(*this, reserved) || !ReadLE(*this, children) || !ReadLE(*this, size) ||
            !ReadLE(*this, checksum))
            return fail();

        Chunk* chunk = new (std::nothrow) Chunk();
        if (!chunk) return fail();
        chunk->key = key;
        chunk->reserved = reserved;
        chunk->childCount = children;
        bool ok = true;
        if (marker >= uint32_t(kChunkMarker)) {
            unsigned long long blockSize = 0;
            MemBlock versionBlock;
            ok = ReadLE(*this, blockSize) && ReadMemBlock(versionBlock, blockSize, 0);
            if (ok) {
                MemBlockReader versionReader(versionBlock);
                ok = chunk->version.Import(versionReader);
            }
            if (ok && marker == uint32_t(kChunkMarkerOldVersion)) chunk->version.SetString(kChunkOldVersionText);
        } else {
            chunk->version.SetString(kChunkOldVersionText);
        }
        if (!ok) {
            delete chunk;
            return fail();
        }
        if (!list.Move(chunk, kChunkListStep)) return fail();  // the chunk is gone
        if (!ReadMemBlock(chunk->data, size, checksum)) return fail();
    }
    return Close();
}
