// A structure-aware mutation of chunk files for the fuzz targets' LLVMFuzzerCustomMutator.
//
// Plain byte mutation of a chunk file almost never gets past the reader: every chunk's data
// carries its size and its CRC-64, and inside the data every tag record its own byte count. This
// mutation takes the file apart (ChunkFile.h: chunk count, then per chunk the header, the
// version block when the marker has one, the data), changes it in one of these ways, and writes
// it again with every data size and checksum recomputed:
//
//   the bytes of one tag's value (its record's byte count fixed)   most often
//   the bytes of one chunk's data
//   a chunk's child count, its class key (another chunk's), its version block
//   a chunk repeated, removed, or two chunks swapped
//
// and now and then the whole file as plain bytes (sizes and checksums left as they fall), so
// that damaged files stay covered. An input that is not a chunk file is mutated as plain bytes.
//
// MutateChunkFile leaves the first `prefix` bytes alone (a target's own selector bytes). It
// calls libFuzzer's LLVMFuzzerMutate for the byte-level steps; the replay driver of the test
// build (testing/fuzz/ReplayMain.cpp) defines a stand-in that changes nothing, since it never
// mutates.
#pragma once

#include "core/foundation/Crc.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace chunk_mutator {

using Bytes = std::vector<uint8_t>;

struct Chunk {
    uint64_t key = 0;
    uint32_t marker = 0;
    uint64_t reserved = 0;
    int32_t children = 0;
    bool hasVersion = false;
    Bytes version;  // the version block (int32 count, 16-bit units)
    Bytes data;
};

struct File {
    std::vector<Chunk> chunks;
    Bytes trailer;  // whatever follows the last chunk
};

