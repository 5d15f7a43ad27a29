// HyperFile: typed items in a byte vector.
#include "standins/c4d/C4dHyperFile.h"

#include <cstring>
#include <new>

// Typed items lie one after another in a single byte vector: a write appends a tag byte and the
// value, and a read advances the cursor m_at past the item under it. Items must therefore be read
// in the order they were written. Put and Take serve the fixed-size items, while ReadMemory parses
// its own because its length comes from the data.
HyperFile::HyperFile(const unsigned char* data, std::size_t size)
{
    if (data) m_bytes.assign(data, data + size);
}

bool HyperFile::Put(Item item, const void* data, std::size_t n)
{
    // With failWriteAt 2, two writes pass and later ones fail, adding no bytes.
    if (failWriteAt >= 0 && writes >= failWriteAt) return false;
    ++writes;
    m_bytes.push_back(item);
    const auto* b = static_cast<const unsigned char*>(data);
    if (n) m_bytes.insert(m_bytes.end(), b, b + n);
    return true;
}

bool HyperFile::Take(Item item, void* data, std::size_t n)
{
    // The extra 1 is the tag, so a matrix needs 97 bytes left. Testing the size first keeps the
    // tag read inside the vector.
    if (m_bytes.size() - m_at < n + 1 || m_bytes[m_at] != item) return false;
    std::memcpy(data, m_bytes.data() + m_at + 1, n);
    m_at += n + 1;
    return true;
}

Bool HyperFile::WriteUInt64(UInt64 v) { return Put(kUInt64, &v, 8); }

Bool HyperFile::WriteMemory(const void* data, Int size)
{
    if (size < 0 || (!data && size > 0)) return false;
    // Length and bytes go out as one item, so they count as one write and fail together.
    std::vector<unsigned char> chunk(8 + std::size_t(size));
    const UInt64 n = UInt64(size);
    std::memcpy(chunk.data(), &n, 8);
    if (size) std::memcpy(chunk.data() + 8, data, std::size_t(size));
    return Put(kMemory, chunk.data(), chunk.size());
}

Bool HyperFile::WriteMatrix(const Matrix& m)
{
    const Float v[12] = {m.off.x, m.off.y, m.off.z, m.v1.x, m.v1.y, m.v1.z,
                         m.v2.x,  m.v2.y,  m.v2.z,  m.v3.x, m.v3.y, m.v3.z};
    return Put(kMatrix, v, sizeof v);
}

Bool HyperFile::ReadUInt64(UInt64* v)
{
    UInt64 x = 0;
    if (!v || !Take(kUInt64, &x, 8)) return false;
    *v = x;
    return true;
}

Bool HyperFile::ReadMemory(void** data, Int* size)
{
    if (!data || !size) return false;
    UInt64 n = 0;
    const std::size_t left = m_bytes.size() - m_at;
    if (left < 9 || m_bytes[m_at] != kMemory) return false;
    std::memcpy(&n, m_bytes.data() + m_at + 1, 8);
    // Subtracting from left, at least 9 here, avoids the overflow that 9 + n could have; 12 bytes
    // left allow n up to 3.
    if (n > left - 9) return false;
    void* p = nullptr;
    if (n) {
        p = ::operator new(std::size_t(n), std::nothrow);
        if (!p) return false;
        std::memcpy(p, m_bytes.data() + m_at + 9, std::size_t(n));
    }
    // The cursor moves only after the allocation, so a failed read can be repeated.
    m_at += 9 + std::size_t(n);
    *data = p;
    *size = Int(n);
    return true;
}

Bool HyperFile::ReadMatrix(Matrix* m)
{
    Float v[12];
    if (!m || !Take(kMatrix, v, sizeof v)) return false;
    m->off = Vector{v[0], v[1], v[2]};
    m->v1 = Vector{v[3], v[4], v[5]};
    m->v2 = Vector{v[6], v[7], v[8]};
    m->v3 = Vector{v[9], v[10], v[11]};
    return true;
}

void DeleteMem(void*& data)
{
    ::operator delete(data);
    data = nullptr;
}
