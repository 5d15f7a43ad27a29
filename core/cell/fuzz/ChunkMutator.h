// Mutations of chunk files that keep their checksums right, so that fuzzing gets past the CRC
// check into the tree rebuild and the cell streams (the custom mutators of ChunkFileFuzz and
// HddGateFuzz). A file is parsed into its chunks, one thing is changed, and the file is written
// again with each chunk's data size and CRC-64 recomputed:
//   kChunkData    one chunk's data through the byte mutator
//   kTagValue     in a chunk whose data is a cell record: one tag record's bytes after its
//                 version text (the value, the links) through the byte mutator, the record's
//                 data size following
//   kHeaderField  one header field of one chunk: class key, marker, reserved field, child count,
//                 version text, a stored checksum of 0 or a data size one off (left wrong)
//   kChunkCount   the file's chunk count
//   kLeaf         a childless chunk duplicated or removed, its parent's child count following
//   kRawBytes     the whole file through the byte mutator, nothing recomputed
// Bytes that do not parse as a chunk file, results beyond the size limit and mutations that
// change nothing go through the byte mutator whole.
#pragma once

#include "core/foundation/Crc.h"

#include "core/cell/fuzz/ByteMutator.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

enum class ChunkMutation : int { kChunkData, kTagValue, kHeaderField, kChunkCount, kLeaf, kRawBytes, kAny };