// The markers that carry a version block (-2 and -1, read as unsigned).
inline bool MarkerHasVersion(uint32_t marker) { return marker >= 0xFFFFFFFEu; }

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    template <class T>
    bool Get(T& v)
    {
        if (m_size - m_pos < sizeof(T)) return false;
        uint64_t u = 0;
        for (size_t i = sizeof(T); i-- > 0;) u = (u << 8) | m_data[m_pos + i];
        v = T(u);
        m_pos += sizeof(T);
        return true;
    }
    bool Take(Bytes& out, uint64_t n)
    {
        if (n > m_size - m_pos) return false;
        out.assign(m_data + m_pos, m_data + m_pos + n);
        m_pos += size_t(n);
        return true;
    }
    size_t Position() const { return m_pos; }
    size_t Remaining() const { return m_size - m_pos; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

template <class T>
void Put(Bytes& out, T v)
{
    uint64_t u = uint64_t(v);
    for (size_t i = 0; i < sizeof(T); ++i) {
        out.push_back(uint8_t(u & 0xFF));
        u >>= 8;
    }
}

inline uint64_t Crc64Of(const Bytes& b) { return CalcCrc64(b.data(), b.size()); }

// At most this many chunks are taken apart; a file claiming more is mutated as plain bytes.
inline constexpr uint32_t kMaxChunks = 4096;

inline bool Parse(const uint8_t* data, size_t size, File& file)
{
    Reader r(data, size);
    uint32_t count = 0;
    if (!r.Get(count) || count > kMaxChunks) return false;
    file.chunks.clear();
    for (uint32_t i = 0; i < count; ++i) {
        Chunk c;
        uint64_t dataSize = 0, crc = 0;
        if (!r.Get(c.key) || !r.Get(c.marker) || !r.Get(c.reserved) || !r.Get(c.children) || !r.Get(dataSize) ||
            !r.Get(crc))
            return false;
        c.hasVersion = MarkerHasVersion(c.marker);
        if (c.hasVersion) {
            uint64_t versionSize = 0;
            if (!r.Get(versionSize) || !r.Take(c.version, versionSize)) return false;
        }
        if (!r.Take(c.data, dataSize)) return false;
        file.chunks.push_back(std::move(c));
    }
    file.trailer.assign(data + r.Position(), data + size);
    return true;
}

// The file with every data size and checksum as the data now is (a checksum of 0 for no data,
// as the writer puts it).
inline Bytes Write(const File& file)
{
    Bytes out;
    Put<uint32_t>(out, uint32_t(file.chunks.size()));
    for (const Chunk& c : file.chunks) {
        Put(out, c.key);
        Put(out, c.marker);
        Put(out, c.reserved);
        Put(out, c.children);
        Put<uint64_t>(out, c.data.size());
        Put<uint64_t>(out, c.data.empty() ? 0 : Crc64Of(c.data));
        if (c.hasVersion) {
            Put<uint64_t>(out, c.version.size());
            out.insert(out.end(), c.version.begin(), c.version.end());
        }
        out.insert(out.end(), c.data.begin(), c.data.end());
    }
    out.insert(out.end(), file.trailer.begin(), file.trailer.end());
    return out;
}

// A small random source seeded by libFuzzer's seed.
class Random {
public:
    explicit Random(unsigned seed) : m_state(seed * 2654435761u + 1u) {}
    uint32_t Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    // 0 to n - 1 (n > 0).
    uint32_t Below(uint32_t n) { return Next() % n; }

private:
    uint32_t m_state;
};

// Mutates bytes in place through libFuzzer, within room more bytes than it has now.
inline void MutateBytes(Bytes& bytes, size_t room)
{
    const size_t size = bytes.size();
    bytes.resize(size + room + 1);
    const size_t made = LLVMFuzzerMutate(bytes.data(), size, size + room);
    bytes.resize(made <= size + room ? made : size);
}

// One tag record of a cell's stream (HCell::Export): where its value starts and ends in the
// data, and where its byte count lies.
struct TagSpan {
    size_t countAt;  // the record's uint64 byte count
    size_t valueAt;  // after the version text: the cell's own export and the link flag
    size_t end;
};

// The top-level tag records of a cell's stream: an int32 count, then per tag a name (int32 n,
// n 16-bit units), the value's class key, a uint64 byte count and that many bytes (a version
// text first). Empty when the data is not such a stream.
inline std::vector<TagSpan> TagSpans(const Bytes& data)
{
    std::vector<TagSpan> spans;
    Reader r(data.data(), data.size());
    int32_t count = 0;
    if (!r.Get(count) || count < 0 || count > 4096) return {};
    for (int32_t i = 0; i < count; ++i) {
        int32_t n = 0;
        uint64_t key = 0, size = 0;
        if (!r.Get(n) || n < 0 || uint64_t(n) * 2 > r.Remaining()) return {};
        Bytes skip;
        if (!r.Take(skip, uint64_t(n) * 2) || !r.Get(key)) return {};
        const size_t countAt = r.Position();
        if (!r.Get(size) || size > r.Remaining()) return {};
        const size_t start = r.Position();
        int32_t textCount = 0;
        if (!r.Get(textCount) || textCount < 0 || uint64_t(textCount) * 2 + 4 > size) return {};
        const size_t valueAt = start + 4 + size_t(textCount) * 2;
        if (!r.Take(skip, size - 4)) return {};
        spans.push_back(TagSpan{countAt, valueAt, start + size_t(size)});
    }
    return spans;
}

// Mutates the value of one tag of the chunk's data and fixes that record's byte count; false
// when the data holds no tag records.
inline bool MutateTagValue(Chunk& chunk, Random& random, size_t room)
{
    const std::vector<TagSpan> spans = TagSpans(chunk.data);
    if (spans.empty()) return false;
    const TagSpan& t = spans[random.Below(uint32_t(spans.size()))];
    Bytes value(chunk.data.begin() + long(t.valueAt), chunk.data.begin() + long(t.end));
    MutateBytes(value, room < 64 ? room : 64);
    Bytes out(chunk.data.begin(), chunk.data.begin() + long(t.valueAt));
    out.insert(out.end(), value.begin(), value.end());
    out.insert(out.end(), chunk.data.begin() + long(t.end), chunk.data.end());
    const uint64_t count = uint64_t(t.valueAt - (t.countAt + 8)) + value.size();
    for (size_t i = 0; i < 8; ++i) out[t.countAt + i] = uint8_t(count >> (8 * i));
    chunk.data = std::move(out);
    return true;
}

// The mutation of data[prefix..size) as a chunk file (above); returns the new size.
inline size_t MutateChunkFile(uint8_t* data, size_t size, size_t maxSize, unsigned seed, size_t prefix = 0)
{
    if (size < prefix || maxSize < prefix) return LLVMFuzzerMutate(data, size, maxSize);
    Random random(seed);
    File file;
    uint8_t* body = data + prefix;
    const size_t bodySize = size - prefix, bodyMax = maxSize - prefix;
    if (random.Below(16) == 0 || !Parse(body, bodySize, file) || file.chunks.empty())
        return prefix + LLVMFuzzerMutate(body, bodySize, bodyMax);

    const size_t room = bodyMax > bodySize ? bodyMax - bodySize : 0;
    std::vector<Chunk>& chunks = file.chunks;
    Chunk& one = chunks[random.Below(uint32_t(chunks.size()))];
    const uint32_t choice = random.Below(16);
    if (choice < 8) {
        if (!MutateTagValue(one, random, room)) MutateBytes(one.data, room);
    } else if (choice < 10) {
        MutateBytes(one.data, room);
    } else if (choice == 10) {
        const int32_t steps[] = {-1, 1, 0, 2, -2, 1000000};
        const int32_t s = steps[random.Below(6)];
        one.children = s == 0 ? 0 : s == 1000000 ? int32_t(random.Next()) : one.children + s;
    } else if (choice == 11) {
        one.key = chunks[random.Below(uint32_t(chunks.size()))].key;
    } else if (choice == 12) {
        if (one.hasVersion) MutateBytes(one.version, room < 16 ? room : 16);
        else one.marker = 0xFFFFFFFEu - random.Below(2);
        one.hasVersion = MarkerHasVersion(one.marker);
        if (one.hasVersion && one.version.size() < 4) one.version.assign(4, 0);
    } else if (choice == 13) {
        const uint32_t at = random.Below(uint32_t(chunks.size()));
        if (chunks[at].data.size() + 64 <= room && chunks.size() < kMaxChunks)
            chunks.insert(chunks.begin() + long(at), chunks[at]);
    } else if (choice == 14) {
        if (chunks.size() > 1) chunks.erase(chunks.begin() + long(random.Below(uint32_t(chunks.size()))));
    } else {
        std::swap(chunks[random.Below(uint32_t(chunks.size()))], chunks[random.Below(uint32_t(chunks.size()))]);
    }
    const Bytes out = Write(file);
    if (out.size() > bodyMax) return prefix + LLVMFuzzerMutate(body, bodySize, bodyMax);
    if (!out.empty()) std::memcpy(body, out.data(), out.size());
    return prefix + out.size();
}

}  // namespace chunk_mutator
