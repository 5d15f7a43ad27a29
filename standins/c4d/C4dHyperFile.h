// The stand-in host's HyperFile: the typed items a node writes into our document container and
// reads back. Each item is a type byte and its value, little-endian: an unsigned 64-bit integer
// (1, 8 bytes), a memory chunk (2, its u64 length and the bytes), a matrix (3, offset and three
// axes as 12 doubles). A read checks the type and every length against the bytes left before it
// allocates. Our own: names as the plug-in calls them, layouts ours.
#pragma once

#include <cstddef>
#include <vector>

#include "standins/c4d/C4dDocument.h"

using UInt64 = unsigned long long;
using Int = Int64;

class C4D_API HyperFile {
public:
    enum Item : unsigned char { kUInt64 = 1, kMemory = 2, kMatrix = 3 };

    // An empty file to write into.
    HyperFile() = default;
    // A file to read the bytes from (copied).
    HyperFile(const unsigned char* data, std::size_t size);

    Bool WriteUInt64(UInt64 v);
    // size bytes of data (null only with 0).
    Bool WriteMemory(const void* data, Int size);
    Bool WriteMatrix(const Matrix& m);

    // False, the value unchanged and the position kept, for another item or one cut short.
    Bool ReadUInt64(UInt64* v);
    // The chunk in a new host block (DeleteMem frees it; null for a chunk of 0 bytes) and its length.
    Bool ReadMemory(void** data, Int* size);
    Bool ReadMatrix(Matrix* m);

    // Bytes not read yet.
    Int GetBytesLeft() const { return Int(m_bytes.size() - m_at); }
    const std::vector<unsigned char>& Bytes() const { return m_bytes; }
    // Writes fail from the nth on (tests); -1 never.
    Int32 failWriteAt = -1;
    Int32 writes = 0;

private:
    bool Put(Item item, const void* data, std::size_t n);
    bool Take(Item item, void* data, std::size_t n);
    std::vector<unsigned char> m_bytes;
    std::size_t m_at = 0;
};

// Frees a block ReadMemory made; null is ignored.
C4D_API void DeleteMem(void*& data);