namespace chunk_mutator {

using Bytes = std::vector<std::uint8_t>;

struct ParsedChunk {
    std::uint64_t key = 0;
    std::uint32_t marker = 0;
    std::uint64_t reserved = 0;
    std::int32_t children = 0;
    bool versioned = false;  // a version block follows the checksum
    Bytes version;           // the version block (length and units)
    Bytes data;
    bool zeroChecksum = false;  // written as 0, which is never compared
    std::int64_t sizeSkew = 0;  // added to the data size written
};

struct ParsedFile {
    std::uint32_t count = 0;  // as written, which a mutation may set apart from chunks.size()
    std::vector<ParsedChunk> chunks;
    Bytes tail;  // whatever follows the last chunk
};

// The fixed part of a chunk header: key, marker, reserved, child count, data size, checksum.
inline constexpr std::size_t kHeaderBytes = 40;

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::size_t Remaining() const { return m_size - m_at; }
    template <class T>
    bool LE(T& value)
    {
        if (Remaining() < sizeof(T)) return false;
        std::uint64_t v = 0;
        for (std::size_t i = sizeof(T); i-- > 0;) v = v << 8 | m_data[m_at + i];
        m_at += sizeof(T);
        value = T(v);
        return true;
    }
    bool Take(Bytes& out, std::uint64_t n)
    {
        if (n > Remaining()) return false;
        out.assign(m_data + m_at, m_data + m_at + n);
        m_at += std::size_t(n);
        return true;
    }
    std::size_t Position() const { return m_at; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

template <class T>
void PutLE(Bytes& out, T value)
{
    std::uint64_t v = std::uint64_t(value);
    for (std::size_t i = 0; i < sizeof(T); ++i, v >>= 8) out.push_back(std::uint8_t(v & 0xFF));
}

inline bool Parse(const std::uint8_t* data, std::size_t size, ParsedFile& file)
{
    Reader r(data, size);
    if (!r.LE(file.count) || file.count > size / kHeaderBytes) return false;
    for (std::uint32_t i = 0; i < file.count; ++i) {
        ParsedChunk c;
        std::uint64_t dataSize = 0, checksum = 0;
        if (!r.LE(c.key) || !r.LE(c.marker) || !r.LE(c.reserved) || !r.LE(c.children) || !r.LE(dataSize) ||
            !r.LE(checksum))
            return false;
        c.zeroChecksum = checksum == 0;
        c.versioned = c.marker >= 0xFFFFFFFEu;
        std::uint64_t versionSize = 0;
        if (c.versioned && (!r.LE(versionSize) || !r.Take(c.version, versionSize))) return false;
        if (!r.Take(c.data, dataSize)) return false;
        file.chunks.push_back(std::move(c));
    }
    return r.Take(file.tail, r.Remaining());
}

inline Bytes Write(const ParsedFile& file)
{
    Bytes out;
    PutLE(out, file.count);
    for (const ParsedChunk& c : file.chunks) {
        PutLE(out, c.key);
        PutLE(out, c.marker);
        PutLE(out, c.reserved);
        PutLE(out, c.children);
        PutLE(out, std::uint64_t(std::int64_t(c.data.size()) + c.sizeSkew));
        PutLE(out, c.zeroChecksum || c.data.empty() ? std::uint64_t(0) : CalcCrc64(c.data.data(), c.data.size()));
        if (c.versioned) {
            PutLE(out, std::uint64_t(c.version.size()));
            out.insert(out.end(), c.version.begin(), c.version.end());
        }
        out.insert(out.end(), c.data.begin(), c.data.end());
    }
    out.insert(out.end(), file.tail.begin(), file.tail.end());
    return out;
}

inline Bytes VersionBlock(const char* text)
{
    Bytes out;
    const std::size_t n = std::strlen(text);
    PutLE(out, std::int32_t(n));
    for (std::size_t i = 0; i < n; ++i) PutLE(out, std::int16_t((signed char)text[i]));
    return out;
}

class Mutator : public FuzzMutatorBase {
public:
    using FuzzMutatorBase::FuzzMutatorBase;

    // Counts from the input wrap around rather than overflow.
    static std::int32_t Add(std::int32_t count, std::int32_t step)
    {
        return std::int32_t(std::uint32_t(count) + std::uint32_t(step));
    }

    bool ChunkData(ParsedFile& file, std::size_t room)
    {
        if (file.chunks.empty()) return false;
        MutateBytes(file.chunks[Pick(file.chunks.size())].data, room);
        return true;
    }

    // One tag record of a cell record: its bytes after the version text.
    bool TagValue(ParsedFile& file, std::size_t room)
    {
        if (file.chunks.empty()) return false;
        Bytes& data = file.chunks[Pick(file.chunks.size())].data;
        Reader r(data.data(), data.size());
        std::int32_t count = 0;
        if (!r.LE(count) || count <= 0 || std::size_t(count) > data.size() / 20) return false;
        const std::int32_t target = std::int32_t(Pick(std::size_t(count)));
        for (std::int32_t i = 0; i <= target; ++i) {
            std::int32_t nameLength = 0;
            std::uint64_t key = 0, size = 0;
            Bytes skipped;
            if (!r.LE(nameLength) || nameLength < 0 || !r.Take(skipped, 2ull * std::uint64_t(nameLength)) || !r.LE(key))
                return false;
            const std::size_t sizeAt = r.Position();
            if (!r.LE(size) || size > r.Remaining()) return false;
            const std::size_t start = r.Position();
            if (i < target) {
                r.Take(skipped, size);
                continue;
            }
            std::int32_t versionLength = 0;
            if (!r.LE(versionLength) || versionLength < 0 || 4 + 2ull * std::uint64_t(versionLength) > size)
                return false;
            const std::size_t payload = start + 4 + 2 * std::size_t(versionLength);
            const std::size_t end = start + std::size_t(size);
            Bytes value(data.begin() + std::ptrdiff_t(payload), data.begin() + std::ptrdiff_t(end));
            MutateBytes(value, room);
            Bytes rebuilt(data.begin(), data.begin() + std::ptrdiff_t(sizeAt));
            PutLE(rebuilt, std::uint64_t(payload - start + value.size()));
            rebuilt.insert(rebuilt.end(), data.begin() + std::ptrdiff_t(start), data.begin() + std::ptrdiff_t(payload));
            rebuilt.insert(rebuilt.end(), value.begin(), value.end());
            rebuilt.insert(rebuilt.end(), data.begin() + std::ptrdiff_t(end), data.end());
            data.swap(rebuilt);
            return true;
        }
        return false;
    }

    bool HeaderField(ParsedFile& file)
    {
        if (file.chunks.empty()) return false;
        ParsedChunk& c = file.chunks[Pick(file.chunks.size())];
        switch (Pick(8)) {
            case 0:  // another chunk's class, or a neighbouring key
                c.key = file.chunks.size() > 1 && Pick(2) ? file.chunks[Pick(file.chunks.size())].key
                                                          : c.key ^ (std::uint64_t(1) << Pick(64));
                break;
            case 1: {
                static const std::uint32_t markers[] = {0xFFFFFFFEu, 0xFFFFFFFFu, 0u, 0x12345678u};
                c.marker = markers[Pick(4)];
                const bool versioned = c.marker >= 0xFFFFFFFEu;
                if (versioned && !c.versioned) c.version = VersionBlock("5.5100");
                c.versioned = versioned;
                break;
            }
            case 2:
                c.reserved = std::uint64_t(m_random()) << 32 | m_random();
                break;
            case 3: {
                const std::int32_t counts[] = {Add(c.children, -1), Add(c.children, 1), 0, -1, std::int32_t(Pick(4))};
                c.children = counts[Pick(5)];
                break;
            }
            case 4: {
                static const char* const texts[] = {"5.5100", "0.0000", "5.2036", "9.0000", "", "x", "5.51"};
                if (Pick(3) == 0) MutateBytes(c.version, 8);
                else c.version = VersionBlock(texts[Pick(7)]);
                c.versioned = true;
                if (c.marker < 0xFFFFFFFEu) c.marker = 0xFFFFFFFEu;
                break;
            }
            case 5:
                c.zeroChecksum = true;
                break;
            default:
                c.sizeSkew = Pick(2) ? 1 : -1;
                break;
        }
        return true;
    }

    bool ChunkCount(ParsedFile& file)
    {
        const std::uint32_t n = std::uint32_t(file.chunks.size());
        const std::uint32_t counts[] = {n + 1, n ? n - 1 : 0, 0, std::uint32_t(m_random())};
        file.count = counts[Pick(4)];
        return true;
    }

    // Duplicates or removes a childless chunk below the root; false when the child counts do
    // not describe one tree.
    bool Leaf(ParsedFile& file)
    {
        const std::size_t n = file.chunks.size();
        if (n < 2) return false;
        std::vector<std::size_t> parent(n, 0);
        std::vector<std::pair<std::size_t, std::int32_t>> open;  // chunk and children still due
        if (file.chunks[0].children < 0) return false;
        open.emplace_back(0, file.chunks[0].children);
        for (std::size_t i = 1; i < n; ++i) {
            while (!open.empty() && open.back().second == 0) open.pop_back();
            if (open.empty() || file.chunks[i].children < 0) return false;
            parent[i] = open.back().first;
            --open.back().second;
            open.emplace_back(i, file.chunks[i].children);
        }
        std::vector<std::size_t> leaves;
        for (std::size_t i = 1; i < n; ++i)
            if (file.chunks[i].children == 0) leaves.push_back(i);
        if (leaves.empty()) return false;
        const std::size_t leaf = leaves[Pick(leaves.size())];
        if (Pick(2)) {
            const ParsedChunk copy = file.chunks[leaf];
            file.chunks.insert(file.chunks.begin() + std::ptrdiff_t(leaf) + 1, copy);
            file.chunks[parent[leaf]].children = Add(file.chunks[parent[leaf]].children, 1);
            ++file.count;
        } else {
            file.chunks[parent[leaf]].children = Add(file.chunks[parent[leaf]].children, -1);
            file.chunks.erase(file.chunks.begin() + std::ptrdiff_t(leaf));
            --file.count;
        }
        return true;
    }

    ChunkMutation Choose()
    {
        const std::size_t r = Pick(100);
        if (r < 35) return ChunkMutation::kChunkData;
        if (r < 65) return ChunkMutation::kTagValue;
        if (r < 80) return ChunkMutation::kHeaderField;
        if (r < 83) return ChunkMutation::kChunkCount;
        if (r < 93) return ChunkMutation::kLeaf;
        return ChunkMutation::kRawBytes;
    }
};

}  // namespace chunk_mutator

// Mutates the chunk file in data (size bytes, room for maxSize) and gives its new size.
inline std::size_t MutateChunkFile(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned int seed,
                                   FuzzByteMutator bytes, ChunkMutation kind = ChunkMutation::kAny)
{
    using namespace chunk_mutator;
    Mutator m(seed, bytes, maxSize);
    if (kind == ChunkMutation::kAny) kind = m.Choose();
    ParsedFile file;
    if (kind == ChunkMutation::kRawBytes || size > maxSize || !Parse(data, size, file)) return m.Raw(data, size);
    // The room a mutated part may grow by, so that the file stays within maxSize.
    const std::size_t room = maxSize - size;
    bool changed = false;
    switch (kind) {
        case ChunkMutation::kChunkData:
            changed = m.ChunkData(file, room);
            break;
        case ChunkMutation::kTagValue:
            changed = m.TagValue(file, room) || m.ChunkData(file, room);
            break;
        case ChunkMutation::kHeaderField:
            changed = m.HeaderField(file);
            break;
        case ChunkMutation::kChunkCount:
            changed = m.ChunkCount(file);
            break;
        case ChunkMutation::kLeaf:
            changed = m.Leaf(file) || m.ChunkData(file, room);
            break;
        default:
            break;
    }
    const Bytes out = Write(file);
    // A mutation that changed nothing (a field set to the value it had) leaves the bytes to the
    // byte mutator.
    if (!changed || out.size() > maxSize || (out.size() == size && std::memcmp(out.data(), data, size) == 0))
        return m.Raw(data, size);
    if (!out.empty()) std::memcpy(data, out.data(), out.size());
    return out.size();
}
