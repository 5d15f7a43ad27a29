// MemoryGate: a gate that reads and writes a byte vector in memory.
#include "testing/cells/MemoryGate.h"

#include <cstring>

// Implements a gate over a byte vector: Open sets the mode and rewinds, writes append at the end,
// and reads advance a position. A second Open fails until Close resets the mode.
MemoryGate::MemoryGate() : m_key("memory:") {}

void MemoryGate::SetBytes(const unsigned char* data, std::size_t size) { bytes.assign(data, data + size); }

bool MemoryGate::Open(e_RW mode)
{
    if (m_mode != -1) return false;
    m_mode = mode;
    m_position = 0;
    if (mode == e_RW_Write) bytes.clear();
    return true;
}

bool MemoryGate::Close()
{
    m_mode = -1;
    return true;
}

bool MemoryGate::Write(const void* data, unsigned long long count)
{
    if (m_mode != e_RW_Write) return false;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    bytes.insert(bytes.end(), p, p + count);
    return true;
}

bool MemoryGate::Read(void* data, unsigned long long count)
{
    // Comparing with the bytes left avoids an overflowing position + count. With 10 bytes and 8
    // read, a request for 3 fails whole and the position stays.
    if (m_mode != e_RW_Read || count > bytes.size() - m_position) return false;
    if (count) std::memcpy(data, bytes.data() + m_position, std::size_t(count));
    m_position += std::size_t(count);
    return true;
}
