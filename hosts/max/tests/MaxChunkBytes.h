#pragma once
// An independent reader and writer of the objects' chunk container (u16 id, u32 length, the
// content), for the tests that look inside saved objects and scenes.
#include <cstdint>
#include <cstring>
#include <vector>

namespace max_chunks {

using Bytes = std::vector<std::uint8_t>;

struct StoredChunk {
    std::uint16_t id;
    Bytes content;
};

inline void PutChunk(Bytes& out, std::uint16_t id, const Bytes& content)
{
    const auto n = std::uint32_t(content.size());
    out.insert(out.end(), reinterpret_cast<const std::uint8_t*>(&id), reinterpret_cast<const std::uint8_t*>(&id) + 2);
    out.insert(out.end(), reinterpret_cast<const std::uint8_t*>(&n), reinterpret_cast<const std::uint8_t*>(&n) + 4);
    out.insert(out.end(), content.begin(), content.end());
}

// The chunks in order; a cut last chunk ends the list.
inline std::vector<StoredChunk> Chunks(const Bytes& b)
{
    std::vector<StoredChunk> out;
    for (std::size_t at = 0; at + 6 <= b.size();) {
        std::uint16_t id;
        std::uint32_t n;
        std::memcpy(&id, &b[at], 2);
        std::memcpy(&n, &b[at + 2], 4);
        if (n > b.size() - at - 6) break;
        out.push_back({id, Bytes(b.begin() + std::ptrdiff_t(at + 6), b.begin() + std::ptrdiff_t(at + 6 + n))});
        at += 6 + n;
    }
    return out;
}

inline Bytes Joined(const std::vector<StoredChunk>& chunks)
{
    Bytes out;
    for (const StoredChunk& c : chunks) PutChunk(out, c.id, c.content);
    return out;
}

}  // namespace max_chunks
